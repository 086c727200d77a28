#include "platform/workbook/ui/GradePlanilha.h"

#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "platform/workbook/ui/DialogoAlinhamento.h"
#include "platform/workbook/ui/DialogoBorda.h"
#include "platform/workbook/ui/DialogoConfiguraPagina.h"
#include "platform/workbook/ui/DialogoFonte.h"
#include "platform/workbook/ui/DialogoFormatoNumero.h"
#include "platform/workbook/ui/DialogoLocalizar.h"
#include "platform/workbook/ui/DialogoPadrao.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"
#include "platform/workbook/ui/ModeloPlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "platform/workbook/ui/VisaoPlanilha.h"
#include "platform/workbook/ui/VisualizacaoImpressao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>

namespace ledra::ui {

using planilha::Faixa;
using planilha::MaxColunas;
using planilha::MaxLinhas;
using planilha::Pasta;

namespace {

// The grid's own copy, one for the whole program as the system clipboard is, and the text it put
// on the system clipboard (to tell its own copy from something another program copied later).
planilha::RecortePlanilha& RecorteGlobal() {
    static planilha::RecortePlanilha r;
    return r;
}
QString& TextoRecorteGlobal() {
    static QString t;
    return t;
}

// The grid whose own box about a refused entry is up: the focus going into that box and back is
// not the focus leaving the grid (the window would drop the open edit, or store it again and show
// the box a second time).
const QObject* gradeAvisando = nullptr;

double DpiTela() {
    if (auto* tela = QGuiApplication::primaryScreen()) return tela->logicalDotsPerInchX();
    return 96;
}

// Real font metrics for SetColWidthAuto, one QFontMetricsF per font.
int MedeTexto(std::string_view texto, const planilha::Estilo& e) {
    static std::unordered_map<QString, std::unique_ptr<QFontMetricsF>> cache;
    QFont f = planilha::ui::FonteQt(e, 1.0);
    auto& fm = cache[f.key()];
    if (!fm) fm = std::make_unique<QFontMetricsF>(f);
    double maior = 0;
    const QStringList linhas = QString::fromUtf8(texto.data(), qsizetype(texto.size())).split(u'\n');
    for (const QString& l : linhas) maior = std::max(maior, fm->horizontalAdvance(l));
    return int(std::ceil(maior * 1440.0 / DpiTela()));
}

Faixa Normal(const Faixa& f) { return planilha::FaixaInteira(f); }

bool Dentro(const Faixa& f, int r, int c) { return r >= f.r1 && r <= f.r2 && c >= f.c1 && c <= f.c2; }

}  // namespace

GradePlanilha::GradePlanilha(QWidget* pai) : QWidget(pai) {
    modelo_ = new planilha::ui::ModeloPlanilha(this);
    visao_ = new VisaoPlanilha(this);
    visao_->setModel(modelo_);

    linhaBarra_ = new QWidget(this);
    referencia_ = new QLabel(linhaBarra_);
    referencia_->setMinimumWidth(60);
    barra_ = new QLineEdit(linhaBarra_);
    barra_->setReadOnly(true);
    auto* lb = new QHBoxLayout(linhaBarra_);
    lb->setContentsMargins(0, 0, 0, 2);
    lb->addWidget(referencia_);
    lb->addWidget(barra_, 1);

    editor_ = new QLineEdit(visao_);

    for (VisaoPlanilha** v : {&fixasLinhas_, &fixasColunas_, &fixasCanto_}) {
        *v = new VisaoPlanilha(this, visao_);
        (*v)->setModel(modelo_);
        (*v)->setFocusPolicy(Qt::NoFocus);
        (*v)->setFrameShape(QFrame::NoFrame);
        (*v)->horizontalHeader()->hide();
        (*v)->verticalHeader()->hide();
        (*v)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*v)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*v)->hide();
    }
    connect(visao_->horizontalScrollBar(), &QScrollBar::valueChanged, fixasLinhas_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(visao_->verticalScrollBar(), &QScrollBar::valueChanged, fixasColunas_->verticalScrollBar(),
            &QScrollBar::setValue);
    editor_->setFrame(false);
    editor_->hide();

    abas_ = new QTabBar(this);
    abas_->setShape(QTabBar::RoundedSouth);
    abas_->setExpanding(false);
    abas_->hide();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(linhaBarra_);
    l->addWidget(visao_, 1);
    l->addWidget(abas_);
    setFocusProxy(visao_);

    editor_->installEventFilter(this);
    barra_->installEventFilter(this);
    visao_->horizontalHeader()->viewport()->installEventFilter(this);
    visao_->verticalHeader()->viewport()->installEventFilter(this);

    connect(qApp, &QApplication::focusChanged, this, &GradePlanilha::MudaFoco);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (edicao_.aberta && !edicao_.naBarra) barra_->setText(t);
    });
    connect(abas_, &QTabBar::currentChanged, this, [this](int i) {
        if (atualizandoAbas_ || i < 0 || i + 1 == pasta_->Sheet() || i + 1 > pasta_->NumSheets()) return;
        // the tab takes no focus: the open edit is stored first, as Enter would; refused, the
        // sheet stays
        if (!EncerraParaFerramenta()) {
            AtualizaAbas();
            return;
        }
        pasta_->SetSheet(i + 1);
        Sincroniza();
    });
    auto* hh = visao_->horizontalHeader();
    auto* vh = visao_->verticalHeader();
    connect(hh, &QHeaderView::sectionPressed, this, [this](int i) {
        SelecionaCabecalho(Qt::Horizontal, i, QGuiApplication::keyboardModifiers(), false);
    });
    connect(hh, &QHeaderView::sectionEntered, this, [this](int i) {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) SelecionaCabecalho(Qt::Horizontal, i, {}, true);
    });
    connect(vh, &QHeaderView::sectionPressed, this, [this](int i) {
        SelecionaCabecalho(Qt::Vertical, i, QGuiApplication::keyboardModifiers(), false);
    });
    connect(vh, &QHeaderView::sectionEntered, this, [this](int i) {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) SelecionaCabecalho(Qt::Vertical, i, {}, true);
    });
    connect(hh, &QHeaderView::sectionDoubleClicked, this, [this](int i) { emit DblClick(0, i + 1); });
    connect(vh, &QHeaderView::sectionDoubleClicked, this, [this](int i) { emit DblClick(i + 1, 0); });
    // sizes the person drags are written back to the workbook
    connect(hh, &QHeaderView::sectionResized, this, [this](int i, int, int novo) {
        if (sincronizando_) return;
        pasta_->SetColWidth(i + 1, int(std::lround(novo / PixelsPorTwip())));
    });
    connect(vh, &QHeaderView::sectionResized, this, [this](int i, int, int novo) {
        if (sincronizando_) return;
        pasta_->SetRowHeight(i + 1, int(std::lround(novo / PixelsPorTwip())));
    });
    if (auto* canto = visao_->findChild<QAbstractButton*>()) {
        connect(canto, &QAbstractButton::clicked, this, [this] {
            // a click that takes no focus: what was typed is stored first, as Enter would
            if (!EncerraParaFerramenta()) return;
            planilha::Folha& f = pasta_->FolhaMut(pasta_->Sheet());
            f.selecao.assign(1, Faixa{0, 0, MaxLinhas, MaxColunas});
            AposSelecaoUsuario();
        });
    }
    for (QScrollBar* b : {visao_->horizontalScrollBar(), visao_->verticalScrollBar()})
        connect(b, &QScrollBar::valueChanged, this, [this] { PosicionaEditor(); });
    visao_->viewport()->installEventFilter(this);  // its size places the frozen panes

    DefinePasta(std::make_shared<Pasta>());
}

