#include "shell/ui/MDISistema.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <exception>
#include <functional>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/ui/FechamentoPerguntado.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/LugarNaTela.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "shell/Comandos.h"
#include "shell/Despachante.h"
#include "shell/Ferramentas.h"
#include "shell/Inicializacao.h"
#include "shell/ui/DialogoArquivoQt.h"
#include "shell/ui/FigurasFerramentas.h"
#include "shell/ui/JanelasDoSistema.h"
#include "shell/ui/verErros.h"
#include "shell/ui/MsgWaita.h"
#include "shell/ui/SelectConta.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmVersao6.h"
#include "shell/ui/verAjuda.h"

namespace ledra::ui {

namespace {

constexpr const char* kPropriedadeNome = "NomeJanela";
constexpr const char* kGrupoLista = "WindowList";

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

// The error log of the running program: "Ledra.Log" in the data root once the hand-off file has
// named it, in the program folder before that; each report is also shown through the messages.
class RegistroErrosPrograma : public RegistroErros {
public:
    explicit RegistroErrosPrograma(Sessao& s) : s_(s) {}
    void RegistraErro(int numero, const std::string& descricao) override {
        std::filesystem::path pasta = !s_.PastaRaiz.empty() ? s_.PastaRaiz : s_.PastaPrograma;
        RegistroErrosArquivo(pasta.empty() ? std::filesystem::path() : pasta / "Ledra.Log", s_.Mensagens)
            .RegistraErro(numero, descricao);
    }

private:
    Sessao& s_;
};

// Keeps SuspendeMenu set while the window list changes, as it was before afterwards.
class SuspensaoMenu {
public:
    explicit SuspensaoMenu(Sessao& s) : s_(s), antes_(s.SuspendeMenu) { s_.SuspendeMenu = true; }
    ~SuspensaoMenu() { s_.SuspendeMenu = antes_; }

private:
    Sessao& s_;
    bool antes_;
};

// The list id of a window id: 500 + id, a batch's entry window its id itself.
int IdListaDe(int idJanela) { return idJanela < 901 ? idJanela + 500 : idJanela; }

int IdDaFilha(const QMdiSubWindow* filha) {
    if (!filha) return 0;
    return JanelasCompanheiras::IdJanela(filha);
}

constexpr const char* kPropriedadeFechada = "Fechada";

// The frame of a child window: it tells when its close was accepted, before the window is
// deleted a moment later; from then on it counts as closed.
//
// However it is closed (the title bar's button, Ctrl+F4, the frame's own menu), what is being
// typed in a cell or an item of its window is ended first, as Enter would end it, by the window's
// own rule, through the road the program's closings take (EncerraEdicoesAbertas): hiding the only
// child window sends the focus nowhere, which is no leave of the cell, and the window would close
// with the text lost. A value stored, the window's own close goes on (its question asked once, its
// own end of edit finding nothing open); a value refused keeps the window, the cell in edit with
// the text typed, nothing asked.
class MolduraFilha : public QMdiSubWindow {
public:
    std::function<void()> AoFechar;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (!EncerraEdicoesAbertas(widget())) {
            e->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(e);
        if (!e->isAccepted()) return;
        setProperty(kPropriedadeFechada, true);
        if (auto aviso = std::move(AoFechar)) aviso();
    }
};

// Ctrl+F4 closes a child window through its frame, as the frame's own Close does, on every system:
// the frame's Close takes the system's keys for closing a document, which on Linux desktops are
// Ctrl+W alone. The keys are added to that Close, so that they act, as it does, in the child
// window that has the keys.
void FechaPorCtrlF4(QMdiSubWindow* filha) {
    const QList<QKeySequence> doSistema = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (doSistema.contains(ctrlF4)) return;
    for (QAction* a : filha->actions())
        if (!doSistema.isEmpty() && a->shortcuts() == doSistema) {
            a->setShortcuts(doSistema + QList<QKeySequence>{ctrlF4});
            return;
        }
    auto* fechar = new QAction(filha);  // a frame without the system's Close
    fechar->setShortcut(ctrlF4);
    QObject::connect(fechar, &QAction::triggered, filha, &QWidget::close);
    filha->addAction(fechar);
}

// A child window still open (pAtivo): loaded and not closed.
bool Aberta(const QMdiSubWindow* filha) { return filha && !filha->property(kPropriedadeFechada).toBool(); }

bool TomaTeclado(const QWidget* w) { return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

// Where the keys go as a command (its menu item, its tool, the "Janelas" list) brings a child
// window forward, so that what the person types at once lands where the window's work starts: the
// control that had them when the window was last used, or that the window gave them to as it
// opened; else the window itself when it takes them (or hands them on); else the first control
// that Tab reaches in it (a model's grid at its current cell, a register's grid, a process's first
// box). The window's container and its frame take no keys: what is typed there is lost.
QWidget* InicioDoTrabalho(QWidget* conteudo) {
    if (QWidget* antes = conteudo->focusWidget(); antes && conteudo->isAncestorOf(antes) && TomaTeclado(antes))
        return antes;
    if (conteudo->focusProxy() || conteudo->focusPolicy() != Qt::NoFocus) return conteudo;
    for (QWidget* w = conteudo->nextInFocusChain(); w && w != conteudo; w = w->nextInFocusChain())
        if (conteudo->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && TomaTeclado(w)) return w;
    return conteudo;
}

}  // namespace

// ------------------------------------------------------------------------------------------------

MDISistema::MDISistema(Sessao& sessao, QWidget* pai) : QMainWindow(pai), s_(sessao) {
    setObjectName("MDISistema");
    setWindowTitle(QStringLiteral("LEDRA - Contabilidade Gerencial"));
    resize(1100, 760);

    area_ = new QMdiArea(this);
    area_->setObjectName("AreaFilhas");
    area_->setActivationOrder(QMdiArea::CreationOrder);
    setCentralWidget(area_);
    DefineCorFundo(0);
    JanelasCompanheiras::Instancia().DefineAreaMdi(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MDISistema::FilhaAtivada);

    for (int i = 0; i < 5; ++i) {
        auto* painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("Painel%1").arg(i + 1));
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        painel->setMinimumWidth(i == 1 ? 260 : 90);
        statusBar()->addWidget(painel, i == 1 ? 1 : 0);
        paineis_[static_cast<std::size_t>(i)] = painel;
    }
    statusBar()->setSizeGripEnabled(true);

