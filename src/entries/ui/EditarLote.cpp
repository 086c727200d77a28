/*
 * Shows the batch covers of the active month in a nine-column grid, one cover per row, and runs
 * the tools that insert, edit, total, mark, copy and open them. The constructor builds the bar,
 * the menu and the grid, then loads the rows and sets the tools by access level. A tool click goes
 * through Clique, which first settles the cell being typed in. Methods read the active row, column
 * and batch from members that AoMudarSelecao refreshes, so it has to run before those are used.
 * Changes are stored by functions outside the window, and the covers they return are redrawn by
 * FormaLinhaCapa. Column 9 holds the deletion flag, and an empty one marks a row without a cover.
 */
#include "entries/ui/EditarLote.h"
#include "shell/ui/LegendasCurtas.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

#include "core/Datas.h"
#include "core/Direitos.h"
#include "core/MesFechado.h"
#include "core/Textos.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/ui/InserirLote.h"
#include "entries/ui/frmCopiarLote.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/ui/TeclasRetidas.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/CadastroSis.h"
#include "shell/JanelaPrincipal.h"
#include "shell/ui/frmLocalizar.h"

namespace ledra::ui {

namespace {

// Access to this option is enough to enable "ID_19" for a person without full access to the
// covers.
constexpr int kComandoLoteZero = 37;
constexpr int kModoDescricoes = 43;
constexpr int kTeclaMaisNumerico = 107;
constexpr int kCtrl = 2;
// Index in Opcionais: when set, cells are edited in the edit bar; when clear, inside the cell.
constexpr int kOpcaoBarraEdicao = 5;
// Index in Opcionais: when set, row mode is off, so single cells can be selected.
constexpr int kOpcaoCelulaUnica = 6;
constexpr int32_t kPreto = 0;
constexpr int32_t kVermelho = 0x0000FF;  // stored as BGR
constexpr int32_t kAzul = 0xFF0000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The column order is fixed by use: FormaLinhaCapa writes by these numbers, editing is limited to
// columns 2 to 4, and column 9, which has no title, carries the deletion flag. Both arrays need
// nine entries, since the loop reads index c - 1 for c from 1 to 9.
void MontaColunasCapas(planilha::Pasta& g) {
    g.SetMaxCol(9);
    const char* titulos[] = {"Lote", "Descrição do Lote", "Dia", "Valor", "Débitos", "Créditos", "Status", "Partida", ""};
    const int larguras[] = {660, 3390, 435, 1380, 1380, 1380, 735, 961, 961};
    for (int c = 1; c <= 9; ++c) {
        g.SetColText(c, titulos[c - 1]);
        g.SetColWidth(c, larguras[c - 1]);
    }
}

EditarLote::EditarLote(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao) {
    setObjectName(QStringLiteral("EditarLote"));
    setWindowTitle(QStringLiteral("Capa de Lotes - %1/%2")
                       .arg(Q(NomeMes(s_.MesAtual, 20, &s_.NomesMeses)).trimmed())
                       .arg(s_.AnoAtual));

    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    auto* barraFerramentas = menu_->addAction(QStringLiteral("Barra de Ferramentas"));
    barraFerramentas->setObjectName(QStringLiteral("ID_Ferramenta"));
    barraFerramentas->setCheckable(true);
    connect(barraFerramentas, &QAction::triggered, this, [this](bool v) { barra_->setVisible(v); });
    menu_->addSeparator();

    struct Def {
        const char* id;
        const char* legenda;
        const char* dica;
    };
    // An entry with a null id becomes a separator. The last two characters of an id must be
    // digits, because Clique turns them into the tool's number.
    const Def defs[] = {
        {"ID_01", "&Inserir registro", "Inserir capa de lote."},
        {"ID_12", "&Deletar", "Marca/Desmarca lotes para deleção."},
        {nullptr, nullptr, nullptr},
        {"ID_19", "&Abrir lote", "Abrir os lançamentos do lote"},
        {"ID_08", "&Copiar lote", "Copiar lotes de lançamentos"},
        {nullptr, nullptr, nullptr},
        {"ID_07", "D&escritivos", "Descritivo genéricos para capa de lote"},
        {"ID_05", "&Somatória", "Somatória entre crédito e débito."},
        {"ID_06", "&Ordenar", "Ordena capa de lote de acordo com a coluna selecionada."},
        {"ID_03", "&Localizar", "Localizar"},
        {nullptr, nullptr, nullptr},
        {"ID_13", "Contar lançamentos", "Contar lançamentos do Período"},
        {"ID_14", "Lotes a&bertos", "Lotes em aberto no período selecionado."},
        {nullptr, nullptr, nullptr},
        {"ID_04", "&Mostrar zeros", "Exibir/Ocultar valores zeros"},
        {"ID_09", "E&xibir/Suprimir grid", "Exibir/Suprimir grid"},
        {nullptr, nullptr, nullptr},
        {"ID_22", "Zoom -", "Zoom -"},
        {"ID_21", "Zoom +", "Zoom +"},
        {nullptr, nullptr, nullptr},
        {"ID_20", "&Fechar", "Fechar"},
    };
    for (const Def& d : defs) {
        if (!d.id) {
            barra_->addSeparator();
            menu_->addSeparator();
            continue;
        }
        QAction* a = NovaFerramenta(d.id, QString::fromUtf8(d.legenda), QString::fromUtf8(d.dica));
        // Bar and menu share one action, so enabling or disabling it in HabilitaFerramentasCapa
        // changes both.
        barra_->addAction(a);
        menu_->addAction(a);
    }
    EncurtaLegendas(this, {{"ID_13", "Contar"}, {"ID_04", "Zeros"}, {"ID_09", "Grade"}});

    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    planilha::Pasta& g = grade_->SS();
    MontaColunasCapas(g);
    // Starting values, replaced at the end of the constructor once the access level is known.
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(true);
    planilha::CorLinhasPlanilha(g, 1);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(barra_);
    raiz->addWidget(grade_, 1);
    resize(860, 420);

    connect(grade_, &GradePlanilha::StartEditEvent, this, &EditarLote::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &EditarLote::AoTerminarEdicao);
    // A cancelled edit stores nothing, so the flag is dropped and a later end event is ignored by
    // AoTerminarEdicao.
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::SelChange, this, &EditarLote::AoMudarSelecao);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &EditarLote::AoTeclar);
    // Leaving the grid ends the edit, which sends the typed text through AoTerminarEdicao.
    connect(grade_, &GradePlanilha::LostFocus, this, [this] { grade_->EndEdit(); });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) {
        // Row or column numbers below 1 are outside the cells, so a double click there does
        // nothing.
        if (linha < 1 || coluna < 1) return;
        AoMudarSelecao();
        // Description, day and value go into edit, and with a level other than 1 nothing happens
        // there; a double click on another column opens the batch.
        if (colunaAtual_ >= 2 && colunaAtual_ <= 4) {
            if (nivel_ == 1) grade_->StartEdit(false, s_.Opcionais[kOpcaoBarraEdicao], true);
        } else {
            AbreLoteCapa();
        }
    });
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long, long) {
        if (botao != 2) return;
        // The check mark is set from the bar's real state just before the menu opens, so it is
        // right even if the bar was shown or hidden by other means.
        if (QAction* a = menu_->findChild<QAction*>(QStringLiteral("ID_Ferramenta"))) a->setChecked(barra_->isVisible());
        menu_->popup(QCursor::pos());
    });

    // The level comes before HabilitaFerramentasCapa, which reads it. With no covers the window
    // can't close here, as it is still being built, so the flag leaves the closing to showEvent.
    nivel_ = AcessoOpcao(s_, kIdJanela);
    fechaAoAtivar_ = CarregaCapasLote() == 0;
    HabilitaFerramentasCapa();
}

