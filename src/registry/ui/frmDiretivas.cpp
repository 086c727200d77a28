/*
 * Shows the program's directives in a modal dialog with two tabs: a tree of model folders, and a
 * page with four group digits and a line limit. The constructor loads the values through one
 * Diretivas object and leaves the boxes and Ok disabled unless the access level is 1. An event
 * filter on the child widgets drives the rest: leaving a box validates it and writes the result
 * back, and keys lead to Ok, cancel, in-place editing or the folder picker. Edits stay in the
 * window until Ok gathers them and hands them to Diretivas::Grava in one call; Ok closes the
 * window only if that succeeds.
 */
#include "registry/ui/frmDiretivas.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/SelectDiretorio.h"
#include "shell/ui/JanelaSeletor.h"
#include "platform/ui/EdicaoDeItens.h"

namespace ledra::ui {

namespace {

// A function-local static, built on first use, holds the one picker shared by all instances of the
// dialog. While it is empty it tests false, and EscolhePastaModelo falls back to
// MostraSelectDiretorio.
frmDiretivas::SeletorPasta& SeletorInstalado() {
    static frmDiretivas::SeletorPasta s;
    return s;
}

// Node pictures: 1 a folder being chosen, 2 a folder, 3 an expanded group, 4 a collapsed group.
QIcon Figura(const QStyle* estilo, int n) {
    // Any number other than 1 to 3 gets the closed folder, so 4 needs no case of its own.
    switch (n) {
        case 1: return estilo->standardIcon(QStyle::SP_DialogOpenButton);
        case 2: return estilo->standardIcon(QStyle::SP_DirIcon);
        case 3: return estilo->standardIcon(QStyle::SP_DirOpenIcon);
        default: return estilo->standardIcon(QStyle::SP_DirClosedIcon);
    }
}

// The tree has two levels: group headings, which have no parent item, and one folder under each.
// Having a parent is therefore enough to tell a folder, and a null item (no current node) gives
// false.
bool EhPasta(const QTreeWidgetItem* no) { return no && no->parent() != nullptr; }

}  // namespace

// Takes effect at the next pick, even in a dialog already open, because the picker is looked up
// each time. Passing an empty function brings the default back.
void frmDiretivas::DefineSeletorPasta(SeletorPasta s) { SeletorInstalado() = std::move(s); }

// The order matters: widgets are built, then filled, and only then connected and filtered, so the
// initial texts and expansions do not run the handlers below.
frmDiretivas::frmDiretivas(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao), diretivas_(sessao) {
    setModal(true);
    setWindowTitle(QStringLiteral("Diretivas e Restrições"));
    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("ssTab"));

    // "&Diretivas": the tree of model folders
    auto* pagina1 = new QWidget;
    auto* l1 = new QVBoxLayout(pagina1);
    l1->addWidget(new QLabel(QStringLiteral("Diretório para salvar os modelos:"), pagina1));
    arvore_ = new QTreeWidget(pagina1);
    arvore_->setObjectName(QStringLiteral("Tree"));
    arvore_->setHeaderHidden(true);
    arvore_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MantemEdicaoDeItens(arvore_);  // its folders are edited in place
    l1->addWidget(arvore_, 1);
    abas_->addTab(pagina1, QStringLiteral("&Diretivas"));

