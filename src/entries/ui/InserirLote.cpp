/*
 * Runs a two-column grid, labels on the left and contents on the right, in which a batch cover is
 * typed and written. The constructor asks the rules object for a free number and a day and shows
 * them. Typed text goes through `AoTerminarEdicao` to the rules, and what they accept is put back
 * into the cell. The insert buttons first close an open edit, then `GravaNovaCapa` stores the
 * cover and tells the listener. Number and day live in the rules object, while kind, value and
 * description live in the cells.
 */
#include "entries/ui/InserirLote.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "entries/CapasLote.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroSis.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/ui/TeclasRetidas.h"

namespace ledra::ui {

namespace {
// Grid rows count from 1 and must follow the order of `rotulos` in the constructor, which are
// placed by position: `rotulos[3]`, "Valor", lands on row 4, `kLinhaValor`.
constexpr int kLinhaPartida = 1;
constexpr int kLinhaNumero = 2;
constexpr int kLinhaDia = 3;
constexpr int kLinhaValor = 4;
constexpr int kLinhaDescritivo = 5;
constexpr int kModoDescricoes = 43;

}  // namespace

InserirLote::InserirLote(Sessao& sessao, const std::vector<int>& lotesUsados, QWidget* pai)
    : QDialog(pai), s_(sessao), regras_(std::make_unique<InsercaoCapa>(sessao, lotesUsados)) {
    setWindowTitle(QStringLiteral("Inserir Capa de Lote"));
    setObjectName(QStringLiteral("InserirLote"));
    // Cleared at once so that a confirmation left by an earlier dialog is not taken for this
    // one's; `done` sets the final answer.
    s_.Confirmado = false;

    grade_ = new GradePlanilha(this);
    planilha::Pasta& g = grade_->SS();
    g.SetMaxRow(5);
    g.SetMaxCol(2);
    g.SetColText(1, "Campos");
    g.SetColText(2, "Conteúdo");
    g.SetColWidth(1, 1500);
    g.SetColWidth(2, 3800);
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(true);
    g.SetRowMode(false);
    const char* rotulos[] = {"Partida", "Nº do Lote", "Dia", "Valor", "Descritivo"};
    for (int i = 0; i < 5; ++i) g.SetTextRC(i + 1, 1, rotulos[i]);
    // The format calls name no cell: they act on the current selection, so each selection must
    // stand just before its formats. With these formats number 7 shows as 007 and day 5 as 05.
    g.SetSelection(kLinhaPartida, 2, kLinhaPartida, 2);
    g.SetFontBold(true);
    g.SetSelection(kLinhaNumero, 2, kLinhaNumero, 2);
    g.SetNumberFormat("000");
    g.SetSelection(kLinhaDia, 2, kLinhaDia, 2);
    g.SetNumberFormat("00");
    g.SetSelection(kLinhaValor, 2, kLinhaValor, 2);
    g.SetNumberFormat("#,##0.00");
    g.SetFontBold(true);

    lblZ_ = new MolduraFoco(grade_, this);
    lblZ_->AtalhoZ(grade_->Visao());

    ssOk_ = new QPushButton(QStringLiteral("&Inserir"), this);
    ssOk_->setObjectName(QStringLiteral("ssOk"));
    ssOkIns_ = new QPushButton(QStringLiteral("Inserir + &1"), this);
    ssOkIns_->setObjectName(QStringLiteral("ssOkIns"));
    ssFechar_ = new QPushButton(this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // Qt lets Enter press an auto-default button of a dialog; here Enter has to stay with the
    // grid, where it stores the cell.
    for (auto* b : {ssOk_, ssOkIns_, ssFechar_}) b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ssOk_);
    botoes->addWidget(ssOkIns_);
    botoes->addWidget(ssFechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(lblZ_, 1);
    raiz->addLayout(botoes);
    resize(420, 240);

    connect(grade_, &GradePlanilha::StartEditEvent, this, &InserirLote::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &InserirLote::AoTerminarEdicao);
    // In the label column only "Partida" answers, by switching the kind; in the contents column a
    // double click opens the cell for typing.
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) {
        if (coluna == 1 && linha == kLinhaPartida) InverteTipo();
        else if (coluna == 2 && linha >= 1) grade_->StartEdit(false, false, true);
    });
    connect(grade_, &GradePlanilha::GridEvent20, this, [this](int linha, int coluna) {
        if (linha == kLinhaDescritivo && coluna == 2) EscolheDescritivoLote();
    });
    // the cover is written with what was typed, stored as Enter stores it; a value refused keeps
    // the cell in edit with its text, and nothing is written
    connect(ssOk_, &QPushButton::clicked, this, [this] {
        if (grade_->EncerraParaFerramenta() && GravaNovaCapa()) accept();
    });
    // the keys typed on after it are the next cover's
    AcaoQueSegue(ssOkIns_, [this] {
        // The proposal moves on only after a successful write. On a refused edit or a failed write
        // the cells keep what they hold, so the user can correct it and press again.
        if (!grade_->EncerraParaFerramenta() || !GravaNovaCapa()) return false;
        ProximaCapa();
        return true;
    });
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        grade_->CancelEdit();
        reject();
    });
    // The dialog's `eventFilter` has to see the grid's keys before the grid does, or Esc, F3 and
    // the Alt keys would be used up there.
    grade_->InstalaFiltroTeclas(this);

    // Opening: the proposal; none free closes the dialog at once.
    if (!regras_->Prepara()) {
        // A dialog under construction is not yet running, so there is nothing to close; the flag
        // leaves that to `showEvent`, and the contents column stays unfilled.
        fechaAoAtivar_ = true;
        return;
    }
    g.SetTextRC(kLinhaPartida, 2, "Múltipla");
    g.SetNumberRC(kLinhaNumero, 2, regras_->Numero);
    g.SetNumberRC(kLinhaDia, 2, regras_->Dia);
    g.SetNumberRC(kLinhaValor, 2, 0);
    g.SetActiveCell(kLinhaPartida, 2);
}

