/*
 * Turns the currency grid's events, the digit keys and the buttons into calls on the rule object
 * sel_, whose Resultado decides whether the dialog is accepted. The constructor loads sel_ before
 * building the grid over its workbook, and the first show places the cursor or closes the window.
 * The answer travels through the session's RetornoSelecao, not through the dialog's result.
 */
#include "shell/ui/SelectMoeda.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

SelectMoeda::SelectMoeda(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de Moedas"));
    sel_.Carrega();

    MontaGrade(sel_.GradeCompartilhada());
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);
    grade_->SS().SetColWidth(1, 500);
    grade_->SS().SetColWidth(2, 900);

    ok_ = Botao(QStringLiteral("&Selecionar"));
    fechar_ = Botao(QStringLiteral("Fechar"));
    ok_->setEnabled(sel_.PodeSelecionar());
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(460, 300);

    connect(ok_, &QPushButton::clicked, this, [this] { Conclui(sel_.Seleciona()); });
    connect(fechar_, &QPushButton::clicked, this, [this] {
        sel_.Fecha();
        reject();
    });
    connect(grade_, &GradePlanilha::SelChange, this, [this] { sel_.AoMudarSelecao(); });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) { Conclui(sel_.DuploClique(linha, coluna)); });
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &SelectMoeda::TeclaGrade);
    connect(grade_, &GradePlanilha::MouseDownEvent, this, [this](int botao, int, long x, long y) {
        // Only the right button (2) picks from here. The press comes in twips, so it is turned
        // into a row and column before the rules see it.
        if (botao != 2) return;
        int linha = 0, coluna = 0;
        grade_->TwipsToRC(x, y, linha, coluna);
        Conclui(sel_.CliqueDireito(linha, coluna));
    });
    connect(grade_, &GradePlanilha::GotFocus, this, [this] { sel_.PosicionaCursor(); });
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &QDialog::reject);
}

void SelectMoeda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once, so the flag keeps a later show from moving the cursor
    // again.
    if (ativado_) return;
    ativado_ = true;
    if (sel_.FechaAoAtivar()) {
        // exec() starts its event loop only after the show, so a direct reject here would have no
        // loop to end. The zero timer runs it once the loop is turning.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    sel_.PosicionaCursor();
    grade_->SetFocus();
}

void SelectMoeda::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // column 3 takes what columns 1 and 2 leave, at least 150 twips
    planilha::Pasta& p = grade_->SS();
    // For example, a 6000 twip grid with a 500 twip header, and 20 pixels worth 300, leaves 6000 -
    // 500 - 900 - 500 - 30 - 300 = 3770. A narrow window stops at 150.
    const long largura = grade_->TwipsDePixels(grade_->width()) - p.ColWidth(1) - p.ColWidth(2) - p.HdrWidth() - 30 -
                         grade_->TwipsDePixels(20);
    p.SetColWidth(3, static_cast<int>(std::max(150L, largura)));
}

void SelectMoeda::TeclaGrade(int& codigo, int& shift) {
    // the digits of the main keyboard row only (the keypad has its own numbers)
    if (codigo >= '0' && codigo <= '9' && shift == 0) {
        // '7' - '0' gives 7. The code, held by reference, is then zeroed, as it is for Enter,
        // which picks nothing here.
        sel_.Digito(codigo - '0');
        codigo = 0;
    } else if (codigo == TeclaEnter && shift == 0) {
        codigo = 0;
    }
}

void SelectMoeda::keyPressEvent(QKeyEvent* e) {
    // Serves digits that reach the dialog itself. Keypad digits carry KeypadModifier, so the exact
    // comparison with NoModifier leaves them out.
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9 && e->modifiers() == Qt::NoModifier) {
        sel_.Digito(e->key() - Qt::Key_0);
        return;
    }
    QDialog::keyPressEvent(e);
}

void SelectMoeda::Conclui(SelecaoMoeda::Resultado r) {
    // With any other result the window stays open.
    if (r == SelecaoMoeda::Resultado::Fecha) accept();
}

void SelectMoeda::Descarrega() { sel_.Descarrega(); }

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectMoeda(Sessao& sessao, QWidget* pai) {
    // Emptied before the window exists, so that an answer left by an earlier picker cannot pass
    // for this one's.
    sessao.RetornoSelecao.clear();
    ui::SelectMoeda janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
