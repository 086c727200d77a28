// An item view's cell being edited (a list, a table or a tree whose items are typed into) keeps its
// editor open, its text whole, while the focus is only lent, as the report grid's cell does: the
// menu bar taking the keys (Alt+letter, then Esc out of the menu and of the bar), a pop-up menu, a
// tool of the program with a window of its own closed with Esc, a box of the program over the
// window (also one closed before the window system's word of its activation came, which then
// hands the focus to the box no longer shown), another program the person goes to and comes back from. The keys typed once the focus is
// back go on after what was typed. The focus going to another window of the program is the person
// leaving: the edit ends as Enter ends it (what was typed is kept in the item).
//
// Then every item view of the program whose items are edited, each as a person types into it and
// goes to another program and back before the last key: the chart model's accounts (where "1.01"
// typed, another program and back, then "2" became account 2), a batch's entries, the grouping's
// sources and the directives' folders. What was typed before and after is what the item keeps.
//
// A chord of Alt alone types nothing into an item and goes on to its window; a key the window
// holds as its own ends the item's edit first, as Enter would: stored, the key acts (Alt+F closes
// the chart's properties and the grouping window with the item typed); refused, the edit stays
// open with its text and the window as it was.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/GradeLancamentos.h"
#include "entries/ui/EditarLance.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "maintenance/ui/pcsAgrupar.h"
#include "models/ui/ModeloGrafico.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/TeclasDaJanela.h"
#include "registry/ui/frmDiretivas.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// The editor open in the view, null when none.
QLineEdit* Editor(QAbstractItemView* v) {
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// The program's windows lose the activation to another program, then `janela` gets it back.
void OutroPrograma(QWidget* janela) {
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!QApplication::focusWidget());
    QApplication::setActiveWindow(janela);
}

