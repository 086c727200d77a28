// The diagnosis window in the running program: after a start-up that converts the company's
// journal the notes show once and the diagnosis opens without blocking and runs every check once
// with compaction; a window that refuses to close stops a run before anything is reopened; at
// consultation level nothing can be run. Message boxes are real and answered by clicking.
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "maintenance/ui/frmDiagnostico.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/frmVersao6.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaTeste.h"
#include "support/JanelaTeste.h"
#include "support/ProgramaTeste.h"
#include "support/RaizTemporaria.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <set>

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::teste;
namespace fs = std::filesystem;

namespace {

// A child window with unsaved changes whose question was answered Cancel: it stays open.
class EditorTeimoso : public QWidget {
public:
    // The title is the text the refusal message is later searched for, so the slot and this string
    // must agree.
    EditorTeimoso() { setWindowTitle(QStringLiteral("Editor com alterações")); }
    // Counts close requests, which tells a window that was asked and refused from one that was
    // never asked.
    int pedidos = 0;

protected:
    // Qt closes a widget only if its close event stays accepted, so ignoring it here keeps the
    // window open however often it is asked.
    void closeEvent(QCloseEvent* e) override {
        ++pedidos;
        e->ignore();
    }
};

}  // namespace

// Each slot builds its own root on disk and then starts the program on it. The order is fixed:
// PreparaRaiz first, then JornalAntigo where an old journal is wanted, then Inicia, because the
// conversion under test happens during the start-up. Rights are also settled before Inicia, as
// part of the root.
class TesteFrmDiagnostico : public QObject {
    Q_OBJECT

    std::unique_ptr<RaizTemporaria> raiz;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<MDISistema> janela;
    std::unique_ptr<Respondedor> caixas;
    // The session receives the address of this object in Inicia. It is a plain member, so it
    // outlives the session that cleanup destroys.
    TerminadorTeste fim;

    // Company 7 is the only one created; the rights string and the folder Fonte007 used by the
    // slots refer to that number.
    void PreparaRaiz(const std::string& direitos) {
        raiz = std::make_unique<RaizTemporaria>();
        QVERIFY(PreparaRaizPrograma(*raiz, {{7, "Empresa Sete Ltda"}}, direitos));
    }

    // The company's journal in the older layout: an entry of 1,000.00 split 60 / 40.
    void JornalAntigo() {
        // Company 7 gives the folder suffix 007. The journal has to lie where the start-up looks
        // for it, otherwise nothing is converted and no notes appear.
        const fs::path pasta = raiz->Dados() / "Fonte007";
        fs::create_directories(pasta);
        // No session exists yet, so the file is written through a connection of its own.
        db::Conexao outra(raiz->Base());
        auto banco = outra.AbreBanco(pasta / "L_0_2024.Mdb", false);
        // Copied by value: the renaming below must not touch the shared catalogue, which the
        // program uses afterwards in the same process.
        db::DefTabela antiga = *db::CatalogoTabelas(db::CAT_CENTROSLAN);
        // The fourth field under its older name is what makes this table differ from the current
        // layout.
        antiga.campos[3].nome = "Rateio";
        auto centros = banco->AbreTabela(antiga, "Centros");
        auto lanc = banco->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        lanc->AddNew();
        lanc->Define(db::campos::Lancamentos::Mes, db::Valor(3));
        lanc->Define(db::campos::Lancamentos::Valor, db::Valor(1000.0));
        lanc->Update();
        for (double p : {60.0, 40.0}) {
            centros->AddNew();
            // Both splits point at entry 1, the single one added above.
            centros->Define(db::campos::CentrosLan::Lancamento, db::Valor(1));
            centros->Define(db::campos::CentrosLan::Lado, db::Valor("D"));
            centros->Define(db::campos::CentrosLan::Centro, db::Valor(p == 60.0 ? "01.001" : "01.002"));
            // In this layout the field carries a percentage: 60 on an entry of 1,000.00 must read
            // 600.00 after the conversion.
            centros->Define(db::campos::CentrosLan::Valor, db::Valor(p));
            centros->Update();
        }
        // Both tables are let go before their database is closed, and the database before the
        // program opens the same file.
        centros.reset();
        lanc.reset();
        banco->Fecha();
    }

