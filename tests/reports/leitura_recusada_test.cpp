// A read another station's save keeps out, three stations as processes and sessions on one company:
// a test process holds a read of the journal for 7 s; a second station's save (the chart and the
// journal) waits at its commit behind it, its waiting window open, and meanwhile holds the chart
// and the management file exclusively (a commit takes its files one after another and keeps what
// it took). A third station's opening of the company, its card's account lookup and its ledger
// then wait the engine's 5 s and fail: each tells the person so in the program's words, never as a
// damaged file (21), the engine's English, a write that was not saved (5295) or an empty report
// (2069); an account's month balances read meanwhile are not taken for zero. Once the read ends the
// save goes in, and the same go through.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Saldos.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "entries/Ficha.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/RegistroErros.h"
#include "platform/db/Transacao.h"
#include "reports/Livros.h"
#include "support/LivrosTeste.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {
namespace {

using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kTextoLeituraRecusada =
    "Os arquivos da empresa estão retidos pela gravação de outra estação, e os dados não puderam ser lidos "
    "agora. Tente novamente em instantes.";

// The window of a save waiting at its commit: never given up; its opening is told to the parent.
class EsperaAvisada : public JanelaEsperaGravacao {
public:
    explicit EsperaAvisada(ProcessoEstacao::Canal& c) : canal_(c) {}
    void Abre(std::string_view) override {
        if (!aberta_) canal_.Escreve('W');
        aberta_ = true;
    }
    bool Cancelada() override { return false; }
    void Fecha() override {}

private:
    ProcessoEstacao::Canal& canal_;
    bool aberta_ = false;
};

// What a person reads from one station: the messages its message service showed.
std::vector<std::string> Textos(const ServicoMensagensRoteiro& m) {
    std::vector<std::string> r;
    for (const auto& c : m.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
    return r;
}

class LeituraRecusadaTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Caixa", "A", "D", 1000);
        Conta(20, "00020", "2.01", "Fornecedores", "A", "C", 0);
        IncluiCapa(3, 5);
        Lanc(3, 5, 1, 10, 20, 50);
        Lanc(3, 12, 2, 10, 20, 100);
    }

    // A station's session of this process on the company (shared), its messages and its error
    // reporter (the program's, which tells the person through those messages).
    void PreparaSessao(Sessao& s, ServicoMensagensRoteiro& m, std::unique_ptr<RegistroErrosArquivo>& relator,
                       const char* log) {
        raiz.Prepara(s);
        m.respostaPadrao = RespostaSim;
        s.Mensagens = &m;
        relator = std::make_unique<RegistroErrosArquivo>(raiz.Base() / log, &m);
        s.Erros = relator.get();
        s.Fim = &fim;
        for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = m.TextoMensagem(900 + k);
        s.FonteAtual = kEmpresa;
        s.AnoAtual = kAno;
        s.MoedaAtual = 0;
        s.MesAtual = 3;
        s.DiasMesAtual = 31;
        if (s.CodigoUsuario.empty()) s.CodigoUsuario = "0001";
    }
    static bool Abre(Sessao& s) {
        if (!AbreGeral(s, false) || !AbreFonte(s, false)) return false;
        LeEmpresa(s);
        PosicionaFonte(s);
        s.Conexao->LiberaLeituras();
        return true;
    }
    void RodaRazao() {
        Roda(112, ModeloInternoRazao(), MontaRazao, [](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.SelecaoContas = 3;
            p.ContaInicial = p.ContaFinal = "1.01";
        });
        sessao->Conexao->LiberaLeituras();
    }
};

