/*
 * Reads, checks and writes the small text file that carries the signed-on user, the data folder
 * and the rights from the launcher to the program. Reading judges the opened file first, then
 * parses into a fresh record that replaces the caller's on success. Writing validates, builds the
 * bytes in memory and renames a finished temporary file into place, so a reader finds the old file
 * or the new one and not a part. AplicaEmUso copies a record into the session. Reader, writer and
 * session all pass the rights through DireitosCompletos, which fixes their length.
 */
#include "shell/EmUso.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {

// No hand-off file the launcher writes comes near this; a larger one is not read.
constexpr off_t kTamanhoMaximo = 64 * 1024;
constexpr std::size_t kLinhasLidas = 14;

// Owns one descriptor and closes it on every way out of the reader. It cannot be copied, because
// two owners would close the same number twice, and by the second time it might belong to another
// file.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Lines split on LF, one CR before the LF dropped; a last line without LF counts.
std::vector<std::string> Linhas(const std::string& bytes) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        std::size_t fim = bytes.find('\n', inicio);
        if (fim == std::string::npos) fim = bytes.size();
        std::string linha = bytes.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        r.push_back(std::move(linha));
        // Steps over the LF. For a last line without one this gives size + 1, which ends the loop;
        // a final LF adds no empty line, so "a\nb" and "a\nb\n" both give two lines.
        inicio = fim + 1;
    }
    return r;
}

bool BitValido(const std::string& bit) { return bit.size() == 1 && bit[0] >= '1' && bit[0] <= '8'; }

// Pads by texto::Comprimento and not by size(), which would count the bytes of an accented letter
// in UTF-8: "Ana" becomes "Ana" and one blank.
std::string CodigoQuatro(const std::string& utf8) {
    std::string c = texto::Esquerda(utf8, 4);
    for (std::size_t n = texto::Comprimento(c); n < 4; ++n) c += ' ';
    return c;
}

}  // namespace

// Gives exactly kTamanhoDireitos bytes for any input, so applying it again changes nothing. A line
// of 150 bytes gains 50 blanks and then 999 bytes of value 0.
std::string DireitosCompletos(std::string linha) {
    if (linha.size() > kTamanhoDireitos) linha.resize(kTamanhoDireitos);
    // Commands (positions 1 to 199) and the unused position 200 without access; the release
    // bytes of the companies (201 on) with no bit set.
    if (linha.size() < 200) linha.resize(200, ' ');
    linha.resize(kTamanhoDireitos, '\0');
    return linha;
}

ResultadoEmUso LeArquivoEmUso(const fs::path& arquivo, DadosEmUso& dados) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a named pipe of this name
    // from holding up the start until a writer appears.
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ResultadoEmUso::Ausente;
        // A link (ELOOP), a file we may not read, anything else: not ours to touch.
        return ResultadoEmUso::Estranho;
    }
    Descritor d(fd);
    struct stat st {};
    // Asks about the descriptor and not the path, so the file judged is the one read below even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return ResultadoEmUso::Estranho;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return ResultadoEmUso::Estranho;
    dados.dispositivo = static_cast<unsigned long long>(st.st_dev);
    dados.inode = static_cast<unsigned long long>(st.st_ino);
    if (st.st_size > kTamanhoMaximo) return ResultadoEmUso::Invalido;

    std::string bytes;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ResultadoEmUso::Invalido;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        // The file may grow after fstat gave its size, so the limit is enforced on the bytes read
        // too.
        if (bytes.size() > static_cast<std::size_t>(kTamanhoMaximo)) return ResultadoEmUso::Invalido;
    }

    const std::vector<std::string> linhas = Linhas(bytes);
    if (linhas.size() < kLinhasLidas) return ResultadoEmUso::Invalido;
    // Only the rights line holds bytes of value 0; one in a text line (the root's above all,
    // which would be cut at it) is a damaged file.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (i != 4 && linhas[i].find('\0') != std::string::npos) return ResultadoEmUso::Invalido;
    DadosEmUso r;
    r.pastaRaiz = texto::DeWindows1252(linhas[1]);
    if (r.pastaRaiz.empty() || r.pastaRaiz.back() != '/') return ResultadoEmUso::Invalido;
    r.codigoUsuario = CodigoQuatro(texto::DeWindows1252(linhas[2]));
    r.nomeUsuario = texto::DeWindows1252(linhas[3]);
    r.direitos = DireitosCompletos(linhas[4]);
    r.bitUsuario = linhas[13].substr(0, 1);
    if (!BitValido(r.bitUsuario)) return ResultadoEmUso::Invalido;
    // r is a new record, so the file's identity has to be carried over; the move below would
    // otherwise reset it to 0.
    r.dispositivo = dados.dispositivo;
    r.inode = dados.inode;
    dados = std::move(r);
    return ResultadoEmUso::Aceito;
}

