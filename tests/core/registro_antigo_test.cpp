// The taking over of a record of the ways back left by the version before the hold: its closings
// undone become held closings, its entries taken out and not typed back go back into batch 995,
// unposted and held, and the file is set aside; answered No, nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/MedidaAposApuracao.h"
#include "core/RegistroAntigo.h"
#include "core/RegistroCaminhos.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "data/ConfiguracaoProcesso.h"
#include "data/Localiza.h"
#include "maintenance/Eliminacao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/LivrosComparados.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace lan = db::campos::Lancamentos;
using db::Valor;

// The record written as this program wrote it, then set to `versao`.
void GravaRegistroDaVersao(const fs::path& arquivo, const RegistroCaminhos& r, int versao) {
    GravaRegistroCaminhos(arquivo, r);
    std::string bytes = RaizTemporaria::LeBytes(arquivo);
    const size_t v = bytes.find("\"versao\": 5");
    ASSERT_NE(v, std::string::npos);
    bytes.replace(v, 12, "\"versao\": " + std::to_string(versao));
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << bytes;
}

class RegistroAntigo : public EmpresaAbertaTeste {
protected:
    static constexpr long kCaixa = 101, kAluguel = 102;

    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        IncluiConta(kCaixa, "10", "1.1", "Caixa", "A");
        IncluiConta(kAluguel, "20", "4.2", "Aluguel", "A");
        IncluiConta(103, "30", "2.3.3.01.0003", "Lucros acumulados", "A");
        // The closing window's settings, which the record does not keep.
        const fs::path config = CaminhoConfiguracaoProcesso(*sessao, "Apuracao");
        fs::create_directories(config.parent_path());
        std::ofstream(config, std::ios::binary)
            << texto::ParaWindows1252("\"2.3.3.01.0003\"\r\n\"3\"\r\n\"4.9\"\r\nApuração do mês\r\n");
        mensagens.Limpa();
    }
    static LancamentoAposApuracao Listado(long registro, int mes, int dia, double valor) {
        LancamentoAposApuracao l;
        l.Registro = registro;
        l.Mes = mes;
        l.Dia = dia;
        l.Valor = valor;
        l.CodigoDebito = kAluguel;
        l.CodigoCredito = kCaixa;
        l.Debito = "4.2 Aluguel";
        l.Credito = "1.1 Caixa";
        l.Historico = {"", "Aluguel", "", "Caixa", ""};
        return l;
    }
    fs::path Arquivo() { return CaminhoRegistroCaminhos(*sessao, kEmpresa, kAno, 0); }
    void GravaRegistro(const RegistroCaminhos& r, int versao) { GravaRegistroDaVersao(Arquivo(), r, versao); }
    void Apaga(long registro) {
        ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
        sessao->Fonte.TabLancamentos->Delete();
    }
    void Define(long registro, int campo, const Valor& v) {
        ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    // "lote/mês/dia/valor/contabilizado/deletado" of an entry; "" when it is gone.
    std::string Estado(long registro) {
        if (!LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true)) return "";
        const db::Tabela& t = *sessao->Fonte.TabLancamentos;
        char b[96];
        std::snprintf(b, sizeof b, "%ld/%ld/%ld/%.2f/%s/%s", static_cast<long>(t.Campo(lan::Lote).ComoLong()),
                      static_cast<long>(t.Campo(lan::Mes).ComoLong()), static_cast<long>(t.Campo(lan::Dia).ComoLong()),
                      t.Campo(lan::Valor).ComoDouble(), t.Campo(lan::Contabilizado).ComoTexto().c_str(),
                      t.Campo(lan::Deletado).ComoTexto().c_str());
        return b;
    }
    static std::string Numero(long r) {
        char b[16];
        std::snprintf(b, sizeof b, "%06ld", r);
        return b;
    }
    fs::path PostoDeLado() { return Arquivo().parent_path() / "Lote 995 a digitar de novo - registro 2024 - posto de lado.Txt"; }
};

// Version 5, March's closing undone: the rent of 1.000,00 taken out and eliminated comes back with
// its number; the one of 500,00 the person typed back as 500,01 (the old look judges it not typed
// back) comes back too, and the person, as the question says, marks and eliminates it: it leaves
// the hold, named, and the copy stands alone.
TEST_F(RegistroAntigo, Versao5AssumidaEOLancamentoJaDigitadoComOutroValorEliminado) {
    const long aluguel = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 1000);
    const long tirado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    const long copia = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500.01);
    Apaga(aluguel);
    Apaga(tirado);
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {Listado(aluguel, 3, 31, 1000), Listado(tirado, 3, 31, 500)}}}}, 5);
    mensagens.respostas = {RespostaSim};

    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);

    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{6008});
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "O arquivo " + Arquivo().string() +
                  ", de uma versão anterior do sistema, guarda um caminho de volta deixado pela metade. Assumi-lo "
                  "agora? As apurações desfeitas e não feitas de novo ficam retidas, para serem feitas de novo, na "
                  "ordem, na janela de apuração: 31/03/2024. Os lançamentos tirados do lote 995 e ainda não "
                  "digitados de novo voltam ao lote 995 do seu mês: retidos, sem contabilizar, até a apuração do mês "
                  "ser feita de novo, que os traz de volta, o " +
                  Numero(aluguel) + " e o " + Numero(tirado) + ".\r\n  " +
                  Numero(aluguel) + " de 31/03/2024, valor 1.000,00, volta contabilizado com a apuração\r\n  " +
                  Numero(tirado) +
                  " de 31/03/2024, valor 500,00, volta contabilizado com a apuração\r\nConfira-os; se algum deles "
                  "já foi digitado de novo, mesmo com outro valor ou em outro lote, marque-o para exclusão e "
                  "elimine-o: ele deixa a retenção. O arquivo é posto de lado com outro nome. Não: nada é feito e o "
                  "arquivo fica onde está.");
    EXPECT_EQ(mensagens.chamadas[0].padrao, RespostaNao);
    EXPECT_FALSE(fs::exists(Arquivo()));
    EXPECT_TRUE(fs::exists(PostoDeLado()));
    EXPECT_EQ(Estado(aluguel), "995/3/31/1000.00/N/N");
    EXPECT_EQ(Estado(tirado), "995/3/31/500.00/N/N");
    EXPECT_EQ(Estado(copia), "995/3/31/500.01/N/N");
    Retencao r = LeRetencao(*sessao);
    ASSERT_EQ(r.Apuracoes.size(), 1u);
    EXPECT_EQ(r.Apuracoes[0].Mes, 3);
    EXPECT_EQ(r.Apuracoes[0].Dia, 31);
    EXPECT_EQ(r.Apuracoes[0].ContaResultado, "2.3.3.01.0003");
    EXPECT_EQ(r.Apuracoes[0].ContaInicial, "3");
    EXPECT_EQ(r.Apuracoes[0].ContaFinal, "4.9");
    EXPECT_EQ(r.Apuracoes[0].Historico, "Apuração do mês");
    ASSERT_EQ(r.Lancamentos.size(), 2u);
    EXPECT_EQ(r.Lancamentos[0].Registro, aluguel);
    EXPECT_TRUE(r.Lancamentos[0].Contabilizado);
    EXPECT_EQ(r.Lancamentos[1].Registro, tirado);

    // Taken once: met again, nothing more is asked.
    mensagens.Limpa();
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    EXPECT_TRUE(mensagens.chamadas.empty());

    // The person's answer to the question: the one typed back already is marked and eliminated.
    Define(tirado, lan::Deletado, Valor("S"));
    Eliminacao e(*sessao);
    EscopoEliminacao escopo;
    escopo.Opcao = OpcaoMesAtivo;
    ASSERT_TRUE(e.EliminaLancamentos(escopo));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{219, 6007}));
    EXPECT_EQ(mensagens.chamadas.back().texto, "Deixaram a retenção, por terem sido eliminados: " + Numero(tirado) +
                                                   " de 31/03/2024, valor 500,00. Não voltam quando a apuração do "
                                                   "seu mês for feita de novo.");
    r = LeRetencao(*sessao);
    ASSERT_EQ(r.Lancamentos.size(), 1u);
    EXPECT_EQ(r.Lancamentos[0].Registro, aluguel);
    EXPECT_EQ(Estado(copia), "995/3/31/500.01/N/N");
}

