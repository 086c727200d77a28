#pragma once
// The runs of the processing window over the journal of the active company: posting and
// unposting a period and batch range, resetting the balances of whole months for posting again,
// and what they share: the period and batch choice with its checks, the run's error report and
// the stop request.
//
// Each run shows its own closing messages through the message service (as the window would) and
// draws its progress through the session's progress (platform/Progresso.h). Runs never show a
// message per entry: every refused entry is a line of the company's error report.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledra {

class Sessao;

// The modes of the processing window, one per tab.
enum ModoProcesso : int {
    ModoContabilizar = 1,
    ModoDescontabilizar = 2,
    ModoRecuperarSaldos = 3,
    ModoGerarLotes = 4,
    ModoContarLancamentos = 5,
    ModoLotesAbertos = 6,
};

// What the window hands to a run.
struct ParametrosProcesso {
    int Modo = ModoContabilizar;
    long DataInicial = 0, DataFinal = 0;  // date serials
    int LoteInicial = 0, LoteFinal = 999;
    int OpcaoPeriodo = 0;  // 0 active month, 1 active year, 2 typed dates
    int OpcaoLotes = 0;    // 0 all batches, 1 typed range, 2 the caller's selection
    // The caller's selection, in selection order, a row covered twice listed twice:
    // batch numbers (count of entries) or (month, draft number) pairs (drafts into batches).
    std::vector<int> LotesSelecionados;
    std::vector<std::pair<int, long>> RascunhosSelecionados;
};

// The choice as the window holds it (texts of the boxes and the options' indexes).
struct EscolhaProcesso {
    int OpcaoPeriodo = 0;
    std::string DataDe, DataAte;  // typed dates (option 2)
    int OpcaoLotes = 0;
    std::string LoteDe = "000", LoteAte = "999";  // typed batches (option 1)
};

// The period of an option: "01/MM/YYYY" to the month's last day (0), the whole year (1), the
// typed texts (2); empty texts otherwise.
std::pair<std::string, std::string> TextosPeriodo(const Sessao& sessao, int opcao, const std::string& de,
                                                  const std::string& ate);
// The checks before any run: 0 when it may start, or the message to show (1165 start date,
// 1166 end date, 1167 end before start, 1168 batches reversed). Fills the dates and batches.
int ValidaParametros(const Sessao& sessao, const EscolhaProcesso& escolha, ParametrosProcesso& parametros);
// The batch box after it loses the focus: the leading number of the text, rounded, as "000";
// a negative number gives back `anterior`.
std::string FormataLoteDigitado(std::string_view texto, const std::string& anterior);

// A problem line: number in 8 digits, TAB, batch in 3, TAB, month in 2, TAB, day in 2, TAB, text.
std::string LinhaErroLancamento(long registro, int lote, int mes, int dia, std::string_view texto);

// The company's "Relatorio de Erros.Txt" as one run writes it: opened (emptied) only when the run
// has passed its first stops, its first line the text of 10954, then one line per problem.
// Lines are held in memory and written in large pieces (Windows-1252, CR LF); Fecha, also called
// by the destructor, writes the rest, so the report is closed in every outcome.
class RelatorioProcesso {
public:
    explicit RelatorioProcesso(Sessao& sessao) : sessao_(sessao) {}
    ~RelatorioProcesso();
    RelatorioProcesso(const RelatorioProcesso&) = delete;
    RelatorioProcesso& operator=(const RelatorioProcesso&) = delete;

    // Empties the report and writes its first line, the text of message `cabecalho`. Failures
    // reach the caller.
    void Abre(int cabecalho = 10954);
    // One problem line with the text of message `numero` (or `texto` when given).
    void Grava(int numero, long registro, int lote, int mes, int dia, std::string_view texto = {});
    // A problem line of another form (a line that names an account instead of an entry).
    void GravaLinha(std::string_view linha);
    // Writes what is held and closes; failures reach the caller unless `silencioso`.
    void Fecha(bool silencioso = false);
    bool Aberto() const { return aberto_; }
    int Erros() const { return erros_; }

private:
    void Descarrega();
    Sessao& sessao_;
    std::string caminho_;
    std::string buffer_;
    bool aberto_ = false;
    int erros_ = 0;
};

