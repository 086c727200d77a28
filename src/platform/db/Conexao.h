#pragma once
// The session's connection to its databases and the databases themselves.
//
// One Conexao per session: one SQLite connection to which every database file of the session is
// attached, so that one transaction covers several files (the chart and the journal together).
// Nothing outside this folder sees SQLite: the rest of the system uses Conexao, Banco and Tabela.
//
// Files and locks
// - A database is one SQLite file in rollback-journal mode (never WAL: only that mode commits
//   several attached files atomically). A transaction over several files is atomic only when the
//   connection's own main file is a real file, because the super-journal lives beside it; so the
//   Conexao creates a small main file of its own in the work folder (".Sessao-<pid>-<n>.db"),
//   deleted again when the Conexao ends (a file left by a session that died is removed by the
//   next Conexao in that folder; its super-journals are left to SQLite's recovery).
// - Shared and exclusive opening go by an advisory lock on a lock file beside the database, named
//   like the database followed by ".lock" ("L_0_2012.Mdb.lock"): a shared lock (flock LOCK_SH)
//   while the database is open shared, an exclusive one (LOCK_EX) while it is open exclusively,
//   never waiting. The system drops these locks when a process ends, however it ends, and they
//   conflict between two openings even within one process, so a second Conexao is a second station.
// - Reads keep the file's read lock from one call to the next: a walking recordset's statement
//   holds it, and so does a small anchor statement per database, armed by the first read. Without
//   it every seek would take the lock anew and check the file for changes (several system calls,
//   most of a seek's time). While this session holds the lock, other sessions' commits wait (up to
//   5 s, then fail with ERRO_BLOQUEADO): the window layer calls LiberaLeituras() whenever the
//   session goes idle. Current rows stay as they were.
// - A read outside a transaction that has to wait for a file (another station is committing it)
//   lets go of this session's reads of the other files first, then waits: a commit takes its
//   files one after the other, and one that holds this file while it waits for a file this session
//   keeps read would otherwise wait for this session while this session waits for it.
// - Writes wait for another station's write instead of failing at once: a write lets go of this
//   session's reads first (the engine refuses at once, without waiting, a write lock asked by a
//   connection that keeps reading the file), and the outermost transaction takes the write locks
//   of its files when it begins, waiting up to 5 s for each (then ERRO_BLOQUEADO, nothing
//   written): the files in the folder set by DefinePastaReservada (the active company's, set when
//   the company is opened), or every attached file when none is set. The general and basic
//   databases are thus not held by a company's transactions, so a long run keeps no station of
//   another company waiting. A write that waits polls every few milliseconds, so that it finds
//   the files as soon as the holder lets them go. With the session's wait for its saves set
//   (DefineEsperaGravacao, no run's wait set), the start takes them in short steps with that wait
//   instead, as the commit does (below), and so does a recordset's write outside a transaction:
//   a save started while another station's commit waits for a long read (its lock keeps new
//   reads out) waits for it, never refused for it.
// - A write of the company's files (a transaction's start, a recordset's write outside one)
//   holds, while it waits for the write locks, a shared lock on a file of its own in the company's
//   folder ("EsperaGravacao.lock"): the signal that a station is waiting to write. A long run
//   that writes the company in chunks looks at it between two chunks (CedeAEscritasEmEspera) and,
//   only when a station is waiting, lets it take the files before its next chunk; so another
//   station's short write waits about one chunk, never the whole run, and a run alone pays one
//   look per chunk.
// - A commit waits for other stations' reads of its files (up to 5 s, then ERRO_BLOQUEADO, the
//   transaction still open for the caller's rollback). A long run sets a wait of its own
//   (DefineEsperaLeitores), and the session one for its other commits, the windows' saves
//   (DefineEsperaGravacao): the commit then tries in short steps, and goes on trying while that
//   wait answers yes. Meanwhile no new read of those files begins, so the readers there end (a
//   read another station begins meanwhile waits for the commit, at most the engine's 5 s).
// - A commit over several files takes their exclusive locks one after the other, in the order the
//   files were attached, and keeps each it took while it waits for the next: a save that waits for
//   a long read of the journal alone holds the chart exclusively meanwhile, and every other
//   station's read of the chart waits too. The engine lets go of none of them short of undoing the
//   transaction, which the save's wait keeps; what bounds that wait is that every long read lets
//   other stations in at least every second. A read that still finds a file held past the
//   engine's wait (a read that is one read by design, as the copy of the books) fails with
//   LeituraRecusada (ERRO_LEITURA_RECUSADA), never as an empty or a damaged file; inside this
//   session's own write it is that write's failure (ERRO_BLOQUEADO). No read waits longer, nor
//   with a window: reads take their files at a table's first read, from any handler.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/Catalogo.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Valor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ledra::db {

