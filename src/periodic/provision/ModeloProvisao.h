#pragma once
// The tax-provision model: the sections A to G with their groups of accounts and accounts, the
// rates, the period and the posting lines, and the settings kept beside them. The window's tree
// only shows this model; every edit of the window goes through it.
//
// Sections (key, title): A base of calculation (groups of accounts with a sign and a percentage,
// the period, whether opening balances count), B the tax (rate, posting line), C the additional
// on the base above an exempt amount (rate, posting line), D additions and E deductions (groups
// of accounts, each account with its posting line), F the tax due (posting line), G the posting
// (the provision account and history; created by the first calculation of the tax due).
//
// Keys of groups and accounts: "AA=", "DD=", "EE=" (groups), "AAA=", "DDD=", "EEE=" (accounts)
// followed by six digits of one counter, 6 in a new model (the first new key ends in 000007),
// after a file is read the highest six digits found; never decreased.
//
// The posting line (of B, C, F, G and every account of D and E) is a text of fixed positions:
// character 1 the side ("D", "C"; "X" in G), 2 to 6 the reduced code, 7 to 24 the account number
// padded to 18, from 25 the history (at most 50 characters shown and edited).
//
// The model file (".Prv") is the window's whole workbook in our format; the model lives on its
// fifth sheet, one row per node: section rows, each followed by its groups, each group by its
// accounts (columns 1 to 3 the keys, 4 the text, 5 to 7 by kind of row).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/AparenciaConta.h"
#include "models/Parametros.h"

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

// The first three sheets are every model's (models/Parametros.h); a provision model has two more.
inline constexpr int kFolhaCalculo = 4;
inline constexpr int kFolhaModelo = 5;

// The default colour of a node (the others are the chart's blue-green-red numbers).
inline constexpr int kCorPadrao = -1;

struct NoProvisao {
    std::string chave;
    std::string pai;    // "" for a section
    std::string texto;
    // A: the period code "1" to "7" ("" until defined); a group of A: its percentage text ("" until
    // defined); B, C, F, G and the accounts of D and E: the posting line.
    std::string tag;
    int sinal = 0;       // groups: +1 adds, -1 subtracts
    bool colorido = true;  // a group read from a file shows the default colour

    bool Secao() const { return chave.size() == 1; }
    bool Grupo() const { return chave.size() == 9; }
    bool Conta() const { return chave.size() == 10; }
    // The icon of the node: 4 closed section (3 open), 8 a section without children (B, C, F),
    // 5 a group that adds, 6 a group that subtracts, 7 an account.
    int Imagem(bool aberto = false) const;
    int Cor() const;  // kCorPadrao for the default colour
};

// The parts of a posting line.
struct LinhaLancamento {
    std::string lado, reduzido, conta, historico;  // trimmed
};
LinhaLancamento LeLinhaLancamento(std::string_view tag);
std::string MontaLinhaLancamento(std::string_view lado, std::string_view reduzido, std::string_view conta,
                                 std::string_view historico);

// "Provisão de Impostos " + the active period.
std::string HistoricoPadraoProvisao(const Sessao& sessao);

class ModeloProvisao {
public:
    static const char* const TitulosSecoes[8];  // 1 to 7

    explicit ModeloProvisao(std::string historicoPadrao = "");

    // ---- the nodes, in creation order
    const std::vector<NoProvisao>& Nos() const { return nos_; }
    const NoProvisao* No(std::string_view chave) const;
    NoProvisao* No(std::string_view chave);
    std::vector<const NoProvisao*> Filhos(std::string_view chave) const;
    long ContadorNos() const { return contador_; }
    // A new key: the counter raised by one, in six digits behind the prefix.
    std::string NovaChave(std::string_view prefixo);

    // ---- settings kept beside the nodes
    std::string TaxaImposto;       // rate of B as defined ("" until then)
    std::string TaxaAdicional;     // rate of C as defined
    std::string Isencao = "20.000,00";  // the exempt amount of C, as shown
    bool SaldoInicial = false;     // opening balances count in the base
    std::string ModoLancamento = "1";  // "1" one entry (F), anything else several (B, C, D, E)
    int PeriodoEscolhido = 5;      // the period option of page A, not yet defined
    int SinalNovoGrupo = 1;        // 1 adds, 2 subtracts: the sign of the next group of A
    std::string HistoricoPadrao;

    bool BaseCalculada = false;
    bool DevidoCalculado = false;
    // Clears both calculation flags: every change of what a calculation reads calls it.
    void InvalidaCalculo();

