#pragma once
// The error-report viewer: a modal, read-only window that shows one text file (normally the
// company's "Relatorio de Erros.Txt" written by the long processes) in a fixed-pitch font, with
// zoom and close tools. It never writes the file, and it is not one of the main window's
// children, so it stays out of the window list.
#include <QDialog>
#include <QString>

#include <map>
#include <string>

#include "data/RelatorioErros.h"

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class verErros : public QDialog {
    Q_OBJECT
public:
    // Takes the path from `Sessao::RetornoSelecao`; `principal` (the main window, may be null)
    // places it: at the main window's bottom left, as wide as it less 60 pixels.
    explicit verErros(Sessao& sessao, QWidget* principal = nullptr);

    QPlainTextEdit* TX() const { return tx_; }
    QAction* Acao(const std::string& id) const;
    const std::string& CaminhoArquivo() const { return caminho_; }
    // The tool click by the tool's id; unknown ids and "ID_Abrir" do nothing.
    void Clique(const std::string& id);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PrimeiraAtivacao();
    void CarregaArquivo();

    Sessao& s_;
    std::string caminho_;
    bool primeiraAtivacao_ = true;
    QPlainTextEdit* tx_ = nullptr;
    QToolBar* barra_ = nullptr;
    std::map<std::string, QAction*> acoes_;
};

// The viewer the session calls through `MostraRelatorioErros`: each call opens a fresh window
// modally over `principal` and returns when it closes.
class VisorErrosQt : public VisorRelatorioErros {
public:
    explicit VisorErrosQt(QWidget* principal = nullptr) : principal_(principal) {}
    void MostraVerErros(Sessao& sessao) override;

private:
    QWidget* principal_;
};

}  // namespace ledra::ui