    // The session's tools and this window's mirror of them.
    if (!s_.FerramentasPrincipal) s_.FerramentasPrincipal = std::make_shared<Ferramentas>();
    MontaFerramentas();
    s_.FerramentasPrincipal->AoMudar = [this](const std::string& id) { AplicaEstado(id); };
    AtualizaFerramentas(*s_.FerramentasPrincipal);

    // The session's services.
    s_.Principal = this;
    if (!s_.Mensagens) {
        mensagens_ = std::make_unique<ServicoMensagensQt>(this);
        s_.Mensagens = mensagens_.get();
    }
    if (!s_.Erros) {
        erros_ = std::make_unique<RegistroErrosPrograma>(s_);
        s_.Erros = erros_.get();
    }
    if (!s_.Dialogo) {
        dialogo_ = std::make_unique<DialogoArquivoQt>(this);
        s_.Dialogo = dialogo_.get();
    }
    if (!s_.Seletor) {
        seletorConta_ = std::make_unique<SeletorContaQt>(this);
        s_.Seletor = seletorConta_.get();
    }
    if (!s_.VisorErros) {
        visorErros_ = std::make_unique<VisorErrosQt>(this);
        s_.VisorErros = visorErros_.get();
    }
    if (!s_.BarraProgresso) {
        progresso_ = std::make_unique<ProgressoQt>(this);
        s_.BarraProgresso = progresso_.get();
    }
    if (!s_.Aguarde) {
        aguarde_ = std::make_unique<AguardeQt>(s_, this);
        s_.Aguarde = aguarde_.get();
    }
    if (!s_.EsperaGravacao) {
        esperaGravacao_ = std::make_unique<EsperaGravacaoQt>(this);
        s_.EsperaGravacao = esperaGravacao_.get();
    }
    if (!s_.MostraNotasConversao) s_.MostraNotasConversao = [this] { MostraNotasConversao(); };
    if (!s_.PonteiroAmpulheta)
        s_.PonteiroAmpulheta = [] {
            const QCursor* atual = QApplication::overrideCursor();
            if (!atual || atual->shape() != Qt::WaitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
        };
    if (!s_.PonteiroPadrao)
        s_.PonteiroPadrao = [] {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        };

    // The database layer keeps its read locks between calls; an idle program must not hold them.
    if (auto* despachante = QAbstractEventDispatcher::instance())
        connect(despachante, &QAbstractEventDispatcher::aboutToBlock, this, &MDISistema::Ocioso);

    AtualizaMetricas();
    RegistraJanelasDoSistema(catalogo_, s_);
}

MDISistema::~MDISistema() {
    desmontando_ = true;
    // Child windows deleted from here on must not reach back into a half-destroyed window.
    area_->disconnect(this);
    for (QMdiSubWindow* filha : area_->subWindowList()) filha->disconnect(this);
    if (auto* despachante = QAbstractEventDispatcher::instance()) despachante->disconnect(this);
    if (s_.FerramentasPrincipal) s_.FerramentasPrincipal->AoMudar = nullptr;
    if (s_.Principal == this) s_.Principal = nullptr;
    if (aguarde_) {
        aguarde_->Fecha();
        if (s_.Aguarde == aguarde_.get()) s_.Aguarde = nullptr;
    }
    if (progresso_ && s_.BarraProgresso == progresso_.get()) s_.BarraProgresso = nullptr;
    if (esperaGravacao_ && s_.EsperaGravacao == esperaGravacao_.get()) s_.EsperaGravacao = nullptr;
    if (mensagens_ && s_.Mensagens == mensagens_.get()) s_.Mensagens = nullptr;
    if (erros_ && s_.Erros == erros_.get()) s_.Erros = nullptr;
    if (dialogo_ && s_.Dialogo == dialogo_.get()) s_.Dialogo = nullptr;
    if (seletorConta_ && s_.Seletor == seletorConta_.get()) s_.Seletor = nullptr;
    if (visorErros_ && s_.VisorErros == visorErros_.get()) s_.VisorErros = nullptr;
    s_.MostraNotasConversao = nullptr;
    s_.PonteiroAmpulheta = nullptr;
    s_.PonteiroPadrao = nullptr;
    if (JanelasCompanheiras::Instancia().AreaMdi() == area_) JanelasCompanheiras::Instancia().DefineAreaMdi(nullptr);
}

bool MDISistema::Inicia(const std::filesystem::path& pastaPrograma) {
    Protegido([&] { IniciaSistema(s_, pastaPrograma); });
    return !encerrado_;
}

// ---- failures and the end ----------------------------------------------------------------------

template <typename F>
void MDISistema::Protegido(F&& passo) {
    // Nothing may leave a Qt event handler by an exception: an unexpected failure is reported,
    // and the end of the program under a test's terminator is recorded.
    try {
        passo();
    } catch (const SistemaEncerrado& fim) {
        Encerrou(fim.codigo);
    } catch (const db::ErroBanco& e) {
        try {
            if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        } catch (...) {
        }
    } catch (const std::exception& e) {
        try {
            if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            if (s_.Erros) s_.Erros->RegistraErro(0, "Falha inesperada.");
        } catch (...) {
        }
    }
}

void MDISistema::Encerrou(int codigo) {
    encerrado_ = true;
    encerrando_ = true;
    codigoEncerramento_ = codigo;
    emit SistemaEncerrou(codigo);
    close();
}

void MDISistema::closeEvent(QCloseEvent* e) {
    if (encerrando_) {
        e->accept();
        return;
    }
    // Every way of closing asks 1002; anything but Yes keeps the program as it was. What is still
    // being typed in a cell counts before the question (a value refused keeps the program).
    e->ignore();
    if (EncerraEdicoes(JanelasAbertas())) return;
    if (!ConfirmaEncerramento(s_)) return;
    encerrando_ = true;
    Protegido([&] { EncerraPrincipal(s_); });
    // The shutdown ends the process; only a test's terminator comes back here, or a window that
    // stayed open, which keeps the program as after "Não".
    if (encerrado_) e->accept();
    else encerrando_ = false;
}

void MDISistema::FechaJanelaPrincipal() { close(); }

// ---- tools ---------------------------------------------------------------------------------------

QAction* MDISistema::NovaFerramenta(const std::string& id, const QString& legenda, const QString& categoria) {
    auto* acao = new QAction(legenda, this);
    acao->setObjectName(Q(id));
    acao->setProperty("categoria", categoria);
    acao->setProperty("grupo", QString());
    acao->setToolTip(QString(legenda).remove('&'));
    connect(acao, &QAction::triggered, this, [this, id] { Clique(id); });
    acoes_[id] = acao;
    return acao;
}

void MDISistema::MontaFerramentas() {
    for (const Comando& c : Comandos()) NovaFerramenta(c.id, Q(c.legenda), Q(c.categoria))->setIcon(FiguraComando(c.numero));

    std::map<std::string, const FerramentaMenu*> cabecalhos;
    for (const FerramentaMenu& f : FerramentasMenu()) cabecalhos[f.id] = &f;
    auto registraMenu = [&](QMenu* menu, const std::string& id) {
        QAction* acao = menu->menuAction();
        acao->setObjectName(Q(id));
        auto it = cabecalhos.find(id);
        acao->setProperty("categoria", it != cabecalhos.end() ? Q(it->second->categoria) : QString());
        acao->setProperty("grupo", QString());
        acoes_[id] = acao;
        // Opening a menu is the click on its header: it dispatches like any tool.
        connect(menu, &QMenu::aboutToShow, this, [this, id] { Clique(id); });
    };

    QMenu* menu = nullptr;
    QMenu* sub = nullptr;
    for (const ItemMenu& item : ItensMenu()) {
        switch (item.tipo) {
            case TipoItemMenu::Menu:
                menu = menuBar()->addMenu(Q(item.legenda));
                sub = nullptr;
                registraMenu(menu, item.id);
                if (std::string(item.id) == "ID_mnuJanelas") menuJanelas_ = menu;
                break;
            case TipoItemMenu::SubMenu:
                if (!menu) break;
                sub = menu->addMenu(Q(item.legenda));
                registraMenu(sub, item.id);
                break;
            case TipoItemMenu::Comando: {
                QMenu* alvo = item.nivel >= 2 && sub ? sub : menu;
                auto it = acoes_.find(item.id);
                if (alvo && it != acoes_.end()) alvo->addAction(it->second);
                break;
            }
            case TipoItemMenu::Separador: {
                QMenu* alvo = item.nivel >= 2 && sub ? sub : menu;
                if (alvo) alvo->addSeparator();
                break;
            }
        }
    }
    if (!menuJanelas_) menuJanelas_ = menuBar()->addMenu(QStringLiteral("&Janelas"));
    grupoJanelas_ = new QActionGroup(this);
    grupoJanelas_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);

