/*
 * Draws a month calendar and lets the person pick a day or a range with mouse or keys, inside a
 * modal dialog. The widget changes the calendar state it shares with the rules in sel_, then emits
 * signals; the dialog answers them by refreshing its label or by closing. The outcome reaches the
 * caller through the session's RetornoSelecao. Two flags steer the closing: escolheu_ says a pick
 * was made, and encerrado_ keeps a second closing from running.
 */
#include "shell/ui/SelectData.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Datas.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"

namespace ledra::ui {

namespace {
// Column 0 is Sunday (domingo), matching the first column of the day cells.
const char* const kIniciais[7] = {"D", "S", "T", "Q", "Q", "S", "S"};

// The same day one month before or after (the month's last day when it has fewer days).
long MesmoDiaOutroMes(long serial, int passo) {
    int a = 0, m = 0, d = 0;
    DiaDeSerial(serial, a, m, d);
    // Good for steps of 1 and -1 only, since a wrap sets the month outright: December 2023 plus 1
    // gives 13, which becomes January 2024.
    m += passo;
    if (m < 1) {
        m = 12;
        --a;
    } else if (m > 12) {
        m = 1;
        ++a;
    }
    // The month goes in as two digits followed by the year. From 31 January 2024 one month on,
    // "022024" gives 29, and min(31, 29) lands on 29 February.
    const int ultimo = UltimoDiaMes(Format(m, "00") + std::to_string(a));
    return SerialDeDia(a, m, std::min(d, ultimo));
}
}

CalendarioMesWidget::CalendarioMesWidget(CalendarioMes& calendario, QWidget* pai) : QWidget(pai), cal_(calendario) {
    setFocusPolicy(Qt::StrongFocus);
    // Move events then arrive only while a button is held, which is all that dragging needs.
    setMouseTracking(false);
    setMinimumSize(240, 190);
}

// Room for the title bar, the weekday initials and the dividing line. With a font height of 16 it
// is 54: the bar takes 0 to 22, the initials 24 to 44, and the line is at 52. paintEvent draws
// with the same offsets, so the two must change together.
int CalendarioMesWidget::AlturaCabecalho() const { return fontMetrics().height() * 3 + 6; }

GeometriaCalendario CalendarioMesWidget::Geometria() const { return {width(), height(), AlturaCabecalho()}; }

// The same rectangle serves for drawing the arrow and for testing the click. Its height equals
// that of the title bar.
QRect CalendarioMesWidget::SetaAnterior() const {
    const int h = fontMetrics().height() + 6;
    return {0, 0, h + 6, h};
}

QRect CalendarioMesWidget::SetaProxima() const {
    const int h = fontMetrics().height() + 6;
    return {width() - h - 6, 0, h + 6, h};
}

// Searches the 42 visible cells and gives (-1, -1) when the day is not among them. With width 280,
// height 234 and heading 54, cells are 40 by 30, so row 1, column 2 has its centre at (100, 99).
QPoint CalendarioMesWidget::CentroDoDia(long serial) const {
    const GeometriaCalendario g = Geometria();
    const double w = g.largura / 7.0, h = (g.altura - g.cabecalho) / 6.0;
    for (int s = 0; s < 6; ++s)
        for (int d = 0; d < 7; ++d)
            if (cal_.DiaDaCelula(s, d) == serial)
                return {static_cast<int>(d * w + w / 2), static_cast<int>(g.cabecalho + s * h + h / 2)};
    return {-1, -1};
}

void CalendarioMesWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GeometriaCalendario g = Geometria();
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.base());
    const int lh = fontMetrics().height();

    // heading: arrows and the month's name
    QFont negrito = font();
    negrito.setBold(true);
    p.setFont(negrito);
    p.fillRect(QRect(0, 0, width(), lh + 6), pal.button());
    p.drawText(SetaAnterior(), Qt::AlignCenter, QStringLiteral("◀"));
    p.drawText(SetaProxima(), Qt::AlignCenter, QStringLiteral("▶"));
    const QString titulo = QString::fromStdString(NomeProprio(NomeMesPortugues(cal_.MesVisivel())) + " " +
                                                  std::to_string(cal_.AnoVisivel()));
    p.drawText(QRect(0, 0, width(), lh + 6), Qt::AlignCenter, titulo);
    p.setFont(font());
    // Fractional cell sizes spread the leftover pixels, so seven columns fill the whole width: 240
    // gives about 34.3 each. CentroDoDia divides in the same way.
    const double w = g.largura / 7.0, h = (g.altura - g.cabecalho) / 6.0;
    for (int d = 0; d < 7; ++d)
        p.drawText(QRectF(d * w, lh + 8, w, lh + 4), Qt::AlignCenter, QString::fromUtf8(kIniciais[d]));
    p.setPen(pal.mid().color());
    p.drawLine(0, g.cabecalho - 2, width(), g.cabecalho - 2);

    for (int s = 0; s < 6; ++s) {
        for (int d = 0; d < 7; ++d) {
            const long dia = cal_.DiaDaCelula(s, d);
            int a = 0, m = 0, dd = 0;
            DiaDeSerial(dia, a, m, dd);
            const QRectF r(d * w, g.cabecalho + s * h, w, h);
            // Comparing the month alone is enough, as six weeks cannot reach the same month of
            // another year.
            const bool doMes = m == cal_.MesVisivel();
            if (cal_.Selecionado(dia)) p.fillRect(r.adjusted(1, 1, -1, -1), pal.highlight());
            // The dotted outline marks the current day only while the calendar has the focus,
            // which is why losing the focus must repaint.
            if (dia == cal_.Data() && hasFocus()) {
                p.setPen(QPen(pal.text().color(), 1, Qt::DotLine));
                p.drawRect(r.adjusted(2, 2, -3, -3));
            }
            QColor cor = cal_.Selecionado(dia) ? pal.highlightedText().color() : pal.text().color();
            // Comes after the highlight colour on purpose: days of other months and days that
            // cannot be selected look disabled even inside a selection.
            if (!doMes || !cal_.Selecionavel(dia)) cor = pal.color(QPalette::Disabled, QPalette::Text);
            p.setPen(cor);
            p.drawText(r, Qt::AlignCenter, QString::number(dd));
        }
    }
}

void CalendarioMesWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // Handled before the arrows and without checking for a day, so the receiver may get a value of
    // 0 or less when the pointer is on no day.
    if (e->button() == Qt::RightButton) {
        emit CliqueDireito(DataEm(pt), e->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // The arrows only turn the page: the selection stays, so SelecaoMudou is not emitted.
    if (SetaAnterior().contains(pt)) {
        cal_.MesAnterior();
        update();
        return;
    }
    if (SetaProxima().contains(pt)) {
        cal_.ProximoMes();
        update();
        return;
    }
    const long dia = DataEm(pt);
    if (dia <= 0) return;
    cal_.Pressiona(dia, e->modifiers() & Qt::ShiftModifier);
    // Set only after a press on a real day, so a press on the heading never starts a drag.
    arrastando_ = true;
    update();
    emit SelecaoMudou();
}

void CalendarioMesWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastando_ || !(e->buttons() & Qt::LeftButton)) return;
    const long dia = DataEm(e->position().toPoint());
    // Off the days the selection keeps the last day reached.
    if (dia <= 0) return;
    cal_.Arrasta(dia);
    update();
    emit SelecaoMudou();
}

void CalendarioMesWidget::mouseReleaseEvent(QMouseEvent*) {
    if (!arrastando_) return;
    arrastando_ = false;
    // a range that ends in the next or previous month brings that month into view
    int a = 0, m = 0, d = 0;
    DiaDeSerial(cal_.Data(), a, m, d);
    // The view turns on release, not during the drag, when the days would shift under the pointer.
    // It turns only if first and last selected day are the same; with several days selected the
    // shown month stays.
    if (cal_.PrimeiroSelecionado() == cal_.UltimoSelecionado() && (m != cal_.MesVisivel() || a != cal_.AnoVisivel()))
        cal_.MostraMes(a, m);
    update();
}

// Qt sends this event in place of the second press, so the day was already selected by the first
// one and the signal needs no date.
void CalendarioMesWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (DataEm(e->position().toPoint()) > 0) emit DuploClique();
}

void CalendarioMesWidget::MoveData(long dias, bool estende) {
    // A step past the limits stops at the limit: Down with three days left moves three days, not
    // seven.
    const long alvo = std::clamp(cal_.Data() + dias, cal_.Minimo(), cal_.Maximo());
    cal_.Pressiona(alvo, estende);
    int a = 0, m = 0, d = 0;
    DiaDeSerial(cal_.Data(), a, m, d);
    cal_.MostraMes(a, m);
    update();
    emit SelecaoMudou();
}

