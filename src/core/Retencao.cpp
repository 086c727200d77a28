/*
 * Keeps a hold of closings and entries in two tables of the year's journal: one row for each
 * month's closing, keyed by month, and one for each entry, keyed by its number. The whole hold is
 * read into a Retencao, either for a given company, year and slot or straight from the journal
 * file over a connection of its own, and both ways end in the same sort, which the lookup of the
 * first month relies on. Single rows are read, written and deleted on the journal the session has
 * open. Writing creates a missing table, while reading and letting go first check that it exists
 * and leave the journal as it was.
 */
#include "core/Retencao.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "core/DiarioApuracoes.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

namespace AR = db::campos::ApuracaoRetida;
namespace LR = db::campos::LancamentoRetido;
using db::Valor;

constexpr const char* kTabelaApuracoes = "ApuracaoRetida";
constexpr const char* kTabelaLancamentos = "LancamentoRetido";

// A null field reads as 0, so the caller cannot tell it from a stored 0.
int Inteiro(const Valor& v) { return v.Nulo() ? 0 : static_cast<int>(v.ComoLong()); }
long Longo(const Valor& v) { return v.Nulo() ? 0 : static_cast<long>(v.ComoLong()); }
std::string Texto(const Valor& v) { return v.Nulo() ? std::string() : v.ComoTexto(); }

// A table of the hold on the session's open journal, created when missing. The disk failing as
// the table is made names what was being saved in the windows' words, as any other save it
// refuses, with the cause and what to do; never the engine's command.
std::shared_ptr<db::Tabela> TabelaDaSessao(Sessao& s, int catalogo, const char* nome) {
    if (!s.Fonte.BancoLancamentos) throw std::runtime_error("diário do ano não está aberto");
    try {
        return s.Fonte.BancoLancamentos->AbreTabela(catalogo, nome);
    } catch (const db::ErroBanco& e) {
        const std::string motivo = db::MotivoFalhaGravacao(e.numero);
        const db::DefTabela* def = db::CatalogoTabelas(catalogo);
        const std::string texto = e.what();
        // The engine's text is cut at the colon before the cause: from "command: disk full", with
        // "disk full" as the reason, ": disk full" is kept and put after the table's description.
        // With no known reason, no description or no such colon in the text, the first exception
        // goes on unchanged.
        const size_t causa = motivo.empty() ? std::string::npos : texto.find(": " + motivo);
        if (!def || def->descricao.empty() || causa == std::string::npos) throw;
        throw db::ErroBanco(e.numero, "Não foi possível gravar " + def->descricao + texto.substr(causa));
    }
}

// Runs `faz` over the table and closes it however it ends.
template <typename Faz>
void ComTabela(Sessao& s, int catalogo, const char* nome, Faz&& faz) {
    // Opened outside the try, as a failure here leaves no table to close.
    std::shared_ptr<db::Tabela> t = TabelaDaSessao(s, catalogo, nome);
    try {
        faz(*t);
    } catch (...) {
        t->Fecha();
        throw;
    }
    t->Fecha();
}

// The row a table of the hold stands on.
ApuracaoRetida ApuracaoDaLinha(const db::Tabela& t) {
    ApuracaoRetida a;
    a.Mes = Inteiro(t.Campo(AR::Mes));
    a.Dia = Inteiro(t.Campo(AR::Dia));
    a.ContaResultado = Texto(t.Campo(AR::ContaResultado));
    a.Historico = Texto(t.Campo(AR::Historico));
    // Only "S" counts as yes, so a null or any other text reads as no.
    a.Centros = Texto(t.Campo(AR::Centros)) == "S";
    a.ContaInicial = Texto(t.Campo(AR::ContaInicial));
    a.ContaFinal = Texto(t.Campo(AR::ContaFinal));
    return a;
}
LancamentoRetido LancamentoDaLinha(const db::Tabela& t) {
    LancamentoRetido l;
    l.Registro = Longo(t.Campo(LR::Registro));
    l.Mes = Inteiro(t.Campo(LR::Mes));
    l.Dia = Inteiro(t.Campo(LR::Dia));
    l.Debito = Longo(t.Campo(LR::Debite));
    l.Credito = Longo(t.Campo(LR::Credite));
    const Valor v = t.Campo(LR::Valor);
    l.Valor = v.Nulo() ? 0.0 : v.ComoDouble();
    // The opposite default from Centros above: only "N" means unposted, so a null or unknown mark
    // reads as posted.
    l.Contabilizado = Texto(t.Campo(LR::Contabilizado)) != "N";
    l.Medida = Inteiro(t.Campo(LR::Medida));
    l.ContaMedida = Longo(t.Campo(LR::ContaMedida));
    return l;
}

