#include "platform/db/Conexao.h"
#include "platform/db/BancoSeguro.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Caminhos.h"
#include "platform/text/Arredondamento.h"
#include "platform/db/Confirmacoes.h"
#include "platform/db/DiarioPendente.h"
#include "platform/db/Interno.h"
#include "platform/db/Tabela.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/FalhaSistema.h"

namespace ledra::db {

namespace fs = std::filesystem;
using interno::Aspas;
using interno::CacheReduzido;
using interno::kCacheArquivo;

namespace {

constexpr const char* kPrefixoSessao = ".Sessao-";
// How long a statement waits for another station's lock before it fails (ms).
constexpr int kEsperaOcupado = kEsperaOutraEstacao;
// One attempt of a commit that waits for readers with a wait of its own (ms).
constexpr int kPassoEsperaLeitores = 100;
// The longest sleep of a statement waiting for another station's lock (ms): a waiting write finds
// the files within this time once their holder lets them go (the engine's own steps grow to
// 100 ms, and a run that commits and begins its next chunk at once would rarely be caught).
constexpr int kPassoOcupado = 5;
// The signal of a write waiting for a company's files, in the company's folder (see Conexao.h).
constexpr const char* kArquivoAvisoEspera = "EsperaGravacao.lock";
// The look of a run between chunks while writes wait: how often it looks again (ms).
constexpr int kPassoCede = 2;

int ColacaoSemCaixa(void*, int n1, const void* p1, int n2, const void* p2) {
    return interno::ComparaSemCaixa(
        std::string_view(static_cast<const char*>(p1), static_cast<size_t>(n1)),
        std::string_view(static_cast<const char*>(p2), static_cast<size_t>(n2)));
}

// ledra_soma(stored, amount, decimals): see interno::kSomaArredondada. The stored value is read
// as the recordsets read it, so that a sum written here equals the one a read, an add and a
// write through a recordset would store.
void SomaArredondada(sqlite3_context* ctx, int, sqlite3_value** v) {
    double atual = 0.0;
    switch (sqlite3_value_type(v[0])) {
        case SQLITE_INTEGER:
            atual = static_cast<double>(sqlite3_value_int64(v[0]));
            break;
        case SQLITE_FLOAT:
            atual = sqlite3_value_double(v[0]);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v[0]));
            atual = Valor(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v[0])))).ComoDouble();
            break;
        }
        default:
            break;
    }
    try {
        const double soma = Arredondado(atual + sqlite3_value_double(v[1]), sqlite3_value_int(v[2]));
        if (!std::isfinite(soma)) throw std::overflow_error("");
        sqlite3_result_double(ctx, soma);
    } catch (const std::overflow_error&) {
        sqlite3_result_error(ctx, interno::kEstouroSoma, -1);
    }
}

fs::path ArquivoTrava(const fs::path& banco) {
    fs::path p = banco;
    p += ".lock";
    return p;
}

// Takes the advisory lock beside a database without waiting. The lock file may have been
// deleted and made again by ApagaBanco between our open and our lock; then the lock we hold is on
// a file nobody else will look at, so we take the new one.
int TravaArquivo(const fs::path& banco, bool exclusivo) {
    const fs::path arquivo = ArquivoTrava(banco);
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw ErroBanco(ERRO_CAMINHO,
                            texto::FalhaSistema("Não foi possível criar o arquivo de trava", arquivo.string(), errno));
        if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK)
                throw ErroBanco(ERRO_EM_USO, "O banco de dados " + banco.string() +
                                                 (exclusivo ? " está aberto por outra sessão"
                                                            : " está aberto com exclusividade por outra sessão"));
            throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível travar", arquivo.string(), e));
        }
        struct stat a {}, b {};
        if (::fstat(fd, &a) == 0 && ::stat(arquivo.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
            a.st_ino == b.st_ino)
            return fd;
        ::close(fd);
    }
    throw ErroBanco(ERRO_EM_USO, "O banco de dados " + banco.string() + " está em uso");
}

// A shared lock of ours turned exclusive without waiting. The system lets go of the shared lock
// before it tries the exclusive one, and a try refused leaves none: the shared lock is taken back
// (unless another station took the file alone in that instant: the file then stays without it).
bool TornaExclusiva(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    ::flock(fd, LOCK_SH | LOCK_NB);
    return false;
}

bool ProcessoVivo(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Main files left by sessions that died. Their super-journals (a crash in the middle of a commit
// over several files) stay while a journal names them: SQLite's recovery of the databases reads
// and removes them; those no journal names any more go.
void LimpaSessoesMortas(const fs::path& pasta) {
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.rfind(kPrefixoSessao, 0) != 0) continue;
        const bool principal = nome.size() > 3 && nome.compare(nome.size() - 3, 3, ".db") == 0;
        const bool diario = nome.size() > 11 && nome.compare(nome.size() - 11, 11, ".db-journal") == 0;
        if (!principal && !diario) continue;
        const long pid = std::strtol(nome.c_str() + std::strlen(kPrefixoSessao), nullptr, 10);
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || ProcessoVivo(pid)) continue;
        fs::remove(it->path(), ec);
        ec.clear();
    }
    RemoveSuperDiariosOrfaos(pasta);
}

std::string ChaveTabela(const std::string& esquema, const std::string& tabela) {
    return esquema + '\x1f' + interno::DobraNome(tabela);
}

}  // namespace

namespace {

fs::path CaminhoNormal(const fs::path& caminhoDado) {
    std::error_code ec;
    return fs::absolute(ResolveCaminho(caminhoDado.string()), ec).lexically_normal();
}

// The locks held without the file attached (BancoSeguro.h), by connection. A hold of a file the
// connection had open shared is a second descriptor of that file's own lock, turned exclusive
// (`aberto`, to turn back to shared when the hold goes and the file is still open so).
struct Segurado {
    fs::path caminho;
    int fdTrava = -1;
    std::weak_ptr<Banco> aberto;
};
std::unordered_map<const Conexao*, std::vector<Segurado>>& Segurados() {
    static std::unordered_map<const Conexao*, std::vector<Segurado>> mapa;
    return mapa;
}
// Two sessions of one process (two stations in a test) may open files on two threads.
std::mutex& MutexSegurados() {
    static std::mutex m;
    return m;
}

// The outermost commits of each connection (Confirmacoes.h). Two sessions of one process (two
// stations in a test) may commit on two threads.
std::unordered_map<const Conexao*, unsigned long long>& Confirmadas() {
    static std::unordered_map<const Conexao*, unsigned long long> mapa;
    return mapa;
}
std::mutex& MutexConfirmadas() {
    static std::mutex m;
    return m;
}

void SoltaTodos(const Conexao& con) {
    const std::lock_guard<std::mutex> guarda(MutexSegurados());
    const auto it = Segurados().find(&con);
    if (it == Segurados().end()) return;
    for (const Segurado& h : it->second) ::close(h.fdTrava);
    Segurados().erase(it);
}

// A file the connection holds shares the hold's lock: a second descriptor of the same open lock
// file, which keeps the lock for as long as either is open.
int TravaDoBanco(const Conexao& con, const fs::path& caminho, bool exclusivo) {
    const std::lock_guard<std::mutex> guarda(MutexSegurados());
    const auto it = Segurados().find(&con);
    if (it != Segurados().end())
        for (const Segurado& h : it->second) {
            if (h.caminho != caminho) continue;
            const int fd = ::fcntl(h.fdTrava, F_DUPFD_CLOEXEC, 0);
            if (fd < 0)
                throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível travar", caminho.string(), errno));
            return fd;
        }
    return TravaArquivo(caminho, exclusivo);
}

}  // namespace

