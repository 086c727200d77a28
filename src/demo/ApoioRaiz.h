#pragma once
// What the programs that write a data root from outside the program share (the demo generator and
// the registration of a company): the services of a session that talks to nobody, the work folder
// a new root is built in, and the move of the built root into place.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::demo {

// Nobody answers: the messages the currency file's creation shows (24 and 224) are expected while
// `criandoMoedas`; any other message or error is recorded, and the builder reads them as a fault.
class MensagensGerador : public ServicoMensagens {
public:
    bool criandoMoedas = false;
    std::vector<std::string> inesperadas;
    // The numbers of the messages recorded, in order (for a caller that tells the person why).
    std::vector<int> numeros;

    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override;
    std::string PedeTexto(int numero, const std::string&, const std::string& t1, const std::string& t2,
                          const std::string& t3, int) override;
    int MostraTextoFixo(const std::string& texto, TipoMensagem, BotoesMensagem, const std::string&, int) override;
};

class ErrosGerador : public RegistroErros {
public:
    std::vector<std::string> erros;
    void RegistraErro(int numero, const std::string& descricao) override;
};

class FimGerador : public Terminador {
public:
    [[noreturn]] void Encerra(int) override;
};

// The recorded messages and errors as one text ("" when there were none).
std::string Inesperados(const MensagensGerador& mensagens, const ErrosGerador& erros);

// A new empty folder beside `raiz` for the build, with the permissions of any new folder (it
// becomes the root itself).
std::filesystem::path PastaTrabalho(const std::filesystem::path& raiz);

// Moves the built root into place, "Geral" last: until it arrives the folder holds no data root.
void Instala(const std::filesystem::path& trabalho, const std::filesystem::path& raiz);

}  // namespace ledra::demo
