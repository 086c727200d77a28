#pragma once
// Holding a database's lock without attaching the file: a long run keeps other stations out of
// files that it writes only at its end, without counting them against the limit of files one
// connection may have attached. The file need not exist yet. While the hold lasts, an opening of
// that file by the same connection takes its lock from the hold, so the two do not collide; the
// lock stays until both the hold and that opening are let go.
#include <filesystem>

namespace ledra::db {

class Conexao;

// Another station having the file open: ERRO_EM_USO, nothing held. A file held already: nothing
// (false; true when this call took the hold).
bool SeguraBanco(Conexao& con, const std::filesystem::path& caminho);
// The same; with `tomaAberto`, a file the connection has open is held where it is, staying open
// (a lock of its own would meet the file's): the file's own lock turned exclusive for the hold
// (refused: ERRO_EM_USO, the file still open shared), and shared again when the hold goes while the
// file is still open so. For a session that must know it has a company alone before it closes it.
bool SeguraBancoAberto(Conexao& con, const std::filesystem::path& caminho, bool tomaAberto);
void SoltaBanco(Conexao& con, const std::filesystem::path& caminho);

// Whether another station holds the file alone (a hold, or an exclusive opening), without holding
// anything: a shared lock is tried and let go at once. A file others only have open shared: false.
bool SeguradoComExclusividade(const std::filesystem::path& caminho);

// A hold for the life of the object. Inside a hold of the same file (a routine a run calls on a file
// the run holds already) it takes nothing and lets nothing go: the outer hold stays.
class BancoSeguro {
public:
    BancoSeguro(Conexao& con, const std::filesystem::path& caminho) : con_(con), caminho_(caminho) {
        proprio_ = SeguraBanco(con_, caminho_);
    }
    ~BancoSeguro() {
        if (!proprio_) return;
        try {
            SoltaBanco(con_, caminho_);
        } catch (...) {
        }
    }
    BancoSeguro(const BancoSeguro&) = delete;
    BancoSeguro& operator=(const BancoSeguro&) = delete;

private:
    Conexao& con_;
    std::filesystem::path caminho_;
    bool proprio_ = false;
};

}  // namespace ledra::db
