// The entry grids on the demo data root: a batch's window opened as the person opens it, edit mode
// switched on, a line unposted and posted again with the tool, a value typed into the grid after a
// double click; then the month's window showing every entry of the month in order. What is stored
// is read back from the journal.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/GradeLancamentos.h"
#include "entries/ui/EditarLance.h"
#include "entries/ui/EditarMes.h"
#include "entries/ui/LanFichaJanela.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "shell/ui/MDISistema.h"
#include "entries/TotaisLote.h"
#include "entries/ui/frmSituacaoLote.h"
#include "entries/CapasLote.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "posting/ui/pcsProcessar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

using namespace ledra;
using namespace ledra::ui;

class TesteEditarLance : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;

    Sessao& S() { return demo_->S(); }
    db::Valor Campo(long registro, int campo) {
        if (!LocalizaLancamento(S(), 1, registro, 0, 0, 0, true)) return db::Valor("<ausente>");
        return S().Fonte.TabLancamentos->Campo(campo);
    }
    // A batch of the active month (numbered `minimo` or above) with an entry that has no split and
    // no deletion mark.
    int LoteComLancamentos(int minimo = 0) {
        if (!LocalizaLancamento(S(), 3, 0, S().MesAtual, 0, -1, true)) return -1;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        for (; !t.Eof() && t.Campo(db::campos::Lancamentos::Mes).ComoLong() == S().MesAtual; t.MoveNext())
            if (t.Campo(db::campos::Lancamentos::CentroDebi).ComoTexto() != "S" && t.Campo(db::campos::Lancamentos::CentroCred).ComoTexto() != "S" &&
                t.Campo(db::campos::Lancamentos::Deletado).ComoTexto() != "S" &&
                t.Campo(db::campos::Lancamentos::Lote).ComoLong() >= minimo)
                return static_cast<int>(t.Campo(db::campos::Lancamentos::Lote).ComoLong());
        return -1;
    }
    // A double click as the person makes it: the press that makes the cell current, then the double click.
    static void DuploClique(QWidget* area, QPoint p) {
        QTest::mousePress(area, Qt::LeftButton, {}, p);
        QTest::mouseRelease(area, Qt::LeftButton, {}, p);
        QTest::mouseDClick(area, Qt::LeftButton, {}, p);
    }
    // The batch's window opened through the main window in edit mode, its cursor on an entry
    // neither marked nor split (unposted when it was posted), and that entry's card opened beside
    // it: the card, or null.
    LanFichaJanela* AbreFichaEditavel(MDISistema& principal, int lote) {
        if (!principal.AbreEditor(900 + lote)) return nullptr;
        QMdiSubWindow* moldura = principal.JanelaLote(lote);
        auto* lance = moldura ? qobject_cast<EditarLance*>(moldura->widget()) : nullptr;
        if (!lance || !QTest::qWaitFor([lance] { return lance->Ativa(); })) return nullptr;
        lance->Ferramenta(QStringLiteral("ID_04"));
        if (!lance->ModoEdicao()) return nullptr;
        long linha = 0;
        for (long r = 1; r <= lance->Grade().LinhasPagina(1) && !linha; ++r)
            if (!lance->Grade().Linha(1, r).Marcada() && !lance->Grade().Linha(1, r).Dividida()) linha = r;
        if (!linha) return nullptr;
        lance->Visao()->PosicionaCelula(linha, 9);
        lance->Visao()->selectRow(static_cast<int>(linha - 1));
        if (lance->Grade().Linha(1, linha).Contabilizada()) lance->Ferramenta(QStringLiteral("ID_06"));
        if (lance->Grade().Linha(1, linha).Contabilizada()) return nullptr;
        lance->Ferramenta(QStringLiteral("ID_13"));
        LanFichaJanela* ficha = FichaDoLote(lote);
        return ficha && ficha->Motor().Dados.Registro == lance->Grade().Linha(1, linha).Registro ? ficha : nullptr;
    }
    template <typename J>
    void EsperaCarga(J& janela) {
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        for (int i = 0; i < 500 && janela.Grade().Vazia(); ++i) QTest::qWait(10);
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        S().Opcionais[4] = false;
        S().Opcionais[3] = false;
    }
    void cleanup() { demo_.reset(); }

    void EditaContabilizaEDescontabiliza() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        EsperaCarga(janela);
        QVERIFY(janela.Ativa());
        grade::GradeLancamentos& g = janela.Grade();
        QVERIFY(g.LinhasPagina(1) >= 1);
        // a line without a split
        long linha = 0;
        for (long r = 1; r <= g.LinhasPagina(1) && !linha; ++r)
            if (!g.Linha(1, r).Dividida() && !g.Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        const long registro = g.Linha(1, linha).Registro;

        janela.Ferramenta(QStringLiteral("ID_04"));
        QVERIFY(janela.ModoEdicao());
        QVERIFY(janela.Acao(QStringLiteral("ID_06"))->isEnabled());

        // the line unposted when it is posted (the cursor's line gives the direction)
        janela.Visao()->PosicionaCelula(linha, 9);
        janela.Visao()->selectRow(static_cast<int>(linha - 1));
        if (Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto() == "S") {
            janela.Ferramenta(QStringLiteral("ID_06"));
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));
            QCOMPARE(g.Texto(1, linha, 2), std::string(""));
        }

        // a value typed into the grid after a double click on the value cell
        const QModelIndex celula = janela.Visao()->model()->index(static_cast<int>(linha - 1), 8);
        janela.Visao()->scrollTo(celula);
        const QRect r = janela.Visao()->visualRect(celula);
        DuploClique(janela.Visao()->viewport(), r.center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1234,56"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), 1234.56);
        QCOMPARE(g.Texto(1, linha, 9), std::string("1.234,56"));

        // posted from the grid, then unposted again
        janela.Visao()->PosicionaCelula(linha, 9);
        janela.Visao()->selectRow(static_cast<int>(linha - 1));
        janela.Ferramenta(QStringLiteral("ID_06"));
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("S"));
        QCOMPARE(g.Texto(1, linha, 2), std::string("S"));
        janela.Ferramenta(QStringLiteral("ID_06"));
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));

        // a posted line refuses an edit: nothing typed reaches the entry
        janela.Ferramenta(QStringLiteral("ID_06"));
        demo_->mensagens.Limpa();
        DuploClique(janela.Visao()->viewport(), r.center());
        QVERIFY(demo_->mensagens.Mostrou(1141));
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), 1234.56);
        janela.close();
    }

    // An amount the entry refuses ("36x"), left by a key that moves the cursor off its item or by
    // a click on another item: 85 says why, and the cursor stays on the item with the edit open on
    // the text typed, so that the amount typed next goes to that entry, not to the one below; Enter
    // closes the edit, the entry as it was. An amount stored then moves on as ever.
    void ValorRecusadoMantemOItem() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        EsperaCarga(janela);
        grade::GradeLancamentos& g = janela.Grade();
        QVERIFY(g.LinhasPagina(1) >= 2);
        long linha = 0;
        for (long r = 1; r < g.LinhasPagina(1) && !linha; ++r)
            if (!g.Linha(1, r).Dividida() && !g.Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        const long registro = g.Linha(1, linha).Registro;
        janela.Ferramenta(QStringLiteral("ID_04"));
        janela.Visao()->PosicionaCelula(linha, 9);
        janela.Visao()->selectRow(static_cast<int>(linha - 1));
        if (Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto() == "S") janela.Ferramenta(QStringLiteral("ID_06"));
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));
        const double antes = Campo(registro, db::campos::Lancamentos::Valor).ComoDouble();
        VisaoLancamentos* v = janela.Visao();
        const QModelIndex item = v->model()->index(static_cast<int>(linha - 1), 8);
        const auto abre = [&] {
            v->setFocus();
            v->setCurrentIndex(item);
            QTest::keyClicks(v, QStringLiteral("3"));
            auto* editor = qobject_cast<QLineEdit*>(v->indexWidget(item));
            if (editor) QTest::keyClicks(editor, QStringLiteral("6x"));
            return editor;
        };
        enum Saida { Baixo, Tab, PaginaAbaixo, CtrlFim, Clique, Enter };
        for (Saida saida : {Baixo, Tab, PaginaAbaixo, CtrlFim, Clique, Enter}) {
            QLineEdit* editor = abre();
            QVERIFY(editor);
            demo_->mensagens.Limpa();
            if (saida == Baixo) QTest::keyClick(editor, Qt::Key_Down);
            else if (saida == CtrlFim) QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            else if (saida == Tab) QTest::keyClick(editor, Qt::Key_Tab);
            else if (saida == PaginaAbaixo) QTest::keyClick(editor, Qt::Key_PageDown);
            else if (saida == Enter) QTest::keyClick(editor, Qt::Key_Return);
            else {
                const QRect outra = v->visualRect(v->model()->index(static_cast<int>(linha), 8));
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, outra.center());
            }
            QTest::qWait(20);
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{85});
            QCOMPARE(demo_->mensagens.chamadas[0].texto, std::string("Valor inválido."));
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), antes);
            QCOMPARE(v->currentIndex(), item);
            if (saida == Enter) {
                QVERIFY(!v->Editando());
                continue;
            }
            QTRY_VERIFY(v->Editando());
            auto* aberto = qobject_cast<QLineEdit*>(v->indexWidget(item));
            QVERIFY(aberto);
            QCOMPARE(aberto->text(), QStringLiteral("36x"));
            QTest::keyClick(aberto, Qt::Key_Escape);
            QVERIFY(!v->Editando());
        }
        // a chord of Alt alone types nothing into the item; the window's own close with the amount
        // refused stays, the item in edit with the text, nothing asked
        QLineEdit* editor = abre();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(editor->text(), QStringLiteral("36x"));
        demo_->mensagens.Limpa();
        QVERIFY(!janela.close());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{85});
        QVERIFY(v->Editando());
        editor = qobject_cast<QLineEdit*>(v->indexWidget(item));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("36x"));
        // stored, the key moves on
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), 36.0);
        QCOMPARE(v->currentIndex().row(), static_cast<int>(linha));
        // Ctrl+End stores into the entry being typed, then goes to the last one
        editor = abre();
        QVERIFY(editor);
        editor->setText(QStringLiteral("37"));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), 37.0);
        QCOMPARE(v->currentIndex().row(), v->model()->rowCount() - 1);
        janela.close();
    }

    // A posting pumps events: a click on "ID_06", on "Fechar" and the pop-up menu that arrive
    // meanwhile are refused, so the entry stays posted once and the window stays open.
    void ComandoEmCursoRecusaOutroComandoEOFechamento() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        EsperaCarga(janela);
        grade::GradeLancamentos& g = janela.Grade();
        long linha = 0;
        for (long r = 1; r <= g.LinhasPagina(1) && !linha; ++r)
            if (!g.Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        const long registro = g.Linha(1, linha).Registro;
        janela.Ferramenta(QStringLiteral("ID_04"));
        janela.Visao()->PosicionaCelula(linha, 9);
        janela.Visao()->selectRow(static_cast<int>(linha - 1));
        if (Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto() == "S") {
            janela.Ferramenta(QStringLiteral("ID_06"));
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));
        }

        struct Bomba : Progresso {
            std::function<void()> aoBombear;
            void Abre(std::string_view) override {}
            void Atualiza(double, std::string_view) override {}
            void Fecha() override {}
            bool Aberto() const override { return false; }
            void ProcessaEventos() override {
                if (auto f = std::exchange(aoBombear, nullptr)) f();
            }
        } bomba;
        QMenu* menu = janela.findChild<QMenu*>(QStringLiteral("ID_mnuPopUp"));
        QVERIFY(menu);
        bool bombeou = false;
        bomba.aoBombear = [&] {
            bombeou = true;
            QVERIFY(janela.Ocupada());
            janela.Acao(QStringLiteral("ID_06"))->trigger();
            janela.Acao(QStringLiteral("ID_20"))->trigger();
            QVERIFY(!janela.close());
            janela.findChild<QAction*>(QStringLiteral("ID_ShiftF10"))->trigger();
            QVERIFY(!menu->isVisible());
        };
        S().BarraProgresso = &bomba;
        janela.Acao(QStringLiteral("ID_06"))->trigger();
        S().BarraProgresso = nullptr;
        QVERIFY(bombeou);
        QVERIFY(!janela.Ocupada());
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("S"));
        QVERIFY(janela.isVisible());
        // once the command has ended the window closes as usual
        QVERIFY(janela.close());
    }

    // In a main window 1280 pixels wide the batch window (about 1240 inside the window area)
    // shows every tool and the edit-mode sign on its bar, none of them behind the overflow.
    void FerramentasCabemEm1280() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        janela.resize(1240, 700);
        EsperaCarga(janela);
        janela.Ferramenta(QStringLiteral("ID_04"));
        QVERIFY(janela.ModoEdicao());
        auto* barra = janela.findChild<QToolBar*>(QStringLiteral("ssTB"));
        QVERIFY(barra);
        QCoreApplication::processEvents();
        for (QAction* a : barra->actions()) {
            if (!a->isVisible()) continue;
            QWidget* botao = barra->widgetForAction(a);
            QVERIFY2(botao && botao->isVisible(), qPrintable(a->objectName()));
            QVERIFY2(botao->geometry().right() <= barra->width(), qPrintable(a->objectName()));
        }
        QVERIFY(barra->widgetForAction(janela.Acao(QStringLiteral("ID_Edicao")))->isVisible());
        QVERIFY(barra->widgetForAction(janela.Acao(QStringLiteral("ID_20")))->isVisible());
        // the full caption stays in the pop-up menu
        QCOMPARE(janela.Acao(QStringLiteral("ID_06"))->text(), QStringLiteral("&Contabilizar/Descontabilizar"));
        janela.close();
    }

    // The grid lines are switched by the key of "ID_09", which is on neither the bar nor the menu;
    // the pop-up menu lists its entries in groups, "&Centros de Custo" among them but disabled.
    void LinhasDaGradeEMenu() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        EsperaCarga(janela);
        QVERIFY(janela.Ativa());
        QAction* grade = janela.Acao(QStringLiteral("ID_09"));
        QVERIFY(grade && grade->isEnabled());
        auto* barra = janela.findChild<QToolBar*>(QStringLiteral("ssTB"));
        QVERIFY(!barra->actions().contains(grade));
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.Visao()->setFocus();
        QVERIFY(janela.Visao()->showGrid());
        QTest::keyClick(janela.Visao(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!janela.Visao()->showGrid());
        QTest::keyClick(janela.Visao(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(janela.Visao()->showGrid());
        // the keyboard's modifiers back to none, as after the person lets go of Ctrl (later
        // selections of rows would otherwise add to the selection)
        QTest::keyRelease(janela.Visao(), Qt::Key_Control);

        QMenu* menu = janela.findChild<QMenu*>(QStringLiteral("ID_mnuPopUp"));
        QStringList itens;
        for (QAction* a : menu->actions()) itens << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(itens.join(QLatin1Char(' ')),
                 QStringLiteral("ID_Ferramenta | ID_04 | ID_13 ID_01 ID_05 | ID_06 ID_02 ID_03 | xID_10 ID_11 ID_08 "
                                "ID_07 | ID_14 | ID_22 ID_21 | ID_20"));
        QAction* centros = janela.findChild<QAction*>(QStringLiteral("xID_10"));
        QCOMPARE(centros->text(), QStringLiteral("Ce&ntros de Custo"));
        QVERIFY(!centros->isEnabled());
        janela.Ferramenta(QStringLiteral("ID_04"));
        QVERIFY(janela.ModoEdicao());
        QVERIFY(!centros->isEnabled());
        janela.close();
    }

    // The history column takes the free width of the grid as the window grows; with the
    // complement shown the two share it.
    void HistoricoOcupaALarguraLivre() {
        const int lote = LoteComLancamentos();
        QVERIFY(lote >= 0);
        EditarLance janela(S(), lote);
        janela.resize(900, 500);
        EsperaCarga(janela);
        QTRY_VERIFY(janela.Ativa());
        VisaoLancamentos* v = janela.Visao();
        auto soma = [v] {
            int t = 0;
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c)) t += v->columnWidth(c);
            return t;
        };
        const int antes = v->columnWidth(6);
        janela.resize(1500, 500);
        QTRY_VERIFY(v->columnWidth(6) >= antes + 500);
        QVERIFY(soma() <= v->viewport()->width());
        QVERIFY(soma() > v->viewport()->width() - 40);
        janela.Ferramenta(QStringLiteral("ID_12"));
        QVERIFY(!v->isColumnHidden(7));
        QVERIFY(std::abs(v->columnWidth(6) - v->columnWidth(7)) <= 1);
        QVERIFY(soma() <= v->viewport()->width());
        QVERIFY(soma() > v->viewport()->width() - 40);
        janela.close();
    }

    void MesMostraTodosOsLancamentos() {
        // the month's entries as the journal holds them, by batch, day and number
        std::vector<long> esperado;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QVERIFY(LocalizaLancamento(S(), 3, 0, S().MesAtual, 0, -1, true));
        while (!t.Eof() && t.Campo(db::campos::Lancamentos::Mes).ComoLong() == S().MesAtual) {
            esperado.push_back(static_cast<long>(t.Campo(db::campos::Lancamentos::Registro).ComoLong()));
            t.MoveNext();
        }
        EditarMes janela(S());
        EsperaCarga(janela);
        QCOMPARE(janela.RegistrosEmOrdem(), esperado);
        QCOMPARE(janela.Visao()->model()->rowCount(), static_cast<int>(esperado.size()));
        QVERIFY(!janela.Abas()->isVisible());
        QVERIFY(janela.PosicionaRegistro(esperado.back()));
        QCOMPARE(janela.Visao()->LinhaAtual(), static_cast<long>(esperado.size()));
        // the last row unposted, then marked, with the tools of the month's window
        const long ultimo = static_cast<long>(esperado.size());
        janela.Visao()->selectRow(static_cast<int>(ultimo - 1));
        if (Campo(esperado.back(), db::campos::Lancamentos::Contabilizado).ComoTexto() == "S") janela.Ferramenta(QStringLiteral("ID_06"));
        QCOMPARE(Campo(esperado.back(), db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));
        QCOMPARE(janela.Grade().Texto(1, ultimo, 1), std::string(""));
        janela.Visao()->selectRow(static_cast<int>(ultimo - 1));
        janela.Ferramenta(QStringLiteral("ID_05"));
        QCOMPARE(Campo(esperado.back(), db::campos::Lancamentos::Deletado).ComoTexto(), std::string("S"));
        QCOMPARE(janela.Grade().Texto(1, ultimo, 11), std::string("S"));
        // consultation tools of a full user are enabled; the reassignment says it is not available
        demo_->mensagens.Limpa();
        janela.Ferramenta(QStringLiteral("ID_08"));
        QVERIFY(demo_->mensagens.Mostrou(5000));
        janela.close();
    }

    void LoteVazio() {
        // a cover without entries: one hidden row; Editar and Fechar, plus Inserir and edit mode
        // with full access while no month from the active one on is closed; the guard names the
        // active month when it is the one closed (1461), a later month otherwise (1460)
        for (int caso : {0, 1, 2}) {
            const bool fechado = caso > 0;
            db::Tabela& c = *S().Fonte.TabCapaLote;
            if (!LocalizaCapaLote(S(), 1, S().MesAtual, 777, true)) {
                c.AddNew();
                c.Define("Mês", db::Valor(S().MesAtual));
                c.Define("Lote", db::Valor(777));
                c.Define("Descrição", db::Valor(""));
                c.Define("Partida", db::Valor("M"));
                c.Update();
            }
            demo_->mensagens.Limpa();
            EditarLance janela(S(), 777);
            // the window's opening reads the stored closing flags: the month closes after it
            const int mes = S().MesAtual + (caso == 2 ? 0 : 1);
            S().MesesFechados[static_cast<size_t>(mes)] = fechado;
            janela.show();
            for (int i = 0; i < 500 && !janela.Ativa(); ++i) QTest::qWait(10);
            QVERIFY(janela.Ativa());
            QVERIFY(janela.Visao()->isRowHidden(0));
            QCOMPARE(janela.Linhas(), 1L);
            QVERIFY(janela.Acao(QStringLiteral("ID_04"))->isEnabled());
            QVERIFY(janela.Acao(QStringLiteral("ID_20"))->isEnabled());
            for (const char* id : {"ID_02", "ID_03", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_11", "ID_13"})
                QVERIFY2(!janela.Acao(QString::fromLatin1(id))->isEnabled(), id);
            QCOMPARE(janela.Acao(QStringLiteral("ID_01"))->isEnabled(), !fechado);
            QCOMPARE(janela.ModoEdicao(), !fechado);
            QCOMPARE(demo_->mensagens.Mostrou(1460), caso == 1);
            QCOMPARE(demo_->mensagens.Mostrou(1461), caso == 2);
            QVERIFY(janela.windowTitle().endsWith(QStringLiteral("Lote 777 - [... sem descrição ...]")));
            janela.close();
            S().MesesFechados[static_cast<size_t>(mes)] = false;
        }
    }

    void SomatoriaDoLoteGravaACapa() {
        const int lote = LoteComLancamentos();
        EditarLance janela(S(), lote);
        EsperaCarga(janela);
        QVERIFY(janela.Ativa());
        bool mostrou = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* situacao = qobject_cast<frmSituacaoLote*>(w);
            mostrou = situacao != nullptr;
            if (situacao) situacao->Fechar()->click();
            else w->close();
        });
        janela.Ferramenta(QStringLiteral("ID_08"));
        QVERIFY(mostrou);
        const TotaisLote t = SomaLote(S(), S().MesAtual, lote);
        QVERIFY(LocalizaCapaLote(S(), 1, S().MesAtual, lote, true));
        QCOMPARE(S().Fonte.TabCapaLote->Campo("TotalDebito").ComoDouble(), t.Debito);
        QCOMPARE(S().Fonte.TabCapaLote->Campo("TotalCredito").ComoDouble(), t.Credito);
        janela.close();
    }

    // A refused day typed into a batch's grid opened from the batch covers: once the person has
    // answered "Dia inválido", the batch's window is the active one again, with its grid in the
    // focus on the cell that was being edited, even when the main window's reactivation brought
    // the covers window to the front; the next keys go to the batch's grid.
    void MensagemDaGradeDevolveOFocoAJanelaQueAPediu() {
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        ServicoMensagensQt caixas(&principal);
        struct Volta {
            Sessao& s;
            ServicoMensagens* antes;
            ~Volta() { s.Mensagens = antes; }
        } volta{S(), S().Mensagens};
        S().Mensagens = &caixas;
        principal.MostraJanela();
        principal.resize(1280, 800);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QVERIFY(principal.AbreEditor(38));
        QMdiSubWindow* capas = principal.JanelaFilha(38);
        QVERIFY(capas);
        QTest::qWait(50);
        QVERIFY(AbreLancamentosLote(S(), lote));
        QMdiSubWindow* moldura = principal.JanelaLote(lote);
        QVERIFY(moldura);
        auto* lance = qobject_cast<EditarLance*>(moldura->widget());
        QTRY_VERIFY(lance->Ativa());
        QCOMPARE(principal.Area()->activeSubWindow(), moldura);
        lance->Ferramenta(QStringLiteral("ID_04"));
        QVERIFY(lance->ModoEdicao());
        // a line neither marked nor posted (posted lines keep their day)
        long linha = 0;
        for (long r = 1; r <= lance->Grade().LinhasPagina(1) && !linha; ++r)
            if (!lance->Grade().Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        if (lance->Grade().Linha(1, linha).Contabilizada()) {
            lance->Visao()->PosicionaCelula(linha, 9);
            lance->Visao()->selectRow(static_cast<int>(linha - 1));
            lance->Ferramenta(QStringLiteral("ID_06"));
        }
        QVERIFY(!lance->Grade().Linha(1, linha).Contabilizada());
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        const QModelIndex dia = lance->Visao()->model()->index(static_cast<int>(linha - 1), 2);
        lance->Visao()->scrollTo(dia);
        DuploClique(lance->Visao()->viewport(), lance->Visao()->visualRect(dia).center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("99"));
        // The person answers the box; as it goes, the window system activates the main window,
        // which hands the focus to the first widget it finds: the covers window comes to the front.
        QString mostrada;
        bool capasNaFrente = false;
        QTimer responde;
        responde.setInterval(5);
        connect(&responde, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !mostrada.isEmpty()) return;
            mostrada = caixa->text();
            // Once the box is gone, the window system activates the main window, which hands the
            // focus to a widget of the covers window; that window comes to the front with it.
            connect(caixa, &QObject::destroyed, &principal, [&] {
                capas->widget()->setFocus(Qt::OtherFocusReason);
                QApplication::setActiveWindow(nullptr);
                QApplication::setActiveWindow(&principal);
                capasNaFrente = principal.Area()->activeSubWindow() == capas;
            });
            caixa->buttons().back()->click();
        });
        responde.start();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(mostrada, QString::fromStdString(MontaTextoMensagem(84)));
        responde.stop();
        QTRY_VERIFY(capasNaFrente);
        // the window system gives the main window back its activation once the box is gone
        QTest::qWait(50);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::qWait(50);
        QCOMPARE(principal.Area()->activeSubWindow(), moldura);
        QVERIFY(lance->Visao()->hasFocus());
        QCOMPARE(lance->Visao()->currentIndex().row(), dia.row());
        // and the next keys go to the batch's grid, not into a cell of the covers window
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15"));
        QWidget* recebeu = QApplication::focusWidget();
        QVERIFY(recebeu == lance->Visao() || lance->Visao()->isAncestorOf(recebeu));
        for (QLineEdit* campo : capas->findChildren<QLineEdit*>()) QVERIFY(!campo->isVisible() || !campo->text().contains(QStringLiteral("15")));
    }

    // A caller that, once the person has answered its box, brings another open child window to
    // the front keeps it there: only what the main window's activation did is taken back.
    void JanelaQueOChamadorTrazAposACaixaFica() {
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        ServicoMensagensQt caixas(&principal);
        struct Volta {
            Sessao& s;
            ServicoMensagens* antes;
            ~Volta() { s.Mensagens = antes; }
        } volta{S(), S().Mensagens};
        S().Mensagens = &caixas;
        principal.MostraJanela();
        principal.resize(1280, 800);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QVERIFY(principal.AbreEditor(38));
        QMdiSubWindow* capas = principal.JanelaFilha(38);
        QVERIFY(capas);
        QVERIFY(AbreLancamentosLote(S(), lote));
        QMdiSubWindow* moldura = principal.JanelaLote(lote);
        QVERIFY(moldura);
        auto* lance = qobject_cast<EditarLance*>(moldura->widget());
        QTRY_COMPARE(principal.Area()->activeSubWindow(), moldura);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        lance->Visao()->setFocus();
        QTRY_VERIFY(moldura->isAncestorOf(QApplication::focusWidget()));
        teste::Respondedor respondedor;
        caixas.MostraMensagem(84);
        QVERIFY(respondedor.Mostrou(84));
        principal.Area()->setActiveSubWindow(capas);
        QTest::qWait(50);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::qWait(50);
        QCOMPARE(principal.Area()->activeSubWindow(), capas);
        QVERIFY(capas->isAncestorOf(QApplication::focusWidget()));
    }

    // In a main window of 1280 x 800 the editors, report and model windows opened from its tools
    // show every tool of their bars, none behind the overflow.
    void FerramentasDasJanelasCabemEm1280() {
        MDISistema principal(S());
        principal.MostraJanela();
        principal.resize(1280, 800);
        for (const char* ferramenta :
             {"ID_033", "ID_038", "ID_039", "ID_040", "ID_051", "ID_100", "ID_111", "ID_120", "ID_152", "ID_157"}) {
            // the periodic functions open on the closing of the result, whose window is closed
            if (std::string_view(ferramenta) == "ID_051") teste::QuandoModal([](QWidget* w) { w->close(); });
            principal.Clique(ferramenta);
            QMdiSubWindow* filha = principal.Area()->currentSubWindow();
            QVERIFY2(filha, ferramenta);
            QTest::qWait(100);
            for (QToolBar* barra : filha->findChildren<QToolBar*>()) {
                if (!barra->isVisible()) continue;
                for (QAction* a : barra->actions()) {
                    if (!a->isVisible() || a->isSeparator()) continue;
                    QWidget* botao = barra->widgetForAction(a);
                    const QString qual = QStringLiteral("%1 %2").arg(ferramenta, a->objectName());
                    QVERIFY2(botao && botao->isVisible() && botao->geometry().right() <= barra->width(), qPrintable(qual));
                }
            }
            principal.UnloadTudo();
        }
    }

    // The batch's card is a window of its own: the person clicks it (or Alt+Tabs to it) while the
    // main window is active, and the card becomes the active window, seen, and takes the keys. It
    // goes while another child window is the active one or the batch's frame is minimised.
    void FichaDoLoteTomaAAtivacao() {
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QPointer<LanFichaJanela> ficha = AbreFichaEditavel(principal, lote);
        QVERIFY(ficha);
        QMdiSubWindow* moldura = principal.JanelaLote(lote);
        QVERIFY(ficha->isVisible());

        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QVERIFY(ficha->isVisible());
        // (a window of its own beside the main window counts as active with it: the test waits
        // for the application's active window itself)
        ficha->activateWindow();
        QTRY_VERIFY(ficha && QApplication::activeWindow() == ficha.data());
        QTest::qWait(50);
        QVERIFY(ficha && ficha->isVisible());
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(ficha.data()));
        // what is typed goes into the card
        ficha->Valor()->setFocus();
        QTRY_VERIFY(ficha->Valor()->hasFocus());
        ficha->Valor()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(ficha->Valor()->text(), QStringLiteral("7"));
        // back in the main window: the card stays
        principal.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&principal));
        QVERIFY(ficha->isVisible());

        // another child window the active one: the card goes, and comes back with its batch
        QVERIFY(principal.AbreEditor(38));
        QMdiSubWindow* capas = principal.JanelaFilha(38);
        QVERIFY(capas);
        QTRY_COMPARE(principal.Area()->activeSubWindow(), capas);
        QVERIFY(ficha && !ficha->isVisible());
        principal.Area()->setActiveSubWindow(moldura);
        QTRY_VERIFY(ficha && ficha->isVisible());
        // minimised and restored
        moldura->showMinimized();
        QTRY_VERIFY(ficha && !ficha->isVisible());
        moldura->showNormal();
        principal.Area()->setActiveSubWindow(moldura);
        QTRY_VERIFY(ficha && ficha->isVisible());
        principal.UnloadTudo();
    }

    // An amount retyped on the batch's card and not saved, and the batch window closed (its close
    // box, the program's exit, or the month's or the drafts' window opening, which close it first):
    // the card asks 5590 first. "Cancelar" keeps the batch window, the card and what was typed (and
    // the window that would have opened stays closed, without a word); "Sim" stores the amount;
    // "Não" drops it.
    void FichaAlteradaPerguntaAntesDeFecharComOLote() {
        enum Fecho { Moldura, Saida, Mes, Rascunho };
        struct Caso {
            const char* nome;
            Fecho fecho;
            int resposta;  // to 5590
            bool fecha;    // the batch window and its card are gone
            bool grava;    // the journal holds the amount typed
        };
        const Caso casos[] = {
            {"Cancelar", Moldura, RespostaCancelar, false, false},
            {"Sim", Moldura, RespostaSim, true, true},
            {"Não", Moldura, RespostaNao, true, false},
            {"Cancelar na saída", Saida, RespostaCancelar, false, false},
            {"Cancelar ao abrir o mês", Mes, RespostaCancelar, false, false},
            {"Sim ao abrir os rascunhos", Rascunho, RespostaSim, true, true},
            {"Cancelar ao abrir os rascunhos", Rascunho, RespostaCancelar, false, false},
        };
        for (const Caso& c : casos) {
            init();
            const int lote = LoteComLancamentos(1);
            QVERIFY(lote > 0);
            // the main window goes before the session does
            auto dono = std::make_unique<MDISistema>(S());
            MDISistema& principal = *dono;
            principal.MostraJanela();
            QPointer<LanFichaJanela> ficha = AbreFichaEditavel(principal, lote);
            QVERIFY(ficha);
            QPointer<QMdiSubWindow> moldura = principal.JanelaLote(lote);
            const long registro = ficha->Motor().Dados.Registro;
            QVERIFY(registro > 0);
            const double antes = Campo(registro, db::campos::Lancamentos::Valor).ComoDouble();
            // the amount typed and not left: the card's own field still has the focus
            ficha->activateWindow();
            ficha->Valor()->setFocus();
            QTRY_VERIFY(ficha->Valor()->hasFocus());
            ficha->Valor()->selectAll();
            QTest::keyClicks(ficha->Valor(), QStringLiteral("4321,09"));

            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {c.resposta};
            if (c.fecho == Saida) {
                demo_->mensagens.respostas = {RespostaSim, c.resposta};
                QVERIFY2(!principal.close(), c.nome);
                QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1002, MsgFichaFechar}));
                QVERIFY2(!principal.Encerrado(), c.nome);
            } else if (c.fecho == Moldura) {
                QCOMPARE(moldura->close(), c.fecha);
                QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgFichaFechar});
            } else {
                const int id = c.fecho == Mes ? 40 : 39;
                QVERIFY2(principal.AbreEditor(id), c.nome);
                QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgFichaFechar});
                QVERIFY2(bool(principal.JanelaFilha(id)) == c.fecha, c.nome);
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(bool(principal.JanelaLote(lote)) != c.fecha, c.nome);
            QVERIFY2(bool(ficha) != c.fecha, c.nome);
            if (!c.fecha) {
                QVERIFY2(ficha->isVisible(), c.nome);
                QCOMPARE(ficha->Valor()->text(), QStringLiteral("4.321,09"));
            }
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), c.grava ? 4321.09 : antes);
            demo_->mensagens.respostaPadrao = RespostaNao;
            principal.UnloadTudo();
            dono.reset();
            cleanup();
        }
        init();
    }

    // The card with an amount the save refuses (0) and a day typed and not left, and its batch
    // window closed (the program's exit, or its own close box): "Sim" to 5590 saves, the save is
    // refused (1139), and the card stays, seen, with the day and the amount typed; nothing is
    // written and the program goes on.
    void SimComAGravacaoRecusadaMantemAFichaEODia() {
        enum Fecho { Saida, Moldura };
        const std::pair<const char*, Fecho> casos[] = {{"saída", Saida}, {"moldura", Moldura}};
        for (const auto& [nome, fecho] : casos) {
            init();
            const int lote = LoteComLancamentos(1);
            QVERIFY(lote > 0);
            auto dono = std::make_unique<MDISistema>(S());
            MDISistema& principal = *dono;
            principal.MostraJanela();
            QPointer<LanFichaJanela> ficha = AbreFichaEditavel(principal, lote);
            QVERIFY(ficha);
            const long registro = ficha->Motor().Dados.Registro;
            const double valor = Campo(registro, db::campos::Lancamentos::Valor).ComoDouble();
            const long long dia = Campo(registro, db::campos::Lancamentos::Dia).ComoLong();
            const QString outroDia = dia == 15 ? QStringLiteral("16") : QStringLiteral("15");
            ficha->activateWindow();
            ficha->Valor()->setFocus();
            QTRY_VERIFY(ficha->Valor()->hasFocus());
            ficha->Valor()->selectAll();
            QTest::keyClicks(ficha->Valor(), QStringLiteral("0"));
            QTest::keyClick(ficha->Valor(), Qt::Key_Tab);
            ficha->Dia()->setFocus();
            QTRY_VERIFY(ficha->Dia()->hasFocus());
            ficha->Dia()->selectAll();
            QTest::keyClicks(ficha->Dia(), outroDia);  // not left: the question's leave handling takes it

            demo_->mensagens.Limpa();
            if (fecho == Saida) {
                demo_->mensagens.respostas = {RespostaSim, RespostaSim, RespostaOk};
                QVERIFY2(!principal.close(), nome);
                QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1002, MsgFichaFechar, 1139}));
                QVERIFY2(!principal.Encerrado(), nome);
            } else {
                demo_->mensagens.respostas = {RespostaSim, RespostaOk};
                QVERIFY2(!principal.JanelaLote(lote)->close(), nome);
                QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{MsgFichaFechar, 1139}));
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(ficha && ficha->isVisible(), nome);
            QVERIFY2(principal.JanelaLote(lote), nome);
            QCOMPARE(ficha->Dia()->text(), outroDia);
            QCOMPARE(ficha->Valor()->text(), QStringLiteral("0,00"));
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble(), valor);
            QCOMPARE(Campo(registro, db::campos::Lancamentos::Dia).ComoLong(), dia);
            demo_->mensagens.respostaPadrao = RespostaNao;
            principal.UnloadTudo();
            dono.reset();
            cleanup();
        }
        init();
    }

    // A posting run with the batch's card holding a changed amount: the editors are asked before
    // the run's question, the card's "Cancelar" keeps its batch window, and the run stops there
    // with 5080 naming that window: 1145 is not asked and nothing is posted.
    void ContabilizacaoParaComAFichaAlterada() {
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        principal.MostraJanela();
        QPointer<LanFichaJanela> ficha = AbreFichaEditavel(principal, lote);
        QVERIFY(ficha);
        const long registro = ficha->Motor().Dados.Registro;
        ficha->activateWindow();
        ficha->Valor()->setFocus();
        QTRY_VERIFY(ficha->Valor()->hasFocus());
        ficha->Valor()->selectAll();
        QTest::keyClicks(ficha->Valor(), QStringLiteral("4321,09"));
        QTest::keyClick(ficha->Valor(), Qt::Key_Tab);
        S().ParametroForm = 1;
        {
            pcsProcessar j(S(), &principal);
            j.setWindowModality(Qt::ApplicationModal);
            j.show();
            j.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            QTest::mouseClick(j.Abas(), Qt::LeftButton, {}, j.Abas()->tabRect(0).center());
            QCOMPARE(j.ModoProcesso(), 1);
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaCancelar};
            QTest::mouseClick(j.Executar(), Qt::LeftButton);
            QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{MsgFichaFechar, 5080}));
            const QString titulo = principal.JanelaLote(lote)->windowTitle();
            QCOMPARE(QString::fromStdString(demo_->mensagens.chamadas.back().texto),
                     QString::fromStdString(MontaTextoMensagem(5080, titulo.toStdString())));
            // the run's window, up over the card that stayed, keeps the activation
            QTest::qWait(50);
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&j));
            j.close();
        }
        QVERIFY(ficha && ficha->isVisible());
        QCOMPARE(ficha->Valor()->text(), QStringLiteral("4.321,09"));
        QCOMPARE(Campo(registro, db::campos::Lancamentos::Contabilizado).ComoTexto(), std::string("N"));
        QVERIFY(Campo(registro, db::campos::Lancamentos::Valor).ComoDouble() != 4321.09);
        demo_->mensagens.respostaPadrao = RespostaNao;
        principal.UnloadTudo();
    }

    // The card hidden while another child window is the active one, holding a changed amount, and
    // the program's exit: the card is shown before 5590 asks about it, where the person sees it.
    void FichaOcultaAparecePerguntando() {
        struct VeFicha : ServicoMensagensRoteiro {
            std::function<void(int)> aoMostrar;
            int MostraMensagem(int n, const std::string& t1, const std::string& t2, const std::string& t3) override {
                if (aoMostrar) aoMostrar(n);
                return ServicoMensagensRoteiro::MostraMensagem(n, t1, t2, t3);
            }
        } mensagens;
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        principal.MostraJanela();
        QPointer<LanFichaJanela> ficha = AbreFichaEditavel(principal, lote);
        QVERIFY(ficha);
        ficha->activateWindow();
        ficha->Valor()->setFocus();
        QTRY_VERIFY(ficha->Valor()->hasFocus());
        ficha->Valor()->selectAll();
        QTest::keyClicks(ficha->Valor(), QStringLiteral("4321,09"));
        QTest::keyClick(ficha->Valor(), Qt::Key_Tab);
        QVERIFY(principal.AbreEditor(38));
        QTRY_COMPARE(principal.Area()->activeSubWindow(), principal.JanelaFilha(38));
        QTRY_VERIFY(ficha && !ficha->isVisible());
        bool vista = false;
        mensagens.aoMostrar = [&](int n) {
            if (n == MsgFichaFechar) vista = ficha && ficha->isVisible();
        };
        mensagens.respostas = {RespostaSim, RespostaCancelar};
        S().Mensagens = &mensagens;
        QVERIFY(!principal.close());
        S().Mensagens = &demo_->mensagens;
        QCOMPARE(mensagens.Numeros(), (std::vector<int>{1002, MsgFichaFechar}));
        QVERIFY(vista);
        demo_->mensagens.respostaPadrao = RespostaNao;
        principal.UnloadTudo();
    }

    void PelaJanelaPrincipal() {
        // a batch's window through the main window's editor path (900 + batch), then the month's
        // window, which closes it
        const int lote = LoteComLancamentos(1);
        QVERIFY(lote > 0);
        MDISistema principal(S());
        principal.MostraJanela();
        QVERIFY(principal.AbreEditor(900 + lote));
        QMdiSubWindow* moldura = principal.JanelaLote(lote);
        QVERIFY(moldura);
        auto* lance = qobject_cast<EditarLance*>(moldura->widget());
        QVERIFY(lance);
        QCOMPARE(lance->Lote(), lote);
        for (int i = 0; i < 500 && !lance->Ativa(); ++i) QTest::qWait(10);
        QVERIFY(lance->Ativa());
        QPointer<QMdiSubWindow> vigia(moldura);
        QVERIFY(principal.AbreEditor(40));
        for (int i = 0; i < 100 && vigia && vigia->isVisible(); ++i) QTest::qWait(10);
        QVERIFY(!vigia || !vigia->isVisible());
        QMdiSubWindow* mes = principal.JanelaFilha(40);
        QVERIFY(mes);
        QVERIFY(qobject_cast<EditarMes*>(mes->widget()));
    }
};

QTEST_MAIN(TesteEditarLance)
#include "editar_lance_test.moc"
