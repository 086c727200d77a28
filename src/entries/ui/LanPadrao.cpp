/*
 * Shows the standard entries in a sheet whose row number is the code, and lets the person choose,
 * save, delete, print or find one. The constructor builds the window, Carrega fills and reveals
 * the rows that have an entry, then Habilita sets the buttons. VaiPara and the sheet's selection
 * signal keep the active row and the code box in step, so Atual gives the current code. However
 * the window closes, done leaves the result in the session, where MostraLanPadrao reads it.
 */
#include "entries/ui/LanPadrao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/frmLocalizar.h"
#include "platform/ui/MolduraFoco.h"

namespace ledra::ui {

namespace {

// Row and code are the same number, so this is both the sheet's height and the highest code; it
// fits the three characters the code box takes.
constexpr int kLinhas = 999;
constexpr int kColunas = 6;
constexpr int kColunaHistorico = 4;

// The list's layout: headings, widths (twips), alignments, the value's format, two lines a row.
void MontaLista(planilha::Pasta& g) {
    g.SetMaxRow(kLinhas);
    g.SetMaxCol(kColunas);
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(false);
    const char* titulos[kColunas] = {"No.Doc", "D/C", "Conta", "Histórico", "Valor", "C"};
    const int larguras[kColunas] = {825, 435, 1740, 3720, 1980, 285};
    const int alinhamentos[kColunas] = {3, 3, 2, 2, 4, 3};  // centred, left or right
    for (int c = 1; c <= kColunas; ++c) {
        g.SetColText(c, titulos[c - 1]);
        g.SetColWidth(c, larguras[c - 1]);
        // SetAlignment takes no range: it works on the selection, so each column is selected
        // first. The number format below depends on its own selection in the same way.
        g.SetSelection(1, c, kLinhas, c);
        g.SetAlignment(alinhamentos[c - 1], false, 2, 0);
    }
    g.SetSelection(1, 5, kLinhas, 5);
    g.SetNumberFormat("#,##0.00");
    g.SetRowHeight(1, kLinhas, 2 * planilha::AlturaLinhaPadrao);
    // All rows start hidden; FormaLinha reveals a row when it fills it, so codes without an entry
    // stay out of sight.
    g.SetRowHidden(1, kLinhas, true);
    g.SetPrintHeader("&B&12 Lançamentos Padrão");
    g.SetPrintFooter("Página &P / &N");
    g.SetSelection(1, 1, 1, 1);
}

}  // namespace

LanPadrao::LanPadrao(Sessao& sessao, Ficha* ficha, QWidget* pai) : QDialog(pai), s_(sessao), ficha_(ficha) {
    setWindowTitle("Lançamentos Padrão");
    acesso_ = AcessoOpcao(sessao, kId);
    // Read here because done clears RetornoSelecao; Habilita later uses the stored flag to keep
    // the draft editor from saving or deleting.
    rascunho_ = sessao.RetornoSelecao == "EditarRascunho";

    auto* raiz = new QVBoxLayout(this);
    grade_ = new GradePlanilha(this);
    // the history column takes the width the other five leave
    MantemColunaEstendida(*grade_, kColunaHistorico, s_.LarguraRolagem, 30, 150);
    grade_->setObjectName("F1Book1");
    MontaLista(grade_->SS());
    // Brings the sheet's keys to eventFilter, where a plain Enter chooses the entry.
    grade_->InstalaFiltroTeclas(this);
    lblVazio_ = new QLabel("Não há nenhum lançamento padrão cadastrado.");
    lblVazio_->setAlignment(Qt::AlignCenter);
    lblVazio_->setFrameShape(QFrame::Box);
    auto* moldura = new MolduraFoco(grade_, this);
    moldura->AtalhoZ(grade_->Visao());
    raiz->addWidget(moldura, 1);
    raiz->addWidget(lblVazio_, 1);

    auto* linha = new QHBoxLayout;
    auto* lbl = new QLabel("&Registro");
    txtRegistro_ = new QLineEdit;
    txtRegistro_->setMaxLength(3);
    txtRegistro_->setAlignment(Qt::AlignCenter);
    // its code is taken as it is left; entered, its code is selected: the one typed replaces it
    SelecionaAoEntrar(txtRegistro_);
    txtRegistro_->installEventFilter(this);
    lbl->setBuddy(txtRegistro_);
    ssSalvar_ = new QPushButton("&Salvar");
    ssSalvar_->setToolTip("Salvar o lançamento atual como padrão.");
    lblSalvar_ = new QLabel("<--- Salvar");
    ssCopiar_ = new QPushButton("C&opiar");
    ssCopiar_->setToolTip("Definir o lançamento padrão como atual.");
    ssDeletar_ = new QPushButton("&Apagar");
    ssDeletar_->setToolTip("Eliminar os lançamentos padrão selecionados.");
    ssImprimir_ = new QPushButton("&Imprimir");
    ssImprimir_->setToolTip("Imprimir todos os lançamentos padrão cadastrado.");
    ssLocalizar_ = new QPushButton("&Localizar");
    ssFechar_ = new QPushButton;
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip("Fechar");
    for (QWidget* w : std::initializer_list<QWidget*>{lbl, txtRegistro_, lblSalvar_, ssSalvar_, ssCopiar_,
                                                      ssDeletar_, ssImprimir_, ssLocalizar_, ssFechar_})
        linha->addWidget(w);
    // In a QDialog an auto-default button is pressed by Enter; turned off, Enter stays with the
    // code box and the sheet.
    for (QPushButton* b : {ssSalvar_, ssCopiar_, ssDeletar_, ssImprimir_, ssLocalizar_, ssFechar_}) b->setAutoDefault(false);
    raiz->addLayout(linha);

    // The keys typed on after Alt+S are not the code being stored (the code box has them until
    // the button acts): held until the save is over, then typed in the code box, the next code;
    // dropped when nothing was stored.
    AcaoQueSegue(ssSalvar_, [this] { return BotaoSalvar(); });
    connect(ssCopiar_, &QPushButton::clicked, this, [this] { BotaoCopiar(); });
    connect(ssDeletar_, &QPushButton::clicked, this, [this] { BotaoApagar(); });
    connect(ssImprimir_, &QPushButton::clicked, this, [this] { BotaoImprimir(); });
    connect(ssLocalizar_, &QPushButton::clicked, this, [this] { BotaoLocalizar(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        // Cleared before reject, because done hands this value back as the chosen code.
        escolhido_ = 0;
        reject();
    });
    // the close button shows a picture only: Alt+F is its key
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, ssFechar_,
            &QPushButton::click);
    connect(grade_, &GradePlanilha::DblClick, this, [this](int r, int c) {
        if (r >= 1 && c >= 1) BotaoCopiar();
    });
    // Moving in the sheet rewrites the code box, so a save or a delete starts from the row the
    // person sees as current.
    connect(grade_, &GradePlanilha::SelChange, this,
            [this] { txtRegistro_->setText(QString::fromStdString(ComZeros(Atual(), 3))); });

    // Carrega must run first: Habilita reads carregados_, which it sets.
    Carrega();
    Habilita();
    resize(720, 420);
}

// Fills a row from the record the session is on: FormaLinhaPadrao receives no code, and `codigo`
// just picks the row. Call it only after LocalizaLancaPad found that same code, as both callers
// do, or the row would show another entry's values.
void LanPadrao::FormaLinha(long codigo) {
    const LinhaPadrao l = FormaLinhaPadrao(s_);
    planilha::Pasta& g = grade_->SS();
    const int r = static_cast<int>(codigo);
    g.SetTextRC(r, 1, l.Documento);
    g.SetTextRC(r, 2, l.DebCred);
    g.SetTextRC(r, 3, l.Conta);
    g.SetTextRC(r, 4, l.Historico);
    g.SetNumberRC(r, 5, l.Valor);
    g.SetTextRC(r, 6, l.TemDivisao ? "°" : "");
    g.SetRowHidden(r, false);
}

void LanPadrao::Carrega() {
    planilha::Pasta& g = grade_->SS();
    long primeiro = 1;
    g.SetRepaint(false);
    try {
        for (const LinhaPadrao& l : LinhasPadrao(s_)) {
            // A code outside 1 to 999 has no row in the sheet and is passed over.
            if (l.Codigo < 1 || l.Codigo > kLinhas) continue;
            // Tested before the flag is set, so the first accepted code alone is kept. With codes
            // 0, 12 and 15, 0 is skipped, 12 becomes `primeiro` and 15 leaves it alone.
            if (!carregados_) primeiro = l.Codigo;
            carregados_ = true;
            if (LocalizaLancaPad(s_, 1, l.Codigo, true)) FormaLinha(l.Codigo);
        }
    } catch (const db::LeituraRecusada& e) {
        // Kept out by another station's save, the list would show short (or none at all): told,
        // and the window closes as soon as it shows.
        recusada_ = true;
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    } catch (const std::exception&) {
    }
    // Returns to the row done remembered at the last closing, brought into 1 to 999. If that code
    // has no visible row, the first one loaded is used: 40 remembered but free, with 12 the first
    // code, opens on 12. An empty list ends on row 1.
    long linha = std::clamp<long>(s_.LinhaPorFormulario[kId], 1, kLinhas);
    if (g.RowHidden(static_cast<int>(linha))) linha = primeiro;
    g.SetActiveCell(static_cast<int>(linha), 1);
    g.SetSelection(static_cast<int>(linha), 1, static_cast<int>(linha), 1);
    txtRegistro_->setText(QString::fromStdString(ComZeros(linha, 3)));
    // The value and account columns are fitted after the rows are filled, since their width
    // depends on the texts.
    g.SetColWidthAuto(1, 5, kLinhas, 5, true);
    g.SetColWidthAuto(1, 3, kLinhas, 3, true);
    CorLinhasPlanilha(*grade_, 1);
    // Outside the try, so the painting turned off before the loop comes back even when the read
    // throws.
    g.SetRepaint(true);
    grade_->ShowActiveCell();
    grade_->setVisible(carregados_);
    lblVazio_->setVisible(!carregados_);
}

// Derives the buttons from three conditions: consultation allows printing but not choosing; saving
// and deleting need a card, no draft and access level 1; the rest also need a loaded list.
// BotaoSalvar calls it again when the first entry is stored, as carregados_ changes then.
void LanPadrao::Habilita() {
    const bool consulta = s_.AbertoParaImpressao;
    const bool daFicha = ficha_ != nullptr && !consulta && !rascunho_;
    const bool edicao = daFicha && acesso_ == 1;
    ssCopiar_->setEnabled(!consulta && carregados_);
    ssSalvar_->setEnabled(edicao);
    lblSalvar_->setVisible(edicao);
    ssDeletar_->setEnabled(edicao && carregados_);
    ssImprimir_->setEnabled(consulta && carregados_);
    ssLocalizar_->setEnabled(carregados_);
    txtRegistro_->setEnabled(edicao);
}

long LanPadrao::Atual() const {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // Never below 1, so the result can always serve as a row.
    return std::max(1, r);
}

// Makes `codigo` the single selected row, keeping the column, and rewrites the code box in its
// three-digit form. `codigo` must be a valid row, 1 to 999.
void LanPadrao::VaiPara(long codigo) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    grade_->SetSelection(static_cast<int>(codigo), std::max(1, c), static_cast<int>(codigo), std::max(1, c));
    grade_->SetActiveCell(static_cast<int>(codigo), std::max(1, c));
    grade_->ShowActiveCell();
    txtRegistro_->setText(QString::fromStdString(ComZeros(codigo, 3)));
}

