/*
 * Shows the seven values of a font in controls and delivers the edited set to one of two places.
 * Each constructor sets one of the two target pointers and passes the starting values to Monta,
 * which builds the same controls for both. On OK, accept gathers the controls through Escolhida
 * and gives the result to the target that was set.
 */
#include "platform/workbook/ui/DialogoFonte.h"

#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/ui/BotaoCor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>

namespace ledra::ui {

// The braces fill EscolhaFonte by position, so their order must follow the order of its fields.
DialogoFonte::DialogoFonte(planilha::Pasta& pasta, QWidget* pai) : QDialog(pai), pasta_(&pasta) {
    int r, c;
    pasta.GetActiveCell(r, c);
    const planilha::Estilo& e = pasta.EstiloSRC(pasta.Sheet(), r, c);
    Monta({e.fonte, e.tamanho, e.negrito, e.italico, e.sublinhado, e.riscado, e.corFonte});
}

DialogoFonte::DialogoFonte(EscolhaFonte& escolha, QWidget* pai) : QDialog(pai), escolha_(&escolha) { Monta(escolha); }

void DialogoFonte::Monta(const EscolhaFonte& e) {
    setWindowTitle(QStringLiteral("Fonte"));
    nome_ = new QComboBox(this);
    // Being editable, the box can hold a name that is not among the installed families: a cell's
    // missing font is still shown and goes back unchanged on OK.
    nome_->setEditable(true);
    nome_->addItems(QFontDatabase::families());
    nome_->setCurrentText(QString::fromStdString(e.nome));
    tamanho_ = new QDoubleSpinBox(this);
    // Set before the value, because a new QDoubleSpinBox stops at 99.99 and would cut a size of
    // 120.
    tamanho_->setRange(1, 409);
    tamanho_->setDecimals(1);
    tamanho_->setValue(e.tamanho);
    ConfereAoDeixar(tamanho_);
    negrito_ = new QCheckBox(QStringLiteral("&Negrito"), this);
    negrito_->setChecked(e.negrito);
    italico_ = new QCheckBox(QStringLiteral("&Itálico"), this);
    italico_->setChecked(e.italico);
    sublinhado_ = new QCheckBox(QStringLiteral("&Sublinhado"), this);
    sublinhado_->setChecked(e.sublinhado);
    riscado_ = new QCheckBox(QStringLiteral("&Riscado"), this);
    riscado_->setChecked(e.riscado);
    cor_ = new BotaoCor(e.cor, this);

    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("&Fonte:"), nome_);
    f->addRow(QStringLiteral("&Tamanho:"), tamanho_);
    f->addRow(negrito_);
    f->addRow(italico_);
    f->addRow(sublinhado_);
    f->addRow(riscado_);
    f->addRow(QStringLiteral("&Cor:"), cor_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f->addRow(botoes);
}

EscolhaFonte DialogoFonte::Escolhida() const {
    return {nome_->currentText().toStdString(), tamanho_->value(), negrito_->isChecked(), italico_->isChecked(),
            sublinhado_->isChecked(), riscado_->isChecked(), cor_->Cor()};
}

// The other pointer keeps its null default from the header, so just one branch runs. SetFont gets
// all seven values, including those the person did not touch.
void DialogoFonte::accept() {
    const EscolhaFonte e = Escolhida();
    if (pasta_) pasta_->SetFont(e.nome, e.tamanho, e.negrito, e.italico, e.sublinhado, e.riscado, e.cor);
    if (escolha_) *escolha_ = e;
    QDialog::accept();
}

}  // namespace ledra::ui
