// Posting, unposting and resetting runs over the journal.
#include <gtest/gtest.h>

#include "data/CamposTabelas.h"
#include "data/SomatoriasAno.h"
#include "platform/text/Codificacao.h"
#include "posting/PostingTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::ColunaMes;

// Runs the posting, the unposting and the reset of balances over journal entries built by the
// fixture, and compares what is stored before and after. Entrada and Divide create unposted
// entries; a run then moves their amounts into the balances and turns their flags from "N" to "S",
// or back. Fotografa captures the balance rows, and Diferencas returns an empty text when two
// captures agree, which is how the tests show that a run wrote nothing or was fully undone. Flag,
// Saldo, Relatorio and the recorded messages cover the rest of the result. The one session is
// shared by each step of a test, so the order of the runs matters.
class ProcessamentoTeste : public PostingTeste {};

// The first field of the choice picks the period: 0 takes the session's current month, 1 the whole
// year, 2 the typed dates. The fourth field says whether the typed lots count; with 0 they are
// ignored and the range is 0 to 999, so "005" to "003" passes in the first case and is refused
// with 1168 in the last.
TEST_F(ProcessamentoTeste, EscolhaDoPeriodoELotes) {
    Sessao& s = *sessao;
    s.MesAtual = 2;  // 2024: leap year
    struct Caso {
        EscolhaProcesso e;
        int mensagem;
        std::string de, ate;
        int loteDe, loteAte;
    };
    const Caso casos[] = {
        {{0, "", "", 0, "005", "003"}, 0, "01/02/2024", "29/02/2024", 0, 999},
        {{1, "", "", 1, "005", "007"}, 0, "01/01/2024", "31/12/2024", 5, 7},
        {{2, "10/03/2024", "12/03/2024", 0}, 0, "10/03/2024", "12/03/2024", 0, 999},
        {{2, "", "12/03/2024", 0}, 1165, "", "", 0, 0},
        {{2, "10/03/2024", "", 0}, 1166, "", "", 0, 0},
        {{2, "12/03/2024", "10/03/2024", 0}, 1167, "", "", 0, 0},
        {{0, "", "", 1, "005", "003"}, 1168, "", "", 0, 0},
    };
    for (const Caso& c : casos) {
        ParametrosProcesso p;
        EXPECT_EQ(ValidaParametros(s, c.e, p), c.mensagem);
        // A refused choice has no parameters worth comparing, so the zeros and empty dates in
        // those cases are mere fillers.
        if (c.mensagem) continue;
        EXPECT_EQ(DataDeSerial(p.DataInicial), c.de);
        EXPECT_EQ(DataDeSerial(p.DataFinal), c.ate);
        EXPECT_EQ(p.LoteInicial, c.loteDe);
        EXPECT_EQ(p.LoteFinal, c.loteAte);
    }
    // A typed lot is padded to three digits. Text that is no number becomes "000", while a
    // negative number gives way to the second argument, here "012".
    EXPECT_EQ(FormataLoteDigitado("7", "012"), "007");
    EXPECT_EQ(FormataLoteDigitado("abc", "012"), "000");
    EXPECT_EQ(FormataLoteDigitado("-5", "012"), "012");
    // The arguments are entry, lot, month and day, in that order, padded to 8, 3, 2 and 2 digits
    // and separated by tabs.
    EXPECT_EQ(LinhaErroLancamento(1234, 7, 3, 5, "texto"), "00001234\t007\t03\t05\ttexto");
}

