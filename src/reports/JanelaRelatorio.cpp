/*
 * Serves the windows that lay out a report model and run the report. A table built at start-up
 * holds one entry per window kind, and the free functions turn an entry into tool captions, bars
 * and menus. ShellRelatorio takes the window's events: Carrega settles the access level, Ativa
 * then does the one-time sheet setup, and CliqueFerramenta sends tools to the grid, the model
 * routines or ExecutaRelatorio. Optional hooks let a window replace or extend single steps. The
 * window's flags (EmExecucao, ModeloAlterado, PlanilhaAtual, EmEdicao) are the state these methods
 * share, and while a run is on most changes to the model are refused.
 */
#include "reports/JanelaRelatorio.h"

#include <cctype>

#include "core/Direitos.h"
#include "data/Empresa.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/db/ErroBanco.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

// Filled in two passes: inclui sets id, name and mode, then the loop sets the variations by id.
// Window 118, for example, ends with mode 2, a code mask, ID_02 in its construction menu and the B
// captions. An id without a case keeps the mask its struct starts with.
const std::vector<TipoJanelaRelatorio> kTipos = [] {
    std::vector<TipoJanelaRelatorio> v;
    auto inclui = [&](int id, const char* nome, int modo) {
        TipoJanelaRelatorio t;
        t.id = id;
        t.nome = nome;
        t.modo = modo;
        v.push_back(t);
        return &v.back();
    };
    inclui(111, "prnDiario", 2);
    inclui(112, "prnRazao", 2);
    inclui(113, "prnLivroCaixa", 2);
    inclui(114, "prnExtrato", 2);
    inclui(115, "prnLalur", 2);
    inclui(116, "prnBalancete", 2);
    inclui(117, "prnBalanco", 2);
    inclui(118, "prnLucroPrejuizo", 2);
    inclui(119, "prnCcuResultado", 9);
    inclui(121, "prnAnalitico", 3);
    inclui(127, "prnCcuDirf", 9);
    inclui(128, "prnCcuRazao", 9);
    inclui(129, "prnCcuDemonstra", 9);
    inclui(130, "prnCcuBalancete", 2);
    inclui(131, "prnCcuGerencial", 9);
    inclui(132, "prnCcuLancamento", 9);
    inclui(141, "prnCcuPrevisao", 2);
    inclui(100, "ModeloImporta", 0);
    inclui(159, "ModeloExporta", 0);
    for (auto& t : v) {
        switch (t.id) {
            case 115: t.mascaraCodigos = "-XXX---XX"; break;
            case 117: case 127: t.mascaraCodigos = "--XX---XX"; break;
            case 118: t.mascaraCodigos = "--XX---XX"; t.codigosNaConstrucao = true; break;
            case 100: t.mascaraCodigos = "X--X--X--"; break;
            case 159: t.mascaraCodigos = "X--X-----"; break;
            default: break;
        }
        t.gravaEdicaoAoSair = t.id == 111 || t.id == 115 || t.id == 121;
        t.removerNaConstrucao = t.id == 111 || t.id == 121;
        t.textosB = t.id == 118 || t.id == 130 || t.id == 131;
        // Reads textosB, so it has to come after the line that sets it: 118, 130 and 131 get this
        // hint through that flag, 119 and 132 by their own ids.
        t.dicaRemoverB = t.textosB || t.id == 119 || t.id == 132;
    }
    return v;
}();

// With no message service the question counts as answered with RespostaOk. TeclaJanela stops a run
// on RespostaSim and on no other answer.
int Mostra(Sessao& s, int numero) { return s.Mensagens ? s.Mensagens->MostraMensagem(numero) : RespostaOk; }

