/*
 * Gathers a destination company, a grid of source companies and the choice of grouping entries
 * into one request and hands it to the engine. Numbers reach the grid by typing or through the
 * picker, and Fontes reads them back as one flat array. Processa starts the run. From inside that
 * call the engine calls AntesDaExecucao, which puts the window in its run state and sets iniciou_,
 * so that Processa knows on return whether there is a state to undo. normalizando_ is shared by
 * the typing and picker paths and silences the grid's change handler while code writes to cells.
 */
#include "maintenance/ui/pcsAgrupar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <vector>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/RelatorioErros.h"
#include "maintenance/ui/FechaJanelas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/SelectEmpresa.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/ui/EdicaoDeItens.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }
std::string S(const QString& t) { return t.toStdString(); }

// The text goes into the rich text of picObs_, so it is escaped here; a "<" or "&" in a message
// would otherwise be read as markup. Without a message service the text comes from
// MontaTextoMensagem.
QString Msg(Sessao& s, int numero) {
    return Q(s.Mensagens ? s.Mensagens->TextoMensagem(numero) : MontaTextoMensagem(numero)).toHtmlEscaped();
}

// The grid of sources: an edit under way can be abandoned from outside (the close button).
class GradeFontes : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // state() and closeEditor() are protected in QAbstractItemView, which is why the grid needs a
    // class of its own to offer them to the window.
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    // Closes the open editor without committing it, so the cell keeps the text it had before the
    // edit. Does nothing when no edit is under way.
    void Abandona() {
        if (!Editando()) return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return;
        }
        // Reached when the current index has no widget of its own. findChildren also goes down
        // into nested widgets, so the parent test keeps the search to direct children of the
        // viewport, where cell editors live, and passes over parts inside an editor.
        for (QWidget* w : viewport()->findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == viewport()) {
                closeEditor(w, QAbstractItemDelegate::RevertModelCache);
                return;
            }
    }
};

}  // namespace

