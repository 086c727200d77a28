/*
 * Runs a modal window with two linked grids: a list of accounts and, beside it in memory, the
 * ledger of the account under the list's cursor, or a page laid out for printing it. The
 * constructor builds, wires and applies the rights; the data come in PrimeiraAtivacao through
 * CarregaGrades, which fills the list and then calls PreencheRazao or MontaImpressao. contas_,
 * conta_ and movimentos_ mirror the rows: list row n is contas_[n-1], ledger row 1 is conta_, and
 * ledger row n from 2 on is movimentos_[n-2]. An edit is stored through lalur_ first and copied to
 * memory and cells only if accepted. Commands that change or reload data, and closing, first end
 * any cell in edit.
 */
#include "registry/ui/CadastroLur.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/Datas.h"
#include "core/Direitos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {

constexpr int kColunaChave = 10;  // the account's key: never shown, never typed in

std::string Valor(double v) { return Format(v, "#,##0.00"); }

// Hides every column after the titled ones up to the key's: two titles hide columns 3 to 10, six
// hide 7 to 10. There must be fewer titles than kColunaChave, or the key would show.
void Prepara(planilha::Pasta& p, const std::vector<std::string>& titulos) {
    p.SetMaxCol(kColunaChave);
    for (size_t i = 0; i < titulos.size(); ++i) p.SetColText(static_cast<int>(i + 1), titulos[i]);
    p.SetColHidden(static_cast<int>(titulos.size()) + 1, kColunaChave, true);
}

}  // namespace

