// The period picker driven as a person would on the demo data root: marking with the keyboard,
// the padlocks stored in Fechamento, the period box, the calendar asked for one date, the locks of
// "só mes" and the close button.
#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/FigurasFerramentas.h"
#include "shell/ui/SelectData.h"
#include "shell/ui/SelectPeriodo.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteSelectPeriodo : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<SelectPeriodo> janela_;

    Sessao& S() { return demo_->S(); }
    std::string Ano() const { return std::to_string(demo_->Ano()); }
    void Abre(const std::string& tag = "") {
        S().RetornoSelecao = tag;
        janela_ = std::make_unique<SelectPeriodo>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void TeclaMeses(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->GradeMeses()->Visao(), k, m);
    }
    std::string MesesGravados(int ano) {
        db::Tabela& t = *S().TabFechamento;
        t.Index("PrimaryKey");
        t.Seek("=", {1, ano, 0});
        return t.NoMatch() ? std::string() : t.Campo(campos::Fechamento::Meses).ComoTexto();
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(3); }
    void cleanupTestCase() { demo_.reset(); }
    void init() { demo_->mensagens.Limpa(); }
    void cleanup() { janela_.reset(); }

    void SetasEEspacoMarcamMaioEEnterDevolve() {
        Abre();
        QCOMPARE(janela_->CaixaPeriodo()->text(), QString::fromStdString("03/" + Ano()));
        TeclaMeses(Qt::Key_Down);
        TeclaMeses(Qt::Key_Down);
        QCOMPARE(janela_->CaixaPeriodo()->text(), QString::fromStdString("03/" + Ano()));  // moving marks nothing
        TeclaMeses(Qt::Key_Space);
        QCOMPARE(janela_->CaixaPeriodo()->text(), QString::fromStdString("05/" + Ano()));
        TeclaMeses(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, "05/" + Ano() + "-001");
    }

    void CadeadoFechaEReabreOsMesesSelecionados() {
        Abre();
        // January to March: the cursor from March up two rows with Shift
        TeclaMeses(Qt::Key_Up, Qt::ShiftModifier);
        TeclaMeses(Qt::Key_Up, Qt::ShiftModifier);
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QVERIFY(!janela_->BotaoCadeado()->isChecked());
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("SSSNNNNNNNNN"));
        planilha::Pasta& m = janela_->GradeMeses()->SS();
        QCOMPARE(m.TextRC(1, 3), std::string("Ñ"));
        QCOMPARE(m.TextRC(4, 3), std::string(""));
        // the demo journal has no batch 992: reopening is free
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("NNNNNNNNNNNN"));
        QVERIFY(demo_->mensagens.Numeros().empty());
        // the right button on a padlock is the padlock command, on the cursor's selection
        QRect r = janela_->GradeMeses()->RetanguloCelula(8, 3);
        QTest::mouseClick(janela_->GradeMeses()->Visao()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("SSSNNNNNNNNN"));
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("NNNNNNNNNNNN"));
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QCOMPARE(S().RetornoSelecao, std::string());
    }

    // A closed month shows the padlock picture of the icon theme the program carries (its gold
    // body), not a symbol font's mark; an open month shows nothing.
    void MesFechadoMostraOCadeado() {
        QVERIFY(!FiguraJanela(QStringLiteral("cadeado")).isNull());
        Abre();
        TeclaMeses(Qt::Key_Up, Qt::ShiftModifier);  // February and March
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("NSSNNNNNNNNN"));
        TeclaMeses(Qt::Key_Down);
        TeclaMeses(Qt::Key_Down);
        GradePlanilha* g = janela_->GradeMeses();
        const QImage tela = g->Visao()->viewport()->grab().toImage();
        // Pixels of the padlock's gold in the padlock cell of a month.
        auto dourados = [&](int linha) {
            const QRect r = g->RetanguloCelula(linha, 3);
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = tela.pixelColor(x, y);
                    if (c.hsvHue() >= 30 && c.hsvHue() <= 70 && c.hsvSaturation() > 100 && c.value() > 100) ++n;
                }
            return n;
        };
        QVERIFY(dourados(2) > 10);
        QVERIFY(dourados(3) > 10);
        QCOMPARE(dourados(1), 0);
        QCOMPARE(dourados(6), 0);
        // reopened for the other tests: February and March selected again
        g->SetActiveCell(2, 3);
        g->SetSelection(2, 3, 3, 3);
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("NNNNNNNNNNNN"));
    }

    void PeriodoDigitadoRecusadoEAceito() {
        Abre();
        QLineEdit* caixa = janela_->CaixaPeriodo();
        caixa->setFocus();
        QTRY_VERIFY(caixa->hasFocus());
        caixa->selectAll();
        QTest::keyClicks(caixa, "13/2011");
        janela_->GradeMeses()->SetFocus();
        QTRY_VERIFY(!caixa->hasFocus());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{215});
        QCOMPARE(caixa->text(), QString::fromStdString("03/" + Ano()));
        caixa->setFocus();
        QTRY_VERIFY(caixa->hasFocus());
        caixa->selectAll();
        QTest::keyClicks(caixa, "02/2031");
        QTest::keyClick(caixa, Qt::Key_Return);  // Enter applies the box and picks
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, std::string("02/2031-001"));
        QCOMPARE(janela_->GradeAnos()->SS().TextRC(1, 2), std::string("2025"));
    }

    void CalendarioPedeUmaDataSoMesmoComModoDeFaixa() {
        S().ParametroForm = 365;  // left by another window
        Abre();
        QTimer::singleShot(0, [this] {
            auto* cal = qobject_cast<SelectData*>(QApplication::activeModalWidget());
            QVERIFY(cal);
            QCOMPARE(cal->Calendario().Data(), DataSerial("01/03/" + Ano()));
            QVERIFY(!cal->Calendario().Multipla());
            QTest::keyClick(cal->Mes(), Qt::Key_PageDown);
            QTest::keyClick(cal->Mes(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(cal->Mes(), Qt::Key_Return);
        });
        QTest::keyClick(janela_->GradeMeses()->Visao(), Qt::Key_F3);
        QCOMPARE(janela_->CaixaPeriodo()->text(), QString::fromStdString("04/" + Ano()));
        QCOMPARE(S().ParametroForm, 365);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(S().RetornoSelecao, "04/" + Ano() + "-001");
    }

    // The calendar is the period box's own picker, not a leave of the box: opened from the box
    // being typed in (F3, its button) and answered without a date (Esc, its close), the box comes
    // back as it was, its text, caret and selection, and the keys typed next go on from there;
    // what was typed is checked as "Selecionar" takes it.
    void CaixaDevolvidaPeloCalendarioComoEstava() {
        InstalaVoltaDoTeclado();  // the keys back to the window a box closes over, as in the program
        const QString ano = QString::fromStdString(Ano());
        const struct {
            const char* nome;
            QString digitado;
            std::vector<QKeyCombination> movimentos;
            bool botao, esc;
            QString depois, esperado;
        } casos[] = {
            {"ano pela metade, F3, Esc", "01/" + ano.left(2), {}, false, true, ano.mid(2), "01/" + ano},
            {"cursor no início, botão, fechado", "1/" + ano, {Qt::Key_Home}, true, false, "1", "11/" + ano},
            {"mês selecionado, F3, fechado", "02/" + ano,
             {Qt::Key_Home, Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right}, false, false, "11", "11/" + ano},
        };
        for (const auto& c : casos) {
            Abre();
            QLineEdit* caixa = janela_->CaixaPeriodo();
            caixa->setFocus();
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            QApplication::processEvents();  // entering it selected its text
            caixa->selectAll();
            QTest::keyClicks(caixa, c.digitado);
            for (const QKeyCombination k : c.movimentos) QTest::keyClick(caixa, k.key(), k.keyboardModifiers());
            const int cursor = caixa->cursorPosition();
            const QString selecionado = caixa->selectedText();
            bool abriu = false;
            long abertoEm = 0;
            QTimer vigia;
            vigia.setInterval(10);
            connect(&vigia, &QTimer::timeout, this, [&] {
                auto* cal = qobject_cast<SelectData*>(QApplication::activeModalWidget());
                if (!cal) return;
                vigia.stop();
                abriu = true;
                abertoEm = cal->Calendario().Data();
                (void)QTest::qWaitForWindowActive(cal);
                if (!c.esc) return void(cal->close());
                QWidget* f = QApplication::focusWidget();
                QTest::keyClick(f && f->window() == cal ? f : cal, Qt::Key_Escape);
            });
            vigia.start();
            if (c.botao) QTest::mouseClick(janela_->BotaoCalendario(), Qt::LeftButton);
            else QTest::keyClick(caixa, Qt::Key_F3);
            QTRY_VERIFY2(abriu && !qobject_cast<SelectData*>(QApplication::activeModalWidget()), c.nome);
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            QApplication::processEvents();
            QVERIFY2(caixa->text() == c.digitado, qPrintable(QStringLiteral("%1: \"%2\"").arg(c.nome, caixa->text())));
            QVERIFY2(caixa->selectedText() == selecionado && caixa->cursorPosition() == cursor,
                     qPrintable(QStringLiteral("%1: selecionado \"%2\", cursor %3")
                                    .arg(c.nome, caixa->selectedText())
                                    .arg(caixa->cursorPosition())));
            QVERIFY2(!janela_->BotaoCalendario()->isChecked(), c.nome);
            QTest::keyClicks(caixa, c.depois);
            QVERIFY2(caixa->text() == c.esperado, qPrintable(QStringLiteral("%1: \"%2\"").arg(c.nome, caixa->text())));
            QTest::keyClick(caixa, Qt::Key_Return);
            QCOMPARE(S().RetornoSelecao, c.esperado.toStdString() + "-001");
            QVERIFY(demo_->mensagens.Numeros().empty());
            // it opened on the month marked, not on the one being typed
            QCOMPARE(abertoEm, DataSerial("01/03/" + Ano()));
        }
    }

    void SoMesTravaOsAnosEACaixaDeFecharDevolveVazio() {
        Abre("só mes");
        QVERIFY(!janela_->GradeAnos()->isEnabled());
        QVERIFY(!janela_->CaixaPeriodo()->isEnabled());
        QVERIFY(!janela_->BotaoCalendario()->isEnabled());
        QVERIFY(janela_->GradeMeses()->isEnabled());
        TeclaMeses(Qt::Key_Down);
        TeclaMeses(Qt::Key_Space);
        janela_->close();  // the window's close box
        QCOMPARE(S().RetornoSelecao, std::string());
    }

    void SoConsultaEscolheMasNaoFecha() {
        S().DireitosUsuario[1] = 'C';
        Abre();
        QTest::mouseClick(janela_->BotaoCadeado(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{153});
        QCOMPARE(MesesGravados(demo_->Ano()), std::string("NNNNNNNNNNNN"));
        TeclaMeses(Qt::Key_Return);
        QCOMPARE(S().RetornoSelecao, "03/" + Ano() + "-001");
        S().DireitosUsuario[1] = 'L';
    }
};

QTEST_MAIN(TesteSelectPeriodo)
#include "select_periodo_test.moc"
