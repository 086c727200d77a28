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

std::string TextoTotalColuna(const std::string& texto) {
    return !texto.empty() && std::toupper(static_cast<unsigned char>(texto[0])) == 'S' ? "Sim" : "";
}

std::string LetrasColuna(int coluna) {
    if (coluna < 1) return {};
    std::string s;
    if (coluna > 26) s += static_cast<char>('A' + (coluna - 1) / 26 - 1);
    s += static_cast<char>('A' + (coluna - 1) % 26);
    return s;
}

int LarguraModeloColuna(const planilha::Pasta& pasta) {
    for (int c = kColunasColuna; c >= 1; --c)
        if (!pasta.TextSRC(kFolhaEstrutura, 2, c).empty()) return c;
    return 0;
}

double ValorItemCentro(const TabelaCentroColuna& t, int item, int mesAtual) {
    if (item == 14) return t[0][0];
    if (item == 15) return t[0][6];
    if (item >= 16 && item <= 21) return mesAtual >= 1 && mesAtual <= 12 ? t[static_cast<size_t>(mesAtual)][static_cast<size_t>(item - 15)] : 0;
    if (item >= 22 && item <= 93) {
        const int m = (item - 16) / 6;
        return t[static_cast<size_t>(m)][static_cast<size_t>(item - 15 - 6 * m)];
    }
    return 0;
}

namespace {

// An account of the accounts' mode as read: found in the chart, its group and kind, and, when its
// row is written (the options leave it in), its cells.
struct ContaLidaColuna {
    bool achada = false, escreve = false, sintetica = false;
    std::string grupo;
    std::vector<CelulaLida> celulas;
};

}  // namespace

int ModoRelatorioColuna(Sessao& sessao, JanelaModelo& janela) {
    return TipoCodigosModelo(sessao, janela.Grade(), 2, 2);
}

