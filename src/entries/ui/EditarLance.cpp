#include "entries/ui/EditarLance.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/Direitos.h"
#include "data/Conversoes.h"
#include "data/Localiza.h"
#include "entries/ComandosGrade.h"
#include "entries/FerramentasLote.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "entries/ui/frmSituacaoLote.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/Moldura.h"

namespace ledra::ui {

using namespace ledra::grade;

namespace {

std::string Tres(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

}  // namespace

EditarLance::EditarLance(Sessao& sessao, int lote, QWidget* pai)
    : QWidget(pai), s_(sessao), lote_(lote), grade_(TipoGrade::Lote) {
    setObjectName(QStringLiteral("EditarLance"));
    setWindowTitle(QStringLiteral("Lançamentos Mensais"));
    try {
        nivelAcesso_ = VerificaEstruturaBanco(s_) ? 2 : AcessoOpcao(s_, 37);
    } catch (...) {
        nivelAcesso_ = AcessoOpcao(s_, 37);
    }
    modelo_ = new ModeloGradeLancamentos(grade_, this);
    modelo_->ColunasEditaveis = {3, 5, 9};
    modelo_->GravaEdicao = [this](long linha, int coluna, const QString& texto) {
        const bool ok = grade::GravaEdicao(s_, grade_, linha, coluna, texto.toStdString(), lote_);
        if (!ok) visao_->RecusaEdicao();
        AtualizaFicha(lote_);
        return ok;
    };
    visao_ = new VisaoLancamentos(this);
    visao_->setObjectName(QStringLiteral("F1Book1"));
    visao_->setModel(modelo_);
    visao_->PodeEditar = [this](long linha, int coluna, bool explicito) {
        if (Ocupada() || (!ModoEdicao() && !explicito)) return false;
        return IniciaEdicao(s_, grade_, linha, coluna, ModoEdicao()) == 0;
    };
    // the frame's close and the program's questions end an item being typed in by the tools' rule
    visao_->EncerraEdicao = [this] { return TerminaEdicaoDoItem(); };
    visao_->PodeReabrir = [this](long linha, int coluna) {
        return grade::RecusaInicioEdicao(grade_, linha, coluna, ModoEdicao()) == 0;
    };
    visao_->setSelectionBehavior(s_.Opcionais[6] ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    visao_->setColumnHidden(0, true);
    visao_->setColumnHidden(7, true);
    visao_->verticalHeader()->setFixedWidth(50);
    const int larguras[] = {20, 20, 35, 63, 74, 91, 200, 94, 91, 19};
    for (int c = 0; c < 10; ++c) visao_->setColumnWidth(c, larguras[c]);
    connect(visao_, &QAbstractItemView::doubleClicked, this, &EditarLance::DuploClique);
    connect(visao_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelecaoMudou(); });

    MontaFerramentas();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(barra_);
    lay->addWidget(visao_);
    resize(900, 500);
    // The batch's card is seen only while this window is the active child: shown when it becomes
    // it, hidden when another child does. Not on the window system's activation: the card is a
    // window of its own, so a click on it, or Alt+Tab to it, deactivates the main window, and a
    // card hidden then could never take the keys.
    connect(&JanelasCompanheiras::Instancia(), &JanelasCompanheiras::FilhaAtivaMudou, this,
            [this](QMdiSubWindow* anterior, QMdiSubWindow* nova) {
                if (nova && nova->widget() == this) {
                    s_.LoteAtual = lote_;
                    if (!primeiraAtivacao_) MostraOcultaFicha(lote_, !nova->isMinimized());
                } else if (anterior && anterior->widget() == this) {
                    // another batch window that takes the place sets its own batch
                    if (!nova || !qobject_cast<EditarLance*>(nova->widget())) s_.LoteAtual = lote_;
                    MostraOcultaFicha(lote_, false);
                }
            });
}

EditarLance::~EditarLance() {
    // The program-wide watch of the active child stops here: the frame being deleted activates
    // another child while this window's members are already gone.
    JanelasCompanheiras::Instancia().disconnect(this);
}

void EditarLance::MontaFerramentas() {
    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ssTB"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const DefFerramentaLote& f : TabelaFerramentasLote()) {
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromLatin1(f.id));
        // The bar shows the short caption (the whole one in the pop-up menu, the tip on the tool),
        // so that every tool and the edit-mode sign fit a window 1280 pixels wide.
        a->setIconText(QString::fromUtf8(f.curta));
        a->setToolTip(QString::fromUtf8(f.dica));
        const QString id = a->objectName();
        connect(a, &QAction::triggered, this, [this, id] { Ferramenta(id); });
        if (f.naBarra) {
            barra_->addAction(a);
        } else {
            // a tool off the bar and the menu is reached by its key alone
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
    }
    auto* edicao = new QAction(QStringLiteral("(em edição)"), this);
    edicao->setObjectName(QStringLiteral("ID_Edicao"));
    edicao->setToolTip(QStringLiteral("Lançamentos abertos para alteração."));
    edicao->setEnabled(false);
    edicao->setVisible(false);
    barra_->addAction(edicao);
    for (const char* id : {"ID_01", "ID_05", "ID_06", "ID_14"}) Acao(QString::fromLatin1(id))->setEnabled(false);
    Acao(QStringLiteral("ID_14"))->setVisible(s_.PossuiParticipante);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_mnuPopUp"));
    // "Barra de Ferramentas" shows or hides the tool bar; its mark follows the bar
    auto* barra = new QAction(QStringLiteral("Barra de Ferramentas"), this);
    barra->setObjectName(QStringLiteral("ID_Ferramenta"));
    barra->setCheckable(true);
    barra->setChecked(true);
    connect(barra, &QAction::toggled, barra_, &QToolBar::setVisible);
    menu_->addAction(barra);
    // "Ce&ntros de Custo" stays in the menu, disabled: no command serves it
    auto* centros = new QAction(QStringLiteral("Ce&ntros de Custo"), this);
    centros->setObjectName(QStringLiteral("xID_10"));
    centros->setEnabled(false);
    // "|" is a separator
    for (const char* id : {"|", "ID_04", "|", "ID_13", "ID_01", "ID_05", "|", "ID_06", "ID_02", "ID_03", "|", "xID_10",
                           "ID_11", "ID_08", "ID_07", "|", "ID_14", "|", "ID_22", "ID_21", "|", "ID_20"}) {
        if (id[0] == '|') menu_->addSeparator();
        else menu_->addAction(Acao(QString::fromLatin1(id)));
    }
    InstalaMenuContexto(this, visao_, menu_, [this] { return Ocupada(); });
}

QAction* EditarLance::Acao(const QString& id) const { return findChild<QAction*>(id); }

void EditarLance::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // minimising and restoring the frame hide and show the card
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()); moldura && moldura != moldura_) {
        if (moldura_) moldura_->removeEventFilter(this);
        moldura_ = moldura;
        moldura->installEventFilter(this);
    }
    if (primeiraAtivacao_ && !carregando_) QTimer::singleShot(0, this, [this] { PrimeiraAtivacao(); });
}

