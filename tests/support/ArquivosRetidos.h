#pragma once
// Files of a company that another station's save holds while a third station reads, for the tests
// of a read kept out: two stations as processes of their own on the company of a session (data
// root, company, year, slot). One reads the journal and keeps the read; the other saves, in one
// write, a line of the journal and a row in each file named, with a waiting window never given up.
// Its commit takes the files it changed one after another, in the order they were attached, and
// keeps each it took while it waits for the journal: every other station's read of those files
// (and of the journal) is then refused once the engine's wait is over. Once the read ends the save
// goes in, and the same station takes its rows out again in a second write.
//
// The processes are forked when the object is made: nothing of this process may be open then.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {

class ArquivosRetidos {
public:
    // The files the save changes besides the journal (a sum of these).
    enum Arquivo : unsigned {
        Geral = 1,      // the general database (Empresas)
        Basico = 2,     // the basic database (Fontes)
        Gerencial = 4,  // the company's management file (Históricos)
        Plano = 8,      // the chart (Plano)
    };
    ArquivosRetidos(const Sessao& como, unsigned arquivos);
    ~ArquivosRetidos();
    ArquivosRetidos(const ArquivosRetidos&) = delete;
    ArquivosRetidos& operator=(const ArquivosRetidos&) = delete;

    // Both stations opened the company.
    bool Prontas() const { return prontas_; }
    // The read held and the save waiting at its commit, holding the files (its waiting window open).
    bool Retem();
    // The read let go; whether the save then went in and its rows were taken out again.
    bool Solta();

private:
    std::unique_ptr<ProcessoEstacao> leitora_, gravadora_;
    bool prontas_ = false;
    bool retidos_ = false;
};

// What a person reads when a read is kept out so, and when a write is.
inline constexpr const char* kTextoLeituraRecusada =
    "5820 Os arquivos da empresa estão retidos pela gravação de outra estação, e os dados não puderam ser lidos "
    "agora. Tente novamente em instantes.";
inline constexpr const char* kTextoEscritaRecusada =
    "5295 A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; tente novamente "
    "em instantes.";

// A station of this process on the company of a session (data root, company, year, slot, month):
// a session of its own, every question answered Yes, its failures told through its messages as the
// program's error reporter tells them (the log in `log`).
class EstacaoDoProcesso {
public:
    EstacaoDoProcesso(const Sessao& como, const std::filesystem::path& log);
    ~EstacaoDoProcesso();
    EstacaoDoProcesso(const EstacaoDoProcesso&) = delete;
    EstacaoDoProcesso& operator=(const EstacaoDoProcesso&) = delete;
    // The general set and the company's files opened as the start-up opens them, the reads let go;
    // the messages shown before are forgotten.
    bool Abre();
    // What the person read: "number text" of each message shown, in order.
    std::vector<std::string> Textos() const;

    Sessao s;
    ServicoMensagensRoteiro mensagens;

private:
    std::unique_ptr<RegistroErrosArquivo> relator_;
    TerminadorTeste fim_;
};

}  // namespace ledra::teste
