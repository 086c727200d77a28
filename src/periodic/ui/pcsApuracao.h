#pragma once
// "Apuração do Resultado": the front of the closing of the result and of its undo. It keeps the
// result account, the range and the history of the company ("Apuracao.Txt"), shows the months
// that have a closing, checks each field as it is left, and runs the closing (tab 1) or the undo
// (tab 2) through the engine (periodic/Apuracao.h). Command 51's rights: none does not open it,
// consultation opens it without "&Executar".
#include <QDialog>

#include <array>
#include <string>

#include "periodic/ui/NotasProcesso.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace ledra {
class Sessao;
struct ParametrosApuracao;
}  // namespace ledra

namespace ledra::ui {

class CaixaDesenho;

class pcsApuracao : public QDialog {
    Q_OBJECT
public:
    static constexpr int kComando = 51;

    explicit pcsApuracao(Sessao& sessao, QWidget* pai = nullptr);

    // The rights said no: the window shows nothing and closes at once.
    bool Recusada() const { return acesso_.Recusada(); }
    int Modo() const { return modo_; }
    const std::string& Periodos() const { return periodos_; }
    bool Executando() const { return executando_; }

    QTabBar* Abas() const { return tabs_; }
    QLineEdit* Texto(int i) const { return txt_[static_cast<size_t>(i)]; }  // 1 to 5
    QToolButton* Pasta(int i) const { return pasta_[static_cast<size_t>(i)]; }
    QComboBox* Mes() const { return cmbMes_; }
    QLabel* MesAno() const { return lblMesAno_; }
    QLabel* LabelMes() const { return lblMes_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Fechar() const { return ssFechar_; }
    QPushButton* Desistir() const { return ssDesistir_; }
    CaixaDesenho* Celulas() const { return picPeriodos_; }

    // "&Executar".
    void Executa();
    // Redraws the month cells and rebuilds the string of months with a closing.
    void MostraPeriodosApurados();
    // Opens the account picker of field 1, 4 or 5.
    void EscolheContaCampo(int i);
    // "Desistir da apuração retida" for the chosen month.
    void Desiste();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SelecionaModo(int modo);
    void SaiDoCampo(int i);
    void SaiDoMes();
    // The held closing of month `mes`, when there is one, proposed in the boxes; the give-up
    // enabled for it alone.
    void PropoeRetida(int mes);
    ParametrosApuracao Parametros() const;

    Sessao& s_;
    QTabBar* tabs_ = nullptr;
    QGroupBox* frmResultado_ = nullptr;
    std::array<QLabel*, 4> lbl_{};
    std::array<QLineEdit*, 6> txt_{};
    std::array<QToolButton*, 6> pasta_{};
    std::array<std::string, 6> lembrado_{};
    // The day the person typed in this opening of the window (empty: none yet), kept apart from
    // the box so that a month chosen on the way to another does not cut it down for good.
    std::string diaDigitado_;
    bool diaEditado_ = false;
    std::array<bool, 6> comFoco_{};
    QLabel* lblMesAno_ = nullptr;
    QLabel* lblMes_ = nullptr;
    QComboBox* cmbMes_ = nullptr;
    CaixaDesenho* picPeriodos_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QPushButton* ssDesistir_ = nullptr;
    std::string periodos_ = "000000000000";
    int modo_ = 1;
    bool primeiraAtivacao_ = true;
    AcessoJanela acesso_;
    bool executando_ = false;
};

void MostraPcsApuracao(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
