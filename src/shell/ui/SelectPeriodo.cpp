#include "shell/ui/SelectPeriodo.h"

#include <QApplication>

#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/ui/FigurasFerramentas.h"
#include "shell/ui/SelectData.h"

namespace ledra::ui {

namespace {

// The two tool pictures, drawn here so that they show with any font.
QIcon IconeCadeado() {
    QPixmap px(20, 20);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawArc(QRectF(5, 2, 10, 11), 0, 180 * 16);
    p.drawLine(QPointF(5, 7.5), QPointF(5, 10));
    p.drawLine(QPointF(15, 7.5), QPointF(15, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 30));
    p.drawRoundedRect(QRectF(3, 9, 14, 9), 2, 2);
    return QIcon(px);
}

QIcon IconeCalendario() {
    QPixmap px(20, 20);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 3, 15, 14);
    p.fillRect(3, 4, 14, 4, QColor(200, 40, 40));
    for (int y = 10; y <= 14; y += 3)
        for (int x = 4; x <= 14; x += 3) p.fillRect(x, y, 2, 2, QColor(60, 60, 60));
    return QIcon(px);
}

GradePlanilha* NovaLista(QWidget* pai, std::shared_ptr<planilha::Pasta> pasta, int colunas) {
    auto* g = new GradePlanilha(pai);
    g->DefinePasta(std::move(pasta));
    g->SetShowEditBar(false);
    g->SetAllowInCellEditing(false);
    planilha::Pasta& p = g->SS();
    p.SetColWidth(1, 300);
    p.SetColWidth(2, colunas == 3 ? 1500 : 900);
    if (colunas == 3) p.SetColWidth(3, 360);
    g->Refresh();
    return g;
}

}  // namespace

SelectPeriodo::SelectPeriodo(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao), sel_(sessao) {
    setWindowTitle(QStringLiteral("Seleção de Período"));
    setModal(true);
    sel_.Carrega();

    meses_ = NovaLista(this, sel_.MesesCompartilhada(), 3);
    // A closed month shows the padlock of the icon theme the program carries, not the symbol
    // font's mark, which no font of this system draws as a padlock.
    meses_->DefineFiguraSinal(QString::fromStdString(planilha::TextoDesenhado("Webdings", "\u00D1")),
                              FiguraJanela(QStringLiteral("cadeado")));
    anos_ = NovaLista(this, sel_.AnosCompartilhada(), 2);
    cadeado_ = new QToolButton(this);
    cadeado_->setIcon(IconeCadeado());
    cadeado_->setCheckable(true);
    cadeado_->setToolTip(QStringLiteral("Executa a abertura/fechamento do período."));
    calendario_ = new QToolButton(this);
    calendario_->setIcon(IconeCalendario());
    calendario_->setCheckable(true);
    calendario_->setToolTip(QStringLiteral("Seleciona Calendário  [F3]"));
    rotuloPeriodo_ = new QLabel(QStringLiteral("&Período mm/aaaa"), this);
    periodo_ = new QLineEdit(QString::fromStdString(sel_.TextoPeriodo()), this);
    periodo_->setMaxLength(7);
    rotuloPeriodo_->setBuddy(periodo_);
    SelecionaAoEntrar(periodo_);
    periodo_->installEventFilter(this);
    ok_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton* b : {ok_, fechar_}) b->setAutoDefault(false);

    auto* listas = new QHBoxLayout;
    listas->addWidget(meses_, 3);
    listas->addWidget(anos_, 2);
    auto* ferramentas = new QHBoxLayout;
    ferramentas->addWidget(cadeado_);
    ferramentas->addWidget(calendario_);
    ferramentas->addWidget(rotuloPeriodo_);
    ferramentas->addWidget(periodo_);
    ferramentas->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(listas, 1);
    raiz->addLayout(ferramentas);
    raiz->addLayout(botoes);
    resize(380, 360);

    if (sel_.AnosTravados()) anos_->setEnabled(false);
    if (sel_.MesesTravados()) meses_->setEnabled(false);
    if (sel_.PeriodoTravado()) {
        rotuloPeriodo_->setEnabled(false);
        periodo_->setEnabled(false);
        calendario_->setEnabled(false);
    }

    connect(ok_, &QPushButton::clicked, this, &SelectPeriodo::Seleciona);
    connect(fechar_, &QPushButton::clicked, this, &SelectPeriodo::Fecha);
    connect(cadeado_, &QToolButton::clicked, this, &SelectPeriodo::Cadeado);
    connect(calendario_, &QToolButton::clicked, this, &SelectPeriodo::Calendario);
    AoDeixar(periodo_, [this] {
        // a period refused as the box is left (215) takes the focus back, its text selected, so
        // that the keys typed next go into it and not into the control the Tab went on to
        const ConferenciaCaixa conferencia(periodo_);
        AplicaPeriodo();
    });
    for (GradePlanilha* g : {meses_, anos_}) {
        connect(g, &GradePlanilha::DblClick, this, [this, g](int linha, int) {
            if (linha >= 1) Marca(g, linha);
        });
        connect(g, &GradePlanilha::KeyDownEvent, this, [this, g](int& c, int& sh) { TeclaLista(g, c, sh); });
        connect(g, &GradePlanilha::MouseDownEvent, this,
                [this, g](int b, int sh, long x, long y) { MouseLista(g, b, sh, x, y); });
    }
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(altF, &QShortcut::activated, this, &SelectPeriodo::Fecha);
}

