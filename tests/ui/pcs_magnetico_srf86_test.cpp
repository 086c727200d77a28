// The IN 86 window on the demo company: the centres box follows the entries box, a run from the
// button writes the ticked files and ends with the counts, F10 and Alt+F.
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/In86.h"
#include "taxfiles/ui/pcsMagnetico_SRF86.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace ledra;
using namespace ledra::ui;

class TesteSrf86 : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

private slots:
    void initTestCase() { InstalaRegraDasTeclas(); }  // the program's rule of the keys: F10 among them
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void CentrosAcompanhamLancamentosEExecucao() {
        pcsMagnetico_SRF86 j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Instrução Normativa SRF 86"));
        for (int k = 1; k <= 4; ++k) QVERIFY(j.chkAplicacao(k)->isChecked() && j.chkAplicacao(k)->isEnabled());
        QCOMPARE(j.lblTxt(kIn86Saldos)->text(),
                 QStringLiteral("Fonte001\\SRF86_Saldo_%1.Txt").arg(demo_->Ano()));

        // Unticking the entries unticks and disables the centres; ticking them again enables the
        // centres, which stay unticked.
        QTest::mouseClick(j.chkAplicacao(kIn86Lancamentos), Qt::LeftButton);
        QVERIFY(!j.chkAplicacao(kIn86Centros)->isChecked());
        QVERIFY(!j.chkAplicacao(kIn86Centros)->isEnabled());
        QTest::mouseClick(j.chkAplicacao(kIn86Lancamentos), Qt::LeftButton);
        QVERIFY(j.chkAplicacao(kIn86Lancamentos)->isChecked());
        QVERIFY(j.chkAplicacao(kIn86Centros)->isEnabled());
        QVERIFY(!j.chkAplicacao(kIn86Centros)->isChecked());
        QTest::mouseClick(j.chkAplicacao(kIn86Centros), Qt::LeftButton);
        QTest::mouseClick(j.chkAplicacao(kIn86Saldos), Qt::LeftButton);  // no balance file

        for (int k = 1; k <= 4; ++k) std::filesystem::remove(CaminhoArquivoIn86(demo_->S(), k));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.ssExecutar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(1219));
        QVERIFY(demo_->mensagens.Mostrou(1309));
        const ResultadoIn86& r = j.UltimoResultado();
        QVERIFY(r.Registros[kIn86Plano] > 0);
        QVERIFY(r.Registros[kIn86Lancamentos] > 0);
        QVERIFY(r.Registros[kIn86Centros] > 0);  // the demo has split entries
        QCOMPARE(r.Registros[kIn86Saldos], 0LL);
        for (int k : {kIn86Plano, kIn86Lancamentos, kIn86Centros})
            QVERIFY(std::filesystem::exists(CaminhoArquivoIn86(demo_->S(), k)));
        QVERIFY(!std::filesystem::exists(CaminhoArquivoIn86(demo_->S(), kIn86Saldos)));
        QCOMPARE(std::filesystem::file_size(CaminhoArquivoIn86(demo_->S(), kIn86Lancamentos)),
                 static_cast<std::uintmax_t>(r.Registros[kIn86Lancamentos] * 286));
        QVERIFY(j.ssExecutar()->isEnabled());
        QVERIFY(!j.Executando());

        // F10 shows the program's calculator over the window.
        QWidget* calculadoraSobre = nullptr;
        ui::DefineCalculadora([&calculadoraSobre](QWidget* w) { calculadoraSobre = w; });
        QTest::keyClick(&j, Qt::Key_F10);
        ui::DefineCalculadora(nullptr);
        QCOMPARE(calculadoraSobre, static_cast<QWidget*>(&j));

        // Alt+F closes the window.
        QTest::keyClick(&j, Qt::Key_F, Qt::AltModifier);
        QVERIFY(!j.isVisible());
    }
};

QTEST_MAIN(TesteSrf86)
#include "pcs_magnetico_srf86_test.moc"
