/*
 * Builds the dialog, keeps the boxes and picker buttons enabled to match the chosen options, and
 * turns the form into one choice object that it hands to the engine in motor_. Boxes, buttons and
 * options sit in arrays under the window's own numbers, so slots without a control stay null. A
 * box is checked when it is left, through eventFilter and SaiDoCampo, and Executa forces that
 * check before it reads the form. During a run the engine calls back into the window to lock it,
 * show progress and show totals; Executa then unlocks it, or closes it when the run completed.
 * Picks come back through shared fields of the session.
 */
#include "maintenance/ui/pcsRelacionar.h"

#include <algorithm>

#include <QApplication>
#include <cmath>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Contas.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/ui/FechaJanelas.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "registry/RedefinicaoCentro00.h"
#include "registry/ui/CadastroCcu.h"

namespace ledra::ui {

namespace {

// Both conversions go through UTF-8, so accented text survives the trip between the engine's
// strings and Qt's.
QString Q(const std::string& t) { return QString::fromStdString(t); }
std::string S(const QString& t) { return t.toStdString(); }

}  // namespace

pcsRelacionar::pcsRelacionar(Sessao& sessao, QWidget* dono) : JanelaManutencao(dono), s_(sessao), motor_(sessao) {
    setObjectName(QStringLiteral("pcsRelacionar"));
    setWindowTitle(QStringLiteral("Relacionar Centros de Custo"));
    // Cleared at the start so that closing the window in some other way than by a completed run
    // reads as not confirmed; Executa sets it to true just before accept().
    s_.Confirmado = false;
    auto* geral = new QVBoxLayout(this);
    // Creates box i and files it under its window number. A tamanho of 0 leaves Qt's default
    // length limit, used for the list file paths. Boxes start disabled; ClicaSelecao and
    // ClicaPlano enable the ones their option needs.
    auto caixa = [this](QWidget* pai, int i, int tamanho) {
        auto* t = new QLineEdit(pai);
        t->setObjectName(QStringLiteral("txtDados%1").arg(i));
        if (tamanho) t->setMaxLength(tamanho);
        t->setEnabled(false);
        SelecionaAoEntrar(t);
        t->installEventFilter(this);
        txtDados_[static_cast<size_t>(i)] = t;
        return t;
    };

    // Centres.
    frmSelecao_ = new QGroupBox(QStringLiteral("Seleção de centros de custo"), this);
    auto* gc = new QGridLayout(frmSelecao_);
    // Entry 0 is a filler so that the subscripts match the option numbers, which start at 1.
    const char* opcoesCentros[5] = {"", "&Todos os registros", "&Lista :", "&De :", "&Centros selecionados (temporário)"};
    for (int i = 1; i <= 4; ++i) {
        optSelecao_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(opcoesCentros[i]), frmSelecao_);
        // The options are filtered too, so that F3 pressed on one opens the picker that belongs to
        // it.
        optSelecao_[static_cast<size_t>(i)]->installEventFilter(this);
        connect(optSelecao_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { ClicaSelecao(i); });
    }
    // The number at the end of the object name is read back further down to connect the button, so
    // name and array index must agree.
    cmdPasta_[13] = BotaoPasta(frmSelecao_, QStringLiteral("cmdPasta13"), "Seleciona Lista [F3]");
    cmdPasta_[14] = BotaoPasta(frmSelecao_, QStringLiteral("cmdPasta14"), "Seleciona Centro Inicial [F3]");
    cmdPasta_[15] = BotaoPasta(frmSelecao_, QStringLiteral("cmdPasta15"), "Seleciona Centro Final [F3]");
    cmdPasta_[16] = BotaoPasta(frmSelecao_, QStringLiteral("cmdPasta16"), "Seleciona centros de custo [F3]");
    gc->addWidget(optSelecao_[1], 0, 0);
    gc->addWidget(optSelecao_[2], 1, 0);
    gc->addWidget(caixa(frmSelecao_, 13, 0), 1, 1, 1, 3);
    gc->addWidget(cmdPasta_[13], 1, 4);
    gc->addWidget(optSelecao_[3], 2, 0);
    gc->addWidget(caixa(frmSelecao_, 14, 6), 2, 1);
    gc->addWidget(cmdPasta_[14], 2, 2);
    // the label's access key goes to the range's last box (without a buddy the label would show
    // its "&")
    auto* lblAteCentro = new QLabel(QStringLiteral("&Até :"), frmSelecao_);
    lblAteCentro->setObjectName(QStringLiteral("lblAte4"));
    gc->addWidget(lblAteCentro, 2, 3);
    gc->addWidget(caixa(frmSelecao_, 15, 6), 2, 4);
    // The buddy can be set only after caixa has created box 15; before that the array slot is
    // null.
    lblAteCentro->setBuddy(txtDados_[15]);
    gc->addWidget(cmdPasta_[15], 2, 5);
    gc->addWidget(optSelecao_[4], 3, 0, 1, 3);
    gc->addWidget(cmdPasta_[16], 3, 4);
    geral->addWidget(frmSelecao_);