bool EditarLance::eventFilter(QObject* o, QEvent* e) {
    // The event's type first: the frame's pointer is only looked at for a change of its state, never
    // for the events a frame sends while it is being destroyed (it is no longer a frame then).
    if (e->type() == QEvent::WindowStateChange && !primeiraAtivacao_ && o == moldura_.data()) {
        QMdiArea* area = moldura_->mdiArea();
        const bool ativa = area && area->currentSubWindow() == moldura_;
        if (moldura_->isMinimized()) MostraOcultaFicha(lote_, false);
        else if (ativa) MostraOcultaFicha(lote_, true);
    }
    return QWidget::eventFilter(o, e);
}

void EditarLance::PrimeiraAtivacao() {
    if (!primeiraAtivacao_ || carregando_) return;
    s_.LoteAtual = lote_;
    if (!LocalizaCapaLote(s_, 1, s_.MesAtual, lote_, false)) {
        fechandoSemCapa_ = true;
        primeiraAtivacao_ = false;
        Fecha();
        return;
    }
    std::string descricao = s_.Fonte.TabCapaLote->Campo("Descrição").ComoTexto();
    if (descricao.empty()) descricao = "... sem descrição ...";
    setWindowTitle(QString::fromStdString("Lançamentos Mensais: Lote " + Tres(lote_) + " - [" + descricao + "]"));
    if (parentWidget()) parentWidget()->setWindowTitle(windowTitle());
    Carrega();
    HabilitaFerramentas();
    AjustaColunas();
    visao_->PosicionaCelula(1, 7);
    primeiraAtivacao_ = false;
    pAtivo_ = true;
}

