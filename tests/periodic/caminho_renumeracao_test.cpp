// A way back into a closed month left under way, and the runs that meet its hold: the renumbering
// of the journal, the grouping into the company and the conversion into the slot wait for the way
// to end (the hold keeps entries by number); the transport, the grouping and the conversion from a
// source mid-way run and name what is held there; the posting process takes a closed month's
// batch 995 as the batch window does; and the texts that give a way name each closing to make
// again by date, in its place, whether or not the way also has entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CaminhoDeVolta.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/MesFechado.h"
#include "core/OrigemNoCaminho.h"
#include "core/RecusaNoCaminho.h"
#include "core/RegistroCaminhos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "data/RelatorioErros.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "maintenance/Agrupamento.h"
#include "maintenance/Eliminacao.h"
#include "maintenance/Reorganizacao.h"
#include "maintenance/Transporte.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "support/OutraEstacao.h"
#include "support/RaizTemporaria.h"
#include "support/RetencaoTeste.h"

namespace ledra::teste {
namespace {

using namespace ledra::grade;

class CaminhoRenumeracaoTeste : public CaminhoDeVoltaTeste {
protected:
    void SetUp() override {
        ApuracaoTeste::SetUp();
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        s.DireitosUsuario[kComandoEliminar - 1] = 'L';
        s.DireitosUsuario[kComandoOrganizar - 1] = 'L';
        s.DireitosUsuario[kComandoAgrupamento - 1] = 'L';
        s.VisorErros = &visor;
        s.RelogioSistema = [this] {
            return static_cast<double>(SerialDeDia(2025, 3, 5)) + (14 * 3600 + 22 * 60 + segundos_++) / 86400.0;
        };
    }
    void TearDown() override {
        sessao->VisorErros = nullptr;
        sessao->RelogioSistema = nullptr;
        ApuracaoTeste::TearDown();
    }
    int segundos_ = 7;
    struct Visor : VisorRelatorioErros {
        void MostraVerErros(Sessao&) override {}
    } visor;

