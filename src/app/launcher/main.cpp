// ledra-launcher: writes the hand-off file "EmUso.Txt" beside the program for a data root and a
// user, then starts the program. The program reads the file at start-up and refuses one that is
// not the user's own or that others can write; it deletes the file when it ends.
//
//   ledra-launcher --raiz DIR --usuario CODE --nome NAME
//                  (--direitos-completos | --direitos FILE) --bit N [--programa PATH]
//
// --direitos-completos gives "L" to every command and releases to the user's bit the companies the
// root's register holds (not deleted, the user's slot of `Sistemas` not "0"); --direitos FILE takes
// the rights text byte for byte from FILE (one line; its line end is not part of it): byte 200 + N
// is the release byte of company N. The program folder (that of PATH, by default the "ledra" beside the launcher) must
// be writable by the user.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "demo/GeradorDemo.h"
#include "platform/Caminhos.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/EmUso.h"

namespace fs = std::filesystem;
using namespace ledra;

namespace {

void Uso() {
    std::cerr << "uso: ledra-launcher --raiz PASTA --usuario CODIGO --nome NOME "
                 "(--direitos-completos | --direitos ARQUIVO) --bit N [--programa CAMINHO]\n";
}

fs::path PastaDoLauncher() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : p.parent_path();
}

// "L" for every command and, as the maker's launcher did, the user's bit set for each company the
// root's register holds: not deleted (a row without the mark counts as deleted) and the user's slot
// of its `Sistemas` not "0". A company that is not in the register is not released, so the
// program's fall-back to the first released company opens one that exists.
std::string DireitosCompletosDoRegistro(const fs::path& raiz, int bit) {
    namespace emp = db::campos::Empresas;
    std::string d(199, 'L');
    d += ' ';  // position 200 is not used
    d.append(999, '\0');
    db::Conexao conexao(raiz);
    auto banco = conexao.AbreBanco(ResolveCaminho(raiz, "Geral\\GeralDbe.Mdb"), false);
    auto empresas = banco->AbreTabela(db::CAT_EMPRESAS, "Empresas");
    for (empresas->MoveFirst(); !empresas->Eof(); empresas->MoveNext()) {
        const db::Valor codigo = empresas->Campo(emp::Codigo);
        const db::Valor deletado = empresas->Campo(emp::Deletado);
        const db::Valor sistemas = empresas->Campo(emp::Sistemas);
        if (codigo.Nulo() || deletado.Nulo() || deletado.ComoTexto() == "S") continue;
        if (!sistemas.Nulo() && texto::Meio(sistemas.ComoTexto(), bit, 1) == "0") continue;
        const long long n = codigo.ComoLong();
        if (n < 1 || n > 999) continue;
        d[static_cast<size_t>(199 + n)] = static_cast<char>(1u << (8 - bit));
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opcoes;
    bool completos = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--direitos-completos") {
            completos = true;
        } else if (a == "--raiz" || a == "--usuario" || a == "--nome" || a == "--direitos" || a == "--bit" ||
                   a == "--programa") {
            if (i + 1 >= argc) {
                Uso();
                return 2;
            }
            opcoes[a] = argv[++i];
        } else if (a == "--help" || a == "-h") {
            Uso();
            return 0;
        } else {
            std::cerr << "ledra-launcher: opção desconhecida: " << a << "\n";
            Uso();
            return 2;
        }
    }
    if (!opcoes.count("--raiz") || !opcoes.count("--usuario") || !opcoes.count("--nome") || !opcoes.count("--bit") ||
        completos == (opcoes.count("--direitos") != 0)) {
        Uso();
        return 2;
    }

    DadosEmUso dados;
    std::error_code ec;
    fs::path raiz = fs::absolute(opcoes["--raiz"], ec);
    if (ec) {
        std::cerr << "ledra-launcher: pasta de dados inválida: " << opcoes["--raiz"] << "\n";
        return 2;
    }
    dados.pastaRaiz = (raiz.lexically_normal() / "").string();
    dados.codigoUsuario = opcoes["--usuario"];
    dados.nomeUsuario = opcoes["--nome"];
    dados.bitUsuario = opcoes["--bit"];
    const int bit = dados.bitUsuario.size() == 1 ? dados.bitUsuario[0] - '0' : 0;
    if (bit < 1 || bit > 8) {
        std::cerr << "ledra-launcher: o bit do usuário deve ser um dígito de 1 a 8\n";
        return 2;
    }
    if (completos) {
        if (!ExisteRaizDados(raiz)) {
            std::cerr << "ledra-launcher: " << raiz.string()
                      << " não contém uma raiz de dados (Geral/GeralDbe.Mdb): crie-a com ledra-empresa ou ledra-demo\n";
            return 2;
        }
        try {
            dados.direitos = DireitosCompletosDoRegistro(raiz, bit);
        } catch (const std::exception& e) {
            std::cerr << "ledra-launcher: não foi possível ler as empresas cadastradas: " << e.what() << "\n";
            return 1;
        }
    } else {
        std::ifstream f(opcoes["--direitos"], std::ios::binary);
        if (!f) {
            std::cerr << "ledra-launcher: não foi possível ler " << opcoes["--direitos"] << "\n";
            return 2;
        }
        dados.direitos.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (!dados.direitos.empty() && dados.direitos.back() == '\n') dados.direitos.pop_back();
        if (!dados.direitos.empty() && dados.direitos.back() == '\r') dados.direitos.pop_back();
    }

    const fs::path programa =
        opcoes.count("--programa") ? fs::absolute(opcoes["--programa"]) : PastaDoLauncher() / "ledra";
    const fs::path emUso = programa.parent_path() / kArquivoEmUso;
    try {
        GravaArquivoEmUso(emUso, dados);
    } catch (const std::exception& e) {
        std::cerr << "ledra-launcher: " << e.what() << "\n";
        return 1;
    }

    const std::string caminho = programa.string();
    char* const args[] = {const_cast<char*>(caminho.c_str()), nullptr};
    ::execv(caminho.c_str(), args);
    const int erro = errno;
    std::cerr << "ledra-launcher: não foi possível iniciar " << caminho << ": " << std::strerror(erro) << "\n";
    std::filesystem::remove(emUso, ec);
    return 1;
}