QAction* EditarLote::NovaFerramenta(const char* id, const QString& legenda, const QString& dica) {
    auto* a = new QAction(legenda, this);
    a->setObjectName(QString::fromLatin1(id));
    a->setToolTip(dica);
    // Copied into a string that the lambda keeps by value, so the click doesn't depend on the
    // caller's pointer.
    const std::string nome = id;
    connect(a, &QAction::triggered, this, [this, nome] { Clique(nome); });
    ferramentas_.emplace_back(nome, a);
    return a;
}

// Returns null for an unknown id, so callers test the result before using it.
QAction* EditarLote::Ferramenta(const std::string& id) const {
    for (const auto& [nome, a] : ferramentas_)
        if (nome == id) return a;
    return nullptr;
}

void EditarLote::Clique(const std::string& id) {
    // every tool acts on what was typed, stored as Enter stores it; a value refused keeps the
    // cell in edit with its text, and the tool does nothing
    if (!grade_->EncerraParaFerramenta()) return;
    // The number is taken from the last two characters: "ID_06" gives "06", then 6, the sorting
    // tool.
    const int n = std::stoi(id.substr(id.size() - 2));
    switch (n) {
        case 1: InsereCapaLote(); break;
        case 3:
            s_.IndiceSelecao = kIdJanela;
            MostraLocalizar(this, *grade_, s_);
            break;
        case 4: MostraZeros(); break;
        case 5: SomatoriaCapas(); break;
        case 6:
            // Sorting needs the column and row of the active cell as they are now; the row it
            // returns becomes the current one.
            AoMudarSelecao();
            linhaAtual_ = OrdenaPlanilha(*grade_, kIdJanela, colunaAtual_, linhaAtual_);
            break;
        case 7: AplicaDescritivoCapa(); break;
        case 8: CopiaLotes(); break;
        case 9: grade_->SS().SetShowGridLines(!grade_->SS().ShowGridLines()); break;
        case 12: MarcaCapasDelecao(); break;
        case 13: AbreProcessamento(5); break;
        case 14: AbreProcessamento(6); break;
        case 19: AbreLoteCapa(); break;
        case 20: Fecha(); break;
        case 21: AjustaZoom(QStringLiteral("+"), grade_, s_.Erros); break;
        case 22: AjustaZoom(QStringLiteral("-"), grade_, s_.Erros); break;
        default: break;
    }
}

