// The chart model: the packed definition, the chart file, the charted values, the properties
// dialog's accounts and the window's close question.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/JanelaModelo.h"
#include "models/ModeloGrafico.h"
#include "models/Modelos.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "shell/ConfiguraPagina.h"
#include "support/DialogoRoteiro.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

namespace campos = db::campos;
using db::Valor;

class ModeloGraficoTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->BarraProgresso = &progresso;
        sessao->Dialogo = &dialogo;
        Esvazia(Plano());
        IncluiConta(1, "00010", "1", "ATIVO", "S");
        IncluiConta(2, "00011", "1.1", "CAIXA", "A");
        IncluiConta(3, "00012", "1.2", "BANCOS", "A");
        IncluiConta(4, "00013", "1.3", "NEGATIVA", "A");
        IncluiConta(5, "00014", "1.4", "ZERADA", "A");
        DefineConta(2, campos::Plano::SaldoInicial, 10);
        DefineConta(2, db::PosicaoMesPlano(1, db::ColunaMes::Debito), 2.5);
        DefineConta(2, db::PosicaoMesPlano(2, db::ColunaMes::Debito), 3.5);
        DefineConta(3, campos::Plano::SaldoInicial, 5);
        DefineConta(4, db::PosicaoMesPlano(1, db::ColunaMes::Credito), 3);  // a nature "D" account: balance -3
    }
    void DefineConta(long codigo, int campo, double v) {
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {Valor(codigo)});
        Plano().Edit();
        Plano().Define(campo, Valor(v));
        Plano().Update();
    }
    ProgressoRoteiro progresso;
    teste::DialogoRoteiro dialogo;
};

