// A storing button whose action asks a question first (participants' and LALUR's "Inserir" ask
// "Confirma a inclusão de um novo registro?"): a fast typist types the next record's name at once
// after the button's key, and the question comes up in the middle of that burst. The keys of the
// burst that reach the question were typed before the person could read it: they go, behind the
// others, to the next record, and none answers the question ("N" is Não's key, "S" Sim's). The
// first key after a pause is typed to the question and answers it. Keys carry the window system's
// time they were typed at, which is what tells a burst from an answer: set here explicitly, so that
// the test's own speed (a busy machine) does not decide.
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/TeclasRetidas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A register in small: a name typed in its box, "&Inserir" stores it once the question is
// answered Sim and makes the box ready for the next name.
struct Cadastro : QWidget {
    Cadastro() : mensagens(this) {
        nome = new QLineEdit(this);
        inserir = new QPushButton(QStringLiteral("&Inserir"), this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(nome);
        l->addWidget(inserir);
        AcaoQueSegue(inserir, [this] {
            if (mensagens.MostraTextoFixo("Confirma a inclusão de um novo registro?", TipoMensagem::Pergunta,
                                          BotoesMensagem::SimNao, "", RespostaSim) != RespostaSim)
                return false;
            gravados.push_back(nome->text());
            nome->clear();
            nome->setFocus();
            return true;
        });
    }
    ServicoMensagensQt mensagens;
    QLineEdit* nome;
    QPushButton* inserir;
    QStringList gravados;
};

QMessageBox* Pergunta() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// One key, pressed and let go, typed at `quando` (the window system's milliseconds) to what has
// the keys.
void Tecla(Qt::Key tecla, const QString& texto, ulong quando) {
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) foco = QApplication::activeWindow();
        if (!foco && tipo == QEvent::KeyRelease) return;  // the press closed the box: let go on nothing
        QVERIFY(foco);
        QKeyEvent e(tipo, tecla, Qt::NoModifier, texto);
        e.setTimestamp(quando);
        QApplication::sendEvent(foco, &e);
    }
}
void Letras(const QString& letras, ulong& quando) {
    for (QChar c : letras) {
        quando += 30;  // a fast typist
        Tecla(static_cast<Qt::Key>(c.unicode()), c, quando);
    }
}

}  // namespace

class TestePerguntaNaRajada : public QObject {
    Q_OBJECT

private slots:
    // Rows: the road that presses the button, and how the question is answered once the burst is
    // over: Enter after a pause, or a key whose time the window system did not give (a road that
    // sets none is never taken for a burst). Clicked, the button asks at once: every key of the
    // burst reaches the question, in the burst that began with the click.
    void AsTeclasDaRajadaVaoAoRegistroSeguinte_data() {
        QTest::addColumn<bool>("clique");
        QTest::addColumn<ulong>("pausa");
        QTest::newRow("Alt+I, Enter após uma pausa") << false << ulong(600);
        QTest::newRow("Alt+I, tecla sem hora") << false << ulong(0);
        QTest::newRow("clique, Enter após uma pausa") << true << ulong(600);
    }
    void AsTeclasDaRajadaVaoAoRegistroSeguinte() {
        QFETCH(bool, clique);
        QFETCH(ulong, pausa);
        auto janela = std::make_unique<Cadastro>();
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        janela->nome->setFocus();
        QTest::keyClicks(janela->nome, QStringLiteral("ALFA"));

        // The question runs its own loop under the button's click: it is typed to from a timer.
        ulong quando = 100000;
        bool respondidaNaRajada = true, gravouAntes = true;
        QTimer pergunta;
        pergunta.setInterval(5);
        connect(&pergunta, &QTimer::timeout, this, [&] {
            if (!Pergunta() || !Pergunta()->isActiveWindow()) return;
            pergunta.stop();
            // reaching the question in the same burst
            Letras(clique ? QStringLiteral("NUNES") : QStringLiteral("NES"), quando);
            respondidaNaRajada = !Pergunta();
            gravouAntes = !janela->gravados.isEmpty();
            Tecla(Qt::Key_Return, QStringLiteral("\r"), pausa == 0 ? 0 : quando + pausa);
        });
        pergunta.start();
        if (clique) {
            const QPoint meio = janela->inserir->rect().center();
            for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(tipo, meio, janela->inserir->mapToGlobal(meio), Qt::LeftButton,
                              tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                e.setTimestamp(quando);
                QApplication::sendEvent(janela->inserir, &e);
            }
        } else {
            QTest::keyClick(janela->nome, Qt::Key_I, Qt::AltModifier);
            Letras(QStringLiteral("NU"), quando);  // before the question is up: held
        }
        QTRY_VERIFY(!pergunta.isActive() && !Pergunta());
        QVERIFY2(!respondidaNaRajada, "uma letra da rajada respondeu a pergunta");
        QVERIFY(!gravouAntes);
        QCOMPARE(janela->gravados, QStringList{QStringLiteral("ALFA")});
        QTRY_COMPARE(janela->nome->text(), QStringLiteral("NUNES"));
    }
};

QTEST_MAIN(TestePerguntaNaRajada)
#include "pergunta_na_rajada_test.moc"
