// The ECD's and the MANAD's advice for a result account left with a balance by an entry of batch
// 995, followed literally: a company that closes every quarter on the month's last day, and a rent
// of March typed into March's batch 995 on 31/03 once every closing stood. The ECD names the
// account at June's closing (the first whose day finds the balance) and says where the closings
// made again put the rent and whose result it falls in; done as it says, the books end so, equal
// to the book where the rent was typed there before June's closing, and both files as that book's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/LancamentoAposApuracao.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Manad.h"
#include "taxfiles/SaldosNaApuracao.h"

namespace ledra::teste {
namespace {

namespace cp = db::campos;

class Lote995Seguido : public EcdTeste {
protected:
    static constexpr int kAno = 2018;
    // The quarter's closing days.
    static constexpr int kDias[5] = {0, 31, 30, 30, 31};

    // The company: revenue in the first month of each quarter, rent in the second, the result
    // closed into retained earnings on each quarter's last day. `entre` runs after the closing of
    // the month it is given (the person typing after that closing).
    void Monta(const std::function<void(int)>& entre) {
        Abre(kAno);
        Sessao& s = *sessao;
        // a user with full use of the period window's padlock, as the way needs
        s.DireitosUsuario = std::string(1199, 'L');
        ContasAteReceitas();
        Conta(kReceitaBruta, "3.1.01", "RECEITA BRUTA", "S", "C", 4);
        Conta(kVendas, "3.1.01.0001", "VENDAS", "A", "C", 4);
        Conta(kDespesas, "3.2", "DESPESAS", "S", "D", 4);
        Conta(kAdministrativas, "3.2.01", "DESPESAS ADMINISTRATIVAS", "S", "D", 4);
        Conta(kAluguel, "3.2.01.0001", "ALUGUEL", "A", "D", 4);
        // the MANAD's natures: assets 1, liabilities 2, equity 3, revenue 5, expenses 4
        const std::map<long, double> srp{{kAtivo, 1},       {kCirculante, 1}, {kDisponivel, 1}, {kCaixa, 1},
                                         {kPassivo, 2},     {kPL, 3},         {kReservas, 3},   {kLucros, 3},
                                         {kResultado, 4},   {kReceitas, 5},   {kReceitaBruta, 5}, {kVendas, 5},
                                         {kDespesas, 4},    {kAdministrativas, 4}, {kAluguel, 4}};
        for (const auto& [conta, n] : srp) DefinePlano(conta, cp::Plano::NaturezaSRP, db::Valor(n));
        for (int q = 1; q <= 4; ++q) {
            Lancamento(3 * q - 2, 10, 1, "A", kCaixa, kVendas, 1000.0 * q);
            Lancamento(3 * q - 1, 10, 1, "A", kAluguel, kCaixa, 100.0 * q);
        }
        Contabiliza();
        for (int q = 1; q <= 4; ++q) {
            ASSERT_TRUE(Fecha(3 * q)) << ::testing::PrintToString(mensagens.Numeros());
            if (entre) entre(3 * q);
        }
    }
    bool Fecha(int mes) { return Apura(mes, kDias[mes / 3], "2.3.01.0001", "3", "3.2.01.0001"); }
    // The rent of March typed into March's batch 995 on 31/03.
    long Aluguel() { return LancamentoAposApuracao(3, 31, kAluguel, kCaixa, 50.0); }

    double Apuracao(long conta, int mes) {
        db::Tabela& p = *sessao->Fonte.TabPlano;
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(conta)});
        return p.Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao)).ComoDouble();
    }
    // Every account's figures per month, and the journal line by line (its numbers apart).
    std::vector<std::string> Livros() {
        std::vector<std::string> r;
        db::Tabela& p = *sessao->Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            std::string f = p.Campo(cp::Plano::Conta).ComoTexto();
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                    f += " " + Format(p.Campo(db::PosicaoMesPlano(m, c)).ComoDouble(), "0.00");
            r.push_back(f);
        }
        std::vector<std::string> diario;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(cp::Lancamentos::Deletado).ComoTexto() == "S") continue;
            diario.push_back(Format(t.Campo(cp::Lancamentos::Mes).ComoLong(), "00") + "/" +
                             Format(t.Campo(cp::Lancamentos::Dia).ComoLong(), "00") + " lote " +
                             Format(t.Campo(cp::Lancamentos::Lote).ComoLong(), "000") + " " +
                             std::to_string(t.Campo(cp::Lancamentos::Debite).ComoLong()) + "->" +
                             std::to_string(t.Campo(cp::Lancamentos::Credite).ComoLong()) + " " +
                             Format(t.Campo(cp::Lancamentos::Valor).ComoDouble(), "0.00") + " " +
                             t.Campo(cp::Lancamentos::Contabilizado).ComoTexto());
        }
        std::sort(diario.begin(), diario.end());
        r.insert(r.end(), diario.begin(), diario.end());
        return r;
    }
    // The file with the number of each journal line (I200's eighth field) left out.
    static std::string SemNumeros(const std::string& arquivo) {
        std::string r;
        for (const std::string& l : Linhas(arquivo)) {
            std::string x = l;
            if (x.rfind("I200|", 0) == 0) {
                size_t i = 0;
                for (int n = 0; n < 8 && i != std::string::npos; ++n) i = x.find('|', i + 1);
                const size_t fim = i == std::string::npos ? i : x.find('|', i + 1);
                if (fim != std::string::npos) x.erase(i + 1, fim - i - 1);
            }
            r += x + "\n";
        }
        return r;
    }
    struct Arquivos {
        std::string ecd, relatorioEcd, manad, relatorioManad;
        int mensagemEcd = 0, mensagemManad = 0;
    };
    Arquivos Gera() {
        Arquivos a;
        ResultadoEcd r;
        a.ecd = EcdTeste::Gera(Configuracao('G'), &r);
        a.mensagemEcd = r.Mensagem;
        a.relatorioEcd = texto::DeWindows1252(Relatorio());
        PedidoManad p;
        p.MesInicial = 1;
        p.MesFinal = 12;
        const ResultadoManad m = GeraManad(*sessao, p);
        a.mensagemManad = m.Mensagem;
        a.manad = m.Gerado ? LeArquivo(m.Arquivo) : std::string();
        a.relatorioManad = texto::DeWindows1252(Relatorio());
        return a;
    }
};

