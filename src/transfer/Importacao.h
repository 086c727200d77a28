#pragma once
// Import of fixed-position text files into the active company: cost centres, batch covers,
// accounts (with their opening balances per cost centre) and journal entries (with the split of
// their sides into cost centres).
//
// The import model says where each field lies in a line: per column of its structure sheet, the
// code (row 3), the start position (row 1, "'005-014"), the length (row 4) and a constant (row 5,
// used when row 6 is "Não" or row 5 is not empty). `MontaModeloImportacao` turns those columns
// into the field table of the kind and lists the required codes the model lacks.
//
// The run reads the file as bytes (positions and lengths count bytes, text is Windows-1252),
// checks every line and lists each rejected line with its message, keeping only counts and the
// keys the checks need; after the person confirms the summary (message 1247) it reads the file
// again and copies what the same checks accept into the company in one transaction with the
// company opened for this session alone. The checking pass writes nothing at all; an answer No,
// a refused exclusive opening or a failure of the copy leaves every company table as it was
// (5187 says that nothing was imported). A file whose size or modification time changes while
// it is read (or that is replaced or written to at all), or that gives the copy other records
// than the check, is refused with 5320 and
// nothing is imported.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ParametrosRelatorio.h"

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

// Record kinds of an import model (the kind numbers of the model codes).
inline constexpr int kImportaPlano = 2;
inline constexpr int kImportaLancamentos = 3;
inline constexpr int kImportaCapas = 8;
inline constexpr int kImportaCentros = 9;
inline constexpr int kCamposImportacao = 13;  // the most field numbers of a kind (cost centres)
inline constexpr int kColunasModeloImportacao = 15;

// Where one field lies: `Tamanho` 0 means no model column names it (the empty text); `Inicio`
// 0 means the field is the constant, already padded or cut to the length.
struct CampoImportacao {
    int Tamanho = 0;
    int Inicio = 0;
    std::string Constante;
};

// One column of the structure sheet as the run reads it.
struct ColunaModeloImportacao {
    std::string Posicao;    // row 1
    std::string Codigos;    // row 3
    int Tamanho = 0;        // row 4
    std::string Constante;  // row 5
    std::string Fixo;       // row 6
};

struct ModeloImportacao {
    int Tipo = 0;
    std::array<CampoImportacao, kCamposImportacao + 1> Campos{};  // field numbers 1 up
    int IdentificadorDebito = 1;   // 1 account number (L016), 2 reduced code (L017)
    int IdentificadorCredito = 1;  // 1 account number (L022), 2 reduced code (L023)
    std::vector<std::string> Faltantes;  // the texts of the unmet requirements, in their order
};

// Columns 1 to 15 of sheet 1 of the model.
std::vector<ColunaModeloImportacao> ColunasModeloImportacao(const planilha::Pasta& pasta);
ModeloImportacao MontaModeloImportacao(int tipo, const std::vector<ColunaModeloImportacao>& colunas);
// The text of message 75 for a model that lacks required codes.
std::string TextoCamposFaltantes(const ModeloImportacao& modelo);

// ---- amounts
// What reading an amount found: `Mensagem` 0 when it was read; otherwise the refusal's message
// (5182 a text of another form, 5370 separators that do not say which digits are decimals, 5371
// beyond the limit) and the texts the message names.
struct LeituraValor {
    int Mensagem = 0;
    std::string Texto, Texto2;
    explicit operator bool() const { return Mensagem == 0; }
};
inline constexpr int kMensagemValorForma = 5182;
inline constexpr int kMensagemValorSeparadores = 5370;
inline constexpr int kMensagemValorLimite = 5371;
// The largest amounts, in cents, that are stored exact to the cent: an entry's value and a
// centre amount as the entries check admits them (999.999.999.999,00); an opening balance up to
// 13 whole digits (9.999.999.999.999,99), either sign.
inline constexpr long long kCentavosMaiorValorLancamento = 99'999'999'999'900LL;
inline constexpr long long kCentavosMaiorSaldo = 999'999'999'999'999LL;
// An amount with two implied decimals: digits with blanks around them, "." and ","; with
// `comSinal` (opening balances) one "-" may stand before the first digit other than 0
// ("000000000-1230" reads -12,30). When a separator is present the last one must be followed by
// exactly two digits. Fewer digits than decimals read as padded with zeros ("5" -> 0,05). The
// empty text reads 0. Refused (5182) when the text has another form; refused (5371) when its
// size passes `maiorCentavos`.
LeituraValor LeValor2Decimais(std::string_view texto, bool comSinal, long long maiorCentavos, double& valor);
// Separators removed, the last five digits are the decimals (padded with zeros when fewer); the
// empty text reads 0.
double ValorTexto5Decimais(std::string_view texto);
// The amount (or percentage) of a cost-centre line of an entry, never read from part of its
// digits. Without a separator the last five digits are the decimals. With separators the last
// one marks the decimals (at most five digits after it) and any earlier ones, all the same mark
// and other than the last, group the whole part in thousands ("1.234,56", "12.345.678,9").
// `percentualComPonto` (option 46): "." is the only decimal mark, once, and a text without it is
// a whole number. Refused with 5182 for characters other than digits, blanks, "." and ",", 5370
// for separators that break those rules, 5371 above an entry's largest value.
LeituraValor LeValorCentroLancamento(std::string_view texto, bool percentualComPonto, double& valor);

