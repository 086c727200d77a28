/*
 * Keeps a pending mark per company, year and slot in TabSomatorias and derives from these rows the
 * single company mark in TabFontes. Reading or writing a year's mark first runs MarcasDaEmpresa,
 * which fills the rows once from the company mark. A write then stores the year's row, scans the
 * company's rows for one still pending and puts the result in Fontes. The functions work on the
 * session's own tables and move their index and current record.
 */
#include "data/SomatoriasAno.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"

namespace ledra {

using db::Tabela;
using db::Valor;

namespace {

namespace som = db::campos::Somatorias;
namespace fnt = db::campos::Fontes;

// The row that says a company's marks are kept per year.
constexpr int kAnoMarcas = 0;

bool Aberta(const TabelaPtr& t) { return t && t->Aberta(); }

// The company's stored Fontes.SomaPendente (a Null counts as pending, as its repair does).
bool PendenteFontes(Sessao& s, int empresa) {
    if (!Aberta(s.TabFontes)) return false;
    Tabela& f = *s.TabFontes;
    f.Index("PrimaryKey");
    f.Seek("=", {Valor(empresa)});
    if (f.NoMatch()) return false;
    const Valor v = f.Campo(fnt::SomaPendente);
    return v.Nulo() || v.ComoTexto() == "S";
}

// Leaves the found row current, which GravaLinha's Edit and the callers' reads of Pendente depend
// on.
bool Procura(Tabela& t, int empresa, int ano, int moeda) {
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(empresa), Valor(ano), Valor(moeda)});
    return !t.NoMatch();
}

void GravaLinha(Tabela& t, int empresa, int ano, int moeda, bool pendente) {
    const std::string valor = pendente ? "S" : "N";
    if (Procura(t, empresa, ano, moeda)) {
        if (t.Campo(som::Pendente).ComoTexto() == valor) return;
        t.Edit();
    } else {
        t.AddNew();
        t.Define(som::Empresa, Valor(empresa));
        t.Define(som::Ano, Valor(ano));
        t.Define(som::Moeda, Valor(moeda));
    }
    try {
        t.Define(som::Pendente, Valor(valor));
        t.Update();
    } catch (...) {
        // The table belongs to the session, so a half-made edit is dropped before the error goes
        // on.
        if (t.EditMode() != 0) t.CancelUpdate();
        throw;
    }
}

// The years and slots of the company's chart files ("P_" slot "_" year ".Mdb", any case).
std::map<std::pair<int, int>, bool> AnosComPlano(const Sessao& s, int empresa) {
    std::map<std::pair<int, int>, bool> anos;
    std::error_code ec;
    // With the error code, a folder that cannot be read ends the loop instead of throwing, and the
    // years found so far are returned.
    for (std::filesystem::directory_iterator it(PastaEmpresa(s, empresa), ec), fim; !ec && it != fim;
         it.increment(ec)) {
        std::string nome = it->path().filename().string();
        for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "p_" + one digit + "_" + four digits + ".mdb"
        if (nome.size() != 12 || nome.compare(0, 2, "p_") != 0 || nome[3] != '_' || nome.compare(8, 4, ".mdb") != 0)
            continue;
        auto digito = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(nome[i])) != 0; };
        if (!digito(2) || !digito(4) || !digito(5) || !digito(6) || !digito(7)) continue;
        // P_0_2023.Mdb, lowered to p_0_2023.mdb, has 12 characters and gives the key {2023, 0}.
        anos[{std::stoi(nome.substr(4, 4)), nome[2] - '0'}] = true;
    }
    return anos;
}

