#pragma once
// The ECD run's functional-currency question answered on its own, whatever the script answers
// the other questions: a test whose every question gets Yes still keeps its book in reais (No),
// since Yes refuses the file. Everything else goes to the scripted service it wraps, which
// records the question as well, so the test reads one list of what was shown.
#include <string>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/Ecd.h"

namespace ledra::teste {

class MoedaFuncionalTeste : public ServicoMensagens {
public:
    explicit MoedaFuncionalTeste(ServicoMensagensRoteiro& roteiro) : roteiro_(roteiro) {}
    // Takes the session's messages for its own life and gives them back when it ends.
    MoedaFuncionalTeste(ServicoMensagensRoteiro& roteiro, Sessao& sessao)
        : roteiro_(roteiro), sessao_(&sessao), anterior_(sessao.Mensagens) {
        sessao.Mensagens = this;
    }
    ~MoedaFuncionalTeste() override {
        if (sessao_ && sessao_->Mensagens == this) sessao_->Mensagens = anterior_;
    }
    MoedaFuncionalTeste(const MoedaFuncionalTeste&) = delete;
    MoedaFuncionalTeste& operator=(const MoedaFuncionalTeste&) = delete;

    int resposta = RespostaNao;  // the question's answer

    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override {
        return roteiro_.MostraMensagem(numero, t1, t2, t3);
    }
    std::string TextoMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                              const std::string& t3 = "") override {
        return roteiro_.TextoMensagem(numero, t1, t2, t3);
    }
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1 = "", const std::string& t2 = "",
                          const std::string& t3 = "", int tamanhoMaximo = 0) override {
        return roteiro_.PedeTexto(numero, padrao, t1, t2, t3, tamanhoMaximo);
    }
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo = TipoMensagem::Informacao,
                        BotoesMensagem botoes = BotoesMensagem::Ok, const std::string& titulo = "",
                        int padrao = 0) override {
        if (texto != kPerguntaMoedaFuncional) return roteiro_.MostraTextoFixo(texto, tipo, botoes, titulo, padrao);
        roteiro_.chamadas.push_back({0, {}, texto, tipo, padrao});
        return resposta;
    }

private:
    ServicoMensagensRoteiro& roteiro_;
    Sessao* sessao_ = nullptr;
    ServicoMensagens* anterior_ = nullptr;
};

}  // namespace ledra::teste
