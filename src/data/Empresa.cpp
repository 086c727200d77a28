#include "data/Empresa.h"

#include <algorithm>
#include <string>

#include "data/ApoioRotinas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"

namespace ledra {

using namespace db;

namespace {

constexpr const char* kMascaraPadrao = "#.#.#.##.####";
constexpr const char* kTextoPrejuizo = "Prejuízo fiscal acumulado a compensar";

// Fontes fields by position.
constexpr int kFontesPassoReduzido = 18, kFontesSomaPendente = 20, kFontesOpcao12 = 22, kFontesOpcao15 = 23,
              kFontesPossuiParticipante = 25, kUltimoCampoFontes = 26;

Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

// The value a Fontes field takes when the row is created, and the one that replaces a Null in an
// existing row; they differ only for the sums flag, which a Null leaves pending.
Valor ValorFontes(int posicao, int empresa, bool criacao) {
    if (posicao == 0) return Valor(empresa);
    if (posicao <= 9) return Valor(kMascaraPadrao);
    if (posicao <= 14) return Valor(" ");
    switch (posicao) {
        case 15: return Valor(0);
        case 16: return Valor(1);
        case 17: return Valor(2);
        case 18: return Valor(10);
        case 19: return Valor("1234");
        case 20: return Valor(criacao ? "N" : "S");
        case 21: return Valor(kTextoPrejuizo);
        case 24: return Valor("");
        default: return Valor("N");  // 22, 23, 25, 26
    }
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
        for (int i = 1; i <= 28; ++i)
            if (t.Campo(i).Nulo()) Repara(t, i, Valor(" "));
        s.NomeEmpresa = t.Campo(3).ComoTexto();
        if (t.Campo(29).Nulo()) Repara(t, 29, Valor(" "));
        s.RazaoSocial80 = t.Campo(29).ComoTexto();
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
            for (int i = 0; i <= kUltimoCampoFontes; ++i) t.Define(i, ValorFontes(i, s.FonteAtual, true));
            t.Update();
            ProcessaEventos(s);
            t.Seek("=", {s.FonteAtual});
        } else {
            // Only a field without value is repaired; fields past the known ones stay as they are.
            const int ultimo = std::min(t.Campos() - 1, kUltimoCampoFontes);
            for (int i = 1; i <= ultimo; ++i)
                if (t.Campo(i).Nulo()) Repara(t, i, ValorFontes(i, s.FonteAtual, false));
        }
        s.PassoReduzido = static_cast<int>(t.Campo(kFontesPassoReduzido).ComoLong());
        s.SomatoriaPendente = t.Campo(kFontesSomaPendente).ComoTexto() == "S";
        s.PossuiParticipante = t.Campo(kFontesPossuiParticipante).ComoTexto() == "S";
        s.Opcionais[12] = t.Campo(kFontesOpcao12).ComoTexto() == "S";
        s.Opcionais[15] = t.Campo(kFontesOpcao15).ComoTexto() == "S";
    } catch (const std::exception& e) {
        if (s.TabFontes) CancelaEdicao(*s.TabFontes);
        apoio::Registra(s, apoio::NumeroErro(e));
        return;
    }
    LeFechamento(s, s.FonteAtual, s.AnoAtual);
}

void LeFechamento(Sessao& s, int empresa, int ano) {
    if (!s.TabFechamento || !s.TabFechamento->Aberta()) return;
    Tabela& t = *s.TabFechamento;
    auto procura = [&] {
        try {
            t.Index("PrimaryKey");
            t.Seek("=", {empresa, ano, s.MoedaAtual});
            return !t.NoMatch();
        } catch (const std::exception&) {
            return false;
        }
    };
    bool achou = procura();
    if (!achou) {
        // A year (or currency slot) seen for the first time: every month open. A row that cannot
        // be stored is not tried again within this call.
        try {
            t.AddNew();
            t.Define(0, Valor(empresa));
            t.Define(1, Valor(ano));
            t.Define(2, Valor(s.MoedaAtual));
            t.Define(3, Valor(std::string(12, 'N')));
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
        meses = t.Campo(3);
    } catch (const std::exception&) {
        return;
    }
    if (meses.Nulo()) return;  // unreadable flags keep their former values
    const std::string texto = meses.ComoTexto();
    for (int i = 1; i <= 12; ++i) s.MesesFechados[i] = texto::Meio(texto, i, 1) != "N";
}

}  // namespace ledra
