/*
 * Takes one new account at a time from three text boxes and two pairs of options, and passes it to
 * the account-insertion functions of the engine. Each round starts with a proposal that fills the
 * boxes. Leaving the number or the reduced code, seen through the event filter, runs that box's
 * check, which may rewrite the text. An insertion reads the boxes back, writes the accepted values
 * into them, remembers the new code and tells the owner through a callback. The session's
 * RetornoSelecao is shared with the description picker, so it is cleared and restored around that
 * call.
 */
#include "chart/ui/InserirConta.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "chart/InsercaoConta.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "shell/Comandos.h"
#include "shell/JanelaPrincipal.h"

namespace ledra::ui {

namespace {

// The engine's strings cross to Qt as UTF-8, and toStdString takes them back the same way.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The session is held by reference and must outlive the dialog. Either callback may be empty: both
// are tested before they are called.
InserirConta::InserirConta(Sessao& sessao, std::function<long()> linhasGrade, std::function<void(long)> inserida,
                           QWidget* pai)
    : QDialog(pai), s_(sessao), linhasGrade_(std::move(linhasGrade)), inserida_(std::move(inserida)) {
    setObjectName(QStringLiteral("InserirConta"));
    setWindowTitle(QStringLiteral("Inserir Conta no Plano"));
    txtCta_ = new QLineEdit(this);
    txtCta_->setObjectName(QStringLiteral("txtCta"));
    txtRed_ = new QLineEdit(this);
    txtRed_->setObjectName(QStringLiteral("txtRed"));
    txtDes_ = new QLineEdit(this);
    txtDes_->setObjectName(QStringLiteral("txtDes"));
    cmdDes_ = new QPushButton(QStringLiteral("..."), this);
    cmdDes_->setToolTip(QStringLiteral("Seleciona descritivo do plano  [F3]"));
    cmdDes_->setAutoDefault(false);
    auto* lblConta = new QLabel(QStringLiteral("Conta &Número:"), this);
    lblConta->setBuddy(txtCta_);
    auto* lblReduzido = new QLabel(QStringLiteral("R&eduzido:"), this);
    lblReduzido->setBuddy(txtRed_);
    auto* lblDescricao = new QLabel(QStringLiteral("&Descrição:"), this);
    lblDescricao->setBuddy(txtDes_);

    auto* frmTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    // Radio buttons exclude each other among siblings of one parent, so each pair needs its own
    // group box; with the dialog as parent, choosing a nature would clear the type.
    optAS_[0] = new QRadioButton(QStringLiteral("&Analítica"), frmTipo);
    optAS_[1] = new QRadioButton(QStringLiteral("&Sintética"), frmTipo);
    auto* lt = new QVBoxLayout(frmTipo);
    lt->addWidget(optAS_[0]);
    lt->addWidget(optAS_[1]);
    auto* frmNatureza = new QGroupBox(QStringLiteral("Natureza"), this);
    optDC_[0] = new QRadioButton(QStringLiteral("Dé&bito"), frmNatureza);
    optDC_[1] = new QRadioButton(QStringLiteral("C&rédito"), frmNatureza);
    auto* ln = new QVBoxLayout(frmNatureza);
    ln->addWidget(optDC_[0]);
    ln->addWidget(optDC_[1]);

    ssOk_ = new QPushButton(QStringLiteral("&Inserir"), this);
    ssOkMais_ = new QPushButton(QStringLiteral("Inserir + &1"), this);
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // A QDialog makes its push buttons auto-default, and Enter in a box would then press one. Here
    // Enter moves to the next field instead.
    for (QPushButton* b : {ssOk_, ssOkMais_, ssFechar_}) b->setAutoDefault(false);

    auto* grade = new QGridLayout;
    grade->addWidget(lblConta, 0, 0);
    grade->addWidget(txtCta_, 0, 1);
    grade->addWidget(lblReduzido, 0, 2);
    grade->addWidget(txtRed_, 0, 3);
    grade->addWidget(lblDescricao, 1, 0);
    grade->addWidget(txtDes_, 1, 1, 1, 3);
    grade->addWidget(cmdDes_, 1, 4);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(frmTipo);
    opcoes->addWidget(frmNatureza);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ssOk_);
    botoes->addWidget(ssOkMais_);
    botoes->addWidget(ssFechar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(opcoes);
    layout->addLayout(botoes);

    // Alt+I and Alt+1 leave the box being typed in as a click does: the account its check laid out
    // (or refused) is the one inserted.
    connect(ssOk_, &QPushButton::clicked, this, [this] {
        if (RecusaAoDeixar(s_, ssOk_)) return;
        // The dialog closes on success alone; after a failed insertion it stays open with the
        // boxes filled for correction.
        if (InsereConta()) accept();
    });
    // The keys typed on after it go to the next account, its proposal selected in its box first,
    // and are dropped when the account was not inserted.
    AcaoQueSegue(ssOkMais_, [this] {
        if (RecusaAoDeixar(s_, ssOkMais_) || !InsereConta()) return false;
        FormaNovaConta();
        txtCta_->setFocus();
        return true;
    });
    // Accounts already inserted with ssOkMais_ remain although the dialog then ends as rejected,
    // so its result does not tell whether anything was inserted.
    connect(ssFechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDes_, &QPushButton::clicked, this, &InserirConta::EscolheDescricao);
    for (QLineEdit* caixa : {txtCta_, txtRed_, txtDes_}) SelecionaAoEntrar(caixa);
    for (QWidget* w : {static_cast<QWidget*>(txtCta_), static_cast<QWidget*>(txtRed_), static_cast<QWidget*>(txtDes_),
                       static_cast<QWidget*>(optAS_[0]), static_cast<QWidget*>(optAS_[1]),
                       static_cast<QWidget*>(optDC_[0]), static_cast<QWidget*>(optDC_[1])})
        w->installEventFilter(this);
    // Keys that a focused child leaves unaccepted travel up to the dialog, so filtering the dialog
    // itself catches the access keys while a button has the focus.
    installEventFilter(this);

    // A value left from before the dialog opened must not pass for an insertion when it is closed
    // without one.
    s_.RetornoSelecao.clear();
    FormaNovaConta();
    txtCta_->setFocus();
}

// The ledra:: prefix in the body is needed: without it the name would resolve to this method.
// Index 0 of each pair stands for analitica and debito, so a proposal with analitica true and
// debito false checks optAS_[0] and optDC_[1].
void InserirConta::FormaNovaConta() {
    const PropostaConta p = ledra::FormaNovaConta(s_);
    txtRed_->setText(Q(p.reduzido));
    txtCta_->setText(Q(p.conta));
    txtDes_->clear();
    optAS_[p.analitica ? 0 : 1]->setChecked(true);
    optDC_[p.debito ? 0 : 1]->setChecked(true);
    // Kept here too because setFocus sends no FocusIn to a box that already has the focus, and the
    // filter would then keep the previous account's texts.
    guardadoCta_ = p.conta;
    guardadoRed_ = p.reduzido;
}

void InserirConta::SaiReduzido() {
    txtRed_->setText(Q(ledra::SaiReduzido(txtRed_->text().toStdString(), guardadoRed_)));
}

// Checks the number together with the reduced code and the text kept on entry. The returned number
// is shown even when refused, but then the focus goes back and the reduced code and type stay as
// they were.
void InserirConta::SaiConta() {
    const SaidaConta r =
        ledra::SaiConta(s_, txtCta_->text().toStdString(), txtRed_->text().toStdString(), guardadoCta_);
    txtCta_->setText(Q(r.conta));
    if (!r.aceita) {
        VoltaACaixaRecusada(txtCta_);
        return;
    }
    txtRed_->setText(Q(r.reduzido));
    optAS_[r.analitica ? 0 : 1]->setChecked(true);
}

bool InserirConta::InsereConta() {
    PropostaConta p;
    p.conta = txtCta_->text().toStdString();
    p.reduzido = txtRed_->text().toStdString();
    p.descricao = txtDes_->text().toStdString();
    p.analitica = optAS_[0]->isChecked();
    p.debito = optDC_[0]->isChecked();
    // The row count is taken before the insertion, so the new account's row is not in it; without
    // a callback it is 0.
    const long codigo = ledra::InsereConta(s_, p, linhasGrade_ ? linhasGrade_() : 0);
    // The boxes show what was taken: the number laid out, the reduced code of its group, the type.
    txtCta_->setText(Q(p.conta));
    txtRed_->setText(Q(p.reduzido));
    optAS_[p.analitica ? 0 : 1]->setChecked(true);
    if (!codigo) return false;
    // Set before the callback runs, so an owner asking UltimoCodigo from inside it gets the new
    // account. A code of 0 reaches neither.
    ultimo_ = codigo;
    if (inserida_) inserida_(codigo);
    return true;
}

void InserirConta::EscolheDescricao() {
    if (!s_.Principal) return;
    s_.ModoFormulario = 43;
    const std::string antes = s_.RetornoSelecao;
    // Cleared so that a picker closed without a choice is not read as having returned the earlier
    // value.
    s_.RetornoSelecao.clear();
    Comando c{};
    c.id = "";
    c.legenda = "";
    c.categoria = "";
    c.janela = "CadastroSis";
    c.textoLista = "";
    c.indiceSelecao = -1;
    c.parametroForm = -1;
    c.arranjo = -1;
    s_.Principal->AbreModal(c);
    const std::string escolha = TiraEspacos(s_.RetornoSelecao);
    // A choice of four characters or fewer, an empty one included, leaves the description
    // untouched; a longer one supplies its text from position 5.
    if (texto::Comprimento(escolha) > 4) txtDes_->setText(Q(texto::Meio(escolha, 5)));
    // The picker's hand-over is no insertion: the caller reads RetornoSelecao as "an account was
    // inserted", so it goes back to what the insertions left.
    s_.RetornoSelecao = ultimo_ ? antes : std::string();
}

bool InserirConta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // A focus that merely comes back keeps the text stored at the first entry, so the check on
        // leaving still compares with that and not with a half-corrected one.
        if (o == txtCta_ && !FocoDeVolta(txtCta_, e)) guardadoCta_ = txtCta_->text().toStdString();
        else if (o == txtRed_ && !FocoDeVolta(txtRed_, e)) guardadoRed_ = txtRed_->text().toStdString();
    } else if (e->type() == QEvent::FocusOut) {
        // Losing the focus is not enough: the check runs when CaixaDeixada confirms that the box
        // was really left.
        if (o == txtCta_ && CaixaDeixada(txtCta_, e)) SaiConta();
        else if (o == txtRed_ && CaixaDeixada(txtRed_, e)) SaiReduzido();
    } else if (e->type() == QEvent::ShortcutOverride) {
        // The access keys are taken here as plain keys, so that they act as the buttons do.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
            (k->key() == Qt::Key_F || k->key() == Qt::Key_I || k->key() == Qt::Key_1)) {
            // Accepting the override makes Qt deliver the combination as an ordinary KeyPress,
            // handled below, instead of firing the button's mnemonic.
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out so that Alt+1 on the keypad and the keypad's Enter count
        // like their main-keyboard twins.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (m == Qt::AltModifier) {
            // The access keys of the buttons act wherever the focus is.
            if (k->key() == Qt::Key_F) {
                // ssFechar_ carries an icon and no text, hence no mnemonic of its own; Alt+F works
                // through this branch.
                reject();
                return true;
            }
            if (k->key() == Qt::Key_I) {
                ssOk_->click();
                return true;
            }
            if (k->key() == Qt::Key_1) {
                ssOkMais_->click();
                return true;
            }
        }
        if (m == Qt::NoModifier) {
            const bool caixaOuOpcao = qobject_cast<QLineEdit*>(o) || qobject_cast<QRadioButton*>(o);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && caixaOuOpcao) {
                focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_F3 && o == txtDes_) {
                cmdDes_->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace ledra::ui
