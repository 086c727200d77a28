// The split dialog on the demo company: a side split in equal parts, a value typed in the grid,
// Verificar and OK writing the card's centre box; the dialog kept hidden between uses; the check
// filling a side that no dialog ever showed; the centre picker adding rows, the cursor on the row
// added, in the entry's split and the draft's.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/Distribuicao.h"
#include "entries/ui/LanCentro.h"
#include "entries/ui/RasCentro.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteLanCentro : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    long conta_ = 0;
    std::vector<std::string> centros_;  // the account's centres, "00.000" left out

    Sessao& S() { return demo_->S(); }
    EntradaDistribuicao Entrada(double valor) {
        EntradaDistribuicao e;
        e.Valor = valor;
        e.Codigo[1] = e.Codigo[2] = conta_;
        e.Conta[1] = e.Conta[2] = "1.1.1";
        e.Descricao[1] = e.Descricao[2] = "CONTA DE TESTE";
        return e;
    }
    // The row of `centro` in a split's list; 0 when it is not listed.
    static int LinhaDoCentro(const planilha::Pasta& g, const std::string& centro) {
        for (int r = 5; r <= g.MaxRow(); ++r)
            if (g.TextRC(r, 1) == centro) return r;
        return 0;
    }
    // An amount typed where the grid's cursor is, as a person types after a pick, and Enter.
    static void DigitaNoCursor(GradePlanilha* g, const QString& texto) {
        QTest::keyClick(g->Visao(), texto.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // The centre picker's stand-in: a box with a field, which answers with `escolhido` once the
    // field holds the keys typed for it ("7"), kept in `naCaixa`; the new row's share ("40" and
    // Enter) typed at once after the answer, while the window still inserts the row.
    static std::function<void(Sessao&, QWidget*)> SeletorComCaixa(const std::string& escolhido, QString& naCaixa) {
        return [escolhido, &naCaixa](Sessao& s, QWidget* dono) {
            naCaixa = teste::DigitadoNaCaixa(dono, QStringLiteral("7"));
            s.ItensSelecionados = {escolhido + "Escolhido"};
            s.RetornoSelecao = escolhido;
            QWidget* grade = dono->findChild<GradePlanilha*>()->Visao();
            QTest::keyClicks(grade, QStringLiteral("40"));
            QTest::keyClick(grade, Qt::Key_Return);
        };
    }
    // The first row's share typed in its cell ("60", the edit left open), "Inserir" by its access
    // key and at once the picker's "7".
    static void ParteEInserirDeUmaVez(GradePlanilha* g) {
        g->SetActiveCell(5, 3);
        g->SetSelection(5, 3, 5, 3);
        g->SetFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(g->Visao(), '6');
        QVERIFY(g->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    }

    void Digita(LanCentro& j, int linha, int coluna, const QString& texto) {
        j.Grade()->SetActiveCell(linha, coluna);
        j.Grade()->SetSelection(linha, coluna, linha, coluna);
        j.Grade()->SetFocus();
        QCoreApplication::processEvents();
        DigitaNoCursor(j.Grade(), texto);
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        // An account of the demo chart with at least three centres besides "00.000".
        auto& t = *S().Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        long atual = -1;
        std::vector<std::string> lista;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long c = long(t.Campo(campos::SaldoCentros::Codigo).ComoLong());
            if (c != atual) {
                if (lista.size() >= 3) break;
                atual = c;
                lista.clear();
            }
            const std::string centro = t.Campo(campos::SaldoCentros::Centro).ComoTexto();
            if (centro != "00.000" && LocalizaCentro(S(), centro, true)) lista.push_back(centro);
        }
        QVERIFY(lista.size() >= 3);
        conta_ = atual;
        centros_ = lista;
        auto& o = ConfiguracaoDoUsuario(S()).Opcoes;
        o.SoCentroZero = false;
        o.PermiteDiferenca = false;
    }
    void cleanupTestCase() {
        LanCentro::Libera(S(), 3);
        LanCentro::Libera(S(), 5);
        demo_.reset();
    }

    void PartesIguaisValorDigitadoEOk() {
        auto& j = LanCentro::Instancia(S(), 3, 1);
        auto& lado = j.Lado();
        lado.Caixa.Tag = "Sim";
        lado.Caixa.Itens = {centros_[0], centros_[1], centros_[2]};
        lado.Caixa.Texto = "3 Centros";
        int avisos = 0;
        lado.CaixaAlterada = [&] { ++avisos; };
        S().Confirmado = false;
        demo_->mensagens.Limpa();
        teste::QuandoModal([&](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(&j));
            QVERIFY(j.Grade()->isVisible());
            QCOMPARE(lado.NumLinhas(), 3);
            QCOMPARE(lado.Grade.NumberRC(5, 4), 33.33);
            QVERIFY(!j.Botao("Recuperar")->isEnabled());  // the card inserts
            demo_->mensagens.respostas = {6};            // Distribuir? Yes
            QTest::mouseClick(j.Botao("Distribuir"), Qt::LeftButton);
            Digita(j, 5, 4, "33,34");
            QCOMPARE(lado.Grade.NumberRC(5, 3), 33.34);
            QCOMPARE(lado.SomaValor(), 100.0);
            QCOMPARE(lado.DiferencaValor(), 0.0);
            QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
        });
        QVERIFY(j.Mostra(Entrada(100), true));
        QVERIFY(!j.isVisible());
        QVERIFY(S().Confirmado);
        QCOMPARE(avisos, 1);
        QCOMPARE(lado.Caixa.Texto, std::string("3 centros"));
        QCOMPARE(lado.Caixa.Tag, std::string("Não"));
        QVERIFY(lado.Caixa.DistribuicaoConfirmada);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});

        // The card's check before saving: the split adds up, no catch-all row.
        QCOMPARE(VerificaCentrosFicha(S(), Entrada(100), 3, 1, false), 0);
        QCOMPARE(lado.Caixa.Texto, std::string("3 Centros"));
        QCOMPARE(lado.NumLinhas(), 3);
    }

    void ReabertoMantemAListaConfirmada() {
        auto* j = LanCentro::Existente(S(), 3, 1);
        QVERIFY(j);
        QCOMPARE(&LanCentro::Instancia(S(), 3, 1), j);
        S().Confirmado = false;
        teste::QuandoModal([&](QWidget*) {
            // The value changed to 200: the rows keep their values, rows 1 and 3 show the gap.
            QCOMPARE(j->Lado().Grade.NumberRC(5, 4), 33.34);
            QCOMPARE(j->Lado().Grade.NumberRC(1, 4), 200.0);
            QCOMPARE(j->Lado().DiferencaValor(), 100.0);
            j->close();  // the close box applies OK, and only hides the dialog
        });
        QVERIFY(!j->Mostra(Entrada(200), false));  // nothing changed: the box is left alone
        QVERIFY(!S().Confirmado);
        QVERIFY(!j->isVisible());
    }

    void VerificarReescreveAListaEOBox() {
        auto& j = LanCentro::Instancia(S(), 3, 2);
        auto& lado = j.Lado();
        lado.Caixa.Itens = {centros_[0], centros_[1], centros_[2]};
        lado.Caixa.Texto = "3 Centros";
        lado.Caixa.Tag = "Sim";
        demo_->mensagens.Limpa();
        teste::QuandoModal([&](QWidget*) {
            QCOMPARE(lado.NumLinhas(), 3);
            demo_->mensagens.respostas = {6};  // Verificar? Yes
            QTest::mouseClick(j.Botao("Verificar"), Qt::LeftButton);
            QCOMPARE(lado.NumLinhas(), 4);
            QCOMPARE(lado.Grade.TextRC(5, 1), std::string("00.000"));
            QCOMPARE(lado.Grade.NumberRC(5, 4), 0.01);
            QVERIFY(j.Grade()->isVisible());
            QVERIFY(j.isVisible());  // Verificar leaves the dialog open
            QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
        });
        j.Mostra(Entrada(100), true);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1342, 1335}));
        QCOMPARE(lado.Caixa.Texto, std::string("4 Centros"));
    }

    // The dialog is a form: no column letters, row numbers or edit bar, and every text it shows
    // (the headings, the centres' names, percentages and amounts) whole in its column.
    void GradeSemMaquinariaETextosInteiros() {
        auto& j = LanCentro::Instancia(S(), 7, 1);
        auto& lado = j.Lado();
        lado.Caixa.Tag = "Sim";
        lado.Caixa.Itens = {centros_[0], centros_[1], centros_[2]};
        lado.Caixa.Texto = "3 Centros";
        teste::QuandoModal([&](QWidget*) {
            GradePlanilha& g = *j.Grade();
            QVERIFY(g.isVisible());
            QVERIFY(!g.Visao()->horizontalHeader()->isVisible());
            QVERIFY(!g.Visao()->verticalHeader()->isVisible());
            QVERIFY(!g.BarraEdicao()->isVisible());
            const planilha::Pasta& p = g.SS();
            QCOMPARE(lado.NumLinhas(), 3);
            for (int r = 1; r <= p.MaxRow(); ++r)
                for (int c = 1; c <= 4; ++c) {
                    const QString t = QString::fromStdString(p.TextoVisivel(p.Sheet(), r, c));
                    if (t.isEmpty()) continue;
                    const QFontMetrics fm(planilha::ui::FonteQt(p.EstiloSRC(p.Sheet(), r, c), p.ViewScale() / 100.0),
                                          g.Visao()->viewport());
                    QVERIFY2(fm.horizontalAdvance(t) + 4 <= g.Visao()->columnWidth(c - 1), qPrintable(t));
                }
            QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
        });
        j.Mostra(Entrada(1234567.89), true);
        LanCentro::Libera(S(), 7);
    }

    void VerificacaoSemJanelaEInserir() {
        QVERIFY(!LanCentro::Existente(S(), 5, 2));
        auto& lado = CentrosFichaDaSessao(S()).Obtem(5, 2);
        lado.Caixa.Itens = {centros_[0], centros_[1]};
        QCOMPARE(VerificaCentrosFicha(S(), Entrada(50), 5, 2, true), 0);
        QVERIFY(!LanCentro::Existente(S(), 5, 2));
        QCOMPARE(lado.Caixa.Texto, std::string("2 Centros"));

        auto& j = LanCentro::Instancia(S(), 5, 2);
        QCOMPARE(&j.Lado(), &lado);
        LanCentro::DefineSeletor([&](Sessao& s, QWidget*) {
            QCOMPARE(s.RetornoSelecao, std::string("da Conta"));
            QCOMPARE(s.IndiceSelecao, conta_);
            s.ItensSelecionados = {centros_[2] + "Terceiro", centros_[0] + "Repetido"};
            s.RetornoSelecao = centros_[2];
        });
        teste::QuandoModal([&](QWidget*) {
            QCOMPARE(lado.NumLinhas(), 2);  // the check's list, confirmed
            QCOMPARE(lado.Grade.NumberRC(5, 4), 25.0);
            QTest::mouseClick(j.Botao("Inserir"), Qt::LeftButton);
            QCOMPARE(lado.NumLinhas(), 3);
            Digita(j, 5, 3, "50");
            Digita(j, 6, 3, "40");
            QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
        });
        QVERIFY(j.Mostra(Entrada(50), false));
        // The new row has neither percentage nor value: OK drops it.
        QCOMPARE(lado.NumLinhas(), 2);
        QCOMPARE(lado.Caixa.Texto, std::string("2 centros"));
        QCOMPARE(lado.Grade.NumberRC(5, 4), 25.0);
        QCOMPARE(lado.Grade.NumberRC(6, 4), 20.0);
        QCOMPARE(VerificaCentrosFicha(S(), Entrada(50), 5, 2, true), 1335);
        QCOMPARE(lado.Linhas().front().Centro, std::string("00.000"));
        QCOMPARE(lado.Linhas().front().Valor, 5.0);
        LanCentro::DefineSeletor({});

        LanCentro::Libera(S(), 5);
        QVERIFY(!LanCentro::Existente(S(), 5, 2));
        QVERIFY(!CentrosFichaDaSessao(S()).Existe(5, 2));
    }

    // "Inserir" puts the cursor on the row of the centre just picked, wherever the sort put it,
    // so that the share typed next is that centre's and the first row keeps its own.
    void InserirPoeOCursorNaLinhaNova() {
        struct Caso {
            int lote;
            std::string existente, escolhido;
        };
        const Caso casos[] = {
            {9, centros_[0], centros_[2]},   // the new centre sorts after the one listed
            {11, centros_[2], centros_[0]},  // ... and before it
        };
        for (const Caso& c : casos) {
            auto& j = LanCentro::Instancia(S(), c.lote, 1);
            auto& lado = j.Lado();
            lado.Caixa.Tag = "Sim";
            lado.Caixa.Itens = {c.existente};
            lado.Caixa.Texto = "1 Centro";
            LanCentro::DefineSeletor([&](Sessao& s, QWidget*) {
                s.ItensSelecionados = {c.escolhido + "Escolhido"};
                s.RetornoSelecao = c.escolhido;
            });
            teste::QuandoModal([&](QWidget*) {
                Digita(j, 5, 3, "60");
                QTest::mouseClick(j.Botao("Inserir"), Qt::LeftButton);
                QCOMPARE(lado.NumLinhas(), 2);
                QVERIFY(j.Grade()->Visao()->hasFocus());
                DigitaNoCursor(j.Grade(), QStringLiteral("40"));
                // typed at once after the click: the share goes in once the button's action is over
                QTRY_COMPARE(lado.Grade.NumberRC(LinhaDoCentro(lado.Grade, c.escolhido), 3), 40.0);
                QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
            });
            QVERIFY(j.Mostra(Entrada(100), false));
            QCOMPARE(lado.NumLinhas(), 2);
            QCOMPARE(lado.Grade.NumberRC(LinhaDoCentro(lado.Grade, c.existente), 4), 60.0);
            QCOMPARE(lado.Grade.NumberRC(LinhaDoCentro(lado.Grade, c.escolhido), 4), 40.0);
            QCOMPARE(lado.DiferencaValor(), 0.0);
            LanCentro::DefineSeletor({});
            LanCentro::Libera(S(), c.lote);
        }
    }

    // The draft's split does the same: the share typed after "Inserir" is the new centre's, not
    // the catch-all row's above it.
    void InserirNoRascunhoPoeOCursorNaLinhaNova() {
        RasCentro d(S());
        RasCentro::DefineSeletor([&](Sessao& s, QWidget*) {
            s.ItensSelecionados = {centros_[0] + "Escolhido"};
            s.RetornoSelecao = centros_[0];
        });
        auto& folha = d.Distribuicao().Folha;
        bool viu = false;
        teste::QuandoModal([&](QWidget*) {
            teste::FechaAoSair guarda{&d};
            viu = true;
            QCOMPARE(folha.NumLinhas(), 1);  // the catch-all centre with the whole amount
            const double geral = folha.Grade.NumberRC(5, 3);
            QTest::mouseClick(d.Botao("Inserir"), Qt::LeftButton);
            QCOMPARE(folha.NumLinhas(), 2);
            QVERIFY(d.Grade()->Visao()->hasFocus());
            DigitaNoCursor(d.Grade(), QStringLiteral("40"));
            // typed at once after the click: the share goes in once the button's action is over
            QTRY_COMPARE(folha.Grade.NumberRC(LinhaDoCentro(folha.Grade, centros_[0]), 3), 40.0);
            QCOMPARE(folha.Grade.NumberRC(LinhaDoCentro(folha.Grade, "00.000"), 3), geral);
            QTest::mouseClick(d.Botao("Cancelar"), Qt::LeftButton);
        });
        d.Mostra(999999, 1, 100, conta_, "1.1.1", "CONTA DE TESTE");
        QVERIFY(viu);
        RasCentro::DefineSeletor({});
    }

    // A share typed, Alt+I and at once the picker's text, as a fast typist does: the button acts a
    // moment after its key, and the cell being typed in has the keys meanwhile. The share stored is
    // the one typed before the key; the keys typed after it are the picker's once it has the keys,
    // and those typed on after the picker's answer are the new row's share. In the entry's split
    // and the draft's.
    void InserirComOSeguinteDigitadoDeUmaVez_data() {
        QTest::addColumn<bool>("rascunho");
        QTest::newRow("lançamento") << false;
        QTest::newRow("rascunho") << true;
    }
    void InserirComOSeguinteDigitadoDeUmaVez() {
        QFETCH(bool, rascunho);
        QString naCaixa;
        const std::string existente = rascunho ? std::string(CentroGeral) : centros_[0];
        const std::string escolhido = centros_[2];
        const auto confere = [&](const planilha::Pasta& g, const std::function<int()> linhas) {
            QTRY_COMPARE(linhas(), 2);
            QTRY_COMPARE(g.NumberRC(LinhaDoCentro(g, escolhido), 3), 40.0);
            QCOMPARE(naCaixa, QStringLiteral("7"));
            QCOMPARE(g.NumberRC(LinhaDoCentro(g, existente), 3), 60.0);
        };
        if (rascunho) {
            RasCentro d(S());
            RasCentro::DefineSeletor(SeletorComCaixa(escolhido, naCaixa));
            auto& folha = d.Distribuicao().Folha;
            bool viu = false;
            teste::QuandoModal([&](QWidget*) {
                teste::FechaAoSair guarda{&d};
                viu = true;
                ParteEInserirDeUmaVez(d.Grade());
                confere(folha.Grade, [&] { return folha.NumLinhas(); });
                QTest::mouseClick(d.Botao("Cancelar"), Qt::LeftButton);
            });
            d.Mostra(999999, 1, 100, conta_, "1.1.1", "CONTA DE TESTE");
            QVERIFY(viu);
            RasCentro::DefineSeletor({});
            return;
        }
        auto& j = LanCentro::Instancia(S(), 13, 1);
        auto& lado = j.Lado();
        lado.Caixa.Tag = "Sim";
        lado.Caixa.Itens = {existente};
        lado.Caixa.Texto = "1 Centro";
        LanCentro::DefineSeletor(SeletorComCaixa(escolhido, naCaixa));
        teste::QuandoModal([&](QWidget*) {
            ParteEInserirDeUmaVez(j.Grade());
            confere(lado.Grade, [&] { return lado.NumLinhas(); });
            QTest::mouseClick(j.Botao("Ok"), Qt::LeftButton);
        });
        QVERIFY(j.Mostra(Entrada(100), false));
        QCOMPARE(lado.DiferencaValor(), 0.0);
        LanCentro::DefineSeletor({});
        LanCentro::Libera(S(), 13);
    }
};

QTEST_MAIN(TesteLanCentro)
#include "lan_centro_test.moc"
