// The auxiliary-table picker on a new data root's tables, driven with the keyboard: the caller's
// code under the cursor, a pick with Enter, the search with F5, the title-row refusal, Esc, and
// the missing table.
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/TabelasAuxiliares.h"
#include "shell/ui/SelectVts.h"
#include "support/JanelaTeste.h"
#include "support/RaizTemporaria.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace ledra;
using namespace ledra::ui;
using teste::QuandoModal;

namespace {

// Sends the key straight to the grid's view, so the result does not depend on which widget has the
// focus.
void Tecla(SelectVts* j, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(j->Grade()->Visao(), k, m);
}

}  // namespace

// Each test gets its own data root and session from init(), so one that deletes a table or leaves
// a search term behind cannot affect the next.
class TesteSelectVts : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::RaizTemporaria> raiz;
    // Points at mensagens and erros, which are declared after it and so destroyed before it;
    // cleanup() ends the session while both still exist.
    std::unique_ptr<Sessao> s;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;

    // Runs the picker on `entrada`, the table's name followed by the code to start on ("MUNI" +
    // "12-00013"), and returns what it gives back. `f` acts on the open window and has to leave it
    // closed, since the call returns only then.
    std::string Escolhe(const std::string& entrada, std::function<void(SelectVts*)> f) {
        s->TabelaVtsEspecial = true;
        s->RetornoSelecao = entrada;
        // Armed before the picker is called, because that call blocks while the window is open.
        QuandoModal([f](QWidget* w) { f(qobject_cast<SelectVts*>(w)); });
        return MostraSelectVts(*s);
    }

private slots:
    void init() {
        raiz = std::make_unique<teste::RaizTemporaria>();
        s = std::make_unique<Sessao>();
        raiz->Prepara(*s);
        // A fresh service drops the scripted answers and recorded calls of the previous test.
        mensagens = ServicoMensagensRoteiro();
        erros.registros.clear();
        s->Mensagens = &mensagens;
        s->Erros = &erros;
        QCOMPARE(InstalaTabelasReferencia(*s), 3);
    }
    void cleanup() {
        // The session goes before the data root it was prepared on.
        s.reset();
        raiz.reset();
    }

    void EnterNoCodigoDoChamador() {
        const std::string r = Escolhe("MUNI12-00013", [](SelectVts* j) {
            QVERIFY(j);
            QCOMPARE(j->windowTitle(), QStringLiteral("Tabela Auxiliar - Municípios"));
            Tecla(j, Qt::Key_Return);
        });
        // The result is the code and the name joined with no separator.
        QCOMPARE(QString::fromStdString(r), QStringLiteral("12-00013Acrelândia"));
    }

    void SetaParaBaixoEEnter() {
        // the cursor starts on row 1 ("ACRE"); two rows down is Acre's second municipality
        const std::string r = Escolhe("MUNI", [](SelectVts* j) {
            Tecla(j, Qt::Key_Down);
            Tecla(j, Qt::Key_Down);
            Tecla(j, Qt::Key_Return);
        });
        QCOMPARE(QString::fromStdString(r), QStringLiteral("12-00054Assis Brasil"));
    }

    void TituloRecusadoEJanelaContinuaAberta() {
        bool aberta = false;
        const std::string r = Escolhe("MUNI", [&aberta](SelectVts* j) {
            Tecla(j, Qt::Key_Return);  // "ACRE"
            // Read while the picker is still running: the refusal must leave the window up, and
            // Esc then ends it with an empty result.
            aberta = j->isVisible();
            Tecla(j, Qt::Key_Escape);
        });
        QVERIFY(aberta);
        QVERIFY(r.empty());
        QCOMPARE(mensagens.chamadas.size(), size_t(1));
        QCOMPARE(QString::fromStdString(mensagens.chamadas[0].texto),
                 QStringLiteral("Código de título não pode ser selecionado."));
    }

    void F5LocalizaEAltKEscolhe() {
        // The scripted answer to the text prompt that F5 brings up.
        mensagens.textosDigitados = {"Bujari"};
        int linha = 0;
        bool fechou = false;
        const std::string r = Escolhe("MUNI", [&](SelectVts* j) {
            Tecla(j, Qt::Key_F5);
            linha = j->Regras().LinhaCursor();
            QTest::keyClick(j, Qt::Key_K, Qt::AltModifier);
            fechou = !j->isVisible();
            // If Alt+K did not close the window, rejecting it lets the test fail on `fechou`
            // instead of hanging in the modal loop.
            if (!fechou) j->reject();
        });
        QCOMPARE(linha, 5);
        QVERIFY(fechou);
        QCOMPARE(QString::fromStdString(r), QStringLiteral("12-00138Bujari"));
        QCOMPARE(QString::fromStdString(s->UltimaPesquisaVts), QStringLiteral("Bujari"));
    }

    void CancelarDevolveVazio() {
        const std::string r = Escolhe("NAJU206-2", [](SelectVts* j) { j->BotaoCancelar()->click(); });
        QVERIFY(r.empty());
        // The same entry confirmed with OK gives the row, so the empty result above comes from
        // cancelling and not from a code that was not found.
        const std::string r2 = Escolhe("NAJU206-2", [](SelectVts* j) { j->BotaoOk()->click(); });
        QCOMPARE(QString::fromStdString(r2), QStringLiteral("206-2Sociedade Empresária Limitada"));
    }

    void DuploCliqueEscolhe() {
        const std::string r = Escolhe("CNAE6920-6/02", [](SelectVts* j) {
            int linha = 0, coluna = 0;
            j->Grade()->GetActiveCell(linha, coluna);
            QTableView* v = j->Grade()->Visao();
            const QRect ret = j->Grade()->RetanguloCelula(linha, 6);
            // Mouse events go to the viewport, the widget where an item view receives them.
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, ret.center());
        });
        QCOMPARE(QString::fromStdString(r),
                 QStringLiteral("6920-6/02Atividades de consultoria e auditoria contábil e tributária"));
    }

    void TabelaAusenteNaoAbre() {
        std::filesystem::remove(CaminhoTabelaVts(*s, "CNAE"));
        s->TabelaVtsEspecial = true;
        s->RetornoSelecao = "CNAE6920-6/01";
        // Called without Escolhe, as no window should open for a handler to answer.
        QVERIFY(MostraSelectVts(*s).empty());
        QVERIFY(mensagens.Mostrou(24));
    }

    // With the flag off no handler is armed either: the call has to return the row of the given
    // code by itself.
    void SemTabelaEspecialTomaALinhaPosicionada() {
        s->TabelaVtsEspecial = false;
        s->RetornoSelecao = "MUNI12-00013";
        QCOMPARE(QString::fromStdString(MostraSelectVts(*s)), QStringLiteral("12-00013Acrelândia"));
    }
};

QTEST_MAIN(TesteSelectVts)
#include "select_vts_test.moc"