void LanPadrao::CodigoDigitado() {
    const long codigo = CodigoPadraoDigitado(txtRegistro_->text().toStdString(), Atual());
    VaiPara(codigo);
    txtRegistro_->selectAll();
}

bool LanPadrao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries KeypadModifier; masked out, it counts as a plain Enter, while
        // Ctrl or Shift with Enter passes on.
        const auto m = k->modifiers() & ~Qt::KeypadModifier;
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier;
        if (enter && o == txtRegistro_) {
            CodigoDigitado();
            // The key is consumed, so it does not reach the box or the dialog as well.
            return true;
        }
        auto* w = qobject_cast<QWidget*>(o);
        // The event may come from a widget inside the sheet, not the sheet itself, hence the
        // ancestor test.
        if (enter && w && w != txtRegistro_ && grade_->isAncestorOf(w)) {
            BotaoCopiar();
            return true;
        }
    } else if (o == txtRegistro_ && CaixaDeixada(txtRegistro_, e)) {
        // leaving the box takes the code, its text selected; the focus only lent (a box, another
        // program) leaves it as typed
        CodigoDigitado();
    }
    return QDialog::eventFilter(o, e);
}

void LanPadrao::BotaoCopiar() {
    // An access key or Enter leaves the code box as a click does: the code typed is gone to first.
    if (RecusaAoDeixar(s_, ssCopiar_)) return;
    // An entry that cannot be found leaves the window open with nothing chosen.
    if (!LocalizaLancaPad(s_, 1, Atual(), false)) return;
    // Set before accept, which runs done, where the value is read.
    escolhido_ = Atual();
    accept();
}

