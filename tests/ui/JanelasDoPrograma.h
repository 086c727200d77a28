#pragma once
// Every window of the program that is a window of its own, each made as the program makes it, over
// the main window (`principal`): the one list of the window tests that walk every window (each
// whole on the screen, each with one control per access key), so that a new window cannot be left
// out of one of them. The windows were found by their classes: every class of src/*/ui that is a
// window of its own (QDialog, QMainWindow and the program's dialog bases JanelaSeletor,
// JanelaExecucao, JanelaManutencao), the posting run in each of its purposes, and the grid's own
// dialogs over a grid of the main window. (frmSomaSintetica is left out: a progress window that
// runs and closes as it shows; so is frmCentro00, which closes itself as it shows unless the month
// holds entries of the centre 00.000, which only a journal changed for it has: its own tests,
// frm_centro00_test and caixa_de_volta_test, make one.) The child windows of the command table are opened by their
// commands, apart from this list.
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <cstring>
#include <functional>

#include "chart/ui/InserirConta.h"
#include "chart/ui/frmPLC787.h"
#include "chart/ui/frmResumoSaldos.h"
#include "entries/CapasLote.h"
#include "entries/ui/InserirLote.h"
#include "entries/ui/LanCentro.h"
#include "entries/ui/LanOpcionais.h"
#include "entries/ui/LanPadrao.h"
#include "entries/ui/RasCentro.h"
#include "entries/ui/frmCopiarLote.h"
#include "entries/ui/frmMultiplicar.h"
#include "entries/ui/frmSituacaoLote.h"
#include "entries/ui/verParLan.h"
#include "maintenance/ui/frmCopiar.h"
#include "maintenance/ui/frmDiagnostico.h"
#include "maintenance/ui/frmOrganizar.h"
#include "maintenance/ui/pcsAgrupar.h"
#include "maintenance/ui/pcsDeletar.h"
#include "maintenance/ui/pcsRelacionar.h"
#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"
#include "periodic/ui/frmReposicionar.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsLote995.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsMoedaTabela.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "periodic/ui/pcsResultados.h"
#include "platform/Sessao.h"
#include "platform/workbook/ui/DialogoAlinhamento.h"
#include "platform/workbook/ui/DialogoBorda.h"
#include "platform/workbook/ui/DialogoConfiguraPagina.h"
#include "platform/workbook/ui/DialogoFonte.h"
#include "platform/workbook/ui/DialogoFormatoNumero.h"
#include "platform/workbook/ui/DialogoLocalizar.h"
#include "platform/workbook/ui/DialogoPadrao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/VisualizacaoImpressao.h"
#include "posting/ui/frmContarLan.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/CadastroEmp.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroLur.h"
#include "registry/ui/CadastroPar.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/InserirCentro.h"
#include "registry/ui/frmDiretivas.h"
#include "registry/ui/frmDirf.h"
#include "registry/ui/frmMascara.h"
#include "registry/ui/frmNaturezas.h"
#include "registry/ui/frmOpcionais.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/TabelasAuxiliares.h"
#include "shell/ui/MascaraBruvi.h"
#include "shell/ui/SelectCodigo.h"
#include "shell/ui/SelectConta.h"
#include "shell/ui/SelectData.h"
#include "shell/ui/SelectDiretorio.h"
#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/SelectMoeda.h"
#include "shell/ui/SelectPeriodo.h"
#include "shell/ui/SelectPrinter.h"
#include "shell/ui/SelectUF.h"
#include "shell/ui/SelectVts.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/frmProcurar.h"
#include "shell/ui/frmStatus.h"
#include "shell/ui/frmVersao6.h"
#include "shell/ui/verAjuda.h"
#include "shell/ui/verErros.h"
#include "taxfiles/ui/FrmAgrupaSped.h"
#include "taxfiles/ui/FrmFCONT.h"
#include "taxfiles/ui/frmDRE.h"
#include "taxfiles/ui/pcsMagnetico_ECF.h"
#include "taxfiles/ui/pcsMagnetico_RFB787.h"
#include "taxfiles/ui/pcsMagnetico_SRF86.h"
#include "taxfiles/ui/pcsMagnetico_SRP58.h"
#include "tools/ui/DialogoProcuraTexto.h"
#include "tools/ui/HP.h"
#include "tools/ui/frmCalendario.h"

