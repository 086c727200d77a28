// Qt's stock dialogs read Portuguese once the program's translations are installed.
#include "platform/ui/TraducoesQt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Installs the translations on the running application, then checks them through the Cancel button
// of a colour dialog built afterwards.
class TesteTraducoesQt : public QObject {
    Q_OBJECT

private slots:
    // Without the non-native option there may be no Qt button box to find; removing '&' lets a
    // label like "&Cancelar" match.
    void DialogoDeCorEmPortugues() {
        QVERIFY(ledra::ui::InstalaTraducoesQt(*QCoreApplication::instance()));
        QVERIFY(ledra::ui::InstalaTraducoesQt(*QCoreApplication::instance()));  // a second call: harmless
        QColorDialog dialogo;
        dialogo.setOption(QColorDialog::DontUseNativeDialog);
        auto* botoes = dialogo.findChild<QDialogButtonBox*>();
        QVERIFY(botoes);
        QPushButton* cancelar = botoes->button(QDialogButtonBox::Cancel);
        QVERIFY(cancelar);
        QCOMPARE(cancelar->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    }
};

// Creates the QApplication that instance() returns and widgets require.
QTEST_MAIN(TesteTraducoesQt)
#include "traducoes_qt_test.moc"
