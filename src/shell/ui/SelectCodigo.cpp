/*
 * Shows the code picker modally and passes what the person does to sel_, which holds the workbook,
 * the tab choice and the picking rules. The mask travels in through the session's RetornoSelecao
 * and the result comes back the same way. The constructor lets the rules build the workbook first,
 * then sets up the sheets, and connects the signals last. Every pick gesture ends in Escolhe, and
 * accept and reject both end in done, where fechado_ makes the closing work run once.
 */
#include "shell/ui/SelectCodigo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/VocabularioCodigos.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

struct Aba {
    const char* legenda;
    // Empty when the tab has no tooltip.
    const char* dica;
};
// The order is the tab order: entry 0 is the rules' tab 1. The "&" before the digit makes Alt plus
// that digit choose the tab.
constexpr Aba kAbas[AbasCodigos] = {
    {"&1. Empresa", "Empresa fonte de trabalho"},
    {"&2. Plano de Conta", "Plano de contas"},
    {"&3. Lançamento", "Lançamentos mensais"},
    {"&4. Rascunho", "Lançamentos em rascunho"},
    {"&5. Genérico", "Códigos genéricos"},
    {"&6. Mensagem", "Mensagens do usuário"},
    {"&7. Fórmulas", "Fórmulas do usuário"},
    {"&8. Lotes", ""},
    {"&9. Centros", ""},
};

// The last row a right-button release may land on before it counts as the sheet's last row.
constexpr int UltimaLinhaClique = 16382;

}  // namespace

SelectCodigo::SelectCodigo(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de Código"));
    setModal(true);

    abas_ = new QTabBar(this);
    abas_->setExpanding(false);
    abas_->setUsesScrollButtons(true);
    for (const Aba& a : kAbas) {
        int i = abas_->addTab(QString::fromUtf8(a.legenda));
        if (*a.dica) abas_->setTabToolTip(i, QString::fromUtf8(a.dica));
    }

    grade_ = new GradePlanilha(this);
    moldura_ = new QFrame(this);
    moldura_->setFrameShape(QFrame::NoFrame);
    auto* lz = new QVBoxLayout(moldura_);
    lz->setContentsMargins(1, 1, 1, 1);
    lz->addWidget(grade_);

    selecionar_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton* b : {selecionar_, fechar_}) {
        // Otherwise the dialog could treat Enter as a press of one of these buttons.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    abas_->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(abas_);
    raiz->addWidget(moldura_, 1);
    raiz->addLayout(botoes);
    resize(620, 460);

    // The opening: the rules build the workbook, choose the tab and read the mask.
    sel_.Abre();
    // Column settings apply to the current sheet, so each sheet is made current in turn and the
    // one the rules chose is put back afterwards. Repainting stays off meanwhile.
    planilha::Pasta& p = sel_.Pasta();
    const int mostrada = p.Sheet();
    p.SetRepaint(false);
    for (int folha = 1; folha <= FolhasVocabulario; ++folha) {
        p.SetSheet(folha);
        p.SetColWidth(1, 2000);
        p.SetColWidth(2, 5600);
        p.SetColWidth(3, 700);
        p.SetColText(1, "Código");
        p.SetColText(2, "Descrição");
        p.SetColText(3, "Tamanho");
    }
    p.SetSheet(mostrada);
    p.SetRepaint(true);
    grade_->DefinePasta(sel_.PastaCompartilhada());
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);
    grade_->InstalaFiltroTeclas(this);
    {
        // Tabs count from 1 in the rules and from 0 in the bar, so tab 3 is index 2. The current
        // tab is set last because QTabBar moves to another tab when its current one is disabled.
        QSignalBlocker b(abas_);
        for (int aba = 1; aba <= AbasCodigos; ++aba) abas_->setTabEnabled(aba - 1, sel_.AbaHabilitada(aba));
        abas_->setCurrentIndex(sel_.AbaAtual() - 1);
    }
    selecionar_->setVisible(!sel_.SomenteConsulta());
    grade_->ShowActiveCell();

    connect(abas_, &QTabBar::currentChanged, this, &SelectCodigo::MudaAba);
    connect(selecionar_, &QPushButton::clicked, this, &SelectCodigo::Escolhe);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &GradePlanilha::SelChange, this, [this] { sel_.CursorMudou(); });
    // Rows below 1 pick nothing, and hiding the button for consultation also switches off the
    // double click.
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int) {
        if (linha > 0 && selecionar_->isVisible()) Escolhe();
    });
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &SelectCodigo::TeclaGrade);
    connect(grade_, &GradePlanilha::MouseUpEvent, this, &SelectCodigo::MouseGrade);
    // The frame around the grid shows while the grid has the focus.
    connect(grade_, &GradePlanilha::GotFocus, this, [this] { moldura_->setFrameShape(QFrame::Box); });
    connect(grade_, &GradePlanilha::LostFocus, this, [this] { moldura_->setFrameShape(QFrame::NoFrame); });

    // "Fechar" has no "&" in its text, so Alt+F needs a shortcut of its own.
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &QDialog::reject);
    // The keys in the list as it opens (the tabs come first in the focus order): the arrows and
    // Enter typed on after the command that opened it move in the list and pick.
    grade_->SetFocus();
}

SelectCodigo::~SelectCodigo() = default;

void SelectCodigo::MudaAba(int indice) {
    sel_.MudaAba(indice + 1);
    grade_->ShowActiveCell();
}

// When the rules refuse the pick the window stays open, and the focus returns to the grid from
// wherever the gesture left it.
void SelectCodigo::Escolhe() {
    if (fechado_) return;
    if (sel_.Escolhe()) accept();
    else grade_->SetFocus();
}

// Both arguments are references: the key code is zeroed before the pick, which may already close
// the window.
void SelectCodigo::TeclaGrade(int& codigo, int& shift) {
    if (codigo == TeclaEnter && shift == 0) {
        codigo = 0;
        Escolhe();
    }
}

// Picks the row under the pointer, not the row the cursor was on. A release above row 1 counts as
// row 1, and one on row 16383 or beyond as the sheet's MaxRow. The cursor is moved and reported to
// the rules before Escolhe, which takes no row of its own.
void SelectCodigo::MouseGrade(int& botao, int shift, long x, long y) {
    if (botao != 2) return;
    int linha = 0, coluna = 0;
    grade_->TwipsToRC(x, y, linha, coluna);
    if (linha < 1) linha = 1;
    if (linha > UltimaLinhaClique) linha = sel_.Pasta().MaxRow();
    sel_.Pasta().SetActiveCell(linha, 2);
    sel_.CursorMudou();
    Escolhe();
}

bool SelectCodigo::Tecla(QKeyEvent* e) {
    return false;
}

bool SelectCodigo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void SelectCodigo::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

// The flag goes up before anything else, so a further Escolhe or done cannot run the closing
// twice. Without a pick the text is cleared, otherwise the caller would get its own mask back as
// if it were a result.
void SelectCodigo::done(int r) {
    if (!fechado_) {
        fechado_ = true;
        if (r != QDialog::Accepted) s_.RetornoSelecao.clear();
        sel_.Fecha();
    }
    QDialog::done(r);
}

}  // namespace ledra::ui

namespace ledra {

// The mask must be in the session before the window is constructed, because the constructor opens
// the rules that read it.
std::string MostraSelectCodigo(Sessao& sessao, const std::string& mascara, QWidget* pai) {
    sessao.RetornoSelecao = mascara;
    ui::SelectCodigo janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
