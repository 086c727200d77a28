// The date picker driven as a person would: dragging a range with the mouse, Shift and the arrow
// keys, the right button with and without Shift, the label, one-date mode and closing.
#include "core/Datas.h"
#include "platform/Sessao.h"
#include "shell/ui/SelectData.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ledra;
using namespace ledra::ui;

// Checks the date picker by sending synthetic mouse and key events to its calendar and comparing
// the text left in the session's RetornoSelecao. Most tests go through Abre, which seeds the
// session with a start date, builds the window in the given mode and waits until it is active. A
// fresh session with a fixed clock is made before each test, and the window built on the old one
// is destroyed first, in cleanup. The modal functions open their own window, so FuncoesModais
// drives them from a timer instead.
class TesteSelectData : public QObject {
    Q_OBJECT

    std::unique_ptr<Sessao> s_;
    std::unique_ptr<SelectData> janela_;

    // A null data leaves IndiceSelecao at 0, the case where the picker starts on today.
    // RetornoSelecao is filled with a leftover word so that an empty result later proves the
    // picker cleared it.
    void Abre(int modo, const char* data) {
        s_->IndiceSelecao = data ? DataSerial(data) : 0;
        s_->RetornoSelecao = "sobra";
        janela_ = std::make_unique<SelectData>(*s_, modo);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    // The point is in the calendar widget's own coordinates, so events that use it must be sent to
    // Mes() and not to the window.
    QPoint Dia(const char* data) { return janela_->Mes()->CentroDoDia(DataSerial(data)); }

private slots:
    void init() {
        s_ = std::make_unique<Sessao>();
        s_->AnoAtual = 2024;
        s_->MesAtual = 5;
        s_->DiasMesAtual = 31;
        // The clock says July while the session's current month is May, so a test that expects 19
        // July shows that today comes from the clock.
        s_->RelogioSistema = [] { return static_cast<double>(DataSerial("19/07/2024")); };
    }
    void cleanup() { janela_.reset(); }

    void ArrastoDeTresASeteDeMarco() {
        Abre(365, "10/03/2024");
        QCOMPARE(s_->RetornoSelecao, std::string());
        CalendarioMesWidget* m = janela_->Mes();
        QTest::mousePress(m, Qt::LeftButton, Qt::NoModifier, Dia("03/03/2024"));
        QTest::mouseMove(m, Dia("05/03/2024"));
        // A drag is a move with the left button held, so this event is built by hand: no button
        // causes it, but LeftButton is in its button state.
        QMouseEvent mover(QEvent::MouseMove, QPointF(Dia("07/03/2024")), m->mapToGlobal(QPointF(Dia("07/03/2024"))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m, &mover);
        QTest::mouseRelease(m, Qt::LeftButton, Qt::NoModifier, Dia("07/03/2024"));
        QCOMPARE(janela_->Rotulo()->text(), QString("03 de Março de 2024"));
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // A range comes back as two ten-character dates with no separator, 03/03/2024 followed by
        // 07/03/2024, while the label shows just the first day.
        QCOMPARE(s_->RetornoSelecao, std::string("03/03/202407/03/2024"));
    }

    void ShiftSetasNoModoTrintaParamNoFimDoMes() {
        Abre(30, "29/05/2024");
        // Five steps from the 29th would reach 3 June, but the range must stop at 31 May.
        for (int i = 0; i < 5; ++i) QTest::keyClick(janela_->Mes(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(janela_->Mes(), Qt::Key_Return);
        QCOMPARE(s_->RetornoSelecao, std::string("29/05/202431/05/2024"));
    }

    void BotaoDireito() {
        Abre(365, "03/03/2024");
        CalendarioMesWidget* m = janela_->Mes();
        QTest::mouseClick(m, Qt::RightButton, Qt::ShiftModifier, Dia("12/03/2024"));
        QVERIFY(janela_->isVisible());
        QTest::mouseClick(m, Qt::RightButton, Qt::NoModifier, QPoint(m->width() / 2, 3));  // the heading
        QVERIFY(janela_->isVisible());
        QTest::mouseClick(m, Qt::RightButton, Qt::NoModifier, Dia("12/03/2024"));
        QVERIFY(!janela_->isVisible());
        QCOMPARE(s_->RetornoSelecao, std::string("12/03/2024"));
    }

    // Mode 0 keeps a single date: Shift with two right arrows moves 19 to 21 July, and only the
    // 21st is returned.
    void UmDiaSoEHojeNoRotulo() {
        Abre(0, nullptr);
        QCOMPARE(janela_->Rotulo()->text(), QString("19 de Julho de 2024"));
        QTest::keyClick(janela_->Mes(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(janela_->Mes(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(janela_->Mes(), Qt::Key_Return);
        QCOMPARE(s_->RetornoSelecao, std::string("21/07/2024"));
    }

    void RotuloPorExtenso() {
        Abre(0, "05/03/2010");
        QCOMPARE(janela_->Rotulo()->text(), QString("05 de Março de 2010"));
    }

    // Shift+Right has already made a range of two days, and closing must drop it. The second Abre
    // writes the leftover word again, so Alt+F is checked on its own.
    void FecharDevolveVazio() {
        Abre(365, "03/03/2024");
        QTest::keyClick(janela_->Mes(), Qt::Key_Right, Qt::ShiftModifier);
        janela_->close();
        QCOMPARE(s_->RetornoSelecao, std::string());
        Abre(365, "03/03/2024");
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(s_->RetornoSelecao, std::string());
    }

    void BotaoComFocoDepoisDoCalendarioAge() {
        Abre(0, "03/03/2024");
        QTest::keyClick(janela_->Mes(), Qt::Key_Tab);  // the calendar loses the focus to Selecionar
        QVERIFY(!janela_->isVisible());
        QCOMPARE(s_->RetornoSelecao, std::string("03/03/2024"));
    }

    // The modal calls block until the window closes, so each timer is set before its call and
    // fires inside the dialog's event loop. MostraSelectDataUnica must give one date although
    // ParametroForm is 365, and leave that value as it was; the same keys then give a range
    // through MostraSelectData.
    void FuncoesModais() {
        s_->ParametroForm = 365;
        QTimer::singleShot(0, [] {
            auto* j = qobject_cast<SelectData*>(QApplication::activeModalWidget());
            QVERIFY(j);
            QTest::keyClick(j->Mes(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(j->Mes(), Qt::Key_Return);
        });
        QCOMPARE(MostraSelectDataUnica(*s_, DataSerial("08/08/2024")), std::string("09/08/2024"));
        QCOMPARE(s_->ParametroForm, 365);
        s_->IndiceSelecao = DataSerial("08/08/2024");
        QTimer::singleShot(0, [] {
            auto* j = qobject_cast<SelectData*>(QApplication::activeModalWidget());
            QVERIFY(j);
            QTest::keyClick(j->Mes(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(j->Mes(), Qt::Key_Return);
        });
        QCOMPARE(MostraSelectData(*s_), std::string("08/08/202409/08/2024"));
    }
};

QTEST_MAIN(TesteSelectData)
#include "select_data_test.moc"
