/*
 * Creates the starting rows of the accounting tables: root account, cost centres, batch 0 covers,
 * and the general centre's split and balance rows. The functions work on recordsets held by the
 * session and differ mainly in how they treat errors: some let them through, some show a message,
 * some record them and return false. A write that fails after AddNew has to leave edit mode, which
 * is why most paths go through CancelaEdicao. The split and balance rows are looked up, added and
 * looked up again, and the last lookup gives the answer.
 */
#include "data/Padroes.h"

#include <string>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"

namespace ledra {

using namespace db;

namespace {

namespace fnt = db::campos::Fontes;
namespace pl = db::campos::Plano;
namespace ccu = db::campos::Centros;
namespace capa = db::campos::CapaLote;
namespace clan = db::campos::CentrosLan;
namespace sc = db::campos::SaldoCentros;

constexpr const char* kCentroGeral = "00.000";

// Turns a null or closed table into an ErroBanco, so callers handle it in the same catch as a
// failure of the engine.
Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

// Runs inside catch blocks, so it swallows its own errors: one escaping from here would replace
// the failure being handled.
void CancelaEdicao(const TabelaPtr& t) {
    try {
        if (t && t->Aberta() && t->EditMode() != 0) t->CancelUpdate();
    } catch (const std::exception&) {
    }
}

// Adds one row through `escreve`; a row whose key exists already is passed over (the lookup
// that follows decides), any other failure goes to the caller.
template <class F>
void IncluiSeNaoHouver(const TabelaPtr& t, F&& escreve) {
    // Outside the try: when the table is not open there is no edit to cancel.
    Tabela& tab = Aberta(t);
    try {
        tab.AddNew();
        escreve(tab);
        tab.Update();
    } catch (const ErroBanco& e) {
        // The edit is cancelled before the number is tested, so the recordset is out of it for a
        // duplicate as well, and the caller can go on to its lookup.
        CancelaEdicao(t);
        if (e.numero != ERRO_DUPLICADO) throw;
    } catch (...) {
        CancelaEdicao(t);
        throw;
    }
}

}  // namespace

bool CriaPlanoPadrao(Sessao& s) {
    PosicionaFonte(s);
    // Only the first character of Grupos counts. With "1" the account is "1" and its reduced code
    // "10000".
    const std::string g = texto::Esquerda(Aberta(s.TabFontes).Campo(fnt::Grupos).ComoTexto(), 1);
    Tabela& plano = Aberta(s.Fonte.TabPlano);
    plano.AddNew();
    plano.Define(pl::Codigo, Valor(1));
    plano.Define(pl::Reduzido, Valor(g + "0000"));
    plano.Define(pl::Conta, Valor(g));
    plano.Define(pl::Descricao, Valor("ATIVO"));
    plano.Define(pl::Tipo, Valor("S"));
    plano.Define(pl::Natureza, Valor("D"));
    plano.Define(pl::FlagCentro, Valor("N"));
    // The root is its own parent: ContaPai gets the same value as Conta.
    plano.Define(pl::ContaPai, Valor(g));
    plano.Define(pl::Selecionado, Valor("N"));
    plano.Define(pl::Deletado, Valor("N"));
    // Relies on the positions from SaldoInicial to NaturezaSped being numeric fields in one run; a
    // field placed between them is zeroed here too.
    for (int i = pl::SaldoInicial; i <= pl::NaturezaSped; ++i) plano.Define(i, Valor(0.0));
    plano.Define(pl::Aglutinacao, Valor(""));
    plano.Define(pl::ReferenciaPLC, Valor(""));
    plano.Update();
    ProcessaEventos(s);
    plano.MoveFirst();
    return true;
}

bool CriaCentrosPadrao(Sessao& s) {
    // Stands outside the try blocks, so an error here reaches the caller, unlike those of the two
    // rows below.
    LeEmpresa(s);
    const TabelaPtr& centros = s.Fonte.TabCentros;
    // The company's name as its Empresas row holds it; a company without a row leaves the
    // description empty.
    auto inclui = [&](const char* codigo, bool comNomeEmpresa, const char* descricao) {
        try {
            Tabela& t = Aberta(centros);
            t.AddNew();
            t.Define(ccu::Centro, Valor(codigo));
            // Has its own try, so that a name that cannot be read still lets the row be saved with
            // its code.
            try {
                t.Define(ccu::Descricao, comNomeEmpresa ? Aberta(s.TabEmpresas).Campo(db::campos::Empresas::Nome) : Valor(descricao));
            } catch (const std::exception&) {
            }
            t.Update();
        } catch (const std::exception&) {
            // A duplicate is not told apart from other failures: each one drops this row alone,
            // and the next call of inclui still runs.
            CancelaEdicao(centros);
        }
    };
    inclui("00", true, nullptr);
    inclui(kCentroGeral, false, "Ajuste na distribuição de contas.");
    return true;
}

void GravaCapaLoteZero(Sessao& s, int mes) {
    if (mes < 1 || mes > 12) mes = s.MesAtual;
    const TabelaPtr& capas = s.Fonte.TabCapaLote;
    try {
        Tabela& t = Aberta(capas);
        t.AddNew();
        t.Define(capa::Mes, Valor(mes));
        t.Define(capa::Lote, Valor(0));
        // NomesMeses is indexed by the month number itself, without subtracting one. at() throws
        // when the index is past the end, and the catch below then cancels the edit already begun.
        t.Define(capa::Descricao, Valor("Lançamentos do mês de " + s.NomesMeses.at(static_cast<size_t>(mes)) + "/" +
                          std::to_string(s.AnoAtual)));
        t.Define(capa::Dia, Valor(1));
        t.Define(capa::Valor, Valor(0.0));
        t.Define(capa::TotalDebito, Valor(0.0));
        t.Define(capa::TotalCredito, Valor(0.0));
        t.Define(capa::Situacao, Valor("A"));
        t.Define(capa::Deletado, Valor("N"));
        t.Define(capa::Partida, Valor("S"));
        t.Update();
    } catch (...) {
        CancelaEdicao(capas);
        throw;
    }
}

bool CriaCapasLote(Sessao& s, int mes) {
    // GravaCapaLoteZero makes the same correction, but the Seek below needs the corrected month as
    // well.
    if (mes < 1 || mes > 12) mes = s.MesAtual;
    const TabelaPtr& capas = s.Fonte.TabCapaLote;
    try {
        GravaCapaLoteZero(s, mes);
        ProcessaEventos(s);
        Tabela& t = Aberta(capas);
        t.Index("PrimaryKey");
        // Searches by month alone, whereas CriaCapaLoteAusente gives month and batch 0.
        t.Seek("=", {mes});
        return !t.NoMatch();
    } catch (const std::exception&) {
        MostraFalhaCapaLote(s);
        return false;
    }
}

bool CriaCapaLoteAusente(Sessao& s, int mes) {
    if (mes < 1 || mes > 12) mes = s.MesAtual;
    try {
        Tabela& t = Aberta(s.Fonte.TabCapaLote);
        if (!s.Conexao) throw ErroBanco(ERRO_FECHADO, "Não há conexão com os bancos de dados");
        // Opened before the Seek, so that check and write belong to one transaction. When the
        // cover is found, the object goes out of scope without Confirma, nothing having been
        // written.
        Transacao transacao(*s.Conexao, IniciaEscrita);
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(mes), Valor(0)});
        if (t.NoMatch()) {
            GravaCapaLoteZero(s, mes);
            transacao.Confirma();
        }
    } catch (const std::exception& e) {
        // Leaving the try has already destroyed the transaction object, so no message waits for an
        // answer while it is still open.
        MostraFalhaCapaLote(s, e);
        return false;
    }
    ProcessaEventos(s);
    return true;
}

