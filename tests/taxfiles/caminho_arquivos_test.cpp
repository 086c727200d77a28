// The tax files over a year left mid-way on a way back into a closed month: written as the books
// stand, but never called done while the record of the ways has closings to make again or entries
// to type again; and the ECF's refusal naming every closing to make again by date.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CaminhoDeVolta.h"
#include "core/CaminhoDoRegistro.h"
#include "core/Datas.h"
#include "core/RegistroCaminhos.h"
#include "data/RelatorioErros.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "maintenance/Eliminacao.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "support/RelatorioErrosTeste.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/Fcont.h"
#include "taxfiles/In86.h"
#include "taxfiles/Manad.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
using namespace ledra::grade;

class CaminhoArquivos : public EcdTeste {
protected:
    void Prepara() {
        Sessao& s = *sessao;
        if (s.DireitosUsuario.size() < 200) s.DireitosUsuario.resize(200, '\0');
        std::fill(s.DireitosUsuario.begin(), s.DireitosUsuario.begin() + 199, 'L');
        s.VisorErros = &visor;
        s.RelogioSistema = [this] {
            return static_cast<double>(SerialDeDia(2025, 3, 5)) + (14 * 3600 + 22 * 60 + segundos_++) / 86400.0;
        };
    }
    void TearDown() override {
        if (sessao) {
            sessao->VisorErros = nullptr;
            sessao->RelogioSistema = nullptr;
        }
        EcdTeste::TearDown();
    }
    int segundos_ = 7;
    VisorRelatorioGuardado visor;

    std::string Lista() const { return CaminhoListaAposApuracao(*sessao, sessao->FonteAtual).string(); }
    fs::path Registro() const {
        return CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, sessao->AnoAtual, sessao->MoedaAtual);
    }
    static std::string Sob(const std::string& texto) {
        const size_t i = texto.find(", sob ");
        return i == std::string::npos ? std::string() : texto.substr(i + 6, 19);
    }
    // The entry taken out of batch 995 as the texts say: unposted and marked in the batch window of
    // its month, then the month eliminated (Ferramentas > Eliminar registros, Mês ativo).
    void TiraDoLote995(int mes, long registro) {
        Sessao& s = *sessao;
        s.MesAtual = mes;
        s.PeriodoAtual = Format(mes, "00") + "/" + std::to_string(ano);
        s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);
        GradeLancamentos g(TipoGrade::Lote);
        ASSERT_TRUE(g.CarregaLote(s, kLoteAposApuracaoEcd));
        long linha = g.LinhaDoRegistro(1, registro);
        ASSERT_EQ(ContabilizaLinhas(s, g, 1, {{linha, linha}}, linha, kLoteAposApuracaoEcd, false), 1);
        GradeLancamentos h(TipoGrade::Lote);
        ASSERT_TRUE(h.CarregaLote(s, kLoteAposApuracaoEcd));
        linha = h.LinhaDoRegistro(1, registro);
        ASSERT_EQ(MarcaLinhasDelecao(s, h, 1, {{linha, linha}}, linha, kLoteAposApuracaoEcd), 1);
        Eliminacao e(s);
        EscopoEliminacao escopo;
        escopo.Opcao = OpcaoMesAtivo;
        ASSERT_EQ(e.Executa(EliminarLancamentos, escopo), ResultadoManutencao::Concluido);
    }
    bool ApuraMes(int mes) {
        return Apura(mes, UltimoDiaMes(Format(mes, "00") + "/" + std::to_string(ano)), "3.2.01.0001", "4",
                     "5.1.01.0001");
    }
    bool DesapuraMes(int mes) { return Desapura(mes, "4", "5.1.01.0001"); }
    ResultadoManad Manad() {
        PedidoManad p;
        p.MesInicial = 1;
        p.MesFinal = 12;
        return GeraManad(*sessao, p);
    }
};

// The IN 86's journal file alone.
OpcoesIn86 LancamentosIn86() {
    OpcoesIn86 o;
    o.Marcado.fill(false);
    o.Marcado[static_cast<size_t>(kIn86Lancamentos)] = true;
    return o;
}

ConfiguracaoEcf EcfTrimestral() {
    ConfiguracaoEcf c;
    c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
              "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
    c.CodigoMunicipio = {"3550308", "2062", "4712100"};
    c.Cmb10[1] = 0;  // "T = Trimestral"
    return c;
}

