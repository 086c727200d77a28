// The key that presses a storing button acts once. A tool window beside the window that owns it
// (the entry card opened to edit, the balance viewer) takes its access keys through the program's
// own key rule, which presses the button inside the key's shortcut override; the hold the press
// begins holds only the keys typed after it, so the same press is not handed back once the action
// is over to press the button a second time, and a second Alt+X typed at once moves one more step.
// The same for a key the tool window takes itself and that clicks the button, for a click, and for
// a plain window whose access key Qt's own shortcut presses.
//
// The held keys' machinery knows a window by what a new window cannot take: a box destroyed during
// its hold and a new one made where it stood, typed into at once, acts normally (its keys reach it,
// its Alt+F closes it) and inherits nothing held for the old one.
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/VoltaDoTeclado.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <new>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A window that stores what its field holds and gets the next one ready, as the card's
// "Ok+Próximo" does: the field cleared, the focus in it.
class Ficha : public QDialog {
public:
    explicit Ficha(QWidget* dono, bool ferramenta) : QDialog(dono) {
        if (ferramenta) setWindowFlag(Qt::Tool, true);
        setWindowTitle(QStringLiteral("Ficha"));
        campo = new QLineEdit(this);
        proximo = new QPushButton(QStringLiteral("Ok+Pró&ximo"), this);
        proximo->setAutoDefault(false);
        fechar = new QPushButton(QStringLiteral("&Fechar"), this);
        fechar->setAutoDefault(false);
        auto* l = new QHBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(proximo);
        l->addWidget(fechar);
        AcaoQueSegue(proximo, [this] {
            gravados.push_back(campo->text());
            campo->clear();
            campo->setFocus(Qt::OtherFocusReason);
            return true;
        });
        QObject::connect(fechar, &QPushButton::clicked, this, [this] { hide(); });
    }

    QLineEdit* campo;
    QPushButton* proximo;
    QPushButton* fechar;
    std::vector<QString> gravados;

protected:
    // Alt+G is the window's own key for the same step (a key the window takes itself)
    void keyPressEvent(QKeyEvent* e) override {
        if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_G) {
            proximo->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// Types what a person types: text into the widget that has the focus, a chord with Alt.
struct Tecla {
    QString texto;                       // text typed, or empty for the chord
    Qt::Key chave = Qt::Key_unknown;     // the chord's key, with Alt
};

void Digita(const std::vector<Tecla>& teclas) {
    for (const Tecla& t : teclas) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        if (!t.texto.isEmpty()) QTest::keyClicks(foco, t.texto);
        else QTest::keyClick(foco, t.chave, Qt::AltModifier);
    }
}

}  // namespace

