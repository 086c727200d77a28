/*
 * Runs the modal window over the user formulas: one grid row per code, opened for editing, for
 * picking rows or for printing, as the session flags say. The constructor builds and wires the
 * widgets and then calls Carrega, which settles the purpose and rights and fills the grid;
 * PrimeiraAtivacao places the cursor, or closes the window if the load failed. A cell edit passes
 * through AoIniciarEdicao, which keeps the earlier text, and AoTerminarEdicao, which stores the
 * new one through cadastro_. linhaAtual_, colunaAtual_ and codigoAtual_ follow the grid's cursor
 * through AoMudarSelecao and are what the buttons and the code box work from. Commands that move
 * rows or the cursor first call EncerraEdicao, so that typed text is stored under its own code.
 */
#include "registry/ui/CadastroFma.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdlib>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/ui/SelectCodigo.h"

namespace ledra::ui {

namespace {

// The grid has exactly one row for each possible code, used or not. Sorting only permutes the
// rows, so loops over 1 to kLinhas meet every code once.
constexpr int kLinhas = static_cast<int>(CadastroFormulas::kCodigos);
constexpr int kTeclaMaisNumerico = 107;
// The id whose rights and remembered row apply when the window is not opened for printing; the
// print purpose takes its id from ModoFormulario instead.
constexpr long kComandoEdicao = 49;

// A function-local static is built on first use and shared by the whole program, so a locator set
// once serves each window opened afterwards, and start-up order does not matter.
JanelaSeletor::Localizador& LocalizadorInstalado() {
    static JanelaSeletor::Localizador l;
    return l;
}
CadastroFma::SeletorCodigos& SeletorInstalado() {
    static CadastroFma::SeletorCodigos s;
    return s;
}

}  // namespace

void CadastroFma::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }
void CadastroFma::DefineSeletorCodigos(SeletorCodigos s) { SeletorInstalado() = std::move(s); }

CadastroFma::CadastroFma(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), cadastro_(sessao) {
    setWindowTitle(QStringLiteral("Fórmulas do Usuário"));
    MontaGrade(std::make_shared<planilha::Pasta>());
    registro_ = new QLineEdit(QStringLiteral("001"), this);
    registro_->setMaxLength(3);
    registro_->setFixedWidth(60);
    auto* rotulo = new QLabel(QStringLiteral("&Registro"), this);
    rotulo->setBuddy(registro_);
    codigos_ = Botao(QStringLiteral("&Códigos"));
    localizar_ = Botao(QStringLiteral("&Localizar"));
    ordenar_ = Botao(QStringLiteral("&Ordenar"));
    imprimir_ = Botao(QStringLiteral("&Imprimir"));
    selecionar_ = Botao(QStringLiteral("&Selecionar"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rotulo);
    botoes->addWidget(registro_);
    botoes->addStretch();
    for (QPushButton* b : {codigos_, localizar_, ordenar_, imprimir_, selecionar_, fechar_}) botoes->addWidget(b);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(720, 520);

    // the picker's keys, then the cell's: typed at once after Alt+C, they wait for the picker
    AcaoQueSegue(codigos_, [this] { return InsereCodigo(); });
    connect(localizar_, &QPushButton::clicked, this, [this] {
        // the find moves the cursor: the text being typed goes to its own row first
        if (!EncerraEdicao()) return;
        // Tells the locator, through the session, which form it is searching for.
        s_.IndiceSelecao = id_;
        MostraLocalizador(LocalizadorInstalado(), s_);
        grade_->SetFocus();
        // The find may have left the cursor on another row: that row is read back and kept, while
        // the column goes to the formula.
        grade_->GetActiveCell(linhaAtual_, colunaAtual_);
        grade_->SetActiveCell(linhaAtual_, 2);
        grade_->ShowActiveCell();
    });
    // The keys typed on after Alt+O are not part of the text stored before the rows move (the cell
    // in edit has them until the button acts): held until the rows are sorted, dropped when the
    // text was refused.
    AcaoQueSegue(ordenar_, [this] { return Ordena(); });
    connect(imprimir_, &QPushButton::clicked, this, &CadastroFma::Imprime);
    connect(selecionar_, &QPushButton::clicked, this, &CadastroFma::Seleciona);
    connect(fechar_, &QPushButton::clicked, this, &CadastroFma::Fecha);
    AoDeixar(registro_, [this] { ValidaRegistro(); });
    connect(grade_, &GradePlanilha::StartEditEvent, this, &CadastroFma::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &CadastroFma::AoTerminarEdicao);
    // A cancelled edit does not go through AoTerminarEdicao, so the flag is cleared here too; left
    // set, AoTeclar would go on ignoring the case key.
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) {
        // Row or column 0 is a heading, not a record. Past this test a double click picks the row
        // when the window is a picker, and opens the cell when it is an editor with full rights.
        if (linha < 1 || coluna < 1) return;
        if (!modoEdicao_) Seleciona();
        else if (Editavel()) grade_->StartEdit(false, false, false);
    });
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &CadastroFma::AoTeclar);
    connect(grade_, &GradePlanilha::SelChange, this, &CadastroFma::AoMudarSelecao);

    // Comes after the widgets are built and wired, since it hides, enables and fills them. An
    // exception inside it does not leave the constructor: it is logged and falhaCarga_ is set for
    // PrimeiraAtivacao.
    Carrega();
    FiltraTeclas();
    SelecionaAoEntrar(registro_);
    registro_->installEventFilter(this);
}

