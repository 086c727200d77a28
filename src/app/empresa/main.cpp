// ledra-empresa: registers a company of one's own in a data root, making the root when the folder
// holds none, so that the program opens that company on its first start.
//
//   ledra-empresa --raiz PASTA --codigo N --nome NOME --cnpj CNPJ --uf UF
//
// Exit status 0 when the company is registered; 2 when the request is refused (a missing or
// unknown option, a number out of 1..999 or in use, a CNPJ with wrong check digits, an unknown
// state), with nothing written; 1 when the root cannot be read or written.
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "demo/NovaEmpresa.h"

namespace {

int Uso() {
    std::fprintf(stderr, "uso: ledra-empresa --raiz PASTA --codigo N --nome NOME --cnpj CNPJ --uf UF\n");
    return 2;
}

int Recusa(const std::string& texto) {
    std::fprintf(stderr, "ledra-empresa: %s; nada foi gravado.\n", texto.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opcoes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Uso();
            return 0;
        }
        if (a != "--raiz" && a != "--codigo" && a != "--nome" && a != "--cnpj" && a != "--uf") {
            Recusa("opção desconhecida: " + a);
            return Uso();
        }
        if (i + 1 >= argc) {
            Recusa("falta o valor da opção " + a);
            return Uso();
        }
        opcoes[a] = argv[++i];
    }
    for (const char* o : {"--raiz", "--codigo", "--nome", "--cnpj", "--uf"})
        if (!opcoes.count(o) || opcoes[o].empty()) {
            Recusa(std::string("falta a opção ") + o);
            return Uso();
        }

    ledra::DadosNovaEmpresa dados;
    const std::string& codigo = opcoes["--codigo"];
    int n = 0;
    auto [fim, ec] = std::from_chars(codigo.data(), codigo.data() + codigo.size(), n);
    if (ec != std::errc() || fim != codigo.data() + codigo.size())
        return Recusa("o código da empresa deve ser um número de 1 a 999 (dado: " + codigo + ")");
    dados.codigo = n;
    dados.nome = opcoes["--nome"];
    dados.cnpj = opcoes["--cnpj"];
    dados.uf = opcoes["--uf"];
    try {
        ledra::RegistraNovaEmpresa(opcoes["--raiz"], dados);
    } catch (const ledra::RecusaNovaEmpresa& e) {
        return Recusa(e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ledra-empresa: não foi possível cadastrar a empresa em %s: %s\n", opcoes["--raiz"].c_str(),
                     e.what());
        return 1;
    }
    std::fprintf(stderr, "ledra-empresa: empresa %03d cadastrada em %s\n", dados.codigo, opcoes["--raiz"].c_str());
    return 0;
}
