/*
 * Turns the codes typed or picked into a structure sheet into a report of those found in the
 * company's data, one row per code with its description. The kind of list (1, 2 or 3) is a number
 * kept in the auxiliary sheet, and it decides the run mode, the caption, the lookup and the
 * columns. A run goes through GeraLista, which clears the run flags, lets MontaLista read every
 * item and then write the rows, and stamps the result. The two share the session's ModeloExecucao
 * flags and ParametrosRelatorio, so the report number must be set before the options are prepared,
 * and the flags cleared before the build.
 */
#include "models/ModeloLista.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/ApoioModelos.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace campos = db::campos;

// The fraction is dropped before the comparison, so 2.9 counts as 2, while 0, 4 or a negative
// number falls back to 1.
int TipoListaValido(double valor) {
    const double n = std::trunc(valor);
    return n == 2 ? 2 : n == 3 ? 3 : 1;
}

int ModoLista(int tipo) { return tipo == 2 ? 8 : tipo == 3 ? 9 : 2; }

const char* SufixoLista(int tipo) {
    return tipo == 2 ? "(Capas de Lote)" : tipo == 3 ? "(Centros de Custo)" : "(Plano de Contas)";
}

const char* CabecalhoLista(int tipo) { return tipo == 2 ? "[LOTES]" : tipo == 3 ? "[CENTROS]" : "[PLANO]"; }

int LeTipoLista(const planilha::Pasta& pasta) {
    // A workbook without the auxiliary sheet has nowhere to keep a kind, so it reads as a list of
    // accounts.
    if (pasta.NumSheets() < kFolhaAuxiliar) return 1;
    return TipoListaValido(pasta.NumberSRC(kFolhaAuxiliar, 1, 3));
}

void AtualizaTituloLista(JanelaModelo& janela, int tipo) {
    tipo = TipoListaValido(tipo);
    std::string titulo = janela.Legenda();
    const size_t p = titulo.rfind('(');
    // Cuts the previous suffix together with the " - " before it, so that repeated calls do not
    // pile suffixes up: in "Listas - (Centros de Custo)" the parenthesis is at 9 and the first 6
    // characters, "Listas", stay. A parenthesis nearer the start than 3 leaves an empty stem.
    if (p != std::string::npos) titulo = titulo.substr(0, p >= 3 ? p - 3 : 0);
    janela.DefineLegenda(titulo + " - " + SufixoLista(tipo));
    planilha::Pasta& g = janela.Grade();
    if (g.NumSheets() < kFolhaAuxiliar) g.SetNumSheets(kFolhaAuxiliar);
    g.SetNumberSRC(kFolhaAuxiliar, 1, 3, tipo);
    janela.CabecalhoLista = CabecalhoLista(tipo);
}

bool EscolheTipoLista(const std::string& resposta, int& tipo) {
    const double v = ValorTexto(resposta, -1);
    // The comparison is exact, without the truncation of TipoListaValido: an answer of 2.5 is
    // refused and `tipo` keeps its value.
    if (v != 1 && v != 2 && v != 3) return false;
    tipo = static_cast<int>(v);
    return true;
}

std::string EntradaItemLista(int tipo, const std::string& escolhido) {
    if (tipo == 2) return "'" + TrechoFixo(escolhido, 2, 3);
    if (tipo == 3) return "'" + TrechoFixo(escolhido, 1, 6);
    return "'" + TrechoFixo(escolhido, 11, 5);
}

void InsereItensLista(Sessao& sessao, JanelaModelo& janela, int tipo, const std::vector<std::string>& escolhidos) {
    if (escolhidos.empty()) return;
    if (escolhidos.size() > static_cast<size_t>(kMaximoItensLista)) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(92, std::to_string(escolhidos.size()));
        return;
    }
    planilha::Pasta& g = janela.Grade();
    int linha = 0, coluna = 0;
    g.GetActiveCell(linha, coluna);
    // The active cell may be reported below 1, and writing starts at row 1, column 1 at the least.
    linha = std::max(linha, 1);
    coluna = std::max(coluna, 1);
    for (const std::string& e : escolhidos) {
        // The wrap is tested before each write. From row 50, column 20, the second pick finds
        // column 21, moves to column 1 of row 51 and is then sent to row 1. As the picks are at
        // most 1,000, the number of cells in the area, no pick overwrites another of the same
        // call.
        if (coluna > kColunasLista) {
            coluna = 1;
            ++linha;
        }
        if (linha > kLinhasLista) linha = 1;
        g.SetEntryRC(linha, coluna, EntradaItemLista(tipo, e));
        ++coluna;
    }
}

std::string TextoInicioEdicaoLista(const std::string& texto) {
    return !texto.empty() && texto[0] == '\'' ? texto.substr(1) : texto;
}

std::string TextoFimEdicaoLista(const std::string& texto) {
    return !texto.empty() && texto[0] == '\'' ? texto : "'" + texto;
}

