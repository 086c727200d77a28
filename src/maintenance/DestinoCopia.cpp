/*
 * Locates a destination's yearly files, checks its closed months and manages the opening of its
 * chart. A caller declares PlanoDestino before its transaction, so that unwinding ends the
 * transaction first and closes the file afterwards.
 */
#include "maintenance/DestinoCopia.h"

#include <exception>
#include <system_error>
#include <vector>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/Empresa.h"

namespace ledra {

std::filesystem::path ArquivoDestino(const Sessao& s, const DestinoCopia& d, const std::string& prefixo) {
    return PastaEmpresa(s, d.Empresa) / NomeBancoAno(prefixo, d.Moeda, d.Ano);
}

bool MesFechadoNoDestino(Sessao& s, const DestinoCopia& d,
                         const std::function<void(const std::vector<int>&, const std::string&)>& avisa) {
    constexpr int kMsgNadaAlterado = 5256;
    std::vector<int> fechados;
    try {
        fechados = MesesFechadosAno(s, d.Empresa, d.Ano, d.Moeda);
    } catch (const std::exception& e) {
        // Not knowing whether a month is closed, nothing is written.
        apoio::Registra(s, apoio::NumeroErro(e));
        apoio::Mostra(s, kMsgNadaAlterado);
        return true;
    }
    if (fechados.empty()) return false;
    // Reached only with at least one closed month, so `avisa` never receives an empty list.
    avisa(fechados, TextoMesesFechados(fechados));
    return true;
}

void PlanoDestino::Abre(const std::filesystem::path& caminho, bool comCentros) {
    std::error_code erro;
    // A folder failure is not thrown here; it surfaces when the file is opened.
    std::filesystem::create_directories(caminho.parent_path(), erro);
    AbreConjuntoDestino(s_, caminho, {}, true, comCentros);
}

PlanoDestino::~PlanoDestino() { FechaDestino(s_); }

}  // namespace ledra