// ---------------------------------------------------------------- Conexao

Conexao::Conexao(const fs::path& pastaTrabalho) {
    std::error_code ec;
    if (!fs::is_directory(pastaTrabalho, ec))
        throw ErroBanco(ERRO_CAMINHO, "A pasta de trabalho " + pastaTrabalho.string() + " não existe");
    LimpaSessoesMortas(pastaTrabalho);
    // The engine's memory statistics take a global lock on every allocation; nothing here reads
    // them. (Only possible before SQLite starts; later calls are refused and change nothing.)
    static const bool semEstatistica = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)semEstatistica;
    InstalaRedirecionamento();
    static std::atomic<int> contador{0};
    arquivo_ = fs::absolute(pastaTrabalho, ec) /
               (std::string(kPrefixoSessao) + std::to_string(::getpid()) + "-" +
                std::to_string(++contador) + ".db");
    fs::remove(arquivo_, ec);
    fs::remove(fs::path(arquivo_.string() + "-journal"), ec);
    // URI names let a copy be attached read-only (CopiaLeitura.h); the files themselves are always
    // attached by their absolute paths, which are never taken for one.
    const int rc = sqlite3_open_v2(arquivo_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                       SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string texto = interno::TextoFalha("Não foi possível abrir a conexão em " + arquivo_.string(), rc,
                                                      db_ ? sqlite3_errmsg(db_) : nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw ErroBanco(interno::NumeroErro(rc), texto);
    }
    sqlite3_extended_result_codes(db_, 1);
    desfeita_ = std::make_unique<interno::TransacaoDesfeita>();
    interno::AcompanhaTransacao(db_, &nivel_, desfeita_.get());
    DefineEsperaOcupado(kEsperaOcupado);
    sqlite3_create_collation_v2(db_, interno::kColacao, SQLITE_UTF8, nullptr, ColacaoSemCaixa, nullptr);
    sqlite3_create_function_v2(db_, interno::kSomaArredondada, 3,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, SomaArredondada,
                               nullptr, nullptr, nullptr);
    try {
        // The main file must exist as a real file: the super-journal of a commit over several
        // files is written beside it.
        interno::Executa(db_, "PRAGMA main.journal_mode=DELETE");
    } catch (...) {
        interno::AcompanhaTransacao(db_, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        fs::remove(arquivo_, ec);
        throw;
    }
}

Conexao::~Conexao() {
    if (!db_) return;
    try {
        if (nivel_ > 0 && !sqlite3_get_autocommit(db_)) {
            MaterializaTodas();
            interno::Executa(db_, "ROLLBACK");
        }
    } catch (...) {
    }
    nivel_ = 0;
    while (!bancos_.empty()) {
        auto b = bancos_.back();
        try {
            b->Fecha();
        } catch (...) {
            if (!bancos_.empty() && bancos_.back() == b) bancos_.pop_back();
        }
    }
    DesanexaPendentes();
    for (Pendente& p : pendentes_)
        if (p.fdTrava >= 0) ::close(p.fdTrava);
    pendentes_.clear();
    SoltaTodos(*this);
    {
        const std::lock_guard<std::mutex> guarda(MutexConfirmadas());
        Confirmadas().erase(this);
    }
    interno::AcompanhaTransacao(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    std::error_code ec;
    fs::remove(arquivo_, ec);
    fs::remove(fs::path(arquivo_.string() + "-journal"), ec);
}

std::shared_ptr<Banco> Conexao::AbreBanco(const fs::path& caminhoDado, bool exclusivo) {
    std::error_code ec;
    fs::path caminho = ResolveCaminho(caminhoDado.string());
    caminho = fs::absolute(caminho, ec).lexically_normal();

    struct stat st {};
    const bool existe = ::stat(caminho.c_str(), &st) == 0;
    if (existe && !S_ISREG(st.st_mode))
        throw ErroBanco(ERRO_CAMINHO, caminho.string() + " não é um arquivo");
    if (!existe && !fs::is_directory(caminho.parent_path(), ec))
        throw ErroBanco(ERRO_CAMINHO, "A pasta de " + caminho.string() + " não existe");

    if (existe) {
        for (auto& b : bancos_) {
            if (b->dispositivo_ != static_cast<unsigned long long>(st.st_dev) ||
                b->inode_ != static_cast<unsigned long long>(st.st_ino))
                continue;
            if (exclusivo && !b->exclusivo_) {
                if (!TornaExclusiva(b->fdTrava_))
                    throw ErroBanco(ERRO_EM_USO, "O banco de dados " + caminho.string() +
                                                     " está aberto por outra sessão");
                b->exclusivo_ = true;
            }
            return b;
        }
    }
    if (nivel_ == 0) DesanexaPendentes();

    // A database closed during the transaction and still attached: take it up again.
    if (existe) {
        for (size_t i = 0; i < pendentes_.size(); ++i) {
            Pendente& p = pendentes_[i];
            if (p.dispositivo != static_cast<unsigned long long>(st.st_dev) ||
                p.inode != static_cast<unsigned long long>(st.st_ino))
                continue;
            if (exclusivo != p.exclusivo &&
                ::flock(p.fdTrava, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
                throw ErroBanco(ERRO_EM_USO, "O banco de dados " + caminho.string() +
                                                 " está aberto por outra sessão");
            std::shared_ptr<Banco> b(new Banco());
            b->con_ = this;
            b->caminho_ = caminho;
            b->esquema_ = p.esquema;
            b->exclusivo_ = exclusivo;
            b->fdTrava_ = p.fdTrava;
            b->dispositivo_ = p.dispositivo;
            b->inode_ = p.inode;
            pendentes_.erase(pendentes_.begin() + static_cast<long>(i));
            bancos_.push_back(b);
            return b;
        }
    }

    // A journal left beside the file by a write over several files that was cut short: the one
    // rule of DiarioPendente.h, for every route by which any file is opened.
    if (existe) VerificaGravacaoInterrompida(caminho, arquivo_.parent_path());

    const int limite = sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, -1);
    if (static_cast<int>(bancos_.size() + pendentes_.size()) >= limite)
        throw ErroBanco(ERRO_LIMITE_BANCOS, "Não é possível abrir mais bancos de dados nesta sessão (" +
                                                caminho.string() + ")");

    const int fd = TravaDoBanco(*this, caminho, exclusivo);
    const std::string esquema = "b" + std::to_string(proximoEsquema_++);
    try {
        interno::Consulta(db_, "ATTACH DATABASE ?1 AS " + Aspas(esquema), {Valor(caminho.string())});
    } catch (ErroBanco& e) {
        ::close(fd);
        throw ErroBanco(e.numero, "Não foi possível abrir o banco de dados " + caminho.string() + " (" +
                                      e.what() + ")");
    }
    try {
        // Reading the schema refuses a file that is not a database, before anything is written.
        interno::Consulta(db_, "SELECT count(*) FROM " + Aspas(esquema) + ".sqlite_schema");
        interno::Consulta(db_, "PRAGMA " + Aspas(esquema) + ".journal_mode=DELETE");
        interno::Executa(db_, "PRAGMA " + Aspas(esquema) + ".cache_size=" + std::to_string(kCacheArquivo));
    } catch (ErroBanco& e) {
        try {
            interno::Executa(db_, "DETACH DATABASE " + Aspas(esquema));
        } catch (...) {
        }
        ::close(fd);
        if (e.numero == ERRO_NAO_E_BANCO)
            throw ErroBanco(ERRO_NAO_E_BANCO, caminho.string() + " não é um banco de dados");
        throw ErroBanco(e.numero, "Não foi possível abrir o banco de dados " + caminho.string() + " (" +
                                      e.what() + ")");
    }
    struct stat depois {};
    ::stat(caminho.c_str(), &depois);

    std::shared_ptr<Banco> b(new Banco());
    b->con_ = this;
    b->caminho_ = caminho;
    b->esquema_ = esquema;
    b->exclusivo_ = exclusivo;
    b->fdTrava_ = fd;
    b->dispositivo_ = static_cast<unsigned long long>(depois.st_dev);
    b->inode_ = static_cast<unsigned long long>(depois.st_ino);
    bancos_.push_back(b);
    return b;
}

unsigned long long Confirmacoes(const Conexao& con) {
    const std::lock_guard<std::mutex> guarda(MutexConfirmadas());
    const auto it = Confirmadas().find(&con);
    return it == Confirmadas().end() ? 0 : it->second;
}

bool SeguraBanco(Conexao& con, const fs::path& caminhoDado) { return SeguraBancoAberto(con, caminhoDado, false); }

bool SeguraBancoAberto(Conexao& con, const fs::path& caminhoDado, bool tomaAberto) {
    const fs::path caminho = CaminhoNormal(caminhoDado);
    const std::lock_guard<std::mutex> guarda(MutexSegurados());
    std::vector<Segurado>& lista = Segurados()[&con];
    for (const Segurado& h : lista)
        if (h.caminho == caminho) return false;
    std::error_code ec;
    if (!fs::is_directory(caminho.parent_path(), ec))
        throw ErroBanco(ERRO_CAMINHO, "A pasta de " + caminho.string() + " não existe");
    // A file this connection has open: a lock of its own would meet the file's, so the file's lock
    // is turned exclusive where it is, the file staying open, and the hold takes a second
    // descriptor of it.
    struct stat st {};
    if (tomaAberto && ::stat(caminho.c_str(), &st) == 0)
        for (const std::shared_ptr<Banco>& b : con.Bancos()) {
            if (b->fdTrava_ < 0 || b->dispositivo_ != static_cast<unsigned long long>(st.st_dev) ||
                b->inode_ != static_cast<unsigned long long>(st.st_ino))
                continue;
            const bool tornada = !b->exclusivo_;
            if (tornada && !TornaExclusiva(b->fdTrava_))
                throw ErroBanco(ERRO_EM_USO, "O banco de dados " + caminho.string() + " está aberto por outra sessão");
            const int fd = ::fcntl(b->fdTrava_, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                const int e = errno;
                if (tornada) ::flock(b->fdTrava_, LOCK_SH);
                throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível travar", caminho.string(), e));
            }
            lista.push_back({caminho, fd, tornada ? std::weak_ptr<Banco>(b) : std::weak_ptr<Banco>()});
            return true;
        }
    const int fd = TravaArquivo(caminho, true);
    lista.push_back({caminho, fd, {}});
    return true;
}

bool SeguradoComExclusividade(const fs::path& caminhoDado) {
    const fs::path caminho = CaminhoNormal(caminhoDado);
    try {
        ::close(TravaArquivo(caminho, false));
    } catch (const ErroBanco& e) {
        if (e.numero == ERRO_EM_USO) return true;
        throw;
    }
    return false;
}

void SoltaBanco(Conexao& con, const fs::path& caminhoDado) {
    const fs::path caminho = CaminhoNormal(caminhoDado);
    const std::lock_guard<std::mutex> guarda(MutexSegurados());
    const auto it = Segurados().find(&con);
    if (it == Segurados().end()) return;
    std::vector<Segurado>& lista = it->second;
    for (auto h = lista.begin(); h != lista.end(); ++h)
        if (h->caminho == caminho) {
            // The file the hold found open, still open as it was: shared again (its lock is the
            // hold's, which never meets another station's shared lock, so the change never waits).
            if (const std::shared_ptr<Banco> b = h->aberto.lock(); b && b->Aberto() && !b->exclusivo_ && b->fdTrava_ >= 0)
                ::flock(b->fdTrava_, LOCK_SH);
            ::close(h->fdTrava);
            lista.erase(h);
            break;
        }
    if (lista.empty()) Segurados().erase(it);
}

void Conexao::FechaBanco(Banco& b) {
    for (auto it = bancos_.begin(); it != bancos_.end(); ++it)
        if (it->get() == &b) {
            bancos_.erase(it);
            break;
        }
    const std::string prefixo = b.esquema_ + '\x1f';
    for (auto it = estados_.begin(); it != estados_.end();) {
        if (it->first.rfind(prefixo, 0) == 0 && it->second->abertas.empty()) it = estados_.erase(it);
        else ++it;
    }
    Pendente p;
    p.esquema = b.esquema_;
    p.fdTrava = b.fdTrava_;
    p.exclusivo = b.exclusivo_;
    p.dispositivo = b.dispositivo_;
    p.inode = b.inode_;
    p.caminho = b.caminho_;
    b.fdTrava_ = -1;
    pendentes_.push_back(std::move(p));
    // SQLite refuses to detach a file that the open transaction wrote: wait for its end.
    if (nivel_ == 0) DesanexaPendentes();
}

void Conexao::DesanexaPendentes() {
    for (auto it = pendentes_.begin(); it != pendentes_.end();) {
        try {
            interno::Executa(db_, "DETACH DATABASE " + Aspas(it->esquema));
        } catch (...) {
            ++it;  // still in use: tried again later
            continue;
        }
        if (it->fdTrava >= 0) ::close(it->fdTrava);
        it = pendentes_.erase(it);
    }
}

void Conexao::BeginTrans() {
    if (eventosDaExecucao_) RecusaEscritaDaExecucao();
    if (nivel_ == 0) {
        FimDaTransacao();
        ReservaEscrita();
    } else {
        // Without a transaction in the engine, the savepoint would begin one of its own, and what
        // it wrote would be committed with its release.
        RecusaSeDesfeita();
        interno::Executa(db_, "SAVEPOINT ledra_" + std::to_string(nivel_ + 1));
    }
    ++nivel_;
}

bool Conexao::DesfeitaPeloBanco() const {
    return nivel_ > 0 && (desfeita_->desfeita || sqlite3_get_autocommit(db_));
}

void Conexao::RecusaSeDesfeita() const {
    if (!DesfeitaPeloBanco()) return;
    if (desfeita_->desfeita) throw ErroBanco(desfeita_->numero, desfeita_->texto);
    throw ErroBanco(ERRO_SEM_TRANSACAO,
                    "A transação foi desfeita pelo banco de dados depois de uma falha; nada dela foi gravado");
}

void Conexao::FimDaTransacao() {
    *desfeita_ = {};
    gravadas_.clear();
}

void Conexao::NotaGravacao(const std::string& descricao) {
    if (descricao.empty()) return;
    for (const std::string& d : gravadas_)
        if (d == descricao) return;
    gravadas_.push_back(descricao);
}

std::string Conexao::OQueSeGravava() const {
    if (gravadas_.empty()) return "Não foi possível concluir a gravação";
    std::string texto = "Não foi possível gravar ";
    for (size_t i = 0; i < gravadas_.size(); ++i) {
        if (i > 0) texto += i + 1 == gravadas_.size() ? " e " : ", ";
        texto += gravadas_[i];
    }
    return texto;
}

std::vector<Banco*> Conexao::BancosReservados() {
    std::vector<Banco*> r;
    std::error_code ec;
    fs::path pasta = fs::absolute(pastaReservada_, ec).lexically_normal();
    if (!pasta.has_filename()) pasta = pasta.parent_path();
    for (auto& b : bancos_)
        if (pastaReservada_.empty() || b->caminho_.parent_path() == pasta) r.push_back(b.get());
    return r;
}

void Conexao::BeginLeitura() {
    if (nivel_ > 0) {
        // one more level of the transaction open, which a read may take while events are let
        // through; none in the engine when it undid the transaction (a savepoint would begin one)
        if (!DesfeitaPeloBanco()) interno::Executa(db_, "SAVEPOINT ledra_" + std::to_string(nivel_ + 1));
        ++nivel_;
        return;
    }
    MaterializaTodas();
    interno::Executa(db_, "BEGIN");
    try {
        // Each file is read once now, so the state read is the one of this moment, not of each
        // file's first read later on.
        for (Banco* b : BancosReservados())
            interno::Consulta(db_, "SELECT count(*) FROM " + Aspas(b->esquema_) + ".sqlite_schema");
    } catch (...) {
        try {
            interno::Executa(db_, "ROLLBACK");
        } catch (...) {
        }
        throw;
    }
    ++nivel_;
}

void Conexao::ReservaEscrita() {
    // A read kept open would make the engine refuse the write lock at once instead of waiting.
    MaterializaTodas();
    if (!esperaGravacao_ || esperaLeitores_) {
        TentaReservar();
        return;
    }
    // A window's save: another station may keep the files for longer than the engine waits (its
    // own save waiting at its commit for a long read holds the lock that keeps new reads out), so
    // the start is tried in short steps with the session's wait, as its commit is. A try that finds
    // the files busy has begun nothing. The signal of a waiting write is held across the steps, so
    // that a long run's look between two tries still finds the write waiting and lets it in.
    struct Aviso {
        int fd;
        ~Aviso() { SoltaAvisoEspera(fd); }
    } const aviso{TomaAvisoEspera()};
    const MotivoDaEspera motivo(*this, MotivoEspera::OutraEscrita);
    TentaEmPassos(esperaGravacao_, [this] {
        try {
            TentaReservar();
            return true;
        } catch (const ErroBanco& e) {
            if (e.numero != ERRO_BLOQUEADO) throw;
            return false;
        }
    });
}

void Conexao::TentaReservar() {
    if (pastaReservada_.empty()) {
        try {
            interno::Executa(db_, "BEGIN IMMEDIATE");
            return;
        } catch (const ErroBanco& e) {
            // A database that cannot be written (a read-only copy) fails at its first write.
            if (e.numero != ERRO_SOMENTE_LEITURA) throw;
        }
        interno::Executa(db_, "BEGIN");
        return;
    }
    // The tables to name are read before the transaction: a read inside it would keep the file's
    // read lock, and the write lock would then be refused at once. That read refused is the write's
    // start kept out by another station's write, as the write lock refused would be.
    std::vector<std::pair<std::string, const Banco*>> escritas;
    for (Banco* b : BancosReservados()) {
        std::vector<std::vector<Valor>> tabelas;
        try {
            tabelas = interno::Consulta(db_, "SELECT name FROM " + Aspas(b->esquema_) +
                                                 ".sqlite_schema WHERE type='table' AND name NOT LIKE "
                                                 "'sqlite\\_%' ESCAPE '\\' LIMIT 1");
        } catch (const LeituraRecusada&) {
            throw ErroBanco(ERRO_BLOQUEADO, "Outra estação está gravando nos arquivos da empresa; a gravação não "
                                            "foi iniciada");
        } catch (const ErroBanco& e) {
            // The company's folder, with the cause, rather than the statement that found it out (the
            // engine reads every attached file's structure for it, so the file is not known).
            const std::string motivo = MotivoFalhaGravacao(e.numero);
            if (motivo.empty()) throw;
            throw ErroBanco(e.numero, "Não foi possível iniciar a gravação nos arquivos da pasta " +
                                          pastaReservada_.string() + ": " + motivo);
        }
        // A write that changes nothing takes the file's write lock, waiting like any write.
        if (!tabelas.empty())
            escritas.emplace_back("DELETE FROM " + b->NomeQualificado(tabelas[0][0].ComoTexto()) + " WHERE 0", b);
    }
    // While it waits for them, the other stations' runs see that a write is waiting.
    const int aviso = TomaAvisoEspera();
    interno::Executa(db_, "BEGIN");
    try {
        for (const auto& [sql, banco] : escritas) {
            try {
                interno::Executa(db_, sql);
            } catch (const ErroBanco& e) {
                // What could not be written is named, with its cause, rather than the statement that
                // found it out: the file itself when it is the one refused for writing; else the
                // company's folder (the engine reads every attached file's structure for the statement).
                const std::string motivo = MotivoFalhaGravacao(e.numero);
                if (motivo.empty()) throw;
                throw ErroBanco(e.numero, e.numero == ERRO_SOMENTE_LEITURA
                                              ? "Não foi possível gravar no arquivo " + banco->Caminho().string() +
                                                    ": " + motivo
                                              : "Não foi possível iniciar a gravação nos arquivos da pasta " +
                                                    pastaReservada_.string() + ": " + motivo);
            }
        }
    } catch (...) {
        SoltaAvisoEspera(aviso);
        try {
            interno::Executa(db_, "ROLLBACK");
        } catch (...) {
        }
        throw;
    }
    SoltaAvisoEspera(aviso);
}

int Conexao::TomaAvisoEspera() {
    if (pastaReservada_.empty()) return -1;
    const fs::path arquivo = pastaReservada_ / kArquivoAvisoEspera;
    const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;  // a folder that cannot be written: the write goes on without the signal
    // A run's look holds the lock alone for an instant only.
    for (int vez = 0; vez < 100; ++vez) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        ::usleep(100);
    }
    ::close(fd);
    return -1;
}

void Conexao::SoltaAvisoEspera(int fd) {
    if (fd >= 0) ::close(fd);  // the only descriptor: closing it lets go of the lock
}

bool Conexao::CedeAEscritasEmEspera() {
    if (nivel_ > 0 || pastaReservada_.empty()) return false;
    const fs::path arquivo = pastaReservada_ / kArquivoAvisoEspera;
    const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::close(fd);
        return false;
    }
    // A write is waiting: its commit would wait for this session's reads.
    MaterializaTodas();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaOutraEstacao);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassoCede));
    ::close(fd);
    return true;
}

