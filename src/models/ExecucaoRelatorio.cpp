/*
 * Prepares, fills and closes a report sheet built from a template in the same workbook.
 * IniciaRelatorio records the template's size, heights and widths in the session's ModeloExecucao
 * and copies the template to the report sheet; CopiaLinhaModelo then uses those records for each
 * added row, and FinalizaRelatorio sets the print area and expands the codes in header and footer.
 * Many workbook calls act on the active sheet, so the SetSheet calls and their order matter.
 */
#include "models/ExecucaoRelatorio.h"

#include <algorithm>
#include <cctype>

#include "core/Codigos.h"
#include "data/Empresa.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

// Reads the company again; a company that cannot be read leaves the session's data as it was.
void LeEmpresaDeNovo(Sessao& sessao) {
    try {
        LeEmpresa(sessao);
    } catch (const std::exception&) {
    }
}

}  // namespace

void CopiaConfiguracaoImpressao(Sessao& sessao, planilha::Pasta& grade, bool comCabecalho, int folhaOrigem,
                                int folhaDestino) {
    // Zero or a negative number stands for the default sheet: structure as source, report as
    // destination.
    if (folhaOrigem <= 0) folhaOrigem = kFolhaEstrutura;
    if (folhaDestino <= 0) folhaDestino = kFolhaRelatorio;
    grade.SetSheet(folhaOrigem);
    // Taken as a copy, and the grid lines read with it, because the next SetSheet changes the
    // sheet these calls refer to.
    const planilha::ConfiguracaoImpressao origem = grade.Impressao();
    const bool grelha = grade.ShowGridLines();
    grade.SetSheet(folhaDestino);
    // A reference, so the assignments below write straight into the destination sheet's settings.
    planilha::ConfiguracaoImpressao& destino = grade.Impressao();
    if (comCabecalho) {
        destino.cabecalho = origem.cabecalho;
        destino.rodape = origem.rodape;
    }
    destino.margemInferior = origem.margemInferior;
    destino.paisagem = origem.paisagem;
    destino.margemRodape = origem.margemRodape;
    destino.centraHorizontal = origem.centraHorizontal;
    destino.margemCabecalho = origem.margemCabecalho;
    destino.margemEsquerda = origem.margemEsquerda;
    destino.imprimeCabecalhoLinhas = origem.imprimeCabecalhoLinhas;
    destino.imprimeCabecalhoColunas = origem.imprimeCabecalhoColunas;
    destino.margemSuperior = origem.margemSuperior;
    destino.centraVertical = origem.centraVertical;
    destino.margemDireita = origem.margemDireita;
    destino.imprimeGrade = origem.imprimeGrade;
    grade.SetShowGridLines(grelha);
    destino.papel = origem.papel;
    ProcessaEventos(sessao);
    // The scale goes through its own call and lands on the destination, which is left as the
    // active sheet.
    grade.SetPrintScale(origem.escala, origem.ajustaPaginas, origem.paginasAltura, origem.paginasLargura);
}