void CadastroFma::Carrega() {
    modoEdicao_ = s_.AbertoParaEdicao;
    impressao_ = s_.AbertoParaImpressao;
    id_ = kComandoEdicao;
    s_.RetornoSelecao.clear();
    try {
        // Printing wins over editing when both flags are set, and it changes id_ before the rights
        // are looked up, so nivel_ belongs to the form that asked for the print.
        if (impressao_) {
            id_ = s_.ModoFormulario;
            modoEdicao_ = false;
        }
        imprimir_->setVisible(impressao_);
        localizar_->setVisible(!impressao_);
        selecionar_->setVisible(!impressao_ && !modoEdicao_);
        nivel_ = AcessoOpcao(s_, static_cast<int>(id_));
        // Anything but full access is read-only (no rights at all included).
        if (!Editavel()) {
            grade_->SetShowEditBar(false);
            grade_->SetAllowInCellEditing(false);
        }
        // Off until AoMudarSelecao finds the cursor in the formula column of a window opened for
        // editing.
        codigos_->setEnabled(false);
        planilha::Pasta& p = grade_->SS();
        p.SetMaxRow(kLinhas);
        p.SetMaxCol(3);
        p.SetColText(1, "Cdg");
        p.SetColText(2, "Fórmula");
        p.SetColText(3, "Explicativo");
        p.SetColWidth(1, 600);
        p.SetColWidth(2, 5000);
        p.SetColWidth(3, 4000);
        p.SetPrintHeader("&B&12Fórmulas do Usuário");
        p.SetPrintFooter("Página &P / &N");
        for (const CadastroFormulas::Linha& l : cadastro_.Carrega()) {
            // On loading, the code itself is the row number: code 37 goes to row 37 as "037". This
            // holds only until Ordena moves the rows; after that the code must be read from column
            // 1 with CodigoDaLinha.
            const int r = static_cast<int>(l.codigo);
            p.SetTextRC(r, 1, ComZeros(l.codigo, 3));
            if (!l.formula.empty()) p.SetTextRC(r, 2, l.formula);
            if (!l.explicativo.empty()) p.SetTextRC(r, 3, l.explicativo);
        }
        ordemAtual_ = 1;
        p.SetRowMode(!s_.Opcionais[6]);
        colunaAtual_ = 2;
        // The row left by the last window with this id. An id outside the table gives 0, and a row
        // outside 1 to kLinhas falls back to 1, so the cursor starts on an existing row.
        const long lembrada = id_ >= 0 && id_ < static_cast<long>(s_.LinhaPorFormulario.size())
                                  ? s_.LinhaPorFormulario[static_cast<size_t>(id_)]
                                  : 0;
        linhaAtual_ = lembrada >= 1 && lembrada <= kLinhas ? static_cast<int>(lembrada) : 1;
        // Row and code can be equated here because the rows have just been filled in code order.
        codigoAtual_ = linhaAtual_;
        registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
        planilha::CorLinhasPlanilha(p, 0);
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        falhaCarga_ = true;
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
        falhaCarga_ = true;
    }
}

