/*
 * Gathers the options of an FCONT run and passes them to GeraFcont. The constructor puts its
 * option groups and the twelve result boxes into the input frame that the base window owns. While
 * the person types, eventFilter switches the result boxes between plain and formatted text. The
 * base calls Executa once the two file names are accepted, and Executa reads the controls at that
 * moment, so no copy of the options is kept between runs. In optionAT_, optionFT_ and txtM30_ the
 * index starts at 1 and slot 0 stays null.
 */
#include "taxfiles/ui/FrmFCONT.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "taxfiles/Fcont.h"

namespace ledra::ui {

FrmFCONT::FrmFCONT(Sessao& sessao, QWidget* pai) : JanelaArquivosSped(sessao, sped::JanelaSped::Fcont, pai) {
    setObjectName(QStringLiteral("FrmFCONT"));
    setWindowTitle(QStringLiteral("Geração de Arquivos FCONT"));
    // The layout built with g as its parent becomes g's layout, which the loops below rely on when
    // they call layout()->addWidget.
    auto grupo = [this](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        new QVBoxLayout(g);
        return g;
    };
    auto* frame2 = grupo(QStringLiteral("Tipo de Apuração"));
    const char* const at[] = {"", "A - Anual", "T - Trimestral"};
    for (int i = 1; i <= 2; ++i) {
        optionAT_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(at[i]), frame2);
        frame2->layout()->addWidget(optionAT_[static_cast<size_t>(i)]);
        // clicked comes from a person's click, not from setChecked, so the defaults set further
        // down do not reach EscolheApuracao. The constructor has to put the boxes and frame4_ in
        // the annual state itself.
        connect(optionAT_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { EscolheApuracao(i); });
    }
    auto* frame3 = grupo(QStringLiteral("Forma de Tributação"));
    const char* const ft[] = {"", "1 - Real", "2 - Real Arbitrado", "3 - Real Presumido (trimestral)",
                              "4 - Real Presumido Arbitrado (trimestral)"};
    for (int i = 1; i <= 4; ++i) {
        optionFT_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(ft[i]), frame3);
        frame3->layout()->addWidget(optionFT_[static_cast<size_t>(i)]);
    }
    frame4_ = grupo(QStringLiteral("Apuração do Trimestre"));
    const char* const apt[] = {"0 - Fora do Período da Escrituração", "1 - Real", "2 - Arbitrado",
                               "3 -  Presumido (somente trimestral)", "4 - Inativo (somente trimestral)"};
    for (int i = 0; i <= 4; ++i) {
        optionAPT_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(apt[i]), frame4_);
        frame4_->layout()->addWidget(optionAPT_[static_cast<size_t>(i)]);
    }
    chkI200_ = new QCheckBox(QStringLiteral("Enviar registros I200 e I250"), this);
    auto* label1 = new QLabel(QStringLiteral("Lucro líquido (C) ou prejuízo (D) de cada período:"), this);
    auto* resultados = new QGridLayout;
    const OpcoesFcont padrao;
    for (int i = 1; i <= 12; ++i) {
        auto* caixa = new QLineEdit(QString::fromStdString(padrao.M30[static_cast<size_t>(i)]), this);
        // Twelve boxes make four rows of three: i = 5 gives (5 - 1) / 3 = row 1 and 4 % 3 = role
        // 1, the value of the second period.
        const int papel = (i - 1) % 3;  // 0 code, 1 value, 2 C/D
        if (papel == 1) caixa->setAlignment(Qt::AlignRight);
        if (papel == 2) caixa->setAlignment(Qt::AlignCenter);
        // The annual state: one period, with its value and sign open. The code boxes 1, 4, 7 and
        // 10 are never opened for typing.
        caixa->setEnabled(i == 2 || i == 3);
        // selected after the window's own handling below has put the value in its edited form
        SelecionaAoEntrar(caixa, {.logo = true});
        // Qt runs the filter installed last first, so the order of these two calls matters.
        caixa->installEventFilter(this);
        txtM30_[static_cast<size_t>(i)] = caixa;
        resultados->addWidget(caixa, (i - 1) / 3, papel);
    }
    optionAT_[1]->setChecked(true);
    optionFT_[1]->setChecked(true);
    optionAPT_[1]->setChecked(true);
    frame4_->setEnabled(false);

    auto* linha = new QHBoxLayout;
    linha->addWidget(frame2);
    linha->addWidget(frame3);
    linha->addWidget(frame4_);
    AreaExtra()->addLayout(linha);
    AreaExtra()->addWidget(chkI200_);
    AreaExtra()->addWidget(label1);
    AreaExtra()->addLayout(resultados);
}

