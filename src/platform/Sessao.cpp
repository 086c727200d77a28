#include "platform/Sessao.h"

namespace ledra {

Sessao::Sessao() = default;

Sessao::~Sessao() {
    // Recordsets go before their databases, databases before the connection.
    Destino = {};
    Fonte = {};
    TabTabela24Destino.reset();
    BancoTrabalhoDestino.reset();
    TabEmpresas.reset(); TabEstados.reset(); TabMoedas.reset(); TabMensagens.reset();
    TabFormulas.reset(); TabFontes.reset(); TabFechamento.reset(); TabSomatorias.reset();
    BancoGeral.reset(); BancoBasico.reset();
    Conexao.reset();
}

}  // namespace ledra