GradePlanilha::~GradePlanilha() {
    // What the base destructor still does (clearing the focus, hiding the children) must not
    // reach this grid's own code once this body has run.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    for (VisaoPlanilha* v : {visao_, fixasLinhas_, fixasColunas_, fixasCanto_})
        if (v) v->SoltaGrade();
    if (pasta_) pasta_->RemoveObservador(this);
}

void GradePlanilha::DefinePasta(std::shared_ptr<Pasta> pasta) {
    if (!pasta) return;
    if (edicao_.aberta) CancelEdit();
    if (pasta_) pasta_->RemoveObservador(this);
    pasta_ = std::move(pasta);
    pasta_->AdicionaObservador(this);
    pasta_->SetMedidorTexto(&MedeTexto);
    pasta_->SetContadorLinhas(&planilha::ui::LinhasQuebradas);
    sincronizando_ = true;
    modelo_->DefinePasta(pasta_.get());
    sincronizando_ = false;
    reiniciar_ = false, layout_ = true;
    Sincroniza();
    visao_->setUpdatesEnabled(pasta_->Repaint());
}

void GradePlanilha::SetShowTabs(bool b) {
    mostraAbas_ = b;
    AtualizaAbas();
}

QTableView* GradePlanilha::Visao() const { return visao_; }

int GradePlanilha::LarguraDasColunas() const {
    int largura = visao_->horizontalHeader()->length() + 2 * visao_->frameWidth();
    if (visao_->verticalHeader()->isVisible()) largura += visao_->verticalHeader()->width();
    if (visao_->verticalScrollBar()->isVisible()) largura += visao_->verticalScrollBar()->width();
    return largura;
}

// ------------------------------------------------------------------ keeping up with the workbook

void GradePlanilha::CelulasAlteradas(int folha, const Faixa& faixa) {
    if (folha != pasta_->Sheet()) return;
    modelo_->CelulasAlteradas(faixa);
    int r, c;
    pasta_->GetActiveCell(r, c);
    if (!edicao_.aberta && Dentro(faixa, r, c)) AtualizaBarra();
}

void GradePlanilha::PastaRedefinida() {
    if (edicao_.aberta && (edicao_.folha != pasta_->Sheet() || edicao_.folha > pasta_->NumSheets())) CancelEdit();
    Agenda(pasta_->Sheet(), true);
}

void GradePlanilha::SelecaoAlterada(int folha) {
    if (selecaoPropria_ || folha != pasta_->Sheet()) return;
    // A cursor placed by the program is where the next Shift+arrow extends from.
    pasta_->GetActiveCell(ancoraLinha_, ancoraColuna_);
    AtualizaCorrente();
    AtualizaVistas();
    AtualizaBarra();
    AvisaSelecao();
}

void GradePlanilha::MostraCelulaAtiva(int folha) {
    if (folha == pasta_->Sheet()) ShowActiveCell();
}

void GradePlanilha::RepaintAlterado(bool ligado) {
    visao_->setUpdatesEnabled(ligado);
    if (ligado) AtualizaVistas();
}

void GradePlanilha::Agenda(int folha, bool reinicia) {
    if (!reinicia && folha != pasta_->Sheet()) return;
    if (reinicia) reiniciar_ = true;
    else layout_ = true;
    if (agendado_) return;
    agendado_ = true;
    QTimer::singleShot(0, this, [this] { Sincroniza(); });
}

void GradePlanilha::Refresh() {
    layout_ = true;
    Sincroniza();
    AtualizaVistas();
}

void GradePlanilha::Sincroniza() {
    agendado_ = false;
    if (sincronizando_ || (!reiniciar_ && !layout_)) return;
    bool reinicia = reiniciar_;
    reiniciar_ = layout_ = false;
    sincronizando_ = true;
    modelo_->Sincroniza(reinicia);
    AplicaLayout();
    sincronizando_ = false;
    AtualizaAbas();
    AtualizaBarra();
    AtualizaCorrente();
    PosicionaEditor();
    if (reinicia) {
        int r, c;
        pasta_->GetActiveCell(r, c);
        QModelIndex i = modelo_->index(r - 1, c - 1);
        if (i.isValid()) visao_->scrollTo(i);
    }
}

double GradePlanilha::PixelsPorTwip() const {
    return visao_->logicalDpiY() / 1440.0 * std::clamp(pasta_->ViewScale(), 10, 400) / 100.0;
}

long GradePlanilha::TwipsDePixels(int px) const { return std::lround(px * 1440.0 / visao_->logicalDpiX()); }

int GradePlanilha::PixelsDeTwips(long twips) const { return int(std::lround(twips * visao_->logicalDpiX() / 1440.0)); }

