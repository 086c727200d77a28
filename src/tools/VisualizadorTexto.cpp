/*
 * Converts between the bytes of a text file and the UTF-8 text with LF line ends that the window
 * edits, and runs the open and save steps around that conversion. Abre first settles pending edits
 * through PerguntaSalvar, then makes the chosen file current and hands it to Le, which records its
 * format in formato_. Grava later encodes with that same format, so a save depends on the last Le.
 * PerguntaSalvar and SalvaComo both write through Grava and set alterado_ back when it fails, so
 * unsaved edits stay marked.
 */
#include "tools/VisualizadorTexto.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Direitos.h"
#include "data/Arquivos.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "shell/Aguarde.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
constexpr int kMensagemNaoAbriu = 21;
constexpr int kMensagemNaoGravou = 23;
constexpr int kMensagemSalvar = 5660;  // the save question naming the text file

// The cast matters because plain char may be signed: a byte such as 0xE9 would then be negative
// and not count as above 127.
bool TemByteAlto(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 127) return true;
    return false;
}

}  // namespace

TextoDecodificado DecodificaArquivoTexto(std::string_view bytes) {
    TextoDecodificado r;
    const std::size_t lf = bytes.find('\n');
    // The test lf > 0 keeps bytes[lf - 1] inside the buffer when the file starts with LF. In
    // "a\r\nb" lf is 2 and the byte before it is CR, giving CR LF; "a\nb" gives LF.
    r.formato.fimLinha = lf == std::string_view::npos || (lf > 0 && bytes[lf - 1] == '\r') ? "\r\n" : "\n";

    const bool marca = bytes.substr(0, kMarcaUtf8.size()) == kMarcaUtf8;
    std::string texto;
    // Validity is tested on the whole content, so a single bad sequence sends the file to
    // Windows-1252. An "é" stored as C3 A9 passes as UTF-8, while a lone E9 followed by a space
    // does not.
    if (texto::Utf8Valido(bytes) && (marca || TemByteAlto(bytes))) {
        r.formato.codificacao = marca ? CodificacaoTexto::Utf8ComMarca : CodificacaoTexto::Utf8;
        texto.assign(bytes.substr(marca ? kMarcaUtf8.size() : 0));
    } else {
        r.formato.codificacao = CodificacaoTexto::Windows1252;
        texto = texto::DeWindows1252(bytes);
    }
    // Lines are separated by "\n" inside; CR LF comes back at the save when it is the file's.
    r.texto.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text as a character.
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        r.texto.push_back(texto[i]);
    }
    return r;
}

