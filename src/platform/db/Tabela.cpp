#include "platform/db/Tabela.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "platform/db/Conexao.h"
#include "platform/db/Interno.h"

namespace ledra::db {

using interno::Aspas;
using interno::LeColuna;
using interno::Liga;

struct Tabela::Comando : interno::Comando {
    using interno::Comando::Comando;
    std::vector<int> mapa;  // result column of each field, 0 when the statement does not read it
    unsigned versao = 0;    // of the set of fields read, when prepared
};

namespace {

// The kinds of range of an index walk. With the index fields c0..c(m-1) followed by the rowid,
// and a key v, every walk from a key is a sequence of ranges, each of them one SQLite statement
// stepping over a contiguous stretch of the index:
//   Todos           every row
//   Igual(n)        c0..c(n-1) equal to v0..v(n-1)
//   MaiorIgualRv(n) (c0..c(n-1)) >= (v0..v(n-1)), a row value, up to the end of the table
//   MaiorRv(n)      (c0..c(n-1)) >  (v0..v(n-1)), likewise
//   Maior(j)        c0..c(j-1) equal to v0..v(j-1) and cj > vj
//   NaoNulo(j)      c0..c(j-1) equal and cj not Null (what follows a Null vj)
//   Menor(j)        c0..c(j-1) equal and cj < vj
//   Nulo(j)         c0..c(j-1) equal and cj Null (what precedes any value vj)
// "Equal" is SQL's IS, which matches Null with Null. A row value comparison is exact going up
// when the key has no Null (a Null in a row sorts first, and the comparison leaves it out,
// rightly); going down it would leave out rows whose fields are Null, so the walk down is always
// made of Menor and Nulo ranges. The column j == m is the rowid.
enum TipoFaixa : unsigned char {
    kTodos,
    kIgual,
    kMaiorIgualRv,
    kMaiorRv,
    kMaior,
    kNaoNulo,
    kMenor,
    kNulo,
    kTiposFaixa
};

constexpr int kMaxCamposIndice = 16;

// Update statements kept per recordset, one per set of fields written.
constexpr size_t kMaxAlteracoes = 256;

// The kept statement of a set of fields ('1' written, '2' added), moved first (the last used
// first); null when there is none.
// `Guardadas`: a recordset's list of (mask, statement).
template <class Guardadas>
sqlite3_stmt* AlteracaoGuardada(Guardadas& guardadas, const std::string& mascara) {
    for (size_t k = 0; k < guardadas.size(); ++k)
        if (guardadas[k].first == mascara) {
            std::rotate(guardadas.begin(), guardadas.begin() + static_cast<std::ptrdiff_t>(k),
                        guardadas.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return guardadas.front().second->get();
        }
    return nullptr;
}

// A new statement kept first; beyond the limit the least used goes.
template <class Guardadas, class Comando>
sqlite3_stmt* GuardaAlteracao(Guardadas& guardadas, const std::string& mascara, std::unique_ptr<Comando> c) {
    if (guardadas.size() >= kMaxAlteracoes) guardadas.pop_back();
    guardadas.emplace(guardadas.begin(), mascara, std::move(c));
    return guardadas.front().second->get();
}

// Whether a reading statement goes on rightly across a write of its connection (see
// Tabela::MaterializaOutras): none, or one that neither sorted nor built an index of its own.
bool LeituraSegue(sqlite3_stmt* s) {
    return !s || (sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 0) == 0 &&
                  sqlite3_stmt_status(s, SQLITE_STMTSTATUS_AUTOINDEX, 0) == 0);
}

bool SemNulo(const std::vector<Valor>& v, int n) {
    for (int k = 0; k < n; ++k)
        if (v[static_cast<size_t>(k)].Nulo()) return false;
    return true;
}

std::string Maiusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// The field type from the type declared in the file (as this layer declares it when it creates a
// table; other declarations by their SQLite affinity).
void TipoDeclarado(const std::string& declarado, TipoCampo& tipo, int& tamanho) {
    const std::string t = Maiusculas(declarado);
    tamanho = 0;
    auto comeca = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (comeca("TINYINT") || comeca("BYTE")) {
        tipo = TipoCampo::Byte;
    } else if (comeca("SMALLINT") || comeca("SHORT")) {
        tipo = TipoCampo::Integer;
    } else if (t.find("INT") != std::string::npos || comeca("LONG") || comeca("COUNTER")) {
        tipo = TipoCampo::Long;
    } else if (t.find("DOUB") != std::string::npos || t.find("REAL") != std::string::npos ||
               t.find("FLOA") != std::string::npos || t.find("NUMERIC") != std::string::npos ||
               t.find("DECIMAL") != std::string::npos) {
        tipo = TipoCampo::Double;
    } else if (t.find("CHAR") != std::string::npos) {
        tipo = TipoCampo::Text;
        const size_t p = t.find('(');
        if (p != std::string::npos) tamanho = std::atoi(t.c_str() + p + 1);
        if (tamanho <= 0) tamanho = 255;
    } else {
        tipo = TipoCampo::Memo;
    }
}

const char* NomeTipo(TipoCampo t) {
    switch (t) {
        case TipoCampo::Byte:
            return "Byte";
        case TipoCampo::Integer:
            return "Integer";
        case TipoCampo::Long:
            return "Long";
        case TipoCampo::Double:
            return "Double";
        case TipoCampo::Text:
            return "Text";
        case TipoCampo::Memo:
            return "Memo";
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

Tabela::Tabela(Conexao* con, Banco* banco, std::string nome)
    : con_(con), banco_(banco), nome_(std::move(nome)) {
    qualificado_ = banco_->NomeQualificado(nome_);
}

Tabela::~Tabela() = default;

sqlite3* Tabela::Db() const { return con_->db_; }

void Tabela::VerificaAberta() const {
    if (!con_) throw ErroBanco(ERRO_FECHADO, "O recordset da tabela " + nome_ + " está fechado");
}

void Tabela::Carrega(const DefTabela& def) {
    sqlite3* db = Db();
    descricao_ = def.descricao;
    const std::string& esquema = banco_->esquema_;

    // Fields as the file has them.
    auto info = interno::Consulta(db, "SELECT cid, name, type, pk FROM pragma_table_info(?1, ?2) ORDER BY cid",
                                  {Valor(nome_), Valor(esquema)});
    int chavesPrimarias = 0;
    for (auto& l : info)
        if (l[3].ComoLong() > 0) ++chavesPrimarias;
    colunas_.clear();
    for (auto& l : info) {
        Coluna c;
        c.nome = l[1].ComoTexto();
        c.dobrado = interno::DobraNome(c.nome);
        TipoDeclarado(l[2].ComoTexto(), c.tipo, c.tamanho);
        const char* tipoDecl = nullptr;
        const char* colacao = nullptr;
        int naoNulo = 0, pk = 0, autoinc = 0;
        if (sqlite3_table_column_metadata(db, esquema.c_str(), nome_.c_str(), c.nome.c_str(), &tipoDecl, &colacao,
                                          &naoNulo, &pk, &autoinc) == SQLITE_OK) {
            c.semCaixa = colacao && strcasecmp(colacao, interno::kColacao) == 0;
            c.obrigatorio = naoNulo != 0;
        }
        const size_t pos = colunas_.size();
        const bool aliasRowid = l[3].ComoLong() > 0 && chavesPrimarias == 1 && Maiusculas(l[2].ComoTexto()) == "INTEGER";
        if (aliasRowid && (autoinc || (pos < def.campos.size() && def.campos[pos].contador))) {
            c.contador = true;
            c.tipo = TipoCampo::Long;
            c.obrigatorio = false;
        }
        colunas_.push_back(std::move(c));
    }
    if (colunas_.size() < def.campos.size())
        throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + nome_ + " tem " + std::to_string(colunas_.size()) +
                                                    " campos; a sua estrutura pede " +
                                                    std::to_string(def.campos.size()));
    contadorManual_ = -1;
    for (size_t i = 0; i < def.campos.size(); ++i)
        if (def.campos[i].contador && !colunas_[i].contador && contadorManual_ < 0)
            contadorManual_ = static_cast<int>(i);

    // The indexes the file has, by their fields.
    struct Existente {
        std::string nome;
        bool unico;
        std::vector<int> colunas;
    };
    std::vector<Existente> existentes;
    for (auto& l : interno::Consulta(db, "SELECT name, \"unique\" FROM pragma_index_list(?1, ?2)",
                                     {Valor(nome_), Valor(esquema)})) {
        Existente e{l[0].ComoTexto(), l[1].ComoLong() != 0, {}};
        for (auto& c : interno::Consulta(db, "SELECT cid FROM pragma_index_info(?1, ?2) ORDER BY seqno",
                                         {Valor(e.nome), Valor(esquema)}))
            e.colunas.push_back(static_cast<int>(c[0].ComoLong()));
        existentes.push_back(std::move(e));
    }

    indices_.clear();
    indices_.emplace_back();  // stored order
    indices_[0].unico = true;
    for (const DefIndice& di : def.indices) {
        IndiceTab ix;
        ix.nome = di.nome;
        ix.dobrado = interno::DobraNome(di.nome);
        ix.unico = di.unico || di.primario;
        for (const std::string& campo : di.campos) {
            const std::string alvo = interno::DobraNome(campo);
            int pos = -1;
            for (size_t i = 0; i < def.campos.size(); ++i)
                if (interno::DobraNome(def.campos[i].nome) == alvo) pos = static_cast<int>(i);
            if (pos < 0)
                throw ErroBanco(ERRO_ARGUMENTO, "O índice " + di.nome + " da estrutura " + def.nome +
                                                    " cita o campo " + campo + ", que ela não tem");
            ix.colunas.push_back(pos);
        }
        if (ix.colunas.empty() || static_cast<int>(ix.colunas.size()) > kMaxCamposIndice)
            throw ErroBanco(ERRO_ARGUMENTO, "O índice " + di.nome + " da estrutura " + def.nome +
                                                " deve ter de 1 a 16 campos");
        if (ix.colunas.size() == 1 && colunas_[static_cast<size_t>(ix.colunas[0])].contador) {
            ix.unico = true;  // the counter is the rowid: the table itself is this index
        } else {
            for (const Existente& e : existentes)
                if (e.colunas == ix.colunas && e.unico == ix.unico) {
                    ix.nomeSql = e.nome;
                    break;
                }
            if (ix.nomeSql.empty()) {
                // Index names are unique per file: the table's name goes into it.
                std::string nomeSql = nome_ + "." + di.nome;
                for (int sufixo = 2;; ++sufixo) {
                    auto l = interno::Consulta(db, "SELECT 1 FROM " + Aspas(esquema) + ".sqlite_schema WHERE name = ?1",
                                               {Valor(nomeSql)});
                    if (l.empty()) break;
                    nomeSql = nome_ + "." + di.nome + "~" + std::to_string(sufixo);
                }
                std::string sql = std::string("CREATE ") + (ix.unico ? "UNIQUE " : "") + "INDEX " + Aspas(esquema) +
                                  "." + Aspas(nomeSql) + " ON " + Aspas(nome_) + " (";
                for (size_t k = 0; k < ix.colunas.size(); ++k) {
                    if (k) sql += ", ";
                    sql += Aspas(colunas_[static_cast<size_t>(ix.colunas[k])].nome);
                }
                sql += ")";
                interno::Executa(db, sql);
                ix.nomeSql = nomeSql;
                existentes.push_back({nomeSql, ix.unico, ix.colunas});
            }
        }
        indices_.push_back(std::move(ix));
    }
    for (IndiceTab& ix : indices_) ix.cache.resize(static_cast<size_t>(kTiposFaixa * 2 * (ix.colunas.size() + 2)));

    const size_t n = colunas_.size();
    usada_.assign(n, 0);
    mapaCompleto_.resize(n);
    for (size_t i = 0; i < n; ++i) mapaCompleto_[i] = static_cast<int>(i) + 1;
    copia_.assign(n, Valor());
    validaEm_.assign(n, 0);

    estado_ = con_->RegistraTabela(esquema, nome_, this);
    Inicio(1);
    Materializa();
}

void Tabela::Fecha() {
    if (!con_) return;
    auto guarda = shared_from_this();
    LimpaPlano();
    stmtLinha_ = nullptr;
    viva_ = false;
    indices_.clear();
    cmdInsere_.reset();
    cmdApaga_.reset();
    cmdRowid_.reset();
    cmdBusca_.reset();
    cmdVazia_.reset();
    cmdConta_.reset();
    cmdMaximo_.reset();
    cmdAltera_.clear();
    if (estado_) con_->RemoveTabela(banco_->esquema_, nome_, this);
    estado_ = nullptr;
    Banco* b = banco_;
    con_ = nullptr;
    banco_ = nullptr;
    b->RemoveRecordset(this);
}

void Tabela::Reestrutura() {
    Materializa();
    for (IndiceTab& ix : indices_)
        for (auto& c : ix.cache) c.reset();
    cmdInsere_.reset();
    cmdApaga_.reset();
    cmdRowid_.reset();
    cmdBusca_.reset();
    cmdVazia_.reset();
    cmdConta_.reset();
    cmdMaximo_.reset();
    cmdAltera_.clear();
    auto info = interno::Consulta(Db(), "SELECT cid, name FROM pragma_table_info(?1, ?2) ORDER BY cid",
                                  {Valor(nome_), Valor(banco_->esquema_)});
    for (auto& l : info) {
        const size_t i = static_cast<size_t>(l[0].ComoLong());
        if (i < colunas_.size()) {
            colunas_[i].nome = l[1].ComoTexto();
            colunas_[i].dobrado = interno::DobraNome(colunas_[i].nome);
        }
    }
}

// ---------------------------------------------------------------- statements

sqlite3_stmt* Tabela::Cmd(std::unique_ptr<Comando>& slot, const std::string& sql) {
    if (!slot) slot = std::make_unique<Comando>(Db(), sql);
    return slot->get();
}

std::string Tabela::SqlFaixa(const IndiceTab& ix, Faixa f, int dir, std::vector<int>& mapa) const {
    const int m = static_cast<int>(ix.colunas.size());
    auto col = [&](int k) -> std::string {
        return k < m ? Aspas(colunas_[static_cast<size_t>(ix.colunas[static_cast<size_t>(k)])].nome) : "rowid";
    };
    // The fields read so far and the index's own.
    mapa.assign(colunas_.size(), 0);
    std::string s = "SELECT rowid";
    int resultado = 1;
    for (size_t i = 0; i < colunas_.size(); ++i) {
        const bool doIndice = std::find(ix.colunas.begin(), ix.colunas.end(), static_cast<int>(i)) != ix.colunas.end();
        if (!usada_[i] && !doIndice) continue;
        s += ", " + Aspas(colunas_[i].nome);
        mapa[i] = resultado++;
    }
    s += " FROM " + qualificado_;
    s += ix.nomeSql.empty() ? std::string(" NOT INDEXED") : " INDEXED BY " + Aspas(ix.nomeSql);
    std::string w;
    int p = 1;
    auto e = [&] {
        if (!w.empty()) w += " AND ";
    };
    auto prefixo = [&](int j) {
        for (int k = 0; k < j; ++k) {
            e();
            w += col(k) + " IS ?" + std::to_string(p++);
        }
    };
    switch (f.tipo) {
        case kTodos:
            break;
        case kIgual:
            prefixo(f.j);
            break;
        case kMaiorIgualRv:
        case kMaiorRv: {
            std::string esquerda, direita;
            for (int k = 0; k < f.j; ++k) {
                if (k) {
                    esquerda += ", ";
                    direita += ", ";
                }
                esquerda += col(k);
                direita += "?" + std::to_string(p++);
            }
            w = "(" + esquerda + ") " + (f.tipo == kMaiorIgualRv ? ">=" : ">") + " (" + direita + ")";
            break;
        }
        case kMaior:
            prefixo(f.j);
            e();
            w += col(f.j) + " > ?" + std::to_string(p++);
            break;
        case kNaoNulo:
            prefixo(f.j);
            e();
            w += col(f.j) + " IS NOT NULL";
            break;
        case kMenor:
            prefixo(f.j);
            e();
            w += col(f.j) + " < ?" + std::to_string(p++);
            break;
        case kNulo:
            prefixo(f.j);
            e();
            w += col(f.j) + " IS NULL";
            break;
    }
    if (!w.empty()) s += " WHERE " + w;
    s += " ORDER BY ";
    const char* sentido = dir < 0 ? " DESC" : "";
    for (int k = 0; k < m; ++k) s += col(k) + sentido + ", ";
    s += std::string("rowid") + sentido;
    return s;
}

Tabela::Comando* Tabela::ComandoFaixa(int indice, Faixa f, int dir) {
    IndiceTab& ix = indices_[static_cast<size_t>(indice)];
    const size_t m = ix.colunas.size();
    const size_t slot = (static_cast<size_t>(f.tipo) * 2 + (dir < 0 ? 1 : 0)) * (m + 2) + f.j;
    auto& c = ix.cache[slot];
    if (c && c->versao != versaoProjecao_) c.reset();  // reads fewer fields than are used now
    if (!c) {
        std::vector<int> mapa;
        const std::string sql = SqlFaixa(ix, f, dir, mapa);
        c = std::make_unique<Comando>(Db(), sql);
        c->mapa = std::move(mapa);
        c->versao = versaoProjecao_;
    }
    return c.get();
}

void Tabela::LigaFaixa(sqlite3_stmt* s, Faixa f) {
    int n = 0;
    switch (f.tipo) {
        case kTodos:
            n = 0;
            break;
        case kIgual:
        case kMaiorIgualRv:
        case kMaiorRv:
        case kNaoNulo:
        case kNulo:
            n = f.j;
            break;
        case kMaior:
        case kMenor:
            n = f.j + 1;
            break;
    }
    for (int k = 0; k < n; ++k) Liga(s, k + 1, plano_.v[static_cast<size_t>(k)]);
}

// ---------------------------------------------------------------- walking

void Tabela::LimpaPlano() {
    if (plano_.stmt) {
        if (stmtLinha_ == plano_.stmt) {
            stmtLinha_ = nullptr;
            viva_ = false;
        }
        sqlite3_reset(plano_.stmt);
        plano_.stmt = nullptr;
    }
    plano_.valido = false;
}

bool Tabela::ExecutaPlano(int ate) {
    for (;;) {
        if (!plano_.stmt) {
            if (plano_.pos >= plano_.nFaixas || plano_.pos >= ate) return false;
            if (!banco_->ancoraArmada_) con_->ArmaAncora(*banco_);
            const Faixa f = plano_.faixas[plano_.pos];
            Comando* c = ComandoFaixa(plano_.indice, f, plano_.dir);
            LigaFaixa(c->get(), f);
            plano_.stmt = c->get();
            plano_.mapa = &c->mapa;
        }
        const int rc = sqlite3_step(plano_.stmt);
        if (rc == SQLITE_ROW) return true;
        sqlite3_stmt* s = plano_.stmt;
        if (stmtLinha_ == s) {
            stmtLinha_ = nullptr;
            viva_ = false;
        }
        plano_.stmt = nullptr;
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            plano_.valido = false;
            interno::LancaLeitura(Db(), rc, "Falha ao ler a tabela " + nome_);
        }
        ++plano_.pos;
    }
}

void Tabela::NovoPlano(int dir) {
    plano_.dir = dir;
    plano_.indice = indice_;
    plano_.geracao = estado_->geracao;
    plano_.nFaixas = 0;
    plano_.pos = 0;
    plano_.valido = true;
}

void Tabela::Acrescenta(unsigned char tipo, int j) {
    if (plano_.nFaixas >= kMaxFaixas) throw ErroBanco(ERRO_GERAL, "Índice com campos demais");
    plano_.faixas[plano_.nFaixas++] = Faixa{tipo, static_cast<unsigned char>(j)};
}

// The rows after the key plano_.v (n parts; the last is the rowid when comRowid), going up.
void Tabela::FaixasApos(int n, bool comRowid) {
    const IndiceTab& ix = indices_[static_cast<size_t>(plano_.indice)];
    const int m = static_cast<int>(ix.colunas.size());
    const int base = comRowid ? n - 1 : n;
    const bool semNulo = SemNulo(plano_.v, base);
    if (comRowid && (m == 0 || !(ix.unico && semNulo))) Acrescenta(kMaior, m);  // same key, later rows
    if (base == 0) return;
    if (semNulo) {
        Acrescenta(kMaiorRv, base);
    } else {
        for (int j = base - 1; j >= 0; --j) Acrescenta(plano_.v[static_cast<size_t>(j)].Nulo() ? kNaoNulo : kMaior, j);
    }
}

// The rows before the key plano_.v, going down.
void Tabela::FaixasAntes(int n, bool comRowid) {
    const IndiceTab& ix = indices_[static_cast<size_t>(plano_.indice)];
    const int m = static_cast<int>(ix.colunas.size());
    const int base = comRowid ? n - 1 : n;
    const bool semNulo = SemNulo(plano_.v, base);
    if (comRowid && (m == 0 || !(ix.unico && semNulo))) Acrescenta(kMenor, m);
    for (int j = base - 1; j >= 0; --j) {
        if (plano_.v[static_cast<size_t>(j)].Nulo()) continue;
        Acrescenta(kMenor, j);
        Acrescenta(kNulo, j);
    }
}

void Tabela::PosicionaViva() {
    situacao_ = Estado::Linha;
    viva_ = true;
    stmtLinha_ = plano_.stmt;
    mapaLinha_ = plano_.mapa;
    ++geracaoLinha_;
    rowid_ = sqlite3_column_int64(stmtLinha_, 0);
    bof_ = eof_ = false;
}

void Tabela::Fim(int dir) {
    LimpaPlano();
    SoltaLinha();
    situacao_ = Estado::Nenhum;
    if (dir > 0) {
        eof_ = true;
        bof_ = false;
    } else {
        bof_ = true;
        eof_ = false;
    }
}

// Lets go of the statement that holds the current row, when it is not the plan's.
void Tabela::SoltaLinha() {
    if (stmtLinha_ && stmtLinha_ != plano_.stmt) sqlite3_reset(stmtLinha_);
    stmtLinha_ = nullptr;
    viva_ = false;
}

bool Tabela::PlanoValido(int dir) const {
    return plano_.valido && plano_.stmt && plano_.dir == dir && plano_.indice == indice_ &&
           plano_.geracao == estado_->geracao && situacao_ != Estado::Nenhum && viva_ && stmtLinha_ == plano_.stmt;
}

Valor Tabela::LeLinha(int posicao) {
    const size_t p = static_cast<size_t>(posicao);
    if (validaEm_[p] == geracaoLinha_) return copia_[p];
    if (viva_) {
        const int k = (*mapaLinha_)[p];
        if (k > 0) return LeColuna(stmtLinha_, k);
    }
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
    BuscaLinha();
    if (!usada_[p]) {
        // From now on the walking statements read this field too; the walk goes on with them.
        usada_[p] = 1;
        ++versaoProjecao_;
        plano_.valido = false;
    }
    return copia_[p];
}

void Tabela::BuscaLinha() {
    if (!banco_->ancoraArmada_) con_->ArmaAncora(*banco_);
    sqlite3_stmt* s = Cmd(cmdBusca_, "SELECT rowid, * FROM " + qualificado_ + " WHERE rowid = ?1");
    if (s == stmtLinha_) {  // it holds the current row (IrPara): what it read is kept
        CopiaLinha();
        SoltaLinha();
    }
    sqlite3_bind_int64(s, 1, rowid_);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) interno::LancaLeitura(Db(), rc, "Falha ao ler a tabela " + nome_);
        throw ErroBanco(ERRO_REGISTRO_EXCLUIDO, "O registro atual de " + nome_ + " foi excluído");
    }
    for (size_t i = 0; i < colunas_.size(); ++i) {
        // What was read of this row stays as read, also what the statement on it holds.
        if (validaEm_[i] == geracaoLinha_ || (viva_ && (*mapaLinha_)[i] > 0)) continue;
        CopiaColuna(s, static_cast<int>(i) + 1, copia_[i]);
        validaEm_[i] = geracaoLinha_;
    }
    sqlite3_reset(s);
}

