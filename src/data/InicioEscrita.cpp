#include "data/InicioEscrita.h"

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

void IniciaEscrita(db::Conexao& con) {
    try {
        con.BeginTrans();
    } catch (const EscritaNaoIniciada&) {
        throw;
    } catch (const db::ErroBanco& e) {
        throw EscritaNaoIniciada(e.numero, e.what());
    }
}

bool OutraEstacaoGravando(const std::exception& e) {
    const auto* n = dynamic_cast<const EscritaNaoIniciada*>(&e);
    return n && n->numero == db::ERRO_BLOQUEADO;
}

bool ExecucaoDaEstacao(const std::exception& e) {
    const auto* b = dynamic_cast<const db::ErroBanco*>(&e);
    return b && b->numero == db::ERRO_EXECUCAO_DA_ESTACAO;
}

int ComecaEscrita(Sessao& s, db::Conexao& con, int mensagemOcupada, int mensagemFalha) {
    try {
        IniciaEscrita(con);
        return 0;
    } catch (const EscritaNaoIniciada& e) {
        // A wait the person gave up (Cancelar in the waiting window) was said where it was given
        // up: nothing more to tell, and the window keeps what was typed.
        if (e.numero == db::ERRO_CANCELADO) return e.numero;
        int numero = mensagemOcupada;
        if (ExecucaoDaEstacao(e)) {
            numero = db::ERRO_EXECUCAO_DA_ESTACAO;
        } else if (!OutraEstacaoGravando(e)) {
            if (s.Erros) s.Erros->RegistraErro(e.numero, e.what());
            numero = mensagemFalha;
        }
        if (numero && s.Mensagens) s.Mensagens->MostraMensagem(numero);
        return e.numero ? e.numero : db::ERRO_GERAL;
    }
}

void RelataFalhaEscrita(Sessao& s, const std::exception& e) {
    if (OutraEstacaoGravando(e) || ExecucaoDaEstacao(e)) {
        const int numero = ExecucaoDaEstacao(e) ? db::ERRO_EXECUCAO_DA_ESTACAO : MsgEmpresaOcupada;
        if (s.Mensagens) s.Mensagens->MostraMensagem(numero);
        return;
    }
    const auto* b = dynamic_cast<const db::ErroBanco*>(&e);
    // A wait the person gave up (Cancelar in the waiting window) was said where it was given up.
    if (!s.Erros || (b && b->numero == db::ERRO_CANCELADO)) return;
    s.Erros->RegistraErro(b ? b->numero : db::ERRO_GERAL, e.what());
}

}  // namespace ledra
