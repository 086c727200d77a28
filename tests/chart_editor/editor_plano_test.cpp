// The chart editor's rows, cell editing, commands and the sums-pending flag.
#include <gtest/gtest.h>

#include <functional>

#include "chart/EditorPlano.h"
#include "chart/SomatoriaPendente.h"
#include "data/Abertura.h"
#include "core/Previsto.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class EditorPlanoTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        // Root 1 (10000) comes with the company.
        IncluiConta(2, "10010", "1.1", "Circulante", "S");
        IncluiConta(3, "10020", "1.1.1", "Disponível", "S");
        IncluiConta(4, "10030", "1.1.1.01", "Caixa e bancos", "S");
        IncluiConta(5, "10040", "1.1.1.01.0001", "Caixa", "A");
        IncluiConta(6, "10050", "1.1.1.01.0002", "Banco", "A");
        IncluiConta(7, "30000", "3", "RECEITAS", "S");
        editor = std::make_unique<EditorPlano>(*sessao);
        ASSERT_TRUE(editor->Carrega());
        editor->nivelAcesso = 1;
        mensagens.Limpa();
    }
    void TearDown() override {
        editor.reset();
        EmpresaAbertaTeste::TearDown();
    }
    long Row(long codigo) { return editor->ProcuraCodigo(codigo); }
    std::string CampoConta(long codigo, int campo) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "?" : t.Campo(campo).ComoTexto();
    }
    double Numero(long codigo, int campo) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? -1 : t.Campo(campo).ComoDouble();
    }
    void DefinePlano(long codigo, int campo, const db::Valor& v) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    std::string SomaPendenteGravada() {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(kEmpresa)});
        return f.Campo(campos::Fontes::SomaPendente).ComoTexto();
    }
    // Edits a cell as the grid does: start, then end with the text.
    bool Edita(long codigo, int coluna, std::string texto) {
        editor->SelecaoMudou(Row(codigo), coluna);
        if (editor->IniciaEdicao(Row(codigo), coluna) != EditorPlano::Inicio::Permite) return false;
        return editor->TerminaEdicao(coluna, texto);
    }
    std::unique_ptr<EditorPlano> editor;
};

TEST_F(EditorPlanoTeste, LinhasEmOrdemDeContaComSuaAparencia) {
    ASSERT_EQ(editor->Linhas(), 7);
    EXPECT_EQ(editor->linhas[0].conta, "1");
    EXPECT_EQ(editor->linhas[6].conta, "3");
    const LinhaPlano& raiz = editor->linhas[0];
    EXPECT_TRUE(raiz.Raiz());
    EXPECT_EQ(raiz.Cor(), kCorMarinho);
    EXPECT_EQ(editor->linhas[1].Cor(), kCorAzul);
    EXPECT_EQ(editor->linhas[4].Cor(), kCorPreta);
    EXPECT_EQ(editor->linhas[4].Texto(kColTipo, 1), "");
    EXPECT_EQ(editor->linhas[1].Texto(kColTipo, 1), "S");
    EXPECT_EQ(editor->linhaAtual, 1);
    EXPECT_EQ(editor->colunaAtual, 5);
    // A marked root: red, and struck through on its chosen columns only.
    editor->linhas[0].deletado = true;
    EXPECT_EQ(editor->linhas[0].Cor(), kCorVermelha);
    for (int c : {1, 4, 5, 6, 11, 12, 13}) EXPECT_TRUE(LinhaPlano::ColunaRiscada(c)) << c;
    for (int c : {2, 3, 7, 8, 9, 10}) EXPECT_FALSE(LinhaPlano::ColunaRiscada(c)) << c;
}

TEST_F(EditorPlanoTeste, PlanoVazioRecebeAContaRaiz) {
    editor.reset();
    Esvazia(Plano());
    EditorPlano e(*sessao);
    ASSERT_TRUE(e.Carrega());
    ASSERT_EQ(e.Linhas(), 1);
    EXPECT_EQ(e.linhas[0].reduzido, "10000");
    EXPECT_EQ(e.linhas[0].descricao, "ATIVO");
}

TEST_F(EditorPlanoTeste, OpcaoQuatorzeOcultaContasSemMovimento) {
    DefinePlano(6, db::PosicaoMesPlano(2, db::ColunaMes::Debito), db::Valor(50.0));
    sessao->Opcionais[14] = true;
    ASSERT_TRUE(editor->Carrega());
    EXPECT_FALSE(editor->linhas[0].oculta);  // the root of a group always shows
    EXPECT_TRUE(editor->linhas[Row(5) - 1].oculta);
    EXPECT_FALSE(editor->linhas[Row(6) - 1].oculta);
}

TEST_F(EditorPlanoTeste, TitulosDosModos) {
    EXPECT_EQ(TituloPlano(*sessao, 1), "Plano de Contas: Definição Geral");
    EXPECT_EQ(TituloPlano(*sessao, 3), "Plano de Contas: Saldos Iniciais");
    EXPECT_EQ(TituloPlano(*sessao, 2), "Plano de Contas: Previsão Orçamentária para " + sessao->NomesMeses[3]);
    EXPECT_EQ(CabecalhoValor(*sessao, 2), "Previsão MAR");
    EXPECT_EQ(CabecalhoValor(*sessao, 1), "Saldo no mês");
}

