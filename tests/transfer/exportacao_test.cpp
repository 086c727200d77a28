// The export: the amount format, the separators, the pages and the file, and a round trip of
// every kind through an import into an empty company.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "TransferenciaTeste.h"
#include "data/Abertura.h"
#include "data/CopiaEmpresa.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "support/LimiteArquivo.h"
#include "support/OutraEstacao.h"
#include "support/RaizTemporaria.h"
#include "transfer/Exportacao.h"

namespace ledra::teste {
namespace {

TEST(ValorExportacaoTeste, LarguraZerosBrancosPontoESinal) {
    struct Caso {
        double valor;
        int largura;
        bool zeros, ponto;
        const char* texto;
    };
    for (const Caso& c : std::vector<Caso>{{1234.5, 14, true, false, "00000000123450"},
                                           {1234.5, 14, true, true, "00000001234.50"},
                                           {1234.5, 14, false, false, "        123450"},
                                           {1234.5, 14, false, true, "       1234.50"},
                                           {-12.3, 14, true, false, "000000000-1230"},
                                           {-12.3, 14, true, true, "00000000-12.30"},
                                           {0, 4, true, false, "0000"},
                                           {12.34, 4, true, false, "1234"}}) {
        std::string t;
        ASSERT_TRUE(FormataValorExportacao(c.valor, c.largura, c.zeros, c.ponto, t)) << c.texto;
        EXPECT_EQ(t, c.texto);
    }
    std::string t = "x";
    EXPECT_FALSE(FormataValorExportacao(123456789012.34, 10, true, false, t));
    EXPECT_FALSE(FormataValorExportacao(-12.34, 4, true, false, t));
    EXPECT_EQ(t, "x");
}

class ExportacaoTeste : public TransferenciaTeste {
protected:
    ParametrosRelatorio Parametros(const std::vector<int>& opcoes, const std::string& formato = "0",
                                   const std::string& separador = "0") {
        ParametrosRelatorio p = parametros;
        p.Textos[1] = formato;
        p.Textos[2] = separador;
        for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
        return p;
    }
    std::vector<std::string> Textos(const ResultadoExportacao& r) {
        std::vector<std::string> v;
        for (const LinhaExportacao& l : r.Linhas) v.push_back(TextoLinhaExportacao(l));
        return v;
    }
};

TEST_F(ExportacaoTeste, ContasComSeparadorAspasLiteraisECentros) {
    ASSERT_TRUE(LocalizaConta(*sessao, db::Valor("1.1.1.01"), 1, true));
    Plano().Edit();
    Plano().Define(P::Descricao, db::Valor("   Caixa; matriz"));
    Plano().Update();
    const std::vector<ColunaExportacao> colunas = {{"{P003}", 10}, {"", 5}, {"X{P004}", 10}, {"{P002}", 0}, {"{P002}", 5}};
    ResultadoExportacao r = MontaLinhasExportacao(*sessao, 2, colunas, Parametros({25, 31}, "0", "3"));
    ASSERT_EQ(r.Fim, FimExportacao::Concluida);
    const std::vector<std::string> linhas = Textos(r);
    ASSERT_GE(linhas.size(), 5u);
    EXPECT_EQ(linhas[0], "1         ;XATIVO     ;10000");
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), "11101     ;\"XCaixa; mat\";11110"), linhas.end());
    // the bank's centre rows follow its line, with their opening balances
    auto banco = std::find(linhas.begin(), linhas.end(), "11102     ;XBanco     ;11120");
    ASSERT_NE(banco, linhas.end());
    EXPECT_EQ(*(banco + 1), "[CENTRO]00.00000000000000000");
    EXPECT_EQ(*(banco + 3), "[CENTRO]01.00200000000000000");
    // option 33 keeps the dots
    r = MontaLinhasExportacao(*sessao, 2, {{"{P003}", 10}}, Parametros({33}));
    EXPECT_EQ(TextoLinhaExportacao(r.Linhas.at(3)), "1.1.1.01  ");
}

