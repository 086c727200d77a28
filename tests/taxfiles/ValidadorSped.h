#pragma once
// A structural validator of the ECD files, written for the tests and sharing no routine with the
// writer: it reads a file's bytes and checks them against a record table of its own (the field
// counts of each record for each layout branch), the block structure, the arithmetic of the
// balances and entries, and the references between records. Each problem is one text; an empty
// list means the file passed.
#include <string>
#include <vector>

namespace ledra::teste {

// FcontDerivado: the FCONT file derived from an ECD of the FCONT mode ("LALU", a field added to
// 0000, period balances, block M, no block 9; I030 and J900 count the lines before block M).
enum class RamoEcd { Ate2012, Ano2013, Ano2014, Desde2015, FCONT, FcontDerivado };

RamoEcd RamoDoAno(int ano, bool fcont);

std::vector<std::string> ValidaEcd(const std::string& bytes, RamoEcd ramo);

// The ECF of the "0005" layout as the run writes it: form, field counts, blocks 0, J, K, Q, Y and
// 9 in order with their closings, five-field 9900 lines with the true counts, 9990 and 9999, and
// each K155 line's opening + debits - credits = closing.
std::vector<std::string> ValidaEcf(const std::string& bytes);

}  // namespace ledra::teste
