/*
 * Builds the user's own column report: row 2 of the structure sheet holds one code per column, and
 * each selected account, entry, batch cover or cost centre can become a report row of their
 * values. The run selects keys, copies the headings, then alternates between reading a part of the
 * records into plain cells and writing them with the reads let go, and closes with a row of sums.
 * Codes are expanded from the session's current record, so cells are taken before the next record
 * is located. The other functions edit the model's codes, total marks and layout.
 */
#include "models/ModeloColuna.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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

namespace {

using ParadaColuna = ParadaModelo;

// The month of a date text "dd/mm/yyyy".
int MesDaData(const std::string& data) { return static_cast<int>(ValorTexto(data.size() >= 5 ? data.substr(3, 2) : "", -1)); }

}  // namespace

// The three template rows have fixed roles in the run: row 1 is copied once as the heading, row 2
// is copied for each record and holds the codes, and row 3 marks the columns to be summed. The
// codes in braces in the header and footer stay unexpanded here, since FinalizaRelatorio replaces
// them on the report sheet.
std::shared_ptr<planilha::Pasta> ModeloInternoColuna() {
    auto p = PastaModeloVazia("Coluna.Col");
    p->SetRowText(1, "Título");
    p->SetRowText(2, "Código");
    p->SetRowText(3, "Total");
    p->SetMaxRow(3);
    p->SetMaxCol(kColunasColuna);
    p->SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BMODELO DO USUÁRIO - COLUNA");
    p->SetPrintFooter("Folha Número &P\n&RData : {G047}");
    return p;
}

// Brings what was typed to the exact "Sim" that the totals row compares with: "s" and "sim" both
// give "Sim", while "x" or an empty text gives no total.
std::string TextoTotalColuna(const std::string& texto) {
    return !texto.empty() && std::toupper(static_cast<unsigned char>(texto[0])) == 'S' ? "Sim" : "";
}

std::string LetrasColuna(int coluna) {
    if (coluna < 1) return {};
    std::string s;
    // Columns past 26 take a first letter: 28 gives 27 / 26 = 1, "A", and 27 % 26 = 1, "B", so
    // "AB"; 256, the sheet's last column, gives "IV". Subtracting 1 first keeps 26 at "Z" and 52
    // at "AZ".
    if (coluna > 26) s += static_cast<char>('A' + (coluna - 1) / 26 - 1);
    s += static_cast<char>('A' + (coluna - 1) % 26);
    return s;
}

// The width is the last column with something in row 2, searched from the right, so empty columns
// in between are kept. A title in row 1 alone does not widen the report, and a model without codes
// gives 0.
int LarguraModeloColuna(const planilha::Pasta& pasta) {
    for (int c = kColunasColuna; c >= 1; --c)
        if (!pasta.TextSRC(kFolhaEstrutura, 2, c).empty()) return c;
    return 0;
}

double ValorItemCentro(const TabelaCentroColuna& t, int item, int mesAtual) {
    if (item == 14) return t[0][0];
    if (item == 15) return t[0][6];
    // Items 16 to 21 are columns 1 to 6 of the current month's row; with no valid current month
    // they are 0, which also keeps the index inside the table.
    if (item >= 16 && item <= 21) return mesAtual >= 1 && mesAtual <= 12 ? t[static_cast<size_t>(mesAtual)][static_cast<size_t>(item - 15)] : 0;
    if (item >= 22 && item <= 93) {
        // From 22 on each month takes six items in a row. Item 30 gives m = (30 - 16) / 6 = 2 and
        // column 30 - 15 - 12 = 3, the movement of month 2; item 93 ends at month 12, column 6.
        const int m = (item - 16) / 6;
        return t[static_cast<size_t>(m)][static_cast<size_t>(item - 15 - 6 * m)];
    }
    return 0;
}

namespace {

// A record of the run as read (an account, an entry, a batch cover, a centre): found, and, when its
// row is written (the options leave it in), its cells worked out from the books; an account also
// its group and kind.
struct LinhaLidaColuna {
    // The flags are separate because a record can be found and yet left out by the options: such
    // an account writes no row, but it may still set the starting group in the walk.
    bool achada = false, escreve = false, sintetica = false;
    std::string grupo;
    std::vector<CelulaLida> celulas;
};

}  // namespace

int ModoRelatorioColuna(Sessao& sessao, JanelaModelo& janela) {
    return TipoCodigosModelo(sessao, janela.Grade(), 2, 2);
}

