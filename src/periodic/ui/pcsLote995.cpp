#include "periodic/ui/pcsLote995.h"

#include <QHBoxLayout>
#include <memory>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroSis.h"

namespace ledra::ui {

namespace {
constexpr int kModoDescricoes = 43;
}

pcsLote995::pcsLote995(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsLote995"));
    setWindowTitle(QStringLiteral("Lote 995 - Lançamentos após apuração"));
    setModal(true);
    s_.Confirmado = false;
    s_.ParametroForm = 0;

    acesso_.Verifica(s_, kComando);

    MontaGrade(std::make_shared<planilha::Pasta>());
    grade_->setObjectName(QStringLiteral("F1Book1"));
    moldura_->setObjectName(QStringLiteral("lblZ"));
    planilha::Pasta& g = grade_->SS();
    g.SetMaxCol(2);
    g.SetMaxRow(5);
    g.SetColWidth(1, 1500);
    g.SetColWidth(2, 4200);
    g.SetShowEditBar(false);
    g.SetAllowInCellEditing(!acesso_.Consulta());
    g.SetRowMode(false);
    const char* rotulos[] = {"Partida", "Nº do Lote", "Dia", "Valor", "Descritivo"};
    for (int r = 1; r <= 5; ++r) g.SetTextRC(r, 1, rotulos[r - 1]);
    g.AplicaEstilo(g.Sheet(), planilha::Faixa{2, 2, 2, 2}, [](planilha::Estilo& e) { e.formato = "00"; });
    g.AplicaEstilo(g.Sheet(), planilha::Faixa{3, 2, 3, 2}, [](planilha::Estilo& e) { e.formato = "0"; });
    g.AplicaEstilo(g.Sheet(), planilha::Faixa{4, 2, 4, 2}, [](planilha::Estilo& e) { e.formato = "#,##0.00"; });
    g.SetTextRC(1, 2, "Múltipla");
    g.SetNumberRC(2, 2, kLoteAposApuracao);

    capa_ = LeCapaLote995(s_);
    g.SetNumberRC(3, 2, capa_.Dia);
    g.SetNumberRC(4, 2, capa_.Valor);
    g.SetTextRC(5, 2, capa_.Descricao);

    ssOk_ = Botao(QStringLiteral("Ok"));
    ssOk_->setObjectName(QStringLiteral("ssOk"));
    ssInserir_ = Botao(QStringLiteral("&Inserir"));
    ssInserir_->setObjectName(QStringLiteral("ssInserir"));
    ssCancel_ = Botao(QStringLiteral("Cancelar"));
    ssCancel_->setObjectName(QStringLiteral("ssCancel"));
    ssOk_->setEnabled(capa_.Existe && !acesso_.Consulta());
    ssInserir_->setEnabled(!capa_.Existe && !acesso_.Consulta());
    ssOk_->setVisible(capa_.Existe);
    ssInserir_->setVisible(!capa_.Existe);
    connect(ssOk_, &QPushButton::clicked, this, [this] { Grava(); });
    // Alt+I presses the button a moment before it acts: the keys typed on meanwhile are not part of
    // the cover saved (the cell in edit has them until then). Held until the save is over, as
    // after Alt+K, which saves at once, then typed on in the reserved batches' list the window
    // closes to; dropped when nothing was saved. The window closes once the click is over: closed
    // within it, it would take the hold and the keys held with it.
    AcaoQueSegue(ssInserir_, [this] { return Grava(true); });
    connect(ssCancel_, &QPushButton::clicked, this, &pcsLote995::reject);

    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString&, bool& cancela) {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        if (acesso_.Consulta() || r < 3 || c != 2) {
            cancela = true;
            return;
        }
        emEdicao_ = true;
    });
    connect(grade_, &GradePlanilha::EndEditEvent, this, &pcsLote995::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        if (emEdicao_) grade_->EndEdit();
    });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int r, int c) {
        if (r >= 3 && c == 2 && !acesso_.Consulta()) grade_->StartEdit(false, false, true);
    });
    connect(grade_, &GradePlanilha::GridEvent20, this, [this](int r, int c) {
        if (r == 5 && c == 2) EscolheDescritivo();
    });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ssOk_);
    botoes->addWidget(ssInserir_);
    botoes->addWidget(ssCancel_);
    auto* raiz = new QVBoxLayout(this);
    Dispoe(raiz, botoes);
    FiltraTeclas();
    resize(420, 220);
}

