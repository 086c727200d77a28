/*
 * Lets the user choose what to eliminate by tab, option and range, and passes that scope to the
 * engine. ClicaAba records the tab in tipo_ and applies its default option through ClicaOpcao,
 * which records opcao_ and decides which range boxes are usable. The event filter remembers a
 * box's text on entry and has it checked by SaiDoCampo on leaving, while saindo_ keeps those
 * checks from nesting. Executa packs the boxes into an EscopoEliminacao; the engine calls back
 * before the work so that the window can take its run state, which is undone after the engine
 * returns.
 */
#include "maintenance/ui/pcsDeletar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/ApoioRotinas.h"
#include "data/Arquivos.h"
#include "data/RelatorioErros.h"
#include "maintenance/ui/FechaJanelas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "shell/ui/SelectLote.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }
std::string S(const QString& t) { return t.toStdString(); }

std::string TextoMsg(Sessao& s, int numero) {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero) : MontaTextoMensagem(numero);
}

}  // namespace

pcsDeletar::pcsDeletar(Sessao& sessao, QWidget* dono)
    : JanelaManutencao(dono), s_(sessao), motor_(std::make_unique<Eliminacao>(sessao)) {
    setObjectName(QStringLiteral("pcsDeletar"));
    setWindowTitle(QString::fromUtf8(kTituloEliminar));
    auto* geral = new QVBoxLayout(this);

    ssTabs_ = new QTabBar(this);
    ssTabs_->setObjectName(QStringLiteral("ssTabs"));
    for (const char* aba : kAbasEliminar) ssTabs_->addTab(QString::fromUtf8(aba));
    geral->addWidget(ssTabs_);
    // Clicking the tab that is already current emits tabBarClicked but not currentChanged, so this
    // connection is what puts that tab back to its default option. The index is -1 when the click
    // falls outside the tabs.
    connect(ssTabs_, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0 && !motor_->EmExecucao()) ClicaAba(i + 1);
    });
    // Covers changes made without a click, such as by keyboard. ClicaAba sets tipo_ before it
    // moves the tab bar, so the signal it causes finds i + 1 equal to tipo_ and does not run it a
    // second time.
    connect(ssTabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i + 1 != tipo_ && !motor_->EmExecucao()) ClicaAba(i + 1);
    });

    frmOpcoes_ = new QGroupBox(QStringLiteral("Opções"), this);
    auto* grade = new QGridLayout(frmOpcoes_);
    // Options are numbered from 1, and that number is used directly as the index into the texts
    // and the buttons; index 0 is not filled here.
    for (int i = 1; i <= 7; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kOpcoesEliminar[i]), frmOpcoes_);
        o->setObjectName(QStringLiteral("optOpcoes%1").arg(i));
        optOpcoes_[static_cast<size_t>(i)] = o;
        // clicked is emitted for a user's click but not for setChecked, so code that checks a
        // button must call ClicaOpcao itself, as ClicaAba does.
        connect(o, &QRadioButton::clicked, this, [this, i] { ClicaOpcao(i); });
        o->installEventFilter(this);
    }
    // Options 1 to 4 on the left; 5 to 7 with the range fields on the right.
    for (int i = 1; i <= 4; ++i) grade->addWidget(optOpcoes_[static_cast<size_t>(i)], i - 1, 0);
    grade->addWidget(optOpcoes_[5], 0, 1, 1, 3);
    grade->addWidget(optOpcoes_[6], 1, 1, 1, 3);
    grade->addWidget(optOpcoes_[7], 2, 1, 1, 3);
    const char* rotulos[3] = {"", "&De :", "A&té :"};
    const char* dicas[3] = {"", "Seleciona Conta Inicial [F3]", "Seleciona Conta Final [F3]"};
    for (int i = 1; i <= 2; ++i) {
        const size_t k = static_cast<size_t>(i);
        lblDeAte_[k] = new QLabel(QString::fromUtf8(rotulos[i]), frmOpcoes_);
        txtPeriodo_[k] = new QLineEdit(frmOpcoes_);
        txtPeriodo_[k]->setObjectName(QStringLiteral("txtPeriodo%1").arg(i));
        txtPeriodo_[k]->setMaxLength(10);
        txtLote_[k] = new QLineEdit(frmOpcoes_);
        txtLote_[k]->setObjectName(QStringLiteral("txtLote%1").arg(i));
        txtLote_[k]->setMaxLength(3);
        txtLote_[k]->setText(i == 1 ? QStringLiteral("000") : QStringLiteral("999"));
        txtConta_[k] = new QLineEdit(frmOpcoes_);
        txtConta_[k]->setObjectName(QStringLiteral("txtConta%1").arg(i));
        txtConta_[k]->setMaxLength(18);
        cmdPasta_[k] = new QToolButton(frmOpcoes_);
        cmdPasta_[k]->setObjectName(QStringLiteral("cmdPasta%1").arg(i));
        cmdPasta_[k]->setText(QStringLiteral("..."));
        cmdPasta_[k]->setToolTip(QString::fromUtf8(dicas[i]));
        // Without focus of its own the button leaves the caret in the range box, so pressing it
        // does not count as leaving the box.
        cmdPasta_[k]->setFocusPolicy(Qt::NoFocus);
        // The picker opens on the press, not on the release, which is why Seletor has to raise the
        // button again when it is done.
        connect(cmdPasta_[k], &QToolButton::pressed, this, [this, i] { Seletor(i); });
        // The three boxes of a limit share one line with the button, and the tab or option shows
        // one of them at a time. The lines sit on grid rows 3 and 4, below option 7 on row 2.
        auto* linha = new QHBoxLayout;
        linha->addWidget(txtPeriodo_[k]);
        linha->addWidget(txtLote_[k]);
        linha->addWidget(txtConta_[k]);
        linha->addWidget(cmdPasta_[k]);
        grade->addWidget(lblDeAte_[k], 2 + i, 1);
        grade->addLayout(linha, 2 + i, 2, 1, 2);
        for (QLineEdit* campo : {txtPeriodo_[k], txtLote_[k], txtConta_[k]}) {
            SelecionaAoEntrar(campo, {.caracteres = campo == txtLote_[k] ? 3 : 0});
            campo->installEventFilter(this);
        }
    }
    geral->addWidget(frmOpcoes_);

    lblAtencao_ = new QLabel(QStringLiteral("<b>ATENÇÃO</b>"), this);
    lblAlerta_ = new QLabel(this);
    lblAlerta_->setObjectName(QStringLiteral("lblAlerta"));
    lblAlerta_->setWordWrap(true);
    geral->addWidget(lblAtencao_);
    geral->addWidget(lblAlerta_);
    picProgresso_ = BarraExecucao();
    geral->addWidget(picProgresso_);
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    lblErros_->installEventFilter(this);
    geral->addWidget(lblErros_);
    const BotoesExecucao botoes = LinhaExecutarFechar(geral);
    ssExecutar_ = botoes.executar;
    ssFechar_ = botoes.fechar;
    ssExecutar_->setEnabled(motor_->PodeExecutar());
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });

    // The first and the last day of the active month.
    const QString primeiro = QStringLiteral("01/%1/%2").arg(s_.MesAtual, 2, 10, QLatin1Char('0')).arg(s_.AnoAtual);
    // periodo_ counts its boxes from 0 while the arrays here count from 1, so the calls to it pass
    // i - 1.
    periodo_.caixas = {txtPeriodo_[1], txtPeriodo_[2]};
    txtPeriodo_[1]->setText(primeiro);
    // The last 8 characters of the first day are "/MM/YYYY". For March 2024, "01/03/2024" gives
    // "/03/2024", and with 31 days in the month the end becomes "31/03/2024". This relies on a
    // four-digit year.
    txtPeriodo_[2]->setText(QStringLiteral("%1").arg(s_.DiasMesAtual, 2, 10, QLatin1Char('0')) + primeiro.right(8));
    optOpcoes_[OpcaoMesAtivo]->setChecked(true);

    motor_->DesenhaProgresso = DesenhaEm(picProgresso_);
    // ClicaAba writes to the option buttons, the range boxes and lblAlerta_, so it is handed over
    // only after all of them exist.
    PrimeiraAba(ssTabs_, [this](int aba) { ClicaAba(aba); });
}