TEST_F(ModeloGraficoTeste, DefinicaoEmpacotadaComVirgulaEmQualquerLocalidade) {
    TipoConfiguracaoPagina c;
    PadraoNovoGrafico(c);
    c.QuantidadeContas = 1;
    const std::string esperado = std::string("000003603001011") + "02,0002,0001,5001,50";
    EXPECT_EQ(EmpacotaDefinicao(c), esperado);
    for (const char* local : {"en_US.UTF-8", "de_DE.UTF-8", "pt_BR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, local)) continue;
        EXPECT_EQ(EmpacotaDefinicao(c), esperado) << local;
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(EmpacotaDefinicao(c).size(), kTamanhoDefinicaoGrafico);

    c.MargemEsquerda = -1.5;  // a margin the format cannot hold packs as 0
    EXPECT_EQ(EmpacotaDefinicao(c).substr(30), "00,00");
    EXPECT_EQ(EmpacotaDefinicao(c).size(), kTamanhoDefinicaoGrafico);

    TipoConfiguracaoPagina lido;
    DesempacotaDefinicao("211218456012100" "01,2503,0000,5010,75", lido);
    EXPECT_EQ(lido.Escala, 2);
    EXPECT_EQ(lido.ValoresGrafico, 1);
    EXPECT_EQ(lido.TipoGrafico, 18);
    EXPECT_EQ(lido.RotacaoGrafico, 45);
    EXPECT_EQ(lido.QuantidadeContas, 10);  // "12" clamped
    EXPECT_TRUE(lido.LeiauteImpressao);
    EXPECT_FALSE(lido.CentrarVertical);
    EXPECT_DOUBLE_EQ(lido.MargemInferior, 1.25);
    EXPECT_DOUBLE_EQ(lido.MargemSuperior, 3);
    EXPECT_DOUBLE_EQ(lido.MargemDireita, 0.5);
    EXPECT_DOUBLE_EQ(lido.MargemEsquerda, 10.75);
}

TEST_F(ModeloGraficoTeste, ArquivoLidoTemTipoEAngulosQueOsControlesOferecem) {
    TipoConfiguracaoPagina lido;
    DesempacotaDefinicao("000009999901011" "02,0002,0001,5001,50", lido);
    EXPECT_EQ(lido.TipoGrafico, 3);  // 09 is no type of the dialog
    EXPECT_EQ(lido.RotacaoGrafico, 90);
    EXPECT_EQ(lido.ElevacaoGrafico, 90);
    DesempacotaDefinicao("000012458901011" "02,0002,0001,5001,50", lido);
    EXPECT_EQ(lido.TipoGrafico, 12);
    EXPECT_EQ(lido.RotacaoGrafico, 45);
    EXPECT_EQ(lido.ElevacaoGrafico, 89);

    const std::filesystem::path arquivo = raiz.Base() / "Tipo16.Cht";
    teste::RaizTemporaria::GravaBytes(arquivo, "{\"formato\": \"Ledra.Grafico\", \"tipo\": 16, \"rotacao\": 400, "
                                               "\"elevacao\": -5, \"colunas\": []}");
    const DadosGrafico g = LeArquivoGrafico(arquivo);
    EXPECT_EQ(g.Tipo, 3);
    EXPECT_EQ(g.Rotacao, 90);
    EXPECT_EQ(g.Elevacao, 0);
}

TEST(PosicaoGraficoImpresso, EscalaECentragem) {
    struct Caso {
        const char* nome;
        int escala;
        bool centraH, centraV;
        double largura, altura;  // the chart on screen; the area is 200 x 100
        RetanguloGrafico esperado;
    } casos[] = {
        {"atual, centrado", 0, true, true, 80, 40, {60, 30, 80, 40}},
        {"atual, no canto", 0, false, false, 80, 40, {0, 0, 80, 40}},
        {"atual maior que a área: reduzido", 0, false, true, 400, 100, {0, 25, 200, 50}},
        {"proporcional", 1, true, true, 80, 80, {50, 0, 100, 100}},
        {"proporcional sem centrar", 1, false, false, 80, 80, {0, 0, 100, 100}},
        {"ajuste automático", 2, true, true, 80, 80, {0, 0, 200, 100}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosGrafico g;
        g.Escala = c.escala;
        g.CentrarHorizontal = c.centraH;
        g.CentrarVertical = c.centraV;
        const RetanguloGrafico r = PosicaoGraficoImpresso(g, 200, 100, c.largura, c.altura);
        EXPECT_DOUBLE_EQ(r.esquerda, c.esperado.esquerda);
        EXPECT_DOUBLE_EQ(r.topo, c.esperado.topo);
        EXPECT_DOUBLE_EQ(r.largura, c.esperado.largura);
        EXPECT_DOUBLE_EQ(r.altura, c.esperado.altura);
    }
    EXPECT_EQ(MilimetrosPorUnidadeMargem(MedidaMetrica), 10);
    EXPECT_EQ(MilimetrosPorUnidadeMargem(MedidaPolegadas), 25.4);
}

TEST_F(ModeloGraficoTeste, ValoresArredondadosAoParEIniComSaldoInicial) {
    ASSERT_TRUE(LocalizaConta(*sessao, Valor("1.1"), 1, true));
    const auto v = ValoresContaGrafico(*sessao, 1);
    EXPECT_EQ(v[0], 10);  // opening balance, whatever the value kind
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 4);
}

TEST_F(ModeloGraficoTeste, NovoModeloComAPrimeiraConta) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    const TipoConfiguracaoPagina& c = sessao->ConfiguracaoPagina;
    EXPECT_EQ(c.TipoGrafico, 3);
    EXPECT_EQ(c.QuantidadeContas, 1);
    EXPECT_EQ(c.ContasGrafico[1][1], "1");
    EXPECT_EQ(janela.Grafico.Titulo, "Saldo");
    EXPECT_EQ(janela.Legenda(), "Modelo Gráfico - [Padrão Bruvi]");
    EXPECT_FALSE(janela.SelecaoHabilitada);
    EXPECT_TRUE(std::filesystem::exists(sessao->PastaDados / "Basico" / "Grafico.Cht"));
}

// A chart model whose path holds a character the preference file lacks is not made the default:
// the tool stays up and the default as it was.
TEST_F(ModeloGraficoTeste, PadraoComCaractereQueAsPreferenciasNaoGuardamRecusado) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    janela.Acesso = 1;
    PropriedadesGrafico d(janela);
    d.EditaCelula(1, 1, "1.1");
    d.EditaCelula(1, 2, "Caixa");
    d.Ok();
    const std::string salvo = (raiz.Base() / "Vendas Łódź.Cht").string();
    dialogo.respostas = {salvo};
    ASSERT_TRUE(janela.AbreSalvaGrafico(false));
    ASSERT_EQ(janela.ModeloAtual, salvo);
    ASSERT_EQ(janela.DicaSelecao, kDicaSelecionarPadrao);
    sessao->ModeloPadraoUsuario[kComandoGrafico] = "";
    mensagens.Limpa();
    janela.AlternaGraficoPadrao("?", true);
    EXPECT_EQ(sessao->ModeloPadraoUsuario[kComandoGrafico], "");
    EXPECT_FALSE(janela.Padrao);
    EXPECT_EQ(janela.DicaSelecao, kDicaSelecionarPadrao);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5697});
    EXPECT_EQ(mensagens.chamadas[0].texto, MontaTextoMensagem(5697, salvo, "Ł"));

    const std::string outro = (raiz.Base() / "Vendas Lodz.Cht").string();
    dialogo.respostas = {outro};
    ASSERT_TRUE(janela.AbreSalvaGrafico(false));
    janela.AlternaGraficoPadrao("?", true);
    EXPECT_EQ(sessao->ModeloPadraoUsuario[kComandoGrafico], outro);
    EXPECT_TRUE(janela.Padrao);
}

