/*
 * Maintains the accounts of one of two books and the dated movements under them, storing each
 * change as it is made. The book letter fixed at construction selects the accounts listed, limits
 * the duplicate date check and marks new accounts. An edit finds its row inside a write
 * transaction, changes one field and confirms; leaving without confirming undoes the work, and
 * messages wait until after that. The table cursors live in the session and are shared, so a
 * lookup has to come right before the read or write that relies on its position. Balances after
 * movements are computed in memory from the amounts.
 */
#include "registry/CadastroLalur.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "core/Datas.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/db/Conexao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace lal = db::campos::Lalur;
namespace per = db::campos::Periodos;

// One field of the current row written and stored.
void DefineCampo(db::Tabela& t, int posicao, const db::Valor& valor) {
    // Acts on whatever row is current, so the caller must have just found it; the callers do so
    // inside their write transaction.
    t.Edit();
    t.Define(posicao, valor);
    t.Update();
}

// Bounds the search for a free day: a book or an account cannot fill more days than this.
constexpr int kMaxTentativas = 100000;

}  // namespace

CadastroLalur::CadastroLalur(Sessao& sessao, long modoFormulario)
    : s_(sessao), livro_(LivroDoComando(modoFormulario)) {}

std::string CadastroLalur::LivroDoComando(long modo) { return modo == 45 || modo == 142 ? "C" : "L"; }

std::string CadastroLalur::Legenda() const {
    return livro_ == "C" ? "CSLL - Contribuição Social Lucro Líquido" : "Livro de Apuração do Lucro Real - Parte B";
}

std::string CadastroLalur::CabecalhoImpressao() const {
    return livro_ == "C" ? "&BLIVRO DE CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"
                         : "&BLIVRO DE APURAÇÃO DE LUCRO REAL - PARTE  B";
}

// Hands out the session's own table, cursor included: the row found by AchaConta is the one read,
// changed or deleted through this reference.
db::Tabela& CadastroLalur::Lalur() const {
    if (!s_.Fonte.TabLalur) throw db::ErroBanco(db::ERRO_FECHADO, "Lalur não está aberta");
    return *s_.Fonte.TabLalur;
}

db::Tabela& CadastroLalur::Periodos() const {
    if (!s_.Fonte.TabPeriodos) throw db::ErroBanco(db::ERRO_FECHADO, "Periodos não está aberta");
    // The movement lookups seek on the key the table was opened with (account, date).
    if (s_.Fonte.TabPeriodos->Index() != "PrimaryKey") s_.Fonte.TabPeriodos->Index("PrimaryKey");
    return *s_.Fonte.TabPeriodos;
}

