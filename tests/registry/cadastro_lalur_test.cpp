/*
 * Tests the register of LALUR and CSLL accounts, where each account has an opening amount and
 * dated movements taken off it. Accounts live in TabLalur under a record number, and movements in
 * TabPeriodos under the account's number and their date, so the date returned by IncluiMovimento
 * is the handle later calls use. The tests type texts through the Altera methods and read the
 * outcome through CarregaLista, CarregaRazao and MontaImpressao. Three of them let a second
 * station write while this one waits, to check that rows and dates are judged again inside the
 * transaction and that messages appear after it is undone.
 */
#include "registry/CadastroLalur.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Datas.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "data/CamposTabelas.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

// Starts each test with both tables empty and a fixed clock, so the counts and the dates given to
// new rows depend on the test alone.
class CadastroLalurTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(*sessao->Fonte.TabLalur);
        Esvazia(*sessao->Fonte.TabPeriodos);
        hoje = SerialDeDia(2024, 3, 15);
        // The lambda reads hoje at each call, so a test could move the day. Half a day is added
        // because a serial's fraction is the time of day; new rows must still be dated hoje,
        // without the fraction.
        sessao->RelogioSistema = [this] { return hoje + 0.5; };
    }
    // An account of `livro` with the amount and movements typed as the user would.
    long ContaComMovimentos(CadastroLalur& c, const std::string& saldo, const std::vector<std::string>& valores) {
        const long reg = c.IncluiConta();
        double v = 0;
        EXPECT_EQ(c.AlteraValorConta(reg, saldo, v), CadastroLalur::Resultado::Gravado);
        for (const std::string& valor : valores) {
            // Each new movement takes the next free day of its account, so three values land on
            // hoje, hoje + 1 and hoje + 2. The date returned is needed at once to address the row
            // whose amount is set.
            const long data = c.IncluiMovimento(reg);
            EXPECT_GT(data, 0);
            EXPECT_EQ(c.AlteraValorMovimento(reg, data, valor, v), CadastroLalur::Resultado::Gravado);
        }
        return reg;
    }
    long hoje = 0;
};