TEST_F(ModeloGraficoTeste, ArquivoGuardaDefinicaoEContasEDeixaAsColunasAlinhadas) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    PropriedadesGrafico d(janela);
    d.EditaCelula(1, 1, "1.1");
    d.EditaCelula(1, 2, "Caixa");
    d.EditaCelula(2, 1, "9.9");  // unknown: dropped like an account without values
    d.EditaCelula(2, 2, "Nada");
    d.EditaCelula(3, 1, "1.2");
    d.EditaCelula(3, 2, "Bancos");
    d.Ok();
    TipoConfiguracaoPagina& c = sessao->ConfiguracaoPagina;
    ASSERT_EQ(c.QuantidadeContas, 2);
    ASSERT_EQ(janela.Grafico.Colunas.size(), 2u);
    EXPECT_EQ(janela.Grafico.Colunas[0].Rotulo, "Caixa");
    EXPECT_EQ(janela.Grafico.Colunas[1].Rotulo, "Bancos");
    EXPECT_EQ(c.ContasGrafico[2][1], "1.2");
    EXPECT_TRUE(janela.Alterou);

    const std::string arquivo = (raiz.Base() / "Vendas.txt").string();
    dialogo.respostas = {arquivo};
    ASSERT_TRUE(janela.AbreSalvaGrafico(false));
    const std::string salvo = (raiz.Base() / "Vendas.Cht").string();
    EXPECT_EQ(janela.ModeloAtual, salvo);
    EXPECT_FALSE(janela.Alterou);
    const DadosGrafico noArquivo = LeArquivoGrafico(salvo);
    EXPECT_EQ(noArquivo.Rodape.size(), kTamanhoDefinicaoGrafico);
    EXPECT_EQ(noArquivo.Colunas[0].Rotulo, "1.1\xC2\xA3" "Caixa");
    EXPECT_TRUE(janela.Grafico.Rodape.empty());
    EXPECT_EQ(janela.Grafico.Colunas[0].Rotulo, "Caixa");

    // a model of five accounts, then the file of two: two slots
    c.QuantidadeContas = 5;
    for (int k = 1; k <= 5; ++k) c.ContasGrafico[static_cast<size_t>(k)][1] = "x";
    DefineConta(2, campos::Plano::SaldoInicial, 999);
    dialogo.respostas = {salvo};
    ASSERT_TRUE(janela.AbreSalvaGrafico(true));
    EXPECT_EQ(c.QuantidadeContas, 2);
    EXPECT_EQ(c.ContasGrafico[3][1], "");
    EXPECT_EQ(janela.Grafico.Colunas[0].Valores[0], 10);  // the file's values, not today's
}

// "Outro" typed where "Outro.Cht" exists: the completed name is asked about (1205) before the
// chart file is replaced; No leaves the file as it was.
TEST_F(ModeloGraficoTeste, NomeSemExtensaoPerguntaAntesDeSubstituir) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    const std::string outro = (raiz.Base() / "Outro.Cht").string();
    janela.Grafico.Titulo = "Antigo";
    janela.GravaModeloGrafico(outro);
    janela.Grafico.Titulo = "Novo";
    for (const int resposta : {RespostaNao, RespostaSim}) {
        SCOPED_TRACE(resposta);
        mensagens.Limpa();
        mensagens.respostas = {resposta};
        dialogo.respostas = {(raiz.Base() / "Outro").string()};
        EXPECT_EQ(janela.AbreSalvaGrafico(false), resposta == RespostaSim);
        EXPECT_EQ(Mensagens(), std::vector<int>{1205});
        EXPECT_EQ(LeArquivoGrafico(outro).Titulo, resposta == RespostaSim ? "Novo" : "Antigo");
    }
}

