// The entry card's engine: loading and showing, the fields, the standard entry, the ordered check
// and the save (entry, split and posting in one transaction), the kept fields.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries_card/FichaTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/CaixasNaTransacao.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

// Sides are numbered 1 for debit and 2 for credit, and the card's per-side arrays are indexed by
// those numbers, so element 0 goes unused. The helpers here fill the card the way the tests need
// it, without going through any window.
class Card : public FichaTeste {
protected:
    // A card of batch `lote` after its first activation.
    std::unique_ptr<Ficha> Abre(int lote, bool insercao) {
        // The card works on the fixture's live session, not on a snapshot. Tests change the user
        // code, the message service or the month's length on `sessao` and the card follows, so the
        // session has to outlive every card made here.
        auto f = std::make_unique<Ficha>(*sessao, lote, insercao);
        f->PrimeiraAtivacao();
        return f;
    }
    // Types an account by reduced code and its first history line.
    void Lado(Ficha& f, int lado, const std::string& reduzido, const std::string& historico = "Hist") {
        // The 2 says the text is a reduced code; 1 would mean a full account number. ASSERT_TRUE
        // in a helper leaves only the helper, so when an account is refused the failure is
        // recorded, the history line stays as it was and the calling test carries on.
        ASSERT_TRUE(f.ValidaContaFicha(lado, 2, reduzido));
        // The history lines sit in one array, two per side: debit uses 1 and 2, credit 3 and 4.
        // The first line of a side is 2 * lado - 1, so side 1 gives index 1 and side 2 gives index
        // 3.
        f.Dados.Historico[static_cast<size_t>(2 * lado - 1)] = historico;
    }
};

TEST(FichaTextos, CaptionDayAndValue) {
    // The number is padded to six digits and the batch to three. The last argument marks a new
    // entry, whose caption says NOVA whatever number is passed.
    EXPECT_EQ(TituloFicha(42, 7, false), "Ficha de Lançamento: 000042 - [Lote 007]");
    EXPECT_EQ(TituloFicha(42, 7, true), "Ficha de Lançamento: NOVA - [Lote 007]");
    EXPECT_EQ(FormataDiaFicha(5), "05");
    // Amounts are written with a comma for decimals and a point for thousands, always with two
    // decimals; zero is written out and not left blank.
    EXPECT_EQ(FormataValorFicha(0), "0,00");
    EXPECT_EQ(FormataValorFicha(1234.5), "1.234,50");
}

TEST(FichaTextos, LabelOfASideByWhereTheAccountCameFrom) {
    DadosFicha d;
    d.Descricao[1] = "Caixa";
    d.ContaMarcada[1] = true;
    // The same marked account gets three labels according to how it reached the side: one text
    // when read from a stored entry, another when typed, and its plain description when it came
    // from a standard entry.
    EXPECT_EQ(RotuloDescricao(d, 1, RotuloConta::Gravado), "*** CONTA MARCADA ***");
    EXPECT_EQ(RotuloDescricao(d, 1, RotuloConta::Digitado), "*** CONTA RESERVADA ***");
    EXPECT_EQ(RotuloDescricao(d, 1, RotuloConta::Padrao), "Caixa");
    // Both flags are now set, so the result shows which is looked at first: the synthetic flag
    // hides the marked one.
    d.ContaSintetica[1] = true;  // the synthetic text wins
    EXPECT_EQ(RotuloDescricao(d, 1, RotuloConta::Gravado), "*** SINTÉTICA ***");
}

TEST(FichaTextos, CentreCodesTypedIntoTheBox) {
    // The first two digits go before the point and the rest is filled with zeros on the left to
    // three digits. So "2001" splits into 20 and 01 and becomes 20.001, not 02.001, while "1"
    // becomes 01 with 000 after it. A text that already has its point is kept, and letters give an
    // empty code.
    EXPECT_EQ(CodigoCentroDigitado("01001"), "01.001");
    EXPECT_EQ(CodigoCentroDigitado("1"), "01.000");
    EXPECT_EQ(CodigoCentroDigitado("2001"), "20.001");
    EXPECT_EQ(CodigoCentroDigitado("01.002"), "01.002");
    EXPECT_EQ(CodigoCentroDigitado("abc"), "");
    CaixaCentro c;
    c.Itens = {"01.001"};
    // These are texts the box can hold without the user having typed a new centre: empty, "Nenhum"
    // and "<number> Centros" in any letter case, or a code already in its list.
    for (const char* t : {"", "Nenhum", "nenhum", "3 Centros", "12 centros", "01.001"})
        EXPECT_TRUE(TextoProprioCaixa(t, c)) << t;
    // A code outside the list, a count that is not a number and a bare number all count as typed
    // text, so they have to go through the centre check.
    for (const char* t : {"01.002", "x Centros", "3"}) EXPECT_FALSE(TextoProprioCaixa(t, c)) << t;
}

TEST_F(Card, LoadingAStoredEntrySidesBoxesAndCaption) {
    struct Caso {
        std::string debCred;
        bool debito, credito;
    };
    // "D" ticks debit only and "C" credit only. An empty mark on the stored row is read like "A",
    // both sides ticked.
    for (const Caso& c : {Caso{"D", true, false}, Caso{"C", false, true}, Caso{"A", true, true}, Caso{"", true, true}}) {
        const long r = IncluiLancamento(3, 9, 7, kCaixa, kFornecedores, 10);
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        // Edit works on the row the table stands on, so the entry has to be located first. Without
        // this line the mark would be written to whatever row was current.
        ASSERT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
        t.Edit();
        t.Define(campos::Lancamentos::DebCred, Valor(c.debCred));
        t.Update();
        auto f = Abre(7, false);
        // Loading by number and then showing is the pair that puts a stored entry on the card; the
        // ticks, caption and labels checked below are read after both.
        f->CarregaLoteFicha(r);
        f->MostraLancamentoFicha();
        EXPECT_EQ(f->LadoMarcado[1], c.debito) << c.debCred;
        EXPECT_EQ(f->LadoMarcado[2], c.credito) << c.debCred;
        EXPECT_EQ(f->Titulo, TituloFicha(r, 7, false));
        // The account is shown with its points, while the label next to it holds the account's
        // description.
        EXPECT_EQ(f->Dados.Conta[1], "1.1.1.01.0001");
        EXPECT_EQ(f->Rotulo[2], "Fornecedores");
    }
}

TEST_F(Card, CentreBoxOfAStoredEntry) {
    const long r = IncluiLancamento(3, 9, 7, kBancos, kCaixa, 100);
    auto f = Abre(7, false);
    f->CarregaLoteFicha(r);
    f->MostraLancamentoFicha();
    // The colour follows the text: 255 while the box says "Nenhum", 0 once it names a centre.
    EXPECT_EQ(f->Caixa(1).Texto, "Nenhum");  // no split rows
    EXPECT_EQ(f->Caixa(1).Cor, 255);
    db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
    // With a single split row the box shows that row's own code instead of a count.
    Insere(c, {{campos::CentrosLan::Lancamento, Valor(r)},
               {campos::CentrosLan::Lado, Valor("D")},
               {campos::CentrosLan::Centro, Valor("01.002")},
               {campos::CentrosLan::Valor, Valor(100.0)}});
    // The entry is loaded and shown again after each insert, so that the box is built from the
    // split rows stored by then.
    f->CarregaLoteFicha(r);
    f->MostraLancamentoFicha();
    EXPECT_EQ(f->Caixa(1).Texto, "01.002");
    EXPECT_EQ(f->Caixa(1).Cor, 0);
    // Three more rows make four, and the text turns into a count. The "00.000" row counts like any
    // other centre.
    for (const char* k : {"00.000", "01.001", "01.003"})
        Insere(c, {{campos::CentrosLan::Lancamento, Valor(r)},
                   {campos::CentrosLan::Lado, Valor("D")},
                   {campos::CentrosLan::Centro, Valor(k)},
                   {campos::CentrosLan::Valor, Valor(1.0)}});
    f->CarregaLoteFicha(r);
    f->MostraLancamentoFicha();
    EXPECT_EQ(f->Caixa(1).Texto, "4 Centros");
    // Reading a split from the tables does not mark it as confirmed, so the flag stays off for a
    // loaded entry however many rows it has.
    EXPECT_FALSE(f->Caixa(1).DistribuicaoConfirmada);
    EXPECT_EQ(f->Caixa(2).Texto, "Nenhum");
}