// Answers true only when the entry was stored; the key handling set up in the constructor relies
// on that answer. The button's state is tested again because the method is public and can be
// called without a click.
bool LanPadrao::BotaoSalvar() {
    if (!ficha_ || !ssSalvar_->isEnabled() || RecusaAoDeixar(s_, ssSalvar_)) return false;
    const long codigo = CodigoPadraoDigitado(txtRegistro_->text().toStdString(), Atual());
    VaiPara(codigo);
    if (SalvaLancamentoPadrao(*ficha_, codigo) != 0) return false;
    // The row is filled from the entry as read back after the save, not from the card.
    if (LocalizaLancaPad(s_, 1, codigo, false)) FormaLinha(codigo);
    // The first entry of an empty register: the sheet takes the place of the notice, and the
    // buttons that need a list come on.
    if (!carregados_) {
        carregados_ = true;
        grade_->setVisible(true);
        lblVazio_->setVisible(false);
        Habilita();
    }
    // Repeated because at the first call the row of a new code was still hidden.
    VaiPara(codigo);
    // the next code to save under is typed at once, over the one just stored (the access key or
    // the click left the box for the button)
    txtRegistro_->setFocus(Qt::OtherFocusReason);
    txtRegistro_->selectAll();
    return true;
}

void LanPadrao::BotaoApagar() {
    if (!ssDeletar_->isEnabled() || RecusaAoDeixar(s_, ssDeletar_)) return;
    // Without a message service nothing can be confirmed, so nothing is deleted.
    if (!s_.Mensagens || s_.Mensagens->MostraMensagem(88) != RespostaSim) return;
    planilha::Pasta& g = grade_->SS();
    // The selected ranges in selection order; a row in two ranges is asked for twice.
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(g, quantidade);
    std::vector<long> codigos;
    // QtdFaixas is the index of the last range, hence `<=`. Ranges 3 to 5 and 4 to 4 give the
    // codes 3, 4, 5, 4.
    for (int i = 0; i <= sel.QtdFaixas; ++i)
        for (int r = sel.FaixaInicio[static_cast<size_t>(i)]; r <= sel.FaixaFim[static_cast<size_t>(i)]; ++r)
            codigos.push_back(r);
    // Clears just the rows whose codes ApagaLancamentosPadrao gives back; the others keep their
    // contents.
    for (long codigo : ApagaLancamentosPadrao(s_, codigos))
        g.ClearRange(static_cast<int>(codigo), 1, static_cast<int>(codigo), kColunas, planilha::LimpaValores);
    grade_->SetFocus();
}

