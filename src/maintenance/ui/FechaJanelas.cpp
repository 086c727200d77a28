#include "maintenance/ui/FechaJanelas.h"

#include <QApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

bool FechaOutrasJanelas(Sessao& s, QWidget* janela) {
    QWidget* topo = janela && janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    auto* principal = qobject_cast<MDISistema*>(topo);
    if (!principal) return true;
    principal->UnloadCadastros();
    const QList<QMdiSubWindow*> filhas = principal->Area()->subWindowList(QMdiArea::CreationOrder);
    for (auto it = filhas.rbegin(); it != filhas.rend(); ++it) (*it)->close();
    std::vector<QPointer<QWidget>> donas;
    for (QObject* o : principal->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != janela && w->isWindow() && w->isVisible() &&
                                                 w->windowModality() == Qt::NonModal)
            donas.emplace_back(w);
    for (auto it = donas.rbegin(); it != donas.rend(); ++it)
        if (*it) (*it)->close();
    QApplication::processEvents();
    for (QMdiSubWindow* w : principal->Area()->subWindowList())
        if (w && w->isVisible()) {
            apoio::Mostra(s, 5080, w->windowTitle().toStdString());
            return false;
        }
    for (const QPointer<QWidget>& w : donas)
        if (w && w->isVisible()) {
            apoio::Mostra(s, 5080, w->windowTitle().toStdString());
            return false;
        }
    return true;
}

}  // namespace ledra::ui