pcsDeletar::~pcsDeletar() = default;

void pcsDeletar::ClicaAba(int aba) {
    // Must come before setCurrentIndex, whose currentChanged handler compares the new tab with
    // tipo_.
    tipo_ = aba;
    if (ssTabs_->currentIndex() != aba - 1) ssTabs_->setCurrentIndex(aba - 1);
    for (int i = 1; i <= 7; ++i) optOpcoes_[static_cast<size_t>(i)]->setEnabled(OpcaoHabilitada(i, aba));
    optOpcoes_[static_cast<size_t>(OpcaoPadrao(aba))]->setChecked(true);
    // setChecked does not emit clicked, so the option's effects are applied by this call. It comes
    // before the loop below because ClicaOpcao may also show boxes, and the tab has the last word
    // on which one is visible.
    ClicaOpcao(OpcaoPadrao(aba));
    for (int i = 1; i <= 2; ++i) {
        const size_t k = static_cast<size_t>(i);
        txtPeriodo_[k]->setVisible(aba == EliminarLancamentos);
        txtConta_[k]->setVisible(aba == EliminarContas);
        txtLote_[k]->setVisible(aba == EliminarCapas);
        // "&De :" and "&Até :" lead to the box of the tab (without a buddy a label shows its "&")
        lblDeAte_[k]->setBuddy(aba == EliminarLancamentos ? txtPeriodo_[k] : aba == EliminarContas ? txtConta_[k] : txtLote_[k]);
    }
    // Each tab has its own warning, numbered from its position: tab 1 shows message 10971.
    lblAlerta_->setText(Q(TextoMsg(s_, 10970 + aba)));
}

