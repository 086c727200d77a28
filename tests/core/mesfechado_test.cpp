#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/CaminhoDeVolta.h"
#include "core/MesFechado.h"
#include "core/RegistroCaminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {

// Without a journal there is no result closing to undo: the refusal names the closed months and
// the padlock (the road through the closings is held by the closing's tests).
TEST(VerificaMesFechado, ClosedMonthsBlockThisMonthOrTheLaterOnes) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 5;
    s.AnoAtual = 2026;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento).";
    const std::string depois5 =
        "Existe mês posterior fechado (09/2026): a alteração não é permitida.\n\nPara alterar 05/2026, abra esse mês" +
        cadeado;
    struct Caso {
        bool soEsteMes;
        int mes;
        bool bloqueado;
        int mensagem;  // 0: none
        std::string texto;
    } casos[] = {
        {true, 5, false, 0, ""},
        {false, 5, true, 1460, depois5},
        {false, 10, false, 0, ""},
        {true, 3, true, 1461, "Mês fechado (03/2026): a alteração não é permitida.\n\nPara alterar 03/2026, abra o mês" + cadeado},
        {false, 0, true, 1460, depois5},  // month 0 stands for the active month, 5
        {true, 0, false, 0, ""},
        {false, -3, true, 1460, depois5},
        {true, 9, true, 1461, "Mês fechado (09/2026): a alteração não é permitida.\n\nPara alterar 09/2026, abra o mês" + cadeado},
        {false, 12, false, 0, ""},
        {false, 1, true, 1460,
         "Existe mês posterior fechado (03 e 09/2026): a alteração não é permitida.\n\nPara alterar 01/2026, abra esses "
         "meses" + cadeado},
        // the month itself closed: the guard says so, not that a later month is closed; a change
        // that carries on needs the later closed months open too
        {false, 9, true, 1461, "Mês fechado (09/2026): a alteração não é permitida.\n\nPara alterar 09/2026, abra o mês" + cadeado},
        {false, 3, true, 1461,
         "Mês fechado (03/2026): a alteração não é permitida.\n\nPara alterar 03/2026, abra os meses 03 e 09/2026" + cadeado},
    };
    for (const Caso& c : casos) {
        for (bool quieto : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.soEsteMes << " " << c.mes << " quiet " << quieto);
            mensagens.Limpa();
            EXPECT_EQ(VerificaMesFechado(s, c.soEsteMes, c.mes, quieto), c.bloqueado);
            EXPECT_EQ(MensagemMesFechado(s, c.soEsteMes, c.mes), c.mensagem);
            const std::vector<int> esperado =
                quieto || c.mensagem == 0 ? std::vector<int>{} : std::vector<int>{c.mensagem};
            EXPECT_EQ(mensagens.Numeros(), esperado);
            if (!mensagens.chamadas.empty()) { EXPECT_EQ(mensagens.chamadas[0].texto, c.texto); }
            // A routine that judged quietly shows the same text through the one routine.
            if (quieto && c.mensagem != 0) {
                MostraMensagemMesFechado(s, c.mensagem, c.mes, c.soEsteMes);
                ASSERT_EQ(mensagens.chamadas.size(), 1u);
                EXPECT_EQ(mensagens.chamadas[0].texto, c.texto);
            }
        }
    }
}

// Message 1463 of a process that needs the year's months open names them and the padlock.
TEST(VerificaMesFechado, OProcessoDoAnoNomeiaOsMesesFechados) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 4;
    s.AnoAtual = 2026;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    MostraMensagemMesesFechadosAno(s);
    MostraMensagemMesesFechadosAno(s, 3);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1463, 1463}));
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "Existe mês fechado no ano (03 e 09/2026): o processo não pode ser executado.\n\nPara executá-lo, abra "
              "esses meses pelo cadeado do período (Seleção > Período de lançamento).");
    EXPECT_EQ(mensagens.chamadas[1].texto,
              "Existe mês fechado no ano (03/2026): o processo não pode ser executado.\n\nPara executá-lo, abra "
              "esse mês pelo cadeado do período (Seleção > Período de lançamento).");
}

