/*
 * Shows the covers of the reserved batches of the current month in a grid, one row per cover, and
 * starts the periodic processes that work on them. The constructor builds the widgets and reads
 * the access level; the first show then schedules PrimeiraVez, which loads the rows, sets the
 * tools and may start a process at once. Tool clicks go through Clique by number, and a process
 * run by ExecutaModulo ends with the grid loaded again. Cell edits are stored by GravaCelulaCapa
 * and the row is redrawn from the cover it gives back. The handlers share the current row, column
 * and batch, which AoMudarSelecao must refresh before they are used.
 */
#include "periodic/ui/EditarPeriodicos.h"
#include "shell/ui/LegendasCurtas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <map>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "entries/CapasLote.h"
#include "entries/ui/EditarLote.h"
#include "periodic/LotesReservados.h"
#include "periodic/Periodicos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/frmLocalizar.h"

namespace ledra::ui {

namespace {

// Message given when there is no main window or its catalogue has no window under the name asked
// for.
constexpr int kMensagemIndisponivel = 5000;
constexpr int kTeclaMaisNumerico = 107;
constexpr int kCtrl = 2;
// Index into s_.Opcionais: when set, cells are edited in the bar above the grid and not in the
// cell itself.
constexpr int kOpcaoBarraEdicao = 5;
// Index into s_.Opcionais: when set, single cells are selected; otherwise the grid selects whole
// rows.
constexpr int kOpcaoCelulaUnica = 6;
// Value left in s_.ModoFormulario after the first activation, so that a code from 51 to 56 does
// not start its process again.
constexpr int kComandoPeriodicos = 50;
constexpr int32_t kPreto = 0;
constexpr int32_t kAzul = 0xFF0000;  // stored as BGR

// Finds the main window among the top-level widgets; null when there is none, which callers must
// test before asking for the catalogue.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}

// The process window of each mode, by the name the catalogue gives it.
const char* NomeModulo(int modo) {
    // The modes are not the tool numbers: Clique turns tool 10 into mode 3, 11 into 4, 12 into 5
    // and 13 into 6. A mode outside 1 to 6 gives null and ExecutaModulo then does nothing.
    switch (modo) {
        case 1: return "pcsApuracao";
        case 2: return "pcsPatrimonio";
        case 3: return "pcsProvisaoI";
        case 4: return "pcsMoedaFator";
        case 5: return "pcsMoedaTabela";
        case 6: return "pcsLote995";
        default: return nullptr;
    }
}

}  // namespace

EditarPeriodicos::EditarPeriodicos(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao) {
    setObjectName(QStringLiteral("EditarPeriodicos"));
    setWindowTitle(QStringLiteral("Funções periódicas"));

    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    auto* barraFerramentas = menu_->addAction(QStringLiteral("Barra de Ferramentas"));
    barraFerramentas->setObjectName(QStringLiteral("ID_Ferramenta"));
    barraFerramentas->setCheckable(true);
    // Visibility is flipped from the bar's own state, not from the check mark, which is only
    // brought up to date when the menu is about to open.
    connect(barraFerramentas, &QAction::triggered, this, [this](bool) { barra_->setVisible(!barra_->isVisible()); });
    menu_->addSeparator();

    struct Def {
        const char* id;
        const char* legenda;
        const char* dica;
        bool noMenu;
    };
    // The order here is the order on the bar and in the menu. An entry with a null id is a
    // separator in both; false in the last field keeps a tool on the bar only, as with ID_06.
    const Def defs[] = {
        {"ID_01", "&Apuração do resultado", "Apuração do resultado", true},
        {"ID_13", "&Lançamentos após apuração", "Lançamentos após apuração", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_10", "&Provisão de impostos", "&Provisão de impostos", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_02", "&Correção do patrimônio", "&Correção do patrimônio", true},
        {"ID_11", "Conversão monetária (por fator)", "Conversão monetária (por fator)", true},
        {"ID_12", "Conversão de moeda (por tabela)", "Conversão de moeda (por tabela)", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_06", "Resultados do ano", "&Ver resultados do ano", false},
        {"ID_19", "A&brir lote", "Abrir os lançamentos do lote", true},
        {"ID_05", "&Somatória", "Somatória entre crédito e débito.", true},
        {"ID_03", "L&ocalizar", "Localizar", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_04", "&Mostrar zeros", "Exibir/Ocultar valores zeros", true},
        {"ID_09", "E&xibir/Suprimir grid", "Exibir/Suprimir grid", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_22", "Zoom -", "Zoom -", true},
        {"ID_21", "Zoom +", "Zoom +", true},
        {nullptr, nullptr, nullptr, true},
        {"ID_20", "&Fechar", "Fechar", true},
    };
    for (const Def& d : defs) {
        if (!d.id) {
            barra_->addSeparator();
            menu_->addSeparator();
            continue;
        }
        QAction* a = NovaFerramenta(d.id, QString::fromUtf8(d.legenda), QString::fromUtf8(d.dica));
        barra_->addAction(a);
        if (d.noMenu) menu_->addAction(a);
    }
    EncurtaLegendas(this, {{"ID_01", "Apuração"}, {"ID_13", "Após apuração"}, {"ID_10", "Provisão"},
                           {"ID_02", "Correção"}, {"ID_11", "Por fator"}, {"ID_12", "Por tabela"},
                           {"ID_06", "Resultados"}, {"ID_04", "Zeros"}, {"ID_09", "Grade"}});

    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    planilha::Pasta& g = grade_->SS();
    MontaColunasCapas(g);
    // Editing starts switched off in both forms; AtualizaFerramentas turns on one of them once the
    // access level is known.
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(false);
    planilha::CorLinhasPlanilha(g, 0);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(barra_);
    raiz->addWidget(grade_, 1);
    resize(900, 360);

    connect(grade_, &GradePlanilha::StartEditEvent, this, &EditarPeriodicos::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &EditarPeriodicos::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::SelChange, this, &EditarPeriodicos::AoMudarSelecao);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &EditarPeriodicos::AoTeclar);
    // Leaving the grid finishes an open edit, so the text typed goes through AoTerminarEdicao
    // instead of staying pending.
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        if (emEdicao_) grade_->EndEdit();
    });
    // Clicks on the headings arrive with a row or column below 1 and are ignored. Columns 2 to 4
    // open the cell for editing, with full access only; column 1 opens the entries of the batch;
    // the others do nothing.
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) {
        if (linha < 1 || coluna < 1) return;
        AoMudarSelecao();
        if (colunaAtual_ >= 2 && colunaAtual_ <= 4) {
            if (nivel_ == AcessoTotal) grade_->StartEdit(false, s_.Opcionais[kOpcaoBarraEdicao], true);
        } else if (colunaAtual_ == 1) {
            AbreLancamentosLote(s_, loteSelecionado_);
        }
    });
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long, long) {
        if (botao != 2) return;
        if (QAction* a = menu_->findChild<QAction*>(QStringLiteral("ID_Ferramenta"))) a->setChecked(barra_->isVisible());
        menu_->popup(QCursor::pos());
    });

    // The window's rights are those of its id 79; without any it does not open.
    nivel_ = AcessoOpcao(s_, kIdJanela);
    if (nivel_ == SemAcesso) {
        VerificaAcessoProcesso(s_, kIdJanela);
        // The window is still being built and cannot close itself here, so the flag makes
        // showEvent do it.
        fechaAoAtivar_ = true;
    }
}