void LanPadrao::BotaoImprimir() {
    if (!s_.AbertoParaImpressao || !grade_->isVisible()) return;
    planilha::Pasta& g = grade_->SS();
    long quantidade = 0;
    const planilha::SelecaoPlanilha selecao = planilha::LeSelecaoPlanilha(g, quantidade);
    try {
        // The print area is taken from the selection, so the whole sheet is selected for the
        // moment; the person's own selection was saved above.
        g.SetSelection(1, 1, kLinhas, kColunas);
        g.SetPrintAreaFromSelection();
        QApplication::processEvents();
        grade_->FilePrint(true);
        QApplication::processEvents();
    } catch (const std::exception&) {
    }
    // After the try, so the selection comes back even when printing throws.
    planilha::RestauraSelecaoPlanilha(g, selecao);
}

void LanPadrao::BotaoLocalizar() {
    if (!grade_->isVisible()) return;
    // Tells the find dialog which window calls it. done overwrites this field at closing, so 139
    // is not taken for a chosen code.
    s_.IndiceSelecao = kId;
    MostraLocalizar(this, *grade_, s_);
    grade_->SetFocus();
}

void LanPadrao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Queued rather than called here, so the close runs after the show event has ended.
    if (recusada_) QTimer::singleShot(0, this, &QDialog::reject);
}

// accept and reject both end here. The row is not remembered after a refused read, since the short
// list would replace the person's last position. RetornoSelecao is cleared so that the draft
// editor's mark does not reach the next opening.
void LanPadrao::done(int r) {
    if (!recusada_) s_.LinhaPorFormulario[kId] = Atual();
    s_.IndiceSelecao = escolhido_ > 0 ? escolhido_ : 0;
    s_.RetornoSelecao.clear();
    QDialog::done(r);
}

long MostraLanPadrao(Sessao& sessao, Ficha* ficha, QWidget* dono) {
    LanPadrao janela(sessao, ficha, dono);
    janela.exec();
    // Read from the session, where done has just put it; 0 means nothing was chosen.
    return sessao.IndiceSelecao;
}

}  // namespace ledra::ui