TEST_F(CadastroLalurTeste, LivroELegendasPorComando) {
    // The command number picks the book: 46 and 140 open L, 45 and 142 open C. The captions and
    // the print headings follow from that letter.
    EXPECT_EQ(CadastroLalur::LivroDoComando(46), "L");
    EXPECT_EQ(CadastroLalur::LivroDoComando(140), "L");
    EXPECT_EQ(CadastroLalur::LivroDoComando(45), "C");
    EXPECT_EQ(CadastroLalur::LivroDoComando(142), "C");
    CadastroLalur l(*sessao, 140), c(*sessao, 142);
    EXPECT_EQ(l.Legenda(), "Livro de Apuração do Lucro Real - Parte B");
    EXPECT_EQ(c.Legenda(), "CSLL - Contribuição Social Lucro Líquido");
    // The heading is compared to the letter, including its &B prefix and the two spaces before the
    // final B.
    EXPECT_EQ(l.CabecalhoImpressao(), "&BLIVRO DE APURAÇÃO DE LUCRO REAL - PARTE  B");
    EXPECT_EQ(c.CabecalhoImpressao(), "&BLIVRO DE CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
}

TEST_F(CadastroLalurTeste, RazaoComSaldoCorrenteEImpressao) {
    CadastroLalur c(*sessao, 46);
    const long reg = ContaComMovimentos(c, "1.000,00", {"300,00", "800,00"});
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    ASSERT_TRUE(c.CarregaRazao(reg, conta, movs));
    EXPECT_EQ(conta.descricao, "Prejuízo");
    EXPECT_EQ(conta.data, hoje);
    ASSERT_EQ(movs.size(), 2u);
    EXPECT_EQ(movs[0].data, hoje);
    EXPECT_EQ(movs[1].data, hoje + 1);  // today was taken: the next day
    EXPECT_EQ(movs[0].historico, "Compensação do prejuízo");
    // The result has one item more than the movements: the opening amount comes first and each
    // movement is subtracted from the balance before it, 1000 - 300 = 700 and 700 - 800 = -100.
    const auto saldos = CadastroLalur::RecalculaSaldos(conta.saldo, {movs[0].valor, movs[1].valor});
    EXPECT_EQ(saldos, (std::vector<double>{1000.0, 700.0, -100.0}));

    // The printout has the account's own line first and then one line for each movement. Balances
    // are printed without sign and the letter carries it: 700 prints as 700 D and -100 as 100 C.
    const auto linhas = c.MontaImpressao(reg);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_TRUE(linhas[0].conta);
    EXPECT_DOUBLE_EQ(linhas[0].valor, 1000.0);
    EXPECT_DOUBLE_EQ(linhas[0].saldo, 1000.0);
    EXPECT_EQ(linhas[0].dc, "D");
    EXPECT_DOUBLE_EQ(linhas[1].valor, 300.0);
    EXPECT_DOUBLE_EQ(linhas[1].saldo, 700.0);
    EXPECT_EQ(linhas[1].dc, "D");
    EXPECT_DOUBLE_EQ(linhas[2].saldo, 100.0);
    EXPECT_EQ(linhas[2].dc, "C");
}

TEST_F(CadastroLalurTeste, SaldoZeroImprimeC) {
    CadastroLalur c(*sessao, 46);
    // 0.10 and 0.20 have no exact binary form, so plain subtraction from 0.30 would leave a tiny
    // remainder. A positive remainder would print D instead of C, since zero belongs to the C
    // side.
    const long reg = ContaComMovimentos(c, "0,30", {"0,10", "0,20"});
    const auto linhas = c.MontaImpressao(reg);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[2].saldo, 0.0);  // rounded after each step: no 5.5e-17 left over
    EXPECT_EQ(linhas[2].dc, "C");
    // An account without movements prints its own line alone.
    const long so = c.IncluiConta();
    EXPECT_EQ(c.MontaImpressao(so).size(), 1u);
    // An account that does not exist gives no lines at all, unlike one without movements, which
    // still gives its own.
    EXPECT_TRUE(c.MontaImpressao(999999).empty());
}

