#pragma once
// The settings of the ECF file (window pcsMagnetico_ECF) and their file "MagneticoECF.Txt" in the
// company folder: 90 positional lines, number lines " n " read ignoring blanks, line 64 repeating
// line 63; a box's CR, LF and tab are written as blanks, so that nothing typed moves a value onto
// another's line. A company without the file takes the signatory, the accountant and the
// start-of-period indicator from the ECD window's "Magnetico787.Txt".
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// The lists of the window in their binding order (the run takes each choice by its position).
extern const std::array<std::vector<const char*>, 20> kListasEcf;    // Cmb10(0..19)
extern const std::array<std::vector<const char*>, 3> kSituacoesEcf;  // CmbSE(0..2)
extern const std::array<const char*, 31> kIndicadores0020;           // Check2(1..30); 0 unused

struct ConfiguracaoEcf {
    std::array<int, 20> Cmb10{};   // list positions
    std::array<int, 3> CmbSE{};
    std::array<bool, 4> Check1{};
    std::array<bool, 31> Check2{};  // 1 to 30
    int Aliquota = 1;               // OptAliq 1 to 3
    std::string Text1 = "00,00", Text2, Text3 = "000", CSCP;
    std::array<std::string, 3> CodigoMunicipio, DescricaoMunicipio;  // MUNI, NAJU, CNAE
    std::array<std::string, 20> J930;
    std::string ListaCaixa;         // path of the "[PLANO]" list of cash accounts
};

std::filesystem::path CaminhoConfiguracaoEcf(const Sessao& sessao);
// "MagECF-" and the year, ".Txt", in the company folder.
std::filesystem::path CaminhoArquivoEcf(const Sessao& sessao);

// False (message 204) when the file cannot be written; an earlier file then stays as it was.
// A text the file cannot hold (TextosForaDaConfiguracaoEcf) writes nothing: message 5661 names it.
bool GravaConfiguracaoEcf(Sessao& sessao, const ConfiguracaoEcf& c);
// The texts of the settings that their file (Windows-1252) cannot hold, as TextosForaDaConfiguracao.
std::vector<std::string> TextosForaDaConfiguracaoEcf(const ConfiguracaoEcf& c);
// The settings of the company (the defaults when neither file exists).
ConfiguracaoEcf LeConfiguracaoEcf(Sessao& sessao);

// The field checks of the window's boxes: "Quantidade de SCP" as three digits, the SCP
// identification without punctuation in capitals.
std::string NormalizaQuantidadeScp(const std::string& texto);
std::string NormalizaScp(const std::string& texto);
// The percentage box of 0000 (field 8) when it is left: empty, or a number from 0 to 100 with up
// to four decimals after a decimal comma (blanks around it allowed; no sign, no point).
bool PercentualEcfValido(const std::string& texto);
// The activity code (CNAE) typed into its box, beside the picker (whose table is a short
// selection): seven digits, with or without the marks of "4721-1/02" (".", "-", "/", blanks),
// checked by form only. Answers the code as the picker gives it ("4721-1/02"), empty for a blank
// box, or, for any other text, message 5362 and `anterior`.
std::string ConfereCnaeEcf(Sessao& sessao, const std::string& texto, const std::string& anterior);

// The signatory and accountant boxes (0 to 19: 0-4 and 10-14 the signatory, 5-9 and 15-19 the
// accountant), by a table of the ECF's own with the sizes of record 0930 (name 100, CPF or CNPJ
// 14 digits, qualification code 3, CRC 11, e-mail 60, telephone 15).
// The window's cap of a box (the reader applies the same).
int TamanhoJ930Ecf(int indice);
// Whether a box takes the text as it is typed (beyond its cap): the CPF or CNPJ box takes at most
// 14 digits, a CNPJ's, whatever punctuation comes with them; the other boxes take any text.
bool CabeNaCaixaJ930Ecf(int indice, const std::string& texto);
// A box when it is left (CR, LF and tab as blanks): the CPF or CNPJ checked (its own messages) and kept as digits, codes
// without punctuation, the e-mail as typed, telephone, state and sequential number without
// punctuation in capitals, the CRC date as ddmmyyyy (empty when it is no date). The two CPF
// boxes' refusals name the box and its tab ("CPF do Signatário (aba J0930-S)", "CPF do Contador
// (aba J0930-C)"); `recusado`, when given, tells whether the box's text was refused.
std::string ConfereJ930Ecf(Sessao& sessao, int indice, const std::string& texto, bool* recusado = nullptr);
// The name of a J930 box's CPF (or CNPJ, `cnpj`) in a refusal: the person and the tab.
std::string NomeDocumentoJ930Ecf(int indice, bool cnpj);
// A value read from a settings file into a box: the same cap and check, without messages; what
// the box would refuse (longer than its cap, a CPF or CNPJ whose check shows a message) is empty.
std::string LeJ930Ecf(Sessao& sessao, int indice, const std::string& texto);

}  // namespace ledra