TEST_F(Lote995Seguido, AluguelDeMarcoEntraNoResultadoDeJunhoComoOTextoDiz) {
    ASSERT_NO_FATAL_FAILURE(Monta({}));
    Aluguel();
    const Arquivos antes = Gera();
    // What the person reads: the account at June's closing, and what the closings made again do.
    const std::string caminho =
        "Desfaça a apuração (Processo > Apuração de resultado, aba Desapuração) e responda Sim quando o programa "
        "oferecer reter os lançamentos do lote 995 (após apuração) dos meses das apurações desfeitas; depois faça de "
        "novo, na ordem, as apurações desfeitas, e esses lançamentos entram no resultado da apuração de 30/06/2018: "
        "os do lote 995 do mês dela, ela os põe num lote comum do mês, antes do resultado; os de meses anteriores "
        "ficam no lote 995 do seu mês, depois do resultado dele, e ela os apura. Não os digite num lote comum: eles "
        "voltariam duas vezes.";
    const std::string ecd =
        "Conta 3.2.01.0001 de resultado (natureza 04), dentro do Grupo de Contas da apuração de 30/06/2018, fica com "
        "saldo de 50,00 D no fim do dia: o saldo veio depois da apuração, de lançamentos do lote 995 (após apuração) "
        "com data anterior à dela; no lote 995, mesmo com a data da apuração, eles deixam a conta com saldo depois "
        "dela. " + caminho;
    const std::string manad =
        "Conta 3.2.01.0001 de resultado no MANAD (natureza 4 ou 5), dentro do Grupo de Contas da apuração de "
        "30/06/2018, fica com saldo de 50,00 D no fim do dia: o saldo veio depois da apuração, de lançamentos do lote "
        "995 (após apuração) com data anterior à dela; no lote 995, mesmo com a data da apuração, eles deixam a conta "
        "com saldo depois dela. " + caminho;
    EXPECT_NE(antes.relatorioEcd.find("\t" + ecd + "\r\n"), std::string::npos) << antes.relatorioEcd;
    EXPECT_NE(antes.relatorioManad.find("\t" + manad + "\r\n"), std::string::npos) << antes.relatorioManad;

    // Followed literally: June's closing undone (the later ones first: the program offers the way,
    // answered Sim, which holds batch 995 of every closing's month), then each made again in order.
    mensagens.Limpa();
    EXPECT_FALSE(Desapura(6, "3", "3.2.01.0001"));
    ASSERT_TRUE(mensagens.Mostrou(5992)) << ::testing::PrintToString(mensagens.Numeros());
    for (int mes : {3, 6, 9, 12}) {
        mensagens.Limpa();
        Fecha(mes);
        for (int n : mensagens.Numeros()) EXPECT_EQ(n, 5995) << mes << ::testing::PrintToString(mensagens.Numeros());
    }
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    // The rent is where the text said: still in March's batch 995, in June's result.
    EXPECT_DOUBLE_EQ(Apuracao(kAluguel, 3), 100.0);
    EXPECT_DOUBLE_EQ(Apuracao(kAluguel, 6), 250.0);
    const std::vector<std::string> livros = Livros();
    const Arquivos depois = Gera();
    EXPECT_EQ(depois.mensagemEcd, 1220) << depois.relatorioEcd;
    EXPECT_EQ(depois.mensagemManad, 1309) << depois.relatorioManad;

    // The book where the rent was typed into March's batch 995 before June's closing.
    ASSERT_NO_FATAL_FAILURE(Monta([&](int mes) {
        if (mes == 3) Aluguel();
    }));
    EXPECT_EQ(Livros(), livros);
    const Arquivos corrigido = Gera();
    EXPECT_EQ(corrigido.mensagemEcd, 1220) << corrigido.relatorioEcd;
    EXPECT_EQ(depois.ecd, corrigido.ecd);
    // The MANAD's journal lines carry each entry's number, which the closings made again renew.
    EXPECT_EQ(SemNumeros(depois.manad), SemNumeros(corrigido.manad));
}

}  // namespace
}  // namespace ledra::teste
