#pragma once
// The participant entries window `verParLan`: the entries of the journal that carry one
// participant, shown modally from the participants register, with "&Apagar" taking the
// participant off the selected entries.
#include <QDialog>

#include "entries/GradeLancamentos.h"

class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;
class ModeloGradeLancamentos;
class VisaoLancamentos;

class verParLan : public QDialog {
    Q_OBJECT
public:
    // `participante` the code, `reduzido` its short name (the caption).
    verParLan(Sessao& sessao, long participante, const std::string& reduzido, QWidget* pai = nullptr);
    ~verParLan() override;

    // Loads the participant's entries; false (and the window closes) when there is none.
    bool CarregaLancamentosParticipante();
    // "&Apagar".
    void Remove();
    grade::GradeLancamentos& Grade() { return grade_; }
    VisaoLancamentos* Visao() const { return visao_; }

private:
    Sessao& s_;
    long participante_;
    grade::GradeLancamentos grade_;
    ModeloGradeLancamentos* modelo_ = nullptr;
    VisaoLancamentos* visao_ = nullptr;
    QPushButton* remover_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the window for the participant in IndiceSelecao, captioned with RetornoSelecao.
void MostraVerParLan(Sessao& sessao, QWidget* dono);
void RegistraVerParLan(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
