/*
 * Loads the six texts of the current currency slot into the session. LeMoedas first makes sure the
 * file exists, writing the default contents when it is missing, then settles the slot, reads the
 * whole file and checks that it is long enough. The session's texts are touched after all these
 * checks, and failures leave as exceptions.
 */
#include "data/Moedas.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "data/Arquivos.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {

constexpr int LinhasPorMoeda = 6;
constexpr int Moedas = 10;

std::vector<std::string> ConteudoPadrao() {
    std::vector<std::string> linhas = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    // The literal above is slot 0; padding to 60 lines lets slots 1 to 9 pass the length check in
    // LeMoedas too.
    linhas.resize(Moedas * LinhasPorMoeda, " ");
    return linhas;
}

}  // namespace

fs::path ArquivoMoedas(const Sessao& sessao) { return ResolveCaminho(sessao.PastaRaiz, "Geral\\Moedas.Txt"); }

void LeMoedas(Sessao& sessao) {
    const fs::path arquivo = ArquivoMoedas(sessao);
    const std::string nome = arquivo.string();
    int moeda = sessao.MoedaAtual;

    if (ArquivoFalta(sessao, nome, false)) {
        // Create it only when nothing at all stands under that name: a file that could not be
        // looked at (message 151) or a folder in its place is never overwritten.
        std::error_code ec;
        // symlink_status looks at a link itself, so even a link to nowhere counts as something
        // standing there and stops the creation.
        fs::file_status st = fs::symlink_status(arquivo, ec);
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            throw texto::ErroSistema("Não foi possível examinar o arquivo", nome, ec);
        if (!ec && fs::exists(st))
            throw texto::ErroSistema("Não foi possível criar o arquivo", nome,
                                     std::make_error_code(fs::is_directory(st) ? std::errc::is_a_directory
                                                                               : std::errc::file_exists));
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(224, nome);
        std::error_code erro;
        if (!texto::GravaArquivoTexto(arquivo, ConteudoPadrao(), &erro))
            throw texto::ErroSistema("Não foi possível criar o arquivo", nome, erro);
        // Reset before the new file is read back, so it stands even if that read throws.
        sessao.MoedaAtual = 0;
        moeda = 0;
    }
    if (moeda < 0 || moeda >= Moedas) moeda = 0;

    texto::LeituraTexto leitura = texto::LeArquivoTexto(arquivo);
    if (!leitura.ok())
        throw texto::ErroSistema("Não foi possível ler o arquivo", nome,
                                 leitura.erro ? leitura.erro : std::make_error_code(std::errc::no_such_file_or_directory));
    // One past the slot's last line: for slot 2 it is 18, so the file needs 18 lines and the copy
    // takes indexes 12 to 17. Missing lines of later slots do no harm.
    const size_t fim = static_cast<size_t>(moeda + 1) * LinhasPorMoeda;
    if (leitura.linhas.size() < fim)
        throw texto::ErroSistema(std::make_error_code(std::errc::io_error),
                                 "O arquivo " + nome + " está incompleto: faltam as linhas da moeda " + std::to_string(moeda));

    for (int i = 0; i < LinhasPorMoeda; ++i) sessao.TextosMoeda[i] = leitura.linhas[fim - LinhasPorMoeda + i];
    // Written back last, so an out-of-range slot in the session is corrected only once the read
    // has succeeded.
    sessao.MoedaAtual = moeda;
}

}  // namespace ledra