// Options 1 to 4 take no range: the boxes, labels and buttons are disabled but stay visible as the
// tab left them. From 5 on, the box that belongs to the option is enabled and shown, and the
// labels' shortcuts are pointed at it.
void pcsDeletar::ClicaOpcao(int opcao) {
    opcao_ = opcao;
    for (int i = 1; i <= 2; ++i) {
        const size_t k = static_cast<size_t>(i);
        cmdPasta_[k]->setEnabled(opcao > 4);
        lblDeAte_[k]->setEnabled(opcao > 4);
        txtPeriodo_[k]->setEnabled(opcao == OpcaoPeriodo);
        txtConta_[k]->setEnabled(opcao == OpcaoContas);
        txtLote_[k]->setEnabled(opcao == OpcaoLotes);
        if (opcao > 4) {
            txtPeriodo_[k]->setVisible(opcao == OpcaoPeriodo);
            txtConta_[k]->setVisible(opcao == OpcaoContas);
            txtLote_[k]->setVisible(opcao == OpcaoLotes);
            lblDeAte_[k]->setBuddy(opcao == OpcaoPeriodo ? txtPeriodo_[k] : opcao == OpcaoContas ? txtConta_[k] : txtLote_[k]);
        }
    }
}

// Gives 1 for a box of the lower limit, 2 for one of the upper limit, and 0 for any other object,
// which callers treat as "not a range box".
int pcsDeletar::IndiceCampo(QObject* o) const {
    for (int i = 1; i <= 2; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (o == txtPeriodo_[k] || o == txtLote_[k] || o == txtConta_[k]) return i;
    }
    return 0;
}

