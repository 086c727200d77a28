/*
 * Shows the engine's batch list in a grid with a code box, either for picking a batch or for
 * printing the list, the mode deciding which buttons appear. Until a queued activation has run
 * after the first show, grid moves, keys and most buttons are ignored, so the engine's cursor is
 * not disturbed while the window comes up. From then on the engine follows the grid's cell and the
 * box shows its text. One flag records that the engine already knows how the window ends, so that
 * closing does not report it a second time.
 */
#include "shell/ui/SelectLote.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {
SelectLote::Localizador& LocalizadorInstalado() {
    static SelectLote::Localizador l;
    return l;
}
// Empty until DefineImpressor sets it; Imprime tests it and otherwise prints through the grid
// itself.
SelectLote::Impressor& ImpressorInstalado() {
    static SelectLote::Impressor i;
    return i;
}
}  // namespace

void SelectLote::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }
void SelectLote::DefineImpressor(Impressor i) { ImpressorInstalado() = std::move(i); }

SelectLote::SelectLote(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de capas de lote"));
    sel_.Carrega();

    MontaGrade(sel_.PastaGrade());

    rotuloRegistro_ = new QLabel(QStringLiteral(" &Registro:"), this);
    registro_ = new QLineEdit(QString::fromStdString(sel_.TextoRegistro()), this);
    registro_->setMaxLength(3);
    registro_->setFixedWidth(60);
    SelecionaAoEntrar(registro_, {.caracteres = 3});
    rotuloRegistro_->setBuddy(registro_);
    moldura_->AtalhoZ(grade_->Visao());

    selecionar_ = Botao(QStringLiteral("&Selecionar"));
    ordenar_ = Botao(QStringLiteral("Or&denar"));
    ordenar_->setToolTip(QStringLiteral("Ordenar Registros em Ordem Crescente"));
    localizar_ = Botao(QStringLiteral("&Localizar"));
    localizar_->setToolTip(QStringLiteral("Localizar Registro"));
    imprimir_ = Botao(QStringLiteral("      &Imprimir"));
    fechar_ = Botao(QStringLiteral("Fechar"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rotuloRegistro_);
    botoes->addWidget(registro_);
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(ordenar_);
    botoes->addWidget(localizar_);
    botoes->addWidget(imprimir_);
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(760, 420);

    const bool impressao = sel_.Impressao();
    // In print mode Imprimir takes the place of Localizar and Selecionar; Ordenar and Fechar stay
    // in both modes.
    imprimir_->setVisible(impressao);
    localizar_->setVisible(!impressao);
    selecionar_->setVisible(!impressao);

    connect(selecionar_, &QPushButton::clicked, this, &SelectLote::Escolhe);
    connect(ordenar_, &QPushButton::clicked, this, &SelectLote::Ordena);
    connect(localizar_, &QPushButton::clicked, this, &SelectLote::Localiza);
    connect(imprimir_, &QPushButton::clicked, this, &SelectLote::Imprime);
    connect(fechar_, &QPushButton::clicked, this, &SelectLote::Fecha);
    // Leaving the box takes the batch and goes to the grid; the focus only lent (a box, another
    // program) leaves it as typed, the focus coming back to it.
    AoDeixar(registro_, [this] {
        // MostraRegistro clears the modified mark, so a code already taken by Enter is not taken
        // again when the focus then leaves the box.
        if (registro_->isModified()) ValidaRegistro();
    });
    connect(grade_, &GradePlanilha::SelChange, this, &SelectLote::AoMudarSelecao);
    connect(grade_, &GradePlanilha::MouseDownEvent, this, &SelectLote::AoPressionarMouse);
    connect(grade_, &GradePlanilha::GotFocus, this, [this] {
        if (!ativado_) return;
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        // The cursor is restored only where grid and engine disagree, so coming back to the same
        // cell changes nothing.
        if (r != sel_.LinhaCursor() || c != sel_.ColunaCursor()) sel_.RestauraCursor();
    });

    FiltraTeclas();
}

void SelectLote::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    // Ativa sets the flag, not this method, so two shows in a row can queue it twice; its own test
    // stops the second run.
    QTimer::singleShot(0, this, &SelectLote::Ativa);
}

void SelectLote::Ativa() {
    if (ativado_) return;
    // Set before the cursor is restored, because AoMudarSelecao drops the grid's changes while
    // this is false.
    ativado_ = true;
    if (sel_.FechaAoAtivar()) {
        // Called directly, as the timer has already brought us into exec()'s event loop.
        reject();
        return;
    }
    sel_.RestauraCursor();
    grade_->ShowActiveCell();
    MostraRegistro();
    grade_->SetFocus();
}

