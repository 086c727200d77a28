// The grid driven as a person would: typing, clicking, keys, clipboard and find, with what ends
// up in the workbook checked.
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/workbook/ui/DialogoLocalizar.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ModeloPlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "support/JanelaTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace ledra;
using namespace ledra::ui;
using planilha::Faixa;

class TesteGrade : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> janela_;
    GradePlanilha* grade_ = nullptr;
    QLineEdit* outro_ = nullptr;  // somewhere else for the focus to go

    planilha::Pasta& P() { return grade_->SS(); }

    void Clica(int linha, int coluna, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QRect r = grade_->RetanguloCelula(linha, coluna);
        QVERIFY2(r.isValid(), "cell not laid out");
        QTest::mouseClick(grade_->Visao()->viewport(), b, m, r.center());
    }
    void DuploClique(int linha, int coluna) {
        QRect r = grade_->RetanguloCelula(linha, coluna);
        QTest::mouseDClick(grade_->Visao()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    void Digita(const QString& texto) {
        // the first key goes to the table and opens the edit; the rest to the editor
        QTest::keyClick(grade_->Visao(), texto[0].toLatin1());
        if (texto.size() > 1) {
            QVERIFY(grade_->EditorAtivo());
            QTest::keyClicks(grade_->EditorAtivo(), texto.mid(1));
        }
    }

private slots:
    void init() {
        janela_ = std::make_unique<QWidget>();
        grade_ = new GradePlanilha(janela_.get());
        outro_ = new QLineEdit(janela_.get());
        grade_->setGeometry(0, 0, 600, 400);
        outro_->setGeometry(0, 410, 100, 20);
        P().SetMaxRow(20);
        P().SetMaxCol(8);
        grade_->Refresh();
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
        janela_->activateWindow();
        grade_->SetFocus();
        QApplication::clipboard()->clear();
        grade_->ClearClipboard();
    }
    void cleanup() { janela_.reset(); }

    void DigitarLevantaInicioEFimNaOrdemEGrava() {
        QStringList ordem;
        connect(grade_, &GradePlanilha::StartEditEvent, this, [&](QString& t, bool&) { ordem << "inicio:" + t; });
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString& t, bool&) { ordem << "fim:" + t; });
        Clica(2, 3);
        Digita("123");
        QVERIFY(grade_->EmEdicao());
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(ordem, (QStringList{"inicio:", "fim:123"}));
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().NumberRC(2, 3), 123.0);
        QCOMPARE(P().TipoSRC(1, 2, 3), planilha::TipoCelula::Numero);
    }

    void UmManipuladorQueRecusaMantemOValorAntigo() {
        P().SetTextRC(4, 2, "antigo");
        connect(grade_, &GradePlanilha::StartEditEvent, this, [](QString&, bool& cancela) { cancela = true; });
        Clica(4, 2);
        QTest::keyClick(grade_->Visao(), 'x');
        QVERIFY(!grade_->EmEdicao());
        QTest::keyClick(grade_->Visao(), Qt::Key_F2);
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().TextRC(4, 2), std::string("antigo"));
    }

    void UmManipuladorQueReescreveGravaOTextoReescrito() {
        connect(grade_, &GradePlanilha::EndEditEvent, this, [](QString& t, bool&) { t = "'" + t.left(2); });
        Clica(3, 1);
        Digita("7654");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(P().TextRC(3, 1), std::string("76"));
        QCOMPARE(P().TipoSRC(1, 3, 1), planilha::TipoCelula::Texto);
    }

    void UmManipuladorQueGravaECancelaImpedeAGravacaoDaGrade() {
        connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& t, bool& cancela) {
            P().SetTextRC(5, 5, ("por mim: " + t).toStdString());
            cancela = true;
        });
        Clica(5, 5);
        Digita("abc");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Enter);
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().TextRC(5, 5), std::string("por mim: abc"));
    }

    void EscCancelaELevantaCancelEdit() {
        P().SetTextRC(2, 2, "fica");
        QSignalSpy cancelou(grade_, &GradePlanilha::CancelEditEvent);
        int terminou = 0;
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString&, bool&) { ++terminou; });
        Clica(2, 2);
        Digita("vai");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Escape);
        QCOMPARE(cancelou.count(), 1);
        QCOMPARE(terminou, 0);
        QCOMPARE(P().TextRC(2, 2), std::string("fica"));
        grade_->CancelEdit();  // nothing open: nothing happens
        QCOMPARE(cancelou.count(), 1);
    }

    void OInicioTrazAEntradaComApostrofoEOManipuladorPodeTira() {
        P().SetTextRC(6, 1, "10");  // text that reads as a number
        QString visto;
        connect(grade_, &GradePlanilha::StartEditEvent, this, [&](QString& t, bool&) { visto = t; });
        Clica(6, 1);
        QTest::keyClick(grade_->Visao(), Qt::Key_F2);
        QCOMPARE(visto, QStringLiteral("'10"));
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("'10"));
        grade_->CancelEdit();

        // a handler that strips one apostrophe at the start, as the model list does
        disconnect(grade_, &GradePlanilha::StartEditEvent, this, nullptr);
        connect(grade_, &GradePlanilha::StartEditEvent, this, [](QString& t, bool&) {
            if (t.startsWith('\'')) t.remove(0, 1);
        });
        QVERIFY(grade_->StartEdit(false, false, true));
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("10"));
        grade_->EndEdit();
        // stored as typed: a number now, as the model list's own end handler would have prevented
        QCOMPARE(P().TipoSRC(1, 6, 1), planilha::TipoCelula::Numero);
    }

    void StartEditDoCodigoUsaABarraQuandoPedidoEMostrada() {
        P().SetTextRC(1, 1, "barra");
        P().SetShowEditBar(true);
        P().SetAllowInCellEditing(false);
        grade_->Refresh();
        QVERIFY(grade_->StartEdit(false, true, true));
        QCOMPARE(grade_->EditorAtivo(), grade_->BarraEdicao());
        QVERIFY(!grade_->StartEdit(false, true, true));  // one edit at a time
        QTest::keyClicks(grade_->BarraEdicao(), "!");
        QTest::keyClick(grade_->BarraEdicao(), Qt::Key_Return);
        QCOMPARE(P().TextRC(1, 1), std::string("barra!"));
        // without a bar the edit is in the cell
        P().SetShowEditBar(false);
        grade_->Refresh();
        QVERIFY(grade_->StartEdit(true, true, false));
        QVERIFY(grade_->EditorAtivo() != grade_->BarraEdicao());
        QVERIFY(grade_->EditorAtivo()->isVisible());
        QVERIFY(grade_->EditorAtivo()->text().isEmpty());
        grade_->CancelEdit();
    }

    void EndEditDentroDeEndEditEventNaoRecursa() {
        int vezes = 0;
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString&, bool&) {
            ++vezes;
            grade_->EndEdit();
        });
        Clica(1, 1);
        Digita("1");
        grade_->EndEdit();
        QCOMPARE(vezes, 1);
        QCOMPARE(P().NumberRC(1, 1), 1.0);
    }

    void APreVisualizacaoDeTeclasDaJanelaVeF2ComAEdicaoAberta() {
        struct Filtro : QObject {
            int vistas = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F2) return false;
                ++vistas;
                return true;  // swallowed by the window
            }
        } filtro;
        grade_->InstalaFiltroTeclas(&filtro);
        Clica(2, 2);
        Digita("ab");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_F2);
        QCOMPARE(filtro.vistas, 1);
        QVERIFY(grade_->EmEdicao());
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("ab"));
        grade_->CancelEdit();
        QTest::keyClick(grade_->Visao(), Qt::Key_F2);
        QCOMPARE(filtro.vistas, 2);
        QVERIFY(!grade_->EmEdicao());
    }

    void SetasEncerramAEdicaoDigitada() {
        Clica(2, 2);
        Digita("5");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Down);
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().NumberRC(2, 2), 5.0);
        int r, c;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 3);
        QCOMPARE(c, 2);
    }

    // A value the window's rule refuses (its handler cancels and calls RecusaEdicao), left by a key
    // that moves the cursor off the cell or by a click on another cell or heading: the cursor stays
    // on the refused cell with the edit open on the text typed, so the corrected value typed next
    // goes there. Enter, which leaves the cursor where it is, closes the edit as ever. A handler
    // that cancels for another reason (a cell not edited) does not hold the cursor.
    void ValorRecusadoMantemACelula_data() {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("segura");  // false: Enter
        for (const char* s : {"Down", "Up", "Right", "Left", "Tab", "Shift+Tab", "PageDown", "PageUp", "clique",
                              "cabeçalho da linha", "cabeçalho da coluna"})
            QTest::newRow(s) << QString::fromUtf8(s) << true;
        QTest::newRow("Enter") << QStringLiteral("Enter") << false;
    }
    void ValorRecusadoMantemACelula() {
        QFETCH(QString, saida);
        QFETCH(bool, segura);
        P().SetMaxRow(60);
        grade_->Refresh();
        int recusas = 0;
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString& t, bool& cancela) {
            if (t.size() == 8) return;  // a CEP has eight digits
            cancela = true;
            ++recusas;
            grade_->RecusaEdicao();
        });
        P().SetTextRC(9, 2, "36010010");
        Clica(9, 2);
        Digita("3013");
        QLineEdit* editor = grade_->EditorAtivo();
        const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(editor, k, m); };
        if (saida == "Down") tecla(Qt::Key_Down);
        else if (saida == "Up") tecla(Qt::Key_Up);
        else if (saida == "Right") tecla(Qt::Key_Right);
        else if (saida == "Left") tecla(Qt::Key_Left);
        else if (saida == "Tab") tecla(Qt::Key_Tab);
        else if (saida == "Shift+Tab") tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        else if (saida == "PageDown") tecla(Qt::Key_PageDown);
        else if (saida == "PageUp") tecla(Qt::Key_PageUp);
        else if (saida == "Enter") tecla(Qt::Key_Return);
        else if (saida == "clique") Clica(10, 2);
        else if (saida == "cabeçalho da linha") {
            auto* vh = grade_->Visao()->verticalHeader();
            QTest::mouseClick(vh->viewport(), Qt::LeftButton, {},
                              QPoint(vh->width() / 2, vh->sectionViewportPosition(10) + vh->sectionSize(10) / 2));
        } else {
            auto* hh = grade_->Visao()->horizontalHeader();
            QTest::mouseClick(hh->viewport(), Qt::LeftButton, {},
                              QPoint(hh->sectionViewportPosition(3) + hh->sectionSize(3) / 2, hh->height() / 2));
        }
        QCOMPARE(recusas, 1);
        QCOMPARE(QString::fromStdString(P().TextRC(9, 2)), QStringLiteral("36010010"));
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 9);
        QCOMPARE(c, 2);
        if (!segura) {
            QVERIFY(!grade_->EmEdicao());  // Enter: the refusal closes the edit, the cell as it was
            return;
        }
        QVERIFY(grade_->EmEdicao());
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("3013"));
        QTRY_VERIFY(grade_->EditorAtivo()->hasFocus());
        // the corrected value goes on in the refused cell, and the key then moves on
        QTest::keyClicks(grade_->EditorAtivo(), QStringLiteral("0010"));
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Down);
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().TextRC(9, 2), std::string("30130010"));
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 10);
        QCOMPARE(P().TextRC(10, 2), std::string());
    }
    void CancelamentoQueNaoERecusaNaoSeguraOCursor() {
        connect(grade_, &GradePlanilha::EndEditEvent, this, [](QString&, bool& cancela) { cancela = true; });
        Clica(4, 3);
        Digita("12");
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Down);
        QVERIFY(!grade_->EmEdicao());
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 5);
        QCOMPARE(P().TextRC(4, 3), std::string());
    }
    // Editing in place (F2, the arrows moving in the text): up and down do not move the grid's
    // cursor away from the open edit (the window's rule of the row the cursor went to would take
    // its text); a Page key ends the edit as Enter would and moves on.
    void EdicaoNoLugarNaoMoveOCursorComAsSetas() {
        Clica(6, 2);
        QTest::keyClick(grade_->Visao(), Qt::Key_F2);
        QVERIFY(grade_->EmEdicao());
        QTest::keyClicks(grade_->EditorAtivo(), QStringLiteral("ab"));
        int r = 0, c = 0;
        for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(grade_->EditorAtivo(), tecla);
            grade_->GetActiveCell(r, c);
            QCOMPARE(r, 6);
            QVERIFY(grade_->EmEdicao());
        }
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("ab"));
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_PageDown);
        QVERIFY(!grade_->EmEdicao());
        QCOMPARE(P().TextRC(6, 2), std::string("ab"));
        grade_->GetActiveCell(r, c);
        QVERIFY(r > 6);
    }

    // Every key the table answers with a move of its cursor, typed into a cell in edit (an edit
    // started by typing, and one in place, F2) whose rule refuses the text (a CEP of fewer than
    // eight digits): the text is judged by the rule of the cell being typed, never by the one of
    // the cell the key goes to (row 1 and the last row turn whatever they get into "Não", as a
    // register's Sim/Não row does). A key that leaves the cell keeps it in edit with the text on a
    // refusal, and once the value is mended stores it and goes where it goes without an edit; the
    // line editor's own moves stay in the text; in place, Ctrl+Home and Ctrl+End go to the ends of
    // the text, and the keys a line of text has no use for move nothing.
    void TeclaDeCursorNaEdicaoJulgadaPelaPropriaCelula_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("noLugar");
        QTest::addColumn<QString>("efeito");  // sai, texto, fica, inicio, fim
        const std::pair<Qt::Key, const char*> teclas[] = {
            {Qt::Key_Up, "Up"},       {Qt::Key_Down, "Down"},         {Qt::Key_Left, "Left"},
            {Qt::Key_Right, "Right"}, {Qt::Key_Home, "Home"},         {Qt::Key_End, "End"},
            {Qt::Key_PageUp, "PgUp"}, {Qt::Key_PageDown, "PgDown"},   {Qt::Key_Tab, "Tab"},
            {Qt::Key_Backtab, "Backtab"}};
        const std::pair<Qt::KeyboardModifiers, const char*> mods[] = {
            {Qt::NoModifier, ""},
            {Qt::ShiftModifier, "Shift+"},
            {Qt::ControlModifier, "Ctrl+"},
            {Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+"},
            {Qt::AltModifier, "Alt+"}};
        for (bool noLugar : {false, true})
            for (const auto& [m, nomeM] : mods)
                for (const auto& [k, nomeK] : teclas) {
                    const bool inicioFim = k == Qt::Key_Home || k == Qt::Key_End;
                    const bool lados = k == Qt::Key_Left || k == Qt::Key_Right;
                    const bool saiSempre = k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Tab ||
                                           k == Qt::Key_Backtab;
                    QString efeito = "sai";
                    if (inicioFim && (m == Qt::NoModifier || m == Qt::ShiftModifier)) efeito = "texto";
                    else if (noLugar && !saiSempre) {
                        if (lados && !(m & Qt::AltModifier)) efeito = "texto";
                        else if (inicioFim && (m & Qt::ControlModifier)) efeito = k == Qt::Key_Home ? "inicio" : "fim";
                        else efeito = "fica";
                    }
                    const QString nome = QString(noLugar ? "F2 " : "digitada ") + nomeM + nomeK;
                    QTest::newRow(nome.toUtf8().constData()) << int(k) << int(m) << noLugar << efeito;
                }
    }
    void TeclaDeCursorNaEdicaoJulgadaPelaPropriaCelula() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, noLugar);
        QFETCH(QString, efeito);
        const auto k = Qt::Key(tecla);
        const auto m = Qt::KeyboardModifiers(modificadores);
        const int ultima = P().MaxRow();
        P().SetTextRC(9, 2, "36010010");
        // where the key takes the cursor (and the selection) from the cell with no edit open
        Clica(9, 2);
        QTest::keyClick(grade_->Visao(), k, m);
        const std::vector<Faixa> selecaoSemEdicao = P().FolhaN(1).selecao;
        int rSem = 0, cSem = 0;
        grade_->GetActiveCell(rSem, cSem);
        P().SetActiveCell(9, 2);
        grade_->ShowActiveCell();

        std::vector<int> linhasJulgadas;
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString& t, bool& cancela) {
            int r = 0, c = 0;
            grade_->GetActiveCell(r, c);
            linhasJulgadas.push_back(r);
            if (r == 1 || r == ultima) {
                t = QStringLiteral("'Não");
                return;
            }
            if (t.size() == 8) return;  // a CEP has eight digits
            cancela = true;
            grade_->RecusaEdicao();
        });
        Clica(9, 2);
        QString recusado, corrigido;
        if (noLugar) {
            QTest::keyClick(grade_->Visao(), Qt::Key_F2);
            QVERIFY(grade_->EmEdicao());
            grade_->EditorAtivo()->selectAll();
            QTest::keyClicks(grade_->EditorAtivo(), QStringLiteral("3601"));
            recusado = "3601", corrigido = "36019999";
        } else {
            Digita("3013");
            recusado = "3013", corrigido = "30130010";
        }
        QLineEdit* editor = grade_->EditorAtivo();
        QVERIFY(editor);
        QCOMPARE(editor->text(), recusado);
        editor->setCursorPosition(2);
        QTest::keyClick(editor, k, m);
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 9);
        QCOMPARE(c, 2);
        QVERIFY(grade_->EmEdicao());
        QCOMPARE(grade_->EditorAtivo()->text(), recusado);
        if (efeito == "inicio" || efeito == "fim") {
            QCOMPARE(grade_->EditorAtivo()->cursorPosition(), efeito == "inicio" ? 0 : 4);
            const QString selecionado = efeito == "inicio" ? recusado.left(2) : recusado.mid(2);
            QCOMPARE(grade_->EditorAtivo()->selectedText(), (m & Qt::ShiftModifier) ? selecionado : QString());
        }
        if (efeito != "sai") {
            // nothing judged yet: Enter has it judged by its own row's rule
            QVERIFY(linhasJulgadas.empty());
            QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Return);
            QCOMPARE(linhasJulgadas, std::vector<int>{9});
            QVERIFY(!grade_->EmEdicao());
            QCOMPARE(QString::fromStdString(P().TextRC(9, 2)), QStringLiteral("36010010"));
        } else {
            QCOMPARE(linhasJulgadas, std::vector<int>{9});
            QTRY_VERIFY(grade_->EditorAtivo() && grade_->EditorAtivo()->hasFocus());
            // mended, the same key stores it in its own cell and goes where it goes without an edit
            QLineEdit* aberto = grade_->EditorAtivo();
            aberto->end(false);
            aberto->insert(corrigido.mid(4));
            QTest::keyClick(aberto, k, m);
            QCOMPARE(linhasJulgadas, (std::vector<int>{9, 9}));
            QVERIFY(!grade_->EmEdicao());
            QCOMPARE(QString::fromStdString(P().TextRC(9, 2)), corrigido);
            grade_->GetActiveCell(r, c);
            QCOMPARE(r, rSem);
            QCOMPARE(c, cSem);
            QVERIFY(P().FolhaN(1).selecao == selecaoSemEdicao);
        }
        QCOMPARE(P().TextRC(1, 2), std::string());
        QCOMPARE(P().TextRC(ultima, 2), std::string());
    }

    // The grid raises its end of an edit with the cursor on the cell being typed, wherever the
    // program moved it meanwhile: the window's rule reads its row and column there.
    void FimDaEdicaoComOCursorNaCelulaDigitada() {
        std::vector<std::pair<int, int>> lidas;
        connect(grade_, &GradePlanilha::EndEditEvent, this, [&](QString&, bool&) {
            int r = 0, c = 0;
            grade_->GetActiveCell(r, c);
            lidas.emplace_back(r, c);
        });
        Clica(4, 3);
        Digita("abc");
        P().SetActiveCell(15, 6);
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(lidas, (std::vector<std::pair<int, int>>{{4, 3}}));
        QCOMPARE(P().TextRC(4, 3), std::string("abc"));
        QCOMPARE(P().TextRC(15, 6), std::string());
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 4);
        QCOMPARE(c, 3);
    }

    // A chord of Alt alone or Ctrl alone types nothing into the cell, whether it opens the edit or
    // comes into one open; Ctrl and Alt together (what some systems report for AltGr) type.
    void AtalhosNaoDigitamNaCelula() {
        Clica(7, 2);
        QTest::keyClick(grade_->Visao(), Qt::Key_Q, Qt::AltModifier);
        QVERIFY(!grade_->EmEdicao());
        QTest::keyClick(grade_->Visao(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!grade_->EmEdicao());
        Digita("BH");
        QLineEdit* editor = grade_->EditorAtivo();
        QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("BH"));
        // AltGr+Q on a Brazilian keyboard, reported as Ctrl+Alt
        QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(editor->text(), QStringLiteral("BH/"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(P().TextRC(7, 2), std::string("BH/"));
        Clica(8, 2);
        QTest::keyClick(grade_->Visao(), Qt::Key_Slash, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(grade_->EmEdicao());
        QCOMPARE(grade_->EditorAtivo()->text(), QStringLiteral("/"));
    }

    void LostFocusChegaComAEdicaoAberta() {
        bool abertaNoEvento = false;
        // The connection ends with this test: later focus changes must not reach its locals.
        QObject contexto;
        connect(grade_, &GradePlanilha::LostFocus, &contexto, [&] { abertaNoEvento = grade_->EmEdicao(); });
        QSignalSpy ganhou(grade_, &GradePlanilha::GotFocus);
        Clica(3, 3);
        Digita("99");
        outro_->setFocus();
        QVERIFY(abertaNoEvento);
        QVERIFY(grade_->EmEdicao());  // not committed silently
        QCOMPARE(P().TextRC(3, 3), std::string(""));
        grade_->CancelEdit();
        grade_->SetFocus();
        QCOMPARE(ganhou.count(), 1);
    }

    void FocoNoEditorNaoESaidaDaGrade() {
        QSignalSpy perdeu(grade_, &GradePlanilha::LostFocus);
        Clica(1, 1);
        Digita("x");
        QVERIFY(grade_->EditorAtivo()->hasFocus());
        QTest::keyClick(grade_->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(perdeu.count(), 0);
    }

    // A box of the program over the grid's window (here a message box, modal) takes the focus
    // while it is up: not a leave. The edit stays open with its text and takes the keys again once
    // the box is gone; the focus going elsewhere afterwards is the leave.
    void UmaCaixaDoProgramaNaoESaidaDaGrade() {
        QSignalSpy perdeu(grade_, &GradePlanilha::LostFocus);
        QSignalSpy ganhou(grade_, &GradePlanilha::GotFocus);
        Clica(3, 3);
        Digita("Nota");
        QLineEdit* editor = grade_->EditorAtivo();
        QVERIFY(editor && editor->hasFocus());
        bool focoNaCaixa = false;
        QTimer::singleShot(0, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caixa);
            focoNaCaixa = QTest::qWaitFor([caixa] { return caixa->isAncestorOf(QApplication::focusWidget()); });
            caixa->buttons().back()->click();
        });
        QMessageBox::question(janela_.get(), QStringLiteral("Ledra"), QStringLiteral("Deseja encerrar o sistema?"));
        QVERIFY(focoNaCaixa);
        // the window system gives the activation back to the window (the offscreen one does not)
        janela_->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(perdeu.count(), 0);
        QVERIFY(grade_->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" 2"));
        QCOMPARE(editor->text(), QStringLiteral("Nota 2"));
        // a dialog of its own (a picker) that the focus leaves for another control of the window
        QDialog seletor(janela_.get());
        seletor.setModal(true);
        auto* campo = new QLineEdit(&seletor);
        seletor.show();
        seletor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&seletor));
        campo->setFocus();
        QTRY_VERIFY(campo->hasFocus());
        QCOMPARE(perdeu.count(), 0);
        seletor.reject();
        janela_->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(perdeu.count(), 0);
        outro_->setFocus();
        QTRY_COMPARE(perdeu.count(), 1);
        QCOMPARE(ganhou.count(), 0);  // nor was the focus coming back from the box an entry
        grade_->CancelEdit();
    }

    // The ways the focus leaves the grid's window while the person stays in the cell: the menu bar
    // taking the keys (Alt+letter opens its menu; Esc out of the menu and of the bar), a popup
    // menu, a tooltip, a progress window, a tool of the program with a window of its own (closed
    // with Esc), another program the person goes to and comes back from; and, for a grid whose
    // window drops an open edit when it is left (here as the report windows do), another child
    // window of the main window (Ctrl+Tab there and back) or another window of the program. None is
    // a leave: the edit stays open under them, its text whole, and the keys go on in it once the
    // person is back. Another control of the grid's own window is the person leaving: the window
    // drops the edit.
    void FocoEmprestadoNaoESaidaDaGrade_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("saida");
        QTest::newRow("menu bar by Alt+letter") << QStringLiteral("barra") << false;
        QTest::newRow("popup menu") << QStringLiteral("popup") << false;
        QTest::newRow("tooltip") << QStringLiteral("dica") << false;
        QTest::newRow("progress window") << QStringLiteral("progresso") << false;
        QTest::newRow("the program's own tool") << QStringLiteral("ferramenta") << false;
        QTest::newRow("another program") << QStringLiteral("outro programa") << false;
        QTest::newRow("another child window by Ctrl+Tab") << QStringLiteral("filha") << false;
        QTest::newRow("another window of the program") << QStringLiteral("outra") << false;
        QTest::newRow("another control of its window") << QStringLiteral("controle") << true;
    }
    void FocoEmprestadoNaoESaidaDaGrade() {
        QFETCH(QString, caminho);
        QFETCH(bool, saida);
        janela_.reset();
        QMainWindow principal;
        QMenu* selecao = principal.menuBar()->addMenu(QStringLiteral("&Seleção"));
        selecao->addAction(QStringLiteral("&Fim"));
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        // the grid's child window, with a box of its own beside the grid, and another child window
        auto* propria = new QWidget;
        auto* grade = new GradePlanilha(propria);
        auto* caixa = new QLineEdit(propria);
        auto* leiaute = new QVBoxLayout(propria);
        leiaute->addWidget(grade, 1);
        leiaute->addWidget(caixa);
        grade->SS().SetMaxRow(20);
        grade->SS().SetMaxCol(8);
        grade->Refresh();
        grade->MantemEdicaoEntreJanelas(true);
        connect(grade, &GradePlanilha::LostFocus, grade, [grade] { grade->CancelEdit(); });
        auto* outraFilha = new QLineEdit;
        area->addSubWindow(outraFilha)->resize(300, 100);
        QMdiSubWindow* filha = area->addSubWindow(propria);
        filha->resize(600, 400);
        principal.resize(800, 600);
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        area->setActiveSubWindow(filha);
        grade->SetFocus();
        QTest::keyClick(grade->Visao(), 'N');
        QLineEdit* editor = grade->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("ota"));
        QSignalSpy perdeu(grade, &GradePlanilha::LostFocus);

        if (caminho == QStringLiteral("barra")) {
            QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(selecao));
            QVERIFY(principal.menuBar()->hasFocus());
            QTest::keyClick(selecao, Qt::Key_Escape);
            QTest::keyClick(principal.menuBar(), Qt::Key_Escape);
        } else if (caminho == QStringLiteral("popup")) {
            QMenu menu(grade);
            menu.addAction(QStringLiteral("Copiar"));
            menu.popup(grade->mapToGlobal(QPoint(40, 40)));
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(&menu));
            QTest::keyClick(&menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu.isVisible());
        } else if (caminho == QStringLiteral("dica")) {
            QToolTip::showText(grade->mapToGlobal(QPoint(40, 40)), QStringLiteral("Dica"), grade);
            QTRY_VERIFY(QToolTip::isVisible());
            QToolTip::hideText();
        } else if (caminho == QStringLiteral("outro programa")) {
            // the program's windows lose the activation, and get it back
            QApplication::setActiveWindow(nullptr);
            QTRY_VERIFY(!QApplication::focusWidget());
            QApplication::setActiveWindow(&principal);
        } else if (caminho == QStringLiteral("filha")) {
            QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(outraFilha));
            QTest::keyClicks(outraFilha, QStringLiteral("fora"));
            QTest::keyClick(outraFilha, Qt::Key_Tab, Qt::ControlModifier);
            QTRY_COMPARE(area->activeSubWindow(), filha);
        } else if (caminho == QStringLiteral("controle")) {
            caixa->setFocus(Qt::MouseFocusReason);
        } else if (caminho == QStringLiteral("progresso")) {
            JanelaProgresso progresso(&principal);
            progresso.show();
            QVERIFY(QTest::qWaitForWindowExposed(&progresso));
            QApplication::processEvents();
            progresso.hide();
        } else {
            QDialog janela(&principal, Qt::Tool);
            new QLineEdit(&janela);
            if (caminho == QStringLiteral("ferramenta")) MarcaFerramentaPropria(&janela);
            EmprestaFocoAFerramenta(&janela);
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QTRY_VERIFY(janela.isAncestorOf(QApplication::focusWidget()));
            if (caminho == QStringLiteral("outra")) QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fora"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!janela.isVisible());
            // the window system gives the activation back to the window
            if (caminho == QStringLiteral("outra")) principal.activateWindow();
        }

        if (saida) {
            QTRY_COMPARE(perdeu.count(), 1);
            QVERIFY(!grade->EmEdicao());
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(perdeu.count(), 0);
        QVERIFY(grade->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" 2"));
        QCOMPARE(editor->text(), QStringLiteral("Nota 2"));
        grade->CancelEdit();
    }

    void SelecaoDeVariasFaixasVoltaNaOrdem() {
        Clica(2, 1);
        QTest::mouseClick(grade_->Visao()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          grade_->RetanguloCelula(3, 2).center());
        Clica(8, 1, Qt::ControlModifier);
        Clica(5, 3, Qt::ControlModifier);
        QCOMPARE(P().SelectionCount(), 3);
        QCOMPARE(P().GetSelection(0), (Faixa{2, 1, 3, 2}));
        QCOMPARE(P().GetSelection(1), (Faixa{8, 1, 8, 1}));
        QCOMPARE(P().GetSelection(2), (Faixa{5, 3, 5, 3}));
        long n = 0;
        planilha::SelecaoPlanilha s = planilha::LeSelecaoPlanilha(P(), n);
        QCOMPARE(s.QtdFaixas, 2);
        QCOMPARE(n, 4L);
        // restored by code, drawn and read back the same
        planilha::RestauraSelecaoPlanilha(P(), s);
        QCOMPARE(P().GetSelection(2), (Faixa{5, 3, 5, 3}));
    }

    void ColunaInteiraPeloCabecalho() {
        auto* hh = grade_->Visao()->horizontalHeader();
        int x = hh->sectionViewportPosition(2) + hh->sectionSize(2) / 2;
        QTest::mouseClick(hh->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, hh->height() / 2));
        QCOMPARE(P().SelectionCount(), 1);
        QCOMPARE(P().GetSelection(0), (Faixa{0, 3, planilha::MaxLinhas, 3}));
        long n = 0;
        planilha::SelecaoPlanilha s = planilha::LeSelecaoPlanilha(P(), n);
        QCOMPARE(s.FaixaInicio[0], 1);
        QCOMPARE(s.FaixaFim[0], 20);
    }

    void SelChangeSilenciosaSemDoSelChangeESemRecursao() {
        int vezes = 0;
        connect(grade_, &GradePlanilha::SelChange, this, [&] {
            ++vezes;
            grade_->SetActiveCell(1, 1);  // must not raise another SelChange
        });
        Clica(4, 4);
        QCOMPARE(vezes, 1);
        grade_->SetActiveCell(6, 2);
        QCOMPARE(vezes, 2);
        grade_->SetDoSelChange(false);
        Clica(7, 2);
        grade_->SetSelection(1, 1, 3, 3);
        QCOMPARE(vezes, 2);
    }

    void DuploCliqueDaLinhaEColunaECabecalhoDaZero() {
        QList<QPair<int, int>> vistos;
        connect(grade_, &GradePlanilha::DblClick, this, [&](int r, int c) { vistos.append({r, c}); });
        P().SetAllowInCellEditing(false);
        DuploClique(3, 2);
        auto* hh = grade_->Visao()->horizontalHeader();
        QTest::mouseDClick(hh->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(hh->sectionViewportPosition(1) + 5, hh->height() / 2));
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(vistos[0], qMakePair(3, 2));
        QCOMPARE(vistos[1], qMakePair(0, 2));
        QVERIFY(!grade_->EmEdicao());
        // with in-cell editing the double click opens the editor on the cell
        P().SetAllowInCellEditing(true);
        DuploClique(3, 2);
        QVERIFY(grade_->EmEdicao());
        grade_->CancelEdit();
    }

    void KeyDownComCodigosDoWindowsEUmManipuladorQueEngole() {
        QList<QPair<int, int>> teclas;
        connect(grade_, &GradePlanilha::KeyDownEvent, this, [&](int& codigo, int& shift) {
            teclas.append({codigo, shift});
            if (codigo == TeclaF2) codigo = 0;  // swallowed
        });
        QSignalSpy gesto(grade_, &GradePlanilha::GridEvent20);
        Clica(5, 2);
        QTest::keyClick(grade_->Visao(), Qt::Key_F2);
        QVERIFY(!grade_->EmEdicao());
        QTest::keyClick(grade_->Visao(), Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(grade_->Visao(), Qt::Key_F3);
        QCOMPARE(teclas.value(0), qMakePair(TeclaF2, 0));
        QVERIFY(teclas.contains(qMakePair(TeclaDelete, CtrlBit)));
        QCOMPARE(gesto.count(), 1);
        QCOMPARE(gesto.first().at(0).toInt(), 5);
        QCOMPARE(gesto.first().at(1).toInt(), 2);
    }

    void MouseUpEmTwipsVoltaACelulaPorTwipsToRC() {
        long x = 0, y = 0;
        int botao = 0;
        connect(grade_, &GradePlanilha::MouseUpEvent, this, [&](int& b, int, long px, long py) {
            botao = b, x = px, y = py;
        });
        QSignalSpy desceu(grade_, &GradePlanilha::MouseDownEvent);
        Clica(7, 3, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(botao, 2);
        QCOMPARE(desceu.count(), 1);
        int r, c;
        grade_->TwipsToRC(x, y, r, c);
        QCOMPARE(r, 7);
        QCOMPARE(c, 3);
        // the right button does not move the cursor; the caller does
        int ar, ac;
        grade_->GetActiveCell(ar, ac);
        QCOMPARE(ar, 1);
        // below the last row: a row past MaxRow, for the caller to clamp
        P().SetMaxRow(3);
        grade_->Refresh();
        grade_->TwipsToRC(grade_->TwipsDePixels(100), grade_->TwipsDePixels(390), r, c);
        QVERIFY(r > 3);
        grade_->TwipsToRC(grade_->TwipsDePixels(100), 0, r, c);
        QCOMPARE(r, 0);  // the heading
    }

    void CopiarEColarEntreFolhasLevaValoresEFormatos() {
        P().SetNumSheets(2);
        P().SetTextRC(1, 1, "Título");
        P().SetNumberRC(1, 2, 1500.25);
        P().SetSelection(1, 1, 1, 2);
        P().SetFontBold(true);
        P().SetSelection(1, 2, 1, 2);
        P().SetNumberFormat("#,##0.00");
        Clica(1, 1);
        QTest::mouseClick(grade_->Visao()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          grade_->RetanguloCelula(1, 2).center());
        QTest::keyClick(grade_->Visao(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Título\t1.500,25\n"));

        grade_->SetShowTabs(true);
        grade_->Abas()->setCurrentIndex(1);  // the person picks the second sheet
        QCOMPARE(P().Sheet(), 2);
        P().SetMaxRow(10);
        P().SetMaxCol(5);
        grade_->Refresh();
        Clica(3, 2);
        QTest::keyClick(grade_->Visao(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(P().TextSRC(2, 3, 2), std::string("Título"));
        QCOMPARE(P().TextSRC(2, 3, 3), std::string("1.500,25"));
        QVERIFY(P().EstiloSRC(2, 3, 2).negrito);

        // once the grid's copy is forgotten, another program's text is what pastes
        grade_->ClearClipboard();
        QApplication::clipboard()->setText("de fora\t2");
        Clica(5, 1);
        QVERIFY(grade_->EditPaste());
        QCOMPARE(P().TextSRC(2, 5, 1), std::string("de fora"));
        QCOMPARE(P().NumberSRC(2, 5, 2), 2.0);
        QVERIFY(!P().EstiloSRC(2, 5, 1).negrito);
    }

    void CopiaEntreGradesPelaAreaDoPrograma() {
        P().SetTextRC(2, 2, "linha modelo");
        P().SetSelection(2, 1, 2, 3);
        grade_->EditCopy();
        GradePlanilha outra;
        outra.SS().SetSelection(4, 1, 6, 3);  // a target three times the copy
        QVERIFY(outra.EditPaste());
        for (int r = 4; r <= 6; ++r) QCOMPARE(outra.SS().TextRC(r, 2), std::string("linha modelo"));
        grade_->ClearClipboard();
        QApplication::clipboard()->clear();
        QVERIFY(!outra.EditPaste());
    }

    void FindLevantaUmEventoPorAchadoEPodeParar() {
        for (int r = 1; r <= 5; ++r) P().SetTextRC(r, 2, r % 2 ? "Caixa" : "Banco");
        QList<int> linhas;
        connect(grade_, &GradePlanilha::FindHitEvent, this, [&](int folha, int r, int c, bool& parar) {
            QCOMPARE(folha, 1);
            QCOMPARE(c, 2);
            linhas << r;
            parar = linhas.size() == 2;
        });
        long n = 0;
        QVERIFY(!grade_->Find("caixa", 1, 1, 1, 20, 8, planilha::ProcuraContido, n));
        QCOMPARE(linhas, (QList<int>{1, 3}));
    }

    void DialogoDeLocalizarESubstituir() {
        P().SetTextRC(3, 4, "Receita bruta");
        P().SetTextRC(9, 1, "receita líquida");
        DialogoLocalizar d(*grade_, true);
        QTest::keyClicks(d.CampoLocalizar(), "receita");
        QVERIFY(d.LocalizaProxima());
        int r, c;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 3);
        QCOMPARE(c, 4);
        QVERIFY(d.LocalizaProxima());
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 9);
        d.CaixaMaiusculas()->setChecked(true);
        QTest::keyClicks(d.CampoSubstituir(), "despesa");
        d.SubstituiTudo();
        QCOMPARE(P().TextRC(9, 1), std::string("despesa líquida"));
        QCOMPARE(P().TextRC(3, 4), std::string("Receita bruta"));
        d.CampoLocalizar()->setText("inexistente");
        QVERIFY(!d.LocalizaProxima());
        QCOMPARE(d.Situacao(), QStringLiteral("Texto não encontrado."));
    }

    void RepaintDesligadoNaoAvisaPorCelulaERetornaComUmaRenovacao() {
        auto* modelo = qobject_cast<planilha::ui::ModeloPlanilha*>(grade_->Visao()->model());
        QVERIFY(modelo);
        QSignalSpy dados(modelo, &QAbstractItemModel::dataChanged);
        QSignalSpy reinicio(modelo, &QAbstractItemModel::modelReset);
        grade_->SetRepaint(false);
        P().SetMaxRow(16300);
        for (int r = 1; r <= 16300; ++r) P().SetNumberRC(r, 1, r);
        QCOMPARE(dados.count(), 0);
        grade_->SetRepaint(true);
        grade_->Refresh();
        QCOMPARE(reinicio.count(), 1);
        QCOMPARE(modelo->rowCount(), 16300);
        QCOMPARE(modelo->data(modelo->index(16299, 0), Qt::DisplayRole).toString(), QStringLiteral("16300"));
        // the builder's cursor move is shown once painting resumes
        P().SetActiveCell(16000, 1);
        P().ShowActiveCell();
        QVERIFY(grade_->RetanguloCelula(16000, 1).intersects(grade_->Visao()->viewport()->rect()));
    }

    void TamanhosOcultasETextosDeCabecalhoVemDaPasta() {
        P().SetRowHeight(2, 600);
        P().SetRowHidden(3, true);
        P().SetColHidden(2, true);
        P().SetColText(1, "Conta");
        P().SetViewScale(100);
        grade_->Refresh();
        auto* v = grade_->Visao();
        QCOMPARE(v->rowHeight(1), grade_->PixelsDeTwips(600));
        QVERIFY(v->isRowHidden(2));
        QVERIFY(v->isColumnHidden(1));
        QCOMPARE(v->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Conta"));
        QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
        // zoom doubles the sizes
        P().SetViewScale(200);
        grade_->Refresh();
        QCOMPARE(v->rowHeight(1), grade_->PixelsDeTwips(1200));
        // the arrow keys pass over the hidden row
        P().SetActiveCell(2, 1);
        grade_->SetFocus();
        QTest::keyClick(v, Qt::Key_Down);
        int r, c;
        grade_->GetActiveCell(r, c);
        QCOMPARE(r, 4);
    }

    void LinhasEColunasFixasFicamNoLugar() {
        P().SetMaxRow(200);
        P().SetTextRC(1, 2, "Título");
        P().SetFixedRows(1);
        P().SetFixedCols(1);
        grade_->Refresh();
        auto paineis = grade_->Visao()->findChildren<QTableView*>();
        QTableView* topo = nullptr;
        for (QTableView* v : paineis)
            if (v->isVisible() && v->width() > 200 && v->height() < 60) topo = v;
        QVERIFY(topo);
        P().SetActiveCell(150, 3);
        grade_->ShowActiveCell();
        QVERIFY(grade_->Visao()->verticalScrollBar()->value() > 100);
        // the title row is still on screen, over the scrolled rows, and a click on it picks it
        QRect r = topo->visualRect(topo->model()->index(0, 1));
        QVERIFY(topo->viewport()->rect().contains(r.center()));
        QTest::mouseClick(topo->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        int lin, col;
        grade_->GetActiveCell(lin, col);
        QCOMPARE(lin, 1);
        QCOMPARE(col, 2);
        // the cursor moving up stops short of hiding under the frozen row
        P().SetActiveCell(150, 3);
        grade_->ShowActiveCell();
        grade_->SetFocus();
        for (int i = 0; i < 3; ++i) QTest::keyClick(grade_->Visao(), Qt::Key_Up);
        grade_->GetActiveCell(lin, col);
        QRect celula = grade_->RetanguloCelula(lin, col);
        QVERIFY(celula.top() >= topo->height() - 1);
    }

    // A formula the workbook refuses keeps the edit open: the focus going into the box that says
    // so is not the focus leaving the grid, and the box is the message service's, so once the
    // person has answered it the next keys go on into the cell's editor even when the main
    // window's activation handed the focus to another child window, as a window manager does
    // once the box is gone.
    void FormulaRecusadaDeixaAsTeclasNoEditorAposACaixa() {
        QMainWindow principal;
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        auto* grade = new GradePlanilha;
        grade->SS().SetMaxRow(20);
        grade->SS().SetMaxCol(8);
        grade->Refresh();
        // as the report windows do, the focus leaving the grid drops an open edit
        connect(grade, &GradePlanilha::LostFocus, grade, [grade] { grade->CancelEdit(); });
        QMdiSubWindow* folha = area->addSubWindow(grade);
        auto* campo = new QLineEdit;
        QMdiSubWindow* outra = area->addSubWindow(campo);
        principal.resize(900, 700);
        principal.show();
        folha->resize(600, 400);
        outra->setGeometry(0, 420, 300, 100);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        area->setActiveSubWindow(folha);
        grade->SetFocus();
        QTest::keyClick(grade->Visao(), '=');
        QLineEdit* editor = grade->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("1+("));
        QString mostrada;
        QTimer responde;
        responde.setInterval(5);
        connect(&responde, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !mostrada.isEmpty()) return;
            mostrada = caixa->text();
            // once the box is gone the main window's activation hands the focus to the other
            // child window, which comes to the front with it
            connect(caixa, &QObject::destroyed, &principal, [&] {
                campo->setFocus(Qt::OtherFocusReason);
                QApplication::setActiveWindow(nullptr);
                QApplication::setActiveWindow(&principal);
            });
            caixa->buttons().back()->click();
        });
        responde.start();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!mostrada.isEmpty());
        responde.stop();
        QVERIFY2(mostrada.startsWith(QStringLiteral("O conteúdo não pôde ser gravado na célula:")), qPrintable(mostrada));
        QTest::qWait(50);
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::qWait(50);
        QCOMPARE(area->activeSubWindow(), folha);
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55"));
        QCOMPARE(editor->text(), QStringLiteral("=1+(55"));
        QCOMPARE(campo->text(), QString());
    }

    // The grid's own commands that take no focus from the edit (the corner that selects every
    // cell, a sheet's tab, the print, the sort tool) store what is being typed as Enter would
    // before they act; a value the workbook refuses keeps the edit open with its text, and the
    // command does nothing.
    void ComandoSemFocoGuardaAEdicao_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("recusada");
        for (const char* c : {"canto", "aba", "impressão", "ordenação"}) {
            QTest::newRow(c) << QString::fromUtf8(c) << false;
            QTest::newRow(qPrintable(QString::fromUtf8(c) + QStringLiteral(", recusada"))) << QString::fromUtf8(c) << true;
        }
    }
    void ComandoSemFocoGuardaAEdicao() {
        QFETCH(QString, comando);
        QFETCH(bool, recusada);
        P().SetNumSheets(2);
        P().SetSheet(1);
        P().SetTextRC(1, 1, "b");
        P().SetTextRC(2, 1, "c");
        P().SetTextRC(3, 1, "a");
        P().SetMaxRow(3);
        grade_->SetShowTabs(comando == QStringLiteral("aba"));
        grade_->Refresh();
        Clica(1, 1);
        const QString texto = recusada ? QStringLiteral("=1+(") : QStringLiteral("zeta");
        Digita(texto);
        QVERIFY(grade_->EmEdicao());
        teste::Respondedor respondedor;
        bool dialogo = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                d && !qobject_cast<QMessageBox*>(d)) {
                dialogo = true;
                d->reject();
            }
        });
        auto linhaDe = [&](const std::string& t) {
            for (int r = 1; r <= 3; ++r)
                if (P().TextSRC(1, r, 1) == t) return r;
            return 0;
        };
        bool impresso = true;
        if (comando == QStringLiteral("canto")) {
            auto* canto = grade_->Visao()->findChild<QAbstractButton*>();
            QVERIFY(canto && canto->isVisible());
            QTest::mouseClick(canto, Qt::LeftButton);
        } else if (comando == QStringLiteral("aba")) {
            QTest::mouseClick(grade_->Abas(), Qt::LeftButton, {}, grade_->Abas()->tabRect(1).center());
        } else if (comando == QStringLiteral("impressão")) {
            impresso = grade_->FilePrint(true);
        } else {
            OrdenaPlanilha(*grade_, 0, 1, 0);
        }
        QApplication::processEvents();
        if (recusada) {
            QCOMPARE(respondedor.textos.size(), 1);
            QVERIFY2(respondedor.textos[0].startsWith(QStringLiteral("O conteúdo não pôde ser gravado na célula:")),
                     qPrintable(respondedor.textos[0]));
            QVERIFY(grade_->EmEdicao());
            QCOMPARE(grade_->EditorAtivo()->text(), texto);
            QCOMPARE(P().TextSRC(1, 1, 1), std::string("b"));
            // nothing done
            QCOMPARE(P().Sheet(), 1);
            QCOMPARE(grade_->Abas()->currentIndex(), 0);
            QVERIFY(!dialogo);
            if (comando == QStringLiteral("impressão")) QVERIFY(!impresso);
            QCOMPARE(linhaDe("a"), 3);
            QCOMPARE(P().FolhaN(1).selecao.size(), size_t(1));
            QCOMPARE(P().FolhaN(1).selecao[0], (Faixa{1, 1, 1, 1}));
            return;
        }
        QVERIFY(respondedor.textos.isEmpty());
        QVERIFY(!grade_->EmEdicao());
        QVERIFY(linhaDe("zeta") > 0);
        if (comando == QStringLiteral("canto")) QCOMPARE(P().FolhaN(1).selecao[0], (Faixa{0, 0, planilha::MaxLinhas, planilha::MaxColunas}));
        if (comando == QStringLiteral("aba")) QCOMPARE(P().Sheet(), 2);
        if (comando == QStringLiteral("impressão")) QVERIFY(dialogo);
        if (comando == QStringLiteral("ordenação")) QVERIFY(linhaDe("a") < linhaDe("zeta"));
        else QCOMPARE(P().TextSRC(1, 1, 1), std::string("zeta"));
    }

    void SimbolosSaoDesenhadosMasACelulaGuardaOCaractere() {
        P().SetTextRC(1, 1, "T");
        P().SetSelection(1, 1, 1, 1);
        P().SetFont("Wingdings 2", 10, false, false, false, false, planilha::CorAutomatica);
        grade_->Refresh();
        QImage img = grade_->Visao()->viewport()->grab().toImage();
        QVERIFY(!img.isNull());
        QCOMPARE(P().TextRC(1, 1), std::string("T"));
        long n = 0;
        grade_->Find("T", 1, 1, 1, 1, 1, planilha::ProcuraCelulaInteira, n);
        QCOMPARE(n, 1L);
    }
};

QTEST_MAIN(TesteGrade)
#include "grade_planilha.moc"
