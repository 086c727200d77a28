#pragma once
// What every periodic process shares (the result closing, the after-closing batch, the
// repositioning, and the provision, correction, conversion and import processes built on them):
// - the rights rule of a process window: level 0 does not open it (message 5152), level 2 opens
//   it read-only;
// - the guard of a run under way: its window refuses a second start and its own closing, without
//   a message, while a run lasts;
// - the fields that every writer of new journal entries stores beside its own (user as a number,
//   participant 0, Texto19 "", not marked for deletion);
// - the settings files of the processes ("Apuracao.Txt", "Patrimonio.Txt", "MoedaFator.Txt"...):
//   one path routine for every reader and writer, the reading of their lines, and the writing
//   (message 5153 when the file cannot be written).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/LancamentoAposApuracao.h"

#include "data/ConfiguracaoProcesso.h"

namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

// Reserved batches of the processes.
inline constexpr int kLoteApuracao = 992;      // the result closing
inline constexpr int kLoteProvisao = 993;      // the tax provision
inline constexpr int kLotePatrimonio = 994;    // the equity correction
// kLoteAposApuracao (995, core/LancamentoAposApuracao.h): entries made after the closing
inline constexpr int kLoteMoedaFator = 998;    // the conversion by a divisor
// The highest batch a periodic window lists as a user's; the reserved ones lie above it.
inline constexpr int kUltimoLoteComum = 990;

// New messages of the periodic processes.
inline constexpr int kMensagemLoteComLancamentos = 5150;  // a repositioning target holds entries
inline constexpr int kMensagemLoteRepetido = 5151;        // a repositioning target given twice
inline constexpr int kMensagemSemAcesso = 5152;           // no access to the process window
inline constexpr int kMensagemConfiguracao = 5153;        // a settings file could not be written

// ---- rights of a process window
enum class AcessoProcesso { Recusado, Consulta, Total };
// The user's level for the window's command (`AcessoOpcao`): 0 shows message 5152 and answers
// Recusado (the window does not open), 2 Consulta (read-only), 1 Total.
AcessoProcesso VerificaAcessoProcesso(Sessao& sessao, int comando);

// ---- a run under way
// Held by a window while it runs a process: `Obtida()` is false when a run was already under way
// (the second start does nothing); the flag is cleared when the guard ends, however the run ends.
class ExecucaoEmCurso {
public:
    explicit ExecucaoEmCurso(bool& emCurso) : flag_(emCurso), obtida_(!emCurso) {
        if (obtida_) flag_ = true;
    }
    ~ExecucaoEmCurso() {
        if (obtida_) flag_ = false;
    }
    ExecucaoEmCurso(const ExecucaoEmCurso&) = delete;
    ExecucaoEmCurso& operator=(const ExecucaoEmCurso&) = delete;
    bool Obtida() const { return obtida_; }

private:
    bool& flag_;
    bool obtida_;
};

// ---- new journal entries
// Stores into the entry being added (between AddNew and Update) the fields every writer of the
// processes sets the same way: `Usuario` the numeric value of CodigoUsuario, `Participante` 0,
// `Texto19` "", `Deletado` "N".
void DefineCamposNovoLancamento(Sessao& sessao, db::Tabela& lancamentos);

// ---- settings files (their path and their reading: data/ConfiguracaoProcesso.h)
// Writes the settings file anew (Windows-1252, CR LF), one value a line (a value's CR, LF and tab
// as blanks), creating its folder when missing. A failure shows message 5153 with the path and
// answers no. A value holding a character Windows-1252 lacks writes nothing: message 5696 names
// it (the windows refuse it in its box before the run, RecusaTextoForaDaConfiguracao).
bool GravaConfiguracaoProcesso(Sessao& sessao, std::string_view nome, const std::vector<std::string>& linhas);

}  // namespace ledra
