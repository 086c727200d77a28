#pragma once
// A table recordset: a shared cursor over one table, in the manner of the old engine's table-type
// recordsets. The session keeps one per table and every user moves the same current row.
//
// Order. With an index set, rows go in the order of the index fields and, among equal keys, in the
// order the rows were stored (rowid), so the order is total and stable; with no index, in stored
// order. Null comes before every value. Text fields declared `semCaixa` compare without regard to
// case and accents ("JOSÉ" equals "jose" in a seek, and a unique index takes only one of them;
// among such equal keys rows go by rowid like any other); all other texts byte by byte.
//
// Positions (the old engine's rules):
// - Opening: on the first row in stored order; an empty table is at BOF and EOF at once.
// - MoveNext past the last row: EOF, no current row; MovePrevious before the first: BOF. MoveNext
//   at BOF goes to the first row, MovePrevious at EOF to the last. MoveNext at EOF, MovePrevious
//   at BOF, and MoveFirst/MoveLast on an empty table raise ERRO_SEM_REGISTRO (3021).
// - Changing the index keeps the current row; the next move goes on in the new order.
// - Seek with "=" lands on the first row in index order whose leading key fields equal the given
//   parts; ">=" and ">" on the first row that satisfies the comparison, "<=" and "<" on the last.
//   A miss sets NoMatch and leaves no current row (moving from there raises 3021).
// - AddNew + Update: the row that was current before AddNew stays current; UltimoContador() and
//   UltimoIncluido() tell the counter and the bookmark of the row just added.
// - Edit + Update: the edited row stays current, at its new place if its key changed.
// - Delete: no current row, but MoveNext goes to the row that followed the deleted one in the
//   current order and MovePrevious to the one before it (delete while walking).
// - Moving, seeking or AddNew/Edit again while an edit is pending drops the pending edit.
// - While AddNew or Edit is pending, Campo reads the edit buffer.
// - The current row's fields are read from the database as the row is reached; when another
//   recordset or station writes meanwhile, the current row keeps the values already read (a field
//   not read before comes from the row as it is then; ERRO_REGISTRO_EXCLUIDO when it is gone).
// Writes outside a transaction are committed one by one.
// BOF and EOF are Bof() and Eof() here: EOF is a macro of the C library.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Catalogo.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Valor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ledra::db {

class Banco;
class Conexao;
struct EstadoTabela;

class Tabela : public std::enable_shared_from_this<Tabela> {
public:
    ~Tabela();
    Tabela(const Tabela&) = delete;
    Tabela& operator=(const Tabela&) = delete;

    const std::string& Nome() const { return nome_; }
    bool Aberta() const { return con_ != nullptr; }
    // Closes the recordset and takes it off its database's list. Closing twice does nothing.
    void Fecha();

    // ---- index and seek
    // Sets the current index by name (without regard to case); "" sets none (stored order).
    // An unknown name raises ERRO_INDICE_INEXISTENTE and changes nothing.
    void Index(const std::string& nome);
    // The current index's name as the structure spells it; "" for none.
    const std::string& Index() const;
    // `comparacao` is "=", ">=", ">", "<=" or "<"; `chave` gives the leading key fields of the
    // current index in order (fewer parts than fields compare only those). Texts are turned into
    // numbers for numeric fields and numbers into texts for text fields.
    void Seek(const std::string& comparacao, const std::vector<Valor>& chave);
    bool NoMatch() const { return noMatch_; }

    // ---- movement
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    // No row at all (one probe, never a count).
    bool Vazia();
    // Number of rows (a count of the whole table: prefer Vazia where that is the question).
    long long RecordCount();

    // ---- fields
    int Campos() const { return static_cast<int>(colunas_.size()); }
    const std::string& NomeCampo(int posicao) const;
    int PosicaoCampo(const std::string& nome) const;  // without regard to case; -1 when absent
    Valor Campo(int posicao) const;
    Valor Campo(const std::string& nome) const;

