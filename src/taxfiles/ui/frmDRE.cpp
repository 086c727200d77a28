/*
 * Lets a person assign DRE codes to accounts and shows the statement calculated from them. One
 * grid carries both views: sheet 1 is the definition, where row r shows contas_[r - 1], and sheet
 * 2 is the statement, which Executa rebuilds each time. Edits go through InicioEdicao and
 * FimEdicao into contas_, which Executa and Grava read, so both end a pending edit first.
 * modificado_, nivelAcesso_ and nulo_ decide what may be edited and stored, and
 * visaoDemonstrativo_ tells which view is on. Closing passes through done, which asks about codes
 * not yet stored.
 */
#include "taxfiles/ui/frmDRE.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <optional>

#include "core/Direitos.h"
#include "models/ExecucaoRelatorio.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/frmLocalizar.h"

namespace ledra::ui {

namespace {

constexpr int32_t kAzul = 0xFF0000, kMarinho = 0x800000, kVerde = 0x8000, kCinzaClaro = 0xE0E0E0, kCinza = 0x808080,
                  kBranco = 0xFFFFFF;
const char* const kRotuloSalvar = "Salvar informações:      ";
// Definition sheet columns, and the working columns that the statement and the saving read.
constexpr int ColCodigo = 4, ColTipo = 9, ColInterno = 10, ColReduzido = 11, ColValor = 12;

QString Q(const std::string& t) { return QString::fromStdString(t); }
// The low byte is red, then green, then blue: 0xFF0000 gives pure blue.
QColor CorWindows(unsigned c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Without a message service nothing is shown and the answer is 0.
int Mostra(Sessao& s, int n) { return s.Mensagens ? s.Mensagens->MostraMensagem(n) : 0; }

}  // namespace

frmDRE::frmDRE(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("frmDRE"));
    setWindowTitle(QStringLiteral("Demonstrativo do Resultado do Exercício ") + QString::number(s_.AnoAtual));

    arvore_ = new QTreeWidget(this);
    arvore_->setHeaderHidden(true);
    grade_ = new GradePlanilha(this);
    ssExecutar_ = new QPushButton(QStringLiteral("&Visualizar"), this);
    ssExecutar_->setToolTip(QStringLiteral("Monta o DRE para utilização no IN-787"));
    ssImprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    ssLocalizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    ssGravar_ = new QPushButton(QStringLiteral("&Gravar"), this);
    ssGravar_->setToolTip(QStringLiteral("Grava os códigos digitados"));
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // Otherwise Enter in the dialog could press one of these buttons.
    for (auto* b : {ssExecutar_, ssImprimir_, ssLocalizar_, ssGravar_, ssFechar_}) b->setAutoDefault(false);

    picSalvar_ = new QWidget(this);
    lblSalvar_ = new QLabel(QString::fromUtf8(kRotuloSalvar), picSalvar_);
    cmdPasta_ = new QToolButton(picSalvar_);
    cmdPasta_->setCheckable(true);
    cmdPasta_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdPasta_->setToolTip(QStringLiteral("Salvar informações para IN 787"));
    txtSalvar_ = new QLineEdit(picSalvar_);
    auto* painel = new QHBoxLayout(picSalvar_);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(lblSalvar_);
    painel->addWidget(cmdPasta_);
    painel->addWidget(txtSalvar_, 1);
    // Hidden until Executa has a statement whose check succeeded.
    picSalvar_->setVisible(false);