// Inside the main window's area the frame is closed, and it closes this widget with it; closing
// the widget alone would bypass the frame.
void EditarLote::Fecha() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

// ---- the grid ---------------------------------------------------------------------------------

int EditarLote::LoteDaLinha(int linha) const {
    const planilha::Pasta& g = grade_->SS();
    // Batch 0 is stored as the text "000" while zeros are hidden, so the text is tested before the
    // cell is read as a number.
    if (g.TextRC(linha, 1) == "000") return 0;
    return static_cast<int>(g.NumberRC(linha, 1));
}

// Gives 0 when the batch has no row, which callers can use as "not found" because rows start at 1.
// Column 9 is tested as well, so that a blank row isn't taken for batch 0.
int EditarLote::LinhaDoLote(int lote) const {
    const planilha::Pasta& g = grade_->SS();
    for (int r = 1; r <= g.MaxRow(); ++r)
        if (LoteDaLinha(r) == lote && !g.TextRC(r, 9).empty()) return r;
    return 0;
}

std::vector<int> EditarLote::LotesSelecionados() const {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<int> lotes;
    // QtdFaixas is the index of the last range, not a count: with 1 and the ranges 2 to 3 and 5 to
    // 5, the rows read are 2, 3 and 5. A value of -1 gives an empty list.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int r = sel.FaixaInicio[static_cast<size_t>(f)]; r <= sel.FaixaFim[static_cast<size_t>(f)]; ++r)
            lotes.push_back(LoteDaLinha(r));
    return lotes;
}

// Rewrites the whole row from the record, styles first and values after. The order of the styles
// matters: the row's colour and strike-through come first, then the column formats, then the
// colour of column 8, which would be lost if the row's colour were applied last.
void EditarLote::FormaLinhaCapa(int r, const RegistroCapa& c) {
    planilha::Pasta& g = grade_->SS();
    const bool marcada = c.Deletado == "S";
    const planilha::Faixa linha{r, 1, r, 9};
    g.AplicaEstilo(g.Sheet(), linha, [&](planilha::Estilo& e) {
        e.corFonte = marcada ? kVermelho : kPreto;
        e.riscado = marcada;
    });
    static const struct {
        int coluna;
        const char* formato;
        planilha::AlinhamentoH alinhamento;
        bool negrito;
        double tamanho;
    } colunas[] = {{1, "000", planilha::AlinhamentoH::Centro, true, 10},
                   {2, "", planilha::AlinhamentoH::Esquerda, false, 9},
                   {3, "00", planilha::AlinhamentoH::Centro, false, 10},
                   {4, "#,##0.00", planilha::AlinhamentoH::Direita, false, 10},
                   {5, "#,##0.00", planilha::AlinhamentoH::Direita, false, 10},
                   {6, "#,##0.00", planilha::AlinhamentoH::Direita, false, 10},
                   {7, "", planilha::AlinhamentoH::Centro, true, 9},
                   {8, "", planilha::AlinhamentoH::Centro, false, 10}};
    for (const auto& k : colunas)
        g.AplicaEstilo(g.Sheet(), planilha::Faixa{r, k.coluna, r, k.coluna}, [&](planilha::Estilo& e) {
            e.formato = k.formato;
            e.horizontal = k.alinhamento;
            e.negrito = k.negrito;
            e.tamanho = k.tamanho;
        });
    // A cover marked for deletion stays red in this column too; otherwise black means "S" and blue
    // anything else.
    if (!marcada)
        g.AplicaEstilo(g.Sheet(), planilha::Faixa{r, 8, r, 8},
                       [&](planilha::Estilo& e) { e.corFonte = c.Partida == "S" ? kPreto : kAzul; });
    // With zero values hidden, a numeric 0 would leave the batch number blank, so the text "000"
    // is written; it looks the same as a 0 under the column's "000" format.
    if (c.Lote == 0 && !g.ShowZeroValues()) g.SetTextRC(r, 1, "000");
    else g.SetNumberRC(r, 1, c.Lote);
    g.SetTextRC(r, 2, c.Descricao);
    g.SetNumberRC(r, 3, c.Dia);
    g.SetNumberRC(r, 4, c.Valor);
    g.SetNumberRC(r, 5, c.TotalDebito);
    g.SetNumberRC(r, 6, c.TotalCredito);
    g.SetTextRC(r, 7, TextoSituacaoCapa(c.Situacao));
    g.SetTextRC(r, 8, TextoPartidaCapa(c.Partida));
    // InsereCapaLote, LinhaDoLote, AoIniciarEdicao and MostraZeros take a row as filled when this
    // cell isn't empty.
    g.SetTextRC(r, 9, c.Deletado);
}

