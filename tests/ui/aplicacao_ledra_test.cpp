// The program's application object: a failure thrown from a window's handler stops at the event
// dispatch, goes to the error reporter (the log and the message service), and the program goes on
// with the window as it was, what was typed kept, a modal window still open in its own loop.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/AplicacaoLedra.h"

using namespace ledra;

// A failure unwound through Qt's own event handling leaves behind what Qt had allocated for that
// event (its points, its texts): Qt's code does not free on unwinding, which is why the program
// stops failures at the dispatch at all. Those blocks are Qt's, left once per failure this test
// throws on purpose; the leak checker is told to pass over blocks allocated inside Qt, in this
// test alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6\n"; }

namespace {

// A window with a field, a button whose handler throws what it is given and one that works.
class JanelaQueFalha : public QDialog {
public:
    explicit JanelaQueFalha(QWidget* pai = nullptr) : QDialog(pai) {
        auto* l = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        falha = new QPushButton(QStringLiteral("Falha"), this);
        conta = new QPushButton(QStringLiteral("Conta"), this);
        fecha = new QPushButton(QStringLiteral("Fecha"), this);
        l->addWidget(campo);
        l->addWidget(falha);
        l->addWidget(conta);
        l->addWidget(fecha);
        connect(falha, &QPushButton::clicked, this, [this] { lanca(); });
        connect(conta, &QPushButton::clicked, this, [this] { ++cliques; });
        connect(fecha, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* campo;
    QPushButton *falha, *conta, *fecha;
    std::function<void()> lanca = [] { throw db::ErroBanco(db::ERRO_BLOQUEADO, "database is locked"); };
    int cliques = 0;
};

}  // namespace

class TesteAplicacaoLedra : public QObject {
    Q_OBJECT

    Sessao sessao_;
    ServicoMensagensRoteiro mensagens_;
    RegistroErrosMemoria erros_;

private slots:
    void initTestCase() {
        sessao_.Mensagens = &mensagens_;
        sessao_.Erros = &erros_;
        auto* app = dynamic_cast<ui::AplicacaoLedra*>(QCoreApplication::instance());
        QVERIFY(app);
        app->DefineSessao(&sessao_);
    }

    // A click and a key on the failing button: each failure reported once, the window and its
    // field as they were, and its other buttons still answer.
    void FalhaDeUmBotaoDeixaAJanelaComOQueFoiDigitado() {
        struct Caso {
            const char* qual;
            std::function<void()> lanca;
            int numero;
            const char* descricao;
        };
        const Caso casos[] = {
            {"database",
             [] { throw db::ErroBanco(db::ERRO_BLOQUEADO, "database is locked"); },
             db::ERRO_BLOQUEADO,
             "database is locked"},
            {"other", [] { throw std::runtime_error("vetor vazio"); }, db::ERRO_GERAL, "Falha inesperada: vetor vazio"},
        };
        for (const Caso& c : casos) {
            for (const bool teclado : {false, true}) {
                const QString onde = QStringLiteral("%1 %2").arg(c.qual, teclado ? "key" : "click");
                JanelaQueFalha w;
                w.lanca = c.lanca;
                w.show();
                QVERIFY(QTest::qWaitForWindowExposed(&w));
                w.campo->setFocus();
                QTest::keyClicks(w.campo, QStringLiteral("Aluguel de marco"));
                erros_.registros.clear();
                if (teclado) {
                    w.falha->setFocus();
                    QTest::keyClick(w.falha, Qt::Key_Space);
                } else {
                    QTest::mouseClick(w.falha, Qt::LeftButton);
                }
                QCoreApplication::processEvents();
                QVERIFY2(erros_.registros.size() == 1, qPrintable(onde));
                QCOMPARE(erros_.registros[0].numero, c.numero);
                QCOMPARE(erros_.registros[0].descricao, std::string(c.descricao));
                QVERIFY2(w.isVisible(), qPrintable(onde));
                QCOMPARE(w.campo->text(), QStringLiteral("Aluguel de marco"));
                QTest::mouseClick(w.conta, Qt::LeftButton);
                QCOMPARE(w.cliques, 1);
                w.campo->setFocus();
                QTest::keyClicks(w.campo, QStringLiteral("!"));
                QCOMPARE(w.campo->text(), QStringLiteral("Aluguel de marco!"));
            }
        }
    }

    // In a modal window's own loop: the failure is reported there, the window stays open, and it
    // closes afterwards as it always does.
    void FalhaNumaJanelaModalDeixaAJanelaAberta() {
        JanelaQueFalha w;
        erros_.registros.clear();
        bool visivelDepois = false;
        QTimer::singleShot(0, &w, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::mouseClick(w.falha, Qt::LeftButton);
            QCoreApplication::processEvents();
            visivelDepois = w.isVisible();
            QTest::mouseClick(w.fecha, Qt::LeftButton);
        });
        QTimer guarda;
        guarda.setSingleShot(true);
        connect(&guarda, &QTimer::timeout, &w, &QDialog::reject);
        guarda.start(20000);
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY(visivelDepois);
        QCOMPARE(erros_.registros.size(), size_t(1));
        QCOMPARE(erros_.registros[0].numero, db::ERRO_BLOQUEADO);
    }
};

int main(int argc, char** argv) {
    ui::AplicacaoLedra app(argc, argv);
    TesteAplicacaoLedra t;
    return QTest::qExec(&t, argc, argv);
}

#include "aplicacao_ledra_test.moc"
