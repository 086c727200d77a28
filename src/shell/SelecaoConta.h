#pragma once
// The rules of the account picker `SelectConta` (window id 316): one window over the active chart
// of accounts that either picks accounts, marks them for the report runs, or gives them the LALUR
// sign, as chosen by six "S"/"N" option characters in `Sessao::RetornoSelecao`.
//
// The list is a workbook sheet (the grid shows it as it is): one row per listed account.
//   column 1 "M"  the mark: "¤" (marking), "+" / "-" (LALUR), empty (picking; width 0)
//   column 2 "N"  nature    column 3 "Reduz" reduced code    column 4 "Conta" account number
//   column 5 "Descrição" as stored (with its indentation)    column 6 "C" "°" with cost centres
//   columns 7 to 9 (hidden): type, internal code (number), deletion flag
// The mark `Plano.Selecionado` carries two halves, the selection mark and the LALUR sign:
//   "" / "N" / any other: none   "S": selected   "+": addition   "-": exclusion
//   "T": selected with addition  "R": selected with exclusion
#include <memory>
#include <string>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

// ---- options
struct OpcoesSelecaoConta {
    bool escolhe = true;       // 1: picking (else marking)
    bool sinteticas = true;    // 2: synthetic accounts may be picked (else message 1125)
    bool soComCentros = false; // 3: only accounts with cost centres, one row at most (1340)
    bool deletadas = false;    // 4: accounts marked for deletion are listed too
    bool lalur = false;        // 5: LALUR marking (takes precedence over 1)
    bool comCentros = true;    // 6: accounts with cost centres may be picked (else message 1181)
};
// Position n is "S" for yes, anything else no; a text that is not exactly six characters long is
// read as "SSNNNS".
OpcoesSelecaoConta LeOpcoesConta(const std::string& texto);

// ---- the mark
// The mark after setting (`marcar`) or clearing the selection half; the LALUR sign is kept.
std::string MarcaAposSelecao(const std::string& marca, bool marcar);
// The mark after a LALUR sign: '+' addition, '-' exclusion, any other character removes the sign;
// the selection half is kept.
std::string MarcaAposSinal(const std::string& marca, char sinal);
// The selection half is set ("S", "T", "R").
bool MarcaSelecionada(const std::string& marca);
// The LALUR sign shown for a mark: "+" for "+"/"T", "-" for "-"/"R", "" otherwise.
std::string SinalDaMarca(const std::string& marca);

// ---- the pick text
struct ContaEscolhida {
    std::string tipo;       // "A" / "S"
    std::string natureza;   // "D" / "C"
    bool comCentros = false;
    std::string deletado;   // "S" / "N"
    long codigo = 0;        // internal code
    std::string reduzido;
    std::string conta;
    std::string descricao;
};
// Type, nature, "S"/"N" for cost centres and the deletion flag (one character each, a blank for
// an empty one), the internal code as "000000", the reduced code right-aligned in five
// characters, the account number left-aligned in eighteen (cut to eighteen), and the description
// without its surrounding blanks.
std::string TextoEscolhaConta(const ContaEscolhida& c);
// The account number (positions 16 to 33, without blanks) and the internal code (positions 5 to
// 10) of a pick text.
std::string ContaDoTexto(const std::string& texto);
long CodigoDoTexto(const std::string& texto);

// ---- the window's rules
class SelecaoConta {
public:
    static constexpr int kIdJanela = 316;
    // Columns of the list.
    enum Coluna { ColMarca = 1, ColNatureza, ColReduzido, ColConta, ColDescricao, ColCentros, ColTipo, ColCodigo,
                  ColDeletado };
    enum class Modo { Escolha, Marcacao, Lalur };
    enum class Resultado { Fica, Fecha };
    static constexpr const char* kMarcaSelecao = "\u00A4";  // ¤
    static constexpr const char* kMarcaCentros = "\u00B0";  // °

    explicit SelecaoConta(Sessao& sessao);

    // Loading: reads the options from RetornoSelecao (then emptied), lists the chart through
    // `TabPlano` in account order and puts the cursor on the remembered row (entry 316 of
    // LinhaPorFormulario, row 1 when it is outside the list). A failing step is passed over; a read
    // another station's save keeps out (db::LeituraRecusada) reaches the caller, which tells it and
    // shows no list.
    void Carrega();
    // The first activation: with an empty list, message 1127 (the window then disables its find
    // and confirm buttons and the grid); otherwise the cursor goes to the current row, column 3.
    // Ends the loading: keys and confirmation count from here on.
    void Ativa();

    const OpcoesSelecaoConta& Opcoes() const { return opcoes_; }
    Modo ModoJanela() const;
    bool Carregando() const { return carregando_; }
    bool ListaVazia() const { return vazia_; }
    int Linhas() const { return linhas_; }  // accounts listed
    int LinhaAtual() const { return linhaAtual_; }
    int ColunaAtual() const { return colunaAtual_; }

    planilha::Pasta& Grade() { return *grade_; }
    std::shared_ptr<planilha::Pasta> PastaGrade() const { return grade_; }

    // Cursor tracking: the grid's active cell becomes the current row and column.
    void AcompanhaCursor();
    // Puts the grid's cursor back on the current row and column.
    void RestauraCursor();

    // Marking (`ssMarcar`, Space in marking mode): the first selected row's mark decides between
    // setting and clearing the selection half of every selected row's account.
    void Marca();
    // LALUR signs: '+', '-', or 'x' to remove.
    void Sinal(char sinal);

    // Confirming (Selecionar, Enter, double click, right button). Fecha: the window unloads.
    Resultado Confirma();
    // The right button on grid row `linha`: the row is clipped to the list, the cursor moves
    // there, and the pick runs.
    Resultado ConfirmaNaLinha(int linha);
    // The close button and Esc: nothing picked, ItensSelecionados emptied.
    void Fecha();
    // Alt+F and the close box: nothing picked, the other variables as they are.
    void FechaSemEscolha();
    // Ctrl with a digit 1 to 9: the row whose reduced code is the digit and "0000"; false (and no
    // move) when there is none.
    bool PulaGrupo(int digito);
    // Before the find dialog: it recognises this window by IndiceSelecao.
    void PreparaLocalizar();

private:
    struct LinhaLida;  // a chart row as the list shows it
    void IncluiLinha(int r, const LinhaLida& c);
    // Runs one marking action as one transaction: for each selected row whose account is found,
    // `nova` gives the new mark from the stored one, and column 1 shows it once all is stored. On
    // a failure everything is rolled back, the error reported and column 1 of the selected rows
    // drawn again from the table.
    template <class Nova>
    void GravaMarcasCom(Nova nova);
    std::string CelulaDaMarca(const std::string& marca) const;

    Sessao& sessao_;
    std::shared_ptr<planilha::Pasta> grade_;
    OpcoesSelecaoConta opcoes_;
    bool carregando_ = false;
    bool vazia_ = false;
    int linhas_ = 0;
    int linhaAtual_ = 1;
    int colunaAtual_ = ColReduzido;
};

}  // namespace ledra
