#pragma once
// The system options "Opcionais do Sistema": the fifteen options in a tree of seven groups,
// switched in a working copy and taken by OK. The rules are the engine's EdicaoOpcionais.
#include <QDialog>
#include <functional>

#include "registry/Opcionais.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmOpcionais : public QDialog {
    Q_OBJECT
public:

    explicit frmOpcionais(Sessao& sessao, QWidget* pai = nullptr);

    QTreeWidget* Arvore() const { return arvore_; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }
    // The node of an option (2 to 16); null for another number.
    QTreeWidgetItem* NoDaOpcao(int numero) const;
    const EdicaoOpcionais& Edicao() const { return edicao_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ativa();
    void Alterna();
    void AoClicar();
    void Confirma();
    void MostraFiguraOpcao(QTreeWidgetItem* no);

    Sessao& s_;
    EdicaoOpcionais edicao_;
    QTreeWidget* arvore_ = nullptr;
    QPushButton *ok_ = nullptr, *cancelar_ = nullptr;
    bool carregando_ = true;
    QTreeWidgetItem* ultimoNo_ = nullptr;
};

// Opens the window modally (command 172) and returns when it has closed.
void MostraFrmOpcionais(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
