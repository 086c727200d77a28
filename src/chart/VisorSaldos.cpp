/*
 * Builds a six-sheet workbook and fills it with the balances of one account or one of its centres.
 * Types 1 to 3 select the view: sheet n holds the year's figures for type n and sheet n + 3 lists
 * the centres for the same type. A call locates the record through the session, loads its months
 * into the session's arrays, lets the reads go and only then writes cells, so the arrays must not
 * be reloaded between loading and writing. The centres view gathers its rows in memory first,
 * because every centre loaded overwrites those same arrays.
 */
#include "chart/VisorSaldos.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "chart/AparenciaConta.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra::visor {

namespace {

namespace ccu = db::campos::Centros;
namespace plano = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

// Cuts only spaces and tabs; the second loop stops at the first one's position, so a text made of
// blanks alone gives an empty string.
std::string Apara(std::string_view s) {
    size_t i = 0, f = s.size();
    while (i < f && (s[i] == ' ' || s[i] == '\t')) ++i;
    while (f > i && (s[f - 1] == ' ' || s[f - 1] == '\t')) --f;
    return std::string(s.substr(i, f - i));
}

// Month m is at index m - 1 here and in row m + 2 of the year sheets, so March is index 2 and row
// 5.
constexpr std::array<const char*, 12> kMeses = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// Only the number format is changed, so a range can be made bold before or after it.
void Formata(planilha::Pasta& p, int folha, int r1, int c1, int r2, int c2, const char* formato) {
    p.AplicaEstilo(folha, planilha::Faixa{r1, c1, r2, c2}, [formato](planilha::Estilo& e) { e.formato = formato; });
}

void Negrito(planilha::Pasta& p, int folha, int c1, int c2) {
    p.AplicaEstilo(folha, planilha::Faixa{1, c1, 1, c2}, [](planilha::Estilo& e) { e.negrito = true; });
}

}  // namespace

// The order of the names fixes the sheet numbers that the rest of the code computes from the type,
// so a sheet moved here would receive another view's figures. Widths, fixed rows and hidden rows
// are set without a sheet number, which is why SetSheet comes first in each round.
planilha::Pasta CriaPastaVisor() {
    planilha::Pasta p;
    p.SetRepaint(false);
    p.SetNumSheets(6);
    const char* nomes[] = {"SaldoAno", "Previsão", "SaldoInicial", "CcuPLC", "CcuPrevisão", "CcuInicial"};
    for (int f = 1; f <= 6; ++f) {
        p.SetSheet(f);
        p.SetSheetName(f, nomes[f - 1]);
        p.SetShowRowHeading(false);
        p.SetShowColHeading(false);
        p.SetShowGridLines(true);
        p.SetShowZeroValues(true);
    }
    // year sheets
    for (int f = 1; f <= 3; ++f) {
        p.SetSheet(f);
        // Fourteen rows are the heading, the opening balance in row 2 and the twelve months in
        // rows 3 to 14.
        p.SetMaxRowS(f, 14);
        p.SetMaxColS(f, 4);
        if (f == FolhaPrevisao) {
            p.SetTextSRC(f, 1, 2, "Previsão");
            p.SetTextSRC(f, 1, 3, "Saldo do Mês");
            p.SetTextSRC(f, 1, 4, "Diferença");
        } else {
            p.SetTextSRC(f, 1, 2, "Débito");
            p.SetTextSRC(f, 1, 3, "Crédito");
            p.SetTextSRC(f, 1, 4, "Saldo");
            p.SetTextSRC(f, 2, 1, "Inicial");
        }
        for (int m = 1; m <= 12; ++m) p.SetTextSRC(f, m + 2, 1, kMeses[static_cast<size_t>(m - 1)]);
        Negrito(p, f, 1, 4);
        Formata(p, f, 2, 2, 14, 4, FormatoValores);
        // This has to follow the general format above, which also covers the opening balance cell
        // and would replace this one.
        if (f != FolhaPrevisao) Formata(p, f, 2, 4, 2, 4, "#,##0.00_);[Red]\\-#,##0.00_)");
        if (f == FolhaSaldoInicial) {
            p.SetColWidth(1, 567);
            p.SetColWidth(2, 1327);
            p.SetColWidth(3, 1327);
            p.SetColWidth(4, 1667);
        } else {
            p.SetColWidth(1, 567);
            p.SetColWidth(2, 4, 1440);
        }
        p.SetFixedRows(f == FolhaSaldoAno ? 2 : 1);
        p.SetFixedCols(f == FolhaPrevisao ? 1 : 3);
    }
    // centres sheets
    const int larguras[3][4] = {{750, 2551, 1350, 0}, {2041, 1305, 1304, 0}, {750, 2551, 1350, 1134}};
    // `larguras` has one line per centre sheet, taken as f - 4, with the widths of columns 1 to 4.
    for (int f = 4; f <= 6; ++f) {
        p.SetSheet(f);
        p.SetMaxRowS(f, 1);
        p.SetMaxColS(f, 6);
        if (f == FolhaCcuPrevisao) {
            p.SetTextSRC(f, 1, 1, "Centro");
            p.SetTextSRC(f, 1, 2, "Saldo do mês");
            p.SetTextSRC(f, 1, 3, "Previsto");
        } else {
            p.SetTextSRC(f, 1, 1, "Centro");
            p.SetTextSRC(f, 1, 2, "Descrição");
            p.SetTextSRC(f, 1, 3, f == FolhaCcuPlc ? "Saldo no mês" : "Saldo Inicial");
        }
        Negrito(p, f, 1, 3);
        if (f == FolhaCcuPrevisao) Formata(p, f, 2, 2, 1000, 3, FormatoValores);
        else Formata(p, f, 2, 3, 1000, 3, FormatoValores);
        for (int c = 1; c <= 4; ++c) p.SetColWidth(c, larguras[f - 4][c - 1]);
        // The hidden columns carry each row's internal account code (5) and centre number (6), so
        // a row can be tied to its record even when column 1 shows a description instead of the
        // number.
        p.SetColHidden(5, 6, true);
        p.SetFixedRows(1);
        p.SetFixedCols(2);
        // Row 2 is kept for the general centre and stays hidden until MostraCentros finds such a
        // row.
        p.SetRowHidden(2, true);
    }
    p.SetSheet(1);
    p.SetActiveCell(2, 4);
    p.SetRepaint(true);
    return p;
}

