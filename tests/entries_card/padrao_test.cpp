// Standard entries: saving the card's entry as one, deleting codes with their split, the row texts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/GravacaoNaEspera.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

// Saves the entry on a card as a standard entry under a code, deletes such entries by code and
// builds the texts that list them. A test fills a card, queues the answers the save will ask for,
// calls SalvaLancamentoPadrao and then reads the stored fields and split back. The tables are
// cursors shared through the session, so a Localiza call has to place one before its fields are
// read. The later tests bring in a second station, which writes either after this one has finished
// or while this one waits for the company.
class Padrao : public FichaTeste {
protected:
    // Gives a new card of batch 7 complete enough to be saved: value, document, an account on each
    // side and four history lines. No cost centre is entered, so a test that wants a split adds it
    // with EnterCentro.
    std::unique_ptr<Ficha> Card() {
        auto f = std::make_unique<Ficha>(*sessao, 7, true);
        f->PrimeiraAtivacao();
        f->Dados.Valor = 100;
        f->Dados.Documento = "NF";
        // The call both checks the account and puts it on the card. EXPECT is used because ASSERT
        // cannot return from a function that gives back a value.
        EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10030"));
        EXPECT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
        f->Dados.Historico = {"", "deb 1", "deb 2", "cred 1", "cred 2"};
        return f;
    }
    // Writes a code's split as one text, "side:centre=percentage;" for each row in table order, so
    // that a single comparison covers rows, order and figures. A code without split rows gives "".
    std::string Split(long codigo) {
        std::string r;
        db::Tabela& t = *sessao->Fonte.TabCentrosPad;
        if (!LocalizaCentroPadrao(*sessao, 1, codigo, "", "", true)) return r;
        // The search leaves the cursor on the code's first row. The walk ends at the first row of
        // another code, and Eof is asked first because past the end there is no row to read.
        for (; !t.Eof() && t.Campo(campos::CentrosPad::Padrao).ComoLong() == codigo; t.MoveNext()) {
            char b[64];
            // Ten decimals show how finely a share is kept: a third is stored as 33.3333333333,
            // not as 33.33.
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
    // Zero, a negative number and a text that is no number all fall back to the 12 passed in.
    // "6,6" is read with a decimal comma and rounded to 7.
    for (const Caso& c : {Caso{"7", 7}, Caso{"0", 12}, Caso{"-3", 12}, Caso{"abc", 12}, Caso{"999", 999}, Caso{"6,6", 7}})
        EXPECT_EQ(CodigoPadraoDigitado(c.texto, 12), c.esperado) << c.texto;
}

TEST_F(Padrao, AnEqualSplitOverThreeListedCentres) {
    auto f = Card();
    // Centres are entered without the dot and stored with it: "01001" comes back as "01.001".
    for (const char* c : {"01001", "01002", "01003"}) ASSERT_EQ(f->EnterCentro(1, c), AcaoCentro::Proximo);
    // The answer has to be waiting before the call, since the save asks its question while it
    // runs.
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*f, 7), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{1143});
    // The question names the code with three digits, so 7 is shown as "007".
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "007");
    // No percentages were typed: three centres share 100, which gives 33.3333333333 each.
    EXPECT_EQ(Split(7), "D:01.001=33.3333333333;D:01.002=33.3333333333;D:01.003=33.3333333333;");
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 7, true));
    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    // "A" stands for an entry with both sides. Each side then has its own split flag, here "S" for
    // debit and "N" for credit.
    EXPECT_EQ(p.Campo(campos::LancaPad::DebCred).ComoTexto(), "A");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroCred).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(p.Campo(campos::LancaPad::Valor).ComoDouble(), 100);

    // Saved again over the same code: every field and the whole split replaced after one question.
    auto g = Card();
    // The second card has no centres, so the three split rows of the first save must go and the
    // debit flag must fall back to "N".
    g->Dados.Documento = "OUTRO";
    g->Dados.Valor = 0;
    // Clears the boxes noted so far, so that the list compared below holds the second save's
    // question alone.
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*g, 7), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{1143});
    EXPECT_EQ(Split(7), "");
    // Placed again before reading: p is the table itself, not a copy of the row read earlier.
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 7, true));
    EXPECT_EQ(p.Campo(campos::LancaPad::Documento).ComoTexto(), "OUTRO");
    EXPECT_EQ(p.Campo(campos::LancaPad::CentroDebi).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(p.Campo(campos::LancaPad::Valor).ComoDouble(), 0);
}