    barra_ = addToolBar(QStringLiteral("Ferramentas"));
    barra_->setObjectName("Ferramentas");
    barra_->setIconSize(QSize(24, 24));
    for (int n : BarraFerramentas()) {
        if (n == 0) {
            barra_->addSeparator();
            continue;
        }
        auto it = acoes_.find(IdFerramenta(n));
        if (it != acoes_.end()) barra_->addAction(it->second);
    }
}

QAction* MDISistema::Ferramenta(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

void MDISistema::Clique(const std::string& id) {
    Protegido([&] { TrataMenu(s_, id); });
}

void MDISistema::AplicaEstado(const std::string& id) {
    QAction* acao = Ferramenta(id);
    if (!acao || !s_.FerramentasPrincipal) return;
    const EstadoFerramenta e = s_.FerramentasPrincipal->Estado(id);
    acao->setEnabled(e.habilitada);
    acao->setVisible(e.visivel);
    if (e.marcada != acao->isChecked()) {
        if (e.marcada) acao->setCheckable(true);
        acao->setChecked(e.marcada);
    }
}

void MDISistema::AtualizaFerramentas(const Ferramentas& ferramentas) {
    for (const auto& [id, estado] : ferramentas.Todas()) {
        (void)estado;
        AplicaEstado(id);
    }
}

// ---- status bar, background, metrics -------------------------------------------------------------

void MDISistema::DefineBarraStatus(const std::array<std::string, 5>& paineis) {
    for (std::size_t i = 0; i < 5; ++i) paineis_[i]->setText(Q(paineis[i]));
}

QString MDISistema::Painel(int n) const {
    if (n < 1 || n > 5) return {};
    return paineis_[static_cast<std::size_t>(n - 1)]->text();
}

void MDISistema::DefineCorFundo(long cor) {
    corFundo_ = cor;
    area_->setBackground(QColor(VermelhoDe(cor), VerdeDe(cor), AzulDe(cor)));
}

std::optional<long> MDISistema::EscolheCor(long atual) {
    const QColor cor = QColorDialog::getColor(QColor(VermelhoDe(atual), VerdeDe(atual), AzulDe(atual)), this);
    if (!cor.isValid()) return std::nullopt;
    return CorRGB(cor.red(), cor.green(), cor.blue());
}

void MDISistema::AtualizaMetricas() {
    // Twips as logical pixels times 15, as the child windows have always sized their grids.
    const QStyle* estilo = style();
    s_.AlturaTitulo = estilo->pixelMetric(QStyle::PM_TitleBarHeight) * 15L;
    s_.AlturaMoldura = estilo->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) * 15L;
    s_.LarguraRolagem = estilo->pixelMetric(QStyle::PM_ScrollBarExtent) * 15L;
    s_.AlturaRolagem = estilo->pixelMetric(QStyle::PM_ScrollBarExtent) * 15L;
}

void MDISistema::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    AtualizaMetricas();
}

