/*
 * Shows a fixed set of numbered texts, one code and one text per row, to be edited, printed or
 * picked from. Carrega reads the session's flags to choose the mode and fills the grid in code
 * order. After a sort a row number no longer tells the code, so writes and picks take it from
 * column 1 through CodigoDaLinha. AoMudarSelecao keeps the current row, the current code and the
 * code box in step with the cursor. Finding, sorting, picking and closing first end the open edit,
 * so its text goes to the row it was typed in.
 */
#include "registry/ui/CadastroSis.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "models/ExecucaoRelatorio.h"
#include "platform/RegistroErros.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/Sessao.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"

namespace ledra::ui {

namespace {

constexpr int kTeclaMaisNumerico = 107;
// There is exactly one row per code. Sorting only rearranges them, so the loops over 1 to kLinhas
// cover the whole register.
constexpr int kLinhas = static_cast<int>(CadastroSistema::kCodigos);

// Shared by all windows of this kind and built on first use, so it can be installed before any of
// them exists.
JanelaSeletor::Localizador& LocalizadorInstalado() {
    static JanelaSeletor::Localizador l;
    return l;
}

}  // namespace

void CadastroSis::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }

CadastroSis::CadastroSis(Sessao& sessao, QWidget* pai)
    : JanelaSeletor(pai), s_(sessao), cadastro_(sessao, sessao.ModoFormulario) {
    setWindowTitle(QString::fromStdString(cadastro_.Legenda()));
    MontaGrade(std::make_shared<planilha::Pasta>());
    // the description column takes the width the code column leaves
    MantemColunaEstendida(*grade_, 2, s_.LarguraRolagem, 30, 150);
    registro_ = new QLineEdit(QStringLiteral("001"), this);
    registro_->setMaxLength(3);
    registro_->setFixedWidth(60);
    auto* rotulo = new QLabel(QStringLiteral("&Registro"), this);
    rotulo->setBuddy(registro_);
    selecionar_ = Botao(QStringLiteral("&Selecionar"));
    localizar_ = Botao(QStringLiteral("&Localizar"));
    imprimir_ = Botao(QStringLiteral("&Imprimir"));
    ordenar_ = Botao(QStringLiteral("&Ordenar"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rotulo);
    botoes->addWidget(registro_);
    botoes->addStretch();
    for (QPushButton* b : {selecionar_, localizar_, imprimir_, ordenar_, fechar_}) botoes->addWidget(b);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(560, 520);

    connect(selecionar_, &QPushButton::clicked, this, &CadastroSis::Seleciona);
    connect(localizar_, &QPushButton::clicked, this, [this] {
        // the find moves the cursor: the text being typed goes to its own row first
        if (!EncerraEdicaoParaComando(grade_)) return;
        // The locator is told which register to search through the session. The cursor position is
        // read back afterwards and moved to the text column.
        s_.IndiceSelecao = id_;
        MostraLocalizador(LocalizadorInstalado(), s_);
        grade_->SetFocus();
        grade_->GetActiveCell(linhaAtual_, colunaAtual_);
        grade_->SetActiveCell(linhaAtual_, 2);
        grade_->ShowActiveCell();
    });
    // The keys typed on after Alt+O are not part of the text stored before the rows move (the cell
    // in edit has them until the button acts): held until the rows are sorted, dropped when the
    // text was refused.
    AcaoQueSegue(ordenar_, [this] { return Ordena(); });
    connect(imprimir_, &QPushButton::clicked, this, &CadastroSis::Imprime);
    connect(fechar_, &QPushButton::clicked, this, &CadastroSis::Fecha);
    AoDeixar(registro_, [this] { ValidaRegistro(); });
    connect(grade_, &GradePlanilha::StartEditEvent, this, &CadastroSis::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &CadastroSis::AoTerminarEdicao);
    // A cancelled edit does not pass through AoTerminarEdicao. Without this reset AoTeclar would
    // go on believing a cell is open and ignore the case key.
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::DblClick, this, &CadastroSis::AoDuploClique);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &CadastroSis::AoTeclar);
    connect(grade_, &GradePlanilha::SelChange, this, &CadastroSis::AoMudarSelecao);
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long x, long y) {
        if (botao != 2 || modoEdicao_) return;
        int linha = 0, coluna = 0;
        grade_->TwipsToRC(x, y, linha, coluna);
        // A press above the first row or below the last counts as one on the nearest row: 0
        // becomes 1, and anything past the end becomes kLinhas.
        linha = std::clamp(linha, 1, kLinhas);
        grade_->SetActiveCell(linha, 2);
        Seleciona();
    });

    Carrega();
    FiltraTeclas();
    // Lets eventFilter see Enter in the code box, where it means "go to this code".
    registro_->installEventFilter(this);
}

