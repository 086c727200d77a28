/*
 * Searches for a batch with too many entries, shows a proposal of batches to split it into, and
 * passes the proposal, as edited, to the engine. The window has two states, set by EstadoProposta:
 * without a proposal the search is open; with one, the move, the discard and the grid are.
 * Verifica leaves the month and batch in labels and the lines in the grid, and Reposiciona reads
 * them back from there, so what is on screen is the data of the move. Both hold executando_ while
 * they run, which blocks closing and discarding.
 */
#include "periodic/ui/frmReposicionar.h"

#include <QApplication>
#include <memory>
#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "periodic/Periodicos.h"
#include "periodic/Reposicionamento.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr int kTeclaMaisNumerico = 107;
constexpr int kCtrl = 2;

// Null when no main window is among the top-level widgets; Verifica then has no child windows to
// close and goes on with the search.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}
}  // namespace

frmReposicionar::frmReposicionar(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao) {
    setObjectName(QStringLiteral("frmReposicionar"));
    setWindowTitle(QStringLiteral("Reposicionar lançamentos"));
    setModal(true);
    // A choice left by an earlier selection window must not be taken for this one's; reject clears
    // it again.
    s_.RetornoSelecao.clear();
    acesso_.Verifica(s_, kComando);

    auto* linhaLimite = new QHBoxLayout;
    linhaLimite->addWidget(new QLabel(QStringLiteral("Verificar lotes de lançamentos com mais de:"), this));
    txtRegistros_ = new QLineEdit(QStringLiteral("16.000"), this);
    txtRegistros_->setObjectName(QStringLiteral("txtRegistros"));
    txtRegistros_->setMaximumWidth(80);
    SelecionaAoEntrar(txtRegistros_);
    txtRegistros_->installEventFilter(this);
    linhaLimite->addWidget(txtRegistros_);
    linhaLimite->addWidget(new QLabel(QStringLiteral("registros. ( 5.000 a 16.000 )"), this));
    linhaLimite->addStretch(1);

    auto* ident = new QGridLayout;
    ident->addWidget(new QLabel(QStringLiteral("Identificação do lote para reposicionamento:"), this), 0, 0, 1, 2);
    const char* rotulos[] = {"Mês:", "Lote:", "Descrição do lote:", "Total de Registros Lidos:"};
    // Pointers to the members, so that the loop can create the labels in place. Row 0 of the
    // layout holds the heading across both columns, hence i + 1: lblMes_ (i = 0) goes to row 1 and
    // lblTotal_ (i = 3) to row 4.
    QLabel** valores[] = {&lblMes_, &lblLote_, &lblDescricao_, &lblTotal_};
    const char* nomes[] = {"lblMes", "lblLote", "lblDescricao", "lblTotal"};
    for (int i = 0; i < 4; ++i) {
        ident->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i + 1, 0);
        *valores[i] = new QLabel(this);
        (*valores[i])->setObjectName(QString::fromLatin1(nomes[i]));
        ident->addWidget(*valores[i], i + 1, 1);
    }

    // The grid works on an empty workbook of its own: the proposal lives in this window until it
    // is moved or discarded.
    MontaGrade(std::make_shared<planilha::Pasta>());
    grade_->setObjectName(QStringLiteral("F1Book1"));
    moldura_->setObjectName(QStringLiteral("lblZ"));
    planilha::Pasta& g = grade_->SS();
    g.SetMaxCol(3);
    g.SetMaxRow(1);
    const char* titulos[] = {"Lote", "Descrição do Lote - (sugerido)", "Registros"};
    for (int c = 1; c <= 3; ++c) g.SetColText(c, titulos[c - 1]);
    g.SetColWidth(1, 700);
    g.SetColWidth(2, 4500);
    g.SetColWidth(3, 1200);
    g.SetAllowInCellEditing(false);
    g.SetShowEditBar(false);
    g.SetRowMode(!s_.Opcionais[6]);
    planilha::CorLinhasPlanilha(g, 1);
    grade_->setEnabled(false);
    // The entry count in column 3 comes from the search and is sent back to the engine, so it
    // cannot be typed over; batch and description can.
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString&, bool& cancela) {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        if (c == 3) cancela = true;
    });
    // Ctrl and the numeric plus change the letter case of the description in the active row,
    // outside cell editing.
    connect(grade_, &GradePlanilha::KeyDownEvent, this, [this](int& codigo, int& shift) {
        if (shift != kCtrl || codigo != kTeclaMaisNumerico || grade_->EmEdicao()) return;
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        if (c != 2) return;
        const std::string t = grade_->SS().TextRC(r, 2);
        if (t.empty()) return;
        // Cycles through 1 to 5: from 0 it goes to 1, from 5 back to 1. The counter belongs to the
        // window and not to the row, so another row goes on from the last form used.
        caixa_ = caixa_ % 5 + 1;
        const std::string t2 = ConverteCaixa(t, caixa_);
        // A form that leaves the text as it was lets the key go on to the grid; a zero code marks
        // it as used.
        if (t2 != t) {
            grade_->SS().SetTextRC(r, 2, t2);
            codigo = 0;
        }
    });

    ssVerificar_ = Botao(QStringLiteral("&Verificar"));
    ssVerificar_->setObjectName(QStringLiteral("ssVerificar"));
    ssReposicionar_ = Botao(QStringLiteral("&Reposicionar"));
    ssReposicionar_->setObjectName(QStringLiteral("ssReposicionar"));
    ssCancel_ = Botao(QStringLiteral("Descartar"));
    ssCancel_->setObjectName(QStringLiteral("ssCancel"));
    ssFechar_ = Botao(QStringLiteral("Fechar"));
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    connect(ssVerificar_, &QPushButton::clicked, this, &frmReposicionar::Verifica);
    connect(ssReposicionar_, &QPushButton::clicked, this, &frmReposicionar::Reposiciona);
    connect(ssCancel_, &QPushButton::clicked, this, &frmReposicionar::Descarta);
    connect(ssFechar_, &QPushButton::clicked, this, &frmReposicionar::reject);
    // Has to come after the four buttons and the grid exist, since it sets them all.
    EstadoProposta(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {ssVerificar_, ssReposicionar_, ssCancel_, ssFechar_}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(linhaLimite);
    raiz->addLayout(ident);
    Dispoe(raiz, botoes);
    FiltraTeclas();
    resize(620, 420);
    // The row remembered for window 186.
    const long linha = s_.LinhaPorFormulario[kComando];
    // A row outside 1 to 999 is ignored and the grid keeps its own active cell.
    if (linha >= 1 && linha <= 999) grade_->SetActiveCell(static_cast<int>(linha), 1);
}

