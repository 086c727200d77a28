// The cost-centre register: proposals of the next code, insertion, the registry's field writes and
// the deletion with its check of every use of a centre in the company's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/CentrosCusto.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/OutraEstacao.h"
#include "support/SaldosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
using db::Valor;

TEST(PropostaCentro, DoMaiorCodigo) {
    struct Caso {
        const char* maior;
        bool vazio;
        const char* proposta;
    };
    const Caso casos[] = {
        {"", true, "01.001"},        {"03.017", false, "03.018"}, {"04", false, "04.001"},
        {"00.000", false, ""},       {"00", false, ""},           {"07.999", false, ""},
        {"99.998", false, "99.999"},
    };
    for (const auto& c : casos) EXPECT_EQ(PropostaCentro(c.maior, c.vazio), c.proposta) << c.maior;
}

TEST(PropostaCentro, AposInserir) {
    EXPECT_EQ(ProximoCentroApos("07"), "07.001");
    EXPECT_EQ(ProximoCentroApos("07.009"), "07.010");
    EXPECT_EQ(ProximoCentroApos("07.999"), "");  // a full group proposes nothing
}

TEST(TiposCentro, PorComprimentoEGrupo) {
    EXPECT_TRUE(CentroAnalitico("01.001"));
    EXPECT_FALSE(CentroAnalitico("01"));
    EXPECT_TRUE(CentroDoSistema("00.000"));
    EXPECT_FALSE(CentroDoSistema("01.000"));
    EXPECT_TRUE(CentroComCadastro("01.001"));
    EXPECT_FALSE(CentroComCadastro("00.001"));
    EXPECT_FALSE(CentroComCadastro("01.000"));
    EXPECT_FALSE(CentroComCadastro("01"));
}

TEST(TextoEditado, ApostrofoETrim) {
    EXPECT_EQ(LimpaTextoEditado("'  Vendas  "), "Vendas");
    EXPECT_EQ(LimpaTextoEditado("  Vendas  "), "  Vendas  ");  // trimmed only after an apostrophe
    EXPECT_EQ(LimpaTextoEditado("''x"), "'x");
}

class CentrosCustoTeste : public EmpresaAbertaTeste {
protected:
    db::Tabela& Centros() { return *sessao->Fonte.TabCentros; }
    bool Existe(const std::string& centro) { return LocalizaCentro(*sessao, centro, true); }
    bool TemRelacao(const std::string& centro) {
        db::Tabela& t = *sessao->Fonte.TabCentrosCta;
        t.Index("Centro");
        t.Seek("=", {Valor(centro)});
        return !t.NoMatch();
    }
    void IncluiRelacao(const std::string& centro, long conta) {
        Insere(*sessao->Fonte.TabCentrosCta,
               {{campos::CentrosCta::Centro, Valor(centro)}, {campos::CentrosCta::Codigo, Valor(conta)}});
    }
    fs::path Pasta() { return PastaEmpresa(*sessao, kEmpresa); }
    std::set<std::string> Arquivos() {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(Pasta())) r.insert(e.path().filename().string());
        return r;
    }
    // A chart file of another year with account `codigo` numbered `conta` and a balance row of
    // `centro` for it, closed again.
    void CriaPlanoOutroAno(int ano, long codigo, const std::string& conta, const std::string& centro) {
        auto banco = sessao->Conexao->AbreBanco(Pasta() / NomeBancoAno("P_", 0, ano), false);
        {
            auto plano = banco->AbreTabela(db::CAT_PLANO, "Plano");
            Insere(*plano, {{campos::Plano::Codigo, Valor(codigo)},
                            {campos::Plano::Conta, Valor(conta)},
                            {campos::Plano::Descricao, Valor("Conta")},
                            {campos::Plano::Tipo, Valor("A")}});
            auto saldos = banco->AbreTabela(db::CAT_SALDOCENTROS, "Centros");
            Insere(*saldos,
                   {{campos::SaldoCentros::Codigo, Valor(codigo)}, {campos::SaldoCentros::Centro, Valor(centro)}});
        }
        banco->Fecha();
    }
    void CriaDiarioOutroAno(int ano, long lancamento, const std::string& centro) {
        auto banco = sessao->Conexao->AbreBanco(Pasta() / NomeBancoAno("L_", 0, ano), false);
        {
            auto t = banco->AbreTabela(db::CAT_CENTROSLAN, "Centros");
            Insere(*t, {{campos::CentrosLan::Lancamento, Valor(lancamento)},
                        {campos::CentrosLan::Lado, Valor("D")},
                        {campos::CentrosLan::Centro, Valor(centro)},
                        {campos::CentrosLan::Valor, Valor(1.0)}});
        }
        banco->Fecha();
    }
};

