#pragma once
// Batch repositioning: the first batch (months 1 to 12, batches 0 to 900) holding more entries
// than a limit N is found and its entries are moved, in day order (the entry number breaking
// ties), into free batches of at most N entries, each new batch with a cover of its own. Each new
// batch ends where its own debits equal its credits (the last such point within N entries), so a
// balanced batch becomes balanced batches; only where no such point lies within N entries is the
// batch cut by count. The new batches left open are named when the move ends, with the reason: a
// cut by count, or the batch itself open (its difference in the last new batch). The batch's own
// cover is brought to what stays in it, or removed when nothing stays. Nothing else of an entry
// changes, so no balance moves.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

// After a move: the new batches (%2, "897, 898") whose debits and credits differ, the batch (%1)
// having had no balanced point within the limit there.
inline constexpr int kMensagemLotesAbertosReposicao = 5528;
// After a move whose cuts all balanced: the last new batch (%2) holds the difference the batch
// (%1) was open by.
inline constexpr int kMensagemUltimoLoteAbertoReposicao = 5570;
// Both: the batch (%1) was open and was also cut by count; the new batches left open (%2).
inline constexpr int kMensagemLotesAbertosLoteAbertoReposicao = 5571;

inline constexpr long kLimiteMinimoReposicao = 5000;
inline constexpr long kLimiteMaximoReposicao = 16000;

// The limit box: the whole number of the text without its punctuation ("16.000" is 16000).
long LimiteReposicao(std::string_view texto);
// The box after it loses the focus: a limit from 5,000 to 16,000 written with thousands points
// ("5000" -> "5.000"); any other text gives back `anterior`.
std::string FormataLimiteReposicao(std::string_view texto, const std::string& anterior);

struct LinhaReposicao {
    int Lote = 0;              // target batch (0 when no free number was left for the row)
    std::string Descricao;     // description of its new cover (at most 40 characters)
    long Registros = 0;        // entries that go to it
};

struct PropostaReposicao {
    int Mes = 0, Lote = 0;     // the over-full batch
    long Total = 0;            // its entries
    std::string Descricao;     // its cover's description, or "Reposicionamento em " + its month/year
    std::vector<LinhaReposicao> Linhas;
};

// "&Verificar": the first over-full batch and its proposal (one row per new batch, its entries
// counted to the batch's balanced cut); nothing when no batch holds more than
// `limite` entries (nothing shown). When the company was converted and not yet diagnosed, message
// 204 and nothing. `examinando` is told the month and batch reached (for the window's labels).
std::optional<PropostaReposicao> ProcuraLoteExcedente(Sessao& sessao, long limite,
                                                      const std::function<void(int mes, int lote)>& examinando = {});

// A proposal row as the window holds it (column 1 as typed).
struct LinhaDigitada {
    std::string Lote;
    std::string Descricao;
    long Registros = 0;
};

// "&Reposicionar" after the proposal of (mes, lote): each row's target is checked first (a whole
// number from 0 to 990, else 1375; no cover in the month, else 1376; not given twice, else 5151;
// no entry in the month, else 5150), then the month (1461 when closed), then the question 1474;
// then the company's writer lock is taken (5293 and no at once while another station's process
// holds it) and the company opened exclusively (216 and no when it cannot be), the targets are
// checked again (an entry typed into one meanwhile: its message and no), the entries are moved,
// the covers added and the batch's own cover brought to what stays (removed when nothing does) in
// one transaction (16 when the batch has no entries any more), and the company is opened shared
// again; then the new batches left open are named, if any: 5528 when a cut by count left them
// open, 5570 when only the batch's own difference did (in the last one), 5571 for both. Yes when
// the move was committed.
bool ReposicionaLancamentos(Sessao& sessao, int mes, int lote, const std::vector<LinhaDigitada>& linhas);

}  // namespace ledra