// Runs the whole report and handles its own stops and standard exceptions. On return ultimaLinha
// is the last row of a finished report, including one cut short at the row limit; it is 0 when
// nothing was selected, the run was stopped or an error was recorded. The continua callback is
// asked once before each record.
void MontaRelatorioColuna(Sessao& sessao, JanelaModelo& janela, const std::function<bool()>& continua,
                          long& ultimaLinha) {
    planilha::Pasta& g = janela.Grade();
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    const long limite = LimiteLinhasRelatorio(sessao);
    ultimaLinha = 0;

    // Preparation: the previous run's work list goes; the stamp and the parameters stay.
    g.SetRepaint(false);
    // The work list needs the auxiliary sheet, so a workbook with fewer sheets is enlarged before
    // that sheet is cleared.
    if (g.NumSheets() < kFolhaAuxiliar) g.SetNumSheets(kFolhaAuxiliar);
    g.ClearRangeS(kFolhaAuxiliar, 1, 3, 16000, kUltimaColunaPlanilha, planilha::LimpaValores);
    g.SetSheet(kFolhaEstrutura);
    ProcessaEventos(sessao);

    long linha = 1;
    try {
        // Selection
        const int modo = p.Modo;
        ContasRelatorio contas;
        std::vector<long> registros;
        std::vector<std::string> chaves;
        long quantidade = 0;
        if (modo == 2) {
            quantidade = SelecionaContasRelatorio(sessao, contas);
            GravaChavesAuxiliar(g, static_cast<int>(limite), contas);
        } else if (modo == 3) {
            quantidade = SelecionaLancamentosRelatorio(sessao, p.SelecaoContas > 1, p.SelecaoLotes > 1, registros);
            GravaChavesAuxiliar(g, static_cast<int>(limite), registros);
        } else if (modo == 8) {
            quantidade = SelecionaLotesRelatorio(sessao, chaves);
            GravaChavesAuxiliar(g, static_cast<int>(limite), chaves);
        } else if (modo == 9) {
            quantidade = SelecionaCentrosRelatorio(sessao, chaves);
            GravaChavesAuxiliar(g, static_cast<int>(limite), chaves);
        }
        // Stopping here, before IniciaRelatorio empties the report sheet, leaves the report of an
        // earlier run in place.
        if (quantidade < 1) throw ParadaColuna{2069};
        // the work list is one column of the auxiliary sheet
        quantidade = std::min(quantidade, limite);

        // Start of the report
        const int w = LarguraModeloColuna(g);
        AbreProgresso(sessao, 0, "");
        // The parameters are reloaded from the model before the options and the dates are used.
        // The lambda opcao holds a reference to them, so it reads the reloaded values.
        TrocaOpcoesModelo(sessao, true, g);
        IniciaRelatorio(sessao, g, 3, w, true);
        auto opcao = [&p](int n) { return p.OpcoesRelatorio[static_cast<size_t>(n)] == 1; };
        m.RelatorioComLinhas = false;
        janela.EmExecucao = true;
        // The month is characters 4 and 5 of the date text: "15/03" followed by the year gives 3.
        const int mesInicial = MesDaData(p.DataInicial);
        const int mesFinal = MesDaData(p.DataFinal);
        CopiaLinhaModelo(sessao, g, 1, 1);
        if (janela.FocaGrade) janela.FocaGrade();

        // One row of the report from the record read (its cells), holding no read.
        auto escreveLinha = [&](const LinhaLidaColuna& l) {
            // The counter starts at 1, the heading row, and moves before the copy, so the first
            // record lands on row 2. After each call linha is the last row written.
            ++linha;
            CopiaLinhaModelo(sessao, g, 2, linha);
            if (modo == 2 && opcao(45)) {
                // Bold is set both ways over the whole row, so an analytic account loses any bold
                // copied from the template. The lower bound of 1 keeps the selection valid when
                // the model has no columns.
                g.SetSelection(static_cast<int>(linha), 1, static_cast<int>(linha), std::max(w, 1));
                g.SetFontBold(l.sintetica);
            }
            for (const CelulaLida& c : l.celulas) {
                if (c.numero) g.SetNumberRC(static_cast<int>(linha), c.coluna, c.valor);
                else g.SetTextRC(static_cast<int>(linha), c.coluna, c.texto);
                // Set only when a cell is written: a model without codes produces rows but leaves
                // the report marked as having no lines.
                m.RelatorioComLinhas = true;
            }
            // When a record lands exactly on row 50 the grid is brought to its top and events are
            // pumped.
            if (linha == 50) {
                g.SetActiveCell(1, 1);
                g.ShowActiveCell();
                ProcessaEventos(sessao);
            }
        };
        // The cells of the record the session stands on, from the structure's codes; a centre's
        // C codes from item 14 on from its table of sums.
        auto expandeCelulas = [&](LinhaLidaColuna& l, const TabelaCentroColuna* tabela) {
            // This is the one place that marks a record for writing, so each early return in the
            // reader leaves its row out.
            l.escreve = true;
            for (int c = 1; c <= w; ++c) {
                const std::string modelo = TiraEspacos(g.TextSRC(kFolhaEstrutura, 2, c));
                const size_t chave = modelo.find('{');
                if (modelo.empty() || chave == std::string::npos) continue;
                // Takes the four characters after the brace, so "{E004}" gives "E004". Columns
                // without a brace are skipped and keep what CopiaLinhaModelo put there.
                const std::string codigo = modelo.substr(chave + 1, 4);
                CelulaLida celula;
                celula.coluna = c;
                celula.texto = ExpandeCodigo(sessao, codigo, true);
                // The kind and the number of the value come back in session fields, so they are
                // copied before the next column's code is expanded.
                celula.numero = sessao.CodigoNumerico;
                celula.valor = sessao.ValorRetorno;
                const int item = codigo.size() > 1 ? static_cast<int>(ValorTexto(codigo.substr(1), -1)) : 0;
                const bool letraC = !codigo.empty() && std::toupper(static_cast<unsigned char>(codigo[0])) == 'C';
                // For a centre the code is still expanded first, then its number is replaced by
                // the sum over the centre's accounts. "C016" has item 16 and reads the current
                // month's debit total.
                if (tabela && letraC && item >= 14) {
                    celula.numero = true;
                    celula.valor = sessao.ValorRetorno = ValorItemCentro(*tabela, item, sessao.MesAtual);
                }
                l.celulas.push_back(std::move(celula));
            }
        };
        // Reads record `r` of the work list with every figure and code of its row.
        auto leRegistro = [&](long r, LinhaLidaColuna& l) {
            if (modo == 2) {
                // Finding the account places the session on its record; the codes expanded further
                // down take their values from there.
                if (!LocalizaConta(sessao, db::Valor(contas.Reduzidos[static_cast<size_t>(r)]), 2, true)) return;
                const TabelaPtr& t = sessao.Fonte.TabPlano;
                const std::string conta = TextoDoCampo(t, campos::Plano::Conta);
                const std::string tipo = TextoDoCampo(t, campos::Plano::Tipo);
                l.achada = true;
                // The group is the first digit of the account, so 1 and 2 are separate groups. It
                // is set before the options are tested so that a filtered account still carries
                // its group.
                l.grupo = std::to_string(static_cast<long>(ValorTexto(conta.substr(0, 1), -1)));
                l.sintetica = tipo == "S";
                if (opcao(8) && tipo == "S") return;
                if (opcao(9) && tipo == "A") return;
                if (opcao(10) && TextoDoCampo(t, campos::Plano::Deletado) == "S") return;
                CarregaMesesConta(sessao, mesFinal);
                // Options 6 and 7 test analytic accounts only; synthetic ones pass. With no debit
                // or credit in the period but a balance of 150 in the final month, option 6 keeps
                // the account and option 7 drops it. When both are on, option 6 decides.
                if (tipo == "A" && (opcao(6) || opcao(7))) {
                    double d = 0, cr = 0;
                    // The bounds are held to 1..12, the month positions of the arrays; a period
                    // from 3 to 5 adds months 3, 4 and 5.
                    for (int mes = std::max(mesInicial, 1); mes <= std::min(mesFinal, 12); ++mes) {
                        d += sessao.DebitoMes[static_cast<size_t>(mes)];
                        cr += sessao.CreditoMes[static_cast<size_t>(mes)];
                    }
                    const double saldo = mesFinal >= 0 && mesFinal <= 12 ? sessao.SaldoAcumuladoMes[static_cast<size_t>(mesFinal)] : 0;
                    if (opcao(6)) {
                        if (d == 0 && cr == 0 && saldo == 0) return;
                    } else if (d == 0 && cr == 0) {
                        return;
                    }
                }
                expandeCelulas(l, nullptr);
            } else if (modo == 3) {
                if (!LocalizaLancamento(sessao, 1, registros[static_cast<size_t>(r)], 0, 0, 0, true)) return;
                const TabelaPtr& t = sessao.Fonte.TabLancamentos;
                l.achada = true;
                if (opcao(10) && TextoDoCampo(t, campos::Lancamentos::Deletado) == "S") return;
                // Option 11 keeps posted entries only, and option 10 above drops deleted ones.
                if (opcao(11) && TextoDoCampo(t, campos::Lancamentos::Contabilizado) != "S") return;
                expandeCelulas(l, nullptr);
            } else if (modo == 8) {
                const std::string& chave = chaves[static_cast<size_t>(r)];
                // The key carries the batch in its first three characters and the month in its
                // last two: one that begins with 012 and ends with 03 is batch 12 of month 3.
                const int mes = static_cast<int>(ValorTexto(chave.size() >= 2 ? chave.substr(chave.size() - 2) : chave, -1));
                const int lote = static_cast<int>(ValorTexto(chave.substr(0, 3), -1));
                if (!LocalizaCapaLote(sessao, 1, mes, lote, true)) return;
                l.achada = true;
                if (opcao(10) && TextoDoCampo(sessao.Fonte.TabCapaLote, campos::CapaLote::Deletado) == "S") return;
                expandeCelulas(l, nullptr);
            } else {
                const std::string& centro = chaves[static_cast<size_t>(r)];
                if (!LocalizaCentro(sessao, centro, true)) return;
                // A centre without balance rows counts as not found and gets no line. When found,
                // the balance table stands where the walk below begins.
                if (!LocalizaSaldoCentro(sessao, 2, 0, centro, true)) return;
                l.achada = true;
                TabelaCentroColuna tabela{};
                db::Tabela& saldos = *sessao.Fonte.TabSaldosCentro;
                // The month before the current one, where January falls on position 0. Its
                // accumulated balance goes to position [0][6], which item 15 reads.
                const int mesAnterior = std::clamp(sessao.MesAtual - 1, 0, 12);
                // The walk ends at the first row of another centre, so it depends on the rows of
                // one centre standing together. An account that is not found is passed over and
                // the walk goes on.
                for (; !saldos.Eof() && TextoDoCampo(sessao.Fonte.TabSaldosCentro, campos::SaldoCentros::Centro) == centro;
                     saldos.MoveNext()) {
                    const db::Valor codigo = saldos.Campo(campos::SaldoCentros::Codigo);
                    if (!LocalizaConta(sessao, codigo, 3, true)) continue;
                    // Only analytic accounts are summed; a synthetic account already contains
                    // those below it and would count their amounts twice.
                    if (TextoDoCampo(sessao.Fonte.TabPlano, campos::Plano::Tipo) != "A") continue;
                    ValoresCentro(sessao, 0);
                    tabela[0][0] += sessao.SaldoAcumuladoMes[0];
                    tabela[0][6] += sessao.SaldoAcumuladoMes[static_cast<size_t>(mesAnterior)];
                    // Columns 1 to 6 are debit, credit, movement, accumulated balance, forecast
                    // and month balance, the order that ValorItemCentro relies on.
                    for (size_t mes = 1; mes <= 12; ++mes) {
                        tabela[mes][1] += sessao.DebitoMes[mes];
                        tabela[mes][2] += sessao.CreditoMes[mes];
                        tabela[mes][3] += sessao.MovimentoMes[mes];
                        tabela[mes][4] += sessao.SaldoAcumuladoMes[mes];
                        tabela[mes][5] += sessao.PrevistoMes[mes];
                        tabela[mes][6] += sessao.SaldoMes[mes];
                    }
                }
                expandeCelulas(l, &tabela);
            }
        };
        // The progress text of record `r`.
        auto textoProgresso = [&](long r) -> std::string {
            if (modo == 2) return "Reduzido da Conta = " + contas.Reduzidos[static_cast<size_t>(r)];
            if (modo == 3) return "Lançamento número " + ComZeros(registros[static_cast<size_t>(r)], 7);
            if (modo == 8) {
                const std::string& chave = chaves[static_cast<size_t>(r)];
                const int mes = static_cast<int>(ValorTexto(chave.size() >= 2 ? chave.substr(chave.size() - 2) : chave, -1));
                const int lote = static_cast<int>(ValorTexto(chave.substr(0, 3), -1));
                const std::string nomeMes = mes >= 1 && mes <= 12 ? sessao.NomesMeses[static_cast<size_t>(mes)] : "";
                return "Lote " + ComZeros(lote, 3) + " no mês de " + nomeMes;
            }
            return "Centro de Custo: " + chaves[static_cast<size_t>(r)];
        };

        // The walk: a part of the work list is read, every figure and code of its rows, in one
        // read that is then let go; its rows are written holding none, so a save of another
        // station waits only for the read, never for the rows' writing, and goes in wholly before
        // or after a part. The accounts are one part, so that a synthetic account's figures and
        // those of the accounts below it agree, and so are the batch covers (a few thousand in a
        // year); the entries, each standing alone, are read so many at a time, and the centres
        // one at a time (a centre sums its balance rows of every account)
        // (core/LeituraEmPartes.h).
        const long porParte = modo == 3 ? kLinhasPorParte : modo == 9 ? 1 : quantidade;
        std::string grupoAnterior;
        long contador = 0;
        // Counts records handled, not rows written, so skipped records also move the bar: 3 of 8
        // gives 37.
        const auto percentual = [&] { return std::floor(static_cast<double>(contador) / quantidade * 100); };
        std::vector<LinhaLidaColuna> lidas;
        for (long inicio = 0; inicio < quantidade; inicio += porParte) {
            const long fim = std::min(quantidade, inicio + porParte);
            // Fresh records for each part clear the flags and cells of the one before. The last
            // part may be shorter: 10 records in parts of 4 are read as 0 to 3, 4 to 7 and 8 to 9.
            lidas.assign(static_cast<size_t>(fim - inicio), LinhaLidaColuna{});
            for (long r = inicio; r < fim; ++r) leRegistro(r, lidas[static_cast<size_t>(r - inicio)]);
            CedeLeiturasSessao(sessao);
            for (long r = inicio; r < fim; ++r) {
                if (!continua()) throw ParadaColuna{1213};
                // The heading counts towards the limit: with a limit of 100 the heading and at
                // most 99 further rows fit before message 65 ends the walk.
                if (linha + 1 > limite) throw ParadaColuna{65};
                ++contador;
                AtualizaProgresso(sessao, percentual(), textoProgresso(r));
                const LinhaLidaColuna& l = lidas[static_cast<size_t>(r - inicio)];
                if (!l.achada) continue;
                if (modo == 2) {
                    const std::string& grupo = l.grupo;
                    // The first account found sets the starting group, even when the options leave
                    // it out.
                    if (grupoAnterior.empty()) grupoAnterior = grupo;
                    if (!l.escreve) continue;
                    // The change of group is looked at only for accounts that are written, so a
                    // group whose accounts are all filtered out adds no break of its own.
                    if (grupo != grupoAnterior) {
                        if (linha + 1 > limite) throw ParadaColuna{65};
                        if (opcao(1)) {
                            // The break goes before the row about to be written. Option 1 takes
                            // precedence over option 2, which leaves one empty row of the
                            // template's height between groups.
                            g.AddRowPageBreak(static_cast<int>(linha) + 1);
                        } else if (opcao(2)) {
                            ++linha;
                            g.SetRowHeight(static_cast<int>(linha), static_cast<int>(m.AlturasLinhaModelo[2]));
                        }
                        grupoAnterior = grupo;
                    }
                    escreveLinha(l);
                    ProcessaEventos(sessao);
                } else if (l.escreve) {
                    escreveLinha(l);
                }
            }
        }

        // The totals line
        bool totaliza = false;
        // The totals row is copied below the last line without moving the counter, because whether
        // it belongs to the report is known only after the columns are examined.
        CopiaLinhaModelo(sessao, g, 3, linha + 1);
        ProcessaEventos(sessao);
        for (int c = 1; c <= w; ++c) {
            if (g.TextSRC(kFolhaEstrutura, 3, c) == "Sim") {
                const std::string l = LetrasColuna(c);
                // With the last line on row 57, column 3 receives "soma(C2:C57)" on row 58. The
                // range starts at row 2 to leave out the heading, and includes group spacing rows,
                // which are empty.
                g.SetFormulaLocalRC(static_cast<int>(linha) + 1, c, "soma(" + l + "2:" + l + std::to_string(linha) + ")");
                totaliza = true;
            } else {
                // Clears what came with the template row, so columns without a total stay blank.
                g.SetEntryRC(static_cast<int>(linha) + 1, c, "");
            }
        }
        // Without a total column linha stays at the last line, and FinalizaRelatorio is given an
        // end that leaves the copied row out.
        if (totaliza) {
            ++linha;
            g.SetRowHeight(static_cast<int>(linha), static_cast<int>(m.AlturasLinhaModelo[3]));
        }
        FinalizaRelatorio(sessao, g, linha);
        ultimaLinha = linha;
    } catch (const ParadaColuna& parada) {
        if (parada.mensagem == 2069) {
            MostraMensagemModelo(sessao, 2069);
        } else if (parada.mensagem == 1213) {
            // A stop by the person discards the result: the lines flag is cleared,
            // FinalizaRelatorio is not called and ultimaLinha stays 0.
            m.RelatorioComLinhas = false;
        } else {
            MostraMensagemModelo(sessao, 65, std::to_string(limite));
            // Reaching the limit still gives a usable report: the rows written so far are finished
            // for printing, but without the totals row.
            FinalizaRelatorio(sessao, g, linha);
            ultimaLinha = linha;
        }
    } catch (const std::exception& e) {
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
        ultimaLinha = 0;
    }
    // the ending steps, however the run ended (holding no read of the books)
    CedeLeiturasSessao(sessao);
    // These steps undo what the start set, so they stand after the handlers: otherwise the window
    // would remain marked as running and the grid would not repaint.
    janela.EmExecucao = false;
    g.SetRepaint(true);
    FechaProgresso(sessao);
    ProcessaEventos(sessao);
}

