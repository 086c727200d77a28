#pragma once
// Insertion of an account into the chart: the proposal of the next account from the account
// inserted last, the treatment of the reduced-code and account-number boxes when the person
// leaves them, and the insertion itself with its refusals.
//
// The type of an account follows the length of its number: the full length of its group's mask
// is analytic, a shorter number synthetic.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// The mask of group `grupo` (the character "1" to "9") of the active company, trimmed; empty for
// any other character or a company without that mask.
std::string MascaraDoGrupo(Sessao& sessao, char grupo);

// Yes when the number has the full length of its group's mask.
bool AnaliticaPeloComprimento(Sessao& sessao, std::string_view conta);

struct PropostaConta {
    std::string conta;
    std::string reduzido;
    std::string descricao;
    bool analitica = true;
    bool debito = true;
};

// The proposal for the next account from the last record in internal-code order: its first
// child while it is shorter than its mask (1.1.01 under "#.#.##.####" gives 1.1.01.0001), its
// next sibling otherwise (0009 gives 0010; a last segment of nines gives the account itself);
// the reduced code that follows its own by the company's step; type by length, its nature.
// Everything empty when the chart is empty or any step fails.
PropostaConta FormaNovaConta(Sessao& sessao);

// Leaving the reduced-code box: the text in capitals; a group digit 1 to 9 first and fewer than
// 5 characters, other than `guardado`, is completed with "0000" to 5 characters ("12" -> 12000,
// "1a" -> 1A000); a text that does not begin with 1 to 9 gives `guardado` back.
std::string SaiReduzido(std::string_view texto, std::string_view guardado);

// Leaving the account-number box. Not accepted (the box takes `guardado` back and keeps the
// focus) when the text does not begin with 1 to 9. Otherwise the number laid out by its mask, a
// reduced code of its group (the group digit and "0000", or the next free code after it when that
// one is used) when the one given is of another group, and the type by length.
struct SaidaConta {
    bool aceita = false;
    std::string conta;
    std::string reduzido;
    bool analitica = false;
};
SaidaConta SaiConta(Sessao& sessao, std::string_view texto, std::string_view reduzido, std::string_view guardado);

// Inserts the account of the proposal as the person left it (the number box treated once more,
// so the number, the reduced code's group and the type follow the number whatever was chosen).
// `linhasGrade`: the editor's row count. Refusals, nothing written: 203 grid full; 5012 a number
// without group digit or whose group has no mask; 1702 a reduced code of another group, 85 not of
// 5 characters; 1081 reduced code used; 1082 number used. Answers the new account's internal code
// (the highest plus 1), 0 when refused or failed (other failures go to the error reporter).
// `proposta` comes back with the values inserted. Sessao::RetornoSelecao takes the number.
long InsereConta(Sessao& sessao, PropostaConta& proposta, long linhasGrade);

}  // namespace ledra