void SelectPeriodo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    ativado_ = true;
    sel_.PrimeiraAtivacao();
    AtualizaCaixa();
    meses_->ShowActiveCell();
    anos_->ShowActiveCell();
    (sel_.MesesTravados() ? anos_ : meses_)->SetFocus();
}

void SelectPeriodo::AtualizaCaixa() {
    periodo_->setText(QString::fromStdString(sel_.TextoPeriodo()));
    periodo_->setModified(false);
}

void SelectPeriodo::Marca(GradePlanilha* lista, int linha) {
    if (lista == meses_) sel_.MarcaMes(linha);
    else sel_.MarcaAno(linha);
    AtualizaCaixa();
}

void SelectPeriodo::TeclaLista(GradePlanilha* lista, int& codigo, int& shift) {
    if (codigo == TeclaEspaco && shift == 0) {
        codigo = 0;
        int r = 1, c = 1;
        lista->GetActiveCell(r, c);
        Marca(lista, r);
    } else if (codigo == TeclaEnter && shift == 0) {
        codigo = 0;
        Seleciona();
    } else if (codigo == TeclaF3 && shift == 0) {
        codigo = 0;
        if (calendario_->isEnabled()) Calendario();
    }
}

void SelectPeriodo::MouseLista(GradePlanilha* lista, int botao, int shift, long x, long y) {
    if (botao != 2) return;
    int linha = 0, coluna = 0;
    lista->TwipsToRC(x, y, linha, coluna);
    linha = std::clamp(linha, 1, 12);
    if (lista == meses_ && coluna == 3) {  // a padlock
        Cadeado();
        return;
    }
    lista->SetSelection(linha, std::max(coluna, 1), linha, std::max(coluna, 1));
    lista->SetActiveCell(linha, std::max(coluna, 1));
    Marca(lista, linha);
}

void SelectPeriodo::keyPressEvent(QKeyEvent* e) {
    const bool semModificador = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && semModificador) {
        Seleciona();
        return;
    }
    if (e->key() == Qt::Key_F3 && semModificador) {
        if (calendario_->isEnabled()) Calendario();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Fecha();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool SelectPeriodo::eventFilter(QObject* o, QEvent* e) {
    if (o == periodo_) {
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(periodo_, e)) {
            textoAoEntrar_ = periodo_->text();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Seleciona();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void SelectPeriodo::AplicaPeriodo() {
    if (!periodo_->isEnabled()) return;
    const QString texto = periodo_->text();
    if (texto == textoAoEntrar_) return;
    const std::string anterior = textoAoEntrar_.toStdString();
    textoAoEntrar_ = texto;  // a refusal must not be applied a second time when the focus leaves
    if (!sel_.DigitaPeriodo(texto.toStdString(), anterior)) {
        // the press that left the box (a right click on a padlock) goes on to its command once the
        // refusal is answered: that command does nothing
        recusaAgora_ = true;
        QTimer::singleShot(0, this, [this] { recusaAgora_ = false; });
    }
    AtualizaCaixa();
    textoAoEntrar_ = periodo_->text();
}

void SelectPeriodo::Cadeado() {
    // The padlock takes no focus: the period box being typed in is left first, as a click
    // elsewhere leaves it, so that the padlock acts on the month typed; a period refused, now or
    // as this click's own press left the box, closes or opens nothing.
    const bool recusado = recusaAgora_ || RecusaAoDeixar(s_, cadeado_);
    if (!recusado) sel_.AlternaCadeados();
    cadeado_->setChecked(false);
}

void SelectPeriodo::Calendario() {
    // The calendar is the period box's own picker, not a command that reads the box: it opens on
    // the month marked, without the box's check. Answered without a date, the box comes back as it
    // was, what was typed checked as the box is left or before "Selecionar"; a date picked marks
    // its month and year and the box shows it, its text selected when the box had the focus.
    if (recusaAgora_) {  // the press that left the box had its period refused
        calendario_->setChecked(false);
        return;
    }
    const CaixaComoEstava caixa(periodo_);
    s_.IndiceSelecao = sel_.SerialCalendario();
    // One date, whatever mode another window left for the date picker.
    const std::string data = MostraSelectDataUnica(s_, s_.IndiceSelecao, this);
    calendario_->setChecked(false);
    if (data.empty()) return caixa.Devolve();
    sel_.AplicaCalendario(data);
    AtualizaCaixa();
    textoAoEntrar_ = periodo_->text();
    if (caixa.TinhaOFoco()) periodo_->selectAll();
}

void SelectPeriodo::Seleciona() {
    // The period box being typed in is left as a click on "Selecionar" leaves it: a period it
    // refuses keeps the window open with the box selected.
    if (RecusaAoDeixar(s_, ok_)) return;
    QApplication::processEvents();
    sel_.Seleciona();
    accept();
}

void SelectPeriodo::Fecha() { reject(); }

void SelectPeriodo::done(int r) {
    if (r != QDialog::Accepted) sel_.Fecha();
    QDialog::done(r);
}

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectPeriodo(Sessao& sessao, const std::string& tag, QWidget* pai) {
    sessao.RetornoSelecao = tag;
    ui::SelectPeriodo janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