void Conexao::DefineEsperaOcupado(int ms) {
    esperaOcupado_ = ms;
    sqlite3_busy_handler(db_, &Conexao::Ocupado, this);
}

int Conexao::Ocupado(void* p, int vez) {
    Conexao& c = *static_cast<Conexao*>(p);
    if (c.semEspera_) return 0;
    const auto agora = std::chrono::steady_clock::now();
    if (vez == 0) c.inicioOcupado_ = agora;
    const long long passado =
        std::chrono::duration_cast<std::chrono::milliseconds>(agora - c.inicioOcupado_).count();
    if (passado >= c.esperaOcupado_) return 0;
    static constexpr int kPrimeiros[] = {1, 2};
    long long ms = vez < 2 ? kPrimeiros[vez] : kPassoOcupado;
    ms = std::min<long long>(ms, c.esperaOcupado_ - passado);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return 1;
}

void Conexao::CommitTrans() {
    if (nivel_ == 0) throw ErroBanco(ERRO_SEM_TRANSACAO, "CommitTrans sem BeginTrans");
    if (DesfeitaPeloBanco()) {
        // The engine undid the transaction after a failure (disk full, I/O error): nothing of it
        // is stored, and the failure that undid it is what the commit reports. An inner level
        // stays for its caller's rollback; the outermost has nothing left and ends here.
        if (nivel_ == 1) {
            try {
                RecusaSeDesfeita();
            } catch (...) {
                nivel_ = 0;
                MaterializaTodas();
                FimDaTransacao();
                DesanexaPendentes();
                throw;
            }
        }
        RecusaSeDesfeita();
    }
    if (nivel_ == 1) {
        Confirma();
        const std::lock_guard<std::mutex> guarda(MutexConfirmadas());
        ++Confirmadas()[this];
    } else interno::Executa(db_, "RELEASE ledra_" + std::to_string(nivel_));
    --nivel_;
    if (nivel_ == 0) {
        // The reads made inside the transaction would keep its files read past its end (the
        // statements of the walks it made): other stations' commits would wait for this session
        // to go idle.
        MaterializaTodas();
        FimDaTransacao();
        DesanexaPendentes();
    }
}

