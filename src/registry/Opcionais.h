#pragma once
// The system options window's rules: the fifteen options shown in seven groups, the working copy
// the window switches, and what OK writes (the session's options, the company's options 12 and
// 15, the tools and the preference file).
#include <array>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

inline constexpr int ID_OPCIONAIS = 172;

struct GrupoOpcionais {
    const char* legenda;
    const char* chave;
    long cor;                 // RGB as 0xBBGGRR
    std::vector<int> opcoes;  // option numbers in tree order
};

// The seven groups, tree index 1 to 7 at positions 0 to 6.
const std::array<GrupoOpcionais, 7>& GruposOpcionais();

// The caption of an option in the tree ("01. Perguntar antes ..."); "" for an option not shown.
std::string LegendaOpcao(int numero);

// "SN" followed by the number in two digits.
std::string ChaveOpcao(int numero);

// The option of a node key: the value of its last two characters for a key of four characters,
// 0 for any other key (a group).
int OpcaoDaChave(const std::string& chave);

class EdicaoOpcionais {
public:
    // Copies the session's options.
    explicit EdicaoOpcionais(Sessao& sessao);

    bool Opcao(int numero) const { return numero >= 1 && numero <= 30 && opcoes_[numero]; }
    // A group (1 to 7) with at least one of its options on when the window opened.
    bool GrupoAberto(int grupo) const;

    // Switches an option of the working copy. Option 12 cannot be switched while the active
    // year's journal holds a result-closing entry (batch 992): message 1458 and false.
    bool Alterna(int numero);

    // Option 15 differs from the value in force: the cost-centre report windows must close.
    bool Opcao15Alterada() const;

    // OK: when 12 or 15 differ, writes both into the company's parameters row; then copies the
    // working copy into the session's options, re-enables the tools and writes the preference
    // file. A failure of the company row leaves the session's options as they were and reaches
    // the caller; a failure of the preference file too, after the options were taken.
    void Confirma();

private:
    Sessao& sessao_;
    std::array<bool, 31> opcoes_{};
};

}  // namespace ledra
