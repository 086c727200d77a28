// The writes a person starts from a window, each while another station (a process of its own)
// holds the company's write past the engine's wait: the write's start fails before anything is
// written, and the write ends as its own failed save, told as such (5295, "outra estação"), never
// as an engine error in the error log; nothing is stored, no transaction is left open, and what
// the window's engine holds of what was typed (a grid's row, a dialog's split, the relations
// typed) stays, to be saved again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/CentrosConta.h"
#include "chart/EditorPlano.h"
#include "chart/InsercaoConta.h"
#include "chart/PlanoReferencial.h"
#include "chart/SomatoriaPendente.h"
#include "chart/VisorSaldos.h"
#include "core/Contas.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/EsperaGravacao.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/CentrosRascunho.h"
#include "entries/EditorRascunho.h"
#include "entries_card/FichaTeste.h"
#include "periodic/LotesReservados.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/db/Db.h"
#include "registry/CadastroLalur.h"
#include "registry/CadastroParticipantes.h"
#include "registry/ContasDirf.h"
#include "shell/SelecaoConta.h"
#include "support/DireitosTeste.h"
#include "support/EscritaEmOutroProcesso.h"

namespace ledra::teste {
namespace {

using db::Valor;
namespace campos = db::campos;

// A value-parameterized fixture: the parameter is an index into Casos(), and the one test body
// runs whichever row it names. A row works in three steps tied together by closures. `prepara`
// runs while the company is free, `escreve` while the other station holds it, and `confere` after
// it is let go. To add a window's write, add a row; the body needs no change.
class EscritaMantidaForaTeste : public FichaTeste, public ::testing::WithParamInterface<size_t> {
public:
    // One write of a window: `escreve` makes it (as the window's handler does), `confere` says what
    // it answered and that nothing was stored; `mensagens` are the boxes it shows (5295 last).
    struct Escrita {
        // Runs after `prepara` has returned, so whatever it needs from there is captured by value
        // or through a shared_ptr, and the answer goes into a shared_ptr that `confere` also
        // holds. Capturing a local of `prepara` by reference would leave it dangling. The fixture
        // itself may be captured by reference, since it outlives both closures.
        std::function<void()> escreve;
        // Called once the other station has released the company, so it may search and walk the
        // tables freely.
        std::function<void()> confere;
        // Compared as a whole and in order with the boxes shown. A write that asks something first
        // must list those questions ahead, as the deletion of drafts does with 88.
        std::vector<int> mensagens{MsgEmpresaOcupada};
    };
    // A row of the table: its name, and what it prepares before the other station holds the
    // company (the window opened, a row to write to), answering the write.
    struct Caso {
        // Becomes the last part of the test's name, so it has to be unique in the table and made
        // of letters, digits and underscores, as GoogleTest demands.
        const char* nome;
        // Takes the fixture as an argument because the table is static and is shared by the tests,
        // while each test has a fixture of its own.
        std::function<Escrita(EscritaMantidaForaTeste&)> prepara;
    };
    // Static, because the number of rows is needed to instantiate the suite, when there is no
    // fixture object yet.
    static const std::vector<Caso>& Casos();

protected:
    void SetUp() override {
        FichaTeste::SetUp();
        sessao->DireitosUsuario = TodosOsDireitos({kEmpresa});
        // A yes to whatever is asked lets the commands that confirm first go on to their write,
        // which is the part under test.
        mensagens.respostaPadrao = RespostaSim;
    }

