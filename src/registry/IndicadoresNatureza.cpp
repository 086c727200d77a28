#include "registry/IndicadoresNatureza.h"

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/AjudantesPlanilha.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace ledra {

namespace plano = db::campos::Plano;

IndicadoresNatureza::IndicadoresNatureza(Sessao& sessao, int modo) : s_(sessao), modo_(modo == 2 ? 2 : 1) {}

std::string IndicadoresNatureza::Legenda() const {
    return std::string("Indicador de natureza - ") + (modo_ == 2 ? "[ IN 787/2007]" : "[ MPS/SRP 58-2005 ]");
}

std::vector<IndicadoresNatureza::LinhaLegenda> IndicadoresNatureza::LinhasLegenda() const {
    if (modo_ == 2)
        return {{43, "Tabela Sped", true},
                {71, "1 - Contas de ativo", false},
                {91, "2 - Contas de passivo", false},
                {111, "3 - Patrimônio Líquido", false},
                {131, "4 - Contas de resultado", false},
                {151, "5 - Contas de compensação", false},
                {211, "9 - Outros", false}};
    // only the codes the MANAD takes: it refuses any other
    return {{43, "Contas Patrimoniais:", true},
            {63, "1 - Ativo", false},
            {83, "2 - Passivo", false},
            {103, "3 - Patrimônio Líquido", false},
            {131, "Contas de Resultado:", true},
            {151, "4 - Despesa ou Custo", false},
            {171, "5 - Receita", false}};
}

bool IndicadoresNatureza::DescrevePatrimonioLiquido(std::string_view descricao) {
    // Read where the title begins, past the number some charts type before it ("2.3 - "): the
    // words inside another name ("Juros sobre o patrimônio líquido", "avaliados pelo patrimônio
    // líquido") name no equity. Compared without any blank, so that "PATRIMÔNIO  LÍQUIDO" and a
    // title that goes on after it ("Patrimônio Líquido - PL") read the same.
    std::string t = texto::Maiusculas(SemAcentos(descricao));
    std::erase_if(t, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    const size_t inicio = t.find_first_not_of("0123456789.-");
    if (inicio == std::string::npos) return false;
    const std::string_view titulo = std::string_view(t).substr(inicio);
    return titulo.starts_with("PATRIMONIOLIQUIDO") || titulo.starts_with("PATRIMONIOSOCIAL");
}

std::vector<LinhaNatureza> IndicadoresNatureza::Carrega() {
    alterado_ = digitado_ = nulo_ = false;
    std::vector<LinhaNatureza> linhas;
    db::Tabela& plano = *s_.Fonte.TabPlano;
    plano.Index("Conta");
    if (plano.Vazia()) return linhas;
    std::string grupos;
    PosicionaFonte(s_);
    if (s_.TabFontes) grupos = TiraEspacos(s_.TabFontes->Campo(db::campos::Fontes::Grupos).ComoTexto());
    auto grupo = [&](size_t i) { return i < grupos.size() ? grupos[i] : '\0'; };
    // what a proposal reads besides the row: the SPED indicator
    std::vector<std::optional<double>> sped;
    std::vector<bool> zero;
    // The accounts that say where the company's equity is: those declared SPED 3 and those whose
    // title reads as equity. A title is read only where the company's groups leave the nature
    // open: in the liability group below its root (a root "PASSIVO E PATRIMÔNIO LÍQUIDO" covers
    // the liabilities too) and outside the four groups; an asset or a result titled so
    // ("avaliados pelo patrimônio líquido") is no equity.
    std::set<std::string> patrimonios;
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        LinhaNatureza l;
        l.codigo = plano.Campo(plano::Codigo).ComoLong();
        l.reduzido = plano.Campo(plano::Reduzido).ComoTexto();
        l.conta = plano.Campo(plano::Conta).ComoTexto();
        l.descricao = plano.Campo(plano::Descricao).ComoTexto();
        l.tipo = plano.Campo("Tipo").ComoTexto();
        l.natureza = plano.Campo(plano::Natureza).ComoTexto();
        const db::Valor ns = plano.Campo(plano::NaturezaSped);
        sped.push_back(ns.Nulo() ? std::nullopt : std::optional<double>(ns.ComoDouble()));
        const db::Valor v = plano.Campo(Campo());
        zero.push_back(!v.Nulo() && v.ComoDouble() == 0);
        if (v.Nulo()) nulo_ = true;
        else if (!zero.back()) l.indicador = static_cast<int>(v.ComoDouble());
        const std::string conta = TiraEspacos(l.conta);
        const bool declarado = sped.back() && *sped.back() == 3;
        const char g = conta.empty() ? '\0' : conta[0];
        const bool titulo = !conta.empty() && ((g == grupo(1) && conta.size() > 1) ||
                                               (g != grupo(0) && g != grupo(1) && g != grupo(2) && g != grupo(3)));
        if (declarado || (titulo && DescrevePatrimonioLiquido(l.descricao))) patrimonios.insert(conta);
        linhas.push_back(std::move(l));
    }
    // A group the company's register calls revenue or expense whose root the chart titles as
    // equity, or declares so: the register's digit and the chart disagree, and a result proposed
    // there would file the equity as revenue or expense. Nothing is proposed in it, and the line
    // above the list names the register's box and the root, for the person to mend one of them.
    aviso_.clear();
    // each group's root: its first account in the chart's order
    std::map<char, size_t> raizes;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string conta = TiraEspacos(linhas[i].conta);
        if (!conta.empty()) raizes.emplace(conta[0], i);
    }
    auto raizPatrimonio = [&](char g) {
        const auto r = raizes.find(g);
        return r != raizes.end() &&
               ((sped[r->second] && *sped[r->second] == 3) || DescrevePatrimonioLiquido(linhas[r->second].descricao));
    };
    // Where a box that names an equity root has to go: the chart's first group, outside the
    // register's asset and liability groups, whose root is not equity and has the box's nature
    // (revenue credit, expense debit). When that is the other result box's digit, the digits'
    // swap leaves the equity's digit in the other box, and both have to move.
    auto destino = [&](size_t caixa) {
        for (const auto& [g, i] : raizes)
            if (g != grupo(0) && g != grupo(1) && !raizPatrimonio(g) &&
                TiraEspacos(linhas[i].natureza) == (caixa == 2 ? "C" : "D"))
                return g;
        return '\0';
    };
    const char* const kCaixas[] = {"", "", "RECEITAS: Grupo nº", "DESPESAS: Grupo nº"};
    std::set<char> divergentes;
    for (size_t caixa : {size_t{2}, size_t{3}}) {
        const char g = grupo(caixa);
        if (g == '\0' || divergentes.count(g) || !raizPatrimonio(g)) continue;
        divergentes.insert(g);
        const size_t raiz = raizes.at(g);
        patrimonios.insert(TiraEspacos(linhas[raiz].conta));
        const size_t outra = caixa == 2 ? 3 : 2;
        const char d = destino(caixa);
        const bool ambas = d != '\0' && d == grupo(outra) && !raizPatrimonio(grupo(outra));
        const std::string caixas =
            ambas ? std::string("caixas \"") + kCaixas[2] + "\" e \"" + kCaixas[3] + "\""
                  : std::string("caixa \"") + kCaixas[caixa] + "\"";
        const std::string linha = TextoAvisoGrupos(caixas, TiraEspacos(linhas[raiz].conta), TiraEspacos(linhas[raiz].descricao));
        aviso_ += (aviso_.empty() ? "" : " ") + linha;
    }
    // An account lies under another when that one's number and a "." start its own.
    auto sobPatrimonio = [&](const std::string& conta) {
        for (const std::string& raiz : patrimonios)
            if (conta == raiz || (conta.size() > raiz.size() && conta.compare(0, raiz.size(), raiz) == 0 && conta[raiz.size()] == '.'))
                return true;
        return false;
    };
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (!zero[i]) continue;
        LinhaNatureza& l = linhas[i];
        const std::string conta = TiraEspacos(l.conta);
        ContaProposta c;
        c.conta = conta;
        c.natureza = l.natureza;
        c.naturezaSped = sped[i];
        c.patrimonio = sobPatrimonio(conta);
        c.patrimonioNoPlano = !patrimonios.empty();
        // A proposal counts as an unsaved change; with none the stored 0 is shown, for the
        // person to type. In a group whose digit disagrees with its root only what the company
        // declared in the SPED column is taken (the MPS/SRP mode's first rule), never a guess.
        if (!conta.empty() && divergentes.count(conta[0]))
            l.indicador = modo_ != 2 && sped[i] && (*sped[i] == 1 || *sped[i] == 2 || *sped[i] == 3)
                              ? static_cast<int>(*sped[i])
                              : 0;
        else
            l.indicador = IndicadorProposto(modo_, c, grupos);
        if (*l.indicador != 0) alterado_ = true;
    }
    return linhas;
}