// An entry's centre lines carry the decimal point whatever option 32 says (the import reads a
// centre amount without a mark as having five decimals); the entry's own value follows the option.
TEST_F(ExportacaoTeste, CentrosDoLancamentoSempreComPontoDecimal) {
    const long e1 = IncluiLancamento(4, 10, 5, kBanco, kFornecedores, 300.0);
    Insere(*sessao->Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(e1)}, {CL::Lado, db::Valor("D")},
                                                 {CL::Centro, db::Valor("01.001")}, {CL::Valor, db::Valor(200.0)}});
    Insere(*sessao->Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(e1)}, {CL::Lado, db::Valor("D")},
                                                 {CL::Centro, db::Valor("01.002")}, {CL::Valor, db::Valor(100.0)}});
    struct Caso {
        std::vector<int> opcoes;
        std::string formato;
        std::vector<std::string> linhas;
    };
    for (const Caso& c : std::vector<Caso>{
             {{25}, "0", {"00000000030000", "DCENTRO01.00100000000200.00", "DCENTRO01.00200000000100.00"}},
             {{25, 32}, "0", {"00000000300.00", "DCENTRO01.00100000000200.00", "DCENTRO01.00200000000100.00"}},
             {{25}, "1", {"         30000", "DCENTRO01.001        200.00", "DCENTRO01.002        100.00"}},
             {{25, 32, 33}, "1", {"        300.00", "DCENTRO01.001        200.00", "DCENTRO01.002        100.00"}}}) {
        ResultadoExportacao r = MontaLinhasExportacao(*sessao, 3, {{"{L028}", 14}}, Parametros(c.opcoes, c.formato));
        ASSERT_EQ(r.Fim, FimExportacao::Concluida);
        EXPECT_EQ(Textos(r), c.linhas) << c.opcoes.size() << " " << c.formato;
    }
}

// An export of entries when the system's temporary folder has no room for the copy of the books
// (its files limited to 20 kB as the copy is written): the person is told so (5771) and nothing
// else, and no line is written to the run's file.
TEST_F(ExportacaoTeste, SemEspacoParaACopiaDosLivrosDizOndeENadaExporta) {
    for (int i = 0; i < 5; ++i) IncluiLancamento(4, 1 + i, 5, kCaixa, kFornecedores, 10.0 + i);
    std::optional<LimiteArquivo> limite;
    DefineDuranteCopiaEmpresa([&] { limite.emplace(20001); });
    mensagens.Limpa();
    ArquivoExportacao guardadas;
    const ResultadoExportacao r = MontaLinhasExportacao(*sessao, 3, {{"{L028}", 14}}, Parametros({}), {}, &guardadas);
    limite.reset();
    DefineDuranteCopiaEmpresa({});
    EXPECT_EQ(r.Fim, FimExportacao::Falha);
    EXPECT_TRUE(r.Linhas.empty());
    EXPECT_EQ(guardadas.Linhas(), 0);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{MsgCopiaSemEspaco});
}

TEST_F(ExportacaoTeste, ValorLargoParaTudoComMensagem) {
    IncluiLancamento(4, 10, 5, kCaixa, kFornecedores, 123456789012.34);
    IncluiLancamento(4, 11, 5, kCaixa, kFornecedores, 10);
    ResultadoExportacao r = MontaLinhasExportacao(*sessao, 3, {{"{L028}", 10}, {"{L016}", 10}}, Parametros({}));
    EXPECT_EQ(r.Fim, FimExportacao::ValorLargo);
    EXPECT_TRUE(r.Linhas.empty());
    ASSERT_TRUE(mensagens.Mostrou(5188));
    EXPECT_EQ(mensagens.chamadas.back().textos.at(1), "1");
    EXPECT_EQ(mensagens.chamadas.back().textos.at(2), "123.456.789.012,34");
}

