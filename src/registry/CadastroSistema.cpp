/*
 * Keeps three small tables of code and text behind one set of rules. The command that opened the
 * window is turned into a role in the constructor, and that role picks the caption, the prefix and
 * the table for the object's whole life. Texts are loaded into rows by code; each edit then goes
 * through Grava, which decides between adding, changing and deleting by whether the record exists
 * and whether the text is empty. Picked rows go back to the calling window through the session's
 * selection variables.
 */
#include "registry/CadastroSistema.h"

#include <algorithm>
#include <stdexcept>

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/RegistroErros.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Catalogo.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace {

// Messages, standard histories and standard descriptions share one shape: code, text.
namespace tab = db::campos::Mensagens;

// Indexed by role; the empty first element serves role 0, an unknown command.
const std::string kLegendas[4] = {"", "Mensagens do Usuário", "Histórico Padrão", "Descrições Padrão"};
const std::string kPrefixos[4] = {"", "M", "H", "D"};

}  // namespace

// Capitals come first, so the table needs only capital accented letters: "Ação" becomes "AÇÃO",
// then "ACAO". The key serves comparison only and is not stored.
std::string ChaveOrdemTexto(const std::string& t) {
    static const std::pair<const char*, const char*> kAcentos[] = {
        {"Á", "A"}, {"À", "A"}, {"Â", "A"}, {"Ã", "A"}, {"Ä", "A"}, {"É", "E"}, {"È", "E"}, {"Ê", "E"},
        {"Ë", "E"}, {"Í", "I"}, {"Ì", "I"}, {"Î", "I"}, {"Ï", "I"}, {"Ó", "O"}, {"Ò", "O"}, {"Ô", "O"},
        {"Õ", "O"}, {"Ö", "O"}, {"Ú", "U"}, {"Ù", "U"}, {"Û", "U"}, {"Ü", "U"}, {"Ç", "C"}, {"Ñ", "N"}};
    std::string k = texto::Maiusculas(t);
    for (const auto& [de, para] : kAcentos) k = TrocaTexto(k, de, para);
    return k;
}

int PapelCadastroSis(long modo) {
    switch (modo) {
        case 41: case 134: return 1;
        case 42: case 135: return 2;
        case 43: case 136: return 3;
        default: return 0;
    }
}

CadastroSistema::CadastroSistema(Sessao& sessao, long modoFormulario)
    : s_(sessao), papel_(PapelCadastroSis(modoFormulario)) {}

const std::string& CadastroSistema::Legenda() const { return kLegendas[papel_]; }
const std::string& CadastroSistema::Prefixo() const { return kPrefixos[papel_]; }

// Role 0 matches no table, so it ends in the same error as a table that is not open. Carrega lets
// that error out; Grava reports it.
db::Tabela& CadastroSistema::Tabela() const {
    TabelaPtr t;
    if (papel_ == 1) t = s_.TabMensagens;
    else if (papel_ == 2) t = s_.Fonte.TabHistoricos;
    else if (papel_ == 3) t = s_.Fonte.TabDescricoes;
    if (!t) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela do cadastro não está aberta");
    return *t;
}

int CadastroSistema::TamanhoTexto() const {
    // The field's declared size, never above what this registry writes.
    const int numero = papel_ == 1 ? db::CAT_MENSAGENS : papel_ == 2 ? db::CAT_HISTORICOS : db::CAT_DESCRICOES;
    int tamanho = kTamanhoTexto;
    constexpr auto texto = static_cast<size_t>(tab::Descricao.posicao);
    if (const db::DefTabela* d = db::CatalogoTabelas(numero); d && d->campos.size() > texto) {
        // A declared size of 0 counts as 255, and the smaller of the two limits wins: declared 40
        // gives 40, declared 0 gives 50.
        const int declarado = d->campos[texto].tamanho > 0 ? d->campos[texto].tamanho : 255;
        tamanho = std::min(tamanho, declarado);
    }
    return tamanho;
}

std::vector<std::string> CadastroSistema::Carrega() {
    // One element more than the codes, so that a code is its own index.
    std::vector<std::string> textos(static_cast<size_t>(kCodigos) + 1);
    db::Tabela& t = Tabela();
    t.Index("PrimaryKey");
    if (t.Vazia()) return textos;
    t.MoveFirst();
    for (long n = 0; !t.Eof() && n < kCodigos; ++n, t.MoveNext()) {
        const long codigo = static_cast<long>(t.Campo(tab::Codigo).ComoLong());
        // Keeps a stray code in the table from indexing outside the vector.
        if (codigo < 1 || codigo > kCodigos) continue;
        textos[static_cast<size_t>(codigo)] = t.Campo(tab::Descricao).ComoTexto();  // Null -> ""
    }
    return textos;
}