// Version 1, December's closing undone: an entry begun to be taken out (left unposted) is held
// where it stands; one whose number is now an ordinary entry comes back with a new number, and
// its split, kept only as text, does not come back: the question names both.
TEST_F(RegistroAntigo, Versao1AssumidaComNumeroOcupadoEDivisaoSoEmTexto) {
    const long ficou = IncluiLancamento(12, 31, 995, kAluguel, kCaixa, 300);
    const long ocupado = IncluiLancamento(12, 31, 995, kAluguel, kCaixa, 200);
    Define(ocupado, lan::Lote, Valor(1));  // its number is now an entry of batch 1
    LancamentoAposApuracao comCentros = Listado(ocupado, 12, 31, 200);
    comCentros.CentrosDebito = "01.001 200,00";
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{12, 31, false}}, {Listado(ficou, 12, 31, 300), comCentros}}}}, 1);
    mensagens.respostas = {RespostaSim};

    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);

    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{6008});
    const std::string& texto = mensagens.chamadas[0].texto;
    EXPECT_NE(texto.find("na janela de apuração: 31/12/2024. "), std::string::npos) << texto;
    EXPECT_NE(texto.find("\r\n  " + Numero(ficou) + " de 31/12/2024, valor 300,00, volta contabilizado com a apuração\r\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("\r\n  " + Numero(ocupado) +
                         " de 31/12/2024, valor 200,00, volta contabilizado com a apuração; com um número novo, pois "
                         "o " +
                         Numero(ocupado) +
                         " é hoje de outro lançamento; sem a divisão por centros de custo, que o registro guardava "
                         "só como texto (débito: 01.001 200,00): refaça-a na ficha\r\n"),
              std::string::npos)
        << texto;
    EXPECT_EQ(Estado(ficou), "995/12/31/300.00/N/N");
    EXPECT_EQ(Estado(ocupado), "1/12/31/200.00/N/N");
    const Retencao r = LeRetencao(*sessao);
    ASSERT_EQ(r.Apuracoes.size(), 1u);
    EXPECT_EQ(r.Apuracoes[0].Mes, 12);
    ASSERT_EQ(r.Lancamentos.size(), 2u);
    EXPECT_EQ(r.Lancamentos[0].Registro, ficou);
    const long novo = r.Lancamentos[1].Registro;
    EXPECT_GT(novo, ocupado);
    EXPECT_EQ(Estado(novo), "995/12/31/200.00/N/N");
    EXPECT_FALSE(fs::exists(Arquivo()));
}

// A record left after March's closing was made again, a change of 111,11 in the month's result
// before it, and the transfer of the result on from 2.3.3.01.0003 not yet typed back: what it
// carries is the rule's (equal to the result the record shows, it carries the result; the one entry
// that left the account at 0,00 beside a dividend that stands, it carries the rest), asked with
// 5991; it comes back measured against the closing that stands, posted, and the destination ends at
// 0,00 (a rest turned to the other side moves it on with its sides swapped); the question names
// the old and the new amount only where they differ. Made into another account, the closing brings
// nothing into 2.3.3.01.0003 and the transfer comes back unposted, named, nothing asked. Records of
// version 5 and of version 4 alike.
TEST_F(RegistroAntigo, TransferenciaDeApuracaoFeitaDeNovoVoltaMedidaPelaApuracaoQueEsta) {
    constexpr long kDestino = 103, kReceita = 104, kDividendos = 105, kReserva = 106;
    IncluiConta(kReceita, "40", "3.1", "Receita", "A");
    IncluiConta(kDividendos, "50", "2.1.9", "Dividendos a pagar", "A");
    IncluiConta(kReserva, "60", "2.3.3.01.0001", "Reserva de lucros", "A");
    struct Caso {
        int versao;
        int medida;
        long apuradaPara;  // the account the closing made again brings the result into
        double listado;    // the transfer as the record lists it, before the change
        double dividendo;  // a dividend standing posted on the destination (0: none)
        const char* linha; // how 6008 names it, after its number
        const char* estado;
    };
    const Caso casos[] = {
        {5, MedidaResultado, kDestino, 408670.40, 0,
         " de 31/03/2024, valor 408.670,40, volta contabilizado, medido pela apuração do mês, feita de novo: de "
         "408.670,40 para 408.559,29",
         "995/3/31/408559.29/S/N"},
        {4, MedidaResultado, kDestino, 408670.40, 0,
         " de 31/03/2024, valor 408.670,40, volta contabilizado, medido pela apuração do mês, feita de novo: de "
         "408.670,40 para 408.559,29",
         "995/3/31/408559.29/S/N"},
        {5, MedidaSaldo, kDestino, 407170.40, 1500,
         " de 31/03/2024, valor 407.170,40, volta contabilizado, medido pela apuração do mês, feita de novo: de "
         "407.170,40 para 407.059,29",
         "995/3/31/407059.29/S/N"},
        {4, MedidaSaldo, kDestino, 407170.40, 1500,
         " de 31/03/2024, valor 407.170,40, volta contabilizado, medido pela apuração do mês, feita de novo: de "
         "407.170,40 para 407.059,29",
         "995/3/31/407059.29/S/N"},
        {5, MedidaResultado, kReserva, 408670.40, 0,
         " de 31/03/2024, valor 408.670,40, volta sem contabilizar: a apuração do mês, feita de novo, não traz mais "
         "resultado para a conta 2.3.3.01.0003, que ele movimenta. Se ele leva adiante o resultado, elimine-o "
         "(contabilizado como está, ele levaria o resultado duas vezes); se tem valor fixo (um dividendo, por exemplo), "
         "troque nele a conta 2.3.3.01.0003 pela conta para a qual a apuração do mês traz agora o resultado e "
         "contabilize-o. Faça isso antes de fazer de novo a apuração de um mês seguinte",
         "995/3/31/408670.40/N/N"},
        {4, MedidaSaldo, kReserva, 407170.40, 1500,
         " de 31/03/2024, valor 407.170,40, volta sem contabilizar: a apuração do mês, feita de novo, não traz mais "
         "resultado para a conta 2.3.3.01.0003, que ele movimenta. Se ele leva adiante o resultado, elimine-o "
         "(contabilizado como está, ele levaria o resultado duas vezes); se tem valor fixo (um dividendo, por exemplo), "
         "troque nele a conta 2.3.3.01.0003 pela conta para a qual a apuração do mês traz agora o resultado e "
         "contabilize-o. Faça isso antes de fazer de novo a apuração de um mês seguinte",
         "995/3/31/407170.40/N/N"},
        // Measured at what it was: its amount named once.
        {5, MedidaResultado, kDestino, 408559.29, 0,
         " de 31/03/2024, valor 408.559,29, volta contabilizado, medido pela apuração do mês, feita de novo, com o "
         "mesmo valor",
         "995/3/31/408559.29/S/N"},
        {5, MedidaSaldo, kDestino, 407170.40, 410000,
         " de 31/03/2024, valor 407.170,40, volta contabilizado, medido pela apuração do mês, feita de novo: de "
         "407.170,40 para 1.440,71 (lados trocados)",
         "995/3/31/1440.71/S/N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("versão " + std::to_string(c.versao) + ", medida " + std::to_string(c.medida) +
                     (c.apuradaPara == kReserva ? ", apurada para outra conta" : ""));
        Esvazia(*sessao->Fonte.TabLancamentos);
        fs::remove(PostoDeLado());
        mensagens.Limpa();
        // The closing made again, after the change: it brings 408.559,29 (111,11 less than before).
        const long apuracao = IncluiLancamento(3, 31, 992, kReceita, c.apuradaPara, 408559.29);
        Define(apuracao, lan::Contabilizado, Valor("S"));
        std::vector<long> dividendo;
        if (c.dividendo) {
            dividendo.push_back(IncluiLancamento(3, 31, 995, kDestino, kDividendos, c.dividendo));
            Define(dividendo[0], lan::Contabilizado, Valor("S"));
        }
        // The transfer, taken out by the way back and not typed back since.
        const long transferencia = IncluiLancamento(3, 31, 995, kDestino, kReserva, c.listado);
        Apaga(transferencia);
        LancamentoAposApuracao l = Listado(transferencia, 3, 31, c.listado);
        l.CodigoDebito = kDestino;
        l.CodigoCredito = kReserva;
        l.Debito = "2.3.3.01.0003 Lucros acumulados";
        l.Credito = "2.3.3.01.0001 Reserva de lucros";
        l.Historico = {"", "Transferência do resultado", "", "Transferência do resultado", ""};
        l.Medida = c.medida;
        l.ContaMedida = kDestino;
        GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {l}}}}, c.versao);
        mensagens.respostas = {RespostaSim, RespostaSim};

        AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);

        // The one entry that left the destination at 0,00 is asked about as the way's run asks
        // (5991, Sim the default), whatever measure the record gave it; one moving an account the
        // standing closing brings nothing into is not.
        if (c.apuradaPara == kDestino) {
            ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{5991, 6008}));
            EXPECT_EQ(mensagens.chamadas[0].texto,
                      "Medir de novo o lançamento " + Numero(transferencia) +
                          " de 31/03/2024 (débito 2.3.3.01.0003, crédito 2.3.3.01.0001, " +
                          Format(c.listado, "#,##0.00") +
                          "), que " +
                          (c.medida == MedidaResultado && c.dividendo == 0
                               ? "leva adiante o resultado que a apuração de 03/2024 traz para a conta 2.3.3.01.0003"
                               : "leva adiante o que resta na conta 2.3.3.01.0003 no fim de 03/2024, depois de todos "
                                 "os outros lançamentos do mês nela") +
                          "?\n\nSim: ele volta com o valor que a apuração feita de novo der. Não: ele fica retido sem "
                          "medida e volta como foi retido (um dividendo fixo que por acaso é igual ao resultado, por "
                          "exemplo).");
            EXPECT_NE(mensagens.chamadas[0].padrao, RespostaNao);
        } else {
            ASSERT_EQ(mensagens.Numeros(), std::vector<int>{6008});
        }
        const std::string& texto = mensagens.chamadas.back().texto;
        EXPECT_NE(texto.find("na janela de apuração: nenhuma. "), std::string::npos) << texto;
        EXPECT_NE(texto.find("\r\n  " + Numero(transferencia) + c.linha + "\r\n"), std::string::npos) << texto;
        EXPECT_FALSE(fs::exists(Arquivo()));
        EXPECT_EQ(Estado(transferencia), c.estado);
        EXPECT_TRUE(LeRetencao(*sessao).Lancamentos.empty());
        if (c.apuradaPara == kDestino) {
            // A debit balance left (the dividend above the result) is moved on by a credit of it.
            ASSERT_TRUE(LocalizaLancamento(*sessao, 1, transferencia, 0, 0, -1, true));
            EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(lan::Credite).ComoLong(),
                      c.dividendo > 408559.29 ? kDestino : kReserva);
            EXPECT_EQ(std::llround(SaldoNoFimDoMes(*sessao, kEmpresa, kAno, 0, kDestino, 3) * 100), 0);
        }
    }
}

