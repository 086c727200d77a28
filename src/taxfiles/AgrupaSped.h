#pragma once
// The merge of up to four SPED files of the digital bookkeeping (window FrmAgrupaSped), given in
// date order: the opening, control, chart and centre records once (0000 and J900 taking the end
// date of the last file), the lists of participants (0150 with its 0180) and of auxiliary books
// (I012, I015) once per distinct content, the period records of every file in file order (the
// daily balances I300/I310 included), in the published block order. The block closings, the I030
// and J900 totals and block 9 are rebuilt from the lines written. The file is produced whole or not
// at all. The run holds the lists and the records kept once; the period records are copied from
// their file while the merged one is written (an origin changed meanwhile, at another length or in
// place, stops the run, error 62: each stretch's lines are hashed when read and when copied), so
// its memory does not grow with the size of the files.
//
// The destination may not be one of the origins (5367, before anything is read). Every origin is
// judged as it is read, and the first one found wanting stops the run before anything is written,
// naming it: 5317 a book other than an ECD (0000 not "LECD"); 5365 text that is not ISO-8859-1
// (a control byte other than CR and LF, one of 0x80 to 0x9F, or a file in UTF-8); 5316 a file
// without its 0000, a period that reads as dates, the closings 0990, I990, J990 and 9990, or a
// last line 9999 equal to its number of lines (a file cut anywhere, an empty one); 5213 another
// company (0000 CNPJ); 5417 another bookkeeping (I010 IND_ESC, or 0000 TIP_ECD and COD_SCP, other
// than the first origin's: the merged file keeps the first one's 0000 and I010); 5366 a period outside the calendar year in which the first origin begins
// (an ECD covers one year at most); 5318 a period that does not begin the day after the previous
// origin's end (out of order, overlapping, the same file given again, or leaving a gap). Once
// written, each origin's balance sheet (its J100 of level 1, with its amounts) is added up as
// carried: one that does not close is told (taxfiles/BalancoSped.h, BalancosLidos) and kept in
// `Mensagem`; the file stays.
#include <array>
#include <filesystem>

#include "taxfiles/ArquivosSped.h"
#include "taxfiles/Fcont.h"

namespace ledra {

class Sessao;

// `origens` 1 to 4 (index 0 unused; an empty path is a box left empty).
ResultadoSped AgrupaSped(Sessao& sessao, const std::array<std::filesystem::path, 5>& origens,
                         const std::filesystem::path& destino, const sped::AcompanhamentoSped& acompanha = {});

}  // namespace ledra
