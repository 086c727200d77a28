#pragma once
// The day serial of a date and back: serial 1 is 31/12/1899, 45366 is 15/03/2024. The system
// accepts serials 1 to 219147 (31/12/2499); 0 stands for no date. Plain calendar arithmetic that
// the workbook's formulas and cells use as much as the accounting does.
#include <string>
#include <string_view>

namespace ledra {

constexpr long kUltimoSerialAceito = 219147;  // 31/12/2499

bool AnoBissexto(int ano);

// The days (28 to 31) of month `mes` (1 to 12) of `ano`.
int DiasNoMes(int ano, int mes);

// The serial of a date text of the form DD/MM/YYYY (one-digit day and month allowed, blanks
// around ignored). Any other form, a date that does not exist, a date before 31/12/1899 or after
// 31/12/2499 gives 0.
long DataSerial(std::string_view texto);

// "DD/MM/YYYY" of a serial; the empty text for a serial of 0 or less or past 31/12/9999.
std::string DataDeSerial(long serial);

}  // namespace ledra