long CadastroLalur::Hoje() const {
    // The session's clock, when set, takes precedence over the system's. Its value is a day serial
    // whose fraction is dropped by floor: 45000.75 gives 45000.
    if (s_.RelogioSistema) return static_cast<long>(std::floor(s_.RelogioSistema()));
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, hence the two additions.
    return SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void CadastroLalur::Reporta(int numero, const std::string& descricao) {
    if (s_.Erros) s_.Erros->RegistraErro(numero, descricao);
}

void CadastroLalur::RelataFalha(const db::ErroBanco& e) { RelataFalhaEscrita(s_, e); }

// Finds the account by its key and leaves the cursor on it. The last argument true keeps the
// lookup silent; callers repeat it with false when they want its message shown.
bool CadastroLalur::AchaConta(long registro) {
    if (registro < 1) return false;
    return LocalizaLalur(s_, 1, registro, "", 0, true);
}

bool CadastroLalur::AchaMovimento(long registro, long data) {
    // Date 0 is what the ledger loader and the account removal pass to start at an account's first
    // movement, so it is refused here, where one exact movement is wanted.
    if (registro < 1 || data < 1) return false;
    // Called for its effect alone: it throws if the table is closed and puts back the primary key
    // index the lookup seeks on.
    Periodos();
    return LocalizaPeriodo(s_, registro, data, true);
}

std::vector<ContaLalur> CadastroLalur::CarregaLista() {
    std::vector<ContaLalur> contas;
    db::Tabela& t = Lalur();
    // The lookup by book with date 0 stands on the book's first account, and the walk stops at the
    // first row of another book. This relies on the index keeping a book's rows together.
    if (!t.Vazia() && LocalizaLalur(s_, 2, 0, livro_, 0, true))
        for (; !t.Eof() && t.Campo(lal::Flag).ComoTexto() == livro_; t.MoveNext())
            contas.push_back({static_cast<long>(t.Campo(lal::Registro).ComoLong()), static_cast<long>(t.Campo(lal::Data).ComoLong()),
                              t.Campo(lal::Descricao).ComoTexto(), t.Campo(lal::Saldo).ComoDouble()});
    // read: the window writes the list holding no read of the books
    CedeLeiturasSessao(s_);
    return contas;
}

bool CadastroLalur::CarregaRazao(long registro, ContaLalur& conta, std::vector<MovimentoLalur>& movimentos) {
    movimentos.clear();
    // A missing account leaves `movimentos` empty and `conta` untouched.
    if (!AchaConta(registro)) return false;
    db::Tabela& l = Lalur();
    conta = {registro, static_cast<long>(l.Campo(lal::Data).ComoLong()), l.Campo(lal::Descricao).ComoTexto(), l.Campo(lal::Saldo).ComoDouble()};
    db::Tabela& p = Periodos();
    // Same pattern as the account list: start at the account's first movement and stop when the
    // account number changes. An account without movements is still a success.
    if (!p.Vazia() && LocalizaPeriodo(s_, registro, 0, true))
        for (; !p.Eof() && p.Campo(per::Registro).ComoLong() == registro; p.MoveNext())
            movimentos.push_back({registro, static_cast<long>(p.Campo(per::Data).ComoLong()), p.Campo(per::Historico).ComoTexto(),
                                  p.Campo(per::Valor).ComoDouble()});
    // read: the window writes the ledger holding no read of the books
    CedeLeiturasSessao(s_);
    return true;
}

std::vector<double> CadastroLalur::RecalculaSaldos(double saldo, const std::vector<double>& creditos) {
    std::vector<double> saldos{saldo};
    for (double c : creditos) {
        saldo -= c;
        // Rounded at each step so that binary fractions do not pile up along the ledger. From 1000
        // with amounts 300 and 250.50 the result is 1000, 700, 449.50, one element more than the
        // amounts given.
        Arredonda(saldo, 2);
        saldos.push_back(saldo);
    }
    return saldos;
}

std::vector<LinhaImpressaoLalur> CadastroLalur::MontaImpressao(long registro) {
    std::vector<LinhaImpressaoLalur> linhas;
    ContaLalur conta;
    std::vector<MovimentoLalur> movimentos;
    if (!CarregaRazao(registro, conta, movimentos)) return linhas;
    // The account's own line carries its amount both as value and as balance and is marked "D"
    // outright.
    linhas.push_back({conta.data, conta.descricao, true, conta.saldo, conta.saldo, "D"});
    double saldo = conta.saldo;
    for (const MovimentoLalur& m : movimentos) {
        saldo -= m.valor;
        Arredonda(saldo, 2);
        // The sign moves into the letter: 1000 less 1200 prints as 200 "C". A balance of exactly
        // zero also gets "C".
        linhas.push_back({m.data, m.historico, false, m.valor, std::fabs(saldo), saldo > 0 ? "D" : "C"});
    }
    return linhas;
}

std::string CadastroLalur::NomeEmpresaImpressao() {
    try {
        if (s_.TabEmpresas) {
            db::Tabela& e = *s_.TabEmpresas;
            const std::string indice = e.Index();
            const bool achou = LocalizaEmpresa(s_, 1, s_.FonteAtual, "", true);
            // The name is copied before the index is put back, while the lookup's row is certainly
            // the current one.
            std::string nome = achou ? e.Campo("Nome").ComoTexto() : std::string();
            e.Index(indice);  // the row found stays current
            if (achou) return nome;
        }
    } catch (const db::ErroBanco&) {
    }
    return s_.NomeEmpresa;
}

bool CadastroLalur::DataDigitada(std::string& texto) const {
    texto = TiraEspacos(texto);
    // The check rewrites `texto` in place, and a text left empty by it means there is no date to
    // use. Callers convert to a serial only after a true answer.
    ValidaDataDigitada(texto, s_);
    texto = TiraEspacos(texto);
    return !texto.empty();
}

std::string CadastroLalur::Corta(const std::string& texto) const { return texto::Esquerda(TiraEspacos(texto), kTamanhoTexto); }

// Both flags live outside the guarded step because the transaction ends with it; only then are the
// messages shown. A database error leaves `recusada` false and, unless the row was missing,
// `achou` true, so the failure is reported just once.
CadastroLalur::Resultado CadastroLalur::DataSemDuplicata(const std::string& texto, const std::function<bool()>& duplicada,
                                                          const std::function<bool()>& grava,
                                                          const std::function<void()>& ausente) {
    bool recusada = false, achou = true;
    const Resultado r = Protegido([&] {
        if (!s_.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Banco não está aberto");
        // The date judged inside the write's transaction: another station may have given it to
        // another row while this write waited for the company. The refusal is shown once the
        // transaction is undone.
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        if (duplicada()) {
            recusada = true;
            // Returning without Confirma is what undoes the transaction.
            return Resultado::Cancelado;
        }
        achou = grava();
        if (!achou) return Resultado::Cancelado;
        transacao.Confirma();
        return Resultado::Gravado;
    });
    if (recusada && s_.Mensagens) s_.Mensagens->MostraMensagem(226, "Data duplicada: " + texto);
    if (!achou) ausente();
    return r;
}

// The plain counterpart of DataSemDuplicata for fields with no uniqueness rule. The callbacks run
// before this returns, so the callers' lambdas may capture their locals by reference.
CadastroLalur::Resultado CadastroLalur::GravaCampo(const std::function<bool()>& acha, const std::function<void()>& grava,
                                                    const std::function<void()>& ausente) {
    bool achou = true;
    const Resultado r = Protegido([&] {
        if (!s_.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Banco não está aberto");
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        achou = acha();
        if (!achou) return Resultado::Cancelado;
        // Must follow a successful `acha` directly, since it writes to the row the cursor stands
        // on.
        grava();
        transacao.Confirma();
        return Resultado::Gravado;
    });
    if (!achou) ausente();
    return r;
}

CadastroLalur::Resultado CadastroLalur::AlteraDataConta(long registro, std::string& texto) {
    if (!DataDigitada(texto)) return Resultado::Cancelado;
    const long serial = DataSerial(texto);
    return DataSemDuplicata(
        texto, [&] { return LocalizaLalur(s_, 2, 0, livro_, serial, true); },
        [&] {
            if (!AchaConta(registro)) return false;
            DefineCampo(Lalur(), lal::Data, db::Valor(serial));
            return true;
        },
        [&] { LocalizaLalur(s_, 1, registro, "", 0, false); });
}

CadastroLalur::Resultado CadastroLalur::AlteraValorConta(long registro, const std::string& texto, double& valor) {
    if (!ValorDigitadoAceito(texto)) {
        apoio::Mostra(s_, 85);
        return Resultado::Cancelado;
    }
    // Set before the write is tried, so the returned result, not `valor`, tells whether the amount
    // was stored. Zero is accepted.
    valor = ValorDigitado(TiraEspacos(texto), 2);
    if (valor < 0) return Resultado::Cancelado;
    return GravaCampo([&] { return AchaConta(registro); }, [&] { DefineCampo(Lalur(), lal::Saldo, db::Valor(valor)); },
                      [&] { LocalizaLalur(s_, 1, registro, "", 0, false); });
}

CadastroLalur::Resultado CadastroLalur::AlteraDescricaoConta(long registro, std::string& texto) {
    // The cut text goes back to the caller even if the write then fails.
    texto = Corta(texto);
    return GravaCampo([&] { return AchaConta(registro); },
                      [&] { DefineCampo(Lalur(), lal::Descricao, db::Valor(texto)); },
                      [&] { LocalizaLalur(s_, 1, registro, "", 0, false); });
}

CadastroLalur::Resultado CadastroLalur::AlteraDataMovimento(long registro, long dataAnterior, std::string& texto) {
    if (!DataDigitada(texto)) return Resultado::Cancelado;
    const long serial = DataSerial(texto);
    // A movement no longer there is told as its lookup tells it, once the transaction is over.
    return DataSemDuplicata(
        texto, [&] { return AchaMovimento(registro, serial); },
        [&] {
            // Found by its old date, after the check on the new one has moved the cursor.
            if (!AchaMovimento(registro, dataAnterior)) return false;
            DefineCampo(Periodos(), per::Data, db::Valor(serial));
            return true;
        },
        [&] { LocalizaPeriodo(s_, registro, dataAnterior, false); });
}

CadastroLalur::Resultado CadastroLalur::AlteraHistorico(long registro, long data, std::string& texto) {
    texto = Corta(texto);
    return GravaCampo([&] { return AchaMovimento(registro, data); },
                      [&] { DefineCampo(Periodos(), per::Historico, db::Valor(texto)); },
                      [&] { LocalizaPeriodo(s_, registro, data, false); });
}

CadastroLalur::Resultado CadastroLalur::AlteraValorMovimento(long registro, long data, const std::string& texto,
                                                             double& valor) {
    if (!ValorDigitadoAceito(texto)) {
        apoio::Mostra(s_, 85);
        return Resultado::Cancelado;
    }
    valor = ValorDigitado(TiraEspacos(texto), 2);
    if (valor < 0) return Resultado::Cancelado;
    // Only the movement's amount is stored; the balances shown after it have to be computed again
    // by the caller, as RecalculaSaldos does.
    return GravaCampo([&] { return AchaMovimento(registro, data); },
                      [&] { DefineCampo(Periodos(), per::Valor, db::Valor(valor)); },
                      [&] { LocalizaPeriodo(s_, registro, data, false); });
}

// Finds a free day by trying: the table refuses a taken date as a duplicate, and the next day is
// tried. With serials 45000 and 45001 taken, the account gets 45002.
long CadastroLalur::IncluiConta() {
    long data = Hoje();
    // Declared outside the try so that the handler can cancel a pending row; it stays null when
    // the table could not be opened.
    db::Tabela* t = nullptr;
    try {
        t = &Lalur();
        for (int i = 0; i < kMaxTentativas; ++i, ++data) {
            t->AddNew();
            t->Define(lal::Data, db::Valor(data));
            t->Define(lal::Descricao, db::Valor("Prejuízo"));
            t->Define(lal::Valor3, db::Valor(0.0));
            t->Define(lal::Valor4, db::Valor(0.0));
            t->Define(lal::Saldo, db::Valor(0.0));
            t->Define(lal::DC, db::Valor("D"));
            t->Define(lal::Flag, db::Valor(livro_));
            try {
                t->Update();
                return static_cast<long>(t->UltimoContador());
            } catch (const db::ErroBanco& e) {
                // Only a duplicate means that the day is taken; any other error ends the search
                // and is reported below.
                if (e.numero != db::ERRO_DUPLICADO) throw;
                // The refused row is discarded before the next pass calls AddNew again.
                if (t->EditMode() != 0) t->CancelUpdate();
            }
        }
        throw db::ErroBanco(db::ERRO_DUPLICADO, "Nenhuma data livre");
    } catch (const db::ErroBanco& e) {
        if (t && t->EditMode() != 0) t->CancelUpdate();
        Reporta(e.numero, e.what());
    }
    return 0;
}

// Uses the same day by day search as IncluiConta, but inside a transaction, because the account
// must still exist when its movement is stored.
long CadastroLalur::IncluiMovimento(long registro) {
    long data = Hoje();
    db::Tabela* t = nullptr;
    bool achou = true;
    try {
        t = &Periodos();
        if (!s_.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Banco não está aberto");
        // The account found again inside the write: another station may have deleted it (and its
        // movements) since it was shown, or while this write waited for the company; a movement is
        // not added to an account that is gone. Its lookup tells it once the write is undone.
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        achou = AchaConta(registro);
        if (achou) {
            for (int i = 0; i < kMaxTentativas; ++i, ++data) {
                t->AddNew();
                t->Define(per::Registro, db::Valor(registro));
                t->Define(per::Data, db::Valor(data));
                t->Define(per::Historico, db::Valor("Compensação do prejuízo"));
                t->Define(per::Valor, db::Valor(0.0));
                try {
                    t->Update();
                    // Confirmed before returning, as leaving the block otherwise would undo the
                    // new row.
                    transacao.Confirma();
                    // The date is the answer because, together with the account, it identifies the
                    // movement in later edits and removals.
                    return data;
                } catch (const db::ErroBanco& e) {
                    if (e.numero != db::ERRO_DUPLICADO) throw;
                    if (t->EditMode() != 0) t->CancelUpdate();
                }
            }
            throw db::ErroBanco(db::ERRO_DUPLICADO, "Nenhuma data livre");
        }
    } catch (const db::ErroBanco& e) {
        // By now the transaction, local to the try block, has already ended; what may remain is
        // the table's pending row.
        if (t && t->EditMode() != 0) t->CancelUpdate();
        RelataFalha(e);
    }
    if (!achou) LocalizaLalur(s_, 1, registro, "", 0, false);  // its message
    return 0;
}

bool CadastroLalur::RemoveContas(const std::vector<long>& registros) {
    if (!s_.Conexao) {
        Reporta(db::ERRO_FECHADO, "Banco não está aberto");
        return false;
    }
    try {
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        for (long registro : registros) {
            // An account already gone is skipped and does not fail the others.
            if (!AchaConta(registro)) continue;
            db::Tabela& p = Periodos();
            // Movements go before their account, so that none is left without an owner. The walk
            // ends at the first row of another account.
            if (LocalizaPeriodo(s_, registro, 0, true))
                for (; !p.Eof() && p.Campo(per::Registro).ComoLong() == registro; p.MoveNext()) p.Delete();
            // Found once more so that the cursor is surely on this account when Delete acts on the
            // current row.
            if (AchaConta(registro)) Lalur().Delete();
        }
        // Confirmed once for the whole list: an error on the third account also brings back the
        // first two.
        transacao.Confirma();
    } catch (const db::ErroBanco& e) {
        RelataFalha(e);
        return false;
    }
    return true;
}

bool CadastroLalur::RemoveMovimentos(const std::vector<std::pair<long, long>>& movimentos) {
    if (!s_.Conexao) {
        Reporta(db::ERRO_FECHADO, "Banco não está aberto");
        return false;
    }
    try {
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        // Pairs that no longer match a movement are passed over, so true means that none of those
        // asked for remains, not that each was deleted here.
        for (const auto& [registro, data] : movimentos)
            if (AchaMovimento(registro, data)) Periodos().Delete();
        transacao.Confirma();
    } catch (const db::ErroBanco& e) {
        RelataFalha(e);
        return false;
    }
    return true;
}

}  // namespace ledra
