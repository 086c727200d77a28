// The field-code picker's rules.
#include "shell/SelecaoCodigo.h"

#include <algorithm>
#include <cmath>

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "shell/VocabularioCodigos.h"

namespace ledra {

namespace {

// The user's messages and formulas keep their code and text in the same places.
namespace msg = db::campos::Mensagens;
static_assert(msg::Codigo.posicao == db::campos::Formulas::Codigo.posicao &&
              msg::Descricao.posicao == db::campos::Formulas::Descricao.posicao);

constexpr int ColunaCodigo = 1, ColunaLegenda = 2, ColunaLargura = 3;
constexpr int LarguraTextos = 50;

// Runs one step of the opening; a step that fails is passed over.
template <class F>
void Passo(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

long LarguraLinha(const planilha::Pasta& pasta, int folha, int linha) {
    if (linha < 1 || linha > pasta.MaxRowS(folha)) return 0;
    return std::lround(pasta.NumberSRC(folha, linha, ColunaLargura));
}

}  // namespace

int FolhaDaAbaCodigos(int aba, bool importacao) {
    if (importacao) {
        switch (aba) {
            case 2: return 10;
            case 3: return 11;
            case 8: return 12;
            case 9: return 13;
            default: break;
        }
    }
    return aba;
}

int AbaDaFolhaCodigos(int folha) {
    switch (folha) {
        case 10: return 2;
        case 11: return 3;
        case 12: return 8;
        case 13: return 9;
        default: return folha;
    }
}

void MontaFolhaTextosCodigos(Sessao& sessao, planilha::Pasta& pasta, int folha) {
    const TabelaPtr& tabela = folha == FolhaMensagens ? sessao.TabMensagens : sessao.TabFormulas;
    const char letra = folha == FolhaMensagens ? 'M' : 'F';
    pasta.ClearRangeS(folha, 1, 1, pasta.MaxRowS(folha), pasta.MaxColS(folha), planilha::LimpaTudo);
    pasta.SetMaxRowS(folha, 1);
    pasta.SetMaxColS(folha, 3);
    if (!tabela || !tabela->Aberta()) return;
    tabela->Index("PrimaryKey");
    int linha = 0;
    for (tabela->MoveFirst(); !tabela->Eof(); tabela->MoveNext()) {
        if (linha + 1 > planilha::MaxLinhas) break;
        ++linha;
        if (linha > pasta.MaxRowS(folha)) pasta.SetMaxRowS(folha, linha);
        pasta.SetTextSRC(folha, linha, ColunaCodigo, letra + Format(tabela->Campo(msg::Codigo).ComoLong(), "000"));
        pasta.SetTextSRC(folha, linha, ColunaLegenda, tabela->Campo(msg::Descricao).ComoTexto());
        pasta.SetNumberSRC(folha, linha, ColunaLargura, LarguraTextos);
    }
    pasta.SetMaxRowS(folha, std::max(linha, 1));
}

SelecaoCodigo::SelecaoCodigo(Sessao& sessao) : sessao_(sessao), pasta_(std::make_shared<planilha::Pasta>()) {}

bool SelecaoCodigo::SomenteConsulta() const { return sessao_.AbertoParaEdicao; }

int SelecaoCodigo::AbaAtual() const { return aba_; }

int SelecaoCodigo::FolhaMostrada() const { return pasta_->Sheet(); }

void SelecaoCodigo::Abre() {
    planilha::Pasta& p = *pasta_;
    const std::string mascara = sessao_.RetornoSelecao;
    importacao_ = sessao_.CodigoParaImportacao;

    // 1-2. The vocabulary, then the user's messages and formulas as they are now.
    p.SetRepaint(false);
    Passo([&] { MontaPastaVocabulario(p); });
    Passo([&] { MontaFolhaTextosCodigos(sessao_, p, FolhaMensagens); });
    Passo([&] { MontaFolhaTextosCodigos(sessao_, p, FolhaFormulas); });

    // 3. The first opening of the session starts every sheet on row 1.
    if (sessao_.AbaCodigos == 0) {
        sessao_.AbaCodigos = 1;
        sessao_.LinhaAbaCodigos.fill(1);
    }
    if (sessao_.AlturaLinhaCodigos < 1)
        Passo([&] { sessao_.AlturaLinhaCodigos = p.FolhaN(FolhaFormulas).Altura(1); });

    // 4. Every sheet: the heading height of sheet 1, its remembered row, whole-row cursor.
    int alturaCabecalho = p.FolhaN(1).alturaCabecalho;
    for (int folha = 1; folha <= FolhasVocabulario; ++folha) {
        Passo([&] {
            p.SetSheet(folha);
            p.SetHdrHeight(alturaCabecalho);
            long& linha = sessao_.LinhaAbaCodigos[folha];
            linha = std::clamp<long>(linha, 1, p.MaxRow());
            p.SetActiveCell(int(linha), ColunaLegenda);
            p.SetRowMode(true);
            p.SetRowHeight(1, p.MaxRow(), int(sessao_.AlturaLinhaCodigos));
        });
    }

    // 5. The tab last shown (a tab beyond the strip starts over at 1) and its sheet.
    if (sessao_.AbaCodigos < 1 || sessao_.AbaCodigos > AbasCodigos) sessao_.AbaCodigos = 1;
    aba_ = sessao_.AbaCodigos;
    Passo([&] { p.SetSheet(FolhaDaAbaCodigos(aba_, importacao_)); });

    // 6. The mask: one character per tab, "X" disables it; a short mask is padded with "X".
    std::string m = mascara.substr(0, std::min<size_t>(mascara.size(), AbasCodigos));
    m.resize(AbasCodigos, 'X');
    habilitada_[0] = false;
    for (int aba = 1; aba <= AbasCodigos; ++aba) habilitada_[aba] = m[aba - 1] != 'X';

    // 7. A disabled tab gives way to the first enabled one, shown as a tab change shows it.
    if (!habilitada_[aba_]) {
        for (int aba = 1; aba <= AbasCodigos; ++aba) {
            if (habilitada_[aba]) {
                sessao_.AbaCodigos = aba;
                MudaAba(aba);
                break;
            }
        }
    }

    // 8. The common background, the screen back on, and no result while the window is open.
    Passo([&] { planilha::CorLinhasPlanilha(p, FolhasVocabulario); });
    p.SetRepaint(true);
    sessao_.RetornoSelecao.clear();
}

void SelecaoCodigo::MudaAba(int aba) {
    if (!AbaHabilitada(aba)) return;
    aba_ = aba;
    pasta_->SetSheet(FolhaDaAbaCodigos(aba, importacao_));
}

void SelecaoCodigo::CursorMudou() {
    int r = 1, c = 1;
    pasta_->GetActiveCell(r, c);
    sessao_.LinhaAbaCodigos[pasta_->Sheet()] = r;
}

bool SelecaoCodigo::Escolhe() {
    planilha::Pasta& p = *pasta_;
    CursorMudou();
    const int folha = p.Sheet();
    const long largura = LarguraLinha(p, folha, int(sessao_.LinhaAbaCodigos[folha]));
    sessao_.RetornoSelecao.clear();
    if (SomenteConsulta() || largura == 0) return false;

    long quantidade = 0;
    planilha::SelecaoPlanilha s = planilha::LeSelecaoPlanilha(p, quantidade);
    if (quantidade >= LimiteLinhasCodigos) {
        if (sessao_.Mensagens) sessao_.Mensagens->MostraMensagem(1350);
        return false;
    }

    std::vector<std::string> itens;
    for (int i = 0; i <= s.QtdFaixas; ++i) {
        for (int r = s.FaixaInicio[i]; r <= s.FaixaFim[i]; ++r) {
            long w = LarguraLinha(p, folha, r);
            if (w <= 0) continue;
            itens.push_back(p.TextSRC(folha, r, ColunaCodigo) + Format(w, "000") +
                            TiraEspacos(p.TextSRC(folha, r, ColunaLegenda)));
        }
    }
    // The cursor row can be picked, so a selection that holds no pickable row is one the grid
    // left apart from its cursor: nothing to return.
    if (itens.empty()) return false;

    sessao_.ItensSelecionados = std::move(itens);
    const std::string& primeiro = sessao_.ItensSelecionados.front();
    sessao_.RetornoSelecao = primeiro.substr(0, 4) + (primeiro.size() > 7 ? primeiro.substr(7) : std::string());
    return true;
}

void SelecaoCodigo::Fecha() {
    const int aba = AbaDaFolhaCodigos(pasta_->Sheet());
    if (aba >= 1 && aba <= AbasCodigos) sessao_.AbaCodigos = aba;
}

}  // namespace ledra
