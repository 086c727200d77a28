#include "shell/ui/SelectConta.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

namespace {
SelectConta::Localizador& LocalizadorInstalado() {
    static SelectConta::Localizador l;
    return l;
}
}  // namespace

void SelectConta::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }

SelectConta::SelectConta(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), sel_(sessao) {
    sel_.Carrega();
    const SelecaoConta::Modo modo = sel_.ModoJanela();
    QString titulo = QStringLiteral("Seleção de Conta");
    if (modo == SelecaoConta::Modo::Lalur) titulo += QStringLiteral(": Modelo LALUR");
    setWindowTitle(titulo);

    MontaGrade(sel_.PastaGrade());
    moldura_->AtalhoZ(grade_->Visao());

    selecionar_ = Botao(QStringLiteral("&Selecionar"));
    localizar_ = Botao(QStringLiteral("&Localizar"));
    marcar_ = Botao(QStringLiteral("&Marcar"));
    fechar_ = Botao(QStringLiteral("Fechar"));
    static const char* const dicas[] = {"Indica conta para adição", "Indica conta para exclusão",
                                        "Remove marca de adição e/ou exclusão"};
    static const char* const textos[] = {"+", "-", "x"};
    static const char* const rotulos[] = {"Tecla &+", "Tecla &-", "Tecla &x"};
    auto* sinais = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        sinais_[i] = Botao(QString::fromUtf8(textos[i]));
        sinais_[i]->setToolTip(QString::fromUtf8(dicas[i]));
        sinais_[i]->setFixedWidth(32);
        rotulosSinal_[i] = new QLabel(QString::fromUtf8(rotulos[i]), this);
        rotulosSinal_[i]->setBuddy(sinais_[i]);
        sinais->addWidget(sinais_[i], i, 0);
        sinais->addWidget(rotulosSinal_[i], i, 1);
    }

    auto* botoes = new QVBoxLayout;
    botoes->addWidget(selecionar_);
    botoes->addWidget(marcar_);
    botoes->addWidget(localizar_);
    botoes->addLayout(sinais);
    botoes->addStretch();
    botoes->addWidget(fechar_);
    Dispoe(new QHBoxLayout(this), botoes);
    resize(760, 480);

    // The three roles: the sign buttons and their key hints only for LALUR marking (which has no
    // Selecionar), the Marcar button only for marking.
    const bool lalur = modo == SelecaoConta::Modo::Lalur;
    for (int i = 0; i < 3; ++i) {
        sinais_[i]->setVisible(lalur);
        rotulosSinal_[i]->setEnabled(lalur);
    }
    selecionar_->setVisible(!lalur);
    marcar_->setVisible(modo == SelecaoConta::Modo::Marcacao);

    connect(selecionar_, &QPushButton::clicked, this, &SelectConta::Confirma);
    connect(marcar_, &QPushButton::clicked, this, &SelectConta::Marca);
    connect(localizar_, &QPushButton::clicked, this, &SelectConta::Localiza);
    connect(fechar_, &QPushButton::clicked, this, &SelectConta::Fecha);
    connect(sinais_[0], &QPushButton::clicked, this, [this] { Sinal('+'); });
    connect(sinais_[1], &QPushButton::clicked, this, [this] { Sinal('-'); });
    connect(sinais_[2], &QPushButton::clicked, this, [this] { Sinal('x'); });
    connect(grade_, &GradePlanilha::SelChange, this, [this] { sel_.AcompanhaCursor(); });
    connect(grade_, &GradePlanilha::DblClick, this, &SelectConta::AoClicarDuplo);
    connect(grade_, &GradePlanilha::MouseDownEvent, this, &SelectConta::AoPressionarMouse);
    connect(grade_, &GradePlanilha::GotFocus, this, &SelectConta::AoGanharFoco);

    FiltraTeclas();
}

void SelectConta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    // The activation runs once the window is on screen (its message may need it there).
    QTimer::singleShot(0, this, &SelectConta::Ativa);
}

void SelectConta::Ativa() {
    if (ativado_) return;
    ativado_ = true;
    sel_.Ativa();
    if (sel_.ListaVazia()) {
        localizar_->setEnabled(false);
        selecionar_->setEnabled(false);
        grade_->setEnabled(false);
        return;
    }
    grade_->SetFocus();
}