TEST_F(Card, AnEntryThatIsNotThereLoadsEmpty) {
    auto f = Abre(7, false);
    // Number 0 stands for no entry. Loading it is no error: the card comes up with neutral values
    // that can still be shown.
    f->CarregaLoteFicha(0);
    f->MostraLancamentoFicha();
    EXPECT_EQ(f->Dados.Registro, 0);
    // The day shown is 01 and not the cover's day. DiaPadrao keeps 05 apart from it, and that is
    // the one a new entry starts with.
    EXPECT_EQ(FormataDiaFicha(f->Dados.Dia), "01");
    EXPECT_EQ(FormataValorFicha(f->Dados.Valor), "0,00");
    EXPECT_EQ(f->Dados.Partida, "M");
    EXPECT_EQ(f->DiaPadrao, "05");
}

TEST_F(Card, TheRulesOfTheCheckInTheirOrder) {
    struct Caso {
        const char* nome;
        int lote;
        int dias;
        int dia;
        std::string redDeb, redCred;
        bool tiqueDeb, tiqueCred;
        double valor;
        std::string histDeb;
        int mensagem;
        CampoFicha foco;
    };
    // Of the accounts used here, 10020 and 10050 are ordinary, 10015 is synthetic and 10040 is
    // marked. The row with 10015 on an unticked side shows that unticking does not excuse a
    // synthetic account. The last row breaks a rule on each side, an empty debit history and a
    // synthetic credit account, and gets 1132: side 1 is judged completely before side 2. Several
    // refusals send the focus to the day, not to the field at fault.
    const Caso casos[] = {
        {"day 0", 7, 31, 0, "10020", "10050", true, true, 10, "h", 84, CampoFicha::Dia},
        {"day 31 of a 30-day month", 7, 30, 31, "10020", "10050", true, true, 10, "h", 84, CampoFicha::Dia},
        {"no account", 7, 31, 5, "", "", true, true, 10, "h", 1140, CampoFicha::Dia},
        {"debit only in a simple batch", 8, 31, 5, "10020", "", true, true, 10, "h", 1157, CampoFicha::Dia},
        {"value 0", 7, 31, 5, "10020", "10050", true, true, 0, "h", 1139, CampoFicha::Valor},
        {"negative value", 7, 31, 5, "10020", "10050", true, true, -3, "h", 1139, CampoFicha::Valor},
        {"both ticked, no credit account", 7, 31, 5, "10020", "", true, true, 10, "h", 1133, CampoFicha::Reduzido2},
        {"synthetic on an unticked side", 7, 31, 5, "10020", "10015", true, false, 10, "h", 1125, CampoFicha::Dia},
        {"marked account", 7, 31, 5, "10040", "10050", true, true, 10, "h", 1407, CampoFicha::Dia},
        {"side 1 before side 2", 7, 31, 5, "10020", "10015", true, true, 10, "", 1132, CampoFicha::Historico1},
    };
    for (const Caso& c : casos) {
        // The day's upper limit comes from the session, so the month's length is set before the
        // check runs: day 31 is refused when the month has 30 days.
        sessao->DiasMesAtual = c.dias;
        auto f = Abre(c.lote, true);
        f->Dados.Dia = c.dia;
        f->Dados.Valor = c.valor;
        // A side with an empty code is never touched, which leaves it with no account at all.
        if (!c.redDeb.empty()) Lado(*f, 1, c.redDeb, c.histDeb);
        if (!c.redCred.empty()) Lado(*f, 2, c.redCred, "c");
        // The ticks are written straight into the array, after the accounts. MarcaLado is avoided
        // because it ticks the other side again when both would end up off.
        f->LadoMarcado = {false, c.tiqueDeb, c.tiqueCred};
        mensagens.Limpa();
        // Left without a value on purpose of the check: a refusal has to fill it in with the field
        // to go to.
        CampoFicha foco;
        EXPECT_EQ(f->ValidaLancamentoFicha(foco), c.mensagem) << c.nome;
        EXPECT_EQ(foco, c.foco) << c.nome;
        // Exactly one message per refusal, with the same number that is returned. The check stops
        // at the first broken rule and does not pile up boxes.
        EXPECT_EQ(Mensagens(), std::vector<int>{c.mensagem}) << c.nome;
    }
}

TEST_F(Card, ADebitOnlyLineOfAMultipleBatchIsStoredWithAnEmptyCreditSide) {
    // With posting on insertion switched off the save stores the row only, which is why the row is
    // expected with "N" and the account's March debit stays at 0.
    Config().Opcoes.ContabilizaInsercao = false;
    auto f = Abre(7, true);
    f->Dados.Dia = 9;
    f->Dados.Valor = 25;
    Lado(*f, 1, "10020", "Deb");
    Lado(*f, 2, "10050", "Cred");
    // The credit side is filled in first and unticked afterwards, so that the save has something
    // to leave out. Its account, history and centre flag must not reach the row.
    f->MarcaLado(2, false);
    CampoFicha foco;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f->Dados.Registro, 0, 0, -1, true));
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    // The mark is derived from the ticks: only debit is ticked, so "D" is stored. The credit
    // columns are written as 0 and empty, not with what the card still holds.
    EXPECT_EQ(t.Campo(campos::Lancamentos::DebCred).ComoTexto(), "D");
    EXPECT_EQ(t.Campo(campos::Lancamentos::Credite).ComoLong(), 0);
    EXPECT_EQ(t.Campo(campos::Lancamentos::HstCred1).ComoTexto(), "");
    EXPECT_EQ(t.Campo(campos::Lancamentos::CentroCred).ComoTexto(), "N");
    EXPECT_EQ(t.Campo(campos::Lancamentos::Contabilizado).ComoTexto(), "N");
    // A new entry has no participant. A rewrite has to keep the stored one, which a later test
    // checks.
    EXPECT_EQ(t.Campo(campos::Lancamentos::Participante).ComoLong(), 0);
    EXPECT_EQ(DebitoMarco(kCaixa), 0);
}

// Another station closes March while the card is open on it: the card's entry is refused with the
// month named as closed, nothing written; batch 995 still takes it.
TEST_F(Card, AMonthClosedByAnotherStationWhileTheCardIsOpenRefusesTheEntry) {
    Config().Opcoes.ContabilizaInsercao = false;
    for (const int lote : {7, 995}) {
        SCOPED_TRACE(lote);
        // The card is opened and filled while March is still open; only then does the other
        // station close it. A check made when the card opens would miss the change.
        auto f = Abre(lote, true);
        f->Dados.Dia = 9;
        f->Dados.Valor = 25;
        Lado(*f, 1, "10020", "Deb");
        Lado(*f, 2, "10050", "Cred");
        // Lets go of what this station is reading before the other one writes to the same company.
        sessao->Conexao->LiberaLeituras();
        // One letter per month, January first: the "S" in third place closes March, the month the
        // card is on.
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
        // Empties what this session remembers of the closed months, so the refusal has to come
        // from what is stored and not from a list kept in memory.
        sessao->MesesFechados = {};
        mensagens.Limpa();
        CampoFicha foco;
        // Batch 995 is exempt from the padlock, so its save goes through. The loop skips the
        // checks for a refused entry, which would fail for it.
        if (lote == 995) {
            EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
            continue;
        }
        EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Recusado);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1461});
        EXPECT_LE(f->Dados.Registro, 0);
        // A refused entry has no number to look up, so the search goes by month 3 and batch
        // instead and must find nothing.
        EXPECT_FALSE(LocalizaLancamento(*sessao, 4, 0, 3, 0, lote, true));
    }
}

// The card's save starts while a second station holds a write on the company, and a third closes
// March meanwhile: the save waits for the company, then judges the padlocks inside its own
// transaction and refuses the entry, nothing written and nothing posted.
TEST_F(Card, AMonthClosedWhileTheSaveWaitsForTheCompanyRefusesTheEntry) {
    Config().Opcoes.ContabilizaInsercao = true;
    auto f = Abre(7, true);
    f->Dados.Dia = 9;
    f->Dados.Valor = 25;
    Lado(*f, 1, "10020", "Deb");
    Lado(*f, 2, "10050", "Cred");
    mensagens.Limpa();
    CampoFicha foco;
    // Starts as a result the test does not expect, so a save that never ran cannot pass for a
    // refusal.
    ResultadoConfirmacao r = ResultadoConfirmacao::Falhou;
    bool esperava = false;
    // The helper calls the function given while the second station's write is in the way, and
    // reports through the last argument whether the save really had to wait.
    MudancaEnquantoOutraEstacaoGrava(
        raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN",
        [&] {
            r = f->ConfirmaFicha(foco);
            return r == ResultadoConfirmacao::Gravado;
        },
        &esperava);
    // Without an actual wait the run would only repeat the simpler case of a month closed
    // beforehand, so the wait itself is checked.
    EXPECT_TRUE(esperava);
    EXPECT_EQ(r, ResultadoConfirmacao::Recusado);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1461});
    // The text names the closed month, 3 to 3, and is compared in full so that the refusal tells
    // the user which month stopped the entry.
    EXPECT_EQ(mensagens.chamadas.back().texto, TextoRecusaMesFechado(1461, 3, 3));
    EXPECT_LE(f->Dados.Registro, 0);
    EXPECT_FALSE(LocalizaLancamento(*sessao, 4, 0, 3, 0, 7, true));
    // Posting is switched on here, so a balance of 0 shows that the refusal came before any
    // balance was touched.
    EXPECT_EQ(DebitoMarco(kCaixa), 0);
}

