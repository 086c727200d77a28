/*
 * Turns a sheet's print settings into pages with positions in twips, and handles the "&" codes of
 * headers and footers. The Paginacao constructor measures once: paper and margins, visible rows
 * and columns, scale, then the cut of both axes into blocks. PaginaN pairs one row block with one
 * column block and lays them out, and Celulas places the stored cells on such a page. The code
 * walker feeds two consumers: the expansion into formatted runs, which PaginaN calls, and the
 * rewriting into xlsx codes.
 */
#include "platform/workbook/Impressao.h"

#include "platform/workbook/Pasta.h"

#include <algorithm>
#include <cmath>

namespace ledra::planilha {

// ------------------------------------------------------------------ header and footer codes

namespace {

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// Walks the codes, calling `texto` for literal text and `codigo` for each recognised code
// (the code's letter, its number where it has one).
template <class FT, class FC>
void Percorre(std::string_view s, FT&& texto, FC&& codigo) {
    // Each pass consumes at least one character, so the walk ends on malformed input too.
    size_t i = 0;
    while (i < s.size()) {
        char ch = s[i];
        // Plain text runs up to the next "&". An "&" that is the last character has no code letter
        // and is passed on as text.
        if (ch != '&' || i + 1 >= s.size()) {
            size_t j = s.find('&', i + 1);
            if (ch == '&') j = std::string_view::npos;
            size_t fim = j == std::string_view::npos ? s.size() : j;
            texto(s.substr(i, fim - i));
            i = fim;
            continue;
        }
        char x = s[i + 1];
        if (x == '&') {
            texto("&");
            i += 2;
        } else if (x == 'L' || x == 'C' || x == 'R' || x == 'B' || x == 'I' || x == 'U' || x == 'S' || x == 'N') {
            codigo(x, 0, s.substr(i, 2));
            i += 2;
        } else if (x == 'P') {
            // A sign belongs to the code only when a digit follows it: "&P-x" is the page number
            // and then the text "-x". At most five digits are taken, so the offset stays within
            // 99999 either way and fits an int.
            size_t j = i + 2;
            int delta = 0;
            if (j + 1 < s.size() && (s[j] == '+' || s[j] == '-') && EhDigito(s[j + 1])) {
                bool menos = s[j] == '-';
                size_t k = j + 1;
                long v = 0;
                while (k < s.size() && EhDigito(s[k]) && k - j <= 5) v = v * 10 + (s[k] - '0'), ++k;
                delta = int(menos ? -v : v);
                j = k;
            }
            codigo('P', delta, s.substr(i, j - i));
            i = j;
        } else if (EhDigito(x)) {
            // a size of one or two digits: "&B&12" followed by a caption that starts with a
            // digit still reads the caption whole
            size_t j = i + 1;
            int v = 0;
            while (j < s.size() && EhDigito(s[j]) && j - i <= 2) v = v * 10 + (s[j] - '0'), ++j;
            codigo('#', v, s.substr(i, j - i));
            i = j;
        } else {
            texto("&");  // unknown code: kept as text
            // Only the "&" is consumed, so the letter after it is read as ordinary text on the
            // next pass.
            i += 1;
        }
    }
}

} // namespace

// Text that comes before a section code lands in section 1, the centre. The format in `estado` is
// shared by the three sections, so changing section leaves it as it is.
CabecalhoExpandido ExpandeCodigosImpressao(std::string_view codigos, int pagina, int totalPaginas) {
    CabecalhoExpandido r;
    int secao = 1;
    TrechoTexto estado;
    // Creates the section's first line on demand, so a section that receives no text stays empty.
    // The reference is good until another line is added to that section.
    auto linhaAtual = [&]() -> LinhaTexto& {
        auto& s = r.secoes[secao];
        if (s.empty()) s.emplace_back();
        return s.back();
    };
    auto acrescenta = [&](std::string_view t) {
        size_t i = 0;
        while (i <= t.size()) {
            size_t nl = t.find('\n', i);
            std::string_view parte = t.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i);
            std::string limpo;
            for (char c : parte)
                if (c != '\r') limpo += c;
            if (!limpo.empty()) {
                LinhaTexto& l = linhaAtual();
                TrechoTexto modelo = estado;
                modelo.texto.clear();
                if (!l.empty()) {
                    // Runs are compared with their text emptied, so equality means equal format.
                    // With equal format the text joins the last run: "Page &P" on page 3 gives the
                    // single run "Page 3".
                    TrechoTexto ult = l.back();
                    ult.texto.clear();
                    if (ult == modelo) {
                        l.back().texto += limpo;
                        limpo.clear();
                    }
                }
                if (!limpo.empty()) {
                    modelo.texto = std::move(limpo);
                    l.push_back(std::move(modelo));
                }
            }
            if (nl == std::string_view::npos) break;
            // The line that the break ends must exist before the next one is added; otherwise a
            // section starting with a line break would lose its blank first line.
            linhaAtual();
            r.secoes[secao].emplace_back();
            i = nl + 1;
        }
    };
    Percorre(
        codigos, acrescenta, [&](char c, int v, std::string_view) {
            switch (c) {
            case 'L': secao = 0; break;
            case 'C': secao = 1; break;
            case 'R': secao = 2; break;
            // The format codes toggle: a second "&B" turns bold off again.
            case 'B': estado.negrito = !estado.negrito; break;
            case 'I': estado.italico = !estado.italico; break;
            case 'U': estado.sublinhado = !estado.sublinhado; break;
            case 'S': estado.riscado = !estado.riscado; break;
            case 'N': acrescenta(std::to_string(totalPaginas)); break;
            // Goes through the same path as literal text, so the number takes the current format.
            // On page 3, "&P-1" prints 2.
            case 'P': acrescenta(std::to_string(pagina + v)); break;
            case '#': estado.tamanho = v; break;
            }
        });
    return r;
}

