/*
 * Walks a list of ledger entries one at a time, showing each with its debit and credit sides and
 * taking a new cost centre for the sides that need one. The first showing queues the search, the
 * engine object finds the next entry and says which sides are open, and the boxes are enabled and
 * filled to match. Ok stores the entry and closes the dialog, while Ok+Próximo stores it and
 * searches again until no entry is left. The choice of open sides, kept in one array, governs what
 * can be typed, selected and brought to the centre form.
 */
#include "registry/ui/frmCentro00.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include "core/Numeros.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "registry/ui/CadastroCcu.h"

namespace ledra::ui {

namespace {

// Created at the first call and shared by all the dialogs. While it holds no function,
// EscolheCentro opens the registry of centres instead.
frmCentro00::SeletorCentro& SeletorInstalado() {
    static frmCentro00::SeletorCentro s;
    return s;
}

// Pads with leading zeros up to the width: 42 in width 7 gives 0000042. A number longer than the
// width is shown whole, not cut.
QString Zeros(long n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }

}  // namespace

// Replaces the selector for dialogs already open too, since it is looked up at each choice.
void frmCentro00::DefineSeletorCentro(SeletorCentro s) { SeletorInstalado() = std::move(s); }

frmCentro00::frmCentro00(Sessao& sessao, std::vector<long> registros, std::function<void(size_t)> posiciona,
                         QWidget* pai)
    : QDialog(pai), s_(sessao), redefinicao_(sessao, std::move(registros)), posiciona_(std::move(posiciona)) {
    setWindowTitle(QStringLiteral("Ficha de lançamento: Redefinição de Centro 00.000"));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    const char* titulos[5] = {"Código:", "Lote:", "Dia:", "Documento:", "Valor:"};
    for (int i = 0; i < 5; ++i) {
        topo->addWidget(new QLabel(QString::fromUtf8(titulos[i]), this));
        cabecalho_[static_cast<size_t>(i)] = new QLineEdit(this);
        cabecalho_[static_cast<size_t>(i)]->setReadOnly(true);
        topo->addWidget(cabecalho_[static_cast<size_t>(i)]);
    }
    raiz->addLayout(topo);
    const char* quadros[2] = {"1. Debitar:", "2. Creditar: "};
    for (int i = 0; i < 2; ++i) {
        auto* q = new QGroupBox(QString::fromUtf8(quadros[i]), this);
        auto* g = new QGridLayout(q);
        CaixasLado& c = lados_[static_cast<size_t>(i)];
        c.reduzido = new QLineEdit(q);
        c.conta = new QLineEdit(q);
        c.hist1 = new QLineEdit(q);
        c.hist2 = new QLineEdit(q);
        for (QLineEdit* e : {c.reduzido, c.conta, c.hist1, c.hist2}) e->setReadOnly(true);
        c.descricao = new QLabel(q);
        c.rotulo = new QLabel(QStringLiteral("Centro de Custo"), q);
        centro_[static_cast<size_t>(i)] = new QLineEdit(q);
        // Six characters hold exactly the form 00.000.
        centro_[static_cast<size_t>(i)]->setMaxLength(6);
        SelecionaAoEntrar(centro_[static_cast<size_t>(i)]);
        centro_[static_cast<size_t>(i)]->installEventFilter(this);
        pasta_[static_cast<size_t>(i)] = new QToolButton(q);
        pasta_[static_cast<size_t>(i)]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        // A click toggles the button before clicked is emitted, so EscolheCentro finds it checked.
        // F3 makes no click and has to check it first.
        pasta_[static_cast<size_t>(i)]->setCheckable(true);
        pasta_[static_cast<size_t>(i)]->setToolTip(QStringLiteral("Selecionar o centro de custo   [F3]"));
        g->addWidget(new QLabel(QStringLiteral("Reduzido"), q), 0, 0);
        g->addWidget(c.reduzido, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Conta"), q), 0, 2);
        g->addWidget(c.conta, 0, 3);
        g->addWidget(c.descricao, 1, 0, 1, 4);
        g->addWidget(c.hist1, 2, 0, 1, 4);
        g->addWidget(c.hist2, 3, 0, 1, 4);
        g->addWidget(c.rotulo, 4, 0);
        g->addWidget(centro_[static_cast<size_t>(i)], 4, 1);
        g->addWidget(pasta_[static_cast<size_t>(i)], 4, 2);
        raiz->addWidget(q);
        connect(pasta_[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { EscolheCentro(i); });
        // A closed side's box is disabled and must stay blank, so only an enabled one is brought
        // to the centre form when left.
        AoDeixar(centro_[static_cast<size_t>(i)], [this, i] {
            QLineEdit* e = centro_[static_cast<size_t>(i)];
            if (e->isEnabled()) e->setText(QString::fromStdString(NormalizaCentro00(e->text().toStdString())));
        });
    }
    progresso_ = new QProgressBar(this);
    progresso_->setRange(0, 100);
    raiz->addWidget(progresso_);
    auto* botoes = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("O&k"), this);
    proximo_ = new QPushButton(QStringLiteral("Ok+Pró&ximo"), this);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    // With autoDefault on, an Enter reaching the dialog could press one of these buttons.
    for (QPushButton* b : {ok_, proximo_, cancelar_}) b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(proximo_);
    botoes->addWidget(cancelar_);
    raiz->addLayout(botoes);
    // Alt+K and Alt+X leave the centre being typed in as a click does: the centre stored is the
    // one its check laid out.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!RecusaAoDeixar(s_, ok_) && Grava()) accept();
    });
    // The keys typed on after Alt+X belong to the next entry's centre, not to the one being stored
    // (its box has them until the button acts): held until the next entry is shown, its centre
    // selected, and dropped when the entry was not stored or no entry follows.
    AcaoQueSegue(proximo_, [this] {
        if (RecusaAoDeixar(s_, proximo_) || !Grava()) return false;
        // Procura closes the dialog when nothing is left, so being still visible is what tells
        // that a next entry is on screen.
        Procura();
        return isVisible();
    });
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // Until the first search finds an entry, only Cancelar can be used.
    HabilitaLados(0);
}

