/*
 * Tells a group's root by type and code length, and writes an account's look into the caller's
 * style, changing just the fields its case names.
 */
#include "chart/AparenciaConta.h"

#include "platform/text/Codificacao.h"
#include "platform/workbook/Estilo.h"

namespace ledra {

bool EhRaizGrupo(const std::string& tipo, const std::string& conta) {
    return tipo == "S" && texto::Comprimento(conta) == 1;
}

void AplicaAparenciaConta(planilha::Estilo& e, const std::string& tipo, bool raizGrupo) {
    if (raizGrupo) {
        e.corFonte = kCorMarinho;
        e.negrito = true;
        e.padrao = 1;
        e.corFrente = kFundoRaizGrupo;
        e.corFundo = 0xFFFFFF;
    } else if (tipo == "S") {
        // Weight and fill stay as the caller's style had them.
        e.corFonte = kCorAzul;
    } else {
        e.corFonte = kCorPreta;
        e.negrito = false;
    }
}

}  // namespace ledra
