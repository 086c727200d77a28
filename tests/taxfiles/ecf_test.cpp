// The ECF file of the small company: each taxation form of the worked examples passes the
// validator, the exact lines of blocks 0, K, Q and Y, the cash book without unposted or marked
// entries, a file of more than 32,767 lines, the refusals at the start, a stop, and the settings
// file with its fallback on the ECD window's file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>

#include "core/CaminhoDeVolta.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/RecusaNoCaminho.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "periodic/Apuracao.h"
#include "posting/Processamento.h"
#include "shell/SelecaoPeriodo.h"
#include "support/RetencaoTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ApuracaoDemoTeste.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace cp = db::campos;

class Ecf : public EcdTeste {
protected:
    ConfiguracaoEcf Base() const {
        ConfiguracaoEcf c;
        c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
                  "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
        c.CodigoMunicipio = {"3550308", "2062", "4712100"};
        c.Cmb10[1] = 1;  // the small company closes its result once, in December: a yearly period
        return c;
    }
    // An ordinary batch of 31 March that takes every result account of the small company to
    // zero (all its result entries are in the first quarter): each quarter's result accounts then
    // stand at zero, and a quarterly file needs no closing. December's closing, which would take
    // out again what March took, is undone: a book whose closing leaves its result accounts with
    // a balance is told as such.
    void ResultadoZeradoEmMarco() {
        Lancamento(3, 31, 1, "A", kVendas, kLucros, 1390, {{"01.001", 944.99}, {"01.002", 450.00}, {"00.000", -4.99}});
        Lancamento(3, 31, 1, "A", kLucros, kAluguel, 300);
        Contabiliza(3, 3);
        ASSERT_TRUE(Desapura(12, "3", "3.2.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
        mensagens.Limpa();
    }
    // Every setting away from its default, each box with a text its check keeps as it is.
    static ConfiguracaoEcf Preenchida() {
        ConfiguracaoEcf c;
        for (size_t i = 0; i < 20; ++i) c.Cmb10[i] = static_cast<int>(kListasEcf[i].size()) - 1;
        c.CmbSE = {8, 3, 2};
        c.Check1 = {true, false, true, true};
        for (size_t i = 1; i <= 30; ++i) c.Check2[i] = i % 2 == 1;
        c.Aliquota = 3;
        c.Text1 = "12,5";
        c.Text2 = "01072018";
        c.Text3 = "005";
        c.CSCP = "ABC, 1";
        c.CodigoMunicipio = {"35-50308", "20625", "4712100"};
        c.DescricaoMunicipio = {"SAO PAULO", "SOCIEDADE, LTDA", "COMERCIO"};
        for (size_t i = 0; i < 20; ++i) c.J930[i] = "T" + std::to_string(i);
        c.J930[1] = "12345678909";  // boxes that are read through their checks
        c.J930[6] = "98765432100";
        c.J930[14] = "31122018";
        c.J930[19] = "01012019";
        c.ListaCaixa = "/tmp/lista, caixa.Txt";
        return c;
    }
    std::string Gera(const ConfiguracaoEcf& c, ResultadoEcf* resultado = nullptr) {
        const ResultadoEcf r = GeraEcf(*sessao, c);
        if (resultado) *resultado = r;
        return r.Gerado ? LeArquivo(r.Arquivo) : std::string();
    }
    fs::path Lista(const std::string& conteudo) {
        const fs::path p = sessao->PastaDados / "Caixas.Txt";
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << conteudo;
        return p;
    }
};

// K355 reports the balances that the closing of the result recorded in each period's last
// month. With block K carrying periods, a period without a closing (batch 992) in its last month
// while a result account holds a balance at that month's end is refused, naming the periods,
// and nothing is written; a period whose result accounts stand at zero needs no closing.
TEST_F(Ecf, PeriodoSemApuracaoComResultadoRecusadoSemArquivo) {
    MontaEmpresa(2018);  // its result closed on 31/12 only
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    struct Caso {
        const char* nome;
        int forma, periodo, escrituracao;  // periodo 0 "T = Trimestral", 1 "A = Anual"; escrituracao 1 "C = Contábil"
        int mensagem;                      // 0: the file is written
        const char* periodos;
    };
    auto roda = [&](const Caso& k) {
        SCOPED_TRACE(k.nome);
        ConfiguracaoEcf c = Base();
        c.Cmb10[0] = k.forma - 1;
        c.Cmb10[1] = k.periodo;
        c.Cmb10[16] = k.escrituracao;
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        mensagens.Limpa();
        ResultadoEcf r;
        const std::string a = Gera(c, &r);
        if (k.mensagem == 0) {
            ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(mensagens.Numeros());
            EXPECT_TRUE(ValidaEcf(a).empty()) << Juntos(ValidaEcf(a));
            return;
        }
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Mensagem, k.mensagem);
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1219, k.mensagem}));
        EXPECT_EQ(mensagens.chamadas[1].textos.at(0), k.periodos);
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
    };
    for (const Caso& k : {Caso{"Lucro Real trimestral", 1, 0, 1, 5475, "T01, T02 e T03"},
                          Caso{"Lucro Real anual", 1, 1, 1, 0, ""},
                          Caso{"Lucro Presumido contábil trimestral", 5, 0, 1, 5475, "T01, T02 e T03"},
                          // block K without periods
                          Caso{"Lucro Presumido com Livro Caixa", 5, 0, 0, 0, ""},
                          Caso{"Lucro Arbitrado", 6, 0, 1, 0, ""}})
        roda(k);

    // Without December's cover of batch 992 there is no closing in December, but its entries left
    // every result account at zero: the year passes. An expense posted in December then stands.
    db::Tabela& capa = *sessao->Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {db::Valor(12), db::Valor(kLoteApuracaoEcd)});
    ASSERT_FALSE(capa.NoMatch());
    capa.Delete();
    roda({"sem a capa do lote 992, resultado zerado", 1, 1, 1, 0, ""});
    Lancamento(12, 20, 1, "A", kAluguel, kCaixa, 50);
    Contabiliza(12, 12);
    roda({"sem a capa do lote 992, despesa em dezembro", 1, 1, 1, 5476, "A00"});
    roda({"trimestral sem apuração", 1, 0, 1, 5475, "T01, T02, T03 e T04"});

    // December's closing back (its cover), then the result taken to zero in March by an ordinary
    // batch and that closing undone: no closing is needed
    Lancamento(12, 20, 1, "A", kCaixa, kAluguel, 50);
    Contabiliza(12, 12);
    CapaApuracaoDezembro();
    ResultadoZeradoEmMarco();
    roda({"resultado zerado em março", 1, 0, 1, 0, ""});
}

TEST(EcfDatas, DiaAnteriorAoEvento) {
    EXPECT_EQ(DiaAnteriorEcf("15032014"), "14032014");
    EXPECT_EQ(DiaAnteriorEcf("01032014"), "28022014");
    EXPECT_EQ(DiaAnteriorEcf("01032016"), "29022016");
    EXPECT_EQ(DiaAnteriorEcf("01072014"), "30062014");
    EXPECT_EQ(DiaAnteriorEcf("01012014"), "");
}

