/*
 * Lets a month's result be closed or a closing be undone, gathering the boxes into one parameter
 * set for the engine. Tabs choose the mode (1 closes, 2 undoes), and the month list drives the
 * day, the month label and the proposal of a held closing. Each box is remembered on entry and
 * checked when left, through eventFilter and SaiDoCampo; Executa forces that check before it reads
 * them. diaDigitado_ keeps the day the person typed apart from days the window proposes. The strip
 * of closed months is redrawn after an undo, and executando_ keeps the window open during a run.
 */
#include "periodic/ui/pcsApuracao.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Arquivos.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/CaixaDesenho.h"

namespace ledra::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
constexpr int kOpcaoMesAno = 9;
}  // namespace

pcsApuracao::pcsApuracao(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsApuracao"));
    // Alt+F closes it from any box, before the access key of its label "&Final"
    TeclasProprias(this, {Qt::ALT | Qt::Key_F});
    setWindowTitle(QStringLiteral("Apuração do Resultado"));
    setModal(true);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->addTab(QStringLiteral("&1.  Apuração"));
    tabs_->addTab(QStringLiteral("&2.  Desapuração"));

    frmResultado_ = new QGroupBox(QStringLiteral("Conta &Resultado:"), this);
    frmResultado_->setObjectName(QStringLiteral("frmResultado"));
    auto* gr = new QGridLayout(frmResultado_);
    const char* rotulos[] = {"", "&Conta :", "&Dia :", "&Histórico :"};
    // The number of a box is its index everywhere in this class: 1 result account, 2 day, 3
    // history, 4 initial and 5 final account. Index 0 is unused, which is why the label list
    // starts with an empty text.
    for (int i = 1; i <= 5; ++i) {
        txt_[static_cast<size_t>(i)] = new QLineEdit(this);
        txt_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtResultado%1").arg(i));
        SelecionaAoEntrar(txt_[static_cast<size_t>(i)]);
        txt_[static_cast<size_t>(i)]->installEventFilter(this);
    }
    for (int i : {1, 4, 5}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("cmdPasta%1").arg(i));
        b->setText(QStringLiteral("..."));
        // The button takes no focus, so pressing it does not count as leaving the box and starts
        // no check of a half-typed account.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(i == 1 ? QStringLiteral("Seleciona Conta Resultado [F3]")
                             : i == 4 ? QStringLiteral("Seleciona Conta Inicial [F3]")
                                      : QStringLiteral("Seleciona Conta Final [F3]"));
        // Opens the choice on the press itself; EscolheContaCampo has to raise the button
        // afterwards, because the release may go to the chooser.
        connect(b, &QToolButton::pressed, this, [this, i] { EscolheContaCampo(i); });
        pasta_[static_cast<size_t>(i)] = b;
    }
    lblMesAno_ = new QLabel(QStringLiteral("mm/aaaa"), this);
    lblMesAno_->setObjectName(QStringLiteral("lblMesAno"));
    for (int i = 1; i <= 3; ++i) {
        lbl_[static_cast<size_t>(i)] = new QLabel(QString::fromUtf8(rotulos[i]), this);
        lbl_[static_cast<size_t>(i)]->setBuddy(txt_[static_cast<size_t>(i)]);
        gr->addWidget(lbl_[static_cast<size_t>(i)], i - 1, 0);
    }
    gr->addWidget(txt_[1], 0, 1, 1, 2);
    gr->addWidget(pasta_[1], 0, 3);
    gr->addWidget(txt_[2], 1, 1);
    txt_[2]->setMaximumWidth(50);
    gr->addWidget(txt_[3], 2, 1, 1, 2);
    gr->addWidget(lblMesAno_, 2, 3);

    auto* frmContas = new QGroupBox(this);
    frmContas->setObjectName(QStringLiteral("frmContas"));
    auto* gc = new QGridLayout(frmContas);
    lblMes_ = new QLabel(QStringLiteral("&Mês da Apuração:"), this);
    lblMes_->setObjectName(QStringLiteral("lblMes"));
    cmbMes_ = new QComboBox(this);
    cmbMes_->setObjectName(QStringLiteral("cmbMes"));
    cmbMes_->installEventFilter(this);
    lblMes_->setBuddy(cmbMes_);
    gc->addWidget(lblMes_, 0, 0);
    gc->addWidget(cmbMes_, 0, 1, 1, 2);
    gc->addWidget(new QLabel(QStringLiteral("Grupo de Contas:"), this), 1, 0);
    auto* l4 = new QLabel(QStringLiteral("&Inicial:"), this);
    l4->setBuddy(txt_[4]);
    auto* l5 = new QLabel(QStringLiteral("&Final:"), this);
    l5->setBuddy(txt_[5]);
    gc->addWidget(l4, 2, 0);
    gc->addWidget(txt_[4], 2, 1);
    gc->addWidget(pasta_[4], 2, 2);
    gc->addWidget(l5, 3, 0);
    gc->addWidget(txt_[5], 3, 1);
    gc->addWidget(pasta_[5], 3, 2);
    // Gives up a closing a way back undid: its held entries come back as they were held.
    ssDesistir_ = new QPushButton(QStringLiteral("Desis&tir da apuração retida"), this);
    ssDesistir_->setObjectName(QStringLiteral("ssDesistir"));
    ssDesistir_->setEnabled(false);
    connect(ssDesistir_, &QPushButton::clicked, this, &pcsApuracao::Desiste);
    gc->addWidget(ssDesistir_, 4, 0, 1, 3);

    auto* frmPeriodos = new QGroupBox(QStringLiteral("Períodos Apurados"), this);
    frmPeriodos->setObjectName(QStringLiteral("frmPeriodos"));
    auto* gp = new QVBoxLayout(frmPeriodos);
    picPeriodos_ = new CaixaDesenho(this);
    picPeriodos_->setObjectName(QStringLiteral("picPeriodos"));
    // Twelve columns of 26 pixels and a margin of 4 on both sides, 320 in all.
    // MostraPeriodosApurados steps by the same 26 from x = 4, so January starts at 4 and December
    // at 290; the two must change together.
    picPeriodos_->setFixedSize(12 * 26 + 8, 34);
    picPeriodos_->SetCorFundo(palette().color(QPalette::Window));
    gp->addWidget(picPeriodos_);

    const BotoesProcesso botoes = CriaBotoesProcesso(this);
    ssExecutar_ = botoes.Executar;
    ssFechar_ = botoes.Fechar;
    connect(ssExecutar_, &QPushButton::clicked, this, &pcsApuracao::Executa);
    // Clicking the tab already current changes no index, so currentChanged alone would miss it;
    // keys and calls from code come through currentChanged. A click on the other tab arrives by
    // both and sets the same mode twice. An index of -1 is a click beside the tabs.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0 && tabs_->isTabEnabled(i)) SelecionaModo(i + 1);
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0) SelecionaModo(i + 1);
    });

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(tabs_);
    raiz->addWidget(frmResultado_);
    raiz->addWidget(frmContas);
    raiz->addWidget(frmPeriodos);
    raiz->addLayout(botoes.Linha);

    // Rights of command 51.
    acesso_.Verifica(s_, kComando);
    ssExecutar_->setEnabled(!acesso_.Consulta());

    // Load.
    const ConfiguracaoApuracao c = LeConfiguracaoApuracao(s_);
    txt_[1]->setText(Q(c.ContaResultado));
    txt_[4]->setText(Q(c.ContaInicial));
    txt_[5]->setText(Q(c.ContaFinal));
    txt_[3]->setText(c.Historico.empty() ? QStringLiteral("Apuração do Resultado") : Q(c.Historico));
    txt_[2]->setText(QString::number(s_.DiasMesAtual));
    lblMesAno_->setText(Q(MesAnoApuracao(s_, s_.MesAtual)));
    // Without option 9 the history covers the label.
    lblMesAno_->setVisible(s_.Opcionais[kOpcaoMesAno]);
    // The months are added before the signal is connected: the first item moves the index from -1
    // to 0 and would otherwise run SaiDoMes for January during the load.
    for (int m = 1; m <= 12; ++m) cmbMes_->addItem(Q(s_.NomesMeses[static_cast<size_t>(m)]));
    // The day and the history's month follow the month as soon as it is chosen, by keys or by the
    // list, so that no road to "&Executar" keeps the day of another month.
    connect(cmbMes_, &QComboBox::currentIndexChanged, this, [this] { SaiDoMes(); });
    // textEdited comes from the person's typing and not from setText, so days the window fills in
    // by itself do not raise the flag.
    connect(txt_[2], &QLineEdit::textEdited, this, [this] { diaEditado_ = true; });
    MostraPeriodosApurados();
    resize(460, 400);
}

