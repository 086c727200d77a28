#pragma once
// The removal and the renumbering on company 7 of the diagnosis fixture: a picture of every row
// of the company's chart and journal files, the check that the balances equal the posted
// entries, and a refusing trigger on a table.
#include <map>
#include <string>
#include <vector>

#include "maintenance/DiagnosticoTeste.h"
#include "platform/db/Db.h"

namespace ledra::teste {

class ManutencaoTeste : public DiagnosticoTeste {
protected:
    // Every row of every table of the chart ("P#") and journal ("L#") files, and the names of
    // their indexes, by name; each row as its fields' texts, rows in stored order.
    std::map<std::string, std::vector<std::string>> Foto();
    // Every analytic account's month debits and credits equal the sums of its posted entries.
    void SaldosConferem();
    // After a summing: every synthetic account equals the sum of the analytic accounts below it
    // (the opening balance signed by nature, the month columns but the result closing as they
    // are), and every account with cost centres equals the sum of its centre rows.
    void SomasConferem();
    // A trigger that refuses the n-th deletion from `tabela` of database `banco`.
    void RecusaExclusao(const BancoPtr& banco, const std::string& tabela, int n);
    // The journal's entries as "number:month/batch" in number order.
    std::vector<std::string> Diario();
    bool ExisteTabela(const BancoPtr& banco, const std::string& nome) { return banco->ExisteTabela(nome); }
    std::string Esquema(const BancoPtr& banco);
};

}  // namespace ledra::teste