    // The terminator is put in the session before the main window starts, so it is already there
    // if the start-up wants to end the program.
    bool Inicia() {
        sessao = std::make_unique<Sessao>();
        sessao->Fim = &fim;
        janela = std::make_unique<MDISistema>(*sessao);
        return janela->Inicia(raiz->Programa());
    }

    // A report that cannot be read gives an empty list; the counts then stay at 0 and the
    // comparisons fail instead of the reading.
    std::vector<std::string> Relatorio() {
        const auto r = texto::LeArquivoTexto(CaminhoRelatorioErros(*sessao));
        return r.ok() ? r.linhas : std::vector<std::string>{};
    }

private slots:
    void init() { caixas = std::make_unique<Respondedor>(); }
    void cleanup() {
        // Runs after a failed slot too, so the window may not exist yet or may already have shut
        // down.
        if (janela && sessao && !janela->Encerrado()) {
            // Child windows go first because they work on the session's databases; the company's
            // are closed next and the general ones last.
            janela->UnloadTudo();
            FechaFonte(*sessao);
            FechaGeral(*sessao);
        }
        // The window was built on a reference to the session and must go before it. The box
        // answerer stays until both are gone, and the root, which holds their files, goes last.
        janela.reset();
        sessao.reset();
        caixas.reset();
        raiz.reset();
    }

