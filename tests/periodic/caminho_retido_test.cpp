// The way back out of closed months done by the program: the entries made after the closings
// (batch 995) held where they stand, the closings undone and the months opened in one run; then
// the change, and each closing made again bringing its month's entries back. Every road ends with
// nothing held and the books equal to a book where the change was made before its closings.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Datas.h"
#include "core/MedidaAposApuracao.h"
#include "core/MesFechado.h"
#include "core/Retencao.h"
#include "data/Abertura.h"
#include "entries/CapasLote.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "shell/SelecaoPeriodo.h"
#include "platform/Sessao.h"
#include "platform/messages/CatalogoMensagens.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "support/DiscoRecusado.h"
#include "support/OutraEstacao.h"
#include "support/RelatorioErrosTeste.h"
#include "support/ProgressoComGancho.h"

namespace ledra::teste {
namespace {

constexpr long kLucros = 12;  // 2.2, retained earnings
constexpr long kDividendos = 13;  // 2.3, dividends payable

// The padlocks as stored, "S" closed, for the year.
std::string MesesGravados(Sessao& s) {
    std::string r;
    for (int m = 1; m <= 12; ++m) r += s.MesesFechados[static_cast<size_t>(m)] ? 'S' : 'N';
    return r;
}

// What batch 995 of each closing's month holds, typed after the closing.
enum Conteudo : unsigned {
    Transferencia = 1,       // the whole result moved on to retained earnings (measured)
    Comum = 2,               // a plain entry between balance-sheet accounts
    Condenado = 4,           // an expense the digital bookkeeping condemns in batch 995
    DividendoEResto = 8,     // a fixed dividend, then the rest of the balance (measured)
    RestoAntes = 16,         // the rest numbered before the dividend
    SemContabilizar = 32,    // a plain entry left unposted
    DividendoIgual = 64,     // a fixed dividend equal to the result, answered Não
    Rateado = 128,           // an entry with a centre split (rent)
    DividendoPendente = 256,  // the dividend left unposted (posted once approved), the rest posted
    Estorno = 512,           // the whole result moved on, that transfer reversed, and moved on again
    SaldoInicial = 1024,     // the destination opens the year with a credit balance (kAbertura)
    // In the first closing's month, the opening moved on first (the rest), then the result (its carrier).
    RestoAntesDoResultado = 2048,
    Marcado = 4096,          // typed last: a transfer of 77,77 left unposted and marked for deletion
};

constexpr double kAbertura = 2000.0;

struct Estrada {
    const char* nome;
    std::vector<int> apuracoes;
    int mes;             // the month changed
    double mudanca;      // the expense added to that month (negative: revenue)
    unsigned conteudo;   // in the month of every closing
};

// The person who typed the entries: asked which of them takes what remains on the destination
// (6040), says Sim only of the one typed as the rest; every other answer as `roteiro` gives it.
class QuemDigitou : public ServicoMensagens {
public:
    explicit QuemDigitou(ServicoMensagensRoteiro& r) : roteiro(r) {}
    ServicoMensagensRoteiro& roteiro;
    std::set<long> restos;
    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
        const int r = roteiro.MostraMensagem(numero, t1, t2, t3);
        if (numero != kMsgQualLevaOResto) return r;
        for (long x : restos)
            if (t1.rfind("O lançamento " + Format(x, "000000") + " ", 0) == 0) return RespostaSim;
        return RespostaNao;
    }
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1, const std::string& t2,
                          const std::string& t3, int tamanhoMaximo) override {
        return roteiro.PedeTexto(numero, padrao, t1, t2, t3, tamanhoMaximo);
    }
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem botoes, const std::string& titulo,
                        int padrao) override {
        return roteiro.MostraTextoFixo(texto, tipo, botoes, titulo, padrao);
    }
};

class CaminhoRetido : public CaminhoDeVoltaTeste, public ::testing::WithParamInterface<Estrada> {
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
    // The year's ordinary entries: sales every month, salaries, and the rent split by centre.
    void Movimento() {
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000.0 + 10 * m);
            Posta(m, kSalarios, kCaixa, 300.0);
            Posta(m, kAluguel, kCaixa, 100.0, {{"01.001", 60.0}, {"01.002", 40.0}});
        }
    }
    void Mudanca(const Estrada& e) {
        if (e.mudanca > 0) Posta(e.mes, kSalarios, kCaixa, e.mudanca);
        else Posta(e.mes, kCaixa, kVendas, -e.mudanca);
    }
    // An entry of batch `lote` on the closing's day, posted (or not).
    long Lanca(int mes, int lote, long deb, long cred, double valor, bool contabilizado = true,
               const Divisao& dDeb = {}, const Divisao& dCred = {}) {
        Sessao& s = *sessao;
        const int dia = UltimoDiaMes(MesAnoApuracao(s, mes));
        const long r = IncluiLancamento(mes, dia, lote, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor(dDeb.empty() ? "N" : "S"));
        t.Define(L::CentroCred, db::Valor(dCred.empty() ? "N" : "S"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        for (const auto& [lado, divisao] : {std::make_pair("D", &dDeb), std::make_pair("C", &dCred)})
            for (const auto& [centro, v] : *divisao)
                Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(r)}, {CL::Lado, db::Valor(lado)},
                                                       {CL::Centro, db::Valor(centro)}, {CL::Valor, db::Valor(v)}});
        if (contabilizado) {
            t.Seek("=", {db::Valor(r)});
            FalhaSaldos falha;
            EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        }
        return r;
    }
    double Resultado(int mes) { return Saldo(kResultado, mes); }
    // The entries the condemned rule sends into an ordinary batch before the closing.
    void AntesDaApuracao(unsigned c, int mes, int lote) {
        if (c & Rateado) Lanca(mes, lote, kAluguel, kCaixa, 50.0, true, {{"01.001", 20.0}, {"01.002", 30.0}});
        if (c & Condenado) Lanca(mes, lote, kSalarios, kCaixa, 1000.0);
    }
    // Batch 995 after the closing of `mes`, as the person typed it.
    void DepoisDaApuracao(unsigned c, int mes, bool comCondenado) {
        if (c & Comum) Lanca(mes, kLoteAposApuracao, kEstoque, kCaixa, 250.0);
        if (c & SemContabilizar) Lanca(mes, kLoteAposApuracao, kEstoque, kCaixa, 75.0, false);
        // Expenses on the closing's day: condemned in batch 995 in the year's last closing's month.
        if (comCondenado) AntesDaApuracao(c, mes, kLoteAposApuracao);
        if (c & DividendoIgual) {
            // Fixed: the amount the first book found equal to its result, in both books.
            if (!dividendoFixo.count(mes)) dividendoFixo[mes] = Resultado(mes);
            Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, dividendoFixo[mes]);
        }
        // What the account holds less what is still to be typed on it.
        const auto resto = [&](double depois = 0) {
            const double r = Resultado(mes) - depois - pendente;
            if (std::fabs(r) < 0.005) return;
            if (r > 0) quemDigitou.restos.insert(Lanca(mes, kLoteAposApuracao, kResultado, kLucros, r));
            else quemDigitou.restos.insert(Lanca(mes, kLoteAposApuracao, kLucros, kResultado, -r));
        };
        if (c & DividendoEResto) {
            if (c & RestoAntes) {
                // The rest typed first, as what the dividend leaves.
                resto(150.0);
                Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, 150.0, !(c & DividendoPendente));
            } else {
                Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, 150.0, !(c & DividendoPendente));
                if (c & DividendoPendente) pendente += 150.0;
                resto();
            }
            if ((c & DividendoPendente) && (c & RestoAntes)) pendente += 150.0;
        }
        if (c & Transferencia) resto();
        if (c & Estorno) {
            // The result moved on, the transfer reversed (typed as it stands, on the closing's side),
            // and moved on again: all three carry it.
            const double r = Resultado(mes);
            if (std::fabs(r) >= 0.005) {
                const long de = r > 0 ? kResultado : kLucros, para = r > 0 ? kLucros : kResultado;
                Lanca(mes, kLoteAposApuracao, de, para, std::fabs(r));
                Lanca(mes, kLoteAposApuracao, para, de, std::fabs(r));
                Lanca(mes, kLoteAposApuracao, de, para, std::fabs(r));
            }
        }
        if ((c & RestoAntesDoResultado) && mes == primeiraApuracao) {
            // What the account held before the month's result (the opening): the rest, typed first.
            const double antes = Saldo(kResultado, mes - 1);
            if (std::fabs(antes) >= 0.005)
                quemDigitou.restos.insert(antes > 0 ? Lanca(mes, kLoteAposApuracao, kResultado, kLucros, antes)
                                                : Lanca(mes, kLoteAposApuracao, kLucros, kResultado, -antes));
            const double r = Resultado(mes);
            if (std::fabs(r) >= 0.005)
                Lanca(mes, kLoteAposApuracao, r > 0 ? kResultado : kLucros, r > 0 ? kLucros : kResultado, std::fabs(r));
        }
        if (c & Marcado) Marca(Lanca(mes, kLoteAposApuracao, kResultado, kLucros, 77.77, false));
    }
    void Marca(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(L::Deletado, db::Valor("S"));
        t.Update();
    }
    // An entry corrected by hand as the person does it: unposted, its amount (and its credit's
    // split) changed, posted again.
    void Corrige(long registro, double valor, const Divisao& dCred = {}) {
        Sessao& s = *sessao;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
        FalhaSaldos falha;
        ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha)) << falha.texto;
        t.Seek("=", {db::Valor(registro)});
        t.Edit();
        t.Define(L::Valor, db::Valor(valor));
        t.Update();
        if (!dCred.empty()) {
            db::Tabela& c = *s.Fonte.TabCentrosLancamento;
            for (bool apagou = true; apagou;) {
                apagou = false;
                for (c.MoveFirst(); !c.Eof() && !apagou; c.MoveNext())
                    if (c.Campo(CL::Lancamento).ComoLong() == registro) {
                        c.Delete();
                        apagou = true;
                    }
            }
            for (const auto& [centro, v] : dCred)
                Insere(c, {{CL::Lancamento, db::Valor(registro)}, {CL::Lado, db::Valor("C")},
                           {CL::Centro, db::Valor(centro)}, {CL::Valor, db::Valor(v)}});
        }
        t.Seek("=", {db::Valor(registro)});
        ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
    }
    // A line of one side (debit `deb` or credit `cred`), posted.
    long LancaUmLado(int mes, long deb, long cred, double valor) {
        const long n = Lanca(mes, kLoteAposApuracao, deb, cred, valor, false);
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(n)});
        t.Edit();
        t.Define(L::DebCred, db::Valor(deb ? "D" : "C"));
        t.Update();
        t.Seek("=", {db::Valor(n)});
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return n;
    }
    void Livro(const Estrada& e, bool corrigidoAntes) {
        if (e.conteudo & SaldoInicial) DefinePlano(kResultado, P::SaldoInicial, db::Valor(kAbertura));
        primeiraApuracao = e.apuracoes.front();
        Movimento();
        if (corrigidoAntes) Mudanca(e);
        for (int m : e.apuracoes) {
            // Only the year's last closing condemns an expense of its own day in batch 995: the
            // book corrected before has it in an ordinary batch, before that closing.
            const bool antes = corrigidoAntes && m == e.apuracoes.back();
            if (antes) AntesDaApuracao(e.conteudo, m, kMaiorLoteUsuario);
            ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
            DepoisDaApuracao(e.conteudo, m, !antes);
        }
    }

    // The books as a person compares them: every account's and centre's figures per month, and
    // the journal line by line (the entries marked for deletion apart, which the elimination takes).
    using Linha = std::tuple<int, int, int, long, long, std::string, std::string, std::vector<std::string>>;
    struct Livros {
        std::map<std::pair<long, std::string>, std::vector<std::string>> figuras;
        std::vector<Linha> diario;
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
        std::vector<std::pair<long, Linha>> lidos;
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Deletado).ComoTexto() == "S") continue;
                lidos.emplace_back(static_cast<long>(t.Campo(L::Registro).ComoLong()),
                                   Linha{static_cast<int>(t.Campo(L::Mes).ComoLong()),
                                         static_cast<int>(t.Campo(L::Dia).ComoLong()),
                                         static_cast<int>(t.Campo(L::Lote).ComoLong()),
                                         static_cast<long>(t.Campo(L::Debite).ComoLong()),
                                         static_cast<long>(t.Campo(L::Credite).ComoLong()),
                                         v(t.Campo(L::Valor).ComoDouble()), t.Campo(L::Contabilizado).ComoTexto(), {}});
            }
        for (auto& [registro, l] : lidos) {
            std::get<7>(l) = Divisoes(registro);
            r.diario.push_back(l);
        }
        std::sort(r.diario.begin(), r.diario.end());
        return r;
    }
    std::vector<std::string> Divisoes(long registro) {
        std::vector<std::string> r;
        db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
        if (c.Vazia()) return r;
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(CL::Lancamento).ComoLong() == registro)
                r.push_back(c.Campo(CL::Lado).ComoTexto() + c.Campo(CL::Centro).ComoTexto() + " " +
                            Format(c.Campo(CL::Valor).ComoDouble(), "0.00"));
        std::sort(r.begin(), r.end());
        return r;
    }
    static std::string Diferencas(const Livros& a, const Livros& b) {
        std::string r;
        for (const auto& [k, f] : b.figuras) {
            const auto x = a.figuras.find(k);
            if (x == a.figuras.end() || x->second != f) r += "conta " + std::to_string(k.first) + " " + k.second + "\n";
        }
        auto linha = [](const Linha& l) {
            return std::to_string(std::get<0>(l)) + "/" + std::to_string(std::get<1>(l)) + " lote " +
                   std::to_string(std::get<2>(l)) + " " + std::to_string(std::get<3>(l)) + "->" +
                   std::to_string(std::get<4>(l)) + " " + std::get<5>(l) + " " + std::get<6>(l);
        };
        for (const Linha& l : a.diario)
            if (std::find(b.diario.begin(), b.diario.end(), l) == b.diario.end()) r += "só no esperado: " + linha(l) + "\n";
        for (const Linha& l : b.diario)
            if (std::find(a.diario.begin(), a.diario.end(), l) == a.diario.end()) r += "só no caminho: " + linha(l) + "\n";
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
        pendente = 0;
        quemDigitou.restos.clear();
        Prepara();
    }
    // The closed months a change of month `mes` opens: it carries into every later month.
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
    std::map<int, double> dividendoFixo;
    int primeiraApuracao = 0;
    using Registro = ApuracaoTeste::Linha;
    QuemDigitou quemDigitou{mensagens};
    // The dividends left unposted so far: the person counts them in the rest as they will stand.
    double pendente = 0;
};