TEST_F(ModeloGraficoTeste, ArquivoSemDefinicaoOuDanificado) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    const std::filesystem::path sem = raiz.Base() / "Sem.Cht";
    GravaArquivoGrafico(GraficoInterno(), sem);
    dialogo.respostas = {sem.string()};
    EXPECT_TRUE(janela.AbreSalvaGrafico(true));
    EXPECT_EQ(Mensagens(), std::vector<int>{77});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Gráfico");

    mensagens.Limpa();
    const std::filesystem::path ruim = raiz.Base() / "Ruim.Cht";
    teste::RaizTemporaria::GravaBytes(ruim, "{\"formato\": \"Ledra.Grafico\", \"colunas\": 7}");
    dialogo.respostas = {ruim.string()};
    EXPECT_FALSE(janela.AbreSalvaGrafico(true));
    EXPECT_EQ(Mensagens(), std::vector<int>{5100});

    // a column without its marking has no slot and goes
    DadosGrafico g = GraficoInterno();
    g.Colunas = {{"1.1\xC2\xA3" "Caixa", {}}, {"sem marca", {}}, {"1.2\xC2\xA3" "Bancos", {}}};
    g.Rodape = "000003603003011" "02,0002,0001,5001,50";
    const std::filesystem::path editado = raiz.Base() / "Editado.Cht";
    GravaArquivoGrafico(g, editado);
    mensagens.Limpa();
    dialogo.respostas = {editado.string()};
    ASSERT_TRUE(janela.AbreSalvaGrafico(true));
    EXPECT_EQ(sessao->ConfiguracaoPagina.QuantidadeContas, 2);
    ASSERT_EQ(janela.Grafico.Colunas.size(), 2u);
    EXPECT_EQ(janela.Grafico.Colunas[1].Rotulo, "Bancos");
    EXPECT_EQ(sessao->ConfiguracaoPagina.ContasGrafico[2][1], "1.2");
}

TEST_F(ModeloGraficoTeste, AplicarDescartaSoContasZeradas) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    PropriedadesGrafico d(janela);
    d.Grade = {};
    d.EditaCelula(2, 1, "1.3");  // negative: keeps its column
    d.EditaCelula(2, 2, "Negativa");
    d.EditaCelula(5, 1, "1.4");  // all zero: dropped
    d.EditaCelula(9, 1, "1.2");
    d.Aplicar();
    ASSERT_EQ(janela.Grafico.Colunas.size(), 2u);
    EXPECT_EQ(janela.Grafico.Colunas[0].Rotulo, "Negativa");
    EXPECT_EQ(janela.Grafico.Colunas[0].Valores[1], -3);
    EXPECT_EQ(d.Grade[1][0], "1.3");
    EXPECT_EQ(d.Grade[2][0], "1.2");
    EXPECT_EQ(d.Grade[3][0], "");

    // nothing left: 1255, the first account with a positive opening balance, "3D Barra"
    d.Grade = {};
    d.EditaCelula(1, 1, "1.4");
    d.Aplicar();
    EXPECT_EQ(Mensagens(), std::vector<int>{1255});
    EXPECT_EQ(d.Grade[1][0], "1.1");
    EXPECT_EQ(d.Trabalho.TipoGrafico, 0);
    EXPECT_EQ(d.Trabalho.QuantidadeContas, 1);
    EXPECT_EQ(d.Trabalho.ContasGrafico[1][1], "1.1");

    // a close that does not store puts the chart back
    d.Fecha();
    EXPECT_EQ(janela.Grafico.Colunas.size(), 1u);
    EXPECT_EQ(janela.Grafico.Colunas[0].Rotulo, "ATIVO");
}