void CadastroFma::PrimeiraAtivacao() {
    // A window cannot usefully be closed from its own constructor, so a failed load is acted on
    // here, at the first activation.
    if (falhaCarga_) {
        done(QDialog::Rejected);
        return;
    }
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    grade_->ShowActiveCell();
    grade_->SetFocus();
    // Called directly so that the code box and the Códigos button match the starting cell without
    // depending on a selection signal.
    AoMudarSelecao();
}

// Reads the code from the row's first cell, so it stays right after sorting. "037" gives 37, and
// an empty cell gives 0, which callers take as no code.
long CadastroFma::CodigoDaLinha(int linha) const { return std::atol(grade_->SS().TextRC(linha, 1).c_str()); }

void CadastroFma::AoIniciarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // Only the two text columns open, and only with full rights. A shift state above 1, such as
    // Alt held, refuses the edit too; InsereCodigo clears ultimoShift_ for that reason.
    if (!Editavel() || ultimoShift_ > 1 || (coluna != 2 && coluna != 3) || linha < 1 || linha > kLinhas) {
        cancela = true;
        return;
    }
    // Kept for AoTerminarEdicao, which hands the write rule both the earlier and the new text.
    textoAntes_ = texto.toStdString();
    emEdicao_ = true;
}

void CadastroFma::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    emEdicao_ = false;
    const long codigo = CodigoDaLinha(linha);
    if (codigo < 1 || (coluna != 2 && coluna != 3)) {
        cancela = true;
        return;
    }
    // The record's other text goes along with the edited one: column 3 when the formula was
    // edited, column 2 when the explanation was.
    const std::string outro = grade_->SS().TextRC(linha, coluna == 2 ? 3 : 2);
    // a text the grid then refuses (a formula it cannot take) is not written: the edit stays open
    // with it, and Esc leaves the register as the cell shows it
    const auto aceita = [this](const std::string& t) { return grade_->AceitaEntrada(QString::fromStdString(t)); };
    // What GravaTexto returns replaces the typed text, so the cell shows the outcome of the write
    // and not merely what was typed.
    texto = QString::fromStdString(cadastro_.GravaTexto(codigo, coluna, texto.toStdString(), textoAntes_, outro, aceita));
}

void CadastroFma::AoTeclar(int& codigo, int& shift) {
    // Noted before any return, because AoIniciarEdicao needs the shift state of keys that this
    // method otherwise ignores.
    ultimoShift_ = shift;
    if (emEdicao_ || !(shift & CtrlBit) || codigo != kTeclaMaisNumerico || !Editavel()) return;
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    if (coluna != 3) return;
    const std::string texto = grade_->SS().TextRC(linha, 3);
    if (texto.empty()) return;
    // Each press takes the next of five case styles: from 0 the values run 1, 2, 3, 4, 5 and then
    // 1 again. The counter belongs to the window, so it carries on when the cursor moves to
    // another row.
    tipoCaixa_ = tipoCaixa_ % 5 + 1;
    const std::string novo = ConverteCaixa(texto, tipoCaixa_);
    // A conversion that changes nothing is not written to the register. The other text column goes
    // along here as well, as in AoTerminarEdicao.
    if (novo != texto)
        grade_->SS().SetTextRC(linha, 3, cadastro_.GravaConvertido(CodigoDaLinha(linha), 3, novo, texto,
                                                                   grade_->SS().TextRC(linha, 2)));
    codigo = 0;
}

void CadastroFma::AoMudarSelecao() {
    grade_->GetActiveCell(linhaAtual_, colunaAtual_);
    // Everything shown about the current record is derived from the cursor's row, so it also has
    // to be refreshed after Ordena puts another code there.
    codigoAtual_ = CodigoDaLinha(linhaAtual_);
    registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
    codigos_->setEnabled(modoEdicao_ && colunaAtual_ == 2);
}

