#pragma once
// Copies of databases for a run that reads one state of them for a long time: the run copies the
// files at its start (the only time it holds them read) and then reads the copies, so that other
// stations' commits never wait for it.
//
// CopiaBanco makes the copy through SQLite's online backup, page by page from the session's own
// connection: inside a transaction that holds several files read, the copies are of one moment.
// (The file is never opened beside the connection for it: closing any descriptor of a file lets go
// of every lock the process holds on it, the read that keeps the moment included.)
// LeituraDaCopia then points the session's reads of that database at the copy, under the same
// name: the Banco, its recordsets and every lookup of the session read the copy while it lives,
// and the file itself is attached again when it goes. The database keeps its place among the
// connection's attached files (no file is added against the engine's limit) and its lock beside
// the file (the company stays open shared by this station). The copy is attached read-only and
// unlocked: a write reaching it fails (ERRO_SOMENTE_LEITURA) instead of going into a file that is
// thrown away.
#include <filesystem>
#include <memory>
#include <string>

namespace ledra::db {

class Banco;

// Copies `banco` as it stands now into the new file `destino` (its folder must exist; an existing
// file is refused). The copy is written without a journal and without waiting for the disk: it is
// a file of the run's own, never the books. A failure removes what was written and throws
// ErroBanco (ERRO_BLOQUEADO when another station held the file past the engine's wait).
void CopiaBanco(Banco& banco, const std::filesystem::path& destino);

// While it lives, the session reads `banco` from `copia` (see above). Refused (ERRO_ARGUMENTO)
// inside a transaction. The reads kept open are let go first, here and when it ends, and what the
// session derived from the tables (Tabela::Geracao) counts as changed both times.
class LeituraDaCopia {
public:
    LeituraDaCopia(std::shared_ptr<Banco> banco, const std::filesystem::path& copia);
    ~LeituraDaCopia();  // Volta, its failure passed over
    LeituraDaCopia(const LeituraDaCopia&) = delete;
    LeituraDaCopia& operator=(const LeituraDaCopia&) = delete;

    // Points the reads back at the database's own file now (once; a database closed meanwhile
    // needs nothing). When the file cannot be attached again, the database is closed with its
    // recordsets, so that nothing goes on reading the copy, and the failure is thrown.
    void Volta();

private:
    void AnexaArquivo();  // the database's own file under its name again
    void Fecha();         // closes the database whose file could not be attached again

    std::shared_ptr<Banco> banco_;
    std::string cache_;  // the file's page cache setting, given back with it
    bool apontada_ = false;
};

}  // namespace ledra::db
