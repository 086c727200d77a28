/*
 * Puts the find dialog on top of the Localizar engine: the widgets pass it the word, the match
 * mode and the case choice, and Atualiza then copies its word list, caption and count panel back
 * to the screen. The button and a plain Enter both lead to Proximo. Three flags keep events in
 * order: ativado_ holds the option handlers back until the first show has loaded the session's
 * settings, fechado_ stops work once the dialog is closing, and atualizando_ stops a refresh from
 * setting off another.
 */
#include "shell/ui/frmLocalizar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

frmLocalizar::frmLocalizar(Sessao& sessao, GradePlanilha* grade, long idJanela, QWidget* pai)
    : QDialog(pai), s_(sessao) {
    setWindowTitle(QStringLiteral("Localizar"));
    setModal(true);
    planilha::Pasta* pasta = grade ? &grade->SS() : nullptr;
    // Without a grid the engine gets a null workbook and a last row of 0. With one it gets a
    // pointer to the caller's workbook, not a copy.
    loc_ = std::make_unique<Localizar>(sessao, idJanela, pasta, pasta ? pasta->MaxRow() : 0);

    auto* rotulo = new QLabel(QStringLiteral("&Localizar :"), this);
    palavra_ = new QComboBox(this);
    palavra_->setEditable(true);
    // The list comes from the engine's Palavras() alone; by default an editable combo box would
    // add the typed text itself on Enter.
    palavra_->setInsertPolicy(QComboBox::NoInsert);
    palavra_->setMinimumWidth(260);
    rotulo->setBuddy(palavra_);
    for (const auto& p : loc_->Palavras()) palavra_->addItem(QString::fromStdString(p));
    palavra_->setEditText(QString::fromStdString(loc_->PalavraInicial()));
    // The combo box itself takes the focus for its line edit, and the line edit the keys.
    SelecionaAoEntrar(palavra_);
    palavra_->lineEdit()->installEventFilter(this);
    palavra_->installEventFilter(this);

    auto* grupo = new QGroupBox(this);
    modo_[0] = new QRadioButton(QStringLiteral("Contido no &texto"), grupo);
    modo_[1] = new QRadioButton(QStringLiteral("&Exatamente igual"), grupo);
    auto* lg = new QVBoxLayout(grupo);
    lg->addWidget(modo_[0]);
    lg->addWidget(modo_[1]);
    difere_ = new QCheckBox(QStringLiteral("&Diferenciar maiúsculo e minúsculo"), this);

    painel_ = new QLabel(this);
    painel_->setFrameShape(QFrame::Panel);
    painel_->setFrameShadow(QFrame::Sunken);
    painel_->setAlignment(Qt::AlignCenter);
    painel_->setMinimumSize(64, 36);
    QFont f = painel_->font();
    f.setPointSize(16);
    f.setBold(true);
    painel_->setFont(f);

    proximo_ = new QPushButton(QStringLiteral("&Próximo"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    // Keeps the dialog from making either button its default one, so that Enter can reach
    // keyPressEvent and search instead of closing through Fechar.
    for (QPushButton* b : {proximo_, fechar_}) b->setAutoDefault(false);

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(rotulo);
    linha1->addWidget(palavra_, 1);
    auto* opcoes = new QVBoxLayout;
    opcoes->addWidget(grupo);
    opcoes->addWidget(difere_);
    auto* direita = new QVBoxLayout;
    direita->addWidget(painel_);
    direita->addWidget(proximo_);
    direita->addWidget(fechar_);
    direita->addStretch();
    auto* linha2 = new QHBoxLayout;
    linha2->addLayout(opcoes, 1);
    linha2->addLayout(direita);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(linha1);
    raiz->addLayout(linha2);

    connect(proximo_, &QPushButton::clicked, this, &frmLocalizar::Proximo);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    for (int i = 0; i < 2; ++i) {
        // clicked comes from the user and not from setChecked, so loading the options in showEvent
        // does not reach the engine as a change. The index i is the mode: 0 for contained in the
        // text, 1 for exactly equal.
        connect(modo_[i], &QRadioButton::clicked, this, [this, i] {
            if (!ativado_) return;
            loc_->MudaModo(i, Texto());
            Atualiza();
        });
    }
    connect(difere_, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!ativado_) return;
        loc_->MudaDifere(marcado, Texto());
        Atualiza();
    });

    // The Fechar caption has no mnemonic of its own, so Alt+F is bound here.
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &QDialog::reject);
}