// A difference is given only when both amounts exist: 500 budgeted against a movement of 320 gives
// 180, but 500 against no movement gives 0, not 500.
double DiferencaPrevisto(double previsto, double movimento) {
    if (previsto == 0 || movimento == 0) return 0;
    return Arredondado(previsto - movimento, 5);
}

VisorSaldos::VisorSaldos(Sessao& sessao)
    : s_(sessao), pasta_(std::make_shared<planilha::Pasta>(CriaPastaVisor())) {}

// Answers from a copy of the whole register, reloaded when the table's generation differs from the
// one the copy was taken at. It gives false when the register is closed or lacks the centre, and
// `descricao` is then left untouched.
bool VisorSaldos::DescricaoCentro(const std::string& centro, std::string& descricao) {
    db::Tabela* t = s_.Fonte.TabCentros.get();
    if (!t || !t->Aberta()) return false;
    if (t->Geracao() != geracaoCache_) {
        // the register changed (or is read for the first time): take it whole, once
        cache_.clear();
        t->Index("PrimaryKey");
        if (!t->Vazia())
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) cache_[t->Campo(ccu::Centro).ComoTexto()] = t->Campo(ccu::Descricao).ComoTexto();
        // The generation is noted only after the full read, so a read that throws halfway leaves
        // the copy marked as outdated and the next call loads it again.
        geracaoCache_ = t->Geracao();
    }
    auto it = cache_.find(centro);
    if (it == cache_.end()) return false;
    descricao = it->second;
    return true;
}

