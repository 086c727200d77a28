// The MANAD file: the worked lines of every record on small companies (whole files compared byte
// for byte), the counts of blocks 0, I and 9, the entry lines (sides, splits, order, range), the
// result lines, the checks before anything is written and the file's names; the validator on a
// company posted through the posting core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/messages/ServicoMensagens.h"
#include "registry/IndicadoresNatureza.h"
#include "shell/Comandos.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ApuracaoDemoTeste.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/Manad.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace cp = db::campos;

// The lines of a MANAD file of one kind ("I200" gives the lines that begin with "I200|").
std::vector<std::string> DoTipo(const std::string& arquivo, const std::string& reg) {
    std::vector<std::string> r;
    for (const auto& l : Linhas(arquivo))
        if (l.compare(0, reg.size() + 1, reg + "|") == 0) r.push_back(l);
    return r;
}

// A whole file from its lines (UTF-8 here, Windows-1252 in the file).
std::string Arquivo(const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r += texto::ParaWindows1252(l) + "\r\n";
    return r;
}

class ManadTeste : public EcdTeste {
public:
    // An account of the MANAD's chart: its nature of this file in NaturezaSRP.
    long ContaM(long codigo, const std::string& conta, const std::string& descricao, const std::string& tipo,
                const std::string& natureza, double srp) {
        Conta(codigo, conta, descricao, tipo, natureza, 0);
        DefinePlano(codigo, cp::Plano::NaturezaSRP, db::Valor(srp));
        return codigo;
    }
    void Mes(long conta, int mes, double debito, double credito, double apuracao = 0) {
        DefinePlano(conta, db::PosicaoMesPlano(mes, db::ColunaMes::Debito), db::Valor(debito));
        DefinePlano(conta, db::PosicaoMesPlano(mes, db::ColunaMes::Credito), db::Valor(credito));
        DefinePlano(conta, db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao), db::Valor(apuracao));
    }
    // An entry already posted (the file reads only the mark), with its histories.
    long Postado(int mes, int dia, int lote, const std::string& debCred, long debite, long credite, double valor,
                 const std::string& h1 = "", const std::string& h2 = "", const Divisao& divD = {},
                 const Divisao& divC = {}) {
        const long r = Lancamento(mes, dia, lote, debCred, debite, credite, valor, divD, divC);
        DefineLancamento(r, cp::Lancamentos::Contabilizado, db::Valor("S"));
        for (auto campo : {cp::Lancamentos::HstDebi1, cp::Lancamentos::HstCred1}) DefineLancamento(r, campo, db::Valor(h1));
        for (auto campo : {cp::Lancamentos::HstDebi2, cp::Lancamentos::HstCred2}) DefineLancamento(r, campo, db::Valor(h2));
        return r;
    }
    void Empresa(const db::Valor& cnpj, const db::Valor& cei, const db::Valor& ie, const db::Valor& im) {
        db::Tabela& e = *sessao->TabEmpresas;
        e.Index("PrimaryKey");
        e.Seek("=", {db::Valor(7)});
        ASSERT_FALSE(e.NoMatch());
        e.Edit();
        e.Define(cp::Empresas::Nome, db::Valor("  EMPRESA EXEMPLO LTDA "));
        e.Define(cp::Empresas::CNPJ, cnpj);
        e.Define(cp::Empresas::CEI, cei);
        e.Define(cp::Empresas::InscricaoEstadual, ie);
        e.Define(cp::Empresas::InscricaoMunicipal, im);
        e.Update();
    }
    void Centros(const std::vector<std::pair<std::string, std::string>>& centros) {
        db::Tabela& t = *sessao->Fonte.TabCentros;
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) t.Delete();
        for (const auto& [c, d] : centros) {
            t.AddNew();
            t.Define(cp::Centros::Centro, db::Valor(c));
            t.Define(cp::Centros::Descricao, db::Valor(d));
            t.Update();
        }
    }
    // Every account of the chart gets the nature of its group.
    void NaturezasPorGrupo() {
        db::Tabela& t = *sessao->Fonte.TabPlano;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const std::string c = t.Campo(cp::Plano::Conta).ComoTexto();
            double n = c[0] == '1' ? 1 : c[0] == '2' ? (c.rfind("2.3", 0) == 0 ? 3 : 2) : (c.rfind("3.1", 0) == 0 ? 5 : 4);
            t.Edit();
            t.Define(cp::Plano::NaturezaSRP, db::Valor(n));
            t.Update();
        }
    }
    PedidoManad Pedido(int de, int ate) const {
        PedidoManad p;
        p.MesInicial = de;
        p.MesFinal = ate;
        return p;
    }
    std::string GeraM(const PedidoManad& p, ResultadoManad* resultado = nullptr) {
        const ResultadoManad r = GeraManad(*sessao, p);
        if (resultado) *resultado = r;
        return r.Gerado ? LeArquivo(r.Arquivo) : std::string();
    }
};

// Block 0, the chart, the centres and the balances of a two-month range, the whole file.
TEST_F(ManadTeste, ArquivoDoExemploBlocoZeroPlanoCentrosESaldos) {
    Abre(2006);
    Empresa(db::Valor("12.345.678/0001-95"), db::Valor(), db::Valor("123.456.789.110"), db::Valor());
    ContaM(1, "1", "ATIVO", "S", "D", 1);
    ContaM(2, "1.1.01.0001", "   Caixa", "A", "D", 1);
    DefinePlano(2, cp::Plano::SaldoInicial, db::Valor(1000.0));
    Mes(2, 1, 500, 200);
    ContaM(3, "1.1.01.0009", "MARCADA", "A", "D", 1);
    DefinePlano(3, cp::Plano::Deletado, db::Valor("S"));
    ContaM(4, "2.1.01.0001", "Fornecedor | “A”", "A", "C", 2);
    Mes(4, 2, 50, 0);  // a credit account whose balance turned to the debit side
    Centros({{"01", "  Administração Geral"}, {"01.001", "Administração"}});
    SaldoCentro(2, "01.001");
    ResultadoManad r;
    const std::string s = GeraM(Pedido(1, 2), &r);
    ASSERT_TRUE(r.Gerado) << Juntos(mensagens.chamadas.empty() ? std::vector<std::string>{} : mensagens.chamadas.back().textos);
    EXPECT_EQ(r.Arquivo.filename(), "IN12_Jan06_a_Fev06.TXT");
    EXPECT_EQ(r.Arquivo.parent_path().filename(), "Fonte007");  // the company folder as it exists
    EXPECT_EQ(s, Arquivo({
                     "0000|EMPRESA EXEMPLO LTDA|12345678000195||||SP|123456789110||||0|01012006|28022006|003|61|1",
                     "0001|0",
                     "0990|3",
                     "I001|0",
                     "I005|G|",
                     "I050|01012006|1|S|1|1||ATIVO",
                     "I050|01012006|1|A|4|1.1.01.0001|1.1.01|Caixa",
                     "I050|01012006|2|A|4|2.1.01.0001|2.1.01|Fornecedor   “A”",
                     "I100|01012006|01|Administração Geral",
                     "I100|01012006|01.001|Administração",
                     "I150|1.1.01.0001|012006|1000,00|D|500,00|200,00|1300,00|D",
                     "I150|1.1.01.0001|022006|1300,00|D|0,00|0,00|1300,00|D",
                     "I150|2.1.01.0001|012006|0,00|C|0,00|0,00|0,00|C",
                     "I150|2.1.01.0001|022006|0,00|C|50,00|0,00|50,00|D",
                     "I990|12",
                     "9001|0",
                     "9900|0000|1",
                     "9900|0001|1",
                     "9900|0990|1",
                     "9900|I001|1",
                     "9900|I005|1",
                     "9900|I050|3",
                     "9900|I100|2",
                     "9900|I150|4",
                     "9900|I990|1",
                     "9900|9001|1",
                     "9900|9900|13",
                     "9900|9990|1",
                     "9900|9999|1",
                     "9990|16",
                     "9999|31",
                 }));
    EXPECT_TRUE(ValidaManad(s, false).empty()) << Juntos(ValidaManad(s, false));
    EXPECT_TRUE(mensagens.Mostrou(1309));
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Arquivo magnético do LEDRA bem sucedido.");

    // Without any account × centre balance row no centre is listed; a single month of a leap
    // year ends on the 29th.
    Abre(2008);
    ContaM(2, "1.1.01.0001", "Caixa", "A", "D", 1);
    const std::string f = GeraM(Pedido(2, 2));
    EXPECT_TRUE(DoTipo(f, "I100").empty());
    EXPECT_NE(f.find("|01022008|29022008|003|61|1\r\n"), std::string::npos);
    EXPECT_TRUE(Tem(f, "I050|01022008|1|A|4|1.1.01.0001|1.1.01|Caixa"));
}