void IniciaRelatorio(Sessao& sessao, planilha::Pasta& grade, long linhas, long colunas, bool semProgresso) {
    // 1.
    LeEmpresaDeNovo(sessao);
    try {
        PosicionaFonte(sessao);
    } catch (const std::exception&) {
    }
    // 2. the template bookkeeping
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    // Clamped before use, since the two numbers size the tables below and bound the loops.
    linhas = std::clamp<long>(linhas, 1, kUltimaLinhaPlanilha);
    colunas = std::clamp<long>(colunas, 1, kUltimaColunaPlanilha);
    m.LinhaInicialModelo = linhas;
    m.ColunasModelo = colunas;
    // One extra entry lets row r use index r; entry 0 is not used. The widths follow the same
    // rule.
    m.AlturasLinhaModelo.assign(static_cast<size_t>(linhas) + 1, 0);
    m.LargurasColunaModelo.assign(static_cast<size_t>(colunas) + 1, 0);
    m.RelatorioFinalizado = false;
    std::vector<bool> ocultas(static_cast<size_t>(colunas) + 1, false);
    if (grade.NumSheets() < kFolhaAuxiliar) grade.SetNumSheets(kFolhaAuxiliar);

    // 3.
    if (!semProgresso) AbreProgresso(sessao, 0, "");
    // 4.
    grade.SetRepaint(false);
    // Header height, row heights and column widths are read from the active sheet, so all are
    // taken here, before the switch to the report sheet.
    grade.SetSheet(kFolhaEstrutura);
    ProcessaEventos(sessao);
    const int alturaCabecalho = grade.HdrHeight();
    // 5.
    for (long r = 1; r <= linhas; ++r) m.AlturasLinhaModelo[static_cast<size_t>(r)] = grade.RowHeight(static_cast<int>(r));
    for (long c = 1; c <= colunas; ++c) {
        m.LargurasColunaModelo[static_cast<size_t>(c)] = grade.ColWidthTwips(static_cast<int>(c));
        ocultas[static_cast<size_t>(c)] = grade.ColHidden(static_cast<int>(c));
    }
    // 6.
    CopiaConfiguracaoImpressao(sessao, grade, true, 0, 0);
    // 7.
    grade.SetSheet(kFolhaRelatorio);
    // The whole sheet is cleared, not just the template's area, so that no row of an earlier and
    // longer report remains.
    grade.ClearRange(1, 1, kUltimaLinhaPlanilha, kUltimaColunaPlanilha, planilha::LimpaTudo);
    // 8.
    grade.CopyRangeEx(kFolhaRelatorio, 1, 1, static_cast<int>(linhas), static_cast<int>(colunas), grade,
                      kFolhaEstrutura, 1, 1, static_cast<int>(linhas), static_cast<int>(colunas));
    // 9.
    grade.SetHdrHeight(alturaCabecalho);
    grade.SetMaxCol(static_cast<int>(colunas));
    for (long c = 1; c <= colunas; ++c) {
        grade.SetColWidthTwips(static_cast<int>(c), static_cast<int>(m.LargurasColunaModelo[static_cast<size_t>(c)]));
        grade.SetColHidden(static_cast<int>(c), ocultas[static_cast<size_t>(c)]);
    }
    for (long r = 1; r <= linhas; ++r)
        grade.SetRowHeight(static_cast<int>(r), static_cast<int>(m.AlturasLinhaModelo[static_cast<size_t>(r)]));
    // 10. no row page break is left
    for (int quebra = grade.NextRowPageBreak(0); quebra > 0; quebra = grade.NextRowPageBreak(0))
        grade.RemoveRowPageBreak(quebra);
}

long LimiteLinhasRelatorio(const Sessao& sessao) {
    // A limit of 0 or less becomes 1, and one beyond the sheet becomes its last row.
    return std::clamp<long>(sessao.MaxLinhasRelatorio, 1, kUltimaLinhaPlanilha);
}

bool CopiaLinhaModelo(Sessao& sessao, planilha::Pasta& grade, long linhaModelo, long linha) {
    const ModeloEmExecucao& m = sessao.ModeloExecucao;
    // Out of range nothing is copied and the caller gets false. The bound on linhaModelo also
    // keeps the index inside the height table that IniciaRelatorio filled.
    if (linha < 1 || linha > kUltimaLinhaPlanilha || linhaModelo < 1 || linhaModelo > m.LinhaInicialModelo) return false;
    const int c2 = static_cast<int>(std::max<long>(m.ColunasModelo, 1));
    grade.CopyRangeEx(kFolhaRelatorio, static_cast<int>(linha), 1, static_cast<int>(linha), c2, grade, kFolhaEstrutura,
                      static_cast<int>(linhaModelo), 1, static_cast<int>(linhaModelo), c2);
    // The height is set on the active sheet, so the report sheet is made active when it is not,
    // and the caller's sheet is put back afterwards.
    const int folha = grade.Sheet();
    if (folha != kFolhaRelatorio) grade.SetSheet(kFolhaRelatorio);
    grade.SetRowHeight(static_cast<int>(linha), static_cast<int>(m.AlturasLinhaModelo[static_cast<size_t>(linhaModelo)]));
    if (folha != kFolhaRelatorio) grade.SetSheet(folha);
    return true;
}

