// The processing window on the demo company: the last month (posted by the demo) unposted through
// the "Descontabili&zar" tab changes the balances; posted again through "C&ontabilizar" they are
// back to what they were, and the closing message counts the month's entries. The tabs of each
// opener, and the checks of the period and batches.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "posting/IndicadorDC.h"
#include "posting/ui/frmContarLan.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <map>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

// Drives the processing window and the indicator window with clicks and typed keys, then checks
// the message numbers recorded and the rows read straight from the database. One demo session
// serves all the slots, which run in the order declared on the same data, so a slot that unposts
// entries has to post them again. ParametroForm is set before each pcsProcessar is built, since
// the tabs it shows depend on it. Answers are queued in demo_->mensagens before the click that
// raises the question.
class TestePcsProcessar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // Copies every column of Plano and Centros as text, so comparing two copies catches a change
    // in any column, not just a balance. Accounts are keyed by their first column and an empty
    // string, centres by their first two columns, which lets both tables share one map.
    std::map<std::pair<long long, std::string>, std::vector<std::string>> Saldos() {
        std::map<std::pair<long long, std::string>, std::vector<std::string>> f;
        for (auto& l : S().Conexao->Executa("SELECT * FROM " + S().Fonte.BancoPlano->NomeQualificado("Plano"))) {
            std::vector<std::string> v;
            for (auto& x : l) v.push_back(x.ComoTexto());
            f[{l[0].ComoLong(), ""}] = v;
        }
        for (auto& l : S().Conexao->Executa("SELECT * FROM " + S().Fonte.BancoPlano->NomeQualificado("Centros"))) {
            std::vector<std::string> v;
            for (auto& x : l) v.push_back(x.ComoTexto());
            f[{l[0].ComoLong(), l[1].ComoTexto()}] = v;
        }
        return f;
    }
    // The condition is pasted as it stands after WHERE, so it has to bring its own quoting. COUNT
    // gives one row even when nothing matches, which is why [0][0] needs no check.
    long long Conta(const std::string& onde) {
        return S().Conexao->Executa("SELECT COUNT(*) FROM " + S().Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                    " WHERE " + onde)[0][0]
            .ComoLong();
    }
    // Tabs count from 0 and process modes from 1: clicking tab 1 must give mode 2. A failed
    // comparison returns from this helper only, and the calling slot goes on.
    void ClicaAba(pcsProcessar& j, int indice) {
        QTest::mouseClick(j.Abas(), Qt::LeftButton, {}, j.Abas()->tabRect(indice).center());
        QCOMPARE(j.ModoProcesso(), indice + 1);
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(12); }
    void cleanupTestCase() { demo_.reset(); }

    void DescontabilizaEContabilizaOMes() {
        const long long mes = Conta("\"Mês\" = 12");
        // With no entries in the month, the later counts would agree without proving anything.
        QVERIFY(mes > 0);
        // Everything has to start out posted, because the second run is expected to bring the
        // posted count back to this same total.
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
        const auto antes = Saldos();

        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.Abas()->isTabVisible(0) && j.Abas()->isTabVisible(2) && !j.Abas()->isTabVisible(3));
        QVERIFY(j.OpcaoPeriodo(0)->isChecked());
        QCOMPARE(j.TextoPeriodo(0)->text(), QStringLiteral("01/12/%1").arg(demo_->Ano()));

        ClicaAba(j, 1);
        demo_->mensagens.Limpa();
        // The answer has to be in place first, because the question comes up inside the click. The
        // checks follow without waiting, so they also expect the run to have ended when the click
        // returns.
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // The whole list is compared: the question, then the closing message. An extra message in
        // between fails the test.
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1146, 1309}));
        // The closing message takes a text that is itself message 1216 filled with the count, so
        // the expected value is built the same way.
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0),
                 demo_->mensagens.TextoMensagem(1216, std::to_string(mes)));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), 0LL);
        // Without this, the equality after posting again would also hold if neither run had
        // touched a balance.
        QVERIFY(Saldos() != antes);
        QVERIFY(!j.LabelErros()->isVisible());
        QCOMPARE(teste::TextoMostrado(j.LabelErros()), QStringLiteral("Ver a lista de erros"));
        QVERIFY(!j.Executando());

        ClicaAba(j, 0);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1145, 1309}));
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0),
                 demo_->mensagens.TextoMensagem(1216, std::to_string(mes)));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
        // Unposting and posting must cancel out in every column of both tables, not only in the
        // count of posted entries.
        QVERIFY(Saldos() == antes);

        // Answering No to the question runs nothing.
        ClicaAba(j, 1);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // The question stands alone: no closing message 1309, since no run took place.
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1146}));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
    }

    void ChecagensDoPeriodoELotes() {
        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // A typed range reversed: 1168 before any question.
        QTest::mouseClick(j.OpcaoLotes(1), Qt::LeftButton);
        j.TextoLote(1)->setFocus();
        // Selects what the box already holds, so the key typed next replaces it instead of adding
        // to it.
        QTest::keyClick(j.TextoLote(1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.TextoLote(1), QStringLiteral("7"));
        j.TextoLote(2)->setFocus();
        // The padding to three digits happens when the focus leaves, so the other box takes the
        // focus before the text is read.
        QCOMPARE(j.TextoLote(1)->text(), QStringLiteral("007"));
        QTest::keyClick(j.TextoLote(2), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.TextoLote(2), QStringLiteral("-5"));
        j.TextoLote(1)->setFocus();
        // A negative number is not kept as a batch: on leaving, the box shows 999.
        QCOMPARE(j.TextoLote(2)->text(), QStringLiteral("999"));
        QTest::keyClick(j.TextoLote(2), Qt::Key_Tab);
        // Set directly, not typed, to make the range run backwards: from 007 to 003.
        j.TextoLote(2)->setText(QStringLiteral("003"));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1168}));
        // the last batch, which the refusal names, takes the focus back from the button
        QTRY_VERIFY(j.TextoLote(2)->hasFocus());
        QCOMPARE(j.TextoLote(2)->selectedText(), QStringLiteral("003"));
        // The reset tab disables the batch frame.
        ClicaAba(j, 2);
        QVERIFY(!j.QuadroLotes()->isEnabled());
    }

    void DatasDoPeriodoAparecemInteiras() {
        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        for (int i = 0; i < 2; ++i) {
            QLineEdit* caixa = j.TextoPeriodo(i);
            // Ten characters are a full date with a four-digit year, as in 01/12/ and the year.
            QCOMPARE(caixa->text().size(), 10);
            // The width is measured in the box's own font, so the check follows whatever font and
            // style the machine uses.
            QVERIFY2(caixa->contentsRect().width() >= caixa->fontMetrics().horizontalAdvance(caixa->text()),
                     qPrintable(caixa->text()));
        }
    }

    void IndicadorConfereAsDatasDigitadas() {
        pcsIndicadorDC j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // The typed dates are open for editing under this option, as the check of the first box
        // shows.
        QTest::mouseClick(j.OpcaoPeriodo(2), Qt::LeftButton);
        QLineEdit* de = j.TextoPeriodo(0);
        QVERIFY(de->isEnabled());
        de->setFocus();
        // This valid date, accepted on leaving the box, becomes the text that the refused one must
        // give way to.
        de->setText(QStringLiteral("15/03/%1").arg(demo_->Ano()));
        j.TextoPeriodo(1)->setFocus();  // leaving the box checks it
        de->setFocus();
        // A date of another year gives 221 and the box gets its former text back.
        de->setText(QStringLiteral("15/03/%1").arg(demo_->Ano() - 1));
        demo_->mensagens.Limpa();
        j.TextoPeriodo(1)->setFocus();
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{221}));
        QCOMPARE(de->text(), QStringLiteral("15/03/%1").arg(demo_->Ano()));
        // and the focus, gone on to "Até", comes back to it with its text selected
        QTRY_VERIFY(de->hasFocus());
        QCOMPARE(de->selectedText(), de->text());
        // the run's check of an end before the start names "Até"
        j.TextoPeriodo(1)->setFocus();
        j.TextoPeriodo(1)->setText(QStringLiteral("01/03/%1").arg(demo_->Ano()));
        demo_->mensagens.Limpa();
        // The start is still 15/03 and the end now 01/03, both in the right year, so only their
        // order can be refused.
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1167}));
        QTRY_VERIFY(j.TextoPeriodo(1)->hasFocus());
        j.close();
    }

    // "Salvar .Txt" asks through the message service, as every box of the system does: No
    // writes nothing, Yes writes the file.
    void IndicadorPerguntaAntesDeSalvar() {
        const std::filesystem::path arquivo = ArquivoIndicadorDC(S());
        // A file left by an earlier run would defeat the check that No writes nothing. Removing a
        // file that is not there is no error.
        std::filesystem::remove(arquivo);
        pcsIndicadorDC j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        j.Salvar()->click();
        QCOMPARE(demo_->mensagens.chamadas.size(), std::size_t{1});
        // This reference into the list of calls is used only before the second click, which adds
        // another call to that list.
        const auto& pergunta = demo_->mensagens.chamadas.back();
        // The question carries its own text, so it goes by number 0 and is checked by kind and
        // wording.
        QCOMPARE(pergunta.numero, 0);
        QVERIFY(pergunta.tipo == TipoMensagem::Pergunta);
        QCOMPARE(pergunta.texto, "Confirma salvar resultado no arquivo:\r\n\r\n" + arquivo.string());
        QVERIFY(!std::filesystem::exists(arquivo));
        demo_->mensagens.respostas = {RespostaSim};
        j.Salvar()->click();
        QCOMPARE(demo_->mensagens.chamadas.size(), std::size_t{2});
        QVERIFY(std::filesystem::exists(arquivo));
        j.close();
    }

    void ContagemMostraOsNumerosDoMes() {
        // The posted count leaves out deleted entries, while the total below takes every entry of
        // the month.
        const long long postados = Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S' AND \"Deletado\" = 'N'");
        const long long todos = Conta("\"Mês\" = 12");
        S().ParametroForm = 5;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QString qtde, total;
        int folha = 0;
        std::vector<double> linhas;
        // Set up before the click because the count window is modal and holds the click until it
        // closes. The values are copied out here for the checks that follow.
        teste::QuandoModal([&](QWidget* w) {
            auto* r = qobject_cast<frmContarLan*>(w);
            if (r) {
                qtde = r->Texto(1, 4, 2);
                total = r->Texto(1, 7, 2);
                folha = r->FolhaAtiva();
                const planilha::Pasta& g = r->Grade()->SS();
                // Seven rows of three columns, stored row by row, give 21 numbers; the total read
                // again after the change makes 22.
                for (int l = 1; l <= 7; ++l)
                    for (int c = 2; c <= 4; ++c) linhas.push_back(g.NumberSRC(1, l, c));
                // the totals are the sheet's own formulas: they follow a number written later
                r->Grade()->SS().SetNumberSRC(1, 1, 2, g.NumberSRC(1, 1, 2) + 5);
                // The same workbook is read again, so this is the total after 5 was added to the
                // first row.
                linhas.push_back(g.NumberSRC(1, 7, 2));
                QTest::keyClick(r->Grade()->Visao(), Qt::Key_F, Qt::AltModifier);
                QTest::keyRelease(r->Grade()->Visao(), Qt::Key_Alt);
            }
            // If the access key has not closed the window, this does; left open, it would hold the
            // click.
            if (w->isVisible()) w->close();
        });
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // No question in this mode.
        QVERIFY(!demo_->mensagens.Mostrou(1145));
        QCOMPARE(qtde.trimmed(), QString::number(postados));
        // The sheet shows thousands with a dot, so 1.234 has to become 1234 before it is compared.
        QCOMPARE(total.trimmed().remove('.'), QString::number(todos));
        QCOMPARE(folha, 1);
        // Also fails when the count window never appeared, since the list would then be empty and
        // the indexing below would run past its end.
        QCOMPARE(linhas.size(), size_t{22});
        // Turns a sheet row and column into a place in the list: row 1, column 2 is 0 and row 7,
        // column 2 is (7 - 1) * 3 + 2 - 2 = 18.
        auto v = [&](int l, int c) { return linhas[static_cast<size_t>((l - 1) * 3 + c - 2)]; };
        // Rows 3 and 6 each add the two rows above them, and row 7 adds those two subtotals.
        for (int c = 2; c <= 4; ++c) {
            QCOMPARE(v(3, c), v(1, c) + v(2, c));
            QCOMPARE(v(6, c), v(4, c) + v(5, c));
            QCOMPARE(v(7, c), v(3, c) + v(6, c));
        }
        // The 5 written in row 1 reaches row 7 through the subtotal in row 3.
        QCOMPARE(linhas.back(), v(7, 2) + 5);
    }

    // The open-batches run shows the second sheet: each month of the period marked, its status
    // dark blue when every batch closes, red when one is left open.
    void LotesAbertosNaSegundaFolha() {
        S().ParametroForm = 6;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        const int mes = S().MesAtual;
        // The months stand in two blocks of six, on every second row: March is at row 6, column 2,
        // and December at row 12, column 7. The name is one column to the right of the mark and
        // the status three.
        const int linha = mes <= 6 ? 2 * mes : 2 * (mes - 6), coluna = mes <= 6 ? 2 : 7;
        int folha = 0, ativaL = 0, ativaC = 0;
        QString marca, nome, situacao;
        int32_t cor = 0;
        teste::QuandoModal([&](QWidget* w) {
            if (auto* r = qobject_cast<frmContarLan*>(w)) {
                const planilha::Pasta& g = r->Grade()->SS();
                folha = r->FolhaAtiva();
                g.GetActiveCell(ativaL, ativaC);
                marca = r->Texto(2, linha, coluna);
                nome = r->Texto(2, linha, coluna + 1);
                situacao = r->Texto(2, linha, coluna + 3);
                cor = g.EstiloSRC(2, linha, coluna + 3).corFonte;
            }
            // Closed whatever window it is, so that the click on the run button can return.
            w->close();
        });
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(folha, 2);
        QCOMPARE(ativaL, linha);
        QCOMPARE(ativaC, coluna + 3);
        QCOMPARE(marca, QStringLiteral("a"));  // drawn as a check mark in its symbol font
        const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
        QCOMPARE(nome, QString::fromUtf8(meses[mes - 1]));
        // the status the run stored in the month's covers (batch 0 is not recomputed)
        int abertos = 0;
        // Finding a cover also places the table on it, so the status is read only after the search
        // succeeds. Batches without a cover are passed over.
        for (int lote = 1; lote <= 999; ++lote)
            if (LocalizaCapaLote(S(), 1, mes, lote, true) &&
                S().Fonte.TabCapaLote->Campo(db::campos::CapaLote::Situacao).ComoTexto() == "A")
                ++abertos;
        // A single open batch is enough to make the whole month open.
        QCOMPARE(situacao, abertos > 0 ? QStringLiteral("Aberto") : QStringLiteral("Ok"));
        // Blue is in the high byte and red in the low one: 8388608 is 128 * 65536, a half-strength
        // blue, and 255 is full red.
        QCOMPARE(cor, situacao == QStringLiteral("Ok") ? int32_t{8388608} : int32_t{255});
    }

    void AbasDeCadaChamador() {
        for (int modo : {4, 5, 6}) {
            S().ParametroForm = modo;
            pcsProcessar j(S());
            // Each of these openers leaves one tab, the one just below its mode number: mode 5
            // shows tab 4 alone.
            for (int n = 0; n < 6; ++n) QCOMPARE(j.Abas()->isTabVisible(n), n == modo - 1);
            QCOMPARE(j.OpcaoLotes(2)->isEnabled(), modo == 4 || modo == 5);
        }
    }
};

// Supplies main with a QApplication, which the windows need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestePcsProcessar)
#include "pcs_processar_test.moc"