// The company's document as typed in the register: a CNPJ in 0000's CNPJ field, a CPF in its CPF
// field, both as their digits.
TEST_F(ManadTeste, DocumentoDaEmpresa) {
    struct Caso {
        db::Valor cnpj;
        std::string campos;  // fields 3 to 5
    };
    const std::vector<Caso> casos = {
        {db::Valor("12.345.678/0001-95"), "12345678000195||"},
        {db::Valor(" 123.456.789-09 "), "|12345678909|"},
    };
    for (const auto& c : casos) {
        Abre(2006);
        Empresa(c.cnpj, db::Valor("12.345.67890/12"), db::Valor(), db::Valor(" 1.234.567-8 "));
        ContaM(2, "1.1.01.0001", "Caixa", "A", "D", 1);
        const std::string s = GeraM(Pedido(1, 1));
        ASSERT_FALSE(s.empty()) << Relatorio();
        const std::string linha = Linhas(s).front();
        EXPECT_EQ(linha, "0000|EMPRESA EXEMPLO LTDA|" + c.campos + "123456789012||SP|||12345678||0|01012006|31012006|003|61|1")
            << c.cnpj.ComoTexto();
    }
}

// 0000 takes the company's name and numbers from the register: a name the file would write empty
// (bars and tabs alone), a field with a character Windows-1252 lacks (written "?"), a CNPJ or CPF
// the authority refuses (wrong check digits, another number of digits, none) or a state that is
// none is a line of the report naming the register's box, and nothing is written; "€" is carried.
TEST_F(ManadTeste, CadastroQueO0000NaoLevaComoEsta) {
    struct Caso {
        const char* nome;
        const db::CampoTabela* campo;
        const char* valor;
        int numero;           // 0: written
        std::string achado;   // the line's %1
    };
    const std::string emojis = "sem caracteres que o leiaute não aceita (como emojis, que o arquivo gravaria como \"?\")";
    const std::string documento = "um CNPJ de 14 dígitos ou um CPF de 11 dígitos, com os dígitos verificadores corretos";
    const std::vector<Caso> casos{
        {"nome de barra e tabulação", &cp::Empresas::Nome, " |\t", kMensagemCampoVazioSped,
         LocalCadastroSped("Razão Social (F3=Nome80)")},
        {"nome com emoji", &cp::Empresas::Nome, "LOJA \U0001F600", kMensagemCampoFormaSped,
         LocalCadastroSped("Razão Social (F3=Nome80)") + " (LOJA \U0001F600): " + emojis},
        {"CEI com emoji", &cp::Empresas::CEI, "12\U0001F600", kMensagemCampoFormaSped,
         LocalCadastroSped("CEI") + " (12\U0001F600): " + emojis},
        {"inscrição estadual com emoji", &cp::Empresas::InscricaoEstadual, "\U0001F600", kMensagemCampoFormaSped,
         LocalCadastroSped("Inscrição Estadual") + " (\U0001F600): " + emojis},
        {"nome com euro", &cp::Empresas::Nome, "CAFÉ € LTDA", 0, ""},
        {"CNPJ com dígitos verificadores errados", &cp::Empresas::CNPJ, "12.345.678/0001-90", kMensagemCampoFormaSped,
         LocalCadastroSped("CNPJ / CPF") + " (12.345.678/0001-90): " + documento},
        {"CPF com dígitos verificadores errados", &cp::Empresas::CNPJ, "123.456.789-00", kMensagemCampoFormaSped,
         LocalCadastroSped("CNPJ / CPF") + " (123.456.789-00): " + documento},
        {"CNPJ sem um dígito", &cp::Empresas::CNPJ, "12.345.678/0001-9", kMensagemCampoFormaSped,
         LocalCadastroSped("CNPJ / CPF") + " (12.345.678/0001-9): " + documento},
        {"CNPJ com um dígito a mais", &cp::Empresas::CNPJ, "12.345.678/0001-950", kMensagemCampoFormaSped,
         LocalCadastroSped("CNPJ / CPF") + " (12.345.678/0001-950): " + documento},
        {"CNPJ vazio", &cp::Empresas::CNPJ, "  ", kMensagemCampoVazioSped, LocalCadastroSped("CNPJ / CPF")},
        {"UF que não é um estado", &cp::Empresas::UF, "XX", kMensagemCampoFormaSped,
         LocalCadastroSped("UF") + " (XX): a sigla de um dos 27 estados, em maiúsculas"},
        {"UF vazia", &cp::Empresas::UF, "", kMensagemCampoVazioSped, LocalCadastroSped("UF")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Abre(2006);
        Empresa(db::Valor("12.345.678/0001-95"), db::Valor(), db::Valor(), db::Valor());
        db::Tabela& e = *sessao->TabEmpresas;
        e.Edit();
        e.Define(*k.campo, db::Valor(k.valor));
        e.Update();
        ContaM(2, "1.1.01.0001", "Caixa", "A", "D", 1);
        const auto destino = CaminhoArquivoManad(*sessao, 1, 1);
        RaizTemporaria::GravaBytes(destino, "anterior");
        ResultadoManad r;
        const std::string s = GeraM(Pedido(1, 1), &r);
        if (k.numero == 0) {
            ASSERT_TRUE(r.Gerado) << Relatorio();
            EXPECT_EQ(texto::DeWindows1252(Linhas(s).front()).rfind(std::string("0000|") + k.valor + "|", 0), 0u) << s;
            continue;
        }
        EXPECT_EQ(r.Mensagem, 5223);
        EXPECT_EQ(LeArquivo(destino), "anterior");
        const std::string linha =
            texto::DeWindows1252(texto::ParaWindows1252("\t\t\t\t" + MontaTextoMensagem(k.numero, k.achado)));
        EXPECT_NE(texto::DeWindows1252(Relatorio()).find(linha), std::string::npos) << texto::DeWindows1252(Relatorio());
    }
}

// The entry lines: both sides, one side, splits credit first, rows of a side the entry lacks,
// the closing batch, long entry numbers, histories.
TEST_F(ManadTeste, LinhasDosLancamentos) {
    Abre(2007);
    ContaM(4, "1.1.01.0001", "Caixa", "A", "D", 1);
    ContaM(5, "2.1.01.0002", "Fornecedor", "A", "C", 2);
    ContaM(6, "3.2.01.0001", "Aluguel", "A", "D", 4);
    Centros({{"01.001", "Administração"}, {"01.002", "Vendas"}});
    const long e1 = Postado(3, 5, 1, "A", 4, 5, 1500, "  PAGTO NF 123 ", "");
    // debit split over two centres, credit whole: credit line first, then the centres ascending
    Postado(3, 6, 2, "A", 6, 4, 300, "ALUGUEL | MARÇO", "“SALA” 1", {{"01.002", 100.004}, {"01.001", 200}});
    // split on both sides
    Postado(3, 7, 2, "A", 6, 5, 90, "A", "B", {{"01.001", 90}}, {{"01.001", 40}, {"01.002", 50}});
    // a debit-only entry with credit rows as well: its own debit rows only
    Postado(3, 8, 3, "D", 6, 0, 70, "", "NF 9", {{"01.002", 70}}, {{"01.001", 70}});
    // a credit-only entry, and the closing batch
    Postado(3, 9, 3, "C", 0, 4, 10, "X", "");
    Postado(3, 31, 992, "A", 5, 6, 25.5, "APURACAO", "");
    const long e7 = Postado(3, 31, 993, "A", 4, 5, 1, "DIF", "");
    DefineLancamento(e1, cp::Lancamentos::Registro, db::Valor(123));
    DefineLancamento(e7, cp::Lancamentos::Registro, db::Valor(12345678));
    ResultadoManad r;
    const std::string s = GeraM(Pedido(3, 3), &r);
    ASSERT_TRUE(r.Gerado) << Relatorio();
    const std::vector<std::string> esperadas = {
        "I200|05032007|1.1.01.0001||2.1.01.0002|1500,00|D|001|0000123|N|PAGTO NF 123 ",
        "I200|05032007|2.1.01.0002||1.1.01.0001|1500,00|C|001|0000123|N|PAGTO NF 123 ",
        "I200|06032007|1.1.01.0001||3.2.01.0001|300,00|C|002|0000002|N|ALUGUEL   MARÇO “SALA” 1",
        "I200|06032007|3.2.01.0001|01.001|1.1.01.0001|200,00|D|002|0000002|N|ALUGUEL   MARÇO “SALA” 1",
        "I200|06032007|3.2.01.0001|01.002|1.1.01.0001|100,00|D|002|0000002|N|ALUGUEL   MARÇO “SALA” 1",
        "I200|07032007|2.1.01.0002|01.001|3.2.01.0001|40,00|C|002|0000003|N|A B",
        "I200|07032007|2.1.01.0002|01.002|3.2.01.0001|50,00|C|002|0000003|N|A B",
        "I200|07032007|3.2.01.0001|01.001|2.1.01.0002|90,00|D|002|0000003|N|A B",
        "I200|08032007|3.2.01.0001|01.002||70,00|D|003|0000004|N| NF 9",
        "I200|09032007|1.1.01.0001|||10,00|C|003|0000005|N|X ",
        "I200|31032007|2.1.01.0002||3.2.01.0001|25,50|D|992|0000006|E|APURACAO ",
        "I200|31032007|3.2.01.0001||2.1.01.0002|25,50|C|992|0000006|E|APURACAO ",
        "I200|31032007|1.1.01.0001||2.1.01.0002|1,00|D|993|12345678|N|DIF ",
        "I200|31032007|2.1.01.0002||1.1.01.0001|1,00|C|993|12345678|N|DIF ",
    };
    std::vector<std::string> i200;
    for (const auto& l : DoTipo(s, "I200")) i200.push_back(texto::DeWindows1252(l));
    EXPECT_EQ(i200, esperadas);
    EXPECT_TRUE(Tem(s, "9900|I200|14"));
    EXPECT_TRUE(ValidaManad(s, false).empty()) << Juntos(ValidaManad(s, false));
}

// A range whose first month has no entry still carries the later months; entries before and
// after the range, unposted and marked ones never appear.
TEST_F(ManadTeste, IntervaloSemLancamentosNoPrimeiroMes) {
    Abre(2007);
    ContaM(4, "1.1.01.0001", "Caixa", "A", "D", 1);
    ContaM(5, "2.1.01.0002", "Fornecedor", "A", "C", 2);
    Postado(1, 10, 1, "A", 4, 5, 1, "JANEIRO", "");
    const long a = Postado(3, 1, 1, "A", 4, 5, 3, "MARCO", "");
    Postado(3, 1, 1, "A", 4, 5, 4, "MARCO 2", "");
    Postado(4, 2, 1, "D", 4, 0, 5, "ABRIL", "");
    Postado(5, 2, 1, "A", 4, 5, 6, "MAIO", "");
    const long naoPostado = Lancamento(3, 2, 1, "A", 4, 5, 7);
    const long marcado = Postado(3, 3, 1, "A", 4, 5, 8, "MARCADO", "");
    DefineLancamento(marcado, cp::Lancamentos::Deletado, db::Valor("S"));
    (void)naoPostado;
    // Entries of the same month, day and batch follow the entry number.
    DefineLancamento(a, cp::Lancamentos::Registro, db::Valor(999));
    const std::string s = GeraM(Pedido(2, 4));
    std::vector<std::string> historicos;
    for (const auto& l : DoTipo(s, "I200")) historicos.push_back(l.substr(l.rfind('|') + 1));
    EXPECT_EQ(historicos, (std::vector<std::string>{"MARCO 2 ", "MARCO 2 ", "MARCO ", "MARCO ", "ABRIL "}));
    EXPECT_TRUE(Tem(s, "I200|01032007|1.1.01.0001||2.1.01.0002|3,00|D|001|0000999|N|MARCO "));
}

// The result lines: one set per closing of the result inside the range (each distinct date of a
// posted batch-992 entry), dated its day, for the result accounts that moved since the closing
// before (or the range's start) or have a balance at the closing's month end: the month's closing
// column by its absolute value, with the indicator of its sign and the account's nature; a month
// closed on two days takes each day's amounts from that day's closing entries. A range without a
// closing has no result line.
TEST_F(ManadTeste, LinhasDeResultado) {
    Abre(2024);
    ContaM(1, "1.1.01.0001", "Caixa", "A", "D", 1);
    ContaM(2, "2.1.01.0001", "Fornecedor", "A", "C", 2);
    ContaM(3, "3.1.01.0001", "Despesa", "A", "D", 4);
    ContaM(4, "3.1.01.0002", "Receita", "A", "C", 5);
    ContaM(5, "3.1.01.0003", "Sem movimento", "A", "D", 4);
    ContaM(6, "3.1.01.0004", "Saldo inicial negativo", "A", "D", 4);
    ContaM(7, "3.1.01.0005", "Marcada", "A", "D", 4);
    ContaM(8, "3.1", "Sintetica", "S", "D", 4);
    ContaM(9, "4.1.01.0001", "Movimento fora do mes da apuracao", "A", "C", 5);
    ContaM(10, "2.3.01.0001", "Resultado do exercicio", "A", "C", 3);
    for (long c : {1L, 2L, 7L, 8L}) Mes(c, 12, 100, 0, 100);
    // closed on 31/03, on 15/06 and 30/06, and on 31/12
    Mes(3, 3, 200, 200, 200);
    Postado(3, 31, 992, "C", 0, 3, 200, "APURACAO", "");
    Mes(3, 6, 50, 50, 50);
    Postado(6, 15, 992, "A", 10, 3, 30, "APURACAO", "");
    Postado(6, 30, 992, "A", 10, 3, 20, "APURACAO", "");
    Mes(4, 6, 40, 40, 40);
    Postado(6, 30, 992, "A", 4, 10, 40, "APURACAO", "");
    Mes(3, 12, 1500.5, 0, -1500.5);
    Postado(12, 31, 992, "D", 3, 0, 1500.5, "APURACAO", "");
    Mes(4, 11, 0, 10, 0);
    // opening -100 and a movement of 100 would cancel out taken with their signs
    DefinePlano(6, cp::Plano::SaldoInicial, db::Valor(-100.0));
    Mes(6, 12, 100, 0, 7);
    Mes(9, 3, 5, 0, 0);
    Mes(9, 12, 0, 0, 2);
    DefinePlano(7, cp::Plano::Deletado, db::Valor("S"));
    // a closing entry not posted, or marked, is no closing
    Lancamento(5, 31, 992, "D", 3, 0, 1);
    DefineLancamento(Postado(9, 30, 992, "D", 3, 0, 1, "APURACAO", ""), cp::Lancamentos::Deletado, db::Valor("S"));
    const std::vector<std::string> marco = {
        "I250|31032024|3.1.01.0001|200,00|D",
        "I250|31032024|3.1.01.0004|0,00|D",
        "I250|31032024|4.1.01.0001|0,00|C",
    };
    const std::vector<std::string> junho = {
        "I250|15062024|3.1.01.0001|30,00|D",
        "I250|30062024|3.1.01.0001|20,00|D",
        "I250|30062024|3.1.01.0002|40,00|C",
    };
    const std::vector<std::string> dezembro = {
        "I250|31122024|3.1.01.0001|1500,50|C",
        "I250|31122024|3.1.01.0002|0,00|C",
        "I250|31122024|3.1.01.0004|7,00|D",
        "I250|31122024|4.1.01.0001|2,00|C",
    };
    auto junta = [](std::initializer_list<const std::vector<std::string>*> partes) {
        std::vector<std::string> r;
        for (const auto* p : partes) r.insert(r.end(), p->begin(), p->end());
        return r;
    };
    struct Caso {
        int de, ate;
        std::vector<std::string> i250;
    };
    for (const Caso& k : {Caso{1, 12, junta({&marco, &junho, &dezembro})}, Caso{1, 5, marco}, Caso{4, 9, junho},
                          Caso{1, 2, {}}}) {
        SCOPED_TRACE(std::to_string(k.de) + "-" + std::to_string(k.ate));
        ResultadoManad r;
        const std::string s = GeraM(Pedido(k.de, k.ate), &r);
        ASSERT_TRUE(r.Gerado) << Relatorio();
        EXPECT_EQ(DoTipo(s, "I250"), k.i250);
        EXPECT_EQ(Tem(s, "9900|I250|" + std::to_string(k.i250.size())), !k.i250.empty());
        EXPECT_TRUE(ValidaManad(s, false).empty()) << Juntos(ValidaManad(s, false));
    }

    // A closing on the last day of February of a leap year.
    Abre(2024);
    ContaM(3, "3.1.01.0001", "Despesa", "A", "D", 4);
    ContaM(10, "2.3.01.0001", "Resultado do exercicio", "A", "C", 3);
    Mes(3, 2, 10, 10, 10);
    Postado(2, 29, 992, "A", 10, 3, 10, "APURACAO", "");
    EXPECT_EQ(DoTipo(GeraM(Pedido(1, 2)), "I250"), std::vector<std::string>{"I250|29022024|3.1.01.0001|10,00|D"});
}

// A chart that keeps equity as a group of its own (groups "1245"), its equity declared 3: I250
// declares the revenues and expenses the closing took out, and no equity account, though the
// equity group is neither the asset nor the liability group. The register's groups typed against
// the chart ("1542": the liabilities' digit on the expenses) change nothing: what each account
// declares decides.
TEST_F(ManadTeste, PatrimonioLiquidoNumGrupoProprioNaoEhResultado) {
    MontaEmpresaPatrimonioProprio(2018);
    for (const char* grupos : {"1245", "1542"}) {
        PosicionaFonte(*sessao);
        sessao->TabFontes->Edit();
        sessao->TabFontes->Define(cp::Fontes::Grupos, db::Valor(grupos));
        sessao->TabFontes->Update();
        ResultadoManad r;
        const std::string s = GeraM(Pedido(1, 12), &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        EXPECT_EQ(DoTipo(s, "I250"), (std::vector<std::string>{"I250|31122018|4.1.01.0001|1500,00|C",
                                                               "I250|31122018|5.1.01.0001|300,00|D"}))
            << grupos;
        EXPECT_TRUE(ValidaManad(s, false).empty()) << Juntos(ValidaManad(s, false));
    }
}

// The same books with the equity's MPS/SRP natures typed 5 (revenue), as the register's "1234"
// would have them: I250 files the capital and the retained earnings as it files every result
// account, and the error report names each, as the ECD names them: the capital outside the
// closing, the retained earnings as the account the closing brings the result into, each with
// the way to its window; the file is written and the last text says there are problems.
// Declared equity (3), the run ends as it did.
TEST_F(ManadTeste, ResultadoComSaldoNoDiaDaApuracao) {
    const std::vector<std::string> linhas = {
        "00000000\t992\t12\t31\tConta 3.1.01.0001 de resultado no MANAD (natureza 4 ou 5) com saldo de 1.000,00 C no fim do dia "
        "da apuração de 31/12/2018, sem lançamento nela (lote 992). Se a conta é patrimonial, corrija sua natureza em "
        "Configuração > Natureza MPS/SRP 58/2005; se é de resultado, inclua-a no Grupo de Contas (Inicial e Final) da "
        "apuração desse dia, em Processo > Apuração de resultado.",
        "00000000\t992\t12\t31\tConta 3.2.01.0001 recebe o resultado da apuração de 31/12/2018 e está declarada de resultado no "
        "MANAD (natureza 4 ou 5): fica com saldo de 1.200,00 C no fim do dia. Se é de patrimônio líquido, declare-a 3 em "
        "Configuração > Natureza MPS/SRP 58/2005; se não, escolha como destino da apuração uma conta de patrimônio "
        "líquido (Processo > Apuração de resultado).",
    };
    MontaEmpresaPatrimonioProprio(2018);
    for (long c = kPatrimonioPP; c <= kLucrosPP; ++c) DefinePlano(c, cp::Plano::NaturezaSRP, db::Valor(5.0));
    ResultadoManad r;
    const std::string a = GeraM(Pedido(1, 12), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_EQ(r.Mensagem, kMensagemManadResultadoComSaldo);
    ASSERT_EQ(mensagens.chamadas.back().numero, kMensagemManadResultadoComSaldo);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              MontaTextoMensagem(kMensagemManadResultadoComSaldo, "Arquivo magnético do LEDRA gerado"));
    std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
    ASSERT_FALSE(relatorio.empty());
    relatorio.erase(relatorio.begin());
    EXPECT_EQ(relatorio, linhas) << Juntos(relatorio);
    EXPECT_EQ(r.Problemas, 2);
    // I250 files the accounts it chose before
    EXPECT_EQ(DoTipo(a, "I250"), (std::vector<std::string>{"I250|31122018|3.1.01.0001|0,00|C", "I250|31122018|3.2.01.0001|0,00|C",
                                                           "I250|31122018|4.1.01.0001|1500,00|C",
                                                           "I250|31122018|5.1.01.0001|300,00|D"}));
    for (long c = kPatrimonioPP; c <= kLucrosPP; ++c) DefinePlano(c, cp::Plano::NaturezaSRP, db::Valor(3.0));
    mensagens.Limpa();
    GeraM(Pedido(1, 12), &r);
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(r.Problemas, 0);
}

// An entry of batch 995 dated before the closing's day, into a revenue the closing closed: its
// balance came after the closing, and the MANAD's line says so and gives the way that clears it
// (the same entry dated on the closing's day, still in batch 995, would leave it there).
TEST_F(ManadTeste, SaldoDoLote995DentroDaFaixa) {
    MontaEmpresaPatrimonioProprio(2018);
    ASSERT_TRUE(Desapura(12, "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(Apura(12, 31, "3.2.01.0001", "4", "5.1.01.0001")) << ::testing::PrintToString(mensagens.Numeros());
    LancamentoAposApuracao(12, 20, kCaixaPP, kVendasPP, 80);
    ResultadoManad r;
    GeraM(Pedido(1, 12), &r);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_EQ(r.Mensagem, kMensagemManadResultadoComSaldo);
    std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
    ASSERT_FALSE(relatorio.empty());
    relatorio.erase(relatorio.begin());
    EXPECT_EQ(relatorio,
              (std::vector<std::string>{
                  "00000000\t992\t12\t31\tConta 4.1.01.0001 de resultado no MANAD (natureza 4 ou 5), dentro do Grupo de "
                  "Contas da apuração de 31/12/2018, fica com saldo de 80,00 C no fim do dia: o saldo veio depois da "
                  "apuração, de lançamentos do lote 995 (após apuração) com data anterior à dela; no lote 995, mesmo "
                  "com a data da apuração, eles deixam a conta com saldo depois dela. Desfaça a apuração (Processo > Apuração "
                  "de resultado, aba Desapuração) e responda Sim quando o programa oferecer reter os lançamentos do lote 995 (após apuração) dos meses das apurações desfeitas; depois faça de novo, na ordem, as apurações desfeitas, e esses lançamentos entram no resultado da apuração de 31/12/2018: os do lote 995 do mês dela, ela os põe num lote comum do mês, antes do resultado; os de meses anteriores ficam no lote 995 do seu mês, depois do resultado dele, e ela os apura. Não os digite num lote comum: eles voltariam duas vezes."}))
        << Juntos(relatorio);
}

// A result account left without its MPS/SRP nature is judged by the company's groups: the capital
// of an equity kept as group 3 (the register's "1245": neither its asset nor its liability group),
// its nature 0, is taken as a result account, and its balance at the end of the closing's day is a
// line that says what the account is and where its nature is declared; the cash, of the asset
// group and without its nature too, is no result account and has no such line. Both are refused
// for their nature (5224), and the box counts every line the list holds.
TEST_F(ManadTeste, ResultadoSemNaturezaJulgadoPelosGrupos) {
    MontaEmpresaPatrimonioProprio(2018);
    DefinePlano(kCaixaPP, cp::Plano::NaturezaSRP, db::Valor(0.0));
    DefinePlano(kCapitalPP, cp::Plano::NaturezaSRP, db::Valor(0.0));
    ResultadoManad r;
    EXPECT_EQ(GeraM(Pedido(1, 12), &r), "");
    EXPECT_EQ(r.Mensagem, 5223);
    std::vector<std::string> relatorio = Linhas(texto::DeWindows1252(Relatorio()));
    ASSERT_FALSE(relatorio.empty());
    relatorio.erase(relatorio.begin());
    const std::string natureza =
        "\t\t\t\tNatureza do MANAD ausente ou fora de 1 a 5: 0 (1 ativo, 2 passivo, 3 patrimônio líquido, 4 despesa ou "
        "custo, 5 receita) (Configuração > Natureza MPS/SRP 58/2005)";
    EXPECT_EQ(relatorio,
              (std::vector<std::string>{
                  "1.1.01.0001" + natureza, "3.1.01.0001" + natureza,
                  "00000000\t992\t12\t31\tConta 3.1.01.0001 sem natureza do MANAD (1 a 5), tomada como de resultado pelos "
                  "grupos da empresa, com saldo de 1.000,00 C no fim do dia da apuração de 31/12/2018. Declare sua natureza em "
                  "Configuração > Natureza MPS/SRP 58/2005: 1 ou 2 se é do ativo ou do passivo, 3 se é de patrimônio líquido "
                  "(como a conta que recebe o resultado da apuração), 4 ou 5 se é de resultado."}))
        << Juntos(relatorio);
    EXPECT_EQ(r.Problemas, 3);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Foram encontrados 3 problema(s) nos lançamentos, no plano de contas e nos centros de custo.\n\nO arquivo "
              "MANAD não foi gerado: consulte a lista de erros.");
}

// The I250 lines of a MANAD file by their date, each account's amount signed as ApuradoNoMes
// gives it (a credit balance positive).
std::map<std::string, std::map<std::string, double>> I250PorData(const std::string& arquivo) {
    std::map<std::string, std::map<std::string, double>> r;
    for (const std::string& l : DoTipo(arquivo, "I250")) {
        const auto f = Campos("|" + l + "|");  // the MANAD's line has no bars at its ends
        std::string v = f.at(3);
        v[v.find(',')] = '.';
        r[f.at(1)][f.at(2)] += (f.at(4) == "C" ? 1 : -1) * std::stod(v);
    }
    return r;
}

// The demo company closed every quarter or every month, its MANAD asked for the year or a part of
// it: each closing inside the range is one set of I250 lines dated its day, carrying what that
// closing took out of each result account, so that the lines summed per account are the range's
// closings; a range that ends without a closing declares the closings it holds, and one without
// any closing no I250 line.
TEST(ManadDemo, I250DeclaraCadaApuracaoDoIntervalo) {
    struct Caso {
        std::vector<int> apuracoes;
        int de, ate;
        std::vector<int> declaradas;  // the months whose closing the file declares
    };
    const std::vector<int> meses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const Caso& k : {Caso{{3, 6, 9, 12}, 1, 12, {3, 6, 9, 12}}, Caso{{3, 6, 9, 12}, 1, 6, {3, 6}},
                          Caso{meses, 1, 12, meses}, Caso{{3, 6, 9, 12}, 1, 5, {3}}, Caso{{12}, 1, 5, {}}}) {
        SCOPED_TRACE(::testing::PrintToString(k.apuracoes) + " " + std::to_string(k.de) + "-" + std::to_string(k.ate));
        SessaoDemo demo(12, 300);
        Sessao& s = demo.S();
        demo.mensagens.respostaPadrao = RespostaSim;
        ASSERT_TRUE(demo.ContabilizaMesAtual());
        for (int mes : k.apuracoes) ASSERT_TRUE(demo.ApuraMes(mes)) << mes;
        PedidoManad p;
        p.MesInicial = k.de;
        p.MesFinal = k.ate;
        demo.mensagens.Limpa();
        const ResultadoManad r = GeraManad(s, p);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << ::testing::PrintToString(demo.mensagens.Numeros());
        const std::string a = LeArquivo(r.Arquivo);
        EXPECT_TRUE(ValidaManad(a).empty()) << Juntos(ValidaManad(a));
        const auto porData = I250PorData(a);
        const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
        std::vector<std::string> datas;
        std::map<std::string, double> apuradoNoIntervalo, declaradoNoIntervalo;
        for (int mes : k.declaradas) {
            const std::string data = Format(UltimoDiaMes(Format(mes, "00") + std::to_string(s.AnoAtual)), "00") +
                                     Format(mes, "00") + std::to_string(s.AnoAtual);
            SCOPED_TRACE(data);
            datas.push_back(data);
            const auto apurado = ApuradoNoMes(s, mes, resultado);
            const auto it = porData.find(data);
            ASSERT_NE(it, porData.end());
            EXPECT_GT(std::fabs(ConfereApurado(it->second, apurado)), 1.0);  // every closing of the demo has a result
            for (const auto& [conta, v] : apurado) apuradoNoIntervalo[conta] += v;
        }
        std::vector<std::string> datasDoArquivo;
        for (const auto& [data, contas] : porData) {
            datasDoArquivo.push_back(data);
            for (const auto& [conta, v] : contas) declaradoNoIntervalo[conta] += v;
        }
        std::sort(datas.begin(), datas.end());
        EXPECT_EQ(datasDoArquivo, datas);
        ConfereApurado(declaradoNoIntervalo, apuradoNoIntervalo);
    }
}

// The worked count: block 0 of 3 lines; block I with I001, I005, 10 I050, 10 I150, 50 I200
// (the closing's entries among them), 5 I250 and I990 (78 lines); block 9 with 10 + 4 lines 9900.
TEST_F(ManadTeste, ContagemDoExemplo) {
    Abre(2006);
    for (long i = 1; i <= 5; ++i) {
        ContaM(i, "1.1.01.000" + std::to_string(i), "Ativo " + std::to_string(i), "A", "D", 1);
        ContaM(10 + i, "3.1.01.000" + std::to_string(i), "Despesa " + std::to_string(i), "A", "D", 4);
    }
    for (long i = 1; i <= 5; ++i) {
        for (int k = 0; k < 4; ++k) Lancamento(1, 1 + k, 1, "A", 10 + i, i, 10.0 + k);
        Lancamento(1, 31, 992, "A", i, 10 + i, 46);  // the result closed on 31/01
    }
    Contabiliza(1, 1);
    ResultadoManad r;
    const std::string s = GeraM(Pedido(1, 1), &r);
    ASSERT_TRUE(r.Gerado) << Relatorio();
    EXPECT_EQ(DoTipo(s, "I200").size(), 50u);
    EXPECT_EQ(DoTipo(s, "I250").size(), 5u);
    EXPECT_TRUE(Tem(s, "I990|78"));
    EXPECT_TRUE(Tem(s, "9900|9900|14"));
    EXPECT_TRUE(Tem(s, "9990|17"));
    EXPECT_TRUE(Tem(s, "9999|98"));
    EXPECT_EQ(r.Linhas, 98);
    EXPECT_EQ(Linhas(s).size(), 98u);
    EXPECT_TRUE(ValidaManad(s).empty()) << Juntos(ValidaManad(s));
}

// A company posted through the posting core (splits, a negative remainder, the closing batch,
// an unposted and a marked entry) passes the validator for the year and for a part of it.
TEST_F(ManadTeste, EmpresaContabilizadaPassaNoValidador) {
    MontaEmpresa(2025);
    NaturezasPorGrupo();
    for (auto [de, ate] : {std::pair{1, 12}, std::pair{2, 4}}) {
        ResultadoManad r;
        const std::string s = GeraM(Pedido(de, ate), &r);
        ASSERT_TRUE(r.Gerado) << Relatorio();
        EXPECT_TRUE(ValidaManad(s).empty()) << de << "-" << ate << "\n" << Juntos(ValidaManad(s));
    }
    // The validator sees a line left out and a count gone wrong.
    const std::string s = GeraM(Pedido(1, 12));
    std::string sem = s;
    const auto p = sem.find("I200|");
    sem.erase(p, sem.find("\r\n", p) + 2 - p);
    EXPECT_FALSE(ValidaManad(sem).empty());
}

// Problems found before anything is written: a report line each, message 5223, no file; an
// earlier file of the same name stays. I200 requires the history, as the ECD's I250 does.
TEST_F(ManadTeste, VerificacaoAntesDoArquivo) {
    struct Caso {
        const char* nome;
        int numero;  // the message in the report line
        std::function<void(ManadTeste&)> planta;
        const char* texto = "";  // its text's argument
    };
    const std::vector<Caso> casos = {
        {"conta inexistente", 1153, [](ManadTeste& t) { t.Postado(2, 1, 1, "A", 999, kCaixa, 5, "X", ""); }},
        {"lado vazio", 10959, [](ManadTeste& t) { t.Postado(2, 1, 1, "", kCaixa, kFornecedor, 5, "X", ""); }},
        {"conta sintética", 1155, [](ManadTeste& t) { t.Postado(2, 1, 1, "A", kAtivo, kCaixa, 5, "X", ""); }},
        {"valor zero", 1139, [](ManadTeste& t) { t.Postado(2, 1, 1, "A", kBanco, kCaixa, 0, "X", ""); }},
        {"centro fora do cadastro", 1101,
         [](ManadTeste& t) { t.Postado(2, 1, 1, "A", kAluguel, kCaixa, 5, "X", "", {{"09.999", 5}}); }},
        {"natureza zero", 5224, [](ManadTeste& t) { t.DefinePlano(kFornecedores, cp::Plano::NaturezaSRP, db::Valor(0.0)); },
         ": 0"},
        {"natureza nula", 5224, [](ManadTeste& t) { t.DefinePlano(kBanco, cp::Plano::NaturezaSRP, db::Valor()); }},
        {"histórico vazio", 1132, [](ManadTeste& t) { t.Postado(2, 1, 1, "D", kBanco, 0, 5, "", " "); }},
    };
    for (const auto& c : casos) {
        MontaEmpresa(2025);
        NaturezasPorGrupo();
        const auto destino = CaminhoArquivoManad(*sessao, 1, 12);
        RaizTemporaria::GravaBytes(destino, "anterior");
        c.planta(*this);
        ResultadoManad r;
        EXPECT_EQ(GeraM(Pedido(1, 12), &r), "") << c.nome;
        EXPECT_EQ(r.Mensagem, 5223) << c.nome;
        EXPECT_EQ(r.Problemas, 1) << c.nome << "\n" << Relatorio();
        EXPECT_NE(Relatorio().find(texto::ParaWindows1252(mensagens.TextoMensagem(c.numero, c.texto))), std::string::npos)
            << c.nome << "\n" << Relatorio();
        EXPECT_EQ(LeArquivo(destino), "anterior") << c.nome;
    }
    // Outside the range, an unposted one, a marked account and an empty history on a side the
    // entry lacks stop nothing.
    MontaEmpresa(2025);
    NaturezasPorGrupo();
    Postado(6, 1, 1, "A", 999, kCaixa, 5, "X", "");
    Lancamento(2, 1, 1, "A", 999, kCaixa, 5);
    DefinePlano(kMarcada, cp::Plano::NaturezaSRP, db::Valor(0.0));
    DefineLancamento(Postado(2, 1, 1, "D", kBanco, 0, 5, "X", ""), cp::Lancamentos::HstCred1, db::Valor(""));
    ResultadoManad r;
    GeraM(Pedido(1, 5), &r);
    EXPECT_TRUE(r.Gerado) << Relatorio();
}

// An account without a MANAD nature is refused with the value it holds, if any, and the way to the
// window that sets it: the menu and the command as the command table names them.
TEST_F(ManadTeste, NaturezaAusenteNomeiaAJanela) {
    const Comando* comando = ProcuraComando(173);
    ASSERT_NE(comando, nullptr);
    std::string legenda = comando->legenda;
    legenda.erase(std::remove(legenda.begin(), legenda.end(), '&'), legenda.end());
    const std::string caminho = std::string("(") + comando->categoria + " > " + legenda + ")";
    EXPECT_EQ(caminho, "(Configuração > Natureza MPS/SRP 58/2005)");
    MontaEmpresa(2025);
    NaturezasPorGrupo();
    DefinePlano(kFornecedores, cp::Plano::NaturezaSRP, db::Valor(0.0));
    DefinePlano(kBanco, cp::Plano::NaturezaSRP, db::Valor());
    DefinePlano(kCaixa, cp::Plano::NaturezaSRP, db::Valor(6.5));
    ResultadoManad r;
    EXPECT_EQ(GeraM(Pedido(1, 12), &r), "");
    EXPECT_EQ(r.Problemas, 3) << Relatorio();
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    const std::string tabela = " (1 ativo, 2 passivo, 3 patrimônio líquido, 4 despesa ou custo, 5 receita) ";
    for (const std::string& linha : {
             "2.1.01\t\t\t\tNatureza do MANAD ausente ou fora de 1 a 5: 0" + tabela + caminho + "\r\n",
             "1.1.01.0002\t\t\t\tNatureza do MANAD ausente ou fora de 1 a 5" + tabela + caminho + "\r\n",
             "1.1.01.0001\t\t\t\tNatureza do MANAD ausente ou fora de 1 a 5: 6,50" + tabela + caminho + "\r\n"})
        EXPECT_NE(relatorio.find(linha), std::string::npos) << linha << "\n" << relatorio;
}

// A new company whose chart keeps its equity inside the liability group ("2.3 PATRIMONIO
// LIQUIDO") and one result group (3.1 revenues, 3.2 expenses), neither nature ever set. The
// MPS/SRP window proposes what the chart says and leaves the expenses, of debit nature inside
// the revenue group, for the person: after its Gravar the MANAD names just those (5224 and the
// window's way); once they are typed, I050 declares the equity 3.
TEST_F(ManadTeste, NaturezasPropostasPelaJanelaDeclaramOPatrimonioLiquido) {
    MontaEmpresa(2025);
    for (long c = kAtivo; c <= kMarcada; ++c) {
        DefinePlano(c, cp::Plano::NaturezaSped, db::Valor(0.0));
        DefinePlano(c, cp::Plano::NaturezaSRP, db::Valor(0.0));
    }
    auto grava = [&](int despesas) {
        IndicadoresNatureza janela(*sessao, 1);
        std::vector<std::pair<long, std::optional<int>>> mostrados;
        for (const auto& l : janela.Carrega())
            mostrados.emplace_back(l.codigo, l.conta.rfind("3.2", 0) == 0 && despesas ? despesas : l.indicador);
        ASSERT_TRUE(janela.Grava(mostrados));
    };
    grava(0);
    ResultadoManad r;
    EXPECT_EQ(GeraM(Pedido(1, 12), &r), "");
    EXPECT_EQ(r.Mensagem, 5223);
    EXPECT_EQ(r.Problemas, 3) << Relatorio();
    const std::string relatorio = texto::DeWindows1252(Relatorio());
    for (const char* conta : {"3.2", "3.2.01", "3.2.01.0001"})
        EXPECT_NE(relatorio.find(std::string(conta) + "\t\t\t\t" + mensagens.TextoMensagem(5224, ": 0")), std::string::npos)
            << conta << "\n" << relatorio;

    grava(4);
    const std::string s = GeraM(Pedido(1, 12), &r);
    ASSERT_TRUE(r.Gerado) << Relatorio();
    std::map<std::string, std::string> naturezas;
    for (const auto& l : DoTipo(s, "I050")) {
        std::vector<std::string> f;
        std::string campo;
        for (char ch : l) {
            if (ch == '|') {
                f.push_back(campo);
                campo.clear();
            } else {
                campo += ch;
            }
        }
        f.push_back(campo);
        naturezas[f.at(5)] = f.at(2);
    }
    const std::map<std::string, std::string> esperadas = {
        {"1", "1"}, {"1.1", "1"}, {"1.1.01", "1"}, {"1.1.01.0001", "1"}, {"1.1.01.0002", "1"},
        {"2", "2"}, {"2.1", "2"}, {"2.1.01", "2"}, {"2.1.01.0001", "2"},
        {"2.3", "3"}, {"2.3.01", "3"}, {"2.3.01.0001", "3"},
        {"3", "5"}, {"3.1", "5"}, {"3.1.01", "5"}, {"3.1.01.0001", "5"},
        {"3.2", "4"}, {"3.2.01", "4"}, {"3.2.01.0001", "4"}};
    EXPECT_EQ(naturezas, esperadas);
}

// The checks of the start, in order, with nothing written.
TEST_F(ManadTeste, VerificacoesDoInicio) {
    Abre(2006);
    ContaM(2, "1.1.01.0001", "Caixa", "A", "D", 1);
    const auto pasta = CaminhoArquivoManad(*sessao, 1, 1).parent_path();
    auto arquivos = [&] {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta)) ++n;
        return n;
    };
    const size_t antes = arquivos();
    ResultadoManad r;
    GeraM(Pedido(3, 2), &r);
    EXPECT_EQ(r.Mensagem, 1167);

    PedidoManad p = Pedido(1, 1);
    p.Mescla = true;
    GeraM(p, &r);
    EXPECT_EQ(r.Mensagem, 204);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Necessário arquivo MANAD da Folha de Pagamento.");
    p.ArquivoFolha = kTextoFolhaManad;
    mensagens.Limpa();
    GeraM(p, &r);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{24});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), kTextoFolhaManad);

    // A payroll file cut mid-record: 5319 with its path, before the question and any file.
    const auto folha = raiz->Base() / "folha.txt";
    RaizTemporaria::GravaBytes(folha, "K001|0\r\nK050|X");
    p.ArquivoFolha = folha.string();
    mensagens.Limpa();
    GeraM(p, &r);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5319});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), folha.string());
    EXPECT_EQ(arquivos(), antes);

    // No to the question: no file at all, the merged one included.
    RaizTemporaria::GravaBytes(folha, "K001|0\r\nK990|2\r\n9999|3\r\n");
    mensagens.respostas = {RespostaNao};
    GeraM(p, &r);
    EXPECT_EQ(r.Mensagem, 1219);
    EXPECT_EQ(arquivos(), antes);
    EXPECT_FALSE(std::filesystem::exists(NomeMescladoManad(*sessao, 1, 1)));

    // A merged file in a folder that does not exist: 204 with its path, before the question.
    p.ArquivoMesclado = (raiz->Base() / "nada" / "m.txt").string();
    mensagens.Limpa();
    GeraM(p, &r);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{204});
    EXPECT_NE(mensagens.chamadas.back().textos.at(0).find("Não foi possível abrí-lo..."), std::string::npos);
    EXPECT_EQ(arquivos(), antes);
}