namespace interno {
struct TransacaoDesfeita;
}

class Banco;
class Tabela;
class EscritaAvulsa;

// How long a write waits for another station before it gives up (ms): a transaction's start and a
// commit for the other's locks, an opening for the name another station is making a file under.
inline constexpr int kEsperaOutraEstacao = 5000;

// Per table of an attached file: a write generation, bumped by every write through any recordset
// of that table and by every rollback, and the recordsets open on it.
struct EstadoTabela {
    unsigned long long geracao = 0;
    std::vector<Tabela*> abertas;
};

class Conexao {
public:
    // `pastaTrabalho`: an existing folder where the connection keeps its own main file.
    explicit Conexao(const std::filesystem::path& pastaTrabalho);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Opens the database file at `caminho` (found without regard to case), creating an empty
    // database when the file does not exist (its folder must exist). `exclusivo`: for this
    // session alone. A path already open on this connection gives the same Banco (an exclusive
    // request turns its lock exclusive when it can). A file that is not a database is refused
    // (ERRO_NAO_E_BANCO) and left as it was.
    std::shared_ptr<Banco> AbreBanco(const std::filesystem::path& caminho, bool exclusivo);

    // The open databases in opening order.
    const std::vector<std::shared_ptr<Banco>>& Bancos() const { return bancos_; }

    // Transactions. Outside a transaction every write of a recordset is committed by itself.
    // Nested calls nest: only the outermost CommitTrans makes the work durable, an inner Rollback
    // undoes only the work since its own BeginTrans. A commit that fails leaves its level open for
    // the caller's Rollback (a Transacao's end), except an outermost one the engine had already
    // undone, which ends there.
    //
    // Nothing is ever written outside the transaction it was begun for: once a failure inside a
    // transaction made the engine undo it whole (a disk full or failing, no memory), every later
    // write of it (a recordset's, a statement's, a nested BeginTrans, a table made) and its commit
    // are refused with that failure, its number and its text, until the outermost level ends (its
    // commit or rollback): the engine would otherwise commit each of them by itself. Reads go on.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int NivelTransacao() const { return nivel_; }
    // Whether the engine undid the open transaction after a failure (see above).
    bool DesfeitaPeloBanco() const;
    // Undoes every transaction begun above `nivel`, the innermost first, and leaves the ones up to
    // it open: what a failed write began is undone whatever it left open, and the transaction of
    // a caller around it stays. Nothing to do at or below that level.
    void DesfazAte(int nivel);
    // A read transaction, for a run that reads the books in many statements and must read one
    // state of them: the files of the reserved folder (every attached file when none is set) keep
    // their read locks from BeginLeitura until the matching CommitTrans, so other stations'
    // commits wait for its end. Transactions begun inside it nest as usual. Inside another
    // transaction it is one more level of that one.
    void BeginLeitura();

    // The wait of an outermost commit that finds other stations still reading its files: called
    // with 1, 2, ... between the short attempts, it shows the wait and answers whether to go on
    // (yes) or give up (no: ErroBanco ERRO_CANCELADO, the transaction still open for the caller's
    // rollback); called with 0 once a wait is over, however it ended. Empty: the engine's 5 s.
    using EsperaLeitores = std::function<bool(int tentativa)>;
    void DefineEsperaLeitores(EsperaLeitores espera) { esperaLeitores_ = std::move(espera); }
    bool TemEsperaLeitores() const { return static_cast<bool>(esperaLeitores_); }
    // The same wait for every other outermost commit (a window's save): the session's, set once
    // for the life of the connection; a run's wait, while one is set, takes its place. The wait
    // may throw to give up with its own failure (the transaction still open, as above).
    void DefineEsperaGravacao(EsperaLeitores espera) { esperaGravacao_ = std::move(espera); }
    // What the wait under way waits for, for its window's text: a commit for other stations'
    // reads of its files; a write's start (a transaction's, or a recordset's write by itself) for
    // another station's write, which holds the files (its transaction open, or its commit waiting).
    enum class MotivoEspera { Leitores, OutraEscrita };
    MotivoEspera Motivo() const { return motivo_; }