    auto* centro = new QHBoxLayout;
    centro->addWidget(arvore_, 2);
    centro->addWidget(grade_, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ssExecutar_);
    botoes->addWidget(ssImprimir_);
    botoes->addWidget(picSalvar_, 1);
    botoes->addStretch();
    botoes->addWidget(ssLocalizar_);
    botoes->addWidget(ssGravar_);
    botoes->addWidget(ssFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(centro, 1);
    principal->addLayout(botoes);
    resize(840, 560);

    // Both sheets are filled before the grid's signals are connected, so loading does not run the
    // edit and selection handlers below.
    MontaArvore();
    Carrega();

    grade_->InstalaFiltroTeclas(this);
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString& t, bool& c) { InicioEdicao(t, c); });
    connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& t, bool& c) { FimEdicao(t, c); });
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] {
        editando_ = false;
        // the code given up: Gravar is offered again only for what was changed before
        ssGravar_->setEnabled(modificado_ && nivelAcesso_ == 1);
    });
    connect(grade_, &GradePlanilha::KeyDownEvent, this, [this](int& k, int& sh) { Tecla(k, sh); });
    // The active cell is recorded at each selection change, and GotFocus uses the record to put
    // the cursor back after the focus has been elsewhere.
    connect(grade_, &GradePlanilha::SelChange, this, [this] { grade_->GetActiveCell(linhaAtual_, colunaAtual_); });
    connect(grade_, &GradePlanilha::GotFocus, this, [this] {
        // A row or column below 1 names no cell, so the grid is left as it is.
        if (linhaAtual_ >= 1 && colunaAtual_ >= 1) grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    });
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(ssImprimir_, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(ssLocalizar_, &QPushButton::clicked, this, [this] { Localiza(); });
    // The keys typed on after Alt+G are not part of the codes stored (the cell in edit has them
    // until the button acts): held until the save is over, dropped when it was refused.
    AcaoQueSegue(ssGravar_, [this] { return Grava(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] { FechaClique(); });
    connect(cmdPasta_, &QToolButton::clicked, this, [this] { SalvaArquivo(); });
}

frmDRE::~frmDRE() = default;

void frmDRE::MontaArvore() {
    std::map<std::string, QTreeWidgetItem*> nos;
    for (const NoArvoreDRE& n : NosArvoreDRE()) {
        // A parent has to come before its children in NosArvoreDRE: looking up a key not yet seen
        // would yield a null parent, and the item would not appear in the tree.
        QTreeWidgetItem* item = n.pai.empty() ? new QTreeWidgetItem(arvore_) : new QTreeWidgetItem(nos[n.pai]);
        item->setText(0, Q(n.texto));
        item->setData(0, Qt::UserRole, Q(n.chave));
        // Zero means the default colour.
        if (n.cor) item->setForeground(0, CorWindows(n.cor));
        if (n.negrito) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        nos[n.chave] = item;
    }
}

void frmDRE::Carrega() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Level 1 is the one that may edit and store; other levels can look and build the statement.
    nivelAcesso_ = AcessoOpcao(s_, kId);
    planilha::Pasta& p = grade_->SS();
    // Painting stays off until the sheets are filled.
    p.SetRepaint(false);
    p.SetNumSheets(2);
    // the statement sheet: headings, amount formats, the print header and footer
    p.SetSheet(2);
    // the sheets hold their working columns too (hidden): the view shows every column up to them
    p.SetMaxCol(ColValor);
    const char* const titulos2[] = {"DRE", "D/C", "Conta", "Descrição", "Valor", "Calculado"};
    for (int c = 1; c <= 6; ++c) p.SetColText(c, titulos2[c - 1]);
    // Executa writes the sign, the nature and the key of each line into columns 9, 11 and 12; they
    // are kept but not shown.
    p.SetColHidden(8, 12, true);
    p.SetPrintHeader("&11&B{E004} - CNPJ {E017}\r\n&11&BDEMONSTRATIVO DO RESULTADO DO EXERCÍCIO {G017}");
    p.SetPrintFooter("Página &P / &N");
    p.SetRowMode(true);
    // the definition sheet
    p.SetSheet(1);
    p.SetMaxCol(ColValor);
    const char* const titulos1[] = {"Nat", "Conta", "Descrição", "DRE"};
    for (int c = 1; c <= 4; ++c) p.SetColText(c, titulos1[c - 1]);
    // the working columns stay out of sight and out of the edits
    p.SetColHidden(5, ColValor, true);
    p.SetRowMode(true);
    grade_->SetShowEditBar(false);

    try {
        // A load that throws is logged and leaves contas_ empty, so the window goes on as one
        // without accounts.
        contas_ = CarregaContasDRE(s_, nulo_, modificado_);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    const int n = static_cast<int>(contas_.size());
    // Row and account stay in step, row 1 with contas_[0]. FimEdicao depends on it when it turns
    // selected rows into accounts, so rows must not be moved without moving contas_ too.
    for (int r = 1; r <= n; ++r) {
        const ContaDRE& c = contas_[static_cast<size_t>(r - 1)];
        FormataLinha(r, c);
        p.SetTextRC(r, 1, c.natureza);
        p.SetTextRC(r, 2, c.conta);
        p.SetTextRC(r, 3, c.descricao);
        p.SetTextRC(r, ColCodigo, c.codigo);
        p.SetTextRC(r, ColTipo, c.tipo);
        p.SetNumberRC(r, ColInterno, double(c.codigoInterno));
        p.SetTextRC(r, ColReduzido, c.reduzido);
        p.SetNumberRC(r, ColValor, c.valor);
    }
    QApplication::restoreOverrideCursor();
    // The window still opens, but with building, searching, tree and grid closed. InicioEdicao and
    // Grava test nulo_ again on their own.
    if (nulo_) {
        Mostra(s_, 1004);
        ssExecutar_->setEnabled(false);
        ssLocalizar_->setEnabled(false);
        grade_->setEnabled(false);
        arvore_->setEnabled(false);
    }
    vazio_ = n == 0;
    p.SetMaxRow(n);
    if (n > 0) p.SetColWidthAuto(1, 2, n, 2, true);
    p.SetRepaint(true);
    const long lembrada = s_.LinhaPorFormulario[kId];
    // The row remembered in the session may no longer exist: 40 with 25 accounts falls back to row
    // 1.
    linhaAtual_ = lembrada < 1 || lembrada > n ? 1 : static_cast<int>(lembrada);
    // The access level is not considered here; showEvent closes the button for the levels that may
    // not store.
    ssGravar_->setEnabled(modificado_);
    ssImprimir_->setEnabled(false);
}

// Rows of type "S" get a coloured font. Those whose account is a single character are also set off
// as headings, with bold type, shading, a border and more height.
void frmDRE::FormataLinha(int linha, const ContaDRE& c) {
    planilha::Pasta& p = grade_->SS();
    if (c.tipo != "S") return;  // analytic: black, regular
    const bool topo = c.conta.size() == 1;
    // Measured on the next row, which Carrega has not formatted yet and which therefore still has
    // its ordinary height. A height of 16 becomes 16 + 16 / 4 = 20.
    const int altura = p.RowHeight(linha + 1);
    p.AplicaEstilo(1, {linha, 1, linha, ColCodigo}, [&](planilha::Estilo& e) {
        e.corFonte = topo ? kMarinho : kAzul;
        if (!topo) return;
        e.negrito = true;
        e.padrao = 1;
        e.corFrente = kCinzaClaro;
        e.corFundo = kBranco;
        e.superior = e.inferior = {1, kCinza};
    });
    if (!topo) return;
    // The left and right edges go on the outer cells alone, so the heading row is framed as a
    // whole and not cell by cell.
    p.AplicaEstilo(1, {linha, 1, linha, 1}, [](planilha::Estilo& e) { e.esquerda = {1, kCinza}; });
    p.AplicaEstilo(1, {linha, ColCodigo, linha, ColCodigo}, [](planilha::Estilo& e) { e.direita = {1, kCinza}; });
    p.SetRowHeight(linha, altura + altura / 4);
}

void frmDRE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the messages and the first cursor position belong to
    // the first time.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    if (vazio_) {
        // Lets the window paint before the message covers it.
        QApplication::processEvents();
        Mostra(s_, 1127);
        grade_->SS().SetMaxRow(1);
        // The sheet keeps one row, and zero height makes it look empty.
        grade_->SS().SetRowHeight(1, 0);
        grade_->setEnabled(false);
        return;
    }
    if (nivelAcesso_ != 1) {
        ssGravar_->setEnabled(false);
        grade_->SetAllowInCellEditing(false);
    }
    if (QTreeWidgetItem* i = arvore_->currentItem()) i->setExpanded(false);
    colunaAtual_ = ColCodigo;
    // The grid was disabled by Carrega and cannot take the focus.
    if (nulo_) {
        ssFechar_->setFocus();
        return;
    }
    grade_->SetActiveCell(linhaAtual_, ColCodigo);
    grade_->ShowActiveCell();
    grade_->setFocus();
}