TEST_F(CadastroLalurTeste, ContasDoMesmoDiaRecebemDatasSeguidasPorLivro) {
    // Both registers work on the same session and the same table; the letter of the book is what
    // keeps their accounts apart.
    CadastroLalur l(*sessao, 46), c(*sessao, 45);
    const long a = l.IncluiConta(), b = l.IncluiConta(), d = l.IncluiConta();
    const long csll = c.IncluiConta();
    ASSERT_GT(a, 0);
    ASSERT_GT(csll, 0);
    const auto lista = l.CarregaLista();
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].registro, a);
    EXPECT_EQ(lista[0].data, hoje);
    EXPECT_EQ(lista[1].registro, b);
    EXPECT_EQ(lista[1].data, hoje + 1);
    EXPECT_EQ(lista[2].registro, d);
    EXPECT_EQ(lista[2].data, hoje + 2);
    // The CSLL book has its own dates and never lists the LALUR accounts.
    const auto listaC = c.CarregaLista();
    ASSERT_EQ(listaC.size(), 1u);
    EXPECT_EQ(listaC[0].registro, csll);
    // The CSLL account gets hoje although a LALUR account already has that date: dates have to be
    // unique within a book, not across the table.
    EXPECT_EQ(listaC[0].data, hoje);
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(CadastroLalurTeste, DataDuplicadaRecusadaComMensagem226) {
    CadastroLalur c(*sessao, 46);
    const long a = c.IncluiConta();
    const long b = c.IncluiConta();
    // The first movement falls on hoje and the second on hoje + 1, which is the date the fourth
    // case types for the first one.
    const long mov = c.IncluiMovimento(a);
    c.IncluiMovimento(a);
    const std::string dataA = DataDeSerial(hoje);

    struct Caso {
        const char* nome;
        // The Altera methods may rewrite the text they receive, so each case takes it by
        // reference.
        std::function<CadastroLalur::Resultado(std::string&)> altera;
        std::string digitado;
    };
    // Typing the date a row already has is refused like the date of another row, so an unchanged
    // date also ends in Cancelado with 226.
    const std::vector<Caso> casos = {
        {"conta na própria data", [&](std::string& t) { return c.AlteraDataConta(a, t); }, dataA},
        {"conta na data de outra", [&](std::string& t) { return c.AlteraDataConta(b, t); }, dataA},
        {"movimento na própria data", [&](std::string& t) { return c.AlteraDataMovimento(a, mov, t); }, dataA},
        {"movimento na data do outro", [&](std::string& t) { return c.AlteraDataMovimento(a, mov, t); },
         DataDeSerial(hoje + 1)},
    };
    for (const Caso& caso : casos) {
        mensagens.Limpa();
        // A copy is passed so that caso.digitado still holds the typed text for the message
        // comparison below.
        std::string texto = caso.digitado;
        EXPECT_EQ(caso.altera(texto), CadastroLalur::Resultado::Cancelado) << caso.nome;
        ASSERT_EQ(mensagens.chamadas.size(), 1u) << caso.nome;
        EXPECT_EQ(mensagens.chamadas[0].numero, 226);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), "Data duplicada: " + caso.digitado) << caso.nome;
    }
    // A free date is written; a date no calendar has cancels with 215: a day February lacks, a
    // month or a day typed that no date has, which the completion of a partial date would have
    // taken for the session's month or the 1st, and a date with a letter in it.
    mensagens.Limpa();
    std::string livre = DataDeSerial(hoje + 10);
    EXPECT_EQ(c.AlteraDataConta(b, livre), CadastroLalur::Resultado::Gravado);
    EXPECT_TRUE(mensagens.chamadas.empty());
    for (const char* digitado : {"31/02/2024", "15/13/2025", "00/05/2025", "1o/05/2025", "abc"}) {
        mensagens.Limpa();
        std::string conta = digitado, movimento = digitado;
        EXPECT_EQ(c.AlteraDataConta(b, conta), CadastroLalur::Resultado::Cancelado) << digitado;
        EXPECT_EQ(c.AlteraDataMovimento(a, mov, movimento), CadastroLalur::Resultado::Cancelado) << digitado;
        // One 215 from the account and one from the movement: both date fields judge the text by
        // the same rule.
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{215, 215})) << digitado;
    }
    const auto lista = c.CarregaLista();
    ASSERT_EQ(lista.size(), 2u);
    // The account keeps the one free date that was accepted; the refused texts tried after it
    // changed nothing.
    EXPECT_EQ(lista[1].data, hoje + 10);
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    EXPECT_EQ(movs[0].data, mov);
}