    // A run that lets events through while its transaction is open (its event pump) marks the
    // connection for that time: a write a handler starts meanwhile (another window's save) would
    // go into the run's transaction, be told saved, and be undone with the run. While marked, a
    // transaction's start and a recordset's write are refused, as a write another station keeps out
    // is, with a failure of their own (ERRO_EXECUCAO_DA_ESTACAO, nothing begun or written: the
    // window keeps what was typed, and is told a run of this station is under way); a read
    // transaction still begins. Answers the mark it replaces, for the pump to put back.
    bool MarcaEventosDaExecucao(bool marca) {
        std::swap(eventosDaExecucao_, marca);
        return marca;
    }

    // How long a statement waits for another station's lock before it fails (ms; the engine's
    // wait, kEsperaOutraEstacao, unless set): a caller that tries again on its own with a window
    // between two tries shortens it meanwhile, and sets it back.
    void DefineEsperaOcupado(int ms);

    // Lets go of every read that a walking recordset keeps open (see above). Current rows stay.
    // The outermost commit and rollback let them go too: a write ends holding no read, so no
    // other station's write or run waits for this session to go idle.
    void LiberaLeituras();

    // Between two chunks of a long run that writes the company (no transaction open): when a
    // write of another station waits for the company's files (see above), lets go of this
    // session's reads and waits until every such write holds its files, at most the engine's
    // wait; the next chunk's transaction then waits for those writes to end, as any write waits.
    // Answers whether it gave way. Nobody waiting: one look at the signal, nothing else.
    bool CedeAEscritasEmEspera();

    // The folder whose databases the outermost transactions lock for writing when they begin
    // (see above); empty: every attached database.
    void DefinePastaReservada(const std::filesystem::path& pasta) { pastaReservada_ = pasta; }
    const std::filesystem::path& PastaReservada() const { return pastaReservada_; }

    // Writes the changed pages of the open transaction into the database files now, without
    // committing (crash-recovery checks).
    void DescarregaCache();

    // For this layer and for maintenance code that needs DDL only: runs `sql` (several
    // statements may follow each other when `parametros` is empty) with bound parameters and
    // returns the rows of the last statement. Tables are named with Banco::NomeQualificado.
    // Every recordset lets go of its reads first and walks on by its keys afterwards.
    std::vector<std::vector<Valor>> Executa(const std::string& sql,
                                            const std::vector<Valor>& parametros = {});

    // The connection's own main file.
    const std::filesystem::path& ArquivoSessao() const { return arquivo_; }

    // The pages of its files that the connection's statements have asked for since it opened
    // (found in its cache or read from the file): what a run reads, for the tests of how much a
    // run reads. Only a difference over a run means anything (the count wraps at 2^32).
    unsigned PaginasLidas() const;
    // The most pages the statements asked for between two let-gos of the session's reads (a
    // LiberaLeituras, or the end of the outermost transaction) that held a file other stations
    // share, since ZeraLeituraRetida, the part still under way included: how much a long read
    // reads while another station's commit may be waiting for it, for the tests of the reads that
    // let go in parts. A stretch that read only copies of the run's own (LeituraDaCopia) counts
    // nothing, and neither does one over which a file left the connection taking its pages out of
    // the count (never below zero).
    unsigned MaiorLeituraRetida() const;
    // The longest time the session kept a read of its files since ZeraLeituraRetida (from the
    // first read of a file other stations share after a let-go to the next let-go, the hold still
    // under way included; the reads of a copy of the run's own hold no station and start none): how
    // long another station's commit may have waited for it. Only a ratio within one run means
    // anything.
    std::chrono::steady_clock::duration MaiorTempoRetido() const;
    void ZeraLeituraRetida();
    // The bytes the page caches of its files hold now (each bounded by its file's cache size): the
    // engine's, for the tests of what a run itself keeps in memory.
    long long BytesEmCache() const;

private:
    friend class Banco;
    friend class Tabela;
    friend class LeituraDaCopia;
    friend struct AcessoCopia;
    friend class EscritaAvulsa;

    EstadoTabela* RegistraTabela(const std::string& esquema, const std::string& tabela, Tabela* t);
    void RemoveTabela(const std::string& esquema, const std::string& tabela, Tabela* t);
    void MaterializaTodas();  // every recordset copies its current row; every read is let go
    void MarcaLeituraRetida();  // a let-go of the reads outside a transaction (MaiorLeituraRetida)
    void ArmaAncora(Banco& b);
    void AvancaGeracoes();

