#include "platform/db/DiarioPendente.h"

#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <memory>
#include <thread>

#include "platform/Caminhos.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::db {

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kMagica[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr const char* kPrefixoSessao = ".Sessao-";

uint32_t Le32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool LeTrecho(std::ifstream& f, std::uintmax_t onde, void* destino, std::size_t n) {
    f.clear();
    f.seekg(static_cast<std::streamoff>(onde));
    f.read(static_cast<char*>(destino), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(f.gcount()) == n;
}

// The journal's state: not an unfinished write, or one, with the super-journal it names.
struct Leitura {
    bool quente = false;
    std::string superDiario;
};

// The record at the end of a journal that names its super-journal: 4 bytes of a page number,
// the name, its length (4 bytes), the sum of its bytes (4 bytes) and the journal's magic number.
Leitura LeDiario(const fs::path& diario) {
    Leitura r;
    std::error_code ec;
    const std::uintmax_t tamanho = fs::file_size(diario, ec);
    if (ec || tamanho < 8) return r;
    std::ifstream f(diario, std::ios::binary);
    if (!f) return r;
    unsigned char cabecalho[8];
    if (!LeTrecho(f, 0, cabecalho, 8)) return r;
    // A journal whose header was zeroed or truncated finished its write (persist or truncate mode).
    if (std::memcmp(cabecalho, kMagica, 8) != 0) return r;
    r.quente = true;
    if (tamanho < 16 + 4 + 1) return r;
    unsigned char cauda[16];
    if (!LeTrecho(f, tamanho - 16, cauda, 16)) return r;
    if (std::memcmp(cauda + 8, kMagica, 8) != 0) return r;
    const uint32_t comprimento = Le32(cauda);
    const uint32_t soma = Le32(cauda + 4);
    if (comprimento == 0 || comprimento > 4096 || comprimento > tamanho - 16 - 4) return r;
    std::string nome(comprimento, '\0');
    if (!LeTrecho(f, tamanho - 16 - comprimento, nome.data(), comprimento)) return r;
    uint32_t conta = 0;
    for (unsigned char c : nome) conta += c;
    if (conta != soma) return r;
    const size_t nul = nome.find('\0');
    if (nul != std::string::npos) nome.resize(nul);
    r.superDiario = nome;
    return r;
}

fs::path Diario(const fs::path& banco) { return fs::path(banco.string() + "-journal"); }

bool ProcessoVivo(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// ---- redirections of a moved data root, through a thin layer over the engine's own disk access
// that only rewrites the names of super-journals and of the journals they list.
struct Redirecao {
    std::string de, para;  // folders, without a separator at the end
};
std::vector<Redirecao>& Redirecoes() {
    static std::vector<Redirecao> r;
    return r;
}
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_camada;

// The name to use for `nome`: itself, or its place under the current root when it lay under a
// moved one and is not where it was. The engine keeps the name of an open file: names handed to
// it are kept until the end.
const char* Redireciona(const char* nome) {
    if (!nome || Redirecoes().empty()) return nome;
    const std::string p(nome);
    for (const Redirecao& r : Redirecoes()) {
        if (p.size() <= r.de.size() || p.compare(0, r.de.size(), r.de) != 0 || p[r.de.size()] != '/') continue;
        std::error_code ec;
        if (fs::exists(p, ec)) return nome;
        static std::vector<std::unique_ptr<std::string>> guardados;
        guardados.push_back(std::make_unique<std::string>(r.para + p.substr(r.de.size())));
        return guardados.back()->c_str();
    }
    return nome;
}

int AbreRedirecionado(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* arquivo, int flags, int* saida) {
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) nome = Redireciona(nome);
    return g_base->xOpen(g_base, nome, arquivo, flags, saida);
}
void (*g_aposApagarSuperDiario)() = nullptr;

// A super-journal of a connection of this program: ".Sessao-<process>-<n>.db-mj…".
bool SuperDiarioDaSessao(const char* nome) {
    if (!nome) return false;
    const std::string base = fs::path(nome).filename().string();
    return base.rfind(kPrefixoSessao, 0) == 0 && base.find(".db-mj") != std::string::npos;
}

int ApagaRedirecionado(sqlite3_vfs*, const char* nome, int sincroniza) {
    const int rc = g_base->xDelete(g_base, Redireciona(nome), sincroniza);
    if (rc == SQLITE_OK && g_aposApagarSuperDiario && SuperDiarioDaSessao(nome)) g_aposApagarSuperDiario();
    return rc;
}
int AcessaRedirecionado(sqlite3_vfs*, const char* nome, int flags, int* resultado) {
    return g_base->xAccess(g_base, Redireciona(nome), flags, resultado);
}

std::string SemBarraFinal(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec).lexically_normal();
    if (!a.has_filename()) a = a.parent_path();
    return a.string();
}

}  // namespace

