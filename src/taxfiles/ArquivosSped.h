#pragma once
// What the FCONT derivation and the merge of SPED files share: the work table that puts the lines
// of a file in a new order, the fields of an input line read between its bars, the file names of
// their windows (the chosen name normalised, the names checked before a run), and the report of a
// run's counters and failures.
//
// Both runs work on the input's bytes (ISO-8859-1, one byte per character) and write them back
// unchanged; nothing is decoded but what a run must compare or add.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

namespace sped {

// ---- the work table: rows in ascending key order, keys compared without regard to case (ASCII
// and the accented Latin letters of ISO-8859-1), rows of equal keys in the order they were stored.
class TabelaSped {
public:
    using Linhas = std::multimap<std::string, std::string>;
    // Stores a row.
    void Acrescenta(std::string_view chave, std::string linha);
    // Stores a row unless one with that key exists; false when it did (nothing stored).
    bool AcrescentaUnica(std::string_view chave, std::string linha);
    // The line of the first row with that key; null when none.
    std::string* Procura(std::string_view chave);
    // Rows from the first whose key is not below `chave`.
    Linhas::const_iterator APartirDe(std::string_view chave) const;
    Linhas::const_iterator begin() const { return linhas_.begin(); }
    Linhas::const_iterator end() const { return linhas_.end(); }
    std::size_t size() const { return linhas_.size(); }
    void Limpa() { linhas_.clear(); }

    // The key as the table compares it.
    static std::string Dobra(std::string_view chave);

private:
    Linhas linhas_;
};

// ---- fields of a line: field n is the text between the n-th and the (n+1)-th bar, so field 1
// is the kind of a "|"-framed line. Empty when the line has fewer bars.
std::string_view CampoSped(std::string_view linha, int n);
// Position of the n-th bar (1-based), npos when the line has fewer.
std::size_t BarraSped(std::string_view linha, int n);
// The line with field n replaced (unchanged when it has fewer than n + 1 bars).
std::string TrocaCampoSped(std::string_view linha, int n, std::string_view texto);
// The kind of a line: field 1 of a line that begins with "|", characters 2 to 5 otherwise.
std::string TipoLinhaSped(std::string_view linha);
// An amount of a line: its first comma is the decimal point, read as far as it forms a number.
double NumeroSped(std::string_view texto);

// ---- the stretches of an input that a run copies again while writing, instead of holding their
// lines, so that its memory is bounded by what it must compare and not by the input.
// A line without its end (LF, or CR LF); `bytes` is what it took of the file, its end included.
bool LeLinhaSped(std::istream& in, std::string& linha, std::streamoff& bytes);
// A running hash (FNV-1a, 64 bits) of a stretch's lines, each with its end: the copy checks that
// the bytes it copies are those the reading judged, also where the input changed in place at the
// same length (a digit changed, two records joined).
inline constexpr std::uint64_t kHashTrechoVazio = 14695981039346656037ull;
void MisturaLinhaSped(std::uint64_t& hash, std::string_view linha);
// Bytes [de, ate) of an input, whole lines, and the hash of its lines as the reading took them.
struct TrechoSped {
    std::streamoff de = 0, ate = 0;
    std::uint64_t hash = kHashTrechoVazio;
};
// The line read at bytes [de, ate) joins the last stretch when it follows it, or begins one.
void AcrescentaTrechoSped(std::vector<TrechoSped>& trechos, std::streamoff de, std::streamoff ate, std::string_view linha);

// ---- the runs' report to their windows
struct AcompanhamentoSped {
    // A counter of the progress frame (1 to 5) and its value; the window repaints at its cadence.
    std::function<void(int contador, long long valor)> Contador;
};

// ---- names of the windows' files
enum class JanelaSped { Agrupa, Fcont };
// The name a file dialog returned, as the windows keep it: "" when nothing new was chosen (empty,
// or the initial name again without regard to case); the character after the first "." in upper
// case, any other extension than "txt" replaced by "Txt" (".doc" -> ".Txt"), ".Txt" added to a
// name without a dot, the text from the first ";" dropped, a final "." dropped.
std::string NormalizaNomeEscolhido(std::string escolhido, const std::string& inicial);
// The folder the dialog opens in next, from a normalised name ("" keeps the current one).
std::string PastaDoNome(const std::string& nome);
// The windows' own file dialog ("Textos do Usuário", text files): open or save, the initial name;
// answers the normalised name or "" (cancelled, nothing new). `pasta` is where the dialog opens
// (the company folder the first time) and follows the chosen file.
std::string EscolheArquivoTexto(Sessao& sessao, bool abrir, const std::string& inicial, std::string& pasta);
// The boxes as typed (prompts included): fills `nomes` (1-based like the boxes, index 0 unused;
// empty for a missing box) and answers whether the run may start. Each missing required box has
// its own "ATENÇÃO" box, then a destination that is an origin (also through a link, a relative
// path or a case difference) is refused naming the origin.
bool VerificaNomesArquivos(Sessao& sessao, JanelaSped janela, const std::vector<std::string>& caixas,
                           std::vector<std::string>& nomes);
// The same file under two names: equivalent paths for files that exist, otherwise the resolved
// names compared without regard to case.
bool MesmoArquivoSped(const std::filesystem::path& a, const std::filesystem::path& b);

// The box "ERRO NO PROCESSO" of a run that broke off.
void MostraErroProcessoSped(Sessao& sessao, int numero, const std::string& descricao);

}  // namespace sped
}  // namespace ledra
