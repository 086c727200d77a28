#pragma once
// The settings files of the periodic processes ("Apuracao.Txt", "Patrimonio.Txt",
// "MoedaFator.Txt"...) in the folder "Fonte" + the company number under the program folder: their
// path and the reading of their lines, shared by the processes that write them and by the tax
// files, which read what the closing of the result was given.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

// The settings file `nome` + ".Txt" ("Apuracao", "Provisão", "Patrimonio", "MoedaFator") in the
// folder "Fonte" + the company number in three digits under the program folder, found without
// regard to case.
std::filesystem::path CaminhoConfiguracaoProcesso(const Sessao& sessao, std::string_view nome);
// The lines of the settings file (UTF-8); empty when the file is missing, unreadable or empty.
std::vector<std::string> LeConfiguracaoProcesso(const Sessao& sessao, std::string_view nome);
// A line read as one delimited field: leading blanks skipped, a value in double quotes read to
// its closing quote, otherwise to the first comma or the line's end.
std::string CampoConfiguracao(std::string_view linha);

}  // namespace ledra
