#pragma once
// What a rollback journal left beside a database file says about a write that was cut short.
//
// A commit over several files (the chart and the journal together) goes through a super-journal
// in the folder of the connection's own main file (the data root), and each file's journal names
// it by its absolute path. When the commit is cut short and the data root is then moved, restored
// from a copy or reached through another mount, the engine finds no super-journal at the recorded
// path, takes the write as committed and deletes the journals, leaving half a commit in the files.
// So before a file is attached its journal is read here: a journal that names a super-journal
// that is not there must not be handed to the engine.
#include <filesystem>
#include <string>
#include <vector>

namespace ledra::db {

struct DiarioPendente {
    bool quente = false;                // a journal of an unfinished write lies beside the file
    std::filesystem::path superDiario;  // the super-journal it names; empty for a one-file write
    bool superDiarioAusente = false;    // named, and not found at its path
};

// Reads the journal beside `banco` (its name followed by "-journal"), never writing. A journal
// that is missing, empty, zeroed or too short is no unfinished write. A journal that names a
// missing super-journal is read again a few times within a second: the station that is finishing
// that very commit deletes its journals right after its super-journal.
DiarioPendente LeDiarioPendente(const std::filesystem::path& banco);

// The data root was moved together with its super-journals: lets the engine find the super-journal
// a journal names under `raizAntiga`, and the journals that super-journal lists, at the same place
// below `raizAtual`. Only paths that do not exist are looked for there; the files themselves are
// never edited. Lasts until the program ends.
void RedirecionaRaizAntiga(const std::filesystem::path& raizAntiga, const std::filesystem::path& raizAtual);

// Makes the engine use the redirections above; called once before the first connection is made.
void InstalaRedirecionamento();

// The super-journal files of dead sessions in `pasta` (".Sessao-<process>-<n>.db-mj…") that no
// journal names any more; the engine leaves them behind when the files that used them are never
// opened again. Removes those and answers how many went.
int RemoveSuperDiariosOrfaos(const std::filesystem::path& pasta);

}  // namespace ledra::db
