#include "core/MedidaAposApuracao.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/DiarioApuracoes.h"
#include "core/LancamentoAposApuracao.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

// The result closing's own batch.
constexpr int kLoteDaApuracao = 992;

long long Centavos(double v) { return std::llround(v * 100.0); }

// What an entry moves on account `conta`: credits less debits.
double Efeito(long debito, long credito, double valor, long conta) {
    double v = 0;
    if (conta && credito == conta) v += valor;
    if (conta && debito == conta) v -= valor;
    return v;
}

}  // namespace

PropostaDoDestino PropoeMedidas(long conta, double trazido, double saldoNoFim,
                                const std::vector<EntradaNoDestino>& entradas) {
    PropostaDoDestino r;
    r.Zerada = Centavos(saldoNoFim) == 0;
    std::vector<long> outros;
    for (const EntradaNoDestino& e : entradas) {
        if (e.Debito != conta && e.Credito != conta) continue;
        if (Centavos(std::fabs(trazido)) != 0 && Centavos(std::fabs(e.Valor)) == Centavos(std::fabs(trazido)))
            r.Resultado.push_back(e.Registro);
        else
            outros.push_back(e.Registro);
    }
    if (!r.Zerada || outros.empty()) return r;
    std::sort(outros.begin(), outros.end());
    r.Resto.push_back(outros.back());
    r.Resto.insert(r.Resto.end(), outros.begin(), outros.end() - 1);
    return r;
}

double SaldoNoFimDoMes(Sessao& s, int empresa, int ano, int moeda, long conta, int mes, long sem) {
    return SaldoDaContaPor(s, empresa, ano, moeda, conta, [&](long m, long, long, long registro) {
        if (m > mes) return -1;
        return sem && registro == sem ? 0 : 1;
    });
}

double MedidaAposApuracao(Sessao& s, int empresa, int ano, int moeda, int medida, long conta, int mes,
                          long registro) {
    if (medida == MedidaSaldo) return SaldoNoFimDoMes(s, empresa, ano, moeda, conta, mes, registro);
    if (medida != MedidaResultado) return 0;
    namespace L = db::campos::Lancamentos;
    double trazido = 0;
    LeTabelaDoAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        t.Index("LoteMêsDia");
        t.Seek("=", {db::Valor(kLoteDaApuracao), db::Valor(mes)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (t.Campo(L::Lote).ComoLong() != kLoteDaApuracao || t.Campo(L::Mes).ComoLong() != mes) break;
            if (t.Campo(L::Contabilizado).ComoTexto() != "S" || t.Campo(L::Deletado).ComoTexto() == "S") continue;
            trazido += Efeito(static_cast<long>(t.Campo(L::Debite).ComoLong()),
                              static_cast<long>(t.Campo(L::Credite).ComoLong()),
                              t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble(), conta);
        }
    });
    return trazido;
}

}  // namespace ledra