void Conexao::Confirma() {
    try {
        if (!esperaLeitores_ && !esperaGravacao_) {
            interno::Executa(db_, "COMMIT");
            return;
        }
        // A busy commit changed nothing and keeps the transaction (and the locks it took, which keep
        // new readers out): it is tried again in short steps, the wait shown between them.
        TentaEmPassos(esperaLeitores_ ? esperaLeitores_ : esperaGravacao_, [this] {
            try {
                interno::Executa(db_, "COMMIT");
                return true;
            } catch (const ErroBanco& e) {
                if (e.numero != ERRO_BLOQUEADO || sqlite3_get_autocommit(db_)) throw;
                return false;
            }
        });
    } catch (const ErroBanco& e) {
        // A commit the disk refused names what was being saved, in the words of the windows that
        // save it, never the engine's command; the cause and what to do follow.
        const std::string motivo = MotivoFalhaGravacao(e.numero);
        const std::string texto = e.what();
        const size_t causa = texto.find(": " + motivo);
        if (motivo.empty() || causa == std::string::npos) throw;
        ErroBanco dito(e.numero, OQueSeGravava() + texto.substr(causa));
        if (desfeita_->desfeita && desfeita_->texto == texto) desfeita_->texto = dito.what();
        throw dito;
    }
}