// `secao` is 0 for left, 1 for centre and 2 for right.
std::string TextoSecao(const CabecalhoExpandido& c, int secao) {
    std::string s;
    const auto& linhas = c.secoes[secao];
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (i) s += '\n';
        for (auto& t : linhas[i]) s += t.texto;
    }
    return s;
}

// Recognised codes are copied exactly as written, while a literal "&" is doubled so that it reads
// back as text. An unknown "&D" thus becomes "&&D". Carriage returns are dropped and line feeds
// kept.
std::string CodigosParaXlsx(std::string_view codigos) {
    std::string r;
    Percorre(
        codigos,
        [&](std::string_view t) {
            for (char c : t) {
                if (c == '&') r += "&&";
                else if (c != '\r') r += c;
            }
        },
        [&](char, int, std::string_view original) { r += original; });
    return r;
}

// ------------------------------------------------------------------ pagination

namespace {

// Portrait sizes in twips, 1440 to the inch: Letter is 8.5 x 1440 = 12240 wide. The caller swaps
// the sides for landscape.
void TamanhoPapel(int papel, int& largura, int& altura) {
    switch (papel) {
    case 1: largura = 12240, altura = 15840; break;  // Letter
    case 5: largura = 12240, altura = 20160; break;  // Legal
    case 8: largura = 16838, altura = 23811; break;  // A3
    case 11: largura = 8391, altura = 11906; break;  // A5
    default: largura = 11906, altura = 16838; break; // A4
    }
}

// Splits the sizes into blocks that fit `disponivel`; a block always takes at least one
// entry, so the split ends whatever the sizes. `quebras` start a new block; `titulo` is the
// size the titles take on a block that repeats them.
std::vector<std::pair<int, int>> Divide(const std::vector<int>& indices, const std::vector<double>& tamanhos,
                                        double disponivel, const std::set<int>& quebras, double titulo, int ultimoTitulo,
                                        std::vector<bool>& comTitulo) {
    // Blocks are half-open ranges of positions in `indices`, not row or column numbers, and
    // `comTitulo` gains one flag per block. With 100 available, no titles and sizes 40, 40, 40,
    // the blocks are [0, 2) and [2, 3).
    std::vector<std::pair<int, int>> blocos;
    size_t i = 0;
    while (i < indices.size()) {
        // A block that starts at or before the last title does not repeat the titles, since they
        // may be in its own body. This keeps an index from appearing twice on a page.
        bool repete = titulo > 0 && indices[i] > ultimoTitulo;
        double usado = repete ? titulo : 0;
        size_t j = i;
        while (j < indices.size()) {
            // The j > i test lets a block begin on the very entry that carries the break; without
            // it the block would be empty and the outer loop would never advance.
            if (j > i && quebras.count(indices[j])) break;
            if (j > i && usado + tamanhos[j] > disponivel) break;
            usado += tamanhos[j];
            ++j;
        }
        blocos.emplace_back(int(i), int(j));
        comTitulo.push_back(repete);
        i = j;
    }
    return blocos;
}

} // namespace