// Both are needed: FimEdicao clears editando_ even when it refuses a code, while the grid may
// still have the cell in edit.
bool frmDRE::Editando() const { return editando_ || grade_->EmEdicao(); }

void frmDRE::InicioEdicao(QString&, bool& cancela) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // The code column of the definition sheet is the one place where typing is allowed, and only
    // with access level 1.
    if (visaoDemonstrativo_ || grade_->SS().Sheet() != 1 || c != ColCodigo || nivelAcesso_ != 1 || nulo_) {
        cancela = true;
        return;
    }
    editando_ = true;
    // A code being typed is a change to store: Gravar (Alt+G) takes it as Enter would, so the
    // person need not end the edit first.
    ssGravar_->setEnabled(true);
}

// Takes the typed code into contas_ for every selected row. The text parameter goes back to the
// grid as the content of the edited cell, and cancela refuses the edit.
void frmDRE::FimEdicao(QString& texto, bool& cancela) {
    editando_ = false;
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    if (c != ColCodigo) return;
    bool plano = false;
    // No value means the text is not an acceptable code; nothing in contas_ has been touched by
    // then.
    const std::optional<std::string> codigo = NormalizaCodigoDRE(texto.toStdString(), plano);
    if (!codigo) {
        cancela = true;  // the cell keeps what it had
        grade_->RecusaEdicao();
        return;
    }
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    std::vector<FaixaLinhas> faixas;
    // QtdFaixas is the last index, not a count: 0 means one range. If there is none, the edited
    // row stands in for the selection.
    for (int i = 0; i <= sel.QtdFaixas; ++i)
        faixas.push_back({sel.FaixaInicio[static_cast<size_t>(i)], sel.FaixaFim[static_cast<size_t>(i)]});
    if (faixas.empty()) faixas.push_back({r, r});
    const std::string celula = AplicaCodigoDRE(contas_, faixas, *codigo, plano, r);
    planilha::Pasta& p = grade_->SS();
    // Ranges are cut to the existing accounts: with 30 accounts, rows 0 to 500 become 1 to 30. Row
    // r is skipped because its text returns through the parameter while the grid is still ending
    // that edit.
    for (const FaixaLinhas& f : faixas)
        for (int l = std::max(1, f.primeira); l <= std::min(f.ultima, int(contas_.size())); ++l)
            if (l != r) p.SetTextRC(l, ColCodigo, contas_[static_cast<size_t>(l - 1)].codigo);
    texto = Q(celula);
    modificado_ = true;
    ssGravar_->setEnabled(nivelAcesso_ == 1);
}

