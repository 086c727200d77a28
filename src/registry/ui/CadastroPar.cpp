/*
 * Edits a company's participants: a table on the left picks one by short name, and the grid on the
 * right shows that record with one field per row. The constructor lays out the fixed part of the
 * grid, connects the signals and only then loads the list, so the first selection already runs
 * through SelecionaParticipante. A finished cell edit is stored at once by AoTerminarEdicao, under
 * the key that CodigoAtual derives from linhaLista_. Inserting, opening the entries and closing
 * first end the open edit, and stop when its value is refused.
 */
#include "registry/ui/CadastroPar.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

#include "data/CamposTabelas.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

// The list of participants: as many rows as the table holds (a 32-bit count, no cap), the short
// name shown, the key kept beside it.
class ModeloParticipantes : public QAbstractTableModel {
public:
    // Keeps a reference to the window's own vector, not a copy. After changing that vector the
    // window has to call Recarrega, Acrescentado or Alterado, or the view goes on showing the old
    // rows.
    ModeloParticipantes(std::vector<CadastroParticipantes::Participante>& itens, QObject* pai)
        : QAbstractTableModel(pai), itens_(itens) {}
    // The table is flat: a valid parent index has no rows or columns beneath it.
    int rowCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : static_cast<int>(itens_.size());
    }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int papel) const override {
        if (!i.isValid() || i.row() >= static_cast<int>(itens_.size())) return {};
        if (papel == Qt::DisplayRole) return QString::fromStdString(itens_[static_cast<size_t>(i.row())].reduzido);
        return {};
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (papel != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) return QStringLiteral("Nome Reduzido");
        // The row header counts from 1, so the participant at index 0 is labelled 1.
        return secao + 1;
    }
    void Recarrega() {
        beginResetModel();
        endResetModel();
    }
    // Expects the new participant to be at the end of the vector already: with 5 entries in it,
    // the row announced is 4.
    void Acrescentado() {
        const int n = static_cast<int>(itens_.size());
        beginInsertRows({}, n - 1, n - 1);
        endInsertRows();
    }
    void Alterado(int linha) { emit dataChanged(index(linha, 0), index(linha, 0)); }

private:
    std::vector<CadastroParticipantes::Participante>& itens_;
};

namespace {

constexpr int kLinhas = CadastroParticipantes::kLinhas;
constexpr int kColunaCampo = 3;    // not shown: the field number of the row
constexpr int kColunaTamanho = 4;  // not shown: the most characters stored

// One opener shared by all windows of this kind. As a function-local static it is built on first
// use, so it can be installed before any window exists.
CadastroPar::AbreLancamentos& AbridorInstalado() {
    static CadastroPar::AbreLancamentos a;
    return a;
}

// Null when no top-level widget is the main window; Lancamentos tests for that before asking for
// the catalogue.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}

}  // namespace

// Replaces the opener installed before. Installing an empty function brings back the opening by
// name in Lancamentos.
void CadastroPar::DefineAbreLancamentos(AbreLancamentos a) { AbridorInstalado() = std::move(a); }

