/*
 * Builds a fixed chart in the open test company and gives tests the steps of a closing scenario:
 * post entries, build the closing's parameters, then compare the balances kept in the tables with
 * those recomputed from the journal. SetUp lays out the chart, and Posta stores an entry with its
 * splits before posting it. The helpers share the session's tables, whose index and current record
 * they move, and the session's array of monthly balances, which the balance readers refill. A test
 * should therefore not count on a table position surviving a helper call.
 */
#pragma once
// A small company for the result closing: assets and liabilities (groups 1 and 2, the result
// account 2.1 among them), revenues (group 3, credit nature) and expenses (group 4, debit nature),
// an expense account with cost centres and the result account's centre rows, and helpers that
// post entries through the posting unit, read balances and recompute them from the posted entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "periodic/Apuracao.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;

using Divisao = std::vector<std::pair<std::string, double>>;

// Codes 1 to 11 are taken by this chart and 12 to 15 by ProvisaoTeste, which derives from it, so a
// new account here needs a code above 15.
class ApuracaoTeste : public EmpresaAbertaTeste {
protected:
    // Internal codes.
    static constexpr long kAtivo = 1, kCaixa = 2, kPassivo = 3, kResultado = 4, kReceitas = 5, kVendas = 6,
                          kDevolucoes = 7, kDespesas = 8, kSalarios = 9, kAluguel = 10, kEstoque = 11;

    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->CodigoUsuario = "12AB";
        PlanoDaEmpresa();
        // Questions are answered with yes, so a closing that asks for confirmation goes on. The
        // messages are cleared last, so a test sees just its own.
        mensagens.respostaPadrao = RespostaSim;
        mensagens.Limpa();
    }
    // The chart above on an empty journal and empty centre rows.
    void PlanoDaEmpresa() {
        Sessao& s = *sessao;
        // Emptied first because the default chart already has an account numbered 1, and rows left
        // in the other tables could refer to codes that now mean something else.
        for (db::Tabela* t : {&Plano(), s.Fonte.TabSaldosCentro.get(), s.Fonte.TabLancamentos.get(),
                              s.Fonte.TabCentrosLancamento.get()})
            Esvazia(*t);
        Conta(kAtivo, "1", "S", "D");
        Conta(kCaixa, "1.1", "A", "D");
        Conta(kEstoque, "1.2", "A", "D");
        Conta(kPassivo, "2", "S", "C");
        Conta(kResultado, "2.1", "A", "C");
        Conta(kReceitas, "3", "S", "C");
        Conta(kVendas, "3.1", "A", "C");
        // A debit account inside a credit group: it counts against its parent, so 100 on 3.1 and
        // 30 on 3.2 leave 70 on 3. Sums that ignore the nature fail here.
        Conta(kDevolucoes, "3.2", "A", "D");
        Conta(kDespesas, "4", "S", "D");
        Conta(kSalarios, "4.1", "A", "D");
        // The one account of the chart flagged for cost centres; the next line gives it zeroed
        // rows for three centres. Another centre starts without a balance row.
        Conta(kAluguel, "4.2", "A", "D", "S");
        for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kAluguel, c);
    }

    // Inserts the account and then edits it, since IncluiConta is not given the nature or the
    // centre flag. The short code is 10000 plus the internal one, so 12 becomes 10012, the form
    // ProvisaoTeste uses.
    void Conta(long codigo, const std::string& numero, const std::string& tipo, const std::string& natureza,
               const std::string& flag = "N") {
        IncluiConta(codigo, std::to_string(10000 + codigo), numero, "Conta " + numero, tipo);
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        t.Edit();
        t.Define(P::Natureza, db::Valor(natureza));
        t.Define(P::FlagCentro, db::Valor(flag));
        t.Update();
    }
    void DefinePlano(long codigo, int campo, const db::Valor& v) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        // A failed ASSERT leaves just this helper, not the calling test, but it keeps Edit from
        // touching a record that was not found.
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    void CentroSaldo(long conta, const std::string& centro) {
        std::vector<std::pair<int, db::Valor>> c{{SC::Codigo, db::Valor(conta)}, {SC::Centro, db::Valor(centro)}};
        // Fills the columns by position, from the opening balance to December's budget, with an
        // explicit zero. This relies on those positions being contiguous.
        for (int i = SC::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
            c.emplace_back(i, db::Valor(0.0));
        Insere(*sessao->Fonte.TabSaldosCentro, c);
    }
    // A posted entry of batch 1: debit `deb` and credit `cred` (0 for none), with splits.
    long Posta(int mes, long deb, long cred, double valor, const Divisao& dDeb = {}, const Divisao& dCred = {}) {
        Sessao& s = *sessao;
        // The entry is on day 5 of batch 1. The returned record number is the key for finding the
        // entry again and for its splits.
        const long r = IncluiLancamento(mes, 5, 1, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        // "A" when both sides have an account, otherwise the side that has one: debit 2 and credit
        // 0 give "D".
        t.Define(L::DebCred, db::Valor(deb && cred ? "A" : deb ? "D" : "C"));
        t.Define(L::CentroDebi, db::Valor(dDeb.empty() ? "N" : "S"));
        t.Define(L::CentroCred, db::Valor(dCred.empty() ? "N" : "S"));
        // An empty text, not a null; Lote tells the two apart by showing a null as "<nulo>".
        t.Define(L::Texto19, db::Valor(""));
        t.Update();
        // One row per centre and side. The amounts are stored as given, so the caller has to make
        // each side's split add up to the entry's value.
        for (const auto& [lado, div] : {std::pair{"D", &dDeb}, std::pair{"C", &dCred}})
            for (const auto& [centro, v] : *div)
                Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(r)}, {CL::Lado, db::Valor(lado)},
                                                       {CL::Centro, db::Valor(centro)}, {CL::Valor, db::Valor(v)}});
        // The posting is not told which entry to take, so the journal must stand on this one, and
        // its splits must already be stored.
        t.Seek("=", {db::Valor(r)});
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return r;
    }

    // Balance at the end of month m, signed by the account's nature.
    double Saldo(long codigo, int m) {
        Sessao& s = *sessao;
        EXPECT_TRUE(LocalizaConta(s, db::Valor(codigo), 3, true));
        // Loads the months of the account just located into the session's array; the element is
        // returned at once because the next balance read overwrites it.
        CarregaMesesConta(s, m);
        return s.SaldoAcumuladoMes[static_cast<size_t>(m)];
    }
    double SaldoCentro(long codigo, const std::string& centro, int m) {
        Sessao& s = *sessao;
        EXPECT_TRUE(LocalizaConta(s, db::Valor(codigo), 3, true));
        EXPECT_TRUE(LocalizaSaldoCentro(s, 1, codigo, centro, true));
        // Fills the same array as Saldo does, but from the centre's row, so account and centre
        // must both be located before it.
        ValoresCentro(s, m);
        return s.SaldoAcumuladoMes[static_cast<size_t>(m)];
    }
    // The amount in the closing column of that one month, not accumulated and not signed by
    // nature. The account must exist.
    double Apuracao(long codigo, int m) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Apuracao)).ComoDouble();
    }

    // Lote fills this by position, so a change in the order of the fields must be made there too.
    struct Linha {
        long registro;
        int mes, dia, lote;
        long debite, credite;
        double valor;
        std::string centroDebi, centroCred, historico, contabilizado;
        double usuario;
        long participante;
        std::string texto19;
    };
    // The entries of a batch of a month in entry order.
    std::vector<Linha> Lote(int mes, int lote) {
        std::vector<Linha> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        // Returns before MoveFirst, as an empty journal has no first record.
        if (t.Vazia()) return r;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(L::Mes).ComoLong() != mes || t.Campo(L::Lote).ComoLong() != lote) continue;
            r.push_back({static_cast<long>(t.Campo(L::Registro).ComoLong()), mes,
                         static_cast<int>(t.Campo(L::Dia).ComoLong()), lote,
                         static_cast<long>(t.Campo(L::Debite).ComoLong()),
                         static_cast<long>(t.Campo(L::Credite).ComoLong()), t.Campo(L::Valor).ComoDouble(),
                         t.Campo(L::CentroDebi).ComoTexto(), t.Campo(L::CentroCred).ComoTexto(),
                         t.Campo(L::HstDebi1).ComoTexto(), t.Campo(L::Contabilizado).ComoTexto(),
                         t.Campo(L::Usuario).ComoDouble(), static_cast<long>(t.Campo(L::Participante).ComoLong()),
                         t.Campo(L::Texto19).Nulo() ? "<nulo>" : t.Campo(L::Texto19).ComoTexto()});
        }
        return r;
    }
    // The split rows of an entry as "side centre value" texts.
    std::vector<std::string> Divisoes(long registro) {
        std::vector<std::string> r;
        db::Tabela& t = *sessao->Fonte.TabCentrosLancamento;
        t.Index("PrimaryKey");
        // Seeks with the entry number alone, the first part of the key, and lands on its first
        // row; the loop then reads on until the number changes.
        t.Seek("=", {db::Valor(registro)});
        if (t.NoMatch()) return r;
        for (; !t.Eof() && t.Campo(CL::Lancamento).ComoLong() == registro; t.MoveNext()) {
            char v[64];
            // Two fixed decimals make the texts comparable: 60 on the debit side of 01.001 reads
            // "D 01.001 60.00".
            std::snprintf(v, sizeof v, "%.2f", t.Campo(CL::Valor).ComoDouble());
            r.push_back(t.Campo(CL::Lado).ComoTexto() + " " + t.Campo(CL::Centro).ComoTexto() + " " + v);
        }
        return r;
    }

    // Balances recomputed from the posted entries (and their split rows): account (or account and
    // centre) -> debits minus credits up to month m, opening balances left out.
    std::map<std::pair<long, std::string>, double> MovimentoPostado(int m) {
        std::map<std::pair<long, std::string>, double> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        if (t.Vazia()) return r;
        std::vector<std::tuple<long, long, long, double>> lans;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            // Leaves out entries not yet posted and those of later months, so the result is
            // cumulative like Saldo.
            if (t.Campo(L::Contabilizado).ComoTexto() != "S" || t.Campo(L::Mes).ComoLong() > m) continue;
            lans.emplace_back(static_cast<long>(t.Campo(L::Registro).ComoLong()),
                              static_cast<long>(t.Campo(L::Debite).ComoLong()),
                              static_cast<long>(t.Campo(L::Credite).ComoLong()), t.Campo(L::Valor).ComoDouble());
        }
        db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
        c.Index("PrimaryKey");
        for (const auto& [reg, deb, cred, v] : lans) {
            // An empty centre marks the account's own total, and code 0 means that side is absent.
            // The sign is debits minus credits whatever the nature: 100 credited to 3.1 is -100
            // here but 100 in Saldo. Synthetic accounts get no total of their own.
            if (deb) r[{deb, ""}] += v;
            if (cred) r[{cred, ""}] -= v;
            c.Seek("=", {db::Valor(reg)});
            if (c.NoMatch()) continue;
            for (; !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == reg; c.MoveNext()) {
                const bool d = c.Campo(CL::Lado).ComoTexto() == "D";
                const long conta = d ? deb : cred;
                // Splits go under their own centre and are not added to the account again: 100
                // debited to 4.2 and split 60 and 40 gives 100, 60 and 40 under three keys.
                r[{conta, c.Campo(CL::Centro).ComoTexto()}] += (d ? 1 : -1) * c.Campo(CL::Valor).ComoDouble();
            }
        }
        return r;
    }

    // A centre's movement that no longer adds up to its account's: the centre's debit of the month
    // raised by `valor` in its balance row alone, as a fault of the balances leaves it.
    void AumentaDebitoDoCentro(long conta, const std::string& centro, int mes, double valor) {
        Sessao& s = *sessao;
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, conta, centro, true));
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        const int debito = db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Debito);
        t.Edit();
        // Adds to what is already there, so postings made before are kept and the gap to the
        // account is exactly valor.
        t.Define(debito, db::Valor(t.Campo(debito).ComoDouble() + valor));
        t.Update();
    }

    // The default range runs from 3 to 4.2 and so takes in revenues and expenses but not the
    // result account 2.1, which receives the result.
    ParametrosApuracao Parametros(int mes, const std::string& de = "3", const std::string& ate = "4.2") {
        ParametrosApuracao p;
        p.Modo = ModoApurar;
        p.Mes = mes;
        // Fits months of 31 days; for others the caller replaces it, as CaminhoDeVoltaTeste does
        // with the month's last day.
        p.Dia = "31";
        p.Historico = "Apuração do Resultado";
        p.ContaResultado = "2.1";
        p.ContaInicial = de;
        p.ContaFinal = ate;
        // Read from the session at this moment, so build new parameters for each run: a set made
        // before a closing does not know of it.
        p.PeriodosApurados = PeriodosApurados(*sessao);
        return p;
    }
    std::string Meses() {
        db::Tabela& t = *sessao->TabFechamento;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(kEmpresa), db::Valor(kAno), db::Valor(0)});
        // A missing row gets its own text, so it cannot be mistaken for a row whose months are
        // empty.
        return t.NoMatch() ? "<sem linha>" : t.Campo(db::campos::Fechamento::Meses).ComoTexto();
    }
};

}  // namespace ledra::teste
