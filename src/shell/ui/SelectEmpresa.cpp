/*
 * Shows the engine's company list in a read-only grid beside a three-character code box, and keeps
 * the two in step. A move in the grid goes to the engine, whose code text is then written to the
 * box; a code typed in the box goes to the engine, which answers with the text to show. Enter,
 * right click and the select button each ask the engine for a result, and one place decides from
 * it whether the window closes. The list is loaded in the constructor, but the cursor is placed at
 * the first show, which may instead close the window.
 */
#include "shell/ui/SelectEmpresa.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

namespace {
// One function shared by all windows of this class, built at first use and empty until
// DefineLocalizador sets it. Localiza passes it on as it is.
SelectEmpresa::Localizador& LocalizadorInstalado() {
    static SelectEmpresa::Localizador l;
    return l;
}
}  // namespace

void SelectEmpresa::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }

SelectEmpresa::SelectEmpresa(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de Empresas"));
    sel_.Carrega();

    MontaGrade(sel_.GradeCompartilhada());
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);
    planilha::Pasta& p = grade_->SS();
    p.SetColWidth(1, 600);
    p.SetColWidth(2, 5200);
    p.SetColWidth(3, 2600);

    rotuloRegistro_ = new QLabel(QStringLiteral("&Registro"), this);
    registro_ = new QLineEdit(QString::fromStdString(sel_.TextoCodigo()), this);
    registro_->setMaxLength(3);
    registro_->setFixedWidth(60);
    rotuloRegistro_->setBuddy(registro_);
    // The buddy link serves the Alt+R key only, so the filter gives a mouse press on the label the
    // same effect.
    rotuloRegistro_->installEventFilter(this);
    SelecionaAoEntrar(registro_, {.caracteres = 3});
    registro_->installEventFilter(this);

    ok_ = Botao(QStringLiteral("&Selecionar"));
    ordenar_ = Botao(QStringLiteral("&Ordenar"));
    localizar_ = Botao(QStringLiteral("&Localizar"));
    fechar_ = Botao(QStringLiteral("Fechar"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rotuloRegistro_);
    botoes->addWidget(registro_);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(ordenar_);
    botoes->addWidget(localizar_);
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(640, 420);

    connect(ok_, &QPushButton::clicked, this, &SelectEmpresa::Seleciona);
    connect(ordenar_, &QPushButton::clicked, this, &SelectEmpresa::Ordena);
    connect(localizar_, &QPushButton::clicked, this, &SelectEmpresa::Localiza);
    connect(fechar_, &QPushButton::clicked, this, &SelectEmpresa::Fecha);
    connect(registro_, &QLineEdit::returnPressed, this, &SelectEmpresa::ValidaCodigo);
    // Leaving the box takes the code; the focus only lent (a box, another program) leaves it as typed.
    AoDeixar(registro_, [this] {
        // setText clears the modified mark, so text written here from the grid's row is not
        // checked, only text the user typed.
        if (registro_->isModified()) ValidaCodigo();
    });
    connect(grade_, &GradePlanilha::SelChange, this, &SelectEmpresa::AoMudarSelecao);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &SelectEmpresa::TeclaGrade);
    connect(grade_, &GradePlanilha::MouseDownEvent, this, &SelectEmpresa::MouseGrade);
    connect(grade_, &GradePlanilha::GotFocus, this, [this] { sel_.PosicionaCursor(); });

    // Alt+F closes like the close box: RetornoSelecao stays empty, IndiceSelecao as it was.
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &QDialog::reject);
}

void SelectEmpresa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    ativado_ = true;
    if (sel_.FechaAoAtivar()) {
        // Queued, because exec() has no event loop to end yet while the window is being shown.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    sel_.PosicionaCursor();
    grade_->SetFocus();
}

bool SelectEmpresa::eventFilter(QObject* o, QEvent* e) {
    if (o == rotuloRegistro_ && e->type() == QEvent::MouseButtonPress) {
        registro_->setFocus(Qt::MouseFocusReason);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void SelectEmpresa::keyPressEvent(QKeyEvent* e) {
    // Esc is the close button, which also clears the code handed back (the close box keeps it)
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // QDialog's own Esc goes to reject() without telling the engine, so the key is taken
        // before the base class sees it.
        Fecha();
        return;
    }
    JanelaSeletor::keyPressEvent(e);
}

void SelectEmpresa::AoMudarSelecao() {
    sel_.AoMudarSelecao();
    registro_->setText(QString::fromStdString(sel_.TextoCodigo()));
}

void SelectEmpresa::ValidaCodigo() {
    // not modified before a message can take the focus: leaving the box must not check it twice
    registro_->setModified(false);
    const std::string novo = sel_.DigitaCodigo(registro_->text().toStdString());
    registro_->setText(QString::fromStdString(novo));
    registro_->setModified(false);
    registro_->setSelection(0, 3);
    // a code refused keeps the focus in the box, also when it was left by Tab or a click
    if (sel_.CodigoRecusado())
        QTimer::singleShot(0, registro_, [this] {
            // Runs from the event loop, once the focus change that led here has finished; set at
            // once, the focus could still pass to the widget clicked.
            registro_->setFocus(Qt::OtherFocusReason);
            registro_->setSelection(0, 3);
        });
}

void SelectEmpresa::TeclaGrade(int& codigo, int& shift) {
    if (codigo == TeclaEnter && shift == 0) {
        // codigo is a reference, so the caller gets 0 back in place of the Enter.
        codigo = 0;
        Conclui(sel_.Enter());
    }
}

void SelectEmpresa::MouseGrade(int botao, int shift, long x, long y) {
    if (botao != 2) return;
    int linha = 0, coluna = 0;
    grade_->TwipsToRC(x, y, linha, coluna);
    Conclui(sel_.CliqueDireito(linha, coluna));
}

void SelectEmpresa::Conclui(SelecaoEmpresa::Resultado r) {
    // With another result the window stays open and the user can go on choosing.
    if (r == SelecaoEmpresa::Resultado::Fecha) accept();
}

void SelectEmpresa::Seleciona() {
    // Alt+S leaves the code box as a click does: the code typed there is gone to first.
    if (RecusaAoDeixar(s_, ok_)) return;
    Conclui(sel_.Seleciona());
}

void SelectEmpresa::Ordena() {
    sel_.Ordena();
    grade_->SetFocus();
}

void SelectEmpresa::Localiza() {
    sel_.PreparaLocalizar();
    MostraLocalizador(LocalizadorInstalado(), s_);
    grade_->SetFocus();
    sel_.AoMudarSelecao();
    // The search may stop in another column: an engine cursor at row 7, column 3 is moved to row
    // 7, column 2, and the engine is told again.
    if (sel_.ColunaCursor() != 2) {
        grade_->SetActiveCell(sel_.LinhaCursor(), 2);
        sel_.AoMudarSelecao();
    }
    sel_.PosicionaCursor();
    registro_->setText(QString::fromStdString(sel_.TextoCodigo()));
}

void SelectEmpresa::Fecha() {
    // Alt+F skips this call and goes straight to reject(), which is the whole difference between
    // the two ways out.
    sel_.Fecha();
    reject();
}

void SelectEmpresa::Descarrega() { sel_.Descarrega(); }

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectEmpresa(Sessao& sessao, QWidget* pai) {
    ui::SelectEmpresa janela(sessao, pai);
    // The code exec() returns is not looked at: the text left in the session tells a pick from a
    // plain close.
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
