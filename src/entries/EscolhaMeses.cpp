/*
 * Turns a choice of months into marks and the marks into a text that can be read back. Aplica runs
 * one preset's test over the twelve months and replaces the marks, Alterna then flips single ones,
 * and Resultado writes them out for MesesDoResultado. Month numbers index the arrays directly, so
 * element 0 stands for no month.
 */
#include "entries/EscolhaMeses.h"

#include <cstdlib>

#include "core/Datas.h"

namespace ledra {

namespace {

const char* const kLegendas[EscolhaMeses::Presets + 1] = {
    "",        "Excluir mês atual", "Próximos meses", "1o. Semestre",  "2o. Semestre",  "1o. Trimestre",
    "2o. Trimestre", "3o. Trimestre", "4o. Trimestre", "+ 3 parcelas", "+ 4 parcelas", "+ 5 parcelas", "Nenhum"};

// Tests month m against reference month r. Nothing wraps into the next year: preset 9 with r = 11
// asks for 12 to 14 and so marks December alone, and with r = 12 it marks nothing.
bool NoPreset(int p, int m, int r) {
    switch (p) {
    case 1: return m != r;
    case 2: return m > r;
    case 3: return m <= 6;
    case 4: return m >= 7;
    case 5: return m <= 3;
    case 6: return m >= 4 && m <= 6;
    case 7: return m >= 7 && m <= 9;
    case 8: return m >= 10;
    case 9: return m > r && m <= r + 3;
    case 10: return m > r && m <= r + 4;
    case 11: return m > r && m <= r + 5;
    default: return false;
    }
}

}  // namespace

const char* EscolhaMeses::Legenda(int preset) {
    return preset >= 1 && preset <= Presets ? kLegendas[preset] : "";
}

int EscolhaMeses::MesReferencia(int parametroForm, const std::string& retornoSelecao, int mesAtual) {
    if (parametroForm == 1) {
        const long serial = DataSerial(retornoSelecao);
        if (serial > 0) {
            const int m = std::atoi(DataDeSerial(serial).substr(3, 2).c_str());
            if (m >= 1 && m <= 12) return m;
        }
    }
    return mesAtual;
}

void EscolhaMeses::Alterna(int mes) {
    if (mes >= 1 && mes <= 12) marcas_[mes] = !marcas_[mes];
}

void EscolhaMeses::Aplica(int preset, int mesReferencia) {
    marcas_.fill(false);
    preset_ = preset;
    for (int m = 1; m <= 12; ++m) marcas_[m] = NoPreset(preset, m, mesReferencia);
}

std::string EscolhaMeses::Resultado() const {
    std::string r;
    bool algum = false;
    for (int m = 1; m <= 12; ++m) {
        if (marcas_[m]) {
            algum = true;
            // Two characters a month keep the positions fixed: January and March marked give
            // "010003" followed by eighteen zeros.
            r += (m < 10 ? "0" : "") + std::to_string(m);
        } else {
            r += "00";
        }
    }
    return algum ? r : std::string();
}

std::array<bool, 13> EscolhaMeses::MesesDoResultado(const std::string& texto) {
    std::array<bool, 13> m{};
    // A short text ends the loop early, and the months it does not reach stay false.
    for (int i = 1; i <= 12 && size_t(2 * i) <= texto.size(); ++i)
        m[i] = std::atoi(texto.substr(size_t(2 * i - 2), 2).c_str()) != 0;
    return m;
}

}  // namespace ledra
