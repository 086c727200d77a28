/*
 * Builds a bare chart and journal on disk for each test, with short ways to fill, change and read
 * them. SetUp opens four tables into the session, so the helpers and the code under test share one
 * recordset per table, with its current row and index. Conta hands out the code that keys centre
 * rows, entries and later reads, so accounts come first. Lancamento writes through the recordset
 * that Posiciona places, so call Posiciona after the last entry is written.
 */
#include "support/ContabilTeste.h"

#include <filesystem>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

namespace fs = std::filesystem;
using db::Valor;

namespace {
// The table name comes from the catalogue entry, which is dereferenced at once: `catalogo` must be
// a number the catalogue holds.
TabelaPtr Abre(const BancoPtr& banco, int catalogo) {
    return banco->AbreTabela(catalogo, db::CatalogoTabelas(catalogo)->nome);
}
}  // namespace

void ContabilTeste::SetUp() {
    raiz.Prepara(s);
    s.Mensagens = &mensagens;
    s.Erros = &erros;
    s.AnoAtual = 2024;
    s.MesAtual = 3;
    // Messages 901 to 912 give the month names, so March (m = 3) takes text 903; index 0 is not
    // filled.
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    fs::create_directories(raiz.Base() / "Fonte001");
    s.Conexao = std::make_shared<db::Conexao>(raiz.Base());
    ConjuntoFonte& f = s.Fonte;
    f.BancoPlano = s.Conexao->AbreBanco(raiz.Base() / "Fonte001" / "P_0_2024.Mdb", false);
    f.TabPlano = Abre(f.BancoPlano, db::CAT_PLANO);
    f.TabSaldosCentro = Abre(f.BancoPlano, db::CAT_SALDOCENTROS);
    f.BancoLancamentos = s.Conexao->AbreBanco(raiz.Base() / "Fonte001" / "L_0_2024.Mdb", false);
    f.TabLancamentos = Abre(f.BancoLancamentos, db::CAT_LANCAMENTOS);
    f.TabCentrosLancamento = Abre(f.BancoLancamentos, db::CAT_CENTROSLAN);
}

void ContabilTeste::TearDown() {
    // The session lets go of its tables and databases first, and only then of the connection they
    // were opened on.
    s.Fonte = {};
    s.Conexao.reset();
}

long ContabilTeste::Conta(const std::string& numero, const std::string& tipo, const std::string& natureza,
                          const std::string& flagCentro) {
    const long codigo = proximoCodigo++;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.AddNew();
    t.Define(campos::Plano::Codigo, Valor(codigo));
    t.Define(campos::Plano::Reduzido, Valor(std::to_string(10000 + codigo)));
    t.Define(campos::Plano::Conta, Valor(numero));
    t.Define(campos::Plano::Descricao, Valor("Conta " + numero));
    t.Define(campos::Plano::Tipo, Valor(tipo));
    t.Define(campos::Plano::Natureza, Valor(natureza));
    t.Define(campos::Plano::FlagCentro, Valor(flagCentro));
    t.Define(campos::Plano::ContaPai, Valor(numero));
    t.Define(campos::Plano::Selecionado, Valor("N"));
    t.Define(campos::Plano::Deletado, Valor("N"));
    // Goes by position, so it relies on the amount columns lying together from SaldoInicial to
    // NaturezaSped. Each gets a stored 0 instead of its default.
    for (int i = campos::Plano::SaldoInicial; i <= campos::Plano::NaturezaSped; ++i) t.Define(i, Valor(0.0));
    t.Update();
    return codigo;
}

// The account is neither checked nor changed: its centre flag stays as Conta wrote it, "N" unless
// the caller passed another.
void ContabilTeste::Centro(long conta, const std::string& centro) {
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.AddNew();
    for (const auto& [posicao, valor] : LinhaSaldoCentros(conta, centro)) t.Define(posicao, valor);
    t.Update();
}

void ContabilTeste::DefinePlano(long conta, int campo, const Valor& valor) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta)});
    // ASSERT leaves this helper, not the test: a missing account is recorded as a fatal failure
    // and Edit is not reached, but the test body runs on.
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

