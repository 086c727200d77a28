// The model's field table, the amount readers and the reading of an import file.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "core/Textos.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/Pasta.h"
#include "transfer/Importacao.h"

namespace ledra {

namespace {

// A row of the code table of a kind: a structure column whose code cell contains `codigo` fills
// field `campo`, and `campo2` too when it is not 0.
struct CodigoCampo {
    const char* codigo;
    int campo;
    int campo2;  // a second field filled by the same code (G080, G081), 0 none
};

// Per kind, the codes in the order they are tried (G080 and G081 last).
const std::vector<CodigoCampo>& CodigosDoTipo(int tipo) {
    static const std::vector<CodigoCampo> kPlano = {{"P002", 1, 0}, {"P003", 2, 0}, {"P004", 3, 0},
                                                     {"P005", 4, 0}, {"P006", 5, 0}, {"P007", 6, 0},
                                                     {"P008", 7, 0}, {"P009", 8, 0}, {"P011", 9, 0}};
    // L016 and L017 share field 5, and L022 and L023 share field 8, because a side has one account
    // identifier; which of the two forms it takes is kept apart, in `IdentificadorDebito` and
    // `IdentificadorCredito`. G080 fills the histories of both sides, fields 6 and 9.
    static const std::vector<CodigoCampo> kLancamentos = {
        {"L002", 2, 0},  {"L003", 1, 0},  {"L013", 3, 0},  {"L014", 4, 0}, {"L016", 5, 0},
        {"L017", 5, 0},  {"L019", 6, 0},  {"L020", 7, 0},  {"L022", 8, 0}, {"L023", 8, 0},
        {"L025", 9, 0},  {"L026", 10, 0}, {"L028", 11, 0}, {"G080", 6, 9}, {"G081", 7, 10}};
    // The field numbers do not follow the codes here: T003 goes to field 4 and T004 to field 3.
    static const std::vector<CodigoCampo> kCapas = {{"T001", 1, 0}, {"T002", 2, 0}, {"T003", 4, 0},
                                                     {"T004", 3, 0}, {"T019", 5, 0}};
    static const std::vector<CodigoCampo> kCentros = [] {
        std::vector<CodigoCampo> v;
        static const char* kCodigos[] = {"C001", "C002", "C003", "C004", "C005", "C006", "C007",
                                         "C008", "C009", "C010", "C011", "C012", "C013"};
        for (int i = 0; i < 13; ++i) v.push_back({kCodigos[i], i + 1, 0});
        return v;
    }();
    // An unknown kind gets an empty table, so no column matches and every field of its model keeps
    // length 0.
    static const std::vector<CodigoCampo> kNenhum;
    switch (tipo) {
        case kImportaPlano: return kPlano;
        case kImportaLancamentos: return kLancamentos;
        case kImportaCapas: return kCapas;
        case kImportaCentros: return kCentros;
        default: return kNenhum;
    }
}

// One requirement of a kind: any one of `codigos` meets it, and `texto` is the line shown when
// none was found.
struct Requisito {
    std::vector<const char*> codigos;
    const char* texto;
};

const std::vector<Requisito>& RequisitosDoTipo(int tipo) {
    static const std::vector<Requisito> kPlano = {{{"P002"}, "P002 = Reduzido da Conta"},
                                                  {{"P003"}, "P003 = Número da Conta"},
                                                  {{"P005"}, "P005 = Tipo da Conta (A/S)"},
                                                  {{"P006"}, "P006 = Natureza da Conta (D/C)"}};
    // The order of these five rows is relied on: `MontaModeloImportacao` sets the second (debit
    // history) and the fourth (credit history) by index, so a row added or moved here needs those
    // indexes changed as well.
    static const std::vector<Requisito> kLancamentos = {
        {{"L016", "L017"}, "L016 ou L017 = Identificador da conta Débito"},
        {{"L019", "G080"}, "L019 = Histórico a Débito"},
        {{"L022", "L023"}, "L022 ou L023 = Identificador da conta Crédito"},
        {{"L025", "G080"}, "L025 = Histórico a Crédito"},
        {{"L028"}, "L028 = Valor do lançamento"}};
    static const std::vector<Requisito> kCapas = {{{"T001"}, "T001 = Número do Lote"},
                                                  {{"T004"}, "T004 = Mês de incidência"}};
    static const std::vector<Requisito> kCentros = {{{"C001"}, "C001 = Código do Centro de Custo"}};
    static const std::vector<Requisito> kNenhum;
    switch (tipo) {
        case kImportaPlano: return kPlano;
        case kImportaLancamentos: return kLancamentos;
        case kImportaCapas: return kCapas;
        case kImportaCentros: return kCentros;
        default: return kNenhum;
    }
}

// A plain range test, which depends on no locale and accepts the negative `char` values that
// Windows-1252 letters may have.
bool Digito(char c) { return c >= '0' && c <= '9'; }

// The digits of an amount as a count of its smallest unit (cents for two decimals), or -1 when
// it passes `maior` (in the same unit); leading zeros do not count.
long long Unidades(std::string_view digitos, long long maior) {
    const size_t primeiro = digitos.find_first_not_of('0');
    // Both the empty text and a text of zeros alone end here as 0, so neither is ever taken for an
    // amount beyond the limit.
    if (primeiro == std::string_view::npos) return 0;
    // 18 digits always fit in 64 bits; a longer amount is beyond every limit.
    if (digitos.size() - primeiro > 18) return -1;
    long long n = 0;
    for (size_t i = primeiro; i < digitos.size(); ++i) n = n * 10 + (digitos[i] - '0');
    return n > maior ? -1 : n;
}

// A count of the smallest unit as the number it is, `decimais` of its digits the decimals.
double ComoNumero(long long unidades, int decimais) {
    // The point is placed in the decimal text and the text is then converted, which avoids a
    // binary division. Zeros in front guarantee a whole digit: 5 with two decimals becomes "005",
    // then "0.05". The count must not be negative, so callers refuse the -1 of `Unidades` first.
    std::string d = std::to_string(unidades);
    if (d.size() <= static_cast<size_t>(decimais)) d.insert(0, static_cast<size_t>(decimais) + 1 - d.size(), '0');
    d.insert(d.size() - static_cast<size_t>(decimais), ".");
    return std::stod(d);
}

// A limit in cents as the messages write it: "999.999.999.999,00".
std::string TextoLimite(long long centavos) {
    std::string inteiro = std::to_string(centavos / 100);
    // Dots go in from the right, so the positions still to come do not shift; stopping above 0
    // avoids a leading dot. For 999999999999 they go in at 9, 6 and 3.
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<size_t>(i), ".");
    const long long c = centavos % 100;
    return inteiro + "," + static_cast<char>('0' + c / 10) + static_cast<char>('0' + c % 10);
}

// Builds a refusal. What the texts hold depends on the message: for 5371 `Texto` is the limit, for
// 5370 it is the amount as read with the reason in `Texto2`, and for 5182 both stay empty.
LeituraValor Recusa(int mensagem, std::string texto = "", std::string texto2 = "") {
    LeituraValor r;
    r.Mensagem = mensagem;
    r.Texto = std::move(texto);
    r.Texto2 = std::move(texto2);
    return r;
}

// The leading whole number of a text, as the old numeric conversion reads it ("005-014" -> 5).
int InteiroInicial(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    // The bound on `n` ends the loop after at most six significant digits, so a long run of digits
    // cannot overflow. A text that does not begin with a digit after its blanks reads 0.
    long n = 0;
    while (i < t.size() && Digito(t[i]) && n < 100000) n = n * 10 + (t[i++] - '0');
    return static_cast<int>(n);
}

}  // namespace

