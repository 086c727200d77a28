#include "support/ContabilTeste.h"

#include <filesystem>

#include "data/CatalogoTabelas.h"

namespace ledra::teste {

namespace fs = std::filesystem;
using db::Valor;

namespace {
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
    s.Fonte = {};
    s.Conexao.reset();
}

long ContabilTeste::Conta(const std::string& numero, const std::string& tipo, const std::string& natureza,
                          const std::string& flagCentro) {
    const long codigo = proximoCodigo++;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.AddNew();
    t.Define(0, Valor(codigo));
    t.Define(1, Valor(std::to_string(10000 + codigo)));
    t.Define(2, Valor(numero));
    t.Define(3, Valor("Conta " + numero));
    t.Define(4, Valor(tipo));
    t.Define(5, Valor(natureza));
    t.Define(6, Valor(flagCentro));
    t.Define(7, Valor(numero));
    t.Define(8, Valor("N"));
    t.Define(9, Valor("N"));
    for (int i = 10; i <= 61; ++i) t.Define(i, Valor(0.0));
    t.Update();
    return codigo;
}

void ContabilTeste::Centro(long conta, const std::string& centro) {
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.AddNew();
    t.Define(0, Valor(conta));
    t.Define(1, Valor(centro));
    for (int i = 2; i <= 50; ++i) t.Define(i, Valor(0.0));
    t.Update();
}

void ContabilTeste::DefinePlano(long conta, int campo, const Valor& valor) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(conta)});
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

long ContabilTeste::Lancamento(int mes, const std::string& debCred, long debite, long credite, double valor,
                               const Divisao& divDebito, const Divisao& divCredito) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.AddNew();
    t.Define(1, Valor(mes));
    t.Define(2, Valor(1));
    t.Define(3, Valor(0));
    t.Define(4, Valor("1"));
    t.Define(5, Valor(debCred));
    t.Define(6, Valor(debite));
    t.Define(9, Valor(divDebito.empty() ? "N" : "S"));
    t.Define(10, Valor(credite));
    t.Define(13, Valor(divCredito.empty() ? "N" : "S"));
    t.Define(14, Valor(valor));
    t.Define(15, Valor(1.0));
    t.Define(16, Valor("N"));
    t.Define(17, Valor("N"));
    t.Define(18, Valor(0));
    t.Define(19, Valor(""));
    t.Update();
    const long registro = static_cast<long>(t.UltimoContador());
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    for (const auto& [lado, div] : {std::pair{"D", &divDebito}, std::pair{"C", &divCredito}})
        for (const auto& [centro, v] : *div) {
            c.AddNew();
            c.Define(0, Valor(registro));
            c.Define(1, Valor(lado));
            c.Define(2, Valor(centro));
            c.Define(3, Valor(v));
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
    return t.NoMatch() ? "?" : t.Campo(6).ComoTexto();
}

FotoSaldos ContabilTeste::Fotografa() {
    FotoSaldos foto;
    for (db::Tabela* t : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get()}) {
        const bool centros = t == s.Fonte.TabSaldosCentro.get();
        t->Index("PrimaryKey");
        if (t->Vazia()) continue;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            std::vector<Valor> linha;
            for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
            foto[{static_cast<long>(t->Campo(0).ComoLong()), centros ? t->Campo(1).ComoTexto() : std::string()}] =
                std::move(linha);
        }
    }
    return foto;
}

}  // namespace ledra::teste