    // Accounts.
    frmContas_ = new QGroupBox(QStringLiteral("Seleção de contas"), this);
    auto* gp = new QGridLayout(frmContas_);
    // the accounts' range takes no "De"/"Até" keys of its own: the centres' have them; it is reached
    // from its option and Tab
    const char* opcoesContas[6] = {"", "Todos os &registros", "L&ista :", "De :", "C&ontas marcadas (selecionadas)",
                                   "&Grupos marcados (selecionados)"};
    // Clicked, unlike toggled, is not emitted by setChecked, so options set from code need their
    // own call to ClicaPlano, as at the end of the constructor.
    for (int i = 1; i <= 5; ++i) {
        optPlano_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(opcoesContas[i]), frmContas_);
        optPlano_[static_cast<size_t>(i)]->installEventFilter(this);
        connect(optPlano_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { ClicaPlano(i); });
    }
    cmdPasta_[1] = BotaoPasta(frmContas_, QStringLiteral("cmdPasta1"), "Seleciona Lista [F3]");
    cmdPasta_[2] = BotaoPasta(frmContas_, QStringLiteral("cmdPasta2"), "Seleciona Conta Inicial [F3]");
    cmdPasta_[3] = BotaoPasta(frmContas_, QStringLiteral("cmdPasta3"), "Seleciona Conta Final [F3]");
    cmdPasta_[20] = BotaoPasta(frmContas_, QStringLiteral("cmdPasta20"), "Seleciona Contas [F3]");
    gp->addWidget(optPlano_[1], 0, 0);
    gp->addWidget(optPlano_[2], 1, 0);
    gp->addWidget(caixa(frmContas_, 1, 0), 1, 1, 1, 3);
    gp->addWidget(cmdPasta_[1], 1, 4);
    gp->addWidget(optPlano_[3], 2, 0);
    gp->addWidget(caixa(frmContas_, 2, 18), 2, 1);
    gp->addWidget(cmdPasta_[2], 2, 2);
    auto* lblAteConta = new QLabel(QStringLiteral("Até :"), frmContas_);
    lblAteConta->setObjectName(QStringLiteral("lblAte1"));
    gp->addWidget(lblAteConta, 2, 3);
    gp->addWidget(caixa(frmContas_, 3, 18), 2, 4);
    lblAteConta->setBuddy(txtDados_[3]);
    gp->addWidget(cmdPasta_[3], 2, 5);
    gp->addWidget(optPlano_[4], 3, 0, 1, 3);
    gp->addWidget(cmdPasta_[20], 3, 4);
    gp->addWidget(optPlano_[5], 4, 0, 1, 3);
    auto* grupos = new QHBoxLayout;
    for (int g = 1; g <= 9; ++g) {
        // The digit doubles as the access key, so Alt+3 reaches group 3. The boxes stay disabled
        // until showEvent has looked the groups up in the accounts.
        chkGrupo_[static_cast<size_t>(g)] = new QCheckBox(QStringLiteral("&%1").arg(g), frmContas_);
        chkGrupo_[static_cast<size_t>(g)]->setEnabled(false);
        grupos->addWidget(chkGrupo_[static_cast<size_t>(g)]);
    }
    gp->addLayout(grupos, 5, 0, 1, 6);
    geral->addWidget(frmContas_);
    // Most slots of the array are null, since the button numbers have gaps, hence the test before
    // connecting.
    for (QToolButton* b : cmdPasta_)
        if (b) {
            // "cmdPasta" has 8 characters, so mid(8) leaves the number: "cmdPasta13" gives 13.
            const int i = b->objectName().mid(8).toInt();
            // The picker opens on the press, before the button is released, which is why Pasta
            // lifts the button itself at its end.
            connect(b, &QToolButton::pressed, this, [this, i] { Pasta(i); });
        }

    // The run panel.
    frmExecutar_ = new QGroupBox(this);
    auto* ge = new QGridLayout(frmExecutar_);
    txtCentro_ = new QLineEdit(frmExecutar_);
    txtCentro_->setReadOnly(true);
    txtCentro_->setAlignment(Qt::AlignCenter);
    txtConta_ = new QLineEdit(frmExecutar_);
    txtConta_->setReadOnly(true);
    lblCentro_ = new QLabel(QStringLiteral("Centro em execução:"), frmExecutar_);
    lblConta_ = new QLabel(QStringLiteral("Conta em execução:"), frmExecutar_);
    ge->addWidget(lblCentro_, 0, 0);
    ge->addWidget(txtCentro_, 0, 1);
    ge->addWidget(lblConta_, 1, 0);
    ge->addWidget(txtConta_, 1, 1);
    lblMsg_ = new QLabel(QStringLiteral("Processando informações... AGUARDE"), frmExecutar_);
    lblMsg_->setVisible(false);
    ge->addWidget(lblMsg_, 2, 0, 1, 2);
    frmExecutar_->setEnabled(false);
    geral->addWidget(frmExecutar_);

    auto* botoes = new QHBoxLayout;
    ssExecutar_ = Botao(QStringLiteral("&Executar"), QStringLiteral("ssExecutar"));
    ssFechar_ = Botao(QStringLiteral("Fechar"), QStringLiteral("ssFechar"));
    botoes->addStretch();
    botoes->addWidget(ssExecutar_);
    botoes->addWidget(ssFechar_);
    geral->addLayout(botoes);
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    // Clears the last pick as well as the confirmation, so the caller finds neither after a plain
    // close.
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        s_.RetornoSelecao.clear();
        s_.Confirmado = false;
        close();
    });

    // Called by the engine as it advances. An empty centre means no change, and the centre shown
    // before stays in its box.
    motor_.MostraExecucao = [this](const std::string& conta, const std::string& centro) {
        txtConta_->setText(Q(conta));
        if (!centro.empty()) txtCentro_->setText(Q(centro));
    };
    motor_.MostraTotais = [this](long contas, long centros) { MostraTotais(contas, centros); };
    // setChecked does not emit clicked, so the two calls that follow are needed to bring the boxes
    // and buttons into line with the default options.
    optSelecao_[1]->setChecked(true);
    optPlano_[1]->setChecked(true);
    ClicaSelecao(1);
    ClicaPlano(1);
}

