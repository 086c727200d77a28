/*
 * Runs the common course of the merge and FCONT windows, from choosing files to showing progress.
 * Processa collects the names, has them verified into nomes_ and then calls the derived Executa.
 * That method is expected to call IniciaProgresso first and TerminaProgresso last, and to give the
 * engine the callback from Acompanhamento. Input frame and progress frame take turns: the first is
 * disabled while the second is visible. File boxes and buttons are numbered from 1 to n_, and the
 * last one is the destination.
 */
#include "taxfiles/ui/JanelaArquivosSped.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

// The folder of the file dialog, per window, for as long as the program runs.
std::string& PastaDialogo(sped::JanelaSped j) {
    // Handed out by reference, so a folder written through it is still there when the window is
    // opened again.
    static std::string agrupa, fcont;
    return j == sped::JanelaSped::Agrupa ? agrupa : fcont;
}

}  // namespace

JanelaArquivosSped::JanelaArquivosSped(Sessao& sessao, sped::JanelaSped janela, QWidget* pai)
    : QDialog(pai), s_(sessao), janela_(janela) {
    const bool agrupa = janela == sped::JanelaSped::Agrupa;
    // Four sources and a destination for the merge, one source and a destination for FCONT. Code
    // elsewhere recognises the destination by i == n_.
    n_ = agrupa ? 5 : 2;
    // These prompts become the boxes' real text, not placeholders, so a box nobody filled passes
    // its prompt on to VerificaNomesArquivos.
    const QStringList prompts =
        agrupa ? QStringList{"<-- Selecione 1o. arquivo a agrupar [F3]", "<-- Selecione 2o. arquivo a agrupar [F3]",
                             "<-- Selecione 3o. arquivo a agrupar [F3]", "<-- Selecione 4o. arquivo a agrupar [F3]",
                             "<-- Selecione Arquivo TXT Destino = Dados Agrupados [F3]"}
               : QStringList{"<-- Selecione arquivo Sped original [F3]", "<-- Selecione arquivo FCONT a gerar [F3]"};
    const QStringList rotulos =
        agrupa ? QStringList{"Origem => 1o. Arquivo Txt Sped :", "Origem => 2o. Arquivo Txt Sped :",
                             "Origem => 3o. Arquivo Txt Sped :", "Origem => 4o. Arquivo Txt Sped :",
                             "Destino => Arquivo Txt a Salvar Dados Agrupados :"}
               : QStringList{"Origem => Arquivo Txt Sped :", "Destino => Arquivo Txt FCONT :"};
    // Five captions in both cases, whatever n_ is, because the progress frame has five counters
    // for either window.
    const QStringList contadores =
        agrupa ? QStringList{"Origem - Arquivo 1 :", "Origem - Arquivo 2 :", "Origem - Arquivo 3 :", "Origem - Arquivo 4 :",
                             "Destino - Agrupado :"}
               : QStringList{"Arquivo Sped Origem :", "Arquivo Temporário :", "Ajuste de Dados :", "Totalizadores :",
                             "Arquivo Destino :"};

    frame0_ = new QWidget(this);
    auto* grade = new QGridLayout;
    // One slot more than there are files, so that the index is the file number; slot 0 stays null.
    txtNome_.assign(static_cast<size_t>(n_ + 1), nullptr);
    cmdNomeArq_.assign(static_cast<size_t>(n_ + 1), nullptr);
    for (int i = 1; i <= n_; ++i) {
        auto* rotulo = new QLabel(rotulos[i - 1], frame0_);
        auto* botao = new QToolButton(frame0_);
        botao->setCheckable(true);
        botao->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        botao->setToolTip(QStringLiteral("Seleciona Arquivo a Importar [F3]"));
        auto* caixa = new QLineEdit(prompts[i - 1], frame0_);
        SelecionaAoEntrar(caixa, {.logo = true});
        caixa->installEventFilter(this);
        // Each file takes two grid rows: for i = 3 the caption is in row 4, the button and the box
        // in row 5.
        grade->addWidget(rotulo, 2 * (i - 1), 0, 1, 2);
        grade->addWidget(botao, 2 * (i - 1) + 1, 0);
        grade->addWidget(caixa, 2 * (i - 1) + 1, 1);
        txtNome_[static_cast<size_t>(i)] = caixa;
        cmdNomeArq_[static_cast<size_t>(i)] = botao;
        // Opening hangs on the button going down, so a click and the setChecked(true) of F3 take
        // the same path; its coming up again is ignored.
        connect(botao, &QToolButton::toggled, this, [this, i](bool descido) {
            if (descido) EscolheArquivo(i);
        });
    }
    auto* c0 = new QVBoxLayout(frame0_);
    c0->addLayout(grade);
    // Created here, before a derived constructor runs, so that AreaExtra() has a layout to offer.
    // Being inside frame0_, what is added there is disabled together with the file boxes during a
    // run.
    extra_ = new QVBoxLayout;
    c0->addLayout(extra_);

    frame1_ = new QGroupBox(this);
    auto* f1 = new QFormLayout(frame1_);
    lblFrm_[0] = new QLabel(frame1_);
    f1->addRow(lblFrm_[0]);
    for (int i = 1; i <= 5; ++i) {
        lblFrm_[static_cast<size_t>(i)] = new QLabel(contadores[i - 1], frame1_);
        lblNum_[static_cast<size_t>(i)] = new QLabel(QStringLiteral("0"), frame1_);
        f1->addRow(lblFrm_[static_cast<size_t>(i)], lblNum_[static_cast<size_t>(i)]);
    }
    cmdOk_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), frame1_);
    cmdOk_->setToolTip(QStringLiteral("OK"));
    f1->addRow(cmdOk_);
    frame1_->setVisible(false);

    cmdProcessar_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), this);
    cmdProcessar_->setToolTip(QStringLiteral("Processar"));
    cmdFechar_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdFechar_->setToolTip(QStringLiteral("Fechar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a file box would
    // press one of them.
    for (auto* b : {cmdOk_, cmdProcessar_, cmdFechar_}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdProcessar_);
    botoes->addWidget(cmdFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frame0_);
    principal->addWidget(frame1_);
    principal->addLayout(botoes);

    connect(cmdProcessar_, &QPushButton::clicked, this, [this] { Processa(); });
    connect(cmdFechar_, &QPushButton::clicked, this, [this] { close(); });
    // Undoes what IniciaProgresso did to the window. After a successful run this is the way back
    // to the input.
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        cmdOk_->setVisible(false);
        frame1_->setVisible(false);
        frame0_->setEnabled(true);
        cmdProcessar_->setEnabled(true);
        QApplication::processEvents();
    });
}

