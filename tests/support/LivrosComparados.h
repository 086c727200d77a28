#pragma once
// The books as a person compares two of them (the one a way back left and the one where the change
// was typed before its closings): every account's and every centre's debit, credit and closing per
// month, and the journal line by line (the entries marked for deletion apart, which the elimination
// takes), each named by what the person reads (account numbers, days, batches), never by an entry's
// number.
#include <string>
#include <vector>

namespace ledra {
class Sessao;
}

namespace ledra::teste {

struct FiguraDoLivro {
    std::string onde;
    std::string valor;
};
struct LivrosLidos {
    std::vector<FiguraDoLivro> figuras;  // every account's and centre's debit, credit, closing per month
    std::vector<std::string> diario;     // every entry not marked for deletion, sorted
};

// The books of the session's open company, year and slot.
LivrosLidos LeLivros(Sessao& sessao);
// The first figure that differs, how many do, and the journal's lines found in one book only; empty
// when the books are equal.
std::string DiferencasDosLivros(const LivrosLidos& esperado, const LivrosLidos& caminho);

}  // namespace ledra::teste
