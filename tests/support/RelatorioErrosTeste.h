#pragma once
// The error report of a test's session, read back as a person reads it: one text per line, in
// UTF-8, without the file's CR.
#include "data/RelatorioErros.h"
#include "platform/text/Codificacao.h"

#include <fstream>
#include <string>
#include <vector>

namespace ledra::teste {

inline std::vector<std::string> LinhasRelatorioErros(const Sessao& sessao) {
    std::ifstream f(CaminhoRelatorioErros(sessao), std::ios::binary);
    std::vector<std::string> linhas;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linhas.push_back(texto::DeWindows1252(l));
    }
    return linhas;
}

}  // namespace ledra::teste
