/*
 * Gathers a mode, a period and a choice of batches, checks them and runs the matching process on
 * the GUI thread. The tab sets modo_, the option buttons set opcaoPeriodo_ and opcaoLotes_, and
 * Executa copies them with the boxes into the parameters that Roda passes on. Roda locks the
 * window, runs modes that change data and unlocks it again; the two counting modes do their work
 * afterwards and show it in frmContarLan. During a run the progress object pumps events, which is
 * how a stop request reaches controle_.
 */
#include "posting/ui/pcsProcessar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Datas.h"
#include "core/Direitos.h"
#include "data/RelatorioErros.h"
#include "entries/ConfiguracaoUsuario.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "posting/Contagem.h"
#include "posting/Rascunhos.h"
#include "posting/ui/frmContarLan.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectData.h"
#include "shell/ui/SelectLote.h"

namespace ledra::ui {

// The window's own bar while a run draws its progress; the pump at most every 50 ms.
class ProgressoProcessar : public Progresso {
public:
    explicit ProgressoProcessar(QProgressBar* barra) : barra_(barra) {}
    void Abre(std::string_view texto) override {
        barra_->setVisible(true);
        // The bar is lifted above its sibling widgets so that none of them covers it.
        barra_->raise();
        Atualiza(0, texto);
        aberto_ = true;
    }
    void Atualiza(double percentual, std::string_view texto) override {
        barra_->setValue(PercentualProgresso(percentual));
        barra_->setFormat(QString::fromStdString(TextoProgresso(percentual, texto)));
    }
    void Fecha() override {
        barra_->setVisible(false);
        aberto_ = false;
    }
    bool Aberto() const override { return aberto_; }
    void ProcessaEventos() override {
        // A handler run by processEvents may report progress itself, and dentro_ keeps that from
        // pumping again. The run occupies the GUI thread, so a click on the stop button is
        // delivered from here.
        if (dentro_ || !cadencia_.Vez()) return;
        dentro_ = true;
        QCoreApplication::processEvents();
        dentro_ = false;
    }

private:
    QProgressBar* barra_;
    Cadencia cadencia_;
    // Kept apart from the bar's own visibility, which is also false while the whole window is
    // hidden.
    bool aberto_ = false;
    bool dentro_ = false;
};

namespace {

// The position in this list is the mode less one: the fourth caption belongs to mode 4.
const char* kLegendas[6] = {"C&ontabilizar", "Descontabili&zar", "&Recuperar saldos", "&Gerar lotes do rascunho",
                            "&Contar lançamentos", "Lotes em a&berto"};
// Indexed by the mode itself, one digit per tab. Modes 1 to 3 share 111000 and can be switched
// among each other; mode 5 has 000010, so its tab stands alone. Modes start at 1, so the first
// entry only keeps index and mode equal.
const char* kMascaras[7] = {"111000", "111000", "111000", "111000", "000100", "000010", "000001"};

int Mostra(Sessao& s, int n, const std::string& t1 = "", const std::string& t2 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(n, t1, t2, "") : 0;
}

std::string Dois(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

pcsProcessar::pcsProcessar(Sessao& s, QWidget* pai) : QDialog(pai), s_(s) {
    setWindowTitle(QStringLiteral("Processar lançamentos"));
    // The opener passes the mode in ParametroForm; a value outside 1 to 6 falls back to 1, which
    // also keeps the index into kMascaras valid.
    modo_ = s.ParametroForm >= 1 && s.ParametroForm <= 6 ? s.ParametroForm : 1;

    ssTabs_ = new QTabBar(this);
    for (const char* l : kLegendas) ssTabs_->addTab(QString::fromUtf8(l));

    frmPeriodo_ = new QGroupBox(QStringLiteral("Período"), this);
    auto* gp = new QGridLayout(frmPeriodo_);
    const char* op[3] = {"&Mês ativo", "&Ano ativo", "&Período Indicado:"};
    for (int i = 0; i < 3; ++i) {
        optPeriodo_[i] = new QRadioButton(QString::fromUtf8(op[i]), frmPeriodo_);
        gp->addWidget(optPeriodo_[i], i, 0);
        connect(optPeriodo_[i], &QRadioButton::clicked, this, [this, i] { EscolhePeriodo(i); });
        optPeriodo_[i]->installEventFilter(this);
    }
    const char* lp[2] = {"&De :", "A&té :"};
    const char* dicas[2] = {"Seleciona Período Inicial  [F3]", "Seleciona Período Final  [F3]"};
    for (int i = 0; i < 2; ++i) {
        lblPeriodo_[i] = new QLabel(QString::fromUtf8(lp[i]), frmPeriodo_);
        txtPeriodo_[i] = new QLineEdit(frmPeriodo_);
        txtPeriodo_[i]->setMaxLength(10);
        // The whole date must show: a box cut to its layout's share hides the day.
        txtPeriodo_[i]->setMinimumWidth(txtPeriodo_[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        // The shared date logic reaches the boxes through these pointers, so each is set as soon
        // as its box exists.
        periodo_.caixas[static_cast<size_t>(i)] = txtPeriodo_[i];
        SelecionaAoEntrar(txtPeriodo_[i], {.logo = true});
        txtPeriodo_[i]->installEventFilter(this);
        lblPeriodo_[i]->setBuddy(txtPeriodo_[i]);
        cmdPeriodo_[i] = new QToolButton(frmPeriodo_);
        cmdPeriodo_[i]->setText(QStringLiteral("..."));
        cmdPeriodo_[i]->setToolTip(QString::fromUtf8(dicas[i]));
        connect(cmdPeriodo_[i], &QToolButton::clicked, this, [this, i] { SeletorData(i); });
        gp->addWidget(lblPeriodo_[i], 3 + i, 0);
        gp->addWidget(txtPeriodo_[i], 3 + i, 1);
        gp->addWidget(cmdPeriodo_[i], 3 + i, 2);
    }
    frmLotes_ = new QGroupBox(QStringLiteral("Lotes"), this);
    auto* gl = new QGridLayout(frmLotes_);
    const char* ol[3] = {"Todos os &lotes.", "Lotes &indicados :", "Lotes &selecionados."};
    for (int i = 0; i < 3; ++i) {
        optLotes_[i] = new QRadioButton(QString::fromUtf8(ol[i]), frmLotes_);
        gl->addWidget(optLotes_[i], i, 0);
        connect(optLotes_[i], &QRadioButton::clicked, this, [this, i] { EscolheLotes(i); });
        optLotes_[i]->installEventFilter(this);
    }
    const char* dl[3] = {"", "Seleciona Lote Inicial [F3]", "Seleciona Lote Final [F3]"};
    // Batch boxes are numbered 1 and 2, while the date boxes are 0 and 1; loops and handlers have
    // to keep the two apart.
    for (int i = 1; i <= 2; ++i) {
        // the batch range is reached from "Lotes &indicados" and Tab: its "De"/"Até" keys are the period's
        lblLote_[i] = new QLabel(i == 1 ? QStringLiteral("De :") : QStringLiteral("Até :"), frmLotes_);
        // The starting range 000 to 999 spans all three-digit numbers, so choosing the range
        // without typing leaves no such batch out.
        txtLote_[i] = new QLineEdit(i == 1 ? QStringLiteral("000") : QStringLiteral("999"), frmLotes_);
        txtLote_[i]->setMaxLength(3);
        SelecionaAoEntrar(txtLote_[i], {.caracteres = 3, .logo = true});
        txtLote_[i]->installEventFilter(this);
        lblLote_[i]->setBuddy(txtLote_[i]);
        cmdLote_[i] = new QToolButton(frmLotes_);
        cmdLote_[i]->setText(QStringLiteral("..."));
        cmdLote_[i]->setToolTip(QString::fromUtf8(dl[i]));
        connect(cmdLote_[i], &QToolButton::clicked, this, [this, i] { SeletorLote(i); });
        gl->addWidget(lblLote_[i], 2 + i, 0);
        gl->addWidget(txtLote_[i], 2 + i, 1);
        gl->addWidget(cmdLote_[i], 2 + i, 2);
    }

    ssOk_ = new QPushButton(QStringLiteral("&Executar"), this);
    ssFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    ssParar_ = new QPushButton(QStringLiteral("&Parar"), this);
    ssParar_->setVisible(false);
    picProgresso_ = new QProgressBar(this);
    picProgresso_->setRange(0, 100);
    picProgresso_->setTextVisible(true);
    picProgresso_->setVisible(false);
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), this);
    lblErros_->setTextFormat(Qt::RichText);
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    connect(lblErros_, &QLabel::linkActivated, this, [this] { MostraRelatorioErros(s_); });
    connect(ssOk_, &QPushButton::clicked, this, &pcsProcessar::Executa);
    connect(ssFechar_, &QPushButton::clicked, this, &pcsProcessar::reject);
    // This only raises a flag. The run ends when the engine looks at it, and until then the window
    // stays locked.
    connect(ssParar_, &QPushButton::clicked, this, [this] { controle_.Parar = true; });
    // Connected after the tabs were added: the first addTab emits currentChanged, and SelecionaAba
    // uses widgets that didn't exist at that point.
    connect(ssTabs_, &QTabBar::currentChanged, this, &pcsProcessar::SelecionaAba);

    auto* v = new QVBoxLayout(this);
    v->addWidget(ssTabs_);
    auto* h = new QHBoxLayout;
    h->addWidget(frmPeriodo_);
    h->addWidget(frmLotes_);
    v->addLayout(h);
    v->addWidget(picProgresso_);
    v->addWidget(lblErros_);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ssParar_);
    b->addWidget(ssOk_);
    b->addWidget(ssFechar_);
    v->addLayout(b);

    // Load: the active month's dates, "&Mês ativo" and "Todos os &lotes." chosen.
    const std::string inicio = "01/" + Dois(s.MesAtual) + "/" + std::to_string(s.AnoAtual);
    txtPeriodo_[0]->setText(QString::fromStdString(inicio));
    // The last day replaces the first two characters: 01/02/2024 gives 29 and keeps /02/2024, so
    // leap years come out right.
    txtPeriodo_[1]->setText(QString::fromStdString(Dois(UltimoDiaMes(inicio)) + inicio.substr(2)));
    optPeriodo_[0]->setChecked(true);
    optLotes_[0]->setChecked(true);
    // Decided once from the opening mode; changing tabs later doesn't touch this option.
    optLotes_[2]->setEnabled(modo_ == ModoGerarLotes || modo_ == ModoContarLancamentos);
    // Cleared on opening so that the opener doesn't read an old value; Roda sets it again when
    // drafts were turned into batches and the windows are to close.
    if (modo_ == ModoGerarLotes) s.Confirmado = false;
    // setChecked emits no clicked signal, so both handlers are called by hand to bring the boxes
    // and the stored options into line.
    EscolhePeriodo(0);
    EscolheLotes(0);
    // The tabs of the opener only, the mode's selected.
    const std::string mascara = kMascaras[modo_];
    {
        // The signal is held back because SelecionaAba is called explicitly below, which also
        // covers mode 1, where the index wouldn't change. The tab is selected before others are
        // hidden, since hiding the current one would make the bar move to another.
        QSignalBlocker bloqueio(ssTabs_);
        ssTabs_->setCurrentIndex(modo_ - 1);
    }
    for (int n = 0; n < 6; ++n) ssTabs_->setTabVisible(n, mascara[static_cast<size_t>(n)] == '1');
    SelecionaAba(modo_ - 1);
    optPeriodo_[0]->setFocus();
    progresso_ = std::make_unique<ProgressoProcessar>(picProgresso_);
}

// The unique_ptr to ProgressoProcessar needs the complete type to delete it, and that type is
// defined in this source.
pcsProcessar::~pcsProcessar() = default;

void pcsProcessar::SelecionaAba(int indice) {
    modo_ = indice + 1;
    // Recovering balances and looking for open batches work without a choice of batches, so the
    // whole group is disabled for them. The stored option stays as it was and applies again on the
    // next tab that uses it.
    const bool lotes = modo_ != ModoRecuperarSaldos && modo_ != ModoLotesAbertos;
    frmLotes_->setEnabled(lotes);
    optLotes_[0]->setEnabled(lotes);
    optLotes_[1]->setEnabled(lotes);
}

void pcsProcessar::EscolhePeriodo(int i) {
    // The boxes keep their text while disabled, so going back to the typed period finds the same
    // dates.
    const bool digitado = i == 2;
    for (int k = 0; k < 2; ++k) {
        lblPeriodo_[k]->setEnabled(digitado);
        txtPeriodo_[k]->setEnabled(digitado);
        cmdPeriodo_[k]->setEnabled(digitado);
    }
    opcaoPeriodo_ = i;
}

void pcsProcessar::EscolheLotes(int i) {
    for (int k = 1; k <= 2; ++k) {
        txtLote_[k]->setEnabled(i == 1);
        cmdLote_[k]->setEnabled(i == 1);
        lblLote_[k]->setEnabled(i == 1);
    }
    // Selected batches go with the active month: the period is set back to it and its three
    // options are locked. EscolhePeriodo is called as well because setChecked alone would leave
    // opcaoPeriodo_ and the date boxes unchanged.
    if (i == 2) {
        optPeriodo_[0]->setChecked(true);
        EscolhePeriodo(0);
    }
    // Any other choice of batches unlocks the period again.
    for (QRadioButton* o : optPeriodo_) o->setEnabled(i != 2);
    opcaoLotes_ = i;
}

// An empty box is checked as well, so it can be refused on leaving like any other text that is not
// a full date.
void pcsProcessar::SaiDoPeriodo(int i) { periodo_.Sai(s_, i); }

void pcsProcessar::SaiDoLote(int i) {
    // The text on entry goes along with the typed one, so the formatting has both at hand.
    txtLote_[i]->setText(QString::fromStdString(
        FormataLoteDigitado(txtLote_[i]->text().toStdString(), tagLote_[i].toStdString())));
}

void pcsProcessar::SeletorData(int i) { periodo_.Escolhe(s_, this, i, ssOk_); }

void pcsProcessar::SeletorLote(int i) {
    const std::string r = MostraSelectLote(s_, this);
    if (r.empty()) return;
    char b[8];
    // A single choice fills only the box that asked: batch 5 becomes 005.
    std::snprintf(b, sizeof b, "%03ld", s_.IndiceSelecao);
    txtLote_[i]->setText(QString::fromLatin1(b));
    // Several chosen batches become a range from the first to the last in list order, replacing
    // both boxes, also the one just filled. The number is read from the three characters after the
    // first, so an empty item would make substr throw.
    if (s_.ItensSelecionados.size() > 1) {
        txtLote_[1]->setText(QString::fromStdString(s_.ItensSelecionados.front().substr(1, 3)));
        txtLote_[2]->setText(QString::fromStdString(s_.ItensSelecionados.back().substr(1, 3)));
    }
    txtLote_[i]->setFocus();
}

bool pcsProcessar::FechaEditores() {
    QWidget* topo = parentWidget() ? parentWidget()->window() : nullptr;
    auto* principal = qobject_cast<MDISistema*>(topo);
    // Without the main window above this dialog there are no editors to close, and the run may go
    // on.
    if (!principal) return true;
    // An editor that kept itself open (changes not saved, a load under way) would be posted
    // under: the editors close all or none, and the one that stays names itself.
    QWidget* ficou = principal->UnloadCadastros();
    if (!ficou) return true;
    Mostra(s_, 5080, ficou->windowTitle().toStdString());
    return false;
}

void pcsProcessar::Executa() {
    if (executando_) return;
    // Enter or Alt+E leaves the box being typed in as a click does: a date its check refuses stops
    // the run before its question.
    if (RecusaAoDeixar(s_, ssOk_)) return;
    EscolhaProcesso e;
    e.OpcaoPeriodo = opcaoPeriodo_;
    e.DataDe = txtPeriodo_[0]->text().toStdString();
    e.DataAte = txtPeriodo_[1]->text().toStdString();
    e.OpcaoLotes = opcaoLotes_;
    e.LoteDe = txtLote_[1]->text().toStdString();
    e.LoteAte = txtLote_[2]->text().toStdString();
    ParametrosProcesso p;
    // The mode is set before the check because ValidaParametros receives it in p. Its result is 0
    // when all is in order, otherwise the number of the message to show.
    p.Modo = modo_;
    if (const int n = ValidaParametros(s_, e, p)) {
        Mostra(s_, n);
        // the box the refusal names is typed again
        QLineEdit* caixa = n == 1165 ? txtPeriodo_[0] : n == 1166 || n == 1167 ? txtPeriodo_[1] : n == 1168 ? txtLote_[2] : nullptr;
        // A disabled box can't take the focus, so it is left alone when the period or range came
        // from an option.
        if (caixa && caixa->isEnabled()) VoltaACaixaRecusada(caixa);
        return;
    }
    // Modes up to the recovery of balances need the editors closed first. This comes after the
    // check and before the question, so a wrong date closes nothing, while a no to the question
    // finds the editors already closed.
    if (modo_ <= ModoRecuperarSaldos && !FechaEditores()) return;
    lblErros_->setVisible(false);
    // Indexed by mode. The counting modes ask nothing, and the test on ModoGerarLotes also keeps
    // the index within these five entries.
    static const int perguntas[5] = {0, 1145, 1146, 1169, 1144};
    if (modo_ <= ModoGerarLotes && Mostra(s_, perguntas[modo_]) != RespostaSim) return;
    // The selected lists are added after the check, so ValidaParametros doesn't see them.
    p.LotesSelecionados = lotesSelecionados_;
    p.RascunhosSelecionados = rascunhos_;
    Roda(p);
}

void pcsProcessar::Roda(const ParametrosProcesso& p) {
    executando_ = true;
    // Drops a stop request from an earlier run before the new one can see it.
    controle_ = {};
    ssOk_->setEnabled(false);
    ssFechar_->setEnabled(false);
    ssTabs_->setEnabled(false);
    ssParar_->setVisible(true);
    // Override cursors are stacked, so this call needs exactly one restore, which follows the
    // catch.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    // Emptied first: if the run throws, the error count read below is not the one of the previous
    // run.
    resultado_ = {};
    try {
        switch (modo_) {
        case ModoContabilizar:
        case ModoDescontabilizar:
            resultado_ = ContabilizaLancamentos(s_, p, modo_ == ModoContabilizar, &controle_);
            break;
        case ModoRecuperarSaldos: resultado_ = RecuperaSaldos(s_, p, &controle_); break;
        case ModoGerarLotes:
            resultado_ = GeraLotesRascunho(s_, p, ConfiguracaoDoUsuario(s_).Opcoes, &controle_);
            break;
        // The two counting modes do nothing here; they start after the window has been unlocked.
        default: break;
        }
    } catch (...) {
    }
    // Reached after a normal end, a stop and an exception alike, because the handler above catches
    // everything. What was changed at the top is undone here, or the window would stay locked.
    s_.BarraProgresso = anterior;
    QApplication::restoreOverrideCursor();
    ssParar_->setVisible(false);
    ssOk_->setEnabled(true);
    ssFechar_->setEnabled(true);
    ssTabs_->setEnabled(true);
    // While this is set, reject and closeEvent keep the window open, so it is cleared before the
    // result windows are shown.
    executando_ = false;
    if (resultado_.Erros > 0) lblErros_->setVisible(true);
    if (modo_ == ModoContarLancamentos) MostraContagem(p);
    if (modo_ == ModoLotesAbertos) MostraLotesAbertos(p);
    // The value is a marker and is compared exactly; this works only if it is stored as the same
    // literal and not as the result of a calculation.
    if (modo_ == ModoGerarLotes && s_.ValorRetorno == -0.001) {
        // Every window but the main window and the draft editor closes, this one included.
        s_.Confirmado = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !qobject_cast<MDISistema*>(w) && w->objectName() != "EditarRascunho")
                w->close();
        // Windows inside the MDI area are not top-level widgets, so the loop above misses them and
        // they are closed through the area's own list.
        if (QWidget* topo = parentWidget() ? parentWidget()->window() : nullptr)
            if (auto* principal = qobject_cast<MDISistema*>(topo))
                for (QMdiSubWindow* w : principal->Area()->subWindowList())
                    if (w->widget() && w->widget()->objectName() != "EditarRascunho") w->close();
        // Ends exec with Accepted; this window was left out of the first loop so that it closes
        // here, last.
        done(QDialog::Accepted);
    }
}

void pcsProcessar::MostraContagem(const ParametrosProcesso& p) {
    ContagemLancamentos c;
    frmContarLan resultado(1, this);
    // A result other than 0 means there are no counts to present, and the dialog is dropped
    // without being shown.
    if (ContaLancamentos(s_, p, c) != 0) return;
    std::array<std::array<long, 3>, 4> k{};
    for (size_t e = 0; e < 4; ++e)
        for (size_t j = 0; j < 3; ++j) k[e][j] = c.Contadores[e][j];
    resultado.DefineContagem(k);
    resultado.exec();
}

void pcsProcessar::MostraLotesAbertos(const ParametrosProcesso& p) {
    frmContarLan resultado(2, this);
    // Covers are stored only with full rights on the covers window; consultation computes them.
    const SituacaoLotesAbertos r = VerificaLotesAbertos(s_, p, AcessoOpcao(s_, 38) == AcessoTotal);
    // Meses is read from index 1, matching the month number. A month with an empty status gets
    // neither mark nor text.
    for (int m = 1; m <= 12; ++m)
        if (!r.Meses[static_cast<size_t>(m)].empty()) resultado.DefineMes(m, r.Meses[static_cast<size_t>(m)]);
    resultado.exec();
}

bool pcsProcessar::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < 2; ++i)
        if (o == txtPeriodo_[i]) {
            // Keeps the date a refusal will bring back; a focus return recognised by FocoDeVolta
            // leaves the stored one in place.
            if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtPeriodo_[i], e)) {
                periodo_.anteriores[static_cast<size_t>(i)] = txtPeriodo_[i]->text();
            } else if (txtPeriodo_[i]->isEnabled() && CaixaDeixada(txtPeriodo_[i], e)) {
                // Runs only for an enabled box: EscolhePeriodo and EscolheLotes can disable a box
                // that has the focus, and losing it that way is not a date to check.
                SaiDoPeriodo(i);
            }
        }
    for (int i = 1; i <= 2; ++i)
        if (o == txtLote_[i]) {
            if (e->type() == QEvent::FocusIn && !FocoDeVolta(txtLote_[i], e)) {
                // Stored for SaiDoLote, which hands it to the formatting when the box is left.
                tagLote_[i] = txtLote_[i]->text();
            } else if (CaixaDeixada(txtLote_[i], e)) {
                SaiDoLote(i);
            }
        }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            // F3 depends on where the focus is. In a box it opens the picker for that box; on a
            // batch option it fills box 1 if the range is chosen, and on a period option it fills
            // the end date if the typed period is chosen. Elsewhere the key is passed on.
            for (int i = 1; i <= 2; ++i)
                if (o == txtLote_[i]) {
                    SeletorLote(i);
                    return true;
                }
            for (int i = 0; i < 2; ++i)
                if (o == txtPeriodo_[i]) {
                    SeletorData(i);
                    return true;
                }
            for (QRadioButton* r : optLotes_)
                if (o == r && opcaoLotes_ == 1) {
                    SeletorLote(1);
                    return true;
                }
            for (QRadioButton* r : optPeriodo_)
                if (o == r && opcaoPeriodo_ == 2) {
                    SeletorData(1);
                    return true;
                }
        }
    }
    return QDialog::eventFilter(o, e);
}

void pcsProcessar::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier) {
        if (e->key() == Qt::Key_F) {
            reject();
            return;
        }
        // Alt+V opens the same list as the link and follows its visibility, so it does nothing
        // unless the last run counted errors.
        if (e->key() == Qt::Key_V && lblErros_->isVisible()) {
            MostraRelatorioErros(s_);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void pcsProcessar::reject() {
    // Esc and the close request stop a run; the window itself stays until the run has ended.
    if (executando_) {
        // No question is asked: the request is noted and the engine finishes at its own next
        // check.
        controle_.Parar = true;
        return;
    }
    QDialog::reject();
}

void pcsProcessar::closeEvent(QCloseEvent* e) {
    if (executando_) {
        controle_.Parar = true;
        // Roda still uses the buttons and the bar after the engine returns, so the window must not
        // go away yet.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MostraPcsProcessar(Sessao& sessao, QWidget* dono) {
    // The constructor reads the mode from ParametroForm, so the caller has to set it before this
    // call.
    pcsProcessar janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
