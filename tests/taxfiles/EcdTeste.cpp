/*
 * Builds small companies from nothing in a temporary root, posts and closes their year, generates
 * the ECD file and takes its text apart for checking. Abre comes first, since it makes the session
 * and empties the tables; accounts, centre rows and entries follow, then Contabiliza, then the
 * closings and Gera. The row helpers share the session's tables and leave their index and current
 * record where the last call put them. Entries are born unposted, so the ones added after
 * Contabiliza stay out of the balances unless posted on their own.
 */
#include "taxfiles/EcdTeste.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Contabiliza.h"
#include "core/Contas.h"
#include "core/Datas.h"
#include "core/LancamentoAposApuracao.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "shell/SelecaoPeriodo.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"

namespace ledra::teste {

namespace cp = db::campos;

// Accepts lines ended by CRLF or by LF alone. A break at the end of the file adds no empty line,
// and a last line without a break still counts.
std::vector<std::string> Linhas(const std::string& arquivo) {
    std::vector<std::string> r;
    std::string l;
    std::istringstream in(arquivo);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(l);
    }
    return r;
}

// Both bars are part of the comparison, hence the 2 added to the size, so asking for "I05" doesn't
// bring "I050". A line shorter than the prefix simply doesn't match.
std::vector<std::string> Registros(const std::string& arquivo, const std::string& reg) {
    std::vector<std::string> r;
    for (const auto& l : Linhas(arquivo))
        if (l.compare(0, reg.size() + 2, "|" + reg + "|") == 0) r.push_back(l);
    return r;
}

// The outer bars are skipped, so "|I050|a||" gives "I050", "a" and an empty field, with the
// record's name at index 0. Empty fields keep their place, and an empty line gives one empty
// field.
std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> f;
    std::string atual;
    // Written as i + 1 < size because size() - 1 would wrap around on an empty line.
    for (size_t i = 1; i + 1 < linha.size(); ++i) {
        if (linha[i] == '|') {
            f.push_back(atual);
            atual.clear();
        } else {
            atual.push_back(linha[i]);
        }
    }
    f.push_back(atual);
    return f;
}

// Matches a whole line, never a piece of one: it has to stand between two line breaks, or open the
// file. A last line without its CRLF isn't found.
bool Tem(const std::string& arquivo, const std::string& linha) {
    return arquivo.find("\r\n" + linha + "\r\n") != std::string::npos || arquivo.rfind(linha + "\r\n", 0) == 0;
}

std::string Juntos(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& x : v) r += x + "\n";
    return r;
}

std::string LeArquivo(const std::filesystem::path& p) {
    // Binary mode keeps the CR before each LF, which Tem looks for. A file that can't be opened
    // reads as empty text.
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

namespace {

// Rows go one at a time through the table's own cursor, which ends past the last one, so whoever
// uses the table next must position it again.
void Esvazia(db::Tabela& t) {
    if (t.Vazia()) return;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) t.Delete();
}

}  // namespace

// Runs after each test and also at the start of Abre, so it has to accept a session that was never
// opened. The table sets close before the connection they were opened on is let go.
void EcdTeste::TearDown() {
    if (!sessao) return;
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    sessao.reset();
}