// lalur_ takes its form from ModoFormulario when it is built, so that value must be set in the
// session before the window is created. No rows are read here, so a failing load is met in
// PrimeiraAtivacao with the window already complete.
CadastroLur::CadastroLur(Sessao& sessao, QWidget* pai)
    : JanelaSeletor(pai), s_(sessao), lalur_(sessao, sessao.ModoFormulario) {
    setWindowTitle(QString::fromStdString(lalur_.Legenda()));
    MontaGrade(std::make_shared<planilha::Pasta>());
    // the ledger's history column takes the width its other columns leave (not in the print
    // purpose, whose page layout lives on another sheet)
    MantemColunaEstendida(*grade_, 2, s_.LarguraRolagem, 30, 150, [this] { return !impressao_; });
    lista_ = new GradePlanilha(this);
    lista_->DefinePasta(std::make_shared<planilha::Pasta>());
    lblFundo_ = new QFrame(this);
    lblFundo_->setFrameShape(QFrame::StyledPanel);
    lblFundo_->setAutoFillBackground(true);
    lblImprimir_ = new QLabel(QStringLiteral("Selecione o(s) período(s) para impressão."), lblFundo_);
    lblSeta_ = new QLabel(QStringLiteral("\u2B07"), lblFundo_);  // points down at the list
    {
        auto* dica = new QHBoxLayout(lblFundo_);
        dica->setContentsMargins(6, 2, 6, 2);
        dica->addWidget(lblSeta_);
        dica->addWidget(lblImprimir_, 1);
    }
    insData_ = Botao(QStringLiteral("&Inserir"));
    delData_ = Botao(QStringLiteral("&Remover"));
    inserir_ = Botao(QStringLiteral("&Inserir"));
    remover_ = Botao(QStringLiteral("&Remover"));
    atualizar_ = Botao(QStringLiteral("&Atualizar"));
    imprimir_ = Botao(QStringLiteral("&Imprimir"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(lblFundo_);
    coluna->addWidget(lista_, 1);
    auto* botoesLista = new QHBoxLayout;
    botoesLista->addWidget(insData_);
    botoesLista->addWidget(delData_);
    coluna->addLayout(botoesLista);
    topo->addLayout(coluna, 1);
    raiz->addLayout(topo, 2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {inserir_, remover_, atualizar_, imprimir_}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(fechar_);
    Dispoe(raiz, botoes);
    resize(820, 600);

    impressao_ = s_.AbertoParaImpressao;
    // A print purpose overrides the edit flag, so the two modes cannot both be on.
    modoEdicao_ = s_.AbertoParaEdicao && !impressao_;
    imprimir_->setVisible(impressao_);
    atualizar_->setVisible(!impressao_);
    lblFundo_->setVisible(impressao_);
    s_.RetornoSelecao.clear();
    id_ = s_.ModoFormulario;
    nivel_ = AcessoOpcao(s_, static_cast<int>(id_));
    // Without the right to edit, both grids lose in-cell editing and the four insert and remove
    // buttons disappear. The handlers test Editavel() again, so hiding is not the only barrier.
    if (!Editavel()) {
        for (GradePlanilha* g : {grade_, lista_}) {
            g->SetShowEditBar(false);
            g->SetAllowInCellEditing(false);
        }
        for (QPushButton* b : {inserir_, insData_, remover_, delData_}) b->setVisible(false);
    }
    Prepara(lista_->SS(), {"Data", "Débito"});
    if (impressao_) {
        // The page layout lives on a second sheet of the ledger grid, with its own page set-up
        // (A4, portrait); the ledger's sheet stays as it is.
        planilha::Pasta& p = grade_->SS();
        // The second sheet is created and made current before the page set-up and Prepara, because
        // both act on the current sheet. From here on the print code's cell calls land on it.
        p.SetNumSheets(2);
        p.SetSheet(2);
        grade_->SetShowTabs(false);
        p.Impressao().papel = 9;
        p.Impressao().paisagem = false;
        Prepara(p, {"Data", "Histórico", "Débito", "Crédito", "Saldo", "D/C"});
    }
    else Prepara(grade_->SS(), {"Data", "Histórico", "Crédito", "Saldo"});
    grade_->SS().SetRowMode(!s_.Opcionais[6]);
    // An id outside 0 to 400 reads slot 0, and a remembered row outside 1 to 999 becomes 1.
    // PreencheRazao later sets the cursor back to row 1 whenever it loads a ledger.
    linhaAtual_ = s_.LinhaPorFormulario[static_cast<size_t>(id_ >= 0 && id_ < 401 ? id_ : 0)];
    if (linhaAtual_ < 1 || linhaAtual_ > 999) linhaAtual_ = 1;

    // Each button acts on what the grids hold: the cell being typed in is written first, and a
    // value its rule refuses stops the button with the cell in edit.
    const auto botao = [this](QPushButton* b, void (CadastroLur::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] {
            if (EncerraEdicoes()) (this->*acao)();
        });
    };
    // The keys typed on after an insertion's Alt+I belong to what the insertion makes ready, not to
    // the cell being typed in (which has them until the button acts): held until the new account
    // or movement is shown, dropped when none was inserted.
    AcaoQueSegue(insData_, [this] { return EncerraEdicoes() && IncluiConta(); });
    botao(delData_, &CadastroLur::RemoveContas);
    AcaoQueSegue(inserir_, [this] { return EncerraEdicoes() && IncluiMovimento(); });
    botao(remover_, &CadastroLur::RemoveMovimentos);
    botao(atualizar_, &CadastroLur::CarregaGrades);
    connect(imprimir_, &QPushButton::clicked, this, &CadastroLur::Imprime);
    // Needs no EncerraEdicoes wrapper: Fecha closes the window, and done ends the open edit
    // itself.
    connect(fechar_, &QPushButton::clicked, this, &CadastroLur::Fecha);
    connect(grade_, &GradePlanilha::StartEditEvent, this, &CadastroLur::AoIniciarRazao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &CadastroLur::AoTerminarRazao);
    connect(lista_, &GradePlanilha::StartEditEvent, this, &CadastroLur::AoIniciarLista);
    connect(lista_, &GradePlanilha::EndEditEvent, this, &CadastroLur::AoTerminarLista);
    connect(lista_, &GradePlanilha::SelChange, this, &CadastroLur::AoMudarLista);
    // Keeps the ledger's cursor in the two fields, which Imprime uses to restore the selection and
    // Descarrega to remember the row.
    connect(grade_, &GradePlanilha::SelChange, this, [this] { grade_->GetActiveCell(linhaAtual_, colunaAtual_); });
    for (GradePlanilha* g : {grade_, lista_})
        connect(g, &GradePlanilha::DblClick, this, [this, g](int linha, int col) {
            if (linha > 0 && col > 0 && Editavel()) g->StartEdit(false, false, true);
        });
    connect(lista_, &GradePlanilha::GotFocus, this, [this] {
        if (!Editavel()) return;
        MarcaFoco(lista_, grade_);
        insData_->setEnabled(true);
        delData_->setEnabled(!contas_.empty());
        inserir_->setEnabled(false);
        remover_->setEnabled(false);
    });
    connect(grade_, &GradePlanilha::GotFocus, this, [this] {
        if (!Editavel()) return;
        MarcaFoco(grade_, lista_);
        // With no accounts there is no ledger to act on, so the buttons stay with the list, where
        // inserting an account is still possible.
        if (contas_.empty()) return;
        insData_->setEnabled(false);
        delData_->setEnabled(false);
        inserir_->setEnabled(true);
        remover_->setEnabled(true);
    });
    FiltraTeclas();
    // The list's key presses then pass through this window's eventFilter as the ledger's do.
    lista_->installEventFilter(this);
}

// The grid that has the focus shows white, the other light grey, so the person sees which of
// the two the buttons act on.
void CadastroLur::MarcaFoco(GradePlanilha* comFoco, GradePlanilha* outra) {
    constexpr int32_t kBranco = 0xFFFFFF, kCinza = 0xC0C0C0;
    comFoco->SS().SetSheetBackColor(kBranco);
    outra->SS().SetSheetBackColor(kCinza);
}

void CadastroLur::PrimeiraAtivacao() {
    try {
        if (impressao_) {
            planilha::Pasta& p = grade_->SS();
            lalur_.NomeEmpresaImpressao();  // sought now: the shared cursor may stand anywhere
            p.SetPrintHeader(lalur_.CabecalhoImpressao());
            p.SetPrintFooter("Página &P");
        }
        // Runs inside the try together with the print header, so a failure in either shows one
        // message and disables the grids and the data buttons, while Fechar stays usable.
        CarregaGrades();
    } catch (const std::exception&) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1004);
        for (QWidget* w : {static_cast<QWidget*>(grade_), static_cast<QWidget*>(lista_),
                           static_cast<QWidget*>(inserir_), static_cast<QWidget*>(remover_),
                           static_cast<QWidget*>(insData_), static_cast<QWidget*>(delData_),
                           static_cast<QWidget*>(atualizar_)})
            w->setEnabled(false);
    }
}