std::vector<ColunaModeloImportacao> ColunasModeloImportacao(const planilha::Pasta& pasta) {
    std::vector<ColunaModeloImportacao> colunas;
    for (int c = 1; c <= kColunasModeloImportacao; ++c) {
        ColunaModeloImportacao col;
        col.Posicao = pasta.TextSRC(1, 1, c);
        col.Codigos = pasta.TextSRC(1, 3, c);
        const std::string tamanho = pasta.TextSRC(1, 4, c);
        // A length cell that is empty or is not a number reads 0, which makes the column unusable
        // for its field; longer lengths are held at 999.
        col.Tamanho = std::clamp(InteiroInicial(tamanho), 0, 999);
        col.Constante = pasta.TextSRC(1, 5, c);
        col.Fixo = pasta.TextSRC(1, 6, c);
        colunas.push_back(std::move(col));
    }
    return colunas;
}

// Goes through the columns once, matching each to a code and filling the fields of that code, and
// then compares the codes found with the requirements of the kind. A model can be used only if
// `Faltantes` comes back empty.
ModeloImportacao MontaModeloImportacao(int tipo, const std::vector<ColunaModeloImportacao>& colunas) {
    ModeloImportacao m;
    m.Tipo = tipo;
    const auto& codigos = CodigosDoTipo(tipo);
    std::vector<std::string> achados;
    const size_t n = std::min<size_t>(colunas.size(), kColunasModeloImportacao);
    for (size_t i = 0; i < n; ++i) {
        const ColunaModeloImportacao& col = colunas[i];
        const CodigoCampo* achado = nullptr;
        // The order of the table decides, not the order in the cell: a cell that names both L017
        // and L016 is taken as L016. A column therefore counts for one code at most.
        for (const CodigoCampo& cc : codigos) {
            if (col.Codigos.find(cc.codigo) != std::string::npos) {
                achado = &cc;
                break;
            }
        }
        if (!achado) continue;
        achados.emplace_back(achado->codigo);
        const std::string codigo = achado->codigo;
        if (codigo == "L016") m.IdentificadorDebito = 1;
        if (codigo == "L017") m.IdentificadorDebito = 2;
        if (codigo == "L022") m.IdentificadorCredito = 1;
        if (codigo == "L023") m.IdentificadorCredito = 2;
        for (int k : {achado->campo, achado->campo2}) {
            // Skips the 0 that stands for "no second field".
            if (k < 1 || k > kCamposImportacao) continue;
            CampoImportacao& campo = m.Campos[static_cast<size_t>(k)];
            if (campo.Tamanho >= 1) continue;  // the first column with a usable length wins
            campo.Tamanho = col.Tamanho;
            if (col.Fixo == "Não" || !col.Constante.empty()) {
                const int l = std::max(0, col.Tamanho);
                // Blanks are added for the whole length before the cut, so the result has exactly
                // `l` bytes: with length 5, "12" becomes "12" and three blanks; with length 4,
                // "ABCDEF" becomes "ABCD".
                campo.Constante = texto::Esquerda(TiraEspacos(col.Constante) + std::string(static_cast<size_t>(l), ' '), l);
                campo.Inicio = 0;
            } else {
                campo.Constante.clear();
                std::string p = col.Posicao;
                // The apostrophe that marks the cell as text is dropped, and only the first three
                // characters count: "'005-014" leaves "005", so the field starts at 5. The end
                // position is not used, since the length comes from row 4.
                if (!p.empty() && p[0] == '\'') p.erase(0, 1);
                campo.Inicio = InteiroInicial(p.substr(0, std::min<size_t>(3, p.size())));
            }
        }
    }
    // `falta` runs parallel to the requirements table, one entry per row; the indexes below and
    // the final loop depend on that.
    std::vector<bool> falta;
    for (const Requisito& r : RequisitosDoTipo(tipo)) {
        bool ok = false;
        for (const char* c : r.codigos)
            ok = ok || std::find(achados.begin(), achados.end(), std::string(c)) != achados.end();
        falta.push_back(!ok);
    }
    // The size test protects the fixed indexes 1 and 3. Fields 5 and 6 are the debit account and
    // history, 8 and 9 the credit ones. A field read from a position has an empty constant, so a
    // constant debit account with its history read from the line marks L019 as missing although
    // its code was found.
    if (tipo == kImportaLancamentos && falta.size() == 5) {
        // An account given as a constant needs its history given as a constant too.
        auto vazio = [&](int k) { return TiraEspacos(m.Campos[static_cast<size_t>(k)].Constante).empty(); };
        if (vazio(6) && !vazio(5)) falta[1] = true;
        else if (vazio(9) && !vazio(8)) falta[3] = true;
    }
    const auto& req = RequisitosDoTipo(tipo);
    for (size_t i = 0; i < req.size(); ++i)
        if (falta[i]) m.Faltantes.emplace_back(req[i].texto);
    return m;
}