// Starts a new company in a new root, dropping whatever an earlier call in the same test built.
// The ASSERTs leave this method only, so after a failure the caller continues with a half-built
// session.
void EcdTeste::Abre(int a) {
    TearDown();
    ano = a;
    lancamentos.clear();
    mensagens = ServicoMensagensRoteiro();
    // The old root goes only after TearDown has closed the session on it, and before the new one
    // is made.
    raiz.reset();
    raiz = std::make_unique<RaizTemporaria>();
    sessao = std::make_unique<Sessao>();
    Sessao& s = *sessao;
    raiz->Prepara(s);
    moeda.resposta = RespostaNao;
    s.Mensagens = &moeda;
    s.Erros = &erros;
    s.Fim = &fim;
    // as the program's start-up: a refusal into closed months offers the way back
    InstalaOfertaCaminho(s);
    // Month names come from messages 901 to 912, so January is 901; index 0 is left alone.
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    s.FonteAtual = 7;
    s.AnoAtual = ano;
    s.MesAtual = 12;
    s.MoedaAtual = 0;
    // The order matters: the general set has to be open for company 7 to be added to it, and the
    // company's row is there before AbreFonte opens the company's own set.
    ASSERT_TRUE(AbreGeral(s, false));
    db::Tabela& e = *s.TabEmpresas;
    e.AddNew();
    e.Define(cp::Empresas::Codigo, db::Valor(7));
    e.Define(cp::Empresas::Nome, db::Valor("COMERCIO EXEMPLO LTDA"));
    e.Define(cp::Empresas::CNPJ, db::Valor("12.345.678/0001-95"));
    e.Define(cp::Empresas::UF, db::Valor("SP"));
    e.Define(cp::Empresas::Cidade, db::Valor("SAO PAULO"));
    e.Define(cp::Empresas::InscricaoEstadual, db::Valor("110.042.490.114"));
    e.Define(cp::Empresas::InscricaoMunicipal, db::Valor("1.234.567-8"));
    // the address of the ECF's 0030
    e.Define(cp::Empresas::Logradouro, db::Valor("RUA DAS FLORES"));
    e.Define(cp::Empresas::Numero, db::Valor("100"));
    e.Define(cp::Empresas::Bairro, db::Valor("CENTRO"));
    e.Define(cp::Empresas::CEP, db::Valor("01001-000"));
    e.Define(cp::Empresas::Email, db::Valor("contato@exemplo.com.br"));
    e.Update();
    ASSERT_TRUE(AbreFonte(s, false));
    LeEmpresa(s);
    // Edit works on the current record, so TabFontes is first placed on this company's row.
    PosicionaFonte(s);
    s.TabFontes->Edit();
    s.TabFontes->Define(cp::Fontes::PossuiParticipante, db::Valor("S"));
    s.TabFontes->Define(cp::Fontes::EscrituracaoAuxiliar, db::Valor("N"));
    s.TabFontes->Define(cp::Fontes::Grupos, db::Valor("1234"));
    s.TabFontes->Update();
    // With these four tables empty, every balance a test reads comes from accounts and entries it
    // added itself.
    Esvazia(*s.Fonte.TabPlano);
    Esvazia(*s.Fonte.TabSaldosCentro);
    Esvazia(*s.Fonte.TabLancamentos);
    Esvazia(*s.Fonte.TabCentrosLancamento);
    // Set after the opening, so the yes applies to the questions of the test and not to those of
    // the set-up.
    mensagens.respostaPadrao = RespostaSim;
    mensagens.Limpa();
}

// Adds one chart row with every amount at zero and hands the code back for the caller to use.
// Nothing ties the row to its parents: each level of the chart needs its own call, with the right
// type and nature.
long EcdTeste::Conta(long codigo, const std::string& conta, const std::string& descricao, const std::string& tipo,
                     const std::string& natureza, double naturezaSped, const std::string& flag) {
    db::Tabela& t = *sessao->Fonte.TabPlano;
    t.AddNew();
    t.Define(cp::Plano::Codigo, db::Valor(codigo));
    // The reduced code is the internal code padded to five digits: 12 becomes "00012".
    t.Define(cp::Plano::Reduzido, db::Valor(Format(codigo, "00000")));
    t.Define(cp::Plano::Conta, db::Valor(conta));
    t.Define(cp::Plano::Descricao, db::Valor(descricao));
    t.Define(cp::Plano::Tipo, db::Valor(tipo));
    t.Define(cp::Plano::Natureza, db::Valor(natureza));
    t.Define(cp::Plano::FlagCentro, db::Valor(flag));
    // The key is made from this account's own number and type, so a test that changes either later
    // has to write this field again.
    t.Define(cp::Plano::ContaPai, db::Valor(ChaveOrdemConta(conta, tipo)));
    t.Define(cp::Plano::Selecionado, db::Valor("N"));
    t.Define(cp::Plano::Deletado, db::Valor("N"));
    t.Define(cp::Plano::SaldoInicial, db::Valor(0.0));
    // Twelve months by four columns, 48 amounts written out as 0.0, so that postings and reports
    // start from a number and not from an unset field.
    for (int m = 1; m <= 12; ++m)
        for (auto c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao, db::ColunaMes::Previsto})
            t.Define(db::PosicaoMesPlano(m, c), db::Valor(0.0));
    t.Define(cp::Plano::NaturezaSRP, db::Valor(0.0));
    t.Define(cp::Plano::Valor60, db::Valor(0.0));
    t.Define(cp::Plano::NaturezaSped, db::Valor(naturezaSped));
    t.Define(cp::Plano::Aglutinacao, db::Valor(""));
    t.Define(cp::Plano::ReferenciaPLC, db::Valor(""));
    t.Update();
    return codigo;
}

// Gives an account a balance row for one centre, zeroed like the chart's row. An account takes one
// row per centre, keyed by both.
void EcdTeste::SaldoCentro(long conta, const std::string& centro) {
    db::Tabela& t = *sessao->Fonte.TabSaldosCentro;
    t.AddNew();
    t.Define(cp::SaldoCentros::Codigo, db::Valor(conta));
    t.Define(cp::SaldoCentros::Centro, db::Valor(centro));
    t.Define(cp::SaldoCentros::SaldoInicial, db::Valor(0.0));
    for (int m = 1; m <= 12; ++m)
        for (auto c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao, db::ColunaMes::Previsto})
            t.Define(db::PosicaoMesSaldoCentros(m, c), db::Valor(0.0));
    t.Update();
}