// A failure that is no database error inside the card's save (thrown here right after the entry's
// row is written) undoes the save's transaction and goes on to whoever reports it: nothing of that
// save stays, and the station's next ordinary save is committed, as another station reads it.
TEST_F(Card, APlainFailureInsideTheSaveLeavesNoTransactionOpen) {
    Config().Opcoes.ContabilizaInsercao = true;
    // The two rounds share one database and their order matters: the second starts with the 33 the
    // first one posted, and the amounts expected below depend on it.
    for (const bool reescrita : {false, true}) {
        SCOPED_TRACE(reescrita ? "stored entry rewritten" : "new entry");
        // The stored entry is put straight into the table and its 10 is not posted, so it never
        // appears in the balances checked below.
        const long existente = reescrita ? IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 10) : 0;
        // Counted after the stored entry is added, so that in both rounds the failed save has to
        // leave exactly this many rows.
        const long antes = ContaLancamentos();
        auto f = Abre(7, !reescrita);
        if (reescrita) f->CarregaLoteFicha(existente);
        f->Dados.Dia = 9;
        f->Dados.Valor = 25;
        Lado(*f, 1, "10020");
        Lado(*f, 2, "10050");
        // The values were written directly into the card's data. It is the leave of a field that
        // marks the card as changed, so here the mark is set by hand.
        f->Alterado = true;
        // The hook runs inside the save's transaction, after the row is written. It throws a plain
        // runtime_error, so a rollback that only reacted to database errors would let it through
        // with the transaction still open.
        f->AposGravarLancamento = [] { throw std::runtime_error("falha inesperada"); };
        CampoFicha foco;
        EXPECT_THROW(f->ConfirmaFicha(foco), std::runtime_error);
        // A level left above 0 would make the next save nest inside the abandoned transaction, and
        // its commit would not reach the disk.
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_EQ(ContaLancamentos(), antes);
        EXPECT_DOUBLE_EQ(DebitoMarco(kCaixa), reescrita ? 33 : 0);  // the first case's ordinary save

        // The next ordinary save, on a card of its own.
        auto g = Abre(7, true);
        // A different day and amount from the failed save, so that a row found later can only
        // belong to this one.
        g->Dados.Dia = 10;
        g->Dados.Valor = 33;
        Lado(*g, 1, "10020");
        Lado(*g, 2, "10050");
        ASSERT_EQ(g->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        // Releases this station's reads before the second station opens the same files.
        sessao->Conexao->LiberaLeituras();

        // The results are read through a second session because the saving station would also see
        // its own uncommitted rows. Only what was really committed is visible from here.
        OutraEstacao b(raiz, kEmpresa, kAno);
        ASSERT_TRUE(b.Aberta());
        ASSERT_TRUE(AbreFonte(b.s, false));
        ASSERT_TRUE(LocalizaLancamento(b.s, 1, g->Dados.Registro, 0, 0, -1, true));
        EXPECT_DOUBLE_EQ(b.s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Valor).ComoDouble(), 33);
        EXPECT_EQ(b.s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto(), "S");
        // One row more than before: the ordinary save is there and the failed one left none
        // behind.
        EXPECT_EQ(b.s.Fonte.TabLancamentos->RecordCount(), antes + 1);
        // The rewrite had already put 25 on the row when it failed, so finding 10 again shows that
        // the update was undone too.
        if (reescrita) {
            ASSERT_TRUE(LocalizaLancamento(b.s, 1, existente, 0, 0, -1, true));
            EXPECT_DOUBLE_EQ(b.s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Valor).ComoDouble(), 10);
        }
        ASSERT_TRUE(LocalizaConta(b.s, Valor(kCaixa), 3, true));
        // The position helper turns month 3 and the debit column into a field of the accounts
        // table. The first round posts 33; the second adds another 33 to it, which makes 66.
        EXPECT_DOUBLE_EQ(b.s.Fonte.TabPlano->Campo(db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble(),
                         reescrita ? 66 : 33);
    }
}

TEST_F(Card, ANewEntryTakesTheNumberTheInsertGaveAndIsPostedWithItsParents) {
    // An older entry with a higher number than any other must not be taken for the new one.
    const long antigo = IncluiLancamento(3, 2, 7, kCaixa, kFornecedores, 1);
    auto f = Abre(7, true);
    f->Dados.Dia = 9;
    f->Dados.Valor = 40;
    Lado(*f, 1, "10020");
    Lado(*f, 2, "10050");
    sessao->CodigoUsuario = "12AB";  // the stored user is the code's leading digits, as the grids and drafts store it
    CampoFicha foco;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    // The number has to come from the insert just made. Taking the row the table happened to stand
    // on could hand back the older entry, and a later rewrite would then change the wrong one.
    EXPECT_GT(f->Dados.Registro, antigo);
    EXPECT_TRUE(f->Dados.Contabilizado);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f->Dados.Registro, 0, 0, -1, true));
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto(), "S");
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Usuario).ComoDouble(), 12);
    // 40 and not 41: the older entry was stored without being posted.
    EXPECT_DOUBLE_EQ(DebitoMarco(kCaixa), 40);
    EXPECT_DOUBLE_EQ(CreditoMarco(kFornecedores), 40);
    // Posting climbs from each account through its parents. Both accounts hang under the same
    // three, so each parent carries 40 in the debit and 40 in the credit column.
    for (long pai : {kSintetica, 2L, 1L}) {
        EXPECT_DOUBLE_EQ(DebitoMarco(pai), 40) << pai;
        EXPECT_DOUBLE_EQ(CreditoMarco(pai), 40) << pai;
    }
}

TEST_F(Card, ThreeTypedCentresShareTheValueAndTheRemainderGoesToTheCatchAll) {
    // With no difference allowed, a split that leaves a remainder on the catch-all centre is
    // refused, although the card works it out and shows it first.
    Config().Opcoes.PermiteDiferenca = false;
    auto f = Abre(7, true);
    f->Dados.Dia = 9;
    f->Dados.Valor = 100;
    Lado(*f, 1, "10030");
    Lado(*f, 2, "10050");
    // The codes are accepted with or without the point. Each one added answers Proximo, which
    // keeps the user in the box for another centre.
    for (const char* c : {"01001", "01002", "01.003"}) EXPECT_EQ(f->EnterCentro(1, c), AcaoCentro::Proximo) << c;
    EXPECT_EQ(f->Caixa(1).Texto, "Próximo");
    CampoFicha foco;
    EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Recusado);
    EXPECT_EQ(Mensagens().back(), 1335);
    // 100 divided by three gives 33.33 each, 99.99 in all, and the missing 0.01 becomes a "00.000"
    // row. That is why three typed centres show as four after the refusal.
    EXPECT_EQ(f->Caixa(1).Texto, "4 Centros");
    auto linhas = f->Distribuicao(1).Linhas();
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[0].Centro, "00.000");
    EXPECT_DOUBLE_EQ(linhas[0].Valor, 0.01);
    // The percentage keeps its full precision while the amount is rounded to cents. Rounding the
    // percentage as well would make the shares drift on larger amounts.
    EXPECT_NEAR(linhas[1].Percentual, 33.3333333333, 1e-10);
    EXPECT_DOUBLE_EQ(linhas[1].Valor, 33.33);
    EXPECT_EQ(ContaLancamentos(), 0);

    // The same card is confirmed again with the split of the refused attempt still on it; only the
    // option has changed.
    Config().Opcoes.PermiteDiferenca = true;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    EXPECT_EQ(Divisao(f->Dados.Registro), "D:00.000=0.01;D:01.001=33.33;D:01.002=33.33;D:01.003=33.33;");
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f->Dados.Registro, 0, 0, -1, true));
    // The debit side is flagged as split and the credit side is not, so a reader of the row knows
    // where to look for split rows.
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::CentroCred).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(DebitoMarco(kBancos), 100);
    EXPECT_DOUBLE_EQ(DebitoCentroMarco(kBancos, "01.001"), 33.33);
    EXPECT_DOUBLE_EQ(DebitoCentroMarco(kBancos, "00.000"), 0.01);
    // The parents carry the centres too.
    EXPECT_DOUBLE_EQ(DebitoCentroMarco(kSintetica, "01.002"), 33.33);
}