void Conexao::TentaEmPassos(const EsperaLeitores& espera, const std::function<bool()>& tenta) {
    bool esperou = false;
    struct Fim {
        Conexao& con;
        const EsperaLeitores& espera;
        const bool& esperou;
        ~Fim() {
            con.DefineEsperaOcupado(kEsperaOcupado);
            if (!esperou) return;
            try {
                espera(0);
            } catch (...) {
            }
        }
    } fim{*this, espera, esperou};
    DefineEsperaOcupado(kPassoEsperaLeitores);
    for (int tentativa = 0;; ++tentativa) {
        if (tentativa > 0) {
            esperou = true;
            if (!espera(tentativa))
                throw ErroBanco(ERRO_CANCELADO,
                                "Gravação cancelada enquanto outra estação usava a empresa; nada foi gravado");
        }
        if (tenta()) return;
    }
}

void Conexao::Rollback() {
    if (nivel_ == 0) throw ErroBanco(ERRO_SEM_TRANSACAO, "Rollback sem BeginTrans");
    MaterializaTodas();
    AvancaGeracoes();
    if (!sqlite3_get_autocommit(db_)) {
        if (nivel_ == 1) {
            interno::Executa(db_, "ROLLBACK");
        } else {
            const std::string nome = "ledra_" + std::to_string(nivel_);
            interno::Executa(db_, "ROLLBACK TO " + nome + "; RELEASE " + nome);
        }
    }
    --nivel_;
    if (nivel_ == 0) {
        MarcaLeituraRetida();
        FimDaTransacao();
        DesanexaPendentes();
    }
}

void Conexao::DesfazAte(int nivel) {
    while (nivel_ > std::max(nivel, 0)) Rollback();
}

void Conexao::LiberaLeituras() { MaterializaTodas(); }