// Answered No (the default): nothing is held, nothing written, and the file stays.
TEST_F(RegistroAntigo, RespondidoNaoNadaMuda) {
    const long tirado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    Apaga(tirado);
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {Listado(tirado, 3, 31, 500)}}}}, 5);
    mensagens.respostas = {RespostaNao};
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{6008});
    EXPECT_TRUE(fs::exists(Arquivo()));
    EXPECT_EQ(Estado(tirado), "");
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// Judged again once the company is held alone: an entry typed back (here, exactly as it was)
// between the question and the take-over is not put back held beside it; 6009 says the journal
// changed and nothing is done.
TEST_F(RegistroAntigo, DiarioMudadoDepoisDaPerguntaNadaMuda) {
    const long tirado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    Apaga(tirado);
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {Listado(tirado, 3, 31, 500)}}}}, 5);
    MensagensComAcao<> outra;
    outra.respostaPadrao = RespostaSim;
    long digitado = 0;
    outra.aoMostrar = [&](int n) {
        if (n == 6008) digitado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    };
    sessao->Mensagens = &outra;
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    sessao->Mensagens = &mensagens;
    ASSERT_EQ(outra.Numeros(), (std::vector<int>{6008, 6009}));
    EXPECT_EQ(outra.chamadas[1].texto, "O arquivo " + Arquivo().string() +
                                           ", de uma versão anterior do sistema, não foi assumido: o diário mudou "
                                           "desde a pergunta. Nada foi alterado e o arquivo fica onde está; ele é "
                                           "assumido da próxima vez que um caminho de volta ou uma leitura da "
                                           "retenção o encontrar.");
    EXPECT_TRUE(fs::exists(Arquivo()));
    EXPECT_EQ(Estado(tirado), "");
    EXPECT_EQ(Estado(digitado), "995/3/31/500.00/N/N");
    EXPECT_FALSE(LeRetencao(*sessao).Lancamento(digitado));
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// The file is set aside after the take-over commits: one met again under its old name (the
// program ended between the two) whose closings and entries the hold already holds is only set
// aside, nothing asked or held twice.
TEST_F(RegistroAntigo, AssumidoEEncontradoDeNovoSoPostoDeLado) {
    const long tirado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    Apaga(tirado);
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {Listado(tirado, 3, 31, 500)}}}}, 5);
    mensagens.respostas = {RespostaSim};
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{6008});
    ASSERT_TRUE(fs::exists(PostoDeLado()));
    fs::rename(PostoDeLado(), Arquivo());
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaSim;
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_FALSE(fs::exists(Arquivo()));
    EXPECT_TRUE(fs::exists(PostoDeLado()));
    EXPECT_EQ(Estado(tirado), "995/3/31/500.00/N/N");
    const Retencao r = LeRetencao(*sessao);
    EXPECT_EQ(r.Apuracoes.size(), 1u);
    EXPECT_EQ(r.Lancamentos.size(), 1u);
}

// The file cannot be set aside once the take-over is committed (a folder took its new name while
// the question was up): the take-over stands, and the error report says why in the program's own
// words; the file is set aside when it is met again, nothing asked or held twice.
TEST_F(RegistroAntigo, NaoPostoDeLadoDepoisDeAssumidoDizPorqueEmPortugues) {
    const long tirado = IncluiLancamento(3, 31, 995, kAluguel, kCaixa, 500);
    Apaga(tirado);
    GravaRegistro({kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false}}, {Listado(tirado, 3, 31, 500)}}}}, 5);
    MensagensComAcao<> caixas;
    caixas.respostaPadrao = RespostaSim;
    caixas.aoMostrar = [&](int n) {
        if (n == 6008) fs::create_directories(PostoDeLado() / "outra");
    };
    sessao->Mensagens = &caixas;
    erros.registros.clear();
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    sessao->Mensagens = &mensagens;
    EXPECT_EQ(caixas.Numeros(), std::vector<int>{6008});
    EXPECT_EQ(Estado(tirado), "995/3/31/500.00/N/N");
    ASSERT_EQ(erros.registros.size(), 1u);
    const std::string& texto = erros.registros[0].descricao;
    EXPECT_NE(texto.find("Não foi possível pôr de lado o arquivo"), std::string::npos) << texto;
    EXPECT_NE(texto.find("ele é posto de lado da próxima vez que for encontrado"), std::string::npos) << texto;
    EXPECT_NE(texto.find(": o caminho é o de uma pasta"), std::string::npos) << texto;
    EXPECT_TRUE(fs::exists(Arquivo()));

    fs::remove_all(PostoDeLado());
    mensagens.Limpa();
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_FALSE(fs::exists(Arquivo()));
    EXPECT_EQ(LeRetencao(*sessao).Lancamentos.size(), 1u);
}