void EditarLote::RedesenhaCapas(const std::vector<RegistroCapa>& capas) {
    // Covers without a row in the grid are skipped, since LinhaDoLote gives 0 for them.
    for (const RegistroCapa& c : capas)
        if (const int r = LinhaDoLote(c.Lote)) FormaLinhaCapa(r, c);
}

// Reloads the grid from the month's covers and returns how many there are; the constructor uses 0
// to decide that the window must close. It leaves the active cell at row 1, column 1, so a caller
// that wants to keep its place must save the row first.
int EditarLote::CarregaCapasLote() {
    planilha::Pasta& g = grade_->SS();
    g.SetRepaint(false);
    const std::vector<RegistroCapa> capas = ListaCapasLote(s_, s_.MesAtual);
    const int n = static_cast<int>(capas.size());
    // Clearing uses the old row count, before SetMaxRow changes it, so that no text or flag of the
    // previous list remains. The grid keeps one row even with no covers, and its empty column 9
    // marks it as blank.
    g.ClearRange(1, 1, std::max(g.MaxRow(), 1), 9, 3);
    g.SetMaxRow(std::max(n, 1));
    for (int i = 0; i < n; ++i) FormaLinhaCapa(i + 1, capas[static_cast<size_t>(i)]);
    g.SetRowMode(!s_.Opcionais[kOpcaoCelulaUnica]);
    g.SetRepaint(true);
    grade_->SetActiveCell(1, 1);
    grade_->ShowActiveCell();
    return n;
}

void EditarLote::HabilitaFerramentasCapa() {
    const bool total = nivel_ == 1;
    for (const char* id : {"ID_01", "ID_07", "ID_08", "ID_12"})
        if (QAction* a = Ferramenta(id)) a->setEnabled(total);
    if (QAction* a = Ferramenta("ID_19")) a->setEnabled(total || AcessoOpcao(s_, kComandoLoteZero) != 0);
    planilha::Pasta& g = grade_->SS();
    // Full access gets exactly one way of editing, the bar or the cell, by the option; other
    // levels get neither.
    g.SetShowEditBar(total && s_.Opcionais[kOpcaoBarraEdicao]);
    g.SetAllowInCellEditing(total && !s_.Opcionais[kOpcaoBarraEdicao]);
    g.SetRowMode(!s_.Opcionais[kOpcaoCelulaUnica]);
}

void EditarLote::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (fechaAoAtivar_) {
        // A zero timer lets the show event finish before the window is closed.
        QTimer::singleShot(0, this, [this] { Fecha(); });
        return;
    }
    // Later shows keep the cell the person was on, as this placing is done once.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        colunaAtual_ = 1;
        grade_->SetActiveCell(linhaAtual_, 1);
        grade_->ShowActiveCell();
        grade_->SetFocus();
    }
}

void EditarLote::focusOutEvent(QFocusEvent* e) {
    grade_->EndEdit();
    QWidget::focusOutEvent(e);
}

