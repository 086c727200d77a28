#pragma once
// The main window `MDISistema` ("LEDRA - Contabilidade Gerencial"): the menus and the button bar
// of every command, the area of the child windows, the status bar, and the main window's services
// that the engine reaches through JanelaPrincipal (shell/JanelaPrincipal.h).
//
// Tools: one QAction per tool id ("ID_001" ... "ID_199", the menu headers "ID_201" ... "ID_208"
// and "ID_mnuJanelas", the sub-menus "ID_048", "ID_179" and "ID_mnuLAN", and the window-list
// tools), each with its caption, its category and group (properties "categoria" and "grupo"),
// mirroring the enabled, visible and checked state the engine keeps (Ferramentas). A click
// (`triggered`, never `toggled`, so marking from code dispatches nothing) goes to the engine's
// TrataMenu; opening a menu is the click on its header.
//
// Window list: the menu "&Janelas" holds six fixed tools (194 to 197, a separator, 199) and then
// one checkable tool per open child window, in opening order, in one exclusive group: the active
// child window carries the only check mark. The main window keeps the list itself: it lists a
// child window when it opens it, marks it when it becomes active and removes it when it is
// deleted, so child windows need not call these routines.
//
// Windows the commands open come from the catalogue (CatalogoJanelas) by the command table's
// names; a name without a registered window answers "not available" to the engine.
//
// On construction the window installs itself as the session's main window and gives the session
// every service it has none of yet: messages on screen, the error log in the data root, the
// progress window and its event pump, the wait pop-up, the file dialog, the account picker, the
// stand-in of the error viewer, the pointer and conversion-notes hooks. Whenever the event
// loop is about to wait, the database connection lets go of its reads, so that other stations
// can write.
#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/JanelaPrincipal.h"
#include "shell/ui/CatalogoJanelas.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
class ServicoMensagens;
class RegistroErros;
class DialogoArquivo;
class SeletorConta;
class VisorRelatorioErros;
}  // namespace ledra

namespace ledra::ui {

class AguardeQt;
class EsperaGravacaoQt;
class MsgWaita;
class ProgressoQt;
class frmAbout;
class verAjuda;

class MDISistema : public QMainWindow, public JanelaPrincipal {
    Q_OBJECT
public:
    explicit MDISistema(Sessao& sessao, QWidget* pai = nullptr);
    ~MDISistema() override;

    // The start-up (IniciaSistema) for the program folder. True when the program is up; false when
    // the start ended (only a test's terminator returns: the program's own ends the process).
    bool Inicia(const std::filesystem::path& pastaPrograma);

    Sessao& SessaoAtiva() const { return s_; }
    CatalogoJanelas& Catalogo() { return catalogo_; }

    // ---- tools
    // The action of a tool id; null when there is none.
    QAction* Ferramenta(const std::string& id) const;
    QMenu* MenuJanelas() const { return menuJanelas_; }
    QToolBar* BarraDeFerramentas() const { return barra_; }
    // The click on a tool, exactly as the person's click runs it.
    void Clique(const std::string& id);

    // ---- status bar: panel 1 to 5
    QString Painel(int n) const;

    // ---- child and owned windows
    QMdiArea* Area() const { return area_; }
    // The loaded child window of a window id (33, 37, 50, 111, 181, 905 ...); null when none.
    QMdiSubWindow* JanelaFilha(int idJanela) const;
    // JanelasLote: its upper bound (-1 before the main window is shown) and the window of a batch.
    int LimiteJanelasLote() const { return static_cast<int>(janelasLote_.size()) - 1; }
    QMdiSubWindow* JanelaLote(int lote) const;
    // An owned window opened by name (the calendar, the calculator, the diagnosis); null when none.
    QWidget* JanelaDona(const std::string& nome) const;
    frmAbout* Sobre() const;
    MsgWaita* Aguarde() const;
    verAjuda* Ajuda() const;

    // ---- the window list (usable by child windows; the main window calls them itself)
    void IncluiJanelaMenu(int idLista, const std::string& texto);
    void MarcaJanelaAtiva(int idJanela);
    void RemoveJanelaMenu(int idJanela);
    // ---- groups of windows
    // Closes the windows all or none: an edit still open in a cell of one of them ends first as
    // Enter would (a value refused keeps it open, and that window stays), then every one is asked
    // (its own question, its refusals), and when one stays open none is closed and that one is
    // answered; null when all closed, each through its own close request.
    QWidget* FechaTodasOuNenhuma(const std::vector<QPointer<QWidget>>& janelas);
    // Every child window, the last opened first, then the windows the main window owns (not a
    // modal one still running, nor the wait pop-up), but `exceto`.
    std::vector<QPointer<QWidget>> JanelasAbertas(const QWidget* exceto = nullptr) const;
    // Every batch's entry window and the child window `idOutra` (the drafts 39 or the month's
    // entries 40, which never stand beside them), all or none: the window that stayed open, or null.
    QWidget* FechaLotesEJanela(int idOutra);
    // The calendar, the calculator and the balance viewer.
    void UnloadMEs();
    // UnloadMEs, the chart, draft, batch-cover and month editors and every batch's entry window,
    // all or none: the window that stayed open, or null.
    QWidget* UnloadCadastros();