unsigned Conexao::PaginasLidas() const {
    unsigned n = 0;
    for (int contagem : {SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_MISS}) {
        int atual = 0, maior = 0;
        if (sqlite3_db_status(db_, contagem, &atual, &maior, 0) == SQLITE_OK) n += static_cast<unsigned>(atual);
    }
    return n;
}

long long Conexao::BytesEmCache() const {
    int atual = 0, maior = 0;
    if (sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &atual, &maior, 0) != SQLITE_OK) return 0;
    return atual;
}

void Conexao::AntesDeEscrever() {
    if (eventosDaExecucao_) RecusaEscritaDaExecucao();
    RecusaSeDesfeita();
    if (nivel_ == 0) MaterializaTodas();
}

bool Conexao::ComecaAvulsa(const std::string& tabela) {
    if (nivel_ == 0) FimDaTransacao();
    if (nivel_ > 0 || !esperaGravacao_ || !sqlite3_get_autocommit(db_)) return false;
    // Deferred, as the write's own would be: it takes the lock of the one file it writes.
    interno::Executa(db_, "BEGIN");
    if (esperaLeitores_) return true;
    // That lock is taken now, in short steps with the session's wait, as a transaction's start
    // takes its files (ReservaEscrita): a write that changes nothing takes it.
    try {
        const MotivoDaEspera motivo(*this, MotivoEspera::OutraEscrita);
        TentaEmPassos(esperaGravacao_, [this, &tabela] {
            try {
                interno::Executa(db_, "DELETE FROM " + tabela + " WHERE 0");
                return true;
            } catch (const ErroBanco& e) {
                if (e.numero != ERRO_BLOQUEADO || sqlite3_get_autocommit(db_)) throw;
                return false;
            }
        });
    } catch (...) {
        DesfazAvulsa();
        throw;
    }
    return true;
}

void Conexao::ConfirmaAvulsa() {
    // What the wait lets through meanwhile finds a transaction open, as it is.
    ++nivel_;
    try {
        Confirma();
    } catch (...) {
        --nivel_;
        FimDaTransacao();
        DesfazAvulsa();
        throw;
    }
    --nivel_;
    FimDaTransacao();
}

void Conexao::DesfazAvulsa() noexcept {
    try {
        if (!sqlite3_get_autocommit(db_)) {
            MaterializaTodas();
            interno::Executa(db_, "ROLLBACK");
        }
    } catch (...) {
    }
}

void Conexao::RecusaEscritaDaExecucao() {
    throw ErroBanco(ERRO_EXECUCAO_DA_ESTACAO, MontaTextoMensagem(ERRO_EXECUCAO_DA_ESTACAO));
}

void Conexao::DescarregaCache() {
    const int rc = sqlite3_db_cacheflush(db_);
    if (rc != SQLITE_OK) interno::Lanca(db_, rc, "Falha ao gravar as páginas alteradas");
}

namespace {

// The table that one statement writes ("UPDATE", "DELETE FROM" or "INSERT INTO" a name written as
// Banco::NomeQualificado writes it, "schema"."Table"): its schema and name, or false for any other
// statement or for several statements (the one that failed is not known).
bool TabelaEscrita(const std::string& sql, std::string& esquema, std::string& tabela) {
    if (sql.find(';') != std::string::npos) return false;
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    auto comeca = [&](std::string_view palavra) {
        if (sql.size() - i < palavra.size()) return false;
        for (size_t k = 0; k < palavra.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(sql[i + k])) != palavra[k]) return false;
        i += palavra.size();
        return true;
    };
    if (!comeca("UPDATE ") && !comeca("DELETE FROM ") && !comeca("INSERT INTO ")) return false;
    auto nome = [&](std::string& saida) {
        if (i >= sql.size() || sql[i] != '"') return false;
        saida.clear();
        for (++i; i < sql.size(); ++i) {
            if (sql[i] != '"') {
                saida += sql[i];
            } else if (i + 1 < sql.size() && sql[i + 1] == '"') {
                saida += '"';
                ++i;
            } else {
                ++i;
                return true;
            }
        }
        return false;
    };
    if (!nome(esquema) || i >= sql.size() || sql[i] != '.') return false;
    ++i;
    return nome(tabela);
}

}  // namespace

std::vector<std::vector<Valor>> Conexao::Executa(const std::string& sql, const std::vector<Valor>& parametros) {
    MaterializaTodas();
    if (DesfeitaPeloBanco() && !interno::SoLeitura(db_, sql)) RecusaSeDesfeita();
    AvancaGeracoes();
    std::string esquemaEscrito, tabelaEscrita;
    if (TabelaEscrita(sql, esquemaEscrito, tabelaEscrita)) {
        const auto estado = estados_.find(ChaveTabela(esquemaEscrito, tabelaEscrita));
        if (estado != estados_.end() && !estado->second->abertas.empty())
            NotaGravacao(estado->second->abertas.front()->descricao_);
    }
    try {
        return interno::Consulta(db_, sql, parametros);
    } catch (const ErroBanco& e) {
        // A write that the disk refused names what it was saving, in the words of the structure of
        // a recordset open on its table, as a recordset's own write does, rather than the
        // statement; the cause and what to do follow, then the engine's words.
        const std::string motivo = MotivoFalhaGravacao(e.numero);
        std::string esquema, tabela;
        if (motivo.empty() || !TabelaEscrita(sql, esquema, tabela)) throw;
        const auto estado = estados_.find(ChaveTabela(esquema, tabela));
        if (estado == estados_.end() || estado->second->abertas.empty()) throw;
        const std::string& descricao = estado->second->abertas.front()->descricao_;
        const std::string texto = e.what();
        const size_t causa = texto.find(": " + motivo);
        if (descricao.empty() || causa == std::string::npos) throw;
        throw ErroBanco(e.numero, "Não foi possível gravar " + descricao + texto.substr(causa));
    }
}

EstadoTabela* Conexao::RegistraTabela(const std::string& esquema, const std::string& tabela, Tabela* t) {
    auto& e = estados_[ChaveTabela(esquema, tabela)];
    if (!e) e = std::make_unique<EstadoTabela>();
    e->abertas.push_back(t);
    return e.get();
}

void Conexao::RemoveTabela(const std::string& esquema, const std::string& tabela, Tabela* t) {
    auto it = estados_.find(ChaveTabela(esquema, tabela));
    if (it == estados_.end()) return;
    auto& v = it->second->abertas;
    for (auto i = v.begin(); i != v.end(); ++i)
        if (*i == t) {
            v.erase(i);
            break;
        }
}

void Conexao::MaterializaTodas() {
    for (auto& b : bancos_) {
        for (auto& t : b->tabelas_) t->Materializa();
        if (b->ancoraArmada_) {
            sqlite3_reset(b->ancora_);
            b->ancoraArmada_ = false;
        }
    }
    if (nivel_ == 0) MarcaLeituraRetida();
}