TEST_F(ExportacaoTeste, PaginasLimitadasArquivoCompleto) {
    std::vector<LinhaExportacao> linhas;
    for (int i = 0; i < 25; ++i) linhas.push_back({"Linha " + std::to_string(i) + ";", "ç€\u4e00"});
    planilha::Pasta pasta;
    pasta.SetNumSheets(6);  // pages of an earlier run
    EXPECT_EQ(EscrevePaginasExportacao(*sessao, pasta, linhas, 2), kPaginasExportacao);
    EXPECT_EQ(pasta.NumSheets(), 3 + kPaginasExportacao - 1);
    EXPECT_EQ(pasta.TextSRC(2, 1, 1), "Linha 0;");
    EXPECT_EQ(pasta.TextSRC(4, 1, 1), "Linha 2;");
    EXPECT_EQ(pasta.MaxRowS(12), 2);
    EXPECT_TRUE(mensagens.Mostrou(65));
    ArquivoExportacao guardadas;
    ASSERT_TRUE(guardadas.Abre(raiz.Base()));
    for (const LinhaExportacao& l : linhas) ASSERT_TRUE(guardadas.Acrescenta(l));
    const auto arquivo = raiz.Base() / "exporta.txt";
    ASSERT_TRUE(guardadas.Grava(arquivo));
    const std::string bytes = RaizTemporaria::LeBytes(arquivo);
    EXPECT_EQ(bytes.substr(0, 13), "Linha 0;\xE7\x80?\r\n");
    EXPECT_EQ(texto::DivideLinhas(bytes).size(), 25u);
    // the work file is in no folder
    for (const auto& a : std::filesystem::directory_iterator(raiz.Base()))
        EXPECT_EQ(a.path().filename().string().rfind(".Exportacao", 0), std::string::npos) << a.path();
}

// A row limit kept above the sheet's rows: a page holds as many lines as a sheet has rows, the next
// ones go on the next page, and every line given is shown.
TEST_F(ExportacaoTeste, PaginaNaoPassaAUltimaLinhaDaPlanilha) {
    std::vector<LinhaExportacao> linhas;
    for (int i = 0; i < 16400; ++i) linhas.push_back({"Linha " + std::to_string(i)});
    planilha::Pasta pasta;
    EXPECT_EQ(EscrevePaginasExportacao(*sessao, pasta, linhas, 32767), 2);
    EXPECT_EQ(pasta.MaxRowS(2), 16384);
    EXPECT_EQ(pasta.TextSRC(2, 16384, 1), "Linha 16383");
    EXPECT_EQ(pasta.TextSRC(4, 16, 1), "Linha 16399");
    EXPECT_TRUE(Mensagens().empty());
}

// A run keeps in memory only the lines its pages show (ten pages of the row limit); every line goes
// to its file, which "Salvar Como" writes whole. A run that stops leaves no line behind.
TEST_F(ExportacaoTeste, ExecucaoGuardaSoAsPaginasEOArquivoTodasAsLinhas) {
    for (int i = 0; i < 30; ++i) IncluiLancamento(4, 1 + i % 28, 5, kCaixa, kFornecedores, 10.0 + i);
    const std::vector<ColunaExportacao> colunas = {{"{L014}", 7}, {"{L028}", 14}};
    sessao->MaxLinhasRelatorio = 2;
    ArquivoExportacao guardadas;
    const ResultadoExportacao r = MontaLinhasExportacao(*sessao, 3, colunas, Parametros({}), {}, &guardadas);
    ASSERT_EQ(r.Fim, FimExportacao::Concluida);
    ASSERT_GT(r.Total, static_cast<long long>(2 * kPaginasExportacao));
    EXPECT_EQ(r.Linhas.size(), static_cast<size_t>(2 * kPaginasExportacao));
    EXPECT_EQ(guardadas.Linhas(), r.Total);
    planilha::Pasta pasta;
    mensagens.Limpa();
    EXPECT_EQ(EscrevePaginasExportacao(*sessao, pasta, r.Linhas, 2, r.Total), kPaginasExportacao);
    EXPECT_TRUE(mensagens.Mostrou(65));
    const auto arquivo = raiz.Base() / "todas.txt";
    ASSERT_TRUE(guardadas.Grava(arquivo));
    const std::vector<std::string> escritas = texto::DivideLinhas(RaizTemporaria::LeBytes(arquivo));
    ASSERT_EQ(static_cast<long long>(escritas.size()), r.Total);
    for (size_t i = 0; i < r.Linhas.size(); ++i) EXPECT_EQ(escritas[i], TextoLinhaExportacao(r.Linhas[i])) << i;

    int perguntas = 0;
    const ResultadoExportacao parada =
        MontaLinhasExportacao(*sessao, 3, colunas, Parametros({}), [&] { return ++perguntas < 10; }, &guardadas);
    EXPECT_EQ(parada.Fim, FimExportacao::Parada);
    EXPECT_TRUE(parada.Linhas.empty());
    EXPECT_EQ(guardadas.Linhas(), 0);
    EXPECT_FALSE(guardadas.Aberto());
}

