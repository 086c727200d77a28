#pragma once
// The directives and restrictions of the user and of the company: the folders of the report
// models and the most lines of a report (the user's preference file), and the group digits of the
// four basic accounts (Fontes.Grupos of the active company). Nothing is stored before Grava.
#include <array>
#include <string>

namespace ledra {

class Sessao;

class Diretivas {
public:
    static constexpr long kComando = 174;
    static constexpr int kMinimoLinhas = 8000;
    static constexpr int kMaximoLinhas = 16000;
    static constexpr int kPastas = 8;  // elements 2 to 9 of PreferenciasUsuario

    struct Grupo {
        const char* chave;  // three characters; the folder node's key adds the order number
        const char* texto;
    };
    static const std::array<Grupo, kPastas>& Grupos();

    explicit Diretivas(Sessao& sessao);

    // The user's rights for the window: anything but 1 is read-only.
    int Nivel() const;
    // The four group digits stored for the active company (PosicionaFonte first).
    std::string GruposArmazenados();
    // The model folders as the session holds them.
    std::array<std::string, kPastas> Pastas() const;
    // A group starts expanded unless its folder is the program folder's "Modelos".
    bool Expandido(const std::string& pasta) const;

    // The line limit shown with the Brazilian thousands point whatever the host's locale.
    static std::string FormataLinhas(long linhas);
    // The line limit typed: punctuation removed, a whole number from 8,000 to 16,000 accepted;
    // anything else answers `anterior`.
    static int ValidaLinhas(const std::string& texto, int anterior);
    // A digit box left with `caixas[indice]` (its text when it got the focus in `antigo`): a
    // digit 1 to 9 stays and any other box holding it takes `antigo` (the two swap); anything
    // else (0, a blank, a letter, more than one character) brings `antigo` back.
    static void ValidaGrupo(std::array<std::string, 4>& caixas, int indice, const std::string& antigo);
    // Four different digits 1 to 9.
    static bool GruposValidos(const std::string& grupos);
    // A folder with its final separator (the picker always gives one; a typed text may lack it).
    static std::string ComSeparador(const std::string& pasta);

    // Ok: the line limit, the folders (each with its final separator) and the preference file,
    // then the group digits into Fontes. Groups that are not four different digits: message 5091
    // and nothing stored. A folder holding a character the preference file lacks: message 5695
    // naming its group and the character, nothing stored (PastaRecusada). A failure to write is
    // reported, the session keeps its former values and the answer is false (the window stays
    // open).
    bool Grava(int linhas, const std::array<std::string, kPastas>& pastas, const std::string& grupos);
    // The folder (0 to kPastas - 1) the last Grava refused for its text; -1 for none.
    int PastaRecusada() const { return pastaRecusada_; }

private:
    Sessao& s_;
    int pastaRecusada_ = -1;
};

}  // namespace ledra
