#pragma once
// The chart editor "Plano de Contas": the chart of the active company as a grid, in three modes
// (definition, budget of the month, opening balances), with its two tool bars and pop-up menu.
// A thin window over the engine's EditorPlano (chart/EditorPlano.h): the grid shows its rows and
// every event becomes a call to it. The balance viewer follows the editor's cursor and mode.
#include <QWidget>

#include <map>
#include <memory>
#include <string>

#include "chart/EditorPlano.h"
#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class EditarPlano : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    explicit EditarPlano(Sessao& sessao, QWidget* pai = nullptr);
    ~EditarPlano() override;

    EditorPlano& Editor() { return editor_; }
    GradePlanilha* Grade() const { return grade_; }
    // The tool of an id ("ID_01", "ID_Edicao" ...); null when none.
    QAction* Ferramenta(const std::string& id) const;

    // Writes grid row n from the editor's row n.
    void FormaLinhaPlc(long n);
    // Reloads from the chart and goes back to the current account.
    void AtualizaPlano();
    // The tool click of the tool bars and menu, by id.
    void Clique(const std::string& id);
    // The account just inserted by the insertion dialog: its row is added at the end.
    void ContaInserida(long codigo);
    // Closes the window's edit of a cell and the window (with the question on pending sums).
    bool PodeFechar();

protected:
    // Never torn down under its first load or a summing.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ativa();
    void Desenha();
    void AjustaColunas();
    void AplicaModo();
    void HabilitaFerramentas();
    void AoMudarSelecao();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoDuploClique(int linha, int coluna);
    void AoTeclar(int& codigo, int& shift);
    void MostraMenu();
    EditorPlano::Faixas Selecao() const;
    void InsereRegistro();
    void InverteTipo(bool pergunta);
    void InverteNatureza(bool pergunta);
    void ExecutaSomaSintetica();
    void CopiaPrevisto(int tipo);
    bool AbrePorNome(const char* nome);
    void MostraVisor(int visao);
    void AtualizaVisor();
    void VaiPara(long linha, long coluna);

    Sessao& s_;
    EditorPlano editor_;
    GradePlanilha* grade_ = nullptr;
    QToolBar* barra1_ = nullptr;
    QToolBar* barra2_ = nullptr;
    QMenu* menu_ = nullptr;
    std::map<std::string, QAction*> acoes_;
    bool primeiraAtivacao_ = true;
    bool fechando_ = false;
    int alturaLinha_ = 285;
    int larguraSaldo_ = 1710;
    int visor_ = 0;  // the view the viewer was opened in (0: not by this editor)
    QObject* visorConectado_ = nullptr;  // the viewer whose signals reach this editor
    QWidget* moldura_ = nullptr;         // the frame in the main window's area, once shown in one
};

// Creates the editor for the window registry.
QWidget* CriaEditarPlano(Sessao& sessao, QWidget* pai);

}  // namespace ledra::ui
