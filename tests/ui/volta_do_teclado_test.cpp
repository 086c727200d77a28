// A modal window that closes gives the keyboard back to the window that was active when it opened,
// and the window system's late activation of the modal window's owner does not take it: the
// companion entry card (a tool window beside the main window) after each window it opens, each
// closed by Esc, by its close key or by a pick, and the keys handed to the main window meanwhile
// going to the card; a modal window whose answer closes the window that opened it gives nothing
// back; a window brought forward as a modal window closes keeps the keys. The balance viewer's
// Shift+Esc gives the keys to the chart editor's window.
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanFichaJanela.h"
#include "entries/ui/LanOpcionais.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/SelecaoConta.h"
#include "shell/ui/SelectConta.h"
#include "data/CamposTabelas.h"
#include "support/JanelaTeste.h"
#include "support/LoteFichaFalso.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using Col = SelecaoConta::Coluna;

namespace {

// The main window as the window system sees it: its activations counted.
class Principal : public QMainWindow {
public:
    int ativacoes = 0;
    QLineEdit* grade = nullptr;  // stands for the batch grid, the main window's focus
    Principal() {
        grade = new QLineEdit(this);
        setCentralWidget(grade);
        resize(600, 400);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) ++ativacoes;
        return QMainWindow::event(e);
    }
};

QPushButton* Botao(QWidget* janela, const QString& texto) {
    for (auto* b : janela->findChildren<QPushButton*>())
        if (b->text() == texto || b->toolTip() == texto) return b;
    return nullptr;
}

// The way a modal window of the card is closed.
enum class Fecho { Esc, TeclaDeFechar, Escolha };

}  // namespace

Q_DECLARE_METATYPE(Fecho)

class TesteVoltaDoTeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    static constexpr int kLote = 77;
    std::unique_ptr<Principal> principal_;
    std::unique_ptr<SeletorContaQt> seletor_;
    teste::LoteFichaFalso lote_;

    Sessao& S() { return demo_->S(); }

    // The companion card on an entry the card may change, active with the focus in the day.
    LanFichaJanela* AbreFicha() {
        AbreFichaCompanheira(S(), kLote, &lote_, principal_.get());
        LanFichaJanela* f = FichaDoLote(kLote);
        if (f) (void)QTest::qWaitForWindowActive(f);
        return f;
    }

    // The window system activates the main window late, as it does under a window manager.
    void AtivacaoTardiaDoDono() {
        const int antes = principal_->ativacoes;
        principal_->activateWindow();
        QTRY_VERIFY(principal_->ativacoes > antes);
    }