pcsRelacionar::~pcsRelacionar() = default;

void pcsRelacionar::showEvent(QShowEvent* e) {
    JanelaManutencao::showEvent(e);
    // The show event comes again if the window is hidden and shown; the lookups and the marks on
    // the groups must not be redone then, or they would undo the user's choices.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    for (int g = 1; g <= 9; ++g) {
        // Each group is looked up as an account whose code is the single digit. Groups found start
        // marked; the others stay unmarked and disabled, so they cannot be chosen in the window.
        grupoExiste_[static_cast<size_t>(g)] = LocalizaConta(s_, db::Valor(std::to_string(g)), 1, true);
        chkGrupo_[static_cast<size_t>(g)]->setChecked(grupoExiste_[static_cast<size_t>(g)]);
    }
    // Run again because the call in the constructor came before grupoExiste_ was filled.
    ClicaPlano(plano_);
    if (motor_.Impedimento()) {
        ssExecutar_->setEnabled(false);
        // Deferred to the next turn of the event loop, so that the message opens after this show
        // event has been handled and not inside it.
        QTimer::singleShot(0, this, [this] { motor_.MostraImpedimento(); });
    }
}

// Records the option and enables just its own controls. The texts of the other boxes are kept, so
// going back to an option finds what was typed there.
void pcsRelacionar::ClicaSelecao(int i) {
    selecao_ = i;
    txtDados_[13]->setEnabled(i == 2);
    cmdPasta_[13]->setEnabled(i == 2);
    for (int k : {14, 15}) {
        txtDados_[static_cast<size_t>(k)]->setEnabled(i == 3);
        cmdPasta_[static_cast<size_t>(k)]->setEnabled(i == 3);
    }
    cmdPasta_[16]->setEnabled(i == 4);
}

