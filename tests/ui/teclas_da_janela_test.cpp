// Alt with a letter is no text in any box: the box keeps what it held and the key goes on to the
// box's window, whose own keys act from whatever box has the focus. The entry card's Alt+K (Ok)
// and Alt+C (Cancelar), from every box of the insertion card and of the companion card, are the
// card's (the companion card, beside the main window, never opens its "Configuração" menu);
// the process windows' Alt+F closes them from a box, and that of the drafts and of the balance
// viewer never opens the main window's "Ferramentas". Ctrl and Alt together (AltGr) still type.
// Beside the main window, a tool window's own access keys act in it from each of its boxes and
// never open the main window's menus; a letter it does not use still does (Alt+E from the balance
// viewer opens "Edição").
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/ui/EditarRascunho.h"
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanFichaJanela.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/LoteFichaFalso.h"
#include "support/SessaoDemoTeste.h"
#include "tools/ui/DialogoProcuraTexto.h"
#include "ui/JanelasDoPrograma.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using db::Valor;

namespace {

// A window that notes the keys that reach it.
class JanelaQueOuve : public QDialog {
public:
    std::vector<QKeyCombination> ouvidas;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        ouvidas.push_back(e->keyCombination());
        QDialog::keyPressEvent(e);
    }
};

using FazCaixa = std::function<QWidget*(QWidget*)>;

// The text a box shows.
QString Texto(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return {};
}

// Every box of a window that can be typed into on some page of it or after one of its options:
// a line or an editable combo box, not read-only.
std::vector<QWidget*> TodasAsCaixas(QWidget* janela) {
    std::vector<QWidget*> r;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->isReadOnly() || qobject_cast<QComboBox*>(e->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ||
                (w->parentWidget() && w->parentWidget()->inherits("QAbstractItemView")))
                continue;
            r.push_back(w);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
            r.push_back(w);
        }
    }
    return r;
}

// The boxes of a window a person can type into as it stands: shown and enabled.
std::vector<QWidget*> Caixas(QWidget* janela) {
    std::vector<QWidget*> r;
    for (QWidget* w : TodasAsCaixas(janela))
        if (w->isVisible() && w->isEnabled()) r.push_back(w);
    return r;
}

// Brings the box to where a person can type into it: its tab pages in front, and, while it is
// disabled, the window's options and marks clicked one by one until one enables it. False when none does.
bool PoeAoAlcance(QWidget* janela, QWidget* caixa) {
    for (QWidget* w = caixa; w && w != janela; w = w->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) abas->setCurrentWidget(w);
            else pilha->setCurrentWidget(w);
        }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (caixa->isEnabled()) break;
        if (b->isCheckable() && b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    return caixa->isVisible() && caixa->isEnabled();
}

// Focus in the box, as a person's Tab or click puts it; then a key chord to whatever has the focus.
void Foca(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers m = Qt::AltModifier) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, tecla, m);
}

// The controls of a window, shown and enabled, by their access key (Alt+letter): buttons and
// marks by their caption, labels by theirs when they name a box, group boxes by their title.
std::map<int, std::vector<QWidget*>> AcessosProprios(QWidget* janela) {
    std::map<int, std::vector<QWidget*>> r;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->window() != janela || !w->isVisible() || !w->isEnabled()) continue;
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) texto = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) texto = g->title();
        const QKeySequence tecla = QKeySequence::mnemonic(texto);
        if (!tecla.isEmpty()) r[tecla[0].toCombined()].push_back(w);
    }
    return r;
}

// The boxes of a window the keys can stand in: every control that takes the focus by Tab and is
// not a button.
std::vector<QWidget*> LugaresDoFoco(QWidget* janela) {
    std::vector<QWidget*> r;
    if (janela->focusPolicy() & Qt::TabFocus) r.push_back(janela);  // a window that takes the keys itself
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(w) &&
            !w->focusProxy() && w->isVisible() && w->isEnabled())
            r.push_back(w);
    return r;
}

// The menu of the main window that is open, by its title without the access mark; empty: none.
QString MenuAberto() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!QApplication::activePopupWidget()) return {};
    const QString titulo = menu ? menu->title().remove(QLatin1Char('&')) : QStringLiteral("?");
    QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
    return titulo.isEmpty() ? QStringLiteral("?") : titulo;
}

}  // namespace

class TesteTeclasDaJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    teste::DialogoRoteiro dialogo_;
    static constexpr int kLote = 77;
    std::string reduzido1_, reduzido2_;

    Sessao& S() { return demo_->S(); }
    long Lancamentos() { return static_cast<long>(S().Fonte.TabLancamentos->RecordCount()); }

    // A whole entry typed on the insertion card, the value "55".
    void DigitaLancamento(LanFichaJanela* f) {
        teste::DigitaEmFoco(f->Dia(), "10");
        teste::DigitaEmFoco(f->Valor(), "55");
        teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(reduzido1_));
        teste::DigitaEmFoco(f->Historico(1), "Aluguel");
        teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(reduzido2_));
        teste::DigitaEmFoco(f->Historico(3), "Aluguel");
        Foca(f->Valor());
    }

    // An entry of the demo's journal the companion card may change (shown not posted).
    long LancamentoEditavel() {
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::CentroDebi).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::CentroCred).ComoTexto() != "S") {
                const long registro = static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong());
                t.Edit();
                t.Define(campos::Lancamentos::Contabilizado, Valor("N"));
                t.Update();
                return registro;
            }
        return 0;
    }

private slots:
    void initTestCase() {
        InstalaRegraDasTeclas();
        demo_ = std::make_unique<teste::SessaoDemo>(3);
        S().Dialogo = &dialogo_;
        ConfiguracaoUsuario& cfg = ConfiguracaoDoUsuario(S());
        cfg.Opcoes.ContabilizaInsercao = false;
        cfg.Opcoes.PermiteDiferenca = true;
        cfg.Opcoes.FormatoTexto = 0;
        // two analytic accounts without centres, by their reduced codes
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof() && reduzido2_.empty(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A" || p.Campo(campos::Plano::Reduzido).ComoTexto().empty() ||
                p.Campo(campos::Plano::Deletado).ComoTexto() == "S" || p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S")
                continue;
            (reduzido1_.empty() ? reduzido1_ : reduzido2_) = p.Campo(campos::Plano::Reduzido).ComoTexto();
        }
        QVERIFY(!reduzido2_.empty());
    }
    void cleanupTestCase() { demo_.reset(); }

    // "0", Alt+Q, Alt+Z into a box of each kind: the box holds "0" and its window heard both keys;
    // AltGr (Ctrl and Alt) types its character.
    void AltComLetraNaoDigitaEmCaixa_data() {
        QTest::addColumn<FazCaixa>("faz");
        QTest::addColumn<QString>("altGr");  // what AltGr+Q types there; empty: not tried
        QTest::newRow("linha") << FazCaixa([](QWidget* p) { return new QLineEdit(p); }) << QStringLiteral("0/");
        QTest::newRow("texto") << FazCaixa([](QWidget* p) { return new QPlainTextEdit(p); }) << QStringLiteral("0/");
        QTest::newRow("texto formatado") << FazCaixa([](QWidget* p) { return new QTextEdit(p); }) << QStringLiteral("0/");
        QTest::newRow("combo editável") << FazCaixa([](QWidget* p) {
            auto* c = new QComboBox(p);
            c->setEditable(true);
            c->setEditText(QString());
            return c;
        }) << QStringLiteral("0/");
        QTest::newRow("número") << FazCaixa([](QWidget* p) {
            auto* s = new QSpinBox(p);
            s->setRange(0, 999);
            s->clear();
            return s;
        }) << QString();
    }
    void AltComLetraNaoDigitaEmCaixa() {
        QFETCH(FazCaixa, faz);
        QFETCH(QString, altGr);
        JanelaQueOuve janela;
        auto* layout = new QVBoxLayout(&janela);
        QWidget* caixa = faz(&janela);
        layout->addWidget(caixa);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        Foca(caixa);
        Tecla(Qt::Key_0, Qt::NoModifier);
        Tecla(Qt::Key_Q);
        Tecla(Qt::Key_Z);
        QCOMPARE(Texto(caixa), QStringLiteral("0"));
        QVERIFY(std::count(janela.ouvidas.begin(), janela.ouvidas.end(), Qt::ALT | Qt::Key_Q) == 1);
        QVERIFY(std::count(janela.ouvidas.begin(), janela.ouvidas.end(), Qt::ALT | Qt::Key_Z) == 1);
        if (altGr.isEmpty()) return;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Q, QStringLiteral("/"),
                            Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Texto(caixa), altGr);
    }

    // The period picker's box: "0", Alt+Q, Alt+Z is "0", the picker still open.
    void PeriodoNaoTomaAltComLetra() {
        std::unique_ptr<QWidget> janela;
        teste::CadaJanelaDoPrograma([&](const char* nome, teste::CriaJanela cria) {
            if (std::string_view(nome) == "SelectPeriodo") janela.reset(cria(S(), nullptr));
        });
        QVERIFY(janela);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QLineEdit* periodo = nullptr;
        for (QWidget* w : Caixas(janela.get()))
            if (auto* e = qobject_cast<QLineEdit*>(w)) periodo = e;
        QVERIFY(periodo);
        Foca(periodo);
        periodo->clear();
        Tecla(Qt::Key_0, Qt::NoModifier);
        Tecla(Qt::Key_Q);
        Tecla(Qt::Key_Z);
        QCOMPARE(periodo->text(), QStringLiteral("0"));
        QVERIFY(janela->isVisible());
    }

    // Alt+F from each box of each process window closes it, the box's text as it was.
    void AltFFechaJanelaDeProcessoDaCaixa_data() {
        QTest::addColumn<teste::CriaJanela>("cria");
        // (those with a box to type into: the others take Alt+F from their buttons and options alone)
        const std::set<std::string> processos{"pcsIndicadorDC", "pcsProcessar 1",  "pcsMagnetico_ECF",
                                              "pcsMagnetico_RFB787", "pcsAgrupar",
                                              "pcsDeletar", "pcsApuracao", "pcsProvisaoI",
                                              "pcsPatrimonio", "pcsMoedaFator"};
        teste::CadaJanelaDoPrograma([&](const char* nome, teste::CriaJanela cria) {
            if (processos.count(nome)) QTest::newRow(nome) << cria;
        });
    }
    void AltFFechaJanelaDeProcessoDaCaixa() {
        QFETCH(teste::CriaJanela, cria);
        const auto abre = [&] {
            std::unique_ptr<QWidget> w(cria(S(), nullptr));
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w.get());
            QTest::qWait(20);  // the window's first activation
            return w;
        };
        const size_t caixas = TodasAsCaixas(abre().get()).size();
        int tentadas = 0;
        for (size_t i = 0; i < caixas; ++i) {
            std::unique_ptr<QWidget> janela = abre();
            std::vector<QWidget*> cs = TodasAsCaixas(janela.get());
            QCOMPARE(cs.size(), caixas);
            QPointer<QWidget> caixa = cs[i];
            if (!PoeAoAlcance(janela.get(), caixa)) continue;
            ++tentadas;
            Foca(caixa);
            const QString antes = Texto(caixa);
            Tecla(Qt::Key_F);
            QVERIFY2(!janela->isVisible(), qPrintable(caixa->objectName() + QStringLiteral(": a janela ficou aberta")));
            QCOMPARE(Texto(caixa), antes);
        }
        QVERIFY(tentadas > 0);
    }

    // The insertion card: "55" in Valor and Alt+K from any box saves the entry with 55,00 and the
    // histories as typed; Alt+C from any box closes it, nothing saved, the box as it was.
    void FichaDeInsercaoOkECancelarDeCadaCaixa() {
        teste::LoteFichaFalso lote;
        size_t caixas = 0;
        teste::QuandoModal([&](QWidget* w) {
            teste::FechaAoSair fecha{qobject_cast<QDialog*>(w)};
            caixas = Caixas(w).size();
        });
        AbreFichaInsercao(S(), kLote, &lote, nullptr);
        QVERIFY(caixas >= 8);
        for (size_t i = 0; i < caixas; ++i) {
            for (const Qt::Key tecla : {Qt::Key_K, Qt::Key_C}) {
                const long antes = Lancamentos();
                QString nome, antesDaTecla, depois;
                teste::QuandoModal([&](QWidget* w) {
                    auto* f = qobject_cast<LanFichaJanela*>(w);
                    QVERIFY(f);
                    teste::FechaAoSair fecha{f};
                    DigitaLancamento(f);
                    QWidget* caixa = Caixas(f)[i];
                    nome = caixa->objectName();
                    Foca(caixa);
                    antesDaTecla = Texto(caixa);
                    Tecla(tecla);
                    depois = Texto(caixa);
                    QVERIFY2(!f->isVisible(), qPrintable(nome));
                });
                lote.linhas.clear();
                const bool inseriu = AbreFichaInsercao(S(), kLote, &lote, nullptr);
                QCOMPARE(depois, antesDaTecla);
                if (tecla == Qt::Key_C) {
                    QVERIFY(!inseriu);
                    QCOMPARE(Lancamentos(), antes);
                    continue;
                }
                QVERIFY2(inseriu, qPrintable(nome));
                QCOMPARE(Lancamentos(), antes + 1);
                QVERIFY(LocalizaLancamento(S(), 1, lote.linhas.back(), 0, 0, -1, true));
                db::Tabela& t = *S().Fonte.TabLancamentos;
                QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 55.0);
                QCOMPARE(QString::fromStdString(t.Campo(campos::Lancamentos::HstDebi1).ComoTexto()).trimmed().toUpper(),
                         QStringLiteral("ALUGUEL"));
            }
        }
    }

    // Alt+K at once after typing into the box that has the focus, the box not left: what it holds
    // is saved ("55" in Valor: 55,00; a history typed: that history).
    void FichaDeInsercaoOkLogoAposDigitar_data() {
        QTest::addColumn<bool>("noValor");
        QTest::newRow("valor") << true;
        QTest::newRow("historico") << false;
    }
    void FichaDeInsercaoOkLogoAposDigitar() {
        QFETCH(bool, noValor);
        teste::LoteFichaFalso lote;
        const long antes = Lancamentos();
        teste::QuandoModal([&](QWidget* w) {
            auto* f = qobject_cast<LanFichaJanela*>(w);
            QVERIFY(f);
            teste::FechaAoSair fecha{f};
            teste::DigitaEmFoco(f->Dia(), "10");
            if (!noValor) teste::DigitaEmFoco(f->Valor(), "55");
            teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(reduzido1_));
            if (noValor) teste::DigitaEmFoco(f->Historico(1), "Aluguel");
            teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(reduzido2_));
            teste::DigitaEmFoco(f->Historico(3), "Aluguel");
            if (noValor) teste::DigitaEmFoco(f->Valor(), "55");
            else teste::DigitaEmFoco(f->Historico(1), "Aluguel");
            Tecla(Qt::Key_K);
            QVERIFY(!f->isVisible());
        });
        QVERIFY(AbreFichaInsercao(S(), kLote, &lote, nullptr));
        QCOMPARE(Lancamentos(), antes + 1);
        QVERIFY(LocalizaLancamento(S(), 1, lote.linhas.back(), 0, 0, -1, true));
        db::Tabela& t = *S().Fonte.TabLancamentos;
        QCOMPARE(t.Campo(campos::Lancamentos::Valor).ComoDouble(), 55.0);
        QCOMPARE(QString::fromStdString(t.Campo(campos::Lancamentos::HstDebi1).ComoTexto()).trimmed().toUpper(),
                 QStringLiteral("ALUGUEL"));
    }

    // The companion card on an entry: Alt+K (nothing changed: it closes) and Alt+C from each box.
    void FichaCompanheiraOkECancelarDeCadaCaixa() {
        teste::LoteFichaFalso lote;
        lote.linhas = {LancamentoEditavel()};
        QVERIFY(lote.linhas[0] > 0);
        const auto abre = [&] {
            AbreFichaCompanheira(S(), kLote, &lote, nullptr);
            LanFichaJanela* f = FichaDoLote(kLote);
            if (!f) return f;
            f->activateWindow();
            (void)QTest::qWaitForWindowActive(f);
            return f;
        };
        LanFichaJanela* f = abre();
        QVERIFY(f);
        const size_t caixas = Caixas(f).size();
        FechaFicha(kLote);
        QVERIFY(caixas >= 8);
        for (size_t i = 0; i < caixas; ++i)
            for (const Qt::Key tecla : {Qt::Key_K, Qt::Key_C}) {
                QPointer<LanFichaJanela> ficha = abre();
                QVERIFY(ficha);
                QWidget* caixa = Caixas(ficha)[i];
                Foca(caixa);
                const QString antes = Texto(caixa);
                Tecla(tecla);
                QCOMPARE(Texto(caixa), antes);
                QVERIFY2(!ficha->isVisible(), qPrintable(caixa->objectName()));
                QTRY_VERIFY(!FichaAberta(kLote));
            }
    }

    // The companion card beside the main window: Alt+C in a history line closes the card; no menu
    // of the main window opens ("Configuração" is its Alt+C), and the history is as it was.
    void FichaCompanheiraCancelaSemAbrirMenuPrincipal() {
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        teste::LoteFichaFalso lote;
        lote.linhas = {LancamentoEditavel()};
        AbreFichaCompanheira(S(), kLote, &lote, &principal);
        QPointer<LanFichaJanela> f = FichaDoLote(kLote);
        QVERIFY(f);
        f->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.data()));
        Foca(f->Historico(1));
        const QString antes = f->Historico(1)->text();
        Tecla(Qt::Key_K);
        QCOMPARE(f->Historico(1)->text(), antes);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!f->isVisible());
        QTRY_VERIFY(!f);
        AbreFichaCompanheira(S(), kLote, &lote, &principal);
        f = FichaDoLote(kLote);
        QVERIFY(f);
        f->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.data()));
        Foca(f->Historico(1));
        Tecla(Qt::Key_C);
        QTest::qWait(50);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY2(!menu, qPrintable(qobject_cast<QMenu*>(menu) ? qobject_cast<QMenu*>(menu)->title() : QString()));
        QVERIFY(!f || !f->isVisible());
        QTRY_VERIFY(!FichaAberta(kLote));
        principal.UnloadTudo();
    }
    // Beside the main window, whose menu "Ferramentas" is its Alt+F: the drafts window (a child of
    // it) and the balance viewer (a window of its own) close by their Alt+F, and no menu opens.
    void AltFDaJanelaNaoAbreMenuPrincipal() {
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QVERIFY(principal.AbreEditor(39));
        QPointer<QMdiSubWindow> rascunhos = principal.JanelaFilha(39);
        QVERIFY(rascunhos);
        auto* j = qobject_cast<EditarRascunho*>(rascunhos->widget());
        QVERIFY(j && QTest::qWaitFor([j] { return j->Ativado(); }));
        j->Grade()->SetFocus();
        QCoreApplication::processEvents();
        Tecla(Qt::Key_F);
        QTest::qWait(50);
        QWidget* menu = QApplication::activePopupWidget();
        if (menu) menu->close();
        QVERIFY(!menu);
        QTRY_VERIFY(!rascunhos || !rascunhos->isVisible());

        QPointer<verSaldo> v = verSaldo::MostraVisor(S(), &principal);
        QVERIFY(v);
        v->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(v.data()));
        v->Grade()->SetFocus();
        QCoreApplication::processEvents();
        Tecla(Qt::Key_F);
        QTest::qWait(50);
        menu = QApplication::activePopupWidget();
        if (menu) menu->close();
        QVERIFY(!menu);
        QTRY_VERIFY(!v || !v->isVisible());
        principal.UnloadTudo();
    }
    // Each tool window beside the main window, each of its own access keys from each of its boxes:
    // the key acts in it (a button is pressed, a label's box or a group's first box takes the
    // focus, a letter the two sides of the card share takes it to one of them) and no menu of the
    // main window opens. A button's letter is its own in its window.
    void AcessosDaFerramentaAntesDoMenuPrincipal_data() {
        QTest::addColumn<QString>("ferramenta");
        for (const char* f : {"ficha companheira", "visor de saldos", "calendário", "calculadora", "procura e troca"})
            QTest::newRow(f) << QString::fromUtf8(f);
    }
    void AcessosDaFerramentaAntesDoMenuPrincipal() {
        QFETCH(QString, ferramenta);
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        teste::LoteFichaFalso lote;
        lote.linhas = {LancamentoEditavel()};
        QPlainTextEdit texto(&principal);
        QPointer<QWidget> janela;
        const auto abre = [&]() -> QWidget* {
            if (janela && janela->isVisible()) return janela;
            if (janela) delete janela.data();
            if (ferramenta == QStringLiteral("ficha companheira")) {
                FechaFicha(kLote);
                AbreFichaCompanheira(S(), kLote, &lote, &principal);
                janela = FichaDoLote(kLote);
            } else if (ferramenta == QStringLiteral("visor de saldos")) {
                janela = verSaldo::MostraVisor(S(), &principal);
            } else {
                QWidget* w = ferramenta == QStringLiteral("calendário") ? static_cast<QWidget*>(new frmCalendario(S(), &principal))
                             : ferramenta == QStringLiteral("calculadora")
                                 ? static_cast<QWidget*>(new HP(EstadoHP(), S().Mensagens, &principal))
                                 : static_cast<QWidget*>(new DialogoProcuraTexto(texto, true, &texto));
                // the desk tools as the main window shows them: tool windows of it
                if (ferramenta != QStringLiteral("procura e troca")) w->setWindowFlags(w->windowFlags() | Qt::Tool);
                w->show();
                janela = w;
            }
            if (!janela) return nullptr;
            janela->activateWindow();
            (void)QTest::qWaitForWindowActive(janela);
            QTest::qWait(20);  // the window's first activation
            return janela;
        };
        QWidget* j = abre();
        QVERIFY(j);
        std::vector<int> teclas;
        for (const auto& [tecla, controles] : AcessosProprios(j)) {
            bool botao = false;
            for (QWidget* c : controles) botao = botao || qobject_cast<QPushButton*>(c);
            QVERIFY2(!botao || controles.size() == 1,
                     qPrintable(QKeySequence(tecla).toString() + QStringLiteral(": a letra de um botão é de outro controle também")));
            teclas.push_back(tecla);
        }
        const size_t lugares = LugaresDoFoco(j).size();
        QVERIFY(lugares > 0);
        // any box a button opens is answered with Esc as soon as it is up; its window noted
        QStringList caixas;
        QTimer fechaCaixas;
        fechaCaixas.setInterval(10);
        connect(&fechaCaixas, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m != j) {
                caixas << QString::fromLatin1(m->metaObject()->className());
                if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
                else m->close();
            }
        });
        fechaCaixas.start();
        for (const int tecla : teclas) {
            const QString nome = QKeySequence(tecla).toString();
            for (size_t i = 0; i < lugares; ++i) {
                j = abre();
                QVERIFY(j);
                const std::vector<QWidget*> ls = LugaresDoFoco(j);
                if (i >= ls.size()) continue;  // a box of a side the last key turned off
                QWidget* lugar = ls[i];
                Foca(lugar);
                const std::map<int, std::vector<QWidget*>> agora = AcessosProprios(j);
                const auto it = agora.find(tecla);
                if (it == agora.end()) continue;
                std::vector<std::unique_ptr<QSignalSpy>> apertos;
                for (QWidget* c : it->second)
                    if (auto* b = qobject_cast<QAbstractButton*>(c)) apertos.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::pressed));
                const QString onde = nome + QStringLiteral(" em ") + lugar->metaObject()->className() + QLatin1Char(' ') + lugar->objectName();
                QTest::keyClick(lugar, static_cast<Qt::Key>(tecla & ~Qt::KeyboardModifierMask), Qt::AltModifier);
                QTest::qWait(150);  // a button pressed by its key comes up after 0.1 s
                const QString menu = MenuAberto();
                QVERIFY2(menu.isEmpty(), qPrintable(onde + QStringLiteral(": abriu o menu ") + menu));
                bool agiu = false;
                for (const auto& a : apertos) agiu = agiu || a->count() > 0;
                QWidget* foco = QApplication::focusWidget();
                for (QWidget* c : it->second) {
                    QWidget* alvo = c;
                    if (auto* l = qobject_cast<QLabel*>(c)) alvo = l->buddy();
                    if (!qobject_cast<QAbstractButton*>(alvo) && foco && (foco == alvo || alvo->isAncestorOf(foco))) agiu = true;
                }
                QVERIFY2(agiu, qPrintable(onde + QStringLiteral(": a tecla não agiu na janela")));
                if (!apertos.empty() && janela) janela->close();  // a button may have changed the window: a fresh one
            }
        }
        fechaCaixas.stop();
        if (ferramenta == QStringLiteral("ficha companheira")) FechaFicha(kLote);
        if (janela) delete janela.data();
        principal.UnloadTudo();
    }

    // The card's "Documento" and Alt+P: the card's "Padrão" opens, not the main window's "Processo".
    // Alt+E from the balance viewer, which has no E of its own, opens the main window's "Edição".
    void AltPDaFichaEAltEDoVisor() {
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        teste::LoteFichaFalso lote;
        lote.linhas = {LancamentoEditavel()};
        AbreFichaCompanheira(S(), kLote, &lote, &principal);
        QPointer<LanFichaJanela> f = FichaDoLote(kLote);
        QVERIFY(f);
        f->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.data()));
        QTest::mouseClick(f->Documento(), Qt::LeftButton);
        QString aberta;
        teste::QuandoModal([&](QWidget* w) {
            aberta = w->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        });
        Tecla(Qt::Key_P);
        QTRY_VERIFY2(!aberta.isEmpty(), qPrintable(MenuAberto()));
        QCOMPARE(MenuAberto(), QString());
        QVERIFY(!aberta.contains(QStringLiteral("Apura")));
        FechaFicha(kLote);

        QPointer<verSaldo> v = verSaldo::MostraVisor(S(), &principal);
        QVERIFY(v);
        v->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(v.data()));
        v->Grade()->SetFocus();
        QCoreApplication::processEvents();
        Tecla(Qt::Key_E);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(MenuAberto(), QStringLiteral("Edição"));
        if (v) v->close();
        principal.UnloadTudo();
    }
    // A box that a tool window opens on a key of its own (Alt+K) takes its own access keys while it
    // is up: its "&Não" answers it.
    void CaixaDaTeclaDaFerramentaTemSuasTeclas() {
        QMainWindow dono;
        dono.menuBar()->addMenu(QStringLiteral("&Nada"));
        dono.show();
        class Ferramenta : public QDialog {
        public:
            using QDialog::QDialog;
            int resposta = -1;

        protected:
            void keyPressEvent(QKeyEvent* e) override {
                if (e->keyCombination() != (Qt::ALT | Qt::Key_K)) return QDialog::keyPressEvent(e);
                QDialog caixa(this);
                auto* nao = new QPushButton(QStringLiteral("&Não"), &caixa);
                auto* linha = new QLineEdit(&caixa);
                new QVBoxLayout(&caixa);
                caixa.layout()->addWidget(linha);
                caixa.layout()->addWidget(nao);
                connect(nao, &QPushButton::clicked, &caixa, [&caixa] { caixa.done(7); });
                resposta = caixa.exec();
            }
        };
        Ferramenta f(&dono, Qt::Tool);
        auto* linha = new QLineEdit(&f);
        new QVBoxLayout(&f);
        f.layout()->addWidget(linha);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Foca(linha);
        teste::QuandoModal([](QWidget* caixa) {
            auto* linhaDaCaixa = caixa->findChild<QLineEdit*>();
            Foca(linhaDaCaixa);
            QTest::keyClick(linhaDaCaixa, Qt::Key_N, Qt::AltModifier);
            QTest::qWait(150);  // a button pressed by its key comes up after 0.1 s
            if (auto* d = qobject_cast<QDialog*>(caixa); d && d->isVisible()) d->done(2);  // not answered
        });
        Tecla(Qt::Key_K);
        QCOMPARE(f.resposta, 7);
    }
};

QTEST_MAIN(TesteTeclasDaJanela)
#include "teclas_da_janela_test.moc"