Paginacao::Paginacao(const Pasta& pasta, int folha, int larguraPapel, int alturaPapel) : pasta_(pasta), folha_(folha) {
    const Folha& f = pasta.FolhaN(folha);
    const ConfiguracaoImpressao& cfg = f.impressao;
    // A paper size given by the caller is used as it stands; the sheet's paper code and landscape
    // flag count only when either side is missing.
    if (larguraPapel <= 0 || alturaPapel <= 0) {
        TamanhoPapel(cfg.papel, larguraPapel, alturaPapel);
        if (cfg.paisagem) std::swap(larguraPapel, alturaPapel);
    }
    larguraPapel_ = larguraPapel;
    alturaPapel_ = alturaPapel;
    // Clamping to 50 inches before the conversion bounds the result at 72000, so an absurd margin
    // cannot overflow the int.
    auto twips = [](double polegadas) { return int(std::lround(std::clamp(polegadas, 0.0, 50.0) * 1440)); };
    x0_ = twips(cfg.margemEsquerda);
    y0_ = twips(cfg.margemSuperior);
    // a page always keeps some room, whatever the margins say
    largUtil_ = std::max(720, larguraPapel - x0_ - twips(cfg.margemDireita));
    altUtil_ = std::max(720, alturaPapel - y0_ - twips(cfg.margemInferior));

    // With no print area set, the sheet's used extent is printed. The clamps below keep the loops
    // inside the grid and raise an extent of 0 to 1.
    Faixa a = cfg.area.Vazia() ? Faixa{1, 1, f.maxLinha, f.maxColuna} : cfg.area;
    a.r1 = std::clamp(a.r1, 1, MaxLinhas), a.r2 = std::clamp(a.r2, 1, MaxLinhas);
    a.c1 = std::clamp(a.c1, 1, MaxColunas), a.c2 = std::clamp(a.c2, 1, MaxColunas);
    for (int r = a.r1; r <= a.r2; ++r)
        if (!f.LinhaOculta(r)) linhas_.push_back(r);
    for (int c = a.c1; c <= a.c2; ++c)
        if (!f.ColunaOculta(c)) colunas_.push_back(c);
    // Title rows are gathered apart from the body, so they may lie outside the print area. They
    // are kept in ascending order, which makes back() the last title further down.
    if (cfg.tituloLinha1 >= 1)
        for (int r = cfg.tituloLinha1; r <= std::min(cfg.tituloLinha2, MaxLinhas); ++r)
            if (!f.LinhaOculta(r)) titLinhas_.push_back(r);
    if (cfg.tituloColuna1 >= 1)
        for (int c = cfg.tituloColuna1; c <= std::min(cfg.tituloColuna2, MaxColunas); ++c)
            if (!f.ColunaOculta(c)) titColunas_.push_back(c);
    // Leaves both block lists empty. PaginaN divides by the number of row blocks, so its page
    // check must reject every page in this case.
    if (linhas_.empty() || colunas_.empty()) return;

    // the headings take their band on every page
    cabLarg_ = cfg.imprimeCabecalhoLinhas ? std::clamp(f.larguraCabecalho, 0, 14400) : 0;
    cabAlt_ = cfg.imprimeCabecalhoColunas ? std::clamp(f.alturaCabecalho, 0, 14400) : 0;

    std::vector<double> alturas, larguras;
    double totalAlt = 0, totalLarg = 0, titAlt = 0, titLarg = 0;
    for (int r : linhas_) alturas.push_back(f.Altura(r)), totalAlt += f.Altura(r);
    for (int c : colunas_) larguras.push_back(f.Largura(c)), totalLarg += f.Largura(c);
    for (int r : titLinhas_) titAlt += f.Altura(r);
    for (int c : titColunas_) titLarg += f.Largura(c);

    if (cfg.ajustaPaginas) {
        // Starting at 1 means fitting only shrinks. The headings cost their band on each page,
        // hence their multiple in the divisor: 10000 usable, 2 pages, 39000 of columns and a 500
        // band give 20000 / 40000 = 0.5, and each page then holds 10000 / 0.5 - 500 = 19500.
        double s = 1;
        if (cfg.paginasLargura > 0 && totalLarg > 0)
            s = std::min(s, largUtil_ * double(cfg.paginasLargura) / (totalLarg + cabLarg_ * cfg.paginasLargura));
        if (cfg.paginasAltura > 0 && totalAlt > 0)
            s = std::min(s, altUtil_ * double(cfg.paginasAltura) / (totalAlt + cabAlt_ * cfg.paginasAltura));
        escala_ = std::clamp(s, 0.1, 1.0);
    } else {
        escala_ = std::clamp(cfg.escala, 10, 400) / 100.0;
    }
    // The room is converted to unscaled units so that row and column sizes compare with it
    // directly; a scale of 0.5 doubles it.
    double dispAlt = altUtil_ / escala_ - cabAlt_, dispLarg = largUtil_ / escala_ - cabLarg_;
    // titles that leave no room for the body are not repeated
    if (titAlt >= dispAlt) titLinhas_.clear(), titAlt = 0;
    if (titLarg >= dispLarg) titColunas_.clear(), titLarg = 0;
    int ultimaTitLinha = titLinhas_.empty() ? 0 : titLinhas_.back();
    int ultimaTitColuna = titColunas_.empty() ? 0 : titColunas_.back();
    blocosLinhas_ = Divide(linhas_, alturas, dispAlt, f.quebrasLinha, titAlt, ultimaTitLinha, comTitulosLinha_);
    blocosColunas_ = Divide(colunas_, larguras, dispLarg, f.quebrasColuna, titLarg, ultimaTitColuna, comTitulosColuna_);
}

