/*
 * Shows and edits a text in a plain-text box with toolbar, popup menu and status line, as an MDI
 * child or alone. Tools are QActions whose trigger goes to Clique, which picks the work by the
 * number ending the tool's id. Opening, saving, the title and the altered mark belong to regras_,
 * which reads the current text through a callback. The first show queues Ativa, which sets up the
 * box and calls Abre. An event filter on the box, its viewport and the MDI frame handles keys, the
 * right button and activation.
 */
#include "tools/ui/verTextos.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "platform/Sessao.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "platform/workbook/ui/DialogoFonte.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/Aguarde.h"
#include "tools/ui/DialogoProcuraTexto.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Builds the whole window but loads no text: that waits for the first show, when Ativa calls Abre.
verTextos::verTextos(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao), regras_(sessao) {
    setObjectName(QStringLiteral("verTextos"));
    setProperty("IdJanela", kIdVisualizadorTexto);

    tx_ = new QPlainTextEdit(this);
    tx_->setObjectName(QStringLiteral("TX"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(10);
    DefineFonteTexto(tx_, courier);
    tx_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Turns off the edit menu Qt would show; the right button opens popup_ from eventFilter
    // instead.
    tx_->setContextMenuPolicy(Qt::NoContextMenu);
    // Keys arrive at the box itself and mouse events at its viewport, so both are watched.
    tx_->installEventFilter(this);
    tx_->viewport()->installEventFilter(this);
    // Focus given to this window goes on to the text, so typing works as soon as the window is
    // activated.
    setFocusProxy(tx_);

    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setIconSize(QSize(18, 18));
    QStyle* st = style();
    auto com = [](QAction* a, const QIcon& i) {
        a->setIcon(i);
        return a;
    };
    QAction* abrir = com(NovaFerramenta("ID_215", QStringLiteral("Abrir"), QStringLiteral("Abrir")),
                         st->standardIcon(QStyle::SP_DialogOpenButton));
    QAction* salvarComo = com(NovaFerramenta("ID_217", QStringLiteral("Salvar Como"), QStringLiteral("Salvar Como")),
                              st->standardIcon(QStyle::SP_DialogSaveButton));
    QAction* copiar = NovaFerramenta("ID_110", QStringLiteral("Copiar"), QStringLiteral("Copiar"));
    QAction* colar = NovaFerramenta("ID_111", QStringLiteral("Colar"), QStringLiteral("Colar"));
    QAction* cortar = NovaFerramenta("ID_112", QStringLiteral("Cortar"), QStringLiteral("Cortar e Colar"));
    QAction* desfazer = com(NovaFerramenta("ID_113", QStringLiteral("Desfazer"), QStringLiteral("Desfazer")),
                            st->standardIcon(QStyle::SP_ArrowBack));
    QAction* refazer = com(NovaFerramenta("ID_114", QStringLiteral("Refazer"), QStringLiteral("Refazer")),
                           st->standardIcon(QStyle::SP_ArrowForward));
    QAction* procurar = com(NovaFerramenta("ID_115", QStringLiteral("Procurar"), QStringLiteral("Localizar Texto")),
                            st->standardIcon(QStyle::SP_FileDialogContentsView));
    QAction* troca = NovaFerramenta("ID_116", QStringLiteral("Procura e Troca"), QStringLiteral("Procura e Troca"));
    QAction* fontes = NovaFerramenta("ID_101", QStringLiteral("Fontes"), QStringLiteral("Fonte de Letras"));
    QAction* marcas = NovaFerramenta("ID_103", QStringLiteral("Marca Parágrafos"),
                                     QStringLiteral("Mostrar/Ocultar Marcas de Parágrafo"));
    marcas->setCheckable(true);
    QAction* zoomMais = NovaFerramenta("ID_208", QStringLiteral("Zoom +"), QStringLiteral("Zoom maior"));
    QAction* zoomMenos = NovaFerramenta("ID_209", QStringLiteral("Zoom  -"), QStringLiteral("Zoom menor"));
    QAction* fechar = com(NovaFerramenta("ID_218", QStringLiteral("Fechar"), QStringLiteral("Fechar")),
                          st->standardIcon(QStyle::SP_DialogCloseButton));
    // Goes into the popup menu only and not on the bar, since a hidden bar could not offer the
    // tool that brings it back.
    QAction* barraFerramenta = NovaFerramenta("ID_200", QStringLiteral("Barra de Ferramenta"),
                                              QStringLiteral("Inibir/Exibir Barra de Ferramenta"));
    barraFerramenta->setCheckable(true);
    barraFerramenta->setChecked(true);
    for (QAction* a : {abrir, salvarComo}) barra_->addAction(a);
    barra_->addSeparator();
    for (QAction* a : {copiar, cortar, colar}) barra_->addAction(a);
    barra_->addSeparator();
    for (QAction* a : {desfazer, refazer}) barra_->addAction(a);
    barra_->addSeparator();
    for (QAction* a : {procurar, troca}) barra_->addAction(a);
    barra_->addSeparator();
    for (QAction* a : {fontes, marcas}) barra_->addAction(a);
    barra_->addSeparator();
    for (QAction* a : {zoomMais, zoomMenos}) barra_->addAction(a);
    barra_->addSeparator();
    barra_->addAction(fechar);
    // The button of the tools a short bar cannot show.
    if (auto* mais = barra_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        mais->setToolTip(QStringLiteral("Mais Opções"));
        mais->setText(QStringLiteral("Mais Opções"));
    }

    // The menu holds the same QAction objects as the bar, so a tool disabled or checked in one
    // place appears so in the other.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    popup_->addAction(barraFerramenta);
    popup_->addSeparator();
    QMenu* formatacao = popup_->addMenu(QStringLiteral("Formatação"));
    formatacao->setObjectName(QStringLiteral("ID_mnuFormatação"));
    formatacao->addAction(fontes);
    QMenu* edicao = popup_->addMenu(QStringLiteral("Edição"));
    edicao->setObjectName(QStringLiteral("ID_mnuEdição"));
    edicao->addAction(zoomMenos);
    edicao->addAction(zoomMais);
    edicao->addSeparator();
    edicao->addAction(abrir);
    edicao->addAction(salvarComo);
    QMenu* correcao = popup_->addMenu(QStringLiteral("Correção"));
    correcao->setObjectName(QStringLiteral("ID_mnuCorreção"));
    for (QAction* a : {copiar, colar, cortar}) correcao->addAction(a);
    correcao->addSeparator();
    for (QAction* a : {desfazer, refazer}) correcao->addAction(a);
    correcao->addSeparator();
    for (QAction* a : {procurar, troca}) correcao->addAction(a);
    correcao->addSeparator();
    correcao->addAction(marcas);

    txsb_ = new QStatusBar(this);
    txsb_->setObjectName(QStringLiteral("TXSB"));
    txsb_->setSizeGripEnabled(false);
    pagina_ = new QLabel(this);
    linha_ = new QLabel(this);
    coluna_ = new QLabel(this);
    for (QLabel* l : {pagina_, linha_, coluna_}) {
        l->setMinimumWidth(90);
        txsb_->addWidget(l);
    }
    // Typing, clicks and the arrow keys all move the cursor, so this one signal keeps the status
    // line current.
    connect(tx_, &QPlainTextEdit::cursorPositionChanged, this, &verTextos::MostraPosicao);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(barra_);
    raiz->addWidget(tx_, 1);
    raiz->addWidget(txsb_);

    // Only full rights write.
    salvarComo->setEnabled(regras_.PodeSalvar());
    // Nothing has moved the cursor yet, so the title and the position are filled in by hand.
    Titulo();
    MostraPosicao();
    resize(720, 480);
}

verTextos::~verTextos() = default;

// Creates one tool, owned by this window, and files it in acoes_ under its id. The id must end in
// the three digits that Clique switches on.
QAction* verTextos::NovaFerramenta(const char* id, const QString& legenda, const QString& dica) {
    auto* a = new QAction(legenda, this);
    a->setObjectName(QString::fromLatin1(id));
    a->setToolTip(dica);
    const std::string chave = id;
    // Uses triggered and not toggled: setChecked does not emit triggered, so the code can correct
    // a check mark without running the tool again. The id is captured as a string of its own,
    // which lives as long as the connection.
    connect(a, &QAction::triggered, this, [this, chave] { Clique(chave); });
    acoes_[chave] = a;
    return a;
}

// Returns null for an unknown id; find, unlike the subscript, adds no empty entry to the map.
QAction* verTextos::Ferramenta(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

QString verTextos::Pagina() const { return pagina_->text(); }
QString verTextos::Linha() const { return linha_->text(); }
QString verTextos::Coluna() const { return coluna_->text(); }

// Both numbers passed on count from 0: the block, which is one line of the text, and the character
// within it. As the box does not wrap, a block is also one line on the screen.
void verTextos::MostraPosicao() {
    const QTextCursor c = tx_->textCursor();
    const PosicaoTexto p = PosicaoNoTexto(c.blockNumber(), c.positionInBlock());
    pagina_->setText(QStringLiteral("Página %1").arg(p.pagina));
    linha_->setText(QStringLiteral("Linha %1").arg(p.linha));
    coluna_->setText(QStringLiteral("Coluna %1").arg(p.coluna));
}

void verTextos::Titulo() {
    const QString t = Q(regras_.Titulo());
    setWindowTitle(t);
    // Inside an MDI area the visible title bar belongs to the frame, so it gets the title as well;
    // the cast gives null when the window stands alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(t);
}

// Replaces the whole text. setPlainText also clears the undo history, so Desfazer cannot go back
// to the text shown before.
void verTextos::MostraTexto(const std::string& texto) {
    tx_->setPlainText(Q(texto));
    tx_->moveCursor(QTextCursor::Start);
    // Called directly because moving to the start emits no signal when the cursor is already
    // there.
    MostraPosicao();
}

// The text as it now stands, in UTF-8; the opening, saving and closing rules get it through a
// callback and so read it only when they need it.
std::string verTextos::Texto() const {
    // The raw text keeps what the plain-text export would change (non-breaking spaces); the
    // blocks are separated by the paragraph separator.
    QString t = tx_->document()->toRawText();
    // Two lines "a" and "b" arrive as a, U+2029, b and leave as "a\nb"; no line break is added at
    // the end.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t.toStdString();
}

void verTextos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The frame is looked up at show time because an MDI area wraps a widget only after it has
    // been built. Once found it is kept, so the filter is installed and the place set only once.
    if (!moldura_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            moldura_ = sub;
            sub->installEventFilter(this);
            sub->setWindowTitle(windowTitle());
            // The standard child-window place: the main window's area from its top left.
            if (QMdiArea* area = sub->mdiArea()) sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        }
    }
    // A zero timer runs when control is back in the event loop, so the show is finished before
    // Ativa opens anything.
    if (primeiraAtivacao_) QTimer::singleShot(0, this, &verTextos::Ativa);
}

void verTextos::Ativa() {
    // More than one show can queue this call; one that finds the flag already down does nothing.
    if (!primeiraAtivacao_) return;
    // the text control's settings: paragraph marks hidden, inserting
    QTextOption opcao = tx_->document()->defaultTextOption();
    // Clears just these two bits and leaves the document's other options as they are.
    opcao.setFlags(opcao.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators));
    tx_->document()->setDefaultTextOption(opcao);
    tx_->setOverwriteMode(false);
    Titulo();
    // Lets pending events run, so that the window can be drawn before Abre takes over.
    QApplication::processEvents();
    primeiraAtivacao_ = false;
    Abre();
}

