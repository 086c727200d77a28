/*
 * Gathers a destination slot, a method and an opening-balance flag in a modal dialog and hands
 * them to ConverteMoeda. The constructor builds the controls and checks the rights; the first
 * showEvent draws the notes and marks method 1. Executa copies the controls into a parameter
 * block, and the result decides only whether the link to the error list is shown. While a run
 * holds executando_, a second run and both closing paths are turned away.
 */
#include "periodic/ui/pcsMoedaTabela.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "data/RelatorioErros.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/NotasProcesso.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::ui {

namespace {
// The text is escaped because the caller pastes it into rich-text markup, where a "<" or "&"
// inside a message would be read as markup. Without a message service in the session,
// MontaTextoMensagem builds the text instead.
QString Texto(Sessao& s, int n) {
    const std::string t = s.Mensagens ? s.Mensagens->TextoMensagem(n) : MontaTextoMensagem(n);
    return QString::fromStdString(t).toHtmlEscaped();
}
}  // namespace

pcsMoedaTabela::pcsMoedaTabela(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMoedaTabela"));
    setWindowTitle(QStringLiteral("Conversão de Moeda"));
    setModal(true);

    auto* lblMoeda = new QLabel(QStringLiteral("&Moeda de conversão :"), this);
    lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
    cmbMoeda_ = new QComboBox(this);
    cmbMoeda_->setObjectName(QStringLiteral("CmbMoeda"));
    lblMoeda->setBuddy(cmbMoeda_);
    auto* frm = new QGroupBox(QStringLiteral("Valores de Aplicação"), this);
    frm->setObjectName(QStringLiteral("frmValores"));
    auto* gv = new QVBoxLayout(frm);
    const char* metodos[] = {"", "&1 --> Cotações diárias da moeda", "&2 --> Média 1 (cotações diárias / dias cotados )",
                             "&3 --> Média 2 (cotações diárias / dias efetivos do mês )"};
    // Counting from 1 keeps the button number equal to the method number sent to the engine; entry
    // 0 of optValor_ stays null.
    for (int i = 1; i <= 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(metodos[i]), frm);
        o->setObjectName(QStringLiteral("OptValor%1").arg(i));
        // clicked answers the user only, not setChecked, so code that marks a button must set
        // metodo_ itself, as showEvent does.
        connect(o, &QRadioButton::clicked, this, [this, i] { metodo_ = i; });
        gv->addWidget(o);
        optValor_[static_cast<size_t>(i)] = o;
    }
    chkSaldos_ = new QCheckBox(QStringLiteral("&Converter saldos iniciais  (Cotação em 1º de janeiro)"), frm);
    chkSaldos_->setObjectName(QStringLiteral("chkSaldos"));
    // toggled also fires when code changes the box, so the notes follow its state in both cases.
    connect(chkSaldos_, &QCheckBox::toggled, this, &pcsMoedaTabela::DesenhaObservacoes);
    gv->addWidget(chkSaldos_);
    picObs_ = CriaPainelNotas(this);
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setVisible(false);
    connect(lblErros_, &QLabel::linkActivated, this, [this] { MostraRelatorioErros(s_, ""); });
    const BotoesProcesso botoes = CriaBotoesProcesso(this);
    ssExecutar_ = botoes.Executar;
    ssFechar_ = botoes.Fechar;
    connect(ssExecutar_, &QPushButton::clicked, this, &pcsMoedaTabela::Executa);

    auto* topo = new QHBoxLayout;
    topo->addWidget(lblMoeda);
    topo->addWidget(cmbMoeda_, 1);
    botoes.Linha->insertWidget(0, lblErros_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(frm);
    raiz->addWidget(picObs_, 1);
    raiz->addLayout(botoes.Linha);

    // The verdict is stored here and acted on twice: consultation disables the run button below,
    // and a refusal closes the window in showEvent.
    acesso_.Verifica(s_, kJanela);
    ssExecutar_->setEnabled(!acesso_.Consulta());

    // The currency file is read once; the session's slot is left alone.
    for (const std::string& item : ListaMoedasConversao(s_)) cmbMoeda_->addItem(QString::fromStdString(item));
    // The slot after the active one (slot 1 from slot 9, whose list has no next).
    cmbMoeda_->setCurrentIndex(s_.MoedaAtual >= 0 && s_.MoedaAtual < 9 ? s_.MoedaAtual : 0);
    resize(480, 420);
}

void pcsMoedaTabela::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    DesenhaObservacoes();
    optValor_[1]->setChecked(true);
    // Set by hand, since setChecked does not raise the clicked signal that normally stores the
    // method.
    metodo_ = 1;
}

void pcsMoedaTabela::DesenhaObservacoes() {
    QString h = QStringLiteral("<p style=\"background:white\"><b>") + Texto(s_, 11511) + QStringLiteral("</b></p><p>") +
                Texto(s_, 11525) + QStringLiteral(" <u style=\"color:#ff0000\">Mês Ativo</u> tabelas. ");
    // The sentence about opening balances is grey while the box is off and takes the normal text
    // colour when it is on, so the whole panel is rebuilt at each toggle.
    h += QStringLiteral("<span style=\"color:") + (chkSaldos_->isChecked() ? QStringLiteral("palette(window-text)") : QStringLiteral("#808080")) +
         QStringLiteral("\">") + Texto(s_, 11526) + QStringLiteral("</span><br>") + Texto(s_, 11527) + QStringLiteral("<br>") +
         Texto(s_, 11528) + QStringLiteral("</p><hr><p style=\"color:#000080\">") + Texto(s_, 11517) +
         QStringLiteral("<br>") + Texto(s_, 11518) + QStringLiteral("</p><p style=\"background:white; color:#800000\"><b>") +
         Texto(s_, 11512) + QStringLiteral("</b></p>");
    picObs_->setText(h);
}

void pcsMoedaTabela::Executa() {
    // Checked again because Executa is public and can be called without going through the disabled
    // button.
    if (acesso_.Consulta()) return;
    ExecucaoEmCurso vez(executando_);
    if (!vez.Obtida()) return;
    // Hidden before the run so that a link left by an earlier run does not stand beside the new
    // one.
    lblErros_->setVisible(false);
    ParametrosConversaoMoeda p;
    // The list starts at slot 1, so index 2 means slot 3. This is also why the constructor can use
    // the active slot's number as the index of the following slot.
    p.MoedaDestino = cmbMoeda_->currentIndex() + 1;
    p.Metodo = metodo_;
    p.SaldosIniciais = chkSaldos_->isChecked();
    const ResultadoConversaoMoeda r = ConverteMoeda(s_, p);
    lblErros_->setVisible(r.mostraErros);
}

void pcsMoedaTabela::keyPressEvent(QKeyEvent* e) {
    if (TeclaDeProcesso(this, e)) return;
    QDialog::keyPressEvent(e);
}

void pcsMoedaTabela::reject() {
    // Escape arrives here rather than in closeEvent, so both need the check to keep the dialog
    // alive during a run.
    if (executando_) return;
    QDialog::reject();
}

void pcsMoedaTabela::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraPcsMoedaTabela(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsMoedaTabela>(sessao, dono); }

}  // namespace ledra::ui
