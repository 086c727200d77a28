// Management report by cost centre (131): per selected centre, group by group, the accounts that
// carry a balance row in the centre with their previous balance, the period's debits and credits,
// their shares in the group's closing balance, the value of the period and the current balance.
// Only the account-by-centre balances are read.
//
// The chart is read once, in the order the run asks for; each centre then looks up only the
// accounts that have a balance row in it.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace {

namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

struct ContaGerencial {
    long codigo = 0;
    std::string reduzido, conta, descricao, tipo, natureza;
    bool comCentros = false;
};

}  // namespace

void MontaCcuGerencial(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::vector<std::string> centros;
        if (SelecionaCentrosRelatorio(s, centros) < 1) throw ParadaLivro{2069};
        // the selection was read: the report's start holds no read
        q.CedeLeituras();
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, centros);
        q.Inicia(4, 12);
        auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const int mes1 = MesDaData(s.ParametrosRelatorio.DataInicial, 1);
        const int mes2 = MesDaData(s.ParametrosRelatorio.DataFinal, 12);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        const auto& alturas = s.ModeloExecucao.AlturasLinhaModelo;
        const long alturaSeparador = alturas.size() > 3 ? alturas[3] : 0;
        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        apoio::CursorProprio saldos(s.Fonte.BancoPlano, sc::kCatalogo, "Centros");
        // the chart in the order of the run; the position of each group's own account
        std::vector<ContaGerencial> contas;
        std::array<long, 10> inicioGrupo;
        inicioGrupo.fill(-1);
        plano->Index(op[13] == 1 ? "ContaDes" : "Conta");
        if (!plano->Vazia()) {
            for (plano->MoveFirst(); !plano->Eof(); plano->MoveNext()) {
                ContaGerencial c;
                c.codigo = static_cast<long>(plano->Campo(pl::Codigo).ComoLong());
                c.reduzido = plano->Campo(pl::Reduzido).ComoTexto();
                c.conta = plano->Campo(pl::Conta).ComoTexto();
                c.descricao = plano->Campo(pl::Descricao).ComoTexto();
                c.tipo = plano->Campo(pl::Tipo).ComoTexto();
                c.natureza = plano->Campo(pl::Natureza).ComoTexto();
                c.comCentros = plano->Campo(pl::FlagCentro).ComoTexto() == "S";
                if (c.conta.size() == 1 && c.conta[0] >= '1' && c.conta[0] <= '9' && inicioGrupo[c.conta[0] - '0'] < 0)
                    inicioGrupo[static_cast<size_t>(c.conta[0] - '0')] = static_cast<long>(contas.size());
                contas.push_back(std::move(c));
            }
        }
        plano->Index("PrimaryKey");
        // Loads the balance row of (account, centre) into the month arrays; false when there is none.
        const auto carrega = [&](long codigo, const std::string& centro) {
            plano->Seek("=", {db::Valor(codigo)});
            saldos->Index("PrimaryKey");
            saldos->Seek("=", {db::Valor(codigo), db::Valor(centro)});
            if (plano->NoMatch() || saldos->NoMatch()) return false;
            ValoresCentro(s, mes2, &*saldos, &*plano);
            return true;
        };
        const size_t anterior = static_cast<size_t>(std::max(mes1 - 1, 0));
        std::string lembrado;
        bool algumCentro = false;
        // An account's figures of the centre as read (its position in `contas`).
        struct LinhaLida {
            size_t k;
            MesesLidos meses;
        };
        std::vector<LinhaLida> lidas;
        // the chart and the selections were read: the first centre's read begins afresh
        q.CedeLeituras();
        const long n = static_cast<long>(centros.size());
        for (long i = 1; i <= n; ++i) {
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            const std::string& codigo = centros[static_cast<size_t>(i - 1)];
            if (codigo.size() != 6) continue;
            // Every figure of the centre's part of the sheet (its groups' closings, which the shares
            // divide by, and its accounts) is read from one state of the books, and the reads are
            // let go before the part is written: the sheet's filling holds no read, and a save
            // landing between two centres never parts a centre's shares from its rows.
            struct Grupo {
                double abertura = 0, debitos = 0, creditos = 0, fechamento = 0;
            };
            std::array<Grupo, 10> grupos{};
            bool semAbertura = true, semMovimento = true, omitido = false;
            lidas.clear();
            {
                // the accounts with a balance row in this centre
                std::unordered_set<long> doCentro;
                saldos->Index("Centro");
                saldos->Seek("=", {db::Valor(codigo)});
                if (saldos->NoMatch()) {
                    q.CedeLeituras();
                    continue;
                }
                for (; !saldos->Eof() && saldos->Campo(sc::Centro).ComoTexto() == codigo; saldos->MoveNext())
                    doCentro.insert(static_cast<long>(saldos->Campo(sc::Codigo).ComoLong()));
                for (int g = 1; g <= 9; ++g) {
                    const long pos = inicioGrupo[static_cast<size_t>(g)];
                    if (pos < 0 || !carrega(contas[static_cast<size_t>(pos)].codigo, codigo)) continue;
                    grupos[static_cast<size_t>(g)] = {s.SaldoAcumuladoMes[anterior], s.DebitoMes[static_cast<size_t>(mes2)],
                                                      s.CreditoMes[static_cast<size_t>(mes2)],
                                                      s.SaldoAcumuladoMes[static_cast<size_t>(mes2)]};
                }
                for (int g = 1; g <= 9; ++g) {
                    const Grupo& gr = grupos[static_cast<size_t>(g)];
                    semMovimento = semMovimento && gr.debitos == 0 && gr.creditos == 0;
                    semAbertura = semAbertura && gr.abertura == 0;
                }
                omitido = (op[18] == 1 && semAbertura && semMovimento) || (op[18] != 1 && op[19] == 1 && semMovimento);
                // the accounts the centre's part lists (with option 9 the analytic ones are left
                // out, and option 8 is then cleared before the part is written)
                const bool semAnaliticas = op[9] == 1, semSinteticas = op[9] != 1 && op[8] == 1;
                for (int g = 1; g <= 9 && !omitido; ++g) {
                    const long pos = inicioGrupo[static_cast<size_t>(g)];
                    if (pos < 0) continue;
                    for (size_t k = static_cast<size_t>(pos); k < contas.size() && !contas[k].conta.empty() &&
                                                              contas[k].conta[0] == static_cast<char>('0' + g);
                         ++k) {
                        const ContaGerencial& c = contas[k];
                        if (!c.comCentros) continue;
                        if (semAnaliticas && c.tipo == "A") continue;
                        if (semSinteticas && c.tipo == "S") continue;
                        if (!doCentro.count(c.codigo) || !carrega(c.codigo, codigo)) continue;
                        lidas.push_back({k, MesesLidos::Da(s)});
                    }
                }
                q.CedeLeituras();
            }
            if (lembrado.empty()) lembrado = codigo;
            q.Progresso(i, n, "Lendo centro de custo: " + codigo);
            if (omitido) continue;
            if (codigo != lembrado) {
                lembrado = codigo;
                if (algumCentro) {
                    q.TestaLimite();
                    q.SeparaCentro(op[16] == 1, op[17] == 1, alturaSeparador);
                }
            }
            auto nome = nomes.find(codigo);
            const std::string texto = nome != nomes.end() ? SemBrancos(nome->second) : std::string();
            q.NovaLinha(2);
            q.Limpa(1, 12);
            q.Texto(4, codigo);
            q.Texto(5, texto.empty() ? "*** Centro de Custo sem Descrição ***" : texto);
            algumCentro = true;
            if (op[9] == 1) op[8] = 0;
            for (const LinhaLida& lida : lidas) {
                const ContaGerencial& c = contas[lida.k];
                const int g = c.conta[0] - '0';
                // in cents, as it prints: a closing that is a float residue of 0 is 0 and gives no shares
                const double fechamento = Arredondado(grupos[static_cast<size_t>(g)].fechamento, 2);
                lida.meses.Repoe(s);
                double debitos = 0, creditos = 0;
                for (int m = mes1; m <= mes2; ++m) {
                    debitos += s.DebitoMes[static_cast<size_t>(m)];
                    creditos += s.CreditoMes[static_cast<size_t>(m)];
                }
                const double saldoAnterior = Arredondado(s.SaldoAcumuladoMes[anterior], 2);
                const double saldoAtual = Arredondado(s.SaldoAcumuladoMes[static_cast<size_t>(mes2)], 2);
                const double periodo = Arredondado(c.natureza == "D" ? debitos - creditos : creditos - debitos, 2);
                debitos = Arredondado(debitos, 2);
                creditos = Arredondado(creditos, 2);
                if (op[6] == 1 && saldoAnterior == 0 && debitos == 0 && creditos == 0) continue;
                if (op[7] == 1 && debitos == 0 && creditos == 0) continue;
                const double parteDebito = fechamento > 0 ? Arredondado(debitos / fechamento * 100.0, 10) : 0.0;
                const double parteCredito = fechamento > 0 ? Arredondado(creditos / fechamento * 100.0, 10) : 0.0;
                q.NovaLinha(c.tipo == "S" ? 3 : 4);
                q.Limpa(1, 12);
                q.ComLinhas();
                q.Texto(1, c.reduzido);
                q.Texto(2, c.tipo);
                q.Texto(3, c.natureza);
                q.Texto(4, c.conta);
                q.Texto(5, c.descricao);
                q.Numero(6, saldoAnterior);
                q.Numero(7, debitos);
                q.Numero(8, parteDebito);
                q.Numero(9, creditos);
                q.Numero(10, parteCredito);
                q.Numero(11, periodo);
                q.Numero(12, saldoAtual);
            }
        }
    });
}

}  // namespace ledra