void verTextos::Abre() {
    std::optional<std::string> texto = regras_.Abre([this] { return Texto(); });
    // An empty optional means no text was opened: the present text and title stay. A file with
    // nothing in it is different, as it gives an empty string and clears the box.
    if (texto) {
        MostraTexto(*texto);
        Titulo();
    }
    tx_->setFocus();
}

void verTextos::SalvaComo() {
    regras_.SalvaComo([this] { return Texto(); });
    // Refreshed whatever the outcome, since the title comes from regras_, which knows if the save
    // took place.
    Titulo();
}

void verTextos::Fonte() {
    const QFont atual = tx_->font();
    // Keeps the present settings so that an accepted dialog with nothing changed can be told from
    // a real choice and leave without touching the text.
    EscolhaFonte antes{atual.family().toStdString(),
                       TamanhoFonteTexto(tx_),
                       atual.bold(),
                       atual.italic(),
                       atual.underline(),
                       atual.strikeOut(),
                       planilha::ui::CorPasta(tx_->palette().color(QPalette::Text))};
    EscolhaFonte escolha = antes;
    DialogoFonte dialogo(escolha, this);
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    if (dialogo.exec() != QDialog::Accepted || escolha == antes) return;
    // Set before the call below, which receives the session. The early return lies above this
    // point, so a cancelled dialog never reaches the pair of MostraAguarde calls, 8 here and 0 at
    // the end.
    s_.TextoAguarde = "Trocando Fonte de Letras.";
    MostraAguarde(s_, 8);
    // The whole text takes the font, whatever was selected.
    QFont nova(Q(escolha.nome));
    nova.setPointSizeF(escolha.tamanho);
    nova.setBold(escolha.negrito);
    nova.setItalic(escolha.italico);
    nova.setUnderline(escolha.sublinhado);
    nova.setStrikeOut(escolha.riscado);
    DefineFonteTexto(tx_, nova);
    // A QFont carries no colour, so the colour travels through the palette; only the Text role
    // changes and the other roles are kept.
    QPalette p = tx_->palette();
    p.setColor(QPalette::Text, planilha::ui::CorQt(escolha.cor, QApplication::palette().color(QPalette::Text)));
    tx_->setPalette(p);
    MostraAguarde(s_, 0);
}

