#pragma once
// The folder picker on screen ("Selecionar pasta de trabalho"): in place of the drive list a list
// of two roots, "/" and the home folder, and under it the folder tree of the chosen root;
// "&Selecionar" and "&Fechar". Every rule is the engine's (shell/SelecaoDiretorio.h).
#include <QDialog>

#include <string>

#include "shell/SelecaoDiretorio.h"

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectDiretorio : public QDialog {
    Q_OBJECT
public:
    // Runs the engine's opening on RetornoSelecao (the start path).
    explicit SelectDiretorio(Sessao& sessao, QWidget* pai = nullptr);

    const InicioDiretorio& Inicio() const { return inicio_; }
    QComboBox* Unidades() const { return drive_; }
    QTreeView* Pastas() const { return dir_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoFechar() const { return fechar_; }
    // The folder the tree's cursor is on.
    QString PastaAtual() const;
    // Puts the tree's cursor on a folder (choosing its root first).
    void MostraPasta(const QString& pasta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MudaUnidade(int indice);
    void Seleciona();

    Sessao& s_;
    InicioDiretorio inicio_;
    QComboBox* drive_ = nullptr;
    QTreeView* dir_ = nullptr;
    QFileSystemModel* modelo_ = nullptr;
    QPushButton *selecionar_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
    bool mudandoUnidade_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the folder picker modally with RetornoSelecao as the start path and returns
// RetornoSelecao: the chosen folder ending in "/", or the empty text.
std::string MostraSelectDiretorio(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