void GradePlanilha::AplicaLayout() {
    const planilha::Folha& f = pasta_->FolhaN(pasta_->Sheet());
    const double k = PixelsPorTwip();
    auto px = [k](int twips) { return std::max(0, int(std::lround(twips * k))); };
    linhaBarra_->setVisible(pasta_->ShowEditBar());

    // view switches of the sheet
    visao_->setShowGrid(f.mostraGrade);
    QPalette pal = visao_->palette();
    pal.setColor(QPalette::Base, planilha::ui::CorQt(f.corFundo, Qt::white));
    visao_->setPalette(pal);
    visao_->setHorizontalScrollBarPolicy(f.barraHorizontal == 0   ? Qt::ScrollBarAlwaysOff
                                         : f.barraHorizontal == 2 ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
    QFont fonte = font();
    fonte.setPointSizeF(std::max(1.0, QApplication::font().pointSizeF() * pasta_->ViewScale() / 100.0));
    auto* hh = visao_->horizontalHeader();
    auto* vh = visao_->verticalHeader();
    hh->setFont(fonte);
    vh->setFont(fonte);
    hh->setVisible(f.mostraCabecalhoColunas);
    vh->setVisible(f.mostraCabecalhoLinhas);
    hh->setFixedHeight(std::max(1, px(f.alturaCabecalho)));
    vh->setFixedWidth(std::max(1, px(f.larguraCabecalho)));

    // sizes and hidden flags: a default plus the exceptions, compared with what the header has
    int alturaPadrao = std::max(1, px(f.alturaPadrao)), larguraPadrao = std::max(1, px(f.larguraPadrao));
    if (vh->defaultSectionSize() != alturaPadrao) vh->setDefaultSectionSize(alturaPadrao);
    if (hh->defaultSectionSize() != larguraPadrao) hh->setDefaultSectionSize(larguraPadrao);
    int linhas = modelo_->rowCount(), colunas = modelo_->columnCount();
    for (int r = 1; r <= linhas; ++r) {
        bool oculta = f.LinhaOculta(r);
        if (vh->isSectionHidden(r - 1) != oculta) vh->setSectionHidden(r - 1, oculta);
        if (oculta) continue;
        int a = f.alturas[size_t(r)] < 0 ? alturaPadrao : std::max(1, px(f.alturas[size_t(r)]));
        if (vh->sectionSize(r - 1) != a) vh->resizeSection(r - 1, a);
    }
    for (int c = 1; c <= colunas; ++c) {
        bool oculta = f.ColunaOculta(c);
        if (hh->isSectionHidden(c - 1) != oculta) hh->setSectionHidden(c - 1, oculta);
        if (oculta) continue;
        int w = f.larguras[size_t(c)] < 0 ? larguraPadrao : std::max(1, px(f.larguras[size_t(c)]));
        if (hh->sectionSize(c - 1) != w) hh->resizeSection(c - 1, w);
    }
    linhasFixas_ = std::min(f.linhasFixas, linhas);
    colunasFixas_ = std::min(f.colunasFixas, colunas);
    for (VisaoPlanilha* v : {fixasLinhas_, fixasColunas_, fixasCanto_}) {
        // the panes take the table's sizes and switches, section by section
        v->setShowGrid(f.mostraGrade);
        v->setPalette(pal);
        bool usada = (v == fixasLinhas_ && linhasFixas_ > 0) || (v == fixasColunas_ && colunasFixas_ > 0) ||
                     (v == fixasCanto_ && linhasFixas_ > 0 && colunasFixas_ > 0);
        if (!usada) continue;
        auto* pv = v->verticalHeader();
        auto* ph = v->horizontalHeader();
        pv->setMinimumSectionSize(1);
        ph->setMinimumSectionSize(1);
        int ate = v == fixasColunas_ ? linhas : linhasFixas_;
        for (int r = 0; r < ate; ++r) {
            pv->setSectionHidden(r, vh->isSectionHidden(r));
            if (!vh->isSectionHidden(r)) pv->resizeSection(r, vh->sectionSize(r));
        }
        if (v == fixasColunas_) pv->setDefaultSectionSize(alturaPadrao);
        int ateC = v == fixasLinhas_ ? colunas : colunasFixas_;
        for (int c = 0; c < ateC; ++c) {
            ph->setSectionHidden(c, hh->isSectionHidden(c));
            if (!hh->isSectionHidden(c)) ph->resizeSection(c, hh->sectionSize(c));
        }
    }
    AjustaFixas();
    AtualizaVistas();
}

void GradePlanilha::AtualizaVistas() {
    for (QTableView* v : {static_cast<QTableView*>(visao_), static_cast<QTableView*>(fixasLinhas_),
                          static_cast<QTableView*>(fixasColunas_), static_cast<QTableView*>(fixasCanto_)})
        if (v->isVisible() || v == visao_) v->viewport()->update();
}

void GradePlanilha::AjustaFixas() {
    QRect vp = visao_->viewport()->geometry();  // in the view's coordinates
    auto* vh = visao_->verticalHeader();
    auto* hh = visao_->horizontalHeader();
    int altura = 0, largura = 0;
    for (int r = 0; r < linhasFixas_; ++r) altura += vh->isSectionHidden(r) ? 0 : vh->sectionSize(r);
    for (int c = 0; c < colunasFixas_; ++c) largura += hh->isSectionHidden(c) ? 0 : hh->sectionSize(c);
    altura = std::min(altura, vp.height());
    largura = std::min(largura, vp.width());
    auto poe = [](VisaoPlanilha* v, bool usada, QRect r) {
        v->setVisible(usada && !r.isEmpty());
        if (usada) v->setGeometry(r);
    };
    poe(fixasLinhas_, linhasFixas_ > 0, QRect(vp.left(), vp.top(), vp.width(), altura));
    poe(fixasColunas_, colunasFixas_ > 0, QRect(vp.left(), vp.top(), largura, vp.height()));
    poe(fixasCanto_, linhasFixas_ > 0 && colunasFixas_ > 0, QRect(vp.left(), vp.top(), largura, altura));
    fixasLinhas_->horizontalScrollBar()->setValue(visao_->horizontalScrollBar()->value());
    fixasColunas_->verticalScrollBar()->setValue(visao_->verticalScrollBar()->value());
    fixasCanto_->raise();
    editor_->raise();
}

void GradePlanilha::MostraForaDasFixas(const QModelIndex& i) {
    // a cell that scrolled in under a frozen pane is brought out from under it
    if (!i.isValid()) return;
    if (linhasFixas_ > 0 && i.row() >= linhasFixas_) {
        auto* b = visao_->verticalScrollBar();
        int primeira = b->value();  // rows scroll one by one
        if (i.row() < primeira + linhasFixas_) b->setValue(std::max(0, i.row() - linhasFixas_));
    }
    if (colunasFixas_ > 0 && i.column() >= colunasFixas_) {
        int largura = 0;
        auto* hh = visao_->horizontalHeader();
        for (int c = 0; c < colunasFixas_; ++c) largura += hh->isSectionHidden(c) ? 0 : hh->sectionSize(c);
        int x = visao_->columnViewportPosition(i.column());
        if (x < largura) visao_->horizontalScrollBar()->setValue(visao_->horizontalScrollBar()->value() - (largura - x));
    }
}

void GradePlanilha::AtualizaAbas() {
    atualizandoAbas_ = true;
    int n = pasta_->NumSheets();
    while (abas_->count() > n) abas_->removeTab(abas_->count() - 1);
    while (abas_->count() < n) abas_->addTab(QString());
    for (int i = 0; i < n; ++i) abas_->setTabText(i, QString::fromStdString(pasta_->SheetName(i + 1)));
    abas_->setCurrentIndex(pasta_->Sheet() - 1);
    abas_->setVisible(mostraAbas_);
    atualizandoAbas_ = false;
}

void GradePlanilha::AtualizaBarra() {
    int r, c;
    pasta_->GetActiveCell(r, c);
    referencia_->setText(planilha::ui::ModeloPlanilha::LetrasColuna(c) + QString::number(r));
    if (edicao_.aberta) return;
    barra_->setText(QString::fromStdString(pasta_->EntryRC(r, c)));
}

void GradePlanilha::AtualizaCorrente() {
    int r, c;
    pasta_->GetActiveCell(r, c);
    QModelIndex i = modelo_->index(r - 1, c - 1);
    if (visao_->selectionModel()) visao_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

void GradePlanilha::ShowActiveCell() {
    Sincroniza();
    int r, c;
    pasta_->GetActiveCell(r, c);
    QModelIndex i = modelo_->index(r - 1, c - 1);
    if (i.isValid()) visao_->scrollTo(i, QAbstractItemView::EnsureVisible), MostraForaDasFixas(i);
}

QRect GradePlanilha::RetanguloCelula(int linha, int coluna) {
    Sincroniza();
    QModelIndex i = modelo_->index(linha - 1, coluna - 1);
    return i.isValid() ? visao_->visualRect(i) : QRect();
}

void GradePlanilha::TwipsToRC(long x, long y, int& linha, int& coluna) {
    Sincroniza();
    QPoint p = visao_->viewport()->mapFrom(visao_, QPoint(PixelsDeTwips(x), PixelsDeTwips(y)));
    auto alem = [](QHeaderView* h, int pos, int total) {
        // past the last section: count on with the default size
        int fim = h->length() - h->offset();
        return total + 1 + std::max(0, pos - fim) / std::max(1, h->defaultSectionSize());
    };
    auto* vh = visao_->verticalHeader();
    auto* hh = visao_->horizontalHeader();
    if (p.y() < 0) linha = 0;
    else {
        int r = visao_->rowAt(p.y());
        linha = r >= 0 ? r + 1 : alem(vh, p.y(), modelo_->rowCount());
    }
    if (p.x() < 0) coluna = 0;
    else {
        int c = visao_->columnAt(p.x());
        coluna = c >= 0 ? c + 1 : alem(hh, p.x(), modelo_->columnCount());
    }
}

// ------------------------------------------------------------------ drawing

void GradePlanilha::DefineFiguraSinal(const QString& sinal, const QPixmap& figura) {
    std::erase_if(figurasSinal_, [&](const auto& f) { return f.first == sinal; });
    if (!figura.isNull()) figurasSinal_.emplace_back(sinal, figura);
    visao_->viewport()->update();
}

void GradePlanilha::PintaCelulaVisao(QPainter& p, const QRect& ret, int linha, int coluna) {
    using namespace planilha::ui;
    const int folha = pasta_->Sheet();
    const planilha::Folha& f = pasta_->FolhaN(folha);
    ConteudoCelula cc = LeConteudo(*pasta_, folha, linha, coluna);
    const planilha::Estilo& e = *cc.estilo;
    const double zoom = pasta_->ViewScale() / 100.0;
    QRectF r(ret);
    PintaFundo(p, r, e);

    const QPixmap* figura = nullptr;
    if (!cc.vazia)
        for (const auto& [sinal, px] : figurasSinal_)
            if (sinal == cc.texto) figura = &px;
    if (figura) {
        const double lado = std::min({r.width() - 2, r.height() - 2, double(figura->width())});
        if (lado > 0) {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado), *figura,
                         QRectF(figura->rect()));
            p.restore();
        }
    } else if (!cc.vazia) {
        QRectF area = r, recorte = r;
        // a text wider than its cell runs on over the empty cells to its right, as on paper
        if (!cc.numero && !e.quebraTexto &&
            (e.horizontal == planilha::AlinhamentoH::Geral || e.horizontal == planilha::AlinhamentoH::Esquerda)) {
            QFontMetricsF fm(FonteQt(e, zoom), visao_->viewport());
            double largura = fm.horizontalAdvance(cc.texto) + 4 * zoom;
            int proxima = coluna + 1;
            int limite = visao_->viewport()->width();
            while (largura > area.width() && proxima <= modelo_->columnCount() && area.right() < limite) {
                const planilha::Celula* vizinha = f.Busca(linha, proxima);
                if (vizinha && vizinha->tipo != planilha::TipoCelula::Vazia) break;
                if (!f.ColunaOculta(proxima)) area.setRight(area.right() + visao_->columnWidth(proxima - 1));
                ++proxima;
            }
            recorte = area;
        }
        PintaTexto(p, area, recorte, cc, zoom, 2 * zoom);
    }
    PintaBordas(p, r, e, 1.0);

    // selection and cursor, kept in the workbook
    int ar = f.linhaAtiva, ac = f.colunaAtiva;
    bool selecionada = false;
    bool soAtiva = f.selecao.size() == 1 && Normal(f.selecao[0]) == Faixa{ar, ac, ar, ac};
    for (const Faixa& s : f.selecao) {
        Faixa n = Normal(s);
        if (f.modoLinha ? (linha >= n.r1 && linha <= n.r2) : Dentro(n, linha, coluna)) {
            selecionada = true;
            break;
        }
    }
    QColor destaque = palette().color(QPalette::Highlight);
    destaque.setAlpha(70);
    if (f.modoLinha) {
        if (selecionada || linha == ar) p.fillRect(r, destaque);
        return;
    }
    if (selecionada && !(soAtiva && linha == ar && coluna == ac)) p.fillRect(r, destaque);
    if (linha == ar && coluna == ac) {
        p.save();
        QPen caneta(palette().color(QPalette::WindowText));
        caneta.setWidth(2);
        p.setPen(caneta);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.restore();
    }
}