// The set-up runs at the first showing alone, so hiding and showing the window again keeps what
// was typed. A refused window skips it, its closing already queued.
void pcsApuracao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    MostraPeriodosApurados();
    if (tabs_->currentIndex() != 0 || modo_ != 1) tabs_->setCurrentIndex(0);
    // Called directly because setCurrentIndex gives no signal when the first tab is already
    // current.
    SelecionaModo(1);
    // The list starts on January: choosing January changes nothing, and the month's held closing
    // must still be proposed, its give-up offered.
    const bool mesmoMes = cmbMes_->currentIndex() == s_.MesAtual - 1;
    // With month 5 active the index goes from 0 to 4 and the signal runs SaiDoMes, which also
    // proposes the held closing. With month 1 it stays at 0, no signal comes, and the next line
    // proposes it.
    cmbMes_->setCurrentIndex(s_.MesAtual - 1);
    if (mesmoMes) PropoeRetida(s_.MesAtual);
    // With option 9 the month label stands beside the history, which then takes 8 characters
    // fewer. A longer text already in the box is cut to the limit.
    txt_[3]->setMaxLength(s_.Opcionais[kOpcaoMesAno] ? 42 : 50);
    txt_[1]->setFocus();
}

// periodos_ holds one character per month, January first, and '1' means closed: "110000000000"
// shows January and February in blue and marked. When the reading fails the flags read before are
// kept and drawn.
void pcsApuracao::MostraPeriodosApurados() {
    try {
        periodos_ = PeriodosApurados(s_);
    } catch (const std::exception&) {
    }
    picPeriodos_->Limpa();
    {
        // The inner block ends this painter before DesenhaCelula and Mostra work on the same
        // picture; an image takes one active painter at a time.
        QPainter p(&picPeriodos_->Imagem());
        QFont f = font();
        f.setPointSize(7);
        p.setFont(f);
        int x = 4;
        for (int i = 1; i <= 12; ++i) {
            const bool achou = periodos_[static_cast<size_t>(i - 1)] == '1';
            p.setPen(achou ? QColor(0, 0, 255) : palette().color(QPalette::Disabled, QPalette::Text));
            p.drawText(x, 14, Q(texto::Esquerda(s_.NomesMeses[static_cast<size_t>(i)], 3)));
            x += 26;
        }
    }
    int x = 4;
    for (int i = 1; i <= 12; ++i) {
        const bool achou = periodos_[static_cast<size_t>(i - 1)] == '1';
        MarcaCelula m;
        m.Esquerda = x + 5;
        m.Topo = 22;
        m.Marcada = achou;
        m.Exibida = true;
        m.Ativa = achou;
        DesenhaCelula(picPeriodos_, m);
        x += 26;
    }
    picPeriodos_->Mostra();
    // With no month closed there is nothing to undo. The window leaves the second tab before
    // disabling it, and that change of tab also brings the mode back to 1.
    if (periodos_.find('1') == std::string::npos) {
        if (tabs_->currentIndex() == 1) tabs_->setCurrentIndex(0);
        tabs_->setTabEnabled(1, false);
    }
}

