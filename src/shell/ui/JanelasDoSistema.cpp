#include "shell/ui/JanelasDoSistema.h"

#include "chart/ui/EditarPlano.h"
#include "chart/ui/frmPLC787.h"
#include "entries/ui/EditarLance.h"
#include "entries/ui/EditarLote.h"
#include "entries/ui/EditarMes.h"
#include "entries/ui/EditarRascunho.h"
#include "entries/ui/LanPadrao.h"
#include "entries/ui/verParLan.h"
#include "core/Direitos.h"
#include "entries/ui/frmSituacaoLote.h"
#include "periodic/ui/JanelasPeriodicas.h"
#include "reports/ui/JanelasLivros.h"
#include "platform/Sessao.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/TeclasDaJanela.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/CadastroEmp.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroLur.h"
#include "registry/ui/CadastroPar.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/frmMascara.h"
#include "registry/ui/frmDiretivas.h"
#include "registry/ui/frmNaturezas.h"
#include "registry/ui/frmCentro00.h"
#include "registry/ui/frmOpcionais.h"
#include "shell/JanelaPrincipal.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/SelectCodigo.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/SeletoresSessao.h"
#include "shell/ui/frmStatus.h"
#include "taxfiles/ui/FrmAgrupaSped.h"
#include "taxfiles/ui/FrmFCONT.h"
#include "taxfiles/ui/frmDRE.h"
#include "taxfiles/ui/pcsMagnetico_ECF.h"
#include "taxfiles/ui/pcsMagnetico_SRP58.h"
#include "taxfiles/ui/pcsMagnetico_RFB787.h"
#include "taxfiles/ui/pcsMagnetico_SRF86.h"
#include "chart/ui/frmResumoSaldos.h"
#include "chart/ui/frmSomaSintetica.h"
#include "tools/ui/HP.h"
#include "tools/ui/frmCalendario.h"
#include "tools/ui/verTextos.h"
#include "maintenance/ui/frmCopiar.h"
#include "maintenance/ui/frmDiagnostico.h"
#include "maintenance/ui/frmOrganizar.h"
#include "maintenance/ui/pcsDeletar.h"
#include "models/ui/JanelasModelo.h"
#include "models/ui/ModeloGrafico.h"
#include "transfer/ui/JanelasTransferencia.h"
#include "maintenance/ui/pcsAgrupar.h"
#include "maintenance/ui/pcsRelacionar.h"

