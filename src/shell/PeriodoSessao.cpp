/*
 * Turns a session key such as "03/2024-012" (month, year, company) into the period fields of the
 * session. The shape and ranges are checked first, and the fields are then cut or built from the
 * key's digits, so they all describe the same month.
 */
#include "shell/PeriodoSessao.h"

#include <cstdio>
#include <stdexcept>

#include "core/Datas.h"
#include "platform/Sessao.h"

namespace ledra {
namespace {

bool Digitos(const std::string& t, std::size_t inicio, std::size_t n) {
    for (std::size_t i = inicio; i < inicio + n; ++i)
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    return true;
}

// The caller must have passed the same range through Digitos, since nothing is checked here.
int Numero(const std::string& t, std::size_t inicio, std::size_t n) {
    int v = 0;
    for (std::size_t i = inicio; i < inicio + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
}

std::string Dois(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

}  // namespace

bool ChaveSessaoValida(const std::string& k) {
    // The length test comes first, which makes the fixed positions below valid to read.
    if (k.size() != 11 || k[2] != '/' || k[7] != '-') return false;
    if (!Digitos(k, 0, 2) || !Digitos(k, 3, 4) || !Digitos(k, 8, 3)) return false;
    const int mes = Numero(k, 0, 2), ano = Numero(k, 3, 4), empresa = Numero(k, 8, 3);
    // A year from 1000 up keeps four characters when written back without padding.
    return mes >= 1 && mes <= 12 && ano >= 1000 && empresa >= 1;
}

int FonteDaChave(const std::string& k) {
    // Looks at the last three characters only, so the rest of the key may be malformed; 0 means no
    // company number.
    if (k.size() < 3 || !Digitos(k, k.size() - 3, 3)) return 0;
    return Numero(k, k.size() - 3, 3);
}

void DerivaPeriodo(Sessao& s, const std::string& k) {
    // Throws before the first assignment, leaving the session's period as it was.
    if (!ChaveSessaoValida(k)) throw std::invalid_argument("chave de sessão inválida");
    const int mes = Numero(k, 0, 2), ano = Numero(k, 3, 4);
    s.PeriodoAtual = k.substr(0, 7);
    s.AnoAtual = ano;
    s.MesAtual = mes;
    s.PeriodoMMAAAA = Dois(mes) + std::to_string(ano);
    s.PeriodoAAAAMM = std::to_string(ano) + Dois(mes);
    // The last day of the month reads six characters as MMYYYY.
    s.DiasMesAtual = UltimoDiaMes(s.PeriodoMMAAAA);
    s.PrimeiroDiaPeriodo = "01/" + Dois(mes) + "/" + std::to_string(ano);
    // Needs the two fields set just above: "01/03/2024" lends its "03/2024", giving "31/03/2024".
    s.UltimoDiaPeriodo = Dois(s.DiasMesAtual) + "/" + s.PrimeiroDiaPeriodo.substr(3);
}

}  // namespace ledra
