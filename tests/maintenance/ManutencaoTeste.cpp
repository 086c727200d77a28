/*
 * Checks that a maintenance run left the books consistent, and provides the means to compare the
 * databases before and after it or to make it fail midway. The checks recompute totals from the
 * entries, the centre balances and the analytic accounts and compare them with what the chart of
 * accounts stores. They read through the session's tables and set index and current record on
 * them, so a test should not rely on its position in a table afterwards.
 */
#include "maintenance/ManutencaoTeste.h"

#include <cmath>

#include "data/CamposTabelas.h"

namespace ledra::teste {

namespace C = db::campos;

// Qualifies a dummy name and keeps what stands before the first dot, which is the schema prefix
// the SQL in this fixture needs.
std::string ManutencaoTeste::Esquema(const BancoPtr& banco) {
    const std::string q = banco->NomeQualificado("x");
    return q.substr(0, q.find('.'));
}

// Two photos are equal when tables, indexes and row contents agree. The prefix keeps tables of the
// same name in the two databases apart.
std::map<std::string, std::vector<std::string>> ManutencaoTeste::Foto() {
    std::map<std::string, std::vector<std::string>> foto;
    for (const BancoPtr& b : {sessao->Fonte.BancoPlano, sessao->Fonte.BancoLancamentos}) {
        const std::string esquema = Esquema(b);
        const std::string arquivo = b == sessao->Fonte.BancoPlano ? "P#" : "L#";
        for (const auto& linha : sessao->Conexao->Executa("SELECT name, type FROM " + esquema +
                                                          ".sqlite_schema WHERE type IN ('table','index') ORDER BY name")) {
            const std::string nome = linha[0].ComoTexto();
            // The key is made before the skip below, so an index that vanished still shows up as a
            // difference although its list is empty.
            std::vector<std::string>& linhas = foto[arquivo + nome];
            if (linha[1].ComoTexto() != "table" || (nome.rfind("sqlite_", 0) == 0 && nome != "sqlite_sequence"))
                continue;
            for (const auto& registro : sessao->Conexao->Executa("SELECT * FROM " + b->NomeQualificado(nome))) {
                std::string texto;
                // Null gets its own mark; otherwise it could not be told from an empty text.
                for (const db::Valor& v : registro) texto += (v.Nulo() ? std::string("<nulo>") : v.ComoTexto()) + "|";
                linhas.push_back(texto);
            }
        }
    }
    return foto;
}

// For each analytic account and month, the stored debit and credit must equal the sum of the
// posted entries. A month without entries sums to null, which coalesce turns into 0.
void ManutencaoTeste::SaldosConferem() {
    const std::string l = sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
    db::Tabela& p = *sessao->Fonte.TabPlano;
    p.Index("PrimaryKey");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        if (p.Campo(C::Plano::Tipo).ComoTexto() != "A") continue;
        const long codigo = static_cast<long>(p.Campo(C::Plano::Codigo).ComoLong());
        for (int m = 1; m <= 12; ++m) {
            double lado[2];
            for (int i = 0; i < 2; ++i)
                lado[i] = sessao->Conexao
                              ->Executa("SELECT coalesce(sum(Valor), 0) FROM " + l + " WHERE Contabilizado = 'S' AND Mês = ?1 AND " +
                                            (i == 0 ? "Debite" : "Credite") + " = ?2",
                                        {db::Valor(m), db::Valor(codigo)})[0][0]
                              .ComoDouble();
            EXPECT_NEAR(p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble(), lado[0], 0.001)
                << "conta " << codigo << " mês " << m;
            EXPECT_NEAR(p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble(), lado[1], 0.001)
                << "conta " << codigo << " mês " << m;
        }
    }
}