TEST_F(EditorPlanoTeste, InicioDaEdicaoPorModoEColuna) {
    DefinePlano(6, campos::Plano::FlagCentro, db::Valor("S"));  // Banco has centres
    ASSERT_TRUE(editor->Carrega());
    editor->nivelAcesso = 1;
    struct Caso {
        int modo;
        long codigo;
        int coluna;
        int nivel;
        EditorPlano::Inicio inicio;
        std::vector<int> mensagens;
    };
    using I = EditorPlano::Inicio;
    const Caso casos[] = {
        {1, 5, 1, 1, I::Permite, {}},
        {1, 5, 4, 1, I::Permite, {}},
        {1, 5, 5, 1, I::Permite, {}},
        {1, 5, 2, 1, I::InverteTipo, {}},
        {1, 5, 3, 1, I::InverteNatureza, {}},
        {1, 5, 6, 1, I::Recusa, {209}},
        {2, 5, 6, 1, I::Permite, {}},
        {2, 6, 6, 1, I::Recusa, {1106}},       // the mark of centres
        {2, 5, 5, 1, I::Recusa, {1106}},
        {2, 4, 6, 1, I::Recusa, {1098}},       // synthetic
        {2, 5, 6, 2, I::Recusa, {81}},         // consultation
        {3, 5, 6, 1, I::Permite, {}},
        {3, 6, 6, 1, I::Recusa, {1106, 209}},  // centres: 1106 then 209
        {3, 5, 4, 1, I::Recusa, {209}},
        {3, 4, 6, 1, I::Recusa, {1098}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + "/" + std::to_string(c.codigo) + "/" + std::to_string(c.coluna));
        editor->modo = c.modo;
        editor->edicao = true;
        editor->nivelAcesso = c.nivel;
        editor->Tecla(0, false);
        mensagens.Limpa();
        EXPECT_EQ(editor->IniciaEdicao(Row(c.codigo), c.coluna), c.inicio);
        EXPECT_EQ(Mensagens(), c.mensagens);
        editor->CancelaEdicao();
    }
}

TEST_F(EditorPlanoTeste, InicioDaEdicaoComCtrlEForaDoModoDeEdicao) {
    editor->edicao = false;
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 5), EditorPlano::Inicio::Recusa);
    EXPECT_TRUE(mensagens.chamadas.empty());
    editor->edicao = true;
    editor->Tecla(2, true);  // Ctrl+V outside an edit
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 5), EditorPlano::Inicio::Recusa);
    ASSERT_EQ(Mensagens(), std::vector<int>{204});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "Editar a célula [F2] para utilizar as teclas [CTRL]+[V]");
    mensagens.Limpa();
    editor->Tecla(2, false);
    editor->modo = 2;
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Recusa);
    EXPECT_EQ(Mensagens(), std::vector<int>{1106});
    // After a refused start, the next start is refused the same way until a key is pressed.
    mensagens.Limpa();
    editor->Tecla(0, false);
    EXPECT_EQ(editor->IniciaEdicao(Row(4), 6), EditorPlano::Inicio::Recusa);  // synthetic: 1098
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Recusa);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1098, 1106}));
    editor->Tecla(0, false);
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Permite);
    editor->CancelaEdicao();
    // Shift or Alt do not pass over the column and account rules.
    mensagens.Limpa();
    editor->Tecla(1, false);
    EXPECT_EQ(editor->IniciaEdicao(Row(4), 6), EditorPlano::Inicio::Recusa);
    EXPECT_EQ(Mensagens(), std::vector<int>{1098});
}

TEST_F(EditorPlanoTeste, ReduzidoDigitado) {
    editor->edicao = true;
    struct Caso {
        const char* texto;
        bool grava;
        std::vector<int> mensagens;
    };
    const Caso casos[] = {
        {"1004", false, {85}},
        {"10050", false, {1707}},  // Banco's
        {"20040", false, {1702}},
        {"1a04x", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        mensagens.Limpa();
        EXPECT_EQ(Edita(5, kColReduzido, c.texto), c.grava);
        EXPECT_EQ(Mensagens(), c.mensagens);
    }
    EXPECT_EQ(mensagens.chamadas.empty(), true);
    EXPECT_EQ(CampoConta(5, campos::Plano::Reduzido), "1A04X");
    EXPECT_EQ(editor->linhas[Row(5) - 1].reduzido, "1A04X");
}

TEST_F(EditorPlanoTeste, NumeroDigitado) {
    editor->edicao = true;
    // Emptied: abandoned without a message.
    EXPECT_FALSE(Edita(5, kColConta, ""));
    EXPECT_TRUE(mensagens.chamadas.empty());
    // A number whose length gives another type is refused.
    EXPECT_FALSE(Edita(5, kColConta, "1.1.2"));
    EXPECT_EQ(Mensagens(), std::vector<int>{kMsgNumeroMudaTipo});
    mensagens.Limpa();
    EXPECT_FALSE(Edita(4, kColConta, "1.1.1.02.0001"));
    EXPECT_EQ(Mensagens(), std::vector<int>{kMsgNumeroMudaTipo});
    mensagens.Limpa();
    // Moved under another parent: written, row refreshed, sums pending and stored.
    ASSERT_FALSE(sessao->SomatoriaPendente);
    EXPECT_TRUE(Edita(5, kColConta, "112010003"));
    EXPECT_TRUE(mensagens.chamadas.empty());
    const LinhaPlano& l = editor->linhas[Row(5) - 1];
    EXPECT_EQ(l.conta, "1.1.2.01.0003");
    EXPECT_EQ(l.descricao, "    Caixa");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "S");
}

TEST_F(EditorPlanoTeste, NumeroDeOutroGrupoRecebeReduzidoDoGrupo) {
    editor->edicao = true;
    EXPECT_TRUE(Edita(5, kColConta, "3.1.1.01.0001"));
    const LinhaPlano& l = editor->linhas[Row(5) - 1];
    EXPECT_EQ(l.reduzido.substr(0, 1), "3");
    EXPECT_NE(l.reduzido, "30000");
    EXPECT_EQ(CampoConta(5, campos::Plano::Reduzido), l.reduzido);
}