// ---- a record left by the old road, taken over, against the book corrected before its closings

// The person who typed batch 995: asked of one of those entries first (5991, 6040), Sim when it
// was typed as the rest, Não when typed at a fixed amount; every other question Sim.
class QuemDigitou : public ServicoMensagensRoteiro {
public:
    std::set<long> fixos;
    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
        bool fixo = false;
        for (long x : fixos) fixo = fixo || t1.find("lançamento " + Numero(x) + " ") == 2;
        respostas.push_front((numero == 5991 || numero == 6040) && fixo ? RespostaNao : RespostaSim);
        return ServicoMensagensRoteiro::MostraMensagem(numero, t1, t2, t3);
    }
    static std::string Numero(long r) {
        char b[16];
        std::snprintf(b, sizeof b, "%06ld", r);
        return b;
    }
};

enum class Fechamentos { Mensais, UmaVez };
enum class Ordem { DividendoPrimeiro, RestoPrimeiro };
// Which entry the record lists as carrying the rest: the one typed so, or the dividend (as a
// version that weighed by number order could list it).
enum class MedidaDoRegistro { NoResto, NoDividendo, Nenhuma };

struct Estrada {
    int versao;
    Fechamentos fechamentos;
    Ordem ordem;
    MedidaDoRegistro medida;
    bool retida = false;  // the old road left the closing undone, not made again yet
};

class RegistroAntigoLivros : public CaminhoDeVoltaTeste {
protected:
    static constexpr long kLucros = 12, kDividendos = 13, kReserva = 14;
    static constexpr double kDividendo = 150.0;

    void SetUp() override {
        CaminhoDeVoltaTeste::SetUp();
        Prepara();
    }
    void TearDown() override {
        sessao->Mensagens = &mensagens;
        CaminhoDeVoltaTeste::TearDown();
    }
    void Prepara() {
        Conta(kLucros, "2.2", "A", "C");
        Conta(kDividendos, "2.3", "A", "C");
        Conta(kReserva, "2.4", "A", "C");
        quem.fixos.clear();
        quem.respostaPadrao = RespostaSim;
        contaResultado = "2.1";
        // The closing window's settings, which the record does not keep.
        const fs::path config = CaminhoConfiguracaoProcesso(*sessao, "Apuracao");
        fs::create_directories(config.parent_path());
        std::ofstream(config, std::ios::binary | std::ios::trunc)
            << texto::ParaWindows1252("\"2.1\"\r\n\"3\"\r\n\"4.2\"\r\nApuração do Resultado\r\n");
    }
    // The company emptied, as before the first book.
    void DeNovo() {
        Sessao& s = *sessao;
        PlanoDaEmpresa();
        Esvazia(*s.Fonte.TabCapaLote);
        fs::remove(CaminhoRegistroPostoDeLado(Arquivo()));
        for (int m = 1; m <= 12; ++m) s.MesesFechados[static_cast<size_t>(m)] = false;
        GravaFechamento(s, s.AnoAtual);
        Prepara();
    }
    fs::path Arquivo() { return CaminhoRegistroCaminhos(*sessao, kEmpresa, kAno, 0); }
    static std::vector<int> Apuracoes(Fechamentos f) {
        return f == Fechamentos::Mensais ? std::vector<int>{1, 2, 3} : std::vector<int>{12};
    }
    int UltimoDia(int mes) { return UltimoDiaMes(MesAnoApuracao(*sessao, mes)); }
    // The year's ordinary entries: sales, salaries and the rent split by centre.
    void Movimento() {
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000.0 + 10 * m);
            Posta(m, kSalarios, kCaixa, 300.0);
            Posta(m, kAluguel, kCaixa, 100.0, {{"01.001", 60.0}, {"01.002", 40.0}});
        }
    }
    // The change: March's salaries, 111,11 more.
    void Mudanca() { Posta(3, kSalarios, kCaixa, 111.11); }
    // An entry of batch 995 on its month's last day, posted.
    long Lanca(int mes, long deb, long cred, double valor) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, UltimoDia(mes), kLoteAposApuracao, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        t.Seek("=", {db::Valor(r)});
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return r;
    }
    // Batch 995 after the closing of `mes`: the dividend and what it leaves of the result, moved on
    // to retained earnings, in `ordem`; `resto` false: the dividend alone.
    void DepoisDaApuracao(int mes, Ordem ordem, bool resto = true) {
        const double r = std::round((Saldo(kResultado, mes) - kDividendo) * 100) / 100;
        if (ordem == Ordem::RestoPrimeiro && resto) restos.push_back(Lanca(mes, kResultado, kLucros, r));
        quem.fixos.insert(Lanca(mes, kResultado, kDividendos, kDividendo));
        if (ordem == Ordem::DividendoPrimeiro && resto) restos.push_back(Lanca(mes, kResultado, kLucros, r));
    }
    void Livro(Fechamentos f, Ordem ordem, bool corrigidoAntes, bool resto = true) {
        Movimento();
        if (corrigidoAntes) Mudanca();
        for (int m : Apuracoes(f)) {
            ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
            DepoisDaApuracao(m, ordem, resto);
        }
    }
    // The old road, left half done: batch 995 of the closing of `mes` taken out (unposted and
    // deleted) as the record lists it, the closing undone, the change typed, the closing made
    // again (into `contaResultado`); nothing typed back. The entries as the record lists them.
    std::vector<LancamentoAposApuracao> PeloCaminhoAntigo(int mes, bool refaz = true) {
        Sessao& s = *sessao;
        std::vector<LancamentoAposApuracao> listados;
        for (const auto& x : Lote(mes, kLoteAposApuracao)) {
            LancamentoAposApuracao l;
            l.Registro = x.registro;
            l.Mes = mes;
            l.Dia = x.dia;
            l.Valor = x.valor;
            l.CodigoDebito = x.debite;
            l.CodigoCredito = x.credite;
            l.Debito = Numero(x.debite) + " Conta " + Numero(x.debite);
            l.Credito = Numero(x.credite) + " Conta " + Numero(x.credite);
            EXPECT_TRUE(LocalizaLancamento(s, 1, x.registro, 0, 0, -1, true));
            db::Tabela& t = *s.Fonte.TabLancamentos;
            l.Historico = {"", t.Campo(L::HstDebi1).ComoTexto(), t.Campo(L::HstDebi2).ComoTexto(),
                           t.Campo(L::HstCred1).ComoTexto(), t.Campo(L::HstCred2).ComoTexto()};
            l.Contabilizado = true;
            FalhaSaldos falha;
            EXPECT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha)) << falha.texto;
            EXPECT_TRUE(LocalizaLancamento(s, 1, x.registro, 0, 0, -1, true));
            t.Delete();
            listados.push_back(l);
        }
        // The months opened, as the old road had the person open them.
        for (int m = mes; m <= 12; ++m) s.MesesFechados[static_cast<size_t>(m)] = false;
        GravaFechamento(s, s.AnoAtual);
        const std::string feitaPara = contaResultado;
        contaResultado = "2.1";
        EXPECT_TRUE(Executa(mes, ModoDesapurar)) << ::testing::PrintToString(mensagens.Numeros());
        Mudanca();
        contaResultado = feitaPara;
        if (refaz) {
            EXPECT_TRUE(Executa(mes, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
        }
        return listados;
    }
    std::string Numero(long codigo) {
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(codigo)});
        return p.NoMatch() ? std::to_string(codigo) : p.Campo(P::Conta).ComoTexto();
    }
    // "lote/mês/dia/débito/crédito/valor/contabilizado/deletado" of an entry; "" when it is gone.
    std::string Estado(long registro) {
        if (!LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true)) return "";
        const db::Tabela& t = *sessao->Fonte.TabLancamentos;
        char b[128];
        std::snprintf(b, sizeof b, "%ld/%ld/%ld/%s/%s/%.2f/%s/%s", static_cast<long>(t.Campo(L::Lote).ComoLong()),
                      static_cast<long>(t.Campo(L::Mes).ComoLong()), static_cast<long>(t.Campo(L::Dia).ComoLong()),
                      Numero(static_cast<long>(t.Campo(L::Debite).ComoLong())).c_str(),
                      Numero(static_cast<long>(t.Campo(L::Credite).ComoLong())).c_str(),
                      t.Campo(L::Valor).ComoDouble(), t.Campo(L::Contabilizado).ComoTexto().c_str(),
                      t.Campo(L::Deletado).ComoTexto().c_str());
        return b;
    }
    static std::string Dois(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return b;
    }
    std::string Texto(int numero) const {
        for (const auto& c : quem.chamadas)
            if (c.numero == numero) return c.texto;
        return {};
    }

    QuemDigitou quem;
    std::vector<long> restos;
};