// A date typed while another station, inside its write, gives that date to another account of the
// book or to another movement of the account: the change waits for the company, judges the date
// inside its transaction and refuses it with 226 once the transaction is undone; nothing changes.
TEST_F(CadastroLalurTeste, DataDuplicadaNaEsperaRecusadaCom226) {
    CadastroLalur c(*sessao, 46);
    const long a = c.IncluiConta();
    const long b = c.IncluiConta();
    const long mov = c.IncluiMovimento(a);
    // Nobody holds this date yet when the edit starts. It becomes taken only by the other
    // station's write, so a check made before the wait would let it through.
    const long livre = hoje + 20;
    struct Caso {
        const char* nome;
        std::function<void(Sessao&)> acao;
        std::function<CadastroLalur::Resultado(std::string&)> altera;
    };
    // Each case pairs what the other station does with the change tried here. The first gives
    // livre to account b, the second adds a movement on livre + 1 to account a.
    const std::vector<Caso> casos = {
        {"conta",
         [&](Sessao& o) {
             // The row is reached through the other station's session, so this station's cursors
             // stay where they were.
             db::Tabela& t = *o.Fonte.TabLalur;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(b)});
             t.Edit();
             t.Define(db::campos::Lalur::Data, db::Valor(livre));
             t.Update();
         },
         [&](std::string& t) { return c.AlteraDataConta(a, t); }},
        {"movimento",
         [&](Sessao& o) {
             Insere(*o.Fonte.TabPeriodos, {{db::campos::Periodos::Registro, db::Valor(a)},
                                           {db::campos::Periodos::Data, db::Valor(livre + 1)},
                                           {db::campos::Periodos::Historico, db::Valor("Outra")},
                                           {db::campos::Periodos::Valor, db::Valor(0.0)}});
         },
         [&](std::string& t) { return c.AlteraDataMovimento(a, mov, t); }},
    };
    // This message double also notes the transaction level at which each message is shown, which
    // the fixture's usual one is not asked for here.
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    long data = livre;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        caixas.Limpa();
        erros.registros.clear();
        sessao->Conexao->LiberaLeituras();
        // The date advances with each pass, livre and then livre + 1, and has to match the date
        // its case writes on the other station. Reordering the cases would break that pairing.
        const std::string digitado = DataDeSerial(data++);
        // Starts as Gravado, so the test fails if the change is never run.
        CadastroLalur::Resultado r = CadastroLalur::Resultado::Gravado;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& o) {
                k.acao(o);
                return true;
            },
            [&] {
                std::string texto = digitado;
                r = k.altera(texto);
                return r == CadastroLalur::Resultado::Gravado;
            },
            &naEspera);
        // Unless the change really met the other station's write, the refusal below would prove
        // nothing about waiting.
        EXPECT_TRUE(naEspera);
        EXPECT_EQ(r, CadastroLalur::Resultado::Cancelado);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{226});
        EXPECT_EQ(caixas.chamadas[0].texto, "Data duplicada: " + digitado);
        // One message, shown at level 0: the transaction was already undone, so no other station
        // is held up while the user reads the box.
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_TRUE(erros.registros.empty());
    }
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    EXPECT_EQ(conta.data, hoje);
    // The second movement is the one the other station added; it stays, and the movement edited
    // here keeps its date.
    ASSERT_EQ(movs.size(), 2u);
    EXPECT_EQ(movs[0].data, mov);
    // The double is local to this test and the session outlives it, so the fixture's messages are
    // put back before it goes out of scope.
    sessao->Mensagens = &mensagens;
}

