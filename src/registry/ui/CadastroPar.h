#pragma once
// The participants registry: the list of the company's participants beside the record of the one
// selected, one field per row, each cell edit written when it ends.
#include "registry/CadastroParticipantes.h"
#include "shell/ui/JanelaSeletor.h"

#include <functional>
#include <vector>

class QPushButton;
class QSplitter;
class QTableView;

namespace ledra::ui {

class ModeloParticipantes;

class CadastroPar : public JanelaSeletor {
    Q_OBJECT
public:
    // The entries window of a participant (IndiceSelecao the key, RetornoSelecao its short name);
    // without one installed, verParLan is opened by name through the main window's registry.
    using AbreLancamentos = std::function<void(Sessao&, QWidget*)>;
    static void DefineAbreLancamentos(AbreLancamentos a);

    explicit CadastroPar(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    QTableView* Lista() const { return lista_; }
    QPushButton* BotaoInserir() const { return inserir_; }
    QPushButton* BotaoLancamentos() const { return lances_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;
    // The list row shown (0-based), -1 for none.
    int LinhaLista() const { return linhaLista_; }
    long CodigoAtual() const;

    // "&Inserir" and "&Lançamentos".
    bool Insere();
    void Lancamentos();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void Descarrega() override;

private:
    void Fecha();
    void CarregaLista();
    void SelecionaParticipante(int linha);
    void AjustaBotoes();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoMudarSelecao();
    void DispoeColunas();
    bool Editavel() const { return nivel_ == 1 && gradeAtiva_; }

    Sessao& s_;
    CadastroParticipantes cadastro_;
    std::vector<CadastroParticipantes::Participante> participantes_;
    ModeloParticipantes* modelo_ = nullptr;
    QTableView* lista_ = nullptr;
    QSplitter* divisor_ = nullptr;
    QPushButton* inserir_ = nullptr;
    QPushButton* lances_ = nullptr;
    QPushButton* fechar_ = nullptr;
    int nivel_ = 2;
    int linhaLista_ = -1;
    bool gradeAtiva_ = false;
    bool primeiraAtivacao_ = true;
    bool ajustando_ = false;
};

// Shows the registry modally (command 178).
void MostraCadastroPar(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
