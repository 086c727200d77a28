/*
 * Turns a three-row pre-structure into a structure with one row per chosen account, and a built
 * structure into a finished statement. GeraRelatorioDemonstra picks the mode from the structure's
 * row count and runs Montagem or Geracao through MontaRelatorioDemonstra. Both modes first read
 * the books into plain memory, release the reads with CedeLeiturasSessao and only then fill the
 * sheet. The report sheet doubles as the source: once IniciaRelatorio has run, the template or
 * structure rows are read from it while rows are written. The outcome travels back in `contagem`,
 * the last row written, where 0 means that nothing is to be shown.
 */
#include "models/ModeloDemonstra.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Codigos.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/ApoioModelos.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace campos = db::campos;

namespace {

using ParadaDemonstra = ParadaModelo;

// Row headings of rows 1 to 3, indexed by row minus one. The built-in model and
// RestauraPreEstrutura share them, so a restored pre-structure carries the same headings as a new
// one.
const char* const kTitulosPreEstrutura[] = {"Título", "Sintética", "Analítica"};

// A row that names no account: its account codes have nothing to read (the month arrays are
// emptied and the chart has no current row), instead of the previous row's account.
void SemContaNaLinha(Sessao& s) {
    for (auto* a : {&s.SaldoAcumuladoMes, &s.DebitoMes, &s.CreditoMes, &s.SaldoMes, &s.PrevistoMes, &s.MovimentoMes})
        a->fill(0);
    db::Tabela& plano = *s.Fonte.TabPlano;
    // Stepping past the last record is what leaves the chart without a current row. An empty table
    // has no last record to go to, so it is skipped.
    if (!plano.Vazia()) {
        plano.MoveLast();
        plano.MoveNext();
    }
}

// Puts the pre-structure back from the template rows the build kept on the report sheet.
void RestauraPreEstrutura(planilha::Pasta& g, long ultimaEscrita) {
    // Rows 1 to 3 are overwritten by the copy, so only the rows from 4 down to the last one
    // written need clearing, formats included.
    g.SetSheet(kFolhaEstrutura);
    if (ultimaEscrita > 3) g.ClearRange(4, 1, static_cast<int>(ultimaEscrita), kColunasDemonstra, planilha::LimpaTudo);
    g.CopyRangeEx(kFolhaEstrutura, 1, 1, 3, kColunasDemonstra, g, kFolhaRelatorio, 1, 1, 3, kColunasDemonstra);
    g.SetSheet(kFolhaRelatorio);
    // The heights are set apart from the cell copy and are read while the report sheet is the
    // current one. Index 0 is a filler that lets the row number be the index.
    int alturas[4] = {0, g.RowHeight(1), g.RowHeight(2), g.RowHeight(3)};
    g.SetSheet(kFolhaEstrutura);
    for (int r = 1; r <= 3; ++r) {
        g.SetRowHeight(r, alturas[r]);
        g.SetRowText(r, kTitulosPreEstrutura[r - 1]);
    }
    // Three rows is the mark of a pre-structure: with this count the next run of
    // GeraRelatorioDemonstra builds again instead of generating.
    g.SetMaxRow(3);
}

// An account of the build as read: its texts, or `achada` false when it is no longer in the chart.
struct ContaMontada {
    bool achada = false;
    std::string deletado, reduzido, tipo, natureza, conta, descricao, flagCentro;
};

// The selected accounts, read in one read and let go: the rows are then written holding none, so a
// save of another station waits only for the read, however long the sheet takes to fill. The walk
// stops at the account that would no longer fit (`cabem` accounts found).
std::vector<ContaMontada> LeContasMontagem(Sessao& sessao, const ContasRelatorio& contas, long cabem) {
    // Entry i belongs to contas.Reduzidos[i], found or not, because Montagem indexes the result by
    // the same i. Only found accounts count towards `cabem`: with room for 3 and the second
    // account missing, four entries are read.
    std::vector<ContaMontada> lidas;
    lidas.reserve(contas.Reduzidos.size());
    long achadas = 0;
    for (size_t i = 0; i < contas.Reduzidos.size() && achadas < cabem; ++i) {
        ContaMontada& c = lidas.emplace_back();
        // The lookup here goes by the reduced code with mode 2, while LeLinhasGeracao looks up the
        // account number with mode 1. A failed lookup leaves its entry in place with `achada`
        // false, so the later entries keep their index.
        if (!LocalizaConta(sessao, db::Valor(contas.Reduzidos[i]), 2, true)) continue;
        const TabelaPtr& t = sessao.Fonte.TabPlano;
        c.achada = true;
        c.deletado = TextoDoCampo(t, campos::Plano::Deletado);
        c.reduzido = TextoDoCampo(t, campos::Plano::Reduzido);
        c.tipo = TextoDoCampo(t, campos::Plano::Tipo);
        c.natureza = TextoDoCampo(t, campos::Plano::Natureza);
        c.conta = TextoDoCampo(t, campos::Plano::Conta);
        c.descricao = TextoDoCampo(t, campos::Plano::Descricao);
        c.flagCentro = TextoDoCampo(t, campos::Plano::FlagCentro);
        ++achadas;
    }
    CedeLeiturasSessao(sessao);
    return lidas;
}

// `linha` is the last row written and starts at 1 for the headings, so the first account found
// goes to row 2. It is also what the failure paths hand to RestauraPreEstrutura to know how far to
// clear.
void Montagem(Sessao& sessao, JanelaModelo& janela, const std::function<bool()>& continua, long& contagem) {
    planilha::Pasta& g = janela.Grade();
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    const long limite = LimiteLinhasRelatorio(sessao);
    long linha = 1;
    bool iniciada = false;
    try {
        ContasRelatorio contas;
        const long n = SelecionaContasRelatorio(sessao, contas);
        if (n < 1) throw ParadaDemonstra{2069};
        if (g.NumSheets() < kFolhaAuxiliar) g.SetNumSheets(kFolhaAuxiliar);
        // Clearing begins at column 3, so columns 1 and 2 of the auxiliary sheet keep their
        // values; column 1 holds the stamp that NovoModeloDemonstra empties.
        g.ClearRangeS(kFolhaAuxiliar, 1, 3, 16000, kUltimaColunaPlanilha, planilha::LimpaValores);
        GravaChavesAuxiliar(g, static_cast<int>(limite), contas);
        TrocaOpcoesModelo(sessao, true, g);
        // The closing block goes 9 rows below the last account (unless option 43): the accounts
        // stop where it still fits on the sheet.
        const long ultimaConta = sessao.ParametrosRelatorio.OpcoesRelatorio[43] == 1
                                     ? limite
                                     : std::min<long>(limite, kUltimaLinhaPlanilha - 9);
        IniciaRelatorio(sessao, g, 3, kColunasDemonstra);
        // Set only once IniciaRelatorio has returned. A stop before this point, such as an empty
        // selection, leaves the structure as it was; restoring then would copy over it from a
        // report sheet that may not hold the templates yet.
        iniciada = true;
        CedeLeiturasSessao(sessao);
        const std::vector<ContaMontada> lidas = LeContasMontagem(sessao, contas, ultimaConta - linha);
        g.SetSheet(kFolhaEstrutura);
        // The rows stop being templates, so their named headings give way to plain row numbers.
        // RestauraPreEstrutura puts the names back if the build fails.
        for (int r = 1; r <= 3; ++r) g.SetRowText(r, std::to_string(r));
        janela.EmExecucao = true;
        if (janela.FocaGrade) janela.FocaGrade();
        long k = 0;
        for (long i = 0; i < n; ++i) {
            if (!continua()) throw ParadaDemonstra{1213};
            // Reaching the limit is no failure: the message is shown and the accounts written so
            // far remain as the structure. This test also guards the index below, because `lidas`
            // stops growing exactly when this many accounts have been found.
            if (linha >= ultimaConta) {
                MostraMensagemModelo(sessao, 65, std::to_string(ultimaConta));
                break;
            }
            // Accounts that are missing from the chart count as progress too, so the percentage
            // follows the selection: the first of four gives 25.
            ++k;
            const ContaMontada& c = lidas[static_cast<size_t>(i)];
            if (!c.achada) continue;
            AtualizaProgresso(sessao, std::floor(static_cast<double>(k) / n * 100), "Enviando conta: " + c.conta);
            ++linha;
            // The value is both the template's row on the report sheet and the index of its
            // height. Any type other than "S" takes the analytic template.
            const int modelo = c.tipo == "S" ? 2 : 3;
            const int r = static_cast<int>(linha);
            // The format comes from the copy on the report sheet because the structure's own rows
            // 2 and 3 are overwritten by the first two accounts. Copying from the structure would
            // give later accounts an already filled row as template.
            g.CopyRangeEx(kFolhaEstrutura, r, 1, r, kColunasDemonstra, g, kFolhaRelatorio, modelo, 1, modelo,
                          kColunasDemonstra);
            g.SetSheet(kFolhaEstrutura);
            g.SetRowHeight(r, static_cast<int>(m.AlturasLinhaModelo[static_cast<size_t>(modelo)]));
            // Only the values go and the template's format stays. Columns 1 to 7 are then filled
            // from the account, and the rest stay empty for the user's codes.
            g.ClearRange(r, 1, r, kColunasDemonstra, planilha::LimpaValores);
            g.SetTextRC(r, 1, c.deletado == "S" ? "S" : "");
            g.SetTextRC(r, 2, c.reduzido);
            g.SetTextRC(r, 3, c.tipo);
            g.SetTextRC(r, 4, c.natureza);
            // The trimmed account number in column 5 is the key by which LeLinhasGeracao later
            // finds the account of this row.
            g.SetTextRC(r, 5, TiraEspacos(c.conta));
            g.SetTextRC(r, 6, c.descricao);
            g.SetTextRC(r, 7, c.flagCentro == "S" ? "°" : "");
        }
        contagem = linha;
        g.SetSheet(kFolhaEstrutura);
        // One empty row is kept after the last account. GeraRelatorioDemonstra measures the
        // closing block from this count.
        g.SetMaxRow(static_cast<int>(linha) + 1);
        g.SetSelection(1, 1, 1, kUltimaColunaPlanilha);
        // The print titles are taken from the current selection, so row 1 is selected first and
        // the selection goes back to the first cell afterwards.
        g.SetPrintTitlesFromSelection();
        g.SetSelection(1, 1, 1, 1);
    } catch (const ParadaDemonstra& p) {
        // Only the empty selection is reported here; a stop through `continua` ends without a
        // message from this function.
        if (p.mensagem == 2069) MostraMensagemModelo(sessao, 2069);
        if (iniciada) RestauraPreEstrutura(g, linha);
        contagem = 0;
    } catch (const std::exception& e) {
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
        if (iniciada) RestauraPreEstrutura(g, linha);
        contagem = 0;
    }
}

// A structure row as generated: its cells with codes, and the codes' failure that stopped the
// generation at one of its columns (the cells before it are written).
struct LinhaGerada {
    // Cells without an entry are not written by Geracao.
    std::vector<CelulaLida> celulas;
    std::optional<ErroTextoCodigos> erro;
    int colunaDoErro = 0;
};

// The codes of the structure's rows 2 to `ultima` expanded, each row over its account's figures, in
// one read of the books that is then let go: the sheet is written afterwards holding none, so a
// save of another station waits only for the read and goes in wholly before or after it, and the
// rows always add up together. The rows are read from the report sheet, which holds the
// structure's rows since the report began. A row whose codes fail ends the reading there.
std::vector<LinhaGerada> LeLinhasGeracao(Sessao& sessao, planilha::Pasta& g, int ultima) {
    // Entry 0 stands for sheet row 2, so Geracao finds the row it calls i + 1 at index i - 1. The
    // list may be shorter than asked when a row's codes fail, and that row is then its last entry.
    std::vector<LinhaGerada> lidas;
    lidas.reserve(static_cast<size_t>(std::max(ultima - 1, 0)));
    for (int r = 2; r <= ultima; ++r) {
        LinhaGerada& l = lidas.emplace_back();
        const std::string conta = TiraEspacos(g.TextSRC(kFolhaRelatorio, r, 5));
        // The text of column 5 need not be an account: a closing line such as "{E010}, {G078}"
        // also lands here, finds no account and is expanded with zeroed months.
        const bool temConta = !conta.empty() && LocalizaConta(sessao, db::Valor(conta), 1, true);
        // The months must be loaded, or emptied, before the columns are walked, since the codes
        // below are expanded over whatever the session holds at that moment.
        if (temConta) CarregaMesesConta(sessao, 0);
        else SemContaNaLinha(sessao);
        for (int coluna = 1; coluna <= kColunasDemonstra; ++coluna) {
            const std::string s = TiraEspacos(g.TextSRC(kFolhaRelatorio, r, coluna));
            const size_t p = s.find('{');
            if (p == std::string::npos) continue;
            CelulaLida c;
            c.coluna = coluna;
            // Six characters is the length of a lone code such as "{E010}", which can yield a true
            // number. Anything longer, such as "{E010}, {G078}" with 14 characters, is expanded as
            // text.
            if (s.size() == 6) {
                const std::string codigo = s.substr(p + 1, 4);
                const std::string v = ExpandeCodigo(sessao, codigo, false);
                const bool letraP = !codigo.empty() && std::toupper(static_cast<unsigned char>(codigo[0])) == 'P';
                // The number is passed through the session, so it must be taken before another
                // code is expanded, as each numeric code overwrites ValorRetorno.
                if (sessao.CodigoNumerico) {
                    c.numero = true;
                    c.valor = sessao.ValorRetorno;
                } else if (!temConta && letraP) {
                    // the group shares of a row without account: no account, no share
                    const int item = static_cast<int>(ValorTexto(codigo.substr(1), -1));
                    // For "P093" the item is 93 and the cell is written as a number. For other P
                    // codes it is written as text that was never filled in, which replaces the
                    // code.
                    c.numero = item == 93 || item == 94;
                } else if (!v.empty()) {
                    c.texto = v;
                } else {
                    continue;
                }
            } else {
                try {
                    c.texto = ExpandeTexto(sessao, s);
                } catch (const ErroTextoCodigos& e) {
                    // The failure is stored instead of thrown on, so that the reads are still
                    // released below and Geracao can write the cells before it, then raise it at
                    // the right row.
                    l.erro = e;
                    l.colunaDoErro = coluna;
                    break;
                }
            }
            l.celulas.push_back(std::move(c));
        }
        if (l.erro) break;
    }
    CedeLeiturasSessao(sessao);
    return lidas;
}

// Each pass handles structure row i + 1, so n passes cover rows 2 to n + 1. With n = 20 and a
// limit of 10, rows 2 to 10 are read and written, and the tenth pass stops with message 65. The
// rows done by then are still finished as a report.
void Geracao(Sessao& sessao, JanelaModelo& janela, EstadoDemonstra& estado, const std::function<bool()>& continua,
             long& contagem) {
    planilha::Pasta& g = janela.Grade();
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    const long limite = LimiteLinhasRelatorio(sessao);
    g.SetSheet(kFolhaEstrutura);
    const int n = g.MaxRow();
    estado.LinhasOcultas.clear();
    // Noted while the structure is the current sheet and before the report begins; the same rows
    // are hidden again once FinalizaRelatorio is done.
    for (int r = 1; r <= n; ++r)
        if (g.RowHidden(r)) estado.LinhasOcultas.push_back(r);
    long linha = 1;
    int coluna = 0;
    try {
        IniciaRelatorio(sessao, g, n + 1, kColunasDemonstra);
        // the company read for the report's start is let go before the sheet's rows are read
        CedeLeiturasSessao(sessao);
        // the rows written before the row limit stops the run: rows 2 to limite
        const std::vector<LinhaGerada> lidas =
            LeLinhasGeracao(sessao, g, static_cast<int>(std::min<long>(n + 1, limite)));
        janela.EmExecucao = true;
        if (janela.FocaGrade) janela.FocaGrade();
        for (int i = 1; i <= n; ++i) {
            if (!continua()) throw ParadaDemonstra{1213};
            if (linha >= limite) {
                MostraMensagemModelo(sessao, 65, std::to_string(limite));
                break;
            }
            AtualizaProgresso(sessao, std::floor(static_cast<double>(i) / n * 100),
                              "Alterando linha número " + std::to_string(i));
            ++linha;
            const int r = static_cast<int>(linha);
            // The row copy comes first and the expanded cells go on top of it. In the opposite
            // order the copy could put the codes back over their values.
            CopiaLinhaModelo(sessao, g, r, r);
            // Set from the first row on and taken back by each failure path. The caller needs it
            // together with RelatorioFinalizado before it stamps the report as generated.
            m.RelatorioComLinhas = true;
            const LinhaGerada& l = lidas[static_cast<size_t>(i - 1)];
            for (const CelulaLida& c : l.celulas) {
                if (c.numero) g.SetNumberSRC(kFolhaRelatorio, r, c.coluna, c.valor);
                else g.SetTextSRC(kFolhaRelatorio, r, c.coluna, c.texto);
            }
            // Raised only after the row's earlier cells are written. The column is kept aside
            // first because the handler names row and column in the error log.
            if (l.erro) {
                coluna = l.colunaDoErro;
                throw *l.erro;
            }
        }
        contagem = linha;
        FinalizaRelatorio(sessao, g, linha);
        for (int r : estado.LinhasOcultas) g.SetRowHidden(r, true);
    } catch (const ParadaDemonstra&) {
        // A stop by the user is no error, so nothing is logged; the zero count keeps the caller
        // from switching to the report sheet.
        m.RelatorioComLinhas = false;
        contagem = 0;
    } catch (const ErroTextoCodigos& e) {
        m.RelatorioComLinhas = false;
        if (sessao.Erros)
            sessao.Erros->RegistraErro(ErroTextoCodigos::numero, "Estrutura, linha " + std::to_string(linha) +
                                                                      ", coluna " + std::to_string(coluna) + ": " +
                                                                      e.what());
        contagem = 0;
    } catch (const std::exception& e) {
        m.RelatorioComLinhas = false;
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
        contagem = 0;
    }
}

}  // namespace

