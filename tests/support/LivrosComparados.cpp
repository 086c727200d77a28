/*
 * Turns a session's open books into plain text and compares two such readings. LeLivros walks the
 * chart, the centre balances and then the journal, naming accounts through a code-to-number map
 * that the first walk fills. DiferencasDosLivros pairs the figures by position and the journal
 * lines as sorted sets, so both readings must come from LeLivros, which gives them that order.
 */
#include "support/LivrosComparados.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

namespace ledra::teste {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;

// Reads the whole split table for one entry, so the cost of LeLivros grows with entries times
// splits. The result is sorted so that the order in which splits were stored makes no difference
// between two books.
std::vector<std::string> Divisoes(Sessao& s, long registro) {
    std::vector<std::string> r;
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    if (c.Vazia()) return r;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        if (c.Campo(CL::Lancamento).ComoLong() == registro)
            r.push_back(c.Campo(CL::Lado).ComoTexto() + " " + c.Campo(CL::Centro).ComoTexto() + " " +
                        Format(c.Campo(CL::Valor).ComoDouble(), "#,##0.00"));
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

LivrosLidos LeLivros(Sessao& s) {
    LivrosLidos r;
    // Amounts are compared as this text, so a difference that two decimals do not show counts as
    // equal.
    const auto v = [](double x) { return Format(x, "#,##0.00"); };
    static const std::pair<db::ColunaMes, const char*> colunas[] = {
        {db::ColunaMes::Debito, "débito"}, {db::ColunaMes::Credito, "crédito"}, {db::ColunaMes::Apuracao, "apuração"}};
    const auto mes = [](int m) { return Format(static_cast<double>(m), "00"); };
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    // Must be filled before the two later walks, which know accounts only by code. Code 0, an
    // entry's side without an account, reads as "-".
    std::map<long, std::string> numeros{{0, "-"}};
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const std::string conta = p.Campo(P::Conta).ComoTexto();
        numeros[static_cast<long>(p.Campo(P::Codigo).ComoLong())] = conta;
        // Each account gives 12 months times 3 columns, 36 figures, always in this order, which
        // the comparison by position relies on.
        for (int m = 1; m <= 12; ++m)
            for (const auto& [c, nome] : colunas)
                r.figuras.push_back(
                    {"conta " + conta + " mês " + mes(m) + " " + nome, v(p.Campo(db::PosicaoMesPlano(m, c)).ComoDouble())});
    }
    const auto numero = [&](long codigo) {
        const auto n = numeros.find(codigo);
        // A code the chart does not have still gets a name, such as "código 57", so the line stays
        // in the comparison instead of being lost.
        return n == numeros.end() ? "código " + std::to_string(codigo) : n->second;
    };
    db::Tabela& c = *s.Fonte.TabSaldosCentro;
    c.Index("PrimaryKey");
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
        const std::string onde = "conta " + numero(static_cast<long>(c.Campo(SC::Codigo).ComoLong())) + " centro " +
                                 c.Campo(SC::Centro).ComoTexto() + " mês ";
        for (int m = 1; m <= 12; ++m)
            for (const auto& [k, nome] : colunas)
                r.figuras.push_back({onde + mes(m) + " " + nome, v(c.Campo(db::PosicaoMesSaldoCentros(m, k)).ComoDouble())});
    }
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    // The entry's number is kept beside the text only to find its splits below; it never enters
    // the text, so the same entry stored under another number still compares equal.
    std::vector<std::pair<long, std::string>> linhas;
    if (!t.Vazia())
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(L::Deletado).ComoTexto() == "S") continue;
            char data[16];
            std::snprintf(data, sizeof data, "%02d/%02d", static_cast<int>(t.Campo(L::Dia).ComoLong()),
                          static_cast<int>(t.Campo(L::Mes).ComoLong()));
            linhas.emplace_back(static_cast<long>(t.Campo(L::Registro).ComoLong()),
                                std::string(data) + " lote " + t.Campo(L::Lote).ComoTexto() + " " +
                                    t.Campo(L::DebCred).ComoTexto() + " débito " +
                                    numero(static_cast<long>(t.Campo(L::Debite).ComoLong())) + " crédito " +
                                    numero(static_cast<long>(t.Campo(L::Credite).ComoLong())) + " " +
                                    v(t.Campo(L::Valor).ComoDouble()) + " contabilizado " +
                                    t.Campo(L::Contabilizado).ComoTexto() + " \"" + t.Campo(L::HstDebi1).ComoTexto() +
                                    "\"");
        }
    for (auto& [registro, l] : linhas) {
        for (const std::string& d : Divisoes(s, registro)) l += " [" + d + "]";
        r.diario.push_back(l);
    }
    // Sorted only now, since the appended splits are part of the text being ordered and
    // set_difference needs both journals in order.
    std::sort(r.diario.begin(), r.diario.end());
    return r;
}

std::string DiferencasDosLivros(const LivrosLidos& esperado, const LivrosLidos& caminho) {
    std::string r;
    size_t quantas = 0;
    // Without the same figures on both sides, pairing by position would compare one account with
    // another, so the journal is not looked at either.
    if (esperado.figuras.size() != caminho.figuras.size()) return "os livros não têm as mesmas contas\n";
    for (size_t i = 0; i < esperado.figuras.size(); ++i) {
        if (esperado.figuras[i].onde != caminho.figuras[i].onde) return "os livros não têm as mesmas contas\n";
        if (esperado.figuras[i].valor == caminho.figuras[i].valor) continue;
        // Only the first difference is spelled out, while quantas goes on counting: 5 differing
        // figures give one described line and "5 de" the total.
        if (quantas++ == 0)
            r += "primeira figura diferente: " + esperado.figuras[i].onde + ": esperado " + esperado.figuras[i].valor +
                 ", caminho " + caminho.figuras[i].valor + "\n";
    }
    if (quantas) r += std::to_string(quantas) + " de " + std::to_string(esperado.figuras.size()) + " figuras diferem\n";
    std::vector<std::string> soEsperado, soCaminho;
    // Repeated lines are matched one to one: a line found 3 times here and once in the other book
    // is reported twice.
    std::set_difference(esperado.diario.begin(), esperado.diario.end(), caminho.diario.begin(), caminho.diario.end(),
                        std::back_inserter(soEsperado));
    std::set_difference(caminho.diario.begin(), caminho.diario.end(), esperado.diario.begin(), esperado.diario.end(),
                        std::back_inserter(soCaminho));
    // The first lines of each side are enough to name the fault; the count says how far it goes.
    for (size_t i = 0; i < soEsperado.size() && i < 3; ++i) r += "só no livro corrigido antes: " + soEsperado[i] + "\n";
    // At most 3 lines of each side are quoted; the totals that follow count all of them.
    for (size_t i = 0; i < soCaminho.size() && i < 3; ++i) r += "só no caminho: " + soCaminho[i] + "\n";
    if (!soEsperado.empty() || !soCaminho.empty())
        r += std::to_string(soEsperado.size()) + " linhas do diário só no livro corrigido antes, " +
             std::to_string(soCaminho.size()) + " só no caminho\n";
    return r;
}

}  // namespace ledra::teste
