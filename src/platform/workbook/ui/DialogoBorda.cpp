/*
 * Lets the person pick a line type and a colour for the outline and for each of the four sides,
 * then hands all ten values to the workbook in one SetBorder call. The constructor builds one row
 * per index, and accept reads the rows back by the same index. Cancel goes to reject, so the
 * workbook stays untouched.
 */
#include "platform/workbook/ui/DialogoBorda.h"

#include "platform/workbook/ui/BotaoCor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ledra::ui {

DialogoBorda::DialogoBorda(planilha::Pasta& pasta, QWidget* pai) : QDialog(pai), pasta_(pasta) {
    setWindowTitle(QStringLiteral("Borda"));
    const char* nomes[] = {"C&ontorno:", "&Esquerda:", "&Direita:", "&Superior:", "&Inferior:"};
    const char* tipos[] = {"Nenhuma", "Fina", "Média", "Tracejada", "Pontilhada", "Grossa", "Dupla", "Fio"};
    auto* g = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        lados_[i] = new QComboBox(this);
        // The item data, not the position, is what accept sends: "(manter)" at position 0 gives -1
        // and "Fina" at position 2 gives 1. A new combo box starts on its first item, so an
        // untouched row sends -1.
        lados_[i]->addItem(QStringLiteral("(manter)"), -1);
        for (int t = 0; t < 8; ++t) lados_[i]->addItem(QString::fromUtf8(tipos[t]), t);
        cores_[i] = new BotaoCor(planilha::CorAutomatica, this);
        auto* rotulo = new QLabel(QString::fromUtf8(nomes[i]), this);
        rotulo->setBuddy(lados_[i]);
        g->addWidget(rotulo, i, 0);
        g->addWidget(lados_[i], i, 1);
        g->addWidget(cores_[i], i, 2);
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    g->addWidget(botoes, 5, 0, 1, 3);
}

void DialogoBorda::accept() {
    int t[5];
    for (int i = 0; i < 5; ++i) t[i] = lados_[i]->currentData().toInt();
    pasta_.SetBorder(t[0], t[1], t[2], t[3], t[4], 0, cores_[0]->Cor(), cores_[1]->Cor(), cores_[2]->Cor(),
                     cores_[3]->Cor(), cores_[4]->Cor());
    QDialog::accept();
}

}  // namespace ledra::ui
