#pragma once
// A disk that refuses the engine's writes when a test tells it to, as a full disk, a file without
// write permission or a failing disk refuse them.
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace ledra::teste {

// A disk under the engine that, when told to, refuses what the real one refuses: every write to the
// file named `alvo` (and its rollback journal) answers a full disk or an input/output failure, as
// the system's own layer answers ENOSPC and EIO (every read too, when told); and the file opened
// while `somenteLeitura` is set opens for reading only, as a file without write permission does.
// Armed with `morreNaSincronia`, it ends the process at the first flush of any database file: a
// commit over several files cut after the first file's pages went out and before the others' did,
// as a crash or a kill at that moment leaves it.
// Made the engine's default disk by Instala, before the test opens the company.
namespace disco {
inline int falha = SQLITE_OK;
inline bool somenteLeitura = false;
inline bool falhaLeitura = false;  // every read of the file answers an input/output failure
inline std::string alvo = "L_0_2024.Mdb";  // the year's journal; the management file holds the standard entries
inline bool morreNaSincronia = false;
// With `falha` set: the writes of the file let through before the first one refused (-1: none, every
// write refused), as a disk that fails or fills in the middle of a run; counted down by each write
// of the file while `falha` is set, so a fixed road fails at the same write each time.
inline long escritasAntes = -1;
// With `falha` set: after one write refused the disk works again, as a disk that failed for a moment.
inline bool umaSoVez = false;
// With `falha` set: only the file's own pages are refused, never its rollback journal: the engine
// writes those pages at the commit, so a transaction's writes go through and its commit is refused,
// as a disk with a few kilobytes left refuses the commit of a small save.
inline bool soNaConfirmacao = false;
inline sqlite3_vfs* base = nullptr;
struct Arquivo {
    sqlite3_file pai;
    bool alvo;
    int flags;
    sqlite3_file* real;
};
inline sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->real; }
inline int Fecha(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
inline int Le(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    if (falhaLeitura && reinterpret_cast<Arquivo*>(f)->alvo) return SQLITE_IOERR_READ;
    return R(f)->pMethods->xRead(R(f), b, n, o);
}
inline int Grava(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    const Arquivo* a = reinterpret_cast<Arquivo*>(f);
    if (falha != SQLITE_OK && a->alvo && (!soNaConfirmacao || (a->flags & SQLITE_OPEN_MAIN_DB))) {
        if (escritasAntes > 0) {
            --escritasAntes;
        } else {
            const int rc = falha;
            if (umaSoVez) falha = SQLITE_OK;
            return rc;
        }
    }
    return R(f)->pMethods->xWrite(R(f), b, n, o);
}
inline int Trunca(sqlite3_file* f, sqlite3_int64 n) { return R(f)->pMethods->xTruncate(R(f), n); }
inline int Sincroniza(sqlite3_file* f, int flags) {
    if (morreNaSincronia && (reinterpret_cast<Arquivo*>(f)->flags & SQLITE_OPEN_MAIN_DB)) ::_exit(0);
    return R(f)->pMethods->xSync(R(f), flags);
}
inline int Tamanho(sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); }
inline int Trava(sqlite3_file* f, int n) { return R(f)->pMethods->xLock(R(f), n); }
inline int Destrava(sqlite3_file* f, int n) { return R(f)->pMethods->xUnlock(R(f), n); }
inline int Reservado(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
inline int Controle(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
inline int Setor(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
inline int Caracteristicas(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
inline const sqlite3_io_methods metodos = {1,       Fecha,    Le,        Grava,    Trunca, Sincroniza, Tamanho,
                                           Trava,   Destrava, Reservado, Controle, Setor,  Caracteristicas,
                                           nullptr, nullptr,  nullptr,   nullptr,  nullptr, nullptr};
inline int Abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida) {
    Arquivo* a = reinterpret_cast<Arquivo*>(f);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    a->alvo = nome && std::strstr(nome, alvo.c_str());
    a->flags = flags;
    if (a->alvo && somenteLeitura && (flags & SQLITE_OPEN_MAIN_DB))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = base->xOpen(base, nome, a->real, flags, saida);
    a->pai.pMethods = a->real->pMethods ? &metodos : nullptr;
    return rc;
}
// The disk working again, as the tests leave it: no failure armed, the year's journal the target.
inline void Conserta() {
    falha = SQLITE_OK;
    somenteLeitura = false;
    falhaLeitura = false;
    alvo = "L_0_2024.Mdb";
    morreNaSincronia = false;
    escritasAntes = -1;
    umaSoVez = false;
    soNaConfirmacao = false;
}
inline sqlite3_vfs vfs;
// Made the engine's default disk once, before the test's first connection (in a child process too).
inline void Instala() {
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.iVersion = 1;
    vfs.zName = "ledra-disco-recusado";
    vfs.szOsFile = static_cast<int>(sizeof(Arquivo)) + base->szOsFile;
    vfs.xOpen = Abre;
    sqlite3_vfs_register(&vfs, 1);
}
}  // namespace disco

}  // namespace ledra::teste