// Copies the session's arrays as they stand, so the account or centre must have been loaded just
// before. Index 0 is the opening balance and 1 to 12 are the months.
void VisorSaldos::EscreveAno(int nTipo) {
    const int f = nTipo;
    auto& p = *pasta_;
    switch (nTipo) {
    case 1:
        p.SetNumberSRC(f, 2, 4, s_.SaldoAcumuladoMes[0]);
        for (size_t m = 1; m <= 12; ++m) {
            const int r = static_cast<int>(m) + 2;
            p.SetNumberSRC(f, r, 2, s_.DebitoMes[m]);
            p.SetNumberSRC(f, r, 3, s_.CreditoMes[m]);
            p.SetNumberSRC(f, r, 4, s_.SaldoAcumuladoMes[m]);
        }
        break;
    case 2:
        // On this sheet the opening balance goes under the month's balance in column 3, since
        // column 4 holds the difference.
        p.SetNumberSRC(f, 2, 3, s_.SaldoAcumuladoMes[0]);
        for (size_t m = 1; m <= 12; ++m) {
            const int r = static_cast<int>(m) + 2;
            p.SetNumberSRC(f, r, 2, s_.PrevistoMes[m]);
            p.SetNumberSRC(f, r, 3, s_.MovimentoMes[m]);
            p.SetNumberSRC(f, r, 4, DiferencaPrevisto(s_.PrevistoMes[m], s_.MovimentoMes[m]));
        }
        break;
    case 3:
        p.SetNumberSRC(f, 2, 4, s_.SaldoAcumuladoMes[0]);
        break;
    default:
        break;
    }
}

// The length of `nRdzCtr` decides what is shown: five characters mean the account itself, any
// other length is looked up as a centre of account `nReg`. A type outside 1 to 3 or a record not
// found gives an empty title and leaves the workbook as it was.
std::string VisorSaldos::MostraSaldos(long nReg, const std::string& nRdzCtr, int nTipo) {
    if (nTipo < 1 || nTipo > 3) return {};
    if (texto::Comprimento(nRdzCtr) == 5) {
        if (!LocalizaConta(s_, db::Valor(nReg), 3, false)) return {};
        CarregaMesesConta(s_, 0);
    } else {
        // the centre row's nature is its account's: the chart row must be the account's
        if (!LocalizaConta(s_, db::Valor(nReg), 3, true)) return {};
        if (!LocalizaSaldoCentro(s_, 1, nReg, nRdzCtr, false)) return {};
        ValoresCentro(s_, 0);
    }
    // the year's figures are read: the sheet is written holding no read of the books
    CedeLeiturasSessao(s_);
    const std::string titulo =
        s_.Mensagens ? s_.Mensagens->TextoMensagem(10950 + nTipo, std::to_string(s_.AnoAtual)) : std::string();
    // The cursor is placed only when the sheet changes, so going from one account to another on
    // the same sheet keeps the current cell. With MesAtual 3 it goes to row 5, except for type 3,
    // whose only figure is in row 2.
    if (pasta_->Sheet() != nTipo) {
        pasta_->SetSheet(nTipo);
        if (nTipo == 3) pasta_->SetActiveCell(2, 4);
        else pasta_->SetActiveCell(s_.MesAtual + 2, 4);
    }
    EscreveAno(nTipo);
    return titulo;
}

// The first item is the account itself, set apart by a leading space, and its centres follow.
// `habilitada` comes from the account's FlagCentro and not from the rows found, so it can be true
// with no centre listed.
std::vector<std::string> VisorSaldos::ListaCentros(long nReg, bool& habilitada) {
    std::vector<std::string> itens;
    habilitada = false;
    if (!LocalizaConta(s_, db::Valor(nReg), 3, false)) return itens;
    db::Tabela& plano = *s_.Fonte.TabPlano;
    itens.push_back(" " + plano.Campo(plano::Reduzido).ComoTexto() + " - " + Apara(plano.Campo(plano::Descricao).ComoTexto()));
    habilitada = plano.Campo(plano::FlagCentro).ComoTexto() == "S";
    db::Tabela& sc = *s_.Fonte.TabSaldosCentro;
    if (!LocalizaSaldoCentro(s_, 1, nReg, "", true)) return itens;
    std::vector<std::string> centros;
    // The walk ends at the first row of another account, so it depends on an order that keeps an
    // account's rows together.
    for (; !sc.Eof() && sc.Campo(sc::Codigo).ComoLong() == nReg; sc.MoveNext()) centros.push_back(sc.Campo(sc::Centro).ComoTexto());
    for (const auto& c : centros) {
        std::string d;
        // A centre missing from the register is still listed, with nothing after the dash.
        itens.push_back(DescricaoCentro(c, d) ? c + " - " + d : c + " - ");
    }
    CedeLeiturasSessao(s_);
    return itens;
}

