/*
 * Collects the accounts, rates and counter-entry of an equity correction and passes them to
 * ExecutaCorrecao, which generates or removes the batch according to the tab. The constructor
 * loads the saved settings into the boxes, and the first showEvent decides from the batch's cover
 * whether removal is offered. During editing, eventFilter remembers a box's text on entry and
 * SaiDoCampo puts it through that box's check on leaving, recomputing the factor when a rate
 * changes. executando_ holds the window open during a run, and executado_ makes closing set
 * Confirmado in the session.
 */
#include "periodic/ui/pcsPatrimonio.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Textos.h"
#include "data/Arquivos.h"
#include "entries/CapasLote.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/Correcao.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/Sessao.h"
#include "platform/RegistroErros.h"
#include "platform/db/ErroBanco.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Index into the session's Opcionais. When that option is on, the month and year label is shown
// and the history box takes 42 characters instead of 50.
constexpr int kOpcaoMesAno = 9;
}  // namespace

pcsPatrimonio::pcsPatrimonio(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsPatrimonio"));
    // Alt+F closes it from any box, before the access key of its label "&Final"
    TeclasProprias(this, {Qt::ALT | Qt::Key_F});
    setWindowTitle(QStringLiteral("Correção do Patrimônio"));
    setModal(true);
    // Cleared on opening; reject and closeEvent set it to true only after a run that succeeded.
    s_.Confirmado = false;

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ssTabs"));
    tabs_->addTab(QStringLiteral("&Correção"));
    tabs_->addTab(QStringLiteral("&Remoção"));
    // Connected after the tabs are added, because adding the first tab already raises
    // currentChanged and SelecionaAba would then use frames that do not exist yet. Tab index 0
    // becomes aba 1 and index 1 becomes aba 2.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0) SelecionaAba(i + 1);
    });

    // Makes a box with the event filter installed; the remembered text, F3 and Enter all depend on
    // that filter. The boxes start as children of the dialog and move into their group boxes when
    // the grids below take them.
    auto novoCampo = [this](const QString& nome, int tamanho) {
        auto* t = new QLineEdit(this);
        t->setObjectName(nome);
        t->setMaxLength(tamanho);
        SelecionaAoEntrar(t);
        t->installEventFilter(this);
        return t;
    };
    for (int i = 1; i <= 4; ++i) {
        // Accounts 1 to 3 are the first, the last and the counter-entry account, with 18
        // characters each; entry 4 is the history, with 50.
        txtConta_[static_cast<size_t>(i)] = novoCampo(QStringLiteral("txtConta%1").arg(i), i == 4 ? 50 : 18);
        txtTaxas_[static_cast<size_t>(i)] = novoCampo(QStringLiteral("txtTaxas%1").arg(i), 18);
        if (i < 4) txtTaxas_[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight);
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("cmdPasta%1").arg(i));
        b->setText(QStringLiteral("..."));
        // Without focus on the button, pressing it does not count as leaving the box being typed
        // in.
        b->setFocusPolicy(Qt::NoFocus);
        const char* dicas[] = {"", "Seleciona Conta Inicial [F3]", "Seleciona Conta Final [F3]",
                               "Seleciona Contra Partida [F3]", "Seleciona Contas [F3]"};
        b->setToolTip(QString::fromUtf8(dicas[i]));
        // The picker opens on the press, before the mouse button is released, which is why
        // EscolheConta raises the button again at its end.
        connect(b, &QToolButton::pressed, this, [this, i] { EscolheConta(i); });
        cmdPasta_[static_cast<size_t>(i)] = b;
    }
    txtTaxas_[4]->setAlignment(Qt::AlignCenter);

    frmContas_ = new QGroupBox(QStringLiteral("Contas a corrigir:"), this);
    frmContas_->setObjectName(QStringLiteral("frmContas"));
    {
        auto* g = new QGridLayout(frmContas_);
        // The index is the mode handed to the engine, not the position on screen: mode 2, the
        // range, stands first and mode 1, the marked accounts, below it.
        optContas_[2] = new QRadioButton(QStringLiteral("&De :"), frmContas_);
        optContas_[1] = new QRadioButton(QStringLiteral("Contas &marcadas (selecionadas)"), frmContas_);
        for (int i = 1; i <= 2; ++i) {
            optContas_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optContas%1").arg(i));
            connect(optContas_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { SelecionaModo(i); });
        }
        lblAte_ = new QLabel(QStringLiteral("A&té :"), frmContas_);
        lblAte_->setObjectName(QStringLiteral("lblAte"));
        lblAte_->setBuddy(txtConta_[2]);
        g->addWidget(optContas_[2], 0, 0);
        g->addWidget(txtConta_[1], 0, 1);
        g->addWidget(cmdPasta_[1], 0, 2);
        g->addWidget(lblAte_, 1, 0);
        g->addWidget(txtConta_[2], 1, 1);
        g->addWidget(cmdPasta_[2], 1, 2);
        g->addWidget(optContas_[1], 2, 0, 1, 2);
        g->addWidget(cmdPasta_[4], 2, 2);
    }
    frmTaxas_ = new QGroupBox(QStringLiteral("Taxas a Aplicar:"), this);
    frmTaxas_->setObjectName(QStringLiteral("frmTaxas"));
    {
        auto* g = new QGridLayout(frmTaxas_);
        const char* rotulos[] = {"", "&Inicial :", "&Final :", "Fat&or (%) :"};
        for (int i = 1; i <= 3; ++i) {
            auto* l = new QLabel(QString::fromUtf8(rotulos[i]), frmTaxas_);
            l->setBuddy(txtTaxas_[static_cast<size_t>(i)]);
            g->addWidget(l, i - 1, 0);
            g->addWidget(txtTaxas_[static_cast<size_t>(i)], i - 1, 1);
        }
    }
    frmPartida_ = new QGroupBox(QStringLiteral("Contra Partida"), this);
    frmPartida_->setObjectName(QStringLiteral("frmPartida"));
    {
        auto* g = new QGridLayout(frmPartida_);
        auto* lr = new QLabel(QStringLiteral("Resu&ltado:"), frmPartida_);
        lr->setBuddy(txtConta_[3]);
        auto* ld = new QLabel(QStringLiteral("Di&a :"), frmPartida_);
        ld->setBuddy(txtTaxas_[4]);
        auto* lh = new QLabel(QStringLiteral("&Histórico:"), frmPartida_);
        lh->setBuddy(txtConta_[4]);
        lblMesAno_ = new QLabel(QStringLiteral("mm/aaaa"), frmPartida_);
        lblMesAno_->setObjectName(QStringLiteral("lblMesAno"));
        g->addWidget(lr, 0, 0);
        g->addWidget(txtConta_[3], 0, 1);
        g->addWidget(cmdPasta_[3], 0, 2);
        g->addWidget(ld, 0, 3);
        g->addWidget(txtTaxas_[4], 0, 4);
        g->addWidget(lh, 1, 0);
        g->addWidget(txtConta_[4], 1, 1, 1, 3);
        g->addWidget(lblMesAno_, 1, 4);
    }
    picObs_ = CriaPainelNotas(this);

    const BotoesProcesso botoes = CriaBotoesProcesso(this);
    ssExecutar_ = botoes.Executar;
    ssFechar_ = botoes.Fechar;
    connect(ssExecutar_, &QPushButton::clicked, this, &pcsPatrimonio::Executa);

    auto* cima = new QHBoxLayout;
    cima->addWidget(frmContas_);
    cima->addWidget(frmTaxas_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabs_);
    raiz->addLayout(cima);
    raiz->addWidget(frmPartida_);
    raiz->addWidget(picObs_, 1);
    raiz->addLayout(botoes.Linha);

    acesso_.Verifica(s_, kJanela);
    ssExecutar_->setEnabled(!acesso_.Consulta());

    // Filled by setText, which moves no focus, so the saved values appear as they were read and
    // SaiDoCampo does not run on them.
    const ParametrosCorrecao p = LeConfiguracaoCorrecao(s_);
    txtConta_[1]->setText(Q(p.ContaInicial));
    txtConta_[2]->setText(Q(p.ContaFinal));
    txtConta_[3]->setText(Q(p.ContraPartida));
    txtConta_[4]->setText(Q(p.Historico));
    txtTaxas_[1]->setText(Q(p.TaxaInicial));
    txtTaxas_[2]->setText(Q(p.TaxaFinal));
    txtTaxas_[3]->setText(Q(p.Fator));
    txtTaxas_[4]->setText(Q(p.Dia));
    lblMesAno_->setText(Q(MesAnoApuracao(s_, s_.MesAtual)));
    lblMesAno_->setVisible(s_.Opcionais[kOpcaoMesAno]);
    resize(560, 460);
}