// Each road: the way run, the change made, the closings made again one month at a time from the
// earliest; nothing is held at the end and the books equal the book corrected before its closings.
TEST_P(CaminhoRetido, TerminaIgualAoLivroCorrigidoAntes) {
    const Estrada& e = GetParam();
    Livro(e, false);
    mensagens.Limpa();
    // A fixed dividend that equals the result is answered Não: it is held without a measure.
    if (e.conteudo & DividendoIgual) {
        mensagens.respostas = {RespostaSim};
        for (size_t i = 0; i < e.apuracoes.size(); ++i) mensagens.respostas.push_back(RespostaNao);
    }
    sessao->Mensagens = &quemDigitou;
    const bool feito = OfereceCaminho(*sessao, Abrir(e.mes));
    sessao->Mensagens = &mensagens;
    ASSERT_TRUE(feito) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgFazerCaminhoAgora), 1u);
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 1u) << Texto(kMsgCaminhoFalhou);
    // Held where they stand: nothing in batch 992, every month of a closing undone open.
    const Retencao retida = LeRetencao(*sessao);
    EXPECT_EQ(retida.Apuracoes.size(), e.apuracoes.size());
    for (int m : e.apuracoes) {
        EXPECT_FALSE(sessao->MesesFechados[static_cast<size_t>(m)]) << m;
        EXPECT_TRUE(Lote(m, kLoteApuracao).empty()) << m;
        for (const auto& l : Lote(m, kLoteAposApuracao)) EXPECT_EQ(l.contabilizado, "N") << l.registro;
    }
    Mudanca(e);
    for (int m : e.apuracoes) {
        mensagens.Limpa();
        ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(Quantas(kMsgRetidosDevolvidos), 1u) << m;
    }
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    const Livros agora = Le();
    const std::map<int, double> dividendos = dividendoFixo;
    DeNovo();
    dividendoFixo = dividendos;
    Livro(e, true);
    const Livros esperado = Le();
    EXPECT_EQ(Diferencas(esperado, agora), "");
}

// What entries of batch 995 moving a closing's destination (account 4) carry, by amounts alone:
// the closing brought 1.000,00 credit; the balance is the account's at the end of the month with
// every entry counted. Whatever their numbers' order, the answer names the same entries.
TEST(PropoeMedidas, PorValoresApenas) {
    struct Caso {
        const char* nome;
        double saldo;
        std::vector<EntradaNoDestino> entradas;
        std::vector<long> resultado, resto, estorno = {};
        bool semMedida = false;
    };
    const std::vector<Caso> casos{
        {"o resultado inteiro levado adiante", 0.0, {{7, 4, 12, 1000.0}}, {7}, {}},
        {"um só, que zera a conta: o resto", 0.0, {{7, 4, 12, 850.0}, {3, 2, 1, 10.0}}, {}, {7}},
        {"dividendo e resto: o último digitado primeiro", 0.0, {{8, 4, 13, 150.0}, {9, 4, 12, 850.0}}, {}, {9, 8}},
        {"o resto digitado antes do dividendo", 0.0, {{9, 4, 12, 850.0}, {8, 4, 13, 150.0}}, {}, {9, 8}},
        {"três partes: o último, depois os outros por número", 0.0,
         {{5, 4, 12, 500.0}, {9, 4, 13, 150.0}, {6, 4, 14, 350.0}}, {}, {9, 5, 6}},
        {"conta que não zera (saldo inicial): nada é o resto", 5000.0, {{8, 4, 13, 150.0}}, {}, {}},
        {"resultado inteiro e dividendo fixo: a conta não zera", -150.0, {{8, 4, 12, 1000.0}, {9, 4, 13, 150.0}},
         {8}, {}},
        // The reversal is on the closing's side of the account (a credit, as the closing's): it
        // brought the result back.
        {"transferência, estorno, transferência", 0.0, {{5, 4, 12, 1000.0}, {6, 12, 4, 1000.0}, {7, 4, 12, 1000.0}},
         {5, 7}, {}, {6}},
        // A one-sided line moves the account: it carries nothing, and nothing is the rest.
        {"resto em linha de um lado só ao lado de dividendo", 0.0,
         {{8, 4, 13, 150.0}, {9, 4, 0, 850.0, false}}, {}, {}, {}, true},
        {"transferência rateada: não leva o resultado", 0.0, {{8, 4, 12, 1000.0, false}}, {}, {}, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const PropostaDoDestino p = PropoeMedidas(4, 1000.0, c.saldo, c.entradas);
        EXPECT_EQ(p.Resultado, c.resultado);
        EXPECT_EQ(p.Estorno, c.estorno);
        EXPECT_EQ(p.Resto, c.resto);
        EXPECT_EQ(p.Zerada, c.saldo == 0.0);
        EXPECT_EQ(p.ComLinhaSemMedida, c.semMedida);
    }
}

// The sides a measured entry takes: the rest and a transfer move a credit result on by a debit of
// the account; a reversal brings it back by a credit; each turns only when the new amount changes
// side.
TEST(LadosDaMedida, CadaUmDoSeuLado) {
    EXPECT_EQ(LadosDaMedida(MedidaResultado, 4, 12, 900.0), std::make_pair(4L, 12L));
    EXPECT_EQ(LadosDaMedida(MedidaResultado, 4, 12, -900.0), std::make_pair(12L, 4L));
    EXPECT_EQ(LadosDaMedida(MedidaSaldo, 4, 12, 900.0), std::make_pair(4L, 12L));
    EXPECT_EQ(LadosDaMedida(MedidaSaldo, 4, 12, -900.0), std::make_pair(12L, 4L));
    EXPECT_EQ(LadosDaMedida(MedidaEstorno, 4, 12, 900.0), std::make_pair(12L, 4L));
    EXPECT_EQ(LadosDaMedida(MedidaEstorno, 4, 12, -900.0), std::make_pair(4L, 12L));
}

// Two entries leave the destination at 0,00 (a dividend and the rest): the person is asked of
// each, the last typed first, whether it is the one that takes what remains, naming the others
// (Não the default). Não to both: both come back at their own amounts, and the closing's last
// message names the destination the change left with a balance, its amount and side.
TEST_F(CaminhoRetido, NaoATodasAsPerguntasVoltamComOProprioValor) {
    const Estrada e{"", {6}, 5, 100.0, DividendoEResto};
    Livro(e, false);
    const std::vector<Registro> lote = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(lote.size(), 2u);
    const Registro dividendo = lote[0], resto = lote[1];
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim, RespostaNao, RespostaNao};
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u);
    ASSERT_EQ(Quantas(kMsgQualLevaOResto), 2u) << ::testing::PrintToString(mensagens.Numeros());
    const auto nome = [](const Registro& l, const char* credito) {
        return "lançamento " + Format(l.registro, "000000") + " de 30/06/2024 (débito 2.1, crédito " + credito + ", " +
               Format(l.valor, "#,##0.00") + ")";
    };
    std::vector<std::string> perguntas;
    for (const auto& c : mensagens.chamadas)
        if (c.numero == kMsgQualLevaOResto) perguntas.push_back(c.texto);
    const std::string fim =
        ", depois dos outros lançamentos do mês nela (o " + std::string() + "%1)?\n\nSim: ele volta com o valor que a "
        "apuração feita de novo deixar na conta, e os outros com o próprio valor. Não: ele volta com o próprio valor; "
        "se nenhum deles for o que leva adiante o que resta, todos voltam com o próprio valor e a conta pode ficar "
        "com saldo.";
    const auto pergunta = [&](const std::string& este, const std::string& outro) {
        std::string f = fim;
        f.replace(f.find("%1"), 2, outro);
        return "O " + este + " é o que leva adiante o que resta na conta 2.1 no fim de 06/2024" + f;
    };
    EXPECT_EQ(perguntas[0], pergunta(nome(resto, "2.2"), nome(dividendo, "2.3")));
    EXPECT_EQ(perguntas[1], pergunta(nome(dividendo, "2.3"), nome(resto, "2.2")));
    for (const LancamentoRetido& l : LeRetencao(*sessao).Lancamentos) EXPECT_EQ(l.Medida, 0) << l.Registro;
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_DOUBLE_EQ(depois[0].valor, dividendo.valor);
    EXPECT_DOUBLE_EQ(depois[1].valor, resto.valor);
    EXPECT_NE(Texto(kMsgRetidosDevolvidos).find("\n\nA conta 2.1 ficou com saldo de 100,00 D no fim de 06/2024, "
                                                "contados todos os lançamentos do mês nela, contabilizados ou não: "
                                                "confira os lançamentos do lote 995 (após apuração) que a movimentam "
                                                "e lance nele o que falta levar adiante, ou corrija-os."),
              std::string::npos)
        << Texto(kMsgRetidosDevolvidos);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// Sim to the first asked makes the others fixed: the rest, typed last, takes what remains after
