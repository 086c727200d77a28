/*
 * Decides whether a journal entry may be posted or unposted, answering with the first problem's
 * number or 0. The entry's fields are first copied from its row, and the check then asks a
 * ConsultaContas for each account, so the same rules run over a keyed lookup, a cache or a loaded
 * chart. Only the way accounts are fetched differs between these sources.
 */
#include "posting/VerificaLancamento.h"

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

// "other than 'N'" as the old comparisons read it: a Null mark compares as nothing and is no mark.
bool Marca(const db::Valor& v) {
    return !v.Nulo() && v.ComoTexto() != "N";
}

// The parameter shares its name with the namespace alias; before "::" C++ ignores variables, so
// plano::Conta still means the field.
ContaVerificada LeConta(const db::Tabela& plano) {
    ContaVerificada c;
    c.Conta = plano.Campo(plano::Conta).ComoTexto();
    c.Tipo = plano.Campo(plano::Tipo).ComoTexto();
    c.Marcada = Marca(plano.Campo(plano::Deletado));
    return c;
}

}  // namespace

const ContaVerificada* ContasPorChave::Procura(long codigo) {
    if (!LocalizaConta(sessao_, db::Valor(codigo), 3, true)) return nullptr;
    // Overwrites the previous answer, which is why a returned pointer lasts only until the next
    // call.
    atual_ = LeConta(*sessao_.Fonte.TabPlano);
    return &atual_;
}

const ContaVerificada* ContasLembradas::Procura(long codigo) {
    // Inserts an empty record on the first request, so a missing account is remembered too and is
    // not sought again.
    auto [it, nova] = lidas_.try_emplace(codigo);
    if (nova) {
        const ContaVerificada* c = chave_.Procura(codigo);
        it->second.existe = c != nullptr;
        if (c) it->second.conta = *c;
    }
    return it->second.existe ? &it->second.conta : nullptr;
}

void ContasEmMemoria::Carrega() {
    // Emptied first so that accounts gone from the chart do not survive a reload; pointers given
    // out earlier become invalid.
    contas_.clear();
    db::Tabela& t = *sessao_.Fonte.TabPlano;
    t.Index("PrimaryKey");
    if (t.Vazia()) return;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        contas_[static_cast<long>(t.Campo(plano::Codigo).ComoLong())] = LeConta(t);
}

const ContaVerificada* ContasEmMemoria::Procura(long codigo) {
    const auto it = contas_.find(codigo);
    return it == contas_.end() ? nullptr : &it->second;
}

LancamentoVerificado LeLancamentoVerificado(const db::Tabela& t) {
    LancamentoVerificado l;
    const db::Valor dc = t.Campo(lan::DebCred);
    // Kept apart because a Null and an empty code give the same text.
    l.DebCredNulo = dc.Nulo();
    l.DebCred = dc.ComoTexto();
    l.Debite = static_cast<long>(t.Campo(lan::Debite).ComoLong());
    l.Credite = static_cast<long>(t.Campo(lan::Credite).ComoLong());
    l.Valor = t.Campo(lan::Valor).ComoDouble();
    l.Marcado = Marca(t.Campo(lan::Deletado));
    return l;
}

int VerificaLancamento(const LancamentoVerificado& l, bool contabilizar, ConsultaContas& contas) {
    if (contabilizar && l.Marcado) return 10958;
    struct Lado {
        long codigo;
        int inexistente, sintetica, marcada;
        char letra;
    };
    const Lado lados[2] = {{l.Debite, 1153, 1155, 10955, 'D'}, {l.Credite, 1154, 1156, 10956, 'C'}};
    std::string ladosTexto;
    for (const Lado& lado : lados) {
        if (lado.codigo < 1) continue;
        const ContaVerificada* c = contas.Procura(lado.codigo);
        if (!c) return lado.inexistente;
        if (c->Tipo != "A") return lado.sintetica;
        if (contabilizar && c->Marcada) return lado.marcada;
        ladosTexto += lado.letra;
    }
    // Accounts on both sides collect "DC", compared as "A": debit 10 and credit 20 need DebCred
    // "A".
    if (ladosTexto.size() == 2) ladosTexto = "A";
    if (ladosTexto.empty() || l.DebCredNulo || l.DebCred != ladosTexto) return 10959;
    if (!(l.Valor > 0)) return 1139;
    return 0;
}

int VerificaLancamento(Sessao& sessao, bool contabilizar) {
    const LancamentoVerificado l = LeLancamentoVerificado(*sessao.Fonte.TabLancamentos);
    ContasPorChave contas(sessao);
    return VerificaLancamento(l, contabilizar, contas);
}

}  // namespace ledra
