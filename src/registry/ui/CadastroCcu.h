#pragma once
// The cost-centre registry "Centros de Custo": the list of the company's centres (sheet 1) and
// the registration data of the current centre (sheet 2), in three roles fixed at load from the
// hand-over variables: edit (command 47), print (command 137) and picker (neither flag). Every
// edit is written to the register when it ends; the rules are the engine's (registry/CentrosCusto.h).
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabBar;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class CadastroCcu : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 47;

    CadastroCcu(Sessao& sessao, QWidget* pai = nullptr);

    // Writes the register's current record as one line of the list; a row below 1 means after
    // the last line.
    void MontaLinhaCcu(int linha);
    // The same with a centre's code and name as read.
    void MontaLinhaCcu(int linha, const std::string& codigo, const std::string& descricao);

    GradePlanilha* Grade() const { return grade_; }
    QTabBar* Abas() const { return ssTab_; }
    QPushButton* Selecionar() const { return ssSelecionar_; }
    QPushButton* Inserir() const { return ssInserir_; }
    QPushButton* Deletar() const { return ssDeletar_; }
    QPushButton* Localizar() const { return ssLocalizar_; }
    QPushButton* Imprimir() const { return ssImprimir_; }
    QPushButton* Fechar() const { return ssFechar_; }
    int NivelAcesso() const { return nivelAcesso_; }

    // Runs the tab switch as a click on the other tab does.
    void TrocaFolha();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void Carrega();
    void HabilitaBotoes(bool inserir, bool deletar, bool imprimir);
    void MudouSelecao();
    void DuploClique(int linha, int coluna);
    void InicioEdicao(QString& texto, bool& cancela);
    void FimEdicao(QString& texto, bool& cancela);
    bool GravaTexto(const QString& texto);
    void EscolheUF();
    void MudaCaixa();
    void Escolhe();
    void Procura();
    // false when the text being typed was refused (the box was not opened)
    bool InsereCentros();
    void DeletaCentros();
    void ImprimeLista();
    bool Tecla(QKeyEvent* e);
    void Reporta(const std::exception& e);
    int LinhaMaxima() const;

    Sessao& s_;
    GradePlanilha* grade_ = nullptr;
    QTabBar* ssTab_ = nullptr;
    QPushButton *ssSelecionar_ = nullptr, *ssInserir_ = nullptr, *ssDeletar_ = nullptr, *ssLocalizar_ = nullptr,
                *ssImprimir_ = nullptr, *ssFechar_ = nullptr;
    QWidget* picProgress_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QLabel* textoProgresso_ = nullptr;

    int id_ = kId;
    int linhaAtual_ = 1, colunaAtual_ = 2;
    std::string centroAtual_;
    bool emEdicao_ = false;
    int nivelAcesso_ = 2;
    bool modoSelecao_ = false;
    bool modoImpressao_ = false;
    bool modoEdicao_ = false;
    int ultimoShift_ = 0;
    int tipoCaixa_ = 0;
    bool primeiraAtivacao_ = true;
    bool trocandoAba_ = false;
};

// Shows the registry modally in the role the caller's hand-over variables give it.
void MostraCadastroCcu(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
