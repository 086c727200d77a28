#pragma once
// The texts of the journal line that TabLancamentos stands on: its date, number, batch and the
// history of one side. The caller positions the recordset first. Journal lines carry no year: the
// year is AnoAtual, since a journal database holds one year.
//
// The date, number and batch come back through an argument whose type chooses the form; these
// three catch every failure (no current row, a field without value) and give the empty date text,
// "000000", "000", or 0 (for a date, the day of serial 0, 30/12/1899).
#include <chrono>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// Text "DD/MM/YYYY" (day, month, AnoAtual), its day serial, or the date.
void DataLancamento(Sessao& sessao, std::string& valor);
void DataLancamento(Sessao& sessao, long& valor);
void DataLancamento(Sessao& sessao, std::chrono::year_month_day& valor);

// The entry number (Lançamentos.Registro): text "000000" (all digits above 999999) or the number.
void CodigoLancamento(Sessao& sessao, std::string& valor);
void CodigoLancamento(Sessao& sessao, long& valor);

// The batch (Lançamentos.Lote): text "000" or the number.
void LoteLancamento(Sessao& sessao, std::string& valor);
void LoteLancamento(Sessao& sessao, long& valor);

// The two history lines of side 1 (debit) or 2 (credit), each trimmed, joined by CR LF when both
// hold text. Catches nothing: a missing current row or a line without value raises db::ErroBanco.
void HistoricoLancamento(Sessao& sessao, std::string& texto, int lado);
// The same joining rule for two history lines already read.
std::string JuntaHistorico(std::string_view linha1, std::string_view linha2);

}  // namespace ledra
