// ledra-demo: creates the demonstration data root.
//
//   ledra-demo DIR [--lancamentos N] [--contas N] [--centros N]
//
// DIR is created with one company, "EMPRESA EXEMPLO LTDA", and a year of entries, every one
// posted but those of December's open batches. A DIR that already holds a data root is left as it
// is. The sizes build the large company of the benchmarks as well (--lancamentos 1000000
// --contas 5000 --centros 500).
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "demo/GeradorDemo.h"
#include "platform/Sessao.h"
#include "taxfiles/ConfiguracoesDemo.h"

namespace {

int Uso() {
    std::fprintf(stderr, "uso: ledra-demo PASTA [--lancamentos N] [--contas N] [--centros N]\n");
    return 2;
}

bool Numero(std::string_view texto, long& valor) {
    long v = 0;
    auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (ec != std::errc() || fim != texto.data() + texto.size() || v < 0) return false;
    valor = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ledra::OpcoesDemo opcoes;
    std::string pasta;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        long* destino = nullptr;
        long valor = 0;
        if (a == "--lancamentos") destino = &opcoes.lancamentos;
        if (a == "--contas" || a == "--centros") destino = &valor;
        if (destino) {
            if (i + 1 >= argc || !Numero(argv[i + 1], *destino) || (destino == &valor && valor > 1000000)) return Uso();
            if (a == "--contas") opcoes.contas = static_cast<int>(valor);
            if (a == "--centros") opcoes.centros = static_cast<int>(valor);
            ++i;
        } else if (!a.empty() && a[0] != '-' && pasta.empty()) {
            pasta = a;
        } else {
            return Uso();
        }
    }
    if (pasta.empty()) return Uso();

    // The demo company starts with its electronic files' settings filled in and open for work, as a
    // company in the middle of its December: no month closed, December's batches waiting to be
    // posted and the year's result not closed. Posting, the trial balance, the closing of the
    // result and the year's ECD are the user's own steps, and the months stay open for entries.
    opcoes.complemento = [](ledra::Sessao& s) { ledra::GravaConfiguracoesFiscaisDemo(s); };
    opcoes.progresso = [](int mes, long lancamentos) {
        std::fprintf(stderr, "\rledra-demo: mês %02d, %ld lançamentos", mes, lancamentos);
        if (mes == 12) std::fprintf(stderr, "\n");
    };
    try {
        if (ledra::CriaRaizDemo(pasta, opcoes) == ledra::ResultadoDemo::JaExiste) {
            std::fprintf(stderr, "ledra-demo: %s já contém uma raiz de dados; nada foi alterado.\n", pasta.c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nledra-demo: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "ledra-demo: raiz de demonstração criada em %s\n", pasta.c_str());
    return 0;
}
