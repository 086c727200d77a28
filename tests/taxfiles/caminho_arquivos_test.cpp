// The tax files over a year left mid-way on a way back into a closed month: written as the books
// stand, but never called done while the year holds closings undone by the way and the entries of
// batch 995 held with them; each names exactly what is held and says to make those closings again.
// A year with nothing held writes its files as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/RecusaNoCaminho.h"
#include "core/Retencao.h"
#include "data/RelatorioErros.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "support/RelatorioErrosTeste.h"
#include "support/RetencaoTeste.h"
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

    bool ApuraMes(int mes) {
        return Apura(mes, UltimoDiaMes(Format(mes, "00") + "/" + std::to_string(ano)), "3.2.01.0001", "4",
                     "5.1.01.0001");
    }
    bool DesapuraMes(int mes) { return Desapura(mes, "4", "5.1.01.0001"); }
    // The held closing of month `mes` as the run keeps it: its day, result account and history.
    ApuracaoRetida Retida(int mes) const {
        return {mes, UltimoDiaMes(Format(mes, "00") + "/" + std::to_string(ano)), "3.2.01.0001", "Apuração", false,
                "4", "5.1.01.0001"};
    }
    ResultadoManad Manad() {
        PedidoManad p;
        p.MesInicial = 1;
        p.MesFinal = 12;
        return GeraManad(*sessao, p);
    }
    std::string Ultima() const { return mensagens.chamadas.empty() ? std::string() : mensagens.chamadas.back().texto; }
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

