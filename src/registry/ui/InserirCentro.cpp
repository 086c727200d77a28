#include "registry/ui/InserirCentro.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Contas.h"
#include "data/InicioEscrita.h"
#include "platform/RegistroErros.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "registry/CentrosCusto.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

// A write another station kept out is told as such (the dialog keeps what was typed); any other
// failure goes to the error reporter.
void Reporta(Sessao& s, const std::exception& e) { RelataFalhaEscrita(s, e); }

}  // namespace

InserirCentro::InserirCentro(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setWindowTitle(QStringLiteral("Inserir Centros de Custo"));
    setObjectName(QStringLiteral("InserirCentro"));

    auto* lblNumero = new QLabel(QStringLiteral("&Número"), this);
    txtCta_ = new QLineEdit(QStringLiteral("01.002"), this);
    txtCta_->setObjectName(QStringLiteral("txtCta"));
    txtCta_->setMaxLength(6);
    lblNumero->setBuddy(txtCta_);

    auto* frmTipo = new QFrame(this);
    frmTipo->setFrameShape(QFrame::Box);
    lblTipo_ = new QLabel(frmTipo);
    lblTipo_->setObjectName(QStringLiteral("lblTipo"));
    lblTipo_->setMinimumWidth(80);
    auto* lt = new QHBoxLayout(frmTipo);
    lt->setContentsMargins(4, 2, 4, 2);
    lt->addWidget(lblTipo_);

    auto* lblDes = new QLabel(QStringLiteral("&Descrição"), this);
    txtDes_ = new QLineEdit(this);
    txtDes_->setObjectName(QStringLiteral("txtDes"));
    txtDes_->setMaxLength(40);
    lblDes->setBuddy(txtDes_);

    ssOk_ = new QPushButton(QStringLiteral("&Inserir"), this);
    ssOkIns_ = new QPushButton(QStringLiteral("Inserir + &1"), this);
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    for (auto* b : {ssOk_, ssOkIns_, ssFechar_}) b->setAutoDefault(false);

    auto* grade = new QGridLayout;
    grade->addWidget(lblNumero, 0, 0);
    grade->addWidget(txtCta_, 0, 1);
    grade->addWidget(frmTipo, 0, 2);
    grade->addWidget(lblDes, 1, 0);
    grade->addWidget(txtDes_, 1, 1, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ssOk_);
    botoes->addWidget(ssOkIns_);
    botoes->addWidget(ssFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grade);
    principal->addLayout(botoes);

    for (QLineEdit* caixa : {txtCta_, txtDes_}) {
        SelecionaAoEntrar(caixa);
        caixa->installEventFilter(this);
    }

    // An access key leaves the box being typed in as a click does, before the code is formatted.
    connect(ssOk_, &QPushButton::clicked, this, [this] {
        if (RecusaAoDeixar(s_, ssOk_)) return;
        FormataCodigo();
        if (!NumeroInformado()) return;
        if (InsereCentro()) accept();
        else txtCta_->setFocus();
    });
    // The keys typed on after it go to the next centre's description, and are dropped when the
    // centre was not inserted.
    AcaoQueSegue(ssOkIns_, [this] {
        if (RecusaAoDeixar(s_, ssOkIns_)) return false;
        FormataCodigo();
        if (!NumeroInformado()) return false;
        const bool inserido = InsereCentro();
        if (inserido) {
            txtCta_->setText(QString::fromStdString(ProximoCentroApos(txtCta_->text().toStdString())));
            txtDes_->clear();
        }
        txtDes_->setFocus();
        return inserido;
    });
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::reject);

    s_.Confirmado = false;
}

void InserirCentro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The dialog opening puts the name first. Its activation again (a box of the program, F10's
    // calculator or another program closed, the dialog restored) gives the focus back to the box
    // that had it, the cursor where it was.
    if (!e->spontaneous()) Ativacao();
}

void InserirCentro::Ativacao() {
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        try {
            txtCta_->setText(QString::fromStdString(PropostaCentro(s_)));
        } catch (const std::exception& e) {
            Reporta(s_, e);
            QTimer::singleShot(0, this, &QDialog::reject);
        }
    }
    txtDes_->setFocus();
}

void InserirCentro::FormataCodigo() {
    const std::string c = FormataCodigoCentro(txtCta_->text().toStdString());
    txtCta_->setText(QString::fromStdString(c));
    lblTipo_->setText(c.size() > 2 ? QStringLiteral("Analítico") : QStringLiteral("Título"));
}

bool InserirCentro::NumeroInformado() {
    if (!txtCta_->text().trimmed().isEmpty()) return true;
    // A centre without a number is none: the person is told which box is missing and types it
    // there (an empty box: nothing in it to select).
    if (s_.Mensagens) s_.Mensagens->MostraMensagem(6060);
    VoltaACaixaRecusada(txtCta_);
    return false;
}

bool InserirCentro::InsereCentro() {
    try {
        if (!ledra::InsereCentro(s_, txtCta_->text().toStdString(), txtDes_->text().toStdString())) return false;
        if (AoInserir) AoInserir();
        centroInserido_ = true;
        return true;
    } catch (const std::exception& e) {
        Reporta(s_, e);
        return false;
    }
}

bool InserirCentro::Tecla(QKeyEvent* e) {
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F && m == Qt::AltModifier) {
        reject();
        return true;
    }
    return false;
}

bool InserirCentro::eventFilter(QObject* o, QEvent* e) {
    if (o == txtCta_ || o == txtDes_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (Tecla(k)) return true;
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                focusNextChild();
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            if (o == txtCta_) lblTipo_->clear();
        } else if (o == txtCta_ && CaixaDeixada(txtCta_, e)) {
            FormataCodigo();
        }
    }
    return QDialog::eventFilter(o, e);
}

void InserirCentro::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

void InserirCentro::done(int r) {
    if (centroInserido_) s_.Confirmado = true;
    QDialog::done(r);
}

}  // namespace ledra::ui