std::string TextoCamposFaltantes(const ModeloImportacao& modelo) {
    std::string t = "Campos obrigatórios para Importação:\n\n";
    for (const std::string& f : modelo.Faltantes) t += f + "\n";
    t += "\nImportação cancelada.";
    return t;
}

// ---------------------------------------------------------------- amounts

LeituraValor LeValor2Decimais(std::string_view bruto, bool comSinal, long long maiorCentavos, double& valor) {
    // Set first, so that a refused amount leaves 0 in `valor` and not the caller's earlier number.
    valor = 0;
    const std::string t = TiraEspacos(bruto);
    std::string digitos;
    bool negativo = false;
    size_t ultimoSeparador = std::string::npos;
    bool naoZero = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (Digito(c)) {
            digitos += c;
            if (c != '0') naoZero = true;
        } else if (c == '.' || c == ',') {
            // Only the last separator is remembered, and none reaches `digitos`: "1.234,56" gives
            // the digits 123456, which are already the cents.
            ultimoSeparador = i;
        } else if (c == '-' && comSinal && !negativo && !naoZero && ultimoSeparador == std::string::npos) {
            negativo = true;
        } else {
            return Recusa(kMensagemValorForma);
        }
    }
    // A sign needs a digit and the text must end in one, which refuses "-" alone and "000-".
    if (negativo && (digitos.empty() || !Digito(t.back()))) return Recusa(kMensagemValorForma);
    if (ultimoSeparador != std::string::npos) {
        const std::string_view resto = std::string_view(t).substr(ultimoSeparador + 1);
        // With exactly two digits after the mark, the digits without separators are cents in both
        // forms: "12,50" and "1250" both give 1250. "12,5" would give 125 cents, hence the
        // refusal.
        if (resto.size() != 2 || !Digito(resto[0]) || !Digito(resto[1])) return Recusa(kMensagemValorForma);
    }
    const long long centavos = Unidades(digitos, maiorCentavos);
    // The sign has not been applied yet, so the same limit holds for both signs.
    if (centavos < 0) return Recusa(kMensagemValorLimite, TextoLimite(maiorCentavos));
    const double v = ComoNumero(centavos, 2);
    valor = Arredondado(negativo ? -v : v, 2);
    return {};
}

