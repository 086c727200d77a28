// The ECD run on a small company: each book form and layout year through the validator, the
// lines the layout fixes, an oracle of the balances, the pre-check's refusals, the stop and the
// settings files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

#include "core/Contabiliza.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "registry/IndicadoresNatureza.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/Manad.h"
#include "taxfiles/RegrasJanelaEcd.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace cp = db::campos;

class Ecd : public EcdTeste {};
using Divisao = EcdTeste::Divisao;

// The error report's line of a balance sheet (J100) that does not close: the point, both
// level-1 totals, the difference and the causes found.
std::string LinhaJ100(const std::string& quando, const std::string& ativo, const std::string& passivo,
                      const std::string& diferenca, const std::vector<std::string>& causas = {}) {
    std::string l = "\t\t\t\t" + MontaTextoMensagem(kMensagemBalancoNaoFecha, quando, ativo, passivo) + " " +
                    MontaTextoMensagem(kMensagemDiferencaBalanco, diferenca);
    for (const auto& c : causas) l += " " + c;
    return l;
}
const std::string kInicio2018 = "no início do período (01/01/2018)";
const std::string kFim2018 = "no fim do período (31/12/2018)";

// The level-1 lines of a file's J100 summed by side, at the start and at the end, in cents (a
// debit positive): {asset start, liabilities and equity start, asset end, liabilities and equity end}.
std::array<long long, 4> PrimeiroNivelJ100(const std::string& arquivo) {
    std::array<long long, 4> t{};
    for (const auto& l : Registros(arquivo, "J100")) {
        const auto f = Campos(l);
        if (f.at(3) != "1") continue;
        const size_t lado = f.at(5) == "A" ? 0 : 1;
        auto centavos = [](std::string v, const std::string& dc) {
            v.erase(v.find(','), 1);
            return (dc == "D" ? 1 : -1) * std::stoll(v);
        };
        t[lado] += centavos(f.at(7), f.at(8));
        t[lado + 2] += centavos(f.at(9), f.at(10));
    }
    return t;
}

TEST_F(Ecd, CadaLivroDe2018PassaNoValidador) {
    MontaEmpresa(2018);
    for (char livro : {'G', 'R', 'A', 'B', 'S'}) {
        SCOPED_TRACE(std::string(1, livro));
        ResultadoEcd r;
        ConfiguracaoEcd c = Configuracao(livro);
        if (livro == 'S') {
            c.SE[5] = 2;
            c.CSCP = "98765432000198";
        }
        const std::string a = Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << Relatorio();
        EXPECT_EQ(r.Mensagem, 1220);
        const auto e = ValidaEcd(a, RamoEcd::Desde2015);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        EXPECT_EQ(Registros(a, "0000").size(), 1u);
        EXPECT_EQ(Campos(Registros(a, "0000")[0]).size(), 20u);
        // The layout tells an SCP's book by 0000 (TIP_ECD 2 and COD_SCP), not by a form of its own.
        EXPECT_TRUE(Tem(a, std::string("|I010|") + (livro == 'S' ? 'G' : livro) + "|7.00|"));
        EXPECT_EQ(Campos(Registros(a, "0000")[0])[17], livro == 'S' ? "98765432000198" : "");
        EXPECT_EQ(Registros(a, "I200").empty(), livro == 'B');
        EXPECT_EQ(Registros(a, "I300").empty(), livro != 'B');
        EXPECT_EQ(Registros(a, "J100").empty(), livro == 'A');
    }
    // No year question for 2018; the run asked the confirmation and the functional currency,
    // the latter with No as its default button.
    EXPECT_FALSE(mensagens.Mostrou(5197));
    bool moeda = false;
    for (const auto& c : mensagens.chamadas)
        if (c.texto == "Identificação de Moeda Funcional (S/N) ?") {
            moeda = true;
            EXPECT_EQ(c.padrao, RespostaNao);
        }
    EXPECT_TRUE(moeda);
}

// The system keeps no balances in a functional currency: answered Yes, the question ends the run
// with 5410 and writes nothing (an earlier file of the same name stays as it was).
TEST_F(Ecd, MoedaFuncionalSimNaoGeraArquivo) {
    MontaEmpresa(2018);
    const auto destino = CaminhoArquivoEcd(*sessao, 'G', 12);
    RaizTemporaria::GravaBytes(destino, "anterior");
    moeda.resposta = RespostaSim;
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5410);
    EXPECT_FALSE(r.Gerado);
    ASSERT_GE(mensagens.chamadas.size(), 2u);
    EXPECT_EQ(mensagens.chamadas[mensagens.chamadas.size() - 2].texto, kPerguntaMoedaFuncional);
    EXPECT_EQ(mensagens.chamadas.back().numero, 5410);
    EXPECT_EQ(LeArquivo(destino), "anterior");
}

// A new company whose chart keeps its equity inside the liability group ("2.3 PATRIMONIO
// LIQUIDO"), as a new user lays it out, its SPED natures never set: what the natures window
// proposes and its Gravar stores reaches I050 as the chart says it, the equity 03.
TEST_F(Ecd, NaturezasPropostasPelaJanelaDeclaramOPatrimonioLiquido) {
    MontaEmpresa(2018);
    for (long c = kAtivo; c <= kMarcada; ++c) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(0.0));
    IndicadoresNatureza janela(*sessao, 2);
    std::vector<std::pair<long, std::optional<int>>> mostrados;
    for (const auto& l : janela.Carrega()) mostrados.emplace_back(l.codigo, l.indicador);
    ASSERT_TRUE(janela.Grava(mostrados));
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << Relatorio();
    EXPECT_TRUE(Tem(a, "|I050|01012018|03|S|2|2.3|2|PATRIMONIO LIQUIDO|")) << Juntos(Registros(a, "I050"));
    std::map<std::string, std::string> naturezas;
    for (const auto& l : Registros(a, "I050")) naturezas[Campos(l)[5]] = Campos(l)[2];
    const std::map<std::string, std::string> esperadas = {
        {"1", "01"}, {"1.1", "01"}, {"1.1.01", "01"}, {"1.1.01.0001", "01"}, {"1.1.01.0002", "01"},
        {"2", "02"}, {"2.1", "02"}, {"2.1.01", "02"}, {"2.1.01.0001", "02"},
        {"2.3", "03"}, {"2.3.01", "03"}, {"2.3.01.0001", "03"},
        {"3", "04"}, {"3.1", "04"}, {"3.1.01", "04"}, {"3.1.01.0001", "04"},
        {"3.2", "04"}, {"3.2.01", "04"}, {"3.2.01.0001", "04"}};
    EXPECT_EQ(naturezas, esperadas);
}

TEST_F(Ecd, LinhasDoDiarioCompleto) {
    MontaEmpresa(2018);
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << Relatorio();
    EXPECT_EQ(r.Arquivo.filename(), "DiarioCompleto_Dez2018.Txt");
    if (std::getenv("LEDRA_MOSTRA_ECD")) std::cout << a;
    EXPECT_TRUE(Tem(a, "|0001|0|"));
    EXPECT_TRUE(Tem(a, "|0007|JUCESP||"));
    EXPECT_TRUE(Tem(a, "|0150|12|CLIENTE 12|01058|12345678000195|||SP||||||"));
    EXPECT_TRUE(Tem(a, "|0180|07|01012018||"));
    EXPECT_TRUE(Registros(a, "0150").size() == 1u);
    EXPECT_TRUE(Tem(a, "|0990|6|"));
    EXPECT_TRUE(Tem(a, "|I050|01012018|01|S|1|1||ATIVO|"));
    EXPECT_TRUE(Tem(a, "|I050|01012018|01|A|4|1.1.01.0001|1.1.01|CAIXA  GERAL|"));
    EXPECT_TRUE(Tem(a, "|I051|1||1.01.01.02.00|"));
    EXPECT_TRUE(Tem(a, "|I052||1101|"));
    EXPECT_TRUE(Tem(a, "|I100|02012018|01.001|ADMINISTRACAO 01.001|"));
    EXPECT_EQ(a.find("CONTA MARCADA"), std::string::npos);
    // January: the opening balances and the month's movement.
    EXPECT_TRUE(Tem(a, "|I150|01012018|31012018|"));
    EXPECT_TRUE(Tem(a, "|I155|1.1.01.0001||1000,00|D|1500,00|300,00|2200,00|D|"));
    EXPECT_TRUE(Tem(a, "|I155|3.1.01.0001|01.001|0,00|C|0,00|1000,00|1000,00|C|"));
    EXPECT_TRUE(Tem(a, "|I200|20180105|05012018|1500,00|N||"));
    EXPECT_TRUE(Tem(a, "|I250|3.1.01.0001|01.001|1000,00|C|20180105||VENDA A VISTA NF 123|12|"));
    EXPECT_TRUE(Tem(a, "|I250|1.1.01.0001||1500,00|D|20180105||VENDA A VISTA NF 123|12|"));
    // The flip: the negative remainder is a credit item; the row's I155 carries it on both sides.
    EXPECT_TRUE(Tem(a, "|I200|20180303|03032018|100,01|N||"));
    EXPECT_TRUE(Tem(a, "|I250|3.1.01.0001|00.000|0,01|C|20180303||VENDA A VISTA NF 123||"));
    EXPECT_TRUE(Tem(a, "|I250|3.1.01.0001|00.000|5,00|D|20180304||VENDA A VISTA NF 123||"));
    EXPECT_TRUE(Tem(a, "|I155|3.1.01.0001|00.000|0,00|C|5,00|0,01|4,99|D|"));
    // The closing: its own day identifier, then I350/I355 and block J.
    EXPECT_TRUE(Tem(a, "|I200|20181231A|31122018|1694,99|E||"));
    EXPECT_TRUE(Tem(a, "|I350|31122018|"));
    EXPECT_TRUE(Tem(a, "|I355|3.1.01.0001|01.001|944,99|C|"));
    EXPECT_TRUE(Tem(a, "|I355|3.1.01.0001|00.000|4,99|D|"));
    EXPECT_TRUE(Tem(a, "|I355|3.2.01.0001||300,00|D|"));
    EXPECT_TRUE(Tem(a, "|J005|01012018|31122018|1||"));
    EXPECT_TRUE(Tem(a, "|J100|TG.1|T|1||A|ATIVO|1000,00|D|2340,00|D||"));
    EXPECT_TRUE(Tem(a, "|J100|1101|D|3|11|A|DISPONIVEL|1000,00|D|2340,00|D||"));
    EXPECT_TRUE(Tem(a, "|J150|TG.3|T|1||RESULTADO|1090,00|C|R||"));
    EXPECT_TRUE(Tem(a, "|J150|3101|D|3|31|RECEITA BRUTA|1390,00|C|R||"));
    EXPECT_TRUE(Tem(a, "|J930|JOSE DA SILVA|12345678909|DIRETOR|205|||||||N|"));
    // The totals are the file's line count.
    const std::string total = std::to_string(Linhas(a).size());
    EXPECT_EQ(Campos(Registros(a, "I030")[0])[4], total);
    EXPECT_EQ(Campos(Registros(a, "J900")[0])[5], total);
    EXPECT_TRUE(Tem(a, "|9999|" + total + "|"));
    // No byte of the C1 range; the history's quote became a blank.
    for (unsigned char b : a) EXPECT_FALSE(b >= 0x80 && b <= 0x9F);
}

// The balances of the file against what the chart holds: the I155 closings of each month summed
// over an account's centre rows, J100 at the end of the range, J150 the closing amounts.
TEST_F(Ecd, SaldosDoArquivoConferemComOPlano) {
    MontaEmpresa(2018);
    const std::string a = Gera(Configuracao('G'));
    ASSERT_FALSE(a.empty()) << Relatorio();
    Sessao& s = *sessao;
    std::map<std::pair<std::string, int>, double> fechamento;
    int mes = 0;
    for (const auto& l : Linhas(a)) {
        const auto f = Campos(l);
        if (f[0] == "I150") mes = std::stoi(f[1].substr(2, 2));
        if (f[0] == "I155") {
            std::string t = f[7];
            t[t.find(',')] = '.';
            const double v = std::stod(t);
            fechamento[{f[1], mes}] += f[8] == "D" ? v : -v;
        }
    }
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("Conta");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        if (p.Campo(cp::Plano::Tipo).ComoTexto() != "A" || p.Campo(cp::Plano::Deletado).ComoTexto() == "S") continue;
        CarregaMesesConta(s, 12);
        const std::string conta = p.Campo(cp::Plano::Conta).ComoTexto();
        const bool devedora = p.Campo(cp::Plano::Natureza).ComoTexto() == "D";
        for (int m = 1; m <= 12; ++m) {
            const double esperado = Arredondado(devedora ? s.SaldoAcumuladoMes[m] : -s.SaldoAcumuladoMes[m], 2);
            auto it = fechamento.find({conta, m});
            const double achado = it == fechamento.end() ? 0 : Arredondado(it->second, 2);
            EXPECT_DOUBLE_EQ(achado, esperado) << conta << " mês " << m;
        }
    }
    for (const auto& l : Registros(a, "J150")) {
        const auto f = Campos(l);
        const std::string conta = f[1] == "TG.3" ? "3" : f[1] == "31" ? "3.1" : f[1] == "32" ? "3.2" : f[1] == "3101" ? "3.1.01" : "3.2.01";
        ASSERT_TRUE(LocalizaConta(s, db::Valor(conta), 1, true));
        CarregaMesesConta(s, 12);
        EXPECT_EQ(f[6], Format(std::fabs(s.SaldoMes[12]), "0.00")) << l;
    }
}

TEST_F(Ecd, AnosAnterioresEModoFCONT) {
    struct Caso {
        int ano;
        bool fcont;
        size_t campos0000;
        const char* i010;
    };
    for (const Caso& c : {Caso{2012, false, 11, "|I010|G|1.00|"}, Caso{2013, false, 16, "|I010|G|2.00|"},
                          Caso{2014, false, 18, "|I010|G|3.00|"}, Caso{2016, true, 11, "|I010|G|1.00|"}}) {
        SCOPED_TRACE(c.ano);
        MontaEmpresa(c.ano);
        ConfiguracaoEcd cfg = Configuracao('G');
        cfg.ModoFCONT = c.fcont;
        ResultadoEcd r;
        const std::string a = Gera(cfg, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        EXPECT_EQ(mensagens.Mostrou(5197), !c.fcont);
        const auto e = ValidaEcd(a, RamoDoAno(c.ano, c.fcont));
        EXPECT_TRUE(e.empty()) << Juntos(e);
        EXPECT_EQ(Campos(Registros(a, "0000")[0]).size(), c.campos0000);
        EXPECT_TRUE(Tem(a, c.i010));
        if (c.ano == 2012) {
            EXPECT_TRUE(Tem(a, "|J930|MARIA CONTADORA|98765432100|CONTADOR|900|SP123456|N|"));
        }
        if (c.ano == 2013) {
            EXPECT_TRUE(Tem(a, "|I051|10||1.01.01.02.00|"));
        }
        mensagens.Limpa();
    }
}

TEST_F(Ecd, AnoForaDoLeiauteSoComSim) {
    MontaEmpresa(2025);
    mensagens.respostas = {RespostaSim, RespostaNao};  // 1219, then 5197
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5197);
    EXPECT_FALSE(std::filesystem::exists(CaminhoArquivoEcd(*sessao, 'G', 12)));
}

