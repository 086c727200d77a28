#pragma once
// The progress window (frmProgress): caption "Processando...", the label "Aguarde um momento..."
// and the bar picBarra. Shown without blocking, owned by the main window.
#include <QDialog>

class QLabel;

namespace ledra::ui {

class CaixaDesenho;

class JanelaProgresso : public QDialog {
    Q_OBJECT
public:
    explicit JanelaProgresso(QWidget* dono = nullptr);
    CaixaDesenho* picBarra() const { return barra_; }
    QLabel* Rotulo() const { return rotulo_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* rotulo_;
    CaixaDesenho* barra_;
};

}  // namespace ledra::ui
