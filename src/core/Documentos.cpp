/*
 * Reduces a typed taxpayer number to bare digits and compares its last two with the pair
 * VerificadoresCertos computes from the others. The two field routines rewrite the caller's text
 * in display form before that comparison, so a number refused for its check digits still comes
 * back formatted. DocumentoFederalValido takes its text read-only and reports through its result
 * alone.
 */
#include "core/Documentos.h"

#include "core/Textos.h"
#include "platform/messages/ServicoMensagens.h"

#include <algorithm>
#include <string_view>

namespace ledra {

namespace {

constexpr int MensagemNumeroInvalido = 86;
constexpr int MensagemDigitoErrado = 94;

bool SoAlgarismos(std::string_view s) {
    // An empty text passes too, so callers test the length separately.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Algarismo(const std::string& s, std::size_t i) { return s[i] - '0'; }

// Modulo 11 with the given weights, one per digit from the first; a remainder of 0 or 1 gives 0.
char DigitoModulo11(const std::string& digitos, std::string_view pesos) {
    // For "112223330001" with the first weights the sum is 102, the remainder 3 and the digit 8.
    int soma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) soma += Algarismo(digitos, i) * (pesos[i] - '0');
    const int r = soma % 11;
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

// The two check digits the number's other digits call for (11 or 14 digits).
std::string VerificadoresCertos(const std::string& digitos) {
    // Any other length is handled as 11 digits, so callers must have checked the length and that
    // all are digits.
    if (digitos.size() == 14) {
        std::string certo = digitos.substr(0, 12);
        certo += DigitoModulo11(certo, "543298765432");
        // `certo` now holds 13 digits: the second check digit also covers the first.
        certo += DigitoModulo11(certo, "6543298765432");
        return certo.substr(12, 2);
    }
    // Digit j weighted by j (first) and by j - 1 (second); a remainder of 10 gives 0.
    int soma = 0;
    // For 111444777 the sum is 234, remainder 3; the second sum is 27 + 198 = 225, remainder 5,
    // giving "35".
    for (int j = 1; j <= 9; ++j) soma += Algarismo(digitos, j - 1) * j;
    const int primeiro = soma % 11 % 10;
    soma = primeiro * 9;
    // Starts at 2 because the first digit would weigh 0.
    for (int j = 2; j <= 9; ++j) soma += Algarismo(digitos, j - 1) * (j - 1);
    const int segundo = soma % 11 % 10;
    return {static_cast<char>('0' + primeiro), static_cast<char>('0' + segundo)};
}

}  // namespace

bool DocumentoFederalValido(std::string_view texto) {
    const std::string digitos = TiraPontuacao(texto);
    if (!SoAlgarismos(digitos) || (digitos.size() != 11 && digitos.size() != 14)) return false;
    // Reading `digitos[0]` relies on the length test above having excluded an empty text.
    if (digitos.find_first_not_of(digitos[0]) == std::string::npos) return false;
    return digitos.substr(digitos.size() - 2) == VerificadoresCertos(digitos);
}

bool ValidaCNPJ(ServicoMensagens& mensagens, std::string& texto, const std::string& nomeCnpj,
                const std::string& nomeCpf) {
    const std::string digitos = TiraPontuacao(texto);
    if (digitos.empty()) return true;
    if (!SoAlgarismos(digitos) || (digitos.size() != 11 && digitos.size() != 14)) {
        mensagens.MostraMensagem(MensagemNumeroInvalido, nomeCnpj, "", "");
        return false;
    }
    if (digitos.size() == 11) return ValidaCPF(mensagens, texto, nomeCpf);

    texto = digitos.substr(0, 2) + "." + digitos.substr(2, 3) + "." + digitos.substr(5, 3) + "/" +
            digitos.substr(8, 4) + "-" + digitos.substr(12, 2);

    const std::string verificadores = VerificadoresCertos(digitos);

    if (texto.substr(texto.size() - 2) == verificadores) return true;
    // The first 16 characters are everything up to and including the hyphen, so only the check
    // digits are replaced.
    mensagens.MostraMensagem(MensagemDigitoErrado, nomeCnpj, texto, texto.substr(0, 16) + verificadores);
    return false;
}

bool ValidaCPF(ServicoMensagens& mensagens, std::string& texto, const std::string& nome) {
    const std::string digitos = TiraPontuacao(texto);
    if (digitos.empty()) return true;
    if (!SoAlgarismos(digitos) || digitos.size() != 11) {
        mensagens.MostraMensagem(MensagemNumeroInvalido, nome, "", "");
        return false;
    }

    texto = digitos.substr(0, 3) + "." + digitos.substr(3, 3) + "." + digitos.substr(6, 3) + "-" +
            digitos.substr(9, 2);

    const std::string verificadores = VerificadoresCertos(digitos);

    if (texto.substr(texto.size() - 2) == verificadores) return true;
    // Here the part up to the hyphen takes 12 characters.
    mensagens.MostraMensagem(MensagemDigitoErrado, nome, texto, texto.substr(0, 12) + verificadores);
    return false;
}

}  // namespace ledra
