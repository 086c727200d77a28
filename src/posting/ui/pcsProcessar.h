#pragma once
// "Processar lançamentos": the one window of the runs over the journal. It shows the tabs of the
// window that opened it (command 71: post, unpost, reset; the draft editor: drafts into batches;
// the batch covers window: count or open batches), takes and checks the period and batches,
// asks the mode's question, runs the process with its progress bar and stop button, and offers
// the error report afterwards. The rules are the engine's (posting/*.h).
#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

#include "posting/Processamento.h"
#include "posting/ui/CaixasPeriodo.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class QGroupBox;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ProgressoProcessar;

class pcsProcessar : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 71;

    // The mode comes from Sessao::ParametroForm (1 command 71, 4 drafts, 5 count, 6 open batches).
    explicit pcsProcessar(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsProcessar() override;

    // The caller's selection: the batch numbers of the covers grid's selected rows (count), or the
    // (month, draft number) of the draft editor's selected rows, in selection order.
    void DefineLotesSelecionados(std::vector<int> lotes) { lotesSelecionados_ = std::move(lotes); }
    const std::vector<int>& LotesSelecionados() const { return lotesSelecionados_; }
    void DefineRascunhosSelecionados(std::vector<std::pair<int, long>> r) { rascunhos_ = std::move(r); }

    int ModoProcesso() const { return modo_; }
    bool Executando() const { return executando_; }
    const ResultadoProcesso& UltimoResultado() const { return resultado_; }

    QTabBar* Abas() const { return ssTabs_; }
    QRadioButton* OpcaoPeriodo(int i) const { return optPeriodo_[i]; }
    QRadioButton* OpcaoLotes(int i) const { return optLotes_[i]; }
    QLineEdit* TextoPeriodo(int i) const { return txtPeriodo_[i]; }
    QLineEdit* TextoLote(int i) const { return txtLote_[i]; }
    QGroupBox* QuadroLotes() const { return frmLotes_; }
    QPushButton* Executar() const { return ssOk_; }
    QPushButton* Fechar() const { return ssFechar_; }
    QPushButton* Parar() const { return ssParar_; }
    QProgressBar* Progresso() const { return picProgresso_; }
    QLabel* LabelErros() const { return lblErros_; }

    // The "&Executar" click.
    void Executa();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SelecionaAba(int indice);
    void EscolhePeriodo(int i);
    void EscolheLotes(int i);
    void SaiDoPeriodo(int i);
    void SaiDoLote(int i);
    void SeletorData(int i);
    void SeletorLote(int i);
    bool FechaEditores();
    void Roda(const ParametrosProcesso& p);
    void MostraContagem(const ParametrosProcesso& p);
    void MostraLotesAbertos(const ParametrosProcesso& p);

    Sessao& s_;
    int modo_ = 1;
    int opcaoPeriodo_ = 0, opcaoLotes_ = 0;
    bool executando_ = false;
    ControleExecucao controle_;
    ResultadoProcesso resultado_;
    std::vector<int> lotesSelecionados_;
    std::vector<std::pair<int, long>> rascunhos_;
    QString tagLote_[3];
    CaixasPeriodo periodo_;  // the boxes of txtPeriodo_ and their texts on entry

    QTabBar* ssTabs_ = nullptr;
    QGroupBox* frmPeriodo_ = nullptr;
    QGroupBox* frmLotes_ = nullptr;
    QRadioButton* optPeriodo_[3]{};
    QRadioButton* optLotes_[3]{};
    QLineEdit* txtPeriodo_[2]{};
    QToolButton* cmdPeriodo_[2]{};
    QLineEdit* txtLote_[3]{};  // 1 and 2
    QToolButton* cmdLote_[3]{};
    QLabel* lblPeriodo_[2]{};
    QLabel* lblLote_[3]{};
    QPushButton* ssOk_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QPushButton* ssParar_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    QLabel* lblErros_ = nullptr;
    std::unique_ptr<ProgressoProcessar> progresso_;
};

// Shows the window modally in the mode of Sessao::ParametroForm.
void MostraPcsProcessar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
