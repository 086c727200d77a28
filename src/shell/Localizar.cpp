// The find dialog's rules.
#include "shell/Localizar.h"

#include <algorithm>

#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

// The first `n` characters of a UTF-8 text, and whether it holds more.
std::string PrimeirosCaracteres(const std::string& s, size_t n, bool& mais) {
    // Works on bytes but counts characters, so an accented letter in the caption is never cut in
    // half.
    size_t i = 0, contados = 0;
    while (i < s.size() && contados < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. A stray continuation byte or an invalid one counts as
        // one character, which keeps the loop moving; the clamp below stops a sequence cut short
        // at the end from running past the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        i = std::min(s.size(), i + len);
        ++contados;
    }
    mais = i < s.size();
    return s.substr(0, i);
}

}  // namespace

// The ids not listed here, such as 36 between the ranges, give nothing, and the constructor then
// keeps no grid.
std::optional<int> UltimaColunaLocalizar(long id) {
    if (id == 1) return 7;                        // company picker
    if (id >= 33 && id <= 35) return 6;           // chart editor
    if (id == 37 || id == 40) return 10;          // batch entries, month's entries
    if (id == 38) return 7;                       // batch covers
    if (id == 39) return 15;                      // draft editor
    if (id >= 41 && id <= 43) return 7;           // messages, histories, descriptions
    if (id == 47 || id == 49 || id == 79) return 7;  // cost centres, formulas, periodic functions
    if (id == 139) return 7;                      // standard entries
    if (id == 173 || id == 175 || id == 176) return 4;  // natures, income statement
    if (id == 177) return 3;                      // referential chart
    if (id == 316 || id == 357) return 7;         // account picker, batch picker
    return std::nullopt;
}

// The grid is kept only for a known id, so a null grade_ stands for both "no caller" and "unknown
// caller"; Procura and Proximo test just that pointer.
Localizar::Localizar(Sessao& sessao, long idJanela, planilha::Pasta* grade, int maxRow) : sessao_(sessao) {
    if (auto coluna = UltimaColunaLocalizar(idJanela); coluna && grade) {
        grade_ = grade;
        maxRow_ = maxRow;
        ultimaColuna_ = *coluna;
    }
    // Empty slots are skipped, so positions in palavras_ can differ from the session's slots;
    // IndicePalavra is read and written as a position in this compacted list.
    for (const auto& p : sessao_.PalavrasLocalizar)
        if (!p.empty()) palavras_.push_back(p);
}

std::string Localizar::PalavraInicial() const {
    // The index outlives the list it was taken from, hence the range check before it is used.
    const int i = sessao_.IndicePalavra;
    if (i >= 0 && i < int(palavras_.size())) return palavras_[size_t(i)];
    return {};
}

void Localizar::PrimeiraAtivacao(const std::string& textoCampo) {
    // Until this flag falls, Procura returns at once, so setting up the controls cannot start a
    // search.
    ativando_ = false;
    if (!textoCampo.empty()) Procura(textoCampo);
}

void Localizar::EntraCampo(const std::string& textoCampo) { lembrado_ = TiraEspacos(textoCampo); }

void Localizar::SaiCampo(const std::string& textoCampo) {
    std::string t = TiraEspacos(textoCampo);
    // Both sides are trimmed, so adding spaces around the word neither searches again nor adds to
    // the list.
    if (t == lembrado_) return;
    AdicionaPalavra(t);
    // The word now searched is the one the box holds: typing the earlier word again searches it.
    lembrado_ = t;
    Procura(t);
}

void Localizar::AdicionaPalavra(const std::string& palavra) {
    // The comparison is exact, so "Caixa" and "caixa" are two words. A word already listed keeps
    // its place.
    if (palavra.empty() || std::find(palavras_.begin(), palavras_.end(), palavra) != palavras_.end()) return;
    if (int(palavras_.size()) < PalavrasMemorizadas) {
        palavras_.push_back(palavra);
    } else {
        // A full list takes the new word at the front and drops the last: a to h plus x becomes x,
        // a to g. Before that, words are appended in the order they were typed.
        palavras_.insert(palavras_.begin(), palavra);
        palavras_.resize(PalavrasMemorizadas);
    }
    // Rewrites all the session's slots, blanking those past the end of the list, so that the next
    // dialog opens with the same words and order.
    for (size_t i = 0; i < sessao_.PalavrasLocalizar.size(); ++i)
        sessao_.PalavrasLocalizar[i] = i < palavras_.size() ? palavras_[i] : std::string();
}