// Ctrl with a digit jumps to the first row whose reduced code is that digit followed by four
// zeros: Ctrl+3 looks for "30000". Ctrl must be the sole modifier, and an edit in progress keeps
// its keys.
void frmDRE::Tecla(int& codigo, int& shift) {
    if (Editando() || shift != CtrlBit || codigo < '1' || codigo > '9') return;
    const std::string procurado = std::string(1, static_cast<char>(codigo)) + "0000";
    planilha::Pasta& p = grade_->SS();
    for (int r = 1; r <= p.MaxRow(); ++r)
        if (p.TextRC(r, ColReduzido) == procurado) {
            linhaAtual_ = r;
            grade_->SetActiveCell(linhaAtual_, colunaAtual_ < 1 ? 1 : colunaAtual_);
            grade_->ShowActiveCell();
            break;
        }
    // Zero tells the grid that the key was used, also when no row matched.
    codigo = 0;
}

// Switches the window between definition (true) and statement (false). The save panel goes back to
// its initial state both ways, so the result of an earlier save does not remain beside a new
// statement.
void frmDRE::AlternaVisao(bool definicao) {
    picSalvar_->setVisible(false);
    lblSalvar_->setText(QString::fromUtf8(kRotuloSalvar));
    lblSalvar_->setStyleSheet(QStringLiteral("color: #0000FF"));
    cmdPasta_->setVisible(true);
    cmdPasta_->setChecked(false);
    ssExecutar_->setEnabled(definicao);
    ssLocalizar_->setEnabled(definicao);
    arvore_->setEnabled(definicao);
    ssImprimir_->setEnabled(!definicao);
    // Going back to the definition offers the save again only if changes are waiting and the level
    // allows it.
    ssGravar_->setEnabled(definicao && modificado_ && nivelAcesso_ == 1);
    QApplication::processEvents();
    // The statement takes the tree's place; the definition gets it back.
    arvore_->setVisible(definicao);
    // The change to sheet 2 is left to Executa, which makes it with painting turned off.
    if (definicao) grade_->SS().SetSheet(1);
    visaoDemonstrativo_ = !definicao;
}

