#pragma once
// The diagnosis of the active company's databases: eleven checks, each over one table or one
// family of tables, run one at a time or all together, optionally after a compaction of the
// databases they read. Every run writes the company's error report afresh ("Relatorio de
// Erros.Txt"): a fixed header, the outcome of the compaction, then one block per check with what
// it found; what can be repaired is repaired in place.
//
// Each check is one transaction: its repairs are committed when it ends normally and rolled back
// when its table is empty, when it meets a Null in a key field (which also ends the run) or on an
// unexpected error (reported; the run goes on with the next check). The report lines stay in the
// file whatever happens to the transaction; a check undone by an error after it listed findings
// (its commit included) ends its block saying that its repairs were undone. The session flags a check sets (the sums pending, the
// closed months) are set only after its transaction committed; the sums-pending flag of the
// company's Fontes row is written inside that transaction, so that the repairs and the flag are
// committed together or not at all.
//
// The window (maintenance/ui/frmDiagnostico) owns one Diagnostico and hands it what only the
// window can do through the hooks below; a headless run leaves them empty.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/Valor.h"

namespace ledra {

class Sessao;

namespace db {
class Tabela;
}

// Finding codes: the table or group times 100 plus the case (14.03 is 1403).
namespace achado {
inline constexpr int NumeracaoLancamentos = 1601;
inline constexpr int CapaIndicadorInvalido = 9905;  // situation, deletion or single-entry flag of a cover
inline constexpr int FontesInconsistente = 9994;
inline constexpr int LalurInconsistente = 9993;
inline constexpr int TabelaInconsistente = 9996;
inline constexpr int TabelaVazia = 9997;
inline constexpr int ChaveNula = 9998;
// An account with centre rows whose centre flag was not "S": amounts of the account beyond its
// other centres went to "00.000" (FlagCentroSemIndicador), or its rows held them all already and
// only the flag came back (FlagCentroRestaurado).
inline constexpr int FlagCentroSemIndicador = 1502;
inline constexpr int FlagCentroRestaurado = 1504;
// A synthetic account with centre rows whose centre flag was not "S": the rows are removed (the
// summing builds a synthetic account's rows from the accounts below it).
inline constexpr int CentrosContaSintetica = 1503;
// A side code other than "D", "C" or "A".
inline constexpr int LadoInvalido = 1615;
}  // namespace achado

inline constexpr int kIndiceTodas = 20;   // ExecutaDiagnostico: every check
inline constexpr int kChecagens = 11;     // checks 0 to 10
inline constexpr int kComandoDiagnostico = 182;

// The captions of the eleven rows and the titles of their blocks in the report.
extern const std::array<const char*, kChecagens> kRotulosDiagnostico;
extern const std::array<const char*, kChecagens> kTitulosDiagnostico;
// The database a single check compacts (1 chart, 2 journal, 3 management database); the run of
// every check compacts all four (0).
extern const std::array<int, kChecagens> kBancoDaChecagem;

inline constexpr const char* kTextoArquivoVazio = " Arquivo vazio";
inline constexpr const char* kTextoBancoInconsistente = " Banco de dados inconsistente.";
inline constexpr const char* kTextoCompactando = "Compactando Banco de Dados";
inline constexpr const char* kTextoCapaDiagnostico = "DIAGNÓSTICO de dados em ";

// "1 inconsistência encontrada." / "1.234 inconsistências encontradas.".
std::string TextoInconsistencias(long quantidade);

// ---- compaction

struct ResultadoCompactacao {
    std::filesystem::path caminho;
    bool compactado = false;
    std::string motivo;  // why it was left as it was
};

// Compacts database n in place (1 chart, 2 journal, 3 management database, 4 basic database; 0
// or less all four in that order), each after a quick check of its file: a damaged file is left
// as it was. The company files are compacted under the exclusive opening the caller holds; the
// basic database only when this session can hold it alone, and the general set is then opened
// shared again whatever happened. Every recordset of the company set must be opened afresh
// afterwards (the caller reopens it). Never throws: each database's outcome comes back.
std::vector<ResultadoCompactacao> CompactaBancos(Sessao& sessao, int n);

// ---- the run

enum class ResultadoDiagnostico {
    Concluido,     // the checks ran (the report holds their blocks)
    Recusado,      // nothing ran: sums pending (157), no rights, or a run already under way
    Interrompido,  // the run ended early: a window stayed open, the databases could not be
                   // held alone, a Null key or an unexpected error
};

class Diagnostico {
public:
    explicit Diagnostico(Sessao& sessao);

