#pragma once
// A file of a company held by another station's save while a third station reads it, for the
// tests of a read kept out: two stations as processes of their own on the company of a session
// (data root, company, year, slot). One reads the file and keeps the read; the other saves a row
// into it, with a waiting window never given up. Its commit waits for that read, and meanwhile its
// lock keeps every new read of the file out: every other station's read of it is refused once the
// engine's wait is over; the other files stay free. Once the read ends the save goes in, and the
// same station takes its row out again in a second write.
//
// The processes are forked when the object is made: nothing of this process may be open then.
#include <filesystem>
#include <functional>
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
    // The file held (and the table read and written in it).
    enum class Arquivo {
        Geral,      // the general database (Empresas)
        Basico,     // the basic database (Fontes)
        Gerencial,  // the company's management file (Históricos)
        Plano,      // the chart (Plano)
        Diario,     // the journal (Lançamentos)
    };
    ArquivosRetidos(const Sessao& como, Arquivo arquivo);
    ~ArquivosRetidos();
    ArquivosRetidos(const ArquivosRetidos&) = delete;
    ArquivosRetidos& operator=(const ArquivosRetidos&) = delete;

    // Both stations opened the company.
    bool Prontas() const { return prontas_; }
    // The read held and the save waiting at its commit, holding the file (its waiting window open).
    bool Retem();
    // The read let go; whether the save then went in and its row was taken out again.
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

// A read of a station kept out while another station's save holds `arquivo`: how the station is
// made ready once it opened the company, the read, and what is checked once it was told.
struct LeituraRetida {
    const char* nome;
    std::function<void(Sessao&)> prepara;
    std::function<void(Sessao&)> le;
    std::function<void()> confere;
};
// Each case on a station of its own (its log in `pasta`), the reads side by side while the file
// is held: each station told once, the read kept out (5820), then each case's own check. Closes
// the session `como` first: nothing of this process may be open across the forks.
void LeiturasRetidas(Sessao& como, const std::filesystem::path& pasta, ArquivosRetidos::Arquivo arquivo,
                     const std::vector<LeituraRetida>& casos);

}  // namespace ledra::teste
