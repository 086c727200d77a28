/*
 * Writes two kinds of Windows-1252 text with CR LF line ends: an error report that stays open in
 * the session, and a list that grows by whole blocks and is opened anew for each one. The report
 * has to be opened with AbreRelatorioErros before lines are written; after closing, the object
 * remains in the session and writing to it throws EBADF. PrimeiraLinhaVisivel depends on the blank
 * line that AcrescentaBloco puts between blocks.
 */
#include "data/RelatorioErros.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/Textos.h"
#include "data/Abertura.h"

#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {
namespace fs = std::filesystem;

RelatorioErros::~RelatorioErros() { Fecha(); }

void RelatorioErros::Abre(const fs::path& caminho) {
    Fecha();
    // "wb" empties an existing report and keeps the "\r\n" bytes as given. The members are set
    // only after success, so a failed open leaves the object closed.
    std::FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) throw texto::ErroSistema("Não foi possível criar o relatório de erros", caminho.string(), errno);
    arquivo_ = f;
    caminho_ = caminho;
}

void RelatorioErros::GravaLinha(std::string_view texto) {
    if (!arquivo_) throw texto::ErroSistema(std::error_code(EBADF, std::generic_category()), "O relatório de erros está fechado");
    // One call, one line: a line break inside the text would split it.
    std::string linha(texto);
    for (char& c : linha)
        if (c == '\r' || c == '\n') c = ' ';
    std::string bytes = texto::ParaWindows1252(linha);
    bytes += "\r\n";
    // Flushed at every line, so a failed write is reported for the line that caused it and earlier
    // lines do not sit in the buffer.
    if (std::fwrite(bytes.data(), 1, bytes.size(), arquivo_) != bytes.size() || std::fflush(arquivo_) != 0)
        throw texto::ErroSistema("Não foi possível gravar o relatório de erros", caminho_.string(), errno ? errno : EIO);
}

void RelatorioErros::Fecha() {
    if (arquivo_) {
        std::fclose(arquivo_);
        arquivo_ = nullptr;
    }
}

fs::path CaminhoRelatorioErros(const Sessao& sessao) {
    return ResolveCaminho(sessao.PastaDados, "Fonte" + Format(sessao.FonteAtual, "000") + "\\Relatorio de Erros.Txt");
}

void AbreRelatorioErros(Sessao& sessao, const std::string& caminho) {
    fs::path arquivo = caminho.empty() ? CaminhoRelatorioErros(sessao) : ResolveCaminho(caminho);
    // The object is reused rather than replaced, so whoever else shares the pointer follows to the
    // new file.
    if (sessao.ArquivoErros)
        sessao.ArquivoErros->Fecha();
    else
        sessao.ArquivoErros = std::make_shared<RelatorioErros>();
    sessao.ArquivoErros->Abre(arquivo);
}

void GravaLinhaErros(Sessao& sessao, std::string_view texto) {
    if (!sessao.ArquivoErros)
        throw texto::ErroSistema(std::error_code(EBADF, std::generic_category()), "O relatório de erros está fechado");
    sessao.ArquivoErros->GravaLinha(texto);
}

void GravaMensagemErros(Sessao& sessao, int numero, const std::string& t1, const std::string& t2,
                        const std::string& t3) {
    std::string texto = sessao.Mensagens ? sessao.Mensagens->TextoMensagem(numero, t1, t2, t3)
                                         : MontaTextoMensagem(numero, t1, t2, t3);
    GravaLinhaErros(sessao, texto);
}

void FechaRelatorioErros(Sessao& sessao) {
    if (sessao.ArquivoErros) sessao.ArquivoErros->Fecha();
}

void MostraRelatorioErros(Sessao& sessao, const std::string& caminho) {
    // Set even when there is no viewer. A path given by the caller is stored as it came, without
    // ResolveCaminho.
    sessao.RetornoSelecao = caminho.empty() ? CaminhoRelatorioErros(sessao).string() : caminho;
    if (sessao.VisorErros) sessao.VisorErros->MostraVerErros(sessao);
}

// ---------------------------------------------------------------- the list of batch 995

fs::path CaminhoLogRetencao(const Sessao& sessao, int empresa) {
    return ResolveCaminho(PastaEmpresa(sessao, empresa), kArquivoLogRetencao);
}

namespace {

// Closes the descriptor whatever happens after it was opened.
struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void AcrescentaBloco(const fs::path& caminho, const std::vector<std::string>& linhas) {
    // Read access is needed as well, for the pread of the last byte below.
    Descritor d{::open(caminho.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (d.fd < 0) throw texto::ErroSistema("Não foi possível gravar o arquivo", caminho.string(), errno);
    std::string bytes;
    // What the file ends with: nothing (a new file), a line end, or a line without one.
    const off_t fim = ::lseek(d.fd, 0, SEEK_END);
    if (fim < 0) throw texto::ErroSistema("Não foi possível gravar o arquivo", caminho.string(), errno);
    if (fim > 0) {
        char ultimo = 0;
        if (::pread(d.fd, &ultimo, 1, fim - 1) != 1)
            throw texto::ErroSistema("Não foi possível ler o arquivo", caminho.string(), errno ? errno : EIO);
        // Ends an unfinished last line first; the next statement adds the blank separator. A file
        // ending in "abc" gets two line ends, one ending in "abc\r\n" gets one, and an empty file
        // none.
        if (ultimo != '\n') bytes += "\r\n";
        bytes += "\r\n";
    }
    for (const std::string& l : linhas) {
        std::string linha = l;
        for (char& c : linha)
            if (c == '\r' || c == '\n') c = ' ';
        bytes += texto::ParaWindows1252(linha);
        bytes += "\r\n";
    }
    // One write: with O_APPEND the block lands whole at the end, after any other station's.
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    // Usually passes once; after a short write it goes on from the first byte not yet written, and
    // an interrupted call is repeated.
    while (resta > 0) {
        const ssize_t n = ::write(d.fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw texto::ErroSistema("Não foi possível gravar o arquivo", caminho.string(), errno);
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    // Closed by hand because the destructor ignores the result, and a write error may surface only
    // here. fd becomes -1 on both paths, or the destructor would close the same number again.
    if (::close(d.fd) != 0) {
        d.fd = -1;
        throw texto::ErroSistema("Não foi possível gravar o arquivo", caminho.string(), errno);
    }
    d.fd = -1;
}

std::size_t PrimeiraLinhaVisivel(const fs::path& caminho, const std::vector<std::string>& linhas) {
    // Any other file is shown from its first line; letter case in the name does not matter.
    if (texto::Minusculas(caminho.filename().string()) != texto::Minusculas(kArquivoLogRetencao)) return 0;
    // The blocks are apart by a blank line, and no line of a block is blank.
    for (std::size_t i = linhas.size(); i > 0; --i)
        if (TiraEspacos(linhas[i - 1]).empty() && i < linhas.size()) return i;
    return 0;
}

}  // namespace ledra