QAction* EditarPeriodicos::NovaFerramenta(const char* id, const QString& legenda, const QString& dica) {
    auto* a = new QAction(legenda, this);
    a->setObjectName(QString::fromLatin1(id));
    a->setToolTip(dica);
    // The id is copied into a string because the lambda outlives this call; Clique later reads the
    // tool's number from it.
    const std::string nome = id;
    connect(a, &QAction::triggered, this, [this, nome] { Clique(nome); });
    ferramentas_.emplace_back(nome, a);
    return a;
}

// Gives null for an id without a tool, such as ID_07, which AtualizaFerramentas does ask for in
// its loops.
QAction* EditarPeriodicos::Ferramenta(const std::string& id) const {
    for (const auto& [nome, a] : ferramentas_)
        if (nome == id) return a;
    return nullptr;
}

void EditarPeriodicos::Clique(const std::string& id) {
    // every tool acts on what was typed, stored as Enter stores it; a value refused keeps the
    // cell in edit with its text, and the tool does nothing
    if (!grade_->EncerraParaFerramenta()) return;
    // The number is the last two characters, so "ID_13" gives 13; an id that does not end in two
    // digits would break this.
    const int n = std::stoi(id.substr(id.size() - 2));
    switch (n) {
        case 1: ExecutaModulo(1); break;
        case 2: ExecutaModulo(2); break;
        case 3:
            // The position is read before the search and again after it, because the search works
            // on the grid and can leave another cell active.
            AoMudarSelecao();
            s_.IndiceSelecao = kIdJanela;
            MostraLocalizar(this, *grade_, s_);
            AoMudarSelecao();
            break;
        case 4: grade_->SS().SetShowZeroValues(!grade_->SS().ShowZeroValues()); break;
        case 5: SomaLotesSelecionados(); break;
        case 6: {
            AoMudarSelecao();
            // The results window gets its batch through the session, so this must be set before
            // the window opens.
            s_.ParametroForm = LoteDaLinha(linhaAtual_);
            MDISistema* m = Principal();
            const auto* abre = m ? m->Catalogo().Modal("pcsResultados") : nullptr;
            if (abre) (*abre)(this);
            else apoio::Mostra(s_, kMensagemIndisponivel);
            break;
        }
        case 9: grade_->SS().SetShowGridLines(!grade_->SS().ShowGridLines()); break;
        case 10: ExecutaModulo(3); break;
        case 11: ExecutaModulo(4); break;
        case 12: ExecutaModulo(5); break;
        case 13: ExecutaModulo(6); break;
        case 19:
            AoMudarSelecao();
            AbreLancamentosLote(s_, loteSelecionado_);
            break;
        case 20: Fecha(); break;
        case 21: AjustaZoom(QStringLiteral("+"), grade_, s_.Erros); break;
        case 22: AjustaZoom(QStringLiteral("-"), grade_, s_.Erros); break;
        default: break;
    }
}