void Tabela::ChaveAtual(std::vector<Valor>& v) {
    const IndiceTab& ix = indices_[static_cast<size_t>(indice_)];
    v.clear();
    v.reserve(ix.colunas.size() + 1);
    for (int c : ix.colunas) v.push_back(LeLinha(c));
    v.push_back(Valor(rowid_));
}

void Tabela::Reposiciona(int dir) {
    std::vector<Valor>& v = chaveNova_;
    ChaveAtual(v);
    LimpaPlano();
    SoltaLinha();
    plano_.v.swap(v);
    NovoPlano(dir);
    const int n = static_cast<int>(plano_.v.size());
    if (dir > 0) FaixasApos(n, true);
    else FaixasAntes(n, true);
    if (ExecutaPlano(kMaxFaixas)) PosicionaViva();
    else Fim(dir);
}

void Tabela::Inicio(int dir) {
    LimpaPlano();
    SoltaLinha();
    plano_.v.clear();
    NovoPlano(dir);
    Acrescenta(kTodos, 0);
    if (ExecutaPlano(kMaxFaixas)) {
        PosicionaViva();
    } else {
        LimpaPlano();
        situacao_ = Estado::Nenhum;
        bof_ = eof_ = true;
    }
}

void Tabela::CopiaColuna(sqlite3_stmt* s, int coluna, Valor& destino) {
    if (sqlite3_column_type(s, coluna) == SQLITE_TEXT) {  // into the text's own memory
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, coluna));
        destino.Atribui(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, coluna))));
    } else {
        destino = LeColuna(s, coluna);
    }
}

