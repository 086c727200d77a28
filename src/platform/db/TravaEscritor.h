#pragma once
// The writer lock of a company: an advisory lock on a file of its own in the company's folder,
// that one session at a time holds while it runs a process that writes the company in chunks.
// Any number of sessions may keep the company open shared meanwhile and read it, and their short
// writes go on; only a second long writer is kept out, so two of them never meet half-way through
// their chunks.
//
// The holder writes who it is into the file (one line: user code, user name, station, process
// number, separated by TABs), so that the one kept out can say whom it waits for. The system
// drops the lock when the holder's process ends, however it ends; a line left behind by a dead
// holder is never read as a holder, because the file is read only while its lock is refused.
// Like the other locks beside the databases, two openings conflict even within one process.
#include <filesystem>
#include <memory>
#include <string>

namespace ledra::db {

// Who holds a writer lock, as its holder wrote it; every field empty when it could not be read.
struct TitularTrava {
    std::string codigoUsuario, nomeUsuario, estacao;
    long processo = 0;
    bool Conhecido() const { return !codigoUsuario.empty() || !nomeUsuario.empty() || !estacao.empty(); }
};

class TravaEscritor {
public:
    ~TravaEscritor();  // lets go of the lock (and empties the holder line)
    TravaEscritor(const TravaEscritor&) = delete;
    TravaEscritor& operator=(const TravaEscritor&) = delete;

    // One attempt, never waiting. The lock when it was free; otherwise empty, with the holder in
    // `titular` when given. A folder that does not exist or a file that cannot be made raises
    // ErroBanco(ERRO_CAMINHO).
    static std::unique_ptr<TravaEscritor> Tenta(const std::filesystem::path& arquivo, const TitularTrava& eu,
                                                TitularTrava* titular = nullptr);

    const std::filesystem::path& Arquivo() const { return arquivo_; }

    // This computer's name, as the holder line gives it.
    static std::string NomeEstacao();

private:
    TravaEscritor() = default;
    std::filesystem::path arquivo_;
    int fd_ = -1;
};

}  // namespace ledra::db
