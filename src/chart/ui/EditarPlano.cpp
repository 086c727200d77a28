/*
 * Builds the chart-of-accounts editor window: two toolbars, a popup menu and a grid, all wired to
 * one EditorPlano that holds the rows and decides what an edit or a command may do. Tools are
 * QActions whose trigger ends in Clique, and grid events end in the Ao... handlers, which ask the
 * editor and then redraw what changed. Row n of the grid is editor_.Linha(n), so a reload, sort or
 * insertion has to be followed by a redraw before the grid can be used again. Rows are first
 * loaded by Ativa, posted when the window is shown. AtualizaVisor sends the current row to the
 * separate balance viewer.
 */
#include "chart/ui/EditarPlano.h"
#include "shell/ui/LegendasCurtas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "chart/SomatoriaPendente.h"
#include "chart/ui/InserirConta.h"
#include "core/Contas.h"
#include "core/Previsto.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "registry/ui/frmMascara.h"
#include "shell/Comandos.h"
#include "shell/JanelaPrincipal.h"
#include "shell/ui/Moldura.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/frmProcurar.h"
#include "shell/ui/SelectPeriodo.h"

#if __has_include("chart/ui/verSaldo.h")
#include "chart/ui/verSaldo.h"
// Defined only when the viewer's header is found at compile time. Without it MostraVisor answers
// with message 5000, AtualizaVisor has an empty body and closing skips the viewer.
#define LEDRA_COM_VERSALDO 1
#endif

