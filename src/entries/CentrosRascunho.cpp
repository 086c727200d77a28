/*
 * Stores the cost-centre split of a draft as CentroRas rows, rescales it when the draft's value
 * changes, and drives the sheet on which one side is edited. The free functions walk and write the
 * table through the "PrimaryKey" index, ordered by draft, side and centre, and both the rescale
 * and the dialog rest on them. In the dialog, `Ativa` must run first, as it sets the draft, side
 * and value the other methods use. Edits then stay on the sheet until `Ok` normalises them with
 * `Verifica` and replaces the stored rows.
 */
#include "entries/CentrosRascunho.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace cr = db::campos::CentroRas;
namespace ce = db::campos::Centros;

namespace {

// Sheet row of the first list line: entry i of `Folha.Linhas()` stands on row 5 + i, which
// `Excluir` uses to turn selected rows into list entries.
constexpr int PrimeiraLinha = 5;
constexpr int MsgCodigoRepetido = 5141;

double R2(double v) { return Arredondado(v, 2); }
// Percentages keep 10 decimals where amounts keep 2, so a share such as 1/3 is not cut to cents.
double R10(double v) { return Arredondado(v, 10); }

// The rules of a stored split are applied without the card's refusals.
OpcoesFicha OpcoesLivres() {
    OpcoesFicha o;
    o.SoCentroZero = true;
    o.PermiteDiferenca = true;
    return o;
}

// Reads the description from the row on which `LocalizaCentro` leaves TabCentros, so the lookup
// has to come first; `falta` is the answer when the centre is not found.
std::string DescricaoRegistro(Sessao& sessao, const std::string& centro, const std::string& falta) {
    if (!LocalizaCentro(sessao, centro, true)) return falta;
    return TiraEspacos(sessao.Fonte.TabCentros->Campo(ce::Descricao).ComoTexto());
}

}  // namespace

// ---------------------------------------------------------------- stored rows

std::vector<std::pair<std::string, double>> LeCentrosRascunho(Sessao& sessao, long rascunho, const std::string& lado) {
    std::vector<std::pair<std::string, double>> v;
    db::Tabela& t = *sessao.Fonte.TabCentroRas;
    t.Index("PrimaryKey");
    // Only the first two key fields are given, so the seek lands on the first centre of the side.
    // The side's rows follow one another in the index, and the loop ends at the first row of
    // another draft or side.
    t.Seek("=", {db::Valor(rascunho), db::Valor(lado)});
    if (t.NoMatch()) return v;
    for (; !t.Eof(); t.MoveNext()) {
        if (t.Campo(cr::Rascunho).ComoLong() != rascunho || t.Campo(cr::Lado).ComoTexto() != lado) break;
        v.emplace_back(t.Campo(cr::Centro).ComoTexto(), t.Campo(cr::Valor).ComoDouble());
    }
    return v;
}

void ApagaCentrosRascunho(Sessao& sessao, long rascunho, const std::string& lado) {
    db::Tabela& t = *sessao.Fonte.TabCentroRas;
    t.Index("PrimaryKey");
    if (lado.empty())
        t.Seek("=", {db::Valor(rascunho)});
    else
        t.Seek("=", {db::Valor(rascunho), db::Valor(lado)});
    if (t.NoMatch()) return;
    while (!t.Eof()) {
        if (t.Campo(cr::Rascunho).ComoLong() != rascunho) break;
        // With an empty `lado` this test is skipped, and the walk goes on through both sides until
        // the draft changes.
        if (!lado.empty() && t.Campo(cr::Lado).ComoTexto() != lado) break;
        t.Delete();
        t.MoveNext();
    }
}

// Adds the row without looking for one of the same key: callers must know that the centre is
// absent from that side, or have deleted the side first.
void IncluiCentroRascunho(Sessao& sessao, long rascunho, const std::string& lado, const std::string& centro,
                          double valor) {
    db::Tabela& t = *sessao.Fonte.TabCentroRas;
    t.AddNew();
    t.Define(cr::Rascunho, db::Valor(rascunho));
    t.Define(cr::Lado, db::Valor(lado));
    t.Define(cr::Centro, db::Valor(centro));
    t.Define(cr::Valor, db::Valor(R2(valor)));
    t.Update();
}

namespace {

// Writes the amount over the centre's row, or adds the row when the side has none.
void DefineValorCentro(Sessao& sessao, long rascunho, const std::string& lado, const std::string& centro, double valor) {
    db::Tabela& t = *sessao.Fonte.TabCentroRas;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(rascunho), db::Valor(lado), db::Valor(centro)});
    if (t.NoMatch()) {
        IncluiCentroRascunho(sessao, rascunho, lado, centro, valor);
        return;
    }
    t.Edit();
    t.Define(cr::Valor, db::Valor(R2(valor)));
    t.Update();
}

}  // namespace

