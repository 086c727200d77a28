/*
 * Builds a small chart of accounts, cost centres, centre balances and two batch covers for the
 * entry card tests, and reads back what a posting changed. Set-up adds the accounts first, then
 * alters single fields of their rows, since the flags are set by finding the account again. The
 * readers look up March figures through the session's own tables and so move their current
 * records.
 */
#include "entries_card/FichaTeste.h"

#include <cstdio>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

using db::Valor;

void FichaTeste::SetUp() {
    EmpresaAbertaTeste::SetUp();
    Sessao& s = *sessao;
    s.DiasMesAtual = 31;
    s.CodigoUsuario = "0012";
    IncluiConta(2, "10010", "1.1", "CIRCULANTE", "S");
    IncluiConta(kSintetica, "10015", "1.1.1", "DISPONIVEL", "S");
    IncluiConta(kCaixa, "10020", "1.1.1.01.0001", "Caixa", "A");
    IncluiConta(kBancos, "10030", "1.1.1.01.0002", "Bancos", "A");
    IncluiConta(kReservada, "10040", "1.1.1.01.0004", "Reservada", "A");
    IncluiConta(kFornecedores, "10050", "1.1.1.01.0005", "Fornecedores", "A");
    DefineConta(kBancos, campos::Plano::FlagCentro, Valor("S"));
    DefineConta(kReservada, campos::Plano::Deletado, Valor("S"));
    for (const char* c : {"01.001", "01.002", "01.003", "01.004"}) IncluiCentro(c);
    // Centre 01.004 is left out on purpose: it is registered but has no balance row, the case for
    // which DebitoCentroMarco answers -1.
    for (const char* c : {"00.000", "01.001", "01.002", "01.003"}) {
        Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(kBancos, c));
    }
    Capa(7, "M");
    Capa(8, "S");
    // Drops whatever messages the set-up left, so a test sees only its own.
    mensagens.Limpa();
}

// The month is fixed at March, and the control value and totals are not set.
void FichaTeste::Capa(int lote, const std::string& partida) {
    Insere(*sessao->Fonte.TabCapaLote, {{campos::CapaLote::Mes, Valor(3)},
                                        {campos::CapaLote::Lote, Valor(lote)},
                                        {campos::CapaLote::Descricao, Valor("Lote " + std::to_string(lote))},
                                        {campos::CapaLote::Dia, Valor(5)},
                                        {campos::CapaLote::Situacao, Valor("A")},
                                        {campos::CapaLote::Deletado, Valor("N")},
                                        {campos::CapaLote::Partida, Valor(partida)}});
}

void FichaTeste::DefineConta(long codigo, int campo, const Valor& valor) {
    // The edit acts on the current record, so the account must be found first; on failure the
    // assertion leaves this method before another row can be changed.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    Plano().Edit();
    Plano().Define(campo, valor);
    Plano().Update();
}

double FichaTeste::DebitoMarco(long codigo) {
    // A fatal assertion cannot be used in a function that returns a value, so a missing account
    // marks the test as failed and the reading goes on.
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    return Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble();
}

double FichaTeste::CreditoMarco(long codigo) {
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
    return Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Credito)).ComoDouble();
}

double FichaTeste::DebitoCentroMarco(long codigo, const std::string& centro) {
    // A debit of -1 stands for a missing row, which keeps it apart from a row whose debit is zero.
    if (!LocalizaSaldoCentro(*sessao, 1, codigo, centro, true)) return -1;
    return sessao->Fonte.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito)).ComoDouble();
}

std::string FichaTeste::Divisao(long registro) {
    std::string r;
    db::Tabela& t = *sessao->Fonte.TabCentrosLancamento;
    // The empty side and centre ask for the entry's first row; the loop then walks in key order
    // until the entry number changes. Parts of 33.33 and 66.67 on the debit side give
    // "D:01.001=33.33;D:01.002=66.67;", and an entry without splits gives an empty text.
    if (!LocalizaCentroLancamento(*sessao, 1, registro, "", "", true)) return r;
    for (; !t.Eof() && t.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro; t.MoveNext()) {
        char b[64];
        std::snprintf(b, sizeof b, "%s:%s=%.2f;", t.Campo(campos::CentrosLan::Lado).ComoTexto().c_str(),
                      t.Campo(campos::CentrosLan::Centro).ComoTexto().c_str(),
                      t.Campo(campos::CentrosLan::Valor).ComoDouble());
        r += b;
    }
    return r;
}

// Entries marked for deletion count too, because the mark is only a field of a row that stays in
// the table.
long FichaTeste::ContaLancamentos() { return static_cast<long>(sessao->Fonte.TabLancamentos->RecordCount()); }

ConfiguracaoUsuario& FichaTeste::Config() { return ConfiguracaoDoUsuario(*sessao); }

}  // namespace ledra::teste