TEST_F(ProcessamentoTeste, ContabilizarEDescontabilizarOMesVoltaOsSaldos) {
    Sessao& s = *sessao;
    const long a = Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100.10);
    const long b = Entrada(3, 20, 2, "D", kBanco, 0, 50.0);
    const long c = Entrada(3, 31, 1, "A", kCentros, kFornecedor, 30.0);
    // The two centre shares, 20 and 10, add up to the entry's debit of 30.
    Divide(c, "D", "01.001", 20.0);
    Divide(c, "D", "00.000", 10.0);
    // The first day after the period: it must stay unposted, and its 9.00 must not reach April's
    // balance.
    const long abril = Entrada(4, 1, 1, "A", kCaixa, kFornecedor, 9.0);
    // The year's sums pending, stored: a posting leaves the sums as they were and the mark too.
    GravaMarcaSomatoria(s, true);
    // The pending mark lives in the store and in the session; both are set so that they agree
    // before the run.
    s.SomatoriaPendente = true;
    const Foto antes = Fotografa();

    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    EXPECT_EQ(r.Processados, 3);
    EXPECT_EQ(r.Erros, 0);
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_TRUE(mensagens.Mostrou(1309));
    EXPECT_EQ(s.TabFontes->Campo("SomaPendente").ComoTexto(), "S");
    for (long e : {a, b, c}) EXPECT_EQ(Flag(e), "S");
    EXPECT_EQ(Flag(abril), "N");
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), 100.10);
    // The parent accounts collect what their children receive: 100.10 + 50 + 30 = 180.10 on the
    // debit side. The credit side gets 100.10 + 30 = 130.10, because the entry of 50 has no credit
    // account.
    EXPECT_DOUBLE_EQ(Saldo(kAtivo, 3, ColunaMes::Debito), 180.10);
    EXPECT_DOUBLE_EQ(Saldo(kPassivo, 3, ColunaMes::Credito), 130.10);
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 4, ColunaMes::Debito), 0);
    EXPECT_NE(Fotografa(), antes);
    // The report holds only its heading.
    ASSERT_EQ(Relatorio().size(), 1u);

    // Posting again counts the entries already posted without writing.
    const Foto postado = Fotografa();
    // Processados counts entries found in the wanted state, not entries changed: it is 3 again
    // although a second posting would have doubled the balances.
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Processados, 3);
    EXPECT_EQ(Diferencas(Fotografa(), postado), "");

    // Unposting must take back each amount, parents and centres included, to match the capture
    // made before the first posting.
    const ResultadoProcesso d = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), false);
    EXPECT_EQ(d.Processados, 3);
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    for (long e : {a, b, c}) EXPECT_EQ(Flag(e), "N");
}

