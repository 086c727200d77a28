/*
 * Runs the merge of up to four files into one from a modal window, showing its progress and
 * reporting a failure to the user.
 */
#include "taxfiles/ui/FrmAgrupaSped.h"

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "taxfiles/AgrupaSped.h"

namespace ledra::ui {

FrmAgrupaSped::FrmAgrupaSped(Sessao& sessao, QWidget* pai) : JanelaArquivosSped(sessao, sped::JanelaSped::Agrupa, pai) {
    setObjectName(QStringLiteral("FrmAgrupaSped"));
    setWindowTitle(QStringLiteral("Agrupador de Arquivos TXT do SPED"));
}

void FrmAgrupaSped::Executa() {
    IniciaProgresso(QStringLiteral("Agrupando Arquivos:"));
    std::array<std::filesystem::path, 5> origens;
    // Slots 1 to 4 are the sources and slot 5 the destination; origens[0] stays an empty path.
    for (int i = 1; i <= 4; ++i) origens[static_cast<size_t>(i)] = nomes_[static_cast<size_t>(i)];
    ResultadoSped r;
    try {
        r = AgrupaSped(s_, origens, nomes_[5], Acompanhamento());
    } catch (const std::exception& e) {
        sped::MostraErroProcessoSped(s_, 0, e.what());
    }
    // Reached after a caught exception too, with r still as constructed, so the progress display
    // is ended either way.
    TerminaProgresso(r.Gerado, QStringLiteral("Arquivos Agrupados"));
}

void MostraFrmAgrupaSped(Sessao& sessao, QWidget* dono) {
    FrmAgrupaSped janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