std::vector<CadastroSistema::Linha> CadastroSistema::LinhasIniciais() {
    const auto textos = Carrega();
    std::vector<Linha> linhas(static_cast<size_t>(kCodigos));
    // Every code gets a row, with or without a record, so a free code can be typed into directly.
    for (long c = 1; c <= kCodigos; ++c) linhas[static_cast<size_t>(c - 1)] = {c, textos[static_cast<size_t>(c)]};
    return linhas;
}

std::string CadastroSistema::GravaTexto(long codigo, std::string texto, const std::string& textoAnterior,
                                        const std::function<bool(const std::string&)>& aceita) {
    texto = TiraEspacos(texto);
    // An empty text goes on even when the cell was already empty: the record behind it may hold a
    // Null or empty text, and Grava then deletes it.
    if (!texto.empty() && texto == textoAnterior) return textoAnterior;
    return Grava(codigo, std::move(texto), textoAnterior, aceita);
}

std::string CadastroSistema::GravaTextoConvertido(long codigo, const std::string& texto,
                                                  const std::string& textoAnterior) {
    return Grava(codigo, TiraEspacos(texto), textoAnterior);
}

std::string CadastroSistema::Grava(long codigo, std::string texto, const std::string& textoAnterior,
                                   const std::function<bool(const std::string&)>& aceita) {
    try {
        // Cut before aceita is asked, so it judges exactly the text that would be stored.
        texto = texto::Esquerda(texto, TamanhoTexto());
        if (aceita && !aceita(texto)) return texto;
        db::Tabela& t = Tabela();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        // With no record, an empty text writes nothing and any other adds one; with a record, an
        // empty text deletes it and any other replaces its text.
        if (t.NoMatch()) {
            if (texto.empty()) return textoAnterior;
            t.AddNew();
            t.Define(tab::Codigo, db::Valor(codigo));
            t.Define(tab::Descricao, db::Valor(texto));
            t.Update();
        } else if (texto.empty()) {
            t.Delete();
        } else {
            t.Edit();
            t.Define(tab::Descricao, db::Valor(texto));
            t.Update();
        }
        return texto;
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    try {
        // After a failure, a half-made add or edit is dropped so the table can be used again.
        // Tabela may itself throw when nothing is open, which is why this has its own try.
        if (auto& t = Tabela(); t.EditMode() != 0) t.CancelUpdate();
    } catch (...) {
    }
    return textoAnterior;
}

std::string CadastroSistema::ItemSelecao(long codigo, const std::string& texto) const {
    return Prefixo() + ComZeros(codigo, 3) + texto;
}

bool CadastroSistema::Seleciona(const std::vector<Linha>& linhas) {
    // Tested before the session is touched, so a refused pick leaves the earlier selection whole.
    if (static_cast<long>(linhas.size()) > kMaxSelecao) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1350);
        return false;
    }
    s_.ItensSelecionados.clear();
    for (const Linha& l : linhas) s_.ItensSelecionados.push_back(ItemSelecao(l.codigo, l.texto));
    if (s_.ItensSelecionados.empty()) {
        s_.RetornoSelecao.clear();
        s_.IndiceSelecao = 0;
        return true;
    }
    // Callers that take a single item get the first row; the full pick is in ItensSelecionados.
    s_.RetornoSelecao = s_.ItensSelecionados.front();
    s_.IndiceSelecao = linhas.front().codigo;
    return true;
}

// An empty text and index 0 stand for no pick; ItensSelecionados is not changed here.
void CadastroSistema::Fecha() {
    s_.RetornoSelecao.clear();
    s_.IndiceSelecao = 0;
}

long CadastroSistema::LinhaInicial(long lembrada) { return lembrada >= 1 && lembrada <= kCodigos ? lembrada : 1; }

void CadastroSistema::Ordena(std::vector<Linha>& linhas, int& ordemAtual) {
    // Any value other than 2 sorts by text, so a list in code order switches on the first call.
    if (ordemAtual == 2) {
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const Linha& a, const Linha& b) { return a.codigo < b.codigo; });
        ordemAtual = 1;
        return;
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        const bool va = TiraEspacos(a.texto).empty(), vb = TiraEspacos(b.texto).empty();
        // When just one of the two is blank, a comes first exactly if b is the blank one.
        if (va != vb) return vb;  // rows with a text first
        if (va) return a.codigo < b.codigo;
        const std::string ka = ChaveOrdemTexto(a.texto), kb = ChaveOrdemTexto(b.texto);
        if (ka != kb) return ka < kb;
        // Texts that differ only in case or accents have equal keys, and the code settles their
        // order.
        return a.codigo < b.codigo;
    });
    ordemAtual = 2;
}

// Searches by code because after Ordena a row's position no longer tells its code.
long CadastroSistema::LinhaDoCodigo(const std::vector<Linha>& linhas, long codigo) {
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].codigo == codigo) return static_cast<long>(i + 1);
    return 0;
}

}  // namespace ledra
