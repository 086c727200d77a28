#pragma once
// Companion windows (the balance viewer beside the chart editor, each batch's entry card beside
// its batch window): their program-wide state and MostraOcultaME.
//
// A child window's id is the property "IdJanela" (int) of its QMdiSubWindow or of the widget
// inside it. Owners call MostraOcultaME on their activation and deactivation; in Qt an MDI child
// is also "deactivated" when the person clicks the companion itself, which is a window of its
// own, so owners should follow FilhaAtivaMudou (a change from one child to another) rather than
// focus or window activation events.
#include "platform/Companheiras.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>

namespace ledra::ui {

constexpr const char* PropriedadeIdJanela = "IdJanela";

class JanelasCompanheiras : public QObject {
    Q_OBJECT
public:
    static JanelasCompanheiras& Instancia();

    EstadoCompanheiras& Estado() { return estado_; }
    void DefineAreaMdi(QMdiArea* area);
    QMdiArea* AreaMdi() const { return area_; }
    void DefineVisorSaldo(QWidget* visor) { visor_ = visor; }
    QWidget* VisorSaldo() const { return visor_; }
    // FichasLote: the entry card of a batch (null to forget it)
    void DefineFicha(int lote, QWidget* ficha);
    QWidget* Ficha(int lote) const;

    static int IdJanela(const QMdiSubWindow* filha);

signals:
    // The active child changed from one child to another; a move to a window outside the area
    // (a companion, a dialog, another program) is not a change.
    void FilhaAtivaMudou(QMdiSubWindow* anterior, QMdiSubWindow* nova);

private:
    JanelasCompanheiras() = default;
    EstadoCompanheiras estado_;
    QPointer<QMdiArea> area_;
    QPointer<QWidget> visor_;
    std::map<int, QPointer<QWidget>> fichas_;
    QPointer<QMdiSubWindow> ultima_;
};

// Shows or hides the companion of kind `tipo` (1 the balance viewer, 2 the entry card of batch
// LoteAtual): not seen when the active child is minimised, seen when the active child's id is
// in the owner list, otherwise as `flag` says. A companion that is not loaded is never loaded.
void MostraOcultaME(int tipo, bool flag);

}  // namespace ledra::ui
