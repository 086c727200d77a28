#pragma once
// The daily debit-equals-credit indicator: the days of a period whose posted debits and credits
// differ, and the text file "Textos\IndicadorDC.Txt" under the program folder that keeps them.
#include <filesystem>
#include <string>
#include <vector>

#include "posting/Processamento.h"

namespace ledra {

class Sessao;

struct DiaDiferenca {
    int Mes = 0, Dia = 0;
    int Lote = 0;              // batch of the day's first counted entry
    bool VariosLotes = false;  // the day's counted entries lie in more than one batch ("+ de 1")
    double Debitos = 0, Creditos = 0, Diferenca = 0;
};

struct ResultadoIndicador {
    std::vector<DiaDiferenca> Dias;
    long Contados = 0;          // posted, unmarked entries added
    int Mensagem = 0;           // 1309 at the end; 202, 65 or 1213 when the run stopped
    std::string TextoFinal;     // the 1216 text ("" when the run stopped first)
};

// The progress estimate of a period option (0 month, 1 year, 2 typed) over a journal of
// `registros` records; at least 1.
double EstimativaIndicador(const Sessao& sessao, int opcao, long long registros, long inicio, long fim);

// One pass over the journal from the start day in month, day, batch order. An entry counts when
// posted ("S") and not marked ("S"): its value is added to the day's debits when it has a debit
// account, to its credits when it has a credit account. A day whose rounded sums differ is
// listed; more than MaxLinhasRelatorio days stop the run with 65. The stop request shows 1213.
ResultadoIndicador IndicadorDC(Sessao& sessao, long inicio, long fim, double estimativa,
                               ControleExecucao* controle = nullptr);

// The file's heading (66 characters) and one row of it: " 00 " " 000 " " 00", then the three
// amounts "#,##0.00" right-aligned in 18 characters (the rightmost 18 kept). A day of several
// batches shows its text cut to 5 characters in place of the batch, never a false batch number.
std::string CabecalhoIndicadorDC();
std::string LinhaIndicadorDC(const DiaDiferenca& dia);
std::filesystem::path ArquivoIndicadorDC(const Sessao& sessao);
// Writes the file (Windows-1252, CR LF), creating "Textos" when missing. A failed write shows 23
// and answers false.
bool GravaIndicadorDC(Sessao& sessao, const std::vector<DiaDiferenca>& dias);

}  // namespace ledra
