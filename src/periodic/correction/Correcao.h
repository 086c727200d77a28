#pragma once
// The equity correction (batch 994) and the conversion by a divisor (batch 998) of the active
// month, with the checks and the settings of their windows, and the removal tab of each over the
// shared removal of a generated batch (periodic/RemocaoLote.h).
//
// The correction: for every analytic account of a range of the chart (or every marked account),
// one posted entry of its closing balance times the factor against a counter-account, with the
// account's cost-centre split, its document the corrected account's reduced code; an account
// already corrected in the month is never corrected again (message 5170 before anything is
// written), while the counter-account of an earlier correction may be corrected. The conversion: for every analytic account but the
// result account, one posted entry of its closing balance divided by the divisor against the
// result account. In both, an account with cost centres moves each centre by its own share (the
// correction of its balance, or its balance divided by the divisor), "00.000" taking the rounding
// rest; the centres whose share runs against the entry go into a second entry of the account on
// the other side, so that no split row is 0,00 or below and each entry equals its split. An
// account at 0 whose centres hold balances that offset each other is moved by nothing, each of
// its centres by its share. Each run is one transaction posted through the posting unit in its quiet mode: a
// refusal of the unit rolls it back and shows the unit's message. Both end with message 1216 (the
// number of entries, "Zero" for none) and answer yes only when they wrote entries.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

inline constexpr int kMensagemContaJaCorrigida = 5170;
// The month's batch 998 holds the entries of an earlier conversion by a divisor (the month and
// year): a second run would divide the converted balances again.
inline constexpr int kMensagemDivisorJaConvertido = 5642;

// ---------------------------------------------------------------- the equity correction

enum AbaProcesso : int { AbaGeracao = 1, AbaRemocao = 2 };

struct ParametrosCorrecao {
    int Modo = 2;  // 1 the marked accounts, 2 the range
    std::string ContaInicial, ContaFinal, ContraPartida;
    std::string TaxaInicial = "1,0000", TaxaFinal = "2,0000", Fator = "100,0000";
    std::string Dia;
    std::string Historico = "Correção do patrimônio";
};

// The settings of "Patrimonio.Txt" over the defaults (a missing line keeps its default). The day
// is the active month's last day: the file keeps the last run's day, a day of another month.
ParametrosCorrecao LeConfiguracaoCorrecao(const Sessao& sessao);
bool GravaConfiguracaoCorrecao(Sessao& sessao, const ParametrosCorrecao& p);

// A rate typed (elemento 1 or 2, taken without sign) or the factor (3, keeping its sign): shown
// with five decimals after rounding to four.
std::string TaxaCorrecaoDigitada(std::string_view texto, int elemento);
// The factor of the two rates: (final / initial - 1) x 100, 100 when the initial rate is 0.
std::string FatorCorrecao(std::string_view taxaInicial, std::string_view taxaFinal);

// The history of the entries and the description of the cover of a process run.
std::string HistoricoProcesso(const Sessao& sessao, const std::string& historico);
std::string DescricaoCapaProcesso(const Sessao& sessao, const std::string& historico);

// The checks before a run of the tab and the question 1184 (generation) or 1185 (removal). The
// range typed high to low is exchanged in `p`.
bool ValidaCorrecao(Sessao& sessao, ParametrosCorrecao& p, int aba);
// The run (the company open for exclusive use by the caller). Yes when it wrote entries.
bool GeraCorrecao(Sessao& sessao, const ParametrosCorrecao& p);
// The window's "&Executar": the checks, the exclusive opening, the run of the tab (after a
// generation the settings file), the shared opening again. Yes when the run committed.
bool ExecutaCorrecao(Sessao& sessao, ParametrosCorrecao& p, int aba);

// ---------------------------------------------------------------- the conversion by a divisor

struct ParametrosDivisor {
    std::string ContaResultado;
    std::string Divisor = "0,00";
    std::string Dia;
    std::string Historico = "Conversão monetária";
};

// The settings of "MoedaFator.Txt", the day as for the correction: the active month's last day.
ParametrosDivisor LeConfiguracaoDivisor(const Sessao& sessao);
bool GravaConfiguracaoDivisor(Sessao& sessao, const ParametrosDivisor& p);
// The divisor typed: shown "#,##0.000000" without sign; 0 or 1 give message 1195 and `anterior`.
std::string DivisorDigitado(Sessao& sessao, std::string_view texto, const std::string& anterior);

bool ValidaDivisor(Sessao& sessao, ParametrosDivisor& p, int aba);
bool ConverteSaldos(Sessao& sessao, const ParametrosDivisor& p);
bool ExecutaDivisor(Sessao& sessao, ParametrosDivisor& p, int aba);

}  // namespace ledra