// A year closed on 30/06 and 31/12 (a sale of August after the first), its ECD written whole. A way
// that changes December then ran: December's closing undone and held (its month left closed: the
// way opens it first), and a dividend typed into batch 995 on 31/12 held there, unposted. The MANAD, the FCONT drawn from that ECD and the IN 86
// are written, the books as they stand, but each ends naming the held closing and the held entry
// by number, day and amount and saying to make the closing again, instead of its success; the ECD,
// refused on its year end, names them after its refusal. With the hold gone, each ends as before.
TEST_F(CaminhoArquivos, ArquivosNoMeioDoCaminho) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(ApuraMes(6)) << ::testing::PrintToString(mensagens.Numeros());
    Lancamento(8, 5, 1, "A", kCaixaPP, kVendasPP, 800);
    Contabiliza(8, 8);
    ASSERT_TRUE(ApuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    ResultadoEcd inteira;
    EXPECT_FALSE(Gera(Configuracao('G'), &inteira).empty());
    ASSERT_EQ(inteira.Mensagem, 1220) << Relatorio();

    // What the way's run leaves: December's closing undone, the dividend unposted in batch 995.
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    const long dividendo = Lancamento(12, 31, kLoteAposApuracao, "A", kLucrosPP, kCaixaPP, 150);
    Retem(*sessao, {Retida(12)}, {{dividendo, 12, 31, kLucrosPP, kCaixaPP, 150.0, true, 0, 0}});

    const std::string retido =
        "O ano está no meio de um caminho de volta por um mês fechado, com a apuração de 31/12/2018 desfeita e ainda "
        "não feita de novo e, retido no lote 995 (após apuração) até a apuração do seu mês ser feita de novo, o "
        "lançamento " + Format(dividendo, "000000") + " de 31/12/2018 no valor de 150,00, e o arquivo leva os livros "
        "como estão agora: termine o caminho (abra o mês 12/2018 pelo cadeado do período (Seleção > Período de "
        "lançamento) e faça de novo a apuração de 31/12/2018 (Processo > Apuração de resultado): o lançamento retido "
        "volta com ela) e gere o arquivo de novo.";
    mensagens.Limpa();
    ResultadoManad manad = Manad();
    EXPECT_TRUE(manad.Gerado) << manad.Mensagem << Relatorio();
    EXPECT_EQ(manad.Mensagem, kMsgArquivoGeradoNoCaminho);
    EXPECT_EQ(Ultima(), "Arquivo magnético do LEDRA gerado.\n\n" + retido);

    // The ECD over the year refuses on its I030 date, whose closing the way undid: the refusal
    // names what is held and the way.
    mensagens.Limpa();
    ResultadoEcd ecd;
    EXPECT_TRUE(Gera(Configuracao('G'), &ecd).empty());
    EXPECT_EQ(ecd.Mensagem, kMsgArquivoGeradoNoCaminho) << Relatorio();
    // The way to finish first: the refusal's own advice comes after it.
    EXPECT_EQ(Ultima(), "O ano está no meio de um caminho de volta por um mês fechado, com a apuração de "
                        "31/12/2018 desfeita e ainda não feita de novo e, retido no lote 995 (após apuração) até a "
                        "apuração do seu mês ser feita de novo, o lançamento " + Format(dividendo, "000000") +
                        " de 31/12/2018 no valor de 150,00: termine o caminho (abra o mês 12/2018 pelo cadeado do "
                        "período (Seleção > Período de lançamento) e faça de novo a apuração de 31/12/2018 "
                        "(Processo > Apuração de resultado): o lançamento retido volta com ela) e gere o "
                        "arquivo de novo.\n\n" + MontaTextoMensagem(5360, "31/12/2018", "30/06/2018"));

    // The FCONT drawn from the whole year's ECD, and the IN 86's files of the year, the same.
    const fs::path fcont = sessao->PastaDados / "FCONT.Txt";
    mensagens.Limpa();
    ResultadoSped derivado = GeraFcont(*sessao, inteira.Arquivo, fcont, OpcoesFcont());
    EXPECT_TRUE(derivado.Gerado);
    EXPECT_EQ(derivado.Mensagem, kMsgArquivoGeradoNoCaminho);
    EXPECT_EQ(Ultima(), "Arquivo do FCONT gerado.\n\n" + retido);
    mensagens.Limpa();
    ResultadoIn86 in86 = GeraArquivosIn86(*sessao, LancamentosIn86());
    EXPECT_EQ(in86.Mensagem, kMsgArquivoGeradoNoCaminho);
    EXPECT_EQ(Ultima().rfind("Arquivo(s) gerado(s).\r\n\r\n", 0), 0u) << Ultima();
    EXPECT_NE(Ultima().find("\n\n" + retido), std::string::npos) << Ultima();

    // Nothing held: each file ends as it would (the ECD still refused, with its own words alone).
    SoltaRetencao(*sessao);
    mensagens.Limpa();
    manad = Manad();
    EXPECT_EQ(manad.Mensagem, 1309);
    EXPECT_EQ(Ultima(), "Arquivo magnético do LEDRA bem sucedido.");
    mensagens.Limpa();
    EXPECT_TRUE(Gera(Configuracao('G'), &ecd).empty());
    EXPECT_EQ(ecd.Mensagem, 5360);
    EXPECT_EQ(Ultima(), MontaTextoMensagem(5360, "31/12/2018", "30/06/2018"));
    mensagens.Limpa();
    derivado = GeraFcont(*sessao, inteira.Arquivo, fcont, OpcoesFcont());
    EXPECT_TRUE(derivado.Gerado);
    EXPECT_EQ(derivado.Mensagem, 0);
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    in86 = GeraArquivosIn86(*sessao, LancamentosIn86());
    EXPECT_EQ(in86.Mensagem, 1309);
    EXPECT_EQ(Ultima().rfind("Arquivo(s) gerado(s) com sucesso.", 0), 0u) << Ultima();
}

