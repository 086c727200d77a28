#pragma once
// The main window's file dialog (data/Arquivos.h, DialogoArquivo) on QFileDialog: open or save,
// the proposed name, the filter, the starting folder and the title as the request gives them. The rules of the model files (which extension, which folder, what counts as
// cancelled) are the engine's (EscolheArquivoModelo); the dialog only asks.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "data/Arquivos.h"

namespace ledra::ui {

class DialogoArquivoQt : public DialogoArquivo {
public:
    explicit DialogoArquivoQt(QWidget* dono = nullptr) : dono_(dono) {}
    void DefineDono(QWidget* dono) { dono_ = dono; }

    // The chosen path; on cancel the proposed name, unchanged.
    std::string Mostra(const PedidoArquivo& pedido) override;

    // "descrição|*.ext|outra|*.x;*.y" -> {"descrição (*.ext)", "outra (*.x *.y)"}.
    static QStringList FiltrosQt(const std::string& filtro);

private:
    QPointer<QWidget> dono_;
};

}  // namespace ledra::ui