// The sample values exist to show the formats: Montagem copies a template row and then clears its
// values. Bold and number format act on the current selection, so each is preceded by its own
// SetSelection.
std::shared_ptr<planilha::Pasta> ModeloInternoDemonstra() {
    auto p = PastaModeloVazia("Demonstra.Dtt");
    const char* titulos[] = {"Del", "Reduzido", "Tp", "Nat", "Nº Conta", "Descrição", "Cc", "Saldo Inicial",
                             "Saldo Atual", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                             "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", "Total"};
    // Only 22 of the 25 columns get a heading; the last three stay free, though they take the bold
    // and number formats as well.
    for (int c = 1; c <= 22; ++c) p->SetTextRC(1, c, titulos[c - 1]);
    p->SetSelection(1, 1, 1, kColunasDemonstra);
    p->SetFontBold(true);
    for (int r = 2; r <= 3; ++r) {
        p->SetTextRC(r, 1, "S");
        p->SetNumberRC(r, 2, 10099);
        p->SetTextRC(r, 3, r == 2 ? "S" : "A");
        p->SetTextRC(r, 4, r == 2 ? "C" : "D");
        p->SetTextRC(r, 5, r == 2 ? "1.1.1" : "1.1.2");
        p->SetTextRC(r, 6, r == 2 ? "Exemplo para Sintéticas" : "Exemplo para Analíticas");
        p->SetTextRC(r, 7, "°");
        // The signs alternate so that both halves of the number format can be seen: column 8 shows
        // 999999999 and column 9 the same amount negative, in red.
        for (int c = 8; c <= 22; ++c) p->SetNumberRC(r, c, c % 2 == 0 ? 999999999 : -999999999);
        p->SetSelection(r, 8, r, kColunasDemonstra);
        p->SetNumberFormat("#,##0.00;[Red]-#,##0.00");
    }
    p->SetSelection(2, 1, 2, kColunasDemonstra);
    p->SetFontBold(true);
    p->SetSelection(1, 1, 1, 1);
    for (int r = 1; r <= 3; ++r) p->SetRowText(r, kTitulosPreEstrutura[r - 1]);
    p->SetMaxRow(3);
    p->SetMaxCol(kColunasDemonstra);
    return p;
}

