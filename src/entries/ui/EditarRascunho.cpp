/*
 * Puts a window around the draft engine ed_, which owns the rules, the cursor and the pending row;
 * the grid shows the engine's workbook and reports events. Typed text, cursor moves and special
 * keys go from the grid to the engine, while tools pass through Ferramenta, which first ends a
 * cell edit. Dialogs exchange values through session fields such as RetornoSelecao, IndiceSelecao
 * and ParametroForm, so these are filled just before a dialog opens and read right after it. The
 * first load follows the first show, and closing stores the typed text, the pending row and then
 * the column widths.
 */
#include "entries/ui/EditarRascunho.h"
#include "shell/ui/LegendasCurtas.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "data/Arquivos.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/ui/LanOpcionais.h"
#include "entries/ui/LanPadrao.h"
#include "entries/ui/RasCentro.h"
#include "entries/ui/frmMultiplicar.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/CadastroSis.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/MascaraBruvi.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/frmProcurar.h"

namespace ledra::ui {

using namespace ledra::rascunho;

namespace {

// The id is both the action's object name and its key in acoes_. For the numbered tools its last
// two digits also select the case in Ferramenta.
struct DefFerramenta {
    const char* id;
    const char* legenda;
    const char* dica;
};

const DefFerramenta kFerramentas[] = {
    {"ID_01", "&Inserir Registro", "Inserir Registros Vazios"},
    {"ID_02", "&Busca avançada", "Busca avançada"},
    {"ID_03", "&Localizar", "Localizar"},
    {"ID_04", "Buscar &histórico e conta", "Busca informações de acordo com a coluna"},
    {"ID_05", "&Deletar Registros", "Deletar Registros  (em Bloco)"},
    {"ID_06", "&Atualizar planilha", "Atualizar (ler do disco)"},
    {"ID_07", "&Opcionais do usuário", "Opcionais para o lançamento em rascunho"},
    {"ID_08", "Copiar o lançamen&to", "Copiar \"n\" vezes o lançamento selecionado"},
    {"ID_09", "&Gerar lotes do rascunho", "Gerar lotes do rascunho"},
    {"ID_10", "&Editar rascunho", "Editar rascunho"},
    {"ID_11", "Copiar para outros &meses", "Copiar o lançamento para vários meses"},
    {"ID_12", "Ler &padrão", "Ler lançamentos padrão"},
    {"ID_13", "&Centros de Custo", "Editar centros de custo"},
    {"ID_20", "Fechar", "Fechar"},
    {"ID_21", "Zoom +", "Zoom +"},
    {"ID_22", "Zoom -", "Zoom -"},
    {"ID_Edicao", "(em edição)", ""},
    {"ID_Ferramenta", "Barra de Ferramentas", ""},
    {"ID_ShiftF10", "ShiftF10", ""},
};

// Tool bar and pop-up menu: ids in order, "" for a separator.
const char* const kBarra[] = {"ID_10", "", "ID_01", "ID_05", "ID_12", "", "ID_09", "ID_04", "", "ID_03",
                              "ID_02", "", "ID_13", "", "ID_08", "ID_11", "ID_07", "ID_06", "", "ID_22",
                              "ID_21", "",      "ID_20", "ID_Edicao"};
const char* const kMenu[] = {"ID_Ferramenta", "", "ID_01", "ID_05", "ID_12", "", "ID_04", "ID_09", "",
                             "ID_03",         "ID_02", "", "ID_13", "", "ID_08", "ID_11", "ID_07", "ID_06",
                             "",              "ID_22", "ID_21", "", "ID_20"};

// Codes in the numbering that the grid's KeyDownEvent passes to AoTeclar, which differs from the
// Qt::Key values used in eventFilter.
constexpr int TeclaIgualWindows = 187, TeclaMaisNumerico = 107;

}  // namespace

EditarRascunho::EditarRascunho(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao), ed_(sessao) {
    setObjectName(QStringLiteral("EditarRascunho"));
    // Alt+F closes it, never the main window's "Ferramentas" menu, whose keys it shares
    TeclasProprias(this, {Qt::ALT | Qt::Key_F});
    setWindowTitle(QStringLiteral("Lançamentos Rascunho"));
    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    // The grid displays the engine's own workbook, so cells that the engine writes need no copying
    // into the grid.
    grade_->DefinePasta(ed_.PastaCompartilhada());
    grade_->SetShowEditBar(false);
    // Typing stays off until LigaModoEdicao switches it on.
    grade_->SetAllowInCellEditing(false);
    connect(grade_, &GradePlanilha::StartEditEvent, this, &EditarRascunho::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &EditarRascunho::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::SelChange, this, &EditarRascunho::AoMudarSelecao);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &EditarRascunho::AoTeclar);
    connect(grade_, &GradePlanilha::DblClick, this, &EditarRascunho::AoDuploClique);
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long, long) {
        if (botao == 2) MostraMenu();
    });
    grade_->InstalaFiltroTeclas(this);
    MontaFerramentas();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(barra_);
    lay->addWidget(grade_, 1);
    resize(1000, 560);
    // These two come last because they need the grid and the actions created above.
    AjustaColunas();
    AtualizaFerramentas();
}

