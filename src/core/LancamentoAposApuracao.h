#pragma once
// A result closing as batch 992 holds it, and an entry of batch 995 as the list of a way back gives
// it: what the journal's readers, the record of the ways and the ways' texts all carry.
#include <array>
#include <string>
#include <vector>

namespace ledra {

// The batch of the entries made after a closing (the closing's own is batch 992): those a closed
// month still takes, and those a way back holds.
inline constexpr int kLoteAposApuracao = 995;

// A month that holds entries of the result-closing batch 992, and the day of its first entry.
struct ApuracaoLote992 {
    int Mes = 0;
    int Dia = 0;
};
// Whether `apuracoes` holds a closing of month `mes`.
bool TemMes(const std::vector<ApuracaoLote992>& apuracoes, int mes);

// An entry of batch 995 as the list gives it, with what the entry card takes to type it again.
struct LancamentoAposApuracao {
    long Registro = 0;
    int Mes = 0, Dia = 0;
    double Valor = 0;
    std::string Documento;
    std::string Debito, Credito;  // "2.1 Lucros acumulados"; empty for a side without account
    // The history lines as the card has them: 1 and 2 of the debit, 3 and 4 of the credit (0 unused).
    std::array<std::string, 5> Historico{};
    long Participante = 0;
    // A side's split rows, "01.001 100,00; 01.002 50,00"; empty without.
    std::string CentrosDebito, CentrosCredito;
    // Its state when read: posted, and marked for deletion. One already marked is taken by the
    // elimination and is not typed again (the person deleted it); one left unposted is listed as such.
    bool Contabilizado = true;
    bool Deletado = false;
    // The accounts' internal codes (0 for a side without account): an entry typed again is known
    // by its day, amount and accounts.
    long CodigoDebito = 0, CodigoCredito = 0;
    // For an entry a way listed and the person then took out (or began to): the heading of the
    // block it was first listed under. It is listed again as it was listed there.
    std::string ListadoSob;
    // One the digital bookkeeping condemns in batch 995 (LoteComumAntesDaApuracao, when listed):
    // typed again in an ordinary batch of its month before the month's closing is made again, and
    // back once any batch of that month holds it.
    bool LoteComum = false;
    // The numbers of the entries with its day, amount and accounts that stood, in any batch, when
    // a way listed it: none of them is the entry typed again.
    std::vector<long> Gemeos;
    // One that moves its month's closing's result on from that closing's one destination, as the
    // closing's entries show it whatever the chart declares (`ContaMedida`, one of its sides),
    // listed with an amount equal to what the closing brought into it (MedidaResultado) or to its
    // whole balance at the closing's day as the entry found it (MedidaSaldo, MedidaDoListado):
    // typed again with that measure as the closing made again leaves it.
    int Medida = 0;
    long ContaMedida = 0;
    // Listed standing with the day and accounts of an entry an earlier way listed, taken out and not
    // typed back, and another amount (ConfereRegistro::ComOutroValor): that entry's number, 0 for
    // none. It may be that entry typed back with another amount: it is listed under it, and leaves
    // the record once that entry is back.
    long OutroValorDe = 0;
    // For a copy typed back that a later way took out again: the number of the entry it stands for
    // (that entry's own, when it too was a copy). One day's entries are weighed, and listed, in the
    // order they were first listed: such a copy at that entry's place. 0 for any other entry.
    long CopiaDe = 0;
    // As a list names it (not recorded): its month's closing ("31/12/2024"), and the side that is
    // that closing's destination declared a result account, 04 ("2.3.1 Resultado a transferir";
    // empty when none).
    std::string ApuracaoDoMes, LadoDestino;
};

inline constexpr int MedidaResultado = 1;
inline constexpr int MedidaSaldo = 2;

}  // namespace ledra
