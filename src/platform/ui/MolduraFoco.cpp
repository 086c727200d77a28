/*
 * Puts a grid into a widget with a constant margin and draws a thin line in that margin while the
 * focus is inside. The application's focus changes set acesa_, which alone decides what is
 * painted. The grid's show and hide events come through an event filter.
 */
#include "platform/ui/MolduraFoco.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace ledra::ui {

namespace {
constexpr int kLargura = 2;  // the room the frame takes round the grid, drawn or not
}

MolduraFoco::MolduraFoco(QWidget* grade, QWidget* pai) : QWidget(pai), grade_(grade) {
    setObjectName(QStringLiteral("molduraFoco"));
    auto* dentro = new QVBoxLayout(this);
    // the same room whether the frame is drawn or not: the grid never moves
    dentro->setContentsMargins(kLargura, kLargura, kLargura, kLargura);
    dentro->addWidget(grade);
    grade->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) { FocoMudou(agora); });
}

MolduraFoco::~MolduraFoco() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

void MolduraFoco::AtalhoZ(QWidget* alvo) {
    alvo_ = alvo;
    // A second call only changes the target: the one shortcut reads alvo_ when it is pressed.
    if (atalho_) return;
    atalho_ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), this);
    atalho_->setContext(Qt::WindowShortcut);
    connect(atalho_, &QShortcut::activated, this, [this] {
        if (alvo_ && alvo_->isEnabled()) alvo_->setFocus(Qt::ShortcutFocusReason);
    });
}

void MolduraFoco::FocoMudou(QWidget* agora) {
    const bool acesa = agora && isAncestorOf(agora);
    if (acesa == acesa_) return;
    acesa_ = acesa;
    update();
}

bool MolduraFoco::eventFilter(QObject* o, QEvent* e) {
    // The ToParent events come even while the frame itself is hidden; a plain Show would not, and
    // the grid could not bring its frame back.
    if (o == grade_ && e->type() == QEvent::ShowToParent) setVisible(true);
    else if (o == grade_ && e->type() == QEvent::HideToParent) setVisible(false);
    return QWidget::eventFilter(o, e);
}

void MolduraFoco::paintEvent(QPaintEvent*) {
    if (!acesa_) return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel in, the line covers the outermost pixels whole; on the bare rectangle its right
    // and bottom sides would fall outside.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace ledra::ui
