// A held closing made again into another result account: the held entries that moved the account
// it was held with come back unposted, each named with what fits it; a later held closing whose
// destination those entries, still unposted, move is refused before anything is measured, and
// once they are eliminated or corrected it is made, the books equal to the book corrected before
// its closings. And the program's session as its start-up prepares it offers the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/LancamentoAposApuracao.h"
#include "core/MesFechado.h"
#include "core/OfertaCaminho.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/SessaoDoPrograma.h"
#include "periodic/SobrasDeOutraConta.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/CatalogoMensagens.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra::teste {
namespace {

constexpr long kLucros = 12;      // 2.2, retained earnings
constexpr long kDividendos = 13;  // 2.3, dividends payable

class SobrasDeOutraContaTeste : public CaminhoDeVoltaTeste {
protected:
    void SetUp() override {
        CaminhoDeVoltaTeste::SetUp();
        Prepara();
    }
    void Prepara() {
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        Conta(kLucros, "2.2", "A", "C");
        Conta(kDividendos, "2.3", "A", "C");
        mensagens.respostaPadrao = RespostaSim;
    }
    // Sales, salaries and the rent split by centre, every month.
    void Movimento() {
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000.0 + 10 * m);
            Posta(m, kSalarios, kCaixa, 300.0);
            Posta(m, kAluguel, kCaixa, 100.0, {{"01.001", 60.0}, {"01.002", 40.0}});
        }
    }
    // The change: an expense of February found late.
    void Mudanca() { Posta(2, kSalarios, kCaixa, 100.0); }
    // An entry of batch `lote` on the month's last day, posted (or not).
    long Lanca(int mes, int lote, long deb, long cred, double valor, bool contabilizado = true) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, UltimoDiaMes(MesAnoApuracao(s, mes)), lote, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        if (contabilizado) Contabiliza(r);
        return r;
    }
    void Contabiliza(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
    }
    void Define(long registro, int campo, const db::Valor& v) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    // A fixed dividend of 150,00 and then the rest of the destination moved on to retained
    // earnings, typed after the closing of `mes`: answers their numbers.
    std::pair<long, long> DividendoEResto(int mes) {
        const long dividendo = Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, 150.0);
        const long resto = Lanca(mes, kLoteAposApuracao, kResultado, kLucros, Saldo(kResultado, mes));
        return {dividendo, resto};
    }

    // The books as a person compares them: every account's and centre's figures per month, and
    // the journal line by line (the entries marked for deletion apart, which the elimination takes).
    using Linha = std::tuple<int, int, int, long, long, std::string, std::string>;
    struct Livros {
        std::map<std::pair<long, std::string>, std::vector<std::string>> figuras;
        std::vector<Linha> diario;
        bool operator==(const Livros& o) const { return figuras == o.figuras && diario == o.diario; }
    };
    Livros Le() {
        Livros r;
        auto v = [](double x) { return Format(x, "0.00"); };
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            auto& f = r.figuras[{static_cast<long>(p.Campo(P::Codigo).ComoLong()), ""}];
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                    f.push_back(v(p.Campo(db::PosicaoMesPlano(m, c)).ComoDouble()));
        }
        db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
            auto& f = r.figuras[{static_cast<long>(c.Campo(SC::Codigo).ComoLong()), c.Campo(SC::Centro).ComoTexto()}];
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes k : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                    f.push_back(v(c.Campo(db::PosicaoMesSaldoCentros(m, k)).ComoDouble()));
        }
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Deletado).ComoTexto() == "S") continue;
                r.diario.emplace_back(static_cast<int>(t.Campo(L::Mes).ComoLong()),
                                      static_cast<int>(t.Campo(L::Dia).ComoLong()),
                                      static_cast<int>(t.Campo(L::Lote).ComoLong()),
                                      static_cast<long>(t.Campo(L::Debite).ComoLong()),
                                      static_cast<long>(t.Campo(L::Credite).ComoLong()),
                                      v(t.Campo(L::Valor).ComoDouble()), t.Campo(L::Contabilizado).ComoTexto());
            }
        std::sort(r.diario.begin(), r.diario.end());
        return r;
    }
    static std::string Diferencas(const Livros& esperado, const Livros& agora) {
        std::string r;
        for (const auto& [k, f] : esperado.figuras) {
            const auto x = agora.figuras.find(k);
            if (x == agora.figuras.end() || x->second != f) r += "conta " + std::to_string(k.first) + " " + k.second + "\n";
        }
        const auto linha = [](const Linha& l) {
            return std::to_string(std::get<0>(l)) + "/" + std::to_string(std::get<1>(l)) + " lote " +
                   std::to_string(std::get<2>(l)) + " " + std::to_string(std::get<3>(l)) + "->" +
                   std::to_string(std::get<4>(l)) + " " + std::get<5>(l) + " " + std::get<6>(l);
        };
        for (const Linha& l : esperado.diario)
            if (std::find(agora.diario.begin(), agora.diario.end(), l) == agora.diario.end())
                r += "só no esperado: " + linha(l) + "\n";
        for (const Linha& l : agora.diario)
            if (std::find(esperado.diario.begin(), esperado.diario.end(), l) == esperado.diario.end())
                r += "só no caminho: " + linha(l) + "\n";
        return r;
    }
    // Starts over on an empty company.
    void DeNovo() {
        Sessao& s = *sessao;
        PlanoDaEmpresa();
        Esvazia(*s.Fonte.TabCapaLote);
        {
            db::Transacao t(*s.Conexao);
            for (int m = 1; m <= 12; ++m) SoltaMesRetido(s, m);
            t.Confirma();
        }
        for (int m = 1; m <= 12; ++m) s.MesesFechados[static_cast<size_t>(m)] = false;
        GravaFechamento(s, s.AnoAtual);
        contaResultado = "2.1";
        Prepara();
    }
    std::vector<int> Abrir(int mes) const {
        std::vector<int> r;
        for (int m = mes; m <= 12; ++m)
            if (sessao->MesesFechados[static_cast<size_t>(m)]) r.push_back(m);
        return r;
    }
    size_t Quantas(int numero) const {
        const std::vector<int> numeros = mensagens.Numeros();
        return static_cast<size_t>(std::count(numeros.begin(), numeros.end(), numero));
    }
    std::string Texto(int numero) const {
        for (const auto& c : mensagens.chamadas)
            if (c.numero == numero) return c.texto;
        return {};
    }
    std::string Nome(long registro, const std::string& data, const std::string& debito, const std::string& credito,
                     double valor) {
        return "O lançamento " + Format(registro, "000000") + " de " + data + " (débito " + debito + ", crédito " +
               credito + ", " + Format(valor, "#,##0.00") + ")";
    }
    double Valor(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.NoMatch() ? -1 : t.Campo(L::Valor).ComoDouble();
    }
};

