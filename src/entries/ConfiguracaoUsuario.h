#pragma once
// The user's entry settings: one workbook file per user ("Usuarios/Usovts" + the first character
// of the four-character user code + "." + its last three: user "0012" -> "Usovts0.012"), shared
// by every entry card and the draft editor of the session through ONE object per user
// (`ConfiguracaoDoUsuario`).
//
// Cell layout of the file's one sheet (rows and columns from 1):
//   rows 1-11, column 1: kept flag of card field n (-1 kept, 0 not); column 2 the label; column 3
//     the kept value (a number in rows 1, 3, 4 and 8, a text in rows 2, 6, 7, 10 and 11);
//   columns 4-7 from row 1 down: the kept split of the debit side (code, description, percentage,
//     value), ending at the first empty code; columns 8-11 the same for the credit side;
//   rows 13-25, column 1: the thirteen entry options (row 13 a number 0..5, the others -1/0);
//   row 30 and rows 31-45, column 3: the draft editor's column widths in twips (columns 1 to 15).
//
// Each writer saves only its own rows: the file is read afresh, the writer's rows are replaced
// and the whole file is written back through a temporary file and a rename. A file that cannot
// be read leaves the built-in values in memory and is never overwritten by the load; "Usuarios"
// is created when missing.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

// The thirteen entry options, under the names of the options dialog. In the file (column 1):
// row 13 FormatoTexto, 14 SoCentroZero, 15 ContabilizaInsercao, 16 DesativaFlagDC,
// 17 PermiteDiferenca, 18 CopiaHistorico, 19 CopiaSoVazio, 20 DesativaDocumento,
// 21 DesativaCentros, 22 DesativaHistorico2, 23 DesativaPadrao, 24 DesativaReduzido,
// 25 DesativaConta. Defaults are the built-in values of a new user.
struct OpcoesFicha {
    int FormatoTexto = 5;              // kind passed to ConverteCaixa, 0..5
    bool ContabilizaInsercao = true;   // post an entry when the card saves it
    bool SoCentroZero = true;          // a side wholly on "00.000" is accepted
    bool PermiteDiferenca = true;      // a split leaving a remainder on "00.000" is accepted
    bool CopiaHistorico = false;       // copy a history line to the other side
    bool CopiaSoVazio = true;          // ... only into an empty line (false: at every change)
    bool DesativaFlagDC = false;       // the card's one-side flags off in multiple batches
    bool DesativaDocumento = true;
    bool DesativaCentros = true;
    bool DesativaHistorico2 = true;
    bool DesativaPadrao = false;
    bool DesativaReduzido = false;
    bool DesativaConta = false;
    bool operator==(const OpcoesFicha&) const = default;
};

// One row of a kept split (and of any split list).
struct LinhaCentroFixo {
    std::string Centro, Descricao;
    double Percentual = 0, Valor = 0;
    bool operator==(const LinhaCentroFixo&) const = default;
};

class ConfiguracaoUsuario {
public:
    // Which rows a save writes.
    enum class Parte {
        CamposFixos,       // rows 1-11 columns 1 and 3, and the kept splits (columns 4-11)
        Opcoes,            // rows 13-25
        LargurasRascunho,  // rows 30-45
    };

    // Starts on the built-in values; nothing is read until Carrega.
    ConfiguracaoUsuario(std::filesystem::path raiz, std::string codigoUsuario);

    // The file of a user under the data root; empty when the code is not made of letters and
    // digits only, or is empty or longer than four characters. A code shorter than four
    // characters is padded with zeros on the left ("12" -> "0012").
    static std::filesystem::path ArquivoUsuario(const std::filesystem::path& raiz, const std::string& codigoUsuario);
    const std::filesystem::path& Arquivo() const { return arquivo_; }

    // Reads the file. Missing: "Usuarios" and the file are created from the built-in values.
    // Unreadable: the built-in values stay in memory and the file is left alone (false).
    // An invalid user code: built-in values, no file (false).
    bool Carrega();
    // Writes the rows of `parte` from memory into the file, keeping the file's other rows.
    // False when the file cannot be written (the values stay in memory), and when it exists but
    // cannot be read while this object never read it (built-in values never replace it).
    bool Grava(Parte parte);

    // ---- options
    OpcoesFicha Opcoes;

    // ---- kept card fields, n = 1..11 (rows of the file)
    bool Fixo(int n) const;
    void SetFixo(int n, bool fixo);
    double ValorFixoNumero(int n) const;            // rows 1, 3, 4, 8
    std::string ValorFixoTexto(int n) const;        // rows 2, 6, 7, 10, 11
    void SetValorFixo(int n, double valor);
    void SetValorFixo(int n, const std::string& texto);
    // Kept split of a side (1 debit, 2 credit).
    const std::vector<LinhaCentroFixo>& CentrosFixos(int lado) const;
    void SetCentrosFixos(int lado, std::vector<LinhaCentroFixo> linhas);

    // ---- draft editor's column widths, coluna = 1..15 (rows 31-45, column 3)
    int LarguraRascunho(int coluna) const;
    void SetLarguraRascunho(int coluna, int largura);

    // The built-in sheet (rows 1-25 of the card's copy, 30-45 of the draft editor's).
    static planilha::Pasta PastaPadrao();

private:
    std::filesystem::path raiz_, arquivo_;
    std::string codigo_;
    std::array<bool, 12> fixo_{};
    std::array<double, 12> numero_{};
    std::array<std::string, 12> texto_{};
    std::array<std::vector<LinhaCentroFixo>, 3> centros_{};
    std::array<int, 16> larguras_{};
    bool carregado_ = false;  // memory holds what the file holds (read, created or written)

    void LeDe(const planilha::Pasta& p);
    void EscreveEm(planilha::Pasta& p, Parte parte) const;
};

// The session's one settings object of the signed-on user (created and loaded on first use; a
// change of data root or user code gives a new one).
ConfiguracaoUsuario& ConfiguracaoDoUsuario(Sessao& sessao);

}  // namespace ledra