// A year closed on 30/06 and 31/12 (a sale of August after the first): the undo of 30/06 refused
// with its way (31/12 first), then 31/12 and 30/06 undone, and the way stopped there. The MANAD is
// written, the books as they stand, but its last text names the two closings to make again, the
// way and the record's file instead of its success; with 31/12 made again (June's skipped), so do
// the ECD's, the ECF's, the FCONT's drawn from the ECD and the IN 86's. The record deleted, on purpose, each ends
// as done.
TEST_F(CaminhoArquivos, ArquivosNoMeioDoCaminho) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(ApuraMes(6)) << ::testing::PrintToString(mensagens.Numeros());
    Lancamento(8, 5, 1, "A", kCaixaPP, kVendasPP, 800);
    Contabiliza(8, 8);
    ASSERT_TRUE(ApuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    EXPECT_FALSE(DesapuraMes(6));
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1472});
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(DesapuraMes(6)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(fs::exists(Registro()));

    auto caminho = [&](const std::string& resta, const std::string& via) {
        return "O ano está no meio de um caminho de volta por um mês fechado, com " + resta +
               ", e o arquivo leva os livros como estão agora: termine o caminho e gere o arquivo de novo (" + via +
               "). Se desistiu dele de propósito, apague o registro desse caminho (" + Registro().string() +
               ") e gere o arquivo de novo.";
    };
    const std::string abra = "abra os meses 06, 07, 08, 09, 10, 11 e 12/2018 pelo cadeado do período (Seleção > "
                             "Período de lançamento) e faça de novo, nesta ordem, as apurações de 30/06/2018 e "
                             "31/12/2018 (Processo > Apuração de resultado)";
    mensagens.Limpa();
    ResultadoManad manad = Manad();
    EXPECT_TRUE(manad.Gerado) << manad.Mensagem << Relatorio();
    EXPECT_EQ(manad.Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, kMsgArquivoGeradoNoCaminho);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Arquivo magnético do LEDRA gerado.\n\n" +
                  caminho("as apurações de 30/06/2018 e 31/12/2018 desfeitas e ainda não feitas de novo", abra));

    // The ECD over the year refuses on its I030 date, whose closing the way had undone: the
    // refusal names what is left and the way.
    mensagens.Limpa();
    ResultadoEcd semFim;
    EXPECT_TRUE(Gera(Configuracao('G'), &semFim).empty());
    EXPECT_EQ(semFim.Mensagem, kMsgArquivoGeradoNoCaminho) << Relatorio();
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().texto,
              MontaTextoMensagem(5360, "31/12/2018", "nenhuma") +
                  "\n\nO ano está no meio de um caminho de volta por um mês fechado, com as apurações de 30/06/2018 "
                  "e 31/12/2018 desfeitas e ainda não feitas de novo: termine o caminho (" + abra +
                  ") e gere o arquivo de novo. Se desistiu dele de propósito, apague o registro desse caminho (" +
                  Registro().string() + ") e gere o arquivo de novo.");

    // The year's end made again, June's skipped: the ECD stands on its year end, and is not done.
    ASSERT_NO_FATAL_FAILURE(AbreMeses(12));
    ASSERT_TRUE(ApuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    const std::string desfazer = "desfaça antes a apuração de 31/12/2018 (Processo > Apuração de resultado, aba "
                                 "Desapuração); depois " + abra;
    mensagens.Limpa();
    ResultadoEcd ecd;
    EXPECT_FALSE(Gera(Configuracao('G'), &ecd).empty()) << ecd.Mensagem;
    EXPECT_EQ(ecd.Mensagem, kMsgArquivoGeradoNoCaminho) << Relatorio();
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, kMsgArquivoGeradoNoCaminho);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Arquivo(s) gerado(s).\n\n" +
                  caminho("a apuração de 30/06/2018 desfeita e ainda não feita de novo", desfazer));
    const std::string junho = caminho("a apuração de 30/06/2018 desfeita e ainda não feita de novo", desfazer);
    mensagens.Limpa();
    manad = Manad();
    EXPECT_EQ(manad.Mensagem, kMsgArquivoGeradoNoCaminho);
    ConfiguracaoEcf anual = EcfTrimestral();
    anual.Cmb10[1] = 1;  // "A = Anual"
    mensagens.Limpa();
    ResultadoEcf ecf = GeraEcf(*sessao, anual);
    EXPECT_TRUE(ecf.Gerado) << ecf.Mensagem << Relatorio();
    EXPECT_EQ(ecf.Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    // Its own last words (six accounts without a referential account) stay, before the way's.
    const std::string semReferencial = MontaTextoMensagem(kMensagemEcfSemReferencial, "6");
    EXPECT_EQ(mensagens.chamadas.back().texto, semReferencial + "\n\n" + junho);
    // The FCONT drawn from that ECD, and the IN 86's files of the year, the same.
    const fs::path fcont = sessao->PastaDados / "FCONT.Txt";
    mensagens.Limpa();
    ResultadoSped derivado = GeraFcont(*sessao, ecd.Arquivo, fcont, OpcoesFcont());
    EXPECT_TRUE(derivado.Gerado);
    EXPECT_EQ(derivado.Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().texto, "Arquivo do FCONT gerado.\n\n" + junho);
    mensagens.Limpa();
    ResultadoIn86 in86 = GeraArquivosIn86(*sessao, LancamentosIn86());
    EXPECT_EQ(in86.Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().texto.rfind("Arquivo(s) gerado(s).\r\n\r\n", 0), 0u)
        << mensagens.chamadas.back().texto;
    EXPECT_NE(mensagens.chamadas.back().texto.find("\n\n" + junho), std::string::npos)
        << mensagens.chamadas.back().texto;

    fs::remove(Registro());
    mensagens.Limpa();
    EXPECT_FALSE(Gera(Configuracao('G'), &ecd).empty());
    EXPECT_EQ(ecd.Mensagem, 1220) << Relatorio();
    EXPECT_EQ(mensagens.chamadas.back().texto, "Arquivo(s) gerado(s) com sucesso.");
    mensagens.Limpa();
    manad = Manad();
    EXPECT_EQ(manad.Mensagem, 1309);
    EXPECT_EQ(mensagens.chamadas.back().texto, "Arquivo magnético do LEDRA bem sucedido.");
    mensagens.Limpa();
    ecf = GeraEcf(*sessao, anual);
    EXPECT_EQ(ecf.Mensagem, kMensagemEcfSemReferencial);
    EXPECT_EQ(mensagens.chamadas.back().texto, semReferencial);
    mensagens.Limpa();
    derivado = GeraFcont(*sessao, ecd.Arquivo, fcont, OpcoesFcont());
    EXPECT_TRUE(derivado.Gerado);
    EXPECT_EQ(derivado.Mensagem, 0);
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    in86 = GeraArquivosIn86(*sessao, LancamentosIn86());
    EXPECT_EQ(in86.Mensagem, 1309);
    EXPECT_EQ(mensagens.chamadas.back().texto.rfind("Arquivo(s) gerado(s) com sucesso.", 0), 0u);
}

