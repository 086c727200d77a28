// The MANAD window on the demo company: the names follow the month lists when a list is left, the
// merge box enables its frame, a run writes the file and, with the merge ticked on a payroll
// file, shows the five counts; a refused pre-check shows the link to the error list.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/Manad.h"
#include "taxfiles/ManadMescla.h"
#include "taxfiles/ui/pcsMagnetico_SRP58.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace ledra;
using namespace ledra::ui;

// Drives the real window through focus changes, mouse clicks and keys, then checks both what it
// displays and which files exist on disk. Each test builds its own window on the session that init
// makes, so the window is gone before cleanup destroys that session. Message boxes are recorded by
// number in demo_->mensagens, which the tests empty before a run so that only its own messages
// count. Files a run should write are mostly removed first, so finding them afterwards proves that
// this run wrote them.
class TesteManad : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

    // Takes the focus before changing the index, because the window renames its files when a list
    // loses the focus, not when its index changes. The list stays focused on return, so the caller
    // must move the focus to have the choice take effect. The index counts from 0: 5 is June.
    static void EscolheMes(QComboBox* c, int indice) {
        c->setFocus();
        c->setCurrentIndex(indice);
    }

private slots:
    // Qt Test calls this before every test, so the account edited in one test or the dialog set in
    // another stays with a session that is then dropped. Yes is the default answer, which lets a
    // run pass its questions unattended.
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void NomesSeguemAsListasEAgrupamento() {
        pcsMagnetico_SRP58 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // The magnetic file's name takes the year in two digits, padded so that 2005 gives "05"
        // and not "5"; the merged file's name takes all four.
        const QString aa = QString::number(demo_->Ano() % 100).rightJustified(2, '0');
        QCOMPARE(j.windowTitle(), QStringLiteral("Meio Magnético: IN 12/2006 - MANAD"));
        QCOMPARE(j.Arquivo()->text(), QStringLiteral("FONTE001\\IN12_Mar%1_a_Mar%1.TXT").arg(aa));
        QVERIFY(j.Nome(2)->text().endsWith(QStringLiteral("Manad_LedraFolha_Mar%1.TXT").arg(demo_->Ano())));
        QVERIFY(!j.Folha()->isEnabled());
        QTest::mouseClick(j.Agrupa(), Qt::LeftButton);
        QVERIFY(j.Folha()->isEnabled());
        QCOMPARE(j.Nome(1)->text(), QString::fromUtf8(kTextoFolhaManad));

        // a typed destination is replaced when a month list is left
        j.Nome(2)->setText(QStringLiteral("/tmp/outro.txt"));
        // Focusing the second list leaves the first, so January is applied at once while June
        // still waits. That is why the next check expects Jan to Mar, and Jan to Jun appears only
        // after the focus moves on to the payroll box.
        EscolheMes(j.Mes(1), 0);
        EscolheMes(j.Mes(2), 5);
        QCOMPARE(j.Arquivo()->text(), QStringLiteral("FONTE001\\IN12_Jan%1_a_Mar%1.TXT").arg(aa));
        j.Nome(1)->setFocus();
        QCOMPARE(j.Arquivo()->text(), QStringLiteral("FONTE001\\IN12_Jan%1_a_Jun%1.TXT").arg(aa));
        QVERIFY(j.Nome(2)->text().endsWith(QStringLiteral("Manad_LedraFolha_JanJun%1.TXT").arg(demo_->Ano())));

        // the payroll box still holding its prompt: the missing-file message, nothing written
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // The whole list is compared, so any further message, a confirmation included, would fail
        // the test.
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{24});
        QTest::mouseClick(j.Agrupa(), Qt::LeftButton);
        QVERIFY(!j.Folha()->isEnabled());
    }

    // The months chosen by keys and the run started by Alt+E from the list: the merged file is
    // named for the months the run takes, not for the session's.
    void ExecutadoDaListaDeMesesNomeiaOsMesesEscolhidos() {
        pcsMagnetico_SRP58 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        // Access keys and hasFocus need the window active, not merely exposed as in the tests
        // driven by the mouse.
        QVERIFY(QTest::qWaitForWindowActive(&j));
        const auto folha = demo_->raiz / "Folha.TXT";
        teste::RaizTemporaria::GravaBytes(folha, "0000|FOLHA\r\nK001|0\r\nK050|X\r\nK990|3\r\n9999|5\r\n");
        QTest::mouseClick(j.Agrupa(), Qt::LeftButton);
        j.Nome(1)->setFocus();
        j.Nome(1)->selectAll();
        QTest::keyClicks(j.Nome(1), QString::fromStdString(folha.string()));
        QTest::keyClick(&j, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(j.Mes(1)->hasFocus());
        // Both lists start at the session's month, March (index 2): two steps up reach January
        // (0), and three steps down in the other list reach June (5).
        QTest::keyClick(j.Mes(1), Qt::Key_Up);
        QTest::keyClick(j.Mes(1), Qt::Key_Up);
        QTest::keyClick(&j, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(j.Mes(2)->hasFocus());
        for (int i = 0; i < 3; ++i) QTest::keyClick(j.Mes(2), Qt::Key_Down);
        QCOMPARE(j.Mes(1)->currentIndex(), 0);
        QCOMPARE(j.Mes(2)->currentIndex(), 5);
        const std::filesystem::path certo = NomeMescladoManad(demo_->S(), 1, 6);
        // The name for January to March, which the box would still hold if Alt+E started the run
        // without first applying the list that has the focus.
        const std::filesystem::path antigo = NomeMescladoManad(demo_->S(), 1, 3);
        std::filesystem::remove(certo);
        std::filesystem::remove(antigo);
        demo_->mensagens.Limpa();
        QTest::keyClick(&j, Qt::Key_E, Qt::AltModifier);
        // The access key presses the button a moment after the key, so the result is waited for;
        // on failure the text of the last message is reported.
        QTRY_VERIFY2(demo_->mensagens.Mostrou(1309),
                     demo_->mensagens.chamadas.empty() ? "" : demo_->mensagens.chamadas.back().texto.c_str());
        QVERIFY(std::filesystem::exists(CaminhoArquivoManad(demo_->S(), 1, 6)));
        QVERIFY(std::filesystem::exists(certo));
        QVERIFY(!std::filesystem::exists(antigo));
        QCOMPARE(j.Nome(2)->text(), QString::fromStdString(certo.string()));
    }

    void ExecucaoGravaOArquivoEMostraAsContagens() {
        pcsMagnetico_SRP58 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        const auto arquivo = CaminhoArquivoManad(demo_->S(), 3, 3);
        std::filesystem::remove(arquivo);
        demo_->mensagens.Limpa();
        // closing the window while the run works is refused
        bool duranteExecucao = false;
        // The timer fires only when events are processed, and the click below does not return
        // until the run ends. The flag thus proves that close() was called in the middle of the
        // run.
        QTimer::singleShot(0, &j, [&] {
            duranteExecucao = j.Executando();
            j.close();
        });
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY(duranteExecucao);
        QVERIFY(j.isVisible());
        QVERIFY(demo_->mensagens.Mostrou(1309));
        QVERIFY(std::filesystem::exists(arquivo));
        QVERIFY(!j.Executando());
        QVERIFY(j.Executar()->isEnabled());
        QVERIFY(!j.Erros()->isVisible());
        // Without the merge the five counts stay at zero; trimmed, because the labels pad their
        // numbers with blanks on the left.
        for (int i = 1; i <= 5; ++i) QCOMPARE(j.Contagem(i)->text().trimmed(), QStringLiteral("0"));

        // with the merge ticked on a payroll file: the merged file and the five counts
        const auto folha = demo_->raiz / "Folha.TXT";
        teste::RaizTemporaria::GravaBytes(folha, "0000|FOLHA\r\nK001|0\r\nK050|X\r\nK990|3\r\n9999|5\r\n");
        teste::DialogoRoteiro dialogo;
        demo_->S().Dialogo = &dialogo;
        QTest::mouseClick(j.Agrupa(), Qt::LeftButton);
        QTest::mouseClick(j.Pasta(1), Qt::LeftButton);  // cancelled: the box keeps its text
        QCOMPARE(j.Nome(1)->text(), QString::fromUtf8(kTextoFolhaManad));
        dialogo.respostas = {folha.string()};
        QTest::mouseClick(j.Pasta(1), Qt::LeftButton);
        // The payroll file is asked for with an open dialog, the merged file further down with a
        // save dialog, as it need not exist yet.
        QVERIFY(dialogo.pedidos.back().abrir);
        QCOMPARE(j.Nome(1)->text(), QString::fromStdString(folha.string()));
        const auto mesclado = demo_->raiz / "Agrupado.TXT";
        dialogo.respostas = {mesclado.string()};
        QTest::mouseClick(j.Pasta(2), Qt::LeftButton);
        QVERIFY(!dialogo.pedidos.back().abrir);
        QCOMPARE(j.Nome(2)->text(), QString::fromStdString(mesclado.string()));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // The session holds the address of a local object, so it is cleared once the dialog is no
        // longer needed.
        demo_->S().Dialogo = nullptr;
        QVERIFY(demo_->mensagens.Mostrou(1309));
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0), std::string("Arquivo magnético e agrupamento bem sucedido."));
        QVERIFY(std::filesystem::exists(mesclado));
        std::ifstream f(mesclado, std::ios::binary);
        long long linhas = 0, blocoI = 0;
        for (std::string l; std::getline(f, l);) {
            // Every line counts towards the total, but only those starting with "I" towards the
            // block. An empty line is harmless here, since l[0] is then the null character.
            ++linhas;
            if (l[0] == 'I') ++blocoI;
        }
        QVERIFY(blocoI > 0);
        QCOMPARE(j.Contagem(1)->text(), QString::fromStdString(TextoContagemMescla(blocoI)));
        // The payroll file has three K records (K001, K050 and K990). With 100 lines in block I,
        // for instance, the third count would be 103.
        QCOMPARE(j.Contagem(2)->text(), QStringLiteral("         3"));
        QCOMPARE(j.Contagem(3)->text(), QString::fromStdString(TextoContagemMescla(blocoI + 3)));
        QCOMPARE(j.Contagem(4)->text(), QStringLiteral("         3"));
        QCOMPARE(j.Contagem(5)->text(), QString::fromStdString(TextoContagemMescla(linhas)));
    }

    // The payroll file is checked before anything is written: the refusal is the only message, and
    // neither the magnetic file nor the merged one is left behind.
    void FolhaDanificadaRecusadaAntesDeGravar() {
        // a payroll file whose lines end in CR alone
        const auto folha = demo_->raiz / "FolhaCR.TXT";
        teste::RaizTemporaria::GravaBytes(folha, "0000|FOLHA\rK001|0\rK050|X\rK990|3\r9999|5\r");
        pcsMagnetico_SRP58 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        const auto arquivo = CaminhoArquivoManad(demo_->S(), 3, 3);
        std::filesystem::remove(arquivo);
        QTest::mouseClick(j.Agrupa(), Qt::LeftButton);
        j.Nome(1)->setFocus();
        j.Nome(1)->selectAll();
        QTest::keyClicks(j.Nome(1), QString::fromStdString(folha.string()));
        // Read from the window after the merge is ticked, so the check below looks for the very
        // path the run would have used.
        const std::filesystem::path mesclado = j.Nome(2)->text().toStdString();
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5319});
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0), folha.string());
        QVERIFY(!std::filesystem::exists(arquivo));
        QVERIFY(!std::filesystem::exists(mesclado));
        QVERIFY(j.Executar()->isEnabled());
    }

    void VerificacaoRecusadaMostraALista() {
        // an account listed in the file without a nature of this file
        db::Tabela& p = *demo_->S().Fonte.TabPlano;
        // The index sets the order, so MoveFirst lands on the first account by that index. The
        // change is stored only by Update, which must follow Edit and Define.
        p.Index("Conta");
        p.MoveFirst();
        p.Edit();
        p.Define(db::campos::Plano::NaturezaSRP, db::Valor());
        p.Update();
        pcsMagnetico_SRP58 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(5223));
        QVERIFY(j.Erros()->isVisible());
        // Compares the words as displayed, not the label's raw text.
        QCOMPARE(teste::TextoMostrado(j.Erros()), QStringLiteral("Ver a lista de erros"));
        QVERIFY(!std::filesystem::exists(CaminhoArquivoManad(demo_->S(), 3, 3)));
    }
};

QTEST_MAIN(TesteManad)
#include "pcs_magnetico_srp58_test.moc"
