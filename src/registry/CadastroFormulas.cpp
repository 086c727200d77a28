/*
 * Keeps a fixed grid of numbered formula rows in step with the session's formulas table. Loading
 * builds a row for each code and lays the stored records over them; a finished cell edit goes
 * through one shared write path that adds, changes or deletes the record and answers the text to
 * display. Sorting touches the rows in memory alone, and a pick of rows is handed on through
 * fields of the session. The table cursor belongs to the session, so a write sets the index and
 * seeks its record first.
 */
#include "registry/CadastroFormulas.h"

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/text/Codificacao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "registry/CadastroSistema.h"

#include <algorithm>

namespace ledra {

namespace {

namespace fml = db::campos::Formulas;

// Throws when the table is not open: Grava catches that and logs it, while Carrega lets it reach
// its caller.
db::Tabela& Tabela(Sessao& s) {
    if (!s.TabFormulas) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela de fórmulas não está aberta");
    return *s.TabFormulas;
}

}  // namespace

CadastroFormulas::CadastroFormulas(Sessao& sessao) : s_(sessao) {}

std::vector<CadastroFormulas::Linha> CadastroFormulas::Carrega() {
    std::vector<Linha> linhas(static_cast<size_t>(kCodigos));
    // Codes are filled in first, so a code without a record still has its row, with both texts
    // empty.
    for (long c = 1; c <= kCodigos; ++c) linhas[static_cast<size_t>(c - 1)].codigo = c;
    db::Tabela& t = Tabela(s_);
    t.Index("PrimaryKey");
    if (t.Vazia()) return linhas;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        const long codigo = t.Campo(fml::Codigo).ComoLong();
        // Code 1 lands in slot 0 and code 999 in slot 998; a stored code outside that range has no
        // slot and would index past the vector.
        if (codigo < 1 || codigo > kCodigos) continue;
        Linha& l = linhas[static_cast<size_t>(codigo - 1)];
        l.formula = t.Campo(fml::Descricao).ComoTexto();
        l.explicativo = t.Campo(fml::Texto2).ComoTexto();
    }
    return linhas;
}

std::string CadastroFormulas::GravaTexto(long codigo, int coluna, const std::string& novo,
                                         const std::string& textoAntes, const std::string& outro,
                                         const std::function<bool(const std::string&)>& aceita) {
    const std::string texto = TiraEspacos(novo);
    // The comparison comes before the cut to 50, so a longer text that merely starts like the old
    // one still goes on to Grava.
    if (texto == textoAntes) return textoAntes;
    return Grava(codigo, coluna, texto, textoAntes, outro, aceita);
}

std::string CadastroFormulas::GravaConvertido(long codigo, int coluna, const std::string& novo,
                                              const std::string& textoAntes, const std::string& outro) {
    return Grava(codigo, coluna, TiraEspacos(novo), textoAntes, outro);
}

std::string CadastroFormulas::Grava(long codigo, int coluna, std::string novo, const std::string& textoAntes,
                                    const std::string& outro, const std::function<bool(const std::string&)>& aceita) {
    novo = texto::Esquerda(novo, kTamanhoTexto);
    // Judged on the trimmed and cut text, before the table is touched.
    if (aceita && !aceita(novo)) return novo;
    const int campo = coluna == 2 ? fml::Descricao : fml::Texto2;
    // The other text comes from the caller, not from the record. Clearing the formula while the
    // explanation is "abc" keeps the record; with an explanation of blanks alone the record goes.
    const bool vazios = novo.empty() && TiraEspacos(outro).empty();
    try {
        db::Tabela& t = Tabela(s_);
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        if (t.NoMatch()) {
            if (vazios) return textoAntes;
            t.AddNew();
            t.Define(fml::Codigo, db::Valor(codigo));
            t.Define(campo, db::Valor(novo));
            // The other text is written empty, never left Null: the formula evaluator reads both.
            t.Define(campo == fml::Descricao ? fml::Texto2 : fml::Descricao, db::Valor(std::string()));
            t.Update();
        } else if (vazios) {
            t.Delete();
        } else {
            t.Edit();
            t.Define(campo, db::Valor(novo));
            t.Update();
        }
        return novo;
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    // An AddNew or Edit cut short by the error would leave the shared table in edit mode. Tabela
    // itself may throw here, hence the second try that swallows everything.
    try {
        if (db::Tabela& t = Tabela(s_); t.EditMode() != 0) t.CancelUpdate();
    } catch (...) {
    }
    return textoAntes;
}

void CadastroFormulas::Ordena(std::vector<Linha>& linhas, int& ordemAtual) {
    // Any order other than 3 leads to the sort by explanation, so repeated calls alternate between
    // 3 and 1.
    if (ordemAtual == 3) {
        std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.codigo < b.codigo; });
        ordemAtual = 1;
        return;
    }
    // By explanation descending (the empty ones go last), then the leading rows that hold a
    // formula by explanation ascending.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        return ChaveOrdemTexto(a.explicativo) > ChaveOrdemTexto(b.explicativo);
    });
    // Only the unbroken run of rows with a formula at the top is turned round. With explanations
    // C, B, A where A has no formula, the result is B, C, A.
    size_t k = 0;
    while (k < linhas.size() && !TiraEspacos(linhas[k].formula).empty()) ++k;
    if (k >= 1)
        std::stable_sort(linhas.begin(), linhas.begin() + static_cast<std::ptrdiff_t>(k), [](const Linha& a, const Linha& b) {
            return ChaveOrdemTexto(a.explicativo) < ChaveOrdemTexto(b.explicativo);
        });
    ordemAtual = 3;
}

bool CadastroFormulas::Seleciona(const std::vector<Linha>& linhas, long linhasGrade) {
    // With the default 999 rows, 949 picked rows are refused and 948 go through.
    if (static_cast<long>(linhas.size()) >= linhasGrade - 50) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1350);
        return false;
    }
    s_.ItensSelecionados.clear();
    // Code 7 with formula "X" becomes "D007X".
    for (const Linha& l : linhas) s_.ItensSelecionados.push_back("D" + ComZeros(l.codigo, 3) + l.formula);
    // An empty pick still succeeds, leaving IndiceSelecao as it was.
    if (linhas.empty()) {
        s_.RetornoSelecao.clear();
        return true;
    }
    s_.RetornoSelecao = s_.ItensSelecionados.front();
    s_.IndiceSelecao = linhas.back().codigo;
    return true;
}

}  // namespace ledra