// An account that takes centres saved with an empty centre box: with "catch-all only" allowed the
// whole value goes to one "00.000" row and the side is flagged split; without it 1336 refuses
// the save and nothing is stored.
TEST_F(Card, AnEmptyCentreBoxOnAnAccountWithCentres) {
    // The allowed case runs first and stores an entry, so the refused one compares the row count
    // with a fresh count and not with zero.
    for (const bool soGeral : {true, false}) {
        Config().Opcoes.SoCentroZero = soGeral;
        mensagens.Limpa();
        auto f = Abre(7, true);
        f->Dados.Dia = 9;
        f->Dados.Valor = 250;
        Lado(*f, 1, "10030");
        Lado(*f, 2, "10050");
        // Checks the starting point: no centre typed, although account 10030 takes centres.
        ASSERT_TRUE(f->Caixa(1).Itens.empty());
        CampoFicha foco;
        if (soGeral) {
            ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
            EXPECT_EQ(Divisao(f->Dados.Registro), "D:00.000=250.00;");
            ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f->Dados.Registro, 0, 0, -1, true));
            EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::CentroDebi).ComoTexto(), "S");
            EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::CentroCred).ComoTexto(), "N");
        } else {
            const long antes = ContaLancamentos();
            EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Recusado);
            EXPECT_EQ(Mensagens().back(), 1336);
            // The focus goes to the debit centre box, the field the user has to fill in.
            EXPECT_EQ(foco, CampoFicha::Centro1);
            EXPECT_EQ(ContaLancamentos(), antes);
            EXPECT_EQ(f->Dados.Registro, 0);
        }
    }
}

TEST_F(Card, ACentreTypedMustBeRegisteredAndHaveABalanceRow) {
    auto f = Abre(7, true);
    Lado(*f, 1, "10030");
    // Being registered is not enough: the account also needs a balance row for the centre, where
    // the posting will add the amount. Both faults give the same message, 1129.
    EXPECT_EQ(f->EnterCentro(1, "01004"), AcaoCentro::Recusado);  // registered, no balance row
    EXPECT_EQ(f->EnterCentro(1, "09009"), AcaoCentro::Recusado);  // not registered
    EXPECT_EQ(Mensagens(), (std::vector<int>{1129, 1129}));
    EXPECT_TRUE(f->Caixa(1).Itens.empty());
    // "Próximo" and an empty text are not codes. They move on to the next field without a message
    // and leave the list alone.
    EXPECT_EQ(f->EnterCentro(1, "Próximo"), AcaoCentro::Avanca);
    EXPECT_EQ(f->EnterCentro(1, ""), AcaoCentro::Avanca);
    EXPECT_EQ(f->EnterCentro(1, "01001"), AcaoCentro::Proximo);
    // A repeated centre is answered like a new one but listed once; a second copy would give it
    // two shares of the amount.
    EXPECT_EQ(f->EnterCentro(1, "01001"), AcaoCentro::Proximo);  // already listed: not added again
    EXPECT_EQ(f->Caixa(1).Itens, std::vector<std::string>{"01.001"});
    EXPECT_EQ(f->Caixa(1).Tag, "Sim");
    // A count is accepted as the box's own text even when it does not match the list, which holds
    // one centre here.
    EXPECT_EQ(f->EnterCentro(1, "3 Centros"), AcaoCentro::Avanca);
    // A locked box lets the user pass and ignores what is typed: "01002" would otherwise have been
    // added.
    f->Caixa(1).Locked = true;
    EXPECT_EQ(f->EnterCentro(1, "01002"), AcaoCentro::Avanca);
    EXPECT_EQ(f->Caixa(1).Itens.size(), 1u);
}

TEST_F(Card, AFailingPostLeavesNothing) {
    // 1.1.1 is not synthetic: the posting finds a parent it must refuse.
    DefineConta(kSintetica, campos::Plano::Tipo, Valor("A"));
    auto f = Abre(7, true);
    f->Dados.Dia = 9;
    f->Dados.Valor = 100;
    Lado(*f, 1, "10030");
    Lado(*f, 2, "10050");
    // A typed centre puts split rows and centre balances into the same transaction, so all of them
    // have to be undone with the entry.
    ASSERT_EQ(f->EnterCentro(1, "01001"), AcaoCentro::Proximo);
    // The posting's refusal is shown once the save's transaction is undone.
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    CampoFicha foco;
    EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Falhou);
    sessao->Mensagens = &mensagens;
    mensagens.chamadas = caixas.chamadas;
    // Two boxes, each at level 0; in parentheses the vector means two zeros. A box shown inside
    // the transaction would hold the database up for as long as the user takes to answer.
    EXPECT_EQ(caixas.niveis, std::vector<int>(2, 0));
    EXPECT_TRUE(mensagens.Mostrou(1390));
    EXPECT_EQ(mensagens.chamadas.front().texto, "Conta 1.1.1: DEVERIA ser do TIPO sintética.");
    EXPECT_EQ(Mensagens().back(), MsgFichaPostagemFalhou);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O lançamento não pôde ser contabilizado e por isso não foi gravado. A ficha continua com o que foi "
              "digitado.");
    // The number is taken back with the rollback. If the card kept it, the next confirm would try
    // to rewrite a row that does not exist.
    EXPECT_EQ(f->Dados.Registro, 0);
    EXPECT_EQ(ContaLancamentos(), 0);
    EXPECT_TRUE(sessao->Fonte.TabCentrosLancamento->Vazia());
    EXPECT_DOUBLE_EQ(DebitoMarco(kBancos), 0);
    EXPECT_DOUBLE_EQ(DebitoCentroMarco(kBancos, "01.001"), 0);
}

TEST_F(Card, ARewriteKeepsParticipantAndRereadsTheStoredEntry) {
    Config().Opcoes.ContabilizaInsercao = false;
    const long r = IncluiLancamento(3, 9, 7, kCaixa, kFornecedores, 10);
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
    t.Edit();
    // The participant is on the stored row but is not typed on the card, so a save that rebuilt
    // the whole row from the card would wipe out the 55.
    t.Define(campos::Lancamentos::Participante, Valor(55));
    // The fixture's entry is given histories because the check refuses a ticked side whose first
    // line is empty, and the rewrite would never be reached.
    t.Define(campos::Lancamentos::HstDebi1, Valor("h"));
    t.Define(campos::Lancamentos::HstCred1, Valor("h"));
    t.Update();
    auto f = Abre(7, false);
    f->CarregaLoteFicha(r);
    f->MostraLancamentoFicha();
    f->Dados.Valor = 20;
    CampoFicha foco;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
    EXPECT_EQ(t.Campo(campos::Lancamentos::Participante).ComoLong(), 55);
    EXPECT_DOUBLE_EQ(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 20);
    EXPECT_EQ(ContaLancamentos(), 1);

    // Changed in the batch grid meanwhile: asked; No writes nothing.
    t.Edit();
    // The save compares the stored row with what the card last knew of it, an amount of 20. This
    // 30 makes them differ.
    t.Define(campos::Lancamentos::Valor, Valor(30.0));
    t.Update();
    f->Dados.Valor = 50;
    // The answer is queued before the call; the message service hands it out when the question
    // comes up.
    mensagens.respostas = {RespostaNao};
    EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Cancelado);
    EXPECT_EQ(Mensagens().back(), MsgFichaAlteradaFora);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
    // The stored row keeps the other change, 30, and not the 50 typed on the card.
    EXPECT_DOUBLE_EQ(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 30);

    // Posted meanwhile: reloaded, nothing written, no question.
    t.Edit();
    t.Define(campos::Lancamentos::Contabilizado, Valor("S"));
    t.Update();
    mensagens.Limpa();
    // A posted entry can no longer be overwritten, so there is nothing to ask. The card takes over
    // the stored row: the typed 50 gives way to 30.
    EXPECT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Recarregado);
    EXPECT_EQ(Mensagens(), std::vector<int>{MsgFichaBloqueadaFora});
    EXPECT_DOUBLE_EQ(f->Dados.Valor, 30);
    EXPECT_TRUE(f->Dados.Contabilizado);
    // Once posted, the entry stays locked on the card even when the caller would allow editing.
    EXPECT_FALSE(f->Editavel(true));
}