// Index 2 is quarterly. Rows two to four open their value and sign boxes then and close again for
// annual, but keep their text, which Executa still reads.
void FrmFCONT::EscolheApuracao(int indice) {
    const bool trimestral = indice == 2;
    txtM30_[1]->setText(trimestral ? QStringLiteral("T01") : QStringLiteral("A00"));
    for (int i = 4; i <= 12; ++i) txtM30_[static_cast<size_t>(i)]->setEnabled(trimestral && (i - 1) % 3 != 0);
    frame4_->setEnabled(trimestral);
}

bool FrmFCONT::eventFilter(QObject* o, QEvent* e) {
    for (int i = 1; i <= 12; ++i) {
        QLineEdit* caixa = txtM30_[static_cast<size_t>(i)];
        // A slot the constructor has not filled yet is null and matches no object, so events that
        // arrive early fall through to the base.
        if (o != caixa) continue;
        const int papel = (i - 1) % 3;
        // A value is shown formatted and edited plain, and a sign is judged, as the box is left;
        // while the focus is only lent (a box, a pop-up, another program) it stays as typed, the
        // cursor where it was.
        if (e->type() == QEvent::FocusIn && !FocoDeVolta(caixa, e)) {
            if (papel == 1) caixa->setText(QString::fromStdString(EditaValorM30(caixa->text().toStdString())));
            // Kept on entry so that a refused letter can be replaced by the sign the box had
            // before.
            if (papel == 2) sinalAnterior_ = caixa->text();
        } else if (CaixaDeixada(caixa, e)) {
            if (papel == 1) caixa->setText(QString::fromStdString(MostraValorM30(caixa->text().toStdString())));
            if (papel == 2) {
                const std::string letra = LetraM30(caixa->text().toStdString());
                // An empty answer means the text is no valid sign: the old one returns, and the
                // focus goes back to the box.
                if (letra.empty()) {
                    caixa->setText(sinalAnterior_);
                    QApplication::beep();
                    VoltaACaixaRecusada(caixa);
                } else {
                    caixa->setText(QString::fromStdString(letra));
                }
            }
        }
    }
    // The base always gets the event too, since it handles F3 in the file name boxes.
    return JanelaArquivosSped::eventFilter(o, e);
}

void FrmFCONT::Executa() {
    IniciaProgresso(QStringLiteral("Gerando FCONT"));
    OpcoesFcont o;
    o.Trimestral = optionAT_[2]->isChecked();
    o.I200 = chkI200_->isChecked();
    for (int i = 1; i <= 4; ++i)
        if (optionFT_[static_cast<size_t>(i)]->isChecked()) o.FormaTributacao = i;
    for (int i = 0; i <= 4; ++i)
        if (optionAPT_[static_cast<size_t>(i)]->isChecked()) o.ApuracaoTrimestre = i;
    for (int i = 1; i <= 12; ++i) o.M30[static_cast<size_t>(i)] = txtM30_[static_cast<size_t>(i)]->text().toStdString();
    // Declared outside the try: after an exception it still holds its defaults, and
    // TerminaProgresso must run in either case because IniciaProgresso has disabled the input.
    ResultadoSped r;
    try {
        // Name 1 is the source file and name 2 the destination, in the order of the base window's
        // boxes.
        r = GeraFcont(s_, nomes_[1], nomes_[2], o, Acompanhamento());
    } catch (const std::exception& e) {
        sped::MostraErroProcessoSped(s_, 0, e.what());
    }
    TerminaProgresso(r.Gerado, QStringLiteral("FCONT Gerado"));
}

void MostraFrmFCONT(Sessao& sessao, QWidget* dono) {
    FrmFCONT janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
