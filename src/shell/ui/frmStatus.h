#pragma once
// The status board of default models on screen ("Quadro de Status"): the tree of folders, kinds
// and model files, the full path of the selected kind's default beside "Padrão:", and Fechar.
// Every rule is the engine's QuadroStatus; the tree shows its nodes and icons.
#include <QDialog>

#include <vector>

#include "shell/StatusModelos.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmStatus(Sessao& sessao, QWidget* pai = nullptr);

    QuadroStatus& Quadro() { return quadro_; }
    QTreeWidget* Arvore() const { return arvore_; }
    QLineEdit* Caminho() const { return caminho_; }
    QPushButton* BotaoFechar() const { return fechar_; }
    // The tree item of the engine's node `no`.
    QTreeWidgetItem* Item(int no) const { return no >= 0 && no < static_cast<int>(itens_.size()) ? itens_[no] : nullptr; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int NoDe(QTreeWidgetItem* item) const;
    void Sincroniza();

    Sessao& s_;
    QuadroStatus quadro_;
    QTreeWidget* arvore_ = nullptr;
    QLineEdit* caminho_ = nullptr;
    QPushButton* fechar_ = nullptr;
    std::vector<QTreeWidgetItem*> itens_;
    bool sincronizando_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the status board modally (command 185).
void MostraFrmStatus(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