// the change; the dividend stays at its amount; the destination ends at 0,00 and nothing is named.
TEST_F(CaminhoRetido, SimAoPrimeiroFixaOsOutros) {
    const Estrada e{"", {6}, 5, 100.0, DividendoEResto};
    Livro(e, false);
    const std::vector<Registro> lote = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(lote.size(), 2u);
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim, RespostaSim};
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes)));
    EXPECT_EQ(Quantas(kMsgQualLevaOResto), 1u);
    const Retencao retida = LeRetencao(*sessao);
    EXPECT_EQ(retida.Lancamento(lote[0].registro)->Medida, 0);
    EXPECT_EQ(retida.Lancamento(lote[1].registro)->Medida, MedidaSaldo);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar));
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    EXPECT_DOUBLE_EQ(depois[0].valor, 150.0);
    EXPECT_DOUBLE_EQ(depois[1].valor, lote[1].valor - 100.0);
    EXPECT_EQ(Texto(kMsgRetidosDevolvidos).find("ficou com saldo"), std::string::npos) << Texto(kMsgRetidosDevolvidos);
    EXPECT_NEAR(Saldo(kResultado, 6), 0.0, 0.005);
}

// A destination that keeps an opening balance, and a fixed dividend moved from it: the month's
// entries never left it at 0,00, so nothing is asked and nothing measured: the dividend comes back
// at its amount.
TEST_F(CaminhoRetido, DestinoComSaldoInicialEDividendoFixo) {
    DefinePlano(kResultado, P::SaldoInicial, db::Valor(5000.0));
    const Estrada e{"", {6}, 5, 100.0, 0};
    Livro(e, false);
    const long dividendo = Lanca(6, kLoteAposApuracao, kResultado, kDividendos, 150.0);
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgQualLevaOResto), 0u);
    ASSERT_NE(LeRetencao(*sessao).Lancamento(dividendo), nullptr);
    EXPECT_EQ(LeRetencao(*sessao).Lancamento(dividendo)->Medida, 0);
    Mudanca(e);
    ASSERT_TRUE(Executa(6, ModoApurar));
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 1u);
    EXPECT_DOUBLE_EQ(depois[0].valor, 150.0);
    EXPECT_EQ(depois[0].contabilizado, "S");
}

// Transfer of the result, its reversal, the transfer again: the transfers moved the result on (the
// side opposite the closing's on the destination), the reversal brought it back (the closing's
// side). Each is asked about, the reversal named for what it does; each comes back on its own side
// at the new result, and the destination ends at 0,00.
TEST_F(CaminhoRetido, EstornoDaTransferenciaVoltaDoSeuLado) {
    const Estrada e{"", {6}, 5, 100.0, Estorno};
    Livro(e, false);
    const std::vector<Registro> lote = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(lote.size(), 3u);
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 3u);
    const Retencao retida = LeRetencao(*sessao);
    EXPECT_EQ(retida.Lancamento(lote[0].registro)->Medida, MedidaResultado);
    EXPECT_EQ(retida.Lancamento(lote[1].registro)->Medida, MedidaEstorno);
    EXPECT_EQ(retida.Lancamento(lote[2].registro)->Medida, MedidaResultado);
    const std::string estorno = "o lançamento " + Format(lote[1].registro, "000000") + " de 30/06/2024 (débito 2.2, " +
                                "crédito 2.1, " + Format(lote[1].valor, "#,##0.00") + ")";
    std::string pergunta;
    for (const auto& c : mensagens.chamadas)
        if (c.numero == kMsgMedirDeNovo && c.texto.find(estorno) != std::string::npos) pergunta = c.texto;
    EXPECT_EQ(pergunta, "Medir de novo " + estorno + ", que estorna, de volta para a conta 2.1, o resultado que a "
                        "apuração de 06/2024 traz para ela?\n\nSim: ele volta com o valor que a apuração feita de novo "
                        "der. Não: ele fica retido sem medida e volta como foi retido (um dividendo fixo que por acaso "
                        "é igual ao resultado, por exemplo).");
    EXPECT_NE(Texto(kMsgFazerCaminhoAgora).find(estorno + ", que estorna, de volta para a conta 2.1, o resultado que a "
                                                          "apuração de 06/2024 traz para ela"),
              std::string::npos)
        << Texto(kMsgFazerCaminhoAgora);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(depois[i].valor, lote[i].valor - 100.0) << i;
        EXPECT_EQ(depois[i].debite, lote[i].debite) << i;
        EXPECT_EQ(depois[i].credite, lote[i].credite) << i;
    }
    EXPECT_NEAR(Saldo(kResultado, 6), 0.0, 0.005);
}

