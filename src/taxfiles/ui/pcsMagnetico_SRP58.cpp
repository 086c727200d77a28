/*
 * Builds the dialog that asks for a range of months and an optional merge with a payroll file,
 * then hands both to GeraManad. The month lists drive the names: when one is left, or when a run
 * starts from it, MontaNomesManad works out the output name and the merged name again. Executa
 * turns the widgets into a PedidoManad, disables the body of the window, lends its progress object
 * to the session and shows the counts and the error link afterwards. While executando_ is set,
 * neither closeEvent nor reject lets the window go.
 */
#include "taxfiles/ui/pcsMagnetico_SRP58.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "data/Arquivos.h"
#include "data/RelatorioErros.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "taxfiles/Manad.h"
#include "taxfiles/ManadMescla.h"
#include "taxfiles/ui/ProgressoEcd.h"

namespace ledra::ui {

namespace {

// Both helpers convert as UTF-8, which is what Qt's std::string functions assume.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& q) { return q.toStdString(); }

constexpr const char* kTextoMesclado = "<-- Selecione arquivo TXT destino (Contabilidade + Folha de Pagamento) [F3]";

}  // namespace

pcsMagnetico_SRP58::pcsMagnetico_SRP58(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMagnetico_SRP58"));
    setWindowTitle(QStringLiteral("Meio Magnético: IN 12/2006 - MANAD"));
    // Holds every control but the progress bar, so that Executa can disable them in one call while
    // the bar stays active.
    corpo_ = new QWidget(this);

    auto* frmData = new QGroupBox(QStringLiteral("Período"), corpo_);
    auto* gd = new QGridLayout(frmData);
    const char* const rotulos[] = {"", "&De :", "&Até :"};
    // Slot 0 stays null so that the index matches 1 for the first month and 2 for the last, as in
    // MontaNomesManad and Executa.
    for (size_t i = 1; i <= 2; ++i) {
        cmbMes_[i] = new QComboBox(frmData);
        for (int m = 1; m <= 12; ++m) {
            const std::string& nome = s_.NomesMeses[static_cast<size_t>(m)];
            // The session's own month name is preferred; if it is empty, the Portuguese name is
            // used with its first letter in upper case.
            cmbMes_[i]->addItem(nome.empty() ? Q(texto::Maiusculas(texto::Esquerda(NomeMesPortugues(m), 1)) +
                                                 texto::Meio(NomeMesPortugues(m), 2))
                                             : Q(nome));
        }
        // The clamp keeps the index inside the twelve items: a MesAtual of 0 selects index 0 and
        // one of 13 selects index 11. Both lists start on the same month.
        cmbMes_[i]->setCurrentIndex(std::clamp(s_.MesAtual, 1, 12) - 1);
        // Sends the list's events through eventFilter, which notices when the list is left.
        cmbMes_[i]->installEventFilter(this);
        auto* r = new QLabel(QString::fromUtf8(rotulos[i]), frmData);
        r->setBuddy(cmbMes_[i]);
        // Label and list alternate along one row: i = 1 takes columns 0 and 1, i = 2 takes columns
        // 2 and 3.
        gd->addWidget(r, 0, static_cast<int>(2 * i - 2));
        gd->addWidget(cmbMes_[i], 0, static_cast<int>(2 * i - 1));
    }

    auto* frame2 = new QGroupBox(QStringLiteral("Arquivo Magnético LEDRA"), corpo_);
    lblTxt_ = new QLabel(QStringLiteral("FonteNNN\\IN12_MMMAA_a_MMMAA.Txt"), frame2);
    (new QVBoxLayout(frame2))->addWidget(lblTxt_);
    lblErros_ = new QLabel(QStringLiteral("<a href=\"#\">Ver a lista de erros</a>"), frame2);
    // Hidden until a run reports problems; Executa hides it again at the start of the next run.
    lblErros_->setVisible(false);
    frame2->layout()->addWidget(lblErros_);
    connect(lblErros_, &QLabel::linkActivated, this, [this] { MostraRelatorioErros(s_); });

    chkManad_ = new QCheckBox(QStringLiteral("Agrupamento de Arquivos &INSS (MANAD)"), corpo_);
    frmFolha_ = new QGroupBox(QStringLiteral("Agrupamento de Arquivos INSS (MANAD)"), corpo_);
    auto* gf = new QGridLayout(frmFolha_);
    const char* const nomes[] = {"", "&Origem => Folha de Pagamento :", "Destino => Contabilidade +Folha de &Pagamento :"};
    for (size_t i = 1; i <= 2; ++i) {
        lblNome_[i] = new QLabel(QString::fromUtf8(nomes[i]), frmFolha_);
        txtNome_[i] = new QLineEdit(frmFolha_);
        lblNome_[i]->setBuddy(txtNome_[i]);
        cmdPasta_[i] = new QToolButton(frmFolha_);
        cmdPasta_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        cmdPasta_[i]->setToolTip(QStringLiteral("Seleciona Arquivo Magnético [F3]"));
        connect(cmdPasta_[i], &QToolButton::clicked, this, [this, i] { EscolhePasta(static_cast<int>(i)); });
        // Each name takes two rows, the label above its box and button: rows 0 and 1 for the
        // source, 2 and 3 for the destination.
        gf->addWidget(lblNome_[i], static_cast<int>(2 * i - 2), 0, 1, 2);
        gf->addWidget(txtNome_[i], static_cast<int>(2 * i - 1), 0);
        gf->addWidget(cmdPasta_[i], static_cast<int>(2 * i - 1), 1);
    }
    // This prompt is the real content of the box, not a Qt placeholder, so it is what Executa
    // passes as ArquivoFolha if the merge is ticked and no file has been chosen.
    txtNome_[1]->setText(QString::fromUtf8(kTextoFolhaManad));
    txtNome_[2]->setText(QString::fromUtf8(kTextoMesclado));

    frmAgrupa_ = new QGroupBox(corpo_);
    auto* ga = new QGridLayout(frmAgrupa_);
    lblFrm_[0] = new QLabel(QStringLiteral("Agrupamento de Arquivos"), frmAgrupa_);
    lblFrm_[0]->setAutoFillBackground(true);
    ga->addWidget(lblFrm_[0], 0, 0, 1, 2);
    const char* const legendas[] = {"", "Contabilidade :", "Folha de Pagamento :", "Contabilidade+Folha :",
                                    "Registros Duplicados :", "Total de Registros :"};
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    // The numbers 1 to 5 match the slots of Contagens that Executa writes into these labels; a new
    // caption has to keep that order.
    for (size_t i = 1; i <= 5; ++i) {
        lblFrm_[i] = new QLabel(QString::fromUtf8(legendas[i]), frmAgrupa_);
        lblAgrupa_[i] = new QLabel(QStringLiteral("0"), frmAgrupa_);
        lblAgrupa_[i]->setFont(fixa);
        lblAgrupa_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ga->addWidget(lblFrm_[i], static_cast<int>(i), 0);
        ga->addWidget(lblAgrupa_[i], static_cast<int>(i), 1);
    }
    // Needed for the background colour that AgrupaMudou sets in the palette to be painted; the
    // heading label gets the same above.
    lblAgrupa_[5]->setAutoFillBackground(true);

    auto* vc = new QVBoxLayout(corpo_);
    vc->setContentsMargins(0, 0, 0, 0);
    vc->addWidget(frmData);
    vc->addWidget(frame2);
    vc->addWidget(chkManad_);
    auto* hf = new QHBoxLayout;
    hf->addWidget(frmFolha_, 1);
    hf->addWidget(frmAgrupa_);
    vc->addLayout(hf);

    ssExecutar_ = new QPushButton(QStringLiteral("&Executar"), corpo_);
    ssCancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), corpo_);
    // With autoDefault off, neither button becomes the dialog's default, so Enter in a name box
    // does not start a run or close the window.
    for (auto* b : {ssExecutar_, ssCancel_}) b->setAutoDefault(false);
    // A child of the dialog and not of corpo_, so it is not greyed when the body is disabled.
    picProgresso_ = new QProgressBar(this);
    picProgresso_->setRange(0, 100);
    picProgresso_->setVisible(false);
    progresso_ = std::make_unique<ProgressoEcd>(picProgresso_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ssExecutar_);
    botoes->addStretch(1);
    botoes->addWidget(ssCancel_);
    vc->addLayout(botoes);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(corpo_, 1);
    principal->addWidget(picProgresso_);

    connect(chkManad_, &QCheckBox::toggled, this, [this] { AgrupaMudou(); });
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(ssCancel_, &QPushButton::clicked, this, [this] { close(); });
    // Setting up the boxes emits no toggled signal, so the state for an unticked box is applied by
    // hand. The call after it replaces the sample texts with names for the current month.
    AgrupaMudou();
    MontaNomesManad();
}