// The key comes from contas_, not from the grid: row 3 gives contas_[2].registro. A row outside
// the list gives 0, which callers take as no account, so an empty list or a selection reaching
// past the end needs no test of its own.
long CadastroLur::ChaveLista(int linha) const {
    return linha >= 1 && linha <= static_cast<int>(contas_.size()) ? contas_[static_cast<size_t>(linha - 1)].registro : 0;
}

void CadastroLur::CarregaGrades() {
    contas_ = lalur_.CarregaLista();
    planilha::Pasta& l = lista_->SS();
    l.SetRepaint(false);
    // Cleared before SetMaxRow shrinks the sheet, so the rows of a longer earlier list are emptied
    // too. std::max keeps the range valid when the sheet has no rows.
    l.ClearRange(1, 1, std::max(l.MaxRow(), 1), kColunaChave, planilha::LimpaTudo);
    const int n = static_cast<int>(contas_.size());
    for (int i = 0; i < n; ++i) {
        const ContaLalur& c = contas_[static_cast<size_t>(i)];
        l.SetTextRC(i + 1, 1, DataDeSerial(c.data));
        l.SetTextRC(i + 1, 2, Valor(c.saldo));
        l.SetNumberRC(i + 1, kColunaChave, static_cast<double>(c.registro));
    }
    // The sheet keeps at least one row, and that row is hidden when there is no account: with n =
    // 0 the maximum is 1 and row 1 is out of sight.
    l.SetMaxRow(std::max(n, 1));
    l.SetRowHidden(1, n == 0);
    l.SetRepaint(true);
    linhaLista_ = 1;
    lista_->setEnabled(n > 0);
    grade_->setEnabled(n > 0);
    // The state the list's focus calls for: account buttons on, movement buttons off. Removing
    // also needs at least one account.
    if (Editavel()) {
        insData_->setEnabled(true);
        delData_->setEnabled(n > 0);
        inserir_->setEnabled(false);
        remover_->setEnabled(false);
    }
    atualizar_->setEnabled(n > 0);
    if (impressao_) imprimir_->setVisible(n > 0);
    // The second grid is filled from the first account, in step with linhaLista_ = 1 above. An
    // empty list passes 0, which PreencheRazao shows as no ledger.
    if (impressao_) MontaImpressao(ChaveLista(1));
    else PreencheRazao(ChaveLista(1));
    if (n > 0) {
        lista_->SetActiveCell(1, 1);
        lista_->ShowActiveCell();
        lista_->SetFocus();
    }
}

