#include "data/Empresa.h"

#include <algorithm>
#include <string>

#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/SomatoriasAno.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"

namespace ledra {

using namespace db;

namespace {

constexpr const char* kMascaraPadrao = "#.#.#.##.####";
constexpr const char* kTextoPrejuizo = "Prejuízo fiscal acumulado a compensar";

namespace emp = db::campos::Empresas;
namespace fnt = db::campos::Fontes;
namespace fch = db::campos::Fechamento;

// The last Fontes field this program knows.
constexpr int kUltimoCampoFontes = fnt::EscrituracaoAuxiliar;

Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return *t;
}


// Stores `valor` into field `posicao` of the current row.
void Repara(Tabela& t, int posicao, const Valor& valor) {
    t.Edit();
    t.Define(posicao, valor);
    t.Update();
}

void CancelaEdicao(Tabela& t) {
    try {
        if (t.EditMode() != 0) t.CancelUpdate();
    } catch (const std::exception&) {
    }
}

}  // namespace

// The value a Fontes field takes when the row is created, and the one that replaces a Null in an
// existing row; they differ only for the sums flag, which a Null leaves pending.
Valor ValorFontes(int posicao, int empresa, bool criacao) {
    if (posicao == fnt::Empresa) return Valor(empresa);
    if (posicao <= fnt::Mascara9) return Valor(kMascaraPadrao);
    if (posicao <= fnt::NumeroRegistro) return Valor(" ");
    switch (posicao) {
        case fnt::DataRegistro: return Valor(0);
        case fnt::NumeroLivro: return Valor(1);
        case fnt::NumeroFolha: return Valor(2);
        case fnt::PassoReduzido: return Valor(10);
        case fnt::Grupos: return Valor("1234");
        case fnt::SomaPendente: return Valor(criacao ? "N" : "S");
        case fnt::TextoPrejuizo: return Valor(kTextoPrejuizo);
        case fnt::Texto24: return Valor("");
        default: return Valor("N");  // Opcao12, Opcao15, PossuiParticipante, EscrituracaoAuxiliar
    }
}

void LeEmpresa(Sessao& s) {
    try {
        Tabela& t = Aberta(s.TabEmpresas);
        t.Index("PrimaryKey");
        t.Seek("=", {s.FonteAtual});
        if (t.NoMatch()) {
            s.NomeEmpresa = TEXTO_EMPRESA_INEXISTENTE;
            apoio::Registra(s, ERRO_SEM_REGISTRO);
            return;
        }
        for (int i = emp::CodigoLivre; i <= emp::Deletado; ++i)
            if (t.Campo(i).Nulo()) Repara(t, i, Valor(" "));
        s.NomeEmpresa = t.Campo(emp::Nome).ComoTexto();
        if (t.Campo(emp::Nome80).Nulo()) Repara(t, emp::Nome80, Valor(" "));
        s.RazaoSocial80 = t.Campo(emp::Nome80).ComoTexto();
    } catch (const std::exception& e) {
        if (s.TabEmpresas) CancelaEdicao(*s.TabEmpresas);
        apoio::Registra(s, apoio::NumeroErro(e));
        return;
    }
    PosicionaFonte(s);
}

void PosicionaFonte(Sessao& s) {
    try {
        Tabela& t = Aberta(s.TabFontes);
        t.Index("PrimaryKey");
        t.Seek("=", {s.FonteAtual});
        if (t.NoMatch()) {
            t.AddNew();
            for (int i = fnt::Empresa; i <= kUltimoCampoFontes; ++i) t.Define(i, ValorFontes(i, s.FonteAtual, true));
            t.Update();
            ProcessaEventos(s);
            t.Seek("=", {s.FonteAtual});
        } else {
            // Only a field without value is repaired; fields past the known ones stay as they are.
            const int ultimo = std::min(t.Campos() - 1, kUltimoCampoFontes);
            for (int i = fnt::Mascara1; i <= ultimo; ++i)
                if (t.Campo(i).Nulo()) Repara(t, i, ValorFontes(i, s.FonteAtual, false));
        }
        s.PassoReduzido = static_cast<int>(t.Campo(fnt::PassoReduzido).ComoLong());
        s.SomatoriaPendente = t.Campo(fnt::SomaPendente).ComoTexto() == "S";
        s.PossuiParticipante = t.Campo(fnt::PossuiParticipante).ComoTexto() == "S";
        s.Opcionais[12] = t.Campo(fnt::Opcao12).ComoTexto() == "S";
        s.Opcionais[15] = t.Campo(fnt::Opcao15).ComoTexto() == "S";
        // The open year's own mark (the company's flag above says only whether any year is
        // pending); TabFontes is left on the company's row.
        LeSomatoriaPendente(s);
    } catch (const std::exception& e) {
        if (s.TabFontes) CancelaEdicao(*s.TabFontes);
        apoio::Registra(s, apoio::NumeroErro(e));
        return;
    }
    LeFechamento(s, s.FonteAtual, s.AnoAtual);
}

