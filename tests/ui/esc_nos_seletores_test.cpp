// Esc in a picker whose list is a workbook grid, as the person meets it: the picker opened over the
// window that asked for it, the focus in its list, Esc. The picker closes with nothing picked, the
// window that opened it is active again with the keys where they were, and a "q" typed next lands
// there, not in the picker's list. Enter in the list keeps its own road (a pick, or nothing where
// the picker gives Enter no pick), and a cell being typed in still takes Esc as its own.
#include "platform/Sessao.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/TabelasAuxiliares.h"
#include "shell/ui/SelectCodigo.h"
#include "shell/ui/SelectConta.h"
#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/SelectMoeda.h"
#include "shell/ui/SelectPeriodo.h"
#include "shell/ui/SelectUF.h"
#include "shell/ui/SelectVts.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace ledra;
using namespace ledra::ui;

namespace {

// Opens a picker modally over `dono` and answers what it handed back.
using AbreSeletor = std::function<std::string(Sessao&, QWidget* dono)>;

// What Enter in the list does.
enum class Enter { Escolhe, Fica };

// The window the picker is asked from: a box holding the keys, as the batch grid or a card's field.
class Dono : public QMainWindow {
public:
    QLineEdit* campo = new QLineEdit(this);
    Dono() {
        setCentralWidget(campo);
        resize(500, 300);
    }
};

// The grid of the modal window whose table has the keys; else its first grid shown.
GradePlanilha* GradeDoSeletor(QWidget* janela) {
    GradePlanilha* primeira = nullptr;
    for (GradePlanilha* g : janela->findChildren<GradePlanilha*>()) {
        if (!g->isVisible()) continue;
        if (QApplication::focusWidget() == g->Visao()) return g;
        if (!primeira) primeira = g;
    }
    return primeira;
}

}  // namespace

Q_DECLARE_METATYPE(AbreSeletor)
Q_DECLARE_METATYPE(Enter)

class TesteEscNosSeletores : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // Opens the picker over an active window whose box has the keys and runs `passo` on the picker
    // with the focus in its list; answers what the picker handed back and leaves `dono` open.
    std::string Abre(const AbreSeletor& abre, Dono& dono, const std::function<void(QWidget*, QTableView*)>& passo) {
        dono.show();
        dono.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&dono)); }();
        dono.campo->setFocus();
        QCoreApplication::processEvents();
        teste::QuandoModal([&](QWidget* w) {
            const teste::FechaAoSair guarda{qobject_cast<QDialog*>(w)};
            GradePlanilha* g = GradeDoSeletor(w);
            QVERIFY(g);
            // the lists open with the keys in them; the other pickers are given them as a click would
            if (QApplication::focusWidget() != g->Visao()) g->Visao()->setFocus(Qt::MouseFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->Visao()));
            QVERIFY(!g->EmEdicao());
            passo(w, g->Visao());
            if (w->isVisible()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        });
        return abre(S(), &dono);
    }