// Puts the chosen codes side by side from the active column on, so two codes chosen at column 3
// fill columns 3 and 4. Nothing happens unless the structure sheet is active, and codes past
// column 256 are dropped.
void InsereCodigosColunas(Sessao& sessao, JanelaModelo& janela, const std::vector<std::string>& escolhidos) {
    (void)sessao;
    planilha::Pasta& g = janela.Grade();
    if (g.Sheet() != kFolhaEstrutura || escolhidos.empty()) return;
    int r = 0, coluna = 0;
    g.GetActiveCell(r, coluna);
    coluna = std::max(coluna, 1);
    for (size_t i = 0; i < escolhidos.size(); ++i) {
        const int c = coluna + static_cast<int>(i);
        if (c > kUltimaColunaPlanilha) break;
        const std::string& e = escolhidos[i];
        g.ClearRange(2, c, 2, c, planilha::LimpaValores);
        // Each choice holds the code in its first four characters and its title from the eighth
        // on. The title fills only an empty heading, so one typed by the user is kept.
        if (g.TextRC(1, c).empty() && e.size() > 7) g.SetTextRC(1, c, e.substr(7));
        g.SetTextRC(2, c, "{" + e.substr(0, 4) + "}");
    }
    janela.ModeloAlterado = true;
}

void AlternaTotalColuna(JanelaModelo& janela, int coluna) {
    planilha::Pasta& g = janela.Grade();
    if (coluna < 1) return;
    // Compares with the exact "Sim" that the run tests, so a cell with any other text becomes a
    // total column at the first call.
    g.SetTextSRC(kFolhaEstrutura, 3, coluna, g.TextSRC(kFolhaEstrutura, 3, coluna) == "Sim" ? "" : "Sim");
}