void CadastroLur::PreencheRazao(long registro) {
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    p.ClearRange(1, 1, std::max(p.MaxRow(), 1), kColunaChave, planilha::LimpaTudo);
    // The old ledger is dropped before the new one is read. Other methods take conta_.registro ==
    // 0 to mean that no ledger is shown, so a stale account must not remain.
    movimentos_.clear();
    conta_ = {};
    const bool achou = registro > 0 && lalur_.CarregaRazao(registro, conta_, movimentos_);
    if (achou) {
        p.SetTextRC(1, 1, DataDeSerial(conta_.data));
        p.SetTextRC(1, 2, conta_.descricao);
        for (size_t i = 0; i < movimentos_.size(); ++i) {
            // Row 1 belongs to the account, so movement i goes to row i + 2: movimentos_[0] is on
            // row 2. The editing and removing code undoes this with linha - 2.
            const int linha = static_cast<int>(i) + 2;
            p.SetTextRC(linha, 1, DataDeSerial(movimentos_[i].data));
            p.SetTextRC(linha, 2, movimentos_[i].historico);
            p.SetTextRC(linha, 3, Valor(movimentos_[i].valor));
            p.SetNumberRC(linha, kColunaChave, static_cast<double>(registro));
        }
    }
    // One row for the account plus one per movement: 3 movements give 4 rows. Without an account
    // the single remaining row is hidden.
    p.SetMaxRow(achou ? static_cast<int>(movimentos_.size()) + 1 : 1);
    p.SetRowHidden(1, !achou);
    // The balance column is not filled by the loop above: it is worked out from conta_ and
    // movimentos_, so both must be complete by now.
    MostraSaldos();
    p.SetRepaint(true);
    linhaAtual_ = colunaAtual_ = 1;
    grade_->SetActiveCell(1, 1);
}

void CadastroLur::MostraSaldos() {
    std::vector<double> creditos;
    for (const MovimentoLalur& m : movimentos_) creditos.push_back(m.valor);
    // Balances are recomputed from the opening amount and all the credits, in row order, because a
    // change in one amount alters the balances that follow it. Result i belongs to row i + 1, so
    // the first one lands on the account's own row.
    const auto saldos = CadastroLalur::RecalculaSaldos(conta_.saldo, creditos);
    if (conta_.registro == 0) return;
    for (size_t i = 0; i < saldos.size(); ++i) grade_->SS().SetTextRC(static_cast<int>(i) + 1, 4, Valor(saldos[i]));
}

void CadastroLur::MontaImpressao(long registro) {
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    // Each account's page replaces the one before on the same sheet. The old extent is cleared
    // first, since a shorter account would otherwise leave lines of a longer one below its own.
    p.ClearRange(1, 1, std::max(p.MaxRow(), 1), kColunaChave, planilha::LimpaTudo);
    p.SetTextRC(1, 1, "Controle de valores que constituirão ajuste do lucro líquido de exercícios futuros");
    p.SetTextRC(2, 1, "EMPRESA : ");
    p.SetTextRC(2, 2, lalur_.NomeEmpresaImpressao());
    const char* titulos[] = {"Data", "Histórico", "Débito", "Crédito", "Saldo", "D/C"};
    for (int c = 0; c < 6; ++c) p.SetTextRC(4, c + 1, titulos[c]);
    // Rows 1 and 2 hold the title and the company, row 3 stays blank and row 4 has the headings.
    // The counter is raised before each write, so the first line goes to row 5.
    int linha = 4;
    for (const LinhaImpressaoLalur& l : lalur_.MontaImpressao(registro)) {
        ++linha;
        p.SetTextRC(linha, 1, DataDeSerial(l.data));
        p.SetTextRC(linha, 2, l.historico);
        // The account's own line puts its amount under Débito, a movement's line under Crédito;
        // the other of the two cells stays empty.
        p.SetTextRC(linha, l.conta ? 3 : 4, Valor(l.valor));
        p.SetTextRC(linha, 5, Valor(l.saldo));
        p.SetTextRC(linha, 6, l.dc);
    }
    // The last row written, which Imprime takes as the end of the print area: 8 lines end on row
    // 12, and no lines leave 4.
    p.SetMaxRow(linha);
    p.SetRepaint(true);
}

