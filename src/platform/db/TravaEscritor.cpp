/*
 * Takes a company's writer lock with flock on a file, and tells the one refused who holds it.
 * Tenta opens the file, asks for the lock without waiting, checks that the path still leads to the
 * file it locked, and then writes the holder line. When the lock is refused, LeTitular reads the
 * line that the other side wrote, so the two must agree on the field order and on the line break
 * that ends it. The object returned owns the descriptor, and with it the lock, until its
 * destructor empties the line and closes the file.
 */
#include "platform/db/TravaEscritor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/db/ErroBanco.h"
#include "platform/text/FalhaSistema.h"

namespace ledra::db {

namespace fs = std::filesystem;

namespace {

// A holder line never carries a TAB or a line break of its own fields.
std::string Limpo(std::string t) {
    // Each separator found in a field becomes one blank, so "Ana\tLima" is written as "Ana Lima".
    // Without this, a TAB inside the user name would push the station and the process number one
    // field to the right when LeTitular splits the line.
    for (char& c : t)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\0') c = ' ';
    // The parameter was taken by value, so the caller's own text keeps its separators.
    return t;
}

// Splits the first line of the file into its four TAB-separated fields. When the line is missing,
// incomplete or short of fields, it returns a TitularTrava with empty fields and process 0, for
// which Conhecido() is false. The descriptor stays open and belongs to the caller.
TitularTrava LeTitular(int fd) {
    TitularTrava t;
    // A line whose break is not within the first 1023 bytes counts as incomplete and gives an
    // unknown holder.
    char buffer[1024];
    // pread at offset 0 reads from the start whatever the descriptor's position is, and leaves
    // that position alone.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    // Zero bytes is an ordinary case, not just an error: the holder empties the file before it
    // writes its line, and again when it lets go.
    if (n <= 0) return t;
    std::string linha(buffer, static_cast<size_t>(n));
    // The break is the last byte Tenta writes, so finding it shows that the whole line has
    // arrived.
    const size_t fim = linha.find('\n');
    if (fim == std::string::npos) return t;  // a line still being written
    // Cuts the break off, along with whatever follows it, so that the process number is the end of
    // the last field.
    linha.resize(fim);
    std::string campos[4];
    // i is the index of the field being cut and inicio is where it starts in the line. After the
    // loop, i tells how many TABs were found, up to four.
    size_t i = 0, inicio = 0;
    // For "7\tAna\tPC1\t4321" the loop cuts "7", "Ana" and "PC1" at their TABs, finds no TAB after
    // "4321", and leaves with i = 3. A fourth TAB would let i reach 4, and what follows it is
    // ignored.
    for (; i < 4; ++i) {
        const size_t tab = linha.find('\t', inicio);
        // The last field has no TAB after it, so it takes the rest of the line.
        campos[i] = linha.substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio);
        // Leaves before i is increased, so that i still points at the last field filled; the test
        // after the loop counts on this.
        if (tab == std::string::npos) break;
        inicio = tab + 1;
    }
    // Fewer than three TABs means fewer than four fields: "7\tAna" leaves the loop with i = 1. An
    // empty holder is returned then, rather than one half filled.
    if (i < 3) return t;
    t.codigoUsuario = campos[0];
    t.nomeUsuario = campos[1];
    t.estacao = campos[2];
    // strtol gives 0 when the field does not start with a number, which is also the value of
    // processo when it is unknown.
    t.processo = std::strtol(campos[3].c_str(), nullptr, 10);
    return t;
}

}  // namespace

// Returns an empty text when the system gives no name. Tenta does not call this: it writes the
// station it receives in `eu`, so the caller has to put the name there first.
std::string TravaEscritor::NomeEstacao() {
    char nome[256] = {};
    // The buffer starts zeroed and its last byte is kept out of the call, so a name cut short by
    // the system still ends in a zero byte.
    if (::gethostname(nome, sizeof nome - 1) != 0) return {};
    return nome;
}