// Changes a single field of an account already in the chart, found by internal code. An unknown
// code fails the test before Edit, so no other row is changed by mistake.
void EcdTeste::DefinePlano(long conta, int campo, const db::Valor& v) {
    db::Tabela& t = *sessao->Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(conta)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, v);
    t.Update();
}

// Same as DefinePlano for a centre row, whose key has two parts: the centre must be written
// exactly as SaldoCentro stored it.
void EcdTeste::DefineCentro(long conta, const std::string& centro, int campo, const db::Valor& v) {
    db::Tabela& t = *sessao->Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(conta), db::Valor(centro)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, v);
    t.Update();
}

// Writes an entry and its split by centre, unposted. "A" has both accounts, while "D" and "C" have
// one and pass 0 for the other. The shares of a split aren't added up here, so the caller must
// make them match `valor`, as 1000 and 500 do for 1500.
long EcdTeste::Lancamento(int mes, int dia, int lote, const std::string& debCred, long debite, long credite, double valor,
                          const Divisao& divDebito, const Divisao& divCredito, long participante, long registro) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.AddNew();
    // Left undefined when no number is asked for, so that the table's counter gives it.
    if (registro > 0) t.Define(cp::Lancamentos::Registro, db::Valor(registro));
    t.Define(cp::Lancamentos::Mes, db::Valor(mes));
    t.Define(cp::Lancamentos::Dia, db::Valor(dia));
    t.Define(cp::Lancamentos::Lote, db::Valor(lote));
    t.Define(cp::Lancamentos::Documento, db::Valor(""));
    t.Define(cp::Lancamentos::DebCred, db::Valor(debCred));
    t.Define(cp::Lancamentos::Debite, db::Valor(debite));
    // The history is written just on the side that has an account, so a one-sided entry leaves the
    // other side's texts blank.
    t.Define(cp::Lancamentos::HstDebi1, db::Valor(debite ? "VENDA A VISTA" : ""));
    t.Define(cp::Lancamentos::HstDebi2, db::Valor(debite ? "NF 123" : ""));
    // "S" announces rows in the centres table for this side; an empty split must say "N", because
    // no row is written for it below.
    t.Define(cp::Lancamentos::CentroDebi, db::Valor(divDebito.empty() ? "N" : "S"));
    t.Define(cp::Lancamentos::Credite, db::Valor(credite));
    t.Define(cp::Lancamentos::HstCred1, db::Valor(credite ? "VENDA A VISTA" : ""));
    t.Define(cp::Lancamentos::HstCred2, db::Valor(credite ? "NF 123" : ""));
    t.Define(cp::Lancamentos::CentroCred, db::Valor(divCredito.empty() ? "N" : "S"));
    t.Define(cp::Lancamentos::Valor, db::Valor(valor));
    t.Define(cp::Lancamentos::Usuario, db::Valor("0001"));
    t.Define(cp::Lancamentos::Contabilizado, db::Valor("N"));
    t.Define(cp::Lancamentos::Deletado, db::Valor("N"));
    t.Define(cp::Lancamentos::Participante, db::Valor(participante));
    t.Update();
    // Read straight after Update and before the centre rows go in, since each of those has to
    // carry this number.
    const long r = static_cast<long>(t.UltimoContador());
    db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
    // One pass per side: the same centre may appear under "D" and under "C", and the side letter
    // tells the rows apart. An empty split adds nothing.
    for (const auto& [lado, div] : {std::pair<const char*, const Divisao*>{"D", &divDebito}, {"C", &divCredito}})
        for (const auto& [centro, v] : *div) {
            c.AddNew();
            c.Define(cp::CentrosLan::Lancamento, db::Valor(r));
            c.Define(cp::CentrosLan::Lado, db::Valor(lado));
            c.Define(cp::CentrosLan::Centro, db::Valor(centro));
            c.Define(cp::CentrosLan::Valor, db::Valor(v));
            c.Update();
        }
    return r;
}

// Changes one field of an entry by its register number, the one Lancamento answered. It writes the
// field alone and doesn't redo any balance.
void EcdTeste::DefineLancamento(long registro, int campo, const db::Valor& v) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(registro)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, v);
    t.Update();
}

// Adds an entry in the batch for entries made after a closing and posts just that one, leaving
// other unposted entries as they are. The failed checks are EXPECTs, so the number is answered
// even then.
long EcdTeste::LancamentoAposApuracao(int mes, int dia, long debite, long credite, double valor) {
    const long r = Lancamento(mes, dia, kLoteAposApuracao, "A", debite, credite, valor);
    db::Transacao t(*sessao->Conexao);
    // The posting below takes no register number: it works on the current record, so the entry has
    // to be located first.
    EXPECT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
    FalhaSaldos falha;
    EXPECT_TRUE(ContabilizaLancamento(*sessao, true, ModoSaldos::Silencioso, &falha)) << falha.mensagem << falha.texto;
    t.Confirma();
    return r;
}

