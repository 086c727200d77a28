// The message boxes on screen: the button Enter presses in a question.
#include "platform/messages/CatalogoMensagens.h"
#include "platform/ui/ServicoMensagensQt.h"

#include <QApplication>
#include <QMessageBox>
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

private slots:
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
