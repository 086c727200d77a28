// The participants' "Inserir" and the LALUR ledger's "Inserir" ask "Confirma a inclusão de um novo
// registro?" before they insert. A person types the next record on at once after Alt+I, at whatever
// pace: a fast typist (30 ms a key), an ordinary one (150, 300 ms), a slow one (500 ms), one slower
// still (800 ms, 1.2 s a key: every key after a reading time). The question comes up in the middle
// of the name, which has "N" (Não's key), "S" (Sim's), a blank (Space presses the focused button)
// and may end in one of them: none of those answers the question, all go to the new record once it
// is answered. Only a key typed a reading time after the question came up and after the key before
// it may answer it, and once keys were typed on only if no key follows it within 1.5 s: a plain "S"
// stores, an "N" stores nothing and drops what was typed for the next record (none of it reaches
// the record the cursor was on), and a letter that is none of the box's buttons is kept with the
// others, whatever its time. A person who reads fast and types "s" within the reading time, nothing
// typed on, answers with a second "s" (neither reaches the next record); another key after it makes
// both typed on. Every key carries the time the window system would give it, set here, so that
// neither the test's nor the machine's speed decides; each case's times come after the last one's.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroLur.h"
#include "registry/ui/CadastroPar.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

QMessageBox* Pergunta() {
    auto* c = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return c && c->isActiveWindow() ? c : nullptr;
}

constexpr QChar kBaixo(0x2193);  // the Down arrow, among the letters typed

// The window system's time a case starts from: after every key of the cases before it, whose last
// key the question's rule remembers as the key before.
ulong InicioDoCaso() {
    static ulong inicio = 0;
    inicio += 1000000;
    return inicio;
}

// One key, pressed and let go at `quando` (the window system's milliseconds), to what has the keys.
void Tecla(QChar c, ulong quando) {
    const auto tecla = c == kBaixo ? Qt::Key_Down
                       : c == QLatin1Char(' ') ? Qt::Key_Space
                                               : static_cast<Qt::Key>(c.toUpper().unicode());
    const QString texto = c == kBaixo ? QString() : QString(c);
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) foco = QApplication::activeWindow();
        if (!foco) return;
        QKeyEvent e(tipo, tecla, Qt::NoModifier, texto);
        e.setTimestamp(quando);
        QApplication::sendEvent(foco, &e);
    }
}
void Letras(const QString& letras, ulong passo, ulong& quando) {
    for (QChar c : letras) {
        quando += passo;
        Tecla(c, quando);
    }
}

}  // namespace

class TestePerguntaAoInserir : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    static void Casos() {
        QTest::addColumn<ulong>("passo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("grava");
        const QString nunes = QStringLiteral("NUNES SILVA");
        for (ulong passo : {30, 150, 300, 500})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms, S após uma pausa").arg(passo)))
                << passo << nunes << QStringLiteral("S") << true;
        QTest::newRow("300 ms, N após uma pausa") << ulong(300) << nunes << QStringLiteral("N") << false;
        QTest::newRow("300 ms, X e S após uma pausa cada") << ulong(300) << nunes << QStringLiteral("XS") << true;
        // every pace, with a blank and a last letter that is a button's (Sim's, Não's); the first
        // letter is none of theirs: typed alone a reading time after the question, before any other
        // key, a button's letter is the person's answer
        for (ulong passo : {30, 150, 300, 500, 800, 1200})
            for (const QString& nome : {QStringLiteral("ALVES NUNES"), QStringLiteral("DENIS SIMAN")})
                QTest::newRow(qPrintable(QStringLiteral("%1 ms, %2").arg(passo).arg(nome)))
                    << passo << nome << QStringLiteral("S") << true;
    }