void Conexao::MarcaLeituraRetida() {
    const unsigned agora = PaginasLidas();
    if (retendo_ && agora > marcaRetida_) maiorRetida_ = std::max(maiorRetida_, agora - marcaRetida_);
    marcaRetida_ = agora;
    if (retendo_) {
        maiorTempoRetido_ = std::max(maiorTempoRetido_, std::chrono::steady_clock::now() - inicioRetido_);
        retendo_ = false;
    }
}

unsigned Conexao::MaiorLeituraRetida() const {
    const unsigned agora = PaginasLidas();
    return retendo_ && agora > marcaRetida_ ? std::max(maiorRetida_, agora - marcaRetida_) : maiorRetida_;
}

std::chrono::steady_clock::duration Conexao::MaiorTempoRetido() const {
    if (!retendo_) return maiorTempoRetido_;
    return std::max(maiorTempoRetido_, std::chrono::steady_clock::now() - inicioRetido_);
}

void Conexao::ZeraLeituraRetida() {
    marcaRetida_ = PaginasLidas();
    maiorRetida_ = 0;
    maiorTempoRetido_ = {};
    if (retendo_) inicioRetido_ = std::chrono::steady_clock::now();
}

void Conexao::ArmaAncora(Banco& b) {
    if (!b.ancora_) {
        const std::string sql = "SELECT count(*) FROM " + Aspas(b.esquema_) + ".sqlite_schema";
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &b.ancora_, nullptr) != SQLITE_OK)
            interno::LancaLeitura(db_, sqlite3_extended_errcode(db_), "Falha ao ler " + b.caminho_.string());
    }
    // Outside a transaction, with other files kept read: a try without waiting, and when the file
    // must be waited for, the other reads are let go before the wait (see Conexao.h). Nothing of
    // this file is read now (its anchor is the first read after any letting go).
    bool outras = false;
    if (nivel_ == 0 && sqlite3_get_autocommit(db_))
        for (const auto& o : bancos_)
            if (o.get() != &b && o->ancoraArmada_) outras = true;
    semEspera_ = outras;
    int rc = sqlite3_step(b.ancora_);
    semEspera_ = false;
    if (outras && (rc & 0xFF) == SQLITE_BUSY) {
        sqlite3_reset(b.ancora_);
        MaterializaTodas();
        rc = sqlite3_step(b.ancora_);
    }
    if (rc != SQLITE_ROW) {
        sqlite3_reset(b.ancora_);
        interno::LancaLeitura(db_, rc, "Falha ao ler " + b.caminho_.string());
    }
    b.ancoraArmada_ = true;
    if (!retendo_ && !b.lidoDaCopia_) {
        retendo_ = true;
        inicioRetido_ = std::chrono::steady_clock::now();
    }
}

void Conexao::AvancaGeracoes() {
    for (auto& [chave, e] : estados_) ++e->geracao;
}

// ---------------------------------------------------------------- Banco

Banco::~Banco() {
    sqlite3_finalize(ancora_);
    if (fdTrava_ >= 0) ::close(fdTrava_);
}

void Banco::VerificaAberto() const {
    if (!con_) throw ErroBanco(ERRO_FECHADO, "O banco de dados " + caminho_.string() + " está fechado");
}

void Banco::Fecha() {
    if (!con_) return;
    auto guarda = shared_from_this();
    while (!tabelas_.empty()) {
        auto t = tabelas_.back();
        t->Fecha();
        if (!tabelas_.empty() && tabelas_.back() == t) tabelas_.pop_back();
    }
    sqlite3_finalize(ancora_);
    ancora_ = nullptr;
    ancoraArmada_ = false;
    Conexao* c = con_;
    con_ = nullptr;
    c->FechaBanco(*this);
}

void Banco::RemoveRecordset(Tabela* t) {
    for (auto it = tabelas_.begin(); it != tabelas_.end(); ++it)
        if (it->get() == t) {
            tabelas_.erase(it);
            return;
        }
}

std::string Banco::VerificaIntegridade() {
    VerificaAberto();
    con_->MaterializaTodas();
    const CacheReduzido reduzido(con_->db_, esquema_);
    const auto linhas = interno::Consulta(con_->db_, "PRAGMA " + Aspas(esquema_) + ".quick_check(1)");
    if (linhas.empty() || linhas[0].empty()) return "";
    const std::string r = linhas[0][0].ComoTexto();
    return r == "ok" ? std::string() : r;
}

void Banco::Compacta() {
    VerificaAberto();
    if (con_->nivel_ > 0) throw ErroBanco(ERRO_ARGUMENTO, "Compactação dentro de uma transação");
    con_->MaterializaTodas();
    con_->AvancaGeracoes();
    // The rewrite reads every page once and writes it once: the large cache every file is given
    // for the lookups holds nothing it reads again, and only makes it slower (bench/).
    const CacheReduzido reduzido(con_->db_, esquema_);
    interno::Executa(con_->db_, "VACUUM " + Aspas(esquema_));
}

std::string Banco::NomeQualificado(const std::string& tabela) const {
    return Aspas(esquema_) + "." + Aspas(tabela);
}

std::string Banco::NomeReal(const std::string& tabela) const {
    VerificaAberto();
    const std::string alvo = interno::DobraNome(tabela);
    auto linhas = interno::Consulta(con_->db_, "SELECT name FROM " + Aspas(esquema_) +
                                                   ".sqlite_schema WHERE type='table'");
    for (auto& l : linhas)
        if (interno::DobraNome(l[0].ComoTexto()) == alvo) return l[0].ComoTexto();
    return {};
}

bool Banco::ExisteTabela(const std::string& nome) const { return !NomeReal(nome).empty(); }

int Banco::ContaTabelas() const {
    VerificaAberto();
    auto l = interno::Consulta(con_->db_, "SELECT count(*) FROM " + Aspas(esquema_) +
                                              ".sqlite_schema WHERE type='table' AND name NOT LIKE "
                                              "'sqlite\\_%' ESCAPE '\\'");
    return static_cast<int>(l.at(0).at(0).ComoLong());
}

int Banco::ContaColunas(const std::string& tabela) const {
    const std::string real = NomeReal(tabela);
    if (real.empty()) throw ErroBanco(ERRO_TABELA_INEXISTENTE, "A tabela " + tabela + " não existe");
    auto l = interno::Consulta(con_->db_, "SELECT count(*) FROM pragma_table_info(?1, ?2)",
                               {Valor(real), Valor(esquema_)});
    return static_cast<int>(l.at(0).at(0).ComoLong());
}

std::string Banco::NomeCampo(const std::string& tabela, int posicao) const {
    const std::string real = NomeReal(tabela);
    if (real.empty()) throw ErroBanco(ERRO_TABELA_INEXISTENTE, "A tabela " + tabela + " não existe");
    auto l = interno::Consulta(con_->db_, "SELECT name FROM pragma_table_info(?1, ?2) WHERE cid = ?3",
                               {Valor(real), Valor(esquema_), Valor(posicao)});
    if (l.empty())
        throw ErroBanco(ERRO_CAMPO_INEXISTENTE,
                        "A tabela " + real + " não tem o campo de posição " + std::to_string(posicao));
    return l[0][0].ComoTexto();
}