void pcsRelacionar::ClicaPlano(int i) {
    plano_ = i;
    txtDados_[1]->setEnabled(i == 2);
    cmdPasta_[1]->setEnabled(i == 2);
    for (int k : {2, 3}) {
        txtDados_[static_cast<size_t>(k)]->setEnabled(i == 3);
        cmdPasta_[static_cast<size_t>(k)]->setEnabled(i == 3);
    }
    cmdPasta_[20]->setEnabled(i == 4);
    // A group needs both conditions: option 5 chosen and the account present. Disabling does not
    // clear the mark, which returns unchanged when option 5 is chosen again.
    for (int g = 1; g <= 9; ++g) chkGrupo_[static_cast<size_t>(g)]->setEnabled(i == 5 && grupoExiste_[static_cast<size_t>(g)]);
}

// One entry for all the pickers, with i the button number: 1 and 13 pick list files, 2, 3 and 20
// accounts, 14 to 16 centres. The result is read from the session afterwards, except for the list
// files, whose path is returned.
void pcsRelacionar::Pasta(int i) {
    if (Executando()) return;
    const size_t k = static_cast<size_t>(i);
    if (i == 1 || i == 13) {
        const std::string r = EscolheArquivoModelo(s_, true, S(txtDados_[k]->text()), "TXT");
        if (!r.empty()) txtDados_[k]->setText(Q(r));
    } else if (i == 2 || i == 3) {
        if (EscolheConta(s_, true, true, false, true, false, true) && !s_.ItensSelecionados.empty()) {
            // A single account goes to the box whose button was used. With several, both ends of
            // the range are filled whichever button was used, and the focus goes to the last box.
            if (s_.ItensSelecionados.size() == 1) {
                txtDados_[k]->setText(Q(s_.RetornoSelecao));
                txtDados_[k]->setFocus();
            } else {
                const std::string& ultimo = s_.ItensSelecionados.back();
                txtDados_[2]->setText(Q(s_.RetornoSelecao));
                // The account is cut from the picker's row at offset 15, up to 18 characters, the
                // length the box accepts. The size test is needed because substr throws when the
                // offset lies past the end; a row of 15 characters or fewer gives an empty box.
                txtDados_[3]->setText(Q(ultimo.size() > 15 ? ultimo.substr(15, 18) : std::string()).trimmed());
                txtDados_[3]->setFocus();
            }
        }
    } else if (i >= 14 && i <= 16) {
        s_.AbertoParaEdicao = s_.AbertoParaImpressao = false;
        // Emptied first so that a value left by an earlier picker is not taken for a pick when
        // this one is closed without choosing.
        s_.RetornoSelecao.clear();
        MostraCadastroCcu(s_, this);
        if (!s_.RetornoSelecao.empty() && !s_.ItensSelecionados.empty()) {
            // The centre's code is the first 6 characters of the row, the same length as boxes 14
            // and 15 accept.
            const auto seis = [](const std::string& t) { return Q(t.substr(0, 6)); };
            if (i != 16 && s_.ItensSelecionados.size() == 1) {
                txtDados_[k]->setText(seis(s_.ItensSelecionados.front()));
                txtDados_[k]->setFocus();
            } else if (i != 16) {
                txtDados_[14]->setText(seis(s_.ItensSelecionados.front()));
                txtDados_[15]->setText(seis(s_.ItensSelecionados.back()));
                txtDados_[15]->setFocus();
            }
            // The whole pick is kept in the engine whichever of the three buttons was used, so a
            // range picked for boxes 14 and 15 also replaces the list behind option 4.
            motor_.CentrosTemporarios = s_.ItensSelecionados;
        }
    } else if (i == 20) {
        EscolheConta(s_, false, true, false, true, false, true);
    }
    // The modal picker may have taken the mouse release, and the button would then stay drawn as
    // pressed.
    if (cmdPasta_[k]) cmdPasta_[k]->setDown(false);
}

