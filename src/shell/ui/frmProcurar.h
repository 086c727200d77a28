#pragma once
// The entry search "Procurar" on screen: five tick boxes, each with its field in a frame (and a
// picker button for the day and the accounts), laid out so that only ticked criteria show their
// fields; "&Próximo" and close. Every rule is the engine's Procurar; a hit moves the caller's
// cursor.
#include <QDialog>

#include <array>
#include <functional>
#include <memory>

#include "shell/Procurar.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace ledra::ui {

class GradePlanilha;

class frmProcurar : public QDialog {
    Q_OBJECT
public:
    // `mascara` and `idJanela` as the caller hands them over (RetornoSelecao, IndiceSelecao);
    // `grade` the caller's grid (null: nothing is searched).
    frmProcurar(Sessao& sessao, const std::string& mascara, long idJanela, GradePlanilha* grade,
                QWidget* pai = nullptr);
    ~frmProcurar() override;

    // The date picker of the day button; by default the system's date picker for one date,
    // limited to the active month.
    void DefineSeletorData(SeletorDataProcura s) { seletorData_ = std::move(s); }

    Procurar& Regras() { return *proc_; }
    QCheckBox* Marca(int n) const { return marcas_[size_t(n)]; }
    QLineEdit* Campo(int n) const { return campos_[size_t(n)]; }
    QFrame* Moldura(int n) const { return molduras_[size_t(n)]; }
    QToolButton* BotaoOpcao(int n) const { return opcoes_[size_t(n)]; }
    QPushButton* BotaoProximo() const { return proximo_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Dispoe();
    void MostraCampos();
    void SaiCampo(int n);
    void ConcluiEdicao();  // the field with the focus is left (a button was pressed, or closing)
    void Opcao(int n);
    void Proximo();
    bool Tecla(QKeyEvent* e);

    Sessao& s_;
    std::unique_ptr<Procurar> proc_;
    QWidget* form_ = nullptr;
    std::array<QCheckBox*, 6> marcas_{};
    std::array<QFrame*, 6> molduras_{};
    std::array<QLineEdit*, 6> campos_{};
    std::array<QToolButton*, 6> opcoes_{};
    QPushButton *proximo_ = nullptr, *fechar_ = nullptr;
    SeletorDataProcura seletorData_;
    bool ativado_ = false;
    bool fechado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the entry search modally for the caller whose mask is in `RetornoSelecao` and whose id
// is in `IndiceSelecao`, over the caller's grid, then gives the grid the focus.
void MostraProcurar(QWidget* janela, ui::GradePlanilha& grade, Sessao& sessao);
}  // namespace ledra