std::optional<std::string> CodificaArquivoTexto(std::string_view texto, const FormatoArquivoTexto& formato) {
    std::string linhas;
    // The extra sixteenth is room for the CRs to be added; a text with shorter lines still works,
    // with a reallocation.
    linhas.reserve(texto.size() + texto.size() / 16);
    for (char c : texto) {
        if (c == '\n') linhas += formato.fimLinha;
        else linhas.push_back(c);
    }
    if (formato.codificacao != CodificacaoTexto::Windows1252) {
        if (!texto::Utf8Valido(linhas)) return std::nullopt;
        if (formato.codificacao == CodificacaoTexto::Utf8ComMarca) linhas.insert(0, kMarcaUtf8);
        return linhas;
    }
    std::string bytes;
    bytes.reserve(linhas.size());
    for (char32_t c : texto::ParaCodigos(linhas)) {
        // A negative result means the code page has no byte for the character. Giving up here
        // returns no partial bytes, so Grava stops before it reaches the file.
        const int b = texto::ByteWindows1252(c);
        if (b < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

PosicaoTexto PosicaoNoTexto(long bloco, long coluna) {
    if (bloco < 0) bloco = 0;
    if (coluna < 0) coluna = 0;
    return {bloco / kLinhasPorPagina + 1, bloco % kLinhasPorPagina + 1, coluna + 1};
}

bool TeclaAlteraTexto(int codigoTecla, int shift) {
    if (shift != 0) return false;
    switch (codigoTecla) {
        case 16: case 17: case 18:          // Shift, Ctrl and Alt themselves
        case 33: case 34: case 35: case 36:  // the page keys, End, Home
        case 37: case 38: case 39: case 40:  // the arrows
        case 45:                             // Insert
            return false;
        default: return true;
    }
}

bool TeclaTrocaSobrescrita(int codigoTecla, int shift) { return codigoTecla == 45 && shift == 0; }

// ---- the viewer -----------------------------------------------------------------------------------

VisualizadorTexto::VisualizadorTexto(Sessao& sessao) : s_(sessao) {
    // The level is read once, here, and PodeSalvar relies on it for the life of the object.
    nivel_ = AcessoOpcao(s_, kIdVisualizadorTexto);
    arquivo_ = ResolveCaminho(s_.PastaDados, kArquivoTextoNovo).string();
    // The folder of the new file is made when missing (never beside the program without a data root).
    if (!s_.PastaDados.empty()) {
        // With an error_code a file system failure does not throw, so the viewer still opens;
        // Grava tries to make the folder again.
        std::error_code ec;
        fs::create_directories(fs::path(arquivo_).parent_path(), ec);
    }
}

std::string VisualizadorTexto::Titulo() const {
    const std::size_t barra = arquivo_.find_last_of("\\/");
    return std::string(kPrefixoTituloTexto) + (barra == std::string::npos ? "" : arquivo_.substr(barra + 1)) + "]";
}

bool VisualizadorTexto::PodeSalvar() const { return nivel_ == AcessoTotal; }

bool VisualizadorTexto::PerguntaSalvar(const TextoAtual& texto) {
    if (!PodeSalvar() || !alterado_) return true;
    const std::size_t barra = arquivo_.find_last_of("\\/");
    const std::string nome = barra == std::string::npos ? arquivo_ : arquivo_.substr(barra + 1);
    // Without a message service the answer counts as No: the caller goes on and nothing is
    // written.
    const int resposta = s_.Mensagens ? s_.Mensagens->MostraMensagem(kMensagemSalvar, nome) : RespostaNao;
    // "Cancelar" (or Esc, or the box closed) keeps the window and its text; only "Não" goes on
    // without saving.
    if (resposta == RespostaCancelar) return false;
    if (resposta != RespostaSim) return true;
    alterado_ = false;
    // An empty callback stands for an empty text, which would be written over the file, so callers
    // need to pass a real one.
    if (Grava(texto ? texto() : std::string())) return true;
    alterado_ = true;
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemNaoGravou);
    return false;
}

std::optional<std::string> VisualizadorTexto::Abre(const TextoAtual& texto) {
    // After a No, alterado_ stays set until a file is really chosen, so dismissing the file dialog
    // leaves the edits still marked as unsaved.
    if (!PerguntaSalvar(texto)) return std::nullopt;
    const std::string caminho = EscolheArquivoModelo(s_, true, "", "TXT");
    if (caminho.empty() || ArquivoFalta(s_, caminho)) return std::nullopt;
    // The file under the name it has on disk (the dialog's answer may differ in case).
    arquivo_ = ResolveCaminho(caminho).string();
    s_.TextoAguarde = "Lendo Arquivo Texto...";
    MostraAguarde(s_, 8);
    // Le catches standard exceptions while reading and returns nothing instead, so the notice is
    // also ended after such a failure.
    std::optional<std::string> lido = Le(arquivo_);
    MostraAguarde(s_, 0);
    alterado_ = false;
    // A failed read becomes an empty text rather than nothing, because nothing tells the caller
    // that no file was opened and the shown text stays.
    return lido ? std::move(lido) : std::optional<std::string>(std::string());
}

bool VisualizadorTexto::SalvaComo(const TextoAtual& texto) {
    if (!PodeSalvar()) return false;
    const std::string caminho = EscolheArquivoModelo(s_, false, arquivo_, "TXT");
    if (caminho.empty()) return false;
    // A "/" typed in the name comes back as a folder that does not exist: said, the text kept.
    if (RecusaNomeArquivo(s_, caminho)) return false;
    // The path changes before the write and is kept if the write fails, so a later Yes in
    // PerguntaSalvar goes to the newly chosen file. formato_ is untouched: a copy of a UTF-8 file
    // stays UTF-8.
    arquivo_ = ResolveCaminho(caminho).string();
    alterado_ = false;
    if (Grava(texto ? texto() : std::string())) return true;
    // The edits were not written: the closing asks again.
    alterado_ = true;
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemNaoGravou);
    return false;
}

std::optional<std::string> VisualizadorTexto::Le(const std::string& caminho) {
    // Resetting first means a failed read leaves the defaults, not the previous file's format.
    // Since Grava encodes with this member, reading another file here also changes how the current
    // one is written.
    formato_ = {};
    try {
        const fs::path real = ResolveCaminho(caminho);
        std::error_code ec;
        if (fs::is_regular_file(real, ec)) {
            std::ifstream in(real, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A stream that could not be opened has its fail bit set and is neither good nor at
            // the end, so it falls through to the message. An empty file passes and gives an empty
            // text.
            if (in.good() || in.eof()) {
                TextoDecodificado d = DecodificaArquivoTexto(bytes);
                formato_ = d.formato;
                return std::move(d.texto);
            }
        }
    } catch (const std::exception&) {
    }
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemNaoAbriu, caminho);
    return std::nullopt;
}

bool VisualizadorTexto::Grava(const std::string& texto) {
    try {
        // Encoding comes before any work on the disk, so a character that does not fit leaves the
        // existing file as it was.
        const std::optional<std::string> bytes = CodificaArquivoTexto(texto, formato_);
        if (!bytes) return false;
        const fs::path real = ResolveCaminho(arquivo_);
        // The new file's folder may have gone since the load.
        if (!s_.PastaDados.empty() && real.parent_path() == ResolveCaminho(s_.PastaDados, kArquivoTextoNovo).parent_path()) {
            // Only the new file's own folder is made again; for a path chosen elsewhere no folder
            // is created here.
            std::error_code ec;
            fs::create_directories(real.parent_path(), ec);
        }
        return texto::GravaArquivoBytes(real, *bytes);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace ledra
