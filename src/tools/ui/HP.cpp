/*
 * Builds a fixed-size calculator dialog out of labels and runs its keys through a CalculadoraRPN
 * that it borrows by reference. A mouse release on a key, a key from the keyboard table or a drop
 * on a register ends as an element index in Clica, which hands it to the engine with the clipboard
 * and message services, flashes the key if the engine says so and rereads the displays. The row
 * number in the face table is that index, shared by the label array, the labels' Index property
 * and the keyboard table. The state stays in the engine, so a closed window loses none of it.
 */
#include "tools/ui/HP.h"

#include <algorithm>

#include <QApplication>
#include <QPen>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/TeclasDaJanela.h"
#include "tools/CalculadoraRPN.h"

namespace ledra::ui {

namespace {

// Twips to the face's pixels.
constexpr int Px(int twips) { return twips / 15; }

// One rectangle of the face, kept in twips and turned into pixels by AreaDe.
struct Elemento {
    int esquerda, topo, largura, altura;
    // Has to be UTF-8, since MontaFace decodes it with fromUtf8; the signs outside ASCII would
    // come out garbled otherwise.
    const char* legenda;
};

// The face: left, top, width and height in twips, and the legend of each element.
constexpr int L = 435, A = 315;
// The position of a row is the element's index, so a row that is moved or inserted changes which
// key every later label runs. Counting from 0, rows 0 to 9 are the digits and rows 45 to 49 the
// register displays, whose "0,00" lasts only until the first Atualiza. The standard key of 435 by
// 315 twips becomes 29 by 21 pixels.
constexpr Elemento kFace[HpQuantidadeTeclas] = {
    {3030, 2115, L, A, "0"},     {3030, 1755, L, A, "1"},    {3510, 1755, L, A, "2"},
    {3990, 1755, L, A, "3"},     {3030, 1395, L, A, "4"},    {3510, 1395, L, A, "5"},
    {3990, 1395, L, A, "6"},     {3030, 1035, L, A, "7"},    {3510, 1035, L, A, "8"},
    {3990, 1035, L, A, "9"},     {3510, 2115, L, A, ","},    {3990, 2115, L, A, "+/-"},
    {3030, 675, L, A, "sin"},    {3510, 675, L, A, "cos"},   {3990, 675, L, A, "tan"},
    {4470, 675, L, A, "sqr"},    {4950, 675, L, A, "g/r"},   {4470, 1035, L, A, "\u00F7"},
    {4470, 1395, L, A, "x"},     {4470, 1755, L, A, "+"},    {4470, 2115, L, A, "\u2212"},
    {4950, 1035, L, A, "\u03C0"}, {4950, 1395, L, A, "log"}, {4950, 1755, L, A, "exp"},
    {4950, 2115, L, A, "\u2190"}, {4950, 2475, L, A, "CLX"}, {3990, 2475, L, A, "STO"},
    {4470, 2475, L, A, "RCL"},   {3030, 2475, 915, A, "ENTER"}, {1020, 120, 285, 210, ""},
    {120, 2475, 360, A, ""},     {600, 120, 285, 135, "\u25BA"}, {600, 450, 285, 135, "\u25C4"},
    {120, 675, L, A, "Va"},      {120, 1035, L, A, "Vf"},    {120, 1395, L, A, "Pr"},
    {120, 1755, L, A, "i%"},     {120, 2115, L, A, "N"},     {975, 2475, L, A, "\u21BB"},
    {600, 675, 285, A, "="},     {600, 1035, 285, A, "="},   {600, 1395, 285, A, "="},
    {600, 1755, 285, A, "="},    {600, 2115, 285, A, "="},   {1875, 2505, 675, 255, "Meses"},
    {1020, 675, 1875, 270, "0,00"}, {1020, 1035, 1875, 270, "0,00"}, {1020, 1395, 1875, 270, "0,00"},
    {1020, 1755, 1875, 270, "0,00"}, {1020, 2115, 1875, 270, "0,00"}, {525, 2475, 360, A, ""},
};
// Kept out of kFace because it has no index: a press on it starts a drag instead of running a key.
// In pixels it is 261 by 33, placed at 94, 6.
constexpr Elemento kVisor = {1410, 90, 3915, 495, ""};

// What a dragged display carries, so that only the display's own drag is taken.
constexpr const char* kFormatoArrasto = "application/x-ledra-hp-visor";

// Relies on the register displays having consecutive indices, as do the loop in Atualiza and the
// subtraction in SoltaNoRegistro.
bool Registro(int i) { return i >= HpVisorVa && i <= HpVisorPrazo; }

// The "0" key, at 3030, 2115 twips, lands at pixel 202, 141. The measures in use are multiples of
// 15, so the integer division drops nothing.
QRect AreaDe(const Elemento& e) { return {Px(e.esquerda), Px(e.topo), Px(e.largura), Px(e.altura)}; }

// The pictures of the copy and paste keys.
QPixmap Figura(bool colar) {
    // Both pictures are painted back to front: what is drawn later covers what lies under it, so
    // the order of the rectangles matters.
    QPixmap p(20, 18);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn; the key's
    // grey then shows around the figure.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    if (colar) {
        g.setBrush(QColor(190, 150, 90));
        g.drawRect(3, 3, 12, 13);
        g.setBrush(Qt::white);
        g.drawRect(8, 7, 9, 10);
        g.setBrush(QColor(120, 120, 120));
        g.drawRect(6, 1, 6, 3);
    } else {
        g.setBrush(Qt::white);
        g.drawRect(2, 1, 9, 11);
        g.drawRect(8, 5, 9, 11);
    }
    return p;
}

}  // namespace

