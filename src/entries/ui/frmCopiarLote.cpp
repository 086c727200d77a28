/*
 * Shows a dialog that copies batches of the current month to another month, under numbers the user
 * can change. linhas_ holds the source, destination and status of each copy, and the grid is only
 * its picture: AoTerminarEdicao takes a typed number into linhas_, and MostraLinhas writes linhas_
 * back to the cells. Verifica and Executa first end the open edit, then hand the rows to
 * VerificaCopia or ExecutaCopia and redraw the grid with the outcome. Executa does not call
 * Verifica, and the dialog is accepted only when the copy reports Copiou.
 */
#include "entries/ui/frmCopiarLote.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Datas.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

namespace {
constexpr int kColOrigem = 1;
constexpr int kColSeta = 2;
constexpr int kColDestino = 3;
constexpr int kColStatus = 4;
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

frmCopiarLote::frmCopiarLote(Sessao& sessao, const std::vector<std::pair<int, std::string>>& selecionados,
                             QWidget* pai)
    : QDialog(pai), s_(sessao), linhas_(LinhasCopia(selecionados)) {
    setWindowTitle(QStringLiteral("Copiar Capa de Lote / Lançamentos"));
    setObjectName(QStringLiteral("frmCopiarLote"));
    // while a cell is being typed every key is the grid's, F10 too
    IgnoraTeclasEmEdicao(this);

    auto* caixaOrigem = new QGroupBox(QStringLiteral("Mês Origem"), this);
    auto* lblMes = new QLabel(Q(NomeMes(s_.MesAtual, 9, &s_.NomesMeses)).trimmed(), caixaOrigem);
    lblMes->setObjectName(QStringLiteral("lblMes"));
    (new QHBoxLayout(caixaOrigem))->addWidget(lblMes);
    auto* lblAno = new QLabel(QStringLiteral("<-- %1 -->").arg(s_.AnoAtual), this);
    lblAno->setObjectName(QStringLiteral("lblAno"));

    auto* rotuloMes = new QLabel(QStringLiteral("&Mês Destino"), this);
    cmbMes_ = new QComboBox(this);
    cmbMes_->setObjectName(QStringLiteral("cmbMes"));
    rotuloMes->setBuddy(cmbMes_);
    for (int m : MesesDestino(s_.MesAtual)) cmbMes_->addItem(Q(NomeMes(m, 20, &s_.NomesMeses)).trimmed(), m);
    // The initial month has to be one of those listed: findData gives -1 for another, which leaves
    // nothing selected, and Mes() would then return 0.
    cmbMes_->setCurrentIndex(cmbMes_->findData(MesDestinoInicial(s_.MesAtual)));

    auto* opcoes = new QGroupBox(QStringLiteral("Opções"), this);
    chkOpcao_ = new QCheckBox(QStringLiteral("&Copiar somente a descrição da Capa de Lote."), opcoes);
    chkOpcao_->setObjectName(QStringLiteral("chkOpcao"));
    (new QHBoxLayout(opcoes))->addWidget(chkOpcao_);

    grade_ = new GradePlanilha(this);
    planilha::Pasta& g = grade_->SS();
    g.SetMaxCol(4);
    g.SetColText(kColOrigem, "De Lote");
    g.SetColText(kColSeta, " ");
    g.SetColText(kColDestino, "Para Lote");
    g.SetColText(kColStatus, "Status");
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(true);
    g.SetRowMode(false);
    MostraLinhas();

    ssCheck_ = new QPushButton(QStringLiteral("&Verificar"), this);
    ssCheck_->setObjectName(QStringLiteral("ssCheck"));
    ssExecutar_ = new QPushButton(QStringLiteral("&Executar"), this);
    ssExecutar_->setObjectName(QStringLiteral("ssExecutar"));
    ssFechar_ = new QPushButton(this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    // QDialog makes its push buttons auto-default; without this an Enter could press one and start
    // a check or a copy.
    for (auto* b : {ssCheck_, ssExecutar_, ssFechar_}) b->setAutoDefault(false);
    picProgress_ = new QProgressBar(this);
    picProgress_->setTextVisible(true);
    picProgress_->hide();

    auto* topo = new QHBoxLayout;
    topo->addWidget(caixaOrigem);
    topo->addWidget(lblAno);
    topo->addWidget(rotuloMes);
    topo->addWidget(cmbMes_);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ssCheck_);
    botoes->addWidget(ssExecutar_);
    botoes->addWidget(ssFechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(opcoes);
    auto* moldura = new MolduraFoco(grade_, this);
    moldura->AtalhoZ(grade_->Visao());
    raiz->addWidget(moldura, 1);
    raiz->addWidget(picProgress_);
    raiz->addLayout(botoes);
    resize(520, 420);

    connect(grade_, &GradePlanilha::StartEditEvent, this, &frmCopiarLote::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &frmCopiarLote::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::LostFocus, this, [this] { grade_->EndEdit(); });
    connect(ssCheck_, &QPushButton::clicked, this, [this] { Verifica(); });
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        grade_->CancelEdit();
        reject();
    });
    grade_->InstalaFiltroTeclas(this);
}

