#pragma once
// The progress of the engine's processes on screen (see platform/Progresso.h).
//
// - Abre shows frmProgress in front of the main window without blocking and without taking the
//   focus, with the bar at 0 % and the text; Fecha closes it (harmless when closed).
// - Atualiza paints the bar at once (no event pump), but at most every 50 ms; a state skipped
//   for that is painted when the event loop next runs, so the last state is always seen.
// - ProcessaEventos runs the event pump at most every 50 ms and never inside itself.
// - While the window is open no person's input reaches the other windows (clicks, keys, wheel,
//   shortcuts), so no tool or grid can start a second run or replace the workbook under way;
//   Esc still reaches the window under way (its stop question), and a message box opened during
//   the run takes input as usual.
#include "platform/Progresso.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;

namespace ledra::ui {

class JanelaProgresso;

class ProgressoQt : public QObject, public Progresso {
    Q_OBJECT
public:
    explicit ProgressoQt(QWidget* janelaPrincipal = nullptr);
    ~ProgressoQt() override;

    void Abre(std::string_view texto) override;
    void Atualiza(double percentual, std::string_view texto) override;
    void Fecha() override;
    bool Aberto() const override { return !janela_.isNull(); }
    void ProcessaEventos() override;

    JanelaProgresso* Janela() const { return janela_; }
    void DefineJanelaPrincipal(QWidget* w) { principal_ = w; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Pinta();

    QPointer<QWidget> principal_;
    QPointer<JanelaProgresso> janela_;
    Cadencia pintura_, bomba_;
    QTimer* ultimo_ = nullptr;
    double percentual_ = 0;
    QString texto_;
    bool pendente_ = false;
    bool bombeando_ = false;
};

}  // namespace ledra::ui