// The work after the rights check runs at the first showing only; showing the window again keeps
// the tab, mode and texts as they are.
void pcsPatrimonio::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    try {
        // Removal is offered only when the active month has a cover for the batch.
        tabs_->setTabEnabled(1, LeCapa(s_, s_.MesAtual, kLotePatrimonio).has_value());
    } catch (const db::LeituraRecusada& e) {
        // The batch's cover kept out by another station's save: told, and the window closes
        // rather than offer the correction as if the batch were not there.
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        // Posted to the event loop, since the dialog is still inside its own showEvent here and
        // has to finish it before being closed.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    } catch (const std::exception&) {
    }
    tabs_->setCurrentIndex(0);
    // Called directly because setCurrentIndex raises no signal when tab 0 is already the current
    // one, and the frames and notes would stay unset. SelecionaModo below is called for the same
    // reason: setChecked raises no clicked.
    SelecionaAba(1);
    optContas_[2]->setChecked(true);
    SelecionaModo(2);
    // QLineEdit cuts the text it already holds when the limit shrinks: with the option on, a saved
    // history of 50 characters keeps its first 42.
    txtConta_[4]->setMaxLength(s_.Opcionais[kOpcaoMesAno] ? 42 : 50);
    // the keys typed at once go to the first account, not to the tabs
    txtConta_[1]->setFocus();
}