void Tabela::CopiaLinha() {
    if (situacao_ == Estado::Nenhum || !viva_) return;
    const size_t n = colunas_.size();
    for (size_t i = 0; i < n; ++i) {
        const int c = (*mapaLinha_)[i];
        if (c <= 0 || validaEm_[i] == geracaoLinha_) continue;
        CopiaColuna(stmtLinha_, c, copia_[i]);
        validaEm_[i] = geracaoLinha_;
    }
    viva_ = false;
}

void Tabela::Materializa() {
    if (!con_) return;
    CopiaLinha();
    SoltaLinha();
    LimpaPlano();
}

// Writing while walking. Outside a transaction each write commits by itself, so every read of the
// connection is let go first (Conexao::AntesDeEscrever) and the walks go on by their keys. Inside
// one, the reading statements stay where they are: the engine finds each walk's place again by its
// key after the write, and the row a statement last gave keeps the values it read, so a walk that
// edits its rows costs the writes and no new query. Only a statement that read everything at its
// first step (one that sorted or built an index of its own) would miss the write: it is let go.
// A row that changes its place in its own walk's order takes that walk along (the next move goes
// on from its new place), so that walk is let go too.
void Tabela::MaterializaOutras() {
    const bool emTransacao = con_->NivelTransacao() > 0;
    for (Tabela* t : estado_->abertas)
        if (t != this && (!emTransacao || !LeituraSegue(t->plano_.stmt))) t->Materializa();
}