// A record of version 4 or 5 with the dividend and the rest both taken out and not typed back,
// the closing made again with the change or still undone: every listed entry of the month is back
// before anything is measured, and what each carries is the rule's, whatever the record's measure
// says: the two left the destination at 0,00, so the person is asked which takes what remains
// (6040, the last typed first). Answered as typed: with the closing made again, the rest comes back
// measured over the month as it will stand, the dividend at its amount, both posted, and the
// question names the rest's old and new amount and says both come back posted; with the closing
// undone, both are held with what they carry, the question says so, and the closing made again
// brings them back. Either way the books equal the book corrected before its closings.
TEST_F(RegistroAntigoLivros, DividendoERestoTiradosVoltamComoNoLivroCorrigidoAntes) {
    const Estrada estradas[] = {
        {5, Fechamentos::Mensais, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto},
        {5, Fechamentos::Mensais, Ordem::RestoPrimeiro, MedidaDoRegistro::NoResto},
        {4, Fechamentos::Mensais, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto},
        {4, Fechamentos::Mensais, Ordem::RestoPrimeiro, MedidaDoRegistro::NoResto},
        {5, Fechamentos::UmaVez, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto},
        {5, Fechamentos::UmaVez, Ordem::RestoPrimeiro, MedidaDoRegistro::NoResto},
        {4, Fechamentos::UmaVez, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto},
        {4, Fechamentos::UmaVez, Ordem::RestoPrimeiro, MedidaDoRegistro::NoResto},
        {5, Fechamentos::Mensais, Ordem::RestoPrimeiro, MedidaDoRegistro::NoDividendo},
        {4, Fechamentos::UmaVez, Ordem::RestoPrimeiro, MedidaDoRegistro::NoDividendo},
        {5, Fechamentos::Mensais, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto, true},
        {4, Fechamentos::Mensais, Ordem::RestoPrimeiro, MedidaDoRegistro::NoResto, true},
        {4, Fechamentos::UmaVez, Ordem::DividendoPrimeiro, MedidaDoRegistro::NoResto, true},
        {5, Fechamentos::UmaVez, Ordem::RestoPrimeiro, MedidaDoRegistro::NoDividendo, true},
    };
    for (const Estrada& e : estradas) {
        SCOPED_TRACE("versão " + std::to_string(e.versao) +
                     (e.fechamentos == Fechamentos::Mensais ? ", mensal" : ", uma vez no ano") +
                     (e.ordem == Ordem::RestoPrimeiro ? ", resto digitado primeiro" : ", dividendo digitado primeiro") +
                     (e.medida == MedidaDoRegistro::NoDividendo ? ", registro mede o dividendo" : "") +
                     (e.retida ? ", apuração ainda desfeita" : ""));
        DeNovo();
        restos.clear();
        const int mes = Apuracoes(e.fechamentos).back();
        Livro(e.fechamentos, e.ordem, false);
        if (HasFatalFailure()) return;
        const long resto = restos.back(), dividendo = *quem.fixos.rbegin();
        std::vector<LancamentoAposApuracao> listados = PeloCaminhoAntigo(mes, !e.retida);
        ASSERT_EQ(listados.size(), 2u);
        const double restoAntes = (listados[0].Registro == resto ? listados[0] : listados[1]).Valor;
        for (LancamentoAposApuracao& l : listados)
            if (l.Registro == (e.medida == MedidaDoRegistro::NoResto ? resto : dividendo)) {
                l.Medida = MedidaSaldo;
                l.ContaMedida = kResultado;
            }
        GravaRegistroDaVersao(Arquivo(), {kAno, 0, {{"05/03/2025 14:22:07", 1461, {{mes, UltimoDia(mes), true, 0}}, listados}}},
                              e.versao);
        double restoDepois = std::round((Saldo(kResultado, mes) - kDividendo) * 100) / 100;
        quem.Limpa();
        sessao->Mensagens = &quem;
        AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
        sessao->Mensagens = &mensagens;

        // Asked as the way's run asks, the last typed first: the dividend (Não) before the rest
        // when typed after it.
        const std::string data = Format(UltimoDia(mes), "00") + "/" + Format(mes, "00") + "/2024";
        const std::string nomeResto = "lançamento " + QuemDigitou::Numero(resto) + " de " + data +
                                      " (débito 2.1, crédito 2.2, " + Format(restoAntes, "#,##0.00") + ")";
        const std::string nomeDividendo = "lançamento " + QuemDigitou::Numero(dividendo) + " de " + data +
                                          " (débito 2.1, crédito 2.3, 150,00)";
        const std::string onde = " é o que leva adiante o que resta na conta 2.1 no fim de " + TextoMesAno(mes, kAno) +
                                 ", depois dos outros lançamentos do mês nela (o ";
        if (e.ordem == Ordem::RestoPrimeiro) {
            ASSERT_EQ(quem.Numeros(), (std::vector<int>{6040, 6040, 6008}));
            EXPECT_EQ(quem.chamadas[0].texto.substr(0, quem.chamadas[0].texto.find("?")),
                      "O " + nomeDividendo + onde + nomeResto + ")");
            EXPECT_EQ(quem.chamadas[1].texto.substr(0, quem.chamadas[1].texto.find("?")),
                      "O " + nomeResto + onde + nomeDividendo + ")");
        } else {
            ASSERT_EQ(quem.Numeros(), (std::vector<int>{6040, 6008}));
            EXPECT_EQ(quem.chamadas[0].texto.substr(0, quem.chamadas[0].texto.find("?")),
                      "O " + nomeResto + onde + nomeDividendo + ")");
        }
        EXPECT_EQ(quem.chamadas[0].padrao, RespostaNao);
        const std::string texto = Texto(6008);
        const auto [primeiro, segundo] = std::minmax(resto, dividendo);
        const std::string quais = "o " + QuemDigitou::Numero(primeiro) + " e o " + QuemDigitou::Numero(segundo) + ".\r\n";
        const std::string dia = "995/" + std::to_string(mes) + "/" + std::to_string(UltimoDia(mes));
        if (e.retida) {
            EXPECT_NE(texto.find("na janela de apuração: " + data +
                                 ". Os lançamentos tirados do lote 995 e ainda não digitados de novo voltam ao lote "
                                 "995 do seu mês: retidos, sem contabilizar, até a apuração do mês ser feita de novo, "
                                 "que os traz de volta, " + quais),
                      std::string::npos)
                << texto;
            EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(resto) + " de " + data + ", valor " +
                                 Format(restoAntes, "#,##0.00") +
                                 ", volta contabilizado com a apuração, com o valor que ela der: leva adiante o que "
                                 "resta na conta 2.1 no fim de " + TextoMesAno(mes, kAno) +
                                 ", depois de todos os outros lançamentos do mês nela\r\n"),
                      std::string::npos)
                << texto;
            EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(dividendo) + " de " + data +
                                 ", valor 150,00, volta contabilizado com a apuração\r\n"),
                      std::string::npos)
                << texto;
            EXPECT_EQ(Estado(resto), dia + "/2.1/2.2/" + Dois(restoAntes) + "/N/N");
            EXPECT_EQ(Estado(dividendo), dia + "/2.1/2.3/150.00/N/N");
            const Retencao retida = LeRetencao(*sessao);
            ASSERT_EQ(retida.Lancamentos.size(), 2u);
            for (const LancamentoRetido& l : retida.Lancamentos) {
                EXPECT_EQ(l.Medida, l.Registro == resto ? MedidaSaldo : 0) << l.Registro;
                EXPECT_EQ(l.ContaMedida, l.Registro == resto ? kResultado : 0) << l.Registro;
            }
            // The closing made again brings them back.
            mensagens.Limpa();
            ASSERT_TRUE(Executa(mes, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
            // What the dividend leaves of the result the change lowered by 111,11.
            restoDepois = std::round((restoAntes - 111.11) * 100) / 100;
        } else {
            EXPECT_NE(texto.find("na janela de apuração: nenhuma. Os lançamentos tirados do lote 995 e ainda não "
                                 "digitados de novo voltam ao lote 995 do seu mês: contabilizados, por estar feita a "
                                 "apuração do mês, " + quais),
                      std::string::npos)
                << texto;
            EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(resto) + " de " + data + ", valor " +
                                 Format(restoAntes, "#,##0.00") +
                                 ", volta contabilizado, medido pela apuração do mês, feita de novo: de " +
                                 Format(restoAntes, "#,##0.00") + " para " + Format(restoDepois, "#,##0.00") + "\r\n"),
                      std::string::npos)
                << texto;
            EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(dividendo) + " de " + data +
                                 ", valor 150,00, volta contabilizado (a apuração do mês está feita)\r\n"),
                      std::string::npos)
                << texto;
        }
        EXPECT_EQ(Estado(resto), dia + "/2.1/2.2/" + Dois(restoDepois) + "/S/N");
        EXPECT_EQ(Estado(dividendo), dia + "/2.1/2.3/150.00/S/N");
        EXPECT_TRUE(LeRetencao(*sessao).Vazia());
        EXPECT_FALSE(fs::exists(Arquivo()));

        const LivrosLidos caminho = LeLivros(*sessao);
        DeNovo();
        Livro(e.fechamentos, e.ordem, true);
        if (HasFatalFailure()) return;
        const std::string diferencas = DiferencasDosLivros(LeLivros(*sessao), caminho);
        EXPECT_TRUE(diferencas.empty()) << diferencas;
    }
}