// ---- the file
// An import file is read as a stream, twice (the check, then the copy), so that its size does not
// bound what can be imported: only the longest line is held whole.
enum class SituacaoArquivoImportacao { Lido, Ausente, Recusado };
// Reads the file once: Recusado (message 5180 is the caller's) when it begins with a UTF-8
// byte-order mark, holds a NUL byte, or is valid UTF-8 holding a multi-byte sequence; Ausente
// when it is missing or cannot be read.
SituacaoArquivoImportacao VerificaArquivoImportacao(const std::filesystem::path& caminho, size_t bloco = 1 << 16);

// The lines of an import file, one at a time, as bytes without their ends: line ends CR LF, LF or
// CR; a final Ctrl-Z (the old end-of-file mark, also before the last line ends) is dropped.
class LeitorImportacao {
public:
    explicit LeitorImportacao(const std::filesystem::path& caminho, size_t bloco = 1 << 16);
    bool Aberto() const { return aberto_; }
    // The next line; no at the end of the file or after a failed read (Falhou).
    bool Proxima(std::string& linha);
    bool Falhou() const { return falhou_; }
    // Bytes consumed so far and the file's size, for the progress bar.
    std::uintmax_t Posicao() const { return inicioBloco_ + i_; }
    std::uintmax_t Tamanho() const { return tamanho_; }

private:
    bool Enche();
    std::ifstream f_;
    std::vector<char> buf_;
    size_t i_ = 0, n_ = 0;
    std::uintmax_t inicioBloco_ = 0, tamanho_ = 0;
    std::uintmax_t ctrlZ_ = UINTMAX_MAX;  // the offset of the final Ctrl-Z, none: UINTMAX_MAX
    bool aberto_ = false, falhou_ = false, cr_ = false;
};

// What tells a rewritten file from the one that was read: its size and modification time, and,
// since both can be put back by whoever rewrites it, the file itself (device and inode) and its
// status-change time, which any write moves and no one can set back.
struct MarcaArquivoImportacao {
    std::uintmax_t Tamanho = 0;
    std::filesystem::file_time_type Hora{};
    std::uintmax_t Dispositivo = 0, Inode = 0;
    long long MudancaSegundos = 0, MudancaNanos = 0;
    bool operator==(const MarcaArquivoImportacao&) const = default;
};
// No when the file cannot be examined.
bool MarcaDoArquivo(const std::filesystem::path& caminho, MarcaArquivoImportacao& marca);

// ---- the run
struct CelulaResultado {
    bool Numero = false;
    double Valor = 0;
    std::string Texto;
};
// One listed row of the result sheet.
struct LinhaResultado {
    std::vector<CelulaResultado> Valores;  // columns 1 up to the one before "ERRO"
    int Mensagem = 0;
    int Coluna = 0;  // the cell struck through
    std::string Erro;   // "<-- " and the message text
    std::string Linha;  // "Linha n do arquivo .TXT"
};

enum class FimImportacao {
    Importado,      // copied into the company
    NadaImportado,  // 5187: No to the summary or the company not available
    SemAceitos,     // 202 (1189 for entries)
    Recusado,       // 5180: not a text file of the expected code page
    Ausente,        // 21
    Parado,         // 1213
    Excesso,        // 75: more rejected rows than the report limit
    MesFechado,     // 1461 or 1460 for the run's first month (the guard's message)
    CamposFaltando, // 75 with the list of the missing codes
    Falha,          // an error of the database: reported, nothing written
    Alterado,       // 5320: the file was rewritten while it was read
    Ocupada,        // the company's writer lock held by another station (5293 or 5294 shown)
};

struct ResultadoImportacao {
    FimImportacao Fim = FimImportacao::Falha;
    bool Confirmado = false;  // the summary was reached
    std::vector<LinhaResultado> Linhas;
    std::string Resumo;
    long LinhasLidas = 0;
    long Aceitos = 0;
    long Gravados = 0;
};

// Hooks of the run: `Continua` is asked before every line (no: the person stopped it);
// `AposGravacao` is called after each record copied into the company (tests inject failures).
// `Parar`: the run's stop flag while it waits for the company's writer lock (none: the run does
// not wait, another station's lock refuses it at once).
// `Marca` stands in for `MarcaDoArquivo` (tests reach the copy's own check of what it stored
// with a rewrite the mark does not see).
struct ControleImportacao {
    std::function<bool()> Continua;
    std::function<void(long)> AposGravacao;
    std::function<bool(const std::filesystem::path&, MarcaArquivoImportacao&)> Marca;
    const bool* Parar = nullptr;
};

// The run takes the company's writer lock from its first line to its end. Text 1 of the
// parameters is the file; the options 27, 28, 29, 33, 34, 46 and 47 and
// the period's serials are read from them. Shows the run's messages.
ResultadoImportacao ImportaArquivo(Sessao& sessao, const ModeloImportacao& modelo, const ParametrosRelatorio& parametros,
                                   ControleImportacao* controle = nullptr);

// The result sheet (sheet 2): headings, the listed rows in "Courier New" 8 with the cell of the
// rejection struck through in red, or "Arquivo TXT está 100% correto" after a confirmed run
// without rejections. Answers the row count.
int EscreveResultadoImportacao(planilha::Pasta& pasta, int tipo, const ResultadoImportacao& resultado);

}  // namespace ledra