void JanelaArquivosSped::EscolheArquivo(int i) {
    QToolButton* botao = cmdNomeArq_[static_cast<size_t>(i)];
    // Painted at once so that the button is seen pressed before the file dialog takes over.
    botao->repaint();
    std::string inicial;
    // The destination offers its present file name: "C:\sped\saida.txt" gives "saida.txt". Text
    // without a separator gives nothing, which keeps the prompt from being offered as a name.
    if (i == n_) {
        const std::string t = txtNome_[static_cast<size_t>(i)]->text().toStdString();
        const size_t p = t.find_last_of("\\/");
        inicial = p == std::string::npos ? std::string() : t.substr(p + 1);
    }
    const std::string r = sped::EscolheArquivoTexto(s_, i != n_, inicial, PastaDialogo(janela_));
    // An empty answer leaves the box as it was.
    if (!r.empty()) {
        txtNome_[static_cast<size_t>(i)]->setText(QString::fromStdString(r));
        txtNome_[static_cast<size_t>(i)]->setFocus();
        txtNome_[static_cast<size_t>(i)]->selectAll();
    }
    const QSignalBlocker bloqueio(botao);
    // Raised whatever the dialog answered: toggled fires on a change, so a button left down would
    // make the next F3 do nothing.
    botao->setChecked(false);
}

void JanelaArquivosSped::Processa() {
    // The box being typed in is left first, as a click on "Processar" leaves it.
    if (RecusaAoDeixar(s_, cmdProcessar_)) return;
    std::vector<std::string> caixas(static_cast<size_t>(n_ + 1));
    for (int i = 1; i <= n_; ++i) caixas[static_cast<size_t>(i)] = txtNome_[static_cast<size_t>(i)]->text().toStdString();
    // Executa reads nomes_, not the boxes, so a refusal here has to end the run before it starts.
    if (!sped::VerificaNomesArquivos(s_, janela_, caixas, nomes_)) return;
    Executa();
}

void JanelaArquivosSped::IniciaProgresso(const QString& titulo) {
    lblFrm_[0]->setText(titulo);
    for (int i = 1; i <= 5; ++i) lblNum_[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
    cmdOk_->setVisible(false);
    frame0_->setEnabled(false);
    cmdProcessar_->setEnabled(false);  // no second run while one works
    frame1_->setVisible(true);
    // The repaint cadence starts afresh for each run.
    cadencia_.Reinicia();
    // The run works inside the click, so the frame has to be shown before control passes to it.
    QApplication::processEvents();
}

// After success the input stays disabled until OK is pressed, which leaves the final counters
// readable. After a failure there is nothing to read, and the input returns at once.
void JanelaArquivosSped::TerminaProgresso(bool concluido, const QString& titulo) {
    if (concluido) {
        lblFrm_[0]->setText(titulo);
        cmdOk_->setVisible(true);
        QApplication::beep();
    } else {
        cmdOk_->setVisible(false);
        frame1_->setVisible(false);
        frame0_->setEnabled(true);
        cmdProcessar_->setEnabled(true);
    }
    QApplication::processEvents();
}

// The callback holds this window's pointer, so it must not be used after the window is gone.
sped::AcompanhamentoSped JanelaArquivosSped::Acompanhamento() {
    sped::AcompanhamentoSped a;
    a.Contador = [this](int i, long long valor) {
        if (i < 1 || i > 5) return;
        lblNum_[static_cast<size_t>(i)]->setText(QString::number(valor));
        // Repainted directly, since the run keeps the event loop from doing it. The five counters
        // share one cadence; a value whose repaint is skipped is already set and appears with a
        // later paint.
        if (cadencia_.Vez()) lblNum_[static_cast<size_t>(i)]->repaint();
    };
    return a;
}

bool JanelaArquivosSped::eventFilter(QObject* o, QEvent* e) {
    for (int i = 1; i <= n_; ++i) {
        if (o != txtNome_[static_cast<size_t>(i)]) continue;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
            // Opens the dialog through the button's toggled signal and returns after it closes;
            // the key is then consumed.
            cmdNomeArq_[static_cast<size_t>(i)]->setChecked(true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Escape with a modifier stops here; plain Escape goes on to QDialog, which closes the window.
void JanelaArquivosSped::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() != Qt::NoModifier) return;
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui
