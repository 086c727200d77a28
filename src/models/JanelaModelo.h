#pragma once
// A report or model window as the model framework sees it: the workbook in its grid, its id (the
// command number), its caption and caption stem, its tools, the default-model mark of its tool
// bar, the two sheet buttons, and the window variables that every report and model window keeps.
// The framework's operations (models/Modelos.h, models/Parametros.h, models/FerramentasModelo.h)
// take the window and work on this state; the Qt window mirrors it (reports/ui/JanelaRelatorio)
// and answers the hooks. A test builds one without any window.
//
// The sheet buttons form one group: pressing button n (by the person or by `PressionaPlanilha`)
// runs the window's sheet-switch handler `AoPressionarPlanilha`, which shows the sheet, records
// it in PlanilhaAtual and refreshes the tools.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Pasta.h"
#include "shell/Ferramentas.h"

namespace ledra {

// The two pictures and tooltips of the tool "ID_Seleção".
inline constexpr const char* kDicaSelecionarPadrao = "Selecionar como padrão.";
inline constexpr const char* kDicaRemoverPadrao = "Remover como padrão.";

class JanelaModelo {
public:
    // `id`: the command number; `tag`: the caption stem ("Balancete Periódico - ["). The workbook
    // starts as the window's built-in model (three empty sheets when none is given).
    JanelaModelo(int id, std::string tag, std::shared_ptr<planilha::Pasta> grade = nullptr);
    virtual ~JanelaModelo() = default;

    planilha::Pasta& Grade() { return *grade_; }
    const planilha::Pasta& Grade() const { return *grade_; }
    std::shared_ptr<planilha::Pasta> GradeCompartilhada() const { return grade_; }

    int Id() const { return id_; }
    const std::string& Tag() const { return tag_; }
    const std::string& Legenda() const { return legenda_; }
    void DefineLegenda(std::string legenda);
    // The window title given to message 49: the stem without its last four characters and
    // without a leading "Modelo " (the message names the model itself).
    std::string TituloMensagem() const;
    // The title given to message 2010: the caption up to two characters before its first "-".
    std::string TituloAviso() const;

    // ---- tools: one state per id the window carries ("ID_01" ... "ID_37", "ID_Seleção", the
    // bars, the menus); an id the window lacks reads disabled and invisible, and setting it is
    // passed over.
    bool TemFerramenta(const std::string& id) const { return ferramentas_.count(id) != 0; }
    EstadoFerramenta Ferramenta(const std::string& id) const;
    bool Habilitada(const std::string& id) const { return Ferramenta(id).habilitada; }
    void IncluiFerramenta(const std::string& id, EstadoFerramenta estado = {});
    void HabilitaFerramenta(const std::string& id, bool b);
    void MostraFerramenta(const std::string& id, bool b);
    void MarcaFerramenta(const std::string& id, bool b);
    // Told the id of each tool whose state changed.
    std::function<void(const std::string&)> AoMudarFerramenta;
    // ssTB.Tag: "#" while the model shown is the user's default for this command.
    std::string MarcaPadrao;
    // The tooltip of "ID_Seleção" (also tells which picture it shows).
    std::string DicaSelecao = kDicaSelecionarPadrao;

    // ---- sheet buttons
    int PlanilhaPressionada() const { return pressionada_; }
    bool RelatorioHabilitado() const { return relatorioHabilitado_; }
    void HabilitaRelatorio(bool b);
    // Presses sheet button n (1 or 2): the other is released and the switch handler runs.
    void PressionaPlanilha(int n);

    // ---- window hooks (empty: nothing happens)
    std::function<void(int)> AoPressionarPlanilha;  // the sheet-switch handler
    std::function<void()> AoMudarBotoes;            // the buttons' state changed
    std::function<void()> FocaGrade;                // the grid takes the focus
    std::function<void()> AoMudarLegenda;           // the caption changed
    // Writes the sheet shown as a PDF file (the window's printing); offered by "Salvar Como" on
    // the report sheet when set.
    std::function<bool(const std::string& caminho)> ExportaPdf;
    // The header of the list file a text save writes ("[PLANO]", "[LOTES]", "[CENTROS]"); empty
    // for the plain text file of every window but the list model.
    std::string CabecalhoLista;
    // Writes the report as a text file in place of the framework's writer (the export window,
    // whose file holds more lines than its pages show); offered for names ending in ".txt".
    std::function<bool(const std::string& caminho)> GravaTexto;

    // ---- the window variables of every report and model window
    int NivelAcesso = 0;            // 1 full use, 2 consultation
    bool ModeloAlterado = false;    // changed since loaded or saved
    bool EmExecucao = false;        // a run is under way
    // The person asked to stop the run (Esc answered Yes); cleared when a run starts. A run that
    // waits for the company's writer lock gives up on it.
    bool PararExecucao = false;
    int PlanilhaAtual = 0;          // the sheet on show, 1 or 2
    bool RelatorioGerado = false;   // the model holds a generated report
    bool SuspendeFerramentas = false;  // tool clicks are ignored
    bool EmEdicao = false;          // an in-cell edit is open
    bool TeclaControle = false;     // the last key in the grid came with Ctrl alone
    long LinhaAtual = 0, ColunaAtual = 0;  // the grid's active cell as last reported
    bool PrimeiraAtivacao = true;   // the first activation is still to come

private:
    int id_;
    std::string tag_;
    std::string legenda_;
    std::shared_ptr<planilha::Pasta> grade_;
    std::map<std::string, EstadoFerramenta> ferramentas_;
    int pressionada_ = 1;
    bool relatorioHabilitado_ = false;
};

// The tool ids of the report and model windows, in the order "ID_01" .. "ID_37", then the page
// tools "ID_P1" .. "ID_P9", "ID_Seleção", the two bar switches and the menus.
const std::vector<std::string>& IdsFerramentasModelo();
// "ID_" followed by n in two digits.
std::string IdFerramentaModelo(int n);

}  // namespace ledra