// Each bad entry breaks one rule and has its own day, so the report's order and each message can
// be tied to one entry.
TEST_F(ProcessamentoTeste, ProblemasVaoAoRelatorioNaOrdem) {
    Sessao& s = *sessao;
    DefinePlano(kBanco, campos::Plano::Deletado, db::Valor("S"));  // marked account
    const long ok = Entrada(4, 2, 1, "A", kCaixa, kFornecedor, 10);
    const long marcado = Entrada(4, 3, 1, "A", kCaixa, kFornecedor, 10);
    DefineLancamento(marcado, campos::Lancamentos::Deletado, db::Valor("S"));
    const long inexistente = Entrada(4, 4, 1, "A", 99, kFornecedor, 10);
    const long sintetica = Entrada(4, 5, 1, "A", kCaixa, kPassivo, 10);
    const long contaMarcada = Entrada(4, 6, 1, "D", kBanco, 0, 10);
    // A type "A" entry needs both accounts; the missing credit account is the problem here,
    // whereas a type "D" entry may leave it at 0.
    const long lado = Entrada(4, 7, 1, "A", kCaixa, 0, 10);
    const long zero = Entrada(4, 8, 1, "A", kCaixa, kFornecedor, 0);
    // April has no 31st. The run must still pick the entry up, though the period ends on the 30th,
    // and report it instead of passing over it.
    const long dia31 = Entrada(4, 31, 1, "A", kCaixa, kFornecedor, 10);
    // This entry and the one of May use the missing account 99 on purpose: if the lot or the date
    // filter let either through, the error count would be 8 instead of 7.
    const long foraDoLote = Entrada(4, 9, 5, "A", 99, kFornecedor, 10);
    const long maio = Entrada(5, 1, 1, "A", 99, kFornecedor, 10);
    s.TabFontes->Edit();
    s.TabFontes->Define("SomaPendente", db::Valor("N"));
    s.TabFontes->Update();
    // The session says pending while the store says "N", so a run that stored the session's mark
    // would show up as an "S" in the last check.
    s.SomatoriaPendente = true;
    mensagens.Limpa();

    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/04/2024", "30/04/2024", 0, 3), true);
    EXPECT_EQ(r.Processados, 1);
    EXPECT_EQ(r.Erros, 7);
    EXPECT_EQ(r.Mensagem, 1405);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, 1405);
    // The closing message carries the entries posted first, then the entries refused.
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "1");
    EXPECT_EQ(mensagens.chamadas.back().textos.at(1), "7");
    EXPECT_EQ(Flag(ok), "S");
    for (long e : {marcado, inexistente, sintetica, contaMarcada, lado, zero, dia31, foraDoLote, maio})
        EXPECT_EQ(Flag(e), "N");

    const auto linhas = Relatorio();
    // Builds the expected report line: lot 1 and month 4 are fixed, and the message text is
    // converted to Windows-1252 because the report is compared in that encoding.
    auto linha = [&](long e, int dia, int n) {
        return LinhaErroLancamento(e, 1, 4, dia, "") + texto::ParaWindows1252(mensagens.TextoMensagem(n));
    };
    const std::vector<std::string> esperado{
        texto::ParaWindows1252(mensagens.TextoMensagem(10954)),
        linha(marcado, 3, 10958),     linha(inexistente, 4, 1153), linha(sintetica, 5, 1156),
        linha(contaMarcada, 6, 10955), linha(lado, 7, 10959),       linha(zero, 8, 1139),
        linha(dia31, 31, 10957),
    };
    EXPECT_EQ(linhas, esperado);
    // A run with problems does not store the sums-pending flag.
    EXPECT_EQ(s.TabFontes->Campo("SomaPendente").ComoTexto(), "N");
}

// The marks are set after the posting. On an entry or account marked this way a posting is
// refused, but an unposting must go through, or the amounts already in the balances could not be
// taken out.
TEST_F(ProcessamentoTeste, DescontabilizarIgnoraAsMarcas) {
    Sessao& s = *sessao;
    const long e = Entrada(3, 2, 1, "A", kCaixa, kBanco, 10);
    ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    ASSERT_EQ(Flag(e), "S");
    DefineLancamento(e, campos::Lancamentos::Deletado, db::Valor("S"));
    DefinePlano(kBanco, campos::Plano::Deletado, db::Valor("S"));
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), false);
    EXPECT_EQ(r.Processados, 1);
    EXPECT_EQ(r.Erros, 0);
    EXPECT_EQ(Flag(e), "N");
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), 0);
}

TEST_F(ProcessamentoTeste, PaiQuebradoParaSoOsSeusLancamentos) {
    Sessao& s = *sessao;
    const long antes = Entrada(3, 1, 1, "A", kCaixa, kFornecedor, 10);
    const long quebrado = Entrada(3, 2, 1, "A", kSobQuebrada, kFornecedor, 25);
    const long depois = Entrada(3, 3, 1, "A", kBanco, kFornecedor, 5);
    // With chunks of one entry, the refused entry sits between two chunks that succeed, so the run
    // has to carry on after the failure.
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, nullptr, 1);
    EXPECT_EQ(r.Processados, 2);
    EXPECT_EQ(r.Erros, 1);
    EXPECT_EQ(Flag(antes), "S");
    EXPECT_EQ(Flag(quebrado), "N");
    EXPECT_EQ(Flag(depois), "S");
    EXPECT_DOUBLE_EQ(Saldo(kSobQuebrada, 3, ColunaMes::Debito), 0);
    // 10 + 5 = 15: the credit of 25 must not remain when the debit side of the same entry fails on
    // its way up through the parents.
    EXPECT_DOUBLE_EQ(Saldo(kFornecedor, 3, ColunaMes::Credito), 15);
    const auto linhas = Relatorio();
    ASSERT_EQ(linhas.size(), 2u);
    // A search backwards limited to position 0 tests that the line starts with the entry's prefix;
    // the size check below asks for a message after it.
    EXPECT_EQ(linhas[1].rfind(LinhaErroLancamento(quebrado, 1, 3, 2, ""), 0), 0u);
    EXPECT_NE(linhas[1].find("3"), std::string::npos);
    EXPECT_GT(linhas[1].size(), LinhaErroLancamento(quebrado, 1, 3, 2, "").size() + 3);
}