pcsAgrupar::pcsAgrupar(Sessao& sessao, QWidget* dono) : JanelaManutencao(dono), s_(sessao), motor_(sessao) {
    setObjectName(QStringLiteral("pcsAgrupar"));
    setWindowTitle(QStringLiteral("Agrupamento de Empresas Fonte"));
    auto* geral = new QVBoxLayout(this);

    picObs_ = new QLabel(this);
    picObs_->setObjectName(QStringLiteral("picObs"));
    picObs_->setTextFormat(Qt::RichText);
    picObs_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picObs_->setAutoFillBackground(true);
    geral->addWidget(picObs_);

    // The destination.
    auto* frmDestino = new QGroupBox(QStringLiteral("Empresa Destino:"), this);
    auto* hd = new QHBoxLayout(frmDestino);
    auto* lblFonte = new QLabel(QStringLiteral("&Empresa:"), frmDestino);
    txtAgrupar_ = new QLineEdit(frmDestino);
    txtAgrupar_->setObjectName(QStringLiteral("txtAgrupar1"));
    txtAgrupar_->setMaxLength(3);
    SelecionaAoEntrar(txtAgrupar_);
    txtAgrupar_->installEventFilter(this);
    lblFonte->setBuddy(txtAgrupar_);
    cmdDestino_ = BotaoPasta(frmDestino, QStringLiteral("cmdPasta2"), "Seleciona a Empresa Destino  [F3]");
    lblEmpresa_ = new QLabel(frmDestino);
    lblEmpresa_->setObjectName(QStringLiteral("lblEmpresa"));
    hd->addWidget(lblFonte);
    hd->addWidget(txtAgrupar_);
    hd->addWidget(cmdDestino_);
    hd->addWidget(lblEmpresa_, 1);
    geral->addWidget(frmDestino);

    // What is grouped.
    auto* frmArquivos = new QGroupBox(QStringLiteral("Arquivos a Agrupar:"), this);
    auto* ha = new QHBoxLayout(frmArquivos);
    chkPlano_ = new QCheckBox(QStringLiteral("Plano de &Contas"), frmArquivos);
    chkPlano_->setObjectName(QStringLiteral("chkPlano"));
    chkPlano_->setChecked(true);
    chkLances_ = new QCheckBox(QStringLiteral("&Lançamentos do Ano Ativo."), frmArquivos);
    chkLances_->setObjectName(QStringLiteral("chkLances"));
    ha->addWidget(chkPlano_);
    ha->addWidget(chkLances_);
    ha->addStretch();
    geral->addWidget(frmArquivos);

    // The sources.
    auto* frmAgrupar = new QGroupBox(QStringLiteral("Empresas a Agrupar:"), this);
    auto* ga = new QGridLayout(frmAgrupar);
    auto* grade = new GradeFontes(kLinhasGradeAgrupamento, kColunasGradeAgrupamento, frmAgrupar);
    grade_ = grade;
    grade_->setObjectName(QStringLiteral("F1Book1"));
    grade_->setToolTip(QStringLiteral("Pressione F3 para selecionar"));
    grade_->setFrameStyle(QFrame::Box | QFrame::Plain);
    grade_->setLineWidth(1);
    // Each cell gets its item up front because EscolheFontes writes through grade_->item(r, c)
    // directly. This happens before itemChanged is connected, so filling the grid does not run the
    // normalizing handler.
    for (int r = 0; r < kLinhasGradeAgrupamento; ++r)
        for (int c = 0; c < kColunasGradeAgrupamento; ++c) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignCenter);
            grade_->setItem(r, c, item);
        }
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    MantemEdicaoDeItens(grade_);
    grade_->installEventFilter(this);
    // The end of an edit keeps a number 0 to 999 written as plain digits.
    connect(grade_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The setText below can emit itemChanged again for the same cell; the flag turns that
        // nested call away. EscolheFontes raises the same flag while it writes.
        if (normalizando_) return;
        normalizando_ = true;
        item->setText(QString::number(NumeroCelulaAgrupamento(S(item->text()))));
        normalizando_ = false;
    });
    lblZ_ = new MolduraFoco(grade_, frmAgrupar);
    lblZ_->AtalhoZ(grade_);
    cmdFontes_ = BotaoPasta(frmAgrupar, QStringLiteral("cmdPasta1"), "Seleciona as empresas a agrupar   [F3]");
    ga->addWidget(lblZ_, 0, 0, 2, 1);
    ga->addWidget(cmdFontes_, 0, 1);
    geral->addWidget(frmAgrupar);

    picProgresso_ = BarraExecucao();
    geral->addWidget(picProgresso_);
    auto* botoes = new QHBoxLayout;
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Lista de informações</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    lblErros_->installEventFilter(this);
    ssProcesso_ = Botao(QStringLiteral("&Processar"), QStringLiteral("ssProcesso"));
    ssFechar_ = Botao(QStringLiteral("Fechar"), QStringLiteral("ssFechar"));
    // A click keeps the focus where it is, so that a cell's edit under way can be abandoned.
    ssFechar_->setFocusPolicy(Qt::TabFocus);
    botoes->addWidget(lblErros_);
    botoes->addStretch();
    botoes->addWidget(ssProcesso_);
    botoes->addWidget(ssFechar_);
    geral->addLayout(botoes);
    connect(ssProcesso_, &QPushButton::clicked, this, [this] { Processa(); });
    // Goes through Fecha and not straight to close(), so that an open cell edit is dropped first.
    connect(ssFechar_, &QPushButton::clicked, this, [this] { Fecha(); });
    connect(cmdDestino_, &QToolButton::clicked, this, [this] { EscolheDestino(); });
    connect(cmdFontes_, &QToolButton::clicked, this, [this] { EscolheFontes(); });

    motor_.DesenhaProgresso = DesenhaEm(picProgresso_);
    // The engine calls this from inside motor_.Executa, and the result of closing the other
    // windows goes back to it as the answer.
    motor_.FechaJanelas = [this] { return AntesDaExecucao(); };
    ssProcesso_->setEnabled(motor_.PodeExecutar());
}

pcsAgrupar::~pcsAgrupar() = default;

