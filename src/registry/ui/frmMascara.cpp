#include "registry/ui/frmMascara.h"

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace ledra::ui {

frmMascara::frmMascara(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), mascaras_(sessao) {
    setWindowTitle(QStringLiteral("Máscara dos grupos de contas"));
    MontaGrade(std::make_shared<planilha::Pasta>());
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(380, 330);
    // At the right edge of the program's screen (the one its owner is on), out of the chart
    // editor's way.
    if (QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        move(r.right() - width() - 23, r.top() + 96);
    }

    planilha::Pasta& p = grade_->SS();
    p.SetMaxRow(9);
    p.SetMaxCol(2);
    p.SetColText(1, "Campo");
    p.SetColText(2, "Formato");
    p.SetColWidth(1, 2200);
    p.SetColWidth(2, 2600);
    for (int n = 1; n <= 9; ++n) p.SetTextRC(n, 1, "Máscara Grupo " + std::to_string(n));
    try {
        mascaras_.Carrega();
    } catch (const db::LeituraRecusada& e) {
        // Kept out by another station's save, the masks are not known: told, and the window
        // closes as soon as it shows rather than offer nine empty masks to be stored.
        recusada_ = true;
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }

    // "Fechar" closes as the title bar does: the mask being typed is taken first (done).
    connect(fechar_, &QPushButton::clicked, this, [this] { close(); });
    // The labels are not typed in: only the masks of column 2.
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString&, bool& cancela) {
        int linha = 0, coluna = 0;
        grade_->GetActiveCell(linha, coluna);
        if (coluna != 2 || linha < 1 || linha > 9) cancela = true;
    });
    connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& texto, bool& cancela) {
        int linha = 0, coluna = 0;
        grade_->GetActiveCell(linha, coluna);
        std::string t = texto.toStdString();
        if (!mascaras_.TerminaEdicao(linha, t)) {
            cancela = true;  // the cell keeps the group's mask
            grade_->RecusaEdicao();
            return;
        }
        texto = QString::fromStdString(t);
    });
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        // the press on "Fechar" is no leave: its click ends the edit as the close ends it, a mask
        // refused keeping the window
        if (QApplication::focusWidget() == fechar_) return;
        grade_->EndEdit();
        Grava();
    });
    FiltraTeclas();
    AcompanhaAtivacao(this);
}

void frmMascara::Preenche() {
    planilha::Pasta& p = grade_->SS();
    p.SetRowMode(!s_.Opcionais[6]);
    for (int n = 1; n <= 9; ++n) p.SetTextRC(n, 2, mascaras_.Mascaras()[static_cast<size_t>(n - 1)]);
    grade_->SetActiveCell(1, 2);
}

bool frmMascara::event(QEvent* e) {
    // Every activation shows the stored masks again (back from the calculator, say); back from
    // another program or a restore, the grid stays as the person left it. Masks typed and not yet
    // stored (a save given up or refused by the disk) are what the grid shows already: the cursor
    // stays on the cell the person was typing in, for the next keys.
    if (e->type() == QEvent::WindowActivate && !grade_->EmEdicao() && !VoltaDeFora(this) && !mascaras_.Alterado()) {
        try {
            mascaras_.Carrega();
        } catch (const std::exception&) {
        }
        Preenche();
    }
    return JanelaSeletor::event(e);
}

bool frmMascara::Grava() {
    // A failure has been reported; the masks stay changed, so leaving tries again.
    return mascaras_.Grava();
}

bool frmMascara::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (TeclaDaJanela(k)) return true;
    }
    return JanelaSeletor::eventFilter(o, e);
}

void frmMascara::FechaPelaTecla() { close(); }

void frmMascara::PrimeiraAtivacao() {
    if (recusada_) reject();
}

// However the window closes ("Fechar", Alt+F, the title bar), the mask being typed is taken as
// Enter takes it and stored with the others; one its rule refuses keeps the window on the cell.
// The masks are stored before the window goes: a save that did not go in (given up while it
// waited for another station, or refused by the disk, which has been told) keeps the window with
// the masks typed (still changed) and the cursor where it was, asks nothing, and leaving it tries
// again.
void frmMascara::done(int r) {
    if (!EncerraEdicaoParaComando(grade_)) return;
    if (!Grava()) return;
    JanelaSeletor::done(r);
}

void MostraFrmMascara(Sessao& sessao, QWidget* dono) {
    frmMascara janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