// Leaving a box with a changed text: accounts become their numbers (empty when unknown), centres
// take the register's form.
void pcsRelacionar::SaiDoCampo(int i) {
    QLineEdit* t = txtDados_[static_cast<size_t>(i)];
    // A text with a point is treated as a classified code and masked before the search; one
    // without is read as a number and padded to five digits, so 42 is searched as "00042". The two
    // forms use different search orders, 1 and 2. List file boxes, 1 and 13, pass through
    // unchanged.
    if (i == 2 || i == 3) {
        const std::string texto = S(t->text());
        const bool achou = texto.find('.') != std::string::npos
                               ? LocalizaConta(s_, db::Valor(MascaraConta(s_, texto)), 1, true)
                               : LocalizaConta(s_, db::Valor(Format(std::trunc(NumeroInicial(texto)), "00000")), 2, true);
        // The successful search leaves the account as the current row of TabPlano, from which its
        // code is read; whichever form was typed, the box ends with the code.
        t->setText(achou ? Q(s_.Fonte.TabPlano->Campo(db::campos::Plano::Conta).ComoTexto()).trimmed() : QString());
    } else if (i == 14 || i == 15) {
        t->setText(Q(NormalizaCentro00(S(t->text()))));
    }
}

bool pcsRelacionar::eventFilter(QObject* o, QEvent* e) {
    for (int i : {1, 2, 3, 13, 14, 15})
        if (o == txtDados_[static_cast<size_t>(i)]) {
            QLineEdit* t = txtDados_[static_cast<size_t>(i)];
            // The text on entry is remembered for the comparison below. A focus that merely comes
            // back, as FocoDeVolta tells, must not overwrite it, or a changed text would look
            // unchanged.
            if (e->type() == QEvent::FocusIn && !FocoDeVolta(t, e)) {
                anterior_[static_cast<size_t>(i)] = t->text();
            } else if (t->text() != anterior_[static_cast<size_t>(i)] && CaixaDeixada(t, e)) {
                // a refused account keeps the focus in its box
                const ConferenciaCaixa conferencia(t);
                SaiDoCampo(i);
            } else if (e->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                // The key is consumed after moving the focus; passed on, it could press the
                // dialog's default button.
                if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                    focusNextChild();
                    return true;
                }
                if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3) {
                    // F3 is consumed even when the button is disabled, so it has no other effect
                    // in a box.
                    if (cmdPasta_[static_cast<size_t>(i)]->isEnabled()) Pasta(i);
                    return true;
                }
            }
        }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3) {
            // Pairs each option that has a picker with its button; a range option opens the picker
            // of its first end. "All" and the groups have no picker, so F3 on them goes on to the
            // base class.
            const std::pair<QRadioButton*, int> mapa[] = {{optPlano_[2], 1},    {optPlano_[3], 2},     {optPlano_[4], 20},
                                                          {optSelecao_[2], 13}, {optSelecao_[3], 14}, {optSelecao_[4], 16}};
            for (const auto& [opcao, botao] : mapa)
                if (o == opcao) {
                    if (cmdPasta_[static_cast<size_t>(botao)]->isEnabled()) Pasta(botao);
                    return true;
                }
        }
    }
    return JanelaManutencao::eventFilter(o, e);
}