void CadastroSis::Carrega() {
    impressao_ = s_.AbertoParaImpressao;
    // Printing wins over editing: with both session flags set, modoEdicao_ is false. With neither
    // set the window is there to pick, and only then is the select button visible.
    modoEdicao_ = s_.AbertoParaEdicao && !impressao_;
    imprimir_->setVisible(impressao_);
    localizar_->setVisible(!impressao_);
    selecionar_->setVisible(!impressao_ && !s_.AbertoParaEdicao);
    // Starts empty, so a result left by an earlier window is not taken for a pick made here.
    s_.RetornoSelecao.clear();
    id_ = s_.ModoFormulario;
    try {
        nivel_ = AcessoOpcao(s_, static_cast<int>(id_));
        planilha::Pasta& p = grade_->SS();
        p.SetMaxRow(kLinhas);
        p.SetMaxCol(2);
        p.SetColText(1, "Cdg");
        p.SetColText(2, "Descrição");
        p.SetColWidth(1, 600);
        p.SetColWidth(2, 6000);
        // Above level 1, or when opened to print, the texts are read-only. AoIniciarEdicao and
        // AoTeclar test the same two conditions for the edits that start by other ways.
        if (nivel_ > 1 || impressao_) {
            grade_->SetShowEditBar(false);
            grade_->SetAllowInCellEditing(false);
        }
        for (const CadastroSistema::Linha& l : cadastro_.LinhasIniciais()) {
            // At load the row number is the code itself: code 7 goes to row 7 and is shown as 007.
            p.SetTextRC(static_cast<int>(l.codigo), 1, ComZeros(l.codigo, 3));
            if (!l.texto.empty()) p.SetTextRC(static_cast<int>(l.codigo), 2, l.texto);
        }
        p.SetRowMode(!s_.Opcionais[6]);
        ordemAtual_ = 1;
        // Starts from the row Descarrega remembered for this register. An id outside the session's
        // table gives 0, and LinhaInicial turns the value into the starting row.
        linhaAtual_ = static_cast<int>(
            CadastroSistema::LinhaInicial(id_ >= 0 && id_ < static_cast<long>(s_.LinhaPorFormulario.size())
                                              ? s_.LinhaPorFormulario[static_cast<size_t>(id_)]
                                              : 0));
        colunaAtual_ = 2;
        // Row and code are interchangeable only here, before any sort; elsewhere the code is read
        // from the row.
        codigoAtual_ = linhaAtual_;
        registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
        CorLinhasPlanilha(*grade_, 1);
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        // The window is still being constructed and cannot be closed yet, so the failure is noted
        // and PrimeiraAtivacao rejects the dialog.
        fecharAoAtivar_ = true;
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        fecharAoAtivar_ = true;
    }
}

void CadastroSis::PrimeiraAtivacao() {
    if (fecharAoAtivar_) {
        done(QDialog::Rejected);
        return;
    }
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

// Leading zeros do not matter, as the text is read as decimal: 012 gives 12. A text that is no
// number gives 0, which is no valid code.
long CadastroSis::CodigoDaLinha(int linha) const {
    return std::atol(grade_->SS().TextRC(linha, 1).c_str());
}

// Looks for the code in column 1 because a sort may have moved it. A code outside 1 to kLinhas, or
// one not found, returns false and leaves the cursor where it was.
bool CadastroSis::VaiParaCodigo(long codigo) {
    if (codigo < 1 || codigo > kLinhas) return false;
    const std::string alvo = ComZeros(codigo, 3);
    for (int linha = 1; linha <= kLinhas; ++linha) {
        if (grade_->SS().TextRC(linha, 1) == alvo) {
            grade_->SetActiveCell(linha, colunaAtual_ > 0 ? colunaAtual_ : 2);
            // Called directly, so that codigoAtual_ and the code box are up to date when this
            // returns.
            AoMudarSelecao();
            return true;
        }
    }
    return false;
}

// Also depends on the modifiers AoTeclar saw with the last key: a state of 0 or 1 lets the edit
// start, a higher one refuses it. The text is kept as it was, for GravaTexto to receive beside the
// new one.
void CadastroSis::AoIniciarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // Column 1 holds the codes that every write reads: it is never typed in.
    if (ultimoShift_ > 1 || impressao_ || nivel_ > 1 || coluna != 2 || linha < 1 || linha > kLinhas) {
        cancela = true;
        return;
    }
    textoAnterior_ = texto.toStdString();
    emEdicao_ = true;
}

