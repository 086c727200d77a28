// The focus landing on the frame of the window whose edit is open (a click on its title bar, as the
// person comes back from another child window, or before going anywhere) is no leave: the frame
// takes no keys of its own, so the keys go on in the open edit after what was typed. The report
// model's cell, which its window keeps in edit while the person is in another child window, and an
// item view's editor.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "platform/Sessao.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

const QString kNota = QStringLiteral("Nota G");

// A click on the frame's title bar, where no control of the window is.
void ClicaNoTitulo(QMdiSubWindow* moldura) {
    QTest::mouseClick(moldura, Qt::LeftButton, {}, QPoint(moldura->width() / 3, 6));
}

}  // namespace

class TesteFocoNaMoldura : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<QMdiArea> area;
    QMdiSubWindow* outra = nullptr;
    QLineEdit* campo = nullptr;  // a box of the other child window

    // A child window of the area with `w` in it, shown and active.
    QMdiSubWindow* Filha(QWidget* w) {
        QMdiSubWindow* f = area->addSubWindow(w);
        f->show();
        area->setActiveSubWindow(f);
        QApplication::processEvents();
        return f;
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area.get()));
        auto* w = new QWidget;
        campo = new QLineEdit(w);
        (new QVBoxLayout(w))->addWidget(campo);
        outra = Filha(w);
        outra->setGeometry(0, 360, 500, 200);
    }
    void cleanup() {
        area.reset();
        demo.reset();
    }

    // The report model's cell in edit: the title bar of its own window clicked, and the other
    // child window clicked and then the title bar clicked to come back: the cell is still in edit
    // with the note, the keys after it, and Enter stores what was typed before and after.
    void CelulaDoModeloSegueEmEdicao_data() {
        QTest::addColumn<bool>("outraJanela");
        QTest::newRow("own title bar") << false;
        QTest::newRow("another child, then the title bar") << true;
    }
    void CelulaDoModeloSegueEmEdicao() {
        QFETCH(bool, outraJanela);
        auto* j = static_cast<JanelaRelatorio*>(JanelaRelatorio::Cria(demo->S(), 116, nullptr, nullptr, nullptr));
        QVERIFY(j);
        QMdiSubWindow* moldura = Filha(j);
        moldura->setGeometry(0, 0, 700, 350);
        j->BotaoPlanilha(1)->click();
        GradePlanilha* g = j->Grade();
        g->SS().SetActiveCell(2, 2);
        g->Visao()->setFocus();
        QTest::keyClicks(g->Visao(), kNota.left(1));
        QPointer<QLineEdit> editor = g->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, kNota.mid(1));
        const std::string antes = j->Modelo().Grade().TextSRC(1, 2, 2);

        if (outraJanela) {
            QTest::mouseClick(campo, Qt::LeftButton);
            QTRY_COMPARE(area->activeSubWindow(), outra);
            QTRY_VERIFY(campo->hasFocus());
            QVERIFY(g->EmEdicao());
        }
        ClicaNoTitulo(moldura);
        QTRY_COMPARE(area->activeSubWindow(), moldura);
        QVERIFY(g->EmEdicao());
        QVERIFY(editor && g->EditorAtivo() == editor);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(editor->text(), kNota);
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 2), antes);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" X"));
        QCOMPARE(editor->text(), kNota + QStringLiteral(" X"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 2), (kNota + QStringLiteral(" X")).toStdString());
        j->Modelo().ModeloAlterado = false;
    }

    // An item view's editor in a child window: the title bar of its own window clicked leaves the
    // editor open with what was typed, and the keys go on in it.
    void EditorDeItemSegueAberto() {
        auto* tabela = new QTableWidget(3, 2);
        MantemEdicaoDeItens(tabela);
        QMdiSubWindow* moldura = Filha(tabela);
        moldura->setGeometry(0, 0, 500, 300);
        tabela->setItem(1, 1, new QTableWidgetItem);
        tabela->setCurrentCell(1, 1);
        tabela->setFocus();
        tabela->editItem(tabela->item(1, 1));
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("1.0"));
        ClicaNoTitulo(moldura);
        QTRY_COMPARE(area->activeSubWindow(), moldura);
        QVERIFY(editor);
        QCOMPARE(tabela->indexWidget(tabela->currentIndex()), static_cast<QWidget*>(editor));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QCOMPARE(editor->text(), QStringLiteral("1.01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(tabela->item(1, 1)->text(), QStringLiteral("1.01"));

        // the view itself is a control of the window, not its frame: the focus going there (as a
        // window's tool puts it, to end the edit) stores what was typed
        tabela->editItem(tabela->item(1, 1));
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2.5"));
        tabela->setFocus();
        QTRY_COMPARE(tabela->item(1, 1)->text(), QStringLiteral("2.5"));
        QTRY_VERIFY(!editor);
    }
};

QTEST_MAIN(TesteFocoNaMoldura)
#include "foco_na_moldura_test.moc"