void MDISistema::ProcessaEventos() { QCoreApplication::processEvents(); }

void MDISistema::Ocioso() {
    try {
        if (s_.Conexao) s_.Conexao->LiberaLeituras();
    } catch (...) {
    }
}

void MDISistema::CabeNaTela() {
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    const QMargins m = ui::MolduraProvavel(this);
    const int largura = std::min(1100, area.width() - m.left() - m.right());
    const int altura = std::min(760, area.height() - m.top() - m.bottom());
    resize(largura, altura);
    move(area.left() + (area.width() - largura - m.left() - m.right()) / 2,
         area.top() + (area.height() - altura - m.top() - m.bottom()) / 2);
}

void MDISistema::MostraJanela() {
    ProcessaEventos();
    CabeNaTela();
    show();
    ProcessaEventos();
    // the frame now drawn may be larger than assumed
    const QScreen* tela = screen();
    if (tela && !tela->availableGeometry().contains(frameGeometry())) CabeNaTela();
    // JanelasLote with its single element 0.
    janelasLote_.assign(1, nullptr);
    ProcessaEventos();
}

// ---- about box, conversion notes, help -----------------------------------------------------------

void MDISistema::MostraSobre() {
    if (!sobre_) sobre_ = new frmAbout(s_, this);
    MostraEAtiva(sobre_);
}

void MDISistema::FocaSobre() {
    if (sobre_) sobre_->FocaOk();
}