TEST_F(Card, FieldsDayValueAccount) {
    auto f = Abre(7, true);
    // The leave of a field gets the text in the box and the text remembered from when it was
    // entered, and returns the text to show. "5" differs from the empty one, so it is stored,
    // formatted and marked as a change.
    EXPECT_EQ(f->SaiDia("5", ""), "05");
    EXPECT_EQ(f->Dados.Dia, 5);
    EXPECT_TRUE(f->Alterado);
    f->Alterado = false;
    // The same text as on entry is no change, so passing through a field with Tab does not make
    // the card ask to be saved.
    EXPECT_EQ(f->SaiDia("05", "05"), "05");
    EXPECT_FALSE(f->Alterado);
    EXPECT_EQ(f->SaiValor("1.234,5", "0,00"), "1.234,50");
    EXPECT_DOUBLE_EQ(f->Dados.Valor, 1234.5);
    // Letters among the digits: "Valor inválido.", the box keeps the text, and the card cannot be
    // saved until the value is typed again.
    mensagens.Limpa();
    EXPECT_EQ(f->SaiValor("1.5OO,00", "1.234,50"), "1.5OO,00");
    EXPECT_EQ(Mensagens(), std::vector<int>{85});
    EXPECT_DOUBLE_EQ(f->Dados.Valor, 1234.5);
    {
        CampoFicha foco = CampoFicha::Nenhum;
        mensagens.Limpa();
        // The last good amount, 1234.5, is still in the data and would pass the value rule. The
        // separate mark for an invalid text is what stops the save.
        EXPECT_EQ(f->ValidaLancamentoFicha(foco), 85);
        EXPECT_EQ(foco, CampoFicha::Valor);
    }
    EXPECT_EQ(f->SaiValor("1.500,00", "1.5OO,00"), "1.500,00");
    EXPECT_DOUBLE_EQ(f->Dados.Valor, 1500);
    EXPECT_FALSE(f->Dados.ValorInvalido);
    EXPECT_EQ(f->SaiValor("1.234,5", "1.500,00"), "1.234,50");

    // A full account number is recognised with its points, without them or with only some of them.
    EXPECT_TRUE(f->ValidaContaFicha(1, 1, "11101.0002"));
    EXPECT_EQ(f->Dados.Codigo[1], kBancos);
    EXPECT_TRUE(f->ValidaContaFicha(2, 1, "1.1.1.01.0002"));
    EXPECT_EQ(f->Dados.Codigo[2], kBancos);
    mensagens.Limpa();
    // A leading blank makes the reduced code invalid. The refusal leaves the account that was on
    // the side in place, so a slip loses nothing.
    EXPECT_FALSE(f->ValidaContaFicha(2, 2, " 10020"));
    EXPECT_EQ(Mensagens(), std::vector<int>{1705});
    EXPECT_EQ(f->Dados.Codigo[2], kBancos);
    // Synthetic and marked accounts are accepted while typing and only show up in the label; they
    // are refused later, by the check before the save.
    EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10015"));
    EXPECT_EQ(f->Rotulo[1], "*** SINTÉTICA ***");
    EXPECT_TRUE(f->ValidaContaFicha(1, 2, "10040"));
    EXPECT_EQ(f->Rotulo[1], "*** CONTA RESERVADA ***");
    // An empty text is a valid answer that clears the side. The marked flag of the account before
    // it goes too; otherwise the next check would refuse a side that has no account.
    EXPECT_TRUE(f->ValidaContaFicha(1, 1, ""));
    EXPECT_EQ(f->Dados.Codigo[1], 0);
    EXPECT_FALSE(f->Dados.ContaMarcada[1]);
    EXPECT_EQ(f->Caixa(1).Texto, "Nenhum");
}

TEST_F(Card, HistoryCodesBlanksAndTheEqualSign) {
    Insere(*sessao->Fonte.TabHistoricos, {{campos::Historicos::Codigo, Valor(12)},
                                          {campos::Historicos::Descricao, Valor("Pagamento de fornecedor")}});
    Insere(*sessao->Fonte.TabHistoricos,
           {{campos::Historicos::Codigo, Valor(13)}, {campos::Historicos::Descricao, Valor("NF ####")}});
    Insere(*sessao->Fonte.TabHistoricos,
           {{campos::Historicos::Codigo, Valor(999)}, {campos::Historicos::Descricao, Valor("Ultimo")}});
    auto f = Abre(7, true);
    int chamadas = 0;
    std::string resposta;
    // Stands in for the pop-up that fills in the blanks of a history text. It counts its calls and
    // returns whatever the test has put in `resposta`.
    auto expande = [&](const std::string& t) {
        ++chamadas;
        EXPECT_EQ(t, "NF ####");
        return resposta;
    };
    struct Caso {
        std::string digitado, esperado;
        bool resultado;
    };
    // A number from 1 to 999 is looked up as a history code and replaced by its text. 0, 1000 and
    // letters are plain text and stay as they are. 14 is in the range but not registered, so it is
    // refused, with the typed text kept.
    for (const Caso& c : {Caso{"12", "Pagamento de fornecedor", true}, Caso{"999", "Ultimo", true},
                          Caso{"0", "0", true}, Caso{"1000", "1000", true}, Caso{"abcd", "abcd", true},
                          Caso{"14", "14", false}}) {
        std::string t = c.digitado;
        EXPECT_EQ(f->ValidaHistoricoFicha(1, t, expande), c.resultado) << c.digitado;
        EXPECT_EQ(t, c.esperado) << c.digitado;
    }
    // None of the texts so far has "#" blanks, so the pop-up must not have opened.
    EXPECT_EQ(chamadas, 0);
    resposta = "NF 1234";
    std::string t = "13";
    EXPECT_TRUE(f->ValidaHistoricoFicha(1, t, expande));
    EXPECT_EQ(t, "NF 1234");
    resposta = "";  // Esc in the pop-up leaves the code
    t = "13";
    EXPECT_TRUE(f->ValidaHistoricoFicha(1, t, expande));
    EXPECT_EQ(t, "13");
    ASSERT_TRUE(f->ValidaContaFicha(2, 2, "10015"));
    t = "=";
    EXPECT_TRUE(f->ValidaHistoricoFicha(3, t, expande));
    EXPECT_EQ(t, "*** SINTÉTICA ***");
}

TEST_F(Card, HistoryCopiedToTheOtherSide) {
    // Letter-case conversion is off, so the copied texts can be compared exactly as they were
    // typed.
    Config().Opcoes.FormatoTexto = 0;
    Config().Opcoes.CopiaHistorico = true;
    Config().Opcoes.CopiaSoVazio = false;
    auto f = Abre(7, true);
    f->Dados.Historico[4] = "texto";
    // The lines are paired across the sides, 1 with 3 and 2 with 4. No text here is a number, so
    // no pop-up function is needed.
    f->SaiHistorico(2, "novo", "", nullptr);
    EXPECT_EQ(f->Dados.Historico[4], "novo");  // overwritten although it held text
    f->Dados.Historico[3] = "";
    f->SaiHistorico(1, "igual", "igual", nullptr);
    EXPECT_EQ(f->Dados.Historico[3], "");  // unchanged line, "Vazio/Sempre" off: nothing copied
    // With this option on, the state of the other line decides and not whether this one changed:
    // an empty line is filled even by an unchanged text, and a filled one is kept.
    Config().Opcoes.CopiaSoVazio = true;
    f->Dados.Historico[1] = "igual";
    f->SaiHistorico(1, "igual", "igual", nullptr);
    EXPECT_EQ(f->Dados.Historico[3], "igual");  // copied into the empty line
    f->SaiHistorico(2, "outro", "novo", nullptr);
    EXPECT_EQ(f->Dados.Historico[4], "novo");  // not empty: kept
}

TEST_F(Card, ALineAlwaysKeepsOneSide) {
    auto f = Abre(7, true);
    f->MarcaLado(1, false);
    EXPECT_FALSE(f->LadoMarcado[1]);
    EXPECT_TRUE(f->LadoMarcado[2]);
    // Only the credit side was still ticked. Unticking it hands the tick to the debit side, so an
    // entry never ends up with no side.
    f->MarcaLado(2, false);
    EXPECT_TRUE(f->LadoMarcado[1]);
    EXPECT_FALSE(f->LadoMarcado[2]);
}

TEST(FichaCampos, FirstFieldToType) {
    struct Caso {
        std::vector<int> fixos;
        bool documento, reduzido;
        int esperado;
    };
    // The answer is the first field that is neither kept nor switched off. With 1 and 4 kept and
    // the document off, 1 is kept and 2 is off, so the result is 3. With 1 to 3 kept and the
    // reduced codes off, 4 is skipped and the result is 5. When all eleven are kept there is
    // nothing to type, and the result is 0.
    const Caso casos[] = {
        {{}, false, false, 1},
        {{1, 4}, false, false, 2},
        {{1, 4}, true, false, 3},
        {{1, 2, 3}, false, true, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, false, 0},
    };
    for (const Caso& c : casos) {
        ConfiguracaoUsuario cfg("/nenhum", "0012");
        cfg.Opcoes.DesativaDocumento = c.documento;
        cfg.Opcoes.DesativaReduzido = c.reduzido;
        cfg.Opcoes.DesativaHistorico2 = false;
        // All eleven marks are cleared first, so that only the ones listed in the case are set.
        for (int n = 1; n <= 11; ++n) cfg.SetFixo(n, false);
        for (int n : c.fixos) cfg.SetFixo(n, true);
        EXPECT_EQ(PrimeiroCampoFicha(cfg), c.esperado);
    }
}