void CadastroSis::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    emEdicao_ = false;
    const long codigo = CodigoDaLinha(linha);
    if (codigo < 1) {
        cancela = true;
        return;
    }
    codigoAtual_ = codigo;
    // a text the grid then refuses (a formula it cannot take) is not written: the edit stays open
    // with it, and Esc leaves the register as the cell shows it
    const std::string final = cadastro_.GravaTexto(codigo, texto.toStdString(), textoAnterior_, [this](const std::string& t) {
        return grade_->AceitaEntrada(QString::fromStdString(t));
    });
    // The cell takes what GravaTexto returned, not the typed text, so grid and register agree.
    texto = QString::fromStdString(final);
}

// Column 0 is the row header: a double click there picks the row, if picking is offered. On a cell
// it starts an edit, which AoIniciarEdicao may still refuse.
void CadastroSis::AoDuploClique(int linha, int coluna) {
    if (coluna == 0 && linha >= 1 && linha <= kLinhas) {
        if (selecionar_->isVisible()) Seleciona();
        return;
    }
    if (linha >= 1 && coluna >= 1) grade_->StartEdit(false, false, false);
}

// Ctrl with the numeric plus steps the current text through five case conversions and stores each
// result directly, without opening the cell. The modifiers are recorded first, before any return,
// because AoIniciarEdicao relies on them for every key.
void CadastroSis::AoTeclar(int& codigo, int& shift) {
    ultimoShift_ = shift;
    if (emEdicao_ || !(shift & CtrlBit) || codigo != kTeclaMaisNumerico) return;
    if (impressao_ || nivel_ > 1) return;
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    const std::string texto = grade_->SS().TextRC(linha, 2);
    if (texto.empty()) return;
    // Runs 1, 2, 3, 4, 5 and back to 1: from 0 it gives 0 % 5 + 1 = 1, and from 5 again 1.
    // AoMudarSelecao sets it to 0, so each newly selected row begins with the first conversion.
    tipoCaixa_ = tipoCaixa_ % 5 + 1;
    const std::string novo = ConverteCaixa(texto, tipoCaixa_);
    // A conversion that changes nothing is not written, though the step counts: the next press
    // goes on to the following one.
    if (novo != texto) {
        const long cod = CodigoDaLinha(linha);
        grade_->SS().SetTextRC(linha, 2, cadastro_.GravaTextoConvertido(cod, novo, texto));
    }
    codigo = 0;
}

void CadastroSis::AoMudarSelecao() {
    grade_->GetActiveCell(linhaAtual_, colunaAtual_);
    codigoAtual_ = CodigoDaLinha(linhaAtual_);
    registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
    tipoCaixa_ = 0;
}

// Goes to the code typed in the box, then rewrites the box from the cursor: 12 becomes 012.
// Letters read as 0, which is out of range, so the box returns to the current code and takes the
// focus back.
bool CadastroSis::ValidaRegistro() {
    const long codigo = std::atol(registro_->text().trimmed().toStdString().c_str());
    const bool achou = VaiParaCodigo(codigo);
    if (!achou) registro_->setFocus();
    registro_->setText(QString::fromStdString(ComZeros(codigoAtual_, 3)));
    registro_->selectAll();
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    grade_->ShowActiveCell();
    return achou;
}

// Copies code and text of every row, sorts the copies and writes them back, each text staying with
// its code. The result tells AcaoQueSegue whether the held keys may go on to the grid.
bool CadastroSis::Ordena() {
    // the rows move: the text being typed goes to its own row first
    if (!EncerraEdicaoParaComando(grade_)) return false;
    planilha::Pasta& p = grade_->SS();
    // The cursor follows the code, not the row: if code 012 moves from row 12 to row 3, row 3
    // becomes current. Row 1 is the fallback when the code is not found.
    const long lembrado = CodigoDaLinha(linhaAtual_);
    std::vector<CadastroSistema::Linha> linhas;
    linhas.reserve(kLinhas);
    for (int linha = 1; linha <= kLinhas; ++linha) linhas.push_back({CodigoDaLinha(linha), p.TextRC(linha, 2)});
    CadastroSistema::Ordena(linhas, ordemAtual_);
    p.SetRepaint(false);
    for (int linha = 1; linha <= kLinhas; ++linha) {
        const auto& l = linhas[static_cast<size_t>(linha - 1)];
        p.SetTextRC(linha, 1, ComZeros(l.codigo, 3));
        p.SetTextRC(linha, 2, l.texto);
    }
    p.SetRepaint(true);
    if (!VaiParaCodigo(lembrado)) {
        grade_->SetActiveCell(1, 2);
        AoMudarSelecao();
    }
    grade_->SetActiveCell(linhaAtual_, 2);
    grade_->ShowActiveCell();
    // typing goes on in the record, whichever road pressed the button (its focus, the pointer)
    grade_->SetFocus();
    return true;
}