// Keeps the active row under the command's number, where the next window's constructor looks for
// it.
void frmReposicionar::Descarrega() {
    int linha = 1, coluna = 1;
    grade_->GetActiveCell(linha, coluna);
    s_.LinhaPorFormulario[kComando] = linha;
}

// While a proposal stands the search is disabled, so a new one cannot write over descriptions
// already typed. With read-only rights the search, the move and cell editing stay off in both
// states.
void frmReposicionar::EstadoProposta(bool proposta) {
    ssVerificar_->setEnabled(!proposta && !acesso_.Consulta());
    ssReposicionar_->setEnabled(proposta && !acesso_.Consulta());
    ssCancel_->setEnabled(proposta);
    grade_->setEnabled(proposta);
    grade_->SS().SetAllowInCellEditing(proposta && !acesso_.Consulta());
}

void frmReposicionar::Verifica() {
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida() || acesso_.Consulta()) return;
    // Alt+V leaves the limit box as a click does: the search reads the limit as its check left it.
    if (RecusaAoDeixar(s_, ssVerificar_)) return;
    if (s_.BancoConvertido) {
        apoio::Mostra(s_, 204, "É necessário diagnosticar o Banco de Dados primeiro.");
        return;
    }
    // The child windows close through their own close requests, all or none; one that stays
    // stops the search.
    if (MDISistema* m = Principal()) {
        // Guarded pointers, because closing one window may destroy it or others while the list is
        // still in use.
        std::vector<QPointer<QWidget>> filhas;
        for (QMdiSubWindow* w : m->Area()->subWindowList()) filhas.emplace_back(w);
        if (m->FechaTodasOuNenhuma(filhas)) return;
    }
    ssVerificar_->setFocus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const long limite = LimiteReposicao(txtRegistros_->text().toStdString());
    std::optional<PropostaReposicao> p;
    try {
        // The search reports the month and batch through this callback, and the last pair stays in
        // the labels for Reposiciona. Month 3 and batch 45 show as "03" and "045", and are read
        // back as 3 and 45.
        p = ProcuraLoteExcedente(s_, limite, [this](int mes, int lote) {
            lblMes_->setText(Q(Format(mes, "00")));
            lblLote_->setText(Q(Format(lote, "000")));
        });
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e), "");
    }
    // Reached after a failure as well, since the catch above ends the exception; otherwise the
    // wait cursor would stay on.
    QApplication::restoreOverrideCursor();
    // Empty when the search failed or found no batch to propose: the state is left as it was, with
    // the move disabled.
    if (!p) return;
    lblDescricao_->setText(Q(p->Descricao));
    lblTotal_->setText(Q(Format(static_cast<double>(p->Total), "#,##0.00")));
    planilha::Pasta& g = grade_->SS();
    // The old lines are cleared before the row count changes, so that no earlier text shows in a
    // cell left unfilled below.
    g.ClearRange(1, 1, std::max(g.MaxRow(), 1), 3, 3);
    g.SetMaxRow(static_cast<int>(p->Linhas.size()));
    for (size_t i = 0; i < p->Linhas.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // A line without a batch number keeps its first cell blank, and Reposiciona then sends an
        // empty text for it.
        if (p->Linhas[i].Lote > 0) g.SetNumberRC(r, 1, p->Linhas[i].Lote);
        g.SetTextRC(r, 2, p->Linhas[i].Descricao);
        g.SetNumberRC(r, 3, static_cast<double>(p->Linhas[i].Registros));
    }
    EstadoProposta(true);
}

