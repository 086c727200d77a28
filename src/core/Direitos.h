#pragma once
// The signed-on user's rights: the access level to each command and the release of each company.
// Both come from the rights text of the hand-off file (`Sessao::DireitosUsuario`, kept as bytes)
// and the user's slot `Sessao::BitUsuario` ("1" to "8") in every company's release byte.
#include <string>

namespace ledra {

class Sessao;

// Access levels.
enum NivelAcesso : int { SemAcesso = 0, AcessoTotal = 1, AcessoConsulta = 2 };

// The user's level for a command: character n of the rights text, "L" full use, "C" consultation,
// anything else (lower case included) none. Commands 28 (leave the program) and 191 (the about
// window) are always allowed. A number below 1 or past the rights text gives no access.
int AcessoOpcao(const Sessao& sessao, int comando);

// The user's digit, "0" or "1", in the release byte of company n (companies 1 to 999). The empty
// text when the digit cannot be taken: a company outside 1..999, a rights text too short to hold
// its byte, or a slot that is not "1" to "8". Callers take only "1" as released.
std::string BitEmpresaUsuario(const Sessao& sessao, int empresa);

// Whether the session may go on with company n. When n is not released to the user, the lowest
// released company is written into characters 9 to 11 of the session key and the answer is yes;
// the answer is no, and the key unchanged, only when no company at all is released.
bool EmpresaLiberada(Sessao& sessao, int empresa);

// Whether the current row of `TabEmpresas` belongs in the company picker: not deleted (a row
// without a deletion mark counts as deleted), the user's slot in `Empresas.Sistemas` not "0", and
// the company released to the user. The recordset is not moved.
bool LiberaEmpresasUsuario(Sessao& sessao);

}  // namespace ledra
