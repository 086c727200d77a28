/*
 * Words closings and months for messages: each date or month is formatted on its own, then
 * ListaComE joins them into one phrase. Only TextoDaMensagem uses the session, for its message
 * service.
 */
#include "core/TextosCaminho.h"

#include <string>

#include "core/Datas.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

}  // namespace

std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    std::vector<std::string> datas;
    // Walked from the back, so the last closing of the vector is named first.
    for (auto a = apuracoes.rbegin(); a != apuracoes.rend(); ++a) {
        const std::string mesAno = MesAno(a->Mes, ano);
        const int ultimo = UltimoDiaMes(mesAno);
        // A day outside the month is read as its last: 31 in June gives 30.
        const int dia = a->Dia >= 1 && a->Dia <= ultimo ? a->Dia : ultimo;
        datas.push_back(Format(dia, "00") + "/" + mesAno);
    }
    return ListaComE(datas);
}

std::string ListaMesesAno(const std::vector<int>& meses, int ano) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back(Format(m, "00"));
    // The year stands once, after the last month: 3 and 4 of 2025 give "03 e 04/2025".
    return ListaComE(numeros) + "/" + std::to_string(ano);
}

std::string TextoDaMensagem(Sessao& s, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3) {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

bool CaminhoAlemDaRecusa(const CaminhoDeVolta& c) {
    return !c.ARefazer.empty();
}

}  // namespace ledra