// Each fault of the journal or the chart stops the run with its report line and no file.
TEST_F(Ecd, PreVerificacaoRecusaSemArquivo) {
    struct Caso {
        const char* nome;
        std::function<void(EcdTeste&)> planta;
        int mensagem;
    };
    const std::vector<Caso> casos{
        {"conta marcada", [](EcdTeste& t) { t.DefinePlano(kAluguel, cp::Plano::Deletado, db::Valor("S")); }, 10955},
        {"conta sintética", [](EcdTeste& t) { t.DefinePlano(kBanco, cp::Plano::Tipo, db::Valor("S")); }, 1155},
        {"lado vazio", [](EcdTeste& t) { t.DefineLancamento(t.lancamentos[0], cp::Lancamentos::DebCred, db::Valor("")); }, 10959},
        {"centro sem cadastro", [](EcdTeste& t) {
             db::Tabela& c = *t.sessao->Fonte.TabCentrosLancamento;
             c.AddNew();
             c.Define(cp::CentrosLan::Lancamento, db::Valor(t.lancamentos[4]));
             c.Define(cp::CentrosLan::Lado, db::Valor("D"));
             c.Define(cp::CentrosLan::Centro, db::Valor("09.999"));
             c.Define(cp::CentrosLan::Valor, db::Valor(250.0));
             c.Update();
         }, 1101},
        {"rateio negativo", [](EcdTeste& t) {
             db::Tabela& c = *t.sessao->Fonte.TabCentrosLancamento;
             c.Index("PrimaryKey");
             c.Seek("=", {db::Valor(t.lancamentos[0]), db::Valor("C"), db::Valor("01.002")});
             c.Edit();
             c.Define(cp::CentrosLan::Valor, db::Valor(-500.0));
             c.Update();
         }, 1126},
        {"sem histórico", [](EcdTeste& t) {
             t.DefineLancamento(t.lancamentos[1], cp::Lancamentos::HstDebi1, db::Valor(" "));
             t.DefineLancamento(t.lancamentos[1], cp::Lancamentos::HstDebi2, db::Valor(""));
         }, 1132},
        {"lado sem rateio", [](EcdTeste& t) {
             db::Tabela& c = *t.sessao->Fonte.TabCentrosLancamento;
             c.Index("PrimaryKey");
             const long r = t.lancamentos[3];
             c.Seek("=", {db::Valor(r)});
             while (!c.NoMatch() && !c.Eof() && c.Campo(cp::CentrosLan::Lancamento).ComoLong() == r) {
                 c.Delete();
                 c.MoveNext();
             }
         }, 5192},
        {"superior marcada", [](EcdTeste& t) { t.DefinePlano(kFornecedores, cp::Plano::Deletado, db::Valor("S")); }, 5193},
        {"natureza da superior", [](EcdTeste& t) { t.DefinePlano(kLucros, cp::Plano::NaturezaSped, db::Valor(2.0)); }, 5194},
        {"ativo no nível 3", [](EcdTeste& t) { t.Conta(21, "1.1.02", "APLICACOES", "A", "D", 1); }, 5199},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MontaEmpresa(2018);
        c.planta(*this);
        ResultadoEcd r;
        EXPECT_EQ(Gera(Configuracao('G'), &r), "");
        EXPECT_EQ(r.Mensagem, 5191);
        EXPECT_GE(r.Problemas, 1);
        EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
        const std::string rel = texto::DeWindows1252(Relatorio());
        EXPECT_NE(rel.find(MontaTextoMensagem(c.mensagem)), std::string::npos) << rel;
        EXPECT_EQ(rel.rfind(MontaTextoMensagem(5190), 0), 0u) << rel;
        // a nature's line says where the natures are set
        if (c.mensagem == 5194) { EXPECT_NE(rel.find("(as naturezas se definem em Configuração > Naturezas)"), std::string::npos) << rel; }
    }
}

TEST_F(Ecd, MesSemSaldos) {
    // A company that starts in March: a range from February has a month without any balance.
    Abre(2018);
    Conta(kAtivo, "1", "ATIVO", "S", "D", 1);
    Conta(kCirculante, "1.1", "ATIVO CIRCULANTE", "S", "D", 1);
    Conta(kDisponivel, "1.1.01", "DISPONIVEL", "S", "D", 1);
    Conta(kCaixa, "1.1.01.0001", "CAIXA", "A", "D", 1);
    Conta(kBanco, "1.1.01.0002", "BANCO", "A", "D", 1);
    Lancamento(3, 1, 1, "A", kCaixa, kBanco, 10);
    Contabiliza();
    ConfiguracaoEcd c = Configuracao('G');
    c.Apuracao = false;  // no closing in these months
    c.MesInicial = 2;
    c.MesFinal = 2;
    ResultadoEcd r;
    EXPECT_EQ(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 1191);  // February has no posted entry
    c.MesFinal = 3;
    EXPECT_EQ(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 5195);
    EXPECT_TRUE(mensagens.Mostrou(5195));
    c.MesInicial = 3;
    EXPECT_NE(Gera(c, &r), "");
}

TEST_F(Ecd, ArquivoDREDoUsuario) {
    MontaEmpresa(2018);
    ConfiguracaoEcd c;
    ResultadoEcd r;

    // The user's statement file: a bad line stops the run, a good file gives its J150 lines.
    c = Configuracao('G');
    c.DREUsuario = true;
    const auto dre = CaminhoArquivoDRE(*sessao, 2018, 12);
    RaizTemporaria::GravaBytes(dre, "|J150|TROB|T|1||RECEITA OPERACIONAL BRUTA|1500,00|C|R||\r\n\r\n|J150|ROB1|X|2|TROB|SUB|1,00|C|R||\r\n");
    EXPECT_EQ(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 5196);
    EXPECT_EQ(mensagens.chamadas.back().textos[0], "3");
    RaizTemporaria::GravaBytes(dre, "|J150|TROB|T|1||RECEITA \x93" "BRUTA\x94|1500,00|C|R||\r\n|J150|ROB1|D|2|TROB|SUB-TOTAL 1|1500,00|C|R||\r\n");
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_TRUE(Tem(a, "|J150|TROB|T|1||RECEITA  BRUTA |1500,00|C|R||"));
    EXPECT_EQ(Registros(a, "J150").size(), 2u);
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty());
    std::filesystem::remove(dre);
    EXPECT_EQ(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 24);
    EXPECT_TRUE(mensagens.Mostrou(24));
}

TEST_F(Ecd, ParadaDeixaOArquivoAnterior) {
    MontaEmpresa(2018);
    const auto destino = CaminhoArquivoEcd(*sessao, 'G', 12);
    RaizTemporaria::GravaBytes(destino, "anterior");
    ControleExecucao controle;
    controle.Parar = true;
    const ResultadoEcd r = GeraEcd(*sessao, Configuracao('G'), &controle);
    EXPECT_EQ(r.Mensagem, 2319);
    EXPECT_EQ(LeArquivo(destino), "anterior");
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(destino.parent_path()))
        if (e.path().filename().string().find("DiarioCompleto") != std::string::npos) ++n;
    EXPECT_EQ(n, 1u);
}

// A progress window whose event pump runs a step of the test, and that tells each text drawn.
class ProgressoComPasso : public ProgressoRoteiro {
public:
    std::function<void(int)> passo;
    std::function<void(std::string_view)> aoAtualizar;
    int vezes = 0;
    void ProcessaEventos() override {
        ProgressoRoteiro::ProcessaEventos();
        if (passo) passo(++vezes);
    }
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (aoAtualizar) aoAtualizar(texto);
    }
};

// While another station runs a process on the company, the run without a stop flag is refused at
// once; with one it waits in the progress window (Esc gives up), and goes on when the other ends.
// Nothing is written while it cannot go on.
TEST_F(Ecd, OutraEstacaoComATravaRecusaOuEspera) {
    MontaEmpresa(2018);
    auto outra = OutraEstacao();
    TravaEscrita daOutra = TomaTravaEscrita(*outra);
    ASSERT_TRUE(daOutra);
    const auto destino = CaminhoArquivoEcd(*sessao, 'G', 12);
    RaizTemporaria::GravaBytes(destino, "anterior");
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5293);
    EXPECT_TRUE(mensagens.Mostrou(5293));
    EXPECT_EQ(LeArquivo(destino), "anterior");

    ProgressoComPasso barra;
    sessao->BarraProgresso = &barra;
    ControleExecucao esc;
    barra.passo = [&](int vez) {
        if (vez == 2) esc.Parar = true;
    };
    mensagens.Limpa();
    r = GeraEcd(*sessao, Configuracao('G'), &esc);
    EXPECT_EQ(r.Mensagem, 5294);
    EXPECT_TRUE(mensagens.Mostrou(5294));
    EXPECT_EQ(LeArquivo(destino), "anterior");

    ControleExecucao controle;
    barra.vezes = 0;
    barra.passo = [&](int vez) {
        if (vez == 2) daOutra.Libera();
    };
    r = GeraEcd(*sessao, Configuracao('G'), &controle);
    EXPECT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_NE(LeArquivo(destino), "anterior");
    sessao->BarraProgresso = nullptr;
}

// The file is one state of the books: an entry posted by another station while the file is being
// written (after the run has read the chart's balances) goes in, and does not reach the journal
// items of that file, so each account's I155 movement of a month is the sum of its I250 items.
TEST_F(Ecd, LancamentoDeOutraEstacaoNoMeioDoArquivo) {
    MontaEmpresa(2018);
    std::unique_ptr<Sessao> outra = OutraEstacao();
    ProgressoComPasso barra;
    sessao->BarraProgresso = &barra;
    bool tentou = false, gravou = false;
    barra.aoAtualizar = [&](std::string_view texto) {
        if (tentou || texto != "BLOCO I150 - Saldos Periódicos") return;
        tentou = true;
        std::swap(sessao, outra);
        try {
            db::Transacao tr(*sessao->Conexao);
            const long reg = Lancamento(6, 10, 1, "A", kBanco, kFornecedor, 777);
            db::Tabela& t = *sessao->Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(reg)});
            FalhaSaldos falha;
            if (ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) {
                tr.Confirma();
                gravou = true;
            }
        } catch (const db::ErroBanco&) {
        }
        std::swap(sessao, outra);
    };
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    sessao->BarraProgresso = nullptr;
    ASSERT_TRUE(tentou);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_TRUE(gravou);
    EXPECT_EQ(a.find("|777,00|"), std::string::npos);
    // (account, centre, month) -> debits and credits, from the I155 lines and from the I250 items.
    using Chave = std::tuple<std::string, std::string, int>;
    std::map<Chave, std::pair<double, double>> saldos, itens;
    auto valor = [](std::string t) {
        t[t.find(',')] = '.';
        return std::stod(t);
    };
    int mes = 0;
    for (const auto& l : Linhas(a)) {
        const auto f = Campos(l);
        if (f[0] == "I150") mes = std::stoi(f[1].substr(2, 2));
        if (f[0] == "I200") mes = std::stoi(f[2].substr(2, 2));
        if (f[0] == "I155") {
            auto& v = saldos[{f[1], f[2], mes}];
            v.first += valor(f[5]);
            v.second += valor(f[6]);
        }
        if (f[0] == "I250") {
            auto& v = itens[{f[1], f[2], mes}];
            (f[4] == "D" ? v.first : v.second) += valor(f[3]);
        }
    }
    ASSERT_FALSE(itens.empty());
    for (const auto& [chave, v] : itens) {
        SCOPED_TRACE(std::get<0>(chave) + " " + std::get<1>(chave) + " mês " + std::to_string(std::get<2>(chave)));
        const auto it = saldos.find(chave);
        ASSERT_NE(it, saldos.end());
        EXPECT_NEAR(it->second.first, v.first, 0.005);
        EXPECT_NEAR(it->second.second, v.second, 0.005);
    }
}

// A debit-only line without its credit: the day no longer balances, and neither does the balance
// sheet, by the same amount; the last text names both.
TEST_F(Ecd, DiaDesigualVaiAoRelatorio) {
    MontaEmpresa(2018);
    Lancamento(6, 9, 1, "D", kBanco, 0, 10);
    Contabiliza(6, 6);
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.Mensagem, kMensagemArquivoComProblemasEcd);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              MontaTextoMensagem(kMensagemArquivoComProblemasEcd,
                                 "há dias em que os débitos diferem dos créditos e o balanço patrimonial (J100) não fecha"));
    EXPECT_TRUE(mensagens.Mostrou(204));
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    EXPECT_NE(relatorio.find("Débitos do dia 9/"), std::string::npos);
    EXPECT_NE(relatorio.find(LinhaJ100(kFim2018, "2.350,00 D", "2.340,00 C", "10,00") + "\r\n"), std::string::npos)
        << relatorio;
    EXPECT_FALSE(ValidaEcd(a, RamoEcd::Desde2015).empty());
}

// The validator refuses planted faults.
TEST_F(Ecd, ValidadorRecusaFalhasPlantadas) {
    MontaEmpresa(2018);
    const std::string a = Gera(Configuracao('G'));
    ASSERT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty());
    auto troca = [&](const std::string& de, const std::string& para) {
        std::string b = a;
        const auto p = b.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        if (p != std::string::npos) b.replace(p, de.size(), para);
        return b;
    };
    EXPECT_FALSE(ValidaEcd(troca("|VENDA A VISTA NF 123|12|", "|VENDA | NF 123|12|"), RamoEcd::Desde2015).empty());
    EXPECT_FALSE(ValidaEcd(troca("|I200|20180105|05012018|1500,00|", "|I200|20180105|05012018|1500,01|"), RamoEcd::Desde2015).empty());
    EXPECT_FALSE(ValidaEcd(troca("|I155|1.1.01.0001||1000,00|D|1500,00|300,00|2200,00|D|",
                                 "|I155|1.1.01.0001||1000,00|D|1500,01|300,01|2200,00|D|"),
                           RamoEcd::Desde2015).empty());
    EXPECT_FALSE(ValidaEcd(troca("|9900|I155|", "|9900|I15X|"), RamoEcd::Desde2015).empty());
    // IDENT_MF "S" without the functional currency's I020 and balances
    const std::string abertura = Registros(a, "0000")[0];
    ASSERT_EQ(abertura.substr(abertura.size() - 5), "|N|N|");
    EXPECT_FALSE(ValidaEcd(troca(abertura, abertura.substr(0, abertura.size() - 4) + "S|N|"), RamoEcd::Desde2015).empty());
    const auto i150 = Registros(a, "I150");
    std::string semMes = a;
    const auto p = semMes.find("|I150|01022018|");
    const auto q = semMes.find("|I150|01032018|");
    semMes.erase(p, q - p);
    EXPECT_FALSE(ValidaEcd(semMes, RamoEcd::Desde2015).empty());
}

// Every box of I030 and of the signatories filled with a text its check keeps as it is.
ConfiguracaoEcd CaixasPreenchidas() {
    ConfiguracaoEcd c;
    for (size_t i = 0; i < c.I030.size(); ++i) c.I030[i] = "I030 " + std::to_string(i);
    for (size_t i = 0; i < c.J930.size(); ++i) c.J930[i] = "J930 " + std::to_string(i);
    // the boxes with a form of their own: dates, documents, the CRC's state
    for (size_t i : {3, 4, 7}) c.I030[i] = "0" + std::to_string(i) + "012018";
    for (size_t i : {14, 19, 24}) c.J930[i] = std::to_string(i) + "122018";
    for (size_t i : {1, 6, 26, 31}) c.J930[i] = "12345678909";
    for (size_t i : {12, 17, 22}) c.J930[i] = "SP";
    for (size_t i : {3, 8, 28}) c.J930[i] = std::to_string(100 + i);  // COD_ASSIN: 3 characters
    c.I030[2] = "35212345678";  // the NIRE: 11 digits
    return c;
}

TEST_F(Ecd, ConfiguracoesIdaEVolta) {
    Abre(2018);
    Sessao& s = *sessao;
    ConfiguracaoEcd c = CaixasPreenchidas();
    c.Situacao = true;
    c.SE = {3, 2, 1, 1, 1, 0};
    c.CodigoMunicipio = "1200013";
    c.NomeMunicipio = "ACRELANDIA";
    c.Contas = {};
    c.Hash = "ABC";
    c.Consolidadas = true;
    c.Responsavel2 = true;
    c.PlanoReferencial = 9;
    c.Registros0007 = {{"I030 5", "I030 6"}};
    c.LivrosI012 = {{"1", "DIARIO AUXILIAR", "0", ""}, {"2", "DIARIO AUXILIAR DE VENDAS", "0", ""}};
    ASSERT_TRUE(GravaConfiguracoes(s, c));
    EXPECT_FALSE(std::filesystem::exists(CaminhoRegistro0007(s)));
    EXPECT_EQ(LeArquivo(CaminhoRegistroI012(s)), "1|DIARIO AUXILIAR|0||\r\n2|DIARIO AUXILIAR DE VENDAS|0||\r\n");
    const auto linhas = texto::LeArquivoTexto(CaminhoConfiguracaoEcd(s)).linhas;
    ASSERT_EQ(linhas.size(), 59u);
    EXPECT_EQ(linhas[23], " ");  // the empty account list
    EXPECT_EQ(linhas[27], " 2");
    ConfiguracaoEcd d;
    LeConfiguracoes(s, d);
    EXPECT_EQ(d.I030, c.I030);
    EXPECT_EQ(d.J930, c.J930);
    EXPECT_EQ(d.SE, c.SE);
    EXPECT_TRUE(d.Situacao);
    EXPECT_EQ(d.CodigoMunicipio, "12-00013");
    EXPECT_EQ(d.NomeMunicipio, "ACRELANDIA");
    EXPECT_TRUE(d.Contas.empty());
    EXPECT_EQ(d.Hash, "ABC");
    EXPECT_TRUE(d.Consolidadas);
    EXPECT_FALSE(d.Responsavel1);
    EXPECT_TRUE(d.Responsavel2);
    EXPECT_EQ(d.PlanoReferencial, 9);
    EXPECT_EQ(d.LivrosI012, c.LivrosI012);
    EXPECT_EQ(d.Registros0007.size(), 1u);
    // Three 0007 rows: the file holds them all and wins over lines 6 and 7.
    c.Registros0007 = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
    c.Contas = {"1.1.01", "1.1.02"};
    ASSERT_TRUE(GravaConfiguracoes(s, c));
    LeConfiguracoes(s, d);
    EXPECT_EQ(d.Registros0007, c.Registros0007);
    EXPECT_EQ(d.I030[5], "A");
    EXPECT_EQ(d.Contas, c.Contas);
    // An older, shorter file empties what its missing lines would give.
    RaizTemporaria::GravaBytes(CaminhoConfiguracaoEcd(s), "um\r\ndois\r\n");
    LeConfiguracoes(s, d);
    EXPECT_EQ(d.I030[0], "um");
    EXPECT_EQ(d.I030[2], "");
    EXPECT_EQ(d.PlanoReferencial, 0);
}

