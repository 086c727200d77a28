/*
 * Builds a two-sheet grid in a dialog and writes results into it for the processing window. The
 * constructor lays out both sheets and then activates the one asked for; the caller fills it with
 * DefineContagem or DefineMes and runs the dialog. Most layout calls act on the active sheet and
 * its current selection, so the order of SetSheet, SetSelection and the format calls matters
 * throughout. Key presses go through Tecla, whether they reach the dialog itself or an object it
 * filters.
 */
#include "posting/ui/frmContarLan.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

// The escaped blank at the end prints as a space, which keeps the digits off the right edge of the
// cell.
constexpr const char* kFormatoContagem = "#,##0\\ ";
constexpr int32_t kAzulEscuro = 8388608;  // blue 128, green 0, red 0
// Red is the lowest byte of a colour and blue the third, so 255 is full red and the value above is
// 128 × 65536.
constexpr int32_t kVermelho = 255;

// Months use the even rows 2 to 12 of their block: May gives 2 × 5 = 10 and November 2 × (11 - 6)
// = 10, side by side.
int LinhaMes(int mes) { return mes <= 6 ? 2 * mes : 2 * (mes - 6); }
int ColunaMes(int mes) { return mes <= 6 ? 2 : 7; }  // the mark; the name, "=" and the status follow

// Sheet 1: the four states with their totals as formulas; every number cell 0 until written.
void MontaContagem(planilha::Pasta& g) {
    g.SetSheet(1);
    g.SetSheetName(1, "Contagem");
    g.SetMaxRow(7);
    g.SetMaxCol(4);
    const char* titulos[] = {"Descrição", "Qtde", "Débitos", "Créditos"};
    for (int c = 1; c <= 4; ++c) g.SetColText(c, titulos[c - 1]);
    g.SetColWidth(1, 2600);
    g.SetColWidth(2, 4, 1300);
    const char* rotulos[] = {"Marcados Deleção", "Incompletos",        "Total Inoperantes", "Contabilizados",
                             "Não Contabilizados", "Total Operantes", "Total Geral"};
    for (int r = 1; r <= 7; ++r) g.SetTextRC(r, 1, rotulos[r - 1]);
    for (int c = 2; c <= 4; ++c) {
        const std::string l = planilha::LetrasColuna(c);
        for (int r : {1, 2, 4, 5}) g.SetNumberRC(r, c, 0);
        // In column B this gives B1+B2, B4+B5 and B3+B6. The grand total adds the two subtotals,
        // so no counter enters it twice.
        g.SetFormulaLocalRC(3, c, l + "1+" + l + "2");
        g.SetFormulaLocalRC(6, c, l + "4+" + l + "5");
        g.SetFormulaLocalRC(7, c, l + "3+" + l + "6");
    }
    // A format applies to the selected range, so each selection comes before its format call. The
    // last selection leaves the sheet on its first cell.
    g.SetSelection(1, 2, 7, 4);
    g.SetNumberFormat(kFormatoContagem);
    for (int r : {3, 6, 7}) {
        g.SetSelection(r, 1, r, 4);
        g.SetFontBold(true);
    }
    g.SetSelection(1, 1, 1, 1);
    g.SetActiveCell(1, 1);
}

// Sheet 2: the months in two blocks, January to June on the left, July to December on the
// right, with thin spacer rows between them.
void MontaMeses(planilha::Pasta& g) {
    g.SetSheet(2);
    g.SetSheetName(2, "Lotes em aberto");
    g.SetMaxRow(12);
    g.SetMaxCol(10);
    g.SetShowColHeading(false);
    g.SetShowRowHeading(false);
    g.SetShowGridLines(false);
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) {
        const int r = LinhaMes(m), c = ColunaMes(m);
        g.SetTextRC(r, c + 1, meses[m - 1]);
        g.SetTextRC(r, c + 2, "=");
    }
    for (int m = 1; m <= 12; ++m) {
        // the mark cells draw their "a" as a check mark
        g.SetSelection(LinhaMes(m), ColunaMes(m), LinhaMes(m), ColunaMes(m));
        g.SetFont("Webdings", 10, false, false, false, false, planilha::CorAutomatica);
    }
    // LinhaMes gives even rows only, so the odd ones are free to serve as thin spacers.
    for (int r = 1; r <= 11; r += 2) g.SetRowHeight(r, 60);
    for (int c : {1, 6}) g.SetColWidth(c, 200);
    for (int c : {2, 7}) g.SetColWidth(c, 300);
    for (int c : {3, 8}) g.SetColWidth(c, 1200);
    for (int c : {4, 9}) g.SetColWidth(c, 250);
    for (int c : {5, 10}) g.SetColWidth(c, 900);
    g.SetSelection(1, 1, 1, 1);
    g.SetActiveCell(1, 1);
}

}  // namespace

