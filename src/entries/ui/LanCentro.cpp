/*
 * Edits how the debit or credit side of an entry is shared among cost centres. The grid shows the
 * workbook inside a shared `DistribuicaoLado`, so typing and commands change that object directly.
 * Windows are kept by session, batch and side: `Instancia` finds or makes one, `Mostra` loads an
 * entry and runs it modally, and `Libera` destroys it with its data. A command closes the open
 * edit, asks where needed, calls the side object and, where the list may appear or vanish,
 * refreshes the buttons through `Atualiza`. Leaving goes through `Ok`, which applies the shares.
 */
#include "entries/ui/LanCentro.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>
#include <tuple>

#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroCcu.h"

namespace ledra::ui {

namespace {

// The centre picker in use, one for the whole program; by default it opens the registry window
// modally. It returns nothing: its answer is read from the session.
LanCentro::SeletorCentros& SeletorInstalado() {
    static LanCentro::SeletorCentros s = [](Sessao& sessao, QWidget* dono) {
        CadastroCcu seletor(sessao, dono);
        seletor.exec();
    };
    return s;
}
// By session, batch and side: a window never serves another session's card.
using ChaveJanela = std::tuple<const Sessao*, int, int>;
// `QPointer` turns null when a window is destroyed by its Qt parent, so an entry may outlive its
// window but never points to a dead one.
std::map<ChaveJanela, QPointer<LanCentro>>& Instancias() {
    static std::map<ChaveJanela, QPointer<LanCentro>> m;
    return m;
}

constexpr int RespostaSim = 6;

}  // namespace

// Windows already made follow the change too, because `Inserir` looks the picker up at each use.
void LanCentro::DefineSeletor(SeletorCentros s) { SeletorInstalado() = std::move(s); }

// A kept window is reused only while it holds the same side object the session hands out now;
// otherwise it would edit data nobody reads any more. Deleting it empties the `QPointer`, and the
// next test builds a new one. `pai` counts only when a window is made: a reused one keeps its
// first parent.
LanCentro& LanCentro::Instancia(Sessao& sessao, int lote, int lado, QWidget* pai) {
    auto& p = Instancias()[{&sessao, lote, lado}];
    auto atual = CentrosFichaDaSessao(sessao).Compartilhado(lote, lado);
    if (p && p->lado_ != atual) delete p.data();  // the side was released and made anew meanwhile
    if (!p) p = new LanCentro(sessao, std::move(atual), pai);
    return *p;
}

// Never creates a window; the result is null both when none was made and when it has since been
// destroyed.
LanCentro* LanCentro::Existente(Sessao& sessao, int lote, int lado) {
    auto it = Instancias().find({&sessao, lote, lado});
    return it == Instancias().end() ? nullptr : it->second.data();
}

// The windows of sides 1 and 2 go first, then the session's hold on their data. References
// obtained from `Instancia` for this batch are invalid afterwards.
void LanCentro::Libera(Sessao& sessao, int lote) {
    for (int lado = 1; lado <= 2; ++lado) {
        auto it = Instancias().find({&sessao, lote, lado});
        if (it == Instancias().end()) continue;
        delete it->second.data();
        Instancias().erase(it);
    }
    CentrosFichaDaSessao(sessao).Libera(lote);
}

LanCentro::LanCentro(Sessao& sessao, std::shared_ptr<DistribuicaoLado> lado, QWidget* pai)
    : QDialog(pai), s_(sessao), lado_(std::move(lado)) {
    setModal(true);
    descricao_ = new QLabel(this);
    grade_ = new GradePlanilha(this);
    // This pointer addresses the workbook but shares ownership of the whole side object, so the
    // side cannot vanish while the pointer is held. The grid works on the side's own workbook, not
    // on a copy.
    grade_->DefinePasta(std::shared_ptr<planilha::Pasta>(lado_, &lado_->Grade));
    vazio_ = new QLabel(QStringLiteral("Nenhum Centro de Custo definido para este lançamento."), this);
    vazio_->setAlignment(Qt::AlignCenter);
    vazio_->setFrameShape(QFrame::Box);

    auto botao = [this](QPushButton*& b, const char* texto, const char* dica, const char* nome) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setToolTip(QString::fromUtf8(dica));
        b->setObjectName(QString::fromUtf8(nome));
        b->setAutoDefault(false);
    };
    botao(inserir_, "&Inserir", "Inserir centros de custo.", "Inserir");
    botao(excluir_, "&Excluir", "Excluir os centros de custo selecionados", "Excluir");
    botao(limpar_, "&Limpar", "Zera todos os valores e porcentagens digitados no bloco selecionado.", "Limpar");
    botao(distribuir_, "&Distribuir", "Distribuir em parcelas iguais", "Distribuir");
    botao(transferir_, "&Transferir", "Transferir todos os centros do plano de contas para esta planilha.",
          "Transferir");
    botao(recuperar_, "&Recuperar", "Recuperar centros de custo do lançamento.", "Recuperar");
    botao(verificar_, "&Verificar", "Mostra a distribuição da forma como será gravada.", "Verificar");
    botao(ok_, "O&k", "", "Ok");
    // The keys typed at once after "Inserir" are the centre picker's, then the new row's share:
    // never the share being stored.
    AcaoQueSegue(inserir_, [this] { return Inserir(); });
    connect(excluir_, &QPushButton::clicked, this, &LanCentro::Excluir);
    connect(limpar_, &QPushButton::clicked, this, &LanCentro::Limpar);
    connect(distribuir_, &QPushButton::clicked, this, &LanCentro::Distribuir);
    connect(transferir_, &QPushButton::clicked, this, &LanCentro::Transferir);
    connect(recuperar_, &QPushButton::clicked, this, &LanCentro::Recuperar);
    connect(verificar_, &QPushButton::clicked, this, &LanCentro::Verificar);
    connect(ok_, &QPushButton::clicked, this, &LanCentro::Ok);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &LanCentro::FimEdicao);
    connect(grade_, &GradePlanilha::StartEditEvent, this, &LanCentro::InicioEdicao);
    // Alt+Z gives the grid the focus; Alt+F closes the dialog, which applies OK.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+Z")), this), &QShortcut::activated, this,
            [this] { grade_->SetFocus(); });
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, this,
            &LanCentro::Ok);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {inserir_, excluir_, limpar_, distribuir_, transferir_, recuperar_, verificar_})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descricao_);
    layout->addWidget(grade_, 1);
    layout->addWidget(vazio_, 1);
    layout->addLayout(botoes);
    resize(640, 360);

    // The list begins at row 5, below the headings and sums, and column 3 holds the percentage:
    // the cursor starts on the first share.
    lado_->Grade.SetActiveCell(5, 3);
    lado_->Grade.SetSelection(5, 3, 5, 3);
    Atualiza();
}

