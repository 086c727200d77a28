#pragma once
// The FCONT file derived from an ECD file (window FrmFCONT): the ECD's lines of blocks 0, I and J
// kept, merged or changed in a new order through the work table (taxfiles/ArquivosSped.h), the
// monthly balances joined per period (the year, or its quarters), then block M with the period
// results and the referential accounts of the active chart. No block 9: I030 and J900 carry the
// lines written before block M. The entries' lines (I200, I250) and the closings' (I350, I355),
// which keep the ECD's order, are not held: they are copied again from the ECD while the FCONT is
// written, so the run's memory is bounded by the chart, not by the journal (an ECD changed in the
// meantime leaves no file).
//
// The ECD must be the active company's (0000 CNPJ) and year (the period's start): block M takes
// its references from the active chart. The file is produced whole or not at all.
#include <array>
#include <filesystem>
#include <string>

#include "taxfiles/ArquivosSped.h"

namespace ledra {

class Sessao;

struct OpcoesFcont {
    bool Trimestral = false;  // "T - Trimestral"; otherwise "A - Anual"
    bool I200 = false;        // "Enviar registros I200 e I250"
    int FormaTributacao = 1;  // 1 to 4
    int ApuracaoTrimestre = 1;  // 0 to 4 (quarterly only)
    // The period-result boxes as shown: code, value ("1.234,56"), "C"/"D", four rows.
    std::array<std::string, 13> M30{};  // 1-based, 0 unused
    OpcoesFcont();
};

struct ResultadoSped {
    bool Gerado = false;
    // why it ended without a file (5210, 5213), or 0; with a file, 0 or the message that told the
    // balance sheet it carries from the ECD does not close (kMensagemBalancoLidoNaoFecha,
    // taxfiles/BalancoSped.h), which the file still holds
    int Mensagem = 0;
    long long Linhas = 0;   // lines written
};

// The result boxes: a value box leaving the focus shows the absolute value, rounded to two
// decimals, with thousands points and a decimal comma ("abc" 0,00, "1.234" 1,23); entering it
// shows the value in point notation. A C/D box takes its first letter in capitals, or answers
// empty when that is neither (the box then takes back its previous text).
std::string MostraValorM30(const std::string& digitado);
std::string EditaValorM30(const std::string& mostrado);
std::string LetraM30(const std::string& digitado);

// The derivation takes the company's writer lock (5293 in `Mensagem` at once while another
// station's process holds it, nothing written) and reads a copy of the company's files taken under
// it (data/CopiaEmpresa.h). Written over a year that holds closings or entries of a way back, the
// file is followed by 5887 (what is held and the way).
ResultadoSped GeraFcont(Sessao& sessao, const std::filesystem::path& origem, const std::filesystem::path& destino,
                        const OpcoesFcont& opcoes, const sped::AcompanhamentoSped& acompanha = {});

}  // namespace ledra
