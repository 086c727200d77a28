#pragma once
// The rules behind the periodic functions window, the after-closing batch window and the results
// view: the covers of the reserved batches of a month, the upkeep of cover 995 when the periodic
// window closes, the cover of batch 995 as its window keeps it, and the month-by-month results of
// an account beside a generated batch.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entries/CapasLote.h"

namespace ledra {

class Sessao;

// The covers of month `mes` above batch 990, by batch number.
std::vector<RegistroCapa> ListaLotesReservados(Sessao& sessao, int mes);

// The periodic window's closing: batch 995 of the active month with entries (marked ones count)
// and no cover gets one ("Após Apuração - " + the month's name, last day, zero amounts, "A", "N",
// "M"); a cover 995 without entries is deleted. Answers whether a cover was added (1) or deleted
// (-1), 0 when nothing changed.
int AjustaCapaLote995(Sessao& sessao);

// ---- the after-closing batch window
struct CapaLote995 {
    bool Existe = false;
    int Dia = 0;
    double Valor = 0;
    std::string Descricao;
};
// The cover of batch 995 of the active month, or the proposal for a new one (last day of the
// month, 0, "Lançamentos Após Apuração: " + the month's name).
CapaLote995 LeCapaLote995(Sessao& sessao);
// Saves: an existing cover takes description (cut to 40), day and value; a new one is added with
// zero totals, "F", "N", "M". Failures go to the error reporter and answer no.
bool GravaCapaLote995(Sessao& sessao, const CapaLote995& capa);

// ---- the results view
// Title and settings name of the view of a batch (992 "Resultado da apuração" / "Apuracao" ...).
std::string TituloResultados(int lote);
std::string ConfiguracaoResultados(int lote);
// The account proposed by the batch's settings file: the first item of its first line, when an
// account of that number exists; empty otherwise.
std::string ContaInicialResultados(Sessao& sessao, int lote);
// The description shown for an account: trimmed, first letter upper case and the rest lower case.
std::string DescricaoResultados(std::string_view descricao);
struct MesResultado {
    bool TemCapa = false;
    int Dia = 0;
    double Saldo = 0;
};
// The twelve months (index 1 to 12) of the account typed (an account number when the text holds a
// ".", a reduced code otherwise): the batch's cover day and the account's balance at the end of
// the month, where the batch has a cover in the month. Nothing when the account does not exist;
// `descricao` receives its stored description.
std::optional<std::array<MesResultado, 13>> ResultadosConta(Sessao& sessao, int lote, const std::string& conta,
                                                           std::string* descricao = nullptr);

}  // namespace ledra