frmCentro00::~frmCentro00() = default;

void frmCentro00::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (reiniciar_) {
        reiniciar_ = false;
        // Queued, not called: Procura may end the dialog, and during the show event the loop of
        // exec is not yet running to be ended.
        QTimer::singleShot(0, this, &frmCentro00::Procura);
    }
}

void frmCentro00::Procura() {
    // Ok and Ok+Próximo are disabled before the pending events run, so a click waiting among them
    // cannot start another store.
    HabilitaLados(0);
    QApplication::processEvents();
    const int c = redefinicao_.Proximo([this](size_t i, size_t n) {
        // The index counts from zero, hence the added one: i = 2 of n = 8 gives 37.5, cut to 37.
        // An empty list gives 0 instead of a division by zero.
        const int p = n ? static_cast<int>(static_cast<double>(i + 1) / static_cast<double>(n) * 100) : 0;
        progresso_->setValue(p);
        progresso_->setFormat(QStringLiteral("%1%").arg(p));
    });
    if (c == 0) {
        // The result is Rejected even when earlier entries were stored through Ok+Próximo, so it
        // does not tell whether anything changed.
        done(QDialog::Rejected);
        return;
    }
    if (posiciona_) posiciona_(redefinicao_.Indice());
    // Must come before Mostra, which reads the open sides set here.
    HabilitaLados(c);
    Mostra();
}

// Takes 0 for no side, 1 for debit, 2 for credit and 3 for both. With 2 only the credit box and
// its button open, and that box gets the focus; with 3 the debit box gets it.
void frmCentro00::HabilitaLados(int c) {
    ativo_ = {c == 1 || c == 3, c == 2 || c == 3};
    for (size_t i = 0; i < 2; ++i) {
        centro_[i]->setEnabled(ativo_[i]);
        pasta_[i]->setEnabled(ativo_[i]);
        lados_[i].rotulo->setEnabled(ativo_[i]);
    }
    const bool algum = ativo_[0] || ativo_[1];
    for (QPushButton* b : {ok_, proximo_, cancelar_}) b->setEnabled(algum || b == cancelar_);
    if (ativo_[0]) centro_[0]->setFocus();
    else if (ativo_[1]) centro_[1]->setFocus();
}