// A field typed while another station, inside its write, deletes the row (the account or the
// movement) and commits as the edit waits for the company: the row is found again inside the
// edit's write, and the edit is cancelled with the lookup's 112 once it is undone, no box up while
// it held the company, no error, nothing made again.
TEST_F(CadastroLalurTeste, LinhaApagadaNaEsperaRecusadaCom112) {
    CadastroLalur c(*sessao, 46);
    struct Caso {
        const char* nome;
        // It also decides the check at the end: with only the movement deleted, the account can
        // still be loaded.
        bool movimento;  // the other station deletes the movement (else the account and its movements)
        std::function<CadastroLalur::Resultado(long conta, long mov)> altera;
    };
    // Declared outside the cases because their lambdas capture it by reference and run later, in
    // the loop.
    double valor = 0;
    const std::vector<Caso> casos = {
        {"data da conta", false,
         [&](long conta, long) {
             std::string t = DataDeSerial(hoje + 40);
             return c.AlteraDataConta(conta, t);
         }},
        {"valor da conta", false, [&](long conta, long) { return c.AlteraValorConta(conta, "12,50", valor); }},
        {"descrição da conta", false,
         [&](long conta, long) {
             std::string t = "Outra";
             return c.AlteraDescricaoConta(conta, t);
         }},
        {"data do movimento", true,
         [&](long conta, long mov) {
             std::string t = DataDeSerial(hoje + 41);
             return c.AlteraDataMovimento(conta, mov, t);
         }},
        {"histórico do movimento", true,
         [&](long conta, long mov) {
             std::string t = "Outro";
             return c.AlteraHistorico(conta, mov, t);
         }},
        {"valor do movimento", true, [&](long conta, long mov) { return c.AlteraValorMovimento(conta, mov, "3,00", valor); }},
    };
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case deletes rows, so each gets an account and a movement of its own. Accounts left
        // by the movement cases push later ones a few days ahead, far from hoje + 40, so no date
        // clash can hide the missing row.
        const long conta = c.IncluiConta();
        const long mov = c.IncluiMovimento(conta);
        ASSERT_GT(mov, 0);
        caixas.Limpa();
        erros.registros.clear();
        sessao->Conexao->LiberaLeituras();
        CadastroLalur::Resultado r = CadastroLalur::Resultado::Gravado;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& o) {
                db::Tabela& p = *o.Fonte.TabPeriodos;
                p.Index("PrimaryKey");
                // A movement's key is its account and its date, and mov is that date.
                p.Seek("=", {db::Valor(conta), db::Valor(mov)});
                if (p.NoMatch()) return false;
                // The movement goes in every case. The account cases go on to delete the account
                // as well, so no movement is left without one.
                p.Delete();
                if (k.movimento) return true;
                db::Tabela& t = *o.Fonte.TabLalur;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(conta)});
                if (t.NoMatch()) return false;
                t.Delete();
                return true;
            },
            [&] {
                r = k.altera(conta, mov);
                return r == CadastroLalur::Resultado::Gravado;
            },
            &naEspera);
        EXPECT_TRUE(naEspera);
        EXPECT_EQ(r, CadastroLalur::Resultado::Cancelado);
        EXPECT_EQ(caixas.Numeros(), std::vector<int>{112});
        // The guard keeps the first item from being read when no message came. An ASSERT would end
        // the test and leave the remaining cases untried.
        if (!caixas.chamadas.empty()) {
            EXPECT_EQ(caixas.chamadas[0].texto, "Registro não encontrado.");
        }
        EXPECT_TRUE(caixas.ForaDeTransacao());
        EXPECT_TRUE(erros.registros.empty());
        // A cancelled edit must leave no transaction open, or the next case would start inside it.
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        ContaLalur lida;
        std::vector<MovimentoLalur> movs;
        EXPECT_EQ(c.CarregaRazao(conta, lida, movs), k.movimento);
        // The account's only movement was deleted in each case, so the list is empty whether or
        // not the account remains; a cancelled edit must not bring the row back.
        EXPECT_TRUE(movs.empty());
    }
    sessao->Mensagens = &mensagens;
}

// A movement added to an account another station deletes (with its movements) inside its write,
// committed while the addition waits for the company: the account is found again inside the
// addition's write, and the addition is refused with the lookup's 112 once it is undone; no
// movement of a gone account is left behind, no box up while it held the company, no error.
TEST_F(CadastroLalurTeste, MovimentoDeContaApagadaNaEsperaRecusadoCom112) {
    CadastroLalur c(*sessao, 46);
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    const long conta = c.IncluiConta();
    ASSERT_GT(conta, 0);
    sessao->Conexao->LiberaLeituras();
    // Starts at a value that is neither a date nor the refusal, so the 0 expected below must come
    // from IncluiMovimento itself.
    long mov = -1;
    bool naEspera = false;
    OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [&](Sessao& o) {
            db::Tabela& t = *o.Fonte.TabLalur;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(conta)});
            if (t.NoMatch()) return false;
            // The account has no movements yet, so deleting its own row is enough here.
            t.Delete();
            return true;
        },
        [&] {
            mov = c.IncluiMovimento(conta);
            return mov > 0;
        },
        &naEspera);
    sessao->Mensagens = &mensagens;
    EXPECT_TRUE(naEspera);
    EXPECT_EQ(mov, 0);
    EXPECT_EQ(caixas.Numeros(), std::vector<int>{112});
    if (!caixas.chamadas.empty()) {
        EXPECT_EQ(caixas.chamadas[0].texto, "Registro não encontrado.");
    }
    EXPECT_TRUE(caixas.ForaDeTransacao());
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    db::Tabela& p = *sessao->Fonte.TabPeriodos;
    p.Index("PrimaryKey");
    // Date 0 comes before any real date, so this lands on the account's first movement if it has
    // one. Otherwise it finds nothing or a row of a later account, and the check accepts each of
    // these.
    p.Seek(">=", {db::Valor(conta), db::Valor(0L)});
    EXPECT_TRUE(p.NoMatch() || p.Eof() || p.Campo(db::campos::Periodos::Registro).ComoLong() != conta);
}

