// The split rows of one entry as the MANAD and the ECD read them while they write: each entry's
// rows in key order (side, centre), whatever order the entries are asked in, from a reader that
// answers the entries between two with rows without a query and reads on from where the shared
// cursor stands; another walk of that cursor between two reads changes nothing of what is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/RateiosLancamento.h"

namespace ledra::teste {
namespace {

using Linha = std::tuple<char, std::string, double>;

std::vector<Linha> Linhas(const std::vector<RateioLancamento>& r) {
    std::vector<Linha> l;
    for (const auto& x : r) l.emplace_back(x.lado, x.centro, x.valor);
    return l;
}

class RateiosLancamentoTeste : public EcdTeste {
protected:
    // Entries 1 to 40; those numbered 3, 4, 9, 10, 11, 20 and 40 are split, the debit's rows on
    // "02" and "01" stored in that order, and entries 10 and 40 (the last) a credit row on "01"
    // stored after them (with a value beyond the cent). Every other entry has none.
    std::map<long, std::vector<Linha>> esperado;
    void SetUp() override {
        MontaEmpresa(2025);
        db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
        while (!c.Vazia()) {
            c.MoveFirst();
            c.Delete();
        }
        const long primeiro = Lancamento(1, 1, 1, "A", kCaixa, kVendas, 10);
        for (long n = 2; n <= 40; ++n) Lancamento(1, 1, 1, "A", kCaixa, kVendas, 10);
        auto rateio = [&](long numero, const char* lado, const char* centro, double valor) {
            c.AddNew();
            c.Define(db::campos::CentrosLan::Lancamento, db::Valor(primeiro - 1 + numero));
            c.Define(db::campos::CentrosLan::Lado, db::Valor(lado));
            c.Define(db::campos::CentrosLan::Centro, db::Valor(centro));
            c.Define(db::campos::CentrosLan::Valor, db::Valor(valor));
            c.Update();
        };
        for (long n : {40L, 3L, 4L, 9L, 10L, 11L, 20L}) {
            rateio(n, "D", "02", 6);
            rateio(n, "D", "01", 4);
            if (n == 40 || n == 10) rateio(n, "C", "01", 10.004);
            // in key order: the credit's row ("C") before the debit's, the centres in order
            if (n == 40 || n == 10) esperado[primeiro - 1 + n].emplace_back('C', "01", 10.0);
            esperado[primeiro - 1 + n].emplace_back('D', "01", 4);
            esperado[primeiro - 1 + n].emplace_back('D', "02", 6);
        }
        base = primeiro - 1;
    }
    long base = 0;
    std::vector<Linha> Esperado(long numero) const {
        const auto it = esperado.find(numero);
        return it == esperado.end() ? std::vector<Linha>{} : it->second;
    }
};

TEST_F(RateiosLancamentoTeste, CadaLancamentoComAsSuasLinhasEmQualquerOrdem) {
    std::vector<long> crescente;
    for (long n = -1; n <= 45; ++n) crescente.push_back(base + n);
    std::vector<long> decrescente(crescente.rbegin(), crescente.rend());
    std::vector<long> misturada = crescente;
    misturada.insert(misturada.end(), crescente.begin(), crescente.end());
    std::shuffle(misturada.begin(), misturada.end(), std::mt19937(7));
    // each entry read twice running, and the ones on either side of a split one
    std::vector<long> repetida;
    for (long n : {3L, 3L, 2L, 4L, 4L, 5L, 9L, 12L, 11L, 10L, 40L, 41L, 40L, 39L})
        repetida.push_back(base + n);
    for (const auto& [nome, ordem] : {std::pair{"crescente", crescente}, std::pair{"decrescente", decrescente},
                                      std::pair{"misturada", misturada}, std::pair{"repetida", repetida}}) {
        for (const bool outroPasseio : {false, true}) {
            RateiosDoLancamento leitor(*sessao);
            db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
            int k = 0;
            for (long n : ordem) {
                EXPECT_EQ(Linhas(leitor.Le(n)), Esperado(n)) << nome << " " << n - base << (outroPasseio ? " com outro passeio" : "");
                if (!outroPasseio) continue;
                // another walk of the shared cursor between two reads
                switch (++k % 4) {
                    case 0: c.MoveFirst(); break;
                    case 1: c.Index("Centro"); c.MoveLast(); break;
                    case 2: c.Index("PrimaryKey"); c.Seek(">=", {db::Valor(static_cast<long long>(base + 11))}); c.MoveNext(); break;
                    default: c.Index("PrimaryKey"); c.MoveLast(); c.MoveNext(); break;
                }
            }
        }
    }
}

// A journal without any split row answers every entry empty.
TEST_F(RateiosLancamentoTeste, SemRateios) {
    db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
    while (!c.Vazia()) {
        c.MoveFirst();
        c.Delete();
    }
    RateiosDoLancamento leitor(*sessao);
    for (long n : {base + 10, base + 3, base + 40}) EXPECT_TRUE(leitor.Le(n).empty());
}

}  // namespace
}  // namespace ledra::teste
