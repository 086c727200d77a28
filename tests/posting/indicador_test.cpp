// The daily debit-equals-credit indicator and its file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/CamposTabelas.h"
#include "platform/text/Codificacao.h"
#include "posting/IndicadorDC.h"
#include "posting/PostingTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class IndicadorTeste : public PostingTeste {
protected:
    // The side letter follows from which accounts are non-zero: both give "A", only the debit "D",
    // only the credit "C". The posted flag is then set straight on the entry, without running the
    // posting.
    long Postado(int mes, int dia, int lote, long deb, long cred, double valor) {
        const long r = Entrada(mes, dia, lote, deb && cred ? "A" : (deb ? "D" : "C"), deb, cred, valor);
        DefineLancamento(r, campos::Lancamentos::Contabilizado, db::Valor("S"));
        return r;
    }
    // Messages are cleared first, so what a test reads afterwards comes from this run alone.
    ResultadoIndicador Roda(const std::string& de, const std::string& ate) {
        mensagens.Limpa();
        return IndicadorDC(*sessao, DataSerial(de), DataSerial(ate), 10);
    }
};

TEST_F(IndicadorTeste, DiasEquilibradosNaoSaoListados) {
    Postado(3, 2, 1, kCaixa, kFornecedor, 10);
    // As doubles, 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so day 3 balances only if the sums
    // are rounded before they are compared.
    Postado(3, 3, 1, kCaixa, 0, 0.1);
    Postado(3, 3, 1, kCaixa, 0, 0.2);
    Postado(3, 3, 1, 0, kFornecedor, 0.3);
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_TRUE(r.Dias.empty());
    // Balanced days still count their entries, and the two-sided one of day 2 counts once: 1 + 3 =
    // 4.
    EXPECT_EQ(r.Contados, 4);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1309});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), mensagens.TextoMensagem(1216, "4"));
}

TEST_F(IndicadorTeste, DiaDesequilibradoComLoteOuVarios) {
    Entrada(3, 5, 3, "D", kCaixa, 0, 99);  // not posted: ignored, even first in the index
    Postado(3, 5, 7, kCaixa, 0, 10);
    // Day 6 has 10 of debit in batch 3 against 4 of credit in batch 7, so it is listed with
    // several batches and a difference of 6.
    Postado(3, 6, 3, kCaixa, 0, 10);
    Postado(3, 6, 7, 0, kFornecedor, 4);
    const long marcado = Postado(3, 7, 1, kCaixa, 0, 5);
    // Posted but marked as deleted, this entry keeps day 7 out of both the list and the count.
    DefineLancamento(marcado, campos::Lancamentos::Deletado, db::Valor("S"));
    Postado(4, 1, 1, kCaixa, 0, 5);  // outside the period
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    ASSERT_EQ(r.Dias.size(), 2u);
    EXPECT_EQ(r.Dias[0].Dia, 5);
    EXPECT_EQ(r.Dias[0].Lote, 7);
    EXPECT_FALSE(r.Dias[0].VariosLotes);
    EXPECT_DOUBLE_EQ(r.Dias[0].Diferenca, 10);
    EXPECT_TRUE(r.Dias[1].VariosLotes);
    EXPECT_DOUBLE_EQ(r.Dias[1].Debitos, 10);
    EXPECT_DOUBLE_EQ(r.Dias[1].Creditos, 4);
    EXPECT_DOUBLE_EQ(r.Dias[1].Diferenca, 6);
    EXPECT_EQ(r.Contados, 3);
}

TEST_F(IndicadorTeste, LimiteDeLinhasEInterrupcao) {
    for (int d = 1; d <= 5; ++d) Postado(3, d, 1, kCaixa, 0, 1);
    // Five days do not balance; the run stops at the limit with message 65 and keeps the three
    // days already listed.
    sessao->MaxLinhasRelatorio = 3;
    ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_EQ(r.Mensagem, 65);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "3");
    EXPECT_EQ(r.Dias.size(), 3u);

    // The stop is requested before the run begins, so it ends with 1213 although the limit of 3 is
    // still in force.
    ControleExecucao parar{true};
    mensagens.Limpa();
    r = IndicadorDC(*sessao, DataSerial("01/03/2024"), DataSerial("31/03/2024"), 10, &parar);
    EXPECT_EQ(r.Mensagem, 1213);
}

TEST_F(IndicadorTeste, MesSemLancamentosNadaConta) {
    Postado(5, 1, 1, kCaixa, 0, 1);
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_TRUE(r.Dias.empty());
    EXPECT_EQ(r.Contados, 0);
    EXPECT_EQ(r.Mensagem, 1309);
}

TEST_F(IndicadorTeste, ArquivoDeLarguraFixa) {
    // Measured in Windows-1252, where an accented letter takes one byte instead of the two of
    // UTF-8.
    EXPECT_EQ(texto::ParaWindows1252(CabecalhoIndicadorDC()).size(), 66u);
    DiaDiferenca d{3, 7, 5, false, 1234.5, 0, 1234.5};
    const std::string l = LinhaIndicadorDC(d);
    // The columns are month, batch and day, in that order.
    EXPECT_EQ(l.substr(0, 12), " 03  005  07");
    EXPECT_EQ(l.substr(12, 18), std::string(10, ' ') + "1.234,50");
    EXPECT_EQ(l.size(), 66u);
    // 1e15 is written 1.000.000.000.000.000,00, 24 characters; the column drops the leading
    // "1.000." and the line keeps its width.
    DiaDiferenca varios{3, 7, 5, true, 1e15, 0, 1e15};
    const std::string v = LinhaIndicadorDC(varios);
    EXPECT_EQ(v.substr(4, 5), "+ de ");
    EXPECT_EQ(v.size(), 66u);
    EXPECT_EQ(v.substr(12, 18), "000.000.000.000,00");  // the rightmost 18 characters

    Sessao& s = *sessao;
    s.PastaPrograma = raiz.Base() / "programa";
    std::filesystem::create_directories(s.PastaPrograma);
    ASSERT_TRUE(GravaIndicadorDC(s, {d}));
    // Binary mode keeps each CR LF as written, so the comparison is byte for byte.
    std::ifstream in(ArquivoIndicadorDC(s), std::ios::binary);
    const std::string tudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tudo, texto::ParaWindows1252(CabecalhoIndicadorDC()) + "\r\n" + l + "\r\n");
    // A folder that cannot be written: reported, false.
    s.PastaPrograma = "/proc/nao-existe";
    mensagens.Limpa();
    EXPECT_FALSE(GravaIndicadorDC(s, {d}));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{23});
}

}  // namespace
}  // namespace ledra::teste
