#pragma once
// The physical removal of the rows the editors marked for deletion ("S" in Deletado): entries with
// their splits, accounts with their centre balance rows, batch covers with the entries of their
// batch in the month. One pass per run, each over its own scope; the window
// (maintenance/ui/pcsDeletar) only gathers the scope and shows the outcome.
//
// Every pass is one transaction over the company's files: it either removes all it should or,
// when anything fails, nothing at all (the error is reported and message 5242 says so). What a
// pass keeps is written to the company's error report, which each pass starts afresh: posted
// entries (5240/5241), accounts still in use or with balances (10997 …), covers whose batch holds
// a posted entry (10998 …). A posted entry is never removed nor unposted here. An account removed
// with budgets leaves the sums pending (its parents still hold them): the flag is written into the
// company's row in the pass's own transaction, so that no removal is kept without it.
#include <exception>
#include <functional>
#include <string>

#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoEliminar = 189;

// The passes, by tab.
enum TipoEliminacao : int { EliminarLancamentos = 1, EliminarContas = 2, EliminarCapas = 3 };

// The scope options (the window's option buttons 1 to 7).
enum OpcaoEliminacao : int {
    OpcaoMesAtivo = 1,
    OpcaoAnoAtivo = 2,
    OpcaoTodasContas = 3,
    OpcaoTodosLotes = 4,
    OpcaoPeriodo = 5,
    OpcaoContas = 6,
    OpcaoLotes = 7,
};

// A pass's scope as plain values: only those of the chosen option are read.
struct EscopoEliminacao {
    int Opcao = OpcaoMesAtivo;
    std::string DataDe, DataAte;    // option 5: "dd/mm/yyyy"
    long LoteDe = 0, LoteAte = 999;  // option 7
    std::string ContaDe, ContaAte;  // option 6: account numbers
};

// Texts of the window, kept with the rules that use them.
inline constexpr const char* kTituloEliminar = "Eliminar registros marcados";
inline constexpr const char* kAbasEliminar[3] = {"&1. Lançamentos", "&2. Plano de contas", "&3. Capas de lote"};
inline constexpr const char* kOpcoesEliminar[8] = {"",
                                                   "&Mês ativo",
                                                   "&Ano ativo",
                                                   "Todas as c&ontas",
                                                   "Todos os lotes do mê&s",
                                                   "&Período indicado:",
                                                   "Contas &indicadas:",
                                                   "&Lotes indicados do mês:"};

// Option i is offered on tab t.
bool OpcaoHabilitada(int opcao, int aba);
// The option a tab starts with (1, 3, 4).
int OpcaoPadrao(int aba);

// ---- the account range fields
// An account: looked up as a number when the text holds a ".", else as a reduced code (messages
// 1704 / 1705 when missing, then `anterior`); found: its number. An empty text stays empty.
std::string SaiDaConta(Sessao& sessao, const std::string& texto, const std::string& anterior);

class Eliminacao {
public:
    explicit Eliminacao(Sessao& sessao);

    // ---- what the window lends (empty in headless runs)
    // Closes every other window through its own close request; false when one stays open (the
    // window has told the person, message 5080).
    std::function<bool()> FechaJanelas;
    // Draws the bar (percent 0 to 100, text); the window repaints and pumps events at most
    // every 50 ms.
    BarraProgresso DesenhaProgresso;

    // ---- state of the last run
    // The message the scope was refused with before anything was asked (0: none).
    int Recusa = 0;
    long QuantidadeEliminada = 0;
    bool HouveRelatorio = false;
    bool EmExecucao() const { return emExecucao_; }

    // Full rights for command 189.
    bool PodeExecutar() const;

    // A scope the pass of `tipo` refuses, its message: 1167 (the last date before the first),
    // 1194 (the last batch below the first), 1174 (the last account below the first), 1463 (a
    // closed month the pass would change); 0 when it may run. Checked before the question, and
    // again by the pass itself.
    int EscopoRecusado(int tipo, const EscopoEliminacao& escopo) const;

    // The run of the window's "&Executar": refuses a scope the pass would refuse (Recusa), asks
    // 188, closes the editors, holds the company alone, runs the pass of `tipo` over `escopo`,
    // and opens the company shared again.
    ResultadoManutencao Executa(int tipo, const EscopoEliminacao& escopo);

    // The passes, each on the company as it is open (the run holds it alone). True unless the
    // pass failed and was rolled back.
    bool EliminaLancamentos(const EscopoEliminacao& escopo);
    bool EliminaContas(const EscopoEliminacao& escopo);
    bool EliminaCapasLote(const EscopoEliminacao& escopo);

private:
    long RemoveDivisoes(long registro);
    void Falha(const std::exception& e);
    // The entry the journal stands on, about to be removed: when a way back holds it, it leaves
    // the hold in the pass's transaction and is named in `soltos_`.
    void SoltaDaRetencao();
    // The entries that left the hold, once the pass is committed (6007).
    void MostraSoltos();

    Sessao& s_;
    bool emExecucao_ = false;
    std::vector<std::string> soltos_;
};

}  // namespace ledra