TEST_F(LeituraRecusadaTeste, AReadKeptOutByAnotherStationsWaitingSaveIsToldInTheProgramsWords) {
    // nothing of this process open across the forks
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();

    // The test process that reads the journal: told 'L' it reads it and keeps the read until told
    // 'F'.
    ProcessoEstacao leitora([this](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        std::unique_ptr<RegistroErrosArquivo> r;
        PreparaSessao(s, m, r, "Leitora.Log");
        if (!Abre(s)) return;
        c.Escreve('P');
        if (c.Le() != 'L') return;
        s.Fonte.TabLancamentos->Index("PrimaryKey");
        s.Fonte.TabLancamentos->MoveFirst();
        c.Escreve('L');
        c.Le();
        s.Conexao->LiberaLeituras();
        c.Escreve('F');
        c.Le();
    });
    // The second station: told 'G' it saves an account of the chart and an entry of the journal in
    // one write, its waiting window told as it opens ('W'), and answers '1' once stored.
    ProcessoEstacao gravadora([this](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        std::unique_ptr<RegistroErrosArquivo> r;
        PreparaSessao(s, m, r, "Gravadora.Log");
        EsperaAvisada janela(c);
        s.EsperaGravacao = &janela;
        if (!Abre(s)) return;
        c.Escreve('P');
        if (c.Le() != 'G') return;
        bool gravada = false;
        try {
            db::Transacao t(*s.Conexao, IniciaEscrita);
            IncluiConta(s, 30, "00030", "1.02", "Banco", "A");
            IncluiLancamento(s, 3, 20, 5, 30, 20, 77.0);
            t.Confirma();
            gravada = true;
        } catch (const std::exception&) {
        }
        s.Conexao->LiberaLeituras();
        c.Escreve(gravada ? '1' : '0');
        c.Le();
    });
    ASSERT_EQ(leitora.Resposta(milliseconds(30000)), 'P');
    ASSERT_EQ(gravadora.Resposta(milliseconds(30000)), 'P');

    // The third station: this test's session (the ledger) and a card's session, both opened before,
    // and one more session that opens the company meanwhile.
    mensagens.respostaPadrao = RespostaSim;
    std::unique_ptr<RegistroErrosArquivo> relatorRazao;
    PreparaSessao(*sessao, mensagens, relatorRazao, "Razao.Log");
    ASSERT_TRUE(Abre(*sessao));
    RodaRazao();
    ASSERT_EQ(T(2, 5), "00010") << "the ledger as the books stand";

    Sessao ficha, abertura, saldo;
    ServicoMensagensRoteiro mensagensFicha, mensagensAbertura, mensagensMes, mensagensSaldo;
    std::unique_ptr<RegistroErrosArquivo> relatorFicha, relatorAbertura, relatorSaldo;
    PreparaSessao(ficha, mensagensFicha, relatorFicha, "Ficha.Log");
    PreparaSessao(abertura, mensagensAbertura, relatorAbertura, "Abertura.Log");
    PreparaSessao(saldo, mensagensSaldo, relatorSaldo, "Saldo.Log");
    // an account found, its month figures not read yet (a balance shown after a lookup)
    ASSERT_TRUE(Abre(saldo));
    saldo.Fonte.TabPlano->Index("PrimaryKey");
    saldo.Fonte.TabPlano->Seek("=", {db::Valor(10)});
    ASSERT_FALSE(saldo.Fonte.TabPlano->NoMatch());
    saldo.Conexao->LiberaLeituras();
    RegistroErrosArquivo relatorMes(raiz.Base() / "Mes.Log", &mensagensMes);
    ASSERT_TRUE(Abre(ficha));
    std::optional<Ficha> card;
    card.emplace(ficha, 5, true);
    card->PrimeiraAtivacao();
    ficha.Conexao->LiberaLeituras();
    mensagens.Limpa();
    mensagensFicha.Limpa();

    // The read held, the save waiting behind it.
    ASSERT_TRUE(leitora.Manda('L'));
    ASSERT_EQ(leitora.Resposta(milliseconds(30000)), 'L');
    const Relogio::time_point segura = Relogio::now();
    ASSERT_TRUE(gravadora.Manda('G'));
    ASSERT_EQ(gravadora.Resposta(milliseconds(30000)), 'W') << "the save did not wait for the read";

    // Opening the company, looking an account up on the card, running the ledger: all at once.
    bool abriu = true;
    std::thread estacaoAbertura([&] { abriu = AbreGeral(abertura, false) && AbreFonte(abertura, false); });
    std::optional<bool> achou;
    std::thread estacaoFicha([&] {
        // A window's handler that fails reaches the error reporter with the failure's number and
        // description (the event dispatch), or with its description alone (the month window).
        try {
            achou = card->ValidaContaFicha(1, 2, "00020");
        } catch (const db::ErroBanco& e) {
            relatorFicha->RegistraErro(e.numero, e.what());
            relatorMes.RegistraErro(0, e.what());
        }
        ficha.Conexao->LiberaLeituras();
    });
    // the account's month balances: a read kept out is no zero balance, and leaves no figure of the
    // account loaded before
    saldo.SaldoAcumuladoMes[0] = saldo.SaldoAcumuladoMes[3] = saldo.DebitoMes[3] = 123.45;
    int falhaSaldo = 0;
    std::atomic<bool> saldoLido{false};
    std::thread estacaoSaldo([&] {
        try {
            CarregaMesesConta(saldo, 12);
        } catch (const db::ErroBanco& e) {
            falhaSaldo = e.numero;
        }
        saldo.Conexao->LiberaLeituras();
        saldoLido = true;
    });
    RodaRazao();
    estacaoAbertura.join();
    estacaoFicha.join();
    // The balances' load ends at its first read kept out. One that took that read for a zero would
    // read on, each field kept out the engine's 5 s: it is waited for a bounded time only, the read
    // then let go so that it ends.
    while (!saldoLido && Relogio::now() < segura + std::chrono::seconds(20))
        std::this_thread::sleep_for(milliseconds(20));
    const bool saldoNoPrazo = saldoLido;

    std::this_thread::sleep_until(segura + std::chrono::seconds(7));
    const bool soltou = leitora.Manda('F');
    estacaoSaldo.join();
    ASSERT_TRUE(soltou);
    EXPECT_EQ(leitora.Resposta(milliseconds(30000)), 'F');
    EXPECT_EQ(gravadora.Resposta(milliseconds(30000)), '1') << "the save did not go in after the read";

    const std::vector<std::string> esperado{"5820 " + std::string(kTextoLeituraRecusada)};
    EXPECT_FALSE(abriu);
    EXPECT_EQ(Textos(mensagensAbertura), esperado) << "the company's opening";
    EXPECT_FALSE(achou.has_value());
    EXPECT_EQ(Textos(mensagensFicha), esperado) << "the card's account lookup";
    EXPECT_EQ(Textos(mensagensMes), esperado) << "a failure passed on by its description alone";
    EXPECT_EQ(Textos(mensagens), esperado) << "the ledger";
    EXPECT_EQ(linhas, -1) << "the ledger was built on defaults not read";
    EXPECT_TRUE(saldoNoPrazo) << "the account's balances were read on past the refusal";
    EXPECT_EQ(falhaSaldo, db::ERRO_LEITURA_RECUSADA) << "the account's balances";
    EXPECT_EQ(saldo.SaldoAcumuladoMes[0] + saldo.SaldoAcumuladoMes[3] + saldo.DebitoMes[3], 0.0);

    // Once the save is in, the same three go through.
    mensagens.Limpa();
    mensagensFicha.Limpa();
    mensagensAbertura.Limpa();
    EXPECT_TRUE(AbreGeral(abertura, false) && AbreFonte(abertura, false));
    EXPECT_TRUE(card->ValidaContaFicha(1, 2, "00020"));
    RodaRazao();
    EXPECT_EQ(T(2, 5), "00010");
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_TRUE(mensagensFicha.chamadas.empty());
    EXPECT_TRUE(mensagensAbertura.chamadas.empty());
    EXPECT_TRUE(CarregaMesesConta(saldo, 12));
    EXPECT_DOUBLE_EQ(saldo.SaldoAcumuladoMes[0], 1000);
    card.reset();
    FechaFonte(saldo);
    FechaGeral(saldo);
    saldo.Conexao.reset();
    FechaFonte(abertura);
    FechaGeral(abertura);
    abertura.Conexao.reset();
    FechaFonte(ficha);
    FechaGeral(ficha);
    ficha.Conexao.reset();
    sessao->Erros = &erros;
}

}  // namespace
}  // namespace ledra::teste
