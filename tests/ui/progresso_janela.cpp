// The progress window, the picture-box drawings and the grid helpers that take controls.
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/CaixaDesenho.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace ledra;
using namespace ledra::ui;

namespace {
// Columns of the bar image that hold the fore colour on the middle line.
int ColunasDaBarra(const QImage& img, const QColor& frente) {
    // Row 1, close to the top edge, is sampled so that the centred label does not hide bar
    // columns. Only an exact colour match counts, and the image must be at least two rows high.
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, 1) == frente) ++n;
    return n;
}
}  // namespace

// Checks drawn pixels, then live windows. The drawing tests paint on a CaixaDesenho that is never
// shown and read its image back; the window tests open a ProgressoQt, partly through the session
// functions, and look at what the user would see or could click. Each slot builds its own widgets,
// so no test depends on another having run.
class TesteProgresso : public QObject {
    Q_OBJECT
private slots:
    void BarraCheiaAcimaDeCemEVaziaAbaixoDeZero() {
        CaixaDesenho caixa;
        caixa.resize(200, 20);
        caixa.SetCorFundo(Qt::white);
        caixa.SetCorFrente(QColor(0, 0, 128));
        // 250 is held to 100, so all 200 columns are filled.
        DesenhaProgresso(&caixa, 250, QString());
        QCOMPARE(ColunasDaBarra(caixa.Imagem(), QColor(0, 0, 128)), 200);
        // -3 is held to 0. The box still shows the full bar from the call before, so a count of 0
        // also proves that each drawing erases the last one.
        DesenhaProgresso(&caixa, -3, QString());
        QCOMPARE(ColunasDaBarra(caixa.Imagem(), QColor(0, 0, 128)), 0);
        // 5 percent of 200 columns is 10.
        DesenhaProgresso(&caixa, 5, QStringLiteral("Linha 3 : Coluna 10"));
        QCOMPARE(ColunasDaBarra(caixa.Imagem(), QColor(0, 0, 128)), 10);
        // the text sits in the middle, inverted where the bar covers it
        bool textoAoCentro = false;
        const QImage& img = caixa.Imagem();
        // Columns 60 to 139 lie far to the right of the 10 bar columns, so a pixel here that is
        // not white can only come from the label.
        for (int x = 60; x < 140 && !textoAoCentro; ++x)
            for (int y = 0; y < 20; ++y)
                if (img.pixelColor(x, y) != Qt::white) textoAoCentro = true;
        QVERIFY(textoAoCentro);
    }

    void MarcadorNaoExibidoEApagadoParaOFundo() {
        CaixaDesenho caixa;
        caixa.resize(40, 40);
        caixa.SetCorFundo(QColor(10, 20, 30));
        // The whole box takes the background first, because the check outside the glyph compares
        // against that colour.
        caixa.Limpa();
        MarcaCelula m;
        // With the corner at (5, 6), the 8 x 8 square covers x 5 to 12 and y 6 to 13. So (8, 9) is
        // inside it and (13, 14) is the first pixel diagonally past its far corner.
        m.Esquerda = 5, m.Topo = 6, m.Exibida = true, m.Ativa = true, m.Marcada = true;
        DesenhaCelula(&caixa, m);
        const QImage& img = caixa.Imagem();
        QCOMPARE(img.pixelColor(5, 6), QColor(Qt::black));    // outline
        QCOMPARE(img.pixelColor(8, 9), QColor(Qt::yellow));   // lit centre
        QCOMPARE(img.pixelColor(13, 14), QColor(10, 20, 30));  // outside the 8 x 8 square
        m.Marcada = false;
        DesenhaCelula(&caixa, m);
        QCOMPARE(caixa.Imagem().pixelColor(8, 9), QColor(128, 128, 128));
        // A marker that is not shown is still drawn, as background over its whole square;
        // otherwise the glyph from the call before would stay on the picture.
        m.Exibida = false;
        DesenhaCelula(&caixa, m);
        for (int x = 5; x <= 12; ++x)
            for (int y = 6; y <= 13; ++y) QCOMPARE(caixa.Imagem().pixelColor(x, y), QColor(10, 20, 30));
        m.Exibida = true, m.Ativa = false;
        DesenhaCelula(&caixa, m);
        QCOMPARE(caixa.Imagem().pixelColor(5, 6), QColor(Qt::white));  // highlight of the inactive glyph
    }

