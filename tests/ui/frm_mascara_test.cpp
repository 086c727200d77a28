// The masks of the account groups driven with the keyboard on the demo data root: a typed text
// becomes a mask in the cell, a mask the group's accounts would not fit is refused with the old
// mask back in the cell, a mask too short for the digital bookkeeping file is asked about first,
// and closing stores the masks, the one being typed included.
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/Mascaras.h"
#include "registry/ui/frmMascara.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "support/DiscoRecusado.h"
#include "support/EscritaOutraEstacao.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace ledra;
using namespace ledra::ui;

class TesteFrmMascara : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<frmMascara> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<frmMascara>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    void Digita(int linha, const QString& texto) {
        janela_->Grade()->SetActiveCell(linha, 2);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The grid's cursor, as "row,column".
    QString Cursor() {
        int linha = 0, coluna = 0;
        janela_->Grade()->GetActiveCell(linha, coluna);
        return QStringLiteral("%1,%2").arg(linha).arg(coluna);
    }
    // After a close whose save did not go in, the window system activates the window again: the
    // window is still there with the mask typed in group 9, the cursor on its cell, and "1" typed
    // there opens the cell's edit with it.
    void ContinuaNaCelulaDigitada() {
        QVERIFY(janela_->isVisible());
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QCoreApplication::processEvents();
        QCOMPARE(janela_->Grade()->SS().TextRC(9, 2), std::string("#.##"));
        QCOMPARE(Cursor(), QStringLiteral("9,2"));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QLineEdit* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Escape);  // the cell as it was
        QVERIFY(!janela_->Grade()->EmEdicao());
    }
    std::string Gravada(int grupo) {
        db::Tabela& f = *S().TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(static_cast<long>(S().FonteAtual))});
        return f.Campo(grupo).ComoTexto();
    }

