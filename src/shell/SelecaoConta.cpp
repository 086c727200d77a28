/*
 * Lists the chart of accounts in a grid and either hands the picked accounts back through the
 * session or stores marks on them in the chart table. Carrega reads the option text from
 * RetornoSelecao, fills the grid and leaves the window in its loading state; Ativa ends that
 * state, and until then marking, confirming and jumping do nothing. The options settle one of
 * three modes: picking, marking or signing. Marca and Sinal write to the table at once through
 * GravaMarcasCom, while Confirma builds fixed-width pick texts from the grid cells. The cursor row
 * is remembered in the session under the window's id.
 */
#include "shell/SelecaoConta.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/AjudantesPlanilha.h"

namespace ledra {

namespace {

namespace plano = db::campos::Plano;

// Colours as the grid takes them (0x00BBGGRR).
constexpr int32_t kAzulEscuro = 0x800000;  // red 0, green 0, blue 128
constexpr int32_t kAzul = 0xFF0000;        // red 0, green 0, blue 255
constexpr int32_t kPreto = 0x000000;
constexpr int32_t kCinzaClaro = 0xE0E0E0;  // 224, 224, 224
constexpr int32_t kBranco = 0xFFFFFF;
constexpr int32_t kCinza = 0x808080;       // 128, 128, 128

// Rows above this count as a click below the list in ConfirmaNaLinha, which then takes the last
// row.
constexpr int kUltimaLinhaClique = 16382;

// Without a message service the message is dropped, and the caller carries on with the same
// result.
void Mostra(Sessao& s, int numero) {
    if (s.Mensagens) s.Mensagens->MostraMensagem(numero);
}

// One character of the pick text: the first of the cell, or a blank.
std::string UmCaracter(const std::string& t) { return t.empty() ? std::string(" ") : texto::Esquerda(t, 1); }

}  // namespace

// ---------------------------------------------------------------- options

OpcoesSelecaoConta LeOpcoesConta(const std::string& texto) {
    // A text that is not exactly six characters long is replaced whole, not padded. The default
    // means picking, with synthetic accounts and accounts with cost centres allowed, deleted ones
    // left out, and no signing mode.
    const std::string t = texto::Comprimento(texto) == 6 ? texto : std::string("SSNNNS");
    auto sim = [&](int n) { return texto::Meio(t, n, 1) == "S"; };
    OpcoesSelecaoConta o;
    o.escolhe = sim(1);
    o.sinteticas = sim(2);
    o.soComCentros = sim(3);
    o.deletadas = sim(4);
    o.lalur = sim(5);
    o.comCentros = sim(6);
    return o;
}

// ---------------------------------------------------------------- the mark

bool MarcaSelecionada(const std::string& m) { return m == "S" || m == "T" || m == "R"; }

// A mark packs two facts into one character, selected or not and the sign: "S" is selected without
// a sign, "T" selected with "+", "R" selected with "-". This gives the sign alone.
std::string SinalDaMarca(const std::string& m) {
    if (m == "+" || m == "T") return "+";
    if (m == "-" || m == "R") return "-";
    return "";
}

// Changes the selection and keeps the sign: "-" becomes "R" when marked, and "R" goes back to "-"
// when unmarked. Marking twice gives the same result as marking once.
std::string MarcaAposSelecao(const std::string& m, bool marcar) {
    const std::string sinal = SinalDaMarca(m);
    if (marcar) return sinal == "+" ? "T" : sinal == "-" ? "R" : "S";
    return sinal;
}

// The counterpart of MarcaAposSelecao: it changes the sign and keeps the selection. "R" with '+'
// becomes "T". A character other than '+' or '-' removes the sign, so "T" becomes "S" and "+"
// becomes empty.
std::string MarcaAposSinal(const std::string& m, char sinal) {
    const bool selecionada = MarcaSelecionada(m);
    if (sinal == '+') return selecionada ? "T" : "+";
    if (sinal == '-') return selecionada ? "R" : "-";
    return selecionada ? "S" : "";
}

// ---------------------------------------------------------------- the pick text

std::string TextoEscolhaConta(const ContaEscolhida& c) {
    // The order and widths are a contract with the readers: four single characters, six digits of
    // code, five of reduced code and 18 of account make the description start at position 34. For
    // code 42, reduced code "35" and account "3.5", positions 5 to 10 hold "000042", 11 to 15 hold
    // "35" after three blanks, and 16 to 33 hold "3.5" padded with blanks. An empty cell becomes a
    // blank, so that nothing after it shifts.
    std::string t;
    t += UmCaracter(c.tipo);
    t += UmCaracter(c.natureza);
    t += c.comCentros ? "S" : "N";
    t += UmCaracter(c.deletado);
    t += Format(c.codigo, "000000");
    t += texto::Direita("     " + c.reduzido, 5);
    t += texto::Esquerda(c.conta + std::string(18, ' '), 18);
    t += TiraEspacos(c.descricao);
    return t;
}

// Positions 16 to 33, counted from 1. Every blank is removed, not only the padding at the end.
std::string ContaDoTexto(const std::string& t) {
    std::string conta = texto::Meio(t, 16, 18);
    conta.erase(std::remove(conta.begin(), conta.end(), ' '), conta.end());
    return conta;
}

// Reads the digits at positions 5 to 10 and stops at the first character that is no digit:
// "000042" gives 42, and a text too short to reach them gives 0. Six digits at most, so the sum
// cannot overflow.
long CodigoDoTexto(const std::string& t) {
    const std::string codigo = texto::Meio(t, 5, 6);
    long v = 0;
    for (char ch : codigo) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// ---------------------------------------------------------------- the window

SelecaoConta::SelecaoConta(Sessao& sessao) : sessao_(sessao), grade_(std::make_shared<planilha::Pasta>()) {}

// The signing option is tested first and wins over the picking option when both are set.
SelecaoConta::Modo SelecaoConta::ModoJanela() const {
    if (opcoes_.lalur) return Modo::Lalur;
    return opcoes_.escolhe ? Modo::Escolha : Modo::Marcacao;
}

// Turns a stored mark into what its mode shows. The signing mode shows the sign and hides the
// selection, the marking mode does the reverse, and picking shows nothing. A cell is therefore not
// enough to rebuild the stored mark, which is why GravaMarcasCom reads the table.
std::string SelecaoConta::CelulaDaMarca(const std::string& marca) const {
    switch (ModoJanela()) {
        case Modo::Lalur: return SinalDaMarca(marca);
        case Modo::Marcacao: return MarcaSelecionada(marca) ? kMarcaSelecao : "";
        default: return "";
    }
}

// One chart record copied out of the table, so that the grid can be filled after the reads are
// released. Carrega fills it by position in a braced list, so the order of these fields must match
// the order there.
struct SelecaoConta::LinhaLida {
    std::string selecionado, natureza, reduzido, conta, descricao, flagCentro, tipo;
    long long codigo = 0;
    std::string deletado;
};

void SelecaoConta::Carrega() {
    // Stays true when the load succeeds; Ativa clears it once the window is shown.
    carregando_ = true;
    vazia_ = false;
    linhas_ = 0;
    // Must come before RetornoSelecao is emptied further down, since the options arrive in that
    // same text.
    opcoes_ = LeOpcoesConta(sessao_.RetornoSelecao);

    planilha::Pasta& g = *grade_;
    g.SetRepaint(false);
    g.SetRowMode(false);
    g.SetMaxCol(ColDeletado);
    g.SetShowRowHeading(false);
    g.SetAllowInCellEditing(false);
    g.SetShowEditBar(false);
    static const char* const titulos[] = {"M", "N", "Reduz", "Conta", "Descrição", "C"};
    for (int c = ColMarca; c <= ColCentros; ++c) g.SetColText(c, titulos[c - 1]);
    g.SetColWidth(ColMarca, 300);
    g.SetColWidth(ColNatureza, 300);
    g.SetColWidth(ColReduzido, 750);
    g.SetColWidth(ColDescricao, 5000);
    g.SetColWidth(ColCentros, 300);
    g.SetColHidden(ColTipo, ColDeletado, true);
    // Picking has no marks to show, so the mark column gets no width; it keeps its number, and the
    // other columns need no shift.
    if (ModoJanela() == Modo::Escolha) g.SetColWidth(ColMarca, 0);

    // The chart is read whole, then the reads are let go before the list is written: the list's
    // filling holds no read of the books that another station's save would wait for.
    std::vector<LinhaLida> lidas;
    try {
        db::Tabela& t = *sessao_.Fonte.TabPlano;
        // The index sets the order of the list: by account number.
        t.Index("Conta");
        if (!t.Vazia()) {
            t.MoveFirst();
            // A first size from the record count, at least 1 and at most 16384. Filtered records
            // make it too large, so it is set again once the rows written are counted.
            g.SetMaxRow(std::max(1, static_cast<int>(std::min<long long>(t.RecordCount(), 16384))));
            while (!t.Eof()) {
                const bool semCentro = t.Campo(plano::FlagCentro).ComoTexto() != "S";
                const bool deletada = t.Campo(plano::Deletado).ComoTexto() == "S";
                // Synthetic accounts are listed whatever the options say; Confirma is where they
                // are refused. Only the cost centre and deleted options remove rows here.
                if (!(opcoes_.soComCentros && semCentro) && !(deletada && !opcoes_.deletadas)) {
                    try {
                        lidas.push_back({t.Campo(plano::Selecionado).ComoTexto(), t.Campo(plano::Natureza).ComoTexto(),
                                         t.Campo(plano::Reduzido).ComoTexto(), t.Campo(plano::Conta).ComoTexto(),
                                         t.Campo(plano::Descricao).ComoTexto(), t.Campo(plano::FlagCentro).ComoTexto(),
                                         t.Campo(plano::Tipo).ComoTexto(), t.Campo(plano::Codigo).ComoLong(),
                                         t.Campo(plano::Deletado).ComoTexto()});
                    } catch (const std::exception&) {
                        // a row that cannot be read is passed over
                    }
                }
                t.MoveNext();
            }
        }
    } catch (const db::LeituraRecusada&) {
        // Another station's save keeps the chart out: no list, never a short or an empty one; the
        // caller tells it.
        carregando_ = false;
        throw;
    } catch (const std::exception&) {
        // the list keeps what was read
    }
    CedeLeiturasSessao(sessao_);
    for (const LinhaLida& c : lidas) {
        try {
            // The count rises only after the row is written, so a row that fails leaves no gap:
            // the next record is written over the same number.
            IncluiLinha(linhas_ + 1, c);
            ++linhas_;
        } catch (const std::exception&) {
            // a row that cannot be written is passed over
        }
    }

    vazia_ = linhas_ == 0;
    if (vazia_) {
        // One row of height 0: the grid keeps a cursor, the person sees nothing.
        g.SetMaxRow(1);
        g.ClearRange(1, 1, 1, ColDeletado, planilha::LimpaValores);
        g.SetRowHeight(1, 0);
    } else {
        g.SetMaxRow(linhas_);
        g.SetColWidthAuto(1, ColConta, linhas_, ColConta, false);
    }
    g.SetRowMode(true);
    g.SetRepaint(true);

    sessao_.RetornoSelecao.clear();
    const long lembrada = sessao_.LinhaPorFormulario[kIdJanela];
    // A remembered row that the present list does not have goes back to the first: row 40 with 25
    // accounts listed gives 1.
    linhaAtual_ = (lembrada < 1 || lembrada > linhas_) ? 1 : static_cast<int>(lembrada);
    colunaAtual_ = ColReduzido;
}

// Writes one account into row r, style first and then the cells. The hidden columns matter as much
// as the visible ones, because Confirma reads the type, code and deleted flag back from them.
void SelecaoConta::IncluiLinha(int r, const LinhaLida& c) {
    planilha::Pasta& g = *grade_;
    const std::string& tipo = c.tipo;
    const std::string& conta = c.conta;
    const planilha::Faixa linha{r, ColMarca, r, ColTipo};
    if (tipo == "S") {
        if (texto::Comprimento(conta) == 1) {
            // a top-level group: dark blue bold on a grey band with a grey outline, a taller row
            g.AplicaEstilo(1, linha, [](planilha::Estilo& e) {
                e.corFonte = kAzulEscuro;
                e.negrito = true;
                e.padrao = 1;
                e.corFrente = kCinzaClaro;
                e.corFundo = kBranco;
                e.superior = {1, kCinza};
                e.inferior = {1, kCinza};
            });
            g.AplicaEstilo(1, {r, ColMarca, r, ColMarca}, [](planilha::Estilo& e) { e.esquerda = {1, kCinza}; });
            g.AplicaEstilo(1, {r, ColTipo, r, ColTipo}, [](planilha::Estilo& e) { e.direita = {1, kCinza}; });
            // The height is taken from the row below, which is normally still unwritten since rows
            // are filled from the top, and then raised by a quarter: 240 becomes 300.
            const int h = g.RowHeight(r + 1);
            g.SetRowHeight(r, h + h / 4);
        } else {
            g.AplicaEstilo(1, linha, [](planilha::Estilo& e) { e.corFonte = kAzul; });
        }
    } else {
        g.AplicaEstilo(1, linha, [](planilha::Estilo& e) {
            e.negrito = false;
            e.corFonte = kPreto;
        });
    }
    g.SetTextRC(r, ColMarca, CelulaDaMarca(c.selecionado));
    g.SetTextRC(r, ColNatureza, c.natureza);
    g.SetTextRC(r, ColReduzido, c.reduzido);
    g.SetTextRC(r, ColConta, conta);
    g.SetTextRC(r, ColDescricao, c.descricao);
    // Confirma takes any text in this cell as "has cost centres", so it must stay empty for the
    // others.
    g.SetTextRC(r, ColCentros, c.flagCentro == "S" ? kMarcaCentros : "");
    g.SetTextRC(r, ColTipo, tipo);
    g.SetNumberRC(r, ColCodigo, static_cast<double>(c.codigo));
    g.SetTextRC(r, ColDeletado, c.deletado);
}

// Second half of the opening, to be called after Carrega. It places the cursor or tells that the
// list is empty, and only then lets the other calls work.
void SelecaoConta::Ativa() {
    if (vazia_) {
        Mostra(sessao_, 1127);
        grade_->SetMaxRow(1);
        grade_->SetRowHeight(1, 0);
    } else {
        colunaAtual_ = ColReduzido;
        RestauraCursor();
        grade_->ShowActiveCell();
    }
    carregando_ = false;
}

// Copies the grid's cursor into the fields that RestauraCursor and the remembered row use. A
// position below 1 is ignored, which keeps the last valid one.
void SelecaoConta::AcompanhaCursor() {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    if (r >= 1) linhaAtual_ = r;
    if (c >= 1) colunaAtual_ = c;
}

void SelecaoConta::RestauraCursor() {
    // Placing the cursor selects its cell alone (and tells the grid's selection handlers, which
    // read the cursor back).
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
}

// ---------------------------------------------------------------- marking

template <class Nova>
void SelecaoConta::GravaMarcasCom(Nova nova) {
    // Applies nova to the stored mark of each selected account inside one transaction and repaints
    // the cells only after the commit. On a failure it undoes the writes and shows the stored
    // marks again.
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*grade_, quantidade);
    // QtdFaixas is the index of the last range, so 0 means one range and a negative number means
    // none.
    if (sel.QtdFaixas < 0 || vazia_) return;
    std::vector<std::pair<int, std::string>> novas;
    // Visits the selected rows range by range. The ends may come in either order and may pass the
    // list: a range from 8 to 3 in a list of 6 rows visits 3 to 6.
    auto cadaLinha = [&](auto&& f) {
        for (int i = 0; i <= sel.QtdFaixas; ++i) {
            const int r1 = std::max(1, std::min(sel.FaixaInicio[i], sel.FaixaFim[i]));
            const int r2 = std::min(linhas_, std::max(sel.FaixaInicio[i], sel.FaixaFim[i]));
            for (int r = r1; r <= r2; ++r) f(r);
        }
    };

    db::Conexao* con = sessao_.Conexao.get();
    bool emTransacao = false;
    try {
        db::Tabela& t = *sessao_.Fonte.TabPlano;
        // Without a connection object the marks are written with no transaction, and there is then
        // nothing to commit or roll back.
        if (con) {
            // Another station holding the company's write past the wait: told so, nothing
            // written, the marks shown as they are stored.
            if (ComecaEscrita(sessao_, *con) != 0) return;
            emTransacao = true;
        }
        cadaLinha([&](int r) {
            const std::string conta = grade_->TextRC(r, ColConta);
            // This return leaves only the lambda: a row without an account, or whose account is no
            // longer found, is skipped and the others go on.
            if (conta.empty() || !LocalizaConta(sessao_, db::Valor(conta), 1, true)) return;
            const std::string atual = t.Campo(plano::Selecionado).ComoTexto();
            const std::string marca = nova(atual);
            // The record is edited only when its mark changes, but the row is noted either way, so
            // that its cell is repainted from the stored value.
            if (marca != atual) {
                t.Edit();
                t.Define(plano::Selecionado, db::Valor(marca));
                t.Update();
            }
            novas.emplace_back(r, marca);
        });
        if (emTransacao) {
            emTransacao = false;  // a failed commit is rolled back below all the same
            try {
                con->CommitTrans();
            } catch (...) {
                emTransacao = true;
                throw;
            }
        }
    } catch (const std::exception& e) {
        // The open edit is dropped before the rollback, in a try of its own, so that a failure
        // here does not keep the rollback from running.
        try {
            if (sessao_.Fonte.TabPlano && sessao_.Fonte.TabPlano->EditMode() != 0) sessao_.Fonte.TabPlano->CancelUpdate();
        } catch (const std::exception&) {
        }
        if (emTransacao) {
            try {
                con->Rollback();
            } catch (const std::exception&) {
            }
        }
        // Only database errors carry a number; any other exception is recorded with 0.
        const auto* erroBanco = dynamic_cast<const db::ErroBanco*>(&e);
        if (sessao_.Erros) sessao_.Erros->RegistraErro(erroBanco ? erroBanco->numero : 0, e.what());
        // What the person sees must be what is stored: column 1 of the selected rows again from
        // the table (a row that cannot be read keeps what it showed).
        cadaLinha([&](int r) {
            try {
                const std::string conta = grade_->TextRC(r, ColConta);
                if (conta.empty() || !LocalizaConta(sessao_, db::Valor(conta), 1, true)) return;
                grade_->SetTextRC(r, ColMarca, CelulaDaMarca(sessao_.Fonte.TabPlano->Campo(plano::Selecionado).ComoTexto()));
            } catch (const std::exception&) {
            }
        });
        return;
    }
    // Reached only when the writes went through, so the cells never show a mark that was rolled
    // back.
    for (const auto& [r, marca] : novas) grade_->SetTextRC(r, ColMarca, CelulaDaMarca(marca));
}

void SelecaoConta::Marca() {
    if (carregando_ || ModoJanela() != Modo::Marcacao || vazia_) return;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*grade_, quantidade);
    if (sel.QtdFaixas < 0) return;
    // The top row of the first range decides for the whole selection: if it shows the mark, all
    // selected rows are cleared, otherwise all are marked. A mixed selection ends up uniform.
    const bool limpa = grade_->TextRC(std::min(sel.FaixaInicio[0], sel.FaixaFim[0]), ColMarca) == kMarcaSelecao;
    GravaMarcasCom([limpa](const std::string& m) { return MarcaAposSelecao(m, !limpa); });
}

