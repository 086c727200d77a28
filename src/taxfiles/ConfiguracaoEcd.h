#pragma once
// What the digital bookkeeping window (ECD) collects beyond the books, and the three settings
// files it keeps per company: "Magnetico787.Txt" (59 positional lines), "Registro0007.Txt" (the
// company's other registrations, one "institution|code" a line) and "RegistroI012.Txt" (the
// associated books, four fields each followed by "|"). The two list files exist only while their
// list has two rows or more; row 1 is also kept in the settings file's own lines.
//
// The files are written in Windows-1252 with CR LF, atomically (a failed save keeps the old
// file), one value a line: a box's CR, LF and tab are written as blanks, and a bar too where the
// line joins fields with "|", so that nothing typed moves a value onto another's line or field.
// Reading never fails: a missing file keeps the defaults, a shorter (older) file empties what its
// missing lines would have given, a value that does not fit is passed over, and a text goes
// through its box's cap and check as if typed (taxfiles/RegrasJanelaEcd.h): what the box would
// refuse is read as empty.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// The most rows of the 0007 and I012 lists; reading stops there.
inline constexpr int kMaxLinhasListaEcd = 16300;

struct ConfiguracaoEcd {
    // ---- saved in "Magnetico787.Txt"
    std::array<std::string, 10> I030{};  // txtI030 0..9 (5 and 6: row 1 of the 0007 list)
    std::array<std::string, 33> J930{};  // txtJ930 0..32
    std::array<std::string, 4> I012{};   // txtI012 0..3 (row 1 of the I012 list)
    bool Situacao = false;               // chkSituacao
    std::array<int, 6> SE{1, 0, 0, 0, 0, 0};  // positions of CmbSE 0..5
    std::string CodigoMunicipio, NomeMunicipio;  // txtCdgMuni, lblCdgMuni
    std::vector<std::string> Contas;     // lstContas (I015)
    std::string Hash;                    // TxtHash
    bool Consolidadas = false, Responsavel1 = false, Responsavel2 = false;
    int PlanoReferencial = 0;            // position of CmbPCR

    // ---- the lists (the rows beyond row 1 live in their own files)
    std::vector<std::array<std::string, 2>> Registros0007{{}};
    std::vector<std::array<std::string, 4>> LivrosI012{{}};

    // ---- not saved: the boxes of J930 whose text in the settings file their check refused (read
    // as empty), so that a person's tab given only by such a box is still checked and told
    std::array<bool, 33> J930RecusadoNaLeitura{};

    // ---- not saved: chosen for each run
    std::string CSCP;                    // TxtCSCP
    char Livro = 'G';                    // the book form: G, R, A, B or S
    int MesInicial = 1, MesFinal = 12;
    bool Apuracao = false;               // chkApuracao
    bool DREUsuario = false;             // chkDRE
    bool LevaI051 = true;                // CheckPCR
    bool ModoFCONT = false;              // ChknAno
};

std::filesystem::path PastaEcd(const Sessao& sessao);
std::filesystem::path CaminhoConfiguracaoEcd(const Sessao& sessao);  // Magnetico787.Txt
std::filesystem::path CaminhoRegistro0007(const Sessao& sessao);
std::filesystem::path CaminhoRegistroI012(const Sessao& sessao);

// Reads the three files into `c` (the saved part and the lists; the rest stays as it is).
void LeConfiguracoes(Sessao& sessao, ConfiguracaoEcd& c);
// Writes the three files; message 204 for a file that cannot be written (the settings file's
// failure ends the save, the 0007 file's does not stop the I012 file). False when any failed.
// A text the files cannot hold (TextosForaDaConfiguracaoEcd) writes none of them: message 5661
// names it.
bool GravaConfiguracoes(Sessao& sessao, const ConfiguracaoEcd& c);

// The settings files of the electronic files are Windows-1252: a character that code page lacks
// (an emoji, say) would be written as "?" and read back as one, a text the person never typed.
// The fields of `linhas` (lines of fields joined by "|") that hold such a character, each once,
// without the blanks at its ends; empty when every one can be written.
std::vector<std::string> TextosForaDaConfiguracao(const std::vector<std::string>& linhas);
// Message 5661 naming `fora`; true when there was any (then nothing may be written).
inline constexpr int kMensagemForaDaConfiguracao = 5661;
bool RecusaTextosForaDaConfiguracao(Sessao& sessao, const std::vector<std::string>& fora);
// The texts of the ECD's three files that they cannot hold.
std::vector<std::string> TextosForaDaConfiguracaoEcd(const ConfiguracaoEcd& c);

// A municipality code of seven characters gains its "-" after the second ("1200013" -> "12-00013").
std::string FormaCodigoMunicipio(const std::string& codigo);

}  // namespace ledra