void frmDRE::Executa() {
    // the statement is built with the code being typed, taken as Enter takes it; a code refused
    // keeps the cell in edit with its text, and nothing is built
    if (!grade_->EncerraParaFerramenta()) return;
    AlternaVisao(false);
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    p.SetSheet(2);
    // The previous statement may have been longer than the new one, so all its rows are cleared,
    // and at least one.
    const int antigas = std::max(p.MaxRow(), 1);
    p.ClearRange(1, 1, antigas, ColValor, 3);
    resultado_ = CalculaDRE(s_, contas_);
    if (resultado_.vazio) {
        p.SetRepaint(true);
        // Ends in done, so unsaved codes are still asked about before the window closes.
        reject();
        return;
    }
    const int n = static_cast<int>(resultado_.linhas.size());
    for (int i = 1; i <= n; ++i) {
        const LinhaDRE& x = resultado_.linhas[static_cast<size_t>(i - 1)];
        p.SetTextRC(i, 1, x.codigo);
        p.SetTextRC(i, 2, x.lado);
        p.SetTextRC(i, 3, x.conta);
        p.SetTextRC(i, 4, x.descricao);
        // A line without a value keeps its cells blank, which is different from showing zero.
        if (x.temValor) {
            p.SetNumberRC(i, 5, x.valor);
            p.SetNumberRC(i, 9, x.sinal);
        }
        if (x.temCalculado) p.SetNumberRC(i, 6, x.calculado);
        p.SetTextRC(i, 11, x.natureza);
        p.SetTextRC(i, 12, x.chave);
        p.AplicaEstilo(2, {i, 1, i, 7}, [&](planilha::Estilo& e) {
            e.negrito = x.negrito;
            e.corFonte = static_cast<int32_t>(x.cor);
        });
    }
    // At least one row is formatted, so the range stays valid for a statement without lines.
    p.AplicaEstilo(2, {1, 5, std::max(n, 1), 7}, [](planilha::Estilo& e) { e.formato = "#,##0.00"; });
    p.SetMaxRow(n);
    p.SetActiveCell(1, 1);
    p.SetRepaint(true);
    // The file panel is offered for a statement that checks, with the proposed path already filled
    // in and open to change.
    if (resultado_.confere) {
        txtSalvar_->setText(QString::fromStdString(resultado_.arquivo.string()));
        picSalvar_->setVisible(true);
    }
    QApplication::processEvents();
}

