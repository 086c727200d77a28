// The message boxes on screen: the button Enter presses in a question.
#include "platform/messages/CatalogoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/ServicoMensagensQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ledra;

class TesteServicoMensagensQt : public QObject {
    Q_OBJECT

    // Shows message `numero` and answers it with Enter, as a person does: the answer given and the
    // caption of the box's default button.
    static std::pair<int, QString> RespondeComEnter(int numero) {
        QWidget janela;
        janela.show();
        ServicoMensagensQt caixas(&janela);
        QString padrao;
        QTimer responde;
        responde.setInterval(5);
        connect(&responde, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !padrao.isNull()) return;
            padrao = QStringLiteral("");
            for (QAbstractButton* b : caixa->buttons())
                if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault()) padrao = p->text();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        responde.start();
        const int resposta = caixas.MostraMensagem(numero, "C:/Dados/Plano.Pln", "2", "1");
        return {resposta, padrao};
    }

    // A window of three boxes whose first one is checked when it is left: a text other than "ok"
    // is refused with message 85 (its box answered with Enter as soon as it is up).
    class TresCaixas : public QWidget {
    public:
        QLineEdit* a = new QLineEdit(this);
        QLineEdit* b = new QLineEdit(this);
        QLineEdit* c = new QLineEdit(this);
        ServicoMensagensQt caixas{this};
        int mostradas = 0;
        TresCaixas() {
            auto* v = new QVBoxLayout(this);
            for (QLineEdit* e : {a, b, c}) v->addWidget(e);
            a->installEventFilter(this);
        }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == a && e->type() == QEvent::FocusOut && a->text() != QStringLiteral("ok")) {
                const ConferenciaCaixa conferencia(a);
                ++mostradas;
                caixas.MostraMensagem(85);
            }
            return QWidget::eventFilter(o, e);
        }
    };

    static void RespondeCaixas(QTimer& responde) {
        responde.setInterval(5);
        connect(&responde, &QTimer::timeout, [] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(caixa, Qt::Key_Return);
        });
        responde.start();
    }

private slots:
    // A box whose check refused its text on being left (by Tab or by a click on another box):
    // once its message is answered the focus is back in it, its text selected, and what is typed
    // next replaces that text; the box the person had moved to keeps its own. A text the check
    // takes lets the focus go on.
    void CaixaRecusadaTomaOFocoDeVolta() {
        for (const bool clique : {false, true}) {
            TresCaixas j;
            j.show();
            j.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            QTimer responde;
            RespondeCaixas(responde);
            j.b->setText(QStringLiteral("B"));
            j.a->setFocus();
            QTest::keyClicks(j.a, QStringLiteral("xx"));
            if (clique) QTest::mouseClick(j.c, Qt::LeftButton);
            else QTest::keyClick(j.a, Qt::Key_Tab);
            QCOMPARE(j.mostradas, 1);
            QTRY_VERIFY(j.a->hasFocus());
            QCOMPARE(j.a->selectedText(), QStringLiteral("xx"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok"));
            QCOMPARE(j.a->text(), QStringLiteral("ok"));
            QCOMPARE(j.b->text(), QStringLiteral("B"));
            QVERIFY(j.c->text().isEmpty());
            QTest::keyClick(j.a, Qt::Key_Tab);
            QCOMPARE(j.mostradas, 1);
            QTest::qWait(50);
            QVERIFY(j.b->hasFocus());
        }
    }

    // Named after the fact (a run's check that names one box): with the message answered, or
    // without any message, the box takes the focus, its text selected.
    void CaixaNomeadaDepoisTomaOFoco() {
        for (const bool comMensagem : {true, false}) {
            TresCaixas j;
            j.a->setText(QStringLiteral("ok"));
            j.show();
            j.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            QTimer responde;
            RespondeCaixas(responde);
            j.c->setText(QStringLiteral("31/12/1999"));
            j.b->setFocus();
            if (comMensagem) j.caixas.MostraMensagem(221);
            VoltaACaixaRecusada(j.c);
            QTRY_VERIFY(j.c->hasFocus());
            QCOMPARE(j.c->selectedText(), QStringLiteral("31/12/1999"));
        }
    }

    // Replacing an existing file (also asked before the chart's full copy) and recording a mask
    // too short for the digital books: Enter answers "Não", the question's safe answer.
    void EnterRespondeNaoAsPerguntasQueAvisam() {
        for (int numero : {1205, 5450}) {
            const auto [resposta, botao] = RespondeComEnter(numero);
            QCOMPARE(botao, QStringLiteral("&Não"));
            QCOMPARE(resposta, static_cast<int>(RespostaNao));
        }
    }

    // Every other Yes/No question keeps "Sim" as the button Enter presses.
    void AsOutrasPerguntasGuardamOSim() {
        for (int numero : {49, 1002}) {
            const DefMensagem* def = ProcuraMensagem(numero);
            QVERIFY(def && def->tipo == TipoMensagem::Pergunta);
            const auto [resposta, botao] = RespondeComEnter(numero);
            QCOMPARE(botao, QStringLiteral("&Sim"));
            QCOMPARE(resposta, static_cast<int>(RespostaSim));
        }
    }
};

QTEST_MAIN(TesteServicoMensagensQt)
#include "servico_mensagens_qt_test.moc"
