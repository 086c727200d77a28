/*
 * Keeps a workbook colour number and shows it as the button's text and background; both menu
 * entries change it through DefineCor.
 */
#include "platform/workbook/ui/BotaoCor.h"

#include "platform/workbook/Estilo.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"

#include <QColorDialog>
#include <QMenu>

namespace ledra::ui {

BotaoCor::BotaoCor(int32_t cor, QWidget* pai) : QPushButton(pai), cor_(cor) {
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Automática"), this, [this] { DefineCor(planilha::CorAutomatica); });
    menu->addAction(QStringLiteral("Outra cor..."), this, [this] {
        QColor c = QColorDialog::getColor(planilha::ui::CorQt(cor_, Qt::black), this, QStringLiteral("Cor"));
        // A cancelled colour dialog returns an invalid colour, and the current one stays.
        if (c.isValid()) DefineCor(planilha::ui::CorPasta(c));
    });
    setMenu(menu);
    DefineCor(cor);
}

void BotaoCor::DefineCor(int32_t cor) {
    cor_ = cor;
    if (cor < 0) {
        setText(QStringLiteral("Automática"));
        setStyleSheet(QString());
    } else {
        QColor c = planilha::ui::CorQt(cor, Qt::black);
        setText(c.name());
        // The text contrasts with the background: #202020 has lightness 32, below 128, so its name
        // is written in white.
        setStyleSheet(QStringLiteral("background-color: %1; color: %2").arg(c.name(), c.lightness() < 128 ? "white" : "black"));
    }
}

}  // namespace ledra::ui