void Tabela::DepoisDeEscrever() {
    const unsigned long long antes = estado_->geracao++;
    // The walks that went on across the write are where they were.
    for (Tabela* t : estado_->abertas)
        if (t->plano_.stmt && t->plano_.geracao == antes) t->plano_.geracao = estado_->geracao;
}

// ---------------------------------------------------------------- index and seek

void Tabela::Index(const std::string& nome) {
    VerificaAberta();
    if (nome == indices_[static_cast<size_t>(indice_)].nome) return;
    int novo = 0;
    if (!nome.empty()) {
        const std::string d = interno::DobraNome(nome);
        novo = -1;
        for (size_t k = 1; k < indices_.size(); ++k)
            if (indices_[k].dobrado == d) novo = static_cast<int>(k);
        if (novo < 0) throw ErroBanco(ERRO_INDICE_INEXISTENTE, "A tabela " + nome_ + " não tem o índice " + nome);
    }
    indice_ = novo;  // the current row stays; the next move re-seeks in the new order
}

const std::string& Tabela::Index() const {
    static const std::string nenhum;
    return indices_.empty() ? nenhum : indices_[static_cast<size_t>(indice_)].nome;
}

void Tabela::Seek(const std::string& comparacao, const std::vector<Valor>& chave) {
    VerificaAberta();
    AbandonaEdicao();
    if (indice_ == 0) throw ErroBanco(ERRO_SEM_INDICE, "Seek sem índice na tabela " + nome_);
    enum { Igual, MaiorIgual, Maior, MenorIgual, Menor } cmp;
    if (comparacao == "=") cmp = Igual;
    else if (comparacao == ">=") cmp = MaiorIgual;
    else if (comparacao == ">") cmp = Maior;
    else if (comparacao == "<=") cmp = MenorIgual;
    else if (comparacao == "<") cmp = Menor;
    else throw ErroBanco(ERRO_ARGUMENTO, "Comparação inválida no Seek: \"" + comparacao + "\"");
    const IndiceTab& ix = indices_[static_cast<size_t>(indice_)];
    const int n = static_cast<int>(chave.size());
    if (n == 0 || n > static_cast<int>(ix.colunas.size()))
        throw ErroBanco(ERRO_ARGUMENTO, "O índice " + ix.nome + " tem " + std::to_string(ix.colunas.size()) +
                                            " campos; o Seek deu " + std::to_string(n));
    std::vector<Valor>& v = chaveNova_;  // converted first: a key that does not fit changes nothing
    v.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        v[static_cast<size_t>(k)] = ConverteParaBusca(chave[static_cast<size_t>(k)],
                                                      colunas_[static_cast<size_t>(ix.colunas[static_cast<size_t>(k)])]);
    LimpaPlano();
    SoltaLinha();
    plano_.v.swap(v);
    const int dir = (cmp == MenorIgual || cmp == Menor) ? -1 : 1;
    NovoPlano(dir);
    switch (cmp) {
        case Igual:
            Acrescenta(kIgual, n);
            FaixasApos(n, false);
            break;
        case MaiorIgual:
            if (SemNulo(plano_.v, n)) {
                Acrescenta(kMaiorIgualRv, n);
            } else {
                Acrescenta(kIgual, n);
                FaixasApos(n, false);
            }
            break;
        case Maior:
            FaixasApos(n, false);
            break;
        case MenorIgual:
            Acrescenta(kIgual, n);
            FaixasAntes(n, false);
            break;
        case Menor:
            FaixasAntes(n, false);
            break;
    }
    // "=" looks only at the rows equal to the key; the ranges after them serve the walk on.
    if (ExecutaPlano(cmp == Igual ? 1 : kMaxFaixas)) {
        PosicionaViva();
        noMatch_ = false;
    } else {
        LimpaPlano();
        situacao_ = Estado::Nenhum;
        noMatch_ = true;
        bof_ = eof_ = false;
    }
}

