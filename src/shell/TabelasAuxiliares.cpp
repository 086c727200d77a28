/*
 * Installs, opens and searches code tables kept as workbooks. Tab-separated resource texts become
 * workbooks in the data folder through InstalaTabelasReferencia, and both SeletorVts and
 * ProcuraCodigoVts read those workbooks back. The constant table kTabelas says which columns hold
 * code and description and how long a selectable code is, and that length is what separates real
 * rows from titles. The picker talks to its caller through the session's RetornoSelecao: Abre
 * consumes it, Seleciona fills it and Cancela empties it. Abre must succeed before Seleciona or
 * Localiza can do anything, as both refuse while no table is set.
 */
#include "shell/TabelasAuxiliares.h"

#include "platform/Caminhos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

#include <fstream>
#include <sstream>
#include <system_error>

#ifndef LEDRA_RESOURCES
// Without a definition from the build, this relative path depends on the working directory.
#define LEDRA_RESOURCES "resources"
#endif

namespace fs = std::filesystem;

namespace ledra {

namespace {

// The column numbers must agree with the order of the columns in Layouts: for CNAE, 5 is
// "Subclasse" and 6 is "Descrição", while the other two tables use columns 1 and 2. The fifth
// value counts the marks too, so "12-00013" has the 8 characters MUNI asks for.
constexpr DefTabelaVts kTabelas[] = {
    {"CNAE", "Atividade Econômica", 5, 6, 9, 9380},
    {"MUNI", "Municípios", 1, 2, 8, 4920},
    {"NAJU", "Naturezas", 1, 2, 5, 7335},
};

constexpr int AlturaMaximaGrade = 5500;  // twips
constexpr int ErroFormatoArquivo = 321;  // a table file that cannot be read as a workbook
constexpr int ErroTabelaDesconhecida = 5;

// The position in colunas decides the sheet column: entry 0 is column 1.
struct LayoutTabela {
    std::string_view id;
    std::vector<std::pair<std::string_view, int>> colunas;  // heading, width in twips
};

const std::vector<LayoutTabela>& Layouts() {
    static const std::vector<LayoutTabela> l = {
        {"CNAE",
         {{"Seção", 600}, {"Divisão", 700}, {"Grupo", 700}, {"Classe", 950}, {"Subclasse", 1150}, {"Descrição", 4900}}},
        {"MUNI", {{"Código", 1150}, {"Município", 3300}}},
        {"NAJU", {{"Código", 850}, {"Natureza Jurídica", 6000}}},
    };
    return l;
}

// Strips spaces and tabs at both ends, nothing else; a text made only of them comes back empty.
std::string Apara(std::string_view s) {
    size_t i = 0, f = s.size();
    while (i < f && (s[i] == ' ' || s[i] == '\t')) ++i;
    while (f > i && (s[f - 1] == ' ' || s[f - 1] == '\t')) --f;
    return std::string(s.substr(i, f - i));
}

// False means the file could not be opened or read. An empty file counts as read and gives an
// empty text.
bool LeArquivo(const fs::path& p, std::string& conteudo) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    conteudo = ss.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

// The pointer leads into a constant array that lives as long as the program, so SeletorVts can
// keep it without owning it.
const DefTabelaVts* ProcuraTabelaVts(std::string_view id) {
    for (const auto& t : kTabelas)
        if (t.id == id) return &t;
    return nullptr;
}

fs::path CaminhoTabelaVts(const Sessao& sessao, std::string_view id) {
    return ResolveCaminho(sessao.PastaDados, "Basico/Tbl_" + std::string(id) + ".Vts");
}

fs::path PastaRecursos(const Sessao& sessao) {
    std::error_code ec;
    // An empty program folder is passed over, since joining it with "resources" would give a path
    // relative to the working directory.
    if (!sessao.PastaPrograma.empty()) {
        fs::path p = sessao.PastaPrograma / "resources";
        if (fs::is_directory(p, ec)) return p;
    }
    return fs::path(LEDRA_RESOURCES);
}

// Trimming comes first so that a quote after leading blanks is still found at position 0; "
// '12-00013" gives "12-00013". Only one quote is dropped, and what follows it is not trimmed
// again.
std::string CodigoDaCelula(std::string_view texto) {
    std::string c = Apara(texto);
    if (!c.empty() && c[0] == '\'') c.erase(0, 1);
    return c;
}

planilha::Pasta MontaTabelaReferencia(std::string_view id, std::string_view textoTsv) {
    planilha::Pasta pasta;
    pasta.SetRepaint(false);
    int linha = 0, maxColuna = 1;
    // The rows are gathered before anything is written because the sheet's size depends on their
    // number and on the longest one.
    std::vector<std::vector<std::string>> linhas;
    for (const std::string& l : texto::DivideLinhas(textoTsv)) {
        if (l.empty() || l[0] == '#') continue;
        std::vector<std::string> campos;
        size_t ini = 0;
        // Empty fields are kept so that later ones stay in their columns: two tabs in a row leave
        // an empty field between them, and a tab at the end of the line adds an empty last field.
        while (true) {
            const size_t tab = l.find('\t', ini);
            campos.push_back(l.substr(ini, tab == std::string::npos ? std::string::npos : tab - ini));
            if (tab == std::string::npos) break;
            ini = tab + 1;
        }
        maxColuna = std::max(maxColuna, static_cast<int>(campos.size()));
        linhas.push_back(std::move(campos));
    }
    // A text with no usable lines still gives a sheet of one row.
    pasta.SetMaxRowS(1, std::max(1, static_cast<int>(linhas.size())));
    pasta.SetMaxColS(1, maxColuna);
    for (const auto& campos : linhas) {
        ++linha;
        for (size_t c = 0; c < campos.size(); ++c)
            if (!campos[c].empty()) pasta.SetTextSRC(1, linha, static_cast<int>(c) + 1, campos[c]);
    }
    // An id without a layout matches nothing here and yields a workbook with the data but no
    // headings or widths.
    for (const auto& l : Layouts())
        if (l.id == id) {
            for (size_t c = 0; c < l.colunas.size(); ++c) {
                pasta.SetColText(static_cast<int>(c) + 1, l.colunas[c].first);
                pasta.SetColWidth(static_cast<int>(c) + 1, l.colunas[c].second);
            }
            // The sheet is widened to the layout when the rows have fewer fields than there are
            // headings.
            pasta.SetMaxColS(1, std::max(maxColuna, static_cast<int>(l.colunas.size())));
        }
    pasta.SetShowRowHeading(false);
    pasta.SetActiveCell(1, 1);
    pasta.SetRepaint(true);
    return pasta;
}

// Works through the tables one by one, so a missing source text or a failed write is reported and
// the loop moves on.
int InstalaTabelasReferencia(Sessao& sessao) {
    int gravadas = 0;
    for (const auto& t : kTabelas) {
        const fs::path destino = CaminhoTabelaVts(sessao, t.id);
        std::error_code ec;
        // An existing workbook is never overwritten, so a changed resource text does not reach a
        // data folder that already has the table.
        if (fs::exists(destino, ec)) continue;
        const fs::path origem = PastaRecursos(sessao) / "Basico" / ("Tbl_" + std::string(t.id) + ".tsv");
        std::string conteudo;
        if (!LeArquivo(origem, conteudo)) {
            if (sessao.Erros) sessao.Erros->RegistraErro(53, "Arquivo não encontrado: " + origem.string());
            continue;
        }
        try {
            fs::create_directories(destino.parent_path(), ec);
            MontaTabelaReferencia(t.id, conteudo).Write(destino, planilha::TipoArquivoPasta);
            // Counted only after Write has returned without throwing.
            ++gravadas;
        } catch (const std::exception& e) {
            if (sessao.Erros) sessao.Erros->RegistraErro(75, e.what());
        }
    }
    return gravadas;
}

// ---------------------------------------------------------------- the picker

SeletorVts::SeletorVts(Sessao& sessao) : sessao_(sessao), pasta_(std::make_shared<planilha::Pasta>()) {}

SeletorVts::Abertura SeletorVts::Abre() {
    const std::string entrada = sessao_.RetornoSelecao;
    // For "MUNI12-00013" the first four characters give the table id and the text from the fifth
    // on gives the code "12-00013".
    const std::string id = texto::Esquerda(entrada, 4);
    const std::string codigo = texto::Meio(entrada, 5);
    const fs::path arquivo = CaminhoTabelaVts(sessao_, id);
    // Emptied before the first check that can fail, so every Falha leaves the caller with an empty
    // result.
    sessao_.RetornoSelecao.clear();
    std::error_code ec;
    if (!fs::exists(arquivo, ec)) {
        if (sessao_.Mensagens) sessao_.Mensagens->MostraMensagem(24, arquivo.string());
        return Abertura::Falha;
    }
    tabela_ = ProcuraTabelaVts(id);
    if (!tabela_) {
        if (sessao_.Erros) sessao_.Erros->RegistraErro(ErroTabelaDesconhecida, "Tabela auxiliar desconhecida: " + id);
        return Abertura::Falha;
    }
    try {
        int tipo = 0;
        pasta_->Read(arquivo, tipo);
    } catch (const std::exception& e) {
        // Without a table, Seleciona and Localiza refuse to work on a workbook that was not read.
        tabela_ = nullptr;
        if (sessao_.Erros) sessao_.Erros->RegistraErro(ErroFormatoArquivo, e.what());
        return Abertura::Falha;
    }
    pasta_->SetSheet(1);
    pasta_->SetRowMode(true);
    pasta_->SetShowEditBar(false);
    pasta_->SetAllowInCellEditing(false);
    if (!codigo.empty()) {
        // A 9-character code is the CNAE length, whose codes sit in column 5; the other tables
        // keep theirs in column 1. A code that is not found does not stop the opening.
        const bool longo = texto::Comprimento(codigo) == 9;
        ProcuraPrimeira(codigo, 1, longo ? 5 : 1, pasta_->MaxRowS(1), longo ? 6 : 2);
    }
    return Abertura::Aberta;
}

std::string SeletorVts::Titulo() const {
    return "Tabela Auxiliar - " + (tabela_ ? std::string(tabela_->titulo) : std::string());
}

// Adds rows until the next one would pass the limit. With a heading of 255, no scroll bar and rows
// of 255, the start is 285; 20 rows give 5385, and the 21st would make 5640, so it is left out.
// Hidden rows add nothing.
int SeletorVts::AlturaGrade(bool barraHorizontal) const {
    const planilha::Folha& f = pasta_->FolhaN(1);
    int altura = f.alturaCabecalho + 30 + (barraHorizontal ? 240 : 0);
    for (int r = 1; r <= f.maxLinha; ++r) {
        const int h = f.LinhaOculta(r) ? 0 : f.Altura(r);
        if (altura + h > AlturaMaximaGrade) break;
        altura += h;
    }
    return altura;
}

int SeletorVts::LinhaCursor() const {
    int r = 1, c = 1;
    pasta_->GetActiveCell(r, c);
    return r;
}

// Moves the cursor to the first cell in the block that contains the text; when none does, the
// cursor stays where it was.
bool SeletorVts::ProcuraPrimeira(std::string_view texto, int r1, int c1, int r2, int c2) {
    // Localiza passes the row after the cursor, which lies past the end when the cursor is on the
    // last row.
    if (r1 > r2) return false;
    long encontrados = 0;
    int linha = 0, coluna = 0;
    pasta_->Find(texto, 1, r1, c1, r2, c2, planilha::ProcuraContido, encontrados,
                [&](int, int r, int c, bool& parar) {
                    linha = r;
                    coluna = c;
                    // Stopping at the first hit keeps later matches from replacing it.
                    parar = true;
                });
    // Rows count from 1, so 0 can only mean that the callback was not called.
    if (linha == 0) return false;
    pasta_->SetActiveCell(linha, coluna);
    pasta_->ShowActiveCell();
    return true;
}

bool SeletorVts::Seleciona(int linha) {
    if (!tabela_) return false;
    const std::string codigo = CodigoDaCelula(pasta_->TextSRC(1, linha, tabela_->colunaCodigo));
    // The length test is what tells a title from a selectable row; the caller's result is left
    // untouched when it fails.
    if (static_cast<int>(texto::Comprimento(codigo)) != tabela_->tamanhoCodigo) {
        if (sessao_.Mensagens)
            sessao_.Mensagens->MostraTextoFixo("Código de título não pode ser selecionado.", TipoMensagem::Informacao,
                                               BotoesMensagem::Ok, "ATENÇÃO");
        return false;
    }
    // No separator is put between the two, so a reader has to split the text by the table's fixed
    // code length.
    sessao_.RetornoSelecao = codigo + pasta_->TextSRC(1, linha, tabela_->colunaDescricao);
    return true;
}

bool SeletorVts::Localiza() {
    if (!tabela_ || !sessao_.Mensagens) return false;
    const std::string texto = sessao_.Mensagens->PedeTexto(103, sessao_.UltimaPesquisaVts, "Código/Texto");
    // Stored before the test for empty, so an empty answer also replaces the remembered search.
    sessao_.UltimaPesquisaVts = texto;
    if (texto.empty()) return false;
    const int ultima = pasta_->MaxRowS(1);
    const int ultimaColuna = pasta_->MaxColS(1);
    const int cursor = LinhaCursor();
    // The first pass begins below the cursor, so repeating the same search steps on to the next
    // matching row. The second pass wraps round to row 1 and runs to the end.
    if (ProcuraPrimeira(texto, cursor + 1, 1, ultima, ultimaColuna)) return true;
    if (cursor != 1 && ProcuraPrimeira(texto, 1, 1, ultima, ultimaColuna)) return true;
    sessao_.Mensagens->MostraMensagem(101);
    return false;
}

void SeletorVts::Cancela() { sessao_.RetornoSelecao.clear(); }

// Reads the workbook into a local copy and shows no message, so failures are told only through the
// flags of the result. Returning before Lida is set means there was no known table or no readable
// file.
CodigoProcuradoVts ProcuraCodigoVts(const Sessao& sessao, std::string_view id, std::string_view digitado) {
    CodigoProcuradoVts r;
    const DefTabelaVts* tabela = ProcuraTabelaVts(id);
    const fs::path arquivo = CaminhoTabelaVts(sessao, id);
    std::error_code ec;
    if (!tabela || !fs::exists(arquivo, ec)) return r;
    planilha::Pasta pasta;
    try {
        int tipo = 0;
        pasta.Read(arquivo, tipo);
    } catch (const std::exception&) {
        return r;
    }
    r.Lida = true;
    // Keeps only ASCII letters and digits; the case of letters still counts.
    auto semMarcas = [](std::string_view t) {
        std::string x;
        for (const char c : t)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) x.push_back(c);
        return x;
    };
    const std::string procurado = semMarcas(digitado);
    // Input made only of marks leaves nothing to compare and ends as read but not found.
    if (procurado.empty()) return r;
    for (int linha = 1; linha <= pasta.MaxRowS(1); ++linha) {
        const std::string codigo = CodigoDaCelula(pasta.TextSRC(1, linha, tabela->colunaCodigo));
        // The length is checked on the code with its marks, which rules out titles, and the
        // comparison is made without them. "3143906" therefore finds "31-43906", while a shorter
        // "3143" finds nothing. The first matching row wins.
        if (static_cast<int>(texto::Comprimento(codigo)) != tabela->tamanhoCodigo || semMarcas(codigo) != procurado)
            continue;
        r.Achado = true;
        r.Codigo = codigo;
        r.Descricao = pasta.TextSRC(1, linha, tabela->colunaDescricao);
        break;
    }
    return r;
}

}  // namespace ledra