// The field a box or a picker was opened from, as the box closes: only a pick enters it; the
// field not left keeps everything, its remembered text too, so that its leave still sees the
// change typed.
TEST(FichaCampos, TheFieldGivenBackAsABoxCloses) {
    using V = VoltaDaCaixa;
    // "COMPRA DE MASCARAS" typed over "VENDA" in a history line, the caret after "COMPRA"
    const CampoNaTela historico{"COMPRA DE MASCARAS", 6, 0, 0, "VENDA"};
    // "20750" typed over "10070", the last two digits selected backwards
    const CampoNaTela reduzido{"20750", 3, 3, 2, "10070"};
    // A field on screen is given as its text, the caret, the start of the selection, the number of
    // characters selected, and the text remembered from when it was entered.
    struct Caso {
        const char* nome;
        CampoFicha campo;
        V volta;
        CampoNaTela antes;
        std::string agora;
        CampoNaTela esperado;
    };
    // ComoEstava gives back everything from before, even if a redraw has changed the text. Deixado
    // remembers the new text and keeps the caret only when the text is the same to the letter.
    // Entrado selects the whole text, except in a centre box. Recusado selects it too but keeps
    // the old remembered text, so the next leave still sees a change. Positions count characters,
    // not bytes: "compra de máscaras" ends at 18, although it takes 19 bytes in UTF-8.
    const Caso casos[] = {
        {"Esc after F3 in a history", CampoFicha::Historico1, V::ComoEstava, historico, "COMPRA DE MASCARAS",
         historico},
        {"Esc after F3 in a reduced code", CampoFicha::Reduzido1, V::ComoEstava, reduzido, "20750", reduzido},
        {"what was typed comes back over a redraw", CampoFicha::Reduzido1, V::ComoEstava, reduzido, "10070",
         reduzido},
        {"left as typed: the caret stays", CampoFicha::Historico1, V::Deixado, historico, "COMPRA DE MASCARAS",
         {"COMPRA DE MASCARAS", 6, 0, 0, "COMPRA DE MASCARAS"}},
        {"left in another letter case: the caret at the end", CampoFicha::Historico1, V::Deixado, historico,
         "compra de máscaras", {"compra de máscaras", 18, 0, 0, "compra de máscaras"}},
        {"the value formatted by its leave", CampoFicha::Valor, V::Deixado, {"1200", 2, 0, 4, "0,00"}, "1.200,00",
         {"1.200,00", 8, 0, 0, "1.200,00"}},
        {"a history picked: the whole line selected", CampoFicha::Historico1, V::Entrado, historico,
         "PAGO EM DINHEIRO", {"PAGO EM DINHEIRO", 16, 0, 16, "PAGO EM DINHEIRO"}},
        {"an account number picked: selected", CampoFicha::Conta1, V::Entrado, reduzido,
         "1.1.1.01.001", {"1.1.1.01.001", 12, 0, 12, "1.1.1.01.001"}},
        {"the day entered", CampoFicha::Dia, V::Entrado, {}, "05", {"05", 2, 0, 2, "05"}},
        {"a centre box: nothing to select", CampoFicha::Centro1, V::Entrado, {}, "Nenhum",
         {"Nenhum", 6, 0, 0, "Nenhum"}},
        {"refused: all of it, remembered as entered", CampoFicha::Valor, V::Recusado, {"12x", 1, 0, 0, "120,00"},
         "12x", {"12x", 3, 0, 3, "120,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The function works on plain values, with no window, so every part of the result can be
        // compared separately.
        const CampoNaTela r = CampoDeVolta(c.campo, c.volta, c.antes, c.agora);
        EXPECT_EQ(r.Texto, c.esperado.Texto);
        EXPECT_EQ(r.Cursor, c.esperado.Cursor);
        EXPECT_EQ(r.InicioSelecao, c.esperado.InicioSelecao);
        EXPECT_EQ(r.Selecionados, c.esperado.Selecionados);
        EXPECT_EQ(r.Lembrado, c.esperado.Lembrado);
    }
}

TEST_F(Card, KeptAccountsAndSplitsComeBackOnTheNextEntry) {
    ConfiguracaoUsuario& cfg = Config();
    cfg.Opcoes.DesativaCentros = false;
    cfg.Opcoes.DesativaDocumento = false;
    cfg.Opcoes.FormatoTexto = 1;
    auto f = Abre(7, true);
    f->NovoLancamentoFicha();
    // Marker 2 keeps the document, 4 the debit account and 8 the credit account.
    for (int n : {2, 4, 8}) ASSERT_TRUE(f->ClicaMarca(n)) << n;
    // The credit account normally takes no centres. It needs the flag and also a balance row for
    // each centre used, or the centres typed below would be refused.
    DefineConta(kFornecedores, campos::Plano::FlagCentro, Valor("S"));
    for (const char* c : {"00.000", "01.001", "01.002", "01.003"}) {
        Insere(*sessao->Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(kFornecedores, c));
    }
    f->Dados.Dia = 9;
    f->Dados.Valor = 90;
    f->Dados.Documento = "nf 12";
    Lado(*f, 1, "10030");
    Lado(*f, 2, "10050");
    // The centre markers are live once the side holds an account with centres.
    ASSERT_TRUE(f->VerificaCentro(1));
    ASSERT_TRUE(f->VerificaCentro(2));
    // Markers 5 and 9 keep the split of each side. They come last because clicking them only works
    // after the two checks above have switched them on.
    for (int n : {5, 9}) ASSERT_TRUE(f->ClicaMarca(n)) << n;
    for (const char* c : {"01001", "01002"}) f->EnterCentro(1, c);
    for (const char* c : {"01001", "01002", "01003"}) f->EnterCentro(2, c);
    CampoFicha foco;
    ASSERT_EQ(f->ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    // The kept values are stored from the entry still on the card, so this has to come before the
    // next entry is started.
    ASSERT_TRUE(f->GravaCamposFixos());
    f->NovoLancamentoFicha();
    // The kept document comes back in capitals because of the text format chosen above.
    EXPECT_EQ(f->Dados.Documento, "NF 12");
    EXPECT_EQ(f->Dados.Codigo[1], kBancos);
    EXPECT_EQ(f->Caixa(1).Texto, "2 Centros");
    EXPECT_EQ(f->Caixa(2).Texto, "3 Centros");
    // 90 shared by three centres is 30 each with no remainder. No "00.000" row is added, and the
    // box says three, not four.
    EXPECT_DOUBLE_EQ(f->Distribuicao(2).Linhas()[0].Valor, 30);
    EXPECT_EQ(f->Dados.Registro, 0);

    // Releasing the debit account marker drops the debit split.
    ASSERT_TRUE(f->ClicaMarca(4));
    EXPECT_FALSE(cfg.Fixo(5));
    f->NovoLancamentoFicha();
    EXPECT_EQ(f->Caixa(1).Texto, "Nenhum");
    EXPECT_FALSE(f->Marcas[5].Ativo);
    EXPECT_EQ(f->Caixa(2).Texto, "3 Centros");
}

TEST_F(Card, AStandardEntryOntoTheCard) {
    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    // A debit-only standard entry that still has credit histories, "x" and "y", which must not
    // reach the card.
    Insere(p, {{campos::LancaPad::Registro, Valor(1)},
               {campos::LancaPad::Documento, Valor("")},
               {campos::LancaPad::DebCred, Valor("D")},
               {campos::LancaPad::Debite, Valor(kCaixa)},
               {campos::LancaPad::HstDebi1, Valor("h1")},
               {campos::LancaPad::HstDebi2, Valor("h2")},
               {campos::LancaPad::CentroDebi, Valor("N")},
               {campos::LancaPad::Credite, Valor(0)},
               {campos::LancaPad::HstCred1, Valor("x")},
               {campos::LancaPad::HstCred2, Valor("y")},
               {campos::LancaPad::CentroCred, Valor("N")},
               {campos::LancaPad::Valor, Valor(0.0)}});
    Insere(p, {{campos::LancaPad::Registro, Valor(2)},
               {campos::LancaPad::Documento, Valor("D2")},
               {campos::LancaPad::DebCred, Valor("A")},
               {campos::LancaPad::Debite, Valor(kBancos)},
               {campos::LancaPad::HstDebi1, Valor("h")},
               {campos::LancaPad::HstDebi2, Valor("")},
               {campos::LancaPad::CentroDebi, Valor("S")},
               {campos::LancaPad::Credite, Valor(kFornecedores)},
               {campos::LancaPad::HstCred1, Valor("c")},
               {campos::LancaPad::HstCred2, Valor("")},
               {campos::LancaPad::CentroCred, Valor("N")},
               {campos::LancaPad::Valor, Valor(200.0)}});
    db::Tabela& c = *sessao->Fonte.TabCentrosPad;
    // The amounts of a standard entry's split are percentages: 60 and 40 of the 200 become 120 and
    // 80 on the card.
    Insere(c, {{campos::CentrosPad::Padrao, Valor(2)},
               {campos::CentrosPad::Lado, Valor("D")},
               {campos::CentrosPad::Centro, Valor("01.001")},
               {campos::CentrosPad::Valor, Valor(60.0)}});
    Insere(c, {{campos::CentrosPad::Padrao, Valor(2)},
               {campos::CentrosPad::Lado, Valor("D")},
               {campos::CentrosPad::Centro, Valor("01.002")},
               {campos::CentrosPad::Valor, Valor(40.0)}});

    auto f = Abre(7, true);
    f->Dados.Documento = "velho";
    // Applying a standard entry replaces what was on the card, even with empty values: the typed
    // document is gone, not kept.
    ASSERT_TRUE(f->AplicaLancamentoPadrao(1));
    EXPECT_EQ(f->Dados.Documento, "");
    EXPECT_EQ(FormataValorFicha(f->Dados.Valor), "0,00");
    EXPECT_EQ(f->Dados.Codigo[1], kCaixa);
    EXPECT_EQ(f->Dados.Historico[2], "h2");
    EXPECT_EQ(f->Dados.Historico[3], "");  // no credit account: no credit histories
    EXPECT_TRUE(f->LadoMarcado[1]);
    EXPECT_FALSE(f->LadoMarcado[2]);  // one-sided in a multiple batch

    ASSERT_TRUE(f->AplicaLancamentoPadrao(2));
    EXPECT_EQ(f->Caixa(1).Texto, "2 Centros");
    // A split that came from a standard entry locks the box, so typing in it no longer adds
    // centres.
    EXPECT_TRUE(f->Caixa(1).Locked);
    auto linhas = f->Distribuicao(1).Linhas();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_DOUBLE_EQ(linhas[0].Valor, 120);
    EXPECT_DOUBLE_EQ(linhas[1].Valor, 80);
    EXPECT_EQ(f->Rotulo[1], "Bancos");
    mensagens.Limpa();
    // An unknown code gives its message and returns false.
    EXPECT_FALSE(f->AplicaLancamentoPadrao(3));
    EXPECT_EQ(Mensagens(), std::vector<int>{1244});

    // The "&Buscar:" box keeps the last eight codes, the latest first.
    for (long k = 3; k <= 10; ++k)
        Insere(p, {{campos::LancaPad::Registro, Valor(k)},
                   {campos::LancaPad::DebCred, Valor("D")},
                   {campos::LancaPad::Debite, Valor(kCaixa)},
                   {campos::LancaPad::Credite, Valor(0)},
                   {campos::LancaPad::Valor, Valor(1.0)}});
    bool semCodigo = false;
    // After these eight the list runs from 008 down to 001. The codes are kept with three digits,
    // which is why "003" below is found and stays where it is.
    for (const char* k : {"1", "2", "3", "4", "5", "6", "7", "8"}) ASSERT_TRUE(f->EnterPadrao(k, semCodigo));
    EXPECT_TRUE(f->EnterPadrao("003", semCodigo));  // listed: keeps its place
    EXPECT_EQ(f->PadroesRecentes.front(), "008");
    // The ninth code goes to the front and pushes the oldest, 001, off the end, so 002 is now the
    // last.
    EXPECT_TRUE(f->EnterPadrao("9", semCodigo));
    EXPECT_EQ(f->PadroesRecentes.size(), 8u);
    EXPECT_EQ(f->PadroesRecentes.front(), "009");
    EXPECT_EQ(f->PadroesRecentes.back(), "002");
    // An empty code returns false like a failed one. The flag tells the caller that nothing was
    // typed, so the two can be handled differently.
    EXPECT_FALSE(f->EnterPadrao("", semCodigo));
    EXPECT_TRUE(semCodigo);
}

}  // namespace
}  // namespace ledra::teste

namespace ledra::teste {
namespace {

class NovaFicha : public FichaTeste {};

TEST_F(NovaFicha, WithNothingKeptTheNextEntryStartsEmptyOnTheCoversDay) {
    ConfiguracaoUsuario& cfg = Config();
    // Marks are cleared explicitly so that no kept field can carry a value into the next entry.
    for (int n = 1; n <= 11; ++n) cfg.SetFixo(n, false);
    Ficha f(*sessao, 7, true);
    f.PrimeiraAtivacao();
    f.Dados.Documento = "x";
    f.Dados.Valor = 9;
    // The document and amount set above must not survive, and the card goes back to both sides,
    // "A", with a caption for a new entry.
    f.NovoLancamentoFicha();
    EXPECT_EQ(FormataDiaFicha(f.Dados.Dia), "05");  // the cover's day
    EXPECT_EQ(f.Dados.Documento, "");
    EXPECT_EQ(f.Dados.Valor, 0);
    EXPECT_EQ(f.Caixa(1).Texto, "Nenhum");
    EXPECT_EQ(f.Caixa(2).Texto, "Nenhum");
    EXPECT_EQ(f.Dados.DebCred, "A");
    EXPECT_EQ(f.Titulo, "Ficha de Lançamento: NOVA - [Lote 007]");
    EXPECT_EQ(PrimeiroCampoFicha(cfg), 1);
}

TEST_F(NovaFicha, OptionsSwitchingFieldsOff) {
    ConfiguracaoUsuario& cfg = Config();
    cfg.Opcoes.DesativaDocumento = true;
    cfg.Opcoes.DesativaHistorico2 = true;
    cfg.Opcoes.DesativaCentros = true;
    // The document and a second history line are marked as kept before the options switch them
    // off, so there is something to release.
    cfg.SetFixo(2, true);
    cfg.SetFixo(7, true);
    Ficha f(*sessao, 7, true);
    f.PrimeiraAtivacao();
    f.Dados.Documento = "doc";
    f.Dados.Historico[2] = "h2";
    // Switching a field off also empties it and drops its kept mark. Otherwise a value nobody can
    // see or reach would be saved with every new entry.
    f.AplicaOpcoesFicha();
    EXPECT_EQ(f.Dados.Documento, "");
    EXPECT_EQ(f.Dados.Historico[2], "");
    EXPECT_FALSE(cfg.Fixo(2));
    EXPECT_FALSE(cfg.Fixo(7));
    EXPECT_FALSE(f.Marcas[2].Ativo);
    // The centre controls of an insertion card stay off, and so does their marker.
    ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10030"));
    // The account takes centres, so the refusal comes from the option alone.
    EXPECT_FALSE(f.VerificaCentro(1));
    EXPECT_FALSE(f.Marcas[5].Ativo);
    // The option is read at each call, so the controls come back without applying the options
    // again.
    cfg.Opcoes.DesativaCentros = false;
    EXPECT_TRUE(f.VerificaCentro(1));
    EXPECT_TRUE(f.Marcas[5].Ativo);
    // A companion card needs its side panel enabled too.
    Ficha c(*sessao, 7, false);
    ASSERT_TRUE(c.ValidaContaFicha(1, 2, "10030"));
    // The second argument says whether the side panel is enabled; on a companion card the account
    // and the option are not enough without it.
    EXPECT_TRUE(c.VerificaCentro(1, true));
    EXPECT_FALSE(c.VerificaCentro(1, false));
}

TEST_F(NovaFicha, AnInsertionCardWithATypedSplitOnAnUntickedSideStoresNoSplit) {
    Ficha f(*sessao, 7, true);
    f.PrimeiraAtivacao();
    f.Dados.Dia = 3;
    f.Dados.Valor = 10;
    ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10020"));
    f.Dados.Historico[1] = "d";
    ASSERT_TRUE(f.ValidaContaFicha(2, 2, "10030"));
    // A centre is really typed on the credit side before it is unticked, so the box holds a split
    // that the save has to ignore.
    ASSERT_EQ(f.EnterCentro(2, "01001"), AcaoCentro::Proximo);
    f.MarcaLado(2, false);
    CampoFicha foco;
    ASSERT_EQ(f.ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    // No split row at all: rows left for an unticked side would belong to no account of the entry.
    EXPECT_EQ(Divisao(f.Dados.Registro), "");
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f.Dados.Registro, 0, 0, -1, true));
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::CentroCred).ComoTexto(), "N");
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(campos::Lancamentos::Credite).ComoLong(), 0);
}

