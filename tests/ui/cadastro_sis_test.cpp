// The registry of messages, histories and descriptions driven with the keyboard on the demo data
// root: a typed text reaches the table at the end of the edit, an emptied cell deletes the
// record, consultation rights write nothing, column 1 is never edited, the picker hands the
// picked row back (also on a right click), Ordenar sorts by text and back keeping the cursor on
// its record, and printing lays out only the rows with text. Run modal as the program runs it, a
// history typed while another station holds the company's write waits with the register's own
// waiting window in front of it, and a click on its "Cancelar" gives the save up: nothing stored,
// the cell in edit with the text typed.
#include "data/CamposTabelas.h"
#include "data/Abertura.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/ErroBanco.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroSis.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteCadastroSis : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroSis> janela_;

    Sessao& S() { return demo_->S(); }
    db::Tabela& Historicos() { return *S().Fonte.TabHistoricos; }
    void Abre(long modo, bool edicao, bool impressao = false) {
        S().ModoFormulario = modo;
        S().AbertoParaEdicao = edicao;
        S().AbertoParaImpressao = impressao;
        janela_ = std::make_unique<CadastroSis>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    void Vai(int linha, int coluna = 2) {
        janela_->Grade()->SetActiveCell(linha, coluna);
        janela_->Grade()->ShowActiveCell();
    }
    void Digita(int linha, const QString& texto) {
        Vai(linha);
        // The first key opens the cell editor, which has the focus for the rest.
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    std::string Gravado(long codigo) {
        db::Tabela& t = Historicos();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "(nenhum)" : t.Campo(campos::Historicos::Descricao).ComoTexto();
    }
    void Apaga(long codigo) {
        db::Tabela& t = Historicos();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        if (!t.NoMatch()) t.Delete();
    }
    void Grava(long codigo, const std::string& texto) {
        Apaga(codigo);
        db::Tabela& t = Historicos();
        t.AddNew();
        t.Define(campos::Historicos::Codigo, db::Valor(codigo));
        t.Define(campos::Historicos::Descricao, db::Valor(texto));
        t.Update();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    void TextoDigitadoGravadoEApagado() {
        Apaga(7);
        Abre(42, true);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Histórico Padrão"));
        QCOMPARE(janela_->Nivel(), 1);
        QVERIFY(!janela_->BotaoSelecionar()->isVisible());
        const std::string longo = "Pagamento de fornecedores diversos conforme nota 123456";  // 55
        Digita(7, QString::fromStdString(longo));
        QCOMPARE(Gravado(7), longo.substr(0, 50));
        QCOMPARE(janela_->Grade()->SS().TextRC(7, 2), longo.substr(0, 50));
        // Emptying the cell deletes the record.
        Vai(7);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Delete);
        if (QWidget* e = janela_->Grade()->EditorAtivo()) {
            static_cast<QLineEdit*>(e)->clear();
            QTest::keyClick(e, Qt::Key_Return);
        } else {
            janela_->Grade()->StartEdit(true, false, true);
            QWidget* ed = janela_->Grade()->EditorAtivo();
            QVERIFY(ed);
            QTest::keyClick(ed, Qt::Key_Return);
        }
        QCOMPARE(Gravado(7), std::string("(nenhum)"));
        // Column 1 holds the codes: no edit starts there.
        Vai(7, 1);
        QVERIFY(!janela_->Grade()->StartEdit(false, false, true));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().LinhaPorFormulario[42], 7L);
    }

    // A history typed into 002 and left by Ctrl+End or Ctrl+Home (Shift or not) is stored under
    // 002, and 999 and 001 keep theirs. In an edit in place (F2) the keys go to the ends of the
    // text: what is typed there goes in at that end, and Enter stores it under 002.
    void HistoricoDeixadoPorCtrlInicioOuFimFicaNoSeuCodigo_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("noLugar");
        for (bool noLugar : {false, true})
            for (bool shift : {false, true})
                for (Qt::Key k : {Qt::Key_End, Qt::Key_Home}) {
                    const Qt::KeyboardModifiers m = Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier);
                    const QString nome = QString(noLugar ? "F2 " : "digitada ") + (shift ? "Ctrl+Shift+" : "Ctrl+") +
                                         (k == Qt::Key_End ? "End" : "Home");
                    QTest::newRow(nome.toUtf8().constData()) << int(k) << int(m) << noLugar;
                }
    }
    void HistoricoDeixadoPorCtrlInicioOuFimFicaNoSeuCodigo() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, noLugar);
        const auto k = Qt::Key(tecla);
        const auto m = Qt::KeyboardModifiers(modificadores);
        Grava(1, "PRIMEIRO HISTORICO");
        Grava(999, "ULTIMO HISTORICO");
        if (noLugar) Grava(2, "PAGAMENTO");
        else Apaga(2);
        Abre(42, true);
        GradePlanilha* g = janela_->Grade();
        Vai(2);
        std::string esperado;
        if (noLugar) {
            QTest::keyClick(g->Visao(), Qt::Key_F2);
            QVERIFY(g->EmEdicao());
            g->EditorAtivo()->setCursorPosition(3);
            QTest::keyClick(g->EditorAtivo(), k, m);
            QVERIFY(g->EmEdicao());
            int linha = 0, coluna = 0;
            g->GetActiveCell(linha, coluna);
            QCOMPARE(linha, 2);
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("X"));  // over the selection, if any
            const bool seleciona = m & Qt::ShiftModifier;
            esperado = k == Qt::Key_End ? (seleciona ? "PAGX" : "PAGAMENTOX") : (seleciona ? "XAMENTO" : "XPAGAMENTO");
            QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        } else {
            QTest::keyClicks(g->Visao(), QStringLiteral("P"));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("AGAMENTO"));
            QTest::keyClick(g->EditorAtivo(), k, m);
            esperado = "PAGAMENTO";
        }
        QVERIFY(!g->EmEdicao());
        QCOMPARE(Gravado(2), esperado);
        QCOMPARE(Gravado(1), std::string("PRIMEIRO HISTORICO"));
        QCOMPARE(Gravado(999), std::string("ULTIMO HISTORICO"));
        QCOMPARE(g->SS().TextRC(1, 2), std::string("PRIMEIRO HISTORICO"));
        QCOMPARE(g->SS().TextRC(999, 2), std::string("ULTIMO HISTORICO"));
        janela_->close();
    }

    // The register run modal over the main window, as the menu runs it; another station (a
    // process of its own) holds the company's write. A history typed and Enter: the save waits,
    // its waiting window the register's, in front of it; a click on its "Cancelar" gives the save
    // up: nothing stored, nothing told, the register open with the cell in edit on the text typed.
    void HistoricoNaEsperaDesistidoPeloCancelarDaJanelaModal() {
        Apaga(7);
        const auto outra = demo_->OutraEstacao(3);
        QVERIFY(outra->Pronta());
        S().ModoFormulario = 42;
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        QWidget principal;
        principal.resize(800, 600);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        EsperaGravacaoQt espera(&principal);
        S().EsperaGravacao = &espera;
        demo_->mensagens.Limpa();
        demo_->erros.registros.clear();
        bool naFrente = false, solta = false;
        QString naCelula = QStringLiteral("(fechada)");
        std::string duranteAEspera;
        teste::QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<CadastroSis*>(w);
            QVERIFY(j);
            teste::FechaAoSair fecha{j};
            GradePlanilha* g = j->Grade();
            g->SetActiveCell(7, 2);
            g->ShowActiveCell();
            S().Conexao->LiberaLeituras();
            QVERIFY(outra->Segura());
            QTest::keyClicks(g->Visao(), QStringLiteral("A"));
            QVERIFY(g->EditorAtivo());
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral("luguel na espera"));
            // While the save waits: its window's "Cancelar" clicked as the window system hands a
            // click (a click the register's modality refuses leaves the save waiting, until the
            // other station lets go a few seconds later).
            auto* relogio = new QTimer(j);
            int depois = -1;
            QObject::connect(relogio, &QTimer::timeout, j, [&, j, relogio] {
                QDialog* d = espera.Janela();
                if (depois < 0) {
                    if (!d || !d->isVisible()) return;
                    naFrente = d->parentWidget() == j && d->windowHandle()->transientParent() == j->windowHandle();
                    duranteAEspera = Gravado(7);
                    auto* cancelar = d->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
                    QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, cancelar->mapTo(d, cancelar->rect().center()));
                    depois = 0;
                } else if (++depois == 150 && !solta) {
                    solta = outra->Solta();
                    relogio->stop();
                }
            });
            relogio->start(20);
            QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
            relogio->stop();
            if (g->EditorAtivo()) naCelula = g->EditorAtivo()->text();
            QVERIFY(j->isVisible());
            if (!solta) solta = outra->Solta();
            // the text dropped with Esc, the register closed with Esc
            if (g->EditorAtivo()) QTest::keyClick(g->EditorAtivo(), Qt::Key_Escape);
            QTest::keyClick(g->Visao(), Qt::Key_Escape);
        });
        MostraCadastroSis(S(), &principal);
        S().EsperaGravacao = nullptr;
        QCOMPARE(duranteAEspera, std::string("(nenhum)"));
        QCOMPARE(Gravado(7), std::string("(nenhum)"));
        QCOMPARE(naCelula, QStringLiteral("Aluguel na espera"));
        QVERIFY(naFrente);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{});
        // the give-up told to nobody: the error reporter passes it over
        for (const auto& r : demo_->erros.registros) QCOMPARE(r.numero, db::ERRO_CANCELADO);
        QVERIFY(solta);
    }

    void ConsultaNaoGrava() {
        Apaga(8);
        S().DireitosUsuario[42 - 1] = 'C';
        Abre(42, true);
        QCOMPARE(janela_->Nivel(), 2);
        Vai(8);
        QTest::keyClicks(janela_->Grade()->Visao(), "xyz");
        if (QWidget* e = janela_->Grade()->EditorAtivo()) QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Gravado(8), std::string("(nenhum)"));
        janela_->close();
    }

    void EscolhaPeloCodigoDigitado() {
        Grava(12, "PAGAMENTO");
        Abre(42, false);
        QVERIFY(janela_->BotaoSelecionar()->isVisible());
        QLineEdit* caixa = janela_->CaixaRegistro();
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, "12");
        QTest::keyClick(caixa, Qt::Key_Return);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("H012PAGAMENTO"));
        QCOMPARE(S().IndiceSelecao, 12L);
    }

    void FecharSemEscolhaDeixaRetornoVazio() {
        Abre(43, false);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Descrições Padrão"));
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().IndiceSelecao, 0L);
    }

    void OrdenarPorTextoEVoltaMantendoORegistro() {
        for (long c = 1; c <= 999; ++c) Apaga(c);
        Grava(5, "zebra");
        Grava(9, "Ábaco");
        Grava(20, "meio");
        Abre(42, true);
        Vai(20);
        QTest::mouseClick(janela_->BotaoOrdenar(), Qt::LeftButton);
        planilha::Pasta& p = janela_->Grade()->SS();
        // Text order without regard to accents, then the rows without text in code order.
        QCOMPARE(p.TextRC(1, 2), std::string("Ábaco"));
        QCOMPARE(p.TextRC(2, 2), std::string("meio"));
        QCOMPARE(p.TextRC(3, 2), std::string("zebra"));
        QCOMPARE(p.TextRC(4, 1), std::string("001"));
        int linha = 0, coluna = 0;
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, 2);  // still on record 20
        QTest::mouseClick(janela_->BotaoOrdenar(), Qt::LeftButton);
        QCOMPARE(p.TextRC(5, 1), std::string("005"));
        QCOMPARE(p.TextRC(5, 2), std::string("zebra"));
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, 20);
        janela_->close();
    }

    // A history in edit, Alt+O and at once the next keys, as a fast typist does: the button acts
    // a moment after its key, the cell still having the keys meanwhile. The history stored is the
    // one typed before the key; the keys typed after it open the cell the cursor is on once the
    // rows are sorted (the same record).
    void OrdenarComOQueSegueDigitadoDeUmaVez() {
        for (long c = 1; c <= 999; ++c) Apaga(c);
        Grava(5, "zebra");
        Grava(9, "Ábaco");
        Abre(42, true);
        Vai(20);
        QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("m"));
        QVERIFY(janela_->Grade()->EditorAtivo());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("eio"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        QTRY_COMPARE(janela_->Grade()->SS().TextRC(2, 2), std::string("meio"));
        QCOMPARE(Gravado(20), std::string("meio"));
        QTRY_VERIFY(janela_->Grade()->EmEdicao());
        int linha = 0, coluna = 0;
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, 2);  // record 20
        QCOMPARE(qobject_cast<QLineEdit*>(janela_->Grade()->EditorAtivo())->text(), QStringLiteral("X"));
    }

    void CliqueDireitoEscolheALinhaSobOPonteiro() {
        Grava(3, "TRANSFERENCIA");
        Abre(42, false);
        QTableView* v = janela_->Grade()->Visao();
        const QRect r = janela_->Grade()->RetanguloCelula(3, 2);
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(v->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("H003TRANSFERENCIA"));
        QCOMPARE(S().IndiceSelecao, 3L);
    }

    // The description column takes the width the code column leaves as the window opens (the
    // messages', the histories' and the descriptions' registers: it was about 10 px wide until the
    // window was resized), and as the window grows and shrinks.
    void DescricaoOcupaALarguraLivre() {
        for (long modo : {41L, 43L, 42L}) {
            Abre(modo, true);
            planilha::Pasta& p = janela_->Grade()->SS();
            GradePlanilha* g = janela_->Grade();
            QCoreApplication::processEvents();
            const long grade = g->TwipsDePixels(g->width());
            QVERIFY2(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() < grade, qPrintable(QString::number(modo)));
            QVERIFY2(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() > grade - 900, qPrintable(QString::number(modo)));
            QVERIFY2(g->Visao()->columnWidth(1) > 200, qPrintable(QString::number(modo)));
        }
        planilha::Pasta& p = janela_->Grade()->SS();
        GradePlanilha* g = janela_->Grade();
        for (int largura : {900, 1400, 1000}) {
            janela_->resize(largura, 400);
            QTRY_COMPARE(janela_->width(), largura);
            QCoreApplication::processEvents();
            const long grade = g->TwipsDePixels(g->width());
            QVERIFY2(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() < grade, qPrintable(QString::number(largura)));
            QVERIFY2(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() > grade - 900, qPrintable(QString::number(largura)));
        }
        QCOMPARE(p.ColWidth(1), 600);
        janela_->close();
    }

    void ImprimeSoAsLinhasComTexto() {
        for (long c = 1; c <= 999; ++c) Apaga(c);
        Grava(4, "QUATRO");
        Abre(42, true);
        planilha::Pasta& p = janela_->Grade()->SS();
        bool viuDialogo = false;
        teste::QuandoModal([&](QWidget* w) {
            viuDialogo = true;
            // While the dialog is up the workbook is laid out for printing.
            QCOMPARE(p.PrintHeader(), std::string("&B&12Histórico Padrão"));
            QVERIFY(!p.RowHidden(4));
            QVERIFY(p.RowHidden(3));
            QVERIFY(p.RowHidden(999));
            static_cast<QDialog*>(w)->reject();
        });
        QTest::mouseClick(janela_->BotaoImprimir(), Qt::LeftButton);
        QVERIFY(viuDialogo);
        QVERIFY(!p.RowHidden(3));  // shown again afterwards
        janela_->close();
    }
};

QTEST_MAIN(TesteCadastroSis)
#include "cadastro_sis_test.moc"