    // ---- what the window lends
    // Draws check i's bar: percent 0 to 100 and its text (empty: the percent).
    std::function<void(int indice, int percentual, const std::string& texto)> DesenhaProgresso;
    // Closes every other window through its own close request; false when one stays open (the
    // window has told the person, message 5080).
    std::function<bool()> FechaJanelas;
    // The summing of the synthetic accounts (the summing window, modally). Empty: the summing
    // itself, headless.
    std::function<void()> SomaSintetica;
    // The exclusive (re)opening of the company set. Empty: AbreFonteExclusiva.
    std::function<bool()> ReabreExclusiva;

    // ---- window state
    bool Compactar = false;             // "&Reparar e compactar banco de dados"
    bool CompactacaoPendente = false;   // a check found its table inconsistent
    bool HaInconsistencias = false;     // the last run found something: its list can be seen
    long Inconsistencias = 0;           // findings of the check that runs
    long RegistrosContados = 0;
    long RegistrosLidos = 0;
    int TabelaAtual = 0;
    bool Executando() const { return executando_; }

    // Full rights for command 182 (a run needs them).
    bool PodeExecutar() const;

    // Runs check `indice` (0 to 10) or all of them (20), holding the company's writer lock (5293
    // and Interrompido at once while another station's process holds it).
    ResultadoDiagnostico ExecutaDiagnostico(int indice);

    // The checks (the run opens the report and calls them; each is usable alone for tests).
    void VerificaPlano();
    void VerificaCapasLote();
    void VerificaCadastroCentros();
    void VerificaLancamentos();
    void VerificaRascunho();
    void VerificaPadronizados();
    void VerificaCentrosCusto(int indice);
    // Runs check `indice` inside its frame: title, transaction, summary, separator. Throws only
    // for a Null key (the run ends).
    void ExecutaChecagem(int indice);

    // Writes the lines of finding `codigo`, describing the current rows of the tables concerned,
    // and counts it.
    void RegistraInconsistencia(int codigo);
    // Writes `valor` into field `posicao` of the current row of the table of catalogue
    // `catalogo` (9, 12 to 19, 21; any other number writes nothing).
    void CorrigeCampo(int catalogo, int posicao, const db::Valor& valor);

private:
    void Barra(int percentual, const std::string& texto = "");
    void Avanca();
    void Bombeia();
    long Hoje() const;
    void ReparaNulos(int catalogo, const std::vector<int>& chaves,
                     const std::vector<std::pair<int, db::Valor>>& padroes);
    void TestaVazia(db::Tabela& t);
    std::vector<long long> Marcas(db::Tabela& t, const std::string& indice, bool paraTras);
    void Usos(long codigo, int codigoLanc, int codigoPad, int codigoRas);
    void TrataLancamento(long long marca, const std::unordered_map<long, std::string>& flags);
    void TrataGemeo(bool rascunho, long long marca);
    bool ExisteCapa(int mes, int lote);
    void MesesFechadosPor992();
    void MarcaCentrosConta(long codigo);
    void RemoveCentrosSintetica(long codigo);
    // Check 6: every flagged account whose centre rows no longer add up to it, listed (5493).
    void ComparaCentrosContas();
    long DistribuiGemeosAoGeral(long codigo);
    void NomeiaLancamento(long long marca);

    // The accounts (not synthetic) whose flag is not "S" but which keep centre rows: a flag reset
    // behind the program. Checks 3 to 5 do not take them for accounts without centres, so their
    // entries' splits stay; check 6 sets their flag back.
    std::unordered_set<long> ContasComLinhasSemFlag();
    std::unordered_set<long> comLinhas_;

    Sessao& s_;
    int indiceAtual_ = 0;
    bool executando_ = false;
    bool somatoria_ = false;   // the check under way left the sums pending
    bool fechamento_ = false;  // the check under way rewrote the closed months
    std::array<bool, 13> mesesFechados_{};
};

}  // namespace ledra
