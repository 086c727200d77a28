/*
 * Fills in the closing parameters through the routines that treat typed fields, runs the closing
 * or its undoing, and reads back from the journal what the closings took out of each account.
 * ConfereApurado then holds those amounts against the ones a tax file declares. The closings work
 * on posted balances, so the accounts' movement has to be in place first.
 */
#include "taxfiles/ApuracaoDemoTeste.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Datas.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "taxfiles/Ecd.h"

namespace ledra::teste {

void DesapuraDemo(SessaoDemo& demo, int mes) {
    Sessao& s = demo.S();
    ParametrosApuracao desfaz;
    desfaz.Modo = ModoDesapurar;
    desfaz.Mes = mes;
    desfaz.ContaInicial = ContaApuracaoDigitada(s, "3", "");
    desfaz.ContaFinal = ContaApuracaoDigitada(s, demo.ContaDoPlano(""), "");
    desfaz.PeriodosApurados = PeriodosApurados(s);
    demo.mensagens.Limpa();
    // The numbers of the messages shown are printed on failure, since a refusal gives its reason
    // there; the script is cleared just before so they belong to this run.
    ASSERT_TRUE(ExecutaApuracao(s, desfaz)) << ::testing::PrintToString(demo.mensagens.Numeros());
}

void ApuraTrimestresDemo(SessaoDemo& demo) {
    Sessao& s = demo.S();
    // The quarters go in calendar order and PeriodosApurados is read again on each turn, so every
    // closing knows of the ones before it. A failed quarter ends the function and leaves the later
    // ones open.
    for (int mes : {3, 6, 9, 12}) {
        SCOPED_TRACE(mes);
        ParametrosApuracao p;
        p.Modo = ModoApurar;
        p.Mes = mes;
        p.Dia = DiaApuracaoDigitado(s, std::to_string(UltimoDiaMes(MesAnoApuracao(s, mes))), mes, "");
        p.Historico = HistoricoApuracaoDigitado(s, "Apuração do resultado do trimestre", "");
        p.ContaResultado = ContaApuracaoDigitada(s, demo.ContaDoPlano("Resultado do exercício"), "");
        p.ContaInicial = ContaApuracaoDigitada(s, "3", "");
        p.ContaFinal = ContaApuracaoDigitada(s, demo.ContaDoPlano(""), "");
        p.PeriodosApurados = PeriodosApurados(s);
        demo.mensagens.Limpa();
        ASSERT_TRUE(ExecutaApuracao(s, p)) << ::testing::PrintToString(demo.mensagens.Numeros());
    }
}

std::map<std::string, double> ApuradoNoMes(Sessao& s, int mes, const std::string& contaResultado, int dia) {
    namespace cp = db::campos;
    std::map<long, std::string> contas;
    db::Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext())
        contas[static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong())] = TiraEspacos(p.Campo(cp::Plano::Conta).ComoTexto());
    std::map<std::string, double> r;
    // Entries carry internal codes, so the result account's number is turned into its code. If the
    // chart lacks it the answer is 0, and no account is set aside.
    const long resultado = [&] {
        for (const auto& [codigo, conta] : contas)
            if (conta == TiraEspacos(contaResultado)) return codigo;
        return 0L;
    }();
    db::Tabela& t = *s.Fonte.TabLancamentos;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        if (t.Campo(cp::Lancamentos::Lote).ComoLong() != kLoteApuracaoEcd || t.Campo(cp::Lancamentos::Mes).ComoLong() != mes)
            continue;
        if (dia != 0 && t.Campo(cp::Lancamentos::Dia).ComoLong() != dia) continue;
        const double v = t.Campo(cp::Lancamentos::Valor).ComoDouble();
        const long deb = t.Campo(cp::Lancamentos::Debite).ComoLong(), cred = t.Campo(cp::Lancamentos::Credite).ComoLong();
        // Debiting sales 1390 against the result gives sales +1390; crediting rent 300 against it
        // gives rent -300.
        if (deb != 0 && deb != resultado) r[contas[deb]] += v;
        if (cred != 0 && cred != resultado) r[contas[cred]] -= v;
    }
    return r;
}

double ConfereApurado(const std::map<std::string, double>& declarado, const std::map<std::string, double>& apurado) {
    double total = 0;
    for (const auto& [conta, v] : apurado) {
        total += v;
        const auto it = declarado.find(conta);
        // An account missing from the declaration counts as declared at zero, and half a cent of
        // difference is accepted.
        EXPECT_NEAR(it == declarado.end() ? 0.0 : it->second, v, 0.005) << conta;
    }
    // The second pass catches the opposite case, an amount declared for an account the closings
    // never touched.
    for (const auto& [conta, v] : declarado) {
        if (!apurado.count(conta)) {
            EXPECT_NEAR(v, 0.0, 0.005) << conta;
        }
    }
    return total;
}

}  // namespace ledra::teste