double ValorTexto5Decimais(std::string_view texto) {
    std::string digitos;
    for (char c : texto)
        if (Digito(c)) digitos += c;
    // A text without digits reads 0. The padding below goes up to six digits so that one is left
    // for the whole part: "5" becomes "000005" and reads 0.00005, while "1250000" reads 12.5.
    if (digitos.empty()) return 0;
    while (digitos.size() < 6) digitos.insert(digitos.begin(), '0');
    const double v = std::stod(digitos.substr(0, digitos.size() - 5) + "." + digitos.substr(digitos.size() - 5));
    return Arredondado(v, 5);
}

// Splits the text into whole digits and decimals by one of three rules (percentage with a point,
// no mark, marks), then joins them again as a count of hundred-thousandths. The checks after the
// split serve all three rules.
LeituraValor LeValorCentroLancamento(std::string_view bruto, bool percentualComPonto, double& valor) {
    valor = 0;
    std::string t;
    for (char c : bruto) {
        // Blanks are dropped wherever they stand, so the positions used below refer to `t` and not
        // to the text received.
        if (c == ' ') continue;
        if (!Digito(c) && c != '.' && c != ',') return Recusa(kMensagemValorForma);
        t += c;
    }
    const size_t ultimo = t.find_last_of(".,");
    // The whole part's digits and the decimals (up to five) as written.
    std::string inteiros, decimais;
    if (percentualComPonto) {
        if (t.find(',') != std::string::npos)
            return Recusa(kMensagemValorSeparadores, t, "o percentual usa ponto como separador decimal, não vírgula");
        // Commas are already refused, so `ultimo` is the last point; the first one differs from it
        // only when there are several. Without a point both are `npos` and the whole text is the
        // whole part.
        if (t.find('.') != ultimo) return Recusa(kMensagemValorSeparadores, t, "o percentual tem mais de um ponto");
        inteiros = t.substr(0, std::min(ultimo, t.size()));
        if (ultimo != std::string::npos) decimais = t.substr(ultimo + 1);
    } else if (ultimo == std::string::npos) {
        // no mark: the last five digits are the decimals
        const std::string d = std::string(t.size() < 5 ? 5 - t.size() : 0, '0') + t;
        // "1234567" splits into "12" and "34567", that is 12.34567; "5" is padded to "00005" and
        // reads 0.00005. The empty text becomes five zeros and reads 0.
        inteiros = d.substr(0, d.size() - 5);
        decimais = d.substr(d.size() - 5);
    } else {
        decimais = t.substr(ultimo + 1);
        // every earlier mark groups thousands: the other mark than the decimal one, before
        // groups of exactly three digits
        const std::string parte = t.substr(0, ultimo);
        // A mark that occurs again before the last one cannot be the decimal mark: "1.234.567"
        // could be a whole number in thousands, so it is refused and not guessed.
        if (parte.find(t[ultimo]) != std::string::npos)
            return Recusa(kMensagemValorSeparadores, t,
                          std::string("o separador decimal \"") + t[ultimo] + "\" também aparece antes dele");
        const char milhar = t[ultimo] == '.' ? ',' : '.';
        if (parte.find(milhar) != std::string::npos) {
            size_t inicio = 0;
            for (size_t grupo = 0;; ++grupo) {
                // The last group has no mark after it, so `npos` is brought down to the end of the
                // part, which also ends the loop. "12.345.678" gives groups of 2, 3 and 3 digits
                // and passes; "1.23" fails on its second group.
                const size_t fim = std::min(parte.find(milhar, inicio), parte.size());
                const size_t n = fim - inicio;
                if (grupo == 0 ? (n < 1 || n > 3) : n != 3)
                    return Recusa(kMensagemValorSeparadores, t,
                                  "o separador de milhar deve separar grupos de três dígitos");
                if (fim == parte.size()) break;
                inicio = fim + 1;
            }
        }
        for (char c : parte)
            if (Digito(c)) inteiros += c;
    }
    if (decimais.size() > 5)
        return Recusa(kMensagemValorSeparadores, t, "mais de cinco casas decimais após o separador decimal");
    // Refuses a lone mark. One side may be missing: ",5" reads 0.5 and "1," reads 1. An empty text
    // passes as 0.
    if (!t.empty() && inteiros.empty() && decimais.empty())
        return Recusa(kMensagemValorSeparadores, t, "não há dígitos");
    // Written decimals are padded on the right, because their place counts: "5" after the mark
    // becomes "50000", five tenths. The check above has already refused longer ones, so nothing is
    // cut here.
    decimais.resize(5, '0');
    constexpr long long kMaior = kCentavosMaiorValorLancamento * 1000;  // in units of the fifth decimal
    const long long unidades = Unidades(inteiros + decimais, kMaior);
    if (unidades < 0) return Recusa(kMensagemValorLimite, TextoLimite(kCentavosMaiorValorLancamento));
    valor = Arredondado(ComoNumero(unidades, 5), 5);
    return {};
}

