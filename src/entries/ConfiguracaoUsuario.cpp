/*
 * Maps one user's card fields, options and column widths between memory and the cells of a
 * workbook. LeDe and EscreveEm are the two halves of that mapping, and both lean on the same label
 * and option tables, so a row moved in one must move in the other. Setters touch memory only; a
 * change lasts once Grava has run for its part. Carrega is meant to come first, because its
 * outcome, held in carregado_, decides whether Grava may replace a file it cannot read.
 * ConfiguracaoDoUsuario does the construction and the load for a session.
 */
#include "entries/ConfiguracaoUsuario.h"

#include "core/Numeros.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"

#include <cctype>
#include <system_error>

namespace ledra {

namespace {

using planilha::Pasta;

// Slot 0 is a filler, so that field n, row n and label n share one number from 1 to 11.
constexpr const char* RotulosCampos[12] = {"",
                                           "Dia",
                                           "Documento",
                                           "Valor",
                                           "Código Débito",
                                           "Centro de Custo",
                                           "Histórico 1",
                                           "Histórico 2",
                                           "Código Crédito",
                                           "Centro de Custo",
                                           "Histórico 3",
                                           "Histórico 4"};

// Fields 5 and 9, the two "Centro de Custo", are in neither list: what they keep is a split list
// in columns 4 to 11, not a single value in column 3.
bool CampoNumerico(int n) { return n == 1 || n == 3 || n == 4 || n == 8; }
bool CampoTexto(int n) { return n == 2 || n == 6 || n == 7 || n == 10 || n == 11; }

// Rows 14 to 25: label and member, in row order.
struct LinhaOpcao {
    int linha;
    const char* rotulo;
    // A pointer to member lets the defaults, the load and the save walk one table; an option
    // missing from it would be neither read nor written.
    bool OpcoesFicha::*membro;
};
// Row 13 is absent because FormatoTexto is a number and is handled apart. Row numbers must stay
// clear of row 30, where the draft editor's block starts.
const LinhaOpcao LinhasOpcoes[] = {
    {14, "Centro 00.000", &OpcoesFicha::SoCentroZero},
    {15, "Contabilizar", &OpcoesFicha::ContabilizaInsercao},
    {16, "Inibe Flag DC", &OpcoesFicha::DesativaFlagDC},
    {17, "Soma Diferente", &OpcoesFicha::PermiteDiferenca},
    {18, "Copiar Histórico", &OpcoesFicha::CopiaHistorico},
    {19, "Vazio/Sempre", &OpcoesFicha::CopiaSoVazio},
    {20, "Inibir Documento", &OpcoesFicha::DesativaDocumento},
    {21, "inibir CCU", &OpcoesFicha::DesativaCentros},
    {22, "Inibir Compl. Hst", &OpcoesFicha::DesativaHistorico2},
    {23, "Inibir Carregar Padrão", &OpcoesFicha::DesativaPadrao},
    {24, "inibir Reduzido", &OpcoesFicha::DesativaReduzido},
    {25, "Inibir No. Conta", &OpcoesFicha::DesativaConta},
};

// The draft editor's fifteen columns (its built-in copy is the seed of rows 30 to 45).
const struct {
    const char* rotulo;
    // In twips, 1440 to the inch, so 567 is about 1 cm and 1417 about 2.5 cm.
    int largura;
} ColunasRascunho[16] = {{"", 0},
                         {"Coluna Mês", 567},
                         {"Coluna Dia", 567},
                         {"Coluna Lote", 567},
                         {"Coluna Documento", 850},
                         {"Coluna Valor", 1417},
                         {"Coluna Debite", 1417},
                         {"Coluna Conta", 3402},
                         {"Coluna Histórico Débito", 3402},
                         {"Coluna Complemento", 3402},
                         {"Coluna Centro de Custo", 283},
                         {"Coluna Credite", 1417},
                         {"Coluna Conta", 3402},
                         {"Coluna Histórico Débito", 3402},
                         {"Coluna Complemento", 3402},
                         {"Coluna Centro de Custo", 283}};

// Shared by the load, the clearing and the save: a list longer than this would otherwise leave
// rows that the next clearing misses.
constexpr int UltimaLinhaCentros = 999;

}  // namespace

ConfiguracaoUsuario::ConfiguracaoUsuario(std::filesystem::path raiz, std::string codigoUsuario)
    : raiz_(std::move(raiz)), codigo_(std::move(codigoUsuario)) {
    // Built from the members, as the parameters have already been moved from. An empty path here
    // makes both Carrega and Grava return false at once.
    arquivo_ = ArquivoUsuario(raiz_, codigo_);
    for (int c = 1; c <= 15; ++c) larguras_[c] = ColunasRascunho[c].largura;
}

std::filesystem::path ConfiguracaoUsuario::ArquivoUsuario(const std::filesystem::path& raiz,
                                                          const std::string& codigoUsuario) {
    // The code comes from the launcher's hand-off file: only letters and digits may reach a
    // file name, so that it can never leave "Usuarios".
    if (codigoUsuario.empty() || codigoUsuario.size() > 4) return {};
    // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
    // can give for accented letters.
    for (unsigned char ch : codigoUsuario)
        if (!std::isalnum(ch)) return {};
    // The length test above keeps 4 - size from going below zero. "A7" becomes "00A7" and so
    // "Usovts0.0A7"; "7" and "0007" name the same file.
    const std::string codigo = std::string(4 - codigoUsuario.size(), '0') + codigoUsuario;
    return raiz / "Usuarios" / ("Usovts" + codigo.substr(0, 1) + "." + codigo.substr(1, 3));
}

// The arrays have twelve slots with slot 0 unused; this and the accessors below check n, so a
// wrong field number reads as empty or is ignored instead of leaving the array.
bool ConfiguracaoUsuario::Fixo(int n) const { return n >= 1 && n <= 11 && fixo_[n]; }
void ConfiguracaoUsuario::SetFixo(int n, bool fixo) {
    if (n >= 1 && n <= 11) fixo_[n] = fixo;
}
double ConfiguracaoUsuario::ValorFixoNumero(int n) const { return n >= 1 && n <= 11 ? numero_[n] : 0; }
std::string ConfiguracaoUsuario::ValorFixoTexto(int n) const { return n >= 1 && n <= 11 ? texto_[n] : std::string(); }
// Numbers and texts live in separate arrays, and EscreveEm picks one by the field's kind: a number
// set on field 2, a text field, stays in memory and is not filed.
void ConfiguracaoUsuario::SetValorFixo(int n, double valor) {
    if (n >= 1 && n <= 11) numero_[n] = valor;
}
void ConfiguracaoUsuario::SetValorFixo(int n, const std::string& texto) {
    if (n >= 1 && n <= 11) texto_[n] = texto;
}
const std::vector<LinhaCentroFixo>& ConfiguracaoUsuario::CentrosFixos(int lado) const {
    // Static, so that the reference returned for an unknown side stays valid after the call.
    static const std::vector<LinhaCentroFixo> vazio;
    return lado == 1 || lado == 2 ? centros_[lado] : vazio;
}
// The list is taken as given; the save stops at the first row with an empty Centro, so rows after
// such a gap would be lost at the next load.
void ConfiguracaoUsuario::SetCentrosFixos(int lado, std::vector<LinhaCentroFixo> linhas) {
    if (lado == 1 || lado == 2) centros_[lado] = std::move(linhas);
}
int ConfiguracaoUsuario::LarguraRascunho(int coluna) const {
    return coluna >= 1 && coluna <= 15 ? larguras_[coluna] : 0;
}
void ConfiguracaoUsuario::SetLarguraRascunho(int coluna, int largura) {
    if (coluna >= 1 && coluna <= 15) larguras_[coluna] = largura;
}

Pasta ConfiguracaoUsuario::PastaPadrao() {
    Pasta p;
    for (int n = 1; n <= 11; ++n) {
        p.SetNumberRC(n, 1, 0);
        p.SetTextRC(n, 2, RotulosCampos[n]);
    }
    p.SetNumberRC(13, 1, 5);
    p.SetTextRC(13, 2, "Formato");
    // Taken from a fresh OpcoesFicha, so the initial values in the struct are the only place where
    // a default is set.
    const OpcoesFicha padrao;
    for (const auto& o : LinhasOpcoes) {
        p.SetNumberRC(o.linha, 1, padrao.*(o.membro) ? -1 : 0);
        p.SetTextRC(o.linha, 2, o.rotulo);
    }
    p.SetTextRC(30, 2, "Definições para Rascunho");
    p.SetTextRC(30, 3, "Largura em Twips");
    for (int c = 1; c <= 15; ++c) {
        p.SetTextRC(30 + c, 2, ColunasRascunho[c].rotulo);
        p.SetNumberRC(30 + c, 3, ColunasRascunho[c].largura);
    }
    // The extent covers the last width row, 30 + 15, and the last column of the credit split, 4 *
    // 2 + 3.
    p.SetMaxRow(45);
    p.SetMaxCol(11);
    return p;
}

// Fills every stored member from the sheet, replacing what memory held; the split lists are
// emptied first so that a second load does not append to them.
void ConfiguracaoUsuario::LeDe(const Pasta& p) {
    for (int n = 1; n <= 11; ++n) {
        fixo_[n] = p.NumberRC(n, 1) != 0;
        if (CampoNumerico(n)) numero_[n] = p.NumberRC(n, 3);
        if (CampoTexto(n)) texto_[n] = p.TextRC(n, 3);
    }
    for (int lado = 1; lado <= 2; ++lado) {
        // First column of the side's block of four: side 1 gives 4 (columns 4 to 7), side 2 gives
        // 8 (columns 8 to 11).
        const int c = 4 * lado;
        centros_[lado].clear();
        for (int r = 1; r <= UltimaLinhaCentros; ++r) {
            std::string codigo = p.TextRC(r, c);
            if (codigo.empty()) break;
            centros_[lado].push_back({codigo, p.TextRC(r, c + 1), p.NumberRC(r, c + 2), p.NumberRC(r, c + 3)});
        }
    }
    // Any number other than 0 reads as true; the text format is a kind 0..5 (another number
    // keeps the built-in kind, so no window is handed a choice it does not have).
    const double formato = Arredondado(p.NumberRC(13, 1), 0);
    Opcoes.FormatoTexto = formato >= 0 && formato <= 5 ? int(formato) : OpcoesFicha{}.FormatoTexto;
    for (const auto& o : LinhasOpcoes) Opcoes.*(o.membro) = p.NumberRC(o.linha, 1) != 0;
    for (int c = 1; c <= 15; ++c) larguras_[c] = int(p.NumberRC(30 + c, 3));
}

// Lays one part of memory over the sheet and leaves the cells of the other parts alone, which is
// what lets Grava save a single part over a freshly read file.
void ConfiguracaoUsuario::EscreveEm(Pasta& p, Parte parte) const {
    switch (parte) {
    case Parte::CamposFixos:
        for (int n = 1; n <= 11; ++n) {
            p.SetNumberRC(n, 1, fixo_[n] ? -1 : 0);
            p.SetTextRC(n, 2, RotulosCampos[n]);
            if (CampoNumerico(n)) p.SetNumberRC(n, 3, numero_[n]);
            if (CampoTexto(n)) p.SetTextRC(n, 3, texto_[n]);
        }
        for (int lado = 1; lado <= 2; ++lado) {
            const int c = 4 * lado;
            // Cleared before writing, as the load reads down to the first empty code: with five
            // rows stored and two now kept, rows 3 to 5 would otherwise come back.
            p.ClearRange(1, c, UltimaLinhaCentros, c + 3, planilha::LimpaTudo);
            int r = 0;
            for (const auto& l : centros_[lado]) {
                // Stops where the load would stop, so the file holds no row that could not be read
                // again.
                if (l.Centro.empty() || r >= UltimaLinhaCentros) break;
                ++r;
                p.SetTextRC(r, c, l.Centro);
                p.SetTextRC(r, c + 1, l.Descricao);
                p.SetNumberRC(r, c + 2, l.Percentual);
                p.SetNumberRC(r, c + 3, l.Valor);
            }
            // A split list can run past row 45; with 60 rows the sheet's extent has to grow to 60.
            if (r > p.MaxRow()) p.SetMaxRow(r);
        }
        break;
    case Parte::Opcoes:
        p.SetNumberRC(13, 1, Opcoes.FormatoTexto);
        p.SetTextRC(13, 2, "Formato");
        for (const auto& o : LinhasOpcoes) {
            p.SetNumberRC(o.linha, 1, Opcoes.*(o.membro) ? -1 : 0);
            p.SetTextRC(o.linha, 2, o.rotulo);
        }
        break;
    case Parte::LargurasRascunho:
        p.SetTextRC(30, 2, "Definições para Rascunho");
        p.SetTextRC(30, 3, "Largura em Twips");
        for (int c = 1; c <= 15; ++c) {
            p.SetTextRC(30 + c, 2, ColunasRascunho[c].rotulo);
            p.SetNumberRC(30 + c, 3, larguras_[c]);
        }
        break;
    }
    // Only ever enlarged, so a file that already reaches further keeps its extent.
    if (p.MaxRow() < 45) p.SetMaxRow(45);
    if (p.MaxCol() < 11) p.SetMaxCol(11);
}

bool ConfiguracaoUsuario::Carrega() {
    if (arquivo_.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(arquivo_, ec)) {
        // First use: the file starts from the built-in values (what memory holds now).
        Pasta p = PastaPadrao();
        EscreveEm(p, Parte::CamposFixos);
        EscreveEm(p, Parte::Opcoes);
        EscreveEm(p, Parte::LargurasRascunho);
        try {
            // Creating the folder is inside the try as well: a failure there gives false, with
            // carregado_ unset and the values still usable in memory.
            std::filesystem::create_directories(arquivo_.parent_path());
            p.Write(arquivo_, planilha::TipoArquivoPasta);
        } catch (const std::exception&) {
            return false;
        }
        carregado_ = true;
        return true;
    }
    try {
        Pasta p;
        int tipo = 0;
        p.Read(arquivo_, tipo);
        LeDe(p);
        carregado_ = true;
        return true;
    } catch (const std::exception&) {
        // A transient failure must not cost the user the stored options and kept fields: the
        // built-in values serve in memory and the file stays as it is.
        return false;
    }
}

// Reads the file again rather than trusting memory for the other parts, then writes the whole
// workbook. When the file is missing, or unreadable after an earlier success, all three parts are
// rebuilt from memory.
bool ConfiguracaoUsuario::Grava(Parte parte) {
    if (arquivo_.empty()) return false;
    Pasta p;
    bool lido = false;
    std::error_code ec;
    if (std::filesystem::exists(arquivo_, ec)) {
        try {
            int tipo = 0;
            p.Read(arquivo_, tipo);
            lido = true;
        } catch (const std::exception&) {
        }
    }
    if (!lido) {
        // A file that exists but cannot be read is overwritten only when memory holds what it
        // held (read or created by this object): built-in values never replace a user's file.
        if (std::filesystem::exists(arquivo_, ec) && !carregado_) return false;
        p = PastaPadrao();
        EscreveEm(p, Parte::CamposFixos);
        EscreveEm(p, Parte::Opcoes);
        EscreveEm(p, Parte::LargurasRascunho);
    } else {
        // EscreveEm addresses cells by row and column only, so the sheet must be chosen first,
        // whichever one was current in the file.
        p.SetSheet(1);
        EscreveEm(p, parte);
    }
    try {
        std::filesystem::create_directories(arquivo_.parent_path());
        p.Write(arquivo_, planilha::TipoArquivoPasta);
    } catch (const std::exception&) {
        return false;
    }
    carregado_ = true;
    return true;
}

ConfiguracaoUsuario& ConfiguracaoDoUsuario(Sessao& sessao) {
    auto& atual = sessao.ConfiguracaoUsuarioAtual;
    // Comparing paths catches a change of root or code in one test. Callers should ask again
    // rather than hold the reference, since a change replaces the object behind it. The load's
    // result is ignored because the built-in values still serve.
    if (!atual || atual->Arquivo() != ConfiguracaoUsuario::ArquivoUsuario(sessao.PastaRaiz, sessao.CodigoUsuario)) {
        atual = std::make_shared<ConfiguracaoUsuario>(sessao.PastaRaiz, sessao.CodigoUsuario);
        atual->Carrega();
    }
    return *atual;
}

}  // namespace ledra
