// The register of standard entries opened from the printing menu: "&Imprimir" lays out the list
// (area, header, footer, only the codes in use) and shows the print dialog, then the person's
// selection comes back; "&Localizar" finds a history and moves the cursor to its code. The
// history column takes the width the other columns leave. Opened from the entry card, "&Salvar"
// by its key stores the card's entry under the code typed before the key, whatever follows it.
#include "data/CamposTabelas.h"
#include "entries/Ficha.h"
#include "entries/LancamentosPadrao.h"
#include "data/Localiza.h"
#include "entries/ui/LanPadrao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/frmLocalizar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <set>

using namespace ledra;
using namespace ledra::ui;
namespace cp = ledra::db::campos;

class TesteLanPadrao : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    long ContaAnalitica() {
        db::Tabela& p = *S().Fonte.TabPlano;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (p.Campo(cp::Plano::Tipo).ComoTexto() == "A") return static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong());
        return 0;
    }
    void Grava(long codigo, const std::string& documento, const std::string& historico, long conta) {
        db::Tabela& t = *S().Fonte.TabLancaPad;
        t.AddNew();
        t.Define(cp::LancaPad::Registro, db::Valor(codigo));
        t.Define(cp::LancaPad::Documento, db::Valor(documento));
        t.Define(cp::LancaPad::DebCred, db::Valor("D"));
        t.Define(cp::LancaPad::Debite, db::Valor(conta));
        t.Define(cp::LancaPad::HstDebi1, db::Valor(historico));
        t.Define(cp::LancaPad::HstDebi2, db::Valor(""));
        t.Define(cp::LancaPad::CentroDebi, db::Valor("N"));
        t.Define(cp::LancaPad::Credite, db::Valor(0));
        t.Define(cp::LancaPad::HstCred1, db::Valor(""));
        t.Define(cp::LancaPad::HstCred2, db::Valor(""));
        t.Define(cp::LancaPad::CentroCred, db::Valor("N"));
        t.Define(cp::LancaPad::Valor, db::Valor(150.0));
        t.Update();
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        db::Tabela& t = *S().Fonte.TabLancaPad;
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
        const long conta = ContaAnalitica();
        QVERIFY(conta > 0);
        Grava(5, "DOC5", "ALUGUEL DO MES", conta);
        Grava(12, "DOC12", "ENERGIA ELETRICA", conta);
        S().AbertoParaImpressao = true;
        S().LinhaPorFormulario[LanPadrao::kId] = 5;
    }
    void cleanup() { demo_.reset(); }

    void ImprimeSoOsCodigosEmUso() {
        LanPadrao janela(S(), nullptr);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.Imprimir()->isEnabled());
        QVERIFY(janela.Localizar()->isEnabled());
        QVERIFY(!janela.Copiar()->isEnabled());
        planilha::Pasta& g = janela.Grade()->SS();
        g.SetActiveCell(12, 2);
        g.SetSelection(12, 2, 12, 3);
        bool viuDialogo = false;
        std::set<int> linhasImpressas;
        teste::QuandoModal([&](QWidget* w) {
            viuDialogo = true;
            QCOMPARE(g.Impressao().area, (planilha::Faixa{1, 1, 999, 6}));
            QCOMPARE(g.PrintHeader(), std::string("&B&12 Lançamentos Padrão"));
            QCOMPARE(g.PrintFooter(), std::string("Página &P / &N"));
            planilha::Paginacao paginas(g, 1);
            for (int n = 1; n <= paginas.NumPaginas(); ++n)
                for (const planilha::FaixaPagina& l : paginas.PaginaN(n).linhas) linhasImpressas.insert(l.indice);
            static_cast<QDialog*>(w)->reject();
        });
        QTest::mouseClick(janela.Imprimir(), Qt::LeftButton);
        QVERIFY(viuDialogo);
        QCOMPARE(linhasImpressas, (std::set<int>{5, 12}));
        // the person's selection and cursor are back
        QCOMPARE(g.GetSelection(0), (planilha::Faixa{12, 2, 12, 3}));
        int r = 0, c = 0;
        g.GetActiveCell(r, c);
        QCOMPARE(r, 12);
        janela.reject();
    }

    void LocalizaUmHistorico() {
        LanPadrao janela(S(), nullptr);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.Registro()->text(), QStringLiteral("005"));
        bool achou = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<frmLocalizar*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            QLineEdit* e = f->CampoPalavra()->lineEdit();
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("energia"));
            QTest::mouseClick(f->BotaoProximo(), Qt::LeftButton);
            int r = 0, c = 0;
            janela.Grade()->GetActiveCell(r, c);
            achou = r == 12 && c == 4;
            QTest::mouseClick(f->BotaoFechar(), Qt::LeftButton);
        });
        QTest::mouseClick(janela.Localizar(), Qt::LeftButton);
        QVERIFY(achou);
        QCOMPARE(janela.Registro()->text(), QStringLiteral("012"));
        // Enter in the grid chooses the code found (in consultation too)
        QTest::keyClick(janela.Grade()->Visao(), Qt::Key_Return);
        QCOMPARE(S().IndiceSelecao, 12L);
        QCOMPARE(S().LinhaPorFormulario[LanPadrao::kId], 12L);
    }

    // the grid's focus frame: round the grid while it has the focus, Alt+Z leads to it, no "Z" shown
    void MolduraDaGrade() {
        LanPadrao janela(S(), nullptr);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        const QString moldura = teste::ConfereMolduraFoco(&janela, janela.Grade()->Visao(), janela.Localizar());
        QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
        janela.reject();
    }

    // Alt+F closes through the close button, choosing nothing.
    void AltFFecha() {
        LanPadrao janela(S(), nullptr);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.Grade()->SetFocus();
        QTest::keyClick(janela.Grade()->Visao(), Qt::Key_F, Qt::AltModifier);
        QTest::keyRelease(janela.Grade()->Visao(), Qt::Key_Alt);
        QTRY_VERIFY(!janela.isVisible());
        QCOMPARE(S().IndiceSelecao, 0L);
    }

    // The history column takes the width the other columns leave as the window opens (it was
    // left at its least width, the grid not yet laid out at the window's first resize) and as the
    // window grows.
    void HistoricoOcupaALarguraLivre() {
        LanPadrao janela(S(), nullptr);
        janela.resize(900, 400);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCoreApplication::processEvents();
        planilha::Pasta& g = janela.Grade()->SS();
        const int antes = g.ColWidth(4);
        const int outras = g.ColWidth(1) + g.ColWidth(2) + g.ColWidth(3) + g.ColWidth(5) + g.ColWidth(6);
        const long aberta = janela.Grade()->TwipsDePixels(janela.Grade()->width());
        QVERIFY(antes + outras + g.HdrWidth() < aberta);
        QVERIFY(antes + outras + g.HdrWidth() > aberta - 900);
        janela.resize(1400, 400);
        QTRY_VERIFY(g.ColWidth(4) > antes);
        const long grade = janela.Grade()->TwipsDePixels(janela.Grade()->width());
        QVERIFY(g.ColWidth(4) + outras + g.HdrWidth() < grade);
        QVERIFY(g.ColWidth(4) + outras + g.HdrWidth() > grade - 900);
        QCOMPARE(g.ColWidth(1) + g.ColWidth(2) + g.ColWidth(3) + g.ColWidth(5) + g.ColWidth(6), outras);
    }

    // With no standard entry yet the window opens with the keys in the code box (the list is not
    // shown): its code selected, the code typed replaces it, as when the box is entered.
    void SemNenhumAbreComOCodigoSelecionado() {
        S().AbertoParaImpressao = false;
        std::vector<long> codigos;
        for (const LinhaPadrao& l : LinhasPadrao(S())) codigos.push_back(l.Codigo);
        ApagaLancamentosPadrao(S(), codigos);
        QVERIFY(LinhasPadrao(S()).empty());
        Ficha ficha(S(), 1, true);
        ficha.Dados.Codigo[1] = ContaAnalitica();
        LanPadrao janela(S(), &ficha);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTRY_VERIFY(janela.Registro()->hasFocus());
        QTRY_COMPARE(janela.Registro()->selectedText(), QStringLiteral("001"));
        QTest::keyClicks(janela.Registro(), QStringLiteral("5"));
        QCOMPARE(janela.Registro()->text(), QStringLiteral("5"));
        janela.reject();
    }

    // A code typed, Alt+S and at once more keys, as a fast typist does: the button acts a moment
    // after its key, and the code box still has the keys meanwhile. What is typed after the key
    // is not part of the save: the card's entry is stored under the code typed before it, and the
    // keys typed on are the next code, in the code box.
    void SalvarComOQueSegueDigitadoDeUmaVez() {
        S().AbertoParaImpressao = false;
        Ficha ficha(S(), 1, true);
        ficha.Dados.Codigo[1] = ContaAnalitica();
        ficha.Dados.Documento = "DOC20";
        ficha.Dados.Historico[1] = "FRETE DE ENTRADA";
        ficha.Dados.Valor = 80;
        LanPadrao janela(S(), &ficha);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QVERIFY(janela.Salvar()->isEnabled());
        // Alt+R enters the code box with its code selected: the code typed replaces it
        QTest::keyClick(&janela, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(janela.Registro()->hasFocus());
        QCOMPARE(janela.Registro()->selectedText(), janela.Registro()->text());
        demo_->mensagens.Limpa();
        demo_->mensagens.respostaPadrao = RespostaSim;
        QTest::keyClicks(janela.Registro(), QStringLiteral("20"));
        QTest::keyClick(janela.Registro(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClicks(janela.Registro(), QStringLiteral("21"));
        QTRY_COMPARE(demo_->mensagens.Numeros(), std::vector<int>{1143});
        QCOMPARE(QString::fromStdString(demo_->mensagens.chamadas[0].textos.at(0)), QStringLiteral("020"));
        QTRY_VERIFY(LocalizaLancaPad(S(), 1, 20, true));
        QCOMPARE(S().Fonte.TabLancaPad->Campo(cp::LancaPad::Documento).ComoTexto(), std::string("DOC20"));
        QCOMPARE(S().Fonte.TabLancaPad->Campo(cp::LancaPad::HstDebi1).ComoTexto(), std::string("FRETE DE ENTRADA"));
        for (long outro : {202L, 21L, 2L})
            QVERIFY2(!LocalizaLancaPad(S(), 1, outro, true), qPrintable(QString::number(outro)));
        QCOMPARE(janela.Grade()->SS().TextRC(20, 1), std::string("DOC20"));
        // the keys typed on are the next code's, in the code box over the one stored
        QTRY_VERIFY(janela.Registro()->hasFocus());
        QTRY_COMPARE(janela.Registro()->text(), QStringLiteral("21"));
        janela.reject();
    }
};

QTEST_MAIN(TesteLanPadrao)
#include "lan_padrao_test.moc"
