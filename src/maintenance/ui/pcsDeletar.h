#pragma once
// "Eliminar registros marcados" (command 189, modal): the removal of the entries, accounts or
// batch covers marked for deletion, one pass per tab, each over the scope of its option and
// range fields. The passes are the engine's (maintenance/Eliminacao.h); the window keeps the
// range fields (each checks what was typed when it is left and puts the previous text back when
// it is refused), offers the pickers (F3), runs the pass with its bar and opens the report from
// "Ver a lista de erros" when the pass wrote one. Without full rights for the command
// "&Executar" is disabled; while a pass runs the tabs are disabled and the window cannot close.

#include <array>
#include <memory>
#include <string>

#include "maintenance/Eliminacao.h"
#include "maintenance/ui/JanelaManutencao.h"
#include "posting/ui/CaixasPeriodo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsDeletar : public JanelaManutencao {
    Q_OBJECT
public:
    explicit pcsDeletar(Sessao& sessao, QWidget* dono = nullptr);
    ~pcsDeletar() override;

    Eliminacao& Motor() { return *motor_; }
    QTabBar* ssTabs() const { return ssTabs_; }
    // Indexes 1 to 7 and 1 to 2, as the window numbers them.
    QRadioButton* optOpcoes(int i) const { return optOpcoes_[static_cast<size_t>(i)]; }
    QLineEdit* txtPeriodo(int i) const { return txtPeriodo_[static_cast<size_t>(i)]; }
    QLineEdit* txtLote(int i) const { return txtLote_[static_cast<size_t>(i)]; }
    QLineEdit* txtConta(int i) const { return txtConta_[static_cast<size_t>(i)]; }
    QToolButton* cmdPasta(int i) const { return cmdPasta_[static_cast<size_t>(i)]; }
    QLabel* lblAlerta() const { return lblAlerta_; }
    QLabel* lblErros() const { return lblErros_; }
    QPushButton* ssExecutar() const { return ssExecutar_; }
    QProgressBar* picProgresso() const { return picProgresso_; }
    int TipoEliminacao() const { return tipo_; }
    int OpcaoEliminacao() const { return opcao_; }

    void ClicaAba(int aba);        // 1 to 3
    void ClicaOpcao(int opcao);    // 1 to 7
    void Executa();

protected:
    bool Executando() const override { return motor_->EmExecucao(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SaiDoCampo(QLineEdit* campo);
    void Seletor(int i);
    void EscolheContaIndicada(int i);
    void EscolheLoteIndicado(int i);
    void EscolheDataIndicada(int i);
    int IndiceCampo(QObject* o) const;  // 1 or 2 for a range field, 0 otherwise

    Sessao& s_;
    std::unique_ptr<Eliminacao> motor_;
    QTabBar* ssTabs_ = nullptr;
    QGroupBox* frmOpcoes_ = nullptr;
    std::array<QRadioButton*, 8> optOpcoes_{};
    std::array<QLabel*, 3> lblDeAte_{};
    std::array<QLineEdit*, 3> txtPeriodo_{}, txtLote_{}, txtConta_{};
    std::array<QToolButton*, 3> cmdPasta_{};
    std::array<QString, 3> anteriorLote_, anteriorConta_;
    CaixasPeriodo periodo_;  // the date fields, with their texts on entry
    QLabel* lblAtencao_ = nullptr;
    QLabel* lblAlerta_ = nullptr;
    QLabel* lblErros_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    int tipo_ = EliminarLancamentos;
    int opcao_ = OpcaoMesAtivo;
    bool saindo_ = false;  // a field's check is under way (its message takes the focus)
};

// Command 189: the window shown modally.
void MostraPcsDeletar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