    void ConversaoNaPartidaMostraNotasUmaVezEDiagnosticaSemBloquear() {
        PreparaRaiz(TodosOsDireitos({7}));
        JornalAntigo();
        caixas->respostas = {QStringLiteral("&Sim")};  // 1003: convert
        // The timer can meet the same notes window on several ticks; a set of pointers clicks and
        // counts it once.
        std::set<QWidget*> notas;
        QTimer vigia;
        vigia.setInterval(5);
        // Inicia does not return while the notes are open, so the click has to come from a timer
        // served by the modal window's own event loop.
        connect(&vigia, &QTimer::timeout, [&] {
            if (auto* n = qobject_cast<frmVersao6*>(QApplication::activeModalWidget()); n && !notas.count(n)) {
                notas.insert(n);
                n->ssFechar()->click();
            }
        });
        vigia.start();
        QVERIFY(Inicia());
        QCOMPARE(notas.size(), size_t(1));
        auto* diag = qobject_cast<frmDiagnostico*>(janela->JanelaDona("frmDiagnostico"));
        QVERIFY(diag);
        // Not blocking: the start-up has returned before the run.
        QTRY_COMPARE_WITH_TIMEOUT(diag->Execucoes(), 1, 60000);
        // The report is read only once the button is offered again, not as soon as the run is
        // counted.
        QTRY_VERIFY_WITH_TIMEOUT(diag->ssDiagnostico()->isEnabled(), 60000);
        QVERIFY(diag->chkCompactar()->isChecked());
        QVERIFY(!sessao->BancoConvertido);
        const std::vector<std::string> l = Relatorio();
        int compactados = 0, titulos = 0;
        for (const std::string& linha : l) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (linha.rfind("Banco de dados compactado: ", 0) == 0) ++compactados;
            for (const char* t : kTitulosDiagnostico)
                if (linha == std::string(15, ' ') + t) ++titulos;
        }
        QCOMPARE(compactados, 4);
        // A heading is 15 spaces and the title. One left out or written twice would change the
        // total.
        QCOMPARE(titulos, kChecagens);
        QCOMPARE(notas.size(), size_t(1));
        // The split percentages became amounts when the journal was opened.
        QVERIFY(LocalizaCentroLancamento(*sessao, 1, 1, "D", "01.001", true));
        // Reads the record the search above stopped on: 60% of 1,000.00.
        QCOMPARE(sessao->Fonte.TabCentrosLancamento->Campo(db::campos::CentrosLan::Valor).ComoDouble(), 600.0);
        // Activating it again runs nothing more.
        diag->activateWindow();
        // Gives events queued by the activation time to arrive, so that a second run would be
        // seen.
        QTest::qWait(50);
        QCOMPARE(diag->Execucoes(), 1);
    }

    void JanelaQueNaoFechaInterrompeAntesDeReabrir() {
        PreparaRaiz(TodosOsDireitos({7}));
        QVERIFY(Inicia());
        auto* editor = new EditorTeimoso;
        QMdiSubWindow* sub = janela->Area()->addSubWindow(editor);
        sub->setWindowTitle(editor->windowTitle());
        sub->show();
        const auto plano = sessao->Fonte.BancoPlano;
        frmDiagnostico diag(*sessao, janela.get());
        diag.show();
        // Drops texts left by the start-up, so the single box counted below belongs to this click.
        caixas->textos.clear();
        QTest::mouseClick(diag.ssDiagnostico(), Qt::LeftButton);
        QVERIFY(editor->pedidos >= 1);
        QVERIFY(sub->isVisible());
        QCOMPARE(caixas->textos.size(), qsizetype(1));
        QVERIFY(caixas->textos[0].contains(QStringLiteral("Editor com alterações")));
        QVERIFY(sessao->Fonte.BancoPlano == plano);  // nothing was reopened
        QVERIFY(!fs::exists(CaminhoRelatorioErros(*sessao)));
        QVERIFY(diag.ssDiagnostico()->isEnabled());
        QVERIFY(!diag.lblErros()->isVisible());
        // Removed here because it would also refuse the closing of child windows in cleanup.
        delete sub;
    }

    void ConsultaNaoExecutaNada() {
        std::string direitos = TodosOsDireitos({7});
        // The index counts from zero, so this is the 182nd right; C is the consultation level.
        direitos[181] = 'C';
        PreparaRaiz(direitos);
        QVERIFY(Inicia());
        sessao->BancoConvertido = true;  // not even the run after a conversion
        frmDiagnostico diag(*sessao, janela.get());
        diag.show();
        // A run started after the window is shown would need the event loop, so it gets the chance
        // to happen.
        QTest::qWait(50);
        QVERIFY(!diag.ssDiagnostico()->isEnabled());
        QVERIFY(!diag.chkCompactar()->isEnabled());
        for (int i = 0; i < kChecagens; ++i) QVERIFY(!diag.ssExecutar(i)->isEnabled());
        QVERIFY(diag.ssFechar()->isEnabled());
        QCOMPARE(diag.Execucoes(), 0);
        QVERIFY(!fs::exists(CaminhoRelatorioErros(*sessao)));
    }

    void UmaChecagemDesenhaSuaBarraEAltFFecha() {
        PreparaRaiz(TodosOsDireitos({7}));
        QVERIFY(Inicia());
        frmDiagnostico diag(*sessao, janela.get());
        diag.show();
        // Until the window is active, Alt+F is the main window's menu mnemonic, not this close.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&diag));
        // The check finishes within the click: its bar is read at once, without waiting.
        QTest::mouseClick(diag.ssExecutar(1), Qt::LeftButton);
        QCOMPARE(diag.picProgress(1)->value(), 100);
        QVERIFY(!diag.lblErros()->isVisible());
        QTest::mouseClick(diag.ssExecutar(8), Qt::LeftButton);  // the drafts' splits: empty table
        QCOMPARE(diag.picProgress(8)->format(), QStringLiteral(" Arquivo vazio"));
        QVERIFY(diag.lblErros()->isVisible());
        QTest::keyClick(&diag, Qt::Key_F, Qt::AltModifier);
        QVERIFY(!diag.isVisible());
    }
};

QTEST_MAIN(TesteFrmDiagnostico)
#include "frm_diagnostico_test.moc"
