#pragma once
// The status board of default models, `frmStatus` (command 185): for each model kind that has a
// default model in the user's preferences (ModeloPadraoUsuario), the folder of that model, the
// kind, the default file and the other files of the kind in the same folder; picking another file
// makes it the kind's default, in the preferences held in memory.
//
// The tree is kept here as a flat list of nodes in the order they were added (a node's position,
// counted from 1, is its index + 1), with the icon numbers the board has always used:
// 1 closed folder, 2 open folder, 3 the default model, 4 another model file of the kind.
#include "shell/TiposModelo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

inline constexpr int IconePastaFechada = 1;
inline constexpr int IconePastaAberta = 2;
inline constexpr int IconeModeloPadrao = 3;
inline constexpr int IconeModelo = 4;

struct NoStatus {
    std::string texto;
    int icone = IconePastaFechada;
    // empty for a folder; the command for a kind; command "/" kind position for a model file
    std::string tag;
    int pai = -1;  // index of the parent node; -1 for a folder
    bool expandido = false;
};

class QuadroStatus {
public:
    explicit QuadroStatus(Sessao& sessao);

    // Builds the tree afresh from ModeloPadraoUsuario (commands 1 to 199, ascending). Each folder
    // is listed once; files are matched on "*." + extension without regard to case; every file
    // of the kind whose name differs from the default (without regard to case) is listed. An
    // entry without a folder separator is skipped; a folder that cannot be listed shows just the
    // default.
    void Constroi();

    const std::vector<NoStatus>& Nos() const { return nos_; }
    // No node, or the build failed: clicks and keys on the tree do nothing.
    bool Vazio() const { return vazio_; }
    // The text of the box beside "Padrão:" (the full path of the selected kind's default).
    const std::string& Caminho() const { return caminho_; }

    // A click on node `no`: a folder or kind shows its command's default path, its expanded state
    // toggles, then the double-click action runs.
    void Clique(int no);
    // A double click (or Enter): a folder or kind takes the open or closed icon by its state; a
    // model file that is not the default becomes the default of its kind, unless its path holds a
    // character the preference file lacks (message 5697; the default stays).
    void DuploClique(int no);
    // Keys released on the tree with node `no` selected.
    enum class Tecla { Esquerda, Direita, Enter, Outra };
    void TeclaSolta(int no, Tecla tecla);
    // The expanded state as the tree shows it (the window tells it after a user's expand or
    // collapse, which carries no rule of its own).
    void DefineExpandido(int no, bool expandido);

    // The default path remembered for a command: folder and file name.
    const std::string& PastaDe(int comando) const { return pastas_.at(comando); }
    const std::string& ArquivoDe(int comando) const { return arquivos_.at(comando); }

private:
    Sessao& sessao_;
    std::vector<NoStatus> nos_;
    bool vazio_ = true;
    std::string caminho_;
    std::vector<std::string> pastas_, arquivos_;  // by command, 0..199

    bool Valido(int no) const { return !vazio_ && no >= 0 && no < static_cast<int>(nos_.size()); }
    std::string EntradaDaTag(const std::string& tag) const;
    int RaizDe(int no) const;
};

}  // namespace ledra
