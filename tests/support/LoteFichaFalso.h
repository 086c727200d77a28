#pragma once
// A stand-in for the batch window in the window tests of the entry card: rows of entry numbers,
// what the card asks of the batch answered from them (header only, with the window tests).
#include "entries/ui/LanFicha.h"

#include <vector>

namespace ledra::teste {

class LoteFichaFalso : public ui::LoteFicha {
public:
    std::vector<long> linhas;  // entry number per row (index 0 = row 1)
    long atual = 1;
    bool edicao = true, novo = true, inseridos = false;
    long RegistroAtual() const override { return linhas.empty() ? 0 : linhas[static_cast<size_t>(atual - 1)]; }
    bool ModoEdicao() const override { return edicao; }
    bool NovoHabilitado() const override { return novo; }
    void HabilitaNovo(bool h) override { novo = h; }
    long Linhas() const override { return linhas.empty() ? 1 : static_cast<long>(linhas.size()); }
    bool SemLancamentos() const override { return linhas.empty(); }
    long LinhaAtual() const override { return atual; }
    void MoveLinha(long l) override { atual = l; }
    std::vector<long> redesenhadas;  // the rows drawn again, in order
    void FormaLinhaLan(long linha, long registro) override {
        redesenhadas.push_back(linha);
        if (linha > static_cast<long>(linhas.size())) linhas.resize(static_cast<size_t>(linha));
        linhas[static_cast<size_t>(linha - 1)] = registro;
    }
    void LancamentosInseridos() override { inseridos = true; }
    void FocoGrade() override {}
};

}  // namespace ledra::teste
