/*
 * Builds the window for the database checks and runs them through the engine held in diag_. The
 * row buttons, "&Verificar" and the automatic start after a conversion all end in Executa, which
 * locks the controls, hands the engine the compaction choice and restores the window afterwards.
 * During a run the engine calls back into the window through three functions set in the
 * constructor: to draw a row's bar, to close the other windows and to show the summing window.
 * executando_ marks a run in progress, and primeiraAtivacao_ keeps the automatic run from starting
 * twice.
 */
#include "maintenance/ui/frmDiagnostico.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


#include "chart/ui/frmSomaSintetica.h"
#include "data/ApoioRotinas.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "maintenance/ui/FechaJanelas.h"
#include "platform/Sessao.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }

// The three frames of the rows: their captions and the first and last row of each.
struct Moldura {
    const char* titulo;
    int de, ate;
};
// Both bounds are inclusive, and together the ranges must cover each index below kChecagens
// exactly once: a row left out would keep a null button, which Habilita dereferences.
constexpr Moldura kMolduras[3] = {{"Grupo principal", 0, 2}, {"Lançamentos", 3, 5}, {"Centros de custo relacionado:", 6, 10}};

}  // namespace

frmDiagnostico::frmDiagnostico(Sessao& sessao, QWidget* dono)
    : JanelaManutencao(dono), s_(sessao), diag_(std::make_unique<Diagnostico>(sessao)) {
    setObjectName(QStringLiteral("frmDiagnostico"));
    setWindowTitle(QStringLiteral("Diagnosticar banco de dados"));
    auto* geral = new QVBoxLayout(this);
    for (const Moldura& m : kMolduras) {
        auto* moldura = new QGroupBox(QString::fromUtf8(m.titulo), this);
        auto* grade = new QGridLayout(moldura);
        for (int i = m.de; i <= m.ate; ++i) {
            const size_t k = static_cast<size_t>(i);
            auto* rotulo = new QLabel(QString::fromUtf8(kRotulosDiagnostico[k]), moldura);
            auto* botao = new QPushButton(QStringLiteral("..."), moldura);
            botao->setObjectName(QStringLiteral("ssExecutar%1").arg(i));
            botao->setToolTip(QString::fromUtf8(kTitulosDiagnostico[k]));
            botao->setAutoDefault(false);
            rotulo->setBuddy(botao);
            auto* barra = new QProgressBar(moldura);
            barra->setObjectName(QStringLiteral("picProgress%1").arg(i));
            barra->setRange(0, 100);
            barra->setValue(0);
            barra->setTextVisible(true);
            barra->setMinimumWidth(280);
            // The grid row restarts at 0 in each frame while the arrays keep the overall index:
            // check 7 sits in row 1 of the third frame, since 7 - 6 = 1.
            grade->addWidget(rotulo, i - m.de, 0);
            grade->addWidget(botao, i - m.de, 1);
            grade->addWidget(barra, i - m.de, 2);
            ssExecutar_[k] = botao;
            picProgress_[k] = barra;
            // i is captured by value, so each button keeps its own check number after the loop has
            // moved on.
            connect(botao, &QPushButton::clicked, this, [this, i] { Executa(i); });
        }
        geral->addWidget(moldura);
    }
    chkCompactar_ = new QCheckBox(QStringLiteral("&Reparar e compactar banco de dados"), this);
    geral->addWidget(chkCompactar_);
    lblBackUp_ = new QLabel(QStringLiteral("Recomendamos BACKUP prévio dos arquivos !!!"), this);
    geral->addWidget(lblBackUp_);
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de inconsistências</a>"), this);
    lblErros_->setObjectName(QStringLiteral("lblErros"));
    lblErros_->setCursor(Qt::PointingHandCursor);
    lblErros_->setVisible(false);
    lblErros_->installEventFilter(this);
    geral->addWidget(lblErros_);
    auto* botoes = new QHBoxLayout;
    ssDiagnostico_ = new QPushButton(QStringLiteral("&Verificar"), this);
    ssDiagnostico_->setObjectName(QStringLiteral("ssDiagnostico"));
    ssFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    ssFechar_->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(ssDiagnostico_);
    botoes->addWidget(ssFechar_);
    geral->addLayout(botoes);
    connect(ssDiagnostico_, &QPushButton::clicked, this, [this] { Executa(kIndiceTodas); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        if (executando_) return;
        // A summation still pending in the session is dealt with before the window closes.
        if (s_.SomatoriaPendente) MostraSomatoriaPendente(s_);
        close();
    });

    diag_->DesenhaProgresso = [this](int i, int percentual, const std::string& texto) {
        // An index outside the rows is ignored, since it would read past picProgress_.
        if (i < 0 || i >= kChecagens) return;
        QProgressBar* barra = picProgress_[static_cast<size_t>(i)];
        barra->setValue(percentual);
        // An empty text brings back the plain percentage, so 40 with no text shows "40%";
        // otherwise the engine's text replaces it until the next call for that row.
        barra->setFormat(texto.empty() ? QStringLiteral("%p%") : Q(texto));
    };
    diag_->FechaJanelas = [this] { return FechaOutrasJanelas(); };
    diag_->SomaSintetica = [this] { MostraFrmSomaSintetica(s_, this); };
    Habilita(true);
}

