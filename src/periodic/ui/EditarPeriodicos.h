#pragma once
// "Funções periódicas" (window 79, listed as command 50): the covers of the reserved batches of the
// active month (above 990), their description, day and control value typed in the cell,
// "Somatória", the opening of a batch's entries, and the tool bar that launches every periodic
// process modally (ExecutaModulo) and rebuilds the list afterwards. When it closes, cover 995
// follows batch 995's entries. The rules are the engine's (periodic/LotesReservados.h,
// entries/CapasLote.h).
#include <QWidget>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
struct RegistroCapa;
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class EditarPeriodicos : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    static constexpr int kIdJanela = 79;

    explicit EditarPeriodicos(Sessao& sessao, QWidget* pai = nullptr);

    GradePlanilha* Grade() const { return grade_; }
    QToolBar* Barra() const { return barra_; }
    QMenu* Menu() const { return menu_; }
    QAction* Ferramenta(const std::string& id) const;
    int Nivel() const { return nivel_; }
    bool PrimeiraAtivacao() const { return primeiraAtivacao_; }
    int LoteDaLinha(int linha) const;

    // The window's operations (tools and the first activation).
    void CarregaLotesReservados();
    void AtualizaFerramentas();
    void SomaLotesSelecionados();
    // Shows the process of `modo` modally (1 closing, 2 correction, 3 provision, 4 divisor,
    // 5 table, 6 batch 995), then closes the batch windows and rebuilds the list and tools.
    void ExecutaModulo(int modo);

protected:
    // Not under its first load.
    bool PerguntaAoFechar() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    QAction* NovaFerramenta(const char* id, const QString& legenda, const QString& dica);
    void Clique(const std::string& id);
    void MontaLinhaCapa(int linha, const RegistroCapa& capa);
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoTeclar(int& codigo, int& shift);
    void AoMudarSelecao();
    void PrimeiraVez();
    void Fecha();

    Sessao& s_;
    GradePlanilha* grade_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<std::pair<std::string, QAction*>> ferramentas_;
    int nivel_ = 0;
    int linhaAtual_ = 0, colunaAtual_ = 1, loteSelecionado_ = 0;
    bool primeiraAtivacao_ = true;
    bool emEdicao_ = false;
    bool fechaAoAtivar_ = false;
    bool descarregada_ = false;
    bool agendada_ = false;
    int tipoCaixa_ = 0;
    std::array<bool, 10> lotesPresentes_{};
};

}  // namespace ledra::ui