// Defined here, where `InsercaoCapa` is a complete type: the header only declares it, and
// `unique_ptr` needs the full type to delete it.
InserirLote::~InserirLote() = default;

void InserirLote::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (fechaAoAtivar_) {
        // The rejection is queued, so the showing ends and the event loop is running before the
        // dialog closes.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        grade_->SetActiveCell(kLinhaPartida, 2);
        grade_->ShowActiveCell();
        grade_->SetFocus();
    }
}

// The cell text is the only record of the kind, and it is what `GravaNovaCapa` passes on. A text
// starting with "S" turns into "Múltipla", anything else into "Simples".
void InserirLote::InverteTipo() {
    planilha::Pasta& g = grade_->SS();
    const bool simples = g.TextRC(kLinhaPartida, 2).rfind("S", 0) == 0;
    g.SetTextRC(kLinhaPartida, 2, simples ? "Múltipla" : "Simples");
}

void InserirLote::AoIniciarEdicao(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    if (coluna != 2 || linha < 1 || linha > 5) {
        cancela = true;
        return;
    }
    if (linha == kLinhaPartida) {
        // The kind is switched, never typed.
        InverteTipo();
        cancela = true;
    }
}

void InserirLote::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    const std::string t = texto.toStdString();
    planilha::Pasta& g = grade_->SS();
    // The grid's own storing is abandoned in every case: an accepted value is put into the cell
    // as the number or text it stands for, a refused one leaves the cell as it was.
    cancela = true;
    bool aceito = true;
    switch (linha) {
        case kLinhaNumero:
            aceito = regras_->ValidaNumeroLote(t);
            // The cell is refilled from the rules' own number, not from the typed text, because
            // the write uses the rules' number and never reads this cell. The day works the same
            // way.
            if (aceito) g.SetNumberRC(kLinhaNumero, 2, regras_->Numero);
            break;
        case kLinhaDia:
            aceito = regras_->ValidaDiaLote(t);
            if (aceito) g.SetNumberRC(kLinhaDia, 2, regras_->Dia);
            break;
        case kLinhaValor: {
            double v = 0;
            aceito = InsercaoCapa::ValidaValorLote(t, v);
            if (aceito) g.SetNumberRC(kLinhaValor, 2, v);
            else if (!ValorDigitadoAceito(t)) apoio::Mostra(s_, 85);
            break;
        }
        case kLinhaDescritivo: {
            // The rules work on a copy they may change, and that copy is what the cell receives.
            std::string d = t;
            aceito = regras_->ValidaDescritivoLote(d);
            if (aceito) g.SetTextRC(kLinhaDescritivo, 2, d);
            break;
        }
        default: break;
    }
    // `cancela` is already true on both paths, so this call is what tells the grid a refused value
    // from an accepted one.
    if (!aceito) grade_->RecusaEdicao();
}