TEST_F(Card, SaveBeforeAnotherEntryIsShownAsksOnlyForChanges) {
    struct Caso {
        bool insercao, alterado;
        int resposta;  // 0: no question expected
        bool salvar;
    } casos[] = {
        {false, false, 0, false},           // nothing typed: no question
        {false, true, RespostaSim, true},   // save first
        {false, true, RespostaNao, false},  // drop the changes
        {true, true, 0, false},             // the insertion card never shows another entry
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "insertion " << c.insercao << " changed " << c.alterado);
        auto f = Abre(7, c.insercao);
        f->Alterado = c.alterado;
        mensagens.Limpa();
        // An answer is queued only where a question is expected; the check of the messages below
        // then catches a question too many.
        if (c.resposta) mensagens.respostas = {c.resposta};
        // True means the caller must save first. Only a Yes gives it; no question and No both let
        // the other entry be shown at once.
        EXPECT_EQ(f->SalvarAntesDeTrocar(), c.salvar);
        EXPECT_EQ(Mensagens(), c.resposta ? std::vector<int>{MsgFichaDescartar} : std::vector<int>{});
    }
}

TEST_F(Card, CloseAsksOnlyForChangesAndAnyOtherAnswerKeepsTheCard) {
    struct Caso {
        bool insercao, alterado;
        int resposta;  // 0: no question expected
        int esperado;
    } casos[] = {
        {false, false, 0, RespostaNao},                           // nothing typed: nothing to keep
        {false, true, RespostaSim, RespostaSim},                  // save first
        {false, true, RespostaNao, RespostaNao},                  // drop the changes
        {false, true, RespostaCancelar, RespostaCancelar},        // the card stays
        {false, true, RespostaOk, RespostaCancelar},              // no answer of the three: it stays
        {true, true, 0, RespostaNao},                             // a new entry as the card showed it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "insertion " << c.insercao << " answer " << c.resposta);
        auto f = Abre(7, c.insercao);
        f->Alterado = c.alterado;
        mensagens.Limpa();
        if (c.resposta) mensagens.respostas = {c.resposta};
        EXPECT_EQ(f->PerguntaAoFechar(), c.esperado);
        EXPECT_EQ(Mensagens(), c.resposta ? std::vector<int>{MsgFichaFechar} : std::vector<int>{});
    }
}