void CalendarioMesWidget::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_Left: MoveData(-1, shift); return;
    case Qt::Key_Right: MoveData(1, shift); return;
    case Qt::Key_Up: MoveData(-7, shift); return;
    case Qt::Key_Down: MoveData(7, shift); return;
    // MoveData takes days, so the month step is turned into a difference: from 31 March 2024 to 29
    // February it is -31. The original day is not remembered, and Page Down from there gives 29
    // March.
    case Qt::Key_PageUp: MoveData(MesmoDiaOutroMes(cal_.Data(), -1) - cal_.Data(), shift); return;
    case Qt::Key_PageDown: MoveData(MesmoDiaOutroMes(cal_.Data(), 1) - cal_.Data(), shift); return;
    // Enter goes this way too: QWidget ignores it, and it travels up to SelectData::keyPressEvent.
    default: QWidget::keyPressEvent(e);
    }
}

void CalendarioMesWidget::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
    emit PerdeuFoco();
}

SelectData::SelectData(Sessao& sessao, int modo, QWidget* pai) : QDialog(pai), s_(sessao), sel_(sessao, modo) {
    setWindowTitle(QStringLiteral("Seleção de Data"));
    setModal(true);
    // The rules load before the calendar widget and the label are built on them.
    sel_.Carrega();

    mes_ = new CalendarioMesWidget(sel_.Calendario(), this);
    rotulo_ = new QLabel(this);
    rotulo_->setAlignment(Qt::AlignCenter);
    ok_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton* b : {ok_, fechar_}) {
        b->setAutoDefault(false);
        // The filter lets the dialog see these buttons receive the focus.
        b->installEventFilter(this);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(mes_, 1);
    raiz->addWidget(rotulo_);
    raiz->addLayout(botoes);
    AtualizaRotulo();

    connect(ok_, &QPushButton::clicked, this, &SelectData::Seleciona);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(mes_, &CalendarioMesWidget::SelecaoMudou, this, &SelectData::AtualizaRotulo);
    connect(mes_, &CalendarioMesWidget::DuploClique, this, &SelectData::Seleciona);
    connect(mes_, &CalendarioMesWidget::CliqueDireito, this, [this](long serial, bool shift) {
        // The rules decide whether a right click completes a pick. If it does, the flag must be up
        // before accept, or done would treat the closing as one without a pick.
        if (sel_.CliqueDireito(serial, shift)) {
            escolheu_ = true;
            accept();
        }
    });
    connect(mes_, &CalendarioMesWidget::PerdeuFoco, this, [this] { sel_.CalendarioPerdeuFoco(); });
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &QDialog::reject);
    mes_->setFocus();
}

void SelectData::AtualizaRotulo() { rotulo_->setText(QString::fromStdString(sel_.Rotulo())); }

bool SelectData::eventFilter(QObject* o, QEvent* e) {
    // Once the calendar has lost the focus, a button acts as soon as it gets the focus.
    if (e->type() == QEvent::FocusIn && sel_.BotaoAgeAoReceberFoco() && !encerrado_) {
        if (o == ok_) Seleciona();
        else if (o == fechar_) reject();
    }
    return QDialog::eventFilter(o, e);
}

void SelectData::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        Seleciona();
        return;
    }
    QDialog::keyPressEvent(e);
}

void SelectData::Seleciona() {
    if (encerrado_) return;
    sel_.Seleciona();
    escolheu_ = true;
    accept();
}

// A pick has already gone through the rules, so sel_.Fecha runs only for a closing without one.
void SelectData::done(int r) {
    if (encerrado_) return;
    encerrado_ = true;
    if (!escolheu_) sel_.Fecha();
    QDialog::done(r);
}

}  // namespace ledra::ui

namespace ledra {

// The mode comes from the session's ParametroForm, which the caller sets beforehand.
std::string MostraSelectData(Sessao& sessao, QWidget* pai) {
    ui::SelectData janela(sessao, sessao.ParametroForm, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

// The day is handed over in IndiceSelecao before the window is built, because its constructor
// already loads the rules. The mode is fixed here and ParametroForm is left alone.
std::string MostraSelectDataUnica(Sessao& sessao, long serial, QWidget* pai) {
    sessao.IndiceSelecao = serial;
    ui::SelectData janela(sessao, MODO_DATA_UM_DIA, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
