/*
 * Turns what is typed as a copy's destination into a company code and a year, and checks that
 * destination against the open company and the register. The two field functions work on text
 * alone and fall back on the previous value; ValidaDestino needs the session, for its lookups and
 * messages.
 */
#include "maintenance/FuncoesDisco.h"

#include <cmath>
#include <exception>

#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/CopiaDados.h"
#include "maintenance/CopiaPlano.h"
#include "maintenance/Transporte.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace C = db::campos;

int ComandoDoModo(int modo) {
    return modo == CopiaSaldos ? kComandoTransporte : modo == CopiaBasicos ? kComandoCopiaDados : kComandoCopiaPlano;
}

std::string SaiDaEmpresaDestino(const std::string& texto, const std::string& anterior) {
    const double v = std::nearbyint(NumeroInicial(texto));
    if (v < 1) return anterior;
    return Format(v, "000");
}

std::string SaiDoAnoDestino(const std::string& texto, const std::string& anterior) {
    double y = std::nearbyint(NumeroInicial(texto));
    // The order of the two steps matters: 19 becomes 2019 and so misses the second, while 85
    // misses the first and becomes 1985.
    if (y < 20) y += 2000;
    if (y < 100) y += 1900;
    if (y < 1000 || y > 2200) return anterior;
    return Format(y, "0");
}

bool ValidaDestino(Sessao& s, int modo, const DestinoCopia& d) {
    int mensagem = 0;
    try {
        // The chart may be copied within the same company when the year differs. The register
        // lookup has to come before the test of Sistemas, which reads the row TabEmpresas then
        // stands on.
        if (modo == CopiaPlanoDeContas && d.Empresa == s.FonteAtual && d.Ano == s.AnoAtual) mensagem = 1462;
        else if (modo == CopiaBasicos && d.Empresa == s.FonteAtual) mensagem = 1209;
        else if (!LocalizaEmpresa(s, 1, d.Empresa, "", true)) mensagem = 1312;
        else if (s.TabEmpresas->Campo(C::Empresas::Sistemas).ComoTexto().substr(0, 1) != "1") mensagem = 1313;
        else if (modo == CopiaPlanoDeContas && (d.Ano < 1900 || d.Ano > 2200)) mensagem = 83;
    } catch (const std::exception& e) {
        // A lookup that throws counts as a refusal, with the error in place of a rule's message.
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
    if (mensagem) apoio::Mostra(s, mensagem);
    return mensagem == 0;
}

}  // namespace ledra
