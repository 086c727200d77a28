#pragma once
// The balance rows of a company's chart as the tests see them: a picture of every field of every
// chart and centre row, and a centre row built bare for a test to fill.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra::teste {

// Every row of Plano (key: code, "") and of SaldoCentros (key: code, centre), all fields.
using FotoSaldos = std::map<std::pair<long, std::string>, std::vector<db::Valor>>;

FotoSaldos FotografaSaldos(Sessao& s);

// The fields of a centre row of `conta` (SaldoCentros): the key and every amount 0.
std::vector<std::pair<int, db::Valor>> LinhaSaldoCentros(long conta, const std::string& centro);

}  // namespace ledra::teste
