#include "platform/db/CopiaLeitura.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/db/Conexao.h"
#include "platform/db/DiarioPendente.h"
#include "platform/db/Interno.h"
#include "platform/db/Tabela.h"

namespace ledra::db {

namespace fs = std::filesystem;
using interno::Aspas;

namespace {

// A file's absolute path as a URI name with its parameters: "immutable=1" attaches the copy
// read-only and without locks (nobody else opens it, and nothing may write it); "mode=rw" attaches
// the file itself again without making an empty one where it went missing.
std::string Uri(const fs::path& arquivo, const char* parametros) {
    std::error_code ec;
    const std::string caminho = fs::absolute(arquivo, ec).lexically_normal().string();
    std::string uri = "file:";
    for (const char c : caminho) {
        if (c == '%' || c == '?' || c == '#') {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", static_cast<unsigned char>(c));
            uri += b;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parametros;
}

void Anexa(sqlite3* db, const std::string& arquivo, const std::string& esquema) {
    interno::Consulta(db, "ATTACH DATABASE ?1 AS " + Aspas(esquema), {Valor(arquivo)});
}

bool Anexado(sqlite3* db, const std::string& esquema) {
    for (const auto& l : interno::Consulta(db, "PRAGMA database_list"))
        if (l.size() > 1 && l[1].ComoTexto() == esquema) return true;
    return false;
}

std::function<FalhaCopiaSimulada()>& FalhaSimulada() {
    static std::function<FalhaCopiaSimulada()> falha;
    return falha;
}

}  // namespace

void SimulaFalhaCopia(std::function<FalhaCopiaSimulada()> falha) { FalhaSimulada() = std::move(falha); }

// What the copies reach of the connection and of its databases.
struct AcessoCopia {
    static Conexao& Con(Banco& b) {
        b.VerificaAberto();
        return *b.con_;
    }
    static sqlite3* Db(Conexao& c) { return c.db_; }
    static int Nivel(const Conexao& c) { return c.nivel_; }
    static const std::vector<std::shared_ptr<Banco>>& Bancos(const Conexao& c) { return c.bancos_; }
    static void SoltaLeituras(Conexao& c) { c.MaterializaTodas(); }
    static const std::string& Esquema(const Banco& b) { return b.esquema_; }
    static const fs::path& Caminho(const Banco& b) { return b.caminho_; }
};

void CopiaBanco(Banco& banco, const fs::path& destino) {
    Conexao& con = AcessoCopia::Con(banco);
    std::error_code ec;
    if (fs::exists(destino, ec))
        throw ErroBanco(ERRO_ARGUMENTO, "A cópia " + destino.string() + " já existe");
    sqlite3* alvo = nullptr;
    auto desfaz = [&] {
        if (alvo) sqlite3_close_v2(alvo);
        alvo = nullptr;
        std::error_code e;
        fs::remove(destino, e);
    };
    const std::string contexto =
        "Não foi possível copiar " + AcessoCopia::Caminho(banco).string() + " para " + destino.string();
    int rc = sqlite3_open_v2(destino.c_str(), &alvo,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) {
        const std::string texto = contexto + ": " + (alvo ? sqlite3_errmsg(alvo) : sqlite3_errstr(rc));
        desfaz();
        throw ErroBanco(interno::NumeroErro(rc), texto);
    }
    try {
        // A file of the run's own that nobody else opens and that is thrown away after a crash:
        // nothing to undo and nothing to flush while it is written.
        interno::Executa(alvo, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
        // Every page of the file passes through the source's cache once: the large cache the file
        // has for the lookups would keep the whole file in memory for as long as it stays attached.
        const interno::CacheReduzido reduzido(AcessoCopia::Db(con), AcessoCopia::Esquema(banco));
        sqlite3_backup* copia =
            sqlite3_backup_init(alvo, "main", AcessoCopia::Db(con), AcessoCopia::Esquema(banco).c_str());
        if (!copia) interno::Lanca(alvo, sqlite3_errcode(alvo), contexto);
        rc = sqlite3_backup_step(copia, -1);
        const int fim = sqlite3_backup_finish(copia);
        int sistema = sqlite3_system_errno(alvo);
        if (FalhaSimulada())
            if (const FalhaCopiaSimulada f = FalhaSimulada()(); f.codigo != 0) {
                rc = f.codigo;
                sistema = f.sistema;
            }
        // A copy that did not fit where it is written (no room left, a quota, a file larger than
        // the folder's file system takes) is told as such, whatever the engine called it.
        const bool semEspaco = sistema == ENOSPC || sistema == EDQUOT || sistema == EFBIG;
        const int falha = rc != SQLITE_DONE ? rc : fim;
        if (falha != SQLITE_OK && ((falha & 0xFF) == SQLITE_FULL || semEspaco))
            throw ErroBanco(ERRO_DISCO_CHEIO, contexto + ": " + sqlite3_errstr(SQLITE_FULL));
        if (rc != SQLITE_DONE) interno::Lanca(nullptr, rc, contexto);
        if (fim != SQLITE_OK) interno::Lanca(alvo, fim, contexto);
        rc = sqlite3_close_v2(alvo);
        alvo = nullptr;
        if (rc != SQLITE_OK) interno::Lanca(nullptr, rc, contexto);
    } catch (...) {
        desfaz();
        throw;
    }
}

void CopiaBancos(const std::vector<CopiaDeBanco>& copias, const std::function<void()>& durante) {
    if (copias.empty()) return;
    Conexao& con = AcessoCopia::Con(*copias.front().first);
    for (const auto& [banco, destino] : copias)
        if (&AcessoCopia::Con(*banco) != &con)
            throw ErroBanco(ERRO_ARGUMENTO, "Cópias de bancos de conexões diferentes");
    // The copy's read is a transaction of its own, and a session reads copies only outside any:
    // what an open transaction wrote would be read from neither.
    if (AcessoCopia::Nivel(con) > 0) throw ErroBanco(ERRO_ARGUMENTO, "Cópia de bancos dentro de uma transação");
    sqlite3* db = AcessoCopia::Db(con);
    std::vector<Banco*> ordem;
    for (const auto& b : AcessoCopia::Bancos(con))
        for (const auto& [banco, destino] : copias)
            if (banco == b) ordem.push_back(b.get());
    AcessoCopia::SoltaLeituras(con);
    interno::Executa(db, "BEGIN");
    std::vector<fs::path> feitas;
    try {
        for (Banco* b : ordem)
            interno::Consulta(db, "SELECT count(*) FROM " + Aspas(AcessoCopia::Esquema(*b)) + ".sqlite_schema");
        if (durante) durante();
        for (const auto& [banco, destino] : copias) {
            CopiaBanco(*banco, destino);
            feitas.push_back(destino);
        }
    } catch (...) {
        try {
            interno::Executa(db, "ROLLBACK");
        } catch (...) {
        }
        for (const fs::path& f : feitas) {
            std::error_code e;
            fs::remove(f, e);
        }
        throw;
    }
    interno::Executa(db, "COMMIT");
}

LeituraDaCopia::LeituraDaCopia(std::shared_ptr<Banco> banco, const fs::path& copia) : banco_(std::move(banco)) {
    banco_->VerificaAberto();
    Conexao& con = *banco_->con_;
    if (con.nivel_ > 0) throw ErroBanco(ERRO_ARGUMENTO, "Leitura de uma cópia dentro de uma transação");
    const std::string& esquema = banco_->esquema_;
    con.MaterializaTodas();
    const auto cache = interno::Consulta(con.db_, "PRAGMA " + Aspas(esquema) + ".cache_size");
    cache_ = cache.empty() || cache[0].empty() ? std::string() : cache[0][0].ComoTexto();
    interno::Executa(con.db_, "DETACH DATABASE " + Aspas(esquema));
    try {
        Anexa(con.db_, Uri(copia, "immutable=1"), esquema);
        if (!cache_.empty()) interno::Executa(con.db_, "PRAGMA " + Aspas(esquema) + ".cache_size=" + cache_);
    } catch (...) {
        try {
            if (Anexado(con.db_, esquema)) interno::Executa(con.db_, "DETACH DATABASE " + Aspas(esquema));
            AnexaArquivo();
        } catch (...) {
            Fecha();
        }
        throw;
    }
    apontada_ = true;
    banco_->lidoDaCopia_ = true;
    con.AvancaGeracoes();
}

LeituraDaCopia::~LeituraDaCopia() {
    try {
        Volta();
    } catch (...) {
    }
}

void LeituraDaCopia::Volta() {
    if (!apontada_) return;
    apontada_ = false;
    banco_->lidoDaCopia_ = false;
    if (!banco_->con_) return;  // closed meanwhile: the copy went with it
    Conexao& con = *banco_->con_;
    try {
        con.MaterializaTodas();
        interno::Executa(con.db_, "DETACH DATABASE " + Aspas(banco_->esquema_));
        AnexaArquivo();
    } catch (...) {
        Fecha();
        throw;
    }
}

void LeituraDaCopia::AnexaArquivo() {
    Conexao& con = *banco_->con_;
    const std::string& esquema = banco_->esquema_;
    // The file is opened again: the rule for a journal a cut-short write left beside it holds here
    // as at any opening.
    VerificaGravacaoInterrompida(banco_->caminho_, con.arquivo_.parent_path());
    try {
        Anexa(con.db_, Uri(banco_->caminho_, "mode=rw"), esquema);
    } catch (const ErroBanco& e) {
        throw ErroBanco(e.numero, "Não foi possível abrir de novo o banco de dados " + banco_->caminho_.string() +
                                      " depois da leitura da sua cópia (" + e.what() + ")");
    }
    interno::Consulta(con.db_, "PRAGMA " + Aspas(esquema) + ".journal_mode=DELETE");
    if (!cache_.empty()) interno::Executa(con.db_, "PRAGMA " + Aspas(esquema) + ".cache_size=" + cache_);
    con.AvancaGeracoes();
}

void LeituraDaCopia::Fecha() {
    Conexao& con = *banco_->con_;
    const std::string esquema = banco_->esquema_;
    bool anexado = true;
    try {
        anexado = Anexado(con.db_, esquema);
    } catch (...) {
    }
    try {
        banco_->Fecha();
    } catch (...) {
    }
    if (anexado) return;
    // Its name is attached to nothing: the closing has nothing to detach, only the file's lock to
    // let go.
    for (auto it = con.pendentes_.begin(); it != con.pendentes_.end(); ++it)
        if (it->esquema == esquema) {
            if (it->fdTrava >= 0) ::close(it->fdTrava);
            con.pendentes_.erase(it);
            break;
        }
}

}  // namespace ledra::db