TEST_F(CentrosCustoTeste, PropostaLeOMaiorCodigoDoCadastro) {
    EXPECT_EQ(PropostaCentro(*sessao), "");  // only "00" and "00.000"
    IncluiCentro("03");
    IncluiCentro("03.017");
    EXPECT_EQ(PropostaCentro(*sessao), "03.018");
    IncluiCentro("04");
    EXPECT_EQ(PropostaCentro(*sessao), "04.001");
    Esvazia(Centros());
    EXPECT_EQ(PropostaCentro(*sessao), "01.001");
}

TEST_F(CentrosCustoTeste, InsereComCamposVaziosERecusaCodigoExistente) {
    ASSERT_TRUE(InsereCentro(*sessao, "05.007", "Filial"));
    EXPECT_EQ(sessao->RetornoSelecao, "05.007");
    EXPECT_EQ(Centros().Campo(campos::Centros::Centro).ComoTexto(), "05.007");  // stands on the new record
    EXPECT_EQ(Centros().Campo(campos::Centros::Descricao).ComoTexto(), "Filial");
    for (int i = campos::Centros::Logradouro; i <= campos::Centros::CodigoRecolhimento; ++i)
        EXPECT_EQ(Centros().Campo(i).ComoTexto(), "") << i;

    mensagens.Limpa();
    EXPECT_FALSE(InsereCentro(*sessao, "05.007", "Outro"));
    EXPECT_EQ(Mensagens(), std::vector<int>{1115});
    ASSERT_TRUE(Existe("05.007"));
    EXPECT_EQ(Centros().Campo(campos::Centros::Descricao).ComoTexto(), "Filial");

    mensagens.Limpa();
    EXPECT_FALSE(InsereCentro(*sessao, "", "Nada"));
    EXPECT_TRUE(Mensagens().empty());
}

// A code another station inserts, inside its write, while this station's insertion of the same
// code waits for the company: the insertion judges the register inside its transaction and refuses
// with 1115 once the transaction is undone; the other station's centre stays as it wrote it.
TEST_F(CentrosCustoTeste, CodigoInseridoNaEsperaRecusadoCom1115) {
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    bool naEspera = false;
    EXPECT_FALSE(OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [](Sessao& b) {
            Insere(*b.Fonte.TabCentros, {{campos::Centros::Centro, db::Valor("05.007")},
                                         {campos::Centros::Descricao, db::Valor("Da outra estação")}});
            return true;
        },
        [&] { return InsereCentro(*sessao, "05.007", "Filial"); }, &naEspera));
    EXPECT_TRUE(naEspera);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1115});
    EXPECT_EQ(caixas.chamadas[0].texto, "Código já cadastrado.");
    EXPECT_EQ(caixas.niveis, std::vector<int>{0});
    ASSERT_TRUE(Existe("05.007"));
    EXPECT_EQ(Centros().Campo(campos::Centros::Descricao).ComoTexto(), "Da outra estação");
    sessao->Mensagens = &mensagens;
}

