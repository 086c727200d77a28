#pragma once
// Dates: the text "DD/MM/YYYY" and the day serial (serial 1 is 31/12/1899, 45366 is 15/03/2024).
// The system accepts serials 1 to 219147 (31/12/2499); 0 stands for no date. The serial
// arithmetic itself (DataSerial, DataDeSerial, AnoBissexto, DiasNoMes) is the platform's and
// comes with this header.
#include <array>
#include <string>
#include <string_view>

#include "platform/text/DatasSerial.h"

namespace ledra {

class ServicoMensagens;
class Sessao;

// Completes and checks a date typed by the user (DDMM, DDMMYY, DDMMYYYY, separators optional):
// the text becomes "DD/MM/YYYY", or ten blanks when it is empty or no accepted date. A refused
// date shows message 215 when mostraMensagem is on and a message service is given. The session
// key "MM/YYYY-NNN" gives the month and year that complete a partial date.
void ValidaData(std::string& texto, bool mostraMensagem, std::string_view chaveSessao,
                ServicoMensagens* mensagens);
void ValidaData(std::string& texto, bool mostraMensagem, const Sessao& sessao);

// A date typed to be stored (a register's row, a box whose settings are kept): completed and
// checked as ValidaData does (a partial date typed in digits takes the session's month and year),
// but what no date has is refused where ValidaData would make another date of it: a day, month or
// year holding anything but digits once the separators are gone ("1o/05/2025", "abc"), and, with
// its day and month typed (four characters or more), a day 00 or a month 00 or past 12
// ("15/13/2025", "00/05/2025"); with fewer, a day 00 ("0", "000"); a year of more than four
// digits ("15/05/20255") or of three or four zeros ("15/05/0000"). A refused date becomes ten blanks and shows 215 when a message
// service is given. This is the one rule of every date a person types to be stored.
void ValidaDataDigitada(std::string& texto, std::string_view chaveSessao, ServicoMensagens* mensagens);
void ValidaDataDigitada(std::string& texto, const Sessao& sessao);

// The last day (28 to 31) of the month of a text of 6 (MMYYYY), 7 (MM/YYYY), 8 (YYYYMMDD) or 10
// (DD/MM/YYYY) characters; 0 for a month outside 1 to 12. Another length throws
// std::invalid_argument.
int UltimoDiaMes(std::string_view texto);

// The name of month 0..12 followed by blanks and cut to `tamanho` characters, in capitals when
// tamanho is 3. nomesMeses are the session's names (element 0 empty); without them the names of
// messages 901 to 912 ("Janeiro" ... "Dezembro") are used. A month outside 0..12 throws
// std::out_of_range.
std::string NomeMes(int mes, int tamanho, const std::array<std::string, 13>* nomesMeses = nullptr);

// "03/2024": a month as the texts name a closing's month or a held month.
std::string TextoMesAno(int mes, int ano);

// The long date without its weekday: "5 de março de 2024". A text that is no date comes back
// trimmed.
std::string DataExtenso(std::string_view texto);
std::string DataExtenso(long serial);

// The weekday of a date text in proper-name case: "Segunda-feira" (inteiro) or "Segunda"; the
// empty text when the text is no date.
std::string DiaSemana(std::string_view texto, bool inteiro);

// Today's day serial by the session's clock (Sessao::RelogioSistema), or the computer's local
// date when the session has none.
long SerialHoje(const Sessao& sessao);

// The moment to the second by the computer's clock (or the session's, in tests), "dd/mm/yyyy
// hh:nn:ss": the heading of a block of the log of what was held and what came back.
std::string MomentoAgora(const Sessao& sessao);

}  // namespace ledra