// Posts every batch, 0 to 999, from the first day of one month to the last day of another, which
// takes in the closing batch too. Any posting error fails the test and prints the error report.
void EcdTeste::Contabiliza(int mesDe, int mesAte) {
    ParametrosProcesso p;
    p.OpcaoPeriodo = 2;
    p.DataInicial = SerialDeDia(ano, mesDe, 1);
    // The last day is the day before the next month's first: for February, 1 March less one, which
    // settles leap years. December is set apart because there is no month 13.
    p.DataFinal = mesAte == 12 ? SerialDeDia(ano, 12, 31) : SerialDeDia(ano, mesAte + 1, 1) - 1;
    p.LoteInicial = 0;
    p.LoteFinal = 999;
    const ResultadoProcesso r = ContabilizaLancamentos(*sessao, p, true);
    ASSERT_EQ(r.Erros, 0) << Relatorio();
    mensagens.Limpa();
}

// Builds the main test company: a chart with result accounts under "3", sales split by centre, a
// year of entries and the December closing written by hand. The amounts are chosen to agree with
// each other, so changing an entry means reworking the closing entries and the stored amounts
// below.
void EcdTeste::MontaEmpresa(int a) {
    Abre(a);
    Sessao& s = *sessao;
    Conta(kAtivo, "1", "ATIVO", "S", "D", 1);
    Conta(kCirculante, "1.1", "ATIVO CIRCULANTE", "S", "D", 1);
    Conta(kDisponivel, "1.1.01", "DISPONIVEL", "S", "D", 1);
    // The quotation marks in the name are on purpose part of the data, so they travel through to
    // whatever is generated from it.
    Conta(kCaixa, "1.1.01.0001", "CAIXA \"GERAL\"", "A", "D", 1);
    Conta(kBanco, "1.1.01.0002", "BANCO", "A", "D", 1);
    Conta(kPassivo, "2", "PASSIVO", "S", "C", 2);
    Conta(kCirculanteP, "2.1", "PASSIVO CIRCULANTE", "S", "C", 2);
    Conta(kFornecedores, "2.1.01", "FORNECEDORES", "S", "C", 2);
    Conta(kFornecedor, "2.1.01.0001", "FORNECEDOR X", "A", "C", 2);
    Conta(kPL, "2.3", "PATRIMONIO LIQUIDO", "S", "C", 3);
    Conta(kReservas, "2.3.01", "RESERVAS", "S", "C", 3);
    Conta(kLucros, "2.3.01.0001", "LUCROS ACUMULADOS", "A", "C", 3);
    Conta(kResultado, "3", "RESULTADO", "S", "C", 4);
    Conta(kReceitas, "3.1", "RECEITAS", "S", "C", 4);
    Conta(kReceitaBruta, "3.1.01", "RECEITA BRUTA", "S", "C", 4);
    Conta(kVendas, "3.1.01.0001", "VENDAS", "A", "C", 4, "S");
    Conta(kDespesas, "3.2", "DESPESAS", "S", "D", 4);
    Conta(kAdministrativas, "3.2.01", "DESPESAS ADMINISTRATIVAS", "S", "D", 4);
    Conta(kAluguel, "3.2.01.0001", "ALUGUEL", "A", "D", 4);
    Conta(kMarcada, "3.2.01.0002", "CONTA MARCADA", "A", "D", 4);
    // The account is in the chart but marked as deleted, and no entry uses it.
    DefinePlano(kMarcada, cp::Plano::Deletado, db::Valor("S"));
    DefinePlano(kBanco, cp::Plano::ReferenciaPLC, db::Valor("1.01.01.02.00"));
    // Opening balances are written at each level by hand, as nothing sums them here. Cash at 1000
    // debit meets accumulated profits at 1000 credit, so the year opens in balance.
    for (long c : {kAtivo, kCirculante, kDisponivel, kCaixa, kPassivo, kPL, kReservas, kLucros})
        DefinePlano(c, cp::Plano::SaldoInicial, db::Valor(1000.0));
    for (const char* c : {"01", "01.001", "01.002"}) {
        db::Tabela& t = *s.Fonte.TabCentros;
        t.AddNew();
        t.Define(cp::Centros::Centro, db::Valor(c));
        t.Define(cp::Centros::Descricao, db::Valor(std::string("ADMINISTRACAO ") + c));
        t.Update();
    }
    // "00.000" has no row in the centres table above; it takes the part of sales that belongs to
    // no listed centre.
    for (const char* c : {"00.000", "01.001", "01.002"}) SaldoCentro(kVendas, c);

    // The participant written in 0150, and one whose relationship keeps it out.
    db::Tabela& p = *s.Fonte.TabParticipa;
    for (auto [codigo, rel] : {std::pair<long, const char*>{12, "7"}, {13, "12"}}) {
        p.AddNew();
        p.Define(cp::Participa::Codigo, db::Valor(codigo));
        p.Define(cp::Participa::RazaoSocial, db::Valor("CLIENTE " + std::to_string(codigo)));
        p.Define(cp::Participa::CNPJ, db::Valor("12.345.678/0001-95"));
        p.Define(cp::Participa::UF, db::Valor("SP"));
        p.Define(cp::Participa::Pais, db::Valor("01058"));
        p.Define(cp::Participa::DataInicial, db::Valor(SerialDeDia(ano, 1, 1)));
        p.Define(cp::Participa::DataFinal, db::Valor(0));
        p.Define(cp::Participa::Relacionamento, db::Valor(rel));
        p.Update();
    }

    // Keeps the register numbers in the order written, so tests can refer to these entries by
    // position. The closing and the unposted entries call Lancamento directly and aren't in the
    // list.
    auto l = [&](auto... a) { lancamentos.push_back(Lancamento(a...)); };
    l(1, 5, 1, "A", kCaixa, kVendas, 1500, Divisao{}, Divisao{{"01.001", 1000}, {"01.002", 500}}, 12L);
    l(1, 10, 1, "A", kAluguel, kCaixa, 300);
    // The flip: a negative remainder on "00.000" in a month with a positive one on the same row.
    l(3, 3, 1, "A", kVendas, kCaixa, 100, Divisao{{"01.001", 50.01}, {"01.002", 50.00}, {"00.000", -0.01}});
    // After this entry sales stand at 1500 - 100 - 10 = 1390. By centre: 1000 - 50.01 - 5 =
    // 944.99, then 500 - 50 = 450, and on "00.000" 0.01 - 5 = -4.99.
    l(3, 4, 1, "A", kVendas, kCaixa, 10, Divisao{{"01.001", 5.00}, {"00.000", 5.00}});
    l(4, 2, 2, "A", kBanco, kFornecedor, 250);
    // Two one-sided entries of the same day and batch: neither balances alone, but the debit of 40
    // and the credit of 40 do together.
    l(4, 2, 5, "D", kBanco, 0L, 40);
    l(4, 2, 5, "C", 0L, kCaixa, 40);
    // The closing of December: every result account back to zero.
    CapaApuracaoDezembro();
    // Takes out exactly the balance of each centre row: 944.99 + 450.00 - 4.99 = 1390. The
    // negative share is what brings "00.000" back to zero.
    Lancamento(12, 31, kLoteApuracaoEcd, "A", kVendas, kLucros, 1390,
               {{"01.001", 944.99}, {"01.002", 450.00}, {"00.000", -4.99}});
    Lancamento(12, 31, kLoteApuracaoEcd, "A", kLucros, kAluguel, 300);
    // Posts everything written so far, the closing included. What is added after this call stays
    // unposted.
    Contabiliza();
    // What the closing stores: the amount it took out of each result row, by the row's nature.
    const int apur = db::PosicaoMesPlano(12, db::ColunaMes::Apuracao);
    DefinePlano(kVendas, apur, db::Valor(1390.0));
    DefinePlano(kReceitaBruta, apur, db::Valor(1390.0));
    DefinePlano(kReceitas, apur, db::Valor(1390.0));
    // Revenue is on the group's own side and expenses are against it, so the group stores 1390 -
    // 300 = 1090.
    DefinePlano(kResultado, apur, db::Valor(1090.0));
    DefinePlano(kAluguel, apur, db::Valor(300.0));
    DefinePlano(kAdministrativas, apur, db::Valor(300.0));
    DefinePlano(kDespesas, apur, db::Valor(300.0));
    const int apurC = db::PosicaoMesSaldoCentros(12, db::ColunaMes::Apuracao);
    // The centre rows repeat the split of the closing entry and must add up to the 1390 stored in
    // the account's row.
    DefineCentro(kVendas, "01.001", apurC, db::Valor(944.99));
    DefineCentro(kVendas, "01.002", apurC, db::Valor(450.0));
    DefineCentro(kVendas, "00.000", apurC, db::Valor(-4.99));
    // An unposted entry and a marked one never reach the file.
    Lancamento(5, 5, 1, "A", kCaixa, kVendas, 999, {}, {{"01.001", 999}});
    const long marcado = Lancamento(5, 6, 1, "A", kCaixa, kFornecedor, 777);
    DefineLancamento(marcado, cp::Lancamentos::Deletado, db::Valor("S"));
    mensagens.Limpa();
}