pcsMagnetico_SRP58::~pcsMagnetico_SRP58() = default;

// List indexes count from 0 and months from 1, hence the + 1. The destination box is overwritten
// each time, so a name picked by hand is lost once a month list is left again.
void pcsMagnetico_SRP58::MontaNomesManad() {
    const int de = cmbMes_[1]->currentIndex() + 1, ate = cmbMes_[2]->currentIndex() + 1;
    lblTxt_->setText(Q(NomeArquivoManad(s_, de, ate)));
    txtNome_[2]->setText(Q(NomeMescladoManad(s_, de, ate)));
}

void pcsMagnetico_SRP58::AgrupaMudou() {
    const bool on = chkManad_->isChecked();
    frmAgrupa_->setEnabled(on);
    frmFolha_->setEnabled(on);
    // These two labels paint their own background, so the enabled state alone would not change it:
    // black when the merge is on, grey when it is off, with white text in both cases.
    for (QLabel* l : {lblFrm_[0], lblAgrupa_[5]}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, on ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }
}

void pcsMagnetico_SRP58::EscolhePasta(int i) {
    const size_t k = static_cast<size_t>(i);
    std::string r;
    if (i == 1) {
        r = EscolheArquivoModelo(s_, true, S(txtNome_[1]->text()), "FOL");
    } else {
        // An emptied box gets the standard name back first, so that the chooser has a name to
        // start from.
        if (txtNome_[2]->text().isEmpty()) MontaNomesManad();
        r = EscolheArquivoModelo(s_, false, S(txtNome_[2]->text()), "TXT");
    }
    // An empty answer leaves the box as it was.
    if (r.empty()) return;
    txtNome_[k]->setText(Q(r));
    txtNome_[k]->setFocus();
}

