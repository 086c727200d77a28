#pragma once
// The error report of a test's session and the list of entries of batch 995 to type again, read
// back as a person reads them: one text per line, in UTF-8, without the file's CR.
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ledra::teste {

inline std::vector<std::string> LinhasArquivo(const std::filesystem::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::vector<std::string> linhas;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linhas.push_back(texto::DeWindows1252(l));
    }
    return linhas;
}

inline std::vector<std::string> LinhasRelatorioErros(const Sessao& sessao) {
    return LinhasArquivo(CaminhoRelatorioErros(sessao));
}

// The list file of the session's company.
inline std::vector<std::string> LinhasLogRetencao(const Sessao& sessao) {
    return LinhasArquivo(CaminhoLogRetencao(sessao, sessao.FonteAtual));
}

// The blocks of a list file, each its lines, in the file's order (blank lines part them).
inline std::vector<std::vector<std::string>> BlocosLista(const std::vector<std::string>& linhas) {
    std::vector<std::vector<std::string>> blocos;
    bool novo = true;
    for (const std::string& l : linhas) {
        if (l.empty()) {
            novo = true;
            continue;
        }
        if (novo) blocos.emplace_back();
        novo = false;
        blocos.back().push_back(l);
    }
    return blocos;
}

// The line of a block of the list file where its entries begin: the one after the list's heading
// (5704), which follows the block's heading and the text of the box that wrote it. The block's
// size when it has no such heading.
inline size_t PrimeiraEntradaBloco(const std::vector<std::string>& bloco) {
    for (size_t i = 1; i < bloco.size(); ++i)
        if (bloco[i].rfind("5704|", 0) == 0 || bloco[i].rfind("Lançamentos do lote 995 (após apuração) a tirar antes", 0) == 0)
            return i + 1;
    return bloco.size();
}

// The lines a box's text takes in the block of the list file that follows its heading: a line for
// each paragraph, blank lines left out.
inline std::vector<std::string> LinhasDaCaixa(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i <= texto.size()) {
        const size_t fim = std::min(texto.find('\n', i), texto.size());
        std::string linha = texto.substr(i, fim - i);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.find_first_not_of(' ') != std::string::npos) r.push_back(linha);
        i = fim + 1;
    }
    return r;
}

// A clock stopped at 05/03/2025 14:22:07, the moment the list's blocks are headed by in tests.
inline std::function<double()> RelogioParado() {
    return [] { return static_cast<double>(SerialDeDia(2025, 3, 5)) + (14 * 3600 + 22 * 60 + 7) / 86400.0; };
}
inline constexpr const char* kMomentoParado = "05/03/2025 14:22:07";

// A viewer that keeps what each showing listed: the file it was given, as it stood.
struct VisorRelatorioGuardado : VisorRelatorioErros {
    std::vector<std::string> arquivos;
    std::vector<std::vector<std::string>> vistos;
    void MostraVerErros(Sessao& s) override {
        arquivos.push_back(s.RetornoSelecao);
        vistos.push_back(LinhasArquivo(s.RetornoSelecao));
    }
};

// The list of a refusal that names one entry in the way: shown once, in the company's list file,
// its last block a heading, the box's text, the list's heading and one entry, whose line begins
// with `inicio`.
inline ::testing::AssertionResult ListouUmLancamento(const VisorRelatorioGuardado& visor, const std::string& inicio,
                                                     int empresa = 0) {
    if (visor.vistos.size() != 1u)
        return ::testing::AssertionFailure() << "lista mostrada " << visor.vistos.size() << " vezes";
    const std::string arquivo = std::filesystem::path(visor.arquivos[0]).filename().string();
    if (arquivo != kArquivoLogRetencao) return ::testing::AssertionFailure() << "mostrado " << visor.arquivos[0];
    if (empresa && std::filesystem::path(visor.arquivos[0]).parent_path().filename().string() !=
                       "Fonte" + std::string(3 - std::to_string(empresa).size(), '0') + std::to_string(empresa))
        return ::testing::AssertionFailure() << "lista de outra empresa: " << visor.arquivos[0];
    const auto blocos = BlocosLista(visor.vistos[0]);
    if (blocos.empty()) return ::testing::AssertionFailure() << "lista vazia";
    const std::vector<std::string>& b = blocos.back();
    const size_t entrada = PrimeiraEntradaBloco(b);
    if (entrada < 3u || entrada >= b.size()) return ::testing::AssertionFailure() << "bloco sem texto ou sem lançamento";
    if (b[entrada].rfind(inicio, 0) != 0u) return ::testing::AssertionFailure() << b[entrada];
    for (size_t i = entrada + 1; i < b.size(); ++i)
        if (b[i].rfind(inicio, 0) == 0u) return ::testing::AssertionFailure() << "outro lançamento: " << b[i];
    return ::testing::AssertionSuccess();
}

}  // namespace ledra::teste