// The insertion card asks 5590 at its close box when a field of the new entry differs from what
// the card showed when it put the entry on: the kept document and amount it carried, the amount it
// proposed and the cover's day are no change (the card counts itself changed from the start when
// it proposes an amount), a field typed, picked or ticked is, and one typed back as it was is not.
TEST_F(Card, TheInsertionCardAsksWhenAFieldDiffersFromWhatItShowed) {
    ConfiguracaoUsuario& cfg = Config();
    cfg.Opcoes.DesativaCentros = false;
    cfg.Opcoes.DesativaDocumento = false;
    cfg.Opcoes.FormatoTexto = 1;
    {
        auto f = Abre(7, true);
        f->NovoLancamentoFicha();
        // Markers 2 and 3 keep the document and the amount.
        for (int n : {2, 3}) ASSERT_TRUE(f->ClicaMarca(n)) << n;
        f->Dados.Documento = "NF 12";
        f->Dados.Valor = 90;
        // The kept values go into the user's configuration, and the cards opened later read them
        // from there; this first card ends with the block.
        ASSERT_TRUE(f->GravaCamposFixos());
    }
    struct Caso {
        const char* nome;
        // Each case types through the card's own methods, as the window would, and `pergunta` says
        // whether closing should then ask.
        std::function<void(Ficha&)> digita;
        bool pergunta;
    };
    // Typing the same day again passes an empty remembered text, so the leave sees a change, but
    // the value equals the one shown and nothing is asked. In the other direction, "9x" leaves the
    // stored amount at 90 and still counts as a difference, because the box holds a text that is
    // no value.
    const Caso casos[] = {
        {"nada", [](Ficha&) {}, false},
        {"o mesmo dia digitado de novo", [](Ficha& f) { f.SaiDia(FormataDiaFicha(f.Dados.Dia), ""); }, false},
        {"o documento mantido digitado de novo", [](Ficha& f) { f.SaiDocumento("NF 12", "NF 12"); }, false},
        {"dia", [](Ficha& f) { f.SaiDia("15", FormataDiaFicha(f.Dados.Dia)); }, true},
        {"documento", [](Ficha& f) { f.SaiDocumento("NF 13", "NF 12"); }, true},
        {"valor", [](Ficha& f) { f.SaiValor("91,00", "90,00"); }, true},
        {"valor que não é valor", [](Ficha& f) { f.SaiValor("9x", "90,00"); }, true},
        {"conta", [](Ficha& f) { ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10030")); }, true},
        {"histórico", [](Ficha& f) { f.SaiHistorico(3, "Pago", "", [](const std::string& m) { return m; }); }, true},
        {"lado", [](Ficha& f) { f.MarcaLado(1, false); }, true},
        {"centro", [](Ficha& f) {
             ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10030"));
             const DadosFicha d = f.Dados;
             f.EnterCentro(1, "01001");
             ASSERT_EQ(f.Dados.Codigo, d.Codigo);
         }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = Abre(7, true);
        f->NovoLancamentoFicha();
        // what the card shows as it opens: the kept document and amount, the cover's day
        ASSERT_EQ(f->Dados.Documento, "NF 12");
        ASSERT_DOUBLE_EQ(f->Dados.Valor, 90);
        // Sets the mark as the window does when it proposes an amount. It is on in every case
        // here, so it cannot be what decides the question.
        f->Alterado = f->Dados.Valor > 0;
        c.digita(*f);
        EXPECT_EQ(f->DifereDoNovo(), c.pergunta);
        // Closing is asked three times on the same card: the question itself must not change the
        // comparison. Where nothing differs the result is No, even with another answer waiting.
        for (int resposta : {RespostaSim, RespostaNao, RespostaCancelar}) {
            mensagens.Limpa();
            mensagens.respostas = {resposta};
            EXPECT_EQ(f->PerguntaAoFechar(), c.pergunta ? resposta : RespostaNao);
            EXPECT_EQ(Mensagens(), c.pergunta ? std::vector<int>{MsgFichaFechar} : std::vector<int>{});
            if (c.pergunta) { EXPECT_EQ(mensagens.chamadas.back().texto, MontaTextoMensagem(MsgFichaFechar)); }
        }
    }
    // the next entry of the same card is compared with what the card showed for it
    auto f = Abre(7, true);
    f->NovoLancamentoFicha();
    f->SaiDocumento("NF 13", "NF 12");
    EXPECT_TRUE(f->DifereDoNovo());
    // Starting the next entry takes a new picture to compare with, so the document changed on the
    // entry before no longer counts.
    f->NovoLancamentoFicha();
    EXPECT_FALSE(f->DifereDoNovo());
}

TEST_F(Card, CaseCycleOfTheDocumentAndHistoryLines) {
    auto f = Abre(7, false);
    f->Alterado = false;
    // capitals, small letters, proper name, every initial, first character; then capitals again
    std::string texto = "pago a JOSÉ da silva";
    // Each press moves one step through the five forms, and the sixth press is back at the first.
    for (int tipo : {1, 2, 3, 4, 5, 1}) {
        SCOPED_TRACE(tipo);
        // The expected text is worked out from the result of the step before and not from the
        // original, because each press converts what is in the box.
        const std::string esperado = ConverteCaixa(texto, tipo);
        const auto t = f->AlternaCaixa(CampoFicha::Historico3, texto);
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, esperado);
        EXPECT_EQ(f->Dados.Historico[3], esperado);
        texto = *t;
    }
    // Accented letters are converted too: the É comes through the whole cycle.
    EXPECT_EQ(texto, "PAGO A JOSÉ DA SILVA");
    EXPECT_TRUE(f->Alterado);
    // leaving the line starts the cycle again: capitals first
    f->SaiHistorico(3, texto, texto, [](const std::string& m) { return m; });
    EXPECT_EQ(f->AlternaCaixa(CampoFicha::Documento, "nf 12"), std::optional<std::string>("NF 12"));
    EXPECT_EQ(f->Dados.Documento, "NF 12");
    // The second press gives small letters although the text is already in capitals: the step is
    // remembered by the card and not guessed from the text.
    EXPECT_EQ(f->AlternaCaixa(CampoFicha::Documento, "NF 12"), std::optional<std::string>("nf 12"));
    // Leaving the document resets the step, so the next press gives capitals again and not the
    // third form.
    f->SaiDocumento("nf 12", "nf 12");
    EXPECT_EQ(f->AlternaCaixa(CampoFicha::Documento, "nf 12"), std::optional<std::string>("NF 12"));
    // other fields have no case cycle
    const DadosFicha antes = f->Dados;
    // An empty result tells the caller that the key does nothing in this field, and the card's
    // data stays as it was.
    EXPECT_EQ(f->AlternaCaixa(CampoFicha::Valor, "10,00"), std::nullopt);
    EXPECT_EQ(f->AlternaCaixa(CampoFicha::Conta1, "1.1"), std::nullopt);
    EXPECT_EQ(f->Dados.Documento, antes.Documento);
}

}  // namespace
}  // namespace ledra::teste
