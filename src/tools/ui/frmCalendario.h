#pragma once
// The perpetual calendar `frmCalendario` ("Calendário"): a month view from 1 January 1753 to
// 31 December 9999 that opens on today (the session's clock) and, under it, the chosen day in full
// (tools/Calendario.h). F10 shows the modal calculator, as in every window.
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendario(Sessao& sessao, QWidget* pai = nullptr);

    QCalendarWidget* MV() const { return mv_; }
    QLabel* Label1() const { return label1_; }
    QPushButton* BotaoFechar() const { return ssFechar_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void PreencheRotulo();
    bool Tecla(QKeyEvent* e);

    QCalendarWidget* mv_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
};

}  // namespace ledra::ui
