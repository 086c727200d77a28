#pragma once
// "Lançamentos Padrão": the register of standard entries, one row per code (1 to 999; codes
// without a standard entry hidden). Opened modally by the printing menu (consultation), by the
// entry card (choose, save the card's entry, delete) and by the draft editor (choose only). The
// chosen code is handed back in IndiceSelecao (0 when nothing was chosen). A list another
// station's save keeps out is told (5820) and the window closes as it shows, never opened short.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Ficha;
class Sessao;
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class LanPadrao : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 139;
    // `ficha`: the card that opened the register (null from the menu or the draft editor).
    LanPadrao(Sessao& sessao, Ficha* ficha, QWidget* pai = nullptr);

    GradePlanilha* Grade() const { return grade_; }
    QLineEdit* Registro() const { return txtRegistro_; }
    QPushButton* Salvar() const { return ssSalvar_; }
    QPushButton* Copiar() const { return ssCopiar_; }
    QPushButton* Apagar() const { return ssDeletar_; }
    QPushButton* Imprimir() const { return ssImprimir_; }
    QPushButton* Localizar() const { return ssLocalizar_; }
    QLabel* Vazio() const { return lblVazio_; }
    long Escolhido() const { return escolhido_; }

    bool BotaoSalvar();
    void BotaoCopiar();
    void BotaoApagar();
    // "&Imprimir": the standard entries (the hidden rows of free codes print nothing), with the
    // print dialog; the selection comes back afterwards.
    void BotaoImprimir();
    // "&Localizar": the find dialog over the list.
    void BotaoLocalizar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Carrega();
    void FormaLinha(long codigo);
    void Habilita();
    void VaiPara(long codigo);
    void CodigoDigitado();
    long Atual() const;

    Sessao& s_;
    Ficha* ficha_;
    int acesso_ = 0;
    bool rascunho_ = false;
    bool carregados_ = false;
    bool recusada_ = false;  // the list was kept out by another station's save
    long escolhido_ = 0;
    GradePlanilha* grade_ = nullptr;
    QLineEdit* txtRegistro_ = nullptr;
    QLabel *lblVazio_ = nullptr, *lblSalvar_ = nullptr;
    QPushButton *ssSalvar_ = nullptr, *ssCopiar_ = nullptr, *ssDeletar_ = nullptr, *ssImprimir_ = nullptr,
                *ssLocalizar_ = nullptr, *ssFechar_ = nullptr;
};

// Shows the register modally; answers the chosen code (also left in IndiceSelecao).
long MostraLanPadrao(Sessao& sessao, Ficha* ficha, QWidget* dono);

}  // namespace ledra::ui
