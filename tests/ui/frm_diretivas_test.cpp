// Directives and restrictions driven with the keyboard on the demo data root: a digit typed into
// a box swaps with the box that held it, Ok from the keyboard judges the box being typed in
// before storing, a folder chosen with the picker or typed in place is stored with its final
// separator; Cancel stores nothing; consultation cannot store.
#include "data/CamposTabelas.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/ui/frmDiretivas.h"
#include "support/JanelaTeste.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteFrmDiretivas : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<frmDiretivas> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<frmDiretivas>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    std::string Grupos() {
        S().TabFontes->Index("PrimaryKey");
        S().TabFontes->Seek("=", {db::Valor(S().FonteAtual)});
        return S().TabFontes->Campo(campos::Fontes::Grupos).ComoTexto();
    }
    void Digita(QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        QTRY_VERIFY(caixa->hasFocus());
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
        frmDiretivas::DefineSeletorPasta({});
    }

    void DigitosPastaELinhasGravadosNoOk() {
        Abre();
        janela_->Abas()->setCurrentIndex(1);
        QCOMPARE(janela_->CaixaLinhas()->text(), QStringLiteral("8.000"));
        // 9 into the asset box while the expense box holds it: the two swap.
        Digita(janela_->CaixaGrupo(4), "9");
        QTest::keyClick(janela_->CaixaGrupo(4), Qt::Key_Return);
        Digita(janela_->CaixaGrupo(1), "9");
        QTest::keyClick(janela_->CaixaGrupo(1), Qt::Key_Return);
        QCOMPARE(janela_->CaixaGrupo(1)->text(), QStringLiteral("9"));
        QCOMPARE(janela_->CaixaGrupo(4)->text(), QStringLiteral("1"));
        // A letter brings the old digit back.
        Digita(janela_->CaixaGrupo(2), "x");
        QTest::keyClick(janela_->CaixaGrupo(2), Qt::Key_Tab);
        QCOMPARE(janela_->CaixaGrupo(2)->text(), QStringLiteral("2"));
        Digita(janela_->CaixaLinhas(), "12000");
        QTest::keyClick(janela_->CaixaLinhas(), Qt::Key_Tab);
        QCOMPARE(janela_->CaixaLinhas()->text(), QStringLiteral("12.000"));
        Digita(janela_->CaixaLinhas(), "99999");
        QTest::keyClick(janela_->CaixaLinhas(), Qt::Key_Tab);
        QCOMPARE(janela_->CaixaLinhas()->text(), QStringLiteral("12.000"));

        // A folder from the picker and one typed in place (F2) without its separator.
        janela_->Abas()->setCurrentIndex(0);
        frmDiretivas::DefineSeletorPasta([](Sessao&, QWidget*) { return std::string("/tmp/colunas/"); });
        QTreeWidget* arvore = janela_->Arvore();
        arvore->setFocus();
        arvore->setCurrentItem(janela_->NoPasta(2));
        QTest::keyClick(arvore, Qt::Key_F3);
        QCOMPARE(janela_->NoPasta(2)->text(0), QStringLiteral("/tmp/colunas/"));
        arvore->setCurrentItem(janela_->NoPasta(3));
        QTest::keyClick(arvore, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = arvore->findChild<QLineEdit*>()) != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "/tmp/demonstrativos");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(janela_->NoPasta(3)->text(0), QStringLiteral("/tmp/demonstrativos"));

        // Ok from the keyboard while a digit box still holds a repeated digit: judged first.
        janela_->Abas()->setCurrentIndex(1);
        Digita(janela_->CaixaGrupo(3), "2");
        QTest::keyClick(janela_->CaixaGrupo(3), Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(Grupos(), std::string("9321"));
        QCOMPARE(S().MaxLinhasRelatorio, 12000);
        const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
        QCOMPARE(S().PreferenciasUsuario[3], std::string("/tmp/colunas/"));
        QCOMPARE(S().PreferenciasUsuario[4], "/tmp/demonstrativos" + sep);
    }

    // A folder typed with an emoji (which the preference file, in Windows-1252, would keep as "?")
    // is refused by Ok in its box: the message names the group and the character, the window
    // stays with the folder as typed and selected, nothing is stored; corrected, it is.
    void PastaComEmojiRecusadaNaSuaCaixa() {
        const std::filesystem::path arquivo = ArquivoPreferencias(S());
        GravaPreferencias(S());
        const std::string antes = teste::RaizTemporaria::LeBytes(arquivo);
        const auto preferencias = S().PreferenciasUsuario;
        Abre();
        teste::CaixasRespondidas caixas(S(), janela_.get());
        QTreeWidget* arvore = janela_->Arvore();
        arvore->setFocus();
        arvore->setCurrentItem(janela_->NoPasta(1));
        QTest::keyClick(arvore, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = arvore->findChild<QLineEdit*>()) != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "/tmp/textos ");
        // an emoji comes from the system's picker or an input method, not from a key
        QInputMethodEvent emoji;
        emoji.setCommitString(QStringLiteral("😀"));
        QApplication::sendEvent(editor, &emoji);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(janela_->NoPasta(1)->text(0), QStringLiteral("/tmp/textos 😀"));
        const QString recusa = QString::fromStdString(MontaTextoMensagem(5695, "Modelo Texto", "😀"));
        // The person goes on to another group and clicks Ok: the refused folder is shown again,
        // the focus in the tree.
        QTest::keyClick(arvore, Qt::Key_Down);
        QTest::keyClick(arvore, Qt::Key_Down);
        QVERIFY(arvore->currentItem() != janela_->NoPasta(1));
        QTest::mouseClick(janela_->BotaoOk(), Qt::LeftButton);
        QTRY_COMPARE(caixas.textos.size(), 1);
        QCOMPARE(caixas.textos[0], recusa);
        QVERIFY(janela_->isVisible());
        QTRY_VERIFY(arvore->hasFocus());
        QCOMPARE(arvore->currentItem(), janela_->NoPasta(1));
        QCOMPARE(janela_->NoPasta(1)->text(0), QStringLiteral("/tmp/textos 😀"));
        // Ok from the keyboard, from the other tab: back to the folder's tab.
        janela_->Abas()->setCurrentIndex(1);
        QTest::keyClick(janela_->CaixaLinhas(), Qt::Key_K, Qt::AltModifier);
        QTRY_COMPARE(caixas.textos.size(), 2);
        QCOMPARE(caixas.textos[1], recusa);
        QCOMPARE(janela_->Abas()->currentIndex(), 0);
        QTRY_VERIFY(arvore->hasFocus());
        QCOMPARE(arvore->currentItem(), janela_->NoPasta(1));
        QCOMPARE(janela_->NoPasta(1)->text(0), QStringLiteral("/tmp/textos 😀"));
        QVERIFY(S().PreferenciasUsuario == preferencias);
        QCOMPARE(teste::RaizTemporaria::LeBytes(arquivo), antes);

        // The person takes the emoji out (F2, End, Backspace twice) and Ok stores the folder.
        QTest::keyClick(arvore, Qt::Key_F2);
        QTRY_VERIFY((editor = arvore->findChild<QLineEdit*>()) != nullptr && editor->isVisible());
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(janela_->NoPasta(1)->text(0), QStringLiteral("/tmp/textos"));
        QTest::keyClick(arvore, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(caixas.textos.size(), 2);
        const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
        QCOMPARE(S().PreferenciasUsuario[2], "/tmp/textos" + sep);
        QVERIFY(teste::RaizTemporaria::LeBytes(arquivo) != antes);
    }

    void CancelarNaoGrava() {
        const auto antes = S().PreferenciasUsuario;
        Abre();
        janela_->Abas()->setCurrentIndex(1);
        Digita(janela_->CaixaGrupo(1), "5");
        QTest::keyClick(janela_->CaixaGrupo(1), Qt::Key_Tab);
        Digita(janela_->CaixaLinhas(), "9000");
        QTest::keyClick(janela_->CaixaLinhas(), Qt::Key_Escape);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(Grupos(), std::string("1234"));
        QCOMPARE(S().MaxLinhasRelatorio, 8000);
        QVERIFY(S().PreferenciasUsuario == antes);
    }

    void ConsultaSoMostra() {
        S().DireitosUsuario[174 - 1] = 'C';
        Abre();
        QCOMPARE(janela_->Nivel(), 2);
        QVERIFY(!janela_->BotaoOk()->isEnabled());
        QVERIFY(!janela_->CaixaLinhas()->isEnabled());
        QVERIFY(!janela_->CaixaGrupo(1)->isEnabled());
        bool abriu = false;
        frmDiretivas::DefineSeletorPasta([&abriu](Sessao&, QWidget*) {
            abriu = true;
            return std::string("/tmp/x/");
        });
        janela_->Arvore()->setFocus();
        janela_->Arvore()->setCurrentItem(janela_->NoPasta(1));
        QTest::keyClick(janela_->Arvore(), Qt::Key_F3);
        QVERIFY(!abriu);
        janela_->close();
    }
};

QTEST_MAIN(TesteFrmDiretivas)
#include "frm_diretivas_test.moc"
