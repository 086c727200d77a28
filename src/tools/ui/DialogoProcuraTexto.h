#pragma once
// The text viewer's find dialog ("Procurar") and find-and-replace dialog ("Procura e Troca"):
// each find selects the next occurrence after the insertion point, going round to the start once;
// a replace rewrites the selected occurrence and finds the next; replacing all is one undo step.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ledra::ui {

class DialogoProcuraTexto : public QDialog {
    Q_OBJECT
public:
    DialogoProcuraTexto(QPlainTextEdit& texto, bool substituir, QWidget* pai = nullptr);

    QLineEdit* CampoProcurar() const { return procurar_; }
    QLineEdit* CampoTrocar() const { return trocar_; }
    QCheckBox* CaixaMaiusculas() const { return maiusculas_; }
    QCheckBox* CaixaInteira() const { return inteira_; }
    QString Situacao() const;

public slots:
    bool ProcuraProxima();
    void Troca();
    int TrocaTudo();

private:
    bool SelecaoConfere() const;

    QPlainTextEdit& texto_;
    QLineEdit* procurar_ = nullptr;
    QLineEdit* trocar_ = nullptr;
    QCheckBox* maiusculas_ = nullptr;
    QCheckBox* inteira_ = nullptr;
    QLabel* situacao_ = nullptr;
};

}  // namespace ledra::ui
