// The FCONT derivation and the merge of SPED files: files derived from the small company's ECD
// pass the validator in each period option, the period balances keep their arithmetic per account,
// centre and period, another company's ECD is refused, the merge of two consecutive files and the
// refusal of one file given twice, and the names of the windows' files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/CamposTabelas.h"
#include "data/TravaEscrita.h"
#include "platform/Sessao.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/AgrupaSped.h"
#include "taxfiles/ArquivosSped.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Fcont.h"
#include "taxfiles/Sped.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

class Fcont : public EcdTeste {
protected:
    fs::path Pasta() const { return sessao->PastaDados; }
    // The small company's ECD of the FCONT mode (or of the 2018 layout), whole year or a range.
    fs::path Ecd(int ano, bool modoFcont, int mesInicial = 1, int mesFinal = 12) {
        if (sessao == nullptr || this->ano != ano) MontaEmpresa(ano);
        ConfiguracaoEcd c = Configuracao('G');
        c.ModoFCONT = modoFcont;
        c.MesInicial = mesInicial;
        c.MesFinal = mesFinal;
        c.Apuracao = mesFinal == 12;  // the company closes its result in December only
        ResultadoEcd r;
        Gera(c, &r);
        EXPECT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        mensagens.Limpa();
        return r.Arquivo;
    }
    std::string Deriva(const fs::path& origem, const OpcoesFcont& o, ResultadoSped* resultado = nullptr) {
        const fs::path destino = Pasta() / "FCONT.Txt";
        const ResultadoSped r = GeraFcont(*sessao, origem, destino, o);
        if (resultado) *resultado = r;
        return r.Gerado ? LeArquivo(destino) : std::string();
    }
    static void Grava(const fs::path& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
};

TEST_F(Fcont, DerivadoDaEcdEmCadaOpcao) {
    const fs::path ecd = Ecd(2014, true);
    const std::string original = LeArquivo(ecd);
    struct Caso {
        bool trimestral, i200;
        size_t i150;
    };
    for (const Caso& c : {Caso{false, false, 1}, Caso{false, true, 1}, Caso{true, false, 4}, Caso{true, true, 4}}) {
        SCOPED_TRACE(std::string(c.trimestral ? "T" : "A") + (c.i200 ? " I200" : ""));
        OpcoesFcont o;
        o.Trimestral = c.trimestral;
        o.I200 = c.i200;
        o.ApuracaoTrimestre = 2;
        o.M30[2] = "1.234,56";
        ResultadoSped r;
        const std::string a = Deriva(ecd, o, &r);
        ASSERT_TRUE(r.Gerado);
        const auto e = ValidaEcd(a, RamoEcd::FcontDerivado);
        EXPECT_TRUE(e.empty()) << Juntos(e);
        const auto l0 = Registros(a, "0000");
        ASSERT_EQ(l0.size(), 1u);
        const std::string o0 = Registros(original, "0000")[0];
        EXPECT_EQ(l0[0], "|0000|LALU|" + o0.substr(11) + "0|");
        for (const char* r9 : {"9001", "9900", "9990", "9999"}) EXPECT_TRUE(Registros(a, r9).empty());
        EXPECT_EQ(Registros(a, "I150").size(), c.i150);
        EXPECT_TRUE(Tem(a, c.trimestral ? "|I150|01102014|31122014|" : "|I150|01012014|31122014|"));
        // the result accounts (nature 04, analytic) have no period balance
        for (const auto& l : Registros(a, "I155")) EXPECT_NE(Campos(l)[1], "3.1.01.0001");
        EXPECT_EQ(Registros(a, "I200").empty(), !c.i200);
        EXPECT_EQ(Registros(a, "I250").empty(), !c.i200);
        for (const auto& l : Registros(a, "I200")) EXPECT_EQ(Campos(l)[4], "X") << l;
        const auto m990 = Registros(a, "M990");
        ASSERT_EQ(m990.size(), 1u);
        if (c.trimestral) {
            EXPECT_TRUE(Registros(a, "M025").empty());
            EXPECT_EQ(Registros(a, "M030").size(), 4u);
            EXPECT_EQ(m990[0], "|M990|7|");
            EXPECT_EQ(Campos(Registros(a, "M020")[0])[10], "2222");
        } else {
            EXPECT_EQ(Registros(a, "M030"), std::vector<std::string>{"|M030|A00|1234,56|C|"});
            EXPECT_EQ(m990[0], "|M990|" + std::to_string(4 + Registros(a, "M025").size()) + "|");
            EXPECT_FALSE(Registros(a, "M025").empty());
        }
    }
}

// A hand-written ECD: an account of level 10 (its code no longer at a fixed position), an account
// kept by two centres over three months, a result account, a blank line and block 9.
TEST_F(Fcont, SaldosPorContaCentroEPeriodo) {
    Abre(2014);
    const std::string conta = "1.1.1.1.1.1.1.1.1.01";
    std::string e = "|0000|LECD|01012014|31032014|COMERCIO EXEMPLO LTDA|12345678000195|SP|||||\r\n"
                    "|0001|0|\r\n|0990|3|\r\n|I001|0|\r\n"
                    "|I050|01012014|01|A|10|" + conta + "|1.1.1.1.1.1.1.1.1|CAIXA|\r\n"
                    "|I050|01012014|04|A|4|3.1.01.0001||VENDAS|\r\n"
                    "|I100|01012014|01.001|ADM|\r\n|I100|01012014|01.002|ADM 2|\r\n";
    double saldo1 = 100, saldo2 = 0;
    auto v = [](double x) { return sped::Valor(std::abs(x)); };
    auto ind = [](double x) { return std::string(x < 0 ? "C" : "D"); };
    for (const char* m : {"01", "02", "03"}) {
        const double f1 = saldo1 + 10.5 - 3, f2 = saldo2 + 1 - 2.25;
        e += std::string("|I150|01") + m + "2014|28" + m + "2014|\r\n";
        e += "|I155|" + conta + "|01.001|" + v(saldo1) + "|" + ind(saldo1) + "|10,50|3,00|" + v(f1) + "|" + ind(f1) + "|\r\n";
        e += "|I155|" + conta + "|01.002|" + v(saldo2) + "|" + ind(saldo2) + "|1,00|2,25|" + v(f2) + "|" + ind(f2) + "|\r\n";
        e += "|I155|3.1.01.0001||0,00|D|5,00|0,00|5,00|D|\r\n";
        saldo1 = f1;
        saldo2 = f2;
    }
    e += "\r\n|I990|12|\r\n|9001|0|\r\n|9900|0000|1|\r\n|9990|3|\r\n|9999|20|\r\n";
    const fs::path ecd = Pasta() / "ECD-A.Txt";
    Grava(ecd, e);
    OpcoesFcont o;
    o.Trimestral = true;
    const std::string a = Deriva(ecd, o);
    EXPECT_EQ(Registros(a, "I155"),
              (std::vector<std::string>{"|I155|" + conta + "|01.001|100,00|D|31,50|9,00|122,50|D|",
                                        "|I155|" + conta + "|01.002|0,00|D|3,00|6,75|3,75|C|"}));
    EXPECT_TRUE(Tem(a, "|I050|01012014|01|A|10|" + conta + "|1.1.1.1.1.1.1.1.1|CAIXA|"));
    // the blank line is neither written nor counted; I990 counts the block as written
    EXPECT_EQ(a.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(Tem(a, "|I990|" + std::to_string(Registros(a, "I001").size() + Registros(a, "I050").size() +
                                                 Registros(a, "I100").size() + Registros(a, "I150").size() +
                                                 Registros(a, "I155").size() + 1) + "|"));
    EXPECT_TRUE(Tem(a, "|0990|3|"));
}

// The entries' lines (I200 with its I250 lines) and the closings' (I350 with its I355 lines) come
// out in the ECD's order, where their groups belong: after the period balances, before the daily
// balances; an I250 before any I200, an I200 met right after the period step, a line ended by LF
// alone, a blank line between them and a last line without its end included.
TEST_F(Fcont, LancamentosEEncerramentosNaOrdemDaEcd) {
    Abre(2014);
    const std::string e =
        "|0000|LECD|01012014|31122014|COMERCIO EXEMPLO LTDA|12345678000195|SP|||||\r\n"
        "|0001|0|\r\n|0990|3|\r\n|I001|0|\r\n|I010|G|9.00|\r\n"
        "|I050|01012014|01|A|4|1.1.01||CAIXA|\r\n|I050|01012014|04|A|4|3.1.01||VENDAS|\r\n"
        "|I250|1.1.01||5,00|D|||SEM I200|\r\n"
        "|I150|01012014|31012014|\r\n|I155|1.1.01||0,00|D|5,00|0,00|5,00|D|\r\n"
        "|I200|1|01012014|5,00|N|\r\n|I250|1.1.01||5,00|D|||UM|\n|I250|3.1.01||5,00|C|||DOIS|\r\n"
        "\r\n|I250|3.1.01||1,00|C|||TRES|\r\n"
        "|I300|01012014|\r\n|I310|1.1.01||5,00|0,00|\r\n|I355|3.1.01||5,00|C|\r\n|I350|31012014|\r\n"
        "|I355|3.1.01||6,00|C|\r\n|I300|02012014|\r\n|I350|28022014|\r\n|I355|3.1.01||7,00|C|\r\n"
        "|I200|2|01032014|9,00|E|\r\n|I990|0|\r\n|J001|0|\r\n|J990|0|\r\n|9999|3|\r\n"
        "|I250|1.1.01||9,00|D|||FIM|";
    const fs::path ecd = Pasta() / "ECD-O.Txt";
    Grava(ecd, e);
    OpcoesFcont o;
    o.I200 = true;
    ResultadoSped r;
    const std::string a = Deriva(ecd, o, &r);
    ASSERT_TRUE(r.Gerado);
    const std::vector<std::string> l = Linhas(a);
    const auto i155 = std::find(l.begin(), l.end(), "|I155|1.1.01||0,00|D|5,00|0,00|5,00|D|");
    ASSERT_NE(i155, l.end());
    EXPECT_EQ(std::vector<std::string>(i155 + 1, i155 + 17),
              (std::vector<std::string>{"|I250|1.1.01||5,00|D|||SEM I200|", "|I200|1|01012014|5,00|X|",
                                        "|I250|1.1.01||5,00|D|||UM|", "|I250|3.1.01||5,00|C|||DOIS|",
                                        "|I250|3.1.01||1,00|C|||TRES|", "|I200|2|01032014|9,00|X|",
                                        "|I250|1.1.01||9,00|D|||FIM|", "|I355|3.1.01||5,00|C|", "|I350|31012014|",
                                        "|I355|3.1.01||6,00|C|", "|I350|28022014|", "|I355|3.1.01||7,00|C|",
                                        "|I300|01012014|", "|I310|1.1.01||5,00|0,00|", "|I990|21|", "|J001|0|"}));
    EXPECT_EQ(r.Linhas, static_cast<long long>(l.size()));
    EXPECT_EQ(a.find("\r\n\r\n"), std::string::npos);
}

// The entries' lines are copied from the ECD while the FCONT is written: an ECD changed in between
// (cut here, once it was read) leaves no file and says so.
TEST_F(Fcont, EcdAlteradaDuranteAGeracaoNaoDeixaArquivo) {
    const fs::path original = Ecd(2014, true);
    const fs::path ecd = Pasta() / "ECD-C.Txt";
    const std::string bytes = LeArquivo(original);
    const size_t i250 = bytes.find("|I250|");
    ASSERT_NE(i250, std::string::npos);
    // an amount's digit changed in place: the file keeps its length and every line its place
    std::string digito = bytes;
    const size_t virgula = digito.find(',', i250);
    ASSERT_NE(virgula, std::string::npos);
    digito[virgula - 1] = digito[virgula - 1] == '9' ? '8' : static_cast<char>(digito[virgula - 1] + 1);
    struct Caso {
        const char* nome;
        std::string mudada;
    };
    for (const Caso& k : {Caso{"cortada", bytes.substr(0, i250 + 20)}, Caso{"um dígito no mesmo lugar", digito}}) {
        SCOPED_TRACE(k.nome);
        Grava(ecd, bytes);
        const fs::path destino = Pasta() / "FCONT.Txt";
        Grava(destino, "anterior");
        OpcoesFcont o;
        o.I200 = true;
        sped::AcompanhamentoSped acompanha;
        bool mudou = false;
        acompanha.Contador = [&](int contador, long long) {
            if (contador != 4 || mudou) return;
            mudou = true;
            Grava(ecd, k.mudada);
        };
        mensagens.Limpa();
        const ResultadoSped r = GeraFcont(*sessao, ecd, destino, o, acompanha);
        ASSERT_TRUE(mudou);
        EXPECT_FALSE(r.Gerado);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].numero, 0);
        EXPECT_NE(mensagens.chamadas[0].texto.find("ERRO 62 = O arquivo mudou"), std::string::npos)
            << mensagens.chamadas[0].texto;
        EXPECT_EQ(LeArquivo(destino), "anterior");
    }
}