    // "&Restrições": the group digits and the line limit
    auto* pagina2 = new QWidget;
    auto* l2 = new QVBoxLayout(pagina2);
    auto* quadroGrupos = new QGroupBox(QStringLiteral("Defina os grupos das 4 Contas Básicas da Contabilidade:"), pagina2);
    auto* g = new QGridLayout(quadroGrupos);
    const char* rotulos[4] = {"&ATIVO: Grupo nº", "&PASSIVO: Grupo nº", "R&ECEITAS: Grupo nº", "DE&SPESAS: Grupo nº "};
    for (int i = 0; i < 4; ++i) {
        auto* caixa = new QLineEdit(quadroGrupos);
        caixa->setObjectName(QStringLiteral("txtGrupo%1").arg(i + 1));
        caixa->setMaxLength(1);
        caixa->setFixedWidth(28);
        SelecionaAoEntrar(caixa);
        auto* rotulo = new QLabel(QString::fromUtf8(rotulos[i]), quadroGrupos);
        // The buddy makes the label's mnemonic focus its box: Alt+A goes to the first one, Alt+P
        // to the second.
        rotulo->setBuddy(caixa);
        g->addWidget(rotulo, i, 0);
        g->addWidget(caixa, i, 1);
        grupos_[static_cast<size_t>(i)] = caixa;
    }
    auto* notas = new QLabel(QStringLiteral("BASE apenas para facilitar determinados trabalhos de digitação e informação ao usuário.\n"
                                            "A alteração desses grupos NÃO afetará em nada os valores lançados e nem interferirá nos outros 5 grupos disponíveis."),
                             quadroGrupos);
    notas->setWordWrap(true);
    g->addWidget(notas, 0, 2, 4, 1);
    l2->addWidget(quadroGrupos);
    auto* quadroLinhas = new QGroupBox(QStringLiteral("Quantidade máxima de linhas nos relatórios:"), pagina2);
    auto* hl = new QHBoxLayout(quadroLinhas);
    linhas_ = new QLineEdit(quadroLinhas);
    linhas_->setObjectName(QStringLiteral("txtLinhas"));
    // Six characters are enough for a limit written with its thousands point, as in "16.000".
    linhas_->setMaxLength(6);
    linhas_->setFixedWidth(80);
    SelecionaAoEntrar(linhas_);
    hl->addWidget(linhas_);
    hl->addWidget(new QLabel(QStringLiteral("entre 8.000 e 16.000. Valores acima de 12.000 podem\n"
                                            "tornar a emissão lenta (função da memória disponíve)."),
                             quadroLinhas));
    l2->addWidget(quadroLinhas);
    l2->addStretch();
    abas_->addTab(pagina2, QStringLiteral("&Restrições"));

    ok_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("O&k"), this);
    ok_->setObjectName(QStringLiteral("ssOk"));
    cancelar_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("ssCancel"));
    // Buttons in a QDialog are auto-default otherwise, and Enter in a box could press Ok; here
    // Enter only moves on from a group box.
    for (QPushButton* b : {ok_, cancelar_}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(abas_, 1);
    raiz->addLayout(botoes);
    resize(620, 420);

    // Loading
    linhasAceitas_ = s_.MaxLinhasRelatorio;
    // linhasAceitas_ is the last accepted limit and the box only its display. Ok stores the
    // number, so typed text counts only after SaiLinhas has judged it.
    linhas_->setText(QString::fromStdString(Diretivas::FormataLinhas(linhasAceitas_)));
    nivel_ = diretivas_.Nivel();
    std::string digitos;
    try {
        digitos = diretivas_.GruposArmazenados();
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    }
    // Box i takes the character at position i: "1234" puts 1, 2, 3 and 4 in the boxes in order. A
    // shorter string, or the empty one left by a failed read, leaves the remaining boxes blank
    // instead of reading past its end.
    for (int i = 0; i < 4; ++i)
        grupos_[static_cast<size_t>(i)]->setText(i < static_cast<int>(digitos.size()) ? QString(QChar(digitos[static_cast<size_t>(i)]))
                                                                                       : QString());
    // Anything but full access is read-only (no rights at all included).
    const bool total = nivel_ == 1;
    // The tree is not disabled, so it can still be browsed; nothing changed in it is stored, since
    // Ok returns early unless the level is 1.
    linhas_->setEnabled(total);
    ok_->setEnabled(total);
    for (QLineEdit* c : grupos_) c->setEnabled(total);

    const auto pastas = diretivas_.Pastas();
    QFont negrito = arvore_->font();
    negrito.setBold(true);
    for (int i = 0; i < Diretivas::kPastas; ++i) {
        // Group, folder path and expandido_ share the index i, and the nodes are added in that
        // order. NoPasta depends on it: folder i is found there as number i + 1.
        const auto& grupo = Diretivas::Grupos()[static_cast<size_t>(i)];
        auto* no = new QTreeWidgetItem(arvore_, {QString::fromUtf8(grupo.texto)});
        no->setData(0, Qt::UserRole, QString::fromLatin1(grupo.chave));
        no->setFont(0, negrito);
        no->setForeground(0, QColor(0, 0, 128));
        // The flag only permits editing. The tree has no edit triggers, so an edit starts through
        // editItem in the F2 branch of eventFilter.
        no->setFlags(no->flags() | Qt::ItemIsEditable);
        auto* pasta = new QTreeWidgetItem(no, {QString::fromStdString(pastas[static_cast<size_t>(i)])});
        pasta->setData(0, Qt::UserRole, QString::fromLatin1(grupo.chave) + QString::number(i + 1));
        pasta->setFlags(pasta->flags() | Qt::ItemIsEditable);
        pasta->setIcon(0, Figura(style(), 2));
        expandido_[static_cast<size_t>(i)] = diretivas_.Expandido(pastas[static_cast<size_t>(i)]);
        // Done after the child is added, as there must be something to expand. The icon is set by
        // hand because the expand and collapse handlers are not connected yet.
        no->setExpanded(expandido_[static_cast<size_t>(i)]);
        no->setIcon(0, Figura(style(), expandido_[static_cast<size_t>(i)] ? 3 : 4));
    }

    connect(ok_, &QPushButton::clicked, this, &frmDiretivas::Ok);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { EscolhePastaModelo(); });
    connect(arvore_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* no) {
        // Expansions made by the deferred step of showEvent are skipped, as the constructor has
        // already chosen their icons.
        if (primeiraAtivacao_) return;
        editandoRotulo_ = false;
        no->setIcon(0, Figura(style(), 3));
    });
    connect(arvore_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* no) {
        editandoRotulo_ = false;
        no->setIcon(0, Figura(style(), 4));
    });
    // Must come after all the widgets are created: findChildren is recursive and so reaches the
    // tree's viewport too, but a widget made later would not be filtered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Numbers start at 1, so 3 means the child of top-level item 2. Returns null for a number out of
