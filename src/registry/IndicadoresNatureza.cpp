#include "registry/IndicadoresNatureza.h"

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Db.h"
#include "platform/workbook/AjudantesPlanilha.h"

#include <cctype>
#include <cmath>

namespace ledra {

namespace plano = db::campos::Plano;

IndicadoresNatureza::IndicadoresNatureza(Sessao& sessao, int modo) : s_(sessao), modo_(modo == 2 ? 2 : 1) {}

std::string IndicadoresNatureza::Legenda() const {
    return std::string("Indicador de natureza - ") + (modo_ == 2 ? "[ IN 787/2007]" : "[ MPS/SRP 58-2005 ]");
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
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        LinhaNatureza l;
        l.codigo = plano.Campo(plano::Codigo).ComoLong();
        l.reduzido = plano.Campo(plano::Reduzido).ComoTexto();
        l.conta = plano.Campo(plano::Conta).ComoTexto();
        l.descricao = plano.Campo(plano::Descricao).ComoTexto();
        l.tipo = plano.Campo("Tipo").ComoTexto();
        l.natureza = plano.Campo(plano::Natureza).ComoTexto();
        const db::Valor v = plano.Campo(Campo());
        if (v.Nulo()) {
            nulo_ = true;
        } else if (v.ComoDouble() == 0) {
            // A proposal counts as an unsaved change; with none the stored 0 is shown, for the
            // person to type.
            l.indicador = IndicadorProposto(modo_, l.conta, grupos);
            if (*l.indicador != 0) alterado_ = true;
        } else {
            l.indicador = static_cast<int>(v.ComoDouble());
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

int IndicadoresNatureza::IndicadorProposto(int modo, std::string_view conta, std::string_view grupos) {
    if (conta.empty() || !std::isdigit(static_cast<unsigned char>(conta[0]))) return 0;
    const char grupo = conta[0];
    // by the register's groups in its order: asset, liability, revenue, expense
    static constexpr int kSped[4] = {1, 2, 4, 4};
    static constexpr int kMpsSrp[4] = {1, 2, 5, 4};
    const int* indicadores = modo == 2 ? kSped : kMpsSrp;
    for (size_t i = 0; i < 4 && i < grupos.size(); ++i)
        if (grupos[i] == grupo) return indicadores[i];
    return modo == 2 ? grupo - '0' : 0;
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
        c.BeginTrans();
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
