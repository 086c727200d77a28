#pragma once
// The questions on what an entry of batch 995 carries once its closing is made again (5991, 6040):
// one way of asking them for the way's run and for the take-over of an old record of the ways,
// whatever layer proposes the measures (core/MedidaAposApuracao.h).
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// What the person is told an entry carries: "leva adiante o resultado que a apuração de março de
// 2024 traz para a conta 2.2" (MedidaResultado), that it brings that result back (MedidaEstorno), or
// the rest the account holds at the end of the month (MedidaSaldo). `conta` the account's number as
// the chart shows it.
std::string TextoCarregaMedida(int medida, const std::string& conta, int mes, int ano);

// An entry the rule proposes to measure, named as the texts name it ("o lançamento 000012 de ...").
struct EntradaPerguntada {
    long Registro = 0;
    std::string Nome;
};

// 5991 (Sim the default) for entry `e`, which would carry `medida` of account `conta` (its number)
// at the end of month `mes`: whether it is measured again. No messages service: Sim.
bool PerguntaMedirDeNovo(Sessao& sessao, const EntradaPerguntada& e, int medida, const std::string& conta, int mes);

// 6040 (Não the default) for each of `candidatos`, in their order (the rule's: the last typed first),
// naming the others, whether it takes what remains on account `conta` (its number) at the end of
// month `mes`: the first Sim is the answer (its number); Não to all, 0 (every one keeps its amount).
long PerguntaQualLevaOResto(Sessao& sessao, const std::vector<EntradaPerguntada>& candidatos, const std::string& conta,
                            int mes);

}  // namespace ledra
