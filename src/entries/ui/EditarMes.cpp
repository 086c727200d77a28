/*
 * Shows a month's entries in a paged grid that takes no typing, and routes the tool bar, pop-up
 * menu and page tabs to the grid engine. The engine object grade_ holds the rows, modelo_ presents
 * one page of them and visao_ draws it; pages and rows count from 1. Loading waits for the first
 * show, and a failed load closes the window. carregando_ and emComando_ together make Ocupada(),
 * which refuses tools, tab changes and closing while either is set. Transfers that moved entries,
 * and marking or posting whose commit failed, load the whole month again.
 */
#include "entries/ui/EditarMes.h"
#include "shell/ui/LegendasCurtas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdlib>

#include "core/Direitos.h"
#include "data/Conversoes.h"
#include "entries/ComandosGrade.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/Moldura.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/SelectPeriodo.h"

namespace ledra::ui {

using namespace ledra::grade;

namespace {

// The id becomes the action's object name, so Acao() finds the action by it and Ferramenta() gets
// it back when the tool is triggered.
struct DefFerramenta {
    const char* id;
    const char* legenda;
    const char* dica;
    bool consulta;  // disabled with consultation access
};

// The order here is the order on the tool bar; the pop-up menu picks its own subset and order in
// MontaFerramentas.
const DefFerramenta kFerramentas[] = {
    {"ID_05", "&Marca/Desmarca Deleção", "Marca/Desnarca para Deleção (em Bloco)", true},
    {"ID_06", "&Contabilizar/Descontabilizar", "Contabilizar/Descontabilizar lançamentos", true},
    {"ID_02", "&Localizar", "Localizar", false},
    {"ID_03", "&Busca Avançada", "Busca avançada", false},
    {"ID_11", "Transferência de Lote", "Transferir lançamentos de lote", true},
    {"ID_10", "&Transferência de período", "Transferir de período", true},
    {"ID_08", "&Centro 00.000", "Redefinir lançamento apenas com um Centro 00.000", true},
    {"ID_07", "&Ordenar", "Ordenar de acordo com a coluna.", true},
    {"ID_04", "&Atualizar", "Atualizar (ler do disco)", false},
    {"ID_09", "&Exibir/Suprimir complemento", "Exibir/Suprimir a coluna \"Complemento do Histórico\"", false},
    {"ID_22", "Zoom -", "Zoom -", false},
    {"ID_21", "Zoom +", "Zoom +", false},
    {"ID_20", "Fechar", "Fechar", false},
};

// Null when the application has no main window among its top-level widgets, so a caller must test
// the result.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}

}  // namespace

// The access level must be settled before MontaFerramentas runs, because the tools are switched
// off there according to it.
EditarMes::EditarMes(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao), grade_(TipoGrade::Mes) {
    setObjectName(QStringLiteral("EditarMes"));
    setWindowTitle(QString::fromStdString("Lançamentos do mês ativo - [" + s_.NomesMeses[static_cast<size_t>(s_.MesAtual)] + "]"));
    try {
        // A true answer from the structure check forces level 2, whatever the user's right to
        // option 40; levels above 1 lose the tools flagged consulta.
        nivelAcesso_ = VerificaEstruturaBanco(s_) ? 2 : AcessoOpcao(s_, 40);
    } catch (...) {
        // A check that throws does not stop the window from opening: the user's right alone then
        // decides.
        nivelAcesso_ = AcessoOpcao(s_, 40);
    }
    modelo_ = new ModeloGradeLancamentos(grade_, this);
    visao_ = new VisaoLancamentos(this);
    visao_->setObjectName(QStringLiteral("F1Book1"));
    visao_->setModel(modelo_);
    visao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    visao_->setSelectionBehavior(s_.Opcionais[6] ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Starts hidden to agree with complementoVisivel_ = false; tool ID_09 flips the flag and the
    // column together.
    visao_->setColumnHidden(7, true);
    visao_->verticalHeader()->setFixedWidth(44);
    // A zero leaves the column's width alone; here that is the hidden column 7.
    const int larguras[] = {18, 34, 26, 49, 60, 112, 280, 0, 112, 18};
    for (int c = 0; c < 10; ++c)
        if (larguras[c]) visao_->setColumnWidth(c, larguras[c]);
    abas_ = new QTabBar(this);
    abas_->setObjectName(QStringLiteral("Abas"));
    abas_->setShape(QTabBar::RoundedSouth);
    abas_->hide();
    // A load removes and adds tabs, which emits currentChanged; the Ocupada() test keeps those
    // signals from changing the page halfway. Tab index 0 stands for page 1.
    connect(abas_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && !Ocupada()) MostraPagina(i + 1);
    });
    MontaFerramentas();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(barra_);
    lay->addWidget(visao_);
    lay->addWidget(abas_);
    resize(980, 560);
}

