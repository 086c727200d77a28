#pragma once
// The error-report viewer: a modal, read-only window that shows one text file (normally the
// company's "Relatorio de Erros.Txt" written by the long processes) in a fixed-pitch font, with
// zoom and close tools. It never writes the file, and it is not one of the main window's
// children, so it stays out of the window list.
#include <QDialog>
#include <QMargins>
#include <QRect>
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
    // places it (LugarListaErros).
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

// Where the viewer goes (its inner rectangle, as setGeometry takes it): at the bottom left of the
// main window, whose frame is `principal`, as wide as it less 60 pixels and `altura` high, with its
// own frame (`moldura`: the window manager's margins) kept inside the screen's free area `tela`,
// smaller when the area is: a main window moved partly off the screen, or maximised, or a small
// screen, leaves no part of the viewer out of sight.
QRect LugarListaErros(const QRect& principal, const QRect& tela, const QMargins& moldura, int altura);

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
