/*
 * Edits the fill of the selected cells, starting from the style of the active cell. The
 * constructor loads the pattern and both colours into controls, and accept passes the three
 * together to SetPattern, so the selected cells are given the whole set even if one value was
 * changed.
 */
#include "platform/workbook/ui/DialogoPadrao.h"

#include "platform/workbook/ui/BotaoCor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace ledra::ui {

DialogoPadrao::DialogoPadrao(planilha::Pasta& pasta, QWidget* pai) : QDialog(pai), pasta_(pasta) {
    setWindowTitle(QStringLiteral("Padrão"));
    int r, c;
    pasta.GetActiveCell(r, c);
    const planilha::Estilo& e = pasta.EstiloSRC(pasta.Sheet(), r, c);
    padrao_ = new QComboBox(this);
    padrao_->addItem(QStringLiteral("Nenhum"), 0);
    padrao_->addItem(QStringLiteral("Sólido"), 1);
    // Pattern numbers run one ahead of the labels: 2 is "Hachura 1" and 10 is "Hachura 9".
    for (int i = 2; i <= 10; ++i) padrao_->addItem(QStringLiteral("Hachura %1").arg(i - 1), i);
    // Works as an index because the items were added in the order of their numbers, 0 to 10. A
    // number outside that range is shown as the nearest end, 12 as 10.
    padrao_->setCurrentIndex(std::clamp<int>(e.padrao, 0, 10));
    frente_ = new BotaoCor(e.corFrente, this);
    fundo_ = new BotaoCor(e.corFundo, this);
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("&Padrão:"), padrao_);
    f->addRow(QStringLiteral("Cor de &frente:"), frente_);
    f->addRow(QStringLiteral("Cor de f&undo:"), fundo_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f->addRow(botoes);
}

void DialogoPadrao::accept() {
    pasta_.SetPattern(padrao_->currentData().toInt(), frente_->Cor(), fundo_->Cor());
    QDialog::accept();
}

}  // namespace ledra::ui