// ---------------------------------------------------------------- movement

void Tabela::MoveFirst() {
    VerificaAberta();
    AbandonaEdicao();
    Inicio(1);
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "A tabela " + nome_ + " está vazia");
}

void Tabela::MoveLast() {
    VerificaAberta();
    AbandonaEdicao();
    Inicio(-1);
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "A tabela " + nome_ + " está vazia");
}

void Tabela::Move(int dir) {
    VerificaAberta();
    AbandonaEdicao();
    if (situacao_ == Estado::Nenhum) {
        const bool noInicio = dir > 0 ? bof_ : eof_;
        const bool noFim = dir > 0 ? eof_ : bof_;
        if (noFim || !noInicio) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
        Inicio(dir);
        return;
    }
    if (PlanoValido(dir)) {
        if (ExecutaPlano(kMaxFaixas)) PosicionaViva();
        else Fim(dir);
        return;
    }
    Reposiciona(dir);
}

void Tabela::MoveNext() { Move(1); }
void Tabela::MovePrevious() { Move(-1); }

bool Tabela::Vazia() {
    VerificaAberta();
    if (!banco_->ancoraArmada_) con_->ArmaAncora(*banco_);
    sqlite3_stmt* s = Cmd(cmdVazia_, "SELECT 1 FROM " + qualificado_ + " LIMIT 1");
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) interno::LancaLeitura(Db(), rc, "Falha ao ler a tabela " + nome_);
    return rc == SQLITE_DONE;
}

long long Tabela::RecordCount() {
    VerificaAberta();
    if (!banco_->ancoraArmada_) con_->ArmaAncora(*banco_);
    sqlite3_stmt* s = Cmd(cmdConta_, "SELECT count(*) FROM " + qualificado_);
    const int rc = sqlite3_step(s);
    const long long n = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    if (rc != SQLITE_ROW) interno::LancaLeitura(Db(), rc, "Falha ao contar a tabela " + nome_);
    return n;
}

// ---------------------------------------------------------------- fields

const std::string& Tabela::NomeCampo(int posicao) const {
    VerificaAberta();
    if (posicao < 0 || posicao >= Campos())
        throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + nome_ + " não tem o campo " + std::to_string(posicao));
    return colunas_[static_cast<size_t>(posicao)].nome;
}

int Tabela::PosicaoCampo(const std::string& nome) const {
    const std::string d = interno::DobraNome(nome);
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].dobrado == d) return static_cast<int>(i);
    return -1;
}

static int PosicaoOuErro(const Tabela& t, const std::string& nome) {
    const int p = t.PosicaoCampo(nome);
    if (p < 0) throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + t.Nome() + " não tem o campo " + nome);
    return p;
}

Valor Tabela::Campo(int posicao) const {
    VerificaAberta();
    if (posicao < 0 || posicao >= Campos())
        throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + nome_ + " não tem o campo " + std::to_string(posicao));
    const size_t p = static_cast<size_t>(posicao);
    if (modo_ == Modo::Inclusao || (modo_ == Modo::Edicao && definido_[p])) return buffer_[p];
    if (modo_ == Modo::Edicao) return const_cast<Tabela*>(this)->LeLinha(posicao);
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
    return const_cast<Tabela*>(this)->LeLinha(posicao);
}

Valor Tabela::Campo(const std::string& nome) const {
    VerificaAberta();
    return Campo(PosicaoOuErro(*this, nome));
}

// ---------------------------------------------------------------- conversions

