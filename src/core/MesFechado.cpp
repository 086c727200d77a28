#include "core/MesFechado.h"

#include <stdexcept>
#include <string>

#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"

namespace ledra {

bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem) {
    if (mes < 1) mes = sessao.MesAtual;
    if (mes > 12) throw std::out_of_range("VerificaMesFechado: mês " + std::to_string(mes));
    if (soEsteMes) {
        if (!sessao.MesesFechados[static_cast<size_t>(mes)]) return false;
        if (!semMensagem) apoio::Mostra(sessao, 1461);
        return true;
    }
    for (int m = mes; m <= 12; ++m) {
        if (sessao.MesesFechados[static_cast<size_t>(m)]) {
            if (!semMensagem) apoio::Mostra(sessao, 1460);
            return true;
        }
    }
    return false;
}

}  // namespace ledra
