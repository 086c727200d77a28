/*
 * Sits between the recordset layer and SQLite: compares and folds text, prepares, binds, steps and
 * reads statements, and turns SQLite result codes into ErroBanco exceptions. A failing call goes
 * through Lanca or LancaLeitura, which pick the number with NumeroErro and the words with
 * TextoFalha. Errors thrown by way of Levanta also leave a note when the engine has dropped a
 * transaction its owner still counts as open. Those notes rest on a process-wide map of
 * connections, guarded by one mutex and filled by AcompanhaTransacao.
 */
#include "platform/db/Interno.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/messages/ServicoMensagens.h"

namespace ledra::db::interno {

namespace {

// Reads one UTF-8 character at s[i] and advances i. Malformed bytes stand for themselves, above
// every real character, so that the comparison stays consistent.
inline unsigned LeCaractere(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int n = 0;
    unsigned cp = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        cp = c & 0x07u;
    } else {
        ++i;
        return 0x110000u + c;
    }
    // The last byte of the character would be at i + n, so reaching the size means the text was
    // cut in the middle of it. Only the lead byte is consumed, and the next call starts at the
    // byte after it.
    if (i + n >= s.size()) {
        ++i;
        return 0x110000u + c;
    }
    for (int k = 1; k <= n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + c;
        }
        cp = (cp << 6) | (d & 0x3Fu);
    }
    i += n + 1;
    return cp;
}

// Base letter in lower case of the Latin-1 letters U+00C0..U+00FF; other characters unchanged
// except ASCII capitals.
constexpr unsigned short kBaseLatin1[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0xE6, 'c',  // À Á Â Ã Ä Å Æ Ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',   // È É Ê Ë Ì Í Î Ï
    0xF0, 'n', 'o', 'o', 'o', 'o', 'o', 0xD7, // Ð Ñ Ò Ó Ô Õ Ö ×
    'o', 'u', 'u', 'u', 'u', 'y', 0xFE, 0xDF, // Ø Ù Ú Û Ü Ý Þ ß
    'a', 'a', 'a', 'a', 'a', 'a', 0xE6, 'c',  // à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',   // è é ê ë ì í î ï
    0xF0, 'n', 'o', 'o', 'o', 'o', 'o', 0xF7, // ð ñ ò ó ô õ ö ÷
    'o', 'u', 'u', 'u', 'u', 'y', 0xFE, 'y',  // ø ù ú û ü ý þ ÿ
};

// The table drops case and accent together: É is U+00C9, entry 9, which gives 'e'. Letters beyond
// U+00FF keep both their case and their accents.
inline unsigned Dobra(unsigned cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp >= 0xC0 && cp <= 0xFF) return kBaseLatin1[cp - 0xC0];
    return cp;
}

}  // namespace

