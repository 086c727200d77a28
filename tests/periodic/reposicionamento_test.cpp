// Batch repositioning, the rules of the periodic functions window and of the after-closing batch,
// and the results view.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "entries/TotaisLote.h"
#include "periodic/ApuracaoTeste.h"
#include "periodic/LotesReservados.h"
#include "periodic/Periodicos.h"
#include "periodic/Reposicionamento.h"
#include "platform/db/Transacao.h"
#include "support/GravacaoNaEspera.h"

namespace ledra::teste {
namespace {

class ReposicionamentoTeste : public ApuracaoTeste {
protected:
    // `n` posted-looking entries of (mes, lote) over days 28 down to 1 (so that day order differs
    // from entry order).
    void Entradas(int mes, int lote, long n) {
        db::Transacao tr(*sessao->Conexao);
        for (long i = 0; i < n; ++i) IncluiLancamento(mes, static_cast<int>(28 - i % 28), lote, kCaixa, kSalarios, 1.0);
        tr.Confirma();
    }
    std::map<int, long> ContaPorLote(int mes) {
        std::map<int, long> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(L::Mes).ComoLong() == mes) ++r[static_cast<int>(t.Campo(L::Lote).ComoLong())];
        return r;
    }
    // One-sided entries of (mes, lote) on one day, in order: "D" or "C" and the value.
    void Lados(int mes, int lote, int dia, const std::vector<std::pair<std::string, double>>& lados) {
        db::Transacao tr(*sessao->Conexao);
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        for (const auto& [lado, valor] : lados) {
            const long r = IncluiLancamento(mes, dia, lote, lado == "D" ? kCaixa : 0, lado == "C" ? kSalarios : 0, valor);
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(r)});
            t.Edit();
            t.Define(L::DebCred, db::Valor(lado));
            t.Update();
        }
        tr.Confirma();
    }
    static std::vector<LinhaDigitada> Digitadas(const PropostaReposicao& p) {
        std::vector<LinhaDigitada> r;
        for (const LinhaReposicao& l : p.Linhas) r.push_back({std::to_string(l.Lote), l.Descricao, l.Registros});
        return r;
    }
};

TEST_F(ReposicionamentoTeste, LimiteDigitado) {
    EXPECT_EQ(LimiteReposicao("16.000"), 16000);
    EXPECT_EQ(FormataLimiteReposicao("5000", "16.000"), "5.000");
    for (const char* t : {"4999", "16001", "abc", ""}) EXPECT_EQ(FormataLimiteReposicao(t, "7.000"), "7.000") << t;
}

TEST_F(ReposicionamentoTeste, DozeMilEmTresLotes) {
    Sessao& s = *sessao;
    // The session in February: the batch found in March is named by its own month.
    s.MesAtual = 2;
    s.PeriodoAtual = "02/2024";
    Entradas(2, 7, 4000);   // under the limit
    Entradas(3, 5, 12000);  // no cover
    Entradas(3, 950, 9000);  // never examined
    // The first examined ones: a batch with exactly N entries is not over-full.
    EXPECT_FALSE(ProcuraLoteExcedente(s, 12000));
    const auto p = ProcuraLoteExcedente(s, 5000);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Mes, 3);
    EXPECT_EQ(p->Lote, 5);
    EXPECT_EQ(p->Total, 12000);
    EXPECT_EQ(p->Descricao, "Reposicionamento em 03/2024");
    ASSERT_EQ(p->Linhas.size(), 3u);
    EXPECT_EQ(p->Linhas[0].Lote, 897);
    EXPECT_EQ(p->Linhas[1].Lote, 898);
    EXPECT_EQ(p->Linhas[2].Lote, 899);
    EXPECT_EQ(p->Linhas[0].Descricao, "A) Reposicionamento em 03/2024");
    EXPECT_EQ(p->Linhas[2].Descricao, "C) Reposicionamento em 03/2024");
    EXPECT_EQ(p->Linhas[2].Registros, 2000);

    // Refusals before anything is written.
    auto linhas = Digitadas(*p);
    auto tenta = [&](std::vector<LinhaDigitada> l, int mensagem) {
        mensagens.Limpa();
        EXPECT_FALSE(ReposicionaLancamentos(s, 3, 5, l)) << mensagem;
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{mensagem}));
        EXPECT_EQ(ContaPorLote(3)[5], 12000);
    };
    auto repetido = linhas;
    repetido[2].Lote = "897";
    tenta(repetido, kMensagemLoteRepetido);
    auto ocupado = linhas;
    ocupado[1].Lote = "950";
    tenta(ocupado, kMensagemLoteComLancamentos);
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"2", "950", ""}));
    auto zero = linhas;
    zero[0].Lote = "0";
    tenta(zero, 1376);
    auto grande = linhas;
    grande[0].Lote = "991";
    tenta(grande, 1375);
    s.MesesFechados[3] = true;
    tenta(linhas, 1461);
    s.MesesFechados[3] = false;

    mensagens.Limpa();
    ASSERT_TRUE(ReposicionaLancamentos(s, 3, 5, linhas));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1474}));
    const auto conta = ContaPorLote(3);
    EXPECT_EQ(conta.count(5), 0u);
    EXPECT_EQ(conta.at(897), 5000);
    EXPECT_EQ(conta.at(898), 5000);
    EXPECT_EQ(conta.at(899), 2000);
    const auto capa = LeCapa(s, 3, 898);
    ASSERT_TRUE(capa);
    EXPECT_EQ(capa->Descricao, "B) Reposicionamento em 03/2024");
    EXPECT_EQ(capa->Dia, 1);
    EXPECT_EQ(capa->Situacao, "A");
    EXPECT_EQ(capa->Partida, "M");
    // Day order: the first batch holds the earliest days.
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("MêsLoteDia");
    t.Seek("=", {db::Valor(3), db::Valor(899)});
    EXPECT_EQ(t.Campo(L::Dia).ComoLong(), 24);
}