// A refusal reaches the offer of the way back, which the closing's layer runs, through the
// session's hook alone: without it nothing follows the refusal's text; with it, each refusal hands
// it, once its text is shown, the closed months to open and the month to change (0: the earliest).
TEST(VerificaMesFechado, ARecusaOfereceOCaminhoPeloGanchoDaSessao) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 4;
    s.AnoAtual = 2026;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    MostraMensagemMesFechado(s, 1461, 3, true);
    MostraMensagemMesesFechadosAno(s);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1461, 1463}));

    struct Oferta {
        std::vector<int> abrir;
        int mes;
        std::size_t mostradas;  // the messages shown when it was asked
    };
    std::vector<Oferta> ofertas;
    s.OfertaCaminho = [&](Sessao& sessao, const std::vector<int>& abrir, int mes, bool*) {
        EXPECT_EQ(&sessao, &s);
        ofertas.push_back({abrir, mes, mensagens.chamadas.size()});
        return false;
    };
    mensagens.Limpa();
    MostraMensagemMesFechado(s, 1461, 3, true);
    MostraMensagemMesFechado(s, 1460, 1, false);
    MostraMensagemMesesFechadosAno(s);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1461, 1460, 1463}));
    ASSERT_EQ(ofertas.size(), 3u);
    EXPECT_EQ(ofertas[0].abrir, (std::vector<int>{3}));
    EXPECT_EQ(ofertas[0].mes, 3);
    EXPECT_EQ(ofertas[0].mostradas, 1u);
    EXPECT_EQ(ofertas[1].abrir, (std::vector<int>{3, 9}));
    EXPECT_EQ(ofertas[1].mes, 1);
    EXPECT_EQ(ofertas[1].mostradas, 2u);
    EXPECT_EQ(ofertas[2].abrir, (std::vector<int>{3, 9}));
    EXPECT_EQ(ofertas[2].mes, 0);
    EXPECT_EQ(ofertas[2].mostradas, 3u);
}

TEST(VerificaMesFechado, AMonthAboveTwelveIsRefusedNotRead) {
    Sessao s;
    EXPECT_THROW(VerificaMesFechado(s, true, 13, true), std::out_of_range);
    EXPECT_THROW(VerificaMesFechado(s, false, 13, true), std::out_of_range);
}

// ---- the record of the ways back

LancamentoAposApuracao Lancamento(long registro, int mes, int dia, double valor, long debito, long credito,
                                  bool contabilizado = true, bool deletado = false) {
    LancamentoAposApuracao l;
    l.Registro = registro;
    l.Mes = mes;
    l.Dia = dia;
    l.Valor = valor;
    l.CodigoDebito = debito;
    l.CodigoCredito = credito;
    l.Debito = "4.2 Aluguel";
    l.Credito = "1.1 Caixa";
    l.Contabilizado = contabilizado;
    l.Deletado = deletado;
    return l;
}

// The journal a look reads: its entries of batch 995 and its closings, nothing else.
DiarioDoRegistro NoDiario(std::vector<LancamentoAposApuracao> lote995, std::vector<ApuracaoLote992> apuracoes) {
    DiarioDoRegistro d;
    d.Lote995 = std::move(lote995);
    d.Apuracoes = std::move(apuracoes);
    return d;
}
// A way whose hold has a closing to make again (March), asked with June's: every closing is named
// once, in its place.
TEST(VerificaMesFechado, RefazerRetidasNomeiaCadaApuracaoUmaVez) {
    CaminhoDeVolta c;
    c.ARefazer = {{3, 31}};
    EXPECT_EQ(RefazerRetidas(c, 2024), "; faça de novo a apuração de 31/03/2024 (Processo > Apuração de resultado)");
    EXPECT_EQ(FazerDeNovo({{3, 31}, {6, 30}}, 2024, c),
              "faça de novo, nesta ordem, as apurações de 31/03/2024 e 30/06/2024 (Processo > Apuração de resultado)");
}