// The stop request of a run: the window's stop button (or Esc) sets it while the run pumps events.
struct ControleExecucao {
    bool Parar = false;
};

// What a run ended with.
struct ResultadoProcesso {
    int Mensagem = 0;          // the closing or stopping message shown (0: none)
    long Processados = 0;      // entries (or drafts) processed
    int Erros = 0;             // problem lines written
    bool Interrompido = false; // stopped by the stop request (1213)
    std::string TextoFinal;    // the 1216 text drawn in the bar at the end ("" when not reached)
};

// The end of a clean posting, unposting or reset: such a run leaves the sums as they were, so it
// stores no sums-pending mark (it never clears one another station set); the session's flag takes
// the open year's stored mark. Nothing when the chart holds fewer than 2 accounts.
void GravaSomaPendente(Sessao& sessao);

// Posting, unposting and resetting hold the company's writer lock for the whole run
// (data/TravaEscrita.h): while another station runs one of the long processes on the company they
// wait for it, or end at once with the routine's message (5293, 5294 in `Mensagem`), nothing
// written; a wait for readers given up after earlier chunks were committed says 5395, and the
// result counts the entries of those chunks. Without a progress window a commit keeps the engine's
// wait for readers and fails after it: the error reporter says that nothing was saved (5295) when
// no chunk was committed yet, and 5433 says that the earlier chunks stay (with their count, which
// the result holds) when some were.
//
// Posting (contabilizar) or unposting the entries of the period and batch range (modes 1 and 2).
// Every entry is checked by VerificaLancamento and posted whole through ExecucaoSaldos in its
// quiet mode, in chunks of `tamanhoBloco` entries; a refused entry, or one the posting core
// refuses (1390/1391), is a report line, keeps its state and is not counted. Ends with 1405
// (problems) or 1309 (clean run, then the sums-pending flag stored); 202 when no entry lies at or
// after the start. A closed month takes its entries of batch 995 (after the closing) as the batch
// window's tool takes them: they are posted and unposted there. An entry a way back holds is not
// posted, and one of batch 995 of a month whose closing is held undone is held now, unposted
// (core/RetencaoNaGravacao.h): a report line names each. Only an entry of
// another batch to change in a closed month, or before a closed one, refuses the run, before
// anything is written: 1461 for its month closed, 1460 for a later one, with the guard's way into
// it. A run with no such entry refuses nothing, and gives (and records) no way.
// The company stays shared, and another station may close a month during the run: each chunk
// reads the padlocks as stored inside its own transaction, before its first entry, and judges its
// entries of the other batches by them (a station storing padlocks meanwhile waits for the chunk's
// commit). A chunk so refused is undone, nothing of it written, and the run stops there with the
// guard's message (1461 or 1460, shown through MostraMensagemMesFechado, in `Mensagem`); the
// chunks committed before it stay, and `Processados` counts their entries.
// The run walks the journal by date, and a month's entries by date are spread over the whole
// month as typed (batch after batch): every chunk marks entries on most of the month's pages, and
// each chunk writes those pages again. Chunks of 50,000 entries keep that to a few times a month;
// what a chunk holds in memory is one set of amounts per balance row, whatever its size.
ResultadoProcesso ContabilizaLancamentos(Sessao& sessao, const ParametrosProcesso& parametros, bool contabilizar,
                                         ControleExecucao* controle = nullptr, long tamanhoBloco = 50000);

// Resetting the months of the period (mode 3): the debit, credit and result-closing columns of
// those months of every account and centre row set to 0 and the months' posted entries unposted,
// month by month, each month in one transaction (its columns and its flags together), another
// station's write waiting for the company going in between two months. Ends with 1308 (accounts
// and entries visited); 1461 or 1460 for a closed month (the guard's, judged again on the padlocks
// as stored once each month's transaction holds the company, from that month on: that month and
// the later ones are not written, the months before it stay reset and `Processados` counts their
// entries), 202 for an empty chart; a later month's transaction given up on another station's
// write says 5433 with the entries of the months reset before it.
ResultadoProcesso RecuperaSaldos(Sessao& sessao, const ParametrosProcesso& parametros,
                                 ControleExecucao* controle = nullptr);

}  // namespace ledra