// Orders two UTF-8 texts ignoring case and Latin-1 accents, so "Ação" and "ACAO" compare as 0.
// When one text runs out first it is the smaller, and two empty texts are equal.
int ComparaSemCaixa(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        unsigned x, y;
        // Both bytes are ASCII, so each is a whole character and needs no decoding. If either is
        // not, both sides are decoded, which moves i and j by different amounts when the
        // characters differ in length.
        if ((ca | cb) < 0x80) {
            x = (ca >= 'A' && ca <= 'Z') ? ca + 32u : ca;
            y = (cb >= 'A' && cb <= 'Z') ? cb + 32u : cb;
            ++i;
            ++j;
        } else {
            x = Dobra(LeCaractere(a, i));
            y = Dobra(LeCaractere(b, j));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Lowers capitals but keeps accents, unlike ComparaSemCaixa: "Ç" becomes "ç", never "c". The
// length in bytes does not change.
std::string DobraNome(std::string_view nome) {
    std::string r(nome);
    for (size_t i = 0; i < r.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(r[i]);
        if (c >= 'A' && c <= 'Z') {
            r[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            const unsigned char d = static_cast<unsigned char>(r[i + 1]);
            // In UTF-8 the capitals U+00C0..U+00DE are C3 80..C3 9E, and their small letters lie
            // 0x20 higher: Ç, C3 87, becomes C3 A7. 0x97 is left out because it is the sign ×,
            // which would turn into ÷.
            if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return r;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ção" has 5 bytes and gives
// 3.
size_t ContaCaracteres(std::string_view texto) {
    size_t n = 0;
    for (unsigned char c : texto)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Quotes a name as an SQL identifier. A quote inside it is doubled so that it does not end the
// identifier early: a"b becomes "a""b".
std::string Aspas(std::string_view nome) {
    std::string r;
    r.reserve(nome.size() + 2);
    r += '"';
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

// The extended constraint codes are tested before the low byte is taken, since that byte is the
// same for all of them. A caller that passes only the primary SQLITE_CONSTRAINT gets
// ERRO_DUPLICADO even for a null in a required field.
int NumeroErro(int rc) {
    switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return ERRO_DUPLICADO;
        case SQLITE_CONSTRAINT_NOTNULL:
            return ERRO_CAMPO_OBRIGATORIO;
    }
    // The low byte is the primary code, so a whole family shares one case: SQLITE_IOERR_READ, 266,
    // gives 10, which is SQLITE_IOERR.
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERRO_BLOQUEADO;
        case SQLITE_NOTADB:
            return ERRO_NAO_E_BANCO;
        case SQLITE_CORRUPT:
            return ERRO_CORROMPIDO;
        case SQLITE_CANTOPEN:
            return ERRO_CAMINHO;
        case SQLITE_READONLY:
            return ERRO_SOMENTE_LEITURA;
        case SQLITE_FULL:
            return ERRO_DISCO_CHEIO;
        case SQLITE_IOERR:
            return ERRO_DISCO;
        case SQLITE_NOMEM:
            return ERRO_MEMORIA;
        case SQLITE_CONSTRAINT:
            return ERRO_DUPLICADO;
    }
    return ERRO_GERAL;
}

std::string TextoFalha(const std::string& contexto, int rc, const char* palavras) {
    std::string texto = contexto;
    // A failure whose cause the person can mend (a full disk, a file that cannot be written, a
    // failed disk) is told in Portuguese with what to do; the engine's own words for its code only
    // follow it (the connection's last words may already be those of a later step).
    if (const std::string motivo = MotivoFalhaGravacao(NumeroErro(rc)); !motivo.empty())
        return texto + ": " + motivo + " (" + sqlite3_errstr(rc) + ")";
    if (palavras && *palavras) texto += std::string(": ") + palavras;
    return texto;
}

namespace {

// The handles followed (AcompanhaTransacao). Two sessions of one process (two stations in a test)
// may fail on two threads.
struct Acompanhada {
    const int* nivel;
    TransacaoDesfeita* nota;
};
// Used only with MutexAcompanhadas held. Each entry points at variables owned by whoever
// registered the connection.
std::unordered_map<sqlite3*, Acompanhada>& Acompanhadas() {
    static std::unordered_map<sqlite3*, Acompanhada> mapa;
    return mapa;
}
std::mutex& MutexAcompanhadas() {
    static std::mutex m;
    return m;
}

// Raises `erro`, noted first as the cause of the undoing when the engine has just undone the
// transaction of a followed connection.
[[noreturn]] void Levanta(sqlite3* db, const ErroBanco& erro) {
    // Autocommit is on when no transaction is open. If the owner's level is still above 0, the
    // engine rolled the transaction back by itself.
    if (db && sqlite3_get_autocommit(db)) {
        const std::lock_guard<std::mutex> guarda(MutexAcompanhadas());
        const auto it = Acompanhadas().find(db);
        // Only the first failure is noted; later ones in the same lost transaction are
        // consequences and must not replace the cause.
        if (it != Acompanhadas().end() && *it->second.nivel > 0 && !it->second.nota->desfeita)
            *it->second.nota = {true, erro.numero, erro.what()};
    }
    throw erro;
}

}  // namespace

// Registers a connection, or forgets it when either pointer is null. The pointers are kept, not
// what they point to, so the connection has to be forgotten before those variables or the handle
// go away.
void AcompanhaTransacao(sqlite3* db, const int* nivel, TransacaoDesfeita* nota) {
    const std::lock_guard<std::mutex> guarda(MutexAcompanhadas());
    if (nivel && nota) Acompanhadas()[db] = {nivel, nota};
    else Acompanhadas().erase(db);
}

// Compiles each statement of the text without running any. One that does not compile counts as not
// read-only, which includes a statement that relies on a table an earlier one in the same text
// would create. An empty text gives true.
bool SoLeitura(sqlite3* db, const std::string& sql) {
    const char* resto = sql.c_str();
    while (resto && *resto) {
        sqlite3_stmt* s = nullptr;
        const char* proximo = nullptr;
        if (sqlite3_prepare_v2(db, resto, -1, &s, &proximo) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        const bool leitura = !s || sqlite3_stmt_readonly(s);
        sqlite3_finalize(s);
        if (!leitura) return false;
        resto = proximo;
    }
    return true;
}

void Lanca(sqlite3* db, int rc, const std::string& contexto) {
    Levanta(db, ErroBanco(NumeroErro(rc), TextoFalha(contexto, rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
}

// A busy engine becomes LeituraRecusada only while this connection has no write transaction on any
// of its files. Inside one, the same code goes to Lanca and comes out as ERRO_BLOQUEADO, and so
// does SQLITE_LOCKED in either case.
void LancaLeitura(sqlite3* db, int rc, const std::string& contexto) {
    if ((rc & 0xFF) == SQLITE_BUSY && (!db || sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE))
        throw LeituraRecusada(MontaTextoMensagem(ERRO_LEITURA_RECUSADA));
    Lanca(db, rc, contexto);
}

// Compiles only the first statement of the text; the rest is not looked at. The length includes
// the closing zero, which spares SQLite a copy of the text. A constructor that throws gets no
// destructor call, so the handle is released here.
Comando::Comando(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size() + 1),
                                      SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        LancaLeitura(db, rc, "Falha ao preparar o comando " + sql);
    }
}

Comando::~Comando() { sqlite3_finalize(s_); }

// The statement held so far is finalized before the other is taken over, and the source is left
// null so that its destructor does not finalize the same handle.
Comando& Comando::operator=(Comando&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

// Positions count from 1. SQLITE_STATIC tells SQLite not to copy the text, so the value bound has
// to stay alive and unchanged until the statement is finalized or the position is bound again.
void Liga(sqlite3_stmt* s, int posicao, const Valor& v) {
    switch (v.Tipo()) {
        case TipoValor::Nulo:
            sqlite3_bind_null(s, posicao);
            break;
        case TipoValor::Inteiro:
            sqlite3_bind_int64(s, posicao, v.Inteiro());
            break;
        case TipoValor::Real:
            sqlite3_bind_double(s, posicao, v.Real());
            break;
        case TipoValor::Texto:
            sqlite3_bind_text(s, posicao, v.Texto().data(), static_cast<int>(v.Texto().size()),
                              SQLITE_STATIC);
            break;
    }
}

Valor LeColuna(sqlite3_stmt* s, int coluna) {
    switch (sqlite3_column_type(s, coluna)) {
        case SQLITE_INTEGER:
            return Valor(static_cast<long long>(sqlite3_column_int64(s, coluna)));
        case SQLITE_FLOAT:
            return Valor(sqlite3_column_double(s, coluna));
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, coluna));
            // The size is asked for after the text pointer, so it is the byte count of the text
            // already obtained. Using it keeps zeros inside the text.
            return Valor(std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, coluna))));
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(s, coluna));
            // SQLite gives a null pointer for a blob of no bytes, and a std::string cannot be
            // built from that.
            return Valor(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, coluna))));
        }
        default:
            return Valor();
    }
}

