// The books' report windows as a person runs them on the demo company: open the window with its
// built-in model, press "Relatório", accept the parameters dialog, and see the stamped report.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "reports/Livros.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/TiposModelo.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// Accepts the parameters dialog as it comes up.
void AceitaParametros() {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            AceitaParametros();
            return;
        }
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

}  // namespace

class TesteJanelasLivros : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<ProgressoQt> progresso;

    void Roda(int id, std::shared_ptr<planilha::Pasta> modelo, JanelaRelatorio::Construtor construtor,
              int colunaConta) {
        Sessao& s = demo->S();
        std::unique_ptr<QWidget> w(JanelaRelatorio::Cria(s, id, nullptr, modelo, construtor));
        auto* j = static_cast<JanelaRelatorio*>(w.get());
        j->show();
        QApplication::processEvents();
        const std::string extensao = TipoModeloComando(id)->extensao;
        QVERIFY2(j->windowTitle().endsWith(QString::fromStdString("." + extensao + "]")),
                 qPrintable(j->windowTitle()));
        AceitaParametros();
        j->Ferramenta("ID_03")->trigger();
        QApplication::processEvents();
        QCOMPARE(LeCarimbo(j->Modelo().Grade()).Gerado, std::string("Sim"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QVERIFY(j->BotaoPlanilha(2)->isChecked());
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.Sheet(), 2);
        QVERIFY(g.MaxRow() > 2);
        QVERIFY(!g.TextSRC(2, 2, colunaConta).empty());
        QVERIFY(!j->Modelo().EmExecucao);
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 60);
        progresso = std::make_unique<ProgressoQt>(nullptr);
        demo->S().BarraProgresso = progresso.get();
    }
    void cleanup() {
        demo->S().BarraProgresso = nullptr;
        progresso.reset();
        demo.reset();
    }

    void Razao() { Roda(112, ModeloInternoRazao(), MontaRazao, 6); }
    void Extrato() { Roda(114, ModeloInternoExtrato(), MontaExtrato, 4); }
    void Balancete() { Roda(116, ModeloInternoBalancete(), MontaBalancete, 4); }
};

QTEST_MAIN(TesteJanelasLivros)
#include "janelas_livros_test.moc"
