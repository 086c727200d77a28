/*
 * Keeps a single tool window that shows the balances of the account given to MostraConta, either
 * for the account and its cost centres (view 1) or as a list of centres whose amounts can be
 * edited (view 2). A presenter, held in a map beside the window, fills the workbook that the grid
 * displays, while this class handles captions, buttons, keys and edits. Edits and the Inserir,
 * Excluir and Copiar actions go to the visor functions, and their success is announced by signals.
 * Each of those actions first ends an open edit through TerminaEdicao and stops if that fails.
 * Closing deletes the window and clears its entry in the companion windows' state.
 */
#include "chart/ui/verSaldo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <map>
#include <memory>

#include "chart/CentrosConta.h"
#include "chart/VisorSaldos.h"
#include "data/Arquivos.h"
#include "platform/Companheiras.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "registry/ui/CadastroCcu.h"

namespace ledra::ui {

namespace {

// The window deletes itself on close; a QPointer then turns null, so MostraVisor knows to create a
// new one.
QPointer<verSaldo> visorAtual;

// The viewer's presenter lives beside the window (the header stays free of engine types).
std::map<const verSaldo*, std::unique_ptr<visor::VisorSaldos>>& Presenters() {
    // An entry is added by the window's constructor and erased by its destructor.
    static std::map<const verSaldo*, std::unique_ptr<visor::VisorSaldos>> m;
    return m;
}

// Reverses the byte order for Qt: 0xC0FFFF holds red FF in the low byte, then green FF, then blue
// C0, and gives "#ffffc0".
QString Cor(int32_t bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace

// at() throws when the window has no presenter, so this is valid only between the constructor's
// insertion and the destructor's erase.
static visor::VisorSaldos& P(const verSaldo* v) { return *Presenters().at(v); }

verSaldo::verSaldo(Sessao& sessao, QWidget* dono) : QWidget(dono, Qt::Tool), s_(sessao) {
    setObjectName(QStringLiteral("verSaldo"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The presenter must exist before the grid is set up, because the grid takes its workbook from
    // it.
    Presenters()[this] = std::make_unique<visor::VisorSaldos>(sessao);
    setWindowTitle(QStringLiteral("Saldos no ano de %1").arg(s_.AnoAtual, 4, 10, QLatin1Char('0')));

    grade_ = new GradePlanilha(this);
    // Grid and presenter work on the same workbook, so what the presenter writes needs no copying
    // into the grid here.
    grade_->DefinePasta(P(this).PastaCompartilhada());
    grade_->SetShowEditBar(false);
    grade_->SetAllowInCellEditing(false);

    cmbCcu_ = new QComboBox(this);
    fundoConta_ = new QFrame(this);
    fundoConta_->setFrameShape(QFrame::Box);
    fundoConta_->setAutoFillBackground(true);
    lblConta_ = new QLabel(fundoConta_);
    auto* lc = new QHBoxLayout(fundoConta_);
    lc->setContentsMargins(4, 2, 4, 2);
    lc->addWidget(lblConta_);
    fundoConta_->hide();

    picCentros_ = new QWidget(this);
    picCentros_->setToolTip(QStringLiteral("Centros de custo em saldos iniciais (modo edição)."));
    ssInserir_ = new QPushButton(QStringLiteral("&Inserir"), picCentros_);
    ssInserir_->setToolTip(QStringLiteral("Inserir centros de custo"));
    ssExcluir_ = new QPushButton(QStringLiteral("&Excluir"), picCentros_);
    ssExcluir_->setToolTip(QStringLiteral("Excluir centros de custo"));
    ssCopiar_ = new QPushButton(QStringLiteral("&Copiar"), picCentros_);
    ssCopiar_->setToolTip(QStringLiteral("Copiar centros de outra conta"));
    auto* lp = new QHBoxLayout(picCentros_);
    lp->setContentsMargins(0, 0, 0, 0);
    for (auto* b : {ssInserir_, ssExcluir_, ssCopiar_}) lp->addWidget(b);
    picCentros_->hide();

    ssZeros_ = new QPushButton(QStringLiteral("&Zeros"), this);
    ssZeros_->setToolTip(QStringLiteral("Mostra/Oculta valores zeros."));
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    for (auto* b : {ssInserir_, ssExcluir_, ssCopiar_, ssZeros_, ssFechar_}) b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(picCentros_);
    botoes->addStretch();
    botoes->addWidget(ssZeros_);
    botoes->addWidget(ssFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    principal->addWidget(grade_, 1);
    principal->addWidget(cmbCcu_);
    principal->addWidget(fundoConta_);
    principal->addLayout(botoes);
    resize(340, 310);
    // on the program's screen, the one its owner is on
    if (QScreen* tela = dono ? dono->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        // Places the window 40 pixels from the right edge, centred in height. On an available area
        // of 1920 by 1040 at the origin, r.right() is 1919, so a 340 by 310 window goes to x =
        // 1539, y = 365.
        move(r.right() - width() - 40, r.top() + (r.height() - height()) / 2);
    }

    // Lets this window's eventFilter see the grid's keys, so the closing and return keys work
    // while the grid has the focus.
    grade_->InstalaFiltroTeclas(this);
    connect(grade_, &GradePlanilha::SelChange, this, [this] { grade_->GetActiveCell(linhaAtual_, colunaAtual_); });
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString& t, bool& c) { InicioEdicao(t, c); });
    connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& t, bool& c) { FimEdicao(t, c); });
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    grade_->MantemEdicaoEntreJanelas(true);  // not while the person is only in another window
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        // the press on "Fechar" is no leave: the close ends the edit as Enter would
        if (QApplication::focusWidget() == ssFechar_) return;
        // leaving the grid abandons an open edit: the typed text is not written
        if (grade_->EmEdicao()) grade_->CancelEdit();
        emEdicao_ = false;
    });
    // activated comes only from a choice by the person, not from setCurrentIndex, so rebuilding
    // the list does not trigger it.
    connect(cmbCcu_, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheItem(i); });
    // Inserir and Copiar store the amount being typed, then open a picker: the keys typed at once
    // after their access key never reach the amount being stored; they are the picker's once it
    // has the keys, and those typed on after its answer are the grid's.
    AcaoQueSegue(ssInserir_, [this] { return InsereCentros(); });
    connect(ssExcluir_, &QPushButton::clicked, this, [this] { ExcluiCentros(); });
    AcaoQueSegue(ssCopiar_, [this] { return CopiaCentros(); });
    connect(ssZeros_, &QPushButton::clicked, this, [this] {
        planilha::Pasta& p = grade_->SS();
        p.SetShowZeroValues(!p.ShowZeroValues());
    });
    connect(ssFechar_, &QPushButton::clicked, this, [this] { close(); });

    // Records the viewer as open in the shared companion state; closeEvent undoes these three
    // fields.
    auto& estado = JanelasCompanheiras::Instancia().Estado().JanelasAuxiliares[CompanheiraVisorSaldo];
    estado.Aberta = true;
    estado.Visivel = true;
    estado.Formularios = "033_";
    JanelasCompanheiras::Instancia().DefineVisorSaldo(this);
    visorAtual = this;
}

