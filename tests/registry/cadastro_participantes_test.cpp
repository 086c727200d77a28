// The participants registry on the demo root: insertion by the key the insert returned, the
// write rule of each kind of field (state in capitals, CNPJ/CPF checked and formatted, dates
// completed or refused, texts cut to the field's size), a refused write reported with the stored
// value shown again, the entries of a participant, and the read-only level of the older structure.
#include "registry/CadastroParticipantes.h"

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "data/Localiza.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

class CadastroParticipantesTeste : public ::testing::Test {
protected:
    teste::SessaoDemo demo;
    Sessao& s = demo.S();
    CadastroParticipantes c{s};

    db::Tabela& Tab() { return *s.Fonte.TabParticipa; }
    long Novo() {
        demo.mensagens.respostas.push_back(RespostaSim);
        const long codigo = c.Insere();
        EXPECT_GT(codigo, 0);
        return codigo;
    }
    db::Valor Campo(long codigo, int campo) {
        db::Tabela& t = Tab();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        if (t.NoMatch()) return db::Valor("(nenhum)");
        return t.Campo(campo);
    }
    std::string Ano() const { return std::to_string(demo.Ano()); }
};

TEST_F(CadastroParticipantesTeste, InsercaoUsaAChaveDevolvidaEPreencheOsCampos) {
    s.RelogioSistema = [] { return 45366.5; };  // 15/03/2024
    EXPECT_TRUE(c.Lista().empty());
    // No answer Yes to 82: nothing added.
    demo.mensagens.respostas.push_back(RespostaNao);
    EXPECT_EQ(c.Insere(), 0);
    EXPECT_TRUE(Tab().Vazia());

    const long primeiro = Novo();
    const long segundo = Novo();
    EXPECT_GT(segundo, primeiro);
    // The record just added is the current one, whatever the key order says.
    EXPECT_EQ(Tab().Campo(campos::Participa::Codigo).ComoLong(), segundo);
    EXPECT_EQ(Campo(segundo, campos::Participa::DataInclusao).ComoTexto(), "15/03/2024");
    EXPECT_EQ(Campo(segundo, campos::Participa::Reduzido).ComoTexto(), "< NOVO >");
    for (int campo : {campos::Participa::NomeFantasia, campos::Participa::CNPJ, campos::Participa::Observacao,
                      campos::Participa::Relacionamento}) {
        EXPECT_FALSE(Campo(segundo, campo).Nulo()) << campo;
        EXPECT_EQ(Campo(segundo, campo).ComoTexto(), "") << campo;
    }
    EXPECT_EQ(Campo(segundo, campos::Participa::DataInicial).ComoLong(), 0);
    EXPECT_EQ(Campo(segundo, campos::Participa::DataFinal).ComoLong(), 0);

    std::array<std::string, CadastroParticipantes::kLinhas> valores;
    ASSERT_TRUE(c.Mostra(segundo, valores));
    EXPECT_EQ(valores[0].size(), 3u);
    EXPECT_EQ(std::stol(valores[0]), segundo);
    EXPECT_EQ(valores[1], "15/03/2024");
    EXPECT_EQ(valores[2], "< NOVO >");
    EXPECT_EQ(valores[36], "");  // "Data inicial": no date

    const auto lista = c.Lista();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].codigo, primeiro);
    EXPECT_EQ(lista[1].reduzido, "< NOVO >");

    // A participant no longer there: 106 and nothing shown.
    demo.mensagens.Limpa();
    EXPECT_FALSE(c.Mostra(segundo + 50, valores));
    EXPECT_TRUE(demo.mensagens.Mostrou(106));
}

