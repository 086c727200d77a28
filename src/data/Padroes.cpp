#include "data/Padroes.h"

#include <string>

#include "data/ApoioRotinas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"

namespace ledra {

using namespace db;

namespace {

constexpr const char* kCentroGeral = "00.000";

Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

void CancelaEdicao(const TabelaPtr& t) {
    try {
        if (t && t->Aberta() && t->EditMode() != 0) t->CancelUpdate();
    } catch (const std::exception&) {
    }
}

// Adds one row through `escreve`; a row whose key exists already is passed over (the lookup
// that follows decides), any other failure goes to the caller.
template <class F>
void IncluiSeNaoHouver(const TabelaPtr& t, F&& escreve) {
    Tabela& tab = Aberta(t);
    try {
        tab.AddNew();
        escreve(tab);
        tab.Update();
    } catch (const ErroBanco& e) {
        CancelaEdicao(t);
        if (e.numero != ERRO_DUPLICADO) throw;
    } catch (...) {
        CancelaEdicao(t);
        throw;
    }
}

}  // namespace

bool CriaPlanoPadrao(Sessao& s) {
    PosicionaFonte(s);
    const std::string g = texto::Esquerda(Aberta(s.TabFontes).Campo(19).ComoTexto(), 1);
    Tabela& plano = Aberta(s.Fonte.TabPlano);
    plano.AddNew();
    plano.Define(0, Valor(1));
    plano.Define(1, Valor(g + "0000"));
    plano.Define(2, Valor(g));
    plano.Define(3, Valor("ATIVO"));
    plano.Define(4, Valor("S"));
    plano.Define(5, Valor("D"));
    plano.Define(6, Valor("N"));
    plano.Define(7, Valor(g));
    plano.Define(8, Valor("N"));
    plano.Define(9, Valor("N"));
    for (int i = 10; i <= 61; ++i) plano.Define(i, Valor(0.0));
    plano.Define(62, Valor(""));
    plano.Define(63, Valor(""));
    plano.Update();
    ProcessaEventos(s);
    plano.MoveFirst();
    return true;
}

bool CriaCentrosPadrao(Sessao& s) {
    LeEmpresa(s);
    const TabelaPtr& centros = s.Fonte.TabCentros;
    // The company's name as its Empresas row holds it; a company without a row leaves the
    // description empty.
    auto inclui = [&](const char* codigo, bool comNomeEmpresa, const char* descricao) {
        try {
            Tabela& t = Aberta(centros);
            t.AddNew();
            t.Define(0, Valor(codigo));
            try {
                t.Define(1, comNomeEmpresa ? Aberta(s.TabEmpresas).Campo(3) : Valor(descricao));
            } catch (const std::exception&) {
            }
            t.Update();
        } catch (const std::exception&) {
            CancelaEdicao(centros);
        }
    };
    inclui("00", true, nullptr);
    inclui(kCentroGeral, false, "Ajuste na distribuição de contas.");
    return true;
}

bool CriaCapasLote(Sessao& s, int mes) {
    if (mes < 1 || mes > 12) mes = s.MesAtual;
    const TabelaPtr& capas = s.Fonte.TabCapaLote;
    try {
        Tabela& t = Aberta(capas);
        t.AddNew();
        t.Define(0, Valor(mes));
        t.Define(1, Valor(0));
        t.Define(2, Valor("Lançamentos do mês de " + s.NomesMeses.at(static_cast<size_t>(mes)) + "/" +
                          std::to_string(s.AnoAtual)));
        t.Define(3, Valor(1));
        t.Define(4, Valor(0.0));
        t.Define(5, Valor(0.0));
        t.Define(6, Valor(0.0));
        t.Define(7, Valor("A"));
        t.Define(8, Valor("N"));
        t.Define(9, Valor("S"));
        t.Update();
        ProcessaEventos(s);
        t.Index("PrimaryKey");
        t.Seek("=", {mes});
        return !t.NoMatch();
    } catch (const std::exception&) {
        CancelaEdicao(capas);
        try {
            apoio::Mostra(s, 21, "'Capa de Lotes'");
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool CriaCentroLancamento(Sessao& s, long lancamento, const std::string& lado, double valor) {
    try {
        if (LocalizaCentroLancamento(s, 1, lancamento, lado, kCentroGeral, true)) return true;
        IncluiSeNaoHouver(s.Fonte.TabCentrosLancamento, [&](Tabela& t) {
            t.Define(0, Valor(lancamento));
            t.Define(1, Valor(lado));
            t.Define(2, Valor(kCentroGeral));
            t.Define(3, Valor(valor));
        });
        ProcessaEventos(s);
        return LocalizaCentroLancamento(s, 1, lancamento, lado, kCentroGeral, true);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
}

bool CriaSaldoCentro(Sessao& s, long conta) {
    try {
        if (LocalizaSaldoCentro(s, 1, conta, kCentroGeral, true)) return true;
        IncluiSeNaoHouver(s.Fonte.TabSaldosCentro, [&](Tabela& t) {
            t.Define(0, Valor(conta));
            t.Define(1, Valor(kCentroGeral));
            for (int i = 2; i <= 50; ++i) t.Define(i, Valor(0.0));
        });
        ProcessaEventos(s);
        return LocalizaSaldoCentro(s, 1, conta, kCentroGeral, true);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
}

}  // namespace ledra
