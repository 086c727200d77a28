/*
 * Runs the summing of the synthetic accounts behind a modal window that serves as the session's
 * progress meanwhile. The first show queues Executa, which installs the window in BarraProgresso,
 * calls SomaSinteticas and closes the window with accept. Progress reported to the window passes
 * through Atualiza to the bar, and ProcessaEventos keeps the interface alive, both limited by a
 * cadence. Until the run has ended, reject and closeEvent refuse to close the window.
 */
#include "chart/ui/frmSomaSintetica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

// The bar with the stage text centred on it; the text is drawn inverted where the bar covers it.
class BarraSomatoria : public QWidget {
public:
    explicit BarraSomatoria(QWidget* pai) : QWidget(pai) {
        setObjectName(QStringLiteral("picBarra"));
        setMinimumSize(360, 22);
    }
    // Only stores the new state; the caller decides between repaint and update.
    void Define(double percentual, const QString& texto) {
        percentual_ = PercentualProgresso(percentual);
        texto_ = QString::fromStdString(TextoProgresso(percentual, texto.toStdString()));
    }
    int Percentual() const { return percentual_; }
    const QString& Texto() const { return texto_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // drawRect's outline reaches one pixel past the rectangle's width and height, so the area
        // is reduced to keep the frame inside the widget.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const QColor fundo = palette().color(QPalette::Base);
        const QColor cheia = palette().color(QPalette::Highlight);
        p.fillRect(r, fundo);
        // Multiplying before dividing keeps the integer precision: 359 pixels at 50 percent give
        // 17950 / 100 = 179.
        const int largura = r.width() * percentual_ / 100;
        const QRect feita(r.left(), r.top(), largura, r.height());
        p.fillRect(feita, cheia);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(r, Qt::AlignCenter, texto_);
        // The same text is drawn again at the same place, clipped to the filled part, so a letter
        // can change colour halfway. The clip must be lifted before the frame is drawn.
        p.setClipRect(feita);
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(r, Qt::AlignCenter, texto_);
        p.setClipping(false);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
    }

private:
    int percentual_ = 0;
    QString texto_;
};

frmSomaSintetica::frmSomaSintetica(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("frmSomaSintetica"));
    MarcaTrabalhoEmCurso(this);
    setWindowTitle(QStringLiteral("Somando saldo das contas sintéticas"));
    setModal(true);
    // No buttons: nothing on the caption closes it either.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Image1"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblAguarde_ = new QLabel(QStringLiteral("Aguarde um momento..."), this);
    lblAguarde_->setObjectName(QStringLiteral("lblAguarde"));

    auto* ssProgress = new QFrame(this);
    ssProgress->setObjectName(QStringLiteral("ssProgress"));
    ssProgress->setFrameShape(QFrame::StyledPanel);
    barra_ = new BarraSomatoria(ssProgress);
    auto* lp = new QVBoxLayout(ssProgress);
    lp->addWidget(barra_);

    auto* topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addWidget(lblAguarde_, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(ssProgress);
}

// The session must not keep a pointer to a destroyed window; a progress installed by someone else
// is left alone.
frmSomaSintetica::~frmSomaSintetica() {
    if (s_.BarraProgresso == this) s_.BarraProgresso = nullptr;
}

int frmSomaSintetica::Percentual() const { return barra_->Percentual(); }
QString frmSomaSintetica::TextoBarra() const { return barra_->Texto(); }

void frmSomaSintetica::Abre(std::string_view texto) { Atualiza(0, texto); }

void frmSomaSintetica::Atualiza(double percentual, std::string_view texto) {
    // The length is passed because a string_view need not end in a null character.
    barra_->Define(percentual, QString::fromUtf8(texto.data(), static_cast<int>(texto.size())));
    // Painted at once, at most every 50 ms; the last state is painted by the next pump anyway.
    if (pintura_.Vez()) barra_->repaint();
    else barra_->update();
}

// A handler run by processEvents may call back into this method; bombeando_ stops such a nested
// pump. Calls that come before bomba_'s turn return at once.
void frmSomaSintetica::ProcessaEventos() {
    if (bombeando_ || !bomba_.Vez()) return;
    bombeando_ = true;
    QApplication::processEvents();
    bombeando_ = false;
}

void frmSomaSintetica::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A later show event must not start a second run.
    if (iniciou_) return;
    iniciou_ = true;
    // The run starts once the window is on screen.
    QTimer::singleShot(0, this, [this] { Executa(); });
}

// The previous progress is put back before the window closes. Both flags are settled before
// accept, so the refusals in reject and closeEvent no longer apply by then.
void frmSomaSintetica::Executa() {
    emExecucao_ = true;
    Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = this;
    QApplication::processEvents();
    resultado_ = SomaSinteticas(s_);
    s_.BarraProgresso = anterior;
    QApplication::processEvents();
    emExecucao_ = false;
    executou_ = true;
    accept();
}

void frmSomaSintetica::reject() {
    // The executou_ test also covers the short time between the show and the queued start of the
    // run.
    if (emExecucao_ || !executou_) return;  // Esc does not stop the run
    QDialog::reject();
}

void frmSomaSintetica::closeEvent(QCloseEvent* e) {
    if (emExecucao_ || !executou_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// The window lives on the stack until exec returns; the answer is the Confirmado value found in
// the session afterwards.
bool MostraFrmSomaSintetica(Sessao& sessao, QWidget* dono) {
    frmSomaSintetica janela(sessao, dono);
    janela.exec();
    // The main window takes the focus back.
    if (dono && dono->window()) dono->window()->activateWindow();
    return sessao.Confirmado;
}

}  // namespace ledra::ui
