/*
 * Prepares small sets of accounts, entries and split rows, runs one diagnosis check on them and
 * turns the report it wrote back into lines that a test can compare. Data goes in through the
 * session's tables, and the result is read from the report file, so a check has to run before its
 * block is asked for. The helpers that change or read a record first locate it, which moves the
 * current record of the session's shared table.
 */
#include "maintenance/DiagnosticoTeste.h"

#include <sstream>

#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "platform/text/Codificacao.h"
#include "support/DireitosTeste.h"

namespace ledra::teste {

// The rights, message catalogue and clock are put in the session before the Diagnostico is built
// on it, so it starts out with them in place.
void DiagnosticoTeste::SetUp() {
    EmpresaAbertaTeste::SetUp();
    Sessao& s = *sessao;
    s.DireitosUsuario = TodosOsDireitos({kEmpresa});
    s.Mensagens = &catalogo;
    s.RelogioSistema = [] { return kHoje; };
    diag = std::make_unique<Diagnostico>(s);
}

// Splits on CR LF and accepts a last line without one. A closing CR LF adds no empty line, because
// the start then equals the text's size and the loop ends.
std::vector<std::string> DiagnosticoTeste::Relatorio() const {
    const std::string texto = texto::DeWindows1252(RaizTemporaria::LeBytes(CaminhoRelatorioErros(*sessao)));
    std::vector<std::string> linhas;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find("\r\n", inicio);
        if (fim == std::string::npos) fim = texto.size();
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return linhas;
}

// The title must match exactly after 15 spaces. Starting at i + 2 skips the title and the
// separator under it.
std::vector<std::string> DiagnosticoTeste::Bloco(const std::string& titulo) const {
    const std::vector<std::string> l = Relatorio();
    const std::string separador(100, '-');
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == std::string(15, ' ') + titulo) {
            std::vector<std::string> bloco;
            for (size_t j = i + 2; j < l.size() && l[j] != separador; ++j) bloco.push_back(l[j]);
            return bloco;
        }
    return {};
}

// Takes the number before the first bar, so "12|a||" gives 12. std::stoi throws on a line that
// does not start with a number.
std::vector<int> DiagnosticoTeste::Numeros(const std::vector<std::string>& linhas) const {
    std::vector<int> n;
    for (const std::string& l : linhas) n.push_back(std::stoi(l.substr(0, l.find('|'))));
    return n;
}

void DiagnosticoTeste::Checa(int indice) {
    AbreRelatorioErros(*sessao);
    diag->ExecutaChecagem(indice);
    FechaRelatorioErros(*sessao);
}

void DiagnosticoTeste::ContasBasicas() {
    IncluiConta(2, "10002", "1.1", "CIRCULANTE", "S");
    IncluiConta(3, "10003", "1.1.1", "CAIXA", "A");
    IncluiConta(4, "10004", "1.1.2", "BANCOS", "A");
}

void DiagnosticoTeste::IncluiSaldoCentro(long conta, const std::string& centro) {
    std::vector<std::pair<int, db::Valor>> campos{{0, db::Valor(conta)}, {1, db::Valor(centro)}};
    for (int i = 2; i <= 50; ++i) campos.emplace_back(i, db::Valor(0.0));
    Insere(*sessao->Fonte.TabSaldosCentro, campos);
}

long DiagnosticoTeste::LancamentoCompleto(int mes, int dia, int lote, long debite, long credite, double valor) {
    const long r = IncluiLancamento(mes, dia, lote, debite, credite, valor);
    DefineLancamento(r, db::campos::Lancamentos::HstDebi1, db::Valor("Histórico"));
    DefineLancamento(r, db::campos::Lancamentos::HstCred1, db::Valor("Histórico"));
    return r;
}

void DiagnosticoTeste::IncluiDivisao(long lancamento, const std::string& lado, const std::string& centro,
                                     double valor) {
    Insere(*sessao->Fonte.TabCentrosLancamento,
           {{0, db::Valor(lancamento)}, {1, db::Valor(lado)}, {2, db::Valor(centro)}, {3, db::Valor(valor)}});
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. Without the located
// record, Edit would change whichever entry was current.
void DiagnosticoTeste::DefineLancamento(long registro, int campo, const db::Valor& valor) {
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true));
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

void DiagnosticoTeste::DefinePlano(long conta, int campo, const db::Valor& valor) {
    ASSERT_TRUE(LocalizaConta(*sessao, db::Valor(conta), 3, true));
    db::Tabela& t = *sessao->Fonte.TabPlano;
    t.Edit();
    t.Define(campo, valor);
    t.Update();
}

// A missing entry gives a marker text, so the caller's comparison fails with a readable value.
db::Valor DiagnosticoTeste::CampoLancamento(long registro, int campo) {
    if (!LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true)) return db::Valor("<sem lançamento>");
    return sessao->Fonte.TabLancamentos->Campo(campo);
}

db::Valor DiagnosticoTeste::CampoPlano(long conta, int campo) {
    if (!LocalizaConta(*sessao, db::Valor(conta), 3, true)) return db::Valor("<sem conta>");
    return sessao->Fonte.TabPlano->Campo(campo);
}

bool DiagnosticoTeste::Contabiliza(long registro, bool contabilizar) {
    if (!LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true)) return false;
    return ContabilizaLancamento(*sessao, contabilizar, ModoSaldos::Silencioso);
}

// The query must return at least one row, since the first cell is read unchecked.
long DiagnosticoTeste::Conta(const std::string& sql) {
    return static_cast<long>(sessao->Conexao->Executa(sql)[0][0].ComoLong());
}

}  // namespace ledra::teste
