#pragma once
// The masked input pop-up `MascaraBruvi`: the person types an account number in the shape of the
// company's account mask. The caller hands the model in RetornoSelecao ("#" a digit, "@" any
// character, every other character a literal) and gets the typed text back there.
//
// The box underneath is Qt's input-mask line edit, so the model is translated to that syntax:
// "#" -> "9", "@" -> "X", and every character Qt reads as a mask character (A a N n X x 9 0 D d
// # H h B b > < ! [ ] { } \) is escaped with "\" so that it shows as itself. Qt ends a mask at
// its first ";" (the character after it is the blank), so a ";" cannot be a literal at all: a
// model holding one is refused.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// The longest mask handed to the box (in mask characters).
inline constexpr int TamanhoMaximoMascara = 63;

struct MascaraTraduzida {
    bool valida = true;   // false: the model holds a ";" and no mask can show it
    std::string mascara;  // the Qt input mask, UTF-8, at most 63 mask characters
    int cursor = 0;       // where typing starts: the first "#" or "@" of the model (0-based)
};

// The Qt input mask of a model. The cut at 63 never leaves an escape "\" without its character.
MascaraTraduzida TraduzMascara(std::string_view modelo);

// What the caller handed over: the model, and whether the pop-up opens centred (a line break in
// the input: the model is the part before it) or over the rectangle in CelulaMascara.
struct EntradaMascara {
    std::string modelo;
    bool centrado = false;
};
EntradaMascara LeEntradaMascara(std::string_view retornoSelecao);

// The pop-up's rectangle over the caller's field, in logical pixels of the screen (twips / 15).
struct RetanguloMascara {
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
};
RetanguloMascara RetanguloCelulaMascara(const Sessao& sessao);

}  // namespace ledra
