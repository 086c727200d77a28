/*
 * Lets the user pick a UF from a grid by button, Enter or right click, each asking the rule object
 * sel_ whether the choice stands before the dialog is accepted. Keys are handled in an event
 * filter, ahead of the widget that has the focus. The session's RetornoSelecao carries the current
 * value in and the answer out.
 */
#include "shell/ui/SelectUF.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

SelectUF::SelectUF(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de UF"));
    F10DaJanela(this);  // F10 does nothing here
    sel_.Carrega();

    MontaGrade(sel_.PastaGrade());
    moldura_->AtalhoZ(grade_->Visao());

    selecionar_ = Botao(QStringLiteral("&Selecionar"));
    fechar_ = Botao(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(300, 420);

    connect(selecionar_, &QPushButton::clicked, this, &SelectUF::Escolhe);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &GradePlanilha::MouseDownEvent, this, &SelectUF::AoPressionarMouse);

    FiltraTeclas();
}

void SelectUF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows leave the cursor and the focus where the user had them.
    if (ativado_) return;
    ativado_ = true;
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

bool SelectUF::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Masking the keypad flag makes the keypad's Enter count as a plain one.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        // Enter picks only while the focus is inside the grid. On a button it passes on, so that
        // Enter on "Fechar" is not taken as a pick.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier &&
            grade_->isAncestorOf(QApplication::focusWidget())) {
            Escolhe();
            return true;
        }
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void SelectUF::Escolhe() {
    // A refused choice keeps the window open.
    if (sel_.Escolhe()) accept();
}

void SelectUF::AoPressionarMouse(int botao, int shift, long x, long y) {
    if (botao != 2) return;
    int linha = 0, coluna = 0;
    grade_->TwipsToRC(x, y, linha, coluna);
    // Picks the row under the pointer, which need not be the row of the cursor; the column plays
    // no part.
    if (sel_.EscolheNaLinha(linha)) accept();
}

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectUF(Sessao& sessao, const std::string& atual, QWidget* pai) {
    // Must come before the window is built, because its constructor already loads the rules from
    // the session. Unless something replaces it, the caller gets `atual` back.
    sessao.RetornoSelecao = atual;
    ui::SelectUF janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