void EditarLance::Carrega() {
    carregando_ = true;
    try {
        grade_.CarregaLote(s_, lote_);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    modelo_->Recarrega();
    visao_->setRowHidden(0, grade_.Vazia());
    carregando_ = false;
}

void EditarLance::AjustaColunas() {
    if (!grade_.Vazia()) {
        visao_->resizeColumnToContents(5);
        visao_->resizeColumnToContents(8);
    }
    visao_->EstendeHistorico(complementoVisivel_);
}

void EditarLance::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    visao_->EstendeHistorico(complementoVisivel_);
}

bool EditarLance::ModoEdicao() const { return Acao(QStringLiteral("ID_Edicao"))->isVisible(); }

// The tools' states as the window shows them: the engine works them out from these.
EstadoFerramentasLote EditarLance::EstadoFerramentas() const {
    EstadoFerramentasLote e;
    for (const DefFerramentaLote& f : TabelaFerramentasLote())
        e.Habilita(f.ferramenta, Acao(QString::fromLatin1(f.id))->isEnabled());
    e.emEdicao = ModoEdicao();
    e.participanteVisivel = Acao(QStringLiteral("ID_14"))->isVisible();
    return e;
}

void EditarLance::MostraFerramentas(const EstadoFerramentasLote& e) {
    for (const DefFerramentaLote& f : TabelaFerramentasLote())
        Acao(QString::fromLatin1(f.id))->setEnabled(e.Habilitada(f.ferramenta));
    Acao(QStringLiteral("ID_Edicao"))->setVisible(e.emEdicao);
    Acao(QStringLiteral("ID_14"))->setVisible(e.participanteVisivel);
}

LoteFerramentas EditarLance::SituacaoFerramentas() const {
    return {lote_, nivelAcesso_, grade_.Vazia(), FichaAberta(lote_), s_.PossuiParticipante};
}

