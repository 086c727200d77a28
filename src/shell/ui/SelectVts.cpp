/*
 * Shows an auxiliary table in a grid that cannot be edited and hands back the row picked through
 * Sessao::RetornoSelecao. The constructor opens the table through the engine before any widget
 * exists, and that result decides the rest: a dialog whose table did not open rejects itself after
 * its first show. OK, Enter, Alt+K and a double click meet in Ok(), which asks the engine to take
 * the active row; the Cancel button, Esc and the close box meet in Cancelar().
 */
#include "shell/ui/SelectVts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

namespace {
constexpr int TeclaF5 = 116;
}

// Members are built in declaration order, so sel_ must stay declared before abertura_, whose value
// comes from calling Abre() on it.
SelectVts::SelectVts(Sessao& sessao, QWidget* pai)
    : QDialog(pai), s_(sessao), sel_(sessao), abertura_(sel_.Abre()) {
    setModal(true);
    setWindowTitle(QString::fromStdString(sel_.Titulo()));

    grade_ = new GradePlanilha(this);
    grade_->DefinePasta(sel_.PastaCompartilhada());
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);

    localizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    localizar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);
    const bool especial = s_.TabelaVtsEspecial;
    ok_->setDefault(especial);
    ok_->setAutoDefault(especial);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(localizar_);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addWidget(grade_, 1);
    raiz->addLayout(botoes);

    connect(ok_, &QPushButton::clicked, this, &SelectVts::Ok);
    connect(cancelar_, &QPushButton::clicked, this, &SelectVts::Cancelar);
    connect(localizar_, &QPushButton::clicked, this, &SelectVts::Localizar);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &SelectVts::TeclaGrade);
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int) {
        if (s_.TabelaVtsEspecial && linha > 0) Ok();
    });
    // a click puts the cursor on column 2 of the clicked row
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long x, long y) {
        // The position arrives in twips and is turned into a cell first. Only button 1 on rows 1
        // to MaxRowS(1) moves the cursor, so a click outside the data leaves it where it was.
        int linha = 0, coluna = 0;
        grade_->TwipsToRC(x, y, linha, coluna);
        if (botao == 1 && linha >= 1 && linha <= sel_.Pasta().MaxRowS(1)) grade_->SetActiveCell(linha, 2);
    });
    auto* altK = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_K), this);
    connect(altK, &QShortcut::activated, this, &SelectVts::Ok);

    // Dimensiona dereferences sel_.Tabela(), so it runs only for an opened table.
    if (Aberta()) Dimensiona();
}

// Table measures are in twips and become pixels here. The window adds 180 twips across and 990
// down for margins and buttons: at 15 twips a pixel, 12 and 66 pixels.
void SelectVts::Dimensiona() {
    const DefTabelaVts* t = sel_.Tabela();
    const int largura = grade_->PixelsDeTwips(t->larguraGrade);
    const bool barra = grade_->Visao() && grade_->Visao()->horizontalScrollBar()->isVisible();
    const int altura = grade_->PixelsDeTwips(sel_.AlturaGrade(barra));
    grade_->setMinimumSize(largura, altura);
    resize(largura + grade_->PixelsDeTwips(180), altura + grade_->PixelsDeTwips(990));
}

void SelectVts::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    ativado_ = true;
    if (!Aberta()) {
        // exec() shows the dialog before it enters its event loop, so a reject made directly in
        // the show event would have no loop to end; the zero timer delays it until the loop runs.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

// Keys with a modifier pass untouched. A handled key is written back as 0 through the reference,
// before the action that may close the dialog.
void SelectVts::TeclaGrade(int& codigo, int& shift) {
    if (shift != 0) return;
    if (codigo == TeclaEnter) {
        codigo = 0;
        Ok();
    } else if (codigo == TeclaEsc) {
        codigo = 0;
        Cancelar();
    } else if (codigo == TeclaF5) {
        codigo = 0;
        Localizar();
    }
}

void SelectVts::Ok() {
    if (!Aberta()) return;
    int linha = 1, coluna = 1;
    grade_->GetActiveCell(linha, coluna);
    if (sel_.Seleciona(linha)) {
        accept();
        return;
    }
    // The engine refused the row, so the dialog stays open for another choice.
    grade_->SetFocus();
}

void SelectVts::Cancelar() {
    sel_.Cancela();
    // The base version is called by name because the override of reject() leads back here and
    // would recurse.
    QDialog::reject();
}

void SelectVts::reject() { Cancelar(); }

void SelectVts::Localizar() {
    sel_.Localiza();
    grade_->SetFocus();
}

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectVts(Sessao& sessao, QWidget* pai) {
    ui::SelectVts janela(sessao, pai);
    if (!janela.Aberta()) {
        // RetornoSelecao still holds the table id and code that came in; clearing it keeps the
        // caller from reading its own request as a pick.
        sessao.RetornoSelecao.clear();
        return {};
    }
    if (!sessao.TabelaVtsEspecial) {
        if (!janela.Regras().Seleciona(janela.Regras().LinhaCursor())) sessao.RetornoSelecao.clear();
        return sessao.RetornoSelecao;
    }
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