// The window's sheet and the grid's current sheet must both be the structure before its row count
// is trusted, since MaxRow answers for the grid's current sheet. The listed tools change only at
// access level 1, while the four grid properties follow the structure at any level.
void AtualizaFerramentasEstrutura(JanelaModelo& janela) {
    planilha::Pasta& g = janela.Grade();
    if (janela.PlanilhaAtual == kFolhaEstrutura && g.Sheet() == kFolhaEstrutura) {
        const bool montada = g.MaxRow() > 3;
        if (janela.NivelAcesso == 1)
            for (int n : {2, 23, 24, 30, 31, 32, 33, 34}) janela.HabilitaFerramenta(IdFerramentaModelo(n), montada);
        for (int prop : {23, 112, 27, 26}) g.SetProp(prop, montada);
    }
    janela.HabilitaFerramenta("ID_26", janela.PlanilhaAtual == kFolhaEstrutura && janela.NivelAcesso == 1);
}

void RestauraLinhasEstrutura(JanelaModelo& janela) {
    planilha::Pasta& g = janela.Grade();
    const CarimboModelo c = LeCarimbo(g);
    if (!c.Chave.empty() || g.Sheet() != kFolhaEstrutura) return;
    // The stamp's number is brought into 0 to 16384 before the conversion to int: 20000 becomes
    // 16384, and 0 leaves the present row count alone.
    const int linhas = static_cast<int>(std::clamp(c.Linhas, 0.0, 16384.0));
    if (linhas >= 1) g.SetMaxRow(linhas);
}

