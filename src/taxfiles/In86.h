#pragma once
// The four fixed-width files of the active company and year for the federal revenue (IN SRF
// 86/2001): chart of accounts, monthly balances of the analytic accounts, posted entries (one
// record per side, or per cost centre of a side split over two or more), and the cost centres
// met in those entries. Windows-1252, one byte per character, every record followed by CR LF:
// 110, 106, 284 and 81 bytes.
//
// The run only reads the books. Each file is written to a temporary file beside it and put in
// place when its pass is complete, so a failure leaves no partial file under a final name; the
// files of earlier passes stay.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// File kinds, numbered as the window's check boxes.
enum TipoArquivoIn86 { kIn86Plano = 1, kIn86Centros = 2, kIn86Saldos = 3, kIn86Lancamentos = 4 };

// Company folder / "SRF86_" + "Plano_", "Custo_", "Saldo_" or "Lance_" + year + ".Txt".
std::filesystem::path CaminhoArquivoIn86(const Sessao& sessao, int tipo);
// The name the window shows: "Fonte" + company "000" + "\" + the file name.
std::string NomeArquivoIn86(const Sessao& sessao, int tipo);

// ---- records (UTF-8 in, Windows-1252 bytes out, without the line end)
// Control characters of a text become blanks; texts are then cut or padded to their width.
std::string RegistroPlanoIn86(int ano, std::string_view conta, std::string_view tipo, std::string_view descricao);
// `natureza`: the account's nature ("D" or another); the balances signed by it.
std::string RegistroSaldoIn86(int ano, int mes, std::string_view conta, std::string_view natureza, double saldoAnterior,
                              double debitos, double creditos, double saldo);
std::string RegistroCentroIn86(int ano, std::string_view centro, std::string_view descricao);

// ---- the run
struct OpcoesIn86 {
    // Ticked kinds by their number (index 0 unused).
    std::array<bool, 5> Marcado{false, true, true, true, true};
};

struct ResultadoIn86 {
    int Mensagem = 0;  // the last message of the run (1309 done, 5887 written over a year mid-way on a
                       // way back, 202 nothing written, 220, 204, ...)
                       // 0 when the question was not answered Yes; -1 after an error report
    std::array<long long, 5> Registros{};  // records written, by kind
    long long ForaDoPlano = 0;             // entries with a side whose account is not in the chart
    std::string Resumo;                    // the text shown with 1309
};

// The run refuses, writing nothing, when the ticked files would carry an account or a registered
// centre without a description (the list of them), and when the chart file is ticked while the
// year's sums are pending (5514: it lists the synthetic accounts by their stored figures).
inline constexpr int kMensagemDescricoesIn86 = 5512;

// Nothing ticked: 220. A file of the year that cannot be written (folder missing, file
// read-only or in use): 204 with its path. Nothing is created or emptied by the check. Answers 0
// when the run may start; shows the message itself.
int VerificaArquivosIn86(Sessao& sessao, const OpcoesIn86& opcoes);

// The window's "Executar": the check, question 1219, the company's writer lock and the copy of the
// company's files read from then on (data/CopiaEmpresa.h), the refusals above (5514, 5512), the
// passes of the ticked kinds in the order chart, balances, entries, cost centres, and the end
// message (1309 with the counts, or 202).
ResultadoIn86 GeraArquivosIn86(Sessao& sessao, const OpcoesIn86& opcoes);

}  // namespace ledra