// The run with the merge: blocks 0 and I of the MANAD file, the payroll's K lines in their order
// (a lower-case "k" line and what follows its block 9 dropped), a block 9 of the whole; both
// files pass the validator and the window's counts follow the lines written.
TEST_F(ManadTeste, ExecucaoComAgrupamento) {
    MontaEmpresa(2025);
    NaturezasPorGrupo();
    const auto folha = raiz->Base() / "Folha.txt";
    RaizTemporaria::GravaBytes(folha, "0000|FOLHA\r\nK001|0\r\nK050|X\r\nk050|Y\r\nK110|Z\r\nK990|4\r\n9001|0\r\nK300|D\r\n9999|9\r\n");
    PedidoManad p = Pedido(1, 12);
    p.Mescla = true;
    p.ArquivoFolha = folha.string();
    ResultadoManad r;
    const std::string s = GeraM(p, &r);
    ASSERT_TRUE(r.Mesclado) << Relatorio();
    EXPECT_EQ(r.ArquivoMesclado.filename(), "Manad_LedraFolha_JanDez2025.TXT");
    EXPECT_EQ(mensagens.chamadas.back().numero, 1309);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Arquivo magnético e agrupamento bem sucedido.");
    const std::string m = LeArquivo(r.ArquivoMesclado);
    EXPECT_TRUE(ValidaManad(s).empty()) << Juntos(ValidaManad(s));
    EXPECT_TRUE(ValidaManad(m).empty()) << Juntos(ValidaManad(m));
    const std::string blocos = s.substr(0, s.find("9001|0\r\n"));
    const std::string inicio = blocos + "K001|0\r\nK050|X\r\nK110|Z\r\nK990|4\r\n9001|0\r\n";
    EXPECT_EQ(m.substr(0, inicio.size()), inicio);
    EXPECT_TRUE(Tem(m, "9900|K110|1"));
    EXPECT_EQ(m.find("k050"), std::string::npos);
    const auto linhas = static_cast<long long>(Linhas(m).size());
    EXPECT_TRUE(Tem(m, "9999|" + std::to_string(linhas)));
    EXPECT_EQ(r.Contagens[2], 4);
    EXPECT_EQ(r.Contagens[3], r.Contagens[1] + 4);
    EXPECT_EQ(r.Contagens[4], 3);
    EXPECT_EQ(r.Contagens[5], linhas);
    EXPECT_EQ(LeArquivo(folha).substr(0, 11), "0000|FOLHA\r");
}