void ContabilTeste::DefineCentro(long conta, const std::string& centro, int campo, const Valor& valor) {
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta), Valor(centro)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

// The split flags follow from the lists: with divDebito {{"01", 60}, {"02", 40}} and divCredito
// empty, CentroDebi is "S", CentroCred is "N" and two rows of side "D" are added. Nothing compares
// the splits with `valor`, so a test can write an entry that does not add up.
long ContabilTeste::Lancamento(int mes, const std::string& debCred, long debite, long credite, double valor,
                               const Divisao& divDebito, const Divisao& divCredito) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.AddNew();
    t.Define(campos::Lancamentos::Mes, Valor(mes));
    t.Define(campos::Lancamentos::Dia, Valor(1));
    t.Define(campos::Lancamentos::Lote, Valor(0));
    t.Define(campos::Lancamentos::Documento, Valor("1"));
    t.Define(campos::Lancamentos::DebCred, Valor(debCred));
    t.Define(campos::Lancamentos::Debite, Valor(debite));
    t.Define(campos::Lancamentos::CentroDebi, Valor(divDebito.empty() ? "N" : "S"));
    t.Define(campos::Lancamentos::Credite, Valor(credite));
    t.Define(campos::Lancamentos::CentroCred, Valor(divCredito.empty() ? "N" : "S"));
    t.Define(campos::Lancamentos::Valor, Valor(valor));
    t.Define(campos::Lancamentos::Usuario, Valor(1.0));
    t.Define(campos::Lancamentos::Contabilizado, Valor("N"));
    t.Define(campos::Lancamentos::Deletado, Valor("N"));
    t.Define(campos::Lancamentos::Participante, Valor(0));
    t.Define(campos::Lancamentos::Texto19, Valor(""));
    t.Update();
    // The table's counter numbers the entry, so the number is read after Update; the split rows
    // below need it as their link.
    const long registro = static_cast<long>(t.UltimoContador());
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    for (const auto& [lado, div] : {std::pair{"D", &divDebito}, std::pair{"C", &divCredito}})
        for (const auto& [centro, v] : *div) {
            c.AddNew();
            c.Define(campos::CentrosLan::Lancamento, Valor(registro));
            c.Define(campos::CentrosLan::Lado, Valor(lado));
            c.Define(campos::CentrosLan::Centro, Valor(centro));
            c.Define(campos::CentrosLan::Valor, Valor(v));
            c.Update();
        }
    return registro;
}

void ContabilTeste::Posiciona(long registro) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(registro)});
    ASSERT_FALSE(t.NoMatch());
}

std::string ContabilTeste::Flag(long registro) {
    // Read on the side, so that the session's recordset keeps its row.
    const auto linhas = s.Conexao->Executa(
        "SELECT \"Contabilizado\" FROM " + s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
            " WHERE \"Registro\" = ?1",
        {Valor(registro)});
    return linhas.empty() ? "?" : linhas[0][0].ComoTexto();
}

double ContabilTeste::Plano(long conta, int campo) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta)});
    // ASSERT macros work only in void functions, so a missing account is recorded with ADD_FAILURE
    // and the test, already failed, goes on with 0.
    if (t.NoMatch()) {
        ADD_FAILURE() << "no account " << conta;
        return 0;
    }
    return t.Campo(campo).ComoDouble();
}

double ContabilTeste::CentroValor(long conta, const std::string& centro, int campo) {
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta), Valor(centro)});
    if (t.NoMatch()) {
        ADD_FAILURE() << "no centre row " << conta << " " << centro;
        return 0;
    }
    return t.Campo(campo).ComoDouble();
}

// A missing row is a valid answer here, so no failure is recorded, unlike in CentroValor; the seek
// still moves the shared recordset.
bool ContabilTeste::TemCentro(long conta, const std::string& centro) {
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta), Valor(centro)});
    return !t.NoMatch();
}

std::string ContabilTeste::FlagCentro(long conta) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta)});
    return t.NoMatch() ? "?" : t.Campo(campos::Plano::FlagCentro).ComoTexto();
}

FotoSaldos ContabilTeste::Fotografa() { return FotografaSaldos(s); }

}  // namespace ledra::teste
