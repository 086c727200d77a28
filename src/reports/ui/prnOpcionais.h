#pragma once
// The report parameters dialog "Parâmetros para impressão" on screen. Its rules are the engine's
// (reports/Opcionais.h); the dialog shows the state, forwards the person's input and opens the
// pickers. Keys: F3 on a field opens its picker, Enter moves to the next field, Alt+F closes
// without storing, F10 the program's calculator.
#include <QDialog>

#include <array>
#include <memory>

#include "reports/Opcionais.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QComboBox;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class prnOpcionais : public QDialog {
    Q_OBJECT
public:
    prnOpcionais(Sessao& sessao, QWidget* pai = nullptr);
    ~prnOpcionais() override;

    DialogoOpcionais& Estado() { return *estado_; }
    QLineEdit* Campo(int indice) const;
    QLineEdit* CampoGrau(int indice) const;
    QTreeWidget* Arvore() const { return arvore_; }
    QTabWidget* Abas() const { return abas_; }
    QPushButton* Executar() const { return executar_; }
    QPushButton* Fechar() const { return fechar_; }
    QRadioButton* BotaoContas(int n) const { return optPlano_[static_cast<size_t>(n)]; }
    QRadioButton* BotaoSelecao(int n) const { return optSelecao_[static_cast<size_t>(n)]; }
    QCheckBox* Grupo(int g) const { return chkGrupo_[static_cast<size_t>(g)]; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Preenche();
    void Executa();
    void Picker(int indice);
    // True when the field's text was taken; a refusal leaves the focus in the field.
    bool SaiCampo(int indice);
    void FocaRecusado();
    void AtualizaArvore();
    void AlternaNo(int no);
    void AtualizaHabilitados();

    Sessao& s_;
    std::unique_ptr<DialogoOpcionais> estado_;
    QTabWidget* abas_ = nullptr;
    std::array<QLineEdit*, 21> campos_{};
    std::array<QString, 21> tags_{};
    std::array<QLineEdit*, 20> graus_{};
    std::array<QString, 20> tagsGrau_{};
    std::array<QRadioButton*, 6> optPlano_{};
    std::array<QRadioButton*, 4> optSelecao_{};
    std::array<QCheckBox*, 10> chkGrupo_{};
    std::array<QCheckBox*, 10> chkAntes_{};
    QGroupBox *frmPeriodo_ = nullptr, *frmPagina_ = nullptr, *frmContas_ = nullptr, *frmGrupos_ = nullptr,
              *frmSelecao_ = nullptr, *frmArquivo_ = nullptr, *frmFormato_ = nullptr, *frmResultado_ = nullptr,
              *frmAcumulado_ = nullptr, *picGrau_ = nullptr, *picApuracao_ = nullptr;
    QComboBox *cmbFormatacao_ = nullptr, *cmbSeparador_ = nullptr;
    QTreeWidget* arvore_ = nullptr;
    // The option node of the previous click on the tree (-1: none yet in this opening), and
    // whether that click toggled it.
    int ultimoNo_ = -1;
    bool cliqueAlternou_ = false;
    QPushButton *executar_ = nullptr, *fechar_ = nullptr;
    bool preenchendo_ = false;
    bool configurado_ = false;
    // A field's check is under way: the focus-out its message box causes checks nothing again.
    bool verificando_ = false;
};

// Shows the dialog modally; the answer is Sessao::Confirmado.
void MostraPrnOpcionais(Sessao& sessao, QWidget* pai = nullptr);

}  // namespace ledra::ui