// Builds a company whose equity has a group of its own, "3", with revenue in "4" and expenses in
// "5". It's smaller than MontaEmpresa's: no centres, no participants and no entries left unposted.
void EcdTeste::MontaEmpresaPatrimonioProprio(int a) {
    Abre(a);
    Sessao& s = *sessao;
    PosicionaFonte(s);
    s.TabFontes->Edit();
    s.TabFontes->Define(cp::Fontes::Grupos, db::Valor("1245"));
    s.TabFontes->Update();
    // One line of the chart below, with its two nature codes side by side.
    struct ContaPP {
        long codigo;
        const char *conta, *descricao, *tipo, *natureza;
        double sped, srp;
    };
    // The two codes agree down to equity and part at the result: revenue has 4 and 5, expenses 4
    // and 4. Parents come before their accounts, and each level is listed.
    const ContaPP contas[] = {
        {1, "1", "ATIVO", "S", "D", 1, 1},
        {2, "1.1", "ATIVO CIRCULANTE", "S", "D", 1, 1},
        {3, "1.1.01", "DISPONIVEL", "S", "D", 1, 1},
        {kCaixaPP, "1.1.01.0001", "CAIXA", "A", "D", 1, 1},
        {5, "2", "PASSIVO", "S", "C", 2, 2},
        {6, "2.1", "PASSIVO CIRCULANTE", "S", "C", 2, 2},
        {7, "2.1.01", "FORNECEDORES", "S", "C", 2, 2},
        {kFornecedorPP, "2.1.01.0001", "FORNECEDOR X", "A", "C", 2, 2},
        {kPatrimonioPP, "3", "PATRIMONIO LIQUIDO", "S", "C", 3, 3},
        {10, "3.1", "CAPITAL SOCIAL", "S", "C", 3, 3},
        {11, "3.1.01", "CAPITAL SUBSCRITO", "S", "C", 3, 3},
        {kCapitalPP, "3.1.01.0001", "CAPITAL INTEGRALIZADO", "A", "C", 3, 3},
        {13, "3.2", "LUCROS", "S", "C", 3, 3},
        {14, "3.2.01", "LUCROS ACUMULADOS", "S", "C", 3, 3},
        {kLucrosPP, "3.2.01.0001", "LUCROS DO EXERCICIO", "A", "C", 3, 3},
        {16, "4", "RECEITAS", "S", "C", 4, 5},
        {17, "4.1", "RECEITAS OPERACIONAIS", "S", "C", 4, 5},
        {18, "4.1.01", "RECEITA BRUTA", "S", "C", 4, 5},
        {kVendasPP, "4.1.01.0001", "VENDAS", "A", "C", 4, 5},
        {20, "5", "DESPESAS", "S", "D", 4, 4},
        {21, "5.1", "DESPESAS OPERACIONAIS", "S", "D", 4, 4},
        {22, "5.1.01", "DESPESAS ADMINISTRATIVAS", "S", "D", 4, 4},
        {kAluguelPP, "5.1.01.0001", "ALUGUEL", "A", "D", 4, 4},
    };
    for (const ContaPP& c : contas) {
        Conta(c.codigo, c.conta, c.descricao, c.tipo, c.natureza, c.sped);
        // Conta writes this field as zero, so the second code has to be set after the row exists.
        DefinePlano(c.codigo, cp::Plano::NaturezaSRP, db::Valor(c.srp));
    }
    // The same 1000 goes on each level of cash and of capital, one a debit and the other a credit,
    // so the opening balances.
    for (long c : {1L, 2L, 3L, kCaixaPP, kPatrimonioPP, 10L, 11L, kCapitalPP})
        DefinePlano(c, cp::Plano::SaldoInicial, db::Valor(1000.0));
    auto l = [&](auto... x) { lancamentos.push_back(Lancamento(x...)); };
    l(1, 5, 1, "A", kCaixaPP, kVendasPP, 1500);
    l(1, 10, 1, "A", kAluguelPP, kCaixaPP, 300);
    l(4, 2, 2, "A", kCaixaPP, kFornecedorPP, 250);
    CapaApuracaoDezembro();
    // Revenue of 1500 goes into profits and expenses of 300 come out of them, which leaves the
    // year's profit at 1200.
    Lancamento(12, 31, kLoteApuracaoEcd, "A", kVendasPP, kLucrosPP, 1500);
    Lancamento(12, 31, kLoteApuracaoEcd, "A", kLucrosPP, kAluguelPP, 300);
    Contabiliza();
    const int apur = db::PosicaoMesPlano(12, db::ColunaMes::Apuracao);
    // Revenue and expenses have no group in common here, so each branch stores its own total on
    // all its levels and no netted amount appears.
    for (long c : {16L, 17L, 18L, kVendasPP}) DefinePlano(c, apur, db::Valor(1500.0));
    for (long c : {20L, 21L, 22L, kAluguelPP}) DefinePlano(c, apur, db::Valor(300.0));
    mensagens.Limpa();
}

