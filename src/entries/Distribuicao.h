#pragma once
// Cost-centre split of one side of an entry: the arithmetic of the split dialog, the split check
// `VerificaCentrosFicha`, and the per (batch, side) state that the entry card and the split
// dialog `LanCentro` share (`CentrosFicha`).
//
// The state of a side lives in one engine object, `DistribuicaoLado`: the dialog's grid (a
// workbook: rows 1-4 fixed, the list from row 5) and the card's centre box (`CaixaCentro`: its
// codes, text, tag, locked state, colour and the confirmed mark `DistribuicaoConfirmada`). The
// card's centre box widget and the dialog's window only show this object and call it; the check
// can therefore create and fill a side without any window.
//
// Rounding: values to 2 decimals, percentages to 10, by Arredondado (core/Numeros.h).
#include "entries/ConfiguracaoUsuario.h"
#include "platform/workbook/Pasta.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ledra {

class Sessao;

// The catch-all centre: takes what the other centres leave of the side's value.
inline constexpr const char* CentroGeral = "00.000";

using LinhaDistribuicao = LinhaCentroFixo;  // code, description, percentage, value

// ---- arithmetic (the dialog and the check; also the draft editor's split)
double ValorDoPercentual(double percentual, double total);  // R2(p × T / 100)
double PercentualDoValor(double valor, double total);       // R10(v × 100 / T); 0 when T is 0
// Equal parts over n centres: p = R10(100 / n), v = R2(p × T / 100); false when n < 1.
bool PartesIguais(int n, double total, double& percentual, double& valor);
// Text of a centre box listing `codigos`: "Nenhum" (or `nenhum` as given), the single code, or the
// count followed by " Centros" (the check) or " centros" (the dialog's OK).
std::string TextoCaixaCentro(const std::vector<std::string>& codigos, bool centrosMaiusculo,
                             const std::string& nenhum = "Nenhum");

// ---- the check's rules on a list, without grid, box or database
enum class OrigemDistribuicao {
    Grade,         // the confirmed list: code, percentage and value of each row
    Gravada,       // the entry's stored rows of the side (value only; "00.000" included)
    PartesIguais,  // the codes listed in the box, in equal parts
};
struct ResultadoDistribuicao {
    int Codigo = 0;            // 0 accepted, 1335 or 1336 refused
    bool Reescrita = true;     // false: refused before anything is rewritten (empty box, 1336)
    std::vector<LinhaDistribuicao> Linhas;  // the normalised list, "00.000" first when present
    double Diferenca = 0;      // d = R2(T − Σv) before the catch-all took it
};
// The source rows as the origin gives them (descriptions are carried through untouched). T must
// be above 0. A stored split whose values add up to T is kept as it is (percentages from the
// values) and accepted without the option tests; otherwise every stored row, "00.000" included,
// is rescaled to T and only the rounding remainder goes to "00.000".
ResultadoDistribuicao CalculaDistribuicao(OrigemDistribuicao origem, const std::vector<LinhaDistribuicao>& fonte,
                                          double total, const OpcoesFicha& opcoes);

// ---- the card's centre box of a side
struct CaixaCentro {
    std::vector<std::string> Itens;        // the split's codes
    std::string Texto = "Nenhum";
    std::string Tag = "Não";               // "Sim": the dialog splits the listed codes equally
    bool Locked = false;                   // refuses typed codes; the stored split is the source
    bool DistribuicaoConfirmada = false;   // the side's dialog holds the split to use
    int Cor = 255;                         // text colour: 0 black with codes, 255 red without
    // State after a change of the side's account: not confirmed, tag "Não", no codes, "Nenhum".
    void Reinicia();
};

// What the split reads of the card's entry (`DistribuicaoAtual`). Sides are 1 (debit) and 2
// (credit); element 0 is not used.
struct EntradaDistribuicao {
    long Registro = 0;                   // entry number; 0 for an entry not yet stored
    double Valor = 0;                    // the side's total T (both sides carry the same value)
    std::array<long, 3> Codigo{};        // internal code of each side's account (Plano.Código)
    // The side's account as stored with entry `Registro` (0: none). The stored split is a
    // source only while the side's account is still the stored one.
    std::array<long, 3> CodigoGravado{};
    std::array<std::string, 3> Conta{};      // account number as the card shows it
    std::array<std::string, 3> Descricao{};  // trimmed account description
};

// One side's split: the dialog's grid and the card's box. Grid layout (sheet 1):
//   row 1: "Lançamento : ", 100, the side's value in column 4;
//   row 2: "Somatória dos centros : ", formulas ARRED(SOMA(rows 5..999);2) in columns 3 and 4;
//   row 3: "D I F E R E N Ç A  : ", row 1 − row 2 in columns 3 and 4;
//   row 4: "Centro", "Descrição", "(%)", "Valor";
//   rows 5..MaxRow: code, description, percentage (10 decimals), value (2 decimals).
// `GradeVisivel` false means an empty list, whatever MaxRow holds.
class DistribuicaoLado {
public:
    DistribuicaoLado(int lote, int lado);
    int Lote() const { return lote_; }
    int Lado() const { return lado_; }
    std::string LetraLado() const { return lado_ == 1 ? "D" : "C"; }