verSaldo::~verSaldo() {
    Presenters().erase(this);
    // Cleared only if it still points here, so a viewer created in the meantime stays registered.
    if (visorAtual == this) visorAtual = nullptr;
}

// Reuses the existing viewer, even a hidden one, and creates one only when there is none. The dono
// argument matters only for a new window.
verSaldo* verSaldo::MostraVisor(Sessao& sessao, QWidget* dono) {
    auto& estado = JanelasCompanheiras::Instancia().Estado().JanelasAuxiliares[CompanheiraVisorSaldo];
    // Opened by its tool, or asked for again while shown: the viewer takes the keys, in its grid
    // (a tool window shown alone would leave them in the editor).
    if (!visorAtual) {
        auto* v = new verSaldo(sessao, dono);
        v->grade_->SetFocus();
        MostraEAtiva(v);
        return v;
    }
    if (!visorAtual->isVisible()) estado.Visivel = true;
    // a cell left in edit there keeps its editor and text
    if (!visorAtual->grade_->EmEdicao()) visorAtual->grade_->SetFocus();
    MostraEAtiva(visorAtual);
    return visorAtual;
}

verSaldo* verSaldo::Atual() { return visorAtual; }

void verSaldo::DefineVisao(int visao, bool painelCentros) {
    // Any value other than 2 falls back to view 1, so visao_ holds just these two values.
    visao_ = visao == 2 ? 2 : 1;
    painel_ = painelCentros;
    cmbCcu_->setVisible(visao_ == 1);
    fundoConta_->setVisible(visao_ == 2);
    picCentros_->setVisible(visao_ == 2 && painel_);
    // The sheet follows from the account's mode: mode 1 selects sheet 4. Without a valid account
    // the current sheet stays.
    if (visao_ == 2 && conta_.Codigo > 0) grade_->SS().SetSheet(conta_.Modo + 3);
}