// I030 and J900 carry the count of the lines written: a blank line of the input is not one.
TEST_F(Fcont, LinhaEmBrancoNaoEntraNaContagem) {
    std::string bytes = LeArquivo(Ecd(2014, true));
    bytes.insert(bytes.find("|0001|"), "\r\n");
    const fs::path ecd = Pasta() / "ECD-B.Txt";
    Grava(ecd, bytes);
    ResultadoSped r;
    const std::string a = Deriva(ecd, OpcoesFcont(), &r);
    ASSERT_TRUE(r.Gerado);
    const auto e = ValidaEcd(a, RamoEcd::FcontDerivado);
    EXPECT_TRUE(e.empty()) << Juntos(e);
}

TEST_F(Fcont, EcdDeOutraEmpresaOuAnoEhRecusada) {
    const fs::path ecd = Ecd(2014, true);
    const fs::path destino = Pasta() / "FCONT.Txt";
    Grava(destino, "anterior");
    std::string bytes = LeArquivo(ecd);
    const std::string outra = Pasta() / "Outra.Txt";
    Grava(outra, std::string(bytes).replace(bytes.find("12345678000195"), 14, "11222333000181"));
    ResultadoSped r = GeraFcont(*sessao, outra, destino, OpcoesFcont());
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5210);
    EXPECT_TRUE(mensagens.Mostrou(5210));
    EXPECT_EQ(LeArquivo(destino), "anterior");
    sessao->AnoAtual = 2015;
    r = GeraFcont(*sessao, ecd, destino, OpcoesFcont());
    EXPECT_EQ(r.Mensagem, 5210);
    EXPECT_EQ(LeArquivo(destino), "anterior");
}

