/*
 * Lists a month's batch covers in a workbook and serves two roles from it, picking batches or
 * printing the list. Carrega fixes the role, copies the covers out of the shared table and fills
 * the sheet; everything after that reads the sheet, with `linhas_` as the true number of batches.
 * The cursor row and the current batch are kept here and pushed to the grid by RestauraCursor,
 * while AcompanhaCursor brings them back from it. Printing is a pair of calls: PreparaImpressao
 * hides rows and TerminaImpressao undoes it.
 */
#include "shell/SelecaoLote.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/workbook/AjudantesPlanilha.h"

namespace ledra {

namespace {

namespace capa = db::campos::CapaLote;

constexpr int kUltimoLoteListado = 990;
// The rows made ready before filling, and also the ceiling for a remembered cursor row and for the
// search in LinhaDoLote.
constexpr int kLinhasPreparadas = 1000;
constexpr int kUltimaLinhaClique = 16300;
constexpr const char* kFormatoValor = "#,##0.00;\\-#,##0.00;0.00";

// The leading number of a typed text ("12", " 7", "012x" give 12, 7, 12; anything else 0).
int ValorDigitado(const std::string& texto) {
    const std::string t = TiraEspacos(texto);
    long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Ends the reading before the number can overflow: the value never gets past 1000009,
        // which fits an int.
        if (v > 100000) break;
    }
    return static_cast<int>(v);
}

}  // namespace

SelecaoLote::SelecaoLote(Sessao& sessao) : sessao_(sessao), grade_(std::make_shared<planilha::Pasta>()) {}

std::string SelecaoLote::TextoRegistro() const { return Format(loteAtual_, "000"); }

void SelecaoLote::Carrega() {
    copiaEdicao_ = sessao_.AbertoParaEdicao;
    fechaAoAtivar_ = false;
    sessao_.RetornoSelecao.clear();
    impressao_ = sessao_.AbertoParaImpressao;
    linhas_ = 0;
    ordem_ = 1;

    planilha::Pasta& g = *grade_;
    g.SetRepaint(false);
    try {
        // The printing id is the rights position in both roles, so IdJanela is not used here.
        nivel_ = AcessoOpcao(sessao_, kIdImpressao);
        g.SetMaxCol(ColStatus);
        static const char* const titulos[] = {"Lote", "Descrição", "Dia", "Valor", "Débito", "Crédito", "Status"};
        for (int c = ColLote; c <= ColStatus; ++c) g.SetColText(c, titulos[c - 1]);
        g.SetColWidth(ColLote, 600);
        g.SetColWidth(ColDescricao, 4000);
        g.SetColWidth(ColDia, 450);
        g.SetColWidth(ColValor, ColCredito, 1500);
        g.SetColWidth(ColStatus, 800);
        g.SetShowRowHeading(false);
        // Cells can be edited only when the window was opened for editing and the rights go beyond
        // consulting.
        if (nivel_ == AcessoConsulta || !copiaEdicao_) {
            g.SetAllowInCellEditing(false);
            g.SetShowEditBar(false);
        }
        // Has to follow the test above, which still needs the flag as the session gave it.
        if (impressao_) copiaEdicao_ = false;
        // Kept so that TerminaImpressao can give hidden rows their height back.
        alturaPadrao_ = g.RowHeight(1);

        db::Tabela& t = *sessao_.Fonte.TabCapaLote;
        const int mes = sessao_.MesAtual;
        // The cover of batch 0 is created when the month has none; a month whose batch 0 cannot
        // be had still lists its other covers.
        bool achou = LocalizaCapaLote(sessao_, 1, mes, 0, true);
        if (!achou) achou = LocalizaCapaLote(sessao_, 1, mes, -1, true);
        g.SetMaxRow(kLinhasPreparadas);
        // The month's covers are read, then the reads are let go before the list is written: the
        // list's filling holds no read of the books that another station's save would wait for.
        struct CapaLida {
            long lote = 0;
            std::string descricao;
            double dia = 0, valor = 0, debito = 0, credito = 0;
            bool fechado = false;
        };
        std::vector<CapaLida> capas;
        if (achou) {
            // The walk stops at the first cover of another month, so it relies on the table
            // standing in month order. Eof is tested first because past the end there is no record
            // to read. Batches above 990 are skipped without ending the walk.
            while (!t.Eof() && t.Campo(capa::Mes).ComoLong() == mes) {
                const long lote = static_cast<long>(t.Campo(capa::Lote).ComoLong());
                if (lote <= kUltimoLoteListado)
                    capas.push_back({lote, t.Campo(capa::Descricao).ComoTexto(), t.Campo(capa::Dia).ComoDouble(),
                                     t.Campo(capa::Valor).ComoDouble(), t.Campo(capa::TotalDebito).ComoDouble(),
                                     t.Campo(capa::TotalCredito).ComoDouble(), t.Campo(capa::Situacao).ComoTexto() == "F"});
                t.MoveNext();
            }
        }
        CedeLeiturasSessao(sessao_);
        for (const CapaLida& c : capas) {
            const int r = ++linhas_;
            // A month with more than 1000 covers makes the sheet grow row by row.
            if (r > g.MaxRow()) g.SetMaxRow(r);
            g.SetNumberRC(r, ColLote, static_cast<double>(c.lote));
            g.SetTextRC(r, ColDescricao, c.descricao);
            g.SetNumberRC(r, ColDia, c.dia);
            g.SetNumberRC(r, ColValor, c.valor);
            g.SetNumberRC(r, ColDebito, c.debito);
            g.SetNumberRC(r, ColCredito, c.credito);
            g.SetTextRC(r, ColStatus, c.fechado ? "Ok" : "Aberto");
        }
        // An empty list would give a range ending at row 0, so no style is applied.
        if (linhas_ > 0) {
            g.AplicaEstilo(1, {1, ColLote, linhas_, ColLote}, [](planilha::Estilo& e) { e.formato = "000"; });
            g.AplicaEstilo(1, {1, ColDia, linhas_, ColDia}, [](planilha::Estilo& e) { e.formato = "00"; });
            g.AplicaEstilo(1, {1, ColValor, linhas_, ColCredito}, [](planilha::Estilo& e) { e.formato = kFormatoValor; });
        }
        ordem_ = 1;
        g.SetRowMode(!sessao_.Opcionais[6]);
        // The sheet keeps at least one row even when nothing is listed; `linhas_` stays 0 and is
        // what tells the two cases apart.
        g.SetMaxRow(std::max(1, linhas_));
        colunaCursor_ = ColDescricao;
        // Rows are remembered by window id, so the picking and printing roles each have their own.
        const long lembrada = sessao_.LinhaPorFormulario[static_cast<size_t>(IdJanela())];
        linhaCursor_ = (lembrada >= 1 && lembrada <= kLinhasPreparadas) ? static_cast<int>(lembrada) : 1;
        // A remembered row below the list would show a batch that is not there: the last row.
        if (linhaCursor_ > linhas_) linhaCursor_ = std::max(1, linhas_);
        loteAtual_ = static_cast<int>(g.NumberRC(linhaCursor_, ColLote));
        planilha::CorLinhasPlanilha(g, 1);
    } catch (const std::exception& e) {
        // Database errors carry their own number; any other failure is reported with 0.
        const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&e);
        if (sessao_.Erros) sessao_.Erros->RegistraErro(erroBanco ? erroBanco->numero : 0, e.what());
        fechaAoAtivar_ = true;
    }
    // Placed after the handler so that painting comes back on success and on failure.
    g.SetRepaint(true);
}

