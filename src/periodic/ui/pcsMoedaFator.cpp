/*
 * Runs a process dialog with two tabs, a conversion and its removal, of which one is open at a
 * time. On first show the window looks for the batch cover of the current month: found, it opens
 * on the removal, otherwise on the conversion. The boxes start from the saved settings, and the
 * event filter checks each one as it is left, against the text it had on entry. A successful run
 * swaps the open tab, so what was done can be undone and then done again. While executando_ is
 * set, running again, picking an account and closing are all turned away.
 */
#include "periodic/ui/pcsMoedaFator.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Arquivos.h"
#include "entries/CapasLote.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/Correcao.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/Sessao.h"
#include "platform/RegistroErros.h"
#include "platform/db/ErroBanco.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/ServicoMensagensQt.h"

namespace ledra::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Index into s_.Opcionais, read in two places: it shows the month/year label, and it makes the
// history box take 42 characters instead of 50.
constexpr int kOpcaoMesAno = 9;
}  // namespace

pcsMoedaFator::pcsMoedaFator(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMoedaFator"));
    setWindowTitle(QStringLiteral("Conversão Monetária"));
    setModal(true);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ssTabs"));
    tabs_->addTab(QStringLiteral("&Conversão"));
    tabs_->addTab(QStringLiteral("&Remoção"));
    // Connected only after the tabs exist: adding the first tab to a QTabBar emits currentChanged,
    // and SelecionaAba would then use frmResultado_ and picObs_ before they are created. The bar
    // counts from 0 and aba_ from 1.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0) SelecionaAba(i + 1);
    });

    frmResultado_ = new QGroupBox(QStringLiteral("Conta Res&ultado:"), this);
    frmResultado_->setObjectName(QStringLiteral("frmResultado"));
    auto* g = new QGridLayout(frmResultado_);
    // Entry 0 is a filler, so one index serves the label, the limit and txt_. Box 3, for example,
    // is "txtResultado3" on grid row 2, the row where lblMesAno_ is placed further down.
    const char* rotulos[] = {"", "C&onta :", "&Dia :", "&Histórico :", "Di&visor :"};
    const int tamanhos[] = {0, 18, 2, 42, 18};
    for (int i = 1; i <= 4; ++i) {
        auto* t = new QLineEdit(frmResultado_);
        t->setObjectName(QStringLiteral("txtResultado%1").arg(i));
        t->setMaxLength(tamanhos[i]);
        SelecionaAoEntrar(t);
        t->installEventFilter(this);
        txt_[static_cast<size_t>(i)] = t;
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), frmResultado_);
        l->setObjectName(QStringLiteral("lblResultado%1").arg(i));
        l->setBuddy(t);
        g->addWidget(l, i - 1, 0);
        g->addWidget(t, i - 1, 1);
    }
    txt_[4]->setAlignment(Qt::AlignRight);
    txt_[4]->setText(QStringLiteral("0,00"));
    cmdPasta_ = new QToolButton(frmResultado_);
    cmdPasta_->setObjectName(QStringLiteral("cmdPasta"));
    cmdPasta_->setText(QStringLiteral("..."));
    // Without a focus policy, a click here leaves the focus in the box being typed in.
    cmdPasta_->setFocusPolicy(Qt::NoFocus);
    cmdPasta_->setToolTip(QStringLiteral("Seleciona Conta Resultado [F3]"));
    connect(cmdPasta_, &QToolButton::pressed, this, &pcsMoedaFator::EscolheContaResultado);
    g->addWidget(cmdPasta_, 0, 2);
    lblMesAno_ = new QLabel(QStringLiteral("mm/aaaa"), frmResultado_);
    lblMesAno_->setObjectName(QStringLiteral("lblMesAno"));
    g->addWidget(lblMesAno_, 2, 2);

    picObs_ = CriaPainelNotas(this);
    const BotoesProcesso botoes = CriaBotoesProcesso(this);
    ssExecutar_ = botoes.Executar;
    ssFechar_ = botoes.Fechar;
    connect(ssExecutar_, &QPushButton::clicked, this, &pcsMoedaFator::Executa);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabs_);
    raiz->addWidget(frmResultado_);
    raiz->addWidget(picObs_, 1);
    raiz->addLayout(botoes.Linha);

    acesso_.Verifica(s_, kJanela);
    ssExecutar_->setEnabled(!acesso_.Consulta());

    const ParametrosDivisor p = LeConfiguracaoDivisor(s_);
    txt_[1]->setText(Q(p.ContaResultado));
    txt_[2]->setText(Q(p.Dia));
    txt_[3]->setText(Q(p.Historico));
    txt_[4]->setText(Q(p.Divisor));
    lblMesAno_->setText(Q(MesAnoApuracao(s_, s_.MesAtual)));
    lblMesAno_->setVisible(s_.Opcionais[kOpcaoMesAno]);
    resize(460, 380);
}