void LeFechamento(Sessao& s, int empresa, int ano) {
    // The session's year (a switch of year or slot lands here): its own sums-pending mark.
    if (empresa == s.FonteAtual && ano == s.AnoAtual) {
        try {
            LeSomatoriaPendente(s);
        } catch (const std::exception& e) {
            apoio::Registra(s, apoio::NumeroErro(e));
            // kept out by another station's save: the padlocks, in the same file, are too (told once)
            if (EhLeituraRecusada(e)) return;
        }
    }
    if (!s.TabFechamento || !s.TabFechamento->Aberta()) return;
    Tabela& t = *s.TabFechamento;
    // A look another station's save keeps out is told, and the flags keep their former values: it
    // is no year without a row, which would be written with every month open.
    bool recusada = false;
    auto procura = [&] {
        try {
            t.Index("PrimaryKey");
            t.Seek("=", {empresa, ano, s.MoedaAtual});
            return !t.NoMatch();
        } catch (const LeituraRecusada&) {
            recusada = true;
            return false;
        } catch (const std::exception&) {
            return false;
        }
    };
    bool achou = procura();
    if (recusada) {
        apoio::Registra(s, ERRO_LEITURA_RECUSADA);
        return;
    }
    if (!achou) {
        // A year (or currency slot) seen for the first time: every month open. A row that cannot
        // be stored is not tried again within this call.
        try {
            t.AddNew();
            t.Define(fch::Empresa, Valor(empresa));
            t.Define(fch::Ano, Valor(ano));
            t.Define(fch::Moeda, Valor(s.MoedaAtual));
            t.Define(fch::Meses, Valor(std::string(12, 'N')));
            t.Update();
        } catch (const std::exception&) {
            CancelaEdicao(t);
        }
        ProcessaEventos(s);
        achou = procura();
    }
    if (!achou) return;
    Valor meses;
    try {
        meses = t.Campo(fch::Meses);
    } catch (const std::exception&) {
        return;
    }
    if (meses.Nulo()) return;  // unreadable flags keep their former values
    const std::string texto = meses.ComoTexto();
    for (int i = 1; i <= 12; ++i) s.MesesFechados[i] = texto::Meio(texto, i, 1) != "N";
}

std::vector<int> MesesFechadosAno(Sessao& s, int empresa, int ano, int moeda) {
    std::vector<int> fechados;
    if (!s.TabFechamento || !s.TabFechamento->Aberta()) return fechados;
    Tabela& t = *s.TabFechamento;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(empresa), Valor(ano), Valor(moeda)});
    if (t.NoMatch()) return fechados;
    const Valor meses = t.Campo(fch::Meses);
    if (meses.Nulo()) return fechados;
    const std::string texto = meses.ComoTexto();
    for (int i = 1; i <= 12; ++i)
        if (texto::Meio(texto, i, 1) != "N") fechados.push_back(i);
    return fechados;
}

void AcrescentaMesesFechadosGravados(Sessao& s) {
    for (int m : MesesFechadosAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual)) s.MesesFechados[static_cast<size_t>(m)] = true;
}

std::string TextoMesesFechados(const std::vector<int>& meses) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back((m < 10 ? "0" : "") + std::to_string(m));
    return (meses.size() == 1 ? "mês " : "meses ") + ListaComE(numeros);
}

}  // namespace ledra
