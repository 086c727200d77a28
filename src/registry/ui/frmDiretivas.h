#pragma once
// Directives and restrictions (command 174): the folders of the report models, the most lines
// of a report and the group digits of the four basic accounts, stored only on Ok.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "registry/Diretivas.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::ui {

class frmDiretivas : public QDialog {
    Q_OBJECT
public:
    // The folder picker (RetornoSelecao in and out); the system's SelectDiretorio when none is
    // installed.
    using SeletorPasta = std::function<std::string(Sessao&, QWidget*)>;
    static void DefineSeletorPasta(SeletorPasta s);

    explicit frmDiretivas(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    QTabWidget* Abas() const { return abas_; }
    QTreeWidget* Arvore() const { return arvore_; }
    QLineEdit* CaixaGrupo(int n) const { return grupos_[static_cast<size_t>(n - 1)]; }  // 1 to 4
    QLineEdit* CaixaLinhas() const { return linhas_; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }
    QTreeWidgetItem* NoPasta(int ordem) const;  // 1 to 8

    void Ok();
    void EscolhePastaModelo();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void SaiGrupo(int indice);
    void SaiLinhas();
    int IndiceGrupo(QObject* o) const;

    Sessao& s_;
    Diretivas diretivas_;
    QTabWidget* abas_ = nullptr;
    QTreeWidget* arvore_ = nullptr;
    std::array<QLineEdit*, 4> grupos_{};
    QLineEdit* linhas_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    int nivel_ = 2;
    int linhasAceitas_ = 8000;
    std::string antigo_;
    std::array<bool, Diretivas::kPastas> expandido_{};
    bool primeiraAtivacao_ = true;
    bool editandoRotulo_ = false;
};

void MostraFrmDiretivas(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