// The dividend and the rest both taken out by the old road and both typed back by the person once
// the closing was made again, the rest at what the month then leaves: the old look takes each for
// typed back by the one rule over the month (every entry of it on the account counted, whatever its
// number), so the rest listed before the dividend it is now weighed after is recognised too, and
// whichever was typed back first. Nothing is asked, nothing comes back, the file is set aside, and
// the books equal the book corrected before its closings. (Taken for not typed back, the rest came
// back: asked whether to measure it again, Sim marked it for deletion, and Não, from a person who
// knows it typed back, posted it beside its copy: the rest moved on twice.)
TEST_F(RegistroAntigoLivros, RestoDigitadoDeNovoReconhecidoQualquerQueSejaONumeroDoDividendo) {
    struct Caso {
        int versao;
        Fechamentos fechamentos;
        Ordem ordem;
        bool restoDigitadoPrimeiro;
        bool naoAoResto = false;  // asked of the rest, the person says Não
    };
    const Caso casos[] = {
        {5, Fechamentos::Mensais, Ordem::RestoPrimeiro, true},
        {5, Fechamentos::Mensais, Ordem::RestoPrimeiro, false, true},
        {4, Fechamentos::UmaVez, Ordem::RestoPrimeiro, true, true},
        {5, Fechamentos::UmaVez, Ordem::RestoPrimeiro, false},
        {5, Fechamentos::Mensais, Ordem::DividendoPrimeiro, true},
        {4, Fechamentos::UmaVez, Ordem::DividendoPrimeiro, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("versão " + std::to_string(c.versao) +
                     (c.fechamentos == Fechamentos::Mensais ? ", mensal" : ", uma vez no ano") +
                     (c.ordem == Ordem::RestoPrimeiro ? ", resto listado antes do dividendo"
                                                      : ", dividendo listado antes do resto") +
                     (c.restoDigitadoPrimeiro ? ", resto digitado de novo primeiro" : ", dividendo digitado de novo primeiro") +
                     (c.naoAoResto ? ", Não ao resto" : ""));
        DeNovo();
        restos.clear();
        const int mes = Apuracoes(c.fechamentos).back();
        Livro(c.fechamentos, c.ordem, false);
        if (HasFatalFailure()) return;
        const long resto = restos.back();
        std::vector<LancamentoAposApuracao> listados = PeloCaminhoAntigo(mes);
        ASSERT_EQ(listados.size(), 2u);
        for (LancamentoAposApuracao& l : listados)
            if (l.Registro == resto) {
                l.Medida = MedidaSaldo;
                l.ContaMedida = kResultado;
            }
        GravaRegistroDaVersao(Arquivo(), {kAno, 0, {{"05/03/2025 14:22:07", 1461, {{mes, UltimoDia(mes), true, 0}}, listados}}},
                              c.versao);
        // Typed back as the old road's text said, the rest at what the closing made again leaves.
        const double restoDepois = std::round((Saldo(kResultado, mes) - kDividendo) * 100) / 100;
        if (c.restoDigitadoPrimeiro) Lanca(mes, kResultado, kLucros, restoDepois);
        Lanca(mes, kResultado, kDividendos, kDividendo);
        if (!c.restoDigitadoPrimeiro) Lanca(mes, kResultado, kLucros, restoDepois);
        const fs::path postoDeLado = CaminhoRegistroPostoDeLado(Arquivo());
        if (c.naoAoResto) quem.fixos.insert(resto);
        quem.Limpa();
        sessao->Mensagens = &quem;
        AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
        sessao->Mensagens = &mensagens;

        EXPECT_EQ(quem.Numeros(), std::vector<int>{}) << Texto(6008);
        EXPECT_EQ(Estado(resto), "");
        EXPECT_FALSE(fs::exists(Arquivo()));
        EXPECT_TRUE(fs::exists(postoDeLado));
        EXPECT_TRUE(LeRetencao(*sessao).Vazia());
        EXPECT_NEAR(Saldo(kResultado, mes), 0.0, 0.001);

        const LivrosLidos caminho = LeLivros(*sessao);
        DeNovo();
        Livro(c.fechamentos, c.ordem, true);
        if (HasFatalFailure()) return;
        const std::string diferencas = DiferencasDosLivros(LeLivros(*sessao), caminho);
        EXPECT_TRUE(diferencas.empty()) << diferencas;
    }
}

// March's result moved on, the transfer reversed and moved on again (all three equal to the
// result), taken out by the old road, the record listing each as carrying the result, and the
// closing made again with the change. Not typed back: the transfers take the new result on the side
// that moves it on, the reversal on its own side (it brings the result back), each asked with 5991.
// Typed back so by the person: the old look takes each for typed back, the reversal's copy on its
// own side, and nothing comes back. The closing left undone by the old road: the three are held
// with what each carries and the closing made again brings them back so. Every way the books equal
// the book corrected before its closings.
TEST_F(RegistroAntigoLivros, TransferenciaEstornoETransferenciaVoltamCadaUmDoSeuLado) {
    std::vector<long> lancados;
    // March's three entries at `r`: moved on, brought back, moved on again.
    const auto tres = [&](double r) {
        return std::vector<long>{Lanca(3, kResultado, kLucros, r), Lanca(3, kLucros, kResultado, r),
                                 Lanca(3, kResultado, kLucros, r)};
    };
    const auto livro = [&](bool corrigidoAntes) {
        Movimento();
        if (corrigidoAntes) Mudanca();
        for (int m : Apuracoes(Fechamentos::Mensais)) {
            ASSERT_TRUE(Executa(m, ModoApurar)) << m;
            if (m < 3) DepoisDaApuracao(m, Ordem::DividendoPrimeiro);
            else lancados = tres(std::round(Saldo(kResultado, m) * 100) / 100);
        }
    };
    for (const auto& [digitadosDeNovo, retida] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(std::string(digitadosDeNovo ? "digitados de novo pela pessoa" : "não digitados de novo") +
                     (retida ? ", apuração ainda desfeita" : ""));
        DeNovo();
        livro(false);
        if (HasFatalFailure()) return;
        std::vector<LancamentoAposApuracao> listados = PeloCaminhoAntigo(3, !retida);
        ASSERT_EQ(listados.size(), 3u);
        for (LancamentoAposApuracao& l : listados) {
            l.Medida = MedidaResultado;
            l.ContaMedida = kResultado;
        }
        GravaRegistroDaVersao(Arquivo(), {kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, true, 0}}, listados}}}, 5);
        double agora = std::round(Saldo(kResultado, 3) * 100) / 100;
        if (digitadosDeNovo) tres(agora);
        const fs::path postoDeLado = CaminhoRegistroPostoDeLado(Arquivo());
        quem.Limpa();
        sessao->Mensagens = &quem;
        AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
        sessao->Mensagens = &mensagens;

        if (digitadosDeNovo) {
            EXPECT_EQ(quem.Numeros(), std::vector<int>{}) << Texto(6008);
            for (long r : lancados) EXPECT_EQ(Estado(r), "") << r;
            EXPECT_TRUE(fs::exists(postoDeLado));
        } else {
            ASSERT_EQ(quem.Numeros(), (std::vector<int>{5991, 5991, 5991, 6008}));
            // The transfers asked first, then the reversal, by what each carries.
            EXPECT_EQ(quem.chamadas[2].texto.substr(0, quem.chamadas[2].texto.find("?")),
                      "Medir de novo o lançamento " + QuemDigitou::Numero(lancados[1]) +
                          " de 31/03/2024 (débito 2.2, crédito 2.1, " + Format(listados[1].Valor, "#,##0.00") +
                          "), que estorna, de volta para a conta 2.1, o resultado que a apuração de " +
                          TextoMesAno(3, kAno) + " traz para ela");
            if (retida) {
                const Retencao r = LeRetencao(*sessao);
                ASSERT_EQ(r.Lancamentos.size(), 3u);
                for (const LancamentoRetido& l : r.Lancamentos)
                    EXPECT_EQ(l.Medida, l.Registro == lancados[1] ? MedidaEstorno : MedidaResultado) << l.Registro;
                // The closing made again brings them back.
                mensagens.Limpa();
                ASSERT_TRUE(Executa(3, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
                agora = std::round((listados[0].Valor - 111.11) * 100) / 100;
            }
            EXPECT_EQ(Estado(lancados[0]), "995/3/31/2.1/2.2/" + Dois(agora) + "/S/N");
            EXPECT_EQ(Estado(lancados[1]), "995/3/31/2.2/2.1/" + Dois(agora) + "/S/N");
            EXPECT_EQ(Estado(lancados[2]), "995/3/31/2.1/2.2/" + Dois(agora) + "/S/N");
        }
        EXPECT_NEAR(Saldo(kResultado, 3), 0.0, 0.001);
        EXPECT_FALSE(fs::exists(Arquivo()));

        const LivrosLidos caminho = LeLivros(*sessao);
        DeNovo();
        livro(true);
        if (HasFatalFailure()) return;
        const std::string diferencas = DiferencasDosLivros(LeLivros(*sessao), caminho);
        EXPECT_TRUE(diferencas.empty()) << diferencas;
    }
}

