// The books with a row limit above the rows a report sheet has: a book with more lines than the
// sheet holds ends at the sheet's last row as it ends at the row limit, and says so.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/workbook/Pasta.h"
#include "models/Parametros.h"
#include "reports/Livros.h"
#include "transfer/EstruturaTransferencia.h"
#include "transfer/Exportacao.h"
#include "support/LivrosTeste.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;

constexpr int kUltimaLinha = 16384;

struct Livro {
    int id;
    std::shared_ptr<planilha::Pasta> (*modelo)();
    void (*construtor)(ShellRelatorio&, long&);
    const char* nome;
    // the cell of a listed line in the book's columns
    int colunaLinha;
};
void PrintTo(const Livro& l, std::ostream* o) { *o << l.nome; }

// The bank, an account marked for the LALUR, and the revenues its lines credit.
class BancoTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Banco", "A", "D");
        Conta(30, "00030", "3.01", "Receitas", "A", "C");
        DefinePlano(10, db::campos::Plano::Selecionado, db::Valor("+"));
    }

    // `quantas` posted lines of the bank in March, in one write.
    void LinhasDoBanco(long quantas) {
        LinhasPostadas(quantas, 10, 30, [](long) { return 3; }, [](long) { return 1.0; });
    }
};

class FimDaPlanilhaTeste : public BancoTeste, public ::testing::WithParamInterface<Livro> {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        // more posted lines of the bank in March than a sheet has rows
        LinhasDoBanco(kUltimaLinha + 100);
    }
};

// The highest limit the preference file keeps: the book stops at the sheet's last row with the
// row-limit message telling the rows the report holds, and nothing goes to the error reporter.
TEST_P(FimDaPlanilhaTeste, LimiteAcimaDaPlanilhaParaNaUltimaLinha) {
    const Livro& l = GetParam();
    sessao->MaxLinhasRelatorio = 32767;
    Roda(l.id, l.modelo(), l.construtor, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.DataAcumulado = "01/03/2024";
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_TRUE(erros.registros.empty()) << l.nome << ": " << (erros.registros.empty() ? "" : erros.registros[0].descricao);
    ASSERT_EQ(Mensagens(), std::vector<int>{65}) << l.nome;
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16384 linhas: ele traz as linhas até esse limite.")
        << l.nome;
    EXPECT_NE(T(kUltimaLinha, l.colunaLinha), "") << l.nome;
    EXPECT_EQ(linhas, kUltimaLinha) << l.nome;
}

// A selection of more lines than ten sheets' worth: the selection tells the rows the report holds,
// once, and the report ends at the sheet's last row.
TEST_F(FimDaPlanilhaTeste, SelecaoAcimaDeDezPlanilhasDizOQueORelatorioTraz) {
    LinhasDoBanco(10 * kUltimaLinha);
    sessao->MaxLinhasRelatorio = 32767;
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_TRUE(erros.registros.empty());
    ASSERT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16384 linhas: ele traz as linhas até esse limite.");
    EXPECT_NE(T(kUltimaLinha, 1), "");
}

// The LALUR's lines fit on the sheet but its closing block, seven rows below its last line, would
// pass the sheet's end: the run stops before it, as at the limit.
TEST_F(BancoTeste, LalurCujoEncerramentoPassariaAUltimaLinha) {
    LinhasDoBanco(16362);
    sessao->MaxLinhasRelatorio = 32767;
    Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_TRUE(erros.registros.empty()) << (erros.registros.empty() ? "" : erros.registros[0].descricao);
    ASSERT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16384 linhas: ele traz as linhas até esse limite.");
    EXPECT_EQ(T(16380, 3), "L U C R O    R E A L");
    EXPECT_EQ(linhas, 16380);
}

// The export model of entries with more lines than a sheet has rows: its first page ends at the
// sheet's last row, and the run counts the rows its page holds, the rows the model keeps as the
// report's (not the person's higher limit).
TEST_F(FimDaPlanilhaTeste, ExportacaoContaAsLinhasQueAPaginaTem) {
    sessao->MaxLinhasRelatorio = 32767;
    std::shared_ptr<planilha::Pasta> modelo = ModeloInternoExportacao();
    modelo->SetTextSRC(kFolhaEstrutura, 2, 1, "{L001}");
    modelo->SetTextSRC(kFolhaEstrutura, 3, 1, "7");
    ArquivoExportacao guardadas;
    Roda(159, modelo, [&guardadas](ShellRelatorio& sh, long& l) { ExecutaExportacaoModelo(sh, l, guardadas); },
         [](ParametrosRelatorio& p) {
             Periodo(p, "01/03/2024", "31/03/2024");
             p.Modo = 3;
             p.Textos[1] = "0";
             p.Textos[2] = "0";
         });
    EXPECT_TRUE(erros.registros.empty()) << (erros.registros.empty() ? "" : erros.registros[0].descricao);
    EXPECT_EQ(guardadas.Linhas(), kUltimaLinha + 100);
    EXPECT_NE(T(kUltimaLinha, 1), "");
    EXPECT_EQ(linhas, kUltimaLinha);
    EXPECT_EQ(Grade().NumberSRC(kFolhaAuxiliar, 3, 1), kUltimaLinha);
}

INSTANTIATE_TEST_SUITE_P(Livros, FimDaPlanilhaTeste,
                         ::testing::Values(Livro{112, ModeloInternoRazao, MontaRazao, "razão", 3},
                                           Livro{111, ModeloInternoDiario, MontaDiario, "diário", 5},
                                           Livro{115, ModeloInternoLalur, MontaLalur, "lalur", 4},
                                           Livro{121, ModeloInternoAnalitico, MontaAnalitico, "analítico", 1}),
                         [](const ::testing::TestParamInfo<Livro>& i) { return std::to_string(i.param.id); });

}  // namespace
}  // namespace ledra
