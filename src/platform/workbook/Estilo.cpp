/*
 * Gives equal cell styles one shared number. Interna looks a style up in indice_ by its hash and
 * full equality, and appends it to estilos_ only when it is new. The two containers must change
 * together, since a number is a position in estilos_; Limpa empties both and puts the default
 * style back at 0.
 */
#include "platform/workbook/Estilo.h"

#include <functional>

namespace ledra::planilha {

namespace {
inline void Mistura(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
// Through uint32_t a colour of -1 fills only the low 32 bits, leaving the type above it intact.
inline size_t HashBorda(const Borda& b) { return (size_t(uint8_t(b.tipo)) << 32) ^ size_t(uint32_t(b.cor)); }
} // namespace

size_t HashEstilo::operator()(const Estilo& e) const noexcept {
    size_t h = std::hash<std::string>{}(e.formato);
    Mistura(h, std::hash<std::string>{}(e.fonte));
    Mistura(h, std::hash<double>{}(e.tamanho));
    Mistura(h, size_t(e.negrito) | size_t(e.italico) << 1 | size_t(e.sublinhado) << 2 | size_t(e.riscado) << 3 |
                   size_t(e.quebraTexto) << 4);
    Mistura(h, size_t(uint32_t(e.corFonte)));
    Mistura(h, size_t(uint8_t(e.padrao)) << 40 ^ size_t(uint32_t(e.corFrente)));
    Mistura(h, size_t(uint32_t(e.corFundo)));
    Mistura(h, HashBorda(e.esquerda));
    Mistura(h, HashBorda(e.direita));
    Mistura(h, HashBorda(e.superior));
    Mistura(h, HashBorda(e.inferior));
    Mistura(h, size_t(e.horizontal) << 8 | size_t(e.vertical) | size_t(uint16_t(e.rotacao)) << 16);
    return h;
}

TabelaEstilos::TabelaEstilos() { Limpa(); }

void TabelaEstilos::Limpa() {
    estilos_.clear();
    indice_.clear();
    estilos_.push_back(Estilo{});
    indice_.emplace(Estilo{}, 0);
}

uint32_t TabelaEstilos::Interna(const Estilo& e) {
    auto it = indice_.find(e);
    if (it != indice_.end()) return it->second;
    // Taken before the push_back, so it is the new element's position.
    uint32_t id = uint32_t(estilos_.size());
    estilos_.push_back(e);
    indice_.emplace(e, id);
    return id;
}

} // namespace ledra::planilha
