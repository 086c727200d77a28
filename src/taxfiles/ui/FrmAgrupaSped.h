#pragma once
// "Agrupador de Arquivos TXT do SPED": up to four SPED files of the digital bookkeeping merged into
// one (taxfiles/AgrupaSped.h), opened by the ECD window's "&Agrupar".
#include "taxfiles/ui/JanelaArquivosSped.h"

namespace ledra::ui {

class FrmAgrupaSped : public JanelaArquivosSped {
    Q_OBJECT
public:
    explicit FrmAgrupaSped(Sessao& sessao, QWidget* pai = nullptr);

protected:
    void Executa() override;
};

void MostraFrmAgrupaSped(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