// Leaving a range field: what was typed is checked, and a refused text gives the previous back.
void pcsDeletar::SaiDoCampo(QLineEdit* campo) {
    const int i = IndiceCampo(campo);
    // Focus events raised while a check is running would come back here; the flag stops a second
    // check, and the event filter also tests it before replacing the remembered text.
    if (!i || saindo_) return;
    const size_t k = static_cast<size_t>(i);
    saindo_ = true;
    if (campo == txtPeriodo_[k]) {
        periodo_.Sai(s_, i - 1);
    } else if (campo == txtLote_[k]) {
        campo->setText(Q(FormataLoteDigitado(S(campo->text()), S(anteriorLote_[k]))));
    } else {
        campo->setText(Q(SaiDaConta(s_, S(campo->text()), S(anteriorConta_[k]))));
    }
    saindo_ = false;
}

bool pcsDeletar::eventFilter(QObject* o, QEvent* e) {
    if (o == lblErros_ && e->type() == QEvent::MouseButtonRelease && !motor_->EmExecucao()) {
        MostraRelatorioErros(s_);
        return true;
    }
    if (const int i = IndiceCampo(o)) {
        auto* campo = static_cast<QLineEdit*>(o);
        const size_t k = static_cast<size_t>(i);
        // The text on entry is what a refused entry goes back to. It is not taken while a check is
        // running or when FocoDeVolta reports a return, so the remembered text survives those
        // cases.
        if (e->type() == QEvent::FocusIn && !saindo_ && !FocoDeVolta(campo, e)) {
            if (campo == txtPeriodo_[k]) periodo_.anteriores[k - 1] = campo->text();
            else (campo == txtLote_[k] ? anteriorLote_ : anteriorConta_)[k] = campo->text();
        } else if (campo->isEnabled() && campo->isVisible() && CaixaDeixada(campo, e)) {
            // A box that lost the focus because a change of tab or option hid or disabled it is
            // not checked, since the condition asks for an enabled and visible one.
            SaiDoCampo(campo);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k2 = static_cast<QKeyEvent*>(e);
            if (k2->modifiers() == Qt::NoModifier && k2->key() == Qt::Key_F3) {
                // The key is consumed even when the button is disabled, so F3 does nothing for
                // options without a range.
                if (cmdPasta_[k]->isEnabled()) Seletor(i);
                return true;
            }
            if (k2->modifiers() == Qt::NoModifier && (k2->key() == Qt::Key_Return || k2->key() == Qt::Key_Enter)) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void pcsDeletar::Seletor(int i) {
    if (motor_->EmExecucao()) return;
    const size_t k = static_cast<size_t>(i);
    // Pending events are handled first, because the choice of picker below depends on which box is
    // visible at that moment.
    QApplication::processEvents();
    if (txtConta_[k]->isVisible()) EscolheContaIndicada(i);
    else if (txtPeriodo_[k]->isVisible()) EscolheDataIndicada(i);
    else if (txtLote_[k]->isVisible()) EscolheLoteIndicado(i);
    cmdPasta_[k]->setDown(false);
}

void pcsDeletar::EscolheContaIndicada(int i) {
    if (!EscolheConta(s_, true, true, false, true, false, true) || s_.ItensSelecionados.empty()) return;
    const size_t k = static_cast<size_t>(i);
    // The account starts at position 15 of the chosen row; a row of 15 characters or fewer gives
    // an empty text, and the size test keeps substr from throwing.
    auto conta = [](const std::string& linha) { return Q(linha.size() > 15 ? linha.substr(15) : std::string()); };
    // The text from before the pick becomes the one to go back to, so SaiDoCampo below can undo a
    // refused choice even if the box was never entered.
    anteriorConta_[k] = txtConta_[k]->text();
    txtConta_[k]->setText(conta(s_.ItensSelecionados.front()));
    // With several rows chosen, the first fills "De" and the last fills "Até", whichever of the
    // two buttons was pressed. Rows A, B and C give the range A to C.
    if (s_.ItensSelecionados.size() > 1) {
        txtConta_[1]->setText(conta(s_.ItensSelecionados.front()));
        txtConta_[2]->setText(conta(s_.ItensSelecionados.back()));
    }
    SaiDoCampo(txtConta_[k]);
    txtConta_[k]->setFocus();
}

void pcsDeletar::EscolheLoteIndicado(int i) {
    if (MostraSelectLote(s_, this).empty()) return;
    const size_t k = static_cast<size_t>(i);
    anteriorLote_[k] = txtLote_[k]->text();
    txtLote_[k]->setText(Q(Format(s_.IndiceSelecao, "000")));
    if (s_.ItensSelecionados.size() > 1) {
        // In these rows the number occupies positions 1 to 3, after one leading character, while a
        // single choice comes from IndiceSelecao padded to three digits.
        txtLote_[1]->setText(Q(s_.ItensSelecionados.front().substr(1, 3)));
        txtLote_[2]->setText(Q(s_.ItensSelecionados.back().substr(1, 3)));
    }
    SaiDoCampo(txtLote_[k]);
    txtLote_[k]->setFocus();
}

void pcsDeletar::EscolheDataIndicada(int i) {
    const size_t k = static_cast<size_t>(i);
    // The flag stays up while the date is being chosen, so the focus leaving and re-entering the
    // box neither starts a check nor replaces the remembered date.
    saindo_ = true;
    periodo_.Escolhe(s_, this, i - 1, txtPeriodo_[k]);
    saindo_ = false;
}

void pcsDeletar::Executa() {
    if (motor_->EmExecucao() || !motor_->PodeExecutar()) return;
    // Alt+E leaves the box being typed in as a click does: its check runs before the question.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    // All three ranges are packed whatever the tab; the tab and the option travel with them.
    // toLong gives 0 for a text that is not a number, so an empty lot box is sent as 0.
    EscopoEliminacao e;
    e.Opcao = opcao_;
    e.DataDe = S(txtPeriodo_[1]->text());
    e.DataAte = S(txtPeriodo_[2]->text());
    e.LoteDe = txtLote_[1]->text().toLong();
    e.LoteAte = txtLote_[2]->text().toLong();
    e.ContaDe = S(txtConta_[1]->text().trimmed());
    e.ContaAte = S(txtConta_[2]->text().trimmed());
    // Tells whether the engine got as far as calling the function below. That function holds a
    // reference to this local, so it is set anew for every run.
    bool iniciou = false;
    // Called once the person said Yes: the window takes its run state, then the editors close.
    motor_->FechaJanelas = [this, &iniciou] {
        iniciou = true;
        lblErros_->setVisible(false);
        picProgresso_->setFormat(QStringLiteral("%p%"));
        IniciaExecucao(picProgresso_, {ssTabs_, frmOpcoes_, ssExecutar_, ssFechar_});
        return FechaOutrasJanelas(s_, this);
    };
    QPointer<pcsDeletar> eu(this);
    motor_->Executa(tipo_, e);
    // The engine may process events while it works; if the window was destroyed meanwhile, no
    // member may be touched.
    if (!eu) return;
    // the box the refusal names is typed again
    if (const int n = motor_->Recusa) {
        QLineEdit* caixa = n == 1167 ? txtPeriodo_[2] : n == 1194 ? txtLote_[2] : n == 1174 ? txtConta_[2] : nullptr;
        if (caixa && caixa->isEnabled()) VoltaACaixaRecusada(caixa);
    }
    if (!iniciou) return;
    // ssExecutar_ was disabled with the others but is left out of this list, because its state
    // depends on PodeExecutar, asked below.
    TerminaExecucao(picProgresso_, {ssTabs_, frmOpcoes_, ssFechar_});
    lblErros_->setVisible(motor_->HouveRelatorio);
    picProgresso_->lower();
    ssExecutar_->setEnabled(motor_->PodeExecutar());
    update();
    QApplication::processEvents();
}

void MostraPcsDeletar(Sessao& sessao, QWidget* dono) {
    // The window lives on the stack and exec() blocks until it closes, so the engine it owns is
    // destroyed on return.
    pcsDeletar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
