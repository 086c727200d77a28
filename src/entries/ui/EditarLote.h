#pragma once
// The batch-cover editor "Capa de Lotes" (window 38): one row per cover of the active month up to
// batch 990, with its description, day and control value typed in the cell, its totals and status
// recomputed by "Somatória", the deletion mark, the insertion and copy dialogs, the standard
// descriptions, and the opening of a batch's entry window through the main window. The rules are
// the engine's (entries/CapasLote.h, entries/CopiaLotes.h).
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace ledra {
class Sessao;
struct RegistroCapa;
}  // namespace ledra

namespace ledra::planilha {
class Pasta;
}

namespace ledra::ui {

class GradePlanilha;

// The columns of a covers grid, the cover editor's and the periodic functions window's: the
// headings and starting widths of "Lote" to "Partida" and of the ninth column (the deletion mark).
void MontaColunasCapas(planilha::Pasta& grade);

class EditarLote : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIdJanela = 38;

    explicit EditarLote(Sessao& sessao, QWidget* pai = nullptr);

    GradePlanilha* Grade() const { return grade_; }
    QToolBar* Barra() const { return barra_; }
    // The tool of an id ("ID_01" ... "ID_22"); null when there is none.
    QAction* Ferramenta(const std::string& id) const;
    int Nivel() const { return nivel_; }

    // The batch number of a grid row (batch 0 may be shown as the text "000").
    int LoteDaLinha(int linha) const;
    // The batch numbers of the selected rows, range by range in selection order.
    std::vector<int> LotesSelecionados() const;

    // Operations behind the tools.
    int CarregaCapasLote();
    void InsereCapaLote();
    void SomatoriaCapas();
    bool MarcaCapasDelecao();
    void AplicaDescritivoCapa();
    void CopiaLotes();
    void AbreLoteCapa();
    void MostraZeros();

protected:
    void showEvent(QShowEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QAction* NovaFerramenta(const char* id, const QString& legenda, const QString& dica);
    void Clique(const std::string& id);
    void FormaLinhaCapa(int linha, const RegistroCapa& capa);
    void RedesenhaCapas(const std::vector<RegistroCapa>& capas);
    int LinhaDoLote(int lote) const;
    void HabilitaFerramentasCapa();
    void AbreProcessamento(int pagina);
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoTeclar(int& codigo, int& shift);
    void AoMudarSelecao();
    void Fecha();

    Sessao& s_;
    GradePlanilha* grade_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<std::pair<std::string, QAction*>> ferramentas_;
    int nivel_ = 2;
    int linhaAtual_ = 1, colunaAtual_ = 1, loteAtual_ = 0;
    bool emEdicao_ = false;
    bool primeiraAtivacao_ = true;
    bool fechaAoAtivar_ = false;
    int caixa_ = 0;  // letter-case counter
};

}  // namespace ledra::ui