// ------------------------------------------------------------------ selection by the person

void GradePlanilha::AvisaSelecao() {
    if (!doSelChange_ || emSelChange_) return;
    emSelChange_ = true;
    emit SelChange();
    emSelChange_ = false;
}

void GradePlanilha::AposSelecaoUsuario() {
    AtualizaCorrente();
    AtualizaVistas();
    AtualizaBarra();
    AvisaSelecao();
}

void GradePlanilha::SelecionaCelula(int r, int c, Qt::KeyboardModifiers m, bool arrastando) {
    planilha::Folha& f = pasta_->FolhaMut(pasta_->Sheet());
    if (arrastando || (m & Qt::ShiftModifier)) {
        Faixa nova{std::min(f.linhaAtiva, r), std::min(f.colunaAtiva, c), std::max(f.linhaAtiva, r),
                   std::max(f.colunaAtiva, c)};
        if (f.selecao.empty()) f.selecao.push_back(nova);
        else f.selecao.back() = nova;
    } else if (m & Qt::ControlModifier) {
        f.selecao.push_back(Faixa{r, c, r, c});
        f.linhaAtiva = r, f.colunaAtiva = c;
    } else {
        f.selecao.assign(1, Faixa{r, c, r, c});
        f.linhaAtiva = r, f.colunaAtiva = c;
    }
    ancoraLinha_ = r, ancoraColuna_ = c;  // the moving end
    AposSelecaoUsuario();
}