void InstalaRedirecionamento() {
    static const bool instalado = [] {
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base) return false;
        g_camada = *g_base;
        g_camada.zName = "ledra-raiz-movida";
        g_camada.pNext = nullptr;
        g_camada.xOpen = AbreRedirecionado;
        g_camada.xDelete = ApagaRedirecionado;
        g_camada.xAccess = AcessaRedirecionado;
        return sqlite3_vfs_register(&g_camada, 1) == SQLITE_OK;
    }();
    (void)instalado;
}

void DefineAposApagarSuperDiario(void (*gancho)()) { g_aposApagarSuperDiario = gancho; }

void RedirecionaRaizAntiga(const fs::path& raizAntiga, const fs::path& raizAtual) {
    const std::string de = SemBarraFinal(raizAntiga), para = SemBarraFinal(raizAtual);
    for (const Redirecao& r : Redirecoes())
        if (r.de == de && r.para == para) return;
    Redirecoes().push_back({de, para});
}

DiarioPendente LeDiarioPendente(const fs::path& banco) {
    DiarioPendente r;
    for (int tentativa = 0;; ++tentativa) {
        const Leitura l = LeDiario(Diario(banco));
        r = {};
        r.quente = l.quente;
        if (!l.quente || l.superDiario.empty()) return r;
        r.superDiario = l.superDiario;
        std::error_code ec;
        r.superDiarioAusente = !fs::exists(r.superDiario, ec);
        if (!r.superDiarioAusente || tentativa >= 4) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

bool DiarioDePrimeiraEscrita(const fs::path& banco) {
    const fs::path diario = Diario(banco);
    std::error_code ec;
    if (!fs::is_regular_file(diario, ec)) return false;
    // The header: the magic number, the record count, the checksum's seed, then the size of the
    // database in pages when the write began.
    unsigned char cabecalho[20];
    std::ifstream f(diario, std::ios::binary);
    if (!f || !LeTrecho(f, 0, cabecalho, sizeof cabecalho)) return true;
    if (std::memcmp(cabecalho, kMagica, 8) != 0) return true;
    return Le32(cabecalho + 16) == 0;
}

void VerificaGravacaoInterrompida(const fs::path& banco, const fs::path& raiz) {
    const DiarioPendente d = LeDiarioPendente(banco);
    if (d.superDiario.empty()) return;
    const fs::path pastaSuper = d.superDiario.parent_path();
    std::error_code ec;
    if (d.superDiarioAusente) {
        if (fs::exists(ResolveCaminho(raiz, d.superDiario.filename().string()), ec))
            RedirecionaRaizAntiga(pastaSuper, raiz);
    } else if (!fs::equivalent(pastaSuper, raiz, ec)) {
        throw ErroGravacaoInterrompida(pastaSuper, banco,
                                       MontaTextoMensagem(ERRO_GRAVACAO_INTERROMPIDA, pastaSuper.string(),
                                                          banco.string()));
    }
}

int RemoveSuperDiariosOrfaos(const fs::path& pasta) {
    int removidos = 0;
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.rfind(kPrefixoSessao, 0) != 0 || nome.find(".db-mj") == std::string::npos) continue;
        const long pid = std::strtol(nome.c_str() + std::strlen(kPrefixoSessao), nullptr, 10);
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || ProcessoVivo(pid)) continue;
        // The super-journal lists its files' journals, each ended by a byte 0.
        std::ifstream f(it->path(), std::ios::binary);
        const std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        bool usado = false;
        for (size_t i = 0; i < conteudo.size() && !usado;) {
            size_t j = conteudo.find('\0', i);
            if (j == std::string::npos) j = conteudo.size();
            const fs::path filho = conteudo.substr(i, j - i);
            i = j + 1;
            if (filho.empty()) continue;
            // The journal where it was, and where it is when the data root was moved with the
            // super-journal (its place below the root is the same): a journal naming a
            // super-journal of this name keeps it, so that opening the files at the old root
            // can still finish the write.
            std::vector<fs::path> lugares{filho};
            for (fs::path acima = filho.parent_path(); !acima.empty() && acima != acima.root_path();
                 acima = acima.parent_path())
                lugares.push_back(pasta / filho.lexically_relative(acima));
            for (const fs::path& lugar : lugares) {
                const Leitura l = LeDiario(lugar);
                if (l.quente && fs::path(l.superDiario).filename() == it->path().filename()) {
                    usado = true;
                    break;
                }
            }
        }
        if (usado) continue;
        std::error_code e;
        if (fs::remove(it->path(), e)) ++removidos;
    }
    return removidos;
}

}  // namespace ledra::db