void MontaRelatorioColuna(Sessao& sessao, JanelaModelo& janela, const std::function<bool()>& continua,
                          long& ultimaLinha) {
    planilha::Pasta& g = janela.Grade();
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    ModeloEmExecucao& m = sessao.ModeloExecucao;
    const long limite = LimiteLinhasRelatorio(sessao);
    ultimaLinha = 0;

    // Preparation: the previous run's work list goes; the stamp and the parameters stay.
    g.SetRepaint(false);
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
        if (quantidade < 1) throw ParadaColuna{2069};
        // the work list is one column of the auxiliary sheet
        quantidade = std::min(quantidade, limite);

        // Start of the report
        const int w = LarguraModeloColuna(g);
        AbreProgresso(sessao, 0, "");
        TrocaOpcoesModelo(sessao, true, g);
        IniciaRelatorio(sessao, g, 3, w, true);
        auto opcao = [&p](int n) { return p.OpcoesRelatorio[static_cast<size_t>(n)] == 1; };
        m.RelatorioComLinhas = false;
        janela.EmExecucao = true;
        const int mesInicial = MesDaData(p.DataInicial);
        const int mesFinal = MesDaData(p.DataFinal);
        CopiaLinhaModelo(sessao, g, 1, 1);
        if (janela.FocaGrade) janela.FocaGrade();

        TabelaCentroColuna tabela{};
        bool sintetica = false;
        // The cells of an account of mode 2 expanded as it was read (see the walk below).
        const std::vector<CelulaLida>* lidas = nullptr;
        auto escreveLinha = [&] {
            ++linha;
            CopiaLinhaModelo(sessao, g, 2, linha);
            if (modo == 2 && opcao(45)) {
                g.SetSelection(static_cast<int>(linha), 1, static_cast<int>(linha), std::max(w, 1));
                g.SetFontBold(sintetica);
            }
            if (lidas) {
                for (const CelulaLida& c : *lidas) {
                    if (c.numero) g.SetNumberRC(static_cast<int>(linha), c.coluna, c.valor);
                    else g.SetTextRC(static_cast<int>(linha), c.coluna, c.texto);
                    m.RelatorioComLinhas = true;
                }
            }
            for (int c = 1; c <= w && !lidas; ++c) {
                const std::string modelo = TiraEspacos(g.TextSRC(kFolhaEstrutura, 2, c));
                const size_t chave = modelo.find('{');
                if (modelo.empty() || chave == std::string::npos) continue;
                const std::string codigo = modelo.substr(chave + 1, 4);
                const std::string valor = ExpandeCodigo(sessao, codigo, true);
                const int item = codigo.size() > 1 ? static_cast<int>(ValorTexto(codigo.substr(1), -1)) : 0;
                const bool letraC = !codigo.empty() && std::toupper(static_cast<unsigned char>(codigo[0])) == 'C';
                if (modo == 9 && letraC && item >= 14) {
                    sessao.ValorRetorno = ValorItemCentro(tabela, item, sessao.MesAtual);
                    g.SetNumberRC(static_cast<int>(linha), c, sessao.ValorRetorno);
                } else if (sessao.CodigoNumerico) {
                    g.SetNumberRC(static_cast<int>(linha), c, sessao.ValorRetorno);
                } else {
                    g.SetTextRC(static_cast<int>(linha), c, valor);
                }
                m.RelatorioComLinhas = true;
            }
            if (linha == 50) {
                g.SetActiveCell(1, 1);
                g.ShowActiveCell();
                ProcessaEventos(sessao);
            }
        };

        // The walk
        std::string grupoAnterior;
        long contador = 0;
        const auto percentual = [&] { return std::floor(static_cast<double>(contador) / quantidade * 100); };
        // Each entry of mode 3 and each centre of mode 9 stands alone: the run lets go of its reads
        // every so many entries, and between two centres (a centre sums its balance rows of every
        // account) (core/LeituraEmPartes.h). The accounts of mode 2 are read in one state, so that a
        // synthetic account's figures and those of the accounts below it agree.
        LeituraEmPartes partes(sessao, modo == 9 ? 1 : kLinhasPorParte);
        // The accounts of mode 2 are read first, every figure and code of their rows, in one read
        // that is then let go: the rows are written holding none, so a save of another station
        // waits only for the read, and goes in wholly before or after it.
        std::vector<ContaLidaColuna> contasLidas;
        if (modo == 2) {
            contasLidas.resize(static_cast<size_t>(quantidade));
            for (long r = 0; r < quantidade; ++r) {
                ContaLidaColuna& l = contasLidas[static_cast<size_t>(r)];
                if (!LocalizaConta(sessao, db::Valor(contas.Reduzidos[static_cast<size_t>(r)]), 2, true)) continue;
                const TabelaPtr& t = sessao.Fonte.TabPlano;
                const std::string conta = TextoDoCampo(t, campos::Plano::Conta);
                const std::string tipo = TextoDoCampo(t, campos::Plano::Tipo);
                l.achada = true;
                l.grupo = std::to_string(static_cast<long>(ValorTexto(conta.substr(0, 1), -1)));
                l.sintetica = tipo == "S";
                if (opcao(8) && tipo == "S") continue;
                if (opcao(9) && tipo == "A") continue;
                if (opcao(10) && TextoDoCampo(t, campos::Plano::Deletado) == "S") continue;
                CarregaMesesConta(sessao, mesFinal);
                if (tipo == "A" && (opcao(6) || opcao(7))) {
                    double d = 0, cr = 0;
                    for (int mes = std::max(mesInicial, 1); mes <= std::min(mesFinal, 12); ++mes) {
                        d += sessao.DebitoMes[static_cast<size_t>(mes)];
                        cr += sessao.CreditoMes[static_cast<size_t>(mes)];
                    }
                    const double saldo = mesFinal >= 0 && mesFinal <= 12 ? sessao.SaldoAcumuladoMes[static_cast<size_t>(mesFinal)] : 0;
                    if (opcao(6)) {
                        if (d == 0 && cr == 0 && saldo == 0) continue;
                    } else if (d == 0 && cr == 0) {
                        continue;
                    }
                }
                l.escreve = true;
                for (int c = 1; c <= w; ++c) {
                    const std::string modelo = TiraEspacos(g.TextSRC(kFolhaEstrutura, 2, c));
                    const size_t chave = modelo.find('{');
                    if (modelo.empty() || chave == std::string::npos) continue;
                    CelulaLida celula;
                    celula.coluna = c;
                    celula.texto = ExpandeCodigo(sessao, modelo.substr(chave + 1, 4), true);
                    celula.numero = sessao.CodigoNumerico;
                    celula.valor = sessao.ValorRetorno;
                    l.celulas.push_back(std::move(celula));
                }
            }
            CedeLeiturasSessao(sessao);
        }
        for (long r = 0; r < quantidade; ++r) {
            if (modo == 3 || modo == 9) partes.Linha();
            if (!continua()) throw ParadaColuna{1213};
            if (linha + 1 > limite) throw ParadaColuna{65};
            if (modo == 2) {
                const std::string& reduzido = contas.Reduzidos[static_cast<size_t>(r)];
                ++contador;
                AtualizaProgresso(sessao, percentual(), "Reduzido da Conta = " + reduzido);
                const ContaLidaColuna& l = contasLidas[static_cast<size_t>(r)];
                if (!l.achada) continue;
                const std::string& grupo = l.grupo;
                if (grupoAnterior.empty()) grupoAnterior = grupo;
                if (!l.escreve) continue;
                if (grupo != grupoAnterior) {
                    if (linha + 1 > limite) throw ParadaColuna{65};
                    if (opcao(1)) {
                        g.AddRowPageBreak(static_cast<int>(linha) + 1);
                    } else if (opcao(2)) {
                        ++linha;
                        g.SetRowHeight(static_cast<int>(linha), static_cast<int>(m.AlturasLinhaModelo[2]));
                    }
                    grupoAnterior = grupo;
                }
                sintetica = l.sintetica;
                lidas = &l.celulas;
                escreveLinha();
                lidas = nullptr;
                ProcessaEventos(sessao);
            } else if (modo == 3) {
                const long registro = registros[static_cast<size_t>(r)];
                ++contador;
                AtualizaProgresso(sessao, percentual(), "Lançamento número " + ComZeros(registro, 7));
                if (!LocalizaLancamento(sessao, 1, registro, 0, 0, 0, true)) continue;
                const TabelaPtr& t = sessao.Fonte.TabLancamentos;
                if (opcao(10) && TextoDoCampo(t, campos::Lancamentos::Deletado) == "S") continue;
                if (opcao(11) && TextoDoCampo(t, campos::Lancamentos::Contabilizado) != "S") continue;
                escreveLinha();
            } else if (modo == 8) {
                const std::string& chave = chaves[static_cast<size_t>(r)];
                const int mes = static_cast<int>(ValorTexto(chave.size() >= 2 ? chave.substr(chave.size() - 2) : chave, -1));
                const int lote = static_cast<int>(ValorTexto(chave.substr(0, 3), -1));
                ++contador;
                const std::string nomeMes = mes >= 1 && mes <= 12 ? sessao.NomesMeses[static_cast<size_t>(mes)] : "";
                AtualizaProgresso(sessao, percentual(), "Lote " + ComZeros(lote, 3) + " no mês de " + nomeMes);
                if (!LocalizaCapaLote(sessao, 1, mes, lote, true)) continue;
                if (opcao(10) && TextoDoCampo(sessao.Fonte.TabCapaLote, campos::CapaLote::Deletado) == "S") continue;
                escreveLinha();
            } else {
                const std::string& centro = chaves[static_cast<size_t>(r)];
                ++contador;
                AtualizaProgresso(sessao, percentual(), "Centro de Custo: " + centro);
                if (!LocalizaCentro(sessao, centro, true)) continue;
                if (!LocalizaSaldoCentro(sessao, 2, 0, centro, true)) continue;
                tabela = TabelaCentroColuna{};
                db::Tabela& saldos = *sessao.Fonte.TabSaldosCentro;
                const int mesAnterior = std::clamp(sessao.MesAtual - 1, 0, 12);
                for (; !saldos.Eof() && TextoDoCampo(sessao.Fonte.TabSaldosCentro, campos::SaldoCentros::Centro) == centro;
                     saldos.MoveNext()) {
                    const db::Valor codigo = saldos.Campo(campos::SaldoCentros::Codigo);
                    if (!LocalizaConta(sessao, codigo, 3, true)) continue;
                    if (TextoDoCampo(sessao.Fonte.TabPlano, campos::Plano::Tipo) != "A") continue;
                    ValoresCentro(sessao, 0);
                    tabela[0][0] += sessao.SaldoAcumuladoMes[0];
                    tabela[0][6] += sessao.SaldoAcumuladoMes[static_cast<size_t>(mesAnterior)];
                    for (size_t mes = 1; mes <= 12; ++mes) {
                        tabela[mes][1] += sessao.DebitoMes[mes];
                        tabela[mes][2] += sessao.CreditoMes[mes];
                        tabela[mes][3] += sessao.MovimentoMes[mes];
                        tabela[mes][4] += sessao.SaldoAcumuladoMes[mes];
                        tabela[mes][5] += sessao.PrevistoMes[mes];
                        tabela[mes][6] += sessao.SaldoMes[mes];
                    }
                }
                escreveLinha();
            }
        }

        // The totals line
        bool totaliza = false;
        CopiaLinhaModelo(sessao, g, 3, linha + 1);
        ProcessaEventos(sessao);
        for (int c = 1; c <= w; ++c) {
            if (g.TextSRC(kFolhaEstrutura, 3, c) == "Sim") {
                const std::string l = LetrasColuna(c);
                g.SetFormulaLocalRC(static_cast<int>(linha) + 1, c, "soma(" + l + "2:" + l + std::to_string(linha) + ")");
                totaliza = true;
            } else {
                g.SetEntryRC(static_cast<int>(linha) + 1, c, "");
            }
        }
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
            m.RelatorioComLinhas = false;
        } else {
            MostraMensagemModelo(sessao, 65, std::to_string(limite));
            FinalizaRelatorio(sessao, g, linha);
            ultimaLinha = linha;
        }
    } catch (const std::exception& e) {
        if (sessao.Erros) sessao.Erros->RegistraErro(0, e.what());
        ultimaLinha = 0;
    }
    // the ending steps, however the run ended (holding no read of the books)
    CedeLeiturasSessao(sessao);
    janela.EmExecucao = false;
    g.SetRepaint(true);
    FechaProgresso(sessao);
    ProcessaEventos(sessao);
}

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
        if (g.TextRC(1, c).empty() && e.size() > 7) g.SetTextRC(1, c, e.substr(7));
        g.SetTextRC(2, c, "{" + e.substr(0, 4) + "}");
    }
    janela.ModeloAlterado = true;
}

void AlternaTotalColuna(JanelaModelo& janela, int coluna) {
    planilha::Pasta& g = janela.Grade();
    if (coluna < 1) return;
    g.SetTextSRC(kFolhaEstrutura, 3, coluna, g.TextSRC(kFolhaEstrutura, 3, coluna) == "Sim" ? "" : "Sim");
}

void CopiaLeiautePlanilha(planilha::Pasta& grade, int de, int para, bool linha1) {
    grade.SetSheet(de);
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
    if (linha1) grade.SetRowHeight(1, alturaLinha1);
}

}  // namespace ledra