// ---------------------------------------------------------------- the file

namespace {

bool Continuacao(unsigned char b) { return (b & 0xC0) == 0x80; }

// The bytes a UTF-8 sequence that begins with `b` takes (1 for a byte that begins none).
size_t ComprimentoSequencia(unsigned char b) {
    // Judges by the leading bits alone, which is enough to find where a cut sequence begins;
    // whether the bytes are valid is left to `Utf8Valido`.
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

}  // namespace

SituacaoArquivoImportacao VerificaArquivoImportacao(const std::filesystem::path& caminho, size_t bloco) {
    std::error_code ec;
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec)) return SituacaoArquivoImportacao::Ausente;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return SituacaoArquivoImportacao::Ausente;
    // At least four bytes, so that the first block of a file with a byte-order mark holds all
    // three of its bytes even when a tiny block is asked for.
    std::vector<char> buf(std::max<size_t>(bloco, 4));
    // UTF-8 is checked block by block; a sequence cut at a block's end is carried to the next.
    std::string pedaco;
    bool primeiro = true, alto = false, utf8 = true;
    for (;;) {
        f.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const size_t n = static_cast<size_t>(f.gcount());
        if (n == 0) break;
        const std::string_view b(buf.data(), n);
        if (primeiro && b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xEF &&
            static_cast<unsigned char>(b[1]) == 0xBB && static_cast<unsigned char>(b[2]) == 0xBF)
            return SituacaoArquivoImportacao::Recusado;
        primeiro = false;
        if (b.find('\0') != std::string_view::npos) return SituacaoArquivoImportacao::Recusado;
        // Plain ASCII is also valid UTF-8, so validity alone must not refuse a file; a byte of
        // 0x80 or above has to be present too.
        if (!alto) alto = std::any_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // Once the text is known not to be UTF-8 it stays so; the remaining blocks are read only
        // for NUL bytes.
        if (!utf8) continue;
        pedaco.append(b);
        size_t corte = pedaco.size();
        // Looks back over at most four bytes for the last one that begins a character. If its
        // sequence runs past the end, the cut goes before it: a block that ends in 0xC3 keeps that
        // byte for the next round. At most three bytes are carried over, so `pedaco` does not grow
        // with the file.
        for (size_t k = pedaco.size(); k > 0 && pedaco.size() - k < 4; --k) {
            const unsigned char c = static_cast<unsigned char>(pedaco[k - 1]);
            if (Continuacao(c)) continue;
            if (k - 1 + ComprimentoSequencia(c) > pedaco.size()) corte = k - 1;
            break;
        }
        utf8 = texto::Utf8Valido(std::string_view(pedaco).substr(0, corte));
        pedaco.erase(0, corte);
    }
    if (f.bad()) return SituacaoArquivoImportacao::Ausente;
    // What is left here is a sequence the file never completes. A Windows-1252 text whose last
    // byte is 0xE3 gets here, fails the check and is accepted.
    if (utf8 && !pedaco.empty()) utf8 = texto::Utf8Valido(pedaco);
    if (alto && utf8) return SituacaoArquivoImportacao::Recusado;
    return SituacaoArquivoImportacao::Lido;
}

