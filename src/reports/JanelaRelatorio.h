#pragma once
// The report-window shell shared by every report window (journal, ledger, cash book, account
// statement, LALUR, trial balance, balance sheet, profit and loss, analytical listing and the
// cost-centre reports): the table of report kinds, and the rules of the window's load, first
// activation, tools, run, keys, grid events, sheet switch and close, headless.
//
// A report window (reports/ui/JanelaRelatorio.h) holds a `JanelaModelo` and a `ShellRelatorio`,
// implements `AcoesJanelaRelatorio` (what only a window can do: dialogs, printing, the clipboard,
// the bars) and forwards its events here. The issue that builds a report's builder registers the
// window by name (src/shell/ui/JanelasDoSistema.cpp) with its built-in model and its
// `MontaRelatorio`.
//
// A builder (`MontaRelatorio`) follows models/ExecucaoRelatorio.h: it sets EmExecucao, pumps and
// tests the run once per row through `ContinuaExecucao`, builds between IniciaRelatorio and
// FinalizaRelatorio and returns the last row passed to FinalizaRelatorio (0 when it did not call
// it). Whatever it does, the run stamps the model "Sim" only for a report that FinalizaRelatorio
// finished with lines; a stopped, failed or unfinished run is stamped "Não".
//
// While a run is under way (from the parameters step to the stamp) the window refuses, without a
// message, every tool but the zoom and the bar switches, every grid edit and its own close.
//
// A tool (from a bar or a menu, "Fechar" too: none takes the focus from the grid) first ends the
// cell's open edit as Enter would, so that the model it saves, runs, prints or asks about holds
// what was typed; a value refused keeps the cell in edit and the tool does nothing.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class JanelaModelo;

// One tool of a report window: id, caption and tooltip.
struct DefFerramentaRelatorio {
    std::string id, legenda, dica;
};

// The tools of a model window built on this shell, with its bars and menus ("" a separator, a
// menu id "ID_mnu..." opens its sub-menu).
struct LeiauteJanelaRelatorio {
    std::vector<DefFerramentaRelatorio> ferramentas;
    std::vector<std::string> barraFerramentas, barraFormatacao, menuPopUp;
    std::map<std::string, std::vector<std::string>> submenus;
};

// How one report window differs from the others.
struct TipoJanelaRelatorio {
    int id = 0;                     // command number, window id
    const char* nome = "";          // the window's name in the window registry ("prnBalancete")
    int modo = 2;                   // ParametrosRelatorio.Modo set by the run
    const char* mascaraCodigos = "";  // tab mask of the code tool "Códigos" ("" = no code tool)
    bool codigosNaConstrucao = false;  // "Códigos" also in the pop-up's "Construção"
    bool gravaEdicaoAoSair = false;    // the grid's lost focus stores an open edit (else drops it)
    bool removerNaConstrucao = false;  // "&Remover relatório" also in the pop-up's "Construção"
    bool textosB = false;              // the second wording of some tool texts
    bool dicaRemoverB = false;         // "&Remover relatório" tip "Remover o relatório do modelo"
    const LeiauteJanelaRelatorio* leiaute = nullptr;  // a model window's own tools (else the reports')
};
// The table of the seventeen report windows and of the import and export model windows; null for
// another id.
const TipoJanelaRelatorio* TipoJanelaRelatorioDe(int id);
const std::vector<TipoJanelaRelatorio>& TiposJanelaRelatorio();

// Every tool the window carries, with its texts for this kind.
std::vector<DefFerramentaRelatorio> FerramentasJanelaRelatorio(const TipoJanelaRelatorio& tipo);
// The report windows' tools with a model window's own texts put over them and its extra tools
// added after them.
std::vector<DefFerramentaRelatorio> FerramentasJanelaRelatorio(const TipoJanelaRelatorio& tipo,
                                                              const std::vector<DefFerramentaRelatorio>& proprias);
// The two bars and the pop-up menu: tool ids in order, "" for a separator; a menu entry
// "ID_mnu..." opens the sub-menu listed under its id.
std::vector<std::string> BarraFerramentasRelatorio();
std::vector<std::string> BarraFormatacaoRelatorio(const TipoJanelaRelatorio& tipo);
std::vector<std::string> MenuPopUpRelatorio();
std::vector<std::string> SubmenuRelatorio(const TipoJanelaRelatorio& tipo, const std::string& idMenu);