    planilha::Pasta Grade;
    CaixaCentro Caixa;
    bool GradeVisivel = false;
    double ValorLancamento = 0;
    bool Alterado = false;  // the list changed since the last activation
    bool Fechado = false;   // closed by OK
    // Told after the box changed (check, OK): the card redraws its centre box.
    std::function<void()> CaixaAlterada;

    // ---- the list
    int NumLinhas() const;                     // 0 while the grid is hidden
    std::vector<LinhaDistribuicao> Linhas() const;
    // Replaces the list (grid shown when it has rows); does not touch the box.
    void DefineLinhas(const std::vector<LinhaDistribuicao>& linhas);
    void LimpaLista();                         // rows 5-999 cleared, MaxRow 5, grid hidden
    // EscreveLinhaCentro: code and description only when not empty, percentage and value always.
    void EscreveLinha(int linha, double percentual, double valor, const std::string& codigo,
                      const std::string& descricao);
    double SomaPercentual() const;  // row 2, column 3
    double SomaValor() const;       // row 2, column 4
    double DiferencaPercentual() const;  // row 3, column 3
    double DiferencaValor() const;       // row 3, column 4

    // ---- the dialog's operations (questions are the window's)
    // Form_Activate: takes the entry value and builds the list from the box (confirmed: kept;
    // tag "Sim": equal parts of the box's codes that the account has; text not "Nenhum": the
    // stored split when the side's account is the stored one; otherwise empty). Ends with
    // Alterado and Fechado false.
    void Ativa(Sessao& sessao, const EntradaDistribuicao& entrada);
    // Cell edits of column 3 (percentage) and 4 (value) of a list row, as typed.
    // False, and nothing written, for a text that is not an amount (ValorDigitadoAceito).
    bool EditaPercentual(int linha, const std::string& texto);
    bool EditaValor(int linha, const std::string& texto);
    // Inserir: the picker's items (code of 6 characters followed by the description); codes
    // already listed or without a balance row of the account are skipped; rows sorted by code.
    // Returns the number of rows added; PrimeiraInserida is the row the first of them (in the
    // list's order) sits on, where the amount of the centre just picked is typed next.
    int Inserir(Sessao& sessao, long conta, const std::vector<std::string>& itens);
    int PrimeiraInserida = 0;
    // Excluir: ranges in selection order; parts above row 5 are ignored.
    void Excluir(const std::vector<planilha::Faixa>& faixas);
    // Limpar: percentage and value 0 on the selected list rows.
    void Limpar(const std::vector<planilha::Faixa>& faixas);
    // Distribuir: equal parts over the listed rows; the remainder stays open on row 3.
    void Distribuir();
    // Transferir: every balance row of the account (catch-all included), values zero. False
    // (message 1129 shown) when the account has none; the list then stays as it was.
    bool Transferir(Sessao& sessao, long conta);
    // Recuperar: the entry's stored split of the side, centres without a balance row left out.
    void Recuperar(Sessao& sessao, const EntradaDistribuicao& entrada);
    // OK: when Alterado, drops rows with percentage and value zero and writes the box (codes,
    // text with " centros", confirmed, tag "Não", colour) and returns true (`Confirmado`);
    // otherwise changes nothing and returns false.
    bool Ok();

private:
    int lote_, lado_;
    void PreparaGrade();
    void Formulas();
    void AvisaCaixa();
};

// The split dialogs of every batch and side of the session (`CentrosFicha`).
class CentrosFicha {
public:
    // Created (and loaded, not shown) on first use. lado 1 or 2.
    DistribuicaoLado& Obtem(int lote, int lado);
    // The same, shared: a window showing the side keeps it alive.
    std::shared_ptr<DistribuicaoLado> Compartilhado(int lote, int lado);
    bool Existe(int lote, int lado) const;
    // The card closes: both sides of its batch are released (ui/LanCentro.h Libera closes their
    // windows too).
    void Libera(int lote);

private:
    std::map<std::pair<int, int>, std::shared_ptr<DistribuicaoLado>> lados_;
};
CentrosFicha& CentrosFichaDaSessao(Sessao& sessao);

// The split check of one side, on the side's grid and box of `CentrosFicha` (created when absent).
// Returns 0 when accepted; 1335 or 1336 when the options refuse it; 1129 when a code is not in the
// centre register or the account has no balance row for it (nothing rewritten); 1346 when the
// value is not above zero; any other number is a run-time failure reported through RegistraErro.
// Unless `semMensagem`, a refusal is shown (number and no texts).
int VerificaCentrosFicha(Sessao& sessao, const EntradaDistribuicao& entrada, int lote, int lado,
                         bool semMensagem);
// The same on a given side object, with the given options.
int VerificaCentrosFicha(Sessao& sessao, const EntradaDistribuicao& entrada, DistribuicaoLado& dist,
                         const OpcoesFicha& opcoes, bool semMensagem);

}  // namespace ledra
