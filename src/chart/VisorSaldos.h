#pragma once
// The balance viewer's figures: the chart editor's companion shows the account of the editor's
// current row either as its year (sheets 1 to 3, one per editor mode) or as its cost-centre rows
// (sheets 4 to 6). This presenter writes the viewer's workbook; the window only shows it.
//
// Editor modes (`nTipo`): 1 general definition (debits, credits, balance), 2 budget of the active
// month (budget, movement, difference), 3 opening balances. The year sheet is the mode; the
// centres sheet the mode + 3.
//
// Centres sheets: row 1 titles, row 2 the account's catch-all centre "00.000" (hidden when the
// account has no centre row or its first one is not "00.000"), then the other centres in code
// order. Columns 5 and 6 carry each row's key (account internal code, centre code), which the
// in-cell edit uses to find its balance row.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

namespace visor {

constexpr int FolhaSaldoAno = 1;
constexpr int FolhaPrevisao = 2;
constexpr int FolhaSaldoInicial = 3;
constexpr int FolhaCcuPlc = 4;
constexpr int FolhaCcuPrevisao = 5;
constexpr int FolhaCcuInicial = 6;
constexpr const char* FormatoValores = "[Blue]#,##0.00_);[Red]\\-#,##0.00_)";
constexpr const char* TextoIndefinido = "«««  INDEFINIDO  »»»";
constexpr const char* CentroGeral = "00.000";

// The workbook of the viewer: six sheets with their titles, month names, widths, frozen panes
// and number formats.
planilha::Pasta CriaPastaVisor();

// The difference of a month in the budget view: zero when the budget or the movement is zero,
// otherwise budget less movement, rounded to 5 decimals.
double DiferencaPrevisto(double previsto, double movimento);

// How the centres view ends: what the window shows around the sheet.
struct EstadoCentros {
    int Linhas = 1;              // rows of the sheet (1 when the account has no centre row)
    bool Linha2Visivel = false;  // the account has its catch-all as first row
    int CursorLinha = 5, CursorColuna = 3;
    std::string Titulo;
    // the account line
    std::string TextoConta;
    int32_t CorConta = 0;        // 0x00BBGGRR
    bool NegritoConta = false;
    bool RiscadoConta = false;
    int32_t FundoConta = 0xFFFFFF;
    bool Sintetica = false;
    bool Deletada = false;
    // the panel's buttons and the grid's in-cell editing (set only when the panel is visible)
    bool Inserir = false, Excluir = false, Copiar = false;
    bool EdicaoNaCelula = false;
};

class VisorSaldos {
public:
    explicit VisorSaldos(Sessao& sessao);

    planilha::Pasta& Pasta() { return *pasta_; }
    // The same workbook, for the grid that shows it.
    std::shared_ptr<planilha::Pasta> PastaCompartilhada() const { return pasta_; }

    // The year view of an account (`nRdzCtr` its reduced code, 5 characters) or of one of its
    // centres (a centre code, 6 characters). Seeks the account (message 1704 when it is missing)
    // or its centre row (1129), loads the months and writes the sheet of the mode; when the
    // active sheet is another, selects it and puts the cursor on the active month's row, column 4
    // (row 2 in mode 3). Answers the caption, empty when nothing was found.
    std::string MostraSaldos(long nReg, const std::string& nRdzCtr, int nTipo);

    // The items of the year view's list: the account (" " + reduced code + " - " + description)
    // followed by its centres (code + " - " + the register's description, or the code + " - "
    // when the register lacks it), in centre-code order. `habilitada`: the account's FlagCentro
    // is "S".
    std::vector<std::string> ListaCentros(long nReg, bool& habilitada);

    // The centres view of the account in mode `nTipo`. `modoEdicao`: the editor's edit tool is
    // pressed; `painel`: the Inserir/Excluir/Copiar panel is shown (full access), the only case in
    // which the buttons and the in-cell editing are decided. A read another station's save keeps
    // out (db::LeituraRecusada) leaves the view without centres and reaches the caller.
    EstadoCentros MostraCentros(long nReg, int nTipo, bool modoEdicao, bool painel);

    // The register's description of a centre (cached while the register is unchanged); false
    // when the register lacks it.
    bool DescricaoCentro(const std::string& centro, std::string& descricao);

private:
    void EscreveAno(int nTipo);
    Sessao& s_;
    std::shared_ptr<planilha::Pasta> pasta_;
    std::map<std::string, std::string> cache_;
    unsigned long long geracaoCache_ = ~0ULL;
};

}  // namespace visor
}  // namespace ledra