// range or a group without a folder, which callers have to expect.
QTreeWidgetItem* frmDiretivas::NoPasta(int ordem) const {
    if (ordem < 1 || ordem > arvore_->topLevelItemCount()) return nullptr;
    QTreeWidgetItem* grupo = arvore_->topLevelItem(ordem - 1);
    return grupo->childCount() > 0 ? grupo->child(0) : nullptr;
}

void frmDiretivas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!primeiraAtivacao_) return;
    // The zero timer lets the show finish before the tree is touched. The flag is cleared last, so
    // that the expand handler ignores the expansions made here and works normally from then on.
    QTimer::singleShot(0, this, [this] {
        arvore_->setCurrentItem(arvore_->topLevelItem(0));
        for (int i = 0; i < arvore_->topLevelItemCount(); ++i)
            arvore_->topLevelItem(i)->setExpanded(expandido_[static_cast<size_t>(i)]);
        primeiraAtivacao_ = false;
    });
}

// The event filter calls this for every object, so -1 is the usual answer and simply means "not a
// group box".
int frmDiretivas::IndiceGrupo(QObject* o) const {
    for (int i = 0; i < 4; ++i)
        if (grupos_[static_cast<size_t>(i)] == o) return i;
    return -1;
}

void frmDiretivas::SaiGrupo(int indice) {
    // The rule receives all four texts, the index of the box left and its value on entry, so the
    // whole array is read out first and written back afterwards, not just the one box.
    std::array<std::string, 4> caixas;
    for (int i = 0; i < 4; ++i) caixas[static_cast<size_t>(i)] = grupos_[static_cast<size_t>(i)]->text().toStdString();
    Diretivas::ValidaGrupo(caixas, indice, antigo_);
    for (int i = 0; i < 4; ++i) grupos_[static_cast<size_t>(i)]->setText(QString::fromStdString(caixas[static_cast<size_t>(i)]));
    // What was validated is the new old value: a second validation (Ok after the focus left)
    // changes nothing.
    antigo_ = caixas[static_cast<size_t>(indice)];
}

void frmDiretivas::SaiLinhas() {
    // The typed text is judged together with the last accepted number, and the box is rewritten
    // from the result, so the display and linhasAceitas_ agree again on leaving.
    linhasAceitas_ = Diretivas::ValidaLinhas(linhas_->text().toStdString(), linhasAceitas_);
    linhas_->setText(QString::fromStdString(Diretivas::FormataLinhas(linhasAceitas_)));
}

void frmDiretivas::EscolhePastaModelo() {
    QTreeWidgetItem* no = arvore_->currentItem();
    // Group headings and an empty selection are ignored here, which lets the double click and F3
    // call this without checking the node first.
    if (nivel_ != 1 || !EhPasta(no)) return;
    editandoRotulo_ = false;
    no->setIcon(0, Figura(style(), 1));
    // The picker opens at the lower right of this window.
    const double twips = 1440.0 / logicalDpiX();
    const QRect r = frameGeometry();
    // Positions are handed over in twips. At 96 dpi a pixel is 1440 / 96 = 15 twips, so a frame
    // 440 pixels high with its top at 100 gives 540 * 15 - 3405 = 4695: the picker starts 227
    // pixels above the frame's bottom edge and, by the 4650 below, 310 pixels left of its right
    // edge.
    s_.TopoDiretorio = static_cast<long>(r.height() * twips - 3405 + r.top() * twips);
    s_.EsquerdaDiretorio = static_cast<long>(r.width() * twips - 4650 + r.left() * twips);
    const std::string escolha = SeletorInstalado() ? SeletorInstalado()(s_, this) : MostraSelectDiretorio(s_, this);
    // An empty answer keeps the old path; the open-folder icon that marked the node during the
    // choice is taken off either way.
    if (!escolha.empty()) no->setText(0, QString::fromStdString(escolha));
    no->setIcon(0, Figura(style(), 2));
}