EditarMes::~EditarMes() = default;

void EditarMes::MontaFerramentas() {
    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const DefFerramenta& f : kFerramentas) {
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromLatin1(f.id));
        a->setToolTip(QString::fromUtf8(f.dica));
        if (f.consulta && nivelAcesso_ > 1) a->setEnabled(false);
        const QString id = a->objectName();
        connect(a, &QAction::triggered, this, [this, id] { Ferramenta(id); });
        barra_->addAction(a);
    }
    EncurtaLegendas(this, {{"ID_05", "Deleção"}, {"ID_06", "Contabilizar"}, {"ID_03", "Busca"}, {"ID_11", "Para lote"},
                           {"ID_10", "Para período"}, {"ID_09", "Complemento"}});
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    // "Barra de Ferramentas" shows or hides the tool bar; its mark follows the bar
    auto* barra = new QAction(QStringLiteral("Barra de Ferramentas"), this);
    barra->setObjectName(QStringLiteral("ID_Ferramenta"));
    barra->setCheckable(true);
    barra->setChecked(true);
    connect(barra, &QAction::toggled, barra_, &QToolBar::setVisible);
    menu_->addAction(barra);
    menu_->addSeparator();
    // The menu holds the same QAction objects as the bar, so a tool disabled for the access level
    // is disabled in both.
    for (const char* id : {"ID_05", "ID_06", "ID_02", "ID_03", "ID_04", "ID_10", "ID_09", "ID_22", "ID_21", "ID_20"})
        menu_->addAction(Acao(QString::fromLatin1(id)));
    InstalaMenuContexto(this, visao_, menu_, [this] { return Ocupada(); });
}

QAction* EditarMes::Acao(const QString& id) const { return findChild<QAction*>(id); }

void EditarMes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The zero timer lets the show finish before the load begins. Several shows may queue several
    // calls; PrimeiraAtivacao lets just the first one load.
    if (primeiraAtivacao_ && !carregando_) QTimer::singleShot(0, this, [this] { PrimeiraAtivacao(); });
}

bool EditarMes::PrimeiraAtivacao() {
    if (!primeiraAtivacao_) return !fechando_;
    // Lowered before the load, so that a call arriving while the load is running does not start a
    // second one; it just reports whether the window is closing.
    primeiraAtivacao_ = false;
    if (!CarregaLancamentosMes()) return false;
    // These two columns are fitted to their contents first, since the history column then takes
    // the width that is left.
    visao_->resizeColumnToContents(8);
    visao_->resizeColumnToContents(5);
    visao_->EstendeHistorico(false);
    return true;
}

// The history column takes the free width; a shown complement keeps its own.
void EditarMes::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    visao_->EstendeHistorico(false);
}

