// A key held while a window's action runs and handed back once it is over may press a button that
// stores (Space, Enter or the access key typed on to press it again): that press begins the
// button's hold anew, which holds the keys typed after it; the press's own release is not one of
// them and reaches the button after its press, held with it or typed later. A button pressed by
// Space acts on that release: held, the button would stay down and its hold never end.
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/VoltaDoTeclado.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A window that stores what its field holds and gets the next one ready, as the entry card's
// "Ok+Próximo" does: the field cleared, the focus in it.
class Ficha : public QDialog {
public:
    Ficha(QWidget* dono, bool ferramenta) : QDialog(dono) {
        if (ferramenta) setWindowFlag(Qt::Tool, true);
        campo = new QLineEdit(this);
        proximo = new QPushButton(QStringLiteral("Ok+Pró&ximo"), this);
        proximo->setAutoDefault(false);
        auto* l = new QHBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(proximo);
        AcaoQueSegue(proximo, [this] {
            gravados.push_back(campo->text());
            campo->clear();
            campo->setFocus(Qt::OtherFocusReason);
            return true;
        });
    }

    QLineEdit* campo;
    QPushButton* proximo;
    std::vector<QString> gravados;
};

enum Caminho { Espaco, EspacoSoltoDepois, Enter, AcessoNaFerramenta, AcessoSoltoDepois };

}  // namespace

class TesteSolturaDaTecla : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // as the program installs them: the window's own keys, the keyboard's return, the hold
        InstalaRegraDasTeclas();
        InstalaVoltaDoTeclado();
        TeclasRetidas::VigiaPressoes();
    }

    // The window's keys held (its previous action still running); on its button the person types
    // the key that presses it and the next entry. Handed back, the key presses the button once, the
    // entry shown is stored once, and the keys typed after the press reach the next entry.
    void TeclaDevolvidaAoBotaoAgeUmaVez_data() {
        QTest::addColumn<int>("caminho");
        QTest::newRow("Space, its release held with it") << int(Espaco);
        QTest::newRow("Space, released once handed back") << int(EspacoSoltoDepois);
        QTest::newRow("Enter") << int(Enter);
        QTest::newRow("access key in a tool window") << int(AcessoNaFerramenta);
        QTest::newRow("access key, released once handed back") << int(AcessoSoltoDepois);
    }
    void TeclaDevolvidaAoBotaoAgeUmaVez() {
        QFETCH(int, caminho);
        const bool acesso = caminho == AcessoNaFerramenta || caminho == AcessoSoltoDepois;
        const bool soltoDepois = caminho == EspacoSoltoDepois || caminho == AcessoSoltoDepois;
        QWidget dono;
        dono.resize(400, 300);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        Ficha ficha(&dono, acesso);
        ficha.show();
        ficha.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ficha));
        ficha.campo->setText(QStringLiteral("111"));
        // Space and Enter on the focused button; the access key from the field
        if (acesso) ficha.campo->setFocus();
        else ficha.proximo->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() == (acesso ? static_cast<QWidget*>(ficha.campo) : ficha.proximo));
        QWidget* foco = QApplication::focusWidget();

        auto acaoAnterior = std::make_unique<TeclasRetidas>(&ficha);
        const Qt::Key tecla = acesso ? Qt::Key_X : caminho == Enter ? Qt::Key_Return : Qt::Key_Space;
        const Qt::KeyboardModifiers mods = acesso ? Qt::AltModifier : Qt::NoModifier;
        QTest::keyPress(foco, tecla, mods);
        if (!soltoDepois) {
            QTest::keyRelease(foco, tecla, mods);
            QTest::keyClicks(foco, QStringLiteral("222"));
        }
        QCOMPARE(ficha.gravados.size(), size_t(0));
        acaoAnterior.reset();

        if (soltoDepois) {
            // the press handed back, the key still down: the next entry's keys typed before the
            // person lets it go are typed after the press
            QTRY_VERIFY(ficha.proximo->isDown());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("22"));
            QTest::keyRelease(QApplication::focusWidget(), tecla, mods);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        }
        QTRY_COMPARE(ficha.gravados.size(), size_t(1));
        QTRY_COMPARE(ficha.campo->text(), QStringLiteral("222"));
        QTRY_VERIFY(!ficha.proximo->isDown());
        QTest::qWait(300);  // a second step would have come by now (an access key acts 100 ms after it)
        QCOMPARE(ficha.gravados, std::vector<QString>{QStringLiteral("111")});
        QCOMPARE(ficha.campo->text(), QStringLiteral("222"));

        // Pressed, and taken again the same way at once (Space and Enter back on the button by Tab,
        // held with it): two steps, the keys after them in the entry after the next.
        ficha.campo->setText(QStringLiteral("333"));
        if (!acesso) {
            ficha.proximo->setFocus();
            QTRY_VERIFY(ficha.proximo->hasFocus());
        }
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
        if (!acesso) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("444"));
        QTRY_COMPARE(ficha.gravados.size(), size_t(3));
        QTRY_COMPARE(ficha.campo->text(), QStringLiteral("444"));
        QTRY_VERIFY(!ficha.proximo->isDown());
        QTest::qWait(300);
        QCOMPARE(ficha.gravados, (std::vector<QString>{QStringLiteral("111"), QStringLiteral("333"), QString()}));
    }
};

QTEST_MAIN(TesteSolturaDaTecla)
#include "soltura_da_tecla_test.moc"