void EditarLote::AoMudarSelecao() {
    // The active cell is written straight into the two members, and the batch is then read from
    // that row.
    grade_->GetActiveCell(linhaAtual_, colunaAtual_);
    loteAtual_ = LoteDaLinha(linhaAtual_);
    caixa_ = 0;
}

void EditarLote::AoIniciarEdicao(QString&, bool& cancela) {
    AoMudarSelecao();
    // Editing needs full access, a batch up to kMaiorLoteUsuario, a column from 2 to 4 and a row
    // with a cover; otherwise it is cancelled before it starts and emEdicao_ stays unset.
    if (nivel_ != 1 || loteAtual_ > kMaiorLoteUsuario || colunaAtual_ < 2 || colunaAtual_ > 4 ||
        grade_->SS().TextRC(linhaAtual_, 9).empty()) {
        cancela = true;
        return;
    }
    emEdicao_ = true;
}

void EditarLote::AoTerminarEdicao(QString& texto, bool& cancela) {
    // The cell shows what was stored; the grid's own storing is never used.
    cancela = true;
    if (!emEdicao_) return;
    // Cleared before storing, so that a further end event, such as one from losing the focus,
    // finds nothing to store a second time.
    emEdicao_ = false;
    // The row is redrawn from the cover that came back, not from the typed text. No cover means
    // that the value was refused.
    if (auto capa = GravaCelulaCapa(s_, loteAtual_, colunaAtual_, texto.toStdString())) FormaLinhaCapa(linhaAtual_, *capa);
    else grade_->RecusaEdicao();
}

// Ctrl with the numeric plus key changes the letter case of the description and stores it. It
// works outside editing, on column 2 and on a text that isn't empty; in other cases the key is
// left as it came.
void EditarLote::AoTeclar(int& codigo, int& shift) {
    if (!(shift & kCtrl) || codigo != kTeclaMaisNumerico || grade_->EmEdicao()) return;
    AoMudarSelecao();
    if (colunaAtual_ != 2) return;
    const std::string t = grade_->SS().TextRC(linhaAtual_, 2);
    if (t.empty()) return;
    caixa_ = caixa_ % 5 + 1;
    const std::string t2 = ConverteCaixa(t, caixa_);
    // Nothing is stored when the conversion gives an empty text or leaves it as it was.
    if (!t2.empty() && t2 != t)
        if (auto capa = GravaCelulaCapa(s_, loteAtual_, 2, t2)) FormaLinhaCapa(linhaAtual_, *capa);
    codigo = 0;
}

// ---- the tools --------------------------------------------------------------------------------

void EditarLote::InsereCapaLote() {
    // A closed month stops the tool before the box is built.
    if (VerificaMesFechado(s_, true, s_.MesAtual, false)) return;
    AoMudarSelecao();
    // Kept because CarregaCapasLote moves the active cell back to row 1.
    const int linha = linhaAtual_;
    std::vector<int> usados;
    // Blank rows are left out, or the single row of an empty grid could pass for a batch in use.
    for (int r = 1; r <= grade_->SS().MaxRow(); ++r)
        if (!grade_->SS().TextRC(r, 9).empty()) usados.push_back(LoteDaLinha(r));
    // A person types the cover at once after the click on the tool: the keys typed before the box
    // has the keyboard (it is shown here, and the window system gives it the keys a moment later,
    // sending them meanwhile to this window, which the box blocks) are held, and reach the box once
    // it has the keys, its cursor on the kind, as if it had had them at once. From then on the box's
    // keys are its own.
    TeclasRetidas teclas(this);
    InserirLote dialogo(s_, usados, this);
    // The box won't be shown, so the held keys are dropped rather than released to this window,
    // and Confirmado is cleared so that an earlier confirmation isn't read as this one's.
    if (dialogo.FechaAoAtivar()) {
        teclas.Descarta();
        s_.Confirmado = false;
        return;
    }
    // The box is the context object, so the connection ends with it; teclas is declared earlier
    // and outlives it, which keeps the reference valid.
    connect(qApp, &QApplication::focusChanged, &dialogo, [&teclas, &dialogo](QWidget*, QWidget* agora) {
        if (agora && agora->window() == &dialogo) teclas.Solta();
    });
    dialogo.exec();
    // Covers the case where the box closed without ever having received the focus.
    teclas.Solta();
    if (!s_.Confirmado) return;
    CarregaCapasLote();
    // The row is limited to the new list: saved row 12 with 10 rows after loading gives row 10.
    grade_->SetActiveCell(std::min(linha, grade_->SS().MaxRow()), 1);
    grade_->ShowActiveCell();
    AoMudarSelecao();
}

