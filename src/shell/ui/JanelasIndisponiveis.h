#pragma once
// Stand-ins for the account picker and the error-report viewer until their windows exist: each
// says that the function is not available yet (message 5000) and leaves the picker's result
// empty, so the caller goes on as after a cancel.
#include "data/Arquivos.h"
#include "data/RelatorioErros.h"

namespace ledra::ui {

class SeletorContaIndisponivel : public SeletorConta {
public:
    void MostraSelectConta(Sessao& sessao) override;
};

class VisorErrosIndisponivel : public VisorRelatorioErros {
public:
    void MostraVerErros(Sessao& sessao) override;
};

}  // namespace ledra::ui