CadastroPar::CadastroPar(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao), cadastro_(sessao) {
    setWindowTitle(QStringLiteral("Cadastro de Particpantes"));
    MontaGrade(std::make_shared<planilha::Pasta>());
    modelo_ = new ModeloParticipantes(participantes_, this);
    lista_ = new QTableView(this);
    lista_->setObjectName(QStringLiteral("F1Book2"));
    lista_->setModel(modelo_);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->verticalHeader()->setDefaultSectionSize(lista_->fontMetrics().height() + 6);
    divisor_ = new QSplitter(Qt::Horizontal, this);
    divisor_->setObjectName(QStringLiteral("SSSplitter1"));
    divisor_->addWidget(lista_);
    divisor_->addWidget(moldura_);
    // Width gained by the window is shared 1 to 3: of 400 extra pixels, about 100 go to the list
    // and 300 to the record.
    divisor_->setStretchFactor(0, 1);
    divisor_->setStretchFactor(1, 3);

    inserir_ = Botao(QStringLiteral("&Inserir"));
    lances_ = Botao(QStringLiteral("&Lançamentos"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {inserir_, lances_, fechar_}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(divisor_, 1);
    raiz->addLayout(botoes);
    resize(860, 560);

    // The keys typed on after Alt+I belong to the new participant, not to the one the cursor was
    // on (its cell has them until the button acts): held until the new one is shown, dropped when
    // none was inserted.
    AcaoQueSegue(inserir_, [this] { return Insere(); });
    connect(lances_, &QPushButton::clicked, this, &CadastroPar::Lancamentos);
    connect(fechar_, &QPushButton::clicked, this, &CadastroPar::Fecha);
    connect(divisor_, &QSplitter::splitterMoved, this, [this] { DispoeColunas(); });
    // An invalid index means that the list has no current row, as after a model reset; it is
    // ignored, so linhaLista_ changes only for a real row.
    connect(lista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                if (atual.isValid()) SelecionaParticipante(atual.row());
            });
    connect(grade_, &GradePlanilha::StartEditEvent, this, &CadastroPar::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &CadastroPar::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::SelChange, this, &CadastroPar::AoMudarSelecao);
    connect(grade_, &GradePlanilha::LostFocus, this, [this] {
        // the press on a button of the window is no leave: its click ends the edit as its command
        // ends it, a value refused keeping the cell in edit and the command undone
        const QWidget* foco = QApplication::focusWidget();
        if (foco == fechar_ || foco == inserir_ || foco == lances_) return;
        grade_->EndEdit();
    });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int linha, int coluna) {
        if (Editavel() && coluna == 2 && linha >= 2 && linha <= kLinhas) grade_->StartEdit(false, false, false);
    });

    planilha::Pasta& p = grade_->SS();
    p.SetMaxRow(kLinhas);
    p.SetMaxCol(kColunaTamanho);
    p.SetColText(1, "Campo");
    p.SetColText(2, "Descrição");
    p.SetColText(kColunaCampo, "Field");
    p.SetColText(kColunaTamanho, "Size");
    p.SetColWidth(1, 2600);
    p.SetColWidth(2, 5000);
    // The two hidden columns let a grid row describe itself: AoTerminarEdicao reads the field
    // number from the row being edited and needs no table of its own.
    p.SetColHidden(kColunaCampo, kColunaTamanho, true);
    const auto& linhas = CadastroParticipantes::Linhas();
    for (int r = 1; r <= kLinhas; ++r) {
        // Grid rows count from 1 and the field table from 0: row 1 takes its title and field
        // number from entry 0.
        const auto& l = linhas[static_cast<size_t>(r - 1)];
        p.SetTextRC(r, 1, l.titulo);
        p.SetNumberRC(r, kColunaCampo, l.campo);
        p.SetNumberRC(r, kColunaTamanho, CadastroParticipantes::TamanhoMaximo(l.campo));
    }
    p.SetRowMode(true);

    // A failure here is recorded and the window still opens. If the access level could not be
    // read, nivel_ keeps its initial 2; if the list could not be read, gradeAtiva_ stays false.
    // Either way Editavel is false and no cell can be changed.
    try {
        nivel_ = cadastro_.NivelAcesso();
        CarregaLista();
        planilha::CorLinhasPlanilha(p, 0);
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    FiltraTeclas();
}

// Returns 0 when no list row is selected. The edit handlers and Lancamentos take 0 as "no
// participant" and do nothing with it.
long CadastroPar::CodigoAtual() const {
    if (linhaLista_ < 0 || linhaLista_ >= static_cast<int>(participantes_.size())) return 0;
    return participantes_[static_cast<size_t>(linhaLista_)].codigo;
}

void CadastroPar::CarregaLista() {
    participantes_ = cadastro_.Lista();
    modelo_->Recarrega();
    planilha::Pasta& p = grade_->SS();
    // With no participants the grid is disabled and its first row carries the notice. linhaLista_
    // becomes -1, so CodigoAtual answers 0.
    if (participantes_.empty()) {
        gradeAtiva_ = false;
        grade_->setEnabled(false);
        for (int r = 1; r <= kLinhas; ++r) p.SetTextRC(r, 2, "");
        p.SetTextRC(1, 2, "Arquivo vazio");
        linhaLista_ = -1;
    } else {
        gradeAtiva_ = true;
        grade_->setEnabled(true);
        lista_->setCurrentIndex(modelo_->index(0, 0));
        // Setting the current index normally selects the row through the currentRowChanged
        // connection. This call covers the case where no such signal came, without reading the
        // record twice.
        if (linhaLista_ != 0) SelecionaParticipante(0);
    }
    AjustaBotoes();
}

