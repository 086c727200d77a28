#pragma once
// The auxiliary-table picker on screen ("Tabela Auxiliar - " and the table's title): the table in
// a read-only grid with a whole-row cursor, "&Localizar", OK and Cancel. Every rule is the
// engine's SeletorVts.
#include <QDialog>

#include <string>

#include "shell/TabelasAuxiliares.h"

class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class SelectVts : public QDialog {
    Q_OBJECT
public:
    // Opens the table named in RetornoSelecao (the engine's opening runs here).
    explicit SelectVts(Sessao& sessao, QWidget* pai = nullptr);

    SeletorVts& Regras() { return sel_; }
    bool Aberta() const { return abertura_ == SeletorVts::Abertura::Aberta; }
    GradePlanilha* Grade() const { return grade_; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }
    QPushButton* BotaoLocalizar() const { return localizar_; }

    void Ok();
    void Cancelar();
    void Localizar();
    void reject() override;  // Esc and the close box: Cancel

protected:
    void showEvent(QShowEvent* e) override;

private:
    void TeclaGrade(int& codigo, int& shift);
    void Dimensiona();

    Sessao& s_;
    SeletorVts sel_;
    SeletorVts::Abertura abertura_;
    GradePlanilha* grade_ = nullptr;
    QPushButton *ok_ = nullptr, *cancelar_ = nullptr, *localizar_ = nullptr;
    bool ativado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the picker modally for RetornoSelecao = table id + the caller's code and returns
// RetornoSelecao: the picked code followed by its description, or the empty text. With
// TabelaVtsEspecial off (no caller does so) the row the picker positioned on is taken at once.
std::string MostraSelectVts(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