    // The program ended (a test's terminator): the code it ended with.
    bool Encerrado() const { return encerrado_; }
    int CodigoEncerramento() const { return codigoEncerramento_; }

    // ---- JanelaPrincipal
    void MostraSobre() override;
    void FocaSobre() override;
    void DefineCorFundo(long cor) override;
    long CorFundo() const override { return corFundo_; }
    std::optional<long> EscolheCor(long atual) override;
    void DefineBarraStatus(const std::array<std::string, 5>& paineis) override;
    void MostraJanela() override;
    void MostraNotasConversao() override;
    bool AbreDiagnostico() override;
    void ProcessaEventos() override;
    void FechaJanelaPrincipal() override;
    bool UnloadTudo() override;
    void FechaAjuda() override;
    bool AbreModal(const Comando& comando) override;
    bool AbreNaoBloqueante(const Comando& comando) override;
    bool AbreEditor(int n) override;
    bool AbreRelatorio(int n) override;
    bool AbreVisualizadorTexto(int n) override;
    bool TemJanelaAtiva() const override;
    void Organiza(int arranjo) override;
    void AbreAjuda(const std::filesystem::path& arquivo) override;
    void MostraSeletor(Seletor seletor) override;
    void AtualizaFerramentas(const Ferramentas& ferramentas) override;

signals:
    // The program ended through a test's terminator (the program's own ends the process first).
    void SistemaEncerrou(int codigo);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Sizes and places the window within the screen's available area (taskbars and panels left
    // out), with the room its frame takes.
    void CabeNaTela();
    void MontaFerramentas();
    QAction* NovaFerramenta(const std::string& id, const QString& legenda, const QString& categoria);
    void AplicaEstado(const std::string& id);
    void AtualizaMetricas();
    void Ocioso();
    void FilhaAtivada(QMdiSubWindow* filha);
    // Opens or brings forward a child window and lists it.
    bool AbreFilha(const std::string& nome, int idJanela, int n);
    void TrazParaFrente(QMdiSubWindow* filha);
    QMdiSubWindow* CriaFilha(const std::string& nome, int idJanela);
    // The place and size a child window opens at.
    void ColocaFilha(QMdiSubWindow* filha, const std::string& nome);
    bool AbreDona(const std::string& nome, int id);
    // Unloads a window: true when it is gone (its own close may refuse).
    static bool Descarrega(QWidget* janela);
    // The windows of UnloadCadastros.
    std::vector<QPointer<QWidget>> JanelasCadastros() const;
    // Every batch's entry window open, the highest batch first.
    std::vector<QPointer<QWidget>> JanelasLoteAbertas() const;
    void OrganizaLadoALado(bool colunas);
    void OrganizaIcones();
    template <typename F>
    void Protegido(F&& passo);
    void Encerrou(int codigo);

    Sessao& s_;
    CatalogoJanelas catalogo_;
    QMdiArea* area_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menuJanelas_ = nullptr;
    QActionGroup* grupoJanelas_ = nullptr;
    std::map<std::string, QAction*> acoes_;
    std::array<QLabel*, 5> paineis_{};
    long corFundo_ = 0;
    std::vector<QPointer<QMdiSubWindow>> janelasLote_;
    std::map<std::string, QPointer<QWidget>> donas_;
    QPointer<frmAbout> sobre_;
    QPointer<verAjuda> ajuda_;

    // services given to the session (only those it had none of)
    std::unique_ptr<ServicoMensagens> mensagens_;
    std::unique_ptr<RegistroErros> erros_;
    std::unique_ptr<DialogoArquivo> dialogo_;
    std::unique_ptr<SeletorConta> seletorConta_;
    std::unique_ptr<VisorRelatorioErros> visorErros_;
    std::unique_ptr<ProgressoQt> progresso_;
    std::unique_ptr<AguardeQt> aguarde_;
    std::unique_ptr<EsperaGravacaoQt> esperaGravacao_;

    bool encerrando_ = false;
    bool encerrado_ = false;
    int codigoEncerramento_ = 0;
    bool desmontando_ = false;
};

}  // namespace ledra::ui
