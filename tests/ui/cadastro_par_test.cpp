// The participants registry driven as a person would on the demo data root: an empty table reads
// "Arquivo vazio" until Inserir adds the first participant; values typed into the record grid are
// stored by their field's rule and the list follows the short name; a participant without
// entries answers 1483; consultation changes nothing.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroPar.h"
#include "support/SessaoDemoTeste.h"

#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteCadastroPar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroPar> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<CadastroPar>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void Digita(int linha, const QString& texto) {
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        janela_->Grade()->SetFocus();
        janela_->Grade()->SetActiveCell(linha, 2);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    std::string Gravado(long codigo, int campo) {
        db::Tabela& t = *S().Fonte.TabParticipa;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "(nenhum)" : t.Campo(campo).ComoTexto();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
        CadastroPar::DefineAbreLancamentos({});
    }

    void InsereEDigitaComOTeclado() {
        Abre();
        QCOMPARE(janela_->Grade()->SS().TextRC(1, 2), std::string("Arquivo vazio"));
        QVERIFY(!janela_->Grade()->isEnabled());
        QVERIFY(janela_->BotaoInserir()->isEnabled());
        QVERIFY(!janela_->BotaoLancamentos()->isEnabled());

        demo_->mensagens.respostas.push_back(RespostaSim);  // 82
        QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
        QCOMPARE(janela_->Lista()->model()->rowCount(), 1);
        QVERIFY(janela_->Grade()->isEnabled());
        QVERIFY(janela_->BotaoLancamentos()->isEnabled());
        const long codigo = janela_->CodigoAtual();
        QVERIFY(codigo > 0);
        QCOMPARE(janela_->Grade()->SS().TextRC(3, 2), std::string("< NOVO >"));

        Digita(3, "Fornecedor Alfa");
        QCOMPARE(Gravado(codigo, campos::Participa::Reduzido), std::string("Fornecedor Alfa"));
        QCOMPARE(janela_->Lista()->model()->index(0, 0).data().toString(), QStringLiteral("Fornecedor Alfa"));
        Digita(13, "sp");
        QCOMPARE(Gravado(codigo, campos::Participa::UF), std::string("SP"));
        QCOMPARE(janela_->Grade()->SS().TextRC(13, 2), std::string("SP"));
        Digita(24, "11222333000181");
        QCOMPARE(Gravado(codigo, campos::Participa::CNPJ), std::string("11.222.333/0001-81"));
        // A postal code keeps its leading zero: stored and shown as text.
        Digita(10, "01310100");
        QCOMPARE(Gravado(codigo, campos::Participa::CEP), std::string("01310100"));
        QCOMPARE(janela_->Grade()->SS().TextRC(10, 2), std::string("01310100"));
        // An invalid date: 215, the cell shows the stored (empty) date again.
        demo_->mensagens.Limpa();
        Digita(37, "3102");
        QVERIFY(demo_->mensagens.Mostrou(215));
        QCOMPARE(janela_->Grade()->SS().TextRC(37, 2), std::string(""));
        QCOMPARE(Gravado(codigo, campos::Participa::DataInicial), std::string("0"));

        // No entries for the participant: 1483, nothing opens.
        bool abriu = false;
        CadastroPar::DefineAbreLancamentos([&abriu](Sessao&, QWidget*) { abriu = true; });
        demo_->mensagens.Limpa();
        QTest::mouseClick(janela_->BotaoLancamentos(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(1483));
        QVERIFY(!abriu);
        db::Tabela& l = *S().Fonte.TabLancamentos;
        l.Index("PrimaryKey");
        l.MoveFirst();
        l.Edit();
        l.Define(campos::Lancamentos::Participante, db::Valor(codigo));
        l.Update();
        QTest::mouseClick(janela_->BotaoLancamentos(), Qt::LeftButton);
        QVERIFY(abriu);
        QCOMPARE(S().RetornoSelecao, std::string("Fornecedor Alfa"));

        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
    }

    // Alt+I on a participant's name and at once the next one's free code, as a fast typist does:
    // the button acts a moment after its key. What is typed after the key is the new participant's
    // (its first cell, the free code); the one the cursor was on keeps its name.
    void InserirComOSeguinteDigitadoDeUmaVez() {
        Abre();
        demo_->mensagens.respostaPadrao = RespostaSim;  // 82
        QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
        const long primeiro = janela_->CodigoAtual();
        Digita(3, "Fornecedor Alfa");
        janela_->Grade()->SetActiveCell(3, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        for (QChar c : QStringLiteral("77")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(janela_->Lista()->model()->rowCount(), 2);
        const long segundo = janela_->CodigoAtual();
        QVERIFY(segundo != primeiro);
        QTRY_COMPARE(Gravado(segundo, campos::Participa::DataInclusao), std::string("77"));
        QCOMPARE(Gravado(primeiro, campos::Participa::Reduzido), std::string("Fornecedor Alfa"));
    }

    // A CEP the row refuses, left by the Down arrow or by Tab: the cursor stays on the CEP with the
    // text typed, where the corrected CEP goes; the row below keeps what it had.
    void CepRecusadoPelaTeclaFicaNoCep() {
        Abre();
        demo_->mensagens.respostas.push_back(RespostaSim);  // 82
        QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        const long codigo = janela_->CodigoAtual();
        QVERIFY(codigo > 0);
        for (Qt::Key saida : {Qt::Key_Down, Qt::Key_Tab}) {
            janela_->Grade()->SetFocus();
            janela_->Grade()->SetActiveCell(10, 2);
            QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("3"));
            QTest::keyClicks(janela_->Grade()->EditorAtivo(), QStringLiteral("013"));
            demo_->mensagens.Limpa();
            QTest::keyClick(janela_->Grade()->EditorAtivo(), saida);
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5595});
            int linha = 0, coluna = 0;
            janela_->Grade()->GetActiveCell(linha, coluna);
            QCOMPARE(linha, 10);
            QCOMPARE(coluna, 2);
            QVERIFY(janela_->Grade()->EmEdicao());
            QCOMPARE(janela_->Grade()->EditorAtivo()->text(), QStringLiteral("3013"));
            QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Escape);
        }
        janela_->Grade()->SetActiveCell(10, 2);
        QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("3"));
        QTest::keyClicks(janela_->Grade()->EditorAtivo(), QStringLiteral("0130010"));
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Down);
        QCOMPARE(Gravado(codigo, campos::Participa::CEP), std::string("30130010"));
        QCOMPARE(Gravado(codigo, campos::Participa::Cidade), std::string(""));
        // a date with a letter in it: 215, nothing stored
        demo_->mensagens.Limpa();
        Digita(37, "1o/05/2025");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{215});
        QCOMPARE(Gravado(codigo, campos::Participa::DataInicial), std::string("0"));
    }

    void ConsultaNaoAlteraNada() {
        demo_->mensagens.respostas.push_back(RespostaSim);
        {
            CadastroParticipantes c(S());
            QVERIFY(c.Insere() > 0);
        }
        S().DireitosUsuario[178 - 1] = 'C';
        Abre();
        QCOMPARE(janela_->Nivel(), 2);
        QVERIFY(!janela_->BotaoInserir()->isEnabled());
        QVERIFY(!janela_->BotaoLancamentos()->isEnabled());
        const long codigo = janela_->CodigoAtual();
        janela_->Grade()->SetFocus();
        janela_->Grade()->SetActiveCell(3, 2);
        QTest::keyClicks(janela_->Grade()->Visao(), "xyz");
        if (QWidget* e = janela_->Grade()->EditorAtivo()) QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Gravado(codigo, campos::Participa::Reduzido), std::string("< NOVO >"));
        janela_->close();
    }
};

QTEST_MAIN(TesteCadastroPar)
#include "cadastro_par_test.moc"