Valor Tabela::ConverteParaBusca(const Valor& v, const Coluna& c) const {
    switch (c.tipo) {
        case TipoCampo::Text:
        case TipoCampo::Memo:
            if (v.Tipo() == TipoValor::Inteiro || v.Tipo() == TipoValor::Real) return Valor(v.ComoTexto());
            return v;
        default:
            if (v.Tipo() == TipoValor::Texto) {
                Valor n;
                if (!InterpretaNumero(v.Texto(), n))
                    throw ErroBanco(ERRO_TIPO_CHAVE, "A chave \"" + v.Texto() + "\" não serve ao campo numérico " +
                                                         c.nome + " de " + nome_);
                return n;
            }
            return v;
    }
}

Valor Tabela::ConverteParaCampo(const Valor& v, const Coluna& c) const {
    if (v.Nulo()) return v;
    switch (c.tipo) {
        case TipoCampo::Byte:
        case TipoCampo::Integer:
        case TipoCampo::Long: {
            Valor num = v;
            if (v.Tipo() == TipoValor::Texto && !InterpretaNumero(v.Texto(), num))
                throw ErroBanco(ERRO_CONVERSAO, "O texto \"" + v.Texto() + "\" não é um número para o campo " + c.nome);
            long long n = 0;
            if (num.Tipo() == TipoValor::Real) {
                const double d = num.Real();
                const double r = std::nearbyint(d);  // half to even, as the old engine converted
                if (!std::isfinite(d) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
                    throw ErroBanco(ERRO_ESTOURO, "Estouro no campo " + c.nome);
                n = static_cast<long long>(r);
            } else {
                n = num.Inteiro();
            }
            long long minimo = std::numeric_limits<int>::min(), maximo = std::numeric_limits<int>::max();
            if (c.tipo == TipoCampo::Byte) minimo = 0, maximo = 255;
            else if (c.tipo == TipoCampo::Integer) minimo = -32768, maximo = 32767;
            if (n < minimo || n > maximo)
                throw ErroBanco(ERRO_ESTOURO, "Estouro: " + std::to_string(n) + " não cabe no campo " + c.nome + " (" +
                                                  NomeTipo(c.tipo) + ")");
            return Valor(n);
        }
        case TipoCampo::Double: {
            if (v.Tipo() == TipoValor::Inteiro) return Valor(static_cast<double>(v.Inteiro()));
            if (v.Tipo() == TipoValor::Texto) {
                Valor num;
                if (!InterpretaNumero(v.Texto(), num))
                    throw ErroBanco(ERRO_CONVERSAO, "O texto \"" + v.Texto() + "\" não é um número para o campo " + c.nome);
                const double d = num.ComoDouble();
                if (!std::isfinite(d)) throw ErroBanco(ERRO_ESTOURO, "Estouro no campo " + c.nome);
                return Valor(d);
            }
            if (!std::isfinite(v.Real())) throw ErroBanco(ERRO_ESTOURO, "Estouro no campo " + c.nome);
            return v;
        }
        case TipoCampo::Text:
        case TipoCampo::Memo: {
            Valor t = v.Tipo() == TipoValor::Texto ? v : Valor(v.ComoTexto());
            if (c.tipo == TipoCampo::Text) {
                const size_t limite = static_cast<size_t>(c.tamanho > 0 ? c.tamanho : 255);
                if (interno::ContaCaracteres(t.Texto()) > limite)
                    throw ErroBanco(ERRO_TEXTO_LONGO, "O campo " + c.nome + " de " + nome_ + " aceita no máximo " +
                                                          std::to_string(limite) + " caracteres");
            }
            return t;
        }
    }
    return v;
}

// ---------------------------------------------------------------- writing

void Tabela::AddNew() {
    VerificaAberta();
    buffer_.assign(colunas_.size(), Valor());
    definido_.assign(colunas_.size(), false);
    modo_ = Modo::Inclusao;
}

void Tabela::Edit() {
    VerificaAberta();
    AbandonaEdicao();
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
    // The buffer holds the fields given with Define; the others read through to the row.
    buffer_.resize(colunas_.size());
    definido_.assign(colunas_.size(), false);
    rowidEdicao_ = rowid_;
    modo_ = Modo::Edicao;
}

void Tabela::Define(int posicao, const Valor& valor) {
    VerificaAberta();
    if (modo_ == Modo::Nenhum) throw ErroBanco(ERRO_SEM_EDICAO, "Gravação em " + nome_ + " sem AddNew ou Edit");
    if (posicao < 0 || posicao >= Campos())
        throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + nome_ + " não tem o campo " + std::to_string(posicao));
    const size_t p = static_cast<size_t>(posicao);
    buffer_[p] = ConverteParaCampo(valor, colunas_[p]);
    definido_[p] = true;
}

void Tabela::Define(const std::string& nome, const Valor& valor) {
    VerificaAberta();
    Define(PosicaoOuErro(*this, nome), valor);
}

void Tabela::CancelUpdate() {
    VerificaAberta();
    if (modo_ == Modo::Nenhum) throw ErroBanco(ERRO_SEM_EDICAO, "CancelUpdate em " + nome_ + " sem AddNew ou Edit");
    modo_ = Modo::Nenhum;
}

// A write outside a transaction in a transaction of its own when the connection's commits wait
// for readers (Conexao::ComecaAvulsa), undone unless confirmed.
class EscritaAvulsa {
public:
    // `aviso`: the signal of a waiting write this write took (let go here when the start fails).
    EscritaAvulsa(Conexao& con, const std::string& tabela, int aviso) : con_(con) {
        try {
            propria_ = con.ComecaAvulsa(tabela);
        } catch (...) {
            Conexao::SoltaAvisoEspera(aviso);
            throw;
        }
    }
    ~EscritaAvulsa() {
        if (propria_) con_.DesfazAvulsa();
    }
    void Confirma() {
        if (!propria_) return;
        propria_ = false;
        con_.ConfirmaAvulsa();
    }
    EscritaAvulsa(const EscritaAvulsa&) = delete;
    EscritaAvulsa& operator=(const EscritaAvulsa&) = delete;

private:
    Conexao& con_;
    bool propria_ = false;
};

void Tabela::Escreve(sqlite3_stmt* s) {
    // A write outside a transaction waits for the company's files in its own step: while it
    // waits, the other stations' runs see that a write is waiting (Conexao.h).
    const int aviso = con_->NivelTransacao() == 0 ? con_->TomaAvisoEspera() : -1;
    EscritaAvulsa avulsa(*con_, qualificado_, aviso);
    con_->NotaGravacao(descricao_);
    const int rc = sqlite3_step(s);
    Conexao::SoltaAvisoEspera(aviso);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        // A failure that made the engine undo the whole transaction ends the walks kept across it.
        if (con_->NivelTransacao() > 0 && sqlite3_get_autocommit(Db())) con_->MaterializaTodas();
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_ROWID)
            throw ErroBanco(ERRO_DUPLICADO, "Não foi possível gravar " + OQueGrava() +
                                                ": o registro repetiria a chave de outro (" + sqlite3_errmsg(Db()) +
                                                ")");
        interno::Lanca(Db(), rc, "Não foi possível gravar " + OQueGrava());
    }
    avulsa.Confirma();
}