void EditarPeriodicos::Fecha() {
    // Inside the main window the frame is the parent and has to be closed itself; closing only
    // this widget is for when it stands alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

int EditarPeriodicos::LoteDaLinha(int linha) const {
    if (linha < 1) return 0;
    // Column 1 holds the batch as a floating-point number; rounding avoids losing a unit to
    // truncation. Rows below 1 answer 0, meaning no batch.
    return static_cast<int>(std::lround(grade_->SS().NumberRC(linha, 1)));
}

void EditarPeriodicos::MontaLinhaCapa(int r, const RegistroCapa& c) {
    planilha::Pasta& g = grade_->SS();
    // Row selection is off while the cells are written; the last line of the method sets it again
    // from the option.
    g.SetRowMode(false);
    // A height of 0 on row 1 is the mark of an empty list, so writing a cover there must make the
    // row visible again, with the height of row 2.
    if (r == 1 && g.RowHeight(1) == 0) g.SetRowHeight(1, g.RowHeight(2));
    static const struct {
        int coluna;
        const char* formato;
        planilha::AlinhamentoH alinhamento;
    } colunas[] = {{1, "000", planilha::AlinhamentoH::Centro},    {2, "", planilha::AlinhamentoH::Esquerda},
                   {3, "00", planilha::AlinhamentoH::Centro},     {4, "#,##0.00", planilha::AlinhamentoH::Direita},
                   {5, "#,##0.00", planilha::AlinhamentoH::Direita}, {6, "#,##0.00", planilha::AlinhamentoH::Direita},
                   {7, "", planilha::AlinhamentoH::Centro},       {8, "", planilha::AlinhamentoH::Centro}};
    // Formats are applied again with each cover, so a row can be filled in any state; day 5, for
    // instance, shows as "05" in column 3.
    for (const auto& k : colunas)
        g.AplicaEstilo(g.Sheet(), planilha::Faixa{r, k.coluna, r, k.coluna}, [&](planilha::Estilo& e) {
            e.formato = k.formato;
            e.horizontal = k.alinhamento;
        });
    // Both colours are set explicitly, since a row may be reused by a cover with another value:
    // black for "S", blue for anything else.
    g.AplicaEstilo(g.Sheet(), planilha::Faixa{r, 8, r, 8},
                   [&](planilha::Estilo& e) { e.corFonte = c.Partida == "S" ? kPreto : kAzul; });
    g.SetNumberRC(r, 1, c.Lote);
    g.SetTextRC(r, 2, c.Descricao);
    g.SetNumberRC(r, 3, c.Dia);
    g.SetNumberRC(r, 4, c.Valor);
    g.SetNumberRC(r, 5, c.TotalDebito);
    g.SetNumberRC(r, 6, c.TotalCredito);
    g.SetTextRC(r, 7, TextoSituacaoCapa(c.Situacao));
    g.SetTextRC(r, 8, TextoPartidaCapa(c.Partida));
    g.SetTextRC(r, 9, c.Deletado);
    g.SetRowMode(!s_.Opcionais[kOpcaoCelulaUnica]);
}

void EditarPeriodicos::CarregaLotesReservados() {
    planilha::Pasta& g = grade_->SS();
    // Flags are cleared first, so a batch that has left the list does not keep its mark.
    lotesPresentes_.fill(false);
    linhaAtual_ = 0;
    try {
        g.SetRepaint(false);
        // The list is read before the grid is cleared; if the reading fails, the rows already
        // shown stay as they were.
        const std::vector<RegistroCapa> capas = ListaLotesReservados(s_, s_.MesAtual);
        g.ClearRange(1, 1, std::max(g.MaxRow(), 1), 9, 3);
        // linhaAtual_ serves as the row counter here, until AoMudarSelecao sets it from the active
        // cell. The flags cover the ten batches from kUltimoLoteComum on: the one two above it
        // sets slot 2, which AtualizaFerramentas reads for ID_13. The range test keeps other
        // batches out of the array.
        for (const RegistroCapa& c : capas) {
            MontaLinhaCapa(++linhaAtual_, c);
            if (c.Lote - kUltimoLoteComum >= 0 && c.Lote - kUltimoLoteComum < 10)
                lotesPresentes_[static_cast<size_t>(c.Lote - kUltimoLoteComum)] = true;
        }
        // With no covers one row remains, hidden with height 0. The tools, the sum and the cell
        // edit all test that height to know that there is nothing to act on.
        if (capas.empty()) {
            g.SetMaxRow(1);
            g.SetRowHeight(1, 0);
            g.SetRepaint(true);
            return;
        }
        if (g.RowHeight(1) == 0) g.SetRowHeight(1, g.RowHeight(2));
        g.SetMaxRow(static_cast<int>(capas.size()));
        g.SetRepaint(true);
        grade_->SetActiveCell(1, 1);
        grade_->ShowActiveCell();
        AoMudarSelecao();
    } catch (const std::exception& e) {
        // Painting must be switched on again on this path too, or the grid would stay frozen after
        // an error.
        g.SetRepaint(true);
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
    }
}

void EditarPeriodicos::AtualizaFerramentas() {
    auto habilita = [this](int n, bool v) {
        char id[8];
        // Two digits with a leading zero match the ids of the table: 3 becomes "ID_03". Numbers
        // without a tool are passed over.
        std::snprintf(id, sizeof id, "ID_%02d", n);
        if (QAction* a = Ferramenta(id)) a->setEnabled(v);
    };
    planilha::Pasta& g = grade_->SS();
    if (nivel_ == AcessoTotal) {
        if (g.RowHeight(1) != 0) {
            for (int n = 1; n <= 22; ++n) habilita(n, true);
        } else {
            // An empty list only switches off the tools that need rows or a visible grid; the
            // processes and the close tool keep their state, since a process may be what creates
            // the first cover.
            for (int n : {3, 4, 5, 6, 9, 19, 21, 22}) habilita(n, false);
        }
        const bool barra = s_.Opcionais[kOpcaoBarraEdicao];
        g.SetShowEditBar(barra);
        // The two forms of editing exclude each other: the bar when the option is set, the cell
        // itself otherwise.
        g.SetAllowInCellEditing(!barra);
    } else {
        // Below full access the loop stops at 19, which leaves closing and the two zoom tools
        // usable.
        for (int n = 1; n <= 19; ++n) habilita(n, false);
        g.SetShowEditBar(false);
        g.SetAllowInCellEditing(false);
    }
    habilita(13, lotesPresentes_[2]);
    g.SetRowMode(!s_.Opcionais[kOpcaoCelulaUnica]);
}

void EditarPeriodicos::SomaLotesSelecionados() {
    if (emEdicao_) grade_->EndEdit();
    AoMudarSelecao();
    if (grade_->SS().RowHeight(1) == 0) return;
    const int coluna = colunaAtual_;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<int> lotes;
    std::vector<int> linhas;
    // QtdFaixas is the index of the last range, not a count, hence the inclusive test: 0 means one
    // range. lotes and linhas grow together, so the same index gives a batch and its row.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int r = sel.FaixaInicio[static_cast<size_t>(f)]; r <= sel.FaixaFim[static_cast<size_t>(f)]; ++r) {
            lotes.push_back(LoteDaLinha(r));
            linhas.push_back(r);
        }
    // Covers are written only with full access; the sums run in a closed month too.
    const auto capas = SomatoriaCapas(s_, lotes, nivel_ == AcessoTotal, false);
    if (!capas) return;
    planilha::Pasta& g = grade_->SS();
    g.SetRepaint(false);
    int ultima = linhaAtual_;
    // Covers are matched to rows by batch number, so the order or number of covers returned does
    // not matter. The last row rewritten becomes the active one, in the column that was active
    // before.
    for (const RegistroCapa& c : *capas)
        for (size_t i = 0; i < lotes.size(); ++i)
            if (lotes[i] == c.Lote) {
                MontaLinhaCapa(linhas[i], c);
                ultima = linhas[i];
            }
    planilha::RestauraSelecaoPlanilha(g, sel);
    g.SetRepaint(true);
    grade_->SetActiveCell(ultima, coluna);
    AoMudarSelecao();
}