namespace ledra::ui {

namespace {

// Windows virtual-key code of the numeric keypad's plus, which AoTeclar combines with Ctrl.
constexpr int kMaisNumerico = 107;
// The "_)" pads positive numbers by the width of a closing parenthesis, so decimals line up with
// negatives: 1234.5 shows as 1,234.50 and -1234.5 as (1,234.50) in red.
constexpr const char* kFormatoValor = "#,##0.00_);[Red](#,##0.00)";

// The id is both the key in acoes_ and the action's object name, and its last two digits select
// the case in Clique. An "&" in the caption marks the mnemonic letter.
struct DefFerramenta {
    const char* id;
    const char* legenda;
    const char* descricao;
};

// Captions and descriptions as the tools keep them.
const DefFerramenta kFerramentas[] = {
    {"ID_01", "&Editar", "Editar dados do plano de contas"},
    {"ID_03", "&Saldos no ano", "Saldos no ano"},
    {"ID_04", "&Centros de Custo", "Centros de custo"},
    {"ID_05", "Grupos principais", "Saldo inicial dos principais grupos"},
    {"ID_10", "&Inserir registro", "Inserir novo registro"},
    {"ID_11", "&Máscara", "Máscara dos grupos de contas"},
    {"ID_13", "Passo do &reduzido", "Alterar passo do reduzido"},
    {"ID_14", "Marca/Desmarca deleção", "Marca/Desmarca para deleção"},
    {"ID_15", "Inverter A <-> S", "Inverte Analítica com Sintética (vice-versa)"},
    {"ID_16", "Inverter D <-> C", "Inverter crédito com débito (vice-versa)"},
    {"ID_20", "Copiar saldo", "Copiar saldo de outro mês"},
    {"ID_21", "Copiar previsto", "Copiar previsto de outro mês"},
    {"ID_22", "&Soma sintética", "Calcular saldo das contas sintéticas"},
    {"ID_40", "&Localizar", "Localizar"},
    {"ID_41", "&Ordenar", "Ordenar contas"},
    {"ID_42", "Exibir/Suprimir &zeros", "Mostra/Oculta valores zeros"},
    {"ID_43", "E&xibir/Suprimir grid", "Exibir/Suprimir grid"},
    {"ID_44", "&Atualizar", "Atualizar (ler do disco)"},
    {"ID_45", "Ordenar analíticas", "Ordenar somente as contas analíticas"},
    {"ID_46", "&Busca avançada", "Localizar por múltiplas condições"},
    {"ID_47", "Plano de Contas", "Plano de contas da empresa"},
    {"ID_48", "Previsão", "Previsão orçamentária do período"},
    {"ID_49", "Saldos Iniciais", "Saldos iniciais das contas"},
    {"ID_60", "Fechar", "Fechar"},
    {"ID_61", "Zoom +", "Zoom +"},
    {"ID_62", "Zoom -", "Zoom -"},
    {"ID_Edicao", "( em edição )", "Indicativo que a plano de contas pode ser alterado"},
    {"ID_Ferramenta", "Barra de Ferramentas", ""},
    {"ID_PlanoConta", "Plano de Contas", ""},
    {"ID_ShiftF10", "ShiftF10", ""},
};

// "|" stands for a separator. Each other id must exist in kFerramentas: acoes_[id] on an unknown
// key would insert a null action and hand it to addAction.
const char* const kBarra1[] = {"ID_47", "ID_49", "ID_48", "|", "ID_40", "ID_46", "|", "ID_03", "ID_04", "ID_05", "|",
                               "ID_44", "ID_41", "ID_45", "|", "ID_42", "ID_43", "ID_62", "ID_61", "|", "ID_60"};
const char* const kBarra2[] = {"ID_01", "|", "ID_10", "ID_14", "|", "ID_15", "ID_16", "|", "ID_11", "ID_13",
                               "|", "ID_22", "|", "ID_20", "ID_21", "ID_Edicao"};

// Widths are in twips, the unit AjustaColunas works in. With a width of 0 the constructor sets the
// title and leaves the column's width alone.
struct Coluna {
    const char* titulo;
    int largura;
};
const Coluna kColunas[kColunasPlano] = {
    {"Red", 720},     {"T", 270},       {"N", 270},         {"Nº Conta", 1590}, {"Descrição", 3915},
    {"Saldo no mês", 1710}, {"C", 270}, {"Código", 0},      {"Deletado", 0},    {"Reserva", 1020},
    {"Saldo Acumulado", 1710}, {"Previsão", 1710}, {"Saldo Inicial", 1710},
};

// The month picker of the budget copy.
class SeletorPeriodoQt : public SeletorPeriodo {
public:
    explicit SeletorPeriodoQt(QWidget* pai) : pai_(pai) {}
    std::string EscolhePeriodo(Sessao& sessao, bool soMes) override {
        return MostraSelectPeriodo(sessao, soMes ? "só mes" : "", pai_);
    }

private:
    QWidget* pai_;
};

// Shift, Ctrl, Alt and Caps Lock pressed alone.
bool SoModificador(int codigo) { return codigo == 16 || codigo == 17 || codigo == 18 || codigo == 20; }

// Reads the last two characters as a number, or answers 0 when they are not both digits: "ID_47"
// gives 47, "ID_Edicao" gives 0. "ID_ShiftF10" gives 10, the number of the insert tool, which is
// why Clique has to deal with that id before it reaches its switch.
int NumeroFerramenta(const std::string& id) {
    if (id.size() < 2) return 0;
    const std::string fim = id.substr(id.size() - 2);
    if (!std::isdigit(static_cast<unsigned char>(fim[0])) || !std::isdigit(static_cast<unsigned char>(fim[1]))) return 0;
    return std::stoi(fim);
}

}  // namespace

EditarPlano::EditarPlano(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao), editor_(sessao) {
    setObjectName(QStringLiteral("EditarPlano"));
    setWindowTitle(QString::fromStdString(TituloPlano(s_, 1)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barra1_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra2_ = new QToolBar(QStringLiteral("Planos"), this);
    for (const DefFerramenta& f : kFerramentas) {
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromLatin1(f.id));
        a->setToolTip(QString::fromUtf8(f.descricao));
        a->setStatusTip(QString::fromUtf8(f.descricao));
        // The lambda keeps its own copy of the id, which Clique receives on each trigger.
        const std::string id = f.id;
        connect(a, &QAction::triggered, this, [this, id] { Clique(id); });
        acoes_[id] = a;
    }
    acoes_["ID_Edicao"]->setCheckable(true);
    acoes_["ID_Ferramenta"]->setCheckable(true);
    acoes_["ID_PlanoConta"]->setCheckable(true);
    // This action is in no bar or menu, so addAction on the window is what makes its shortcut
    // work. The context with children lets it fire while the grid has the focus.
    acoes_["ID_ShiftF10"]->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    acoes_["ID_ShiftF10"]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acoes_["ID_ShiftF10"]);
    for (const char* id : kBarra1) {
        if (std::string(id) == "|") barra1_->addSeparator();
        else barra1_->addAction(acoes_[id]);
    }
    for (const char* id : kBarra2) {
        if (std::string(id) == "|") barra2_->addSeparator();
        else barra2_->addAction(acoes_[id]);
    }
    layout->addWidget(barra1_);
    layout->addWidget(barra2_);
    EncurtaLegendas(this, {{"ID_46", "Busca"}, {"ID_04", "Centros"}, {"ID_05", "Grupos"}, {"ID_45", "Analíticas"},
                           {"ID_42", "Zeros"}, {"ID_43", "Grade"}});

    menu_ = new QMenu(this);
    menu_->addAction(acoes_["ID_Ferramenta"]);
    menu_->addAction(acoes_["ID_PlanoConta"]);
    menu_->addSeparator();
    // The menus reuse the actions of the bars, so enabling or checking one in HabilitaFerramentas
    // shows in both places. The lambda captures by reference and is used only inside this
    // constructor.
    auto submenu = [&](const char* titulo, std::initializer_list<const char*> ids) {
        QMenu* m = menu_->addMenu(QString::fromUtf8(titulo));
        for (const char* id : ids) {
            if (std::string(id) == "|") m->addSeparator();
            else m->addAction(acoes_[id]);
        }
    };
    submenu("Plano de Contas", {"ID_10", "ID_14", "|", "ID_15", "ID_16", "|", "ID_11", "ID_13"});
    submenu("Previsão Orçamentária", {"ID_20", "ID_21"});
    submenu("Saldos Iniciais", {"ID_05"});
    menu_->addSeparator();
    submenu("Funções Comuns", {"ID_40", "ID_46", "|", "ID_44", "ID_41", "ID_45", "|", "ID_03"});
    menu_->addSeparator();
    for (const char* id : {"ID_03", "ID_04"}) menu_->addAction(acoes_[id]);
    menu_->addSeparator();
    for (const char* id : {"ID_43", "ID_42", "ID_62", "ID_61"}) menu_->addAction(acoes_[id]);
    menu_->addSeparator();
    menu_->addAction(acoes_["ID_60"]);

    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    layout->addWidget(grade_, 1);

    planilha::Pasta& p = grade_->SS();
    p.SetMaxCol(kColunasPlano);
    // The grid starts without rows; Desenha sets the count once the editor has loaded them.
    p.SetMaxRow(0);
    for (int c = 1; c <= kColunasPlano; ++c) {
        p.SetColText(c, kColunas[c - 1].titulo);
        if (kColunas[c - 1].largura > 0) p.SetColWidth(c, kColunas[c - 1].largura);
    }
    // The normal row height is kept because FormaLinhaPlc derives the taller group-root rows from
    // it; 285 twips serves when the workbook reports no height.
    alturaLinha_ = p.RowHeight(1) > 0 ? p.RowHeight(1) : 285;
    // Kept because AjustaColunas sets this column's width to 0 when it hides it and needs the
    // original to bring it back.
    larguraSaldo_ = p.ColWidth(kColValor);
    p.SetHdrHeight(alturaLinha_ * 3 / 2);
    CorLinhasPlanilha(*grade_, 1);
    // Both ways of editing start off; HabilitaFerramentas turns on at most one of them.
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);

