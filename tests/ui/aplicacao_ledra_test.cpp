// The program's application object: a failure thrown from a window's handler stops at the event
// dispatch, goes to the error reporter (the log and the message service), and the program goes on
// with the window as it was, what was typed kept, a modal window still open in its own loop. What
// the failed handler left open of a write's transaction is undone before the report; a run that
// lets events through inside its own transaction keeps it.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"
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

// The error reporter that also notes the session's transaction level at each report: the report
// (a box, in the program) comes once the failed handler's transaction is undone.
class ErrosComNivel : public RegistroErrosMemoria {
public:
    const Sessao* sessao = nullptr;
    std::vector<int> niveis;
    void RegistraErro(int numero, const std::string& descricao = "") override {
        niveis.push_back(sessao && sessao->Conexao ? sessao->Conexao->NivelTransacao() : -1);
        RegistroErrosMemoria::RegistraErro(numero, descricao);
    }
};

// A database of one table of texts, on the session's connection, and a second station's
// connection to the same file.
class BancoDeTextos {
public:
    explicit BancoDeTextos(Sessao& s) : s_(s) {
        const std::filesystem::path pasta = dir_.path().toStdString();
        s_.Conexao = std::make_shared<db::Conexao>(pasta);
        banco_ = s_.Conexao->AbreBanco(pasta / "Textos.db", false);
        s_.Conexao->Executa("CREATE TABLE " + banco_->NomeQualificado("Textos") + " (Texto TEXT)");
    }
    ~BancoDeTextos() {
        try {
            s_.Conexao->DesfazAte(0);
        } catch (...) {
        }
        s_.Conexao.reset();
    }
    void Grava(const std::string& texto) {
        s_.Conexao->Executa("INSERT INTO " + banco_->NomeQualificado("Textos") + " VALUES (?1)", {db::Valor(texto)});
    }
    // The texts as another station reads them (what this one has committed).
    std::vector<std::string> LidosDeOutraEstacao() {
        QTemporaryDir pastaOutra;
        db::Conexao outra(std::filesystem::path(pastaOutra.path().toStdString()));
        auto b = outra.AbreBanco(banco_->Caminho(), false);
        std::vector<std::string> r;
        for (const auto& l : outra.Executa("SELECT Texto FROM " + b->NomeQualificado("Textos") + " ORDER BY rowid"))
            r.push_back(l.at(0).ComoTexto());
        return r;
    }

private:
    Sessao& s_;
    QTemporaryDir dir_;
    std::shared_ptr<db::Banco> banco_;
};

}  // namespace

class TesteAplicacaoLedra : public QObject {
    Q_OBJECT

    Sessao sessao_;
    ServicoMensagensRoteiro mensagens_;
    ErrosComNivel erros_;

private slots:
    void initTestCase() {
        sessao_.Mensagens = &mensagens_;
        sessao_.Erros = &erros_;
        erros_.sessao = &sessao_;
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

    // A write that begins its transaction by hand and fails, a database failure or any other,
    // leaving its transaction open: the dispatch undoes it before the failure is reported, and
    // the save after it is committed (another station reads it).
    void UmaGravacaoQueFalhaNaoDeixaSuaTransacaoAberta() {
        struct Caso {
            const char* qual;
            std::function<void()> lanca;
        };
        const Caso casos[] = {
            {"database", [] { throw db::ErroBanco(db::ERRO_GERAL, "falha do banco"); }},
            {"other", [] { throw std::runtime_error("vetor vazio"); }},
        };
        for (const Caso& c : casos) {
            BancoDeTextos banco(sessao_);
            JanelaQueFalha w;
            w.lanca = [&] {
                sessao_.Conexao->BeginTrans();
                banco.Grava(std::string("perdido ") + c.qual);
                c.lanca();
            };
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            erros_.registros.clear();
            erros_.niveis.clear();
            QTest::mouseClick(w.falha, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY2(erros_.registros.size() == 1, c.qual);
            QCOMPARE(erros_.niveis, std::vector<int>{0});
            QCOMPARE(sessao_.Conexao->NivelTransacao(), 0);

            // The ordinary save that follows.
            {
                db::Transacao t(*sessao_.Conexao);
                banco.Grava(std::string("gravado ") + c.qual);
                t.Confirma();
            }
            QCOMPARE(banco.LidosDeOutraEstacao(), std::vector<std::string>{std::string("gravado ") + c.qual});
        }
    }

    // A run that lets events through inside its own transaction (as a long run pumps them for its
    // progress window): a handler that fails inside it, having begun and left open a transaction
    // of its own, loses only its own work; the run's transaction stays open and whole, and the
    // run commits it.
    void UmaFalhaDentroDoLacoDeUmaExecucaoDeixaATransacaoDaExecucao() {
        BancoDeTextos banco(sessao_);
        JanelaQueFalha w;
        QPushButton executa(QStringLiteral("Executar"), &w);
        w.layout()->addWidget(&executa);
        w.lanca = [&] {
            sessao_.Conexao->BeginTrans();
            banco.Grava("do botão");
            throw std::runtime_error("vetor vazio");
        };
        int nivelNoLaco = -1, nivelDepois = -1;
        connect(&executa, &QPushButton::clicked, &w, [&] {
            db::Transacao t(*sessao_.Conexao);
            banco.Grava("da execução 1");
            nivelNoLaco = sessao_.Conexao->NivelTransacao();
            // The failing click comes while the run lets events through.
            QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.falha, Qt::LeftButton); });
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            nivelDepois = sessao_.Conexao->NivelTransacao();
            banco.Grava("da execução 2");
            t.Confirma();
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        erros_.registros.clear();
        erros_.niveis.clear();
        QTest::mouseClick(&executa, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(erros_.registros.size(), size_t(1));
        QCOMPARE(erros_.registros[0].descricao, std::string("Falha inesperada: vetor vazio"));
        // Reported with the run's transaction still open, the handler's own undone.
        QCOMPARE(erros_.niveis, std::vector<int>{1});
        QCOMPARE(nivelNoLaco, 1);
        QCOMPARE(nivelDepois, 1);
        QCOMPARE(sessao_.Conexao->NivelTransacao(), 0);
        QCOMPARE(banco.LidosDeOutraEstacao(), (std::vector<std::string>{"da execução 1", "da execução 2"}));
    }
};

int main(int argc, char** argv) {
    ui::AplicacaoLedra app(argc, argv);
    TesteAplicacaoLedra t;
    return QTest::qExec(&t, argc, argv);
}

#include "aplicacao_ledra_test.moc"