// March and June closed into 2.1, each followed by a fixed dividend and the rest moved on to
// retained earnings (2.2); a way back for a change in February; March made again into 2.2 itself.
// Its dividend and its rest come back unposted, 6041 and 5995 saying what fits each: the rest,
// which moved the result on, is eliminated; the dividend gets 2.2 for 2.1 and is posted. June,
// made again into 2.1 before that, is refused naming both, and nothing changes; done as the text
// says, June is made and the books equal the book where March was closed into 2.2 from the start.
TEST_F(SobrasDeOutraContaTeste, JunhoRecusadoAteAsSobrasDeMarcoSeremResolvidas) {
    Movimento();
    ASSERT_TRUE(Executa(3, ModoApurar));
    const auto [dividendo3, resto3] = DividendoEResto(3);
    ASSERT_TRUE(Executa(6, ModoApurar));
    const auto [dividendo6, resto6] = DividendoEResto(6);
    const double valorResto3 = Valor(resto3);
    // The way: Sim to the question and to each rest (asked first, the last typed).
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(2))) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_EQ(Quantas(kMsgQualLevaOResto), 2u) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_EQ(LeRetencao(*sessao).Lancamento(resto3)->Medida, MedidaSaldo);
    ASSERT_EQ(LeRetencao(*sessao).Lancamento(dividendo3)->Medida, 0);
    Mudanca();

    // March into 2.2: asked first (Ok), then made.
    contaResultado = "2.2";
    mensagens.Limpa();
    mensagens.respostas = {RespostaOk, RespostaSim};
    ASSERT_TRUE(Executa(3, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const std::string nomeDividendo = Nome(dividendo3, "31/03/2024", "2.1", "2.3", 150.0);
    const std::string nomeResto = Nome(resto3, "31/03/2024", "2.1", "2.2", valorResto3);
    const std::string eliminaResto =
        "Ele levava adiante o que restava na conta 2.1: elimine-o antes de fazer de novo a apuração de um mês "
        "seguinte; contabilizado como está, ele levaria o resultado duas vezes, pois a apuração agora o traz para a "
        "conta 2.2";
    const std::string trocaDividendo =
        "Ele tem valor fixo (um dividendo, por exemplo): troque nele a conta 2.1 pela conta 2.2 e contabilize-o antes "
        "de fazer de novo a apuração de um mês seguinte";
    EXPECT_EQ(Texto(kMsgOutraContaResultado),
              "A apuração de 31/03/2024 foi retida com a conta de resultado 2.1, e agora é feita para outra conta. Os "
              "lançamentos retidos que movimentam a conta 2.1, para a qual ela não traz mais resultado, voltam sem "
              "contabilizar e sem medida nova; depois da apuração, faça com cada um o que lhe cabe:\n\n" +
                  nomeDividendo + ". " + trocaDividendo + ".\n" + nomeResto + ". " + eliminaResto +
                  ".\n\nOk: fazer a apuração assim. Cancelar: nada é feito.");
    const std::string devolvidos = Texto(kMsgRetidosDevolvidos);
    for (const std::string& frase :
         {nomeDividendo + ", voltou sem contabilizar: movimenta a conta 2.1, para a qual a apuração não traz mais "
                          "resultado (agora feita para a conta 2.2). " + trocaDividendo + ".",
          nomeResto + ", voltou sem contabilizar: movimenta a conta 2.1, para a qual a apuração não traz mais "
                      "resultado (agora feita para a conta 2.2). " + eliminaResto + "."})
        EXPECT_NE(devolvidos.find(frase), std::string::npos) << devolvidos << "\n---\n" << frase;
    EXPECT_EQ(devolvidos.find("contabilize-o, corrija-o ou elimine-o"), std::string::npos) << devolvidos;

    // June into 2.1 while both stand unposted: refused before anything is measured, nothing changed.
    contaResultado = "2.1";
    const Livros antes = Le();
    mensagens.Limpa();
    EXPECT_FALSE(Executa(6, ModoApurar));
    EXPECT_FALSE(mensagens.Mostrou(1177)) << ::testing::PrintToString(mensagens.Numeros());
    const std::string recusa = Texto(kMsgSobrasDeOutraConta);
    const std::string oQueCabe = ": a apuração de 31/03/2024 traz agora o resultado para a conta 2.2. Se ele leva "
                                 "adiante o resultado, elimine-o (contabilizado como está, ele levaria o resultado "
                                 "duas vezes); se tem valor fixo (um dividendo, por exemplo), troque nele a conta 2.1 "
                                 "pela conta 2.2 e contabilize-o";
    EXPECT_EQ(recusa,
              "A apuração de 30/06/2024 não pode ser feita: lançamentos do lote 995 (após apuração) de meses "
              "anteriores, sem contabilizar, movimentam a conta 2.1, para a qual ela traz o resultado, mas a apuração "
              "do mês deles traz o resultado para outra conta. Contados como ficarão, eles mudariam o que esta "
              "apuração mede. Faça com cada um o que lhe cabe:\n\n" +
                  nomeDividendo + oQueCabe + ".\n" + nomeResto + oQueCabe +
                  ".\n\nNada foi alterado. Depois, faça esta apuração de novo.");
    EXPECT_EQ(Diferencas(antes, Le()), "");
    ASSERT_NE(LeRetencao(*sessao).Apuracao(6), nullptr);
    EXPECT_EQ(LeRetencao(*sessao).Lancamento(resto6)->Medida, MedidaSaldo);

    // Done as the texts say: the rest eliminated, the dividend from 2.2 and posted.
    Define(resto3, L::Deletado, db::Valor("S"));
    Define(dividendo3, L::Debite, db::Valor(kLucros));
    Contabiliza(dividendo3);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    EXPECT_NEAR(Saldo(kResultado, 6), 0.0, 0.005);
    const Livros agora = Le();

    // The book corrected before its closings: March closed into 2.2, its dividend from there.
    DeNovo();
    Movimento();
    Mudanca();
    contaResultado = "2.2";
    ASSERT_TRUE(Executa(3, ModoApurar));
    Lanca(3, kLoteAposApuracao, kLucros, kDividendos, 150.0);
    contaResultado = "2.1";
    ASSERT_TRUE(Executa(6, ModoApurar));
    DividendoEResto(6);
    EXPECT_EQ(Diferencas(Le(), agora), "");
    (void)dividendo6;
}

// What fits each kind of held entry back unposted, as the closing's texts give it.
TEST(OQueCabeAoRetido, CadaTipoDeLancamento) {
    struct Caso {
        const char* nome;
        int medida;
        long contaMedida;
        std::string texto;
    };
    const std::string antes = "antes de fazer de novo a apuração de um mês seguinte";
    const std::string duasVezes =
        "contabilizado como está, ele levaria o resultado duas vezes, pois a apuração agora o traz para a conta 2.2";
    const std::vector<Caso> casos{
        {"o resultado levado adiante", MedidaResultado, 4,
         "Ele levava adiante o resultado: elimine-o " + antes + "; " + duasVezes},
        {"o resto levado adiante", MedidaSaldo, 4,
         "Ele levava adiante o que restava na conta 2.1: elimine-o " + antes + "; " + duasVezes},
        {"um valor fixo", 0, 0,
         "Ele tem valor fixo (um dividendo, por exemplo): troque nele a conta 2.1 pela conta 2.2 e contabilize-o " +
             antes},
        {"sem medida que a apuração pudesse pesar", 0, 4,
         "Se ele leva adiante o resultado, elimine-o (" + duasVezes +
             "); se tem valor fixo (um dividendo, por exemplo), troque nele a conta 2.1 pela conta 2.2 e "
             "contabilize-o. Faça isso " + antes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LancamentoRetido h;
        h.Medida = c.medida;
        h.ContaMedida = c.contaMedida;
        EXPECT_EQ(OQueCabeAoRetido(h, "2.1", "2.2"), c.texto);
    }
}

// The program's session as its start-up prepares it: its end ends the process, and a refusal into
// a closed month (1461) offers the way back.
TEST_F(SobrasDeOutraContaTeste, SessaoDoProgramaOfereceOCaminhoApos1461) {
    Movimento();
    ASSERT_TRUE(Executa(3, ModoApurar));
    ASSERT_TRUE(Executa(6, ModoApurar));
    Sessao& s = *sessao;
    Terminador* doTeste = s.Fim;
    s.OfertaCaminho = nullptr;
    s.Fim = nullptr;
    PreparaSessaoDoPrograma(s);
    EXPECT_NE(dynamic_cast<TerminadorProcesso*>(s.Fim), nullptr);
    // Nothing in this test may end the process: the test's own terminator from here on.
    s.Fim = doTeste;
    mensagens.Limpa();
    mensagens.respostas = {RespostaOk, RespostaNao};
    MostraMensagemMesFechado(s, 1461, 2);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1461, kMsgFazerCaminhoAgora}));
    EXPECT_NE(Texto(1461).find("o programa oferece a seguir desfazer"), std::string::npos) << Texto(1461);
    EXPECT_TRUE(LeRetencao(s).Vazia());
}

}  // namespace
}  // namespace ledra::teste