// The record looked at against the journal: an entry still in its month posted and unmarked (or
// unposted as it was listed) stays, not taken out; one unposted, marked or gone was taken out,
// unless an entry of another number the record does not list stands posted in its place with its
// day, amount and accounts (each such entry taken for one entry of the record only): it was typed
// again and leaves. A closing batch 992 no longer holds is marked undone and is to make again; one
// marked undone that batch 992 holds again leaves; a block left with nothing leaves.
TEST(RegistroCaminhos, ConferidoComODiario) {
    RegistroCaminhos r{2024, 0, {}};
    BlocoRegistrado primeiro{"05/03/2025 14:22:07", 1461, {{3, 31, false}, {6, 30, true}, {12, 31, false}}, {}};
    primeiro.Lancamentos = {Lancamento(10, 12, 31, 1000, 10, 2), Lancamento(11, 12, 31, 1000, 10, 2),
                            Lancamento(12, 3, 31, 50, 10, 2, false), Lancamento(13, 6, 30, 20, 9, 2),
                            Lancamento(14, 6, 30, 30, 9, 2)};
    BlocoRegistrado feito{"06/03/2025 09:00:00", 204, {{9, 30, true}}, {Lancamento(15, 9, 30, 5, 9, 2)}};
    r.Blocos = {primeiro, feito};
    const std::vector<LancamentoAposApuracao> diario{
        Lancamento(20, 12, 31, 1000.004, 10, 2),       // one of the two alike typed again
        Lancamento(21, 12, 31, 1000, 10, 3),           // other accounts: not one of them
        Lancamento(12, 3, 31, 50, 10, 2, false),       // unposted as it was listed
        Lancamento(13, 6, 30, 20, 9, 2, false, true),  // marked
        Lancamento(14, 6, 30, 30, 9, 2),               // as it was
        Lancamento(22, 9, 30, 5, 9, 2),                // typed again
    };
    const ConferenciaRegistro c = ConfereRegistro(r, NoDiario(diario, {{3, 31}, {6, 30}, {9, 30}}));
    EXPECT_EQ(c.Tirados, (std::vector<long>{11, 13}));
    ASSERT_EQ(c.ARefazer.size(), 1u);
    EXPECT_EQ(c.ARefazer[0].Mes, 12);
    EXPECT_TRUE(c.AlgoTirado());
    // The block whose entry was typed again and whose closing was made again is gone.
    ASSERT_EQ(c.Registro.Blocos.size(), 1u);
    std::vector<long> ficam;
    for (const auto& l : c.Registro.Blocos[0].Lancamentos) ficam.push_back(l.Registro);
    EXPECT_EQ(ficam, (std::vector<long>{11, 12, 13, 14}));
    std::vector<std::pair<int, bool>> apuracoes;
    for (const auto& a : c.Registro.Blocos[0].Apuracoes) apuracoes.emplace_back(a.Mes, a.Desfeita);
    EXPECT_EQ(apuracoes, (std::vector<std::pair<int, bool>>{{3, false}, {12, true}}));

    // Typed again at last and 31/12 made again: nothing is left.
    std::vector<LancamentoAposApuracao> depois = diario;
    depois[3] = Lancamento(23, 6, 30, 20, 9, 2);
    depois.push_back(Lancamento(24, 12, 31, 1000, 10, 2));
    const ConferenciaRegistro fim = ConfereRegistro(c.Registro, NoDiario(depois, {{3, 31}, {6, 30}, {9, 30}, {12, 31}}));
    EXPECT_FALSE(fim.AlgoTirado());
    ASSERT_EQ(fim.Registro.Blocos.size(), 1u);  // the entries not taken out still stand in it
    EXPECT_EQ(fim.Registro.Blocos[0].Lancamentos.size(), 2u);
    const ConferenciaRegistro nada = ConfereRegistro(fim.Registro, NoDiario({}, {{3, 31}, {6, 30}, {9, 30}, {12, 31}}));
    EXPECT_EQ(nada.Tirados, (std::vector<long>{12, 14}));
}

