/*
 * Builds a dialog with four tick boxes, each paired with the name of the file it stands for, and
 * runs the generation of the ticked kinds. A kind's number, not its row on the screen, links its
 * box, its label and its slot in the options. Executa reads the boxes through Opcoes, lends the
 * window's progress object to the session for the length of the run, and keeps the result for
 * UltimoResultado. The executando_ flag stops a second run and keeps reject from closing the
 * window meanwhile.
 */
#include "taxfiles/ui/pcsMagnetico_SRF86.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "taxfiles/ui/ProgressoEcd.h"

namespace ledra::ui {

namespace {
// indice is the number the engine and the arrays use, and recuada indents the box under the one
// before it.
struct Caixa {
    int indice;
    const char* texto;
    bool recuada;
};
// In the order they are laid out: the centres under the entries they go with.
constexpr Caixa kCaixas[4] = {{1, "&Plano de Contas", false},
                              {3, "&Saldos do Mês", false},
                              {4, "&Lançamentos do Mês", false},
                              {2, "&Centros de Custo", true}};
}  // namespace

pcsMagnetico_SRF86::pcsMagnetico_SRF86(Sessao& sessao, QWidget* pai) : JanelaExecucao(sessao, pai), s_(sessao) {
    setObjectName(QStringLiteral("pcsMagnetico_SRF86"));
    setWindowTitle(QStringLiteral("Instrução Normativa SRF 86"));
    auto* geral = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;
    auto* aplicacao = new QGroupBox(QStringLiteral("Aplicação"), this);
    aplicacao->setObjectName(QStringLiteral("frmAplicacao"));
    auto* arquivos = new QGroupBox(QStringLiteral("Arquivos Magnéticos"), this);
    arquivos->setObjectName(QStringLiteral("frmArquivos"));
    auto* ga = new QGridLayout(aplicacao);
    auto* gb = new QVBoxLayout(arquivos);
    int linha = 0;
    // The row comes from linha and the slot from c.indice, and the two differ: the centres are
    // laid out in the fourth row but live in slot 2.
    for (const Caixa& c : kCaixas) {
        auto* chk = new QCheckBox(QString::fromUtf8(c.texto), aplicacao);
        chk->setObjectName(QStringLiteral("chkAplicacao%1").arg(c.indice));
        chk->setChecked(true);
        // A plain box spans both columns, while an indented one takes column 1 alone, so the 16
        // pixel minimum of column 0 becomes its indent.
        ga->addWidget(chk, linha, c.recuada ? 1 : 0, 1, c.recuada ? 1 : 2);
        chk_[static_cast<size_t>(c.indice)] = chk;
        auto* lbl = new QLabel(QString::fromStdString(NomeArquivoIn86(s_, c.indice)), arquivos);
        lbl->setObjectName(QStringLiteral("lblTxt%1").arg(c.indice));
        gb->addWidget(lbl);
        lbl_[static_cast<size_t>(c.indice)] = lbl;
        ++linha;
    }
    ga->setColumnMinimumWidth(0, 16);
    corpo->addWidget(aplicacao);
    corpo->addWidget(arquivos, 1);
    geral->addLayout(corpo);

    picProgresso_ = new QProgressBar(this);
    picProgresso_->setObjectName(QStringLiteral("picProgresso"));
    picProgresso_->setRange(0, 100);
    picProgresso_->setValue(0);
    progresso_ = std::make_unique<ProgressoEcd>(picProgresso_);
    geral->addWidget(picProgresso_);

    auto* botoes = new QHBoxLayout;
    ssExecutar_ = new QPushButton(QStringLiteral("&Executar"), this);
    ssExecutar_->setObjectName(QStringLiteral("ssExecutar"));
    ssFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    ssFechar_->setObjectName(QStringLiteral("ssFechar"));
    // Keeps this button from becoming the dialog's default when it takes the focus.
    ssFechar_->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(ssExecutar_);
    botoes->addWidget(ssFechar_);
    geral->addLayout(botoes);

    // The cost-centre file is written from what the entries pass gathers.
    connect(chk_[kIn86Lancamentos], &QCheckBox::toggled, this, [this](bool marcado) {
        // Runs on both ticking and unticking. Unticking the entries clears and disables the
        // centres; ticking them again enables the centres but leaves them clear, so the person has
        // to tick them anew.
        chk_[kIn86Centros]->setChecked(false);
        chk_[kIn86Centros]->setEnabled(marcado);
    });
    connect(ssExecutar_, &QPushButton::clicked, this, [this] { Executa(); });
    connect(ssFechar_, &QPushButton::clicked, this, [this] { close(); });
}

// Defaulted here, where ProgressoEcd.h is included, because the unique_ptr needs the full type to
// delete it.
pcsMagnetico_SRF86::~pcsMagnetico_SRF86() = default;

// Fills slots 1 to 4 and leaves slot 0 at its default. A box counts only if it is enabled too, and
// isEnabled is false for a child of a disabled window: disabling the whole window before this call
// would make every kind read as unticked.
OpcoesIn86 pcsMagnetico_SRF86::Opcoes() const {
    OpcoesIn86 o;
    for (int k = 1; k <= 4; ++k) {
        const QCheckBox* c = chk_[static_cast<size_t>(k)];
        o.Marcado[static_cast<size_t>(k)] = c->isChecked() && c->isEnabled();
    }
    return o;
}

void pcsMagnetico_SRF86::Executa() {
    if (executando_) return;  // one run at a time
    executando_ = true;
    ssExecutar_->setEnabled(false);
    // The session may already have a progress object; it is kept here and put back after the run,
    // so the session does not go on pointing into this window.
    ledra::Progresso* anterior = s_.BarraProgresso;
    s_.BarraProgresso = progresso_.get();
    picProgresso_->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<pcsMagnetico_SRF86> eu(this);
    ResultadoIn86 r;
    try {
        r = GeraArquivosIn86(s_, Opcoes());
    } catch (const std::exception& e) {
        // The failure is logged if the session has a log, and the steps below still run. r keeps
        // its default contents, so a failed run replaces the previous result instead of leaving it
        // in place.
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    QApplication::restoreOverrideCursor();
    s_.BarraProgresso = anterior;
    if (!eu) return;
    resultado_ = r;
    // The bar stays on show after the run, whatever its visibility was at the end of it.
    picProgresso_->setVisible(true);
    executando_ = false;
    ssExecutar_->setEnabled(true);
    // Executar was disabled during the run and could not hold the focus, so the focus goes to the
    // button likely to be wanted next.
    ssFechar_->setFocus();
}

// Esc closes the window only when no run is under way (the run has no stop request).
void pcsMagnetico_SRF86::reject() {
    if (executando_) return;
    QDialog::reject();
}

void MostraPcsMagnetico_SRF86(Sessao& sessao, QWidget* dono) {
    // The window lives on the stack and exec returns when it closes, so the session reference is
    // needed just for the length of this call.
    pcsMagnetico_SRF86 janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