void CadastroLur::AoMudarLista() {
    int linha = 0, coluna = 0;
    lista_->GetActiveCell(linha, coluna);
    // Row or column 0 is a heading and does not change the current account.
    if (linha < 1 || coluna < 1) return;
    linhaLista_ = linha;
    if (impressao_) MontaImpressao(ChaveLista(linha));
    else if (ChaveLista(linha) > 0 && ChaveLista(linha) != conta_.registro) PreencheRazao(ChaveLista(linha));
}

void CadastroLur::AoIniciarLista(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    lista_->GetActiveCell(linha, coluna);
    // Only the date and the amount of a row with an account can be edited. AoTerminarLista relies
    // on this when it indexes contas_ by row.
    if (!Editavel() || coluna < 1 || coluna > 2 || ChaveLista(linha) == 0) cancela = true;
}

// The cell's rule refused what was typed (its message shown): the grid whose edit is ending is
// told, the account's date and amount of the ledger's first row being ended through the list.
void CadastroLur::Recusa() {
    grade_->RecusaEdicao();
    lista_->RecusaEdicao();
}

void CadastroLur::AoTerminarLista(QString& texto, bool& cancela) {
    cancela = true;  // the cells are written here
    int linha = 0, coluna = 0;
    lista_->GetActiveCell(linha, coluna);
    const long registro = ChaveLista(linha);
    // Valid only for a row that has an account: AoIniciarLista refuses other rows, and
    // AoTerminarRazao passes a row it has just found in contas_.
    ContaLalur& c = contas_[static_cast<size_t>(linha - 1)];
    std::string t = texto.toStdString();
    if (coluna == 1) {
        // Nothing is touched in memory or on screen until the store reports Gravado, so after a
        // refusal the cell, contas_ and conta_ still agree.
        if (lalur_.AlteraDataConta(registro, t) != CadastroLalur::Resultado::Gravado) return Recusa();
        c.data = DataSerial(t);
        lista_->SS().SetTextRC(linha, 1, t);
        // The same account may be the one open in the ledger; its first row shows the same date
        // and has to change with the list's.
        if (conta_.registro == registro) {
            conta_.data = c.data;
            grade_->SS().SetTextRC(1, 1, t);
        }
    } else {
        double v = 0;
        // v receives the amount read from the typed text. It is what gets kept and shown
        // formatted, so the cell shows the number and not the keystrokes.
        if (lalur_.AlteraValorConta(registro, t, v) != CadastroLalur::Resultado::Gravado) return Recusa();
        c.saldo = v;
        lista_->SS().SetTextRC(linha, 2, Valor(v));
        if (conta_.registro == registro) {
            conta_.saldo = v;
            // A new opening amount shifts the whole balance column, not just the first row.
            MostraSaldos();
        }
    }
}

void CadastroLur::AoIniciarRazao(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // Row 1, the account's, opens for date, history and balance; the rows below open for date,
    // history and credit. The balance of a movement is computed, so it cannot be typed. With 3
    // movements, row 4 is the last that opens.
    if (!Editavel() || impressao_ || conta_.registro == 0 || coluna < 1 || coluna > 4 ||
        linha > static_cast<int>(movimentos_.size()) + 1 || (linha == 1 && coluna == 3) || (linha > 1 && coluna == 4))
        cancela = true;
}