void SelectConta::AoGanharFoco() {
    if (!ativado_ || sel_.Carregando()) return;
    // Back on the current cell, unless the grid is already there (a selection of several rows
    // made before a button was pressed stays).
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    if (r != sel_.LinhaAtual() || c != sel_.ColunaAtual()) sel_.RestauraCursor();
}

bool SelectConta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        if (Tecla(static_cast<QKeyEvent*>(e))) return true;
    }
    return QDialog::eventFilter(o, e);
}

bool SelectConta::Tecla(QKeyEvent* e) {
    if (!ativado_ || sel_.Carregando()) return false;
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    const Qt::KeyboardModifiers semTeclado = m & ~Qt::KeypadModifier;
    const bool lalur = sel_.ModoJanela() == SelecaoConta::Modo::Lalur;
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && semTeclado == Qt::NoModifier) {
        Confirma();
        return true;
    }
    if (k == Qt::Key_Escape && semTeclado == Qt::NoModifier) {
        Fecha();
        return true;
    }
    if (k == Qt::Key_F && semTeclado == Qt::AltModifier) {
        reject();
        return true;
    }
    if (k == Qt::Key_Space && semTeclado == Qt::NoModifier) {
        if (sel_.ModoJanela() == SelecaoConta::Modo::Marcacao) Marca();
        else if (lalur) Sinal('x');
        return true;
    }
    // The sign keys are the numeric keypad's "+" and "-" only, never the main-row keys.
    if (lalur && (m & Qt::KeypadModifier) && k == Qt::Key_Plus) {
        Sinal('+');
        return true;
    }
    if (lalur && (m & Qt::KeypadModifier) && k == Qt::Key_Minus) {
        Sinal('-');
        return true;
    }
    if (lalur && k == Qt::Key_X && semTeclado == Qt::NoModifier) {
        Sinal('x');
        return true;
    }
    // Ctrl alone with a main-row digit, in the grid: to the group.
    if (m == Qt::ControlModifier && k >= Qt::Key_1 && k <= Qt::Key_9 && grade_->isAncestorOf(QApplication::focusWidget())) {
        sel_.PulaGrupo(k - Qt::Key_0);
        return true;
    }
    return false;
}

void SelectConta::Conclui(SelecaoConta::Resultado r) {
    if (r != SelecaoConta::Resultado::Fecha) {
        if (grade_->isEnabled()) grade_->SetFocus();
        return;
    }
    fechando_ = true;
    // Closed at once: the keys typed on after the pick are the window's that opened the picker
    // (a list's next row, a box the action opened), not the closing picker's, which would take
    // them while it let events through first.
    accept();
}

void SelectConta::Confirma() {
    if (!ativado_) return;
    Conclui(sel_.Confirma());
}

void SelectConta::Marca() {
    if (!ativado_) return;
    sel_.Marca();
    grade_->SetFocus();
}

void SelectConta::Sinal(char sinal) {
    if (!ativado_) return;
    sel_.Sinal(sinal);
    grade_->SetFocus();
}

void SelectConta::Localiza() {
    if (!ativado_ || sel_.ListaVazia()) return;
    sel_.PreparaLocalizar();
    MostraLocalizador(LocalizadorInstalado(), s_);
    sel_.AcompanhaCursor();
    grade_->SetFocus();
}

void SelectConta::AoClicarDuplo(int linha, int coluna) {
    if (linha >= 1 && coluna >= 1) Confirma();
}

void SelectConta::AoPressionarMouse(int botao, int shift, long x, long y) {
    if (botao != 2 || !ativado_) return;
    int linha = 0, coluna = 0;
    grade_->TwipsToRC(x, y, linha, coluna);
    Conclui(sel_.ConfirmaNaLinha(linha));
}

void SelectConta::Fecha() {
    sel_.Fecha();
    fechando_ = true;
    QDialog::reject();
}

void SelectConta::reject() {
    // Alt+F and the close box: nothing picked, the other hand-over values as they are.
    if (!fechando_) sel_.FechaSemEscolha();
    fechando_ = true;
    QDialog::reject();
}

void SeletorContaQt::MostraSelectConta(Sessao& sessao) {
    SelectConta janela(sessao, dono_);
    janela.exec();
}

}  // namespace ledra::ui
