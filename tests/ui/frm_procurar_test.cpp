// The entry search driven as a person would, on the demo data root, over a caller's grid laid out
// as the month's entries (or the chart editor): ticking criteria, typing in their fields and
// leaving them, the picker buttons, F3, "&Próximo", Alt+F; what the caller's cursor and the kept
// criteria hold afterwards is checked.
#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/SelectData.h"
#include "shell/ui/frmProcurar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
using teste::FechaAoSair;

namespace {
// A picker that returns the accounts it is given, as the account picker lays its picks out.
class SeletorContaRoteiro : public SeletorConta {
public:
    std::vector<std::string> contas;
    void MostraSelectConta(Sessao& s) override {
        s.ItensSelecionados.clear();
        for (const auto& c : contas) {
            std::string numero = c;
            numero.resize(18, ' ');
            s.ItensSelecionados.push_back("ADSN00012310015" + numero + "Conta");
        }
        s.RetornoSelecao = contas.empty() ? "" : contas.front();
    }
};
}  // namespace

class TesteFrmProcurar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<GradePlanilha> chamador_;
    std::unique_ptr<frmProcurar> janela_;
    std::string conta_, reduzido_;  // an analytic account of the demo chart

    Sessao& S() { return demo_->S(); }
    int Linha() {
        int r = 0, c = 0;
        chamador_->GetActiveCell(r, c);
        return r;
    }
    void Abre(const std::string& mascara, long id) {
        janela_ = std::make_unique<frmProcurar>(S(), mascara, id, chamador_.get());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    // Ticks a criterion with the keyboard and types into its field, then leaves it.
    void Preenche(int n, const QString& texto) {
        QCheckBox* m = janela_->Marca(n);
        QLineEdit* c = janela_->Campo(n);
        if (!m->isChecked()) {
            m->setFocus();
            QTest::keyClick(m, Qt::Key_Space);
            QVERIFY(m->isChecked());
            QTRY_VERIFY(c->hasFocus());  // ticking puts the focus in the field
        }
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
        janela_->BotaoProximo()->setFocus();  // leaving the field
    }

private slots:
    void initTestCase() {
        InstalaRegraDasTeclas();  // the program's rule of the keys: F10 among them
        demo_ = std::make_unique<teste::SessaoDemo>();
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo("Tipo").ComoTexto() == "A") {
                conta_ = p.Campo("Conta").ComoTexto();
                reduzido_ = p.Campo("Reduzido").ComoTexto();
                break;
            }
        }
        QVERIFY(!conta_.empty());
    }
    void cleanupTestCase() { demo_.reset(); }
    void init() {
        demo_->mensagens.Limpa();
        S().CriteriosProcura = {};
        chamador_ = std::make_unique<GradePlanilha>();
        planilha::Pasta& g = chamador_->SS();
        g.SetMaxRow(10);
        g.SetMaxCol(12);
        const char* nbsp = "\xC2\xA0";
        for (int r = 1; r <= 10; ++r) {
            g.SetNumberRC(r, 3, r);                              // day
            g.SetTextRC(r, 5, "D" + std::to_string(r % 3));      // document
            g.SetTextRC(r, 6, (r == 7 ? conta_ : std::string("9.9.99")) + nbsp + "2.1.01");
            g.SetNumberRC(r, 9, 100.0 * r);                      // value
        }
        chamador_->resize(400, 300);
        chamador_->show();
        chamador_->SetActiveCell(1, 1);
    }
    void cleanup() {
        janela_.reset();
        chamador_.reset();
    }

    // F10 in a field being typed: the calculator (a box of the program) takes the focus and gives
    // it back; the text typed is not selected then, so the next key goes on after it.
    void CalculadoraNoCampoNaoSelecionaOQueFoiDigitado() {
        Abre("SSSSS", 40);
        QCheckBox* m = janela_->Marca(Procurar::Documento);
        QLineEdit* c = janela_->Campo(Procurar::Documento);
        m->setFocus();
        QTest::keyClick(m, Qt::Key_Space);
        QTRY_VERIFY(c->hasFocus());
        QApplication::processEvents();  // entering it selected its (empty) text
        QTest::keyClicks(c, QStringLiteral("D"));
        bool mostrou = false;
        ui::DefineCalculadora([&mostrou](QWidget* dono) {
            QDialog calculadora(dono);
            calculadora.setModal(true);
            QTimer::singleShot(0, &calculadora, [&] {
                mostrou = true;
                calculadora.reject();
            });
            calculadora.exec();
        });
        QTest::keyClick(c, Qt::Key_F10);
        ui::DefineCalculadora({});
        QVERIFY(mostrou);
        // the window system gives the activation back to the window (the offscreen one does not)
        janela_->activateWindow();
        QTRY_VERIFY(c->hasFocus());
        QApplication::processEvents();
        QCOMPARE(c->text(), QStringLiteral("D"));
        QVERIFY(!c->hasSelectedText());
        QTest::keyClicks(c, QStringLiteral("2"));
        QCOMPARE(c->text(), QStringLiteral("D2"));
    }

    void DocumentoEProximoPercorremAsLinhas() {
        chamador_->SetActiveCell(5, 1);
        Abre("SSSSS", 40);
        // unticked criteria show no field
        QVERIFY(!janela_->Moldura(Procurar::Documento)->isVisible());
        Preenche(5, "D2");
        QVERIFY(janela_->Moldura(Procurar::Documento)->isVisible());
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 8);
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 2);  // round to the top
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 5);
        // the value narrows it down
        Preenche(4, "800");
        QCOMPARE(janela_->Campo(Procurar::Valor)->text(), QStringLiteral("800,00"));
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 8);
        int r = 0, c = 0;
        chamador_->GetActiveCell(r, c);
        QCOMPARE(c, 4);
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QVERIFY(S().CriteriosProcura.Marcado[5]);
        QCOMPARE(S().CriteriosProcura.Documento, std::string("D2"));
        QCOMPARE(S().CriteriosProcura.Valor, 800.0);
    }

    void ReduzidoDigitadoViraNumeroDaConta() {
        chamador_->SetActiveCell(10, 1);
        Abre("SSSSS", 40);
        Preenche(2, QString::fromStdString(reduzido_));
        QCOMPARE(janela_->Campo(Procurar::Debite)->text(), QString::fromStdString(conta_));
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 7);
        // an unknown reduced code: message 1705, the previous account stays
        Preenche(2, "ZZ999");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{1705});
        QCOMPARE(janela_->Campo(Procurar::Debite)->text(), QString::fromStdString(conta_));
    }

    void PlanoDesabilitaDiaCreditoEDocumento() {
        S().CriteriosProcura.Marcado = {false, true, true, true, true, true};
        S().CriteriosProcura.Dia = 31;
        S().DiasMesAtual = 30;
        Abre("NSNSN", 33);
        QCOMPARE(janela_->Marca(Procurar::Debite)->text(), QStringLiteral("No. da Con&ta"));
        for (int n : {1, 3, 5}) {
            QVERIFY(!janela_->Marca(n)->isEnabled());
            QVERIFY(!janela_->Marca(n)->isChecked());
        }
        QCOMPARE(janela_->Campo(Procurar::Dia)->text(), QStringLiteral("01"));
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QVERIFY(!S().CriteriosProcura.Marcado[1]);
        QVERIFY(!S().CriteriosProcura.Marcado[3]);
        QVERIFY(!S().CriteriosProcura.Marcado[5]);
        QVERIFY(S().CriteriosProcura.Marcado[2]);
        S().DiasMesAtual = 31;
    }

    void F3NaContaAbreOSeletorETresContasPreenchemDebitoECredito() {
        SeletorContaRoteiro seletor;
        seletor.contas = {"1.1.01", "1.1.02", "2.1.03"};
        S().Seletor = &seletor;
        Abre("SSSSS", 40);
        Preenche(2, "");
        janela_->Campo(Procurar::Debite)->setFocus();
        QTest::keyClick(janela_->Campo(Procurar::Debite), Qt::Key_F3);
        S().Seletor = nullptr;
        QCOMPARE(janela_->Campo(Procurar::Debite)->text(), QStringLiteral("1.1.01"));
        QCOMPARE(janela_->Campo(Procurar::Credite)->text(), QStringLiteral("2.1.03"));
        QVERIFY(janela_->Marca(Procurar::Debite)->isChecked());
        QVERIFY(janela_->Marca(Procurar::Credite)->isChecked());
        QVERIFY(janela_->Moldura(Procurar::Credite)->isVisible());
    }

    void BotaoDoDiaAbreOCalendario() {
        Abre("SSSSS", 40);
        Preenche(1, "05");
        QString titulo;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<SelectData*>(QApplication::activeModalWidget());
            QVERIFY(d);
            FechaAoSair guarda{d};
            titulo = d->windowTitle();
            // two days on from the 5th, then Selecionar
            QTest::keyClick(d->Mes(), Qt::Key_Right);
            QTest::keyClick(d->Mes(), Qt::Key_Right);
            QTest::mouseClick(d->BotaoSelecionar(), Qt::LeftButton);
        });
        QTest::mousePress(janela_->BotaoOpcao(Procurar::Dia), Qt::LeftButton);
        QTest::mouseRelease(janela_->BotaoOpcao(Procurar::Dia), Qt::LeftButton);
        QCOMPARE(titulo, QStringLiteral("Seleção de Data"));
        QCOMPARE(janela_->Campo(Procurar::Dia)->text(), QStringLiteral("07"));
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Linha(), 7);
    }

    void MostraProcurarComMascaraEIdDaSessao() {
        chamador_->SetActiveCell(10, 1);
        S().RetornoSelecao = "SSSSS";
        S().IndiceSelecao = 40;
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<frmProcurar*>(QApplication::activeModalWidget());
            QVERIFY(j);
            FechaAoSair guarda{j};
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j));
            j->Marca(Procurar::Documento)->setChecked(true);
            j->Campo(Procurar::Documento)->setFocus();
            QTest::keyClicks(j->Campo(Procurar::Documento), "D1");
            QTest::mouseClick(j->BotaoProximo(), Qt::LeftButton);
            QTest::mouseClick(j->BotaoFechar(), Qt::LeftButton);
        });
        MostraProcurar(nullptr, *chamador_, S());
        QCOMPARE(Linha(), 1);
        QCOMPARE(S().CriteriosProcura.Documento, std::string("D1"));
    }
};

QTEST_MAIN(TesteFrmProcurar)
#include "frm_procurar_test.moc"
