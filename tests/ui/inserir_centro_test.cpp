// The centre insertion dialog on the demo data root, driven by the keyboard and its buttons: the
// typed code brought to the centre form when the code box loses the focus, "Inserir + 1" writing
// the centre and proposing the next code, an existing code refused, and `Confirmado` on closing; a
// centre inserted while another station holds the company's write is told as that, nothing stored,
// the dialog keeping what was typed.
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/CentrosCusto.h"
#include "registry/ui/InserirCentro.h"
#include "support/SessaoDemoTeste.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteInserirCentro : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<InserirCentro> janela_;
    int linhas_ = 0;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        linhas_ = 0;
        janela_ = std::make_unique<InserirCentro>(S());
        janela_->AoInserir = [this] { ++linhas_; };
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void DigitaCodigo(const QString& texto) {
        janela_->Codigo()->setFocus();
        QCoreApplication::processEvents();  // the box selects its text on getting the focus
        QTest::keyClicks(janela_->Codigo(), texto);
        QTest::keyClick(janela_->Codigo(), Qt::Key_Return);  // Enter moves on, as Tab
    }
    std::string NomeNoCadastro(const std::string& centro) {
        if (!LocalizaCentro(S(), centro, true)) return "<ausente>";
        return S().Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto();
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanupTestCase() { demo_.reset(); }
    void cleanup() { janela_.reset(); }

    void PropoeOProximoCodigoDoCadastro() {
        const std::string esperado = PropostaCentro(S());
        Abre();
        QCOMPARE(janela_->Codigo()->text().toStdString(), esperado);
        QVERIFY(janela_->Descricao()->hasFocus());
    }

    void CodigoFormatadoAoSairDaCaixa() {
        Abre();
        struct Caso {
            const char* digitado;
            const char* codigo;
            const char* tipo;
        };
        const Caso casos[] = {{"5", "05", "Título"},         {"5.7", "05.007", "Analítico"},
                              {"12345", "12.345", "Analítico"}, {"123.4", "12.034", "Analítico"},
                              {"00.001", "", "Título"},       {"abc", "", "Título"}};
        for (const auto& c : casos) {
            DigitaCodigo(QString::fromUtf8(c.digitado));
            QCOMPARE(janela_->Codigo()->text(), QString::fromUtf8(c.codigo));
            QCOMPARE(janela_->Tipo()->text(), QString::fromUtf8(c.tipo));
            QVERIFY(janela_->Descricao()->hasFocus());
        }
    }

    void InserirMaisUmGravaEPropoeOSeguinte() {
        Abre();
        DigitaCodigo("77.9");
        QTest::keyClicks(janela_->Descricao(), QStringLiteral("Deposito"));
        QTest::mouseClick(janela_->InserirMaisUm(), Qt::LeftButton);
        QCOMPARE(NomeNoCadastro("77.009"), std::string("Deposito"));
        QCOMPARE(S().RetornoSelecao, std::string("77.009"));
        QCOMPARE(linhas_, 1);
        QCOMPARE(janela_->Codigo()->text(), QStringLiteral("77.010"));
        QVERIFY(janela_->Descricao()->text().isEmpty());

        // The same code again: message 1115, nothing written, the focus back on the code.
        DigitaCodigo("77.9");
        QTest::keyClicks(janela_->Descricao(), QStringLiteral("Outro"));
        demo_->mensagens.Limpa();
        QTest::mouseClick(janela_->Inserir(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(1115));
        QCOMPARE(NomeNoCadastro("77.009"), std::string("Deposito"));
        QVERIFY(janela_->isVisible());
        QCOMPARE(linhas_, 1);

        QTest::keyClick(janela_->Descricao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QVERIFY(S().Confirmado);
    }

    // Alt+1 and the next centre's description typed at once: the button acts a moment after its
    // key, and what is typed meanwhile goes to the next centre, not into the one being written.
    void InserirMaisUmComOSeguinteDigitadoDeUmaVez() {
        Abre();
        DigitaCodigo("77.11");
        QTest::keyClicks(janela_->Descricao(), QStringLiteral("Almoxarifado"));
        QTest::keyClick(janela_->Descricao(), Qt::Key_1, Qt::AltModifier);
        QTest::keyClicks(janela_->Descricao(), QStringLiteral("Garagem"));
        QTRY_COMPARE(linhas_, 1);
        QTRY_COMPARE(janela_->Descricao()->text(), QStringLiteral("Garagem"));
        QCOMPARE(NomeNoCadastro("77.011"), std::string("Almoxarifado"));
        QCOMPARE(janela_->Codigo()->text(), QStringLiteral("77.012"));
    }

    void FecharSemInserirNaoConfirma() {
        S().Confirmado = true;
        Abre();
        QVERIFY(!S().Confirmado);
        QTest::keyClick(janela_->Descricao(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QVERIFY(!S().Confirmado);
        QCOMPARE(linhas_, 0);
    }

    // Another station (a process of its own) holds the company's write past the engine's wait:
    // "Inserir" tells the person that another station is writing (5295), nothing goes to the error
    // log, nothing is stored, and the dialog stays open with what was typed.
    void InserirComOutraEstacaoGravandoDizQueEOutraEstacao() {
        const auto outra = demo_->OutraEstacao(3);
        QVERIFY(outra->Pronta());
        Abre();
        DigitaCodigo("78.1");
        QTest::keyClicks(janela_->Descricao(), QStringLiteral("Na espera"));
        S().Conexao->LiberaLeituras();
        demo_->mensagens.Limpa();
        demo_->erros.registros.clear();
        QVERIFY(outra->Segura());
        QTest::mouseClick(janela_->Inserir(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgEmpresaOcupada});
        QCOMPARE(demo_->mensagens.chamadas[0].texto,
                 std::string("A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; "
                             "tente novamente em instantes."));
        QVERIFY(demo_->erros.registros.empty());
        QVERIFY(outra->Solta());
        QCOMPARE(NomeNoCadastro("78.001"), std::string("<ausente>"));
        QVERIFY(janela_->isVisible());
        QCOMPARE(janela_->Codigo()->text(), QStringLiteral("78.001"));
        QCOMPARE(janela_->Descricao()->text(), QStringLiteral("Na espera"));
        QCOMPARE(linhas_, 0);
    }
};

QTEST_MAIN(TesteInserirCentro)
#include "inserir_centro_test.moc"
