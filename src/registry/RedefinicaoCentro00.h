#pragma once
// The reassignment of entry sides left on the catch-all cost centre "00.000" alone: the entries
// of the active month are visited in the order the month's entry window shows them; a side whose
// only split row is "00.000" may be put on a real centre for which the account has a balance row.
// A posted entry is taken out of the balances, changed and posted again in one transaction, so
// its amount moves from the account's "00.000" row to the new centre's row and nothing is left
// half done.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

// 0 no side to reassign, 1 the debit side, 2 the credit side, 3 both.
int ClassificaLadosCentro00(Sessao& sessao, long registro);

// A typed centre code normalised: punctuation removed, the group from the first two characters,
// the number from the rest ("01001" -> "01.001", "1.1" -> "11.000", "" -> "00.000").
std::string NormalizaCentro00(std::string_view digitado);

struct LadoRedefinicao {
    long conta = 0;  // Debite / Credite
    std::string reduzido, numero, descricao, historico1, historico2;
};

struct LancamentoRedefinicao {
    long registro = 0;
    int lote = 0, dia = 0;
    std::string documento;
    double valor = 0;
    std::array<LadoRedefinicao, 2> lados;
};

class RedefinicaoCentro00 {
public:
    // `registros`: the month's entries in the month window's display order.
    RedefinicaoCentro00(Sessao& sessao, std::vector<long> registros);

    // The guard of the opening: full rights for command 40, and neither the active month nor a
    // later one closed (1461, 1460). False when the dialog must not work.
    bool PodeAbrir();

    // The next entry after the last one shown with a side to reassign; 0 when there is none.
    // With no entry in the month at all: message 204 "Não existe lançamentos no mês." and 0.
    // `progresso` gets the position (index in the list, size) while the scan runs.
    int Proximo(const std::function<void(size_t, size_t)>& progresso = {});
    // The position in the list of the entry shown (for the window's cursor).
    size_t Indice() const { return indice_; }
    int Classificacao() const { return classificacao_; }
    const LancamentoRedefinicao& Atual() const { return atual_; }

    // What the save answered: Gravado, the side (1 or 2) whose box was refused, or MesFechado: the
    // active month or a later one was closed meanwhile (1461, 1460 shown; nothing written), and the
    // dialog has nothing more to do.
    enum class Resultado { Gravado, Recusado1, Recusado2, Falhou, MesFechado };
    // Saves the shown entry with the centres of its active sides (`centros[0]` debit, `[1]`
    // credit, as the boxes read): question 1363 for an active side still on "00.000" (No: nothing
    // written); message 1338 when the account has no balance row for the centre; then the change,
    // in one transaction with the unposting and reposting of a posted entry, which judges the
    // closed months again first.
    Resultado Grava(const std::array<std::string, 2>& centros);

private:
    void CarregaAtual(long registro);

    Sessao& s_;
    std::vector<long> registros_;
    size_t proxima_ = 0;
    size_t indice_ = 0;
    int classificacao_ = 0;
    LancamentoRedefinicao atual_;
};

}  // namespace ledra
