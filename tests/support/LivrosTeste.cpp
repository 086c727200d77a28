/*
 * Fills a small company's chart and journal for the tests and runs reports on it without a person.
 * SetUp empties both tables, the helpers add or edit rows by primary key, and Roda drives a window
 * and its shell through loading, parameters and building, leaving the result in linhas and in the
 * grid. The stations fixture adds the closing and reopening of the session around work done by
 * other processes. The helpers share the session's recordsets, so each one moves their current row
 * and index.
 */
#include "support/LivrosTeste.h"

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "shell/TiposModelo.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

// Both ends of the range take the same value, so a run covers just that account or centre.
void EscolheContaECentro(ParametrosRelatorio& p, const std::string& conta, const std::string& centro) {
    if (!conta.empty()) {
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = conta;
    }
    if (!centro.empty()) {
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = centro;
    }
}

void LivrosTeste::SetUp() {
    // Has to come first: it prepares the session that everything below uses.
    EmpresaAbertaTeste::SetUp();
    Sessao& s = *sessao;
    s.BarraProgresso = &progresso;
    s.PreferenciasUsuario[1] = "03/2024-007";
    s.DireitosUsuario = std::string(1199, 'L');
    Esvazia(Plano());
    Esvazia(*s.Fonte.TabLancamentos);
}

void LivrosTeste::Conta(long codigo, const std::string& reduzido, const std::string& conta,
                        const std::string& descricao, const std::string& tipo, const std::string& natureza,
                        double saldoInicial) {
    // The row must exist before the two calls below, since DefinePlano looks the account up by its
    // code.
    IncluiConta(codigo, reduzido, conta, descricao, tipo);
    DefinePlano(codigo, campos::Plano::Natureza, db::Valor(natureza));
    DefinePlano(codigo, campos::Plano::SaldoInicial, db::Valor(saldoInicial));
}

void LivrosTeste::Mes(long codigo, int mes, double debito, double credito) {
    DefinePlano(codigo, db::PosicaoMesPlano(mes, db::ColunaMes::Debito), db::Valor(debito));
    DefinePlano(codigo, db::PosicaoMesPlano(mes, db::ColunaMes::Credito), db::Valor(credito));
}

// A code not in the chart fails the test and returns before Edit, so no other row is changed. The
// assertion leaves only this function: the caller goes on.
void LivrosTeste::DefinePlano(long codigo, int campo, const db::Valor& valor) {
    db::Tabela& t = Plano();
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(codigo)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

// The entry is first stored by IncluiLancamento and then edited in a second write. Its document is
// made from its number, so entry 12 carries "DOC12" and a test can tell lines apart in a report.
long LivrosTeste::Lanc(int mes, int dia, int lote, long debite, long credite, double valor, bool contabilizado,
                       const std::string& historico1, const std::string& historico2) {
    const long r = IncluiLancamento(mes, dia, lote, debite, credite, valor);
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(r)});
    t.Edit();
    t.Define(campos::Lancamentos::Contabilizado, db::Valor(contabilizado ? "S" : "N"));
    t.Define(campos::Lancamentos::HstDebi1, db::Valor(historico1));
    t.Define(campos::Lancamentos::HstDebi2, db::Valor(historico2));
    t.Define(campos::Lancamentos::Documento, db::Valor("DOC" + std::to_string(r)));
    t.Update();
    return r;
}

void LivrosTeste::DefineLancamento(long registro, int campo, const db::Valor& valor) {
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(registro)});
    ASSERT_FALSE(t.NoMatch());
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

void LivrosTeste::LinhasPostadas(long quantas, long debite, long credite, const std::function<int(long)>& mes,
                                 const std::function<double(long)>& valor) {
    namespace lan = campos::Lancamentos;
    {
        // One transaction for all the lines spares a commit per line. The day stays within 1 to
        // 28, valid in any month: i = 27 gives day 28 and i = 28 gives day 1 again.
        db::Transacao t(*sessao->Conexao);
        for (long i = 0; i < quantas; ++i)
            Insere(*sessao->Fonte.TabLancamentos, {{lan::Mes, db::Valor(mes(i))},
                                                   {lan::Dia, db::Valor(1 + static_cast<int>(i % 28))},
                                                   {lan::Lote, db::Valor(0)},
                                                   {lan::DebCred, db::Valor("A")},
                                                   {lan::Debite, db::Valor(debite)},
                                                   {lan::CentroDebi, db::Valor("N")},
                                                   {lan::Credite, db::Valor(credite)},
                                                   {lan::CentroCred, db::Valor("N")},
                                                   {lan::Valor, db::Valor(valor(i))},
                                                   {lan::Contabilizado, db::Valor("S")},
                                                   {lan::Deletado, db::Valor("N")},
                                                   {lan::Participante, db::Valor(0)}});
        t.Confirma();
    }
    // Placed after the block, so that the transaction object is already gone when the reads let
    // go.
    sessao->Conexao->LiberaLeituras();
}