void SelecaoConta::Sinal(char sinal) {
    // Signs exist only in the signing mode. The selection part of each mark is kept, though this
    // mode does not show it.
    if (carregando_ || ModoJanela() != Modo::Lalur || vazia_) return;
    GravaMarcasCom([sinal](const std::string& m) { return MarcaAposSinal(m, sinal); });
}

// ---------------------------------------------------------------- confirming

SelecaoConta::Resultado SelecaoConta::Confirma() {
    if (carregando_) return Resultado::Fica;
    // The marks were already stored by Marca, so confirming only closes the window and remembers
    // the row; no account is returned.
    if (ModoJanela() == Modo::Marcacao) {
        sessao_.RetornoSelecao.clear();
        sessao_.LinhaPorFormulario[kIdJanela] = linhaAtual_;
        return Resultado::Fecha;
    }
    long n = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*grade_, n);
    if (sel.QtdFaixas < 0 || n < 1) return Resultado::Fica;
    // When only accounts with cost centres are listed, a single row may be picked.
    if (opcoes_.soComCentros && n > 1) {
        Mostra(sessao_, 1340);
        return Resultado::Fica;
    }
    // A list of one row can be picked; picking every row of a longer list cannot, and an empty
    // list (its one hidden row) never.
    if (!opcoes_.soComCentros && (vazia_ || (linhas_ > 1 && n >= linhas_))) {
        Mostra(sessao_, 1341);
        return Resultado::Fica;
    }
    if (vazia_) {
        // only accounts with cost centres, and none listed: the window closes with nothing
        sessao_.ItensSelecionados.clear();
        sessao_.RetornoSelecao.clear();
        sessao_.IndiceSelecao = 0;
        sessao_.LinhaPorFormulario[kIdJanela] = linhaAtual_;
        return Resultado::Fecha;
    }

    std::vector<std::string> itens;
    itens.reserve(static_cast<size_t>(n));
    bool sintetica = false, comCentros = false;
    const planilha::Pasta& g = *grade_;
    for (int i = 0; i <= sel.QtdFaixas; ++i) {
        // The same ordering and clipping of the ends as in GravaMarcasCom, so that rows past the
        // list never become picks.
        const int r1 = std::max(1, std::min(sel.FaixaInicio[i], sel.FaixaFim[i]));
        const int r2 = std::min(linhas_, std::max(sel.FaixaInicio[i], sel.FaixaFim[i]));
        for (int r = r1; r <= r2; ++r) {
            ContaEscolhida c;
            c.tipo = g.TextRC(r, ColTipo);
            c.natureza = g.TextRC(r, ColNatureza);
            c.comCentros = !g.TextRC(r, ColCentros).empty();
            c.deletado = g.TextRC(r, ColDeletado);
            c.codigo = static_cast<long>(g.NumberRC(r, ColCodigo));
            c.reduzido = g.TextRC(r, ColReduzido);
            c.conta = g.TextRC(r, ColConta);
            c.descricao = g.TextRC(r, ColDescricao);
            // Both flags gather over the whole selection, so one account of a refused kind is
            // enough to refuse the pick.
            sintetica = sintetica || c.tipo == "S";
            comCentros = comCentros || c.comCentros;
            itens.push_back(TextoEscolhaConta(c));
        }
    }
    if (itens.empty()) return Resultado::Fica;
    sessao_.ItensSelecionados = itens;
    if (sintetica && !opcoes_.sinteticas) {
        Mostra(sessao_, 1125);
        return Resultado::Fica;
    }
    if (comCentros && !opcoes_.comCentros) {
        Mostra(sessao_, 1181);
        return Resultado::Fica;
    }
    sessao_.LinhaPorFormulario[kIdJanela] = linhaAtual_;
    // The account and code returned are those of the first pick, cut back out of its text; the
    // full selection is in ItensSelecionados.
    sessao_.RetornoSelecao = ContaDoTexto(itens.front());
    sessao_.IndiceSelecao = CodigoDoTexto(itens.front());
    return Resultado::Fecha;
}

