#pragma once
// The states of Brazil and the Federal District, with their numbers in the official codes of the
// federation (the first two digits of a municipality's code and of a board of trade's NIRE). The
// company register, the participants and the tax files check a state against this table; a new
// data root's table of states is filled from it.
#include <string_view>
#include <vector>

namespace ledra {

struct EstadoFederacao {
    int codigo;  // 35 for São Paulo
    std::string_view uf;
    std::string_view nome;
};

// The 27, in the order of their codes.
const std::vector<EstadoFederacao>& EstadosFederacao();

// The code of a state given by its two capital letters (35 for "SP"); 0 for anything else
// ("sp", "XX", " SP", empty).
int CodigoEstadoFederacao(std::string_view uf);

}  // namespace ledra
