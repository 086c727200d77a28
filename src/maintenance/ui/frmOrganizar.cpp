/*
 * Builds the window that reorganises either the entries or the chart of accounts, one tab each,
 * and starts the engine in motor_ for the chosen one. modo_ holds the choice as tab index plus
 * one; ClicaAba keeps it in step with the tab bar and DesenhaAviso adapts the notice and the step
 * box to it. The step text is checked as the box is left, and only then does Executa read it. The
 * engine reports progress to the bar and asks the window, through a callback set anew for each
 * run, to close the others.
 */
#include "maintenance/ui/frmOrganizar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "maintenance/ui/FechaJanelas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"

namespace ledra::ui {

namespace {

// Falls back to MontaTextoMensagem when the session has no message service. The text is escaped
// because it goes into rich text, where a "<" or "&" in a message would be read as markup.
QString Msg(Sessao& s, int numero) {
    return QString::fromStdString(s.Mensagens ? s.Mensagens->TextoMensagem(numero) : MontaTextoMensagem(numero))
        .toHtmlEscaped();
}

}  // namespace

frmOrganizar::frmOrganizar(Sessao& sessao, QWidget* dono)
    : JanelaManutencao(dono), s_(sessao), motor_(std::make_unique<Reorganizacao>(sessao)) {
    setObjectName(QStringLiteral("frmOrganizar"));
    setWindowTitle(QString::fromUtf8(kTituloOrganizar));
    auto* geral = new QVBoxLayout(this);
    ssTabs_ = new QTabBar(this);
    ssTabs_->setObjectName(QStringLiteral("ssTabs"));
    ssTabs_->addTab(QStringLiteral("&Lançamentos"));
    ssTabs_->addTab(QStringLiteral("&Plano de Contas"));
    geral->addWidget(ssTabs_);
    // Connected after the tabs are added, so the change caused by adding the first one is not
    // handled. The test against modo_ stops the echo from ClicaAba: ClicaAba(2) sets modo_ to 2
    // and selects index 1, and the signal arrives with 1 + 1 == 2. A negative index means no
    // current tab.
    connect(ssTabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i + 1 != modo_) ClicaAba(i + 1);
    });

    picObs_ = new QLabel(this);
    picObs_->setObjectName(QStringLiteral("picObs"));
    picObs_->setTextFormat(Qt::RichText);
    picObs_->setFrameShape(QFrame::Box);
    picObs_->setMargin(8);
    picObs_->setMinimumWidth(460);
    geral->addWidget(picObs_);

    auto* passo = new QHBoxLayout;
    lblPasso_ = new QLabel(QStringLiteral("<span style=\"color:darkblue\">&amp;Redefinir reduzidos ---&gt; Passo:</span>"),
                           this);
    lblPasso_->setTextFormat(Qt::RichText);
    txtPasso_ = new QLineEdit(QStringLiteral("10"), this);
    txtPasso_->setObjectName(QStringLiteral("txtPasso"));
    txtPasso_->setMaximumWidth(50);
    SelecionaAoEntrar(txtPasso_, {.caracteres = 2});
    txtPasso_->installEventFilter(this);
    lblPasso_->setBuddy(txtPasso_);
    passo->addWidget(lblPasso_);
    passo->addWidget(txtPasso_);
    passo->addWidget(new QLabel(QStringLiteral("( máx. 50 )"), this));
    passo->addStretch();
    geral->addLayout(passo);

    picProgresso_ = BarraExecucao();
    geral->addWidget(picProgresso_);

    const BotoesExecucao botoes = LinhaExecutarFechar(geral);
    ssExecutar_ = botoes.executar;
    ssFechar_ = botoes.fechar;
    ssExecutar_->setEnabled(motor_->PodeExecutar());
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });

    motor_->DesenhaProgresso = DesenhaEm(picProgresso_);
    DesenhaAviso();
    PrimeiraAba(ssTabs_, [this](int modo) { ClicaAba(modo); });
}

frmOrganizar::~frmOrganizar() = default;

