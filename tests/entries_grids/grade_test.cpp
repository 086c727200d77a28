// The entry grids' rows and commands on a small chart and journal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "support/ContabilTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;
using namespace ledra::grade;

// The UTF-8 bytes of U+00A0, so it counts as two chars in a std::string; searches in cell texts
// must look for the whole string, as the month test does with find.
const std::string S160 = "\xC2\xA0";

// Builds on the accounting fixture: adds the batch cover and participant tables and a chart of two
// synthetic accounts with two analytic ones under the first. The helpers write and read the stored
// records directly, past the grid, so a test can compare what a row shows with what the journal
// holds.
class GradeTeste : public ContabilTeste {
protected:
    // The base SetUp has to run first: the lines after it use the session's connection, the
    // journal's database and the temporary root folder, none of which is opened here. The
    // participant table likewise needs BancoFonte opened on the line before it.
    void SetUp() override {
        ContabilTeste::SetUp();
        s.Fonte.TabCapaLote = s.Fonte.BancoLancamentos->AbreTabela(db::CAT_CAPALOTE, "CapaLote");
        s.Fonte.BancoFonte = s.Conexao->AbreBanco(raiz.Base() / "Fonte001" / "LedraGer.Mdb", false);
        s.Fonte.TabParticipa = s.Fonte.BancoFonte->AbreTabela(db::CAT_PARTICIPA, "Participa");
        // Upper limit of the day in the edit tests, where 07 is taken and 32 is refused with 84.
        s.DiasMesAtual = 31;
        s.CodigoUsuario = "0001";
        // Conta returns the number that entries store as their debit or credit account; the code
        // "1.1" is what the grid shows for it. Accounts made with "A" can be posted to, those made
        // with "S" cannot.
        pai = Conta("1", "S");
        a1 = Conta("1.1", "A");
        a2 = Conta("1.2", "A");
        sint = Conta("2", "S");
    }

    // An entry of the active month in `lote`, day `dia`.
    long Entrada(int lote, int dia, const std::string& dc, long deb, long cred, double valor) {
        // The entry is created first and then edited twice, because batch and day are not among
        // the arguments of Lancamento. Entries made by Lancamento alone stay in batch 0, which the
        // page limit test relies on.
        const long r = Lancamento(s.MesAtual, dc, deb, cred, valor);
        Define(r, db::campos::Lancamentos::Lote, Valor(lote));
        Define(r, db::campos::Lancamentos::Dia, Valor(dia));
        return r;
    }
    // Writes one field straight to the stored record, without any of the checks in the grid
    // commands. That is how tests play the part of another station after a grid was loaded. A
    // default Valor() stores a Null. It leaves the shared journal table positioned on this record.
    void Define(long registro, int campo, const Valor& v) {
        Posiciona(registro);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    // Reads the stored record, not the copy in the grid row, and moves the position of the shared
    // journal table to it.
    Valor Le(long registro, int campo) {
        Posiciona(registro);
        return s.Fonte.TabLancamentos->Campo(campo);
    }
    // Partida decides what a transfer into this batch takes: "S" refuses one-sided entries, "M"
    // accepts them. Month and batch together form the key that later tests pass to Seek.
    void Capa(int mes, int lote, const std::string& partida) {
        db::Tabela& c = *s.Fonte.TabCapaLote;
        c.AddNew();
        c.Define("Mês", Valor(mes));
        c.Define("Lote", Valor(lote));
        c.Define("Descrição", Valor("Lote"));
        c.Define("Dia", Valor(1));
        c.Define("Valor", Valor(0.0));
        c.Define("TotalDebito", Valor(0.0));
        c.Define("TotalCredito", Valor(0.0));
        c.Define("Situacao", Valor("A"));
        c.Define("Deletado", Valor("N"));
        c.Define("Partida", Valor(partida));
        c.Update();
    }
    // Posts one entry through the unit, with true as the direction; the same call with false
    // undoes it. The ASSERT ends only this helper when it fails, so the calling test goes on to
    // its own checks.
    void Contabiliza(long registro) {
        Posiciona(registro);
        ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso));
    }
    // One range covering rows 1 to n. Rows are counted from 1 and both ends belong to the range.
    static std::vector<FaixaLinhas> Tudo(long n) { return {{1, n}}; }

    long pai = 0, a1 = 0, a2 = 0, sint = 0;
};

// ---- rows