void TrocaPlanilhaDemonstra(Sessao& sessao, JanelaModelo& janela, int n) {
    planilha::Pasta& g = janela.Grade();
    // Asking for the sheet already on show does nothing. GeraRelatorioDemonstra therefore sets
    // PlanilhaAtual to the other sheet beforehand when it wants the full switch to run.
    if (n == janela.PlanilhaAtual) return;
    if (janela.PlanilhaAtual == kFolhaEstrutura && g.MaxRow() == 3) {
        // a pre-structure has no report to show: the button goes back
        janela.PressionaPlanilha(janela.PlanilhaAtual);
        return;
    }
    // The sheet left is taken from the grid, not from PlanilhaAtual, which a caller may have set
    // just to force the switch. PlanilhaAtual changes before the events are pumped, so handlers
    // running then already see the new sheet.
    const int de = g.Sheet();
    janela.PlanilhaAtual = n;
    CopiaLeiautePlanilha(g, de, n, false);
    if (janela.FocaGrade) janela.FocaGrade();
    ProcessaEventos(sessao);
    AtualizaFerramentasModelo(sessao, janela, n);
    AtualizaFerramentasEstrutura(janela);
}

bool DuploCliqueEditaDemonstra(const JanelaModelo& janela, long linha, long coluna) {
    if (janela.NivelAcesso != 1 || linha < 1 || coluna < 1) return false;
    const planilha::Pasta& g = janela.Grade();
    if (g.Sheet() == kFolhaRelatorio) return true;
    if (g.Sheet() != kFolhaEstrutura) return false;
    // On a built structure each cell can be edited, on a pre-structure only the headings of row 1:
    // row 2 of a three-row sheet gives false, row 2 of a four-row sheet true.
    return g.MaxRow() > 3 || (g.MaxRow() == 3 && linha == 1);
}

