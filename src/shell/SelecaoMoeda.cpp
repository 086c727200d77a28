/*
 * Fills a ten-row currency list from the currency file and hands the picked slot back through the
 * session. Carrega comes first: it takes the access level that Seleciona tests and builds the rows
 * through LeTodasMoedas. The row in linha_ is then moved by the grid's cursor, a digit or a click,
 * and both kinds of click end in Seleciona. A successful pick leaves its text in RetornoSelecao
 * and its slot in IndiceSelecao, while Fecha empties the text.
 */
#include "shell/SelecaoMoeda.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "core/Direitos.h"
#include "data/ApoioRotinas.h"
#include "data/Moedas.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace {

constexpr int kLinhasPorMoeda = 6;

// Text made only of spaces and tabs comes back empty, which is how Carrega recognises a slot
// without a symbol.
std::string Apara(const std::string& t) {
    const size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    return t.substr(i, t.find_last_not_of(" \t") - i + 1);
}

}  // namespace

std::array<std::array<std::string, 6>, 10> LeTodasMoedas(Sessao& s) {
    const int moedaAntes = s.MoedaAtual;
    const std::array<std::string, 6> textosAntes = s.TextosMoeda;
    // The destructor puts the session's currency back on a normal return and on a throw alike. It
    // holds a reference to textosAntes, so that copy must stay declared before this object.
    struct Restaura {
        Sessao& s;
        int moeda;
        const std::array<std::string, 6>& textos;
        ~Restaura() {
            s.MoedaAtual = moeda;
            s.TextosMoeda = textos;
        }
    } restaura{s, moedaAntes, textosAntes};

    const auto arquivo = ArquivoMoedas(s);
    std::error_code ec;
    // With an error code, exists answers false when the check itself fails, so LeMoedas runs in
    // that case too.
    if (!std::filesystem::exists(arquivo, ec)) LeMoedas(s);  // creates it with the defaults

    texto::LeituraTexto leitura = texto::LeArquivoTexto(arquivo);
    if (!leitura.ok())
        throw texto::ErroSistema("Não foi possível ler o arquivo", arquivo.string(),
                                 leitura.erro ? leitura.erro : std::make_error_code(std::errc::no_such_file_or_directory));
    // Ten slots of six lines need 60 lines; further lines are ignored.
    if (leitura.linhas.size() < 10 * kLinhasPorMoeda)
        throw texto::ErroSistema(std::make_error_code(std::errc::io_error),
                                 "O arquivo " + arquivo.string() + " está incompleto: faltam linhas");
    std::array<std::array<std::string, 6>, 10> moedas;
    for (int m = 0; m < 10; ++m)
        for (int i = 0; i < kLinhasPorMoeda; ++i)
            moedas[m][i] = leitura.linhas[static_cast<size_t>(m * kLinhasPorMoeda + i)];
    return moedas;
}

SelecaoMoeda::SelecaoMoeda(Sessao& sessao) : s_(sessao), grade_(std::make_shared<planilha::Pasta>()) {}

