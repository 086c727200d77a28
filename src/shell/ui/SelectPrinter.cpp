/*
 * Shows the page setup of the session as a modal dialog and writes it back. The constructor fills
 * the controls from a loaded TelaConfiguraPagina; OK gathers them into a new one and confirms it,
 * while Cancel, Esc and the close box go through one cancelling path. Margins stay text
 * throughout, each passing through SaidaMargem as its box is left. Both outcomes are recorded
 * through the engine's functions on the session, where the caller reads ParametroForm.
 */
#include "shell/ui/SelectPrinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"

namespace ledra::ui {

int SelectPrinter::MedidaDoLocal() {
    switch (QLocale::system().measurementSystem()) {
    case QLocale::MetricSystem:
        return MedidaMetrica;
    // Both imperial variants, US and UK, count as inches.
    case QLocale::ImperialUSSystem:
    case QLocale::ImperialUKSystem:
        return MedidaPolegadas;
    }
    return MedidaDesconhecida;
}

SelectPrinter::SelectPrinter(Sessao& sessao, QWidget* pai, int medida) : QDialog(pai), s_(sessao) {
    setModal(true);
    setWindowTitle(QStringLiteral("Configuração de Página"));
    // A negative `medida`, such as the default -1, asks the locale; zero and above go to the
    // engine as given. The margin texts and the unit label both come from this one load, so they
    // belong together.
    const TelaConfiguraPagina t = CarregaConfiguraPagina(s_, medida < 0 ? MedidaDoLocal() : medida);

    auto* frmOrienta = new QGroupBox(QStringLiteral("Orientação"), this);
    auto* lo = new QVBoxLayout(frmOrienta);
    // Each set of radio buttons has its own group, so checking one here clears only its partner
    // and leaves the layout and size choices alone.
    auto* gOrienta = new QButtonGroup(this);
    orienta_ = {new QRadioButton(QStringLiteral("Retrato"), frmOrienta),
                new QRadioButton(QStringLiteral("Paisagem"), frmOrienta)};
    for (auto* b : orienta_) lo->addWidget(b), gOrienta->addButton(b);

    auto* frmLayout = new QGroupBox(QStringLiteral("Leiaute"), this);
    auto* ll = new QVBoxLayout(frmLayout);
    auto* gLayout = new QButtonGroup(this);
    layout_ = {new QRadioButton(QStringLiteral("de Vídeo"), frmLayout),
               new QRadioButton(QStringLiteral("de Impressão"), frmLayout)};
    for (auto* b : layout_) ll->addWidget(b), gLayout->addButton(b);

    auto* frmMargem = new QGroupBox(QStringLiteral("Margem"), this);
    auto* lm = new QGridLayout(frmMargem);
    // The order fixes the meaning of the index: 0 is top, 1 bottom, 2 left, 3 right. t.margens,
    // margem_, unidade_ and lembrado_ share it, so a change here must be made for them all.
    const char* rotulos[4] = {"Cima:", "Baixo:", "Esquerda:", "Direita:"};
    for (int i = 0; i < 4; ++i) {
        margem_[i] = new QLineEdit(frmMargem);
        margem_[i]->setObjectName(QStringLiteral("txtMargem%1").arg(i));
        margem_[i]->setText(QString::fromStdString(t.margens[i]));
        margem_[i]->setMaximumWidth(70);
        SelecionaAoEntrar(margem_[i]);
        // Lets eventFilter see the focus enter and leave this box, which is where its text is
        // remembered and checked.
        margem_[i]->installEventFilter(this);
        unidade_[i] = new QLabel(QString::fromStdString(t.unidade), frmMargem);
        lm->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), frmMargem), i, 0);
        lm->addWidget(margem_[i], i, 1);
        lm->addWidget(unidade_[i], i, 2);
    }

    auto* frmCentrar = new QGroupBox(QStringLiteral("Centrar"), this);
    auto* lc = new QVBoxLayout(frmCentrar);
    centrar_ = {new QCheckBox(QStringLiteral("Horizontal"), frmCentrar),
                new QCheckBox(QStringLiteral("Vertical"), frmCentrar)};
    for (auto* b : centrar_) lc->addWidget(b);

    auto* frmEscala = new QGroupBox(QStringLiteral("Tamanho"), this);
    auto* le = new QVBoxLayout(frmEscala);
    auto* gEscala = new QButtonGroup(this);
    escala_ = {new QRadioButton(QStringLiteral("Atual"), frmEscala),
               new QRadioButton(QStringLiteral("Proporcional"), frmEscala),
               new QRadioButton(QStringLiteral("Ajuste automático"), frmEscala)};
    for (auto* b : escala_) le->addWidget(b), gEscala->addButton(b);

    // The loaded values serve directly as array indices, without a bounds check: orientacao must
    // be 0 or 1, and escala 0 to 2 in the order the buttons were created.
    orienta_[t.orientacao]->setChecked(true);
    layout_[t.leiauteImpressao ? 1 : 0]->setChecked(true);
    escala_[t.escala]->setChecked(true);
    centrar_[0]->setChecked(t.centrarHorizontal);
    centrar_[1]->setChecked(t.centrarVertical);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    // With autoDefault off on both buttons and no default set, Enter in a margin box does not
    // press either of them.
    ok_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &SelectPrinter::Ok);
    connect(cancelar_, &QPushButton::clicked, this, &SelectPrinter::Cancelar);
    // The captions carry no & mnemonic, so these shortcuts supply Alt+K and Alt+C.
    auto* altK = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_K), this);
    connect(altK, &QShortcut::activated, this, &SelectPrinter::Ok);
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    connect(altC, &QShortcut::activated, this, &SelectPrinter::Cancelar);

    auto* grade = new QGridLayout;
    grade->addWidget(frmOrienta, 0, 0);
    grade->addWidget(frmLayout, 0, 1);
    grade->addWidget(frmMargem, 1, 0, 2, 1);
    grade->addWidget(frmCentrar, 1, 1);
    grade->addWidget(frmEscala, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grade);
    raiz->addLayout(botoes);
}