bool CadastroFma::ValidaRegistro() {
    // Text that is not a number gives 0 and fails the range test below, as an empty box does.
    const long codigo = std::atol(registro_->text().trimmed().toStdString().c_str());
    bool achou = false;
    if (codigo >= 1 && codigo <= kLinhas) {
        // The typed number is padded before comparing, as the cells hold padded text: "7" looks
        // for "007". The rows are searched because sorting may have moved the code anywhere.
        const std::string alvo = ComZeros(codigo, 3);
        for (int linha = 1; linha <= kLinhas && !achou; ++linha)
            if (grade_->SS().TextRC(linha, 1) == alvo) {
                linhaAtual_ = linha;
                codigoAtual_ = codigo;
                achou = true;
            }
    }
    // A code that is not found leaves the current row alone: the box gets the focus and shows the
    // current code again, ready to be overtyped.
    if (!achou) registro_->setFocus();
    registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
    registro_->selectAll();
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    grade_->ShowActiveCell();
    return achou;
}

bool CadastroFma::InsereCodigo() {
    // Nothing to insert counts as success, so the keys held by AcaoQueSegue are not treated as
    // refused; only text that stays in edit returns false.
    if (!Editavel() || colunaAtual_ != 2) return true;
    const bool edicao = s_.AbertoParaEdicao;
    s_.AbertoParaEdicao = false;  // the field-code picker acts as a picker
    const std::string escolha = SeletorInstalado() ? SeletorInstalado()(s_, this)
                                                   : MostraSelectCodigo(s_, "---------", this);
    // Restored before anything else, so the rest of the window sees its own purpose again, also
    // when nothing was picked.
    s_.AbertoParaEdicao = edicao;
    if (escolha.empty()) return true;
    // the code goes after the text typed, once it is written; one the grid refuses stays in edit
    if (!EncerraEdicao()) return false;
    const std::string antes = grade_->SS().TextRC(linhaAtual_, 2);
    // Only the first four characters of the choice are used: a cell holding "X" and a choice
    // starting with "0123" give "X 0123". An empty cell gets the separating space as well.
    grade_->SS().SetTextRC(linhaAtual_, 2, antes + " " + escolha.substr(0, 4));
    grade_->SetFocus();
    grade_->SetActiveCell(linhaAtual_, 2);
    // The person confirms or goes on typing; the write rule stores it against the text before.
    // The edit is the command's own, not a key's: given by Alt+C, the Alt held must not refuse it.
    ultimoShift_ = 0;
    grade_->StartEdit(false, false, false);
    // Has to follow StartEdit: AoIniciarEdicao sets textoAntes_ to the cell's text, which already
    // contains the inserted code. Put back to the text before it, the write rule can see the
    // change.
    textoAntes_ = antes;
    return true;
}

bool CadastroFma::Ordena() {
    // the rows move: the text being typed goes to its own row first
    if (!EncerraEdicao()) return false;
    planilha::Pasta& p = grade_->SS();
    // The cursor follows its record, not its row: the code is remembered here and its new row
    // looked up while the rows are written back.
    const long lembrado = CodigoDaLinha(linhaAtual_);
    std::vector<CadastroFormulas::Linha> linhas;
    linhas.reserve(kLinhas);
    for (int linha = 1; linha <= kLinhas; ++linha)
        linhas.push_back({CodigoDaLinha(linha), p.TextRC(linha, 2), p.TextRC(linha, 3)});
    // The sort works on a copy of all the rows, because writing into the grid while still reading
    // from it would overwrite rows not yet taken.
    CadastroFormulas::Ordena(linhas, ordemAtual_);
    p.SetRepaint(false);
    int alvo = 1;
    for (int linha = 1; linha <= kLinhas; ++linha) {
        const auto& l = linhas[static_cast<size_t>(linha - 1)];
        p.SetTextRC(linha, 1, ComZeros(l.codigo, 3));
        p.SetTextRC(linha, 2, l.formula);
        p.SetTextRC(linha, 3, l.explicativo);
        if (l.codigo == lembrado) alvo = linha;
    }
    p.SetRepaint(true);
    grade_->SetActiveCell(alvo, 2);
    grade_->ShowActiveCell();
    AoMudarSelecao();
    // typing goes on in the record, whichever road pressed the button (its focus, the pointer)
    grade_->SetFocus();
    return true;
}