// An export of entries reads the period entry by entry, longer on a large year than another
// station's save waits for the books: it reads a copy taken at its start. Another station's save
// made while the run is in the middle of its entries goes in at once, and the file is the books
// as the run started (every entry once, as it was then: the changed entry with its old amount,
// the added one absent); the next export has them both.
TEST_F(ExportacaoTeste, OutraEstacaoGravaNoMeioDaExportacaoDeLancamentos) {
    std::vector<long> registros;
    for (int i = 0; i < 30; ++i) registros.push_back(IncluiLancamento(4, 1 + i % 28, 5, kCaixa, kFornecedores, 10.0 + i));
    sessao->Conexao->LiberaLeituras();
    OutraEstacao outra(raiz, kEmpresa, kAno);
    ASSERT_TRUE(outra.Aberta());
    ASSERT_TRUE(AbreFonte(outra.s, false));
    outra.s.Conexao->LiberaLeituras();
    const std::vector<ColunaExportacao> colunas = {{"{L001}", 7}, {"{L028}", 14}};
    std::string falha = "the save did not run";
    int perguntas = 0;
    ArquivoExportacao guardadas;
    const ResultadoExportacao r = MontaLinhasExportacao(
        *sessao, 3, colunas, Parametros({}),
        [&] {
            if (++perguntas != 10) return true;
            // the other station changes the amount of the last entry and adds one
            try {
                db::Transacao t(*outra.s.Conexao);
                db::Tabela& l = *outra.s.Fonte.TabLancamentos;
                l.Index("PrimaryKey");
                l.Seek("=", {db::Valor(registros.back())});
                if (l.NoMatch()) throw std::runtime_error("no entry");
                l.Edit();
                l.Define(L::Valor, db::Valor(777.0));
                l.Update();
                IncluiLancamento(outra.s, 4, 2, 5, kCaixa, kFornecedores, 999.0);
                t.Confirma();
                falha.clear();
            } catch (const std::exception& e) {
                falha = e.what();
            }
            outra.s.Conexao->LiberaLeituras();
            return true;
        },
        &guardadas);
    EXPECT_EQ(falha, "");
    ASSERT_EQ(r.Fim, FimExportacao::Concluida);
    // each line: the entry's number in 7 columns, its amount in cents in 14
    const auto porRegistro = [](const ResultadoExportacao& x) {
        std::map<long, std::string> m;
        for (const LinhaExportacao& l : x.Linhas) {
            const std::string t = TextoLinhaExportacao(l);
            m[std::stol(t.substr(0, 7))] = t.substr(7);
        }
        return m;
    };
    std::map<long, std::string> esperadas;
    for (int i = 0; i < 30; ++i)
        esperadas[registros[static_cast<size_t>(i)]] = Format(static_cast<double>(1000 + 100 * i), "00000000000000");
    EXPECT_EQ(r.Linhas.size(), 30u);
    EXPECT_EQ(porRegistro(r), esperadas);
    // no copy of the books is left, and the session reads the books again
    for (const auto& e : std::filesystem::directory_iterator(PastaCopiasEmpresa()))
        EXPECT_NE(e.path().filename().string().rfind(std::string(kPrefixoCopiaEmpresa) + std::to_string(::getpid()) + "-", 0), 0u)
            << e.path();
    const ResultadoExportacao depois = MontaLinhasExportacao(*sessao, 3, colunas, Parametros({}));
    ASSERT_EQ(depois.Fim, FimExportacao::Concluida);
    EXPECT_EQ(depois.Linhas.size(), 31u);
    std::map<long, std::string> agora = porRegistro(depois);
    esperadas[registros.back()] = "00000000077700";
    for (auto it = agora.begin(); it != agora.end(); ++it) {
        if (esperadas.count(it->first)) continue;
        EXPECT_EQ(it->second, "00000000099900");  // the added entry
        agora.erase(it);
        break;
    }
    EXPECT_EQ(agora, esperadas);
}

