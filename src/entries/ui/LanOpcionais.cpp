/*
 * Shows the posting options in a modal dialog and writes them back to the OpcoesFicha only when Ok
 * is pressed. The constructor builds the controls, and Carrega then fills them and greys those the
 * context does not offer. While the dialog is open, Clique keeps dependent boxes consistent, and
 * Confirma copies every control into the options. The result travels through the session's
 * Confirmado, which is cleared on loading, set by Confirma and read by MostraLanOpcionais once the
 * dialog has closed.
 */
#include "entries/ui/LanOpcionais.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

namespace {
}  // namespace

// Builds the controls first and loads them last, because Carrega touches boxes and radio buttons
// from all three groups.
LanOpcionais::LanOpcionais(Sessao& sessao, OpcoesFicha& opcoes, Contexto contexto, QWidget* pai)
    : QDialog(pai), s_(sessao), opcoes_(opcoes), contexto_(contexto) {
    setWindowTitle(QStringLiteral("Opcionais para lançamento"));

    frmFormato_ = new QGroupBox(QStringLiteral("Formatação dos textos"), this);
    auto* lf = new QVBoxLayout(frmFormato_);
    const char* formatos[6] = {"&1. Não alterar o texto",       "&2. Tudo maiúsculo",
                               "&3. Tudo minúsculo",            "&4. Preposição minúscula",
                               "&5. Primeiras letras maiúsculas.", "&6. Uma letra maiúscula"};
    // The index is the stored FormatoTexto, one less than the digit in the caption: "&3. Tudo
    // minúsculo" is 2. Sharing frmFormato_ as parent makes the six buttons mutually exclusive.
    for (int i = 0; i < 6; ++i) {
        formato_[i] = new QRadioButton(QString::fromUtf8(formatos[i]), frmFormato_);
        lf->addWidget(formato_[i]);
    }

    // The index ties a box to its option in Carrega and Confirma and to its rule in Clique; it is
    // not the order on screen, where box 10 sits between 2 and 3. It is captured by value because
    // the connection outlives this call.
    auto caixa = [this](int i, const char* texto, QWidget* pai) {
        chk_[i] = new QCheckBox(QString::fromUtf8(texto), pai);
        connect(chk_[i], &QCheckBox::toggled, this, [this, i] { Clique(i); });
        return chk_[i];
    };

    frmAutomatico_ = new QGroupBox(QStringLiteral("Automatização"), this);
    auto* la = new QVBoxLayout(frmAutomatico_);
    la->addWidget(caixa(0, "Conta&bilizar na inserção e/ou alteração.", frmAutomatico_));
    la->addWidget(caixa(2, "&Permitir diferença na distribuição em centros de custo.", frmAutomatico_));
    la->addWidget(new QLabel(QStringLiteral(" (Incluir centro de custo 00.000)"), frmAutomatico_));
    la->addWidget(caixa(10, "Permitir a &distribuição apenas no centro de custo 00.000", frmAutomatico_));
    la->addWidget(caixa(3, "Copiar histórico de débito para crédito. ( &vice-versa )", frmAutomatico_));
    auto* lv = new QHBoxLayout;
    // These two exclude each other through their common parent, apart from the format buttons in
    // the other group. Index 0 stands for CopiaSoVazio true, index 1 for false.
    vazio_[0] = new QRadioButton(QStringLiteral("&Quando vazio"), frmAutomatico_);
    vazio_[1] = new QRadioButton(QStringLiteral("&Sempre que houver alteração"), frmAutomatico_);
    lv->addWidget(vazio_[0]);
    lv->addWidget(vazio_[1]);
    la->addLayout(lv);

    frmDesativar_ = new QGroupBox(QStringLiteral("Desativar"), this);
    auto* ld = new QVBoxLayout(frmDesativar_);
    ld->addWidget(caixa(1, "&Flag Débito/Crédito em lançamentos de partida múltipla", frmDesativar_));
    ld->addWidget(caixa(4, "Docum&ento", frmDesativar_));
    ld->addWidget(caixa(5, "Cent&ros de custo", frmDesativar_));
    ld->addWidget(caixa(6, "2º &Histórico", frmDesativar_));
    ld->addWidget(caixa(7, "Carre&gar padrão", frmDesativar_));
    ld->addWidget(caixa(8, "Redu&zido", frmDesativar_));
    ld->addWidget(caixa(9, "Nº da cont&a", frmDesativar_));

    ok_ = new QPushButton(QStringLiteral("O&k"), this);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    // With auto-default off on both buttons, Enter pressed in a box or radio button does not
    // trigger either of them.
    ok_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &LanOpcionais::Confirma);
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        s_.Confirmado = false;
        reject();
    });

    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frmFormato_);
    esquerda->addWidget(frmDesativar_);
    colunas->addLayout(esquerda);
    auto* direita = new QVBoxLayout;
    direita->addWidget(frmAutomatico_);
    direita->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    direita->addLayout(botoes);
    colunas->addLayout(direita);
    setLayout(colunas);

    Carrega();
}