// Level 1 is full access. Inserting needs nothing else, so it also works on an empty list, while
// the entries button needs a participant as well.
void CadastroPar::AjustaBotoes() {
    const bool total = nivel_ == 1;
    inserir_->setEnabled(total);
    lances_->setEnabled(total && gradeAtiva_);
    grade_->SetAllowInCellEditing(total);
    grade_->SetShowEditBar(false);
}

void CadastroPar::SelecionaParticipante(int linha) {
    // Has to come before linhaLista_ changes, because the end of the edit stores the value under
    // CodigoAtual. Going from list row 2 to row 5, the text being typed is still written to the
    // participant of row 2.
    grade_->EndEdit();
    if (linha < 0 || linha >= static_cast<int>(participantes_.size())) return;
    linhaLista_ = linha;
    std::array<std::string, kLinhas> valores;
    bool achou = false;
    try {
        achou = cadastro_.Mostra(participantes_[static_cast<size_t>(linha)].codigo, valores);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    if (!achou) {
        lista_->scrollTo(modelo_->index(linha, 0));
        return;
    }
    planilha::Pasta& p = grade_->SS();
    p.SetRepaint(false);
    for (int r = 1; r <= kLinhas; ++r) p.SetTextRC(r, 2, valores[static_cast<size_t>(r - 1)]);
    p.SetRepaint(true);
    // The flag keeps AoMudarSelecao from answering cursor moves made by the code itself.
    ajustando_ = true;
    // Row 2 is the first one that can be edited; the edit handlers refuse row 1.
    grade_->SetActiveCell(2, 2);
    grade_->ShowActiveCell();
    ajustando_ = false;
}

void CadastroPar::AoMudarSelecao() {
    if (ajustando_) return;
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // The cursor covers whole rows: edits always go to the value column.
    if (coluna != 2 && linha >= 1) {
        ajustando_ = true;
        grade_->SetActiveCell(linha, 2);
        ajustando_ = false;
    }
}

// The gate for every edit the grid starts. It needs full access, a selected participant and a
// value cell from row 2 on; anything else is cancelled before typing begins.
void CadastroPar::AoIniciarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    if (!Editavel() || CodigoAtual() == 0 || coluna != 2 || linha < 2 || linha > kLinhas) {
        cancela = true;
        return;
    }
    // Takes off the apostrophe that AoTerminarEdicao puts in front to keep the cell as text: a
    // cell holding '01310 is edited as 01310.
    if (texto.startsWith(QLatin1Char('\''))) texto.remove(0, 1);
}

// Stores the typed text and puts in the cell what GravaCampo returned, which need not be what was
// typed. The conditions of AoIniciarEdicao are tested again, since the write depends on the row
// and participant current at this moment.
void CadastroPar::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    const long codigo = CodigoAtual();
    if (!Editavel() || codigo == 0 || coluna != 2 || linha < 2 || linha > kLinhas) {
        cancela = true;
        return;
    }
    const int campo = static_cast<int>(grade_->SS().NumberRC(linha, kColunaCampo));
    std::string valor;
    try {
        valor = cadastro_.GravaCampo(codigo, campo, texto.toStdString());
    } catch (const std::exception& e) {
        // A failed write cancels the edit, so the cell does not show a text that was not stored.
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
        cancela = true;
        return;
    }
    if (cadastro_.UltimoRecusado()) {
        cancela = true;  // the cell keeps the stored value
        grade_->RecusaEdicao();
        return;
    }
    // The short name is the one field also shown in the list, so its copy in the vector is changed
    // and that single row repainted.
    if (campo == db::campos::Participa::Reduzido) {
        participantes_[static_cast<size_t>(linhaLista_)].reduzido = valor;
        modelo_->Alterado(linhaLista_);
    }
    // Kept as text: a postal code or a number never becomes a numeric cell.
    texto = QStringLiteral("'") + QString::fromStdString(valor);
}

