/*
 * Puts a second station on the test's data root, in a session on this or another thread, while a
 * forked child covers writes that must fail. In the waiting scenario a promise first reports
 * whether the other station's transaction has begun, and three atomic flags then order the two
 * threads. The change starts only once the company is held, and the other station's session
 * outlives the change.
 */
#include "support/OutraEstacao.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "data/Abertura.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "shell/SelecaoPeriodo.h"
#include "support/SinalEscritaEmEspera.h"

namespace ledra::teste {

OutraEstacao::OutraEstacao(const RaizTemporaria& raiz, int empresa, int ano, int moeda) {
    raiz.Prepara(s);
    mensagens.respostaPadrao = RespostaSim;
    s.Mensagens = &mensagens;
    s.FonteAtual = empresa;
    s.AnoAtual = ano;
    s.MoedaAtual = moeda;
    aberta_ = AbreGeral(s, false);
}

// Closing runs here while `mensagens` still exists: it is declared after `s`, so it is destroyed
// first, and `s.Mensagens` points at it.
OutraEstacao::~OutraEstacao() {
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

void GravaMesesOutraEstacao(const RaizTemporaria& raiz, int empresa, int ano, int moeda, const std::string& meses) {
    OutraEstacao b(raiz, empresa, ano, moeda);
    ASSERT_TRUE(b.Aberta());
    // Character m-1 is month m, so "SSNNNNNNNNNN" closes months 1 and 2; anything but "S" opens,
    // and a text under 12 characters makes `at` throw.
    for (int m = 1; m <= 12; ++m) b.s.MesesFechados[static_cast<size_t>(m)] = meses.at(static_cast<size_t>(m - 1)) == 'S';
    GravaFechamento(b.s, ano);
}

void OutraEstacaoGravaNaEspera(const RaizTemporaria& raiz, int empresa, int ano,
                               const std::function<void(Sessao&)>& acao, const std::function<void()>& mudanca) {
    std::promise<bool> segura;
    std::atomic<bool> comecou{false}, terminou{false}, fim{false};
    // Written by the other thread and read only after `join`, so it needs no lock.
    std::string falha;
    // The other station lives on a thread of its own: this one is blocked in the change's wait.
    std::thread outra([&] {
        OutraEstacao b(raiz, empresa, ano);
        bool ok = b.Aberta() && AbreFonte(b.s, false);
        if (ok) {
            try {
                b.s.Conexao->BeginTrans();
            } catch (...) {
                ok = false;
            }
        }
        // Answered on failure too, or the test's thread would block forever in `get`.
        segura.set_value(ok);
        if (!ok) return;
        while (!comecou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // the change's write waits for the company (its signal held), or it ended without a write
        EsperaEscritaEsperando(PastaEmpresa(b.s, empresa), std::chrono::seconds(5), [&] { return terminou.load(); });
        try {
            acao(b.s);
            b.s.Conexao->CommitTrans();
        } catch (const std::exception& e) {
            falha = e.what();
            try {
                b.s.Conexao->DesfazAte(0);
            } catch (...) {
            }
        }
        while (!fim) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    if (segura.get_future().get()) {
        comecou = true;
        mudanca();
        // Ends the other station's wait when the change returned without ever writing.
        terminou = true;
    } else {
        ADD_FAILURE() << "the other station did not hold the company";
    }
    fim = true;
    outra.join();
    EXPECT_EQ(falha, "") << "the other station's write failed";
}

int EmFilhoSemEscrita(const std::function<bool()>& prepara, const std::function<int()>& corpo) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        int saida = 0;
        try {
            if (!prepara()) ::_exit(1);
            ::signal(SIGXFSZ, SIG_IGN);
            // Set after `prepara`, which may still write. With SIGXFSZ ignored, a write fails with
            // EFBIG instead of killing the child, so `corpo` can answer.
            const rlimit nada{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &nada);
            saida = corpo();
        } catch (...) {
        }
        ::_exit(saida);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    // An exit status keeps only 8 bits: a `corpo` answering 256 reads as 0.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

}  // namespace ledra::teste