// A way refused and not followed (the undo of 30/06 refused by 31/12's closing) holds nothing:
// the MANAD ends with its own success.
TEST_F(CaminhoArquivos, CaminhoNaoSeguidoDeixaOSucesso) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(ApuraMes(6)) << ::testing::PrintToString(mensagens.Numeros());
    Lancamento(8, 5, 1, "A", kCaixaPP, kVendasPP, 800);
    Contabiliza(8, 8);
    ASSERT_TRUE(ApuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    // the refusal (1472) offers to do the way now (5990): answered Não
    mensagens.respostas = {RespostaOk, RespostaNao};
    ParametrosApuracao p;
    p.Modo = ModoDesapurar;
    p.Mes = 6;
    p.ContaInicial = "4";
    p.ContaFinal = "5.1.01.0001";
    p.PeriodosApurados = PeriodosApurados(*sessao);
    EXPECT_FALSE(ValidaApuracao(*sessao, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1472, 5990}));
    EXPECT_TRUE(LeRetencao(*sessao).Vazia()) << ::testing::PrintToString(mensagens.Numeros());
    mensagens.Limpa();
    const ResultadoManad manad = Manad();
    EXPECT_TRUE(manad.Gerado) << manad.Mensagem << Relatorio();
    EXPECT_EQ(manad.Mensagem, 1309);
    EXPECT_EQ(Ultima(), "Arquivo magnético do LEDRA bem sucedido.");
}

// A book closed every month, with revenues of batch 995 after 31/03 and 31/08. A way that changes
// January ran: every closing undone and held, March's entry and August's held unposted in batch
// 995, the months opened. The quarterly ECF's refusal names, after its own words, every held
// closing in order and both held entries by number, day and amount, and says to make the closings
// again (the entries come back with them), not its own advice alone.
TEST_F(CaminhoArquivos, EcfNomeiaAsApuracoesARefazerComLancamentos) {
    MontaEmpresaPatrimonioProprio(2018);
    Prepara();
    ASSERT_TRUE(DesapuraMes(12)) << ::testing::PrintToString(mensagens.Numeros());
    for (int m = 1; m <= 12; ++m) Lancamento(m, 5, 1, "A", kCaixaPP, kVendasPP, 100.0 * m);
    Contabiliza();
    const long marco = Lancamento(3, 31, kLoteAposApuracao, "A", kCaixaPP, kVendasPP, 33);
    const long agosto = Lancamento(8, 31, kLoteAposApuracao, "A", kCaixaPP, kVendasPP, 88);
    std::vector<ApuracaoRetida> apuracoes;
    for (int m = 12; m >= 1; --m) apuracoes.push_back(Retida(m));
    Retem(*sessao, apuracoes,
          {{agosto, 8, 31, kCaixaPP, kVendasPP, 88.0, true, 0, 0}, {marco, 3, 31, kCaixaPP, kVendasPP, 33.0, true, 0, 0}});

    mensagens.Limpa();
    EXPECT_EQ(GeraEcf(*sessao, EcfTrimestral()).Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, kMsgArquivoGeradoNoCaminho);
    const std::string datas = "31/01/2018, 28/02/2018, 31/03/2018, 30/04/2018, 31/05/2018, 30/06/2018, 31/07/2018, "
                              "31/08/2018, 30/09/2018, 31/10/2018, 30/11/2018 e 31/12/2018";
    EXPECT_EQ(Ultima(),
              "O ano está no meio de um caminho de volta por um mês fechado, com as apurações de " + datas +
                  " desfeitas e ainda não feitas de novo e, retidos no lote 995 (após apuração) até a apuração do seu "
                  "mês ser feita de novo, os lançamentos " + Format(marco, "000000") + " de 31/03/2018 no valor de "
                  "33,00 e " + Format(agosto, "000000") + " de 31/08/2018 no valor de 88,00: termine o caminho (faça "
                  "de novo, nesta ordem, as apurações de " + datas + " (Processo > Apuração de resultado): os "
                  "lançamentos retidos voltam com elas) e gere o arquivo de novo.\n\n" +
                  MontaTextoMensagem(kMensagemTrimestresSemApuracao, "T01, T02, T03 e T04", "nenhuma"));
}

}  // namespace
}  // namespace ledra::teste