TEST_F(GradeTeste, TextosDosLadosSeguemAsConvencoesDeCadaJanela) {
    // 10.125 is exact in binary, so it is a true tie between 10,12 and 10,13; the expected "10,13"
    // fixes rounding away from zero, where rounding to even would give 10,12.
    const long d = Entrada(5, 3, "D", a1, a2, 10.125);
    Define(d, db::campos::Lancamentos::HstDebi1, Valor("PAGO A Fulano"));
    Define(d, db::campos::Lancamentos::HstDebi2, Valor("Nota 1"));
    // A "D" entry shows its debit side only: neither this history nor the credit account a2 may
    // appear, and the second line of the cell holds just the no-break space.
    Define(d, db::campos::Lancamentos::HstCred1, Valor("ignorado"));
    const long zero = Entrada(5, 4, "A", 0, a2, 1);
    Define(zero, db::campos::Lancamentos::HstDebi1, Valor("TEXTO"));
    // 999 is no account of the chart and sint is synthetic, so this one entry exercises both
    // account warnings, one on each side.
    const long faltas = Entrada(5, 5, "A", 999, sint, 1);
    Define(faltas, db::campos::Lancamentos::HstDebi1, Valor("ABC"));

    // The same entries go through both windows because the conventions differ: the batch window
    // parts the two sides with CR LF, the month window with LF alone. The column numbers differ
    // too: the day is column 3 of the batch, while column 2 of the month holds the batch number in
    // three digits.
    GradeLancamentos lote(TipoGrade::Lote), mes(TipoGrade::Mes);
    ASSERT_TRUE(lote.CarregaLote(s, 5));
    ASSERT_TRUE(mes.CarregaMes(s));
    ASSERT_EQ(lote.LinhasPagina(1), 3);

    struct Caso {
        GradeLancamentos* g;
        long linha;
        int coluna;
        std::string esperado;
    } casos[] = {
        {&lote, 1, 6, "1.1" + S160 + "\r\n" + S160},
        {&lote, 1, 7, "pago a fulano" + S160 + "\r\n" + S160},
        {&lote, 1, 8, "nota 1" + S160 + "\r\n"},
        {&mes, 1, 6, "1.1" + S160 + "\n" + S160},
        {&mes, 1, 7, "pago a fulano" + S160 + "\n" + S160},
        {&mes, 1, 8, "nota 1" + S160 + "\n"},
        {&lote, 1, 9, "10,13"},
        {&lote, 1, 3, "03"},
        {&mes, 1, 2, "005"},
        // a present side with account 0 shows a no-break space as account and history
        {&lote, 2, 6, S160 + "\r\n" + "1.2" + S160},
        {&lote, 2, 7, S160 + "\r\n" + S160},
        // missing and synthetic accounts, histories still shown in lower case
        {&lote, 3, 6, "*** Deletada\r\n*** Sintética"},
        {&lote, 3, 7, "abc" + S160 + "\r\n" + S160},
        {&mes, 3, 6, "*** Deletada\n*** Sintética"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.g->Texto(1, c.linha, c.coluna), c.esperado) << c.linha << "," << c.coluna;
    // with the debit account missing, the first 160 of the month's column 6 follows the credit
    const long m2 = Entrada(6, 1, "A", 999, a2, 1);
    (void)m2;
    // The rows were copied at the first load, so the new entry needs a reload. It comes as row 4
    // although its day 1 is the earliest: the month is not ordered by day alone.
    ASSERT_TRUE(mes.CarregaMes(s));
    const std::string c6 = mes.Texto(1, 4, 6);
    EXPECT_EQ(c6.substr(0, c6.find(S160)), "*** Deletada\n1.2");
}

TEST_F(GradeTeste, NuloVisivelENuncaGravadoAoDesenhar) {
    // Days 1, 2 and 3 put a, b and c on rows 1, 2 and 3 of the loaded batch, which is what the row
    // numbers below count on.
    const long a = Entrada(1, 1, "A", a1, a2, 1);
    const long b = Entrada(1, 2, "A", a1, a2, 2);
    const long c = Entrada(1, 3, "A", a1, a2, 3);
    Define(a, db::campos::Lancamentos::Documento, Valor("DOC1"));
    Define(c, db::campos::Lancamentos::Documento, Valor());
    Define(c, db::campos::Lancamentos::Participante, Valor());
    Define(b, db::campos::Lancamentos::DebCred, Valor());
    Define(c, db::campos::Lancamentos::Contabilizado, Valor());
    GradeLancamentos g(TipoGrade::Lote);
    // Loading has to find a substitute for each Null in the row it draws while leaving the record
    // alone. The checks at the end therefore read the journal again through Le instead of trusting
    // the row.
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // Null document of line 3 shows what the template copy of line 1 left
    EXPECT_EQ(g.Texto(1, 3, 5), "DOC1");
    // Null side code: no side shown
    EXPECT_EQ(g.Texto(1, 2, 6), S160 + "\r\n" + S160);
    // Null flag counts as not posted
    EXPECT_EQ(g.Texto(1, 3, 2), "");
    // Blue is the colour of an entry neither posted nor marked, so the Null flag leads to the same
    // style as "N".
    EXPECT_EQ(g.Linha(1, 3).Estilo.Cor[1], COR_AZUL);
    // nothing was written
    EXPECT_TRUE(Le(c, db::campos::Lancamentos::Documento).Nulo());
    EXPECT_TRUE(Le(c, db::campos::Lancamentos::Participante).Nulo());
    EXPECT_TRUE(Le(b, db::campos::Lancamentos::DebCred).Nulo());
}

TEST_F(GradeTeste, EstilosPorEstado) {
    // All four entries share batch and day, so the rows come in order of creation and row r is
    // matched with esperado[r - 1].
    const long post = Entrada(1, 1, "A", a1, a2, 1);
    const long postMarc = Entrada(1, 1, "A", a1, a2, 1);
    const long marc = Entrada(1, 1, "A", a1, a2, 1);
    Entrada(1, 1, "A", a1, a2, 1);
    Contabiliza(post);
    Contabiliza(postMarc);
    // Marked after it was posted: the posted state wins, and the row stays black and bold with no
    // strike, exactly like the posted row that has no mark.
    Define(postMarc, db::campos::Lancamentos::Deletado, Valor("S"));
    Define(marc, db::campos::Lancamentos::Deletado, Valor("S"));
    GradeLancamentos g(TipoGrade::Mes);
    ASSERT_TRUE(g.CarregaMes(s));
    struct {
        long cor;
        bool negrito, tachado;
        std::string s;
    } esperado[] = {{COR_PRETA, true, false, "S"}, {COR_PRETA, true, false, "S"}, {COR_VERMELHA, false, true, ""},
                    {COR_AZUL, false, false, ""}};
    // Column 5 stands for the colour of the row. The strike is checked at its edge: column 9 is
    // struck on a marked row, column 10 never is.
    for (long r = 1; r <= 4; ++r) {
        const EstiloLinha& e = g.Linha(1, r).Estilo;
        EXPECT_EQ(e.Cor[5], esperado[r - 1].cor) << r;
        EXPECT_EQ(e.NegritoValor, esperado[r - 1].negrito) << r;
        EXPECT_EQ(e.Tachado[9], esperado[r - 1].tachado) << r;
        EXPECT_FALSE(e.Tachado[10]);
        EXPECT_EQ(g.Texto(1, r, 1), esperado[r - 1].s);
    }
}

TEST(ProgressoCargaLote, CorreDe0A100ACada500) {
    // The bar starts again after each 500 rows. A multiple of 500 must give 100, which a bare
    // remainder would not: 500 % 500 is 0. Row 501 is the first of the next round, 1 of 500, and
    // shows 0 once the fraction is dropped.
    const std::pair<long, int> casos[] = {{1, 0}, {250, 50}, {500, 100}, {501, 0}, {1000, 100}};
    for (auto [n, p] : casos) EXPECT_EQ(PercentualCargaLote(n), p) << n;
}

TEST(ValorDaGrade, Formato) {
    const std::pair<double, std::string> casos[] = {
        {10.125, "10,13"}, {1000000000, "1.000.000.000,00"}, {0, "0,00"}, {1234.5, "1.234,50"}};
    for (auto& [v, t] : casos) EXPECT_EQ(FormataValorGrade(v), t);
}

TEST_F(GradeTeste, LimitesDeLinhasEPaginas) {
    // A single transaction holds all the inserts and edits of the loop, so they are committed
    // together before the grids load.
    s.Conexao->BeginTrans();
    db::Tabela& t = *s.Fonte.TabLancamentos;
    for (int i = 0; i < LINHAS_PAGINA + 1; ++i) {
        Lancamento(s.MesAtual, "A", a1, a2, 1);
        t.Index("PrimaryKey");
        // Finds the entry just inserted by its counter. The index has to be chosen before Seek, on
        // every turn, since Lancamento also works on the journal and may leave another one active.
        t.Seek("=", {Valor(t.UltimoContador())});
        t.Edit();
        t.Define(db::campos::Lancamentos::Participante, Valor(9));
        t.Update();
    }
    s.Conexao->CommitTrans();
    GradeLancamentos par(TipoGrade::Participante);
    // One entry too many does not make the load fail: it answers true, keeps the first page full
    // and tells the user with 203. Callers cannot detect the cut from the result alone.
    ASSERT_TRUE(par.CarregaParticipante(s, 9));
    EXPECT_EQ(par.LinhasPagina(1), LINHAS_PAGINA);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{203});
    mensagens.Limpa();
    GradeLancamentos lote(TipoGrade::Lote);
    // The entries were never given a batch, so all of them are found in batch 0, and the batch
    // window cuts them in the same way as the participant window.
    ASSERT_TRUE(lote.CarregaLote(s, 0));
    EXPECT_EQ(lote.LinhasPagina(1), LINHAS_PAGINA);
    EXPECT_TRUE(mensagens.Mostrou(203));
    mensagens.Limpa();
    GradeLancamentos mes(TipoGrade::Mes);
    // The month window divides instead of cutting: LINHAS_PAGINA + 1 entries give a full page 1
    // and a single row on page 2, with no message.
    ASSERT_TRUE(mes.CarregaMes(s));
    EXPECT_EQ(mes.Paginas(), 2);
    EXPECT_EQ(mes.LinhasPagina(2), 1);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(GradeTeste, MesSemLancamentos1193) {
    // The journal is not empty, but its only entry belongs to the next month; the load must filter
    // by the active month to fail here with 1193.
    Lancamento(s.MesAtual + 1, "A", a1, a2, 1);
    GradeLancamentos mes(TipoGrade::Mes);
    EXPECT_FALSE(mes.CarregaMes(s));
    EXPECT_TRUE(mensagens.Mostrou(1193));
}

TEST_F(GradeTeste, OrdenarMantemALinhaAtualPeloRegistro) {
    const long x = Entrada(1, 9, "A", a1, a2, 3);
    Entrada(1, 2, "A", a1, a2, 1);
    Entrada(1, 5, "A", a1, a2, 2);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // loaded by day: x is the last row
    ASSERT_EQ(g.Linha(1, 3).Registro, x);
    // The arguments are the page, the column to sort by (9, the value) and the current row; the
    // answer is the row where the same entry stands afterwards. A row number kept from before the
    // sort may name another entry, so the caller must go on with the returned one. Days 2, 5 and 9
    // carry the values 1, 2 and 3.
    const long nova = g.Ordena(1, 9, 3);
    EXPECT_EQ(g.Linha(1, nova).Registro, x);
    EXPECT_EQ(g.Texto(1, 1, 9), "1,00");
    EXPECT_EQ(g.Texto(1, 3, 9), "3,00");
}

// ---- marking

TEST_F(GradeTeste, MarcacaoSegueALinhaAtualEPulaContabilizados) {
    const long l1 = Entrada(1, 1, "A", a1, a2, 1);
    const long l2 = Entrada(1, 2, "A", a1, a2, 1);
    const long l3 = Entrada(1, 3, "A", a1, a2, 1);
    // An entry split among centres can still be marked for deletion, although the same flag stops
    // the in-grid edit of its value.
    Define(l3, db::campos::Lancamentos::CentroDebi, Valor("S"));
    Contabiliza(l2);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The state of the current row sets the direction for the whole selection. Row 1 is unmarked,
    // so the command marks; row 2 is posted and is passed over, which leaves 2 changed records out
    // of 3.
    EXPECT_EQ(MarcaLinhasDelecao(s, g, 1, Tudo(3), 1, 1), 2);
    EXPECT_EQ(Le(l1, db::campos::Lancamentos::Deletado).ComoTexto(), "S");
    EXPECT_EQ(Le(l2, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
    EXPECT_EQ(Le(l3, db::campos::Lancamentos::Deletado).ComoTexto(), "S");
    // redrawn in place: columns 2 to 9 red and struck, column 10 keeps its colour
    const EstiloLinha& e = g.Linha(1, 3).Estilo;
    // The loaded grid is checked without a reload: the command has to restyle the rows it changed,
    // or the window would go on showing them as unmarked.
    EXPECT_EQ(e.Cor[5], COR_VERMELHA);
    EXPECT_TRUE(e.Tachado[5]);
    EXPECT_EQ(e.Cor[10], COR_AZUL);
    EXPECT_EQ(g.Texto(1, 1, 1), MARCA_DELECAO);
    // the cursor on a marked line unmarks the whole selection
    EXPECT_EQ(MarcaLinhasDelecao(s, g, 1, Tudo(3), 3, 1), 2);
    EXPECT_EQ(Le(l1, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
    EXPECT_EQ(Le(l3, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
}

// "Sim" to the deletion's question over posted entries says why they stay: the one entry by its
// number, several by their count; an entry marked before it was posted is not counted.
TEST_F(GradeTeste, MarcacaoDizPorQueContabilizadosFicam) {
    const long l1 = Entrada(1, 1, "A", a1, a2, 1);
    const long l2 = Entrada(1, 2, "A", a1, a2, 1);
    const long l3 = Entrada(1, 3, "A", a1, a2, 1);
    // The runs below expect question 88 under this option, so each of them needs an answer queued
    // in respostas before the command is called.
    s.Opcionais[3] = true;
    // For a single posted entry texto is its number in six digits, for several it is how many they
    // are. alterados counts the records really marked: with l1 and l3 posted out of three, only l2
    // changes and the answer is 1.
    struct Caso {
        const char* nome;
        std::vector<long> contabilizados;
        long linhaAtual;
        std::vector<FaixaLinhas> faixas;
        std::vector<int> mensagens;
        std::string texto;
        long alterados;
    } casos[] = {
        {"um só, contabilizado", {l2}, 2, {{2, 2}}, {88, MSG_CONTABILIZADO_NAO_MARCADO}, ComZeros(l2, 6), 0},
        {"dois de três", {l1, l3}, 2, Tudo(3), {88, MSG_CONTABILIZADOS_NAO_MARCADOS}, "2", 1},
        {"nenhum contabilizado", {}, 1, Tudo(3), {88}, "", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share the three entries, so both flags go back to "N" before each one, and the
        // grid is loaded only after the flags of the case are set.
        for (long r : {l1, l2, l3}) {
            Define(r, db::campos::Lancamentos::Deletado, Valor("N"));
            Define(r, db::campos::Lancamentos::Contabilizado, Valor("N"));
        }
        // Only the flag is written; no balance moves. That is enough here, since marking decides
        // by the flag.
        for (long r : c.contabilizados) Define(r, db::campos::Lancamentos::Contabilizado, Valor("S"));
        GradeLancamentos g(TipoGrade::Lote);
        ASSERT_TRUE(g.CarregaLote(s, 1));
        mensagens.Limpa();
        mensagens.respostas = {RespostaSim};
        EXPECT_EQ(MarcaLinhasDelecao(s, g, 1, c.faixas, c.linhaAtual, 1), c.alterados);
        EXPECT_EQ(mensagens.Numeros(), c.mensagens);
        if (c.mensagens.size() > 1) {
            const std::string texto = mensagens.chamadas.back().texto;
            // The space after the expected text closes the number: "2 " does not match inside "25
            // ".
            EXPECT_NE(texto.find(c.texto + " "), std::string::npos) << texto;
            EXPECT_NE(texto.find("desfaça antes a sua contabilização"), std::string::npos) << texto;
        }
        for (long r : c.contabilizados) EXPECT_EQ(Le(r, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
    }
    // marked first and posted afterwards: already marked, nothing to say
    for (long r : {l2, l3}) Define(r, db::campos::Lancamentos::Deletado, Valor("N"));
    // Now l1 has both flags and the cursor is on row 2, which is unmarked, so the direction is
    // still to mark. l1 needs no change and must not raise the message about posted entries.
    Define(l1, db::campos::Lancamentos::Deletado, Valor("S"));
    Define(l1, db::campos::Lancamentos::Contabilizado, Valor("S"));
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    MarcaLinhasDelecao(s, g, 1, {{1, 1}, {2, 2}}, 2, 1);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{88});
}

TEST_F(GradeTeste, MarcacaoJulgaORegistroGravadoNaoALinhaDesenhada) {
    const long l1 = Entrada(1, 1, "A", a1, a2, 1);
    GradeLancamentos g(TipoGrade::Mes);
    ASSERT_TRUE(g.CarregaMes(s));
    // The row in the grid still says unposted at this point. The command has to read the record
    // again before writing, or it would mark a posted entry.
    Contabiliza(l1);  // another station posts it after the rows were drawn
    // The month window passes -1 where the batch window passes its batch number.
    EXPECT_EQ(MarcaLinhasDelecao(s, g, 1, Tudo(1), 1, -1), 0);
    EXPECT_EQ(Le(l1, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
}

TEST_F(GradeTeste, MarcacaoComMesFechadoRecusada) {
    const long l1 = Entrada(1, 1, "A", a1, a2, 1);
    // Closing the active month itself is refused with 1461; a closed later month has its own
    // number, 1460. Loading the rows for reading still works.
    s.MesesFechados[s.MesAtual] = true;
    GradeLancamentos g(TipoGrade::Mes);
    ASSERT_TRUE(g.CarregaMes(s));
    EXPECT_EQ(MarcaLinhasDelecao(s, g, 1, Tudo(1), 1, -1), 0);
    EXPECT_TRUE(mensagens.Mostrou(1461));
    EXPECT_EQ(Le(l1, db::campos::Lancamentos::Deletado).ComoTexto(), "N");
}

// ---- posting

TEST_F(GradeTeste, ContabilizarPelaGradeIgualAContabilizacaoDireta) {
    // The four shapes a posting can take: both sides, debit alone, credit alone, and both sides
    // with the accounts swapped. In all, a1 gets 13.75 of debit and 100 of credit, a2 gets 100 of
    // debit and 17.5 of credit, so an amount put on the wrong side or account shows in the
    // snapshot.
    std::vector<long> regs = {Entrada(1, 1, "A", a1, a2, 10.5), Entrada(1, 2, "D", a1, 0, 3.25),
                              Entrada(1, 3, "C", 0, a2, 7), Entrada(1, 4, "A", a2, a1, 100)};
    // The snapshots are compared whole, so a balance changed anywhere it should not be also fails
    // the test.
    const FotoSaldos antes = Fotografa();
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // Arguments after the session and grid: page, ranges, current row, batch and whether the
    // entry's card is open. As in marking, the current row decides: row 1 is unposted, so the
    // whole selection is posted.
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(4), 1, 1, false), 4);
    const FotoSaldos pelaGrade = Fotografa();
    EXPECT_NE(pelaGrade, antes);
    for (long r = 1; r <= 4; ++r) {
        EXPECT_EQ(g.Texto(1, r, 2), "S");
        EXPECT_EQ(g.Linha(1, r).Estilo.Cor[3], COR_PRETA);
        EXPECT_TRUE(g.Linha(1, r).Estilo.NegritoValor);
    }
    // unposting from the grid gives the balances back
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(4), 2, 1, false), 4);
    EXPECT_EQ(Fotografa(), antes);
    // the same entries posted one by one by the unit
    for (long r : regs) Contabiliza(r);
    EXPECT_EQ(Fotografa(), pelaGrade);
    // and the month window's path gives the same
    for (long r : regs) {
        Posiciona(r);
        // Takes the entries back to unposted one by one, so that the month window starts from the
        // same balances as the batch window did.
        ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso));
    }
    GradeLancamentos m(TipoGrade::Mes);
    ASSERT_TRUE(m.CarregaMes(s));
    EXPECT_EQ(ContabilizaLinhas(s, m, 1, Tudo(4), 1, -1, false), 4);
    EXPECT_EQ(Fotografa(), pelaGrade);
    // the month window keeps the value's bold until the next load
    EXPECT_FALSE(m.Linha(1, 1).Estilo.NegritoValor);
    EXPECT_EQ(m.Linha(1, 1).Estilo.Cor[10], COR_PRETA);
}

TEST_F(GradeTeste, LinhasQueMantemSeuEstadoAoContabilizar) {
    // Marked for deletion in the chart, so an entry that uses it cannot be posted even though the
    // entry itself is in order.
    const long marcadaConta = Conta("1.3", "A");
    DefinePlano(marcadaConta, campos::Plano::Deletado, Valor("S"));
    struct Caso {
        const char* nome;
        // A function rather than a ready entry: each one is created on its own turn, and the
        // snapshot taken right after it covers only the posting attempts.
        std::function<long()> cria;
    } casos[] = {
        {"outro mês", [&] { long r = Entrada(1, 1, "A", a1, a2, 1); Define(r, db::campos::Lancamentos::Mes, Valor(s.MesAtual + 1)); Define(r, db::campos::Lancamentos::Lote, Valor(1)); return r; }},
        {"marcada", [&] { long r = Entrada(1, 1, "A", a1, a2, 1); Define(r, db::campos::Lancamentos::Deletado, Valor("S")); return r; }},
        {"valor 0", [&] { return Entrada(1, 1, "A", a1, a2, 0); }},
        {"sintética", [&] { return Entrada(1, 1, "A", sint, a2, 1); }},
        {"inexistente", [&] { return Entrada(1, 1, "A", 999, a2, 1); }},
        {"sem conta", [&] { return Entrada(1, 1, "A", 0, 0, 1); }},
        {"conta marcada", [&] { return Entrada(1, 1, "A", marcadaConta, a2, 1); }},
        {"lado trocado", [&] { return Entrada(1, 1, "D", 0, a2, 1); }},
    };
    for (const Caso& c : casos) {
        const long r = c.cria();
        const FotoSaldos antes = Fotografa();
        for (TipoGrade tipo : {TipoGrade::Lote, TipoGrade::Mes}) {
            GradeLancamentos g(tipo);
            // rows drawn while the entry still looked postable (month, batch) are judged at the write
            const bool carregou = tipo == TipoGrade::Lote ? g.CarregaLote(s, 1) : g.CarregaMes(s);
            // The row is looked up by record because its position is not fixed: entries of earlier
            // cases leave batch 1 but remain in the month. 0 means the entry is not in the grid,
            // and a failed load is treated the same way, which is how the case of another month
            // ends.
            const long linha = carregou ? g.LinhaDoRegistro(1, r) : 0;
            if (linha == 0) continue;  // another month: not in either grid
            // The range is the single row, which is also the current one, so the entry under test
            // sets the direction and no other row can add to the count.
            EXPECT_EQ(ContabilizaLinhas(s, g, 1, {{linha, linha}}, linha, tipo == TipoGrade::Lote ? 1 : -1, false), 0)
                << c.nome;
            EXPECT_EQ(Flag(r), "N") << c.nome;
        }
        EXPECT_EQ(Fotografa(), antes) << c.nome;
        // Without this move the entry would stay in batch 1 and be loaded with the next case.
        Define(r, db::campos::Lancamentos::Lote, Valor(77));  // out of the way of the next case
    }
}

// Posting through the unit refuses an entry whose parent is not synthetic (1390) or whose split
// names a centre the account has no row for (1391): the entry's flag, its row and every balance
// stay as they were; Yes to 1391 goes on with the next line, Cancel ends the run.
TEST_F(GradeTeste, PostagemRecusadaPelaUnidadeNaoMudaNada) {
    const long filha = Conta("1.1.5", "A");  // its parent 1.1 is analytic
    const long r1390 = Entrada(1, 1, "A", filha, a2, 10);
    const long semCentro1 = Entrada(1, 2, "A", a1, a2, 20);
    const long semCentro2 = Entrada(1, 3, "A", a1, a2, 30);
    const long boa = Entrada(1, 4, "A", a1, a2, 40);
    // The split row carries the full value of its entry, 20 or 30, so the amounts agree and what
    // is left to refuse is the centre, which a1 was never given.
    for (long r : {semCentro1, semCentro2}) {
        Define(r, db::campos::Lancamentos::CentroDebi, Valor("S"));
        s.Fonte.TabCentrosLancamento->AddNew();
        s.Fonte.TabCentrosLancamento->Define(campos::CentrosLan::Lancamento, Valor(r));
        s.Fonte.TabCentrosLancamento->Define(campos::CentrosLan::Lado, Valor("D"));
        s.Fonte.TabCentrosLancamento->Define(campos::CentrosLan::Centro, Valor("01.001"));
        s.Fonte.TabCentrosLancamento->Define(campos::CentrosLan::Valor, Valor(r == semCentro1 ? 20.0 : 30.0));
        s.Fonte.TabCentrosLancamento->Update();
    }
    const FotoSaldos antes = Fotografa();
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    ASSERT_EQ(g.LinhasPagina(1), 4);
    std::vector<std::string> textos;
    for (long l = 1; l <= 4; ++l) textos.push_back(g.Texto(1, l, 2));

    // Rows are taken in order of day: OK answers 1390 on row 1, Yes to 1391 moves on from row 2,
    // Cancel to 1391 stops at row 3. Row 4 could be posted but is never reached, hence the 0.
    mensagens.respostas = {RespostaOk, RespostaSim, RespostaCancelar};
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(4), 1, 1, false), 0);
    std::vector<int> numeros;
    for (const auto& c : mensagens.chamadas) numeros.push_back(c.numero);
    EXPECT_EQ(numeros, (std::vector<int>{1390, 1391, 1391}));
    for (long r : {r1390, semCentro1, semCentro2, boa}) EXPECT_EQ(Flag(r), "N") << r;  // Cancel ended the run
    // The texts of column 2 were kept before the command, so this shows that the rows were not
    // redrawn as posted either.
    for (long l = 1; l <= 4; ++l) EXPECT_EQ(g.Texto(1, l, 2), textos[static_cast<size_t>(l - 1)]) << l;
    EXPECT_EQ(Fotografa(), antes);
}

// The amounts of the selection go into the balances when the loop ends: when they cannot be
// written the whole command is taken back (flags and balances as they were) and answers -2.
TEST_F(GradeTeste, SaldosQueNaoSeGravamDesfazemOComandoInteiro) {
    // The entries go in opposite directions with different amounts, 10 and 20, so their sum does
    // not cancel out and there is a balance to write.
    const long r1 = Entrada(1, 1, "A", a1, a2, 10);
    const long r2 = Entrada(1, 2, "A", a2, a1, 20);
    const FotoSaldos antes = Fotografa();
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    const std::string plano = s.Fonte.BancoPlano->NomeQualificado(s.Fonte.TabPlano->Nome());
    // A TEMP trigger belongs to this connection and can watch a table of another attached
    // database, hence the qualified name. RAISE(ABORT) undoes the failing statement but leaves the
    // transaction open in SQLite, so the flags already written go back only if the command itself
    // rolls back.
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_saldo BEFORE UPDATE ON " + plano +
                       " BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(2), 1, 1, false), -2);
    s.Conexao->Executa("DROP TRIGGER recusa_saldo");
    // The failure is logged once for the whole command, not once for each entry.
    EXPECT_EQ(erros.registros.size(), 1u);
    // A transaction left open here would swallow the next command's commit as a nested one.
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_EQ(Flag(r1), "N");
    EXPECT_EQ(Flag(r2), "N");
    EXPECT_EQ(Fotografa(), antes);
    // and the same command goes through once the balances can be written
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The trigger is gone and the rows were loaded again from the stored flags, so row 1 is
    // unposted and the direction is again to post.
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(2), 1, 1, false), 2);
    EXPECT_EQ(Flag(r1), "S");
    EXPECT_NE(Fotografa(), antes);
}

TEST_F(GradeTeste, DesmarcadaDepoisDeContabilizadaAindaSeDescontabiliza) {
    const long r = Entrada(1, 1, "A", a1, a2, 5);
    Contabiliza(r);
    // Either this mark or the one on the account would stop a posting. Undoing one must not be
    // held by them, or the amounts could no longer be taken out of the balances.
    Define(r, db::campos::Lancamentos::Deletado, Valor("S"));
    DefinePlano(a1, campos::Plano::Deletado, Valor("S"));
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(1), 1, 1, false), 1);
    EXPECT_EQ(Flag(r), "N");
}

