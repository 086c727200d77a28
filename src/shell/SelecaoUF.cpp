#include "shell/SelecaoUF.h"

#include <algorithm>
#include <exception>

#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace {

namespace est = db::campos::Estados;
constexpr int kUltimaLinhaClique = 16300;
}  // namespace

SelecaoUF::SelecaoUF(Sessao& sessao) : sessao_(sessao), grade_(std::make_shared<planilha::Pasta>()) {}

void SelecaoUF::Carrega() {
    const std::string procurada = texto::Maiusculas(texto::Esquerda(sessao_.RetornoSelecao, 2));
    sessao_.RetornoSelecao.clear();
    linhas_ = 0;
    int achada = 0;

    planilha::Pasta& g = *grade_;
    g.SetRepaint(false);
    g.SetMaxCol(ColCursor);
    g.SetShowRowHeading(false);
    g.SetShowColHeading(false);
    g.SetAllowInCellEditing(false);
    g.SetShowEditBar(false);
    g.SetColWidth(ColUF, 450);
    g.SetColWidth(ColNome, 3000);
    g.SetColHidden(ColCursor, true);
    // A failure while reading the table leaves the states read so far; the window has nothing
    // of its own to say about it. A read another station's save keeps out is no short or empty
    // list: it reaches the caller, which tells it.
    try {
        if (sessao_.TabEstados && !sessao_.TabEstados->Vazia()) {
            db::Tabela& t = *sessao_.TabEstados;
            g.SetMaxRow(100);
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                const int r = ++linhas_;
                if (r > g.MaxRow()) g.SetMaxRow(std::min(r + 100, planilha::MaxLinhas));
                const std::string uf = t.Campo(est::UF).ComoTexto();
                g.SetTextRC(r, ColUF, uf);
                g.SetTextRC(r, ColNome, "- " + t.Campo(est::Nome).ComoTexto());
                if (!procurada.empty() && uf == procurada) achada = r;
            }
        }
    } catch (const db::LeituraRecusada&) {
        throw;
    } catch (const std::exception&) {
    }
    g.SetMaxRow(std::max(1, linhas_));
    g.SetRowMode(true);
    if (achada > 0) {
        linhaInicial_ = achada;
    } else {
        long r = sessao_.LinhaPorFormulario[kIdJanela];
        if (r > linhas_) r = linhas_;
        if (r < 1) r = 1;
        linhaInicial_ = static_cast<int>(r);
    }
    g.SetActiveCell(linhaInicial_, ColCursor);
    g.SetRepaint(true);
}

bool SelecaoUF::Escolhe() {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    if (r < 1 || r > linhas_) return false;
    sessao_.RetornoSelecao = grade_->TextRC(r, ColUF) + " " + grade_->TextRC(r, ColNome);
    return true;
}

bool SelecaoUF::EscolheNaLinha(int linha) {
    if (linha < 1) linha = 1;
    if (linha > kUltimaLinhaClique) linha = linhas_;
    // a click in the grid's empty space below the list has no state under it: nothing is picked
    // and the cursor stays where it was
    if (linha < 1 || linha > linhas_) return false;
    grade_->SetActiveCell(linha, ColCursor);
    return Escolhe();
}

}  // namespace ledra
