#pragma once
// The dialog "Inserir Capa de Lote": one small grid (kind, number, day, control value,
// description) that writes new covers in the active month. "&Inserir" writes and closes,
// "Inserir + &1" writes and proposes the next free number. The editor hands it the batch numbers
// it lists; the rules are the engine's (entries/CapasLote.h). On closing, `Confirmado` tells
// whether a cover was written.
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
class InsercaoCapa;
struct RegistroCapa;
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;
class MolduraFoco;

class InserirLote : public QDialog {
    Q_OBJECT
public:
    InserirLote(Sessao& sessao, const std::vector<int>& lotesUsados, QWidget* pai = nullptr);
    ~InserirLote() override;

    // Called after each cover written, with the cover as stored.
    std::function<void(const RegistroCapa&)> AoInserir;

    GradePlanilha* Grade() const { return grade_; }
    QPushButton* Inserir() const { return ssOk_; }
    QPushButton* InserirMaisUm() const { return ssOkIns_; }
    QPushButton* Fechar() const { return ssFechar_; }
    // No free number was found on opening: the dialog closes at its first showing.
    bool FechaAoAtivar() const { return fechaAoAtivar_; }

    bool GravaNovaCapa();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void InverteTipo();
    void EscolheDescritivoLote();
    void ProximaCapa();

    Sessao& s_;
    std::unique_ptr<InsercaoCapa> regras_;
    GradePlanilha* grade_ = nullptr;
    MolduraFoco* lblZ_ = nullptr;  // the grid's focus frame
    QPushButton* ssOk_ = nullptr;
    QPushButton* ssOkIns_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    bool fechaAoAtivar_ = false;
    bool primeiraAtivacao_ = true;
    double valor_ = 0;
};

}  // namespace ledra::ui
