#include "platform/RegistroErros.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

RegistroErrosArquivo::RegistroErrosArquivo(std::filesystem::path arquivo, ServicoMensagens* mensagens)
    : arquivo_(std::move(arquivo)), mensagens_(mensagens) {}

void RegistroErrosArquivo::RegistraErro(int numero, const std::string& descricao) {
    // A wait the person gave up (a save's Cancelar while other stations read the company): the
    // save was undone as they asked, nothing to report.
    if (numero == db::ERRO_CANCELADO) return;
    std::time_t agora = std::time(nullptr);
    std::tm t{};
    localtime_r(&agora, &t);
    char quando[32];
    std::strftime(quando, sizeof quando, "%d/%m/%Y %H:%M:%S", &t);
    // One line per report: line breaks inside a description would split it.
    std::string texto = PalavrasDoErro(numero, descricao);
    for (char& c : texto)
        if (c == '\r' || c == '\n') c = ' ';
    try {
        std::error_code ec;
        std::filesystem::create_directories(arquivo_.parent_path(), ec);
        std::ofstream f(arquivo_, std::ios::binary | std::ios::app);
        f << texto::ParaWindows1252(std::string(quando) + "  " + std::to_string(numero) + "  " + texto) << "\r\n";
    } catch (...) {
        // A log that cannot be written must not stop the program; the message below still shows.
    }
    if (mensagens_ && numero == db::ERRO_BLOQUEADO) {
        // Another station kept the company busy past the wait: the person is told that, and that
        // nothing was saved, not the engine's text (which stays in the log).
        mensagens_->MostraMensagem(5295);
        return;
    }
    // A read another station's save kept out, and a write refused while a run of this station is
    // under way, are told by their own messages, also when a handler passes on only the failure's
    // description (which is that message's text).
    for (const int propria : {db::ERRO_LEITURA_RECUSADA, db::ERRO_EXECUCAO_DA_ESTACAO}) {
        if (mensagens_ && (numero == propria || descricao == MontaTextoMensagem(propria))) {
            mensagens_->MostraMensagem(propria);
            return;
        }
    }
    if (mensagens_) mensagens_->MostraTextoFixo(TextoErro(numero, descricao), TipoMensagem::Erro);
}

std::string PalavrasDoErro(int numero, const std::string& descricao) {
    if (!descricao.empty()) return descricao;
    std::string palavras = db::DescricaoErro(numero);
    if (palavras.empty()) palavras = "falha inesperada, sem descrição";
    return palavras;
}

std::string TextoErro(int numero, const std::string& descricao) {
    const std::string palavras = PalavrasDoErro(numero, descricao);
    // A failure with no number of its own (0) is told by its words alone.
    return numero == 0 ? palavras : "Erro " + std::to_string(numero) + ": " + palavras;
}

void TerminadorProcesso::Encerra(int codigo) {
    std::fflush(nullptr);
    std::_Exit(codigo);
}

}  // namespace ledra
