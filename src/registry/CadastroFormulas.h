#pragma once
// The rules of the user formulas registry: codes 1 to 999, each with a formula text and an
// explanation (Fórmulas of the basic database, shared by every company). Each cell edit is
// written when it ends; a record lives while one of its two texts is not empty.
#include <functional>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

class CadastroFormulas {
public:
    static constexpr long kCodigos = 999;
    static constexpr int kTamanhoTexto = 50;

    struct Linha {
        long codigo = 0;
        std::string formula, explicativo;  // columns 2 and 3
    };

    explicit CadastroFormulas(Sessao& sessao);

    // Rows 1 to 999 in code order with the stored texts (a Null text shows empty).
    std::vector<Linha> Carrega();

    // The end of a cell edit of column `coluna` (2 the formula, 3 the explanation) of `codigo`;
    // `outro` is the row's other text. Trims the text; unchanged → nothing written; cut to 50;
    // a new record takes "" in its other text; both texts empty deletes the record. Answers the
    // text the cell shows; a database failure is reported and answers `textoAntes`. A text
    // `aceita` turns down (one the cell cannot hold) is answered as it would be shown, unwritten.
    std::string GravaTexto(long codigo, int coluna, const std::string& novo, const std::string& textoAntes,
                           const std::string& outro, const std::function<bool(const std::string&)>& aceita = {});
    // The same without the unchanged-text check (the case conversion key).
    std::string GravaConvertido(long codigo, int coluna, const std::string& novo, const std::string& textoAntes,
                                const std::string& outro);

    // Ordenar: order 3 (by explanation) from order 1, and back to code order from order 3.
    static void Ordena(std::vector<Linha>& linhas, int& ordemAtual);

    // A pick of `linhas` (ranges in order). `linhasGrade` the grid's row count: from that less
    // 50 rows on, message 1350 and false. Otherwise ItensSelecionados "D" + code in three digits
    // + formula, RetornoSelecao the first, IndiceSelecao the code of the last; true.
    bool Seleciona(const std::vector<Linha>& linhas, long linhasGrade = kCodigos);

private:
    std::string Grava(long codigo, int coluna, std::string novo, const std::string& textoAntes,
                      const std::string& outro, const std::function<bool(const std::string&)>& aceita = {});
    Sessao& s_;
};

}  // namespace ledra