TEST_F(Padrao, TheSideCodeFollowsTheSidesStored) {
    auto f = Card();
    // The debit side is switched off after Card() filled it, so its account and histories are
    // still on the card when the save runs.
    f->MarcaLado(1, false);
    mensagens.respostas = {RespostaSim};
    ASSERT_EQ(SalvaLancamentoPadrao(*f, 3), 0);
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 3, true));
    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    EXPECT_EQ(p.Campo(campos::LancaPad::DebCred).ComoTexto(), "C");
    // A side that is off is stored as account 0 with blank histories, whatever the card still
    // holds for it.
    EXPECT_EQ(p.Campo(campos::LancaPad::Debite).ComoLong(), 0);
    EXPECT_EQ(p.Campo(campos::LancaPad::HstDebi1).ComoTexto(), "");
    EXPECT_EQ(p.Campo(campos::LancaPad::HstDebi2).ComoTexto(), "");
    EXPECT_EQ(p.Campo(campos::LancaPad::Credite).ComoLong(), kFornecedores);
    EXPECT_EQ(p.Campo(campos::LancaPad::HstCred1).ComoTexto(), "cred 1");
}

TEST_F(Padrao, RefusalsWriteNothing) {
    auto f = std::make_unique<Ficha>(*sessao, 7, true);
    // This card was not filled by Card(). The refusal comes back as a positive number, whereas 0
    // means saved and -1 means the question was answered with no.
    EXPECT_EQ(SalvaLancamentoPadrao(*f, 3), 1236);
    auto g = Card();
    mensagens.respostas = {RespostaNao};
    EXPECT_EQ(SalvaLancamentoPadrao(*g, 3), -1);
    EXPECT_TRUE(sessao->Fonte.TabLancaPad->Vazia());
}

TEST_F(Padrao, DeletingCodesTakesTheirSplitAlong) {
    // Code 5 is there as a control: it has the same split as code 2 and must keep it.
    for (long codigo : {2L, 5L}) {
        auto f = Card();
        for (const char* c : {"01001", "01002"}) f->EnterCentro(1, c);
        mensagens.respostas = {RespostaSim};
        ASSERT_EQ(SalvaLancamentoPadrao(*f, codigo), 0);
    }
    // Code 3 was not saved and code 2 is listed twice. The answer names what was really deleted,
    // so 2 appears once and 3 not at all.
    EXPECT_EQ(ApagaLancamentosPadrao(*sessao, {2, 3, 2}), std::vector<long>{2});
    EXPECT_FALSE(LocalizaLancaPad(*sessao, 1, 2, true));
    EXPECT_EQ(Split(2), "");
    EXPECT_NE(Split(5), "");
}