// Runs once per dialog, after every control exists. It only reads the options, so leaving without
// Ok changes none of them.
void LanOpcionais::Carrega() {
    // Whatever ends the dialog other than OK leaves the options unconfirmed.
    s_.Confirmado = false;
    {
        // Values set here raise no click: the rules the clicks would run are applied below.
        std::array<QSignalBlocker, 11> bloqueios{QSignalBlocker(chk_[0]), QSignalBlocker(chk_[1]),
                                                 QSignalBlocker(chk_[2]), QSignalBlocker(chk_[3]),
                                                 QSignalBlocker(chk_[4]), QSignalBlocker(chk_[5]),
                                                 QSignalBlocker(chk_[6]), QSignalBlocker(chk_[7]),
                                                 QSignalBlocker(chk_[8]), QSignalBlocker(chk_[9]),
                                                 QSignalBlocker(chk_[10])};
        // A stored format outside 0 to 5 selects the last one: both -1 and 6 give 5. One button is
        // thus checked from the start, and Ok then stores the corrected value.
        const int f = opcoes_.FormatoTexto >= 0 && opcoes_.FormatoTexto <= 5 ? opcoes_.FormatoTexto : 5;
        formato_[f]->setChecked(true);
        chk_[0]->setChecked(opcoes_.ContabilizaInsercao);
        chk_[2]->setChecked(opcoes_.PermiteDiferenca);
        chk_[10]->setChecked(opcoes_.SoCentroZero);
        chk_[3]->setChecked(opcoes_.CopiaHistorico);
        vazio_[opcoes_.CopiaSoVazio ? 0 : 1]->setChecked(true);
        chk_[4]->setChecked(opcoes_.DesativaDocumento);
        chk_[5]->setChecked(opcoes_.DesativaCentros);
        chk_[6]->setChecked(opcoes_.DesativaHistorico2);
        chk_[7]->setChecked(opcoes_.DesativaPadrao);
        chk_[8]->setChecked(opcoes_.DesativaReduzido);
        chk_[9]->setChecked(opcoes_.DesativaConta);
        chk_[1]->setChecked(opcoes_.DesativaFlagDC);
        // The load order lets box 9 win when both account fields were stored switched off.
        if (chk_[8]->isChecked() && chk_[9]->isChecked()) chk_[8]->setChecked(false);
    }
    // Done after the values are in, since the enabled state follows the loaded ticks: box 10
    // depends on box 2, and the two radio buttons on box 3.
    chk_[10]->setEnabled(chk_[2]->isChecked());
    vazio_[0]->setEnabled(chk_[3]->isChecked());
    vazio_[1]->setEnabled(chk_[3]->isChecked());

    // The cases are tried in order, so AmbosLados counts only for a card that is inserting. A
    // disabled box keeps its tick and Confirma still reads it, so an option greyed here is written
    // back as it was loaded.
    if (!contexto_.Ficha) {
        for (int i : {0, 1, 8, 9}) chk_[i]->setEnabled(false);
        // Only the caption changes: the box still loads and stores DesativaPadrao.
        chk_[7]->setText(QStringLiteral("Reduzido - cont&a"));
    } else if (!contexto_.Inserindo) {
        for (int i = 4; i <= 9; ++i) chk_[i]->setEnabled(false);
        frmDesativar_->setEnabled(false);
        chk_[1]->setEnabled(false);
    } else if (contexto_.AmbosLados) {
        chk_[1]->setEnabled(false);
    }
}

