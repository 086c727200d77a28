#include "chart/ui/frmPLC787.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "chart/PlanoReferencial.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/ui/frmLocalizar.h"

namespace ledra::ui {

namespace {

std::vector<planilha::Faixa> Selecao(const planilha::Pasta& p) {
    std::vector<planilha::Faixa> r;
    for (int i = 0; i < p.SelectionCount(); ++i) r.push_back(p.GetSelection(i));
    if (r.empty()) {
        int l = 0, c = 0;
        p.GetActiveCell(l, c);
        r.push_back({l, c, l, c});
    }
    return r;
}

}  // namespace

frmPLC787::frmPLC787(Sessao& sessao, QWidget* pai)
    : QDialog(pai), s_(sessao), relacao_(std::make_unique<referencial::RelacaoReferencial>(sessao)) {
    setWindowTitle(QStringLiteral("Relacionamento do Plano de Contas Referencial"));
    setObjectName(QStringLiteral("frmPLC787"));

    grade1_ = new GradePlanilha(this);
    grade2_ = new GradePlanilha(this);
    combo_ = new QComboBox(this);
    for (const auto& n : referencial::NomesPlanos()) combo_->addItem(QString::fromStdString(n));
    combo_->setCurrentIndex(-1);
    ssImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    ssLocalizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    ssGravar_ = new QPushButton(QStringLiteral("&Gravar"), this);
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    for (auto* b : {ssImprimir_, ssLocalizar_, ssGravar_, ssFechar_}) b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ssImprimir_);
    botoes->addWidget(combo_, 1);
    botoes->addWidget(ssLocalizar_);
    botoes->addWidget(ssGravar_);
    botoes->addWidget(ssFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grade1_, 3);
    principal->addWidget(grade2_, 2);
    principal->addLayout(botoes);
    resize(720, 560);

    // the company chart
    relacao_->Carrega();
    grade1_->DefinePasta(relacao_->EmpresaCompartilhada());
    grade2_->DefinePasta(relacao_->ReferencialCompartilhada());
    for (auto* g : {grade1_, grade2_}) {
        g->SetShowEditBar(false);
        g->InstalaFiltroTeclas(this);
    }
    ssGravar_->setEnabled(false);

    connect(combo_, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolhePlano(i); });
    connect(grade2_, &GradePlanilha::DblClick, this, [this](int r, int c) { DuploClique(r, c); });
    connect(grade1_, &GradePlanilha::StartEditEvent, this, [this](QString& t, bool& c) { InicioEdicao(t, c); });
    connect(grade1_, &GradePlanilha::EndEditEvent, this, [this](QString& t, bool& c) { FimEdicao(t, c); });
    connect(grade1_, &GradePlanilha::CancelEditEvent, this, [this] {
        editando_ = false;
        ssGravar_->setEnabled(relacao_->Alterado());
    });
    connect(grade1_, &GradePlanilha::KeyDownEvent, this, [this](int& k, int& sh) { Tecla(grade1_, k, sh); });
    connect(grade2_, &GradePlanilha::KeyDownEvent, this, [this](int& k, int& sh) { Tecla(grade2_, k, sh); });
    connect(grade1_, &GradePlanilha::GotFocus, this, [this] { ultimaGrade_ = 1; });
    connect(grade2_, &GradePlanilha::GotFocus, this, [this] { ultimaGrade_ = 2; });
    // The keys typed on after Alt+G are not part of the relation stored (the cell in edit has them
    // until the button acts): held until the save is over.
    AcaoQueSegue(ssGravar_, [this] {
        Grava();
        return true;
    });
    connect(ssImprimir_, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(ssLocalizar_, &QPushButton::clicked, this, [this] { Localiza(); });
    // "Fechar" closes as the title bar does: the relation being typed counts (done).
    connect(ssFechar_, &QPushButton::clicked, this, [this] { close(); });

    // the chart chosen last
    const int n = referencial::EscolhaInicial(s_);
    if (n >= 1) {
        combo_->setCurrentIndex(n - 1);
        EscolhePlano(n - 1);
    }
}

frmPLC787::~frmPLC787() = default;

void frmPLC787::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    if (relacao_->PlanoVazio()) {
        QApplication::processEvents();
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1127);
        grade1_->SS().SetRowHeight(1, 0);
        grade1_->setEnabled(false);
    } else {
        if (relacao_->NivelAcesso() != 1) {
            ssGravar_->setEnabled(false);
            grade1_->SetAllowInCellEditing(false);
        } else {
            grade1_->SetAllowInCellEditing(true);
        }
        int r = 0, c = 0;
        grade1_->GetActiveCell(r, c);
        grade1_->SetActiveCell(r, referencial::ColReferencia);
        grade1_->ShowActiveCell();
        grade1_->SetFocus();
    }
    grade2_->SetActiveCell(1, 1);
}

