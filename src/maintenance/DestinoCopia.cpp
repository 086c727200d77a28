#include "maintenance/DestinoCopia.h"

#include <system_error>

#include "data/Abertura.h"

namespace ledra {

std::filesystem::path ArquivoDestino(const Sessao& s, const DestinoCopia& d, const std::string& prefixo) {
    return PastaEmpresa(s, d.Empresa) / NomeBancoAno(prefixo, d.Moeda, d.Ano);
}

void PlanoDestino::Abre(const std::filesystem::path& caminho, bool comCentros) {
    std::error_code erro;
    std::filesystem::create_directories(caminho.parent_path(), erro);
    AbreConjuntoDestino(s_, caminho, {}, true, comCentros);
}

PlanoDestino::~PlanoDestino() { FechaDestino(s_); }

}  // namespace ledra