// While another station runs a process on the company the derivation is refused at once, the
// earlier file kept; once the other ends, it goes through.
TEST_F(Fcont, OutraEstacaoComATravaRecusaSemArquivo) {
    const fs::path ecd = Ecd(2014, true);
    const fs::path destino = Pasta() / "FCONT.Txt";
    Grava(destino, "anterior");
    auto outra = OutraEstacao();
    TravaEscrita daOutra = TomaTravaEscrita(*outra);
    ASSERT_TRUE(daOutra);
    ResultadoSped r = GeraFcont(*sessao, ecd, destino, OpcoesFcont());
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5293);
    EXPECT_TRUE(mensagens.Mostrou(5293));
    EXPECT_EQ(LeArquivo(destino), "anterior");
    daOutra.Libera();
    r = GeraFcont(*sessao, ecd, destino, OpcoesFcont());
    EXPECT_TRUE(r.Gerado) << r.Mensagem;
}

// Block M is one state of the chart: referential codes changed by another station while the M025
// lines are written (once the window layer's idle turn has let go of the run's reads) reach
// either none of them or all of them.
TEST_F(Fcont, ReferenciasDeOutraEstacaoDuranteOBlocoM) {
    const fs::path ecd = Ecd(2014, true);
    const std::string antes[] = {"1.01.01.01.00", "2.03.04.01.00"}, depois[] = {"1.01.01.01.09", "2.03.04.01.09"};
    const long contas[] = {kCaixa, kLucros};
    for (int k = 0; k < 2; ++k) DefinePlano(contas[k], db::campos::Plano::ReferenciaPLC, db::Valor(antes[k]));
    auto referencias = [](const std::string& a) {
        std::vector<std::string> r;
        for (const auto& l : Registros(a, "M025")) r.push_back(Campos(l).at(3));
        return r;
    };
    // Where the first M025 line is, in the counts of lines written.
    const std::string inteiro = Deriva(ecd, OpcoesFcont());
    ASSERT_EQ(referencias(inteiro), (std::vector<std::string>{antes[0], antes[1]}));
    const std::vector<std::string> linhas = Linhas(inteiro);
    const long long primeiraM025 =
        std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("|M025|", 0) == 0; }) -
        linhas.begin() + 1;

    std::unique_ptr<Sessao> outra = OutraEstacao();
    outra->Conexao->Executa("PRAGMA busy_timeout = 200");
    bool tentou = false;
    sped::AcompanhamentoSped acompanha;
    acompanha.Contador = [&](int contador, long long valor) {
        if (tentou || contador != 5 || valor != primeiraM025) return;
        tentou = true;
        sessao->Conexao->LiberaLeituras();
        std::swap(sessao, outra);
        try {
            db::Transacao tr(*sessao->Conexao);
            for (int k = 0; k < 2; ++k) DefinePlano(contas[k], db::campos::Plano::ReferenciaPLC, db::Valor(depois[k]));
            tr.Confirma();
        } catch (const db::ErroBanco&) {
        }
        std::swap(sessao, outra);
    };
    const fs::path destino = Pasta() / "FCONT.Txt";
    const ResultadoSped r = GeraFcont(*sessao, ecd, destino, OpcoesFcont(), acompanha);
    ASSERT_TRUE(tentou);
    ASSERT_TRUE(r.Gerado);
    const std::vector<std::string> m025 = referencias(LeArquivo(destino));
    EXPECT_TRUE(m025 == (std::vector<std::string>{antes[0], antes[1]}) ||
                m025 == (std::vector<std::string>{depois[0], depois[1]}))
        << Juntos(m025);
}