    connect(grade_, &GradePlanilha::StartEditEvent, this, &EditarPlano::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &EditarPlano::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { editor_.CancelaEdicao(); });
    connect(grade_, &GradePlanilha::DblClick, this, &EditarPlano::AoDuploClique);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &EditarPlano::AoTeclar);
    connect(grade_, &GradePlanilha::SelChange, this, &EditarPlano::AoMudarSelecao);
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long, long) {
        if (botao == 2) MostraMenu();
    });
    // Routes the grid's keys through eventFilter, where Esc and F2 are handled.
    grade_->InstalaFiltroTeclas(this);
    // Starts outside edit mode. This must come before HabilitaFerramentas, which reads the mode to
    // set the tools and the grid.
    editor_.AlternaModoEdicao(false);
    HabilitaFerramentas();
    // The balance viewer is seen only while the editor is the active child: shown when the
    // editor becomes it, hidden when another child does (unless that one owns the viewer too).
    connect(&JanelasCompanheiras::Instancia(), &JanelasCompanheiras::FilhaAtivaMudou, this,
            [this](QMdiSubWindow* anterior, QMdiSubWindow* nova) {
                if (nova && nova->widget() == this) MostraOcultaME(CompanheiraVisorSaldo, true);
                else if (anterior && anterior->widget() == this) MostraOcultaME(CompanheiraVisorSaldo, false);
            });
}

EditarPlano::~EditarPlano() {
    // The program-wide watch of the active child stops here: the frame being deleted activates
    // another child while this window's members are already gone.
    JanelasCompanheiras::Instancia().disconnect(this);
}

// Uses find, not the index operator, so an unknown id answers null without adding an empty entry
// to the map.
QAction* EditarPlano::Ferramenta(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

void EditarPlano::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // minimising and restoring the frame hide and show the viewer
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()); moldura && moldura != moldura_) {
        // The frame is remembered so the filter is installed once per frame, although show events
        // repeat; a new frame gets its own filter.
        moldura_ = moldura;
        moldura->installEventFilter(this);
    }
    // Posted to the event loop so that loading starts after the show event has been handled.
    // Several shows may queue several calls, and Ativa ignores those that arrive after the first
    // load is over.
    if (primeiraAtivacao_) QTimer::singleShot(0, this, &EditarPlano::Ativa);
}

// First load: read the accounts, draw them, return to the remembered row, set the tools. The
// primeiraAtivacao_ flag stays true until the end because PerguntaAoFechar refuses to close a
// visible window while it is set.
void EditarPlano::Ativa() {
    if (!primeiraAtivacao_) return;
    if (!editor_.Carrega()) {
        // Cleared before closing, otherwise PerguntaAoFechar would refuse the very close requested
        // on the next line.
        primeiraAtivacao_ = false;
        FechaComMoldura(this);
        return;
    }
    Desenha();
    const long lembrada = s_.LinhaPorFormulario[static_cast<size_t>(editor_.IdJanela())];
    // The chart may have shrunk since the row was remembered: 50 with 30 accounts left becomes 30,
    // and 0 or an empty chart becomes 1.
    VaiPara(std::clamp<long>(lembrada, 1, std::max<long>(1, editor_.Linhas())), kColDescricao);
    HabilitaFerramentas();
    // Pending events run while the flag is still set, so a close request among them is turned
    // down.
    QApplication::processEvents();
    primeiraAtivacao_ = false;
    grade_->SetFocus();
}

// Moves selection, active cell and scroll position together, then tells the editor directly, so
// its current row and column are right without relying on the grid to raise SelChange. The viewer
// is refreshed last because it reads the editor's current row.
void EditarPlano::VaiPara(long linha, long coluna) {
    grade_->SetSelection(static_cast<int>(linha), static_cast<int>(coluna), static_cast<int>(linha),
                         static_cast<int>(coluna));
    grade_->SetActiveCell(static_cast<int>(linha), static_cast<int>(coluna));
    grade_->ShowActiveCell();
    editor_.SelecaoMudou(linha, coluna);
    AtualizaVisor();
}