void GradePlanilha::SelecionaCabecalho(Qt::Orientation o, int secao, Qt::KeyboardModifiers m, bool arrastando) {
    if (edicao_.aberta && !EncerraPorRegra(RetratoEdicao())) return;  // as a click on another cell
    planilha::Folha& f = pasta_->FolhaMut(pasta_->Sheet());
    int n = secao + 1;
    Faixa nova;
    if (o == Qt::Horizontal) {
        int ancora = (arrastando || (m & Qt::ShiftModifier)) ? f.colunaAtiva : n;
        nova = Faixa{0, std::min(ancora, n), MaxLinhas, std::max(ancora, n)};
    } else {
        int ancora = (arrastando || (m & Qt::ShiftModifier)) ? f.linhaAtiva : n;
        nova = Faixa{std::min(ancora, n), 0, std::max(ancora, n), MaxColunas};
    }
    if (arrastando || (m & Qt::ShiftModifier)) {
        if (f.selecao.empty()) f.selecao.push_back(nova);
        else f.selecao.back() = nova;
    } else {
        if (m & Qt::ControlModifier) f.selecao.push_back(nova);
        else f.selecao.assign(1, nova);
        if (o == Qt::Horizontal) f.linhaAtiva = 1, f.colunaAtiva = n;
        else f.linhaAtiva = n, f.colunaAtiva = 1;
    }
    AposSelecaoUsuario();
}

void GradePlanilha::CelulaEm(QTableView* v, QPoint p, int& linha, int& coluna) {
    int r = v->rowAt(p.y()), c = v->columnAt(p.x());
    linha = r >= 0 ? r + 1 : 0;
    coluna = c >= 0 ? c + 1 : 0;
}

void GradePlanilha::MoveCursor(int tecla, Qt::KeyboardModifiers m) {
    if (tecla == Qt::Key_Tab && (m & Qt::ShiftModifier)) tecla = Qt::Key_Backtab;  // as the table takes it
    bool estende = (m & Qt::ShiftModifier) && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab;
    int r, c;
    pasta_->GetActiveCell(r, c);
    if (estende) r = ancoraLinha_, c = ancoraColuna_;
    QModelIndex partida = modelo_->index(r - 1, c - 1);
    if (!partida.isValid()) partida = modelo_->index(0, 0);
    visao_->selectionModel()->setCurrentIndex(partida, QItemSelectionModel::NoUpdate);
    QModelIndex destino = visao_->MovePorTecla(tecla, m & ~Qt::ShiftModifier);
    if (!destino.isValid()) return;
    SelecionaCelula(destino.row() + 1, destino.column() + 1, estende ? Qt::ShiftModifier : Qt::NoModifier, false);
    visao_->scrollTo(destino);
    MostraForaDasFixas(destino);
}

// ------------------------------------------------------------------ mouse and keys

void GradePlanilha::EventoMouse(QMouseEvent* e, QWidget* origem, bool desce) {
    int botao = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    int shift = EstadoShift(e->modifiers());
    QPoint p = origem->mapTo(visao_, e->position().toPoint());
    long x = TwipsDePixels(p.x()), y = TwipsDePixels(p.y());
    if (desce) emit MouseDownEvent(botao, shift, x, y);
    else emit MouseUpEvent(botao, shift, x, y);
}

bool GradePlanilha::EventoVisao(QEvent* e, QTableView* origem) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        Sincroniza();
        // a click on another cell leaves the one in edit: a value refused (by the grid or by the
        // window's rule) keeps the cursor and the edit where they are
        if (edicao_.aberta && !edicao_.naBarra && !EncerraPorRegra(RetratoEdicao())) return true;
        if (!visao_->hasFocus() && !(edicao_.aberta && edicao_.naBarra)) visao_->setFocus(Qt::MouseFocusReason);
        EventoMouse(m, origem->viewport(), true);
        if (m->button() == Qt::LeftButton) {
            int r, c;
            CelulaEm(origem, m->position().toPoint(), r, c);
            if (r >= 1 && c >= 1) {
                if (edicao_.aberta && !EncerraPorRegra(RetratoEdicao())) return true;  // the edit bar's
                SelecionaCelula(r, c, m->modifiers(), false);
                arrastando_ = true;
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (arrastando_ && (m->buttons() & Qt::LeftButton)) {
            int r, c;
            CelulaEm(origem, m->position().toPoint(), r, c);
            if (r >= 1 && c >= 1 && (r != ancoraLinha_ || c != ancoraColuna_)) SelecionaCelula(r, c, {}, true);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        arrastando_ = false;
        EventoMouse(m, origem->viewport(), false);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return true;
        int r, c;
        CelulaEm(origem, m->position().toPoint(), r, c);
        emit DblClick(r, c);
        if (!edicao_.aberta && r >= 1 && c >= 1 && pasta_->AllowInCellEditing() && isEnabled())
            StartEdit(false, false, false);
        return true;
    }
    default: return false;
    }
}

void GradePlanilha::TeclaVisao(QKeyEvent* e) {
    Sincroniza();
    int codigo = CodigoTeclaWindows(e), shift = EstadoShift(e->modifiers());
    if (codigo != 0) {
        emit KeyDownEvent(codigo, shift);
        if (codigo == 0) return;  // swallowed by the handler
    }
    // Esc with no edit open is the window's (a picker's close): the table has no use for it
    if (e->key() == Qt::Key_Escape && !edicao_.aberta) {
        e->ignore();
        return;
    }
    const bool editavel = isEnabled() && (pasta_->AllowInCellEditing() || pasta_->ShowEditBar());
    const auto m = e->modifiers();
    if (VisaoPlanilha::TeclaDeCursor(e->key())) {
        MoveCursor(e->key(), m);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2:
        if (editavel) StartEdit(false, !pasta_->AllowInCellEditing(), false);
        return;
    case Qt::Key_F3: {
        int r, c;
        pasta_->GetActiveCell(r, c);
        emit GridEvent20(r, c);
        return;
    }
    default: break;
    }
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) {
        if (e->key() == Qt::Key_C) EditCopy();
        else if (e->key() == Qt::Key_V && editavel) EditPaste();
        return;
    }
    // a chord of Alt alone starts no edit with its letter; Ctrl and Alt together (AltGr) type
    QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint() && !ChordSemTexto(e) && editavel) {
        if (StartEdit(true, !pasta_->AllowInCellEditing(), true))
            if (QLineEdit* ed = EditorAtivo()) {
                ed->insert(t);
                if (!edicao_.naBarra) barra_->setText(ed->text());
            }
    }
}

