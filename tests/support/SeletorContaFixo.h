#pragma once
// The account picker of the window tests, answering with one account as the picker hands it back:
// its number in RetornoSelecao, its list line (code, reduced code, number, description) and its code
// in IndiceSelecao (header only, with the window tests).
#include <algorithm>
#include <string>

#include "data/Arquivos.h"
#include "platform/Sessao.h"

namespace ledra::teste {

class SeletorContaFixo : public SeletorConta {
public:
    std::string conta, reduzido;
    long codigo = 0;
    void MostraSelectConta(Sessao& s) override {
        s.RetornoSelecao = conta;
        std::string linha = "    " + std::string(6 - std::to_string(codigo).size(), '0') + std::to_string(codigo);
        linha += std::string(5 - std::min<size_t>(5, reduzido.size()), ' ') + reduzido;
        std::string numero = conta;
        numero.resize(18, ' ');
        s.ItensSelecionados = {linha + numero + "Conta"};
        s.IndiceSelecao = codigo;
    }
};

}  // namespace ledra::teste