// A window that notes the keys that reach it and closes on Alt+F, a key of its own.
class JanelaComAltF : public QDialog {
public:
    std::vector<QKeyCombination> ouvidas;
    JanelaComAltF() { TeclasProprias(this, {Qt::ALT | Qt::Key_F}); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        ouvidas.push_back(e->keyCombination());
        if (e->keyCombination() == (Qt::ALT | Qt::Key_F)) {
            close();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// A list whose window refuses an item typed "x" at the end of its edit (as a batch refuses an
// entry's value): the edit stays open with the text.
class ListaComRegra : public QTableWidget, public EdicaoDeItensComRegra {
public:
    using QTableWidget::QTableWidget;
    bool EncerraEdicaoDeItem() override {
        if (QLineEdit* e = Editor(this); e && e->text() == QStringLiteral("x")) return false;
        EncerraEdicaoDaVisao(this);
        return true;
    }
};

}  // namespace

class TesteEdicaoDeItens : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // The item view `v` typed into as a person types: `antes` (its first key opens the editor),
    // another program and back, then `depois`; the editor still open with both, Enter ends it.
    // False (with the failure recorded) when the editor did not stay open.
    bool DigitaComOutroPrograma(QAbstractItemView* v, const QString& antes, const QString& depois) {
        QPointer<QLineEdit> editor = Editor(v);
        if (!editor) {
            QTest::keyClicks(v, antes.left(1));
            editor = Editor(v);
            if (!editor) {
                QTest::qFail("o editor não abriu", __FILE__, __LINE__);
                return false;
            }
            QTest::keyClicks(editor, antes.mid(1));
        } else {
            editor->selectAll();
            QTest::keyClicks(editor, antes);
        }
        // the keys are the editor's as the person leaves: a window not active would lend nothing
        if (!QTest::qWaitFor([&] { return editor && QApplication::focusWidget() == editor; })) {
            QTest::qFail("as teclas não estavam no editor da célula", __FILE__, __LINE__);
            return false;
        }
        OutroPrograma(v->window());
        if (!QTest::qWaitFor([&] { return editor && QApplication::focusWidget() == editor; })) {
            QTest::qFail("as teclas não voltaram ao editor da célula", __FILE__, __LINE__);
            return false;
        }
        QTest::keyClicks(editor, depois);
        if (editor->text() != antes + depois) {
            QTest::qFail(qPrintable(QStringLiteral("o editor tem \"%1\"").arg(editor->text())), __FILE__, __LINE__);
            return false;
        }
        QTest::keyClick(editor, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return !Editor(v); })) {
            QTest::qFail("Enter não encerrou a edição", __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // A batch of the active month whose entries have no split.
    int LoteSemDivisao() {
        if (!LocalizaLancamento(S(), 3, 0, S().MesAtual, 0, -1, true)) return -1;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        namespace L = db::campos::Lancamentos;
        for (; !t.Eof() && t.Campo(L::Mes).ComoLong() == S().MesAtual; t.MoveNext())
            if (t.Campo(L::CentroDebi).ComoTexto() != "S" && t.Campo(L::CentroCred).ComoTexto() != "S" &&
                t.Campo(L::Deletado).ComoTexto() != "S")
                return static_cast<int>(t.Campo(L::Lote).ComoLong());
        return -1;
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(3, 60); }
    void cleanup() { demo_.reset(); }

    void FocoEmprestadoNaoEncerraAEdicao_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("saida");
        QTest::newRow("menu bar by Alt+letter") << QStringLiteral("barra") << false;
        QTest::newRow("popup menu") << QStringLiteral("popup") << false;
        QTest::newRow("the program's own tool") << QStringLiteral("ferramenta") << false;
        QTest::newRow("a box of the program") << QStringLiteral("caixa") << false;
        QTest::newRow("a box closed before its activation came") << QStringLiteral("caixa fechada") << false;
        QTest::newRow("another program") << QStringLiteral("outro programa") << false;
        QTest::newRow("another window") << QStringLiteral("outra") << true;
    }
    void FocoEmprestadoNaoEncerraAEdicao() {
        QFETCH(QString, caminho);
        QFETCH(bool, saida);
        QMainWindow principal;
        QMenu* selecao = principal.menuBar()->addMenu(QStringLiteral("&Seleção"));
        selecao->addAction(QStringLiteral("&Fim"));
        auto* lista = new QTableWidget(4, 2);
        MantemEdicaoDeItens(lista);
        principal.setCentralWidget(lista);
        principal.resize(600, 400);
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        lista->setFocus();
        lista->setCurrentCell(0, 0);
        QTest::keyClick(lista, '1');
        QPointer<QLineEdit> editor = Editor(lista);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral(".01"));

        if (caminho == QStringLiteral("barra")) {
            QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(selecao));
            QVERIFY(principal.menuBar()->hasFocus());
            QTest::keyClick(selecao, Qt::Key_Escape);
            QTest::keyClick(principal.menuBar(), Qt::Key_Escape);
        } else if (caminho == QStringLiteral("popup")) {
            QMenu menu(lista);
            menu.addAction(QStringLiteral("Copiar"));
            menu.popup(lista->mapToGlobal(QPoint(40, 40)));
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(&menu));
            QTest::keyClick(&menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu.isVisible());
        } else if (caminho == QStringLiteral("outro programa")) {
            OutroPrograma(&principal);
        } else if (caminho == QStringLiteral("caixa")) {
            QDialog caixa(&principal);
            auto* campo = new QLineEdit(&caixa);
            bool tomou = false;
            QTimer::singleShot(0, &caixa, [&] {
                tomou = QTest::qWaitFor([&] { return campo->hasFocus(); });
                caixa.reject();
            });
            caixa.exec();
            QVERIFY(tomou);  // the box had the keys
            principal.activateWindow();  // the window system gives the activation back
        } else if (caminho == QStringLiteral("caixa fechada")) {
            // Esc typed at once closes the box before the window system's word of its activation
            // is handled (a loaded machine): that word comes after, and the focus reaches the box
            // no longer shown
            QDialog caixa(&principal);
            new QLineEdit(&caixa);
            QTimer::singleShot(0, &caixa, [&] { caixa.reject(); });
            caixa.exec();
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &caixa);
            QVERIFY(!caixa.isVisible());
            principal.activateWindow();  // the window system gives the activation back
        } else {
            QDialog janela(&principal, Qt::Tool);
            new QLineEdit(&janela);
            if (caminho == QStringLiteral("ferramenta")) MarcaFerramentaPropria(&janela);
            EmprestaFocoAFerramenta(&janela);
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QTRY_VERIFY(janela.isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!janela.isVisible());
            if (saida) principal.activateWindow();  // the window system gives the activation back
        }

        if (saida) {
            QTRY_VERIFY(!Editor(lista));
            QCOMPARE(lista->item(0, 0)->text(), QStringLiteral("1.01"));
            return;
        }
        QTRY_VERIFY(editor && QApplication::focusWidget() == editor);
        QVERIFY(Editor(lista) == editor);
        QTest::keyClicks(editor, QStringLiteral(".2"));
        QCOMPARE(editor->text(), QStringLiteral("1.01.2"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!Editor(lista));
        QCOMPARE(lista->item(0, 0)->text(), QStringLiteral("1.01.2"));
    }

    void ChordDeAltDoItemVaiAJanela_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("Alt+Q, no key of the window's") << QStringLiteral("12") << int(Qt::Key_Q) << false;
        QTest::newRow("Alt+F, the item stored") << QStringLiteral("12") << int(Qt::Key_F) << true;
        QTest::newRow("Alt+F, the item refused") << QStringLiteral("x") << int(Qt::Key_F) << false;
    }
    void ChordDeAltDoItemVaiAJanela() {
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(bool, fecha);
        JanelaComAltF janela;
        auto* lista = new ListaComRegra(2, 2);
        lista->setItem(0, 0, new QTableWidgetItem);
        MantemEdicaoDeItens(lista);
        (new QVBoxLayout(&janela))->addWidget(lista);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        lista->setFocus();
        lista->setCurrentCell(0, 0);
        QTest::keyClicks(lista, digitado.left(1));
        QPointer<QLineEdit> editor = Editor(lista);
        QVERIFY(editor);
        QTest::keyClicks(editor, digitado.mid(1));
        QTest::keyClick(editor, static_cast<Qt::Key>(tecla), Qt::AltModifier);
        const auto ouvida = std::count(janela.ouvidas.begin(), janela.ouvidas.end(), Qt::ALT | static_cast<Qt::Key>(tecla));
        if (fecha) {
            QVERIFY(!janela.isVisible());
            QVERIFY(!Editor(lista));
            QCOMPARE(lista->item(0, 0)->text(), digitado);
            return;
        }
        QVERIFY(janela.isVisible());
        QVERIFY(editor && Editor(lista) == editor);
        QCOMPARE(editor->text(), digitado);
        QCOMPARE(ouvida, tecla == Qt::Key_Q ? 1 : 0);  // a refused item keeps the window's key
    }

    // Alt+F from an account being typed in the chart's properties closes them with the account
    // ended as Enter ends it.
    void AltFDaContaEmEdicaoFechaOGrafico() {
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        frmGrafico d(j->Motor(), j.get());
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* abas = d.findChild<QTabWidget*>("ssTab");
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());  // "Contas"
        QTableWidget* g = d.Grade();
        g->setFocus();
        g->setCurrentCell(2, 0);
        QTest::keyClicks(g, QStringLiteral("9"));
        QLineEdit* editor = Editor(g);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("99"));
        QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
        QVERIFY(!d.isVisible());
        QCOMPARE(g->item(2, 0)->text(), QStringLiteral("999"));
        QCOMPARE(d.Propriedades().Grade[3][0], std::string("999"));
        j->Motor().Acesso = 2;  // nothing to ask at the close
    }

    // Alt+F from a source being typed in the grouping window closes it with the cell ended.
    void AltFDaFonteEmEdicaoFechaOAgrupamento() {
        pcsAgrupar j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTableWidget* g = j.Grade();
        g->setFocus();
        g->setCurrentCell(1, 0);
        QTest::keyClicks(g, QStringLiteral("1"));
        QLineEdit* editor = Editor(g);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("2"));
        QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
        QVERIFY(!j.isVisible());
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("12"));
    }

    // The chart model's accounts (its properties, tab "Contas"): an account number typed but its
    // last digit, another program and back, the last digit: the account and its description.
    void ContasDoGrafico() {
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        std::string conta, descricao;
        {
            db::Tabela& plano = *S().Fonte.TabPlano;
            plano.Index("Conta");
            for (plano.MoveFirst(); !plano.Eof() && conta.empty(); plano.MoveNext())
                if (plano.Campo(db::campos::Plano::Tipo).ComoTexto() == "A") {
                    conta = plano.Campo(db::campos::Plano::Conta).ComoTexto();
                    descricao = QString::fromStdString(plano.Campo(db::campos::Plano::Descricao).ComoTexto())
                                    .trimmed()
                                    .toStdString();
                }
        }
        QVERIFY(conta.size() > 1);
        bool feito = false;
        QString linha;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmGrafico*>(QApplication::activeModalWidget());
            QVERIFY(d);
            teste::FechaAoSair fecha{d};
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* abas = d->findChild<QTabWidget*>("ssTab");
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());  // "Contas"
            QTableWidget* g = d->Grade();
            g->setFocus();
            g->setCurrentCell(0, 0);
            const QString digitada = QString::fromStdString(conta);
            if (!DigitaComOutroPrograma(g, digitada.chopped(1), digitada.right(1))) return;
            linha = g->item(0, 0)->text() + QStringLiteral(": ") + g->item(0, 1)->text();
            feito = true;
            d->Fechar();
        });
        j->Ferramenta("ID_03")->trigger();
        j->Motor().Acesso = 2;  // nothing to ask at the close
        QVERIFY(feito);
        QCOMPARE(linha, QString::fromStdString(conta + ": " + descricao));
    }

    // A batch's entries in edit mode: a value typed over a line's value, another program and back
    // before its last digit; the entry takes the whole value.
    void LancamentosDoLote() {
        const int lote = LoteSemDivisao();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        for (int i = 0; i < 500 && janela.Grade().Vazia(); ++i) QTest::qWait(10);
        grade::GradeLancamentos& g = janela.Grade();
        long linha = 0;
        for (long r = 1; r <= g.LinhasPagina(1) && !linha; ++r)
            if (!g.Linha(1, r).Dividida() && !g.Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        const long registro = g.Linha(1, linha).Registro;
        janela.Ferramenta(QStringLiteral("ID_04"));  // edit mode
        QVERIFY(janela.ModoEdicao());
        QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
        if (S().Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Contabilizado).ComoTexto() == "S") {
            janela.Visao()->PosicionaCelula(linha, 9);
            janela.Visao()->selectRow(static_cast<int>(linha - 1));
            janela.Ferramenta(QStringLiteral("ID_06"));  // unposted, so that it may be changed
        }
        VisaoLancamentos* v = janela.Visao();
        v->setFocus();
        v->PosicionaCelula(linha, 9);  // the value
        QVERIFY(DigitaComOutroPrograma(v, QStringLiteral("1234,5"), QStringLiteral("6")));
        QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
        QCOMPARE(S().Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Valor).ComoDouble(), 1234.56);
        janela.close();
    }

    // The grouping's sources: a company number typed into a cell.
    void FontesDoAgrupamento() {
        pcsAgrupar j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTableWidget* g = j.Grade();
        g->setFocus();
        g->setCurrentCell(0, 0);
        QVERIFY(DigitaComOutroPrograma(g, QStringLiteral("12"), QStringLiteral("3")));
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("123"));
        j.close();
    }

    // The directives' folders: one typed in place (F2).
    void PastasDasDiretivas() {
        frmDiretivas j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTreeWidget* arvore = j.Arvore();
        arvore->setFocus();
        arvore->setCurrentItem(j.NoPasta(3));
        QTest::keyClick(arvore, Qt::Key_F2);
        QTRY_VERIFY(Editor(arvore));
        QVERIFY(DigitaComOutroPrograma(arvore, QStringLiteral("/tmp/demonstrativo"), QStringLiteral("s")));
        QCOMPARE(j.NoPasta(3)->text(0), QStringLiteral("/tmp/demonstrativos"));
        j.reject();
    }
};

QTEST_MAIN(TesteEdicaoDeItens)
#include "edicao_de_itens_test.moc"