void frmPLC787::EscolhePlano(int indice) {
    if (indice < 0) return;
    if (relacao_->EscolhePlano(indice + 1)) {
        grade2_->DefinePasta(relacao_->ReferencialCompartilhada());
        grade2_->SetShowEditBar(false);
        grade2_->SetAllowInCellEditing(false);
        grade2_->Refresh();
    }
    grade2_->SetFocus();
}

void frmPLC787::DuploClique(int linha, int coluna) {
    if (linha <= 0 || coluna <= 0 || relacao_->NivelAcesso() != 1) return;
    relacao_->RelacionaDuploClique(linha, Selecao(grade1_->SS()));
    ssGravar_->setEnabled(relacao_->Alterado());
}

void frmPLC787::InicioEdicao(QString&, bool& cancela) {
    int r = 0, c = 0;
    grade1_->GetActiveCell(r, c);
    if (c != referencial::ColReferencia || relacao_->NivelAcesso() != 1) {
        cancela = true;
        return;
    }
    editando_ = true;
    // the relation being typed is stored by "Gravar" too: offered as soon as the cell is typed in,
    // so that its access key typed without Enter stores it
    ssGravar_->setEnabled(true);
}

void frmPLC787::FimEdicao(QString& texto, bool& cancela) {
    // The relation writes the text into every selected row itself, as typed: the grid stores
    // nothing of its own, so a text that would be a formula elsewhere ("=...") is no refusal here.
    relacao_->RelacionaDigitado(texto.toStdString(), Selecao(grade1_->SS()));
    cancela = true;
    ssGravar_->setEnabled(relacao_->Alterado());
    editando_ = false;
}

void frmPLC787::Tecla(GradePlanilha* grade, int& codigo, int& shift) {
    if (shift != CtrlBit || codigo < '1' || codigo > '9') return;
    if (grade == grade1_ && editando_) return;
    const char digito = static_cast<char>(codigo);
    const int linha = grade == grade1_ ? relacao_->LinhaSaltoEmpresa(digito) : relacao_->LinhaSaltoReferencial(digito);
    if (linha < 1) return;
    int r = 0, c = 0;
    grade->GetActiveCell(r, c);
    grade->SetActiveCell(linha, c < 1 ? 1 : c);
    grade->ShowActiveCell();
    codigo = 0;
}

void frmPLC787::Grava() {
    if (grade1_->EmEdicao()) grade1_->EndEdit();
    relacao_->Grava();
    ssGravar_->setEnabled(relacao_->Alterado() && relacao_->NivelAcesso() == 1);
}

void frmPLC787::Imprime() {
    planilha::Pasta& p = grade1_->SS();
    int r = 0, c = 0;
    p.GetActiveCell(r, c);
    p.Impressao().area = planilha::Faixa{1, 1, p.MaxRow(), 3};
    grade1_->FilePrint(true);
    p.SetActiveCell(r, c);
    (ultimaGrade_ == 2 ? grade2_ : grade1_)->SetFocus();
}

void frmPLC787::Localiza() {
    s_.IndiceSelecao = kId;
    s_.ParametroForm = ultimaGrade_;
    MostraLocalizar(this, ultimaGrade_ == 2 ? *grade2_ : *grade1_, s_);
}

bool frmPLC787::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool edicao = grade1_->EmEdicao() || editando_;
        if (k->key() == Qt::Key_F2 && edicao) return true;
        // Alt+F closes as every register's does, a relation being typed taken first as Enter takes
        // it (done); Esc closes only with no cell in edit, where it drops the edit instead
        if ((k->key() == Qt::Key_F && m == Qt::AltModifier) || (!edicao && k->key() == Qt::Key_Escape && m == Qt::NoModifier)) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmPLC787::keyPressEvent(QKeyEvent* e) {
    if (!eventFilter(this, e)) QDialog::keyPressEvent(e);
}

void frmPLC787::done(int r) {
    // the relation being typed is taken as Enter takes it, and is among the changes asked about
    if (grade1_->EmEdicao()) grade1_->EndEdit();
    if (relacao_->Alterado() && relacao_->NivelAcesso() == 1 && s_.Mensagens &&
        s_.Mensagens->MostraMensagem(98) == RespostaNao)
        return;  // the person stays with the relations
    s_.Confirmado = false;
    QDialog::done(r);
}

void MostraFrmPLC787(Sessao& sessao, QWidget* dono) {
    frmPLC787 janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
