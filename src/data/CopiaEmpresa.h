#pragma once
// The copy of the active company's books that a run writing a file from them reads (the electronic
// files: ECD, ECF, FCONT, MANAD, IN 86; and the transfer export of entries).
//
// A file is one state of the books, and writing it takes long; reading the books themselves for
// that long would keep every other station's save waiting and failing. So the run copies the files
// it reads at its start, in one read of them: the company's (the management database, the chart
// and the journal of the open year and currency slot) and the general and basic databases (the
// company's register, its padlocks and sums marks, which the run reads as it goes). That is the
// only time it holds them read, and another station's save that meets it waits for the copy and
// goes in. From then on the session reads the copies (db::LeituraDaCopia: every recordset and
// lookup, under the same names) and holds nothing of the files; the writer lock the run took so as
// to copy a state no other long run is half-way through is let go once the copy is taken. A write
// the run would make meanwhile fails (the copies are read-only): what it writes of the books, it
// writes before.
//
// The copies live in a folder of their own in the system's temporary folder (TMPDIR, "/tmp"
// when it is not set; "Ledra-Copia-<process>-<random>", readable by this user only), under names
// that are not the books' ("L_0_2024.Mdb.copia"), and take as much room as the files copied (a copy
// refused for room says so, message 5771: `TomaCopiaEmpresa`). When the object goes, however the
// run ends (written, stopped,
// failed), the session reads the books again and the folder is removed. The folder of a run whose
// program died is removed by the next copy taken on this computer, once that program is gone; it
// lies nowhere the system looks for a company's files.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace ledra {

class Sessao;
class TravaEscrita;
namespace db {
class LeituraDaCopia;
}

class CopiaEmpresa {
public:
    // Takes the copy and points the session's company set at it (no transaction may be open), then
    // lets `trava` go. A failure throws (db::ErroBanco: another station's commit held the books
    // past the engine's wait, no room for the copy...) with nothing left behind: the session reads
    // the books, no folder stays, and `trava` is still held.
    CopiaEmpresa(Sessao& sessao, TravaEscrita& trava);
    // Points the session back at the books and removes the folder. A file that cannot be attached
    // again is closed (db::LeituraDaCopia::Volta) and its failure goes to the error reporter.
    ~CopiaEmpresa();
    CopiaEmpresa(const CopiaEmpresa&) = delete;
    CopiaEmpresa& operator=(const CopiaEmpresa&) = delete;

    const std::filesystem::path& Pasta() const { return pasta_; }

private:
    void Desfaz() noexcept;

    Sessao& s_;
    std::filesystem::path pasta_;
    std::vector<std::unique_ptr<db::LeituraDaCopia>> leituras_;
};

// The copy a run takes, the one way every run takes it: a copy that cannot be taken answers empty
// once the person has been told why (the run then ends with nothing generated, `trava` still
// held). A temporary folder without room for the copy is message 5771 (the copy's size, the
// folder, what to do); any other failure goes to the error reporter.
std::unique_ptr<CopiaEmpresa> TomaCopiaEmpresa(Sessao& sessao, TravaEscrita& trava);
// The copy did not fit in the temporary folder: %1 its size, %2 the folder.
inline constexpr int MsgCopiaSemEspaco = 5771;

// The folder the copies' folders are made in: the system's temporary folder.
std::filesystem::path PastaCopiasEmpresa();
// The name every copy's folder starts with, followed by the process number and "-".
inline constexpr const char* kPrefixoCopiaEmpresa = "Ledra-Copia-";

// For the tests of another station saving while the copy is taken: `gancho` runs once the
// company's files are held read for the copy, before they are copied. Empty: nothing runs.
void DefineDuranteCopiaEmpresa(std::function<void()> gancho);

// For the tests of a copy's folder that cannot be made (no room, a quota), which no test can bring
// about on the machine's disk: while not 0, the folder's creation fails with this system error
// number instead of making it.
void SimulaFalhaPastaCopia(int erro);

}  // namespace ledra