// The removal tab needs none of the boxes, so its page is the notes alone, taken from
// NotasProcesso with the removal flag set.
void pcsPatrimonio::SelecionaAba(int aba) {
    aba_ = aba;
    const bool correcao = aba == 1;
    frmContas_->setVisible(correcao);
    frmTaxas_->setVisible(correcao);
    frmPartida_->setVisible(correcao);
    picObs_->setText(NotasProcesso(s_, !correcao, 11534));
}

// The two modes exclude each other's controls: mode 2 opens the range boxes with their pickers,
// and mode 1 opens only picker 4. F3 follows too, since eventFilter looks at whether the picker's
// button is enabled.
void pcsPatrimonio::SelecionaModo(int modo) {
    modo_ = modo;
    cmdPasta_[4]->setEnabled(modo != 2);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPasta_[1], cmdPasta_[2], txtConta_[1], txtConta_[2], lblAte_})
        w->setEnabled(modo == 2);
}

// Opens the account picker for button n and copies the choice into the boxes. Picker 4 marks
// accounts and fills no box; the others write the returned account, and a cancelled picker leaves
// the texts alone.
void pcsPatrimonio::EscolheConta(int n) {
    if (executando_) return;
    bool escolheu = false;
    // The ledra:: prefix is needed: inside this class the plain name finds this method, which
    // hides the free function.
    if (n == 4) escolheu = ledra::EscolheConta(s_, false, false, false, true, false, true);
    else if (n == 3) escolheu = ledra::EscolheConta(s_, true, false, false, true, false, true);
    else escolheu = ledra::EscolheConta(s_, true, true, false, true, false, true);
    if (escolheu && n != 4) {
        // Pickers 1 and 2 may bring back several accounts, which then fill the whole range
        // whichever button was pressed. With three accounts chosen, box 1 takes the returned
        // account and box 2 the account field of the last item. A single choice fills only box n.
        if (n == 3 || s_.ItensSelecionados.size() < 2) {
            txtConta_[static_cast<size_t>(n)]->setText(Q(s_.RetornoSelecao));
            txtConta_[static_cast<size_t>(n)]->setFocus();
        } else {
            txtConta_[1]->setText(Q(s_.RetornoSelecao));
            txtConta_[2]->setText(Q(TiraEspacos(texto::Meio(s_.ItensSelecionados.back(), 16, 18))));
            txtConta_[2]->setFocus();
        }
    }
    // The picker took over while the button was held down, so the button is raised by code.
    cmdPasta_[static_cast<size_t>(n)]->setDown(false);
}

// Each kind of box has its own check, which receives the typed text and, for accounts, day and
// history, the text held on entry as well. An unchanged text returns early, so merely passing
// through a box rewrites nothing.
void pcsPatrimonio::SaiDoCampo(QLineEdit* campo) {
    const std::string anterior = lembrado_;
    // Emptied once it has been copied, so the text of this box cannot be taken for the earlier
    // text of another.
    lembrado_.clear();
    const std::string atual = S(campo->text());
    if (atual == anterior) return;
    if (campo == txtConta_[4]) {
        campo->setText(Q(HistoricoApuracaoDigitado(s_, atual, anterior)));
    } else if (campo == txtTaxas_[4]) {
        campo->setText(Q(DiaApuracaoDigitado(s_, atual, s_.MesAtual, anterior)));
    } else if (campo == txtTaxas_[3]) {
        campo->setText(Q(TaxaCorrecaoDigitada(atual, 3)));
    } else if (campo == txtTaxas_[1] || campo == txtTaxas_[2]) {
        campo->setText(Q(TaxaCorrecaoDigitada(atual, campo == txtTaxas_[1] ? 1 : 2)));
        // A change in either rate overwrites the factor, including one typed by hand. A factor
        // typed afterwards stays until one of the two rates changes again.
        txtTaxas_[3]->setText(Q(FatorCorrecao(S(txtTaxas_[1]->text()), S(txtTaxas_[2]->text()))));
    } else {
        campo->setText(Q(ContaApuracaoDigitada(s_, atual, anterior)));
    }
}

