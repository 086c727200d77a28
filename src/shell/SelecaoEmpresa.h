#pragma once
// The rules of the company picker `SelectEmpresa` ("Seleção de Empresas"), window id 1: the list
// of the companies the user may open, the cursor and the code box, the two sort orders and the
// pick of one company or several. The window shows the workbook `Grade()` in its grid and calls
// these operations from its events; tests drive them headless.
//
// Results go into the session's hand-over variables: RetornoSelecao (the first pick, the code in
// three digits followed at once by the name; empty when nothing was picked), IndiceSelecao (the
// code of the last pick) and ItensSelecionados (every pick in the same form, the first at index 0).
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

inline constexpr int ID_SELECT_EMPRESA = 1;
// A pick of this many rows or more is refused with message 1350.
inline constexpr int LIMITE_LINHAS_SELECAO = 900;

struct EmpresaListada {
    int codigo = 0;
    std::string nome;
    std::string nomeReduzido;
};

// The companies the picker offers, in code order: codes 1 to 999 only, and only rows that pass
// LiberaEmpresasUsuario (not deleted, the user's slot in Empresas.Sistemas not "0", released in
// the rights text). A failing row or field is passed over. The shared recordset TabEmpresas is
// walked and then put back on the active company (FonteAtual) with the index it had, since other
// readers expect it there. A read another station's save keeps out (db::LeituraRecusada) reaches
// the caller, the recordset's index put back: no list, never a short or an empty one.
std::vector<EmpresaListada> ListaEmpresasUsuario(Sessao& sessao);

class SelecaoEmpresa {
public:
    enum class Resultado { Fica, Fecha };

    explicit SelecaoEmpresa(Sessao& sessao);

    // The list: column 1 "Cdg" (the code as "000"), 2 "Razão Social", 3 "Nome Reduzido".
    planilha::Pasta& Grade() { return *grade_; }
    std::shared_ptr<planilha::Pasta> GradeCompartilhada() const { return grade_; }

    // Loads the list and places the cursor on the session company (the last row when it is not
    // listed). A failure after the list is filled is reported and makes the window close at its
    // first activation (FechaAoAtivar).
    void Carrega();
    bool FechaAoAtivar() const { return fechaAoAtivar_; }
    bool Vazia() const { return vazia_; }

    int LinhaCursor() const { return linha_; }
    int ColunaCursor() const { return coluna_; }
    int CodigoAtual() const { return codigo_; }
    // The code box's text: the current code as "000".
    std::string TextoCodigo() const;
    int Ordem() const { return ordem_; }  // 1 by code, 2 by name

    // Cursor tracking: the grid's active cell becomes the cursor, its column 1 the current code.
    void AoMudarSelecao();
    // Puts the grid's cursor on the kept cell (activation, focus back to the grid).
    void PosicionaCursor();

    // The code box validates `texto`: a listed company moves the cursor to it; otherwise message
    // 113 says that no such company is listed and the current code comes back (CodigoRecusado).
    // Returns the box's new text.
    std::string DigitaCodigo(const std::string& texto);
    bool CodigoRecusado() const { return recusado_; }

    // Ordenar: by name, then by code again, in turn; the cursor stays on the same company.
    void Ordena();

    // Selecionar: picks every selected row. 900 rows or more: message 1350 and the window stays.
    // An empty list picks nothing: the window closes as by the close button.
    Resultado Seleciona();
    // Enter in the grid: Selecionar, unless the window was opened for editing.
    Resultado Enter();
    // Right button on a cell (row and column as the grid's hit test gives them): the cursor moves
    // there (a row or column below 1 becomes 1, a row past the list the last row) and the pick
    // runs; nothing when the window was opened for editing.
    Resultado CliqueDireito(int linha, int coluna);
    // The close button: RetornoSelecao empty, IndiceSelecao 0.
    void Fecha();
    // Localizar: IndiceSelecao = this window's id, for the find dialog.
    void PreparaLocalizar();
    // Every unload: the cursor row is remembered for the window id.
    void Descarrega();

private:
    int UltimaLinha() const;
    int CodigoDaLinha(int linha) const;
    int ProcuraCodigo(const std::string& codigo, int ate) const;

    Sessao& s_;
    std::shared_ptr<planilha::Pasta> grade_;
    bool edicao_ = false;
    bool fechaAoAtivar_ = false;
    bool vazia_ = true;
    bool recusado_ = false;
    int linha_ = 1, coluna_ = 2;
    int codigo_ = 1;
    int ordem_ = 1;
};

}  // namespace ledra