void MDISistema::MostraNotasConversao() {
    frmVersao6 notas(this);
    notas.exec();
}

bool MDISistema::AbreDiagnostico() {
    const Comando* diagnostico = ProcuraComando(182);
    return AbreDona(diagnostico ? diagnostico->janela : "frmDiagnostico", 182);
}

void MDISistema::AbreAjuda(const std::filesystem::path& arquivo) {
    if (!ajuda_) ajuda_ = new verAjuda(this);
    ajuda_->MostraArquivo(arquivo);
    MostraEAtiva(ajuda_);
}

void MDISistema::FechaAjuda() {
    if (ajuda_) Descarrega(ajuda_);
}

frmAbout* MDISistema::Sobre() const { return sobre_; }
verAjuda* MDISistema::Ajuda() const { return ajuda_; }
MsgWaita* MDISistema::Aguarde() const { return aguarde_ ? aguarde_->Janela() : nullptr; }

// ---- modal and owned windows ----------------------------------------------------------------------

bool MDISistema::AbreModal(const Comando& comando) {
    const auto* abre = catalogo_.Modal(comando.janela);
    if (!abre) return false;
    (*abre)(this);
    return true;
}

bool MDISistema::AbreNaoBloqueante(const Comando& comando) { return AbreDona(comando.janela, comando.numero); }

bool MDISistema::AbreDona(const std::string& nome, int id) {
    auto it = donas_.find(nome);
    QWidget* janela = it != donas_.end() ? it->second.data() : nullptr;
    if (!janela) {
        const auto* cria = catalogo_.Janela(nome);
        if (!cria) return false;
        janela = (*cria)(id, this);
        if (!janela) return false;
        if (janela->parentWidget() != this) janela->setParent(this, janela->windowFlags() | Qt::Tool);
        else if (!janela->isWindow()) janela->setWindowFlags(janela->windowFlags() | Qt::Tool);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setProperty(kPropriedadeNome, Q(nome));
        donas_[nome] = janela;
    }
    // the program's own tool borrows the keys from where they are, and gives them back when it closes
    if (FerramentaPropria(janela)) EmprestaFocoAFerramenta(janela);
    MostraEAtiva(janela);
    return true;
}

QWidget* MDISistema::JanelaDona(const std::string& nome) const {
    auto it = donas_.find(nome);
    return it == donas_.end() ? nullptr : it->second.data();
}

void MDISistema::MostraSeletor(Seletor seletor) {
    // The change picked closes the windows: what is still being typed in a cell counts before the
    // picker, and a value refused keeps the picker closed.
    if (EncerraEdicoes(JanelasAbertas())) {
        s_.RetornoSelecao.clear();
        return;
    }
    const int numero = seletor == Seletor::Empresa ? 1 : seletor == Seletor::Periodo ? 2 : 3;
    const Comando* c = ProcuraComando(numero);
    const auto* abre = c ? catalogo_.Modal(c->janela) : nullptr;
    if (abre) {
        (*abre)(this);
        return;
    }
    // Without the picker nothing is picked.
    s_.RetornoSelecao.clear();
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemNaoDisponivel);
}

// ---- child windows ---------------------------------------------------------------------------------

QMdiSubWindow* MDISistema::JanelaFilha(int idJanela) const {
    for (QMdiSubWindow* filha : area_->subWindowList())
        if (Aberta(filha) && IdDaFilha(filha) == idJanela) return filha;
    return nullptr;
}

QMdiSubWindow* MDISistema::JanelaLote(int lote) const {
    if (lote < 0 || lote >= static_cast<int>(janelasLote_.size())) return nullptr;
    QMdiSubWindow* filha = janelasLote_[static_cast<std::size_t>(lote)];
    return Aberta(filha) ? filha : nullptr;
}

QMdiSubWindow* MDISistema::CriaFilha(const std::string& nome, int idJanela) {
    const auto* cria = catalogo_.Janela(nome);
    if (!cria) return nullptr;
    QWidget* janela = (*cria)(idJanela, area_);
    if (!janela) return nullptr;
    // The list entry goes with the window: as soon as its close is accepted, or else when it is
    // deleted, whichever comes first.
    auto avisada = std::make_shared<bool>(false);
    auto remove = [this, idJanela, avisada] {
        if (*avisada || desmontando_) return;
        *avisada = true;
        RemoveJanelaMenu(idJanela);
    };
    auto* filha = qobject_cast<QMdiSubWindow*>(janela);
    if (filha) {
        area_->addSubWindow(filha);
    } else {
        auto* moldura = new MolduraFilha;
        moldura->setWidget(janela);
        moldura->AoFechar = remove;
        area_->addSubWindow(moldura);
        filha = moldura;
    }
    filha->setAttribute(Qt::WA_DeleteOnClose);
    FechaPorCtrlF4(filha);
    filha->setProperty(PropriedadeIdJanela, idJanela);
    filha->setProperty(kPropriedadeNome, Q(nome));
    if (filha->widget()) filha->widget()->setProperty(PropriedadeIdJanela, idJanela);
    connect(filha, &QObject::destroyed, this, remove);
    // The frame shows the picture of the window's command (a batch's window that of command 37).
    const QIcon figura = FiguraComando(idJanela > 900 ? 37 : idJanela == 50 ? 51 : idJanela);
    if (!figura.isNull()) filha->setWindowIcon(figura);
    ColocaFilha(filha, nome);
    filha->show();
    return filha;
}