// Built on the first call and kept until the program ends. It is a separate object from the one
// below, so keys pressed in one calculator do not change the other.
CalculadoraRPN& EstadoHP() {
    static CalculadoraRPN estado;
    return estado;
}

CalculadoraRPN& EstadoCalculadoraHP() {
    static CalculadoraRPN estado;
    return estado;
}

// The window lives on the stack and exec blocks until it closes. Only the window dies then: the
// state is the static one, so the next call goes on from it. The object name replaces the "HP" set
// by the constructor, which tells the two calculators apart.
void MostraCalculadoraHP(QWidget* dono) {
    HP janela(EstadoCalculadoraHP(), nullptr, dono);
    janela.setObjectName(QStringLiteral("CalculadoraHP"));
    janela.setModal(true);
    janela.exec();
}

// The order at the end matters: MontaFace creates the labels that Atualiza writes to, and Carrega
// runs before Atualiza so that the first display shows the state after loading. The state is held
// by reference and must outlive the window.
HP::HP(CalculadoraRPN& estado, ServicoMensagens* mensagens, QWidget* pai)
    : QDialog(pai), estado_(estado), mensagens_(mensagens) {
    setObjectName(QStringLiteral("HP"));
    setWindowTitle(QStringLiteral("Calculadora"));
    F10DaJanela(this);  // its keys are the calculator's own
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(Px(5520), Px(2925));
    // The labels take no focus, so the dialog itself must be able to hold it for the keys to reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    if (!mensagens_) {
        // Made only when the caller gave no service. mensagens_ then points into the object owned
        // here, so the rest of the class uses one pointer in both cases.
        mensagensProprias_ = std::make_unique<ServicoMensagensQt>(this);
        mensagens_ = mensagensProprias_.get();
    }
    MontaFace();
    estado_.Carrega();
    Atualiza();
}

// Defined here and not in the header, because the unique_ptr can only delete ServicoMensagensQt
// where that type is complete.
HP::~HP() = default;