void pcsApuracao::SelecionaModo(int modo) {
    modo_ = modo;
    lblMes_->setText(modo == 1 ? QStringLiteral("&Mês da Apuração:") : QStringLiteral("&Mês a Desapurar:"));
    lblMes_->setStyleSheet(modo == 1 ? QStringLiteral("color: rgb(0,0,128)") : QStringLiteral("color: rgb(255,0,0)"));
    const bool apura = modo == 1;
    // The result account, day and history serve the closing; the month and the account range stay
    // open in both modes.
    frmResultado_->setEnabled(apura);
    for (int i = 1; i <= 3; ++i) {
        lbl_[static_cast<size_t>(i)]->setEnabled(apura);
        txt_[static_cast<size_t>(i)]->setEnabled(apura);
    }
    lblMesAno_->setEnabled(apura);
    pasta_[1]->setEnabled(apura);
}

// Takes the boxes as they stand, the day still as text. The list counts from 0 and months from 1:
// index 0 gives month 1, and a list with nothing chosen gives 0.
ParametrosApuracao pcsApuracao::Parametros() const {
    ParametrosApuracao p;
    p.Modo = modo_;
    p.Mes = cmbMes_->currentIndex() + 1;
    p.Dia = S(txt_[2]->text());
    p.Historico = S(txt_[3]->text());
    p.ContaResultado = S(txt_[1]->text());
    p.ContaInicial = S(txt_[4]->text());
    p.ContaFinal = S(txt_[5]->text());
    p.PeriodosApurados = periodos_;
    return p;
}

