/*
 * Builds a report window around a workbook grid and carries events between three parties: the Qt
 * widgets, the shell that holds the window's rules, and the model that holds its state. A click or
 * key goes from a widget to the shell or the model, and state changes come back through the
 * model's callbacks to repaint actions, sheet buttons and title. The shell in turn calls the
 * window for dialogs, printing, clipboard and closing. Model, shell, widgets and callbacks must
 * exist before the shell loads, and an open cell edit is settled before a sheet change or a close.
 */
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/LegendasCurtas.h"
#include "shell/ui/Moldura.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/TiposModelo.h"
#include "shell/ui/SelectCodigo.h"

namespace ledra::ui {

namespace {

// The bytes are read as UTF-8, which the accented titles, captions and ids rely on.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Gives a workbook of at least three sheets and a title. A missing one is created with its sheets
// named; one handed in keeps its names and title, and is only extended when it has fewer than
// three sheets or titled when its title is empty.
std::shared_ptr<planilha::Pasta> ModeloInterno(int id, std::shared_ptr<planilha::Pasta> interno) {
    if (!interno) {
        interno = std::make_shared<planilha::Pasta>();
        interno->SetNumSheets(3);
        interno->SetSheetName(1, "Estrutura");
        interno->SetSheetName(2, "Relatório");
        interno->SetSheetName(3, "Auxiliar");
    }
    if (interno->NumSheets() < 3) interno->SetNumSheets(3);
    if (interno->Title().empty()) interno->SetTitle(TituloModeloInterno(id));
    return interno;
}

}  // namespace

JanelaRelatorio::JanelaRelatorio(Sessao& sessao, int id, std::shared_ptr<planilha::Pasta> interno,
                                 Construtor construtor, QWidget* pai, const TipoJanelaRelatorio* proprio)
    : QWidget(pai), s_(sessao) {
    // A type passed by the caller wins over the one looked up by id, and the generic one serves
    // when neither exists, so tipo is never null below.
    const TipoJanelaRelatorio* tipo = proprio ? proprio : TipoJanelaRelatorioDe(id);
    static TipoJanelaRelatorio generico;
    if (!tipo) {
        generico.id = id;
        tipo = &generico;
    }
    // The model comes before the shell because the shell's constructor receives a reference to it.
    modelo_ = std::make_unique<JanelaModelo>(id, TituloJanelaModelo(id), ModeloInterno(id, std::move(interno)));
    shell_ = std::make_unique<ShellRelatorio>(sessao, *modelo_, *tipo, *this);
    shell_->MontaRelatorio = std::move(construtor);
    setObjectName(Q(tipo->nome));
    setProperty("HelpContextID", id);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // Index 0 holds the tools bar and index 1 the formatting bar, while Barra and its callers
    // count them from 1.
    for (int i = 0; i < 2; ++i) {
        barras_[i] = new QToolBar(i == 0 ? QStringLiteral("Ferramentas") : QStringLiteral("Formatação"), this);
        barras_[i]->setObjectName(i == 0 ? "Ferramentas" : "Formatação");
        barras_[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
        raiz->addWidget(barras_[i]);
    }
    grade_ = new GradePlanilha(this);
    grade_->setObjectName("F1Book1");
    grade_->DefinePasta(modelo_->GradeCompartilhada());
    raiz->addWidget(grade_, 1);

    auto* faixa = new QHBoxLayout;
    faixa->setContentsMargins(0, 0, 0, 0);
    rolagem_ = new QScrollBar(Qt::Horizontal, this);
    rolagem_->setObjectName("HScroll1");
    // With a range of 0 to 1, any change of value is a flip between the two ends, so Desliza needs
    // no value and simply toggles.
    rolagem_->setRange(0, 1);
    rolagem_->setFixedWidth(36);
    rolagem_->setFocusPolicy(Qt::NoFocus);
    faixa->addWidget(rolagem_);
    grupo_ = new QButtonGroup(this);
    grupo_->setExclusive(true);
    const char* textos[2] = {"Estrutura ", "Relatório "};
    // The group ids 1 and 2 are the sheet numbers passed on to PressionaPlanilha; rib_ holds the
    // same buttons one index lower.
    for (int n = 1; n <= 2; ++n) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ssRib%1").arg(n));
        b->setText(QString::fromUtf8(textos[n - 1]));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        grupo_->addButton(b, n);
        faixa->addWidget(b);
        rib_[n - 1] = b;
    }
    faixa->addStretch(1);
    raiz->addLayout(faixa);
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int n) {
        // the sheet buttons take no focus: what is being typed is stored first, as Enter would; a
        // value refused keeps the cell in edit and the sheet shown
        if (!TerminaEdicao(false)) {
            // The click has already checked the new button, so the check is put back on the sheet
            // that is still shown.
            AtualizaBotoes();
            return;
        }
        modelo_->PressionaPlanilha(n);
    });
    connect(rolagem_, &QScrollBar::valueChanged, this, [this] { Desliza(); });

    // The type comes from the shell, so the tools are built after it. They are also built before
    // the callbacks are set, since AtualizaAcao finds its action in acoes_.
    MontaFerramentas();
    modelo_->AoMudarFerramenta = [this](const std::string& id) { AtualizaAcao(id); };
    modelo_->AoMudarBotoes = [this] { AtualizaBotoes(); };
    modelo_->AoMudarLegenda = [this] { setWindowTitle(Q(modelo_->Legenda())); };
    modelo_->ExportaPdf = [this](const std::string& caminho) {
        return ExportaPdfFolha(modelo_->Grade(), modelo_->Grade().Sheet(), QString::fromStdString(caminho));
    };

    // grid events
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString& texto, bool& cancela) {
        std::string t = texto.toStdString();
        if (shell_->InicioEdicao(&t)) cancela = true;
        else texto = QString::fromStdString(t);
    });
    connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& texto, bool& cancela) {
        // Taken before the shell handles the text, so that PerguntaAoFechar can put the mark back
        // if the close is given up and the edit reopened.
        alteradoAntesDaEdicao_ = modelo_->ModeloAlterado;
        std::string t = texto.toStdString();
        if (shell_->FimEdicao(&t)) {
            // the window's rule refused it: a tool that ends the edit does not act
            cancela = true;
            grade_->RecusaEdicao();
        } else {
            texto = QString::fromStdString(t);
        }
    });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) { shell_->CliqueDuplo(linha, coluna); });
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { shell_->CancelamentoEdicao(); });
    connect(grade_, &GradePlanilha::KeyDownEvent, this, [this](int& codigo, int& shift) { shell_->TeclaGrade(codigo, shift); });
    // The handler takes no cell from the signal, so the active one is read from the grid.
    connect(grade_, &GradePlanilha::SelChange, this, [this] {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        shell_->MudancaSelecao(r, c);
    });
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long, long) {
        if (botao == 2) AbrePopUp();
    });
    // A window that drops an open edit as its grid is left keeps it while the person is only in
    // another window of the program; one that stores it stores it there too.
    grade_->MantemEdicaoEntreJanelas(!shell_->Tipo().gravaEdicaoAoSair);
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        if (shell_->Tipo().gravaEdicaoAoSair) grade_->EndEdit();
        else grade_->CancelEdit();
        grade_->ClearClipboard();
    });
    // Installed on the application so that Esc is seen before the focused control gets it. The
    // destructor removes it.
    qApp->installEventFilter(this);

    // Loading comes after the connections and callbacks, so changes it reports already reach the
    // widgets. The title, buttons and all actions are then copied once from the model, whether or
    // not a change was reported.
    shell_->Carrega();
    setWindowTitle(Q(modelo_->Legenda()));
    AtualizaBotoes();
    for (const auto& [id, acao] : acoes_) AtualizaAcao(id);
}

