// Every way the program closes all its windows for the person (the exit, a change of period,
// company or currency, a maintenance run that needs the company alone; a posting run its editors)
// asks every window before it closes any: a "Cancelar", or a save not done, keeps every window as it was and the program, or
// the session, as it was. On the demo, with the text viewer holding a typed text and the journal's
// model changed, the questions are answered as a person would and what stays is checked.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/ui/pcsDeletar.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "periodic/ui/frmReposicionar.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/frmOpcionais.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/RelatorioTeste.h"
#include "support/SessaoDemoTeste.h"
#include "tools/ui/verTextos.h"

using namespace ledra;
using namespace ledra::ui;
namespace fs = std::filesystem;

class TesteFecharTodas : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    teste::DialogoRoteiro dialogo;  // every file dialog cancelled
    std::unique_ptr<MDISistema> m;
    QPointer<verTextos> visor;
    QPointer<JanelaRelatorio> diario;

    Sessao& S() { return demo->S(); }
    fs::path NovoTexto() const { return fs::path(demo->S().PastaDados) / "Textos" / "NovoArq.Txt"; }

    // The viewer (its first Open cancelled) with "abc" typed, then the journal with a cell of its
    // model's structure typed into: the journal is the last opened, and so the first asked.
    bool AbreAlteradas() {
        m->Ferramenta("ID_181")->trigger();
        QMdiSubWindow* f = m->JanelaFilha(181);
        visor = f ? qobject_cast<verTextos*>(f->widget()) : nullptr;
        if (!visor || !QTest::qWaitFor([this] { return visor->Preparada(); }, 2000)) return false;
        visor->TX()->setFocus();
        QTest::keyClicks(visor->TX(), QStringLiteral("abc"));
        m->Ferramenta("ID_111")->trigger();
        f = m->JanelaFilha(111);
        diario = f ? qobject_cast<JanelaRelatorio*>(f->widget()) : nullptr;
        if (!diario || !teste::DigitaNaEstrutura(*diario, QStringLiteral("Xyz"))) return false;
        dialogo.pedidos.clear();
        demo->mensagens.Limpa();
        return visor->Regras().TextoAlterado() && diario->Modelo().ModeloAlterado;
    }

    // Both windows still open, with what was typed, and nothing written.
    void AmbasComoEstavam(const char* caso) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(visor && m->JanelaFilha(181), caso);
        QVERIFY2(diario && m->JanelaFilha(111), caso);
        QCOMPARE(visor->TX()->toPlainText(), QStringLiteral("abc"));
        QVERIFY2(visor->Regras().TextoAlterado(), caso);
        QVERIFY2(diario->Modelo().ModeloAlterado, caso);
        QVERIFY2(!fs::exists(NovoTexto()), caso);
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 30);
        S().Dialogo = &dialogo;
        dialogo.pedidos.clear();
        m = std::make_unique<MDISistema>(S());
        m->MostraJanela();
        QVERIFY(AbreAlteradas());
    }
    void cleanup() {
        if (m && !m->Encerrado()) {
            demo->mensagens.respostaPadrao = RespostaNao;
            m->UnloadTudo();
        }
        m.reset();
        demo.reset();
    }

    // The exit: 1002 answered "Sim", then every window is asked before any closes.
    void SaidaFechaTodasOuNenhuma() {
        struct Caso {
            const char* nome;
            std::vector<int> respostas;  // 1002, the journal's 49, the viewer's 5660
            std::vector<int> mostradas;
            size_t dialogos;             // save dialogs shown (each cancelled)
            bool encerra;
        };
        const Caso casos[] = {
            // the journal's "Não" would have closed it; the viewer's "Cancelar" keeps both
            {"visor Cancelar", {RespostaSim, RespostaNao, RespostaCancelar}, {1002, 49, 5660}, 0, false},
            // "Sim" and the save dialog cancelled: the viewer is not even asked
            {"diário Sim sem gravar", {RespostaSim, RespostaSim}, {1002, 49}, 1, false},
            {"Não a 1002", {RespostaNao}, {1002}, 0, false},
            {"tudo Não", {RespostaSim, RespostaNao, RespostaNao}, {1002, 49, 5660}, 0, true},
        };
        for (const Caso& c : casos) {
            if (!m) init();
            demo->mensagens.respostas.assign(c.respostas.begin(), c.respostas.end());
            QCOMPARE(m->close(), c.encerra);
            QCOMPARE(demo->mensagens.Numeros(), c.mostradas);
            QCOMPARE(dialogo.pedidos.size(), c.dialogos);
            QCOMPARE(m->Encerrado(), c.encerra);
            if (c.encerra) {
                QVERIFY2(!visor && !diario, c.nome);
                QVERIFY2(!S().Fonte.BancoLancamentos, c.nome);
                QVERIFY2(!fs::exists(NovoTexto()), c.nome);
            } else {
                AmbasComoEstavam(c.nome);
                QVERIFY2(m->isVisible(), c.nome);
                QVERIFY2(S().Fonte.BancoLancamentos, c.nome);
                // the exit refused leaves the program able to close later, asking again
                cleanup();
            }
        }
        if (m) cleanup();
        init();
    }

    // A change of period, company or currency picked: a window that stays keeps the session.
    void TrocaDaSessaoRecusadaMantemTudo() {
        struct Caso {
            const char* ferramenta;
            const char* seletor;
        };
        const int ano = demo->Ano();
        const Caso casos[] = {{"ID_002", "SelectPeriodo"}, {"ID_001", "SelectEmpresa"}, {"ID_003", "SelectMoeda"}};
        for (const Caso& c : casos) {
            if (!m) init();
            Sessao& s = S();
            m->Catalogo().RegistraModal(c.seletor, [&s, ano, &c](QWidget*) {
                const std::string qual = c.seletor;
                if (qual == "SelectPeriodo") s.RetornoSelecao = "04/" + std::to_string(ano) + "-001";
                else if (qual == "SelectEmpresa") s.RetornoSelecao = "002";
                else {
                    s.RetornoSelecao = "US$";
                    s.IndiceSelecao = 1;
                }
            });
            if (std::string(c.seletor) == "SelectEmpresa") demo->IncluiEmpresa(2, "Outra Ltda");
            const std::string chave = s.ChaveSessao();
            const auto diario = s.Fonte.BancoLancamentos;
            demo->mensagens.respostas = {RespostaNao, RespostaCancelar};
            m->Ferramenta(c.ferramenta)->trigger();
            QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{49, 5660}));
            AmbasComoEstavam(c.ferramenta);
            QCOMPARE(s.ChaveSessao(), chave);
            QCOMPARE(s.MesAtual, 3);
            QCOMPARE(s.FonteAtual, 1);
            QCOMPARE(s.MoedaAtual, 0);
            QCOMPARE(s.Fonte.BancoLancamentos, diario);
            cleanup();
        }
        // the period accepted once every window agreed
        init();
        Sessao& s = S();
        m->Catalogo().RegistraModal("SelectPeriodo",
                                    [&s, ano](QWidget*) { s.RetornoSelecao = "04/" + std::to_string(ano) + "-001"; });
        demo->mensagens.respostas = {RespostaNao, RespostaNao};
        m->Ferramenta("ID_002")->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(s.MesAtual, 4);
        QVERIFY(!visor && !diario);
        QVERIFY(m->Area()->subWindowList().isEmpty());
    }

    // A maintenance run that needs the company alone: the windows are asked before any closes, and
    // the one that stays is named (5080); the chart editor, asked nothing, stays open too.
    void ExecucaoQueFechaAsJanelasTodasOuNenhuma() {
        m->Ferramenta("ID_033")->trigger();
        QPointer<QMdiSubWindow> plano = m->JanelaFilha(33);
        QVERIFY(plano);
        pcsDeletar d(S(), m.get());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        demo->mensagens.Limpa();
        // the chart (last opened) agrees, the journal's model "Não", the viewer "Cancelar"
        demo->mensagens.respostas = {RespostaSim, RespostaNao, RespostaCancelar};
        QTest::mouseClick(d.ssExecutar(), Qt::LeftButton);
        QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{188, 49, 5660, 5080}));
        QCOMPARE(QString::fromStdString(demo->mensagens.chamadas.back().textos.at(0)), visor->parentWidget()->windowTitle());
        QVERIFY(plano && plano->isVisible());
        AmbasComoEstavam("eliminação");
        QVERIFY(!S().Fonte.BancoLancamentos->Exclusivo());
    }

    // A posting run closes the editors, all or none, and only them: the viewer and the journal,
    // changed, are neither asked nor closed, and the run goes on.
    void PostagemFechaSoOsEditores() {
        m->Ferramenta("ID_033")->trigger();
        QPointer<QMdiSubWindow> plano = m->JanelaFilha(33);
        QVERIFY(plano);
        S().ParametroForm = 1;
        pcsProcessar j(S(), m.get());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTest::mouseClick(j.Abas(), Qt::LeftButton, {}, j.Abas()->tabRect(1).center());
        QCOMPARE(j.ModoProcesso(), 2);
        demo->mensagens.Limpa();
        demo->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{1146, 1309}));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!plano);
        AmbasComoEstavam("contabilização");
        j.close();
    }

    // The repositioning's search runs only once every child window has closed: a window that stays
    // stops it before it reads a batch (the month and batch it examines stay blank); with every
    // window agreeing it closes them and examines the batches.
    void ReposicionamentoNaoProcuraComUmaJanelaAberta() {
        struct Caso {
            const char* nome;
            std::vector<int> respostas;  // the viewer's 5660, the journal's 49 (the windows in creation order)
            bool procura;
        };
        const Caso casos[] = {
            {"diário Cancelar", {RespostaNao, RespostaCancelar}, false},
            {"visor Cancelar", {RespostaCancelar}, false},
            {"tudo Não", {RespostaNao, RespostaNao}, true},
        };
        for (const Caso& c : casos) {
            if (!m) init();
            {
                frmReposicionar r(S(), m.get());
                r.show();
                QVERIFY(QTest::qWaitForWindowExposed(&r));
                QVERIFY(r.Mes()->text().isEmpty());
                demo->mensagens.respostas.assign(c.respostas.begin(), c.respostas.end());
                r.Verifica();
                const std::vector<int> perguntas{5660, 49};
                QCOMPARE(demo->mensagens.Numeros(), std::vector<int>(perguntas.begin(), perguntas.begin() + c.respostas.size()));
                QVERIFY2(r.Mes()->text().isEmpty() != c.procura, c.nome);
                if (c.procura) {
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QVERIFY2(!visor && !diario, c.nome);
                } else {
                    AmbasComoEstavam(c.nome);
                }
                r.close();
            }
            cleanup();
        }
        init();
    }

    // The repositioning's search closes the child windows, all or none; the options' switch of
    // option 15 closes the cost-centre reports, all or none, and keeps the options unchanged when
    // one stays.
    void ReposicionamentoEOpcoesFechamTodasOuNenhuma() {
        {
            frmReposicionar r(S(), m.get());
            r.show();
            QVERIFY(QTest::qWaitForWindowExposed(&r));
            demo->mensagens.respostas = {RespostaNao, RespostaCancelar};
            r.Verifica();
            QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{5660, 49}));
            AmbasComoEstavam("reposicionamento");
            r.close();
        }
        // two cost-centre reports beside the others, the second with its model changed
        QVERIFY(m->AbreRelatorio(119));
        QVERIFY(m->AbreRelatorio(132));
        auto* lancamentos = qobject_cast<JanelaRelatorio*>(m->JanelaFilha(132)->widget());
        QVERIFY(lancamentos && teste::DigitaNaEstrutura(*lancamentos, QStringLiteral("Xyz")));
        const bool opcao15 = S().Opcionais[15];
        frmOpcionais o(S(), m.get());
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o.Arvore()->expandAll();
        QTreeWidgetItem* no = o.NoDaOpcao(15);
        QVERIFY(no);
        for (int i = 0; i < 2; ++i) {
            o.Arvore()->scrollToItem(no);
            QTest::mouseClick(o.Arvore()->viewport(), Qt::LeftButton, {}, o.Arvore()->visualItemRect(no).center());
        }
        QCOMPARE(o.Edicao().Opcao(15), !opcao15);
        demo->mensagens.Limpa();
        demo->mensagens.respostas = {RespostaCancelar};
        QTest::mouseClick(o.BotaoOk(), Qt::LeftButton);
        QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
        QCOMPARE(S().Opcionais[15], opcao15);
        QVERIFY(o.isVisible());
        QVERIFY(m->JanelaFilha(119) && m->JanelaFilha(132));
        demo->mensagens.respostas = {RespostaNao};
        QTest::mouseClick(o.BotaoOk(), Qt::LeftButton);
        QCOMPARE(S().Opcionais[15], !opcao15);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m->JanelaFilha(119) && !m->JanelaFilha(132));
        AmbasComoEstavam("opções");
        S().Opcionais[15] = opcao15;
    }
};

QTEST_MAIN(TesteFecharTodas)
#include "fechar_todas_test.moc"