EditarRascunho::~EditarRascunho() = default;

// The actions are created first and then placed on the bar and in the menu by id. Both hold the
// same objects, so enabling or checking an action shows in both places.
void EditarRascunho::MontaFerramentas() {
    for (const DefFerramenta& f : kFerramentas) {
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromLatin1(f.id));
        if (*f.dica) a->setToolTip(QString::fromUtf8(f.dica));
        const QString id = a->objectName();
        connect(a, &QAction::triggered, this, [this, id] { Ferramenta(id); });
        acoes_[id] = a;
    }
    acoes_["ID_Edicao"]->setCheckable(true);
    acoes_["ID_Ferramenta"]->setCheckable(true);
    acoes_["ID_ShiftF10"]->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    acoes_["ID_ShiftF10"]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // This action is on neither the bar nor the menu, so it must be added to the window itself for
    // its shortcut to work. The context limits it to this window and its children.
    addAction(acoes_["ID_ShiftF10"]);
    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* id : kBarra) {
        if (!*id)
            barra_->addSeparator();
        else
            barra_->addAction(acoes_[QString::fromLatin1(id)]);
    }
    EncurtaLegendas(this, {{"ID_10", "Editar"}, {"ID_01", "Inserir"}, {"ID_05", "Deletar"}, {"ID_12", "Padrão"},
                           {"ID_09", "Gerar lotes"}, {"ID_04", "Histórico/conta"}, {"ID_02", "Busca"},
                           {"ID_13", "Centros"}, {"ID_08", "Copiar"}, {"ID_11", "Outros meses"},
                           {"ID_07", "Opcionais"}, {"ID_06", "Atualizar"}});
    // The name is the one Qt gives its own overflow button; if no such button is found, the tip is
    // simply not set.
    if (auto* mais = barra_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        mais->setToolTip(QStringLiteral("Mais Opções"));
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    for (const char* id : kMenu) {
        if (!*id)
            menu_->addSeparator();
        else
            menu_->addAction(acoes_[QString::fromLatin1(id)]);
    }
}