TEST_F(CentrosCustoTeste, GravaCamposComApostrofoCorteEEstado) {
    IncluiCentro("01.001");
    Insere(*sessao->TabEstados, {{campos::Estados::Codigo, Valor(5)},
                                 {campos::Estados::UF, Valor("BA")},
                                 {campos::Estados::Nome, Valor("Bahia")}});

    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 1, "'  Matriz  "), "Matriz");
    ASSERT_TRUE(Existe("01.001"));
    EXPECT_EQ(Centros().Campo(campos::Centros::Descricao).ComoTexto(), "Matriz");

    const std::string longo(TamanhoCampoCentro(3) + 10, 'x');
    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 3, longo), std::string(TamanhoCampoCentro(3), 'x'));

    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 8, "ba"), "BA - Bahia");
    ASSERT_TRUE(Existe("01.001"));
    EXPECT_EQ(Centros().Campo(campos::Centros::UF).ComoTexto(), "BA");
    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 8, "BA - Bahia"), "BA - Bahia");

    mensagens.Limpa();
    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 8, "zz"), "");
    EXPECT_TRUE(Mensagens().empty());
    ASSERT_TRUE(Existe("01.001"));
    EXPECT_EQ(Centros().Campo(campos::Centros::UF).ComoTexto(), "");

    // The registration sheet shows the stored fields row by row, the state by its description.
    EXPECT_EQ(GravaCampoCentro(*sessao, "01.001", 8, "ba"), "BA - Bahia");
    ASSERT_TRUE(Existe("01.001"));
    const std::vector<std::string> ficha = FichaCentro(*sessao);
    ASSERT_EQ(ficha.size(), static_cast<size_t>(kLinhasFichaCentro));
    EXPECT_EQ(ficha[0], "01.001");
    EXPECT_EQ(ficha[1], "Matriz");
    EXPECT_EQ(ficha[8], "BA - Bahia");

    EXPECT_EQ(GravaCampoCentro(*sessao, "09.009", 1, "x"), std::nullopt);
    EXPECT_EQ(Mensagens(), std::vector<int>{1129});
    EXPECT_THROW(GravaCampoCentro(*sessao, "01.001", 0, "02.002"), db::ErroBanco);
}

// Which register field a typed cell writes: the name on the first sheet; on the registration
// sheet the row's field from the name to the collection code, the code row and the rows past the
// fields write nothing.
TEST(CampoDaLinhaCentro, LinhasDasFolhas) {
    const struct {
        int folha, linha, campo;
    } casos[] = {
        {1, 1, campos::Centros::Descricao},  {1, 40, campos::Centros::Descricao},
        {2, 1, -1},                          {2, 2, campos::Centros::Descricao},
        {2, 9, campos::Centros::UF},         {2, 13, campos::Centros::CodigoRecolhimento},
        {2, 14, -1},                         {2, 0, -1},
    };
    for (const auto& c : casos) EXPECT_EQ(CampoDaLinhaCentro(c.folha, c.linha), c.campo) << c.folha << "/" << c.linha;
}

TEST_F(CentrosCustoTeste, DeletaSemUsoNumaTransacaoEGuardaOsDoSistema) {
    IncluiCentro("01");
    IncluiCentro("01.001");
    IncluiCentro("01.002");
    IncluiRelacao("01.001", 1);
    const auto antes = Arquivos();

    ASSERT_TRUE(DeletaCentros(*sessao, {"00", "01", "01.001"}));
    EXPECT_TRUE(Existe("00"));
    EXPECT_FALSE(Existe("01"));
    EXPECT_FALSE(Existe("01.001"));
    EXPECT_TRUE(Existe("01.002"));  // other centres of the group stay
    EXPECT_FALSE(TemRelacao("01.001"));
    EXPECT_EQ(Arquivos(), antes);  // no file created by the check
}