    std::string Lista() const { return CaminhoLogRetencao(*sessao, sessao->FonteAtual).string(); }
    std::string Lista(int empresa) const { return CaminhoLogRetencao(*sessao, empresa).string(); }
    std::string Registro() const {
        return CaminhoRegistroCaminhos(*sessao, sessao->FonteAtual, sessao->AnoAtual, sessao->MoedaAtual).string();
    }
    void Periodo(int mes) {
        Sessao& s = *sessao;
        s.MesAtual = mes;
        s.PeriodoAtual = MesAnoApuracao(s, mes);
        s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);
    }
    // A rent of `valor` typed and posted in batch 995 of month `mes` on its last day, after the
    // closing (or typed again there on a way's word; in batch `lote` where the way says an ordinary one);
    // left unposted without `contabilizar`.
    long AposApuracao(int mes, double valor, int lote = kLoteAposApuracao, bool contabilizar = true) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, UltimoDiaMes(MesAnoApuracao(s, mes)), lote, kSalarios, kCaixa, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Update();
        if (!contabilizar) return r;
        t.Seek("=", {db::Valor(r)});
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return r;
    }
    // The entry taken out of batch 995 as the texts say: unposted and marked in the batch window,
    // then the month eliminated (Ferramentas > Eliminar registros, Mês ativo).
    void TiraDoLote995(int mes, long registro) {
        Sessao& s = *sessao;
        Periodo(mes);
        GradeLancamentos g(TipoGrade::Lote);
        ASSERT_TRUE(g.CarregaLote(s, kLoteAposApuracao));
        long linha = g.LinhaDoRegistro(1, registro);
        ASSERT_EQ(ContabilizaLinhas(s, g, 1, {{linha, linha}}, linha, kLoteAposApuracao, false), 1);
        GradeLancamentos h(TipoGrade::Lote);
        ASSERT_TRUE(h.CarregaLote(s, kLoteAposApuracao));
        linha = h.LinhaDoRegistro(1, registro);
        ASSERT_EQ(MarcaLinhasDelecao(s, h, 1, {{linha, linha}}, linha, kLoteAposApuracao), 1);
        Eliminacao e(s);
        EscopoEliminacao escopo;
        escopo.Opcao = OpcaoMesAtivo;
        ASSERT_EQ(e.Executa(EliminarLancamentos, escopo), ResultadoManutencao::Concluido);
    }
    // The journal as the renumbering would change it: each entry's number, month, batch and amount.
    std::vector<std::string> Diario() {
        std::vector<std::string> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            r.push_back(t.Campo(L::Registro).ComoTexto() + " " + t.Campo(L::Mes).ComoTexto() + "/" +
                        t.Campo(L::Lote).ComoTexto() + " " + Format(t.Campo(L::Valor).ComoDouble(), "0.00"));
        return r;
    }
    // Batch 995's amounts, month by month.
    std::vector<std::string> Lote995() {
        std::vector<std::string> r;
        for (int m = 1; m <= 12; ++m)
            for (const auto& l : Lote(m, kLoteAposApuracao))
                r.push_back(Format(m, "00") + " " + Format(l.valor, "0.00") + " " + l.contabilizado);
        return r;
    }
    // The sales and salaries of every month; the rent typed in batch 995 right after the closings
    // of `comLote995`; the result closed at the end of each month of `apuracoes`.
    std::vector<long> MontaLivro(const std::vector<int>& apuracoes, const std::vector<int>& comLote995) {
        std::vector<long> lote995;
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000 + m);
            Posta(m, kSalarios, kCaixa, 200 + m);
        }
        for (int m : apuracoes) {
            EXPECT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
            if (std::find(comLote995.begin(), comLote995.end(), m) != comLote995.end())
                lote995.push_back(AposApuracao(m, 70 + m));
        }
        EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
        return lote995;
    }
    static std::vector<int> TodosOsMeses() {
        std::vector<int> meses;
        for (int m = 1; m <= 12; ++m) meses.push_back(m);
        return meses;
    }
    // The first text (a change of February refused) followed through the change: the entries of
    // batch 995 `lote995` (month, number) taken out, every closing undone, the months opened, the
    // change made; then January's closing made again, and the way stopped there.
    void SegueAteJaneiro(const std::vector<std::pair<int, long>>& lote995) {
        mensagens.Limpa();
        EXPECT_TRUE(VerificaMesFechado(*sessao, false, 2, false));
        ASSERT_FALSE(Texto(1461).empty());
        for (const auto& [mes, registro] : lote995) ASSERT_NO_FATAL_FAILURE(TiraDoLote995(mes, registro));
        for (int m = 12; m >= 1; --m)
            ASSERT_TRUE(Executa(m, ModoDesapurar)) << m << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_TRUE(Cadeado(1, 12));
        Posta(2, kSalarios, kCaixa, 50);
        ASSERT_TRUE(Executa(1, ModoApurar));
    }
    // March of slot 0 with a sale and a rate of 1 every day; slot 1's padlocks `meses`, its May left
    // as a way's run leaves it: the closing of 31/05 undone and, with `retido`, held with May's entry
    // of batch 995 held there unposted (its number in `maio`).
    void MaioRetidoNaMoeda1(const std::string& meses, long& maio, bool retido = true) {
        namespace F = db::campos::Fechamento;
        namespace M = db::campos::Moedas;
        Sessao& s = *sessao;
        Periodo(3);
        Posta(3, kCaixa, kVendas, 300);
        for (int d = 1; d <= 31; ++d)
            Insere(*s.TabMoedas, {{M::Data, db::Valor(SerialDeDia(kAno, 3, d))},
                                  {M::Moeda, db::Valor("1")},
                                  {M::Cotacao, db::Valor(1.0)}});
        Insere(*s.TabFechamento, {{F::Empresa, db::Valor(kEmpresa)},
                                  {F::Ano, db::Valor(kAno)},
                                  {F::Moeda, db::Valor(1)},
                                  {F::Meses, db::Valor(meses)}});
        ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
        FechaDestino(s);
        OutraEstacao moeda1(raiz, kEmpresa, kAno, 1);
        ASSERT_TRUE(moeda1.Aberta());
        ASSERT_TRUE(AbreFonte(moeda1.s, false));
        maio = IncluiLancamento(moeda1.s, 5, 31, kLoteAposApuracao, kResultado, kCaixa, 7.0);
        if (retido) Retem(moeda1.s, {Retida(5, 31)}, {{maio, 5, 31, kResultado, kCaixa, 7.0, true, 0, 0}});
    }
    // Slot 1's May opened by its padlock.
    void AbreMaioNaMoeda1() {
        db::Tabela& f = *sessao->TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(kEmpresa), db::Valor(kAno), db::Valor(1)});
        ASSERT_FALSE(f.NoMatch());
        f.Edit();
        f.Define(db::campos::Fechamento::Meses, db::Valor("NNNNNNNNNNNN"));
        f.Update();
    }
    // The text of the last box `numero` shown.
    std::string Texto(int numero) {
        for (auto c = mensagens.chamadas.rbegin(); c != mensagens.chamadas.rend(); ++c)
            if (c->numero == numero) return c->texto;
        return "<" + std::to_string(numero) + " não mostrada: " + ::testing::PrintToString(mensagens.Numeros()) + ">";
    }
    std::string SobDe(const std::string& texto) {
        const size_t i = texto.find(", sob ");
        return i == std::string::npos ? std::string() : texto.substr(i + 6, 19);
    }
    // A book closed on 31/03 and 31/12 with a rent in batch 995 after 31/03; a change of February
    // refused and its way's first steps: March's rent taken out, both closings undone, the months
    // opened. Answers the heading of the block that lists the rent.
    // An entry as the texts name it: its number, day and amount.
    static std::string Nomeado(long registro, const std::string& dia, const std::string& valor) {
        return Format(registro, "000000") + " de " + dia + " no valor de " + valor;
    }
    long marco_ = 0;  // March's rent of NoMeioDoCaminho
    // A book closed on 31/03 and 31/12 with a rent in batch 995 after 31/03, as a way that changes
    // February leaves it after its run: both closings undone and held, the rent held unposted in
    // batch 995, the months opened.
    void NoMeioDoCaminho() {
        MontaLivro({3, 12}, {});
        for (int m : {12, 3}) EXPECT_TRUE(Executa(m, ModoDesapurar)) << m;
        EXPECT_TRUE(Cadeado(1, 12));
        EXPECT_EQ(Meses(), "NNNNNNNNNNNN");
        marco_ = AposApuracao(3, 73, kLoteAposApuracao, false);
        Retem(*sessao, {Retida(3, 31), Retida(12, 31)}, {{marco_, 3, 31, kSalarios, kCaixa, 73.0, true, 0, 0}});
    }
    // A held closing of `mes` on `dia` into the result account, as the run keeps it.
    static ApuracaoRetida Retida(int mes, int dia) { return {mes, dia, "2.1", "Apuração", false, "3", "4"}; }
    // The rest of that way, as the closing window brings it back: the hold gone, 31/03 made again,
    // the rent posted after it, 31/12 made again.
    void TerminaOCaminho() {
        SoltaRetencao(*sessao);
        ASSERT_TRUE(Executa(3, ModoApurar));
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(marco_)});
        ASSERT_FALSE(t.NoMatch());
        FalhaSaldos falha;
        ASSERT_TRUE(ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        ASSERT_TRUE(Executa(12, ModoApurar));
    }
    // What NoMeioDoCaminho holds, as a text names it, and its way.
    std::string Resto() const {
        return "as apurações de 31/03/2024 e 31/12/2024 desfeitas e ainda não feitas de novo e, retido no lote 995 "
               "(após apuração) até a apuração do seu mês ser feita de novo, o lançamento " +
               Nomeado(marco_, "31/03/2024", "73,00");
    }
    static std::string ViaDoResto() {
        return "faça de novo, nesta ordem, as apurações de 31/03/2024 e 31/12/2024 (Processo > Apuração de "
               "resultado): o lançamento retido volta com elas";
    }
    // The opening balances of the next year's chart, by internal code, read from another station.
    std::map<long, double> AberturasDoAnoSeguinte() {
        std::map<long, double> r;
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(PastaEmpresa(*sessao, kEmpresa) / NomeBancoAno("P_", 0, kAno + 1), false);
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado("Plano")))
            r[static_cast<long>(l[P::Codigo].ComoLong())] = l[P::SaldoInicial].ComoDouble();
        return r;
    }
    // Every account's balance at the end of December.
    std::map<long, double> FechamentosDoAno() {
        std::map<long, double> r;
        for (long c = kAtivo; c <= kEstoque; ++c) r[c] = Saldo(c, 12);
        return r;
    }
};

