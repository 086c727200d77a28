#pragma once
// A scripted message service that notes, as each box is shown, the transaction level of a
// session's connection: a box shown while a write's transaction is open keeps every other
// station's write to the company out for as long as it is up.
#include <string>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {

class CaixasNaTransacao : public MensagensComAcao<> {
public:
    explicit CaixasNaTransacao(const Sessao* sessao = nullptr) : sessao(sessao) {}
    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override {
        niveis.push_back(sessao && sessao->Conexao ? sessao->Conexao->NivelTransacao() : 0);
        return MensagensComAcao<>::MostraMensagem(numero, t1, t2, t3);
    }
    void Limpa() {
        MensagensComAcao<>::Limpa();
        niveis.clear();
    }
    // The session whose connection is looked at.
    const Sessao* sessao;
    // The level of each box shown, in order.
    std::vector<int> niveis;
    // Whether every box was shown with no transaction open.
    bool ForaDeTransacao() const {
        for (int n : niveis)
            if (n != 0) return false;
        return true;
    }
};

// An error reporter that notes, as each error is reported, the transaction level of a session's
// connection: the program's reporter shows a box for each.
class ErrosNaTransacao : public RegistroErrosMemoria {
public:
    explicit ErrosNaTransacao(const Sessao* sessao = nullptr) : sessao(sessao) {}
    void RegistraErro(int numero, const std::string& descricao = "") override {
        niveis.push_back(sessao && sessao->Conexao ? sessao->Conexao->NivelTransacao() : 0);
        RegistroErrosMemoria::RegistraErro(numero, descricao);
    }
    const Sessao* sessao;
    std::vector<int> niveis;
};

}  // namespace ledra::teste
