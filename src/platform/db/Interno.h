#pragma once
// Helpers of the recordset layer over SQLite. Only the files of this folder include this header:
// the rest of the system never sees SQLite.
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ErroBanco.h"
#include "platform/db/Valor.h"

namespace ledra::db::interno {

// Name of the collation of `semCaixa` fields, registered on every connection.
inline constexpr const char* kColacao = "LEDRA";

// Name of the SQL function that adds an amount to a stored number and rounds the sum by the
// system's one rule (platform/text/Arredondamento.h): ledra_soma(stored, amount, decimals), the
// stored value read as Valor::ComoDouble reads it (Null 0, a text by the program's own reading).
// Registered on every connection, for the connection's own statements only.
inline constexpr const char* kSomaArredondada = "ledra_soma";
// The error text it raises when the sum leaves the range of a double.
inline constexpr const char* kEstouroSoma = "ledra_soma: estouro";

// Compares two UTF-8 texts without regard to case and accents: each letter is folded to its base
// letter in lower case (á à â ã ä → a, ç → c, É → e ...). Texts that differ only in case or accents
// compare equal; among equal keys the recordsets order rows by their rowid.
int ComparaSemCaixa(std::string_view a, std::string_view b);

// Lower case of a name (ASCII and the accented capitals of Latin-1), for matching table, field and
// index names without regard to case.
std::string DobraNome(std::string_view nome);

// Number of characters (not bytes) of a UTF-8 text.
size_t ContaCaracteres(std::string_view texto);

// An SQL identifier in double quotes, inner quotes doubled.
std::string Aspas(std::string_view nome);

// The layer's number for an SQLite result code.
int NumeroErro(int rc);
// The description of a failure: `contexto` (what failed), then the cause in Portuguese with what to
// do when the code names one (MotivoFalhaGravacao) followed by the engine's words for the code, or
// else the engine's words `palavras`.
std::string TextoFalha(const std::string& contexto, int rc, const char* palavras);
[[noreturn]] void Lanca(sqlite3* db, int rc, const std::string& contexto);

// A transaction the engine undid by itself after a failure inside it (a disk full or failing, no
// memory: the engine rolls the whole transaction back and goes on without one), as the failure
// that undid it was raised: what every later write of that transaction is refused with.
struct TransacaoDesfeita {
    bool desfeita = false;
    int numero = 0;
    std::string texto;
};
// Follows the handle of a connection whose transactions are counted in `*nivel`: a failure raised
// here (Lanca, Executa) while `*nivel` > 0 that leaves the engine with no transaction open is
// noted in `*nota`, the first one only, since the later ones are its consequences. The connection
// clears the note as its transaction ends. Null pointers stop following the handle.
void AcompanhaTransacao(sqlite3* db, const int* nivel, TransacaoDesfeita* nota);
// Whether every statement of `sql` only reads (its first statement's parameters are not needed).
bool SoLeitura(sqlite3* db, const std::string& sql);
// The failure of a read (a statement that only reads, a statement's preparation, which reads the
// file's schema): the engine's refusal because another station holds the file (busy past the wait)
// while the connection writes nothing is LeituraRecusada, told in the program's words; inside a
// write it is that write's failure (ERRO_BLOQUEADO), and anything else is as Lanca.
[[noreturn]] void LancaLeitura(sqlite3* db, int rc, const std::string& contexto);

// A prepared statement, finalized by its owner.
class Comando {
public:
    Comando() = default;
    Comando(sqlite3* db, const std::string& sql);
    ~Comando();
    Comando(Comando&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Comando& operator=(Comando&& o) noexcept;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

void Liga(sqlite3_stmt* s, int posicao, const Valor& v);  // posicao from 1
Valor LeColuna(sqlite3_stmt* s, int coluna);               // coluna from 0

// Runs one or more statements (parameters bind to the first) and returns the rows of the last.
std::vector<std::vector<Valor>> Consulta(sqlite3* db, const std::string& sql,
                                         const std::vector<Valor>& parametros = {});
// Runs SQL without results.
void Executa(sqlite3* db, const std::string& sql);

// The page cache of every attached file (in KiB when negative): the lookups of a long run read the
// same pages again and again.
inline constexpr int kCacheArquivo = -65536;
// The page cache of a file while a walk reads every page of it once (the engine's default).
inline constexpr int kCachePassagem = -2000;

// The file's page cache set to kCachePassagem for a walk that reads every page once (the check,
// the rewrite of a compaction, the copy of a file), and set back however the walk ends: the large
// cache every file is given for the lookups would only fill with pages read once (the whole file,
// held in memory until the file goes).
class CacheReduzido {
public:
    CacheReduzido(sqlite3* db, const std::string& esquema);
    ~CacheReduzido();
    CacheReduzido(const CacheReduzido&) = delete;
    CacheReduzido& operator=(const CacheReduzido&) = delete;

private:
    sqlite3* db_;
    std::string pragma_;
    std::string tamanho_;
};

}  // namespace ledra::db::interno
