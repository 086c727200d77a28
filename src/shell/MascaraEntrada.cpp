/*
 * Prepares the masked input from the session's hand-over values. The text received is split into a
 * model and a placement flag, the model is rewritten in Qt's mask syntax one UTF-8 character at a
 * time, and the caller's cell is converted from twips to pixels. The functions keep no state and
 * do not call one another, so the pop-up combines their results.
 */
#include "shell/MascaraEntrada.h"

#include "platform/Sessao.h"

#include <string_view>

namespace ledra {

namespace {

// Length in bytes of the UTF-8 character that starts with byte c.
size_t TamanhoUtf8(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    // A continuation or invalid byte is taken alone, so the translation loop always advances.
    return 1;
}

constexpr std::string_view kEspeciaisQt = "AaNnXx90DdHhBb><![]{}\\#";

}  // namespace

MascaraTraduzida TraduzMascara(std::string_view modelo) {
    MascaraTraduzida r;
    int caracteres = 0;      // mask characters written so far
    bool cheia = false;      // the cap was reached
    bool achouEntrada = false;
    int posicao = 0;         // model character index
    for (size_t i = 0; i < modelo.size(); ++posicao) {
        const size_t n = std::min(TamanhoUtf8(static_cast<unsigned char>(modelo[i])), modelo.size() - i);
        std::string_view ch = modelo.substr(i, n);
        i += n;
        // Tested before the length cap, so a ";" beyond the cut still refuses the model.
        if (ch == ";") {
            r.valida = false;
            r.mascara.clear();
            r.cursor = 0;
            return r;
        }
        if (!achouEntrada && (ch == "#" || ch == "@")) {
            achouEntrada = true;
            // Counted in model characters, so escapes do not shift it: "A-##" gives the mask
            // "\A-99" and cursor 2.
            r.cursor = posicao;
        }
        if (cheia) continue;
        std::string pedaco;
        if (ch == "#")
            pedaco = "9";
        else if (ch == "@")
            pedaco = "X";
        else if (n == 1 && kEspeciaisQt.find(ch[0]) != std::string_view::npos)
            pedaco = std::string("\\") + ch[0];
        else
            pedaco = std::string(ch);
        // An escape costs two mask characters, while a multi-byte letter costs one whatever its
        // size in bytes.
        const int custo = pedaco.size() > 1 && pedaco[0] == '\\' ? 2 : 1;
        // With 62 written, an escape would make 64 and is left out whole; nothing after it is
        // added, even if it would fit.
        if (caracteres + custo > TamanhoMaximoMascara) {
            cheia = true;
            continue;
        }
        r.mascara += pedaco;
        caracteres += custo;
    }
    return r;
}

EntradaMascara LeEntradaMascara(std::string_view retornoSelecao) {
    EntradaMascara e;
    const size_t q = retornoSelecao.find("\r\n");
    if (q == std::string_view::npos) {
        e.modelo = std::string(retornoSelecao);
    } else {
        e.modelo = std::string(retornoSelecao.substr(0, q));
        e.centrado = true;
    }
    return e;
}

RetanguloMascara RetanguloCelulaMascara(const Sessao& sessao) {
    const auto& c = sessao.CelulaMascara;  // top, left, height, width
    // The order changes from top, left, height, width to left, top, width, height: {300, 150, 285,
    // 1500} becomes left 10, top 20, width 100, height 19.
    return {static_cast<int>(c[1] / 15), static_cast<int>(c[0] / 15), static_cast<int>(c[3] / 15),
            static_cast<int>(c[2] / 15)};
}

}  // namespace ledra