private slots:
    void initTestCase() {
        InstalaVoltaDoTeclado();
        demo_ = std::make_unique<teste::SessaoDemo>(3);
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::CentroDebi).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::CentroCred).ComoTexto() != "S") {
                lote_.linhas.push_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()));
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, db::Valor("N"));
                t.Update();
                break;
            }
        QCOMPARE(lote_.linhas.size(), size_t(1));
        principal_ = std::make_unique<Principal>();
        principal_->show();
        seletor_ = std::make_unique<SeletorContaQt>(principal_.get());
        S().Seletor = seletor_.get();
    }
    void init() {
        principal_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
        principal_->grade->setText(QStringLiteral("120,00"));
        principal_->grade->setFocus();
    }
    void cleanup() { FechaFicha(kLote); }
    void cleanupTestCase() {
        S().Seletor = nullptr;
        seletor_.reset();
        principal_.reset();
        demo_.reset();
    }

    // Each window the card opens, closed each way: the card is the active window again with the
    // focus where the card puts it, also after the main window's late activation, and the keys the
    // window system hands to the main window meanwhile go to the card.
    void CadaJanelaDaFichaDevolveOTeclado_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<Fecho>("fecho");
        QTest::newRow("conta por F3, Esc") << "F3 conta" << Fecho::Esc;
        QTest::newRow("conta por F3, Alt+F") << "F3 conta" << Fecho::TeclaDeFechar;
        QTest::newRow("conta por F3, escolhida") << "F3 conta" << Fecho::Escolha;
        QTest::newRow("conta por \"...\", Esc") << "..." << Fecho::Esc;
        QTest::newRow("histórico por F3, Esc") << "F3 histórico" << Fecho::Esc;
        QTest::newRow("histórico por F3, fechado") << "F3 histórico" << Fecho::TeclaDeFechar;
        QTest::newRow("Padrão, Esc") << "&Padrão" << Fecho::Esc;
        QTest::newRow("Padrão, fechado") << "&Padrão" << Fecho::TeclaDeFechar;
        QTest::newRow("Opcionais, Esc") << "&Opcionais" << Fecho::Esc;
        QTest::newRow("Opcionais, Ok") << "&Opcionais" << Fecho::Escolha;
    }
    void CadaJanelaDaFichaDevolveOTeclado() {
        QFETCH(QString, janela);
        QFETCH(Fecho, fecho);
        QPointer<LanFichaJanela> f = AbreFicha();
        QVERIFY(f);
        // where the person is as the window opens, and where the card puts the keys after it
        QLineEdit* campo = f->Reduzido(1);
        QLineEdit* depois = f->Reduzido(1);
        if (janela == "F3 histórico") campo = depois = f->Historico(1);
        if (janela == "&Padrão" || janela == "&Opcionais") campo = depois = f->Valor();
        campo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(campo->hasFocus());
        QString aberta;
        teste::QuandoModal([&](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            teste::FechaAoSair fecha{d};
            aberta = w->metaObject()->className();
            auto* seletor = qobject_cast<SelectConta*>(w);
            if (seletor) QTRY_VERIFY(seletor->Ativada());
            QWidget* foco = seletor ? seletor->Grade()->Visao() : w->focusWidget() ? w->focusWidget() : w;
            switch (fecho) {
                case Fecho::Esc: QTest::keyClick(foco, Qt::Key_Escape); break;
                case Fecho::TeclaDeFechar:
                    if (seletor) QTest::keyClick(foco, Qt::Key_F, Qt::AltModifier);
                    else w->close();
                    break;
                case Fecho::Escolha:
                    if (auto* j = seletor) {
                        QTableView* v = j->Grade()->Visao();
                        planilha::Pasta& g = j->Grade()->SS();
                        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
                        for (int r = 1; g.TextRC(r, Col::ColTipo) != "A" && r < 200; ++r) QTest::keyClick(v, Qt::Key_Down);
                        QTest::keyClick(v, Qt::Key_Return);
                    } else if (QPushButton* ok = Botao(w, QStringLiteral("O&k"))) {
                        QTest::mouseClick(ok, Qt::LeftButton);
                    }
                    break;
            }
            QVERIFY2(!w->isVisible(), qPrintable(aberta));
        });
        if (janela.startsWith("F3")) {
            QTest::keyClick(campo, Qt::Key_F3);
        } else {
            QPushButton* b = Botao(f, janela == "..." ? QStringLiteral("Selecionar a conta   [F3]") : janela);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QVERIFY(!aberta.isEmpty());
        QVERIFY(f);
        QTRY_VERIFY2(f->isActiveWindow(), qPrintable(aberta));
        QTRY_COMPARE(QApplication::focusWidget(), depois);
        AtivacaoTardiaDoDono();
        QTRY_VERIFY2(f->isActiveWindow(), qPrintable(aberta));
        QTRY_COMPARE(QApplication::focusWidget(), depois);
        // keys the window system handed to the main window before the card had the activation back
        QLineEdit* caixa = depois;
        caixa->selectAll();
        QTest::keyClicks(principal_->grade, QStringLiteral("40050"));
        QCOMPARE(principal_->grade->text(), QStringLiteral("120,00"));
        QCOMPARE(caixa->text(), QStringLiteral("40050"));
    }

    // The insertion card's "Opcionais", Ok, and "31" typed at once: the field that had the focus
    // before the button takes it (given back as its leave left it, the caret at the end of its
    // text, nothing selected: the day's two digits are rubbed out first).
    void OpcionaisDevolvemOFocoAoCampo() {
        teste::LoteFichaFalso lote;
        QString dia, foco;
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            f->Dia()->setFocus();
            QTRY_VERIFY(f->Dia()->hasFocus());
            teste::QuandoAbrir<LanOpcionais>([](LanOpcionais* o) {
                QTest::mouseClick(Botao(o, QStringLiteral("O&k")), Qt::LeftButton);
            });
            QTest::mouseClick(Botao(f, QStringLiteral("&Opcionais")), Qt::LeftButton);
            QWidget* campo = f->focusWidget();
            foco = campo ? campo->objectName() + QLatin1Char(' ') + campo->metaObject()->className() : QString();
            if (campo) {
                QTest::keyClick(campo, Qt::Key_Backspace);
                QTest::keyClick(campo, Qt::Key_Backspace);
                QTest::keyClicks(campo, QStringLiteral("31"));
            }
            dia = f->Dia()->text();
        });
        AbreFichaInsercao(S(), kLote, &lote, principal_.get());
        QVERIFY2(dia == QStringLiteral("31"), qPrintable(dia + QStringLiteral(", the focus in ") + foco));
    }

    // The card asked for again at once after a question of the main window answered: the main
    // window's late activation leaves the card active, its day focused.
    void FichaPedidaAposCaixaFicaComOTeclado() {
        LanFichaJanela* f = AbreFicha();
        QVERIFY(f);
        principal_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
        principal_->grade->setFocus();
        ServicoMensagensQt caixas(principal_.get());
        teste::QuandoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        caixas.MostraTextoFixo("Pergunta da janela do lote");
        AbreFichaCompanheira(S(), kLote, &lote_, principal_.get());  // before the event loop turns
        QTRY_VERIFY(f->isActiveWindow());
        AtivacaoTardiaDoDono();
        QTRY_VERIFY(f->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), f->Dia());
    }

    // A modal window whose answer closes the window that opened it: nothing is given back, and the
    // main window's late activation leaves the main window active.
    void RespostaFechaAJanelaQueAbriu() {
        LanFichaJanela* f = AbreFicha();
        QVERIFY(f);
        QPointer<LanFichaJanela> ficha = f;
        QDialog pergunta(principal_.get());
        QObject::connect(&pergunta, &QDialog::accepted, [] { FechaFicha(kLote); });
        teste::QuandoModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        f->Dia()->setFocus();
        pergunta.exec();
        QTRY_VERIFY(!ficha || !ficha->isVisible());
        AtivacaoTardiaDoDono();
        QTest::qWait(0);
        QVERIFY(principal_->isActiveWindow());
    }

    // A window brought forward for the person as the modal window closes keeps the keys, over the
    // main window's late activation.
    void JanelaTrazidaFicaComOTeclado() {
        LanFichaJanela* f = AbreFicha();
        QVERIFY(f);
        QWidget outra;
        auto* campo = new QLineEdit(&outra);
        (new QVBoxLayout(&outra))->addWidget(campo);
        QDialog dialogo(principal_.get());
        QObject::connect(&dialogo, &QDialog::accepted, [&] {
            MostraEAtiva(&outra);
            campo->setFocus();
        });
        teste::QuandoModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        f->Dia()->setFocus();
        dialogo.exec();
        QTRY_VERIFY(outra.isActiveWindow());
        AtivacaoTardiaDoDono();
        QTRY_VERIFY(outra.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), campo);
        QVERIFY(!f->isActiveWindow());
    }
};

QTEST_MAIN(TesteVoltaDoTeclado)
#include "volta_do_teclado_test.moc"