// A merged file that is the payroll file (another spelling of its path) or the run's own file is
// refused before anything is written.
TEST_F(ManadTeste, DestinoIgualAUmaEntradaRecusado) {
    Abre(2006);
    ContaM(2, "1.1.01.0001", "Caixa", "A", "D", 1);
    const auto manad = CaminhoArquivoManad(*sessao, 1, 1);
    const auto pasta = manad.parent_path();
    const auto folha = pasta / "folha.txt";
    RaizTemporaria::GravaBytes(folha, "K001|0\r\nK990|2\r\n9999|3\r\n");
    PedidoManad p = Pedido(1, 1);
    p.Mescla = true;
    p.ArquivoFolha = folha.string();
    for (const std::string& destino :
         {(pasta.parent_path() / "FONTE007" / "." / "Folha.TXT").string(), (pasta / "in12_jan06_a_jan06.txt").string()}) {
        mensagens.Limpa();
        p.ArquivoMesclado = destino;
        ResultadoManad r;
        GeraM(p, &r);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5220}) << destino;
        EXPECT_FALSE(std::filesystem::exists(manad)) << destino;
        EXPECT_EQ(LeArquivo(folha), "K001|0\r\nK990|2\r\n9999|3\r\n");
    }
}

TEST_F(ManadTeste, NomesDosArquivos) {
    Abre(2006);
    sessao->FonteAtual = 7;
    EXPECT_EQ(NomeArquivoManad(*sessao, 1, 6), "FONTE007\\IN12_Jan06_a_Jun06.TXT");
    EXPECT_EQ(std::filesystem::path(NomeMescladoManad(*sessao, 1, 6)).filename(), "Manad_LedraFolha_JanJun2006.TXT");
    EXPECT_EQ(std::filesystem::path(NomeMescladoManad(*sessao, 1, 6)).parent_path().filename(), "Fonte007");
    EXPECT_EQ(std::filesystem::path(NomeMescladoManad(*sessao, 3, 3)).filename(), "Manad_LedraFolha_Mar2006.TXT");
    sessao->FonteAtual = 1;
    EXPECT_EQ(NomeArquivoManad(*sessao, 3, 3), "FONTE001\\IN12_Mar06_a_Mar06.TXT");
    sessao->FonteAtual = 7;
}

}  // namespace
}  // namespace ledra::teste
