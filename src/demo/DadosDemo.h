#pragma once
// The fixed contents of the demonstration company: its chart of accounts as a tree, the cost
// centres, the standard histories and descriptions. The generator (GeradorDemo) lays them out in
// the tables, with the states of Brazil (core/Estados.h), and writes the year of entries on top
// of them.
#include <string_view>
#include <vector>

namespace ledra::demo {

// One account of the chart, in chart order. `nivel` 1 is a group (its number is the group digit),
// each following level is one segment of the default mask "#.#.#.##.####"; an account is
// synthetic when the next line lies one level below it. `papel` names the account for the entry
// generator (several accounts may share one: the banks, the clients...). A description that
// begins with "(-)" is a contra account, of the nature opposite to its group's.
struct ContaDemo {
    int nivel;
    std::string_view descricao;
    std::string_view papel = {};
    // Cost-centre family of an analytic account kept by centre: 'G' any centre, 'P' the
    // production centres (group "02"); 0 none.
    char centro = 0;
};

const std::vector<ContaDemo>& PlanoDemo();

// The accounts of the parents that the chart grows under when more accounts are asked for than
// the built-in chart holds (`papel` of the parent line, the stem of the new descriptions).
struct ExtensaoDemo {
    std::string_view papelPai;
    std::string_view papel;
    std::string_view prefixo;
};
const std::vector<ExtensaoDemo>& ExtensoesPlano();

struct CentroDemo {
    std::string_view codigo;
    std::string_view descricao;
};
// Group titles ("01") and their centres ("01.001"), in code order.
const std::vector<CentroDemo>& CentrosDemo();

// The standard histories, by code from 1 in this order; the entries use the same texts.
enum HistoricoDemo : int {
    H_VENDA,
    H_VENDA_VISTA,
    H_SERVICO,
    H_RECEBIMENTO,
    H_COMPRA,
    H_PAGAMENTO,
    H_CMV,
    H_ICMS_VENDAS,
    H_PIS,
    H_COFINS,
    H_FOLHA,
    H_INSS_RETIDO,
    H_IRRF_RETIDO,
    H_SALARIOS_LIQUIDOS,
    H_FGTS,
    H_INSS_PATRONAL,
    H_PAGAMENTO_SALARIOS,
    H_RECOLHE_INSS,
    H_RECOLHE_FGTS,
    H_RECOLHE_IRRF,
    H_DESPESA,
    H_TARIFA,
    H_RENDIMENTO,
    H_APLICACAO,
    H_RESGATE,
    H_SAQUE,
    H_DEPOSITO,
    H_JUROS,
    H_DEPRECIACAO,
    H_IMOBILIZADO,
    H_CAPITAL,
    H_RECOLHE_ICMS,
    H_RECOLHE_PIS_COFINS,
};
const std::vector<std::string_view>& HistoricosDemo();
const std::vector<std::string_view>& DescricoesDemo();

}  // namespace ledra::demo
