#pragma once
// The way back out of closed months, done by the program: the run that holds the entries made
// after each closing to undo (batch 995) where they stand, undoes those closings and opens the
// months, all in one transaction; and what the closing made again does with what was held: the
// entries the digital bookkeeping condemns in batch 995 moved into an ordinary batch of their month
// before the result is worked out, the others brought back after it, those that move the result
// on measured again by what the closing now brings. The hold itself is core/Retencao.h.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/LancamentoAposApuracao.h"
#include "core/OfertaCaminho.h"
#include "core/Retencao.h"

namespace ledra {

class Sessao;
class ExecucaoSaldos;

// ---- messages
inline constexpr int kMsgFazerCaminhoAgora = 5990;    // the way's question: the closings, the entries, Não by default
inline constexpr int kMsgMedirDeNovo = 5991;          // one entry that would come back measured again
inline constexpr int kMsgCaminhoFeito = 5992;         // the run's last message
inline constexpr int kMsgCaminhoSemAcesso = 5993;     // the way needs full access to the period selection
inline constexpr int kMsgCaminhoFalhou = 5994;        // the run stopped, nothing changed
inline constexpr int kMsgRetidosDevolvidos = 5995;    // the closing made again: what came back
inline constexpr int kMsgApuracaoRetidaAntes = 5996;  // a later closing while an earlier held one is not made again
inline constexpr int kMsgDesistirRetencao = 5997;     // the give-up question, Não by default
inline constexpr int kMsgRetencaoDesistida = 5998;    // the give-up done
inline constexpr int kMsgCaminhoMudou = 6023;         // the plan changed since the question: nothing done
inline constexpr int kMsgRetencaoJaSolta = 6024;      // the give-up: the closing no longer held
inline constexpr int kMsgQualLevaOResto = 6040;       // of two or more entries, is this the one that takes what remains
inline constexpr int kMsgOutraContaResultado = 6041;  // the closing made again into another result account than held

// What the run would do to open months `abrir` of the session's year and slot: the closings to
// undo (month order; every closing of the year when one lies in or before the latest of them,
// none otherwise), the months to open, and each entry of batch 995 of the closings' months as it
// would be held, with the measure it would come back by (those the digital bookkeeping condemns
// carry none).
struct PlanoCaminho {
    std::vector<int> Pedidos;  // the months it was planned for (`abrir`)
    std::vector<ApuracaoLote992> Desfazer;
    std::vector<int> Abrir;
    std::vector<LancamentoAposApuracao> Lote995;  // with Medida and ContaMedida set as the run would hold them
    // For each entry of `Lote995`, the account it moves on where it cannot be measured again (its
    // closing had more than one destination, it has one side only, its counterpart on other lines
    // the closing does not measure, or it is split by centre): it comes back as held, named by the
    // question and by the closing made again; 0 otherwise.
    std::vector<long> NaoMedido;
    // Each destination (month, account) left at 0,00 where such an entry moves the account: what
    // remains may be on it, so nothing there is measured as the rest and nothing is asked about it.
    std::vector<std::pair<int, long>> SemResto;
    std::vector<ApuracaoRetida> Apuracoes;  // the settings each closing is held with, month order
    // Each destination where two or more entries of `Lote995` left the account at 0,00 and any of
    // them could take what remains: the person says which (6040), asked of each in this order;
    // none carries the rest unless said, and every one not chosen is fixed.
    struct Escolha {
        int Mes = 0;
        long Conta = 0;
        std::vector<long> Registros;
    };
    std::vector<Escolha> Escolhas;
    // Whether the plan is the same way as `outro`: the same closings, months, entries (day,
    // accounts, amount, state) and measures proposed.
    bool Igual(const PlanoCaminho& outro) const;
};
// When none of `abrir` is closed (a closing's month left open), only that month's closing is
// undone and no month is opened. A journal that cannot be read throws.
PlanoCaminho PlanejaCaminho(Sessao& sessao, const std::vector<int>& abrir);

// The text of question 5990 for `plano` (the closings latest first, how many to make again with
// those a way before left held, why earlier months, the entries and what each measured one carries).
std::string TextoPerguntaCaminho(Sessao& sessao, const PlanoCaminho& plano, int mesAlterar);

// The offer itself (core/OfertaCaminho.h says what it asks and answers), for the refusals of this
// layer; those of the layers below reach it through the session's hook.
bool OfereceCaminhoRetido(Sessao& sessao, const std::vector<int>& abrir, int mesAlterar = 0, bool* perguntou = nullptr);
// Sets that hook (Sessao::OfertaCaminho) to OfereceCaminhoRetido: the program's start-up does, so
// that a refusal of core or the shell offers the way as this layer's own refusals do.
void InstalaOfertaCaminho(Sessao& sessao);

// The run itself, after the questions (`perguntado` the plan the person was asked about,
// `semMedida` the entries answered Não, held without a measure; `comResto` those the person said
// take what remains on their destination, of the plan's `Escolhas`): holds the company alone (a caller
// holding it already keeps it) and plans again; when the plan now differs from the one asked
// about (another station made or undid a closing, or wrote batch 995, meanwhile) nothing is
// written and 6023 says to do the way again. Otherwise, in one transaction, for each closing
// latest first, unposts the entries of batch 995 of its month and holds them, undoes the closing
// over the range its entries span, holds its settings; then opens the months. Its last message
// (5992) names the closings undone, the months opened, and every closing held to make again in
// month order; a failure (5994) says what failed and what to do, nothing changed. True when it
// committed.
bool ExecutaCaminho(Sessao& sessao, const PlanoCaminho& perguntado, const std::vector<long>& semMedida,
                   const std::vector<long>& comResto = {});

// ---- the closing made again (inside the closing's transaction)

// What the closing of month `mes`, day `dia`, over the range `inicial`..`final` into `resultado`
// does with the month's hold before its result: the held entries the digital bookkeeping condemns
// in batch 995. `Condenados` their numbers; read before anything is written (the refusals weigh
// them as posted ordinary entries of their day).
struct DevolucaoPrevista {
    bool Retida = false;  // the month has a held closing
    std::string ContaResultado;  // the account this run brings the result into
    std::vector<LancamentoRetido> Condenados;
    std::vector<LancamentoRetido> Outros;
    // The held closing's result account (internal code) when this run brings the result into
    // another one, 0 otherwise; and those of `Outros` that move it: the closing brings nothing
    // into it any more, so whatever they carry they come back unposted, for the person to post,
    // correct or eliminate (nothing moves a result twice).
    long ContaRetida = 0;
    std::vector<LancamentoRetido> SemContabilizar;
};
DevolucaoPrevista PreveDevolucao(Sessao& sessao, int mes, int dia, const std::string& inicial,
                                 const std::string& final, const std::string& resultado);
// The closing window's question before a held closing is made again into another result account
// than held (6041, Cancelar the default), naming the held entries that will come back unposted.
// True to go on (nothing to ask, or Ok).
bool ConfirmaOutraContaResultado(Sessao& sessao, int mes, int dia, const std::string& inicial,
                                 const std::string& final, const std::string& resultado);

// Before the result: the condemned held entries moved, with their day, into a new ordinary batch
// of their month (the first free from 990 down) under a cover of its own, posted as held. Answers
// that batch (0 for none). One marked for deletion is never condemned: it stays in batch 995.
int MoveCondenados(Sessao& sessao, ExecucaoSaldos& run, const DevolucaoPrevista& prevista, int mes, int dia);

// After the result: the other held entries posted as held, measured ones by the one rule of
// core/MedidaAposApuracao.h (those carrying the result first, then the one carrying the rest, with
// every other held or standing entry of the month on its account, wherever the closing's day now
// falls); those of `SemContabilizar` left unposted; the month's hold forgotten. Answers the text of
// what came back, naming each destination left with a balance at the end of the month, its amount
// and side (empty when nothing was held); `log` the lines for the log file.
std::string DevolveRetidos(Sessao& sessao, ExecucaoSaldos& run, const DevolucaoPrevista& prevista, int mes, int dia,
                           int loteComum, std::vector<std::string>& log);

// Writes `linhas` at the end of the log file beside the company (what was held and what came back,
// data/RelatorioErros.h). A file that cannot be written is logged.
void GravaLogRetencao(Sessao& sessao, const std::vector<std::string>& linhas);

// The held closing of month `mes` (what the closing window proposes for it); none when the month
// holds none or the journal cannot be read (logged).
std::optional<ApuracaoRetida> ApuracaoRetidaDoMes(Sessao& sessao, int mes);

// The closing of month `mes` refused while an earlier held closing is not made again (5996 shown).
bool RecusaApuracaoRetidaAntes(Sessao& sessao, int mes);

// Whether batch 995 of month `mes` holds any entry outside the hold (the undo then refuses, 204).
bool Lote995ForaDaRetencao(Sessao& sessao, int mes);

// Whether a hold of the session's year stands (a closing or an entry held). A hold that cannot be
// read is logged and answered as none.
bool RetencaoDoAnoEmPe(Sessao& sessao);

// Inside the undo's transaction in the closing window, before the closing of month `mes` is
// undone: while a hold of the year stands, the closing joins it, held with its settings as the
// way's run holds them (read from its batch-992 entries), so that it is proposed, named and made
// again in its place with the others. True when it joined. A journal that cannot be read throws.
bool RetemApuracaoDesfeita(Sessao& sessao, int mes);

// The give-up command of the closing window for month `mes`: full access to the period selection,
// question 5997 naming the entries (Não by default), then the held entries posted as held and the
// month's held closing forgotten, nothing measured again. True when it committed.
bool DesisteRetencao(Sessao& sessao, int mes);

}  // namespace ledra
