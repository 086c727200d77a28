#pragma once
// "Lançamentos Rascunho" (`EditarRascunho`, command 39, listed as 539): the draft editor. The
// grid shows the engine's sheet (entries/EditorRascunho.h); the window asks, shows and forwards:
// tools, pop-up menu, edit mode, keys, pickers, the split dialog `RasCentro` and the month
// chooser `frmMultiplicar`.
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entries/EditorRascunho.h"
#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;
class GradePlanilha;
class RasCentro;

class EditarRascunho : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    static constexpr int kId = 39;
    explicit EditarRascunho(Sessao& sessao, QWidget* pai = nullptr);
    ~EditarRascunho() override;

    // The first activation: the load, then the edit mode off.
    void PrimeiraAtivacao();
    bool Ativado() const { return !primeiraAtivacao_; }
    // Switches the edit mode (edit bar with system option 5, in-cell typing otherwise).
    void LigaModoEdicao(bool ligar);
    bool ModoEdicao() const;
    // A tool of the bar or the pop-up menu, by its id ("ID_01" ... "ID_22", "ID_Ferramenta",
    // "ID_ShiftF10").
    void Ferramenta(const QString& id);
    QAction* Acao(const QString& id) const;

    EditorRascunho& Editor() { return ed_; }
    GradePlanilha* Grade() const { return grade_; }
    RasCentro* DialogoCentros();
    QToolBar* Barra() const { return barra_; }
    QMenu* Menu() const { return menu_; }

protected:
    // Not under its first load or a load under way.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontaFerramentas();
    void AtualizaFerramentas();
    void AjustaColunas();
    std::vector<planilha::Faixa> Selecao() const;
    void Posiciona();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoMudarSelecao();
    void AoTeclar(int& codigo, int& shift);
    void AoDuploClique(int linha, int coluna);
    void MostraMenu();
    void BuscaPorColuna();
    void EditaCentrosRascunho();
    void GeraLotesRascunho();
    void CopiaRascunhoMeses();
    void Opcionais();
    void Fecha();

    Sessao& s_;
    EditorRascunho ed_;
    GradePlanilha* grade_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menu_ = nullptr;
    RasCentro* centros_ = nullptr;
    std::map<QString, QAction*> acoes_;
    bool primeiraAtivacao_ = true;
    bool movendo_ = false;
};

void RegistraEditarRascunho(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