// An entry the record lists as posted, by the state the journal holds it in: only posted and
// unmarked is it still in place; unposted, marked (also while still posted, as another program may
// leave it) or gone, it was taken out.
TEST(RegistroCaminhos, EstadoDoLancamentoListado) {
    struct Caso {
        const char* nome;
        std::vector<LancamentoAposApuracao> diario;
        bool tirado;
    };
    const std::vector<Caso> casos{
        {"como listado", {Lancamento(10, 12, 31, 1000, 10, 2)}, false},
        {"descontabilizado", {Lancamento(10, 12, 31, 1000, 10, 2, false)}, true},
        {"descontabilizado e marcado", {Lancamento(10, 12, 31, 1000, 10, 2, false, true)}, true},
        {"marcado ainda contabilizado", {Lancamento(10, 12, 31, 1000, 10, 2, true, true)}, true},
        {"eliminado", {}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RegistroCaminhos r{2024, 0, {{"05/03/2025 14:22:07", 1461, {{12, 31, false}}, {Lancamento(10, 12, 31, 1000, 10, 2)}}}};
        const ConferenciaRegistro c = ConfereRegistro(r, NoDiario(caso.diario, {{12, 31}}));
        EXPECT_EQ(c.Tirados, caso.tirado ? std::vector<long>{10} : std::vector<long>{});
        ASSERT_EQ(c.Registro.Blocos.size(), 1u);
        EXPECT_EQ(c.Registro.Blocos[0].Lancamentos.size(), 1u);
    }
}

// A way that names closings and no entry (a book without batch 995) stays while a closing of it is
// not undone yet (the way may still be followed), and while one undone is not made again; once
// every closing it named is made again, it leaves.
TEST(RegistroCaminhos, CaminhoSemLancamentosFicaAteAsApuracoesFeitasDeNovo) {
    const RegistroCaminhos r{2024, 0, {{"05/03/2025 14:22:07", 1461, {{6, 30, false}, {12, 31, false}}, {}}}};
    const std::vector<ApuracaoLote992> todas{{6, 30}, {12, 31}};
    const ConferenciaRegistro antes = ConfereRegistro(r, NoDiario({}, todas));
    EXPECT_FALSE(antes.AlgoTirado());
    ASSERT_EQ(antes.Registro.Blocos.size(), 1u);
    const ConferenciaRegistro desfeita = ConfereRegistro(antes.Registro, NoDiario({}, {{6, 30}}));
    ASSERT_EQ(desfeita.ARefazer.size(), 1u);
    EXPECT_EQ(desfeita.ARefazer[0].Mes, 12);
    const ConferenciaRegistro ambas = ConfereRegistro(desfeita.Registro, NoDiario({}, {}));
    EXPECT_EQ(ambas.ARefazer.size(), 2u);
    const ConferenciaRegistro uma = ConfereRegistro(ambas.Registro, NoDiario({}, {{6, 30}}));
    ASSERT_EQ(uma.Registro.Blocos.size(), 1u);
    ASSERT_EQ(uma.ARefazer.size(), 1u);
    EXPECT_EQ(uma.ARefazer[0].Mes, 12);
    EXPECT_TRUE(ConfereRegistro(uma.Registro, NoDiario({}, todas)).Registro.Blocos.empty());
}

// A record written before its entries kept their batch (version 1) reads as such, and its look
// judges each entry by the rule of the entries condemned in batch 995, against its month's closing
// as it stands: December's rent (inside the group closed on 31/12, the year's last closing) goes
// into an ordinary batch; March's, dated on its closing's day, back into batch 995.
TEST(RegistroCaminhos, VersaoSemLoteComumJulgadaNaLeitura) {
    teste::RaizTemporaria raiz;
    const std::filesystem::path arquivo = raiz.Dados() / "Lote 995 a digitar de novo - registro 2024.Txt";
    const RegistroCaminhos r{2024, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}, {12, 31, false}},
                                        {Lancamento(10, 12, 31, 1000, 10, 2), Lancamento(11, 3, 31, 1000, 10, 2)}}}};
    GravaRegistroCaminhos(arquivo, r);
    std::string bytes = teste::RaizTemporaria::LeBytes(arquivo);
    const size_t versao = bytes.find("\"versao\": 5");
    ASSERT_NE(versao, std::string::npos) << bytes;
    bytes.replace(versao, 12, "\"versao\": 1");
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << bytes;
    const std::optional<RegistroCaminhos> lido = LeRegistroCaminhos(arquivo, 2024, 0);
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->SemLoteComum);
    GrupoDaApuracao marco;
    marco.Mes = 3;
    marco.Dia = 31;
    marco.Fechadas = {"3.1", "4.2"};
    marco.Primeira = "3.1";
    marco.Ultima = "4.2";
    GrupoDaApuracao dezembro = marco;
    dezembro.Mes = 12;
    DiarioDoRegistro diario = NoDiario({}, {{3, 31}, {12, 31}});
    diario.Grupos = {{3, marco}, {12, dezembro}};
    const ConferenciaRegistro c = ConfereRegistro(*lido, diario);
    EXPECT_EQ(c.Tirados, (std::vector<long>{10, 11}));
    ASSERT_EQ(c.Registro.Blocos.size(), 1u);
    ASSERT_EQ(c.Registro.Blocos[0].Lancamentos.size(), 2u);
    EXPECT_TRUE(c.Registro.Blocos[0].Lancamentos[0].LoteComum);
    EXPECT_FALSE(c.Registro.Blocos[0].Lancamentos[1].LoteComum);
    EXPECT_FALSE(c.Registro.SemLoteComum);
}