void EditarPeriodicos::ExecutaModulo(int modo) {
    const char* nome = NomeModulo(modo);
    if (!nome) return;
    MDISistema* m = Principal();
    const auto* abre = m ? m->Catalogo().Modal(nome) : nullptr;
    if (abre) (*abre)(this);
    else apoio::Mostra(s_, kMensagemIndisponivel);
    // This runs even when the process window could not be opened. The batch windows are closed
    // before the reload, window 0 last, so the grid shows the covers as they stand after those
    // closings.
    if (m)
        for (int lote = 1; lote <= m->LimiteJanelasLote(); ++lote)
            if (QMdiSubWindow* j = m->JanelaLote(lote)) j->close();
    if (m)
        if (QMdiSubWindow* j = m->JanelaLote(0)) j->close();
    CarregaLotesReservados();
    AtualizaFerramentas();
}

void EditarPeriodicos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (fechaAoAtivar_) {
        // Closing waits for the event loop, so the show event ends before the window goes away.
        QTimer::singleShot(0, this, [this] {
            primeiraAtivacao_ = false;
            Fecha();
        });
        return;
    }
    // agendada_ keeps a second show event, arriving before PrimeiraVez has run, from scheduling it
    // twice.
    if (primeiraAtivacao_ && !agendada_) {
        agendada_ = true;
        QTimer::singleShot(0, this, &EditarPeriodicos::PrimeiraVez);
    }
}

