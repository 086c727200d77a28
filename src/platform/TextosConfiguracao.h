#pragma once
// The user's preference file and the settings files of the runs are Windows-1252 text, one value
// a line: a character that code page lacks (an emoji, a letter of another script) would be
// written as "?" and read back as one, a text nobody typed. What a person typed or chose for them
// is checked before anything is written, and a text that cannot be kept is refused where it was
// given, naming its box and the character, so that the person writes it otherwise.
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// A box's text refused: the box and the character named.
inline constexpr int kMensagemCaixaForaDaConfiguracao = 5695;
// A run's settings file refused after the run.
inline constexpr int kMensagemProcessoForaDaConfiguracao = 5696;
// A model whose path cannot be kept as a default model.
inline constexpr int kMensagemModeloForaDaConfiguracao = 5697;

struct TextoCaixa {
    std::string caixa;  // the box's caption, as the person reads it
    std::string texto;
};

// The first of `caixas` whose text holds a character Windows-1252 lacks: message 5695 names its
// box and that character, and its position is answered. -1, nothing shown, when every text can be
// written as typed.
int RecusaTextoForaDaConfiguracao(Sessao& sessao, const std::vector<TextoCaixa>& caixas);

// The same for the path of a model to be kept as a default in the preferences: message 5697
// naming the path and the character; false, nothing shown, when it can be kept.
bool RecusaModeloForaDaConfiguracao(Sessao& sessao, const std::string& caminho);

}  // namespace ledra
