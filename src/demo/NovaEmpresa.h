#pragma once
// A company of one's own: registers a new company in the register of a data root (making the root
// when the folder holds none), as the maker's launcher registered companies before the program
// opened them. The program's first opening of the company then makes its folder, its databases
// and its default records.
//
// The row is written as the demo's: `Código` the number, `CódigoLivre` the number in three digits,
// `Nome`, `Nome80` and `NomeReduzido` the name cut to each field, `CNPJ` in its display form, `UF`,
// `Sistemas` "11111111" (every user slot), `Deletado` "N"; every other field empty. It is written
// in one transaction that holds the general database's write lock, as the program's own writes do.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ledra {

struct DadosNovaEmpresa {
    int codigo = 0;
    std::string nome;
    std::string cnpj;
    std::string uf;
};

// A request refused before anything is written: the text tells the person why (Portuguese).
class RecusaNovaEmpresa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registers the company in the data root `raiz`. When `raiz` holds no data root one is made first,
// through the system's own opening routines: the folders "Geral", "Ledra/Basico", "Ledra/Textos",
// "Ledra/Modelos" and "Usuarios", the general database with the 27 states, the currency file with
// its default contents and the basic database; the new root is built in a work folder beside
// `raiz` and moved into place only when the company is in it.
// Refused (RecusaNovaEmpresa, nothing written): a number outside 1..999, an empty name, a CNPJ
// that is missing, whose check digits are wrong or whose digits are all the same, a state that is not one of the 27, a number in
// the register (active or marked deleted), a number whose company folder exists already. Other
// failures throw std::runtime_error; nothing is written then either.
void RegistraNovaEmpresa(const std::filesystem::path& raiz, const DadosNovaEmpresa& dados);

}  // namespace ledra