// A number refused because another account has it (1706) or because the account's new group has
// no free reduced code (1703) is refused before the transaction that writes it opens: no message
// is shown while it holds the company's files, and nothing is written.
TEST_F(EditorPlanoTeste, NumeroRecusadoSemTransacaoAberta) {
    CaixasNaTransacao vigia(sessao.get());
    sessao->Mensagens = &vigia;
    // Group 1's accounts with codes of group 5: none sorts before the end of group 1.
    for (long codigo = 1; codigo <= 6; ++codigo)
        DefinePlano(codigo, campos::Plano::Reduzido, db::Valor("5" + CampoConta(codigo, campos::Plano::Reduzido).substr(1)));
    ASSERT_TRUE(editor->Carrega());
    editor->edicao = true;
    EXPECT_FALSE(Edita(5, kColConta, "1.1.1.01.0002"));
    EXPECT_FALSE(Edita(5, kColConta, "1.1.1.01.0003"));
    sessao->Mensagens = &mensagens;
    EXPECT_EQ(vigia.Numeros(), (std::vector<int>{1706, 1703}));
    EXPECT_EQ(vigia.niveis, (std::vector<int>{0, 0}));
    EXPECT_EQ(CampoConta(5, campos::Plano::Conta), "1.1.1.01.0001");
    EXPECT_EQ(CampoConta(5, campos::Plano::Reduzido), "50040");
}

TEST_F(EditorPlanoTeste, DescricaoRecuadaECortadaAoTamanhoDoCampo) {
    editor->edicao = true;
    std::string longa(400, 'x');
    ASSERT_TRUE(Edita(5, kColDescricao, "  " + longa));
    const int tamanho = db::CatalogoTabelas(db::CAT_PLANO)->campos[3].tamanho;
    const std::string gravada = CampoConta(5, campos::Plano::Descricao);
    EXPECT_EQ(gravada.substr(0, 5), "    x");
    if (tamanho > 0) {
        EXPECT_EQ(static_cast<int>(gravada.size()), tamanho);
    }
    EXPECT_EQ(editor->linhas[Row(5) - 1].descricao, gravada);
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(EditorPlanoTeste, SaldoInicialDigitadoMarcaSomatoriaEPerguntaAoFechar) {
    editor->MudaModo(3);
    editor->AlternaModoEdicao(true);
    std::string texto = "1.234,56";
    editor->SelecaoMudou(Row(5), 6);
    ASSERT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Permite);
    ASSERT_TRUE(editor->TerminaEdicao(6, texto));
    EXPECT_EQ(texto, "1.234,56");
    EXPECT_DOUBLE_EQ(Numero(5, campos::Plano::SaldoInicial), 1234.56);
    EXPECT_DOUBLE_EQ(editor->linhas[Row(5) - 1].saldoInicial, 1234.56);  // column 13
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "S");
    // Closing: 1116; No keeps "S".
    mensagens.respostas = {RespostaNao};
    bool somou = false;
    PerguntaSomatoriaAoFechar(*sessao, [&] { somou = true; });
    EXPECT_EQ(Mensagens(), std::vector<int>{1116});
    EXPECT_FALSE(somou);
    EXPECT_EQ(SomaPendenteGravada(), "S");
    // Yes runs the summing, which clears the flag when it commits.
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    PerguntaSomatoriaAoFechar(*sessao, [&] { ConcluiSomatoria(*sessao); });
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "N");
    // Nothing pending: no question.
    mensagens.Limpa();
    PerguntaSomatoriaAoFechar(*sessao, [] {});
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(EditorPlanoTeste, SaldoInicialRecusadoComMesFechado) {
    sessao->MesesFechados[7] = true;
    editor->MudaModo(3);
    editor->AlternaModoEdicao(true);
    EXPECT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Recusa);
    EXPECT_EQ(Mensagens(), std::vector<int>{1460});
    // Budgets are not concerned.
    mensagens.Limpa();
    editor->MudaModo(2);
    editor->AlternaModoEdicao(true);
    std::string texto = "10";
    editor->SelecaoMudou(Row(5), 6);
    ASSERT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Permite);
    ASSERT_TRUE(editor->TerminaEdicao(6, texto));
    EXPECT_DOUBLE_EQ(Numero(5, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), 10.0);
    EXPECT_DOUBLE_EQ(editor->linhas[Row(5) - 1].previsto, 10.0);
}

// An opening typed while a second station holds a write on the company, and a third closes January
// meanwhile: the write waits for the company, then judges the padlocks inside its transaction and
// is refused; the opening and the sums-pending mark stay as they were.
TEST_F(EditorPlanoTeste, SaldoInicialRecusadoQuandoJaneiroFechaDuranteAEspera) {
    editor->MudaModo(3);
    editor->AlternaModoEdicao(true);
    editor->SelecaoMudou(Row(5), 6);
    ASSERT_EQ(editor->IniciaEdicao(Row(5), 6), EditorPlano::Inicio::Permite);
    mensagens.Limpa();
    std::string texto = "500";
    bool esperava = false;
    EXPECT_FALSE(MudancaEnquantoOutraEstacaoGrava(
        raiz, kEmpresa, kAno, 0, "SNNNNNNNNNNN", [&] { return editor->TerminaEdicao(6, texto); }, &esperava));
    EXPECT_TRUE(esperava);
    ASSERT_EQ(Mensagens(), std::vector<int>{1461});
    EXPECT_EQ(mensagens.chamadas.back().texto, TextoRecusaMesFechado(1461, 1, 1));
    EXPECT_DOUBLE_EQ(Numero(5, campos::Plano::SaldoInicial), 0.0);
    EXPECT_EQ(SomaPendenteGravada(), "N");
}

