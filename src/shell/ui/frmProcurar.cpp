/*
 * Lets the user tick search criteria and fill in their fields, with the Procurar engine holding
 * the real state. Ticks, typing and picks go to the engine, then Dispoe and MostraCampos bring
 * marks, positions and texts back from it, so a change the engine refuses or corrects shows at
 * once. The widget arrays are indexed by criterion from 1, leaving entry 0 empty. Text in the
 * focused field must pass through SaiCampo before a search or the closing, which ConcluiEdicao
 * takes care of. User actions count only between ativado_ and fechado_.
 */
#include "shell/ui/frmProcurar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/SelectData.h"

namespace ledra::ui {

namespace {

// The slots of the compact layout, in pixels: ten rows of one slot each.
constexpr int AlturaSlot = 24;
constexpr int TopoSlots = 4;
constexpr int LarguraLinha = 200;

// Slots count from 1: slot 1 starts at 4, slot 3 at 4 + 24 * 2 = 52. Slot 11 gives 244, the lower
// edge of the tenth row, and serves as the form's height.
int TopoSlot(int slot) { return TopoSlots + AlturaSlot * (slot - 1); }

}  // namespace

frmProcurar::frmProcurar(Sessao& sessao, const std::string& mascara, long idJanela, GradePlanilha* grade,
                         QWidget* pai)
    : QDialog(pai), s_(sessao) {
    setWindowTitle(QStringLiteral("Procurar"));
    setModal(true);
    proc_ = std::make_unique<Procurar>(sessao, mascara, idJanela, grade ? &grade->SS() : nullptr);

    form_ = new QWidget(this);
    form_->setFixedSize(LarguraLinha + 20, TopoSlot(11));
    // Indexed by criterion, so entry 0 is a filler; only criteria up to Credite have a button and
    // read a tip.
    const char* dicas[] = {"", "Seleciona Calendário [F3]", "Seleciona Conta Débito [F3]",
                           "Seleciona Conta Crédito  [F3]"};
    for (int n = 1; n <= Procurar::Criterios; ++n) {
        auto* marca = new QCheckBox(QString::fromStdString(proc_->LegendaMarca(n)), form_);
        // The starting positions assume that every field is showing: criterion 3 has its box in
        // slot 5 (y 100) and its frame in slot 6 (y 124). Dispoe later changes only the vertical
        // position.
        marca->setGeometry(2, TopoSlot(2 * n - 1), LarguraLinha, AlturaSlot - 2);
        marcas_[size_t(n)] = marca;

        auto* moldura = new QFrame(form_);
        moldura->setFrameShape(QFrame::Box);
        moldura->setGeometry(2, TopoSlot(2 * n), LarguraLinha, AlturaSlot - 2);
        moldura->installEventFilter(this);
        molduras_[size_t(n)] = moldura;

        auto* campo = new QLineEdit(moldura);
        const int largura = n == Procurar::Dia ? 32 : 120;
        campo->setGeometry(17, 1, largura, AlturaSlot - 4);
        if (n == Procurar::Dia) campo->setMaxLength(2);
        SelecionaAoEntrar(campo);
        campo->installEventFilter(this);
        campos_[size_t(n)] = campo;
        // textEdited fires for the user's typing but not for setText, so texts copied from the
        // engine are not sent back to it.
        connect(campo, &QLineEdit::textEdited, this,
                [this, n](const QString& t) { proc_->DefineCampo(n, t.toStdString()); });

        if (n <= Procurar::Credite) {
            auto* botao = new QToolButton(moldura);
            botao->setText(QStringLiteral("..."));
            botao->setToolTip(QString::fromUtf8(dicas[n]));
            botao->setGeometry(17 + largura + 4, 2, AlturaSlot - 6, AlturaSlot - 6);
            // Without a focus policy the button leaves the focus in the field when it is clicked.
            botao->setFocusPolicy(Qt::NoFocus);
            // the button acts when it is pressed down
            connect(botao, &QToolButton::pressed, this, [this, n] { Opcao(n); });
            opcoes_[size_t(n)] = botao;
        }
        // toggled also fires on setChecked, which is why showEvent and Dispoe block the box's
        // signals. The engine may refuse the tick, so Marcado is asked again, and the focus waits
        // until Dispoe has shown and enabled the field.
        connect(marca, &QCheckBox::toggled, this, [this, n](bool marcado) {
            if (!ativado_) return;
            proc_->Marca(n, marcado);
            Dispoe();
            if (marcado && proc_->Marcado(n)) campos_[size_t(n)]->setFocus(Qt::OtherFocusReason);
        });
    }

    proximo_ = new QPushButton(QStringLiteral("&Próximo"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton* b : {proximo_, fechar_}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(proximo_);
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(form_);
    raiz->addLayout(botoes);
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(proximo_, &QPushButton::clicked, this, &frmProcurar::Proximo);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);

    seletorData_ = [this](Sessao& s, long primeiro, long ultimo) {
        SelectData d(s, MODO_DATA_UM_DIA, this);
        // The limits go in before exec(), so the calendar opens already confined to the range the
        // engine passed.
        d.Calendario().DefineLimites(primeiro, ultimo);
        d.exec();
    };
    Dispoe();
}

frmProcurar::~frmProcurar() = default;

void frmProcurar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    // The engine's first activation must precede the loop, which reads the marks and permissions
    // from it. ativado_ is set last so that nothing done while loading counts as a user action.
    proc_->PrimeiraAtivacao();
    for (int n = 1; n <= Procurar::Criterios; ++n) {
        QSignalBlocker b(marcas_[size_t(n)]);
        marcas_[size_t(n)]->setChecked(proc_->Marcado(n));
        marcas_[size_t(n)]->setEnabled(proc_->Permitido(n));
    }
    MostraCampos();
    Dispoe();
    ativado_ = true;
}

void frmProcurar::MostraCampos() {
    for (int n = 1; n <= Procurar::Criterios; ++n) {
        const QString t = QString::fromStdString(proc_->Campo(n));
        // setText moves the cursor to the end even when the text is the same, so unchanged fields
        // are left alone.
        if (campos_[size_t(n)]->text() != t) campos_[size_t(n)]->setText(t);
    }
}

// Places each criterion in the slots the engine assigns. A field slot of 4 puts the frame at y 76;
// a slot of 0 means no field, and the frame is hidden and disabled.
void frmProcurar::Dispoe() {
    const auto d = proc_->Disposicao();
    for (int n = 1; n <= Procurar::Criterios; ++n) {
        QCheckBox* marca = marcas_[size_t(n)];
        marca->move(marca->x(), TopoSlot(d[size_t(n)].marca));
        {
            QSignalBlocker b(marca);
            marca->setChecked(proc_->Marcado(n));
        }
        QFrame* moldura = molduras_[size_t(n)];
        if (d[size_t(n)].campo > 0) {
            moldura->move(moldura->x(), TopoSlot(d[size_t(n)].campo));
            moldura->setEnabled(true);
            moldura->setVisible(true);
        } else {
            moldura->setVisible(false);
            moldura->setEnabled(false);
        }
    }
}

// The engine may rewrite the value when the field is left, so the text is handed over first and
// read back afterwards.
void frmProcurar::SaiCampo(int n) {
    QLineEdit* campo = campos_[size_t(n)];
    proc_->DefineCampo(n, campo->text().toStdString());
    proc_->SaiCampo(n);
    const QString t = QString::fromStdString(proc_->Campo(n));
    if (campo->text() != t) campo->setText(t);
}

// focusWidget() names at most one field. When the focus has already moved to a button, no field
// matches and nothing is done.
void frmProcurar::ConcluiEdicao() {
    for (int n = 1; n <= Procurar::Criterios; ++n)
        if (focusWidget() == campos_[size_t(n)]) SaiCampo(n);
}

void frmProcurar::Opcao(int n) {
    if (!ativado_ || fechado_) return;
    if (n == Procurar::Dia) proc_->EscolheDia(seletorData_);
    else proc_->EscolheConta(n);
    MostraCampos();
    Dispoe();
    // The pick may have changed the layout, so the field takes the focus only if it is still
    // showing.
    if (campos_[size_t(n)]->isVisible()) campos_[size_t(n)]->setFocus(Qt::OtherFocusReason);
    // The picker opens while the button is held down and can swallow the mouse release, which
    // would leave the button drawn as pressed. Criteria after Credite have no button, hence the
    // null check.
    if (opcoes_[size_t(n)]) opcoes_[size_t(n)]->setDown(false);
}

void frmProcurar::Proximo() {
    if (!ativado_ || fechado_) return;
    // What is typed in the field being left counts, as when the focus moves to the button.
    ConcluiEdicao();
    proc_->Proximo();
    Dispoe();
}

// Shared by the event filter and keyPressEvent; true means the key was used and must go no
// further. F3 acts on the account field that has the focus.
bool frmProcurar::Tecla(QKeyEvent* e) {
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (k == Qt::Key_F && m == Qt::AltModifier) {
        reject();
        return true;
    }
    if (k == Qt::Key_F3 && m == Qt::NoModifier) {
        for (int n : {int(Procurar::Debite), int(Procurar::Credite)}) {
            if (focusWidget() == campos_[size_t(n)]) {
                Opcao(n);
                return true;
            }
        }
    }
    return false;
}

// Keys are checked before the field itself sees them. A press on a frame is passed to its field
// and consumed, while leaving a field is only noted and the event goes on.
bool frmProcurar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    for (int n = 1; n <= Procurar::Criterios; ++n) {
        if (o == molduras_[size_t(n)] && e->type() == QEvent::MouseButtonPress) {
            campos_[size_t(n)]->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (o == campos_[size_t(n)] && ativado_ && !fechado_ && CaixaDeixada(campos_[size_t(n)], e)) SaiCampo(n);
    }
    return QDialog::eventFilter(o, e);
}

void frmProcurar::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

// The order matters: the last typed text must reach the engine before Fecha, and fechado_ must be
// set before the dialog hides, since hiding moves the focus and the filter would leave the field
// again. A dialog that was never shown has no edit to complete.
void frmProcurar::done(int r) {
    if (!fechado_) {
        if (ativado_) ConcluiEdicao();
        fechado_ = true;
        proc_->Fecha();
    }
    QDialog::done(r);
}

}  // namespace ledra::ui

namespace ledra {

// The dialog is destroyed at the end of the inner block, before the grid takes the focus back.
void MostraProcurar(QWidget* janela, ui::GradePlanilha& grade, Sessao& sessao) {
    {
        ui::frmProcurar d(sessao, sessao.RetornoSelecao, sessao.IndiceSelecao, &grade, janela);
        d.exec();
    }
    grade.SetFocus();
}

}  // namespace ledra