// The pick comes back through the session, so both answer fields are emptied first and an old pick
// cannot be mistaken for a new one. The first four characters of the answer are dropped:
// "0012Texto" gives "Texto". An answer of four characters or fewer counts as no pick.
void InserirLote::EscolheDescritivoLote() {
    s_.ModoFormulario = kModoDescricoes;
    s_.AbertoParaEdicao = false;
    s_.AbertoParaImpressao = false;
    s_.RetornoSelecao.clear();
    s_.IndiceSelecao = 0;
    MostraCadastroSis(s_, this);
    if (s_.IndiceSelecao > 0 && s_.RetornoSelecao.size() > 4) {
        // The description picked takes the place of one being typed, which Enter would otherwise
        // write over it. The cover holds 40 characters: a longer pick is cut like a typed text.
        grade_->CancelEdit();
        grade_->SS().SetTextRC(kLinhaDescritivo, 2, texto::Esquerda(s_.RetornoSelecao.substr(4), kTamanhoDescricaoCapa));
        grade_->SetFocus();
        return;
    }
    // Nothing picked: a description being typed keeps the keys where they were, its cell in edit
    // as it was (the grid taking the focus would leave the edit open without its keys).
    if (!grade_->EmEdicao()) grade_->SetFocus();
}

// Call it only after the open edit was closed, since it reads stored cells and not the text being
// typed. False means the rules refused and the listener was not called.
bool InserirLote::GravaNovaCapa() {
    const planilha::Pasta& g = grade_->SS();
    const std::string partida = g.TextRC(kLinhaPartida, 2);
    const double valor = g.NumberRC(kLinhaValor, 2);
    const std::string descricao = g.TextRC(kLinhaDescritivo, 2);
    if (!regras_->GravaNovaCapa(partida, valor, descricao)) return false;
    if (AoInserir) {
        // The cover is read back from the active month so that the listener gets it as stored. If
        // it cannot be read the listener is skipped, but the result stays true because the write
        // was done.
        if (auto capa = LeCapa(s_, s_.MesAtual, regras_->UltimoInserido)) AoInserir(*capa);
    }
    return true;
}

// Kind and day stay for the next cover; number, value and description start afresh. With no
// further number the dialog closes by `reject`, and covers already written still count, as `done`
// looks at the last number inserted.
void InserirLote::ProximaCapa() {
    if (!regras_->ProximoAposGravar()) {
        reject();
        return;
    }
    planilha::Pasta& g = grade_->SS();
    g.SetNumberRC(kLinhaNumero, 2, regras_->Numero);
    g.SetNumberRC(kLinhaValor, 2, 0);
    g.SetTextRC(kLinhaDescritivo, 2, "");
    grade_->SetActiveCell(kLinhaPartida, 2);
    grade_->SetFocus();
}

bool InserirLote::eventFilter(QObject* o, QEvent* e) {
    // The grid takes the buttons' access keys as its own keys: they are claimed from the
    // shortcut system and pressed here.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out, so Alt+1 works from the number pad too.
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && (k->key() == Qt::Key_I || k->key() == Qt::Key_1)) {
            if (e->type() == QEvent::ShortcutOverride) e->accept();
            else (k->key() == Qt::Key_I ? ssOk_ : ssOkIns_)->click();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao();
        // During an edit Esc is left to the grid, so it does not close the whole dialog; F3 below
        // is also ignored while a cell is open.
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !editando) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            grade_->CancelEdit();
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F3 && m == Qt::NoModifier && !editando) {
            int linha = 0, coluna = 0;
            grade_->GetActiveCell(linha, coluna);
            if (linha == kLinhaDescritivo) {
                EscolheDescritivoLote();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Both `accept` and `reject` pass through here, so the answer depends on what was written and not
// on the button used: one cover stored with "Inserir + 1" and then Esc still gives true.
void InserirLote::done(int r) {
    s_.Confirmado = regras_ && regras_->UltimoInserido >= 1;
    QDialog::done(r);
}

}  // namespace ledra::ui