// The copy it reads cannot be written: the covers of batch 0 that a selection by batches makes
// for the months that lack one are made on the books before the copy is taken, so an export of
// batches 0 to 5 over the year ends with every line, and every month has its batch 0.
TEST_F(ExportacaoTeste, SelecaoDeLotesComOZeroNosMesesSemCapa) {
    IncluiCapa(4, 5);
    for (int i = 0; i < 4; ++i) IncluiLancamento(4, 1 + i, 5, kCaixa, kFornecedores, 10.0 + i);
    ParametrosRelatorio p = Parametros({});
    p.SelecaoLotes = 3;
    p.LoteInicial = 0;
    p.LoteFinal = 5;
    const ResultadoExportacao r = MontaLinhasExportacao(*sessao, 3, {{"{L028}", 14}}, p);
    EXPECT_TRUE(erros.registros.empty());
    ASSERT_EQ(r.Fim, FimExportacao::Concluida);
    EXPECT_EQ(r.Linhas.size(), 4u);
    sessao->Conexao->LiberaLeituras();
    const auto zeros = sessao->Conexao->Executa(
        "SELECT COUNT(DISTINCT \"Mês\") FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("CapaLote") +
        " WHERE \"Lote\" = 0");
    EXPECT_EQ(zeros.at(0).at(0).ComoLong(), 12);
}

// ---------------------------------------------------------------- round trip

struct Foto {
    std::map<std::string, std::vector<std::string>> centros;
    std::map<std::string, std::vector<std::string>> contas;  // number -> fields 1 to 7 and 10
    std::map<std::pair<std::string, std::string>, double> saldos;  // (number, centre)
    std::map<std::pair<int, int>, std::vector<std::string>> capas;
    std::multiset<std::vector<std::string>> lancamentos;  // fields 1 to 14 (accounts by number) and the split
};

Foto Fotografa(Sessao& s) {
    Foto f;
    auto campos = [](db::Tabela& t, std::initializer_list<int> posicoes) {
        std::vector<std::string> v;
        for (int p : posicoes) v.push_back(t.Campo(p).ComoTexto());
        return v;
    };
    db::Tabela& c = *s.Fonte.TabCentros;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
        std::vector<std::string> v;
        for (const auto& campo : CC::kTodos) v.push_back(c.Campo(campo).ComoTexto());
        f.centros[v[0]] = v;
    }
    std::map<long, std::string> numeros;
    db::Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        std::vector<std::string> v = campos(p, {P::Reduzido, P::Conta, P::Descricao, P::Tipo, P::Natureza, P::FlagCentro,
                                                P::ContaPai, P::SaldoInicial});
        v[2].erase(0, v[2].find_first_not_of(' '));
        numeros[static_cast<long>(p.Campo(P::Codigo).ComoLong())] = v[1];
        f.contas[v[1]] = v;
    }
    db::Tabela& sc = *s.Fonte.TabSaldosCentro;
    for (sc.MoveFirst(); !sc.Eof(); sc.MoveNext())
        f.saldos[{numeros[static_cast<long>(sc.Campo(SC::Codigo).ComoLong())], sc.Campo(SC::Centro).ComoTexto()}] =
            sc.Campo(SC::SaldoInicial).ComoDouble();
    db::Tabela& cp = *s.Fonte.TabCapaLote;
    for (cp.MoveFirst(); !cp.Eof(); cp.MoveNext())
        f.capas[{static_cast<int>(cp.Campo(CP::Mes).ComoLong()), static_cast<int>(cp.Campo(CP::Lote).ComoLong())}] =
            campos(cp, {CP::Descricao, CP::Dia, CP::Partida});
    std::multimap<long, std::string> divisoes;
    db::Tabela& cl = *s.Fonte.TabCentrosLancamento;
    for (cl.MoveFirst(); !cl.Eof(); cl.MoveNext())
        divisoes.emplace(static_cast<long>(cl.Campo(CL::Lancamento).ComoLong()),
                         cl.Campo(CL::Lado).ComoTexto() + cl.Campo(CL::Centro).ComoTexto() + "=" + cl.Campo(CL::Valor).ComoTexto());
    db::Tabela& l = *s.Fonte.TabLancamentos;
    for (l.MoveFirst(); !l.Eof(); l.MoveNext()) {
        std::vector<std::string> v = campos(l, {L::Mes, L::Dia, L::Lote, L::Documento, L::DebCred, L::HstDebi1, L::HstDebi2,
                                                L::CentroDebi, L::HstCred1, L::HstCred2, L::CentroCred, L::Valor, L::Contabilizado});
        v.push_back(numeros[static_cast<long>(l.Campo(L::Debite).ComoLong())]);
        v.push_back(numeros[static_cast<long>(l.Campo(L::Credite).ComoLong())]);
        std::vector<std::string> d;
        auto [a, b] = divisoes.equal_range(static_cast<long>(l.Campo(L::Registro).ComoLong()));
        for (auto it = a; it != b; ++it) d.push_back(it->second);
        std::sort(d.begin(), d.end());
        v.insert(v.end(), d.begin(), d.end());
        f.lancamentos.insert(v);
    }
    return f;
}