void pcsAgrupar::showEvent(QShowEvent* e) {
    JanelaManutencao::showEvent(e);
    // The notice is built at the first showing only; a later show event leaves it as it is.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    // Each arg() is applied to its own piece before the pieces are joined, so a "%1" inside one
    // message cannot swallow the text meant for another.
    picObs_->setText(QStringLiteral("<b>%1</b><hr>").arg(Msg(s_, 11511)) + Msg(s_, 11535) + QStringLiteral("<br>") +
                     Msg(s_, 11536) + QStringLiteral("<br>") + Msg(s_, 11538) +
                     QStringLiteral("<br><span style=\"color:red\">%1</span><hr>").arg(Msg(s_, 11537)) +
                     QStringLiteral("<span style=\"color:#000080\">%1<br>%2</span><hr>").arg(Msg(s_, 11517), Msg(s_, 11518)) +
                     QStringLiteral("<b><span style=\"color:#800000\">%1</span></b>").arg(Msg(s_, 11512)));
}

GradeAgrupamento pcsAgrupar::Fontes() const {
    GradeAgrupamento g{};
    for (int r = 0; r < kLinhasGradeAgrupamento; ++r)
        for (int c = 0; c < kColunasGradeAgrupamento; ++c) {
            const QTableWidgetItem* item = grade_->item(r, c);
            // Cells are laid out row by row: with 8 columns, row 1 and column 2 land at index 1 *
            // 8 + 2 = 10. A cell without an item counts as 0. EscolheFontes uses the same formula
            // to write back, so the two must change together.
            g[static_cast<size_t>(r * kColunasGradeAgrupamento + c)] =
                item ? static_cast<int>(std::nearbyint(NumeroInicial(S(item->text())))) : 0;
        }
    return g;
}

void pcsAgrupar::EscolheDestino() {
    if (Executando()) return;
    const std::string escolha = MostraSelectEmpresa(s_, this);
    // Done before the test for an empty choice, so the button is also released when the picker is
    // cancelled. A cancelled pick leaves the field and the name untouched.
    cmdDestino_->setDown(false);
    if (escolha.empty()) return;
    // The field and the name come from the same row, the last one chosen.
    const std::string ultima = s_.ItensSelecionados.empty() ? escolha : s_.ItensSelecionados.back();
    txtAgrupar_->setText(Q(Format(s_.IndiceSelecao, "000")));
    // The name starts after the first three characters of the row. The size test matters because
    // substr(3) throws on a text shorter than three characters; a row of three or fewer gives an
    // empty name.
    lblEmpresa_->setText(Q(ConverteCaixa(ultima.size() > 3 ? ultima.substr(3) : std::string(), 3)));
    txtAgrupar_->setFocus();
}

void pcsAgrupar::EscolheFontes() {
    if (Executando()) return;
    const std::string escolha = MostraSelectEmpresa(s_, this);
    cmdFontes_->setDown(false);
    if (escolha.empty()) return;
    std::vector<int> empresas;
    // The first three characters of each chosen row are read as the company's number.
    for (const std::string& item : s_.ItensSelecionados)
        empresas.push_back(static_cast<int>(std::nearbyint(NumeroInicial(item.substr(0, 3)))));
    // The chosen companies are placed in a copy of the grid, and the copy is then compared with
    // the state before. If index 10 is the only one that changed, only the cell at row 1, column 2
    // is rewritten, and the others keep their text.
    GradeAgrupamento g = Fontes();
    const GradeAgrupamento antes = g;
    ColocaFontes(g, empresas);
    // The numbers written here are already plain digits, so the itemChanged handler is held off
    // until the loop ends.
    normalizando_ = true;
    for (int r = 0; r < kLinhasGradeAgrupamento; ++r)
        for (int c = 0; c < kColunasGradeAgrupamento; ++c) {
            const size_t i = static_cast<size_t>(r * kColunasGradeAgrupamento + c);
            if (g[i] != antes[i]) grade_->item(r, c)->setText(QString::number(g[i]));
        }
    normalizando_ = false;
    grade_->setFocus();
}

// Serves both the close button and Esc. With a cell edit open, the first call only discards the
// edit and the window stays; the next one closes it.
void pcsAgrupar::Fecha() {
    // grade_ is declared as a plain QTableWidget, but the constructor creates a GradeFontes; this
    // cast and the one in Processa depend on that.
    auto* grade = static_cast<GradeFontes*>(grade_);
    if (grade->Editando()) {
        grade->Abandona();
        return;
    }
    close();
}