void CadastroLur::AoTerminarRazao(QString& texto, bool& cancela) {
    cancela = true;  // the cells are written here
    if (impressao_) return;
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    std::string t = texto.toStdString();
    const long registro = conta_.registro;
    if (linha == 1) {
        if (coluna == 1 || coluna == 4) {
            // The account's date and amount go through the list, which keeps both grids in step.
            int linhaLista = 0;
            for (size_t i = 0; i < contas_.size(); ++i)
                if (contas_[i].registro == registro) linhaLista = static_cast<int>(i) + 1;
            // No list row holds this account, so there is no cell to end the edit through and
            // nothing is written.
            if (linhaLista == 0) return;
            lista_->SS().SetRepaint(false);
            // AoTerminarLista takes its row and column from the list's active cell, so the cursor
            // is put there before the call. The ledger's column 4, the balance, corresponds to the
            // list's column 2.
            lista_->SetActiveCell(linhaLista, coluna == 1 ? 1 : 2);
            QString q = QString::fromStdString(t);
            // Only there to receive the flag AoTerminarLista sets; this edit's own cancela is
            // already true.
            bool c2 = false;
            AoTerminarLista(q, c2);
            lista_->SS().SetRepaint(true);
        } else if (coluna == 2) {
            if (lalur_.AlteraDescricaoConta(registro, t) == CadastroLalur::Resultado::Gravado) {
                conta_.descricao = t;
                grade_->SS().SetTextRC(1, 2, t);
            } else {
                Recusa();
            }
        }
        return;
    }
    // Row 1 has returned above, so linha is at least 2 here, and row 2 maps to index 0.
    MovimentoLalur& m = movimentos_[static_cast<size_t>(linha - 2)];
    if (coluna == 1) {
        // A movement is addressed by its account and its current date. m.data is changed only
        // after the store accepts the new date, and the later calls then find the movement under
        // it.
        if (lalur_.AlteraDataMovimento(registro, m.data, t) != CadastroLalur::Resultado::Gravado) return Recusa();
        m.data = DataSerial(t);
        grade_->SS().SetTextRC(linha, 1, t);
    } else if (coluna == 2) {
        if (lalur_.AlteraHistorico(registro, m.data, t) != CadastroLalur::Resultado::Gravado) return Recusa();
        m.historico = t;
        grade_->SS().SetTextRC(linha, 2, t);
    } else if (coluna == 3) {
        double v = 0;
        if (lalur_.AlteraValorMovimento(registro, m.data, t, v) != CadastroLalur::Resultado::Gravado) return Recusa();
        m.valor = v;
        grade_->SS().SetTextRC(linha, 3, Valor(v));
        // Only a new amount affects the balances, so the date and history branches do without
        // this.
        MostraSaldos();
    }
}

bool CadastroLur::IncluiConta() {
    // Inserts only after a yes to the question. Without a message service nothing can be asked, so
    // nothing is inserted.
    if (!Editavel() || !s_.Mensagens || s_.Mensagens->MostraMensagem(82) != RespostaSim) return false;
    const long nova = lalur_.IncluiConta();
    if (nova == 0) return false;
    QApplication::processEvents();
    // Shows the first account of the reloaded list; the loop below then moves on to the new one,
    // wherever the list's order has put it.
    CarregaGrades();
    // The cursor on the account just made, whose ledger is shown: what the person types on is its
    // date or balance, not the first account's.
    for (int l = 1; l <= static_cast<int>(contas_.size()); ++l) {
        if (ChaveLista(l) != nova) continue;
        linhaLista_ = l;
        lista_->SetActiveCell(l, 1);
        lista_->ShowActiveCell();
        PreencheRazao(nova);
        break;
    }
    return true;
}

void CadastroLur::RemoveContas() {
    if (!Editavel() || !s_.Mensagens || s_.Mensagens->MostraMensagem(1124) != RespostaSim) return;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(lista_->SS(), quantidade);
    std::vector<long> chaves;
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int l = sel.FaixaInicio[static_cast<size_t>(f)]; l <= sel.FaixaFim[static_cast<size_t>(f)]; ++l)
            if (ChaveLista(l) > 0) chaves.push_back(ChaveLista(l));
    // Reloads only after a successful removal. CarregaGrades is needed rather than a repaint,
    // since contas_ and the rows must keep matching and the open ledger may be one of those
    // removed.
    if (lalur_.RemoveContas(chaves)) CarregaGrades();
}

bool CadastroLur::IncluiMovimento() {
    if (!Editavel() || conta_.registro == 0 || !s_.Mensagens || s_.Mensagens->MostraMensagem(82) != RespostaSim)
        return false;
    // A 0 means that no movement was made. The false returned tells AcaoQueSegue to drop the keys
    // typed on.
    if (lalur_.IncluiMovimento(conta_.registro) == 0) return false;
    QApplication::processEvents();
    PreencheRazao(conta_.registro);
    // The last row of the reloaded ledger: with 3 movements, rows 2 to 4, this gives 4.
    const int k = static_cast<int>(movimentos_.size()) + 1;
    grade_->SetActiveCell(k, 2);
    grade_->ShowActiveCell();
    // the keys typed on are the new movement's history, whichever road pressed the button (a
    // click gives the button the focus)
    grade_->SetFocus();
    // Set by hand because PreencheRazao has just put both fields back to 1, so they do not depend
    // on a selection signal.
    linhaAtual_ = k;
    colunaAtual_ = 2;
    return true;
}