// The messages, with a step of the test run when one number is shown (another station typing
// while this one's question is open).
class MensagensComPasso : public ServicoMensagensRoteiro {
public:
    int numero = 0;
    std::function<void()> passo;
    int MostraMensagem(int n, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override {
        if (n == numero && passo) passo();
        return ServicoMensagensRoteiro::MostraMensagem(n, t1, t2, t3);
    }
};

// The move waits for no one: while another station runs a process on the company it is refused at
// once (5293); and the targets are checked again once the company is held, so an entry typed into
// a target batch while the question was open is caught. Nothing is moved in either case.
TEST_F(ReposicionamentoTeste, OutraEstacaoTravaOuDigitaNoLoteDestino) {
    Sessao& s = *sessao;
    Entradas(3, 5, 6000);
    const auto p = ProcuraLoteExcedente(s, 5000);
    ASSERT_TRUE(p);
    const auto linhas = Digitadas(*p);
    ASSERT_EQ(linhas.size(), 2u);
    Sessao outra;
    raiz.Prepara(outra);
    outra.FonteAtual = s.FonteAtual;
    outra.CodigoUsuario = "0002";
    {
        TravaEscrita daOutra = TomaTravaEscrita(outra);
        ASSERT_TRUE(daOutra);
        mensagens.Limpa();
        EXPECT_FALSE(ReposicionaLancamentos(s, 3, 5, linhas));
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1474, 5293}));
        EXPECT_EQ(ContaPorLote(3), (std::map<int, long>{{5, 6000}}));
    }
    MensagensComPasso comPasso;
    comPasso.respostaPadrao = RespostaSim;
    comPasso.numero = 1474;
    comPasso.passo = [&] { IncluiLancamento(3, 2, std::stoi(linhas[1].Lote), kCaixa, kSalarios, 1.0); };
    s.Mensagens = &comPasso;
    EXPECT_FALSE(ReposicionaLancamentos(s, 3, 5, linhas));
    s.Mensagens = &mensagens;
    EXPECT_EQ(comPasso.Numeros(), (std::vector<int>{1474, kMensagemLoteComLancamentos}));
    EXPECT_EQ(ContaPorLote(3), (std::map<int, long>{{5, 6000}, {std::stoi(linhas[1].Lote), 1}}));
    EXPECT_FALSE(s.Fonte.BancoLancamentos->Exclusivo());
}

TEST_F(ReposicionamentoTeste, MaisUmQueOLimiteETresMilEmDois) {
    Sessao& s = *sessao;
    IncluiCapa(1, 0);
    Entradas(1, 0, 5001);
    const auto p = ProcuraLoteExcedente(s, 5000);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Lote, 0);
    ASSERT_EQ(p->Linhas.size(), 2u);
    EXPECT_EQ(p->Linhas[0].Registros, 5000);
    EXPECT_EQ(p->Linhas[1].Registros, 1);
    EXPECT_EQ(p->Descricao, "Lote 0");
    EXPECT_EQ(p->Linhas[0].Lote, 898);
    s.BancoConvertido = true;
    mensagens.Limpa();
    EXPECT_FALSE(ProcuraLoteExcedente(s, 5000));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{204}));
}