LeitorImportacao::LeitorImportacao(const std::filesystem::path& caminho, size_t bloco)
    : buf_(std::max<size_t>(bloco, 1)) {
    // `aberto_` becomes true only on the last line, so each early return leaves a reader that
    // `Enche` refuses to read from.
    std::error_code ec;
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec)) return;
    f_.open(caminho, std::ios::binary);
    if (!f_) return;
    f_.seekg(0, std::ios::end);
    const std::streamoff fim = f_.tellg();
    if (fim < 0) return;
    tamanho_ = static_cast<std::uintmax_t>(fim);
    // The final Ctrl-Z: the last byte that is not a line end, read backwards from the end.
    std::uintmax_t p = tamanho_;
    // Goes back block by block while a block holds nothing but line ends, so a long tail of empty
    // lines is crossed too. In "abc", Ctrl-Z, CR, LF the mark is found at offset 3. If the last
    // other byte is not Ctrl-Z, `ctrlZ_` keeps the value that matches no offset.
    while (p > 0) {
        const std::uintmax_t ini = p > buf_.size() ? p - buf_.size() : 0;
        f_.seekg(static_cast<std::streamoff>(ini));
        f_.read(buf_.data(), static_cast<std::streamsize>(p - ini));
        if (static_cast<std::uintmax_t>(f_.gcount()) != p - ini) return;
        size_t k = static_cast<size_t>(p - ini);
        while (k > 0 && (buf_[k - 1] == '\r' || buf_[k - 1] == '\n')) --k;
        if (k > 0) {
            if (buf_[k - 1] == '\x1A') ctrlZ_ = ini + k - 1;
            break;
        }
        p = ini;
    }
    f_.clear();
    // The buffer still holds bytes from the search, but `n_` is 0, so the first `Proxima` fills it
    // again from the start of the file.
    f_.seekg(0);
    aberto_ = static_cast<bool>(f_);
}