std::array<int, 3> ReescalaCentrosRascunho(Sessao& sessao, long rascunho, double valor) {
    std::array<int, 3> linhas{};
    const double T = R2(valor);
    for (int lado = 1; lado <= 2; ++lado) {
        const std::string letra = LetraLadoRascunho(lado);
        // The rows are copied out before anything is written, so the seeks and writes below cannot
        // disturb the walk over them.
        const auto gravadas = LeCentrosRascunho(sessao, rascunho, letra);
        // A side without rows stays without them: no "00.000" is created for it, and its count
        // stays 0.
        if (gravadas.empty()) continue;
        std::vector<LinhaDistribuicao> fonte;
        // Only centre and amount are handed to the rule; the percentage goes in as 0.
        for (const auto& [centro, v] : gravadas) fonte.push_back({centro, "", 0, v});
        const ResultadoDistribuicao r = CalculaDistribuicao(OrigemDistribuicao::Gravada, fonte, T, OpcoesLivres());
        // Each stored row takes its new amount (0 when the rule left it out: it held 0, or its
        // side could give no shares); "00.000" is added when the rule gives it and it was absent.
        std::map<std::string, double> novo;
        for (const auto& l : r.Linhas) novo[l.Centro] = R2(l.Valor);
        std::set<std::string> presentes;
        for (const auto& [centro, antigo] : gravadas) {
            presentes.insert(centro);
            const auto it = novo.find(centro);
            const double v = it == novo.end() ? 0.0 : it->second;
            // Writes only where needed: when the amount moves by a cent, or when the stored one
            // has more than 2 decimals. A stored 33.333 whose new amount is 33.33 passes the first
            // test as unchanged, but the second finds the 0.003 excess and rewrites it.
            if (std::fabs(v - R2(antigo)) >= 0.005 || std::fabs(antigo - R2(antigo)) > 1e-9)
                DefineValorCentro(sessao, rascunho, letra, centro, v);
        }
        // Rows that fell to 0 are kept in the table, so the count starts from all the stored ones
        // and only grows with the additions.
        int n = static_cast<int>(gravadas.size());
        for (const auto& [centro, v] : novo)
            if (!presentes.count(centro)) {
                IncluiCentroRascunho(sessao, rascunho, letra, centro, v);
                ++n;
            }
        linhas[lado] = n;
    }
    return linhas;
}

// ---------------------------------------------------------------- the dialog's sheet

DistribuicaoRascunho::DistribuicaoRascunho() { Folha.Grade.SetTextRC(1, 2, "Valor do lançamento : "); }

void DistribuicaoRascunho::Ativa(Sessao& sessao, long registro, int lado, double valor) {
    Registro = registro;
    Lado = lado;
    ValorLancamento = valor;
    Folha.ValorLancamento = valor;
    Folha.Grade.SetNumberRC(1, 4, valor);
    std::vector<LinhaDistribuicao> linhas;
    for (const auto& [centro, v] : LeCentrosRascunho(sessao, registro, LetraLadoRascunho(lado))) {
        const double valorLinha = R2(v);
        // The percentage is not stored but worked out again: 25 in a value of 200 gives 12.5. A
        // value of 0 or less gives 0, which also avoids the division by zero.
        const double p = valorLinha > 0 && valor > 0 ? R10(valorLinha / valor * 100) : 0;
        linhas.push_back({centro, DescricaoRegistro(sessao, centro, "Nome indefinido"), p, valorLinha});
    }
    Folha.DefineLinhas(linhas);
    Folha.Grade.Recalc();
    Alterado = false;
    if (linhas.empty()) {
        Verifica(sessao);
        // The proposal counts as a change, so that `Ok` stores it even when the user edits
        // nothing.
        Alterado = true;
    }
    Folha.Alterado = false;
}