// The row of key `chave` of a table of the hold on the session's open journal, read by `le`;
// nothing for a missing table (not created) or key.
template <typename Le>
auto LinhaPelaChave(Sessao& s, int catalogo, const char* nome, const Valor& chave, Le&& le)
    -> std::optional<decltype(le(std::declval<const db::Tabela&>()))> {
    std::optional<decltype(le(std::declval<const db::Tabela&>()))> r;
    // Tested before ComTabela, which would throw without an open journal and create a table that
    // is missing; a mere lookup does neither.
    if (!s.Fonte.BancoLancamentos || !s.Fonte.BancoLancamentos->ExisteTabela(nome)) return r;
    ComTabela(s, catalogo, nome, [&](db::Tabela& t) {
        if (t.Vazia()) return;  // a table emptied by the last delete refuses a seek
        t.Index("PrimaryKey");
        t.Seek("=", {chave});
        if (!t.NoMatch()) r = le(t);
    });
    return r;
}

}  // namespace

// The pointer goes into the vector itself: it holds only while this Retencao lives and its list is
// not changed. Null means that the month is not held.
const ApuracaoRetida* Retencao::Apuracao(int mes) const {
    for (const ApuracaoRetida& a : Apuracoes)
        if (a.Mes == mes) return &a;
    return nullptr;
}

const LancamentoRetido* Retencao::Lancamento(long registro) const {
    for (const LancamentoRetido& l : Lancamentos)
        if (l.Registro == registro) return &l;
    return nullptr;
}

// The front is the earliest month only because the readers sort the list: with months 3 and 6 held
// it gives 3. A list filled by hand must be sorted first. 0 stands for no closing held.
int Retencao::PrimeiroMes() const { return Apuracoes.empty() ? 0 : Apuracoes.front().Mes; }

namespace {

// Rows are added to what `r` already has, so the caller passes an empty one.
void LeApuracoes(db::Tabela& t, Retencao& r) {
    if (t.Vazia()) return;  // a hold given back whole leaves its table empty
    t.Index("PrimaryKey");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.Apuracoes.push_back(ApuracaoDaLinha(t));
}

void LeLancamentos(db::Tabela& t, Retencao& r) {
    if (t.Vazia()) return;  // a hold given back whole leaves its table empty
    t.Index("PrimaryKey");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.Lancamentos.push_back(LancamentoDaLinha(t));
}

// Closings go by month; entries by month, then day, then number, so entry 20 of 31/03 comes before
// entry 5 of 01/04, and two of the same day stay in number order.
void Ordena(Retencao& r) {
    std::sort(r.Apuracoes.begin(), r.Apuracoes.end(),
              [](const ApuracaoRetida& a, const ApuracaoRetida& b) { return a.Mes < b.Mes; });
    std::sort(r.Lancamentos.begin(), r.Lancamentos.end(), [](const LancamentoRetido& a, const LancamentoRetido& b) {
        return std::tie(a.Mes, a.Dia, a.Registro) < std::tie(b.Mes, b.Dia, b.Registro);
    });
}

}  // namespace

Retencao LeRetencao(Sessao& s, int empresa, int ano, int moeda) {
    Retencao r;
    LeTabelaDoAno(s, empresa, ano, moeda, "L_", db::CAT_APURACAORETIDA, kTabelaApuracoes,
                  [&](db::Tabela& t) { LeApuracoes(t, r); });
    LeTabelaDoAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTORETIDO, kTabelaLancamentos,
                  [&](db::Tabela& t) { LeLancamentos(t, r); });
    Ordena(r);
    return r;
}

Retencao LeRetencaoAparte(Sessao& s, int empresa, int ano, int moeda) {
    std::error_code ec;
    // Finds the journal's file by company, year and slot and not through the session's open
    // journal, so this reading does not depend on which year is open.
    const std::filesystem::path arquivo = ResolveCaminho(PastaEmpresa(s, empresa), NomeBancoAno("L_", moeda, ano));
    // With the error code passed, a file that is absent or cannot be examined gives an empty hold
    // instead of an exception.
    if (!std::filesystem::is_regular_file(arquivo, ec)) return {};
    Retencao r;
    db::Conexao conexao(s.PastaRaiz);
    std::shared_ptr<db::Banco> banco = conexao.AbreBanco(arquivo, false);
    auto le = [&](int catalogo, const char* nome, void (*leitor)(db::Tabela&, Retencao&)) {
        // A journal that never had a hold lacks these tables and simply adds no rows.
        if (!banco->ExisteTabela(nome)) return;
        std::shared_ptr<db::Tabela> t = banco->AbreTabela(catalogo, nome);
        leitor(*t, r);
        t->Fecha();
    };
    le(db::CAT_APURACAORETIDA, kTabelaApuracoes, LeApuracoes);
    le(db::CAT_LANCAMENTORETIDO, kTabelaLancamentos, LeLancamentos);
    banco->Fecha();
    Ordena(r);
    return r;
}

