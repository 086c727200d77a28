#pragma once
// The demonstration data root: a complete data tree with one company, "EMPRESA EXEMPLO LTDA"
// (company 1), for trying the program out and for the benchmarks.
//
// What the root holds, so that the first start shows no message and every register opens for
// editing:
// - "Geral/GeralDbe.Mdb": the company's Empresas row (address, a CNPJ with valid check digits,
//   released to every user slot, active) and the 27 states; "Geral/Moedas.Txt" with slot 0 (Real).
// - "Ledra/Basico/LedraDbe.Mdb": the company's Fontes row (default masks, groups "1234", sums not
//   pending, no field without value) and its Fechamento row of the demo year (every month open).
// - "Ledra/Textos", "Ledra/Modelos": the folders the preferences point at.
// - "Usuarios": the demo user's preference file, whose session key names December of the demo
//   year and company 001, and the user's entry settings with the card's document, second history
//   and cost centres on.
// - "Ledra/Fonte001": a Brazilian chart of accounts in the default mask (synthetic and analytic
//   accounts, reduced codes by 10 within each group), cost centres with the balance rows of the
//   accounts kept by centre, standard histories and descriptions, and the journal of the demo
//   year of a small trading company: monthly batches with their covers, single entries in batch
//   0, some sides split over cost centres; money comes in before it goes out, so cash and bank
//   never end a month in the red, and clients never pay more than they owe. Every entry is
//   posted through the posting core, so that the balances are exactly the postings, except
//   December's batches that wait (the payroll being keyed, the sales batches waiting for their
//   posting) when the month has 15 lines or more. Every batch holds whole entries, each balanced
//   (the payroll's entry still to come is only in its control value), and the balances stay on
//   their side whether those batches are posted or not: posting everything leaves the books
//   balanced day by day.
//   A history line holds at most 50 characters, as the system's import and export files carry
//   it: what was done on the first line, the client, supplier or expense on the second.
//
// Every database is opened through the system's own opening routines, so each table has the
// structure of the catalogue. The contents are fixed by the seed: the same options give the same
// root.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ledra {

class Sessao;

// The demo user, for the launcher: code, name and slot in the companies' release byte.
inline constexpr const char* kUsuarioDemo = "0001";
inline constexpr const char* kNomeUsuarioDemo = "Usuário Demonstração";
inline constexpr const char* kBitUsuarioDemo = "1";
inline constexpr int kEmpresaDemo = 1;

struct OpcoesDemo {
    // Journal lines of the year.
    long lancamentos = 2400;
    // Accounts of the chart; a number below the built-in chart's size gives that chart, a larger
    // one grows it with clients, suppliers and administrative expenses.
    int contas = 0;
    // Cost centres that take entries (codes "nn.nnn"); below the built-in list, that list.
    int centros = 0;
    int ano = 2025;
    std::string usuario = kUsuarioDemo;
    std::uint64_t semente = 20250101;
    // Called after each month is written (1 to 12), for a progress line.
    std::function<void(int mes, long lancamentos)> progresso;
    // Called once the journal is written, with the session open on the demo company, for what the
    // books' layers keep beside the databases (the settings of the electronic files); a message or
    // an error it raises fails the build.
    std::function<void(Sessao&)> complemento;
};

enum class ResultadoDemo { Criada, JaExiste };

// Whether `pasta` holds a data root (its general database "Geral/GeralDbe.Mdb", names matched
// without regard to case).
bool ExisteRaizDados(const std::filesystem::path& pasta);

// Creates the demo data root in `raiz` when `raiz` does not exist or holds no data root; answers
// JaExiste, changing nothing, when it holds one. The root is built in a work folder beside `raiz`
// and moved into place only when it is complete ("Geral" last), so an interrupted run never leaves
// something that looks like a data root. Failures throw std::runtime_error with a Portuguese text;
// the work folder is removed.
ResultadoDemo CriaRaizDemo(const std::filesystem::path& raiz, const OpcoesDemo& opcoes = {});

}  // namespace ledra
