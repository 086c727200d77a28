#pragma once
// The opening balances of a chart as a converted slot must hold them: the analytic openings'
// trial balance at zero, every synthetic opening (and each of its centre rows) the sum of the
// accounts below it by the summing's rule, the centre rows of an analytic account with centres
// adding up to its opening, and every analytic opening its source opening converted by itself
// but for the one largest opening of each side of the trial balance. The sums hold for a month's
// converted budgets as well.
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"

namespace ledra::teste {

struct ContaAbertura {
    std::string numero, tipo, natureza;
    bool centros = false;
    long long abertura = 0;                     // cents
    std::map<std::string, long long> linhas;   // centre -> opening in cents
};

// Account number -> the account, from a chart and its centre rows: their opening balances, or
// the column `campoPlano` of the chart and `campoCentro` of the centre rows (a month's budget).
inline std::map<std::string, ContaAbertura> LeAberturas(db::Tabela& plano, db::Tabela& saldos,
                                                        int campoPlano = db::campos::Plano::SaldoInicial,
                                                        int campoCentro = db::campos::SaldoCentros::SaldoInicial) {
    namespace P = db::campos::Plano;
    namespace SC = db::campos::SaldoCentros;
    std::map<std::string, ContaAbertura> r;
    std::unordered_map<long long, std::string> numeros;
    auto centavos = [](const db::Valor& v) { return v.Nulo() ? 0LL : std::llround(v.ComoDouble() * 100.0); };
    plano.Index("PrimaryKey");
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        ContaAbertura c;
        c.numero = plano.Campo(P::Conta).ComoTexto();
        c.tipo = plano.Campo(P::Tipo).ComoTexto();
        c.natureza = plano.Campo(P::Natureza).ComoTexto();
        c.centros = plano.Campo(P::FlagCentro).ComoTexto() == "S";
        c.abertura = centavos(plano.Campo(campoPlano));
        numeros[plano.Campo(P::Codigo).ComoLong()] = c.numero;
        r[c.numero] = c;
    }
    saldos.Index("PrimaryKey");
    if (!saldos.Vazia())
        for (saldos.MoveFirst(); !saldos.Eof(); saldos.MoveNext()) {
            const auto n = numeros.find(saldos.Campo(SC::Codigo).ComoLong());
            if (n != numeros.end())
                r[n->second].linhas[saldos.Campo(SC::Centro).ComoTexto()] = centavos(saldos.Campo(campoCentro));
        }
    return r;
}

// What breaks the sums of a converted chart `destino` (read by LeAberturas), one text each: every
// synthetic account and each of its centre rows the sum of the accounts below it by the summing's
// rule (openings `porNatureza`, subtracted where the natures differ; budgets simply added), and
// the centre rows of an analytic account with centres adding up to it where they did in the
// source chart `origem`.
inline std::vector<std::string> ProblemasSomas(const std::map<std::string, ContaAbertura>& origem,
                                               const std::map<std::string, ContaAbertura>& destino,
                                               bool porNatureza = true) {
    std::vector<std::string> r;
    auto texto = [](long long c) { return std::to_string(c) + " centavos"; };
    std::map<std::string, long long> somas;
    std::map<std::pair<std::string, std::string>, long long> somasCentro;
    for (const auto& [numero, c] : destino) {
        if (c.tipo == "S") continue;
        const auto o = origem.find(numero);
        if (c.centros && o != origem.end() && !o->second.linhas.empty()) {
            long long soma = 0, somaOrigem = 0;
            for (const auto& [centro, v] : c.linhas) soma += v;
            for (const auto& [centro, v] : o->second.linhas) somaOrigem += v;
            if (somaOrigem == o->second.abertura && soma != c.abertura)
                r.push_back(numero + ": centros " + texto(soma) + ", conta " + texto(c.abertura));
        }
        std::string pai = numero;
        for (size_t ponto; (ponto = pai.rfind('.')) != std::string::npos;) {
            pai.resize(ponto);
            const auto p = destino.find(pai);
            if (p == destino.end() || p->second.tipo != "S") continue;
            const bool soma = !porNatureza || p->second.natureza == c.natureza;
            const long long v = soma ? c.abertura : -c.abertura;
            somas[pai] += v;
            if (c.centros) {
                for (const auto& [centro, w] : c.linhas) somasCentro[{pai, centro}] += soma ? w : -w;
            } else {
                somasCentro[{pai, "00.000"}] += v;
            }
        }
    }
    for (const auto& [numero, c] : destino) {
        if (c.tipo != "S") continue;
        if (somas[numero] != c.abertura) r.push_back(numero + ": " + texto(c.abertura) + ", filhas " + texto(somas[numero]));
        for (const auto& [centro, v] : c.linhas) {
            const auto s = somasCentro.find({numero, centro});
            const long long esperado = s == somasCentro.end() ? 0 : s->second;
            if (esperado != v) r.push_back(numero + " " + centro + ": " + texto(v) + ", filhas " + texto(esperado));
        }
    }
    return r;
}

// What breaks the rules above in the converted chart `destino`, one text each, given the source
// chart `origem` and the rate of the conversion.
inline std::vector<std::string> ProblemasAberturas(const std::map<std::string, ContaAbertura>& origem,
                                                   const std::map<std::string, ContaAbertura>& destino, double taxa) {
    std::vector<std::string> r = ProblemasSomas(origem, destino);
    auto texto = [](long long c) { return std::to_string(c) + " centavos"; };
    long long balancete = 0;
    int ajustadas = 0;
    for (const auto& [numero, c] : destino) {
        if (c.tipo == "S") continue;
        balancete += c.natureza == "D" ? c.abertura : -c.abertura;
        const auto o = origem.find(numero);
        if (o == origem.end()) continue;
        const long long sozinha = std::llround(Arredondado(static_cast<double>(o->second.abertura) / 100.0 / taxa, 2) * 100.0);
        if (sozinha != c.abertura) {
            ++ajustadas;
            if (std::llabs(sozinha - c.abertura) > 100) r.push_back(numero + ": ajuste de " + texto(c.abertura - sozinha));
        }
    }
    if (balancete != 0) r.push_back("balancete de abertura: " + texto(balancete));
    if (ajustadas > 2) r.push_back(std::to_string(ajustadas) + " aberturas analíticas ajustadas");
    return r;
}

}  // namespace ledra::teste