// An error while showing the message is dropped, so the callers still get to return false.
void MostraFalhaCapaLote(Sessao& s) {
    try {
        apoio::Mostra(s, 21, "'Capa de Lotes'");
    } catch (const std::exception&) {
    }
}

void MostraFalhaCapaLote(Sessao& s, const std::exception& falha) {
    // The cast gives null for anything but an ErroBanco, so an out-of-range month name, for
    // example, ends in message 21.
    const auto* b = dynamic_cast<const ErroBanco*>(&falha);
    const bool retida = b && (b->numero == ERRO_BLOQUEADO || b->numero == ERRO_EXECUCAO_DA_ESTACAO ||
                              b->numero == ERRO_CANCELADO);
    // The disk full or failing, the file not writable: "could not open the file" would hide a cause
    // the person can mend; the failure's own text says what was being saved, why and what to do.
    const bool doBanco = b && db::FalhaDoBanco(b->numero);
    if (!retida && !doBanco) {
        MostraFalhaCapaLote(s);
        return;
    }
    try {
        RelataFalhaEscrita(s, falha);
    } catch (const std::exception&) {
    }
}

bool CriaCentroLancamento(Sessao& s, long lancamento, const std::string& lado, double valor) {
    try {
        // The answer comes from a lookup, not from the write. If another station adds the row
        // after this one finds nothing, the duplicate is passed over and the second lookup finds
        // that row, whose value may differ from `valor`.
        if (LocalizaCentroLancamento(s, 1, lancamento, lado, kCentroGeral, true)) return true;
        IncluiSeNaoHouver(s.Fonte.TabCentrosLancamento, [&](Tabela& t) {
            t.Define(clan::Lancamento, Valor(lancamento));
            t.Define(clan::Lado, Valor(lado));
            t.Define(clan::Centro, Valor(kCentroGeral));
            t.Define(clan::Valor, Valor(valor));
        });
        ProcessaEventos(s);
        return LocalizaCentroLancamento(s, 1, lancamento, lado, kCentroGeral, true);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
}

bool CriaSaldoCentro(Sessao& s, long conta) {
    try {
        if (LocalizaSaldoCentro(s, 1, conta, kCentroGeral, true)) return true;
        IncluiSeNaoHouver(s.Fonte.TabSaldosCentro, [&](Tabela& t) {
            t.Define(sc::Codigo, Valor(conta));
            t.Define(sc::Centro, Valor(kCentroGeral));
            // Zeroes one run of positions, from SaldoInicial to the Previsto column of month 12,
            // so it depends on the monthly columns lying in sequence.
            for (int i = sc::SaldoInicial; i <= PosicaoMesSaldoCentros(12, ColunaMes::Previsto); ++i) t.Define(i, Valor(0.0));
        });
        ProcessaEventos(s);
        return LocalizaSaldoCentro(s, 1, conta, kCentroGeral, true);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
}

}  // namespace ledra
