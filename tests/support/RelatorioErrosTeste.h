#pragma once
// The error report of a test's session, read back as a person reads it: one text per line, in
// UTF-8, without the file's CR.
#include "data/RelatorioErros.h"
#include "platform/text/Codificacao.h"

#include <gtest/gtest.h>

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

// An error-report viewer that keeps what each showing of the report listed.
struct VisorRelatorioGuardado : VisorRelatorioErros {
    std::vector<std::vector<std::string>> vistos;
    void MostraVerErros(Sessao& s) override { vistos.push_back(LinhasRelatorioErros(s)); }
};

// The report of a refusal that names one entry in the way: shown once, its heading and one line,
// the line beginning with `inicio`.
inline ::testing::AssertionResult ListouUmLancamento(const VisorRelatorioGuardado& visor, const std::string& inicio) {
    if (visor.vistos.size() != 1u)
        return ::testing::AssertionFailure() << "relatório mostrado " << visor.vistos.size() << " vezes";
    if (visor.vistos[0].size() != 2u)
        return ::testing::AssertionFailure() << "relatório com " << visor.vistos[0].size() << " linhas";
    if (visor.vistos[0][1].rfind(inicio, 0) != 0u) return ::testing::AssertionFailure() << visor.vistos[0][1];
    return ::testing::AssertionSuccess();
}

}  // namespace ledra::teste