    // Alt+I where the keys are, the first keys of the next record at once (before the question is
    // up), the rest at the same pace once it is up, then each key of `resposta` after a pause. Fails
    // when a key of the record answered the question.
    void InsereEDigita(const std::function<void(ulong)>& aperta, const QString& antes, const QString& depois,
                       ulong passo, const QString& resposta) {
        ulong quando = InicioDoCaso();
        bool respondidaCedo = false, perguntou = false;
        QTimer vigia;
        vigia.setInterval(5);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (!Pergunta()) return;
            vigia.stop();
            perguntou = true;
            Letras(depois, passo, quando);
            respondidaCedo = !Pergunta();
            for (QChar c : resposta) {
                if (!Pergunta()) break;
                quando += 800;  // a pause: the person has read the question
                Tecla(c, quando);
            }
        });
        vigia.start();
        aperta(quando);
        Letras(antes, passo, quando);
        QTRY_VERIFY2_WITH_TIMEOUT(perguntou && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()),
                                  qPrintable(QStringLiteral("perguntou %1, janela modal %2")
                                                 .arg(perguntou)
                                                 .arg(QApplication::activeModalWidget()
                                                          ? QApplication::activeModalWidget()->metaObject()->className()
                                                          : "nenhuma")),
                                  20000);
        QVERIFY2(!respondidaCedo, "uma tecla do registro seguinte respondeu a pergunta");
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        caixas_.reset();
        demo_.reset();
    }

    void Participantes_data() { Casos(); }
    void Participantes() {
        QFETCH(ulong, passo);
        QFETCH(QString, nome);
        QFETCH(QString, resposta);
        QFETCH(bool, grava);
        CadastroPar janela(S());
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        demo_->mensagens.respostaPadrao = RespostaSim;  // the first participant
        QTest::mouseClick(janela.BotaoInserir(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const long primeiro = janela.CodigoAtual();
        QVERIFY(primeiro > 0);
        // its short name in edit
        janela.Grade()->SetFocus();
        janela.Grade()->SetActiveCell(3, 2);
        QTest::keyClicks(janela.Grade()->Visao(), QStringLiteral("A"));
        QVERIFY(janela.Grade()->EditorAtivo());
        QTest::keyClicks(janela.Grade()->EditorAtivo(), QStringLiteral("LFA"));

        ServicoMensagensQt caixas(&janela);
        S().Mensagens = &caixas;
        // the cursor of the new participant comes on its free code: Down to its short name
        const auto altI = [](ulong) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier); };
        InsereEDigita(altI, QString(kBaixo) + nome.left(2), nome.mid(2), passo, resposta);
        S().Mensagens = &demo_->mensagens;
        QCOMPARE(QString::fromStdString(Gravado(primeiro)), QStringLiteral("ALFA"));
        if (!grava) {
            QCOMPARE(janela.Lista()->model()->rowCount(), 1);
            QCOMPARE(janela.CodigoAtual(), primeiro);
            QVERIFY2(!janela.Grade()->EmEdicao(), "uma tecla do registro seguinte ficou no registro gravado");
            return;
        }
        QTRY_COMPARE(janela.Lista()->model()->rowCount(), 2);
        const long segundo = janela.CodigoAtual();
        QVERIFY(segundo != primeiro);
        // the keys of `resposta` before the last one were typed on
        const QString esperado = nome + resposta.chopped(1);
        QTRY_VERIFY2(janela.Grade()->EditorAtivo() && janela.Grade()->EditorAtivo()->text() == esperado,
                     qPrintable(janela.Grade()->EditorAtivo() ? janela.Grade()->EditorAtivo()->text()
                                                              : QStringLiteral("(sem edição)")));
        QTest::keyClick(janela.Grade()->EditorAtivo(), Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(Gravado(segundo)), esperado);
        QCOMPARE(QString::fromStdString(Gravado(primeiro)), QStringLiteral("ALFA"));
    }

    void Lalur_data() { Casos(); }
    void Lalur() {
        QFETCH(ulong, passo);
        QFETCH(QString, nome);
        QFETCH(QString, resposta);
        QFETCH(bool, grava);
        LalurComUmMovimento();
        if (QTest::currentTestFailed()) return;
        GradePlanilha* g = janela_->Grade();
        InsereEDigita(Clique(), QString(), nome, passo, resposta);
        S().Mensagens = &demo_->mensagens;
        QCOMPARE(QString::fromStdString(g->SS().TextRC(2, 2)), QStringLiteral("ABC"));
        if (!grava) {
            QCOMPARE(S().Fonte.TabPeriodos->RecordCount(), 1LL);
            QVERIFY2(!g->EmEdicao(), "uma tecla do registro seguinte ficou no registro gravado");
            QCOMPARE(QString::fromStdString(Historico(0)), QStringLiteral("ABC"));
            return;
        }
        QTRY_COMPARE(S().Fonte.TabPeriodos->RecordCount(), 2LL);
        const QString esperado = nome + resposta.chopped(1);
        QTRY_VERIFY2(g->EditorAtivo() && g->EditorAtivo()->text() == esperado,
                     qPrintable(g->EditorAtivo() ? g->EditorAtivo()->text() : QStringLiteral("(sem edição)")));
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(g->SS().TextRC(3, 2)), esperado);
        QCOMPARE(QString::fromStdString(Historico(0)), QStringLiteral("ABC"));
        QCOMPARE(QString::fromStdString(Historico(1)), esperado);
    }

    // A person who reads fast: nothing typed on, a lone "s" 200 ms after the question came up (within
    // the reading time: nothing happens), then another key. The same letter again is the answer, and
    // neither "s" reaches the new record; another key ("i") makes both typed on, for the new record,
    // and the question stays until answered ("S" after a pause).
    void LetraSozinhaNaPausa_data() {
        QTest::addColumn<QString>("seguinte");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("s e s de novo") << QStringLiteral("s") << QString() << QString();
        QTest::newRow("s e i") << QStringLiteral("i") << QStringLiteral("s") << QStringLiteral("si");
    }
    void LetraSozinhaNaPausa() {
        QFETCH(QString, seguinte);
        QFETCH(QString, resposta);
        QFETCH(QString, esperado);
        LalurComUmMovimento();
        if (QTest::currentTestFailed()) return;
        GradePlanilha* g = janela_->Grade();
        ulong quando = InicioDoCaso();
        bool perguntou = false, ficou = false;
        QTimer vigia;
        vigia.setInterval(5);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (!Pergunta()) return;
            vigia.stop();
            perguntou = true;
            Tecla(QLatin1Char('s'), quando + 200);
            ficou = Pergunta() != nullptr;
            Tecla(seguinte[0], quando + 300);
            for (QChar c : resposta) {
                if (!Pergunta()) break;
                Tecla(c, quando + 1200);
            }
        });
        vigia.start();
        // a question left up would hold the click's action, and the test, for ever
        QTimer socorro;
        socorro.setSingleShot(true);
        connect(&socorro, &QTimer::timeout, this, [] {
            if (QMessageBox* c = Pergunta()) c->reject();
        });
        socorro.start(15000);
        Clique()(quando);
        QTRY_VERIFY_WITH_TIMEOUT(perguntou && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 20000);
        QVERIFY2(ficou, "o \"s\" na pausa de leitura respondeu a pergunta");
        S().Mensagens = &demo_->mensagens;
        QTRY_COMPARE(S().Fonte.TabPeriodos->RecordCount(), 2LL);
        QCOMPARE(QString::fromStdString(Historico(0)), QStringLiteral("ABC"));
        if (esperado.isEmpty()) {
            QTest::qWait(200);
            const QString novo = g->EditorAtivo() ? g->EditorAtivo()->text() : QString();
            QVERIFY2(novo.isEmpty(), qPrintable(QStringLiteral("o registro novo tem \"%1\"").arg(novo)));
            return;
        }
        QTRY_VERIFY2(g->EditorAtivo() && g->EditorAtivo()->text() == esperado,
                     qPrintable(g->EditorAtivo() ? g->EditorAtivo()->text() : QStringLiteral("(sem edição)")));
    }