// A deletion refused part-way (the second centre's record) takes back the relations and the
// first centre already removed.
TEST_F(CentrosCustoTeste, DelecaoRecusadaNoMeioNaoRemoveNada) {
    IncluiCentro("01.001");
    IncluiCentro("01.002");
    IncluiRelacao("01.001", 1);
    IncluiRelacao("01.002", 2);
    const std::string tabela = sessao->Fonte.BancoFonte->NomeQualificado("Centros");
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_centro BEFORE DELETE ON " + tabela +
                             " WHEN OLD.\"Centro\" = '01.002' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_THROW(DeletaCentros(*sessao, {"01.001", "01.002"}), db::ErroBanco);
    sessao->Conexao->Executa("DROP TRIGGER recusa_centro");
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    for (const char* c : {"01.001", "01.002"}) {
        EXPECT_TRUE(Existe(c)) << c;
        EXPECT_TRUE(TemRelacao(c)) << c;
    }
}

// A use stored while the files were being read (here: as the check reports its end) is found
// again inside the deletion's transaction, and nothing is removed.
TEST_F(CentrosCustoTeste, UsoGravadoDuranteAVerificacaoImpedeADelecao) {
    IncluiCentro("01.001");
    IncluiRelacao("01.001", 1);
    bool gravou = false;
    mensagens.Limpa();
    EXPECT_FALSE(DeletaCentros(*sessao, {"01.001"}, [&](double, const std::string& texto) {
        if (!texto.empty() || gravou) return;
        gravou = true;
        Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, Valor(12)},
                                                     {campos::CentrosLan::Lado, Valor("D")},
                                                     {campos::CentrosLan::Centro, Valor("01.001")},
                                                     {campos::CentrosLan::Valor, Valor(5.0)}});
    }));
    EXPECT_TRUE(gravou);
    EXPECT_EQ(Mensagens(), std::vector<int>{1322});
    EXPECT_TRUE(Existe("01.001"));
    EXPECT_TRUE(TemRelacao("01.001"));
}

// A field of the registration sheet typed while another station, inside its write, deletes the
// centre and commits as the edit waits for the company: the centre is found again inside the
// edit's write, and the edit is refused with the lookup's 1129 once it is undone (no database
// error), no box up while it held the company, nothing made again.
TEST_F(CentrosCustoTeste, ACentreDeletedWhileItsFieldWaitsIsRefusedAsMissing) {
    IncluiCentro("01.001");
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    std::optional<std::string> mostrado = "?";
    bool naEspera = false;
    OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [](Sessao& o) {
            if (!LocalizaCentro(o, "01.001", true)) return false;
            o.Fonte.TabCentros->Delete();
            return true;
        },
        [&] {
            mostrado = GravaCampoCentro(*sessao, "01.001", 1, "Matriz");
            return mostrado.has_value();
        },
        &naEspera);
    sessao->Mensagens = &mensagens;
    EXPECT_TRUE(naEspera);
    EXPECT_EQ(mostrado, std::nullopt);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1129});
    EXPECT_EQ(caixas.chamadas[0].texto, "Registro não encontrado.");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_FALSE(Existe("01.001"));
}

// Another station stores a use between the two looks (as the first look reports its end): the
// second look, made once the transaction holds the company, finds it, and the "in use" box comes
// up only after that transaction is undone. While the box is up the other station's write goes
// through at once, and nothing is deleted.
TEST_F(CentrosCustoTeste, ABoxOfAUseFoundInsideTheDeletionLetsAnotherStationWrite) {
    IncluiCentro("01.001");
    IncluiRelacao("01.001", 1);
    OutraEstacao outra(raiz, kEmpresa, kAno);
    ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
    auto usoDaOutra = [&](long lancamento) {
        Insere(*outra.s.Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, Valor(lancamento)},
                                                     {campos::CentrosLan::Lado, Valor("D")},
                                                     {campos::CentrosLan::Centro, Valor("01.001")},
                                                     {campos::CentrosLan::Valor, Valor(5.0)}});
        outra.s.Conexao->LiberaLeituras();
    };
    MensagensComAcao<> caixa;
    bool gravouComACaixa = false;
    std::string falha;
    caixa.aoMostrar = [&](int numero) {
        if (numero != 1322) return;
        try {
            usoDaOutra(13);
            gravouComACaixa = true;
        } catch (const std::exception& e) {
            falha = e.what();
        }
    };
    sessao->Mensagens = &caixa;
    bool gravou = false;
    const bool deletou = DeletaCentros(*sessao, {"01.001"}, [&](double, const std::string& texto) {
        if (!texto.empty() || gravou) return;
        gravou = true;
        usoDaOutra(12);
    });
    sessao->Mensagens = &mensagens;
    EXPECT_FALSE(deletou);
    EXPECT_TRUE(gravou);
    EXPECT_EQ(caixa.Numeros(), std::vector<int>{1322});
    EXPECT_TRUE(gravouComACaixa) << falha;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_TRUE(Existe("01.001"));
    EXPECT_TRUE(TemRelacao("01.001"));
    EXPECT_TRUE(LocalizaCentroLancamento(*sessao, 1, 13, "D", "01.001", true));
}