TEST_F(Ecf, CadaFormaDeTributacaoPassaNoValidador) {
    MontaEmpresa(2018);
    ResultadoZeradoEmMarco();  // for the quarterly periods
    struct Caso {
        int forma, periodo, escrituracao, csll;
        bool lista;
    };
    // 1 quarterly; 5 with the cash book and a list; 6; 8 with the CSLL "Desobrigada"
    for (const Caso& k : {Caso{0, 0, 1, 0, false}, Caso{4, 1, 0, 0, true}, Caso{5, 1, 1, 0, false}, Caso{7, 1, 0, 2, false}}) {
        SCOPED_TRACE(k.forma + 1);
        ConfiguracaoEcf c = Base();
        c.Cmb10[0] = k.forma;
        c.Cmb10[1] = k.periodo;
        c.Cmb10[16] = k.escrituracao;
        c.Cmb10[19] = k.csll;
        if (k.lista) c.ListaCaixa = Lista("[PLANO]\r\n00004\r\n00005\r\n00004\r\n").string();
        ResultadoEcf r;
        const std::string a = Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem;
        // the small company relates only its bank account to the referential chart: a file that
        // carries the chart says so
        EXPECT_EQ(r.Mensagem, k.forma == 0 ? kMensagemEcfSemReferencial : 1220);
        const auto e = ValidaEcf(a);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        EXPECT_TRUE(a.rfind("|0000|LECF|0005|12345678000195|COMERCIO EXEMPLO LTDA|0|0|||01012018|31122018|N||0||\r\n", 0) == 0)
            << Linhas(a)[0];
        const int forma = k.forma + 1;
        if (forma == 1) {
            EXPECT_EQ(Registros(a, "K030"),
                      (std::vector<std::string>{"|K030|01012018|31032018|T01|", "|K030|01042018|30062018|T02|",
                                                "|K030|01072018|30092018|T03|", "|K030|01102018|31122018|T04|"}));
            EXPECT_FALSE(Registros(a, "K155").empty());
            EXPECT_FALSE(Registros(a, "J050").empty());
        }
        if (forma == 5) {
            // the cash book: Caixa and Banco, Caixa listed twice counts once; no unposted or marked entry
            EXPECT_EQ(Registros(a, "Q100")[0], "|Q100|01012018||SALDO ANTERIOR|1000,00|0,00|1000,00|");
            for (const auto& l : Registros(a, "Q100")) {
                EXPECT_EQ(l.find("|999,00|"), std::string::npos) << l;
                EXPECT_EQ(l.find("|777,00|"), std::string::npos) << l;
            }
            EXPECT_TRUE(Tem(a, "|Q100|05012018||VENDA A VISTA|1500,00|0,00|2500,00|"));
            EXPECT_TRUE(Registros(a, "J050").empty());  // cash book: no chart
            EXPECT_EQ(Registros(a, "K155").size(), 0u);
        }
        if (forma == 6) {
            EXPECT_TRUE(Tem(a, "|K001|0|"));
            EXPECT_TRUE(Tem(a, "|K990|2|"));
        }
        if (forma >= 5 && forma <= 7) {
            EXPECT_TRUE(Tem(a, "|Y001|0|"));
            EXPECT_TRUE(Tem(a, "|Y672" + std::string(18, '|')));
            EXPECT_TRUE(Tem(a, "|Y990|3|"));
        } else {
            EXPECT_TRUE(Registros(a, "Y001").empty());
        }
        if (forma == 8) {
            const auto f0010 = Campos(Registros(a, "0010")[0]);
            for (int i = 5; i <= 8; ++i) EXPECT_EQ(f0010[static_cast<size_t>(i)], "") << i;
            EXPECT_EQ(f0010[9], "L");
            EXPECT_EQ(f0010[10], "01");
            EXPECT_EQ(f0010[13], "");
            EXPECT_EQ(Campos(Registros(a, "0020")[0])[1], "");
        }
        EXPECT_TRUE(Tem(a, "|0990|8|"));
        mensagens.Limpa();
    }
}

TEST_F(Ecf, SaldosDeContasComCentrosENomesDoEvento) {
    MontaEmpresa(2018);
    ConfiguracaoEcf c = Base();
    c.Cmb10[1] = 1;  // annual
    c.CmbSE[0] = 8;  // "9 = Inclusão no Simples Nacional"
    c.Text2 = "01/07/2018";
    c.CmbSE[2] = 1;  // participant of an SCP
    c.CSCP = "11222333000181";
    c.Text3 = "002";
    const std::string a = Gera(c);
    ASSERT_FALSE(a.empty());
    const auto f = Campos(Linhas(a)[0]);
    EXPECT_EQ(f[6], "9");
    EXPECT_EQ(f[8], "01072018");
    EXPECT_EQ(f[10], "30062018");
    EXPECT_TRUE(Tem(a, "|0035|11222333000181||"));
    EXPECT_EQ(Campos(Registros(a, "0020")[0])[2], "002");
    EXPECT_TRUE(Tem(a, "|0990|9|"));
    EXPECT_TRUE(Tem(a, "|0930|JOSE DA SILVA|12345678909|205||jose@x.com|11 55551234|"));
    // Vendas is kept by centre: its K355 lines carry the centres; the others an empty centre
    bool centro = false;
    for (const auto& l : Registros(a, "K355")) {
        const auto k = Campos(l);
        if (k[1] == "3.1.01.0001") {
            EXPECT_FALSE(k[2].empty()) << l;
            centro = true;
        } else {
            EXPECT_TRUE(k[2].empty()) << l;
        }
    }
    EXPECT_TRUE(centro);
    EXPECT_TRUE(ValidaEcf(a).empty()) << Juntos(ValidaEcf(a));
}

// K355 takes the accounts the company declared 04 whatever the register's groups say: typed
// against the chart ("1324": the liabilities' digit on the result group), they change nothing.
TEST_F(Ecf, K355PelaNaturezaDeclarada) {
    MontaEmpresa(2018);
    auto k355 = [&](const char* grupos) {
        PosicionaFonte(*sessao);
        sessao->TabFontes->Edit();
        sessao->TabFontes->Define(cp::Fontes::Grupos, db::Valor(grupos));
        sessao->TabFontes->Update();
        return Registros(Gera(Base()), "K355");
    };
    const auto pelosGrupos = k355("1234");
    EXPECT_FALSE(pelosGrupos.empty());
    EXPECT_EQ(k355("1324"), pelosGrupos);
}

TEST_F(Ecf, MaisDe32767Linhas) {
    MontaEmpresa(2018);
    {
        db::Transacao t(*sessao->Conexao);
        for (long i = 0; i < 6000; ++i) {
            const long codigo = 100 + i;
            char conta[24];
            std::snprintf(conta, sizeof conta, "1.1.01.%04ld", 3 + i);
            Conta(codigo, conta, "CONTA " + std::to_string(i), "A", "D", 1);
            DefinePlano(codigo, cp::Plano::SaldoInicial, db::Valor(10.0 + i));
            DefinePlano(codigo, cp::Plano::ReferenciaPLC, db::Valor("1.01.01.01.00"));
        }
        t.Confirma();
    }
    ResultadoZeradoEmMarco();
    ConfiguracaoEcf c = Base();  // form 1, quarterly
    c.Cmb10[1] = 0;
    ResultadoEcf r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado);
    EXPECT_GT(r.Linhas, 32767);
    EXPECT_TRUE(ValidaEcf(a).empty()) << Juntos(ValidaEcf(a));
    EXPECT_TRUE(Tem(a, "|9999|" + std::to_string(r.Linhas) + "|"));
}

// While another station runs a process on the company the run (no stop flag given) is refused
// at once, the earlier file kept; once the other ends, it goes through.
TEST_F(Ecf, OutraEstacaoComATravaRecusaSemArquivo) {
    MontaEmpresa(2018);
    auto outra = OutraEstacao();
    TravaEscrita daOutra = TomaTravaEscrita(*outra);
    ASSERT_TRUE(daOutra);
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    RaizTemporaria::GravaBytes(arquivo, "anterior");
    ResultadoEcf r;
    Gera(Base(), &r);
    EXPECT_EQ(r.Mensagem, 5293);
    EXPECT_TRUE(mensagens.Mostrou(5293));
    EXPECT_EQ(LeArquivo(arquivo), "anterior");
    daOutra.Libera();
    Gera(Base(), &r);
    EXPECT_TRUE(r.Gerado) << r.Mensagem;
}

// Calls back on each text the progress window is given.
class ProgressoComTexto : public ProgressoRoteiro {
public:
    std::function<void(std::string_view)> aoAtualizar;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (aoAtualizar) aoAtualizar(texto);
    }
};

