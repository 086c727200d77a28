#pragma once
// The reorganisation of the active company's year: new reduced codes for the whole chart, in
// account order with a chosen step, or new entry numbers for the whole journal, in month, batch
// and day order, the splits following their entries. Each rebuilds its table through a work table
// of the same structure ("XPlano"; "XLances" and "XCentros") that takes the old table's place.
//
// Each is one transaction over its database: a leftover work table is dropped, the work table is
// created and filled, the session's recordsets on the old table are closed, the old table is
// dropped and the work table renamed. Whatever fails, the transaction is rolled back: the chart
// or the journal is as it was and no work table is left (message 5242 after the reported error).
// The indexes keep the names they got with the work table; the entry counter's sequence goes
// with the renamed table, so the next entry gets the highest new number plus one.
//
// The window (maintenance/ui/frmOrganizar) gathers the mode and the step.
#include <functional>
#include <string>

#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoOrganizar = 188;

enum ModoOrganizar : int { OrganizarLancamentos = 1, OrganizarPlano = 2 };

inline constexpr const char* kTituloOrganizar = "Organizar Banco de Dados";
inline constexpr const char* kRotuloPasso = "Redefinir reduzidos ---> Passo:          ( máx. 50 )";

// The step box after the person left it: its leading number (point as the decimal mark, none
// gives 0) rounded half to even; 1 to 50 as "00", anything else gives `anterior` back.
std::string SaiDoPasso(const std::string& texto, const std::string& anterior);

// The reduced code of an account in the renumbering: the group digit (the first character of
// the account number when it is a digit, else 0) followed by the counter in four digits.
std::string CodigoReduzido(const std::string& conta, int contador);

// Where a test makes a renumbering fail: after the k-th row copied (k from 1), and between the
// drop of the old tables and the rename of the work tables (k = 0).
enum class EtapaReorganizacao { Copia, Troca };

class Reorganizacao {
public:
    explicit Reorganizacao(Sessao& sessao);

    // ---- what the window lends (empty in headless runs)
    std::function<bool()> FechaJanelas;
    BarraProgresso DesenhaProgresso;
    // Tests only: called at each step named above; an exception thrown there fails the run.
    std::function<void(EtapaReorganizacao etapa, long k)> Etapa;

    bool EmExecucao() const { return emExecucao_; }
    // Full rights for command 188.
    bool PodeExecutar() const;

    // The window's "&Executar": mode 2 with a closed month refuses (1463); mode 1 while a way back
    // is under way refuses (5885, before anything changes); asks 1199 + mode;
    // closes the editors, holds the company alone, rebuilds, and opens it shared again.
    ResultadoManutencao Executa(int modo, int passo);

    // The rebuilds on the company as it is open. True when the table was rebuilt.
    bool RedefineReduzidos(int passo);
    bool ReorganizaLancamentos();

private:
    // Refused (message 5885, with the way to finish) while the company's year and slot hold
    // closings or entries of a way back; `assumeAntigo` as RecusaNoCaminho's.
    bool CaminhoPorTerminar(bool assumeAntigo);
    void Passo(EtapaReorganizacao etapa, long k);
    void Falha(const std::exception& e);

    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
