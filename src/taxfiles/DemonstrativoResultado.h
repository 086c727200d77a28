#pragma once
// The income statement of the digital bookkeeping (window frmDRE, command 176): every account
// carries a statement code (`Plano.Aglutinacao`: a group key and a subtotal digit, or "S", key and
// digit for a subtotal's title); the statement sums the coded accounts into subtotals, group
// totals and the result lines, checks the result against the closing group, and writes the
// "_DRE.TXT" file of J150 lines that the ECD run copies.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

struct GrupoDRE {
    const char* codigo;  // "TROB" ...
    const char* titulo;
    char natureza;       // 'C' or 'D'
};
// The eleven groups in order (sort letters A to K).
extern const std::array<GrupoDRE, 11> kGruposDRE;

// One account of the definition sheet.
struct ContaDRE {
    std::string natureza, conta, descricao, codigo, tipo, reduzido;
    long codigoInterno = 0;
    double valor = 0;     // the statement amount (see CarregaContasDRE)
    double valorAno = 0;  // the year's, for the annual closing
};

// The chart in account-number order. The amount is the balance at the end of the session's month
// for the asset and liability groups; for the others, the account's own movement from the first
// day of the session month's quarter to that month's last day, the closings' entries (batch 992)
// left out, a synthetic account's that of the accounts below it (core/MovimentoSemApuracao.h);
// `valorAno`, for the annual closing chosen in December, the same from January on (the year's own
// result, which equals what the year's closings took out once the year is closed). A stored code
// longer than 5 characters is emptied and sets `modificado`; a Null code sets `nulo`.
std::vector<ContaDRE> CarregaContasDRE(Sessao& sessao, bool& nulo, bool& modificado);

// A code typed into the definition sheet: the new code ("" clears), or nothing when it is
// refused. `plano` tells a plain code (key and digit: only analytic rows take it).
std::optional<std::string> NormalizaCodigoDRE(const std::string& digitado, bool& plano);

// A typed code (already normalised) written into the selected rows of the definition sheet: every
// range holds first and last row, 1-based over `contas`. A plain code reaches the analytic rows
// only; a title code or the empty code reaches every row. Answers the text the edited row shows
// (empty when a plain code meets a synthetic row).
struct FaixaLinhas {
    int primeira = 0, ultima = 0;
};
std::string AplicaCodigoDRE(std::vector<ContaDRE>& contas, const std::vector<FaixaLinhas>& faixas,
                            const std::string& codigo, bool plano, int linhaEditada);

// The code tree beside the definition sheet: the eleven groups, under each the nine title codes,
// under each of those its analytic code. `pai` is empty on a group.
struct NoArvoreDRE {
    std::string chave, texto, pai;
    unsigned cor = 0;  // 0xBBGGRR; 0 the default colour
    bool negrito = false;
};
std::vector<NoArvoreDRE> NosArvoreDRE();

// The statement.
struct LinhaDRE {
    std::string codigo, lado, conta, descricao;  // columns 1 to 4
    double valor = 0, calculado = 0;              // 5 and 6
    bool temValor = false, temCalculado = false;
    double sinal = 0;                             // 9: the account's amount as read
    std::string natureza, chave;                  // 11 and 12
    bool negrito = false;
    unsigned cor = 0;                             // 0xBBGGRR
};
struct ResultadoDRE {
    std::vector<LinhaDRE> linhas;  // sorted by key
    bool vazio = false;            // no coded account with an amount (message 1140)
    bool confere = false;          // the result equals the closing group
    double referencia = 0, apuracao = 0;
    bool anual = false;            // the annual closing was chosen (December)
    std::filesystem::path arquivo;  // proposed when the check passes
};
// The effective code of a row in the active month (the quarter rule of "TRI" codes); the first
// "APR"/"TRI" code of a December run asks whether the closing is annual, when not yet asked.
// `CalculaDRE` asks it in December before the first row whenever a row may show.
std::string LeCodigoDRE(Sessao& sessao, const std::string& texto, bool& perguntada, bool& anual);
ResultadoDRE CalculaDRE(Sessao& sessao, const std::vector<ContaDRE>& contas);

// The statement file: one J150 line per group, subtotal and result line, in ISO-8859-1, written
// whole or not at all. False (message 204) when it cannot be written.
bool GravaArquivoDRE(Sessao& sessao, const std::filesystem::path& caminho, const std::vector<LinhaDRE>& linhas);

// Stores every row's code into `Plano.Aglutinacao` in one transaction; answers the accounts no
// longer in the chart (message 5198 with their count when any), or -1 when the write failed
// (reported; nothing stored).
int GravaCodigosDRE(Sessao& sessao, const std::vector<ContaDRE>& contas);

}  // namespace ledra