// The account is stored even when its code is zero or negative, so the later actions see that
// there is none; the display itself is left as it was.
void verSaldo::MostraConta(const ContaEditor& conta) {
    conta_ = conta;
    if (conta.Codigo <= 0) return;
    if (visao_ == 2) MostraCentros(conta.Codigo, conta.Modo);
    else MostraSaldos(conta.Codigo, conta.Reduzido, conta.Modo);
}

// nRdzCtr is either the account's reduced code, recognised by its five characters, or a centre
// chosen in the list. Only the five-character form rebuilds the list; for a centre it must stay,
// with the person's choice still selected.
void verSaldo::MostraSaldos(long nReg, const std::string& nRdzCtr, int nTipo) {
    auto& v = P(this);
    if (QString::fromStdString(nRdzCtr).size() == 5) {
        // the list is rebuilt: the account, then its centres
        bool habilitada = false;
        const std::vector<std::string> itens = v.ListaCentros(nReg, habilitada);
        // While this is set, EscolheItem ignores the list, so filling it cannot call back into
        // this method.
        reconstruindo_ = true;
        cmbCcu_->clear();
        for (const auto& i : itens) cmbCcu_->addItem(QString::fromStdString(i));
        cmbCcu_->setCurrentIndex(0);
        cmbCcu_->setEnabled(habilitada);
        reconstruindo_ = false;
    }
    const std::string titulo = v.MostraSaldos(nReg, nRdzCtr, nTipo);
    // An empty title means the caption stays as it is.
    if (!titulo.empty()) setWindowTitle(QString::fromStdString(titulo));
    grade_->ShowActiveCell();
}

void verSaldo::MostraCentros(long nReg, int nTipo) {
    // eventFilter swallows key presses while this is set, so none acts on a half-filled sheet.
    emExecucao_ = true;
    const visor::EstadoCentros e = P(this).MostraCentros(nReg, nTipo, conta_.EmEdicao, picCentros_->isVisible() || painel_);
    if (!e.Titulo.empty()) setWindowTitle(QString::fromStdString(e.Titulo));
    linhaAtual_ = e.Linhas;
    QPalette pal = fundoConta_->palette();
    pal.setColor(QPalette::Window, QColor(Cor(e.FundoConta)));
    fundoConta_->setPalette(pal);
    lblConta_->setText(QString::fromStdString(e.TextoConta));
    QFont f = lblConta_->font();
    f.setBold(true);
    f.setStrikeOut(e.RiscadoConta);
    lblConta_->setFont(f);
    lblConta_->setStyleSheet(QStringLiteral("color: %1;").arg(Cor(e.CorConta)));
    // The buttons follow the presenter's answer only when the centres panel is in use.
    if (painel_) {
        ssInserir_->setEnabled(e.Inserir);
        ssExcluir_->setEnabled(e.Excluir);
        ssCopiar_->setEnabled(e.Copiar);
    }
    grade_->ShowActiveCell();
    emExecucao_ = false;
}

void verSaldo::EscolheItem(int indice) {
    if (reconstruindo_ || indice < 0 || conta_.Codigo <= 0) return;
    const std::string item = cmbCcu_->itemText(indice).toStdString();
    // The code sits in the item's first six characters, padded with blanks. "   12 Vendas" gives "
    // 12 ", which the trimming below reduces to "12".
    std::string codigo = item.substr(0, std::min<size_t>(6, item.size()));
    while (!codigo.empty() && codigo.front() == ' ') codigo.erase(0, 1);
    while (!codigo.empty() && codigo.back() == ' ') codigo.pop_back();
    MostraSaldos(conta_.Codigo, codigo, conta_.Modo);
}

