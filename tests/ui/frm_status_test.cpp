// The status board on screen: the tree of the user's defaults, a click and Enter on another model
// file making it the default, and the dead board of a user without defaults.
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/frmStatus.h"
#include "support/RaizTemporaria.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace ledra;
using namespace ledra::ui;
namespace fs = std::filesystem;

// Each test works on a temporary data root and a session prepared on it, with model files on disk
// for the board to list.
class TesteFrmStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::RaizTemporaria> raiz;
    std::unique_ptr<Sessao> s;
    std::string pasta;

    // Clicks a node by its number on the board. The item is scrolled into view first, because its
    // rectangle is in viewport coordinates and is empty for an item not laid out, such as one
    // under a closed parent. The click goes to the viewport, which is what receives the mouse in a
    // tree.
    static void Clica(frmStatus& j, int no) {
        QTreeWidget* a = j.Arvore();
        a->scrollToItem(j.Item(no));
        const QRect r = a->visualItemRect(j.Item(no));
        QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

private slots:
    void init() {
        raiz = std::make_unique<teste::RaizTemporaria>();
        s = std::make_unique<Sessao>();
        raiz->Prepara(*s);
        pasta = (raiz->Dados() / "Modelos").string();
        fs::create_directories(pasta);
        // Two .Blt files and one .Bal: the first kind has another file to switch to, the second
        // only its default.
        for (const char* n : {"Padrao.Blt", "Outro.Blt", "Bal.Bal"}) teste::RaizTemporaria::GravaBytes(fs::path(pasta) / n, "{}");
    }
    void cleanup() {
        // The session goes before the root it was prepared on.
        s.reset();
        raiz.reset();
    }

    void SemPadroesArvoreVazia() {
        frmStatus j(*s);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Quadro de Status"));
        QCOMPARE(j.Arvore()->topLevelItemCount(), 0);
        // With no items the click lands on empty space, and the path box has to stay empty.
        QTest::mouseClick(j.Arvore()->viewport(), Qt::LeftButton);
        QVERIFY(j.Caminho()->text().isEmpty());
    }

    void CliqueEmOutroModeloOTornaPadrao() {
        s->ModeloPadraoUsuario[116] = pasta + "/Padrao.Blt";
        s->ModeloPadraoUsuario[117] = pasta + "/Bal.Bal";
        frmStatus j(*s);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // Both defaults are in the same folder, so they share one top item with a child for each
        // kind.
        QCOMPARE(j.Arvore()->topLevelItemCount(), 1);
        QTreeWidgetItem* topo = j.Arvore()->topLevelItem(0);
        QCOMPARE(topo->text(0), QString::fromStdString(pasta));
        QCOMPARE(topo->childCount(), 2);
        QCOMPARE(topo->child(0)->text(0), QStringLiteral("Modelo Balancete Periódico"));
        QCOMPARE(topo->child(1)->text(0), QStringLiteral("Modelo Balanço Patrimonial"));
        // open the kind, then click its other file
        Clica(j, 1);
        QCOMPARE(j.Caminho()->text(), QString::fromStdString(pasta + "/Padrao.Blt"));
        QVERIFY(j.Item(1)->isExpanded());
        QCOMPARE(j.Item(3)->text(0), QStringLiteral("Outro.Blt"));
        Clica(j, 3);
        QCOMPARE(QString::fromStdString(s->ModeloPadraoUsuario[116]), QString::fromStdString(pasta + "/Outro.Blt"));
        QCOMPARE(j.Caminho()->text(), QString::fromStdString(pasta + "/Outro.Blt"));
        // The default's icon moves with the choice: node 2 loses it and node 3 gets it.
        QCOMPARE(j.Quadro().Nos()[2].icone, IconeModelo);
        QCOMPARE(j.Quadro().Nos()[3].icone, IconeModeloPadrao);
        // Enter on the old default takes it back
        j.Arvore()->setCurrentItem(j.Item(2));
        QTest::keyClick(j.Arvore(), Qt::Key_Return);
        // Enter is taken as a choice in the tree and must not close the window.
        QVERIFY(j.isVisible());
        QCOMPARE(QString::fromStdString(s->ModeloPadraoUsuario[116]), QString::fromStdString(pasta + "/Padrao.Blt"));
    }

    // A model whose name holds a character the preference file (Windows-1252) lacks is not made
    // the default: the message names it and the character, the board and the default stay.
    void ModeloComEmojiNaoViraPadrao() {
        const std::string emoji = "Outro 😀.Blt";
        teste::RaizTemporaria::GravaBytes(fs::path(pasta) / emoji, "{}");
        s->ModeloPadraoUsuario[116] = pasta + "/Padrao.Blt";
        // Declared before the board, so it outlives it.
        ServicoMensagensRoteiro mensagens;
        s->Mensagens = &mensagens;
        frmStatus j(*s);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        Clica(j, 1);
        // The place of the new file depends on how the folder is listed, so its node is looked up
        // by text. It stays -1 when the board does not show the file, and the check below then
        // fails before the click.
        int no = -1;
        for (int i = 0; i < static_cast<int>(j.Quadro().Nos().size()); ++i)
            if (j.Quadro().Nos()[static_cast<size_t>(i)].texto == emoji) no = i;
        QVERIFY(no > 0);
        Clica(j, no);
        // Exactly one message: the refusal is told once and nothing else is reported.
        QCOMPARE(mensagens.Numeros(), std::vector<int>{5697});
        QCOMPARE(QString::fromStdString(mensagens.chamadas[0].texto),
                 QString::fromStdString(MontaTextoMensagem(5697, pasta + "/" + emoji, "😀")));
        QCOMPARE(QString::fromStdString(s->ModeloPadraoUsuario[116]), QString::fromStdString(pasta + "/Padrao.Blt"));
        QCOMPARE(j.Caminho()->text(), QString::fromStdString(pasta + "/Padrao.Blt"));
        QCOMPARE(j.Quadro().Nos()[2].icone, IconeModeloPadrao);
        QCOMPARE(j.Quadro().Nos()[static_cast<size_t>(no)].icone, IconeModelo);
        // The session lives on until cleanup, after this local service is gone, so it must not
        // keep the pointer.
        s->Mensagens = nullptr;
    }
};

QTEST_MAIN(TesteFrmStatus)
#include "frm_status_test.moc"
