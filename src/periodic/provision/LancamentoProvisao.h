#pragma once
// The posting of the tax provision into batch 993 of the active month, and its removal.
//
// Posting ("&Executar o processo"): refused for a closed month (1460) and for a provision not
// calculated (1454); asks 1186, and 5160 when the batch of the month already holds entries. The
// model is checked first: every problem is one line of the company's error report (10801 to
// 10809, 5161 for an account of D or E with cost centres but no "00.000" balance row), and with
// any problem nothing is written (225 with their number). Then, with the company open for
// exclusive use (216 when it cannot be) and in one transaction: the cover of the batch when the
// month has none, one entry for the tax due ("1" one entry) or one per item of B, C, D and E, each
// posted through the posting unit in its quiet mode, and the cover's totals and status from the
// batch. A refusal of the unit rolls everything back, shows the unit's message and writes its text
// into the error report. After a posting the calculation is cleared, so it is not posted twice.
//
// Removal ("&Remoção"): refused for a closed month (1460); nothing at all when the month has
// neither the cover nor entries of batch 993; asks 1187; then the shared removal of a generated
// batch under the exclusive opening; 1456 at its end.
#include <string>

namespace ledra {

class Sessao;
class ModeloProvisao;
class TabelaCalculo;

inline constexpr int kMensagemLoteProvisaoComLancamentos = 5160;
inline constexpr int kMensagemContaSemCentroGeral = 5161;

struct ResultadoLancamentoProvisao {
    bool lancado = false;       // the entries were written
    bool mostraErros = false;   // the error report holds lines: the window shows its label
    long problemas = 0;
    long lancamentos = 0;
};

ResultadoLancamentoProvisao LancaProvisao(Sessao& sessao, ModeloProvisao& modelo, const TabelaCalculo& tabela);

// Yes when something was removed.
bool RemoveProvisao(Sessao& sessao);

}  // namespace ledra