void frmCentro00::Mostra() {
    const LancamentoRedefinicao& l = redefinicao_.Atual();
    cabecalho_[0]->setText(Zeros(l.registro, 7));
    cabecalho_[1]->setText(Zeros(l.lote, 3));
    cabecalho_[2]->setText(Zeros(l.dia, 2));
    cabecalho_[3]->setText(QString::fromStdString(l.documento));
    cabecalho_[4]->setText(QString::fromStdString(Format(l.valor, "#,##0.00")));
    for (size_t i = 0; i < 2; ++i) {
        const LadoRedefinicao& lado = l.lados[i];
        CaixasLado& c = lados_[i];
        c.reduzido->setText(QString::fromStdString(lado.reduzido));
        c.conta->setText(QString::fromStdString(lado.numero));
        c.descricao->setText(QString::fromStdString(lado.descricao));
        c.hist1->setText(QString::fromStdString(lado.historico1));
        c.hist2->setText(QString::fromStdString(lado.historico2));
        // An open side starts from 00.000 on a coloured ground; a closed one is blanked, so
        // nothing of the previous entry remains in it.
        centro_[i]->setText(ativo_[i] ? QStringLiteral("00.000") : QString());
        centro_[i]->setStyleSheet(ativo_[i] ? QStringLiteral("background-color: rgb(255, 255, 192);") : QString());
    }
    // The focus was given before the text was set, and setting text drops any selection. Selecting
    // again lets the first key typed replace the 00.000.
    if (ativo_[0]) centro_[0]->selectAll();
    else if (ativo_[1]) centro_[1]->selectAll();
    QApplication::processEvents();
}

// Lays out the open boxes once more, so the value passed on does not depend on the box having lost
// the focus. Yes only when the entry was stored; a refused side gets the focus back, and a failure
// leaves the boxes as typed.
bool frmCentro00::Grava() {
    std::array<std::string, 2> centros;
    for (size_t i = 0; i < 2; ++i) {
        if (ativo_[i]) centro_[i]->setText(QString::fromStdString(NormalizaCentro00(centro_[i]->text().toStdString())));
        centros[i] = centro_[i]->text().toStdString();
    }
    switch (redefinicao_.Grava(centros)) {
        case RedefinicaoCentro00::Resultado::Gravado:
            return true;
        case RedefinicaoCentro00::Resultado::Recusado1:
            centro_[0]->setFocus();
            return false;
        case RedefinicaoCentro00::Resultado::Recusado2:
            centro_[1]->setFocus();
            return false;
        case RedefinicaoCentro00::Resultado::Falhou:
            return false;
        case RedefinicaoCentro00::Resultado::MesFechado:
            // Closed meanwhile by another station: no entry of the month can be changed any more.
            reject();
            return false;
    }
    return false;
}

void frmCentro00::EscolheCentro(int lado) {
    QToolButton* b = pasta_[static_cast<size_t>(lado)];
    // A click that releases the button chooses nothing.
    if (!b->isChecked()) return;
    const long conta = redefinicao_.Atual().lados[static_cast<size_t>(lado)].conta;
    std::string escolhido;
    if (SeletorInstalado()) {
        escolhido = SeletorInstalado()(s_, conta, this);
    } else {
        // The session carries the request in and the answer out: RetornoSelecao holds the request
        // before the window opens and is read as the chosen code after it returns, so it must be
        // set again for each choice.
        s_.RetornoSelecao = "da Conta";
        s_.IndiceSelecao = conta;
        s_.AbertoParaEdicao = false;
        s_.AbertoParaImpressao = false;
        MostraCadastroCcu(s_, this);
        escolhido = s_.RetornoSelecao;
    }
    // An empty answer leaves the box as it was. A chosen code goes in as received and is laid out
    // when the box is left or the entry stored.
    if (!escolhido.empty()) {
        centro_[static_cast<size_t>(lado)]->setText(QString::fromStdString(escolhido));
        centro_[static_cast<size_t>(lado)]->setFocus();
    }
    b->setChecked(false);
}

bool frmCentro00::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad modifier is masked out so that the keypad's Enter counts as a plain one.
        const auto m = k->modifiers() & ~Qt::KeypadModifier;
        for (int i = 0; i < 2; ++i) {
            if (o != centro_[static_cast<size_t>(i)]) continue;
            if (k->key() == Qt::Key_F3 && m == Qt::NoModifier) {
                pasta_[static_cast<size_t>(i)]->setChecked(true);
                EscolheCentro(i);
                return true;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier) {
                focusNextChild();
                return true;
            }
        }
        if (k->key() == Qt::Key_K && m == Qt::AltModifier && ok_->isEnabled()) {
            ok_->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MostraFrmCentro00(Sessao& sessao, std::vector<long> registros, std::function<void(size_t)> posiciona,
                       QWidget* dono) {
    {
        // A temporary object with no entries asks whether the work may begin, and is gone before
        // the dialog creates its own. On a no, no window appears.
        RedefinicaoCentro00 guarda(sessao, {});
        if (!guarda.PodeAbrir()) return;
    }
    frmCentro00 janela(sessao, std::move(registros), std::move(posiciona), dono);
    janela.exec();
}

}  // namespace ledra::ui
