/*
 * Runs a modal dialog that splits one side of an entry among cost centres and tells its caller
 * whether a changed split was stored. Mostra prepares the sheet for that side, then blocks in exec
 * until Ok or reject closes the dialog. The grid draws dist_.Folha.Grade itself, and the handlers
 * work on that same object. The commands that change or store the sheet first end the cell in
 * edit, which brings its text through FimEdicao, and stop there if the value is refused.
 */
#include "entries/ui/RasCentro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroCcu.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

constexpr int RespostaSim = 6;
constexpr int PrimeiraLinha = 5;

// The picker lives in a function static, so it is built on first use and shared by every dialog. A
// reference is returned because DefineSeletor assigns through it; a copy would leave the default
// in place.
RasCentro::SeletorCentros& SeletorInstalado() {
    static RasCentro::SeletorCentros s = [](Sessao& sessao, QWidget* dono) {
        CadastroCcu seletor(sessao, dono);
        seletor.exec();
    };
    return s;
}

}  // namespace

void RasCentro::DefineSeletor(SeletorCentros s) { SeletorInstalado() = std::move(s); }

// distPtr_ is declared before dist_ in the class and must stay so: members are initialised in
// declaration order, and dist_ refers to what distPtr_ holds.
RasCentro::RasCentro(Sessao& sessao, QWidget* pai)
    : QDialog(pai), s_(sessao), distPtr_(std::make_shared<DistribuicaoRascunho>()), dist_(*distPtr_) {
    setObjectName(QStringLiteral("RasCentro"));
    setModal(true);
    descricao_ = new QLabel(this);
    descricao_->setObjectName(QStringLiteral("lblDescricao"));
    grade_ = new GradePlanilha(this);
    grade_->setObjectName(QStringLiteral("F1Book1"));
    // This shared_ptr points at the sheet's grid but shares ownership of the whole
    // DistribuicaoRascunho, so the workbook stays valid as long as the widget holds it.
    grade_->DefinePasta(std::shared_ptr<planilha::Pasta>(distPtr_, &distPtr_->Folha.Grade));
    grade_->SetAllowInCellEditing(true);
    vazio_ = new QLabel(QStringLiteral("Nenhum Centro de Custo definido para este lançamento."), this);
    vazio_->setObjectName(QStringLiteral("lblVazio"));
    vazio_->setAlignment(Qt::AlignCenter);
    vazio_->setFrameShape(QFrame::Box);

    auto botao = [this](QPushButton*& b, const char* texto, const char* dica, const char* nome) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setToolTip(QString::fromUtf8(dica));
        b->setObjectName(QString::fromUtf8(nome));
        b->setAutoDefault(false);
    };
    botao(inserir_, "&Inserir", "Inserir centros de custo.", "Inserir");
    botao(transferir_, "&Transferir", "Transferir todos os centros do plano de contas para esta planilha.",
          "Transferir");
    botao(excluir_, "&Excluir", "Excluir os centros de custo selecionados", "Excluir");
    botao(limpar_, "&Limpar", "Zera todos os valores e porcentagens digitados no bloco selecionado.", "Limpar");
    botao(distribuir_, "&Distribuir", "Distribuir em parcelas iguais", "Distribuir");
    botao(verificar_, "&Verificar", "Mostra a distribuição da forma como será gravada.", "Verificar");
    botao(ok_, "O&K", "", "Ok");
    botao(cancelar_, "Cancelar", "", "Cancelar");
    // The keys typed at once after "Inserir" are the centre picker's, then the new row's share:
    // never the share being stored.
    AcaoQueSegue(inserir_, [this] { return Inserir(); });
    connect(transferir_, &QPushButton::clicked, this, &RasCentro::Transferir);
    connect(excluir_, &QPushButton::clicked, this, &RasCentro::Excluir);
    connect(limpar_, &QPushButton::clicked, this, &RasCentro::Limpar);
    connect(distribuir_, &QPushButton::clicked, this, &RasCentro::Distribuir);
    connect(verificar_, &QPushButton::clicked, this, &RasCentro::Verificar);
    connect(ok_, &QPushButton::clicked, this, &RasCentro::Ok);
    connect(cancelar_, &QPushButton::clicked, this, &RasCentro::reject);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &RasCentro::FimEdicao);
    connect(grade_, &GradePlanilha::StartEditEvent, this, &RasCentro::InicioEdicao);
    grade_->InstalaFiltroTeclas(this);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {inserir_, transferir_, excluir_, limpar_, distribuir_, verificar_}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descricao_);
    layout->addWidget(grade_, 1);
    layout->addWidget(vazio_, 1);
    layout->addLayout(botoes);
    resize(640, 360);
    Atualiza();
}

