// Standard entries: saving the card's entry as one, deleting codes with their split, the row texts.
#include <gtest/gtest.h>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

class Padrao : public FichaTeste {
protected:
    std::unique_ptr<Ficha> Card() {
        auto f = std::make_unique<Ficha>(*sessao, 7, true);
        f->PrimeiraAtivacao();
        f->Dados.Valor = 100;
        f->Dados.Documento = "NF";
        EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10030"));
        EXPECT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
        f->Dados.Historico = {"", "deb 1", "deb 2", "cred 1", "cred 2"};
        return f;
    }
    std::string Split(long codigo) {
        std::string r;
        db::Tabela& t = *sessao->Fonte.TabCentrosPad;
        if (!LocalizaCentroPadrao(*sessao, 1, codigo, "", "", true)) return r;
        for (; !t.Eof() && t.Campo(campos::CentrosPad::Padrao).ComoLong() == codigo; t.MoveNext()) {
            char b[64];
            std::snprintf(b, sizeof b, "%s:%s=%.10f;", t.Campo(campos::CentrosPad::Lado).ComoTexto().c_str(),
                          t.Campo(campos::CentrosPad::Centro).ComoTexto().c_str(),
                          t.Campo(campos::CentrosPad::Valor).ComoDouble());
            r += b;
        }
        return r;
    }
};

TEST(PadraoCodigo, TheCodeBox) {
    struct Caso {
        const char* texto;
        long esperado;
    };
    for (const Caso& c : {Caso{"7", 7}, Caso{"0", 12}, Caso{"-3", 12}, Caso{"abc", 12}, Caso{"999", 999}, Caso{"6,6", 7}})
        EXPECT_EQ(CodigoPadraoDigitado(c.texto, 12), c.esperado) << c.texto;
}

TEST_F(Padrao, AnEqualSplitOverThreeListedCentres) {
    auto f = Card();
    for (const char* c : {"01001", "01002", "01003"}) ASSERT_EQ(f->EnterCentro(1, c), AcaoCentro::Proximo);
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*f, 7), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{1143});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "007");
    EXPECT_EQ(Split(7), "D:01.001=33.3333333333;D:01.002=33.3333333333;D:01.003=33.3333333333;");
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 7, true));
    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    EXPECT_EQ(p.Campo(campos::LancaPad::DebCred).ComoTexto(), "A");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroCred).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(p.Campo(campos::LancaPad::Valor).ComoDouble(), 100);

    // Saved again over the same code: every field and the whole split replaced after one question.
    auto g = Card();
    g->Dados.Documento = "OUTRO";
    g->Dados.Valor = 0;
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*g, 7), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{1143});
    EXPECT_EQ(Split(7), "");
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 7, true));
    EXPECT_EQ(p.Campo(campos::LancaPad::Documento).ComoTexto(), "OUTRO");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroDebi).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(p.Campo(campos::LancaPad::Valor).ComoDouble(), 0);
}

TEST_F(Padrao, TheSideCodeFollowsTheSidesStored) {
    auto f = Card();
    f->MarcaLado(1, false);
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*f, 3), 0);
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 3, true));
    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    EXPECT_EQ(p.Campo(campos::LancaPad::DebCred).ComoTexto(), "C");
    EXPECT_EQ(p.Campo(campos::LancaPad::Debite).ComoLong(), 0);
    EXPECT_EQ(p.Campo(campos::LancaPad::HstDebi1).ComoTexto(), "");
    EXPECT_EQ(p.Campo(campos::LancaPad::HstDebi2).ComoTexto(), "");
    EXPECT_EQ(p.Campo(campos::LancaPad::Credite).ComoLong(), kFornecedores);
    EXPECT_EQ(p.Campo(campos::LancaPad::HstCred1).ComoTexto(), "cred 1");
}

TEST_F(Padrao, RefusalsWriteNothing) {
    auto f = std::make_unique<Ficha>(*sessao, 7, true);
    EXPECT_EQ(SalvaLancamentoPadrao(*f, 3), 1236);
    auto g = Card();
    mensagens.respostas = {RespostaNao};
    EXPECT_EQ(SalvaLancamentoPadrao(*g, 3), -1);
    EXPECT_TRUE(sessao->Fonte.TabLancaPad->Vazia());
}

TEST_F(Padrao, DeletingCodesTakesTheirSplitAlong) {
    for (long codigo : {2L, 5L}) {
        auto f = Card();
        for (const char* c : {"01001", "01002"}) f->EnterCentro(1, c);
        mensagens.respostas = {RespostaSim};
        ASSERT_EQ(SalvaLancamentoPadrao(*f, codigo), 0);
    }
    EXPECT_EQ(ApagaLancamentosPadrao(*sessao, {2, 3, 2}), std::vector<long>{2});
    EXPECT_FALSE(LocalizaLancaPad(*sessao, 1, 2, true));
    EXPECT_EQ(Split(2), "");
    EXPECT_NE(Split(5), "");
}

TEST_F(Padrao, RowTexts) {
    Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, Valor(4)},
                                        {campos::LancaPad::Documento, Valor("D1")},
                                        {campos::LancaPad::DebCred, Valor("A")},
                                        {campos::LancaPad::Debite, Valor(kCaixa)},
                                        {campos::LancaPad::HstDebi1, Valor("Pago A")},
                                        {campos::LancaPad::CentroDebi, Valor("N")},
                                        {campos::LancaPad::Credite, Valor(kSintetica)},
                                        {campos::LancaPad::HstCred1, Valor("Recebido")},
                                        {campos::LancaPad::CentroCred, Valor("S")},
                                        {campos::LancaPad::Valor, Valor(5.5)}});
    Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, Valor(9)},
                                        {campos::LancaPad::DebCred, Valor("D")},
                                        {campos::LancaPad::Debite, Valor(999)},
                                        {campos::LancaPad::Credite, Valor(0)},
                                        {campos::LancaPad::HstDebi1, Valor("x")},
                                        {campos::LancaPad::Valor, Valor(1.0)}});
    auto linhas = LinhasPadrao(*sessao);
    ASSERT_EQ(linhas.size(), 2u);
    const std::string nb = EspacoFixo;
    EXPECT_EQ(linhas[0].Codigo, 4);
    EXPECT_EQ(linhas[0].DebCred, "D\r\nC");
    EXPECT_EQ(linhas[0].Conta, "1.1.1.01.0001" + nb + "\r\n*** Sintética");
    EXPECT_EQ(linhas[0].Historico, "pago a" + nb + "\r\nrecebido" + nb);
    EXPECT_TRUE(linhas[0].TemDivisao);
    EXPECT_EQ(linhas[1].Conta, "*** Deletada\r\n" + nb);
    EXPECT_EQ(linhas[1].DebCred, "D\r\n" + nb);
    EXPECT_FALSE(linhas[1].TemDivisao);
}

}  // namespace
}  // namespace ledra::teste
