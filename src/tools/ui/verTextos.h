#pragma once
// The text-file viewer `verTextos` ("Arquivo Texto - [name]"), a child window of the main window:
// the text in a plain editor named "TX" (inserting or overwriting, paragraph marks, undo and redo,
// find and replace, zoom, a font for the whole text), a status bar with "Página", "Linha" and
// "Coluna", one tool bar and the pop-up menu "ID_mnuPopUp". Which file, how it is read and
// written and when the person is asked to save are the engine's (tools/VisualizadorTexto.h).
//
// Its first activation opens the file dialog; cancelled, the window stays on the new file
// "NovoArq.Txt". Closing asks to save a changed text (full rights only); a save that fails keeps
// the window open with the edits.
#include <QWidget>

#include <map>
#include <string>

#include "platform/ui/FechamentoPerguntado.h"
#include "tools/VisualizadorTexto.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class DialogoProcuraTexto;

class verTextos : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    explicit verTextos(Sessao& sessao, QWidget* pai = nullptr);
    ~verTextos() override;

    VisualizadorTexto& Regras() { return regras_; }
    QPlainTextEdit* TX() const { return tx_; }
    QToolBar* Barra() const { return barra_; }
    QMenu* MenuPopUp() const { return popup_; }
    QStatusBar* TXSB() const { return txsb_; }
    // The status bar's "Página", "Linha" and "Coluna" texts.
    QString Pagina() const;
    QString Linha() const;
    QString Coluna() const;
    // The tool of an id ("ID_101" ... "ID_218", "ID_mnuPopUp"); null when none.
    QAction* Ferramenta(const std::string& id) const;
    DialogoProcuraTexto* Procura() const { return procura_; }
    DialogoProcuraTexto* Troca() const { return troca_; }
    bool Preparada() const { return !primeiraAtivacao_; }

    // The click on a tool, as a person's.
    void Clique(const std::string& id);
    // The pop-up menu at the mouse, as the right button shows it.
    void MostraMenu();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The save question of a changed text.
    bool PerguntaAoFechar() override;

private:
    QAction* NovaFerramenta(const char* id, const QString& legenda, const QString& dica);
    void Ativa();
    void Titulo();
    void MostraTexto(const std::string& texto);
    std::string Texto() const;
    void Abre();
    void SalvaComo();
    void Fonte();
    void MostraPosicao();
    void Minimizada(bool minimizada);
    // The frame is the current child window of the main window's area (or there is no area).
    bool FilhaAtual() const;

    Sessao& s_;
    VisualizadorTexto regras_;
    QPlainTextEdit* tx_ = nullptr;
    QToolBar* barra_ = nullptr;
    QMenu* popup_ = nullptr;
    QStatusBar* txsb_ = nullptr;
    QLabel* pagina_ = nullptr;
    QLabel* linha_ = nullptr;
    QLabel* coluna_ = nullptr;
    std::map<std::string, QAction*> acoes_;
    DialogoProcuraTexto* procura_ = nullptr;
    DialogoProcuraTexto* troca_ = nullptr;
    QWidget* moldura_ = nullptr;  // the sub-window that holds this window, watched for minimising
    bool primeiraAtivacao_ = true;
    bool ignorarFerramentas_ = false;
};

}  // namespace ledra::ui
