/*
 * Lets the user choose a period, runs the engine over it on the GUI thread and lists the days it
 * returns. Executa checks the dates, lends the window's progress bar to the session, calls the
 * engine and fills the grid from dias_, which Salva later writes to a file. While the engine
 * works, ProgressoIndicador pumps events, so keys and clicks still arrive; executando_ marks that
 * time and keeps a second run, a save or a close from starting. Stopping goes through controle_,
 * which the engine receives by address.
 */
#include "posting/ui/pcsIndicadorDC.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Datas.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/SelectData.h"

namespace ledra::ui {

// The engine reports through the session's Progresso pointer; this class turns the reports into
// the value and text of the window's bar. It doesn't own the bar, which belongs to the dialog.
class ProgressoIndicador : public Progresso {
public:
    explicit ProgressoIndicador(QProgressBar* b) : barra_(b) {}
    void Abre(std::string_view t) override {
        barra_->setVisible(true);
        Atualiza(0, t);
    }
    void Atualiza(double p, std::string_view t) override {
        barra_->setValue(PercentualProgresso(p));
        barra_->setFormat(QString::fromStdString(TextoProgresso(p, t)));
    }
    void Fecha() override { barra_->setVisible(false); }
    // A widget inside a hidden window isn't visible either, so the bar counts as open only while
    // the window is shown.
    bool Aberto() const override { return barra_->isVisible(); }
    void ProcessaEventos() override {
        // An event handled by processEvents may lead back here; dentro_ stops that nested pump.
        // Vez decides whether a pump is due, so calling this for every record stays cheap.
        if (dentro_ || !cadencia_.Vez()) return;
        dentro_ = true;
        QCoreApplication::processEvents();
        dentro_ = false;
    }

private:
    QProgressBar* barra_;
    Cadencia cadencia_;
    bool dentro_ = false;
};

namespace {
std::string Dois(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Without a message service nothing is shown and the answer is 0.
int Mostra(Sessao& s, int n, const std::string& t1 = "") { return s.Mensagens ? s.Mensagens->MostraMensagem(n, t1) : 0; }
QTableWidgetItem* Celula(const QString& t) {
    auto* i = new QTableWidgetItem(t);
    // The flags leave out ItemIsEditable, so a result can be selected but not typed over.
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
}  // namespace

pcsIndicadorDC::pcsIndicadorDC(Sessao& s, QWidget* pai) : QDialog(pai), s_(s) {
    setWindowTitle(QStringLiteral("Indicador de diferença diária entre Débitos e Créditos"));
    auto* frmPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* g = new QGridLayout(frmPeriodo);
    const char* op[3] = {"&Mês ativo", "&Ano ativo", "&Período Indicado:"};
    for (int i = 0; i < 3; ++i) {
        optPeriodo_[i] = new QRadioButton(QString::fromUtf8(op[i]), frmPeriodo);
        g->addWidget(optPeriodo_[i], 0, i);
        connect(optPeriodo_[i], &QRadioButton::clicked, this, [this, i] { EscolhePeriodo(i); });
        optPeriodo_[i]->installEventFilter(this);
    }
    const char* dicas[2] = {"Seleciona Período Inicial  [F3]", "Seleciona Período Final  [F3]"};
    for (int i = 0; i < 2; ++i) {
        lblPeriodo_[i] = new QLabel(i == 0 ? QStringLiteral("&De :") : QStringLiteral("A&té :"), frmPeriodo);
        txtPeriodo_[i] = new QLineEdit(frmPeriodo);
        txtPeriodo_[i]->setMaxLength(10);
        // periodo_ works on the same two boxes through these pointers, so they have to be set
        // before a check or the picker runs.
        periodo_.caixas[static_cast<size_t>(i)] = txtPeriodo_[i];
        SelecionaAoEntrar(txtPeriodo_[i], {.logo = true});
        txtPeriodo_[i]->installEventFilter(this);
        lblPeriodo_[i]->setBuddy(txtPeriodo_[i]);
        cmdPeriodo_[i] = new QToolButton(frmPeriodo);
        cmdPeriodo_[i]->setText(QStringLiteral("..."));
        cmdPeriodo_[i]->setToolTip(QString::fromUtf8(dicas[i]));
        connect(cmdPeriodo_[i], &QToolButton::clicked, this, [this, i] { SeletorData(i); });
        g->addWidget(lblPeriodo_[i], 1 + i, 0);
        g->addWidget(txtPeriodo_[i], 1 + i, 1);
        g->addWidget(cmdPeriodo_[i], 1 + i, 2);
    }
    ssOk_ = new QPushButton(QStringLiteral("&Executar"), this);
    ssImprimir_ = new QPushButton(QStringLiteral("&Salvar .Txt"), this);
    ssImprimir_->setVisible(false);
    ssFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    grade_ = new QTableWidget(0, 6, this);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Mês"), QStringLiteral("Lote"), QStringLiteral("Dia"),
                                       QStringLiteral("Débitos"), QStringLiteral("Créditos"), QStringLiteral("Diferença")});
    grade_->verticalHeader()->setDefaultSectionSize(20);
    lblOk_ = new QLabel(QStringLiteral("Não há diferenças: OK"), this);
    lblErro_ = new QLabel(QStringLiteral("Diferenças não serão válidas na Escrituração Digital IN-787"), this);
    lblOk_->setVisible(false);
    lblErro_->setVisible(false);
    picProgresso_ = new QProgressBar(this);
    picProgresso_->setRange(0, 100);
    picProgresso_->setVisible(false);
    connect(ssOk_, &QPushButton::clicked, this, &pcsIndicadorDC::Executa);
    connect(ssImprimir_, &QPushButton::clicked, this, &pcsIndicadorDC::Salva);
    connect(ssFechar_, &QPushButton::clicked, this, &pcsIndicadorDC::reject);

