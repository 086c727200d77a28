#include "shell/ui/AplicacaoLedra.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::ui {

namespace {

// The session's connection and its transaction level as an event comes in.
struct NivelNoEvento {
    const db::Conexao* conexao = nullptr;
    int nivel = 0;
};

NivelNoEvento Anota(const Sessao* s) {
    if (!s || !s->Conexao) return {};
    return {s->Conexao.get(), s->Conexao->NivelTransacao()};
}

// Undoes what the failed handler began and left open on the session's connection: down to the
// level noted as the event came in, or all of it on a connection the handler opened itself.
void DesfazOQueOEventoAbriu(const Sessao* s, const NivelNoEvento& anotado) {
    if (!s || !s->Conexao) return;
    db::Conexao& con = *s->Conexao;
    try {
        con.DesfazAte(&con == anotado.conexao ? anotado.nivel : 0);
    } catch (...) {
        // The engine refused the undo: the failure that brought us here is still the one reported.
    }
}

}  // namespace

AplicacaoLedra::AplicacaoLedra(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoLedra::notify(QObject* receptor, QEvent* evento) {
    const NivelNoEvento anotado = Anota(sessao_);
    try {
        return QApplication::notify(receptor, evento);
    } catch (const db::ErroBanco& e) {
        DesfazOQueOEventoAbriu(sessao_, anotado);
        Relata(e.numero, e.what());
    } catch (const std::exception& e) {
        DesfazOQueOEventoAbriu(sessao_, anotado);
        Relata(db::ERRO_GERAL, std::string("Falha inesperada: ") + e.what());
    } catch (...) {
        DesfazOQueOEventoAbriu(sessao_, anotado);
        Relata(db::ERRO_GERAL, "Falha inesperada.");
    }
    return false;
}

void AplicacaoLedra::Relata(int numero, const std::string& descricao) {
    // The report itself must not end the program: a failure while reporting goes to the standard
    // error and the program goes on.
    try {
        if (sessao_ && sessao_->Erros) {
            // The error reporter writes the log and tells the person through the message service.
            sessao_->Erros->RegistraErro(numero, descricao);
            return;
        }
        if (sessao_ && sessao_->Mensagens) {
            sessao_->Mensagens->MostraTextoFixo(TextoErro(numero, descricao),
                                                TipoMensagem::Erro);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "Erro %d: %s\n", numero, descricao.c_str());
}

}  // namespace ledra::ui