// Runs one tool. Cases that end in break give the focus back to the text, and those that return
// leave it elsewhere. Numbers without a case only restore the focus.
void verTextos::Clique(const std::string& id) {
    // The length test also protects the subtraction below: size() is unsigned, and a shorter id
    // would wrap round to a huge offset.
    if (ignorarFerramentas_ || id.size() < 3) return;
    int n = 0;
    try {
        // "ID_115" has 6 characters, so the part from position 3 is "115" and n becomes 115. An
        // ending without leading digits makes stoi throw, and the call is dropped.
        n = std::stoi(id.substr(id.size() - 3));
    } catch (...) {
        return;
    }
    switch (n) {
        case 101: Fonte(); break;
        case 103: {
            QTextOption opcao = tx_->document()->defaultTextOption();
            const auto marcas = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
            // One flag decides and both are then switched together. The document's options are
            // what counts; the check mark is set from them afterwards.
            const bool mostrar = !(opcao.flags() & QTextOption::ShowLineAndParagraphSeparators);
            opcao.setFlags(mostrar ? (opcao.flags() | marcas) : (opcao.flags() & ~marcas));
            tx_->document()->setDefaultTextOption(opcao);
            if (QAction* a = Ferramenta("ID_103")) a->setChecked(mostrar);
            break;
        }
        case 110: tx_->copy(); break;
        case 111:
            tx_->paste();
            // Clipboard and undo tools change the text without a key press, so the marking done in
            // eventFilter for keys does not cover them.
            regras_.MarcaAlterado();
            break;
        case 112:
            tx_->cut();
            regras_.MarcaAlterado();
            break;
        case 113:
            tx_->undo();
            regras_.MarcaAlterado();
            break;
        case 114:
            tx_->redo();
            regras_.MarcaAlterado();
            break;
        case 115:
        case 116: {
            // A reference to the member, so that the dialog built on first use is stored there and
            // the same one is shown again later. 115 and 116 keep separate dialogs.
            DialogoProcuraTexto*& dialogo = n == 115 ? procura_ : troca_;
            if (!dialogo) dialogo = new DialogoProcuraTexto(*tx_, n == 116, this);
            MostraEAtiva(dialogo);
            // The dialog is given the text box and not regras_, so the mark is made here, when it
            // opens, whether or not anything is replaced.
            if (n == 116) regras_.MarcaAlterado();
            return;  // the focus stays in the dialog
        }
        case 200: {
            // isHidden tells whether the bar itself was hidden; isVisible would also be false
            // while the window around it is not shown.
            barra_->setVisible(barra_->isHidden());
            if (QAction* a = Ferramenta("ID_200")) a->setChecked(!barra_->isHidden());
            break;
        }
        case 208: AjustaZoom(QStringLiteral("+"), tx_, s_.Erros); break;
        case 209: AjustaZoom(QStringLiteral("-"), tx_, s_.Erros); break;
        case 215: Abre(); break;
        case 217:
            // The right is tested again, so a call to Clique that does not come through the
            // disabled action is refused as well.
            if (regras_.PodeSalvar()) SalvaComo();
            break;
        case 218:
            // Closing the frame makes it ask this widget to close in turn, so closeEvent still has
            // its say. Closing the widget is enough only when there is no frame.
            if (moldura_) moldura_->close();
            else close();
            return;
        default: break;
    }
    tx_->setFocus();
}