    // A database closed during a transaction stays attached (and locked) until it ends.
    struct Pendente {
        std::string esquema;
        int fdTrava = -1;
        bool exclusivo = false;
        unsigned long long dispositivo = 0, inode = 0;
        std::filesystem::path caminho;
    };
    void FechaBanco(Banco& b);  // called by Banco::Fecha
    void DesanexaPendentes();
    void Desanexa(const std::string& esquema, int fdTrava);

    // The writes of a transaction the engine undid are refused with its cause (see BeginTrans).
    void RecusaSeDesfeita() const;
    // The outermost level ended (or a write by itself did): the undoing and the tables written
    // are forgotten.
    void FimDaTransacao();
    // What the open transaction (or the write by itself under way) has written, in the words of
    // the windows that save it (DefTabela::descricao), each once, for the failure of its commit.
    void NotaGravacao(const std::string& descricao);
    // "Não foi possível gravar as capas de lote e os lançamentos" for what was noted.
    std::string OQueSeGravava() const;

    void ReservaEscrita();  // the write locks of the transaction that begins (see above)
    void TentaReservar();   // one try at them: all taken, or nothing begun
    void Confirma();        // the outermost commit, with the wait for readers (see above)
    // The steps of a wait set with DefineEsperaLeitores or DefineEsperaGravacao: `tenta` (each try
    // short: the engine's wait is one step meanwhile) until it answers done, the wait asked between
    // two tries; given up: ERRO_CANCELADO.
    void TentaEmPassos(const EsperaLeitores& espera, const std::function<bool()>& tenta);
    std::vector<Banco*> BancosReservados();  // the files ReservaEscrita and BeginLeitura lock
    void AntesDeEscrever();  // a recordset's write outside a transaction lets go of the reads first
    // A recordset's write outside a transaction commits by itself; with a wait for readers set
    // (DefineEsperaGravacao), in a transaction of its own, so that its commit waits as every other
    // commit does instead of failing after the engine's wait: ComecaAvulsa begins it and takes the
    // write lock of `tabela`'s file (qualified name) with the same wait (answers whether it began
    // one; given up: nothing begun), ConfirmaAvulsa commits it (undone on failure), DesfazAvulsa
    // undoes it.
    bool ComecaAvulsa(const std::string& tabela);
    void ConfirmaAvulsa();
    void DesfazAvulsa() noexcept;
    [[noreturn]] static void RecusaEscritaDaExecucao();  // see MarcaEventosDaExecucao
    // The reason of the wait set for the life of a write's start (Motivo).
    struct MotivoDaEspera {
        MotivoDaEspera(Conexao& c, MotivoEspera m) : con(c), antes(c.motivo_) { c.motivo_ = m; }
        ~MotivoDaEspera() { con.motivo_ = antes; }
        MotivoDaEspera(const MotivoDaEspera&) = delete;
        MotivoDaEspera& operator=(const MotivoDaEspera&) = delete;
        Conexao& con;
        MotivoEspera antes;
    };
    // The signal of a waiting write (see above): taken for a write of the company's files, its
    // descriptor (-1 when not taken: no reserved folder, or the file could not be made).
    int TomaAvisoEspera();
    static void SoltaAvisoEspera(int fd);
    static int Ocupado(void* conexao, int vez);

    sqlite3* db_ = nullptr;
    std::filesystem::path arquivo_;
    std::filesystem::path pastaReservada_;
    int nivel_ = 0;
    // A read outside a transaction that keeps other files read tries once without waiting (see
    // above): the engine's wait answers at once while this is set.
    bool semEspera_ = false;
    int proximoEsquema_ = 1;
    std::vector<std::shared_ptr<Banco>> bancos_;
    std::vector<Pendente> pendentes_;
    std::unordered_map<std::string, std::unique_ptr<EstadoTabela>> estados_;
    EsperaLeitores esperaLeitores_;
    EsperaLeitores esperaGravacao_;
    bool eventosDaExecucao_ = false;  // see MarcaEventosDaExecucao
    std::unique_ptr<interno::TransacaoDesfeita> desfeita_;  // see BeginTrans
    std::vector<std::string> gravadas_;                     // see NotaGravacao
    MotivoEspera motivo_ = MotivoEspera::Leitores;
    int esperaOcupado_ = kEsperaOutraEstacao;
    unsigned marcaRetida_ = 0, maiorRetida_ = 0;  // see MaiorLeituraRetida
    // see MaiorTempoRetido: when the read under way began (retendo_), the longest one ended
    bool retendo_ = false;
    std::chrono::steady_clock::time_point inicioRetido_{};
    std::chrono::steady_clock::duration maiorTempoRetido_{};
    std::chrono::steady_clock::time_point inicioOcupado_{};
};