// Sizes and hidden columns are read and set on the active sheet, so all of the source's values are
// gathered before switching. The destination sheet is left active.
void CopiaLeiautePlanilha(planilha::Pasta& grade, int de, int para, bool linha1) {
    grade.SetSheet(de);
    // The source's last used column sets how much is copied, at most 256; destination columns
    // beyond it keep their widths.
    const int m = std::min(grade.MaxCol(), kUltimaColunaPlanilha);
    std::vector<int> larguras(static_cast<size_t>(m) + 1);
    std::vector<bool> ocultas(static_cast<size_t>(m) + 1);
    for (int c = 1; c <= m; ++c) {
        larguras[static_cast<size_t>(c)] = grade.ColWidthTwips(c);
        ocultas[static_cast<size_t>(c)] = grade.ColHidden(c);
    }
    const int alturaCabecalho = grade.HdrHeight();
    const int larguraCabecalho = grade.HdrWidth();
    const int alturaLinha1 = grade.RowHeight(1);
    if (linha1 && m >= 1) grade.CopyRangeEx(para, 1, 1, 1, m, grade, de, 1, 1, 1, m);
    grade.SetSheet(para);
    for (int c = 1; c <= m; ++c) {
        grade.SetColWidthTwips(c, larguras[static_cast<size_t>(c)]);
        grade.SetColHidden(c, ocultas[static_cast<size_t>(c)]);
    }
    grade.SetHdrHeight(alturaCabecalho);
    grade.SetHdrWidth(larguraCabecalho);
    // The height of row 1 is set separately and only when its contents were copied too.
    if (linha1) grade.SetRowHeight(1, alturaLinha1);
}

}  // namespace ledra