enum class Uso { SaldoDaSessao, SaldoOutroAno, Lancamento, LancamentoOutroAno, Rascunho, Padrao };
struct CasoUso {
    Uso uso;
    const char* onde;
    const char* arquivo;
};

class RecusaUsoTeste : public CentrosCustoTeste, public ::testing::WithParamInterface<CasoUso> {
protected:
    void Prepara(Uso uso) {
        switch (uso) {
            case Uso::SaldoDaSessao:
                Insere(Plano(), {{campos::Plano::Codigo, Valor(5)},
                                 {campos::Plano::Conta, Valor("1.1.02")},
                                 {campos::Plano::Descricao, Valor("Caixa")},
                                 {campos::Plano::Tipo, Valor("A")}});
                Insere(*sessao->Fonte.TabSaldosCentro,
                       {{campos::SaldoCentros::Codigo, Valor(5)}, {campos::SaldoCentros::Centro, Valor("01.001")}});
                break;
            case Uso::SaldoOutroAno: CriaPlanoOutroAno(2023, 4, "1.1.01", "01.001"); break;
            case Uso::Lancamento:
                Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, Valor(12)},
                                                             {campos::CentrosLan::Lado, Valor("D")},
                                                             {campos::CentrosLan::Centro, Valor("01.001")},
                                                             {campos::CentrosLan::Valor, Valor(5.0)}});
                break;
            case Uso::LancamentoOutroAno: CriaDiarioOutroAno(2022, 345, "01.001"); break;
            case Uso::Rascunho:
                Insere(*sessao->Fonte.TabCentroRas, {{campos::CentroRas::Rascunho, Valor(7)},
                                                     {campos::CentroRas::Lado, Valor("C")},
                                                     {campos::CentroRas::Centro, Valor("01.001")},
                                                     {campos::CentroRas::Valor, Valor(5.0)}});
                break;
            case Uso::Padrao:
                Insere(*sessao->Fonte.TabCentrosPad, {{campos::CentrosPad::Padrao, Valor(12)},
                                                      {campos::CentrosPad::Lado, Valor("D")},
                                                      {campos::CentrosPad::Centro, Valor("01.001")},
                                                      {campos::CentrosPad::Valor, Valor(5.0)}});
                break;
        }
    }
};

TEST_P(RecusaUsoTeste, NadaEDeletadoE1322NomeiaOPrimeiroUso) {
    const CasoUso& c = GetParam();
    IncluiCentro("01");
    IncluiCentro("01.001");
    IncluiCentro("02.001");
    IncluiRelacao("02.001", 1);
    Prepara(c.uso);
    const auto antes = Arquivos();
    std::vector<std::string> progresso;
    mensagens.Limpa();

    EXPECT_FALSE(DeletaCentros(*sessao, {"01", "02.001", "01.001"},
                               [&](double, const std::string& texto) { progresso.push_back(texto); }));
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 1322);
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"01.001", c.onde, c.arquivo}));
    EXPECT_TRUE(Existe("01"));  // nothing deleted
    EXPECT_TRUE(Existe("01.001"));
    EXPECT_TRUE(Existe("02.001"));
    EXPECT_TRUE(TemRelacao("02.001"));
    EXPECT_FALSE(progresso.empty());
    EXPECT_EQ(Arquivos(), antes);
    // Files of other years are closed again after the check.
    for (const auto& b : sessao->Conexao->Bancos())
        EXPECT_TRUE(!b->Aberto() || b == sessao->Fonte.BancoPlano || b == sessao->Fonte.BancoLancamentos ||
                    b == sessao->Fonte.BancoFonte || b == sessao->BancoGeral || b == sessao->BancoBasico)
            << b->Caminho();
}