// May is closed. March is refused with 1460 because a later month is closed, while June, after the
// closed month, can still be posted. The index of MesesFechados is the month number.
TEST_F(ProcessamentoTeste, MesPosteriorFechadoNadaGrava) {
    Sessao& s = *sessao;
    const long e = Entrada(3, 2, 1, "A", kCaixa, kBanco, 10);
    const long junho = Entrada(6, 2, 1, "A", kCaixa, kBanco, 10);
    s.MesesFechados[5] = true;
    const Foto antes = Fotografa();
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Mensagem, 1460);
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_EQ(Flag(e), "N");
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/06/2024", "30/06/2024"), true).Processados, 1);
    EXPECT_EQ(Flag(junho), "S");
}

TEST_F(ProcessamentoTeste, SemLancamentoNoInicio202EORelatorioAnteriorFica) {
    Sessao& s = *sessao;
    Entrada(3, 2, 1, "A", 99, kBanco, 10);
    ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    const auto anterior = Relatorio();
    // The heading plus one line for the missing account 99. A run that finds no entries must leave
    // this report in place rather than start a new one.
    ASSERT_EQ(anterior.size(), 2u);
    mensagens.Limpa();
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/11/2024", "30/11/2024"), true).Mensagem, 202);
    EXPECT_TRUE(mensagens.Mostrou(202));
    EXPECT_EQ(Relatorio(), anterior);
}

TEST_F(ProcessamentoTeste, BlocosPequenosNaoPerdemOCaminho) {
    Sessao& s = *sessao;
    std::vector<long> e;
    // Nine entries in chunks of two make five chunks, the last holding one. The lots run 1, 2, 0,
    // 1 and so on, so lot order differs from date order; an entry skipped or taken twice at a
    // chunk's edge would move the total away from 1 + 2 + ... + 9 = 45.
    for (int d = 1; d <= 9; ++d) e.push_back(Entrada(3, d, d % 3, "A", kCaixa, kFornecedor, d));
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, nullptr, 2);
    EXPECT_EQ(r.Processados, 9);
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), 45);
    for (long n : e) EXPECT_EQ(Flag(n), "S");
}

TEST_F(ProcessamentoTeste, RecuperarEContabilizarDeNovoDaOPrimeiroResultado) {
    Sessao& s = *sessao;
    Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100.10);
    Entrada(3, 20, 2, "D", kBanco, 0, 50.0);
    const long c = Entrada(3, 31, 1, "A", kCentros, kFornecedor, 30.0);
    Divide(c, "D", "01.001", 20.0);
    Divide(c, "D", "00.000", 10.0);
    const long abril = Entrada(4, 1, 1, "A", kCaixa, kFornecedor, 9.0);
    ContabilizaLancamentos(s, Periodo("01/03/2024", "30/04/2024"), true);
    ASSERT_EQ(Flag(abril), "S");
    const Foto primeira = Fotografa();
    // A result-closing amount of March is cleared too.
    DefinePlano(kCaixa, db::PosicaoMesPlano(3, ColunaMes::Apuracao), db::Valor(3.0));
    mensagens.Limpa();

    // The reset works on whole months: the period covers the 15th to the 20th, yet the entries of
    // the 5th and the 31st are reset as well.
    const ResultadoProcesso r = RecuperaSaldos(s, Periodo("15/03/2024", "20/03/2024"));
    EXPECT_EQ(r.Mensagem, 1308);
    ASSERT_TRUE(mensagens.Mostrou(1308));
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), " 8");
    // The second count is March's three entries; April's is not among them. Both counts come with
    // a leading space.
    EXPECT_EQ(mensagens.chamadas.back().textos.at(1), " 3");
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), 0);
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Apuracao), 0);
    // The reset clears debit, credit and result closing, but leaves the Previsto column, the other
    // months and the amount at position 10 as they were.
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Previsto), 77);
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 4, ColunaMes::Debito), 9);
    EXPECT_DOUBLE_EQ(Fotografa().at({kCaixa, ""}).at(10).ComoDouble(), 500);
    EXPECT_EQ(Flag(abril), "S");
    EXPECT_EQ(Flag(c), "N");

    ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    // The capture predates the 3.0 written as result closing, so equality also depends on the
    // reset having cleared that amount.
    EXPECT_EQ(Diferencas(Fotografa(), primeira), "");
}