bool GradePlanilha::eventFilter(QObject* o, QEvent* e) {
    if (o == editor_ || o == barra_) {
        if (e->type() == QEvent::FocusIn && o == barra_ && !edicao_.aberta) {
            if (!isEnabled() || !StartEdit(false, true, false))
                QTimer::singleShot(0, this, [this] {
                    if (!edicao_.aberta && barra_->hasFocus()) visao_->setFocus();
                });
            return false;
        }
        if (e->type() == QEvent::KeyPress && edicao_.aberta && o == EditorAtivo()) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Alt held alone with a letter is a chord for an access key or a command (those the
            // window answers never get here): the cell takes no letter from it. Ctrl alone is the
            // editor's own (copy, paste, undo) and types nothing.
            if (ChordSemTexto(k) && (k->modifiers() & Qt::AltModifier)) return true;
            switch (k->key()) {
            case Qt::Key_Escape: CancelEdit(); return true;
            // Enter leaves the cursor where it is: a value the window refuses closes the edit
            case Qt::Key_Return:
            case Qt::Key_Enter: EndEdit(); return true;
            default: break;
            }
            // Every key the table answers with a move of its cursor is judged here, before the
            // table could see it: what the line editor leaves unused would otherwise move the
            // cursor with the edit still open, and the window's rule of the row it went to would
            // take the text. Any other key the editor leaves unused goes on to the table, which
            // hands it to the window (its own keys, F3).
            if (VisaoPlanilha::TeclaDeCursor(k->key())) {
                TeclaDeCursorEmEdicao(static_cast<QLineEdit*>(o), k);
                return true;
            }
        }
        return false;
    }
    if (o == visao_->viewport() && e->type() == QEvent::Resize) {
        AjustaFixas();
        return false;
    }
    // the headings: mouse down and up reach the window with the grid's own coordinates
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (w == visao_->horizontalHeader()->viewport() || w == visao_->verticalHeader()->viewport())) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (e->type() == QEvent::MouseButtonPress) {
                Sincroniza();
                if (!visao_->hasFocus()) visao_->setFocus(Qt::MouseFocusReason);
            }
            EventoMouse(m, w, e->type() == QEvent::MouseButtonPress);
        }
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------------ focus

bool GradePlanilha::Contem(QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

// A window's destructor hides it (QDialog) or clears its focus after the window's own class has
// already been destroyed: the focus leaving the grid then must not run the window's handlers on
// what is left of it. An ancestor that is now of a base class of the one it had when the focus
// came in is in the middle of its destructor.
bool GradePlanilha::JanelaEmDestruicao() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        for (const auto& [ancestral, classe] : classesAncestrais_)
            if (ancestral == w && w->metaObject() != classe && classe->inherits(w->metaObject())) return true;
    return false;
}

// A box, a question, a picker or a run's dialog of the program shown over the grid's window takes
// the focus while it is up, and gives it back when it goes: that is not the person leaving the
// grid. Nor are the menu bar taking the keys (Alt alone, Alt+letter) and the menus it opens: it
// gives them back where they were before the command chosen runs, or when Esc closes it; nor the
// program's own tools with a window of their own (the calculator, the calendar), which give them
// back when they close. An open edit stays open under any of them, its text whole, for the window
// to end when the program asks it (or for the person to go on typing once they are gone).
bool GradePlanilha::FocoEmprestado(QWidget* antigo, QWidget* novo) const {
    return FocoSoEmprestado(this, antigo, novo);  // the judgement the item views' edits share
}

void GradePlanilha::MudaFoco(QWidget* antigo, QWidget* novo) {
    if (gradeAvisando == this) return;
    if (Contem(novo)) {
        if (focoDentro_) return;  // back from a box, or moving inside the grid
        focoDentro_ = true;
        classesAncestrais_.clear();
        for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) classesAncestrais_.emplace_back(w, w->metaObject());
        emit GotFocus();
        return;
    }
    if (!focoDentro_ || FocoEmprestado(antigo, novo)) return;
    // Nowhere: between a box and the window the focus goes back to, or the program's windows left
    // for another program (the person comes back to the cell as it was). Where it lands next says
    // whether the grid was left.
    if (!novo) return;
    // The frame of the grid's own window (its title bar clicked, the person coming back to it from
    // another window, a click on a control of the window that takes no focus): no control of its
    // own, and no leave. The child window's frame gives the keys back to where they were, the open
    // edit after what was typed.
    if (FocoNaPropriaMoldura(this, novo)) return;
    // Another window of the program with an edit open, in a window that would drop it: the edit
    // waits for the person to come back (the window's focus goes back to its editor).
    if (mantemEntreJanelas_ && edicao_.aberta && FocoEmOutraJanela(this, novo)) return;
    // The focus left the grid, or went from the program's box somewhere else than back.
    focoDentro_ = false;
    if (JanelaEmDestruicao()) return;
    emit LostFocus();  // with the edit still open: the window drops or commits it
}

void GradePlanilha::InstalaFiltroTeclas(QObject* filtro) {
    for (QObject* o : std::initializer_list<QObject*>{visao_, editor_, barra_}) o->installEventFilter(filtro);
}

void GradePlanilha::SetFocus() { visao_->setFocus(Qt::OtherFocusReason); }

// ------------------------------------------------------------------ editing

QLineEdit* GradePlanilha::EditorAtivo() const {
    if (!edicao_.aberta) return nullptr;
    return edicao_.naBarra ? barra_ : editor_;
}

bool GradePlanilha::StartEdit(bool limpa, bool naBarra, bool setasEncerram) {
    if (edicao_.aberta || encerrando_) return false;
    encerrada_.valida = false;  // a new edit: the one a command ended is not taken up again
    Sincroniza();
    int r, c;
    pasta_->GetActiveCell(r, c);
    QString texto = limpa ? QString() : QString::fromStdString(pasta_->EntryRC(r, c));
    bool cancela = false;
    emit StartEditEvent(texto, cancela);
    if (cancela || edicao_.aberta) return false;
    edicao_ = Edicao{true, naBarra && pasta_->ShowEditBar(), setasEncerram, pasta_->Sheet(), r, c};
    QLineEdit* ed = EditorAtivo();
    if (!edicao_.naBarra) {
        QModelIndex i = modelo_->index(r - 1, c - 1);
        if (i.isValid()) visao_->scrollTo(i), MostraForaDasFixas(i);
        editor_->setFont(planilha::ui::FonteQt(pasta_->EstiloSRC(pasta_->Sheet(), r, c), pasta_->ViewScale() / 100.0));
        PosicionaEditor();
        editor_->show();
        editor_->raise();
    }
    barra_->setReadOnly(!edicao_.naBarra);
    ed->setText(texto);
    if (!edicao_.naBarra) barra_->setText(texto);
    ed->end(false);
    ed->setFocus(Qt::OtherFocusReason);
    return true;
}

QRect GradePlanilha::RetanguloEditor() {
    QModelIndex i = modelo_->index(edicao_.linha - 1, edicao_.coluna - 1);
    if (!i.isValid()) return QRect(visao_->viewport()->mapTo(visao_, QPoint(0, 0)), QSize(80, 20));
    // a frozen cell is edited where its pane shows it
    bool l = edicao_.linha <= linhasFixas_, c = edicao_.coluna <= colunasFixas_;
    QTableView* v = l && c ? fixasCanto_ : l ? fixasLinhas_ : c ? fixasColunas_ : visao_;
    if (!v->isVisible()) v = visao_;
    QRect r = v->visualRect(i);
    r.moveTopLeft(v->viewport()->mapTo(visao_, r.topLeft()));
    return r;
}