void pcsMoedaFator::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    // Shown again later, the window keeps the tab and the texts it had.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    bool capa = false;
    try {
        capa = LeCapa(s_, s_.MesAtual, kLoteMoedaFator).has_value();
    } catch (const db::LeituraRecusada& e) {
        // The batch's cover kept out by another station's save: told, and the window closes
        // rather than open on the conversion as if the batch were not there.
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        // Posted to the event loop, so the window closes after this show event has returned and
        // not in the middle of it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    } catch (const std::exception&) {
    }
    const int aba = capa ? 2 : 1;
    // The tab to open is enabled before it is selected, and the other is disabled last, when it is
    // no longer current. With aba 1, index 0 opens and index 1 (2 - 1) is disabled.
    tabs_->setTabEnabled(aba - 1, true);
    tabs_->setCurrentIndex(aba - 1);
    tabs_->setTabEnabled(2 - aba, false);
    // Called directly because QTabBar emits nothing when the index is already current, as when the
    // window opens on the first tab.
    SelecionaAba(aba);
    txt_[3]->setMaxLength(s_.Opcionais[kOpcaoMesAno] ? 42 : 50);
    // the keys typed at once go to the result account, not to the tabs (the removal has no box)
    if (aba == 1) txt_[1]->setFocus();
}

void pcsMoedaFator::SelecionaAba(int aba) {
    aba_ = aba;
    frmResultado_->setVisible(aba == 1);
    picObs_->setText(NotasProcesso(s_, aba == 2, 11533));
}

void pcsMoedaFator::EscolheContaResultado() {
    if (executando_) return;
    if (ledra::EscolheConta(s_, true, false, false, false, false, true)) {
        txt_[1]->setText(Q(s_.RetornoSelecao));
        txt_[1]->setFocus();
    }
    // The slot runs on pressed, and the picker may take the mouse release, which would leave the
    // button drawn as held down.
    cmdPasta_->setDown(false);
}

// A text equal to the remembered one is not checked again. A changed one goes to its box's check
// with the earlier text, and whatever the check returns is written back. One lembrado_ serves the
// four boxes, since only one has the focus at a time.
void pcsMoedaFator::SaiDoCampo(QLineEdit* campo) {
    const std::string anterior = lembrado_;
    lembrado_.clear();
    const std::string atual = S(campo->text());
    if (atual == anterior) return;
    std::string novo;
    if (campo == txt_[1]) novo = ContaApuracaoDigitada(s_, atual, anterior);
    else if (campo == txt_[2]) novo = DiaApuracaoDigitado(s_, atual, s_.MesAtual, anterior);
    else if (campo == txt_[3]) novo = HistoricoApuracaoDigitado(s_, atual, anterior);
    else novo = DivisorDigitado(s_, atual, anterior);
    campo->setText(Q(novo));
}

bool pcsMoedaFator::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (campo) {
        // When FocoDeVolta holds, lembrado_ is not overwritten, so the box is still compared with
        // the text from before the edit.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(campo, e)) {
            lembrado_ = S(campo->text());
        } else if (CaixaDeixada(campo, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(campo);
            SaiDoCampo(campo);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier && campo == txt_[1]) {
                EscolheContaResultado();
                return true;
            }
            // Return moves on as Tab does. The event is consumed here, or the line edit would pass
            // it up to the dialog, which can take it as a press of the default button.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void pcsMoedaFator::Executa() {
    if (acesso_.Consulta() || executando_) return;
    // Alt+E leaves the box being typed in as a click does: its check runs before the run.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    // Taken after the box check and before the texts are read, so the run gets the values the
    // check left in the boxes.
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    ParametrosDivisor p;
    p.ContaResultado = S(txt_[1]->text());
    p.Dia = S(txt_[2]->text());
    p.Historico = S(txt_[3]->text());
    p.Divisor = S(txt_[4]->text());
    const int aba = aba_;
    // A conversion keeps these boxes in its settings file for the next one.
    if (aba == AbaGeracao && RecusaCaixasConfiguracao(s_, {{"Conta", txt_[1]},
                                                           {"Dia", txt_[2]},
                                                           {"Histórico", txt_[3]},
                                                           {"Divisor", txt_[4]}}))
        return;
    // On failure the tabs stay as they are, and the same operation can be tried again.
    if (!ExecutaDivisor(s_, p, aba)) return;
    executado_ = true;
    // After a conversion (1), tab 2 is enabled and selected and tab 1 disabled; after a removal,
    // the reverse.
    const int outra = aba == 1 ? 2 : 1;
    tabs_->setTabEnabled(outra - 1, true);
    tabs_->setCurrentIndex(outra - 1);
    tabs_->setTabEnabled(aba - 1, false);
    SelecionaAba(outra);
}

void pcsMoedaFator::keyPressEvent(QKeyEvent* e) {
    if (TeclaDeProcesso(this, e)) return;
    QDialog::keyPressEvent(e);
}

// Escape reaches this through QDialog. Confirmado is set even though the dialog is rejected: it
// tells the caller that at least one run succeeded while the window was open.
void pcsMoedaFator::reject() {
    if (executando_) return;
    if (executado_) s_.Confirmado = true;
    QDialog::reject();
}

void pcsMoedaFator::closeEvent(QCloseEvent* e) {
    if (executando_) {
        // A close event is accepted unless ignored, so returning alone would let the window close
        // during the run.
        e->ignore();
        return;
    }
    if (executado_) s_.Confirmado = true;
    QDialog::closeEvent(e);
}

void MostraPcsMoedaFator(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsMoedaFator>(sessao, dono); }

}  // namespace ledra::ui