TEST_F(GradeTeste, FichaAbertaECurrentLinha) {
    const long r1 = Entrada(1, 1, "A", a1, a2, 5);
    const long r2 = Entrada(1, 2, "A", a1, a2, 5);
    Contabiliza(r2);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The last argument says the card is open. Row 1 is unposted, so this would be a posting,
    // which an open card refuses with 1457 and -1 before anything is written.
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(2), 1, 1, true), -1);
    EXPECT_TRUE(mensagens.Mostrou(1457));
    EXPECT_EQ(Flag(r1), "N");
    mensagens.Limpa();
    // With the cursor on the posted row 2 the command unposts, and the open card does not matter.
    // Row 1 is already unposted, so just one entry is counted.
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(2), 2, 1, true), 1);
    EXPECT_FALSE(mensagens.Mostrou(1457));
    EXPECT_EQ(Flag(r2), "N");
}

TEST_F(GradeTeste, MesPosteriorFechado1460Exceto995) {
    const long r = Entrada(995, 1, "A", a1, a2, 5);
    const long q = Entrada(1, 1, "A", a1, a2, 5);
    // A closed month after the active one stops posting in ordinary batches: the command answers
    // -1 with 1460. Batch 995 is exempt, and the same command posts its entry.
    s.MesesFechados[s.MesAtual + 1] = true;
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(1), 1, 1, false), -1);
    EXPECT_TRUE(mensagens.Mostrou(1460));
    EXPECT_EQ(Flag(q), "N");
    ASSERT_TRUE(g.CarregaLote(s, 995));
    EXPECT_EQ(ContabilizaLinhas(s, g, 1, Tudo(1), 1, 995, false), 1);
    EXPECT_EQ(Flag(r), "S");
}