// The file is one state of the books: an entry on the cash account posted by another station
// after block K has read the balances (once the window layer's idle turn has let go of the run's
// reads) reaches the cash book (Q100) only if the period balances (K155) carry it too.
TEST_F(Ecf, LancamentoDeOutraEstacaoDuranteOArquivo) {
    MontaEmpresa(2018);
    std::unique_ptr<Sessao> outra = OutraEstacao();
    outra->Conexao->Executa("PRAGMA busy_timeout = 200");
    ConfiguracaoEcf c = Base();
    c.Cmb10[0] = 0;   // form 1: block K
    c.Cmb10[1] = 1;   // one yearly period
    c.Cmb10[16] = 0;  // and the cash book of the listed account
    c.ListaCaixa = Lista("[PLANO]\r\n00004\r\n").string();
    ProgressoComTexto barra;
    sessao->BarraProgresso = &barra;
    bool tentou = false;
    barra.aoAtualizar = [&](std::string_view texto) {
        if (tentou || texto != "BLOCO K155 - Saldos Periódicos") return;
        tentou = true;
        sessao->Conexao->LiberaLeituras();
        std::swap(sessao, outra);
        try {
            db::Transacao tr(*sessao->Conexao);
            const long reg = Lancamento(6, 10, 1, "A", kCaixa, kFornecedor, 555);
            db::Tabela& t = *sessao->Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(reg)});
            FalhaSaldos falha;
            if (ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) tr.Confirma();
        } catch (const db::ErroBanco&) {
        }
        std::swap(sessao, outra);
    };
    ResultadoEcf r;
    const std::string a = Gera(c, &r);
    sessao->BarraProgresso = nullptr;
    ASSERT_TRUE(tentou);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    auto valor = [](std::string t) {
        t[t.find(',')] = '.';
        return std::stod(t);
    };
    // The cash account's debits and credits of the year, from K155 and from the cash book.
    double debK = 0, credK = 0, entradas = 0, saidas = 0;
    int k155 = 0;
    for (const auto& l : Registros(a, "K155")) {
        const auto f = Campos(l);
        if (f[1] != "1.1.01.0001") continue;
        ++k155;
        debK += valor(f[5]);
        credK += valor(f[6]);
    }
    const auto q100 = Registros(a, "Q100");
    ASSERT_GT(q100.size(), 1u);
    for (size_t i = 1; i < q100.size(); ++i) {  // after the opening balance
        const auto f = Campos(q100[i]);
        entradas += valor(f[4]);
        saidas += valor(f[5]);
    }
    EXPECT_EQ(k155, 1);
    EXPECT_NEAR(entradas, debK, 0.005);
    EXPECT_NEAR(saidas, credK, 0.005);
}

TEST_F(Ecf, RecusasEParada) {
    MontaEmpresa(2014);
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    RaizTemporaria::GravaBytes(arquivo, "anterior");
    // a year other than the layout's: No ends the run
    mensagens.respostas = {RespostaSim, RespostaNao};  // 1219, 5212
    ResultadoEcf r;
    Gera(Base(), &r);
    EXPECT_EQ(r.Mensagem, 5212);
    EXPECT_TRUE(fs::exists(CaminhoConfiguracaoEcf(*sessao)));  // the settings are saved first
    // an event on 1 January with situation 8
    ConfiguracaoEcf c = Base();
    c.CmbSE[0] = 7;
    c.Text2 = "01012014";
    mensagens.respostas.clear();
    Gera(c, &r);
    EXPECT_EQ(r.Mensagem, 5211);
    // a stop: message 2319 and the earlier file as it was
    ControleExecucao parar;
    parar.Parar = true;
    r = GeraEcf(*sessao, Base(), &parar);
    EXPECT_EQ(r.Mensagem, 2319);
    EXPECT_TRUE(mensagens.Mostrou(2319));
    EXPECT_EQ(LeArquivo(arquivo), "anterior");
    // no posted, unmarked entry in the year: 1191
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        t.Edit();
        t.Define(cp::Lancamentos::Deletado, db::Valor("S"));
        t.Update();
    }
    Gera(Base(), &r);
    EXPECT_EQ(r.Mensagem, 1191);
}

// The authority refuses a file whose required boxes are empty: the run names each one by its tab
// and caption before it asks anything, and writes nothing.
TEST_F(Ecf, CamposExigidosVaziosRecusamSemArquivo) {
    MontaEmpresa(2018);
    auto caixa = [](const char* aba, const char* legenda) { return MontaTextoMensagem(5314, aba, legenda); };
    struct Caso {
        const char* nome;
        std::function<void(ConfiguracaoEcf&)> muda;
        std::vector<std::string> faltam;
    };
    const Caso casos[] = {
        {"sem configurações", [](ConfiguracaoEcf& c) { c = ConfiguracaoEcf(); },
         {caixa("J0930-S", "Nome do Signatário:"), caixa("J0930-S", "CPF:"), caixa("J0930-S", "Código qualificação:"),
          caixa("J0930-S", "Email:"), caixa("J0930-S", "Telefone"), caixa("J0930-C", "Nome do Contador:"),
          caixa("J0930-C", "CPF:"), caixa("J0930-C", "Código qualificação:"), caixa("J0930-C", "Email:"),
          caixa("J0930-C", "Telefone"),
          caixa("Adicional 1", "Código do Município (MUNI)"), caixa("Adicional 1", "Código da Natureza Jurídica (NAJU)"),
          caixa("Adicional 1", "Código da Atividade Econômica (CNAE)")}},
        {"código de qualificação em branco", [](ConfiguracaoEcf& c) { c.J930[8] = "  "; },
         {caixa("J0930-C", "Código qualificação:")}},
        {"cisão parcial sem percentual e sem data", [](ConfiguracaoEcf& c) {
             c.CmbSE[0] = 6;
             c.Text1 = "";
         },
         {caixa("Adicional 1", "% do Patrimônio Remanescente (Cisão):"), caixa("Adicional 1", "Data da Situação Especial ou Evento:")}},
        {"participante de SCP sem a quantidade", [](ConfiguracaoEcf& c) {
             c.CmbSE[2] = 1;
             c.Text3 = "";
             c.CSCP = "11222333000181";  // the SCP of 0035
         },
         {caixa("0020", "Quantidade de SCP da PJ:")}},
        {"ECF da SCP sem a identificação", [](ConfiguracaoEcf& c) { c.CmbSE[2] = 2; }, {caixa("Adicional 1", "Identificação da SCP:")}},
    };
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        ConfiguracaoEcf c = Base();
        k.muda(c);
        mensagens.Limpa();
        ResultadoEcf r;
        Gera(c, &r);
        EXPECT_EQ(r.Mensagem, 5415);
        EXPECT_FALSE(r.Gerado);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5415});  // refused before 1219 is asked
        std::string lista;
        for (const auto& f : k.faltam) lista += (lista.empty() ? "" : "\n") + f;
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), lista);
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
    }
}

// A signatory's CPF or CNPJ that the authority refuses (wrong size, wrong check digits, one digit
// repeated) stops the run before anything is written, naming the box; a CNPJ is taken as well.
TEST_F(Ecf, CpfOuCnpjRecusadoNaoGeraArquivo) {
    MontaEmpresa(2018);
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    struct Caso {
        size_t caixa;
        const char* numero;
        const char* aba;
    };
    for (const Caso& k : {Caso{1, "529.982.247-251", "J0930-S"}, Caso{6, "98765432101", "J0930-C"},
                          Caso{1, "11111111111111", "J0930-S"}, Caso{6, "000.000.000-00", "J0930-C"}}) {
        SCOPED_TRACE(k.numero);
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        ConfiguracaoEcf c = Base();
        c.J930[k.caixa] = k.numero;
        mensagens.Limpa();
        ResultadoEcf r;
        Gera(c, &r);
        EXPECT_EQ(r.Mensagem, 5416);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5416});
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), MontaTextoMensagem(5314, k.aba, "CPF:") + " (" + k.numero + ")");
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
    }
    // From the settings file: a number the reader keeps (its check digits pass) is refused by the
    // run; one the reader empties is an empty box.
    for (const auto& [numero, mensagem] : {std::pair{"00000000000", 5416}, std::pair{"529982247251", 5415}}) {
        SCOPED_TRACE(numero);
        ConfiguracaoEcf c = Base();
        ASSERT_TRUE(GravaConfiguracaoEcf(*sessao, c));
        auto linhas = texto::LeArquivoTexto(CaminhoConfiguracaoEcf(*sessao)).linhas;
        linhas.at(41) = numero;  // the signatory's CPF
        ASSERT_TRUE(texto::GravaArquivoTexto(CaminhoConfiguracaoEcf(*sessao), linhas));
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        mensagens.Limpa();
        ResultadoEcf r;
        Gera(LeConfiguracaoEcf(*sessao), &r);
        EXPECT_EQ(r.Mensagem, mensagem);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{mensagem});
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
    }
    // a CNPJ in the signatory's box
    ConfiguracaoEcf c = Base();
    c.J930[1] = "12.345.678/0001-95";
    mensagens.Limpa();
    ResultadoEcf r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_EQ(Registros(a, "0930").at(0).rfind("|0930|JOSE DA SILVA|12345678000195|205|", 0), 0u) << Registros(a, "0930")[0];
}