bool EhRaizDeDados(const fs::path& raiz) {
    if (raiz.empty() || !raiz.is_absolute()) return false;
    std::error_code ec;
    // Normalising turns a path such as "/dados/.." into "/", so that it is caught by the root
    // test.
    const fs::path normal = raiz.lexically_normal();
    if (normal == normal.root_path()) return false;
    if (!fs::is_directory(raiz, ec)) return false;
    for (const char* pasta : {"Geral", "Ledra"})
        if (fs::is_directory(ResolveCaminho(raiz, pasta), ec)) return true;
    return false;
}

void AplicaEmUso(Sessao& s, const DadosEmUso& dados) {
    s.PastaRaiz = fs::path(dados.pastaRaiz);
    // The empty last part makes the path end in a separator: "/dados/" gives "/dados/Ledra/".
    // CodigoProduto must already be set when this runs.
    s.PastaDados = s.PastaRaiz / s.CodigoProduto / "";
    s.CodigoUsuario = dados.codigoUsuario;
    s.NomeUsuario = dados.nomeUsuario;
    s.DireitosUsuario = DireitosCompletos(dados.direitos);
    s.BitUsuario = dados.bitUsuario;
}

std::string ValidaEmUso(const DadosEmUso& dados) {
    // A line break inside a field would push the later fields down a line, and the reader finds
    // them by line number.
    auto temQuebra = [](const std::string& t) { return t.find_first_of("\r\n") != std::string::npos; };
    if (dados.pastaRaiz.empty()) return "a pasta de dados não foi informada";
    if (temQuebra(dados.pastaRaiz) || temQuebra(dados.codigoUsuario) || temQuebra(dados.nomeUsuario))
        return "a pasta, o código e o nome não podem conter quebras de linha";
    // The file is Windows-1252: such a character would come back as "?" (a folder not found).
    for (const std::string* t : {&dados.pastaRaiz, &dados.codigoUsuario, &dados.nomeUsuario})
        if (const std::string fora = texto::ForaDoWindows1252(*t); !fora.empty())
            return "a pasta, o código e o nome não podem conter \"" + fora + "\", que o arquivo não guarda";
    if (dados.codigoUsuario.empty()) return "o código do usuário não foi informado";
    // Too long a text is refused here, because DireitosCompletos would cut it without a word and
    // lose the last companies.
    if (dados.direitos.size() > kTamanhoDireitos)
        return "o texto de direitos tem mais de 1199 caracteres";
    if (temQuebra(dados.direitos))
        return "o texto de direitos contém bytes 10 ou 13 (uma empresa liberada que precisaria deles "
               "não pode ser escrita no arquivo)";
    if (!BitValido(dados.bitUsuario)) return "o bit do usuário deve ser um dígito de 1 a 8";
    return "";
}

void GravaArquivoEmUso(const fs::path& arquivo, const DadosEmUso& dados) {
    const std::string motivo = ValidaEmUso(dados);
    if (!motivo.empty()) throw std::runtime_error(motivo);

    std::string raiz = dados.pastaRaiz;
    // The reader refuses a root without the final separator. back() needs a text that is not
    // empty, which ValidaEmUso has ensured.
    if (raiz.back() != '/') raiz += '/';
    const std::string fimLinha = "\r\n";
    std::string bytes = "LEDRA" + fimLinha;
    bytes += texto::ParaWindows1252(raiz) + fimLinha;
    bytes += texto::ParaWindows1252(dados.codigoUsuario) + fimLinha;
    bytes += texto::ParaWindows1252(dados.nomeUsuario) + fimLinha;
    bytes += DireitosCompletos(dados.direitos) + fimLinha;
    for (int i = 6; i <= 13; ++i) bytes += fimLinha;
    bytes += dados.bitUsuario + fimLinha;

    // The temporary file goes in the target's own folder because rename does not work across file
    // systems.
    const fs::path pasta = arquivo.parent_path().empty() ? fs::path(".") : arquivo.parent_path();
    std::random_device rd;
    fs::path temporario;
    int fd = -1;
    // O_EXCL refuses a name already taken; such a clash draws another number, up to 20 tries,
    // while any other error ends the loop at once.
    for (int tentativa = 0; tentativa < 20 && fd < 0; ++tentativa) {
        temporario = pasta / (".EmUso." + std::to_string(rd()) + ".tmp");
        fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw std::runtime_error(texto::FalhaSistema("Não foi possível criar um arquivo na pasta", pasta.string(), errno));
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t feito = 0;
    while (ok && feito < bytes.size()) {
        // write may take fewer bytes than asked, so feito marks where the next call goes on.
        const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        feito += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the final name is not given to contents still waiting to
    // reach the disk.
    ok = ok && ::fsync(fd) == 0;
    // Kept now because the close below may change errno.
    const int erroEscrita = errno;
    // close stands first in the expression so that it runs even when the writing has failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporario.c_str(), arquivo.c_str()) != 0) {
        const int erro = ok ? errno : erroEscrita;
        ::unlink(temporario.c_str());
        throw std::runtime_error(texto::FalhaSistema("Não foi possível gravar o arquivo", arquivo.string(), erro));
    }
}

}  // namespace ledra
