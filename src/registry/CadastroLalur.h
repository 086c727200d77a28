#pragma once
// The rules of the part B control accounts of the LALUR (book "L") and of the CSLL book (book
// "C"): the book's accounts, each account's ledger with its running balance, the printed layout,
// and every change written to the tables at once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"

namespace ledra {

struct ContaLalur {
    long registro = 0;
    long data = 0;  // serial
    std::string descricao;
    double saldo = 0;
};

struct MovimentoLalur {
    long registro = 0;
    long data = 0;
    std::string historico;
    double valor = 0;
};

// One line of the printed layout: the account (first line) or a movement.
struct LinhaImpressaoLalur {
    long data = 0;
    std::string historico;
    bool conta = false;  // the account's line: the amount under "Débito", else under "Crédito"
    double valor = 0;
    double saldo = 0;    // absolute balance
    std::string dc;      // "D" or "C"
};

class CadastroLalur {
public:
    enum class Resultado { Gravado, Cancelado };

    static constexpr int kTamanhoTexto = 50;

    CadastroLalur(Sessao& sessao, long modoFormulario);

    // "C" for the commands 45 and 142, "L" otherwise.
    static std::string LivroDoComando(long modoFormulario);
    const std::string& Livro() const { return livro_; }
    std::string Legenda() const;
    std::string CabecalhoImpressao() const;

    // The book's accounts in date order.
    std::vector<ContaLalur> CarregaLista();
    // The account and its movements in date order; false when the account is missing.
    bool CarregaRazao(long registro, ContaLalur& conta, std::vector<MovimentoLalur>& movimentos);
    // The running balances: the account's amount, then after each movement the balance less its
    // amount, rounded to 2 decimals. Element 0 is the account's own line.
    static std::vector<double> RecalculaSaldos(double saldo, const std::vector<double>& creditos);
    // The printed lines of an account (empty when it is missing).
    std::vector<LinhaImpressaoLalur> MontaImpressao(long registro);
    // The active company's name for the print: its Empresas row sought by the active company
    // (the shared cursor may stand anywhere), NomeEmpresa when it has none.
    std::string NomeEmpresaImpressao();

    // ---- edits: each trims and checks the typed text and, when it is accepted, writes it and
    // gives the cell's final text back through `texto` (dates "dd/mm/yyyy"). The row is found
    // again inside the write's transaction: one another station deleted since it was shown, or
    // while the write waited for the company, cancels the edit with its lookup's message 112
    // once the transaction is undone, nothing written.
    // The account's date: a date no calendar has (a day or a month typed that no date has
    // included, "15/13/2025") shows 215 and cancels; a partial date is completed from the session;
    // a date that an account of the book already has (its own included) shows message 226
    // "Data duplicada: " + date and cancels.
    Resultado AlteraDataConta(long registro, std::string& texto);
    // The account's amount: a negative amount cancels; a text that is no number is 0.
    Resultado AlteraValorConta(long registro, const std::string& texto, double& valor);
    Resultado AlteraDescricaoConta(long registro, std::string& texto);
    // A movement's date, found by the date it had: 215 as the account's date, message 226 when the
    // account already has a movement on the new date, message 112 when the movement is gone
    // (nothing written).
    Resultado AlteraDataMovimento(long registro, long dataAnterior, std::string& texto);
    Resultado AlteraHistorico(long registro, long data, std::string& texto);
    Resultado AlteraValorMovimento(long registro, long data, const std::string& texto, double& valor);

    // ---- insertions (after message 82 was answered Yes)
    // A new account dated today, or the next free day of the book: "Prejuízo", 0, "D". Answers
    // its key; 0 when the write failed (reported through the error service).
    long IncluiConta();
    // A new movement of the account dated today, or the next day without a movement of that
    // account: "Compensação do prejuízo", 0. Answers its date; 0 on failure.
    long IncluiMovimento(long registro);

    // ---- removals (after the question was answered Yes), each in one transaction: on an error
    // nothing is removed, the error is reported and false comes back.
    // Accounts with all their movements.
    bool RemoveContas(const std::vector<long>& registros);
    // Movements by (account, date).
    bool RemoveMovimentos(const std::vector<std::pair<long, long>>& movimentos);

    long Hoje() const;

private:
    db::Tabela& Lalur() const;
    db::Tabela& Periodos() const;
    bool AchaConta(long registro);
    bool AchaMovimento(long registro, long data);
    void Reporta(int numero, const std::string& descricao);
    // The failure of a write: another station's write that kept it out is told as such, anything
    // else goes to the error reporter (data/InicioEscrita.h, RelataFalhaEscrita).
    void RelataFalha(const db::ErroBanco& e);
    // Runs an edit; a database error is reported and the edit counts as cancelled.
    template <typename F>
    Resultado Protegido(F&& passo) {
        try {
            return passo();
        } catch (const db::ErroBanco& e) {
            RelataFalha(e);
            return Resultado::Cancelado;
        }
    }
    bool DataDigitada(std::string& texto) const;
    // A date's change in one write transaction: `duplicada` judged inside it (226 "Data duplicada"
    // shown once it is undone), else `grava`, which answers whether it found its row (no: the
    // transaction undone and the edit cancelled, `ausente` telling it once it is).
    Resultado DataSemDuplicata(const std::string& texto, const std::function<bool()>& duplicada,
                               const std::function<bool()>& grava, const std::function<void()>& ausente);
    // One field of a row in one write transaction: `acha` finds the row inside it, then `grava`
    // writes; a row not found cancels the edit, `ausente` telling it once the transaction is over.
    Resultado GravaCampo(const std::function<bool()>& acha, const std::function<void()>& grava,
                         const std::function<void()>& ausente);
    std::string Corta(const std::string& texto) const;

    Sessao& s_;
    std::string livro_;
};

}  // namespace ledra