    // A cover that isn't there answers a marker text instead of an empty value, so the insertion
    // cases can tell "no row was stored" from "a row was stored with an empty description". The
    // search also moves the current row of TabCapaLote.
    db::Valor CampoCapa(int lote, int campo) {
        if (!LocalizaCapaLote(*sessao, 1, 3, lote, true)) return db::Valor("<sem capa>");
        return sessao->Fonte.TabCapaLote->Campo(campo);
    }
    // The search puts the chart on the account and the field is then read from that current row.
    // It is an EXPECT because GoogleTest's ASSERT macros need a void function; a miss is therefore
    // recorded and the read still goes ahead.
    db::Valor CampoConta(long codigo, int campo) {
        EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
        return Plano().Campo(campo);
    }
    long Linhas(db::Tabela& t) { return static_cast<long>(t.RecordCount()); }
    // A draft of March on Bancos (its debit split by centres) and Fornecedores.
    long Rascunho(long registro) {
        namespace ra = campos::Rascunho;
        // This writes the draft alone and adds nothing to TabCentroRas. The cases that split it
        // can therefore expect 0 rows there after a refused save.
        Insere(*sessao->Fonte.TabRascunho, {{ra::Registro, Valor(registro)},
                                            {ra::Mes, Valor(3)},
                                            {ra::Dia, Valor(1)},
                                            {ra::Lote, Valor(0)},
                                            {ra::Debite, Valor(kBancos)},
                                            {ra::Credite, Valor(kFornecedores)},
                                            {ra::Valor, Valor(100.0)},
                                            {ra::CentroDebi, Valor("S")},
                                            {ra::CentroCred, Valor("N")}});
        return registro;
    }
    // The text of an account of the chart as the account picker hands it to a window.
    std::string Escolhida(long codigo) {
        // The search must come first: type, reduced code and account text below are read from the
        // chart's current row. The nature is a fixed "D" and is not taken from the account.
        EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
        ContaEscolhida c;
        c.tipo = Plano().Campo(campos::Plano::Tipo).ComoTexto();
        c.natureza = "D";
        c.codigo = codigo;
        c.reduzido = Plano().Campo(campos::Plano::Reduzido).ComoTexto();
        c.conta = Plano().Campo(campos::Plano::Conta).ComoTexto();
        return TextoEscolhaConta(c);
    }
};

const std::vector<EscritaMantidaForaTeste::Caso>& EscritaMantidaForaTeste::Casos() {
    using T = EscritaMantidaForaTeste;
    namespace cp = campos::CapaLote;
    // Built at the first call and kept for the whole run, so references to its rows stay valid.
    // The outer lambdas capture nothing, which keeps one test's state from reaching another
    // through the table.
    static const std::vector<Caso> casos = {
        {"CapasMarcadasParaExclusao",
         [](T& f) -> Escrita {
             auto r = std::make_shared<std::optional<std::vector<RegistroCapa>>>();
             // An empty optional is the failed answer, distinct from a list with no covers in it.
             return {[&f, r] { *r = MarcaCapasDelecao(*f.sessao, {8}, "N"); },
                     [&f, r] {
                         EXPECT_FALSE(r->has_value());
                         EXPECT_EQ(f.CampoCapa(8, cp::Deletado).ComoTexto(), "N");
                     }};
         }},
        {"SituacaoDoLoteGravada",
         [](T& f) -> Escrita {
             // The posting of 10 in batch 8 gives the calculation something to store. Had the
             // write gone through, the cover's debit total would be 10 and not the 0.0 checked
             // below.
             f.IncluiLancamento(3, 5, 8, kCaixa, kFornecedores, 10);
             auto r = std::make_shared<SituacaoLoteCalculada>();
             return {[&f, r] { *r = CalculaSituacaoLote(*f.sessao, 8, true); },
                     [&f, r] {
                         // The flag comes back false although cover 8 exists, as the next check
                         // reads it: here it stands for a calculation that could not be saved.
                         EXPECT_FALSE(r->CapaEncontrada);
                         EXPECT_DOUBLE_EQ(f.CampoCapa(8, cp::TotalDebito).ComoDouble(), 0.0);
                     }};
         }},
        {"TotaisDosLotesGravados",
         [](T& f) -> Escrita {
             // Batches 7 and 8 are summed together, but the new posting is in 7, so cover 7 is the
             // one whose total would move from 0 to 10.
             f.IncluiLancamento(3, 5, 7, kCaixa, kFornecedores, 10);
             auto r = std::make_shared<std::optional<std::vector<RegistroCapa>>>();
             return {[&f, r] { *r = SomatoriaCapas(*f.sessao, {7, 8}, true, true); },
                     [&f, r] {
                         EXPECT_FALSE(r->has_value());
                         EXPECT_DOUBLE_EQ(f.CampoCapa(7, cp::TotalDebito).ComoDouble(), 0.0);
                     }};
         }},
        {"CapaNovaInserida",
         [](T& f) -> Escrita {
             auto insercao = std::make_shared<InsercaoCapa>(*f.sessao, std::vector<int>{7, 8});
             // 9 is outside the list {7, 8} given to the insertion, so the refusal can't be put
             // down to a number already in use.
             insercao->Numero = 9;
             insercao->Dia = 6;
             // Starts as the opposite of the answer expected, so the check in `confere` fails if
             // the write never assigned it. Other cases do the same with -1, 0 or "?" according to
             // what their call returns.
             auto r = std::make_shared<bool>(true);
             return {[insercao, r] { *r = insercao->GravaNovaCapa("Múltipla", 50, "Digitada"); },
                     [&f, insercao, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(insercao->Numero, 9);  // the dialog keeps the number typed
                         EXPECT_EQ(f.CampoCapa(9, cp::Descricao).ComoTexto(), "<sem capa>");
                     }};
         }},
        {"CapaDoLote995",
         [](T& f) -> Escrita {
             // Reading cover 995 must not create it: the last check still finds no row. The save
             // is thus an insertion, and the description typed lives in `capa` alone.
             auto capa = std::make_shared<CapaLote995>(LeCapaLote995(*f.sessao));
             capa->Descricao = "Digitada";
             auto r = std::make_shared<bool>(true);
             return {[&f, capa, r] { *r = GravaCapaLote995(*f.sessao, *capa); },
                     [&f, capa, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(capa->Descricao, "Digitada");
                         EXPECT_EQ(f.CampoCapa(995, cp::Descricao).ComoTexto(), "<sem capa>");
                     }};
         }},
        {"DivisaoDeUmRascunho",
         [](T& f) -> Escrita {
             // The draft has to be stored before Ativa, which is given its record number and works
             // out the split from it.
             const long registro = f.Rascunho(501);
             auto d = std::make_shared<DistribuicaoRascunho>();
             d->Ativa(*f.sessao, registro, 1, 100);  // the proposal: "00.000" with the whole value
             auto r = std::make_shared<int>(0);
             return {[&f, d, r] { *r = d->Ok(*f.sessao); },
                     [&f, d, r] {
                         // -1 is the failed answer, kept apart from the 0 that `r` starts with.
                         EXPECT_EQ(*r, -1);
                         EXPECT_TRUE(d->Alterado);  // the dialog stays with the split as typed
                         EXPECT_EQ(d->Linhas().size(), 1u);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabCentroRas), 0);
                     }};
         }},
        {"LinhaDeRascunhoDeixada",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);  // the month's ten empty drafts
             e->SelecaoAlterada(1, rascunho::ColDocumento, {});
             // Ending the edit of the document number changes the grid and marks the row as
             // altered, without writing it. The write comes when the selection leaves the row,
             // which is what `escreve` does by moving from row 1 to row 2.
             e->FimEdicao(1, rascunho::ColDocumento, "4711");
             auto r = std::make_shared<bool>(true);
             return {[e, r] { *r = e->SelecaoAlterada(2, rascunho::ColDocumento, {}); },
                     [&f, e, r] {
                         EXPECT_FALSE(*r);
                         // the row keeps what was typed, still to be written
                         EXPECT_TRUE(e->LinhaAlterada);
                         EXPECT_EQ(e->Grade().TextRC(1, rascunho::ColDocumento), "4711");
                         db::Tabela& t = *f.sessao->Fonte.TabRascunho;
                         // The index is chosen before the walk because MoveFirst and MoveNext
                         // follow the current one, which earlier searches may have changed. The
                         // whole table is walked since the test doesn't know which record row 1 of
                         // the grid stands for.
                         t.Index("PrimaryKey");
                         for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                             EXPECT_NE(t.Campo(campos::Rascunho::Documento).ComoTexto(), "4711");
                     }};
         }},
        {"RascunhosExcluidos",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             // Loading stores the ten empty drafts as well as showing them, which is why later
             // checks count 10 in the table. It is a write itself, so it must happen in the
             // preparation, before the company is held.
             e->CarregaRascunho(false, 0);
             auto r = std::make_shared<bool>(true);
             // The range covers rows 1 and 2. A deletion that went through, even in part, would
             // leave fewer than the 10 drafts counted below.
             return {[e, r] { *r = e->DeletaRegistros({planilha::Faixa{1, 1, 2, 18}}); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabRascunho), 10);
                     },
                     {88, MsgEmpresaOcupada}};
         }},
        {"RascunhosVaziosInseridos",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             // The command answers nothing, so its failure is seen from both sides: the grid must
             // not show rows that the table doesn't have, and both stay at 10.
             return {[e] { e->InsereRegistros(); },
                     [&f, e] {
                         EXPECT_EQ(e->Linhas(), 10);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabRascunho), 10);
                     }};
         }},
        {"ContaDigitadaNoRascunho",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             e->SelecaoAlterada(1, rascunho::ColConta(1), {});
             // Unlike the document number, an account is written as soon as its edit ends, so
             // FimEdicao is the write here. "10020" is the reduced code of kCaixa; the grid turns
             // it into the account's code, and the check finds that code still in the row after
             // the failed save.
             return {[e] { e->FimEdicao(1, rascunho::ColConta(1), "10020"); },
                     [&f, e] {
                         EXPECT_TRUE(e->LinhaAlterada);  // the account typed stays, still to be written
                         EXPECT_DOUBLE_EQ(e->Grade().NumberRC(1, rascunho::ColCodigo(1)), double(kCaixa));
                         db::Tabela& t = *f.sessao->Fonte.TabRascunho;
                         t.Index("PrimaryKey");
                         for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                             EXPECT_EQ(t.Campo(campos::Rascunho::Debite).ComoLong(), 0);
                     }};
         }},
        {"LoteAplicadoAosRascunhos",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             auto r = std::make_shared<bool>(true);
             // Batch 5 goes to rows 1 and 2 in one command. The check walks every draft and wants
             // batch 0 in each, so a save that stopped after the first row would be caught too.
             return {[e, r] { *r = e->AplicaLote({planilha::Faixa{1, 1, 2, 18}}, 5); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         db::Tabela& t = *f.sessao->Fonte.TabRascunho;
                         t.Index("PrimaryKey");
                         for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                             EXPECT_EQ(t.Campo(campos::Rascunho::Lote).ComoLong(), 0);
                     }};
         }},
        {"CentrosDoRascunhoDistribuidos",
         [](T& f) -> Escrita {
             // Stored before the editor loads, so that it is among the drafts of the grid.
             // Selecting row 1 then makes it the current one, which DistribuirCentros needs as it
             // is told no row.
             f.Rascunho(501);
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             e->SelecaoAlterada(1, rascunho::ColValor, {});
             auto r = std::make_shared<bool>(true);
             return {[e, r] { *r = e->DistribuirCentros(100); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabCentroRas), 0);
                     }};
         }},
        {"PadraoLidoNoRascunho",
         [](T& f) -> Escrita {
             namespace lp = campos::LancaPad;
             // The standard posting is stored while the company is free; only its use on the draft
             // is refused. It debits kCaixa, so a draft with a debit account other than 0 would
             // mean that the copy was written.
             f.Insere(*f.sessao->Fonte.TabLancaPad, {{lp::Registro, Valor(5)},
                                                     {lp::Debite, Valor(kCaixa)},
                                                     {lp::Credite, Valor(kFornecedores)},
                                                     {lp::CentroDebi, Valor("N")},
                                                     {lp::CentroCred, Valor("N")},
                                                     {lp::Valor, Valor(10.0)}});
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             e->SelecaoAlterada(1, rascunho::ColValor, {});
             auto r = std::make_shared<bool>(true);
             return {[e, r] { *r = e->LePadraoRascunho(5); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         db::Tabela& t = *f.sessao->Fonte.TabRascunho;
                         t.Index("PrimaryKey");
                         for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                             EXPECT_EQ(t.Campo(campos::Rascunho::Debite).ComoLong(), 0);
                     }};
         }},
        {"RascunhosCopiadosVezes",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorRascunho>(*f.sessao);
             e->CarregaRascunho(false, 0);
             auto r = std::make_shared<long>(-1);
             // Both questions, 1218 and 1362, are answered yes by the fixture before the write is
             // tried, which is why 5295 is the third box. The answer is the number of copies made,
             // here 0.
             return {[e, r] { *r = e->CopiaRascunhoVezes({planilha::Faixa{1, 1, 1, 18}}); },
                     [&f, r] {
                         EXPECT_EQ(*r, 0);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabRascunho), 10);
                     },
                     {1218, 1362, MsgEmpresaOcupada}};
         }},
        {"DescricaoDeContaDoLalur",
         [](T& f) -> Escrita {
             auto c = std::make_shared<CadastroLalur>(*f.sessao, 46);
             // Creating the account is a write of its own, so it is done beforehand; the record
             // number it returns is what the later steps use to find the account.
             const long registro = c->IncluiConta();
             auto r = std::make_shared<CadastroLalur::Resultado>(CadastroLalur::Resultado::Gravado);
             return {[c, r, registro] {
                         std::string texto = "Digitada";
                         *r = c->AlteraDescricaoConta(registro, texto);
                     },
                     [&f, r, registro] {
                         // A refused save answers Cancelado, and `r` starts as Gravado so that an
                         // answer never given would show.
                         EXPECT_EQ(*r, CadastroLalur::Resultado::Cancelado);
                         // The search must succeed, as the next line reads the current row of
                         // TabLalur. ASSERT is allowed because this lambda returns void, but it
                         // leaves the lambda alone and not the test.
                         ASSERT_TRUE(LocalizaLalur(*f.sessao, 1, registro, "", 0, true));
                         EXPECT_NE(f.sessao->Fonte.TabLalur->Campo(campos::Lalur::Descricao).ComoTexto(), "Digitada");
                     }};
         }},
        {"MovimentoDoLalurIncluido",
         [](T& f) -> Escrita {
             auto c = std::make_shared<CadastroLalur>(*f.sessao, 46);
             const long registro = c->IncluiConta();
             auto r = std::make_shared<long>(-1);
             return {[c, r, registro] { *r = c->IncluiMovimento(registro); },
                     [&f, r] {
                         // A movement that is stored answers its date, which is above 0 (the
                         // removal case relies on it), so 0 is free to mean failure.
                         EXPECT_EQ(*r, 0);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabPeriodos), 0);
                     }};
         }},
        {"ContasDoLalurRemovidas",
         [](T& f) -> Escrita {
             auto c = std::make_shared<CadastroLalur>(*f.sessao, 46);
             const long registro = c->IncluiConta();
             auto r = std::make_shared<bool>(true);
             return {[c, r, registro] { *r = c->RemoveContas({registro}); },
                     [&f, r, registro] {
                         EXPECT_FALSE(*r);
                         EXPECT_TRUE(LocalizaLalur(*f.sessao, 1, registro, "", 0, true));
                     }};
         }},
        {"MovimentosDoLalurRemovidos",
         [](T& f) -> Escrita {
             auto c = std::make_shared<CadastroLalur>(*f.sessao, 46);
             const long registro = c->IncluiConta();
             // The date returned identifies the movement together with the account's record, and
             // the pair is what RemoveMovimentos takes. One row in TabPeriodos is therefore the
             // count that a refused removal must leave.
             const long data = c->IncluiMovimento(registro);
             EXPECT_GT(data, 0);
             auto r = std::make_shared<bool>(true);
             return {[c, r, registro, data] { *r = c->RemoveMovimentos({{registro, data}}); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(f.Linhas(*f.sessao->Fonte.TabPeriodos), 1);
                     }};
         }},
        {"ContasDaDirfIncluidas",
         [](T& f) -> Escrita {
             auto d = std::make_shared<ContasDirf>(*f.sessao, "01.001");
             // Built in the preparation because it reads the chart; the write itself then receives
             // a ready text, as it would from the picker.
             const std::string item = f.Escolhida(kBancos);
             auto r = std::make_shared<int>(-1);
             return {[d, r, item] { *r = d->Inclui({item}); },
                     [d, r] {
                         EXPECT_EQ(*r, 0);
                         EXPECT_TRUE(d->Carrega().empty());
                     }};
         }},
        {"ContasDaDirfRemovidas",
         [](T& f) -> Escrita {
             auto d = std::make_shared<ContasDirf>(*f.sessao, "01.001");
             // Checks that one account really was added, since the case proves something only if
             // there is an account to remove. Inclui and Remove both answer how many they handled,
             // hence the 0 expected later.
             EXPECT_EQ(d->Inclui({f.Escolhida(kBancos)}), 1);
             auto r = std::make_shared<int>(-1);
             return {[d, r] { *r = d->Remove({kBancos}); },
                     [d, r] {
                         EXPECT_EQ(*r, 0);
                         EXPECT_EQ(d->Carrega().size(), 1u);
                     }};
         }},
        {"CampoDeParticipante",
         [](T& f) -> Escrita {
             auto p = std::make_shared<CadastroParticipantes>(*f.sessao);
             const long codigo = p->Insere();
             EXPECT_GT(codigo, 0);
             // "?" is neither the text typed nor the empty one stored, so the "" checked below can
             // only have come from GravaCampo.
             auto r = std::make_shared<std::string>("?");
             return {[p, r, codigo] { *r = p->GravaCampo(codigo, campos::Participa::NomeFantasia, "Loja Digitada"); },
                     [&f, r, codigo] {
                         EXPECT_EQ(*r, "");  // the stored text, not the one typed
                         ASSERT_TRUE(LocalizaParticipante(*f.sessao, 1, codigo, "", true));
                         EXPECT_EQ(f.sessao->Fonte.TabParticipa->Campo(campos::Participa::NomeFantasia).ComoTexto(), "");
                     }};
         }},
        {"CodigoReduzidoDeConta",
         [](T& f) -> Escrita {
             auto r = std::make_shared<bool>(true);
             return {[&f, r] {
                         std::string reduzido = "10029";
                         // Placed on the account inside the write, right before the change, as
                         // later reads of the chart would move its current row.
                         EXPECT_TRUE(LocalizaConta(*f.sessao, Valor(kCaixa), 3, true));
                         *r = AlteraReduzido(*f.sessao, reduzido, kCaixa);
                     },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(f.CampoConta(kCaixa, campos::Plano::Reduzido).ComoTexto(), "10020");
                     }};
         }},
        {"DescricaoDeConta",
         [](T& f) -> Escrita {
             auto r = std::make_shared<bool>(true);
             return {[&f, r] {
                         std::string descricao = "Caixa digitado";
                         // AlteraDescricaoConta is given no account: it changes the chart's
                         // current row, so this search decides which account is written.
                         EXPECT_TRUE(LocalizaConta(*f.sessao, Valor(kCaixa), 3, true));
                         *r = AlteraDescricaoConta(*f.sessao, descricao);
                     },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         // Compared without the surrounding spaces, so padding in the stored
                         // description doesn't matter.
                         EXPECT_EQ(TiraEspacos(f.CampoConta(kCaixa, campos::Plano::Descricao).ComoTexto()), "Caixa");
                     }};
         }},
        {"ContaInserida",
         [](T& f) -> Escrita {
             auto proposta = std::make_shared<PropostaConta>(PropostaConta{"1.1.1.01.0009", "10090", "Nova", true, true});
             auto r = std::make_shared<long>(-1);
             return {[&f, proposta, r] { *r = InsereConta(*f.sessao, *proposta, 1); },
                     [&f, proposta, r] {
                         EXPECT_EQ(*r, 0);
                         EXPECT_EQ(proposta->conta, "1.1.1.01.0009");  // the dialog keeps it
                         // Searched by the account's text, with 1 as the index argument, and not
                         // by code with 3 as elsewhere: an account that was never stored has no
                         // code to look for.
                         EXPECT_FALSE(LocalizaConta(*f.sessao, Valor("1.1.1.01.0009"), 1, true));
                     }};
         }},
        {"NaturezaInvertidaNoPlano",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorPlano>(*f.sessao);
             EXPECT_TRUE(e->Carrega());
             e->nivelAcesso = 1;
             // Lines of the editor count from 1, as the deletion case shows by taking `linha - 1`
             // to index `linhas`. The same number is used for both ends of the range, so one
             // account is changed.
             const long linha = e->ProcuraCodigo(kCaixa);
             auto r = std::make_shared<bool>(true);
             return {[e, r, linha] { *r = e->InverteNatureza({{linha, linha}}, false); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         // The two accounts start with the same nature, so inverting kCaixa alone
                         // would make them differ. No nature has to be written into the test.
                         EXPECT_EQ(f.CampoConta(kCaixa, campos::Plano::Natureza).ComoTexto(),
                                   f.CampoConta(kFornecedores, campos::Plano::Natureza).ComoTexto());
                         // The mark that the sums are pending must not be left behind either, or
                         // the system would take the chart as changed when it wasn't.
                         EXPECT_FALSE(SomatoriaPendenteGravada(*f.sessao));
                     }};
         }},
        {"TipoInvertidoNoPlano",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorPlano>(*f.sessao);
             EXPECT_TRUE(e->Carrega());
             e->nivelAcesso = 1;
             const long linha = e->ProcuraCodigo(kFornecedores);
             auto r = std::make_shared<bool>(true);
             return {[e, r, linha] { *r = e->InverteTipo({{linha, linha}}, false); },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_EQ(f.CampoConta(kFornecedores, campos::Plano::Tipo).ComoTexto(), "A");
                     }};
         }},
        {"ContasMarcadasNoPlano",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorPlano>(*f.sessao);
             EXPECT_TRUE(e->Carrega());
             e->nivelAcesso = 1;
             const long linha = e->ProcuraCodigo(kCaixa);
             auto r = std::make_shared<bool>(true);
             return {[e, r, linha] { *r = e->MarcaDelecao({{linha, linha}}); },
                     [&f, e, r, linha] {
                         EXPECT_FALSE(*r);
                         // The editor's own row is checked besides the table, because a window
                         // that showed the account as marked would disagree with what is stored.
                         EXPECT_FALSE(e->linhas[static_cast<size_t>(linha - 1)].deletado);
                         EXPECT_EQ(f.CampoConta(kCaixa, campos::Plano::Deletado).ComoTexto(), "N");
                     }};
         }},
        {"PrevistoDigitadoNoPlano",
         [](T& f) -> Escrita {
             auto e = std::make_shared<EditorPlano>(*f.sessao);
             EXPECT_TRUE(e->Carrega());
             e->nivelAcesso = 1;
             e->MudaModo(2);
             e->AlternaModoEdicao(true);
             const long linha = e->ProcuraCodigo(kCaixa);
             // The order matters: mode 2 with editing on, then the selection, then the start of
             // the edit. TerminaEdicao receives just a column and a text, so the account it writes
             // comes from these steps, and the check on Permite makes sure that the edit was
             // really open.
             e->SelecaoMudou(linha, kColValor);
             EXPECT_EQ(e->IniciaEdicao(linha, kColValor), EditorPlano::Inicio::Permite);
             auto r = std::make_shared<bool>(true);
             return {[e, r] {
                         std::string texto = "500";
                         *r = e->TerminaEdicao(kColValor, texto);
                     },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         EXPECT_DOUBLE_EQ(
                             f.CampoConta(kCaixa, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)).ComoDouble(), 0.0);
                     }};
         }},
        {"RelacaoComOPlanoReferencial",
         [](T& f) -> Escrita {
             auto rel = std::make_shared<referencial::RelacaoReferencial>(*f.sessao);
             rel->Carrega();
             // Stays 0 if no row of the company's side holds the account, which the check after
             // the loop reports before the line is used.
             int linha = 0;
             for (int i = 1; i <= rel->Linhas(); ++i)
                 if (rel->Empresa().TextSRC(1, i, 1) == "1.1.1.01.0001") linha = i;
             EXPECT_GT(linha, 0);
             // Typing the relation changes the window's grids and nothing in the chart. Grava is
             // the step that stores it, so the same text is expected in the grid and not in
             // ReferenciaPLC.
             rel->RelacionaDigitado("1.01.01.01.00", {{linha, 1, linha, 3}});
             auto r = std::make_shared<bool>(true);
             return {[rel, r] { *r = rel->Grava(); },
                     [&f, rel, r, linha] {
                         EXPECT_FALSE(*r);
                         EXPECT_TRUE(rel->Alterado());  // the window keeps the relation typed
                         EXPECT_EQ(rel->Empresa().TextSRC(1, linha, 3), "1.01.01.01.00");
                         EXPECT_NE(f.CampoConta(kCaixa, campos::Plano::ReferenciaPLC).ComoTexto(), "1.01.01.01.00");
                     }};
         }},
        {"SomatoriaMarcadaPendente",
         [](T& f) -> Escrita {
             return {[&f] { MarcaSomatoriaPendente(*f.sessao); },
                     [&f] { EXPECT_FALSE(SomatoriaPendenteGravada(*f.sessao)); }};
         }},
        {"CentrosIncluidosNaConta",
         [](T& f) -> Escrita {
             auto r = std::make_shared<visor::ResultadoCentros>();
             // Adding a centre to an account creates its balance row, so finding no row for
             // "01.004" shows that nothing was stored.
             return {[&f, r] { *r = visor::InsereCentrosConta(*f.sessao, kBancos, {"01.004"}); },
                     [&f, r] {
                         EXPECT_TRUE(r->Falhou);
                         EXPECT_FALSE(LocalizaSaldoCentro(*f.sessao, 1, kBancos, "01.004", true));
                     }};
         }},
        {"ValorDeCentroDaConta",
         [](T& f) -> Escrita {
             auto r = std::make_shared<bool>(true);
             return {[&f, r] {
                         std::string exibido;
                         *r = visor::GravaValorCentro(*f.sessao, kBancos, "01.001", visor::FolhaCcuPrevisao, "7", exibido);
                     },
                     [&f, r] {
                         EXPECT_FALSE(*r);
                         // Centre "01.001" already has a balance row on this account, so this
                         // write is an update. The row must be found before its March forecast is
                         // read, which stays at 0.0 and not the 7 typed.
                         ASSERT_TRUE(LocalizaSaldoCentro(*f.sessao, 1, kBancos, "01.001", true));
                         EXPECT_DOUBLE_EQ(f.sessao->Fonte.TabSaldosCentro
                                              ->Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto))
                                              .ComoDouble(),
                                          0.0);
                     }};
         }},
    };
    return casos;
}

