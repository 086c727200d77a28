#include "support/OutraEstacao.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "data/Abertura.h"
#include "platform/Sessao.h"
#include "shell/SelecaoPeriodo.h"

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

OutraEstacao::~OutraEstacao() {
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

void GravaMesesOutraEstacao(const RaizTemporaria& raiz, int empresa, int ano, int moeda, const std::string& meses) {
    OutraEstacao b(raiz, empresa, ano, moeda);
    ASSERT_TRUE(b.Aberta());
    for (int m = 1; m <= 12; ++m) b.s.MesesFechados[static_cast<size_t>(m)] = meses.at(static_cast<size_t>(m - 1)) == 'S';
    GravaFechamento(b.s, ano);
}

int EmFilhoSemEscrita(const std::function<bool()>& prepara, const std::function<int()>& corpo) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        int saida = 0;
        try {
            if (!prepara()) ::_exit(1);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit nada{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &nada);
            saida = corpo();
        } catch (...) {
        }
        ::_exit(saida);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

}  // namespace ledra::teste