// A line break or a tab typed or pasted into a box is saved as blanks, and a bar as a blank where
// the line joins fields with "|": every other box reads back as it was saved, the settings file
// keeps its 59 lines and the lists their rows.
TEST_F(Ecd, QuebraDeLinhaNumaCaixaNaoMoveAsOutras) {
    Abre(2018);
    Sessao& s = *sessao;
    ConfiguracaoEcd base = CaixasPreenchidas();
    base.Situacao = true;
    base.SE = {3, 1, 1, 1, 1, 0};  // the SCP kind (5) is chosen for each run
    base.CodigoMunicipio = "12-00013";
    base.NomeMunicipio = "ACRELANDIA";
    base.Contas = {"1.1.01", "1.1.02"};
    base.Hash = "ABC";
    base.Consolidadas = true;
    base.Responsavel1 = true;
    base.PlanoReferencial = 4;
    base.Registros0007 = {{"I030 5", "I030 6"}, {"JUCESP", "123"}};
    base.LivrosI012 = {{"1", "DIARIO AUXILIAR", "0", "HASH1"}, {"2", "DIARIO DE VENDAS", "1", "HASH2"}};
    base.I012 = base.LivrosI012[0];
    auto salvo = [](const ConfiguracaoEcd& c) {
        return std::tie(c.I030, c.J930, c.I012, c.Situacao, c.SE, c.CodigoMunicipio, c.NomeMunicipio, c.Contas,
                        c.Hash, c.Consolidadas, c.Responsavel1, c.Responsavel2, c.PlanoReferencial, c.Registros0007,
                        c.LivrosI012);
    };
    {
        ASSERT_TRUE(GravaConfiguracoes(s, base));
        ConfiguracaoEcd d;
        LeConfiguracoes(s, d);
        ASSERT_TRUE(salvo(d) == salvo(base));  // the values of the cases read back as they are
    }
    struct Caso {
        const char* caixa;
        std::function<void(ConfiguracaoEcd&, const std::string&)> poe;
        std::string digitado, lido;
    };
    const std::vector<Caso> casos{
        {"e-mail do signatário", [](ConfiguracaoEcd& c, const std::string& t) { c.J930[10] = t; }, "a\r\nx@y.com",
         "a  x@y.com"},
        {"nome do signatário", [](ConfiguracaoEcd& c, const std::string& t) { c.J930[0] = t; }, "JOSE\nDA SILVA",
         "JOSE DA SILVA"},
        {"nome do signatário do J932", [](ConfiguracaoEcd& c, const std::string& t) { c.J930[25] = t; }, "ANA\rLIMA",
         "ANA LIMA"},
        {"natureza do livro", [](ConfiguracaoEcd& c, const std::string& t) { c.I030[1] = t; }, "DIARIO\tGERAL",
         "DIARIO GERAL"},
        {"hash", [](ConfiguracaoEcd& c, const std::string& t) { c.Hash = t; }, "AB\nCD", "AB CD"},
        {"município", [](ConfiguracaoEcd& c, const std::string& t) { c.NomeMunicipio = t; }, "RIO|BRANCO\r\n",
         "RIO BRANCO  "},
        {"conta do I015", [](ConfiguracaoEcd& c, const std::string& t) { c.Contas[0] = t; }, "1.1\n01|", "1.1 01 "},
        {"instituição do 0007, linha 2",
         [](ConfiguracaoEcd& c, const std::string& t) { c.Registros0007[1][0] = t; }, "JUCESP\r\nSP|X", "JUCESP  SP X"},
        {"natureza do I012, linha 2", [](ConfiguracaoEcd& c, const std::string& t) { c.LivrosI012[1][1] = t; },
         "DIARIO|AUX\nVENDAS", "DIARIO AUX VENDAS"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caixa);
        ConfiguracaoEcd c = base;
        k.poe(c, k.digitado);
        ASSERT_TRUE(GravaConfiguracoes(s, c));
        EXPECT_EQ(texto::LeArquivoTexto(CaminhoConfiguracaoEcd(s)).linhas.size(), 59u);
        EXPECT_EQ(texto::LeArquivoTexto(CaminhoRegistro0007(s)).linhas.size(), 2u);
        EXPECT_EQ(texto::LeArquivoTexto(CaminhoRegistroI012(s)).linhas.size(), 2u);
        ConfiguracaoEcd esperado = base;
        k.poe(esperado, k.lido);
        ConfiguracaoEcd d;
        LeConfiguracoes(s, d);
        EXPECT_TRUE(salvo(d) == salvo(esperado));
        EXPECT_EQ(d.J930, esperado.J930);
        EXPECT_EQ(d.I030, esperado.I030);
        EXPECT_EQ(d.Registros0007, esperado.Registros0007);
        EXPECT_EQ(d.LivrosI012, esperado.LivrosI012);
        EXPECT_EQ(d.Contas, esperado.Contas);
        EXPECT_EQ(d.NomeMunicipio, esperado.NomeMunicipio);
        EXPECT_EQ(d.Hash, esperado.Hash);
    }
    // The box keeps, once left, what the file will hold.
    EXPECT_EQ(ConfereCaixaEcd(s, CaixaEcd::J930, 10, "a\r\nx@y.com"), "a  x@y.com");
    EXPECT_EQ(ConfereCaixaEcd(s, CaixaEcd::I030, 1, "DIARIO\tGERAL"), "DIARIO GERAL");
}

// A company that closes its result every quarter: revenue in the first month of each quarter,
// rent in the second, the closing (batch 992) in the third.
class EcdTrimestral : public EcdTeste {
protected:
    void SetUp() override {
        Abre(2018);
        ContasAteReceitas();
        Conta(kReceitaBruta, "3.1.01", "RECEITA BRUTA", "S", "C", 4);
        Conta(kVendas, "3.1.01.0001", "VENDAS", "A", "C", 4);
        Conta(kDespesas, "3.2", "DESPESAS", "S", "D", 4);
        Conta(kAdministrativas, "3.2.01", "DESPESAS ADMINISTRATIVAS", "S", "D", 4);
        Conta(kAluguel, "3.2.01.0001", "ALUGUEL", "A", "D", 4);
        for (int q = 1; q <= 4; ++q) {
            const int fim = 3 * q;
            Lancamento(fim - 2, 10, 1, "A", kCaixa, kVendas, 1000.0 * q);
            Lancamento(fim - 1, 10, 1, "A", kAluguel, kCaixa, 100.0 * q);
            CapaApuracao(fim, 28);
            Lancamento(fim, 28, kLoteApuracaoEcd, "A", kVendas, kLucros, 1000.0 * q);
            Lancamento(fim, 28, kLoteApuracaoEcd, "A", kLucros, kAluguel, 100.0 * q);
        }
        Contabiliza();
        for (int q = 1; q <= 4; ++q) {
            const int apur = db::PosicaoMesPlano(3 * q, db::ColunaMes::Apuracao);
            for (long c : {kVendas, kReceitaBruta, kReceitas}) DefinePlano(c, apur, db::Valor(1000.0 * q));
            for (long c : {kAluguel, kAdministrativas, kDespesas}) DefinePlano(c, apur, db::Valor(100.0 * q));
            DefinePlano(kResultado, apur, db::Valor(900.0 * q));
        }
    }
};

TEST_F(EcdTrimestral, UmI350PorApuracaoEJ150DoPeriodo) {
    ResultadoEcd r;
    ConfiguracaoEcd anual = Configuracao('G');
    anual.I030[7] = "28122018";  // the fiscal year ends on the last closing
    const std::string a = Gera(anual, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    std::vector<std::string> datasE, datasI350;
    for (const auto& l : Registros(a, "I200"))
        if (Campos(l)[4] == "E") datasE.push_back(Campos(l)[2]);
    for (const auto& l : Registros(a, "I350")) datasI350.push_back(Campos(l)[1]);
    EXPECT_EQ(datasI350, (std::vector<std::string>{"28032018", "28062018", "28092018", "28122018"}));
    EXPECT_EQ(datasI350, datasE);
    // Each closing's I355 carries that quarter's amounts; the statement sums the year's.
    EXPECT_TRUE(Tem(a, "|I355|3.1.01.0001||1000,00|C|"));
    EXPECT_TRUE(Tem(a, "|I355|3.1.01.0001||4000,00|C|"));
    auto soma = [&](const std::string& conta) {
        double t = 0;
        for (const auto& l : Registros(a, "I355")) {
            const auto f = Campos(l);
            if (f[1] != conta) continue;
            std::string v = f[3];
            v[v.find(',')] = '.';
            t += (f[4] == "C" ? 1 : -1) * std::stod(v);
        }
        return Format(t, "0.00");
    };
    EXPECT_EQ(soma("3.1.01.0001"), "10000,00");
    EXPECT_EQ(soma("3.2.01.0001"), "-1000,00");
    EXPECT_TRUE(Tem(a, "|J150|3101|D|3|31|RECEITA BRUTA|10000,00|C|R||"));
    EXPECT_TRUE(Tem(a, "|J150|3201|D|3|32|DESPESAS ADMINISTRATIVAS|1000,00|D|D||"));
    EXPECT_TRUE(Tem(a, "|J150|TG.3|T|1||RESULTADO|9000,00|C|R||"));
    // A range of the second half takes its two closings.
    ConfiguracaoEcd c = anual;
    c.MesInicial = 7;
    const std::string b = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_EQ(Registros(b, "I350").size(), 2u);
    EXPECT_TRUE(Tem(b, "|J150|3101|D|3|31|RECEITA BRUTA|7000,00|C|R||"));
}

// A period that starts the month after a closing adds its opening up too: a revenue typed in
// batch 995 after March's closing leaves the balance sheet of 1 April short of it, and its line
// names the account, its total and that closing, and what the closing made again does with it:
// dated after that closing's day, which is not the year's last, it comes back after its result and
// falls in June's.
TEST_F(EcdTrimestral, InicioDepoisDeUmaApuracaoSomado) {
    LancamentoAposApuracao(3, 31, kCaixa, kVendas, 25);
    ConfiguracaoEcd c = Configuracao('G');
    c.MesInicial = 4;
    c.MesFinal = 6;
    ResultadoEcd r;
    Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_EQ(r.Mensagem, kMensagemArquivoComProblemasEcd);
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    EXPECT_NE(relatorio.find(LinhaJ100("no início do período (01/04/2018)", "925,00 D", "900,00 C", "25,00",
                                       {"Contas de resultado com saldo de lançamentos do lote 995 (após apuração) "
                                        "do mês da apuração de 28/03/2018: 3.1.01.0001 (25,00 C); somam 25,00 C. "
                                        "Desfaça a apuração (Processo > Apuração de resultado, aba Desapuração) e "
                                        "responda Sim quando o programa oferecer reter os lançamentos do lote 995 "
                                        "(após apuração) do mês; depois faça de novo, na ordem, as apurações "
                                        "desfeitas: a deste mês os traz de volta no lote 995, depois do resultado, e "
                                        "eles entram no resultado da apuração seguinte, a de 28/06/2018. Não os "
                                        "digite num lote comum: eles voltariam duas vezes."}) +
                             "\r\n"),
              std::string::npos)
        << relatorio;
}

// The same revenue after December's closing, the year closed by the padlock as the closings leave
// it: December cannot be opened to take it into an ordinary batch while 28/09 stands, so the cause
// gives the whole way, every closing undone and made again in order, the revenue in an ordinary
// batch before December's.
TEST_F(EcdTrimestral, FimDoAnoFechadoDaOCaminhoInteiro) {
    // Every month closed, as the closings' runs leave the padlock stored.
    namespace F = db::campos::Fechamento;
    db::Tabela& f = *sessao->TabFechamento;
    f.Index("PrimaryKey");
    f.Seek("=", {db::Valor(sessao->FonteAtual), db::Valor(2018), db::Valor(0)});
    if (f.NoMatch()) {
        f.AddNew();
        f.Define(F::Empresa, db::Valor(sessao->FonteAtual));
        f.Define(F::Ano, db::Valor(2018));
        f.Define(F::Moeda, db::Valor(0));
    } else {
        f.Edit();
    }
    f.Define(F::Meses, db::Valor(std::string(12, 'S')));
    f.Update();
    for (int m = 1; m <= 12; ++m) sessao->MesesFechados[static_cast<size_t>(m)] = true;
    LancamentoAposApuracao(12, 28, kCaixa, kVendas, 25);
    ResultadoEcd r;
    ConfiguracaoEcd anual = Configuracao('G');
    anual.I030[7] = "28122018";  // the fiscal year ends on the last closing
    Gera(anual, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_EQ(r.Mensagem, kMensagemArquivoComProblemasEcd);
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    const std::string causa =
        "Contas de resultado com saldo de lançamentos do lote 995 (após apuração) do mês da apuração de 28/12/2018: "
        "3.1.01.0001 (25,00 C); somam 25,00 C. A apuração desse mês, feita de novo com eles retidos, põe esses "
        "lançamentos num lote comum do mês, antes do resultado, e eles entram no resultado dela; o mês fica fechado "
        "enquanto houver apuração nele ou antes dele: ";
    const size_t i = relatorio.find(causa);
    ASSERT_NE(i, std::string::npos) << relatorio;
    // the way: the closings to undo, the latest first, and the months to open; the entry of batch 995
    // is held by the way itself, and the closing made again moves it into an ordinary batch
    const std::string resto = relatorio.substr(i, relatorio.find("\r\n", i) - i);
    EXPECT_NE(resto.find("28/12/2018, 28/09/2018, 28/06/2018 e 28/03/2018"), std::string::npos) << resto;
    EXPECT_EQ(resto.find("digite de novo"), std::string::npos) << resto;
}

// A period that ends with June's closing, the year closed by the padlock, and entries of June's
// batch 995: the cause gives the whole way and says what June's closing made again does with them.
// June's is not the year's last closing: those dated on or after its day come back after its
// result and fall in September's; one dated before it goes into an ordinary batch, in June's.
TEST_F(EcdTrimestral, FimDoPeriodoFechadoDizOndeCaemOsLancamentos) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, double>> lancamentos;  // day, revenue
        std::string contas, parte;
    };
    const std::vector<Caso> casos{
        {"todos no dia da apuração ou depois", {{28, 25.0}, {30, 15.0}}, "3.1.01.0001 (40,00 C); somam 40,00 C",
         "os traz de volta no lote 995, depois do resultado, e eles entram no resultado da apuração seguinte, a de "
         "28/09/2018"},
        {"um antes do dia e um depois", {{20, 10.0}, {30, 15.0}}, "3.1.01.0001 (25,00 C); somam 25,00 C",
         "põe num lote comum do mês, antes do resultado, os de data anterior à dela, que entram no resultado dela; "
         "os outros voltam no lote 995, depois do resultado, e entram no resultado da apuração seguinte, a de "
         "28/09/2018"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        SetUp();
        namespace F = db::campos::Fechamento;
        db::Tabela& f = *sessao->TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(sessao->FonteAtual), db::Valor(2018), db::Valor(0)});
        if (f.NoMatch()) {
            f.AddNew();
            f.Define(F::Empresa, db::Valor(sessao->FonteAtual));
            f.Define(F::Ano, db::Valor(2018));
            f.Define(F::Moeda, db::Valor(0));
        } else {
            f.Edit();
        }
        f.Define(F::Meses, db::Valor(std::string(12, 'S')));
        f.Update();
        for (int m = 1; m <= 12; ++m) sessao->MesesFechados[static_cast<size_t>(m)] = true;
        for (const auto& [dia, valor] : k.lancamentos) LancamentoAposApuracao(6, dia, kCaixa, kVendas, valor);
        ConfiguracaoEcd c = Configuracao('G');
        c.MesInicial = 4;
        c.MesFinal = 6;
        ResultadoEcd r;
        Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        const std::string relatorio = texto::DeWindows1252(Relatorio());
        const std::string causa = "Contas de resultado com saldo de lançamentos do lote 995 (após apuração) do mês da "
                                  "apuração de 28/06/2018: " + k.contas + ". A apuração desse mês, feita de novo com "
                                  "eles retidos, " + k.parte + "; o mês fica fechado enquanto houver apuração nele ou "
                                  "antes dele: ";
        const size_t i = relatorio.find(causa);
        ASSERT_NE(i, std::string::npos) << relatorio;
        const std::string resto = relatorio.substr(i + causa.size(), relatorio.find("\r\n", i) - i - causa.size());
        EXPECT_NE(resto.find("28/12/2018, 28/09/2018, 28/06/2018 e 28/03/2018"), std::string::npos) << resto;
        const std::string fim = ". Não os digite num lote comum: eles voltariam duas vezes.";
        ASSERT_GE(resto.size(), fim.size()) << resto;
        EXPECT_EQ(resto.substr(resto.size() - fim.size()), fim) << resto;
    }
}