// Fills sheet nTipo + 3 with one row per centre and returns what the window needs to draw the
// account line and enable its commands. An account that is not found still empties the list and
// gets a title; a type outside 1 to 3 returns the default state and touches nothing.
EstadoCentros VisorSaldos::MostraCentros(long nReg, int nTipo, bool modoEdicao, bool painel) {
    EstadoCentros e;
    if (nTipo < 1 || nTipo > 3) return e;
    const int f = nTipo + 3;
    auto& p = *pasta_;
    const bool achou = LocalizaConta(s_, db::Valor(nReg), 3, false);
    if (s_.Mensagens)
        e.Titulo = "Centros: " + s_.Mensagens->TextoMensagem(10950 + nTipo, std::to_string(s_.AnoAtual));
    if (p.Sheet() != f) p.SetSheet(f);
    const bool repinta = p.Repaint();
    p.SetRepaint(false);
    // the rows of the previous account go
    if (p.MaxRowS(f) > 2) p.ClearRangeS(f, 3, 1, p.MaxRowS(f), 6, planilha::LimpaValores);
    // `linha` is the last sheet row in use, and 1 means the heading alone.
    int linha = 1;
    db::Tabela& sc = *s_.Fonte.TabSaldosCentro;
    std::exception_ptr recusada;
    try {
        if (achou && LocalizaSaldoCentro(s_, 1, nReg, "", true)) {
            // the rows first, so that the register lookups and the month loads move nothing
            struct Linha {
                std::string centro;
                long long bookmark;
            };
            std::vector<Linha> linhas;
            for (; !sc.Eof() && sc.Campo(sc::Codigo).ComoLong() == nReg; sc.MoveNext())
                linhas.push_back({sc.Campo(sc::Centro).ComoTexto(), sc.Bookmark()});
            // The loop below advances before it writes. Starting from 1 puts the general centre in
            // row 2; starting from 2 skips that row, so the first ordinary centre is in row 3
            // either way. Only the first row is tested, so the general centre must sort before the
            // others.
            if (!linhas.empty() && linhas.front().centro == CentroGeral) {
                linha = 1;
                e.Linha2Visivel = true;
            } else {
                linha = 2;
            }
            // every row's description and figures are read, then the reads are let go: the rows
            // are written holding none
            struct Lida {
                std::string descricao;
                bool noCadastro = false;
                double valor = 0, valor2 = 0;
            };
            std::vector<Lida> lidas(linhas.size());
            for (size_t i = 0; i < linhas.size(); ++i) {
                Lida& lida = lidas[i];
                lida.noCadastro = DescricaoCentro(linhas[i].centro, lida.descricao);
                // A centre outside the register is not loaded: its figures stay 0 and it is marked
                // with TextoIndefinido when written.
                if (!lida.noCadastro) continue;
                // ValoresCentro is told only the month, so the centre's row has to be made current
                // first. Its results are copied at once because the next round overwrites them.
                sc.IrPara(linhas[i].bookmark);
                ValoresCentro(s_, s_.MesAtual);
                const auto m = static_cast<size_t>(s_.MesAtual);
                switch (nTipo) {
                case 1: lida.valor = s_.SaldoAcumuladoMes[m]; break;
                case 2: lida.valor = s_.MovimentoMes[m]; lida.valor2 = s_.PrevistoMes[m]; break;
                default: lida.valor = s_.SaldoAcumuladoMes[0]; break;
                }
            }
            CedeLeiturasSessao(s_);
            for (size_t i = 0; i < linhas.size(); ++i) {
                const Linha& l = linhas[i];
                const Lida& lida = lidas[i];
                ++linha;
                if (nTipo == 2) {
                    // This sheet has no column for both number and description, so the number
                    // appears only when there is no description to show; column 6 holds it in both
                    // cases.
                    p.SetTextSRC(f, linha, 1, lida.noCadastro ? lida.descricao : l.centro);
                    if (lida.noCadastro) {
                        p.SetNumberSRC(f, linha, 2, lida.valor);
                        p.SetNumberSRC(f, linha, 3, lida.valor2);
                    } else {
                        p.SetTextSRC(f, linha, 2, TextoIndefinido);
                        p.SetNumberSRC(f, linha, 3, 0);
                    }
                } else {
                    p.SetTextSRC(f, linha, 1, l.centro);
                    p.SetTextSRC(f, linha, 2, lida.noCadastro ? lida.descricao : TextoIndefinido);
                    p.SetNumberSRC(f, linha, 3, lida.valor);
                }
                p.SetNumberSRC(f, linha, 5, static_cast<double>(nReg));
                p.SetTextSRC(f, linha, 6, l.centro);
            }
        }
    } catch (const db::LeituraRecusada&) {
        // Kept out by another station's save: no centre is shown, none missing nor with a figure
        // of zero; the grid is left as an empty view and the caller tells why.
        recusada = std::current_exception();
        if (p.MaxRowS(f) > 2) p.ClearRangeS(f, 3, 1, p.MaxRowS(f), 6, planilha::LimpaValores);
        linha = 1;
        e.Linha2Visivel = false;
    } catch (const std::exception&) {
        // a failing step is passed over: the rows written so far stay
    }
    p.SetRowHidden(2, !e.Linha2Visivel);
    // With row 2 hidden, 2 means that nothing was written after the skipped row, so the count goes
    // back to the heading.
    if (!e.Linha2Visivel && linha == 2) linha = 1;  // no centre row at all
    // This is a sheet row, not a number of centres: the general centre with two others gives 4,
    // and two centres without it give 4 as well.
    e.Linhas = linha;
    if (linha == 1) {
        p.SetMaxRowS(f, 1);
        e.CursorLinha = 5;
    } else {
        p.SetMaxRowS(f, linha);
        e.CursorLinha = 3;
    }
    e.CursorColuna = 3;
    p.SetActiveCell(e.CursorLinha, e.CursorColuna);
    // The caller's own repaint setting is put back, so a caller that had painting off keeps it
    // off.
    p.SetRepaint(repinta);
    p.ShowActiveCell();
    if (recusada) std::rethrow_exception(recusada);

    // the account line
    if (achou && LocalizaConta(s_, db::Valor(nReg), 3, true)) {
        db::Tabela& plano = *s_.Fonte.TabPlano;
        e.Deletada = plano.Campo(plano::Deletado).ComoTexto() == "S";
        e.Sintetica = plano.Campo(plano::Tipo).ComoTexto() == "S";
        // A one-character account number marks the root of a group, which gets its own background.
        const bool raizGrupo = texto::Comprimento(plano.Campo(plano::Conta).ComoTexto()) == 1;
        e.FundoConta = raizGrupo ? kFundoRaizGrupo : 0xFFFFFF;
        e.TextoConta = plano.Campo(plano::Reduzido).ComoTexto() + " - " + Apara(plano.Campo(plano::Descricao).ComoTexto());
        // Deletion outranks the type, so a deleted synthetic account is red. Navy, and the bold
        // that follows from it, is left for synthetic group roots that are not deleted.
        if (e.Deletada) e.CorConta = kCorVermelha;
        else if (e.Sintetica) e.CorConta = raizGrupo ? kCorMarinho : kCorAzul;
        else e.CorConta = kCorPreta;
        e.NegritoConta = e.CorConta == kCorMarinho;
        e.RiscadoConta = e.Deletada;
    }
    CedeLeiturasSessao(s_);
    // Without `painel` the command flags keep their defaults and the workbook's in-cell editing
    // stays as it was.
    if (painel) {
        // Changes need edit mode and an analytic account that is not deleted. Centre rows are
        // inserted, deleted or copied only in the opening balance view, where the general centre's
        // row decides between Excluir (present) and Copiar (absent); cells can also be edited in
        // the budget view.
        const bool livre = achou && modoEdicao && !e.Sintetica && !e.Deletada;
        const bool e3 = livre && nTipo == 3;
        e.Inserir = e3;
        e.Excluir = e3 && e.Linha2Visivel;
        e.Copiar = e3 && !e.Linha2Visivel;
        e.EdicaoNaCelula = livre && (nTipo == 2 || nTipo == 3);
        p.SetAllowInCellEditing(e.EdicaoNaCelula);
    }
    return e;
}

}  // namespace ledra::visor
