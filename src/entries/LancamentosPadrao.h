#pragma once
// The register of standard entries (LancaPad with its split in CentrosPad): the texts of a
// register row, the code box, saving the entry of a card as a standard entry and deleting codes.
// Each save and each deleted code is one transaction: a record never stays without its split,
// nor a split without its record.
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class Ficha;

// The no-break space that the register's cells put after each text.
inline constexpr const char* EspacoFixo = "\xC2\xA0";

// The six cells of a register row (row = the code). Columns 2 to 4 hold the debit side's text,
// CR LF, and the credit side's text.
struct LinhaPadrao {
    long Codigo = 0;
    std::string Documento;  // column 1
    std::string DebCred;    // column 2: "D"/"C" per side with an account
    std::string Conta;      // column 3: the account number, "*** Deletada" or "*** Sintética"
    std::string Historico;  // column 4: the first history line in small letters
    double Valor = 0;       // column 5
    bool TemDivisao = false;  // column 6 "°"
};

// FormaLinhaPadrao for the current row of TabLancaPad.
LinhaPadrao FormaLinhaPadrao(Sessao& sessao);
// Every standard entry, in code order.
std::vector<LinhaPadrao> LinhasPadrao(Sessao& sessao);

// The code box: the typed number rounded; below 1 (or not a number) the current row's code;
// at most 999.
long CodigoPadraoDigitado(const std::string& texto, long atual);

// "&Salvar": the entry on `ficha` saved as standard entry `codigo`, after the one question 1143
// (code "000"). 0 saved; 1236 the card stores no account; 6/7-like answers other than Yes give
// -1 (nothing asked further, nothing written); db::ERRO_BLOQUEADO when another station held the
// company's write past the wait (message 5295, nothing written); any other number is a failure
// reported through RegistraErro, with nothing written. A failure that is not the database's is
// passed on with nothing written and no transaction left open.
int SalvaLancamentoPadrao(Ficha& ficha, long codigo);
// For the tests of a failure inside the save: `gancho` runs once the standard entry and its split
// are written, before their commit. Null: nothing runs.
void DefineAposGravarPadrao(void (*gancho)());

// "&Apagar" (after the question 88, which is the window's): deletes every code listed that has a
// standard entry, each with its split in one transaction; codes without one are passed over,
// judged once the transaction holds the company (another station may have deleted one meanwhile).
// Answers the codes deleted. A code whose deletion fails is reported and left whole; a deletion
// whose transaction cannot start ends the run there, told once (5295 when another station is
// writing).
std::vector<long> ApagaLancamentosPadrao(Sessao& sessao, const std::vector<long>& codigos);

}  // namespace ledra