    // The period kind of A (its tag as a whole number; 0 when undefined).
    int Periodo() const;

    // ---- editing; each acts on the node named (the window's selected node) and answers whether it
    // changed something. The structural edits clear the calculation.
    bool DefinePeriodo(std::string_view selecionado);
    // Answers the new group's key ("" when the selected node is not A).
    std::string InsereGrupoA(std::string_view selecionado);
    bool DefinePorcentagemGrupo(std::string_view grupo, std::string_view texto);
    // Rows of the account picker (`Sessao::ItensSelecionados`): characters 11 to 15 the reduced
    // code, 16 to 33 the account number, from 34 the description. An account the group already
    // holds is passed over. Answers the number of accounts added.
    int InsereContas(std::string_view grupo, const std::vector<std::string>& itens);
    std::string InsereGrupoDE(std::string_view secao);
    // Removes a group with its accounts, or an account; answers the node to select afterwards.
    std::string Remove(std::string_view chave);
    bool DefineTaxa(std::string_view secao, std::string_view texto);  // "B" or "C"
    void DefineIsencao(std::string_view texto);
    void DefineSaldoInicial(bool marcado);
    // The posting line of a node: its side, its account, its history.
    bool DefineLado(std::string_view chave, std::string_view lado);
    bool DefineConta(std::string_view chave, std::string_view reduzido, std::string_view conta);
    bool DefineHistorico(std::string_view chave, std::string_view historico);
    // The node-text rule: the text up to its first ":" (or the whole text), ": " and the value.
    static std::string TextoComValor(std::string_view texto, double valor);
    // Adds section G when missing (the first calculation of the tax due).
    void CriaSecaoG();

    // ---- the model file
    // Writes the model into sheet 5 of the workbook (its values cleared first), sorted.
    void GravaNaPasta(planilha::Pasta& pasta) const;
    // Rebuilds the model from sheet 5. A row that cannot be read (its parent missing, a key
    // repeated, a period kind or a posting mode out of range) is reported through the error
    // reporter and ends the reading, keeping what was read; a sheet without a section A row
    // leaves the sections of a new model, with one error reported. The calculation is cleared.
    void LeDaPasta(Sessao& sessao, const planilha::Pasta& pasta);

    // Internal use of the reading.
    void AdicionaNo(NoProvisao no);

private:
    std::vector<NoProvisao> nos_;
    long contador_ = 6;
    void Novo();
};

// The window's workbook as shipped: the sheets "Estrutura" (the template of the calculation
// memory), "Relatório", "Auxiliar", "Cálculo" and "Planilhas5"; sheet 4 active.
planilha::Pasta PastaProvisaoPadrao();

// The commands of the window on the model file. Each reports its failures through the error
// reporter and answers whether it succeeded. Reading replaces the workbook whole; a file that is
// no workbook of ours leaves the workbook and the model as they were (the calculation cleared).
bool SalvaModeloProvisao(Sessao& sessao, const ModeloProvisao& modelo, planilha::Pasta& pasta,
                         const std::filesystem::path& caminho);
bool LeModeloProvisao(Sessao& sessao, ModeloProvisao& modelo, planilha::Pasta& pasta,
                      const std::filesystem::path& caminho);

// ---- the fields of the window (each answers the text the box shows afterwards)
// A rate typed (B, C, a group's percentage): above 0 and at most 100, shown with five decimals;
// otherwise `anterior`, silently.
std::string TaxaProvisaoDigitada(std::string_view texto, const std::string& anterior);
// The exempt amount: above 0 and at most 999.999.999,00, shown "#,##0.00"; otherwise `anterior`.
std::string IsencaoProvisaoDigitada(std::string_view texto, const std::string& anterior);

struct ContaProvisao {
    std::string reduzido, conta;
};
// An account typed on a posting line: looked up by number (one character, or holding ".",
// masked first) or by reduced code, the lookup's message when missing; an account with cost
// centres gives message 1181. Nothing when refused.
std::optional<ContaProvisao> ContaProvisaoDigitada(Sessao& sessao, std::string_view texto);
// The account the picker returned (`Sessao::RetornoSelecao`), looked up by number quietly.
std::optional<ContaProvisao> ContaProvisaoEscolhida(Sessao& sessao);
// A history typed: a code of one to three characters naming a standard description of the
// company brings its text; anything else is kept as typed.
std::string HistoricoProvisaoDigitado(Sessao& sessao, std::string_view texto);

}  // namespace ledra
