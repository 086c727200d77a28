#pragma once
// "Conversão de Moeda": the copy of the active month of slot 0 into another currency slot by the
// destination currency's daily rates (periodic/correction/ConversaoMoeda.h): the destination slot,
// the method, the opening-balance option, the notes panel and the label of the error report.
// Window 55's rights: none does not open it; consultation opens it without "&Executar".
#include <QDialog>

#include <array>

#include "periodic/ui/NotasProcesso.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsMoedaTabela : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJanela = 55;

    explicit pcsMoedaTabela(Sessao& sessao, QWidget* pai = nullptr);

    bool Recusada() const { return acesso_.Recusada(); }
    QComboBox* Moeda() const { return cmbMoeda_; }
    QRadioButton* Metodo(int i) const { return optValor_[static_cast<size_t>(i)]; }
    QCheckBox* Saldos() const { return chkSaldos_; }
    QLabel* Observacoes() const { return picObs_; }
    QLabel* Erros() const { return lblErros_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Fechar() const { return ssFechar_; }
    int MetodoEscolhido() const { return metodo_; }

    void Executa();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void DesenhaObservacoes();

    Sessao& s_;
    QComboBox* cmbMoeda_ = nullptr;
    std::array<QRadioButton*, 4> optValor_{};
    QCheckBox* chkSaldos_ = nullptr;
    QLabel* picObs_ = nullptr;
    QLabel* lblErros_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    int metodo_ = 1;
    bool primeiraAtivacao_ = true;
    AcessoJanela acesso_;
    bool executando_ = false;
};

void MostraPcsMoedaTabela(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