// An account typed over a row is charted under its own description unless the person typed one
// for the row, even after "Aplicar" closed the list up: a legend never names the account that was
// there before.
TEST_F(ModeloGraficoTeste, ContaRedigitadaTrazASuaDescricao) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    PropriedadesGrafico d(janela);
    ASSERT_EQ(d.Grade[1][1], "ATIVO");  // the new model's first account
    d.Insere(3, {"ADNN00000200011" "1.1               " "CAIXA"});
    d.EditaCelula(5, 1, "1.1");
    d.EditaCelula(5, 2, "Meu caixa");
    struct Digitada {
        int linha;
        const char* conta;
        const char* descricao;
    };
    const struct {
        std::vector<Digitada> contas;
        std::vector<std::string> legendas;  // the chart's columns after "Aplicar"
    } passos[] = {
        {{
             {1, "1.2", "BANCOS"},     // over the model's own row
             {3, "9.9", ""},           // an account the chart does not know has none
             {3, "1.3", "NEGATIVA"},   // over a picked row
             {5, "1.2", "Meu caixa"},  // the person's description stays
         },
         {"BANCOS", "NEGATIVA", "Meu caixa"}},
        // rows 1, 3 and 5 are now rows 1, 2 and 3
        {{
             {3, "1.1", "Meu caixa"},
             {2, "1.1", "CAIXA"},
             {1, "1.3", "NEGATIVA"},
         },
         {"NEGATIVA", "CAIXA", "Meu caixa"}},
    };
    for (const auto& passo : passos) {
        for (const Digitada& c : passo.contas) {
            d.EditaCelula(c.linha, 1, c.conta);
            EXPECT_EQ(d.Grade[static_cast<size_t>(c.linha)][1], c.descricao) << c.linha << " " << c.conta;
        }
        d.Aplicar();
        std::vector<std::string> legendas;
        for (const auto& coluna : janela.Grafico.Colunas) legendas.push_back(coluna.Rotulo);
        EXPECT_EQ(legendas, passo.legendas);
    }
}

TEST_F(ModeloGraficoTeste, InserirParaNaLinha10EOkSemMudancaNaoGuarda) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    PropriedadesGrafico d(janela);
    EXPECT_FALSE(d.AngulosHabilitados());
    d.Ok();
    EXPECT_FALSE(janela.Alterou);
    d.Insere(9, {"ADNN00000200011" "1.1               " "CAIXA", "ADNN00000300012" "1.2               " "BANCOS",
                 "ADNN00000400013" "1.3               " "NEGATIVA"});
    EXPECT_EQ(d.Grade[9][0], "1.1");
    EXPECT_EQ(d.Grade[10][1], "BANCOS");
    d.EscolheTipo(0);
    EXPECT_TRUE(d.AngulosHabilitados());
    d.EscolheTipo(15);
    EXPECT_FALSE(d.AngulosHabilitados());
}

// Opening another model over unsaved changes names the model once: "O modelo gráfico".
TEST_F(ModeloGraficoTeste, AbrirComAlteracoesNomeiaOModeloUmaVez) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    janela.Acesso = 1;
    janela.Alterou = true;
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao};
    dialogo.respostas = {""};  // the open dialog cancelled
    EXPECT_FALSE(janela.AbreSalvaGrafico(true));
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.front().numero, 49);
    EXPECT_EQ(mensagens.chamadas.front().texto, "O modelo gráfico foi alterado. Deseja salvar as alterações?");
}

TEST_F(ModeloGraficoTeste, FecharComAlteracoesPergunta49) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    janela.Acesso = 1;
    janela.Alterou = true;
    mensagens.respostas = {RespostaCancelar};
    EXPECT_FALSE(janela.PedeFechamento());
    mensagens.respostas = {RespostaNao};
    EXPECT_TRUE(janela.PedeFechamento());
    mensagens.respostas = {RespostaSim};  // Yes, then the save dialog is cancelled: the window stays
    EXPECT_FALSE(janela.PedeFechamento());
    EXPECT_EQ(Mensagens(), (std::vector<int>{49, 49, 49}));
    janela.Acesso = 2;
    EXPECT_TRUE(janela.PedeFechamento());
}

// "Novo Modelo" and "Abrir" over unsaved changes: Cancel, and Yes followed by a cancelled save
// dialog, keep the model and its edits (no open dialog either); only No goes on without saving.
TEST_F(ModeloGraficoTeste, CancelarOuSalvarNaoFeitoMantemOModelo) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    janela.Acesso = 1;
    janela.Grafico.Titulo = "Editado";
    const auto contas = sessao->ConfiguracaoPagina.QuantidadeContas;
    struct Caso {
        const char* nome;
        int resposta;
        bool abrir;
    } casos[] = {
        {"novo, Cancelar", RespostaCancelar, false}, {"novo, Sim e o salvar cancelado", RespostaSim, false},
        {"abrir, Cancelar", RespostaCancelar, true},  {"abrir, Sim e o salvar cancelado", RespostaSim, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela.Alterou = true;
        mensagens.Limpa();
        mensagens.respostas = {c.resposta};
        dialogo.pedidos.clear();
        EXPECT_FALSE(c.abrir ? janela.AbreSalvaGrafico(true) : janela.NovoModeloGrafico(true));
        EXPECT_EQ(Mensagens(), std::vector<int>{49});
        EXPECT_TRUE(janela.Alterou);
        EXPECT_EQ(janela.Grafico.Titulo, "Editado");
        EXPECT_EQ(sessao->ConfiguracaoPagina.QuantidadeContas, contas);
        // only the save dialog of Yes was shown, never the open dialog
        ASSERT_EQ(dialogo.pedidos.size(), c.resposta == RespostaSim ? 1u : 0u);
        if (!dialogo.pedidos.empty()) { EXPECT_FALSE(dialogo.pedidos[0].abrir); }
    }
    mensagens.respostas = {RespostaNao};
    EXPECT_TRUE(janela.NovoModeloGrafico(true));
    EXPECT_FALSE(janela.Alterou);
    EXPECT_NE(janela.Grafico.Titulo, "Editado");
}