// ---- in-grid edits

TEST_F(GradeTeste, OrdemDasRecusasAoIniciarEdicao) {
    const long r = Entrada(1, 1, "A", a1, a2, 5);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The cases change the row in memory through this reference and leave the journal alone, so
    // what is tested is the judgement of the row as drawn. The reference holds as long as the grid
    // is not loaded again.
    LinhaLancamento& l = g.Linha(1, 1);
    (void)r;
    // The first reason that applies wins: edit mode off (1395), marked (1393), posted (1141),
    // split among centres (1394). The split stops the value in column 9 but not the day in column
    // 3. 0 lets the edit start and -1 stands for a column that is not edited in the grid, such as
    // 6.
    struct Caso {
        bool modo;
        std::string deletado, contabilizado, centro;
        int coluna, esperado;
    } casos[] = {
        {false, "S", "S", "S", 9, 1395}, {true, "S", "S", "S", 9, 1393}, {true, "N", "S", "S", 9, 1141},
        {true, "N", "N", "S", 9, 1394},  {true, "N", "N", "S", 3, 0},    {true, "N", "N", "N", 9, 0},
        {true, "N", "N", "N", 6, -1},
    };
    for (const Caso& c : casos) {
        l.Deletado = c.deletado;
        l.Contabilizado = c.contabilizado;
        l.CentroDebi = c.centro;
        EXPECT_EQ(IniciaEdicao(s, g, 1, c.coluna, c.modo), c.esperado);
    }
}