void ManutencaoTeste::SomasConferem() {
    struct Conta {
        std::string numero, tipo, natureza, flag;
        std::vector<double> valores;
    };
    // The opening balance, then each month's debit, credit, closing and budget.
    std::vector<int> posPlano{C::Plano::SaldoInicial}, posCentro{C::SaldoCentros::SaldoInicial};
    for (int m = 1; m <= 12; ++m)
        for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao,
                                db::ColunaMes::Previsto}) {
            posPlano.push_back(db::PosicaoMesPlano(m, c));
            posCentro.push_back(db::PosicaoMesSaldoCentros(m, c));
        }
    // Column 0 is the opening balance, then come four per month with the closing third. Column 3
    // gives (3 - 1) % 4 = 2, the closing of month 1; column 7 is that of month 2.
    auto apuracao = [](size_t i) { return i > 0 && (i - 1) % 4 == 2; };
    std::map<long, Conta> contas;
    db::Tabela& p = *sessao->Fonte.TabPlano;
    p.Index("PrimaryKey");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        Conta c{p.Campo(C::Plano::Conta).ComoTexto(), p.Campo(C::Plano::Tipo).ComoTexto(),
                p.Campo(C::Plano::Natureza).ComoTexto(), p.Campo(C::Plano::FlagCentro).ComoTexto(), {}};
        for (int pos : posPlano) c.valores.push_back(p.Campo(pos).ComoDouble());
        contas[static_cast<long>(p.Campo(C::Plano::Codigo).ComoLong())] = c;
    }
    std::map<long, std::vector<double>> centros;
    db::Tabela& sc = *sessao->Fonte.TabSaldosCentro;
    sc.Index("PrimaryKey");
    if (!sc.Vazia())
        for (sc.MoveFirst(); !sc.Eof(); sc.MoveNext()) {
            std::vector<double>& soma = centros[static_cast<long>(sc.Campo(C::SaldoCentros::Codigo).ComoLong())];
            // Fills with zeros on the account's first row only; later rows find the size already
            // right and add to the sums.
            soma.resize(posCentro.size(), 0.0);
            for (size_t i = 0; i < posCentro.size(); ++i) soma[i] += sc.Campo(posCentro[i]).ComoDouble();
        }
    for (const auto& [codigo, c] : contas) {
        if (c.flag == "S") {
            ASSERT_TRUE(centros.count(codigo)) << "conta " << c.numero << " sem linhas de centro";
            for (size_t i = 0; i < posPlano.size(); ++i) {
                if (c.tipo != "A" && apuracao(i)) continue;
                EXPECT_NEAR(c.valores[i], centros[codigo][i], 0.005) << "conta " << c.numero << " coluna " << i;
            }
        }
        if (c.tipo != "S") continue;
        std::vector<double> soma(posPlano.size(), 0.0);
        for (const auto& par : contas) {
            const Conta& filha = par.second;
            // The added dot keeps "1.10" out of "1.1". Only analytic accounts are summed, so
            // amounts are not counted again through the synthetic levels between.
            if (filha.tipo != "A" || filha.numero.rfind(c.numero + ".", 0) != 0) continue;
            // An opening balance of the opposite nature is subtracted: 100 and an opposite 30 give
            // 70. Monthly columns are added as they are.
            for (size_t i = 0; i < posPlano.size(); ++i)
                soma[i] += i == 0 && filha.natureza != c.natureza ? -filha.valores[i] : filha.valores[i];
        }
        for (size_t i = 0; i < posPlano.size(); ++i) {
            if (apuracao(i)) continue;
            EXPECT_NEAR(c.valores[i], soma[i], 0.005) << "conta " << c.numero << " coluna " << i;
        }
    }
}

// Makes the n-th row deletion from the table fail. With n = 3 and single deletions, two pass and
// the third aborts; the abort also undoes its own count, so further attempts are refused too. The
// counter table has a fixed name, so this can be called once per database.
void ManutencaoTeste::RecusaExclusao(const BancoPtr& banco, const std::string& tabela, int n) {
    const std::string esquema = Esquema(banco);
    sessao->Conexao->Executa("CREATE TABLE " + esquema + ".\"contagem\" (n INTEGER)");
    sessao->Conexao->Executa("INSERT INTO " + esquema + ".\"contagem\" VALUES (0)");
    sessao->Conexao->Executa("CREATE TRIGGER " + esquema + ".\"recusa\" BEFORE DELETE ON \"" + tabela +
                             "\" BEGIN UPDATE \"contagem\" SET n = n + 1; SELECT RAISE(ABORT, 'recusado') "
                             "WHERE (SELECT n FROM \"contagem\") >= " +
                             std::to_string(n) + "; END");
}

// One text per entry, such as "41:3/12" for entry 41 in month 3, batch 12, ordered by entry number
// so that lists can be compared directly.
std::vector<std::string> ManutencaoTeste::Diario() {
    std::vector<std::string> r;
    for (const auto& linha : sessao->Conexao->Executa(
             "SELECT Registro, Mês, Lote FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
             " ORDER BY Registro"))
        r.push_back(linha[0].ComoTexto() + ":" + linha[1].ComoTexto() + "/" + linha[2].ComoTexto());
    return r;
}

}  // namespace ledra::teste