const std::string kCadeado = " pelo cadeado do período (Seleção > Período de lançamento)";

// A way that changes February has run (31/03 and 31/12 undone and held, March's rent held unposted
// in batch 995), then "Organizar > Lançamentos": the hold keeps March's rent by number, so the run
// is refused before it asks or changes anything, naming what is held and the way to end it. The way
// ended (the hold gone with the closings made again), the run goes through.
TEST_F(CaminhoRenumeracaoTeste, ReorganizacaoEsperaOFimDoCaminho) {
    Sessao& s = *sessao;
    NoMeioDoCaminho();
    Reorganizacao org(s);
    const std::vector<std::string> antes = Diario();
    mensagens.Limpa();
    EXPECT_EQ(org.Executa(OrganizarLancamentos, 10), ResultadoManutencao::Recusado);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{kMsgRenumeracaoNoCaminho});
    EXPECT_EQ(Texto(kMsgRenumeracaoNoCaminho),
              "Os lançamentos não foram reorganizados: o ano está no meio de um caminho de volta por um mês fechado, "
              "com " + Resto() + ", e a retenção guarda esses lançamentos pelo número, que a reorganização mudaria. "
              "Termine antes o caminho: " + ViaDoResto() + "; depois execute de novo.");
    EXPECT_EQ(Diario(), antes);

    ASSERT_NO_FATAL_FAILURE(TerminaOCaminho());
    mensagens.Limpa();
    EXPECT_EQ(org.Executa(OrganizarLancamentos, 10), ResultadoManutencao::Concluido);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1200, 1190}));
    EXPECT_EQ(Lote995(), (std::vector<std::string>{"03 73,00 S"}));
}