// The statement asked for, and the last month of the range without its closing: the file would
// have no I350 though the fiscal year ends in it.
TEST_F(Ecd, ApuracaoMarcadaSemFechamentoNoUltimoMes) {
    MontaEmpresa(2018);
    ConfiguracaoEcd c = Configuracao('G');
    c.MesFinal = 11;
    ResultadoEcd r;
    EXPECT_EQ(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 5191);
    EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
    EXPECT_NE(texto::DeWindows1252(Relatorio()).find(MontaTextoMensagem(5310)), std::string::npos);
    c.Apuracao = false;
    EXPECT_NE(Gera(c, &r), "");
    EXPECT_EQ(r.Mensagem, 1220);
}

// An account flagged for centres without any centre row is an account without centres.
TEST_F(Ecd, ContaMarcadaParaCentrosSemLinhas) {
    MontaEmpresa(2018);
    DefinePlano(kBanco, cp::Plano::FlagCentro, db::Valor("S"));
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty());
    EXPECT_TRUE(Tem(a, "|I250|1.1.01.0002||250,00|D|20180402||VENDA A VISTA NF 123||"));
}

// A result-group account of another SPED nature moves but gets no I355.
TEST_F(Ecd, I355SoDeContasDeNatureza04) {
    MontaEmpresa(2018);
    Conta(21, "3.3", "COMPENSACAO", "A", "C", 5);
    Lancamento(6, 1, 1, "A", kCaixa, 21, 50);
    Contabiliza(6, 6);
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_TRUE(Tem(a, "|I050|01012018|05|A|2|3.3|3|COMPENSACAO|"));
    for (const auto& l : Registros(a, "I355")) EXPECT_NE(Campos(l)[1], "3.3") << l;
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
}

// A chart that keeps equity as a group of its own (groups "1245"), its natures declared 03: the
// balance sheet (J100) holds the equity under "P", each total marked by its own group's deepest
// level, and its assets equal its liabilities and equity; the income statement (J150) and the
// result's closing (I355) hold none of it, and with the user's statement an equity account's
// I052 is its parent's code, never its aggregation text, as the assets' and liabilities' are. A
// group of compensation accounts (7, declared 05) with an opening balance goes to neither
// statement, and its analytic account has no I052 pointing at them.
TEST_F(Ecd, PatrimonioLiquidoNumGrupoProprioFicaNoBalanco) {
    MontaEmpresaPatrimonioProprio(2018);
    Conta(30, "7", "COMPENSACAO", "S", "D", 5);
    const long compensacao[] = {Conta(31, "7.1", "BENS RECEBIDOS EM COMODATO", "S", "D", 5),
                                Conta(32, "7.1.01", "MAQUINAS", "S", "D", 5),
                                Conta(33, "7.1.01.0001", "MAQUINAS EM COMODATO", "A", "D", 5),
                                Conta(34, "7.2", "COMODANTES", "S", "C", 5), Conta(35, "7.2.01", "MAQUINAS", "S", "C", 5),
                                Conta(36, "7.2.01.0001", "COMODANTE X", "A", "C", 5)};
    for (long c : compensacao) DefinePlano(c, cp::Plano::SaldoInicial, db::Valor(500.0));
    ResultadoEcd r;
    std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty()) << Juntos(ValidaEcd(a, RamoEcd::Desde2015));
    const std::vector<std::string> j100 = {
        "|J100|TG.1|T|1||A|ATIVO|1000,00|D|2450,00|D||",
        "|J100|11|T|2|TG.1|A|ATIVO CIRCULANTE|1000,00|D|2450,00|D||",
        "|J100|1101|D|3|11|A|DISPONIVEL|1000,00|D|2450,00|D||",
        "|J100|TG.2|T|1||P|PASSIVO|0,00|C|250,00|C||",
        "|J100|21|T|2|TG.2|P|PASSIVO CIRCULANTE|0,00|C|250,00|C||",
        "|J100|2101|D|3|21|P|FORNECEDORES|0,00|C|250,00|C||",
        "|J100|TG.3|T|1||P|PATRIMONIO LIQUIDO|1000,00|C|2200,00|C||",
        "|J100|31|T|2|TG.3|P|CAPITAL SOCIAL|1000,00|C|1000,00|C||",
        "|J100|3101|D|3|31|P|CAPITAL SUBSCRITO|1000,00|C|1000,00|C||",
        "|J100|32|T|2|TG.3|P|LUCROS|0,00|C|1200,00|C||",
        "|J100|3201|D|3|32|P|LUCROS ACUMULADOS|0,00|C|1200,00|C||",
    };
    EXPECT_EQ(Registros(a, "J100"), j100);
    // the first level: the assets' total is the liabilities' and the equity's
    std::map<std::string, double> primeiroNivel;
    for (const auto& l : Registros(a, "J100")) {
        const auto f = Campos(l);
        if (f.at(3) != "1") continue;
        std::string v = f.at(9);
        v[v.find(',')] = '.';
        primeiroNivel[f.at(5)] += std::stod(v);
    }
    EXPECT_EQ(primeiroNivel.size(), 2u);
    EXPECT_DOUBLE_EQ(primeiroNivel["A"], 2450.0);
    EXPECT_DOUBLE_EQ(primeiroNivel["P"], primeiroNivel["A"]);
    // the result: revenues and expenses only
    std::vector<std::string> j150;
    for (const auto& l : Registros(a, "J150")) j150.push_back(Campos(l).at(1));
    EXPECT_EQ(j150, (std::vector<std::string>{"TG.4", "41", "4101", "TG.5", "51", "5101"}));
    std::vector<std::string> i355;
    for (const auto& l : Registros(a, "I355")) i355.push_back(Campos(l).at(1));
    EXPECT_EQ(i355, (std::vector<std::string>{"4.1.01.0001", "5.1.01.0001"}));

    // the user's statement: an aggregation text goes to I052 for the result accounts alone
    DefinePlano(kCapitalPP, cp::Plano::Aglutinacao, db::Valor("PL01"));
    DefinePlano(kCaixaPP, cp::Plano::Aglutinacao, db::Valor("AT01"));
    DefinePlano(kVendasPP, cp::Plano::Aglutinacao, db::Valor("RB01"));
    ConfiguracaoEcd c = Configuracao('G');
    c.DREUsuario = true;
    RaizTemporaria::GravaBytes(CaminhoArquivoDRE(*sessao, 2018, 12),
                               "|J150|TROB|T|1||RECEITA BRUTA|1500,00|C|R||\r\n|J150|RB01|D|2|TROB|VENDAS|1500,00|C|R||\r\n");
    a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    std::map<std::string, std::string> i052;
    std::string conta;
    for (const auto& l : Linhas(a)) {
        const auto f = Campos(l);
        if (f.at(0) == "I050") conta = f.at(5);
        if (f.at(0) == "I052") i052[conta] = f.at(2);
    }
    EXPECT_EQ(i052["1.1.01.0001"], "1101");
    EXPECT_EQ(i052["3.1.01.0001"], "3101");
    EXPECT_EQ(i052["3.2.01.0001"], "3201");
    EXPECT_EQ(i052["4.1.01.0001"], "RB01");
    EXPECT_EQ(i052["5.1.01.0001"], "5101");
    EXPECT_EQ(i052.count("7.1.01.0001"), 0u);
    EXPECT_EQ(i052.count("7.2.01.0001"), 0u);
    EXPECT_EQ(Registros(a, "J100"), j100);
}

// The register's groups typed against the chart ("1542": the liabilities' digit on the expenses,
// the expenses' on the liabilities) while every account declares its nature: the balance sheet,
// the income statement, the closing's I355 and the I052 codes follow what the company declared,
// as with the groups that match the chart ("1245").
TEST_F(Ecd, NaturezaDeclaradaVenceOsGruposDoCadastro) {
    MontaEmpresaPatrimonioProprio(2018);
    auto registros = [&](const char* grupos) {
        PosicionaFonte(*sessao);
        sessao->TabFontes->Edit();
        sessao->TabFontes->Define(cp::Fontes::Grupos, db::Valor(grupos));
        sessao->TabFontes->Update();
        ResultadoEcd r;
        const std::string a = Gera(Configuracao('G'), &r);
        EXPECT_EQ(r.Mensagem, 1220) << grupos << Relatorio();
        std::vector<std::string> v;
        for (const auto& l : Linhas(a))
            for (const char* reg : {"|J100|", "|J150|", "|I355|", "|I052|"})
                if (l.rfind(reg, 0) == 0) v.push_back(l);
        return v;
    };
    const auto pelosGrupos = registros("1245");
    EXPECT_EQ(pelosGrupos.size(), 11u + 6u + 2u + 6u);
    EXPECT_EQ(registros("1542"), pelosGrupos);
}

// The company's register left at "1234" over a chart whose equity is group 3, the equity's
// natures typed 04 (the result): the file is written, but every account declared 04 that holds a
// balance at the end of the closing's day is a line of the error report, and the run's last text
// says the report holds them: the capital, outside the closing, names both ways out; the retained
// earnings, which the closing brings the result into, say so and name theirs, whether or not the
// closing columns hold what the closing took out.
TEST_F(Ecd, ContaDeResultadoSemApuracaoNoDiaDaApuracao) {
    MontaEmpresaPatrimonioProprio(2018);
    PosicionaFonte(*sessao);
    sessao->TabFontes->Edit();
    sessao->TabFontes->Define(cp::Fontes::Grupos, db::Valor("1234"));
    sessao->TabFontes->Update();
    for (long c = kPatrimonioPP; c <= kLucrosPP; ++c) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(4.0));
    const std::string capital =
        "00000000\t992\t12\t31\tConta 3.1.01.0001 de resultado (natureza 04) com saldo de 1.000,00 C no fim do dia da "
        "apuração, "
        "sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em Configuração > Naturezas; se é "
        "de resultado, inclua-a no Grupo de Contas (Inicial e Final) da apuração desse dia, em Processo > Apuração de "
        "resultado.";
    const std::string lucros =
        "00000000\t992\t12\t31\tConta 3.2.01.0001 recebe o resultado da apuração de 31/12/2018 e está declarada de resultado "
        "(natureza 04): fica com saldo de 1.200,00 C no fim do dia. Se é de patrimônio líquido, declare-a 03, e também as "
        "contas superiores declaradas 04: 3.2.01, 3.2 e 3, em Configuração > Naturezas; se não, escolha como destino da "
        "apuração uma conta de patrimônio líquido (Processo > Apuração de resultado).";
    // the balance sheet without the equity, at the year's opening and at its end
    const std::string balanco = LinhaJ100(kInicio2018, "1.000,00 D", "0,00", "1.000,00") + "\r\n" +
                                LinhaJ100(kFim2018, "2.450,00 D", "250,00 C", "2.200,00") + "\r\n";
    // the closing columns as the closing records them, then empty (books that kept no such
    // figures): the destination is then the side met in more of the day's closing entries
    for (bool colunas : {true, false}) {
        SCOPED_TRACE(colunas);
        if (!colunas)
            for (long c : {16L, 17L, 18L, kVendasPP, 20L, 21L, 22L, kAluguelPP})
                DefinePlano(c, db::PosicaoMesPlano(12, db::ColunaMes::Apuracao), db::Valor(0.0));
        mensagens.Limpa();
        ResultadoEcd r;
        Gera(Configuracao('G'), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        const std::string problemas =
            "há contas de resultado com saldo no dia de uma apuração que não as encerrou e o balanço patrimonial (J100) não "
            "fecha";
        EXPECT_EQ(r.Mensagem, kMensagemArquivoComProblemasEcd);
        EXPECT_EQ(mensagens.chamadas.back().texto, MontaTextoMensagem(kMensagemArquivoComProblemasEcd, problemas));
        EXPECT_EQ(r.Problemas, 4);
        const std::string relatorio = texto::DeWindows1252(Relatorio());
        EXPECT_NE(relatorio.find(capital + "\r\n" + lucros + "\r\n" + balanco), std::string::npos) << relatorio;
    }
}

// A book closed as it should gives no line and the success text: two closings on the same day
// over two ranges (the revenues into the retained earnings, then the expenses). A revenue typed in
// batch 995 after the closing on its day, into an account the closing zeroed and into one without
// any movement before it, is no line of an account the closing left out (it came after it), but it
// leaves that much of the year's result open outside the balance sheet: the J100's line names the
// accounts and their total. The account the closings bring the result into, declared among the
// result accounts (04) with the two accounts above it, holds the result at the day's end: a line
// names it, and the accounts above it to declare with it (the root is equity, 03).
TEST_F(Ecd, ApuracaoCompletaSemAviso) {
    MontaEmpresaPatrimonioProprio(2018);
    const long outras = Conta(24, "4.1.01.0002", "OUTRAS RECEITAS", "A", "C", 4);
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    EXPECT_EQ(r.Mensagem, 1220) << Relatorio();
    EXPECT_EQ(r.Problemas, 0);
    const auto totais = PrimeiroNivelJ100(a);
    EXPECT_EQ(totais[0], -totais[1]);
    EXPECT_EQ(totais[2], 245000);
    EXPECT_EQ(totais[2], -totais[3]);
    Lancamento(12, 31, kLoteAposApuracao, "A", kCaixaPP, kVendasPP, 80);
    Lancamento(12, 31, kLoteAposApuracao, "A", kCaixaPP, outras, 20);
    Contabiliza(12, 12);
    const std::string balanco =
        LinhaJ100(kFim2018, "2.550,00 D", "2.450,00 C", "100,00",
                  {MontaTextoMensagem(kMensagemSaldosDoLote995, "31/12/2018", "4.1.01.0001 (80,00 C) e 4.1.01.0002 (20,00 C)",
                                      "100,00 C")});
    const std::string destino =
        "00000000\t992\t12\t31\t" +
        MontaTextoMensagem(kMensagemDestinoComSuperiores, "3.2.01.0001", "31/12/2018", "1.200,00 C") + " " +
        MontaTextoMensagem(kMensagemCaminhosDestinoComSuperiores, "3.2.01 e 3.2");
    for (bool destinoNoResultado : {false, true}) {
        SCOPED_TRACE(destinoNoResultado);
        if (destinoNoResultado)
            for (long c : {13L, 14L, kLucrosPP}) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(4.0));
        mensagens.Limpa();
        Gera(Configuracao('G'), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        relatorio.erase(relatorio.begin());
        const std::vector<std::string> esperadas =
            destinoNoResultado ? std::vector<std::string>{destino, balanco} : std::vector<std::string>{balanco};
        EXPECT_EQ(relatorio, esperadas) << Juntos(relatorio);
        ASSERT_FALSE(relatorio.empty());
        EXPECT_EQ(relatorio.back(),
                  "\t\t\t\tO balanço patrimonial (J100) não fecha no fim do período (31/12/2018): as contas de nível 1 do "
                  "ativo somam 2.550,00 D, e as do passivo e do patrimônio líquido, 2.450,00 C. Diferença de 100,00. Contas "
                  "de resultado com saldo de lançamentos do lote 995 (após apuração) do mês da apuração de 31/12/2018: "
                  "4.1.01.0001 (80,00 C) e 4.1.01.0002 (20,00 C); somam 100,00 C. " +
                      MontaTextoMensagem(kMensagemSaldosDoLote995, "31/12/2018", "4.1.01.0001 (80,00 C) e 4.1.01.0002 (20,00 C)",
                                         "100,00 C")
                          .substr(std::string("Contas de resultado com saldo de lançamentos do lote 995 (após apuração) do "
                                              "mês da apuração de 31/12/2018: 4.1.01.0001 (80,00 C) e 4.1.01.0002 (20,00 C); "
                                              "somam 100,00 C. ")
                                      .size()));
        EXPECT_EQ(r.Mensagem, kMensagemArquivoComProblemasEcd);
        EXPECT_EQ(r.Problemas, static_cast<int>(esperadas.size()));
        EXPECT_EQ(mensagens.chamadas.back().texto,
                  MontaTextoMensagem(kMensagemArquivoComProblemasEcd,
                                     std::string(destinoNoResultado ? "há contas de resultado com saldo no dia de uma "
                                                                      "apuração que não as encerrou e "
                                                                    : "") +
                                         "o balanço patrimonial (J100) não fecha"));
    }
}