void MontaLista(Sessao& sessao, JanelaModelo& janela, int tipo, long& n) {
    // `n` is set to 0 before anything can fail, and the same counter is the row each listed item
    // is written to.
    tipo = TipoListaValido(tipo);
    planilha::Pasta& g = janela.Grade();
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    n = 0;
    // 1., 2.
    AbreProgresso(sessao, 0, "");
    sessao.ParametrosRelatorio.Modo = ModoLista(tipo);
    // Copied after Modo is set, so the restore at the end undoes what the run changes in the
    // parameters but keeps the mode of this kind.
    const ParametrosRelatorio copia = sessao.ParametrosRelatorio;
    try {
        // 3., 4.
        TrocaOpcoesModelo(sessao, true, g);
        IniciaRelatorio(sessao, g, kLinhasLista, kColunasLista, true);
        // 5. the centre codes stay in the list (and its file) but out of sight
        if (tipo == 3) g.SetColHidden(1, true);
        // 6.
        m.RelatorioComLinhas = false;
        const int altura = g.HdrHeight();
        // 7. every item of the structure is read first, in one read that is then let go: the rows
        // are written holding none, so a save of another station waits only for the read
        struct ItemLido {
            int r = 0, c = 0;
            std::vector<std::string> colunas;  // empty: no item, or none found
        };
        // One entry is kept for each of the 1,000 cells, even an empty one, so that the second
        // pass can count its progress by cells.
        std::vector<ItemLido> lidos;
        for (int r = 1; r <= kLinhasLista; ++r) {
            for (int c = 1; c <= kColunasLista; ++c) {
                ItemLido& lido = lidos.emplace_back();
                lido.r = r;
                lido.c = c;
                const std::string item = TextoInicioEdicaoLista(g.TextSRC(kFolhaEstrutura, r, c));
                if (item.empty()) continue;
                if (tipo == 1) {
                    if (!LocalizaConta(sessao, db::Valor(item), 2, true)) continue;
                    const TabelaPtr& t = sessao.Fonte.TabPlano;
                    lido.colunas = {TextoDoCampo(t, campos::Plano::Reduzido), TextoDoCampo(t, campos::Plano::Descricao)};
                } else if (tipo == 2) {
                    // Only the first three characters name the batch, so "012" looks up batch 12
                    // of the session's current month. A text that gives no number is looked up as
                    // -1.
                    const int lote = static_cast<int>(ValorTexto(item.substr(0, 3), -1));
                    if (!LocalizaCapaLote(sessao, 1, sessao.MesAtual, lote, true)) continue;
                    const TabelaPtr& t = sessao.Fonte.TabCapaLote;
                    lido.colunas = {ComZeros(sessao.MesAtual, 2), ComZeros(lote, 3),
                                    TiraEspacos(TextoDoCampo(t, campos::CapaLote::Descricao))};
                } else {
                    if (!LocalizaCentro(sessao, item, true)) continue;
                    const TabelaPtr& t = sessao.Fonte.TabCentros;
                    lido.colunas = {TextoDoCampo(t, campos::Centros::Centro), TextoDoCampo(t, campos::Centros::Descricao)};
                }
            }
        }
        CedeLeiturasSessao(sessao);
        // a list is a set: a row named twice is listed once, where it first stands
        std::set<std::string> listados;
        int visitadas = 0;
        for (const ItemLido& lido : lidos) {
            ++visitadas;
            // Cell 250 of the 1,000 shows 25 per cent.
            AtualizaProgresso(sessao, std::floor(visitadas * 100.0 / kMaximoItensLista),
                              "Linha " + std::to_string(lido.r) + " : Coluna " + std::to_string(lido.c));
            const std::vector<std::string>& colunas = lido.colunas;
            if (colunas.empty()) continue;
            // The key is the column that tells the rows apart: for batches the second, since the
            // first holds the same month in every row. The test comes before `n` grows, so a
            // repeated item leaves no blank row.
            if (!listados.insert(tipo == 2 ? colunas[1] : colunas[0]).second) continue;
            ++n;
            m.RelatorioComLinhas = true;
            for (size_t k = 0; k < colunas.size(); ++k)
                g.SetTextRC(static_cast<int>(n), static_cast<int>(k) + 1, colunas[k]);
            g.SetRowHeight(static_cast<int>(n), altura);
        }
        // 8.
        const int largura = tipo == 2 ? 3 : 2;
        // With nothing found the columns and titles are left as they are, but the run is still
        // finished below with `n` at 0.
        if (n >= 1) {
            g.SetMaxCol(largura);
            ProcessaEventos(sessao);
            if (tipo == 2) {
                g.SetColText(1, "Mês");
                g.SetColText(2, "Lote");
                g.SetColText(3, "Descrição");
            } else {
                g.SetColText(1, tipo == 1 ? "Reduzido" : "Centro");
                g.SetColText(2, "Descrição");
            }
            g.SetColWidthAuto(1, largura, static_cast<int>(n), largura, false);
            ProcessaEventos(sessao);
            g.SetMaxRow(static_cast<int>(n));
        }
        // 9.
        m.LinhaInicialModelo = 1;
        m.ColunasModelo = largura;
        FinalizaRelatorio(sessao, g, n);
        // 10., 11.
        ConfiguraPlanilhaModelo(g, true, kFolhaRelatorio, janela.NivelAcesso);
        AtualizaTituloLista(janela, tipo);
    } catch (const std::exception& e) {
        // The error is logged and not passed on, so the clean-up below runs after a failure too;
        // `n` then holds the rows written up to that point.
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
    }
    // 12. in every case (holding no read of the books)
    CedeLeiturasSessao(sessao);
    sessao.ParametrosRelatorio = copia;
    g.SetRepaint(true);
    FechaProgresso(sessao);
    ProcessaEventos(sessao);
}

void GeraLista(Sessao& sessao, JanelaModelo& janela, int tipo) {
    sessao.ParametrosRelatorio.Relatorio = kComandoLista;
    if (!PreparaOpcoesRelatorio(sessao, janela, [] {})) return;
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    m.RelatorioComLinhas = false;
    m.RelatorioFinalizado = false;
    long n = 0;
    MontaLista(sessao, janela, tipo, n);
    // Both flags are needed: a run that wrote some rows but was not marked as finished is stamped
    // with 0 rows.
    const bool comLinhas = m.RelatorioComLinhas && m.RelatorioFinalizado;
    MarcaRelatorioGerado(sessao, comLinhas, janela, comLinhas ? n : 0);
}

}  // namespace ledra