// Runs after a box has changed, so isChecked already gives the new state. Boxes without a
// dependent control fall to the default and do nothing.
void LanOpcionais::Clique(int i) {
    switch (i) {
    case 2:
        // Only "00.000" may be allowed only together with a difference.
        if (!chk_[2]->isChecked() && chk_[10]->isChecked()) {
            // Unticking box 2 while 10 is ticked clears 10 as well, before it is disabled below.
            // The blocker keeps that change from calling Clique again.
            QSignalBlocker b(chk_[10]);
            chk_[10]->setChecked(false);
        }
        chk_[10]->setEnabled(chk_[2]->isChecked());
        break;
    case 3:
        vazio_[0]->setEnabled(chk_[3]->isChecked());
        vazio_[1]->setEnabled(chk_[3]->isChecked());
        break;
    case 8:
    case 9: {
        // At most one of the two ways of typing an account can be switched off.
        QCheckBox* outra = chk_[i == 8 ? 9 : 8];
        // The box just ticked wins: with 9 ticked, ticking 8 clears 9. Unticking either one leaves
        // the other alone, so both may be off.
        if (chk_[8]->isChecked() && chk_[9]->isChecked()) {
            QSignalBlocker b(outra);
            outra->setChecked(false);
        }
        break;
    }
    default:
        break;
    }
}

// The only place that writes the options. Every control is read whether enabled or not, and the
// dialog closes only after all values are stored.
void LanOpcionais::Confirma() {
    for (int i = 0; i < 6; ++i)
        if (formato_[i]->isChecked()) opcoes_.FormatoTexto = i;
    opcoes_.ContabilizaInsercao = chk_[0]->isChecked();
    opcoes_.PermiteDiferenca = chk_[2]->isChecked();
    opcoes_.SoCentroZero = chk_[10]->isChecked();
    opcoes_.CopiaHistorico = chk_[3]->isChecked();
    opcoes_.CopiaSoVazio = vazio_[0]->isChecked();
    opcoes_.DesativaDocumento = chk_[4]->isChecked();
    opcoes_.DesativaCentros = chk_[5]->isChecked();
    opcoes_.DesativaHistorico2 = chk_[6]->isChecked();
    opcoes_.DesativaPadrao = chk_[7]->isChecked();
    opcoes_.DesativaReduzido = chk_[8]->isChecked();
    opcoes_.DesativaConta = chk_[9]->isChecked();
    opcoes_.DesativaFlagDC = chk_[1]->isChecked();
    // Set before accept, because the caller looks at this flag and not at the dialog's result
    // code.
    s_.Confirmado = true;
    accept();
}

// F10 without Shift is consumed here, also when Ctrl or Alt is held. Everything else goes to
// QDialog, where Esc rejects the dialog and leaves Confirmado false.
void LanOpcionais::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && !(e->modifiers() & Qt::ShiftModifier)) {
        ui::MostraCalculadora(this);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Blocks until the dialog closes; `opcoes` and `sessao` must live that long. True means Ok was
// pressed and `opcoes` holds the new choices. A true left in Confirmado by earlier use cannot leak
// through, since the constructor clears it by way of Carrega.
bool MostraLanOpcionais(Sessao& sessao, OpcoesFicha& opcoes, LanOpcionais::Contexto contexto, QWidget* dono) {
    LanOpcionais janela(sessao, opcoes, contexto, dono);
    janela.exec();
    return sessao.Confirmado;
}

}  // namespace ledra::ui