// The rest typed as two one-sided lines (a debit of the destination, a credit of retained
// earnings) beside a two-sided dividend: nothing on the destination is taken for the rest, nothing
// is asked about it, the question says why; every entry comes back at its own amount and the
// closing's last message names the balance left. Followed (the lines corrected by it), the book
// is the one corrected before its closings.
TEST_F(CaminhoRetido, RestoEmLinhasDeUmLadoAoLadoDeDividendo) {
    const Estrada e{"", {6}, 5, 100.0, 0};
    const auto lanca = [&] {
        const double r = Resultado(6);
        Lanca(6, kLoteAposApuracao, kResultado, kDividendos, 150.0);
        return std::make_pair(LancaUmLado(6, kResultado, 0, r - 150.0), LancaUmLado(6, 0, kLucros, r - 150.0));
    };
    Livro(e, false);
    const double r = Resultado(6);
    const auto [debito, credito] = lanca();
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgQualLevaOResto), 0u);
    const std::string linha = "o lançamento " + Format(debito, "000000") + " de 30/06/2024 (débito 2.1, " +
                              Format(r - 150.0, "#,##0.00") + ")";
    EXPECT_NE(Texto(kMsgFazerCaminhoAgora)
                  .find("\n\nVolta com o próprio valor, sem medida nova: " + linha +
                        ", porque tem um lado só, e a contrapartida está em outras linhas do lote, que não são "
                        "medidas. Nada é medido como o que resta na conta 2.1 no fim de 06/2024, que um lançamento "
                        "sem medida movimenta: os lançamentos do mês nela voltam com o próprio valor, e a apuração "
                        "feita de novo diz o saldo que ficar nela.\n\nFazer isso agora?"),
              std::string::npos)
        << Texto(kMsgFazerCaminhoAgora);
    for (const LancamentoRetido& l : LeRetencao(*sessao).Lancamentos) EXPECT_EQ(l.Medida, 0) << l.Registro;
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Texto(kMsgRetidosDevolvidos),
              "Apuração de 30/06/2024 feita de novo. Voltaram 3 lançamentos do lote 995 (após apuração) retidos.\n\nO" +
                  linha.substr(1) +
                  ", não medido de novo: tem um lado só, e a contrapartida está em outras linhas do lote, que não são "
                  "medidas.\n\nA conta 2.1 ficou com saldo de 100,00 D no fim de 06/2024, contados todos os "
                  "lançamentos do mês nela, contabilizados ou não: confira os lançamentos do lote 995 (após apuração) "
                  "que a movimentam e lance nele o que falta levar adiante, ou corrija-os.");
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 3u);
    EXPECT_DOUBLE_EQ(depois[0].valor, 150.0);
    EXPECT_DOUBLE_EQ(depois[1].valor, r - 150.0);
    EXPECT_DOUBLE_EQ(depois[2].valor, r - 150.0);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    Corrige(debito, r - 250.0);
    Corrige(credito, r - 250.0);
    const Livros agora = Le();
    DeNovo();
    Livro(e, true);
    lanca();
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// A transfer of the result split by cost centres: the closing made again will not measure it, so
// neither does the question offer it (no 5991): 5990 names it among the entries that come back at
// their own amount, saying why, and the closing's last message names it and the balance left.
TEST_F(CaminhoRetido, TransferenciaRateadaNaoEOferecidaAMedida) {
    const Estrada e{"", {6}, 5, 100.0, 0};
    const auto divide = [](double v) {
        const double a = std::round(v * 60) / 100;
        return Divisao{{"01.001", a}, {"01.002", std::round((v - a) * 100) / 100}};
    };
    // Retained earnings keep figures by centre: the transfer's credit is split.
    const auto comCentros = [&] {
        DefinePlano(kLucros, P::FlagCentro, db::Valor("S"));
        for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kLucros, c);
    };
    comCentros();
    Livro(e, false);
    const double r = Resultado(6);
    const long transferencia = Lanca(6, kLoteAposApuracao, kResultado, kLucros, r, true, {}, divide(r));
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u) << ::testing::PrintToString(mensagens.Numeros());
    const std::string nome = "o lançamento " + Format(transferencia, "000000") + " de 30/06/2024 (débito 2.1, crédito " +
                             "2.2, " + Format(r, "#,##0.00") + ")";
    const std::string pergunta = Texto(kMsgFazerCaminhoAgora);
    EXPECT_NE(pergunta.find("\n\nVolta com o próprio valor, sem medida nova: " + nome +
                            ", porque tem divisão por centros de custo."),
              std::string::npos)
        << pergunta;
    EXPECT_EQ(pergunta.find("Volta com o valor que a apuração feita de novo der"), std::string::npos) << pergunta;
    EXPECT_EQ(LeRetencao(*sessao).Lancamento(transferencia)->Medida, 0);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const std::string texto = Texto(kMsgRetidosDevolvidos);
    EXPECT_NE(texto.find("O" + nome.substr(1) + ", não medido de novo: tem divisão por centros de custo.\n\nA conta 2.1 "
                         "ficou com saldo de 100,00 D no fim de 06/2024"),
              std::string::npos)
        << texto;
    EXPECT_DOUBLE_EQ(Lote(6, kLoteAposApuracao).front().valor, r);
    // Corrected as the text says, amount and split: the book corrected before its closing.
    Corrige(transferencia, r - 100.0, divide(r - 100.0));
    const Livros agora = Le();
    DeNovo();
    comCentros();
    Livro(e, true);
    Lanca(6, kLoteAposApuracao, kResultado, kLucros, Resultado(6), true, {}, divide(Resultado(6)));
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// An entry of the person's own marked for deletion beside the dividend and the rest: it is no
// candidate for what remains, so the one question (6040, the rest typed last among the others) never
// names it; the book ends as the one corrected before its closings.
TEST_F(CaminhoRetido, MarcadoParaExclusaoAoLadoDoRestoNaoEPerguntado) {
    const Estrada e{"", {6}, 5, 100.0, DividendoEResto | Marcado};
    Livro(e, false);
    const std::vector<Registro> lote = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(lote.size(), 3u);
    const std::string marcado = Format(lote[2].registro, "000000");
    mensagens.Limpa();
    sessao->Mensagens = &quemDigitou;
    const bool feito = OfereceCaminho(*sessao, Abrir(e.mes));
    sessao->Mensagens = &mensagens;
    ASSERT_TRUE(feito) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgQualLevaOResto), 1u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u);
    for (const auto& c : mensagens.chamadas)
        if (c.numero == kMsgQualLevaOResto) {
            EXPECT_EQ(c.texto.find(marcado), std::string::npos) << c.texto;
        }
    EXPECT_EQ(LeRetencao(*sessao).Lancamento(lote[2].registro)->Medida, 0);
    Mudanca(e);
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const Livros agora = Le();
    DeNovo();
    Livro(e, true);
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// An opening on the destination, a dividend and the rest of the month's result: the month's
// entries never leave the account at 0,00, so nothing is asked and both come back at their own
// amounts; the closing's last message names the balance left, opening included. Followed (the rest
// corrected by the change), the book is the one corrected before its closing.
TEST_F(CaminhoRetido, SaldoInicialNoDestinoComDividendoEResto) {
    const Estrada e{"", {6}, 5, 100.0, SaldoInicial};
    const auto lanca = [&] {
        const double r = Saldo(kResultado, 6) - Saldo(kResultado, 5);
        Lanca(6, kLoteAposApuracao, kResultado, kDividendos, 150.0);
        return Lanca(6, kLoteAposApuracao, kResultado, kLucros, r - 150.0);
    };
    Livro(e, false);
    const double r = Saldo(kResultado, 6) - Saldo(kResultado, 5);
    const long resto = lanca();
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 0u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgQualLevaOResto), 0u);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_NE(Texto(kMsgRetidosDevolvidos).find("\n\nA conta 2.1 ficou com saldo de 1.900,00 C no fim de 06/2024"),
              std::string::npos)
        << Texto(kMsgRetidosDevolvidos);
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_DOUBLE_EQ(depois[0].valor, 150.0);
    EXPECT_DOUBLE_EQ(depois[1].valor, r - 150.0);
    Corrige(resto, r - 250.0);
    const Livros agora = Le();
    DeNovo();
    Livro(e, true);
    lanca();
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// A held closing made again a day before its day (the dividend and the rest dated on the month's
// last day): the rest is measured at the end of the month, the dividend dated after the closing
// counted; the destination ends at 0,00.
TEST_F(CaminhoRetido, FeitaDeNovoNoDiaAnterior) {
    const Estrada e{"", {6}, 5, 100.0, DividendoEResto};
    Livro(e, false);
    const std::vector<Registro> lote = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(lote.size(), 2u);
    sessao->Mensagens = &quemDigitou;
    const bool feito = OfereceCaminho(*sessao, Abrir(e.mes));
    sessao->Mensagens = &mensagens;
    ASSERT_TRUE(feito);
    Mudanca(e);
    mensagens.Limpa();
    ParametrosApuracao p = Parametros(6);
    p.Modo = ModoApurar;
    p.ContaResultado = "2.1";
    p.Dia = "29";
    ASSERT_TRUE(ExecutaApuracao(*sessao, p)) << ::testing::PrintToString(mensagens.Numeros());
    for (const auto& l : Lote(6, kLoteApuracao)) EXPECT_EQ(l.dia, 29);
    const std::vector<Registro> depois = Lote(6, kLoteAposApuracao);
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_DOUBLE_EQ(depois[0].valor, 150.0);
    EXPECT_DOUBLE_EQ(depois[1].valor, lote[1].valor - 100.0);
    EXPECT_NEAR(Saldo(kResultado, 6), 0.0, 0.005);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// A held closing made again into another result account than held: the window asks first
// (Cancelar the default: nothing done), naming the held entries that will come back unposted; Ok
// makes it, the transfer from the held account comes back unposted and named with what to do, and
// once eliminated the book equals one closed into that account from the start.
TEST_F(CaminhoRetido, FeitaDeNovoEmOutraContaDeResultado) {
    const Estrada e{"", {6}, 2, 100.0, Transferencia};
    Livro(e, false);
    const Registro transferencia = Lote(6, kLoteAposApuracao).front();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    Mudanca(e);
    contaResultado = "2.2";
    const std::string nome = "o lançamento " + Format(transferencia.registro, "000000") +
                             " de 30/06/2024 (débito 2.1, crédito 2.2, " + Format(transferencia.valor, "#,##0.00") + ")";
    // Cancelar (the box's default): nothing is done.
    mensagens.Limpa();
    mensagens.respostas = {RespostaCancelar};
    EXPECT_FALSE(Executa(6, ModoApurar));
    EXPECT_FALSE(mensagens.Mostrou(1177));
    EXPECT_EQ(BotaoPadraoMensagem(kMsgOutraContaResultado), RespostaCancelar);
    EXPECT_EQ(Texto(kMsgOutraContaResultado),
              "A apuração de 30/06/2024 foi retida com a conta de resultado 2.1, e agora é feita para outra conta. "
              "Os lançamentos retidos que movimentam a conta 2.1, para a qual ela não traz mais resultado, voltam sem "
              "contabilizar e sem medida nova: " + nome + ".\n\nDepois da apuração, contabilize, corrija ou elimine "
              "cada um deles. Ok: fazer a apuração assim. Cancelar: nada é feito.");
    EXPECT_TRUE(Lote(6, kLoteApuracao).empty());
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 1u);
    // Ok: made into 2.2.
    mensagens.Limpa();
    mensagens.respostas = {RespostaOk, RespostaSim};
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    const std::string texto = Texto(kMsgRetidosDevolvidos);
    EXPECT_NE(texto.find("O" + nome.substr(1) + ", voltou sem contabilizar: movimenta a conta 2.1, para a qual a "
                         "apuração não traz mais resultado (agora feita para a conta 2.2); contabilize-o, corrija-o "
                         "ou elimine-o."),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("A conta 2.1 ficou com saldo de " + Format(transferencia.valor, "#,##0.00") + " D no fim de 06/2024"),
              std::string::npos)
        << texto;
    // The account the result now rests in is not a destination left with a balance.
    EXPECT_EQ(texto.find("A conta 2.2 ficou"), std::string::npos) << texto;
    const Registro voltou = Lote(6, kLoteAposApuracao).front();
    EXPECT_EQ(voltou.contabilizado, "N");
    EXPECT_DOUBLE_EQ(voltou.valor, transferencia.valor);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    // The person eliminates it: the book is one closed into 2.2 from the start.
    {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(voltou.registro)});
        t.Edit();
        t.Define(L::Deletado, db::Valor("S"));
        t.Update();
    }
    const Livros agora = Le();
    DeNovo();
    Movimento();
    Mudanca(e);
    contaResultado = "2.2";
    ASSERT_TRUE(Executa(6, ModoApurar));
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// An entry of batch 995 marked for deletion when held, one the digital bookkeeping would condemn
// there: the closing made again leaves it in batch 995, marked, under no new batch.
TEST_F(CaminhoRetido, MarcadoParaExclusaoFicaNoLote995) {
    const Estrada e{"", {12}, 12, 80.0, Transferencia};
    Livro(e, false);
    const long marcado = Lanca(12, kLoteAposApuracao, kSalarios, kCaixa, 40.0, false);
    {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(marcado)});
        t.Edit();
        t.Define(L::Deletado, db::Valor("S"));
        t.Update();
    }
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    ASSERT_NE(LeRetencao(*sessao).Lancamento(marcado), nullptr);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(12, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(marcado)});
    ASSERT_FALSE(t.NoMatch());
    EXPECT_EQ(t.Campo(L::Lote).ComoLong(), kLoteAposApuracao);
    EXPECT_EQ(t.Campo(L::Deletado).ComoTexto(), "S");
    EXPECT_EQ(t.Campo(L::Contabilizado).ComoTexto(), "N");
    EXPECT_TRUE(Lote(12, kMaiorLoteUsuario).empty());
    EXPECT_FALSE(LeCapa(*sessao, 12, kMaiorLoteUsuario).has_value());
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// The condemned held entries go into the first batch free from 990 down: with the person's own
// batch 990 standing in the month, the closing made again takes 989 and the hold is emptied.
TEST_F(CaminhoRetido, CondenadosNoPrimeiroLoteLivreAbaixoDe990) {
    const Estrada e{"", {12}, 12, 80.0, Condenado | Transferencia};
    Livro(e, false);
    // The person's own batch 990 of December, with its cover.
    const long doUsuario = Lanca(12, kMaiorLoteUsuario, kEstoque, kCaixa, 30.0);
    Insere(*sessao->Fonte.TabCapaLote,
           {{CP::Mes, db::Valor(12)}, {CP::Lote, db::Valor(kMaiorLoteUsuario)}, {CP::Descricao, db::Valor("Estoque")},
            {CP::Dia, db::Valor(31)}, {CP::Valor, db::Valor(30.0)}, {CP::TotalDebito, db::Valor(30.0)},
            {CP::TotalCredito, db::Valor(30.0)}, {CP::Situacao, db::Valor("F")}, {CP::Deletado, db::Valor("N")},
            {CP::Partida, db::Valor("S")}});
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(12, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    const std::vector<Registro> doLote990 = Lote(12, kMaiorLoteUsuario);
    ASSERT_EQ(doLote990.size(), 1u);
    EXPECT_EQ(doLote990.front().registro, doUsuario);
    const std::vector<Registro> condenados = Lote(12, kMaiorLoteUsuario - 1);
    ASSERT_EQ(condenados.size(), 1u);
    EXPECT_DOUBLE_EQ(condenados.front().valor, 1000.0);
    EXPECT_EQ(condenados.front().contabilizado, "S");
    const auto capa = LeCapa(*sessao, 12, kMaiorLoteUsuario);
    ASSERT_TRUE(capa.has_value());
    EXPECT_EQ(capa->Descricao, "Estoque");
}

// A held measured entry changed by hand comes back as it stands, not measured again, and the
// closing's last message names it and why; so does the list file beside the company.
TEST_F(CaminhoRetido, MedidoAlteradoAMaoVoltaComoEstaENomeado) {
    const Estrada e{"", {6}, 2, 100.0, Transferencia};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    const long transferencia = Lote(6, kLoteAposApuracao).front().registro;
    {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(transferencia)});
        t.Edit();
        t.Define(L::Valor, db::Valor(123.45));
        t.Update();
    }
    Mudanca(e);
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar));
    const std::string linha = "o lançamento " + Format(transferencia, "000000") +
                              " de 30/06/2024 (débito 2.1, crédito 2.2, 123,45), não medido de novo: foi alterado "
                              "depois de retido (dia, contas ou valor).";
    // The transfer as changed by hand leaves the destination with a balance, named with its side.
    EXPECT_EQ(Texto(kMsgRetidosDevolvidos),
              "Apuração de 30/06/2024 feita de novo. Voltou 1 lançamento do lote 995 (após apuração) retido.\n\nO" +
                  linha.substr(1) +
                  "\n\nA conta 2.1 ficou com saldo de 3.586,55 C no fim de 06/2024, contados todos os lançamentos do "
                  "mês nela, contabilizados ou não: confira os lançamentos do lote 995 (após apuração) que a "
                  "movimentam e lance nele o que falta levar adiante, ou corrija-os.");
    const auto l = Lote(6, kLoteAposApuracao).front();
    EXPECT_DOUBLE_EQ(l.valor, 123.45);
    EXPECT_EQ(l.contabilizado, "S");
    const std::vector<std::string> lista = LinhasArquivo(CaminhoLogRetencao(*sessao, sessao->FonteAtual).string());
    EXPECT_NE(std::find(lista.begin(), lista.end(), "    " + linha), lista.end()) << ::testing::PrintToString(lista);
}