// Adds a participant and shows its record. The result tells AcaoQueSegue whether a new record is
// there to receive the keys typed meanwhile, so every way out without one returns false.
bool CadastroPar::Insere() {
    if (nivel_ != 1) return false;
    // the value being typed is written to its participant first; one the row refuses stays in edit
    if (!EncerraEdicaoParaComando(grade_)) return false;
    long codigo = 0;
    try {
        codigo = cadastro_.Insere();
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    // Covers both an insert that threw, which leaves codigo at 0, and one that returned 0. The
    // list is not touched.
    if (codigo == 0) return false;
    participantes_.push_back({codigo, "< NOVO >"});
    modelo_->Acrescentado();
    // The first participant of an empty register: the grid that CarregaLista disabled is turned on
    // again, and the entries button with it.
    if (!gradeAtiva_) {
        gradeAtiva_ = true;
        grade_->setEnabled(true);
        AjustaBotoes();
    }
    const int linha = static_cast<int>(participantes_.size()) - 1;
    lista_->setCurrentIndex(modelo_->index(linha, 0));
    lista_->scrollTo(modelo_->index(linha, 0));
    // Only when the index change above did not select the row already; the record would otherwise
    // be read twice.
    if (linhaLista_ != linha) SelecionaParticipante(linha);
    grade_->SetFocus();
    return true;
}

// Tries three ways in order: the installed opener, then the modal registered as verParLan in the
// main window's catalogue, then a message when neither exists. The edit is ended first, so the
// entries open with the participant's current value stored.
void CadastroPar::Lancamentos() {
    if (!EncerraEdicaoParaComando(grade_)) return;
    const long codigo = CodigoAtual();
    if (nivel_ != 1 || codigo == 0) return;
    if (!cadastro_.PreparaLancamentos(codigo)) return;
    if (AbridorInstalado()) {
        AbridorInstalado()(s_, this);
    } else if (const auto* abre = Principal() ? Principal()->Catalogo().Modal("verParLan") : nullptr) {
        (*abre)(this);
    } else if (s_.Mensagens) {
        s_.Mensagens->MostraMensagem(5000);
    }
    lista_->setFocus();
}

void CadastroPar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    // Put off to the event loop, so that the column width is computed once the window has been
    // laid out. primeiraAtivacao_ makes it happen on the first show only.
    QTimer::singleShot(0, this, [this] {
        AjustaBotoes();
        DispoeColunas();
        if (gradeAtiva_) grade_->SetFocus();
        else lista_->setFocus();
    });
}

void CadastroPar::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    DispoeColunas();
}

void CadastroPar::DispoeColunas() {
    if (!grade_) return;
    planilha::Pasta& p = grade_->SS();
    const long legenda = 2600;
    // The value column gets what the title column and a fixed 900 leave, in twips: a grid 9000
    // wide gives 9000 - 2600 - 900 = 5500. A grid 3510 wide would leave 10, which is under 15, so
    // the width falls back to 2600.
    long resto = grade_->TwipsDePixels(grade_->width()) - legenda - 900;
    if (resto < 15) resto = legenda;
    p.SetColWidth(2, static_cast<int>(resto));
}

bool CadastroPar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys of the numeric pad carry a modifier of their own; without it they compare like the
        // others.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao();
        // F2 is swallowed while a cell is in edit. Esc closes the window only when no cell is, so
        // during an edit it passes on and does not take the window down.
        if (k->key() == Qt::Key_F2 && editando) return true;
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !editando) {
            close();
            return true;
        }
        // Alt+F is "Fechar", with a cell in edit too: the edit ends as the close ends it.
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            Fecha();
            return true;
        }
    }
    if (o == lista_->viewport() && e->type() == QEvent::MouseButtonPress) lista_->setFocus();
    return JanelaSeletor::eventFilter(o, e);
}

// close() reaches done() through QDialog's reject, so the window may stay open when the value
// being typed is refused.
void CadastroPar::Fecha() { close(); }

// However the window closes ("Fechar", Alt+F, the title bar), the cell being typed in is written as
// Enter writes it; a value its rule refuses keeps the window on it.
void CadastroPar::done(int r) {
    if (!EncerraEdicaoParaComando(grade_)) return;
    JanelaSeletor::done(r);
}

void CadastroPar::Descarrega() { grade_->EndEdit(); }

void MostraCadastroPar(Sessao& sessao, QWidget* dono) {
    CadastroPar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