QAction* EditarRascunho::Acao(const QString& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

// The check mark of ID_Edicao is the only record of the edit mode. MontaFerramentas must have run,
// since at() throws for a missing key.
bool EditarRascunho::ModoEdicao() const { return acoes_.at("ID_Edicao")->isChecked(); }

// Works out the tools from the access level, the edit mode and whether the first load is over. It
// must be called again after a change to any of these, as LigaModoEdicao does.
void EditarRascunho::AtualizaFerramentas() {
    const bool total = ed_.NivelAcesso == 1;
    auto liga = [this](const char* id, bool b) { acoes_[QString::fromLatin1(id)]->setEnabled(b); };
    if (primeiraAtivacao_) {
        // Before the first load only the edit switch and "Fechar" (and, with full access,
        // "&Inserir Registro").
        for (const DefFerramenta& f : kFerramentas)
            if (QString::fromLatin1(f.id).size() == 5) liga(f.id, false);
        liga("ID_10", true);
        liga("ID_20", true);
        liga("ID_01", total);
        acoes_["ID_Edicao"]->setChecked(total);
        return;
    }
    const bool edicao = ModoEdicao();
    // Tools that change drafts need full access and the edit mode together.
    for (const char* id : {"ID_01", "ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_11", "ID_12", "ID_13"})
        liga(id, total && edicao);
    liga("ID_10", total);
    // A consultation user reads, finds, refreshes and zooms.
    for (const char* id : {"ID_02", "ID_03", "ID_21", "ID_22", "ID_20"}) liga(id, true);
    // The first loop has just switched refresh off for a consultation user, so it is switched on
    // again here. With full access it still depends on the edit mode.
    if (!total) liga("ID_06", true);
    // Opcionais[6] lets single cells be selected; without it the grid selects whole rows.
    grade_->SS().SetRowMode(!s_.Opcionais[6]);
}

// Widths and hidden columns come from the engine. Both go by column number, 1 to 15, so position 0
// of the widths is not read.
void EditarRascunho::AjustaColunas() {
    auto& g = grade_->SS();
    const auto larguras = ed_.LargurasColunas();
    for (int c = 1; c <= 15; ++c) g.SetColWidth(c, larguras[size_t(c)]);
    for (int c = 1; c <= 15; ++c) g.SetColHidden(c, ed_.ColunaOculta(c));
}

// Opcionais[5] decides where typing takes place: with the mode on, either the edit bar or the cell
// accepts text, not both. With it off, neither does.
void EditarRascunho::LigaModoEdicao(bool ligar) {
    grade_->SetShowEditBar(ligar && s_.Opcionais[5]);
    grade_->SetAllowInCellEditing(ligar && !s_.Opcionais[5]);
    // The mark goes first, since AtualizaFerramentas reads the mode from it.
    acoes_["ID_Edicao"]->setChecked(ligar);
    AtualizaFerramentas();
}

void EditarRascunho::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (primeiraAtivacao_) QTimer::singleShot(0, this, [this] { PrimeiraAtivacao(); });
    grade_->SetFocus();
}

void EditarRascunho::PrimeiraAtivacao() {
    // Several shows may queue several calls, and the load may let one of them in; the flag and
    // Carregando together leave room for a single load.
    if (!primeiraAtivacao_ || ed_.Carregando) return;
    ProcessaEventos(s_);
    ed_.CarregaRascunho(false, 0);
    ProcessaEventos(s_);
    // Lowered after the load, so that until then closing is refused and the tools keep their
    // reduced set. It must be down before LigaModoEdicao, or AtualizaFerramentas would take its
    // first-load branch and set the edit mark again.
    primeiraAtivacao_ = false;
    LigaModoEdicao(false);
    grade_->SetFocus();
}

// Gives the selection as whole rows, whatever columns were marked, because the commands that use
// it act on complete drafts.
std::vector<planilha::Faixa> EditarRascunho::Selecao() const {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<planilha::Faixa> v;
    // QtdFaixas is the last index, not a count: 0 gives one range and 1 gives two.
    for (int i = 0; i <= sel.QtdFaixas; ++i)
        v.push_back({sel.FaixaInicio[size_t(i)], 1, sel.FaixaFim[size_t(i)], Colunas});
    // With no range at all, the engine's current row stands in, so callers do not get an empty
    // list.
    if (v.empty()) v.push_back({int(ed_.LinhaAtual), 1, int(ed_.LinhaAtual), Colunas});
    return v;
}

// Puts the grid's cursor where the engine has it. movendo_ makes AoMudarSelecao ignore the move;
// otherwise the engine would treat it as the user leaving a row.
void EditarRascunho::Posiciona() {
    movendo_ = true;
    grade_->SS().SetSelection(int(ed_.LinhaAtual), ed_.ColunaAtual, int(ed_.LinhaAtual), ed_.ColunaAtual);
    grade_->SetActiveCell(int(ed_.LinhaAtual), ed_.ColunaAtual);
    grade_->ShowActiveCell();
    movendo_ = false;
}

// ---- grid events

void EditarRascunho::AoIniciarEdicao(QString&, bool& cancela) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // Editing needs full access, no load under way, a row from 1 to the last draft and a column
    // the engine accepts. A row still at 0 is refused as well.
    if (ed_.NivelAcesso != 1 || ed_.Carregando || r < 1 || r > ed_.Linhas() || !EditorRascunho::ColunaEditavel(c))
        cancela = true;
}