frmLocalizar::~frmLocalizar() = default;

std::string frmLocalizar::Texto() const { return palavra_->currentText().toStdString(); }

// Only the first show does the set-up; later show events stop at ativado_. A ModoLocalizar other
// than 1 selects the first option.
void frmLocalizar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    // The options as the session keeps them; setting them searches nothing yet.
    modo_[s_.ModoLocalizar == 1 ? 1 : 0]->setChecked(true);
    difere_->setChecked(s_.DifereMaiusculas != 0);
    ativado_ = true;
    loc_->PrimeiraAtivacao(Texto());
    Atualiza();
    palavra_->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet gets no FocusIn from setFocus, so the entry is reported
    // directly. The filter may report it again once the window becomes active.
    loc_->EntraCampo(Texto());
}

bool frmLocalizar::eventFilter(QObject* o, QEvent* e) {
    if (o == palavra_->lineEdit() || o == palavra_) {
        if (e->type() == QEvent::FocusIn && o == palavra_) {
            loc_->EntraCampo(Texto());
        } else if (e->type() == QEvent::FocusOut && o == palavra_) {
            // A pop-up of the box's own list is not leaving it.
            auto* fe = static_cast<QFocusEvent*>(e);
            if (fe->reason() != Qt::PopupFocusReason && ativado_) SaiCampo();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
            // Enter keys count; with Shift, Ctrl or Alt the key passes on. Returning true consumes
            // it, otherwise it could travel up to keyPressEvent and search a second time.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                Proximo();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmLocalizar::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Proximo();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Hiding the dialog while it closes, or rebuilding the list, can take the focus off the box;
// neither counts as the user leaving the field.
void frmLocalizar::SaiCampo() {
    if (fechado_ || atualizando_) return;
    loc_->SaiCampo(Texto());
    Atualiza();
}

void frmLocalizar::Proximo() {
    if (fechado_) return;
    loc_->Proximo(Texto());
    Atualiza();
}

void frmLocalizar::Atualiza() {
    if (atualizando_) return;
    atualizando_ = true;
    // the word list, keeping what the box holds
    const QString texto = palavra_->currentText();
    const std::vector<std::string> palavras = loc_->Palavras();
    // The counts are compared first, which also keeps palavras[i] in range. If the box holds 2
    // words and the engine returns 3, igual is false at once and the list is rebuilt without
    // comparing any text.
    bool igual = palavra_->count() == int(palavras.size());
    for (int i = 0; igual && i < palavra_->count(); ++i)
        igual = palavra_->itemText(i).toStdString() == palavras[size_t(i)];
    if (!igual) {
        // clear() empties the edit line and the first addItem may fill it with that item, so the
        // typed text is put back after the items. The cursor comes last because setting the text
        // moves it to the end.
        QSignalBlocker b(palavra_);
        const int cursor = palavra_->lineEdit()->cursorPosition();
        palavra_->clear();
        for (const auto& p : palavras) palavra_->addItem(QString::fromStdString(p));
        palavra_->setEditText(texto);
        palavra_->lineEdit()->setCursorPosition(cursor);
    }
    setWindowTitle(QString::fromStdString(loc_->Legenda()));
    painel_->setText(QString::fromStdString(loc_->TextoPainel()));
    QPalette pal = painel_->palette();
    pal.setColor(QPalette::WindowText, loc_->PainelVermelho() ? QColor(255, 0, 0) : QColor(0, 0, 255));
    painel_->setPalette(pal);
    atualizando_ = false;
}

// Buttons, Esc and the close box all end here. fechado_ is set before Fecha, so the engine is
// closed once and focus changes during the closing are ignored.
void frmLocalizar::done(int r) {
    if (!fechado_) {
        fechado_ = true;
        loc_->Fecha(Texto());
    }
    QDialog::done(r);
}

}  // namespace ledra::ui

namespace ledra {

// The inner block destroys the dialog before the grid is given the focus.
void MostraLocalizar(QWidget* janela, ui::GradePlanilha& grade, Sessao& sessao) {
    {
        ui::frmLocalizar d(sessao, &grade, sessao.IndiceSelecao, janela);
        d.exec();
    }
    grade.SetFocus();
}

}  // namespace ledra
