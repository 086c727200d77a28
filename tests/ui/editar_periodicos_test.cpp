// The periodic functions window on the demo data root in December: command 51 opens it and
// presses its closing tool; the closing window, filled in by keyboard, closes the demo company's
// December; the window then lists cover 992 and enables the after-closing tool. The undo from the
// same window removes the cover, and December stays closed.
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "periodic/Apuracao.h"
#include "periodic/LotesReservados.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/EditarPeriodicos.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsLote995.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/MDISistema.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace ledra;
using namespace ledra::ui;

class TesteEditarPeriodicos : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // The result account ("Resultado do exercício") and the last account of the chart.
    std::pair<std::string, std::string> Contas() {
        return {demo_->ContaDoPlano("Resultado do exercício"), demo_->ContaDoPlano("")};
    }
    // Types into the active cell: the first key opens the cell editor, Enter ends it.
    static void DigitaCelula(GradePlanilha* g, const QString& texto) {
        QTest::keyClicks(g->Visao(), texto.left(1));
        QWidget* editor = g->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static EditarPeriodicos* Periodicos(MDISistema& principal) {
        QMdiSubWindow* sub = principal.JanelaFilha(50);
        return sub ? qobject_cast<EditarPeriodicos*>(sub->widget()) : nullptr;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(12, 120);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void ApuraEDesfazDezembro() {
        const auto [resultado, ultima] = Contas();
        QVERIFY(!resultado.empty());
        MDISistema principal(S());
        principal.MostraJanela();

        // Command 51: the window opens and presses "ID_01"; the closing window is filled in.
        bool apurou = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<pcsApuracao*>(w);
            QVERIFY(j);
            teste::FechaAoSair fecha{j};
            QCOMPARE(j->Mes()->currentIndex(), 11);
            QVERIFY(!j->Abas()->isTabEnabled(1));
            teste::DigitaCampo(j->Texto(1), resultado);
            QCOMPARE(j->Texto(1)->text().toStdString(), resultado);
            teste::DigitaCampo(j->Texto(4), "3");
            teste::DigitaCampo(j->Texto(5), ultima);
            QCOMPARE(j->Texto(5)->text().toStdString(), ultima);
            QTest::mouseClick(j->Executar(), Qt::LeftButton);
            apurou = !j->isVisible();
        });
        S().ModoFormulario = 51;
        QVERIFY(principal.AbreEditor(51));
        EditarPeriodicos* p = Periodicos(principal);
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(!p->PrimeiraAtivacao(), 60000);
        QVERIFY2(apurou, demo_->mensagens.chamadas.empty() ? "" : demo_->mensagens.chamadas.back().texto.c_str());
        QVERIFY(demo_->mensagens.Mostrou(1216));
        QCOMPARE(S().ModoFormulario, 50L);

        // The grid lists cover 992 and the after-closing tool is enabled.
        QCOMPARE(p->LoteDaLinha(1), kLoteApuracao);
        QVERIFY(p->Ferramenta("ID_13")->isEnabled());
        QVERIFY(LeCapa(S(), 12, kLoteApuracao));
        QVERIFY(S().MesesFechados[12]);

        // The undo from the same window: tab 2, the range read back from "Apuracao.Txt".
        demo_->mensagens.Limpa();
        bool desfez = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<pcsApuracao*>(w);
            QVERIFY(j);
            teste::FechaAoSair fecha{j};
            QCOMPARE(j->Texto(1)->text().toStdString(), resultado);
            QCOMPARE(j->Texto(5)->text().toStdString(), ultima);
            QVERIFY(j->Abas()->isTabEnabled(1));
            j->Abas()->setCurrentIndex(1);
            QCOMPARE(j->Modo(), 2);
            QTest::mouseClick(j->Executar(), Qt::LeftButton);
            desfez = j->Periodos() == "000000000000";
            QVERIFY(!j->Abas()->isTabEnabled(1));
            QTest::mouseClick(j->Fechar(), Qt::LeftButton);
        });
        p->Ferramenta("ID_01")->trigger();
        QVERIFY(desfez);
        QVERIFY(demo_->mensagens.Mostrou(1216));
        QVERIFY(!LeCapa(S(), 12, kLoteApuracao));
        QVERIFY(p->LoteDaLinha(1) != kLoteApuracao || p->Grade()->SS().RowHeight(1) == 0);
        QVERIFY(!p->Ferramenta("ID_13")->isEnabled());
        // December stays closed.
        QVERIFY(S().MesesFechados[12]);
        db::Tabela& f = *S().TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(S().FonteAtual), db::Valor(S().AnoAtual), db::Valor(S().MoedaAtual)});
        QVERIFY(!f.NoMatch());
        QCOMPARE(f.Campo(db::campos::Fechamento::Meses).ComoTexto(), std::string("SSSSSSSSSSSS"));
        principal.JanelaFilha(50)->close();
    }

    void SemCapasAsFerramentasDoGridFicamDesabilitadas() {
        MDISistema principal(S());
        principal.MostraJanela();
        S().ModoFormulario = 50;
        QVERIFY(principal.AbreEditor(50));
        EditarPeriodicos* p = Periodicos(principal);
        QVERIFY(p);
        QTRY_VERIFY(!p->PrimeiraAtivacao());
        QCOMPARE(p->Grade()->SS().RowHeight(1), 0);
        // the context menu names the entries after the closing as the tool's tip does
        auto* menu = p->findChild<QMenu*>(QStringLiteral("ID_mnuPopUp"));
        QVERIFY(menu && menu->actions().contains(p->Ferramenta("ID_13")));
        QCOMPARE(p->Ferramenta("ID_13")->text(), QStringLiteral("&Lançamentos após apuração"));
        for (const char* id : {"ID_03", "ID_04", "ID_05", "ID_06", "ID_09", "ID_19", "ID_21", "ID_22", "ID_13"})
            QVERIFY2(!p->Ferramenta(id)->isEnabled(), id);
        for (const char* id : {"ID_01", "ID_02", "ID_10", "ID_11", "ID_12", "ID_20"}) QVERIFY2(p->Ferramenta(id)->isEnabled(), id);
        // The tool of the currency-slot conversion opens its window by its registered name.
        bool abriu = false;
        teste::QuandoModal([&](QWidget* w) {
            abriu = w->objectName() == QStringLiteral("pcsMoedaTabela");
            qobject_cast<QDialog*>(w)->reject();
        });
        p->Ferramenta("ID_12")->trigger();
        QVERIFY(abriu);
        // Closing with entries in batch 995 and no cover adds the cover.
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.AddNew();
        t.Define(db::campos::Lancamentos::Mes, db::Valor(12));
        t.Define(db::campos::Lancamentos::Dia, db::Valor(31));
        t.Define(db::campos::Lancamentos::Lote, db::Valor(kLoteAposApuracao));
        t.Define(db::campos::Lancamentos::DebCred, db::Valor("A"));
        t.Define(db::campos::Lancamentos::Valor, db::Valor(1.0));
        t.Define(db::campos::Lancamentos::Contabilizado, db::Valor("N"));
        DefineCamposNovoLancamento(S(), t);
        t.Update();
        principal.JanelaFilha(50)->close();
        QTRY_VERIFY(!principal.JanelaFilha(50));
        const auto capa = LeCapa(S(), 12, kLoteAposApuracao);
        QVERIFY(capa);
        QCOMPARE(capa->Situacao, std::string("A"));
        QCOMPARE(capa->Dia, 31);
    }

    void CapaDoLote995PeloTeclado() {
        pcsLote995 j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        GradePlanilha* g = j.Grade();
        QTRY_VERIFY(g->Visao()->hasFocus());
        QCOMPARE(g->SS().TextRC(5, 2), "Lançamentos Após Apuração: " + S().NomesMeses[12]);
        g->SetActiveCell(3, 2);
        DigitaCelula(g, "32");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{84});
        g->SetActiveCell(3, 2);
        DigitaCelula(g, "5");
        QVERIFY(j.Inserir()->isEnabled());
        QVERIFY(!j.Ok()->isEnabled());
        QTest::mouseClick(j.Inserir(), Qt::LeftButton);
        const auto capa = LeCapa(S(), 12, kLoteAposApuracao);
        QVERIFY(capa);
        QCOMPARE(capa->Dia, 5);
        QCOMPARE(capa->Situacao, std::string("F"));
        QCOMPARE(capa->Partida, std::string("M"));
        QVERIFY(S().Confirmado);
        QCOMPARE(S().ParametroForm, 1);
    }

    // The description typed, Alt+I and at once more keys, as a fast typist does: the button acts
    // a moment after its key, the cell still having the keys meanwhile. The cover is saved with
    // the description shown at the key; the keys typed after it go to the window the person is
    // in next.
    void CapaDoLote995ComOQueSegueDigitadoDeUmaVez() {
        pcsLote995 j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        GradePlanilha* g = j.Grade();
        QTRY_VERIFY(g->Visao()->hasFocus());
        g->SetActiveCell(5, 2);
        QTest::keyClicks(g->Visao(), QStringLiteral("A"));
        QVERIFY(g->EditorAtivo());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("juste"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTRY_VERIFY(LeCapa(S(), 12, kLoteAposApuracao).has_value());
        QCOMPARE(QString::fromStdString(LeCapa(S(), 12, kLoteAposApuracao)->Descricao), QStringLiteral("Ajuste"));
        QTRY_VERIFY(!j.isVisible());
        QVERIFY(S().Confirmado);
        QLineEdit seguinte;
        seguinte.show();
        seguinte.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&seguinte));
        QTRY_COMPARE(seguinte.text(), QStringLiteral("x"));
    }

    // The same as the program opens it (modally over the window the person is in, gone once
    // closed): the value typed, Alt+I and at once more keys. The cover is saved as typed, and the
    // keys typed after it reach the window under it, not the window gone.
    void CapaDoLote995AbertaPeloProgramaDevolveOQueSegue() {
        QWidget dono;
        auto* caixa = new QLineEdit(&dono);
        dono.resize(300, 100);
        dono.show();
        dono.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        caixa->setFocus();
        bool digitado = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<pcsLote995*>(w);
            QVERIFY(j);
            GradePlanilha* g = j->Grade();
            QTRY_VERIFY(g->Visao()->hasFocus());
            g->SetActiveCell(4, 2);
            QTest::keyClicks(g->Visao(), QStringLiteral("2"));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
            digitado = true;
        });
        MostraPcsLote995(S(), &dono);
        QVERIFY(digitado);
        const auto capa = LeCapa(S(), 12, kLoteAposApuracao);
        QVERIFY(capa);
        QCOMPARE(capa->Valor, 250.0);
        dono.activateWindow();  // as the window system gives the keys back
        QTRY_COMPARE(caixa->text(), QStringLiteral("x"));
    }

    // The undo with a box of the range left empty: 5400 names the box, and the focus goes into
    // it, ready for the account, in place of staying on "Executar".
    void DesapuracaoComCaixaVaziaFocaACaixa() {
        QVERIFY(demo_->ApuraExercicio());
        std::filesystem::remove(CaminhoConfiguracaoProcesso(S(), "Apuracao"));
        const std::string ultima = Contas().second;
        for (int caixa : {4, 5}) {
            demo_->mensagens.Limpa();
            pcsApuracao j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            QVERIFY(j.Abas()->isTabEnabled(1));
            j.Abas()->setCurrentIndex(1);
            QCOMPARE(j.Modo(), 2);
            QVERIFY(j.Texto(4)->text().isEmpty());
            if (caixa == 5) teste::DigitaCampo(j.Texto(4), "3");
            QVERIFY(j.Texto(5)->text().isEmpty());
            QTest::mouseClick(j.Executar(), Qt::LeftButton);
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMsgFaixaContaVazia});
            QCOMPARE(demo_->mensagens.chamadas.back().textos.front(), std::string(caixa == 4 ? "Inicial" : "Final"));
            QTRY_VERIFY2(j.Texto(caixa)->hasFocus(), qPrintable(QString::number(caixa)));
            // the account typed there takes it
            QTest::keyClicks(j.Texto(caixa), QString::fromStdString(caixa == 4 ? "3" : ultima));
            QVERIFY(!j.Texto(caixa)->text().isEmpty());
            QVERIFY(LeCapa(S(), 12, kLoteApuracao));
            j.close();
        }
    }

    // The undo with the range the window proposes (the last closing's settings), narrower than the
    // range December was closed over: refused with the range its entries cover, and the focus in
    // the first account's box with its text selected, so that the person types that range over it
    // (Enter takes the last account's box); then the undo leaves nothing of the closing.
    void DesapuracaoComFaixaMenorFocaAContaInicial() {
        const auto [resultado, ultima] = Contas();
        QVERIFY(demo_->ApuraExercicio());
        // What the closing's entries closed: every side but the result account.
        namespace L = db::campos::Lancamentos;
        namespace P = db::campos::Plano;
        std::map<long, std::string> numeros;
        long codigoResultado = 0;
        db::Tabela& pl = *S().Fonte.TabPlano;
        pl.Index("Conta");
        for (pl.MoveFirst(); !pl.Eof(); pl.MoveNext()) {
            numeros[static_cast<long>(pl.Campo(P::Codigo).ComoLong())] = pl.Campo(P::Conta).ComoTexto();
            if (pl.Campo(P::Conta).ComoTexto() == resultado) codigoResultado = static_cast<long>(pl.Campo(P::Codigo).ComoLong());
        }
        std::string primeira, ultimaFechada;
        long lancamentos = 0;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(L::Lote).ComoLong() != kLoteApuracao || t.Campo(L::Mes).ComoLong() != 12) continue;
            ++lancamentos;
            for (int lado : {L::Debite, L::Credite}) {
                const long codigo = static_cast<long>(t.Campo(lado).ComoLong());
                if (codigo == codigoResultado) continue;
                const std::string n = numeros[codigo];
                if (primeira.empty() || n < primeira) primeira = n;
                if (n > ultimaFechada) ultimaFechada = n;
            }
        }
        QVERIFY(lancamentos > 3);
        QVERIFY(primeira < "4");
        QVERIFY(GravaConfiguracaoProcesso(S(), "Apuracao", {resultado, "4", ultima, "Apuração do Resultado"}));

        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Abas()->setCurrentIndex(1);
        QCOMPARE(j.Modo(), 2);
        QCOMPARE(j.Texto(4)->text(), QStringLiteral("4"));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMsgDesapuracaoForaDaFaixa});
        QCOMPARE(demo_->mensagens.chamadas[0].texto,
                 "A apuração do resultado de 31/12/" + std::to_string(demo_->Ano()) +
                     " não pode ser desfeita com essa faixa de contas: ela tem lançamentos (lote 992) em contas fora "
                     "da faixa, que a desapuração deixaria, e desfeita só em parte ela continuaria a valer como "
                     "inteira para o cadeado e para os processos seguintes.\n\nOs lançamentos dessa apuração vão da "
                     "conta " + primeira + " à conta " + ultimaFechada + ": informe em Grupo de Contas Inicial " +
                     primeira + " e Final " + ultimaFechada + " e execute de novo. Nada foi desfeito.");
        QVERIFY(LeCapa(S(), 12, kLoteApuracao));
        QTRY_VERIFY(j.Texto(4)->hasFocus());
        QTRY_COMPARE(j.Texto(4)->selectedText(), j.Texto(4)->text());
        // typed over, as a person does after the box
        QTest::keyClicks(j.Texto(4), QString::fromStdString(primeira));
        QTest::keyClick(j.Texto(4), Qt::Key_Return);
        QTRY_VERIFY(j.Texto(5)->hasFocus());
        QTRY_COMPARE(j.Texto(5)->selectedText(), j.Texto(5)->text());
        QTest::keyClicks(j.Texto(5), QString::fromStdString(ultimaFechada));
        QTest::keyClick(j.Texto(5), Qt::Key_Return);
        QCOMPARE(j.Texto(4)->text().toStdString(), primeira);
        QCOMPARE(j.Texto(5)->text().toStdString(), ultimaFechada);
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1178, 1216}));
        QCOMPARE(demo_->mensagens.chamadas[1].textos[0], std::to_string(lancamentos));
        QVERIFY(!LeCapa(S(), 12, kLoteApuracao));
        // the run opened the company again: its tables anew
        db::Tabela& depois = *S().Fonte.TabLancamentos;
        depois.Index("LoteMêsDia");
        depois.Seek("=", {db::Valor(kLoteApuracao), db::Valor(12)});
        QVERIFY(depois.NoMatch());
        j.close();
    }

    void ConsultaNaoGravaERecusaSemAcesso() {
        S().DireitosUsuario[78] = 'C';  // window 79
        MDISistema principal(S());
        principal.MostraJanela();
        S().ModoFormulario = 50;
        QVERIFY(principal.AbreEditor(50));
        EditarPeriodicos* p = Periodicos(principal);
        QVERIFY(p);
        QTRY_VERIFY(!p->PrimeiraAtivacao());
        for (const char* id : {"ID_01", "ID_02", "ID_05", "ID_19"}) QVERIFY2(!p->Ferramenta(id)->isEnabled(), id);
        QVERIFY(p->Ferramenta("ID_20")->isEnabled());
        principal.JanelaFilha(50)->close();
        QTRY_VERIFY(!principal.JanelaFilha(50));
        // Without access the closing window does not open.
        S().DireitosUsuario[50] = 'N';  // command 51
        demo_->mensagens.Limpa();
        pcsApuracao j(S());
        QVERIFY(j.Recusada());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMensagemSemAcesso});
    }
};

QTEST_MAIN(TesteEditarPeriodicos)
#include "editar_periodicos_test.moc"
