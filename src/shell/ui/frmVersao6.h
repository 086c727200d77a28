#pragma once
// The conversion notes `frmVersao6` ("ATENÇÃO:  Siga os procedimentos abaixo"): after a company's
// databases were brought to the current structure, the four procedures to run, in order, to bring
// the balances back in line. Modal; fixed texts only. "&Imprimir" prints the list through the
// grid component's printing with its print dialog; "&Fechar" closes.
#include <QDialog>
#include <memory>

class QPushButton;

namespace ledra::planilha {
class Pasta;
}

namespace ledra::ui {

class frmVersao6 : public QDialog {
    Q_OBJECT
public:
    explicit frmVersao6(QWidget* dono = nullptr);
    ~frmVersao6() override;

    // The list as it is printed (heading "PROCEDIMENTOS ", one row per step).
    const planilha::Pasta& F1Book1() const { return *pasta_; }
    QWidget* picOBS() const { return notas_; }
    QPushButton* ssExecutar() const { return imprimir_; }
    QPushButton* ssFechar() const { return fechar_; }

    // The four steps: text and menu path.
    static const char* const kPassos[4][2];

private:
    void Imprime();

    std::shared_ptr<planilha::Pasta> pasta_;
    QWidget* notas_;
    QPushButton* imprimir_;
    QPushButton* fechar_;
};

}  // namespace ledra::ui