TEST_F(ExportacaoTeste, IdaEVoltaDeTodosOsTiposNumaEmpresaVazia) {
    Sessao& s = *sessao;
    // the source company: opening balances per centre, covers, entries with and without splits
    ASSERT_TRUE(LocalizaConta(s, db::Valor("1.1.1.02"), 1, true));
    Plano().Edit();
    Plano().Define(P::SaldoInicial, db::Valor(1500.0));
    Plano().Update();
    ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kBanco, "01.001", true));
    s.Fonte.TabSaldosCentro->Edit();
    s.Fonte.TabSaldosCentro->Define(SC::SaldoInicial, db::Valor(1000.0));
    s.Fonte.TabSaldosCentro->Update();
    ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kBanco, "00.000", true));
    s.Fonte.TabSaldosCentro->Edit();
    s.Fonte.TabSaldosCentro->Define(SC::SaldoInicial, db::Valor(500.0));
    s.Fonte.TabSaldosCentro->Update();
    ASSERT_TRUE(LocalizaCentro(s, "01.001", true));
    s.Fonte.TabCentros->Edit();
    s.Fonte.TabCentros->Define(CC::Cidade, db::Valor("São Paulo"));
    s.Fonte.TabCentros->Update();
    IncluiCapa(4, 5);
    IncluiCapa(5, 12);
    const long e1 = IncluiLancamento(4, 10, 5, kBanco, kFornecedores, 300.0);
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(e1)}, {CL::Lado, db::Valor("D")},
                                           {CL::Centro, db::Valor("01.001")}, {CL::Valor, db::Valor(200.0)}});
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(e1)}, {CL::Lado, db::Valor("D")},
                                           {CL::Centro, db::Valor("01.002")}, {CL::Valor, db::Valor(100.0)}});
    ASSERT_TRUE(LocalizaLancamento(s, 1, e1, 0, 0, -1, true));
    s.Fonte.TabLancamentos->Edit();
    s.Fonte.TabLancamentos->Define(L::CentroDebi, db::Valor("S"));
    s.Fonte.TabLancamentos->Define(L::Documento, db::Valor("NF123"));
    s.Fonte.TabLancamentos->Define(L::HstDebi1, db::Valor("Compra à vista"));
    s.Fonte.TabLancamentos->Define(L::HstCred1, db::Valor("Compra à vista"));
    s.Fonte.TabLancamentos->Update();
    IncluiLancamento(5, 3, 12, kCaixa, kFornecedores, 45.67);
    for (long r : {e1 + 1}) {
        ASSERT_TRUE(LocalizaLancamento(s, 1, r, 0, 0, -1, true));
        s.Fonte.TabLancamentos->Edit();
        s.Fonte.TabLancamentos->Define(L::HstDebi1, db::Valor("Pagamento"));
        s.Fonte.TabLancamentos->Define(L::HstDebi2, db::Valor("parcela 1"));
        s.Fonte.TabLancamentos->Define(L::HstCred1, db::Valor("Pagamento"));
        s.Fonte.TabLancamentos->Update();
    }
    // the marked account goes out of the source: it has no entries and would be refused back
    ASSERT_TRUE(LocalizaConta(s, db::Valor("1.1.1.03"), 1, true));
    Plano().Delete();

    // the export models, one per kind
    const std::vector<ColunaExportacao> mCentros = [] {
        std::vector<ColunaExportacao> v = {{"{C001}", 6}, {"{C002}", 40}};
        for (int i = 3; i <= 13; ++i) {
            char codigo[16];  // room for any int
            std::snprintf(codigo, sizeof codigo, "{C%03d}", i);
            v.push_back({codigo, 40});
        }
        return v;
    }();
    const std::vector<ColunaExportacao> mContas = {{"{P002}", 5}, {"{P003}", 20}, {"{P004}", 40},
                                                   {"{P005}", 1}, {"{P006}", 1},  {"{P011}", 14}};
    const std::vector<ColunaExportacao> mCapas = {{"{T001}", 3}, {"{T004}", 2}, {"{T003}", 2}, {"{T019}", 1}, {"{T002}", 40}};
    const std::vector<ColunaExportacao> mLancamentos = {{"{L003}", 2},  {"{L002}", 2},  {"{L013}", 3},  {"{L014}", 7},
                                                        {"{L016}", 20}, {"{L019}", 50}, {"{L020}", 50}, {"{L022}", 20},
                                                        {"{L025}", 50}, {"{L026}", 50}, {"{L028}", 14}};
    auto grava = [&](int tipo, const std::vector<ColunaExportacao>& m, const std::vector<int>& opcoes) {
        ArquivoExportacao linhas;
        ResultadoExportacao r = MontaLinhasExportacao(s, tipo, m, Parametros(opcoes), {}, &linhas);
        EXPECT_EQ(r.Fim, FimExportacao::Concluida) << tipo;
        const auto arquivo = raiz.Base() / ("exporta" + std::to_string(tipo) + ".txt");
        EXPECT_TRUE(linhas.Grava(arquivo));
        return RaizTemporaria::LeBytes(arquivo);
    };
    const std::string fCentros = grava(9, mCentros, {});
    const std::string fContas = grava(2, mContas, {25, 31, 33});
    const std::string fCapas = grava(8, mCapas, {});
    const std::string fLancamentos = grava(3, mLancamentos, {25, 32, 33});
    // (the selection of the covers gives every month its cover of batch 0)
    const Foto origem = Fotografa(s);

    // an empty company: company 8, with the rows every new company gets
    FechaFonte(s);
    s.FonteAtual = 8;
    Insere(*s.TabEmpresas, {{db::campos::Empresas::Codigo, db::Valor(8)}, {db::campos::Empresas::Nome, db::Valor("Vazia")}});
    ASSERT_TRUE(AbreFonte(s, false));
    LeEmpresa(s);
    mensagens.Limpa();

    auto importa = [&](const ModeloImportacao& m, const std::string& bytes, const std::vector<int>& opcoes) {
        ResultadoImportacao r = ImportaBytes(m, bytes, opcoes);
        EXPECT_EQ(r.Fim, FimImportacao::Importado);
        std::vector<int> v;
        for (const LinhaResultado& l : r.Linhas) v.push_back(l.Mensagem);
        return v;
    };
    std::vector<CampoModelo> campos = {{"{C001}", 1, 6}, {"{C002}", 7, 40}};
    for (int i = 3; i <= 13; ++i) {
        char codigo[16];  // room for any int
        std::snprintf(codigo, sizeof codigo, "{C%03d}", i);
        campos.push_back({codigo, 47 + (i - 3) * 40, 40});
    }
    EXPECT_EQ(importa(Modelo(kImportaCentros, campos), fCentros, {}), (std::vector<int>{1115, 1115}));
    EXPECT_TRUE(importa(Modelo(kImportaPlano, {{"{P002}", 1, 5}, {"{P003}", 6, 20}, {"{P004}", 26, 40}, {"{P005}", 66, 1},
                                               {"{P006}", 67, 1}, {"{P011}", 68, 14}}),
                        fContas, {29})
                    .empty());
    EXPECT_EQ(importa(ModeloCapas(), fCapas, {}), std::vector<int>{1379});
    EXPECT_TRUE(importa(Modelo(kImportaLancamentos, {{"{L003}", 1, 2}, {"{L002}", 3, 2}, {"{L013}", 5, 3}, {"{L014}", 8, 7},
                                                     {"{L016}", 15, 20}, {"{L019}", 35, 50}, {"{L020}", 85, 50},
                                                     {"{L022}", 135, 20}, {"{L025}", 155, 50}, {"{L026}", 205, 50},
                                                     {"{L028}", 255, 14}}),
                        fLancamentos, {29})
                    .empty());

    Foto destino = Fotografa(s);
    // the empty company's own rows stay as they were
    EXPECT_EQ(destino.centros.at("00").at(1), "Vazia");
    destino.centros.at("00") = origem.centros.at("00");
    EXPECT_EQ(destino.centros, origem.centros);
    EXPECT_EQ(destino.contas, origem.contas);
    EXPECT_EQ(destino.saldos, origem.saldos);
    EXPECT_EQ(destino.capas, origem.capas);
    EXPECT_EQ(destino.lancamentos, origem.lancamentos);
}

}  // namespace
}  // namespace ledra::teste
