/*
 * Keeps the covers of the reserved batches and gives the balances shown beside them. The functions
 * share the cover table's current record: a cover is sought first, and the edit or delete that
 * follows acts on the position found. The cover of batch 995 is either matched to the entries
 * present or saved from a window's values inside a transaction. For the results, the account is
 * located, its monthly balances are loaded into the session, and the months with a cover are then
 * filled in.
 */
#include "periodic/LotesReservados.h"

#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "periodic/Periodicos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace {
namespace CP = db::campos::CapaLote;
namespace P = db::campos::Plano;
using db::Valor;

// On true the cover table stands on the cover, ready for Edit or Delete. On false there is no such
// record to act on, and the callers go on to AddNew or do nothing.
bool PosicionaCapa(Sessao& s, int mes, int lote) {
    db::Tabela& t = *s.Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(mes), Valor(lote)});
    return !t.NoMatch();
}
}  // namespace

std::vector<RegistroCapa> ListaLotesReservados(Sessao& s, int mes) {
    std::vector<RegistroCapa> capas;
    db::Tabela& t = *s.Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    // The key runs by month, then batch, so the seek lands on the first cover from (month, 991)
    // on. When month 3 has none, it may land on month 4, and the loop's month test ends the walk
    // at once with an empty list.
    t.Seek(">=", {Valor(mes), Valor(kUltimoLoteComum + 1)});
    if (t.NoMatch()) return capas;
    for (; !t.Eof() && t.Campo(CP::Mes).ComoLong() == mes; t.MoveNext())
        if (t.Campo(CP::Lote).ComoLong() > kUltimoLoteComum) capas.push_back(LeCapaAtual(s));
    return capas;
}

int AjustaCapaLote995(Sessao& s) {
    const int mes = s.MesAtual;
    const bool entradas = LocalizaLancamento(s, 4, 0, mes, 0, kLoteAposApuracao, true);
    // Sought last, after the entries, because the Delete further down acts on the record this
    // leaves current. Nothing may move the cover table in between.
    const bool capa = PosicionaCapa(s, mes, kLoteAposApuracao);
    db::Tabela& t = *s.Fonte.TabCapaLote;
    if (entradas && !capa) {
        t.AddNew();
        t.Define(CP::Mes, Valor(mes));
        t.Define(CP::Lote, Valor(kLoteAposApuracao));
        t.Define(CP::Descricao,
                 Valor(texto::Esquerda("Após Apuração - " + s.NomesMeses[static_cast<size_t>(mes)], kTamanhoDescricaoCapa)));
        t.Define(CP::Dia, Valor(s.DiasMesAtual));
        t.Define(CP::Valor, Valor(0.0));
        t.Define(CP::TotalDebito, Valor(0.0));
        t.Define(CP::TotalCredito, Valor(0.0));
        t.Define(CP::Situacao, Valor("A"));
        t.Define(CP::Deletado, Valor("N"));
        t.Define(CP::Partida, Valor("M"));
        t.Update();
        return 1;
    }
    if (!entradas && capa) {
        t.Delete();
        return -1;
    }
    return 0;
}

CapaLote995 LeCapaLote995(Sessao& s) {
    CapaLote995 c;
    if (auto r = LeCapa(s, s.MesAtual, kLoteAposApuracao)) {
        c.Existe = true;
        c.Dia = r->Dia;
        c.Valor = r->Valor;
        c.Descricao = r->Descricao;
    } else {
        // A proposal leaves Existe false and writes nothing. GravaCapaLote995 does not rely on
        // Existe either: it seeks the cover again when saving.
        c.Dia = s.DiasMesAtual;
        c.Descricao = "Lançamentos Após Apuração: " + s.NomesMeses[static_cast<size_t>(s.MesAtual)];
    }
    return c;
}

