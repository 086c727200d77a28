#include "maintenance/ExecucaoExclusiva.h"

#include <cmath>
#include <exception>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"

namespace ledra {

void DesenhaBarra(const BarraProgresso& barra, long feitos, long total, const std::string& texto) {
    if (!barra || total <= 0) return;
    barra(static_cast<int>(std::floor(100.0 * static_cast<double>(feitos) / static_cast<double>(total))), texto);
}

ResultadoManutencao ExecutaComEmpresaExclusiva(Sessao& s, bool& emExecucao, const std::function<bool()>& fechaJanelas,
                                        const std::function<bool()>& corpo) {
    struct Guarda {
        bool& b;
        explicit Guarda(bool& x) : b(x) { b = true; }
        ~Guarda() { b = false; }
    } guarda(emExecucao);
    if (fechaJanelas && !fechaJanelas()) return ResultadoManutencao::Interrompido;
    ProcessaEventos(s);
    // The company's writer lock for the whole run (waiting, or refused, as its routine says),
    // then the company held alone.
    const TravaEscrita trava = TomaTravaEscrita(s);
    if (!trava) return ResultadoManutencao::Interrompido;
    if (!AbreFonteExclusiva(s)) return ResultadoManutencao::Interrompido;
    bool ok = false;
    try {
        ok = corpo();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
    }
    try {
        ReabreFonte(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e));
    }
    return ok ? ResultadoManutencao::Concluido : ResultadoManutencao::Falhou;
}

}  // namespace ledra
