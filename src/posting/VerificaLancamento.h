#pragma once
// The one check of a journal entry before it is posted or unposted, shared by every path that
// posts (the batch window, the month window, the entry card and the posting runs), so that an
// entry the runs refuse can never be posted from a grid and the other way round.
//
// The check answers the number of the first problem found, 0 when there is none, in this order:
//   10958  the entry is marked for deletion (`Deletado` "S" or any text but "N"; Null is not
//          marked);
//   for the debit side and then the credit side, when the side's account code is 1 or more:
//   1153 / 1154   the account does not exist in the chart;
//   1155 / 1156   the account is not analytic (`Tipo` other than "A", Null included);
//   10955 / 10956 the account is marked for deletion;
//   10959  the side code `DebCred` differs from the sides that carry an account ("D", "C", or "A"
//          for both); an entry with no account on either side never matches;
//   1139   the value is 0 or negative (Null reads 0).
// When unposting, 10958, 10955 and 10956 are not tested: an entry that was marked, or whose
// account was marked, after it was posted can still be taken out of the balances.
//
// Each path reports the number its own way (the runs write a report line, the grids pass the
// line over, the card shows the message). The check writes nothing and shows nothing.
//
// Accounts are read through `ConsultaContas`: a single check uses the keyed lookup on the chart
// (ContasPorChave), a command over a selection keeps what it looked up (ContasLembradas), a run
// loads the chart once (ContasEmMemoria).
#include <string>
#include <unordered_map>

namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

// What the check reads of an account.
struct ContaVerificada {
    std::string Conta;     // account number
    std::string Tipo;      // "A" analytic, "S" synthetic ("" for Null)
    bool Marcada = false;  // Deletado other than "N" (Null is not marked)
};

class ConsultaContas {
public:
    virtual ~ConsultaContas() = default;
    // The account of internal code `codigo`; nullptr when the chart has none. The pointer holds
    // until the next call.
    virtual const ContaVerificada* Procura(long codigo) = 0;
};

// Seeks each account on the chart's recordset (LocalizaConta kind 3, quiet): TabPlano is left on
// the account found, on its "PrimaryKey" index.
class ContasPorChave : public ConsultaContas {
public:
    explicit ContasPorChave(Sessao& sessao) : sessao_(sessao) {}
    const ContaVerificada* Procura(long codigo) override;

private:
    Sessao& sessao_;
    ContaVerificada atual_;
};

// The keyed lookup with each account read once, for a command over a selection of entries (the
// grids): a selection names a few accounts again and again, and may be too small to be worth
// reading the whole chart. Like ContasEmMemoria it does not follow later changes of the chart.
class ContasLembradas : public ConsultaContas {
public:
    explicit ContasLembradas(Sessao& sessao) : chave_(sessao) {}
    const ContaVerificada* Procura(long codigo) override;

private:
    struct Lida {
        bool existe = false;
        ContaVerificada conta;
    };
    ContasPorChave chave_;
    std::unordered_map<long, Lida> lidas_;
};

// The whole chart read once (code, number, type, mark) for a run over many entries. It does not
// follow later changes of the chart: a run keeps the company to itself, or calls Carrega again.
class ContasEmMemoria : public ConsultaContas {
public:
    explicit ContasEmMemoria(Sessao& sessao) : sessao_(sessao) { Carrega(); }
    // Reads the chart again (walks TabPlano, which is left on its "PrimaryKey" index).
    void Carrega();
    const ContaVerificada* Procura(long codigo) override;
    size_t Quantidade() const { return contas_.size(); }

private:
    Sessao& sessao_;
    std::unordered_map<long, ContaVerificada> contas_;
};

// The fields of an entry that the check reads.
struct LancamentoVerificado {
    std::string DebCred;       // "" for Null
    bool DebCredNulo = false;  // Null side code: matches no side text
    long Debite = 0;
    long Credite = 0;
    double Valor = 0;
    bool Marcado = false;      // Deletado other than "N" (Null is not marked)
};

// Reads those fields from the current row of a journal recordset (Lançamentos).
LancamentoVerificado LeLancamentoVerificado(const db::Tabela& lancamentos);

// The check itself: 0 or the first problem's message number (see above).
int VerificaLancamento(const LancamentoVerificado& lancamento, bool contabilizar, ConsultaContas& contas);

// The same for the current row of the session's journal (Fonte.TabLancamentos), with the keyed
// lookup; the journal stays on its row (TabPlano moves).
int VerificaLancamento(Sessao& sessao, bool contabilizar);

}  // namespace ledra
