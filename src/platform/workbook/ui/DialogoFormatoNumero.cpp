/*
 * Chooses a number format while previewing it on the active cell. Each change of the text, picked
 * or typed, runs AtualizaExemplo, which only changes the label; the workbook gets the format when
 * accept runs. An empty format in the workbook and the word "General" in the box stand for each
 * other, converted in the constructor and back in accept.
 */
#include "platform/workbook/ui/DialogoFormatoNumero.h"

#include "platform/text/Formato.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace ledra::ui {

DialogoFormatoNumero::DialogoFormatoNumero(planilha::Pasta& pasta, QWidget* pai) : QDialog(pai), pasta_(pasta) {
    setWindowTitle(QStringLiteral("Formato de número"));
    formato_ = new QComboBox(this);
    // Must come before setCurrentText: a box that is not editable would ignore a format missing
    // from the list.
    formato_->setEditable(true);
    for (const char* f : {"General", "0", "0.00", "#,##0", "#,##0.00", "#,##0.00;[Red]\\-#,##0.00",
                          "#,##0.00_);[Red]\\-#,##0.00_)", "0%", "0.00%", "000", "dd/mm/yyyy", "dd/mm", "mm/yyyy"})
        formato_->addItem(QString::fromUtf8(f));
    std::string atual = pasta.NumberFormat();
    formato_->setCurrentText(atual.empty() ? QStringLiteral("General") : QString::fromStdString(atual));
    exemplo_ = new QLabel(this);
    // Connected once exemplo_ exists, since the handler writes to it. The text set above therefore
    // triggers no preview, and the call at the end of the constructor fills the first one.
    connect(formato_, &QComboBox::currentTextChanged, this, [this] { AtualizaExemplo(); });
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("&Formato:"), formato_);
    f->addRow(QStringLiteral("Exemplo:"), exemplo_);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f->addRow(botoes);
    AtualizaExemplo();
}

QString DialogoFormatoNumero::Exemplo() const { return exemplo_->text(); }

void DialogoFormatoNumero::AtualizaExemplo() {
    int r, c;
    pasta_.GetActiveCell(r, c);
    planilha::Valor v = pasta_.ValorSRC(pasta_.Sheet(), r, c);
    // The typed format is tried on numbers only; a cell of another type shows its present text,
    // whatever the format box holds.
    if (v.tipo != planilha::Valor::Tipo::Numero) {
        exemplo_->setText(QString::fromStdString(pasta_.TextRC(r, c)));
        return;
    }
    exemplo_->setText(QString::fromStdString(Format(v.numero, formato_->currentText().toStdString())));
}

void DialogoFormatoNumero::accept() {
    QString f = formato_->currentText();
    pasta_.SetNumberFormat(f == QStringLiteral("General") ? std::string() : f.toStdString());
    QDialog::accept();
}

}  // namespace ledra::ui
