#pragma once
// The rules of the state picker `SelectUF` (window id 0): the states of the table Estados, in
// the order of the recordset's current index, one row each: column 1 the abbreviation, column 2
// "- " and the name, column 3 empty and hidden (the cursor's column). The caller hands the state
// it shows in RetornoSelecao (its first two characters count, in capitals) and reads back the
// abbreviation, " - " and the name, or the empty text.
#include <memory>
#include <string>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

class SelecaoUF {
public:
    static constexpr int kIdJanela = 0;
    enum Coluna { ColUF = 1, ColNome, ColCursor };

    explicit SelecaoUF(Sessao& sessao);

    // Loading: the wanted state taken from RetornoSelecao (then emptied), the states listed, the
    // cursor on the wanted state's row (the last of equal ones) or else on the remembered row of
    // window id 0, clipped to the list. A read another station's save keeps out
    // (db::LeituraRecusada) reaches the caller.
    void Carrega();

    int Linhas() const { return linhas_; }
    int LinhaInicial() const { return linhaInicial_; }
    planilha::Pasta& Grade() { return *grade_; }
    std::shared_ptr<planilha::Pasta> PastaGrade() const { return grade_; }

    // Picks the state of the active cell's row; false (nothing happens) when that row is not in
    // the list.
    bool Escolhe();
    // The right button on grid row `linha` (a row above 16,300 taken as the last one, below 1 as
    // the first): the cursor moves there and the pick runs; a row past the end of the list, in
    // the empty space below it, picks nothing and leaves the cursor.
    bool EscolheNaLinha(int linha);

private:
    Sessao& sessao_;
    std::shared_ptr<planilha::Pasta> grade_;
    int linhas_ = 0;
    int linhaInicial_ = 1;
};

}  // namespace ledra