void pcsApuracao::Executa() {
    if (acesso_.Consulta() || executando_) return;
    // A field still being typed is left first, as a click on "Executar" leaves it: a refusal
    // stops the run before its question.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    // The closing keeps these boxes in its settings file for the next one.
    if (modo_ == ModoApurar && RecusaCaixasConfiguracao(s_, {{"Conta", txt_[1]},
                                                             {"Histórico", txt_[3]},
                                                             {"Inicial", txt_[4]},
                                                             {"Final", txt_[5]}}))
        return;
    ParametrosApuracao p = Parametros();
    // Not only the result comes back: the engine may change the account range and name a refused
    // box in p, so p is a modifiable copy and is read again below.
    const bool ok = ExecutaApuracao(s_, p);
    // Written back after a failure too, so the boxes show the range the engine worked with.
    txt_[4]->setText(Q(p.ContaInicial));
    txt_[5]->setText(Q(p.ContaFinal));
    // The engine's box numbers are the indexes of txt_; 4 and 5 are the ends of the range.
    if (p.CaixaRecusada == 4 || p.CaixaRecusada == 5) txt_[static_cast<size_t>(p.CaixaRecusada)]->setFocus(Qt::OtherFocusReason);
    if (!ok) return;
    // A finished closing closes the window. After an undo it stays open with the strip redrawn,
    // ready for another month.
    if (p.Modo == ModoApurar) {
        QDialog::accept();
        return;
    }
    MostraPeriodosApurados();
}

void pcsApuracao::EscolheContaCampo(int i) {
    if (executando_) return;
    if (EscolheConta(s_, true, i != 1, false, true, false, true)) {
        // One account goes to the box that asked. When a range box brings back several, the first
        // end goes to "Inicial" and the last item to "Final", whichever of the two buttons was
        // pressed.
        if (i == 1 || s_.ItensSelecionados.size() < 2) {
            txt_[static_cast<size_t>(i)]->setText(Q(s_.RetornoSelecao));
            txt_[static_cast<size_t>(i)]->setFocus();
        } else {
            txt_[4]->setText(Q(s_.RetornoSelecao));
            const std::string& ultima = s_.ItensSelecionados.back();
            // The list item is a whole line of text; the account is the 18-character piece at
            // position 16, without its padding.
            txt_[5]->setText(Q(TiraEspacos(texto::Meio(ultima, 16, 18))));
            txt_[5]->setFocus();
        }
    }
    // The press opened a modal choice, so the button may never see its release and would stay
    // drawn as pressed.
    if (pasta_[static_cast<size_t>(i)]) pasta_[static_cast<size_t>(i)]->setDown(false);
}

void pcsApuracao::SaiDoCampo(int i) {
    // Cleared before the check, so that a further focus loss while its message is shown does not
    // start the check again.
    comFoco_[static_cast<size_t>(i)] = false;
    QLineEdit* t = txt_[static_cast<size_t>(i)];
    const std::string anterior = lembrado_[static_cast<size_t>(i)];
    const std::string atual = S(t->text());
    lembrado_[static_cast<size_t>(i)].clear();
    const bool diaEditado = i == 2 && diaEditado_;
    if (i == 2) diaEditado_ = false;
    // An unchanged text needs no check. A day typed over with the same value still counts as the
    // person's own, and is kept for later month changes.
    if (atual == anterior) {
        if (diaEditado) diaDigitado_ = atual;
        return;
    }
    std::string novo;
    switch (i) {
        case 2:
            // With "31" before, an accepted 5 differs from it and is remembered. A typed "031" may
            // come back as "31", equal to the previous text, but the numbers match, so it counts
            // as typed. A refused "99" also brings "31" back, the numbers differ, and diaDigitado_
            // is left alone.
            novo = DiaApuracaoDigitado(s_, atual, cmbMes_->currentIndex() + 1, anterior);
            // A refused day gives the box back its previous text, which the person did not type.
            if (novo != anterior || NumeroInicial(TiraEspacos(atual)) == NumeroInicial(anterior)) diaDigitado_ = novo;
            break;
        case 3: novo = HistoricoApuracaoDigitado(s_, atual, anterior); break;
        default: novo = ContaApuracaoDigitada(s_, atual, anterior); break;
    }
    t->setText(Q(novo));
}