bool SelectPrinter::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 4; ++i) {
        if (o != margem_[i]) continue;
        // The text on entry is kept as the fallback handed to SaidaMargem. A focus that
        // FocoDeVolta reports does not replace it, so the value from the real entry survives.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(margem_[i], e)) {
            lembrado_[i] = margem_[i]->text();
        } else if (CaixaDeixada(margem_[i], e)) {
            // If the box held "2" on entry and "abc" is typed, SaidaMargem receives "abc" and "2",
            // and whatever it returns becomes the box's text. The event still goes on to the base
            // class, so the box handles its focus as usual.
            margem_[i]->setText(QString::fromStdString(
                SaidaMargem(margem_[i]->text().toStdString(), lembrado_[i].toStdString())));
        }
    }
    return QDialog::eventFilter(o, e);
}

void SelectPrinter::Ok() {
    // Alt+K leaves the margin being typed in as a click on "OK" does: the margin as its check left it.
    if (RecusaAoDeixar(s_, ok_)) return;
    // Starts from a new structure, not the one loaded, so each setting the engine is to receive
    // must be copied here. The unit is not copied.
    TelaConfiguraPagina t;
    for (int i = 0; i < 3; ++i)
        if (escala_[i]->isChecked()) t.escala = i;
    t.orientacao = orienta_[1]->isChecked() ? 1 : 0;
    t.leiauteImpressao = layout_[1]->isChecked();
    t.centrarHorizontal = centrar_[0]->isChecked();
    t.centrarVertical = centrar_[1]->isChecked();
    for (int i = 0; i < 4; ++i) t.margens[i] = margem_[i]->text().toStdString();
    ConfirmaConfiguraPagina(s_, t);
    accept();
}

void SelectPrinter::Cancelar() {
    CancelaConfiguraPagina(s_);
    // The base class is named on purpose: this class's own reject() calls Cancelar, so an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void SelectPrinter::reject() { Cancelar(); }

}  // namespace ledra::ui

namespace ledra {

int MostraSelectPrinter(Sessao& sessao, QWidget* pai) {
    ui::SelectPrinter janela(sessao, pai);
    // The dialog's own result is ignored, since ParametroForm carries the outcome.
    janela.exec();
    return sessao.ParametroForm;
}

}  // namespace ledra