TEST_F(EditorPlanoTeste, CtrlDigitoProcuraARaizDoGrupo) {
    EXPECT_EQ(editor->LinhaDoGrupo(3), Row(7));
    EXPECT_EQ(editor->LinhaDoGrupo(1), 1);
    EXPECT_EQ(editor->LinhaDoGrupo(2), 0);
}

TEST_F(EditorPlanoTeste, CicloDeCaixaDaDescricao) {
    DefinePlano(5, campos::Plano::Descricao, db::Valor("    mARIA dA silva"));
    ASSERT_TRUE(editor->Carrega());
    editor->SelecaoMudou(Row(5), 5);
    const char* esperados[] = {"MARIA DA SILVA", "maria da silva", "Maria da Silva",
                               "Maria Da Silva", "Maria da silva", "MARIA DA SILVA"};
    for (const char* e : esperados) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(editor->ProximaCaixa());
        EXPECT_EQ(CampoConta(5, campos::Plano::Descricao), std::string("    ") + e);
        EXPECT_EQ(editor->linhas[Row(5) - 1].descricao, std::string("    ") + e);
    }
    // A cursor move starts again at capitals.
    editor->SelecaoMudou(Row(6), 5);
    editor->SelecaoMudou(Row(5), 5);
    EXPECT_FALSE(editor->ProximaCaixa());  // already in capitals: nothing to write
    EXPECT_EQ(editor->tipoCaixa, 1);
    // Only on the description, in mode 1.
    editor->SelecaoMudou(Row(5), 4);
    EXPECT_FALSE(editor->ProximaCaixa());
}

TEST_F(EditorPlanoTeste, MarcaDelecaoPelaPrimeiraLinha) {
    DefinePlano(6, campos::Plano::Deletado, db::Valor("S"));
    ASSERT_TRUE(editor->Carrega());
    // First row unmarked: every row marked.
    ASSERT_TRUE(editor->MarcaDelecao({{Row(5), Row(6)}, {Row(2), Row(2)}}));
    for (long c : {5L, 6L, 2L}) EXPECT_EQ(CampoConta(c, campos::Plano::Deletado), "S") << c;
    EXPECT_TRUE(editor->linhas[Row(2) - 1].deletado);
    // First row marked: every row unmarked.
    ASSERT_TRUE(editor->MarcaDelecao({{Row(6), Row(6)}, {Row(3), Row(5)}}));
    for (long c : {3L, 4L, 5L, 6L}) EXPECT_EQ(CampoConta(c, campos::Plano::Deletado), "N") << c;
    // Option 3 asks; No changes nothing.
    sessao->Opcionais[3] = true;
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(editor->MarcaDelecao({{Row(5), Row(5)}}));
    EXPECT_EQ(Mensagens(), std::vector<int>{88});
    EXPECT_EQ(CampoConta(5, campos::Plano::Deletado), "N");
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

// An account of the selection deleted by another station since the editor loaded: the others are
// marked, and the account's miss is told once the marking's transaction has ended, so that while
// its box is up the other station writes the chart at once.
TEST_F(EditorPlanoTeste, MarcaDelecaoAvisaContaAusenteDepoisDaTransacao) {
    sessao->Conexao->LiberaLeituras();
    OutraEstacao outra(raiz, kEmpresa, kAno);
    ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
    db::Tabela& p = *outra.s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    p.Seek("=", {db::Valor(5)});
    ASSERT_FALSE(p.NoMatch());
    p.Delete();
    outra.s.Conexao->LiberaLeituras();
    bool gravou = false;
    std::string falha;
    MensagensComAcao<> caixa;
    caixa.aoMostrar = [&](int) {
        // The window lets its reads go while a box waits for the person.
        sessao->Conexao->LiberaLeituras();
        try {
            p.Seek("=", {db::Valor(7)});
            p.Edit();
            p.Define(campos::Plano::Descricao, db::Valor("RECEITAS DA OUTRA"));
            p.Update();
            outra.s.Conexao->LiberaLeituras();
            gravou = true;
        } catch (const std::exception& e) {
            falha = e.what();
        }
    };
    sessao->Mensagens = &caixa;
    const bool ok = editor->MarcaDelecao({{Row(6), Row(6)}, {Row(5), Row(5)}});
    sessao->Mensagens = &mensagens;
    EXPECT_TRUE(ok);
    ASSERT_EQ(caixa.Numeros(), std::vector<int>{1704});
    EXPECT_EQ(caixa.chamadas[0].texto, "Conta não encontrada: Código = 00005");
    EXPECT_TRUE(gravou) << falha;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_EQ(CampoConta(6, campos::Plano::Deletado), "S");
    EXPECT_TRUE(editor->linhas[Row(6) - 1].deletado);
    EXPECT_FALSE(editor->linhas[Row(5) - 1].deletado);
    EXPECT_EQ(CampoConta(7, campos::Plano::Descricao), "RECEITAS DA OUTRA");
}

TEST_F(EditorPlanoTeste, InverteTipoRecusadoPorLancamento) {
    IncluiLancamento(3, 5, 12, 7, 5);  // credit on Caixa
    mensagens.Limpa();
    EXPECT_FALSE(editor->InverteTipo({{Row(6), Row(6)}, {Row(5), Row(5)}}, false));
    ASSERT_EQ(Mensagens(), std::vector<int>{1113});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "1.1.1.01.0001");
    EXPECT_EQ(mensagens.chamadas[0].textos[2], "em 05/03/2024 - Lote 012");
    EXPECT_EQ(CampoConta(5, campos::Plano::Tipo), "A");
    EXPECT_EQ(CampoConta(6, campos::Plano::Tipo), "A");
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(EditorPlanoTeste, InverteTipoDeSinteticaComContasAbaixoRecusado) {
    EXPECT_FALSE(editor->InverteTipo({{Row(4), Row(4)}}, false));
    EXPECT_EQ(Mensagens(), std::vector<int>{kMsgSinteticaComContas});
    EXPECT_EQ(CampoConta(4, campos::Plano::Tipo), "S");
    // Without accounts below (the analytic ones made synthetic first... here a lone synthetic).
    IncluiConta(8, "10060", "1.1.2", "Outro", "S");
    ASSERT_TRUE(editor->Carrega());
    mensagens.Limpa();
    EXPECT_TRUE(editor->InverteTipo({{Row(8), Row(8)}}, false));
    EXPECT_EQ(CampoConta(8, campos::Plano::Tipo), "A");
    EXPECT_EQ(CampoConta(8, campos::Plano::ContaPai), "1.1.");  // the order key follows the type
    EXPECT_EQ(editor->linhas[Row(8) - 1].tipo, "");
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

// The inversion of the type checks the accounts, then waits for the company while another station
// stores, inside its own write, what the check would have refused: an entry on the analytic
// account to be made synthetic, or an account below the synthetic one to be made analytic. The
// inversion judges the accounts again inside its transaction and refuses as its check does, once
// the transaction is undone; nothing changes.
TEST_F(EditorPlanoTeste, InverteTipoJulgaAsContasNaGravacao) {
    IncluiConta(8, "10060", "1.1.2", "Outro", "S");
    ASSERT_TRUE(editor->Carrega());
    struct Caso {
        const char* nome;
        long conta;
        std::function<bool(Sessao&)> acao;
        int mensagem;
        std::string texto;
        const char* tipo;  // the account's type, unchanged
    };
    const std::vector<Caso> casos = {
        {"analytic account given an entry", 5,
         [](Sessao& b) {
             IncluiLancamento(b, 3, 5, 12, 7, 5);
             return true;
         },
         1113, "", "A"},
        {"synthetic account given an account below it", 8,
         [](Sessao& b) {
             IncluiConta(b, 9, "10070", "1.1.2.01", "Abaixo", "S");
             return true;
         },
         kMsgSinteticaComContas, "A conta 1.1.2 tem contas abaixo dela e não pode ser alterada para analítica.", "S"},
    };
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.Limpa();
        sessao->Conexao->LiberaLeituras();
        bool naEspera = false;
        EXPECT_FALSE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0, c.acao, [&] { return editor->InverteTipo({{Row(c.conta), Row(c.conta)}}, false); },
            &naEspera));
        EXPECT_TRUE(naEspera);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        const std::string texto =
            c.texto.empty() ? "A conta 1.1.1.01.0001 tem lançamentos e não pode ser alterada para sintética.\nLançamento " +
                                  caixas.chamadas[0].textos[1] + " em 05/03/2024 - Lote 012"
                            : c.texto;
        EXPECT_EQ(caixas.chamadas[0].texto, texto);
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_EQ(CampoConta(c.conta, campos::Plano::Tipo), c.tipo);
        EXPECT_EQ(SomaPendenteGravada(), "N");
        EXPECT_FALSE(sessao->SomatoriaPendente);
    }
    sessao->Mensagens = &mensagens;
}