void EditarPeriodicos::PrimeiraVez() {
    CarregaLotesReservados();
    AtualizaFerramentas();
    grade_->SetActiveCell(1, 1);
    grade_->ShowActiveCell();
    grade_->SetFocus();
    ProcessaEventos(s_);
    // Codes the window may be opened with, each naming the tool to start at once: 52 triggers
    // ID_10, which Clique runs as mode 3. Any other code just opens the window.
    static const std::map<long, const char*> kFuncoes = {{51, "ID_01"}, {52, "ID_10"}, {53, "ID_02"},
                                                        {54, "ID_11"}, {55, "ID_12"}, {56, "ID_13"}};
    auto it = kFuncoes.find(s_.ModoFormulario);
    if (it != kFuncoes.end())
        if (QAction* a = Ferramenta(it->second)) a->trigger();
    // trigger() returns only after the tool has finished, so the code is reset and the first
    // activation ends after the process, not before it.
    s_.ModoFormulario = kComandoPeriodicos;
    primeiraAtivacao_ = false;
}

bool EditarPeriodicos::event(QEvent* e) {
    // F2 is swallowed while a cell edit is open.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F2 && grade_->EmEdicao()) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

// False until PrimeiraVez has run to its end, a process started by it included, or until the
// closing for lack of access begins.
bool EditarPeriodicos::PerguntaAoFechar() { return !primeiraAtivacao_; }

void EditarPeriodicos::closeEvent(QCloseEvent* e) {
    // the cover's cell being typed is written as Enter writes it, however the window closes; a
    // value the cover's rule refuses keeps the window, the cell in edit with the text typed
    if (!grade_->EncerraParaFerramenta() || !ConsenteFechamento()) {
        e->ignore();
        return;
    }
    // The flag is set before the work, because the events processed below could bring another
    // close event and the cover would be adjusted twice. A failure in the adjustment is recorded
    // and does not stop the closing.
    if (!descarregada_) {
        descarregada_ = true;
        if (nivel_ == AcessoTotal) {
            try {
                AjustaCapaLote995(s_);
            } catch (const std::exception& ex) {
                apoio::Registra(s_, apoio::NumeroErro(ex), ex.what());
            }
        }
        ProcessaEventos(s_);
    }
    QWidget::closeEvent(e);
}

// ---- the grid -----------------------------------------------------------------------------

void EditarPeriodicos::AoMudarSelecao() {
    grade_->GetActiveCell(linhaAtual_, colunaAtual_);
    loteSelecionado_ = LoteDaLinha(linhaAtual_);
    tipoCaixa_ = 0;
}

void EditarPeriodicos::AoIniciarEdicao(QString&, bool& cancela) {
    AoMudarSelecao();
    // The edit is refused without full access, outside columns 2 to 4 and on the hidden row of an
    // empty list. Only an accepted edit sets emEdicao_, which AoTerminarEdicao requires before it
    // stores anything.
    if (nivel_ != AcessoTotal || colunaAtual_ < 2 || colunaAtual_ > 4 || grade_->SS().RowHeight(1) == 0) {
        cancela = true;
        return;
    }
    emEdicao_ = true;
}

void EditarPeriodicos::AoTerminarEdicao(QString& texto, bool& cancela) {
    // The cell shows what was stored; the grid's own storing is never used.
    cancela = true;
    if (!emEdicao_) return;
    // Cleared before storing, so that if the grid loses focus meanwhile the LostFocus handler does
    // not end the edit a second time.
    emEdicao_ = false;
    if (auto capa = GravaCelulaCapa(s_, loteSelecionado_, colunaAtual_, texto.toStdString(), true))
        MontaLinhaCapa(linhaAtual_, *capa);
    else
        grade_->RecusaEdicao();
}

void EditarPeriodicos::AoTeclar(int& codigo, int& shift) {
    if (shift != kCtrl || codigo != kTeclaMaisNumerico || grade_->EmEdicao() || nivel_ != AcessoTotal) return;
    AoMudarSelecao();
    if (colunaAtual_ != 2) return;
    const std::string t = grade_->SS().TextRC(linhaAtual_, 2);
    if (t.empty()) return;
    const int linha = linhaAtual_;
    tipoCaixa_ = tipoCaixa_ % 5 + 1;
    const int tipo = tipoCaixa_;
    const std::string t2 = ConverteCaixa(t, tipo);
    // An empty or unchanged conversion writes nothing and leaves the key code as it came.
    // Otherwise the code is zeroed, even when the storing gives no cover back.
    if (!t2.empty() && t2 != t) {
        if (auto capa = GravaCelulaCapa(s_, loteSelecionado_, 2, t2, true)) MontaLinhaCapa(linha, *capa);
        codigo = 0;
    }
    tipoCaixa_ = tipo;
}

}  // namespace ledra::ui