namespace {

// Runs a closing, or its undoing, against a script that answers yes, then passes on to `mensagens`
// whatever was neither the opening question nor the final message. One such message is enough to
// answer false. The parameters come by value, so changes made on the way don't reach the caller.
bool ExecutaApuracaoTeste(Sessao& s, ServicoMensagensRoteiro& mensagens, ParametrosApuracao p) {
    ServicoMensagens* pessoa = s.Mensagens;
    ServicoMensagensRoteiro roteiro;
    roteiro.respostaPadrao = RespostaSim;
    s.Mensagens = &roteiro;
    bool feita = false;
    try {
        feita = ValidaApuracao(s, p) && (p.Modo == ModoApurar ? ApuraResultado(s, p) : DesfazApuracao(s, p));
    } catch (...) {
        // The session must not be left pointing at the local script when the exception goes up.
        s.Mensagens = pessoa;
        throw;
    }
    s.Mensagens = pessoa;
    // the question before the run and the run's own message are the run answering itself
    for (const auto& c : roteiro.chamadas) {
        // The question is 1176 plus the mode, so the same test serves the closing and the undoing.
        if (c.numero == 1176 + p.Modo || c.numero == 1216) continue;
        mensagens.MostraMensagem(c.numero, c.textos.size() > 0 ? c.textos[0] : "", c.textos.size() > 1 ? c.textos[1] : "",
                                 c.textos.size() > 2 ? c.textos[2] : "");
        feita = false;
    }
    return feita;
}

}  // namespace