// A number outside the page range returns a default Pagina.
Pagina Paginacao::PaginaN(int n) const {
    Pagina p;
    if (n < 1 || n > NumPaginas()) return p;
    p.numero = n;
    const Folha& f = pasta_.FolhaN(folha_);
    const auto& cfg = f.impressao;
    // Pages run down the rows first, then across. With 3 row blocks, page 4 is row block 0 of
    // column block 1.
    size_t bl = size_t(n - 1) % blocosLinhas_.size(), bc = size_t(n - 1) / blocosLinhas_.size();
    auto monta = [&](std::vector<FaixaPagina>& saida, const std::vector<int>& titulos, bool comTitulo,
                     const std::vector<int>& corpo, std::pair<int, int> bloco, bool ehLinha, int origem, int util,
                     bool centra) {
        // The position accumulates unrounded, so rounding errors do not add up: sizes of 10.4
        // start at 0, 10 and 21.
        double pos = 0;
        auto poe = [&](int indice, bool titulo) {
            double t = (ehLinha ? f.Altura(indice) : f.Largura(indice)) * escala_;
            saida.push_back({indice, int(std::lround(pos)), int(std::lround(t)), titulo});
            pos += t;
        };
        if (comTitulo)
            for (int i : titulos) poe(i, true);
        for (int i = bloco.first; i < bloco.second; ++i) poe(corpo[i], false);
        // Centring shares out the free space; a block larger than the room stays at the origin.
        int desloc = origem + (centra && pos < util ? int((util - pos) / 2) : 0);
        for (auto& x : saida) x.posicao += desloc;
    };
    const int cabLarg = int(std::lround(cabLarg_ * escala_)), cabAlt = int(std::lround(cabAlt_ * escala_));
    monta(p.linhas, titLinhas_, comTitulosLinha_[bl], linhas_, blocosLinhas_[bl], true, y0_ + cabAlt, altUtil_ - cabAlt,
          cfg.centraVertical);
    monta(p.colunas, titColunas_, comTitulosColuna_[bc], colunas_, blocosColunas_[bc], false, x0_ + cabLarg,
          largUtil_ - cabLarg, cfg.centraHorizontal);
    if (cabLarg > 0) {
        p.larguraCabecalhoLinhas = cabLarg;
        // Measured back from the first column, so the heading band follows the body when it is
        // centred.
        p.cabecalhoLinhasX = (p.colunas.empty() ? x0_ + cabLarg : p.colunas.front().posicao) - cabLarg;
    }
    if (cabAlt > 0) {
        p.alturaCabecalhoColunas = cabAlt;
        p.cabecalhoColunasY = (p.linhas.empty() ? y0_ + cabAlt : p.linhas.front().posicao) - cabAlt;
    }
    p.cabecalho = ExpandeCodigosImpressao(cfg.cabecalho, n, NumPaginas());
    p.rodape = ExpandeCodigosImpressao(cfg.rodape, n, NumPaginas());
    return p;
}

