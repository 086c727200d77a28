#include "maintenance/ManutencaoTeste.h"

#include <cmath>

#include "data/CamposTabelas.h"

namespace ledra::teste {

namespace C = db::campos;

std::string ManutencaoTeste::Esquema(const BancoPtr& banco) {
    const std::string q = banco->NomeQualificado("x");
    return q.substr(0, q.find('.'));
}

std::map<std::string, std::vector<std::string>> ManutencaoTeste::Foto() {
    std::map<std::string, std::vector<std::string>> foto;
    for (const BancoPtr& b : {sessao->Fonte.BancoPlano, sessao->Fonte.BancoLancamentos}) {
        const std::string esquema = Esquema(b);
        const std::string arquivo = b == sessao->Fonte.BancoPlano ? "P#" : "L#";
        for (const auto& linha : sessao->Conexao->Executa("SELECT name, type FROM " + esquema +
                                                          ".sqlite_schema WHERE type IN ('table','index') ORDER BY name")) {
            const std::string nome = linha[0].ComoTexto();
            std::vector<std::string>& linhas = foto[arquivo + nome];
            if (linha[1].ComoTexto() != "table" || (nome.rfind("sqlite_", 0) == 0 && nome != "sqlite_sequence"))
                continue;
            for (const auto& registro : sessao->Conexao->Executa("SELECT * FROM " + b->NomeQualificado(nome))) {
                std::string texto;
                for (const db::Valor& v : registro) texto += (v.Nulo() ? std::string("<nulo>") : v.ComoTexto()) + "|";
                linhas.push_back(texto);
            }
        }
    }
    return foto;
}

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

void ManutencaoTeste::RecusaExclusao(const BancoPtr& banco, const std::string& tabela, int n) {
    const std::string esquema = Esquema(banco);
    sessao->Conexao->Executa("CREATE TABLE " + esquema + ".\"contagem\" (n INTEGER)");
    sessao->Conexao->Executa("INSERT INTO " + esquema + ".\"contagem\" VALUES (0)");
    sessao->Conexao->Executa("CREATE TRIGGER " + esquema + ".\"recusa\" BEFORE DELETE ON \"" + tabela +
                             "\" BEGIN UPDATE \"contagem\" SET n = n + 1; SELECT RAISE(ABORT, 'recusado') "
                             "WHERE (SELECT n FROM \"contagem\") >= " +
                             std::to_string(n) + "; END");
}

std::vector<std::string> ManutencaoTeste::Diario() {
    std::vector<std::string> r;
    for (const auto& linha : sessao->Conexao->Executa(
             "SELECT Registro, Mês, Lote FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
             " ORDER BY Registro"))
        r.push_back(linha[0].ComoTexto() + ":" + linha[1].ComoTexto() + "/" + linha[2].ComoTexto());
    return r;
}

}  // namespace ledra::teste
