// A box whose check refuses its text as the person leaves it, in the windows that check their boxes
// on leaving, under real message boxes answered as a person does: once the box is answered (or
// the refusal beeped, where it says nothing) the focus is back in the refused box with its text
// selected, so what is typed next replaces it and does not land in the box the Tab had gone to.
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/SelectPeriodo.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/FrmFCONT.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::ui;

class TesteCaixasRecusadas : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(12, 60); }
    void cleanup() { demo_.reset(); }

    void CaixaRecusadaTomaOFocoDeVolta() {
        const auto texto = [](int numero, const std::string& t1 = "") {
            return QString::fromStdString(MontaTextoMensagem(numero, t1));
        };
        struct Caso {
            const char* nome;
            std::function<QWidget*(Sessao&)> abre;
            std::function<QLineEdit*(QWidget*)> caixa;
            const char* digitado;
            QString mensagem;  // empty: refused with a beep, without a box
        };
        const Caso casos[] = {
            {"apuração: dia", [](Sessao& s) -> QWidget* { return new pcsApuracao(s); },
             [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(2); }, "45", texto(84)},
            {"apuração: histórico vazio", [](Sessao& s) -> QWidget* { return new pcsApuracao(s); },
             [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(3); }, "   ", texto(1241)},
            {"correção do patrimônio: dia", [](Sessao& s) -> QWidget* { return new pcsPatrimonio(s); },
             [](QWidget* j) { return static_cast<pcsPatrimonio*>(j)->Taxa(4); }, "45", texto(84)},
            {"conversão por divisor: dia", [](Sessao& s) -> QWidget* { return new pcsMoedaFator(s); },
             [](QWidget* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(2); }, "45", texto(84)},
            {"conversão por divisor: divisor", [](Sessao& s) -> QWidget* { return new pcsMoedaFator(s); },
             [](QWidget* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(4); }, "0", texto(1195)},
            {"provisão: contrapartida", [](Sessao& s) -> QWidget* { return new pcsProvisaoI(s); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProvisaoI*>(j);
                 p->SelecionaNo("B");
                 return p->Conta(1);
             },
             "99999", texto(1705, "99999")},
            {"FCONT: sinal", [](Sessao& s) -> QWidget* { return new FrmFCONT(s); },
             [](QWidget* j) { return static_cast<FrmFCONT*>(j)->M30(3); }, "x", QString()},
            {"seleção de período: período", [](Sessao& s) -> QWidget* { return new SelectPeriodo(s); },
             [](QWidget* j) { return static_cast<SelectPeriodo*>(j)->CaixaPeriodo(); }, "13/2025", texto(215)},
        };
        for (const Caso& c : casos) {
            std::unique_ptr<QWidget> j(c.abre(demo_->S()));
            teste::CaixasRespondidas caixas(demo_->S(), j.get());
            j->show();
            j->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(j.get()), c.nome);
            QLineEdit* caixa = c.caixa(j.get());
            QVERIFY2(caixa && caixa->isVisible() && caixa->isEnabled(), c.nome);
            caixa->setFocus();
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            caixa->selectAll();
            QTest::keyClicks(caixa, QString::fromUtf8(c.digitado));
            QTest::keyClick(caixa, Qt::Key_Tab);
            if (c.mensagem.isEmpty()) {
                QTRY_VERIFY2(caixa->hasFocus(), c.nome);
                QVERIFY2(caixas.textos.isEmpty(), c.nome);
            } else {
                QTRY_COMPARE(caixas.textos.size(), 1);
                QCOMPARE(caixas.textos[0], c.mensagem);
                QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            }
            QCOMPARE(caixa->selectedText(), caixa->text());
            j->close();
        }
    }
};

QTEST_MAIN(TesteCaixasRecusadas)
#include "caixas_recusadas_test.moc"
