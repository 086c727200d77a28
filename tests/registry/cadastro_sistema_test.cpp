/*
 * Checks a register of numbered texts against an open company whose TabHistoricos table is emptied
 * before each test. A CadastroSistema is built from the session and a command number, which
 * settles its role, caption and prefix. GravaTexto writes one code's text at a time and returns
 * what the cell should show, while the tests read the record back with their own seek. Seleciona
 * leaves the chosen rows in the session, where Fecha clears the returned text and index. Ordena,
 * LinhaDoCodigo and LinhaInicial are static and work on the rows or number passed in.
 */
#include "registry/CadastroSistema.h"

#include <gtest/gtest.h>

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class CadastroSistemaTeste : public EmpresaAbertaTeste {
protected:
    // The base SetUp has to come first, because Historicos() goes through the session. Starting
    // from an empty table lets the tests choose their own codes and expect "(nenhum)" for the
    // rest.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(Historicos());
    }
    db::Tabela& Historicos() { return *sessao->Fonte.TabHistoricos; }
    // The stored text of a code, or "(nenhum)" when the code has no record.
    std::string Gravado(long codigo) {
        db::Tabela& t = Historicos();
        // Seek searches the current index, so the index is chosen first. The seek also moves the
        // table's current record, and NoMatch must be tested before a field is read.
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "(nenhum)" : t.Campo(campos::Historicos::Descricao).ComoTexto();
    }
};

TEST_F(CadastroSistemaTeste, PapeisPorComando) {
    struct Caso {
        long modo;
        int papel;
        const char* legenda;
        const char* prefixo;
    };
    // Two commands lead to each role: 41 and 134 both give role 1 with prefix "M".
    for (const Caso& c : {Caso{41, 1, "Mensagens do Usuário", "M"}, Caso{134, 1, "Mensagens do Usuário", "M"},
                          Caso{42, 2, "Histórico Padrão", "H"}, Caso{135, 2, "Histórico Padrão", "H"},
                          Caso{43, 3, "Descrições Padrão", "D"}, Caso{136, 3, "Descrições Padrão", "D"}}) {
        CadastroSistema c0(*sessao, c.modo);
        EXPECT_EQ(c0.Papel(), c.papel) << c.modo;
        EXPECT_EQ(c0.Legenda(), c.legenda) << c.modo;
        EXPECT_EQ(c0.Prefixo(), c.prefixo) << c.modo;
    }
    EXPECT_EQ(PapelCadastroSis(40), 0);
}

