#include "periodic/ApuracaoDemo.h"

#include <string>

#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;

// The chart indents its descriptions by level: the first account whose description, without the
// indent, is `descricao`; the chart's last account when `descricao` is empty.
std::string ContaDoPlano(Sessao& s, const std::string& descricao) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    std::string achada;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        if (descricao.empty()) {
            achada = t.Campo(P::Conta).ComoTexto();
            continue;
        }
        std::string d = t.Campo(P::Descricao).ComoTexto();
        d.erase(0, d.find_first_not_of(' '));
        if (d == descricao) return t.Campo(P::Conta).ComoTexto();
    }
    return achada;
}

}  // namespace

bool ApuraExercicioDemo(Sessao& s) {
    ParametrosApuracao p;
    p.Modo = ModoApurar;
    p.Mes = 12;
    p.Dia = "31";
    p.Historico = "Apuração do Resultado do Exercício";
    p.ContaResultado = ContaDoPlano(s, "Resultado do exercício");
    p.ContaInicial = "3";
    p.ContaFinal = ContaDoPlano(s, "");
    p.PeriodosApurados = PeriodosApurados(s);

    ServicoMensagens* pessoa = s.Mensagens;
    ServicoMensagensRoteiro roteiro;
    roteiro.respostaPadrao = RespostaSim;
    s.Mensagens = &roteiro;
    bool feita = false;
    try {
        feita = ValidaApuracao(s, p) &&
                (s.Opcionais[12] ? ApuraResultadoCentros(s, p) : ApuraResultado(s, p));
    } catch (...) {
        s.Mensagens = pessoa;
        throw;
    }
    s.Mensagens = pessoa;
    // The question before the run and the closing's own message are the run answering itself;
    // anything else is what the person must see.
    for (const auto& c : roteiro.chamadas) {
        if (c.numero == 1176 + p.Modo || c.numero == 1216) continue;
        if (pessoa) pessoa->MostraMensagem(c.numero, c.textos.size() > 0 ? c.textos[0] : "",
                                           c.textos.size() > 1 ? c.textos[1] : "",
                                           c.textos.size() > 2 ? c.textos[2] : "");
        feita = false;
    }
    return feita;
}

}  // namespace ledra