private slots:
    void init() {
        teste::disco::Instala();  // the engine's disk, before the session opens its files
        demo_ = std::make_unique<teste::SessaoDemo>();
    }
    void cleanup() {
        teste::disco::falha = SQLITE_OK;
        janela_.reset();
        demo_.reset();
    }

    void MascaraDigitadaRecusadaEGravadaAoFechar() {
        const std::string grupo1 = Gravada(1);
        Abre();
        planilha::Pasta& p = janela_->Grade()->SS();
        QCOMPARE(p.TextRC(1, 1), std::string("Máscara Grupo 1"));
        QCOMPARE(p.TextRC(1, 2), grupo1);
        Digita(9, "9.99");
        QCOMPARE(p.TextRC(9, 2), std::string("#.##"));
        // Group 1 has accounts made with its mask: a mask they would not fit is refused.
        Digita(1, "1.11.11");
        QCOMPARE(p.TextRC(1, 2), grupo1);
        QVERIFY(!demo_->mensagens.chamadas.empty());
        QCOMPARE(demo_->mensagens.chamadas.back().numero, kMensagemMascaraRecusada);
        // The labels take no typing.
        janela_->Grade()->SetActiveCell(2, 1);
        QVERIFY(!janela_->Grade()->StartEdit(false, false, true));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Gravada(9), std::string("#.##"));
        QCOMPARE(Gravada(1), grupo1);
    }

    // Group 9, empty, named the liability group by the directives: a 3-level mask typed there is
    // asked about (the file needs 4 levels for those accounts); No brings the old mask back into
    // the cell, Yes keeps the new one, and closing stores it.
    void MascaraCurtaPerguntaAntes() {
        PosicionaFonte(S());
        db::Tabela& f = *S().TabFontes;
        f.Edit();
        f.Define(db::campos::Fontes::Grupos, db::Valor("1934"));
        f.Update();
        const std::string antes = Gravada(9);
        Abre();
        planilha::Pasta& p = janela_->Grade()->SS();
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        Digita(9, "9.9.9");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMensagemMascaraCurtaEcd});
        QCOMPARE(demo_->mensagens.chamadas[0].textos, (std::vector<std::string>{"#.#.#", "3", "9"}));
        QCOMPARE(p.TextRC(9, 2), antes);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        Digita(9, "9.9.9");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMensagemMascaraCurtaEcd});
        QCOMPARE(p.TextRC(9, 2), std::string("#.#.#"));
        // Group 8 is neither: its short mask is taken without a word.
        demo_->mensagens.Limpa();
        Digita(8, "8.8");
        QCOMPARE(p.TextRC(8, 2), std::string("#.#"));
        QVERIFY(demo_->mensagens.chamadas.empty());
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Gravada(9), std::string("#.#.#"));
        QCOMPARE(Gravada(8), std::string("#.#"));
    }

    // "Fechar" with a mask being typed takes it as Enter would, and stores it with the others.
    void FecharDuranteEdicaoGravaEla() {
        Abre();
        janela_->Grade()->SetActiveCell(8, 2);
        QTest::keyClicks(janela_->Grade()->Visao(), "8");
        QTest::keyClicks(janela_->Grade()->EditorAtivo(), ".8");
        QVERIFY(janela_->Grade()->EmEdicao());
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Gravada(8), std::string("#.#"));
    }

    // The save of the close waits for another station holding the general set's write; the person
    // activates the waiting window and clicks its "Cancelar": nothing stored, the window stays. The
    // key typed at once after the click reaches the program while the give-up is handled: by the
    // window the keyboard is still on (the waiting window the person activated), or by the masks'
    // grid; either way it goes to the cell given up.
    void DesistenciaMantemOCursorNaCelula_data() {
        QTest::addColumn<bool>("naEspera");
        QTest::newRow("tecla na janela de espera") << true;
        QTest::newRow("tecla na grade") << false;
    }
    void DesistenciaMantemOCursorNaCelula() {
        QFETCH(bool, naEspera);
        const std::string antes = Gravada(9);
        EsperaGravacaoQt espera;
        S().EsperaGravacao = &espera;
        const auto semEspera = qScopeGuard([this] { S().EsperaGravacao = nullptr; });
        Abre();
        Digita(9, "9.99");
        QCOMPARE(Cursor(), QStringLiteral("9,2"));
        auto outra = std::make_unique<teste::EscritaOutraEstacao>(S(), true);
        QVERIFY(outra->Segura());
        bool desistiu = false;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, &relogio, [&] {
            QDialog* d = espera.Janela();
            if (desistiu || !d || !d->isVisible()) return;
            // activated by the person's click, as the window manager does
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) return;
            desistiu = true;
            auto* cancelar = d->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
            QTest::mouseClick(cancelar, Qt::LeftButton);
            // typed on at once, while the give-up is still being handled
            if (naEspera) {
                // the window the person clicked keeps the keyboard
                d->activateWindow();
                if (!QTest::qWaitFor([d] { return d->isActiveWindow(); })) return;
                QTest::keyClick(d->windowHandle(), Qt::Key_1);
            } else
                QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_1);
        });
        relogio.start(20);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        relogio.stop();
        QVERIFY(desistiu);
        outra.reset();
        QCOMPARE(Gravada(9), antes);
        // the key typed after the give-up opens the edit of the cell given up
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->EditorAtivo() != nullptr);
        QTRY_COMPARE(janela_->Grade()->EditorAtivo()->text(), QStringLiteral("1"));
        QCOMPARE(Cursor(), QStringLiteral("9,2"));
        // (behind the key's release, still on its way)
        QTest::keyClick(janela_->Grade()->EditorAtivo(), Qt::Key_Escape);
        QTRY_VERIFY(!janela_->Grade()->EmEdicao());
        QCOMPARE(janela_->Grade()->SS().TextRC(9, 2), std::string("#.##"));
        ContinuaNaCelulaDigitada();
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Gravada(9), std::string("#.##"));
    }

    // The disk refuses the masks' write as the window closes: told, the window stays with the
    // masks typed; the disk working again, the close stores them.
    void DiscoQueRecusaMantemAJanela() {
        teste::disco::alvo = "LedraDbe.Mdb";
        const std::string antes = Gravada(9);
        Abre();
        Digita(9, "9.99");
        demo_->erros.registros.clear();
        teste::disco::falha = SQLITE_FULL;
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        teste::disco::falha = SQLITE_OK;
        QVERIFY(!demo_->erros.registros.empty());
        QCOMPARE(Gravada(9), antes);
        ContinuaNaCelulaDigitada();
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Gravada(9), std::string("#.##"));
    }
};

QTEST_MAIN(TesteFrmMascara)
#include "frm_mascara_test.moc"