// Company 007 mid-way (NoMeioDoCaminho), then, from company 011, the grouping of 011 and 012 into
// 007: it would give 007's entries new numbers, so it is refused before it asks or changes anything,
// naming what 007 holds and the way to end it there; refused again once the destination is held.
// Nothing held there any more, the grouping goes.
TEST_F(CaminhoRenumeracaoTeste, AgrupamentoEsperaOFimDoCaminhoDoDestino) {
    namespace E = db::campos::Empresas;
    Sessao& s = *sessao;
    NoMeioDoCaminho();

    // 007 released for the system, as a destination must be.
    ASSERT_TRUE(LocalizaEmpresa(s, 1, kEmpresa, "", true));
    s.TabEmpresas->Edit();
    s.TabEmpresas->Define(E::Sistemas, db::Valor("1"));
    s.TabEmpresas->Define(E::Deletado, db::Valor("N"));
    s.TabEmpresas->Update();
    for (int e : {11, 12}) {
        Insere(*s.TabEmpresas, {{E::Codigo, db::Valor(e)},
                                {E::Nome, db::Valor("Empresa " + std::to_string(e))},
                                {E::Sistemas, db::Valor("1")},
                                {E::Deletado, db::Valor("N")}});
        s.FonteAtual = e;
        ASSERT_TRUE(AbreFonte(s, false));
    }
    s.FonteAtual = 11;
    ASSERT_TRUE(AbreFonte(s, false));
    const std::filesystem::path diario = PastaEmpresa(s, kEmpresa) / NomeBancoAno("L_", 0, kAno);
    const std::string antes = RaizTemporaria::LeBytes(diario);
    PedidoAgrupamento pedido;
    pedido.Destino = kEmpresa;
    pedido.Fontes[0] = 11;
    pedido.Fontes[1] = 12;
    pedido.Lancamentos = true;
    Agrupamento a(s);
    mensagens.Limpa();
    EXPECT_EQ(a.Executa(pedido), ResultadoManutencao::Recusado);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{kMsgAgrupamentoNoCaminho});
    const std::string texto = Texto(kMsgAgrupamentoNoCaminho);
    EXPECT_EQ(texto,
              "O agrupamento não foi feito: o ano está, na empresa de destino, no meio de um caminho de volta por um "
              "mês fechado, com " + Resto() + ", e a retenção guarda os lançamentos dela pelo número, que o "
              "agrupamento mudaria. Termine antes o caminho, com a empresa 007 e o ano 2024 selecionados: " +
                  ViaDoResto() + ", e execute de novo.");
    // Again with the destination held, as a station that ran the way meanwhile would meet it.
    mensagens.Limpa();
    EXPECT_FALSE(a.AgrupaEmpresas(pedido));
    ASSERT_TRUE(AbreFonte(s, false));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{kMsgAgrupamentoNoCaminho});
    EXPECT_EQ(Texto(kMsgAgrupamentoNoCaminho), texto);
    EXPECT_EQ(RaizTemporaria::LeBytes(diario), antes);

    // Nothing held in 007 any more: the run goes, and 007's journal is the sources' (none).
    s.FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(s, false));
    SoltaRetencao(s);
    s.FonteAtual = 11;
    ASSERT_TRUE(AbreFonte(s, false));
    mensagens.Limpa();
    EXPECT_EQ(a.Executa(pedido), ResultadoManutencao::Concluido) << ::testing::PrintToString(mensagens.Numeros());
    s.FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(s, false));
    EXPECT_TRUE(s.Fonte.TabLancamentos->Vazia());
}