    // ---- writing
    void AddNew();
    void Edit();
    // Only between AddNew/Edit and Update. Values are converted to the field's type as the old
    // engine did: numbers to text for text fields, a text that reads as a number for numeric
    // fields (ERRO_CONVERSAO otherwise), a double rounded half to even for whole-number fields;
    // ERRO_ESTOURO outside the field's range, ERRO_TEXTO_LONGO for a text longer than its field.
    void Define(int posicao, const Valor& valor);
    void Define(const std::string& nome, const Valor& valor);
    void Update();
    void CancelUpdate();
    void Delete();
    // Adds amounts to numeric fields of the row with bookmark `marcador` in one write, without
    // reading the row first: each field (position, amount) becomes its stored value plus the
    // amount, rounded to `decimais` places by the system's one rounding rule (the stored value
    // read as Campo(...).ComoDouble() reads it), the same figure that Edit, Define of the sum and
    // Update would store. The current row and every walk stay where they are (a current row that
    // is the one written reads the new values); a pending edit is left as it is. A bookmark with no
    // row raises ERRO_MARCADOR; a sum beyond the range of a double, ERRO_ESTOURO (nothing written).
    void SomaCampos(long long marcador, const std::pair<int, double>* parcelas, size_t n, int decimais);

    // 0 no edit, 1 Edit pending, 2 AddNew pending.
    int EditMode() const { return static_cast<int>(modo_); }
    // The counter given to the last row that this recordset added (0 when the table has none)
    // and that row's bookmark.
    long long UltimoContador() const { return ultimoContador_; }
    long long UltimoIncluido() const { return ultimoIncluido_; }

    // ---- bookmarks
    long long Bookmark() const;
    void IrPara(long long marcador);

    // ---- change detection
    // A number that moves with every write to this table through any recordset of the
    // connection, and with every rollback: what a reader derived from the table (bookmarks,
    // flags) still holds while the number stays the same.
    unsigned long long Geracao() const;
    // A number that moves when another connection (another station, or another session of this
    // program) commits a change to this table's file; this connection's own writes leave it as it
    // is. Read inside a transaction, it holds until the transaction ends.
    unsigned long long VersaoExterna() const;

private:
    friend class Banco;
    friend class Conexao;

    struct Coluna {
        std::string nome;
        std::string dobrado;  // lower case, for matching names
        TipoCampo tipo = TipoCampo::Memo;
        int tamanho = 0;
        bool contador = false;     // counter that is the table's rowid
        bool semCaixa = false;
        bool obrigatorio = false;
    };
    struct Comando;  // a prepared statement, finalized with its owner
    struct IndiceTab {
        std::string nome;     // as the structure spells it
        std::string dobrado;  // lower case
        std::string nomeSql;  // SQLite index name; "" orders by the table itself (rowid)
        std::vector<int> colunas;
        bool unico = false;
        std::vector<std::unique_ptr<Comando>> cache;  // per range kind, direction and part count
    };
    // One range of an index walk; a plan is the ranges that follow each other in index order.
    struct Faixa {
        unsigned char tipo = 0;
        unsigned char j = 0;
    };
    static constexpr int kMaxFaixas = 40;
    struct Plano {
        bool valido = false;
        int dir = 1;
        int indice = 0;
        unsigned long long geracao = 0;
        Faixa faixas[kMaxFaixas];
        int nFaixas = 0;
        int pos = 0;
        std::vector<Valor> v;  // the key the ranges are bound to
        sqlite3_stmt* stmt = nullptr;
        const std::vector<int>* mapa = nullptr;  // its result column of each field (0: not read)
    };
    enum class Modo { Nenhum = 0, Edicao = 1, Inclusao = 2 };
    enum class Estado { Nenhum, Linha, Excluida };

    Tabela(Conexao* con, Banco* banco, std::string nome);
    void Carrega(const DefTabela& estrutura);
    void VerificaAberta() const;
    sqlite3* Db() const;