// A balanced batch of 6,001 one-sided lines (D 3,00 against C 1,50 twice, then 2,999 pairs of
// D 1,00 and C 1,00) over the limit of 5,000: the first new batch ends at its last balanced point
// below the limit (4,999 lines), so both new batches balance, nothing is named open, and the
// batch's cover, with nothing left in it, is removed.
TEST_F(ReposicionamentoTeste, LoteEquilibradoCortadoEmPontoEquilibrado) {
    Sessao& s = *sessao;
    IncluiCapa(3, 5);
    std::vector<std::pair<std::string, double>> lados{{"D", 3.0}, {"C", 1.5}, {"C", 1.5}};
    for (int i = 0; i < 2999; ++i) lados.insert(lados.end(), {{"D", 1.0}, {"C", 1.0}});
    Lados(3, 5, 10, lados);
    const auto p = ProcuraLoteExcedente(s, 5000);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Linhas.size(), 2u);
    EXPECT_EQ(p->Linhas[0].Registros, 4999);
    EXPECT_EQ(p->Linhas[1].Registros, 1002);
    mensagens.Limpa();
    ASSERT_TRUE(ReposicionaLancamentos(s, 3, 5, Digitadas(*p)));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1474}));
    for (const LinhaReposicao& l : p->Linhas) {
        const TotaisLote t = SomaLote(s, 3, l.Lote);
        EXPECT_GT(t.Debito, 0) << l.Lote;
        EXPECT_EQ(t.Debito, t.Credito) << l.Lote;
    }
    EXPECT_FALSE(LeCapa(s, 3, 5));
    EXPECT_EQ(ContaPorLote(3).count(5), 0u);
}

// The batch with no balanced point below the limit (6,000 debits of 1,00 against one credit of
// 6.000,00 at its end) is cut by count as before; the two new batches it leaves open are named
// when the move ends. An entry typed into the batch after the proposal stays there, and the
// batch's cover is brought to it.
TEST_F(ReposicionamentoTeste, LoteSemPontoEquilibradoCortadoPorContagemENomeado) {
    Sessao& s = *sessao;
    IncluiCapa(3, 5);
    std::vector<std::pair<std::string, double>> lados(6000, {"D", 1.0});
    lados.emplace_back("C", 6000.0);
    Lados(3, 5, 10, lados);
    const auto p = ProcuraLoteExcedente(s, 5000);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Linhas.size(), 2u);
    EXPECT_EQ(p->Linhas[0].Registros, 5000);
    EXPECT_EQ(p->Linhas[1].Registros, 1001);
    Lados(3, 5, 28, {{"D", 7.0}, {"C", 7.0}});
    mensagens.Limpa();
    ASSERT_TRUE(ReposicionaLancamentos(s, 3, 5, Digitadas(*p)));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1474, kMensagemLotesAbertosReposicao}));
    EXPECT_EQ(mensagens.chamadas.back().textos, (std::vector<std::string>{"005", "898, 899", ""}));
    EXPECT_EQ(ContaPorLote(3), (std::map<int, long>{{5, 2}, {898, 5000}, {899, 1001}}));
    const auto capa = LeCapa(s, 3, 5);
    ASSERT_TRUE(capa);
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 7);
    EXPECT_DOUBLE_EQ(capa->TotalCredito, 7);
    EXPECT_DOUBLE_EQ(capa->Valor, 7);
    EXPECT_EQ(capa->Situacao, "F");
}

