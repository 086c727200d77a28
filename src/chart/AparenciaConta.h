#pragma once
// How an account's row looks wherever the chart is listed: a group's root in navy and bold on a
// grey fill, a quarter taller; other synthetic accounts in blue; analytic accounts in black.
#include <string>

namespace ledra {

namespace planilha {
struct Estilo;
}

// Font colours of the rows (red in the low byte).
inline constexpr long kCorPreta = 0, kCorVermelha = 255, kCorMarinho = 0x800000, kCorAzul = 0xFF0000;
// The fill of a group's root row.
inline constexpr long kFundoRaizGrupo = 0xE0E0E0;

// A group's root: a synthetic account whose code is a single character.
bool EhRaizGrupo(const std::string& tipo, const std::string& conta);

// The font colour, weight and fill of the row of an account of type `tipo` ("S" synthetic).
void AplicaAparenciaConta(planilha::Estilo& e, const std::string& tipo, bool raizGrupo);

// The height of a group's root row, from the height of an ordinary one.
inline int AlturaRaizGrupo(int altura) { return altura + altura / 4; }

}  // namespace ledra
