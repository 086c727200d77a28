/*
 * Lists the accounts kept for one cost centre in a read-only grid and lets the person add or
 * remove them. ContasDirf does the reading and storing; the window holds the account code of each
 * row in a hidden column and a flag, recarregar_, that says the grid is out of date. The first
 * load is deferred until the window is shown. After that, Insere and Deleta raise the flag and
 * reload only when something has changed, and the reload also switches between the grid and the
 * note for an empty list.
 */
#include "registry/ui/frmDirf.h"

#include "data/Arquivos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ledra::ui {

namespace {

// The hidden column with the account code, by which Deleta identifies the rows. It is also the
// last column, so it bounds the sheet and the range cleared on reload.
constexpr int kColunaCodigo = 4;

}  // namespace

frmDirf::frmDirf(Sessao& sessao, const std::string& centro, QWidget* pai)
    : JanelaSeletor(pai), s_(sessao), dirf_(sessao, centro) {
    setWindowTitle(QString::fromStdString(dirf_.Legenda()));
    MontaGrade(std::make_shared<planilha::Pasta>());
    vazio_ = new QLabel(QStringLiteral("Nenhuma Conta definida para este Centro de Custo."), this);
    vazio_->setAlignment(Qt::AlignCenter);
    vazio_->setFrameShape(QFrame::Box);
    vazio_->setMinimumHeight(120);
    inserir_ = Botao(QStringLiteral("&Inserir"));
    deletar_ = Botao(QStringLiteral("&Deletar"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(inserir_);
    botoes->addWidget(deletar_);
    botoes->addStretch();
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(vazio_);
    Dispoe(raiz, botoes);
    resize(560, 360);
    // At the lower right of the program's screen (the one its owner is on), clear of the register
    // it was opened from. The position is the frame's: the frame (caption and borders, as the
    // window manager drew the owner's, or as it draws them) stays on the screen too.
    if (QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        QMargins m(4, 28, 4, 4);
        // A frame equal to the inner geometry means the owner has no measurable decoration, so the
        // default margins above stay in use.
        if (const QWidget* dono = pai ? pai->window() : nullptr; dono && dono->frameGeometry() != dono->geometry()) {
            const QRect f = dono->frameGeometry(), g = dono->geometry();
            m = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        }
        const QSize moldura = size().grownBy(m);
        // QRect::right() is the last pixel inside, hence the + 1; the 40 leaves a gap at the
        // bottom. On a 1920 by 1040 area at the origin, a 560 by 360 window with the default
        // margins has a 568 by 392 frame and goes to 1919 - 568 + 1 = 1352 across and 1039 - 392 +
        // 1 - 40 = 608 down.
        move(r.right() - moldura.width() + 1, r.bottom() - moldura.height() + 1 - 40);
    }

    planilha::Pasta& p = grade_->SS();
    p.SetMaxCol(kColunaCodigo);
    p.SetColText(1, "Red");
    p.SetColText(2, "Nº da Conta");
    p.SetColText(3, "Descrição");
    p.SetColText(4, "");
    p.SetColWidth(1, 900);
    p.SetColWidth(2, 1800);
    p.SetColWidth(3, 4200);
    p.SetColHidden(kColunaCodigo, true);
    grade_->SetAllowInCellEditing(false);
    grade_->SetShowEditBar(false);
    planilha::CorLinhasPlanilha(p, 0);
    // Only the insert button is settled here; the delete button also depends on there being rows,
    // so CarregaContasDirf sets it at each load.
    const bool grava = dirf_.PodeGravar();
    inserir_->setEnabled(grava);

    // the picker's keys: typed at once after Alt+I, they wait for the picker
    AcaoQueSegue(inserir_, [this] {
        Insere();
        return true;
    });
    connect(deletar_, &QPushButton::clicked, this, &frmDirf::Deleta);
    connect(fechar_, &QPushButton::clicked, this, [this] { close(); });
    FiltraTeclas();
}

void frmDirf::showEvent(QShowEvent* e) {
    JanelaSeletor::showEvent(e);
    if (recarregar_) QTimer::singleShot(0, this, &frmDirf::CarregaContasDirf);
}

void frmDirf::CarregaContasDirf() {
    // The flag is tested again because the call from showEvent is queued: if two were pending, the
    // second would find nothing to do.
    if (!recarregar_) return;
    recarregar_ = false;
    std::vector<LinhaDirf> linhas;
    try {
        linhas = dirf_.Carrega();
    } catch (const std::exception& e) {
        // After a failed read the list stays empty, and the window goes on as it does for a centre
        // without accounts.
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    // Clears by the old row count, before the new one is set, so rows of a longer earlier list do
    // not linger. The max keeps the range valid when the sheet has no rows.
    p.ClearRange(1, 1, std::max(p.MaxRow(), 1), kColunaCodigo, planilha::LimpaTudo);
    for (size_t i = 0; i < linhas.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        p.SetTextRC(r, 1, linhas[i].reduzido);
        p.SetTextRC(r, 2, linhas[i].conta);
        p.SetTextRC(r, 3, linhas[i].descricao);
        p.SetNumberRC(r, kColunaCodigo, static_cast<double>(linhas[i].codigo));
    }
    const bool temLinhas = !linhas.empty();
    // With no rows the sheet's size is left alone; the grid is hidden instead and the note takes
    // its place.
    if (temLinhas) p.SetMaxRow(static_cast<int>(linhas.size()));
    p.SetRepaint(true);
    moldura_->setVisible(temLinhas);
    vazio_->setVisible(!temLinhas);
    deletar_->setEnabled(temLinhas && dirf_.PodeGravar());
    if (temLinhas) {
        grade_->SetActiveCell(1, 1);
        grade_->ShowActiveCell();
        grade_->SetFocus();
    }
}

void frmDirf::Insere() {
    if (!EscolheConta(s_, true, false, false, false, false, true)) return;
    // The picker leaves its choice in the session's ItensSelecionados. Reloading is tied to the
    // number really included, so adding nothing keeps the grid and its cursor as they are.
    const int incluidas = dirf_.Inclui(s_.ItensSelecionados);
    QApplication::processEvents();
    if (incluidas > 0) {
        recarregar_ = true;
        CarregaContasDirf();
    }
}

void frmDirf::Deleta() {
    // Removal needs an explicit yes: any other answer, or no message service to ask with, leaves
    // the list untouched.
    if (!s_.Mensagens || s_.Mensagens->MostraMensagem(88) != RespostaSim) return;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<long> codigos;
    // QtdFaixas is the last index, not a count, hence the <=. With QtdFaixas 1 and ranges 2 to 3
    // and 6 to 6, the codes of rows 2, 3 and 6 are collected, all before the removal and reload
    // change the rows.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int r = sel.FaixaInicio[static_cast<size_t>(f)]; r <= sel.FaixaFim[static_cast<size_t>(f)]; ++r)
            codigos.push_back(static_cast<long>(grade_->SS().NumberRC(r, kColunaCodigo)));
    const int removidas = dirf_.Remove(codigos);
    QApplication::processEvents();
    if (removidas > 0) {
        recarregar_ = true;
        CarregaContasDirf();
    }
}

bool frmDirf::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The window's own keys are tried first; a key it takes is consumed and does not reach the
        // grid or the buttons.
        if (TeclaDaJanela(k)) return true;
    }
    return JanelaSeletor::eventFilter(o, e);
}

void MostraFrmDirf(Sessao& sessao, const std::string& centro, QWidget* dono) {
    frmDirf janela(sessao, centro, dono);
    janela.exec();
}

}  // namespace ledra::ui