TEST_F(GradeTeste, EdicaoDeDiaDocumentoEValor) {
    const long r = Entrada(1, 5, "A", a1, a2, 5);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The cases build on each other, since all edit the same record: a refused text must leave
    // what the last accepted one stored, 5 and then 7 for the day, 1000000000 for the value. The
    // document is cut to its first 7 characters instead of being refused.
    struct Caso {
        int coluna;
        std::string texto;
        bool aceito;
        int mensagem;
        int campo;
        Valor gravado;
    } casos[] = {
        {3, "0", false, 84, db::campos::Lancamentos::Dia, Valor(5)},
        {3, "32", false, 84, db::campos::Lancamentos::Dia, Valor(5)},
        {3, "07", true, 0, db::campos::Lancamentos::Dia, Valor(7)},
        {5, "1234567890", true, 0, db::campos::Lancamentos::Documento, Valor("1234567")},
        {9, "1.000.000.000,00", true, 0, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
        {9, "1.000.000.000,01", false, 85, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
        {9, "0", false, 85, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
        {9, "-5", false, 85, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
        // letters among the digits are refused, never read by their leading digits
        {9, "2.5OO,00", false, 85, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
        {9, "12a,5x", false, 85, db::campos::Lancamentos::Valor, Valor(1000000000.0)},
    };
    for (const Caso& c : casos) {
        mensagens.Limpa();
        EXPECT_EQ(GravaEdicao(s, g, 1, c.coluna, c.texto, 1), c.aceito) << c.texto;
        // mensagem 0 means only that no message is asked for here; the accepted texts are judged
        // by the result and the stored field.
        if (c.mensagem) { EXPECT_TRUE(mensagens.Mostrou(c.mensagem)) << c.texto; }
        EXPECT_EQ(Le(r, c.campo), c.gravado) << c.texto;
    }
    EXPECT_EQ(g.Texto(1, 1, 3), "07");
}

TEST_F(GradeTeste, EdicaoJulgaORegistroNaHoraDeGravar) {
    const long r = Entrada(1, 5, "A", a1, a2, 5);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // The edit may start, since the row and the record still agree. GravaEdicao has to check
    // again, because the user can take any time between the two calls.
    ASSERT_EQ(IniciaEdicao(s, g, 1, 9, true), 0);
    Contabiliza(r);  // another station posted it meanwhile
    const FotoSaldos antes = Fotografa();
    EXPECT_FALSE(GravaEdicao(s, g, 1, 9, "99", 1));
    EXPECT_TRUE(mensagens.Mostrou(1141));
    EXPECT_EQ(Le(r, db::campos::Lancamentos::Valor).ComoDouble(), 5);
    // The posted amount 5 is already in the balances; writing 99 over it would leave record and
    // balances in disagreement.
    EXPECT_EQ(Fotografa(), antes);
    // The refusal also refreshes the row, which now shows the entry as posted.
    EXPECT_EQ(g.Texto(1, 1, 2), "S");
}

// The row no longer shows the entry the cell is typed over: the entry moved to another batch or
// month, or the cell's own field changed, since the row was drawn. Nothing is written, 5720 says
// so, and the row shows the entry as stored. A change of another field does not stand in the way.
TEST_F(GradeTeste, EdicaoSobreLinhaQueJaNaoMostraOLancamento) {
    namespace lan = db::campos::Lancamentos;
    // campo and gravado are what another station stores meanwhile; coluna and texto are what the
    // user types. In the two moved cases the edited field itself is unchanged, so the comparison
    // must include batch and month as well.
    struct Caso {
        const char* nome;
        int campo;
        Valor gravado;  // what the stored entry became after the row was drawn
        int coluna;
        const char* texto;
        bool aceito;
    } casos[] = {
        {"valor alterado", lan::Valor, Valor(7.0), 9, "99", false},
        {"dia alterado", lan::Dia, Valor(8), 3, "9", false},
        {"documento alterado", lan::Documento, Valor("NF 8"), 5, "NF 9", false},
        {"transferido de lote", lan::Lote, Valor(2), 9, "99", false},
        {"transferido de mês", lan::Mes, Valor(4), 3, "9", false},
        {"outro campo alterado", lan::Documento, Valor("NF 8"), 9, "99", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long r = Entrada(1, 5, "A", a1, a2, 5);
        GradeLancamentos g(TipoGrade::Lote);
        ASSERT_TRUE(g.CarregaLote(s, 1));
        // Entries of earlier cases that stayed in batch 1 share the grid with the new one, so its
        // row is found by record and not assumed to be 1.
        const long linha = g.LinhaDoRegistro(1, r);
        ASSERT_EQ(IniciaEdicao(s, g, linha, c.coluna, true), 0);
        // Read before the change below, so the refused cases can check that an untouched document
        // is still the original one.
        const std::string documento = Le(r, lan::Documento).ComoTexto();
        Define(r, c.campo, c.gravado);
        mensagens.Limpa();
        EXPECT_EQ(GravaEdicao(s, g, linha, c.coluna, c.texto, 1), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(mensagens.Numeros().empty());
            // The other station's change to the document and the typed value must both survive:
            // the write may not put back the older document held by the row.
            EXPECT_EQ(Le(r, lan::Valor).ComoDouble(), 99);
            EXPECT_EQ(Le(r, c.campo), c.gravado);
        } else {
            ASSERT_EQ(mensagens.Numeros(), std::vector<int>{MSG_LANCAMENTO_ALTERADO_GRADE});
            EXPECT_EQ(mensagens.chamadas.back().texto,
                      "O lançamento " + ComZeros(r, 6) +
                          " foi alterado em outra janela ou estação depois de aparecer na grade.\nNada foi gravado: a "
                          "linha mostra o lançamento como está gravado.");
            // The field changed by the other station keeps that value, here 7, and the others keep
            // the initial ones, here 5. The typed 99 must appear nowhere.
            EXPECT_EQ(Le(r, lan::Valor).ComoDouble(), c.campo == lan::Valor ? 7 : 5);
            EXPECT_EQ(Le(r, lan::Dia).ComoLong(), c.campo == lan::Dia ? 8 : 5);
            EXPECT_EQ(Le(r, lan::Documento).ComoTexto(), c.campo == lan::Documento ? "NF 8" : documento);
        }
        // The row as stored.
        const LinhaLancamento& l = g.Linha(1, linha);
        // Batch and month are compared too: a moved entry keeps its row until the next load, and
        // that row must show where the entry is now.
        EXPECT_EQ(l.Valor, Le(r, lan::Valor).ComoDouble());
        EXPECT_EQ(l.Dia, Le(r, lan::Dia).ComoLong());
        EXPECT_EQ(l.Documento, Le(r, lan::Documento).ComoTexto());
        EXPECT_EQ(l.Lote, Le(r, lan::Lote).ComoLong());
        EXPECT_EQ(l.Mes, Le(r, lan::Mes).ComoLong());
    }
}

TEST_F(GradeTeste, EdicaoPreencheOsNulosDoRegistro) {
    const long r = Entrada(1, 5, "A", a1, a2, 5);
    // Two Nulls of different types, in fields the edit does not touch. Saving the day fills both,
    // the text with an empty string and the number with 0, whereas merely drawing the row leaves
    // Nulls in the record.
    Define(r, db::campos::Lancamentos::Texto19, Valor());
    Define(r, db::campos::Lancamentos::Participante, Valor());
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    ASSERT_TRUE(GravaEdicao(s, g, 1, 3, "6", 1));
    EXPECT_EQ(Le(r, db::campos::Lancamentos::Texto19), Valor(""));
    EXPECT_EQ(Le(r, db::campos::Lancamentos::Participante).ComoLong(), 0);
    EXPECT_FALSE(Le(r, db::campos::Lancamentos::Participante).Nulo());
}

// ---- participants

TEST_F(GradeTeste, RelacionarParticipante) {
    db::Tabela& p = *s.Fonte.TabParticipa;
    p.AddNew();
    p.Define("Código", Valor(7));
    p.Define("Reduzido", Valor("FORNEC"));
    p.Update();
    for (int i = 0; i < 3; ++i) Entrada(1, 1, "A", a1, a2, 1);
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(s, 1));
    // Text that is not a number, zero and an empty answer all end the command after the question,
    // without an error message and with 0 entries changed.
    for (const char* codigo : {"abc", "0", ""}) {
        mensagens.Limpa();
        mensagens.textosDigitados = {codigo};
        EXPECT_EQ(RelacionaParticipante(s, g, 1, Tudo(3)), 0);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1480}) << codigo;  // the question alone
    }
    mensagens.textosDigitados = {"7"};
    mensagens.respostas = {RespostaSim};
    EXPECT_EQ(RelacionaParticipante(s, g, 1, Tudo(3)), 3);
    // The closing message carries the count as its first text, and it matches the value the
    // command returned.
    EXPECT_EQ(mensagens.chamadas.back().numero, 1482);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "3");

    // the participant's window: removal over overlapping ranges counts a row twice
    GradeLancamentos par(TipoGrade::Participante);
    ASSERT_TRUE(par.CarregaParticipante(s, 7));
    ASSERT_EQ(par.LinhasPagina(1), 3);
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    // Rows 1, 2, 2 and 3 make 4: the ranges are walked one after the other without removing
    // repeats. The three entries do lose the participant, so the load that follows finds nothing
    // and answers false.
    EXPECT_EQ(RemoveParticipante(s, par, 1, {{1, 2}, {2, 3}}), 4);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "4");
    EXPECT_FALSE(par.CarregaParticipante(s, 7));

    // entries of closed months keep the participant and are counted apart
    mensagens.textosDigitados = {"7"};
    mensagens.respostas = {RespostaSim};
    // The batch grid still holds the same three records, so it can link them again without a load.
    ASSERT_EQ(RelacionaParticipante(s, g, 1, Tudo(3)), 3);
    // Moves one of the three to month 2 and closes that month. The participant window spans
    // months, so the entry is still listed there, but the removal has to leave it out.
    Define(g.Linha(1, 1).Registro, db::campos::Lancamentos::Mes, Valor(2));
    s.MesesFechados[2] = true;
    ASSERT_TRUE(par.CarregaParticipante(s, 7));
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    EXPECT_EQ(RemoveParticipante(s, par, 1, Tudo(3)), 2);
    // The question, the summary of the 2 entries changed and then the message about the 1 kept
    // back, in that order; the last one is what the text below checks.
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1484, 1485, MSG_MES_FECHADO_PARTICIPANTE}));
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "1 lançamento(s) de meses fechados (02/" + std::to_string(s.AnoAtual) +
                  ") não foram alterados.\n\nPara alterá-los, abra esse mês pelo cadeado do período (Seleção > "
                  "Período de lançamento).");
    EXPECT_EQ(Le(g.Linha(1, 1).Registro, db::campos::Lancamentos::Participante).ComoLong(), 7);
}