// Finds a button by the object name given in the constructor, such as "Excluir"; an unknown name
// gives null.
QPushButton* LanCentro::Botao(const char* nome) const { return findChild<QPushButton*>(QString::fromUtf8(nome)); }

// Runs the dialog for one entry and returns true if `Ok` applied the side at least once. The entry
// is copied because the commands use it later. Side 1 is the debit and 2 the credit, and the same
// number indexes the entry's account, description and code.
bool LanCentro::Mostra(const EntradaDistribuicao& entrada, bool modoInsercao) {
    entrada_ = entrada;
    modoInsercao_ = modoInsercao;
    confirmou_ = false;
    const int lado = lado_->Lado();
    setWindowTitle(QStringLiteral("Distribuição em centros: ") +
                   (lado == 1 ? QStringLiteral("Débito") : QStringLiteral("Crédito")) + QStringLiteral(" - [Conta ") +
                   QString::fromStdString(entrada.Conta[lado]) + QStringLiteral("]"));
    descricao_->setText(QString::fromStdString(ConverteCaixa(entrada.Descricao[lado], 5)));
    lado_->Ativa(s_, entrada_);
    // Must follow `Ativa` and the storing of `modoInsercao_`, as it reads the state both leave.
    Atualiza();
    lado_->Grade.SetActiveCell(5, 3);
    lado_->Grade.SetSelection(5, 3, 5, 3);
    exec();
    return confirmou_;
}