// A measured entry that cannot be measured as the closing is now made comes back as it was held,
// posted, and the closing's last message names it and why: a one-sided line of a multiple-entry
// batch whose result turned into a loss (its counterpart, on another line, no measure changes:
// measured alone, with its sides swapped, it would leave the batch and the retained earnings wrong).
TEST_F(CaminhoRetido, MedidoQueNaoPodeSerMedidoVoltaComoFoiRetidoENomeado) {
    struct Caso {
        const char* nome;
        Estrada estrada;
        bool umLado;
        const char* contaResultado;
        std::string motivo;
    };
    const std::vector<Caso> casos{
        {"um lado só, resultado mudou de lado", {"", {12}, 12, 9000.0, 0}, true, "2.1",
         "tem um lado só, e a contrapartida está em outras linhas do lote, que não são medidas"},
    };
    bool primeiro = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!primeiro) DeNovo();
        primeiro = false;
        const Estrada& e = c.estrada;
        Livro(e, false);
        long medido = 0;
        if (c.umLado) {
            // The result moved on by two lines of one side each.
            const double r = Resultado(12);
            ASSERT_GT(r, 0);
            Sessao& s = *sessao;
            for (const auto& [deb, cred, lado] : {std::make_tuple(kResultado, 0L, "D"), std::make_tuple(0L, kLucros, "C")}) {
                const long n = Lanca(12, kLoteAposApuracao, deb, cred, r, false);
                if (deb) medido = n;
                db::Tabela& t = *s.Fonte.TabLancamentos;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(n)});
                t.Edit();
                t.Define(L::DebCred, db::Valor(lado));
                t.Update();
                t.Seek("=", {db::Valor(n)});
                FalhaSaldos falha;
                ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
            }
        } else {
            medido = Lote(6, kLoteAposApuracao).front().registro;
        }
        const int mes = e.apuracoes.back();
        double valor = 0;
        for (const auto& l : Lote(mes, kLoteAposApuracao))
            if (l.registro == medido) valor = l.valor;
        mensagens.Limpa();
        ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
        // The one-sided line is not offered a measure.
        EXPECT_EQ(Quantas(kMsgMedirDeNovo), c.umLado ? 0u : 1u);
        Mudanca(e);
        contaResultado = c.contaResultado;
        mensagens.Limpa();
        ASSERT_TRUE(Executa(mes, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
        const std::string texto = Texto(kMsgRetidosDevolvidos);
        const std::string data = mes == 6 ? "30/06/2024" : "31/12/2024";
        const std::string contas = c.umLado ? "débito 2.1" : "débito 2.1, crédito 2.2";
        const std::string linha = "O lançamento " + Format(medido, "000000") + " de " + data + " (" + contas + ", " +
                                  Format(valor, "#,##0.00") + "), não medido de novo: " + c.motivo + ".";
        EXPECT_NE(texto.find(linha), std::string::npos) << texto << "\n" << linha;
        for (const auto& l : Lote(mes, kLoteAposApuracao)) {
            if (l.registro != medido) continue;
            EXPECT_DOUBLE_EQ(l.valor, valor);
            EXPECT_EQ(l.debite, kResultado);
            EXPECT_EQ(l.contabilizado, "S");
        }
        EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    }
}

// The run plans again once the company is held alone; when batch 995 changed since the question
// (another entry saved there while the question, or one of the questions on measures, was open),
// nothing is done, nobody being asked about it: 6023 says so and to do the way again.
TEST_F(CaminhoRetido, MudadoDesdeAPerguntaNadaFeito) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia};
    Livro(e, false);
    for (const int momento : {kMsgFazerCaminhoAgora, kMsgMedirDeNovo}) {
        SCOPED_TRACE(momento);
        MensagensComAcao<> outra;
        outra.respostaPadrao = RespostaSim;
        bool feito = false;
        outra.aoMostrar = [&](int n) {
            if (n != momento || feito) return;
            feito = true;
            Lanca(6, kLoteAposApuracao, kEstoque, kCaixa, 10.0);
        };
        sessao->Mensagens = &outra;
        const bool ok = OfereceCaminho(*sessao, Abrir(e.mes));
        sessao->Mensagens = &mensagens;
        EXPECT_FALSE(ok);
        EXPECT_TRUE(feito);
        EXPECT_FALSE(outra.Mostrou(kMsgCaminhoFeito));
        ASSERT_TRUE(outra.Mostrou(kMsgCaminhoMudou)) << ::testing::PrintToString(outra.Numeros());
        EXPECT_EQ(outra.chamadas.back().texto,
                  "O caminho de volta não foi feito e nada foi alterado: as apurações ou os lançamentos do lote 995 "
                  "(após apuração) mudaram desde a pergunta, gravados por outra estação. Faça o caminho de novo, "
                  "para responder sobre o que há agora.");
        EXPECT_TRUE(LeRetencao(*sessao).Vazia());
        EXPECT_FALSE(Lote(3, kLoteApuracao).empty());
        EXPECT_FALSE(Lote(6, kLoteApuracao).empty());
        EXPECT_EQ(MesesGravados(*sessao), "SSSSSSNNNNNN");
    }
}