void verTextos::MostraMenu() {
    ignorarFerramentas_ = true;
    if (QAction* a = Ferramenta("ID_200")) a->setChecked(!barra_->isHidden());
    // Lowered before the menu opens: Clique returns at once while the flag is up, so the choice
    // made in the menu would do nothing.
    ignorarFerramentas_ = false;
    popup_->exec(QCursor::pos());
}

// True also when there is no MDI area, as no other child can then compete for the focus.
// currentSubWindow is used because, unlike activeSubWindow, it still names the child while another
// window is active.
bool verTextos::FilhaAtual() const {
    auto* sub = qobject_cast<QMdiSubWindow*>(moldura_);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    return !area || area->currentSubWindow() == sub;
}

void verTextos::Minimizada(bool minimizada) {
    // A minimised child's text is disabled and so takes no typing; restoring the window enables it
    // again.
    tx_->setEnabled(!minimizada);
}

bool verTextos::PerguntaAoFechar() {
    // A save that failed keeps the window and its edits.
    return regras_.PerguntaSalvar([this] { return Texto(); });
}

void verTextos::closeEvent(QCloseEvent* e) {
    if (!ConsenteFechamento()) {
        // An ignored event leaves the window open with its text, and an MDI frame that was asking
        // stays open too.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// Returns true only for the overwrite key and the right button's release, which are fully dealt
// with here; other events go on to the watched object.
bool verTextos::eventFilter(QObject* o, QEvent* e) {
    if (o == moldura_) {
        if (e->type() == QEvent::WindowStateChange) Minimizada(moldura_->isMinimized());
        // The main window's activation reaches every child window shown, the active one or not:
        // only the active one takes the focus, or a message box answered in another child window
        // would hand the person's next keys to this text.
        else if (e->type() == QEvent::WindowActivate && !moldura_->isMinimized() && FilhaAtual()) {
            tx_->setFocus();
            ignorarFerramentas_ = false;
        }
        // The frame's events are only observed, as it must still handle its own state changes and
        // activation.
        return false;
    }
    if (o == tx_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int codigo = CodigoTeclaWindows(k);
        const int shift = EstadoShift(k->modifiers());
        // Tested before the altering keys and consumed, so the box cannot act on the same key a
        // second time.
        if (TeclaTrocaSobrescrita(codigo, shift)) {
            tx_->setOverwriteMode(!tx_->overwriteMode());
            return true;
        }
        // Marks the text before the box handles the key. Returning false afterwards is what lets
        // the character be typed.
        if (TeclaAlteraTexto(codigo, shift)) regras_.MarcaAlterado();
        return false;
    }
    if (o == tx_->viewport()) {
        if (e->type() == QEvent::MouseButtonPress && moldura_) {
            auto* sub = qobject_cast<QMdiSubWindow*>(moldura_);
            // Makes the clicked child the active one unless it already is; the press then goes on
            // to the box and places the cursor.
            if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub) sub->mdiArea()->setActiveSubWindow(sub);
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            MostraMenu();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace ledra::ui
