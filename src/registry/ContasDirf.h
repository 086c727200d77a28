#pragma once
// The DIRF account list of a cost centre (CentrosCta: one row per centre and account): listing,
// adding picked accounts that have a balance row for the centre, and removing listed accounts.
// Writing needs full rights for the cost-centre register (command 47).
#include <string>
#include <vector>

namespace ledra {

class Sessao;

struct LinhaDirf {
    std::string reduzido, conta, descricao;  // descricao trimmed
    long codigo = 0;                         // Plano.Código
};

class ContasDirf {
public:
    ContasDirf(Sessao& sessao, std::string centro);

    const std::string& Centro() const { return centro_; }
    // The caption of the dialog.
    std::string Legenda() const;
    // Full rights for command 47: only then are rows added or removed.
    bool PodeGravar() const;

    // The centre's accounts in the order of their internal codes; rows whose account left the
    // chart are passed over (they stay in the table).
    std::vector<LinhaDirf> Carrega() const;

    // Adds the picked accounts (items of the account picker: internal code at characters 5 to
    // 10, account number at 16 to 33). A listed account is passed over silently; one without a
    // balance row for the centre gets message 1345 (centre, account number) and the next is
    // taken. The boxes come in the order picked, once the transaction has ended (confirmed, or
    // undone when nothing was added), so that no other station's write waits for them. Answers
    // how many rows were added.
    int Inclui(const std::vector<std::string>& itens);

    // Removes the listed accounts whose internal codes are given (a code met twice is simply not
    // found again). Answers how many rows were removed.
    int Remove(const std::vector<long>& codigos);

private:
    Sessao& s_;
    std::string centro_;
};

}  // namespace ledra
