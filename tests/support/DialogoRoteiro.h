#pragma once
// A file dialog that answers from a queue of paths; with the queue empty it answers as a
// cancelled dialog does (the proposed name unchanged). Keeps every request it was shown.
#include <deque>
#include <string>
#include <vector>

#include "data/Arquivos.h"

namespace ledra::teste {

class DialogoRoteiro : public DialogoArquivo {
public:
    std::deque<std::string> respostas;
    std::vector<PedidoArquivo> pedidos;
    std::string Mostra(const PedidoArquivo& p) override {
        pedidos.push_back(p);
        if (respostas.empty()) return p.nomeArquivo;
        std::string r = respostas.front();
        respostas.pop_front();
        return r;
    }
};

}  // namespace ledra::teste