// A budget or an opening typed while another station, inside its write, makes the account
// synthetic or gives it cost centres: the value is judged with the account as stored inside its
// transaction and refused as the start of the edit refuses it (1098, 1106); nothing is written.
TEST_F(EditorPlanoTeste, ValorDigitadoJulgaAContaNaGravacao) {
    struct Caso {
        const char* nome;
        int modo;
        int campo;
        int mensagem;
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {"budget, the account made synthetic", 2, campos::Plano::Tipo, 1098,
         "Conta sintética: os valores são calculados pela somatória e não podem ser digitados."},
        {"opening, the account given cost centres", 3, campos::Plano::FlagCentro, 1106,
         "Esta conta não aceita valor digitado nesta coluna."},
    };
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        editor->MudaModo(c.modo);
        editor->AlternaModoEdicao(true);
        editor->SelecaoMudou(Row(5), kColValor);
        ASSERT_EQ(editor->IniciaEdicao(Row(5), kColValor), EditorPlano::Inicio::Permite);
        caixas.Limpa();
        sessao->Conexao->LiberaLeituras();
        std::string texto = "500";
        bool naEspera = false;
        EXPECT_FALSE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& b) {
                db::Tabela& t = *b.Fonte.TabPlano;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(5L)});
                if (t.NoMatch()) return false;
                t.Edit();
                t.Define(c.campo, db::Valor("S"));
                t.Update();
                return true;
            },
            [&] { return editor->TerminaEdicao(kColValor, texto); }, &naEspera));
        EXPECT_TRUE(naEspera);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        EXPECT_EQ(caixas.chamadas[0].texto, c.texto);
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_DOUBLE_EQ(Numero(5, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), 0.0);
        EXPECT_DOUBLE_EQ(Numero(5, campos::Plano::SaldoInicial), 0.0);
        EXPECT_EQ(SomaPendenteGravada(), "N");
        DefinePlano(5, c.campo, db::Valor(c.campo == campos::Plano::Tipo ? "A" : "N"));
    }
    sessao->Mensagens = &mensagens;
}