void EditarRascunho::AoTerminarEdicao(QString& texto, bool& cancela) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    cancela = true;  // the cell check writes the cells itself
    // On a refusal the cell stays in edit with its text, which is what EncerraParaFerramenta later
    // reports to tools and to closing.
    if (!ed_.FimEdicao(r, c, texto.toStdString())) grade_->RecusaEdicao();
}

void EditarRascunho::AoMudarSelecao() {
    if (movendo_ || ed_.Carregando) return;
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // The engine calls the function back when a history text has a mask to fill in. The model
    // travels to the dialog in RetornoSelecao, and afterwards window and grid are made active
    // again so that the keyboard returns to the cell.
    const bool ok = ed_.SelecaoAlterada(r, c, [this](const std::string& modelo) {
        s_.RetornoSelecao = modelo + "\r\n";
        const std::string t = MostraMascaraBruvi(s_, this);
        activateWindow();
        grade_->SetFocus();
        return t;
    });
    // A row that could not be written keeps the cursor, so that its edits are not lost.
    if (!ok) QTimer::singleShot(0, this, [this] { Posiciona(); });
}

void EditarRascunho::AoTeclar(int& codigo, int& shift) {
    // During an edit the keys belong to the text, so an equals sign can be typed. Otherwise codigo
    // is zeroed just when the engine has acted on the key.
    if (grade_->EmEdicao()) return;
    if (codigo == TeclaIgualWindows && shift == 0) {
        if (ed_.TeclaIgual()) codigo = 0;
    } else if (codigo == TeclaMaisNumerico && shift == CtrlBit) {
        if (ed_.TeclaCaixa()) codigo = 0;
    }
}

void EditarRascunho::AoDuploClique(int linha, int coluna) {
    if (ed_.NivelAcesso != 1 || linha < 1 || coluna < 1 || linha > ed_.Linhas()) return;
    // The centre columns open their dialog instead of an edit. Testing ID_13 applies its
    // conditions, full access and edit mode, to the double click too.
    if (coluna == ColCentros(1) || coluna == ColCentros(2)) {
        if (acoes_["ID_13"]->isEnabled()) EditaCentrosRascunho();
        return;
    }
    grade_->StartEdit(false, s_.Opcionais[5], true);
}

bool EditarRascunho::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is removed because the comparison with Alt is exact and would fail with
        // it present.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        // Returning true swallows F2 while a cell is already being edited.
        if (k->key() == Qt::Key_F2 && grade_->EmEdicao()) return true;
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            Fecha();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void EditarRascunho::MostraMenu() {
    // The bar may have been hidden by other means, so the mark is taken from its real state at
    // each opening. Tools are connected to triggered, which setChecked does not emit, so no tool
    // runs here.
    acoes_["ID_Ferramenta"]->setChecked(barra_->isVisible());
    menu_->popup(QCursor::pos());
}

// ---- tools

void EditarRascunho::Ferramenta(const QString& id) {
    if (ed_.Carregando) return;
    QAction* a = Acao(id);
    if (id == "ID_Edicao") {
        // Qt has already flipped the checkable action by the time this runs, so flipping it again
        // restores the true mode.
        a->setChecked(!a->isChecked());  // an indicator: a click changes nothing
        return;
    }
    if (a && !a->isEnabled()) return;
    // every tool acts on what was typed, stored as Enter stores it; a value refused keeps the
    // cell in edit with its text, and the tool does nothing
    if (!grade_->EncerraParaFerramenta()) return;
    ProcessaEventos(s_);
    if (id == "ID_Ferramenta") {
        barra_->setVisible(!barra_->isVisible());
        return;
    }
    if (id == "ID_ShiftF10") {
        MostraMenu();
        return;
    }
    // "ID_13" gives 13. The ids without a number have returned by now.
    const int n = id.right(2).toInt();
    switch (n) {
    case 1:
        ed_.InsereRegistros();
        break;
    case 2:
        s_.RetornoSelecao = "SSSSS";
        s_.IndiceSelecao = kId;
        MostraProcurar(this, *grade_, s_);
        break;
    case 3:
        s_.IndiceSelecao = kId;
        MostraLocalizar(this, *grade_, s_);
        break;
    case 4: BuscaPorColuna(); break;
    case 5: ed_.DeletaRegistros(Selecao()); break;
    case 6: ed_.Atualiza(); break;
    case 7: Opcionais(); break;
    case 8: ed_.CopiaRascunhoVezes(Selecao()); break;
    case 9: GeraLotesRascunho(); break;
    case 10: LigaModoEdicao(!ModoEdicao()); break;
    case 11: CopiaRascunhoMeses(); break;
    case 12: {
        // Tells the dialog which window is asking. A code of 0 or less means that no standard
        // entry was chosen.
        s_.RetornoSelecao = "EditarRascunho";
        const long codigo = MostraLanPadrao(s_, nullptr, this);
        if (codigo > 0) ed_.LePadraoRascunho(codigo);
        break;
    }
    case 13: EditaCentrosRascunho(); break;
    // Returns at once, skipping the focus call below, because the window is closing.
    case 20: Fecha(); return;
    case 21:
    case 22: grade_->SetViewScale(planilha::PassoZoom(grade_->ViewScale(), n == 21 ? "+" : "-")); break;
    default: return;
    }
    grade_->SetFocus();
}

