#pragma once
// The writer of the authority's record files (the SPED files: ECD, ECF, FCONT, and the MANAD in
// its own line form): one record per line, its fields separated by "|", ended by CR LF, in
// ISO-8859-1; 64-bit counts per record kind; the closing record of each block (x990) and block 9
// (9001, 9900 per kind, 9990, 9999); fields that carry the file's line total (I030, J900) filled
// in at the end.
//
// The lines stream into a work file in the destination's folder (already unlinked, so nothing is
// left behind by a crash); Conclui copies it once into a temporary file beside the destination,
// putting the total into its slots by position, and renames that file over the destination. A
// failed or stopped run (Descarta, or the destructor) leaves no file under the destination's name
// and an earlier file of that name as it was. Nothing of the file is held whole in memory.
//
// The routines below the writer (field cleaning, number and date forms, the counts) stand alone,
// so the fixed-width files and the MANAD use them without the writer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text/Codificacao.h"

namespace ledra::sped {

// How a line is framed: "|REG|f1|f2|" (ECD, ECF, FCONT) or "REG|f1|f2" (MANAD).
enum class FormaLinha { Delimitada, SemBarrasExternas };
// The 9900 line: "|9900|REG|QTD|" (ECD) or "|9900|REG|QTD|||" (ECF: two empty fields).
enum class Forma9900 { TresCampos, CincoCampos };
// The code page of the text fields: ISO-8859-1 (the SPED files) or Windows-1252 (the MANAD).
enum class CodigoPagina { Iso88591, Windows1252 };

// ---- texts of a field
// Every "|" and every control character (below 32, 127, U+0080 to U+009F) replaced by one blank;
// the rest as it stands (UTF-8 in, UTF-8 out). Without `barras` the "|" stays (fixed-width files).
std::string LimpaCampo(std::string_view texto, bool barras = true);
// Whether a text reaches the file as nothing: empty once cleaned (LimpaCampo) and trimmed. The
// checks of required names and histories judge the text as the file writes it.
bool VazioNoArquivo(std::string_view texto);
// Whether a text has a character that ISO-8859-1 lacks (written "?", as "€" or an emoji).
bool ForaDeIso88591(std::string_view texto);
// The same for the file's code page (Windows-1252 carries "€", not an emoji).
bool ForaDaPagina(std::string_view texto, CodigoPagina pagina);
// The field as written: cleaned and encoded in ISO-8859-1 (see texto::ParaIso88591) or in
// Windows-1252 ("?" for a character the code page lacks), appended.
void AcrescentaCampo(std::string& destino, std::string_view texto, CodigoPagina pagina = CodigoPagina::Iso88591);

// ---- numbers and dates
// An amount with two decimals, a decimal comma, no thousands mark: 1234.5 -> "1234,50". The
// value is written as given (the callers pass absolute values where the layout wants no sign).
std::string Valor(double valor);
// DDMMYYYY.
std::string Data(int dia, int mes, int ano);
// The first and the last day of a month, DDMMYYYY (the last day follows leap years).
std::string PrimeiroDia(int mes, int ano);
std::string UltimoDia(int mes, int ano);

// ---- counts per record kind
// Kinds are kept in the order their block first appeared and, within a block (the kind's first
// character), in ascending kind order, which is the order of the 9900 lines.
class ContagemRegistros {
public:
    void Soma(std::string_view registro, long long quantidade = 1);
    long long Quantidade(std::string_view registro) const;
    long long TotalBloco(char bloco) const;
    long long Total() const;
    // (kind, count) of every kind with a count above 0, in the order of the 9900 lines.
    std::vector<std::pair<std::string, long long>> EmOrdem() const;
    void Limpa() { itens_.clear(); blocos_.clear(); }

private:
    struct Item {
        std::string registro;
        long long quantidade = 0;
    };
    Item& Procura(std::string_view registro);
    std::vector<Item> itens_;
    std::string blocos_;  // block letters in order of first appearance
    std::size_t ultimo_ = 0;
};

class EscritorSped {
public:
    explicit EscritorSped(FormaLinha forma = FormaLinha::Delimitada, Forma9900 forma9900 = Forma9900::TresCampos,
                          CodigoPagina pagina = CodigoPagina::Iso88591);
    ~EscritorSped();
    EscritorSped(const EscritorSped&) = delete;
    EscritorSped& operator=(const EscritorSped&) = delete;

    // Creates the work file in the destination's folder. False (Erro() tells why) when it cannot.
    bool Abre(const std::filesystem::path& destino);

    // One line: Inicia with its kind, then its fields in order, then Termina (which writes it and
    // counts it). Campo cleans and encodes its text; the others write digits only.
    EscritorSped& Inicia(std::string_view registro);
    EscritorSped& Campo(std::string_view texto);
    EscritorSped& Campo(const std::string& texto) { return Campo(std::string_view(texto)); }
    EscritorSped& Campo(const char* texto) { return Campo(std::string_view(texto)); }
    EscritorSped& ValorCampo(double valor);  // sped::Valor of the value
    EscritorSped& Numero(long long numero);
    // A field that receives the file's line total when the file is concluded.
    EscritorSped& CampoTotal();
    void Termina();
    // A line copied as it stands (bytes already encoded and framed, without its line end), counted
    // under `registro`. With `campoTotal` above 0 the file's line total replaces that field (the
    // kind being field 1); a line with too few bars is copied unchanged.
    void LinhaCopiada(std::string_view registro, std::string_view linha, int campoTotal = 0);

    // The block's closing line (x990) with the block's line count, itself included.
    void FechaBloco(char bloco);
    // Block 9: 9001, one 9900 per kind present, the four 9900 of block 9, 9990 and 9999.
    void GravaBloco9();
    // The file's lines so far (after GravaBloco9, the file's total).
    long long TotalLinhas() const { return contagem_.Total(); }
    const ContagemRegistros& Contagem() const { return contagem_; }

    // Puts the file in place (see above). False on a failure: no file under the destination's name.
    bool Conclui();
    // Gives the run up: the work file and any temporary file are removed.
    void Descarta();

    bool Falhou() const { return falhou_; }
    const std::error_code& Erro() const { return erro_; }
    const std::filesystem::path& Destino() const { return destino_; }

    // A write failure after this many bytes of lines (tests of the failure path).
    void SimulaFalhaApos(long long bytes) { limiteFalha_ = bytes; }

private:
    bool EscreveTrabalho(std::string_view bytes);
    bool Falha(int e);
    FormaLinha forma_;
    Forma9900 forma9900_;
    CodigoPagina pagina_;
    std::filesystem::path destino_;
    int fd_ = -1;
    std::string buffer_;
    long long posicao_ = 0;  // bytes of lines so far (the work file's size once flushed)
    std::vector<long long> marcas_;  // offsets where the total goes
    std::string linha_;
    std::string registro_;
    bool primeiroCampo_ = true;
    ContagemRegistros contagem_;
    bool falhou_ = false;
    std::error_code erro_;
    long long limiteFalha_ = -1;
};

}  // namespace ledra::sped