TEST_F(Ecf, PlanoRecusadoNaoGravaNada) {
    // The chart check of the ECD runs before anything is written; the ECD's minimum level of its
    // books is not a rule here.
    struct Caso {
        const char* nome;
        std::function<void(EcdTeste&)> planta;
        int mensagem;  // 0: the file is written
    };
    const Caso casos[] = {
        {"superior marcada", [](EcdTeste& t) { t.DefinePlano(kFornecedores, cp::Plano::Deletado, db::Valor("S")); }, 5193},
        {"natureza da superior", [](EcdTeste& t) { t.DefinePlano(kLucros, cp::Plano::NaturezaSped, db::Valor(2.0)); }, 5194},
        {"natureza inválida", [](EcdTeste& t) { t.DefinePlano(kCaixa, cp::Plano::NaturezaSped, db::Valor(7.0)); }, 5194},
        {"ativo no nível 3", [](EcdTeste& t) { t.Conta(21, "1.1.02", "APLICACOES", "A", "D", 1); }, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        MontaEmpresa(2018);
        k.planta(*this);
        const fs::path arquivo = CaminhoArquivoEcf(*sessao);
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        ResultadoEcf r;
        const std::string a = Gera(Base(), &r);
        if (k.mensagem == 0) {
            EXPECT_EQ(r.Mensagem, kMensagemEcfSemReferencial);  // the unrelated accounts do not stop it
            EXPECT_TRUE(r.Gerado);
            continue;
        }
        EXPECT_EQ(r.Mensagem, 5214);
        EXPECT_TRUE(mensagens.Mostrou(5214));
        EXPECT_GE(r.Problemas, 1);
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
        const std::string rel = texto::DeWindows1252(Relatorio());
        EXPECT_EQ(rel.rfind(MontaTextoMensagem(5215), 0), 0u) << rel;
        EXPECT_NE(rel.find(MontaTextoMensagem(k.mensagem)), std::string::npos) << rel;
    }
}

// The mapping to the authority's referential chart (J051) of the analytic accounts of natures 01
// to 04: an account with a balance or a movement in the year and no referential account is named
// in the run's report, with where to relate it, and the file is still written, reported by 5566;
// an account without either, a marked one and a synthetic one are not named. With every code
// given, each such account carries its J051, one per centre row for an account kept by centre.
TEST_F(Ecf, ContasSemContaReferencialNomeadasNoRelatorio) {
    struct Caso {
        const char* nome;
        bool aluguelMapeado;
        int mensagem;
    };
    for (const Caso& k : {Caso{"ALUGUEL sem código", false, kMensagemEcfSemReferencial}, Caso{"todas com código", true, 1220}}) {
        SCOPED_TRACE(k.nome);
        MontaEmpresa(2018);
        Conta(21, "3.2.01.0003", "SEM MOVIMENTO", "A", "D", 4);
        const std::vector<std::pair<long, const char*>> codigos{
            {kCaixa, "1.01.01.01.00"},    {kFornecedor, "2.01.01.01.00"}, {kLucros, "2.03.03.01.00"},
            {kVendas, "3.01.01.01.00"},   {21, "3.02.01.03.00"}};
        for (const auto& [conta, codigo] : codigos)
            if (conta != 21 || k.aluguelMapeado) DefinePlano(conta, cp::Plano::ReferenciaPLC, db::Valor(codigo));
        if (k.aluguelMapeado) DefinePlano(kAluguel, cp::Plano::ReferenciaPLC, db::Valor("3.02.01.03.00"));
        ConfiguracaoEcf c = Base();  // Lucro Real: the file carries the chart
        ResultadoEcf r;
        const std::string a = Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem;
        EXPECT_EQ(r.Mensagem, k.mensagem);
        EXPECT_TRUE(mensagens.Mostrou(k.mensagem));
        EXPECT_TRUE(ValidaEcf(a).empty()) << Juntos(ValidaEcf(a));
        const std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        ASSERT_FALSE(relatorio.empty());
        EXPECT_EQ(relatorio[0], MontaTextoMensagem(5215));
        if (!k.aluguelMapeado) {
            EXPECT_EQ(relatorio, (std::vector<std::string>{
                                     MontaTextoMensagem(5215),
                                     "3.2.01.0001\t\t\t\t" + MontaTextoMensagem(kMensagemContaSemReferencial, "ALUGUEL", "04")}));
            EXPECT_EQ(r.Problemas, 1);
            EXPECT_EQ(mensagens.chamadas.back().textos[0], "1");
            EXPECT_EQ(Registros(a, "J051"),
                      (std::vector<std::string>{"|J051||1.01.01.01.00|", "|J051||1.01.01.02.00|", "|J051||2.01.01.01.00|",
                                                "|J051||2.03.03.01.00|", "|J051|00.000|3.01.01.01.00|",
                                                "|J051|01.001|3.01.01.01.00|", "|J051|01.002|3.01.01.01.00|"}));
            continue;
        }
        EXPECT_EQ(relatorio.size(), 1u) << Juntos(relatorio);
        EXPECT_EQ(r.Problemas, 0);
        // each analytic account of natures 01 to 04 in the chart's order, then its J051 lines
        std::vector<std::string> mapa;
        for (const auto& l : Linhas(a)) {
            const auto f = Campos(l);
            if (f[0] == "J050" && f[3] == "A" && f[2] >= "01" && f[2] <= "04") mapa.push_back(f[5]);
            if (f[0] == "J051") mapa.push_back("  " + f[1] + ">" + f[2]);
        }
        EXPECT_EQ(mapa, (std::vector<std::string>{"1.1.01.0001", "  >1.01.01.01.00", "1.1.01.0002", "  >1.01.01.02.00",
                                                  "2.1.01.0001", "  >2.01.01.01.00", "2.3.01.0001", "  >2.03.03.01.00",
                                                  "3.1.01.0001", "  00.000>3.01.01.01.00", "  01.001>3.01.01.01.00",
                                                  "  01.002>3.01.01.01.00", "3.2.01.0001", "  >3.02.01.03.00",
                                                  "3.2.01.0003", "  >3.02.01.03.00"}))
            << Juntos(mapa);
    }
}

// The books of a company whose equity is group 3, the account its closing brings the result
// into declared 04 (the result) as the natures window proposed it: the ECF files that account in
// K355 (at the 0,00 the closing recorded) and leaves it out of K155, as it files every account it
// declares 04. Its error report names the account as the ECD does, the file is written, and the
// run's last text says there are problems (with the accounts that lack their referential account,
// when there are any); a capital declared 04 too is named with its closing's date. The balances
// K155 files then do not close by what the accounts declared 04 hold, a line for each point. Declared
// equity (03), the accounts get no line and the run ends as it did. A revenue typed in batch 995
// after the closing, on its day, leaves no such account on the closing's day but keeps K155 from
// closing: its line names the account, and the last text says the balances do not close.
TEST_F(Ecf, ResultadoComSaldoNoDiaDaApuracao) {
    auto destino = [](const std::string& superiores) {
        return "3.2.01.0001\t\t\t\t" +
               MontaTextoMensagem(kMensagemDestinoComSuperiores, "3.2.01.0001", "31/12/2018", "1.200,00 C") + " " +
               MontaTextoMensagem(kMensagemCaminhosDestinoComSuperiores, superiores);
    };
    auto k155 = [](const std::string& quando, const std::string& ativo, const std::string& passivo,
                   const std::string& diferenca, const std::string& causa = "") {
        return "\t\t\t\t" + MontaTextoMensagem(kMensagemSaldosK155NaoFecham, quando, ativo, passivo) + " " +
               MontaTextoMensagem(kMensagemDiferencaBalanco, diferenca) + (causa.empty() ? "" : " " + causa);
    };
    const std::string inicio = "no início do período (01/01/2018)", fim = "no fim do período (31/12/2018)";
    const std::string capital =
        "3.1.01.0001\t\t\t\tConta 3.1.01.0001 de resultado (natureza 04) com saldo de 1.000,00 C no fim do dia da "
        "apuração de 31/12/2018, sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em "
        "Configuração > Naturezas; se é de resultado, inclua-a no Grupo de Contas (Inicial e Final) da apuração desse "
        "dia, em Processo > Apuração de resultado.";
    const std::string semReferencial =
        "\n\n" + MontaTextoMensagem(kMensagemEcfSaldoSemReferencial, "6");
    struct Caso {
        const char* nome;
        std::vector<long> resultado;  // the accounts of group 3 declared 04
        bool mapeado;                 // every account related to the referential chart
        int mensagem;
        std::string texto;  // the last text's %1
        std::vector<std::string> linhas;
        std::vector<std::string> saldos = {};  // the lines of K155's balances
        double receitaApos = 0;                // a revenue typed in batch 995 on the closing's day
    };
    const std::string k155Destino = k155(fim, "2.450,00 D", "1.250,00 C", "1.200,00");
    const std::vector<Caso> casos{
        {"destino 04", {13, 14, kLucrosPP}, false, kMensagemEcfResultadoComSaldo, semReferencial,
         {destino("3.2.01 e 3.2")}, {k155Destino}},
        {"destino 04, plano mapeado", {13, 14, kLucrosPP}, true, kMensagemEcfResultadoComSaldo, "",
         {destino("3.2.01 e 3.2")}, {k155Destino}},
        {"capital e destino 04", {kPatrimonioPP, 10, 11, kCapitalPP, 13, 14, kLucrosPP}, true,
         kMensagemEcfResultadoComSaldo, "", {capital, destino("3.2.01, 3.2 e 3")},
         {k155(inicio, "1.000,00 D", "0,00", "1.000,00"), k155(fim, "2.450,00 D", "250,00 C", "2.200,00")}},
        {"patrimônio líquido 03", {}, false, kMensagemEcfSemReferencial, "6", {}},
        {"patrimônio líquido 03, plano mapeado", {}, true, 1220, "", {}},
        {"receita no lote 995 do dia da apuração", {}, true, kMensagemEcfK155NaoFecha, "", {},
         {k155(fim, "2.530,00 D", "2.450,00 C", "80,00",
               MontaTextoMensagem(kMensagemSaldosDoLote995, "31/12/2018", "4.1.01.0001 (80,00 C)", "80,00 C"))},
         80},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        MontaEmpresaPatrimonioProprio(2018);
        for (long c : k.resultado) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(4.0));
        if (k.receitaApos > 0) LancamentoAposApuracao(12, 31, kCaixaPP, kVendasPP, k.receitaApos);
        if (k.mapeado)
            for (const auto& [conta, codigo] : std::vector<std::pair<long, const char*>>{
                     {kCaixaPP, "1.01.01.01.00"}, {kFornecedorPP, "2.01.01.01.00"}, {kCapitalPP, "2.03.01.01.00"},
                     {kLucrosPP, "2.03.03.01.00"}, {kVendasPP, "3.01.01.01.00"}, {kAluguelPP, "3.02.01.03.00"}})
                DefinePlano(conta, cp::Plano::ReferenciaPLC, db::Valor(codigo));
        ResultadoEcf r;
        const std::string a = Gera(Base(), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        EXPECT_EQ(r.Mensagem, k.mensagem);
        ASSERT_EQ(mensagens.chamadas.back().numero, k.mensagem);
        EXPECT_EQ(mensagens.chamadas.back().textos.at(0), k.texto);
        if (k.mensagem == kMensagemEcfK155NaoFecha) {
            EXPECT_EQ(mensagens.chamadas.back().texto,
                      "Arquivo gerado, mas os saldos das contas patrimoniais do bloco K (K155) não fecham (veja a lista de "
                      "erros).\n\nCorrija-os e gere o arquivo de novo antes de transmiti-lo.");
            const std::vector<std::string> lista = Linhas(texto::DeWindows1252(Relatorio()));
            ASSERT_FALSE(lista.empty());
            EXPECT_EQ(lista.back(),
                      "\t\t\t\tOs saldos das contas patrimoniais do bloco K (K155) não fecham no fim do período "
                      "(31/12/2018): as contas do ativo (natureza 01) somam 2.530,00 D, e as do passivo e do patrimônio "
                      "líquido (naturezas 02 e 03), 2.450,00 C. Diferença de 80,00. Contas de resultado com saldo de "
                      "lançamentos do lote 995 (após apuração) do mês da apuração de 31/12/2018: 4.1.01.0001 (80,00 C); "
                      "somam 80,00 C. Desfaça a apuração (Processo > Apuração de resulta"
                      "do, aba Desapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) do mês; depois faça de novo, na ordem, as apurações desfeitas: a deste mês põe esses lançamentos num lote comum do mês, antes do resultado, e eles entram no resultado dela. Não os digite num lote comum: eles voltariam duas vezes.");
        }
        std::vector<std::string> linhas, saldos;
        for (const auto& l : Linhas(texto::DeWindows1252(Relatorio()))) {
            if (l.find("(K155)") != std::string::npos) saldos.push_back(l);
            else if (l.find("apuração") != std::string::npos) linhas.push_back(l);
        }
        EXPECT_EQ(linhas, k.linhas) << Juntos(linhas);
        EXPECT_EQ(saldos, k.saldos) << Juntos(saldos);
        EXPECT_EQ(r.Problemas, static_cast<int>(k.linhas.size() + k.saldos.size()) + (k.mapeado ? 0 : 6));
        // what the file files is what the accounts declare, as before
        std::vector<std::string> k355, k155;
        for (const auto& l : Registros(a, "K355")) k355.push_back(Campos(l).at(1));
        for (const auto& l : Registros(a, "K155")) k155.push_back(Campos(l).at(1));
        if (k.receitaApos > 0) continue;
        std::vector<std::string> esperado355, esperado155 = {"1.1.01.0001", "2.1.01.0001"};
        for (long c : {kCapitalPP, kLucrosPP}) {
            const bool resultado = std::find(k.resultado.begin(), k.resultado.end(), c) != k.resultado.end();
            (resultado ? esperado355 : esperado155).push_back(c == kCapitalPP ? "3.1.01.0001" : "3.2.01.0001");
        }
        esperado355.insert(esperado355.end(), {"4.1.01.0001", "5.1.01.0001"});
        EXPECT_EQ(k355, esperado355);
        EXPECT_EQ(k155, esperado155);
        if (!k.resultado.empty()) {
            EXPECT_TRUE(Tem(a, "|K355|3.2.01.0001||0,00|C|"));
        }
    }
}

// A chart the ECF refuses (an account without its nature) while the lines that stop no file are
// in the list too (the accounts without their referential account, the account the closing brings
// the result into declared 04, the K155 that does not close): the box counts every line the list
// holds.
TEST_F(Ecf, RecusaContaCadaLinhaDaLista) {
    MontaEmpresaPatrimonioProprio(2018);
    for (long c : {13L, 14L, kLucrosPP}) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(4.0));
    DefinePlano(kFornecedorPP, cp::Plano::NaturezaSped, db::Valor(0.0));
    ResultadoEcf r;
    EXPECT_EQ(Gera(Base(), &r), "");
    EXPECT_EQ(r.Mensagem, 5214);
    std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
    ASSERT_FALSE(relatorio.empty());
    relatorio.erase(relatorio.begin());
    int recusas = 0, destino = 0;
    for (const auto& l : relatorio) {
        recusas += l.rfind("2.1.01.0001\t", 0) == 0 && l.find(MontaTextoMensagem(5194)) != std::string::npos;
        destino += l.rfind("3.2.01.0001\t", 0) == 0 && l.find("recebe o resultado") != std::string::npos;
    }
    EXPECT_EQ(recusas, 1) << Juntos(relatorio);
    EXPECT_EQ(destino, 1) << Juntos(relatorio);
    EXPECT_EQ(r.Problemas, static_cast<int>(relatorio.size()));
    EXPECT_EQ(mensagens.chamadas.back().texto, MontaTextoMensagem(5214, std::to_string(relatorio.size())));
}