void CadastroFma::Imprime() {
    planilha::Pasta& p = grade_->SS();
    bool algum = false;
    try {
        // No table, an empty one or a failing query all end the print quietly before any row is
        // hidden.
        algum = s_.TabFormulas && !s_.TabFormulas->Vazia();
    } catch (const std::exception&) {
    }
    if (!algum) return;
    p.SetRepaint(false);
    // Rows whose formula is empty or only spaces are hidden for the printout, so the selected
    // print area shows just the codes in use.
    for (int linha = 1; linha <= kLinhas; ++linha)
        if (p.TextRC(linha, 2).find_first_not_of(' ') == std::string::npos) p.SetRowHidden(linha, true);
    p.SetSelection(1, 1, kLinhas, 3);
    p.SetPrintAreaFromSelection();
    grade_->FilePrint(true);
    QApplication::processEvents();
    // Rows are shown again whether or not the print went ahead, since the result of FilePrint is
    // not tested.
    p.SetRowHidden(1, kLinhas, false);
    grade_->SetSelection(linhaAtual_, 2, linhaAtual_, 2);
    grade_->SetActiveCell(linhaAtual_, 2);
    grade_->ShowActiveCell();
    p.SetRepaint(true);
}

void CadastroFma::Seleciona() {
    grade_->EndEdit();
    // Alt+S leaves the code box as a click does: the code typed there is gone to first.
    if (RecusaAoDeixar(s_, selecionar_)) return;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<CadastroFormulas::Linha> linhas;
    // QtdFaixas is the index of the last range, hence the <=: a value of 1 means ranges 0 and 1.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int linha = sel.FaixaInicio[static_cast<size_t>(f)]; linha <= sel.FaixaFim[static_cast<size_t>(f)]; ++linha)
            linhas.push_back({CodigoDaLinha(linha), grade_->SS().TextRC(linha, 2), {}});
    // If the pick is not accepted, the window stays open with its selection.
    if (!cadastro_.Seleciona(linhas, kLinhas)) return;
    done(QDialog::Accepted);
}

bool CadastroFma::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao();
        // Enter in the code box goes to that code and is consumed, so it does not reach the dialog
        // as well. In a picker it selects; with a cell in edit it passes on, so the grid can end
        // the edit.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier) {
            if (o == registro_) {
                ValidaRegistro();
                return true;
            }
            if (!editando && !modoEdicao_) {
                Seleciona();
                return true;
            }
        }
        if (TeclaDaJanela(k)) return true;
    }
    // Moving into the code box ends an open cell edit first, as ValidaRegistro is about to move
    // the cursor.
    if (o == registro_ && e->type() == QEvent::FocusIn) grade_->EndEdit();
    return JanelaSeletor::eventFilter(o, e);
}

void CadastroFma::Fecha() {
    // An empty return tells the caller that nothing was picked.
    s_.RetornoSelecao.clear();
    close();  // the text typed in the open cell is stored first (done)
}

void CadastroFma::FechaPelaTecla() { Fecha(); }

// However the window closes ("Fechar", Alt+F, the title bar, a pick), the text typed in the open
// cell is written as Enter writes it.
void CadastroFma::done(int r) {
    // Returning without the base call leaves the dialog open on the refused text.
    if (!EncerraEdicao()) return;
    JanelaSeletor::done(r);
}

// The formulas' rule takes any text: only the grid refuses one (a formula it cannot take).
bool CadastroFma::EncerraEdicao() {
    return EncerraEdicaoParaComando(grade_);
}

void CadastroFma::Descarrega() {
    // Carrega reads this entry back the next time the window opens with the same id.
    if (id_ >= 0 && id_ <= 400 && id_ < static_cast<long>(s_.LinhaPorFormulario.size()))
        s_.LinhaPorFormulario[static_cast<size_t>(id_)] = linhaAtual_;
}

void MostraCadastroFma(Sessao& sessao, QWidget* dono) {
    // The window lives only for this call: exec returns after it closes, and what it leaves behind
    // is in the session.
    CadastroFma janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
