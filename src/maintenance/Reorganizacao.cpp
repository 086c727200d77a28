/*
 * Rebuilds the chart or the journal of the open company by copying its rows, in index order, into
 * a work table that then takes the old table's name. Executa filters the request, asks the person
 * and runs one of the two rebuilds while the company is held alone. Both rebuilds follow the same
 * order: transaction, leftover work tables dropped, copy, work tables closed, old tables dropped,
 * rename, commit. They read through the session's own recordsets, so the index and position set on
 * these drive the loops. An exception inside the transaction unwinds it first, and the message is
 * shown afterwards.
 */
#include "maintenance/Reorganizacao.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "core/Direitos.h"
#include "core/MesFechado.h"
#include "core/RecusaNoCaminho.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/ExecucaoExclusiva.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"

namespace ledra {

using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgNadaAlterado = 5242;
// The highest counter accepted, so that CodigoReduzido always gets a number that fits its four
// digits.
constexpr int kContadorMaximo = 9998;

constexpr const char* kXPlano = "XPlano";
constexpr const char* kXLances = "XLances";
constexpr const char* kXCentros = "XCentros";
constexpr const char* kPlano = "Plano";
constexpr const char* kLancamentos = "Lançamentos";
constexpr const char* kCentros = "Centros";

// A rule of the rebuild refused it: its message, after the rollback.
struct Recusa {
    int mensagem;
};

// Turns a missing or closed recordset into a database error, so the rebuilds can work with plain
// references.
Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

db::Banco& Aberto(const BancoPtr& b) {
    if (!b || !b->Aberto()) throw db::ErroBanco(db::ERRO_FECHADO, "Banco de dados não aberto");
    return *b;
}

// Work tables closed before their transaction ends, however it ends.
struct Fechadas {
    std::shared_ptr<Tabela> a, b;
    // Both rebuilds declare this after the Transacao, because locals are destroyed in reverse
    // order. An exception leaving a destructor during unwinding would end the program, so a failed
    // close is swallowed.
    ~Fechadas() {
        for (auto* t : {&b, &a}) try {
                if (*t) (*t)->Fecha();
            } catch (...) {
            }
    }
};

}  // namespace

// "2.5" gives "02", "3.5" gives "04" and "50.5" gives "50", while "0.5" rounds to 0 and brings
// `anterior` back. The range is tested after the rounding.
std::string SaiDoPasso(const std::string& texto, const std::string& anterior) {
    const double v = std::nearbyint(NumeroInicial(texto));  // halves to the even number
    if (v >= 1 && v <= 50) return Format(v, "00");
    return anterior;
}

// Account "1.01" with counter 25 gives "10025"; an empty account, or one beginning with a letter,
// gives "00025". The cast is needed because isdigit is undefined for negative char values, which
// accented letters can have.
std::string CodigoReduzido(const std::string& conta, int contador) {
    const int grupo = !conta.empty() && std::isdigit(static_cast<unsigned char>(conta[0])) ? conta[0] - '0' : 0;
    return std::to_string(grupo) + Format(contador, "0000");
}

Reorganizacao::Reorganizacao(Sessao& sessao) : s_(sessao) {}

bool Reorganizacao::PodeExecutar() const { return AcessoOpcao(s_, kComandoOrganizar) == AcessoTotal; }

ResultadoManutencao Reorganizacao::Executa(int modo, int passo) {
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (modo != OrganizarLancamentos && modo != OrganizarPlano) return ResultadoManutencao::Recusado;
    // The chart's new codes go into every month's figures: no month may be closed.
    auto mesFechado = [&] {
        for (int m = 1; m <= 12; ++m)
            if (s_.MesesFechados[static_cast<size_t>(m)]) {
                MostraMensagemMesesFechadosAno(s_);
                return true;
            }
        return false;
    };
    // The step and the closed months matter to the chart alone; the journal renumbering ignores
    // `passo`.
    if (modo == OrganizarPlano) {
        if (passo < 1 || passo > 50) return ResultadoManutencao::Recusado;
        if (mesFechado()) return ResultadoManutencao::Recusado;
    }
    if (modo == OrganizarLancamentos && CaminhoPorTerminar(true)) return ResultadoManutencao::Recusado;
    // Asks 1200 for the journal and 1201 for the chart, so the values of ModoOrganizar are tied to
    // the message numbers.
    if (apoio::Mostra(s_, 1199 + modo) != RespostaSim) return ResultadoManutencao::Recusado;
    return ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas, [&] {
        if (modo == OrganizarLancamentos) return ReorganizaLancamentos();
        // Again once held: a month another station closed while the question was open (the hold
        // added the stored padlocks to the session's).
        return !mesFechado() && RedefineReduzidos(passo);
    });
}