void DistribuicaoRascunho::Verifica(Sessao& sessao) {
    std::vector<LinhaDistribuicao> linhas = Folha.Linhas();
    const bool temGeral =
        std::any_of(linhas.begin(), linhas.end(), [](const LinhaDistribuicao& l) { return l.Centro == CentroGeral; });
    if (!temGeral) {
        // The centre must be in the register before its description is read on the next line.
        if (!LocalizaCentro(sessao, CentroGeral, false)) CriaCentrosPadrao(sessao);
        linhas.push_back({CentroGeral, DescricaoRegistro(sessao, CentroGeral, ""), 0, 0});
        Alterado = true;
    }
    // Counted after "00.000" was added, so the comparison below sees only the rows dropped.
    const auto antes = linhas.size();
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                [](const LinhaDistribuicao& l) { return l.Centro != CentroGeral && l.Valor == 0; }),
                 linhas.end());
    if (linhas.size() != antes) Alterado = true;
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaDistribuicao& a, const LinhaDistribuicao& b) { return a.Centro < b.Centro; });
    double somaP = 0, somaV = 0;
    // Points into `linhas`, so it is taken only after the insertion, removal and sort, which could
    // move the rows under it.
    LinhaDistribuicao* geral = nullptr;
    for (auto& l : linhas) {
        if (l.Centro == CentroGeral && !geral) {
            geral = &l;
            continue;
        }
        somaP += l.Percentual;
        somaV += l.Valor;
    }
    if (geral) {
        // As the sheet's rows 2 and 3 give it: the sums rounded to 2 decimals.
        geral->Percentual = R10(100 - R2(somaP));
        // Others of 250 and 333.33 in a value of 1000 leave 416.67 here. Others that add up to
        // more than the value leave a negative amount.
        geral->Valor = R2(ValorLancamento - R2(somaV));
    }
    Folha.DefineLinhas(linhas);
    Folha.Grade.Recalc();
}

void DistribuicaoRascunho::Excluir(const std::vector<planilha::Faixa>& faixas) {
    const auto linhas = Folha.Linhas();
    // A set, so that a row covered by two overlapping ranges counts once. Ranges are clipped to
    // the list: with three lines (rows 5 to 7), a selection of rows 2 to 6 takes rows 5 and 6.
    std::set<int> apagar;
    for (const auto& f : faixas)
        for (int r = std::max(f.r1, PrimeiraLinha); r <= std::min<int>(f.r2, PrimeiraLinha + int(linhas.size()) - 1); ++r)
            apagar.insert(r);
    if (apagar.empty()) return;
    std::vector<LinhaDistribuicao> resto;
    for (int i = 0; i < int(linhas.size()); ++i)
        if (!apagar.count(PrimeiraLinha + i)) resto.push_back(linhas[i]);
    // "00.000" may be deleted like the others; `Verifica` puts it back at the latest when `Ok`
    // runs.
    if (resto.empty())
        Folha.LimpaLista();
    else
        Folha.DefineLinhas(resto);
    Folha.Grade.Recalc();
    Alterado = true;
}

std::string DistribuicaoRascunho::CodigoRepetido() const {
    std::set<std::string> vistos;
    for (const auto& l : Folha.Linhas())
        if (!vistos.insert(l.Centro).second) return l.Centro;
    return "";
}

int DistribuicaoRascunho::Ok(Sessao& sessao) {
    // Cell edits are flagged on the sheet and the other changes here; either one is enough to
    // store.
    if (Folha.Alterado) Alterado = true;
    if (!Alterado) return 0;
    // Checked before `Verifica`, so a refusal leaves the sheet as typed. Each line becomes a row
    // keyed by its centre, so a code may appear only once.
    const std::string repetido = CodigoRepetido();
    if (!repetido.empty()) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(MsgCodigoRepetido, repetido);
        return MsgCodigoRepetido;
    }
    Verifica(sessao);
    bool achou = false;
    try {
        db::Transacao tr(*sessao.Conexao, IniciaEscrita);
        // The draft found again once the transaction holds the company: another station may have
        // deleted it while the dialog was open, or while the transaction waited for its write; a
        // split is not written for a draft that is gone.
        achou = LocalizaRascunho(sessao, 1, Registro, 0, -1, 0, 0, 0, true);
        if (achou) {
            const std::string letra = LetraLadoRascunho(Lado);
            // The side is deleted and written anew, so centres taken off the sheet leave no row
            // behind.
            ApagaCentrosRascunho(sessao, Registro, letra);
            for (const auto& l : Folha.Linhas()) IncluiCentroRascunho(sessao, Registro, letra, l.Centro, l.Valor);
            tr.Confirma();
        }
    } catch (const std::exception& e) {
        // Nothing stored: the dialog keeps the split as typed, to be confirmed again.
        RelataFalhaEscrita(sessao, e);
        return -1;
    }
    if (!achou) {
        LocalizaRascunho(sessao, 1, Registro, 0, -1, 0, 0, 0, false);  // its message, once undone
        return 105;
    }
    // Cleared only after the commit: after a failure or a missing draft the flag stays set, and
    // another `Ok` tries to write again.
    Alterado = false;
    Folha.Alterado = false;
    return 0;
}

}  // namespace ledra
