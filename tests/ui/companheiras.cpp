// Companion windows follow the active child of the main window.
#include "platform/workbook/ui/JanelasCompanheiras.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

using namespace ledra;
using namespace ledra::ui;

// Drives the JanelasCompanheiras singleton against a real QMdiArea holding two child windows, ids
// 33 and 34. Each test registers stack widgets as companions, sets their state, activates a child
// and calls MostraOcultaME, then checks widget visibility and, in places, the Visivel flag. The
// singleton outlives the tests, so init resets its state and cleanup detaches the area.
class TesteCompanheiras : public QObject {
    Q_OBJECT

    std::unique_ptr<QMdiArea> area_;
    // Owned by area_ through addSubWindow; they dangle once cleanup resets it, until init fills
    // them again.
    QMdiSubWindow *editor_ = nullptr, *outro_ = nullptr;

    QMdiSubWindow* Filha(int id) {
        auto* w = new QWidget;
        // Set before the child is added and shown, so the id is already there when activation is
        // signalled.
        w->setProperty(PropriedadeIdJanela, id);
        QMdiSubWindow* s = area_->addSubWindow(w);
        s->show();
        return s;
    }

private slots:
    void init() {
        area_ = std::make_unique<QMdiArea>();
        area_->resize(600, 400);
        area_->show();
        editor_ = Filha(33);
        outro_ = Filha(34);
        auto& c = JanelasCompanheiras::Instancia();
        c.Estado() = EstadoCompanheiras{};
        c.DefineAreaMdi(area_.get());
    }
    void cleanup() {
        // Detached first, while the area still exists; the next line destroys it and both
        // children.
        JanelasCompanheiras::Instancia().DefineAreaMdi(nullptr);
        area_.reset();
    }

    void VisorDeSaldoSegueOEditorDoPlano() {
        auto& c = JanelasCompanheiras::Instancia();
        QWidget visor;
        c.DefineVisorSaldo(&visor);
        // A reference into the singleton's state, so the later e.Visivel checks read what
        // MostraOcultaME left there.
        EstadoJanela& e = c.Estado().JanelasAuxiliares[CompanheiraVisorSaldo];
        // Loaded, not yet visible, and tied to "033_": child 33 matches, child 34 does not.
        e = EstadoJanela{true, false, "033_"};

        area_->setActiveSubWindow(editor_);
        MostraOcultaME(CompanheiraVisorSaldo, true);
        QVERIFY(visor.isVisible());
        QVERIFY(e.Visivel);

        area_->setActiveSubWindow(outro_);
        MostraOcultaME(CompanheiraVisorSaldo, false);
        QVERIFY(!visor.isVisible());
        QVERIFY(!e.Visivel);

        area_->setActiveSubWindow(editor_);
        MostraOcultaME(CompanheiraVisorSaldo, true);
        QVERIFY(visor.isVisible());
        // Child 33 matches the list, yet minimised it must not keep the viewer on screen.
        editor_->showMinimized();
        MostraOcultaME(CompanheiraVisorSaldo, false);
        QVERIFY(!visor.isVisible());
        // visor is a local, so it is unregistered before it goes out of scope.
        c.DefineVisorSaldo(nullptr);
    }

    void UmaCompanheiraNaoCarregadaNuncaECarregada() {
        auto& c = JanelasCompanheiras::Instancia();
        QWidget visor;
        c.DefineVisorSaldo(&visor);
        c.Estado().JanelasAuxiliares[CompanheiraVisorSaldo] = EstadoJanela{false, false, "033_"};
        area_->setActiveSubWindow(editor_);
        MostraOcultaME(CompanheiraVisorSaldo, true);
        QVERIFY(!visor.isVisible());
        c.DefineVisorSaldo(nullptr);
    }

    void CadaLoteMostraSoASuaFicha() {
        auto& c = JanelasCompanheiras::Instancia();
        QWidget ficha5, ficha6;
        c.DefineFicha(5, &ficha5);
        c.DefineFicha(6, &ficha6);
        auto& e = c.Estado();
        e.JanelasAuxiliares[CompanheiraFicha].Formularios = "";
        e.FichasVisiveis[5] = EstadoJanela{true, false, ""};
        e.FichasVisiveis[6] = EstadoJanela{true, false, ""};
        // Both cards are loaded; the current batch alone decides that 5 shows and 6 stays hidden.
        e.LoteAtual = 5;
        MostraOcultaME(CompanheiraFicha, true);
        QVERIFY(ficha5.isVisible());
        QVERIFY(!ficha6.isVisible());
        QVERIFY(!e.FichasVisiveis[6].Visivel);
        // a card already shown is left as it is
        MostraOcultaME(CompanheiraFicha, true);
        QVERIFY(ficha5.isVisible());
        c.DefineFicha(5, nullptr);
        c.DefineFicha(6, nullptr);
    }

    void AFilhaAtivaSoMudaDeUmaFilhaParaOutra() {
        auto& c = JanelasCompanheiras::Instancia();
        QSignalSpy mudou(&c, &JanelasCompanheiras::FilhaAtivaMudou);
        area_->setActiveSubWindow(editor_);
        area_->setActiveSubWindow(outro_);
        // Baseline taken after the switches between children, for the comparison once focus has
        // left the area.
        int antes = mudou.count();
        QVERIFY(antes >= 1);
        // the focus going to a window outside the area (a companion) is no change of child
        QWidget companheira;
        companheira.show();
        QVERIFY(QTest::qWaitForWindowExposed(&companheira));
        companheira.activateWindow();
        // Delivers pending activation events, so a wrongly emitted signal would be counted below.
        QApplication::processEvents();
        QCOMPARE(mudou.count(), antes);
        QCOMPARE(area_->currentSubWindow(), outro_);
    }
};

// Supplies main() with a QApplication; the .moc is included because the Q_OBJECT class lives in a
// .cpp.
QTEST_MAIN(TesteCompanheiras)
#include "companheiras.moc"
