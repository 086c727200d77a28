// A text the settings files cannot hold (they are Windows-1252: an emoji would be written as "?")
// is refused by the window in its own box, under real message boxes answered as a person does:
// the message names the box and the character, nothing runs and nothing is written, and the box
// keeps what was typed, with the focus, for the person to correct.
#include "periodic/Periodicos.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/JanelaTeste.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::ui;

namespace {

// An emoji comes from the system's emoji picker or an input method, not from a key.
void DigitaPeloMetodoDeEntrada(QWidget* caixa, const QString& texto) {
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(caixa, &e);
}

std::string Conteudo(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec) ? teste::RaizTemporaria::LeBytes(p) : std::string("(ausente)");
}

}  // namespace

class TesteTextosForaDoWindows1252 : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void JanelaDoProcessoRecusaOHistoricoNaSuaCaixa() {
        struct Caso {
            const char* nome;
            const char* arquivo;  // the settings file
            std::function<QDialog*(Sessao&)> abre;
            std::function<QLineEdit*(QDialog*)> historico;
            std::function<QPushButton*(QDialog*)> executar;
        };
        const Caso casos[] = {
            {"apuração", "Apuracao", [](Sessao& s) -> QDialog* { return new pcsApuracao(s); },
             [](QDialog* j) { return static_cast<pcsApuracao*>(j)->Texto(3); },
             [](QDialog* j) { return static_cast<pcsApuracao*>(j)->Executar(); }},
            {"correção do patrimônio", "Patrimonio", [](Sessao& s) -> QDialog* { return new pcsPatrimonio(s); },
             [](QDialog* j) { return static_cast<pcsPatrimonio*>(j)->Conta(4); },
             [](QDialog* j) { return static_cast<pcsPatrimonio*>(j)->Executar(); }},
            {"conversão pelo divisor", "MoedaFator", [](Sessao& s) -> QDialog* { return new pcsMoedaFator(s); },
             [](QDialog* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(3); },
             [](QDialog* j) { return static_cast<pcsMoedaFator*>(j)->Executar(); }},
        };
        const QString recusa = QString::fromStdString(MontaTextoMensagem(5695, "Histórico", "😀"));
        for (const Caso& c : casos) {
            const std::filesystem::path arquivo = CaminhoConfiguracaoProcesso(demo_->S(), c.arquivo);
            const std::string antes = Conteudo(arquivo);
            std::unique_ptr<QDialog> j(c.abre(demo_->S()));
            teste::CaixasRespondidas caixas(demo_->S(), j.get());
            j->show();
            j->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(j.get()), c.nome);
            QLineEdit* historico = c.historico(j.get());
            historico->setFocus();
            QTRY_VERIFY2(historico->hasFocus(), c.nome);
            historico->selectAll();
            QTest::keyClicks(historico, QStringLiteral("Resultado "));
            DigitaPeloMetodoDeEntrada(historico, QStringLiteral("😀"));
            QCOMPARE(historico->text(), QStringLiteral("Resultado 😀"));
            QTest::mouseClick(c.executar(j.get()), Qt::LeftButton);
            // one box, the refusal: the run's own question never came
            QTRY_COMPARE(caixas.textos.size(), 1);
            QCOMPARE(caixas.textos[0], recusa);
            QTRY_VERIFY2(historico->hasFocus(), c.nome);
            QCOMPARE(historico->text(), QStringLiteral("Resultado 😀"));
            QVERIFY2(j->isVisible(), c.nome);
            QCOMPARE(Conteudo(arquivo), antes);
            QTest::qWait(50);
            QCOMPARE(caixas.textos.size(), 1);
            j->close();
        }
    }
};

QTEST_MAIN(TesteTextosForaDoWindows1252)
#include "textos_fora_do_windows1252_test.moc"
