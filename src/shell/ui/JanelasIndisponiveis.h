#pragma once
// Stand-in for the error-report viewer until its window exists: it says that the function is not
// available yet (message 5000), and the caller goes on as after the viewer was closed.
#include "data/RelatorioErros.h"

namespace ledra::ui {

class VisorErrosIndisponivel : public VisorRelatorioErros {
public:
    void MostraVerErros(Sessao& sessao) override;
};

}  // namespace ledra::ui