// Shows either the grid or the notice that there are no centres. Without a list, deleting,
// clearing and distributing have nothing to act on, while inserting and transferring stay enabled
// to start one. `Recuperar` is off for an entry still being inserted.
void LanCentro::Atualiza() {
    const bool lista = lado_->GradeVisivel;
    grade_->setVisible(lista);
    vazio_->setVisible(!lista);
    excluir_->setEnabled(lista);
    limpar_->setEnabled(lista);
    distribuir_->setEnabled(lista);
    recuperar_->setEnabled(!modoInsercao_);
}

// Without a message service the answer counts as no, so a command that has to ask does nothing.
bool LanCentro::Pergunta(int numero) {
    return s_.Mensagens && s_.Mensagens->MostraMensagem(numero, "", "", "") == RespostaSim;
}

std::vector<planilha::Faixa> LanCentro::Selecao() const {
    std::vector<planilha::Faixa> v;
    const auto& g = lado_->Grade;
    for (int i = 0; i < g.SelectionCount(); ++i) v.push_back(g.GetSelection(i));
    return v;
}

void LanCentro::InicioEdicao(QString&, bool& cancela) {
    int r = 0, c = 0;
    lado_->Grade.GetActiveCell(r, c);
    // Only the list is typed in; the headings and the sums are the dialog's.
    if (r < 5 || c < 1 || c > 4 || !lado_->GradeVisivel) cancela = true;
}

// Percentages (column 3) and values (column 4) go to the side object; columns 1 and 2 are left to
// the grid's own storing.
void LanCentro::FimEdicao(QString& texto, bool& cancela) {
    int r = 0, c = 0;
    lado_->Grade.GetActiveCell(r, c);
    if (r < 5) {
        cancela = true;
        return;
    }
    if (c == 3 || c == 4) {
        cancela = true;  // the engine writes both cells
        const bool aceito = c == 3 ? lado_->EditaPercentual(r, texto.toStdString())
                                   : lado_->EditaValor(r, texto.toStdString());
        if (!aceito) {
            apoio::Mostra(s_, 85);
            // Keeps the cell in edit with the refused text, so the command that closed the edit
            // stops as well.
            grade_->RecusaEdicao();
        }
    }
}

// Every command acts on what was typed, stored as Enter stores it; a value refused keeps the cell
// in edit with its text, and the command does nothing.
bool LanCentro::Inserir() {
    if (!grade_->EncerraParaFerramenta()) return false;
    const long conta = entrada_.Codigo[lado_->Lado()];
    // These fields tell the picker which account it serves, and the emptied list keeps centres of
    // an earlier pick from being inserted again.
    s_.RetornoSelecao = "da Conta";
    s_.IndiceSelecao = conta;
    s_.ItensSelecionados.clear();
    if (auto& seletor = SeletorInstalado()) seletor(s_, this);
    // An emptied text is the picker's sign that nothing was chosen. The result is still true:
    // false is kept for an edit that could not be closed.
    if (s_.RetornoSelecao.empty()) return true;
    if (lado_->Inserir(s_, conta, s_.ItensSelecionados) > 0) {
        // the cursor on the row just inserted, whose share is typed next
        const int r = lado_->PrimeiraInserida;
        lado_->Grade.SetActiveCell(r, 3);
        lado_->Grade.SetSelection(r, 3, r, 3);
        Atualiza();
        grade_->SetFocus();
    }
    return true;
}