TEST_F(Fcont, AgrupaDoisArquivosConsecutivos) {
    const fs::path a1 = Ecd(2018, false, 1, 6);
    const fs::path a2 = Ecd(2018, false, 7, 12);
    const std::string x1 = LeArquivo(a1), x2 = LeArquivo(a2);
    const fs::path destino = Pasta() / "Agrupado.Txt";
    const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), a1, a2, fs::path(), fs::path()}, destino);
    ASSERT_TRUE(r.Gerado);
    const std::string a = LeArquivo(destino);
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << Juntos(e);
    ASSERT_EQ(Registros(a, "0000").size(), 1u);
    EXPECT_EQ(Campos(Registros(a, "0000")[0])[2], "01012018");
    EXPECT_EQ(Campos(Registros(a, "0000")[0])[3], "31122018");
    EXPECT_EQ(Registros(a, "I150").size(), 12u);
    EXPECT_EQ(Registros(a, "I050"), Registros(x1, "I050"));  // the chart once, as the first file has it
    EXPECT_EQ(Registros(a, "I200").size(), Registros(x1, "I200").size() + Registros(x2, "I200").size());
    EXPECT_EQ(Campos(Registros(a, "J900")[0]).back(), Campos(Registros(x2, "J900")[0]).back());
    EXPECT_EQ(r.Linhas, static_cast<long long>(Linhas(a).size()));
}