// Slot 1 mid-way on a way back: its closing of 31/05 undone and held, with May's entry of batch 995
// held unposted. The conversion of March would empty March there and copy its batches with new
// numbers: it is refused before it changes anything, naming what slot 1 holds and the way to end it
// (through slot 1's padlock while May is closed there). Nothing held there any more, the run goes.
TEST_F(CaminhoRenumeracaoTeste, ConversaoEsperaOFimDoCaminhoDaMoedaDeDestino) {
    Sessao& s = *sessao;
    long maio = 0;
    ASSERT_NO_FATAL_FAILURE(MaioRetidoNaMoeda1("NNNNSNNNNNNN", maio));
    ParametrosConversaoMoeda p;
    const std::string retido = "a apuração de 31/05/2024 desfeita e ainda não feita de novo e, retido no lote 995 "
                               "(após apuração) até a apuração do seu mês ser feita de novo, o lançamento " +
                               Nomeado(maio, "31/05/2024", "7,00");
    auto recusa = [&](const std::string& via) {
        return "A conversão não foi feita: o ano está, na moeda de destino, no meio de um caminho de volta por um mês "
               "fechado, com " + retido + ", e a retenção guarda os lançamentos dela pelo número, que a conversão "
               "mudaria. Termine antes o caminho, com a moeda 1 escolhida (Seleção > Moeda de trabalho): " + via +
               ", e execute de novo.";
    };
    const std::string refazer = "faça de novo a apuração de 31/05/2024 (Processo > Apuração de resultado): o "
                                "lançamento retido volta com ela";
    // May's padlock closed in slot 1: June's conversion, which leaves May as it is, gives the way in
    // through slot 1's padlock.
    Periodo(6);
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1199, kMsgConversaoNoCaminho}));
    EXPECT_EQ(Texto(kMsgConversaoNoCaminho), recusa("abra o mês 05/2024" + kCadeado + " e " + refazer));
    Periodo(3);
    AbreMaioNaMoeda1();

    const std::filesystem::path diario = PastaEmpresa(s, kEmpresa) / NomeBancoAno("L_", 1, kAno);
    const std::string antes = RaizTemporaria::LeBytes(diario);
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1199, kMsgConversaoNoCaminho}));
    EXPECT_EQ(Texto(kMsgConversaoNoCaminho), recusa(refazer));
    EXPECT_EQ(RaizTemporaria::LeBytes(diario), antes);
    {
        // With another station in the company, the same refusal, before the run waits to hold it.
        OutraEstacao outra(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra.Aberta());
        ASSERT_TRUE(AbreFonte(outra.s, false));
        mensagens.Limpa();
        EXPECT_FALSE(ConverteMoeda(s, p).concluida);
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1199, kMsgConversaoNoCaminho}));
    }

    // Nothing held in slot 1 any more: March is converted into it.
    {
        OutraEstacao moeda1(raiz, kEmpresa, kAno, 1);
        ASSERT_TRUE(moeda1.Aberta());
        ASSERT_TRUE(AbreFonte(moeda1.s, false));
        SoltaRetencao(moeda1.s);
    }
    mensagens.Limpa();
    EXPECT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
    long marco = 0;
    db::Tabela& u = *s.Destino.TabLancamentos;
    u.Index("PrimaryKey");
    for (u.MoveFirst(); !u.Eof(); u.MoveNext()) marco += u.Campo(L::Mes).ComoLong() == 3;
    FechaDestino(s);
    EXPECT_EQ(marco, 1);
}