void GradePlanilha::PosicionaEditor() {
    if (!edicao_.aberta || edicao_.naBarra) return;
    QRect r = RetanguloEditor();
    r.setWidth(std::max(r.width(), 60));
    r.setHeight(std::max(r.height(), editor_->sizeHint().height() * 3 / 4));
    editor_->setGeometry(r);
    editor_->raise();
}

void GradePlanilha::FechaEditor() {
    QLineEdit* ed = EditorAtivo();
    bool tinhaFoco = ed && ed->hasFocus();
    edicao_.aberta = false;
    // the focus goes back first: hiding a focused editor would make Qt pass the focus on as if
    // Tab had been pressed in the table
    if (tinhaFoco) visao_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
    barra_->setReadOnly(true);
    AtualizaBarra();
}

bool GradePlanilha::GuardaEdicao(const QString& texto) {
    try {
        pasta_->SetEntrySRC(edicao_.folha, edicao_.linha, edicao_.coluna, texto.toStdString());
        return true;
    } catch (const std::exception& erro) {
        // a formula outside the accepted language: the edit stays open for the person to mend,
        // and the box's focus guard keeps the next keys in it whatever window the window system
        // activates once the box is gone
        const QObject* antes = std::exchange(gradeAvisando, this);
        ServicoMensagensQt caixas(window());
        caixas.MostraTextoFixo(std::string("O conteúdo não pôde ser gravado na célula:\n") + erro.what(),
                               TipoMensagem::Aviso);
        gradeAvisando = antes;
        return false;
    }
}

void GradePlanilha::EndEdit() {
    if (!edicao_.aberta || encerrando_) return;
    // The windows' rules read the row and the column of what was typed from the cursor: it is put
    // back on the cell being typed, wherever it was moved to meanwhile.
    int r = 0, c = 0;
    pasta_->GetActiveCell(r, c);
    if (pasta_->Sheet() == edicao_.folha && (r != edicao_.linha || c != edicao_.coluna)) {
        pasta_->SetActiveCell(edicao_.linha, edicao_.coluna);
        if (!edicao_.aberta) return;  // the window's answer to the move ended the edit
    }
    QString texto = EditorAtivo()->text();
    EdicaoEncerrada digitada = RetratoEdicao();
    bool cancela = false;
    recusada_ = false;
    const unsigned desistidas = ui::GravacoesDesistidas();
    encerrando_ = true;
    emit EndEditEvent(texto, cancela);
    encerrando_ = false;
    if (ui::GravacoesDesistidas() != desistidas) {
        // The window's save of it waited for another station and the person gave it up: nothing
        // was stored, and the edit stays open with what was typed, the caret at its end, whatever
        // key or command ended it, for the person to save it again or drop it with Esc.
        recusada_ = false;
        digitada.cursor = static_cast<int>(digitada.texto.size());
        digitada.inicioSelecao = -1;
        if (!edicao_.aberta) {
            ReabreEdicao(digitada);
            return;
        }
        QLineEdit* ed = EditorAtivo();
        ed->setText(digitada.texto);
        if (!edicao_.naBarra) barra_->setText(digitada.texto);
        ed->setCursorPosition(digitada.cursor);
        return;
    }
    if (!edicao_.aberta) return;  // the handler dropped the edit itself
    if (!cancela && !GuardaEdicao(texto)) return;
    FechaEditor();
}

void GradePlanilha::CancelEdit() {
    if (!edicao_.aberta) return;
    FechaEditor();
    emit CancelEditEvent();
}

GradePlanilha::EdicaoEncerrada GradePlanilha::RetratoEdicao() const {
    EdicaoEncerrada e;
    QLineEdit* ed = EditorAtivo();
    if (!ed) return e;
    e.edicao = edicao_;
    e.texto = ed->text();
    e.cursor = ed->cursorPosition();
    if (ed->hasSelectedText()) {
        e.inicioSelecao = ed->selectionStart();
        e.tamanhoSelecao = static_cast<int>(ed->selectedText().size());
    }
    e.anterior = pasta_->EntrySRC(edicao_.folha, edicao_.linha, edicao_.coluna);
    return e;
}

bool GradePlanilha::ReabreEdicao(const EdicaoEncerrada& e) {
    const Edicao& onde = e.edicao;
    int r = 0, c = 0;
    pasta_->GetActiveCell(r, c);
    if (pasta_->Sheet() != onde.folha || r != onde.linha || c != onde.coluna) return false;
    if (!StartEdit(false, onde.naBarra, onde.setasEncerram)) return false;
    QLineEdit* ed = EditorAtivo();
    ed->setText(e.texto);
    if (!edicao_.naBarra) barra_->setText(e.texto);
    if (e.inicioSelecao >= 0) ed->setSelection(e.inicioSelecao, e.tamanhoSelecao);
    else ed->setCursorPosition(e.cursor);
    return true;
}

bool GradePlanilha::EncerraPorRegra(const EdicaoEncerrada& e) {
    EndEdit();
    if (edicao_.aberta) {
        // the grid could not store it: the edit stays open, and the keys go back to it from the
        // command (a button the press gave the focus to)
        if (QLineEdit* ed = EditorAtivo()) ed->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!std::exchange(recusada_, false)) return true;
    // the window refused it, and its handler closed the edit: open again for the person to mend
    ReabreEdicao(e);
    return false;
}

void GradePlanilha::TeclaDeCursorEmEdicao(QLineEdit* ed, QKeyEvent* k) {
    const int tecla = k->key();
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    // The moves of the line editor itself stay in the text: Home and End (Shift selecting) in any
    // edit, and left and right in an edit in place (F2), a word at a time with Ctrl. It is given
    // the key straight, past the filters that have seen it already, and tells by accepting it.
    const bool noTexto = tecla == Qt::Key_Home || tecla == Qt::Key_End ||
                         (!edicao_.setasEncerram && (tecla == Qt::Key_Left || tecla == Qt::Key_Right));
    if (noTexto) {
        k->ignore();
        static_cast<QObject*>(ed)->event(k);
        if (k->isAccepted()) return;
        k->accept();
    }
    // An edit started by typing, and in any edit Tab, Shift+Tab and the Page keys: the edit ends
    // by the rule of the cell being typed, and only then the cursor moves (kept on the cell, the
    // edit open again, when the rule refuses).
    if (edicao_.setasEncerram || tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_PageUp ||
        tecla == Qt::Key_PageDown) {
        SaiPorTecla(tecla, m);
        return;
    }
    // In place (F2), where the arrows move in the text: Ctrl+Home and Ctrl+End go to the start and
    // the end of the text (Shift selecting), and no other key moves the grid's cursor off the edit
    // (up and down, which a line of text has no use for, Alt with an arrow).
    if ((m & Qt::ControlModifier) && (tecla == Qt::Key_Home || tecla == Qt::Key_End)) {
        const bool seleciona = m & Qt::ShiftModifier;
        if (tecla == Qt::Key_Home) ed->home(seleciona);
        else ed->end(seleciona);
    }
}