// The run reached with the company held alone already (the closing window's run, whose recheck of
// the padlocks may offer the way) keeps it held alone.
TEST_F(CaminhoRetido, EmpresaJaSozinhaContinuaSozinha) {
    const Estrada e{"", {6}, 2, 100.0, Comum};
    Livro(e, false);
    ASSERT_TRUE(AbreFonteExclusiva(*sessao));
    EXPECT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    EXPECT_TRUE(sessao->Fonte.BancoLancamentos->Exclusivo());
    ReabreFonte(*sessao);
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 1u);
}

// A second way while closings of a first are still held: the question and the last message name
// every closing to make again, in month order, those still held from before among them.
TEST_F(CaminhoRetido, SegundoCaminhoNomeiaAsRetidasDeAntes) {
    const Estrada e{"", {3, 6, 9, 12}, 2, 100.0, Comum};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    Mudanca(e);
    ASSERT_TRUE(Executa(3, ModoApurar));
    ASSERT_TRUE(Executa(6, ModoApurar));
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(5))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    const std::string pergunta = Texto(kMsgFazerCaminhoAgora);
    EXPECT_NE(pergunta.find(" Depois você faz de novo 4 apurações em Processo > Apuração de resultado, um mês por vez, "
                            "nesta ordem: 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 (as de 30/09/2024 e "
                            "31/12/2024 continuam retidas por um caminho anterior)."),
              std::string::npos)
        << pergunta;
    const std::string feito = Texto(kMsgCaminhoFeito);
    EXPECT_EQ(feito.substr(0, feito.find(" Meses abertos")), "Apurações desfeitas: 31/03/2024 e 30/06/2024.") << feito;
    EXPECT_NE(feito.find(". Lançamentos do lote 995 (após apuração) retidos: 2.\n\nFaça a alteração e depois faça de novo, "
                         "nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 (Processo > "
                         "Apuração de resultado), um mês por vez: cada uma traz de volta os lançamentos retidos do seu "
                         "mês."),
              std::string::npos)
        << feito;
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 4u);
}

// The undo of a closing whose month was left open (its padlock changed outside the program) while
// batch 995 of it holds an entry: the offer undoes that closing alone, opens nothing, and gives no
// padlock reason; the earlier closing stands.
TEST_F(CaminhoRetido, DesapuracaoEmMesAbertoSoDesfazEssaApuracao) {
    const Estrada e{"", {6, 12}, 12, 0.0, Comum};
    Livro(e, false);
    sessao->MesesFechados[12] = false;
    GravaFechamento(*sessao, sessao->AnoAtual);
    mensagens.Limpa();
    Executa(12, ModoDesapurar);
    EXPECT_EQ(Quantas(204), 1u) << ::testing::PrintToString(mensagens.Numeros());
    const std::string pergunta = Texto(kMsgFazerCaminhoAgora);
    EXPECT_EQ(pergunta.rfind("O programa desfaz agora a apuração de 31/12/2024. Depois você faz de novo essa apuração "
                             "em Processo > Apuração de resultado.\n\n", 0),
              0u)
        << pergunta;
    EXPECT_EQ(pergunta.find("cadeado"), std::string::npos) << pergunta;
    // One entry: the question speaks of it in the singular.
    EXPECT_NE(pergunta.find("\n\nO lançamento do lote 995 (após apuração) desse mês fica retido onde está, sem "
                            "contabilizar, até a apuração do seu mês ser feita de novo, que o traz de volta: "),
              std::string::npos)
        << pergunta;
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 1u) << Texto(kMsgCaminhoFalhou);
    EXPECT_FALSE(Lote(6, kLoteApuracao).empty());
    EXPECT_TRUE(Lote(12, kLoteApuracao).empty());
    const Retencao r = LeRetencao(*sessao);
    ASSERT_EQ(r.Apuracoes.size(), 1u);
    EXPECT_EQ(r.Apuracoes[0].Mes, 12);
    EXPECT_EQ(MesesGravados(*sessao), "SSSSSSSSSSSN");
}

// A held entry the posting unit refuses when the closing made again brings it back (a side now
// flagged as split by centre, its split rows gone): the closing is undone, and the text names the
// entry and the unit's refusal.
TEST_F(CaminhoRetido, RetidoRecusadoNaVoltaNomeadoNoErro) {
    const Estrada e{"", {6}, 2, 100.0, Comum};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    const long comum = Lote(6, kLoteAposApuracao).front().registro;
    {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(comum)});
        t.Edit();
        t.Define(L::CentroDebi, db::Valor("S"));
        t.Update();
    }
    erros.registros.clear();
    mensagens.Limpa();
    EXPECT_FALSE(Executa(6, ModoApurar));
    ASSERT_FALSE(erros.registros.empty()) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(erros.registros.back().descricao,
              "o lançamento " + Format(comum, "000000") +
                  " de 30/06/2024 (débito 1.2, crédito 1.1, 250,00), do lote 995 (após apuração) retido, não pôde "
                  "ser contabilizado: Lançamento " + std::to_string(comum) + ": Centro de custo relacionado incorretamente.");
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 1u);
    EXPECT_TRUE(Lote(6, kLoteApuracao).empty());
}

// The give-up reads the hold again once the company is held alone: the closing made again (or
// given up) meanwhile, nothing is posted and 6024 says so, not that the entries came back.
TEST_F(CaminhoRetido, DesistenciaDeApuracaoJaSoltaNadaFaz) {
    const Estrada e{"", {6}, 2, 100.0, Comum};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    MensagensComAcao<> outra;
    outra.respostaPadrao = RespostaSim;
    outra.aoMostrar = [&](int n) {
        if (n != kMsgDesistirRetencao) return;
        db::Transacao t(*sessao->Conexao);
        SoltaMesRetido(*sessao, 6);
        t.Confirma();
    };
    sessao->Mensagens = &outra;
    const bool ok = DesisteRetencao(*sessao, 6);
    sessao->Mensagens = &mensagens;
    EXPECT_FALSE(ok);
    EXPECT_FALSE(outra.Mostrou(kMsgRetencaoDesistida));
    ASSERT_TRUE(outra.Mostrou(kMsgRetencaoJaSolta)) << ::testing::PrintToString(outra.Numeros());
    EXPECT_EQ(outra.chamadas.back().texto,
              "Nada foi feito: a apuração de 30/06/2024 já não está retida, pois foi feita de novo ou teve a "
              "retenção desistida por outra estação desde a pergunta.");
    EXPECT_EQ(Lote(6, kLoteAposApuracao).front().contabilizado, "N");
}