TEST_F(CadastroParticipantesTeste, RegraDeGravacaoPorCampo) {
    const long p = Novo();
    struct Caso {
        int campo;
        std::string digitado, mostrado;
        int mensagem;  // 0 none
    };
    const std::string ano = Ano();
    const std::vector<Caso> casos{
        {campos::Participa::UF, "sp", "SP", 0},
        {campos::Participa::UF, "rj", "RJ", 0},
        {campos::Participa::CNPJ, "11222333000181", "11.222.333/0001-81", 0},
        {campos::Participa::CNPJ, "11222333000182", "11.222.333/0001-82", 94},  // wrong check digit: stored formatted
        {campos::Participa::CNPJ, "123456789012", "123456789012", 86},          // 12 digits: stored as typed
        {campos::Participa::CNPJ, "52998224725", "529.982.247-25", 0},          // a CPF
        {campos::Participa::CNPJ, "", "", 0},
        {campos::Participa::Reduzido, "  Fornecedor Alfa  ", "Fornecedor Alfa", 0},
        {campos::Participa::Reduzido, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST", 0},  // cut to 20
        {campos::Participa::UF, "abc", "AB", 0},
        {campos::Participa::DataInicial, "3112", "31/12/" + ano, 0},
        // a month or a day no date has is refused, where the completion would take the session's
        // month or the 1st in its place; the stored date stays
        {campos::Participa::DataInicial, "15/13/2025", "31/12/" + ano, 215},
        {campos::Participa::DataInicial, "00/05/2025", "31/12/" + ano, 215},
        // a letter in it: no date, where the digits alone would make another one
        {campos::Participa::DataInicial, "1o/05/2025", "31/12/" + ano, 215},
        {campos::Participa::DataFinal, "01/02/2026", "01/02/2026", 0},
        {campos::Participa::DataFinal, "abc", "01/02/2026", 215},
        {campos::Participa::DataFinal, "", "", 0},
        // a CEP typed as the company register takes it keeps its 8 digits; one that does not fit
        // is refused with a word and the stored one stays
        {campos::Participa::CEP, "36010-010", "36010010", 0},
        {campos::Participa::CEP, " 36.010-010 ", "36010010", 0},
        {campos::Participa::CEP, "36010-0100", "36010010", 5595},
        {campos::Participa::CEP, "3013", "36010010", 5595},  // four digits are no CEP
        // a letter in it (an O for a zero) is no CEP for a participant with no country typed or
        // in Brazil; a code from abroad stands as typed for one of another country
        {campos::Participa::CEP, "013101O0", "36010010", 5595},
        {campos::Participa::CEP, "SW1A 1AA", "36010010", 5595},
        {campos::Participa::Pais, "01058", "01058", 0},
        {campos::Participa::CEP, "013101O0", "36010010", 5595},
        {campos::Participa::Pais, "1058", "1058", 0},
        {campos::Participa::CEP, "013101O0", "36010010", 5595},
        {campos::Participa::Pais, "06289", "06289", 0},
        {campos::Participa::CEP, "SW1A 1AA", "SW1A 1AA", 0},
        {campos::Participa::CEP, "", "", 0},
        {campos::Participa::CEPCaixaPostal, "36001-970", "36001970", 0},
        {campos::Participa::CEPCaixaPostal, "K1A 0B1 CANADA", "36001970", 5595},
    };
    for (const Caso& k : casos) {
        demo.mensagens.Limpa();
        EXPECT_EQ(c.GravaCampo(p, k.campo, k.digitado), k.mostrado) << k.campo << " " << k.digitado;
        if (k.mensagem) EXPECT_TRUE(demo.mensagens.Mostrou(k.mensagem)) << k.digitado;
        else EXPECT_TRUE(demo.mensagens.chamadas.empty()) << k.digitado;
        const db::Valor v = Campo(p, k.campo);
        if (k.campo == 36 || k.campo == 37) EXPECT_EQ(DataDeSerial(static_cast<long>(v.ComoLong())), k.mostrado);
        else EXPECT_EQ(v.ComoTexto(), k.mostrado);
    }
    EXPECT_EQ(Campo(p, campos::Participa::DataInicial).ComoLong(), DataSerial("31/12/" + ano));
    EXPECT_EQ(Campo(p, campos::Participa::DataFinal).ComoLong(), 0);
}

TEST_F(CadastroParticipantesTeste, DataInvalidaRecusadaSemGravar) {
    const long p = Novo();
    ASSERT_EQ(c.GravaCampo(p, campos::Participa::DataInicial, "1505"), "15/05/" + Ano());
    demo.mensagens.Limpa();
    // 31 February: 215, the stored date stays and is what the cell shows again.
    EXPECT_EQ(c.GravaCampo(p, campos::Participa::DataInicial, "3102"), "15/05/" + Ano());
    EXPECT_EQ(demo.mensagens.Numeros(), std::vector<int>{215});
    EXPECT_EQ(Campo(p, campos::Participa::DataInicial).ComoLong(), DataSerial("15/05/" + Ano()));
    // Emptying the date stores no date, without a word.
    demo.mensagens.Limpa();
    EXPECT_EQ(c.GravaCampo(p, campos::Participa::DataInicial, "  "), "");
    EXPECT_TRUE(demo.mensagens.chamadas.empty());
    EXPECT_EQ(Campo(p, campos::Participa::DataInicial).ComoLong(), 0);
}

TEST_F(CadastroParticipantesTeste, GravacaoRecusadaReportaEMostraOValorGuardado) {
    const long p = Novo();
    ASSERT_EQ(c.GravaCampo(p, campos::Participa::Cidade, "Campinas"), "Campinas");
    const std::string tabela = s.Fonte.BancoFonte->NomeQualificado("Participa");
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_cidade BEFORE UPDATE ON " + tabela +
                       " WHEN NEW.\"Cidade\" = 'Santos' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_EQ(c.GravaCampo(p, campos::Participa::Cidade, "Santos"), "Campinas");
    EXPECT_EQ(demo.erros.registros.size(), 1u);
    EXPECT_EQ(Campo(p, campos::Participa::Cidade).ComoTexto(), "Campinas");
    // The table goes on taking other values.
    EXPECT_EQ(c.GravaCampo(p, campos::Participa::Cidade, "Sorocaba"), "Sorocaba");
    s.Conexao->Executa("DROP TRIGGER recusa_cidade");

    // A participant that is gone: 106 and nothing written.
    demo.mensagens.Limpa();
    EXPECT_EQ(c.GravaCampo(p + 99, campos::Participa::Cidade, "Santos"), "");
    EXPECT_TRUE(demo.mensagens.Mostrou(106));
}

// A field typed while another station, inside its write, deletes the participant and commits as
// the edit waits for the company: the participant is found again inside the edit's write, and the
// edit is refused with the lookup's 106 once it is undone (no database error), no box up while it
// held the company, nothing made again.
class ParticipanteEntreEstacoes : public teste::EmpresaAbertaTeste {};

TEST_F(ParticipanteEntreEstacoes, ApagadoNaEsperaRecusadoCom106) {
    Insere(*sessao->Fonte.TabParticipa,
           {{campos::Participa::Codigo, db::Valor(9)}, {campos::Participa::Reduzido, db::Valor("Nove")}});
    CadastroParticipantes c{*sessao};
    teste::CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    std::string mostrado = "?";
    bool naEspera = false;
    teste::OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [](Sessao& o) {
            if (!LocalizaParticipante(o, 1, 9, "", true)) return false;
            o.Fonte.TabParticipa->Delete();
            return true;
        },
        [&] {
            mostrado = c.GravaCampo(9, campos::Participa::Cidade, "Campinas");
            return !mostrado.empty();
        },
        &naEspera);
    sessao->Mensagens = &mensagens;
    EXPECT_TRUE(naEspera);
    EXPECT_EQ(mostrado, "");
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{106});
    EXPECT_EQ(caixas.chamadas[0].texto, "Registro não encontrado: Participante 9");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_FALSE(LocalizaParticipante(*sessao, 1, 9, "", true));
}