void MDISistema::ColocaFilha(QMdiSubWindow* filha, const std::string& nome) {
    // Every child window opens at the top left of the window area, as large as the area less a
    // caption's height; the batch covers less a frame's thickness; the text viewer less a
    // margin of 60 twips on each side (the viewer's own rule also took the work area's width
    // off its width, which would leave it no width at all).
    long margem = s_.AlturaTitulo;
    if (nome == "EditarLote") margem = s_.AlturaMoldura;
    else if (nome == "verTextos") margem = 60;
    const int px = static_cast<int>(margem / 15);
    const QSize area = area_->viewport()->size();
    filha->setGeometry(0, 0, std::max(area.width() - px, filha->minimumWidth()),
                       std::max(area.height() - px, filha->minimumHeight()));
}

void MDISistema::TrazParaFrente(QMdiSubWindow* filha) {
    if (filha->isMinimized()) filha->showNormal();
    if (!filha->isVisible()) filha->show();
    area_->setActiveSubWindow(filha);
    if (QWidget* conteudo = filha->widget()) InicioDoTrabalho(conteudo)->setFocus(Qt::OtherFocusReason);
}

bool MDISistema::AbreFilha(const std::string& nome, int idJanela, int n) {
    QMdiSubWindow* filha = nullptr;
    std::size_t lote = 0;
    const bool deLote = idJanela == 37 || idJanela > 900;
    if (deLote) {
        lote = idJanela == 37 ? 0 : static_cast<std::size_t>(idJanela - 900);
        if (janelasLote_.size() < lote + 1) janelasLote_.resize(lote + 1);
        filha = janelasLote_[lote];
        if (!Aberta(filha)) filha = nullptr;
    } else {
        filha = JanelaFilha(idJanela);
    }

    const bool carregada = filha != nullptr;
    if (!filha) {
        filha = CriaFilha(nome, idJanela);
        // A window that is there but did not open (a window that had to close first stayed, or
        // no right) has nothing more to tell.
        if (!filha) return catalogo_.Janela(nome) != nullptr;
        if (deLote) janelasLote_[lote] = filha;
    }
    TrazParaFrente(filha);

    // The periodic functions already open: the tool of the function asked for is pressed on its
    // own bar, and the window goes on as window 50.
    if (idJanela == 50 && carregada) {
        static const std::map<int, const char*> kFuncoes = {{51, "ID_01"}, {52, "ID_10"}, {53, "ID_02"},
                                                           {54, "ID_11"}, {55, "ID_12"}, {56, "ID_13"}};
        ProcessaEventos();
        auto it = kFuncoes.find(n);
        if (it != kFuncoes.end() && filha->widget())
            if (auto* ferramenta = filha->widget()->findChild<QAction*>(Q(it->second)))
                if (!ferramenta->isCheckable() || !ferramenta->isChecked()) ferramenta->trigger();
        ProcessaEventos();
        s_.ModoFormulario = 50;
    }

    const EntradaLista entrada = EntradaListaJanela(n);
    if (!entrada.texto.empty()) {
        SuspensaoMenu suspende(s_);
        IncluiJanelaMenu(entrada.id, entrada.texto);
    }
    if (area_->currentSubWindow() == filha) MarcaJanelaAtiva(idJanela);
    return true;
}

bool MDISistema::AbreEditor(int n) {
    const char* nome = nullptr;
    int idJanela = n;
    if (n == 33) nome = "EditarPlano";
    else if (n == 37) nome = "EditarLance", s_.LoteAtual = 0;
    else if (n == 38) nome = "EditarLote";
    else if (n == 39) nome = "EditarRascunho";
    else if (n == 40) nome = "EditarMes";
    else if (n >= 50 && n <= 56) nome = "EditarPeriodicos", idJanela = 50;
    else if (n > 900 && n <= 1899) nome = "EditarLance";
    if (!nome) return true;  // no editor of that number: nothing opens
    return AbreFilha(nome, idJanela, n);
}

bool MDISistema::AbreRelatorio(int n) {
    const Comando* c = ProcuraComando(n);
    if (!c || c->abertura != TipoAbertura::Filha || c->abridor != Abridor::Relatorio) return true;
    return AbreFilha(c->janela, n, n);
}

bool MDISistema::AbreVisualizadorTexto(int) {
    const Comando* c = ProcuraComando(181);
    return AbreFilha(c ? c->janela : "verTextos", 181, 181);
}

