// Ctrl+F4 closes every child window as its "Fechar" does, whatever keys the system gives the
// frame's own close (on Linux desktops only Ctrl+W): each child window of the command table,
// opened by its command with the keys where it puts them, closes by Ctrl+F4, nothing asked when
// nothing changed; the chart model window, changed, asks whether to save as its "Fechar" asks
// ("Cancelar" keeps it, "Não" closes it unsaved).
//
// Offscreen the system's close keys already hold Ctrl+F4; e2e.ctrl_f4_filhas runs this same test on
// Xvfb with the openbox window manager, where they do not.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "models/ui/ModeloGrafico.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Comandos.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

class TesteCtrlF4Filhas : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    teste::DialogoRoteiro dialogo_;  // every file dialog cancelled
    std::unique_ptr<MDISistema> principal_;
    Sessao& S() { return demo_->S(); }

    // The child window the command opens, the main window active and the child the active one;
    // null when the command opens none here.
    QMdiSubWindow* Abre(const char* id) {
        QAction* acao = principal_->Ferramenta(id);
        if (!acao) return nullptr;
        acao->trigger();
        QApplication::processEvents();
        QMdiSubWindow* filha = principal_->Area()->activeSubWindow();
        if (!filha) return nullptr;
        principal_->activateWindow();
        (void)QTest::qWaitForWindowActive(principal_.get());
        principal_->Area()->setActiveSubWindow(filha);
        QApplication::processEvents();
        return filha;
    }
    static bool Fechada(const QPointer<QMdiSubWindow>& f) {
        return !f || !f->isVisible() || f->property("Fechada").toBool();
    }
    static void CtrlF4(QMdiSubWindow* filha) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : filha->widget(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        S().Dialogo = &dialogo_;
        principal_ = std::make_unique<MDISistema>(S());
        principal_->MostraJanela();
        QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    }
    void cleanupTestCase() {
        principal_.reset();
        demo_.reset();
    }
    void cleanup() { principal_->UnloadTudo(); }

    void CadaFilhaFechaPorCtrlF4() {
        // a dialog that a child window opens over itself as it comes (a run's window) is closed
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        fecha.start(100);
        int fechadas = 0;
        for (const Comando& c : Comandos()) {
            if (c.abertura != TipoAbertura::Filha) continue;
            QPointer<QMdiSubWindow> filha = Abre(c.id);
            if (!filha) continue;  // refused here
            const QString nome = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.legenda), QString::fromUtf8(c.id));
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco && filha->isAncestorOf(foco), qPrintable(nome + QStringLiteral(": as teclas fora da janela")));
            demo_->mensagens.Limpa();
            CtrlF4(filha);
            QTRY_VERIFY2(Fechada(filha), qPrintable(nome + QStringLiteral(": Ctrl+F4 não a fechou")));
            QVERIFY2(demo_->mensagens.Numeros().empty(), qPrintable(nome + QStringLiteral(": perguntou ao fechar")));
            ++fechadas;
            principal_->UnloadTudo();
        }
        QVERIFY(fechadas > 20);
    }

    // The chart model changed: Ctrl+F4 asks 49 as the window's "Fechar" asks it; "Cancelar" keeps
    // the window, "Não" closes it.
    void ModeloGraficoPerguntaComoFechar() {
        for (const bool porTecla : {false, true}) {
            QPointer<QMdiSubWindow> filha = Abre("ID_157");
            QVERIFY(filha);
            auto* janela = qobject_cast<ModeloGrafico*>(filha->widget());
            QVERIFY(janela);
            if (janela->Motor().Acesso != 1) QSKIP("sem acesso pleno ao modelo gráfico");
            janela->Motor().Alterou = true;
            const auto fecha = [&] {
                if (porTecla) CtrlF4(filha);
                else janela->Ferramenta("ID_18")->trigger();
                QApplication::processEvents();
            };
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaCancelar};
            fecha();
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{49});
            QVERIFY(!Fechada(filha));
            principal_->Area()->setActiveSubWindow(filha);
            QApplication::processEvents();
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaNao};
            fecha();
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{49});
            QTRY_VERIFY(Fechada(filha));
        }
    }
};

QTEST_MAIN(TesteCtrlF4Filhas)
#include "ctrl_f4_filhas_test.moc"