// Redraws everything from the editor's rows. The row count is set before the rows are written, and
// repainting stays off meanwhile, which FormaLinhaPlc notices and leaves as it is.
void EditarPlano::Desenha() {
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    p.SetMaxRow(static_cast<int>(editor_.Linhas()));
    for (long n = 1; n <= editor_.Linhas(); ++n) FormaLinhaPlc(n);
    p.SetRowMode(!s_.Opcionais[6]);
    p.SetRepaint(true);
    AjustaColunas();
}

// Rewrites one grid row from the editor's record: values, height, style and visibility. A row
// number the editor doesn't know is ignored.
void EditarPlano::FormaLinhaPlc(long n) {
    const LinhaPlano* l = editor_.Linha(n);
    if (!l) return;
    planilha::Pasta& p = grade_->SS();
    const int r = static_cast<int>(n);
    // Remembers whether this call turned repainting off. Called alone, it turns it back on at the
    // end; called from Desenha's loop, it must not, or the grid would repaint row by row.
    const bool repinta = p.Repaint();
    if (repinta) p.SetRepaint(false);
    p.SetTextRC(r, kColReduzido, l->reduzido);
    p.SetTextRC(r, kColTipo, l->tipo);
    p.SetTextRC(r, kColNatureza, l->natureza);
    p.SetTextRC(r, kColConta, l->conta);
    p.SetTextRC(r, kColDescricao, l->descricao);
    // This column shows the figure of the active mode, while the month balance, budget and opening
    // balance also have columns of their own, written whatever the mode.
    p.SetNumberRC(r, kColValor, l->Valor(editor_.modo));
    p.SetTextRC(r, kColCentro, l->centros ? kMarcaCentro : "");
    p.SetNumberRC(r, kColCodigo, static_cast<double>(l->codigo));
    p.SetTextRC(r, kColDeletado, l->deletado ? "S" : "N");
    p.SetNumberRC(r, kColSaldoMes, l->saldoMes);
    p.SetNumberRC(r, kColPrevisto, l->previsto);
    p.SetNumberRC(r, kColSaldoInicial, l->saldoInicial);
    const bool raiz = l->Raiz();
    p.SetRowHeight(r, raiz ? AlturaRaizGrupo(alturaLinha_) : alturaLinha_);
    const long cor = l->Cor();
    const bool marcada = l->deletado;
    for (int c = 1; c <= 14; ++c) {
        p.AplicaEstilo(p.Sheet(), planilha::Faixa{r, c, r, c}, [&](planilha::Estilo& e) {
            e.fonte = "Arial";
            e.tamanho = 9;
            e.corFonte = static_cast<int32_t>(cor);
            // Each attribute is assigned for both outcomes, so a row that stops being a group root
            // or marked for deletion loses its old look when it is written again.
            e.riscado = marcada && LinhaPlano::ColunaRiscada(c);
            e.negrito = raiz && LinhaPlano::ColunaNegrito(c);
            e.padrao = raiz ? 1 : 0;
            e.corFrente = raiz ? static_cast<int32_t>(kFundoRaizGrupo) : planilha::CorAutomatica;
            e.corFundo = raiz ? 0xFFFFFF : planilha::CorAutomatica;
            e.superior = e.inferior = raiz ? planilha::Borda{1, 0} : planilha::Borda{};
            e.esquerda = raiz && c == 1 ? planilha::Borda{1, 0} : planilha::Borda{};
            // The centre column has a right edge in each row; on a group root, column 14 closes
            // the frame opened at column 1.
            e.direita = (c == kColCentro || (raiz && c == 14)) ? planilha::Borda{1, 0} : planilha::Borda{};
            if (c == kColValor || c >= kColReserva) e.formato = kFormatoValor;
            if (c <= 3 || c == kColCentro) e.horizontal = planilha::AlinhamentoH::Centro;
            else if (c == kColConta || c == kColDescricao) e.horizontal = planilha::AlinhamentoH::Esquerda;
        });
    }
    // The editor decides which rows are hidden; this is applied on each rewrite, so a row can
    // reappear as well as vanish.
    p.SetRowHidden(r, l->oculta);
    if (repinta) p.SetRepaint(true);
}

// Gives the description column whatever width the other visible columns leave. In mode 1 option 13
// hides the value column, which is why a mode change has to call this too.
void EditarPlano::AjustaColunas() {
    planilha::Pasta& p = grade_->SS();
    if (editor_.modo == 1 && s_.Opcionais[13]) {
        p.SetColWidth(kColValor, 0);
        p.SetColHidden(kColValor, true);
    } else {
        p.SetColHidden(kColValor, false);
        p.SetColWidth(kColValor, larguraSaldo_);
    }
    int outras = 0;
    // Only columns 1 to 7 share the visible width; those further right are reached by scrolling.
    for (int c = 1; c <= 7; ++c)
        if (c != kColDescricao && !p.ColHidden(c)) outras += p.ColWidth(c);
    const long largura = grade_->TwipsDePixels(grade_->width());
    // With a grid of 12000 twips, 4830 in the other columns, 240 of scroll bar and 600 of row
    // header, the description gets 12000 - 4830 - 240 - 600 - 30 = 6300. A narrow window can make
    // this negative, hence the floor of 150 below.
    const long resto = largura - outras - s_.LarguraRolagem - p.HdrWidth() - 30;
    p.SetColWidth(kColDescricao, static_cast<int>(std::max<long>(150, resto)));
}

