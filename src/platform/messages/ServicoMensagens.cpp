/*
 * Builds message texts from the catalogue and implements a message service that answers from a
 * script: a call is recorded in chamadas, then takes its reply from the front of a queue.
 * MostraMensagem and MostraTextoFixo share respostas, while PedeTexto draws on textosDigitados, so
 * replies must be queued in the order the calls will come.
 */
#include "platform/messages/ServicoMensagens.h"

#include "platform/messages/CatalogoMensagens.h"

#include <algorithm>
#include <cstdio>

namespace ledra {

std::string MontaTextoMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) {
    const DefMensagem* def = ProcuraMensagem(numero);
    const std::string* textos[3] = {&t1, &t2, &t3};
    // An unknown number still gives a text: 7 with t1 "abc" yields "Mensagem 0007 abc".
    if (!def) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Mensagem %04d", numero);
        std::string r = buf;
        for (auto* t : textos)
            if (!t->empty()) r += " " + *t;
        return r;
    }
    std::string r;
    for (const char* p = def->texto; *p; ++p) {
        // At the end of the text p[1] is the terminating zero, so a final % is copied as it
        // stands, as is %4. Inserted texts are not scanned again.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
            r += *textos[p[1] - '1'];
            ++p;
        } else {
            r += *p;
        }
    }
    return r;
}

int ServicoMensagensRoteiro::MostraMensagem(int numero, const std::string& t1, const std::string& t2,
                                            const std::string& t3) {
    const DefMensagem* def = ProcuraMensagem(numero);
    chamadas.push_back({numero, {t1, t2, t3}, MontaTextoMensagem(numero, t1, t2, t3),
                        def ? def->tipo : TipoMensagem::Informacao, BotaoPadraoMensagem(numero)});
    // With no reply queued the answer is respostaPadrao, not the default button recorded above.
    if (respostas.empty()) return respostaPadrao;
    int r = respostas.front();
    respostas.pop_front();
    return r;
}

std::string ServicoMensagensRoteiro::PedeTexto(int numero, const std::string& padrao, const std::string& t1,
                                               const std::string& t2, const std::string& t3, int tamanhoMaximo) {
    chamadas.push_back({numero, {t1, t2, t3}, MontaTextoMensagem(numero, t1, t2, t3), TipoMensagem::Entrada});
    if (textosDigitados.empty()) return padrao;
    std::string r = textosDigitados.front();
    textosDigitados.pop_front();
    return r;
}

int ServicoMensagensRoteiro::MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem,
                                             const std::string&, int padrao) {
    // Fixed texts have no catalogue number and are recorded as 0, which Numeros also returns.
    chamadas.push_back({0, {}, texto, tipo, padrao});
    if (respostas.empty()) return respostaPadrao;
    int r = respostas.front();
    respostas.pop_front();
    return r;
}

std::vector<int> ServicoMensagensRoteiro::Numeros() const {
    std::vector<int> r;
    for (const auto& c : chamadas) r.push_back(c.numero);
    return r;
}

bool ServicoMensagensRoteiro::Mostrou(int numero) const {
    return std::any_of(chamadas.begin(), chamadas.end(), [&](const Chamada& c) { return c.numero == numero; });
}

}  // namespace ledra
