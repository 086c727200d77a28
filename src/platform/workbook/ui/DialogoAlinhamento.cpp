/*
 * Loads the active cell's alignment into two lists and a check box, and writes the choice to the
 * workbook when accepted. Cancelling writes nothing. The workbook is held by reference, so it must
 * outlive the dialog.
 */
#include "platform/workbook/ui/DialogoAlinhamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace ledra::ui {

DialogoAlinhamento::DialogoAlinhamento(planilha::Pasta& pasta, QWidget* pai) : QDialog(pai), pasta_(pasta) {
    setWindowTitle(QStringLiteral("Alinhamento"));
    int r, c;
    pasta.GetActiveCell(r, c);
    const planilha::Estilo& e = pasta.EstiloSRC(pasta.Sheet(), r, c);
    horizontal_ = new QComboBox(this);
    const char* h[] = {"Geral", "Esquerda", "Centro", "Direita", "Preencher", "Justificar", "Centralizar na seleção"};
    // Each entry carries its position plus one as the alignment number, and the selection below
    // undoes that with minus one. The labels must therefore keep the order of the enumeration:
    // "Centro" is at index 2 and carries 3.
    for (int i = 0; i < 7; ++i) horizontal_->addItem(QString::fromUtf8(h[i]), i + 1);
    horizontal_->setCurrentIndex(int(e.horizontal) - 1);
    vertical_ = new QComboBox(this);
    const char* v[] = {"Superior", "Centro", "Inferior"};
    for (int i = 0; i < 3; ++i) vertical_->addItem(QString::fromUtf8(v[i]), i + 1);
    vertical_->setCurrentIndex(int(e.vertical) - 1);
    quebra_ = new QCheckBox(QStringLiteral("&Quebrar texto automaticamente"), this);
    quebra_->setChecked(e.quebraTexto);
    // The dialog has no control for rotation; the active cell's value is kept because SetAlignment
    // takes it with the rest.
    rotacao_ = e.rotacao;
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("&Horizontal:"), horizontal_);
    f->addRow(QStringLiteral("&Vertical:"), vertical_);
    f->addRow(quebra_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // accept() is virtual, so this connection reaches the override that stores the choice.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f->addRow(botoes);
}

void DialogoAlinhamento::accept() {
    pasta_.SetAlignment(horizontal_->currentData().toInt(), quebra_->isChecked(), vertical_->currentData().toInt(),
                        rotacao_);
    QDialog::accept();
}

}  // namespace ledra::ui
