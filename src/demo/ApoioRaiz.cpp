/*
 * Answers a session's messages, errors and shutdown request with no person present, and handles
 * the folder a data root is built in. Messages and errors are collected in lists that Inesperados
 * joins into one text, while a shutdown request becomes an exception. PastaTrabalho makes the work
 * folder before the build, and Instala moves its content to the root afterwards.
 */
#include "demo/ApoioRaiz.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace ledra::demo {

namespace fs = std::filesystem;

int MensagensGerador::MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) {
    if (criandoMoedas && (numero == 24 || numero == 224)) return RespostaOk;
    numeros.push_back(numero);
    inesperadas.push_back(std::to_string(numero) + " " + MontaTextoMensagem(numero, t1, t2, t3));
    return RespostaOk;
}

std::string MensagensGerador::PedeTexto(int numero, const std::string&, const std::string& t1, const std::string& t2,
                                        const std::string& t3, int) {
    numeros.push_back(numero);
    inesperadas.push_back(std::to_string(numero) + " " + MontaTextoMensagem(numero, t1, t2, t3));
    return {};
}

// A fixed text has no number, so only inesperadas grows here and positions in the two lists need
// not match.
int MensagensGerador::MostraTextoFixo(const std::string& texto, TipoMensagem, BotoesMensagem, const std::string&, int) {
    inesperadas.push_back(texto);
    return RespostaOk;
}

void ErrosGerador::RegistraErro(int numero, const std::string& descricao) {
    erros.push_back("erro " + std::to_string(numero) + ": " + descricao);
}

void FimGerador::Encerra(int) { throw std::runtime_error("o sistema pediu o encerramento"); }

std::string Inesperados(const MensagensGerador& mensagens, const ErrosGerador& erros) {
    std::string texto;
    for (const std::string& m : mensagens.inesperadas) texto += "\n  mensagem " + m;
    for (const std::string& e : erros.erros) texto += "\n  " + e;
    return texto;
}

fs::path PastaTrabalho(const fs::path& raiz) {
    fs::create_directories(raiz.parent_path());
    // For a root named Dados and process 4711 the first try is .Dados.criando-4711-0. When that
    // folder exists, create_directory returns false and the next number is tried.
    const std::string base = "." + raiz.filename().string() + ".criando-" + std::to_string(getpid()) + "-";
    for (int n = 0; n < 1000; ++n) {
        fs::path p = raiz.parent_path() / (base + std::to_string(n));
        if (fs::create_directory(p)) return p;
    }
    throw std::runtime_error("não foi possível criar uma pasta de trabalho em " + raiz.parent_path().string());
}

void Instala(const fs::path& trabalho, const fs::path& raiz) {
    if (!fs::exists(raiz)) {
        fs::rename(trabalho, raiz);
        return;
    }
    // Names are all checked before the first rename, so a clash throws with the root still
    // unchanged.
    std::vector<fs::path> itens;
    for (const fs::directory_entry& e : fs::directory_iterator(trabalho)) {
        if (fs::exists(raiz / e.path().filename()))
            throw std::runtime_error("a pasta " + raiz.string() + " já contém " + e.path().filename().string());
        itens.push_back(e.path());
    }
    std::stable_partition(itens.begin(), itens.end(), [](const fs::path& p) { return p.filename() != "Geral"; });
    for (const fs::path& p : itens) fs::rename(p, raiz / p.filename());
    // This removes a folder only when it is empty, as it is once the entries have moved.
    fs::remove(trabalho);
}

}  // namespace ledra::demo
