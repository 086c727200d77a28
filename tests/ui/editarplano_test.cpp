// The chart editor on the demo company, driven as a person would: edit mode on, an account
// inserted through the insertion dialog by keyboard, its description typed in the grid, then its
// opening balance typed in the opening-balance mode; each checked in the chart table; the balance
// viewer shows the account's year and follows the cursor; the pending sums asked about when the
// editor closes.
#include "chart/ui/EditarPlano.h"
#include "chart/ui/InserirConta.h"
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelasCompanheiras.h"
#include "registry/ui/frmMascara.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteEditarPlano : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<EditarPlano> janela_;

    Sessao& S() { return demo_->S(); }
    db::Tabela& Plano() { return *S().Fonte.TabPlano; }
    bool PorConta(const std::string& conta) {
        db::Tabela& t = Plano();
        t.Index("Conta");
        t.Seek("=", {db::Valor(conta)});
        return !t.NoMatch();
    }
    void Clica(const char* id) {
        QAction* a = janela_->Ferramenta(id);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
    }
    void Digita(int linha, int coluna, const QString& texto) {
        janela_->Grade()->SetActiveCell(linha, coluna);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QLineEdit* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The editor shown and active with the demo's chart loaded, in edit mode (the "ID_01" tool).
    void AbreEmEdicao() {
        janela_ = std::make_unique<EditarPlano>(S());
        janela_->resize(1000, 600);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Editor().Linhas() > 300);
        Clica("ID_01");
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    // Inside the main window's area, "Fechar" and Esc close the frame with the editor: no empty
    // frame is left in the area nor in the window list.
    void FecharLevaAMoldura() {
        for (const bool esc : {false, true}) {
            QMdiArea area;
            area.resize(1000, 700);
            auto* editor = new EditarPlano(S());
            QMdiSubWindow* moldura = area.addSubWindow(editor);
            QPointer<QMdiSubWindow> vigia(moldura);
            area.show();
            moldura->show();
            QVERIFY(QTest::qWaitForWindowExposed(&area));
            QTRY_VERIFY(editor->Editor().Linhas() > 300);
            if (esc) {
                editor->Grade()->Visao()->setFocus();
                QTest::keyClick(editor->Grade()->Visao(), Qt::Key_Escape);
            } else {
                editor->Ferramenta("ID_60")->trigger();
            }
            QTRY_VERIFY(area.subWindowList().isEmpty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(vigia.isNull() || !vigia->isVisible());
        }
    }

    void ReduzidoDeCincoDigitosCabeNaColuna() {
        janela_ = std::make_unique<EditarPlano>(S());
        janela_->resize(1280, 700);
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
        QTRY_VERIFY(janela_->Editor().Linhas() > 300);
        auto* visao = qobject_cast<QTableView*>(janela_->Grade()->Visao());
        QVERIFY(visao);
        QFont negrito = visao->font();
        negrito.setBold(true);
        // The root's code is drawn bold, and a reduced code has five digits.
        QVERIFY(visao->columnWidth(0) >= QFontMetrics(negrito).horizontalAdvance(QStringLiteral("10000")) + 4);
    }

    void InsereDescreveESaldoInicial() {
        janela_ = std::make_unique<EditarPlano>(S());
        janela_->resize(900, 600);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        EditorPlano& ed = janela_->Editor();
        QTRY_VERIFY(ed.Linhas() > 300);
        QCOMPARE(janela_->Grade()->SS().MaxRow(), static_cast<int>(ed.Linhas()));
        const long antes = ed.Linhas();
        QVERIFY(!PorConta("1.1.1.01.0777"));

        // Edit mode, then the insertion dialog: the number and description typed, Enter moving
        // between the boxes, "Inserir" pressed by its access key.
        QVERIFY(!janela_->Ferramenta("ID_10")->isEnabled());
        Clica("ID_01");
        QVERIFY(janela_->Ferramenta("ID_Edicao")->isChecked());
        bool viuDialogo = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<InserirConta*>(w);
            QVERIFY(d);
            viuDialogo = true;
            teste::FechaAoSair fecha{d};
            d->Conta()->setFocus();
            QTRY_VERIFY(d->Conta()->hasFocus());
            d->Conta()->selectAll();
            QTest::keyClicks(d->Conta(), "111010777");
            QTest::keyClick(d->Conta(), Qt::Key_Return);  // leaves the box: laid out by the mask
            QCOMPARE(d->Conta()->text(), QStringLiteral("1.1.1.01.0777"));
            QVERIFY(d->Tipo(0)->isChecked());
            d->Descricao()->setFocus();
            QTest::keyClicks(d->Descricao(), "Fundo fixo");
            QTest::keyClick(d->Descricao(), Qt::Key_I, Qt::AltModifier);
        });
        Clica("ID_10");
        QVERIFY(viuDialogo);
        QVERIFY(PorConta("1.1.1.01.0777"));
        QCOMPARE(Plano().Campo(campos::Plano::Descricao).ComoTexto(), std::string("    Fundo fixo"));
        QCOMPARE(Plano().Campo(campos::Plano::Tipo).ComoTexto(), std::string("A"));
        const long codigo = static_cast<long>(Plano().Campo(campos::Plano::Codigo).ComoLong());
        QCOMPARE(ed.Linhas(), antes + 1);
        // The grid is reloaded in account order with the cursor on the new account.
        QCOMPARE(ed.codigoAtual, codigo);
        const long linha = ed.linhaAtual;
        QCOMPARE(janela_->Grade()->SS().TextRC(static_cast<int>(linha), kColConta), std::string("1.1.1.01.0777"));
        QVERIFY(janela_->Grade()->SS().TextRC(static_cast<int>(linha) - 1, kColConta) < std::string("1.1.1.01.0777"));

        // The description typed in its cell: stored indented.
        Digita(static_cast<int>(linha), kColDescricao, QStringLiteral("Caixa pequeno"));
        QVERIFY(PorConta("1.1.1.01.0777"));
        QCOMPARE(Plano().Campo(campos::Plano::Descricao).ComoTexto(), std::string("    Caixa pequeno"));
        QCOMPARE(janela_->Grade()->SS().TextRC(static_cast<int>(linha), kColDescricao),
                 std::string("    Caixa pequeno"));

        // The opening balance in mode 3: the mode leaves edit mode, which is switched on again.
        Clica("ID_49");
        QCOMPARE(ed.modo, 3);
        QVERIFY(!janela_->Ferramenta("ID_Edicao")->isChecked());
        Clica("ID_01");
        QVERIFY(!S().SomatoriaPendente);
        Digita(static_cast<int>(linha), kColValor, QStringLiteral("1234,56"));
        QVERIFY(PorConta("1.1.1.01.0777"));
        QCOMPARE(Plano().Campo(campos::Plano::SaldoInicial).ComoDouble(), 1234.56);
        QCOMPARE(janela_->Grade()->SS().NumberRC(static_cast<int>(linha), kColSaldoInicial), 1234.56);
        QVERIFY(S().SomatoriaPendente);

        // The balance viewer shows the account's year and follows the cursor.
        Clica("ID_03");
        verSaldo* visor = verSaldo::Atual();
        QVERIFY(visor);
        QTRY_VERIFY(visor->isVisible());
        planilha::Pasta& g = visor->Grade()->SS();  // the sheet of the editor's mode
        QTRY_COMPARE(g.NumberSRC(g.Sheet(), 2, 4), 1234.56);
        const long anterior = ed.linhas[static_cast<size_t>(linha - 2)].codigo;
        QVERIFY(LocalizaConta(S(), db::Valor(anterior), 3, true));
        const double debitoMarco = Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble();
        janela_->Grade()->SetFocus();
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Up);
        QTRY_COMPARE(ed.codigoAtual, anterior);
        QTRY_COMPARE(g.NumberSRC(g.Sheet(), 5, 2), debitoMarco);

        // Closing asks about the sums; No keeps them pending in Fontes; the viewer goes with it.
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QVERIFY(janela_->close());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{1116});
        db::Tabela& f = *S().TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(S().FonteAtual)});
        QCOMPARE(f.Campo(campos::Fontes::SomaPendente).ComoTexto(), std::string("S"));
        QTRY_VERIFY(verSaldo::Atual() == nullptr);
    }

    // Capitals and accented capitals typed into a description cell as a keyboard sends them (Shift
    // pressed alone first, then the letter with Shift, to whichever widget has the focus): the
    // whole text is stored, and the cell shows what was stored.
    void MaiusculasEAcentosNaDescricao() {
        AbreEmEdicao();
        if (QTest::currentTestFailed()) return;
        EditorPlano& ed = janela_->Editor();
        const QString textos[] = {QStringLiteral("resultado do Exercicio"),
                                  QStringLiteral("ÁGUA E ESGOTO ÇÃO"), QStringLiteral("Éter Ótimo Ênfase Úmido")};
        long linha = ed.LinhaDoGrupo(3) + 1;
        for (const QString& texto : textos) {
            const long codigo = ed.linhas[static_cast<size_t>(linha - 1)].codigo;
            janela_->Grade()->SetActiveCell(static_cast<int>(linha), kColDescricao);
            janela_->Grade()->ShowActiveCell();
            janela_->Grade()->SetFocus();
            for (const QChar c : texto) {
                QWidget* foco = QApplication::focusWidget();
                QVERIFY(foco);
                const bool maiuscula = c.isUpper();
                const Qt::Key tecla = c == QLatin1Char(' ') ? Qt::Key_Space : static_cast<Qt::Key>(c.toUpper().unicode());
                if (maiuscula) QTest::keyPress(foco, Qt::Key_Shift);
                foco = QApplication::focusWidget();
                QTest::sendKeyEvent(QTest::Click, foco, tecla, QString(c), maiuscula ? Qt::ShiftModifier : Qt::NoModifier);
                if (maiuscula) QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift, Qt::ShiftModifier);
            }
            QVERIFY(janela_->Grade()->EmEdicao());
            QLineEdit* editor = janela_->Grade()->EditorAtivo();
            QVERIFY(editor);
            QCOMPARE(editor->text(), texto);
            QTest::keyClick(editor, Qt::Key_Return);
            QVERIFY(!janela_->Grade()->EmEdicao());
            QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
            const std::string guardada = Plano().Campo(campos::Plano::Descricao).ComoTexto();
            QCOMPARE(QString::fromStdString(guardada).trimmed(), texto);
            QCOMPARE(janela_->Grade()->SS().TextRC(static_cast<int>(linha), kColDescricao), guardada);
            ++linha;
        }
    }

    // A modifier pressed and released alone on the grid is no key of the grid: Ctrl alone does not
    // make the next double click a refused Ctrl start (209), it opens the description's edit.
    void ModificadorSozinhoNaoEhTecla() {
        AbreEmEdicao();
        if (QTest::currentTestFailed()) return;
        EditorPlano& ed = janela_->Editor();
        const int linha = static_cast<int>(ed.LinhaDoGrupo(3) + 1);
        janela_->Grade()->SetActiveCell(linha, kColDescricao);
        janela_->Grade()->ShowActiveCell();
        janela_->Grade()->SetFocus();
        QTableView* visao = janela_->Grade()->Visao();
        // as a keyboard sends it: the press of Ctrl alone (Qt reports it with Ctrl held)
        QTest::keyPress(visao, Qt::Key_Control);
        QTest::keyRelease(visao, Qt::Key_Control);
        demo_->mensagens.Limpa();
        const QRect celula = visao->visualRect(visao->model()->index(linha - 1, kColDescricao - 1));
        QTest::mouseDClick(visao->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
        QVERIFY2(!demo_->mensagens.Mostrou(209), "a edição foi recusada como Ctrl");
        QVERIFY(janela_->Grade()->EmEdicao());
        QLineEdit* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!janela_->Grade()->EmEdicao());
    }

    // A key that reaches the grid while one of its cells is being edited (a window manager may
    // deliver one there) leaves the edit box the focus: the rest of the text goes into the box and
    // the whole of it is stored.
    void TeclaDuranteAEdicaoNaoTiraOFoco() {
        AbreEmEdicao();
        if (QTest::currentTestFailed()) return;
        EditorPlano& ed = janela_->Editor();
        const long linha = ed.LinhaDoGrupo(3) + 1;
        const long codigo = ed.linhas[static_cast<size_t>(linha - 1)].codigo;
        janela_->Grade()->SetActiveCell(static_cast<int>(linha), kColDescricao);
        janela_->Grade()->ShowActiveCell();
        janela_->Grade()->SetFocus();
        QTableView* visao = janela_->Grade()->Visao();
        QTest::keyClicks(visao, QStringLiteral("r"));
        QLineEdit* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("eceita"));
        // a capital's key at the grid instead of the box
        QTest::keyClick(visao, Qt::Key_X, Qt::ShiftModifier);
        QVERIFY(janela_->Grade()->EmEdicao());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" de vendas"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!janela_->Grade()->EmEdicao());
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        QCOMPARE(QString::fromStdString(Plano().Campo(campos::Plano::Descricao).ComoTexto()).trimmed(),
                 QStringLiteral("receita de vendas"));
    }

    void TeclasDoGrupoEDaCaixa() {
        janela_ = std::make_unique<EditarPlano>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        EditorPlano& ed = janela_->Editor();
        QTRY_VERIFY(ed.Linhas() > 0);
        QTableView* visao = janela_->Grade()->Visao();
        // Ctrl+3: the root of group 3, in the same column.
        const long raiz3 = ed.LinhaDoGrupo(3);
        QVERIFY(raiz3 > 1);
        QTest::keyClick(visao, Qt::Key_3, Qt::ControlModifier);
        QTRY_COMPARE(ed.linhaAtual, raiz3);
        QCOMPARE(ed.colunaAtual, static_cast<long>(kColDescricao));
        // Ctrl + keypad plus on the description: capitals, then small letters, each stored.
        const long codigo = ed.codigoAtual;
        const Qt::KeyboardModifiers mais = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::keyClick(visao, Qt::Key_Plus, mais);
        QTest::keyClick(visao, Qt::Key_Plus, mais);
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        const std::string guardada = Plano().Campo(campos::Plano::Descricao).ComoTexto();
        QCOMPARE(guardada, janela_->Grade()->SS().TextRC(static_cast<int>(raiz3), kColDescricao));
        QVERIFY(guardada.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
        QVERIFY(guardada.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos);
    }

    // The balance viewer follows the editor in the main window's area: hidden while another
    // child is active or the editor is minimised, shown again when the editor comes back; it
    // stays loaded throughout.
    void VisorSegueOEditor() {
        QMdiArea area;
        area.resize(1200, 800);
        auto& companheiras = JanelasCompanheiras::Instancia();
        companheiras.DefineAreaMdi(&area);
        auto* editor = new EditarPlano(S());
        QMdiSubWindow* moldura = area.addSubWindow(editor);
        moldura->setProperty(PropriedadeIdJanela, 33);
        QMdiSubWindow* outra = area.addSubWindow(new QWidget);
        outra->setProperty(PropriedadeIdJanela, 37);
        area.show();
        outra->show();
        moldura->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(moldura);
        QTRY_VERIFY(editor->Editor().Linhas() > 300);
        editor->Ferramenta("ID_03")->trigger();
        QPointer<verSaldo> visor = verSaldo::Atual();
        QVERIFY(visor);
        QTRY_VERIFY(visor->isVisible());
        const EstadoJanela& estado = companheiras.Estado().JanelasAuxiliares[CompanheiraVisorSaldo];

        area.setActiveSubWindow(outra);
        QTRY_VERIFY(!visor->isVisible());
        QVERIFY(!estado.Visivel);
        QVERIFY(estado.Aberta);
        area.setActiveSubWindow(moldura);
        QTRY_VERIFY(visor->isVisible());
        QVERIFY(estado.Visivel);

        moldura->showMinimized();
        QTRY_VERIFY(!visor->isVisible());
        moldura->showNormal();
        area.setActiveSubWindow(moldura);
        QTRY_VERIFY(visor->isVisible());
        QVERIFY(estado.Aberta && estado.Visivel);

        visor->close();
        companheiras.DefineAreaMdi(nullptr);
    }

    // "&Máscara" shows the group masks modally over the editor.
    void MascaraAbreAJanelaDasMascaras() {
        janela_ = std::make_unique<EditarPlano>(S());
        janela_->show();
        QTRY_VERIFY(janela_->Editor().Linhas() > 0);
        Clica("ID_01");
        demo_->mensagens.Limpa();
        bool abriu = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* m = qobject_cast<frmMascara*>(w);
            abriu = m && m->isModal();
            if (m) QTest::mouseClick(m->BotaoFechar(), Qt::LeftButton);
            if (w->isVisible()) w->close();
        });
        Clica("ID_11");
        QVERIFY(abriu);
        QVERIFY(!demo_->mensagens.Mostrou(5000));
    }
    // "Inserir + 1" by Alt+1 and the next account typed at once: it replaces the account proposed
    // (its text selected once the box has the focus), and none of it reaches the account written.
    void InserirMaisUmComASeguinteDigitadaDeUmaVez() {
        long inseridas = 0;
        InserirConta d(S(), [] { return 0L; }, [&inseridas](long) { ++inseridas; });
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Conta()->setFocus();
        QTRY_VERIFY(d.Conta()->hasFocus());
        d.Conta()->selectAll();
        QTest::keyClicks(d.Conta(), "111010781");
        QTest::keyClick(d.Conta(), Qt::Key_Return);
        QCOMPARE(d.Conta()->text(), QStringLiteral("1.1.1.01.0781"));
        d.Descricao()->setFocus();
        QTest::keyClicks(d.Descricao(), "Fundo A");
        QTest::keyClick(d.Descricao(), Qt::Key_1, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), "111010782");
        QTRY_COMPARE(d.Conta()->text(), QStringLiteral("111010782"));
        QCOMPARE(inseridas, 1L);
        QVERIFY(PorConta("1.1.1.01.0781"));
        QCOMPARE(Plano().Campo(campos::Plano::Descricao).ComoTexto(), std::string("    Fundo A"));
        QVERIFY(!PorConta("1.1.1.01.0782"));
    }

};

QTEST_MAIN(TesteEditarPlano)
#include "editarplano_test.moc"