// A failure that is not the database's, thrown once the standard entry is written: it is passed on
// (to the window's event handling, which reports it) with the save's transaction undone. The saves
// that follow are committed: another station reads them, and writes meanwhile.
TEST_F(Padrao, APlainFailureInsideTheSaveLeavesNoTransactionOpenForTheSavesAfterIt) {
    // Keeps the failing hook set for one scope. The destructor clears it even if an ASSERT leaves
    // the test early; otherwise the saves of later tests would throw too.
    struct Gancho {
        Gancho() {
            DefineAposGravarPadrao([] { throw std::runtime_error("falha simulada"); });
        }
        ~Gancho() { DefineAposGravarPadrao(nullptr); }
    };
    {
        const Gancho gancho;
        auto f = Card();
        mensagens.respostas = {RespostaSim};
        EXPECT_THROW(SalvaLancamentoPadrao(*f, 7), std::runtime_error);
    }
    // Level 0 means that no transaction is left open. One left behind would swallow the saves
    // below, which would then look right here and be missing for the other station.
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_TRUE(erros.registros.empty());

    // The ordinary saves after it: a standard entry, and an entry of the card.
    auto g = Card();
    mensagens.respostas = {RespostaSim};
    // Saved under 8 rather than 7, so that finding no code 7 later proves the failed save was
    // undone and not merely replaced.
    ASSERT_EQ(SalvaLancamentoPadrao(*g, 8), 0);
    auto f = std::make_unique<Ficha>(*sessao, 7, true);
    f->PrimeiraAtivacao();
    f->Dados.Dia = 9;
    f->Dados.Valor = 25;
    f->Dados.Documento = "NF 12";
    ASSERT_TRUE(f->ValidaContaFicha(1, 2, "10020"));
    ASSERT_TRUE(f->ValidaContaFicha(2, 2, "10050"));
    f->Dados.Historico[1] = "Deb";
    f->Dados.Historico[3] = "Cred";
    // The fields were assigned directly, so the changed mark is set by hand before confirming.
    f->Alterado = true;
    CampoFicha foco = CampoFicha::Dia;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    const long registro = f->Dados.Registro;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    // This station lets go of its reads first, so that only a transaction left open could still
    // stand in the other's way.
    sessao->Conexao->LiberaLeituras();

    OutraEstacao outra(raiz, kEmpresa, kAno);
    ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
    EXPECT_FALSE(LocalizaLancaPad(outra.s, 1, 7, true));
    ASSERT_TRUE(LocalizaLancaPad(outra.s, 1, 8, true));
    EXPECT_EQ(outra.s.Fonte.TabLancaPad->Campo(campos::LancaPad::Documento).ComoTexto(), "NF");
    ASSERT_TRUE(LocalizaLancamento(outra.s, 1, registro, 0, 0, -1, true));
    EXPECT_DOUBLE_EQ(outra.s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Valor).ComoDouble(), 25);
    // The other station writes at once: nothing of this station holds the company.
    Insere(*outra.s.Fonte.TabLancaPad, {{campos::LancaPad::Registro, Valor(9)},
                                        {campos::LancaPad::DebCred, Valor("D")},
                                        {campos::LancaPad::Debite, Valor(kCaixa)},
                                        {campos::LancaPad::Valor, Valor(1.0)}});
    outra.s.Conexao->LiberaLeituras();
    // The search runs on this station again and finds what the other one has just written.
    EXPECT_TRUE(LocalizaLancaPad(*sessao, 1, 9, true));
}

// Another station deletes a code, or deletes it and saves it anew, while this station's deletion
// waits for the company: the code is judged again once the transaction holds the company. A code
// gone is passed over with no error; a code saved anew is the one deleted, with its split.
TEST_F(Padrao, DeletingCodesJudgesEachOnceTheTransactionHoldsTheCompany) {
    for (long codigo : {4L, 5L, 6L}) {
        auto f = Card();
        for (const char* c : {"01001", "01002"}) f->EnterCentro(1, c);
        mensagens.respostas = {RespostaSim};
        ASSERT_EQ(SalvaLancamentoPadrao(*f, codigo), 0);
    }
    sessao->Conexao->LiberaLeituras();
    std::vector<long> apagados;
    // Code 4 deleted with its split; code 5 deleted and saved anew without one.
    OutraEstacaoGravaNaEspera(
        raiz, kEmpresa, kAno,
        [&](Sessao& outra) {
            // After each Delete the split is searched afresh, until no row of the code is found.
            // Only code 5 is then written again, so code 4 stays gone.
            for (long codigo : {4L, 5L}) {
                ASSERT_TRUE(LocalizaLancaPad(outra, 1, codigo, true));
                outra.Fonte.TabLancaPad->Delete();
                while (LocalizaCentroPadrao(outra, 1, codigo, "", "", true)) outra.Fonte.TabCentrosPad->Delete();
            }
            Insere(*outra.Fonte.TabLancaPad, {{campos::LancaPad::Registro, Valor(5)},
                                              {campos::LancaPad::Documento, Valor("NOVO")},
                                              {campos::LancaPad::DebCred, Valor("D")},
                                              {campos::LancaPad::Debite, Valor(kCaixa)},
                                              {campos::LancaPad::Valor, Valor(2.0)}});
        },
        [&] { apagados = ApagaLancamentosPadrao(*sessao, {4, 5, 6}); });
    // 4 was gone by the time the transaction held the company, 5 was there anew and 6 had not been
    // touched. The extra parentheses keep the macro from splitting its arguments at the comma.
    EXPECT_EQ(apagados, (std::vector<long>{5, 6}));
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    for (long codigo : {4L, 5L, 6L}) {
        EXPECT_FALSE(LocalizaLancaPad(*sessao, 1, codigo, true)) << codigo;
        EXPECT_EQ(Split(codigo), "") << codigo;
    }
}

