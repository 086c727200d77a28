/*
 * Decides what an entry made after a closing carries and measures that amount again from the
 * journal. PropoeMedidas sorts a month's entries into carriers of the result, reversals and
 * candidates for the rest, using figures its caller has already read. MedidaAposApuracao later
 * computes the signed amount for the chosen measure, and LadosDaMedida turns its sign into a debit
 * and a credit account. Amounts are credits less debits throughout, so a sign changed in one place
 * breaks the others.
 */
#include "core/MedidaAposApuracao.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Centavos.h"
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

// What an entry moves on account `conta`: credits less debits.
double Efeito(long debito, long credito, double valor, long conta) {
    // An entry with the account on both sides nets to 0, and account 0 moves nothing.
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
        if (!e.Medivel) {
            r.ComLinhaSemMedida = true;
            continue;
        }
        // Its side on the account against the closing's: the opposite moves the result on, the
        // same brings it back. Only the amount says it carries the result at all.
        const double efeito = Efeito(e.Debito, e.Credito, e.Valor, conta);
        // If the closing brought 500.00 of credit, an entry debiting the account by 500.00 goes to
        // Resultado and one crediting it by 500.00 to Estorno; one of 499.99 is only a candidate
        // for the rest. Amounts are compared through Centavos, not as raw doubles.
        if (Centavos(trazido) != 0 && Centavos(efeito) != 0 &&
            Centavos(std::fabs(e.Valor)) == Centavos(std::fabs(trazido)))
            ((efeito > 0) == (trazido > 0) ? r.Estorno : r.Resultado).push_back(e.Registro);
        else
            outros.push_back(e.Registro);
    }
    // Only the rest is withheld here; Resultado and Estorno are already filled and stay in the
    // answer. Past this point `outros` is not empty, which back() and end() - 1 rely on.
    if (!r.Zerada || outros.empty() || r.ComLinhaSemMedida) return r;
    std::sort(outros.begin(), outros.end());
    // Entries 5, 9 and 3 come out as 9, 3, 5.
    r.Resto.push_back(outros.back());
    r.Resto.insert(r.Resto.end(), outros.begin(), outros.end() - 1);
    return r;
}

std::string MotivoSemMedida(long debito, long credito, bool centros, bool variosDestinos) {
    // The first reason that applies is the one given, so a one-sided entry split by centres is
    // reported as one-sided.
    if (!debito || !credito) return "tem um lado só, e a contrapartida está em outras linhas do lote, que não são medidas";
    if (centros) return "tem divisão por centros de custo";
    if (variosDestinos) return "a apuração tinha mais de um destino";
    return {};
}

std::pair<long, long> LadosDaMedida(int medida, long conta, long outra, double v) {
    // For a rest of 200.00 the account is debited, for -200.00 credited; a reversal does the
    // opposite.
    const bool debitaConta = medida == MedidaEstorno ? v < 0 : v > 0;
    return debitaConta ? std::make_pair(conta, outra) : std::make_pair(outra, conta);
}

double SaldoNoFimDoMes(Sessao& s, int empresa, int ano, int moeda, long conta, int mes, long sem) {
    // The callback answers 1 for an entry to count, 0 for the one left out and -1 for a month past
    // `mes`.
    return SaldoDaContaPor(s, empresa, ano, moeda, conta, [&](long m, long, long, long registro) {
        if (m > mes) return -1;
        return sem && registro == sem ? 0 : 1;
    });
}

double MedidaAposApuracao(Sessao& s, int empresa, int ano, int moeda, int medida, long conta, int mes,
                          long registro) {
    // `registro` matters only for the balance, where the entry must not count itself; the result
    // comes from batch 992 alone.
    if (medida == MedidaSaldo) return SaldoNoFimDoMes(s, empresa, ano, moeda, conta, mes, registro);
    if (medida != MedidaResultado && medida != MedidaEstorno) return 0;
    namespace L = db::campos::Lancamentos;
    double trazido = 0;
    LeTabelaDoAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        t.Index("LoteMêsDia");
        t.Seek("=", {db::Valor(kLoteDaApuracao), db::Valor(mes)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            // The index keeps a batch's month together, so the first row of another batch or month
            // ends the search.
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