// An entry taken out and not typed back, beside the entries of batch 995 that stand: the first by
// number of its day and accounts with another amount that no way lists, none of its look-alikes
// and none taken for a copy, is named with it (it stays to type); one listed under it leaves once
// it is back, and stays while it is not.
TEST(RegistroCaminhos, LancamentoComOutroValorNomeadoComOListado) {
    LancamentoAposApuracao listado = Lancamento(10, 3, 31, 1000, 10, 2);
    listado.Gemeos = {30};
    struct Caso {
        const char* nome;
        std::vector<LancamentoAposApuracao> diario;
        long par;                     // the copy named with it; 0 for none
        bool tirado = true;
    };
    const std::vector<Caso> casos{
        {"digitado com um centavo a mais", {Lancamento(20, 3, 31, 1000.01, 10, 2)}, 20},
        {"o primeiro pelo número", {Lancamento(21, 3, 31, 999, 10, 2), Lancamento(20, 3, 31, 1000.01, 10, 2)}, 20},
        {"outro dia", {Lancamento(20, 3, 30, 1000.01, 10, 2)}, 0},
        {"outras contas", {Lancamento(20, 3, 31, 1000.01, 10, 3)}, 0},
        {"contas trocadas", {Lancamento(20, 3, 31, 1000.01, 2, 10)}, 0},
        {"marcado", {Lancamento(20, 3, 31, 1000.01, 10, 2, false, true)}, 0},
        {"listado por um caminho", {Lancamento(11, 3, 31, 1000.01, 10, 2)}, 0},
        {"gêmeo que já estava", {Lancamento(30, 3, 31, 1000.01, 10, 2)}, 0},
        {"digitado de novo", {Lancamento(20, 3, 31, 1000, 10, 2), Lancamento(21, 3, 31, 1000.01, 10, 2)}, 0, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const RegistroCaminhos r{2024, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}},
                                            {listado, Lancamento(11, 3, 31, 50, 10, 2)}}}};
        std::vector<LancamentoAposApuracao> diario = k.diario;
        if (k.nome != std::string("listado por um caminho")) diario.push_back(Lancamento(11, 3, 31, 50, 10, 2));
        const ConferenciaRegistro c = ConfereRegistro(r, NoDiario(diario, {{3, 31}}));
        EXPECT_EQ(c.Tirados, k.tirado ? std::vector<long>{10} : std::vector<long>{});
        ASSERT_EQ(c.ComOutroValor.size(), k.par ? 1u : 0u);
        if (!k.par) continue;
        EXPECT_EQ(c.ComOutroValor[0].Listado.Registro, 10);
        EXPECT_EQ(c.ComOutroValor[0].Copia.Registro, k.par);
    }
    // Listed under it by a later way and taken out: it stays while the entry is not back, and
    // leaves with it.
    LancamentoAposApuracao copia = Lancamento(20, 3, 31, 1000.01, 10, 2);
    copia.OutroValorDe = 10;
    const RegistroCaminhos r{2024, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {listado}},
                                       {"05/03/2025 15:00:00", 5887, {{3, 31, false}}, {copia}}}};
    const ConferenciaRegistro antes = ConfereRegistro(r, NoDiario({}, {{3, 31}}));
    EXPECT_EQ(antes.Tirados, (std::vector<long>{10, 20}));
    const ConferenciaRegistro depois = ConfereRegistro(r, NoDiario({Lancamento(40, 3, 31, 1000, 10, 2)}, {{3, 31}}));
    EXPECT_TRUE(depois.Tirados.empty());
    for (const BlocoRegistrado& b : depois.Registro.Blocos) EXPECT_TRUE(b.Lancamentos.empty()) << b.Sob;
    EXPECT_EQ(depois.Situacoes.at(20), SituacaoListado::ComOListado);
}