// The order of the steps is the test: fork with everything closed, reopen, prepare, hold the
// company, write, check the boxes, release, and only then check the tables. Preparing after the
// hold would make the preparation fail in place of the write.
TEST_P(EscritaMantidaForaTeste, EndsAsItsOwnFailedSaveToldAsAnotherStationsWrite) {
    const Caso& caso = Casos()[GetParam()];
    // The other station is a process of its own: nothing of this one is open across its fork.
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    // The connection goes last, once the two sources opened through it are closed.
    sessao->Conexao.reset();
    EscritaEmOutroProcesso outra(*sessao);
    ASSERT_TRUE(outra.Pronta());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));

    const Escrita escrita = caso.prepara(*this);
    // Stops if a fatal assertion failed in a helper that the preparation called. Failed EXPECTs in
    // the preparation are recorded without ending the test here.
    if (HasFatalFailure()) return;
    // Reads left open by the preparation are let go before the other station takes the company, so
    // they play no part in what follows.
    sessao->Conexao->LiberaLeituras();
    // Boxes and errors from the preparation are dropped, because the list of boxes is compared
    // whole and the error log has to be empty.
    mensagens.Limpa();
    erros.registros.clear();
    ASSERT_TRUE(outra.Segura());
    escrita.escreve();
    EXPECT_EQ(mensagens.Numeros(), escrita.mensagens);
    EXPECT_EQ(mensagens.TextoMensagem(MsgEmpresaOcupada),
              "A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; tente "
              "novamente em instantes.");
    // ADD_FAILURE doesn't stop the loop, so every error logged is shown with its number and text.
    for (const auto& e : erros.registros) ADD_FAILURE() << "reported as an error: " << e.numero << " " << e.descricao;
    // A write that failed at its start must leave the level at 0; otherwise the next save of the
    // window would run inside a transaction that nobody ends.
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    ASSERT_TRUE(outra.Solta());
    escrita.confere();
}

