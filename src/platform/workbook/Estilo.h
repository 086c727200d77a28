#pragma once
// Cell formats of the workbook. A cell keeps only the number of its style in the
// workbook's table of styles: a report of 16,000 lines copied from one template row
// shares the template's few styles instead of copying a format per cell.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ledra::planilha {

// Colours are Windows colour numbers 0x00BBGGRR (red in the low byte); -1 = automatic.
constexpr int32_t CorAutomatica = -1;

enum class AlinhamentoH : uint8_t { Geral = 1, Esquerda = 2, Centro = 3, Direita = 4, Preencher = 5, Justificar = 6, CentroSelecao = 7 };
enum class AlinhamentoV : uint8_t { Superior = 1, Centro = 2, Inferior = 3 };

struct Borda {
    int8_t tipo = 0;               // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair
    int32_t cor = CorAutomatica;
    bool operator==(const Borda&) const = default;
};

struct Estilo {
    std::string formato;           // number format in the grid's notation ("#,##0.00"); empty = General
    std::string fonte = "Arial";
    double tamanho = 10;           // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool riscado = false;
    int32_t corFonte = CorAutomatica;
    int8_t padrao = 0;             // fill pattern: 0 none, 1 solid, 2.. hatches
    int32_t corFrente = CorAutomatica;
    int32_t corFundo = CorAutomatica;
    Borda esquerda, direita, superior, inferior;
    AlinhamentoH horizontal = AlinhamentoH::Geral;
    AlinhamentoV vertical = AlinhamentoV::Inferior;
    bool quebraTexto = false;      // wrap
    int16_t rotacao = 0;           // degrees, -90..90, or 255 for stacked letters

    bool operator==(const Estilo&) const = default;
};

struct HashEstilo {
    size_t operator()(const Estilo& e) const noexcept;
};

// Interned styles; number 0 is always the default style.
class TabelaEstilos {
public:
    TabelaEstilos();
    uint32_t Interna(const Estilo& e);
    const Estilo& operator[](uint32_t id) const { return estilos_[id < estilos_.size() ? id : 0]; }
    size_t Tamanho() const { return estilos_.size(); }
    const std::vector<Estilo>& Todos() const { return estilos_; }
    void Limpa();

private:
    std::vector<Estilo> estilos_;
    std::unordered_map<Estilo, uint32_t, HashEstilo> indice_;
};

} // namespace ledra::planilha
