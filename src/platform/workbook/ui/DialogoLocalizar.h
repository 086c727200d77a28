#pragma once
// The grid's find dialog (EditFindDlg) and find-and-replace dialog (EditReplaceDlg): each find
// moves the grid's cursor to the next cell whose text, as shown, holds the searched text; a
// replace rewrites the entries of text and number cells (formulas are left alone).
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::ui {

class GradePlanilha;

class DialogoLocalizar : public QDialog {
    Q_OBJECT
public:
    DialogoLocalizar(GradePlanilha& grade, bool substituir, QWidget* pai = nullptr);

    QLineEdit* CampoLocalizar() const { return localizar_; }
    QLineEdit* CampoSubstituir() const { return substituir_; }
    QCheckBox* CaixaMaiusculas() const { return maiusculas_; }
    QCheckBox* CaixaInteira() const { return inteira_; }
    QString Situacao() const;

public slots:
    bool LocalizaProxima();
    void Substitui();
    void SubstituiTudo();

private:
    int Flags() const;

    GradePlanilha& grade_;
    QLineEdit* localizar_ = nullptr;
    QLineEdit* substituir_ = nullptr;
    QCheckBox* maiusculas_ = nullptr;
    QCheckBox* inteira_ = nullptr;
    QLabel* situacao_ = nullptr;
};

}  // namespace ledra::ui
