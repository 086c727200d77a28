/*
 * Turns the session's current company and a settings name into a path, then into lines; nothing is
 * cached, so each read follows the company active at that moment, and CampoConfiguracao separately
 * takes the first field from a line.
 */
#include "data/ConfiguracaoProcesso.h"

#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

std::filesystem::path CaminhoConfiguracaoProcesso(const Sessao& s, std::string_view nome) {
    // Company 7 with "Apuracao" gives "Fonte007\Apuracao.Txt".
    const std::string relativo = "Fonte" + Format(s.FonteAtual, "000") + "\\" + std::string(nome) + ".Txt";
    return ResolveCaminho(s.PastaPrograma, relativo);
}

std::vector<std::string> LeConfiguracaoProcesso(const Sessao& s, std::string_view nome) {
    texto::LeituraTexto l = texto::LeArquivoTexto(CaminhoConfiguracaoProcesso(s, nome));
    if (!l.ok()) return {};
    return l.linhas;
}

std::string CampoConfiguracao(std::string_view linha) {
    size_t i = 0;
    while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\t')) ++i;
    if (i < linha.size() && linha[i] == '"') {
        // Commas and blanks inside quotes are kept: `"a, b ",3` gives `a, b ` with its last blank.
        // Without a closing quote, the rest of the line is taken.
        const size_t fim = linha.find('"', i + 1);
        return std::string(linha.substr(i + 1, fim == std::string_view::npos ? std::string_view::npos : fim - i - 1));
    }
    const size_t fim = linha.find(',', i);
    // An empty or all-blank line leaves `i` at the size, which substr accepts, giving an empty
    // field.
    std::string campo(linha.substr(i, fim == std::string_view::npos ? std::string_view::npos : fim - i));
    while (!campo.empty() && (campo.back() == ' ' || campo.back() == '\t')) campo.pop_back();
    return campo;
}

}  // namespace ledra