// Creates the labels in index order, together with the flash rectangle and its timer. Qt deletes
// them with the dialog, their parent.
void HP::MontaFace() {
    QFont arial(QStringLiteral("Arial"));
    visor_ = new QLabel(this);
    visor_->setObjectName(QStringLiteral("LblDisplay"));
    visor_->setGeometry(AreaDe(kVisor));
    visor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = arial;
    grande.setPointSizeF(21);
    visor_->setFont(grande);
    visor_->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: transparent;"));
    visor_->setCursor(Qt::OpenHandCursor);
    // A QLabel has no click or drag signals, so this window watches the label's events;
    // eventFilter turns a left press here into a drag.
    visor_->installEventFilter(this);

    QFont media = arial;
    media.setPointSizeF(11.25);
    QFont pequena = arial;
    pequena.setPointSizeF(8.25);
    QFont tecla = arial;
    tecla.setPointSizeF(8);
    tecla.setBold(true);
    for (int i = 0; i < HpQuantidadeTeclas; ++i) {
        const Elemento& e = kFace[i];
        auto* b = new QLabel(QString::fromUtf8(e.legenda), this);
        b->setObjectName(QStringLiteral("lblBotao%1").arg(i));
        // eventFilter reads this property back to learn which element an event belongs to.
        b->setProperty("Index", i);
        b->setGeometry(AreaDe(e));
        b->setAlignment(Qt::AlignCenter);
        if (i == HpIndicadorAngulo) {
            b->setFont(pequena);
            b->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
        } else if (i == HpUnidadePrazo) {
            b->setFont(media);
            b->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: transparent;"));
        } else if (Registro(i)) {
            b->setFont(media);
            b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            b->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: transparent;"));
            // Only the register displays take drops; Qt sends no drag events to a label without
            // this.
            b->setAcceptDrops(true);
        } else {
            b->setFont(tecla);
            b->setStyleSheet(QStringLiteral("color: black; background: rgb(214, 214, 214);"
                                            "border: 1px solid rgb(40, 40, 40); border-radius: 3px;"));
        }
        if (i == HpCopia) {
            // Setting a pixmap replaces the label's text, so the empty legend in the table is
            // never seen on these two keys.
            b->setPixmap(Figura(false));
            b->setToolTip(QStringLiteral("Copiar valor para área de transferência."));
        } else if (i == HpCola) {
            b->setPixmap(Figura(true));
            b->setToolTip(QStringLiteral("Colar valor da área de transferência."));
        }
        b->installEventFilter(this);
        botoes_[static_cast<std::size_t>(i)] = b;
    }

    retangulo_ = new QFrame(this);
    retangulo_->setObjectName(QStringLiteral("Retangulo"));
    retangulo_->setFrameShape(QFrame::Box);
    retangulo_->setStyleSheet(QStringLiteral("QFrame { border: 2px solid rgb(255, 60, 60); background: transparent; }"));
    // The rectangle lies over the key while it flashes. Without this it would catch the mouse, and
    // a second quick click on the same key would be lost.
    retangulo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    retangulo_->hide();
    pisca_ = new QTimer(this);
    // Fires once for each start, so the rectangle is hidden 50 ms after the last flash while the
    // event loop keeps running.
    pisca_->setSingleShot(true);
    pisca_->setInterval(50);
    connect(pisca_, &QTimer::timeout, retangulo_, &QWidget::hide);
}

// Gives null for an index outside the face, which Pisca relies on to ignore it.
QLabel* HP::Botao(int indice) const {
    if (indice < 0 || indice >= HpQuantidadeTeclas) return nullptr;
    return botoes_[static_cast<std::size_t>(indice)];
}

void HP::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter g(this);
    // Covers the whole dialog, so it has to come before the frames. The labels are child widgets
    // and are painted on top of both.
    g.fillRect(rect(), QColor(70, 70, 76));
    // the display frames: the main display's and the registers'
    g.setPen(QPen(QColor(20, 20, 20), 1));
    g.setBrush(QColor(16, 32, 16));
    // Each frame is 2 pixels larger on every side than what it holds: the main display starts at
    // 94, 6 and its frame at 92, 4.
    g.drawRoundedRect(QRect(Px(1380), Px(60), Px(3975), Px(555)), 4, 4);
    g.drawRoundedRect(QRect(Px(990), Px(90), Px(345), Px(270)), 3, 3);
    g.drawRoundedRect(QRect(Px(990), Px(645), Px(1935), Px(2145)), 4, 4);
}

// Centres the window on the first show only, so a window hidden and shown again stays where the
// person moved it.
void HP::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (centrada_) return;
    centrada_ = true;
    // The difference of the two centres is the top left corner. On a free area of 1920 by 1040
    // from 0, 0 the centres are 959, 519 and 183, 97, which puts the 368 by 195 window at 776,
    // 422.
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    setFocus(Qt::OtherFocusReason);
}

// Copies the texts from the engine to the labels, overwriting whatever they showed. Register
// display 45 reads the engine's register 0 and display 49 its register 4.
void HP::Atualiza() {
    visor_->setText(QString::fromStdString(estado_.TextoVisor()));
    botoes_[HpIndicadorAngulo]->setText(QString::fromStdString(estado_.IndicadorAngulo()));
    botoes_[HpUnidadePrazo]->setText(QString::fromStdString(estado_.UnidadePrazo()));
    for (int i = HpVisorVa; i <= HpVisorPrazo; ++i)
        botoes_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(estado_.TextoRegistro(i - HpVisorVa)));
}