void FinalizaRelatorio(Sessao& sessao, planilha::Pasta& grade, long ultimaLinha) {
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    // 1.
    if (sessao.ParametrosRelatorio.Relatorio == 117) m.LinhaInicialModelo = 4;
    ultimaLinha = std::min<long>(ultimaLinha, kUltimaLinhaPlanilha);
    // 2. an empty report
    if (ultimaLinha < m.LinhaInicialModelo && !m.RelatorioComLinhas) {
        m.RelatorioFinalizado = false;
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(2069);
        grade.SetSheet(kFolhaEstrutura);
    } else {
        // 3.
        grade.SetSheet(kFolhaRelatorio);
        ExpandeCabecalhoRodape(sessao, 1, grade, true);
        ExpandeCabecalhoRodape(sessao, 2, grade, true);
        const int ultima = static_cast<int>(std::max<long>(ultimaLinha, 1));
        // Print area and print titles are both taken from the current selection, so each selection
        // must come right before its call. Row 1 becomes the repeated title.
        grade.SetSelection(1, 1, ultima, static_cast<int>(std::max<long>(m.ColunasModelo, 1)));
        grade.SetPrintAreaFromSelection();
        grade.SetSelection(1, 1, 1, kUltimaColunaPlanilha);
        grade.SetPrintTitlesFromSelection();
        const int linhaCursor = static_cast<int>(std::clamp<long>(m.LinhaInicialModelo, 1, kUltimaLinhaPlanilha));
        grade.SetSelection(linhaCursor, 1, linhaCursor, 1);
        grade.SetRepaint(true);
        grade.SetActiveCell(2, 1);
        grade.ShowActiveCell();
        grade.SetMaxRow(ultima);
        m.RelatorioFinalizado = true;
    }
    // 4.
    ProcessaEventos(sessao);
}

std::string ExpandeCodigosCabecalho(Sessao& sessao, std::string texto) {
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    int substituicoes = 0;
    // The search restarts at the beginning after each replacement, so codes inside an inserted
    // value are expanded too; the count stops a value that keeps producing new codes.
    for (size_t i = texto.find('{'); i != std::string::npos && substituicoes < kMaximoSubstituicoesTexto;
         i = texto.find('{'), ++substituicoes) {
        size_t j = texto.find('}');
        bool ajustado = false;
        // A code has at most 4 characters between the braces. Without a usable closing brace, the
        // opening one and the next 4 characters are taken: in "{G05 x" the code is "G05 " and
        // "{G05 " is replaced.
        if (j == std::string::npos || j < i || j > i + 5) {
            j = i + 5;
            ajustado = true;
        }
        std::string codigo = texto.substr(i + 1, std::min<size_t>(j - i - 1, 4));
        for (char& c : codigo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        long numero = 0;
        {
            // Reads the number after the letter, skipping spaces, so "G5", "G 5" and "G05" all
            // give 5.
            size_t k = 1;
            while (k < codigo.size() && codigo[k] == ' ') ++k;
            for (; k < codigo.size() && std::isdigit(static_cast<unsigned char>(codigo[k])); ++k)
                numero = numero * 10 + (codigo[k] - '0');
        }
        std::string valor;
        if (!codigo.empty() && codigo[0] == 'G' && numero == 5) {
            // For G5 the first page is lowered by one during the expansion, 10 becoming 9, and put
            // back afterwards, also when the expansion throws.
            const long pagina = p.PaginaInicial;
            --p.PaginaInicial;
            try {
                valor = ExpandeCodigo(sessao, codigo, true);
            } catch (...) {
                p.PaginaInicial = pagina;
                throw;
            }
            p.PaginaInicial = pagina;
        } else {
            valor = ExpandeCodigo(sessao, codigo, true);
        }
        // A leading apostrophe is dropped from the value before it goes into the text.
        if (!valor.empty() && valor[0] == '\'') valor.erase(0, 1);
        // In a header or footer "&" starts a formatting code, so a literal one is doubled: "A & B"
        // becomes "A && B".
        std::string dobrado;
        for (char c : valor) {
            dobrado += c;
            if (c == '&') dobrado += '&';
        }
        const size_t quantos = ajustado ? 5 : j - i + 1;
        texto.replace(i, std::min(quantos, texto.size() - i), dobrado);
    }
    return texto;
}

void ExpandeCabecalhoRodape(Sessao& sessao, int qual, planilha::Pasta& grade, bool manterTitulos) {
    // The company is read again first, so the codes are expanded with its current data where it
    // can be read.
    LeEmpresaDeNovo(sessao);
    const std::string original = qual == 1 ? grade.PrintHeader() : grade.PrintFooter();
    const std::string expandido = ExpandeCodigosCabecalho(sessao, original);
    if (qual == 1) grade.SetPrintHeader(expandido);
    else grade.SetPrintFooter(expandido);
    // Without manterTitulos row 1 is set as the print title, which also moves the selection there.
    // FinalizaRelatorio passes true because it sets the titles itself.
    if (!manterTitulos) {
        grade.SetSelection(1, 1, 1, kUltimaColunaPlanilha);
        grade.SetPrintTitlesFromSelection();
    }
}

}  // namespace ledra