void GradePlanilha::SaiPorTecla(int tecla, Qt::KeyboardModifiers m) {
    // A key that moves the cursor off the cell being typed in ends the edit as Enter would; a value
    // refused, by the grid or by the window's rule (RecusaEdicao), keeps the cursor on its cell
    // with the edit open on the text typed, as a tool's refusal does, so that what is typed next
    // goes there and not into the cell the key would have moved to.
    if (EncerraPorRegra(RetratoEdicao())) MoveCursor(tecla, m);
}

bool GradePlanilha::EncerraParaFerramenta() {
    if (!edicao_.aberta) return true;
    if (encerrando_) return false;
    return EncerraPorRegra(RetratoEdicao());
}

void GradePlanilha::EncerraParaComando() {
    if (!edicao_.aberta || encerrando_) return;
    EdicaoEncerrada e = RetratoEdicao();
    if (!EncerraPorRegra(e)) return;
    e.gravada = pasta_->EntrySRC(e.edicao.folha, e.edicao.linha, e.edicao.coluna);
    e.valida = true;
    // The command runs from the event loop of this moment (its boxes in loops of their own): back
    // in that loop, the command is over, and the edit is not taken up again.
    e.nivelLaco = QThread::currentThread()->loopLevel();
    encerrada_ = e;
    if (!fimComando_) {
        fimComando_ = new QTimer(this);
        fimComando_->setInterval(50);
        connect(fimComando_, &QTimer::timeout, this, [this] {
            if (QThread::currentThread()->loopLevel() > encerrada_.nivelLaco) return;
            encerrada_.valida = false;
            fimComando_->stop();
        });
    }
    fimComando_->start();
}

bool GradePlanilha::RetomaEdicao() {
    EdicaoEncerrada e = std::exchange(encerrada_, EdicaoEncerrada{});
    if (fimComando_) fimComando_->stop();
    if (!e.valida || edicao_.aberta || !isEnabled()) return false;
    const Edicao& onde = e.edicao;
    int r = 0, c = 0;
    pasta_->GetActiveCell(r, c);
    if (pasta_->Sheet() != onde.folha || r != onde.linha || c != onde.coluna) return false;
    if (pasta_->EntrySRC(onde.folha, onde.linha, onde.coluna) != e.gravada) return false;
    // the cell as it was while the edit was open, then the edit over it
    const auto poe = [&](const std::string& entrada) {
        try {
            pasta_->SetEntrySRC(onde.folha, onde.linha, onde.coluna, entrada);
        } catch (const std::exception&) {
        }
    };
    poe(e.anterior);
    if (!ReabreEdicao(e)) {
        poe(e.gravada);  // the window refused the edit now: what was typed stays stored
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ clipboard

void GradePlanilha::EditCopy() {
    const planilha::Folha& f = pasta_->FolhaN(pasta_->Sheet());
    Faixa s = f.selecao.empty() ? Faixa{f.linhaAtiva, f.colunaAtiva, f.linhaAtiva, f.colunaAtiva} : f.selecao.front();
    RecorteGlobal() = planilha::CopiaRecorte(*pasta_, pasta_->Sheet(), s);
    QString texto = QString::fromStdString(planilha::TextoRecorte(*pasta_, pasta_->Sheet(), s));
    TextoRecorteGlobal() = texto;
    if (auto* cb = QGuiApplication::clipboard()) cb->setText(texto);
}

bool GradePlanilha::EditPaste() {
    const planilha::Folha& f = pasta_->FolhaN(pasta_->Sheet());
    Faixa alvo = f.selecao.empty() ? Faixa{f.linhaAtiva, f.colunaAtiva, f.linhaAtiva, f.colunaAtiva} : f.selecao.front();
    try {
        QString sistema;
        if (auto* cb = QGuiApplication::clipboard()) sistema = cb->text();
        const auto& recorte = RecorteGlobal();
        if (!recorte.Vazio() && (sistema.isEmpty() || sistema == TextoRecorteGlobal()))
            return planilha::ColaRecorte(*pasta_, pasta_->Sheet(), alvo, recorte);
        if (sistema.isEmpty()) return false;
        return planilha::ColaTexto(*pasta_, pasta_->Sheet(), alvo, sistema.toStdString());
    } catch (...) {
        return false;  // a paste that fails is ignored
    }
}

void GradePlanilha::ClearClipboard() {
    RecorteGlobal() = {};
    TextoRecorteGlobal().clear();
}

// ------------------------------------------------------------------ find

bool GradePlanilha::Find(const QString& texto, int folha, int r1, int c1, int r2, int c2, int flags, long& encontrados) {
    return pasta_->Find(texto.toStdString(), folha, r1, c1, r2, c2, flags, encontrados,
                        [this](int f, int r, int c, bool& parar) { emit FindHitEvent(f, r, c, parar); });
}

// ------------------------------------------------------------------ dialogs and printing

void GradePlanilha::EditFindDlg() {
    DialogoLocalizar d(*this, false, this);
    d.exec();
}

void GradePlanilha::EditReplaceDlg() {
    DialogoLocalizar d(*this, true, this);
    d.exec();
}

void GradePlanilha::FormatFontDlg() {
    DialogoFonte d(*pasta_, this);
    d.exec();
}

void GradePlanilha::FormatPatternDlg() {
    DialogoPadrao d(*pasta_, this);
    d.exec();
}

void GradePlanilha::FormatBorderDlg() {
    DialogoBorda d(*pasta_, this);
    d.exec();
}

void GradePlanilha::FormatAlignmentDlg() {
    DialogoAlinhamento d(*pasta_, this);
    d.exec();
}

void GradePlanilha::FormatNumberDlg() {
    DialogoFormatoNumero d(*pasta_, this);
    d.exec();
}

void GradePlanilha::FilePageSetupDlg() {
    DialogoConfiguraPagina d(pasta_->Impressao(), this);
    d.exec();
}

void GradePlanilha::FilePrintPreview() {
    VisualizacaoImpressao d(*pasta_, pasta_->Sheet(), this);
    d.exec();
}

bool GradePlanilha::FilePrint(bool mostraDialogo) {
    // what is being typed is printed, stored as Enter would; a value refused prints nothing
    if (!EncerraParaFerramenta()) return false;
    return ImprimeComDialogo(*pasta_, pasta_->Sheet(), mostraDialogo, this);
}

bool GradePlanilha::ExportaPdf(const QString& arquivo) { return ExportaPdfFolha(*pasta_, pasta_->Sheet(), arquivo); }

}  // namespace ledra::ui