// The engine's current column decides which picker opens; in the remaining columns the tool does
// nothing.
void EditarRascunho::BuscaPorColuna() {
    if (ed_.NivelAcesso != 1) return;
    const int c = ed_.ColunaAtual;
    if (c == ColLote) {
        // Empty text means no choice; the number itself is read from IndiceSelecao. The batch goes
        // to all selected rows, whereas account and history are applied without a selection.
        if (!MostraSelectLote(s_, this).empty()) ed_.AplicaLote(Selecao(), s_.IndiceSelecao);
    } else if (c == ColConta(1) || c == ColConta(2)) {
        if (EscolheConta(s_, true, false, false, false, false, true)) ed_.AplicaConta(s_.RetornoSelecao);
    } else if (c == ColHistorico(1) || c == ColComplemento(1) || c == ColHistorico(2) || c == ColComplemento(2)) {
        // The register window runs under form mode 42, and the mode returns to kId straight
        // afterwards. Both result fields are emptied first, so that an old value is not taken for
        // a choice.
        s_.ModoFormulario = 42;
        s_.RetornoSelecao.clear();
        s_.IndiceSelecao = 0;
        MostraCadastroSis(s_, this);
        s_.ModoFormulario = kId;
        // Copied and cleared before AplicaHistorico, whose callback uses the same session field
        // for the mask.
        const std::string r = s_.RetornoSelecao;
        s_.RetornoSelecao.clear();
        if (r.empty()) return;
        long codigo = s_.IndiceSelecao;
        // Without a usable index the code is read from the second to fourth characters of the
        // text: "045" there gives 45. Shorter text is left alone, as substr needs those positions.
        if (codigo < 1 && r.size() >= 4) codigo = std::atol(r.substr(1, 3).c_str());
        ed_.AplicaHistorico(codigo, [this](const std::string& modelo) {
            s_.RetornoSelecao = modelo + "\r\n";
            return MostraMascaraBruvi(s_, this);
        });
    } else if (c == ColCentros(1) || c == ColCentros(2)) {
        EditaCentrosRascunho();
    }
}

// Created at the first request and reused until closeEvent lets it go.
RasCentro* EditarRascunho::DialogoCentros() {
    if (!centros_) centros_ = new RasCentro(s_, this);
    return centros_;
}

void EditarRascunho::EditaCentrosRascunho() {
    EntradaDistribuicao e;
    int lado = 0;
    // The engine fills in the entry and its side, or refuses and no dialog opens. lado then picks
    // that side's value from each pair and tells the engine which side to recount afterwards.
    if (!ed_.PreparaCentros(e, lado)) return;
    s_.ParametroForm = lado;
    DialogoCentros()->Mostra(e.Registro, lado, e.Valor, e.Codigo[size_t(lado)], e.Conta[size_t(lado)],
                             e.Descricao[size_t(lado)]);
    ed_.RecontaCentros(lado);
    grade_->SetFocus();
}

