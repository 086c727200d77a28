/*
 * Words the questions on measures and turns the answers into a bool or an entry number.
 * PerguntaMedirDeNovo puts the sentence of TextoCarregaMedida into its question, while
 * PerguntaQualLevaOResto asks candidate by candidate. Without a messages service they answer
 * differently: the first with yes, the second with 0.
 */
#include "core/PerguntasMedida.h"

#include "core/Datas.h"
#include "core/LancamentoAposApuracao.h"
#include "core/MedidaAposApuracao.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

constexpr int kMsgMedirDeNovo = 5991;
constexpr int kMsgQualLevaOResto = 6040;

}  // namespace

std::string TextoCarregaMedida(int medida, const std::string& conta, int mes, int ano) {
    if (medida == MedidaResultado)
        return "leva adiante o resultado que a apuração de " + TextoMesAno(mes, ano) + " traz para a conta " + conta;
    if (medida == MedidaEstorno)
        return "estorna, de volta para a conta " + conta + ", o resultado que a apuração de " + TextoMesAno(mes, ano) +
               " traz para ela";
    // Reached by every value other than the two above, so a new kind of measure would be described
    // as the rest until it gets its own branch.
    return "leva adiante o que resta na conta " + conta + " no fim de " + TextoMesAno(mes, ano) +
           ", depois de todos os outros lançamentos do mês nela";
}

bool PerguntaMedirDeNovo(Sessao& s, const EntradaPerguntada& e, int medida, const std::string& conta, int mes) {
    if (!s.Mensagens) return true;
    return s.Mensagens->MostraMensagem(kMsgMedirDeNovo, e.Nome, TextoCarregaMedida(medida, conta, mes, s.AnoAtual)) ==
           RespostaSim;
}

long PerguntaQualLevaOResto(Sessao& s, const std::vector<EntradaPerguntada>& candidatos, const std::string& conta,
                            int mes) {
    if (!s.Mensagens) return 0;
    for (const EntradaPerguntada& e : candidatos) {
        std::vector<std::string> outros;
        for (const EntradaPerguntada& o : candidatos)
            if (o.Registro != e.Registro) outros.push_back(o.Nome);
        std::string este = e.Nome;
        // The name opens the sentence here, so a copy is capitalised ("O lançamento 000012");
        // `e.Nome` keeps its small letter for the other candidates' lists.
        if (!este.empty() && este[0] == 'o') este[0] = 'O';
        // The first Sim ends the loop: with three candidates, Sim to the second leaves the third
        // unasked.
        if (s.Mensagens->MostraMensagem(kMsgQualLevaOResto, este, conta + " no fim de " + TextoMesAno(mes, s.AnoAtual),
                                        ListaComE(outros)) == RespostaSim)
            return e.Registro;
    }
    return 0;
}

}  // namespace ledra