// The number in the last two characters of a tool id (0 when they are not digits).
int NumeroFerramenta(const std::string& id) {
    if (id.size() < 2) return 0;
    const char a = id[id.size() - 2], b = id[id.size() - 1];
    // The casts matter because some ids end in accented text, and isdigit is undefined for a
    // negative char. "ID_18" gives 18; "ID_Seleção" gives 0.
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return 0;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

const std::vector<TipoJanelaRelatorio>& TiposJanelaRelatorio() { return kTipos; }

// The pointer leads into the static table, so it stays valid for the program's life and must not
// be freed. An id outside the table, such as 120, gives nullptr.
const TipoJanelaRelatorio* TipoJanelaRelatorioDe(int id) {
    for (const auto& t : kTipos)
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<DefFerramentaRelatorio> FerramentasJanelaRelatorio(const TipoJanelaRelatorio& t) {
    // A type that brings its own layout replaces the whole list; none of the caption variants
    // below apply to it.
    if (t.leiaute) return t.leiaute->ferramentas;
    const bool b = t.textosB;
    return {
        {"ID_01", "Novo Modelo", "Novo Modelo"},
        {"ID_02", "Códigos", "Selecionar Código do Banco de Dados"},
        {"ID_03", "Relatório", b ? "Gerar a planilha de relatório" : "Gerar a Planilha de Relatório"},
        {"ID_04", "Letras", "Fonte de Letras"},
        {"ID_05", "Cor", "Cor de Preenchimento"},
        {"ID_06", "Borda", "Bordas de Células"},
        {"ID_07", "Alinhamento", "Alinhamento de Texto"},
        {"ID_08", b ? "Células" : "Célula", "Formatar células"},
        {"ID_09", "Zeros", "Exibir/Suprimir Zeros"},
        {"ID_10", "Configurar Impressora", "Configurar Impressora"},
        {"ID_11", "Configurar Página", "Configurar Página"},
        {"ID_12", "Pré-Visualizar", "Pré-Visualizar"},
        {"ID_13", "Copiar", "Copiar seleção para área de transferência"},
        {"ID_14", "Imprimir Modelo", "Imprimir Modelo"},
        {"ID_15", "Abrir", "Abrir"},
        {"ID_16", "Colar", "Colar área de transferência na seleção"},
        {"ID_17", "Salvar Como", "Salvar Como"},
        {"ID_18", "Fechar", "Fechar"},
        {"ID_20", "Grid", b ? "Liga/Desliga grid das células" : "Liga/Desliga Grid das células"},
        {"ID_21", "Zoom +", "Zoom +"},
        {"ID_22", "Zoom -", "Zoom -"},
        {"ID_23", "Localizar", "Localizar"},
        {"ID_24", "Procura e Troca", "Procura e Troca"},
        {"ID_25", "&Remover relatório", t.dicaRemoverB ? "Remover o relatório do modelo" : "Excluir o relatório do modelo"},
        {"ID_30", "Remover linha", b ? "Remover linha" : "Remover Linha"},
        {"ID_31", "Inserir linha", b ? "Inserir linha" : "Inserir Linha"},
        {"ID_32", "Ocultar linha", "Ocultar Linha"},
        {"ID_33", b ? "&Exibir linha" : "Exibir linha", b ? "Exibir linha" : "Exibir Linha"},
        {"ID_Seleção", "Seleção", "Selecionar como padrão"},
        {"ID_BarradeFerramenta", "Barra de Ferramenta", "Inibir/Exibir Barra de Ferramenta"},
        {"ID_BarradeFormatação", "Barra de Formatação", ""},
        {"ID_mnuPopUp", "", ""},
        {"ID_mnuConstrução", "Construção", ""},
        {"ID_mnuFormatação", "Formatação", ""},
        {"ID_mnuEdição", "Ediçao", ""},
        {"ID_mnuLinhas", "Linhas", ""},
    };
}

// Lays a window's own tools over the standard ones. An equal id is replaced in place and so keeps
// its position; an id not yet in the list goes to the end, in the order given.
std::vector<DefFerramentaRelatorio> FerramentasJanelaRelatorio(const TipoJanelaRelatorio& t,
                                                              const std::vector<DefFerramentaRelatorio>& proprias) {
    std::vector<DefFerramentaRelatorio> v = FerramentasJanelaRelatorio(t);
    for (const auto& p : proprias) {
        bool achou = false;
        for (auto& f : v)
            if (f.id == p.id) f = p, achou = true;
        if (!achou) v.push_back(p);
    }
    return v;
}

std::vector<std::string> BarraFerramentasRelatorio() {
    return {"ID_01", "ID_03", "", "ID_23", "ID_24", "", "ID_21", "ID_22", "", "ID_10", "ID_11", "ID_12", "ID_14",
            "", "ID_Seleção", "ID_15", "ID_17", "ID_18"};
}

std::vector<std::string> BarraFormatacaoRelatorio(const TipoJanelaRelatorio& t) {
    std::vector<std::string> v;
    // The code tool is offered only to windows with a non-empty mask, the same test that
    // CliqueFerramenta and InsereCodigo make before acting on it.
    if (*t.mascaraCodigos) v = {"ID_02", ""};
    for (const char* id : {"ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20", "", "ID_13", "ID_16", "",
                           "ID_30", "ID_31", "ID_32", "ID_33", "", "ID_25"})
        v.push_back(id);
    return v;
}

// The ID_mnu entries are the names SubmenuRelatorio answers to; renaming one here without renaming
// it there leaves its submenu empty.
std::vector<std::string> MenuPopUpRelatorio() {
    return {"ID_BarradeFerramenta", "ID_BarradeFormatação", "", "ID_mnuConstrução", "ID_mnuFormatação",
            "ID_mnuEdição", "", "ID_mnuLinhas", "", "ID_18"};
}

// Only the construction submenu varies by window: 118 also gets ID_02, and 111 and 121 also get
// ID_25. An unknown menu name gives an empty list.
std::vector<std::string> SubmenuRelatorio(const TipoJanelaRelatorio& t, const std::string& menu) {
    if (menu == "ID_mnuConstrução") {
        std::vector<std::string> v{"ID_01", "ID_03"};
        if (t.codigosNaConstrucao) v.insert(v.end(), {"", "ID_02"});
        if (t.removerNaConstrucao) v.insert(v.end(), {"", "ID_25"});
        return v;
    }
    if (menu == "ID_mnuFormatação")
        return {"ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20", "", "ID_23", "ID_24", "", "ID_13", "ID_16"};
    if (menu == "ID_mnuEdição")
        return {"ID_22", "ID_21", "", "ID_10", "ID_11", "ID_12", "ID_14", "", "ID_Seleção", "ID_15", "ID_17"};
    if (menu == "ID_mnuLinhas") return {"ID_30", "ID_31", "", "ID_32", "ID_33"};
    return {};
}

ShellRelatorio::ShellRelatorio(Sessao& sessao, JanelaModelo& janela, const TipoJanelaRelatorio& tipo,
                               AcoesJanelaRelatorio& acoes)
    : sessao_(sessao), janela_(janela), tipo_(tipo), acoes_(acoes) {
    for (const auto& f : FerramentasJanelaRelatorio(tipo_)) janela_.IncluiFerramenta(f.id);
    // Both callbacks capture this, so the shell must stay alive, and at the same address, for as
    // long as the window may call them.
    janela_.AoPressionarPlanilha = [this](int n) { TrocaPlanilha(n); };
    janela_.FocaGrade = [this] { acoes_.FocaGrade(); };
}

int ShellRelatorio::NivelAcessoJanela(const Sessao& sessao, int id) { return AcessoOpcao(sessao, id); }

// Returns false when the user has no access (level 0), before the grid is touched.
// PrimeiraAtivacao is raised here so that the next Ativa does its one-time setup.
bool ShellRelatorio::Carrega() {
    janela_.PrimeiraAtivacao = true;
    janela_.ModeloAlterado = false;
    janela_.NivelAcesso = NivelAcessoJanela(sessao_, tipo_.id);
    if (janela_.NivelAcesso == 0) return false;
    AplicaAcessoModelo(sessao_, janela_);
    planilha::CorLinhasPlanilha(janela_.Grade(), 2);
    janela_.SuspendeFerramentas = false;
    if (tipo_.id == 117) {
        planilha::Pasta& g = janela_.Grade();
        // Window 117 shows the previous year in row 1, column 6: with AnoAtual 2024 the cell reads
        // "2023".
        g.SetTextRC(1, 6, std::to_string(sessao_.AnoAtual - 1));
    }
    return true;
}

// Does its work on the first activation after Carrega; later activations return at once.
void ShellRelatorio::Ativa() {
    if (!janela_.PrimeiraAtivacao) return;
    planilha::Pasta& g = janela_.Grade();
    janela_.PlanilhaAtual = 1;
    if (CarregaModeloPadrao(sessao_, janela_)) {
        const CarimboModelo c = LeCarimbo(g);
        if (c.ComRelatorio()) {
            g.SetSheet(kFolhaRelatorio);
            // The stamp's row count is held within 1 to 16384 before it becomes the sheet's limit:
            // a stored 0 gives 1 and 20000 gives 16384.
            g.SetMaxRow(static_cast<int>(std::clamp(c.Linhas, 1.0, 16384.0)));
        }
    }
    // Only ever adds sheets, so a loaded model that has more than this keeps them.
    if (g.NumSheets() < kFolhaAuxiliar) g.SetNumSheets(kFolhaAuxiliar);
    ConfiguraPlanilhaModelo(g, false, kFolhaRelatorio, janela_.NivelAcesso);
    janela_.PressionaPlanilha(kFolhaEstrutura);
    // The sheet is set explicitly because TrocaPlanilha switches nothing when the number pressed
    // already equals PlanilhaAtual.
    g.SetSheet(kFolhaEstrutura);
    g.SetActiveCell(2, 1);
    g.ShowActiveCell();
    ConfiguraPlanilhaModelo(g, true, kFolhaEstrutura, janela_.NivelAcesso);
    janela_.RelatorioGerado = LeCarimbo(g).ComRelatorio();
    AtualizaFerramentasModelo(sessao_, janela_, janela_.PlanilhaAtual);
    if (DepoisPrimeiraAtivacao) DepoisPrimeiraAtivacao();
    // Cleared last, so the DepoisPrimeiraAtivacao hook still runs with the flag raised.
    janela_.PrimeiraAtivacao = false;
}

// Two flags are needed. ocupado_ covers the whole of ExecutaRelatorio, including the parameters
// dialog, while EmExecucao can be cleared by TeclaJanela to ask for a stop. Between that request
// and the builder's return, ocupado_ alone keeps the model locked.
bool ShellRelatorio::Executando() const { return ocupado_ || janela_.EmExecucao; }

void ShellRelatorio::CliqueFerramenta(const std::string& id) {
    if (janela_.SuspendeFerramentas) return;
    if (Executando() && id != "ID_21" && id != "ID_22" && id != "ID_BarradeFerramenta" &&
        id != "ID_BarradeFormatação")
        return;  // nothing may change the model under the builder
    // What is being typed counts for the tool, stored as Enter stores it; refused, the tool waits.
    if (!acoes_.TerminaEdicao(id == "ID_18")) return;
    // The number decides the change mark below: ID_07 gives 7 and marks the model, while ID_10,
    // ID_13 and ids with no final digits (0) do not. The mark is made before the tool runs,
    // whatever its outcome.
    const int n = NumeroFerramenta(id);
    // the formatting and page tools change the model; the printer's setup (10) changes nothing in it
    if (n >= 4 && n <= 11 && n != 10) janela_.ModeloAlterado = true;
    planilha::Pasta& g = janela_.Grade();
    try {
        // The window's own handler is asked first, and true means the tool is done, so the
        // standard chain is skipped. After ID_18 the method leaves at once, as the code after the
        // try block still uses the grid and the window.
        if (FerramentaPropria && FerramentaPropria(id)) {
            if (id == "ID_18") return;
        } else if (id == "ID_01") NovoModelo(sessao_, janela_, true);
        else if (id == "ID_02") {
            if (*tipo_.mascaraCodigos) InsereCodigo();
        } else if (id == "ID_03") ExecutaRelatorio();
        else if (id == "ID_04" || id == "ID_05" || id == "ID_06" || id == "ID_07" || id == "ID_08" || id == "ID_11" ||
                 id == "ID_12" || id == "ID_23" || id == "ID_24")
            acoes_.DialogoGrade(id);
        else if (id == "ID_09") g.SetShowZeroValues(!g.ShowZeroValues());
        else if (id == "ID_13") acoes_.Copia();
        else if (id == "ID_14") {
            const int papel = acoes_.Imprime();
            // A negative result from Imprime skips this step; 0 and above is handed on as the
            // paper value.
            if (papel >= 0) DevolvePapelImpressao(g, papel, true);
        } else if (id == "ID_15") AbreSalvaModelo(sessao_, janela_, true, true, false);
        else if (id == "ID_16") acoes_.Cola();
        else if (id == "ID_17")
            AbreSalvaModelo(sessao_, janela_, false, true, SalvaTextoDoRelatorio && janela_.PlanilhaAtual == 2);
        else if (id == "ID_18") {
            acoes_.Fecha();
            return;
        } else if (id == "ID_20") g.SetShowGridLines(!g.ShowGridLines());
        else if (id == "ID_21" || id == "ID_22") g.SetViewScale(planilha::PassoZoom(g.ViewScale(), id == "ID_21" ? "+" : "-"));
        else if (id == "ID_25") RemoveRelatorio(sessao_, janela_);
        else if (id == "ID_30" || id == "ID_31") InsereRemoveLinhas(sessao_, g, id == "ID_31");
        else if (id == "ID_32" || id == "ID_33") OcultaExibeLinhas(g, id == "ID_32");
        else if (id == "ID_Seleção") AlternaModeloPadrao(sessao_, janela_);
        else if (id == "ID_BarradeFerramenta") acoes_.AlternaBarra(1);
        else if (id == "ID_BarradeFormatação") acoes_.AlternaBarra(2);
    } catch (const std::exception& e) {
        // a failing step is passed over; the error goes to the log
        if (sessao_.Erros) sessao_.Erros->RegistraErro(0, e.what());
    }
    // Reached after a logged failure too, so focus and the report's availability are restored
    // whichever way the tool ended.
    acoes_.FocaGrade();
    janela_.HabilitaRelatorio(janela_.RelatorioGerado);
}

void ShellRelatorio::ExecutaRelatorio() {
    if (Executando()) return;
    ocupado_ = true;
    // Frees ocupado_ on every way out, early returns and exceptions included. Without it, one
    // abandoned run would leave Executando true and block the window's tools and its closing.
    struct Libera {
        bool& b;
        ~Libera() { b = false; }
    } libera{ocupado_};
    janela_.PararExecucao = false;
    ParametrosRelatorio& p = sessao_.ParametrosRelatorio;
    p.Relatorio = tipo_.id;
    p.Modo = tipo_.modo;
    if (ModoExecucao) {
        p.Modo = ModoExecucao();
        // A mode of 0 or less gives the run up before any options are prepared.
        if (p.Modo <= 0) return;
    }
    if (tipo_.id == 117) {
        try {
            PosicionaFonte(sessao_);
        } catch (const std::exception&) {
        }
    }
    try {
        // A false result ends the run quietly. Exceptions other than LeituraRecusada pass to the
        // caller; CliqueFerramenta logs them.
        if (!PreparaOpcoesRelatorio(sessao_, janela_, [this] { acoes_.MostraParametros(); })) return;
    } catch (const db::LeituraRecusada& e) {
        // the defaults kept out by another station's save: told as the builder's failures are, and
        // no report run on what was not read
        if (sessao_.Erros) sessao_.Erros->RegistraErro(e.numero, e.what());
        return;
    }
    ModeloEmExecucao& m = sessao_.ModeloExecucao;
    // Both flags are lowered before the builder starts, so that a result left by an earlier run
    // cannot count for this one.
    m.RelatorioComLinhas = false;
    m.RelatorioFinalizado = false;
    long linhas = 0;
    try {
        if (MontaRelatorio) MontaRelatorio(*this, linhas);
    } catch (const std::exception& e) {
        if (sessao_.Erros) sessao_.Erros->RegistraErro(0, e.what());
    }
    // however the builder ended
    janela_.EmExecucao = false;
    janela_.Grade().SetRepaint(true);
    FechaProgresso(sessao_);
    // A report counts only if rows were written and the builder reached its end. A stopped run
    // fails this test because ContinuaExecucao lowers RelatorioComLinhas, and it is then marked
    // with 0 rows.
    const bool comLinhas = m.RelatorioComLinhas && m.RelatorioFinalizado;
    MarcaRelatorioGerado(sessao_, comLinhas, janela_, comLinhas ? linhas : 0);
}

// For builders to call between steps; on false they should stop. Events are processed before the
// test so that a pending Esc can reach TeclaJanela, which clears EmExecucao.
bool ShellRelatorio::ContinuaExecucao() {
    ProcessaEventos(sessao_);
    if (janela_.EmExecucao) return true;
    sessao_.ModeloExecucao.RelatorioComLinhas = false;
    Mostra(sessao_, 1213);
    return false;
}

// Handles only a plain Esc (27) during a run. It returns true whether or not the stop is
// confirmed; the builder itself ends later, at its next ContinuaExecucao.
bool ShellRelatorio::TeclaJanela(int codigo, int shift) {
    if (codigo != 27 || shift != 0 || !janela_.EmExecucao) return false;
    if (Mostra(sessao_, 2059) == RespostaSim) {
        janela_.EmExecucao = false;
        janela_.PararExecucao = true;
    }
    return true;
}

// Returns false to keep the window open: while a report runs, or when the user cancels the
// confirmation. Any other answer lets it close.
bool ShellRelatorio::PedeFechamento() {
    if (Executando()) return false;
    if (ConfirmaSaidaModelo(sessao_, janela_, true, false) == RespostaCancelar) {
        acoes_.FocaGrade();
        return false;
    }
    return true;
}

// Returns true to refuse the edit: during a run, with an access level above 1, after a control
// key, or when the hook says no.
bool ShellRelatorio::InicioEdicao(std::string* texto) {
    if (Executando() || janela_.NivelAcesso > 1) return true;
    if (janela_.TeclaControle) {
        // The mark left by TeclaGrade refuses one edit and is then used up.
        janela_.TeclaControle = false;
        return true;
    }
    // Stands in when no text is passed, so the hook can always be given a string.
    std::string proprio;
    if (AoIniciarEdicao && !AoIniciarEdicao(texto ? *texto : proprio)) return true;
    janela_.EmEdicao = true;
    return false;
}

// Here too true means refused, the reverse of the hook's own answer. The model is marked as
// changed and EmEdicao lowered before the hook is asked, so both hold even when it refuses.
bool ShellRelatorio::FimEdicao(std::string* texto) {
    janela_.ModeloAlterado = true;
    janela_.EmEdicao = false;
    std::string proprio;
    return AoTerminarEdicao && !AoTerminarEdicao(texto ? *texto : proprio);
}

void ShellRelatorio::CliqueDuplo(long linha, long coluna) {
    if (Executando()) return;
    if (DuploClique) DuploClique(linha, coluna);
}

// Unlike FimEdicao, leaves ModeloAlterado alone, since a cancelled edit stores nothing.
void ShellRelatorio::CancelamentoEdicao() { janela_.EmEdicao = false; }

void ShellRelatorio::TeclaGrade(int codigo, int shift) {
    if (janela_.NivelAcesso != 1 || janela_.EmEdicao) return;
    // Set on each key, so a key without control also clears a mark that InicioEdicao has not used.
    janela_.TeclaControle = shift == 2;
    // Delete (46) goes to the window's hook when there is one, which then replaces the standard
    // clearing of the active cell. Neither happens during a run.
    if (codigo == 46 && !Executando() && TeclaApagar) {
        TeclaApagar();
    } else if (codigo == 46 && !Executando()) {
        // the grid's active cell: the cell the person sees as current, also before any selection
        // change was reported
        planilha::Pasta& g = janela_.Grade();
        int r = 0, c = 0;
        g.GetActiveCell(r, c);
        if (r >= 1 && c >= 1) {
            g.SetEntryRC(r, c, "");
            janela_.ModeloAlterado = true;
        }
    }
}

void ShellRelatorio::MudancaSelecao(long linha, long coluna) {
    janela_.LinhaAtual = linha;
    janela_.ColunaAtual = coluna;
}

// The TrocaPlanilhaPropria hook replaces the whole switch. AposPressionarPlanilha runs in each
// case, even when the sheet pressed is already the current one.
void ShellRelatorio::TrocaPlanilha(int n) {
    if (TrocaPlanilhaPropria) {
        TrocaPlanilhaPropria(n);
    } else if (n != janela_.PlanilhaAtual) {
        // Updated before the calls below, so that events processed at the end already find the new
        // sheet number.
        janela_.PlanilhaAtual = n;
        janela_.Grade().SetSheet(n);
        acoes_.FocaGrade();
        acoes_.LimpaAreaTransferencia();
        AtualizaFerramentasModelo(sessao_, janela_, n);
        ProcessaEventos(sessao_);
    }
    if (AposPressionarPlanilha) AposPressionarPlanilha(n);
}

void ShellRelatorio::InsereCodigo() {
    if (!*tipo_.mascaraCodigos || Executando()) return;
    if (AoInserirCodigo) {
        AoInserirCodigo();
        return;
    }
    const std::string escolhido = acoes_.SelecionaCodigo(tipo_.mascaraCodigos);
    if (escolhido.empty()) return;
    planilha::Pasta& g = janela_.Grade();
    int r = 0, c = 0;
    g.GetActiveCell(r, c);
    // Rows and columns count from 1; with no valid active cell the chosen code is dropped and the
    // model stays unmarked.
    if (r < 1 || c < 1) return;
    // Appends to the cell's text instead of replacing it, keeping the first four characters of the
    // choice: "Total " with "1105 Caixa" chosen becomes "Total {1105}". A shorter choice goes in
    // whole.
    g.SetTextRC(r, c, g.TextRC(r, c) + "{" + escolhido.substr(0, 4) + "}");
    janela_.ModeloAlterado = true;
}

}  // namespace ledra
