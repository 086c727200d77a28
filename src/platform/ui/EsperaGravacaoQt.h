#pragma once
// The window of a save waiting for other stations' reads (platform/JanelaEsperaGravacao.h) on
// screen: a small dialog in front of the main window, modal over every window of the program while
// it is open (the save's transaction is open: no other window may start a write into it), with the
// text and a "Cancelar" button; Esc and the window's close button cancel too.
#include <QPointer>

#include "platform/JanelaEsperaGravacao.h"

class QDialog;
class QLabel;
class QWidget;

namespace ledra::ui {

class EsperaGravacaoQt : public JanelaEsperaGravacao {
public:
    explicit EsperaGravacaoQt(QWidget* principal = nullptr) : principal_(principal) {}
    ~EsperaGravacaoQt() override;

    void Abre(std::string_view texto) override;
    bool Cancelada() override;
    void Fecha() override;

    QDialog* Janela() const { return janela_; }

private:
    QPointer<QWidget> principal_;
    QPointer<QDialog> janela_;
    QLabel* texto_ = nullptr;
    bool cancelada_ = false;
};

}  // namespace ledra::ui