// One open database file.
class Banco : public std::enable_shared_from_this<Banco> {
public:
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    const std::filesystem::path& Caminho() const { return caminho_; }
    bool Exclusivo() const { return exclusivo_; }
    bool Aberto() const { return con_ != nullptr; }

    // Closes every recordset open on the database, the last opened first, then the database.
    // Closing a closed database does nothing.
    void Fecha();

    // The recordsets open on this database, in opening order.
    const std::vector<std::shared_ptr<Tabela>>& Recordsets() const { return tabelas_; }

    // Opens the table `nome` as a table recordset. A missing table is first created with the
    // structure of catalogue number `catalogo` (fields in position order, every index). An
    // existing table must have at least as many fields as the structure (their names are not
    // compared; more fields are fine); with fewer it is refused with ERRO_CAMPO_INEXISTENTE and
    // left as it was. Missing indexes of the structure are created. The recordset starts on its
    // first row (no index set) or at BOF and EOF when the table is empty.
    std::shared_ptr<Tabela> AbreTabela(int catalogo, const std::string& nome);
    std::shared_ptr<Tabela> AbreTabela(const DefTabela& estrutura, const std::string& nome);
    std::shared_ptr<Tabela> AbreTabela(const DefTabela& estrutura) {
        return AbreTabela(estrutura, estrutura.nome);
    }

    // Table names are matched without regard to case.
    bool ExisteTabela(const std::string& nome) const;
    int ContaTabelas() const;  // the user's tables, not the engine's own
    int ContaColunas(const std::string& tabela) const;
    std::string NomeCampo(const std::string& tabela, int posicao) const;
    // Renames field `posicao` (from 0); recordsets open on the table follow the new name.
    void RenomeiaCampo(const std::string& tabela, int posicao, const std::string& novoNome);

    // Maintenance DDL, inside the caller's transaction when one is open (a rollback brings the
    // table back). The recordsets of this database on the table are closed first. ApagaTabela:
    // a missing table is no error. RenomeiaTabela: the indexes keep their names and go with the
    // table, and so does its counter's sequence; a missing table raises ERRO_TABELA_INEXISTENTE.
    void ApagaTabela(const std::string& nome);
    void RenomeiaTabela(const std::string& antigo, const std::string& novo);

    // The table's name as SQL for Conexao::Executa: "schema"."Table", quoted.
    std::string NomeQualificado(const std::string& tabela) const;

    // Maintenance. VerificaIntegridade reads the whole file and answers "" when it is sound, or
    // the first problem the engine names (a damaged page). Compacta rewrites the file in place
    // without its free pages, through its rollback journal, so a failure (or a crash half-way)
    // leaves the file as it was; it is refused inside a transaction (ERRO_ARGUMENTO). Afterwards
    // the rows of tables without a counter may have other bookmarks: the caller opens its
    // recordsets afresh.
    std::string VerificaIntegridade();
    void Compacta();

private:
    friend class Conexao;
    friend class Tabela;
    friend bool SeguraBancoAberto(Conexao& con, const std::filesystem::path& caminho, bool tomaAberto);
    friend void SoltaBanco(Conexao& con, const std::filesystem::path& caminho);
    friend class LeituraDaCopia;
    friend struct AcessoCopia;
    Banco() = default;
    void VerificaAberto() const;
    std::string NomeReal(const std::string& tabela) const;  // "" when the table does not exist
    void RemoveRecordset(Tabela* t);
    void FechaRecordsetsDe(const std::string& real);

    Conexao* con_ = nullptr;
    std::filesystem::path caminho_;
    std::string esquema_;
    bool exclusivo_ = false;
    int fdTrava_ = -1;
    unsigned long long dispositivo_ = 0, inode_ = 0;
    std::vector<std::shared_ptr<Tabela>> tabelas_;
    sqlite3_stmt* ancora_ = nullptr;  // keeps the read lock between calls (see Conexao)
    bool ancoraArmada_ = false;
    // Pointed at a copy of the run's own (LeituraDaCopia): its reads hold no other station.
    bool lidoDaCopia_ = false;
};

// Deletes a database file together with its rollback journal (a stale journal must never be
// played back into a new file of the same name) and its lock file. Refused with ERRO_EM_USO while
// any session, this one included, has the database open. A missing file is no error.
void ApagaBanco(const std::filesystem::path& caminho);

}  // namespace ledra::db
