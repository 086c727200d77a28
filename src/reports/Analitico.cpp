// The analytical listing of entries (121): per selected entry its debit line, its credit line and
// under each side the side's cost-centre split, one centre a line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace {

namespace cl = db::campos::CentrosLan;

// An entry as read: its line and each side's split rows (centre, amount) in the order of their
// centre codes; `falta` when another station deleted it meanwhile.
struct EntradaLida {
    bool falta = false;
    LinhaDiario l;
    std::vector<std::pair<std::string, double>> centros[2];
};

// The split rows of side `lado` (1 debit, 2 credit) of entry `registro`.
std::vector<std::pair<std::string, double>> LeCentros(db::Tabela& centros, long registro, int lado) {
    std::vector<std::pair<std::string, double>> lidos;
    const std::string letra = lado == 1 ? "D" : "C";
    centros.Index("PrimaryKey");
    centros.Seek(">=", {db::Valor(registro), db::Valor(letra)});
    if (centros.NoMatch()) return lidos;
    for (; !centros.Eof(); centros.MoveNext()) {
        if (centros.Campo(cl::Lancamento).ComoLong() != registro || centros.Campo(cl::Lado).ComoTexto() != letra) break;
        lidos.emplace_back(centros.Campo(cl::Centro).ComoTexto(), centros.Campo(cl::Valor).ComoDouble());
    }
    return lidos;
}

class ConstrutorAnalitico {
public:
    ConstrutorAnalitico(QuadroLivro& q, const ContasDoPlano& plano) : q_(q), s_(q.S()), plano_(plano) {}

    void Lado(const EntradaLida& e, int lado) {
        const LinhaDiario& l = e.l;
        const bool debito = lado == 1;
        const long codigo = debito ? l.debite : l.credite;
        std::string conta, historico, complemento;
        if (codigo > 0) {
            const ContaLivro* c = plano_.PorCodigo(codigo);
            conta = c ? TiraEspacos(c->conta) + " - " + TiraEspacos(c->descricao)
                      : (debito ? "Conta a Débito NÃO localizada" : "Conta a Crédito NÃO localizada");
            historico = debito ? l.hstDebi1 : l.hstCred1;
            complemento = debito ? l.hstDebi2 : l.hstCred2;
        } else {
            conta = debito ? "Lançamento a Crédito" : "Lançamento a Débito";
        }
        NovaLinha(lado);
        if (debito) {
            q_.Numero(1, l.mes);
            q_.Numero(2, l.dia);
            q_.Numero(3, l.registro);
            q_.Numero(4, l.lote);
            q_.Texto(5, l.documento);
            q_.Numero(9, l.valor);
        }
        q_.Texto(6, conta);
        q_.Texto(7, historico);
        q_.Texto(8, complemento);
        if ((debito ? l.centroDebi : l.centroCred) != "S") return;
        bool primeira = true;
        for (const auto& [centro, valor] : e.centros[debito ? 0 : 1]) {
            if (!primeira) NovaLinha(lado);
            primeira = false;
            q_.Texto(10, centro);
            q_.Numero(11, valor);
        }
    }

private:
    void NovaLinha(int lado) {
        q_.ComLinhas();
        q_.NovaLinha(lado == 1 ? 2 : 3);
        q_.Limpa(1, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
    }

    QuadroLivro& q_;
    Sessao& s_;
    const ContasDoPlano& plano_;
};

// A negative first batch leaves the model's stored batch range at 0 (the record keeps its own).
struct ZeraLotesGravados {
    QuadroLivro& q;
    ~ZeraLotesGravados() {
        try {
            if (q.S().ParametrosRelatorio.LoteInicial >= 0) return;
            q.G().SetNumberSRC(kFolhaAuxiliar, 51, 2, 0);
            q.G().SetNumberSRC(kFolhaAuxiliar, 52, 2, 0);
        } catch (const std::exception&) {
        }
    }
};

}  // namespace

void MontaAnalitico(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        planilha::Pasta& g = q.G();
        ZeraLotesGravados zera{q};
        q.Inicia(3, 11);
        q.Shell().Janela().EmExecucao = false;
        const ParametrosRelatorio& p = s.ParametrosRelatorio;
        std::vector<long> registros;
        const long n = SelecionaLancamentosRelatorio(s, p.SelecaoContas > 1, p.SelecaoLotes > 1, registros);
        if (n < 1) throw ParadaLivro{202};
        // the selection already told of a period longer than 10 times the limit (65)
        if (n >= 10L * q.Limite()) q.limiteAvisado = true;
        GravaChavesAuxiliar(g, s.MaxLinhasRelatorio, registros);
        // the report sheet keeps only the headings
        g.SetSheet(kFolhaRelatorio);
        g.ClearRange(1, 1, kUltimaLinhaPlanilha, kUltimaColunaPlanilha, planilha::LimpaTudo);
        CopiaLinhaModelo(s, g, 1, 1);
        q.linha = 1;
        q.Shell().Janela().EmExecucao = true;

        const ContasDoPlano plano(s);
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio centros(s.Fonte.BancoLancamentos, db::campos::CentrosLan::kCatalogo, "Centros");
        diario->Index("PrimaryKey");
        ConstrutorAnalitico construtor(q, plano);
        const auto& op = p.OpcoesRelatorio;
        bool avisouFalta = false;
        // Each entry stands alone: a part of the chosen entries is read, each with its split rows,
        // in one read that is then let go (core/LeituraEmPartes.h); its lines are written holding
        // none, so a save of another station waits only for the read, never for the writing.
        std::vector<EntradaLida> lidas;
        for (long inicio = 1; inicio <= n; inicio += kLinhasPorParte) {
            const long fim = std::min(n, inicio + kLinhasPorParte - 1);
            lidas.assign(static_cast<size_t>(fim - inicio + 1), EntradaLida{});
            for (long i = inicio; i <= fim; ++i) {
                EntradaLida& e = lidas[static_cast<size_t>(i - inicio)];
                const long registro = registros[static_cast<size_t>(i - 1)];
                diario->Seek("=", {db::Valor(registro)});
                if (diario->NoMatch()) {
                    e.falta = true;
                    continue;
                }
                e.l = LeLinhaDiario(*diario, 0);
                if (op[10] == 1 && e.l.deletado) continue;
                if (op[11] == 1 && !e.l.contabilizado) continue;
                for (int lado = 1; lado <= 2; ++lado)
                    if ((lado == 1 ? e.l.centroDebi : e.l.centroCred) == "S")
                        e.centros[lado - 1] = LeCentros(*centros, registro, lado);
            }
            q.CedeLeituras();
            for (long i = inicio; i <= fim; ++i) {
                q.ProximaLinhaSelecao();
                const EntradaLida& e = lidas[static_cast<size_t>(i - inicio)];
                if (e.falta) {
                    // an entry another station deleted meanwhile: told once
                    if (!avisouFalta) apoio::Mostra(s, 1147);
                    avisouFalta = true;
                    continue;
                }
                if (op[10] == 1 && e.l.deletado) continue;
                if (op[11] == 1 && !e.l.contabilizado) continue;
                char numero[16];
                std::snprintf(numero, sizeof numero, "%06ld", e.l.registro);
                q.Progresso(i, n, std::string("Registro Número: ") + numero);
                construtor.Lado(e, 1);
                construtor.Lado(e, 2);
            }
        }
    });
}

}  // namespace ledra
