/*
 * Runs a maintenance body between an exclusive and a shared opening of the company's databases,
 * and turns its yes, no or exception into a result. An exception from the body is caught before
 * the reopening, so a failed run still gets the shared databases back.
 */
#include "maintenance/ExecucaoExclusiva.h"

#include <cmath>
#include <exception>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"

namespace ledra {

void DesenhaBarra(const BarraProgresso& barra, long feitos, long total, const std::string& texto) {
    if (!barra || total <= 0) return;
    // Rounded down, so 2 of 3 draws 66 and 100 appears only once `feitos` reaches `total`.
    barra(static_cast<int>(std::floor(100.0 * static_cast<double>(feitos) / static_cast<double>(total))), texto);
}

ResultadoManutencao ExecutaComEmpresaExclusiva(Sessao& s, bool& emExecucao, const std::function<bool()>& fechaJanelas,
                                        const std::function<bool()>& corpo) {
    // The destructor clears the flag on every way out, the early returns included.
    struct Guarda {
        bool& b;
        explicit Guarda(bool& x) : b(x) { b = true; }
        ~Guarda() { b = false; }
    } guarda(emExecucao);
    if (fechaJanelas && !fechaJanelas()) return ResultadoManutencao::Interrompido;
    ProcessaEventos(s);
    if (!AbreFonteExclusiva(s)) return ResultadoManutencao::Interrompido;
    bool ok = false;
    try {
        ok = corpo();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
    }
    // A failed reopening is reported but leaves the result as the body decided it.
    try {
        ReabreFonte(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
    }
    return ok ? ResultadoManutencao::Concluido : ResultadoManutencao::Falhou;
}

}  // namespace ledra