// Closes month `mes` on the day given, which needn't be the month's last. Balances come from
// posted entries, so Contabiliza has to run before it.
bool EcdTeste::Apura(int mes, int dia, const std::string& resultado, const std::string& de, const std::string& ate) {
    ParametrosApuracao p;
    p.Modo = ModoApurar;
    p.Mes = mes;
    p.Dia = Format(dia, "00");
    p.Historico = "APURACAO DO RESULTADO";
    p.ContaResultado = resultado;
    p.ContaInicial = de;
    p.ContaFinal = ate;
    p.PeriodosApurados = PeriodosApurados(*sessao);
    // A refused closing returns here and leaves the saved settings as they were.
    if (!ExecutaApuracaoTeste(*sessao, mensagens, p)) return false;
    // the window keeps what was typed for its next opening
    return GravaConfiguracaoProcesso(*sessao, "Apuracao", {p.ContaResultado, p.ContaInicial, p.ContaFinal, p.Historico});
}

// Undoing needs only the month and the range of accounts; the day, history and result account stay
// at their defaults. The saved settings of the closing aren't touched.
bool EcdTeste::Desapura(int mes, const std::string& de, const std::string& ate) {
    ParametrosApuracao p;
    p.Modo = ModoDesapurar;
    p.Mes = mes;
    p.ContaInicial = de;
    p.ContaFinal = ate;
    p.PeriodosApurados = PeriodosApurados(*sessao);
    return ExecutaApuracaoTeste(*sessao, mensagens, p);
}

// Opens months `de` to 12 through the period window's own logic instead of writing the flags, so
// the window's checks run as well.
void EcdTeste::AbreMeses(int de) {
    // The rights are stretched to 200 positions if shorter, so the fill of the first 199 stays
    // inside the text. Positions after those keep what they had.
    Sessao& s = *sessao;
    // a user with full use of the period window's padlock
    if (s.DireitosUsuario.size() < 200) s.DireitosUsuario.resize(200, '\0');
    std::fill(s.DireitosUsuario.begin(), s.DireitosUsuario.begin() + 199, 'L');
    s.RetornoSelecao.clear();
    SelecaoPeriodo periodo(s);
    periodo.Carrega();
    periodo.PrimeiraAtivacao();
    // Grid rows stand for months, so the selection runs from row `de` to row 12, within column 2
    // alone.
    periodo.Meses().SetSelection(de, 2, 12, 2);
    mensagens.Limpa();
    ASSERT_EQ(periodo.AlternaCadeados(), SelecaoPeriodo::ResultadoCadeado::Alterado)
        << ::testing::PrintToString(mensagens.Numeros());
    // The result above says that something changed, not which way, so each month is checked to be
    // open.
    for (int m = de; m <= 12; ++m) ASSERT_FALSE(s.MesesFechados[static_cast<size_t>(m)]) << m;
}

