#include "core/MesFechado.h"

#include <stdexcept>
#include <string>

#include "data/ApoioRotinas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"

namespace ledra {

int MensagemMesFechado(const Sessao& sessao, bool soEsteMes, int mes) {
    if (mes < 1) mes = sessao.MesAtual;
    if (mes > 12) throw std::out_of_range("VerificaMesFechado: mês " + std::to_string(mes));
    // The month itself closed is said as such: "a later month" would name a month that is open.
    if (sessao.MesesFechados[static_cast<size_t>(mes)]) return 1461;
    if (soEsteMes) return 0;
    for (int m = mes + 1; m <= 12; ++m)
        if (sessao.MesesFechados[static_cast<size_t>(m)]) return 1460;
    return 0;
}

bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem) {
    // Another station may have closed a month since this one loaded the period: the padlocks as
    // stored join the session's before every change is judged (a month reopened elsewhere stays
    // closed here until the period is loaded again, the safe side).
    AcrescentaMesesFechadosGravados(sessao);
    const int mensagem = MensagemMesFechado(sessao, soEsteMes, mes);
    if (mensagem == 0) return false;
    if (!semMensagem) MostraMensagemMesFechado(sessao, mensagem, mes);
    return true;
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int /*mes*/) {
    if (mensagem == 0) return;
    apoio::Mostra(sessao, mensagem);
}

}  // namespace ledra