// carregando_ stays set through the tab rebuild and the page reset, not just the reading. An
// exception is logged and then handled like a false result, so both ways out lower the flag and
// close the window.
bool EditarMes::CarregaLancamentosMes() {
    carregando_ = true;
    bool ok = false;
    try {
        ok = grade_.CarregaMes(s_);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        ok = false;
    }
    // the sheet tabs: one per page, shown when there is more than one
    while (abas_->count() > 0) abas_->removeTab(0);
    // With ok false the loop adds nothing, so a failed load leaves no tabs.
    for (int p = 1; ok && p <= grade_.Paginas(); ++p) abas_->addTab(QStringLiteral("Pág.%1").arg(p));
    abas_->setVisible(ok && grade_.Paginas() > 1);
    modelo_->DefinePagina(1);
    carregando_ = false;
    if (!ok) {
        fechando_ = true;
        // The close is queued because a tool may have asked for this load: emComando_ would still
        // be set and closeEvent would ignore a close made here.
        QTimer::singleShot(0, this, [this] { Fecha(); });
        return false;
    }
    visao_->PosicionaCelula(1, 1);
    return true;
}

int EditarMes::PaginaAtual() const { return modelo_->Pagina(); }

// The model changes before the tab. The currentChanged signal that setCurrentIndex emits calls
// back here, finds page and tab already equal and ends.
void EditarMes::MostraPagina(int pagina) {
    if (pagina < 1 || pagina > grade_.Paginas()) return;
    if (modelo_->Pagina() != pagina) modelo_->DefinePagina(pagina);
    if (abas_->currentIndex() != pagina - 1) abas_->setCurrentIndex(pagina - 1);
}

void EditarMes::PosicionaCursor(int pagina, long linha) {
    MostraPagina(pagina);
    visao_->PosicionaCelula(linha, 1);
}

bool EditarMes::PosicionaIndice(size_t indice) {
    if (indice >= static_cast<size_t>(grade_.TotalLinhas())) return false;
    // With 16,300 rows a page, index 16,299 is page 1, row 16,300, and index 16,300 is page 2, row
    // 1.
    PosicionaCursor(static_cast<int>(indice / LINHAS_PAGINA) + 1, static_cast<long>(indice % LINHAS_PAGINA) + 1);
    return true;
}

// LinhaDoRegistro gives 0 for a page without the entry, so the search goes on to the next page and
// stops at the first hit.
bool EditarMes::PosicionaRegistro(long registro) {
    for (int p = 1; p <= grade_.Paginas(); ++p)
        if (long l = grade_.LinhaDoRegistro(p, registro)) {
            PosicionaCursor(p, l);
            return true;
        }
    return false;
}