// A reduced code typed while another station, inside its write, gives the same code to another
// account: judged again inside the write's transaction and refused with 1707 once it is undone.
TEST_F(EditorPlanoTeste, ReduzidoDadoAOutraContaNaEsperaRecusado) {
    editor->edicao = true;
    editor->SelecaoMudou(Row(5), kColReduzido);
    ASSERT_EQ(editor->IniciaEdicao(Row(5), kColReduzido), EditorPlano::Inicio::Permite);
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    std::string texto = "10099";
    bool naEspera = false;
    EXPECT_FALSE(OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [](Sessao& b) {
            db::Tabela& t = *b.Fonte.TabPlano;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(6L)});
            if (t.NoMatch()) return false;
            t.Edit();
            t.Define(campos::Plano::Reduzido, db::Valor("10099"));
            t.Update();
            return true;
        },
        [&] { return editor->TerminaEdicao(kColReduzido, texto); }, &naEspera));
    EXPECT_TRUE(naEspera);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1707});
    EXPECT_EQ(caixas.chamadas[0].texto, "Conta não disponível: 10099 (não encontrada ou já utilizada por outra conta).");
    EXPECT_EQ(caixas.niveis, std::vector<int>{0});
    EXPECT_EQ(CampoConta(5, campos::Plano::Reduzido), "10040");
    sessao->Mensagens = &mensagens;
}

// A number, a reduced code, a description or an amount typed while another station, inside its
// write, gives the number to another account or deletes the edited account: judged inside the write's transaction
// and refused once it is undone, no box shown while it holds the company, nothing written.
TEST_F(EditorPlanoTeste, CelulaJulgadaNaGravacaoRecusadaDepoisDaTransacao) {
    struct Caso {
        const char* nome;
        int modo;
        int coluna;
        const char* digitado;
        std::function<void(db::Tabela&)> outra;  // on the other station's chart, on account 5
        int mensagem;
        const char* texto;
    };
    const auto apaga = [](db::Tabela& t) { t.Delete(); };
    const std::vector<Caso> casos = {
        {"number given to another account", 1, kColConta, "1.1.1.01.0003",
         [](db::Tabela& t) {
             t.Seek("=", {db::Valor(6L)});
             t.Edit();
             t.Define(campos::Plano::Conta, db::Valor("1.1.1.01.0003"));
             t.Update();
         },
         1706, "Já existe conta com o número 1.1.1.01.0003."},
        {"number, the account deleted", 1, kColConta, "1.1.1.01.0003", apaga, 1704,
         "Conta não encontrada: Código = 00005"},
        {"reduced code, the account deleted", 1, kColReduzido, "10099", apaga, 1704,
         "Conta não encontrada: Código = 00005"},
        {"budget, the account deleted", 2, kColValor, "500", apaga, 1704, "Conta não encontrada: Código = 00005"},
        {"description, the account deleted", 1, kColDescricao, "Caixa geral", apaga, 1704,
         "Conta não encontrada: Código = 00005"},
    };
    CaixasNaTransacao caixas(sessao.get());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (long codigo : {5L, 6L}) {
            db::Tabela& t = Plano();
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(codigo)});
            if (!t.NoMatch()) t.Delete();
        }
        IncluiConta(5, "10040", "1.1.1.01.0001", "Caixa", "A");
        IncluiConta(6, "10050", "1.1.1.01.0002", "Banco", "A");
        sessao->Mensagens = &mensagens;
        editor->MudaModo(c.modo);
        editor->AlternaModoEdicao(true);
        ASSERT_TRUE(editor->Carrega());
        editor->SelecaoMudou(Row(5), c.coluna);
        ASSERT_EQ(editor->IniciaEdicao(Row(5), c.coluna), EditorPlano::Inicio::Permite);
        sessao->Mensagens = &caixas;
        caixas.Limpa();
        sessao->Conexao->LiberaLeituras();
        std::string texto = c.digitado;
        bool naEspera = false;
        EXPECT_FALSE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& b) {
                db::Tabela& t = *b.Fonte.TabPlano;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(5L)});
                if (t.NoMatch()) return false;
                c.outra(t);
                return true;
            },
            [&] { return editor->TerminaEdicao(c.coluna, texto); }, &naEspera));
        EXPECT_TRUE(naEspera);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        EXPECT_EQ(caixas.chamadas[0].texto, c.texto);
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_EQ(SomaPendenteGravada(), "N");
        // nothing of the edit written, on any account
        for (long codigo : {5L, 6L}) {
            if (CampoConta(codigo, campos::Plano::Conta) == "?") continue;
            EXPECT_NE(CampoConta(codigo, campos::Plano::Reduzido), "10099");
            EXPECT_DOUBLE_EQ(Numero(codigo, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), 0.0);
        }
        if (CampoConta(5, campos::Plano::Conta) != "?") { EXPECT_EQ(CampoConta(5, campos::Plano::Conta), "1.1.1.01.0001"); }
        sessao->Mensagens = &mensagens;
    }
}

TEST_F(EditorPlanoTeste, RaizesMantemOTipoMasInvertemANatureza) {
    // Question 1110 with the type words.
    sessao->Opcionais[8] = true;
    mensagens.respostas = {RespostaSim};
    EXPECT_TRUE(editor->InverteTipo({{Row(5), Row(6)}, {Row(1), Row(1)}}, true));
    ASSERT_EQ(Mensagens(), std::vector<int>{1110});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "Analítica");
    EXPECT_EQ(mensagens.chamadas[0].textos[1], "Sintética");
    EXPECT_EQ(CampoConta(5, campos::Plano::Tipo), "S");
    EXPECT_EQ(CampoConta(1, campos::Plano::Tipo), "S");
    mensagens.Limpa();
    EXPECT_TRUE(editor->InverteNatureza({{Row(1), Row(1)}, {Row(7), Row(7)}}, false));
    EXPECT_EQ(CampoConta(1, campos::Plano::Natureza), "C");
    EXPECT_EQ(CampoConta(7, campos::Plano::Natureza), "C");
    EXPECT_EQ(editor->linhas[0].natureza, "C");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "S");
}