void HP::Pisca(int indice) {
    QLabel* b = Botao(indice);
    if (!b) return;
    retangulo_->setGeometry(b->geometry());
    retangulo_->show();
    retangulo_->raise();
    // Starting a running timer restarts it, so a key pressed during a flash moves the rectangle
    // and gets its own full 50 ms.
    pisca_->start();
}

// The single way into the engine for mouse, keyboard and drop. The services are built anew for
// each key and borrow mensagens_, while the clipboard is reached only through the two functions,
// which keeps Qt types out of the call.
void HP::Clica(int indice) {
    ServicosCalculadora servicos;
    servicos.mensagens = mensagens_;
    servicos.copia = [](const std::string& texto) {
        QClipboard* area = QGuiApplication::clipboard();
        if (!area) return false;
        area->clear();
        area->setText(QString::fromStdString(texto));
        return true;
    };
    // Empty optional means there is no clipboard at all; a clipboard that holds no text gives an
    // empty string instead.
    servicos.cola = []() -> std::optional<std::string> {
        QClipboard* area = QGuiApplication::clipboard();
        if (!area) return std::nullopt;
        return area->text().toStdString();
    };
    // The engine's answer decides only the flash. The displays are reread in both cases, so they
    // match the engine even after a key that returned false.
    if (estado_.Tecla(indice, servicos)) Pisca(indice);
    Atualiza();
}

// The dropped text is only shown: Clica receives the index alone, so the register's key works on
// the engine's own state and Atualiza then rewrites this label. That is why drops are limited to
// this program's display format.
void HP::SoltaNoRegistro(int indice, const QString& texto) {
    if (!Registro(indice)) return;
    botoes_[static_cast<std::size_t>(indice)]->setText(texto);
    // Display and key lists run in the same order, so one fixed distance links them: with the Va
    // display at 45 and the Va key at 33, display 47 gives key 35, Pr.
    Clica(indice - (HpVisorVa - HpGuardaVa));
}

// Offers the value twice, as plain text for any target that takes text and in the private format
// that the registers look for. The QDrag takes ownership of the data, and exec returns only when
// the drag is over.
void HP::ArrastaVisor() {
    auto* dados = new QMimeData;
    dados->setText(visor_->text());
    dados->setData(kFormatoArrasto, visor_->text().toUtf8());
    auto* arrasto = new QDrag(visor_);
    arrasto->setMimeData(dados);
    QPixmap imagem(visor_->size());
    imagem.fill(Qt::transparent);
    visor_->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    // The picture under the cursor is half size, 16 pixels high for the 33 of the display. The
    // lower bound of 1 keeps a very small label from giving an empty picture.
    arrasto->setPixmap(imagem.scaledToHeight(std::max(1, imagem.height() / 2)));
    arrasto->exec(Qt::CopyAction);
}