void frmReposicionar::Reposiciona() {
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida() || acesso_.Consulta()) return;
    // the batches are renumbered with the description being typed, stored as Enter stores it; a
    // text the grid refuses keeps the cell in edit, and nothing is done
    if (!grade_->EncerraParaFerramenta()) return;
    if (RecusaAoDeixar(s_, ssReposicionar_)) return;
    const int mes = static_cast<int>(NumeroInicial(lblMes_->text().toStdString()));
    const int lote = static_cast<int>(NumeroInicial(lblLote_->text().toStdString()));
    const planilha::Pasta& g = grade_->SS();
    std::vector<LinhaDigitada> linhas;
    // Batch and description go as text, as they stand in the cells. The count is a floating-point
    // cell, rounded to the nearest whole and not cut: 11999.9999 gives 12000.
    for (int r = 1; r <= g.MaxRow(); ++r)
        linhas.push_back({g.TextRC(r, 1), g.TextRC(r, 2), static_cast<long>(std::lround(g.NumberRC(r, 3)))});
    // When the move is not done the proposal stays open, so its lines can be corrected and tried
    // again.
    if (ReposicionaLancamentos(s_, mes, lote, linhas)) EstadoProposta(false);
    txtRegistros_->setFocus();
}

void frmReposicionar::Descarta() {
    // The running flag is tested first, so no question appears during a run; any answer but 6
    // keeps the proposal.
    if (executando_ || apoio::Mostra(s_, 1475) != 6) return;
    planilha::Pasta& g = grade_->SS();
    g.ClearRange(1, 1, std::max(g.MaxRow(), 1), 3, 3);
    g.SetMaxRow(1);
    EstadoProposta(false);
    // The labels go with the lines, as they are the identification Reposiciona would read.
    for (QLabel* l : {lblMes_, lblLote_, lblDescricao_, lblTotal_}) l->clear();
}

// The window's keys are tried first and end there. For the limit box, the text found on entry is
// remembered and handed to the formatting when the box is left, as the value to fall back on; a
// focus that merely comes back does not replace it.
bool frmReposicionar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && TeclaDaJanela(static_cast<QKeyEvent*>(e))) return true;
    if (o == txtRegistros_) {
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtRegistros_, e)) {
            limiteLembrado_ = txtRegistros_->text().toStdString();
        } else if (CaixaDeixada(txtRegistros_, e)) {
            txtRegistros_->setText(Q(FormataLimiteReposicao(txtRegistros_->text().toStdString(), limiteLembrado_)));
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmReposicionar::reject() {
    if (executando_) return;
    // An edit still open in a cell is dropped, not stored, before the window closes.
    if (grade_->EmEdicao()) grade_->CancelEdit();
    s_.RetornoSelecao.clear();
    QDialog::reject();
}

// Ignoring the event keeps the window, and the labels the search writes to, alive until the run
// ends.
void frmReposicionar::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraFrmReposicionar(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<frmReposicionar>(sessao, dono); }

}  // namespace ledra::ui