class TesteTeclaDoBotao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // as the program installs them: the window's own keys, the keyboard's return, the hold
        InstalaRegraDasTeclas();
        InstalaVoltaDoTeclado();
        TeclasRetidas::VigiaPressoes();
    }

    // The access key that presses the button, once or twice, typed at once with the next
    // entries: each press one step, each entry stored in its own step, the last one in the field.
    void ProximoPorTeclaAgeUmaVez_data() {
        QTest::addColumn<bool>("ferramenta");
        QTest::addColumn<int>("chave");
        QTest::newRow("ferramenta, access key") << true << int(Qt::Key_X);
        QTest::newRow("ferramenta, the window's own key") << true << int(Qt::Key_G);
        QTest::newRow("plain window, access key") << false << int(Qt::Key_X);
    }
    void ProximoPorTeclaAgeUmaVez() {
        QFETCH(bool, ferramenta);
        QFETCH(int, chave);
        const auto k = static_cast<Qt::Key>(chave);
        QWidget dono;
        dono.setWindowTitle(QStringLiteral("Lote"));
        dono.resize(400, 300);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        auto ficha = std::make_unique<Ficha>(&dono, ferramenta);
        ficha->show();
        ficha->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ficha.get()));
        ficha->campo->setFocus();
        QTRY_VERIFY(ficha->campo->hasFocus());

        // one press, one step
        Digita({{QStringLiteral("111")}, {{}, k}});
        QTRY_COMPARE(ficha->gravados.size(), size_t(1));
        QTest::qWait(400);  // a second step would have come by now (the press acts 100 ms after it)
        QCOMPARE(ficha->gravados, std::vector<QString>{QStringLiteral("111")});

        // typed at once: 222 into the next, Alt+X, 333 into the one after
        Digita({{QStringLiteral("222")}, {{}, k}, {QStringLiteral("333")}});
        QTRY_COMPARE(ficha->gravados.size(), size_t(2));
        QTRY_COMPARE(ficha->campo->text(), QStringLiteral("333"));
        QTest::qWait(400);
        QCOMPARE(ficha->gravados, (std::vector<QString>{QStringLiteral("111"), QStringLiteral("222")}));
        QCOMPARE(ficha->campo->text(), QStringLiteral("333"));

        // two presses typed at once: two steps
        Digita({{{}, k}, {{}, k}, {QStringLiteral("444")}});
        QTRY_COMPARE(ficha->gravados.size(), size_t(4));
        QTRY_COMPARE(ficha->campo->text(), QStringLiteral("444"));
        QTest::qWait(400);
        QCOMPARE(ficha->gravados.size(), size_t(4));
        QCOMPARE(ficha->gravados[2], QStringLiteral("333"));
        QCOMPARE(ficha->gravados[3], QString());
    }

    // A click on the button, the next entry typed at once: one step, the keys in the next entry.
    void ProximoPorCliqueAgeUmaVez() {
        QWidget dono;
        dono.resize(400, 300);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        Ficha ficha(&dono, true);
        ficha.show();
        ficha.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ficha));
        ficha.campo->setFocus();
        QTest::keyClicks(ficha.campo, QStringLiteral("111"));
        QTest::mouseClick(ficha.proximo, Qt::LeftButton);
        ficha.campo->setFocus();
        QTest::keyClicks(ficha.campo, QStringLiteral("222"));
        QTRY_COMPARE(ficha.campo->text(), QStringLiteral("222"));
        QTest::qWait(300);
        QCOMPARE(ficha.gravados, std::vector<QString>{QStringLiteral("111")});
    }

    // A box destroyed during its hold, a new one of the same class made at once where it stood:
    // the new box's keys reach it, its Alt+F closes it, and the key held for the old one is decided
    // by the old hold's end (dropped here), never taken for the new box's.
    void CaixaNovaNoLugarDaDestruidaNaoHerdaNada() {
        QWidget dono;
        dono.resize(400, 300);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        alignas(Ficha) unsigned char lugar[sizeof(Ficha)];
        auto* velha = new (lugar) Ficha(&dono, false);
        velha->show();
        velha->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(velha));
        velha->campo->setFocus();
        // the old box's action under way, a key typed on held for it
        auto retida = std::make_unique<TeclasRetidas>(velha);
        QTest::keyClicks(velha->campo, QStringLiteral("x"));
        QCOMPARE(velha->campo->text(), QString());
        velha->~Ficha();

        auto* nova = new (lugar) Ficha(&dono, false);
        const auto fim = qScopeGuard([nova] { nova->~Ficha(); });
        QCOMPARE(static_cast<void*>(nova), static_cast<void*>(lugar));
        nova->show();
        nova->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(nova));
        nova->campo->setFocus();
        QTRY_VERIFY(nova->campo->hasFocus());
        QTest::keyClicks(nova->campo, QStringLiteral("abc"));
        // Typed behind the old box's key, they wait for the old action's end, which decides that
        // key (here it drops it): nothing of the old box reaches the new one, nothing is lost.
        retida->Descarta();
        retida.reset();
        QTRY_COMPARE(nova->campo->text(), QStringLiteral("abc"));
        QTest::qWait(100);
        QCOMPARE(nova->campo->text(), QStringLiteral("abc"));
        QTest::keyClick(nova->campo, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!nova->isVisible());
        QVERIFY(nova->gravados.empty());
    }
};

QTEST_MAIN(TesteTeclaDoBotao)
#include "tecla_do_botao_test.moc"
