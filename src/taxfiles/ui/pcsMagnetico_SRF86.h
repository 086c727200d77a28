#pragma once
// "Instrução Normativa SRF 86" (command 104): the four fixed-width files of the active company
// and year. The person ticks the kinds and presses "&Executar"; the run is the engine's
// (taxfiles/In86.h). "&Centros de Custo" can only go with "&Lançamentos do Mês", whose pass
// gathers the centres. F10 shows the calculator, Alt+F closes the window; while a run is under
// way the window does not close and a second run does not start.
#include <array>
#include <memory>

#include "taxfiles/In86.h"
#include "taxfiles/ui/JanelaExecucao.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ProgressoEcd;

class pcsMagnetico_SRF86 : public JanelaExecucao {
    Q_OBJECT
public:
    static constexpr int kId = 104;
    explicit pcsMagnetico_SRF86(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsMagnetico_SRF86() override;

    // Index 1 chart, 2 cost centres, 3 balances, 4 entries.
    QCheckBox* chkAplicacao(int i) const { return chk_[static_cast<size_t>(i)]; }
    QLabel* lblTxt(int i) const { return lbl_[static_cast<size_t>(i)]; }
    QPushButton* ssExecutar() const { return ssExecutar_; }
    QPushButton* ssFechar() const { return ssFechar_; }
    QProgressBar* picProgresso() const { return picProgresso_; }

    OpcoesIn86 Opcoes() const;
    // The run of "&Executar" (refused while one is under way).
    void Executa();
    const ResultadoIn86& UltimoResultado() const { return resultado_; }

protected:
    void reject() override;

private:
    Sessao& s_;
    std::array<QCheckBox*, 5> chk_{};
    std::array<QLabel*, 5> lbl_{};
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    std::unique_ptr<ProgressoEcd> progresso_;
    ResultadoIn86 resultado_;
};

// Command 104: the window shown modally.
void MostraPcsMagnetico_SRF86(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