// One file given twice would put every period record in the merged file twice (a second I150 for
// each month, repeated I200 numbers), which the authority refuses: it overlaps itself.
TEST_F(Fcont, AgrupaRecusaOMesmoArquivoDuasVezes) {
    const fs::path a1 = Ecd(2018, false);
    const fs::path destino = Pasta() / "Dobro.Txt";
    const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), a1, fs::path(), fs::path(), a1}, destino);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5318);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5318});
    EXPECT_EQ(mensagens.chamadas[0].textos.at(0), a1.string());
    EXPECT_FALSE(fs::exists(destino));
}

TEST_F(Fcont, AgrupaRecusaEmpresasDiferentes) {
    const fs::path a1 = Ecd(2018, false);
    std::string bytes = LeArquivo(a1);
    const fs::path a2 = Pasta() / "Outra.Txt";
    Grava(a2, bytes.replace(bytes.find("12345678000195"), 14, "11222333000181"));
    const fs::path destino = Pasta() / "Agrupado.Txt";
    const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), a1, a2, fs::path(), fs::path()}, destino);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 5213);
    EXPECT_FALSE(fs::exists(destino));
}

// The balance sheet an ECD carries (its J100 of level 1, with its amounts) that does not close:
// an expense typed in batch 995 after December's closing leaves the result short of it. The FCONT
// derived from it and the merge of it are written, and each says the balance sheet it carries does
// not close, with the point and both totals; from a sound ECD, and from one of the FCONT mode
// (without amounts), nothing is said.
TEST_F(Fcont, BalancoQueNaoFechaLevadoDaEcd) {
    MontaEmpresa(2018);
    // each book kept apart: the ECD's name is the same for every run of the year
    const fs::path fcontSemValores = Pasta() / "SemValores.Txt", sadia = Pasta() / "Sadia.Txt",
                   ecd = Pasta() / "NaoFecha.Txt";
    fs::copy_file(Ecd(2018, true), fcontSemValores);
    fs::copy_file(Ecd(2018, false), sadia);
    LancamentoAposApuracao(12, 31, kAluguel, kCaixa, 50);
    fs::copy_file(Ecd(2018, false), ecd);
    const std::string texto =
        "Arquivo gerado, mas o balanço patrimonial (J100) que ele leva da ECD não fecha no fim do período (31/12/2018): as "
        "contas de nível 1 do ativo somam 2.290,00 D, e as do passivo e do patrimônio líquido, 2.340,00 C.\n\nCorrija o "
        "que a lista de erros da ECD aponta e gere de novo a ECD e este arquivo.";
    for (const fs::path& origem : {ecd, sadia, fcontSemValores}) {
        SCOPED_TRACE(origem.string());
        const bool naoFecha = origem == ecd;
        mensagens.Limpa();
        ResultadoSped r;
        Deriva(origem, OpcoesFcont(), &r);
        ASSERT_TRUE(r.Gerado);
        EXPECT_EQ(r.Mensagem, naoFecha ? kMensagemBalancoLidoNaoFecha : 0);
        EXPECT_EQ(mensagens.Mostrou(kMensagemBalancoLidoNaoFecha), naoFecha);
        if (naoFecha && !mensagens.chamadas.empty()) {
            EXPECT_EQ(mensagens.chamadas.back().texto, texto);
        }
        if (origem == fcontSemValores) continue;
        mensagens.Limpa();
        const fs::path destino = Pasta() / "Agrupado.Txt";
        const ResultadoSped m = AgrupaSped(*sessao, {fs::path(), origem, fs::path(), fs::path(), fs::path()}, destino);
        ASSERT_TRUE(m.Gerado);
        EXPECT_EQ(m.Mensagem, naoFecha ? kMensagemBalancoLidoNaoFecha : 0);
        if (naoFecha && !mensagens.chamadas.empty()) {
            EXPECT_EQ(mensagens.chamadas.back().texto, texto);
        }
    }
    // a file of the layout whose opening alone does not close (its asset root's opening changed)
    std::string bytes = LeArquivo(sadia);
    const std::string raiz = "|J100|TG.1|T|1||A|ATIVO|1000,00|D|2340,00|D||";
    ASSERT_NE(bytes.find(raiz), std::string::npos);
    bytes.replace(bytes.find(raiz), raiz.size(), "|J100|TG.1|T|1||A|ATIVO|1100,00|D|2340,00|D||");
    const fs::path abertura = Pasta() / "Abertura.Txt";
    Grava(abertura, bytes);
    mensagens.Limpa();
    ResultadoSped r;
    Deriva(abertura, OpcoesFcont(), &r);
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.Mensagem, kMensagemBalancoLidoNaoFecha);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().textos,
              (std::vector<std::string>{"no início do período (01/01/2018)", "1.100,00 D", "1.000,00 C"}));
}