// ---- transfers

TEST_F(GradeTeste, TransferenciaDePeriodoAjustaODiaECriaACapa) {
    // The day is kept unless the destination month is shorter: 31 becomes 30 in April, 29 in
    // February of 2024, a leap year, 28 in February of 2025, and stays 31 in May.
    struct Caso {
        int ano, destino, dia, esperado;
    } casos[] = {{2024, 4, 31, 30}, {2024, 2, 31, 29}, {2025, 2, 31, 28}, {2024, 5, 31, 31}};
    for (const Caso& c : casos) {
        // The length of February depends on the session's year, so it has to be set before the
        // transfer.
        s.AnoAtual = c.ano;
        const long r = Entrada(8, c.dia, "A", a1, a2, 1);
        mensagens.Limpa();
        // The destination comes from a callback, which stands in for the window that asks the user
        // for the month.
        auto res = TransferePeriodo(s, {r}, [&] { return c.destino; });
        ASSERT_TRUE(res.Executada);
        EXPECT_EQ(Le(r, db::campos::Lancamentos::Dia).ComoLong(), c.esperado);
        EXPECT_EQ(Le(r, db::campos::Lancamentos::Mes).ComoLong(), c.destino);
    }
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    // The key is month and then batch. This cover did not exist: the first case made it when it
    // moved an entry of batch 8 into month 4.
    capa.Seek("=", {Valor(4), Valor(8)});
    ASSERT_FALSE(capa.NoMatch());
    // The names are indexed from 1 by month, and the one used is that of the month the entries
    // came from, not of the destination.
    EXPECT_EQ(capa.Campo("Descrição").ComoTexto(), "Transferência do mês de " + s.NomesMeses[3]);
    EXPECT_EQ(capa.Campo("Dia").ComoLong(), 1);
    EXPECT_EQ(capa.Campo("Situacao").ComoTexto(), "A");
    EXPECT_EQ(capa.Campo("Deletado").ComoTexto(), "N");
    EXPECT_EQ(capa.Campo("Partida").ComoTexto(), "M");
    EXPECT_EQ(capa.Campo("TotalDebito").ComoDouble(), 0);
}

