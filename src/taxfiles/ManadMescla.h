#pragma once
// Merge of the MANAD file of the books with the MANAD file a payroll program wrote for the same
// company: blocks 0 and I of the books' file, then the payroll file's K lines in their order,
// then a block 9 rebuilt from the lines actually written (one 9900 line per kind present, the
// four 9900 lines of block 9 itself, 9990 = the lines of block 9, 9999 = the lines of the file).
//
// Both inputs are only read, line by line up to their first line beginning with "9" (the payroll
// file is first read through, to know it is not cut or damaged); their lines are copied byte for
// byte (each ended by CR LF). The merged file is written to a temporary file
// beside it and put in place only when complete, so a failure leaves no partial file under its
// name and an earlier file of that name untouched. The destination may never be either input.
#include <filesystem>
#include <string>

namespace ledra {

class Sessao;

// The counts the window shows in its merge frame.
struct ResultadoMesclaManad {
    bool Gerado = false;     // the merged file is in place
    int Mensagem = 0;        // 0 when merged; else the message to show (5220, 24, 204, 5319)
    std::string Texto;       // text 1 of that message (a path, with the reason for 204)
    long long Contabilidade = 0;       // "Contabilidade :" records of block I (its 9900 counts)
    long long FolhaPagamento = 0;      // "Folha de Pagamento :" every K line copied
    long long ContabilidadeFolha = 0;  // "Contabilidade+Folha :" the two above together
    long long Duplicados = 0;          // "Registros Duplicados :" records of block 0
    long long TotalRegistros = 0;      // "Total de Registros :" the 9999 count, lines of the file
};

// The check to run before anything of the run is written: 5220 when the merged file is the
// payroll file or the run's MANAD file (paths compared in their canonical form, and as the same
// file when both exist, so another spelling or a link is caught), 0 otherwise.
int VerificaDestinoMescla(const std::filesystem::path& arquivoManad, const std::filesystem::path& arquivoFolha,
                          const std::filesystem::path& arquivoMesclado);

// The payroll file as the merge takes it: its lines ended by CR LF or LF (with CR alone the whole
// file would be one record), none longer than the layout's longest record (a file without line
// ends is refused without being read whole), its K001 and K990 records, and a last line 9999 equal
// to its number of lines; blank lines after it are ignored. False for anything else: a file cut
// mid-record, an empty or a binary one.
bool FolhaManadCompleta(const std::filesystem::path& arquivoFolha);

// Writes the merged file. Refuses with 5220 (VerificaDestinoMescla) before touching anything; an
// input that is missing gives 24 with its path, one that cannot be read or a destination that
// cannot be written 204 with "Arquivo: " & path & CR LF & "Não foi possível abrí-lo...", a payroll
// file that is not whole (FolhaManadCompleta) 5319 with its path, nothing written. Shows no
// message itself: the caller shows `Mensagem` with `Texto`. `sessao` (may be null) receives the
// progress: 40 "Agrupando LEDRA", then 80 "Agrupando FOLHA".
ResultadoMesclaManad MesclaManad(const std::filesystem::path& arquivoManad, const std::filesystem::path& arquivoFolha,
                                 const std::filesystem::path& arquivoMesclado, Sessao* sessao = nullptr);

// A count as the merge frame shows it: "#,##0", right-aligned in 10 characters.
std::string TextoContagemMescla(long long contagem);

}  // namespace ledra