private:
    std::unique_ptr<CadastroLur> janela_;
    // The LALUR ledger of an account with one movement whose history ("ABC") is in edit, the
    // questions shown as boxes: the case's keys go to the ledger's "Inserir" of a movement.
    void LalurComUmMovimento() {
        Esvazia(*S().Fonte.TabLalur);
        Esvazia(*S().Fonte.TabPeriodos);
        S().ModoFormulario = 46;
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        janela_ = std::make_unique<CadastroLur>(S());
        CadastroLur& janela = *janela_;
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        demo_->mensagens.respostaPadrao = RespostaSim;  // the account and its first movement
        QTest::mouseClick(janela.BotaoInsData(), Qt::LeftButton);
        QTRY_VERIFY(janela.Lista()->isEnabled());
        GradePlanilha* g = janela.Grade();
        g->SetFocus();
        QTRY_VERIFY(janela.BotaoInserir()->isEnabled());
        QTest::mouseClick(janela.BotaoInserir(), Qt::LeftButton);
        QTRY_COMPARE(S().Fonte.TabPeriodos->RecordCount(), 1LL);
        QCoreApplication::processEvents();
        // its history in edit
        g->SetFocus();
        g->SetActiveCell(2, 2);
        g->ShowActiveCell();
        QTest::keyClicks(g->Visao(), QStringLiteral("A"));
        QVERIFY(g->EditorAtivo());
        QTest::keyClicks(g->EditorAtivo(), QStringLiteral("BC"));

        caixas_ = std::make_unique<ServicoMensagensQt>(&janela);
        S().Mensagens = caixas_.get();
    }
    std::unique_ptr<ServicoMensagensQt> caixas_;
    // The window's two "Inserir" share their access key: the ledger's is clicked, its action runs
    // under the click, and the whole name comes while the question is up.
    std::function<void(ulong)> Clique() {
        return [this](ulong quando) {
            QPushButton* b = janela_->BotaoInserir();
            const QPoint meio = b->rect().center();
            for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(tipo, meio, b->mapToGlobal(meio), Qt::LeftButton,
                              tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                e.setTimestamp(quando);
                QApplication::sendEvent(b, &e);
            }
        };
    }

private:
    std::string Gravado(long codigo) {
        db::Tabela& t = *S().Fonte.TabParticipa;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "(nenhum)" : t.Campo(campos::Participa::Reduzido).ComoTexto();
    }
    // the history of the movement `i`-th by date
    std::string Historico(std::size_t i) {
        std::map<long, std::string> historicos;
        db::Tabela& t = *S().Fonte.TabPeriodos;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            historicos[t.Campo(campos::Periodos::Data).ComoLong()] = t.Campo(campos::Periodos::Historico).ComoTexto();
        if (i >= historicos.size()) return "(nenhum)";
        auto it = historicos.begin();
        std::advance(it, static_cast<long>(i));
        return it->second;
    }
    static void Esvazia(db::Tabela& t) {
        t.Index("");
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
        t.Index("PrimaryKey");
    }
};

QTEST_MAIN(TestePerguntaAoInserir)
#include "pergunta_ao_inserir_test.moc"
