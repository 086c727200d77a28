// The currency picker driven as a person would on the demo data root: digit keys, Selecionar, a
// double click, the right button, a slot that is not registered, query-only access and closing.
#include "data/Moedas.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/SelectMoeda.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ledra;
using namespace ledra::ui;

// Opens the currency picker on a demo session, sends it keys and clicks, and checks what it leaves
// there: the chosen text in RetornoSelecao and the slot number in IndiceSelecao. One session
// serves the whole run, after initTestCase has written a second currency into its file, while each
// test gets a fresh window. Grid rows count from 1 and slots from 0, so slot 4 is on row 5.
class TesteSelectMoeda : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Declared after demo_ so that it is destroyed first: the window works on the session demo_
    // owns.
    std::unique_ptr<SelectMoeda> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        S().RetornoSelecao.clear();
        janela_ = std::make_unique<SelectMoeda>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->Grade()->Visao(), k, m);
    }
    void Clica(int linha, Qt::MouseButton b, bool duplo = false) {
        // The rectangle is used in viewport coordinates, so the click goes to the table's viewport
        // and not to the view.
        QRect r = janela_->Grade()->RetanguloCelula(linha, 2);
        QVERIFY(r.isValid());
        if (duplo) QTest::mouseDClick(janela_->Grade()->Visao()->viewport(), b, Qt::NoModifier, r.center());
        else QTest::mouseClick(janela_->Grade()->Visao()->viewport(), b, Qt::NoModifier, r.center());
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        // the demo file has the Real in slot 0; slot 4 gets the dollar
        auto leitura = texto::LeArquivoTexto(ArquivoMoedas(S()));
        QVERIFY(leitura.ok());
        auto linhas = leitura.linhas;
        // Pads a short file with blank lines and cuts a longer one to 60, so the indexes 24 and 29
        // below always exist.
        linhas.resize(60, " ");
        linhas[24] = "US$";
        linhas[29] = "Dólar americano";
        QVERIFY(texto::GravaArquivoTexto(ArquivoMoedas(S()), linhas, nullptr));
    }
    void cleanupTestCase() { demo_.reset(); }
    // The message log is shared through demo_; emptied here, it holds only what the running test
    // caused when Numeros() is compared.
    void init() { demo_->mensagens.Limpa(); }
    void cleanup() { janela_.reset(); }

    void TeclaQuatroESelecionar() {
        Abre();
        Tecla(Qt::Key_4);
        QCOMPARE(janela_->Regras().LinhaCursor(), 5);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, std::string("US$¯Dólar americano"));
        QCOMPARE(S().IndiceSelecao, 4L);
        // Choosing slot 4 only reports it: the session's current currency stays 0 and its text
        // stays R$.
        QCOMPARE(S().MoedaAtual, 0);
        QCOMPARE(S().TextosMoeda[0], std::string("R$"));
    }

    void SlotNaoCadastradoDaMensagem152EFica() {
        Abre();
        Tecla(Qt::Key_7);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{152});
        QVERIFY(janela_->isVisible());
        // the keypad's 1 is not the main row's 1
        Tecla(Qt::Key_1, Qt::KeypadModifier);
        // Still row 8, where the 7 put the cursor; a main-row 1 would have meant slot 1, on row 2.
        QCOMPARE(janela_->Regras().LinhaCursor(), 8);
        Tecla(Qt::Key_0);
        Clica(1, Qt::LeftButton, true);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().IndiceSelecao, 0L);
        // rfind limited to position 0 can match only at the start, so this checks the code and
        // separator and leaves the currency's name open.
        QVERIFY(S().RetornoSelecao.rfind("R$¯", 0) == 0);
    }

    void BotaoDireitoEscolhe() {
        Abre();
        Clica(5, Qt::RightButton);
        QCOMPARE(S().IndiceSelecao, 4L);
        QCOMPARE(S().RetornoSelecao, std::string("US$¯Dólar americano"));
    }

    void SoConsultaNaoEscolheNada() {
        S().DireitosUsuario[2] = 'C';
        // A marker no click here could produce: choosing row 5 would store 4, so a 9 at the end
        // proves that nothing was written.
        S().IndiceSelecao = 9;
        Abre();
        QVERIFY(!janela_->BotaoSelecionar()->isEnabled());
        Clica(5, Qt::LeftButton, true);
        Clica(5, Qt::RightButton);
        QVERIFY(janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().IndiceSelecao, 9L);
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QCOMPARE(S().RetornoSelecao, std::string());
        // The session outlives this test, so the right goes back to 'L' for the tests that follow.
        S().DireitosUsuario[2] = 'L';
    }

    void FuncaoModalCanceladaDevolveVazio() {
        S().RetornoSelecao = "sobra";
        // MostraSelectMoeda blocks until its window closes, so the key press is queued first and
        // runs inside the modal loop.
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            if (!QTest::qWaitForWindowActive(w)) w->close();  // never leave the modal loop running
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
        });
        QCOMPARE(MostraSelectMoeda(S()), std::string());
    }
};

QTEST_MAIN(TesteSelectMoeda)
#include "select_moeda_test.moc"