void frmDiretivas::Ok() {
    // Repeats the check behind the disabled button, because this method is public and can be
    // called without it.
    if (nivel_ != 1) return;
    // The box being typed in is judged first, as a click on "Ok" leaves it; a refusal stops here.
    if (RecusaAoDeixar(s_, ok_)) return;
    std::array<std::string, Diretivas::kPastas> pastas;
    for (int i = 1; i <= Diretivas::kPastas; ++i)
        if (QTreeWidgetItem* no = NoPasta(i)) pastas[static_cast<size_t>(i - 1)] = no->text(0).toStdString();
    std::string digitos;
    // Joined in box order, the same layout the constructor reads back by position.
    for (QLineEdit* c : grupos_) digitos += c->text().toStdString();
    if (!diretivas_.Grava(linhasAceitas_, pastas, digitos)) {  // reported; the window stays
        // A folder refused for its text: back to it, as typed, for the person to correct.
        if (const int i = diretivas_.PastaRecusada(); i >= 0) {
            // PastaRecusada counts from 0 and is negative when no folder is at fault, while
            // NoPasta counts from 1, hence the + 1. The tab is switched first, so that the tree is
            // visible when the focus returns to it.
            abas_->setCurrentIndex(0);
            arvore_->setCurrentItem(NoPasta(i + 1));
            VoltaACaixaRecusada(arvore_);
        }
        return;
    }
    accept();
}

bool frmDiretivas::eventFilter(QObject* o, QEvent* e) {
    const int grupo = IndiceGrupo(o);
    if (e->type() == QEvent::FocusIn) {
        // The text on entry is kept as the old value for SaiGrupo. When FocoDeVolta reports a
        // returning focus, the earlier old value stands, so a text still under judgement does not
        // replace it.
        if (grupo >= 0 && !FocoDeVolta(grupos_[static_cast<size_t>(grupo)], e))
            antigo_ = grupos_[static_cast<size_t>(grupo)]->text().toStdString();
    } else if (e->type() == QEvent::FocusOut) {
        if (grupo >= 0) {
            // A focus-out alone does not validate: CaixaDeixada decides whether the box has really
            // been left.
            if (CaixaDeixada(grupos_[static_cast<size_t>(grupo)], e)) SaiGrupo(grupo);
        } else if (o == linhas_) {
            if (CaixaDeixada(linhas_, e)) SaiLinhas();
        } else if (o == arvore_) {
            editandoRotulo_ = false;
        }
    } else if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries the keypad modifier; with it removed, that key passes the "no
        // modifier" tests like the main one.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool noArvore = o == arvore_ || o == arvore_->viewport();
        // Has to precede the Escape test below, or Escape during a label edit would close the
        // whole dialog. Returning false lets the key travel on to its target.
        if (editandoRotulo_ && m == Qt::NoModifier && (enter || k->key() == Qt::Key_Escape)) {
            editandoRotulo_ = false;
            return false;  // the tree ends or drops its in-place edit
        }
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F2 && m == Qt::NoModifier && noArvore) {
            if (QTreeWidgetItem* no = arvore_->currentItem()) {
                editandoRotulo_ = true;
                arvore_->editItem(no, 0);
            }
            return true;
        }
        if (k->key() == Qt::Key_F3 && m == Qt::NoModifier && noArvore) {
            EscolhePastaModelo();
            return true;
        }
        if (enter && m == Qt::NoModifier && grupo >= 0) {
            // Enter acts as Tab here, and the focus change brings the FocusOut branch above into
            // play to validate the digit.
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_K && m == Qt::AltModifier) {
            // Calling Ok directly does not move the focus, so the box being typed in is judged by
            // the check at the start of Ok. The key is consumed even when the button is disabled.
            if (ok_->isEnabled()) Ok();
            return true;
        }
        if (k->key() == Qt::Key_C && m == Qt::AltModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MostraFrmDiretivas(Sessao& sessao, QWidget* dono) {
    // The dialog lives on the stack and exec blocks until it closes, so edits that were not stored
    // vanish with it.
    frmDiretivas janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