// Null is returned in one case, when another opening holds the lock, and `titular` is written in
// that case alone. A file that cannot be opened or locked raises ErroBanco. Until the object takes
// the descriptor over, the paths that leave after a refused lock or a replaced file have to close
// it themselves.
std::unique_ptr<TravaEscritor> TravaEscritor::Tenta(const fs::path& arquivo, const TitularTrava& eu,
                                                    TitularTrava* titular) {
    // A new round happens just when the file was replaced under the lock, not when the lock is
    // refused, so this is no wait for the holder. The limit keeps a path that is replaced again
    // and again from holding the caller here for good.
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        // The file is opened without O_TRUNC, because at this point another session may hold the
        // lock and truncating would erase its holder line. O_CLOEXEC keeps a program started by
        // this process from inheriting the descriptor, which would keep the lock held after this
        // object is gone.
        const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // errno is read while the message is built, with no other system call of this function in
        // between.
        if (fd < 0)
            throw ErroBanco(ERRO_CAMINHO,
                            texto::FalhaSistema("Não foi possível criar o arquivo de trava", arquivo.string(), errno));
        // LOCK_NB makes a lock held elsewhere come back at once as EWOULDBLOCK instead of blocking
        // the caller.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept before LeTitular or close runs, since either may change errno and the message
            // below would then report the wrong failure.
            const int e = errno;
            if (e == EWOULDBLOCK) {
                // The line is read through the descriptor just refused, so it must happen before
                // the close. If the holder lets go in the meantime, the line may already be empty
                // and the holder comes back as unknown, though the lock was refused.
                if (titular) *titular = LeTitular(fd);
                ::close(fd);
                // A held lock is an expected answer and is told by null, not by an exception.
                return nullptr;
            }
            ::close(fd);
            // Other flock failures are not a matter of somebody holding the lock, so they are
            // raised instead of being reported as a busy company.
            throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível travar", arquivo.string(), e));
        }
        // The file may have been removed and made again between our open and our lock.
        struct stat a {}, b {};
        // Device and inode together identify a file. If the path now leads to another inode, this
        // lock sits on a file that new sessions no longer open, and one of them could lock the new
        // file at the same time. A stat that fails, as when the path is gone, is treated the same
        // way.
        if (::fstat(fd, &a) != 0 || ::stat(arquivo.c_str(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
            ::close(fd);
            // The close above has let go of the lock on the old file; the next round opens
            // whatever the path leads to now.
            continue;
        }
        // The field order is the one LeTitular expects, as in "7\tAna\tPC1\t4321\n". A process
        // number of 0 in `eu` stands for not given and is replaced by this process's own number.
        const std::string linha = Limpo(eu.codigoUsuario) + '\t' + Limpo(eu.nomeUsuario) + '\t' + Limpo(eu.estacao) +
                                  '\t' + std::to_string(eu.processo ? eu.processo : static_cast<long>(::getpid())) +
                                  '\n';
        // The holder line is a courtesy to the others: a failure to write it keeps the lock.
        if (::ftruncate(fd, 0) == 0) {
            // The file has just been emptied, so no tail of a longer earlier line can follow this
            // one. A write cut short lacks the line break, and LeTitular then takes the holder as
            // unknown instead of showing half a name.
            const ssize_t escritos = ::pwrite(fd, linha.data(), linha.size(), 0);
            (void)escritos;
        }
        // The constructor is private, which std::make_unique could not call, so the object is made
        // with new inside the class's own function.
        std::unique_ptr<TravaEscritor> t(new TravaEscritor());
        // fd_ is still -1 here, so the destructor would close nothing yet.
        t->arquivo_ = arquivo;
        // From here on the object owns the descriptor: destroying it closes the file and releases
        // the lock.
        t->fd_ = fd;
        // The caller holds the lock for as long as it keeps this pointer.
        return t;
    }
    // Reached after twenty rounds in which the lock was granted but the path led to another file,
    // or to none, each time.
    throw ErroBanco(ERRO_EM_USO, "A trava " + arquivo.string() + " não pôde ser obtida");
}

// Empties the holder line first and lets go of the lock afterwards. In the opposite order another
// session could take the lock and write its line in between, and this truncation would erase it.
// The file itself stays on disk for the next session to lock.
TravaEscritor::~TravaEscritor() {
    // An object that never received a descriptor has no lock to release.
    if (fd_ < 0) return;
    // A failure is ignored: a line left behind is harmless, since the next holder empties the file
    // before writing its own.
    const int r = ::ftruncate(fd_, 0);
    (void)r;
    ::close(fd_);  // closing the only descriptor lets go of the lock
}

}  // namespace ledra::db
