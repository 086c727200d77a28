#pragma once
// Steps whose failure is passed over (the start-up, shutdown and session-change routines go on
// with the next step), except the end of the program, which always goes through.
#include "platform/RegistroErros.h"

namespace ledra {

template <typename F>
void Livre(F&& passo) {
    try {
        passo();
    } catch (const SistemaEncerrado&) {
        throw;
    } catch (...) {
    }
}

}  // namespace ledra