TEST(EcfCaixas, PercentualDoRegistro0000) {
    for (const char* t : {"", "  ", "0", "00,00", "12,5", "99,9999", "100", "100,0000", " 7,25 "})
        EXPECT_TRUE(PercentualEcfValido(t)) << t;
    for (const char* t : {"100,0001", "101", "1000", "12,34567", "12.5", "-1", "1,", ",5", "abc", "1,2a", "5%"})
        EXPECT_FALSE(PercentualEcfValido(t)) << t;
}

// The signatory and accountant boxes by the sizes of record 0930, in the window's cap and when
// read from the ECF's own file or from the ECD's: a name over 100 characters, a CPF of 24 digits
// or one that fails its check, an e-mail over 60 and a telephone over 15 are read as empty,
// quietly; the right sizes stay.
TEST_F(Ecf, TamanhosDo0930NaLeitura) {
    Abre(2018);
    for (int b : {0, 5}) {
        EXPECT_EQ(TamanhoJ930Ecf(b), 100);
        EXPECT_EQ(TamanhoJ930Ecf(b + 1), 18);  // 14 digits with the CNPJ's punctuation
        EXPECT_EQ(TamanhoJ930Ecf(b + 3), 3);
        EXPECT_EQ(TamanhoJ930Ecf(b + 4), 11);
        EXPECT_EQ(TamanhoJ930Ecf(b + 10), 60);
        EXPECT_EQ(TamanhoJ930Ecf(b + 11), 15);
    }
    const std::string email60 = std::string(48, 'm') + "@example.com";
    ConfiguracaoEcf c;
    c.J930[0] = std::string(400, 'N');
    c.J930[1] = std::string(24, '1');
    c.J930[10] = std::string(194, 'e') + "@example.com";
    c.J930[11] = "1198765432100000";
    c.J930[5] = std::string(100, 'M');
    c.J930[6] = "12.345.678/0001-95";
    c.J930[15] = email60;
    c.J930[16] = "119876543210000";
    ASSERT_TRUE(GravaConfiguracaoEcf(*sessao, c));
    const ConfiguracaoEcf d = LeConfiguracaoEcf(*sessao);
    EXPECT_EQ(d.J930[0], "");
    EXPECT_EQ(d.J930[1], "");
    EXPECT_EQ(d.J930[10], "");
    EXPECT_EQ(d.J930[11], "");
    EXPECT_EQ(d.J930[5], c.J930[5]);
    EXPECT_EQ(d.J930[6], "12345678000195");
    EXPECT_EQ(d.J930[15], email60);
    EXPECT_EQ(d.J930[16], "119876543210000");
    // the ECD window's file when the ECF has none of its own
    fs::remove(CaminhoConfiguracaoEcf(*sessao));
    std::vector<std::string> ecd(59, "");
    ecd[7] = std::string(101, 'N');
    ecd[8] = "123";
    ecd[13] = "98765432100";
    ecd[33] = "x" + email60;
    ASSERT_TRUE(texto::GravaArquivoTexto(CaminhoConfiguracaoEcd(*sessao), ecd));
    const ConfiguracaoEcf e = LeConfiguracaoEcf(*sessao);
    EXPECT_EQ(e.J930[0], "");
    EXPECT_EQ(e.J930[1], "");
    EXPECT_EQ(e.J930[6], "98765432100");
    EXPECT_EQ(e.J930[10], "");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(Ecf, ConfiguracoesIdaEVoltaEArquivoDaEcd) {
    Abre(2018);
    // only the ECD window's file: the signatory, the accountant and the start of the period
    std::vector<std::string> ecd(59, "");
    for (int i = 0; i < 10; ++i) ecd[static_cast<size_t>(7 + i)] = "A" + std::to_string(i);
    ecd[8] = "12345678909";  // the CPFs go through their check
    ecd[13] = "98765432100";
    ecd[27] = " 2";
    for (int i = 0; i < 10; ++i) ecd[static_cast<size_t>(33 + i)] = "B" + std::to_string(i);
    ASSERT_TRUE(texto::GravaArquivoTexto(CaminhoConfiguracaoEcd(*sessao), ecd));
    ConfiguracaoEcf c = LeConfiguracaoEcf(*sessao);
    EXPECT_EQ(c.J930[0], "A0");
    EXPECT_EQ(c.J930[1], "12345678909");
    EXPECT_EQ(c.J930[9], "A9");
    EXPECT_EQ(c.J930[10], "B0");
    EXPECT_EQ(c.CmbSE[1], 2);
    EXPECT_EQ(c.CmbSE[2], 0);
    EXPECT_EQ(c.Text3, "000");
    // every value there and back
    c = Preenchida();
    ASSERT_TRUE(GravaConfiguracaoEcf(*sessao, c));
    const auto linhas = texto::LeArquivoTexto(CaminhoConfiguracaoEcf(*sessao)).linhas;
    ASSERT_EQ(linhas.size(), 90u);
    EXPECT_EQ(linhas[10], " 3 ");
    EXPECT_EQ(linhas[63], linhas[62]);
    const ConfiguracaoEcf d = LeConfiguracaoEcf(*sessao);
    EXPECT_EQ(d.Cmb10, c.Cmb10);
    EXPECT_EQ(d.CmbSE, c.CmbSE);
    EXPECT_EQ(d.Check1, c.Check1);
    EXPECT_EQ(d.Check2, c.Check2);
    EXPECT_EQ(d.Aliquota, 3);
    EXPECT_EQ(d.Text1, c.Text1);
    EXPECT_EQ(d.Text2, c.Text2);
    EXPECT_EQ(d.Text3, c.Text3);
    EXPECT_EQ(d.CSCP, c.CSCP);
    EXPECT_EQ(d.CodigoMunicipio, c.CodigoMunicipio);
    EXPECT_EQ(d.DescricaoMunicipio, c.DescricaoMunicipio);
    EXPECT_EQ(d.J930, c.J930);
    EXPECT_EQ(d.ListaCaixa, c.ListaCaixa);
    // a rate of 7 is 9%; a file ending after line 88 leaves the last two indicators unticked
    std::vector<std::string> curto(linhas.begin(), linhas.begin() + 88);
    curto[10] = " 7 ";
    ASSERT_TRUE(texto::GravaArquivoTexto(CaminhoConfiguracaoEcf(*sessao), curto));
    const ConfiguracaoEcf e = LeConfiguracaoEcf(*sessao);
    EXPECT_EQ(e.Aliquota, 1);
    EXPECT_TRUE(e.Check2[1]);
    EXPECT_FALSE(e.Check2[29]);
    EXPECT_FALSE(e.Check2[30]);
    EXPECT_EQ(NormalizaQuantidadeScp("5"), "005");
    EXPECT_EQ(NormalizaQuantidadeScp(""), "000");
}

// A line break or a tab typed or pasted into a box is saved as blanks: the file keeps its 90
// lines and every other box reads back as it was saved.
TEST_F(Ecf, QuebraDeLinhaNumaCaixaNaoMoveAsOutras) {
    Abre(2018);
    Sessao& s = *sessao;
    const ConfiguracaoEcf base = Preenchida();
    auto salvo = [](const ConfiguracaoEcf& c) {
        return std::tie(c.Cmb10, c.CmbSE, c.Check1, c.Check2, c.Aliquota, c.Text1, c.Text2, c.Text3, c.CSCP,
                        c.CodigoMunicipio, c.DescricaoMunicipio, c.J930, c.ListaCaixa);
    };
    ASSERT_TRUE(GravaConfiguracaoEcf(s, base));
    ASSERT_TRUE(salvo(LeConfiguracaoEcf(s)) == salvo(base));  // the values of the cases read back as they are
    struct Caso {
        const char* caixa;
        std::function<void(ConfiguracaoEcf&, const std::string&)> poe;
        std::string digitado, lido;
    };
    const std::vector<Caso> casos{
        {"e-mail do signatário", [](ConfiguracaoEcf& c, const std::string& t) { c.J930[10] = t; }, "a\r\nx@y.com",
         "a  x@y.com"},
        {"nome do contador", [](ConfiguracaoEcf& c, const std::string& t) { c.J930[5] = t; }, "MARIA\nSOUZA",
         "MARIA SOUZA"},
        {"data do evento", [](ConfiguracaoEcf& c, const std::string& t) { c.Text2 = t; }, "0107\r2018", "0107 2018"},
        {"SCP", [](ConfiguracaoEcf& c, const std::string& t) { c.CSCP = t; }, "AB\tC", "AB C"},
        {"natureza jurídica", [](ConfiguracaoEcf& c, const std::string& t) { c.DescricaoMunicipio[1] = t; },
         "SOCIEDADE\r\nLTDA", "SOCIEDADE  LTDA"},
        {"lista de caixas", [](ConfiguracaoEcf& c, const std::string& t) { c.ListaCaixa = t; }, "/tmp/a\nb.Txt",
         "/tmp/a b.Txt"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caixa);
        ConfiguracaoEcf c = base;
        k.poe(c, k.digitado);
        ASSERT_TRUE(GravaConfiguracaoEcf(s, c));
        EXPECT_EQ(texto::LeArquivoTexto(CaminhoConfiguracaoEcf(s)).linhas.size(), 90u);
        ConfiguracaoEcf esperado = base;
        k.poe(esperado, k.lido);
        const ConfiguracaoEcf d = LeConfiguracaoEcf(s);
        EXPECT_TRUE(salvo(d) == salvo(esperado));
        EXPECT_EQ(d.J930, esperado.J930);
        EXPECT_EQ(d.Cmb10, esperado.Cmb10);
        EXPECT_EQ(d.CmbSE, esperado.CmbSE);
        EXPECT_EQ(d.DescricaoMunicipio, esperado.DescricaoMunicipio);
        EXPECT_EQ(d.ListaCaixa, esperado.ListaCaixa);
    }
    // The box keeps, once left, what the file will hold.
    EXPECT_EQ(ConfereJ930Ecf(s, 10, "a\r\nx@y.com"), "a  x@y.com");
}

// The box of a CPF or CNPJ takes at most a CNPJ's 14 digits, with or without its punctuation.
TEST(EcfCaixas, CpfOuCnpjAte14Digitos) {
    for (int caixa : {1, 6}) {
        EXPECT_TRUE(CabeNaCaixaJ930Ecf(caixa, "12.345.678/0001-95"));
        EXPECT_TRUE(CabeNaCaixaJ930Ecf(caixa, std::string(14, '1')));
        EXPECT_FALSE(CabeNaCaixaJ930Ecf(caixa, std::string(15, '1')));
        EXPECT_FALSE(CabeNaCaixaJ930Ecf(caixa, "529.982.247-25.123.4"));
    }
    EXPECT_TRUE(CabeNaCaixaJ930Ecf(0, std::string(24, '1')));  // a name
    EXPECT_TRUE(CabeNaCaixaJ930Ecf(11, std::string(15, '1')));  // a telephone keeps its own cap
}

// The CRC's validity date (boxes 14 and 19) kept by the rule of every date typed to be stored: a
// date completed as the registers complete it; one no calendar has, with a day or a month no date
// has or a letter in it, refused with 215 and the box emptied (the refusal takes the keys back).
TEST(EcfCaixas, DataDoCrcPelaRegraDasDatas) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.PreferenciasUsuario[1] = "03/2026-001";
    struct Caso {
        const char* digitado;
        const char* fica;
        bool recusado;
    };
    for (int caixa : {14, 19})
        for (const Caso& k : {Caso{"31/12/2026", "31122026", false}, Caso{"3112", "31122026", false}, Caso{"", "", false},
                              Caso{"31/13/2026", "", true}, Caso{"31/02/2026", "", true}, Caso{"1o/05/2026", "", true},
                              Caso{"abc", "", true}}) {
            SCOPED_TRACE(std::to_string(caixa) + " " + k.digitado);
            mensagens.Limpa();
            bool recusado = false;
            EXPECT_EQ(ConfereJ930Ecf(s, caixa, k.digitado, &recusado), k.fica);
            EXPECT_EQ(recusado, k.recusado);
            EXPECT_EQ(mensagens.Numeros(), k.recusado ? std::vector<int>{215} : std::vector<int>{});
        }
}