// The account the closing brings the result into, declared among the result accounts (04): a
// group "6 APURAÇÃO DO RESULTADO" of its own, the year's result closed into it. The ECD names it
// with the closing's date and its balance at the day's end, and the accounts above it declared 04
// to declare 03 with it (the whole group: nothing in it is closed); the balance sheet then lacks
// the result. A transfer of that balance typed in batch 995 on the closing's day does not clear
// the line (batch 995 is filed as ordinary entries, after the closing), though it brings the
// result into the balance sheet. Each of the line's ways ends in a book the run reports written
// (1220): the group declared equity (03), or the closing made again into an equity account. A
// closing of one account names its destination as well.
TEST_F(Ecd, DestinoDaApuracaoDeclaradoDeResultado) {
    auto linha = [](const std::string& saldo) {
        return "00000000\t992\t12\t31\t" +
               MontaTextoMensagem(kMensagemDestinoComSuperiores, "6.1.01.0001", "31/12/2018", saldo) + " " +
               MontaTextoMensagem(kMensagemCaminhosDestinoComSuperiores, "6.1.01, 6.1 e 6");
    };
    const std::string balanco = LinhaJ100(kFim2018, "2.450,00 D", "1.250,00 C", "1.200,00");
    auto monta = [&](const std::string& ate) {
        MontaEmpresaPatrimonioProprio(2018);
        Conta(24, "6", "APURACAO DO RESULTADO", "S", "C", 4);
        Conta(25, "6.1", "RESULTADO DO EXERCICIO", "S", "C", 4);
        Conta(26, "6.1.01", "RESULTADO DO EXERCICIO", "S", "C", 4);
        Conta(27, "6.1.01.0001", "RESULTADO DO EXERCICIO", "A", "C", 4);
        // the year's closing made again into the group's account
        ASSERT_TRUE(Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_TRUE(Apura(12, 31, "6.1.01.0001", "4", ate)) << ::testing::PrintToString(mensagens.Numeros());
        mensagens.Limpa();
    };
    auto gera = [&](int mensagem, const std::vector<std::string>& esperadas) {
        ResultadoEcd r;
        Gera(Configuracao('G'), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        relatorio.erase(relatorio.begin());
        EXPECT_EQ(r.Mensagem, mensagem) << Juntos(relatorio);
        EXPECT_EQ(relatorio, esperadas) << Juntos(relatorio);
        EXPECT_EQ(r.Problemas, static_cast<int>(esperadas.size()));
    };
    {
        SCOPED_TRACE("o destino declarado 04");
        ASSERT_NO_FATAL_FAILURE(monta("5.1.01.0001"));
        gera(kMensagemArquivoComProblemasEcd, {linha("1.200,00 C"), balanco});
        LancamentoAposApuracao(12, 31, 27, kLucrosPP, 1200);
        gera(kMensagemArquivoComProblemasEcd, {linha("1.200,00 C")});
        // the first way: the group declared equity
        for (long c = 24; c <= 27; ++c) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(3.0));
        gera(1220, {});
    }
    {
        SCOPED_TRACE("a apuração feita de novo numa conta de patrimônio líquido");
        ASSERT_NO_FATAL_FAILURE(monta("5.1.01.0001"));
        gera(kMensagemArquivoComProblemasEcd, {linha("1.200,00 C"), balanco});
        ASSERT_TRUE(Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_NO_FATAL_FAILURE(AbreMeses(12));
        ASSERT_TRUE(Apura(12, 31, "3.2.01.0001", "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
        gera(1220, {});
    }
    {
        // a closing of one account (its one entry meets each side once): the destination is the
        // side whose closing column the closing left alone; the expense left out is the line of
        // an account outside the closing
        SCOPED_TRACE("uma só conta na apuração");
        ASSERT_NO_FATAL_FAILURE(monta("4.1.01.0001"));
        gera(kMensagemArquivoComProblemasEcd,
             {"00000000\t992\t12\t31\t" + MontaTextoMensagem(kMensagemResultadoNaoEncerrado, "5.1.01.0001", "300,00 D"),
              linha("1.500,00 C"), balanco});
    }
}

// The balance sheet as the file writes it, added up at level 1: the assets against the
// liabilities and equity, at the year's opening and at its end. The two layouts where following
// the run's own lines leaves a group's root declared 04 (the result) above accounts declared 03:
// equity as a group of its own, and a group "6 APURAÇÃO DO RESULTADO" the result is closed into.
// The root is named before the file (it stops nothing) and in the balance sheet's line, with the
// nature to declare; the same books with the root declared 03 add up and say so. A sound book of
// the usual chart (root 02 above equity 03), one whose analytic accounts lie at two depths in one
// group, and a period starting after a month without a closing (whose opening holds the open
// result outside the balance sheet, and is not added up) keep the success text. The after-closing
// entries of the last month into a result account leave the balance sheet short of them: named.
TEST_F(Ecd, BalancoPatrimonialSomadoComoGravado) {
    const std::string acima3 = MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "3", "04", "03");
    const std::string acima6 = MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "6", "04", "03");
    const std::string naoFecha = "o balanço patrimonial (J100) não fecha";
    const std::string acimaENaoFecha =
        "há contas de nível 1 ou 2 declaradas fora do balanço patrimonial acima de contas dele e " + naoFecha;
    // the group-6 layout: the year's closing made again into 6.1.01.0001, the group declared 03
    // below its root (declared `raiz`)
    auto grupo6 = [](Ecd& t, double raiz) {
        t.MontaEmpresaPatrimonioProprio(2018);
        t.Conta(24, "6", "APURACAO DO RESULTADO", "S", "C", raiz);
        t.Conta(25, "6.1", "RESULTADO DO EXERCICIO", "S", "C", 3);
        t.Conta(26, "6.1.01", "RESULTADO DO EXERCICIO", "S", "C", 3);
        t.Conta(27, "6.1.01.0001", "RESULTADO DO EXERCICIO", "A", "C", 3);
        ASSERT_TRUE(t.Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(t.mensagens.Numeros());
        ASSERT_TRUE(t.Apura(12, 31, "6.1.01.0001", "4", "5.1.01.0001")) << ::testing::PrintToString(t.mensagens.Numeros());
    };
    struct Caso {
        const char* nome;
        std::function<void(Ecd&)> monta;
        int mesInicial;
        int mensagem;
        std::string problemas;             // the last text's %1 (5782)
        std::vector<std::string> linhas;  // the error report below its heading
    };
    // equity as group 3 titled "CAPITAL E RESERVAS", the register left at "1234" (which calls
    // group 3 the revenues), its root declared `raiz` and every account below it 03
    auto capitalEReservas = [](Ecd& t, double raiz) {
        t.MontaEmpresaPatrimonioProprio(2018);
        PosicionaFonte(*t.sessao);
        t.sessao->TabFontes->Edit();
        t.sessao->TabFontes->Define(cp::Fontes::Grupos, db::Valor("1234"));
        t.sessao->TabFontes->Update();
        t.DefinePlano(kPatrimonioPP, cp::Plano::Descricao, db::Valor("CAPITAL E RESERVAS"));
        t.DefinePlano(kPatrimonioPP, cp::Plano::NaturezaSped, db::Valor(raiz));
    };
    const std::vector<Caso> casos = {
        {"patrimônio líquido num grupo próprio, a raiz 04", [&](Ecd& t) { capitalEReservas(t, 4); }, 1,
         kMensagemArquivoComProblemasEcd, acimaENaoFecha,
         {"3\t\t\t\t" + acima3, LinhaJ100(kInicio2018, "1.000,00 D", "0,00", "1.000,00", {acima3}),
          LinhaJ100(kFim2018, "2.450,00 D", "250,00 C", "2.200,00", {acima3})}},
        {"patrimônio líquido num grupo próprio, a raiz 03", [&](Ecd& t) { capitalEReservas(t, 3); }, 1, 1220, "", {}},
        {"grupo 6 da apuração, a raiz 04", [&](Ecd& t) { grupo6(t, 4); }, 1, kMensagemArquivoComProblemasEcd,
         acimaENaoFecha, {"6\t\t\t\t" + acima6, LinhaJ100(kFim2018, "2.450,00 D", "1.250,00 C", "1.200,00", {acima6})}},
        {"grupo 6 da apuração, a raiz 03", [&](Ecd& t) { grupo6(t, 3); }, 1, 1220, "", {}},
        // the result moved on into the equity after the closing: the balance sheet closes, and
        // the root is still named
        {"grupo 6 da apuração, a raiz 04, o resultado levado ao patrimônio líquido",
         [&](Ecd& t) {
             grupo6(t, 4);
             t.LancamentoAposApuracao(12, 31, 27, kLucrosPP, 1200);
         },
         1, kMensagemArquivoComProblemasEcd,
         "há contas de nível 1 ou 2 declaradas fora do balanço patrimonial acima de contas dele", {"6\t\t\t\t" + acima6}},
        {"o plano usual: 2 PASSIVO 02 acima de 2.3 PATRIMONIO LIQUIDO 03", [](Ecd& t) { t.MontaEmpresa(2018); }, 1, 1220,
         "", {}},
        {"contas analíticas em dois níveis de um grupo",
         [](Ecd& t) {
             t.MontaEmpresaPatrimonioProprio(2018);
             t.Conta(30, "1.2", "IMOBILIZADO", "S", "D", 1);
             t.Conta(31, "1.2.01", "BENS EM USO", "S", "D", 1);
             t.Conta(32, "1.2.01.01", "MOVEIS E UTENSILIOS", "S", "D", 1);
             t.Conta(33, "1.2.01.01.0001", "MESAS", "A", "D", 1);
             t.Lancamento(2, 10, 1, "A", 33, kCaixaPP, 400);
             t.Contabiliza(2, 2);
         },
         1, 1220, "", {}},
        {"período a partir de um mês sem apuração", [](Ecd& t) { t.MontaEmpresaPatrimonioProprio(2018); }, 4, 1220, "", {}},
        {"lote 995 de receita depois da apuração do último mês",
         [](Ecd& t) {
             t.MontaEmpresaPatrimonioProprio(2018);
             t.LancamentoAposApuracao(12, 31, kCaixaPP, kVendasPP, 80);
         },
         1, kMensagemArquivoComProblemasEcd, naoFecha,
         {LinhaJ100(kFim2018, "2.530,00 D", "2.450,00 C", "80,00",
                    {MontaTextoMensagem(kMensagemSaldosDoLote995, "31/12/2018", "4.1.01.0001 (80,00 C)", "80,00 C")})}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_NO_FATAL_FAILURE(k.monta(*this));
        mensagens.Limpa();
        ConfiguracaoEcd c = Configuracao('G');
        c.MesInicial = k.mesInicial;
        ResultadoEcd r;
        const std::string a = Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        relatorio.erase(relatorio.begin());
        EXPECT_EQ(relatorio, k.linhas) << Juntos(relatorio);
        if (k.nome == casos.front().nome) {
            // as the person reads them
            ASSERT_EQ(relatorio.size(), 3u);
            const std::string raiz =
                "Conta 3 declarada 04 está acima de contas do balanço patrimonial (declaradas 01, 02 ou 03): o balanço "
                "(J100) não a leva, e as contas abaixo dela ficam sem a conta que as soma. Se elas são do balanço, declare-a "
                "03 em Configuração > Naturezas; se não, declare-as 04, como ela.";
            EXPECT_EQ(relatorio[0], "3\t\t\t\t" + raiz);
            EXPECT_EQ(relatorio[2], "\t\t\t\tO balanço patrimonial (J100) não fecha no fim do período (31/12/2018): as contas de "
                                    "nível 1 do ativo somam 2.450,00 D, e as do passivo e do patrimônio líquido, 250,00 C. "
                                    "Diferença de 2.200,00. " +
                                        raiz);
        }
        EXPECT_EQ(r.Mensagem, k.mensagem);
        EXPECT_EQ(r.Problemas, static_cast<int>(k.linhas.size()));
        EXPECT_EQ(mensagens.chamadas.back().texto,
                  k.mensagem == 1220 ? MontaTextoMensagem(1220)
                                     : MontaTextoMensagem(kMensagemArquivoComProblemasEcd, k.problemas));
        const auto t = PrimeiroNivelJ100(a);
        if (k.mensagem == 1220) {
            EXPECT_EQ(t[2], -t[3]);
            // the opening after a month without a closing holds the open result: not added up
            EXPECT_EQ(t[0] == -t[1], k.mesInicial == 1);
        }
    }
}

// The road the run's own lines led along, on a chart whose equity is group 3, every account of it
// declared 04: the account the closing brings the result into declared 03 alone, as 5810 said
// before it named the accounts above it, is refused for its parent (5194), and its two accounts
// above it of levels 1 and 2 are named with the nature to declare; the box counts every line the
// list holds. The whole group declared 03, the book is written with the success text.
TEST_F(Ecd, NaturezasAteARaizDoGrupo) {
    MontaEmpresaPatrimonioProprio(2018);
    for (long c = kPatrimonioPP; c <= kLucrosPP; ++c) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(4.0));
    DefinePlano(kLucrosPP, cp::Plano::NaturezaSped, db::Valor(3.0));
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5191);
    std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
    ASSERT_FALSE(relatorio.empty());
    relatorio.erase(relatorio.begin());
    EXPECT_EQ(relatorio, (std::vector<std::string>{
                             "3.2.01.0001\t\t\t\t" + MontaTextoMensagem(5194) + " (03)",
                             "3\t\t\t\t" + MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "3", "04", "03"),
                             "3.2\t\t\t\t" + MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "3.2", "04", "03"),
                         }))
        << Juntos(relatorio);
    EXPECT_EQ(r.Problemas, 3);
    EXPECT_EQ(mensagens.chamadas.back().texto, MontaTextoMensagem(5191, "3"));
    for (long c = kPatrimonioPP; c <= kLucrosPP; ++c) DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(3.0));
    mensagens.Limpa();
    Gera(Configuracao('G'), &r);
    EXPECT_EQ(r.Mensagem, 1220) << Relatorio();
}

// The nature 5842 asks for is the balance sheet's the accounts below hold: a level-2 account
// declared 04 over assets (01) is to be declared 01; a root declared 04 over liabilities (02) and
// equity (03), 02, as the usual chart has it.
TEST_F(Ecd, NaturezaADeclararAcimaDoBalanco) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<long, double>> naturezas;
        std::string linha;
    } casos[] = {
        {"nível 2 sobre o ativo", {{2, 4.0}},
         "1.1\t\t\t\t" + MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "1.1", "04", "01")},
        {"raiz sobre o passivo e o patrimônio", {{5, 4.0}, {kFornecedorPP, 3.0}},
         "2\t\t\t\t" + MontaTextoMensagem(kMensagemContaAcimaDoBalanco, "2", "04", "02")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        MontaEmpresaPatrimonioProprio(2018);
        for (const auto& [codigo, natureza] : k.naturezas) DefinePlano(codigo, cp::Plano::NaturezaSped, db::Valor(natureza));
        mensagens.Limpa();
        ResultadoEcd r;
        Gera(Configuracao('G'), &r);
        const std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        EXPECT_NE(std::find(relatorio.begin(), relatorio.end(), k.linha), relatorio.end()) << Juntos(relatorio);
    }
}