private slots:
    void initTestCase() {
        InstalaVoltaDoTeclado();
        demo_ = std::make_unique<teste::SessaoDemo>(3);
    }
    void cleanupTestCase() { demo_.reset(); }
    void init() { demo_->mensagens.Limpa(); }

    void EscFechaOSeletorEDevolveAsTeclas_data() {
        QTest::addColumn<AbreSeletor>("abre");
        QTest::addColumn<Enter>("enter");
        const auto linha = [](const char* nome, AbreSeletor abre, Enter enter) { QTest::newRow(nome) << abre << enter; };
        // Seleção > Período de lançamento, Empresa fonte de trabalho, Moeda de trabalho
        linha("período", [](Sessao& s, QWidget* d) { return MostraSelectPeriodo(s, "", d); }, Enter::Escolhe);
        linha("empresa", [](Sessao& s, QWidget* d) { return MostraSelectEmpresa(s, d); }, Enter::Escolhe);
        linha("moeda", [](Sessao& s, QWidget* d) { return MostraSelectMoeda(s, d); }, Enter::Fica);
        // the other pickers whose list is a grid
        linha("código de campo", [](Sessao& s, QWidget* d) { return MostraSelectCodigo(s, "---------", d); },
              Enter::Escolhe);
        linha("conta",
              [](Sessao& s, QWidget* d) {
                  s.RetornoSelecao = "SSNNNS";
                  SeletorContaQt(d).MostraSelectConta(s);
                  return s.RetornoSelecao;
              },
              Enter::Escolhe);
        linha("lote", [](Sessao& s, QWidget* d) { return MostraSelectLote(s, d); }, Enter::Escolhe);
        linha("estado", [](Sessao& s, QWidget* d) { return MostraSelectUF(s, "SP", d); }, Enter::Escolhe);
        linha("tabela auxiliar",
              [](Sessao& s, QWidget* d) {
                  InstalaTabelasReferencia(s);
                  s.TabelaVtsEspecial = true;
                  s.RetornoSelecao = "CNAE6920-6/01";
                  return MostraSelectVts(s, d);
              },
              Enter::Escolhe);
    }
    void EscFechaOSeletorEDevolveAsTeclas() {
        QFETCH(AbreSeletor, abre);
        Dono dono;
        dono.campo->setText(QStringLiteral("40"));
        QPointer<QWidget> seletor;
        bool fechou = false;
        const std::string devolvido = Abre(abre, dono, [&](QWidget* w, QTableView* lista) {
            seletor = w;
            QTest::keyClick(lista, Qt::Key_Down);  // the list takes its keys as before
            QTest::keyClick(lista, Qt::Key_Escape);
            QCoreApplication::processEvents();
            fechou = !w->isVisible();
        });
        QVERIFY(fechou);
        QVERIFY(devolvido.empty());
        QTRY_VERIFY(dono.isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dono.campo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
        QCOMPARE(dono.campo->text(), QStringLiteral("40q"));
    }

    // The picker opens with the keys in its list, given by nobody: the arrows and Enter typed on at
    // once after the command that opened it (a formula's "Códigos") move in the list and pick.
    void AbreComAsTeclasNaLista_data() { EscFechaOSeletorEDevolveAsTeclas_data(); }
    void AbreComAsTeclasNaLista() {
        QFETCH(AbreSeletor, abre);
        Dono dono;
        dono.show();
        dono.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        dono.campo->setFocus();
        QCoreApplication::processEvents();
        bool aberto = false;
        QString foco;
        teste::QuandoModal([&](QWidget* w) {
            const teste::FechaAoSair guarda{qobject_cast<QDialog*>(w)};
            QCoreApplication::processEvents();
            aberto = true;
            GradePlanilha* g = GradeDoSeletor(w);
            QWidget* f = QApplication::focusWidget();
            foco = g && f == g->Visao() ? QStringLiteral("a lista")
                                        : QStringLiteral("%1 \"%2\"").arg(f ? f->metaObject()->className() : "nada",
                                                                          f ? f->objectName() : QString());
        });
        (void)abre(S(), &dono);
        QVERIFY(aberto);
        QCOMPARE(foco, QStringLiteral("a lista"));
    }

    // Enter in the list: the pick where the picker has one (something handed back), nothing where
    // it has none (the picker stays until Esc).
    void EnterSegueComoAntes_data() { EscFechaOSeletorEDevolveAsTeclas_data(); }
    void EnterSegueComoAntes() {
        QFETCH(AbreSeletor, abre);
        QFETCH(Enter, enter);
        Dono dono;
        bool aberto = false;
        const std::string devolvido = Abre(abre, dono, [&](QWidget* w, QTableView* lista) {
            QTest::keyClick(lista, Qt::Key_Return);
            QCoreApplication::processEvents();
            aberto = w->isVisible();
        });
        if (enter == Enter::Escolhe) {
            QVERIFY(!aberto);
            QVERIFY(!devolvido.empty());
        } else {
            QVERIFY(aberto);
            QVERIFY(devolvido.empty());
        }
    }

    // The company picker's Esc is its close button: the code it hands back is cleared too, where
    // its close box keeps it.
    void EscDaEmpresaComoFechar() {
        Dono dono;
        S().IndiceSelecao = 7;
        (void)Abre([](Sessao& s, QWidget* d) { return MostraSelectEmpresa(s, d); }, dono,
                   [](QWidget*, QTableView* lista) { QTest::keyClick(lista, Qt::Key_Escape); });
        QCOMPARE(S().IndiceSelecao, 0);
    }

    // A cell being typed in takes Esc as its own: the edit is dropped and the window stays.
    void EscNaCelulaEmEdicaoSoLargaAEdicao() {
        QDialog janela;
        auto* g = new GradePlanilha(&janela);
        g->resize(300, 200);
        janela.resize(320, 220);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        g->Visao()->setFocus();
        QTest::keyClicks(g->Visao(), QStringLiteral("12"));
        QVERIFY(g->EmEdicao());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(QString::fromStdString(g->SS().TextRC(1, 1)), QString());
        QVERIFY(janela.isVisible());
    }
};

QTEST_MAIN(TesteEscNosSeletores)
#include "esc_nos_seletores_test.moc"