namespace ledra::ui {

// Each window joins this list when it is built, under the name the command table gives it:
//   catalogo.RegistraModal("CadastroEmp", [&sessao](QWidget* dono) { ... exec() ... });
//   catalogo.RegistraJanela("EditarPlano", [&sessao](int id, QWidget* pai) { return new EditarPlano(...); });
// The main window's own pop-ups (the about box, the wait pop-up, the conversion notes, the help
// viewer) are not listed: the main window opens them itself.
void RegistraJanelasDoSistema(CatalogoJanelas& catalogo, Sessao& sessao) {
    Sessao* s = &sessao;
    // the summing of the synthetic accounts and the main groups' opening balances (chart editor)
    catalogo.RegistraModal("frmSomaSintetica", [s](QWidget* dono) { MostraFrmSomaSintetica(*s, dono); });
    catalogo.RegistraModal("frmResumoSaldos", [s](QWidget* dono) { MostraFrmResumoSaldos(*s, dono); });
    // the pickers of the changes of company, period and currency (commands 1, 2 and 3)
    catalogo.RegistraModal("SelectEmpresa", [s](QWidget* dono) { MostraSeletorSessao(*s, Seletor::Empresa, dono); });
    catalogo.RegistraModal("SelectPeriodo", [s](QWidget* dono) { MostraSeletorSessao(*s, Seletor::Periodo, dono); });
    catalogo.RegistraModal("SelectMoeda", [s](QWidget* dono) { MostraSeletorSessao(*s, Seletor::Moeda, dono); });
    // 133: the batch covers for printing (the dispatcher has set AbertoParaImpressao)
    catalogo.RegistraModal("SelectLote", [s](QWidget* dono) { MostraSelectLote(*s, dono); });
    // 185: the status board
    catalogo.RegistraModal("frmStatus", [s](QWidget* dono) { MostraFrmStatus(*s, dono); });
    // 187: the field-code picker with the mask the dispatcher has put into RetornoSelecao
    catalogo.RegistraModal("SelectCodigo", [s](QWidget* dono) {
        const std::string mascara = s->RetornoSelecao;
        MostraSelectCodigo(*s, mascara, dono);
    });
    // messages, histories and descriptions (commands 41 to 43 and 134 to 136)
    catalogo.RegistraModal("CadastroSis", [s](QWidget* dono) { MostraCadastroSis(*s, dono); });
    // LALUR part B and CSLL (commands 45, 46, 140 and 142)
    catalogo.RegistraModal("CadastroLur", [s](QWidget* dono) { MostraCadastroLur(*s, dono); });
    // the company registry (command 31) and the system options (command 172)
    catalogo.RegistraModal("CadastroEmp", [s](QWidget* dono) { MostraCadastroEmp(*s, dono); });
    catalogo.RegistraModal("frmOpcionais", [s](QWidget* dono) { MostraFrmOpcionais(*s, dono); });
    // cost centres (command 47 to edit, 137 to print; other windows open it as a picker)
    catalogo.RegistraModal("CadastroCcu", [s](QWidget* dono) { MostraCadastroCcu(*s, dono); });
    // the masks of the account groups (the chart editor's tool "&Máscara")
    catalogo.RegistraModal("frmMascara", [s](QWidget* dono) { MostraFrmMascara(*s, dono); });
    // the user formulas (command 49 to edit, 138 to print; other windows open it as a picker)
    catalogo.RegistraModal("CadastroFma", [s](QWidget* dono) { MostraCadastroFma(*s, dono); });
    // the nature indicators of the accounts (173 MPS/SRP, 175 SPED: the mode in ParametroForm)
    catalogo.RegistraModal("frmNaturezas", [s](QWidget* dono) { MostraFrmNaturezas(*s, dono); });
    // 106: the digital bookkeeping file (ECD)
    catalogo.RegistraModal("pcsMagnetico_RFB787", [s](QWidget* dono) { MostraPcsMagnetico_RFB787(*s, dono); });
    // 104: the four files of IN SRF 86/2001
    catalogo.RegistraModal("pcsMagnetico_SRF86", [s](QWidget* dono) { MostraPcsMagnetico_SRF86(*s, dono); });
    // 105: the MANAD file
    catalogo.RegistraModal("pcsMagnetico_SRP58", [s](QWidget* dono) { MostraPcsMagnetico_SRP58(*s, dono); });
    // 107: the ECF file
    catalogo.RegistraModal("pcsMagnetico_ECF", [s](QWidget* dono) { MostraPcsMagnetico_ECF(*s, dono); });
    // 176: the income statement of the digital bookkeeping
    catalogo.RegistraModal("frmDRE", [s](QWidget* dono) { MostraFrmDRE(*s, dono); });
    // the ECD window's "F&CONT" and "&Agrupar"
    catalogo.RegistraModal("FrmFCONT", [s](QWidget* dono) { MostraFrmFCONT(*s, dono); });
    catalogo.RegistraModal("FrmAgrupaSped", [s](QWidget* dono) { MostraFrmAgrupaSped(*s, dono); });
    // the batch-cover editor (command 38) and the status of the active batch (LoteAtual), stored
    // in its cover when the batch windows are open to the user with full access
    catalogo.RegistraJanela("EditarLote", [s](int, QWidget* pai) { return new EditarLote(*s, pai); });
    catalogo.RegistraModal("LanPadrao", [s](QWidget* dono) { MostraLanPadrao(*s, nullptr, dono); });
    catalogo.RegistraModal("frmSituacaoLote", [s](QWidget* dono) {
        MostraSituacaoLote(*s, s->LoteAtual, AcessoOpcao(*s, 37) == AcessoTotal, dono);
    });
    // 174: the directives and restrictions; 178: the participants
    catalogo.RegistraModal("frmDiretivas", [s](QWidget* dono) { MostraFrmDiretivas(*s, dono); });
    catalogo.RegistraModal("CadastroPar", [s](QWidget* dono) { MostraCadastroPar(*s, dono); });
    // the reassignment of catch-all splits, opened by the month window over its entries
    catalogo.RegistraModal("frmCentro00", [s](QWidget* dono) {
        auto* mes = dynamic_cast<EditarMes*>(dono);
        std::vector<long> registros = mes ? mes->RegistrosEmOrdem() : std::vector<long>{};
        MostraFrmCentro00(*s, registros, [mes, registros](size_t i) {
            if (mes && i < registros.size()) mes->PosicionaRegistro(registros[i]);
        }, dono);
    });
    // the entry grids: a batch's entries (37, 901 to 1899), the month's entries (40), a participant's
    RegistraEditarLance(catalogo, sessao);
    RegistraEditarMes(catalogo, sessao);
    RegistraEditarRascunho(catalogo, sessao);
    RegistraVerParLan(catalogo, sessao);
    // 33: the chart editor, a child window of the main window
    catalogo.RegistraJanela("EditarPlano", [s](int, QWidget* pai) { return CriaEditarPlano(*s, pai); });
    // 177: the relation of the chart to a referential chart
    catalogo.RegistraModal("frmPLC787", [s](QWidget* dono) { MostraFrmPLC787(*s, dono); });
    // 71: the runs over the journal (the opener has set ParametroForm); 91: the daily D = C check
    catalogo.RegistraModal("pcsProcessar", [s](QWidget* dono) { MostraPcsProcessar(*s, dono); });
    catalogo.RegistraModal("pcsIndicadorDC", [s](QWidget* dono) { MostraPcsIndicadorDC(*s, dono); });
    // the desk tools: 181 the text viewer (a child window), 183 the calendar and 184 the
    // calculator (shown without blocking); F10 in every window shows the modal CalculadoraHP.
    // The calendar and the calculator borrow the focus from the window they open over, as the
    // program's boxes do.
    catalogo.RegistraJanela("verTextos", [s](int, QWidget* pai) { return new verTextos(*s, pai); });
    catalogo.RegistraJanela("frmCalendario", [s](int, QWidget* pai) {
        auto* janela = new frmCalendario(*s, pai);
        MarcaFerramentaPropria(janela);
        return janela;
    });
    catalogo.RegistraJanela("HP", [s](int, QWidget* pai) {
        auto* janela = new HP(EstadoHP(), s->Mensagens, pai);
        MarcaFerramentaPropria(janela);
        return janela;
    });
    ui::DefineCalculadora(&MostraCalculadoraHP);
    // 182: the diagnosis, modal by the command; owned and without blocking after a conversion
    catalogo.RegistraModal("frmDiagnostico", [s](QWidget* dono) { MostraFrmDiagnostico(*s, dono); });
    catalogo.RegistraJanela("frmDiagnostico", [s](int, QWidget* pai) { return new frmDiagnostico(*s, pai); });
    // 188: the reorganisation; 189: the removal of marked rows (both modal)
    catalogo.RegistraModal("frmOrganizar", [s](QWidget* dono) { MostraFrmOrganizar(*s, dono); });
    catalogo.RegistraModal("pcsDeletar", [s](QWidget* dono) { MostraPcsDeletar(*s, dono); });
    // 087, 092, 093: the disk functions (the dispatcher sets the tab in IndiceSelecao)
    catalogo.RegistraModal("frmCopiar", [s](QWidget* dono) { MostraFrmCopiar(*s, dono); });
    // 095: the relation of cost centres to accounts
    catalogo.RegistraModal("pcsAgrupar", [s](QWidget* dono) { MostraPcsAgrupar(*s, dono); });
    catalogo.RegistraModal("pcsRelacionar", [s](QWidget* dono) { MostraPcsRelacionar(*s, dono); });
    // 50 to 56: the periodic functions and the processes they launch; 186: the repositioning
    RegistraJanelasPeriodicas(catalogo, sessao);
    // the user's models: 156 print lists, 152 column models, 120 statements, 157 charts
    catalogo.RegistraJanela("ModeloLista", [s](int, QWidget* pai) { return CriaModeloLista(*s, pai); });
    catalogo.RegistraJanela("ModeloColuna", [s](int, QWidget* pai) { return CriaModeloColuna(*s, pai); });
    catalogo.RegistraJanela("ModeloDemonstra", [s](int, QWidget* pai) { return CriaModeloDemonstra(*s, pai); });
    catalogo.RegistraJanela("ModeloGrafico", [s](int, QWidget* pai) { return ModeloGrafico::Cria(*s, pai); });
    // the books and statements: report windows with their built-in models and builders
    RegistraJanelasLivros(catalogo, sessao);
    // 100 and 159: the import and export models
    RegistraJanelasTransferencia(catalogo, sessao);
}

}  // namespace ledra::ui