// A destination inside a group the day's closing closed accounts of (typed by hand: the closing
// window keeps its result account out of the range's groups): no account above it is to be
// declared equity with it, and its line is as it always was.
TEST_F(Ecd, DestinoDentroDeUmGrupoApuradoSemSuperiores) {
    MontaEmpresaPatrimonioProprio(2018);
    Conta(24, "5.1.01.0009", "APURACAO DO RESULTADO", "A", "C", 4);
    ASSERT_TRUE(Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
    CapaApuracaoDezembro();
    Lancamento(12, 31, kLoteApuracaoEcd, "A", kVendasPP, 24, 1500);
    Lancamento(12, 31, kLoteApuracaoEcd, "A", 24, kAluguelPP, 300);
    Contabiliza(12, 12);
    const int apur = db::PosicaoMesPlano(12, db::ColunaMes::Apuracao);
    for (long c : {16L, 17L, 18L, kVendasPP}) DefinePlano(c, apur, db::Valor(1500.0));
    for (long c : {20L, 21L, 22L, kAluguelPP}) DefinePlano(c, apur, db::Valor(300.0));
    ResultadoEcd r;
    Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    EXPECT_NE(relatorio.find("00000000\t992\t12\t31\t" + MontaTextoMensagem(kMensagemDestinoDeResultado, "5.1.01.0009",
                                                                         "31/12/2018", "1.200,00 C") +
                             "\r\n"),
              std::string::npos)
        << relatorio;
}

// Entries of batch 995 dated before the closing's day, into accounts inside the range it closed
// (one it took a line of, one without any movement before, and the last account of the range
// typed, which had no balance to close and so no line of the closing): their balances came after
// the closing, and each is a line saying so, not the line of an account to include in the range.
// They leave that much of the result outside the balance sheet, which the J100's line names. The
// entries dated on the closing's day are still after it, in batch 995: the balance sheet's line
// stays. The line's way ends in a book the run reports written (1220): the entries taken out of
// batch 995, the closing undone, the entries typed in an ordinary batch and the closing made again.
TEST_F(Ecd, SaldoDoLote995DeDiaAnteriorDentroDaFaixa) {
    auto monta = [&](std::vector<long>& aposApuracao) {
        MontaEmpresaPatrimonioProprio(2018);
        Conta(24, "4.1.01.0002", "OUTRAS RECEITAS", "A", "C", 4);
        Conta(25, "5.1.01.0002", "OUTRAS DESPESAS", "A", "D", 4);
        // the year's closing as the closing window makes it, its months closed
        ASSERT_TRUE(Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_TRUE(Apura(12, 31, "3.2.01.0001", "4", "5.1.01.0002")) << ::testing::PrintToString(mensagens.Numeros());
        aposApuracao = {LancamentoAposApuracao(12, 20, kCaixaPP, kVendasPP, 80), LancamentoAposApuracao(12, 20, kCaixaPP, 24, 20),
                        LancamentoAposApuracao(12, 20, 25, kCaixaPP, 30)};
    };
    auto gera = [&](int mensagem, const std::vector<std::string>& esperadas) {
        ResultadoEcd r;
        Gera(Configuracao('G'), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
        relatorio.erase(relatorio.begin());
        EXPECT_EQ(r.Mensagem, mensagem) << Juntos(relatorio);
        EXPECT_EQ(relatorio, esperadas) << Juntos(relatorio);
        EXPECT_EQ(r.Problemas, static_cast<int>(esperadas.size()));
    };
    const std::string balanco = LinhaJ100(
        kFim2018, "2.520,00 D", "2.450,00 C", "70,00",
        {MontaTextoMensagem(kMensagemSaldosDoLote995, "31/12/2018",
                            "4.1.01.0001 (80,00 C), 4.1.01.0002 (20,00 C) e 5.1.01.0002 (30,00 D)", "70,00 C")});
    const std::vector<std::string> linhas = {
        "00000000\t992\t12\t31\tConta 4.1.01.0001 de resultado (natureza 04), dentro do Grupo de Contas da apuração de "
        "31/12/2018, fica com saldo de 80,00 C no fim do dia: o saldo veio depois da apuração, de lançamentos do lote 995 "
        "(após apuração) com data anterior à dela; no lote 995, mesmo com a data da apuração, eles deixam a conta com "
        "saldo depois dela. Desfaça a apuração (Processo > Apuração de resultado, aba De"
        "sapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) dos meses das apurações desfeitas; depois faça de novo, na ordem, as apurações desfeitas, e esses lançamentos entram no resultado da apuração de 31/12/2018: os do lote 995 do mês dela, ela os põe num lote comum do mês, antes do resultado; os de meses anteriores ficam no lote 995 do seu mês, depois do resultado dele, e ela os apura. Não os digite num lote comum: eles voltariam duas vezes.",
        "00000000\t992\t12\t31\t" + MontaTextoMensagem(kMensagemSaldoAposApuracao, "4.1.01.0002", "31/12/2018", "20,00 C"),
        "00000000\t992\t12\t31\t" + MontaTextoMensagem(kMensagemSaldoAposApuracao, "5.1.01.0002", "31/12/2018", "30,00 D"),
        balanco,
    };
    std::vector<long> aposApuracao;
    {
        // the settings file of another closing (another result account, or a range holding no
        // account the day's closing closed) says nothing of this one's range: the last account
        // typed, which the closing had nothing to close in, is then read as outside it
        SCOPED_TRACE("as configurações de outra apuração");
        ASSERT_NO_FATAL_FAILURE(monta(aposApuracao));
        std::vector<std::string> fora = linhas;
        fora[2] = "00000000\t992\t12\t31\t" + MontaTextoMensagem(kMensagemResultadoNaoEncerrado, "5.1.01.0002", "30,00 D");
        for (const std::vector<std::string>& outra : {std::vector<std::string>{"2.1.01.0001", "4", "5.1.01.0002", "OUTRA"},
                                                     std::vector<std::string>{"3.2.01.0001", "5.1.01.0002", "9", "OUTRA"}}) {
            SCOPED_TRACE(outra[0] + " " + outra[1]);
            ASSERT_TRUE(GravaConfiguracaoProcesso(*sessao, "Apuracao", outra));
            gera(kMensagemArquivoComProblemasEcd, fora);
        }
    }
    {
        SCOPED_TRACE("datados do dia da apuração");
        ASSERT_NO_FATAL_FAILURE(monta(aposApuracao));
        gera(kMensagemArquivoComProblemasEcd, linhas);
        for (long l : aposApuracao) DefineLancamento(l, cp::Lancamentos::Dia, db::Valor(31));
        gera(kMensagemArquivoComProblemasEcd, {balanco});
    }
    {
        SCOPED_TRACE("a apuração feita de novo");
        ASSERT_NO_FATAL_FAILURE(monta(aposApuracao));
        gera(kMensagemArquivoComProblemasEcd, linhas);
        // out of batch 995 (the undo refuses while it holds the month's entries), unposted as the
        // entry card unposts them, and into batch 1
        for (long l : aposApuracao) {
            db::Transacao t(*sessao->Conexao);
            ASSERT_TRUE(LocalizaLancamento(*sessao, 1, l, 0, 0, -1, true));
            ASSERT_TRUE(ContabilizaLancamento(*sessao, false, ModoSaldos::Silencioso));
            t.Confirma();
            DefineLancamento(l, cp::Lancamentos::Lote, db::Valor(1));
        }
        ASSERT_TRUE(Desapura(12, "4", "5.1.01.0002")) << ::testing::PrintToString(mensagens.Numeros());
        ASSERT_NO_FATAL_FAILURE(AbreMeses(12));
        Contabiliza(12, 12);
        ASSERT_TRUE(Apura(12, 31, "3.2.01.0001", "4", "5.1.01.0002")) << ::testing::PrintToString(mensagens.Numeros());
        gera(1220, {});
    }
}

// A field the layout requires left empty stops the run before anything is written, naming the
// window's tab and box.
TEST_F(Ecd, CampoObrigatorioVazioRecusa) {
    struct Caso {
        std::function<void(ConfiguracaoEcd&)> esvazia;
        const char* aba;
        const char* caixa;
    };
    const std::vector<Caso> casos{
        {[](ConfiguracaoEcd& c) { c.I030[0] = " "; }, "I030", "Número de ordem de escrituração"},
        {[](ConfiguracaoEcd& c) { c.I030[1] = ""; }, "I030", "Natureza do livro"},
        {[](ConfiguracaoEcd& c) { c.I030[7] = ""; }, "I030", "Data de encerramento do exercício social"},
        {[](ConfiguracaoEcd& c) { c.I030[5] = ""; }, "0007", "Código da instituição responsável"},
        {[](ConfiguracaoEcd& c) { c.CodigoMunicipio = ""; }, "Ad. 1", "Código do município"},
        {[](ConfiguracaoEcd& c) { c.J930[0] = ""; }, "J930-S", "Nome do Signatário:"},
        {[](ConfiguracaoEcd& c) { c.J930[8] = ""; }, "J930-C", "Código qualificação:"},
        {[](ConfiguracaoEcd& c) {
             c.J930[25] = "ANA SUBSTITUTA";
             c.J930[26] = "11144477735";
             c.J930[27] = "DIRETORA";
         }, "J932", "Código qualificação:"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'S';
             c.SE[5] = 2;
         }, "Ad. 1", "Identificação da SCP:"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             c.I012[0] = "";
             c.LivrosI012 = {c.I012};
         }, "I012", "Número de ordem associado"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             c.LivrosI012 = {c.I012, {"3", " ", "0", ""}};
         }, "I012", "Natureza do livro associado (linha 02)"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.I012[2] = "";
         }, "I012", "Tipo de escrituração"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             c.Contas.clear();
         }, "Ad. 1", "I015: Identificação de contas"},
        {[](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.Contas = {" "};
         }, "Ad. 1", "I015: Identificação de contas"},
    };
    MontaEmpresa(2018);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caixa);
        ConfiguracaoEcd c = Configuracao('G');
        k.esvazia(c);
        mensagens.Limpa();
        ResultadoEcd r;
        EXPECT_EQ(Gera(c, &r), "");
        EXPECT_EQ(r.Mensagem, 5311);
        ASSERT_TRUE(mensagens.Mostrou(5311));
        EXPECT_FALSE(mensagens.Mostrou(1219));
        EXPECT_EQ(mensagens.chamadas.back().textos[0], MontaTextoMensagem(5314, k.aba, k.caixa));
        EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
    }
}

// A signatory's CPF or CNPJ that the authority refuses (the wrong count of digits, wrong check
// digits, one digit repeated) stops the run before the confirmation and before anything is
// written, naming each such box with its number; empty required boxes are told in the same run.
// Right numbers in every box give a file that passes the validator.
TEST_F(Ecd, DocumentoDeSignatarioRecusadoSemArquivo) {
    MontaEmpresa(2018);
    struct Caso {
        const char* nome;
        std::function<void(ConfiguracaoEcd&)> muda;
        std::vector<std::string> recusados;
        bool vazio = false;
    };
    auto caixa = [](const char* aba, const char* rotulo, const char* numero) {
        return MontaTextoMensagem(5314, aba, rotulo) + " (" + numero + ")";
    };
    const std::vector<Caso> casos{
        {"12 dígitos", [](ConfiguracaoEcd& c) { c.J930[1] = "529982247251"; },
         {caixa("J930-S", "CPF ou CNPJ:", "529982247251")}},
        {"dígito verificador", [](ConfiguracaoEcd& c) { c.J930[1] = "529.982.247-24"; },
         {caixa("J930-S", "CPF ou CNPJ:", "529.982.247-24")}},
        {"um só dígito", [](ConfiguracaoEcd& c) { c.J930[6] = "11111111111"; }, {caixa("J930-C", "CPF:", "11111111111")}},
        {"substituto e auditor", [](ConfiguracaoEcd& c) {
             c.J930[25] = "ANA SUBSTITUTA";
             c.J930[26] = "00000000000000";
             c.J930[27] = "DIRETORA";
             c.J930[28] = "203";
             c.J930[30] = "AUDITORES SA";
             c.J930[31] = "12345678000100";
             c.J930[32] = "12345";
         }, {caixa("J932", "CPF ou CNPJ:", "00000000000000"), caixa("J935", "CPF ou CNPJ:", "12345678000100")}},
        {"com campo vazio", [](ConfiguracaoEcd& c) {
             c.J930[0] = "";
             c.J930[1] = "5299822472";
         }, {caixa("J930-S", "CPF ou CNPJ:", "5299822472")}, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ConfiguracaoEcd c = Configuracao('G');
        k.muda(c);
        mensagens.Limpa();
        ResultadoEcd r;
        EXPECT_EQ(Gera(c, &r), "");
        EXPECT_EQ(r.Mensagem, 5411);
        EXPECT_FALSE(mensagens.Mostrou(1219));
        EXPECT_EQ(mensagens.Mostrou(5311), k.vazio);
        ASSERT_EQ(mensagens.chamadas.back().numero, 5411);
        std::string lista;
        for (const auto& x : k.recusados) lista += (lista.empty() ? "" : "\n") + x;
        EXPECT_EQ(mensagens.chamadas.back().textos[0], lista);
        EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
    }
    ConfiguracaoEcd c = Configuracao('G');
    c.J930[1] = "11222333000181";
    c.J930[25] = "ANA SUBSTITUTA";
    c.J930[26] = "11144477735";
    c.J930[27] = "DIRETORA";
    c.J930[28] = "203";
    c.J930[30] = "AUDITORES SA";
    c.J930[31] = "11222333000181";
    c.J930[32] = "12345";
    ResultadoEcd r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty()) << Juntos(ValidaEcd(a, RamoEcd::Desde2015));
    EXPECT_EQ(Registros(a, "J932").size(), 1u);
    EXPECT_EQ(Registros(a, "J935"), std::vector<std::string>{"|J935|11222333000181|AUDITORES SA|12345|"});
}

// The settings file holding what the boxes would refuse: a CPF of the wrong size or check digits
// and a qualification code longer than the layout's 3 characters are read as empty and meet
// 5311; a number of one repeated digit passes its check digits, is read as it stands, and the run
// refuses it (5411). No case writes a file.
TEST_F(Ecd, AssinaturaRecusadaNasConfiguracoesSemArquivo) {
    MontaEmpresa(2018);
    struct Caso {
        size_t caixa;
        const char* salvo;
        int mensagem;
        std::string item;
    };
    const std::vector<Caso> casos{
        {1, "529982247251", 5311, MontaTextoMensagem(5314, "J930-S", "CPF ou CNPJ:")},
        {1, "52998224724", 5311, MontaTextoMensagem(5314, "J930-S", "CPF ou CNPJ:")},
        {1, "11111111111", 5411, MontaTextoMensagem(5314, "J930-S", "CPF ou CNPJ:") + " (11111111111)"},
        {6, "00000000000", 5411, MontaTextoMensagem(5314, "J930-C", "CPF:") + " (00000000000)"},
        {3, "2050", 5311, MontaTextoMensagem(5314, "J930-S", "Código qualificação:")},
        {8, "9000", 5311, MontaTextoMensagem(5314, "J930-C", "Código qualificação:")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.salvo);
        ConfiguracaoEcd salva = Configuracao('G');
        salva.J930[k.caixa] = k.salvo;
        salva.Registros0007 = {{salva.I030[5], salva.I030[6]}};  // the list's row 1 is what is saved
        ASSERT_TRUE(GravaConfiguracoes(*sessao, salva));
        ConfiguracaoEcd c = Configuracao('G');
        LeConfiguracoes(*sessao, c);
        mensagens.Limpa();
        ResultadoEcd r;
        EXPECT_EQ(Gera(c, &r), "");
        EXPECT_EQ(r.Mensagem, k.mensagem);
        ASSERT_EQ(mensagens.chamadas.back().numero, k.mensagem);
        EXPECT_EQ(mensagens.chamadas.back().textos[0], k.item);
        EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
    }
}

// A signatory tab left blank writes no J930.
TEST_F(Ecd, AbaDeSignatarioEmBrancoSemJ930) {
    MontaEmpresa(2018);
    ConfiguracaoEcd c = Configuracao('G');
    for (int i : {5, 6, 7, 8, 9}) c.J930[static_cast<size_t>(i)] = "";
    c.J930[15] = " ";
    ResultadoEcd r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_EQ(Registros(a, "J930"), (std::vector<std::string>{"|J930|JOSE DA SILVA|12345678909|DIRETOR|205|||||||N|"}));
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty());
}

// The substitute's and the auditors' tabs left with blanks only write no J932 and no J935 and ask
// for nothing.
TEST_F(Ecd, J932EJ935DeBrancosNaoSaoGravados) {
    MontaEmpresa(2018);
    ConfiguracaoEcd c = Configuracao('G');
    for (size_t i = 20; i <= 32; ++i) c.J930[i] = "  ";
    ResultadoEcd r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_TRUE(Registros(a, "J932").empty()) << Juntos(Registros(a, "J932"));
    EXPECT_TRUE(Registros(a, "J935").empty()) << Juntos(Registros(a, "J935"));
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty()) << Juntos(ValidaEcd(a, RamoEcd::Desde2015));
}

// A substitute book ("1 = Substituta") names the signatories of its verification term: with the
// J932 tab empty the run stops before anything is written, naming each box the other signatory
// tabs require; with the tab filled the file is written and the run says that the term itself
// (J801) is still to be added. An original book asks for no J932.
TEST_F(Ecd, SubstitutaExigeOJ932EDizQueFaltaOJ801) {
    MontaEmpresa(2018);
    auto j932 = [](ConfiguracaoEcd& c) {
        c.J930[25] = "ANA SUBSTITUTA";
        c.J930[26] = "11144477735";
        c.J930[27] = "DIRETORA";
        c.J930[28] = "205";
    };
    struct Caso {
        const char* nome;
        int finalidade;
        bool comJ932;
        int mensagem;
    };
    for (const Caso& k : {Caso{"substituta sem J932", 1, false, 5311}, Caso{"substituta com J932", 1, true, 5565},
                          Caso{"original sem J932", 0, false, 1220}}) {
        SCOPED_TRACE(k.nome);
        ConfiguracaoEcd c = Configuracao('G');
        c.SE[3] = k.finalidade;
        c.Hash = "0123456789ABCDEF0123456789ABCDEF01234567";
        if (k.comJ932) j932(c);
        mensagens.Limpa();
        ResultadoEcd r;
        const std::string a = Gera(c, &r);
        EXPECT_EQ(r.Mensagem, k.mensagem);
        ASSERT_TRUE(mensagens.Mostrou(k.mensagem));
        const std::string texto = mensagens.chamadas.back().textos[0];
        if (k.mensagem == 5311) {
            EXPECT_FALSE(r.Gerado);
            EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
            EXPECT_FALSE(mensagens.Mostrou(1219));
            const std::string esperado =
                JuntaLinhas({MontaTextoMensagem(5314, "J932", "Nome do Signatário:"),
                             MontaTextoMensagem(5314, "J932", "CPF ou CNPJ:"), MontaTextoMensagem(5314, "J932", "Qualificação:"),
                             MontaTextoMensagem(5314, "J932", "Código qualificação:")});
            EXPECT_EQ(texto, esperado);
            continue;
        }
        ASSERT_TRUE(r.Gerado);
        EXPECT_FALSE(mensagens.Mostrou(5311));
        EXPECT_EQ(Registros(a, "J932").size(), k.comJ932 ? 1u : 0u);
        EXPECT_EQ(Campos(Registros(a, "0000")[0])[13], std::to_string(k.finalidade));  // IND_FIN_ESC
        if (k.mensagem == kMensagemSubstitutaSemTermoEcd) {
            // the written file's own report, then the term it lacks
            EXPECT_FALSE(mensagens.Mostrou(1220));
            EXPECT_EQ(texto, MontaTextoMensagem(1220));
            EXPECT_NE(MontaTextoMensagem(k.mensagem, texto).find("(registro J801)"), std::string::npos);
        }
    }
}

