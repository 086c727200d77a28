/*
 * Opens a whole company through the program's own opening routines, then adds rows to its tables
 * for the tests. SetUp prepares the session, opens the general set, registers the company there
 * and opens its files; TearDown closes them in the opposite order. Most row helpers gather
 * position and value pairs and pass them to Insere, the single place that writes a row. The static
 * forms take a session, so the same rows can be written from another station's side.
 */
#include "support/EmpresaAbertaTeste.h"

#include "core/Contas.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "periodic/CaminhoRetido.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

void EmpresaAbertaTeste::SetUp() {
    sessao = std::make_unique<Sessao>();
    Sessao& s = *sessao;
    raiz.Prepara(s);
    s.Mensagens = &mensagens;
    s.Erros = &erros;
    s.Fim = &fim;
    // as the program's start-up: a refusal into closed months offers the way back
    InstalaOfertaCaminho(s);
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    s.FonteAtual = kEmpresa;
    s.AnoAtual = kAno;
    s.MesAtual = 3;
    s.MoedaAtual = 0;
    ASSERT_TRUE(AbreGeral(s, false));
    // TabEmpresas belongs to the general set, so this row can go in only once AbreGeral has
    // succeeded; it is in place before the company's own files are opened.
    Insere(*s.TabEmpresas, {{campos::Empresas::Codigo, db::Valor(kEmpresa)},
                            {campos::Empresas::Nome, db::Valor("Empresa Sete Comércio Ltda")}});
    ASSERT_TRUE(AbreFonte(s, false));
    LeEmpresa(s);
    // An opening that reported an error fails here, before the test body runs. The messages shown
    // on the way are then cleared, so a test counts only its own.
    ASSERT_TRUE(erros.registros.empty());
    mensagens.Limpa();
}

// Adds no company row: it relies on the one SetUp stored under the same root. The session keeps a
// pointer to `m`, so `m` must live as long as `s` is used. If the general set does not open, the
// company's files are not tried.
bool EmpresaAbertaTeste::AbreSessaoOutroProcesso(Sessao& s, ServicoMensagensRoteiro& m) const {
    raiz.Prepara(s);
    m.respostaPadrao = RespostaSim;
    s.Mensagens = &m;
    s.FonteAtual = kEmpresa;
    s.AnoAtual = kAno;
    s.MoedaAtual = 0;
    return AbreGeral(s, false) && AbreFonte(s, true);
}

int EmpresaAbertaTeste::SemEscritaEmOutroProcesso(const std::function<int(Sessao&)>& corpo) const {
    Sessao s;
    ServicoMensagensRoteiro m;
    // Both steps capture the same `s` and `m` by reference, so `corpo` works on the session that
    // the first step opened.
    return EmFilhoSemEscrita([&] { return AbreSessaoOutroProcesso(s, m); }, [&] { return corpo(s); });
}

void EmpresaAbertaTeste::TearDown() {
    // With no session there is nothing to close. Otherwise the company's files go before the
    // general set, and the connection goes last.
    if (!sessao) return;
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
}

void EmpresaAbertaTeste::Esvazia(db::Tabela& t) {
    if (t.Vazia()) return;
    // Relies on MoveNext stepping from the row just deleted to the one after it.
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) t.Delete();
}

void EmpresaAbertaTeste::Insere(db::Tabela& t, const std::vector<std::pair<int, db::Valor>>& linha) {
    t.AddNew();
    for (const auto& [posicao, valor] : linha) t.Define(posicao, valor);
    t.Update();
}

void EmpresaAbertaTeste::IncluiConta(long codigo, const std::string& reduzido, const std::string& conta,
                                     const std::string& descricao, const std::string& tipo) {
    IncluiConta(*sessao, codigo, reduzido, conta, descricao, tipo);
}