// Prints only the rows that have text and does nothing when every text is empty. Blank rows are
// hidden just for the print and all shown again afterwards, with repainting off so the screen does
// not flicker through the steps.
void CadastroSis::Imprime() {
    planilha::Pasta& p = grade_->SS();
    bool algum = false;
    for (int linha = 1; linha <= kLinhas && !algum; ++linha) algum = !p.TextRC(linha, 2).empty();
    if (!algum) return;
    p.SetPrintHeader("&B&12" + cadastro_.Legenda());
    ExpandeCabecalhoRodape(s_, 1, p);
    p.SetRepaint(false);
    for (int linha = 1; linha <= kLinhas; ++linha)
        if (p.TextRC(linha, 2).find_first_not_of(' ') == std::string::npos) p.SetRowHidden(linha, true);
    p.SetSelection(1, 1, kLinhas, 2);
    p.SetPrintAreaFromSelection();
    grade_->FilePrint(true);
    QApplication::processEvents();
    p.SetRowHidden(1, kLinhas, false);
    // The print area was set by selecting the whole table, so the selection is brought back to a
    // single cell.
    grade_->SetSelection(linhaAtual_, 2, linhaAtual_, 2);
    grade_->SetActiveCell(linhaAtual_, 2);
    grade_->ShowActiveCell();
    p.SetRepaint(true);
}

void CadastroSis::Seleciona() {
    // the texts' rule takes any text: only the grid refuses one
    if (!EncerraEdicaoParaComando(grade_)) return;
    // Alt+S leaves the code box as a click does: the code typed there is gone to first.
    if (RecusaAoDeixar(s_, selecionar_)) return;
    QApplication::processEvents();
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    // Too many rows for one pick: a message is shown and the window stays open with the selection
    // as it is.
    if (quantidade > CadastroSistema::kMaxSelecao) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1350);
        return;
    }
    std::vector<CadastroSistema::Linha> linhas;
    // QtdFaixas is the index of the last range, not their number, and both ends of a range count.
    // Ranges 2 to 4 and 9 to 9 come with QtdFaixas 1 and give four lines.
    for (int f = 0; f <= sel.QtdFaixas; ++f)
        for (int linha = sel.FaixaInicio[static_cast<size_t>(f)]; linha <= sel.FaixaFim[static_cast<size_t>(f)]; ++linha)
            linhas.push_back({CodigoDaLinha(linha), grade_->SS().TextRC(linha, 2)});
    // A pick that is not accepted leaves the window open.
    if (!cadastro_.Seleciona(linhas)) return;
    done(QDialog::Accepted);
}

bool CadastroSis::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao();
        // Enter in the code box goes to the code and, outside edit mode, picks it at once. In the
        // grid it picks only when no cell is open; during an edit it passes on, so it can end the
        // edit.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier) {
            if (o == registro_) {
                if (ValidaRegistro() && !modoEdicao_) Seleciona();
                return true;
            }
            if (!editando && !modoEdicao_) {
                Seleciona();
                return true;
            }
        }
        if (TeclaDaJanela(k)) return true;
    }
    return JanelaSeletor::eventFilter(o, e);
}

void CadastroSis::Fecha() {
    cadastro_.Fecha();
    close();  // the text typed in the open cell is stored first (done)
}

void CadastroSis::FechaPelaTecla() { Fecha(); }

// However the window closes ("Fechar", Alt+F, the title bar, a pick), the text typed in the open
// cell is written as Enter writes it.
void CadastroSis::done(int r) {
    if (!EncerraEdicaoParaComando(grade_)) return;  // the texts' rule takes any text
    JanelaSeletor::done(r);
}

// Remembers the cursor's row for this register in the session, where the next Carrega finds it.
// The range test matches the one made there.
void CadastroSis::Descarrega() {
    if (id_ >= 0 && id_ < static_cast<long>(s_.LinhaPorFormulario.size()))
        s_.LinhaPorFormulario[static_cast<size_t>(id_)] = linhaAtual_;
}

void MostraCadastroSis(Sessao& sessao, QWidget* dono) {
    CadastroSis janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
