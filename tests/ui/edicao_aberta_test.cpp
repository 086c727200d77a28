// Text still being typed in a cell when the program shows its own box or picker, or closes the
// windows, under real message boxes answered as a person answers them: the program's box is not the
// person leaving the cell. Before the exit's question, before a change of period and before a run
// asks the windows, the open edit ends as Enter ends it, so the model counts as changed and its save
// question comes; a value the window refuses keeps the edit open and stops what was about to happen.
// The window's own "Fechar" ends it the same way. Nor are the menu bar taking the keys (Alt, then
// a letter) and the program's own tools with a window of their own (the calculator, the calendar)
// the person leaving: the edit stays open under them, the keys go back to it when they close, and
// the command chosen ends it as Enter. Nor, for the report's grid, is another child window the
// person goes to and comes back from; a window that stores its edit stores it there.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>

#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "periodic/ui/EditarPeriodicos.h"
#include "periodic/ui/frmReposicionar.h"
#include "platform/db/Db.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

constexpr int kBalancete = 116;  // Impressão > Balancete periódico: its grid drops an edit on leaving
const QString kNota = QStringLiteral("Nota do auditor");

QString Texto(int numero, const std::string& t1 = "") { return QString::fromStdString(MontaTextoMensagem(numero, t1)); }

}  // namespace