void frmCopiarLote::MostraLinhas() {
    planilha::Pasta& g = grade_->SS();
    g.SetMaxRow(static_cast<int>(linhas_.size()));
    for (size_t i = 0; i < linhas_.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.SetNumberRC(r, kColOrigem, linhas_[i].Origem);
        g.SetTextRC(r, kColSeta, "→");
        g.SetNumberRC(r, kColDestino, linhas_[i].Destino);
        g.SetTextRC(r, kColStatus, linhas_[i].Status);
    }
    // Number format and bold apply to the current selection, so each column is selected before it
    // is formatted; 7 is shown as 007. With no rows the range would run from 1 to 0, hence the
    // test. The last selection goes back to the first cell.
    if (!linhas_.empty()) {
        g.SetSelection(1, kColOrigem, static_cast<int>(linhas_.size()), kColOrigem);
        g.SetNumberFormat("000");
        g.SetSelection(1, kColDestino, static_cast<int>(linhas_.size()), kColDestino);
        g.SetNumberFormat("000");
        g.SetSelection(1, kColStatus, static_cast<int>(linhas_.size()), kColStatus);
        g.SetFontBold(true);
        g.SetSelection(1, kColOrigem, 1, kColOrigem);
    }
}

int frmCopiarLote::Mes() const { return cmbMes_->currentData().toInt(); }

void frmCopiarLote::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first showing places the cursor; a window shown again keeps the cell where the user
    // left it.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    grade_->SetActiveCell(1, kColOrigem);
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

// Only the destination number of an existing row can be typed; setting cancela refuses the edit
// anywhere else.
void frmCopiarLote::AoIniciarEdicao(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    if (coluna != kColDestino || linha < 1 || linha > static_cast<int>(linhas_.size())) cancela = true;
}

void frmCopiarLote::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // Set before the row test so that the grid does not write the raw text itself; the cell gets
    // the number DestinoDigitado returned.
    cancela = true;
    if (linha < 1 || linha > static_cast<int>(linhas_.size())) return;
    LinhaCopia& l = linhas_[static_cast<size_t>(linha - 1)];
    l.Destino = DestinoDigitado(texto.toStdString(), l.Origem);
    // The old status spoke of the old number, so it is emptied in both the row and the cell.
    l.Status.clear();
    grade_->SS().SetNumberRC(linha, kColDestino, l.Destino);
    grade_->SS().SetTextRC(linha, kColStatus, "");
}

bool frmCopiarLote::Verifica() {
    // Ending the edit runs AoTerminarEdicao, so a number still being typed is the one checked, not
    // the one before it.
    grade_->EndEdit();
    bool ok = false;
    try {
        ok = VerificaCopia(s_, Mes(), chkOpcao_->isChecked(), linhas_);
    } catch (const std::exception& e) {
        // A failure is logged and answered as false here, since Qt does not support exceptions
        // thrown out of an event handler. The grid is redrawn after it all the same.
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        ok = false;
    }
    MostraLinhas();
    return ok;
}

void frmCopiarLote::Executa() {
    grade_->EndEdit();
    if (linhas_.empty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    picProgress_->setValue(0);
    picProgress_->setFormat(QStringLiteral("."));
    picProgress_->show();
    QElapsedTimer cadencia;
    cadencia.start();
    // Redraws at most once every 50 ms: a report at 20 ms is dropped, one at 60 ms is drawn and
    // restarts the clock, so the next waits until 110 ms. cadencia is captured by reference, so
    // the callback must not outlive this call.
    const ProgressoCopia progresso = [this, &cadencia](int percentual, const std::string& texto) {
        if (cadencia.elapsed() < 50) return;
        cadencia.restart();
        picProgress_->setValue(percentual);
        picProgress_->setFormat(Q(texto));
        // Lets the bar repaint during the copy while clicks and keys wait in the queue, so they
        // cannot start a second copy inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const ResultadoCopia r = ExecutaCopia(s_, Mes(), chkOpcao_->isChecked(), linhas_, progresso);
    QApplication::restoreOverrideCursor();
    picProgress_->hide();
    MostraLinhas();
    if (r.Copiou) accept();
}

bool frmCopiarLote::eventFilter(QObject* o, QEvent* e) {
    // The grid takes the buttons' access keys as its own keys: they are claimed from the
    // shortcut system and pressed here.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting the ShortcutOverride makes Qt deliver the key as a plain KeyPress, which then
        // clicks the button. The keypad flag is masked out, but Alt+Shift+V does not match. This
        // works during an edit too, as Verifica and Executa end it themselves.
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && (k->key() == Qt::Key_V || k->key() == Qt::Key_E)) {
            if (e->type() == QEvent::ShortcutOverride) e->accept();
            else (k->key() == Qt::Key_V ? ssCheck_ : ssExecutar_)->click();
            return true;
        }
    }
    // With a cell in edit Esc and Alt+F are not taken here, so Esc can end the edit without
    // closing the dialog; otherwise either one closes it.
    if (e->type() == QEvent::KeyPress && !grade_->EmEdicao()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto m = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Escape && m == Qt::NoModifier) || (k->key() == Qt::Key_F && m == Qt::AltModifier)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace ledra::ui