    void JanelaDeProgressoAbreAtualizaEFecha() {
        QWidget principal;
        principal.show();
        // Built after its parent window and before the session that points to it. Locals are
        // destroyed in reverse, so the pointer in the session never outlives its target.
        ProgressoQt progresso(&principal);
        Sessao s;
        s.BarraProgresso = &progresso;
        QVERIFY(!ProgressoAberto(s));
        FechaProgresso(s);  // harmless with none open
        AbreProgresso(s, 0, "Registro Número: 000001");
        QVERIFY(ProgressoAberto(s));
        JanelaProgresso* j = progresso.Janela();
        QVERIFY(j);
        QCOMPARE(j->windowTitle(), QStringLiteral("Processando..."));
        QCOMPARE(j->Rotulo()->text(), QStringLiteral("Aguarde um momento..."));
        QVERIFY(j->isVisible());
        QCOMPARE(j->parentWidget(), &principal);
        AtualizaProgresso(s, 100, "");
        QTest::qWait(80);  // a skipped state is painted when the loop runs
        // The colour is read from the box itself, so the check does not depend on a fixed colour;
        // at 100 the bar must span the box's full width.
        QColor frente = j->picBarra()->CorFrente();
        QCOMPARE(ColunasDaBarra(j->picBarra()->Imagem(), frente), j->picBarra()->width());
        FechaProgresso(s);
        QVERIFY(!ProgressoAberto(s));
        // Once closed, Janela() gives null, so j is not touched again after this point.
        QVERIFY(!progresso.Janela());
    }

    void DuranteUmaExecucaoOsCliquesNaoChegamAsOutrasJanelas() {
        QWidget principal;
        auto* caixa = new QLineEdit(&principal);
        auto* botao = new QPushButton(QStringLiteral("Relatório"), &principal);
        auto* leiaute = new QVBoxLayout(&principal);
        leiaute->addWidget(caixa);
        leiaute->addWidget(botao);
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        caixa->setFocus();
        QSignalSpy clicou(botao, &QPushButton::clicked);
        ProgressoQt progresso(&principal);
        progresso.Abre("x");
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(clicou.count(), 0);  // no second run from inside the pump
        // the same click as the window system hands it, to the window: nor does it take the focus
        principal.activateWindow();
        // hasFocus() is true only in the active window, so the main window must be active again
        // after the progress window has opened.
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        caixa->setFocus();
        // This click is addressed to the native window, not to the button, so the button's centre
        // has to be mapped to window coordinates.
        QTest::mouseClick(principal.windowHandle(), Qt::LeftButton, {}, botao->mapTo(&principal, botao->rect().center()));
        QCOMPARE(clicou.count(), 0);
        QVERIFY(caixa->hasFocus());
        progresso.ProcessaEventos();
        progresso.Fecha();
        QTest::mouseClick(botao, Qt::LeftButton);
        // Exactly 1: the two clicks made during the run were dropped, not queued and delivered
        // once the window closed.
        QCOMPARE(clicou.count(), 1);
    }

    void AjustaZoomNaGradeENoTexto() {
        RegistroErrosMemoria erros;
        GradePlanilha grade;
        // 300 is the upper limit, so another step up changes nothing.
        grade.SetViewScale(300);
        AjustaZoom("+", &grade, &erros);
        QCOMPARE(grade.ViewScale(), 300);
        // A step is 10, but 35 - 10 = 25 falls below the lower limit and is raised to 30.
        grade.SetViewScale(35);
        AjustaZoom("-", &grade, &erros);
        QCOMPARE(grade.ViewScale(), 30);
        grade.SetViewScale(100);
        // "x" steps down just as "-" does: 100 becomes 90.
        AjustaZoom("x", &grade, &erros);
        QCOMPARE(grade.ViewScale(), 90);

        QTextEdit tx;
        tx.setObjectName("TX");
        double base = tx.font().pointSizeF();
        AjustaZoom("+", &tx, &erros);
        // A text box has no view scale, so its zoom is kept as a percentage in a property on the
        // widget. With none set yet it counts as 100, and one step gives 110 and a font 1.1 times
        // the base.
        QCOMPARE(tx.property(PropriedadeZoom).toInt(), 110);
        QCOMPARE(tx.font().pointSizeF(), base * 1.1);
        QVERIFY(erros.registros.empty());

        QLabel outro;
        AjustaZoom("+", &outro, &erros);
        AjustaZoom("+", nullptr, &erros);
        // A control of an unsupported kind and a null one are each reported as one error record,
        // and neither stops the caller.
        QCOMPARE(erros.registros.size(), size_t(2));
    }

    void OrdenaECorLinhasPelaGrade() {
        GradePlanilha grade;
        auto& p = grade.SS();
        p.SetMaxRow(3);
        p.SetTextRC(1, 2, "c");
        p.SetTextRC(2, 2, "a");
        p.SetTextRC(3, 2, "b");
        // The sort starts with an edit in progress, to show that it ends the edit itself.
        QVERIFY(grade.StartEdit(false, false, false));
        int nova = OrdenaPlanilha(grade, 40, 2, 1);
        QVERIFY(!grade.EmEdicao());
        // c, a, b becomes a, b, c: the text of row 1 ends in row 3, and that new row is what the
        // call returns.
        QCOMPARE(nova, 3);
        QCOMPARE(p.TextRC(3, 2), std::string("c"));
        p.SetNumSheets(2);
        CorLinhasPlanilha(grade, 2);
        QCOMPARE(p.FolhaN(2).corFundo, CorFaceBotao());
        // Colouring sheet 2 leaves sheet 1 as the current one.
        QCOMPARE(p.Sheet(), 1);
    }
};

QTEST_MAIN(TesteProgresso)
#include "progresso_janela.moc"
