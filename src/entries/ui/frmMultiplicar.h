#pragma once
// "Copiar lançamento rascunho": the month chooser of the copy of drafts into other months. Two
// lists of twelve rows (the months, the presets) whose rows are toggled or applied by a double
// click, the space bar or the right mouse button. "&Executar" hands back the 24-character month
// text; every other way out hands back the empty text. The rules are entries/EscolhaMeses.h.
#include <QDialog>

#include <string>

#include "entries/EscolhaMeses.h"

class QPushButton;
class QTableWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmMultiplicar : public QDialog {
    Q_OBJECT
public:
    // Reads ParametroForm, RetornoSelecao and MesAtual as the opener left them.
    explicit frmMultiplicar(Sessao& sessao, QWidget* pai = nullptr);

    QTableWidget* Meses() const { return meses_; }
    QTableWidget* Predefinicoes() const { return presets_; }
    QPushButton* Executar() const { return executar_; }
    const EscolhaMeses& Escolha() const { return escolha_; }
    const std::string& Resultado() const { return resultado_; }

    // A double click on row r (1..12) of a list.
    void AcionaMes(int r);
    void AcionaPredefinicao(int r);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Desenha();

    Sessao& s_;
    EscolhaMeses escolha_;
    std::string resultado_;
    QTableWidget *meses_ = nullptr, *presets_ = nullptr;
    QPushButton *executar_ = nullptr, *fechar_ = nullptr;
};

// Shows the chooser modally; answers the month text (also left in RetornoSelecao), empty when
// nothing was chosen.
std::string MostraFrmMultiplicar(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