void EditarLance::HabilitaFerramentas() {
    EstadoFerramentasLote e = EstadoFerramentas();
    HabilitaFerramentasLote(s_, e, SituacaoFerramentas());
    MostraFerramentas(e);
    visao_->setSelectionBehavior(s_.Opcionais[6] ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void EditarLance::LigaModoEdicao(bool ligar) {
    EstadoFerramentasLote e = EstadoFerramentas();
    if (!AlternaEdicaoLote(s_, e, SituacaoFerramentas(), ligar)) return;
    MostraFerramentas(e);
    visao_->setSelectionBehavior(s_.Opcionais[6] ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    AtualizaFicha(lote_);
}

void EditarLance::Ferramenta(const QString& id) {
    if (Ocupada()) return;
    // Closing is not a command: it must pass the close check like any other close.
    const bool comando = id != QStringLiteral("ID_20");
    if (comando) emComando_ = true;
    const auto fim = qScopeGuard([this, comando] {
        if (comando) emComando_ = false;
    });
    // a tool first ends the edit under way as Enter would; a value refused keeps the item in edit
    // with its text, and the tool does nothing
    if (!TerminaEdicaoDoItem()) return;
    QAction* a = Acao(id);
    if (a && !a->isEnabled()) return;
    try {
        if (id == "ID_01") InsereLancamentoFicha();
        else if (id == "ID_04") LigaModoEdicao(!ModoEdicao());
        else if (id == "ID_05") MarcaLinhas();
        else if (id == "ID_06") ContabilizaLinhas();
        else if (id == "ID_07") {
            const long nova = grade_.Ordena(1, visao_->ColunaAtual() ? visao_->ColunaAtual() : 2, visao_->LinhaAtual());
            modelo_->Recarrega();
            visao_->PosicionaCelula(nova, visao_->ColunaAtual() ? visao_->ColunaAtual() : 2);
        } else if (id == "ID_08") MostraSituacao();
        else if (id == "ID_11") {
            const long l = visao_->LinhaAtual();
            const int c = visao_->ColunaAtual();
            Carrega();
            visao_->PosicionaCelula(l, c ? c : 2);
        } else if (id == "ID_12") {
            complementoVisivel_ = !complementoVisivel_;
            visao_->setColumnHidden(7, !complementoVisivel_);
            visao_->EstendeHistorico(complementoVisivel_);
        } else if (id == "ID_09") {
            visao_->setShowGrid(!visao_->showGrid());
        } else if (id == "ID_13") AbreFichaLote();
        else if (id == "ID_14") Relaciona();
        else if (id == "ID_20") Fecha();
        else if (id == "ID_21" || id == "ID_22") {
            QFont f = visao_->font();
            const int p = f.pointSize() + (id == "ID_21" ? 1 : -1);
            if (p >= 4 && p <= 30) f.setPointSize(p);
            visao_->setFont(f);
        } else if (id == "ID_02" || id == "ID_03") {
            BuscaNaGrade(s_, grade_, 1, visao_, this, id == "ID_03", 37);
        }
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    if (id != "ID_20") visao_->setFocus();
}

bool EditarLance::TerminaEdicaoDoItem() {
    if (!visao_->Editando()) return true;
    const QModelIndex item = visao_->currentIndex();
    auto* editor = qobject_cast<QLineEdit*>(visao_->indexWidget(item));
    const QString texto = editor ? editor->text() : QString();
    visao_->EdicaoRecusada();  // a refusal of an earlier edit is no answer here
    EncerraEdicaoDaVisao(visao_);
    if (visao_->Editando()) return false;
    if (!visao_->EdicaoRecusada()) return true;
    // Refused (its message shown): the item opens again with the text typed, for the person to mend
    // it or drop it with Esc; not when the entry can no longer be typed in (its message said why).
    if (!item.isValid() || !visao_->PodeReabrir(item.row() + 1, item.column() + 1)) return false;
    const bool emComando = std::exchange(emComando_, false);  // the reopening is no second command
    visao_->edit(item);
    emComando_ = emComando;
    if (auto* aberto = qobject_cast<QLineEdit*>(visao_->indexWidget(item))) {
        aberto->setText(texto);
        aberto->setFocus();
    }
    return false;
}

void EditarLance::MarcaLinhas() {
    const long r = MarcaLinhasDelecao(s_, grade_, 1, visao_->Faixas(), visao_->LinhaAtual(), lote_);
    if (r == -2) Carrega();
    modelo_->LinhasAlteradas(1, grade_.LinhasPagina(1));
    AtualizaFicha(lote_);
}

void EditarLance::ContabilizaLinhas() {
    const long r = grade::ContabilizaLinhas(s_, grade_, 1, visao_->Faixas(), visao_->LinhaAtual(), lote_, FichaAberta(lote_));
    if (r == -1 && FichaAberta(lote_) && !grade_.Vazia() && !grade_.Linha(1, std::max(1L, visao_->LinhaAtual())).Contabilizada()) {
        MostraOcultaFicha(lote_, true);
        return;
    }
    if (r == -2) Carrega();
    modelo_->LinhasAlteradas(1, grade_.LinhasPagina(1));
    AtualizaFicha(lote_);
}

void EditarLance::MostraSituacao() {
    // the covers' status window computes, stores (full access) and shows the figures
    ui::MostraSituacaoLote(s_, lote_, nivelAcesso_ == 1, this);
}

void EditarLance::Relaciona() { RelacionaParticipante(s_, grade_, 1, visao_->Faixas()); }

void EditarLance::AbreFichaLote() {
    s_.Confirmado = false;
    AbreFichaCompanheira(s_, lote_, this, this);
    Acao(QStringLiteral("ID_01"))->setEnabled(false);
}

void EditarLance::InsereLancamentoFicha() {
    s_.Confirmado = true;
    AbreFichaInsercao(s_, lote_, this, this);
    s_.RetornoSelecao.clear();
}

void EditarLance::DuploClique(const QModelIndex& indice) {
    if (Ocupada() || !indice.isValid() || nivelAcesso_ != 1 || grade_.Vazia()) return;
    const int coluna = indice.column() + 1;
    if (coluna == 3 || coluna == 5 || coluna == 9) visao_->edit(indice);
    else if (coluna >= 4 && coluna <= 8) AbreFichaLote();
}

void EditarLance::SelecaoMudou() {
    if (carregando_) return;
    AtualizaFicha(lote_);
}

void EditarLance::Fecha() { FechaComMoldura(this); }

bool EditarLance::PerguntaAoFechar() {
    if (Ocupada() || (primeiraAtivacao_ && !fechandoSemCapa_)) return false;
    return PerguntaFechaFicha(lote_);
}

void EditarLance::EsqueceResposta() {
    FechamentoPerguntado::EsqueceResposta();
    EsqueceRespostaFicha(lote_);
}

void EditarLance::closeEvent(QCloseEvent* e) {
    // an amount or a document being typed is stored as Enter stores it before the card's question;
    // refused, the window stays with the item in edit, nothing asked
    if (!TerminaEdicaoDoItem() || !ConsenteFechamento() || Ocupada()) {
        e->ignore();
        return;
    }
    s_.LoteAtual = lote_;
    FechaFicha(lote_);
    pAtivo_ = false;
    e->accept();
}

// ---- LoteFicha

long EditarLance::RegistroAtual() const {
    const long l = visao_->LinhaAtual();
    if (grade_.Vazia() || l < 1 || l > grade_.LinhasPagina(1)) return 0;
    return grade_.Linha(1, l).Registro;
}
bool EditarLance::NovoHabilitado() const { return Acao(QStringLiteral("ID_01"))->isEnabled(); }
void EditarLance::HabilitaNovo(bool habilitado) { Acao(QStringLiteral("ID_01"))->setEnabled(habilitado); }
long EditarLance::Linhas() const { return grade_.Vazia() ? 1 : grade_.LinhasPagina(1); }
bool EditarLance::SemLancamentos() const { return grade_.Vazia(); }
long EditarLance::LinhaAtual() const { return visao_->LinhaAtual(); }
void EditarLance::MoveLinha(long linha) { visao_->PosicionaCelula(linha, visao_->ColunaAtual() ? visao_->ColunaAtual() : 2); }

void EditarLance::FormaLinhaLan(long linha, long registro) {
    const bool estavaVazia = grade_.Vazia();
    const long l = estavaVazia ? 1 : linha;
    try {
        grade_.RedesenhaLinha(s_, 1, l, registro);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    modelo_->LinhasAlteradas(l, l);
    visao_->setRowHidden(0, grade_.Vazia());
    if (estavaVazia && !grade_.Vazia()) HabilitaFerramentas();
}

void EditarLance::LancamentosInseridos() {
    visao_->PosicionaCelula(grade_.LinhasPagina(1), 2);
    visao_->resizeColumnToContents(8);
    FocoGrade();
}

void EditarLance::FocoGrade() {
    activateWindow();
    visao_->setFocus();
}

void RegistraEditarLance(CatalogoJanelas& catalogo, Sessao& sessao) {
    Sessao* s = &sessao;
    catalogo.RegistraJanela("EditarLance", [s](int id, QWidget* pai) -> QWidget* {
        const int lote = id == 37 ? 0 : id - 900;
        return new EditarLance(*s, lote, pai);
    });
}

}  // namespace ledra::ui