namespace ledra::teste {

// Makes the window over the main window.
using CriaJanela = std::function<QWidget*(Sessao&, QWidget* principal)>;

// Calls `linha(name, make)` for each window, in one order.
inline void CadaJanelaDoPrograma(const std::function<void(const char* nome, CriaJanela cria)>& linha) {
    using namespace ledra::ui;
#define JANELA(Classe) linha(#Classe, [](Sessao& s, QWidget* p) -> QWidget* { return new Classe(s, p); })
    JANELA(CadastroCcu);
    JANELA(CadastroEmp);
    JANELA(CadastroFma);
    JANELA(CadastroLur);
    JANELA(CadastroPar);
    linha("CadastroSis", [](Sessao& s, QWidget* p) -> QWidget* {
        s.ModoFormulario = 41;  // Edição > Mensagens
        return new CadastroSis(s, p);
    });
    JANELA(InserirCentro);
    JANELA(MascaraBruvi);
    JANELA(RasCentro);
    JANELA(SelectCodigo);
    JANELA(SelectConta);
    JANELA(SelectDiretorio);
    JANELA(SelectEmpresa);
    JANELA(SelectLote);
    JANELA(SelectMoeda);
    JANELA(SelectPeriodo);
    JANELA(SelectPrinter);
    JANELA(SelectUF);
    linha("SelectVts", [](Sessao& s, QWidget* p) -> QWidget* {
        InstalaTabelasReferencia(s);
        s.RetornoSelecao = "CNAE";  // the widest of the tables
        return new SelectVts(s, p);
    });
    JANELA(frmAbout);
    JANELA(frmCopiar);
    JANELA(frmDRE);
    JANELA(frmDiagnostico);
    JANELA(frmDiretivas);
    JANELA(frmMascara);
    JANELA(frmMultiplicar);
    JANELA(frmNaturezas);
    JANELA(frmOpcionais);
    JANELA(frmOrganizar);
    JANELA(frmPLC787);
    JANELA(frmReposicionar);
    JANELA(frmResumoSaldos);
    JANELA(frmStatus);
    JANELA(pcsAgrupar);
    JANELA(pcsApuracao);
    JANELA(pcsDeletar);
    JANELA(pcsIndicadorDC);
    JANELA(pcsLote995);
    JANELA(pcsMagnetico_ECF);
    JANELA(pcsMagnetico_RFB787);
    JANELA(pcsMagnetico_SRF86);
    JANELA(pcsMagnetico_SRP58);
    JANELA(pcsMoedaFator);
    JANELA(pcsMoedaTabela);
    JANELA(pcsPatrimonio);
    for (const char* modo : {"pcsProcessar 1", "pcsProcessar 2", "pcsProcessar 3", "pcsProcessar 4", "pcsProcessar 5",
                             "pcsProcessar 6"})
        linha(modo, [modo](Sessao& s, QWidget* p) -> QWidget* {
            s.ParametroForm = modo[std::strlen(modo) - 1] - '0';  // the posting run's purpose
            return new pcsProcessar(s, p);
        });
    JANELA(pcsProvisaoI);
    JANELA(pcsRelacionar);
    JANELA(pcsResultados);
    JANELA(prnOpcionais);
    JANELA(FrmAgrupaSped);
    JANELA(FrmFCONT);
    JANELA(verErros);
#undef JANELA
    linha("SelectData", [](Sessao& s, QWidget* p) -> QWidget* { return new SelectData(s, 1, p); });
    linha("InserirLote", [](Sessao& s, QWidget* p) -> QWidget* { return new InserirLote(s, {1, 2, 3}, p); });
    linha("LanPadrao", [](Sessao& s, QWidget* p) -> QWidget* { return new LanPadrao(s, nullptr, p); });
    linha("LanOpcionais", [](Sessao& s, QWidget* p) -> QWidget* {
        static OpcoesFicha opcoes;
        return new LanOpcionais(s, opcoes, {}, p);
    });
    linha("frmSituacaoLote", [](Sessao&, QWidget* p) -> QWidget* {
        static SituacaoLoteCalculada figuras;
        return new frmSituacaoLote(1, figuras, p);
    });
    linha("frmVersao6", [](Sessao&, QWidget* p) -> QWidget* { return new frmVersao6(p); });
    linha("frmCalendario", [](Sessao& s, QWidget* p) -> QWidget* { return new frmCalendario(s, p); });
    linha("HP", [](Sessao& s, QWidget* p) -> QWidget* { return new HP(EstadoHP(), s.Mensagens, p); });
    linha("frmContarLan", [](Sessao&, QWidget* p) -> QWidget* { return new frmContarLan(1, p); });
    linha("verAjuda", [](Sessao&, QWidget* p) -> QWidget* { return new verAjuda(p); });
    linha("verParLan", [](Sessao& s, QWidget* p) -> QWidget* { return new verParLan(s, 1, "", p); });
    linha("frmDirf", [](Sessao& s, QWidget* p) -> QWidget* { return new frmDirf(s, "", p); });
    linha("InserirConta", [](Sessao& s, QWidget* p) -> QWidget* {
        return new InserirConta(s, [] { return 0L; }, [](long) {}, p);
    });
    linha("frmCopiarLote", [](Sessao& s, QWidget* p) -> QWidget* { return new frmCopiarLote(s, {{1, ""}}, p); });
    // the centres of the entry card's side, made as the card makes it (its one dialog per batch
    // and side, unloaded with the window here)
    linha("LanCentro", [](Sessao& s, QWidget* p) -> QWidget* { return &LanCentro::Instancia(s, 1, 1, p); });
    // the chart's properties, over a chart of their own (gone with the dialog)
    linha("frmGrafico", [](Sessao& s, QWidget* p) -> QWidget* {
        auto* motor = new ModeloGraficoMotor(s);
        auto* d = new frmGrafico(*motor, p);
        QObject::connect(d, &QObject::destroyed, [motor] { delete motor; });
        return d;
    });
    // the text viewer's find and replace, over a text of the main window
    linha("DialogoProcuraTexto", [](Sessao&, QWidget* p) -> QWidget* {
        static QPointer<QPlainTextEdit> texto;
        if (!texto) texto = new QPlainTextEdit(p);
        return new DialogoProcuraTexto(*texto, true, p);
    });
    // the grid's own dialogs, over a grid of the main window
    const auto grade = [](QWidget* p) {
        static QPointer<GradePlanilha> g;
        if (!g) g = new GradePlanilha(p);
        return g.data();
    };
    linha("VisualizacaoImpressao", [grade](Sessao&, QWidget* p) -> QWidget* {
        return new VisualizacaoImpressao(grade(p)->SS(), 1, p);
    });
    linha("DialogoFonte", [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoFonte(grade(p)->SS(), p); });
    linha("DialogoPadrao", [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoPadrao(grade(p)->SS(), p); });
    linha("DialogoBorda", [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoBorda(grade(p)->SS(), p); });
    linha("DialogoAlinhamento",
          [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoAlinhamento(grade(p)->SS(), p); });
    linha("DialogoFormatoNumero",
          [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoFormatoNumero(grade(p)->SS(), p); });
    linha("DialogoConfiguraPagina", [grade](Sessao&, QWidget* p) -> QWidget* {
        return new DialogoConfiguraPagina(grade(p)->SS().Impressao(), p);
    });
    linha("DialogoLocalizar",
          [grade](Sessao&, QWidget* p) -> QWidget* { return new DialogoLocalizar(*grade(p), true, p); });
    linha("frmLocalizar", [grade](Sessao& s, QWidget* p) -> QWidget* { return new frmLocalizar(s, grade(p), 33, p); });
    linha("frmProcurar",
          [grade](Sessao& s, QWidget* p) -> QWidget* { return new frmProcurar(s, "SSSSS", 37, grade(p), p); });
}

}  // namespace ledra::teste