bool MDISistema::TemJanelaAtiva() const { return area_->currentSubWindow() != nullptr; }

void MDISistema::FilhaAtivada(QMdiSubWindow* filha) {
    if (filha) MarcaJanelaAtiva(IdDaFilha(filha));
}

// ---- the window list ------------------------------------------------------------------------------

void MDISistema::IncluiJanelaMenu(int idLista, const std::string& texto) {
    const std::string id = IdFerramenta(idLista);
    if (acoes_.count(id)) return;  // listed already
    auto* acao = new QAction(Q(texto), this);
    acao->setObjectName(Q(id));
    acao->setCheckable(true);
    acao->setProperty("categoria", QStringLiteral("Janelas"));
    acao->setProperty("grupo", QString::fromLatin1(kGrupoLista));
    if (QAction* propria = Ferramenta(IdFerramenta(idLista - 500))) acao->setIcon(propria->icon());
    connect(acao, &QAction::triggered, this, [this, id] { Clique(id); });
    grupoJanelas_->addAction(acao);
    menuJanelas_->addAction(acao);
    acoes_[id] = acao;
    if (s_.FerramentasPrincipal) s_.FerramentasPrincipal->Inclui(id);
    ProcessaEventos();
}

void MDISistema::MarcaJanelaAtiva(int idJanela) {
    if (idJanela <= 0) return;
    const std::string id = IdFerramenta(IdListaDe(idJanela));
    QAction* acao = Ferramenta(id);
    if (!acao || acao->actionGroup() != grupoJanelas_) return;
    SuspensaoMenu suspende(s_);
    acao->setChecked(true);
    if (auto& f = s_.FerramentasPrincipal)
        for (QAction* outra : grupoJanelas_->actions()) f->Marca(outra->objectName().toStdString(), outra == acao);
}

void MDISistema::RemoveJanelaMenu(int idJanela) {
    const std::string id = IdFerramenta(IdListaDe(idJanela));
    // A batch's window: JanelasLote shrinks to the highest batch window still open.
    if (idJanela >= 901 && !janelasLote_.empty()) {
        std::size_t limite = 0;
        for (std::size_t i = janelasLote_.size() - 1; i >= 1; --i)
            if (Aberta(janelasLote_[i])) {
                limite = i;
                break;
            }
        janelasLote_.resize(limite + 1);
    }
    if (QAction* acao = Ferramenta(id); acao && acao->actionGroup() == grupoJanelas_) {
        acoes_.erase(id);
        grupoJanelas_->removeAction(acao);
        menuJanelas_->removeAction(acao);
        delete acao;
        if (s_.FerramentasPrincipal) s_.FerramentasPrincipal->Remove(id);
    }
    // The last tool of the list takes the mark, and then the window that is active (its
    // activation marks it in any case).
    const QList<QAction*> lista = menuJanelas_->actions();
    if (lista.size() > kFerramentasFixasJanelas) {
        QAction* ultima = lista.back();
        if (ultima->actionGroup() == grupoJanelas_) {
            SuspensaoMenu suspende(s_);
            ultima->setChecked(true);
            if (auto& f = s_.FerramentasPrincipal)
                for (QAction* outra : grupoJanelas_->actions())
                    f->Marca(outra->objectName().toStdString(), outra == ultima);
        }
    }
    if (QMdiSubWindow* ativa = area_->currentSubWindow()) MarcaJanelaAtiva(IdDaFilha(ativa));
}

// ---- arranging ------------------------------------------------------------------------------------

void MDISistema::Organiza(int arranjo) {
    if (!TemJanelaAtiva()) return;
    switch (arranjo) {
        case ArranjoCascata: area_->cascadeSubWindows(); break;
        case ArranjoHorizontal: OrganizaLadoALado(false); break;
        case ArranjoVertical: OrganizaLadoALado(true); break;
        case ArranjoIcones: OrganizaIcones(); break;
        default: break;
    }
}

void MDISistema::OrganizaLadoALado(bool colunas) {
    // Side by side (columns) or one above the other (rows), in the order the windows were opened;
    // minimised windows stay icons.
    std::vector<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* filha : area_->subWindowList(QMdiArea::CreationOrder))
        if (filha->isVisible() && !filha->isMinimized()) janelas.push_back(filha);
    if (janelas.empty()) return;
    const QRect r = area_->viewport()->rect();
    const int n = static_cast<int>(janelas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* filha = janelas[static_cast<std::size_t>(i)];
        if (filha->isMaximized()) filha->showNormal();
        if (colunas) {
            const int x0 = r.width() * i / n, x1 = r.width() * (i + 1) / n;
            filha->setGeometry(x0, 0, x1 - x0, r.height());
        } else {
            const int y0 = r.height() * i / n, y1 = r.height() * (i + 1) / n;
            filha->setGeometry(0, y0, r.width(), y1 - y0);
        }
    }
}