// The activity code typed into its box: seven digits with or without the marks, in the picker's
// form; anything else told (5362) and the code before kept.
TEST(EcfCaixas, CnaeDigitadoSoPelaForma) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    struct Caso {
        const char* digitado;
        const char* fica;  // null: refused
    };
    for (const Caso& k : {Caso{"4721-1/02", "4721-1/02"}, Caso{"4721102", "4721-1/02"}, Caso{" 4721-1/02 ", "4721-1/02"},
                          Caso{"47.21-1-02", "4721-1/02"}, Caso{"0111-3/01", "0111-3/01"}, Caso{"", ""}, Caso{"   ", ""},
                          Caso{"4721-1/0", nullptr}, Caso{"47211020", nullptr}, Caso{"4721-1/0A", nullptr},
                          Caso{"abc", nullptr}, Caso{"4721_1/02", nullptr}, Caso{"-/.", nullptr}}) {
        SCOPED_TRACE(k.digitado);
        mensagens.Limpa();
        EXPECT_EQ(ConfereCnaeEcf(s, k.digitado, "4649-4/99"), k.fica ? k.fica : "4649-4/99");
        EXPECT_EQ(mensagens.Numeros(), k.fica ? std::vector<int>{} : std::vector<int>{5362});
        if (!k.fica) { EXPECT_EQ(mensagens.chamadas.at(0).textos.at(0), "Código da Atividade Econômica (CNAE)"); }
    }
}