// What only the window can do; the defaults do nothing (tests script what they need).
class AcoesJanelaRelatorio {
public:
    virtual ~AcoesJanelaRelatorio() = default;
    // Ends the grid's open in-cell edit as Enter would (the window's end-of-edit rule runs, the text
    // typed is stored); false when it stays open, its value refused. `paraFechar`: the window's
    // close follows, and its question given up opens the edit again as it was.
    virtual bool TerminaEdicao(bool paraFechar) { return true; }
    virtual void FocaGrade() {}
    // The grid's dialogs and commands by tool id: 04 font, 05 fill, 06 border, 07 alignment,
    // 08 number format, 11 page setup, 12 preview, 23 find, 24 replace.
    virtual void DialogoGrade(const std::string& id) {}
    // Prints the workbook through the print dialog; the paper code the grid then has (the one
    // chosen, or the sheet's own after a cancel), which the model's sheets 1 and 2 take; -1 none.
    virtual int Imprime() { return -1; }
    virtual void Copia() {}
    virtual void Cola() {}
    // Empties the grid's copy and the system clipboard.
    virtual void LimpaAreaTransferencia() {}
    virtual void AlternaBarra(int barra) {}
    virtual bool BarraVisivel(int barra) const { return true; }
    // The code picker with its tab mask: the picked code and its description, "" when cancelled.
    virtual std::string SelecionaCodigo(const std::string& mascara) { return {}; }
    // The parameters dialog, modal; answers through Sessao::Confirmado.
    virtual void MostraParametros() {}
    // The window unloads itself (its close request decides).
    virtual void Fecha() {}
    // Opens the grid's in-cell editor on the active cell.
    virtual void AbreEdicao() {}
};

class ShellRelatorio {
public:
    ShellRelatorio(Sessao& sessao, JanelaModelo& janela, const TipoJanelaRelatorio& tipo, AcoesJanelaRelatorio& acoes);

    // The window's builder: fills the report sheet and sets `linhas` to the last row it passed to
    // FinalizaRelatorio (0 when it did not call it).
    std::function<void(ShellRelatorio& shell, long& linhas)> MontaRelatorio;
    // Windows whose run kind comes from the model's codes (the import and export models): the
    // kind, or 0 or less to stop before the parameters. Empty: the table's mode.
    std::function<int()> ModoExecucao;
    // Windows with rules for what is typed into their structure: the entry shown by the editor
    // (false refuses the edit) and the text typed (rewritten; false stores nothing).
    std::function<bool(std::string& texto)> AoIniciarEdicao;
    std::function<bool(std::string& texto)> AoTerminarEdicao;
    // Tool "Códigos" of a window that places the picked codes itself.
    std::function<void()> AoInserirCodigo;
    // "Salvar Como" offers a text file while the report sheet is shown.
    bool SalvaTextoDoRelatorio = false;

    Sessao& S() { return sessao_; }
    JanelaModelo& Janela() { return janela_; }
    const TipoJanelaRelatorio& Tipo() const { return tipo_; }

    // The user's access level for the command; 0 means the window is not to be created.
    static int NivelAcessoJanela(const Sessao& sessao, int id);

    // Load: access level and set-up of the tools and the grid; false at level 0.
    bool Carrega();
    // Every activation; the first loads the default model and sets up both sheets.
    void Ativa();
    void CliqueFerramenta(const std::string& id);
    // Tool "Relatório".
    void ExecutaRelatorio();
    // A run is under way (parameters, builder or stamp).
    bool Executando() const;
    // Key pressed in the window (Esc during a run asks 2059). True when the key was the run's: it
    // goes no further, so that one Esc asks once, however many controls it would pass on its way.
    bool TeclaJanela(int codigo, int shift);
    // The close request: false keeps the window (a run under way, or Cancel to 49).
    bool PedeFechamento();

    // ---- grid events
    // Before an edit opens: true refuses it. `texto`, when given, is the entry the editor shows.
    bool InicioEdicao(std::string* texto = nullptr);
    // The edit is stored: `texto`, when given, is the typed text (the window's rules may rewrite
    // it); true cancels the edit (nothing stored).
    bool FimEdicao(std::string* texto = nullptr);
    void CancelamentoEdicao();
    void TeclaGrade(int codigo, int shift);
    void MudancaSelecao(long linha, long coluna);
    // The sheet-switch handler (sheet buttons, and the framework's presses).
    void TrocaPlanilha(int n);
    // Tool "Códigos".
    void InsereCodigo();

    // For builders: one pass of the event pump, then whether the run goes on; a run stopped by
    // Esc shows 1213, clears RelatorioComLinhas and answers false.
    bool ContinuaExecucao();

    // ---- what a model window on this shell does its own way (empty: as the report windows)
    // A tool's action; true when the window took it (the common steps of the click still run).
    std::function<bool(const std::string& id)> FerramentaPropria;
    // The sheet switch in place of the report windows'.
    std::function<void(int n)> TrocaPlanilhaPropria;
    std::function<void(long linha, long coluna)> DuploClique;
    // The Delete key in place of clearing the active cell (full access, no edit open, no run).
    std::function<void()> TeclaApagar;
    // After every press of a sheet button, whether the sheet changed or was already shown.
    std::function<void(int n)> AposPressionarPlanilha;
    // After the first activation.
    std::function<void()> DepoisPrimeiraAtivacao;
    // A double click on the grid (nothing while a run is under way).
    void CliqueDuplo(long linha, long coluna);
    AcoesJanelaRelatorio& Acoes() { return acoes_; }

private:
    Sessao& sessao_;
    JanelaModelo& janela_;
    const TipoJanelaRelatorio& tipo_;
    AcoesJanelaRelatorio& acoes_;
    bool ocupado_ = false;
};

}  // namespace ledra
