#pragma once
// The text-file viewer's rules ("Arquivo Texto"): which file is shown, how it is read and written
// back, when the person is asked to save, and what the status bar counts. The window shows the
// text and forwards its tools and keys here.
//
// A file is written back as the plain file it was read from: a file that is valid UTF-8 and holds
// a byte above 127, or starts with a byte-order mark, stays UTF-8 (with its mark when it had one);
// any other file, a pure-ASCII or a new one included, is Windows-1252, the code page of the text
// files the system writes. The line end is the file's first one (CR LF or LF), CR LF for a file
// without any. A character the file's code page cannot hold stops the save (message 23): nothing
// is written.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

inline constexpr int kIdVisualizadorTexto = 181;
inline constexpr const char* kPrefixoTituloTexto = "Arquivo Texto - [";
inline constexpr const char* kArquivoTextoNovo = "Textos\\NovoArq.Txt";
// "Página" counts pages of a continuous form.
inline constexpr long kLinhasPorPagina = 66;

enum class CodificacaoTexto { Windows1252, Utf8, Utf8ComMarca };

struct FormatoArquivoTexto {
    CodificacaoTexto codificacao = CodificacaoTexto::Windows1252;
    std::string fimLinha = "\r\n";
    bool operator==(const FormatoArquivoTexto&) const = default;
};

// A file's bytes as the viewer shows them: UTF-8 with "\n" between lines, and its format.
struct TextoDecodificado {
    std::string texto;
    FormatoArquivoTexto formato;
};
TextoDecodificado DecodificaArquivoTexto(std::string_view bytes);

// The text (lines separated by "\n") as the bytes of a file of that format; nothing when a
// character cannot be held by its code page.
std::optional<std::string> CodificaArquivoTexto(std::string_view texto, const FormatoArquivoTexto& formato);

// The status bar's place of the insertion point, from the block (line) and the column in it,
// both counted from 0: page, line on the page and column, counted from 1.
struct PosicaoTexto {
    long pagina = 1, linha = 1, coluna = 1;
};
PosicaoTexto PosicaoNoTexto(long bloco, long coluna);

// Whether a key pressed in the text marks it changed: only keys with neither Shift, Ctrl nor Alt
// (shift bits 1, 2, 4), and of those neither Insert (it switches overwriting), Home, End, the page
// keys, the arrows nor the modifier keys themselves. Key numbers are the Windows ones.
bool TeclaAlteraTexto(int codigoTecla, int shift);
// Insert with no modifier switches inserting and overwriting.
bool TeclaTrocaSobrescrita(int codigoTecla, int shift);

class VisualizadorTexto {
public:
    // The viewer's load: the new file "Textos\NovoArq.Txt" of the product data folder (its folder
    // made when missing; the file itself is not read), the user's level for the viewer, nothing
    // changed.
    explicit VisualizadorTexto(Sessao& sessao);

    const std::string& ArquivoTexto() const { return arquivo_; }
    // "Arquivo Texto - [" + the file's name + "]".
    std::string Titulo() const;
    int NivelAcesso() const { return nivel_; }
    // Only full rights write: at consultation level nothing is ever saved.
    bool PodeSalvar() const;
    bool TextoAlterado() const { return alterado_; }
    void MarcaAlterado() { alterado_ = true; }
    const FormatoArquivoTexto& Formato() const { return formato_; }

    using TextoAtual = std::function<std::string()>;

    // The save question, before an Open and at closing: with full rights and a changed text,
    // message 5660 naming the file ("NovoArq.Txt"); on Yes the text is saved to the current file.
    // True when the caller goes on: nothing to ask, No (nothing saved) or Yes with the text
    // written. False on Cancel and when the save failed (message 23 shown, the text stays
    // changed), so that the closing or the Open is given up and the edits are kept.
    bool PerguntaSalvar(const TextoAtual& texto);

    // Open: the save question, the file dialog of the text files and the missing-file test
    // (message 24). With a file chosen, it becomes the current file and is read under the wait
    // notice "Lendo Arquivo Texto..."; a file that cannot be read shows message 21 with its path
    // and gives the empty text. Returns the text to show, or nothing when nothing was opened.
    std::optional<std::string> Abre(const TextoAtual& texto);

    // Save As: the save dialog proposing the current file; the chosen file becomes the current
    // one and the text is written to it in the current format. A failure shows message 23 and
    // leaves the text changed. True when written.
    bool SalvaComo(const TextoAtual& texto);

    // Reads a file as the viewer does (without the wait notice): its text, or nothing (message 21).
    std::optional<std::string> Le(const std::string& caminho);
    // Writes the text to the current file in its format; false on any failure (no message).
    bool Grava(const std::string& texto);

private:
    Sessao& s_;
    std::string arquivo_;
    int nivel_ = 0;
    bool alterado_ = false;
    FormatoArquivoTexto formato_;
};

}  // namespace ledra
