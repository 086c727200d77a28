#pragma once
// The error report: long processes write each problem they meet as one line of a text file of
// the active company ("Relatorio de Erros.Txt" in its folder) and offer to show it when they end.
// A run opens the report afresh (the previous run's lines are gone), writes its lines, and closes
// it; the person may then look at it in the error viewer.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

// The report file open for writing. Windows-1252, one line per write ending in CR LF; every line
// reaches the file as it is written, so the viewer and a crash see all lines written so far.
class RelatorioErros {
public:
    RelatorioErros() = default;
    ~RelatorioErros();
    RelatorioErros(const RelatorioErros&) = delete;
    RelatorioErros& operator=(const RelatorioErros&) = delete;

    // Creates the file anew (an existing one is emptied). Throws std::system_error on failure.
    void Abre(const std::filesystem::path& caminho);
    // One line: line breaks inside the text become blanks. Throws std::system_error when the
    // report is not open or the write fails.
    void GravaLinha(std::string_view texto);
    void Fecha();
    bool Aberto() const { return arquivo_ != nullptr; }
    const std::filesystem::path& Caminho() const { return caminho_; }

private:
    std::FILE* arquivo_ = nullptr;
    std::filesystem::path caminho_;
};

// The error-report viewer `verErros`, shown modally; it shows the file named in
// `Sessao::RetornoSelecao`.
class VisorRelatorioErros {
public:
    virtual ~VisorRelatorioErros() = default;
    virtual void MostraVerErros(Sessao& sessao) = 0;
};

// The active company's report: `PastaDados` "Fonte" + company "000" + "Relatorio de Erros.Txt".
std::filesystem::path CaminhoRelatorioErros(const Sessao& sessao);

// Opens the report of a run into `Sessao::ArquivoErros` (the default path when `caminho` is
// empty), closing one left open. Errors reach the caller (a company folder that does not exist,
// a file that cannot be written).
void AbreRelatorioErros(Sessao& sessao, const std::string& caminho = "");

// Writes one line to the open report. Errors reach the caller (no report open, a failed write).
void GravaLinhaErros(Sessao& sessao, std::string_view texto);

// Writes the text of message `numero` with its three texts as one line to the open report.
void GravaMensagemErros(Sessao& sessao, int numero, const std::string& t1 = "", const std::string& t2 = "",
                        const std::string& t3 = "");

// Closes the open report; nothing happens when none is open.
void FechaRelatorioErros(Sessao& sessao);

// Shows a report in the error viewer (the active company's when `caminho` is empty): the path
// goes into `Sessao::RetornoSelecao` and the viewer is shown modally; returns when it closes.
void MostraRelatorioErros(Sessao& sessao, const std::string& caminho = "");

// ---- the log of the entries of batch 995 held by a way back

// What a closing made again brings back of the entries a way back held (and what was held) is
// logged in a file of its own in the company's folder, which no run starts afresh: each block is
// added at its end, so an elimination, a diagnosis or a later closing leaves every earlier block
// readable. The name is the one the list of entries to type again had in versions before the
// hold, so that a person finds the old lists and the log in one place; it keeps that name for good,
// though the file lists nothing to type again now: people look for it by it, and nothing renames
// it or sets it aside (only the old record beside it, " - registro AAAA.Txt", is set aside).
inline constexpr const char* kArquivoLogRetencao = "Lote 995 a digitar de novo.Txt";

// The log file of company `empresa` (found in its folder without regard to case).
std::filesystem::path CaminhoLogRetencao(const Sessao& sessao, int empresa);

// Adds `linhas` at the end of the text file `caminho` as one block: Windows-1252, each line ending
// in CR LF (line breaks inside a line become blanks), after a blank line when the file already
// holds text (and after a line end, when its last line has none, as an editor may leave it). The
// block goes in one write, so the block of another station adding at the same time does not cut
// into it. The file is made when it does not exist; nothing in it is ever replaced. Throws
// std::system_error on failure.
void AcrescentaBloco(const std::filesystem::path& caminho, const std::vector<std::string>& linhas);

// The line (from 0) the viewer shows first of `linhas`, the lines of the file `caminho`: the first
// line of the last block of the log (the latest closing made again), the first line of any other
// file.
std::size_t PrimeiraLinhaVisivel(const std::filesystem::path& caminho, const std::vector<std::string>& linhas);

}  // namespace ledra