void CadastroLur::RemoveMovimentos() {
    if (!Editavel() || conta_.registro == 0 || !s_.Mensagens || s_.Mensagens->MostraMensagem(1119) != RespostaSim)
        return;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<std::pair<long, long>> removidos;
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int l = std::max(2, static_cast<int>(sel.FaixaInicio[static_cast<size_t>(f)]));
             l <= sel.FaixaFim[static_cast<size_t>(f)] && l <= static_cast<int>(movimentos_.size()) + 1; ++l)
            removidos.emplace_back(conta_.registro, movimentos_[static_cast<size_t>(l - 2)].data);
    if (!lalur_.RemoveMovimentos(removidos)) return;
    PreencheRazao(conta_.registro);
    lista_->SetActiveCell(linhaLista_, 1);
}

void CadastroLur::Imprime() {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(lista_->SS(), quantidade);
    bool primeira = true;
    // QtdFaixas is the index of the last range. Rows are printed one account at a time in
    // selection order, and those without an account are passed over.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int l = sel.FaixaInicio[static_cast<size_t>(f)]; l <= sel.FaixaFim[static_cast<size_t>(f)]; ++l) {
            const long chave = ChaveLista(l);
            if (chave <= 0) continue;
            MontaImpressao(chave);
            planilha::Pasta& p = grade_->SS();
            // Set anew for each account, since MontaImpressao changes the number of rows.
            p.SetSelection(1, 1, p.MaxRow(), 6);
            p.SetPrintAreaFromSelection();
            // The first account offers the print dialog; the others go to the printer chosen.
            // Cancelling that dialog cancels the whole print, not just the first account.
            const bool impresso = grade_->FilePrint(primeira);
            if (primeira && !impresso) {
                // The break leaves only the inner loop; pushing f past the last range ends the
                // outer one as well.
                f = sel.QtdFaixas + 1;
                break;
            }
            primeira = false;
            QApplication::processEvents();
        }
    grade_->SetSelection(linhaAtual_, 2, linhaAtual_, 2);
    // The sheet still holds the last account printed, so the page of the account under the list's
    // cursor is built again.
    MontaImpressao(ChaveLista(linhaLista_));
}

bool CadastroLur::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out so that keys from the numeric pad compare as unmodified.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao() || lista_->EmEdicao();
        // F2 is swallowed while a ledger cell is in edit, so it reaches neither the grid nor the
        // base class.
        if (k->key() == Qt::Key_F2 && grade_->EmEdicao()) return true;
        // Escape closes the window only when neither grid is in edit. During an edit it passes on,
        // so that it can cancel the typing instead.
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !editando) {
            close();
            return true;
        }
        // Alt+F is "Fechar", with a cell in edit too: the edit ends as the close ends it.
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            Fecha();
            return true;
        }
    }
    return JanelaSeletor::eventFilter(o, e);
}

void CadastroLur::Fecha() {
    // Leaves the caller an empty return.
    s_.RetornoSelecao.clear();
    close();  // the cell being typed in is written first (done)
}

bool CadastroLur::EncerraEdicoes() {
    // The && stops at the first refusal: if the ledger's cell stays in edit, the list is not
    // touched and the caller gets false.
    return EncerraEdicaoParaComando(grade_) && EncerraEdicaoParaComando(lista_);
}

// However the window closes ("Fechar", Alt+F, the title bar), the cell being typed in, in either
// grid, is written as Enter writes it; a value its rule refuses keeps the window on it.
void CadastroLur::done(int r) {
    // Returning early is what keeps the window open, since only the base call closes it.
    if (!EncerraEdicoes()) return;
    JanelaSeletor::done(r);
}

void CadastroLur::Descarrega() {
    // The constructor reads this entry back for the same form id; an id outside the table is not
    // stored.
    if (id_ >= 0 && id_ < static_cast<long>(s_.LinhaPorFormulario.size()))
        s_.LinhaPorFormulario[static_cast<size_t>(id_)] = linhaAtual_;
}

void MostraCadastroLur(Sessao& sessao, QWidget* dono) {
    // The window exists only for this call, and exec blocks until it is closed. sessao must be
    // filled in beforehand, as the constructor reads the purpose and form from it.
    CadastroLur janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
