// The four fixed-width files: records of the worked examples byte for byte, exact widths with
// accented and foreign characters, the selection rules, the counts and the end message, and the
// check before a run.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CamposTabelas.h"
#include "platform/text/Codificacao.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/In86.h"

namespace ledra::teste {
namespace {

namespace cp = db::campos;
namespace fs = std::filesystem;

std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }

class In86Teste : public EcdTeste {
protected:
    void SetUp() override { Abre(2005); }

    // A posted entry with its number and one history for both sides.
    long Entrada(long registro, int mes, int dia, int lote, long debite, long credite, double valor,
                 const std::string& historico, const Divisao& dd = {}, const Divisao& dc = {}) {
        Lancamento(mes, dia, lote, debite && credite ? "A" : debite ? "D" : "C", debite, credite, valor, dd, dc, 0,
                   registro);
        for (auto campo : {cp::Lancamentos::HstDebi1, cp::Lancamentos::HstCred1})
            DefineLancamento(registro, campo, db::Valor(historico));
        for (auto campo : {cp::Lancamentos::HstDebi2, cp::Lancamentos::HstCred2})
            DefineLancamento(registro, campo, db::Valor(""));
        DefineLancamento(registro, cp::Lancamentos::Contabilizado, db::Valor("S"));
        return registro;
    }
    void Centro(const std::string& codigo, const std::string& descricao) {
        db::Tabela& t = *sessao->Fonte.TabCentros;
        t.AddNew();
        t.Define(cp::Centros::Centro, db::Valor(codigo));
        t.Define(cp::Centros::Descricao, db::Valor(descricao));
        t.Update();
    }
    static OpcoesIn86 So(std::initializer_list<int> tipos) {
        OpcoesIn86 o;
        o.Marcado.fill(false);
        for (int t : tipos) o.Marcado[static_cast<size_t>(t)] = true;
        return o;
    }
    // The records of a file (bytes), checking that each one ends in CR LF and has `largura` bytes.
    std::vector<std::string> Arquivo(int tipo, size_t largura) {
        const std::string bytes = LeArquivo(CaminhoArquivoIn86(*sessao, tipo));
        std::vector<std::string> r;
        size_t i = 0;
        while (i < bytes.size()) {
            const size_t f = bytes.find("\r\n", i);
            EXPECT_NE(f, std::string::npos) << "record without CR LF";
            if (f == std::string::npos) break;
            r.push_back(bytes.substr(i, f - i));
            EXPECT_EQ(r.back().size(), largura) << r.back();
            i = f + 2;
        }
        return r;
    }
};

TEST_F(In86Teste, LancamentosECentrosDoExemplo) {
    Conta(15, "3.1.01.0005", "ALUGUEL", "A", "D", 4);
    Conta(2, "1.1.01.0001", "CAIXA", "A", "D", 1);
    Conta(7, "1.1.02.0001", "BANCO", "A", "D", 1);
    Centro("01.001", "administração");
    Centro("01.002", "vendas");
    Entrada(4711, 3, 15, 12, 15, 2, 1250, "aluguel de março", {{"01.001", 750}, {"01.002", 500}});
    Entrada(4712, 3, 16, 7, 7, 0, 300, "depósito bancário");

    const ResultadoIn86 r = GeraArquivosIn86(*sessao, So({kIn86Lancamentos, kIn86Centros}));
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(r.Registros[kIn86Lancamentos], 4);
    EXPECT_EQ(r.Registros[kIn86Centros], 2);

    const std::string aluguel = texto::ParaWindows1252("Aluguel de Março") + B(134);
    const std::vector<std::string> esperado = {
        "15032005" "3.1.01.0005" + B(17) + "01.001" + B(22) + "1.1.01.0001" + B(17) +
            "00000000000075000" "D" "000000004711" "032005001001" + aluguel,
        "15032005" "3.1.01.0005" + B(17) + "01.002" + B(22) + "1.1.01.0001" + B(17) +
            "00000000000050000" "D" "000000004711" "032005001001" + aluguel,
        "15032005" "1.1.01.0001" + B(17) + B(28) + "3.1.01.0005" + B(17) +
            "00000000000125000" "C" "000000004711" "032005001001" + aluguel,
        "16032005" "1.1.02.0001" + B(17) + B(28) + B(28) +
            "00000000000030000" "D" "000000004712" "032005000007" + texto::ParaWindows1252("Depósito Bancário") + B(133),
    };
    EXPECT_EQ(Arquivo(kIn86Lancamentos, 284), esperado);
    const std::vector<std::string> centros = {
        "31122005" "01.001" + B(22) + texto::ParaWindows1252("Administração") + B(32),
        "31122005" "01.002" + B(22) + "Vendas" + B(39),
    };
    EXPECT_EQ(Arquivo(kIn86Centros, 81), centros);
    EXPECT_EQ(r.Resumo, "Arquivo(s) gerado(s) com sucesso.\r\n\r\nLançamentos: 4\r\nCentros de custo: 2\r\n");
    EXPECT_TRUE(mensagens.Mostrou(1309));
}

TEST_F(In86Teste, NumeracaoDasPartidasLadosForaDoPlanoEHistoricos) {
    Conta(1, "1.1.01.0001", "CAIXA", "A", "D", 1);
    Conta(2, "3.1.01.0001", "VENDAS", "A", "C", 4);
    Entrada(1, 1, 5, 1, 1, 2, 10, "venda");
    Entrada(2, 1, 6, 1, 1, 2, 10, "venda");
    const long naoContabilizado = Entrada(3, 1, 7, 1, 1, 2, 10, "venda");
    DefineLancamento(naoContabilizado, cp::Lancamentos::Contabilizado, db::Valor("N"));
    const long marcado = Entrada(4, 1, 8, 1, 1, 2, 10, "venda");
    DefineLancamento(marcado, cp::Lancamentos::Deletado, db::Valor("S"));
    Entrada(5, 2, 1, 3, 1, 2, 10, "venda");
    // A credit code missing from the chart; a history with a tab, a "|" and a character outside
    // the code page (one "?", so the record keeps its width).
    // Its split is not looked up, so its centre does not reach the centre file.
    Entrada(6, 2, 2, 3, 1, 99, 20, "pago\tem|dinheiro Ω", {}, {{"09.999", 20}});
    Entrada(7, 2, 3, 3, 0, 0, 5, "nada");
    // A centre registered without a description refuses the run, which writes nothing; one not
    // registered at all takes the standard text.
    Centro("02.001", "  ");
    Entrada(8, 2, 4, 3, 1, 2, 10, "venda", {{"02.002", 4}, {"02.001", 6}});
    const ResultadoIn86 recusa = GeraArquivosIn86(*sessao, So({kIn86Lancamentos, kIn86Centros}));
    EXPECT_EQ(recusa.Mensagem, kMensagemDescricoesIn86);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Centro de custo 02.001");
    for (int tipo = 1; tipo <= 4; ++tipo) EXPECT_FALSE(std::filesystem::exists(CaminhoArquivoIn86(*sessao, tipo)));
    db::Tabela& registro = *sessao->Fonte.TabCentros;
    registro.Index("PrimaryKey");
    registro.Seek("=", {db::Valor("02.001")});
    ASSERT_FALSE(registro.NoMatch());
    registro.Edit();
    registro.Define(cp::Centros::Descricao, db::Valor("ADMINISTRACAO"));
    registro.Update();

    const ResultadoIn86 r = GeraArquivosIn86(*sessao, So({kIn86Lancamentos, kIn86Centros}));
    const auto linhas = Arquivo(kIn86Lancamentos, 284);
    ASSERT_EQ(linhas.size(), 11u);
    auto chave = [](const std::string& l) { return l.substr(122, 12); };
    EXPECT_EQ(chave(linhas[0]), "012005001001");
    EXPECT_EQ(chave(linhas[2]), "012005001002");
    EXPECT_EQ(chave(linhas[4]), "022005001003");  // numbering runs on across months
    EXPECT_EQ(chave(linhas[6]), "022005001004");
    // The side outside the chart: its record has blank account and history, and the other
    // side shows a blank contra account.
    EXPECT_EQ(linhas[6].substr(64, 28), B(28));
    EXPECT_EQ(linhas[6].substr(134), "Pago Em|dinheiro ?" + B(132));
    EXPECT_EQ(linhas[7].substr(8, 28), B(28));
    EXPECT_EQ(linhas[7].substr(109, 1), "C");
    EXPECT_EQ(linhas[7].substr(134), B(150));
    EXPECT_EQ(linhas[8].substr(36, 6), "02.001");
    EXPECT_EQ(linhas[9].substr(36, 6), "02.002");
    const std::string semDescricao = texto::ParaWindows1252("Centro de Custo Sem Descrição") + B(16);
    const std::vector<std::string> centros = {"31122005" "02.001" + B(22) + "Administracao" + B(32),
                                              "31122005" "02.002" + B(22) + semDescricao};
    EXPECT_EQ(Arquivo(kIn86Centros, 81), centros);
    EXPECT_EQ(r.ForaDoPlano, 1);
    EXPECT_EQ(r.Resumo, "Arquivo(s) gerado(s) com sucesso.\r\n\r\nLançamentos: 11\r\n"
                        "Lançamentos com conta fora do plano de contas: 1\r\nCentros de custo: 2\r\n");
}

TEST_F(In86Teste, PlanoESaldosDoExemplo) {
    Conta(1, "1", "ativo", "S", "D", 1);
    Conta(2, "1.1.01.0001", "   caixa geral", "A", "D", 1);
    Conta(3, "1.1.01.0002", "sem valores", "A", "D", 1);
    Conta(4, "1.1.01.0003", "só valor60", "A", "D", 1);
    // Stored with a leading blank: both files write it trimmed (and the chart's order puts it first).
    Conta(5, " 2.1.01.0001", "fornecedor de peças e serviços Ω do norte e nordeste", "A", "C", 2);
    DefinePlano(4, cp::Plano::Valor60, db::Valor(1.0));
    for (long c : {1L, 2L}) {
        DefinePlano(c, cp::Plano::SaldoInicial, db::Valor(1000.0));
        DefinePlano(c, db::PosicaoMesPlano(3, db::ColunaMes::Debito), db::Valor(250.5));
        DefinePlano(c, db::PosicaoMesPlano(3, db::ColunaMes::Credito), db::Valor(1300.0));
    }
    // Movement in January only, back to zero at its end.
    DefinePlano(5, db::PosicaoMesPlano(1, db::ColunaMes::Debito), db::Valor(80.0));
    DefinePlano(5, db::PosicaoMesPlano(1, db::ColunaMes::Credito), db::Valor(80.0));

    const ResultadoIn86 r = GeraArquivosIn86(*sessao, So({kIn86Plano, kIn86Saldos}));
    const auto plano = Arquivo(kIn86Plano, 110);
    ASSERT_EQ(plano.size(), 4u);
    EXPECT_EQ(plano[0].substr(8, 57), "2.1.01.0001" + B(17) + "A" "2.1.01" + B(22));
    EXPECT_EQ(plano[0].substr(65), texto::ParaWindows1252("Fornecedor de Peças E Serviços ? do Norte E N"));
    EXPECT_EQ(plano[1], "31122005" "1" + B(27) + "S" + B(28) + "Ativo" + B(40));
    EXPECT_EQ(plano[2], "31122005" "1.1.01.0001" + B(17) + "A" "1.1.01" + B(22) + "Caixa Geral" + B(34));
    EXPECT_EQ(plano[3].substr(8, 11), "1.1.01.0003");

    const auto saldos = Arquivo(kIn86Saldos, 106);
    // Caixa: every month (its opening is never zero); the January-only account: January alone.
    ASSERT_EQ(saldos.size(), 13u);
    EXPECT_EQ(saldos[3], "01032005" "1.1.01.0001" + B(17) +
                             "00000000000100000" "D" "00000000000025050" "00000000000130000" "00000000000004950" "C");
    EXPECT_EQ(saldos[0], "01012005" "2.1.01.0001" + B(17) + std::string(17, '0') + "C" "00000000000008000"
                              "00000000000008000" + std::string(17, '0') + "C");
    EXPECT_EQ(r.Resumo, "Arquivo(s) gerado(s) com sucesso.\r\n\r\nContas do plano: 4\r\nRegistros de saldos: 13\r\n");
}

TEST_F(In86Teste, AnoSemLancamentosEVerificacaoAntesDaExecucao) {
    // Nothing ticked.
    EXPECT_EQ(GeraArquivosIn86(*sessao, So({})).Mensagem, 220);

    // A file of the year that cannot be written: 204 with its path, and nothing of the others
    // is created or emptied, ticked or not.
    const fs::path plano = CaminhoArquivoIn86(*sessao, kIn86Plano);
    RaizTemporaria::GravaBytes(plano, "anterior");
    fs::create_directory(CaminhoArquivoIn86(*sessao, kIn86Saldos));
    mensagens.Limpa();
    ResultadoIn86 r = GeraArquivosIn86(*sessao, So({kIn86Lancamentos}));
    EXPECT_EQ(r.Mensagem, 204);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_NE(mensagens.chamadas[0].textos[0].find("SRF86_Saldo_2005.Txt"), std::string::npos);
    EXPECT_EQ(LeArquivo(plano), "anterior");
    EXPECT_FALSE(fs::exists(CaminhoArquivoIn86(*sessao, kIn86Lancamentos)));
    fs::remove(CaminhoArquivoIn86(*sessao, kIn86Saldos));

    // No to the question: nothing written.
    mensagens.respostas = {RespostaNao};
    r = GeraArquivosIn86(*sessao, So({kIn86Lancamentos, kIn86Centros}));
    EXPECT_EQ(r.Mensagem, 0);
    EXPECT_FALSE(fs::exists(CaminhoArquivoIn86(*sessao, kIn86Lancamentos)));

    // A journal without entries: both files written empty, then 202.
    mensagens.Limpa();
    r = GeraArquivosIn86(*sessao, So({kIn86Lancamentos, kIn86Centros}));
    EXPECT_EQ(r.Mensagem, 202);
    EXPECT_TRUE(mensagens.Mostrou(202));
    EXPECT_EQ(LeArquivo(CaminhoArquivoIn86(*sessao, kIn86Lancamentos)), "");
    EXPECT_TRUE(fs::exists(CaminhoArquivoIn86(*sessao, kIn86Centros)));
    EXPECT_EQ(LeArquivo(plano), "anterior");
    EXPECT_EQ(NomeArquivoIn86(*sessao, kIn86Centros), "Fonte007\\SRF86_Custo_2005.Txt");
}

}  // namespace
}  // namespace ledra::teste
