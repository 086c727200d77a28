// F10, without Shift, Ctrl or Alt, shows the program's calculator over whatever window of the
// program has the keys, the two entry cards included, and the keys go back to the box that had
// them, as it was: its text, caret and selection, what is typed next going on after it. The state
// picker and the calculator keep F10 their own; nothing opens while a run or a save's wait is
// under way, nor while a cell is being typed in a window that leaves every key to the grid then.
#include "data/CamposTabelas.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanFichaJanela.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "maintenance/ui/JanelaManutencao.h"
#include "registry/ui/CadastroCcu.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/LoteFichaFalso.h"
#include "support/SessaoDemoTeste.h"
#include "ui/JanelasDoPrograma.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string_view>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

// What a line box shows: text, caret and selection.
struct Caixa {
    QString texto, selecao;
    int cursor = -1, inicio = -1;
    bool operator==(const Caixa&) const = default;
};
Caixa Estado(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return {};
    return {e->text(), e->selectedText(), e->cursorPosition(), e->selectionStart()};
}
QString Mostra(const Caixa& c) {
    return QStringLiteral("\"%1\" cursor %2, seleção \"%3\" em %4").arg(c.texto).arg(c.cursor).arg(c.selecao).arg(c.inicio);
}

}  // namespace

class TesteCalculadoraF10 : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    teste::DialogoRoteiro dialogo_;
    static constexpr int kLote = 78;
    int calculadoras_ = 0;          // the times F10 asked for the calculator
    QPointer<QWidget> dono_;        // the window it was asked over

    Sessao& S() { return demo_->S(); }

    // F10 in the box that has the keys: the calculator asked `vezes` (0 or 1) over `janela`, and
    // the keys back in that box as it was once the window is active again.
    QString F10(QWidget* janela, int vezes) {
        QWidget* foco = QApplication::focusWidget();
        const Caixa antes = Estado(foco);
        const int n = calculadoras_;
        dono_ = nullptr;
        QTest::keyClick(foco ? foco : janela, Qt::Key_F10);
        if (calculadoras_ != n + vezes) return QStringLiteral("a calculadora veio %1 vez(es)").arg(calculadoras_ - n);
        if (vezes && dono_ != janela) return QStringLiteral("a calculadora não veio sobre a janela");
        janela->activateWindow();  // as the window system does once the calculator is gone
        if (!QTest::qWaitForWindowActive(janela)) return QStringLiteral("a janela não voltou");
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != foco) return QStringLiteral("o foco não voltou ao controle que o tinha");
        if (Estado(foco) != antes) return Mostra(antes) + QStringLiteral(" virou ") + Mostra(Estado(foco));
        return {};
    }

    // In the card's "Documento": "12", F10, then "3": "123".
    QString NoDocumento(LanFichaJanela* f) {
        QTest::mouseClick(f->Documento(), Qt::LeftButton);
        f->Documento()->selectAll();
        QTest::keyClicks(f->Documento(), QStringLiteral("12"));
        if (QApplication::focusWidget() != f->Documento() || f->Documento()->text() != QStringLiteral("12"))
            return QStringLiteral("\"12\" não foi para o documento");
        if (QString falha = F10(f, 1); !falha.isEmpty()) return falha;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        if (f->Documento()->text() != QStringLiteral("123")) return QStringLiteral("digitado depois: ") + f->Documento()->text();
        return {};
    }

    // The program's calculator, as the main window installs it: over its owner, modal, closed with
    // Esc as soon as it is up (installed again after the main window is made).
    void InstalaCalculadora() {
        DefineCalculadora([this](QWidget* dono) {
            ++calculadoras_;
            dono_ = dono;
            QDialog calculadora(dono);
            calculadora.setWindowTitle(QStringLiteral("Calculadora"));
            QTimer::singleShot(20, &calculadora, [&calculadora] { QTest::keyClick(&calculadora, Qt::Key_Escape); });
            calculadora.exec();
        });
    }