void SelectLote::MostraRegistro() {
    registro_->setText(QString::fromStdString(sel_.TextoRegistro()));
    registro_->setModified(false);
}

void SelectLote::AoMudarSelecao() {
    if (!ativado_) return;
    sel_.AcompanhaCursor();
    MostraRegistro();
}

bool SelectLote::eventFilter(QObject* o, QEvent* e) {
    if (o == rotuloRegistro_ && e->type() == QEvent::MouseButtonPress) {
        registro_->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (e->type() == QEvent::KeyPress && isVisible())
        if (Tecla(o, static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

bool SelectLote::Tecla(QObject* o, QKeyEvent* e) {
    if (!ativado_) return false;
    const int k = e->key();
    // Enter on the numeric pad carries the keypad modifier and would fail the test for no
    // modifier.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m == Qt::NoModifier) {
        if (o == registro_) ValidaRegistro();
        else if (sel_.PodeEscolher()) Escolhe();
        // Swallowed even when no pick is allowed, so that Enter does not go on to the dialog and
        // press a button.
        return true;
    }
    if (k == Qt::Key_Escape && m == Qt::NoModifier) {
        // Esc reports the close button's way out, while Alt+F below reports a close without a
        // choice.
        Fecha();
        return true;
    }
    if (k == Qt::Key_F && m == Qt::AltModifier) {
        reject();
        return true;
    }
    return false;
}

void SelectLote::ValidaRegistro() {
    sel_.DigitaLote(registro_->text().toStdString());
    // Comes before SetFocus: the mark must be clear when the box loses the focus, or this method
    // would run again.
    MostraRegistro();
    grade_->SetFocus();
}

void SelectLote::Conclui(SelecaoLote::Resultado r) {
    if (r != SelecaoLote::Resultado::Fecha) {
        grade_->SetFocus();
        return;
    }
    // Selecting has already told the engine, so a later reject() must not report a close without a
    // choice.
    fechando_ = true;
    accept();
}

void SelectLote::Escolhe() {
    if (!ativado_ || !sel_.PodeEscolher()) return;
    // Alt+S leaves the code box as a click does: the code typed there is gone to first.
    if (RecusaAoDeixar(s_, selecionar_)) return;
    Conclui(sel_.Escolhe());
}

void SelectLote::AoPressionarMouse(int botao, int shift, long x, long y) {
    // Only button 2 picks, and only under the same condition as Enter and the select button.
    if (botao != 2 || !ativado_ || !sel_.PodeEscolher()) return;
    int linha = 0, coluna = 0;
    grade_->TwipsToRC(x, y, linha, coluna);
    Conclui(sel_.EscolheNaCelula(linha, coluna));
}

void SelectLote::Ordena() {
    if (!ativado_) return;
    sel_.Ordena();
    MostraRegistro();
    grade_->SetFocus();
}

void SelectLote::Localiza() {
    if (!ativado_) return;
    sel_.PreparaLocalizar();
    MostraLocalizador(LocalizadorInstalado(), s_);
    // Must come before SetFocus: the GotFocus handler restores the engine's cursor where the two
    // cells differ, which could undo the move made by the search.
    sel_.AcompanhaCursor();
    grade_->SetFocus();
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // A search that stops in another column keeps its row and moves to the description column; the
    // engine then follows once more.
    if (c != SelecaoLote::ColDescricao) {
        grade_->SetActiveCell(sel_.LinhaCursor(), SelecaoLote::ColDescricao);
        sel_.AcompanhaCursor();
    }
    MostraRegistro();
}

void SelectLote::Imprime() {
    if (!ativado_ || !sel_.Impressao()) return;
    if (sel_.PreparaImpressao()) {
        // Lets pending paints and events run on the prepared grid before it is printed.
        QApplication::processEvents();
        if (ImpressorInstalado()) ImpressorInstalado()(*grade_);
        else grade_->FilePrint(true);
    }
    // Runs also when the preparation returned false and nothing was printed.
    sel_.TerminaImpressao();
    QApplication::processEvents();
}

void SelectLote::Fecha() {
    sel_.Fecha();
    // Set so that the engine, told by sel_.Fecha() above, does not hear of a second kind of close.
    fechando_ = true;
    QDialog::reject();
}

// QDialog sends the close box here too, so this one override covers the ways out that did not go
// through the engine. The flag makes a repeated call harmless to the engine's state, as
// FechaSemEscolha runs at most once.
void SelectLote::reject() {
    // Alt+F, the close box, a failed load: nothing picked, IndiceSelecao as it was.
    if (!fechando_) sel_.FechaSemEscolha();
    fechando_ = true;
    QDialog::reject();
}

void SelectLote::Descarrega() { sel_.Descarrega(); }

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectLote(Sessao& sessao, QWidget* pai) {
    ui::SelectLote janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
