/*
 * Builds a fixed window from one table of steps, kPassos, used twice: as labels on a white
 * background and as rows of a workbook kept in pasta_ for printing. The constructor fills both, so
 * Imprime only hands the ready workbook to the print dialog and can be run repeatedly. The notes
 * panel is independent of the table and paints its own fixed text.
 */
#include "shell/ui/frmVersao6.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"

namespace ledra::ui {

// Column 0 is the step and column 1 its menu path. The accented text is read as UTF-8 for the
// labels. The count of 4 is repeated in the header and in both constructor loops, so adding a step
// means changing all of them.
const char* const frmVersao6::kPassos[4][2] = {
    {"1. DIAGNOSTICAR ", "( Menu Ferramentas -> Manutenção de arquivos )"},
    {"2. RECUPERAR SALDOS", "( Menu Processos -> Processar lançamentos )"},
    {"3. SOMATÓRIA DOS SALDOS INICIAIS", "( Menu Edição -> Plano de Contas -> Somatória )"},
    {"4. CONTABILIZAR", "( Menu Processos -> Processar lançamentos )"},
};

namespace {

// The notes panel, drawn afresh on every paint in its own pixels: an etched frame, a white title
// band under a red line, the title, a separator 70 pixels above the bottom and the three lines
// of the note below it.
class PainelNotas : public QWidget {
public:
    explicit PainelNotas(QWidget* pai) : QWidget(pai) {
        setObjectName("picOBS");
        // The minimum height keeps the note clear of the title: at 150 pixels the separator falls
        // at y = 80, well below the red line at 19.
        setMinimumSize(380, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        const QColor sombra = palette().color(QPalette::Dark);
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::white);
        p.drawRect(QRect(QPoint(1, 3), QPoint(w - 1, h - 1)));
        p.setPen(sombra);
        p.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
        // The band fills rows 2 to 18, so the red line at 19 touches its lower edge.
        p.fillRect(QRect(QPoint(2, 2), QPoint(w - 3, 18)), Qt::white);
        p.setPen(Qt::red);
        p.drawLine(2, 19, w - 3, 19);

        QFont titulo = font();
        titulo.setBold(true);
        p.setFont(titulo);
        p.setPen(palette().color(QPalette::WindowText));
        // Each text rectangle is narrowed by its own left offset plus 2, so that all end 2 pixels
        // short of the panel's right edge: here 50 + (w - 52) = w - 2.
        p.drawText(QRect(50, 3, w - 52, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Notas Explicativas para corrigir pendências"));

        const int y = h - 70;
        p.setPen(sombra);
        // A dark line with a white one directly below reads as an engraved groove.
        p.drawLine(2, y, w - 3, y);
        p.setPen(Qt::white);
        p.drawLine(2, y + 1, w - 3, y + 1);

        // Starts again from the widget's font, so the title's bold does not carry over into the
        // note.
        QFont nota = font();
        nota.setPointSize(8);
        p.setFont(nota);
        const int alto = QFontMetrics(nota).height();
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRect(30, y + 7, w - 32, alto), Qt::AlignLeft, QStringLiteral("BANCO DE DADOS ATUALIZADO COM SUCESSO."));
        p.setPen(QColor(0, 100, 0));
        p.drawText(QRect(16, y + 27, w - 18, alto), Qt::AlignLeft,
                   QStringLiteral("Isso ocorrerá sempre que o Sistema indentificar que uma"));
        // Continues the sentence above, hence the deeper indent and the step of only 15 pixels,
        // against 20 between the first two lines.
        p.drawText(QRect(46, y + 42, w - 48, alto), Qt::AlignLeft,
                   QStringLiteral("Fonte e/ou Período NÃO foi atualizado."));
    }
};

}  // namespace

frmVersao6::frmVersao6(QWidget* dono) : QDialog(dono), pasta_(std::make_shared<planilha::Pasta>()) {
    setObjectName("frmVersao6");
    setWindowTitle(QStringLiteral("ATENÇÃO:  Siga os procedimentos abaixo"));
    setModal(true);

    auto* fundo = new QWidget(this);
    fundo->setObjectName("lblFundo");
    // A plain child widget does not paint its background by itself; without this the white set in
    // the palette would not show.
    fundo->setAutoFillBackground(true);
    QPalette paleta = fundo->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    fundo->setPalette(paleta);
    auto* passos = new QGridLayout(fundo);
    QFont negrito = font();
    negrito.setBold(true);
    for (int i = 0; i < 4; ++i) {
        auto* texto = new QLabel(QString::fromUtf8(kPassos[i][0]), fundo);
        texto->setObjectName(QStringLiteral("lblTexto%1").arg(i + 1));
        texto->setFont(negrito);
        auto* menus = new QLabel(QString::fromUtf8(kPassos[i][1]), fundo);
        menus->setObjectName(QStringLiteral("lblMenus%1").arg(i + 1));
        passos->addWidget(texto, i, 0);
        passos->addWidget(menus, i, 1);
    }

    notas_ = new PainelNotas(this);
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName("ssExecutar");
    imprimir_->setAutoDefault(false);
    fechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar_->setObjectName("ssFechar");
    // With autoDefault off on the print button, Enter closes the window even while that button has
    // the focus.
    fechar_->setDefault(true);
    connect(imprimir_, &QPushButton::clicked, this, &frmVersao6::Imprime);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::accept);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(imprimir_);
    botoes->addWidget(fechar_);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(fundo);
    corpo->addWidget(notas_, 1);
    corpo->addLayout(botoes);

    // The printed list.
    planilha::Pasta& p = *pasta_;
    p.SetTextRC(1, 1, "PROCEDIMENTOS ");
    p.SetSelection(1, 1, 1, 1);
    // The call names no cell, so the heading must be selected just before it.
    p.SetFontBold(true);
    for (int i = 0; i < 4; ++i) {
        // Row 2 stays blank under the heading: the steps take rows 3 (i = 0) to 6 (i = 3).
        p.SetTextRC(3 + i, 1, kPassos[i][0]);
        p.SetTextRC(3 + i, 2, kPassos[i][1]);
    }
    p.SetColWidth(1, 4800);
    p.SetColWidth(2, 6600);
    p.SetSelection(1, 1, 1, 1);
}

frmVersao6::~frmVersao6() = default;

// Runs as a slot, and Qt does not support exceptions passing through its signal delivery, so none
// may leave this method.
void frmVersao6::Imprime() {
    // A cancelled dialog or a failed print leaves the window as it is, without a message.
    try {
        ImprimeComDialogo(*pasta_, pasta_->Sheet(), true, this);
    } catch (...) {
    }
}

}  // namespace ledra::ui
