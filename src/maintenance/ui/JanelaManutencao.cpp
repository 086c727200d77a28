/*
 * Gives the maintenance windows their common buttons, progress bar and closing rules. A derived
 * window builds its rows with the helpers, brackets a run with IniciaExecucao and TerminaExecucao,
 * and answers Executando(), which is what blocks closing while the run pumps events through the
 * function made by DesenhaEm.
 */
#include "maintenance/ui/JanelaManutencao.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>

#include <utility>
#include <QToolButton>

#include "platform/Progresso.h"
#include "platform/ui/TeclasDaJanela.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

JanelaManutencao::JanelaManutencao(QWidget* pai) : QDialog(pai) {
    // Alt+F closes the window from a cell being typed too, the cell ended first as Enter ends it
    TeclasProprias(this, {Qt::ALT | Qt::Key_F});
}

QPushButton* JanelaManutencao::Botao(const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QToolButton* JanelaManutencao::BotaoPasta(QWidget* pai, const QString& nome, const char* dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QString::fromUtf8(dica));
    // Without focus of its own, a click on the button leaves the cursor in the field it serves.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QProgressBar* JanelaManutencao::BarraExecucao() {
    auto* barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("picProgresso"));
    barra->setRange(0, 100);
    barra->setVisible(false);
    return barra;
}

// The returned function keeps the bare pointer, so `barra` must outlive the engine that holds it.
// An empty text shows Qt's own percentage format.
BarraProgresso JanelaManutencao::DesenhaEm(QProgressBar* barra) {
    return [barra](int percentual, const std::string& texto) {
        barra->setValue(percentual);
        barra->setFormat(texto.empty() ? QStringLiteral("%p%") : QString::fromStdString(texto));
        const PassagemDaBomba passagem;  // the run's pass: a key now comes in the middle of it
        QApplication::processEvents();
    };
}

JanelaManutencao::BotoesExecucao JanelaManutencao::LinhaExecutarFechar(QBoxLayout* geral) {
    auto* botoes = new QHBoxLayout;
    BotoesExecucao b{Botao(QStringLiteral("&Executar"), QStringLiteral("ssExecutar")),
                     Botao(QStringLiteral("Fechar"), QStringLiteral("ssFechar"))};
    botoes->addStretch();
    botoes->addWidget(b.executar);
    botoes->addWidget(b.fechar);
    geral->addLayout(botoes);
    connect(b.fechar, &QPushButton::clicked, this, [this] { close(); });
    return b;
}

void JanelaManutencao::IniciaExecucao(QProgressBar* barra, std::initializer_list<QWidget*> travados) {
    // Override cursors form a stack in Qt: each call here needs exactly one TerminaExecucao, or
    // the wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget* w : travados) w->setEnabled(false);
    barra->setValue(0);
    barra->setVisible(true);
    barra->raise();
    QApplication::processEvents();
}

void JanelaManutencao::TerminaExecucao(QProgressBar* barra, std::initializer_list<QWidget*> liberados) {
    QApplication::restoreOverrideCursor();
    barra->setVisible(false);
    for (QWidget* w : liberados) w->setEnabled(true);
}

void JanelaManutencao::PrimeiraAba(QTabBar* abas, std::function<void(int)> clica) {
    abas_ = abas;
    clicaAba_ = std::move(clica);
}

void JanelaManutencao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events come again each time the window reappears, so the flag limits this to the first
    // one. A window that never called PrimeiraAba leaves here with abas_ null.
    if (!abas_ || !primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    abas_->setCurrentIndex(0);
    // Selecting index 0 emits no signal when it is already current, hence the direct call. The
    // callback counts tabs from 1, the tab bar from 0.
    clicaAba_(1);
}

void JanelaManutencao::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void JanelaManutencao::reject() {
    // Esc reaches a dialog as reject(), so the check for a run is needed here as well as in
    // closeEvent.
    if (Executando()) return;
    QDialog::reject();
}

void JanelaManutencao::closeEvent(QCloseEvent* e) {
    if (!ConsenteFechamento()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace ledra::ui
