// A modal window whose storing button closes it once the click is over (the cover of batch 995's
// "Inserir" closes to the reserved batches' list): the keys typed at once after the button, held
// while it acts, are typed on in the window under it, however soon the closed window is destroyed
// after its loop ends. Only a window destroyed while its hold still runs loses what was held for it.
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/VoltaDoTeclado.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A cover typed in a field and stored by "&Inserir", which closes the window once the click is
// over, as the cover of batch 995 does.
class Capa : public QDialog {
public:
    Capa(QWidget* dono, std::vector<QString>& gravados) : QDialog(dono) {
        setModal(true);
        setWindowTitle(QStringLiteral("Capa"));
        campo = new QLineEdit(this);
        inserir = new QPushButton(QStringLiteral("&Inserir"), this);
        inserir->setAutoDefault(false);
        auto* l = new QHBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(inserir);
        AcaoQueSegue(inserir, [this, &gravados] {
            gravados.push_back(campo->text());
            QTimer::singleShot(0, this, [this] { accept(); });
            return true;
        });
    }
    QLineEdit* campo;
    QPushButton* inserir;
};

}  // namespace

class TesteTeclasAposJanelaFechada : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // as the program installs them: the window's own keys, the keyboard's return, the hold
        InstalaRegraDasTeclas();
        InstalaVoltaDoTeclado();
        TeclasRetidas::VigiaPressoes();
    }

    // "250", a click on "Inserir" and at once "28": the cover stored with 250, the window closed and destroyed as
    // soon as its loop ends, and "28" in the field of the window under it.
    void TeclasSeguemParaAJanelaDeBaixo() {
        QWidget dono;
        dono.setWindowTitle(QStringLiteral("Lotes"));
        auto* lista = new QLineEdit(&dono);
        dono.resize(400, 300);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        lista->setFocus();
        QTRY_VERIFY(lista->hasFocus());

        std::vector<QString> gravados;
        bool aberta = false, fechada = false;
        QTimer::singleShot(0, &dono, [&] {
            {
                Capa capa(&dono, gravados);
                // a window that never closes fails the test instead of holding it forever
                QTimer::singleShot(20000, &capa, [&capa] { capa.reject(); });
                QTimer::singleShot(0, &capa, [&] {
                    if (!QTest::qWaitForWindowExposed(&capa)) return;
                    capa.campo->setFocus();
                    aberta = true;
                    QTest::keyClicks(capa.campo, QStringLiteral("250"));
                    QTest::mouseClick(capa.inserir, Qt::LeftButton);
                    // typed at once, while the button acts
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28"));
                });
                capa.exec();
            }  // destroyed as the program's process windows are, once their loop is over
            fechada = true;
        });
        QTRY_VERIFY(fechada);
        QVERIFY(aberta);
        QCOMPARE(gravados, std::vector<QString>{QStringLiteral("250")});
        QTRY_COMPARE(lista->text(), QStringLiteral("28"));
    }
};

QTEST_MAIN(TesteTeclasAposJanelaFechada)
#include "teclas_apos_janela_fechada_test.moc"