QPushButton* RasCentro::Botao(const char* nome) const { return findChild<QPushButton*>(QString::fromUtf8(nome)); }

bool RasCentro::Mostra(long registro, int lado, double valor, long conta, const std::string& numero,
                       const std::string& nome) {
    conta_ = conta;
    gravou_ = false;
    setWindowTitle(QStringLiteral("Distribuição em centros: ") +
                   (lado == 1 ? QStringLiteral("Débito") : QStringLiteral("Crédito")) + QStringLiteral(" - [Conta ") +
                   QString::fromStdString(numero) + QStringLiteral("]"));
    descricao_->setText(QString::fromStdString(ConverteCaixa(nome, 5)));
    dist_.Ativa(s_, registro, lado, valor);
    VaiParaInicio();
    Atualiza();
    // At the bottom right of the window that opened it (window managers may refuse placing a
    // dialog on the screen itself).
    if (QWidget* p = parentWidget()) {
        const QRect r = p->window()->frameGeometry();
        // The max calls keep the dialog from starting left of or above its parent's frame. A
        // dialog 640 wide over a frame from 0 to 1023 goes to x 383; over one ending at 599 the
        // subtraction gives -41, so x is 0.
        move(std::max(r.left(), r.right() - width()), std::max(r.top(), r.bottom() - height() - 40));
    }
    exec();
    return gravou_;
}

void RasCentro::VaiParaInicio() {
    dist_.Folha.Grade.SetSelection(PrimeiraLinha, 3, PrimeiraLinha, 3);
    dist_.Folha.Grade.SetActiveCell(PrimeiraLinha, 3);
}

// Grid and message are never shown together. Inserir and Transferir stay enabled on an empty list
// since they are what fills it; Verificar stays enabled too and tests GradeVisivel itself.
void RasCentro::Atualiza() {
    const bool lista = dist_.Folha.GradeVisivel;
    grade_->setVisible(lista);
    vazio_->setVisible(!lista);
    excluir_->setEnabled(lista);
    limpar_->setEnabled(lista);
    distribuir_->setEnabled(lista);
}

bool RasCentro::Pergunta(int numero) {
    return s_.Mensagens && s_.Mensagens->MostraMensagem(numero) == RespostaSim;
}

std::vector<planilha::Faixa> RasCentro::Selecao() const {
    std::vector<planilha::Faixa> v;
    const auto& g = dist_.Folha.Grade;
    for (int i = 0; i < g.SelectionCount(); ++i) v.push_back(g.GetSelection(i));
    return v;
}

bool RasCentro::EncerraEdicao() { return grade_->EncerraParaFerramenta(); }

// Setting cancela keeps the cell closed. estadoShift_ is 2 when Ctrl alone is down, so a key typed
// with it opens no edit; otherwise columns 3 and 4 pass, from row 5 to the last row.
void RasCentro::InicioEdicao(QString&, bool& cancela) {
    int r = 0, c = 0;
    dist_.Folha.Grade.GetActiveCell(r, c);
    // Codes come from "&Inserir" and "&Transferir": only the percentage and the amount of a
    // list row are typed.
    if (estadoShift_ == 2 || r < PrimeiraLinha || r > dist_.Folha.Grade.MaxRow() || (c != 3 && c != 4) ||
        !dist_.Folha.GradeVisivel)
        cancela = true;
}