// March's transfer of the result split by cost centre on retained earnings, listed by an old way
// and begun to be taken out (left unposted where it stands, its split with it), the closing still
// standing: the put-back would not measure an entry split by centre, so it is offered no measure
// (no 5991) and comes back posted at its own amount, its split kept, the question saying why.
TEST_F(RegistroAntigoLivros, TransferenciaComDivisaoPorCentrosNaoEOferecidaMedida) {
    DefinePlano(kLucros, P::FlagCentro, db::Valor("S"));
    for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kLucros, c);
    Movimento();
    for (int m : Apuracoes(Fechamentos::Mensais)) {
        ASSERT_TRUE(Executa(m, ModoApurar)) << m;
        if (m < 3) DepoisDaApuracao(m, Ordem::DividendoPrimeiro);
    }
    Sessao& s = *sessao;
    const double r = std::round(Saldo(kResultado, 3) * 100) / 100;
    const long transferencia = IncluiLancamento(3, 31, kLoteAposApuracao, kResultado, kLucros, r);
    ASSERT_TRUE(LocalizaLancamento(s, 1, transferencia, 0, 0, -1, true));
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Edit();
    t.Define(L::DebCred, db::Valor("A"));
    t.Define(L::CentroDebi, db::Valor("N"));
    t.Define(L::CentroCred, db::Valor("S"));
    t.Define(L::Contabilizado, db::Valor("N"));
    t.Update();
    const double metade = std::round(r * 50) / 100;
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(transferencia)}, {CL::Lado, db::Valor("C")},
                                           {CL::Centro, db::Valor("01.001")}, {CL::Valor, db::Valor(metade)}});
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(transferencia)}, {CL::Lado, db::Valor("C")},
                                           {CL::Centro, db::Valor("01.002")}, {CL::Valor, db::Valor(r - metade)}});
    ASSERT_TRUE(LocalizaLancamento(s, 1, transferencia, 0, 0, -1, true));
    FalhaSaldos falha;
    ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
    ASSERT_NEAR(Saldo(kResultado, 3), 0.0, 0.001);
    LancamentoAposApuracao listado;
    listado.Registro = transferencia;
    listado.Mes = 3;
    listado.Dia = 31;
    listado.Valor = r;
    listado.CodigoDebito = kResultado;
    listado.CodigoCredito = kLucros;
    listado.Debito = "2.1 Conta 2.1";
    listado.Credito = "2.2 Conta 2.2";
    listado.Contabilizado = true;
    listado.Medida = MedidaResultado;
    listado.ContaMedida = kResultado;
    ASSERT_TRUE(LocalizaLancamento(s, 1, transferencia, 0, 0, -1, true));
    ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha)) << falha.texto;
    GravaRegistroDaVersao(Arquivo(), {kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, false, 0}}, {listado}}}}, 5);
    quem.Limpa();
    sessao->Mensagens = &quem;
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    sessao->Mensagens = &mensagens;

    ASSERT_EQ(quem.Numeros(), std::vector<int>{6008});
    const std::string& texto = quem.chamadas[0].texto;
    EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(transferencia) + " de 31/03/2024, valor " + Format(r, "#,##0.00") +
                         ", volta contabilizado (a apuração do mês está feita); com o próprio valor, sem medida nova, "
                         "porque tem divisão por centros de custo"),
              std::string::npos)
        << texto;
    EXPECT_EQ(Estado(transferencia), "995/3/31/2.1/2.2/" + Dois(r) + "/S/N");
    EXPECT_EQ(Divisoes(transferencia).size(), 2u);
}

