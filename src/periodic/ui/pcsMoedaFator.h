#pragma once
// "Conversão Monetária": the conversion of the active month's balances by a divisor into batch 998
// ("&Conversão") and its removal ("&Remoção"); only the tab that the month's cover of batch 998
// allows is enabled. Engine: periodic/correction/Correcao.h. Window 54's rights: none does not
// open it; consultation opens it without "&Executar".
#include <QDialog>

#include <array>
#include <string>

#include "periodic/ui/NotasProcesso.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsMoedaFator : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJanela = 54;

    explicit pcsMoedaFator(Sessao& sessao, QWidget* pai = nullptr);

    bool Recusada() const { return acesso_.Recusada(); }
    int Aba() const { return aba_; }
    QTabBar* Abas() const { return tabs_; }
    QGroupBox* Entradas() const { return frmResultado_; }
    QLineEdit* Caixa(int i) const { return txt_[static_cast<size_t>(i)]; }  // 1 account, 2 day, 3 history, 4 divisor
    QLabel* Observacoes() const { return picObs_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Fechar() const { return ssFechar_; }

    void Executa();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SelecionaAba(int aba);
    void EscolheContaResultado();
    void SaiDoCampo(QLineEdit* campo);

    Sessao& s_;
    QTabBar* tabs_ = nullptr;
    QGroupBox* frmResultado_ = nullptr;
    std::array<QLineEdit*, 5> txt_{};
    QToolButton* cmdPasta_ = nullptr;
    QLabel* lblMesAno_ = nullptr;
    QLabel* picObs_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    std::string lembrado_;
    int aba_ = 1;
    bool primeiraAtivacao_ = true;
    AcessoJanela acesso_;
    bool executando_ = false;
    bool executado_ = false;
};

void MostraPcsMoedaFator(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