    // statements
    Comando* ComandoFaixa(int indice, Faixa f, int dir);
    void LigaFaixa(sqlite3_stmt* s, Faixa f);
    std::string SqlFaixa(const IndiceTab& ix, Faixa f, int dir, std::vector<int>& mapa) const;
    sqlite3_stmt* Cmd(std::unique_ptr<Comando>& slot, const std::string& sql);

    // walking
    void LimpaPlano();
    bool ExecutaPlano(int ate);
    void NovoPlano(int dir);
    void Acrescenta(unsigned char tipo, int j);
    void FaixasApos(int n, bool comRowid);
    void FaixasAntes(int n, bool comRowid);
    void PosicionaViva();
    void Fim(int dir);
    void SoltaLinha();
    bool PlanoValido(int dir) const;
    void ChaveAtual(std::vector<Valor>& v);  // current (or deleted) row: index fields + rowid
    void Reposiciona(int dir);
    void Inicio(int dir);
    void Move(int dir);
    void CopiaLinha();   // copies what the live statement read of the current row
    void CopiaColuna(sqlite3_stmt* s, int coluna, Valor& destino);
    void Materializa();  // copies the current row and lets go of every read
    void MaterializaOutras();
    void DepoisDeEscrever();
    Valor LeLinha(int posicao);
    void BuscaLinha();   // reads the whole current row by its rowid
    void Reestrutura();  // after a field was renamed

    void AbandonaEdicao() { modo_ = Modo::Nenhum; }
    Valor ConverteParaCampo(const Valor& v, const Coluna& c) const;
    Valor ConverteParaBusca(const Valor& v, const Coluna& c) const;
    void Escreve(sqlite3_stmt* s);
    // What a failed save names: the words of the structure the table was opened with ("as capas
    // de lote"), or, for a structure without them, the table's name.
    std::string OQueGrava() const;

    Conexao* con_ = nullptr;
    Banco* banco_ = nullptr;
    std::string nome_;
    std::string qualificado_;  // "schema"."Table"
    std::string descricao_;    // DefTabela::descricao
    EstadoTabela* estado_ = nullptr;
    std::vector<Coluna> colunas_;
    std::vector<IndiceTab> indices_;  // [0] is stored order (no index)
    int indice_ = 0;
    int contadorManual_ = -1;  // a counter field that is not the rowid (foreign tables)

    // Fields read. Walking statements read only these and the current index's fields: a row
    // holds many fields and most callers read a few of them. A field read for the first time is
    // fetched with the whole row by its rowid, and the next statements read it too.
    std::vector<char> usada_;
    unsigned versaoProjecao_ = 0;
    std::vector<int> mapaCompleto_;  // every field (statements that read the whole row)

    // current row
    Estado situacao_ = Estado::Nenhum;
    bool viva_ = false;                 // read from a statement positioned on it
    sqlite3_stmt* stmtLinha_ = nullptr;  // that statement
    const std::vector<int>* mapaLinha_ = nullptr;
    std::vector<Valor> copia_;          // fields copied from the row (also the deleted row)
    std::vector<unsigned> validaEm_;    // copia_[i] belongs to the current row when == geracaoLinha_
    unsigned geracaoLinha_ = 1;
    long long rowid_ = 0;
    bool bof_ = false, eof_ = false, noMatch_ = false;
    Plano plano_;
    std::vector<Valor> chaveNova_;  // where the next plan's key is built

    // editing
    Modo modo_ = Modo::Nenhum;
    std::vector<Valor> buffer_;
    std::vector<bool> definido_;
    std::string mascara_;
    long long rowidEdicao_ = 0;
    long long ultimoContador_ = 0, ultimoIncluido_ = 0;

    std::unique_ptr<Comando> cmdInsere_, cmdApaga_, cmdRowid_, cmdBusca_, cmdVazia_, cmdConta_, cmdMaximo_;
    std::vector<std::pair<std::string, std::unique_ptr<Comando>>> cmdAltera_;
};

}  // namespace ledra::db