frmDiagnostico::~frmDiagnostico() = default;

// With sim false everything is locked, "Fechar" included; with sim true but no right to run, only
// "Fechar" comes back.
void frmDiagnostico::Habilita(bool sim) {
    // At consultation level nothing can be run.
    const bool pode = sim && diag_->PodeExecutar();
    for (QPushButton* b : ssExecutar_) b->setEnabled(pode);
    ssDiagnostico_->setEnabled(pode);
    chkCompactar_->setEnabled(pode);
    ssFechar_->setEnabled(sim);
}

void frmDiagnostico::Executa(int indice) {
    if (executando_) return;
    executando_ = true;
    ++execucoes_;
    Habilita(false);
    lblErros_->setVisible(false);
    diag_->Compactar = chkCompactar_->isChecked();
    // The engine calls out to other windows during the run, so this window may be gone when it
    // returns; eu turns null in that case and no member may be touched.
    QPointer<frmDiagnostico> eu(this);
    diag_->ExecutaDiagnostico(indice);
    if (!eu) return;
    lblErros_->setVisible(diag_->HaInconsistencias);
    executando_ = false;
    // The controls are enabled before the focus is set, because a disabled widget cannot take it.
    Habilita(true);
    if (diag_->HaInconsistencias) lblErros_->setFocus();
    else ssDiagnostico_->setFocus();
}

// The ui:: prefix is needed: inside the class the member of the same name hides the free function.
bool frmDiagnostico::FechaOutrasJanelas() { return ui::FechaOutrasJanelas(s_, this); }

void frmDiagnostico::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer puts the run off until control is back in the event loop, so the show event
    // finishes first. changeEvent may queue a second call for the same activation; Ativacao sorts
    // that out.
    if (primeiraAtivacao_ && s_.BancoConvertido) QTimer::singleShot(0, this, [this] { Ativacao(); });
}

void frmDiagnostico::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && primeiraAtivacao_ && s_.BancoConvertido)
        QTimer::singleShot(0, this, [this] { Ativacao(); });
}

// After a conversion the first activation runs every check with compaction, once.
void frmDiagnostico::Ativacao() {
    // The conditions are tested again because they may have changed since the timer was queued,
    // for example through the other event's timer.
    if (!primeiraAtivacao_ || !s_.BancoConvertido || executando_) return;
    // Cleared before processEvents, which can deliver a second queued timer; that call then
    // returns at the first test.
    primeiraAtivacao_ = false;
    if (!diag_->PodeExecutar()) return;
    chkCompactar_->setChecked(true);
    QApplication::processEvents();
    Executa(kIndiceTodas);
}

bool frmDiagnostico::eventFilter(QObject* o, QEvent* e) {
    // The label is not disabled by Habilita, so the run in progress is tested here. Returning true
    // consumes the release, and the label does not handle the link itself.
    if (o == lblErros_ && e->type() == QEvent::MouseButtonRelease && !executando_) {
        MostraRelatorioErros(s_);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void MostraFrmDiagnostico(Sessao& sessao, QWidget* dono) {
    frmDiagnostico janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
