/*
 * Searches and replaces in the grid's current sheet, with one class serving both dialogs. The
 * active cell is the only search position: LocalizaProxima starts from it and moves it to the hit,
 * so the next press goes on from there. The workbook is asked of the grid at each action, and the
 * replacing actions cancel an open edit before they change cells.
 */
#include "platform/workbook/ui/DialogoLocalizar.h"

#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledra::ui {

DialogoLocalizar::DialogoLocalizar(GradePlanilha& grade, bool substituir, QWidget* pai) : QDialog(pai), grade_(grade) {
    setWindowTitle(substituir ? QStringLiteral("Substituir") : QStringLiteral("Localizar"));
    auto* formulario = new QFormLayout;
    localizar_ = new QLineEdit(this);
    formulario->addRow(QStringLiteral("&Localizar:"), localizar_);
    // Created in both modes so that CampoSubstituir has a field to return; when only finding, it
    // gets no row and stays hidden.
    substituir_ = new QLineEdit(this);
    if (substituir) formulario->addRow(QStringLiteral("Substituir p&or:"), substituir_);
    else substituir_->hide();
    maiusculas_ = new QCheckBox(QStringLiteral("Diferenciar &maiúsculas e minúsculas"), this);
    inteira_ = new QCheckBox(QStringLiteral("Somente células &inteiras"), this);
    situacao_ = new QLabel(this);

    auto* botoes = new QDialogButtonBox(this);
    // ActionRole buttons do not accept or reject, so the dialog stays open for repeated searches.
    // As the default button, this one also answers Enter.
    auto* proxima = botoes->addButton(QStringLiteral("Localizar &próxima"), QDialogButtonBox::ActionRole);
    proxima->setDefault(true);
    connect(proxima, &QPushButton::clicked, this, &DialogoLocalizar::LocalizaProxima);
    if (substituir) {
        connect(botoes->addButton(QStringLiteral("&Substituir"), QDialogButtonBox::ActionRole), &QPushButton::clicked,
                this, &DialogoLocalizar::Substitui);
        connect(botoes->addButton(QStringLiteral("Substituir &tudo"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, &DialogoLocalizar::SubstituiTudo);
    }
    // Wired straight to reject because the box's own rejected signal is not connected here.
    connect(botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(formulario);
    l->addWidget(maiusculas_);
    l->addWidget(inteira_);
    l->addWidget(situacao_);
    l->addWidget(botoes);
}

QString DialogoLocalizar::Situacao() const { return situacao_->text(); }

int DialogoLocalizar::Flags() const {
    int f = planilha::ProcuraContido;
    if (maiusculas_->isChecked()) f |= planilha::ProcuraMaiusculas;
    if (inteira_->isChecked()) f |= planilha::ProcuraCelulaInteira;
    return f;
}

bool DialogoLocalizar::LocalizaProxima() {
    auto& pasta = grade_.SS();
    // r and c go in as the starting cell and come back as the cell found.
    int r, c;
    pasta.GetActiveCell(r, c);
    if (!planilha::ProcuraProxima(pasta, pasta.Sheet(), localizar_->text().toStdString(), Flags(), r, c)) {
        situacao_->setText(QStringLiteral("Texto não encontrado."));
        return false;
    }
    situacao_->clear();
    // Cancelled only after a hit, so a failed search leaves an open edit alone. It comes before
    // the move because the editor belongs to the cell being left, and the text typed there is
    // dropped.
    grade_.CancelEdit();
    pasta.SetActiveCell(r, c);
    grade_.ShowActiveCell();
    return true;
}

void DialogoLocalizar::Substitui() {
    auto& pasta = grade_.SS();
    int r, c;
    pasta.GetActiveCell(r, c);
    grade_.CancelEdit();
    // Works on the active cell, then moves on whether or not that cell changed, so the status line
    // ends up with the result of the search.
    planilha::SubstituiCelula(pasta, pasta.Sheet(), r, c, localizar_->text().toStdString(),
                              substituir_->text().toStdString(), Flags());
    LocalizaProxima();
}

void DialogoLocalizar::SubstituiTudo() {
    auto& pasta = grade_.SS();
    grade_.CancelEdit();
    long n = planilha::SubstituiTudo(pasta, pasta.Sheet(), localizar_->text().toStdString(),
                                     substituir_->text().toStdString(), Flags());
    // Only a count of 1 takes the singular: 0 gives "0 células alteradas."
    situacao_->setText(n == 1 ? QStringLiteral("1 célula alterada.") : QStringLiteral("%1 células alteradas.").arg(n));
}

}  // namespace ledra::ui
