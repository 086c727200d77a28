// A window that watches a signal of the whole program stops watching before its children go: a
// child deleted with the window may make that signal fire (a grid that had the focus gives it
// away; a frame going activates another child), and the window's own code must not run on a
// window half destroyed. Seen by the sanitizers' build (a member reached on an object that is no
// longer of its type); the plain build checks that the window goes without a word.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "chart/ui/EditarPlano.h"
#include "entries/ui/EditarLance.h"
#include "platform/Companheiras.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// A child of a window that, deleted with it, tells that the active child window changed away
// from the window's frame, as the main window's area does while a frame goes.
class SondaFilhaAtiva : public QObject {
public:
    SondaFilhaAtiva(QMdiSubWindow* moldura, QObject* pai) : QObject(pai), moldura_(moldura) {}
    ~SondaFilhaAtiva() override { emit JanelasCompanheiras::Instancia().FilhaAtivaMudou(moldura_, nullptr); }

private:
    QMdiSubWindow* moldura_;
};

}  // namespace

class TesteVigiaDestruida : public QObject {
    Q_OBJECT

private slots:
    // The focus frame round a grid that has the focus, deleted: the grid gives the focus away
    // while the frame is being destroyed.
    void MolduraDeFocoComAGradeFocada() {
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        auto* grade = new QLineEdit;
        QPointer<MolduraFoco> moldura = new MolduraFoco(grade, &d);
        layout->addWidget(moldura);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        grade->setFocus();
        QTRY_VERIFY(moldura->Acesa());
        delete moldura.data();
        QVERIFY(!moldura);
        QVERIFY(QApplication::focusWidget() != grade);
    }

    // A batch's window in its frame, deleted while the active child changes away from it.
    void JanelaDoLoteEnquantoAFilhaAtivaMuda() {
        teste::SessaoDemo demo(3, 20);
        Sessao& s = demo.S();
        QVERIFY(LocalizaLancamento(s, 3, 0, s.MesAtual, 0, -1, true));
        const int lote = static_cast<int>(s.Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Lote).ComoLong());
        QMdiArea area;
        auto* lance = new EditarLance(s, lote);
        QMdiSubWindow* moldura = area.addSubWindow(lance);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(lance->Ativa());
        new SondaFilhaAtiva(moldura, lance);
        s.LoteAtual = -1;
        QPointer<EditarLance> vigia(lance);
        delete lance;
        QVERIFY(!vigia);
        QCOMPARE(s.LoteAtual, -1);
    }

    // The chart editor in its frame, deleted while the active child changes away from it: the
    // balance viewer it would hide is left as it is.
    void EditorDoPlanoEnquantoAFilhaAtivaMuda() {
        teste::SessaoDemo demo(3, 20);
        QMdiArea area;
        auto* editor = new EditarPlano(demo.S());
        QMdiSubWindow* moldura = area.addSubWindow(editor);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(editor->Editor().Linhas() > 100);
        new SondaFilhaAtiva(moldura, editor);
        EstadoJanela& visor = JanelasCompanheiras::Instancia().Estado().JanelasAuxiliares[CompanheiraVisorSaldo];
        visor.Aberta = visor.Visivel = true;
        QPointer<EditarPlano> vigia(editor);
        delete editor;
        QVERIFY(!vigia);
        QVERIFY(visor.Visivel);
        visor.Aberta = visor.Visivel = false;
    }
};

QTEST_MAIN(TesteVigiaDestruida)
#include "vigia_destruida_test.moc"