TEST(ArquivosSped, TabelaDeTrabalho) {
    sped::TabelaSped t;
    EXPECT_TRUE(t.AcrescentaUnica("Babc", "1"));
    EXPECT_FALSE(t.AcrescentaUnica("BABC", "2"));  // keys differing only in case are one row
    t.Acrescenta("A", "x");
    t.Acrescenta("A", "y");
    t.Acrescenta("\xe9", "z");  // é and É are one key
    EXPECT_NE(t.Procura("\xc9"), nullptr);
    std::string ordem;
    for (const auto& [k, v] : t) ordem += v;
    EXPECT_EQ(ordem, "xy1z");
    EXPECT_EQ(sped::CampoSped("|I200|20140105|05012014|1500,00|N||", 5), "N");
    EXPECT_EQ(sped::TrocaCampoSped("|I200|1|05012014|1500,00|E|", 5, "X"), "|I200|1|05012014|1500,00|X|");
}

TEST(ArquivosSped, NomesEscolhidosECaixasDeValor) {
    struct Caso {
        const char* escolhido;
        const char* nome;
    };
    for (const Caso& c : {Caso{"/a/b.txt", "/a/b.Txt"}, Caso{"/a/b.doc", "/a/b.Txt"}, Caso{"/a/b", "/a/b.Txt"},
                          Caso{"/a/b.Txt;1", "/a/b.Txt"}, Caso{"", ""}})
        EXPECT_EQ(sped::NormalizaNomeEscolhido(c.escolhido, ""), c.nome) << c.escolhido;
    // the initial name again (whatever its case) is nothing new
    EXPECT_EQ(sped::NormalizaNomeEscolhido("/A/B.TXT", "/a/b.txt"), "");
    EXPECT_EQ(MostraValorM30("-1500,5"), "1.500,50");
    EXPECT_EQ(MostraValorM30("abc"), "0,00");
    EXPECT_EQ(MostraValorM30("1.234"), "1,23");
    EXPECT_EQ(EditaValorM30("1.234,56"), "1234.56");
    EXPECT_EQ(LetraM30("d"), "D");
    EXPECT_EQ(LetraM30("x"), "");
}