void LivrosTeste::Divisao(long registro, const std::string& lado, const std::string& centro, double valor) {
    Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(registro)},
                                                 {campos::CentrosLan::Lado, db::Valor(lado)},
                                                 {campos::CentrosLan::Centro, db::Valor(centro)},
                                                 {campos::CentrosLan::Valor, db::Valor(valor)}});
}

// Sets the dates both as text and as serial numbers, which have to agree.
void LivrosTeste::Periodo(ParametrosRelatorio& p, const std::string& inicio, const std::string& fim) {
    p.DataInicial = inicio;
    p.DataFinal = fim;
    p.SerialInicial = DataSerial(inicio);
    p.SerialFinal = DataSerial(fim);
}

// The id must have a report window type, as the result of the lookup is dereferenced. May be
// called several times in one test, each run replacing the window and shell of the one before.
void LivrosTeste::Roda(int id, std::shared_ptr<planilha::Pasta> modelo, Construtor construtor,
                       const std::function<void(ParametrosRelatorio&)>& ajusta) {
    Sessao& s = *sessao;
    // The old shell was built on the old window, so it goes before that window is replaced.
    shell.reset();
    janela = std::make_unique<JanelaModelo>(id, TituloJanelaModelo(id), std::move(modelo));
    shell = std::make_unique<ShellRelatorio>(s, *janela, *TipoJanelaRelatorioDe(id), acoes);
    // Takes the place of the person at the parameters step. The defaults are set before ajusta so
    // that its choices win, and ajusta is captured by copy because the callback stays in acoes
    // after this method returns.
    acoes.parametros = [&s, ajusta] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.SelecaoLotes = 1;
        ajusta(p);
        // Worked out after ajusta, which therefore may set the dates alone; serial numbers it sets
        // itself are overwritten.
        p.SerialFinal = DataSerial(p.DataFinal);
        p.SerialInicial = DataSerial(p.DataInicial);
        // Marks the step as accepted by the person.
        s.Confirmado = true;
    };
    ASSERT_TRUE(shell->Carrega());
    shell->Ativa();
    // Messages from loading and activation are dropped, so that a test sees only those of the run
    // itself.
    mensagens.Limpa();
    // Stays -1 when the run ends without reaching the builder, which tells a refused run from one
    // that built a report.
    linhas = -1;
    shell->MontaRelatorio = [this, construtor](ShellRelatorio& sh, long& l) {
        construtor(sh, l);
        linhas = l;
    };
    shell->ExecutaRelatorio();
}

std::string LivrosTeste::T(int r, int c) { return janela->Grade().TextSRC(2, r, c); }

double LivrosTeste::N(int r, int c) { return janela->Grade().NumberSRC(2, r, c); }

long LivrosTeste::Altura(int folha, int r) {
    planilha::Pasta& g = janela->Grade();
    // The height is read from the current sheet, so the sheet is switched for the reading and then
    // put back, leaving later calls on the sheet they expect.
    const int ativa = g.Sheet();
    g.SetSheet(folha);
    const long h = g.RowHeight(r);
    g.SetSheet(ativa);
    return h;
}

void LivrosEstacoesTeste::TearDown() {
    // The session may point at gancho, which belongs to this fixture, so the pointer is cleared
    // before the base teardown. The session can be null if the setup did not get as far as making
    // it.
    if (sessao) sessao->BarraProgresso = nullptr;
    LivrosTeste::TearDown();
}

// Only fills in the folders and the period (March, 31 days); it opens no books, which is left to
// the caller.
void LivrosEstacoesTeste::Como(Sessao& como) const {
    como.PastaRaiz = sessao->PastaRaiz;
    como.PastaDados = sessao->PastaDados;
    como.PastaPrograma = sessao->PastaPrograma;
    como.FonteAtual = kEmpresa;
    como.AnoAtual = kAno;
    como.MesAtual = 3;
    como.DiasMesAtual = 31;
    como.MoedaAtual = 0;
}

// A forked process inherits the open files of its parent, so this runs before the fork. The tables
// are closed before their connection, and the session has no connection until
// ReabreDepoisDasEstacoes succeeds.
void LivrosEstacoesTeste::FechaParaEstacoes() {
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
}

bool LivrosEstacoesTeste::ReabreDepoisDasEstacoes() {
    // The general books open first, and a failure of either returns false with the progress not
    // yet hooked, so the caller must check the result.
    if (!AbreGeral(*sessao, false) || !AbreFonte(*sessao, false)) return false;
    LeEmpresa(*sessao);
    sessao->BarraProgresso = &gancho;
    // Lets go of what the opening read, so that this session does not keep another station's save
    // waiting before the test begins its run.
    sessao->Conexao->LiberaLeituras();
    return true;
}

}  // namespace ledra::teste