std::string IndicadoresNatureza::TextoAvisoGrupos(const std::string& caixa, const std::string& conta,
                                                  const std::string& titulo) const {
    return s_.Mensagens ? s_.Mensagens->TextoMensagem(kMensagemGruposDivergem, caixa, conta, titulo)
                        : MontaTextoMensagem(kMensagemGruposDivergem, caixa, conta, titulo);
}

int IndicadoresNatureza::IndicadorProposto(int modo, const ContaProposta& c, std::string_view grupos) {
    const std::string_view conta = c.conta;
    if (conta.empty() || !std::isdigit(static_cast<unsigned char>(conta[0]))) return 0;
    // what the company declared in the SPED column comes before any guess from the chart
    if (modo != 2 && c.naturezaSped && (*c.naturezaSped == 1 || *c.naturezaSped == 2 || *c.naturezaSped == 3))
        return static_cast<int>(*c.naturezaSped);
    const char grupo = conta[0];
    auto de = [&](size_t i) { return i < grupos.size() && grupos[i] == grupo; };
    if (de(0)) return 1;
    if (de(1)) {
        if (c.patrimonio) return 3;
        // Where the chart does not say where its equity is, a 2 below the root could be equity
        // declared as liability: only the root is proposed, and the file's check names the rest.
        return c.patrimonioNoPlano || conta.size() == 1 ? 2 : 0;
    }
    const bool receita = de(2), despesa = de(3);
    if (receita || despesa) {
        if (modo == 2) return 4;
        if (receita && c.natureza == "C") return 5;
        if (despesa && c.natureza == "D") return 4;
        return 0;
    }
    // outside the company's four groups nothing is known of an account but its title
    return c.patrimonio ? 3 : 0;
}