std::string Tabela::OQueGrava() const {
    return descricao_.empty() ? "na tabela " + nome_ : descricao_;
}

void Tabela::Update() {
    VerificaAberta();
    if (modo_ == Modo::Nenhum) throw ErroBanco(ERRO_SEM_EDICAO, "Update em " + nome_ + " sem AddNew ou Edit");
    const size_t n = colunas_.size();
    auto obrigatorio = [&](size_t i) {
        if (buffer_[i].Nulo() && colunas_[i].obrigatorio && !colunas_[i].contador && static_cast<int>(i) != contadorManual_)
            throw ErroBanco(ERRO_CAMPO_OBRIGATORIO, "O campo " + colunas_[i].nome + " de " + nome_ + " não pode ficar nulo");
    };
    int contadorRowid = -1;
    for (size_t i = 0; i < n; ++i)
        if (colunas_[i].contador) contadorRowid = static_cast<int>(i);

    if (modo_ == Modo::Inclusao) {
        for (size_t i = 0; i < n; ++i) obrigatorio(i);
        if (contadorManual_ >= 0 && buffer_[static_cast<size_t>(contadorManual_)].Nulo()) {
            // Outside a transaction the reads kept open go before this read, as before the write.
            if (con_->NivelTransacao() == 0) con_->AntesDeEscrever();
            sqlite3_stmt* s = Cmd(cmdMaximo_, "SELECT max(" + Aspas(colunas_[static_cast<size_t>(contadorManual_)].nome) +
                                                  ") FROM " + qualificado_);
            const int rc = sqlite3_step(s);
            const long long maior = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
            sqlite3_reset(s);
            if (rc != SQLITE_ROW) interno::Lanca(Db(), rc, "Não foi possível gravar " + OQueGrava());
            buffer_[static_cast<size_t>(contadorManual_)] = Valor(maior + 1);
        }
        if (!cmdInsere_) {
            std::string campos, marcas;
            for (size_t i = 0; i < n; ++i) {
                if (i) {
                    campos += ", ";
                    marcas += ", ";
                }
                campos += Aspas(colunas_[i].nome);
                marcas += "?" + std::to_string(i + 1);
            }
            Cmd(cmdInsere_, "INSERT INTO " + qualificado_ + " (" + campos + ") VALUES (" + marcas + ")");
        }
        sqlite3_stmt* s = cmdInsere_->get();
        if (con_->NivelTransacao() == 0 || !LeituraSegue(plano_.stmt)) Materializa();
        MaterializaOutras();
        con_->AntesDeEscrever();
        for (size_t i = 0; i < n; ++i) Liga(s, static_cast<int>(i) + 1, buffer_[i]);
        Escreve(s);
        ultimoIncluido_ = sqlite3_last_insert_rowid(Db());
        if (contadorRowid >= 0) ultimoContador_ = ultimoIncluido_;
        else if (contadorManual_ >= 0) ultimoContador_ = buffer_[static_cast<size_t>(contadorManual_)].ComoLong();
        else ultimoContador_ = 0;
        modo_ = Modo::Nenhum;
        DepoisDeEscrever();
        return;
    }

    // Edit: only the fields whose value changed are written, so that indexes over untouched
    // fields are not rewritten. The row stays current, with the changes once written, as it was
    // when the write fails.
    std::string& mascara = mascara_;
    mascara.assign(n, '0');
    bool algum = false;
    for (size_t i = 0; i < n; ++i)
        if (definido_[i] && !(buffer_[i] == LeLinha(static_cast<int>(i)))) {
            obrigatorio(i);
            mascara[i] = '1';
            algum = true;
        }
    if (!algum) {
        modo_ = Modo::Nenhum;
        return;
    }
    // One statement per set of fields written, the last used first: rows whose changes vary
    // (balances of a few months each) make many sets, and the least used go beyond a limit.
    sqlite3_stmt* s = AlteracaoGuardada(cmdAltera_, mascara);
    if (!s) {
        std::string sql = "UPDATE " + qualificado_ + " SET ";
        int p = 1;
        for (size_t i = 0; i < n; ++i)
            if (mascara[i] == '1') {
                if (p > 1) sql += ", ";
                sql += Aspas(colunas_[i].nome) + " = ?" + std::to_string(p++);
            }
        sql += " WHERE rowid = ?" + std::to_string(p);
        s = GuardaAlteracao(cmdAltera_, mascara, std::make_unique<Comando>(Db(), sql));
    }
    // A row that changes its place in the walk's order takes the walk along: the next move goes on
    // from the new place.
    bool mudaOrdem = contadorRowid >= 0 && mascara[static_cast<size_t>(contadorRowid)] == '1';
    if (plano_.stmt)
        for (int c : indices_[static_cast<size_t>(plano_.indice)].colunas)
            if (mascara[static_cast<size_t>(c)] == '1') mudaOrdem = true;
    if (con_->NivelTransacao() == 0 || mudaOrdem || !LeituraSegue(plano_.stmt)) Materializa();
    MaterializaOutras();
    con_->AntesDeEscrever();
    int p = 1;
    for (size_t i = 0; i < n; ++i)
        if (mascara[i] == '1') Liga(s, p++, buffer_[i]);
    sqlite3_bind_int64(s, p, rowidEdicao_);
    Escreve(s);
    if (sqlite3_changes(Db()) == 0)
        throw ErroBanco(ERRO_REGISTRO_EXCLUIDO,
                        "Não foi possível gravar " + OQueGrava() + ": o registro foi excluído por outro usuário");
    // The edited row stays current, with its new values (at its new place in the index order).
    for (size_t i = 0; i < n; ++i)
        if (mascara[i] == '1') {
            copia_[i] = std::move(buffer_[i]);
            validaEm_[i] = geracaoLinha_;
        }
    situacao_ = Estado::Linha;
    rowid_ = rowidEdicao_;
    if (contadorRowid >= 0 && mascara[static_cast<size_t>(contadorRowid)] == '1')
        rowid_ = copia_[static_cast<size_t>(contadorRowid)].Inteiro();
    modo_ = Modo::Nenhum;
    DepoisDeEscrever();
}

