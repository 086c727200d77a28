#pragma once
// The entry card window of a batch: the fields of one entry over the card engine (entries/Ficha.h).
// The batch window talks to it through entries/ui/LanFicha.h; tests reach its controls here.
#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

#include "entries/Ficha.h"
#include "entries/ui/LanFicha.h"
#include "platform/ui/FechamentoPerguntado.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledra::ui {

class MarcaFicha;

class LanFichaJanela : public QDialog, public FechamentoPerguntado {
    Q_OBJECT
public:
    LanFichaJanela(Sessao& sessao, int lote, LoteFicha* janela, bool insercao, QWidget* pai);
    ~LanFichaJanela() override;

    Ficha& Motor() { return *f_; }
    bool Inseriu() const { return inseriu_; }

    // The controls, as the tests drive them.
    QComboBox* Padrao() const { return cmbPadrao_; }
    QLineEdit* Dia() const { return txtDia_; }
    QLineEdit* Documento() const { return txtDoc_; }
    QLineEdit* Valor() const { return txtValor_; }
    QCheckBox* LadoDC(int lado) const { return chkDC_[static_cast<size_t>(lado)]; }
    QLineEdit* Reduzido(int lado) const { return txtReduzido_[static_cast<size_t>(lado)]; }
    QLineEdit* Conta(int lado) const { return txtConta_[static_cast<size_t>(lado)]; }
    QLabel* Descricao(int lado) const { return lblDescricao_[static_cast<size_t>(lado)]; }
    QComboBox* Centro(int lado) const { return txtCentro_[static_cast<size_t>(lado)]; }
    QPushButton* BotaoCentro(int lado) const { return cmdCentro_[static_cast<size_t>(lado)]; }
    QLineEdit* Historico(int linha) const { return txtHistorico_[static_cast<size_t>(linha)]; }
    QPushButton* Proximo() const { return ssProximo_; }
    QPushButton* Ok() const { return ssOk_; }
    QPushButton* Cancela() const { return ssCancel_; }

    // The public operations of the card. AtualizaFicha: false when the card was not loaded again
    // (a save of what it held refused, the focus in the field the refusal named).
    bool AtualizaFicha();
    void PrimeiraAtivacao();
    // Asked for by the person (its tool, a double click, a key), also while it is shown: shown,
    // raised and activated, and, when `noDia`, the day entered, its text selected.
    void Pedida(bool noDia);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The close box (and Alt+F4) asks as any close but "Cancelar" and Esc do.
    void closeEvent(QCloseEvent* e) override;
    void done(int resultado) override;
    // A companion card holding changes not saved, or an insertion card whose new entry differs
    // from what it showed when the entry was put on it, asks 5590: "Sim" saves (the insertion card
    // inserts, as its "Ok"), and a save refused keeps the card; "Não" drops them; "Cancelar" keeps
    // the card.
    bool PerguntaAoFechar() override;

private:
    void Monta();
    void Mostra();           // the record into the controls
    void MostraCentro(int lado);
    void HabilitaCamposFicha();
    void AplicaOpcoes();     // visibility by the options
    void Foco(CampoFicha campo);
    QWidget* Campo(CampoFicha campo) const;
    // The field a control is (Nenhum for any other control).
    CampoFicha CampoDe(const QWidget* w) const;
    void Entra(QWidget* w);
    // Leave handling of a field whose text changed; false when the value was refused (its message
    // shown), so that the field takes the focus back.
    bool Sai(QWidget* w);
    // The field being typed in answered without being left (a box or a tool of the card comes
    // next): false when its leave refused the text.
    bool SaiCampoAtual();
    // A field as the person sees it now, its remembered text included (the field being typed in).
    CampoNaTela NaTela(QWidget* w) const;
    // The field given back as a box or a picker closes, the way `volta` says (entries/Ficha.h):
    // `antes` as it was when the box was asked for. It is the field being typed in again, not
    // entered: nothing of it is taken anew.
    void DevolveCampo(QWidget* w, VoltaDaCaixa volta, const CampoNaTela& antes);
    void GuardaDevolvido(QWidget* w);
    // Mostra while the person stays in the field being typed in (taken already): the cursor stays
    // where it was, nothing selected, so that the keys typed next go on after what it holds.
    void MostraNoCampo();
    CampoFicha CampoDaMarca(int n) const;
    // Alt+F: the mark of the field being typed in.
    void ClicaMarcaDoCampo();
    bool Salva();            // ConfirmaFicha with the batch window's row
    bool Fica();             // the card stays after its close question: made active again; false
    void BotaoOk();
    void BotaoProximo();
    void BotaoPadrao();
    void BotaoOpcoes();
    // After a box opened by a button: the field the person was in before it, given back the way
    // `volta` says, else the first one entered.
    void VoltaAoCampo(QWidget* antes, VoltaDaCaixa volta);
    void EscolheConta(int lado);
    void EscolheHistorico(int linha);
    void DistribuiCentros(int lado);
    void EnterCentro(int lado);
    void EnterPadrao();
    void LadoMudou(int lado, bool marcado);

    Sessao& s_;
    const int lote_;
    LoteFicha* janela_;
    const bool insercao_;
    std::unique_ptr<Ficha> f_;
    bool primeira_ = true;
    bool inseriu_ = false;
    bool carregando_ = false;
    bool fechada_ = false;
    bool recusada_ = false;         // the batch's cover was kept out: the card is closing
    bool proximoPronto_ = false;    // "Ok+Próximo" / "Inserir + 1" got to the next entry
    QWidget* atual_ = nullptr;      // the field that has the focus
    QPointer<QWidget> deixado_;     // the field the person left last
    QString lembrado_;              // its text when it got the focus
    QPointer<QWidget> saindo_;      // the field whose leave ran last, and as it was just before it
    CampoNaTela antesDaSaida_;
    QWidget* recusado_ = nullptr;   // the field being answered, or refused while the focus goes back to it
    QWidget* pendente_ = nullptr;   // a field that took the focus meanwhile, entered once the answer is given
    // The field as a box or a picker gave it back, until the person types or clicks: while the card
    // waits for the window system to give it the activation back, the field can lose its selection
    // (under a window manager, on a slow machine), and the keys typed next would then go after the
    // text instead of over it.
    QPointer<QWidget> devolvido_;
    CampoNaTela devolvidoComo_;

    QComboBox* cmbPadrao_ = nullptr;
    QLineEdit *txtDia_ = nullptr, *txtDoc_ = nullptr, *txtValor_ = nullptr;
    std::array<QWidget*, 3> picDC_{};
    std::array<QLabel*, 3> lblDC_{};
    std::array<QCheckBox*, 3> chkDC_{};
    std::array<QLineEdit*, 3> txtReduzido_{}, txtConta_{};
    std::array<QLabel*, 3> lblDescricao_{}, lblCentro_{};
    std::array<QComboBox*, 3> txtCentro_{};
    std::array<QPushButton*, 3> cmdConta_{}, cmdCentro_{};
    std::array<QLineEdit*, 5> txtHistorico_{};
    std::array<QPushButton*, 5> cmdHistorico_{};
    long linhaFicha_ = 0;           // companion: the batch grid's row of the entry shown
    std::array<MarcaFicha*, 12> marcas_{};
    QPushButton *ssProximo_ = nullptr, *ssOk_ = nullptr, *ssCancel_ = nullptr, *ssPadrao_ = nullptr,
                *ssOpcoes_ = nullptr;
};

// The card window of a batch when one is open (companion or insertion), else null.
LanFichaJanela* FichaDoLote(int lote);

}  // namespace ledra::ui
