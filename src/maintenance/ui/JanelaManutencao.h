#pragma once
// What the maintenance windows share: Alt+F closes the window, and while a run is under way the window refuses to close (the close button, Esc,
// Alt+F and the window system alike); the buttons of the bottom row, the run's bar and the state
// of the window while it runs; the first tab of a window with tabs.
#include <QDialog>

#include <functional>
#include <initializer_list>

#include "maintenance/ExecucaoExclusiva.h"
#include "platform/ui/FechamentoPerguntado.h"

class QBoxLayout;
class QProgressBar;
class QPushButton;
class QTabBar;
class QToolButton;

namespace ledra::ui {

class JanelaManutencao : public QDialog, public FechamentoPerguntado {
    Q_OBJECT
public:
    explicit JanelaManutencao(QWidget* pai = nullptr);

public slots:
    void reject() override;

protected:
    virtual bool Executando() const = 0;
    // Not while a run is under way.
    bool PerguntaAoFechar() override { return !Executando(); }
    // A button of the bottom row; Enter never presses it (it moves between the fields).
    QPushButton* Botao(const QString& texto, const QString& nome);
    // A picker button beside a field ("...", no focus of its own; F3 in the field presses it).
    static QToolButton* BotaoPasta(QWidget* pai, const QString& nome, const char* dica);
    // The run's bar, hidden outside a run ("picProgresso").
    QProgressBar* BarraExecucao();
    // The engines' progress drawn on `barra`; events are pumped at the engine's cadence.
    static BarraProgresso DesenhaEm(QProgressBar* barra);
    // The bottom row of a window with one run: "&Executar" ("ssExecutar") and "Fechar"
    // ("ssFechar", which closes the window) at its right, added to `geral`.
    struct BotoesExecucao {
        QPushButton* executar;
        QPushButton* fechar;
    };
    BotoesExecucao LinhaExecutarFechar(QBoxLayout* geral);
    // A run starts: the wait cursor, `travados` disabled, the bar shown from 0 (painted at once).
    static void IniciaExecucao(QProgressBar* barra, std::initializer_list<QWidget*> travados);
    // It ended: the cursor back, the bar hidden, `liberados` enabled again.
    static void TerminaExecucao(QProgressBar* barra, std::initializer_list<QWidget*> liberados);
    // A window with tabs: when it is first shown, the first tab is selected and `clica`(1) runs,
    // as when the person clicks it.
    void PrimeiraAba(QTabBar* abas, std::function<void(int)> clica);

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QTabBar* abas_ = nullptr;
    std::function<void(int)> clicaAba_;
    bool primeiraAtivacao_ = true;
};

}  // namespace ledra::ui
