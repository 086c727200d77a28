#pragma once
// The currency file "Geral/Moedas.Txt" of the data root names the ten currency slots in which a
// company's books can be kept: six lines per slot, slot 0 first (symbol, name of one unit, of
// several, of one hundredth, of several hundredths, description). It serves every company; the
// system creates it with default contents when it is missing and otherwise only reads it.
#include <array>
#include <filesystem>
#include <string>

namespace ledra {

class Sessao;

std::filesystem::path ArquivoMoedas(const Sessao& sessao);

// Copies the six texts of slot `MoedaAtual` into `TextosMoeda`; a slot outside 0..9 becomes 0.
// A missing file shows messages 24 and 224 (the path as first text), is created with the defaults
// (slot 0 "R$", "Real", "Reais", "Centavo", "Centavos", " "; the other slots " " on every line)
// and the slot becomes 0. A file that cannot be read, or has too few lines for the slot, throws
// std::system_error and leaves `TextosMoeda` and `MoedaAtual` as they were.
void LeMoedas(Sessao& sessao);

}  // namespace ledra
