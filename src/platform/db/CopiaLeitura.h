#pragma once
// Copies of databases for a run that reads one state of them for a long time: the run copies the
// files at its start (the only time it holds them read) and then reads the copies, so that other
// stations' commits never wait for it.
//
// CopiaBanco makes the copy through SQLite's online backup, page by page from the session's own
// connection: inside a transaction that holds several files read, the copies are of one moment.
// (The file is never opened beside the connection for it: closing any descriptor of a file lets go
// of every lock the process holds on it, the read that keeps the moment included.) Every page
// passes once through the file's page cache, kept small while the copy runs: the large cache the
// file has for the lookups would hold the whole file in memory until the file goes.
// LeituraDaCopia then points the session's reads of that database at the copy, under the same
// name: the Banco, its recordsets and every lookup of the session read the copy while it lives,
// and the file itself is attached again when it goes. The database keeps its place among the
// connection's attached files (no file is added against the engine's limit) and its lock beside
// the file (the company stays open shared by this station). The copy is attached read-only and
// unlocked: a write reaching it fails (ERRO_SOMENTE_LEITURA) instead of going into a file that is
// thrown away.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ledra::db {

class Banco;

// Copies `banco` as it stands now into the new file `destino` (its folder must exist; an existing
// file is refused). The copy is written without a journal and without waiting for the disk: it is
// a file of the run's own, never the books. A failure removes what was written and throws
// ErroBanco (ERRO_BLOQUEADO when another station held the file past the engine's wait).
void CopiaBanco(Banco& banco, const std::filesystem::path& destino);

// For the tests of a copy that does not fit where it is written (no room, a quota, the engine's
// own "full"), which no test can bring about on the machine's disk: while set, each copy's backup
// ends as `falha` answers, the engine's result code and the system's error number it then reports
// (a code of 0: as the backup itself ended). Empty: nothing is simulated.
struct FalhaCopiaSimulada {
    int codigo = 0;
    int sistema = 0;
};
void SimulaFalhaCopia(std::function<FalhaCopiaSimulada()> falha);

// Copies each database of `copias` (open on one connection, no transaction open: ERRO_ARGUMENTO)
// into its file, all of one moment: one read of them, whose read locks are taken first, one file
// after the other in the order the connection attached them, which is the order in which a commit
// of any station takes its files (so a commit of another station that holds one of them never
// waits for this read while this read waits for it); then `durante` (tests: another station acting
// while the files are held), then each copy (CopiaBanco). The reads are let go at the end, however
// it ends; a failure removes the copies made and throws.
using CopiaDeBanco = std::pair<std::shared_ptr<Banco>, std::filesystem::path>;
void CopiaBancos(const std::vector<CopiaDeBanco>& copias, const std::function<void()>& durante = {});

// While it lives, the session reads `banco` from `copia` (see above). Refused (ERRO_ARGUMENTO)
// inside a transaction. The reads kept open are let go first, here and when it ends, and what the
// session derived from the tables (Tabela::Geracao) counts as changed both times. The engine puts
// a file attached again after the others: several databases pointed at copies and back in the
// order the connection attached them keep that order (see CopiaBancos).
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