void EditarPlano::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AjustaColunas();
}

// Switching modes keeps the rows and their order, so only the window title, the value column's
// heading and its figures are rewritten, not the whole grid.
void EditarPlano::AplicaModo() {
    planilha::Pasta& p = grade_->SS();
    setWindowTitle(QString::fromStdString(TituloPlano(s_, editor_.modo)));
    p.SetColText(kColValor, CabecalhoValor(s_, editor_.modo));
    p.SetRepaint(false);
    for (long n = 1; n <= editor_.Linhas(); ++n)
        p.SetNumberRC(static_cast<int>(n), kColValor, editor_.linhas[static_cast<size_t>(n - 1)].Valor(editor_.modo));
    p.SetRepaint(true);
    AjustaColunas();
    grade_->ShowActiveCell();
}

// The editor works out which tools are allowed and this copies the answer to the actions and the
// grid. Call it after anything that changes the mode, the edit state or the access level.
void EditarPlano::HabilitaFerramentas() {
    editor_.HabilitaFerramentas();
    for (int id : kFerramentasPlano) {
        char nome[8];
        // Pads to two digits to match the ids: 3 becomes "ID_03". The 8 bytes hold the prefix, two
        // digits and the terminator.
        std::snprintf(nome, sizeof nome, "ID_%02d", id);
        if (QAction* a = Ferramenta(nome)) a->setEnabled(editor_.Habilitada(id));
    }
    acoes_["ID_Edicao"]->setChecked(editor_.edicao);
    // Typing needs both edit mode and access level 1. Option 5 then chooses between the edit bar
    // and editing inside the cell, never both.
    const bool edita = editor_.edicao && editor_.nivelAcesso == 1;
    grade_->SetShowEditBar(edita && s_.Opcionais[5]);
    grade_->SetAllowInCellEditing(edita && !s_.Opcionais[5]);
    grade_->SS().SetRowMode(!s_.Opcionais[6]);
}

// ---- grid events

void EditarPlano::AoMudarSelecao() {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // The editor must learn the position first, since AtualizaVisor reads its current row.
    editor_.SelecaoMudou(linha, coluna);
    AtualizaVisor();
}

// Asks the editor whether the active cell may be typed into. Account type and nature are flipped,
// not typed, so for them the edit is cancelled and an inversion takes its place.
void EditarPlano::AoIniciarEdicao(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    editor_.SelecaoMudou(linha, coluna);
    switch (editor_.IniciaEdicao(linha, coluna)) {
        case EditorPlano::Inicio::Permite: return;
        case EditorPlano::Inicio::InverteTipo:
            cancela = true;
            // The inversion may ask a question and redraws the grid, so it is posted to run after
            // the grid has finished cancelling this edit. Without edit mode and access level 1 the
            // cell just stays closed.
            if (editor_.nivelAcesso == 1 && editor_.edicao)
                QTimer::singleShot(0, this, [this] { InverteTipo(s_.Opcionais[8]); });
            return;
        case EditorPlano::Inicio::InverteNatureza:
            cancela = true;
            if (editor_.nivelAcesso == 1 && editor_.edicao)
                QTimer::singleShot(0, this, [this] { InverteNatureza(s_.Opcionais[7]); });
            return;
        default: cancela = true; return;
    }
}

void EditarPlano::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    std::string t = texto.toStdString();
    // Set directly so that TerminaEdicao stores into the row being edited.
    editor_.linhaAtual = linha;
    const bool escrito = editor_.TerminaEdicao(coluna, t);
    // The window writes the row itself from the stored record: the cell never keeps a text
    // that was not stored.
    cancela = true;
    if (escrito) {
        // Redraws the whole row, not just the cell, because a stored value can change other
        // columns or the row's style.
        FormaLinhaPlc(linha);
        AtualizaVisor();  // the viewer shows the value just stored
    } else {
        grade_->RecusaEdicao();
    }
}

// The editor translates the cell clicked into an action: open the cell, flip the type or nature,
// or open the viewer on the year (1) or on the cost centres (2).
void EditarPlano::AoDuploClique(int linha, int coluna) {
    switch (editor_.DuploClique(linha, coluna)) {
        case EditorPlano::Duplo::Edita: grade_->StartEdit(false, s_.Opcionais[5], true); break;
        case EditorPlano::Duplo::InverteTipo: InverteTipo(s_.Opcionais[8]); break;
        case EditorPlano::Duplo::InverteNatureza: InverteNatureza(s_.Opcionais[7]); break;
        case EditorPlano::Duplo::SaldosAno: MostraVisor(1); break;
        case EditorPlano::Duplo::CentrosConta: MostraVisor(2); break;
        default: break;
    }
}