bool GravaCapaLote995(Sessao& s, const CapaLote995& c) {
    try {
        db::Tabela& t = *s.Fonte.TabCapaLote;
        // The cover looked for inside the write's transaction: another station may have made it or
        // taken it away since the window read it, or while this write waited for the company.
        db::Transacao transacao(*s.Conexao, IniciaEscrita);
        const bool existe = PosicionaCapa(s, s.MesAtual, kLoteAposApuracao);
        if (existe) {
            // An existing cover keeps its totals, Situacao, Deletado and Partida. Only the three
            // fields set after the branches are replaced.
            t.Edit();
        } else {
            t.AddNew();
            t.Define(CP::Mes, Valor(s.MesAtual));
            t.Define(CP::Lote, Valor(kLoteAposApuracao));
            t.Define(CP::TotalDebito, Valor(0.0));
            t.Define(CP::TotalCredito, Valor(0.0));
            t.Define(CP::Situacao, Valor("F"));
            t.Define(CP::Deletado, Valor("N"));
            t.Define(CP::Partida, Valor("M"));
        }
        t.Define(CP::Descricao, Valor(texto::Esquerda(c.Descricao, kTamanhoDescricaoCapa)));
        t.Define(CP::Dia, Valor(c.Dia));
        t.Define(CP::Valor, Valor(c.Valor));
        t.Update();
        transacao.Confirma();
        return true;
    } catch (const std::exception& e) {
        // Unwinding has already ended the transaction, but the table may still hold a record begun
        // by AddNew or Edit. It is dropped here so that the next user of this shared table does
        // not find it pending.
        if (s.Fonte.TabCapaLote && s.Fonte.TabCapaLote->EditMode()) s.Fonte.TabCapaLote->CancelUpdate();
        RelataFalhaEscrita(s, e);
        return false;
    }
}

std::string TituloResultados(int lote) {
    switch (lote) {
        case kLoteApuracao: return "Resultado da apuração";
        case kLoteProvisao: return "Resultado da provisão de impostos";
        case kLotePatrimonio: return "Resultado da correção do patrimônio";
        case kLoteMoedaFator: return "Resultado da conversão de moeda";
        default: return "Funções Periódicas: ";
    }
}

// These names go as they stand to LeConfiguracaoProcesso, so "Provisão" keeps its accent and
// "Apuracao" goes without: respelling one would ask for other settings. The empty name tells
// ContaInicialResultados that there is nothing to read.
std::string ConfiguracaoResultados(int lote) {
    switch (lote) {
        case kLoteApuracao: return "Apuracao";
        case kLoteProvisao: return "Provisão";
        case kLotePatrimonio: return "Patrimonio";
        case kLoteMoedaFator: return "MoedaFator";
        default: return "";
    }
}

std::string ContaInicialResultados(Sessao& s, int lote) {
    const std::string nome = ConfiguracaoResultados(lote);
    if (nome.empty()) return "";
    const std::vector<std::string> linhas = LeConfiguracaoProcesso(s, nome);
    if (linhas.empty()) return "";
    const std::string conta = CampoConfiguracao(linhas[0]);
    if (conta.empty() || !LocalizaConta(s, Valor(conta), 1, true)) return "";
    return conta;
}

std::string DescricaoResultados(std::string_view descricao) { return ConverteCaixa(TiraEspacos(descricao), 5); }

std::optional<std::array<MesResultado, 13>> ResultadosConta(Sessao& s, int lote, const std::string& conta,
                                                           std::string* descricao) {
    if (conta.empty()) return std::nullopt;
    // "1.1.01" is sought as an account number and "112" as a reduced code. A number typed without
    // a dot, such as "1", is therefore taken as a reduced code.
    const int tipo = conta.find('.') != std::string::npos ? 1 : 2;
    if (!LocalizaConta(s, Valor(conta), tipo, true)) return std::nullopt;
    if (descricao) *descricao = s.Fonte.TabPlano->Campo(P::Descricao).ComoTexto();
    // This call is not handed `conta`, so the account must have been located just before it.
    CarregaMesesConta(s, 0);
    // A copy, since the session's array is shared and would change if another account were loaded
    // while the covers are read.
    const auto saldos = s.SaldoAcumuladoMes;
    std::array<MesResultado, 13> r{};
    for (int m = 1; m <= 12; ++m)
        if (auto capa = LeCapa(s, m, lote)) {
            r[static_cast<size_t>(m)].TemCapa = true;
            r[static_cast<size_t>(m)].Dia = capa->Dia;
            r[static_cast<size_t>(m)].Saldo = saldos[static_cast<size_t>(m)];
        }
    // Index 0 and the months without a cover keep TemCapa false. Their Saldo of 0 then means "not
    // filled in", not a zero balance.
    return r;
}

}  // namespace ledra