// Runs the statements of the text in turn and returns the rows of the last one, since the list is
// cleared before each. The parameters go to the first real statement only. A failure stops the
// run, but what earlier statements did is not undone here.
std::vector<std::vector<Valor>> Consulta(sqlite3* db, const std::string& sql,
                                         const std::vector<Valor>& parametros) {
    std::vector<std::vector<Valor>> linhas;
    const char* resto = sql.c_str();
    bool primeiro = true;
    while (resto && *resto) {
        sqlite3_stmt* s = nullptr;
        const char* proximo = nullptr;
        int rc = sqlite3_prepare_v2(db, resto, -1, &s, &proximo);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            LancaLeitura(db, rc, "Falha no comando " + std::string(resto));
        }
        resto = proximo;
        if (!s) continue;  // only blanks or a comment
        if (primeiro) {
            for (size_t i = 0; i < parametros.size(); ++i) Liga(s, static_cast<int>(i + 1), parametros[i]);
            primeiro = false;
        }
        linhas.clear();
        const int n = sqlite3_column_count(s);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<Valor> linha;
            linha.reserve(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) linha.push_back(LeColuna(s, c));
            linhas.push_back(std::move(linha));
        }
        if (rc != SQLITE_DONE) {
            // The text and the read-only mark are taken before the statement is finalized, because
            // both come from it and it is gone by the time the error is raised.
            const std::string texto = sqlite3_sql(s) ? sqlite3_sql(s) : "";
            const bool leitura = sqlite3_stmt_readonly(s) != 0;
            sqlite3_finalize(s);
            if (leitura) LancaLeitura(db, rc, "Falha no comando " + texto);
            Lanca(db, rc, "Falha no comando " + texto);
        }
        sqlite3_finalize(s);
    }
    return linhas;
}

// A busy engine always comes out as ERRO_BLOQUEADO here, never as LeituraRecusada, even if the
// text only reads. The extended code is asked of the connection so that NumeroErro can tell a null
// field from a repeated key.
void Executa(sqlite3* db, const std::string& sql) {
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro);
    if (rc != SQLITE_OK) {
        const int codigo = sqlite3_extended_errcode(db);
        const std::string texto = TextoFalha("Falha no comando " + sql, codigo, erro);
        // The message was allocated by SQLite and is already copied into the text; it is freed
        // before the throw, which would skip anything after it.
        sqlite3_free(erro);
        Levanta(db, ErroBanco(NumeroErro(codigo), texto));
    }
}

CacheReduzido::CacheReduzido(sqlite3* db, const std::string& esquema)
    : db_(db), pragma_("PRAGMA " + Aspas(esquema) + ".cache_size") {
    const auto antes = Consulta(db_, pragma_);
    tamanho_ = antes.empty() || antes[0].empty() ? std::to_string(kCacheArquivo) : antes[0][0].ComoTexto();
    Executa(db_, pragma_ + "=" + std::to_string(kCachePassagem));
}

// A destructor that lets an exception out ends the program, so a failure to restore the size is
// dropped and the cache stays small. The connection must still be open at this point.
CacheReduzido::~CacheReduzido() {
    try {
        Executa(db_, pragma_ + "=" + tamanho_);
    } catch (...) {
    }
}

}  // namespace ledra::db::interno