// The journal refuses the flags' reset after the balances were cleared: the balances and the flags
// stay as they were, and the failure is reported.
TEST_F(ProcessamentoTeste, RecuperarQueFalhaNoMeioNaoMudaNada) {
    Sessao& s = *sessao;
    const long c = Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100.10);
    ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    ASSERT_EQ(Flag(c), "S");
    const Foto antes = Fotografa();
    const std::string tabela = s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
    // ABORT undoes the failing statement alone and leaves the transaction open, so the cleared
    // balances come back only if the reset rolls its transaction back. The trigger is temporary
    // and belongs to this connection.
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_flag BEFORE UPDATE ON " + tabela +
                       " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    erros.registros.clear();
    const ResultadoProcesso r = RecuperaSaldos(s, Periodo("01/03/2024", "31/03/2024"));
    s.Conexao->Executa("DROP TRIGGER recusa_flag");
    EXPECT_NE(r.Mensagem, 1308);
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(Flag(c), "S");
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
}

TEST_F(ProcessamentoTeste, RecuperarSemLancamentosDoMesEmDianteSoLimpaContas) {
    Sessao& s = *sessao;
    Entrada(2, 5, 1, "A", kCaixa, kFornecedor, 10);
    ContabilizaLancamentos(s, Periodo("01/02/2024", "29/02/2024"), true);
    // A balance with no entry behind it: the reset must clear it even though the journal has
    // nothing from March on. It then ends with no message at all, and February keeps its 10.
    DefinePlano(kCaixa, db::PosicaoMesPlano(3, ColunaMes::Debito), db::Valor(4.0));
    mensagens.Limpa();
    const ResultadoProcesso r = RecuperaSaldos(s, Periodo("01/03/2024", "31/03/2024"));
    EXPECT_EQ(r.Mensagem, 0);
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), 0);
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 2, ColunaMes::Debito), 10);
}

// The posting and the reset of balances wait for the writer lock after they checked the
// session's padlocks: a month another station closed meanwhile (or since this session loaded its
// padlocks) stops them once the lock is theirs, with nothing written.
TEST_F(ProcessamentoTeste, AMonthClosedElsewhereStopsTheRunAfterItsWait) {
    Sessao& s = *sessao;
    const long e = Entrada(3, 2, 1, "A", kCaixa, kBanco, 10);
    s.Conexao->LiberaLeituras();
    GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
    // The session's copy of the padlocks is out of date here; without this, the refusal could come
    // from the first check instead of the reading made under the lock.
    ASSERT_FALSE(s.MesesFechados[3]);
    const Foto antes = Fotografa();
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Mensagem, 1461);
    // The session's copy is opened again so that the reset, too, has to find the closed month in
    // the store.
    s.MesesFechados = {};
    EXPECT_EQ(RecuperaSaldos(s, Periodo("01/03/2024", "31/03/2024")).Mensagem, 1461);
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_EQ(Flag(e), "N");
}

}  // namespace
}  // namespace ledra::teste