// Range leaves out its end, so the indexes run from 0 to the last row, and a new row in the table
// becomes a new test by itself.
INSTANTIATE_TEST_SUITE_P(JanelasDoSistema, EscritaMantidaForaTeste,
                         ::testing::Range(size_t{0}, EscritaMantidaForaTeste::Casos().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             // Names each test after its row and not its index, so a test keeps
                             // its name when rows are added or moved.
                             return std::string(EscritaMantidaForaTeste::Casos()[i.param].nome);
                         });

// The waiting window of a save, given up at once (Cancelar).
class JanelaDesistida : public JanelaEsperaGravacao {
public:
    // Counts the openings, so the test can tell a wait that was shown and given up from one that
    // never appeared.
    void Abre(std::string_view) override { ++aberta; }
    // Says yes the first time it is asked, so the wait ends without running its full time.
    bool Cancelada() override { return true; }
    void Fecha() override {}
    int aberta = 0;
};

class EsperaDesistidaTeste : public FichaTeste {};

// A window's write whose wait for the other station the person gave up (Cancelar in the waiting
// window): nothing is stored, and nothing more is said, neither a box nor a line in the error log
// (the person chose it where the wait was shown).
TEST_F(EsperaDesistidaTeste, AWriteWhoseWaitWasGivenUpIsNotReportedAgain) {
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    EscritaEmOutroProcesso outra(*sessao);
    ASSERT_TRUE(outra.Pronta());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    JanelaDesistida janela;
    sessao->EsperaGravacao = &janela;
    // Has to follow the reopening, since it is tied to the connection it receives and the former
    // one was destroyed before the fork.
    InstalaEsperaGravacao(*sessao, *sessao->Conexao);
    // Chooses the account to be changed: AlteraDescricaoConta works on the chart's current row.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));
    sessao->Conexao->LiberaLeituras();
    mensagens.Limpa();
    erros.registros.clear();
    ASSERT_TRUE(outra.Segura());
    std::string descricao = "Caixa digitado";
    // The caller gets the same false as when the wait runs out. What differs is that no box
    // follows.
    EXPECT_FALSE(AlteraDescricaoConta(*sessao, descricao));
    // One opening shows that the write did meet the held company and waited; without it, the
    // silence checked next would prove nothing.
    EXPECT_EQ(janela.aberta, 1);
    EXPECT_TRUE(mensagens.Numeros().empty());
    for (const auto& e : erros.registros) ADD_FAILURE() << "reported as an error: " << e.numero << " " << e.descricao;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    ASSERT_TRUE(outra.Solta());
    // The session holds just the address of `janela`, a local of this test, so it is cleared
    // before the window goes out of scope.
    sessao->EsperaGravacao = nullptr;
    // Searched again, so that the description is read from the row as stored once the company is
    // free.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));
    EXPECT_EQ(TiraEspacos(Plano().Campo(campos::Plano::Descricao).ComoTexto()), "Caixa");
}

}  // namespace
}  // namespace ledra::teste