void InsereContasPlano(JanelaModelo& janela, const std::vector<std::string>& escolhidos) {
    if (escolhidos.empty()) return;
    planilha::Pasta& g = janela.Grade();
    int linha = 0, c = 0;
    g.GetActiveCell(linha, c);
    linha = std::max(linha, 1);
    // Picked accounts that would fall below the last row are dropped: with the active row at 9 and
    // 10 rows, three picks fill rows 9 and 10 only.
    for (size_t j = 0; j < escolhidos.size(); ++j) {
        const int r = linha + static_cast<int>(j);
        if (r > g.MaxRow()) break;
        const std::string& e = escolhidos[j];
        g.SetTextRC(r, 1, TrechoFixo(e, 4, 1) == "S" ? "S" : "");
        // The positions follow the picker's fixed layout, where the reduced code takes 5
        // characters from 11, the account number 18 from 16 and the description 50 from 34. A
        // change in the picker's rows must be matched here.
        g.SetTextRC(r, 2, TiraEspacos(TrechoFixo(e, 11, 5)));
        g.SetTextRC(r, 3, TrechoFixo(e, 1, 1));
        g.SetTextRC(r, 4, TrechoFixo(e, 2, 1));
        g.SetTextRC(r, 5, TiraEspacos(TrechoFixo(e, 16, 18)));
        g.SetTextRC(r, 6, TrechoFixo(e, 34, 50));
        g.SetTextRC(r, 7, TrechoFixo(e, 3, 1) == "S" ? "°" : "");
    }
    janela.ModeloAlterado = true;
}

