/*
 * Builds the blank import and export models, applies the rules for what is typed into their
 * structure sheet, and runs both transfers for a model window. The edit functions change the text
 * about to be stored; in an import the range in row 1 is computed from the length in row 4, so a
 * new length rewrites the range through AjustaFaixaCampo. The runs read their columns from that
 * same sheet, hold the window's EmExecucao set while they work, and mark the session's
 * ModeloExecucao once lines were written. An export also fills the caller's ArquivoExportacao,
 * which GravaExportacaoModelo can save afterwards.
 */
#include "transfer/EstruturaTransferencia.h"

#include <algorithm>
#include <cmath>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "transfer/Exportacao.h"
#include "transfer/Importacao.h"

namespace ledra {

namespace {

std::string Tres(long n) { return Format(static_cast<double>(n), "000"); }

// The structure sheet shows its heading rows and `colunas` columns.
std::shared_ptr<planilha::Pasta> ModeloInterno(const char* titulo, const std::vector<const char*>& linhas, int colunas) {
    auto p = std::make_shared<planilha::Pasta>();
    p->SetNumSheets(3);
    p->SetSheetName(1, "Estrutura");
    p->SetSheetName(2, "Relatório");
    p->SetSheetName(3, "Auxiliar");
    p->SetTitle(titulo);
    p->SetSheet(kFolhaEstrutura);
    for (size_t i = 0; i < linhas.size(); ++i) p->SetRowText(static_cast<int>(i) + 1, linhas[i]);
    // the row headings name the rows: wide enough for the longest ("Courier New")
    p->SetHdrWidth(1500);
    p->SetMaxRowS(kFolhaEstrutura, static_cast<int>(linhas.size()));
    p->SetMaxColS(kFolhaEstrutura, colunas);
    return p;
}

// The whole number a typed text starts with (0 when none).
long Inteiro(std::string_view t) { return std::lround(NumeroInicial(t)); }

int Mostra(Sessao& s, int n, const std::string& t = "") { return s.Mensagens ? s.Mensagens->MostraMensagem(n, t) : 0; }

// Row 6 ("No Arquivo") toggles whatever is typed or double-clicked.
std::string TextoAlternado(const planilha::Pasta& pasta, int coluna) {
    return pasta.TextSRC(kFolhaEstrutura, 6, coluna).empty() ? "Não" : "";
}

}  // namespace

std::shared_ptr<planilha::Pasta> ModeloInternoImportacao() {
    return ModeloInterno("Importar.Ipt", {"De...Até", "Descrição", "Código", "Tamanho", "Constante", "No Arquivo", "Courier New"},
                         kColunasEstruturaImportacao);
}

std::shared_ptr<planilha::Pasta> ModeloInternoExportacao() {
    return ModeloInterno("Exportar.Exp", {"Descrição", "Código", "Tamanho", "Courier New"}, kColunasModeloExportacao);
}

bool IniciaEdicaoImportacao(const planilha::Pasta& pasta, int linha, int coluna, std::string& texto) {
    if (linha != 1) return true;
    if (pasta.TextSRC(kFolhaEstrutura, 4, coluna).empty()) return false;
    // The apostrophe is the prefix that TerminaEdicaoImportacao puts before the stored range; it
    // is added again there, so the editor works on the bare "012-015".
    if (!texto.empty() && texto[0] == '\'') texto.erase(0, 1);
    return true;
}

// Changes `texto` and not the edited cell; only case 4 writes to the sheet, and there to row 1. A
// refusal leaves `texto` as typed.
bool TerminaEdicaoImportacao(planilha::Pasta& pasta, int linha, int coluna, std::string& texto) {
    switch (linha) {
        case 1: {
            const long n = Inteiro(pasta.TextSRC(kFolhaEstrutura, 4, coluna));
            if (n < 1) return false;
            std::string t = texto;
            if (!t.empty() && t[0] == '\'') t.erase(0, 1);
            const long inicio = Inteiro(t);  // "1000" is refused, not read as 100
            if (inicio < 1 || inicio > 999) return false;
            // With length 4 in row 4, typing 12 gives "'012-015": the start counts as the first
            // position, hence the minus 1. Start 998 with length 5 would end at 1002 and is cut to
            // "'998-999", while row 4 keeps its 5.
            texto = "'" + Tres(inicio) + "-" + Tres(std::min(999L, inicio + n - 1));
            return true;
        }
        case 4: {
            // Text without a number counts as 0 and becomes 1. The new length is handed to
            // AjustaFaixaCampo as an argument because row 4 can still hold the old one at this
            // point.
            const long n = std::clamp(Inteiro(texto), 1L, 999L);
            texto = std::to_string(n);
            AjustaFaixaCampo(pasta, coluna, static_cast<int>(n));
            return true;
        }
        case 6: texto = TextoAlternado(pasta, coluna); return true;
        default: return true;
    }
}

void AjustaFaixaCampo(planilha::Pasta& pasta, int coluna, int n) {
    // Only the start is read back from the old range: "012-015" gives 12, and with n = 6 the cell
    // becomes "012-017".
    std::string t = pasta.TextSRC(kFolhaEstrutura, 1, coluna);
    if (t.empty()) return;
    if (t[0] == '\'') t.erase(0, 1);
    const long inicio = Inteiro(t);
    if (inicio <= 0) return;
    pasta.SetTextSRC(kFolhaEstrutura, 1, coluna, Tres(inicio) + "-" + Tres(std::min(999L, inicio + n - 1)));
}

void AlternaNaoArquivo(planilha::Pasta& pasta, int coluna) {
    pasta.SetTextSRC(kFolhaEstrutura, 6, coluna, TextoAlternado(pasta, coluna));
}

void AplicaCodigosModelo(planilha::Pasta& pasta, int coluna, const std::vector<std::string>& itens, bool exportacao) {
    const int folha = exportacao ? pasta.Sheet() : kFolhaEstrutura;
    const int base = exportacao ? 1 : 2;  // the row of the description
    for (size_t i = 0; i < itens.size(); ++i) {
        // An item is cut by position: "C001006Descrição" gives the code "C001" (characters 0 to
        // 3), the length 6 (characters 4 to 6) and the description from character 7 on. The size
        // tests keep substr from throwing on a shorter item.
        const std::string& item = itens[i];
        const int c = coluna + static_cast<int>(i);
        // Rows 2 to 5 are emptied first, so that a "Constante" in row 5 left by the previous field
        // does not stay beside the new code. Row 6 keeps its mark.
        if (!exportacao) pasta.ClearRangeS(folha, 2, c, 5, c, planilha::LimpaValores);
        pasta.SetTextSRC(folha, base, c, TiraEspacosDuplos(item.size() > 7 ? item.substr(7) : ""));
        pasta.SetTextSRC(folha, base + 1, c, "{" + item.substr(0, std::min<size_t>(4, item.size())) + "}");
        pasta.SetNumberSRC(folha, base + 2, c, static_cast<double>(Inteiro(item.size() > 4 ? item.substr(4, 3) : "")));
    }
    if (!exportacao && !itens.empty())
        AjustaFaixaCampo(pasta, coluna, static_cast<int>(Inteiro(pasta.TextSRC(kFolhaEstrutura, 4, coluna))));
}

void TerminaEdicaoExportacao(int linha, std::string& texto) {
    if (linha != 3) return;
    texto = std::to_string(std::clamp(std::lround(NumeroInicial(texto)), 1L, static_cast<long>(kMaiorLarguraExportacao)));
}

std::string TextoTamanhoRegistro(const planilha::Pasta& pasta) {
    long soma = 0;
    for (int c = 1; c <= kColunasModeloExportacao; ++c) soma += std::lround(NumeroInicial(pasta.TextSRC(kFolhaEstrutura, 3, c)));
    return "Tamanho do registro: " + (soma == 0 ? std::string("Zero") : std::to_string(soma));
}

// Sheet 3 ("Auxiliar") lies between the first two pages, so page 2 is sheet 4 and page 5 is sheet
// 7. A page of 0 or less counts as page 1.
int FolhaPaginaExportacao(int pagina) { return pagina <= 1 ? kFolhaRelatorio : pagina + 2; }

void MostraPaginaExportacao(JanelaModelo& janela, int pagina) {
    const int folha = FolhaPaginaExportacao(pagina);
    if (folha > janela.Grade().NumSheets()) return;
    if (janela.PlanilhaAtual != kFolhaRelatorio) janela.PressionaPlanilha(kFolhaRelatorio);
    // The state is tested again because pressing the button need not have switched the window;
    // without this test the grid would move to a report sheet while the window still counts as
    // showing another one.
    if (janela.PlanilhaAtual != kFolhaRelatorio) return;
    janela.Grade().SetSheet(folha);
    AtualizaLegendaPaginas(janela);
}

void AtualizaLegendaPaginas(JanelaModelo& janela) {
    const planilha::Pasta& g = janela.Grade();
    static const std::string kPagina = " - Página ";
    if (g.NumSheets() <= kFolhaAuxiliar && janela.Legenda().find(kPagina) == std::string::npos) return;
    const std::string nome = NomeArquivoModelo(janela);
    std::string legenda = janela.Tag() + (nome.empty() ? std::string("Padrão Bruvi") : nome) + "]";
    const int folha = g.Sheet();
    if (g.NumSheets() > kFolhaAuxiliar && folha > kFolhaEstrutura)
        legenda += kPagina + std::to_string(folha == kFolhaRelatorio ? 1 : folha - 2);
    if (legenda != janela.Legenda()) janela.DefineLegenda(legenda);
}

int ModoModeloTransferencia(Sessao& sessao, const planilha::Pasta& pasta, int janela) {
    const long linha = janela == kJanelaImportacao ? 3 : 2;
    return TipoCodigosModelo(sessao, pasta, linha, linha);
}

void ExecutaImportacaoModelo(ShellRelatorio& shell, long& linhas) {
    Sessao& s = shell.S();
    JanelaModelo& janela = shell.Janela();
    planilha::Pasta& g = janela.Grade();
    const ParametrosRelatorio p = s.ParametrosRelatorio;
    janela.EmExecucao = true;
    ControleImportacao controle;
    // Each call lets pending events run and then reports EmExecucao, so a handler that clears the
    // flag ends the import. Parar points at the window's own flag, which keeps a stop request
    // visible to the run while it works.
    controle.Continua = [&] {
        ProcessaEventos(s);
        return janela.EmExecucao;
    };
    controle.Parar = &janela.PararExecucao;
    const ModeloImportacao modelo = MontaModeloImportacao(p.Modo, ColunasModeloImportacao(g));
    const ResultadoImportacao r = ImportaArquivo(s, modelo, p, &controle);
    janela.EmExecucao = false;
    const int n = EscreveResultadoImportacao(g, p.Modo, r);
    // Only a run that put rows on the result sheet marks the report as filled and finished. With
    // no rows, message 1423 appears unless the result is Confirmado or its end is MesFechado or
    // Ocupada.
    if (n > 0) {
        s.ModeloExecucao.RelatorioComLinhas = true;
        s.ModeloExecucao.RelatorioFinalizado = true;
        linhas = n;
    } else if (!r.Confirmado && r.Fim != FimImportacao::MesFechado && r.Fim != FimImportacao::Ocupada) {
        Mostra(s, 1423);
    }
}

void ExecutaExportacaoModelo(ShellRelatorio& shell, long& linhas, ArquivoExportacao& guardadas) {
    // Emptied before the run, so that one ending without lines cannot leave the previous run's
    // lines for GravaExportacaoModelo to save.
    guardadas.Limpa();
    Sessao& s = shell.S();
    JanelaModelo& janela = shell.Janela();
    planilha::Pasta& g = janela.Grade();
    const ParametrosRelatorio p = s.ParametrosRelatorio;
    janela.EmExecucao = true;
    ResultadoExportacao r = MontaLinhasExportacao(
        s, p.Modo, ColunasModeloExportacao(g), p,
        [&] {
            ProcessaEventos(s);
            return janela.EmExecucao;
        },
        &guardadas);
    janela.EmExecucao = false;
    if (r.Total == 0) {
        guardadas.Limpa();
        return;
    }
    // a page never holds more rows than the sheet has
    const long porPagina = LimiteLinhasRelatorio(s);
    // r.Linhas holds the lines kept for the pages and r.Total counts those of the whole run; the
    // difference tells whether some were left out. `linhas` then receives the rows of page 1 only:
    // 2500 lines at 1000 a page give 1000.
    EscrevePaginasExportacao(s, g, r.Linhas, static_cast<int>(porPagina), r.Total);
    linhas = static_cast<long>(std::min<size_t>(r.Linhas.size(), static_cast<size_t>(porPagina)));
    s.ModeloExecucao.RelatorioComLinhas = true;
    s.ModeloExecucao.RelatorioFinalizado = true;
}

bool GravaExportacaoModelo(Sessao& sessao, const planilha::Pasta& pasta, ArquivoExportacao& guardadas,
                           const std::string& caminho) {
    if (guardadas.Linhas() == 0) {
        planilha::GravaModeloTexto(pasta, caminho);
        return true;
    }
    if (!guardadas.Grava(caminho)) {
        Mostra(sessao, 21, caminho);
        return false;
    }
    return true;
}

}  // namespace ledra
