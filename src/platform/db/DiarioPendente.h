#pragma once
// What a rollback journal left beside a database file says about a write that was cut short.
//
// A commit over several files (the chart and the journal together) goes through a super-journal
// in the folder of the connection's own main file (the data root), and each file's journal names
// it by its absolute path. The commit is complete once the engine deletes the super-journal; the
// files' journals go right after. So a journal whose super-journal is missing belongs, as the
// engine takes it, to a complete write: the file opens and the engine removes the stale journal.
// Two cases differ, and the opening of the databases reads the journal here before it attaches
// the file:
// - the data root was moved (restored from a copy, reached through another mount) in the middle
//   of a commit, with its super-journal: it is found under the current root by its name and used
//   there, so the write is undone whole;
// - the super-journal still lies at its recorded path, in another folder: the write belongs to
//   another data root and is unfinished; the file is not opened.
// A super-journal lost without its commit (deleted by hand, a root copied without it) is taken,
// as the engine takes it, for a complete write.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/ErroBanco.h"

namespace ledra::db {

struct DiarioPendente {
    bool quente = false;                // a journal of an unfinished write lies beside the file
    std::filesystem::path superDiario;  // the super-journal it names; empty for a one-file write
    bool superDiarioAusente = false;    // named, and not found at its path
};

// A file refused by the rule below: the number and the description are those of the message
// that tells the person so.
inline constexpr int ERRO_GRAVACAO_INTERROMPIDA = 5296;
class ErroGravacaoInterrompida : public ErroBanco {
public:
    ErroGravacaoInterrompida(std::filesystem::path pastaDados, std::filesystem::path arquivo,
                             const std::string& descricao)
        : ErroBanco(ERRO_GRAVACAO_INTERROMPIDA, descricao),
          pastaDados(std::move(pastaDados)),
          arquivo(std::move(arquivo)) {}
    std::filesystem::path pastaDados;  // the data root of the unfinished write
    std::filesystem::path arquivo;     // the file not opened
};

// The one rule for a file about to be opened, whoever opens it (Conexao::AbreBanco applies it to
// every file it attaches; `raiz` is the current data root, the folder of the connection's own main
// file): a journal naming a missing super-journal that lies under `raiz` by its name makes the
// engine use it there; one naming a super-journal still at its path in another folder refuses the
// file with ErroGravacaoInterrompida, nothing touched. Anything else is left to the engine.
void VerificaGravacaoInterrompida(const std::filesystem::path& banco, const std::filesystem::path& raiz);

// Reads the journal beside `banco` (its name followed by "-journal"), never writing. A journal
// that is missing, empty, zeroed or too short is no unfinished write. A journal that names a
// missing super-journal is read again a few times within a second: the station that is finishing
// that very commit deletes its journals right after its super-journal.
DiarioPendente LeDiarioPendente(const std::filesystem::path& banco);

// A journal lies beside `banco` that a first write to it left: the journal file exists, and it
// either holds no header yet (empty, zeroed, cut short) or says the database had no page when that
// write began. A database file of 0 bytes with such a journal holds nothing that was ever
// committed. No journal, or one of a database that had pages: false.
bool DiarioDePrimeiraEscrita(const std::filesystem::path& banco);

// The data root was moved together with its super-journals: lets the engine find the super-journal
// a journal names under `raizAntiga`, and the journals that super-journal lists, at the same place
// below `raizAtual`. Only paths that do not exist are looked for there; the files themselves are
// never edited. Lasts until the program ends.
void RedirecionaRaizAntiga(const std::filesystem::path& raizAntiga, const std::filesystem::path& raizAtual);

// Makes the engine use the redirections above; called once before the first connection is made.
void InstalaRedirecionamento();

// For tests of a crash: `gancho` runs right after the engine deletes a super-journal of this
// program's connections, that is, once a commit over several files is complete and before the
// files' own journals go. Null: nothing runs.
void DefineAposApagarSuperDiario(void (*gancho)());

// The super-journal files of dead sessions in `pasta` (".Sessao-<process>-<n>.db-mj…") that no
// journal names any more; the engine leaves them behind when the files that used them are never
// opened again. Removes those and answers how many went.
int RemoveSuperDiariosOrfaos(const std::filesystem::path& pasta);

}  // namespace ledra::db
