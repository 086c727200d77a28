#pragma once
// The dialog "Inserir Centros de Custo": proposes the next code at its first activation, takes a
// code (brought to the centre form when the code box loses the focus) and a name, and inserts one
// centre per click; each insertion is written at once and reported through `AoInserir`, so that the
// registry behind it can append the line. On closing, `Confirmado` tells whether anything was
// inserted. The rules are the engine's (registry/CentrosCusto.h).
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class InserirCentro : public QDialog {
    Q_OBJECT
public:
    InserirCentro(Sessao& sessao, QWidget* pai = nullptr);

    // Called after each insertion, with TabCentros on the new record.
    std::function<void()> AoInserir;

    QLineEdit* Codigo() const { return txtCta_; }
    QLineEdit* Descricao() const { return txtDes_; }
    QLabel* Tipo() const { return lblTipo_; }
    QPushButton* Inserir() const { return ssOk_; }
    QPushButton* InserirMaisUm() const { return ssOkIns_; }
    QPushButton* Fechar() const { return ssFechar_; }

    // Inserts the centre of the two boxes; yes when inserted.
    bool InsereCentro();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void Ativacao();
    void FormataCodigo();
    bool NumeroInformado();
    bool Tecla(QKeyEvent* e);

    Sessao& s_;
    QLineEdit* txtCta_ = nullptr;
    QLineEdit* txtDes_ = nullptr;
    QLabel* lblTipo_ = nullptr;
    QPushButton* ssOk_ = nullptr;
    QPushButton* ssOkIns_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    bool primeiraAtivacao_ = true;
    bool centroInserido_ = false;
};

}  // namespace ledra::ui