bool pcsPatrimonio::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (campo) {
        // A focus-in that FocoDeVolta recognises does not refresh lembrado_, so the comparison on
        // leaving still uses the text from the first entry.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(campo, e)) {
            lembrado_ = S(campo->text());
        } else if (CaixaDeixada(campo, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(campo);
            SaiDoCampo(campo);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
                // Box n pairs with picker n. The key is consumed even when the picker is disabled,
                // so it goes no further than the box.
                for (int n = 1; n <= 4; ++n)
                    if (campo == txtConta_[static_cast<size_t>(n)] && cmdPasta_[static_cast<size_t>(n)]->isEnabled())
                        EscolheConta(n);
                return true;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                // Enter moves on to the next control and is consumed; left to QDialog, it could
                // press a default button.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Order matters here: the box being edited is settled first, then the run is claimed, then the
// boxes are read. Reading earlier would send the engine a rate or factor that SaiDoCampo had not
// yet corrected.
void pcsPatrimonio::Executa() {
    if (acesso_.Consulta() || executando_) return;
    // Alt+E leaves the rate box being typed in as a click does: the factor is computed first.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    ParametrosCorrecao p;
    p.Modo = modo_;
    p.ContaInicial = S(txtConta_[1]->text());
    p.ContaFinal = S(txtConta_[2]->text());
    p.ContraPartida = S(txtConta_[3]->text());
    p.Historico = S(txtConta_[4]->text());
    p.TaxaInicial = S(txtTaxas_[1]->text());
    p.TaxaFinal = S(txtTaxas_[2]->text());
    p.Fator = S(txtTaxas_[3]->text());
    p.Dia = S(txtTaxas_[4]->text());
    // The tab is fixed for the whole run, so the steps after the engine returns refer to the tab
    // the run began on.
    const int aba = aba_;
    // A generation keeps these boxes in its settings file for the next one.
    if (aba == AbaGeracao && RecusaCaixasConfiguracao(s_, {{"De", txtConta_[1]},
                                                           {"Até", txtConta_[2]},
                                                           {"Resultado", txtConta_[3]},
                                                           {"Histórico", txtConta_[4]},
                                                           {"Inicial", txtTaxas_[1]},
                                                           {"Final", txtTaxas_[2]},
                                                           {"Fator (%)", txtTaxas_[3]},
                                                           {"Dia", txtTaxas_[4]}}))
        return;
    const bool ok = ExecutaCorrecao(s_, p, aba);
    // Written back before the result is tested, so after a failed run the boxes also show the
    // account range as p holds it.
    txtConta_[1]->setText(Q(p.ContaInicial));
    txtConta_[2]->setText(Q(p.ContaFinal));
    if (!ok) return;
    executado_ = true;
    if (aba == 1) {
        // A correction that succeeded leaves a batch to remove, so the second tab opens without
        // reading the cover again.
        tabs_->setTabEnabled(1, true);
    } else {
        // The current tab changes before the second one is disabled; disabling the tab in use
        // would make QTabBar choose another by itself.
        tabs_->setCurrentIndex(0);
        SelecionaAba(1);
        tabs_->setTabEnabled(1, false);
    }
}

void pcsPatrimonio::keyPressEvent(QKeyEvent* e) {
    if (TeclaDeProcesso(this, e)) return;
    QDialog::keyPressEvent(e);
}

void pcsPatrimonio::reject() {
    if (executando_) return;
    // Confirmado is written both here and in closeEvent, so it is set whether the window leaves by
    // Escape, by its button or by the title bar.
    if (executado_) s_.Confirmado = true;
    QDialog::reject();
}

void pcsPatrimonio::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    if (executado_) s_.Confirmado = true;
    QDialog::closeEvent(e);
}

void MostraPcsPatrimonio(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsPatrimonio>(sessao, dono); }

}  // namespace ledra::ui
