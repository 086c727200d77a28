#pragma once
// The rules of the batch picker `SelectLote`: the batch covers of the active month (batches 0 to
// 990), picked one or several at a time (window id 357), or listed for printing when the window
// is opened from the printing menu (`AbertoParaImpressao`, window id 133).
//
// The list is a workbook sheet, one row per listed batch in batch order:
//   1 "Lote" (number, "000")   2 "Descrição"   3 "Dia" (number, "00")
//   4 "Valor", 5 "Débito", 6 "Crédito" (numbers, "#,##0.00;\-#,##0.00;0.00")
//   7 "Status": "Ok" for a balanced batch (Situacao "F"), "Aberto" otherwise
// A pick is "L", the batch in three digits and its description.
#include <memory>
#include <string>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

class SelecaoLote {
public:
    static constexpr int kIdImpressao = 133;  // also the rights position, in both roles
    static constexpr int kIdSelecao = 357;
    enum Coluna { ColLote = 1, ColDescricao, ColDia, ColValor, ColDebito, ColCredito, ColStatus };
    enum class Resultado { Fica, Fecha };

    explicit SelecaoLote(Sessao& sessao);

    // Loading: RetornoSelecao emptied; the month's covers listed (the default cover of batch 0
    // created when the month has none); the cursor on the remembered row. A failure is reported
    // through the error reporter and the window closes at its first activation.
    void Carrega();
    bool FechaAoAtivar() const { return fechaAoAtivar_; }

    bool Impressao() const { return impressao_; }
    int IdJanela() const { return impressao_ ? kIdImpressao : kIdSelecao; }
    // The copy of AbertoParaEdicao taken at load (False in the printing role).
    bool CopiaEdicao() const { return copiaEdicao_; }
    // Enter (outside the code box) and the right button pick: not in the printing role, nor when
    // the window was opened for editing.
    bool PodeEscolher() const { return !impressao_ && !copiaEdicao_; }
    int Linhas() const { return linhas_; }
    int OrdemAtual() const { return ordem_; }  // 1 by batch number, 2 by description

    planilha::Pasta& Grade() { return *grade_; }
    std::shared_ptr<planilha::Pasta> PastaGrade() const { return grade_; }

    int LinhaCursor() const { return linhaCursor_; }
    int ColunaCursor() const { return colunaCursor_; }
    int LoteAtual() const { return loteAtual_; }
    // The code box's text: the current batch in three digits.
    std::string TextoRegistro() const;

    // Cursor tracking: the grid's active cell becomes the cursor, its batch the current one.
    void AcompanhaCursor();
    // Puts the grid's cursor back on the cursor row and column.
    void RestauraCursor();

    // The code box: a listed batch moves the cursor to its row (true); otherwise the current
    // batch stays (false) and the box shows it again.
    bool DigitaLote(const std::string& texto);
    // Ordenar: by description and by batch number in turn; the cursor stays on its batch.
    void Ordena();

    // Picking (Selecionar, Enter, right button). Every row of a list of two or more picked:
    // message 1350, nothing returned.
    Resultado Escolhe();
    // The right button on grid cell (linha, coluna): clipped, the cursor moves there, the pick runs.
    Resultado EscolheNaCelula(int linha, int coluna);
    // The close button and Esc: RetornoSelecao "" and IndiceSelecao 0.
    void Fecha();
    // Alt+F, the close box: RetornoSelecao "".
    void FechaSemEscolha();
    // Every way of leaving: the cursor row is remembered for the window id.
    void Descarrega();
    // Before the find dialog: it recognises this window by IndiceSelecao.
    void PreparaLocalizar();

    // Printing: hides the rows without description and without a day above 0 and, when a row
    // stays, makes the list the print area and selects it (true: print now). TerminaImpressao
    // shows every row again and puts the cursor back.
    bool PreparaImpressao();
    void TerminaImpressao();

private:
    void OrdenaPor(int coluna);
    int LinhaDoLote(int lote) const;

    Sessao& sessao_;
    std::shared_ptr<planilha::Pasta> grade_;
    bool impressao_ = false;
    bool copiaEdicao_ = false;
    bool fechaAoAtivar_ = false;
    int nivel_ = 0;
    int linhas_ = 0;
    int ordem_ = 1;
    int alturaPadrao_ = 0;
    int linhaCursor_ = 1;
    int colunaCursor_ = ColDescricao;
    int loteAtual_ = 0;
};

}  // namespace ledra