// The first opening of a company by a program that keeps the marks per year: every year whose
// chart file exists takes the company's one flag.
void MarcasDaEmpresa(Sessao& s, int empresa) {
    Tabela& t = *s.TabSomatorias;
    if (Procura(t, empresa, kAnoMarcas, 0)) return;
    const bool pendente = PendenteFontes(s, empresa);
    auto grava = [&] {
        if (pendente) {
            // The year being opened has its chart made by the opening when it has none yet.
            std::map<std::pair<int, int>, bool> anos = AnosComPlano(s, empresa);
            if (empresa == s.FonteAtual) anos[{s.AnoAtual, s.MoedaAtual}] = true;
            for (const auto& [chave, _] : anos) GravaLinha(t, empresa, chave.first, chave.second, true);
        }
        // The year 0 row goes last, as its presence stops any later filling. Without a connection
        // no transaction is opened here, and a run that failed earlier is simply repeated,
        // GravaLinha updating the rows already there.
        GravaLinha(t, empresa, kAnoMarcas, 0, false);
    };
    if (!s.Conexao) {
        grava();
        return;
    }
    db::Transacao transacao(*s.Conexao);
    grava();
    transacao.Confirma();
}

bool AlgumPendente(Tabela& t, int empresa) {
    t.Index("PrimaryKey");
    // The key holds the company alone, so the walk starts at its first row and ends when the
    // company changes. The year 0 row is passed over because it is a marker, not a year.
    t.Seek(">=", {Valor(empresa)});
    if (t.NoMatch()) return false;
    for (; !t.Eof() && t.Campo(som::Empresa).ComoLong() == empresa; t.MoveNext())
        if (t.Campo(som::Ano).ComoLong() != kAnoMarcas && t.Campo(som::Pendente).ComoTexto() == "S") return true;
    return false;
}

}  // namespace

bool SomatoriaPendenteAno(Sessao& s, int empresa, int ano, int moeda) {
    // Without the table the year and slot play no part: the company's mark answers for any of
    // them.
    if (!Aberta(s.TabSomatorias)) return PendenteFontes(s, empresa);
    MarcasDaEmpresa(s, empresa);
    Tabela& t = *s.TabSomatorias;
    return Procura(t, empresa, ano, moeda) && t.Campo(som::Pendente).ComoTexto() == "S";
}

void LeSomatoriaPendente(Sessao& s) {
    if (!Aberta(s.TabSomatorias)) return;
    s.SomatoriaPendente = SomatoriaPendenteAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
}

void GravaMarcaSomatoria(Sessao& s, bool pendente) {
    GravaMarcaSomatoriaAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual, pendente);
}

void GravaMarcaSomatoriaAno(Sessao& s, int empresa, int ano, int moeda, bool pendente) {
    bool algum = pendente;
    if (Aberta(s.TabSomatorias)) {
        // Must come before the write: filling the rows later from a pending company mark would
        // turn an "N" just stored back to "S" for a year with a chart file.
        MarcasDaEmpresa(s, empresa);
        GravaLinha(*s.TabSomatorias, empresa, ano, moeda, pendente);
        // With 2022 at "S" and 2023 just set to "N", the scan still finds 2022, so Fontes gets
        // "S".
        algum = AlgumPendente(*s.TabSomatorias, empresa);
    }
    if (!Aberta(s.TabFontes)) return;
    Tabela& f = *s.TabFontes;
    f.Index("PrimaryKey");
    f.Seek("=", {Valor(empresa)});
    // PendenteFontes reads a missing company row as not pending, but here it is an error. The
    // year's row may already be written by then, so the caller has to roll back.
    if (f.NoMatch())
        throw db::ErroBanco(db::ERRO_SEM_REGISTRO, "Registro da empresa não encontrado para gravar a somatória pendente");
    const std::string valor = algum ? "S" : "N";
    if (f.Campo(fnt::SomaPendente).ComoTexto() == valor) return;
    try {
        f.Edit();
        f.Define(fnt::SomaPendente, Valor(valor));
        f.Update();
    } catch (...) {
        if (f.EditMode() != 0) f.CancelUpdate();
        throw;
    }
}

void MostraSomatoriaPendente(Sessao& s, const std::string& complemento) {
    apoio::Mostra(s, 157, complemento, " de " + std::to_string(s.AnoAtual));
}

}  // namespace ledra
