/*
 * Keeps one program-wide record of the MDI area, the companion windows and the last active child.
 * Activations in the area are filtered into FilhaAtivaMudou, and MostraOcultaME works out a
 * companion's visibility from the current child's id and an owner list. Windows must be registered
 * first: one that is not is neither created nor shown.
 */
#include "platform/workbook/ui/JanelasCompanheiras.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ledra::ui {

JanelasCompanheiras& JanelasCompanheiras::Instancia() {
    static JanelasCompanheiras c;
    return c;
}

void JanelasCompanheiras::DefineAreaMdi(QMdiArea* area) {
    if (area_) disconnect(area_, nullptr, this, nullptr);
    area_ = area;
    ultima_ = area ? area->currentSubWindow() : nullptr;
    if (!area) return;
    // The area can signal null when no child is active. ultima_ is kept then, so A, null, A emits
    // nothing, while A, null, B emits a change from A to B.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (!w || w == ultima_) return;
        QMdiSubWindow* anterior = ultima_;
        ultima_ = w;
        emit FilhaAtivaMudou(anterior, w);
    });
}

void JanelasCompanheiras::DefineFicha(int lote, QWidget* ficha) {
    if (ficha) fichas_[lote] = ficha;
    else fichas_.erase(lote);
}

// A destroyed card leaves its entry in the map, but its QPointer reads as null, the same answer as
// for an unknown batch.
QWidget* JanelasCompanheiras::Ficha(int lote) const {
    auto it = fichas_.find(lote);
    return it == fichas_.end() ? nullptr : it->second.data();
}

int JanelasCompanheiras::IdJanela(const QMdiSubWindow* filha) {
    if (!filha) return -1;
    // The subwindow's own property wins over the inner widget's; -1 means neither has one.
    QVariant v = filha->property(PropriedadeIdJanela);
    if (!v.isValid() && filha->widget()) v = filha->widget()->property(PropriedadeIdJanela);
    return v.isValid() ? v.toInt() : -1;
}

void MostraOcultaME(int tipo, bool flag) {
    auto& c = JanelasCompanheiras::Instancia();
    EstadoCompanheiras& estado = c.Estado();
    EstadoJanela* e = EstadoDaCompanheira(estado, tipo);
    if (!e) return;
    // the current child stays current while a companion or a dialog has the focus
    QMdiSubWindow* ativa = c.AreaMdi() ? c.AreaMdi()->currentSubWindow() : nullptr;
    bool minimizada = ativa && ativa->isMinimized();
    const std::string& donos = tipo == CompanheiraFicha ? estado.JanelasAuxiliares[CompanheiraFicha].Formularios
                                                        : e->Formularios;
    bool aparece = CompanheiraAparece(minimizada, JanelasCompanheiras::IdJanela(ativa), donos, flag);
    AcaoJanela acao = AplicaVisibilidade(*e, aparece);
    QWidget* janela = tipo == CompanheiraVisorSaldo ? c.VisorSaldo()
                      : tipo == CompanheiraFicha    ? c.Ficha(estado.LoteAtual)
                                                    : nullptr;
    if (!janela) return;
    if (acao == AcaoJanela::Mostra) {
        janela->show();
        janela->raise();
    } else if (acao == AcaoJanela::Oculta) {
        janela->hide();
    }
}

}  // namespace ledra::ui