Retencao LeRetencao(Sessao& s) { return LeRetencao(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual); }

std::optional<ApuracaoRetida> ApuracaoRetidaNaSessao(Sessao& s, int mes) {
    return LinhaPelaChave(s, db::CAT_APURACAORETIDA, kTabelaApuracoes, Valor(mes), ApuracaoDaLinha);
}

std::optional<LancamentoRetido> LancamentoRetidoNaSessao(Sessao& s, long registro) {
    return LinhaPelaChave(s, db::CAT_LANCAMENTORETIDO, kTabelaLancamentos, Valor(registro), LancamentoDaLinha);
}

void GravaApuracaoRetida(Sessao& s, const ApuracaoRetida& a) {
    ComTabela(s, db::CAT_APURACAORETIDA, kTabelaApuracoes, [&](db::Tabela& t) {
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(a.Mes)});
        if (t.NoMatch()) {
            t.AddNew();
            // The key is set on a new row alone; a row found by the seek already carries it.
            t.Define(AR::Mes, Valor(a.Mes));
        } else {
            t.Edit();
        }
        // From here on both paths meet and every other field is rewritten from `a`, so a caller
        // changing one field must pass the rest as they stand.
        t.Define(AR::Dia, Valor(a.Dia));
        t.Define(AR::ContaResultado, Valor(a.ContaResultado));
        t.Define(AR::Historico, Valor(a.Historico));
        t.Define(AR::Centros, Valor(a.Centros ? "S" : "N"));
        t.Define(AR::ContaInicial, Valor(a.ContaInicial));
        t.Define(AR::ContaFinal, Valor(a.ContaFinal));
        t.Update();
    });
}

void GravaLancamentoRetido(Sessao& s, const LancamentoRetido& l) {
    ComTabela(s, db::CAT_LANCAMENTORETIDO, kTabelaLancamentos, [&](db::Tabela& t) {
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(l.Registro)});
        if (t.NoMatch()) {
            t.AddNew();
            t.Define(LR::Registro, Valor(l.Registro));
        } else {
            t.Edit();
        }
        t.Define(LR::Mes, Valor(l.Mes));
        t.Define(LR::Dia, Valor(l.Dia));
        t.Define(LR::Debite, Valor(l.Debito));
        t.Define(LR::Credite, Valor(l.Credito));
        t.Define(LR::Valor, Valor(l.Valor));
        // Written as "S" or "N" in full, since LancamentoDaLinha would read a null back as posted.
        t.Define(LR::Contabilizado, Valor(l.Contabilizado ? "S" : "N"));
        t.Define(LR::Medida, Valor(l.Medida));
        t.Define(LR::ContaMedida, Valor(l.ContaMedida));
        t.Update();
    });
}

void SoltaLancamentoRetido(Sessao& s, long registro) {
    // Nothing to let go without the journal or the table; checking first keeps the delete from
    // creating an empty table.
    if (!s.Fonte.BancoLancamentos || !s.Fonte.BancoLancamentos->ExisteTabela(kTabelaLancamentos)) return;
    ComTabela(s, db::CAT_LANCAMENTORETIDO, kTabelaLancamentos, [&](db::Tabela& t) {
        if (t.Vazia()) return;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(registro)});
        if (!t.NoMatch()) t.Delete();
    });
}

void SoltaMesRetido(Sessao& s, int mes) {
    if (!s.Fonte.BancoLancamentos) return;
    // Entries go before the closing: if deleting them throws, the month's closing row is still
    // there and the month still shows as held.
    if (s.Fonte.BancoLancamentos->ExisteTabela(kTabelaLancamentos))
        ComTabela(s, db::CAT_LANCAMENTORETIDO, kTabelaLancamentos, [&](db::Tabela& t) {
            t.Index("Mês");
            // A table emptied by the last delete refuses a seek.
            while (!t.Vazia()) {
                // The month index can match several rows, so each delete is followed by a new
                // seek. With three entries held in month 5, three seeks delete and a fourth finds
                // none; if those were the last rows, the empty table ends the loop before that
                // seek.
                t.Seek("=", {Valor(mes)});
                if (t.NoMatch()) break;
                t.Delete();
            }
        });
    if (s.Fonte.BancoLancamentos->ExisteTabela(kTabelaApuracoes))
        ComTabela(s, db::CAT_APURACAORETIDA, kTabelaApuracoes, [&](db::Tabela& t) {
            if (t.Vazia()) return;
            t.Index("PrimaryKey");
            // One delete is enough here, as the month is the key of this table.
            t.Seek("=", {Valor(mes)});
            if (!t.NoMatch()) t.Delete();
        });
}

}  // namespace ledra