// The description is indented by one space for each dot in the number: "1.01.001" gets two, "1"
// gets none. ContaPai receives the sort key made from number and type, not the number as typed.
// The caller picks `codigo` and must avoid 1, which the default root account holds.
void EmpresaAbertaTeste::IncluiConta(Sessao& s, long codigo, const std::string& reduzido, const std::string& conta,
                                     const std::string& descricao, const std::string& tipo) {
    std::vector<std::pair<int, db::Valor>> linha{
        {campos::Plano::Codigo, db::Valor(codigo)},
        {campos::Plano::Reduzido, db::Valor(reduzido)},
        {campos::Plano::Conta, db::Valor(conta)},
        {campos::Plano::Descricao,
         db::Valor(std::string(static_cast<size_t>(ContaCaracter(conta, ".")), ' ') + descricao)},
        {campos::Plano::Tipo, db::Valor(tipo)},
        {campos::Plano::Natureza, db::Valor("D")},
        {campos::Plano::FlagCentro, db::Valor("N")},
        {campos::Plano::ContaPai, db::Valor(ChaveOrdemConta(conta, tipo))},
        {campos::Plano::Selecionado, db::Valor("N")},
        {campos::Plano::Deletado, db::Valor("N")},
    };
    // Sets every position from the opening balance to December's Previsto column to 0, so these
    // columns must stay contiguous.
    for (int i = campos::Plano::SaldoInicial; i <= db::PosicaoMesPlano(12, db::ColunaMes::Previsto); ++i)
        linha.emplace_back(i, db::Valor(0.0));
    Insere(*s.Fonte.TabPlano, linha);
}

void EmpresaAbertaTeste::IncluiCapa(int mes, int lote) {
    Insere(*sessao->Fonte.TabCapaLote, {{campos::CapaLote::Mes, db::Valor(mes)},
                                        {campos::CapaLote::Lote, db::Valor(lote)},
                                        {campos::CapaLote::Descricao, db::Valor("Lote " + std::to_string(lote))},
                                        {campos::CapaLote::Dia, db::Valor(1)},
                                        {campos::CapaLote::Situacao, db::Valor("A")},
                                        {campos::CapaLote::Deletado, db::Valor("N")},
                                        {campos::CapaLote::Partida, db::Valor("M")}});
}

void EmpresaAbertaTeste::IncluiCentro(const std::string& centro) {
    Insere(*sessao->Fonte.TabCentros,
           {{campos::Centros::Centro, db::Valor(centro)}, {campos::Centros::Descricao, db::Valor("Centro " + centro)}});
}

long EmpresaAbertaTeste::IncluiLancamento(int mes, int dia, int lote, long debite, long credite, double valor) {
    return IncluiLancamento(*sessao, mes, dia, lote, debite, credite, valor);
}

// Writes a line with both accounts, marked "N" for centres on each side, so no split rows are
// needed. Neither the accounts nor the batch cover is checked; a test that needs them adds them
// itself.
long EmpresaAbertaTeste::IncluiLancamento(Sessao& s, int mes, int dia, int lote, long debite, long credite,
                                          double valor) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    Insere(t, {{campos::Lancamentos::Mes, db::Valor(mes)},
               {campos::Lancamentos::Dia, db::Valor(dia)},
               {campos::Lancamentos::Lote, db::Valor(lote)},
               {campos::Lancamentos::DebCred, db::Valor("A")},
               {campos::Lancamentos::Debite, db::Valor(debite)},
               {campos::Lancamentos::HstDebi1, db::Valor("")},
               {campos::Lancamentos::HstDebi2, db::Valor("")},
               {campos::Lancamentos::CentroDebi, db::Valor("N")},
               {campos::Lancamentos::Credite, db::Valor(credite)},
               {campos::Lancamentos::HstCred1, db::Valor("")},
               {campos::Lancamentos::HstCred2, db::Valor("")},
               {campos::Lancamentos::CentroCred, db::Valor("N")},
               {campos::Lancamentos::Valor, db::Valor(valor)},
               {campos::Lancamentos::Contabilizado, db::Valor("N")},
               {campos::Lancamentos::Deletado, db::Valor("N")},
               {campos::Lancamentos::Participante, db::Valor(0)}});
    // Read straight after the insert, before another row added to this recordset could change the
    // counter.
    return static_cast<long>(t.UltimoContador());
}

}  // namespace ledra::teste
