/*
 * Shared behaviour of the picker dialogs: the grid in its frame, the common keys, and hooks that
 * run once at first activation and at closing. A derived window calls MontaGrade first, because
 * Dispoe, FiltraTeclas and MostraLocalizador use the grid without testing it. Esc and Alt+F both
 * go through close(), which for a visible dialog ends in done(), where the unloading happens.
 */
#include "shell/ui/JanelaSeletor.h"

#include <QKeyEvent>
#include <QTimer>

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/frmLocalizar.h"

namespace ledra::ui {

JanelaSeletor::JanelaSeletor(QWidget* pai) : QDialog(pai) { setModal(true); }

JanelaSeletor::~JanelaSeletor() {
    // The grid goes with the frame around it: its focus leaving then must not reach the frame,
    // nor the picker whose rules are already gone.
    if (grade_) grade_->disconnect(this);
}

void JanelaSeletor::MontaGrade(std::shared_ptr<planilha::Pasta> pasta) {
    grade_ = new GradePlanilha(this);
    grade_->DefinePasta(std::move(pasta));
    moldura_ = new MolduraFoco(grade_, this);
}

QPushButton* JanelaSeletor::Botao(const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setAutoDefault(false);
    return b;
}

void JanelaSeletor::Dispoe(QBoxLayout* raiz, QLayout* botoes) {
    raiz->addWidget(moldura_, 1);
    raiz->addLayout(botoes);
}

void JanelaSeletor::FiltraTeclas() {
    grade_->InstalaFiltroTeclas(this);
    // Only the controls that exist now get the filter, so this belongs after the window is fully
    // built; a control added later would see its keys first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    installEventFilter(this);
}

void JanelaSeletor::MostraLocalizador(const Localizador& instalado, Sessao& sessao) {
    if (instalado) instalado(this, *grade_, sessao);
    else MostraLocalizar(this, *grade_, sessao);
}

bool JanelaSeletor::TeclaDaJanela(QKeyEvent* k, bool altFEmEdicao) {
    // The keypad flag is dropped so that it does not spoil the exact modifier comparisons below.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    const bool editando = grade_ && grade_->EmEdicao();
    if (k->key() == Qt::Key_F2 && editando) return true;
    if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !editando) {
        close();
        return true;
    }
    if (k->key() == Qt::Key_F && m == Qt::AltModifier && (altFEmEdicao || !editando)) {
        FechaPelaTecla();
        return true;
    }
    return false;
}

void JanelaSeletor::FechaPelaTecla() {
    if (grade_) grade_->CancelEdit();
    close();
}

void JanelaSeletor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    // The zero timer waits for the event loop, so the hook may close the window without doing so
    // inside its own show. A second show before the timer fires queues another call, which the
    // inner test stops.
    QTimer::singleShot(0, this, [this] {
        if (ativado_) return;
        ativado_ = true;
        PrimeiraAtivacao();
    });
}

void JanelaSeletor::done(int r) {
    if (!descarregado_) {
        // Marked before the hook runs, so a close that Descarrega itself sets off does not unload
        // twice.
        descarregado_ = true;
        Descarrega();
    }
    QDialog::done(r);
}

}  // namespace ledra::ui