void frmOrganizar::ClicaAba(int modo) {
    // modo_ must be set before the tab is selected, or the currentChanged handler would call back
    // in here.
    modo_ = modo;
    if (ssTabs_->currentIndex() != modo - 1) ssTabs_->setCurrentIndex(modo - 1);
    DesenhaAviso();
    if (modo == OrganizarPlano) txtPasso_->setFocus();
}

// The notice of the chosen operation, with its emphasised words.
void frmOrganizar::DesenhaAviso() {
    txtPasso_->setEnabled(modo_ == OrganizarPlano);
    lblPasso_->setVisible(modo_ == OrganizarPlano);
    txtPasso_->setVisible(modo_ == OrganizarPlano);
    auto destaque = [](const QString& t) { return QStringLiteral("&nbsp;&nbsp;<b><span style=\"color:red\">%1</span></b>").arg(t); };
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the first
    // message stays as text.
    QString html = QStringLiteral("<b>%1</b><br><b><span style=\"color:darkred\">%2</span></b><br>")
                       .arg(Msg(s_, 11511), Msg(s_, 11512));
    if (modo_ == OrganizarLancamentos) {
        html += Msg(s_, 11513) + QStringLiteral("<br>") + Msg(s_, 11514) + destaque(Msg(s_, 11515)) +
                QStringLiteral("<br>") + Msg(s_, 11516) + QStringLiteral("<br>") + Msg(s_, 11517) +
                QStringLiteral("<br>") + Msg(s_, 11518);
    } else {
        html += Msg(s_, 11521) + QStringLiteral("<br>") + Msg(s_, 11522) + destaque(QStringLiteral("OBRIGATORIAMENTE")) +
                QStringLiteral("<br>") + Msg(s_, 11517) + QStringLiteral("<br>") + Msg(s_, 11518) +
                QStringLiteral("<hr>");
    }
    picObs_->setText(html);
}

bool frmOrganizar::eventFilter(QObject* o, QEvent* e) {
    if (o == txtPasso_) {
        // The text on entry is kept as the value SaiDoPasso receives beside the new one when the
        // box is left. A focus-in recognised by FocoDeVolta does not overwrite it.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtPasso_, e)) {
            anteriorPasso_ = txtPasso_->text();
        } else if (CaixaDeixada(txtPasso_, e)) {
            txtPasso_->setText(QString::fromStdString(
                SaiDoPasso(txtPasso_->text().toStdString(), anteriorPasso_.toStdString())));
        }
    }
    // Events of the box are passed on in both cases, so it still does its own focus handling.
    return QDialog::eventFilter(o, e);
}

void frmOrganizar::Executa() {
    // A second call during a run must stop here, before it replaces the callback the running
    // engine uses.
    if (motor_->EmExecucao() || !motor_->PodeExecutar()) return;
    // Alt+E leaves the step box as a click does: the run reads the step its check left.
    if (RecusaAoDeixar(s_, ssExecutar_)) return;
    // Text that is not a number, or an empty box, gives 0.
    const int passo = txtPasso_->text().toInt();
    bool iniciou = false;
    // The callback refers to the local iniciou, so it is valid only during this call and has to be
    // set again before each run. It also marks the point where the controls are locked.
    motor_->FechaJanelas = [this, &iniciou] {
        iniciou = true;
        IniciaExecucao(picProgresso_, {ssTabs_, ssExecutar_, ssFechar_, txtPasso_});
        return FechaOutrasJanelas(s_, this);
    };
    QPointer<frmOrganizar> eu(this);
    motor_->Executa(modo_, passo);
    // When the engine returns without having asked to close the windows, nothing was locked and
    // there is nothing to restore. If the window was destroyed meanwhile, its members must not be
    // touched.
    if (!eu || !iniciou) return;
    TerminaExecucao(picProgresso_, {ssTabs_, ssFechar_});
    // The run button and the step box are left out of the list above because their state depends
    // on the right to run and on the chosen tab.
    ssExecutar_->setEnabled(motor_->PodeExecutar());
    txtPasso_->setEnabled(modo_ == OrganizarPlano);
}

void MostraFrmOrganizar(Sessao& sessao, QWidget* dono) {
    frmOrganizar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