void SelecaoLote::AcompanhaCursor() {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // A row or column below 1 is no cell of the list, so the kept one stays.
    if (r >= 1) linhaCursor_ = r;
    if (c >= 1) colunaCursor_ = c;
    loteAtual_ = static_cast<int>(grade_->NumberRC(linhaCursor_, ColLote));
}

void SelecaoLote::RestauraCursor() {
    grade_->SetActiveCell(linhaCursor_, colunaCursor_);
}

// The 0 returned for a missing batch is a row number, not batch 0, which can be listed itself.
// Rows are scanned one by one, so either sort order works.
int SelecaoLote::LinhaDoLote(int lote) const {
    const int ate = std::min(linhas_, kLinhasPreparadas);
    for (int r = 1; r <= ate; ++r)
        if (grade_->NumberRC(r, ColLote) == lote) return r;
    return 0;
}

bool SelecaoLote::DigitaLote(const std::string& texto) {
    // A text that does not start with a digit counts as 0 and so moves to batch 0 when that is
    // listed.
    const int valor = ValorDigitado(texto);
    const int r = LinhaDoLote(valor);
    if (r > 0) {
        linhaCursor_ = r;
        loteAtual_ = valor;
    }
    RestauraCursor();
    grade_->ShowActiveCell();
    return r > 0;
}

void SelecaoLote::OrdenaPor(int coluna) {
    // Read before the sort, which moves the batch to another row; the cursor then follows this
    // number and not the old row.
    const int lote = static_cast<int>(grade_->NumberRC(linhaCursor_, ColLote));
    if (linhas_ > 1) grade_->Sort(1, ColLote, linhas_, ColStatus, true, coluna);
    const int r = LinhaDoLote(lote);
    linhaCursor_ = r > 0 ? r : 1;
    colunaCursor_ = ColDescricao;
    loteAtual_ = static_cast<int>(grade_->NumberRC(linhaCursor_, ColLote));
    RestauraCursor();
    grade_->ShowActiveCell();
    // Set even when a single row made the sort unnecessary, so Ordena keeps alternating.
    ordem_ = coluna;
}