// A way given and never begun (the undo of 30/06 refused by 31/12's closing, its way recorded,
// nothing taken out or undone on its word): the record has nothing left, and the MANAD ends with its own success.
TEST_F(CaminhoArquivos, CaminhoDadoENuncaComecadoDeixaOSucesso) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(ApuraMes(6)) << ::testing::PrintToString(mensagens.Numeros());
    Lancamento(8, 5, 1, "A", kCaixaPP, kVendasPP, 800);
    Contabiliza(8, 8);
    ASSERT_TRUE(ApuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    EXPECT_FALSE(DesapuraMes(6));
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1472});
    ASSERT_TRUE(fs::exists(Registro()));
    mensagens.Limpa();
    const ResultadoManad manad = Manad();
    EXPECT_TRUE(manad.Gerado) << manad.Mensagem << Relatorio();
    EXPECT_EQ(manad.Mensagem, 1309);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().texto, "Arquivo magnético do LEDRA bem sucedido.");
}

// A book closed every month, with revenues of batch 995 after 31/03 and 31/08. The undo of 31/03
// refused (the later closings first), its way followed: August's entry taken out and the closings
// from 31/12 to 30/04 undone; the undo of 31/03 refused again (March's entry), March's entry taken
// out and the closings of March, February and January undone; the months opened. The quarterly
// ECF's refusal, over a year mid-way, names the way to finish first, as the other files refused
// so do (not its own advice alone, to undo every closing of the year): every closing to make again
// by date, each month's entry right after its closing.
TEST_F(CaminhoArquivos, EcfNomeiaAsApuracoesARefazerComLancamentos) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    for (int m = 1; m <= 12; ++m) Lancamento(m, 5, 1, "A", kCaixaPP, kVendasPP, 100.0 * m);
    Contabiliza();
    long marco = 0, agosto = 0;
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(ApuraMes(m)) << m << ::testing::PrintToString(mensagens.Numeros());
        if (m == 3) marco = LancamentoAposApuracao(3, 31, kCaixaPP, kVendasPP, 33);
        if (m == 8) agosto = LancamentoAposApuracao(8, 31, kCaixaPP, kVendasPP, 88);
    }
    mensagens.Limpa();
    EXPECT_FALSE(DesapuraMes(3));
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1472});
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(8, agosto));
    for (int m = 12; m >= 4; --m) ASSERT_TRUE(DesapuraMes(m)) << m << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    EXPECT_FALSE(DesapuraMes(3));
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{204});
    ASSERT_NO_FATAL_FAILURE(TiraDoLote995(3, marco));
    for (int m = 3; m >= 1; --m) ASSERT_TRUE(DesapuraMes(m)) << m << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_NO_FATAL_FAILURE(AbreMeses(1));

    mensagens.Limpa();
    EXPECT_EQ(GeraEcf(*sessao, EcfTrimestral()).Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, kMsgArquivoGeradoNoCaminho);
    const std::string texto = mensagens.chamadas.back().texto;
    const std::string lancamentos = "os lançamentos " + Format(marco, "000000") + " de 31/03/2018 no valor de 33,00 e " +
                                    Format(agosto, "000000") + " de 31/08/2018 no valor de 88,00, do lote 995 (após apuração), ";
    const size_t sob = texto.find(", sob ");
    ASSERT_NE(sob, std::string::npos) << texto;
    const std::string blocos = texto.substr(sob + 6, texto.find(", para digitar", sob) - sob - 6);
    EXPECT_EQ(texto,
              MontaTextoMensagem(kMensagemTrimestresSemApuracao, "T01, T02, T03 e T04", "nenhuma") +
                  "\n\nO ano está no meio de um caminho de volta por um mês fechado, com " + lancamentos +
                  "tirados e ainda não digitados de novo e as apurações de 31/01/2018, 28/02/2018, 31/03/2018, "
                  "30/04/2018, 31/05/2018, 30/06/2018, 31/07/2018, 31/08/2018, 30/09/2018, 31/10/2018, 30/11/2018 e "
                  "31/12/2018 desfeitas e ainda não feitas de novo: termine o caminho (" + lancamentos +
                  "já tirados, estão listados em " + Lista() + ", sob " + blocos +
                  ", para digitar de novo; faça de novo, nesta ordem, as apurações de 31/01/2018, 28/02/2018 e "
                  "31/03/2018 (Processo > Apuração de resultado); logo depois da apuração de 31/03/2018 e antes da "
                  "seguinte, digite de novo no lote 995 o lançamento " + Format(marco, "000000") +
                  " de 31/03/2018 no valor de 33,00; depois faça de novo, nesta ordem, as apurações de 30/04/2018, "
                  "31/05/2018, 30/06/2018, 31/07/2018 e 31/08/2018 (Processo > Apuração de resultado); logo depois "
                  "da apuração de 31/08/2018 e antes da seguinte, digite de novo no lote 995 o lançamento " +
                  Format(agosto, "000000") + " de 31/08/2018 no valor de 88,00; depois faça de novo, nesta ordem, as "
                  "apurações de 30/09/2018, 31/10/2018, 30/11/2018 e 31/12/2018 (Processo > Apuração de resultado)) e "
                  "gere o arquivo de novo. Se desistiu dele de propósito, apague o registro desse caminho (" +
                  Registro().string() + ") e gere o arquivo de novo.");
    // Both blocks that listed them named, the later first.
    EXPECT_NE(blocos.find(" e "), std::string::npos) << blocos;
}

}  // namespace
}  // namespace ledra::teste