// A card that shows a stored entry takes the entry's split as stored: read inside the save's
// transaction, once it holds the company. Another station changes the entry's split (60/40 to
// 30/70) inside its write and commits while the save waits for the company: the standard entry
// takes the split the entry has, not the one the card's entry had before.
TEST_F(Padrao, TheStoredSplitIsReadInsideTheSave) {
    const long registro = IncluiLancamento(3, 9, 7, kBancos, kFornecedores, 100.0);
    db::Tabela& l = *sessao->Fonte.TabLancamentos;
    l.Index("PrimaryKey");
    l.Seek("=", {Valor(registro)});
    // The entry starts without the debit split flag. It is set here so that the entry and the
    // split rows added next agree.
    l.Edit();
    l.Define(campos::Lancamentos::CentroDebi, Valor("S"));
    l.Update();
    // The entry is worth 100, so amounts and percentages are the same figures: 60.0 here would be
    // saved as 60 percent.
    for (const auto& [centro, valor] : {std::pair{"01.001", 60.0}, std::pair{"01.002", 40.0}})
        Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, Valor(registro)},
                                                     {campos::CentrosLan::Lado, Valor("D")},
                                                     {campos::CentrosLan::Centro, Valor(centro)},
                                                     {campos::CentrosLan::Valor, Valor(valor)}});
    auto f = std::make_unique<Ficha>(*sessao, 7, false);
    f->PrimeiraAtivacao();
    f->CarregaLoteFicha(registro);
    f->MostraLancamentoFicha();
    // Makes sure the card has already loaded the old split; otherwise the test could not tell a
    // fresh read from a stale one.
    ASSERT_EQ(f->Caixa(1).Itens, (std::vector<std::string>{"01.001", "01.002"}));
    mensagens.respostaPadrao = RespostaSim;
    sessao->Conexao->LiberaLeituras();
    // A start value that none of the saves here returns, so a save that did not run cannot pass
    // for one that did.
    int r = -99;
    bool naEspera = false;
    OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [&](Sessao& outra) {
            db::Tabela& c = *outra.Fonte.TabCentrosLancamento;
            if (!LocalizaCentroLancamento(outra, 1, registro, "D", "", true)) return false;
            // The walk compares the entry's number only, which is enough because all its split
            // rows are on the debit side.
            for (; !c.Eof() && c.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro; c.MoveNext()) {
                c.Edit();
                c.Define(campos::CentrosLan::Valor,
                         Valor(c.Campo(campos::CentrosLan::Centro).ComoTexto() == "01.001" ? 30.0 : 70.0));
                c.Update();
            }
            return true;
        },
        [&] {
            r = SalvaLancamentoPadrao(*f, 3);
            return r == 0;
        },
        &naEspera);
    // Needed for the result to mean anything: had the other station written before the save began,
    // reading the split too early would give 30/70 as well.
    EXPECT_TRUE(naEspera) << "the other station's write did not come while the save waited";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Split(3), "D:01.001=30.0000000000;D:01.002=70.0000000000;");
    ASSERT_TRUE(LocalizaLancaPad(*sessao, 1, 3, true));
    EXPECT_EQ(sessao->Fonte.TabLancaPad->Campo(campos::LancaPad::CentroDebi).ComoTexto(), "S");
}

TEST_F(Padrao, RowTexts) {
    // Has both sides, a usable debit account and a credit account that is a heading in the chart.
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
    // Has the debit side only, on an account missing from the chart. The split flags are left
    // unset.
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
    // Each text carries the debit line, a line break and the credit line, so the columns of one
    // row stay level with each other.
    EXPECT_EQ(linhas[0].DebCred, "D\r\nC");
    EXPECT_EQ(linhas[0].Conta, "1.1.1.01.0001" + nb + "\r\n*** Sintética");
    EXPECT_EQ(linhas[0].Historico, "pago a" + nb + "\r\nrecebido" + nb);
    // The flag "S" on the credit side is enough: no split row was stored for code 4.
    EXPECT_TRUE(linhas[0].TemDivisao);
    // An account number that is not in the chart is named as deleted, while account 0 means no
    // account and leaves just the fixed space.
    EXPECT_EQ(linhas[1].Conta, "*** Deletada\r\n" + nb);
    EXPECT_EQ(linhas[1].DebCred, "D\r\n" + nb);
    EXPECT_FALSE(linhas[1].TemDivisao);
}

}  // namespace
}  // namespace ledra::teste