void RasCentro::FimEdicao(QString& texto, bool& cancela) {
    int r = 0, c = 0;
    dist_.Folha.Grade.GetActiveCell(r, c);
    cancela = true;  // the engine writes both cells
    if (r < PrimeiraLinha) return;
    bool aceito = true;
    if (c == 3) aceito = dist_.Folha.EditaPercentual(r, texto.toStdString());
    if (c == 4) aceito = dist_.Folha.EditaValor(r, texto.toStdString());
    // A refusal shows its message and then marks the edit as refused, so that EncerraEdicao can
    // answer false to the command that ended it.
    if (!aceito) {
        apoio::Mostra(s_, 85);
        grade_->RecusaEdicao();
    }
    dist_.Folha.Grade.Recalc();
}

bool RasCentro::Inserir() {
    if (!EncerraEdicao()) return false;
    // The session carries the request to the picker and the answer back: conta_ says whose centres
    // are wanted, and the list is emptied so that picks of an earlier call are not inserted again.
    s_.RetornoSelecao = "da Conta";
    s_.IndiceSelecao = conta_;
    s_.ItensSelecionados.clear();
    if (auto& seletor = SeletorInstalado()) seletor(s_, this);
    if (s_.RetornoSelecao.empty()) return true;
    if (dist_.Folha.Inserir(s_, conta_, s_.ItensSelecionados) > 0) {
        // the cursor on the row just inserted, whose share is typed next
        const int r = dist_.Folha.PrimeiraInserida;
        dist_.Folha.Grade.SetSelection(r, 3, r, 3);
        dist_.Folha.Grade.SetActiveCell(r, 3);
        Atualiza();
        grade_->SetFocus();
    }
    return true;
}

void RasCentro::Transferir() {
    if (!EncerraEdicao()) return;
    if (!Pergunta(1138)) return;
    if (dist_.Folha.Transferir(s_, conta_)) VaiParaInicio();
    Atualiza();
    grade_->SetFocus();
}

void RasCentro::Excluir() {
    if (!EncerraEdicao()) return;
    if (!Pergunta(88)) return;
    dist_.Excluir(Selecao());
    VaiParaInicio();
    Atualiza();
}

void RasCentro::Limpar() {
    if (!EncerraEdicao()) return;
    if (!Pergunta(1137)) return;
    dist_.Folha.Limpar(Selecao());
    dist_.Folha.Grade.Recalc();
}

void RasCentro::Distribuir() {
    if (!EncerraEdicao()) return;
    if (!Pergunta(98)) return;
    dist_.Folha.Distribuir();
    dist_.Folha.Grade.Recalc();
}

void RasCentro::Verificar() {
    if (!EncerraEdicao()) return;
    if (!dist_.Folha.GradeVisivel || !Pergunta(1342)) return;
    dist_.Verifica(s_);
    // Set by hand so that a later OK counts the split as changed even when no cell was typed.
    dist_.Alterado = true;
    VaiParaInicio();
    Atualiza();
}

void RasCentro::Ok() {
    if (!EncerraEdicao()) return;
    // Read before dist_.Ok runs, so the answer does not depend on what storing does to the two
    // flags.
    const bool alterado = dist_.Alterado || dist_.Folha.Alterado;
    const int r = dist_.Ok(s_);
    if (r != 0) {
        Atualiza();
        return;  // refused or failed: the dialog stays with the sheet as it is
    }
    // An OK with nothing changed still closes as accepted, but Mostra returns false and Confirmado
    // is left alone.
    gravou_ = alterado;
    if (gravou_) s_.Confirmado = true;
    QDialog::done(QDialog::Accepted);
}

// Esc and the Cancelar button both come here. With a cell in edit the first call only drops the
// typed text; the dialog closes at the next one, with gravou_ still false.
void RasCentro::reject() {
    if (grade_->EmEdicao()) {
        grade_->CancelEdit();
        return;
    }
    QDialog::reject();
}

// Keeps the modifiers of the last key press as bits: Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift gives
// 3. A key release resets them to 0. Keys are only observed here, then passed to the base filter.
bool RasCentro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        estadoShift_ = ((k->modifiers() & Qt::ShiftModifier) ? 1 : 0) | ((k->modifiers() & Qt::ControlModifier) ? 2 : 0) |
                       ((k->modifiers() & Qt::AltModifier) ? 4 : 0);
    } else if (e->type() == QEvent::KeyRelease) {
        estadoShift_ = 0;
    }
    return QDialog::eventFilter(o, e);
}

void RasCentro::keyPressEvent(QKeyEvent* e) {
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