std::string TextoCabecalhoLinha(const Pasta& pasta, int folha, int linha) {
    const Folha& f = pasta.FolhaN(folha);
    // An entry in the map replaces the number even when its text is empty.
    auto it = f.textosLinha.find(linha);
    return it != f.textosLinha.end() ? it->second : std::to_string(linha);
}

std::string TextoCabecalhoColuna(const Pasta& pasta, int folha, int coluna) {
    const Folha& f = pasta.FolhaN(folha);
    auto it = f.textosColuna.find(coluna);
    return it != f.textosColuna.end() ? it->second : LetrasColuna(coluna);
}

std::vector<CelulaPosicionada> Paginacao::Celulas(const Pagina& p) const {
    std::vector<CelulaPosicionada> r;
    const Folha& f = pasta_.FolhaN(folha_);
    // Maps a column number to its place in p.colunas, with -1 for columns not on this page.
    // Columns count from 1, hence the extra slot.
    std::vector<int> posColuna(MaxColunas + 1, -1);
    for (size_t i = 0; i < p.colunas.size(); ++i) posColuna[p.colunas[i].indice] = int(i);
    for (const auto& l : p.linhas) {
        auto it = f.linhas.find(l.indice);
        // Rows with no stored cells add nothing to the result, though they still take up height on
        // the page.
        if (it == f.linhas.end()) continue;
        for (const Celula& c : it->second) {
            int i = posColuna[c.coluna];
            if (i < 0) continue;
            const auto& col = p.colunas[size_t(i)];
            r.push_back({l.indice, c.coluna, col.posicao, l.posicao, col.tamanho, l.tamanho,
                         pasta_.TextoVisivel(folha_, l.indice, c.coluna), c.estilo});
        }
    }
    return r;
}

} // namespace ledra::planilha
