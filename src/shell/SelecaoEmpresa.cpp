/*
 * Lists the companies a user may open, keeps a cursor over them and turns the selected rows into
 * session results. Carrega reads the register once through ListaEmpresasUsuario and copies it into
 * the workbook; sorting, searching and picking then work on the workbook alone. The kept row,
 * column and code have to move together, so each operation that changes the row also refreshes the
 * code. An empty list still has one hidden row, which is why `vazia_` and not the row count tells
 * that there is nothing to pick.
 */
#include "shell/SelecaoEmpresa.h"

#include <algorithm>
#include <exception>

#include "core/Direitos.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "platform/workbook/AjudantesPlanilha.h"

namespace ledra {

namespace {

constexpr int kMaiorEmpresa = 999;
constexpr int kUltimaLinhaGrade = 16300;

// A null or failing field becomes an empty text, so a company whose name cannot be had is still
// listed by its code.
std::string TextoCampo(db::Tabela& t, const char* nome) {
    try {
        db::Valor v = t.Campo(nome);
        return v.Nulo() ? std::string() : v.ComoTexto();
    } catch (const std::exception&) {
        return {};
    }
}

// Puts the shared recordset back on the active company, with the index it had before the walk.
void VoltaParaEmpresaAtiva(Sessao& s, db::Tabela& t, const std::string& indiceAnterior) {
    try {
        // The key index is set before the seek because FonteAtual is looked up by primary key. The
        // index is restored in a try of its own, so a failed seek does not prevent it.
        t.Index("PrimaryKey");
        t.Seek("=", {s.FonteAtual});
    } catch (const std::exception&) {
    }
    try {
        if (t.Index() != indiceAnterior) t.Index(indiceAnterior);
    } catch (const std::exception&) {
    }
}

}  // namespace

std::vector<EmpresaListada> ListaEmpresasUsuario(Sessao& s) {
    std::vector<EmpresaListada> lista;
    if (!s.TabEmpresas || !s.TabEmpresas->Aberta()) return lista;
    db::Tabela& t = *s.TabEmpresas;
    // Taken before the walk switches to the primary key, so that both ways out can put it back.
    const std::string indiceAnterior = t.Index();
    std::exception_ptr recusada;
    try {
        t.Index("PrimaryKey");
        if (!t.Vazia()) {
            t.MoveFirst();
            while (!t.Eof()) {
                try {
                    db::Valor v = t.Campo("Código");
                    // A null code counts as 0, which the range check below drops.
                    const long long codigo = v.Nulo() ? 0 : v.ComoLong();
                    // Codes outside 1..999 have no release byte and no folder: never offered.
                    if (codigo >= 1 && codigo <= kMaiorEmpresa && LiberaEmpresasUsuario(s))
                        lista.push_back({static_cast<int>(codigo), TextoCampo(t, "Nome"), TextoCampo(t, "NomeReduzido")});
                } catch (const std::exception&) {
                    // a failing record is passed over
                }
                // Stands outside the inner try: a failing record must still be stepped over, or
                // the loop would stay on it for ever.
                t.MoveNext();
            }
        }
    } catch (const db::LeituraRecusada&) {
        // Another station's save keeps the register out: no list, never a short or an empty one.
        recusada = std::current_exception();
    } catch (const std::exception&) {
        // the walk ends where it failed; what was read is listed
    }
    if (recusada) {
        // the register cannot be read now: only its index is put back
        try {
            if (t.Index() != indiceAnterior) t.Index(indiceAnterior);
        } catch (const std::exception&) {
        }
        // Thrown again only once the index is back, so the caller gets the refusal with the shared
        // recordset's index restored.
        std::rethrow_exception(recusada);
    }
    VoltaParaEmpresaAtiva(s, t, indiceAnterior);
    return lista;
}

SelecaoEmpresa::SelecaoEmpresa(Sessao& sessao) : s_(sessao), grade_(std::make_shared<planilha::Pasta>()) {}

std::string SelecaoEmpresa::TextoCodigo() const { return Format(codigo_, "000"); }

int SelecaoEmpresa::UltimaLinha() const { return grade_->MaxRow(); }

// Reads the code from the grid text, so it holds in either sort order: "007" gives 7. The answer
// is 0 for an empty list or a row outside it, and no listed company has code 0.
int SelecaoEmpresa::CodigoDaLinha(int linha) const {
    if (vazia_ || linha < 1 || linha > UltimaLinha()) return 0;
    return static_cast<int>(NumeroInicial(grade_->TextRC(linha, 1)));
}

// Compares texts, not numbers, so `codigo` must come in three digits: "7" would not find "007". It
// scans row by row and so does not depend on the sort order; 0 means not found.
int SelecaoEmpresa::ProcuraCodigo(const std::string& codigo, int ate) const {
    if (vazia_) return 0;
    const int fim = std::min(ate, UltimaLinha());
    for (int r = 1; r <= fim; ++r)
        if (grade_->TextRC(r, 1) == codigo) return r;
    return 0;
}

void SelecaoEmpresa::Carrega() {
    // Copied at load: Enter and CliqueDireito go by this copy, not by later changes of the session
    // flag.
    edicao_ = s_.AbertoParaEdicao;
    fechaAoAtivar_ = false;
    s_.RetornoSelecao.clear();
    planilha::Pasta& g = *grade_;
    try {
        const std::vector<EmpresaListada> lista = ListaEmpresasUsuario(s_);
        g.SetRepaint(false);
        g.SetMaxCol(3);
        g.SetColText(1, "Cdg");
        g.SetColText(2, "Razão Social");
        g.SetColText(3, "Nome Reduzido");
        g.SetAllowInCellEditing(false);
        g.SetShowEditBar(false);
        ordem_ = 1;
        vazia_ = lista.empty();
        if (vazia_) {
            g.SetMaxRow(1);
            // The single row is hidden, so that the empty list does not show a blank company.
            g.SetRowHidden(1, true);
            linha_ = 1;
            coluna_ = 2;
            codigo_ = 1;
        } else {
            g.SetMaxRow(static_cast<int>(lista.size()));
            int r = 1;
            for (const EmpresaListada& e : lista) {
                g.SetTextRC(r, 1, Format(e.codigo, "000"));
                g.SetTextRC(r, 2, e.nome);
                g.SetTextRC(r, 3, e.nomeReduzido);
                ++r;
            }
            const std::string& chave = s_.ChaveSessao();
            // The company is read from the last three characters of the session key: a key ending
            // in "012" gives 12, sought as "012". A shorter key gives 0, and since "000" is never
            // listed the cursor goes to the last row.
            const int empresaChave = chave.size() >= 3 ? static_cast<int>(NumeroInicial(chave.substr(chave.size() - 3))) : 0;
            const int achada = ProcuraCodigo(Format(empresaChave, "000"), UltimaLinha());
            linha_ = achada > 0 ? achada : UltimaLinha();
            coluna_ = 2;
            codigo_ = CodigoDaLinha(linha_);
        }
        planilha::CorLinhasPlanilha(g, 1);
        g.SetSelection(linha_, coluna_, linha_, coluna_);
        g.SetActiveCell(linha_, coluna_);
        g.SetRepaint(true);
    } catch (const std::exception& e) {
        // Painting may have been turned off before the failure; without this the grid would stay
        // frozen.
        g.SetRepaint(true);
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
        fechaAoAtivar_ = true;
    }
}

void SelecaoEmpresa::AoMudarSelecao() {
    int r = 1, c = 1;
    grade_->GetActiveCell(r, c);
    linha_ = r;
    coluna_ = c;
    // With an empty list the hidden row has no code, so the code set at load stays.
    if (!vazia_) codigo_ = CodigoDaLinha(r);
}

void SelecaoEmpresa::PosicionaCursor() {
    // The grid may report the move back through the cursor tracking while it is told: the
    // target is taken before anything changes.
    const int linha = linha_, coluna = coluna_;
    grade_->SetActiveCell(linha, coluna);
    linha_ = linha;
    coluna_ = coluna;
    grade_->ShowActiveCell();
}

std::string SelecaoEmpresa::DigitaCodigo(const std::string& texto) {
    const int digitado = static_cast<int>(NumeroInicial(texto));
    // The typed number is brought to the grid's form before the search: "12" looks for "012". A
    // number outside 0 to 999 is refused without searching.
    const int achada = (digitado >= 0 && digitado <= kMaiorEmpresa) ? ProcuraCodigo(Format(digitado, "000"), 999) : 0;
    recusado_ = achada <= 0;
    if (achada > 0) {
        linha_ = achada;
        codigo_ = digitado;
    } else {
        // with no hit the current company's code and row stay, and the person is told why
        apoio::Mostra(s_, 113);
    }
    // Runs after a hit and after a refusal alike, so the grid shows the kept cell either way. The
    // returned text follows the same rule: a hit on "5" gives "005", a refusal gives the current
    // code.
    PosicionaCursor();
    return TextoCodigo();
}

void SelecaoEmpresa::Ordena() {
    if (vazia_) return;
    // The code is remembered before sorting because row numbers point to other companies
    // afterwards; the row is then found again by this code.
    const std::string lembrado = grade_->TextRC(linha_, 1);
    // `ordem_` is also the number of the sorted column, so 1 turns to 2 and anything else back to
    // 1.
    const int chave = ordem_ == 1 ? 2 : 1;
    grade_->SetRepaint(false);
    grade_->Sort(1, 1, UltimaLinha(), 3, true, chave);
    grade_->SetRepaint(true);
    const int achada = ProcuraCodigo(lembrado, UltimaLinha());
    linha_ = achada > 0 ? achada : 1;
    coluna_ = 2;
    codigo_ = CodigoDaLinha(linha_);
    PosicionaCursor();
    ordem_ = chave;
}

SelecaoEmpresa::Resultado SelecaoEmpresa::Seleciona() {
    if (vazia_) {
        // Nothing to pick: a cancel, never a company "000".
        Fecha();
        return Resultado::Fecha;
    }
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*grade_, quantidade);
    // Checked before the items are built and before the session is touched, so a refused pick
    // leaves the hand-over variables as they were.
    if (quantidade >= LIMITE_LINHAS_SELECAO) {
        apoio::Mostra(s_, 1350);
        return Resultado::Fica;
    }
    std::vector<std::string> itens;
    itens.reserve(static_cast<size_t>(quantidade));
    int ultimoCodigo = 0;
    // QtdFaixas is the index of the last range, not a count, hence `<=`: 0 means one range.
    for (int i = 0; i <= sel.QtdFaixas; ++i) {
        for (int r = sel.FaixaInicio[i]; r <= sel.FaixaFim[i]; ++r) {
            ultimoCodigo = CodigoDaLinha(r);
            itens.push_back(Format(ultimoCodigo, "000") + grade_->TextRC(r, 2));
        }
    }
    if (itens.empty()) {
        Fecha();
        return Resultado::Fecha;
    }
    // The two single results come from opposite ends of the pick. With "003Alfa" and "010Beta"
    // picked in that order, RetornoSelecao is "003Alfa" and IndiceSelecao is 10.
    s_.ItensSelecionados = std::move(itens);
    s_.RetornoSelecao = s_.ItensSelecionados.front();
    s_.IndiceSelecao = ultimoCodigo;
    return Resultado::Fecha;
}