void EditarRascunho::GeraLotesRascunho() {
    // The row being edited must be stored before batches are generated; if it cannot be, nothing
    // starts.
    if (!ed_.GravaPendente()) return;
    s_.ParametroForm = 4;
    // Both results are reset so that a value left by an earlier dialog is not read as this one's
    // answer.
    s_.Confirmado = false;
    s_.ValorRetorno = 0;
    {
        pcsProcessar janela(s_, this);
        janela.DefineRascunhosSelecionados(ed_.RascunhosSelecionados(Selecao()));
        janela.exec();
    }
    // The tolerance treats rounding residue as zero: 0.0004 keeps the sheet, while 1 or -1 loads
    // the drafts again.
    if (std::fabs(s_.ValorRetorno) > 0.0005) ed_.CarregaRascunho(false, 0);
    ProcessaEventos(s_);
}

void EditarRascunho::CopiaRascunhoMeses() {
    // Taken once, before the dialog, so that the rows offered for copying and the rows copied are
    // the same.
    const auto faixas = Selecao();
    int parametro = 0;
    std::string data;
    ed_.PreparaEscolhaMeses(faixas, parametro, data);
    s_.ParametroForm = parametro;
    // The date is handed over just for parameter 1; otherwise RetornoSelecao keeps what it had.
    if (parametro == 1) s_.RetornoSelecao = data;
    const std::string meses = MostraFrmMultiplicar(s_, this);
    ed_.CopiaRascunhoMeses(faixas, meses);
}

void EditarRascunho::Opcionais() {
    OpcoesFicha& o = ConfiguracaoDoUsuario(s_).Opcoes;
    const auto& g = grade_->SS();
    // The options take their state from the columns now hidden, so the dialog opens on what the
    // grid shows. o refers to the user's settings themselves, not to a copy.
    o.DesativaDocumento = g.ColHidden(4);
    o.DesativaPadrao = g.ColHidden(7);
    o.DesativaHistorico2 = g.ColHidden(9);
    o.DesativaCentros = g.ColHidden(10);
    s_.RetornoSelecao = "Rascunho";
    LanOpcionais::Contexto contexto;
    contexto.Ficha = false;
    if (MostraLanOpcionais(s_, o, contexto, this)) {
        auto& p = grade_->SS();
        // After acceptance the engine is asked again about each column, and the grid follows its
        // answer.
        for (int c = 1; c <= 15; ++c) p.SetColHidden(c, ed_.ColunaOculta(c));
    }
}

// Inside the main window the frame is what must close: it closes this widget with it and stays if
// closeEvent refuses. Without a frame the widget closes itself.
void EditarRascunho::Fecha() {
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()))
        moldura->close();
    else
        close();
}

// Also refuses before the first load has finished, when there is no complete sheet to leave.
bool EditarRascunho::PerguntaAoFechar() { return !primeiraAtivacao_ && !ed_.Carregando; }

void EditarRascunho::closeEvent(QCloseEvent* e) {
    // the window closes with what was typed, stored as Enter stores it; a value refused keeps it
    // open on the cell
    if (!grade_->EncerraParaFerramenta()) {
        e->ignore();
        return;
    }
    // Comes after the cell's text has been accepted, since that text may belong to the pending
    // row, and before the consent question.
    ed_.GravaPendente();
    if (!ConsenteFechamento()) {
        e->ignore();
        return;
    }
    // One position per column number, with 0 unused. Widths are saved once the close is certain,
    // so a refused close writes no configuration.
    std::array<int, 16> larguras{};
    for (int c = 1; c <= 15; ++c) larguras[size_t(c)] = grade_->SS().ColWidth(c);
    ed_.GravaConfiguracao(larguras);
    // Deletion is left to the event loop, and the null pointer makes DialogoCentros create a new
    // dialog if it is asked for again.
    if (centros_) centros_->deleteLater();
    centros_ = nullptr;
    e->accept();
}

// The session is captured by pointer and must outlive the registered factory. Null tells the
// catalogue that no editor was created.
void RegistraEditarRascunho(CatalogoJanelas& catalogo, Sessao& sessao) {
    Sessao* s = &sessao;
    catalogo.RegistraJanela("EditarRascunho", [s](int, QWidget* pai) -> QWidget* {
        // The batch windows and the month window close first, all or none: one that stays (a
        // card whose question was answered "Cancelar") keeps the editor from opening.
        if (auto* m = pai ? qobject_cast<MDISistema*>(pai->window()) : nullptr)
            if (m->FechaLotesEJanela(40)) return nullptr;
        return new EditarRascunho(*s, pai);
    });
}

}  // namespace ledra::ui