void LanCentro::Excluir() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (!Pergunta(88)) return;
    // The selection is read only now, after the edit is closed and the question answered. Rows may
    // be gone afterwards, so the cursor returns to the first one, and the list itself may have to
    // give way to the notice.
    lado_->Excluir(Selecao());
    lado_->Grade.SetActiveCell(5, 3);
    lado_->Grade.SetSelection(5, 3, 5, 3);
    Atualiza();
}

void LanCentro::Limpar() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (!Pergunta(1137)) return;
    lado_->Limpar(Selecao());
}

void LanCentro::Distribuir() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (!Pergunta(98)) return;
    lado_->Distribuir();
}

void LanCentro::Transferir() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (!Pergunta(1138)) return;
    // The cursor moves only if the side reports a transfer; otherwise it stays on the user's row.
    if (lado_->Transferir(s_, entrada_.Codigo[lado_->Lado()])) {
        lado_->Grade.SetActiveCell(5, 3);
        lado_->Grade.SetSelection(5, 3, 5, 3);
    }
    Atualiza();
}

void LanCentro::Recuperar() {
    if (!grade_->EncerraParaFerramenta()) return;
    // The question protects shares already listed; with no list there is nothing to lose and none
    // is asked.
    if (lado_->GradeVisivel && !Pergunta(98)) return;
    lado_->Recuperar(s_, entrada_);
    Atualiza();
}

// Previews the distribution without closing the window, which needs an entry value above zero.
// `Alterado` is forced on for the check and put back afterwards, so that looking alone does not
// mark the side as changed.
void LanCentro::Verificar() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (!(entrada_.Valor > 0)) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1346, "", "", "");
        return;
    }
    if (!Pergunta(1342)) return;
    const bool alterado = lado_->Alterado;
    lado_->Alterado = true;
    // Makes `Ok` stop before its closing steps. `Ok` has to run before the check, which then sees
    // the shares as applied.
    verificando_ = true;
    Ok();
    verificando_ = false;
    VerificaCentrosFicha(s_, entrada_, *lado_, ConfiguracaoDoUsuario(s_).Opcoes, false);
    lado_->Alterado = alterado;
    Atualiza();
}

// Applies the side and closes. The window closes even if the side reports nothing applied; only
// the confirmation flags differ, which is why `Mostra` returns `confirmou_` and not the dialog's
// result, always `Accepted` here. Only a refused edit keeps the window open.
void LanCentro::Ok() {
    if (!grade_->EncerraParaFerramenta()) return;
    if (lado_->Ok()) {
        s_.Confirmado = true;
        confirmou_ = true;
    }
    Atualiza();
    if (verificando_) return;
    lado_->Fechado = true;
    // Calls the base class directly, because this class's `reject` leads back to `Ok`.
    QDialog::done(QDialog::Accepted);
}

void LanCentro::reject() { Ok(); }  // Esc applies OK like every other way out

void LanCentro::closeEvent(QCloseEvent* e) {
    if (s_.RetornoSelecao == "Close") {
        QDialog::closeEvent(e);
        return;
    }
    // The event is ignored and `Ok` does the closing, so a value it refuses can keep the window
    // open. The visibility test keeps a hidden window from being applied again.
    e->ignore();
    if (isVisible()) Ok();
}

void LanCentro::keyPressEvent(QKeyEvent* e) {
    // Shift+F10 is excluded and goes on to Qt's own handling.
    if (e->key() == Qt::Key_F10 && !(e->modifiers() & Qt::ShiftModifier)) {
        ui::MostraCalculadora(this);
        e->accept();
        return;
    }
    // During an edit Esc drops only the typed text; passed on, it would reach `reject` and so
    // apply and close the dialog.
    if (e->key() == Qt::Key_Escape && grade_->EmEdicao()) {
        grade_->CancelEdit();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