void EditarLote::SomatoriaCapas() {
    grade_->EndEdit();
    AoMudarSelecao();
    // Row and column are copied so that the active cell can be put back after the redraw.
    const int linha = linhaAtual_, coluna = colunaAtual_;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    // The ledra:: prefix is needed: inside the class the plain name means this method, not the
    // function that does the sums. No result means nothing to redraw.
    const auto capas = ledra::SomatoriaCapas(s_, LotesSelecionados(), nivel_ == 1);
    if (!capas) return;
    grade_->SS().SetRepaint(false);
    RedesenhaCapas(*capas);
    planilha::RestauraSelecaoPlanilha(grade_->SS(), sel);
    grade_->SS().SetRepaint(true);
    grade_->SetActiveCell(linha, coluna);
}

bool EditarLote::MarcaCapasDelecao() {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    // With no range selected, FaixaInicio[0] below would not exist.
    if (sel.QtdFaixas < 0) return false;
    // The flag of the first selected row goes along with the list of batches, read before any row
    // is redrawn.
    const std::string primeira = grade_->SS().TextRC(sel.FaixaInicio[0], 9);
    const auto alteradas = ledra::MarcaCapasDelecao(s_, LotesSelecionados(), primeira);
    if (!alteradas) return false;
    grade_->SS().SetRepaint(false);
    RedesenhaCapas(*alteradas);
    planilha::RestauraSelecaoPlanilha(grade_->SS(), sel);
    grade_->SS().SetRepaint(true);
    grade_->ShowActiveCell();
    return true;
}

void EditarLote::AplicaDescritivoCapa() {
    AoMudarSelecao();
    if (loteAtual_ > kMaiorLoteUsuario) return;
    // Copied because the members can change while the descriptions window is open; the result must
    // go to the cover chosen at the start.
    const int linha = linhaAtual_, lote = loteAtual_;
    s_.ModoFormulario = kModoDescricoes;
    s_.AbertoParaEdicao = false;
    s_.AbertoParaImpressao = false;
    // Emptied first so that a choice left from an earlier window isn't applied when this one
    // returns without a choice.
    s_.RetornoSelecao.clear();
    MostraCadastroSis(s_, this);
    if (auto capa = ledra::AplicaDescritivoCapa(s_, lote, s_.RetornoSelecao)) FormaLinhaCapa(linha, *capa);
}

void EditarLote::CopiaLotes() {
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<std::pair<int, std::string>> selecionados;
    // Ranges are read as in LotesSelecionados, but each batch goes with its deletion flag, which
    // the copy window receives too.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int r = sel.FaixaInicio[static_cast<size_t>(f)]; r <= sel.FaixaFim[static_cast<size_t>(f)]; ++r)
            selecionados.emplace_back(LoteDaLinha(r), grade_->SS().TextRC(r, 9));
    frmCopiarLote janela(s_, selecionados, this);
    janela.exec();
}

void EditarLote::AbreLoteCapa() {
    // Reads the active cell again, so the batch opened is the one under it now.
    AoMudarSelecao();
    AbreLancamentosLote(s_, loteAtual_);
}

void EditarLote::AbreProcessamento(int pagina) {
    // The processing window takes the batches selected here, in selection order, for its
    // "selected batches" choice: it is made here rather than through the command table.
    s_.ParametroForm = pagina;
    pcsProcessar janela(s_, this);
    janela.DefineLotesSelecionados(LotesSelecionados());
    janela.exec();
}

void EditarLote::MostraZeros() {
    planilha::Pasta& g = grade_->SS();
    g.SetShowZeroValues(!g.ShowZeroValues());
    for (int r = 1; r <= g.MaxRow(); ++r) {
        // Blank rows and batches other than 0 keep their content. Batch 0 has to be rewritten
        // because it changes form with the setting: the number 0 while zeros are shown, the text
        // "000" while they are hidden. LoteDaLinha reads both as 0, so switching back finds the
        // row again.
        if (g.TextRC(r, 9).empty() || LoteDaLinha(r) != 0) continue;
        if (g.ShowZeroValues()) g.SetNumberRC(r, 1, 0);
        else g.SetTextRC(r, 1, "000");
    }
}

}  // namespace ledra::ui