TEST_F(GradeTeste, TransferenciaDePeriodoContaOsRecusados) {
    // Batch 2 of month 6 already has a cover that refuses one-sided entries. Batch 3 has none, so
    // the transfer makes one with "M", and the one-sided ok2 may go in.
    Capa(6, 2, "S");
    const long post = Entrada(1, 1, "A", a1, a2, 1);
    Contabiliza(post);
    const long sis = Entrada(995, 1, "A", a1, a2, 1);
    const long umLado = Entrada(2, 1, "D", a1, 0, 1);
    const long ok1 = Entrada(3, 1, "A", a1, a2, 1);
    const long ok2 = Entrada(3, 2, "D", a1, 0, 1);  // one-sided into a new "M" cover: moved
    const long marcada = Entrada(3, 3, "A", a1, a2, 1);
    Define(marcada, db::campos::Lancamentos::Deletado, Valor("S"));
    // Of the seven numbers, three are refused for one reason each and three move, among them the
    // entry marked for deletion. 99999 does not exist and enters no count, so the totals add up to
    // 6.
    auto res = TransferePeriodo(s, {post, sis, umLado, ok1, ok2, marcada, 99999}, [] { return 6; });
    ASSERT_TRUE(res.Executada);
    EXPECT_EQ(res.Contabilizados, 1);
    EXPECT_EQ(res.Sistema, 1);
    EXPECT_EQ(res.MultiplaSimples, 1);
    EXPECT_EQ(res.Transferidos, 3);
    EXPECT_EQ(res.Resumo,
              "Total de lançamentos NÃO transferidos:\r\n\r\nLançamentos contabilizados: 1\r\n"
              "Lançamentos do sistema: 1  ( Lotes acima de 990 )\r\n"
              "Lançamentos de partida múltipla para simples: 1\r\n" +
                  std::string(40, '_') + "\r\n\r\nLançamentos transferidos para " + s.NomesMeses[6] + ": 3");
    EXPECT_EQ(Le(ok2, db::campos::Lancamentos::Mes).ComoLong(), 6);
    EXPECT_EQ(Le(umLado, db::campos::Lancamentos::Mes).ComoLong(), s.MesAtual);
    // one new cover for batch 3, shared by its two entries
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(6), Valor(3)});
    EXPECT_FALSE(capa.NoMatch());
    EXPECT_EQ(mensagens.chamadas.back().numero, 1309);
}