void EditarPlano::AoTeclar(int& codigo, int& shift) {
    // A key that the open cell's edit box leaves to the grid (a Shift before a capital letter), and
    // a modifier pressed alone, are not keys of the grid: giving the grid the focus for them would
    // take it from the edit box halfway through the text being typed.
    if (grade_->EmEdicao() || SoModificador(codigo)) return;
    grade_->SetFocus();
    // Tecla receives 2 when Ctrl alone is held and the raw modifier mask otherwise, plus a flag
    // that is true for Ctrl+V.
    editor_.Tecla(shift == CtrlBit ? 2 : shift, (shift & CtrlBit) && codigo == 'V');
    // Ctrl+1 to Ctrl+9 jump to the group with that number, keeping the current column: '3' - '0'
    // gives group 3. The key is consumed even when the group has no row.
    if ((shift & CtrlBit) && codigo >= '1' && codigo <= '9') {
        const long linha = editor_.LinhaDoGrupo(codigo - '0');
        if (linha > 0) VaiPara(linha, editor_.colunaAtual);
        codigo = 0;
        return;
    }
    if ((shift & CtrlBit) && codigo == kMaisNumerico && !grade_->EmEdicao()) {
        // The key is consumed only when the editor changed the row; otherwise it goes on to the
        // grid.
        if (editor_.ProximaCaixa()) {
            FormaLinhaPlc(editor_.linhaAtual);
            codigo = 0;
        }
    }
}

void EditarPlano::MostraMenu() {
    // The check marks are read from the bars each time the menu opens, as Clique shows and hides
    // the bars without touching the marks.
    acoes_["ID_Ferramenta"]->setChecked(barra1_->isVisible());
    acoes_["ID_PlanoConta"]->setChecked(barra2_->isVisible());
    menu_->popup(QCursor::pos());
}

