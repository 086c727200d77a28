// The company registry driven with the keyboard and the mouse on the demo data root: a typed
// value is treated by its row and reaches the tables only when the window closes; consultation
// rights write nothing; an invalid date keeps the former value; addresses open as checked URLs;
// a failed save lets the person stay with the edits or leave without them.
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroEmp.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::cadastro;

class TesteCadastroEmp : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroEmp> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<CadastroEmp>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    void Vai(int linha) {
        janela_->Grade()->SetActiveCell(linha, 2);
        janela_->Grade()->ShowActiveCell();
    }
    void Digita(int linha, const QString& texto) {
        Vai(linha);
        // The first key opens the cell's editor; the rest is typed into it.
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    std::string Celula(int linha) { return janela_->Grade()->SS().TextRC(linha, 2); }
    std::string Campo(db::Tabela& t, const char* nome) {
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(S().FonteAtual)});
        return t.Campo(nome).ComoTexto();
    }
    void DuploClique(int linha) {
        Vai(linha);
        QRect r = janela_->Grade()->RetanguloCelula(linha, 2);
        QVERIFY(r.isValid());
        QTest::mouseDClick(janela_->Grade()->Visao()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::qWait(20);
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
        CadastroEmp::DefineAbridorEndereco({});
        CadastroEmp::DefineSeletorUF({});
    }

    void EdicaoPeloTecladoGravadaAoFechar() {
        Abre();
        QCOMPARE(janela_->Nivel(), 1);
        Digita(2, "abcdefg");
        QCOMPARE(Celula(2), std::string("ABCDE"));
        Digita(4, "Nova Razao");
        QCOMPARE(S().NomeEmpresa, std::string("Nova Razao"));
        QVERIFY(Campo(*S().TabEmpresas, "Nome") != "Nova Razao");  // only when the window closes
        Digita(LINHA_PARTICIPANTE, "s");
        QCOMPARE(Celula(LINHA_PARTICIPANTE), std::string("Sim"));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Campo(*S().TabEmpresas, "CódigoLivre"), std::string("ABCDE"));
        QCOMPARE(Campo(*S().TabEmpresas, "Nome"), std::string("Nova Razao"));
        QCOMPARE(Campo(*S().TabFontes, "PossuiParticipante"), std::string("S"));
        QVERIFY(S().PossuiParticipante);
        QCOMPARE(S().LinhaPorFormulario[ID_CADASTRO_EMPRESA], long(LINHA_PARTICIPANTE));
    }

    void ConsultaNaoGrava() {
        S().DireitosUsuario[ID_CADASTRO_EMPRESA - 1] = 'C';
        const std::string antes = Campo(*S().TabEmpresas, "CódigoLivre");
        Abre();
        QCOMPARE(janela_->Nivel(), 2);
        Vai(2);
        QTest::keyClicks(janela_->Grade()->Visao(), "xyz");
        if (QWidget* e = janela_->Grade()->EditorAtivo()) QTest::keyClick(e, Qt::Key_Return);
        DuploClique(LINHA_PARTICIPANTE);
        QVERIFY(!janela_->Alterado());
        janela_->close();
        QCOMPARE(Campo(*S().TabEmpresas, "CódigoLivre"), antes);
    }

    void DataInvalidaMantemOValorEColuna1NaoSeEdita() {
        Abre();
        Digita(LINHA_DATA_REGISTRO, "15032024");
        QCOMPARE(Celula(LINHA_DATA_REGISTRO), std::string("15/03/2024"));
        Digita(LINHA_DATA_REGISTRO, "31022024");
        QVERIFY(demo_->mensagens.Mostrou(215));
        QCOMPARE(Celula(LINHA_DATA_REGISTRO), std::string("15/03/2024"));
        Digita(LINHA_LIVRO, "12x");
        QCOMPARE(Celula(LINHA_LIVRO).find('x'), std::string::npos);
        janela_->Grade()->SetActiveCell(5, 1);
        QVERIFY(!janela_->Grade()->StartEdit(false, false, true));
        // Esc while a cell is being edited does not close the window
        Vai(5);
        QTest::keyClicks(janela_->Grade()->Visao(), "Rua");
        QVERIFY(janela_->Grade()->EmEdicao());
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Escape);
        QVERIFY(janela_->isVisible());
        janela_->close();
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Campo(*S().TabFontes, "DataRegistro"), std::to_string(DataSerialTeste()));
    }

    // A CEP the row refuses, left by the Down arrow: the refusal says why, and the cursor stays on
    // the CEP with the edit open on the text typed, so the corrected CEP typed next lands there and
    // not in "Cidade" below it. The next Down then moves on.
    void CepRecusadoPelaSetaFicaNoCep() {
        Abre();
        const std::string cidade = Celula(LINHA_CEP + 1);
        Vai(LINHA_CEP);
        QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("3"));
        QTest::keyClicks(janela_->Grade()->EditorAtivo(), QStringLiteral("013"));
        demo_->mensagens.Limpa();
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Down);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5595});
        QCOMPARE(QString::fromStdString(demo_->mensagens.chamadas[0].texto),
                 QStringLiteral("CEP não aceito: \"3013\". Digite os seus 8 dígitos, com ou sem o hífen (36010-010); um "
                                "código postal com letras, de até 8 caracteres, só de um participante de outro país "
                                "(\"Código do País\" que não o 01058 do Brasil); o campo ficou como estava."));
        int linha = 0, coluna = 0;
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, LINHA_CEP);
        QVERIFY(janela_->Grade()->EmEdicao());
        QCOMPARE(janela_->Grade()->EditorAtivo()->text(), QStringLiteral("3013"));
        QTest::keyClicks(janela_->Grade()->EditorAtivo(), QStringLiteral("0010"));
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Down);
        QCOMPARE(Celula(LINHA_CEP), std::string("30130010"));
        QCOMPARE(Celula(LINHA_CEP + 1), cidade);
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, LINHA_CEP + 1);
        janela_->close();
        QCOMPARE(Campo(*S().TabEmpresas, "CEP"), std::string("30130010"));
    }

    // "3013" typed into the CEP and left by Ctrl+End or Ctrl+Home (Shift or not): the CEP's rule
    // judges it (5595) and the cursor stays on the CEP with the text, never on the last row, whose
    // Sim/Não rule would store "Não" as the CEP; mended, the same key stores the CEP and moves on.
    // In an edit in place (F2) the keys go to the ends of the text and nothing is judged until
    // Enter, by the CEP's rule.
    void CepDeixadoPorCtrlInicioOuFimJulgadoPeloCep_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("noLugar");
        for (bool noLugar : {false, true})
            for (bool shift : {false, true})
                for (Qt::Key k : {Qt::Key_End, Qt::Key_Home}) {
                    const Qt::KeyboardModifiers m = Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier);
                    const QString nome = QString(noLugar ? "F2 " : "digitada ") + (shift ? "Ctrl+Shift+" : "Ctrl+") +
                                         (k == Qt::Key_End ? "End" : "Home");
                    QTest::newRow(nome.toUtf8().constData()) << int(k) << int(m) << noLugar;
                }
    }
    void CepDeixadoPorCtrlInicioOuFimJulgadoPeloCep() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, noLugar);
        const auto k = Qt::Key(tecla);
        const auto m = Qt::KeyboardModifiers(modificadores);
        const std::string cepGravado = Campo(*S().TabEmpresas, "CEP");
        Abre();
        const std::string cep = Celula(LINHA_CEP), auxiliar = Celula(LINHA_AUXILIAR), nome = Celula(2);
        Vai(LINHA_CEP);
        GradePlanilha* g = janela_->Grade();
        if (noLugar) {
            QTest::keyClick(g->Visao(), Qt::Key_F2);
            QVERIFY(g->EmEdicao());
            g->EditorAtivo()->selectAll();
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("3013"));
        } else {
            QTest::keyClicks(g->Visao(), QStringLiteral("3"));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("013"));
        }
        g->EditorAtivo()->setCursorPosition(2);
        demo_->mensagens.Limpa();
        QTest::keyClick(g->EditorAtivo(), k, m);
        int linha = 0, coluna = 0;
        g->GetActiveCell(linha, coluna);
        QCOMPARE(linha, LINHA_CEP);
        QVERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), QStringLiteral("3013"));
        if (noLugar) {
            QVERIFY(demo_->mensagens.Numeros().empty());
            QCOMPARE(g->EditorAtivo()->cursorPosition(), k == Qt::Key_Home ? 0 : 4);
            QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5595});
            QVERIFY(!g->EmEdicao());
            QCOMPARE(Celula(LINHA_CEP), cep);
        } else {
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5595});
            QCOMPARE(QString::fromStdString(demo_->mensagens.chamadas[0].texto),
                     QStringLiteral("CEP não aceito: \"3013\". Digite os seus 8 dígitos, com ou sem o hífen (36010-010); "
                                    "um código postal com letras, de até 8 caracteres, só de um participante de outro "
                                    "país (\"Código do País\" que não o 01058 do Brasil); o campo ficou como estava."));
            QCOMPARE(Celula(LINHA_CEP), cep);
            QTRY_VERIFY(g->EditorAtivo() && g->EditorAtivo()->hasFocus());
            g->EditorAtivo()->end(false);
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("0010"));
            QTest::keyClick(g->EditorAtivo(), k, m);
            QVERIFY(!g->EmEdicao());
            QCOMPARE(Celula(LINHA_CEP), std::string("30130010"));
        }
        QCOMPARE(Celula(LINHA_AUXILIAR), auxiliar);
        QCOMPARE(Celula(2), nome);
        janela_->close();
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Campo(*S().TabEmpresas, "CEP"), noLugar ? cepGravado : std::string("30130010"));
    }

    // A chord no control of the register answers types nothing into the cell: "BH" and Alt+Q stay
    // "BH". A date with a letter in it is refused with 215 (it became another date without a word).
    void AtalhoNaoDigitaEDataComLetraERecusada() {
        Abre();
        Vai(10);  // Cidade
        QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("B"));
        QTest::keyClicks(janela_->Grade()->EditorAtivo(), QStringLiteral("H"));
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(janela_->Grade()->EditorAtivo()->text(), QStringLiteral("BH"));
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(Celula(10), std::string("BH"));
        Digita(LINHA_DATA_REGISTRO, "15032024");
        for (const char* data : {"1o/05/2025", "abc"}) {
            demo_->mensagens.Limpa();
            Digita(LINHA_DATA_REGISTRO, QString::fromUtf8(data));
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{215});
            QCOMPARE(demo_->mensagens.chamadas[0].texto, std::string("Data inválida."));
            QCOMPARE(Celula(LINHA_DATA_REGISTRO), std::string("15/03/2024"));
        }
        janela_->close();
        QCOMPARE(Campo(*S().TabFontes, "DataRegistro"), std::to_string(DataSerialTeste()));
    }

    void EnderecosAbertosComoUrlVerificada() {
        std::vector<QUrl> abertos;
        CadastroEmp::DefineAbridorEndereco([&](const QUrl& u) { abertos.push_back(u); });
        Abre();
        Digita(LINHA_INTERNET, "www.ledra.com.br");
        Digita(LINHA_EMAIL, "contato@ledra.com.br");
        DuploClique(LINHA_INTERNET);
        DuploClique(LINHA_EMAIL);
        Digita(LINHA_INTERNET, "file:///etc/passwd");
        DuploClique(LINHA_INTERNET);
        QCOMPARE(int(abertos.size()), 2);
        QCOMPARE(abertos[0].toString(), QStringLiteral("http://www.ledra.com.br"));
        QCOMPARE(abertos[1].toString(), QStringLiteral("mailto:contato@ledra.com.br"));
    }

    void FalhaAoGravarFicaOuSaiSemAsEdicoes() {
        const std::string nomeGravado = Campo(*S().TabEmpresas, "Nome");
        Abre();
        Digita(4, "Nome Que Falha");
        QCOMPARE(S().NomeEmpresa, std::string("Nome Que Falha"));
        S().TabFontes->Fecha();  // the save of the parameters fails
        demo_->mensagens.respostas = {RespostaSim, RespostaNao};
        janela_->close();
        QVERIFY(janela_->isVisible());  // stays with the edits
        QVERIFY(!demo_->mensagens.chamadas.empty());
        QCOMPARE(demo_->mensagens.chamadas.back().numero, 5001);
        QCOMPARE(Celula(4), std::string("Nome Que Falha"));
        janela_->close();
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Campo(*S().TabEmpresas, "Nome"), nomeGravado);
        QCOMPARE(S().NomeEmpresa, nomeGravado);
    }

    void DigitarNaUFAbreOSeletorECaixaPeloTecladoNumerico() {
        int chamadas = 0;
        CadastroEmp::DefineSeletorUF([&](Sessao&, const std::string&, QWidget*) {
            ++chamadas;
            return std::string("BA - Bahia");
        });
        Abre();
        Vai(LINHA_UF);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_X);
        QTest::qWait(20);
        QCOMPARE(chamadas, 1);
        QVERIFY(!janela_->Grade()->EmEdicao());
        QCOMPARE(Celula(LINHA_UF), std::string("BA - Bahia"));
        DuploClique(LINHA_UF);
        QCOMPARE(chamadas, 2);  // one picker per double click, no edit after it
        Digita(4, "empresa exemplo");
        Vai(4);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(Celula(4), std::string("EMPRESA EXEMPLO"));
        QCOMPARE(S().NomeEmpresa, std::string("EMPRESA EXEMPLO"));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(Celula(4), std::string("empresa exemplo"));
        janela_->close();
        QCOMPARE(Campo(*S().TabEmpresas, "UF"), std::string("BA"));
        QCOMPARE(Campo(*S().TabEmpresas, "Nome"), std::string("empresa exemplo"));
    }

private:
    static long DataSerialTeste();
};

#include "core/Datas.h"
long TesteCadastroEmp::DataSerialTeste() { return DataSerial("15/03/2024"); }

QTEST_MAIN(TesteCadastroEmp)
#include "cadastro_emp_test.moc"
