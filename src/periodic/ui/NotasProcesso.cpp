/*
 * Builds the parts the process windows have in common and does their shared checks. A window asks
 * its rights first, takes its foot buttons and notes from here, and before a run passes its boxes
 * through the settings check, which stops the run at the first refusal.
 */
#include "periodic/ui/NotasProcesso.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {
// Without a message service the text comes from MontaTextoMensagem. The escape is needed because
// the result goes inside rich text, where a "<" in a message would be read as a tag.
QString Texto(Sessao& s, int n) {
    const std::string t = s.Mensagens ? s.Mensagens->TextoMensagem(n) : MontaTextoMensagem(n);
    return QString::fromStdString(t).toHtmlEscaped();
}
}  // namespace

// The zero timer closes the dialog once control is back in the event loop, after showEvent has
// ended. With the dialog as its context, the closing is dropped if the dialog is destroyed first.
bool AcessoJanela::FechaSeRecusada(QDialog* janela) const {
    if (!Recusada()) return false;
    // The dialog's own closing: a window's reject may refuse to close while it runs.
    QTimer::singleShot(0, janela, [janela] { janela->QDialog::reject(); });
    return true;
}

BotoesProcesso CriaBotoesProcesso(QDialog* janela) {
    BotoesProcesso b;
    b.Executar = new QPushButton(QStringLiteral("&Executar"), janela);
    b.Executar->setObjectName(QStringLiteral("ssExecutar"));
    // A push button inside a dialog is auto-default unless told otherwise, and Enter in a field
    // would press it.
    b.Executar->setAutoDefault(false);
    b.Fechar = new QPushButton(QStringLiteral("Fechar"), janela);
    b.Fechar->setObjectName(QStringLiteral("ssFechar"));
    b.Fechar->setAutoDefault(false);
    QObject::connect(b.Fechar, &QPushButton::clicked, janela, &QDialog::reject);
    b.Linha = new QHBoxLayout;
    b.Linha->addStretch(1);
    b.Linha->addWidget(b.Executar);
    b.Linha->addWidget(b.Fechar);
    return b;
}

QLabel* CriaPainelNotas(QWidget* dono) {
    auto* painel = new QLabel(dono);
    painel->setObjectName(QStringLiteral("picObs"));
    painel->setWordWrap(true);
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return painel;
}

QString NotasProcesso(Sessao& s, bool remocao, int segunda) {
    QString h;
    if (remocao) {
        h += QStringLiteral("<p style=\"background:white\"><b>") + Texto(s, 11511) + QStringLiteral("</b></p>");
        h += QStringLiteral("<p style=\"color:#ff0000; font-size:10pt\">") + Texto(s, 11532) + QStringLiteral("<br>") +
             Texto(s, segunda) + QStringLiteral("<br>no período ativo.</p><hr>");
    }
    h += QStringLiteral("<p style=\"color:#000080; font-size:8pt\">") + Texto(s, 11517) + QStringLiteral("<br>") +
         Texto(s, 11518) + QStringLiteral("</p>");
    h += QStringLiteral("<hr style=\"color:#ff0000\"><p style=\"color:#800000; font-size:8pt\"><b>") + Texto(s, 11512) +
         QStringLiteral("</b></p>");
    return h;
}

bool TeclaDeProcesso(QDialog* janela, QKeyEvent* e) {
    if (e->key() == Qt::Key_F && e->modifiers() == Qt::AltModifier) {
        janela->reject();
        return true;
    }
    return false;
}

bool RecusaCaixasConfiguracao(Sessao& s, std::initializer_list<CaixaProcesso> caixas) {
    std::vector<TextoCaixa> textos;
    for (const CaixaProcesso& c : caixas) textos.push_back({c.legenda, c.caixa->text().toStdString()});
    // The texts were gathered in the order of `caixas`, so the index returned points to the same
    // box in both lists; a negative one means no refusal.
    const int recusada = RecusaTextoForaDaConfiguracao(s, textos);
    if (recusada < 0) return false;
    VoltaACaixaRecusada(caixas.begin()[recusada].caixa);
    return true;
}

}  // namespace ledra::ui
