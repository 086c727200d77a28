// The report parameters dialog answering wrong input as a person meets it on the demo company: a
// month that is no month, a first page that is no number, a day that does not exist, an import
// without its file; each says so and leaves the focus in the field. Its labels show no "&".
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "reports/Opcionais.h"
#include "reports/ui/prnOpcionais.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A "De" the parameters refuse, in a month-only report and in a dated one, left with Tab or Enter.
struct DataRecusada {
    int relatorio;
    const char* digitado;
    Qt::Key saida;
};
const DataRecusada kDatasRecusadas[] = {{116, "Dezembrx", Qt::Key_Tab},
                                        {116, "Dezembrx", Qt::Key_Return},
                                        {111, "31/02/2025", Qt::Key_Tab},
                                        {111, "31/02/2025", Qt::Key_Return}};

}  // namespace

class TestePrnOpcionais : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<prnOpcionais> d_;

    Sessao& S() { return demo_->S(); }
    void Abre(int relatorio, int modo = 0) {
        S().ParametrosRelatorio.Relatorio = relatorio;
        S().ParametrosRelatorio.Modo = modo;
        DefineParametrosPadrao(S(), relatorio);
        S().ParametrosRelatorio.Modo = modo;
        d_ = std::make_unique<prnOpcionais>(S());
        d_->show();
        d_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d_.get()));
        demo_->mensagens.Limpa();
    }
    // Types `texto` over field `campo` and leaves it with `saida` (Tab, or Alt+E for Executar).
    void DigitaESai(int campo, const QString& texto, QKeyCombination saida) {
        QLineEdit* e = d_->Campo(campo);
        e->setFocus();
        QTRY_VERIFY(e->hasFocus());
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, saida.key(), saida.keyboardModifiers());
    }

    // A click (or a double click) of the mouse on the tree's option node `no`, as a person's: the
    // window system makes the second press of a double click one.
    void Clica(int no, bool duplo) {
        QTreeWidget* t = d_->Arvore();
        QWidget* janela = t->window();
        const QPoint p = t->viewport()->mapTo(janela, t->visualItemRect(t->topLevelItem(no)).center());
        if (duplo) QTest::mouseDClick(janela->windowHandle(), Qt::LeftButton, {}, p);
        else QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, p);
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        d_.reset();
        demo_.reset();
    }

    // Trial balance (months) and journal (dates): each wrong entry answered, the previous text
    // back, the focus in the field, nothing run.
    void EntradaErradaRespondidaFocoNoCampo() {
        struct Caso {
            int relatorio;
            int campo;
            const char* digitado;
            QKeyCombination saida;
            int mensagem;
        };
        const Caso casos[] = {
            {116, CampoDataFinal, "Dezembrx", Qt::Key_Tab, 215},
            {116, CampoPagina, "abc", Qt::Key_Tab, 85},
            {116, CampoPagina, "abc", Qt::ALT | Qt::Key_E, 85},
            {111, CampoDataInicial, "31/02/2025", Qt::Key_Tab, 215},
        };
        for (const Caso& c : casos) {
            Abre(c.relatorio);
            const QString antes = d_->Campo(c.campo)->text();
            QVERIFY(!antes.isEmpty());
            DigitaESai(c.campo, QString::fromUtf8(c.digitado), c.saida);
            // a button's letter clicks it a moment later, as the button is seen pressed
            QTRY_VERIFY(!demo_->mensagens.Numeros().empty());
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{c.mensagem});
            QCOMPARE(d_->Campo(c.campo)->text(), antes);
            QTRY_VERIFY2(d_->Campo(c.campo)->hasFocus(), c.digitado);
            QVERIFY(d_->isVisible());
            QVERIFY(!S().Confirmado);
        }
        // a month typed whole is taken
        Abre(116);
        DigitaESai(CampoDataFinal, QStringLiteral("dezembro"), Qt::Key_Tab);
        QVERIFY(demo_->mensagens.Numeros().empty());
        QCOMPARE(d_->Campo(CampoDataFinal)->text().toStdString(), S().NomesMeses[12]);
    }

    // F3 in a date being typed opens the date picker without the field's check (it is the field's
    // own picker, no leave of it): closed by Esc or by its close, the date comes back as it was
    // typed, the caret where it was and nothing selected, so that the digits typed next go in there
    // (a year half typed is not completed under them, nor are they dropped by the field's length).
    void DataDevolvidaPeloSeletorComoEstava() {
        ledra::InstalaVoltaDoTeclado();  // the keys back to the window a box closes over, as in the program
        const struct {
            QString digitado;
            int direitas;  // from the start; -1: the caret left at the end
            QString depois, esperado;
        } casos[] = {
            {QStringLiteral("01/02/2025"), 3, {}, QStringLiteral("01/02/2025")},
            {QStringLiteral("01/01/20"), -1, QStringLiteral("25"), QStringLiteral("01/01/2025")},
        };
        for (const auto& c : casos)
            for (const bool esc : {true, false}) {
                Abre(111);
                QLineEdit* e = d_->Campo(CampoDataInicial);
                e->setFocus();
                QTRY_VERIFY(e->hasFocus());
                e->selectAll();
                QTest::keyClicks(e, c.digitado);
                if (c.direitas >= 0) {
                    QTest::keyClick(e, Qt::Key_Home);
                    for (int k = 0; k < c.direitas; ++k) QTest::keyClick(e, Qt::Key_Right);
                }
                const int cursor = e->cursorPosition();
                bool abriu = false;
                auto* t = new QTimer;
                t->setInterval(10);
                QObject::connect(t, &QTimer::timeout, [t, this, esc, &abriu] {
                    QWidget* m = QApplication::activeModalWidget();
                    if (!m || m == d_.get()) return;
                    t->stop();
                    t->deleteLater();
                    abriu = true;
                    (void)QTest::qWaitForWindowActive(m);
                    if (!esc) return void(m->close());
                    QWidget* f = QApplication::focusWidget();
                    QTest::keyClick(f && f->window() == m ? f : m, Qt::Key_Escape);
                });
                t->start();
                QTest::keyClick(e, Qt::Key_F3);
                QTRY_VERIFY(abriu);
                QTRY_VERIFY(e->hasFocus());
                QApplication::processEvents();
                QCOMPARE(e->text(), c.digitado);
                QVERIFY2(!e->hasSelectedText(), esc ? "Esc" : "fechado");
                QCOMPARE(e->cursorPosition(), cursor);
                QTest::keyClicks(e, c.depois);
                QCOMPARE(e->text(), c.esperado);
                // the check runs as the field is left
                QTest::keyClick(e, Qt::Key_Tab);
                QCOMPARE(d_->Campo(CampoDataInicial)->text(), c.esperado);
                QVERIFY(demo_->mensagens.Numeros().empty());
            }
    }

    // The journal's dates of another year pass the field's own check and are refused by the run's
    // (221) when "Executar" is clicked: the focus goes back from the button to the date refused,
    // its text selected, so the date typed again replaces it.
    void DataDeOutroAnoRecusadaNaExecucaoVoltaAoCampo() {
        for (const int campo : {CampoDataInicial, CampoDataFinal}) {
            Abre(111);
            const QString outroAno = campo == CampoDataInicial ? QStringLiteral("01/01/2020") : QStringLiteral("31/12/2030");
            DigitaESai(campo, outroAno, Qt::Key_Tab);
            QVERIFY(demo_->mensagens.Numeros().empty());
            auto* executar = d_->findChild<QPushButton*>(QStringLiteral("ssExecutar"));
            QVERIFY(executar);
            QTest::mouseClick(executar, Qt::LeftButton);
            QTRY_COMPARE(demo_->mensagens.Numeros(), std::vector<int>{221});
            QTRY_VERIFY2(d_->Campo(campo)->hasFocus(), qPrintable(outroAno));
            QCOMPARE(d_->Campo(campo)->selectedText(), d_->Campo(campo)->text());
            QVERIFY(d_->isVisible());
            QVERIFY(!S().Confirmado);
        }
    }

    // A refused "De" left with Tab or Enter is answered before the focus moves: while the message is
    // up the focus is still in the refused field, so whatever window the window system activates
    // afterwards, the focus comes back to it and "Até" keeps its text.
    void DeRecusadoAntesDeOFocoSair() {
        struct FocoNaMensagem : ServicoMensagensRoteiro {
            QWidget* foco = nullptr;
            int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
                foco = QApplication::focusWidget();
                return ServicoMensagensRoteiro::MostraMensagem(numero, t1, t2, t3);
            }
        } mensagens;
        ServicoMensagens* antes = S().Mensagens;
        S().Mensagens = &mensagens;
        for (const DataRecusada& c : kDatasRecusadas) {
            Abre(c.relatorio);
            mensagens.Limpa();
            mensagens.foco = nullptr;
            const QString ate = d_->Campo(CampoDataFinal)->text();
            DigitaESai(CampoDataInicial, QString::fromUtf8(c.digitado), c.saida);
            QTRY_COMPARE(mensagens.Numeros(), std::vector<int>{215});
            QCOMPARE(mensagens.foco, static_cast<QWidget*>(d_->Campo(CampoDataInicial)));
            QTest::qWait(20);
            QVERIFY2(d_->Campo(CampoDataInicial)->hasFocus(), c.digitado);
            QCOMPARE(d_->Campo(CampoDataFinal)->text(), ate);
        }
        S().Mensagens = antes;
    }

    // A refused "De" shows "Data inválida." once: the message comes up in a box of its own, and
    // the focus-out that the box causes in the field checks nothing again.
    void DeRecusadoUmaSoVez() {
        struct CaixaModal : ServicoMensagensRoteiro {
            int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
                ServicoMensagensRoteiro::MostraMensagem(numero, t1, t2, t3);
                QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Ledra"), QString::fromStdString(chamadas.back().texto),
                                  QMessageBox::Ok, QApplication::activeWindow());
                QTimer::singleShot(100, &caixa, [&caixa] { caixa.accept(); });
                caixa.exec();
                return RespostaOk;
            }
        } mensagens;
        ServicoMensagens* antes = S().Mensagens;
        S().Mensagens = &mensagens;
        for (const DataRecusada& c : kDatasRecusadas) {
            Abre(c.relatorio);
            mensagens.Limpa();
            const QString de = d_->Campo(CampoDataInicial)->text();
            DigitaESai(CampoDataInicial, QString::fromUtf8(c.digitado), c.saida);
            QTest::qWait(400);
            QCOMPARE(mensagens.Numeros(), std::vector<int>{215});
            QCOMPARE(d_->Campo(CampoDataInicial)->text(), de);
            // the window system gives the dialog back its activation: the focus is in the field
            d_->activateWindow();
            QTRY_VERIFY2(d_->Campo(CampoDataInicial)->hasFocus(), c.digitado);
        }
        S().Mensagens = antes;
    }

    // The options tree: a click on the node the previous click selected toggles it, a first click
    // only selects it; a double click toggles its node once, also when the click it begins with
    // already toggled it.
    void CliqueNoNoJaSelecionadoAlterna_data() {
        QTest::addColumn<QString>("cliques");  // on nodes 0 and 1: "c" a click, "d" a double click
        QTest::addColumn<bool>("alternado0");
        QTest::addColumn<bool>("alternado1");
        QTest::newRow("one click") << QStringLiteral("c0") << false << false;
        QTest::newRow("two clicks") << QStringLiteral("c0 c0") << true << false;
        QTest::newRow("a double click") << QStringLiteral("d0") << true << false;
        QTest::newRow("a click, then a double click") << QStringLiteral("c0 d0") << true << false;
        QTest::newRow("two double clicks") << QStringLiteral("d0 d0") << false << false;
        QTest::newRow("another node between") << QStringLiteral("c0 c1 c0") << false << false;
        QTest::newRow("another node twice") << QStringLiteral("c0 c1 c1") << false << true;
    }
    void CliqueNoNoJaSelecionadoAlterna() {
        QFETCH(QString, cliques);
        QFETCH(bool, alternado0);
        QFETCH(bool, alternado1);
        Abre(116);
        QVERIFY(d_->Estado().Opcoes.size() >= 2);
        const bool antes0 = d_->Estado().Opcoes[0].ligada, antes1 = d_->Estado().Opcoes[1].ligada;
        QTabBar* abas = d_->Abas()->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(d_->Abas()->indexOf(d_->Arvore())).center());
        QTRY_VERIFY(d_->Arvore()->isVisible());
        for (const QString& c : cliques.split(QLatin1Char(' '))) Clica(c.mid(1).toInt(), c.startsWith(QLatin1Char('d')));
        QCOMPARE(d_->Estado().Opcoes[0].ligada, antes0 != alternado0);
        QCOMPARE(d_->Estado().Opcoes[1].ligada, antes1 != alternado1);
    }

    // An import with no file named: asked for, on the tab that holds the file's field, and the
    // dialog stays; the labels of the format boxes take Alt and their letter.
    void ImportacaoSemArquivoEEtiquetas() {
        Abre(100, 2);
        d_->Campo(CampoArquivo)->clear();
        QTest::keyClick(d_.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(!demo_->mensagens.Numeros().empty());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5355});
        QVERIFY(d_->isVisible());
        QVERIFY(!S().Confirmado);
        QTRY_VERIFY(d_->Campo(CampoArquivo)->hasFocus());

        Abre(159, 1);
        for (QLabel* l : d_->findChildren<QLabel*>())
            if (l->text().contains('&')) QVERIFY2(l->buddy(), qPrintable(l->text()));
        QComboBox* numeros = nullptr;
        for (QLabel* l : d_->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("&Números :")) numeros = qobject_cast<QComboBox*>(l->buddy());
        QVERIFY(numeros);
        for (int t = 0; t < d_->Abas()->count(); ++t)
            if (d_->Abas()->widget(t)->isAncestorOf(numeros)) d_->Abas()->setCurrentIndex(t);
        QTRY_VERIFY(numeros->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(numeros->hasFocus());
    }
};

QTEST_MAIN(TestePrnOpcionais)
#include "prn_opcionais_test.moc"