// A CPF or CNPJ given with its punctuation is written as its digits in J930, J932 and J935.
TEST_F(Ecd, CpfOuCnpjGravadoSoComDigitos) {
    MontaEmpresa(2018);
    ConfiguracaoEcd c = Configuracao('G');
    c.J930[1] = "529.982.247-25";
    c.J930[6] = " 111.444.777-35";
    c.J930[25] = "ANA SUBSTITUTA";
    c.J930[26] = "11.222.333/0001-81";
    c.J930[27] = "PROCURADORA";
    c.J930[28] = "309";
    c.J930[30] = "AUDITORES SA";
    c.J930[31] = "98.765.432/0001-98";
    ResultadoEcd r;
    const std::string a = Gera(c, &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    const auto j930 = Registros(a, "J930");
    ASSERT_EQ(j930.size(), 2u);
    EXPECT_EQ(Campos(j930[0])[2], "52998224725");
    EXPECT_EQ(Campos(j930[1])[2], "11144477735");
    ASSERT_EQ(Registros(a, "J932").size(), 1u);
    EXPECT_EQ(Campos(Registros(a, "J932")[0])[2], "11222333000181");
    EXPECT_EQ(Registros(a, "J935"), std::vector<std::string>{"|J935|98765432000198|AUDITORES SA||"});
    EXPECT_TRUE(ValidaEcd(a, RamoEcd::Desde2015).empty()) << Juntos(ValidaEcd(a, RamoEcd::Desde2015));
}

// 0000's NIRE indicator and I030's NIRE must tell the same.
TEST_F(Ecd, IndicadorDeNireConfereComONire) {
    MontaEmpresa(2018);
    struct Caso {
        int indicador;
        const char* nire;
        bool gera;
    };
    for (const Caso& k : {Caso{1, "", false}, Caso{0, "35212345678", false}, Caso{1, "35212345678", true}, Caso{0, "", true}}) {
        SCOPED_TRACE(k.nire);
        ConfiguracaoEcd c = Configuracao('G');
        c.SE[2] = k.indicador;
        c.I030[2] = k.nire;
        mensagens.Limpa();
        ResultadoEcd r;
        Gera(c, &r);
        EXPECT_EQ(r.Gerado, k.gera);
        EXPECT_EQ(mensagens.Mostrou(5312), !k.gera);
    }
}

// A participant written in 0150 whose relationship has no start date is a finding of the pre-check,
// its line naming the participant's code, the register's box and where it is filled.
TEST_F(Ecd, ParticipanteSemDataInicial) {
    MontaEmpresa(2018);
    db::Tabela& p = *sessao->Fonte.TabParticipa;
    p.Index("PrimaryKey");
    p.Seek("=", {db::Valor(12)});
    ASSERT_FALSE(p.NoMatch());
    p.Edit();
    p.Define(cp::Participa::DataInicial, db::Valor(0));
    p.Update();
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5191);
    const std::string rel = texto::DeWindows1252(Relatorio());
    const auto linha = rel.find("12\t\t\t\t" + MontaTextoMensagem(5313));
    ASSERT_NE(linha, std::string::npos) << rel;
    const std::string texto = rel.substr(linha, rel.find('\n', linha) - linha);
    EXPECT_NE(texto.find("(registro 0180)"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\"Data inicial\""), std::string::npos) << texto;
    EXPECT_NE(texto.find("Configuração > Participantes"), std::string::npos) << texto;
}

// A file that cannot be put in place says that it could not be written.
TEST_F(Ecd, ArquivoQueNaoPodeSerGravado) {
    MontaEmpresa(2018);
    const auto destino = CaminhoArquivoEcd(*sessao, 'G', 12);
    std::filesystem::create_directories(destino / "ocupado");
    ResultadoEcd r;
    EXPECT_EQ(Gera(Configuracao('G'), &r), "");
    EXPECT_EQ(r.Mensagem, 5315);
    EXPECT_FALSE(mensagens.Mostrou(204));
    EXPECT_EQ(mensagens.chamadas.back().textos[0], destino.string());
}

// A damaged settings file: each value goes through its box's cap and check, and what the box
// would refuse is read as empty.
TEST_F(Ecd, ConfiguracoesDanificadasLidasComoAJanela) {
    Abre(2018);
    std::vector<std::string> l(59);
    l[0] = std::string(12 * 1024 * 1024, '7');  // NUM_ORD
    l[1] = "DIARIO GERAL";
    l[8] = " -5 ";                               // the signatory's CPF
    l[13] = "12345678909";                       // the accountant's CPF
    l[24] = "31132018";                          // DT_EX_SOCIAL
    l[26] = "cvm 1";
    l[35] = "SAO PAULO SP.";                     // the signatory's CRC state
    l[40] = "rj";                                // the accountant's CRC state
    l[18] = "3550308|SAO PAULO";
    std::string bytes;
    for (const auto& x : l) bytes += x + "\r\n";
    RaizTemporaria::GravaBytes(CaminhoConfiguracaoEcd(*sessao), bytes);
    ConfiguracaoEcd c;
    LeConfiguracoes(*sessao, c);
    EXPECT_EQ(c.I030[0], "");
    EXPECT_EQ(c.I030[1], "DIARIO GERAL");
    EXPECT_EQ(c.J930[1], "");
    EXPECT_EQ(c.J930[6], "12345678909");
    EXPECT_EQ(c.I030[7], "");
    EXPECT_EQ(c.I030[9], "CVM 1");
    EXPECT_EQ(c.J930[12], "");
    EXPECT_EQ(c.J930[17], "RJ");
    EXPECT_EQ(c.CodigoMunicipio, "35-50308");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The entries of the result closing (batch 992) of the small company, by entry number.
std::vector<long> EntradasDaApuracao(Sessao& s) {
    std::vector<long> r;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        if (t.Campo(cp::Lancamentos::Lote).ComoLong() == kLoteApuracaoEcd)
            r.push_back(static_cast<long>(t.Campo(cp::Lancamentos::Registro).ComoLong()));
    return r;
}

// The result closing is in the file whatever the statement box says: its I350 with the I355
// lines in every form but A (whose layout forbids them). The box decides the statements alone.
TEST_F(Ecd, ApuracaoComOuSemACaixaDaDemonstracao) {
    MontaEmpresa(2018);
    for (char livro : {'G', 'R', 'B', 'S', 'A'}) {
        for (bool caixa : {false, true}) {
            SCOPED_TRACE(std::string(1, livro) + (caixa ? " com a caixa" : " sem a caixa"));
            ConfiguracaoEcd c = Configuracao(livro);
            c.Apuracao = caixa;
            if (livro == 'S') {
                c.SE[5] = 2;
                c.CSCP = "98765432000198";
            }
            ResultadoEcd r;
            const std::string a = Gera(c, &r);
            ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << Relatorio();
            EXPECT_EQ(r.Mensagem, 1220);
            const auto e = ValidaEcd(a, RamoEcd::Desde2015);
            EXPECT_TRUE(e.empty()) << Juntos(e);
            if (livro == 'A') {
                EXPECT_TRUE(Registros(a, "I350").empty());
                EXPECT_TRUE(Registros(a, "I355").empty());
            } else {
                EXPECT_EQ(Registros(a, "I350"), std::vector<std::string>{"|I350|31122018|"});
                EXPECT_TRUE(Tem(a, "|I355|3.1.01.0001|01.001|944,99|C|"));
                EXPECT_TRUE(Tem(a, "|I355|3.2.01.0001||300,00|D|"));
            }
            const bool demonstracoes = caixa && livro != 'A';
            EXPECT_EQ(Registros(a, "J005").size(), demonstracoes ? 1u : 0u);
            EXPECT_EQ(Registros(a, "J100").empty(), !demonstracoes);
            EXPECT_EQ(Registros(a, "J150").empty(), !demonstracoes);
        }
    }
}

// Two closing days in one month: an I350 for each, each with the amounts of its own closing
// entries (the stored closing column holds the month's sum); the statement counts the month once.
TEST_F(Ecd, DoisDiasDeApuracaoNoMes) {
    MontaEmpresa(2018);
    for (long reg : EntradasDaApuracao(*sessao)) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(reg)});
        ASSERT_FALSE(t.NoMatch());
        if (t.Campo(cp::Lancamentos::Credite).ComoLong() == kAluguel) DefineLancamento(reg, cp::Lancamentos::Dia, db::Valor(20));
    }
    ResultadoEcd r;
    const std::string a = Gera(Configuracao('G'), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << Relatorio();
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    EXPECT_TRUE(Tem(a, "|I200|20181220A|20122018|300,00|E||"));
    EXPECT_TRUE(Tem(a, "|I200|20181231A|31122018|1394,99|E||"));
    std::vector<std::string> resultado;
    for (const auto& l : Linhas(a))
        if (l.rfind("|I350|", 0) == 0 || l.rfind("|I355|", 0) == 0) resultado.push_back(l);
    EXPECT_EQ(resultado, (std::vector<std::string>{"|I350|20122018|", "|I355|3.2.01.0001||300,00|D|", "|I350|31122018|",
                                                   "|I355|3.1.01.0001|00.000|4,99|D|",
                                                   "|I355|3.1.01.0001|01.001|944,99|C|",
                                                   "|I355|3.1.01.0001|01.002|450,00|C|"}))
        << Juntos(resultado);
    EXPECT_TRUE(Tem(a, "|J150|TG.3|T|1||RESULTADO|1090,00|C|R||"));
}