std::optional<int> IndicadoresNatureza::IndicadorDigitado(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::string numero;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) numero += t[i++];
    bool ponto = false, digito = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            numero += c;
            digito = true;
        } else if (c == '.' && !ponto) {
            numero += c;
            ponto = true;
        } else {
            break;
        }
    }
    const double v = digito ? std::strtod(numero.c_str(), nullptr) : 0.0;
    const double r = std::nearbyint(v);  // the default rounding mode: halves to the even neighbour
    if (r < 0 || r > 9) return std::nullopt;
    return static_cast<int>(r);
}

std::vector<int> IndicadoresNatureza::LinhasDoIndicador(const planilha::SelecaoPlanilha& sel, int linhas) {
    std::vector<int> r;
    if (sel.QtdFaixas < 0 || sel.FaixaInicio[0] == sel.FaixaFim[0]) return r;
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int l = sel.FaixaInicio[static_cast<size_t>(f)]; l <= sel.FaixaFim[static_cast<size_t>(f)]; ++l)
            if (l >= 1 && l <= linhas) r.push_back(l);
    return r;
}

bool IndicadoresNatureza::Grava(const std::vector<std::pair<long, std::optional<int>>>& linhas) {
    db::Conexao& c = *s_.Conexao;
    try {
        db::Tabela& plano = *s_.Fonte.TabPlano;
        // Another station holding the company's write past the wait: told so, nothing written,
        // the window keeps what was typed.
        if (ComecaEscrita(s_, c) != 0) return false;
        try {
            plano.Index("PrimaryKey");
            for (const auto& [codigo, valor] : linhas) {
                if (!valor) continue;
                plano.Seek("=", {db::Valor(codigo)});
                if (plano.NoMatch()) continue;
                const db::Valor atual = plano.Campo(Campo());
                if (!atual.Nulo() && atual.ComoDouble() == static_cast<double>(*valor)) continue;
                plano.Edit();
                plano.Define(Campo(), db::Valor(static_cast<double>(*valor)));
                plano.Update();
            }
            c.CommitTrans();
        } catch (...) {
            try {
                if (plano.EditMode() != 0) plano.CancelUpdate();
            } catch (...) {
            }
            c.Rollback();
            throw;
        }
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        return false;
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
        return false;
    }
    alterado_ = digitado_ = false;
    return true;
}

}  // namespace ledra