TEST_F(CadastroLalurTeste, ValoresDigitados) {
    CadastroLalur c(*sessao, 46);
    const long reg = c.IncluiConta();
    const long mov = c.IncluiMovimento(reg);
    struct Caso {
        const char* digitado;
        CadastroLalur::Resultado resultado;
        double valor;
    };
    // Without a comma the point is the decimal mark, so "1.234" is 1.234 and is rounded to 1.23.
    // With a comma the point separates thousands, so "1.234,56" is 1234.56. A letter O among the
    // zeros makes the whole text no number.
    for (const Caso& caso : {Caso{"1.234", CadastroLalur::Resultado::Gravado, 1.23},
                             Caso{"1.234,56", CadastroLalur::Resultado::Gravado, 1234.56},
                             Caso{"abc", CadastroLalur::Resultado::Cancelado, 99.0},
                             Caso{"1.5OO,00", CadastroLalur::Resultado::Cancelado, 99.0},
                             Caso{"-5", CadastroLalur::Resultado::Cancelado, -5.0}}) {
        // The 99 shows whether the method touched the output. Text that is no number leaves it
        // alone, while "-5" is read and handed back as -5 before being refused, so a caller must
        // go by the result and not by the value.
        double v = 99;
        EXPECT_EQ(c.AlteraValorConta(reg, caso.digitado, v), caso.resultado) << caso.digitado;
        EXPECT_DOUBLE_EQ(v, caso.valor) << caso.digitado;
        // The same texts must be accepted or refused on a movement; v is reused here and only the
        // result is compared.
        EXPECT_EQ(c.AlteraValorMovimento(reg, mov, caso.digitado, v), caso.resultado) << caso.digitado;
    }
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    ASSERT_TRUE(c.CarregaRazao(reg, conta, movs));
    EXPECT_DOUBLE_EQ(conta.saldo, 1234.56);  // the last accepted amount; letters and the negative were refused
    EXPECT_DOUBLE_EQ(movs.at(0).valor, 1234.56);
    // A movement that is gone: message 112, cancelled.
    double v = 0;
    // No movement of the account has this date, so the amount is valid and the row is what is
    // missing.
    EXPECT_EQ(c.AlteraValorMovimento(reg, mov + 50, "1", v), CadastroLalur::Resultado::Cancelado);
    EXPECT_TRUE(mensagens.Mostrou(112));
}

TEST_F(CadastroLalurTeste, TextosCortadosEm50) {
    CadastroLalur c(*sessao, 46);
    const long reg = c.IncluiConta();
    const long mov = c.IncluiMovimento(reg);
    // 51 characters, of which the cut keeps 50: the 48 x's and "çã". These letters take two bytes
    // each in UTF-8, so a cut at 50 bytes would already stop after the "ç".
    std::string desc = std::string(48, 'x') + "çãõ";
    // The leading spaces are removed before the cut. In the other order only 48 h's would be
    // stored instead of 50.
    std::string hist = "  " + std::string(60, 'h');
    EXPECT_EQ(c.AlteraDescricaoConta(reg, desc), CadastroLalur::Resultado::Gravado);
    EXPECT_EQ(c.AlteraHistorico(reg, mov, hist), CadastroLalur::Resultado::Gravado);
    // The cut text is handed back through the argument, so the caller can show exactly what was
    // stored.
    EXPECT_EQ(desc, std::string(48, 'x') + "çã");
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    ASSERT_TRUE(c.CarregaRazao(reg, conta, movs));
    EXPECT_EQ(conta.descricao, desc);
    EXPECT_EQ(movs.at(0).historico, std::string(50, 'h'));
}

