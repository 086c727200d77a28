#pragma once
// A balance sheet as a file carries it, added up from what was written: the asset lines against
// the liability and equity lines, in whole cents, each line signed by its D/C indicator (a debit
// positive), at the period's start and at its end. The ECD adds up its J100 lines of level 1, the
// FCONT the J100 lines it copies from an ECD, the ECF its K155 balances (each account by its own
// declared nature); a total that does not close is told before the file is reported written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;
class RelatorioProcesso;

namespace sped {

// An amount as a file writes it ("1234,50", a point read as the comma), in cents; digits beyond
// the second decimal are not read.
long long Centavos(std::string_view valor);
// The amount in the texts of the reports: "1.234,50" (absolute value), and with its side:
// "1.234,50 D" for a debit (positive), "1.234,50 C" for a credit, "0,00" for nothing.
std::string QuantiaCentavos(long long centavos);
std::string QuantiaComLado(long long centavos);

struct TotaisBalanco {
    // cents, a debit positive
    long long ativoInicio = 0, passivoInicio = 0, ativoFim = 0, passivoFim = 0;
    bool comValores = false;  // some line carried its amounts
    // One line: `ativo` for the asset side, else the liabilities and equity; the amounts and
    // indicators of the start and of the end as written.
    void Acrescenta(bool ativo, std::string_view inicio, std::string_view indicadorInicio, std::string_view fim,
                    std::string_view indicadorFim);
    // A J100 line as the file carries it ("|J100|COD|T|1||A|DESCR|1000,00|D|2450,00|D||"): only a
    // line of level 1 with its amounts counts.
    void AcrescentaLinhaJ100(std::string_view linha);
    long long DiferencaInicio() const { return ativoInicio + passivoInicio; }
    long long DiferencaFim() const { return ativoFim + passivoFim; }
};

// The J100 lines a file carries from ECDs (the FCONT derived from one, the merge of several),
// added up for each J005 as read: Confere tells the first J005 whose level-1 lines do not close at
// its end, or at its start when it starts on 1 January (kMensagemBalancoLidoNaoFecha: %1 the
// point, %2 and %3 the totals), and answers that message, or 0 when every one closes (or none
// carries its amounts: an ECD of the FCONT mode).
class BalancosLidos {
public:
    // A line of the file, its kind given; only J005 and J100 count.
    void Linha(std::string_view tipo, std::string_view linha);
    int Confere(Sessao& sessao) const;

private:
    struct Balanco {
        std::string inicio, fim;  // J005's first and last day, ddmmyyyy
        TotaisBalanco totais;
    };
    std::vector<Balanco> balancos_;
};

// The points of a period (months `mesInicial` to `mesFinal` of the active year) where the totals
// do not close, each a line of the report: its end, and its start when the period starts in
// January or the month before it holds a closing of the result (otherwise the result of the
// months before is still open there, outside every balance sheet). A line gives the point, both
// totals with their sides (`mensagem`: 5840 for the J100, 5847 for the K155), the difference
// (5841), then the causes found: `causas` (texts of the caller's, each a sentence), and the
// result accounts `resultado` left with a balance by batch 995 after the closing the point
// follows (SaldosDoLote995). Answers how many lines.
int ApontaBalancoNaoFecha(Sessao& sessao, RelatorioProcesso& relatorio, const TotaisBalanco& totais, int mesInicial,
                          int mesFinal, int mensagem, const std::vector<std::string>& causas,
                          const std::vector<long>& resultado, const std::function<void()>& pulso = {});

}  // namespace sped

// A J100 that does not close (the line of the error report) and the K155 of the ECF.
inline constexpr int kMensagemBalancoNaoFecha = 5840;
inline constexpr int kMensagemDiferencaBalanco = 5841;
inline constexpr int kMensagemSaldosK155NaoFecham = 5847;
inline constexpr int kMensagemBalancoLidoNaoFecha = 5849;

}  // namespace ledra
