#pragma once
// The relation of cost centres to accounts (command 095): every chosen analytic account not
// marked for deletion gets a zero balance row for every chosen centre it lacks, and the centre
// flag "S". An account without centres gets them only when no entry of the year uses it; its
// first centres come with its "00.000" row, which takes its opening balance and budgets (as the
// balance viewer does). The centres and accounts are chosen as the reports choose them (the
// report parameters record), complete whatever their number.
//
// The run happens only on Yes to 2318, with the company held alone, in one transaction: a
// failure leaves the chart as it was (5256).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoRelacao = 95;

// The window's choices.
struct EscolhaRelacao {
    int OpcaoCentros = 1;  // 1 all, 2 list file, 3 range, 4 the latest pick
    std::string ListaCentros, CentroDe, CentroAte;
    int OpcaoContas = 1;   // 1 all, 2 list file, 3 range, 4 marked accounts, 5 groups
    std::string ListaContas, ContaDe, ContaAte;
    std::array<bool, 10> Grupos{};  // 1 to 9
};

class Relacao {
public:
    explicit Relacao(Sessao& sessao);

    std::function<bool()> FechaJanelas;
    // The account (and centre) being related, for the run panel.
    std::function<void(const std::string& conta, const std::string& centro)> MostraExecucao;
    // After a run that added rows, before its message 1710: the accounts that received centres
    // and the rows added, for the run panel to show while the message is up.
    std::function<void(long contas, long centros)> MostraTotais;

    // The centres of the latest pick (each beginning with its six-character code); a run with
    // another centre option replaces them by its own list.
    std::vector<std::string> CentrosTemporarios;
    long ContasProcessadas = 0;
    long CentrosRelacionados = 0;

    bool PodeExecutar() const;
    bool EmExecucao() const { return emExecucao_; }
    // At the window's first activation: 1463 when a month is closed, 80 without full rights,
    // 0 when it may run.
    int Impedimento() const;
    // Shows the impediment (1463 naming the closed months and the way to open them); its number.
    int MostraImpedimento();

    // Writes the choices into the report parameters and checks them (24, 1303, 1231, 1129,
    // 1304, 1174, 2069); false with the message shown.
    bool ValidaSelecao(const EscolhaRelacao& escolha);
    // "&Executar": the check, 2318 (only Yes runs), the company held alone, the relation.
    ResultadoManutencao Executa(const EscolhaRelacao& escolha);
    // The relation over the choices written in the report parameters. True when rows were added
    // (1710); 1711, 2069 or 1712 otherwise.
    bool RelacionaCentros(int opcaoCentros);

private:
    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
