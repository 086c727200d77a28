#include "maintenance/ui/JanelaManutencao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

QPushButton* JanelaManutencao::Botao(const QString& texto, const QString& nome) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QToolButton* JanelaManutencao::BotaoPasta(QWidget* pai, const QString& nome, const char* dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QString::fromUtf8(dica));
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

BarraProgresso JanelaManutencao::DesenhaEm(QProgressBar* barra) {
    return [barra](int percentual, const std::string& texto) {
        barra->setValue(percentual);
        barra->setFormat(texto.empty() ? QStringLiteral("%p%") : QString::fromStdString(texto));
        QApplication::processEvents();
    };
}

void JanelaManutencao::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        close();
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F10) {
        JanelaSeletor::MostraCalculadora(this);
        return;
    }
    QDialog::keyPressEvent(e);
}

void JanelaManutencao::reject() {
    if (Executando()) return;
    QDialog::reject();
}

void JanelaManutencao::closeEvent(QCloseEvent* e) {
    if (Executando()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace ledra::ui