// The change callbacks capture this window and touch its widgets, so they are dropped before the
// members begin to be destroyed.
JanelaRelatorio::~JanelaRelatorio() {
    qApp->removeEventFilter(this);
    modelo_->AoMudarFerramenta = nullptr;
    modelo_->AoMudarBotoes = nullptr;
    modelo_->AoMudarLegenda = nullptr;
}

// Returns null when the session's access level for this id is 0, so callers must test the result.
// Otherwise the window belongs to pai through Qt's parent ownership.
QWidget* JanelaRelatorio::Cria(Sessao& sessao, int id, QWidget* pai, std::shared_ptr<planilha::Pasta> interno,
                               Construtor construtor) {
    if (ShellRelatorio::NivelAcessoJanela(sessao, id) == 0) return nullptr;
    return new JanelaRelatorio(sessao, id, std::move(interno), std::move(construtor), pai);
}

// Creates one action per tool, then fills the bars and the popup by looking the actions up by id.
// The same action object therefore serves both places, and one AtualizaAcao call updates them
// together. An empty id gives a separator, and an id without an action is skipped.
void JanelaRelatorio::MontaFerramentas() {
    const TipoJanelaRelatorio& tipo = shell_->Tipo();
    for (const auto& f : FerramentasJanelaRelatorio(tipo)) {
        auto* acao = new QAction(Q(f.legenda), this);
        acao->setObjectName(Q(f.id));
        if (!f.dica.empty()) acao->setToolTip(Q(f.dica));
        if (f.id == "ID_BarradeFerramenta" || f.id == "ID_BarradeFormatação") acao->setCheckable(true);
        // The lambda keeps its own copy of the id, because f is gone by the time the tool is
        // clicked.
        const std::string id = f.id;
        connect(acao, &QAction::triggered, this, [this, id] { shell_->CliqueFerramenta(id); });
        acoes_[f.id] = acao;
    }
    addActions(QList<QAction*>());
    auto monta = [this](QToolBar* barra, const std::vector<std::string>& ids) {
        for (const auto& id : ids) {
            if (id.empty()) barra->addSeparator();
            else if (QAction* a = Ferramenta(id)) barra->addAction(a);
        }
    };
    const LeiauteJanelaRelatorio* proprio = tipo.leiaute;
    monta(barras_[0], proprio ? proprio->barraFerramentas : BarraFerramentasRelatorio());
    monta(barras_[1], proprio ? proprio->barraFormatacao : BarraFormatacaoRelatorio(tipo));
    EncurtaLegendas(this, {{"ID_10", "Impressora"}, {"ID_11", "Página"}, {"ID_14", "Imprimir"}, {"ID_24", "Trocar"},
                           {"ID_07", "Alinhar"}, {"ID_25", "Remover rel."}, {"ID_30", "− Linha"}, {"ID_31", "+ Linha"},
                           {"ID_32", "Ocultar L."}, {"ID_33", "Exibir L."}, {"ID_34", "− Coluna"}, {"ID_35", "+ Coluna"},
                           {"ID_36", "Ocultar C."}, {"ID_37", "Exibir C."}});
    // A type with its own layout does not fall back to the standard submenus: an id it does not
    // list gives an empty submenu.
    auto submenu = [&](const std::string& id) {
        if (!proprio) return SubmenuRelatorio(tipo, id);
        auto it = proprio->submenus.find(id);
        return it == proprio->submenus.end() ? std::vector<std::string>{} : it->second;
    };
    popup_ = new QMenu(this);
    popup_->setObjectName("ID_mnuPopUp");
    for (const auto& id : proprio ? proprio->menuPopUp : MenuPopUpRelatorio()) {
        if (id.empty()) {
            popup_->addSeparator();
        } else if (id.rfind("ID_mnu", 0) == 0) {
            // An id that starts with ID_mnu opens a submenu. Its title is the caption of the
            // action with that id or, when there is none, the id itself.
            QMenu* sub = popup_->addMenu(Ferramenta(id) ? Ferramenta(id)->text() : Q(id));
            sub->setObjectName(Q(id));
            for (const auto& item : submenu(id)) {
                if (item.empty()) sub->addSeparator();
                else if (QAction* a = Ferramenta(item)) sub->addAction(a);
            }
        } else if (QAction* a = Ferramenta(id)) {
            popup_->addAction(a);
        }
    }
}