void Tabela::SomaCampos(long long marcador, const std::pair<int, double>* parcelas, size_t n, int decimais) {
    VerificaAberta();
    if (n == 0) return;
    const size_t campos = colunas_.size();
    // One statement per set of fields added, kept with the update statements under a mask of its
    // own ('2' for a field added).
    std::string& mascara = mascara_;
    mascara.assign(campos, '0');
    for (size_t k = 0; k < n; ++k) {
        const int p = parcelas[k].first;
        if (p < 0 || p >= Campos())
            throw ErroBanco(ERRO_CAMPO_INEXISTENTE, "A tabela " + nome_ + " não tem o campo " + std::to_string(p));
        if (mascara[static_cast<size_t>(p)] == '2')
            throw ErroBanco(ERRO_ARGUMENTO, "Campo somado duas vezes em " + nome_);
        mascara[static_cast<size_t>(p)] = '2';
    }
    sqlite3_stmt* s = AlteracaoGuardada(cmdAltera_, mascara);
    if (!s) {
        // Fields in position order, each with its amount; the decimals and the rowid last.
        std::string sql = "UPDATE " + qualificado_ + " SET ";
        int p = 1;
        for (size_t i = 0; i < campos; ++i)
            if (mascara[i] == '2') {
                if (p > 1) sql += ", ";
                const std::string nome = Aspas(colunas_[i].nome);
                sql += nome + " = " + interno::kSomaArredondada + "(" + nome + ", ?" + std::to_string(p++) + ", ?" +
                       std::to_string(n + 1) + ")";
            }
        sql += " WHERE rowid = ?" + std::to_string(n + 2);
        s = GuardaAlteracao(cmdAltera_, mascara, std::make_unique<Comando>(Db(), sql));
    }
    // As an Update of those fields: a walk whose order they change is let go, and so are the
    // other recordsets' reads that would not go on across the write.
    bool mudaOrdem = false;
    for (size_t i = 0; i < campos; ++i)
        if (mascara[i] == '2' && colunas_[i].contador) mudaOrdem = true;
    if (plano_.stmt)
        for (int c : indices_[static_cast<size_t>(plano_.indice)].colunas)
            if (mascara[static_cast<size_t>(c)] == '2') mudaOrdem = true;
    const bool linhaAtual = situacao_ == Estado::Linha && rowid_ == marcador;
    if (con_->NivelTransacao() == 0 || mudaOrdem || linhaAtual || !LeituraSegue(plano_.stmt)) Materializa();
    MaterializaOutras();
    con_->AntesDeEscrever();
    // Bound in the order the statement names them (position order).
    int k = 1;
    for (size_t i = 0; i < campos; ++i)
        if (mascara[i] == '2')
            for (size_t j = 0; j < n; ++j)
                if (parcelas[j].first == static_cast<int>(i)) {
                    sqlite3_bind_double(s, k++, parcelas[j].second);
                    break;
                }
    sqlite3_bind_int(s, static_cast<int>(n) + 1, decimais);
    sqlite3_bind_int64(s, static_cast<int>(n) + 2, marcador);
    const int aviso = con_->NivelTransacao() == 0 ? con_->TomaAvisoEspera() : -1;
    EscritaAvulsa avulsa(*con_, qualificado_, aviso);
    con_->NotaGravacao(descricao_);
    const int rc = sqlite3_step(s);
    Conexao::SoltaAvisoEspera(aviso);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        if (con_->NivelTransacao() > 0 && sqlite3_get_autocommit(Db())) con_->MaterializaTodas();
        if (std::string_view(sqlite3_errmsg(Db())) == interno::kEstouroSoma)
            throw ErroBanco(ERRO_ESTOURO,
                            "Não foi possível gravar " + OQueGrava() + ": a soma fica fora dos limites do campo");
        interno::Lanca(Db(), rc, "Não foi possível gravar " + OQueGrava());
    }
    if (sqlite3_changes(Db()) == 0) throw ErroBanco(ERRO_MARCADOR, "Marcador inválido em " + nome_);
    avulsa.Confirma();
    // The current row, when it is the one written, reads the written fields afresh.
    if (linhaAtual)
        for (size_t i = 0; i < campos; ++i)
            if (mascara[i] == '2') validaEm_[i] = geracaoLinha_ - 1;
    DepoisDeEscrever();
}

void Tabela::Delete() {
    VerificaAberta();
    AbandonaEdicao();
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
    // The deleted row's key is where a walk in another direction or order goes on from.
    auto fixa = [&](int c) {
        const size_t p = static_cast<size_t>(c);
        if (validaEm_[p] == geracaoLinha_) return;
        Valor v = LeLinha(c);
        copia_[p] = std::move(v);
        validaEm_[p] = geracaoLinha_;
    };
    for (int c : indices_[static_cast<size_t>(indice_)].colunas) fixa(c);
    if (plano_.stmt && plano_.indice != indice_)
        for (int c : indices_[static_cast<size_t>(plano_.indice)].colunas) fixa(c);
    if (con_->NivelTransacao() == 0 || !LeituraSegue(plano_.stmt)) Materializa();
    MaterializaOutras();
    con_->AntesDeEscrever();
    sqlite3_stmt* s = Cmd(cmdApaga_, "DELETE FROM " + qualificado_ + " WHERE rowid = ?1");
    sqlite3_bind_int64(s, 1, rowid_);
    Escreve(s);
    if (sqlite3_changes(Db()) == 0)
        throw ErroBanco(ERRO_REGISTRO_EXCLUIDO,
                        "Não foi possível gravar " + OQueGrava() + ": o registro já tinha sido excluído");
    situacao_ = Estado::Excluida;
    DepoisDeEscrever();
}

// ---------------------------------------------------------------- bookmarks

long long Tabela::Bookmark() const {
    VerificaAberta();
    if (situacao_ != Estado::Linha) throw ErroBanco(ERRO_SEM_REGISTRO, "Não há registro atual em " + nome_);
    return rowid_;
}

unsigned long long Tabela::Geracao() const { return estado_ ? estado_->geracao : 0; }

unsigned long long Tabela::VersaoExterna() const {
    VerificaAberta();
    const auto l = interno::Consulta(Db(), "PRAGMA " + Aspas(banco_->esquema_) + ".data_version");
    return l.empty() || l[0].empty() ? 0 : static_cast<unsigned long long>(l[0][0].ComoLong());
}

void Tabela::IrPara(long long marcador) {
    VerificaAberta();
    AbandonaEdicao();
    if (!banco_->ancoraArmada_) con_->ArmaAncora(*banco_);
    // Read by the statement that does not hold the current row: a bookmark that is not found
    // leaves the current row as it was, without copying it first.
    // (cmdBusca_ is the same statement; BuscaLinha lets go of the row it may hold.)
    const bool primeiro = !(stmtLinha_ && cmdRowid_ && stmtLinha_ == cmdRowid_->get());
    sqlite3_stmt* s = Cmd(primeiro ? cmdRowid_ : cmdBusca_, "SELECT rowid, * FROM " + qualificado_ + " WHERE rowid = ?1");
    sqlite3_bind_int64(s, 1, marcador);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) interno::LancaLeitura(Db(), rc, "Falha ao ler a tabela " + nome_);
        throw ErroBanco(ERRO_MARCADOR, "Marcador inválido em " + nome_);
    }
    SoltaLinha();
    LimpaPlano();
    situacao_ = Estado::Linha;
    viva_ = true;
    stmtLinha_ = s;
    mapaLinha_ = &mapaCompleto_;
    ++geracaoLinha_;
    rowid_ = marcador;
    bof_ = eof_ = noMatch_ = false;
}

}  // namespace ledra::db