TEST(EcfListas, ContasCaixaDoArquivo) {
    RaizTemporaria raiz;
    const fs::path p = raiz.Base() / "l.Txt";
    RaizTemporaria::GravaBytes(p, "[PLANO]\r\n00004\r\n00005\r\n00004\r\n");
    EXPECT_EQ(LeContasCaixa(p), (std::vector<std::string>{"00004", "00005"}));
    RaizTemporaria::GravaBytes(p, "[plano]\r\n00004\r\n");
    EXPECT_TRUE(LeContasCaixa(p).empty());
    EXPECT_TRUE(LeContasCaixa(raiz.Base() / "nada.Txt").empty());
}

// The demo company's ECF settings as the window reads them: its signatory and accountant with
// their CPFs and the municipality, legal nature and activity of 0030, and quarterly periods; a
// first ECF with them, once December is posted and the result closed at each quarter's end,
// passes the validator.
TEST(EcfDemo, PrimeiroArquivoComAsConfiguracoesDaEmpresa) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    for (int mes : {3, 6, 9, 12}) ASSERT_TRUE(demo.ApuraMes(mes)) << mes << ::testing::PrintToString(demo.mensagens.Numeros());
    demo.mensagens.Limpa();
    const ConfiguracaoEcf c = LeConfiguracaoEcf(s);
    EXPECT_EQ(c.Cmb10[1], 0);  // "T = Trimestral"
    EXPECT_EQ(c.J930[1], "52998224725");
    EXPECT_EQ(c.J930[6], "11144477735");
    EXPECT_EQ(c.CodigoMunicipio[0], "3550308");
    const ResultadoEcf r = GeraEcf(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
    const std::string a = LeArquivo(r.Arquivo);
    const auto e = ValidaEcf(a);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    ASSERT_EQ(Registros(a, "0030").size(), 1u);
    EXPECT_NE(Registros(a, "0030")[0].find("|2062|4649499|"), std::string::npos) << Registros(a, "0030")[0];
    EXPECT_EQ(Registros(a, "0930").size(), 2u);
}

// The K355 lines of a period of an ECF file, by account number (the centre rows of an account
// added): a credit balance positive, a debit balance negative, as ApuradoNoMes gives them.
std::map<std::string, double> K355DoPeriodo(const std::string& arquivo, const std::string& periodo) {
    std::map<std::string, double> r;
    std::string atual;
    for (const std::string& l : Linhas(arquivo)) {
        const auto f = Campos(l);
        if (f[0] == "K030") atual = f.at(3);
        if (f[0] != "K355" || atual != periodo) continue;
        std::string v = f.at(3);
        v[v.find(',')] = '.';
        r[f.at(1)] += (f.at(4) == "C" ? 1 : -1) * std::stod(v);
    }
    return r;
}