// Needs no window, so it can be asked about a key without running it; event and keyPressEvent both
// do, which keeps their idea of the calculator's keys the same.
int HP::IndiceDaTecla(int tecla, Qt::KeyboardModifiers modificadores) {
    // Dropping the other modifiers, the keypad one among them, makes a keypad digit equal to one
    // of the main keyboard. The rest are compared exactly, so Ctrl+Shift+A matches nothing.
    const Qt::KeyboardModifiers m = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::NoModifier) {
        // Works because Qt's digit codes are consecutive and the digit keys are elements 0 to 9:
        // Key_7 gives 7.
        if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return tecla - Qt::Key_0;
        switch (tecla) {
            case Qt::Key_Comma:
            case Qt::Key_Period: return HpPonto;
            case Qt::Key_Tab: return HpTrocaSinal;
            case Qt::Key_Slash: return HpDivide;
            case Qt::Key_Asterisk: return HpMultiplica;
            case Qt::Key_Plus:
            case Qt::Key_Equal: return HpSoma;
            case Qt::Key_Minus: return HpSubtrai;
            case Qt::Key_Backspace: return HpApaga;
            case Qt::Key_Return:
            case Qt::Key_Enter: return HpEnter;
            case Qt::Key_Right: return HpMenosDecimais;
            case Qt::Key_Left: return HpMaisDecimais;
            // Differs from -1 so that event still claims Esc as one of the calculator's keys,
            // while staying negative and so never a face index.
            case Qt::Key_Escape: return -2;
            default: return -1;
        }
    }
    if (m == Qt::ShiftModifier) {
        // Depending on the layout, Shift+5 arrives as the percent sign or as the digit, so both
        // are taken.
        if (tecla == Qt::Key_Percent || tecla == Qt::Key_5) return HpGuardaTaxa;
        // "*" and "+" typed with Shift (the main keyboard's, as on the Brazilian layout) act as
        // the keypad's: a person who types them means the operation.
        if (tecla == Qt::Key_Plus) return HpSoma;
        if (tecla == Qt::Key_Asterisk) return HpMultiplica;
        return -1;
    }
    if (m == Qt::AltModifier) {
        switch (tecla) {
            case Qt::Key_I: return HpSeno;
            case Qt::Key_O: return HpCosseno;
            case Qt::Key_T: return HpTangente;
            case Qt::Key_Q: return HpRaiz;
            case Qt::Key_G: return HpGrausRadianos;
            case Qt::Key_P: return HpPi;
            case Qt::Key_L: return HpLogaritmo;
            case Qt::Key_E: return HpPotencia;
            case Qt::Key_X: return HpCLX;
            case Qt::Key_S: return HpSTO;
            case Qt::Key_C: return HpRCL;
            case Qt::Key_A: return HpGuardaVa;
            case Qt::Key_F: return HpGuardaVf;
            case Qt::Key_R: return HpGuardaPr;
            case Qt::Key_N: return HpGuardaPrazo;
            default: return -1;
        }
    }
    if (m == Qt::ControlModifier) {
        switch (tecla) {
            case Qt::Key_A: return HpCalculaVa;
            case Qt::Key_F: return HpCalculaVf;
            case Qt::Key_R: return HpCalculaPr;
            case Qt::Key_5: return HpCalculaTaxa;
            case Qt::Key_N: return HpCalculaPrazo;
            case Qt::Key_C: return HpCopia;
            case Qt::Key_V: return HpCola;
            case Qt::Key_Return:
            case Qt::Key_Enter: return HpMesesDias;
            default: return -1;
        }
    }
    if (m == (Qt::ControlModifier | Qt::AltModifier) && tecla == Qt::Key_Slash) return HpGrausRadianos;
    return -1;
}

bool HP::event(QEvent* e) {
    // Tab changes the sign: the calculator takes it before the focus chain does, and takes its
    // own keys before any shortcut.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift+Tab arrives as Backtab. It has no entry in the table and does nothing, but passing
        // here also keeps it from moving the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
        // firing a shortcut, so Ctrl+C reaches the copy key of the face.
        if (IndiceDaTecla(k->key(), k->modifiers()) != -1) {
            e->accept();
            return true;
        }
    }
    return QDialog::event(e);
}

// Does not pass keys on to QDialog, whose own handling of Enter and Esc would compete with the
// calculator's. The test for -2 has to precede the one for negative values, or Esc would be
// swallowed.
void HP::keyPressEvent(QKeyEvent* e) {
    const int indice = IndiceDaTecla(e->key(), e->modifiers());
    if (indice == -2) {
        close();
        return;
    }
    if (indice < 0) {
        e->accept();  // keys outside the table do nothing
        return;
    }
    Clica(indice);
}

// Receives the events of the display and of the face labels before they do; true means the label
// never sees the event.
bool HP::eventFilter(QObject* o, QEvent* e) {
    if (o == visor_) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            ArrastaVisor();
            return true;
        }
        return false;
    }
    auto* b = qobject_cast<QLabel*>(o);
    if (!b) return false;
    const int i = b->property("Index").toInt();
    switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The key runs on release and only with the pointer still over it, so a press can be
            // called off by sliding away.
            if (m->button() == Qt::LeftButton && b->rect().contains(m->position().toPoint())) Clica(i);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Qt derives the enter and move events from QDropEvent, so one cast serves both.
            auto* d = static_cast<QDropEvent*>(e);
            if (Registro(i) && d->mimeData()->hasFormat(kFormatoArrasto)) {
                d->acceptProposedAction();
                b->setCursor(Qt::DragCopyCursor);
            } else {
                d->ignore();
            }
            return true;
        }
        case QEvent::DragLeave: b->unsetCursor(); return true;
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            // A drop is not followed by a DragLeave, so the cursor has to be restored here too.
            b->unsetCursor();
            if (!Registro(i) || !d->mimeData()->hasFormat(kFormatoArrasto)) return true;
            d->acceptProposedAction();
            SoltaNoRegistro(i, QString::fromUtf8(d->mimeData()->data(kFormatoArrasto)));
            return true;
        }
        default: return false;
    }
}

}  // namespace ledra::ui
