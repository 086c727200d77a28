/*
 * Shows the opening balances of nine account groups in a fixed grid, with a notice under it on
 * whether assets and liabilities agree. The constructor prepares the grid and the labels and then
 * calls Carrega, which reads the summary, fills the rows and adapts the labels to the notice it
 * carries. The sign label is outside the layouts, so PosicionaSinal places it again on each show
 * and resize. The session's Confirmado flag is left false, both by the loading and after the
 * window closes.
 */
#include "chart/ui/frmResumoSaldos.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <string>

#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

// Colours as the workbook keeps them: 0x00BBGGRR.
constexpr int32_t kAmareloClaro = 0xC0FFFF;  // RGB 255, 255, 192
constexpr int32_t kVerde = 0x008000;         // RGB 0, 128, 0

// Changes a copy of the label's palette and sets it back, so the label's other colours stay as
// they were.
void Cor(QLabel* l, const QColor& cor) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

}  // namespace

frmResumoSaldos::frmResumoSaldos(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("frmResumoSaldos"));
    setWindowTitle(QStringLiteral("Saldos Iniciais dos Grupos Principais"));

    grade_ = new GradePlanilha(this);
    planilha::Pasta& g = grade_->SS();
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(false);
    g.SetMaxCol(3);
    g.SetMaxRow(9);
    g.SetShowColHeading(false);
    g.SetShowRowHeading(false);
    g.SetColWidth(1, 400);
    g.SetColWidth(2, 4200);
    g.SetColWidth(3, 1900);
    // Column 1 holds the row number, which is also the group number: Carrega uses the group as the
    // row index.
    for (int r = 1; r <= 9; ++r) g.SetNumberRC(r, 1, r);
    // The format applies to the current selection, so the balance cells must be selected before it
    // is set. Negative amounts appear in red within parentheses, the others in blue.
    g.SetSelection(1, 3, 9, 3);
    g.SetNumberFormat("[Blue]#,##0.00_);[Red](#,##0.00)");
    g.SetSelection(1, 1, 1, 1);

    lblAtencao_ = new QLabel(QStringLiteral("ATENÇÃO:"), this);
    lblAtencao_->setObjectName(QStringLiteral("lblAtencao"));
    lblAtvPas_ = new QLabel(QStringLiteral("ATIVO      PASSIVO"), this);
    lblAtvPas_->setObjectName(QStringLiteral("lblAtvPas"));
    lblSinal_ = new QLabel(QStringLiteral("≠"), this);
    lblSinal_->setObjectName(QStringLiteral("lblSinal"));
    QFont negrito = lblSinal_->font();
    negrito.setBold(true);
    lblSinal_->setFont(negrito);
    // Red is the starting state; Carrega turns the labels blue only when the two sides are equal.
    for (QLabel* l : {lblAtencao_, lblAtvPas_, lblSinal_}) Cor(l, QColor(255, 0, 0));

    ssFechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setAutoDefault(false);
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::reject);

    // "ATIVO", the sign, "PASSIVO": the sign sits over the blanks between the words.
    auto* linha = new QHBoxLayout;
    linha->addWidget(lblAtencao_);
    auto* palavras = new QWidget(this);
    auto* lp = new QHBoxLayout(palavras);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(lblAtvPas_);
    // The sign becomes a child of palavras but is not added to its layout, which would set it
    // beside the words. It then shares lblAtvPas_'s coordinates, as PosicionaSinal needs.
    lblSinal_->setParent(palavras);
    linha->addWidget(palavras);
    linha->addStretch();
    linha->addWidget(ssFechar_);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grade_, 1);
    principal->addLayout(linha);
    resize(520, 330);

    Carrega();
}

void frmResumoSaldos::Carrega() {
    resumo_ = LeResumoGrupos(s_);
    planilha::Pasta& g = grade_->SS();
    for (const LinhaGrupo& l : resumo_.linhas) {
        g.SetTextRC(l.grupo, 2, l.descricao);
        g.SetNumberRC(l.grupo, 3, l.saldo);
        // Pattern and font calls act on the selection, so the whole row is selected first.
        if (l.destacada) {
            g.SetSelection(l.grupo, 1, l.grupo, 3);
            g.SetPattern(1, kAmareloClaro, kAmareloClaro);
            g.SetFontBold(true);
            g.SetFontColor(kVerde);
        }
    }
    g.SetSelection(1, 1, 1, 1);
    grade_->setEnabled(false);
    QApplication::processEvents();

    // Diferentes keeps the constructor's red "ATENÇÃO: ATIVO ≠ PASSIVO"; Iguais turns it into a
    // blue "OK: ATIVO = PASSIVO".
    switch (resumo_.aviso) {
        case AvisoGrupos::Nenhum:
            for (QLabel* l : {lblAtencao_, lblAtvPas_, lblSinal_}) l->hide();
            break;
        case AvisoGrupos::ExecutarSomatoria:
            lblSinal_->hide();
            lblAtvPas_->setText(QStringLiteral("Executar somatória"));
            break;
        case AvisoGrupos::Iguais:
            lblSinal_->setText(QStringLiteral("="));
            lblAtencao_->setText(QStringLiteral("OK:"));
            for (QLabel* l : {lblAtencao_, lblAtvPas_, lblSinal_}) Cor(l, QColor(0, 0, 255));
            break;
        case AvisoGrupos::Diferentes:
            break;
    }
    // No layout sizes the sign, so it is refitted to its text here; PosicionaSinal centres it by
    // its width.
    lblSinal_->adjustSize();
    s_.Confirmado = false;
}

// The sign sits in the middle of the blanks between "ATIVO" and "PASSIVO".
void frmResumoSaldos::PosicionaSinal() {
    // With "ATIVO" 40 pixels wide, blanks of 24 and a sign of 8, the sign starts 40 + (24 - 8) / 2
    // = 48 pixels into the label.
    const QFontMetrics m(lblAtvPas_->font());
    const int inicio = m.horizontalAdvance(QStringLiteral("ATIVO"));
    const int vao = m.horizontalAdvance(QStringLiteral("      "));
    const int x = lblAtvPas_->x() + inicio + (vao - lblSinal_->width()) / 2;
    const int y = lblAtvPas_->y() + (lblAtvPas_->height() - lblSinal_->height()) / 2;
    lblSinal_->move(x, y);
    lblSinal_->raise();
}

void frmResumoSaldos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PosicionaSinal();
}

void frmResumoSaldos::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PosicionaSinal();
}

void frmResumoSaldos::keyPressEvent(QKeyEvent* e) {
    QDialog::keyPressEvent(e);
}

void MostraFrmResumoSaldos(Sessao& sessao, QWidget* dono) {
    frmResumoSaldos janela(sessao, dono);
    janela.exec();
    sessao.Confirmado = false;
}

}  // namespace ledra::ui