// March's rest typed as one-sided lines (a debit line on 2.1, a credit line on 2.2) beside a
// two-sided dividend, all taken out by the old road and the closing made again with the change:
// the put-back would not measure a one-sided line, so nothing on 2.1 is taken for what remains and
// nothing is asked of it (the dividend is not offered the rest); every entry comes back at its own
// amount, posted, and the question says why and that nothing there is measured as the rest.
TEST_F(RegistroAntigoLivros, RestoEmLinhasDeUmLadoSoAoLadoDoDividendoVoltaComOProprioValor) {
    // A posted line of batch 995 with one side.
    const auto umLado = [&](int mes, long deb, long cred, double valor) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, UltimoDia(mes), kLoteAposApuracao, deb, cred, valor);
        EXPECT_TRUE(LocalizaLancamento(s, 1, r, 0, 0, -1, true));
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Edit();
        t.Define(L::DebCred, db::Valor(deb ? "D" : "C"));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        EXPECT_TRUE(LocalizaLancamento(s, 1, r, 0, 0, -1, true));
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return r;
    };
    Movimento();
    for (int m : Apuracoes(Fechamentos::Mensais)) {
        ASSERT_TRUE(Executa(m, ModoApurar)) << m;
        if (m < 3) {
            DepoisDaApuracao(m, Ordem::DividendoPrimeiro);
            continue;
        }
    }
    const double resto = std::round((Saldo(kResultado, 3) - kDividendo) * 100) / 100;
    const long debito = umLado(3, kResultado, 0, resto);
    const long credito = umLado(3, 0, kLucros, resto);
    const long dividendo = Lanca(3, kResultado, kDividendos, kDividendo);
    ASSERT_NEAR(Saldo(kResultado, 3), 0.0, 0.001);
    std::vector<LancamentoAposApuracao> listados = PeloCaminhoAntigo(3);
    ASSERT_EQ(listados.size(), 3u);
    for (LancamentoAposApuracao& l : listados)
        if (l.Registro == debito) {
            l.Medida = MedidaSaldo;
            l.ContaMedida = kResultado;
        }
    GravaRegistroDaVersao(Arquivo(), {kAno, 0, {{"05/03/2025 14:22:07", 1461, {{3, 31, true, 0}}, listados}}}, 5);
    quem.Limpa();
    sessao->Mensagens = &quem;
    AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
    sessao->Mensagens = &mensagens;

    ASSERT_EQ(quem.Numeros(), std::vector<int>{6008});
    const std::string& texto = quem.chamadas[0].texto;
    EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(debito) + " de 31/03/2024, valor " + Format(resto, "#,##0.00") +
                         ", volta contabilizado (a apuração do mês está feita); com o próprio valor, sem medida nova, "
                         "porque tem um lado só, e a contrapartida está em outras linhas do lote, que não são medidas\r\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("\r\n  Nada é medido como o que resta na conta 2.1 no fim de " + TextoMesAno(3, kAno) +
                         ", que um lançamento sem medida movimenta: os lançamentos do mês nela voltam com o próprio "
                         "valor.\r\n"),
              std::string::npos)
        << texto;
    EXPECT_EQ(Estado(dividendo), "995/3/31/2.1/2.3/150.00/S/N");
    EXPECT_EQ(Estado(debito), "995/3/31/2.1/0/" + Dois(resto) + "/S/N");
    EXPECT_EQ(Estado(credito), "995/3/31/0/2.2/" + Dois(resto) + "/S/N");
    // What the change left on 2.1, for the person to move on.
    EXPECT_NEAR(Saldo(kResultado, 3), -111.11, 0.001);
}

// The closing made again by the old road into another account (2.4) than the one its entries of
// batch 995 moved the result on from (2.1): every listed entry moving 2.1 comes back unposted and
// named, whatever it carries: the fixed dividend too, whichever of the two the record lists with a
// measure (which only shows the account the result was moved on from), or with none where the
// record declares the closing's destination (the old look let such entries go untold). Nothing is
// asked of what they carry.
TEST_F(RegistroAntigoLivros, DividendoFixoEmDestinoQueAApuracaoNaoUsaMaisVoltaSemContabilizarENomeado) {
    for (const MedidaDoRegistro medida :
         {MedidaDoRegistro::NoResto, MedidaDoRegistro::NoDividendo, MedidaDoRegistro::Nenhuma}) {
        SCOPED_TRACE(medida == MedidaDoRegistro::NoResto       ? "registro mede o resto"
                     : medida == MedidaDoRegistro::NoDividendo ? "registro mede o dividendo"
                                                               : "registro declara o destino da apuração");
        DeNovo();
        restos.clear();
        Livro(Fechamentos::Mensais, Ordem::DividendoPrimeiro, false);
        if (HasFatalFailure()) return;
        const long dividendo = *quem.fixos.rbegin();
        contaResultado = "2.4";
        std::vector<LancamentoAposApuracao> listados = PeloCaminhoAntigo(3);
        for (LancamentoAposApuracao& l : listados)
            if (medida != MedidaDoRegistro::Nenhuma &&
                l.Registro == (medida == MedidaDoRegistro::NoResto ? restos.back() : dividendo)) {
                l.Medida = MedidaSaldo;
                l.ContaMedida = kResultado;
            }
        GravaRegistroDaVersao(
            Arquivo(),
            {kAno, 0,
             {{"05/03/2025 14:22:07", 1461, {{3, 31, true, medida == MedidaDoRegistro::Nenhuma ? kResultado : 0}}, listados}}},
            5);
        const LivrosLidos antes = LeLivros(*sessao);
        quem.Limpa();
        sessao->Mensagens = &quem;
        AssumeRegistroAntigo(*sessao, kEmpresa, kAno, 0);
        sessao->Mensagens = &mensagens;

        ASSERT_EQ(quem.Numeros(), std::vector<int>{6008});
        const std::string& texto = quem.chamadas[0].texto;
        const std::string semResultado =
            ", volta sem contabilizar: a apuração do mês, feita de novo, não traz mais resultado para a conta 2.1, que "
            "ele movimenta. Se ele leva adiante o resultado, elimine-o (contabilizado como está, ele levaria o "
            "resultado duas vezes); se tem valor fixo (um dividendo, por exemplo), troque nele a conta 2.1 pela conta "
            "para a qual a apuração do mês traz agora o resultado e contabilize-o. Faça isso antes de fazer de novo a "
            "apuração de um mês seguinte\r\n";
        EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(dividendo) + " de 31/03/2024, valor 150,00" + semResultado),
                  std::string::npos)
            << texto;
        EXPECT_EQ(Estado(dividendo), "995/3/31/2.1/2.3/150.00/N/N");
        const long resto = restos.back();
        EXPECT_NE(texto.find("voltam ao lote 995 do seu mês: sem contabilizar, o " + QuemDigitou::Numero(dividendo) +
                             " e o " + QuemDigitou::Numero(resto) + ".\r\n"),
                  std::string::npos)
            << texto;
        EXPECT_NE(texto.find("\r\n  " + QuemDigitou::Numero(resto) + " de 31/03/2024, valor " +
                             Format(listados.back().Valor, "#,##0.00") + semResultado),
                  std::string::npos)
            << texto;
        EXPECT_EQ(Estado(resto), "995/3/31/2.1/2.2/" + Dois(listados.back().Valor) + "/N/N");
        // Unposted, they move no figure: the books stand as the old road left them, but for the
        // entries back in the journal.
        LivrosLidos depois = LeLivros(*sessao);
        EXPECT_EQ(DiferencasDosLivros(antes, {depois.figuras, antes.diario}), "");
        EXPECT_EQ(depois.diario.size(), antes.diario.size() + listados.size());
        EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    }
}

}  // namespace
}  // namespace ledra::teste