// Only column 3, from row 2 down, on the two centre sheets can be edited; elsewhere the edit is
// cancelled before it opens. emEdicao_ then keeps Esc and Alt+F from closing the window.
void verSaldo::InicioEdicao(QString& texto, bool& cancela) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    const int folha = grade_->SS().Sheet();
    if (c != 3 || r < 2 || (folha != visor::FolhaCcuPrevisao && folha != visor::FolhaCcuInicial)) {
        cancela = true;
        return;
    }
    emEdicao_ = true;
}

// Columns 5 and 6 of the row carry the account code and the centre that the amount belongs to.
// There are three outcomes: a stored value shows the text handed back and marks the sums as
// pending; a value not stored but with a text shows that text; otherwise the edit is refused.
void verSaldo::FimEdicao(QString& texto, bool& cancela) {
    emEdicao_ = false;
    planilha::Pasta& p = grade_->SS();
    const int folha = p.Sheet();
    if (folha != visor::FolhaCcuPrevisao && folha != visor::FolhaCcuInicial) return;
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    const long conta = static_cast<long>(p.NumberSRC(folha, r, 5));
    const std::string centro = p.TextSRC(folha, r, 6);
    std::string exibido;
    try {
        if (visor::GravaValorCentro(s_, conta, centro, folha, texto.toStdString(), exibido)) {
            texto = QString::fromStdString(exibido);
            emit SomatoriaFicouPendente();
        } else if (!exibido.empty()) {
            texto = QString::fromStdString(exibido);
        } else {
            cancela = true;  // refused: the cell keeps what it held
            grade_->RecusaEdicao();
        }
    } catch (const std::exception& e) {
        // A failure is logged and handled as a refusal, so the exception does not travel out
        // through the grid's signal.
        if (s_.Erros) s_.Erros->RegistraErro(3000, e.what());
        cancela = true;
        grade_->RecusaEdicao();
    }
}

// Ends an open edit and lets the pending events run before the caller goes on. Callers must stop
// on false, since the edit could not be ended.
bool verSaldo::TerminaEdicao() {
    const bool terminou = grade_->EncerraParaFerramenta();
    QApplication::processEvents();
    return terminou;
}

void verSaldo::AvisaCentros(long codigo, bool possui) { emit CentrosDaContaMudaram(codigo, possui); }

// Returns false when the edit, the check on first centres or the insertion fails. Closing the
// picker without a choice still counts as true.
bool verSaldo::InsereCentros() {
    if (!TerminaEdicao()) return false;
    const long conta = conta_.Codigo;
    bool seguiu = true;
    if (conta > 0 && visor::RecusaPrimeirosCentros(s_, conta)) {
        seguiu = false;
    } else if (conta > 0) {
        // The picker answers through these session fields, so they are emptied first; otherwise an
        // earlier selection would be taken for its answer.
        s_.RetornoSelecao.clear();
        s_.ItensSelecionados.clear();
        s_.AbertoParaEdicao = false;
        s_.AbertoParaImpressao = false;
        MostraCadastroCcu(s_, this);
        if (!s_.RetornoSelecao.empty()) {
            // A copy, so the list no longer depends on the session, which the insertion also
            // receives.
            const std::vector<std::string> escolhidos = s_.ItensSelecionados;
            const visor::ResultadoCentros r = visor::InsereCentrosConta(s_, conta, escolhidos);
            if (!r.Recusado && !r.Falhou) {
                if (r.FlagMudou) AvisaCentros(conta, r.PossuiCentros);
                emit SomatoriaFicouPendente();
            }
            seguiu = !r.Recusado && !r.Falhou;
            // Shown again even after a refusal or failure, so the grid reflects the account's
            // present centres.
            MostraCentros(conta, conta_.Modo);
        }
    }
    grade_->SetFocus();
    grade_->SetActiveCell(3, 3);
    grade_->ShowActiveCell();
    return seguiu;
}

