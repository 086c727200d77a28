#pragma once
// The company of the result closing with the accounts of the tax provision (2.2 the provision,
// 5 taxes with 5.1 and 5.2), the period of March 2024, and a model of the provision: revenues
// (3.1) at 32 %, rate of B 15 %, tax due posted on 5.1 against 2.2.
#include <string>
#include <vector>

#include "periodic/ApuracaoTeste.h"
#include "periodic/provision/CalculoProvisao.h"
#include "periodic/provision/ModeloProvisao.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {

class ProvisaoTeste : public ApuracaoTeste {
protected:
    static constexpr long kProvisao = 12, kDespesaIR = 13, kImpostos = 14, kTributos = 15;

    void SetUp() override {
        ApuracaoTeste::SetUp();
        Sessao& s = *sessao;
        s.DiasMesAtual = 31;
        s.PeriodoAtual = "03/2024";
        s.PeriodoMMAAAA = "032024";
        s.TextosMoeda[0] = "R$";
        Conta(kProvisao, "2.2", "A", "C");
        Conta(kImpostos, "5", "S", "D");
        Conta(kDespesaIR, "5.1", "A", "D");
        Conta(kTributos, "5.2", "A", "D");
    }

    // A row of the account picker for the account number.
    static std::string Item(const std::string& conta) {
        std::string r = "    000001" + std::string("10001") + conta;
        r.resize(33, ' ');
        return r + "Conta " + conta;
    }

    // Revenues (3.1) at 32 %, rate of B 15 %, tax due posted on 5.1 against 2.2, one entry.
    ModeloProvisao Modelo(int periodo = 5) {
        ModeloProvisao m(HistoricoPadraoProvisao(*sessao));
        m.PeriodoEscolhido = periodo;
        m.DefinePeriodo("A");
        const std::string g = m.InsereGrupoA("A");
        m.DefinePorcentagemGrupo(g, "32,00000");
        m.InsereContas(g, {Item("3.1")});
        m.DefineTaxa("B", "15,00000");
        m.DefineConta("B", "10013", "5.1");
        m.DefineConta("C", "10015", "5.2");
        m.DefineConta("F", "10013", "5.1");
        return m;
    }
    // The model calculated, with G on the provision account.
    void Calcula(ModeloProvisao& m, TabelaCalculo& t) {
        ASSERT_TRUE(CalculaDevidoProvisao(*sessao, m, t));
        m.DefineConta("G", "10012", "2.2");
        mensagens.Limpa();
    }
    std::vector<std::string> Relatorio() { return LinhasRelatorioErros(*sessao); }
};

}  // namespace ledra::teste