// A batch open in the source leaves its difference in a new batch, and the message after the move
// says which cut left batches open. 3/5: 2,999 pairs of D 1,00 and C 1,00, then D 5,00: cut at its
// balanced points, only the last new batch is open, by the batch's own 5,00 (5570). 4/5: 6,000
// debits of 1,00, then a credit of 5.000,00: no balanced point within the limit (a cut by count)
// and open by 1.000,00 itself, both new batches open (5571).
TEST_F(ReposicionamentoTeste, LoteAbertoNaOrigemDizComoFoiCortado) {
    Sessao& s = *sessao;
    std::vector<std::pair<std::string, double>> pares;
    for (int i = 0; i < 2999; ++i) pares.insert(pares.end(), {{"D", 1.0}, {"C", 1.0}});
    pares.emplace_back("D", 5.0);
    std::vector<std::pair<std::string, double>> debitos(6000, {"D", 1.0});
    debitos.emplace_back("C", 5000.0);
    struct Caso {
        int mes;
        const std::vector<std::pair<std::string, double>>& lados;
        int mensagem;
        std::string abertos;
    };
    const Caso casos[] = {
        {3, pares, kMensagemUltimoLoteAbertoReposicao, "899"},
        {4, debitos, kMensagemLotesAbertosLoteAbertoReposicao, "898, 899"},
    };
    for (const Caso& c : casos) {
        IncluiCapa(c.mes, 5);
        Lados(c.mes, 5, 10, c.lados);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        const auto p = ProcuraLoteExcedente(s, 5000);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->Mes, c.mes);
        mensagens.Limpa();
        ASSERT_TRUE(ReposicionaLancamentos(s, c.mes, 5, Digitadas(*p)));
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1474, c.mensagem}));
        EXPECT_EQ(mensagens.chamadas.back().textos, (std::vector<std::string>{"005", c.abertos, ""}));
    }
}

// ---- periodic functions window, batch 995, results

TEST_F(ReposicionamentoTeste, LotesReservadosECapa995) {
    Sessao& s = *sessao;
    s.DiasMesAtual = 31;
    IncluiCapa(3, 5);
    IncluiCapa(3, 995);
    IncluiCapa(3, 992);
    IncluiCapa(4, 993);
    std::vector<int> lotes;
    for (const RegistroCapa& c : ListaLotesReservados(s, 3)) lotes.push_back(c.Lote);
    EXPECT_EQ(lotes, (std::vector<int>{992, 995}));
    // Cover 995 without entries goes; entries without a cover bring one.
    EXPECT_EQ(AjustaCapaLote995(s), -1);
    EXPECT_FALSE(LeCapa(s, 3, 995));
    const long r = IncluiLancamento(3, 2, 995, kCaixa, kSalarios, 5);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(r)});
    t.Edit();
    t.Define(L::Deletado, db::Valor("S"));  // a marked entry counts
    t.Update();
    EXPECT_EQ(AjustaCapaLote995(s), 1);
    const auto capa = LeCapa(s, 3, 995);
    ASSERT_TRUE(capa);
    EXPECT_EQ(capa->Descricao, "Após Apuração - " + s.NomesMeses[3]);
    EXPECT_EQ(capa->Dia, 31);
    EXPECT_EQ(capa->Situacao, "A");
    EXPECT_EQ(capa->Partida, "M");
    EXPECT_EQ(AjustaCapaLote995(s), 0);

    // The reserved covers' sums run in a closed month; a cell edit of a cover above 990.
    s.MesesFechados[3] = true;
    const auto somas = SomatoriaCapas(s, {995}, true, false);
    ASSERT_TRUE(somas);
    EXPECT_EQ((*somas)[0].Situacao, "F");
    EXPECT_DOUBLE_EQ((*somas)[0].TotalDebito, 0);
    EXPECT_TRUE(GravaCelulaCapa(s, 995, 3, "5", true));
    EXPECT_FALSE(GravaCelulaCapa(s, 995, 3, "32", true));
    EXPECT_FALSE(GravaCelulaCapa(s, 5, 3, "5", true));
    EXPECT_EQ(LeCapa(s, 3, 995)->Dia, 5);
}

TEST_F(ReposicionamentoTeste, JanelaDoLote995) {
    Sessao& s = *sessao;
    s.DiasMesAtual = 31;
    CapaLote995 c = LeCapaLote995(s);
    EXPECT_FALSE(c.Existe);
    EXPECT_EQ(c.Dia, 31);
    EXPECT_EQ(c.Descricao, "Lançamentos Após Apuração: " + s.NomesMeses[3]);
    c.Valor = 10;
    ASSERT_TRUE(GravaCapaLote995(s, c));
    auto capa = LeCapa(s, 3, 995);
    ASSERT_TRUE(capa);
    EXPECT_EQ(capa->Situacao, "F");
    EXPECT_EQ(capa->Partida, "M");
    // An existing cover keeps its totals and status.
    db::Tabela& t = *s.Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(3), db::Valor(995)});
    t.Edit();
    t.Define(CP::Situacao, db::Valor("A"));
    t.Define(CP::TotalDebito, db::Valor(7.0));
    t.Update();
    c = LeCapaLote995(s);
    EXPECT_TRUE(c.Existe);
    c.Dia = 4;
    c.Descricao = std::string(50, 'x');
    ASSERT_TRUE(GravaCapaLote995(s, c));
    capa = LeCapa(s, 3, 995);
    EXPECT_EQ(capa->Dia, 4);
    EXPECT_EQ(capa->Descricao, std::string(40, 'x'));
    EXPECT_EQ(capa->Situacao, "A");
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 7);
}