// The fiscal year's closing date of I030 inside the range needs a closing of that date: without
// one the run ends before writing, naming both dates.
TEST_F(Ecd, EncerramentoDoExercicioSemApuracaoNaData) {
    struct Caso {
        const char* nome;
        std::function<void(EcdTeste&, ConfiguracaoEcd&)> prepara;
        bool gera;
        std::string data, apuracoes;
    };
    const std::vector<Caso> casos{
        {"outro dia", [](EcdTeste&, ConfiguracaoEcd& c) { c.I030[7] = "30122018"; }, false, "30/12/2018", "31/12/2018"},
        {"outro dia, sem a caixa", [](EcdTeste&, ConfiguracaoEcd& c) {
             c.I030[7] = "30122018";
             c.Apuracao = false;
         }, false, "30/12/2018", "31/12/2018"},
        {"apuração marcada para exclusão", [](EcdTeste& t, ConfiguracaoEcd& c) {
             for (long reg : EntradasDaApuracao(*t.sessao)) t.DefineLancamento(reg, cp::Lancamentos::Deletado, db::Valor("S"));
             c.Apuracao = false;
         }, false, "31/12/2018", "nenhuma"},
        // the result taken out by the same entries in an ordinary batch: no closing either
        {"encerramento num lote comum", [](EcdTeste& t, ConfiguracaoEcd& c) {
             for (long reg : EntradasDaApuracao(*t.sessao)) t.DefineLancamento(reg, cp::Lancamentos::Lote, db::Valor(1));
             c.Apuracao = false;
         }, false, "31/12/2018", "nenhuma"},
        {"na data", [](EcdTeste&, ConfiguracaoEcd&) {}, true, "", ""},
        {"fora do período", [](EcdTeste&, ConfiguracaoEcd& c) {
             c.MesFinal = 11;
             c.Apuracao = false;
         }, true, "", ""},
        {"livro auxiliar, sem I350", [](EcdTeste&, ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.I030[7] = "30122018";
         }, true, "", ""},
        // the FCONT file writes no DT_EX_SOCIAL
        {"modo FCONT", [](EcdTeste&, ConfiguracaoEcd& c) {
             c.ModoFCONT = true;
             c.I030[7] = "30122018";
         }, true, "", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        MontaEmpresa(2018);
        ConfiguracaoEcd c = Configuracao('G');
        k.prepara(*this, c);
        ResultadoEcd r;
        Gera(c, &r);
        EXPECT_EQ(r.Gerado, k.gera) << r.Mensagem << "\n" << Relatorio();
        EXPECT_EQ(mensagens.Mostrou(5360), !k.gera);
        if (k.gera) continue;
        EXPECT_EQ(r.Mensagem, 5360);
        EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
        EXPECT_EQ(mensagens.chamadas.back().textos[0], k.data);
        EXPECT_EQ(mensagens.chamadas.back().textos[1], k.apuracoes);
        // what to do comes first: the closing of that date; the date only when it is wrong
        const std::string& texto = mensagens.chamadas.back().texto;
        const auto apurar = texto.find("(Processo > Apuração de resultado)");
        const auto corrigir = texto.find("Corrija a data da aba I030 somente se ela estiver errada");
        ASSERT_NE(apurar, std::string::npos) << texto;
        ASSERT_NE(corrigir, std::string::npos) << texto;
        EXPECT_LT(apurar, corrigir) << texto;
        // closing entries of an ordinary batch leave the closing window nothing to close ("Zero"):
        // the advice says they go first, or it leads in a circle
        EXPECT_NE(texto.find("Se o resultado foi encerrado por lançamentos num lote comum, exclua esses lançamentos antes"),
                  std::string::npos)
            << texto;
    }
}

// Form "S" (the SCP's own book) and TIP_ECD 2 ("ECD da SCP") go together, checked when the run
// starts, before the confirmation; each agreeing pair passes the validator.
TEST_F(Ecd, LivroSCPETipoDeEcdCombinam) {
    MontaEmpresa(2018);
    struct Caso {
        char livro;
        int tipo;
        bool gera;
    };
    for (const Caso& k : {Caso{'S', 1, false}, Caso{'S', 0, false}, Caso{'G', 2, false}, Caso{'S', 2, true},
                          Caso{'G', 1, true}, Caso{'G', 0, true}}) {
        SCOPED_TRACE(std::string(1, k.livro) + " " + std::to_string(k.tipo));
        ConfiguracaoEcd c = Configuracao(k.livro);
        c.SE[5] = k.tipo;
        c.CSCP = "98765432000198";
        mensagens.Limpa();
        ResultadoEcd r;
        const std::string a = Gera(c, &r);
        EXPECT_EQ(r.Gerado, k.gera) << r.Mensagem;
        EXPECT_EQ(mensagens.Mostrou(5361), !k.gera);
        if (!k.gera) {
            EXPECT_EQ(r.Mensagem, 5361);
            EXPECT_FALSE(mensagens.Mostrou(1219));
            EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
            const auto& m = mensagens.chamadas.back();
            EXPECT_NE(MontaTextoMensagem(5361, m.textos[0], m.textos[1]).find("Ad. 1"), std::string::npos);
            continue;
        }
        const auto e = ValidaEcd(a, RamoEcd::Desde2015);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        EXPECT_EQ(Registros(a, "0035").size(), k.tipo == 1 ? 1u : 0u);
        EXPECT_EQ(Campos(Registros(a, "0000")[0])[17], k.tipo == 2 ? "98765432000198" : "");
    }
}

// The closings are read under the writer lock, in the file's read transaction: the station the
// run waited for posts or unposts the closing batch during the wait, and the file's I350 and its
// "E" entries (or the refusal for a fiscal year's end without its closing) tell the same state.
TEST_F(Ecd, ApuracaoLidaDepoisDaTrava) {
    struct Caso {
        const char* nome;
        const char* antes;
        const char* depois;
        bool gera;
    };
    for (const Caso& k : {Caso{"contabilizada na espera", "N", "S", true}, Caso{"descontabilizada na espera", "S", "N", false}}) {
        SCOPED_TRACE(k.nome);
        MontaEmpresa(2018);
        const std::vector<long> apuracao = EntradasDaApuracao(*sessao);
        ASSERT_EQ(apuracao.size(), 2u);
        for (long reg : apuracao) DefineLancamento(reg, cp::Lancamentos::Contabilizado, db::Valor(k.antes));
        auto outra = OutraEstacao();
        TravaEscrita daOutra = TomaTravaEscrita(*outra);
        ASSERT_TRUE(daOutra);
        ProgressoComPasso barra;
        sessao->BarraProgresso = &barra;
        bool mudou = false;
        barra.passo = [&](int vez) {
            if (vez != 2) return;
            sessao->Conexao->LiberaLeituras();
            db::Tabela& t = *outra->Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            for (long reg : apuracao) {
                t.Seek("=", {db::Valor(reg)});
                if (t.NoMatch()) return;
                t.Edit();
                t.Define(cp::Lancamentos::Contabilizado, db::Valor(k.depois));
                t.Update();
            }
            mudou = true;
            daOutra.Libera();
        };
        ControleExecucao controle;
        const ResultadoEcd r = GeraEcd(*sessao, Configuracao('G'), &controle);
        sessao->BarraProgresso = nullptr;
        ASSERT_TRUE(mudou);
        EXPECT_EQ(r.Gerado, k.gera) << r.Mensagem << "\n" << Relatorio();
        if (!k.gera) {
            EXPECT_EQ(r.Mensagem, 5360);
            EXPECT_FALSE(std::filesystem::exists(r.Arquivo));
            continue;
        }
        const std::string a = LeArquivo(r.Arquivo);
        const auto e = ValidaEcd(a, RamoEcd::Desde2015);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        EXPECT_EQ(Registros(a, "I350"), std::vector<std::string>{"|I350|31122018|"});
        EXPECT_TRUE(Tem(a, "|I200|20181231A|31122018|1694,99|E||"));
    }
}

// The layout's sizes when the settings are read: a NIRE of other than 11 digits, a municipality
// of other than 7, an e-mail over 60 characters and a telephone over 14 are read as empty, quietly;
// the right sizes stay.
TEST_F(Ecd, TamanhosDoLeiauteNaLeitura) {
    Abre(2018);
    using Campo = std::function<std::string(const ConfiguracaoEcd&)>;
    const Campo nire = [](const ConfiguracaoEcd& c) { return c.I030[2]; };
    const Campo municipio = [](const ConfiguracaoEcd& c) { return c.CodigoMunicipio; };
    auto j930 = [](size_t i) { return Campo([i](const ConfiguracaoEcd& c) { return c.J930[i]; }); };
    const std::string email60 = std::string(48, 'm') + "@example.com";
    struct Caso {
        size_t linha;
        std::string valor;
        Campo campo;
        std::string lido;
    };
    const std::vector<Caso> casos{
        {3, "35212345678", nire, "35212345678"},
        {3, "352123456789", nire, ""},
        {3, "3521234567", nire, ""},
        {19, "3550308|SAO PAULO", municipio, "35-50308"},
        {19, "35-50308|SAO PAULO", municipio, "35-50308"},
        {19, "35503081|SAO PAULO", municipio, ""},
        {19, "355030|SAO PAULO", municipio, ""},
        {34, email60, j930(10), email60},
        {34, "x" + email60, j930(10), ""},
        {39, std::string(73, 'c') + "@example.com", j930(15), ""},
        {47, "x" + email60, j930(20), ""},
        {35, "11987654321000", j930(11), "11987654321000"},
        {35, "119876543210000", j930(11), ""},
        {40, "119876543210000", j930(16), ""},
        {48, "119876543210000", j930(21), ""},
        // COD_ASSIN: 3 characters
        {11, "205", j930(3), "205"},
        {11, "2050", j930(3), ""},
        {16, "9000", j930(8), ""},
        {55, "9100", j930(28), ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.linha) + ": " + k.valor);
        std::vector<std::string> l(59);
        l[k.linha - 1] = k.valor;
        std::string bytes;
        for (const auto& x : l) bytes += x + "\r\n";
        RaizTemporaria::GravaBytes(CaminhoConfiguracaoEcd(*sessao), bytes);
        ConfiguracaoEcd c;
        LeConfiguracoes(*sessao, c);
        EXPECT_EQ(k.campo(c), k.lido);
    }
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The boxes of fixed digits when they are left: the NIRE 11 and the municipality 7 (shown with
// its "-"); another count empties the box with 5362. The caps are the layout's sizes.
TEST_F(Ecd, CaixasDeCodigoConferemOsDigitos) {
    Abre(2018);
    struct Caso {
        CaixaEcd caixa;
        int indice;
        const char* digitado;
        const char* fica;
    };
    for (const Caso& k : {Caso{CaixaEcd::I030, 2, "352.1234567-8", "35212345678"}, Caso{CaixaEcd::I030, 2, "3521234567", ""},
                          Caso{CaixaEcd::I030, 2, "", ""}, Caso{CaixaEcd::Municipio, 0, "3550308", "35-50308"},
                          Caso{CaixaEcd::Municipio, 0, "35-50308", "35-50308"}, Caso{CaixaEcd::Municipio, 0, "35503081", ""},
                          Caso{CaixaEcd::Municipio, 0, "12-0001", ""}}) {
        SCOPED_TRACE(k.digitado);
        mensagens.Limpa();
        EXPECT_EQ(ConfereCaixaEcd(*sessao, k.caixa, k.indice, k.digitado), k.fica);
        EXPECT_EQ(mensagens.Mostrou(5362), *k.fica == 0 && *k.digitado != 0);
    }
    EXPECT_EQ(TamanhoCaixaEcd(CaixaEcd::I030, 2), 11);
    EXPECT_EQ(TamanhoCaixaEcd(CaixaEcd::Municipio, 0), 8);
    for (int i : {10, 15, 20}) EXPECT_EQ(TamanhoCaixaEcd(CaixaEcd::J930, i), 60) << i;
    for (int i : {11, 16, 21}) EXPECT_EQ(TamanhoCaixaEcd(CaixaEcd::J930, i), 14) << i;
    for (int i : {3, 8, 28}) EXPECT_EQ(TamanhoCaixaEcd(CaixaEcd::J930, i), 3) << i;
}

// The date boxes when they are left: a date completed as every date box completes it; a day or a
// month typed that no date has, or a date with a letter in it, is refused with 215 and empties the
// box, where the completion would have put the session's month in its place ("31/13/2018" is no
// 31st of December, "1o/05/2018" no 1st of May).
TEST_F(Ecd, CaixasDeDataRecusamADataImpossivel) {
    Abre(2018);
    struct Caso {
        CaixaEcd caixa;
        int indice;
        const char* digitado;
        const char* fica;
    };
    for (const Caso& k : {Caso{CaixaEcd::I030, 7, "31/12/2018", "31122018"}, Caso{CaixaEcd::I030, 7, "311218", "31122018"},
                          Caso{CaixaEcd::I030, 7, "", ""}, Caso{CaixaEcd::I030, 7, "31/13/2018", ""},
                          Caso{CaixaEcd::I030, 7, "32/12/2018", ""}, Caso{CaixaEcd::I030, 7, "31/02/2018", ""},
                          Caso{CaixaEcd::I030, 3, "15/00/2018", ""}, Caso{CaixaEcd::J930, 14, "00/05/2018", ""},
                          Caso{CaixaEcd::J930, 14, "15/05/2018", "15052018"}, Caso{CaixaEcd::I030, 7, "1o/05/2018", ""},
                          Caso{CaixaEcd::J930, 19, "abc", ""}}) {
        SCOPED_TRACE(k.digitado);
        mensagens.Limpa();
        EXPECT_EQ(ConfereCaixaEcd(*sessao, k.caixa, k.indice, k.digitado), k.fica);
        EXPECT_EQ(mensagens.Numeros(), *k.fica == 0 && *k.digitado != 0 ? std::vector<int>{215} : std::vector<int>{});
    }
    // a stored date is read as it stands, without a word
    mensagens.Limpa();
    EXPECT_EQ(LeCaixaEcd(*sessao, CaixaEcd::I030, 7, "31122018"), "31122018");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST(EcdDemo, ArquivoDaEmpresaDemonstracao) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    ConfiguracaoEcd c;
    c.Livro = 'G';
    c.Apuracao = false;  // the demo does not close its result (no batch 992)
    c.MesFinal = 11;     // so its range stops before the fiscal year's end
    c.CodigoMunicipio = "35-50308";
    c.I030[0] = "1";
    c.I030[1] = "DIARIO GERAL";
    c.I030[5] = "JUCESP";
    c.I030[7] = "31122025";
    c.J930[0] = "JOSE DA SILVA";
    c.J930[1] = "12345678909";
    c.J930[2] = "DIRETOR";
    c.J930[3] = "205";
    ResultadoEcd r = GeraEcd(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << LeArquivo(CaminhoRelatorioErros(s));
    EXPECT_TRUE(demo.mensagens.Mostrou(5197));
    const std::string a = LeArquivo(r.Arquivo);
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    c.Livro = 'B';
    r = GeraEcd(s, c);
    ASSERT_TRUE(r.Gerado);
    EXPECT_TRUE(ValidaEcd(LeArquivo(r.Arquivo), RamoEcd::Desde2015).empty());
}

// The demo company, its equity inside the liability group ("2.3"), its year closed: the ECD's
// balance sheet holds groups 1 ("A") and 2 ("P") alone and its first level balances; its income
// statement and the MANAD's closed result accounts hold groups 3 and 4 alone, as the company's
// groups say.
TEST(EcdDemo, PatrimonioNoPassivoBalancoEResultadoPelosGrupos) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    ASSERT_TRUE(demo.ApuraExercicio()) << ::testing::PrintToString(demo.mensagens.Numeros());
    ConfiguracaoEcd c;
    LeConfiguracoes(s, c);
    c.Livro = 'G';
    c.Apuracao = true;
    c.MesInicial = 1;
    c.MesFinal = 12;
    const ResultadoEcd r = GeraEcd(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << LeArquivo(CaminhoRelatorioErros(s));
    const std::string a = LeArquivo(r.Arquivo);
    auto grupo = [](const std::string& codigo) { return codigo.rfind("TG.", 0) == 0 ? codigo[3] : codigo[0]; };
    std::map<std::string, std::string> primeiroNivel;
    for (const auto& l : Registros(a, "J100")) {
        const auto f = Campos(l);
        EXPECT_EQ(f.at(5), grupo(f.at(1)) == '1' ? "A" : "P") << l;
        EXPECT_TRUE(grupo(f.at(1)) == '1' || grupo(f.at(1)) == '2') << l;
        if (f.at(3) == "1") primeiroNivel[f.at(5)] = f.at(9);
    }
    ASSERT_EQ(primeiroNivel.size(), 2u);
    EXPECT_EQ(primeiroNivel["A"], primeiroNivel["P"]);
    EXPECT_GT(Registros(a, "J150").size(), 10u);
    for (const auto& l : Registros(a, "J150")) {
        const char g = grupo(Campos(l).at(1));
        EXPECT_TRUE(g == '3' || g == '4') << l;
    }
    PedidoManad p;
    p.MesInicial = 1;
    p.MesFinal = 12;
    const ResultadoManad m = GeraManad(s, p);
    ASSERT_TRUE(m.Gerado) << m.Mensagem;
    int i250 = 0;
    for (const auto& l : Linhas(LeArquivo(m.Arquivo)))
        if (l.rfind("I250|", 0) == 0) {
            ++i250;
            const char g = Campos("|" + l + "|").at(2)[0];
            EXPECT_TRUE(g == '3' || g == '4') << l;
        }
    EXPECT_GT(i250, 10);
}

// The demo company's own settings, with what a form adds (the associated book and the account of
// its totals for R and A, the SCP's CNPJ for S), write the ECD of every form: the demo fills every
// field the run requires.
TEST(EcdDemo, CadaFormaComAsConfiguracoesDaEmpresa) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    for (char livro : {'G', 'R', 'B', 'S', 'A'}) {
        SCOPED_TRACE(std::string(1, livro));
        ConfiguracaoEcd c;
        LeConfiguracoes(s, c);
        c.Livro = livro;
        c.Apuracao = false;  // the demo does not close its result
        c.MesFinal = 11;     // so its range stops before the fiscal year's end
        if (livro == 'R' || livro == 'A') {
            c.I012 = {"2", "DIARIO AUXILIAR DE VENDAS", "0", ""};
            c.LivrosI012 = {c.I012};
            c.Contas = {demo.ContaDoPlano("Caixa geral")};
        }
        if (livro == 'S') {
            c.SE[5] = 2;
            c.CSCP = "98765432000198";
        }
        demo.mensagens.Limpa();
        const ResultadoEcd r = GeraEcd(s, c);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
        const auto e = ValidaEcd(LeArquivo(r.Arquivo), RamoEcd::Desde2015);
        EXPECT_TRUE(e.empty()) << Juntos(e);
    }
}

// The demo company as a newcomer meets it: open for work in December, its December batches not
// yet posted and its year not closed. The window loads the company's settings and opens on the
// session month for "De" and "Até" (December here), a complete diary without the statement. A
// first ECD with those defaults is refused (5360: the fiscal year ends on 31/12, in the file's
// period, and no closing has that date) and writes nothing; after the newcomer posts December
// (the posting window's month) and closes the year's result on 31/12 through the closing window,
// the same ECD is written whole, without a required box to fill.
TEST(EcdDemo, PrimeiroArquivoComOsPadroesDaJanela) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    for (int m = 1; m <= 12; ++m) ASSERT_FALSE(s.MesesFechados[static_cast<size_t>(m)]) << m;
    EXPECT_TRUE(PeriodosApurados(s).find('1') == std::string::npos) << PeriodosApurados(s);
    demo.mensagens.respostaPadrao = RespostaSim;
    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    ConfiguracaoEcd c;
    LeConfiguracoes(s, c);
    EXPECT_TRUE(demo.mensagens.chamadas.empty());
    const ApontamentosSped apontamentos = ConfereCamposSped(CamposEcd(c, LeCadastroSped(s), s.AnoAtual));
    EXPECT_TRUE(apontamentos.Nenhum()) << ::testing::PrintToString(apontamentos.Vazios)
                                       << ::testing::PrintToString(apontamentos.Documentos)
                                       << ::testing::PrintToString(apontamentos.Formas);
    EXPECT_TRUE(NireConfereEcd(c, s.AnoAtual));
    // what the settings hold stays within the layout's sizes
    EXPECT_EQ(c.I030[2].size(), 11u);
    EXPECT_EQ(c.I030[7], "3112" + std::to_string(s.AnoAtual));
    for (size_t i : {10u, 15u}) EXPECT_LE(c.J930[i].size(), 60u) << i;
    for (size_t i : {11u, 16u}) EXPECT_LE(c.J930[i].size(), 14u) << i;
    // the months the window proposes: the session month in both boxes
    c.MesInicial = c.MesFinal = s.MesAtual;

    ResultadoEcd r = GeraEcd(s, c);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5360);
    EXPECT_TRUE(demo.mensagens.Mostrou(5360)) << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_FALSE(std::filesystem::exists(CaminhoArquivoEcd(s, c.Livro, c.MesFinal)));

    // December's batches posted through the posting window's choice of the session month, all
    // batches
    EscolhaProcesso mes;
    mes.OpcaoPeriodo = 0;
    ParametrosProcesso pp;
    ASSERT_EQ(ValidaParametros(s, mes, pp), 0);
    const ResultadoProcesso postagem = ContabilizaLancamentos(s, pp, true);
    ASSERT_EQ(postagem.Erros, 0) << LeArquivo(CaminhoRelatorioErros(s));
    EXPECT_GT(postagem.Processados, 0);
    EXPECT_EQ(postagem.Mensagem, 1309);
    // the year's result closed on 31/12 as typed into the closing window, every account from "3"
    // to the chart's last into "Resultado do exercício"
    ParametrosApuracao fechamento;
    fechamento.Modo = ModoApurar;
    fechamento.Mes = 12;
    fechamento.Dia = DiaApuracaoDigitado(s, "31", 12, "");
    fechamento.Historico = HistoricoApuracaoDigitado(s, "Apuração do resultado do exercício", "");
    fechamento.ContaResultado = ContaApuracaoDigitada(s, demo.ContaDoPlano("Resultado do exercício"), "");
    fechamento.ContaInicial = ContaApuracaoDigitada(s, "3", "");
    fechamento.ContaFinal = ContaApuracaoDigitada(s, demo.ContaDoPlano(""), "");
    fechamento.PeriodosApurados = PeriodosApurados(s);
    ASSERT_FALSE(fechamento.ContaResultado.empty());
    demo.mensagens.Limpa();
    ASSERT_TRUE(ExecutaApuracao(s, fechamento)) << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_EQ(demo.mensagens.Numeros(), (std::vector<int>{1177, 1216}));
    EXPECT_TRUE(s.MesesFechados[12]);
    demo.mensagens.Limpa();

    r = GeraEcd(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << LeArquivo(CaminhoRelatorioErros(s));
    for (int recusa : {5311, 5312}) EXPECT_FALSE(demo.mensagens.Mostrou(recusa)) << recusa;
    const std::string a = LeArquivo(r.Arquivo);
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    // the registry, the municipality, the closing of the year and both people of the books
    const auto abertura = Campos(Registros(a, "0000").at(0));
    EXPECT_NE(std::find(abertura.begin(), abertura.end(), "3550308"), abertura.end());
    const auto termo = Campos(Registros(a, "I030").at(0));
    EXPECT_NE(std::find(termo.begin(), termo.end(), "35212345678"), termo.end());
    EXPECT_NE(std::find(termo.begin(), termo.end(), "3112" + std::to_string(s.AnoAtual)), termo.end());
    const auto pessoas = Registros(a, "J930");
    ASSERT_EQ(pessoas.size(), 2u);
    EXPECT_NE(pessoas[0].find("|52998224725|"), std::string::npos) << pessoas[0];
    EXPECT_NE(pessoas[1].find("|11144477735|"), std::string::npos) << pessoas[1];
    EXPECT_NE(pessoas[1].find("|900|"), std::string::npos) << pessoas[1];
    // the year's closing, with its statement of the result
    EXPECT_EQ(Registros(a, "I350"), std::vector<std::string>{"|I350|3112" + std::to_string(s.AnoAtual) + "|"});
    EXPECT_FALSE(Registros(a, "I355").empty());
    EXPECT_EQ(Registros(a, "9999").size(), 1u);
}

}  // namespace
}  // namespace ledra::teste