// Each inversion alone leaves the sums to be done again: the nature decides the sign an amount
// takes in its parents' sums, a synthetic account's own amount leaves them.
TEST_F(EditorPlanoTeste, CadaInversaoSozinhaMarcaASomatoria) {
    EXPECT_TRUE(editor->InverteNatureza({{Row(5), Row(5)}}, false));
    EXPECT_EQ(CampoConta(5, campos::Plano::Natureza), "C");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "S");

    ConcluiSomatoria(*sessao);
    ASSERT_EQ(SomaPendenteGravada(), "N");
    EXPECT_TRUE(editor->InverteTipo({{Row(6), Row(6)}}, false));
    EXPECT_EQ(CampoConta(6, campos::Plano::Tipo), "S");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(SomaPendenteGravada(), "S");
}

// A write refused part-way through a selection takes back the accounts already written: the
// chart, the editor's rows and the sums flag stay as they were, and the failure is reported.
TEST_F(EditorPlanoTeste, ComandoDeVariasContasRecusadoNoMeioNaoGravaNenhuma) {
    const std::string tabela = sessao->Fonte.BancoPlano->NomeQualificado("Plano");
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_banco BEFORE UPDATE ON " + tabela +
                             " WHEN NEW.\"Conta\" = '1.1.1.01.0002' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    const EditorPlano::Faixas ambas{{Row(5), Row(6)}};
    struct Caso {
        const char* nome;
        std::function<bool()> comando;
        int campo;
        const char* antes;
    };
    const std::vector<Caso> casos{
        {"deleção", [&] { return editor->MarcaDelecao(ambas); }, campos::Plano::Deletado, "N"},
        {"tipo", [&] { return editor->InverteTipo(ambas, false); }, campos::Plano::Tipo, "A"},
        {"natureza", [&] { return editor->InverteNatureza(ambas, false); }, campos::Plano::Natureza, "D"},
    };
    for (const Caso& c : casos) {
        const auto linhas = editor->linhas;
        const size_t registros = erros.registros.size();
        EXPECT_FALSE(c.comando()) << c.nome;
        EXPECT_EQ(CampoConta(5, c.campo), c.antes) << c.nome;  // Caixa went first: taken back
        EXPECT_EQ(CampoConta(6, c.campo), c.antes) << c.nome;
        EXPECT_EQ(erros.registros.size(), registros + 1) << c.nome;
        for (size_t i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(editor->linhas[i].deletado, linhas[i].deletado) << c.nome;
            EXPECT_EQ(editor->linhas[i].tipo, linhas[i].tipo) << c.nome;
            EXPECT_EQ(editor->linhas[i].natureza, linhas[i].natureza) << c.nome;
        }
        EXPECT_FALSE(sessao->SomatoriaPendente) << c.nome;
        EXPECT_EQ(SomaPendenteGravada(), "N") << c.nome;
    }
    sessao->Conexao->Executa("DROP TRIGGER recusa_banco");
    EXPECT_TRUE(editor->MarcaDelecao(ambas));
    EXPECT_EQ(CampoConta(6, campos::Plano::Deletado), "S");
}

TEST_F(EditorPlanoTeste, OrdenaAnaliticasPelaDescricao) {
    editor->OrdenaAnaliticas();
    ASSERT_EQ(editor->Linhas(), 7);
    // Under 1.1.1.01: Banco before Caixa.
    EXPECT_EQ(editor->linhas[Row(6) - 1].conta, "1.1.1.01.0002");
    EXPECT_EQ(Row(6) + 1, Row(5));
    EXPECT_EQ(Row(4) + 1, Row(6));
    EXPECT_EQ(editor->linhaAtual, 1);
    EXPECT_EQ(editor->colunaAtual, 5);
}

TEST_F(EditorPlanoTeste, OrdenaPorColunaMantemACorrente) {
    editor->SelecaoMudou(Row(5), 5);
    editor->Ordena(kColDescricao);
    EXPECT_EQ(editor->codigoAtual, 5);
    EXPECT_EQ(editor->linhaAtual, Row(5));
    EXPECT_LT(Row(6), Row(5));  // " ... Banco" before " ... Caixa"
}

TEST_F(EditorPlanoTeste, FerramentasPorAcessoEModo) {
    editor->AlternaModoEdicao(false);
    for (int id : {10, 11, 13, 14, 15, 16, 20, 21, 22}) EXPECT_FALSE(editor->Habilitada(id)) << id;
    EXPECT_TRUE(editor->Habilitada(1));
    EXPECT_TRUE(editor->MudaModo(2));
    editor->AlternaModoEdicao(true);
    for (int id : {20, 21, 22}) EXPECT_TRUE(editor->Habilitada(id)) << id;
    for (int id : {10, 11, 13, 14, 15, 16}) EXPECT_FALSE(editor->Habilitada(id)) << id;
    EXPECT_FALSE(editor->MudaModo(2));
    EXPECT_TRUE(editor->edicao);
    EXPECT_TRUE(editor->MudaModo(1));
    EXPECT_FALSE(editor->edicao);  // a mode switch leaves the edit mode
    editor->nivelAcesso = 2;
    editor->AlternaModoEdicao(true);
    for (int id : {1, 10, 11, 13, 14, 15, 16, 20, 21, 22}) EXPECT_FALSE(editor->Habilitada(id)) << id;
    EXPECT_TRUE(editor->Habilitada(40));
}