void SelecaoLote::Ordena() { OrdenaPor(ordem_ == 1 ? ColDescricao : ColLote); }

SelecaoLote::Resultado SelecaoLote::Escolhe() {
    if (ordem_ != 1) OrdenaPor(ColLote);
    long n = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*grade_, n);
    // A list of one row can be picked; every row of a longer one cannot, nor an empty list.
    if (linhas_ == 0 || (linhas_ > 1 && n >= linhas_)) {
        if (sessao_.Mensagens) sessao_.Mensagens->MostraMensagem(1350);
        return Resultado::Fica;
    }
    std::vector<std::string> itens;
    for (int i = 0; i <= sel.QtdFaixas; ++i) {
        // The ends of a range are put in order and cut to the list: a range from 7 to 3 in a list
        // of 5 rows gives rows 3 to 5.
        const int r1 = std::max(1, std::min(sel.FaixaInicio[i], sel.FaixaFim[i]));
        const int r2 = std::min(linhas_, std::max(sel.FaixaInicio[i], sel.FaixaFim[i]));
        for (int r = r1; r <= r2; ++r)
            itens.push_back("L" + Format(grade_->NumberRC(r, ColLote), "000") + grade_->TextRC(r, ColDescricao));
    }
    // Reached when the whole selection lies outside the list; the session is still untouched at
    // this point.
    if (itens.empty()) return Resultado::Fica;
    sessao_.ItensSelecionados = itens;
    sessao_.RetornoSelecao = itens.front();
    // The number is cut out of the first item: "L012Caixa" gives "012", so 12. Three digits are
    // enough because listed batches end at 990.
    sessao_.IndiceSelecao = ValorDigitado(itens.front().substr(1, 3));
    return Resultado::Fecha;
}

SelecaoLote::Resultado SelecaoLote::EscolheNaCelula(int linha, int coluna) {
    if (!PodeEscolher()) return Resultado::Fica;
    // A click in the number column counts as one on the description, the column where loading and
    // sorting also put the cursor.
    if (coluna < ColDescricao) coluna = ColDescricao;
    if (coluna > ColStatus) coluna = ColStatus;
    if (linha < 1) linha = 1;
    if (linha > kUltimaLinhaClique || linha > linhas_) linha = std::max(1, linhas_);
    linhaCursor_ = linha;
    colunaCursor_ = coluna;
    loteAtual_ = static_cast<int>(grade_->NumberRC(linhaCursor_, ColLote));
    RestauraCursor();
    return Escolhe();
}

void SelecaoLote::Fecha() {
    sessao_.RetornoSelecao.clear();
    sessao_.IndiceSelecao = 0;
}

// IndiceSelecao keeps its value here, unlike in Fecha.
void SelecaoLote::FechaSemEscolha() { sessao_.RetornoSelecao.clear(); }

// IdJanela depends on the role set by Carrega, so the row is stored under the id from which the
// next load in that role reads it.
void SelecaoLote::Descarrega() { sessao_.LinhaPorFormulario[static_cast<size_t>(IdJanela())] = linhaCursor_; }

void SelecaoLote::PreparaLocalizar() { sessao_.IndiceSelecao = kIdSelecao; }

bool SelecaoLote::PreparaImpressao() {
    planilha::Pasta& g = *grade_;
    g.SetRepaint(false);
    int ocultas = 0;
    for (int r = linhas_; r >= 1; --r) {
        if (TiraEspacos(g.TextRC(r, ColDescricao)).empty() && !(g.NumberRC(r, ColDia) > 0)) {
            // Height 0 hides the row without removing it, so row numbers and `linhas_` stay valid.
            g.SetRowHeight(r, 0);
            ++ocultas;
        }
    }
    // With every row hidden, or none listed, there is nothing to print. Painting is still off and
    // the rows still hidden on this way out; TerminaImpressao brings both back.
    if (linhas_ - ocultas < 1) return false;
    g.SetSelection(1, ColLote, linhas_, ColStatus);
    g.SetPrintAreaFromSelection();
    g.SetRepaint(true);
    return true;
}

void SelecaoLote::TerminaImpressao() {
    planilha::Pasta& g = *grade_;
    g.SetRepaint(false);
    // Gives every listed row the height noted at load, whether or not it had been hidden.
    if (linhas_ > 0) g.SetRowHeight(1, linhas_, alturaPadrao_);
    RestauraCursor();
    g.ShowActiveCell();
    g.SetRepaint(true);
}

}  // namespace ledra