private slots:
    void initTestCase() {
        InstalaRegraDasTeclas();
        demo_ = std::make_unique<teste::SessaoDemo>(3);
        S().Dialogo = &dialogo_;
        ConfiguracaoDoUsuario(S()).Opcoes.ContabilizaInsercao = false;
        InstalaCalculadora();
    }
    void cleanupTestCase() {
        DefineCalculadora({});
        demo_.reset();
    }

    void F10EmCadaJanela_data() {
        QTest::addColumn<teste::CriaJanela>("cria");
        QTest::addColumn<int>("vezes");
        teste::CadaJanelaDoPrograma([&](const char* nome, teste::CriaJanela cria) {
            // the state picker, where F10 does nothing, and the calculator itself
            const std::string_view n(nome);
            QTest::newRow(nome) << cria << (n == "SelectUF" || n == "HP" ? 0 : 1);
        });
    }
    void F10EmCadaJanela() {
        QFETCH(teste::CriaJanela, cria);
        QFETCH(int, vezes);
        MDISistema principal(S());
        InstalaCalculadora();
        std::unique_ptr<QWidget> janela(cria(S(), &principal));
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTest::qWait(20);  // the window's first activation
        if (!janela->isVisible()) QSKIP("a janela fecha-se ao abrir sem dados");
        const QString falha = F10(janela.get(), vezes);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        janela.reset();
        principal.UnloadTudo();
    }

    // The insertion card and the companion card beside the main window.
    void F10NasFichas() {
        teste::LoteFichaFalso lote;
        QString falha = QStringLiteral("a ficha não abriu");
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            teste::FechaAoSair fecha{f};
            if (f) falha = NoDocumento(f);
        });
        AbreFichaInsercao(S(), kLote, &lote, nullptr);
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("inserção: ") + falha));

        MDISistema principal(S());
        InstalaCalculadora();
        principal.MostraJanela();
        // an entry the card may change: shown, not posted
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        lote.linhas.clear();
        for (t.MoveFirst(); !t.Eof() && lote.linhas.empty(); t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S") {
                lote.linhas = {static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong())};
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, db::Valor("N"));
                t.Update();
            }
        QVERIFY(!lote.linhas.empty());
        AbreFichaCompanheira(S(), kLote, &lote, &principal);
        QPointer<LanFichaJanela> f = FichaDoLote(kLote);
        QVERIFY(f);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::qWait(20);
        falha = NoDocumento(f);
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("companheira: ") + falha));
        FechaFicha(kLote);
        principal.UnloadTudo();
    }

    // A progress window or the save's waiting window shown: F10 opens nothing; once gone, it does.
    void F10NadaDuranteUmTrabalho() {
        std::unique_ptr<QWidget> janela;
        teste::CadaJanelaDoPrograma([&](const char* nome, teste::CriaJanela cria) {
            if (std::string_view(nome) == "SelectConta") janela.reset(cria(S(), nullptr));
        });
        QVERIFY(janela);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTest::qWait(20);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        const int n = calculadoras_;
        {
            JanelaProgresso progresso(janela.get());
            progresso.show();
            QTest::keyClick(foco, Qt::Key_F10);
            QCOMPARE(calculadoras_, n);
        }
        {
            // a run in a pass of its event pump, its bar in its own window
            struct BarraDaJanela : ProgressoRoteiro {
                QWidget* foco;
                void ProcessaEventos() override { QTest::keyClick(foco, Qt::Key_F10); }
            } barra;
            barra.foco = foco;
            Progresso* antes = S().BarraProgresso;
            S().BarraProgresso = &barra;
            ProcessaEventos(S());
            S().BarraProgresso = antes;
            QCOMPARE(calculadoras_, n);
        }
        {
            // a maintenance run drawing on its window's bar
            struct Manutencao : JanelaManutencao {
                bool Executando() const override { return true; }
                using JanelaManutencao::DesenhaEm;
            };
            QProgressBar barra;
            QTimer::singleShot(0, foco, [foco] { QTest::keyClick(foco, Qt::Key_F10); });
            Manutencao::DesenhaEm(&barra)(50, "");
            QCOMPARE(calculadoras_, n);
        }
        {
            EsperaGravacaoQt espera(janela.get());
            espera.Abre("Aguardando as outras estações.");
            QTest::keyClick(foco, Qt::Key_F10);
            if (QWidget* naEspera = QApplication::focusWidget()) QTest::keyClick(naEspera, Qt::Key_F10);
            QCOMPARE(calculadoras_, n);
            espera.Fecha();
        }
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTest::keyClick(foco, Qt::Key_F10);
        QCOMPARE(calculadoras_, n + 1);
    }

    // The centres register leaves every key to the grid while a cell is typed: F10 there opens
    // nothing; with the edit ended it shows the calculator.
    void F10SoSemEdicaoNoCadastroDeCentros() {
        S().AbertoParaEdicao = true;  // opened by Edição: its cells are typed in
        S().AbertoParaImpressao = false;
        CadastroCcu janela(S(), nullptr);
        janela.setAttribute(Qt::WA_DeleteOnClose, false);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTest::qWait(20);
        GradePlanilha* g = janela.Grade();
        int linha = 1;
        while (linha < g->SS().MaxRow() && g->SS().TextRC(linha, 1).empty()) ++linha;
        g->SetActiveCell(linha, 2);  // a centre's name
        g->SetFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(g->Visao(), 'X');  // the first key opens the cell's editor
        QVERIFY(g->EmEdicao());
        const int n = calculadoras_;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(calculadoras_, n);
        QVERIFY(g->EmEdicao());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_F10);
        QCOMPARE(calculadoras_, n + 1);
    }
};

QTEST_MAIN(TesteCalculadoraF10)
#include "calculadora_f10_test.moc"
