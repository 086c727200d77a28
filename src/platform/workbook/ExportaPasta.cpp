// The spreadsheet export (XLSX through libxlsxwriter) and the text export of model workbooks.

#include "platform/workbook/Pasta.h"

#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

#include <xlsxwriter.h>

#include <cmath>
#include <random>
#include <unordered_map>

namespace ledra::planilha {

namespace {

[[noreturn]] void FalhaGravacao(const std::string& texto) {
    throw ErroArquivoPasta(ErroArquivoPasta::Motivo::Gravacao, texto);
}

// Swaps the red and blue bytes: the model's red 0x0000FF becomes the library's 0xFF0000. Callers
// test for CorAutomatica first, because -1 would come out as white.
lxw_color_t Rgb(int32_t bgr) {
    return lxw_color_t(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

// The spreadsheet cuts a header or footer at 255 characters; cut on a character boundary and
// never inside a code.
std::string Corta255(std::string s) {
    if (s.size() <= 255) return s;
    // s[255] is the first byte to be dropped. If it continues a UTF-8 character, n backs up to
    // that character's lead byte: with a two-byte character at 254 and 255, 254 bytes remain.
    size_t n = 255;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
    // A doubled "&&" stands for one printed ampersand, so the parity of the run decides: "A&&"
    // stays whole, "A&&&" loses its last byte.
    size_t e = 0;
    while (e < s.size() && s[s.size() - 1 - e] == '&') ++e;
    if (e % 2) s.pop_back();  // an odd run of "&" at the end was the start of a code
    return s;
}

// Drops the characters a sheet name may not hold, so "Custos: 2/3" becomes "Custos 23". The
// apostrophe test comes after the cut to 31, since the cut can leave an apostrophe at the end.
std::string NomeValido(const std::string& nome) {
    std::string r;
    for (char c : nome)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) r += c;
    if (ledra::texto::Comprimento(r) > 31) r = ledra::texto::Esquerda(r, 31);
    if (r.empty() || r.front() == '\'' || r.back() == '\'') r = "Planilha1";
    return r;
}

// Writes one sheet of a workbook, for a single call of Grava. It keeps references to the Pasta and
// its Folha, which must outlive it.
class Exportador {
public:
    Exportador(const Pasta& p, int folha) : p_(p), f_(p.FolhaN(folha)), folha_(folha) {}

    void Grava(const std::string& caminho) {
        lxw_workbook_options opcoes{};
        // Rows have to stay in memory until the close: Layout sets heights on rows whose cells
        // Celulas has already written, and constant memory mode flushes a row as soon as a later
        // one begins.
        opcoes.constant_memory = LXW_FALSE;
        wb_ = workbook_new_opt(caminho.c_str(), &opcoes);
        if (!wb_) FalhaGravacao("Não foi possível criar " + caminho);
        std::string nome = NomeValido(f_.nome);
        ws_ = workbook_add_worksheet(wb_, nome.c_str());
        // With a null name the library picks its own default, so a name it refuses does not stop
        // the export.
        if (!ws_) ws_ = workbook_add_worksheet(wb_, nullptr);
        Celulas();
        Layout();
        Impressao();
        lxw_error e = workbook_close(wb_);
        // The close frees the workbook even when it reports an error. Clearing wb_ before the
        // throw below keeps the destructor from closing it a second time.
        wb_ = nullptr;
        if (e != LXW_NO_ERROR) FalhaGravacao("Não foi possível gravar a planilha " + caminho + ": falha ao escrever o arquivo (" +
                                                lxw_strerror(e) + ")");
    }

    ~Exportador() {
        // Reached with wb_ set only when an exception left Grava early. The close releases the
        // library's memory and its file handle, so that ExportaXlsx can then delete the temporary
        // file.
        if (wb_) workbook_close(wb_);
    }

private:
    const Pasta& p_;
    const Folha& f_;
    int folha_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    // One library format for each style number already used, so that cells sharing a style share
    // the format. The workbook owns these pointers and they die with its close.
    std::unordered_map<uint32_t, lxw_format*> formatos_;

    // Translates a style on its first use and returns the cached format afterwards. It needs wb_
    // open. Style 0 gives null, which the library takes as a cell without a format of its own.
    lxw_format* Formato(uint32_t id) {
        if (id == 0) return nullptr;
        auto it = formatos_.find(id);
        if (it != formatos_.end()) return it->second;
        const Estilo& e = p_.Estilos()[id];
        lxw_format* x = workbook_add_format(wb_);
        if (!e.formato.empty()) format_set_num_format(x, e.formato.c_str());
        if (e.fonte != Estilo{}.fonte) format_set_font_name(x, e.fonte.c_str());
        if (e.tamanho != Estilo{}.tamanho) format_set_font_size(x, e.tamanho);
        if (e.negrito) format_set_bold(x);
        if (e.italico) format_set_italic(x);
        if (e.sublinhado) format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (e.riscado) format_set_font_strikeout(x);
        if (e.corFonte != CorAutomatica) format_set_font_color(x, Rgb(e.corFonte));
        if (e.padrao > 0) {
            format_set_pattern(x, uint8_t(e.padrao));
            if (e.corFrente != CorAutomatica) format_set_fg_color(x, Rgb(e.corFrente));
            if (e.corFundo != CorAutomatica) format_set_bg_color(x, Rgb(e.corFundo));
        }
        // The type numbers 1 to 7 of Borda are the library's own border numbers, so they pass
        // through unmapped; a new type would have to keep that match. A colour is set only on a
        // side that has a line.
        auto borda = [&](const Borda& b, void (*tipo)(lxw_format*, uint8_t), void (*cor)(lxw_format*, lxw_color_t)) {
            if (b.tipo <= 0) return;
            tipo(x, uint8_t(b.tipo));
            if (b.cor != CorAutomatica) cor(x, Rgb(b.cor));
        };
        borda(e.esquerda, format_set_left, format_set_left_color);
        borda(e.direita, format_set_right, format_set_right_color);
        borda(e.superior, format_set_top, format_set_top_color);
        borda(e.inferior, format_set_bottom, format_set_bottom_color);
        switch (e.horizontal) {
        case AlinhamentoH::Esquerda: format_set_align(x, LXW_ALIGN_LEFT); break;
        case AlinhamentoH::Centro: format_set_align(x, LXW_ALIGN_CENTER); break;
        case AlinhamentoH::Direita: format_set_align(x, LXW_ALIGN_RIGHT); break;
        case AlinhamentoH::Preencher: format_set_align(x, LXW_ALIGN_FILL); break;
        case AlinhamentoH::Justificar: format_set_align(x, LXW_ALIGN_JUSTIFY); break;
        case AlinhamentoH::CentroSelecao: format_set_align(x, LXW_ALIGN_CENTER_ACROSS); break;
        // Geral needs no call, since it is what a new format already has; the same goes for
        // Inferior in the vertical alignment below.
        default: break;
        }
        if (e.vertical == AlinhamentoV::Superior) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
        else if (e.vertical == AlinhamentoV::Centro) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
        if (e.quebraTexto) format_set_text_wrap(x);
        if (e.rotacao != 0 && ((e.rotacao >= -90 && e.rotacao <= 90) || e.rotacao == 270)) format_set_rotation(x, e.rotacao);
        formatos_.emplace(id, x);
        return x;
    }

    void Celulas() {
        for (const auto& [r, v] : f_.linhas)
            for (const Celula& c : v) {
                // Model rows and columns count from 1, the library's from 0.
                lxw_row_t lin = lxw_row_t(r - 1);
                lxw_col_t col = lxw_col_t(c.coluna - 1);
                lxw_format* fmt = Formato(c.estilo);
                const Estilo& e = p_.Estilos()[c.estilo];
                switch (c.tipo) {
                // The library ignores a blank that has no format, so an empty cell reaches the
                // file only for the sake of its style.
                case TipoCelula::Vazia: worksheet_write_blank(ws_, lin, col, fmt); break;
                case TipoCelula::Texto: worksheet_write_string(ws_, lin, col, c.texto.c_str(), fmt); break;
                case TipoCelula::Numero: {
                    // With a date format, 2 goes out as 1 and 60 (28/02/1900) as 59, while 61
                    // (01/03/1900) is the same day in both calendars and stays. Without a date
                    // format the number is left alone.
                    double v = c.numero;
                    // the spreadsheet's calendar counts a 29/02/1900 that never was: before
                    // 01/03/1900 its day numbers are one less than ours
                    if (!e.formato.empty() && ledra::PadraoDeData(e.formato) && v >= 2 && v < 61) v -= 1;
                    worksheet_write_number(ws_, lin, col, v, fmt);
                    break;
                }
                case TipoCelula::Formula: {
                    // written with its value: a reader that does not recalculate on opening
                    // shows it right
                    std::string formula = "=" + c.formula->TextoXlsx(r, c.coluna);
                    // A number is stored as a numeric result and an empty value as 0, which is
                    // what a spreadsheet shows for a formula pointing at an empty cell. Texts and
                    // errors both go out as a string result.
                    Valor v = p_.ValorSRC(folha_, r, c.coluna);
                    if (v.tipo == Valor::Tipo::Numero)
                        worksheet_write_formula_num(ws_, lin, col, formula.c_str(), fmt, v.numero);
                    else if (v.tipo == Valor::Tipo::Vazio)
                        worksheet_write_formula_num(ws_, lin, col, formula.c_str(), fmt, 0);
                    else
                        worksheet_write_formula_str(ws_, lin, col, formula.c_str(), fmt, v.texto.c_str());
                    break;
                }
                }
            }
    }

    // Converts twips to the spreadsheet's width in characters, with 15 twips to a pixel, 7 pixels
    // to a digit and 5 of padding: 960 twips are 64 pixels, or about 8.43. Up to 12 pixels the
    // scale is proportional, since the main formula would turn negative below 5; both give 1 at
    // 12.
    static double Caracteres(int twips) {
        double px = twips / 15.0;
        if (px <= 12) return px / 12.0;
        return (px - 5) / 7.0;
    }

    void Layout() {
        for (int r = 1; r <= MaxLinhas; ++r) {
            bool oculta = f_.LinhaOculta(r);
            // A negative height means the row has none of its own, so only rows with a set height
            // or hidden ones are written. Twips divided by 20 are points: 255 gives 12.75.
            if (f_.alturas[r] < 0 && !oculta) continue;
            lxw_row_col_options o{};
            o.hidden = oculta;
            worksheet_set_row_opt(ws_, lxw_row_t(r - 1), f_.Altura(r) / 20.0, nullptr, &o);
        }
        // Finds the last column in use. Taking v.back() relies on the cells of a row being in
        // column order.
        int ultima = f_.maxColuna;
        for (auto& [r, v] : f_.linhas)
            if (!v.empty()) ultima = std::max(ultima, int(v.back().coluna));
        for (int c = 1; c <= MaxColunas; ++c) {
            bool oculta = f_.ColunaOculta(c);
            // Up to the last used column the width is written even when it is the model's default,
            // which need not equal the spreadsheet's. Further right only columns with their own
            // width or hidden ones matter.
            if (c > ultima && f_.larguras[c] < 0 && !oculta) continue;
            lxw_row_col_options o{};
            o.hidden = oculta;
            worksheet_set_column_opt(ws_, lxw_col_t(c - 1), lxw_col_t(c - 1), Caracteres(f_.Largura(c)), nullptr, &o);
        }
        // The counts need no -1: with one fixed row, the zero-based index 1 is already the first
        // row that scrolls.
        if (f_.linhasFixas > 0 || f_.colunasFixas > 0)
            worksheet_freeze_panes(ws_, lxw_row_t(f_.linhasFixas), lxw_col_t(f_.colunasFixas));
        worksheet_set_zoom(ws_, uint16_t(std::clamp(f_.zoom, 10, 400)));
    }

    void Impressao() {
        const ConfiguracaoImpressao& i = f_.impressao;
        lxw_header_footer_options oc{};
        oc.margin = i.margemCabecalho;
        lxw_header_footer_options orod{};
        orod.margin = i.margemRodape;
        // The cut comes after the translation of the codes, because the limit applies to the
        // translated text and the translation can change its length.
        if (!i.cabecalho.empty()) worksheet_set_header_opt(ws_, Corta255(CodigosParaXlsx(i.cabecalho)).c_str(), &oc);
        if (!i.rodape.empty()) worksheet_set_footer_opt(ws_, Corta255(CodigosParaXlsx(i.rodape)).c_str(), &orod);
        worksheet_set_margins(ws_, i.margemEsquerda, i.margemDireita, i.margemSuperior, i.margemInferior);
        if (i.paisagem) worksheet_set_landscape(ws_);
        else worksheet_set_portrait(ws_);
        worksheet_set_paper(ws_, uint8_t(i.papel));
        if (i.centraHorizontal) worksheet_center_horizontally(ws_);
        if (i.centraVertical) worksheet_center_vertically(ws_);
        // Screen and printed grid lines are separate choices in the model, while the library takes
        // one value for the pair, hence the four cases.
        uint8_t grade = f_.mostraGrade ? (i.imprimeGrade ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES)
                                       : (i.imprimeGrade ? LXW_SHOW_PRINT_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
        worksheet_gridlines(ws_, grade);
        // The format has a single switch for both kinds of heading, so asking for either prints
        // both.
        if (i.imprimeCabecalhoLinhas || i.imprimeCabecalhoColunas) worksheet_print_row_col_headers(ws_);
        if (!i.area.Vazia())
            worksheet_print_area(ws_, lxw_row_t(i.area.r1 - 1), lxw_col_t(i.area.c1 - 1), lxw_row_t(i.area.r2 - 1),
                                 lxw_col_t(i.area.c2 - 1));
        // A title range counts only when it starts at 1 or later and is not reversed; the columns
        // below follow the same rule.
        if (i.tituloLinha1 >= 1 && i.tituloLinha2 >= i.tituloLinha1)
            worksheet_repeat_rows(ws_, lxw_row_t(i.tituloLinha1 - 1), lxw_row_t(i.tituloLinha2 - 1));
        if (i.tituloColuna1 >= 1 && i.tituloColuna2 >= i.tituloColuna1)
            worksheet_repeat_columns(ws_, lxw_col_t(i.tituloColuna1 - 1), lxw_col_t(i.tituloColuna2 - 1));
        // Only one of the two may be called, since setting a scale switches fitting off in the
        // library. In the fit, 0 pages means as many as needed in that direction.
        if (i.ajustaPaginas) worksheet_fit_to_pages(ws_, uint16_t(i.paginasLargura), uint16_t(i.paginasAltura));
        else worksheet_set_print_scale(ws_, uint16_t(std::clamp(i.escala, 10, 400)));
        // the spreadsheet keeps at most 1023 breaks of each kind
        quebrasL_.clear();
        // The library's number counts the rows above the break: a q of 21 becomes 20 and row 21
        // opens the new page. A q of 1 would become 0, the end mark, so entries must start at 2.
        for (int q : f_.quebrasLinha)
            if (quebrasL_.size() < 1023) quebrasL_.push_back(lxw_row_t(q - 1));
        // The library reads the array up to a 0, so this must come last. A size above 1 below
        // therefore means at least one real break.
        quebrasL_.push_back(0);
        if (quebrasL_.size() > 1) worksheet_set_h_pagebreaks(ws_, quebrasL_.data());
        quebrasC_.clear();
        for (int q : f_.quebrasColuna)
            if (quebrasC_.size() < 1023) quebrasC_.push_back(lxw_col_t(q - 1));
        quebrasC_.push_back(0);
        if (quebrasC_.size() > 1) worksheet_set_v_pagebreaks(ws_, quebrasC_.data());
    }

    std::vector<lxw_row_t> quebrasL_;
    std::vector<lxw_col_t> quebrasC_;
};

// Builds a name such as "x.xlsx.tmp4821" in the destination's own folder, so that the later rename
// stays on one volume and does not have to copy. The random part keeps two exports to the same
// name apart.
std::filesystem::path Temporario(const std::filesystem::path& destino) {
    std::random_device rd;
    auto nome = destino.filename().string() + ".tmp" + std::to_string(rd() % 1000000);
    return destino.parent_path() / nome;
}

} // namespace

void ExportaXlsx(const Pasta& pasta, int folha, const std::filesystem::path& caminho) {
    pasta.FolhaN(folha);
    // the writer writes its file in place: write beside the destination and rename, so that a
    // failure never leaves half a file under the chosen name
    auto tmp = Temporario(caminho);
    try {
        // The Exportador is a temporary object, destroyed before the handler runs, so the file is
        // already closed when it is removed.
        Exportador(pasta, folha).Grava(tmp.string());
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        throw;
    }
    std::error_code ec;
    // Replaces an existing file of that name. If the rename fails, the temporary file is deleted
    // and the destination stays as it was.
    std::filesystem::rename(tmp, caminho, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        FalhaGravacao("Não foi possível gravar " + caminho.string());
    }
}

// Two layouts. With a list header, the output is that line followed by one column of sheet 2:
// column 2 for "[LOTES]", column 1 for other headers. Without one, sheets from 2 on are written in
// order, leaving out sheet 3.
void GravaModeloTexto(const Pasta& pasta, const std::filesystem::path& caminho, std::string_view cabecalhoLista) {
    std::vector<std::string> linhas;
    auto folhaTexto = [&](int folha, int coluna) {
        int maxLinha = pasta.MaxRowS(folha);
        // Each row up to the sheet's last gives one line, blank or not, so line positions follow
        // row positions.
        for (int r = 1; r <= maxLinha; ++r) linhas.push_back(pasta.TextSRC(folha, r, coluna));
    };
    if (!cabecalhoLista.empty()) {
        linhas.emplace_back(cabecalhoLista);
        if (pasta.NumSheets() >= 2) folhaTexto(2, cabecalhoLista == "[LOTES]" ? 2 : 1);
    } else {
        for (int folha = 2; folha <= pasta.NumSheets(); ++folha) {
            if (folha == 3) continue;
            int maxLinha = pasta.MaxRowS(folha), maxCol = pasta.MaxColS(folha);
            for (int r = 1; r <= maxLinha; ++r) {
                std::string linha;
                // The cells of a row are joined with no separator: "AB" and "12" give "AB12". Any
                // spacing has to be in the cell texts themselves.
                for (int c = 1; c <= maxCol; ++c) linha += pasta.TextSRC(folha, r, c);
                linhas.push_back(std::move(linha));
            }
        }
    }
    std::error_code ec;
    if (!ledra::texto::GravaArquivoTexto(caminho, linhas, &ec))
        FalhaGravacao(ledra::texto::FalhaSistema("Não foi possível gravar o arquivo", caminho.string(), ec));
}

} // namespace ledra::planilha