TEST_F(CadastroLalurTeste, RemocoesDeContasEMovimentos) {
    CadastroLalur c(*sessao, 46);
    // The movements fall on three days in a row. Removing the first and the third below leaves the
    // one of 200, which shows that rows are picked by date and not as a range.
    const long a = ContaComMovimentos(c, "500", {"100", "200", "50"});
    const long b = ContaComMovimentos(c, "80", {"10"});
    ContaLalur conta;
    std::vector<MovimentoLalur> movs;
    sessao->Fonte.TabPeriodos->Index("");  // another user of the shared cursor left it without index
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    ASSERT_EQ(movs.size(), 3u);
    // Removing movements never removes the account.
    ASSERT_TRUE(c.RemoveMovimentos({{a, movs[0].data}, {a, movs[2].data}}));
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    ASSERT_EQ(movs.size(), 1u);
    EXPECT_DOUBLE_EQ(movs[0].valor, 200.0);
    // Removing an account removes all its movements and nothing of the other account.
    ASSERT_TRUE(c.RemoveContas({a}));
    EXPECT_FALSE(c.CarregaRazao(a, conta, movs));
    EXPECT_EQ(c.CarregaLista().size(), 1u);
    ASSERT_TRUE(c.CarregaRazao(b, conta, movs));
    EXPECT_EQ(movs.size(), 1u);
    // This counts the whole table, so the movement of account b is the only one left and none of
    // account a was orphaned.
    EXPECT_EQ(sessao->Fonte.TabPeriodos->RecordCount(), 1);
    EXPECT_TRUE(erros.registros.empty());
}

// A removal refused part-way (the second account's movement) takes back what was removed before
// it, and the failure is reported.
TEST_F(CadastroLalurTeste, RemocaoRecusadaNoMeioNaoRemoveNada) {
    CadastroLalur c(*sessao, 46);
    const long a = ContaComMovimentos(c, "500", {"100", "200"});
    const long b = ContaComMovimentos(c, "80", {"10"});
    const std::string tabela = sessao->Fonte.BancoFonte->NomeQualificado("Periodos");
    // The trigger refuses only the movements of account b, so the work on account a succeeds
    // first. In SQLite, RAISE(ABORT) undoes the failing statement and leaves the transaction open,
    // so the earlier deletions come back only if the removal rolls back. A temporary trigger
    // belongs to this connection.
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_movimento BEFORE DELETE ON " + tabela +
                             " WHEN OLD.\"Registro\" = " + std::to_string(b) +
                             " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    ContaLalur conta;
    std::vector<MovimentoLalur> movs, movsB;
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    // The movements of b go to a list of their own because the date of each account is needed for
    // the mixed removal below.
    ASSERT_TRUE(c.CarregaRazao(b, conta, movsB));
    // The order matters: a must be processed before b, or there would be nothing to take back.
    EXPECT_FALSE(c.RemoveContas({a, b}));
    EXPECT_FALSE(c.RemoveMovimentos({{a, movs[0].data}, {b, movsB[0].data}}));
    // The trigger is dropped before the checks; what they count was settled by the two refused
    // calls.
    sessao->Conexao->Executa("DROP TRIGGER recusa_movimento");
    // One report for each refused call.
    EXPECT_EQ(erros.registros.size(), 2u);
    EXPECT_EQ(c.CarregaLista().size(), 2u);
    ASSERT_TRUE(c.CarregaRazao(a, conta, movs));
    EXPECT_EQ(movs.size(), 2u);
    // Two movements of account a and one of account b, as before the refusals.
    EXPECT_EQ(sessao->Fonte.TabPeriodos->RecordCount(), 3);
}

TEST_F(CadastroLalurTeste, NomeDaEmpresaBuscadoMesmoComOCursorNoFim) {
    db::Tabela& e = *sessao->TabEmpresas;
    e.Index("PrimaryKey");
    e.Seek("=", {db::Valor(kEmpresa)});
    ASSERT_FALSE(e.NoMatch());
    // Read while the cursor is on the company, to compare with what the register finds after the
    // cursor has left it.
    const std::string nome = e.Campo("Nome").ComoTexto();
    e.MoveLast();
    e.MoveNext();  // past the end, as the company picker's walk leaves it
    // There is no current record now, so the name can only be right if the register looks the
    // company up itself instead of reading the cursor where it stands.
    CadastroLalur c(*sessao, 140);
    EXPECT_EQ(c.NomeEmpresaImpressao(), nome);
}

}  // namespace
}  // namespace ledra::teste
