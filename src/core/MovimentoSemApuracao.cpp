/*
 * Computes each account's movement over a stretch of months with the result closing's entries
 * taken back out. It first nets the posted lines of batch 992 by account, then reads the chart's
 * month columns and removes that net, and finally adds the non-synthetic figures into the
 * synthetic accounts above them. The order matters: the summing needs the whole chart loaded,
 * because parents are found by number.
 */
#include "core/MovimentoSemApuracao.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"

namespace ledra {

namespace {

namespace pl = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

constexpr int kLoteApuracao = 992;

// An amount beyond what rounding can take stays as it is (the stored figure was no amount).
double Dois(double v) {
    try {
        return Arredondado(v, 2);
    } catch (const std::exception&) {
        return v;
    }
}

struct Conta {
    long codigo = 0;
    std::string numero, natureza;
    bool sintetica = false;
    double valor = 0;
};

}  // namespace

std::unordered_map<long, double> MovimentosSemApuracao(Sessao& s, int de, int ate) {
    de = std::max(de, 1);
    ate = std::min(ate, 12);

    // What the posted lines of batch 992 moved in the months, debits less credits, by account.
    std::unordered_map<long, double> lote;
    // A stretch that is empty after the limits are applied skips both this read and the month loop
    // below, leaving every figure at 0.
    if (de <= ate) {
        apoio::CursorProprio t(s.Fonte.BancoLancamentos, lan::kCatalogo, "Lançamentos");
        t->Index("LoteMêsDia");
        // The search may land on a later month or another batch, so the loop checks both before
        // using a row.
        t->Seek(">=", {db::Valor(kLoteApuracao), db::Valor(de)});
        if (!t->NoMatch()) {
            for (; !t->Eof(); t->MoveNext()) {
                if (t->Campo(lan::Lote).ComoLong() != kLoteApuracao || t->Campo(lan::Mes).ComoLong() > ate) break;
                // The month columns hold posted entries only, so subtracting an unposted line
                // would remove something they never included.
                if (t->Campo(lan::Contabilizado).ComoTexto() != "S") continue;
                const double v = Dois(t->Campo(lan::Valor).ComoDouble());
                const long debite = static_cast<long>(t->Campo(lan::Debite).ComoLong());
                const long credite = static_cast<long>(t->Campo(lan::Credite).ComoLong());
                // A code of 0 marks a side with no account, as on a one-sided line.
                if (debite > 0) lote[debite] += v;
                if (credite > 0) lote[credite] -= v;
            }
        }
    }

    std::vector<Conta> contas;
    // Holds positions rather than pointers, because `contas` may reallocate as it grows.
    std::unordered_map<std::string, size_t> porNumero;
    {
        apoio::CursorProprio p(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        p->Index("Conta");
        if (!p->Vazia()) {
            for (p->MoveFirst(); !p->Eof(); p->MoveNext()) {
                Conta c;
                c.codigo = static_cast<long>(p->Campo(pl::Codigo).ComoLong());
                c.numero = p->Campo(pl::Conta).ComoTexto();
                c.natureza = p->Campo(pl::Natureza).ComoTexto();
                c.sintetica = p->Campo(pl::Tipo).ComoTexto() == "S";
                if (!c.sintetica && (c.natureza == "D" || c.natureza == "C")) {
                    const auto f = lote.find(c.codigo);
                    // For a "C" account credited 1,000.00 by sales and debited 1,000.00 by the
                    // closing, the columns net to 0; starting from -1,000.00 and turning the sign
                    // for its nature gives 1,000.00.
                    double liquido = f == lote.end() ? 0 : -f->second;  // debits less credits
                    for (int m = de; m <= ate; ++m)
                        liquido += Dois(p->Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() -
                                        p->Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble());
                    c.valor = Dois(c.natureza == "D" ? liquido : -liquido);
                }
                // The size before the push is this account's position; if a number repeats, the
                // first account keeps it.
                porNumero.emplace(c.numero, contas.size());
                contas.push_back(std::move(c));
            }
        }
    }

    // Only non-synthetic accounts are sources and only synthetic ones receive, so no figure is
    // carried up twice through intermediate levels.
    for (const Conta& c : contas) {
        if (c.sintetica || c.valor == 0) continue;
        std::string numero = c.numero;
        // "1.2.03" tries "1.2" and then "1"; a level absent from the chart is passed over and the
        // climb goes on.
        for (size_t ponto; (ponto = numero.rfind('.')) != std::string::npos;) {
            numero.resize(ponto);
            const auto it = porNumero.find(numero);
            if (it == porNumero.end()) continue;
            Conta& acima = contas[it->second];
            if (acima.sintetica) acima.valor += acima.natureza == c.natureza ? c.valor : -c.valor;
        }
    }

    std::unordered_map<long, double> r;
    r.reserve(contas.size());
    // Synthetic sums are rounded once, after all additions; the other figures were rounded when
    // read.
    for (const Conta& c : contas) r.emplace(c.codigo, c.sintetica ? Dois(c.valor) : c.valor);
    return r;
}

}  // namespace ledra