void MDISistema::OrganizaIcones() {
    // The minimised windows in a row along the bottom, wrapping upwards.
    const QRect r = area_->viewport()->rect();
    int x = 0, y = r.height();
    for (QMdiSubWindow* filha : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!filha->isMinimized()) continue;
        const QSize t = filha->size();
        if (x > 0 && x + t.width() > r.width()) {
            x = 0;
            y -= t.height();
        }
        filha->move(x, y - t.height());
        x += t.width();
    }
}

// ---- unloading ------------------------------------------------------------------------------------

bool MDISistema::Descarrega(QWidget* janela) {
    QPointer<QWidget> p(janela);
    if (!p) return true;
    if (!p->close()) return false;
    if (p) delete p.data();
    return true;
}

QWidget* MDISistema::FechaTodasOuNenhuma(const std::vector<QPointer<QWidget>>& janelas) {
    // An edit still open counts before its window is asked; a value refused keeps every window.
    if (QWidget* ficou = EncerraEdicoes(janelas)) return ficou;
    if (QWidget* ficou = PerguntaATodas(janelas)) return ficou;
    // Every one agreed: each closes now without asking again (closing one may close another).
    for (std::size_t i = 0; i < janelas.size(); ++i) {
        if (!janelas[i] || Descarrega(janelas[i])) continue;
        std::vector<QPointer<QWidget>> resto(janelas.begin() + static_cast<std::ptrdiff_t>(i), janelas.end());
        EsqueceRespostas(resto);
        return janelas[i];
    }
    return nullptr;
}

std::vector<QPointer<QWidget>> MDISistema::JanelasAbertas(const QWidget* exceto) const {
    std::vector<QPointer<QWidget>> janelas;
    const QList<QMdiSubWindow*> filhas = area_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = filhas.rbegin(); it != filhas.rend(); ++it)
        if (*it != exceto && Aberta(*it)) janelas.emplace_back(*it);
    const QWidget* aguarde = aguarde_ ? aguarde_->Janela() : nullptr;
    std::vector<QWidget*> donas;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != exceto && w != aguarde && w->isWindow() &&
                                                 w->windowModality() == Qt::NonModal &&
                                                 (w->isVisible() || w->testAttribute(Qt::WA_DeleteOnClose)))
            donas.push_back(w);
    for (auto it = donas.rbegin(); it != donas.rend(); ++it) janelas.emplace_back(*it);
    // the balance viewer may belong to the editor that opened it
    QWidget* visor = JanelasCompanheiras::Instancia().VisorSaldo();
    if (visor && visor != exceto && std::find(janelas.begin(), janelas.end(), visor) == janelas.end())
        janelas.emplace_back(visor);
    return janelas;
}

bool MDISistema::UnloadTudo() {
    // A modal window still running is left to finish; the wait pop-up goes last.
    if (FechaTodasOuNenhuma(JanelasAbertas())) return false;
    if (aguarde_) aguarde_->Fecha();
    ProcessaEventos();
    return true;
}

void MDISistema::UnloadMEs() {
    for (const char* nome : {"frmCalendario", "HP"})
        if (QWidget* janela = JanelaDona(nome)) Descarrega(janela);
    if (QWidget* visor = JanelasCompanheiras::Instancia().VisorSaldo()) Descarrega(visor);
    ProcessaEventos();
}

std::vector<QPointer<QWidget>> MDISistema::JanelasCadastros() const {
    std::vector<QPointer<QWidget>> janelas;
    for (const char* nome : {"frmCalendario", "HP"})
        if (QWidget* janela = JanelaDona(nome)) janelas.emplace_back(janela);
    if (QWidget* visor = JanelasCompanheiras::Instancia().VisorSaldo()) janelas.emplace_back(visor);
    for (int id : {33, 39, 38, 40})
        if (QMdiSubWindow* filha = JanelaFilha(id)) janelas.emplace_back(filha);
    for (const QPointer<QWidget>& lote : JanelasLoteAbertas()) janelas.push_back(lote);
    return janelas;
}

std::vector<QPointer<QWidget>> MDISistema::JanelasLoteAbertas() const {
    std::vector<QPointer<QWidget>> janelas;
    for (auto it = janelasLote_.rbegin(); it != janelasLote_.rend(); ++it)
        if (Aberta(*it)) janelas.emplace_back(it->data());
    return janelas;
}

QWidget* MDISistema::FechaLotesEJanela(int idOutra) {
    std::vector<QPointer<QWidget>> janelas = JanelasLoteAbertas();
    if (QMdiSubWindow* outra = JanelaFilha(idOutra)) janelas.emplace_back(outra);
    return FechaTodasOuNenhuma(janelas);
}

QWidget* MDISistema::UnloadCadastros() {
    QWidget* ficou = FechaTodasOuNenhuma(JanelasCadastros());
    ProcessaEventos();
    return ficou;
}

}  // namespace ledra::ui