frmContarLan::frmContarLan(int folha, QWidget* pai) : QDialog(pai) {
    setWindowTitle(QStringLiteral("Resultado do processo"));
    setObjectName(QStringLiteral("frmContarLan"));
    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    planilha::Pasta& g = grade_->SS();
    g.SetNumSheets(2);
    MontaContagem(g);
    MontaMeses(g);
    for (int f = 1; f <= 2; ++f) {
        g.SetSheet(f);
        g.SetShowEditBar(false);
        g.SetAllowInCellEditing(false);
    }
    // This comes after the building steps, since each of them changes the active sheet. A value
    // other than 2 shows the counts.
    g.SetSheet(folha == 2 ? 2 : 1);
    grade_->InstalaFiltroTeclas(this);

    ssFechar_ = new QPushButton(this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // Push buttons in a dialog are auto-default; without this, Enter would press the button and
    // close the window.
    ssFechar_->setAutoDefault(false);
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grade_, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(ssFechar_);
    v->addLayout(h);
    resize(560, 300);
    // centred across the screen, its bottom edge about 1,000 twips (some 67 pixels) above the
    // screen's
    if (QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen()) {
        const QRect t = tela->availableGeometry();
        // With 1080 usable pixels from 0 and a height of 300, the top is 1080 - 300 - 67 = 713. On
        // a very low screen max keeps the title bar from going above the usable area.
        move(t.x() + (t.width() - width()) / 2, std::max(t.y(), t.y() + t.height() - height() - 67));
    }
}

int frmContarLan::FolhaAtiva() const { return grade_->SS().Sheet(); }

void frmContarLan::DefineContagem(const std::array<std::array<long, 3>, 4>& k) {
    planilha::Pasta& g = grade_->SS();
    // The state index is turned into its row here, skipping the formula rows: k[2][0] goes to row
    // 4, column 2. Writing a number into row 3, 6 or 7 would replace its formula.
    const int linhas[4] = {1, 2, 4, 5};
    for (size_t e = 0; e < 4; ++e)
        for (size_t c = 0; c < 3; ++c) g.SetNumberSRC(1, linhas[e], static_cast<int>(c) + 2, static_cast<double>(k[e][c]));
}

void frmContarLan::DefineMes(int mes, const std::string& situacao) {
    if (mes < 1 || mes > 12) return;
    planilha::Pasta& g = grade_->SS();
    // Selection and font colour need sheet 2 active, so the sheet in view is noted and put back at
    // the end. September, for example, has its mark in row 6, column 7, and its status in column
    // 10.
    const int ativa = g.Sheet();
    g.SetSheet(2);
    const int r = LinhaMes(mes), c = ColunaMes(mes);
    g.SetTextRC(r, c, "a");
    g.SetTextRC(r, c + 3, situacao);
    g.SetSelection(r, c + 3, r, c + 3);
    // The comparison is exact: a text other than "Ok" is shown in red.
    g.SetFontColor(situacao == "Ok" ? kAzulEscuro : kVermelho);
    g.SetActiveCell(r, c + 3);
    g.SetSheet(ativa);
}

QString frmContarLan::Texto(int folha, int linha, int coluna) const {
    return QString::fromStdString(grade_->SS().TextSRC(folha, linha, coluna));
}

bool frmContarLan::Tecla(QKeyEvent* e) {
    // The keypad flag is dropped so that it can't spoil the exact comparison with Alt.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F && m == Qt::AltModifier) {
        accept();
        return true;
    }
    // An unhandled key goes on to QDialog, which keeps its usual handling, such as Esc.
    return false;
}

bool frmContarLan::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void frmContarLan::keyPressEvent(QKeyEvent* e) {
    if (!Tecla(e)) QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