TEST_F(CadastroSistemaTeste, TextoDigitadoIncluiAlteraEApagaORegistro) {
    CadastroSistema c(*sessao, 42);
    // The third argument is the text the cell held before the edit, so each call here passes what
    // the previous one returned.
    EXPECT_EQ(c.GravaTexto(7, "  PAGAMENTO  ", ""), "PAGAMENTO");
    EXPECT_EQ(Gravado(7), "PAGAMENTO");
    EXPECT_EQ(c.GravaTexto(7, "RECEBIMENTO", "PAGAMENTO"), "RECEBIMENTO");
    EXPECT_EQ(Gravado(7), "RECEBIMENTO");
    // Emptying the cell deletes the record, with no question.
    EXPECT_EQ(c.GravaTexto(7, "   ", "RECEBIMENTO"), "");
    EXPECT_EQ(Gravado(7), "(nenhum)");
    EXPECT_TRUE(mensagens.chamadas.empty());
    // An empty text on a code without record writes nothing.
    EXPECT_EQ(c.GravaTexto(8, "", ""), "");
    EXPECT_EQ(Gravado(8), "(nenhum)");
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(CadastroSistemaTeste, TextoSemMudancaNaoGrava) {
    Insere(Historicos(),
           {{campos::Historicos::Codigo, db::Valor(5)}, {campos::Historicos::Descricao, db::Valor("ANTIGO")}});
    CadastroSistema c(*sessao, 42);
    // Taken after the insert, so a later difference can only come from GravaTexto. " ANTIGO "
    // trims to the old text and leaves the number unchanged.
    const auto geracao = Historicos().Geracao();
    EXPECT_EQ(c.GravaTexto(5, " ANTIGO ", "ANTIGO"), "ANTIGO");
    EXPECT_EQ(Historicos().Geracao(), geracao);
    // A stored text with blanks around is written back trimmed when it is edited.
    EXPECT_EQ(c.GravaTexto(5, "NOVO", "ANTIGO"), "NOVO");
    EXPECT_NE(Historicos().Geracao(), geracao);
    EXPECT_EQ(Gravado(5), "NOVO");
}

TEST_F(CadastroSistemaTeste, TextoLongoCortadoEm50) {
    CadastroSistema c(*sessao, 42);
    const std::string longo = std::string(45, 'a') + "çãéíóúàâêô" + "xyz";  // 58 characters
    // The limit counts characters, not bytes: 45 plus 5 accented letters make 50 characters but 55
    // bytes in UTF-8. A cut at 50 bytes would split the third accented letter.
    const std::string esperado = std::string(45, 'a') + "çãéíó";
    EXPECT_EQ(c.GravaTexto(3, longo, ""), esperado);
    EXPECT_EQ(Gravado(3), esperado);
}

TEST_F(CadastroSistemaTeste, CargaMostraTextoNuloVazioEIgnoraCodigosForaDaFaixa) {
    Insere(Historicos(),
           {{campos::Historicos::Codigo, db::Valor(1)}, {campos::Historicos::Descricao, db::Valor("UM")}});
    Insere(Historicos(), {{campos::Historicos::Codigo, db::Valor(2)}});  // Null text
    Insere(Historicos(),
           {{campos::Historicos::Codigo, db::Valor(999)}, {campos::Historicos::Descricao, db::Valor("ÚLTIMO")}});
    Insere(Historicos(),
           {{campos::Historicos::Codigo, db::Valor(1000)}, {campos::Historicos::Descricao, db::Valor("FORA")}});
    CadastroSistema c(*sessao, 42);
    const auto linhas = c.LinhasIniciais();
    // There is a row for each code from 1 to 999, with or without a record, so code n sits at
    // index n - 1. Code 1000 is dropped without an error being recorded.
    ASSERT_EQ(linhas.size(), 999u);
    EXPECT_EQ(linhas[0].codigo, 1);
    EXPECT_EQ(linhas[0].texto, "UM");
    EXPECT_EQ(linhas[1].texto, "");
    EXPECT_EQ(linhas[998].codigo, 999);
    EXPECT_EQ(linhas[998].texto, "ÚLTIMO");
    EXPECT_TRUE(erros.registros.empty());
    // Typing a text on the Null record edits it.
    EXPECT_EQ(c.GravaTexto(2, "DOIS", ""), "DOIS");
    EXPECT_EQ(Gravado(2), "DOIS");
}

TEST_F(CadastroSistemaTeste, SelecaoMontaItensComPrefixoECodigo) {
    CadastroSistema c(*sessao, 42);
    ASSERT_TRUE(c.Seleciona({{12, "PAGAMENTO"}}));
    // An item is the prefix, the code padded to three digits, then the text, so the code can be
    // cut out at position 1 and the text at position 4.
    EXPECT_EQ(sessao->RetornoSelecao, "H012PAGAMENTO");
    EXPECT_EQ(sessao->IndiceSelecao, 12);
    EXPECT_EQ(sessao->RetornoSelecao.substr(1, 3), "012");
    EXPECT_EQ(sessao->RetornoSelecao.substr(4), "PAGAMENTO");

    CadastroSistema d(*sessao, 43);
    ASSERT_TRUE(d.Seleciona({{3, "TRÊS"}, {4, ""}, {5, "CINCO"}, {9, "NOVE"}}));
    // With several rows, RetornoSelecao holds the first item and ItensSelecionados holds them all
    // in order, including a row with no text.
    EXPECT_EQ(sessao->RetornoSelecao, "D003TRÊS");
    ASSERT_EQ(sessao->ItensSelecionados.size(), 4u);
    EXPECT_EQ(sessao->ItensSelecionados[1], "D004");
    EXPECT_EQ(sessao->ItensSelecionados[3], "D009NOVE");

    // Closing wipes the choice, so a caller has to read it before this call.
    d.Fecha();
    EXPECT_EQ(sessao->RetornoSelecao, "");
    EXPECT_EQ(sessao->IndiceSelecao, 0);
}

TEST_F(CadastroSistemaTeste, SelecaoDeMaisDeMilLinhasRecusada) {
    CadastroSistema c(*sessao, 42);
    sessao->RetornoSelecao = "antes";
    // One row over the limit: 1001 is refused and the earlier selection stays, while 1000 passes.
    std::vector<CadastroSistema::Linha> linhas(1001, CadastroSistema::Linha{1, "X"});
    EXPECT_FALSE(c.Seleciona(linhas));
    EXPECT_TRUE(mensagens.Mostrou(1350));
    EXPECT_EQ(sessao->RetornoSelecao, "antes");
    linhas.resize(1000);
    EXPECT_TRUE(c.Seleciona(linhas));
}

TEST_F(CadastroSistemaTeste, OrdenarDuasVezesVoltaAOrdemDosCodigos) {
    std::vector<CadastroSistema::Linha> linhas;
    for (long n = 1; n <= 999; ++n) linhas.push_back({n, ""});
    linhas[11].texto = "água";
    linhas[4].texto = "Banco";
    linhas[20].texto = "ALUGUEL";
    // Ordena reads and flips this value: 1 sorts by text and comes back as 2, then 2 sorts by code
    // and comes back as 1.
    int ordem = 1;
    CadastroSistema::Ordena(linhas, ordem);
    EXPECT_EQ(ordem, 2);
    EXPECT_EQ(linhas[0].codigo, 12);  // água before ALUGUEL: accents and case do not count
    EXPECT_EQ(linhas[1].codigo, 21);
    EXPECT_EQ(linhas[2].codigo, 5);
    // The result counts rows from 1, so code 21 at index 1 gives 2.
    EXPECT_EQ(CadastroSistema::LinhaDoCodigo(linhas, 21), 2);
    // Rows without text go after the filled ones; a plain ascending sort would put the 996 blanks
    // first.
    EXPECT_TRUE(linhas[3].texto.empty());
    CadastroSistema::Ordena(linhas, ordem);
    EXPECT_EQ(ordem, 1);
    for (long n = 1; n <= 999; ++n) ASSERT_EQ(linhas[static_cast<size_t>(n - 1)].codigo, n);
}

TEST_F(CadastroSistemaTeste, LinhaInicialForaDaFaixaVaiParaALinha1) {
    EXPECT_EQ(CadastroSistema::LinhaInicial(0), 1);
    EXPECT_EQ(CadastroSistema::LinhaInicial(1000), 1);
    EXPECT_EQ(CadastroSistema::LinhaInicial(999), 999);
    EXPECT_EQ(CadastroSistema::LinhaInicial(37), 37);
}

}  // namespace
}  // namespace ledra::teste
