// The analytical listing of entries (121): per selected entry its debit line, its credit line and
// under each side the side's cost-centre split, one centre a line.
#include <cstdio>
#include <string>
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

class ConstrutorAnalitico {
public:
    ConstrutorAnalitico(QuadroLivro& q, const ContasDoPlano& plano, db::Tabela& centros)
        : q_(q), s_(q.S()), plano_(plano), centros_(centros) {}

    void Lado(const LinhaDiario& l, int lado) {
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
        // the side's split rows, in the order of their centre codes
        const std::string letra = debito ? "D" : "C";
        centros_.Index("PrimaryKey");
        centros_.Seek(">=", {db::Valor(l.registro), db::Valor(letra)});
        if (centros_.NoMatch()) return;
        bool primeira = true;
        for (; !centros_.Eof(); centros_.MoveNext()) {
            if (centros_.Campo(cl::Lancamento).ComoLong() != l.registro || centros_.Campo(cl::Lado).ComoTexto() != letra)
                break;
            if (!primeira) NovaLinha(lado);
            primeira = false;
            q_.Texto(10, centros_.Campo(cl::Centro).ComoTexto());
            q_.Numero(11, centros_.Campo(cl::Valor).ComoDouble());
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
    db::Tabela& centros_;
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
        ConstrutorAnalitico construtor(q, plano, *centros);
        const auto& op = p.OpcoesRelatorio;
        bool avisouFalta = false;
        // Each entry stands alone: the run lets go of its reads every so many entries
        // (core/LeituraEmPartes.h), which the options may pass over without printing any.
        LeituraEmPartes partes(s);
        for (long i = 1; i <= n; ++i) {
            partes.Linha();
            q.ProximaLinhaSelecao();
            const long registro = registros[static_cast<size_t>(i - 1)];
            diario->Seek("=", {db::Valor(registro)});
            if (diario->NoMatch()) {
                // an entry another station deleted meanwhile: told once
                if (!avisouFalta) apoio::Mostra(s, 1147);
                avisouFalta = true;
                continue;
            }
            const LinhaDiario l = LeLinhaDiario(*diario, 0);
            if (op[10] == 1 && l.deletado) continue;
            if (op[11] == 1 && !l.contabilizado) continue;
            char numero[16];
            std::snprintf(numero, sizeof numero, "%06ld", registro);
            q.Progresso(i, n, std::string("Registro Número: ") + numero);
            construtor.Lado(l, 1);
            construtor.Lado(l, 2);
        }
    });
}

}  // namespace ledra
