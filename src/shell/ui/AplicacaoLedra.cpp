#include "shell/ui/AplicacaoLedra.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::ui {

AplicacaoLedra::AplicacaoLedra(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoLedra::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const db::ErroBanco& e) {
        Relata(e.numero, e.what());
    } catch (const std::exception& e) {
        Relata(db::ERRO_GERAL, std::string("Falha inesperada: ") + e.what());
    } catch (...) {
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
            sessao_->Mensagens->MostraTextoFixo("Erro " + std::to_string(numero) + ": " + descricao,
                                                TipoMensagem::Erro);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "Erro %d: %s\n", numero, descricao.c_str());
}

}  // namespace ledra::ui
