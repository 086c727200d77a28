#pragma once
// A data root ready for the program's own start-up: the given companies in Empresas, the currency
// file with the real in slot 0, the preferences of user "TEST" on 03/2024 of the first company,
// and the launcher's hand-off file with the given rights.
#include <string>
#include <utility>
#include <vector>

#include "support/RaizTemporaria.h"

namespace ledra::teste {

// False when a step failed.
bool PreparaRaizPrograma(const RaizTemporaria& raiz, const std::vector<std::pair<int, std::string>>& empresas,
                         const std::string& direitos);

}  // namespace ledra::teste
