/*
 * Decides when companion windows appear and which marker glyph applies, changing only the state
 * passed in. A caller picks the state with EstadoDaCompanheira, asks CompanheiraAparece, then
 * gives the answer to AplicaVisibilidade.
 */
#include "platform/Companheiras.h"

#include "platform/text/Formato.h"

namespace ledra {

bool CompanheiraAparece(bool filhaAtivaMinimizada, int idJanelaAtiva, std::string_view formularios, bool flag) {
    if (filhaAtivaMinimizada) return false;
    if (idJanelaAtiva >= 0) {
        // Padding makes id 33 into "033", which is found in "033_". A negative id skips the
        // search.
        std::string id = Format(idJanelaAtiva, "000");
        if (formularios.find(id) != std::string_view::npos) return true;
    }
    return flag;
}

AcaoJanela AplicaVisibilidade(EstadoJanela& estado, bool aparece) {
    if (!estado.Aberta) return AcaoJanela::Nenhuma;
    if (aparece && !estado.Visivel) {
        estado.Visivel = true;
        return AcaoJanela::Mostra;
    }
    if (!aparece && estado.Visivel) {
        estado.Visivel = false;
        return AcaoJanela::Oculta;
    }
    return AcaoJanela::Nenhuma;
}

EstadoJanela* EstadoDaCompanheira(EstadoCompanheiras& estado, int tipo) {
    if (tipo < 0 || tipo >= int(estado.JanelasAuxiliares.size())) return nullptr;
    // A batch seen for the first time gets a new entry here, closed and hidden.
    if (tipo == CompanheiraFicha) return &estado.FichasVisiveis[estado.LoteAtual];
    return &estado.JanelasAuxiliares[size_t(tipo)];
}

GlifoMarca GlifoDe(const MarcaCelula& m) {
    if (!m.Exibida) return GlifoMarca::Apagado;
    if (!m.Ativa) return GlifoMarca::Inativo;
    return m.Marcada ? GlifoMarca::Marcado : GlifoMarca::Desmarcado;
}

}  // namespace ledra
