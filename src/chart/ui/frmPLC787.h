#pragma once
// "Relacionamento do Plano de Contas Referencial": the company's chart above, one referential
// chart below; a double click on a referential account relates it to the selected accounts of
// the same type, a typed text relates the selected accounts whatever their type, and Gravar
// stores the relations. The rules are the engine's (chart/PlanoReferencial.h).
#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace ledra {
class Sessao;
namespace referencial {
class RelacaoReferencial;
}
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class frmPLC787 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 177;
    explicit frmPLC787(Sessao& sessao, QWidget* pai = nullptr);
    ~frmPLC787() override;

    GradePlanilha* GradeEmpresa() const { return grade1_; }
    GradePlanilha* GradeReferencial() const { return grade2_; }
    QComboBox* Planos() const { return combo_; }
    QPushButton* Gravar() const { return ssGravar_; }
    QPushButton* Fechar() const { return ssFechar_; }
    referencial::RelacaoReferencial& Relacao() { return *relacao_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void EscolhePlano(int indice);
    void DuploClique(int linha, int coluna);
    void InicioEdicao(QString& texto, bool& cancela);
    void FimEdicao(QString& texto, bool& cancela);
    void Tecla(GradePlanilha* grade, int& codigo, int& shift);
    void Grava();
    void Imprime();
    void Localiza();

    Sessao& s_;
    std::unique_ptr<referencial::RelacaoReferencial> relacao_;
    GradePlanilha *grade1_ = nullptr, *grade2_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton *ssImprimir_ = nullptr, *ssLocalizar_ = nullptr, *ssGravar_ = nullptr, *ssFechar_ = nullptr;
    bool primeiraAtivacao_ = true;
    bool editando_ = false;
    int ultimaGrade_ = 1;
};

// Shows the window modally (command 177).
void MostraFrmPLC787(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