// Watches two sources: the MDI frame, whose minimising and restoring hide and show the viewer, and
// the grid's keys.
bool EditarPlano::eventFilter(QObject* o, QEvent* e) {
    if (o == moldura_ && e->type() == QEvent::WindowStateChange) {
        MostraOcultaME(CompanheiraVisorSaldo, !moldura_->isMinimized());
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is dropped so that it doesn't count as a modifier in the Esc test below.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        // F2 is swallowed while a cell is open, so it can't act on an edit already under way.
        if (k->key() == Qt::Key_F2 && grade_->EmEdicao()) return true;
        // Esc closes the window only when no cell is in edit; during an edit it is left to the
        // cell.
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !grade_->EmEdicao()) {
            FechaComMoldura(this);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Answers the selected rows as pairs of first and last row, for the commands that act on several
// accounts. With no range selected it falls back to the current row, and with no current row it is
// empty.
EditorPlano::Faixas EditarPlano::Selecao() const {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    EditorPlano::Faixas f;
    // QtdFaixas is the last index, not a count: 0 means one range and -1 would mean none, so the
    // loop includes it.
    for (int i = 0; i <= sel.QtdFaixas; ++i)
        f.emplace_back(sel.FaixaInicio[static_cast<size_t>(i)], sel.FaixaFim[static_cast<size_t>(i)]);
    if (f.empty() && editor_.linhaAtual > 0) f.emplace_back(editor_.linhaAtual, editor_.linhaAtual);
    return f;
}

// ---- commands

void EditarPlano::Clique(const std::string& id) {
    // Qt flips a checkable action before it emits triggered, so the mark has to be put back from
    // the editor's state. This comes before the open cell is closed, so a click here leaves an
    // edit alone.
    if (id == "ID_Edicao") {
        acoes_["ID_Edicao"]->setChecked(editor_.edicao);  // an indicator: a click changes nothing
        return;
    }
    // every tool acts on what was typed, stored as Enter stores it; a value refused keeps the
    // cell in edit with its text, and the tool does nothing
    if (!grade_->EncerraParaFerramenta()) return;
    if (id == "ID_Ferramenta") {
        barra1_->setVisible(!barra1_->isVisible());
        return;
    }
    if (id == "ID_PlanoConta") {
        barra2_->setVisible(!barra2_->isVisible());
        return;
    }
    if (id == "ID_ShiftF10") {
        MostraMenu();
        return;
    }
    switch (NumeroFerramenta(id)) {
        case 1:
            editor_.AlternaModoEdicao(!editor_.edicao);
            HabilitaFerramentas();
            // Sends the new edit state to the viewer, which gets it along with the current
            // account.
            AoMudarSelecao();
            break;
        case 3: MostraVisor(1); break;
        case 4: MostraVisor(2); break;
        case 5:
            s_.Confirmado = false;
            if (!AbrePorNome("frmResumoSaldos") && s_.Mensagens) s_.Mensagens->MostraMensagem(5000);
            break;
        case 10: InsereRegistro(); break;
        case 11: MostraFrmMascara(s_, this); break;
        case 13: DefinePassoReduzido(s_); break;
        case 14:
            if (editor_.MarcaDelecao(Selecao())) Desenha();
            break;
        case 15: InverteTipo(s_.Opcionais[8]); break;
        case 16: InverteNatureza(s_.Opcionais[7]); break;
        case 20: CopiaPrevisto(1); break;
        case 21: CopiaPrevisto(2); break;
        case 22:
            ExecutaSomaSintetica();
            // In the opening-balances mode the sum is followed by the summary of the main groups,
            // the same window tool 5 opens.
            if (editor_.modo == 3) {
                s_.Confirmado = false;
                if (!AbrePorNome("frmResumoSaldos") && s_.Mensagens) s_.Mensagens->MostraMensagem(5000);
            }
            break;
        case 40: {
            s_.IndiceSelecao = editor_.IdJanela();
            frmLocalizar janela(s_, grade_, editor_.IdJanela(), this);
            janela.exec();
            grade_->SetFocus();
            // The search may have moved the active cell, so the editor and the viewer are brought
            // up to date with it.
            AoMudarSelecao();
            break;
        }
        case 41:
            // Sorts by the column the cursor is in. Rows change places, so the whole grid is
            // redrawn before the cursor is put back on the editor's current row.
            editor_.Ordena(editor_.colunaAtual);
            Desenha();
            VaiPara(editor_.linhaAtual, editor_.colunaAtual);
            break;
        case 42: grade_->SS().SetShowZeroValues(!grade_->SS().ShowZeroValues()); break;
        case 43: grade_->SS().SetShowGridLines(!grade_->SS().ShowGridLines()); break;
        case 44: AtualizaPlano(); break;
        case 45:
            editor_.OrdenaAnaliticas();
            Desenha();
            VaiPara(1, kColDescricao);
            break;
        case 46:
            s_.RetornoSelecao = "NSNSN";
            s_.IndiceSelecao = editor_.IdJanela();
            MostraProcurar(this, *grade_, s_);
            AoMudarSelecao();
            break;
        case 47:
        case 48:
        case 49:
            // The tool number gives the mode: 47 is 1 (accounts), 48 is 2 (budget) and 49 is 3
            // (opening balances). The window is refreshed only when MudaModo accepts the change.
            if (editor_.MudaModo(NumeroFerramenta(id) - 46)) {
                AplicaModo();
                HabilitaFerramentas();
                AoMudarSelecao();
            }
            break;
        case 60: FechaComMoldura(this); break;
        case 61: AjustaZoom(QStringLiteral("+"), grade_, s_.Erros); break;
        case 62: AjustaZoom(QStringLiteral("-"), grade_, s_.Erros); break;
        default: break;
    }
}

// Opens a window through the main window's modal command path, filling in just its name; the -1
// and null fields carry no selection or parameter. Answers false when there is no main window or
// it doesn't open the form, and callers then show message 5000.
bool EditarPlano::AbrePorNome(const char* nome) {
    if (!s_.Principal) return false;
    Comando c{};
    c.numero = 0;
    c.id = "";
    c.legenda = "";
    c.categoria = "";
    c.janela = nome;
    c.textoLista = "";
    c.indiceSelecao = -1;
    c.parametroForm = -1;
    c.retornoSelecao = nullptr;
    c.arranjo = -1;
    return s_.Principal->AbreModal(c);
}

void EditarPlano::InsereRegistro() {
    if (editor_.Linhas() >= kLimiteLinhasPlano) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(203, "16.300");
        return;
    }
    // Taken before the dialog opens, because ContaInserida can move the current row while it is
    // up.
    const long codigoAntes = editor_.codigoAtual;
    // The dialog asks for the row count through the first callback and reports each new account
    // through the second, so the grid grows behind it while it is still open.
    InserirConta dialogo(
        s_, [this] { return editor_.Linhas(); }, [this](long codigo) { ContaInserida(codigo); }, this);
    dialogo.exec();
    if (s_.RetornoSelecao.empty()) return;
    // Reloaded in account-number order, on the account inserted last (or back where it was).
    const std::string reduzido =
        editor_.Linha(editor_.linhaAtual) ? editor_.Linha(editor_.linhaAtual)->reduzido : std::string();
    // Row numbers don't survive Carrega, so the place to return to is kept as codes: the last
    // inserted account, or the one current before the dialog.
    const long codigoInserido = dialogo.UltimoCodigo() ? dialogo.UltimoCodigo() : codigoAntes;
    if (!editor_.Carrega()) return;
    Desenha();
    // Looks for the account by internal code, then by reduced code, and settles for row 1 when
    // neither is found.
    long linha = codigoInserido ? editor_.ProcuraCodigo(codigoInserido) : 0;
    if (!linha && !reduzido.empty()) linha = editor_.ProcuraReduzido(reduzido);
    VaiPara(linha ? linha : 1, kColReduzido);
    grade_->SetFocus();
}

// Adds the new account as the last row, out of order for now; the reload after the dialog puts it
// in its place. The row count has to grow before the row can be written.
void EditarPlano::ContaInserida(long codigo) {
    if (!editor_.AcrescentaConta(codigo)) return;
    grade_->SS().SetMaxRow(static_cast<int>(editor_.Linhas()));
    FormaLinhaPlc(editor_.Linhas());
    grade_->SetActiveCell(static_cast<int>(editor_.Linhas()), kColReduzido);
    grade_->ShowActiveCell();
}

// Flips analytic and synthetic for the selected rows. The grid is redrawn only if the editor
// changed something, but the focus returns to it either way, as a question may have taken it.
void EditarPlano::InverteTipo(bool pergunta) {
    if (editor_.InverteTipo(Selecao(), pergunta)) Desenha();
    AtualizaVisor();
    grade_->SetFocus();
}

void EditarPlano::InverteNatureza(bool pergunta) {
    if (editor_.InverteNatureza(Selecao(), pergunta)) Desenha();
    AtualizaVisor();
    grade_->SetFocus();
}

// Runs the sum of the synthetic accounts, both from the tool and from the question asked on
// closing. With fewer than two accounts, or when the table can't be read, it returns without doing
// anything.
void EditarPlano::ExecutaSomaSintetica() {
    try {
        if (!s_.Fonte.TabPlano || s_.Fonte.TabPlano->RecordCount() < 2) return;
    } catch (const std::exception&) {
        return;
    }
    // While this is set PerguntaAoFechar refuses to close the window, so it can't go away under
    // the modal form or the reload that follows.
    editor_.carregando = true;
    s_.Confirmado = false;
    if (!AbrePorNome("frmSomaSintetica") && s_.Mensagens) s_.Mensagens->MostraMensagem(5000);
    // Reads the accounts again so that the grid shows the new totals, before the pending-sum state
    // is saved.
    AtualizaPlano();
    GravaSomatoriaPendente(s_);
    editor_.carregando = false;
    AvisaFimSomatoria(s_);
}

// Type 1 copies a balance and type 2 a budget from another month, which the editor asks for
// through the picker. After a copy the cursor goes back to the first cell.
void EditarPlano::CopiaPrevisto(int tipo) {
    SeletorPeriodoQt seletor(this);
    if (editor_.CopiaPrevisto(tipo, seletor)) {
        Desenha();
        VaiPara(1, 1);
    }
    grade_->SetFocus();
}

void EditarPlano::AtualizaPlano() {
    if (!editor_.Atualiza()) return;
    Desenha();
    VaiPara(editor_.linhaAtual, editor_.colunaAtual);
    grade_->SetFocus();
}

// ---- the balance viewer

void EditarPlano::MostraVisor(int visao) {
#ifdef LEDRA_COM_VERSALDO
    // Remembers the view asked for: 1 for the year, 2 for the cost centres.
    visor_ = visao;
    verSaldo* v = verSaldo::MostraVisor(s_, window());
    if (!v) return;
    // The viewer can be the same object on later calls; connecting it again would run each handler
    // twice per signal.
    if (visorConectado_ != v) {
        visorConectado_ = v;
        connect(v, &verSaldo::CentrosDaContaMudaram, this, [this](long codigo, bool) {
            // A change of centres can alter this account's row, so it is rebuilt and redrawn
            // alone, found by code because the current row may be another.
            if (editor_.RefazLinha(codigo)) FormaLinhaPlc(editor_.ProcuraCodigo(codigo));
        });
        connect(v, &verSaldo::SomatoriaFicouPendente, this, [this] { MarcaSomatoriaPendente(s_); });
        // the editor's window becomes the active one, so that the keys typed next are the grid's
        connect(v, &verSaldo::VoltaAoEditor, this, [this] {
            AtivaNoCampo(grade_);
            grade_->SetFocus();
        });
        // Forgets the viewer when it is destroyed, so that the next one is connected even if it is
        // created at the same address.
        connect(v, &QObject::destroyed, this, [this] { visorConectado_ = nullptr; });
    }
    v->DefineVisao(visao, editor_.nivelAcesso == 1);
    AtualizaVisor();
#else
    static_cast<void>(visao);
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(5000);
#endif
}

// Sends the current account, mode and edit state to the viewer. It does nothing while the viewer
// is absent or hidden, so callers may use it after any change.
void EditarPlano::AtualizaVisor() {
#ifdef LEDRA_COM_VERSALDO
    verSaldo* v = verSaldo::Atual();
    if (!v || !v->isVisible()) return;
    // Null when there is no current row; the viewer then gets code 0 and empty texts instead of
    // the previous account.
    const LinhaPlano* l = editor_.Linha(editor_.linhaAtual);
    verSaldo::ContaEditor c;
    c.Codigo = l ? l->codigo : 0;
    c.Reduzido = l ? l->reduzido : "";
    c.Conta = l ? l->conta : "";
    c.Modo = editor_.modo;
    c.EmEdicao = editor_.edicao;
    v->MostraConta(c);
#endif
}

// ---- closing

bool EditarPlano::PerguntaAoFechar() { return !(primeiraAtivacao_ && isVisible()) && !editor_.carregando; }

// The order matters: refuse while loading, store the open cell, offer the pending sum with that
// value already in, close the viewer, and only then remember the row.
bool EditarPlano::PodeFechar() {
    if (!PerguntaAoFechar()) return false;
    // the window closes with what was typed, stored as Enter stores it; a value refused keeps it
    // open on the cell
    if (!grade_->EncerraParaFerramenta()) return false;
    PerguntaSomatoriaAoFechar(s_, [this] { ExecutaSomaSintetica(); });
#ifdef LEDRA_COM_VERSALDO
    if (verSaldo* v = verSaldo::Atual()) v->close();
#endif
    // Ativa reads this the next time the editor opens, to return to the same row.
    s_.LinhaPorFormulario[static_cast<size_t>(editor_.IdJanela())] = editor_.linhaAtual;
    return true;
}

void EditarPlano::closeEvent(QCloseEvent* e) {
    // Once a close has been agreed to, a further close event is accepted without asking the
    // questions again.
    if (fechando_) {
        e->accept();
        return;
    }
    if (!ConsenteFechamento() || !PodeFechar()) {
        e->ignore();
        return;
    }
    fechando_ = true;
    e->accept();
}

QWidget* CriaEditarPlano(Sessao& sessao, QWidget* pai) { return new EditarPlano(sessao, pai); }

}  // namespace ledra::ui
