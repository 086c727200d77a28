#pragma once
// The calculation of the tax provision from the model and the chart's balances: the base and the
// tax, then the additional, the additions, the deductions and the tax due. The table of the
// calculation is rebuilt from scratch by every run and copied to the sheet "Cálculo" of the
// window's workbook; the posting and the calculation memory read it.
//
// The table holds one row per section, group and account, sorted by section, group and account
// key (a section's row first, each group row followed by its accounts); the section's result is
// in `aplicado` of its row (A the base, B the tax, C the additional, D the additions, E the
// deductions, F the tax due).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class ModeloProvisao;
namespace planilha {
class Pasta;
}

struct LinhaCalculo {
    std::string secao, grupo, conta;  // columns 1 to 3 (a group row holds its sign in `conta`)
    std::string texto;                // column 4: the node's text before this calculation
    std::optional<double> valor;      // column 5: the account's value, the group's sum
    std::optional<double> aplicado;   // column 6
    std::optional<double> porcentagem;  // column 7: a group of A's percentage
};

class TabelaCalculo {
public:
    std::vector<LinhaCalculo> linhas;
    // The first row of a section, or of an account key; null when there is none.
    const LinhaCalculo* Secao(const std::string& chave) const;
    LinhaCalculo* Secao(const std::string& chave);
    const LinhaCalculo* Conta(const std::string& chave) const;
    double Resultado(const std::string& secao) const;  // 0 when missing
    void Ordena();
};

// The months a period kind sums: 1 to 4 the quarter, 5 the active month, 6 the year, 7 January to
// the active month.
std::pair<int, int> MesesDoPeriodo(int periodo, int mesAtual);

// "Calcular Imposto": the base and the tax. Messages 1451 (no period; `mostraNoA` is called
// first so that the window shows node A), 1452 (no group in A) and 1453 (rate of B not above 0 or
// above 100). Yes when the base is calculated (`BaseCalculada`).
bool CalculaBaseProvisao(Sessao& sessao, ModeloProvisao& modelo, TabelaCalculo& tabela,
                         const std::function<void()>& mostraNoA = {});

// "Calcular imposto devido": the base again, then the tax due; section G is created when missing.
// An account of a nature other than "D" or "C", or a model without one of the sections C to F, is
// reported through the error reporter and stops the run. Yes when `DevidoCalculado`.
bool CalculaDevidoProvisao(Sessao& sessao, ModeloProvisao& modelo, TabelaCalculo& tabela,
                           const std::function<void()>& mostraNoA = {});

// Copies the table to the sheet "Cálculo" (its used range cleared first).
void EscreveFolhaCalculo(planilha::Pasta& pasta, const TabelaCalculo& tabela);

// The calculation memory on sheet 2 ("Relatório") from the template of sheet 1; message 1454 when
// the provision is not calculated (answers 0), 65 when the report's row limit is reached. Answers
// the last row written (0 when the build stopped early).
long MontaMemoriaCalculo(Sessao& sessao, const ModeloProvisao& modelo, const TabelaCalculo& tabela,
                         planilha::Pasta& pasta);
// The line of the header that names the period of the base ("Base de cálculo no 2º Trimestre /
// 2024 (inclusive Saldo Inicial)").
std::string LinhaPeriodoMemoria(Sessao& sessao, const ModeloProvisao& modelo);

}  // namespace ledra