void pcsLote995::showEvent(QShowEvent* e) {
    JanelaSeletor::showEvent(e);
    if (acesso_.FechaSeRecusada(this)) return;
    // As the window opens; shown again by the window system (restored), its size, the cursor and
    // the focus stay as the person left them.
    if (e->spontaneous()) return;
    // As wide as the table's two columns with its row headings: the labels whole beside the
    // values (in a narrower table the cursor's column scrolls the labels partly out of sight).
    grade_->Refresh();  // the columns at the widths the grid draws them
    if (const int falta = grade_->LarguraDasColunas() - grade_->Visao()->width(); falta > 0)
        resize(width() + falta, height());
    grade_->SS().SetSelection(3, 2, 3, 2);
    grade_->SetActiveCell(3, 2);
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

void pcsLote995::AoTerminarEdicao(QString& texto, bool& cancela) {
    if (!emEdicao_) return;
    emEdicao_ = false;
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    InsercaoCapa regras(s_, {});
    const std::string t = texto.toStdString();
    if (r == 3) {
        if (!regras.ValidaDiaLote(t)) {
            cancela = true;
            grade_->RecusaEdicao();
            return;
        }
        capa_.Dia = regras.Dia;
        texto = QString::number(regras.Dia);
    } else if (r == 4) {
        double v = 0;
        if (!InsercaoCapa::ValidaValorLote(t, v)) {
            cancela = true;
            grade_->RecusaEdicao();
            return;
        }
        // the amount itself into the cell, which the save reads (a text with a decimal point would
        // be no number to the grid, and the cover would be saved with 0)
        grade_->SS().SetNumberRC(4, 2, v);
        cancela = true;
    } else if (r == 5) {
        std::string d = t;
        if (!regras.ValidaDescritivoLote(d)) {
            cancela = true;
            grade_->RecusaEdicao();
            return;
        }
        texto = QString::fromStdString(d);
    }
}

void pcsLote995::EscolheDescritivo() {
    if (acesso_.Consulta() || emEdicao_) return;
    s_.ModoFormulario = kModoDescricoes;
    s_.AbertoParaEdicao = false;
    s_.AbertoParaImpressao = false;
    s_.RetornoSelecao.clear();
    s_.IndiceSelecao = 0;
    MostraCadastroSis(s_, this);
    if (s_.IndiceSelecao > 0)
        grade_->SS().SetTextRC(5, 2, texto::Esquerda(texto::Meio(s_.RetornoSelecao, 5), kTamanhoDescricaoCapa));
}

bool pcsLote995::Grava(bool fechaDepois) {
    if (acesso_.Consulta()) return false;
    // the cover is saved with what was typed, stored as Enter stores it; a value refused keeps the
    // cell in edit with its text, and nothing is saved
    if (!grade_->EncerraParaFerramenta()) return false;
    const planilha::Pasta& g = grade_->SS();
    capa_.Valor = g.NumberRC(4, 2);
    capa_.Descricao = g.TextRC(5, 2);
    const bool nova = !capa_.Existe;
    if (!GravaCapaLote995(s_, capa_)) return false;
    s_.Confirmado = true;
    s_.ParametroForm = nova ? 1 : 2;
    if (fechaDepois) QTimer::singleShot(0, this, [this] { QDialog::accept(); });
    else QDialog::accept();
    return true;
}

bool pcsLote995::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return JanelaSeletor::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const auto mod = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_F3 && mod == Qt::NoModifier && !grade_->EmEdicao()) {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        if (r == 5 && grade_->Visao()->hasFocus()) EscolheDescritivo();
        return true;
    }
    if (mod == Qt::AltModifier && k->key() == Qt::Key_C) {
        reject();
        return true;
    }
    if (mod == Qt::AltModifier && k->key() == Qt::Key_K) {
        if (ssOk_->isEnabled()) Grava();
        return true;
    }
    if (TeclaDaJanela(k)) return true;
    return JanelaSeletor::eventFilter(o, e);
}

void pcsLote995::reject() {
    if (grade_->EmEdicao()) {
        grade_->CancelEdit();
        return;
    }
    s_.Confirmado = false;
    s_.ParametroForm = 0;
    QDialog::reject();
}

void MostraPcsLote995(Sessao& sessao, QWidget* dono) { MostraJanelaProcesso<pcsLote995>(sessao, dono); }

}  // namespace ledra::ui