TEST(ArquivosSped, VerificaNomes) {
    RaizTemporaria raiz;
    Sessao s;
    ServicoMensagensRoteiro m;
    s.Mensagens = &m;
    std::vector<std::string> nomes;
    EXPECT_FALSE(sped::VerificaNomesArquivos(
        s, sped::JanelaSped::Agrupa,
        {"", "<-- Selecione 1o. arquivo a agrupar [F3]", "   ", "", "", "<-- Selecione Arquivo TXT Destino"}, nomes));
    ASSERT_EQ(m.chamadas.size(), 3u);
    EXPECT_EQ(m.chamadas[0].texto, "Definir Nome do 1o. arquivo a agrupar");
    EXPECT_EQ(m.chamadas[1].texto, "Definir Nome do 2o. arquivo a agrupar");
    EXPECT_EQ(m.chamadas[2].texto, "Definir Nome do Arquivo Destino");
    // the destination is origin 2 through another spelling of its path
    const fs::path origem = raiz.Base() / "Ecd.Txt";
    RaizTemporaria::GravaBytes(origem, "x");
    m.Limpa();
    const std::string outro = (raiz.Base() / "Programa" / ".." / "ECD.TXT").string();
    EXPECT_FALSE(sped::VerificaNomesArquivos(s, sped::JanelaSped::Agrupa,
                                             {"", "/tmp/um.Txt", origem.string(), "", "", outro}, nomes));
    ASSERT_EQ(m.chamadas.size(), 1u);
    EXPECT_EQ(m.chamadas[0].texto, "Arquivo Destino => MESMO NOME do Arquivo Origem 2");
    m.Limpa();
    EXPECT_TRUE(sped::VerificaNomesArquivos(s, sped::JanelaSped::Fcont, {"", origem.string(), (raiz.Base() / "F.Txt").string()},
                                            nomes));
    EXPECT_EQ(nomes[1], origem.string());
    EXPECT_TRUE(m.chamadas.empty());
}

}  // namespace
}  // namespace ledra::teste