// Written and read back whole, every field as listed (the texts in any letters); without blocks
// the file goes.
TEST(RegistroCaminhos, GravadoELidoDeNovo) {
    teste::RaizTemporaria raiz;
    const std::filesystem::path arquivo = raiz.Dados() / "Lote 995 a digitar de novo - registro 2024 moeda 2.Txt";
    LancamentoAposApuracao l = Lancamento(7, 12, 31, 777.77, 9, 2, false);
    l.Documento = "RPA 12";
    l.Historico = {"", "Gratificação", "de dezembro 🙂", "Gratificação", ""};
    l.Participante = 12;
    l.CentrosDebito = "01.001 600,00; 01.002 177,77";
    l.OutroValorDe = 5;
    const RegistroCaminhos r{2024, 2, {{"05/03/2025 14:22:07", 1461, {{12, 31, true}}, {l}}}};
    GravaRegistroCaminhos(arquivo, r);
    const std::optional<RegistroCaminhos> lido = LeRegistroCaminhos(arquivo, 2024, 2);
    ASSERT_TRUE(lido);
    ASSERT_EQ(lido->Blocos.size(), 1u);
    const BlocoRegistrado& b = lido->Blocos[0];
    EXPECT_EQ(b.Sob, "05/03/2025 14:22:07");
    EXPECT_EQ(b.Mensagem, 1461);
    ASSERT_EQ(b.Apuracoes.size(), 1u);
    EXPECT_TRUE(b.Apuracoes[0].Desfeita);
    ASSERT_EQ(b.Lancamentos.size(), 1u);
    const LancamentoAposApuracao& x = b.Lancamentos[0];
    EXPECT_EQ(x.Registro, 7);
    EXPECT_EQ(x.Valor, 777.77);
    EXPECT_EQ(x.Historico, l.Historico);
    EXPECT_EQ(x.Documento, "RPA 12");
    EXPECT_EQ(x.Participante, 12);
    EXPECT_EQ(x.CentrosDebito, l.CentrosDebito);
    EXPECT_EQ(x.Debito, l.Debito);
    EXPECT_FALSE(x.Contabilizado);
    EXPECT_EQ(x.CodigoDebito, 9);
    EXPECT_EQ(x.OutroValorDe, 5);
    // Another year or slot is not this record.
    EXPECT_THROW(LeRegistroCaminhos(arquivo, 2024, 0), std::runtime_error);
    GravaRegistroCaminhos(arquivo, RegistroCaminhos{2024, 2, {}});
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_FALSE(LeRegistroCaminhos(arquivo, 2024, 2));
}

}  // namespace
}  // namespace ledra