// Each text that sends the person into closed months asks to do the way now (Não by default):
// the guard's refusal of a change (1461), the padlock (1459), the closing of a closed month (5620);
// answered Sim, the program does it; without full access to the period selection the text says
// who must and nothing is asked.
TEST_F(CaminhoRetido, TextosPerguntamSeFazAgora) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia};
    Livro(e, false);
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        int mensagem;
        std::function<void()> pede;
    };
    const std::vector<Caso> casos{
        {"recusa da alteração", 1461, [&] { MostraMensagemMesFechado(s, 1461, 2); }},
        // The padlock of March, which its closing keeps closed (the padlock itself needs full access).
        {"cadeado", 1459, [&] { Cadeado(3, 3); }},
        {"apuração de mês fechado", kMsgMesesFechadosApuracao, [&] { Executa(2, ModoApurar); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Não: nothing done.
        mensagens.Limpa();
        mensagens.respostas = {RespostaOk, RespostaNao};
        c.pede();
        EXPECT_EQ(Quantas(c.mensagem), 1u) << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(Quantas(kMsgFazerCaminhoAgora), 1u);
        EXPECT_EQ(Quantas(kMsgCaminhoFeito), 0u);
        EXPECT_TRUE(LeRetencao(s).Vazia());
        EXPECT_FALSE(Lote(6, kLoteApuracao).empty());
        // Without full access: the text says so, nothing is asked.
        if (c.mensagem == 1459) continue;
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'C';
        mensagens.Limpa();
        mensagens.respostas = {RespostaOk};
        c.pede();
        EXPECT_EQ(Quantas(kMsgCaminhoSemAcesso), 1u) << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(Quantas(kMsgFazerCaminhoAgora), 0u);
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
    }
    // The question names the closings, latest first, why the earlier ones, the entries and what the
    // measured one carries; Sim does it.
    mensagens.Limpa();
    // A change of May: March's closing lies before it, which the question explains.
    mensagens.respostas = {RespostaOk, RespostaSim, RespostaSim};
    MostraMensagemMesFechado(s, 1461, 5);
    const std::string pergunta = Texto(kMsgFazerCaminhoAgora);
    EXPECT_NE(pergunta.find("as apurações de 30/06/2024 e 31/03/2024"), std::string::npos) << pergunta;
    EXPECT_NE(pergunta.find("Entram apurações de meses anteriores a 05/2024 porque o cadeado mantém fechado um mês "
                            "enquanto houver apuração nele ou antes dele"),
              std::string::npos) << pergunta;
    EXPECT_NE(pergunta.find("leva adiante o resultado que a apuração de 06/2024 traz para a conta 2.1"),
              std::string::npos) << pergunta;
    EXPECT_EQ(Quantas(kMsgMedirDeNovo), 2u);
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 1u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(LeRetencao(s).Apuracoes.size(), 2u);
    EXPECT_EQ(MesesGravados(s), "SSNNNNNNNNNN");
}

// An engine failure (the disk refusing the journal's writes) in the run's second month, and in the
// closing made again that brings the entries back: the journal, the balances, the covers, the
// padlocks and the hold all as before, and the box says what failed and that nothing changed.
class CaminhoRetidoFalha : public CaminhoRetido {
protected:
    void SetUp() override {
        disco::Instala();
        CaminhoRetido::SetUp();
        disco::alvo = "L_0_2024.Mdb";
    }
    void TearDown() override {
        sessao->BarraProgresso = nullptr;
        disco::falha = SQLITE_OK;
        CaminhoRetido::TearDown();
    }
    ProgressoComGancho progresso;
    // The disk refuses from the first progress text that begins with `quando` on.
    void FalhaEm(const std::string& quando) {
        progresso.aoAtualizar = [quando](std::string_view texto) {
            if (texto.rfind(quando, 0) == 0) disco::falha = SQLITE_FULL;
        };
        sessao->BarraProgresso = &progresso;
    }
    std::vector<std::string> Capas() {
        std::vector<std::string> r;
        db::Tabela& c = *sessao->Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        if (c.Vazia()) return r;
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            r.push_back(std::to_string(c.Campo(CP::Mes).ComoLong()) + "/" + std::to_string(c.Campo(CP::Lote).ComoLong()) +
                        " " + Format(c.Campo(CP::TotalDebito).ComoDouble(), "0.00") + " " + c.Campo(CP::Descricao).ComoTexto());
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(CaminhoRetidoFalha, NoSegundoMesDoCaminhoNadaMuda) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia | Comum};
    Livro(e, false);
    const Livros antes = Le();
    const std::vector<std::string> capas = Capas();
    const std::string meses = MesesGravados(*sessao);
    mensagens.Limpa();
    FalhaEm("Mês 3");  // the closings are undone the latest first: June, then March
    EXPECT_FALSE(OfereceCaminho(*sessao, Abrir(e.mes)));
    disco::falha = SQLITE_OK;
    sessao->BarraProgresso = nullptr;
    EXPECT_EQ(Quantas(kMsgCaminhoFalhou), 1u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_NE(Texto(kMsgCaminhoFalhou).find("nada foi alterado"), std::string::npos) << Texto(kMsgCaminhoFalhou);
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 0u);
    ReabreFonte(*sessao);
    EXPECT_EQ(Diferencas(antes, Le()), "");
    EXPECT_EQ(Capas(), capas);
    LeFechamento(*sessao, sessao->FonteAtual, sessao->AnoAtual);
    EXPECT_EQ(MesesGravados(*sessao), meses);
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

TEST_F(CaminhoRetidoFalha, NaDevolucaoNadaMuda) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia | Comum | Condenado};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    Mudanca(e);
    ASSERT_TRUE(Executa(3, ModoApurar));
    const Livros antes = Le();
    const std::vector<std::string> capas = Capas();
    const Retencao retida = LeRetencao(*sessao);
    ASSERT_EQ(retida.Apuracoes.size(), 1u);
    mensagens.Limpa();
    FalhaEm("Mês 6");
    EXPECT_FALSE(Executa(6, ModoApurar));
    disco::falha = SQLITE_OK;
    sessao->BarraProgresso = nullptr;
    ReabreFonte(*sessao);
    EXPECT_EQ(Diferencas(antes, Le()), "");
    EXPECT_EQ(Capas(), capas);
    const Retencao depois = LeRetencao(*sessao);
    EXPECT_EQ(depois.Apuracoes.size(), retida.Apuracoes.size());
    EXPECT_EQ(depois.Lancamentos.size(), retida.Lancamentos.size());
    // Made again once the disk takes writes, the entries come back.
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// The disk failing just as the run makes the hold's tables (the first held entry of the year, one
// left unposted, so the run writes nothing before it): the box names what was being saved in the
// windows' words, the cause and what to do, never the engine's command; nothing changed.
TEST_F(CaminhoRetidoFalha, TabelasDaRetencaoQueODiscoRecusaNomeadasComoNasJanelas) {
    const Estrada e{"", {6}, 3, 100.0, SemContabilizar};
    Livro(e, false);
    ASSERT_FALSE(sessao->Fonte.BancoLancamentos->ExisteTabela("LancamentoRetido"));
    const Livros antes = Le();
    mensagens.Limpa();
    disco::falha = SQLITE_IOERR_WRITE;
    EXPECT_FALSE(OfereceCaminho(*sessao, Abrir(e.mes)));
    disco::falha = SQLITE_OK;
    ASSERT_EQ(Quantas(kMsgCaminhoFalhou), 1u) << ::testing::PrintToString(mensagens.Numeros());
    const std::string texto = Texto(kMsgCaminhoFalhou);
    EXPECT_NE(texto.find("Não foi possível gravar os lançamentos retidos do lote 995: o disco falhou ao ler ou gravar o "
                         "arquivo da empresa: verifique o disco (ou a rede, se a pasta da empresa fica em outro "
                         "computador) e confirme de novo (disk I/O error)"),
              std::string::npos)
        << texto;
    EXPECT_EQ(texto.find("CREATE"), std::string::npos) << texto;
    EXPECT_NE(texto.find("nada foi alterado"), std::string::npos) << texto;
    ReabreFonte(*sessao);
    EXPECT_EQ(Diferencas(antes, Le()), "");
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->ExisteTabela("LancamentoRetido"));
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
}

// The closing window's side of the hold, each a refusal that names the closing and what to do:
// a later closing waits for an earlier held one; the held closing's settings are proposed; the
// undo goes on over held entries alone, and refuses (204) another entry typed there; the hold
// given up brings its entries back as held.
TEST_F(CaminhoRetido, GuardasDaJanelaDeApuracao) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia | SemContabilizar};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    // June before March made again.
    mensagens.Limpa();
    EXPECT_FALSE(Executa(6, ModoApurar));
    EXPECT_EQ(Texto(kMsgApuracaoRetidaAntes),
              "A apuração de 06/2024 não pode ser feita: falta fazer de novo, antes dela, a apuração de 31/03/2024, "
              "desfeita por um caminho de volta com os lançamentos do lote 995 (após apuração) retidos.\n\nFaça de "
              "novo as apurações retidas em Processo > Apuração de resultado, um mês por vez, a partir do mais "
              "antigo: cada uma traz de volta os lançamentos retidos do seu mês.");
    // What the window proposes for March: the held closing's settings.
    const std::optional<ApuracaoRetida> proposta = ApuracaoRetidaDoMes(*sessao, 3);
    ASSERT_TRUE(proposta.has_value());
    EXPECT_EQ(proposta->Dia, 31);
    EXPECT_EQ(proposta->ContaResultado, "2.1");
    EXPECT_EQ(proposta->Historico, "Apuração do Resultado");
    EXPECT_EQ(proposta->ContaInicial, "3");
    EXPECT_EQ(proposta->ContaFinal, "4.2");
    // March made again: its entries come back, June's stay held.
    ASSERT_TRUE(Executa(3, ModoApurar));
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 1u);
    // Give June's hold up: its entries come back as they were held, the unposted one unposted.
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    ASSERT_TRUE(DesisteRetencao(*sessao, 6));
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    int postados = 0, semContabilizar = 0;
    for (const auto& l : Lote(6, kLoteAposApuracao)) (l.contabilizado == "S" ? postados : semContabilizar)++;
    EXPECT_EQ(postados, 1);
    EXPECT_EQ(semContabilizar, 1);
}