// The same road, the way run in slot 1 by another station while the conversion waits for the
// company's writer lock it holds: the look before the wait found nothing held, the look once the
// company is held refuses, and slot 1 is left as that station wrote it.
TEST_F(CaminhoRenumeracaoTeste, ConversaoOlhaORegistroDeNovoComAEmpresaSegura) {
    Sessao& s = *sessao;
    long maio = 0;
    ASSERT_NO_FATAL_FAILURE(MaioRetidoNaMoeda1("NNNNNNNNNNNN", maio, false));
    OutraEstacao outra(raiz, kEmpresa, kAno, 1);
    ASSERT_TRUE(outra.Aberta());
    ASSERT_TRUE(AbreFonte(outra.s, false));
    TravaEscrita daOutra = TomaTravaEscrita(outra.s);
    ASSERT_TRUE(daOutra);
    const std::filesystem::path diario = PastaEmpresa(s, kEmpresa) / NomeBancoAno("L_", 1, kAno);
    struct Barra : ProgressoRoteiro {
        std::function<void()> passo;
        void ProcessaEventos() override {
            ProgressoRoteiro::ProcessaEventos();
            if (passo) std::exchange(passo, nullptr)();
        }
    } barra;
    std::string depois;
    barra.passo = [&] {
        // That station's run ends (its writer lock let go) having held May; the conversion, still
        // in its wait, takes the lock after it.
        daOutra.Libera();
        Retem(outra.s, {Retida(5, 31)}, {{maio, 5, 31, kResultado, kCaixa, 7.0, true, 0, 0}});
        FechaFonte(outra.s);
        depois = RaizTemporaria::LeBytes(diario);
    };
    s.BarraProgresso = &barra;
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, ParametrosConversaoMoeda{}).concluida);
    s.BarraProgresso = nullptr;
    EXPECT_FALSE(barra.passo) << "the run did not wait for the other station";
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1199, kMsgConversaoNoCaminho}));
    EXPECT_EQ(RaizTemporaria::LeBytes(diario), depois);
}

// The transport to the next year over a year mid-way on a way back (a closing undone leaves the
// result in the revenue and expense accounts): it carries the balances as they stand, and its end
// names what is held, the way, and says to carry again once the way ends. Carried again after the
// way's end, the openings are the year's closings, nothing more said. A year simply not closed,
// nothing held, ends with 1190 alone.
TEST_F(CaminhoRenumeracaoTeste, TransporteNoMeioDoCaminhoPedeOutroAoFim) {
    Sessao& s = *sessao;
    s.DireitosUsuario[kComandoTransporte - 1] = 'L';
    const DestinoCopia seguinte{kEmpresa, kAno + 1, 0};
    Posta(1, kCaixa, kVendas, 500);
    Transporte t(s);
    mensagens.Limpa();
    EXPECT_EQ(t.Executa(seguinte, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1211, 1190}));

    NoMeioDoCaminho();
    mensagens.Limpa();
    EXPECT_EQ(t.Executa(seguinte, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1211, kMsgFimComOrigemNoCaminho}));
    EXPECT_EQ(Texto(kMsgFimComOrigemNoCaminho),
              "Processo concluído.\n\nO ano transportado está no meio de um caminho de volta por um mês fechado, com " +
                  Resto() + ", e o transporte levou ao ano seguinte os saldos como estão agora: termine o caminho (" +
                  ViaDoResto() + ") e execute de novo o transporte.");
    EXPECT_EQ(AberturasDoAnoSeguinte(), FechamentosDoAno());
    EXPECT_NE(AberturasDoAnoSeguinte()[kVendas], 0.0);

    ASSERT_NO_FATAL_FAILURE(TerminaOCaminho());
    mensagens.Limpa();
    EXPECT_EQ(t.Executa(seguinte, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1211, 1190}));
    EXPECT_EQ(AberturasDoAnoSeguinte(), FechamentosDoAno());
    EXPECT_EQ(AberturasDoAnoSeguinte()[kVendas], 0.0);
    EXPECT_EQ(AberturasDoAnoSeguinte()[kSalarios], 0.0);
    EXPECT_NE(AberturasDoAnoSeguinte()[kResultado], 0.0);
}