// Reads the request, runs the engine with the body disabled, and then puts back the cursor, the
// progress object and the controls in that order. An exception derived from std::exception is
// logged and the clean-up still happens.
void pcsMagnetico_SRP58::Executa() {
    if (executando_) return;  // one run at a time
    // A month list still holding the focus (the run started by its key from the list) is read as
    // when it is left: the names follow the months the run takes.
    if (cmbMes_[1]->hasFocus() || cmbMes_[2]->hasFocus()) MontaNomesManad();
    PedidoManad p;
    p.MesInicial = cmbMes_[1]->currentIndex() + 1;
    p.MesFinal = cmbMes_[2]->currentIndex() + 1;
    p.Mescla = chkManad_->isChecked();
    // Without the merge the two names keep their defaults in the request, so whatever stands in
    // the disabled boxes is not passed on.
    if (p.Mescla) {
        p.ArquivoFolha = S(txtNome_[1]->text());
        p.ArquivoMesclado = S(txtNome_[2]->text());
    }
    // Set before the engine is called, because closeEvent and reject rely on it to refuse closing
    // for the whole run.
    executando_ = true;
    lblErros_->setVisible(false);
    corpo_->setEnabled(false);
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResultadoManad r;
    try {
        r = GeraManad(s_, p);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    QApplication::restoreOverrideCursor();
    // The window's progress object is closed while the session still points to it; the earlier one
    // goes back just after.
    progresso_->Fecha();
    s_.BarraProgresso = anterior;
    // Counts change only after a run that produced its file; otherwise those of the run before
    // stay on show.
    if (r.Gerado)
        for (size_t i = 1; i <= 5; ++i) lblAgrupa_[i]->setText(Q(TextoContagemMescla(r.Contagens[i])));
    // Shows the path the engine reports, which need not be the text that was asked for; an empty
    // path leaves the box alone.
    if (p.Mescla && r.ArquivoMesclado != std::filesystem::path()) txtNome_[2]->setText(Q(r.ArquivoMesclado.string()));
    lblErros_->setVisible(r.Problemas > 0);
    corpo_->setEnabled(true);
    executando_ = false;
    QApplication::processEvents();
}

bool pcsMagnetico_SRP58::eventFilter(QObject* o, QEvent* e) {
    // CaixaDeixada decides whether the event means that the list was left. The event then goes on
    // to the base class, so the list still handles it as usual.
    if ((o == cmbMes_[1] || o == cmbMes_[2]) && CaixaDeixada(static_cast<QWidget*>(o), e)) MontaNomesManad();
    return QDialog::eventFilter(o, e);
}

// Covers a close request from the title bar or from close(). Esc does not come this way but calls
// reject directly, so both overrides need the same test.
void pcsMagnetico_SRP58::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void pcsMagnetico_SRP58::reject() {
    if (!executando_) QDialog::reject();
}

void MostraPcsMagnetico_SRP58(Sessao& sessao, QWidget* dono) {
    pcsMagnetico_SRP58 janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
