#pragma once
// "Lote 995 - Lançamentos após apuração": the cover of batch 995 of the active month (day,
// control value, description, a standard description picked by F3), added ("&Inserir") or
// updated (Ok). Command 56's rights: none does not open it, consultation opens it read-only.
#include "shell/ui/JanelaSeletor.h"

#include "periodic/LotesReservados.h"
#include "periodic/ui/NotasProcesso.h"

class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsLote995 : public JanelaSeletor {
    Q_OBJECT
public:
    static constexpr int kComando = 56;

    explicit pcsLote995(Sessao& sessao, QWidget* pai = nullptr);

    bool Recusada() const { return acesso_.Recusada(); }
    QPushButton* Ok() const { return ssOk_; }
    QPushButton* Inserir() const { return ssInserir_; }
    QPushButton* Cancelar() const { return ssCancel_; }

    // Saving (Ok or "&Inserir"; false when nothing was saved) and the standard descriptions (F3 on
    // row 5).
    // Saves the cover typed; saved, the window closes (at once, or when `fechaDepois`, once the
    // event under way is over).
    bool Grava(bool fechaDepois = false);
    void EscolheDescritivo();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void AoTerminarEdicao(QString& texto, bool& cancela);

    Sessao& s_;
    QPushButton* ssOk_ = nullptr;
    QPushButton* ssInserir_ = nullptr;
    QPushButton* ssCancel_ = nullptr;
    CapaLote995 capa_;
    AcessoJanela acesso_;
    bool emEdicao_ = false;
};

void MostraPcsLote995(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