// The grouping of 007 (mid-way on a way back) and 011 into 012, and the conversion of March of
// 007's slot 0 (mid-way) into slot 1: each runs, the books as they stand, and ends with its own
// words followed by what the source holds and the way to end it.
TEST_F(CaminhoRenumeracaoTeste, AgrupamentoEConversaoDeUmaOrigemNoMeioDoCaminho) {
    namespace E = db::campos::Empresas;
    namespace M = db::campos::Moedas;
    Sessao& s = *sessao;
    NoMeioDoCaminho();

    for (int e : {11, 12}) {
        Insere(*s.TabEmpresas, {{E::Codigo, db::Valor(e)},
                                {E::Nome, db::Valor("Empresa " + std::to_string(e))},
                                {E::Sistemas, db::Valor("1")},
                                {E::Deletado, db::Valor("N")}});
        s.FonteAtual = e;
        ASSERT_TRUE(AbreFonte(s, false));
    }
    s.FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(s, false));
    // 007 released for the system, as every company of a grouping must be.
    ASSERT_TRUE(LocalizaEmpresa(s, 1, kEmpresa, "", true));
    s.TabEmpresas->Edit();
    s.TabEmpresas->Define(E::Sistemas, db::Valor("1"));
    s.TabEmpresas->Define(E::Deletado, db::Valor("N"));
    s.TabEmpresas->Update();
    PedidoAgrupamento pedido;
    pedido.Destino = 12;
    pedido.Fontes[0] = kEmpresa;
    pedido.Fontes[1] = 11;
    pedido.Lancamentos = true;
    Agrupamento a(s);
    mensagens.Limpa();
    EXPECT_EQ(a.Executa(pedido), ResultadoManutencao::Concluido);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1204, kMsgFimComOrigemNoCaminho}));
    const std::string agrupamento = Texto(kMsgFimComOrigemNoCaminho);
    const std::string fim = agrupamento.substr(0, agrupamento.find("\n\n"));
    EXPECT_EQ(agrupamento,
              fim + "\n\nO ano está, numa empresa de origem, no meio de um caminho de volta por um mês fechado, "
                    "com " + Resto() + ", e o agrupamento levou os livros dela como estão agora: termine o caminho, "
                    "com a empresa 007 e o ano 2024 selecionados: " + ViaDoResto() +
                  ", e execute de novo o agrupamento.");
    EXPECT_TRUE(fim == "Processo concluído." || fim.rfind("Processo concluído com inconsistências.", 0) == 0) << fim;

    Periodo(3);
    for (int d = 1; d <= 31; ++d)
        Insere(*s.TabMoedas, {{M::Data, db::Valor(SerialDeDia(kAno, 3, d))},
                              {M::Moeda, db::Valor("1")},
                              {M::Cotacao, db::Valor(1.0)}});
    mensagens.Limpa();
    EXPECT_TRUE(ConverteMoeda(s, ParametrosConversaoMoeda{}).concluida);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1199, kMsgFimComOrigemNoCaminho}));
    const std::string conversao = Texto(kMsgFimComOrigemNoCaminho);
    EXPECT_EQ(conversao,
              conversao.substr(0, conversao.find("\n\n")) +
                  "\n\nO ano está, na moeda de origem, no meio de um caminho de volta por um mês fechado, com " +
                  Resto() + ", e a conversão levou os lançamentos e os saldos como estão agora: termine o caminho (" +
                  ViaDoResto() + ") e execute de novo a conversão de cada mês que ele mudar.");
    EXPECT_EQ(conversao.rfind("Processo concluído. Lançamentos processados: ", 0), 0u) << conversao;
}

