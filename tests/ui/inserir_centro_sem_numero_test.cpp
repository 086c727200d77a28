// The centre insertion box with its number empty (a new company's first centre, the proposal typed
// away): "Inserir + 1" (Alt+1) or "Inserir" (Alt+I) stores nothing, says that the number is missing,
// and puts the focus in "Número" with nothing selected, the description kept as typed; the number
// typed then goes in that box, and the centre is stored with it.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "registry/ui/InserirCentro.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

class TesteInserirCentroSemNumero : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    std::string Descricao(const std::string& centro) {
        db::Tabela& t = *S().Fonte.TabCentros;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(centro)});
        return t.NoMatch() ? "(nenhum)" : t.Campo(db::campos::Centros::Descricao).ComoTexto();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() { demo_.reset(); }

    void NumeroVazioDizOQueFalta_data() {
        QTest::addColumn<Qt::Key>("botao");
        QTest::newRow("Inserir + 1") << Qt::Key_1;
        QTest::newRow("Inserir") << Qt::Key_I;
    }
    void NumeroVazioDizOQueFalta() {
        QFETCH(Qt::Key, botao);
        InserirCentro caixa(S());
        caixa.show();
        caixa.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&caixa));
        QTRY_COMPARE(QApplication::focusWidget(), caixa.Descricao());
        caixa.Codigo()->clear();
        const long long antes = S().Fonte.TabCentros->RecordCount();
        QTest::keyClicks(caixa.Descricao(), QStringLiteral("COZINHA"));
        demo_->mensagens.Limpa();
        QTest::keyClick(caixa.Descricao(), botao, Qt::AltModifier);
        QTRY_COMPARE(demo_->mensagens.Numeros(), std::vector<int>{6060});
        const DefMensagem* m = ProcuraMensagem(6060);
        QVERIFY(m);
        QCOMPARE(QString::fromUtf8(m->texto), QStringLiteral("Informe o número do centro de custo."));
        QCOMPARE(S().Fonte.TabCentros->RecordCount(), antes);
        QVERIFY(caixa.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), caixa.Codigo());
        QVERIFY(!caixa.Codigo()->hasSelectedText());
        QCOMPARE(caixa.Descricao()->text(), QStringLiteral("COZINHA"));
        // the number typed now is the box's, and the centre goes in with it
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77.5"));
        QCOMPARE(caixa.Codigo()->text(), QStringLiteral("77.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
        QTRY_COMPARE(QString::fromStdString(Descricao("77.005")), QStringLiteral("COZINHA"));
    }
};

QTEST_MAIN(TesteInserirCentroSemNumero)
#include "inserir_centro_sem_numero_test.moc"