class TesteEdicaoAberta : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    teste::DialogoRoteiro dialogo;  // every file dialog cancelled
    std::unique_ptr<MDISistema> m;
    std::unique_ptr<ServicoMensagensQt> caixas;
    std::unique_ptr<teste::Respondedor> respondedor;
    QPointer<JanelaRelatorio> balancete;
    std::string celulaAntes;  // the model's text of the cell before it was typed into

    Sessao& S() { return demo->S(); }

    // The structure's cell (2, 2) of the report typed into as a person types, the edit left open
    // with the focus in it.
    bool DigitaSemEnter(JanelaRelatorio& j, const QString& texto) {
        if (QAbstractButton* estrutura = j.BotaoPlanilha(1)) estrutura->click();
        QApplication::processEvents();
        GradePlanilha* g = j.Grade();
        g->SS().SetActiveCell(2, 2);
        g->Visao()->setFocus();
        QTest::keyClicks(g->Visao(), texto.left(1));
        QLineEdit* editor = g->EditorAtivo();
        if (!editor) return false;
        QTest::keyClicks(editor, texto.mid(1));
        return g->EmEdicao() && editor->hasFocus() && editor->text() == texto;
    }
    std::string Celula(int linha = 2, int coluna = 2) {
        planilha::Pasta& p = balancete->Modelo().Grade();
        return p.TextSRC(1, linha, coluna);
    }
    QString Pergunta49() { return Texto(49, balancete->Modelo().TituloMensagem()); }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 30);
        S().Dialogo = &dialogo;
        m = std::make_unique<MDISistema>(S());
        m->MostraJanela();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.get()));
        QVERIFY(m->AbreRelatorio(kBalancete));
        QMdiSubWindow* f = m->JanelaFilha(kBalancete);
        balancete = f ? qobject_cast<JanelaRelatorio*>(f->widget()) : nullptr;
        QVERIFY(balancete);
        if (QAbstractButton* estrutura = balancete->BotaoPlanilha(1)) estrutura->click();
        celulaAntes = Celula();
        QVERIFY(DigitaSemEnter(*balancete, kNota));
        QVERIFY(!balancete->Modelo().ModeloAlterado);
        // the session's messages in real boxes over the main window, each answered as scripted
        caixas = std::make_unique<ServicoMensagensQt>(m.get());
        S().Mensagens = caixas.get();
        respondedor = std::make_unique<teste::Respondedor>();
    }
    void cleanup() {
        respondedor.reset();
        S().Mensagens = &demo->mensagens;
        caixas.reset();
        if (m && !m->Encerrado()) {
            if (balancete) balancete->Grade()->CancelEdit();
            demo->mensagens.respostaPadrao = RespostaNao;
            m->UnloadTudo();
        }
        m.reset();
        demo.reset();
    }

    // The exit with the cell in edit: "Não" to 1002 keeps the program and the cell its text (now the
    // model's, and the model changed); "Sim" asks the model's question before the program ends.
    void SaidaComACelulaEmEdicao() {
        respondedor->respostas = {QStringLiteral("&Não")};
        QVERIFY(!m->close());
        QCOMPARE(respondedor->textos, QStringList{Texto(1002)});
        QVERIFY(!m->Encerrado());
        QVERIFY(balancete);
        QCOMPARE(Celula(), kNota.toStdString());
        QVERIFY(balancete->Modelo().ModeloAlterado);

        cleanup();
        init();
        respondedor->respostas = {QStringLiteral("&Sim"), QStringLiteral("&Não")};
        const QString pergunta = Pergunta49();
        QVERIFY(m->close());
        QCOMPARE(respondedor->textos, (QStringList{Texto(1002), pergunta}));
        QVERIFY(m->Encerrado());
    }

    // A formula the grid refuses, still in edit at the exit: the refusal is shown, 1002 is not
    // asked, and the program stays with the edit open, its text whole and the focus in it.
    void ValorRecusadoNaSaidaMantemOPrograma() {
        GradePlanilha* g = balancete->Grade();
        g->CancelEdit();
        QVERIFY(DigitaSemEnter(*balancete, QStringLiteral("=1+(")));
        QVERIFY(!m->close());
        QCOMPARE(respondedor->textos.size(), 1);
        QVERIFY2(respondedor->textos[0].startsWith(QStringLiteral("O conteúdo não pôde ser gravado na célula:")),
                 qPrintable(respondedor->textos[0]));
        QVERIFY(!m->Encerrado());
        QVERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), QStringLiteral("=1+("));
        QCOMPARE(m->Area()->activeSubWindow(), m->JanelaFilha(kBalancete));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->EditorAtivo()));
        QCOMPARE(Celula(), celulaAntes);
    }

    // "Cancelar" to the model's question at the exit leaves everything as it was: the cell in edit
    // with the note, the cursor where it was (here at its start), the cell's own entry and the
    // model's change mark as before the note; the keys typed next go into the note, Esc drops it as
    // it would have. The command over, an edit it ended is not opened again by a later "Cancelar":
    // after "Não" to 1002 the note is the model's, and the window's own close, cancelled, leaves it
    // so.
    void CancelarNaPerguntaDoModeloDeixaACelulaEmEdicao() {
        GradePlanilha* g = balancete->Grade();
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Home);  // the arrows would end the edit
        respondedor->respostas = {QStringLiteral("&Sim"), QStringLiteral("Cancelar")};
        const QString pergunta = Pergunta49();
        QVERIFY(!m->close());
        QCOMPARE(respondedor->textos, (QStringList{Texto(1002), pergunta}));
        QVERIFY(!m->Encerrado());
        QVERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), kNota);
        QCOMPARE(g->EditorAtivo()->cursorPosition(), 0);
        QVERIFY(!g->EditorAtivo()->hasSelectedText());
        QCOMPARE(Celula(), celulaAntes);
        QVERIFY(!balancete->Modelo().ModeloAlterado);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->EditorAtivo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        QCOMPARE(g->EditorAtivo()->text(), QStringLiteral("X") + kNota);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(Celula(), celulaAntes);

        // "Não" to 1002: the note is stored; once the exit is over, "Cancelar" to the question of
        // the window's own close leaves it stored, the cell not in edit
        QVERIFY(DigitaSemEnter(*balancete, kNota));
        respondedor->textos.clear();
        respondedor->respostas = {QStringLiteral("&Não")};
        QVERIFY(!m->close());
        QCOMPARE(Celula(), kNota.toStdString());
        QTest::qWait(200);
        respondedor->respostas = {QStringLiteral("Cancelar")};
        QVERIFY(!balancete->parentWidget()->close());
        QCOMPARE(respondedor->textos, (QStringList{Texto(1002), pergunta}));
        QVERIFY(!g->EmEdicao());
        QCOMPARE(Celula(), kNota.toStdString());
        QVERIFY(balancete->Modelo().ModeloAlterado);
    }

    // Seleção > Período with the cell in edit: the picker (a modal window) cancelled leaves the
    // text in the cell; a period picked asks the model's question, and "Cancelar" keeps the window
    // and the session's period, the cell in edit as it was.
    void SeletorDePeriodoComACelulaEmEdicao() {
        const int ano = demo->Ano();
        bool escolhe = false;
        // the picker: a modal window that takes the focus, then answers
        const auto registra = [this, ano, &escolhe] {
            Sessao& s = S();
            m->Catalogo().RegistraModal("SelectPeriodo", [&s, ano, &escolhe](QWidget* dono) {
                QDialog seletor(dono);
                QLineEdit campo(&seletor);
                QTimer::singleShot(50, &seletor, [&seletor] { seletor.reject(); });
                seletor.exec();
                s.RetornoSelecao = escolhe ? "04/" + std::to_string(ano) + "-001" : "";
            });
        };
        registra();
        m->Ferramenta("ID_002")->trigger();
        QVERIFY(respondedor->textos.isEmpty());
        QVERIFY(balancete);
        QCOMPARE(Celula(), kNota.toStdString());
        QVERIFY(balancete->Modelo().ModeloAlterado);
        QCOMPARE(S().MesAtual, 3);

        cleanup();
        init();
        registra();
        escolhe = true;
        respondedor->respostas = {QStringLiteral("Cancelar")};
        const QString pergunta = Pergunta49();
        m->Ferramenta("ID_002")->trigger();
        QCOMPARE(respondedor->textos, QStringList{pergunta});
        QVERIFY(balancete && m->JanelaFilha(kBalancete));
        QVERIFY(balancete->Grade()->EmEdicao());
        QCOMPARE(balancete->Grade()->EditorAtivo()->text(), kNota);
        QCOMPARE(Celula(), celulaAntes);
        QCOMPARE(S().MesAtual, 3);
    }

    // A run's modal window opened over the cell in edit, whose search closes the child windows:
    // the model's question comes (the text typed counts), and "Cancelar" keeps the window, its
    // cell in edit as it was, and stops the search.
    void ExecucaoQueFechaAsJanelasComACelulaEmEdicao() {
        frmReposicionar r(S(), m.get());
        r.setWindowModality(Qt::ApplicationModal);
        r.show();
        r.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r));
        // the person's first key or click in the run's window
        QLineEdit* campo = r.findChild<QLineEdit*>();
        QVERIFY(campo);
        campo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(campo->hasFocus());
        QVERIFY(balancete->Grade()->EmEdicao());
        respondedor->respostas = {QStringLiteral("Cancelar")};
        const QString pergunta = Pergunta49();
        r.Verifica();
        QCOMPARE(respondedor->textos, QStringList{pergunta});
        QVERIFY(balancete && m->JanelaFilha(kBalancete));
        QVERIFY(balancete->Grade()->EmEdicao());
        QCOMPARE(balancete->Grade()->EditorAtivo()->text(), kNota);
        QCOMPARE(Celula(), celulaAntes);
        r.close();
    }

    // The balance viewer beside the chart drops an open edit when the person leaves its grid: a
    // centre's initial balance still being typed at the exit is stored before the question, and
    // "Não" keeps it. The person going to a child window of the main window (a click in the
    // report's grid) and back leaves it in edit, its text whole: the keys go on in it, and Enter
    // stores what was typed before and after.
    void VisorDeSaldosComACelulaEmEdicao_data() {
        QTest::addColumn<bool>("outraJanela");
        QTest::newRow("the exit") << false;
        QTest::newRow("another window and back") << true;
    }
    void VisorDeSaldosComACelulaEmEdicao() {
        QFETCH(bool, outraJanela);
        namespace campos = db::campos;
        balancete->Grade()->CancelEdit();
        long codigo = 0;
        {
            db::Tabela& p = *S().Fonte.TabPlano;
            p.Index("Conta");
            for (p.MoveFirst(); !p.Eof() && !codigo; p.MoveNext()) {
                if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A" || p.Campo(campos::Plano::FlagCentro).ComoTexto() != "S")
                    continue;
                double soma = 0;
                for (int mes = 1; mes <= 12; ++mes)
                    soma += p.Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Debito)).ComoDouble();
                if (soma != 0) codigo = static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
            }
        }
        QVERIFY(codigo > 0);
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        const std::string reduzido = S().Fonte.TabPlano->Campo(campos::Plano::Reduzido).ComoTexto();
        QPointer<verSaldo> v = verSaldo::MostraVisor(S(), m.get());
        QVERIFY(v && QTest::qWaitForWindowExposed(v));
        v->DefineVisao(2, true);
        v->MostraConta({codigo, reduzido, "", 3, true});
        planilha::Pasta& g = v->Grade()->SS();
        QCOMPARE(g.Sheet(), 6);
        const std::string centro = g.TextSRC(6, 3, 6);
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        v->Grade()->SetFocus();
        v->Grade()->SetActiveCell(3, 3);
        QTest::keyClick(v->Grade()->Visao(), '1');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("234,5"));
        QVERIFY(v->Grade()->EmEdicao());
        if (outraJanela) {
            QPointer<QLineEdit> editor = v->Grade()->EditorAtivo();
            m->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m.get()));
            const QRect celula = balancete->Grade()->RetanguloCelula(3, 2);
            QTest::mouseClick(balancete->Grade()->Visao()->viewport(), Qt::LeftButton, {}, celula.center());
            QTRY_VERIFY(balancete->Grade()->Visao()->hasFocus());
            QVERIFY(v && v->Grade()->EmEdicao());
            v->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(v));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
            QCOMPARE(editor->text(), QStringLiteral("1234,56"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!v->Grade()->EmEdicao());
            QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
            QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), 1234.56);
            v->close();
            return;
        }
        respondedor->respostas = {QStringLiteral("&Não")};
        QVERIFY(!m->close());
        QCOMPARE(respondedor->textos, QStringList{Texto(1002)});
        QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
        QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), 1234.5);
        if (v) v->close();
    }

    // The keyboard's road to a command: Alt+S gives the keys to the main window's menu bar and
    // opens the Seleção menu. The edit stays open under it; Esc out of the menu and of the bar
    // gives the keys back to the cell; F ("Fim de execução do sistema") ends the edit as Enter, so
    // the model's question follows the exit's "Sim".
    void MenuPeloTecladoComACelulaEmEdicao() {
        GradePlanilha* g = balancete->Grade();
        QMenuBar* barra = m->menuBar();
        const auto abreSelecao = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->title() == QStringLiteral("&Seleção") ? menu : nullptr;
        };
        QMenu* selecao = abreSelecao();
        QVERIFY(selecao);
        QVERIFY(barra->hasFocus());
        QVERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), kNota);
        QTest::keyClick(selecao, Qt::Key_Escape);
        QTest::keyClick(barra, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->EditorAtivo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" B"));
        QCOMPARE(g->EditorAtivo()->text(), kNota + QStringLiteral(" B"));
        QVERIFY(!balancete->Modelo().ModeloAlterado);

        respondedor->respostas = {QStringLiteral("&Sim"), QStringLiteral("&Não")};
        const QString pergunta = Pergunta49();
        selecao = abreSelecao();
        QVERIFY(selecao);
        QTest::keyClick(selecao, Qt::Key_F);
        QCOMPARE(respondedor->textos, (QStringList{Texto(1002), pergunta}));
        QTRY_VERIFY(m->Encerrado());
    }

    // The toolbar's calculator and calendar, windows of their own, clicked over the cell in edit:
    // the edit stays open, its text whole; Esc closes the tool and the keys go back to the cell's
    // editor, after what was typed. With the tool up, the exit ends the edit as Enter: the model's
    // question comes.
    void FerramentasDaBarraComACelulaEmEdicao_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("calculadora") << QStringLiteral("ID_184") << QStringLiteral("Calculadora");
        QTest::newRow("calendário") << QStringLiteral("ID_183") << QStringLiteral("Calendário");
    }
    void FerramentasDaBarraComACelulaEmEdicao() {
        QFETCH(QString, id);
        QFETCH(QString, titulo);
        GradePlanilha* g = balancete->Grade();
        QToolBar* barra = m->findChild<QToolBar*>(QStringLiteral("Ferramentas"));
        QVERIFY(barra);
        auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(m->Ferramenta(id.toStdString())));
        QVERIFY(botao);
        const auto abre = [&]() -> QWidget* {
            QTest::mouseClick(botao, Qt::LeftButton);
            const auto ativa = [&titulo] {
                QWidget* w = QApplication::activeWindow();
                return w && w->windowTitle() == titulo ? w : nullptr;
            };
            return QTest::qWaitFor([&] { return ativa() != nullptr; }) ? ativa() : nullptr;
        };
        QPointer<QWidget> ferramenta = abre();
        QVERIFY(ferramenta);
        QVERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), kNota);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!ferramenta || !ferramenta->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->EditorAtivo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" K"));
        QCOMPARE(g->EditorAtivo()->text(), kNota + QStringLiteral(" K"));
        QVERIFY(!balancete->Modelo().ModeloAlterado);

        ferramenta = abre();
        QVERIFY(ferramenta);
        respondedor->respostas = {QStringLiteral("&Sim"), QStringLiteral("&Não")};
        const QString pergunta = Pergunta49();
        QVERIFY(m->close());
        QCOMPARE(respondedor->textos, (QStringList{Texto(1002), pergunta}));
        QVERIFY(m->Encerrado());
    }

    // Another child window of the main window and back, by Ctrl+Tab or by the Janelas menu (Alt+J
    // and the window's item), with a cell in edit. The report model's grid, whose window drops an
    // edit when the grid is left: the cell is still in edit with the note when the person is back,
    // the keys go on after it, and Enter stores it. The periodic functions' grid, whose window
    // stores an edit when the grid is left: a reserved batch's description typed is stored as the
    // person goes, so the other window reads it.
    void OutraJanelaFilhaEVolta_data() {
        QTest::addColumn<bool>("relatorio");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("report model, Ctrl+Tab") << true << QStringLiteral("ctrl+tab");
        QTest::newRow("report model, Janelas menu") << true << QStringLiteral("menu");
        QTest::newRow("periodic functions, Ctrl+Tab") << false << QStringLiteral("ctrl+tab");
    }
    void OutraJanelaFilhaEVolta() {
        QFETCH(bool, relatorio);
        QFETCH(QString, caminho);
        constexpr int kPeriodicos = 50, kLote = 993;
        balancete->Grade()->CancelEdit();
        db::Tabela& capas = *S().Fonte.TabCapaLote;
        capas.AddNew();
        capas.Define(db::campos::CapaLote::Mes, db::Valor(S().MesAtual));
        capas.Define(db::campos::CapaLote::Lote, db::Valor(kLote));
        capas.Define(db::campos::CapaLote::Descricao, db::Valor(""));
        capas.Define(db::campos::CapaLote::Partida, db::Valor("M"));
        capas.Update();
        S().ModoFormulario = kPeriodicos;
        QVERIFY(m->AbreEditor(kPeriodicos));
        QMdiSubWindow* periodicos = m->JanelaFilha(kPeriodicos);
        QMdiSubWindow* modelo = m->JanelaFilha(kBalancete);
        QVERIFY(periodicos && modelo);
        auto* p = qobject_cast<EditarPeriodicos*>(periodicos->widget());
        QVERIFY(p);
        QTRY_VERIFY(!p->PrimeiraAtivacao());
        QTRY_COMPARE(m->Area()->activeSubWindow(), periodicos);

        QMdiSubWindow* propria = relatorio ? modelo : periodicos;
        QMdiSubWindow* outra = relatorio ? periodicos : modelo;
        GradePlanilha* g = relatorio ? balancete->Grade() : p->Grade();
        if (relatorio) {
            m->Area()->setActiveSubWindow(modelo);
            QVERIFY(DigitaSemEnter(*balancete, kNota));
        } else {
            QCOMPARE(p->LoteDaLinha(1), kLote);
            g->SS().SetActiveCell(1, 2);
            g->Visao()->setFocus();
            QTest::keyClicks(g->Visao(), QStringLiteral("R"));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("ateio"));
        }
        QPointer<QLineEdit> editor = g->EditorAtivo();
        QVERIFY(editor && editor->hasFocus());

        // to `janela` by the road of the row, as a person goes
        const auto vai = [&](QMdiSubWindow* janela) {
            if (caminho == QStringLiteral("ctrl+tab")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu && menu->title() == QStringLiteral("&Janelas"));
                // the window's item in the list at the menu's end (named by the window's id + 500)
                const int id = (janela == modelo ? kBalancete : kPeriodicos) + 500;
                const QString nome = QStringLiteral("ID_%1").arg(id, 3, 10, QLatin1Char('0'));
                QAction* item = nullptr;
                for (QAction* a : menu->actions())
                    if (a->objectName() == nome) item = a;
                QVERIFY2(item, qPrintable(nome));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            }
            QTRY_COMPARE(m->Area()->activeSubWindow(), janela);
            // the window system gives the activation back to the main window as the menu closes
            // (the offscreen one does not)
            QTRY_VERIFY(!QApplication::activePopupWidget());
            if (QApplication::activeWindow() != m.get()) m->activateWindow();
            QTRY_VERIFY(janela->isAncestorOf(QApplication::focusWidget()));
        };
        vai(outra);
        if (!relatorio) {
            // the other window reads what was typed: it is the cover's
            QVERIFY(!g->EmEdicao());
            QVERIFY(LocalizaCapaLote(S(), 1, S().MesAtual, kLote, true));
            QCOMPARE(capas.Campo(db::campos::CapaLote::Descricao).ComoTexto(), std::string("Rateio"));
        }
        vai(propria);
        if (!relatorio) {
            QVERIFY(!g->EmEdicao());
            QCOMPARE(g->SS().TextRC(1, 2), std::string("Rateio"));
            return;
        }
        QVERIFY(g->EmEdicao());
        QVERIFY(editor && g->EditorAtivo() == editor);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(editor->text(), kNota);
        QCOMPARE(editor->cursorPosition(), static_cast<int>(kNota.size()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" X"));
        QCOMPARE(editor->text(), kNota + QStringLiteral(" X"));
        QCOMPARE(Celula(), celulaAntes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(Celula(), (kNota + QStringLiteral(" X")).toStdString());
        QVERIFY(balancete->Modelo().ModeloAlterado);
    }

    // The window's own "Fechar" ends the edit as Enter: the model's question comes, "Cancelar"
    // keeps the window with the cell in edit and the note, "Não" closes it.
    void FecharDaJanelaPerguntaPeloModelo() {
        const QString pergunta = Pergunta49();
        respondedor->respostas = {QStringLiteral("Cancelar")};
        balancete->Ferramenta("ID_18")->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(respondedor->textos, QStringList{pergunta});
        QVERIFY(balancete && m->JanelaFilha(kBalancete));
        QVERIFY(balancete->Grade()->EmEdicao());
        QCOMPARE(balancete->Grade()->EditorAtivo()->text(), kNota);
        QCOMPARE(Celula(), celulaAntes);
        respondedor->respostas = {QStringLiteral("&Não")};
        balancete->Ferramenta("ID_18")->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m->JanelaFilha(kBalancete));
    }
};

QTEST_MAIN(TesteEdicaoAberta)
#include "edicao_aberta_test.moc"