class SeletorFixo : public SeletorPeriodo {
public:
    std::string resposta;
    std::string EscolhePeriodo(Sessao&, bool) override { return resposta; }
};

TEST_F(EditorPlanoTeste, CopiaParaPrevistoMarcaSomatoria) {
    DefinePlano(5, db::PosicaoMesPlano(1, db::ColunaMes::Previsto), db::Valor(77.0));
    SeletorFixo seletor;
    seletor.resposta = "";
    EXPECT_FALSE(editor->CopiaPrevisto(2, seletor));
    EXPECT_FALSE(sessao->SomatoriaPendente);
    seletor.resposta = "01/2024-001";
    mensagens.respostas = {RespostaSim};
    EXPECT_TRUE(editor->CopiaPrevisto(2, seletor));
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_DOUBLE_EQ(editor->linhas[Row(5) - 1].previsto, 77.0);
    EXPECT_EQ(editor->linhaAtual, 1);
    EXPECT_EQ(editor->colunaAtual, 1);
}

TEST_F(EditorPlanoTeste, AtualizaVoltaAContaCorrente) {
    editor->SelecaoMudou(Row(6), 4);
    IncluiConta(8, "10005", "1.0", "Antes", "S");
    ASSERT_TRUE(editor->Atualiza());
    EXPECT_EQ(editor->codigoAtual, 6);
    EXPECT_EQ(editor->colunaAtual, 4);
    // The account gone: row 1.
    Plano().Index("PrimaryKey");
    Plano().Seek("=", {db::Valor(6)});
    Plano().Delete();
    ASSERT_TRUE(editor->Atualiza());
    EXPECT_EQ(editor->linhaAtual, 1);
    EXPECT_EQ(editor->colunaAtual, 4);
}

// Every change that makes the sums stale writes the year's mark in its own transaction: the
// mark's write refused takes the change back, the editor's row, the session flag and the stored
// mark as they were, and the failure is reported. A number that keeps the account's parents needs
// no mark and goes.
TEST_F(EditorPlanoTeste, AMarkThatCannotBeWrittenTakesTheChangeBack) {
    const std::string tabela = sessao->BancoBasico->NomeQualificado("Somatorias");
    for (const char* quando : {"INSERT", "UPDATE"})
        sessao->Conexao->Executa(std::string("CREATE TEMP TRIGGER recusa_marca_") + quando + " BEFORE " + quando +
                                 " ON " + tabela + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    SeletorFixo seletor;
    seletor.resposta = "01/2024-001";
    DefinePlano(5, db::PosicaoMesPlano(1, db::ColunaMes::Previsto), db::Valor(77.0));
    const int marco = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    struct Caso {
        const char* nome;
        std::function<bool()> comando;
        std::function<std::string()> valor;
    };
    const std::vector<Caso> casos{
        {"saldo inicial",
         [&] {
             editor->MudaModo(3);
             editor->AlternaModoEdicao(true);
             return Edita(5, kColValor, "1.234,56");
         },
         [&] { return CampoConta(5, campos::Plano::SaldoInicial) + "/" + editor->linhas[Row(5) - 1].Texto(kColValor, 3); }},
        {"previsto",
         [&] {
             editor->MudaModo(2);
             editor->AlternaModoEdicao(true);
             return Edita(5, kColValor, "10");
         },
         [&] { return CampoConta(5, marco) + "/" + editor->linhas[Row(5) - 1].Texto(kColValor, 2); }},
        {"natureza", [&] { return editor->InverteNatureza({{Row(5), Row(5)}}, false); },
         [&] { return CampoConta(5, campos::Plano::Natureza) + "/" + editor->linhas[Row(5) - 1].natureza; }},
        {"tipo", [&] { return editor->InverteTipo({{Row(6), Row(6)}}, false); },
         [&] { return CampoConta(6, campos::Plano::Tipo) + "/" + editor->linhas[Row(6) - 1].tipo; }},
        {"número sob outros pais",
         [&] {
             editor->MudaModo(1);
             editor->edicao = true;
             return Edita(5, kColConta, "112010003");
         },
         [&] { return CampoConta(5, campos::Plano::Conta) + "/" + editor->linhas[Row(5) - 1].conta; }},
        {"cópia para o previsto",
         [&] {
             mensagens.respostas = {RespostaSim};
             return editor->CopiaPrevisto(2, seletor);
         },
         [&] { return CampoConta(5, marco) + "/" + editor->linhas[Row(5) - 1].Texto(kColPrevisto, 1); }},
    };
    for (const Caso& c : casos) {
        const std::string antes = c.valor();
        const size_t registros = erros.registros.size();
        EXPECT_FALSE(c.comando()) << c.nome;
        EXPECT_EQ(c.valor(), antes) << c.nome;
        EXPECT_EQ(erros.registros.size(), registros + 1) << c.nome;
        EXPECT_FALSE(sessao->SomatoriaPendente) << c.nome;
        EXPECT_EQ(SomaPendenteGravada(), "N") << c.nome;
    }
    // The same number's account moved among its own parents' accounts: no mark, written.
    editor->MudaModo(1);
    editor->edicao = true;
    EXPECT_TRUE(Edita(5, kColConta, "111010003"));
    EXPECT_EQ(CampoConta(5, campos::Plano::Conta), "1.1.1.01.0003");
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

}  // namespace
}  // namespace ledra::teste
