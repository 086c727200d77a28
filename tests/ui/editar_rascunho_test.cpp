// The draft editor on the demo company, driven as a person would: edit mode on, a draft typed into
// the grid, its debit side split in the split dialog, the draft copied into three months through
// the month chooser, and the four drafts turned into batches by the processing window: unposted
// entries with their split rows, balances untouched; posting them then moves the balances by the
// drafts' amounts.
#include "core/Datas.h"
#include "data/CatalogoTabelas.h"
#include "entries/ui/EditarRascunho.h"
#include "entries/ui/RasCentro.h"
#include "entries/ui/frmMultiplicar.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "posting/Processamento.h"
#include "posting/ui/pcsProcessar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cmath>

using namespace ledra;
using namespace ledra::ui;

// Both tests work on a demo session rebuilt for each of them and check two places: what the grid
// and dialogs show, and what SQL reads back from the tables. The long test is a chain in which
// each stage uses the rows the previous one left: one draft, its split, three copies, four
// entries, then posted balances. The short one opens the same editor with a restricted right and
// checks that nothing is created. Modal windows are handled by callbacks armed before the action
// that opens them.
class TesteEditarRascunho : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Declared after the session, so it is also destroyed before it; the editor is built on that
    // session and must not outlive it.
    std::unique_ptr<EditarRascunho> janela_;

    // Valid only between init and cleanup, because it dereferences the demo session without a
    // check.
    Sessao& S() { return demo_->S(); }
    std::vector<std::vector<db::Valor>> Consulta(const std::string& sql, const std::vector<db::Valor>& p = {}) {
        return S().Conexao->Executa(sql, p);
    }
    std::string Lan(const std::string& t) { return S().Fonte.BancoLancamentos->NomeQualificado(t); }
    std::string Pla(const std::string& t) { return S().Fonte.BancoPlano->NomeQualificado(t); }
    // Goes back to the first row before each deletion, so the loop does not depend on where Delete
    // leaves the cursor. An empty table is left alone.
    static void Esvazia(db::Tabela& t) {
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }
    // A failed QVERIFY here returns only from this helper: the failure is recorded, but the
    // calling test goes on. Callers expecting a modal window must arm its handler first.
    void Clica(const char* id) {
        QAction* a = janela_->Acao(QString::fromLatin1(id));
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
    }
    // The first character goes to the view, which opens the cell's edit box; the rest goes to that
    // box and Tab ends the edit. The text must not be empty, since without a first key no box
    // opens and the check fails.
    void Digita(int linha, int coluna, const QString& texto) {
        janela_->Grade()->SetActiveCell(linha, coluna);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QLineEdit* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    double Numero(int linha, int coluna) { return janela_->Editor().Grade().NumberRC(linha, coluna); }
    // A month column of an account's balance row.
    double Movimento(long conta, int mes) {
        // SELECT * matters: the month's position is an index into the full row in table order, so
        // a shorter column list would read the wrong value. An account that does not exist makes
        // at(0) throw.
        auto r = Consulta("SELECT * FROM " + Pla("Plano") + " WHERE \"Código\" = ?1", {db::Valor(conta)});
        return r.at(0).at(size_t(db::PosicaoMesPlano(mes, db::ColunaMes::Debito))).ComoDouble();
    }
    // The centre's balance row is keyed by account and centre together, so the pair must already
    // exist in the table; otherwise at(0) throws.
    double MovimentoCentro(long conta, const std::string& centro, int mes) {
        auto r = Consulta("SELECT * FROM " + Pla("Centros") + " WHERE \"Código\" = ?1 AND \"Centro\" = ?2",
                          {db::Valor(conta), db::Valor(centro)});
        return r.at(0).at(size_t(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Debito))).ComoDouble();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(3); }
    // The window goes first, while the session it refers to is still alive.
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    void RascunhoDivididoCopiadoEGerado() {
        // Drafts and their split rows are both cleared, so the later totals of four drafts and
        // eight split rows count only what this test makes.
        Esvazia(*S().Fonte.TabRascunho);
        Esvazia(*S().Fonte.TabCentroRas);
        // An analytic account with cost centres and one of its centres; an analytic account without.
        auto comCentros = Consulta("SELECT p.\"Código\", p.\"Conta\", c.\"Centro\" FROM " + Pla("Plano") + " p JOIN " +
                                   Pla("Centros") +
                                   " c ON c.\"Código\" = p.\"Código\" WHERE p.\"Tipo\" = 'A' AND p.\"FlagCentro\" = 'S' "
                                   "AND c.\"Centro\" <> '00.000' ORDER BY p.\"Código\", c.\"Centro\" LIMIT 1");
        QVERIFY(!comCentros.empty());
        const long debito = long(comCentros[0][0].ComoLong());
        const std::string contaDebito = comCentros[0][1].ComoTexto();
        const std::string centro = comCentros[0][2].ComoTexto();
        // The credit account takes no centres, so only the debit side can be split; this is why
        // the copies are later expected with "S" for debit and "N" for credit.
        auto semCentros = Consulta("SELECT \"Código\", \"Conta\" FROM " + Pla("Plano") +
                                   " WHERE \"Tipo\" = 'A' AND \"FlagCentro\" <> 'S' AND \"Conta\" LIKE '%.%' "
                                   "ORDER BY \"Código\" LIMIT 1");
        QVERIFY(!semCentros.empty());
        const long credito = long(semCentros[0][0].ComoLong());
        const std::string contaCredito = semCentros[0][1].ComoTexto();

        janela_ = std::make_unique<EditarRascunho>(S());
        janela_->resize(1100, 600);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Ativado());
        // The table was emptied above, so these rows come from opening the editor. They carry no
        // value, which is why later queries filter on a value above zero.
        QCOMPARE(janela_->Editor().Linhas(), 10L);  // the active month's ten empty drafts
        QVERIFY(!janela_->Acao("ID_05")->isEnabled());
        Clica("ID_10");
        QVERIFY(janela_->ModoEdicao());

        // Day 31 is chosen because April and June lack it, so the copies show whether the day is
        // cut to the month's length.
        Digita(1, 2, QStringLiteral("31"));
        Digita(1, 3, QStringLiteral("77"));
        Digita(1, 4, QStringLiteral("nf 123"));
        Digita(1, 5, QStringLiteral("300,00"));
        Digita(1, 6, QString::fromStdString(contaDebito));
        Digita(1, 8, QStringLiteral("Despesa do mes"));
        Digita(1, 11, QString::fromStdString(contaCredito));
        // "=" in the credit history: the credit account's description.
        janela_->Grade()->SetActiveCell(1, 13);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Equal);
        // Unlike an ordinary first character, "=" fills the cell at once and leaves no edit box
        // open.
        QVERIFY(!janela_->Grade()->EmEdicao());
        QVERIFY(!janela_->Editor().Grade().TextRC(1, 13).empty());
        // The typed account numbers were resolved to the accounts' codes, kept in columns 17 and
        // 18.
        QCOMPARE(Numero(1, 17), double(debito));
        QCOMPARE(Numero(1, 18), double(credito));
        // The sign marks a side whose account takes centres but has no split yet; the credit side,
        // without centres, stays blank. After the split the same cell holds a number.
        QCOMPARE(janela_->Editor().Grade().TextRC(1, 10), std::string("°"));
        QCOMPARE(janela_->Editor().Grade().TextRC(1, 15), std::string());

        // The debit split: 60 % on the centre, the rest on "00.000".
        janela_->Grade()->SetActiveCell(1, 10);
        demo_->mensagens.respostas = {RespostaSim};
        bool dialogo = false;
        // Armed before the double click because the dialog is handled from inside its own modal
        // run. A failed check leaves only the callback, so the guard is created as soon as the
        // dialog is known.
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<RasCentro*>(w);
            QVERIFY(d);
            teste::FechaAoSair guarda{d};
            dialogo = true;
            QCOMPARE(d->Distribuicao().Linhas().size(), size_t(1));  // the proposal: "00.000" with all
            QTest::mouseClick(d->Botao("Transferir"), Qt::LeftButton);
            // Grid rows for centres start at 5, so list index 1 is row 6. Zero means the centre
            // was not found, and the check after the loop catches it.
            int linha = 0;
            const auto linhas = d->Distribuicao().Linhas();
            for (size_t i = 0; i < linhas.size(); ++i)
                if (linhas[i].Centro == centro) linha = int(i) + 5;
            QVERIFY(linha >= 5);
            // Column 3 takes the percentage: 60 of a 300.00 draft gives 180.00 to the centre and
            // leaves 120.00 on "00.000".
            d->Grade()->SetActiveCell(linha, 3);
            QTest::keyClicks(d->Grade()->Visao(), QStringLiteral("6"));
            QLineEdit* ed = d->Grade()->EditorAtivo();
            QVERIFY(ed);
            QTest::keyClicks(ed, QStringLiteral("0"));
            QTest::keyClick(ed, Qt::Key_Return);
            QTest::mouseClick(d->Botao("Ok"), Qt::LeftButton);
        });
        QTest::mouseDClick(janela_->Grade()->Visao()->viewport(), Qt::LeftButton, {},
                           janela_->Grade()->RetanguloCelula(1, 10).center());
        QTRY_VERIFY(dialogo);
        // Column 16 holds the draft's record number, the key of its split rows. Sorting by centre
        // puts "00.000" first, so the indexes below are fixed.
        auto divisao = Consulta("SELECT \"Centro\", \"Valor\" FROM " + Lan("CentroRas") +
                                " WHERE \"Rascunho\" = ?1 AND \"Lado\" = 'D' ORDER BY \"Centro\"",
                                {db::Valor(long(Numero(1, 16)))});
        QCOMPARE(divisao.size(), size_t(2));
        QCOMPARE(divisao[0][0].ComoTexto(), std::string("00.000"));
        QCOMPARE(divisao[0][1].ComoDouble(), 120.0);
        QCOMPARE(divisao[1][0].ComoTexto(), centro);
        QCOMPARE(divisao[1][1].ComoDouble(), 180.0);
        // Two split rows, so the cell that showed the sign now shows 2.
        QCOMPARE(Numero(1, 10), 2.0);

        // Into the next three months ("+ 3 parcelas" from March): April to June.
        janela_->Grade()->SetActiveCell(1, 1);
        // Only row 1 is selected, so a single draft is copied and the empty ones are left out.
        janela_->Grade()->SetSelection(1, 1, 1, 18);
        demo_->mensagens.respostas = {RespostaSim};
        bool escolheu = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* m = qobject_cast<frmMultiplicar*>(w);
            QVERIFY(m);
            teste::FechaAoSair guarda{m};
            escolheu = true;
            QVERIFY(m->Escolha().Marcado(4) && m->Escolha().Marcado(12));
            QTableWidget* p = m->Predefinicoes();
            // A right click acts as a double click; then a double click on the same preset.
            const QPoint ponto = p->visualItemRect(p->item(8, 1)).center();
            QTest::mouseClick(p->viewport(), Qt::RightButton, {}, ponto);
            // The result has two digits for each of the twelve months, the month's number if
            // marked and "00" if not: three empty slots, then 04, 05, 06, then six empty ones.
            QCOMPARE(QString::fromStdString(m->Escolha().Resultado()), QStringLiteral("000000040506000000000000"));
            // Marks December (row 11 counts from zero), so that applying the preset again has to
            // clear a month as well as set three.
            QTest::mouseClick(m->Meses()->viewport(), Qt::RightButton, {},
                              m->Meses()->visualItemRect(m->Meses()->item(11, 1)).center());
            QVERIFY(m->Escolha().Marcado(12));
            QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(p->viewport(), Qt::LeftButton, {}, ponto);
            QCOMPARE(QString::fromStdString(m->Escolha().Resultado()), QStringLiteral("000000040506000000000000"));
            QTest::mouseClick(m->Executar(), Qt::LeftButton);
        });
        Clica("ID_11");
        QTRY_VERIFY(escolheu);
        // Record order puts the March draft first and its copies after it in month order, which
        // lets the loop derive each month as 3 + i.
        auto rascunhos = Consulta("SELECT \"Mês\", \"Dia\", \"Lote\", \"Valor\", \"CentroDebi\", \"CentroCred\" FROM " +
                                  Lan("Rascunho") + " WHERE \"Valor\" > 0 ORDER BY \"Registro\"");
        QCOMPARE(rascunhos.size(), size_t(4));
        const int dias[] = {31, 30, 31, 30};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rascunhos[size_t(i)][0].ComoLong(), 3LL + i);
            QCOMPARE(rascunhos[size_t(i)][1].ComoLong(), (long long)dias[i]);  // day 31 never in April or June
            QCOMPARE(rascunhos[size_t(i)][2].ComoLong(), 77LL);
            QCOMPARE(rascunhos[size_t(i)][4].ComoTexto(), std::string("S"));
            QCOMPARE(rascunhos[size_t(i)][5].ComoTexto(), std::string("N"));
        }
        // Four drafts with two split rows each: the copies carry the split, not just its flag.
        QCOMPARE(Consulta("SELECT COUNT(*) FROM " + Lan("CentroRas"))[0][0].ComoLong(), 8LL);

        // Into batches, for the whole year: unposted entries, balances untouched.
        const double antes[] = {Movimento(debito, 3), Movimento(debito, 6), MovimentoCentro(debito, centro, 4)};
        demo_->mensagens.respostas = {RespostaSim};
        bool gerou = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* p = qobject_cast<pcsProcessar*>(w);
            QVERIFY(p);
            teste::FechaAoSair guarda{p};
            gerou = true;
            QCOMPARE(p->ModoProcesso(), 4);
            QTest::mouseClick(p->OpcaoPeriodo(1), Qt::LeftButton);
            QTest::mouseClick(p->OpcaoLotes(0), Qt::LeftButton);
            QTest::mouseClick(p->Executar(), Qt::LeftButton);
            // The window may already have closed after running, so the close button is pressed
            // only if it is still visible.
            if (p->isVisible()) QTest::mouseClick(p->Fechar(), Qt::LeftButton);
        });
        Clica("ID_09");
        QTRY_VERIFY(gerou);
        // The tables are read only once no modal window remains.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        auto lancamentos = Consulta("SELECT \"Registro\", \"Mês\", \"Dia\", \"Valor\", \"Contabilizado\", \"CentroDebi\" FROM " +
                                    Lan("Lançamentos") + " WHERE \"Lote\" = 77 ORDER BY \"Mês\"");
        QCOMPARE(lancamentos.size(), size_t(4));
        for (size_t i = 0; i < 4; ++i) {
            QCOMPARE(lancamentos[i][1].ComoLong(), 3LL + long(i));
            QCOMPARE(lancamentos[i][3].ComoDouble(), 300.0);
            QCOMPARE(lancamentos[i][4].ComoTexto(), std::string("N"));
            QCOMPARE(lancamentos[i][5].ComoTexto(), std::string("S"));
            // Split rows are now looked up by the entry's own record number, no longer by the
            // draft's.
            auto d = Consulta("SELECT \"Centro\", \"Valor\" FROM " + Lan("Centros") +
                                  " WHERE \"Lançamento\" = ?1 AND \"Lado\" = 'D' ORDER BY \"Centro\"",
                              {lancamentos[i][0]});
            QCOMPARE(d.size(), size_t(2));
            QCOMPARE(d[1][0].ComoTexto(), centro);
            QCOMPARE(d[1][1].ComoDouble(), 180.0);
        }
        // Drafts turned into entries no longer remain as drafts with a value.
        QCOMPARE(Consulta("SELECT COUNT(*) FROM " + Lan("Rascunho") + " WHERE \"Valor\" > 0")[0][0].ComoLong(), 0LL);
        QCOMPARE(Movimento(debito, 3), antes[0]);
        QCOMPARE(Movimento(debito, 6), antes[1]);
        QCOMPARE(MovimentoCentro(debito, centro, 4), antes[2]);

        // Posted, the balances move by the drafts.
        ParametrosProcesso p;
        // Posting is called directly, without its window. The dates span March to June and the
        // batch range is just 77, so only the four new entries should move the figures compared
        // below.
        p.Modo = ModoContabilizar;
        p.OpcaoPeriodo = 2;
        p.DataInicial = DataSerial("01/03/" + std::to_string(demo_->Ano()));
        p.DataFinal = DataSerial("30/06/" + std::to_string(demo_->Ano()));
        p.OpcaoLotes = 1;
        p.LoteInicial = 77;
        p.LoteFinal = 77;
        demo_->mensagens.respostas.clear();
        ContabilizaLancamentos(S(), p, true, nullptr);
        QCOMPARE(Movimento(debito, 3), antes[0] + 300);
        QCOMPARE(Movimento(debito, 6), antes[1] + 300);
        // The account moves by the whole 300, the centre only by its 180 share.
        QCOMPARE(MovimentoCentro(debito, centro, 4), antes[2] + 180);
    }

    void ConsultaSoLeEFecha() {
        // Set before the editor is built, so it opens with the restricted right already in force.
        S().DireitosUsuario[38] = 'C';
        Esvazia(*S().Fonte.TabRascunho);
        janela_ = std::make_unique<EditarRascunho>(S());
        janela_->show();
        QTRY_VERIFY(janela_->Ativado());
        for (const char* id : {"ID_01", "ID_05", "ID_10", "ID_13"}) QVERIFY(!janela_->Acao(id)->isEnabled());
        QVERIFY(janela_->Acao("ID_03")->isEnabled());
        QVERIFY(janela_->Acao("ID_20")->isEnabled());
        // No empty drafts for a user who may not write them.
        QCOMPARE(janela_->Editor().Linhas(), 0L);
        // Checks the table as well as the grid, since rows could have been written without being
        // shown.
        QCOMPARE(Consulta("SELECT COUNT(*) FROM " + Lan("Rascunho"))[0][0].ComoLong(), 0LL);
    }
};

QTEST_MAIN(TesteEditarRascunho)
#include "editar_rascunho_test.moc"