// Takes the run state that Processa undoes after the engine returns: the wait cursor pushed here
// is popped exactly once there, and the buttons and bar are restored.
bool pcsAgrupar::AntesDaExecucao() {
    iniciou_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblErros_->setVisible(false);
    ssProcesso_->setEnabled(false);
    ssFechar_->setEnabled(false);
    picProgresso_->setValue(0);
    picProgresso_->setVisible(true);
    picProgresso_->raise();
    // Paints the disabled buttons and the empty bar before the work goes on. The buttons are
    // disabled first, so a click still waiting in the queue finds them inactive.
    QApplication::processEvents();
    return FechaOutrasJanelas(s_, this);
}

void pcsAgrupar::Processa() {
    // The method is public and can be called without the button, so the button's enabled state,
    // which carries the user's rights, is tested here too.
    if (Executando() || !ssProcesso_->isEnabled()) return;
    // Fontes reads the items of the grid, and a number still in an open cell editor is not in its
    // item yet. The focus therefore goes back to the grid before anything is read.
    if (auto* grade = static_cast<GradeFontes*>(grade_); grade->Editando()) grade->setFocus();
    // The box being typed in is left as a click on the button leaves it.
    if (RecusaAoDeixar(s_, ssProcesso_)) return;
    PedidoAgrupamento p;
    p.Destino = static_cast<int>(std::nearbyint(NumeroInicial(S(txtAgrupar_->text()))));
    p.Fontes = Fontes();
    p.Lancamentos = chkLances_->isChecked();
    // Cleared before each run. It stays false when the engine returns without having called
    // AntesDaExecucao, and then there is no cursor or button to restore.
    iniciou_ = false;
    QPointer<pcsAgrupar> eu(this);
    motor_.Executa(p);
    // The pointer is tested first because iniciou_ is a member: if the window was destroyed during
    // the run, nothing of it may be read.
    if (!eu || !iniciou_) return;
    QApplication::restoreOverrideCursor();
    picProgresso_->setVisible(false);
    ssFechar_->setEnabled(true);
    // The engine is asked again and the button is not simply enabled, so a user without rights
    // does not gain it after a run.
    ssProcesso_->setEnabled(motor_.PodeExecutar());
    lblErros_->setVisible(motor_.HouveRelatorio);
}

void pcsAgrupar::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3) {
        if (focusWidget() == grade_) EscolheFontes();
        else if (focusWidget() == txtAgrupar_) EscolheDestino();
        return;
    }
    // Handled here because QDialog itself would close the window on Esc, without first giving up a
    // cell edit or looking at a run under way.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        if (!Executando()) Fecha();
        return;
    }
    JanelaManutencao::keyPressEvent(e);
}

bool pcsAgrupar::eventFilter(QObject* o, QEvent* e) {
    if (o == lblErros_ && e->type() == QEvent::MouseButtonRelease && !Executando()) {
        MostraRelatorioErros(s_);
        return true;
    }
    if (o == txtAgrupar_) {
        // anterior_ is the text handed over with the typed one when the box is left. It is not
        // taken again when FocoDeVolta reports a return, since that would replace it with what is
        // in the box now.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtAgrupar_, e)) {
            anterior_ = txtAgrupar_->text();
        } else if (CaixaDeixada(txtAgrupar_, e)) {
            txtAgrupar_->setText(Q(SaiDoDestinoAgrupamento(S(txtAgrupar_->text()), S(anterior_))));
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter moves to the next control and is consumed, so it does not reach the dialog,
            // where it could press the default button.
            if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                focusNextChild();
                return true;
            }
            if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3) {
                EscolheDestino();
                return true;
            }
        }
    }
    if (o == grade_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The filter sees F3 before the table does; the table starts edits from key presses
            // through its AnyKeyPressed trigger.
            if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3) {
                EscolheFontes();
                return true;
            }
        }
    }
    return JanelaManutencao::eventFilter(o, e);
}

void MostraPcsAgrupar(Sessao& sessao, QWidget* dono) {
    // exec() returns only when the window has closed, and the window and its engine are then
    // destroyed together at the end of this function.
    pcsAgrupar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
