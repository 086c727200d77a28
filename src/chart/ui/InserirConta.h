#pragma once
// The dialog "Inserir Conta no Plano": proposes the next account from the account inserted last,
// lets the person correct the number, reduced code, type and nature and type a description, and
// inserts one account per click ("Inserir + 1" proposes the following one). The rules are the
// engine's (chart/InsercaoConta.h); each account inserted is handed to the chart editor, which
// adds its row.
#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class InserirConta : public QDialog {
    Q_OBJECT
public:
    // `linhasGrade`: the editor's row count; `inserida`: called with the internal code of each
    // account inserted.
    InserirConta(Sessao& sessao, std::function<long()> linhasGrade, std::function<void(long)> inserida,
                 QWidget* pai = nullptr);

    // Fills the boxes and options with the proposal for the next account.
    void FormaNovaConta();
    // The internal code of the last account inserted by this dialog (0 none).
    long UltimoCodigo() const { return ultimo_; }

    QLineEdit* Conta() const { return txtCta_; }
    QLineEdit* Reduzido() const { return txtRed_; }
    QLineEdit* Descricao() const { return txtDes_; }
    QRadioButton* Tipo(int i) const { return optAS_[i]; }
    QRadioButton* Natureza(int i) const { return optDC_[i]; }
    QPushButton* Inserir() const { return ssOk_; }
    QPushButton* InserirMais() const { return ssOkMais_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool InsereConta();
    void SaiConta();
    void SaiReduzido();
    void EscolheDescricao();

    Sessao& s_;
    std::function<long()> linhasGrade_;
    std::function<void(long)> inserida_;
    QLineEdit *txtCta_ = nullptr, *txtRed_ = nullptr, *txtDes_ = nullptr;
    QPushButton *cmdDes_ = nullptr, *ssOk_ = nullptr, *ssOkMais_ = nullptr, *ssFechar_ = nullptr;
    QRadioButton* optAS_[2] = {nullptr, nullptr};
    QRadioButton* optDC_[2] = {nullptr, nullptr};
    std::string guardadoCta_, guardadoRed_;
    long ultimo_ = 0;
};

}  // namespace ledra::ui
