#pragma once
// Every failure the recordset layer raises is an ErroBanco carrying a number. Where the old
// database engine had a number for the situation, that number is kept, so that callers that test
// for it (3021, 3022 ...) go on working.
#include <stdexcept>
#include <string>

namespace ledra::db {

class ErroBanco : public std::runtime_error {
public:
    ErroBanco(int numero, const std::string& descricao) : std::runtime_error(descricao), numero(numero) {}
    int numero;
};

// Overflow: a whole number outside the range of a Byte (0..255), Integer (16 bits) or Long
// (32 bits) field, or a number that is not finite.
inline constexpr int ERRO_ESTOURO = 6;
// Out of memory.
inline constexpr int ERRO_MEMORIA = 7;
// Any other failure of the engine; the description tells what happened.
inline constexpr int ERRO_GERAL = 3000;
// Invalid argument: unknown comparison of a seek, a key with no parts or more parts than the
// index has fields, an unknown catalogue number, a structure that cannot be built.
inline constexpr int ERRO_ARGUMENTO = 3001;
// The index name is not one of the table's indexes.
inline constexpr int ERRO_INDICE_INEXISTENTE = 3015;
// Seek with no index set.
inline constexpr int ERRO_SEM_INDICE = 3019;
// Define, Update or CancelUpdate without AddNew or Edit.
inline constexpr int ERRO_SEM_EDICAO = 3020;
// No current record (reading, Edit, Delete or moving where there is no row).
inline constexpr int ERRO_SEM_REGISTRO = 3021;
// The row would repeat the key of a unique index; nothing was written.
inline constexpr int ERRO_DUPLICADO = 3022;
// The disk is full.
inline constexpr int ERRO_DISCO_CHEIO = 3026;
// The database file cannot be written.
inline constexpr int ERRO_SOMENTE_LEITURA = 3027;
// CommitTrans or Rollback without BeginTrans, or the transaction was already undone by the engine.
inline constexpr int ERRO_SEM_TRANSACAO = 3034;
// Disk or input/output failure.
inline constexpr int ERRO_DISCO = 3043;
// The person gave up a wait (a commit waiting for other stations' reads): nothing was written,
// and the wait has said so.
inline constexpr int ERRO_CANCELADO = 3059;
// The path is not valid: its folder does not exist, it names a folder, it cannot be created.
inline constexpr int ERRO_CAMINHO = 3044;
// Opening refused by the lock beside the database: an exclusive opening while another session has
// the database open, or any opening while another session holds it exclusively; also deleting a
// database that is open. The caller shows its own message (216 for an exclusive opening).
inline constexpr int ERRO_EM_USO = 3045;
// More databases than one connection can hold open at once.
inline constexpr int ERRO_LIMITE_BANCOS = 3048;
// The database file is damaged.
inline constexpr int ERRO_CORROMPIDO = 3049;
// The table does not exist.
inline constexpr int ERRO_TABELA_INEXISTENTE = 3078;
// A bookmark that names no row.
inline constexpr int ERRO_MARCADOR = 3159;
// A text longer than its field (counted in characters).
inline constexpr int ERRO_TEXTO_LONGO = 3163;
// The current row was deleted meanwhile (by another recordset or another session).
inline constexpr int ERRO_REGISTRO_EXCLUIDO = 3167;
// The database is locked by another session for longer than the wait allows.
inline constexpr int ERRO_BLOQUEADO = 3218;
// A field (by name or position) that the table does not have; also an existing table with fewer
// fields than its structure, which is not opened.
inline constexpr int ERRO_CAMPO_INEXISTENTE = 3265;
// Null in a required field.
inline constexpr int ERRO_CAMPO_OBRIGATORIO = 3314;
// The file is not a database.
inline constexpr int ERRO_NAO_E_BANCO = 3343;
// The recordset or database was closed.
inline constexpr int ERRO_FECHADO = 3420;
// A text that is not a number written to a numeric field.
inline constexpr int ERRO_CONVERSAO = 3421;
// A seek key that does not fit the type of its index field (a text that is not a number for a
// numeric field).
inline constexpr int ERRO_TIPO_CHAVE = 3464;
// A read refused because another station holds the files past the engine's wait: its commit, or a
// save of it waiting at its commit for a long read (which keeps new reads of the files it has taken
// out), with no write of this session open. Nothing was read; the same read goes through once that
// save is done. Distinct from ERRO_BLOQUEADO: a read that failed is never "nothing found", and it
// did not keep anything from being saved. The number and the description are those of the message
// that tells the person so (LeituraRecusada).
inline constexpr int ERRO_LEITURA_RECUSADA = 5820;
// A write refused because a run of this station lets events through inside its own transaction
// (Conexao::MarcaEventosDaExecucao): nothing begun or written, as when another station keeps the
// company; the same write confirmed again goes through once the run ends. Number and description
// are those of the message that tells the person so.
inline constexpr int ERRO_EXECUCAO_DA_ESTACAO = 5822;

// Why the engine could not write, in Portuguese, and what the person does about it, for the
// failures whose number names their cause: a full disk (ERRO_DISCO_CHEIO), a file that cannot be
// written (ERRO_SOMENTE_LEITURA), a disk that failed (ERRO_DISCO). Empty for any other number.
std::string MotivoFalhaGravacao(int numero);

// Whether a failure numbered `numero` is the engine's own, not one of the data written: the disk
// full or failing, the file not writable, no memory, a damaged file, a transaction the engine undid.
// A run that meets one while it writes stops the part it was writing (the engine refuses the rest of
// that transaction with the same failure) instead of counting it against one entry or row.
inline bool FalhaDoBanco(int numero) {
    switch (numero) {
        case ERRO_MEMORIA:
        case ERRO_DISCO_CHEIO:
        case ERRO_SOMENTE_LEITURA:
        case ERRO_SEM_TRANSACAO:
        case ERRO_DISCO:
        case ERRO_CORROMPIDO:
        case ERRO_NAO_E_BANCO:
            return true;
    }
    return false;
}

// What a failure's number says, in Portuguese, for a report that has nothing more to say about it
// (no description): the cause above, or the meaning of the number; empty for a number of no known
// meaning.
std::string DescricaoErro(int numero);

// The read refused (ERRO_LEITURA_RECUSADA), for the handlers that must tell it from any other
// failure: a lookup, a list or an opening that met it did not find the files empty or damaged.
class LeituraRecusada : public ErroBanco {
public:
    explicit LeituraRecusada(const std::string& descricao) : ErroBanco(ERRO_LEITURA_RECUSADA, descricao) {}
};

// Whether `e` is a read refused as above.
inline bool EhLeituraRecusada(const std::exception& e) {
    const auto* b = dynamic_cast<const ErroBanco*>(&e);
    return b && b->numero == ERRO_LEITURA_RECUSADA;
}

}  // namespace ledra::db