SelecaoEmpresa::Resultado SelecaoEmpresa::Enter() {
    if (edicao_) return Resultado::Fica;
    return Seleciona();
}

SelecaoEmpresa::Resultado SelecaoEmpresa::CliqueDireito(int linha, int coluna) {
    if (edicao_) return Resultado::Fica;
    if (linha < 1) linha = 1;
    if (coluna < 1) coluna = 1;
    // With 12 companies, a click on row 50 counts as row 12.
    if (linha > kUltimaLinhaGrade || linha > UltimaLinha()) linha = UltimaLinha();
    if (coluna > 3) coluna = 3;
    linha_ = linha;
    coluna_ = coluna;
    codigo_ = vazia_ ? codigo_ : CodigoDaLinha(linha_);
    // The grid's cursor has to move before the pick, since Seleciona reads the selection from the
    // grid and not from `linha_`.
    PosicionaCursor();
    return Seleciona();
}

// ItensSelecionados keeps its earlier content, so a cancel is recognised by the empty
// RetornoSelecao.
void SelecaoEmpresa::Fecha() {
    s_.RetornoSelecao.clear();
    s_.IndiceSelecao = 0;
}

void SelecaoEmpresa::PreparaLocalizar() { s_.IndiceSelecao = ID_SELECT_EMPRESA; }

void SelecaoEmpresa::Descarrega() { s_.LinhaPorFormulario[ID_SELECT_EMPRESA] = linha_; }

}  // namespace ledra
