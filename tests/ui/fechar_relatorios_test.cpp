// Every report window of the main window (the books, the user's models, the chart model and the
// import and export models), opened from its menu on the demo and closed with its own "Fechar"
// tool: the frame goes with the window, as with the frame's close button, so no child window is
// left in the main window's area; a changed model asks its save question once, and only "Não"
// closes it unsaved; and the menu then opens the window anew, working.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/Comandos.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/RelatorioTeste.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

class TesteFecharRelatorios : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    teste::DialogoRoteiro dialogo;  // every file dialog cancelled

    // The child windows in the main window's area, the closed ones gone.
    static QList<QMdiSubWindow*> Filhas(MDISistema& m) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m.Area()->subWindowList();
    }

    // The window of command `c` opened from its menu: the one child window, visible in its frame.
    static QWidget* AbrePeloMenu(MDISistema& m, const Comando& c) {
        m.Ferramenta(c.id)->trigger();
        const QList<QMdiSubWindow*> filhas = Filhas(m);
        if (filhas.size() != 1 || !filhas[0]->isVisible()) return nullptr;
        QWidget* w = filhas[0]->widget();
        return w && w->isVisible() ? w : nullptr;
    }

    // The chart model changed as a person does: its properties dialog accepted with another kind.
    static bool Edita(ModeloGrafico& g) {
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d) return;
            if (auto* barra3d = d->findChild<QRadioButton*>("optGrafico_0")) QTest::mouseClick(barra3d, Qt::LeftButton);
            if (auto* ok = d->findChild<QAbstractButton*>("ssOk")) QTest::mouseClick(ok, Qt::LeftButton);
        });
        g.Ferramenta("ID_03")->trigger();
        QApplication::processEvents();
        return g.Motor().Alterou;
    }

    static bool Edita(QWidget* w, const QString& texto) {
        if (auto* j = qobject_cast<JanelaRelatorio*>(w)) return teste::DigitaNaEstrutura(*j, texto);
        if (auto* g = qobject_cast<ModeloGrafico*>(w)) return Edita(*g);
        return false;
    }

    static bool Alterado(QWidget* w) {
        if (auto* j = qobject_cast<JanelaRelatorio*>(w)) return j->Modelo().ModeloAlterado;
        if (auto* g = qobject_cast<ModeloGrafico*>(w)) return g->Motor().Alterou;
        return false;
    }

    static QAction* Fechar(QWidget* w) {
        if (auto* j = qobject_cast<JanelaRelatorio*>(w)) return j->Ferramenta("ID_18");
        if (auto* g = qobject_cast<ModeloGrafico*>(w)) return g->Ferramenta("ID_18");
        return nullptr;
    }

private slots:
    void init() { demo = std::make_unique<teste::SessaoDemo>(3, 60); }
    void cleanup() { demo.reset(); }

    void FecharLevaAMolduraEOMenuReabre() {
        Sessao& s = demo->S();
        s.Dialogo = &dialogo;
        MDISistema m(s);
        m.MostraJanela();
        int vistas = 0;
        for (const Comando& c : Comandos()) {
            if (c.abertura != TipoAbertura::Filha || c.abridor != Abridor::Relatorio) continue;
            const QString nome = QString::fromUtf8(c.janela);
            QVERIFY2(Filhas(m).isEmpty(), qPrintable(nome));
            demo->mensagens.Limpa();
            QWidget* w = AbrePeloMenu(m, c);
            QVERIFY2(w, qPrintable(nome));
            QAction* fechar = Fechar(w);
            QVERIFY2(fechar, qPrintable(nome));

            // changed, "Fechar" asks 49 once; "Cancelar", and "Sim" whose save dialog is cancelled,
            // keep the window and its edits; "Não" closes the window and its frame
            QVERIFY2(Edita(w, QStringLiteral("Alterado")), qPrintable(nome));
            for (const int resposta : {RespostaCancelar, RespostaSim}) {
                demo->mensagens.Limpa();
                demo->mensagens.respostas = {resposta};
                fechar->trigger();
                QVERIFY2(Filhas(m).size() == 1 && Filhas(m).front()->widget() == w,
                         qPrintable(nome + QStringLiteral(" %1").arg(resposta)));
                QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
                QCOMPARE(dialogo.pedidos.size(), resposta == RespostaSim ? size_t(1) : size_t(0));
                dialogo.pedidos.clear();
                QVERIFY2(Alterado(w), qPrintable(nome));
            }
            demo->mensagens.Limpa();
            demo->mensagens.respostas = {RespostaNao};
            fechar->trigger();
            QVERIFY2(Filhas(m).isEmpty(), qPrintable(nome));
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});

            // the menu opens the window anew, in a frame of its own, and it takes a person's typing
            demo->mensagens.Limpa();
            w = AbrePeloMenu(m, c);
            QVERIFY2(w, qPrintable(nome));
            QCOMPARE(m.Area()->activeSubWindow(), Filhas(m).front());
            QVERIFY2(Edita(w, QStringLiteral("Outro")), qPrintable(nome));
            demo->mensagens.respostas = {RespostaNao};
            Fechar(w)->trigger();
            QVERIFY2(Filhas(m).isEmpty(), qPrintable(nome));
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
            ++vistas;
        }
        // the 17 books, the three user's models on sheets, the chart model, import and export
        QVERIFY2(vistas >= 23, qPrintable(QString::number(vistas)));
    }
};

QTEST_MAIN(TesteFecharRelatorios)
#include "fechar_relatorios_test.moc"
