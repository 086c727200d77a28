#pragma once
// A structural validator of the ECD files, written for the tests and sharing no routine with the
// writer: it reads a file's bytes and checks them against a record table of its own (the field
// counts of each record for each layout branch), the block structure, the arithmetic of the
// balances and entries, and the references between records; the result closing (an I350 for
// each date of an "E" entry and for the fiscal year's end inside the period, none in form A), the
// books of forms R and A (I012, I015), TIP_ECD against COD_SCP and 0035, IDENT_MF "S" only with
// the functional currency's I020, and the sizes of the NIRE, the municipality, the e-mail and the
// telephone. Each problem is one text; an empty list means the file passed.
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

// The MANAD file in its own line form ("REG|f1|f2", the fixed "I005|G|"), in Windows-1252: field
// counts, blocks 0, I (and the payroll program's K lines in a merged file) and 9 in order with
// their closings, a 9900 line for every kind present with its true count, 9990 and 9999; each
// I150 line's opening + debits - credits = closing and its opening equal to the account's closing
// of the month before; accounts of I150, I200 and I250 analytic in I050, each I250 dated the day
// of a closing entry ("E") of I200, centres of I200 in I100 when the file has I100 lines; with
// `partidas`, each account's I200 debits and credits of a month equal to its I150 debits and
// credits (a fully posted range).
std::vector<std::string> ValidaManad(const std::string& bytes, bool partidas = true);

}  // namespace ledra::teste