TEST_F(GradeTeste, LoteZeroParaMesSemCapasCriaAsCapasPadrao) {
    const long r = Entrada(0, 10, "A", a1, a2, 1);
    auto res = TransferePeriodo(s, {r}, [] { return 9; });
    ASSERT_TRUE(res.Executada);
    EXPECT_EQ(res.Transferidos, 1);
    EXPECT_EQ(Le(r, db::campos::Lancamentos::Mes).ComoLong(), 9);
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(9), Valor(0)});
    ASSERT_FALSE(capa.NoMatch());
    // rfind with position 0 can match only at the start, so this checks that the description does
    // not begin with the transfer text: the cover of batch 0 came from the standard ones, not from
    // the one a transfer makes.
    EXPECT_NE(capa.Campo("Descrição").ComoTexto().rfind("Transferência do mês de ", 0), 0u);
}

TEST_F(GradeTeste, TransferenciasRecusadas) {
    const long r = Entrada(1, 1, "A", a1, a2, 1);
    auto res = TransferePeriodo(s, {r}, [&] { return s.MesAtual; });
    EXPECT_FALSE(res.Executada);
    EXPECT_TRUE(mensagens.Mostrou(1223));
    // The same record repeated 16001 times: the length of the list is what is refused with 1398.
    EXPECT_FALSE(TransferePeriodo(s, std::vector<long>(16001, r), [] { return 5; }).Executada);
    EXPECT_TRUE(mensagens.Mostrou(1398));
    // The cover is there, so the refusal cannot come from a missing batch; 992 is refused for
    // being a system batch.
    Capa(s.MesAtual, 992, "M");
    EXPECT_FALSE(TransfereLote(s, {r}, [] { return 992; }).Executada);
    EXPECT_TRUE(mensagens.Mostrou(MSG_LOTE_SISTEMA));
    EXPECT_EQ(Le(r, db::campos::Lancamentos::Lote).ComoLong(), 1);
    s.MesesFechados[s.MesAtual] = true;
    EXPECT_FALSE(TransfereLote(s, {r}, [] { return 1; }).Executada);
    EXPECT_TRUE(mensagens.Mostrou(1461));
}

// The journal refuses the second entry's write: the transfers and the participant removal take
// back the first entry, the cover made on the way and report the failure, with no summary shown.
TEST_F(GradeTeste, ComandosDeVariasLinhasRecusadosNoMeioNaoGravamNada) {
    Capa(s.MesAtual, 7, "M");
    db::Tabela& p = *s.Fonte.TabParticipa;
    p.AddNew();
    p.Define("Código", Valor(7));
    p.Define("Reduzido", Valor("FORNEC"));
    p.Update();
    const long primeiro = Entrada(3, 1, "A", a1, a2, 1);
    const long segundo = Entrada(3, 2, "A", a1, a2, 2.5);
    for (long r : {primeiro, segundo}) Define(r, db::campos::Lancamentos::Participante, Valor(7));
    const std::string tabela = s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
    // Refuses only the record whose value is 2.5, which binary stores exactly, so the equality
    // holds. The first entry is written without trouble and the failure comes in the middle of the
    // command.
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_segundo BEFORE UPDATE ON " + tabela +
                       " WHEN OLD.\"Valor\" = 2.5 BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    // The messages are cleared once, before the first command, so each later call also covers the
    // commands that ran before it.
    auto semResumo = [&] { return !mensagens.Mostrou(1309) && !mensagens.Mostrou(1485); };

    mensagens.Limpa();
    EXPECT_FALSE(TransferePeriodo(s, {primeiro, segundo}, [] { return 6; }).Executada);
    EXPECT_EQ(Le(primeiro, db::campos::Lancamentos::Mes).ComoLong(), s.MesAtual);
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(6), Valor(3)});
    EXPECT_TRUE(capa.NoMatch());  // the cover made for the move went with it
    EXPECT_TRUE(semResumo());

    // Moving to another batch asks for confirmation, so an answer has to be queued; without a Yes
    // the command would end before reaching the trigger.
    mensagens.respostas = {RespostaSim};
    EXPECT_FALSE(TransfereLote(s, {primeiro, segundo}, [] { return 7; }).Executada);
    EXPECT_EQ(Le(primeiro, db::campos::Lancamentos::Lote).ComoLong(), 3);
    EXPECT_TRUE(semResumo());

    GradeLancamentos par(TipoGrade::Participante);
    ASSERT_TRUE(par.CarregaParticipante(s, 7));
    mensagens.respostas = {RespostaSim};
    // -1 tells a removal that failed and was undone from 0, which means that no entry was changed.
    EXPECT_EQ(RemoveParticipante(s, par, 1, Tudo(2)), -1);
    EXPECT_EQ(Le(primeiro, db::campos::Lancamentos::Participante).ComoLong(), 7);
    EXPECT_TRUE(semResumo());

    // One error logged for each of the three commands, and no transaction left open by any of
    // them.
    EXPECT_EQ(erros.registros.size(), 3u);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    s.Conexao->Executa("DROP TRIGGER recusa_segundo");
}

TEST_F(GradeTeste, TransferenciaDeLote) {
    Capa(s.MesAtual, 7, "S");
    const long dois = Entrada(1, 1, "A", a1, a2, 1);
    const long um = Entrada(1, 1, "C", 0, a2, 1);
    // Already in batch 7: it counts neither as moved nor as refused, so three entries give 1 and
    // 1.
    const long jaLa = Entrada(7, 1, "A", a1, a2, 1);
    mensagens.respostas = {RespostaSim};
    auto res = TransfereLote(s, {dois, um, jaLa}, [] { return 7; });
    ASSERT_TRUE(res.Executada);
    EXPECT_EQ(res.Transferidos, 1);
    EXPECT_EQ(res.MultiplaSimples, 1);
    EXPECT_EQ(Le(dois, db::campos::Lancamentos::Lote).ComoLong(), 7);
    EXPECT_EQ(Le(um, db::campos::Lancamentos::Lote).ComoLong(), 1);
    // A reason with no entries is written as "zero" and not as the digit 0, and its line still
    // appears as long as some other reason has a count.
    EXPECT_EQ(res.Resumo,
              "Total de lançamentos NÃO transferidos:\r\n\r\nLançamentos contabilizados: zero\r\n"
              "Lançamentos do sistema: zero  ( Lotes acima de 990 )\r\n"
              "Lançamentos de partida múltipla para simples: 1\r\n" +
                  std::string(40, '_') + "\r\n\r\nLançamentos transferidos para o Lote 007: 1");
    // nothing refused: only the last line
    ResultadoTransferencia limpo;
    // With no refusals the heading, the three reasons and the ruled line are all left out.
    limpo.Transferidos = 2;
    EXPECT_EQ(ResumoTransferencia(limpo, "o Lote 007"), "Lançamentos transferidos para o Lote 007: 2");
}

}  // namespace
}  // namespace ledra::teste