void SelecaoMoeda::Carrega() {
    edicao_ = s_.AbertoParaEdicao;
    fechaAoAtivar_ = false;
    s_.RetornoSelecao.clear();
    nivel_ = AcessoOpcao(s_, ID_SELECT_MOEDA);
    planilha::Pasta& g = *grade_;
    const int ativa = s_.MoedaAtual;
    try {
        const auto moedas = LeTodasMoedas(s_);
        g.SetRepaint(false);
        g.SetAllowInCellEditing(false);
        g.SetShowEditBar(false);
        g.SetMaxRow(10);
        g.SetMaxCol(3);
        g.SetColText(1, "Cdg");
        g.SetColText(2, "Sigla");
        g.SetColText(3, "Descrição");
        for (int m = 0; m < 10; ++m) {
            const int r = m + 1;
            const bool cadastrada = !Apara(moedas[m][0]).empty();
            g.SetNumberRC(r, 1, m);
            g.SetTextRC(r, 2, cadastrada ? moedas[m][0] : TEXTO_MOEDA_SEM_SIGLA);
            g.SetTextRC(r, 3, cadastrada ? moedas[m][5] : TEXTO_MOEDA_NAO_CADASTRADA);
            g.AplicaEstilo(g.Sheet(), planilha::Faixa{r, 1, r, 3}, [&](planilha::Estilo& e) {
                // The active slot is tested first, so an active slot without a symbol gets the
                // highlight and not the red text.
                if (m == ativa) {
                    e.padrao = 1;
                    e.corFrente = COR_MOEDA_ATIVA;
                    e.corFundo = COR_MOEDA_ATIVA;
                    e.negrito = true;
                    e.italico = true;
                } else if (!cadastrada) {
                    e.corFonte = COR_MOEDA_AUSENTE;
                } else {
                    e.corFonte = COR_MOEDA_CADASTRADA;
                    e.negrito = true;
                }
            });
        }
        g.SetRowMode(true);
        planilha::CorLinhasPlanilha(g, 1);
        // Slot 4 gives row 5; a MoedaAtual outside 0..9 ends on row 1 or row 10. The grid's own
        // cell is set to row 1 below, and PosicionaCursor is what carries linha_ to the grid.
        linha_ = std::clamp(ativa, 0, 9) + 1;
        coluna_ = 3;
        g.SetActiveCell(1, 3);
        g.SetRepaint(true);
    } catch (const std::exception& e) {
        // The throw may come after repainting was switched off, so it is switched on again here.
        g.SetRepaint(true);
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
        fechaAoAtivar_ = true;
    }
}

// Copies the grid's cursor into linha_ and coluna_; only the row is clipped to the list.
void SelecaoMoeda::AoMudarSelecao() {
    int r = 1, c = 1;
    grade_->GetActiveCell(r, c);
    linha_ = std::clamp(r, 1, 10);
    coluna_ = c;
}

void SelecaoMoeda::PosicionaCursor() {
    // The grid may report the move back through the cursor tracking while it is told: the
    // target is taken before anything changes.
    const int linha = linha_, coluna = coluna_;
    grade_->SetActiveCell(linha, coluna);
    linha_ = linha;
    coluna_ = coluna;
    grade_->ShowActiveCell();
}

void SelecaoMoeda::Digito(int slot) {
    if (slot < 0 || slot > 9) return;
    linha_ = slot + 1;
    PosicionaCursor();
}

SelecaoMoeda::Resultado SelecaoMoeda::Seleciona() {
    if (!PodeSelecionar()) return Resultado::Fica;
    // The placeholder text in the cell is itself the test for a registered slot, so Carrega and
    // this line must use the same constant.
    if (grade_->TextRC(linha_, 2) == TEXTO_MOEDA_SEM_SIGLA) {
        apoio::Mostra(s_, 152);
        return Resultado::Fica;
    }
    s_.RetornoSelecao = grade_->TextRC(linha_, 2) + "¯" + grade_->TextRC(linha_, 3);
    // Rows count from 1 and slots from 0: row 5 stores 4.
    s_.IndiceSelecao = linha_ - 1;
    return Resultado::Fecha;
}

SelecaoMoeda::Resultado SelecaoMoeda::DuploClique(int linha, int coluna) {
    // A click outside the cells is refused rather than clipped, so it cannot pick a neighbouring
    // row.
    if (linha < 1 || linha > 10 || coluna < 1 || coluna > 3) return Resultado::Fica;
    linha_ = linha;
    return Seleciona();
}

SelecaoMoeda::Resultado SelecaoMoeda::CliqueDireito(int linha, int coluna) {
    if (edicao_) return Resultado::Fica;
    // Unlike the double click, a position outside the list is clipped: row 14 picks row 10.
    linha_ = std::clamp(linha, 1, 10);
    coluna_ = std::clamp(coluna, 1, 3);
    PosicionaCursor();
    return Seleciona();
}

void SelecaoMoeda::Fecha() { s_.RetornoSelecao.clear(); }

// Keeps the row, counted from 1, under this window's id in the session.
void SelecaoMoeda::Descarrega() { s_.LinhaPorFormulario[ID_SELECT_MOEDA] = linha_; }

}  // namespace ledra
