/*
 * Builds the about box: a picture painted at run time, the version from the session, the maker and
 * an OK button. The object's lifetime is what the session sees as "open": the constructor sets
 * SobreAberto and the destructor clears it. Since the box deletes itself when closed, closing it
 * also resets that flag.
 */
#include "shell/ui/frmAbout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"

namespace ledra::ui {

namespace {

// The product's picture, drawn here so that the program needs no image file.
QPixmap FiguraProduto() {
    QPixmap figura(300, 120);
    QPainter p(&figura);
    QLinearGradient fundo(0, 0, 0, figura.height());
    fundo.setColorAt(0, QColor(0, 51, 102));
    fundo.setColorAt(1, QColor(0, 102, 153));
    p.fillRect(figura.rect(), fundo);
    p.setPen(Qt::white);
    QFont f("Sans Serif", 30, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 10, figura.width(), 60), Qt::AlignCenter, QStringLiteral("LEDRA"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 70, figura.width(), 30), Qt::AlignCenter, QStringLiteral("Contabilidade Gerencial"));
    return figura;
}

}  // namespace

frmAbout::frmAbout(Sessao& sessao, QWidget* dono) : QDialog(dono), s_(sessao) {
    setObjectName("frmAbout");
    // Closing deletes the object, so it must be created with new, and no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    s_.SobreAberto = true;
    setWindowTitle(QStringLiteral("Sobre o LEDRA"));

    figura_ = new QLabel(this);
    figura_->setObjectName("Picture1");
    figura_->setPixmap(FiguraProduto());
    figura_->installEventFilter(this);
    auto* versao = new QLabel(QStringLiteral("Versão %1").arg(QString::fromStdString(s_.VersaoSistema)), this);
    versao->setObjectName("LblVersao");
    auto* fabricante = new QLabel(QStringLiteral("Bruvi"), this);
    fabricante->setObjectName("LblBruvi");
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("CmdOk");
    ok_->setToolTip(QStringLiteral("Fechar esta janela"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);

    auto* rodape = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(versao);
    textos->addWidget(fabricante);
    rodape->addLayout(textos, 1);
    rodape->addWidget(ok_, 0, Qt::AlignBottom);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(figura_);
    corpo->addLayout(rodape);
    // The size is frozen only after the layout is filled, because sizeHint() is computed from its
    // contents.
    setFixedSize(sizeHint());
}

frmAbout::~frmAbout() { s_.SobreAberto = false; }

// Focus inside an inactive window receives no keys, so the box is raised and activated along with
// focusing the button.
void frmAbout::FocaOk() {
    raise();
    activateWindow();
    ok_->setFocus(Qt::OtherFocusReason);
}

// A QLabel has no click signal, hence the filter. The press is not consumed and goes on to the
// base class.
bool frmAbout::eventFilter(QObject* o, QEvent* e) {
    if (o == figura_ && e->type() == QEvent::MouseButtonPress) ok_->setFocus(Qt::MouseFocusReason);
    return QDialog::eventFilter(o, e);
}

}  // namespace ledra::ui
