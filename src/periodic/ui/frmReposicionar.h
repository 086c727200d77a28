#pragma once
// "Reposicionar lançamentos" (command 186): finds the first batch holding more entries than the
// limit typed and proposes free batches for them ("&Verificar"), then moves the entries and adds
// the covers ("&Reposicionar"). The rules are the engine's (periodic/Reposicionamento.h).
#include "shell/ui/JanelaSeletor.h"

#include <string>

#include "periodic/ui/NotasProcesso.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmReposicionar : public JanelaSeletor {
    Q_OBJECT
public:
    static constexpr int kComando = 186;

    explicit frmReposicionar(Sessao& sessao, QWidget* pai = nullptr);

    bool Recusada() const { return acesso_.Recusada(); }
    QLineEdit* Limite() const { return txtRegistros_; }
    QPushButton* Verificar() const { return ssVerificar_; }
    QPushButton* Reposicionar() const { return ssReposicionar_; }
    QPushButton* Cancelar() const { return ssCancel_; }
    QLabel* Mes() const { return lblMes_; }
    QLabel* Lote() const { return lblLote_; }
    QLabel* DescricaoLote() const { return lblDescricao_; }
    QLabel* Total() const { return lblTotal_; }

    void Verifica();
    void Reposiciona();
    void Descarta();

protected:
    void Descarrega() override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EstadoProposta(bool proposta);

    Sessao& s_;
    QLineEdit* txtRegistros_ = nullptr;
    QPushButton* ssVerificar_ = nullptr;
    QPushButton* ssReposicionar_ = nullptr;
    QPushButton* ssCancel_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QLabel* lblMes_ = nullptr;
    QLabel* lblLote_ = nullptr;
    QLabel* lblDescricao_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    std::string limiteLembrado_;
    AcessoJanela acesso_;
    bool executando_ = false;
    int caixa_ = 0;
};

void MostraFrmReposicionar(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