void Localizar::MudaModo(int modo, const std::string& textoCampo) {
    // The option is stored before the search because Procura reads it from the session; a value
    // other than 1 is kept as 0.
    sessao_.ModoLocalizar = modo == 1 ? 1 : 0;
    Procura(textoCampo);
}

void Localizar::MudaDifere(bool difere, const std::string& textoCampo) {
    sessao_.DifereMaiusculas = difere ? 1 : 0;
    Procura(textoCampo);
}

std::string Localizar::Cabecalho() const {
    bool mais = false;
    // Ten characters of the word fit the caption: "fornecedores" with 3 hits reads "Localizar:
    // fornecedor... = 3".
    std::string inicio = PrimeirosCaracteres(procurado_, 10, mais);
    return "Localizar: " + inicio + (mais ? "..." : "");
}

void Localizar::Procura(const std::string& textoCampo) {
    if (ativando_) return;
    procurado_ = TiraEspacos(textoCampo);
    // The old hits go first, so an empty text, a missing grid or a MaxRow below 1 skips the search
    // and ends as NaoExiste with nothing for Proximo to visit.
    ocorrencias_.clear();
    atual_ = 0;
    novaBusca_ = false;

    long contador = 0;
    bool completa = true;
    if (!procurado_.empty() && grade_ && maxRow_ >= 1) {
        // Whole-cell matching wins over the case box, which has an effect only in the other mode.
        const int modo = sessao_.ModoLocalizar == 1 ? planilha::ProcuraCelulaInteira
                         : sessao_.DifereMaiusculas ? planilha::ProcuraMaiusculas
                                                    : planilha::ProcuraContido;
        try {
            completa = grade_->Find(procurado_, 1, 1, 1, maxRow_, ultimaColuna_, modo, contador,
                                    [&](int, int linha, int coluna, bool& parar) {
                                        if (linha < 1) return;
                                        // contador is the same variable handed to Find, read here
                                        // while the search runs; past the limit the callback
                                        // stores nothing more and asks Find to stop.
                                        if (contador <= MaximoOcorrencias)
                                            ocorrencias_.emplace_back(linha, coluna);
                                        else
                                            parar = true;
                                    });
        } catch (...) {
            completa = false;
        }
    }

    if (!completa) {
        // More than 100 hits: the first 100 stay usable, and the next "&Próximo" starts at the
        // first of them.
        resultado_ = Resultado::Excesso;
        novaBusca_ = true;
        legenda_ = Cabecalho() + " = Excesso";
        painel_.clear();
    } else if (!ocorrencias_.empty()) {
        resultado_ = Resultado::Achou;
        novaBusca_ = true;
        legenda_ = Cabecalho() + " = " + std::to_string(ocorrencias_.size());
        painel_ = std::to_string(ocorrencias_.size());
    } else {
        resultado_ = Resultado::NaoExiste;
        legenda_ = Cabecalho() + " = Não Existe";
        painel_.clear();
    }
}

bool Localizar::Proximo(const std::string& textoCampo) {
    // Enter can arrive before the box loses the focus, so a changed text is searched here first
    // and the step below already uses its hits.
    if (textoCampo != procurado_) SaiCampo(textoCampo);
    const int n = int(ocorrencias_.size());
    if (n == 0 || !grade_) return false;
    if (novaBusca_) {
        novaBusca_ = false;
        atual_ = 0;
    }
    // atual_ is 1-based, with 0 meaning no hit visited yet: three hits are visited as 1, 2, 3, 1.
    if (++atual_ > n) atual_ = 1;
    auto [linha, coluna] = ocorrencias_[size_t(atual_ - 1)];
    painel_ = std::to_string(atual_);
    grade_->SetActiveCell(linha, coluna);
    grade_->ShowActiveCell();
    return true;
}

void Localizar::Fecha(const std::string& textoCampo) {
    const std::string t = TiraEspacos(textoCampo);
    auto it = std::find(palavras_.begin(), palavras_.end(), t);
    // A word that was typed but never entered the list leaves the earlier index alone.
    if (!t.empty() && it != palavras_.end()) sessao_.IndicePalavra = int(it - palavras_.begin());
    // The workbook belongs to the caller; once the pointer is dropped, Proximo returns false and
    // Procura reads no grid.
    grade_ = nullptr;
}

}  // namespace ledra