// The demo company closed on 31/12 only (the road its first ECD teaches), with the quarterly ECF
// its settings choose: refused naming T01 to T03, and no file. The way the message gives,
// followed through the routines of the windows it names: December's closing undone (Processo >
// Apuração de resultado, aba Desapuração), the months opened by the period's padlock, the result
// closed at each quarter's end; the ECF is then written, and each quarter's K355 lines are what
// that quarter's closing took out of each result account.
TEST(EcfDemo, TrimestralDoAnoApuradoSoEmDezembro) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    ASSERT_TRUE(demo.ApuraExercicio()) << ::testing::PrintToString(demo.mensagens.Numeros());
    const ConfiguracaoEcf c = LeConfiguracaoEcf(s);
    ASSERT_EQ(c.Cmb10[1], 0);  // "T = Trimestral"
    fs::remove(CaminhoArquivoEcf(s));
    demo.mensagens.Limpa();
    ResultadoEcf r = GeraEcf(s, c);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5475);
    // after the confirmation and the layout year's question
    ASSERT_EQ(demo.mensagens.Numeros(), (std::vector<int>{1219, 5212, 5475}));
    EXPECT_EQ(demo.mensagens.chamadas[2].textos.at(0), "T01, T02 e T03");
    EXPECT_FALSE(fs::exists(CaminhoArquivoEcf(s)));

    // the closing of December undone, as the closing window's "Desapuração" does it
    ASSERT_NO_FATAL_FAILURE(DesapuraDemo(demo, 12));
    // the months opened with the padlock of the period window (Seleção > Período de lançamento)
    {
        s.RetornoSelecao.clear();
        SelecaoPeriodo periodo(s);
        periodo.Carrega();
        periodo.PrimeiraAtivacao();
        ASSERT_TRUE(periodo.Fechado(1));
        periodo.Meses().SetSelection(1, 2, 12, 2);
        demo.mensagens.Limpa();
        ASSERT_EQ(periodo.AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado)
            << ::testing::PrintToString(demo.mensagens.Numeros());
    }
    for (int m = 1; m <= 12; ++m) ASSERT_FALSE(s.MesesFechados[static_cast<size_t>(m)]) << m;
    // the result closed on each quarter's last day through the closing window's fields
    ASSERT_NO_FATAL_FAILURE(ApuraTrimestresDemo(demo));

    demo.mensagens.Limpa();
    r = GeraEcf(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
    const std::string a = LeArquivo(r.Arquivo);
    const auto e = ValidaEcf(a);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    ASSERT_EQ(Registros(a, "K030").size(), 4u);
    double ano = 0;
    for (int t = 1; t <= 4; ++t) {
        const std::string periodo = "T0" + std::to_string(t);
        SCOPED_TRACE(periodo);
        const auto k355 = K355DoPeriodo(a, periodo);
        const auto apurado = ApuradoNoMes(s, 3 * t, demo.ContaDoPlano("Resultado do exercício"));
        const double total = ConfereApurado(k355, apurado);
        EXPECT_GT(std::fabs(total), 1.0);  // every quarter of the demo has a result
        ano += total;
    }
    EXPECT_GT(std::fabs(ano), 1.0);
}

// The same refusal read again after a way's run undid and held the closing of December (its month
// still closed): over a year mid-way the way to finish is named first (31/12 to make again, through
// the padlock), as every file refused so names it.
TEST(EcfDemo, ARecusaDeNovoNomeiaAApuracaoDesfeitaAFazerDeNovo) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    ASSERT_TRUE(demo.ApuraExercicio()) << ::testing::PrintToString(demo.mensagens.Numeros());
    const ConfiguracaoEcf c = LeConfiguracaoEcf(s);
    demo.mensagens.Limpa();
    EXPECT_EQ(GeraEcf(s, c).Mensagem, 5475);
    ASSERT_NO_FATAL_FAILURE(DesapuraDemo(demo, 12));
    ASSERT_TRUE(s.MesesFechados[12]);
    Retem(s, {{12, 31, demo.ContaDoPlano("Resultado do exercício"), "Apuração", false, "", ""}});
    demo.mensagens.Limpa();
    ResultadoEcf r = GeraEcf(s, c);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, kMsgArquivoGeradoNoCaminho);
    ASSERT_EQ(demo.mensagens.Numeros(), (std::vector<int>{1219, 5212, kMsgArquivoGeradoNoCaminho}));
    const std::string texto = demo.mensagens.chamadas[2].texto;
    EXPECT_NE(texto.find("T01, T02, T03 e T04"), std::string::npos) << texto;
    const std::string ano = std::to_string(s.AnoAtual);
    // The way to finish first, the refusal after it.
    const std::string paragrafo =
        "O ano está no meio de um caminho de volta por um mês fechado, com a apuração de 31/12/" + ano +
        " desfeita e ainda não feita de novo: termine o caminho (abra o mês 12/" + ano +
        " pelo cadeado do período (Seleção > Período de lançamento) e faça de novo a apuração de 31/12/" + ano +
        " (Processo > Apuração de resultado)) e gere o arquivo de novo.\n\n";
    EXPECT_EQ(texto.rfind(paragrafo, 0), 0u) << texto;
    EXPECT_EQ(texto.find("Os períodos trimestrais"), paragrafo.size()) << texto;
}

// The demo company closed at every month's end: each quarter's K355 is what its three closings
// took out of each result account, and the year's (A00) what the twelve took; closed at each
// quarter's end, the year's is what the four took.
TEST(EcfDemo, K355SomaAsApuracoesDoPeriodo) {
    struct Caso {
        std::vector<int> apuracoes;
        bool trimestral;
    };
    for (const Caso& k : {Caso{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true},
                          Caso{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false}, Caso{{3, 6, 9, 12}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(k.apuracoes) + (k.trimestral ? " T" : " A"));
        SessaoDemo demo(12, 300);
        Sessao& s = demo.S();
        demo.mensagens.respostaPadrao = RespostaSim;
        ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
        for (int mes : k.apuracoes) ASSERT_TRUE(demo.ApuraMes(mes)) << mes;
        ConfiguracaoEcf c = LeConfiguracaoEcf(s);
        c.Cmb10[1] = k.trimestral ? 0 : 1;
        demo.mensagens.Limpa();
        const ResultadoEcf r = GeraEcf(s, c);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
        const std::string a = LeArquivo(r.Arquivo);
        const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
        for (int t = 1; t <= (k.trimestral ? 4 : 1); ++t) {
            const std::string periodo = k.trimestral ? "T0" + std::to_string(t) : "A00";
            SCOPED_TRACE(periodo);
            std::map<std::string, double> apurado;
            for (int mes : k.apuracoes) {
                if (k.trimestral && (mes - 1) / 3 + 1 != t) continue;
                for (const auto& [conta, v] : ApuradoNoMes(s, mes, resultado)) apurado[conta] += v;
            }
            const auto k355 = K355DoPeriodo(a, periodo);
            const double total = ConfereApurado(k355, apurado);
            EXPECT_GT(std::fabs(total), 1.0);
        }
    }
}

// Without its ECF settings the demo company takes the signatory and the accountant from the ECD
// window's file but has no codes for 0030; without either file nothing of 0030 or 0930. Each run is
// refused with the empty boxes and writes nothing.
TEST(EcfDemo, SemConfiguracoesDoEcfRecusaSemArquivo) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    const std::vector<std::string> codigos = {MontaTextoMensagem(5314, "Adicional 1", "Código do Município (MUNI)"),
                                              MontaTextoMensagem(5314, "Adicional 1", "Código da Natureza Jurídica (NAJU)"),
                                              MontaTextoMensagem(5314, "Adicional 1", "Código da Atividade Econômica (CNAE)")};
    std::vector<std::string> pessoas;
    for (const char* aba : {"J0930-S", "J0930-C"})
        for (const char* legenda :
             {aba[6] == 'S' ? "Nome do Signatário:" : "Nome do Contador:", "CPF:", "Código qualificação:", "Email:", "Telefone"})
            pessoas.push_back(MontaTextoMensagem(5314, aba, legenda));
    auto junta = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        std::string r;
        for (const auto* v : {&a, &b})
            for (const auto& l : *v) r += (r.empty() ? "" : "\n") + l;
        return r;
    };
    ASSERT_TRUE(fs::exists(CaminhoConfiguracaoEcd(s)));
    struct Caso {
        bool semEcd;
        std::string lista;
    };
    for (const Caso& k : {Caso{false, junta({}, codigos)}, Caso{true, junta(pessoas, codigos)}}) {
        SCOPED_TRACE(k.semEcd);
        fs::remove(CaminhoConfiguracaoEcf(s));
        if (k.semEcd) fs::remove(CaminhoConfiguracaoEcd(s));
        demo.mensagens.Limpa();
        const ResultadoEcf r = GeraEcf(s, LeConfiguracaoEcf(s));
        EXPECT_EQ(r.Mensagem, 5415);
        ASSERT_EQ(demo.mensagens.Numeros(), std::vector<int>{5415});
        EXPECT_EQ(demo.mensagens.chamadas[0].textos.at(0), k.lista);
        EXPECT_FALSE(fs::exists(CaminhoArquivoEcf(s)));
    }
}

}  // namespace
}  // namespace ledra::teste
