#pragma once
// The level rule of the digital bookkeeping file (ECD): in the complete diary (G), the diary with
// summarised books (R) and the daily balance sheet book (B), an analytic account of the asset,
// liability or equity natures (SPED natures 01, 02 and 03) must have at least 4 levels. The file's
// pre-check refuses such an account (message 5199), and the chart mask asks before it is given
// fewer levels for a group that holds these accounts, so that both speak of the same rule.
#include <string_view>

namespace ledra {

inline constexpr int kNiveisMinimosEcd = 4;

// The book forms the rule applies to.
inline bool LivroComNiveisMinimosEcd(char livro) { return livro == 'G' || livro == 'R' || livro == 'B'; }

// The SPED natures the rule applies to: assets (1), liabilities (2), equity (3).
inline bool NaturezaComNiveisMinimosEcd(double naturezaSped) {
    return naturezaSped == 1 || naturezaSped == 2 || naturezaSped == 3;
}

// Whether the file refuses the account: type "A", one of the natures above, fewer than 4 levels,
// in one of the book forms above.
inline bool ContaAbaixoDosNiveisEcd(char livro, std::string_view tipo, double naturezaSped, int niveis) {
    return LivroComNiveisMinimosEcd(livro) && tipo == "A" && NaturezaComNiveisMinimosEcd(naturezaSped) &&
           niveis < kNiveisMinimosEcd;
}

}  // namespace ledra
