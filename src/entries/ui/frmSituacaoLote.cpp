/*
 * Presents the figures of one batch in a read-only grid under a coloured open or closed label.
 * MostraSituacaoLote has the figures calculated first, and stored if asked, then builds the dialog
 * from them and runs it. The constructor copies every value into the widgets, so the window keeps
 * no link to the figures and does not recalculate while open. Its closing paths carry no answer,
 * as the result of exec() is not read.
 */
#include "entries/ui/frmSituacaoLote.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>

#include "entries/CapasLote.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {
// The first section serves positive values and zero, the second negative ones, in red with a minus
// sign: -1234.5 shows as -1,234.50. Both end in the same `_)` space, so the digits line up.
constexpr const char* kFormatoValor = "#,##0.00_);[Red]\\-#,##0.00_)";
}

frmSituacaoLote::frmSituacaoLote(int lote, const SituacaoLoteCalculada& f, QWidget* pai) : QDialog(pai) {
    // The fixed text takes 19 bytes in UTF-8, "ç" and "ã" being two each, and the longest int 11,
    // so 40 bytes hold it with the terminator. Batch 7 reads "Situação do Lote 007"; a longer
    // number is not cut.
    char titulo[40];
    std::snprintf(titulo, sizeof titulo, "Situação do Lote %03d", lote);
    setWindowTitle(QString::fromUtf8(titulo));
    setObjectName(QStringLiteral("frmSituacaoLote"));

    lblFA_ = new QLabel(this);
    lblFA_->setObjectName(QStringLiteral("lblFA"));
    lblFA_->setAlignment(Qt::AlignCenter);
    lblFA_->setMinimumHeight(28);
    QFont negrito = lblFA_->font();
    negrito.setBold(true);
    lblFA_->setFont(negrito);
    if (f.Fechado) {
        lblFA_->setText(QStringLiteral("Fechado"));
        lblFA_->setStyleSheet(QStringLiteral("color: #FFFFFF; background-color: #0000FF;"));
    } else {
        lblFA_->setText(QStringLiteral("Aberto"));
        lblFA_->setStyleSheet(QStringLiteral("color: #FFFF00; background-color: #FF0000;"));
    }

    grade_ = new GradePlanilha(this);
    planilha::Pasta& g = grade_->SS();
    g.SetMaxRow(9);
    g.SetMaxCol(2);
    g.SetColText(1, "Descrição");
    g.SetColText(2, "Valor");
    g.SetColWidth(1, 2600);
    g.SetColWidth(2, 1800);
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(false);
    // Rows 2, 5 and 8 get no entry and stay blank to separate the groups. A row added past 9 also
    // needs a larger SetMaxRow and a wider format selection below.
    const struct {
        int linha;
        const char* rotulo;
        double valor;
    } linhas[] = {{1, "Total do Lote", f.Controle},       {3, "Total de Débitos", f.Totais.Debito},
                  {4, "Total de Créditos", f.Totais.Credito}, {6, "Resta Debitar", f.RestaDebitar()},
                  {7, "Resta Creditar", f.RestaCreditar()},   {9, "Diferença Débito/Crédito", f.Diferenca()}};
    for (const auto& l : linhas) {
        g.SetTextRC(l.linha, 1, l.rotulo);
        g.SetNumberRC(l.linha, 2, l.valor);
    }
    // The formatting calls take no range and work on the selection made just before them, so the
    // order matters: the number format covers the whole value column, bold only the difference in
    // row 9.
    g.SetSelection(1, 2, 9, 2);
    g.SetNumberFormat(kFormatoValor);
    g.SetSelection(9, 2, 9, 2);
    g.SetFontBold(true);
    g.SetActiveCell(1, 1);

    ssFechar_ = new QPushButton(this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    ssFechar_->setAutoDefault(false);
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::accept);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblFA_, 1);
    botoes->addWidget(ssFechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(botoes);
    raiz->addWidget(grade_, 1);
    resize(340, 300);
}

void frmSituacaoLote::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // As the window opens; shown again by the window system (restored), the focus stays where the
    // person left it.
    if (!e->spontaneous()) ssFechar_->setFocus();
}

// The close button shows only an icon and has no mnemonic, so Alt+F is caught here. The keypad
// flag is masked out before the comparison; with any further modifier, as in Alt+Shift+F, the key
// goes to QDialog, as Escape does.
void frmSituacaoLote::keyPressEvent(QKeyEvent* e) {
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F && m == Qt::AltModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MostraSituacaoLote(Sessao& sessao, int lote, bool gravar, QWidget* dono) {
    // Whether to store is the caller's decision; no access right is checked here.
    const SituacaoLoteCalculada f = CalculaSituacaoLote(sessao, lote, gravar);
    frmSituacaoLote janela(lote, f, dono);
    janela.exec();
}

}  // namespace ledra::ui
