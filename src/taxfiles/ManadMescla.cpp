#include "taxfiles/ManadMescla.h"

#include <fstream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CamposFixos.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr int kMensagemDestinoIgual = 5220;

std::string TextoNaoAbre(const fs::path& caminho) {
    return "Arquivo: " + caminho.string() + "\r\nNão foi possível abrí-lo...";
}

fs::path Resolvido(const fs::path& caminho) { return ResolveCaminho(caminho.string()); }

// Two names of the same file: the same canonical path (compared as the system compares file
// names, without regard to case), or the same file on disk under another name (a link).
bool MesmoArquivo(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ea, eb;
    fs::path ca = fs::weakly_canonical(fs::absolute(Resolvido(a), ea), ea);
    fs::path cb = fs::weakly_canonical(fs::absolute(Resolvido(b), eb), eb);
    if (!ea && !eb && (ca == cb || MesmoNomeArquivo(ca.string(), cb.string()))) return true;
    std::error_code ee;
    return fs::equivalent(Resolvido(a), Resolvido(b), ee) && !ee;
}

// The record kinds met, in the order of their first line, with their counts.
class ContagemTipos {
public:
    void Conta(std::string_view linha) {
        std::string tipo(linha.substr(0, 4));
        auto [it, novo] = indice_.try_emplace(tipo, tipos_.size());
        if (novo) tipos_.emplace_back(tipo, 0);
        ++tipos_[it->second].second;
    }
    const std::vector<std::pair<std::string, long long>>& Tipos() const { return tipos_; }

private:
    std::unordered_map<std::string, std::size_t> indice_;
    std::vector<std::pair<std::string, long long>> tipos_;
};

// Reads the lines of a file up to its end or to its first line beginning with "9"; each line is
// handed over without its line end. False when the file cannot be read to the end.
template <class F>
bool LeAteBloco9(std::ifstream& entrada, F&& linhaLida) {
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (!linha.empty() && linha.front() == '9') return true;
        linhaLida(linha);
    }
    return entrada.eof() && !entrada.bad();
}

// No record of the MANAD layout, every field at its largest size with its separators, comes near
// this many bytes: a longer line is a file without line ends (or not a MANAD file), and reading
// on would hold the whole file in memory only to refuse it.
constexpr std::size_t kMaiorLinhaFolha = 1024;

enum class FimLinha { Lf, FimArquivo, Longa, Nada };

// Reads one line into `linha` (without its LF), never more than `limite` bytes of it and one past:
// Lf a line ended by LF, FimArquivo the last line without one, Longa a line longer than `limite`
// (left unread from there on), Nada nothing left to read.
FimLinha LeLinhaLimitada(std::istream& entrada, std::string& linha, std::size_t limite) {
    linha.resize(limite + 2);
    entrada.getline(linha.data(), static_cast<std::streamsize>(linha.size()));
    const auto lidos = static_cast<std::size_t>(entrada.gcount());
    if (lidos == 0 && entrada.eof()) {
        linha.clear();
        return FimLinha::Nada;
    }
    if (entrada.fail() && !entrada.eof()) return FimLinha::Longa;  // the buffer filled before a line end
    const bool semLf = entrada.eof();
    linha.resize(semLf ? lidos : lidos - 1);  // the count includes the LF taken
    if (linha.size() > limite) return FimLinha::Longa;
    return semLf ? FimLinha::FimArquivo : FimLinha::Lf;
}

// A line of that record kind ("K001" alone or followed by its fields).
bool DoTipo(std::string_view linha, std::string_view tipo) {
    return linha.substr(0, 4) == tipo && (linha.size() == 4 || linha[4] == '|');
}

}  // namespace