    auto* v = new QVBoxLayout(this);
    v->addWidget(frmPeriodo);
    v->addWidget(grade_);
    v->addWidget(lblOk_);
    v->addWidget(lblErro_);
    v->addWidget(picProgresso_);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ssOk_);
    b->addWidget(ssImprimir_);
    b->addWidget(ssFechar_);
    v->addLayout(b);
    // setChecked doesn't emit clicked, so the handler is called by hand to disable the date boxes
    // and set opcao_.
    optPeriodo_[0]->setChecked(true);
    EscolhePeriodo(0);
    progresso_ = std::make_unique<ProgressoIndicador>(picProgresso_);
    resize(620, 420);
}

// Defined here, where ProgressoIndicador is a complete type; the unique_ptr can't delete it in the
// header, which only declares it.
pcsIndicadorDC::~pcsIndicadorDC() = default;

void pcsIndicadorDC::EscolhePeriodo(int i) {
    for (int k = 0; k < 2; ++k) {
        lblPeriodo_[k]->setEnabled(i == 2);
        txtPeriodo_[k]->setEnabled(i == 2);
        cmdPeriodo_[k]->setEnabled(i == 2);
    }
    opcao_ = i;
}

void pcsIndicadorDC::SaiDoPeriodo(int i) {
    // An empty box may be left without a message, so the user can move about before typing;
    // Executa still tests both dates.
    if (txtPeriodo_[i]->text().isEmpty()) return;
    periodo_.Sai(s_, i);
}

void pcsIndicadorDC::SeletorData(int i) {
    // The picker fills a box only while the typed period is chosen.
    if (opcao_ == 2) periodo_.Escolhe(s_, this, i, ssOk_);
}

void pcsIndicadorDC::Executa() {
    if (executando_) return;
    // Enter or Alt+E leaves the date box being typed in as a click does: a date its check refuses
    // stops the run.
    if (RecusaAoDeixar(s_, ssOk_)) return;
    // The period is turned into two texts for whichever option is chosen, so the tests below also
    // cover the active month and year.
    const auto [de, ate] = TextosPeriodo(s_, opcao_, txtPeriodo_[0]->text().toStdString(),
                                         txtPeriodo_[1]->text().toStdString());
    const long inicio = DataSerial(de), fim = DataSerial(ate);
    // a refusal that names a box sends the focus back to it, when it is the one typed in
    auto recusa = [this](int mensagem, QLineEdit* caixa) {
        Mostra(s_, mensagem);
        if (caixa->isEnabled()) VoltaACaixaRecusada(caixa);
    };
    // A serial below 1 means no usable date. The start is tested first, then the end, then their
    // order; equal serials pass, as a period of one day.
    if (inicio < 1) return recusa(1165, txtPeriodo_[0]);
    if (fim < 1) return recusa(1166, txtPeriodo_[1]);
    if (fim < inicio) return recusa(1167, txtPeriodo_[1]);
    // The record count feeds only the estimate given to the engine, not the choice of records; an
    // empty table counts as 0.
    const long long registros = s_.Fonte.TabLancamentos->Vazia() ? 0 : s_.Fonte.TabLancamentos->RecordCount();
    const double estimativa = EstimativaIndicador(s_, opcao_, registros, inicio, fim);
    executando_ = true;
    // Clears a stop request left by the previous run, which would otherwise still be set when this
    // one starts.
    controle_ = {};
    ssOk_->setEnabled(false);
    ssImprimir_->setEnabled(false);
    // The session's bar is set aside and put back after the run, because other code finds its
    // progress display through the same pointer.
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    progresso_->Abre(" ");
    ResultadoIndicador r;
    try {
        r = IndicadorDC(s_, inicio, fim, estimativa, &controle_);
    } catch (const std::exception& e) {
        // The failure is recorded and not passed on, so the steps below still restore the bar, the
        // flag and the buttons.
        if (s_.Erros) s_.Erros->RegistraErro(9, e.what());
    }
    progresso_->Fecha();
    s_.BarraProgresso = anterior;
    executando_ = false;
    ssOk_->setEnabled(true);
    ssImprimir_->setEnabled(true);
    // Nothing to read in the period (202): the grid keeps what the last run showed.
    if (r.Mensagem == 202) return;
    // The rows written so far stay, also after a stop.
    dias_ = r.Dias;
    grade_->setRowCount(static_cast<int>(dias_.size()));
    for (int i = 0; i < static_cast<int>(dias_.size()); ++i) {
        const DiaDiferenca& d = dias_[static_cast<size_t>(i)];
        grade_->setItem(i, 0, Celula(QString::fromStdString(Dois(d.Mes))));
        char lote[8];
        // Batch 7 appears as 007. A day flagged VariosLotes shows a text instead, since no single
        // number fits it.
        std::snprintf(lote, sizeof lote, "%03d", d.Lote);
        grade_->setItem(i, 1, Celula(d.VariosLotes ? QStringLiteral("+ de 1") : QString::fromLatin1(lote)));
        grade_->setItem(i, 2, Celula(QString::fromStdString(Dois(d.Dia))));
        grade_->setItem(i, 3, Celula(QString::fromStdString(Format(d.Debitos, "#,##0.00"))));
        grade_->setItem(i, 4, Celula(QString::fromStdString(Format(d.Creditos, "#,##0.00"))));
        grade_->setItem(i, 5, Celula(QString::fromStdString(Format(d.Diferenca, "#,##0.00"))));
    }
    if (r.Mensagem != 1309) return;  // a stop keeps the labels of the previous run
    // Reached only for a run that ended with 1309. An empty list shows the OK label and hides the
    // save button; a filled one does the opposite.
    const bool diferencas = !dias_.empty();
    lblOk_->setVisible(!diferencas);
    lblErro_->setVisible(diferencas);
    ssImprimir_->setVisible(diferencas);
}