// The centres' codes are all collected before anything is deleted, because the deletion and the
// refresh can change the rows that the selection refers to.
void verSaldo::ExcluiCentros() {
    if (!TerminaEdicao()) return;
    const long conta = conta_.Codigo;
    if (conta <= 0) return;
    planilha::Pasta& p = grade_->SS();
    const int folha = p.Sheet();
    // the last range first, each from its last row up
    std::vector<std::string> centros;
    for (int i = p.SelectionCount() - 1; i >= 0; --i) {
        const planilha::Faixa f = p.GetSelection(i);
        // Limits the range to existing rows and leaves out row 1. With four rows in the sheet, a
        // selection of rows 1 to 5 yields 4, 3 and 2.
        for (int r = std::min(f.r2, p.MaxRowS(folha)); r >= std::max(2, f.r1); --r) {
            // A hidden row 2 can lie inside a selected range without the person seeing it, so it
            // is not deleted.
            if (r == 2 && p.RowHidden(2)) continue;
            const std::string centro = p.TextSRC(folha, r, 6);
            if (!centro.empty()) centros.push_back(centro);
        }
    }
    if (centros.empty()) return;
    const visor::ResultadoCentros r = visor::ExcluiCentrosConta(s_, conta, centros);
    if (!r.Recusado && !r.Falhou) {
        if (r.FlagMudou) AvisaCentros(conta, r.PossuiCentros);
        emit SomatoriaFicouPendente();
        MostraCentros(conta, 3);
    }
    grade_->SetFocus();
}

// The centres go from the account chosen in the picker to the one on display. Having no account,
// or leaving the picker without a choice, returns true with nothing changed; an edit that cannot
// end, a refusal or a failure returns false.
bool verSaldo::CopiaCentros() {
    if (!TerminaEdicao()) return false;
    // The target is kept in a local variable, so the copy, the signal and the refresh all use the
    // same account whatever happens to conta_ while the picker is open.
    const long alvo = conta_.Codigo;
    if (alvo <= 0) return true;
    if (visor::RecusaPrimeirosCentros(s_, alvo)) return false;
    if (!EscolheConta(s_, true, false, true, false, false, true) || s_.IndiceSelecao <= 0) return true;
    const long origem = s_.IndiceSelecao;
    const visor::ResultadoCentros r = visor::CopiaCentrosConta(s_, alvo, origem);
    if (!r.Recusado && !r.Falhou) {
        if (r.FlagMudou) AvisaCentros(alvo, r.PossuiCentros);
        emit SomatoriaFicouPendente();
    }
    // the view is the target's again, so that a value typed next goes to the target's rows
    MostraCentros(alvo, conta_.Modo);
    grade_->SetFocus();
    return !r.Recusado && !r.Falhou;
}

// Shift+Esc returns to the editor even during an edit. Plain Esc and Alt+F close the window only
// when no edit is open; during one they pass on, so Esc can still cancel the typing.
bool verSaldo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (emExecucao_) return true;
        // Other modifiers, such as the keypad's, are masked out so that they do not spoil the
        // exact comparisons below.
        const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_Escape && m == Qt::ShiftModifier) {
            emit VoltaAoEditor();
            return true;
        }
        if (!grade_->EmEdicao() && !emEdicao_) {
            if ((k->key() == Qt::Key_Escape && m == Qt::NoModifier) || (k->key() == Qt::Key_F && m == Qt::AltModifier)) {
                close();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void verSaldo::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the window itself, not the grid, get the same treatment; only those not
    // consumed go on to the base class.
    if (!eventFilter(this, e)) QWidget::keyPressEvent(e);
}

void verSaldo::closeEvent(QCloseEvent* e) {
    // A close (its button, the title bar) stores the cell being typed in as Enter would, as every
    // window's close does; a value refused keeps the window on the cell with what was typed.
    if (grade_->EmEdicao() && !TerminaEdicao()) {
        e->ignore();
        return;
    }
    emEdicao_ = false;
    auto& estado = JanelasCompanheiras::Instancia().Estado().JanelasAuxiliares[CompanheiraVisorSaldo];
    estado.Aberta = false;
    estado.Visivel = false;
    estado.Formularios.clear();
    // The signals go out while the window still exists; WA_DeleteOnClose deletes it only after the
    // close event is accepted.
    emit Fechando();
    emit VoltaAoEditor();
    QWidget::closeEvent(e);
}

}  // namespace ledra::ui
