#pragma once
// The date picker "Seleção de Data" on screen: a month calendar drawn here (the engine's
// CalendarioMes holds the dates, the limits and the selection; this widget paints the six weeks,
// turns presses, drags and keys into its calls, and asks it which day lies under a point), the
// written-out date, Selecionar and close. Every rule is the engine's SelecaoData.
#include <QDialog>
#include <QWidget>

#include <string>

#include "shell/SelecaoData.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// The month view: a heading band (previous month, the month and year, next month, the weekday
// initials) over six rows of seven days from Sunday.
class CalendarioMesWidget : public QWidget {
    Q_OBJECT
public:
    CalendarioMesWidget(CalendarioMes& calendario, QWidget* pai = nullptr);

    GeometriaCalendario Geometria() const;
    // The centre of a day's cell in the month shown (an invalid point when it is not shown).
    QPoint CentroDoDia(long serial) const;
    long DataEm(const QPoint& p) const { return cal_.DataNaPosicao(p.x(), p.y(), Geometria()); }
    QSize sizeHint() const override { return {300, 230}; }

signals:
    void SelecaoMudou();
    void DuploClique();
    void CliqueDireito(long serial, bool shift);
    void PerdeuFoco();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int AlturaCabecalho() const;
    QRect SetaAnterior() const;
    QRect SetaProxima() const;
    void MoveData(long dias, bool estende);

    CalendarioMes& cal_;
    bool arrastando_ = false;
};

class SelectData : public QDialog {
    Q_OBJECT
public:
    // `modo`: 365, 30 or any other value (one day); see SelecaoData.
    SelectData(Sessao& sessao, int modo, QWidget* pai = nullptr);

    SelecaoData& Regras() { return sel_; }
    // The calendar, for callers that narrow its limits before showing the window.
    CalendarioMes& Calendario() { return sel_.Calendario(); }
    CalendarioMesWidget* Mes() const { return mes_; }
    QLabel* Rotulo() const { return rotulo_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    // Every way of closing but a pick leaves RetornoSelecao empty.
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Seleciona();
    void AtualizaRotulo();

    Sessao& s_;
    SelecaoData sel_;
    CalendarioMesWidget* mes_ = nullptr;
    QLabel* rotulo_ = nullptr;
    QPushButton *ok_ = nullptr, *fechar_ = nullptr;
    bool escolheu_ = false;
    bool encerrado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the date picker modally in the mode held by ParametroForm (which it does not change),
// on the date serial of IndiceSelecao (today when 0 or less), and returns RetornoSelecao: one
// date "dd/mm/yyyy", a range of two dates run together, or the empty text.
std::string MostraSelectData(Sessao& sessao, QWidget* pai = nullptr);
// Opens it for one date whatever ParametroForm holds, on `serial` (today when 0 or less).
std::string MostraSelectDataUnica(Sessao& sessao, long serial, QWidget* pai = nullptr);
}  // namespace ledra
