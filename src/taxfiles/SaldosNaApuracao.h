#pragma once
// The result accounts a file declares that keep a balance at the end of a closing's day: the one
// answer the ECD (its I355 accounts), the ECF (its K355 accounts) and the MANAD (its I250 accounts)
// give in their error reports. A day's closing entries (batch 992) bring every result account of
// the day to zero, and the files file them so; an account that keeps a balance is filed wrong,
// whatever brought the balance there: each file passes its own result accounts as it chooses
// them, and each line says what fits the account.
#include <functional>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// How such an account stands to the closing of its day.
enum class PosicaoNaApuracao {
    // no line in the day's closing, outside the range of accounts it closed
    ForaDaFaixa,
    // the day's closing brought the result into it (the destination)
    Destino,
    // inside the range the day's closing closed: from the first account it closed to the last,
    // or inside the range typed for it (the closing window's "Grupo de Contas", as its settings
    // file keeps it, when that file's result account is the day's destination and its range holds
    // an account the day's closing closed): its balance came after the closing
    DentroDaFaixa,
};

// An account above the destination (its parent, the parent's parent...), up to the first that
// holds an account the day's closing closed, with the SPED nature declared.
struct SuperiorDoDestino {
    std::string conta;
    bool declarada = false;  // the SPED nature is not Null
    double naturezaSped = 0;
};

struct SaldoNaApuracao {
    long codigo = 0;
    std::string conta;      // the account number, trimmed
    std::string natureza;   // "D" or "C"
    int mes = 0, dia = 0;   // the closing's day
    double saldo = 0;       // signed by the account's nature, rounded to the cent
    PosicaoNaApuracao posicao = PosicaoNaApuracao::ForaDaFaixa;
    // the destination's (Destino): the accounts above it that hold nothing the closing closed
    std::vector<SuperiorDoDestino> superiores;
    // set by the MANAD for an account it takes as a result account by the company's groups, its
    // MPS/SRP nature not one of 1 to 5: the line says so first (kMensagemResultadoSemNaturezaManad)
    bool semNatureza = false;
};

// Of the accounts `codigos` (internal codes, in the order the file lists them), those that hold a
// balance at the end of the day of a closing of the result from month `mesInicial` to `mesFinal`
// (each date of a posted, unmarked batch-992 entry): the month's opening and the posted, unmarked
// entries of the month up to that day, that day's closing lines in and that day's after-closing
// entries (batch 995) out. Batch 995 of that day is filed as ordinary entries after the closing;
// a transfer there does not clear the day. Each account once, at the first such closing; in
// closing order, then in the order of `codigos`.
// In each entry of the day's closing the account closed is the one whose closing column of the
// month holds what a closing found (the destination's stays empty); where both or neither do, the
// side met in fewer of the day's entries; where that ties too, both count as closed.
// Reads the session's chart and journal (moving their cursors); `pulso`, when given, is called
// at every entry read (a stop request may throw through it).
std::vector<SaldoNaApuracao> SaldosNoDiaDaApuracao(Sessao& sessao, int mesInicial, int mesFinal,
                                                   const std::vector<long>& codigos,
                                                   const std::function<void()>& pulso = {});

// The file that writes the line: the ECD and the ECF declare their result accounts by the SPED
// nature (04), the MANAD by the MPS/SRP one (4 or 5); each line names the window where that nature
// is declared. The ECD's report has the closing's date in its columns, the ECF's names the account
// alone, and its lines say the date.
enum class ArquivoDoSaldo { Ecd, Ecf, Manad };

// The lines of the error report. %1 the account, %2 the closing's date, %3 the balance with its
// side ("1.373.612,88 C"); the ECD's line of an account outside every closing of the day is
// kMensagemResultadoNaoEncerrado (Ecd.h: %1 the account, %2 the balance).
// The destination of the closing (SPED 04; MPS/SRP 4 or 5):
inline constexpr int kMensagemDestinoDeResultado = 5810;
inline constexpr int kMensagemDestinoDeResultadoManad = 5813;
// An account inside the closing's range whose balance came after it:
inline constexpr int kMensagemSaldoAposApuracao = 5811;
inline constexpr int kMensagemSaldoAposApuracaoManad = 5814;
// An account outside every closing of the day, with the closing's date (the ECF; the MANAD):
inline constexpr int kMensagemResultadoNaoEncerradoData = 5818;
inline constexpr int kMensagemResultadoNaoEncerradoManad = 5812;

// The destination whose accounts above it (up to the first holding an account the closing closed)
// are declared 04 too: 5810's first way names them as well (SPED: the ECD and the ECF, whose
// chart requires a parent's nature from the third level on). The line is the first sentence
// (%1 the account, %2 the date, %3 the balance), then the ways (%1 the accounts above).
inline constexpr int kMensagemDestinoComSuperiores = 5844;
inline constexpr int kMensagemCaminhosDestinoComSuperiores = 5845;
// The MANAD's line of an account taken as a result account by the company's groups, its MPS/SRP
// nature not one of 1 to 5 (%1 the account, %2 the date, %3 the balance), wherever it stands to
// the closing: its nature comes first.
inline constexpr int kMensagemResultadoSemNaturezaManad = 5846;

// The message of a finding's line in the file's report, and its text.
int MensagemSaldoNaApuracao(const SaldoNaApuracao& saldo, ArquivoDoSaldo arquivo);
std::string TextoSaldoNaApuracao(Sessao& sessao, const SaldoNaApuracao& saldo, ArquivoDoSaldo arquivo);

// Of the result accounts `codigos`, those that the after-closing entries (batch 995, posted and
// unmarked) of month `mes` moved and that hold a balance at that month's end: a balance left
// after the month's closing, outside every balance sheet. Each answer's `dia` is the month's last
// closing day; a month without a closing answers nothing. In the order of `codigos`.
std::vector<SaldoNaApuracao> SaldosDoLote995(Sessao& sessao, int mes, const std::vector<long>& codigos,
                                             const std::function<void()>& pulso = {});
// The cause told beside a balance sheet that does not close (kMensagemSaldosDoLote995): the
// accounts with their balances and their total, with the way out. Empty when there are none.
inline constexpr int kMensagemSaldosDoLote995 = 5843;
// The same while the closing's month is closed and an earlier closing stands: the whole way (%3).
inline constexpr int kMensagemSaldosDoLote995Fechado = 5936;
// Each of the two where the closing made again leaves some of those entries in batch 995, after
// its result (they are dated on or after its day, and it is not the year's last closing): %2 the
// accounts with their total, %3 where each part falls, and for the closed month the whole way.
inline constexpr int kMensagemSaldosDoLote995Depois = 6111;
inline constexpr int kMensagemSaldosDoLote995FechadoDepois = 6112;
std::string TextoSaldosDoLote995(Sessao& sessao, const std::vector<SaldoNaApuracao>& saldos);
// Their total in the balance sheet's terms, in cents (a debit positive).
long long TotalSaldosDoLote995(const std::vector<SaldoNaApuracao>& saldos);

}  // namespace ledra
