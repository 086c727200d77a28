#pragma once
// Short captions on a window's tool bar. The bar shows the short caption; the action, and so
// the pop-up menu, keeps the whole one, and the tool's tip names the tool as before. Used where
// the whole captions would push tools behind the bar's overflow in a main window 1280 pixels
// wide.
#include <QAction>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace ledra::ui {

// Pairs of an action's object name ("ID_46") and the caption its tool shows.
inline void EncurtaLegendas(QWidget* janela, std::initializer_list<std::pair<const char*, const char*>> curtas) {
    for (const auto& [id, curta] : curtas) {
        auto* acao = janela->findChild<QAction*>(QString::fromLatin1(id));
        if (!acao) continue;
        // A tip left to Qt follows the shown caption: it keeps the whole caption instead.
        if (acao->toolTip().isEmpty() || acao->toolTip() == QString(acao->text()).remove(QLatin1Char('&')))
            acao->setToolTip(QString(acao->text()).remove(QLatin1Char('&')));
        acao->setIconText(QString::fromUtf8(curta));
    }
}

}  // namespace ledra::ui