// The window of batch 995's cover saved while another station, inside its write, takes the cover
// away or makes it, and commits as the save waits for the company: the cover is looked for inside
// the save's write, and the save goes in as the cover then stands (made again, or written over),
// with no database error.
TEST_F(ReposicionamentoTeste, JanelaDoLote995GravadaComoACapaEstaNaGravacao) {
    Sessao& s = *sessao;
    s.DiasMesAtual = 31;
    for (const bool existia : {true, false}) {
        SCOPED_TRACE(existia ? "the cover taken away" : "the cover made");
        db::Tabela& t = *s.Fonte.TabCapaLote;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(3), db::Valor(995)});
        if (!t.NoMatch()) t.Delete();
        if (existia) {
            CapaLote995 antes = LeCapaLote995(s);
            ASSERT_TRUE(GravaCapaLote995(s, antes));
        }
        CapaLote995 c = LeCapaLote995(s);
        ASSERT_EQ(c.Existe, existia);
        c.Dia = 7;
        c.Valor = 12;
        s.Conexao->LiberaLeituras();
        bool naEspera = false;
        EXPECT_TRUE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& o) {
                db::Tabela& capa = *o.Fonte.TabCapaLote;
                capa.Index("PrimaryKey");
                capa.Seek("=", {db::Valor(3), db::Valor(995)});
                if (existia) {
                    if (capa.NoMatch()) return false;
                    capa.Delete();
                    return true;
                }
                if (!capa.NoMatch()) return false;
                capa.AddNew();
                capa.Define(CP::Mes, db::Valor(3));
                capa.Define(CP::Lote, db::Valor(995));
                capa.Define(CP::Descricao, db::Valor("Da outra estação"));
                capa.Define(CP::Dia, db::Valor(2));
                capa.Define(CP::Valor, db::Valor(1.0));
                capa.Define(CP::TotalDebito, db::Valor(0.0));
                capa.Define(CP::TotalCredito, db::Valor(0.0));
                capa.Define(CP::Situacao, db::Valor("F"));
                capa.Define(CP::Deletado, db::Valor("N"));
                capa.Define(CP::Partida, db::Valor("M"));
                capa.Update();
                return true;
            },
            [&] { return GravaCapaLote995(s, c); }, &naEspera));
        EXPECT_TRUE(naEspera);
        EXPECT_TRUE(erros.registros.empty());
        erros.registros.clear();
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        const auto capa = LeCapa(s, 3, 995);
        ASSERT_TRUE(capa);
        EXPECT_EQ(capa->Dia, 7);
        EXPECT_DOUBLE_EQ(capa->Valor, 12);
        EXPECT_EQ(capa->Descricao, c.Descricao);
    }
}

TEST_F(ReposicionamentoTeste, ResultadosDoAno) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 150);
    ASSERT_TRUE(ExecutaApuracao(s, *std::make_unique<ParametrosApuracao>(Parametros(3))));
    EXPECT_EQ(ContaInicialResultados(s, kLoteApuracao), "2.1");
    EXPECT_EQ(ContaInicialResultados(s, kLoteProvisao), "");
    EXPECT_EQ(TituloResultados(994), "Resultado da correção do patrimônio");
    std::string descricao;
    const auto r = ResultadosConta(s, kLoteApuracao, "2.1", &descricao);
    ASSERT_TRUE(r);
    EXPECT_TRUE((*r)[3].TemCapa);
    EXPECT_EQ((*r)[3].Dia, 31);
    EXPECT_DOUBLE_EQ((*r)[3].Saldo, -150);
    EXPECT_FALSE((*r)[4].TemCapa);
    EXPECT_EQ(DescricaoResultados("   CONTA 2.1 "), "Conta 2.1");
    EXPECT_TRUE(ResultadosConta(s, kLoteApuracao, "10004"));  // reduced code
    EXPECT_FALSE(ResultadosConta(s, kLoteApuracao, "99999"));
}

}  // namespace
}  // namespace ledra::teste