void pcsRelacionar::Executa() {
    // The engine lets events through during a run, so a second request could arrive before the
    // first has ended.
    if (Executando()) return;
    // Alt+E leaves the box being typed in as a click does: its check runs before the run.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    // The whole form is copied, disabled boxes included; the two option numbers say which parts
    // were chosen.
    EscolhaRelacao e;
    e.OpcaoCentros = selecao_;
    e.ListaCentros = S(txtDados_[13]->text());
    e.CentroDe = S(txtDados_[14]->text());
    e.CentroAte = S(txtDados_[15]->text());
    e.OpcaoContas = plano_;
    e.ListaContas = S(txtDados_[1]->text());
    e.ContaDe = S(txtDados_[2]->text());
    e.ContaAte = S(txtDados_[3]->text());
    for (int g = 1; g <= 9; ++g) e.Grupos[static_cast<size_t>(g)] = chkGrupo_[static_cast<size_t>(g)]->isChecked();
    // Becomes true when the engine asks for the other windows to be closed. If the engine returns
    // before that point, nothing was locked and there is nothing to put back.
    bool iniciou = false;
    motor_.FechaJanelas = [this, &iniciou] {
        iniciou = true;
        frmSelecao_->setEnabled(false);
        frmContas_->setEnabled(false);
        frmExecutar_->setEnabled(true);
        PainelEmExecucao();
        ssExecutar_->setEnabled(false);
        ssFechar_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorEspera_ = true;
        // Lets the panel be painted before the work starts.
        QApplication::processEvents();
        return FechaOutrasJanelas(s_, this);
    };
    // Events run during the engine's call and the window may be destroyed meanwhile, so the
    // pointer must be tested before any member is touched.
    QPointer<pcsRelacionar> eu(this);
    const ResultadoManutencao r = motor_.Executa(e);
    if (!eu || !iniciou) return;
    RestauraCursor();
    frmSelecao_->setEnabled(true);
    frmContas_->setEnabled(true);
    frmExecutar_->setEnabled(false);
    txtCentro_->clear();
    txtConta_->clear();
    lblMsg_->setVisible(false);
    // The impediment is asked for again, so a run does not re-enable a button that should be
    // disabled.
    ssExecutar_->setEnabled(motor_.Impedimento() == 0);
    ssFechar_->setEnabled(true);
    // Any other result leaves the window open with its choices, ready for another try.
    if (r == ResultadoManutencao::Concluido) {
        s_.Confirmado = true;
        accept();
    }
}

// Undoes the bold, centred look and the captions that MostraTotais may have left, since the window
// can serve more than one run.
void pcsRelacionar::PainelEmExecucao() {
    lblCentro_->setText(QStringLiteral("Centro em execução:"));
    lblConta_->setText(QStringLiteral("Conta em execução:"));
    QFont fonte = txtConta_->font();
    fonte.setBold(false);
    txtConta_->setFont(fonte);
    txtConta_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtCentro_->setText(QStringLiteral("Localizando..."));
    txtConta_->setText(QStringLiteral("Localizando..."));
    lblMsg_->setVisible(true);
}

void pcsRelacionar::MostraTotais(long contas, long centros) {
    lblMsg_->setVisible(false);
    // The wait cursor is dropped here, ahead of the closing message; the later call in Executa
    // then finds the flag cleared and does nothing.
    RestauraCursor();
    QApplication::processEvents();
    // The window stays where it is: the closing message opens over it, and a window that jumped
    // away under the person's eyes would lose them.
    lblConta_->setText(QStringLiteral("Contas processadas"));
    lblCentro_->setText(QStringLiteral("Centros relacionados:"));
    QFont fonte = txtConta_->font();
    fonte.setBold(true);
    txtConta_->setFont(fonte);
    txtConta_->setAlignment(Qt::AlignCenter);
    // The pattern groups the thousands and still shows a 0 when the count is zero.
    txtConta_->setText(Q(Format(static_cast<double>(contas), "#,##0")));
    txtCentro_->setText(Q(Format(static_cast<double>(centros), "#,##0")));
    QApplication::processEvents();
}

// Qt stacks override cursors, so each set needs exactly one restore. The flag keeps that balance
// although both MostraTotais and Executa call this.
void pcsRelacionar::RestauraCursor() {
    if (!cursorEspera_) return;
    cursorEspera_ = false;
    QApplication::restoreOverrideCursor();
}

void MostraPcsRelacionar(Sessao& sessao, QWidget* dono) {
    // The window lives on the stack: exec() returns when it closes, and what the caller needs
    // afterwards is in the session.
    pcsRelacionar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
