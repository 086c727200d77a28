/*
 * Shows a month calendar in a dialog, opened on the session's current day, with the selected day
 * written out under it. The constructor builds the widgets, selects the day and connects the
 * calendar's signals to PreencheRotulo, which rewrites the label from the calendar's own
 * selection.
 */
#include "tools/ui/frmCalendario.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Datas.h"
#include "platform/text/Formato.h"
#include "shell/ui/JanelaSeletor.h"
#include "tools/Calendario.h"

namespace ledra::ui {

frmCalendario::frmCalendario(Sessao& sessao, QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setProperty("IdJanela", 183);

    mv_ = new QCalendarWidget(this);
    mv_->setObjectName(QStringLiteral("MV"));
    // The month and weekday names of the view are Portuguese whatever the host says.
    mv_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Limits both navigation and selection, so the label is only asked for days between these two
    // years' ends.
    mv_->setMinimumDate(QDate(kPrimeiroAnoCalendario, 1, 1));
    mv_->setMaximumDate(QDate(kUltimoAnoCalendario, 12, 31));
    mv_->setGridVisible(true);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    QFont f = label1_->font();
    f.setBold(true);
    label1_->setFont(f);

    ssFechar_ = new QPushButton(this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // Without this the button would act as the dialog's automatic default, and Enter could close
    // the window.
    ssFechar_->setAutoDefault(false);
    connect(ssFechar_, &QPushButton::clicked, this, &QWidget::close);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(mv_);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(label1_, 1);
    baixo->addWidget(ssFechar_);
    raiz->addLayout(baixo);

    int ano = 0, mes = 0, dia = 0;
    // Splits the session's day number into the year, month and day that QDate needs.
    DiaDeSerial(SerialHoje(sessao), ano, mes, dia);
    // Selected before the signals are connected, so the label is filled once, by the direct call
    // below.
    mv_->setSelectedDate(QDate(ano, mes, dia));
    // Both signals are needed for full cover: selectionChanged also follows the keyboard, while
    // clicked comes even for the day already selected. Running twice for one click is harmless, as
    // the label just gets the same text.
    connect(mv_, &QCalendarWidget::clicked, this, &frmCalendario::PreencheRotulo);
    connect(mv_, &QCalendarWidget::selectionChanged, this, &frmCalendario::PreencheRotulo);
    PreencheRotulo();

    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Reads the selection from the widget and not from a signal argument, so the constructor and both
// signals can share it.
void frmCalendario::PreencheRotulo() {
    const QDate d = mv_->selectedDate();
    label1_->setText(QString::fromStdString(DiaPorExtenso(d.year(), d.month(), d.day())));
}

bool frmCalendario::Tecla(QKeyEvent* e) {
    return false;
}

bool frmCalendario::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void frmCalendario::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