// March closed by its closing, with a rent typed after it in batch 995 and left unposted: the
// posting process over March (Contabilizar, Mês ativo, Todos os lotes) posts it as the batch
// window's tool would, refusing nothing and giving (or recording) no way. An ordinary entry of March
// left unposted beside another rent of batch 995 is refused with the way into March, nothing posted.
TEST_F(CaminhoRenumeracaoTeste, ProcessamentoContabilizaOLote995DeUmMesFechado) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 300);
    ASSERT_TRUE(Executa(3, ModoApurar));
    ASSERT_TRUE(VerificaMesFechado(s, true, 3, true));
    Periodo(3);
    const long aluguel = AposApuracao(3, 70, kLoteAposApuracao, false);
    ParametrosProcesso marco;
    ASSERT_EQ(ValidaParametros(s, EscolhaProcesso{}, marco), 0);
    auto flag = [&](long registro) {
        for (int lote : {1, kLoteAposApuracao})
            for (const auto& l : Lote(3, lote))
                if (l.registro == registro) return l.contabilizado;
        return std::string("?");
    };
    mensagens.Limpa();
    EXPECT_EQ(ContabilizaLancamentos(s, marco, true).Mensagem, 1309);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1309});
    EXPECT_EQ(flag(aluguel), "S");
    EXPECT_DOUBLE_EQ(Saldo(kSalarios, 3), 70);
    EXPECT_FALSE(std::filesystem::exists(Registro()));
    EXPECT_FALSE(std::filesystem::exists(Lista()));

    const long outro = AposApuracao(3, 71, kLoteAposApuracao, false);
    const long comum = AposApuracao(3, 72, 1, false);
    mensagens.Limpa();
    // the refusal offers to do the way now (5990): answered Não, nothing changes
    mensagens.respostas = {RespostaOk, RespostaNao};
    EXPECT_EQ(ContabilizaLancamentos(s, marco, true).Mensagem, 1461);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1461, 5990}));
    EXPECT_EQ(Texto(1461).rfind("Mês fechado (03/2024): a alteração não é permitida.\n\nPara alterar 03/2024, ", 0), 0u)
        << Texto(1461);
    EXPECT_EQ(flag(outro), "N");
    EXPECT_EQ(flag(comum), "N");
    EXPECT_DOUBLE_EQ(Saldo(kSalarios, 3), 70);
}

// A book closed on 31/03 and 31/12 with a rent in batch 995 after 31/03; while the renumbering's
// question is open, a way is run (as another station could: both closings undone and held, the rent
// held unposted): the look once the run holds the company refuses with what is held, and the
// journal stays as the way left it.
TEST_F(CaminhoRenumeracaoTeste, ReorganizacaoOlhaORegistroDeNovoComAEmpresaSegura) {
    Sessao& s = *sessao;
    const std::vector<long> lote995 = MontaLivro({3, 12}, {3});
    ASSERT_EQ(lote995.size(), 1u);
    marco_ = lote995[0];
    Reorganizacao org(s);
    std::vector<std::string> depois;
    org.FechaJanelas = [&] {
        // The way's run: the rent unposted and held, both closings undone and held.
        TiraDoLote995(3, marco_);
        for (int m : {12, 3}) EXPECT_TRUE(Executa(m, ModoDesapurar)) << m;
        EXPECT_TRUE(Cadeado(1, 12));
        marco_ = AposApuracao(3, 73, kLoteAposApuracao, false);
        Retem(s, {Retida(3, 31), Retida(12, 31)}, {{marco_, 3, 31, kSalarios, kCaixa, 73.0, true, 0, 0}});
        depois = Diario();
        mensagens.Limpa();
        return true;
    };
    mensagens.Limpa();
    EXPECT_EQ(org.Executa(OrganizarLancamentos, 10), ResultadoManutencao::Falhou);
    ASSERT_FALSE(depois.empty());
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{kMsgRenumeracaoNoCaminho});
    EXPECT_EQ(Texto(kMsgRenumeracaoNoCaminho),
              "Os lançamentos não foram reorganizados: o ano está no meio de um caminho de volta por um mês fechado, "
              "com " + Resto() + ", e a retenção guarda esses lançamentos pelo número, que a reorganização mudaria. "
              "Termine antes o caminho: " + ViaDoResto() + "; depois execute de novo.");
    EXPECT_EQ(Diario(), depois);
}

}  // namespace
}  // namespace ledra::teste