void pcsApuracao::SaiDoMes() {
    const int mes = cmbMes_->currentIndex() + 1;
    if (mes < 1) return;
    // Starts from the day typed and not from the one in the box: a 31 adapted to a shorter month
    // is still passed as 31 when a longer month is chosen next.
    txt_[2]->setText(Q(DiaAoMudarMes(s_, diaDigitado_, mes)));
    lblMesAno_->setText(Q(MesAnoApuracao(s_, mes)));
    // Comes last, because the day and texts of a held closing take precedence over the ones just
    // set.
    PropoeRetida(mes);
}

void pcsApuracao::PropoeRetida(int mes) {
    // A closing a way back undid comes back with the settings it had: proposed, the person may
    // change them.
    const std::optional<ApuracaoRetida> retida = ApuracaoRetidaDoMes(s_, mes);
    if (retida) {
        // Empty values and a zero day leave the boxes as they are; day 5 shows as "05".
        // diaDigitado_ is not touched, so the next month goes back to the person's own day.
        if (retida->Dia > 0) txt_[2]->setText(Q(Format(retida->Dia, "00")));
        if (!retida->ContaResultado.empty()) txt_[1]->setText(Q(retida->ContaResultado));
        if (!retida->Historico.empty()) txt_[3]->setText(Q(retida->Historico));
        if (!retida->ContaInicial.empty()) txt_[4]->setText(Q(retida->ContaInicial));
        if (!retida->ContaFinal.empty()) txt_[5]->setText(Q(retida->ContaFinal));
    }
    if (ssDesistir_) ssDesistir_->setEnabled(retida.has_value() && !acesso_.Consulta());
}

void pcsApuracao::Desiste() {
    const int mes = cmbMes_->currentIndex() + 1;
    if (mes < 1) return;
    DesisteRetencao(s_, mes);
    // The month has not changed, so no signal comes: this call sets the day again and asks once
    // more for a held closing, which disables the button when none is left.
    SaiDoMes();
    MostraPeriodosApurados();
}

bool pcsApuracao::eventFilter(QObject* o, QEvent* e) {
    for (int i = 1; i <= 5; ++i) {
        if (o != txt_[static_cast<size_t>(i)]) continue;
        QLineEdit* t = txt_[static_cast<size_t>(i)];
        // A focus that merely comes back to the box is not a new entry; remembering again would
        // replace the text a refusal has to restore.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(t, e)) {
            comFoco_[static_cast<size_t>(i)] = true;
            lembrado_[static_cast<size_t>(i)] = S(t->text());
        } else if (comFoco_[static_cast<size_t>(i)] && CaixaDeixada(t, e)) {
            // a refused text keeps the focus in its box
            const ConferenciaCaixa conferencia(t);
            SaiDoCampo(i);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The day and the history have no selection button, and there F3 goes on as an
            // ordinary key.
            if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier && pasta_[static_cast<size_t>(i)]) {
                EscolheContaCampo(i);
                return true;
            }
        }
    }
    // Enter in a box or in the month list moves to the next control and is consumed, so it never
    // reaches the dialog as a confirmation. Leaving the box this way runs its check.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void pcsApuracao::keyPressEvent(QKeyEvent* e) {
    if (TeclaDeProcesso(this, e)) return;
    QDialog::keyPressEvent(e);
}

// Covers "Fechar", Escape and Alt+F during a run. A closing that ends well leaves through
// QDialog::accept, which this does not stop, since executando_ is still held at that point.
void pcsApuracao::reject() {
    if (executando_) return;
    QDialog::reject();
}

// The window's own close request is refused during a run, as Executa still writes to the boxes
// when the engine returns.
void pcsApuracao::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraPcsApuracao(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsApuracao>(sessao, dono); }

}  // namespace ledra::ui