// A complete set of answers for the whole year, with the closing included, which a test then
// alters where it needs to. Positions of I030 and J930 that aren't filled keep their defaults.
ConfiguracaoEcd EcdTeste::Configuracao(char livro) const {
    ConfiguracaoEcd c;
    c.Livro = livro;
    c.MesInicial = 1;
    c.MesFinal = 12;
    c.Apuracao = true;
    c.I030[0] = "12";
    c.I030[1] = "DIARIO GERAL";
    c.I030[5] = "JUCESP";
    // Day, month and year run together: for 2023 the text is "31122023".
    c.I030[7] = "3112" + std::to_string(ano);
    c.J930[0] = "JOSE DA SILVA";
    c.J930[1] = "12345678909";
    c.J930[2] = "DIRETOR";
    c.J930[3] = "205";
    c.J930[5] = "MARIA CONTADORA";
    c.J930[6] = "98765432100";
    c.J930[7] = "CONTADOR";
    c.J930[8] = "900";
    c.J930[9] = "SP123456";
    c.CodigoMunicipio = "35-50308";
    // Forms R and A: the associated book and the account that receives its totals.
    c.I012 = {"2", "DIARIO AUXILIAR DE VENDAS", "0", ""};
    // The list repeats the single book, so a test that changes one of the two has to change the
    // other as well.
    c.LivrosI012 = {c.I012};
    c.Contas = {"1.1.01.0001"};
    return c;
}

// Answers the file's text, or empty text when nothing was generated. Pass `resultado` to tell a
// refusal from an empty file, as it is filled in both cases.
std::string EcdTeste::Gera(const ConfiguracaoEcd& c, ResultadoEcd* resultado) {
    const ResultadoEcd r = GeraEcd(*sessao, c);
    if (resultado) *resultado = r;
    if (!r.Gerado) return "";
    return LeArquivo(r.Arquivo);
}

// A second session in this same process, on the same root, company and period but with another
// user. It has its own messages and errors, so what it reports doesn't mix with the first one's.
// The caller owns it, and TearDown doesn't close it.
std::unique_ptr<Sessao> EcdTeste::OutraEstacao() {
    auto o = std::make_unique<Sessao>();
    raiz->Prepara(*o);
    o->Mensagens = &mensagensOutra;
    o->Erros = &errosOutra;
    o->Fim = &fim;
    o->FonteAtual = sessao->FonteAtual;
    o->AnoAtual = sessao->AnoAtual;
    o->MesAtual = sessao->MesAtual;
    o->MoedaAtual = sessao->MoedaAtual;
    o->CodigoUsuario = "0002";
    o->NomeUsuario = "Beatriz";
    // EXPECT is used because gtest's ASSERT can't stand in a function that returns a value.
    EXPECT_TRUE(AbreGeral(*o, false));
    EXPECT_TRUE(AbreFonte(*o, false));
    // Comes after both openings, so the station waits idle without the reads they made.
    o->Conexao->LiberaLeituras();
    return o;
}

// Writes the header row of the closing batch for one month, which Lancamento doesn't do. Call it
// once for each month whose closing entries are written by hand.
void EcdTeste::CapaApuracao(int mes, int dia) {
    db::Tabela& capa = *sessao->Fonte.TabCapaLote;
    capa.AddNew();
    capa.Define(cp::CapaLote::Mes, db::Valor(mes));
    capa.Define(cp::CapaLote::Lote, db::Valor(kLoteApuracaoEcd));
    capa.Define(cp::CapaLote::Descricao, db::Valor("Apuração"));
    capa.Define(cp::CapaLote::Dia, db::Valor(dia));
    capa.Define(cp::CapaLote::Situacao, db::Valor("A"));
    capa.Define(cp::CapaLote::Deletado, db::Valor("N"));
    capa.Update();
}

void EcdTeste::CapaApuracaoDezembro() { CapaApuracao(12, 31); }

// A chart that stops at the revenue group, with no account below it that takes entries, so each
// test adds its own result accounts. It repeats MontaEmpresa's codes, so the two can't be used on
// the same company.
void EcdTeste::ContasAteReceitas() {
    Conta(kAtivo, "1", "ATIVO", "S", "D", 1);
    Conta(kCirculante, "1.1", "ATIVO CIRCULANTE", "S", "D", 1);
    Conta(kDisponivel, "1.1.01", "DISPONIVEL", "S", "D", 1);
    Conta(kCaixa, "1.1.01.0001", "CAIXA", "A", "D", 1);
    Conta(kPassivo, "2", "PASSIVO", "S", "C", 2);
    Conta(kPL, "2.3", "PATRIMONIO LIQUIDO", "S", "C", 3);
    Conta(kReservas, "2.3.01", "RESERVAS", "S", "C", 3);
    Conta(kLucros, "2.3.01.0001", "LUCROS ACUMULADOS", "A", "C", 3);
    Conta(kResultado, "3", "RESULTADO", "S", "C", 4);
    Conta(kReceitas, "3.1", "RECEITAS", "S", "C", 4);
}

// Reads the report from disk each time, so it shows the latest errors, and is empty when the file
// doesn't exist.
std::string EcdTeste::Relatorio() const { return LeArquivo(CaminhoRelatorioErros(*sessao)); }

}  // namespace ledra::teste