bool FolhaManadCompleta(const fs::path& arquivoFolha) {
    std::ifstream entrada(arquivoFolha, std::ios::binary);
    if (!entrada) return false;
    long long linhas = 0, brancas = 0;
    bool k001 = false, k990 = false;
    std::string linha, ultima;
    for (;;) {
        const FimLinha fim = LeLinhaLimitada(entrada, linha, kMaiorLinhaFolha);
        if (fim == FimLinha::Nada) break;
        if (fim == FimLinha::Longa) return false;  // no line end where a record must have ended
        // A CR is only a line end before the LF; anywhere else it ends a line the merge would not see.
        if (fim == FimLinha::Lf && !linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.find('\r') != std::string::npos) return false;
        // Blank lines count only when a record follows them: those after the last one are not lines
        // of the file, as a text editor leaves them.
        if (linha.find_first_not_of(" \t") == std::string::npos) {
            ++brancas;
            continue;
        }
        linhas += brancas + 1;
        brancas = 0;
        k001 = k001 || DoTipo(linha, "K001");
        k990 = k990 || DoTipo(linha, "K990");
        ultima.assign(linha);
    }
    if (entrada.bad() || !k001 || !k990 || !DoTipo(ultima, "9999")) return false;
    std::string_view total = std::string_view(ultima).substr(5);
    total = total.substr(0, total.find('|'));
    if (total.empty() || total.size() > 18 || total.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return std::stoll(std::string(total)) == linhas;
}

int VerificaDestinoMescla(const fs::path& arquivoManad, const fs::path& arquivoFolha, const fs::path& arquivoMesclado) {
    if (MesmoArquivo(arquivoMesclado, arquivoFolha) || MesmoArquivo(arquivoMesclado, arquivoManad))
        return kMensagemDestinoIgual;
    return 0;
}

ResultadoMesclaManad MesclaManad(const fs::path& arquivoManad, const fs::path& arquivoFolha,
                                 const fs::path& arquivoMesclado, Sessao* sessao) {
    ResultadoMesclaManad r;
    const fs::path destino = Resolvido(arquivoMesclado);
    auto falha = [](int mensagem, std::string texto) {
        ResultadoMesclaManad f;  // nothing merged: no counts either
        f.Mensagem = mensagem;
        f.Texto = std::move(texto);
        return f;
    };
    if (VerificaDestinoMescla(arquivoManad, arquivoFolha, arquivoMesclado) != 0)
        return falha(kMensagemDestinoIgual, destino.string());

    const fs::path manad = Resolvido(arquivoManad), folha = Resolvido(arquivoFolha);
    for (const fs::path& p : {manad, folha}) {
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) {
            if (!fs::exists(p, ec)) return falha(24, p.string());
            return falha(204, TextoNaoAbre(p));
        }
    }
    std::ifstream entradaManad(manad, std::ios::binary), entradaFolha(folha, std::ios::binary);
    if (!entradaManad) return falha(204, TextoNaoAbre(manad));
    if (!entradaFolha) return falha(204, TextoNaoAbre(folha));
    if (!FolhaManadCompleta(folha)) return falha(5319, folha.string());

    texto::GravadorAtomico saida;
    if (!saida.Abre(destino)) return falha(204, TextoNaoAbre(destino));

    ContagemTipos tipos;
    long long linhas = 0;
    auto grava = [&](std::string_view linha) {
        saida.Escreve(linha);
        saida.Escreve("\r\n");
        ++linhas;
    };

    // Blocks 0 and I of the books, as written.
    if (sessao) AtualizaProgresso(*sessao, 40, "Agrupando LEDRA");
    bool lido = LeAteBloco9(entradaManad, [&](const std::string& linha) {
        if (linha.empty()) return;
        tipos.Conta(linha);
        grava(linha);
        if (linha.front() == 'I') ++r.Contabilidade;
        else if (linha.front() == '0') ++r.Duplicados;
    });
    if (!lido) return falha(204, TextoNaoAbre(manad));

    // The payroll records: only the K lines (upper case), in their order.
    if (sessao) AtualizaProgresso(*sessao, 80, "Agrupando FOLHA");
    lido = LeAteBloco9(entradaFolha, [&](const std::string& linha) {
        if (linha.empty() || linha.front() != 'K') return;
        tipos.Conta(linha);
        grava(linha);
        ++r.FolhaPagamento;
    });
    if (!lido) return falha(204, TextoNaoAbre(folha));

    // Block 9 of the whole, from the lines just written.
    const long long linhas9900 = static_cast<long long>(tipos.Tipos().size()) + 4;
    const long long linhasBloco9 = linhas9900 + 3;
    grava("9001|0");
    for (const auto& [tipo, n] : tipos.Tipos()) grava("9900|" + tipo + "|" + std::to_string(n));
    grava("9900|9001|1");
    grava("9900|9900|" + std::to_string(linhas9900));
    grava("9900|9990|1");
    grava("9900|9999|1");
    grava("9990|" + std::to_string(linhasBloco9));
    const long long total = linhas + 1;
    grava("9999|" + std::to_string(total));
    if (sessao) ProcessaEventos(*sessao);

    if (saida.Falhou() || !saida.Conclui()) return falha(204, TextoNaoAbre(destino));
    r.Gerado = true;
    r.ContabilidadeFolha = r.Contabilidade + r.FolhaPagamento;
    r.TotalRegistros = total;
    return r;
}

std::string TextoContagemMescla(long long contagem) {
    return CampoDireita(Format(static_cast<double>(contagem), "#,##0"), 10);
}

}  // namespace ledra