// Writes the lines of the last statement built, as held in resultado_, not what the grid shows.
// Blanks around the name are dropped, and an empty name gets message 204.
void frmDRE::SalvaArquivo() {
    const std::string nome = txtSalvar_->text().trimmed().toStdString();
    if (!nome.empty() && GravaArquivoDRE(s_, std::filesystem::path(nome), resultado_.linhas)) {
        lblSalvar_->setText(QStringLiteral("Gravação bem sucedida:"));
        lblSalvar_->setStyleSheet(QStringLiteral("color: #008000"));
    } else if (nome.empty() && s_.Mensagens) {
        s_.Mensagens->MostraMensagem(204, "Arquivo: \r\nNão foi possível abrí-lo...");
    }
    // The button goes away after one attempt, whatever came of it; AlternaVisao brings it back
    // when the view next changes.
    cmdPasta_->setChecked(false);
    cmdPasta_->setVisible(false);
}

// The answer goes to AcaoQueSegue, which holds the keys typed meanwhile: true lets them through,
// false drops them. A negative count from GravaCodigosDRE means failure and leaves modificado_
// set, so closing will still ask.
bool frmDRE::Grava() {
    if (!grade_->EncerraParaFerramenta()) return false;  // as Executa
    if (nivelAcesso_ != 1 || nulo_) return false;
    if (GravaCodigosDRE(s_, contas_) < 0) return false;  // not stored: the codes stay to be saved again
    modificado_ = false;
    ssGravar_->setEnabled(false);
    return true;
}

void frmDRE::Imprime() {
    planilha::Pasta& p = grade_->SS();
    ExpandeCabecalhoRodape(s_, 1, p, true);
    ExpandeCabecalhoRodape(s_, 2, p, true);
    // The active cell is noted before the preview and put back after it.
    int r = 0, c = 0;
    p.GetActiveCell(r, c);
    // Columns 1 to 7 leave the hidden working columns off the paper, and an empty sheet still
    // gives an area of one row.
    p.Impressao().area = planilha::Faixa{1, 1, std::max(p.MaxRow(), 1), 7};
    grade_->FilePrintPreview();
    p.SetActiveCell(r, c);
}

void frmDRE::Localiza() {
    s_.IndiceSelecao = kId;
    MostraLocalizar(this, *grade_, s_);
    grade_->setFocus();
}

// Works in two steps: from the statement it returns to the definition, and from the definition it
// closes.
void frmDRE::FechaClique() {
    // the code being typed is taken as Enter takes it before the window closes or goes back to
    // the definition; one its rule refuses keeps the cell in edit
    if (!EncerraEdicaoParaComando(grade_)) return;
    editando_ = false;
    if (nulo_) Mostra(s_, 1004);
    if (visaoDemonstrativo_) {
        AlternaVisao(true);
        grade_->setFocus();
        return;
    }
    // Leads to done, which may still keep the window open.
    close();
}

bool frmDRE::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Other modifier bits, such as the keypad's, are masked out so that they do not spoil the
        // comparisons.
        const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Swallowed during an edit, so F2 has no effect on the cell being typed in.
        if (k->key() == Qt::Key_F2 && Editando()) return true;
        // During an edit these keys are left to the cell. Outside one they close the window from
        // either view, whereas the close button goes back from the statement first.
        if (!Editando() && ((k->key() == Qt::Key_Escape && m == Qt::NoModifier) ||
                            (k->key() == Qt::Key_F && m == Qt::AltModifier))) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmDRE::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the dialog itself follow the same rules as those caught on their way to the
    // grid.
    if (!eventFilter(this, e)) QDialog::keyPressEvent(e);
}

// Escape, the close button and the title bar all end here, so the checks need to be made just
// once. Returning without calling QDialog::done keeps the window open.
void frmDRE::done(int r) {
    // the title bar's close, as "Fechar": the code being typed counts among the changes asked about
    if (!EncerraEdicaoParaComando(grade_)) return;
    // The question is asked only of someone who could have stored the changes; for other levels
    // the window simply closes.
    if (modificado_ && nivelAcesso_ == 1 && Mostra(s_, 98) == RespostaNao) return;  // the codes stay on screen
    QDialog::done(r);
}

void MostraFrmDRE(Sessao& sessao, QWidget* dono) {
    // Lives on the stack for the length of exec, so each opening loads the accounts anew.
    frmDRE janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
