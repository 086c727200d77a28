// The batch-cover editor on the demo data root, driven as a person would: a cover inserted by
// keyboard in the insertion dialog reaches the table and the editor's reloaded grid; a batch
// selected in the editor is copied to another month with a new number, its entries arriving
// unposted under new numbers with their splits; a batch whose entries all lie in the grid is
// summed.
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "entries/ui/EditarLote.h"
#include "posting/ui/pcsProcessar.h"
#include "entries/ui/InserirLote.h"
#include "entries/ui/frmCopiarLote.h"
#include "registry/ui/CadastroSis.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteEditarLote : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<EditarLote> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<EditarLote>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    static void Vai(GradePlanilha* g, int linha, int coluna) {
        g->SetActiveCell(linha, coluna);
        g->ShowActiveCell();
    }
    // Types into the active cell: the first key opens the cell editor, Enter ends it.
    static void Digita(GradePlanilha* g, const QString& texto) {
        QTest::keyClicks(g->Visao(), texto.left(1));
        QWidget* editor = g->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Entries of (month, batch): number -> (posted flag, participant).
    std::map<long, std::pair<std::string, long>> Entradas(int mes, int lote) {
        std::map<long, std::pair<std::string, long>> r;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("LoteMêsDia");
        t.Seek("=", {db::Valor(lote), db::Valor(mes)});
        if (t.NoMatch()) return r;
        for (; !t.Eof() && t.Campo(campos::Lancamentos::Lote).ComoLong() == lote &&
               t.Campo(campos::Lancamentos::Mes).ComoLong() == mes;
             t.MoveNext())
            r[static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong())] = {
                t.Campo(campos::Lancamentos::Contabilizado).ComoTexto(),
                static_cast<long>(t.Campo(campos::Lancamentos::Participante).ComoLong())};
        return r;
    }
    long Divisoes(long registro) {
        db::Tabela& t = *S().Fonte.TabCentrosLancamento;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        long n = 0;
        if (t.NoMatch()) return 0;
        for (; !t.Eof() && t.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro; t.MoveNext()) ++n;
        return n;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 400);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    void ProcessamentoRecebeOsLotesSelecionados() {
        Abre();
        QVERIFY(janela_->Grade()->SS().MaxRow() >= 3);
        const std::vector<int> esperados{janela_->LoteDaLinha(2), janela_->LoteDaLinha(3)};
        janela_->Grade()->SetActiveCell(2, 1);
        janela_->Grade()->SetSelection(2, 1, 3, 1);
        std::vector<int> recebidos;
        teste::QuandoModal([&](QWidget* w) {
            auto* p = qobject_cast<pcsProcessar*>(w);
            QVERIFY(p);
            recebidos = p->LotesSelecionados();
            p->close();
        });
        janela_->Ferramenta("ID_13")->trigger();
        QCOMPARE(recebidos, esperados);
    }

    // F3 in the cover's description while it is being typed: the descriptions picker closed by
    // Esc or by its close gives the cell back in edit as it was, and what is typed next goes on
    // after the text; a description picked takes the cell's place, and what is typed next
    // replaces it (a code typed there would be a description's: letters are typed).
    void DescricaoEmDigitacaoVoltaDoSeletor() {
        InstalaVoltaDoTeclado();  // the keys back to the window a box closes over, as in the program
        {
            db::Tabela& t = *S().Fonte.TabDescricoes;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(7L)});
            if (!t.NoMatch()) t.Delete();
            t.AddNew();
            t.Define(campos::Descricoes::Codigo, db::Valor(7L));
            t.Define(campos::Descricoes::Descricao, db::Valor("DESPESAS DE VIAGEM"));
            t.Update();
        }
        S().LinhaPorFormulario[43] = 7;
        enum Fecho { Esc, Fechar, Escolha };
        const struct {
            const char* qual;
            Fecho fecho;
            const char* esperado;
        } casos[] = {
            {"Esc", Esc, "COMPRAXY"},
            {"fechado", Fechar, "COMPRAXY"},
            {"escolhido", Escolha, "XY"},
        };
        Abre();
        for (const auto& c : casos) {
            QString depois;
            bool feito = false;
            teste::QuandoModal([&](QWidget* w) {
                auto* d = qobject_cast<InserirLote*>(w);
                QVERIFY(d);
                teste::FechaAoSair fecha{d};
                GradePlanilha* g = d->Grade();
                QTRY_VERIFY(g->Visao()->hasFocus());
                Vai(g, 5, 2);
                QTest::keyClicks(g->Visao(), "C");
                QVERIFY(g->EditorAtivo());
                QTest::keyClicks(g->EditorAtivo(), "OMPRA");
                teste::QuandoAbrir<CadastroSis>([&c](CadastroSis* picker) {
                    (void)QTest::qWaitForWindowActive(picker);
                    if (c.fecho == Fechar) return void(picker->close());
                    if (c.fecho == Escolha) return QTest::mouseClick(picker->BotaoSelecionar(), Qt::LeftButton);
                    QWidget* f = QApplication::focusWidget();
                    QTest::keyClick(f && f->window() == picker ? f : picker, Qt::Key_Escape);
                });
                QTest::keyClick(g->EditorAtivo(), Qt::Key_F3);
                QTRY_VERIFY2(QApplication::activeModalWidget() == d && QApplication::focusWidget(), c.qual);
                if (c.fecho == Escolha) QCOMPARE(g->SS().TextRC(5, 2), std::string("DESPESAS DE VIAGEM"));
                // each key where the keys are (the first one on the grid opens the cell's editor)
                for (const char* k : {"X", "Y"}) QTest::keyClicks(QApplication::focusWidget(), k);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                depois = QString::fromStdString(g->SS().TextRC(5, 2));
                feito = true;
            });
            janela_->Ferramenta("ID_01")->trigger();
            QVERIFY2(feito, c.qual);
            QVERIFY2(depois == QString::fromUtf8(c.esperado), qPrintable(QString::fromUtf8(c.qual) + ": " + depois));
        }
    }

    // "Inserir registro" clicked and the cover typed at once: the keys that come before the box has
    // the keyboard (the window system gives it the keys a moment after the box is shown, sending them
    // meanwhile to the covers window, which the box blocks) reach the box once it has the keys, its
    // cursor set on the kind: Down to the value, and the value in its cell. The covers' grid under it
    // takes none of them.
    void InserirRegistroDigitadoAntesDaCaixaTerOTeclado() {
        Abre();
        GradePlanilha* capas = janela_->Grade();
        int linha = 0, coluna = 0;
        capas->GetActiveCell(linha, coluna);
        // the keys typed as the box comes up, to the window that has the keyboard until it is active
        struct AoMostrar : QObject {
            std::function<void()> passo;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show && qobject_cast<InserirLote*>(o) && passo) std::exchange(passo, nullptr)();
                return false;
            }
        } aoMostrar;
        bool antesDoTeclado = false;
        aoMostrar.passo = [&] {
            QWidget* alvo = capas->Visao();
            antesDoTeclado = !qobject_cast<InserirLote*>(QApplication::activeWindow());
            for (int k = 0; k < 3; ++k) QTest::keyClick(alvo, Qt::Key_Down);
            QTest::keyClicks(alvo, QStringLiteral("500"));
        };
        qApp->installEventFilter(&aoMostrar);
        bool visto = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<InserirLote*>(w);
            QVERIFY(d);
            teste::FechaAoSair fecha{d};
            GradePlanilha* g = d->Grade();
            QTRY_VERIFY(g->EmEdicao());
            int l = 0, c = 0;
            g->GetActiveCell(l, c);
            QCOMPARE(l, 4);  // the value
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(g->SS().NumberRC(4, 2), 500.0);
            visto = true;
        });
        QTest::mouseClick(janela_->Barra()->widgetForAction(janela_->Ferramenta("ID_01")), Qt::LeftButton);
        qApp->removeEventFilter(&aoMostrar);
        QVERIFY(antesDoTeclado);
        QVERIFY(visto);
        int linhaDepois = 0, colunaDepois = 0;
        capas->GetActiveCell(linhaDepois, colunaDepois);
        QCOMPARE(linhaDepois, linha);
        QVERIFY(!capas->EmEdicao());
    }

    void InsereCapaPeloTeclado() {
        Abre();
        const int linhas = janela_->Grade()->SS().MaxRow();
        QVERIFY(linhas >= 1);
        QCOMPARE(janela_->LoteDaLinha(1), 0);
        int proposto = 0;
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<InserirLote*>(w);
            QVERIFY(d);
            teste::FechaAoSair fecha{d};
            GradePlanilha* g = d->Grade();
            QTRY_VERIFY(g->Visao()->hasFocus());
            // the grid's focus frame: round the grid while it has the focus, no "Z" shown
            const QString moldura = teste::ConfereMolduraFoco(d, g->Visao(), d->findChild<QPushButton*>("ssOk"));
            QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
            proposto = static_cast<int>(g->SS().NumberRC(2, 2));
            // The kind is switched by the first key on its row, never typed.
            Vai(g, 1, 2);
            QTest::keyClicks(g->Visao(), "x");
            QCOMPARE(g->SS().TextRC(1, 2), std::string("Simples"));
            Vai(g, 3, 2);
            Digita(g, "31");
            QCOMPARE(static_cast<int>(g->SS().NumberRC(3, 2)), 31);  // March has 31 days
            Vai(g, 4, 2);
            Digita(g, "-5");  // refused silently
            QCOMPARE(g->SS().NumberRC(4, 2), 0.0);
            Digita(g, "1.250,75");
            QCOMPARE(g->SS().NumberRC(4, 2), 1250.75);
            Vai(g, 5, 2);
            Digita(g, "Folha de pagamento de marco, filial centro-oeste");
            QTest::keyClick(g->Visao(), Qt::Key_I, Qt::AltModifier);
        });
        janela_->Ferramenta("ID_01")->trigger();
        QVERIFY(proposto >= 1);
        QVERIFY(S().Confirmado);
        const auto capa = LeCapa(S(), 3, proposto);
        QVERIFY(capa);
        QCOMPARE(capa->Dia, 31);
        QCOMPARE(capa->Valor, 1250.75);
        QCOMPARE(capa->Descricao, std::string("Folha de pagamento de marco, filial cent"));
        QCOMPARE(capa->Partida, std::string("S"));
        QCOMPARE(capa->Situacao, std::string("F"));
        QCOMPARE(capa->Deletado, std::string("N"));
        // The editor reloaded: one row more, the new cover among them.
        QCOMPARE(janela_->Grade()->SS().MaxRow(), linhas + 1);
        bool achou = false;
        for (int r = 1; r <= linhas + 1; ++r)
            if (janela_->LoteDaLinha(r) == proposto) {
                achou = true;
                QCOMPARE(janela_->Grade()->SS().TextRC(r, 8), std::string("Simples"));
                QCOMPARE(janela_->Grade()->SS().TextRC(r, 7), std::string("Ok"));
            }
        QVERIFY(achou);
    }

    // "Inserir + 1" by its key with a cover's description still in edit, and the next cover typed
    // at once, each key to whatever has the keys when it comes: the description typed stays the
    // first cover's, and the day typed after the key is the next cover's. Alt+I is typed as soon
    // as the day is in its cell, while the keys typed after it are still being handed on one by
    // one: it comes after them, and the second cover holds its description.
    void InserirMaisUmComASeguinteDigitadaDeUmaVez() {
        Abre();
        int primeiro = 0, segundo = 0;
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<InserirLote*>(w);
            QVERIFY(d);
            teste::FechaAoSair fecha{d};
            GradePlanilha* g = d->Grade();
            QTRY_VERIFY(g->Visao()->hasFocus());
            auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), k, m);
            };
            auto digita = [](const QString& texto) {
                for (QChar c : texto) QTest::keyClicks(QApplication::focusWidget(), QString(c));
            };
            primeiro = static_cast<int>(g->SS().NumberRC(2, 2));
            Vai(g, 3, 2);
            Digita(g, "12");
            Vai(g, 5, 2);
            digita(QStringLiteral("Primeira"));
            tecla(Qt::Key_1, Qt::AltModifier);
            tecla(Qt::Key_Down);
            tecla(Qt::Key_Down);
            digita(QStringLiteral("25"));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Down);
            tecla(Qt::Key_Down);
            digita(QStringLiteral("Segunda"));
            // looked at after every turn of the event loop, as held keys come one a turn
            QDeadlineTimer prazo(5000);
            while (g->SS().TextRC(3, 2) != "25" && !prazo.hasExpired()) QCoreApplication::processEvents();
            QCOMPARE(g->SS().TextRC(3, 2), std::string("25"));
            segundo = static_cast<int>(g->SS().NumberRC(2, 2));
            tecla(Qt::Key_I, Qt::AltModifier);
            // closed by Alt+I once the keys before it have come, not by the guard above
            QTRY_VERIFY(!d->isVisible());
        });
        janela_->Ferramenta("ID_01")->trigger();
        QVERIFY(primeiro >= 1);
        QVERIFY(segundo > primeiro);
        const auto a = LeCapa(S(), 3, primeiro);
        const auto b = LeCapa(S(), 3, segundo);
        QVERIFY(a && b);
        QCOMPARE(a->Dia, 12);
        QCOMPARE(a->Descricao, std::string("Primeira"));
        QCOMPARE(b->Dia, 25);
        QCOMPARE(b->Descricao, std::string("Segunda"));
    }

    // A cover's description typed and left by Ctrl+Home or Ctrl+End is stored in that cover, and
    // the covers of the rows the keys go to keep theirs.
    void DescricaoDeixadaPorCtrlInicioOuFimFicaNaSuaCapa() {
        Abre();
        GradePlanilha* g = janela_->Grade();
        const int ultima = g->SS().MaxRow();
        std::map<int, std::string> descricoes;  // batch -> description, as stored
        for (int r = 1; r <= ultima; ++r)
            if (auto capa = LeCapa(S(), 3, janela_->LoteDaLinha(r))) descricoes[janela_->LoteDaLinha(r)] = capa->Descricao;
        int linha = 0;
        for (int r = 2; r < ultima && !linha; ++r)
            if (!g->SS().TextRC(r, 9).empty() && janela_->LoteDaLinha(r) >= 1 && janela_->LoteDaLinha(r) <= kMaiorLoteUsuario)
                linha = r;
        QVERIFY(linha > 0);
        const int lote = janela_->LoteDaLinha(linha);
        for (Qt::Key k : {Qt::Key_Home, Qt::Key_End}) {
            const std::string texto = k == Qt::Key_Home ? "Capa deixada por Ctrl+Home" : "Capa deixada por Ctrl+End";
            Vai(g, linha, 2);
            QTest::keyClicks(g->Visao(), QString::fromStdString(texto.substr(0, 1)));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(g->EditorAtivo(), QString::fromStdString(texto.substr(1)));
            QTest::keyClick(g->EditorAtivo(), k, Qt::ControlModifier);
            QVERIFY(!g->EmEdicao());
            descricoes[lote] = texto;
            for (const auto& [outro, descricao] : descricoes) {
                auto capa = LeCapa(S(), 3, outro);
                QVERIFY(capa);
                QCOMPARE(capa->Descricao, descricao);
            }
        }
    }

    void CopiaLoteParaOutroMes() {
        Abre();
        // The first listed batch above 0 that has entries in March.
        planilha::Pasta& g = janela_->Grade()->SS();
        int linha = 0, lote = 0;
        for (int r = 1; r <= g.MaxRow() && !linha; ++r) {
            const int b = janela_->LoteDaLinha(r);
            if (b > 0 && !Entradas(3, b).empty()) linha = r, lote = b;
        }
        QVERIFY(linha > 0);
        const auto origem = Entradas(3, lote);
        long divisoesOrigem = 0;
        for (const auto& [n, e] : origem) divisoesOrigem += Divisoes(n);
        QVERIFY(Entradas(5, 777).empty());

        Vai(janela_->Grade(), linha, 2);
        g.SetSelection(linha, 1, linha, 9);
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<frmCopiarLote*>(w);
            QVERIFY(d);
            teste::FechaAoSair fecha{d};
            // "&Z" leads to the grid: no label shows an "&"
            QVERIFY2(teste::RotulosComEComercial(d).isEmpty(), qPrintable(teste::RotulosComEComercial(d).join(", ")));
            GradePlanilha* gc = d->Grade();
            const QString moldura = teste::ConfereMolduraFoco(d, gc->Visao(), d->Verificar());
            QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
            QCOMPARE(gc->SS().MaxRow(), 1);
            QCOMPARE(static_cast<int>(gc->SS().NumberRC(1, 1)), lote);
            d->MesDestino()->setCurrentIndex(d->MesDestino()->findData(5));
            QTest::mouseClick(d->Verificar(), Qt::LeftButton);
            // The same number exists in May: "Igual" unless the demo has no such cover.
            Vai(gc, 1, 3);
            Digita(gc, "777");
            QCOMPARE(static_cast<int>(gc->SS().NumberRC(1, 3)), 777);
            QTest::keyClick(gc->Visao(), Qt::Key_E, Qt::AltModifier);
        });
        demo_->mensagens.Limpa();
        janela_->Ferramenta("ID_08")->trigger();
        QVERIFY(demo_->mensagens.Mostrou(1382));
        const auto copia = Entradas(5, 777);
        QCOMPARE(copia.size(), origem.size());
        long divisoesCopia = 0;
        for (const auto& [n, e] : copia) {
            QVERIFY(!origem.count(n));
            QCOMPARE(e.first, std::string("N"));
            QCOMPARE(e.second, 0L);
            divisoesCopia += Divisoes(n);
        }
        QCOMPARE(divisoesCopia, divisoesOrigem);
        const auto capa = LeCapa(S(), 5, 777);
        QVERIFY(capa);
        QCOMPARE(capa->Situacao, std::string("A"));
        // The origin is untouched.
        QCOMPARE(Entradas(3, lote).size(), origem.size());
    }

    void SomatoriaGuardaTotais() {
        Abre();
        planilha::Pasta& g = janela_->Grade()->SS();
        int linha = 0, lote = 0;
        for (int r = 1; r <= g.MaxRow() && !linha; ++r) {
            const int b = janela_->LoteDaLinha(r);
            if (b > 0 && !Entradas(3, b).empty()) linha = r, lote = b;
        }
        QVERIFY(linha > 0);
        Vai(janela_->Grade(), linha, 1);
        g.SetSelection(linha, 1, linha, 1);
        janela_->Ferramenta("ID_05")->trigger();
        const TotaisLote t = SomaLote(S(), 3, lote);
        const auto capa = LeCapa(S(), 3, lote);
        QVERIFY(capa);
        QCOMPARE(capa->TotalDebito, t.Debito);
        QCOMPARE(capa->TotalCredito, t.Credito);
        QCOMPARE(g.NumberRC(linha, 5), t.Debito);
        QVERIFY(t.Debito > 0);
    }
};

QTEST_MAIN(TesteEditarLote)
#include "editar_lote_test.moc"