void EditarMes::Ferramenta(const QString& id) {
    if (Ocupada()) return;
    // Closing is not a command: it must pass the close check like any other close.
    const bool comando = id != QStringLiteral("ID_20");
    if (comando) emComando_ = true;
    // Lowers the flag on every way out, the early return for a disabled tool included.
    const auto fim = qScopeGuard([this, comando] {
        if (comando) emComando_ = false;
    });
    QAction* a = Acao(id);
    if (a && !a->isEnabled()) return;
    const int pagina = modelo_->Pagina();
    try {
        if (id == "ID_05") {
            // -2: the command's commit failed and nothing of it was kept: the rows drawn as
            // changed are read again.
            if (MarcaLinhasDelecao(s_, grade_, pagina, visao_->Faixas(), visao_->LinhaAtual(), -1) == -2)
                CarregaLancamentosMes();
            else
                modelo_->LinhasAlteradas(1, grade_.LinhasPagina(pagina));
        } else if (id == "ID_06") {
            // Posting follows the same rule as the deletion mark above: -2 reads the month again,
            // another result just redraws the page.
            const long r = ContabilizaLinhas(s_, grade_, pagina, visao_->Faixas(), visao_->LinhaAtual(), -1, false);
            if (r == -2) CarregaLancamentosMes();
            else modelo_->LinhasAlteradas(1, grade_.LinhasPagina(pagina));
        } else if (id == "ID_04") {
            CarregaLancamentosMes();
        } else if (id == "ID_07") {
            // Without a current column the page is sorted by column 1. Ordena is given the
            // cursor's row and returns the row where the cursor goes once the model has been
            // refreshed.
            const int c = visao_->ColunaAtual() ? visao_->ColunaAtual() : 1;
            const long nova = grade_.Ordena(pagina, c, visao_->LinhaAtual());
            modelo_->Recarrega();
            visao_->PosicionaCelula(nova, c);
        } else if (id == "ID_08") {
            if (const auto* abre = Principal() ? Principal()->Catalogo().Modal("frmCentro00") : nullptr) (*abre)(this);
            else if (s_.Mensagens) s_.Mensagens->MostraMensagem(5000);
        } else if (id == "ID_09") {
            complementoVisivel_ = !complementoVisivel_;
            visao_->setColumnHidden(7, !complementoVisivel_);
            visao_->EstendeHistorico(complementoVisivel_);
        } else if (id == "ID_10") {
            Transfere(true);
        } else if (id == "ID_11") {
            Transfere(false);
        } else if (id == "ID_20") {
            Fecha();
        } else if (id == "ID_21" || id == "ID_22") {
            QFont f = visao_->font();
            const int p = f.pointSize() + (id == "ID_21" ? 1 : -1);
            // Outside 4 to 30 points the size stays: at 30, "Zoom +" works out 31 and changes
            // nothing.
            if (p >= 4 && p <= 30) f.setPointSize(p);
            visao_->setFont(f);
        } else if (id == "ID_02" || id == "ID_03") {
            BuscaNaGrade(s_, grade_, pagina, visao_, this, id == "ID_03", 40);
        }
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    if (id != "ID_20") visao_->setFocus();
}

// The selected rows are turned into entry numbers before the destination is asked for. The
// question is a callback that the transfer runs, where 0 (period) or -1 (batch) stands for no
// choice.
void EditarMes::Transfere(bool periodo) {
    const std::vector<long> registros = RegistrosSelecionados(grade_, modelo_->Pagina(), visao_->Faixas());
    ResultadoTransferencia r;
    if (periodo) {
        r = TransferePeriodo(s_, registros, [this] {
            const std::string escolha = MostraSelectPeriodo(s_, "só mes", this);
            if (escolha.empty() || escolha == "só mes") return 0;
            // The month is read from the first two characters, so a choice beginning with "03"
            // gives 3.
            return std::atoi(escolha.substr(0, 2).c_str());
        });
    } else {
        r = TransfereLote(s_, registros, [this] {
            const std::string escolha = MostraSelectLote(s_, this);
            // The batch number comes from the session, not from the returned text. Batch 0 exists,
            // so giving up needs -1.
            return escolha.empty() ? -1 : static_cast<int>(s_.IndiceSelecao);
        });
    }
    if (r.Executada && r.Transferidos > 0) CarregaLancamentosMes();
}

void EditarMes::Fecha() { FechaComMoldura(this); }

bool EditarMes::PerguntaAoFechar() { return !Ocupada(); }

void EditarMes::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window alive for a load or command that is still running on it.
    if (!ConsenteFechamento() || Ocupada()) {
        e->ignore();
        return;
    }
    e->accept();
}

// The factory keeps a pointer to the session, which must therefore outlive the catalogue's use of
// it. A null result means that no window was created.
void RegistraEditarMes(CatalogoJanelas& catalogo, Sessao& sessao) {
    Sessao* s = &sessao;
    catalogo.RegistraJanela("EditarMes", [s](int, QWidget* pai) -> QWidget* {
        // The batch windows and the draft editor close first, all or none: one that stays (a card
        // whose question was answered "Cancelar") keeps this window from opening.
        if (auto* m = pai ? qobject_cast<MDISistema*>(pai->window()) : nullptr)
            if (m->FechaLotesEJanela(39)) return nullptr;
        return new EditarMes(*s, pai);
    });
}

}  // namespace ledra::ui