void Reorganizacao::Passo(EtapaReorganizacao etapa, long k) {
    if (Etapa) Etapa(etapa, k);
}

// The transaction has been rolled back: the table is as it was and no work table is left.
void Reorganizacao::Falha(const std::exception& e) {
    const int numero = apoio::NumeroErro(e);
    if (numero == db::ERRO_EM_USO || numero == db::ERRO_BLOQUEADO) apoio::Mostra(s_, 216);
    else apoio::Registra(s_, numero);
    apoio::Mostra(s_, kMsgNadaAlterado);
}

bool Reorganizacao::RedefineReduzidos(int passo) {
    Tabela& p = Aberta(s_.Fonte.TabPlano);
    if (p.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    db::Banco& banco = Aberto(s_.Fonte.BancoPlano);
    try {
        db::Transacao t(*s_.Conexao);
        Fechadas trabalho;
        banco.ApagaTabela(kXPlano);
        trabalho.a = banco.AbreTabela(C::Plano::kCatalogo, kXPlano);
        Tabela& destino = *trabalho.a;
        destino.Index("PrimaryKey");
        const long total = static_cast<long>(p.RecordCount());
        // Fields are copied by position, so the shorter of the two tables sets the limit.
        const int campos = std::min(p.Campos(), destino.Campos());
        p.Index("Conta");
        p.MoveFirst();
        long feitos = 0;
        int contador = 0;
        Cadencia cadencia;
        while (!p.Eof()) {
            const std::string conta = p.Campo(C::Plano::Conta).ComoTexto();
            ++feitos;
            if (cadencia.Vez()) DesenhaBarra(DesenhaProgresso, feitos, total, "Conta: " + conta);
            // A one-character account restarts the counter. With step 5, "1" gets 10000 and the
            // next two accounts 10005 and 10010, then "2" gets 20000. This relies on the "Conta"
            // index putting each group before its accounts.
            contador = conta.size() == 1 ? 0 : contador + passo;
            // With step 50, the 199th account after a group gets 9950 and the 200th would need
            // 10000, which refuses the whole run.
            if (contador > kContadorMaximo) throw Recusa{1202};
            destino.AddNew();
            for (int i = 0; i < campos; ++i) destino.Define(i, p.Campo(i));
            // Must follow the copy loop, which has just written the old reduced code into this
            // field.
            destino.Define(C::Plano::Reduzido, Valor(CodigoReduzido(conta, contador)));
            destino.Update();
            Passo(EtapaReorganizacao::Copia, feitos);
            p.MoveNext();
        }
        trabalho.a->Fecha();
        // The old table goes first to free its name for the rename; until the commit, a rollback
        // brings it back.
        banco.ApagaTabela(kPlano);
        Passo(EtapaReorganizacao::Troca, 0);
        banco.RenomeiaTabela(kXPlano, kPlano);
        t.Confirma();
    } catch (const Recusa& r) {
        // A refusal shows its own message alone, without 5242.
        apoio::Mostra(s_, r.mensagem);
        return false;
    } catch (const std::exception& e) {
        Falha(e);
        return false;
    }
    apoio::Mostra(s_, 1190);
    return true;
}

// The hold of a way back keeps entries of batch 995 by number: renumbered, its numbers would point
// at other entries, and the closing made again would bring back the wrong ones. The way is
// finished first.
bool Reorganizacao::CaminhoPorTerminar(bool assumeAntigo) {
    return RecusaNoCaminho(s_, kMsgRenumeracaoNoCaminho, s_.FonteAtual, s_.AnoAtual, s_.MoedaAtual, "", assumeAntigo);
}

bool Reorganizacao::ReorganizaLancamentos() {
    // Again once the company is held: another station may have followed a way meanwhile.
    if (CaminhoPorTerminar(false)) return false;
    Tabela& l = Aberta(s_.Fonte.TabLancamentos);
    if (l.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    db::Banco& banco = Aberto(s_.Fonte.BancoLancamentos);
    try {
        db::Transacao t(*s_.Conexao);
        Fechadas trabalho;
        banco.ApagaTabela(kXLances);
        banco.ApagaTabela(kXCentros);
        trabalho.a = banco.AbreTabela(C::Lancamentos::kCatalogo, kXLances);
        trabalho.b = banco.AbreTabela(C::CentrosLan::kCatalogo, kXCentros);
        Tabela& lances = *trabalho.a;
        Tabela& centros = *trabalho.b;
        lances.Index("PrimaryKey");
        centros.Index("PrimaryKey");
        Tabela& c = Aberta(s_.Fonte.TabCentrosLancamento);
        const long total = static_cast<long>(l.RecordCount());
        const int campos = std::min(l.Campos(), lances.Campos());
        // This order decides the new numbers, since each copied entry takes the next value of the
        // counter.
        l.Index("MêsLoteDia");
        l.MoveFirst();
        long feitos = 0;
        Cadencia cadencia;
        while (!l.Eof()) {
            ++feitos;
            if (cadencia.Vez()) {
                DesenhaBarra(DesenhaProgresso, feitos, total,
                      "Mês: " + Format(l.Campo(C::Lancamentos::Mes).ComoLong(), "00") + " - Lote: " +
                          Format(l.Campo(C::Lancamentos::Lote).ComoLong(), "000") + " - Dia: " +
                          Format(l.Campo(C::Lancamentos::Dia).ComoLong(), "00"));
                ProcessaEventos(s_);
            }
            // The new number is the work table's own counter.
            lances.AddNew();
            // Starts after Registro, so the old number is not carried over.
            for (int i = C::Lancamentos::Registro + 1; i < campos; ++i) lances.Define(i, l.Campo(i));
            lances.Update();
            // Read right after the entry's Update, because the splits below need it as their link.
            const long long novo = lances.UltimoContador();
            const long velho = static_cast<long>(l.Campo(C::Lancamentos::Registro).ComoLong());
            // The lookup leaves `c` on the first split of the old number, and the loop copies
            // until another number or the end. If entry 57 becomes 3, its splits are written with
            // 3. Splits whose number matches no entry are not copied.
            if (LocalizaCentroLancamento(s_, 1, velho, "", "", true))
                while (!c.Eof() && c.Campo(C::CentrosLan::Lancamento).ComoLong() == velho) {
                    centros.AddNew();
                    centros.Define(C::CentrosLan::Lancamento, Valor(novo));
                    // Splits are copied field by field, so a field added to their table must be
                    // added here too.
                    centros.Define(C::CentrosLan::Lado, c.Campo(C::CentrosLan::Lado));
                    centros.Define(C::CentrosLan::Centro, c.Campo(C::CentrosLan::Centro));
                    centros.Define(C::CentrosLan::Valor, c.Campo(C::CentrosLan::Valor));
                    centros.Update();
                    c.MoveNext();
                }
            Passo(EtapaReorganizacao::Copia, feitos);
            l.MoveNext();
        }
        trabalho.b->Fecha();
        trabalho.a->Fecha();
        // Both old tables are dropped and both work tables renamed under one commit, so entries
        // and splits cannot end up with different numberings.
        banco.ApagaTabela(kLancamentos);
        banco.ApagaTabela(kCentros);
        Passo(EtapaReorganizacao::Troca, 0);
        banco.RenomeiaTabela(kXLances, kLancamentos);
        banco.RenomeiaTabela(kXCentros, kCentros);
        t.Confirma();
    } catch (const std::exception& e) {
        Falha(e);
        return false;
    }
    apoio::Mostra(s_, 1190);
    return true;
}

}  // namespace ledra