// Uses find instead of the index operator, so asking for an unknown id returns null and adds no
// entry to the map.
QAction* JanelaRelatorio::Ferramenta(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

// Counts from 1, as the sheets do: 1 gives rib_[0], 2 gives rib_[1], and other numbers give null.
QAbstractButton* JanelaRelatorio::BotaoPlanilha(int n) const { return n == 1 || n == 2 ? rib_[n - 1] : nullptr; }

QToolBar* JanelaRelatorio::Barra(int n) const { return n == 1 || n == 2 ? barras_[n - 1] : nullptr; }

void JanelaRelatorio::AtualizaAcao(const std::string& id) {
    QAction* a = Ferramenta(id);
    if (!a) return;
    const EstadoFerramenta e = modelo_->Ferramenta(id);
    a->setEnabled(e.habilitada);
    a->setVisible(e.visivel);
    // setChecked emits toggled but not triggered, so copying the state here does not run the tool
    // through CliqueFerramenta.
    if (a->isCheckable()) a->setChecked(e.marcada);
    if (id == "ID_Seleção") a->setToolTip(Q(modelo_->DicaSelecao));
}

void JanelaRelatorio::AtualizaBotoes() {
    const int n = modelo_->PlanilhaPressionada();
    // Checking a button from code does not emit idClicked, so this does not press the sheet again.
    // The exclusive group unchecks the other button.
    if (rib_[n - 1] && !rib_[n - 1]->isChecked()) rib_[n - 1]->setChecked(true);
    rib_[1]->setEnabled(modelo_->RelatorioHabilitado());
}

void JanelaRelatorio::Desliza() {
    if (!recolhido_) {
        rib_[0]->hide();
        recolhido_ = true;
    } else {
        rib_[0]->show();
        recolhido_ = false;
    }
}

void JanelaRelatorio::AbrePopUp() {
    // The check marks are taken from the bars' real visibility each time the menu opens. The flag
    // is up only while they are set and is lowered before the menu shows, so it is not in force
    // when an item is chosen.
    modelo_->SuspendeFerramentas = true;
    if (QAction* a = Ferramenta("ID_BarradeFerramenta")) a->setChecked(barras_[0]->isVisible());
    if (QAction* a = Ferramenta("ID_BarradeFormatação")) a->setChecked(barras_[1]->isVisible());
    modelo_->SuspendeFerramentas = false;
    popup_->popup(QCursor::pos());
}

// ---- AcoesJanelaRelatorio

bool JanelaRelatorio::TerminaEdicao(bool paraFechar) {
    // With no edit open there is nothing to refuse, so the answer is yes. For a tool the grid's
    // own result decides; for a close, success means the cell is no longer in edit afterwards.
    if (!grade_->EmEdicao()) return true;
    if (!paraFechar) return grade_->EncerraParaFerramenta();
    grade_->EncerraParaComando();
    return !grade_->EmEdicao();
}

void JanelaRelatorio::FocaGrade() { grade_->SetFocus(); }

void JanelaRelatorio::DialogoGrade(const std::string& id) {
    if (id == "ID_04") grade_->FormatFontDlg();
    else if (id == "ID_05") grade_->FormatPatternDlg();
    else if (id == "ID_06") grade_->FormatBorderDlg();
    else if (id == "ID_07") grade_->FormatAlignmentDlg();
    else if (id == "ID_08") grade_->FormatNumberDlg();
    else if (id == "ID_11") grade_->FilePageSetupDlg();
    else if (id == "ID_12") grade_->FilePrintPreview();
    else if (id == "ID_23") grade_->EditFindDlg();
    else if (id == "ID_24") grade_->EditReplaceDlg();
}

int JanelaRelatorio::Imprime() {
    // Stays -1 unless the print dialog writes a paper into it.
    int papel = -1;
    ImprimeComDialogo(grade_->SS(), grade_->SS().Sheet(), true, this, &papel);
    return papel;  // the paper the grid then has, which the model's sheets keep
}

void JanelaRelatorio::Copia() { grade_->EditCopy(); }

void JanelaRelatorio::Cola() { grade_->EditPaste(); }

// Empties the system clipboard as well as the grid's, so content copied from other programs goes
// too. Leaving the grid clears only the grid's own.
void JanelaRelatorio::LimpaAreaTransferencia() {
    grade_->ClearClipboard();
    if (QClipboard* c = QApplication::clipboard()) c->clear();
}

void JanelaRelatorio::AlternaBarra(int barra) {
    if (QToolBar* b = Barra(barra)) b->setVisible(!b->isVisible());
}

bool JanelaRelatorio::BarraVisivel(int barra) const {
    QToolBar* b = Barra(barra);
    // isVisible is also false while the window itself is hidden, even if the bar was not switched
    // off.
    return b && b->isVisible();
}

std::string JanelaRelatorio::SelecionaCodigo(const std::string& mascara) {
    // Overwrites whatever an earlier selection left in the session before the new one starts.
    s_.RetornoSelecao = mascara;
    return MostraSelectCodigo(s_, mascara, nullptr);
}

void JanelaRelatorio::MostraParametros() { MostraPrnOpcionais(s_, this); }

// "Fechar" closes the frame as its close button does (the frame asks the window first).
void JanelaRelatorio::Fecha() { FechaComMoldura(this); }

void JanelaRelatorio::AbreEdicao() {
    grade_->StartEdit(false, s_.Opcionais[5], true);
}

// ---- events

void JanelaRelatorio::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears; the flag lets the shell be activated
    // only the first time.
    if (mostrada_) return;
    mostrada_ = true;
    shell_->Ativa();
    grade_->Refresh();
}

