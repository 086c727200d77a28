#pragma once
// The fixture of the tests of the ways back through a closed month: the closing run as its window
// runs it and the padlock of the period picker, over the closing's company.
#include <string>

#include "core/Datas.h"
#include "periodic/Apuracao.h"
#include "periodic/ApuracaoTeste.h"
#include "shell/SelecaoPeriodo.h"

namespace ledra::teste {

class CaminhoDeVoltaTeste : public ApuracaoTeste {
protected:
    // The closing of month `mes` on its last day (into `contaResultado`), or its undo, through the
    // window's "Executar".
    std::string contaResultado = "2.1";
    bool Executa(int mes, int modo) {
        ParametrosApuracao p = Parametros(mes);
        p.Modo = modo;
        p.ContaResultado = contaResultado;
        p.Dia = std::to_string(UltimoDiaMes(MesAnoApuracao(*sessao, mes)));
        return ExecutaApuracao(*sessao, p);
    }
    // The padlock pressed on months `de` to `ate` of the year.
    bool Cadeado(int de, int ate) {
        sessao->RetornoSelecao.clear();
        SelecaoPeriodo p(*sessao);
        p.Carrega();
        p.PrimeiraAtivacao();
        p.Meses().SetSelection(de, 2, ate, 2);
        return p.AlternaCadeados() == SelecaoPeriodo::ResultadoCadeado::Alterado;
    }
};

}  // namespace ledra::teste