TEST_F(CadastroParticipantesTeste, LancamentosDoParticipante) {
    const long p = Novo();
    c.GravaCampo(p, campos::Participa::Reduzido, "Alfa");
    demo.mensagens.Limpa();
    EXPECT_FALSE(c.PreparaLancamentos(p));
    EXPECT_EQ(demo.mensagens.Numeros(), std::vector<int>{1483});

    db::Tabela& l = *s.Fonte.TabLancamentos;
    l.Index("PrimaryKey");
    l.MoveFirst();
    l.Edit();
    l.Define(campos::Lancamentos::Participante, db::Valor(p));
    l.Update();
    s.IndiceSelecao = 0;
    EXPECT_TRUE(c.PreparaLancamentos(p));
    EXPECT_EQ(s.IndiceSelecao, p);
    EXPECT_EQ(s.RetornoSelecao, "Alfa");
}

TEST_F(CadastroParticipantesTeste, EstruturaAntigaDeixaSoConsulta) {
    EXPECT_EQ(c.NivelAcesso(), 1);
    s.DireitosUsuario[CadastroParticipantes::kComando - 1] = 'C';
    EXPECT_EQ(c.NivelAcesso(), 2);
    s.DireitosUsuario[CadastroParticipantes::kComando - 1] = 'L';
    db::Tabela& l = *s.Fonte.TabLancamentos;
    l.Index("PrimaryKey");
    l.MoveFirst();
    l.Edit();
    l.Define(campos::Lancamentos::Participante, db::Valor());
    l.Update();
    demo.mensagens.Limpa();
    EXPECT_EQ(c.NivelAcesso(), 2);
    EXPECT_TRUE(demo.mensagens.Mostrou(1004));
}

TEST(CadastroParticipantesLinhas, TamanhosDoCatalogo) {
    const auto& linhas = CadastroParticipantes::Linhas();
    EXPECT_EQ(linhas[12].campo, 11);
    EXPECT_EQ(std::string(linhas[37].titulo), "Data final ");
    EXPECT_EQ(CadastroParticipantes::TamanhoMaximo(11), 2);
    EXPECT_EQ(CadastroParticipantes::TamanhoMaximo(2), 20);
    EXPECT_EQ(CadastroParticipantes::TamanhoMaximo(36), 10);
    EXPECT_EQ(CadastroParticipantes::TamanhoMaximo(0), 0);
}

}  // namespace
}  // namespace ledra