SelecaoConta::Resultado SelecaoConta::ConfirmaNaLinha(int linha) {
    if (carregando_) return Resultado::Fica;
    // At least 1, so that an empty list still leads to its one hidden row, where Confirma decides
    // what happens.
    const int ultima = std::max(1, linhas_);
    if (linha < 1) linha = 1;
    // The grid reports rows past the list for a click below it: the last row is meant.
    if (linha > kUltimaLinhaClique || linha > ultima) linha = ultima;
    linhaAtual_ = linha;
    // The cursor must be placed before confirming, because Confirma works on the grid's selection
    // and not on the row given. A click on row 9000 in a list of 120 confirms row 120.
    RestauraCursor();
    return Confirma();
}

// Drops the picks as well as the returned account, whereas FechaSemEscolha empties only the
// returned text.
void SelecaoConta::Fecha() {
    sessao_.ItensSelecionados.clear();
    sessao_.RetornoSelecao.clear();
}

void SelecaoConta::FechaSemEscolha() { sessao_.RetornoSelecao.clear(); }

bool SelecaoConta::PulaGrupo(int digito) {
    if (carregando_ || vazia_ || digito < 1 || digito > 9) return false;
    // The digit becomes a reduced code to look for: 3 searches the reduced code column for
    // "30000", from row 1 to the last row listed.
    const std::string procurado = std::to_string(digito) + "0000";
    int achada = 0;
    long encontrados = 0;
    grade_->Find(procurado, grade_->Sheet(), 1, ColReduzido, linhas_, ColReduzido, planilha::ProcuraContido,
                 encontrados, [&](int, int linha, int, bool& parar) {
                     // Keeps the first row reported; the search is let run on, and later hits
                     // change nothing.
                     if (achada == 0) achada = linha;
                     parar = false;
                 });
    if (achada == 0) return false;
    linhaAtual_ = achada;
    RestauraCursor();
    grade_->ShowActiveCell();
    return true;
}

// Replaces whatever IndiceSelecao held, including a code left by Confirma, with the id that also
// keys the remembered row.
void SelecaoConta::PreparaLocalizar() { sessao_.IndiceSelecao = kIdJanela; }

}  // namespace ledra