// The undo of a closing goes on when its batch 995 holds held entries alone (an old record taken
// over puts entries back held under a closing that stands); another entry typed there stops it, the
// offer of the way first, and the closing made again brings the held one back.
TEST_F(CaminhoRetido, DesapuracaoSobRetidos) {
    const Estrada e{"", {6}, 2, 100.0, Comum};
    Livro(e, false);
    const long retido = Lote(6, kLoteAposApuracao).front().registro;
    {
        Sessao& s = *sessao;
        db::Transacao t(*s.Conexao);
        s.Fonte.TabLancamentos->Index("PrimaryKey");
        s.Fonte.TabLancamentos->Seek("=", {db::Valor(retido)});
        FalhaSaldos falha;
        ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha));
        GravaLancamentoRetido(s, {retido, 6, 30, kEstoque, kCaixa, 250.0, true, 0, 0});
        t.Confirma();
    }
    const long outro = Lanca(6, kLoteAposApuracao, kEstoque, kCaixa, 10.0);
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaNao;
    EXPECT_FALSE(Executa(6, ModoDesapurar));
    // The hold stands: the offer that joins the closing to it comes first, and answered Não it is
    // all (its text says that nothing changed).
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMsgFazerCaminhoAgora}));
    {
        Sessao& s = *sessao;
        db::Transacao t(*s.Conexao);
        s.Fonte.TabLancamentos->Index("PrimaryKey");
        s.Fonte.TabLancamentos->Seek("=", {db::Valor(outro)});
        FalhaSaldos falha;
        ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso, &falha));
        s.Fonte.TabLancamentos->Delete();
        t.Confirma();
    }
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(Executa(6, ModoDesapurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_TRUE(Lote(6, kLoteApuracao).empty());
    ASSERT_TRUE(Cadeado(6, 6));
    ASSERT_TRUE(Executa(6, ModoApurar)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    EXPECT_EQ(Lote(6, kLoteAposApuracao).front().contabilizado, "S");
}

// The refusals followed by the offer of the way's run name what the run does, never undoing the
// closings by hand; 5990 answered Não says that nothing changed and how the change is made.
TEST_F(CaminhoRetido, RecusasQueOferecemOCaminhoNaoMandamDesfazerAMao) {
    const Estrada e{"", {3, 6}, 2, 100.0, Comum};
    Livro(e, false);
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        int mensagem;
        std::function<void()> pede;
    };
    const std::vector<Caso> casos{
        {"alteração em mês fechado", 1461, [&] { MostraMensagemMesFechado(s, 1461, 2); }},
        {"mês posterior fechado", 1460, [&] { MostraMensagemMesFechado(s, 1460, 1); }},
        {"processo do ano", 1463, [&] { MostraMensagemMesesFechadosAno(s, 0); }},
        {"cadeado", 1459, [&] { Cadeado(3, 3); }},
        {"apuração de mês fechado", kMsgMesesFechadosApuracao, [&] { Executa(2, ModoApurar); }},
        {"desapuração antes da última", 1472, [&] { Executa(3, ModoDesapurar); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        mensagens.respostas = {RespostaOk, RespostaNao};
        c.pede();
        ASSERT_EQ(Quantas(c.mensagem), 1u) << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_EQ(Quantas(kMsgFazerCaminhoAgora), 1u) << ::testing::PrintToString(mensagens.Numeros());
        const std::string recusa = Texto(c.mensagem);
        EXPECT_EQ(recusa.find("desfaça"), std::string::npos) << recusa;
        EXPECT_EQ(recusa.find("Desapuração"), std::string::npos) << recusa;
        EXPECT_NE(recusa.find("o programa oferece a seguir desfazer, da última para a primeira, as apurações de "
                              "30/06/2024 e 31/03/2024, retendo os lançamentos do lote 995 (após apuração) dos seus "
                              "meses, e abrir "),
                  std::string::npos)
            << recusa;
        const std::string pergunta = Texto(kMsgFazerCaminhoAgora);
        const std::string nao = "\n\nFazer isso agora?\n\nSim: o programa faz agora, numa só operação, o que está "
                                "descrito acima. Não: nada é alterado; para fazer a alteração, peça-a de novo e "
                                "responda Sim.";
        ASSERT_GT(pergunta.size(), nao.size());
        EXPECT_EQ(pergunta.substr(pergunta.size() - nao.size()), nao) << pergunta;
        EXPECT_TRUE(LeRetencao(s).Vazia());
        EXPECT_FALSE(Lote(6, kLoteApuracao).empty());
    }
    mensagens.Limpa();
    mensagens.respostas = {RespostaOk, RespostaNao};
    MostraMensagemMesFechado(s, 1461, 2);
    EXPECT_EQ(Texto(1461), "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, o programa "
                           "oferece a seguir desfazer, da última para a primeira, as apurações de 30/06/2024 e "
                           "31/03/2024, retendo os lançamentos do lote 995 (após apuração) dos seus meses, e abrir os "
                           "meses 02, 03, 04, 05 e 06/2024; depois, feita a alteração, faça de novo, nesta ordem, as "
                           "apurações de 31/03/2024 e 30/06/2024 (Processo > Apuração de resultado): cada uma traz de "
                           "volta os lançamentos retidos do seu mês.");
}

// A closing undone in the closing window while a hold of the year stands joins it, with its
// settings as the way's run holds them: the refusal of a later closing, the next way's question and
// its last message name it with the others, and it is made again in its place.
TEST_F(CaminhoRetido, DesapuracaoNaJanelaComRetencaoEntraNela) {
    const Estrada e{"", {3, 6, 9, 12}, 2, 100.0, 0};
    Livro(e, false);
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    ASSERT_TRUE(Executa(3, ModoApurar));
    ASSERT_TRUE(Executa(6, ModoApurar));
    ASSERT_EQ(LeRetencao(*sessao).Apuracoes.size(), 2u);
    // June undone by hand in the window.
    mensagens.Limpa();
    ASSERT_TRUE(Executa(6, ModoDesapurar)) << ::testing::PrintToString(mensagens.Numeros());
    const Retencao r = LeRetencao(*sessao);
    ASSERT_EQ(r.Apuracoes.size(), 3u);
    const ApuracaoRetida* junho = r.Apuracao(6);
    ASSERT_NE(junho, nullptr);
    EXPECT_EQ(junho->Dia, 30);
    EXPECT_EQ(junho->ContaResultado, "2.1");
    EXPECT_EQ(junho->Historico, "Apuração do Resultado");
    EXPECT_EQ(junho->ContaInicial, "3");
    EXPECT_EQ(junho->ContaFinal, "4.2");
    // September (its month left open by the way) waits for it.
    mensagens.Limpa();
    EXPECT_FALSE(Executa(9, ModoApurar));
    EXPECT_NE(Texto(kMsgApuracaoRetidaAntes).find("falta fazer de novo, antes dela, a apuração de 30/06/2024"),
              std::string::npos)
        << Texto(kMsgApuracaoRetidaAntes);
    // The next way names it.
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(2))) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    EXPECT_NE(Texto(kMsgFazerCaminhoAgora)
                  .find("nesta ordem: 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 (as de 30/06/2024, 30/09/2024 e "
                        "31/12/2024 continuam retidas por um caminho anterior)"),
              std::string::npos)
        << Texto(kMsgFazerCaminhoAgora);
    EXPECT_NE(Texto(kMsgCaminhoFeito)
                  .find("faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024"),
              std::string::npos)
        << Texto(kMsgCaminhoFeito);
    // Made again one month at a time, the book ends as the one corrected before its closings.
    Mudanca(e);
    for (int m : e.apuracoes) ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    const Livros agora = Le();
    DeNovo();
    Livro(e, true);
    EXPECT_EQ(Diferencas(Le(), agora), "");
}

// With no hold in the year the undo refuses (204) before the offer; while a hold stands, the offer
// that joins the closing to it comes first, and nothing more is refused when it was asked.
TEST_F(CaminhoRetido, DesapuracaoComLote995OfereceAntesDaRecusaSobRetencao) {
    const Estrada e{"", {3, 6, 9, 12}, 2, 100.0, Comum};
    Livro(e, false);
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaNao;
    EXPECT_FALSE(Executa(12, ModoDesapurar));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{204, kMsgFazerCaminhoAgora}));
    mensagens.respostaPadrao = RespostaSim;
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(e.mes))) << Texto(kMsgCaminhoFalhou);
    ASSERT_TRUE(Executa(3, ModoApurar));
    ASSERT_TRUE(Executa(6, ModoApurar));
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaNao;
    EXPECT_FALSE(Executa(6, ModoDesapurar));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMsgFazerCaminhoAgora}));
    mensagens.Limpa();
    mensagens.respostaPadrao = RespostaSim;
    EXPECT_FALSE(Executa(6, ModoDesapurar));
    EXPECT_EQ(Quantas(204), 0u) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 1u) << ::testing::PrintToString(mensagens.Numeros()) << Texto(kMsgCaminhoFalhou);
    EXPECT_EQ(LeRetencao(*sessao).Apuracoes.size(), 4u);
}

// Another station with the company open: the way's run is refused (216) before any question.
TEST_F(CaminhoRetido, OutraEstacaoAntesDasPerguntas) {
    const Estrada e{"", {3, 6}, 2, 100.0, Transferencia | Comum};
    Livro(e, false);
    sessao->Conexao->LiberaLeituras();
    OutraEstacao outra(raiz, kEmpresa, kAno);
    ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
    outra.s.Conexao->LiberaLeituras();
    mensagens.Limpa();
    EXPECT_FALSE(OfereceCaminho(*sessao, Abrir(e.mes)));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{216}));
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    EXPECT_FALSE(Lote(6, kLoteApuracao).empty());
}

const Estrada kEstradas[] = {
    {"TrimestralFevereiroTransferencia", {3, 6, 9, 12}, 2, 200.0, Transferencia | Comum},
    {"MensalMaioDividendoEResto", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 5, 120.0, DividendoEResto | SemContabilizar},
    {"UmaVezDezembroCondenado", {12}, 12, 80.0, Condenado | Transferencia},
    {"TrimestralMaioRestoAntes", {3, 6, 9, 12}, 5, -90.0, DividendoEResto | RestoAntes},
    {"TrimestralFevereiroRateado", {3, 6, 9, 12}, 2, 50.0, Rateado | Comum},
    {"TrimestralMaioCondenadoEmDezembro", {3, 6, 9, 12}, 5, 40.0, Condenado | Transferencia},
    // The year's result 7.980,00 taken to 0,00 by December's change: the transfer is marked for deletion.
    {"UmaVezResultadoZero", {12}, 12, 7980.0, Transferencia | Comum},
    // The result turned into a loss: the transfer comes back with its sides swapped.
    {"UmaVezResultadoMudaDeLado", {12}, 12, 9000.0, Transferencia},
    // The dividend typed first and left unposted, the rest posted at what the person counts; the
    // change in a later quarter's month, in the first quarter, and with the rest typed first.
    {"TrimestralAgostoDividendoPendente", {3, 6, 9, 12}, 8, 1500.0, DividendoEResto | DividendoPendente},
    {"TrimestralFevereiroDividendoPendenteRestoAntes", {3, 6, 9, 12}, 2, -700.0,
     DividendoEResto | DividendoPendente | RestoAntes},
    {"TrimestralDividendoIgualAoResultado", {3, 6, 9, 12}, 5, 60.0, DividendoIgual | Comum},
    // Transfer, reversal, transfer again: the reversal brings the result back on its own side.
    {"TrimestralMaioEstorno", {3, 6, 9, 12}, 5, 100.0, Estorno},
    {"UmaVezEstornoResultadoMudaDeLado", {12}, 12, 9000.0, Estorno},
    // A result carrier and the rest on one destination, the rest typed first: the carrier is
    // measured before the rest is.
    {"TrimestralFevereiroRestoAntesDoResultado", {3, 6, 9, 12}, 2, 100.0, SaldoInicial | RestoAntesDoResultado},
    {"UmaVezRestoAntesDoResultadoMudaDeLado", {12}, 12, 9000.0, SaldoInicial | RestoAntesDoResultado},
    // An opening on the destination, moved on with the first quarter's rest beside a dividend.
    {"TrimestralFevereiroSaldoInicialDividendoEResto", {3, 6, 9, 12}, 2, 100.0, SaldoInicial | DividendoEResto},
    // An entry of the person's own marked for deletion beside the dividend and the rest.
    {"MensalMaioMarcadoAoLadoDoResto", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 5, 100.0, DividendoEResto | Marcado},
    {"MensalDezembroTudo", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, 30.0,
     DividendoEResto | Comum | SemContabilizar | Rateado | Condenado},
};
INSTANTIATE_TEST_SUITE_P(Estradas, CaminhoRetido, ::testing::ValuesIn(kEstradas),
                         [](const ::testing::TestParamInfo<Estrada>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace ledra::teste