// Runs in a fixed order: end the edit, let the shell ask, and on a refusal reopen the edit. The
// change mark is restored only if an edit was in fact reopened.
bool JanelaRelatorio::PerguntaAoFechar() {
    // The frame's close button takes no focus from the cell either: what is being typed counts
    // for the question, and a value refused keeps the window.
    if (!TerminaEdicao(true)) return false;
    if (shell_->PedeFechamento()) return true;
    // The command that asked (the exit, a change of period, a run) ended the cell's edit so that
    // what was typed counted; given up, the edit is open again with its text, and the model's
    // change mark is what it was while the text was only being typed.
    if (grade_->RetomaEdicao()) modelo_->ModeloAlterado = alteradoAntesDaEdicao_;
    return false;
}

void JanelaRelatorio::closeEvent(QCloseEvent* e) {
    // Ignoring the event is what keeps the window open when consent is not given.
    if (!ConsenteFechamento()) {
        e->ignore();
        return;
    }
    e->accept();
}

bool JanelaRelatorio::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        // The filter sees the key events of the whole program, so it acts only on this window and
        // the widgets inside it. isAncestorOf is false for a widget in a separate window, so Esc
        // in a dialog opened from here passes by. Repeats from a held key are left out.
        if (w && (w == this || isAncestorOf(w)) && k->key() == Qt::Key_Escape && !k->isAutoRepeat()) {
            int shift = 0;
            // The modifiers are packed as bits, so Ctrl with Shift gives 2 + 1 = 3.
            if (k->modifiers() & Qt::ShiftModifier) shift |= 1;
            if (k->modifiers() & Qt::ControlModifier) shift |= 2;
            if (k->modifiers() & Qt::AltModifier) shift |= 4;
            // the window sees Esc before its controls; during a run it is the stop question's
            // alone, and goes on to no control nor, ignored by one, to the next that contains it
            if (shell_->TeclaJanela(27, shift)) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace ledra::ui
