#pragma once
// The merge of up to four SPED files of the digital bookkeeping (window FrmAgrupaSped), given in
// date order: the opening, control, chart and centre records once (0000 and J900 taking the end
// date of the last file), the period records of every file in file order, in the published block
// order through the work table (taxfiles/ArquivosSped.h). The block closings, the I030 and J900
// totals and block 9 are rebuilt from the lines written. The origins must be of one company
// (their 0000 CNPJ). The file is produced whole or not at all.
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
