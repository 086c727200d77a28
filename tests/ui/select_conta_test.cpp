// The account picker driven as a person would, on the demo data root: through EscolheConta with
// the window's SeletorContaQt, the keyboard (Enter, Esc, Alt+F, Space, the keypad signs, Ctrl
// with a main-row digit), the mouse, and the three roles; what the hand-over variables and the
// chart hold afterwards is checked.
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/SelecaoConta.h"
#include "shell/ui/SelectConta.h"
#include "shell/ui/frmLocalizar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using teste::FechaAoSair;
using Col = SelecaoConta::Coluna;

// Runs every test on one demo session whose chart of accounts is shared, so a test that changes
// the chart has to put it back. Most tests open the window directly with Abre, passing six S/N
// options in RetornoSelecao; two go through EscolheConta and act from a timer inside its modal
// loop. Results are read from the session, from the still existing hidden window and, for marks,
// from the chart table itself.
class TesteSelectConta : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Built on the session inside demo_, so it has to be destroyed first; cleanup() does that
    // after each test.
    std::unique_ptr<SelectConta> janela_;

    Sessao& S() { return demo_->S(); }
    // The numbers of the messages raised since the list was last cleared, in order; init() clears
    // it for each test.
    std::vector<int> Mensagens() { return demo_->mensagens.Numeros(); }

    // The letters stand, in order, for picking, synthetic accounts, only accounts with centres,
    // deleted ones, LALUR and accounts with centres. "SSNNNS" therefore picks, accepts synthetic
    // accounts and leaves deleted ones out.
    void Abre(const std::string& opcoes) {
        S().RetornoSelecao = opcoes;
        janela_ = std::make_unique<SelectConta>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        // Being the active window is not enough: the test polls until the picker itself reports
        // that its activation is done, so that keys do not arrive too early.
        QTRY_VERIFY(janela_->Ativada());
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->Grade()->Visao(), k, m);
    }
    // The cursor to row r with the keyboard, from the first row.
    void VaiPara(int r) {
        // The remembered row may have placed the cursor anywhere, so counting starts from the
        // first row: r - 1 steps down lead to row r.
        Tecla(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < r; ++i) Tecla(Qt::Key_Down);
        QCOMPARE(LinhaAtiva(), r);
    }
    // Belongs to the current window, so a reference or row taken from it must not be kept across a
    // new Abre unless the list is the same.
    planilha::Pasta& G() { return janela_->Grade()->SS(); }
    int LinhaAtiva() {
        int r = 0, c = 0;
        janela_->Grade()->GetActiveCell(r, c);
        return r;
    }
    int LinhaDaConta(const std::string& conta) {
        for (int r = 1; r <= G().MaxRow(); ++r)
            if (G().TextRC(r, Col::ColConta) == conta) return r;
        // Rows count from 1, so 0 means that the account is not listed.
        return 0;
    }
    // The first analytic account after row r.
    int AnaliticaApos(int r) {
        // Accounts with something in the centres column are passed over, so the tests get a plain
        // account. The result is 0 when none follows.
        for (int i = r + 1; i <= G().MaxRow(); ++i)
            if (G().TextRC(i, Col::ColTipo) == "A" && G().TextRC(i, Col::ColCentros).empty()) return i;
        return 0;
    }
    std::string MarcaNoPlano(const std::string& conta) {
        // The search makes the account the table's current record, and the field is then read from
        // that record. The mark therefore comes from the chart and not from what the grid shows;
        // "?" means the account was not found.
        if (!LocalizaConta(S(), db::Valor(conta), 1, true)) return "?";
        return S().Fonte.TabPlano->Campo(campos::Plano::Selecionado).ComoTexto();
    }
    // The cell is made active and scrolled into view first, since a cell outside the visible part
    // has no rectangle to click.
    void Clica(int linha, int coluna, Qt::MouseButton b) {
        janela_->Grade()->SetActiveCell(linha, coluna);
        janela_->Grade()->ShowActiveCell();
        QApplication::processEvents();
        QRect r = janela_->Grade()->RetanguloCelula(linha, coluna);
        QVERIFY2(r.isValid(), "cell not laid out");
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), b, Qt::NoModifier, r.center());
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanupTestCase() { demo_.reset(); }
    void init() {
        demo_->mensagens.Limpa();
        // 77 and the leftover entry are markers: finding them afterwards proves that the picker
        // did not write there.
        S().IndiceSelecao = 77;
        S().ItensSelecionados = {"sobra"};
        // Without this a row remembered by one test would decide where the next one opens.
        S().LinhaPorFormulario[SelecaoConta::kIdJanela] = 0;
    }
    void cleanup() { janela_.reset(); }

    // EscolheConta with yes, no, no, yes, no, yes: the window gets "SNNSNS"; a synthetic row is
    // refused (option 2 no), an analytic one is picked with the keyboard.
    void EscolheContaComOTecladoAtravesDoSeletor() {
        SeletorContaQt seletor;
        // The session only points to this local, so the pointer is set back to null before the
        // test ends.
        S().Seletor = &seletor;
        std::string opcoesVistas, contaEsperada;
        // EscolheConta does not return until the window closes, so the input is queued beforehand
        // and runs inside its modal loop.
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<SelectConta*>(QApplication::activeModalWidget());
            QVERIFY(j);
            FechaAoSair guarda{j};
            QTRY_VERIFY(j->Ativada());
            const OpcoesSelecaoConta& o = j->Regras().Opcoes();
            // The letters are rebuilt from the options as the window understood them, so one
            // comparison covers all six and their order.
            opcoesVistas = std::string(o.escolhe ? "S" : "N") + (o.sinteticas ? "S" : "N") + (o.soComCentros ? "S" : "N") +
                           (o.deletadas ? "S" : "N") + (o.lalur ? "S" : "N") + (o.comCentros ? "S" : "N");
            QVERIFY(!j->BotaoMarcar()->isVisible());
            QVERIFY(j->BotaoSelecionar()->isVisible());
            // When picking, the mark column has no use and is given zero width.
            QCOMPARE(j->Grade()->SS().ColWidth(Col::ColMarca), 0);
            QTableView* v = j->Grade()->Visao();
            QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(v, Qt::Key_Return);  // row 1: the group "1", synthetic
            QVERIFY(j->isVisible());
            // The refusal is a message, and the window stays open for another try.
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{1125});
            // down to the first analytic account
            planilha::Pasta& g = j->Grade()->SS();
            int r = 1;
            // r goes down together with the cursor, so it names the active row when the loop stops
            // at the first analytic account.
            while (g.TextRC(r, Col::ColTipo) != "A") {
                QTest::keyClick(v, Qt::Key_Down);
                ++r;
            }
            // Kept in a variable outside the lambda, to compare with the answer once the call has
            // returned.
            contaEsperada = g.TextRC(r, Col::ColConta);
            QTest::keyClick(v, Qt::Key_Return);
        });
        const bool escolheu = EscolheConta(S(), true, false, false, true, false, true);
        S().Seletor = nullptr;
        QCOMPARE(opcoesVistas, std::string("SNNSNS"));
        QVERIFY(escolheu);
        QVERIFY(!contaEsperada.empty());
        QCOMPARE(S().RetornoSelecao, contaEsperada);
        QCOMPARE(S().ItensSelecionados.size(), size_t(1));
        QVERIFY(LocalizaConta(S(), db::Valor(contaEsperada), 1, true));
        // IndiceSelecao receives the account's Codigo. The search just above must come first,
        // because it makes that account the current record.
        QCOMPARE(S().IndiceSelecao, long(S().Fonte.TabPlano->Campo(campos::Plano::Codigo).ComoLong()));
        QCOMPARE(ContaDoTexto(S().ItensSelecionados[0]), contaEsperada);
    }

    void EscFechaSemEscolhaEAltFTambem() {
        SeletorContaQt seletor;
        S().Seletor = &seletor;
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<SelectConta*>(QApplication::activeModalWidget());
            QVERIFY(j);
            FechaAoSair guarda{j};
            QTRY_VERIFY(j->Ativada());
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Escape);
        });
        QVERIFY(!EscolheConta(S(), true, true, false, false, false, true));
        QCOMPARE(S().RetornoSelecao, std::string());
        // Through EscolheConta a cancelled choice empties the list, while IndiceSelecao keeps the
        // 77 from init().
        QVERIFY(S().ItensSelecionados.empty());
        QCOMPARE(S().IndiceSelecao, 77L);
        S().Seletor = nullptr;

        // The list was emptied above, so the marker is put back before the second half tests
        // Alt+F.
        S().ItensSelecionados = {"sobra"};
        Abre("SSNNNS");
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().ItensSelecionados.size(), size_t(1));  // Alt+F leaves them
        QCOMPARE(S().LinhaPorFormulario[SelecaoConta::kIdJanela], 0L);  // not remembered
    }

    // the grid's focus frame: round the grid while it has the focus, Alt+Z leads to it, no "Z" shown
    void MolduraDaGrade() {
        Abre("SSNNNS");
        const QString moldura =
            teste::ConfereMolduraFoco(janela_.get(), janela_->Grade()->Visao());
        // The helper gives an empty text when all is well and otherwise a description, which
        // becomes the failure message.
        QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
    }

    void CtrlComDigitoDaLinhaPrincipalVaiAoGrupo() {
        Abre("SSNNNS");
        const int grupo2 = LinhaDaConta("2");
        // More than 1 means both found and not already under the cursor, so the jump can be seen.
        QVERIFY(grupo2 > 1);
        QCOMPARE(G().TextRC(grupo2, Col::ColReduzido), std::string("20000"));
        // the keypad's digit with Ctrl is not the jump
        Tecla(Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(LinhaAtiva(), 1);
        Tecla(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(LinhaAtiva(), grupo2);
        // The rules object keeps its own current row, which must follow the grid's cursor or a
        // pick would take another account.
        QCOMPARE(janela_->Regras().LinhaAtual(), grupo2);
        // a group without accounts: nothing moves
        Tecla(Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(LinhaAtiva(), grupo2);
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // "2" is a group, and it can be picked here because the second option is S.
        QCOMPARE(S().RetornoSelecao, std::string("2"));
        QCOMPARE(S().LinhaPorFormulario[SelecaoConta::kIdJanela], long(grupo2));
    }

    // The pick closes the window before anything else is read: a key already waiting behind the
    // Enter that picks (typed on at once, for the window under the picker) is never handled by the
    // picker while it is still shown, where it would be lost with it.
    void EscolhaFechaAntesDeLerATeclaSeguinte() {
        Abre("SSNNNS");
        VaiPara(AnaliticaApos(1));
        // Installed on the application, this sees each key press before its receiver does. It
        // counts those meant for the picker while it is visible and returns false, so that nothing
        // is held back.
        struct Vigia : QObject {
            SelectConta* janela;
            int lidas = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() == QEvent::KeyPress && w && w->window() == janela && janela->isVisible()) ++lidas;
                return false;
            }
        } vigia;
        vigia.janela = janela_.get();
        qApp->installEventFilter(&vigia);
        // Posted, not sent: the key waits in the queue until events are processed. The queue takes
        // ownership of the event, which is why it is created with new.
        QCoreApplication::postEvent(janela_->Grade()->Visao(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
        // Enter is delivered at once. If the pick processed events before hiding the window, the
        // waiting 7 would be read there and the count would be 2.
        Tecla(Qt::Key_Return);
        // Taken before the queue is emptied, so the two counts show separately what was read
        // during the pick and after it.
        const int lidasAntesDeFechar = vigia.lidas;
        // The 7 is delivered only now, with the window hidden, so the filter does not count it.
        QApplication::processEvents();
        qApp->removeEventFilter(&vigia);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QVERIFY(!janela_->isVisible());
        QVERIFY(!S().RetornoSelecao.empty());
        // the Enter itself, and nothing after it
        QCOMPARE(lidasAntesDeFechar, 1);
        QCOMPARE(vigia.lidas, 1);
    }

    void LinhaLembradaVoltaNaAbertura() {
        S().LinhaPorFormulario[SelecaoConta::kIdJanela] = 5;
        Abre("SSNNNS");
        QCOMPARE(LinhaAtiva(), 5);
        // The first window is destroyed before the slot is written, so the next one opens with
        // exactly the value set here.
        janela_.reset();
        // Far past the end of the list: a remembered row that no longer exists falls back to row
        // 1.
        S().LinhaPorFormulario[SelecaoConta::kIdJanela] = 50000;
        Abre("SSNNNS");
        QCOMPARE(LinhaAtiva(), 1);
    }

    void DuploCliqueEBotaoDireitoEscolhem() {
        Abre("SSNNNS");
        const int r = AnaliticaApos(1);
        QVERIFY(r > 0);
        // the first click of a double click puts the cursor on the row
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           janela_->Grade()->RetanguloCelula(r, Col::ColDescricao).center());
        QTest::mouseDClick(janela_->Grade()->Visao()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           janela_->Grade()->RetanguloCelula(r, Col::ColDescricao).center());
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // The grid can still be read because accepting only hides the window.
        QCOMPARE(S().RetornoSelecao, G().TextRC(r, Col::ColConta));

        // Found while the first window still exists, as Abre replaces it. A different row also
        // keeps the second pick from passing on the first one's result.
        const int s = AnaliticaApos(r);
        Abre("SSNNNS");
        Clica(s, Col::ColDescricao, Qt::RightButton);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, G().TextRC(s, Col::ColConta));
    }

    void LocalizarLevaOCursorAContaAchada() {
        Abre("SSNNNS");
        // a description that only one listed account has
        int alvo = 0;
        std::string texto;
        // Searches from the bottom up and stops at the first description that occurs once; row 1
        // is left out because the cursor starts there.
        for (int r = G().MaxRow(); r > 1 && alvo == 0; --r) {
            const std::string d = G().TextRC(r, Col::ColDescricao);
            int iguais = 0;
            for (int i = 1; i <= G().MaxRow(); ++i)
                if (G().TextRC(i, Col::ColDescricao).find(d.substr(d.find_first_not_of(' '))) != std::string::npos) ++iguais;
            // Leading blanks are cut, and each row containing the text counts, the row itself
            // included. A count of 1 therefore means that the search can stop nowhere else.
            if (iguais == 1) alvo = r, texto = d.substr(d.find_first_not_of(' '));
        }
        QVERIFY(alvo > 1);
        long indiceVisto = 0;
        // The click on the search button opens a modal window and returns only when that closes,
        // so its input has to be queued first.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmLocalizar*>(QApplication::activeModalWidget());
            QVERIFY(f);
            FechaAoSair guarda{f};
            // Read while the search window is open, when the field holds the picker's window id;
            // the later pick overwrites it.
            indiceVisto = S().IndiceSelecao;
            f->CampoPalavra()->lineEdit()->setText(QString::fromStdString(texto));
            QTest::keyClick(f->CampoPalavra()->lineEdit(), Qt::Key_Return);
            QTest::mouseClick(f->BotaoFechar(), Qt::LeftButton);
        });
        QTest::mouseClick(janela_->BotaoLocalizar(), Qt::LeftButton);
        QCOMPARE(indiceVisto, long(SelecaoConta::kIdJanela));
        QCOMPARE(LinhaAtiva(), alvo);
        QCOMPARE(janela_->Regras().LinhaAtual(), alvo);
        Tecla(Qt::Key_Return);
        QCOMPARE(S().RetornoSelecao, G().TextRC(alvo, Col::ColConta));
    }

    void MarcacaoComEspacoGravaNoPlano() {
        Abre("NSNSNS");
        QVERIFY(janela_->BotaoMarcar()->isVisible());
        QVERIFY(janela_->BotaoSelecionar()->isVisible());
        // The sign buttons belong to the LALUR role, so here they are hidden and their labels
        // disabled.
        QVERIFY(!janela_->BotaoSinal(1)->isVisible());
        QVERIFY(!janela_->RotuloSinal(1)->isEnabled());
        QVERIFY(G().ColWidth(Col::ColMarca) > 0);
        const int r = AnaliticaApos(1);
        VaiPara(r);
        // Selects rows r and r + 1 with the active cell still on r, so one key press marks both.
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        const std::string a = G().TextRC(r, Col::ColConta), b = G().TextRC(r + 1, Col::ColConta);
        Tecla(Qt::Key_Space);
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string(SelecaoConta::kMarcaSelecao));
        QCOMPARE(G().TextRC(r + 1, Col::ColMarca), std::string(SelecaoConta::kMarcaSelecao));
        // The grid shows the mark, but the chart holds it, so both are checked.
        QVERIFY(MarcaSelecionada(MarcaNoPlano(a)));
        QVERIFY(MarcaSelecionada(MarcaNoPlano(b)));
        // the button does the same: the first row is marked, so both are cleared
        QTest::mouseClick(janela_->BotaoMarcar(), Qt::LeftButton);
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string());
        QVERIFY(!MarcaSelecionada(MarcaNoPlano(a)));
        QVERIFY(!MarcaSelecionada(MarcaNoPlano(b)));
        // Marks both rows again, so that there is something left for Enter to keep.
        Tecla(Qt::Key_Space);
        // Enter in marking mode closes with nothing picked; the marks stay
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, std::string());
        QVERIFY(MarcaSelecionada(MarcaNoPlano(a)));
        // The row is remembered although no account was returned, because the window was accepted
        // and not cancelled.
        QCOMPARE(S().LinhaPorFormulario[SelecaoConta::kIdJanela], long(r));
        // put the chart back as the other tests expect it
        Abre("NSNSNS");
        VaiPara(r);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        // The first of the two selected rows is marked, so Space clears both.
        Tecla(Qt::Key_Space);
        QVERIFY(!MarcaSelecionada(MarcaNoPlano(a)));
    }

    void LalurSoAsTeclasDoTecladoNumerico() {
        Abre("NSNSSS");
        QVERIFY(janela_->windowTitle().endsWith(": Modelo LALUR"));
        // In this role neither the select nor the mark button is shown; the three sign buttons
        // take their place.
        QVERIFY(!janela_->BotaoSelecionar()->isVisible());
        QVERIFY(!janela_->BotaoMarcar()->isVisible());
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(janela_->BotaoSinal(i)->isVisible());
            QVERIFY(janela_->RotuloSinal(i)->isEnabled());
        }
        QCOMPARE(janela_->BotaoSinal(1)->toolTip(), QString("Indica conta para adição"));
        const int r = AnaliticaApos(1);
        const std::string conta = G().TextRC(r, Col::ColConta);
        VaiPara(r);
        // The mark before any key, from which each expected value below is worked out.
        const std::string antes = MarcaNoPlano(conta);

        // the main-row "+" and "-" are not the sign keys
        Tecla(Qt::Key_Plus);
        Tecla(Qt::Key_Minus);
        QCOMPARE(MarcaNoPlano(conta), antes);
        // The key presses changed nothing: the grid still shows the sign that the stored mark
        // stands for.
        QCOMPARE(G().TextRC(r, Col::ColMarca), SinalDaMarca(antes));

        Tecla(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(MarcaNoPlano(conta), MarcaAposSinal(antes, '+'));
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string("+"));
        Tecla(Qt::Key_Minus, Qt::KeypadModifier);
        // Worked out from the first mark and not from the one "+" left, so a new sign replaces the
        // old one instead of adding to it.
        QCOMPARE(MarcaNoPlano(conta), MarcaAposSinal(antes, '-'));
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string("-"));
        // X clears the sign in the grid, and the stored mark is again the one expected from the
        // starting value.
        Tecla(Qt::Key_X);
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string());
        QCOMPARE(MarcaNoPlano(conta), MarcaAposSinal(antes, 'x'));
        // The first sign button does the same as the keypad "+".
        QTest::mouseClick(janela_->BotaoSinal(1), Qt::LeftButton);
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string("+"));
        Tecla(Qt::Key_Space);  // removes the sign too
        QCOMPARE(G().TextRC(r, Col::ColMarca), std::string());

        // Enter picks in this mode
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // Enter returns the account even though the first option is N and the select button is
        // hidden.
        QCOMPARE(S().RetornoSelecao, conta);
    }

    void ListaSoComCentrosEscolheUmaLinha() {
        Abre("SSSNNS");
        // The test needs a second row, both to extend the selection and to move to.
        QVERIFY(janela_->Regras().Linhas() > 1);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        Tecla(Qt::Key_Return);
        QVERIFY(janela_->isVisible());
        // Two selected rows are refused with message 1340 and the window stays open, since this
        // list gives back a single row.
        QCOMPARE(Mensagens(), std::vector<int>{1340});
        // Without Shift the selection shrinks to one row. The active cell was still on row 1, so
        // this leads to row 2.
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, G().TextRC(2, Col::ColConta));
        QVERIFY(!G().TextRC(2, Col::ColCentros).empty());
    }

    void ListaVaziaMostra1127() {
        // a chart where nothing is listed: every account marked for deletion, option 4 off
        const std::string tabela = S().Fonte.BancoPlano->NomeQualificado("Plano");
        // Every test shares this chart, so the change is made in a transaction that is undone at
        // the end.
        S().Conexao->BeginTrans();
        // Made on the session's own connection, so the window opened next sees it before any
        // commit.
        S().Conexao->Executa("UPDATE " + tabela + " SET \"Deletado\" = 'S'");
        Abre("SSNNNS");
        QVERIFY(janela_->Regras().ListaVazia());
        QCOMPARE(Mensagens(), std::vector<int>{1127});
        QVERIFY(!janela_->BotaoLocalizar()->isEnabled());
        QVERIFY(!janela_->BotaoSelecionar()->isEnabled());
        QVERIFY(!janela_->Grade()->isEnabled());
        // Sent to the window, because a disabled grid takes no keyboard input.
        QTest::keyClick(janela_.get(), Qt::Key_Return);
        QVERIFY(janela_->isVisible());
        // Enter on an empty list adds message 1341 to the 1127 shown on opening, and does not
        // close the window.
        QCOMPARE(Mensagens(), (std::vector<int>{1127, 1341}));
        QTest::keyClick(janela_.get(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        // The window goes before the rollback, so it is no longer there when the chart changes
        // back under it.
        janela_.reset();
        S().Conexao->Rollback();
    }
};

QTEST_MAIN(TesteSelectConta)
#include "select_conta_test.moc"