TEST_F(ModeloGraficoTeste, SalvarComoNoProprioArquivoGrava) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    janela.Acesso = 1;
    auto muda = [&](int tipo) {
        PropriedadesGrafico d(janela);
        d.Grade = {};
        d.EditaCelula(1, 1, "1.1");
        d.EditaCelula(1, 2, "Caixa");
        d.EscolheTipo(tipo);
        d.Ok();
    };
    muda(0);
    const std::string salvo = (raiz.Base() / "Vendas.Cht").string();
    dialogo.respostas = {salvo};
    ASSERT_TRUE(janela.AbreSalvaGrafico(false));
    ASSERT_EQ(janela.ModeloAtual, salvo);

    // a change, then "Salvar Como" confirmed on the model's own file: the dialog hands back the
    // very path of the model
    muda(14);
    ASSERT_TRUE(janela.Alterou);
    dialogo.respostas = {salvo};
    EXPECT_TRUE(janela.AbreSalvaGrafico(false));
    EXPECT_FALSE(janela.Alterou);
    EXPECT_EQ(LeArquivoGrafico(salvo).Tipo, 14);

    // the close question's Yes goes the same way, and the window may close
    muda(1);
    mensagens.respostas = {RespostaSim};
    dialogo.respostas = {salvo};
    EXPECT_TRUE(janela.PedeFechamento());
    EXPECT_EQ(Mensagens(), std::vector<int>{49});
    ModeloGraficoMotor outra(*sessao);
    dialogo.respostas = {salvo};
    ASSERT_TRUE(outra.AbreSalvaGrafico(true));
    EXPECT_EQ(outra.Grafico.Tipo, 1);
    EXPECT_EQ(sessao->ConfiguracaoPagina.ContasGrafico[1][1], "1.1");

    // a cancelled dialog (its proposal back unchanged) saves nothing
    muda(3);
    EXPECT_FALSE(janela.AbreSalvaGrafico(false));
    EXPECT_EQ(LeArquivoGrafico(salvo).Tipo, 1);
}

TEST_F(ModeloGraficoTeste, NomesRecusadosEAceitos) {
    ModeloGraficoMotor janela(*sessao);
    janela.Ativa();
    dialogo.respostas = {(raiz.Base() / "Padrao Bruvi.Cht").string()};
    EXPECT_FALSE(janela.AbreSalvaGrafico(false));
    EXPECT_EQ(Mensagens(), std::vector<int>{70});
    dialogo.respostas = {(raiz.Base() / "Padrão Bruvi.Cht").string()};
    EXPECT_TRUE(janela.AbreSalvaGrafico(false));
    EXPECT_EQ(NomeGravacaoModelo("Vendas.xlsx", "Cht", false), "Vendas.Cht");

    // a "/" in the name typed (the dialog gives it back as a folder that does not exist) is
    // refused before the save, naming the character: nothing written, the changes kept
    mensagens.Limpa();
    janela.Alterou = true;
    const std::string modelo = janela.ModeloAtual;
    dialogo.respostas = {(raiz.Base() / "Vendas 1/2.Cht").string()};
    EXPECT_FALSE(janela.AbreSalvaGrafico(false));
    ASSERT_EQ(Mensagens(), std::vector<int>{5925});
    EXPECT_EQ(mensagens.chamadas[0].texto, "O nome \"Vendas 1/2.Cht\" tem o caractere \"/\", que um nome de arquivo "
                                           "não pode ter. Nada foi gravado: escolha outro nome.");
    EXPECT_FALSE(std::filesystem::exists(raiz.Base() / "Vendas 1"));
    EXPECT_TRUE(janela.Alterou);
    EXPECT_EQ(janela.ModeloAtual, modelo);
}

}  // namespace
}  // namespace ledra
