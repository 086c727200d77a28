/*
 * Puts a callback on the connection that decides, attempt by attempt, whether a blocked save goes
 * on waiting. Attempt 1 starts the clock, later attempts measure against it, and attempt 0 ends
 * the wait by closing the window and forgetting it. Answering true means wait on; false, or the
 * exception thrown when the session has no window, gives up.
 */
#include "data/EsperaGravacao.h"

#include <chrono>
#include <memory>

#include "platform/JanelaEsperaGravacao.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

using Relogio = std::chrono::steady_clock;

// Shared by the callback's copies, so the start time and the window last from one attempt to the
// next after InstalaEsperaGravacao has returned.
struct EstadoEspera {
    Relogio::time_point inicio{};
    JanelaEsperaGravacao* aberta = nullptr;  // the window this wait opened
};

}  // namespace

void InstalaEsperaGravacao(Sessao& s, db::Conexao& con) {
    auto estado = std::make_shared<EstadoEspera>();
    // The session and the connection are captured by reference, so both must outlive the callback.
    con.DefineEsperaGravacao([&s, &con, estado](int tentativa) {
        if (tentativa == 0) {
            if (estado->aberta) estado->aberta->Fecha();
            estado->aberta = nullptr;
            return true;
        }
        const Relogio::time_point agora = Relogio::now();
        if (tentativa == 1) estado->inicio = agora;
        const auto passado = std::chrono::duration_cast<std::chrono::milliseconds>(agora - estado->inicio).count();
        JanelaEsperaGravacao* janela = s.EsperaGravacao;
        if (!janela) {
            // Nobody could give the wait up: the engine's limit.
            if (passado >= db::kEsperaOutraEstacao)
                throw db::ErroBanco(db::ERRO_BLOQUEADO,
                                    "Outra estação manteve os arquivos da empresa em leitura além da espera; nada foi "
                                    "gravado");
            return true;
        }
        // At 999 ms the wait is still silent; from 1000 ms the window opens.
        if (passado < kAtrasoJanelaEsperaGravacao) return true;
        if (!estado->aberta) {
            estado->aberta = janela;
            // A save's start waits for another station's write; its commit for other stations' reads.
            const bool escrita = con.Motivo() == db::Conexao::MotivoEspera::OutraEscrita;
            const int texto = escrita ? MsgAguardandoOutraEscrita : MsgAguardandoGravacao;
            janela->Abre(s.Mensagens ? s.Mensagens->TextoMensagem(texto) : MontaTextoMensagem(texto));
        }
        return !estado->aberta->Cancelada();
    });
}

}  // namespace ledra