void pcsIndicadorDC::Salva() {
    // Like Executa, this first has the date box in use checked, and a refused date stops the save.
    if (executando_ || RecusaAoDeixar(s_, ssImprimir_)) return;
    const std::string caminho = ArquivoIndicadorDC(s_).string();
    // The file is written only after an explicit yes; without a message service there is no one to
    // ask and nothing is saved.
    if (!s_.Mensagens ||
        s_.Mensagens->MostraTextoFixo("Confirma salvar resultado no arquivo:\r\n\r\n" + caminho,
                                      TipoMensagem::Pergunta, BotoesMensagem::SimNao,
                                      windowTitle().toStdString()) != RespostaSim)
        return;
    GravaIndicadorDC(s_, dias_);
}

bool pcsIndicadorDC::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 2; ++i)
        if (o == txtPeriodo_[i]) {
            // The text on entry is what a refusal puts back. A return of the focus that
            // FocoDeVolta recognises must not replace it, or the refused round would lose the
            // earlier text.
            if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtPeriodo_[i], e)) {
                periodo_.anteriores[static_cast<size_t>(i)] = txtPeriodo_[i]->text();
            } else if (txtPeriodo_[i]->isEnabled() && CaixaDeixada(txtPeriodo_[i], e)) {
                // Choosing another option disables the box and so takes its focus away; the
                // isEnabled test keeps that from setting off a date check.
                SaiDoPeriodo(i);
            }
        }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            // F3 means the start date unless the focus is in the end box, or on an option button
            // while the typed period is chosen. SeletorData ignores the call for the other
            // options, but the key is consumed all the same.
            int i = 0;
            if (o == txtPeriodo_[1]) i = 1;
            else if ((o == optPeriodo_[0] || o == optPeriodo_[1] || o == optPeriodo_[2]) && opcao_ == 2) i = 1;
            SeletorData(i);
            return true;
        }
    }
    // Focus events are only observed: they go on to the box, which still needs them for its cursor
    // and selection.
    return QDialog::eventFilter(o, e);
}

void pcsIndicadorDC::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void pcsIndicadorDC::reject() {
    if (executando_) {
        // Esc, Alt+F and the close button arrive here. A yes only sets the flag; the window stays
        // open until the engine returns, and has to be closed again after that.
        if (Mostra(s_, 2059) == RespostaSim) controle_.Parar = true;
        return;
    }
    QDialog::reject();
}

void pcsIndicadorDC::closeEvent(QCloseEvent* e) {
    if (executando_) {
        // QDialog::closeEvent would call reject and so ask the question; ignoring the event first
        // leaves the title bar button without effect during a run.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraPcsIndicadorDC(Sessao& sessao, QWidget* dono) {
    pcsIndicadorDC janela(sessao, dono);
    // exec returns when the dialog closes, and the window with its results is destroyed right
    // after.
    janela.exec();
}

}  // namespace ledra::ui