// Both modes catch their own stops and standard exceptions and return with `contagem` at 0, which
// is why the closing steps below are reached after a failure too.
void MontaRelatorioDemonstra(Sessao& sessao, JanelaModelo& janela, EstadoDemonstra& estado,
                             const std::function<bool()>& continua, long& contagem) {
    contagem = 0;
    if (estado.Montagem) Montagem(sessao, janela, continua, contagem);
    else Geracao(sessao, janela, estado, continua, contagem);
    // the ending steps, however the run ended, holding no read of the books
    CedeLeiturasSessao(sessao);
    janela.EmExecucao = false;
    janela.Grade().SetRepaint(true);
    FechaProgresso(sessao);
    ProcessaEventos(sessao);
}

void GeraRelatorioDemonstra(Sessao& sessao, JanelaModelo& janela, EstadoDemonstra& estado,
                            const std::function<void()>& dialogo, const std::function<bool()>& continua) {
    planilha::Pasta& g = janela.Grade();
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    p.Relatorio = kComandoDemonstra;
    p.Modo = 2;
    g.SetSheet(kFolhaEstrutura);
    // Decided once, before the dialog, and kept in `estado`: the build itself changes the row
    // count, so testing it again afterwards would give another answer.
    estado.Montagem = g.MaxRow() == 3;
    const bool confirmado = PreparaOpcoesRelatorio(sessao, janela, [&] {
        sessao.ValorRetorno = estado.Montagem ? kValorRetornoMontagem : kValorRetornoGeracao;
        if (dialogo) dialogo();
    });
    if (confirmado) {
        ModeloEmExecucao& m = sessao.ModeloExecucao;
        // Cleared before the run so that the flags of an earlier report cannot make this one look
        // finished.
        m.RelatorioComLinhas = false;
        m.RelatorioFinalizado = false;
        long contagem = 0;
        MontaRelatorioDemonstra(sessao, janela, estado, continua, contagem);
        if (estado.Montagem) {
            if (contagem > 0) {
                g.SetSheet(kFolhaEstrutura);
                if (p.OpcoesRelatorio[43] != 1) {
                    // The last row here is the empty one after the accounts. With the last account
                    // in row 20 it is 21, so the codes go to rows 23, 25, 26, 28 and 29 and the
                    // sheet ends at row 31. They sit in column 5, where no account will match them
                    // at generation.
                    const int l = g.MaxRow();
                    g.SetTextRC(l + 2, 5, "{E010}, {G078}");
                    g.SetTextRC(l + 4, 5, "{E004}");
                    g.SetTextRC(l + 5, 5, "{E040}");
                    g.SetTextRC(l + 7, 5, "{E041}");
                    g.SetTextRC(l + 8, 5, "{E042}");
                    g.SetMaxRow(l + 10);
                    ProcessaEventos(sessao);
                }
                ConfiguraPlanilhaModelo(g, false, kFolhaEstrutura, janela.NivelAcesso);
                // the built structure is the user's work until saved
                if (janela.NivelAcesso == 1) janela.ModeloAlterado = true;
                // Naming the report as the current sheet makes the switch to the structure run in
                // full and also passes by the refusal that applies to a pre-structure.
                janela.PlanilhaAtual = kFolhaRelatorio;
                TrocaPlanilhaDemonstra(sessao, janela, kFolhaEstrutura);
                g.SetSheet(kFolhaEstrutura);
            }
        } else {
            if (contagem > 0) {
                g.SetSheet(kFolhaEstrutura);
                janela.PlanilhaAtual = kFolhaEstrutura;
                TrocaPlanilhaDemonstra(sessao, janela, kFolhaRelatorio);
            }
            // Both flags are needed: rows may have been written by a run that then failed.
            // Otherwise the model is marked as not generated, with a row count of 0.
            const bool comLinhas = m.RelatorioComLinhas && m.RelatorioFinalizado;
            MarcaRelatorioGerado(sessao, comLinhas, janela, comLinhas ? contagem : 0);
        }
    }
    // Reset on the cancelled path as well, since the dialog mode or the last numeric code would
    // otherwise remain in the session.
    sessao.ValorRetorno = 0;
}

void NovoModeloDemonstra(Sessao& sessao, JanelaModelo& janela) {
    const bool novo = NovoModelo(sessao, janela, true);
    // The tools are refreshed even when the new model was refused; only the stamp cells below
    // depend on the answer.
    AtualizaFerramentasEstrutura(janela);
    if (!novo) return;
    planilha::Pasta& g = janela.Grade();
    g.SetTextSRC(kFolhaAuxiliar, 1, 1, "");
    g.SetTextSRC(kFolhaAuxiliar, 2, 1, "");
    g.SetNumberSRC(kFolhaAuxiliar, 3, 1, 0);
}

}  // namespace ledra
