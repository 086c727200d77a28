// The result sheet of an import: one row per listed line, the grid's column headings naming the
// kind's columns.
#include <vector>

#include "platform/workbook/Estilo.h"
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"
#include "transfer/Importacao.h"

namespace ledra {

namespace {

// Both unqualified calls in the writer, the headings and the column fitting, work on the selected
// sheet, so this sheet is selected while they run.
constexpr int kFolhaResultado = 2;
constexpr int32_t kVermelho = 255;
constexpr int32_t kPreto = 0;

// Each list must end with ERRO and LINHA: the writer takes the column count from its size and puts
// the message and the source line in the last two columns. For the chart of accounts, 8 headings
// leave columns 1 to 6 for values. A kind that matches none of the cases gets the cost centre
// list.
const std::vector<const char*>& Titulos(int tipo) {
    static const std::vector<const char*> kPlano = {"Reduzido", "Conta", "Descrição", "Tipo", "Natureza",
                                                    "Saldo Inicial", "ERRO", "LINHA"};
    static const std::vector<const char*> kLancamentos = {"Dia", "Mês", "Lote", "Doc", "Conta Débito", "Histórico",
                                                          "Complemento", "Conta Crédito", "Histórico", "Complemento",
                                                          "Valor", "ERRO", "LINHA"};
    static const std::vector<const char*> kCapas = {"Lote", "Descrição", "Mês", "Dia", "Partida", "ERRO", "LINHA"};
    static const std::vector<const char*> kCentros = {"Centro", "Descrição", "Logradouro", "Número", "Complemento",
                                                      "Bairro", "CEP", "Cidade", "UF", "Inscrição", "Observação",
                                                      "Receita", "Recolhe", "ERRO", "LINHA"};
    switch (tipo) {
        case kImportaPlano: return kPlano;
        case kImportaLancamentos: return kLancamentos;
        case kImportaCapas: return kCapas;
        default: return kCentros;
    }
}

// The template formats of one column of the kind.
void FormatoColuna(int tipo, int coluna, planilha::Estilo& e) {
    using planilha::AlinhamentoH;
    // Replaces the whole style, so a strike or red colour set earlier would be lost; the writer
    // therefore formats a row before it marks the refused cell.
    e = planilha::Estilo{};
    e.fonte = "Courier New";
    e.tamanho = 8;
    e.corFonte = kPreto;
    e.horizontal = AlinhamentoH::Esquerda;
    e.vertical = planilha::AlinhamentoV::Centro;
    switch (tipo) {
        case kImportaPlano:
            if (coluna == 1 || coluna == 4 || coluna == 5) e.horizontal = AlinhamentoH::Centro;
            if (coluna == 6) {
                e.horizontal = AlinhamentoH::Direita;
                e.formato = "#,##0.00";
            }
            break;
        case kImportaLancamentos:
            // Columns 1 to 4 are Dia, Mês, Lote and Doc. The zero formats pad numbers, so day 5
            // reads 05 and batch 7 reads 007.
            if (coluna <= 4) e.horizontal = AlinhamentoH::Centro;
            if (coluna <= 2) e.formato = "00";
            if (coluna == 3) e.formato = "000";
            if (coluna == 11) {
                e.horizontal = AlinhamentoH::Direita;
                e.formato = "#,##0.00";
            }
            break;
        case kImportaCapas:
            if (coluna == 1) {
                e.horizontal = AlinhamentoH::Centro;
                e.formato = "000";
            }
            if (coluna >= 3 && coluna <= 5) {
                e.horizontal = AlinhamentoH::Centro;
                e.formato = "00";
            }
            break;
        default: break;
    }
}

}  // namespace

// Returns the rows written: one per listed line, 1 for the message of a correct file, or 0 when
// nothing is listed and nothing was imported. At 0 the headings are still set.
int EscreveResultadoImportacao(planilha::Pasta& pasta, int tipo, const ResultadoImportacao& resultado) {
    if (pasta.NumSheets() < 3) pasta.SetNumSheets(3);
    const std::vector<const char*>& titulos = Titulos(tipo);
    const int ultima = static_cast<int>(titulos.size());
    // Clears 256 columns, not just this kind's, so a wider earlier result leaves nothing behind.
    // The lower bound of 1 keeps the range valid on a sheet without rows.
    pasta.ClearRangeS(kFolhaResultado, 1, 1, std::max(1, pasta.MaxRowS(kFolhaResultado)), 256, planilha::LimpaTudo);
    const int anterior = pasta.Sheet();
    pasta.SetSheet(kFolhaResultado);
    for (int c = 1; c <= ultima; ++c) pasta.SetColText(c, titulos[static_cast<size_t>(c - 1)]);
    int linhas = 0;
    if (resultado.Linhas.empty()) {
        // Only a run whose records reached the company is a correct file.
        if (resultado.Confirmado && resultado.Fim == FimImportacao::Importado) {
            pasta.SetTextSRC(kFolhaResultado, 1, 1, "Arquivo TXT está 100% correto");
            linhas = 1;
        }
    } else {
        for (const LinhaResultado& l : resultado.Linhas) {
            const int r = ++linhas;
            for (int c = 1; c <= ultima; ++c)
                pasta.AplicaEstilo(kFolhaResultado, planilha::Faixa{r, c, r, c},
                                   [&](planilha::Estilo& e) { FormatoColuna(tipo, c, e); });
            // Stops before the last two columns, so surplus values can't land under ERRO or LINHA;
            // missing ones leave their cells blank.
            for (size_t i = 0; i < l.Valores.size() && static_cast<int>(i) < ultima - 2; ++i) {
                const CelulaResultado& v = l.Valores[i];
                const int c = static_cast<int>(i) + 1;
                // Numbers are stored as numbers, so that the column's format applies to them.
                if (v.Numero) pasta.SetNumberSRC(kFolhaResultado, r, c, v.Valor);
                else if (!v.Texto.empty()) pasta.SetTextSRC(kFolhaResultado, r, c, v.Texto);
            }
            pasta.SetTextSRC(kFolhaResultado, r, ultima - 1, l.Erro);
            pasta.SetTextSRC(kFolhaResultado, r, ultima, l.Linha);
            // Coluna counts from 1 like the grid; 0 or a column past the last marks no cell, and
            // the message alone tells the error.
            if (l.Coluna >= 1 && l.Coluna <= ultima)
                pasta.AplicaEstilo(kFolhaResultado, planilha::Faixa{r, l.Coluna, r, l.Coluna}, [](planilha::Estilo& e) {
                    e.riscado = true;
                    e.corFonte = kVermelho;
                });
        }
    }
    if (linhas > 0) {
        pasta.SetMaxRowS(kFolhaResultado, linhas);
        pasta.SetMaxColS(kFolhaResultado, ultima);
        // the columns fitted to what was listed, the message of each line read whole
        pasta.SetColWidthAuto(1, 1, linhas, ultima, false);
    }
    // Gives the caller back the sheet that was selected on entry.
    pasta.SetSheet(anterior);
    return linhas;
}

}  // namespace ledra