bool LeitorImportacao::Enche() {
    if (!aberto_ || falhou_) return false;
    // Adds the size of the block just consumed before it is reset; `Posicao` and the comparison
    // with `ctrlZ_` need true file offsets.
    inicioBloco_ += n_;
    i_ = n_ = 0;
    f_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    n_ = static_cast<size_t>(f_.gcount());
    // Reaching the end also reads 0 bytes but does not set `bad`, so only a real read error counts
    // as a failure.
    if (n_ == 0 && f_.bad()) falhou_ = true;
    return n_ > 0;
}

bool LeitorImportacao::Proxima(std::string& linha) {
    linha.clear();
    bool conteudo = false;  // bytes of a line that has no end yet
    for (;;) {
        // A last line without a line end is still delivered, once. A file that ends in a line end
        // gives no extra empty line, and after a failed read the partial line is withheld.
        if (i_ >= n_ && !Enche()) return conteudo && !falhou_;
        const char c = buf_[i_];
        const std::uintmax_t posicao = inicioBloco_ + i_;
        ++i_;
        // Only the final mark is skipped, and without setting `conteudo`, so a Ctrl-Z alone after
        // the last line end does not become a line. A Ctrl-Z elsewhere stays in its line as data.
        if (posicao == ctrlZ_) continue;
        // The line was already returned at the CR, so its LF is dropped at the next byte read.
        // `cr_` is a member because that byte may come in a later call or another block. Two CRs
        // in a row still give an empty line.
        if (cr_) {
            cr_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            cr_ = c == '\r';
            return true;
        }
        linha.push_back(c);
        conteudo = true;
    }
}

// Compare marks only after a yes: on a failure part of the fields may already be filled.
bool MarcaDoArquivo(const std::filesystem::path& caminho, MarcaArquivoImportacao& marca) {
    std::error_code ec;
    marca.Tamanho = std::filesystem::file_size(caminho, ec);
    if (ec) return false;
    marca.Hora = std::filesystem::last_write_time(caminho, ec);
    if (ec) return false;
    // The standard library gives no device, inode or status-change time, so these come from
    // `stat`. A file put in place of another under the same name normally differs in its inode
    // even when size and modification time agree.
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) return false;
    marca.Dispositivo = static_cast<std::uintmax_t>(st.st_dev);
    marca.Inode = static_cast<std::uintmax_t>(st.st_ino);
    marca.MudancaSegundos = static_cast<long long>(st.st_ctim.tv_sec);
    marca.MudancaNanos = static_cast<long long>(st.st_ctim.tv_nsec);
    return true;
}

}  // namespace ledra