void Banco::RenomeiaCampo(const std::string& tabela, int posicao, const std::string& novoNome) {
    const std::string antigo = NomeCampo(tabela, posicao);
    const std::string real = NomeReal(tabela);
    con_->MaterializaTodas();
    con_->RecusaSeDesfeita();
    interno::Executa(con_->db_, "ALTER TABLE " + NomeQualificado(real) + " RENAME COLUMN " + Aspas(antigo) +
                                    " TO " + Aspas(novoNome));
    const std::string dobrado = interno::DobraNome(real);
    for (auto& t : tabelas_)
        if (interno::DobraNome(t->Nome()) == dobrado) t->Reestrutura();
}

// The recordsets of this database on table `real` are closed first: a statement that reads a table
// keeps it from being dropped or renamed.
void Banco::FechaRecordsetsDe(const std::string& real) {
    const std::string dobrado = interno::DobraNome(real);
    std::vector<std::shared_ptr<Tabela>> fechar;
    for (auto& t : tabelas_)
        if (interno::DobraNome(t->Nome()) == dobrado) fechar.push_back(t);
    for (auto it = fechar.rbegin(); it != fechar.rend(); ++it) (*it)->Fecha();
}

void Banco::ApagaTabela(const std::string& nome) {
    const std::string real = NomeReal(nome);
    if (real.empty()) return;
    FechaRecordsetsDe(real);
    con_->Executa("DROP TABLE " + NomeQualificado(real));
}

void Banco::RenomeiaTabela(const std::string& antigo, const std::string& novo) {
    const std::string real = NomeReal(antigo);
    if (real.empty()) throw ErroBanco(ERRO_TABELA_INEXISTENTE, "A tabela " + antigo + " não existe");
    FechaRecordsetsDe(real);
    con_->Executa("ALTER TABLE " + NomeQualificado(real) + " RENAME TO " + Aspas(novo));
}

std::shared_ptr<Tabela> Banco::AbreTabela(int catalogo, const std::string& nome) {
    const DefTabela* def = CatalogoTabelas(catalogo);
    if (!def)
        throw ErroBanco(ERRO_ARGUMENTO, "Número de catálogo sem estrutura: " + std::to_string(catalogo));
    return AbreTabela(*def, nome);
}

namespace {

const char* TipoSql(const DefCampo& c) {
    switch (c.tipo) {
        case TipoCampo::Byte:
            return "TINYINT";
        case TipoCampo::Integer:
            return "SMALLINT";
        case TipoCampo::Long:
            return "INTEGER";
        case TipoCampo::Double:
            return "DOUBLE";
        case TipoCampo::Text:
            return "VARCHAR";
        case TipoCampo::Memo:
            return "TEXT";
    }
    return "TEXT";
}

std::string SqlCriaTabela(const DefTabela& def, const std::string& qualificado) {
    int contadores = 0;
    std::string s = "CREATE TABLE " + qualificado + " (";
    for (size_t i = 0; i < def.campos.size(); ++i) {
        const DefCampo& c = def.campos[i];
        if (i) s += ", ";
        s += Aspas(c.nome);
        if (c.contador) {
            // The counter is the table's rowid: the engine numbers new rows from the highest
            // number ever given (AUTOINCREMENT never reuses one, even after the last row went),
            // and an explicit number can still be written.
            if (c.tipo != TipoCampo::Long || ++contadores > 1)
                throw ErroBanco(ERRO_ARGUMENTO, "Estrutura " + def.nome + ": um só contador, do tipo Long");
            s += " INTEGER PRIMARY KEY AUTOINCREMENT";
            continue;
        }
        s += ' ';
        s += TipoSql(c);
        if (c.tipo == TipoCampo::Text) s += "(" + std::to_string(c.tamanho > 0 ? c.tamanho : 255) + ")";
        if (c.semCaixa && (c.tipo == TipoCampo::Text || c.tipo == TipoCampo::Memo))
            s += std::string(" COLLATE ") + interno::kColacao;
        if (c.obrigatorio) s += " NOT NULL";
    }
    s += ")";
    return s;
}

}  // namespace

std::shared_ptr<Tabela> Banco::AbreTabela(const DefTabela& estrutura, const std::string& nome) {
    VerificaAberto();
    if (nome.empty()) throw ErroBanco(ERRO_ARGUMENTO, "Nome de tabela vazio");
    if (estrutura.campos.empty())
        throw ErroBanco(ERRO_ARGUMENTO, "A estrutura " + estrutura.nome + " não tem campos");
    sqlite3* db = con_->db_;
    con_->MaterializaTodas();
    // The savepoint would begin a transaction of its own in the engine, outside the one it undid.
    con_->RecusaSeDesfeita();
    // Creating the table and its indexes happens whole or not at all.
    interno::Executa(db, "SAVEPOINT ledra_abre");
    std::shared_ptr<Tabela> t;
    try {
        std::string real = NomeReal(nome);
        if (real.empty()) {
            interno::Executa(db, SqlCriaTabela(estrutura, NomeQualificado(nome)));
            real = nome;
        }
        t.reset(new Tabela(con_, this, real));
        t->Carrega(estrutura);
        interno::Executa(db, "RELEASE ledra_abre");
        con_->MaterializaTodas();  // opening a table keeps no read lock
    } catch (...) {
        if (t) t->Fecha();
        try {
            con_->MaterializaTodas();
            interno::Executa(db, "ROLLBACK TO ledra_abre; RELEASE ledra_abre");
        } catch (...) {
        }
        throw;
    }
    tabelas_.push_back(t);
    return t;
}

// ---------------------------------------------------------------- ApagaBanco

void ApagaBanco(const fs::path& caminhoDado) {
    std::error_code ec;
    const fs::path caminho = ResolveCaminho(caminhoDado.string());
    if (!fs::is_directory(caminho.parent_path().empty() ? fs::path(".") : caminho.parent_path(), ec)) return;
    const fs::path trava = ArquivoTrava(caminho);
    const int fd = ::open(trava.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw ErroBanco(ERRO_EM_USO, "O banco de dados " + caminho.string() + " está aberto e não pode ser apagado");
    }
    auto apaga = [&](const fs::path& p) {
        std::error_code e;
        fs::remove(p, e);
        if (e && e != std::errc::no_such_file_or_directory) {
            if (fd >= 0) ::close(fd);
            throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível apagar", p.string(), e));
        }
    };
    apaga(caminho);
    for (const char* sufixo : {"-journal", "-wal", "-shm"}) apaga(fs::path(caminho.string() + sufixo));
    fs::remove(trava, ec);
    if (fd >= 0) ::close(fd);
}

}  // namespace ledra::db
