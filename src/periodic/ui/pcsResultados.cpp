/*
 * Builds a modal window whose twelve-row grid shows, month by month, what ResultadosConta returns
 * for one account of a batch. An account arrives by the initial proposal, by typing in the box or
 * by the account picker. Each way ends in MostraResultados, which looks up whatever text the box
 * then holds and repaints the grid. Typed text passes through VerificaConta first, where
 * verificado_ keeps the same text from being looked up again when Enter is followed by a loss of
 * focus.
 */
#include "periodic/ui/pcsResultados.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <memory>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Arquivos.h"
#include "periodic/LotesReservados.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr int32_t kBranco = 0xFFFFFF;
constexpr int32_t kCinza = 0x808080;
// In this byte order the 0x80 lands in blue; read as RGB it would be a dark red.
constexpr int32_t kAzulEscuro = 0x800000;  // stored as BGR
}  // namespace

pcsResultados::pcsResultados(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsResultados"));
    setModal(true);
    // Copied once: the title and the later lookups use lote_, so ParametroForm has to hold the
    // batch before the window is built.
    lote_ = s_.ParametroForm;
    setWindowTitle(Q(TituloResultados(lote_)));

    auto* frame = new QGroupBox(QStringLiteral("Conta Resultado"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Número :"), this), 0, 0);
    txtConta_ = new QLineEdit(this);
    txtConta_->setObjectName(QStringLiteral("txtConta"));
    SelecionaAoEntrar(txtConta_);
    txtConta_->installEventFilter(this);
    g->addWidget(txtConta_, 0, 1);
    cmdPasta_ = new QToolButton(this);
    cmdPasta_->setObjectName(QStringLiteral("cmdPasta"));
    cmdPasta_->setText(QStringLiteral("..."));
    cmdPasta_->setToolTip(QStringLiteral("Seleciona Conta Resultado [F3]"));
    // A click leaves the focus in the account box, so the click does not itself set off the
    // FocusOut check.
    cmdPasta_->setFocusPolicy(Qt::NoFocus);
    connect(cmdPasta_, &QToolButton::clicked, this, &pcsResultados::EscolheContaResultado);
    g->addWidget(cmdPasta_, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Descrição :"), this), 1, 0);
    txtDescricao_ = new QLabel(this);
    txtDescricao_->setObjectName(QStringLiteral("txtDescricao"));
    g->addWidget(txtDescricao_, 1, 1, 1, 2);

    // Has to come before the lines below, which reach the workbook through grade_.
    MontaGrade(std::make_shared<planilha::Pasta>());
    grade_->setObjectName(QStringLiteral("F1Book1"));
    planilha::Pasta& p = grade_->SS();
    p.SetMaxCol(4);
    p.SetMaxRow(12);
    const char* titulos[] = {"Mês", "Dia", "Saldo", "Créditos"};
    for (int c = 1; c <= 4; ++c) p.SetColText(c, titulos[c - 1]);
    p.SetColWidth(1, 1500);
    p.SetColWidth(2, 600);
    p.SetColWidth(3, 1800);
    p.SetColHidden(4, true);  // never filled
    // A Faixa reads first row, first column, last row, last column: {1, 2, 12, 2} is the "Dia"
    // column for all twelve months.
    p.AplicaEstilo(p.Sheet(), planilha::Faixa{1, 2, 12, 2}, [](planilha::Estilo& e) { e.formato = "0"; });
    p.AplicaEstilo(p.Sheet(), planilha::Faixa{1, 3, 12, 4}, [](planilha::Estilo& e) { e.formato = "#,##0.00"; });
    // Row m is month m; MostraResultados relies on this for both the figures and the highlight.
    for (int m = 1; m <= 12; ++m) p.SetTextRC(m, 1, s_.NomesMeses[static_cast<size_t>(m)]);
    p.SetAllowInCellEditing(false);
    p.SetShowEditBar(false);
    planilha::CorLinhasPlanilha(p, 0);
    grade_->setEnabled(false);

    ssFechar_ = Botao(QStringLiteral("Fechar"));
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ssFechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frame);
    Dispoe(raiz, botoes);
    FiltraTeclas();
    resize(420, 420);

    // The account of the batch's settings file, when one exists.
    try {
        // The lookup goes straight to MostraResultados, not through VerificaConta, so a proposed
        // account that is not found stays in the box instead of being cleared.
        const std::string conta = ContaInicialResultados(s_, lote_);
        if (!conta.empty()) {
            txtConta_->setText(Q(conta));
            MostraResultados();
        }
    } catch (const std::exception&) {
        // An unreadable settings file opens with an empty account.
    }
}

// A failed lookup, by exception or by empty result, leaves r empty: the old figures are still
// cleared, but the description stays as the caller left it. That is how the "Conta Inexistente..."
// set by VerificaConta survives this call.
void pcsResultados::MostraResultados() {
    planilha::Pasta& p = grade_->SS();
    std::string descricao;
    std::optional<std::array<MesResultado, 13>> r;
    try {
        r = ResultadosConta(s_, lote_, txtConta_->text().toStdString(), &descricao);
    } catch (const std::exception&) {
    }
    if (r) txtDescricao_->setText(Q(DescricaoResultados(descricao)));
    p.ClearRange(1, 2, 12, 3, 3);
    // Resetting all four columns removes an earlier highlight; the next step turns columns 2 to 4
    // black again, so the month names alone stay grey. The current month is painted last because
    // these resets would undo its white text.
    p.AplicaEstilo(p.Sheet(), planilha::Faixa{1, 1, 12, 4}, [](planilha::Estilo& e) {
        e.corFonte = kCinza;
        e.padrao = 0;
    });
    p.AplicaEstilo(p.Sheet(), planilha::Faixa{1, 2, 12, 4}, [](planilha::Estilo& e) { e.corFonte = 0; });
    if (r)
        for (int m = 1; m <= 12; ++m) {
            const MesResultado& x = (*r)[static_cast<size_t>(m)];
            // A month without a cover keeps the blank cells left by ClearRange, so it cannot be
            // mistaken for a balance of zero.
            if (!x.TemCapa) continue;
            p.SetNumberRC(m, 2, x.Dia);
            p.SetNumberRC(m, 3, x.Saldo);
        }
    // Used directly as a row number, so it must lie in 1 to 12: a value of 3 highlights the third
    // row.
    const int m = s_.MesAtual;
    p.AplicaEstilo(p.Sheet(), planilha::Faixa{m, 1, m, 4}, [](planilha::Estilo& e) {
        e.corFonte = kBranco;
        e.padrao = 1;
        e.corFrente = kAzulEscuro;
        e.corFundo = kBranco;
    });
}

void pcsResultados::VerificaConta() {
    // Every Enter and every leaving checks a text other than the one checked last (or shown when
    // the box got the focus): a second account confirmed with Enter is checked too.
    const std::string atual = txtConta_->text().toStdString();
    // An emptied box is not treated as an unknown account: the grid and the description keep what
    // they showed.
    if (atual == verificado_ || atual.empty()) return;
    verificado_ = atual;
    std::string descricao;
    std::optional<std::array<MesResultado, 13>> r;
    try {
        r = ResultadosConta(s_, lote_, atual, &descricao);
    } catch (const std::exception&) {
    }
    // Forgetting the rejected text lets the same number be checked, and reported, again if it is
    // retyped. MostraResultados then runs on the empty box and blanks the figures of the previous
    // account.
    if (!r) {
        txtConta_->clear();
        txtDescricao_->setText(QStringLiteral("Conta Inexistente..."));
        verificado_.clear();
    }
    MostraResultados();
}

void pcsResultados::EscolheContaResultado() {
    if (EscolheConta(s_, true, false, false, true, false, true)) {
        txtConta_->setText(Q(s_.RetornoSelecao).trimmed());
        // The picked account counts as checked, so leaving the box afterwards does not look it up
        // again.
        verificado_ = txtConta_->text().toStdString();
        // This text from the picker lasts only if the lookup fails; a successful one in
        // MostraResultados replaces it.
        if (!s_.ItensSelecionados.empty())
            txtDescricao_->setText(Q(DescricaoResultados(texto::Meio(s_.ItensSelecionados.front(), 34))));
        MostraResultados();
    }
    cmdPasta_->setDown(false);
}

bool pcsResultados::eventFilter(QObject* o, QEvent* e) {
    if (o == txtConta_) {
        // Focus events are only observed: they go on to the base class below, so the box still
        // handles them.
        if (e->type() == QEvent::FocusIn) {
            verificado_ = txtConta_->text().toStdString();
        } else if (e->type() == QEvent::FocusOut) {
            VerificaConta();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                VerificaConta();
                // Consumed here, because QDialog would otherwise answer Enter by pressing its
                // default button.
                return true;
            }
            if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3) {
                EscolheContaResultado();
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress && TeclaDaJanela(static_cast<QKeyEvent*>(e))) return true;
    return JanelaSeletor::eventFilter(o, e);
}

void MostraPcsResultados(Sessao& sessao, QWidget* dono) {
    pcsResultados janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
