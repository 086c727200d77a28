#pragma once
// The report window on screen: the grid with the model workbook, the tool bars "Ferramentas" and
// "Formatação", the pop-up menu, and the sheet buttons "Estrutura " and "Relatório " with the
// small scroll bar that slides them. Every rule is the shell's (reports/JanelaRelatorio.h); this
// class shows its state and forwards the events.
//
// A report window is created through `JanelaRelatorio::Cria`, which refuses (null) a user whose
// level for the command is 0. The issue that builds a report's builder registers the window:
//   catalogo.RegistraJanela("prnBalancete", [s](int id, QWidget* pai) {
//       return JanelaRelatorio::Cria(*s, id, pai, ModeloInternoBalancete(), MontaBalancete);
//   });
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "models/JanelaModelo.h"
#include "platform/ui/FechamentoPerguntado.h"
#include "reports/JanelaRelatorio.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QMenu;
class QScrollBar;
class QToolBar;

namespace ledra {
class Sessao;
namespace planilha {
class Pasta;
}
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class JanelaRelatorio : public QWidget, public AcoesJanelaRelatorio, public FechamentoPerguntado {
    Q_OBJECT
public:
    using Construtor = std::function<void(ShellRelatorio& shell, long& linhas)>;
    // `interno`: the window's built-in model (its Title names the factory copy); null gives three
    // empty sheets titled after the command's kind.
    // `tipo`: a model window's own entry (kept alive by the caller); null takes the report
    // windows' table.
    JanelaRelatorio(Sessao& sessao, int id, std::shared_ptr<planilha::Pasta> interno, Construtor construtor,
                    QWidget* pai = nullptr, const TipoJanelaRelatorio* tipo = nullptr);
    ~JanelaRelatorio() override;

    // Null when the user has no access to the command (the window is not created).
    static QWidget* Cria(Sessao& sessao, int id, QWidget* pai, std::shared_ptr<planilha::Pasta> interno,
                         Construtor construtor);

    ShellRelatorio& Shell() { return *shell_; }
    JanelaModelo& Modelo() { return *modelo_; }
    GradePlanilha* Grade() const { return grade_; }
    QAction* Ferramenta(const std::string& id) const;
    QAbstractButton* BotaoPlanilha(int n) const;
    QToolBar* Barra(int n) const;
    QMenu* MenuPopUp() const { return popup_; }

    // AcoesJanelaRelatorio
    bool TerminaEdicao(bool paraFechar) override;
    void FocaGrade() override;
    void DialogoGrade(const std::string& id) override;
    int Imprime() override;
    void Copia() override;
    void Cola() override;
    void LimpaAreaTransferencia() override;
    void AlternaBarra(int barra) override;
    bool BarraVisivel(int barra) const override;
    std::string SelecionaCodigo(const std::string& mascara) override;
    void MostraParametros() override;
    void Fecha() override;
    void AbreEdicao() override;

protected:
    // No close while a report runs; a changed model asks to be saved, what is still being typed in
    // a cell counted first (a value refused keeps the window). "Cancelar" leaves the window as it
    // was: a cell's edit that the close or the command ended for the question is open again.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontaFerramentas();
    void AtualizaAcao(const std::string& id);
    void AtualizaBotoes();
    void AbrePopUp();
    void Desliza();

    Sessao& s_;
    std::unique_ptr<JanelaModelo> modelo_;
    std::unique_ptr<ShellRelatorio> shell_;
    GradePlanilha* grade_ = nullptr;
    QToolBar* barras_[2] = {nullptr, nullptr};
    QMenu* popup_ = nullptr;
    std::map<std::string, QAction*> acoes_;
    QAbstractButton* rib_[2] = {nullptr, nullptr};
    QButtonGroup* grupo_ = nullptr;
    QScrollBar* rolagem_ = nullptr;
    bool recolhido_ = false;
    bool mostrada_ = false;
    bool alteradoAntesDaEdicao_ = false;  // the model's change mark before the last edit ended
};

}  // namespace ledra::ui