INSTANTIATE_TEST_SUITE_P(
    Usos, RecusaUsoTeste,
    ::testing::Values(CasoUso{Uso::SaldoDaSessao, "1.1.02", ""}, CasoUso{Uso::SaldoOutroAno, "1.1.01", "P_0_2023"},
                      CasoUso{Uso::Lancamento, "Lançamento 000012", ""},
                      CasoUso{Uso::LancamentoOutroAno, "Lançamento 000345", "L_0_2022"},
                      CasoUso{Uso::Rascunho, "Rascunho 000007", ""}, CasoUso{Uso::Padrao, "Padrão 0012", ""}));

TEST_F(CentrosCustoTeste, OutroAnoSemOCentroNaoImpedeEUmaTabelaAusenteNaoECriada) {
    IncluiCentro("01.001");
    CriaPlanoOutroAno(2023, 4, "1.1.01", "02.002");
    // A journal file of another year without split tables.
    {
        auto banco = sessao->Conexao->AbreBanco(Pasta() / NomeBancoAno("L_", 1, 2021), false);
        banco->AbreTabela(db::CAT_CAPALOTE, "CapaLote");
        banco->Fecha();
    }
    ASSERT_TRUE(DeletaCentros(*sessao, {"01.001"}));
    EXPECT_FALSE(Existe("01.001"));
    auto banco = sessao->Conexao->AbreBanco(Pasta() / NomeBancoAno("L_", 1, 2021), false);
    EXPECT_FALSE(banco->ExisteTabela("Centros"));
    banco->Fecha();
}

// The picker's list of an account's centres: its balance rows in key order, the register's record
// current for each; a centre the register lacks left out and 1129 shown once.
TEST_F(CentrosCustoTeste, CentresOfAnAccountForThePicker) {
    for (const char* c : {"01.001", "01.002"}) IncluiCentro(c);
    db::Tabela& saldos = *sessao->Fonte.TabSaldosCentro;
    for (const char* c : {"00.000", "01.001", "01.003", "01.002", "01.004"}) Insere(saldos, LinhaSaldoCentros(3, c));
    for (const char* c : {"00.000", "01.002"}) Insere(saldos, LinhaSaldoCentros(4, c));
    std::vector<std::string> vistos;
    auto lista = [&](long conta) {
        vistos.clear();
        mensagens.Limpa();
        return ListaCentrosDaConta(*sessao, conta, [&] {
            vistos.push_back(Centros().Campo(campos::Centros::Centro).ComoTexto() + " " +
                             Centros().Campo(campos::Centros::Descricao).ComoTexto());
        });
    };
    EXPECT_EQ(lista(3), 3);
    EXPECT_EQ(vistos, (std::vector<std::string>{"00.000 Ajuste na distribuição de contas.", "01.001 Centro 01.001",
                                                "01.002 Centro 01.002"}));
    EXPECT_EQ(Mensagens(), std::vector<int>{1129});  // once for 01.003 and 01.004
    EXPECT_EQ(lista(4), 2);  // every centre registered: nothing shown
    EXPECT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_EQ(lista(5), 0);  // no balance row
    EXPECT_TRUE(vistos.empty());
    EXPECT_TRUE(mensagens.chamadas.empty());
}

}  // namespace
}  // namespace ledra::teste
