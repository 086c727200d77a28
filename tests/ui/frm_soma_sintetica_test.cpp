// The summing window on the demo data root, opened by name as the chart editor opens it: it runs
// by itself, refuses Esc and closing while it works, closes itself, and the stored chart is summed
// again (spoiled synthetic amounts and a removed centre row of a parent are back as the postings
// left them). The main groups' window shows the asset/liability line and closes with Alt+F.
#include "chart/ui/frmResumoSaldos.h"
#include "chart/ui/frmSomaSintetica.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/JanelasDoSistema.h"
#include "support/JanelaTeste.h"
#include "support/SaldosTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using db::Valor;

namespace {
using Foto = teste::FotoSaldos;

Foto Fotografa(Sessao& s) { return teste::FotografaSaldos(s); }

// Gives the pending mark stored on the row of the source in use, or an empty string when that row
// is missing. A comparison with "N" therefore also proves that the row exists. The index has to be
// chosen before the Seek.
std::string SomaPendenteFontes(Sessao& s) {
    db::Tabela& f = *s.TabFontes;
    f.Index("PrimaryKey");
    f.Seek("=", {Valor(s.FonteAtual)});
    return f.NoMatch() ? "" : f.Campo(campos::Fontes::SomaPendente).ComoTexto();
}

// Writes one field of one account straight into the chart table, so nothing adds it up into the
// other rows and the sums are left wrong on purpose.
void DefineConta(Sessao& s, const std::string& numero, int campo, double valor) {
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("Conta");
    p.Seek("=", {Valor(numero)});
    // On failure this leaves only the helper: the caller runs on, though the test is already
    // marked as failed.
    QVERIFY(!p.NoMatch());
    p.Edit();
    p.Define(campo, Valor(valor));
    p.Update();
}
}  // namespace

class TesteFrmSomaSintetica : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;

private slots:
    // Each test gets a demo of its own, so amounts spoiled in one never reach the next.
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(3, 2400); }
    void cleanup() { demo_.reset(); }

    void SomatoriaPeloNomeRestauraOPlanoGravado() {
        Sessao& s = demo_->S();
        // Taken before anything is spoiled. This is the expected result at the end, so the demo's
        // chart has to arrive here already summed.
        const Foto somado = Fotografa(s);
        // Spoil the sums: the group root's amounts, and a centre row of a synthetic account.
        DefineConta(s, "1", campos::Plano::SaldoInicial, 12345.67);
        DefineConta(s, "1", db::PosicaoMesPlano(3, db::ColunaMes::Debito), 1.0);
        DefineConta(s, "3", db::PosicaoMesPlano(5, db::ColunaMes::Previsto), -50.0);
        long removido = 0;
        std::string centroRemovido;
        {
            db::Tabela& p = *s.Fonte.TabPlano;
            db::Tabela& c = *s.Fonte.TabSaldosCentro;
            p.Index("Conta");
            // Stops at the first synthetic account with the centre flag that has a row to lose:
            // once removido holds its code the loop ends, so exactly one row goes.
            for (p.MoveFirst(); !p.Eof() && removido == 0; p.MoveNext()) {
                if (p.Campo(campos::Plano::Tipo).ComoTexto() != "S" ||
                    p.Campo(campos::Plano::FlagCentro).ComoTexto() != "S")
                    continue;
                const long codigo = static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
                c.Index("PrimaryKey");
                // The seek gives the code alone, and the walk then goes on while the code stays
                // the same. It relies on this index keeping the rows of one account together.
                c.Seek("=", {Valor(codigo)});
                for (; !c.NoMatch() && !c.Eof() && c.Campo(campos::SaldoCentros::Codigo).ComoLong() == codigo;
                     c.MoveNext()) {
                    if (c.Campo(campos::SaldoCentros::Centro).ComoTexto() == "00.000") continue;
                    removido = codigo;
                    centroRemovido = c.Campo(campos::SaldoCentros::Centro).ComoTexto();
                    // Leaves the inner loop at once, so the walk never moves on from a record that
                    // was just deleted.
                    c.Delete();
                    break;
                }
            }
        }
        // These two checks keep the final comparison from passing for nothing: a row was really
        // removed, and the chart really differs from the first snapshot.
        QVERIFY(removido != 0);
        QVERIFY(Fotografa(s) != somado);
        s.SomatoriaPendente = true;

        CatalogoJanelas catalogo;
        RegistraJanelasDoSistema(catalogo, s);
        const CatalogoJanelas::AbreModal* abre = catalogo.Modal("frmSomaSintetica");
        QVERIFY(abre != nullptr);
        QVERIFY(catalogo.Modal("frmResumoSaldos") != nullptr);

        bool viu = false;
        // Has to be set up before the window opens, because the call that opens it returns only
        // after the window has closed.
        teste::QuandoModal([&](QWidget* w) {
            viu = w->objectName() == QStringLiteral("frmSomaSintetica");
            // A person presses Esc and tries to close it: the run goes on.
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
        });
        (*abre)(nullptr);
        QVERIFY(viu);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        QVERIFY(s.Confirmado);
        QVERIFY(!s.SomatoriaPendente);
        // The mark has to be cleared in the stored row as well as in the session.
        QCOMPARE(SomaPendenteFontes(s), std::string("N"));
        const Foto depois = Fotografa(s);
        // Both loops only print, and run before the check that can end the test. They name each
        // row that is missing, changed (field by field) or left over, which the comparison of
        // whole maps would not tell.
        for (const auto& [chave, linha] : somado) {
            auto it = depois.find(chave);
            if (it == depois.end()) qWarning("falta %ld %s", chave.first, chave.second.c_str());
            else if (it->second != linha)
                for (size_t i = 0; i < linha.size(); ++i)
                    if (!(it->second[i] == linha[i]))
                        qWarning("%ld %s campo %zu: %s -> %s", chave.first, chave.second.c_str(), i, linha[i].ComoTexto().c_str(),
                                 it->second[i].ComoTexto().c_str());
        }
        for (const auto& [chave, linha] : depois)
            if (!somado.count(chave)) qWarning("sobra %ld %s", chave.first, chave.second.c_str());
        // Equality of the whole maps covers the spoiled amounts, the removed row and any row the
        // run might have added.
        QVERIFY(depois == somado);
        QVERIFY(demo_->erros.registros.empty());
    }

    void BarraTerminaNoEncerramento() {
        Sessao& s = demo_->S();
        s.SomatoriaPendente = true;
        frmSomaSintetica janela(s);
        // Declared after the window, so it is destroyed first, while the window it points to still
        // exists, even when a failed check returns early.
        teste::FechaAoSair guarda{&janela};
        janela.exec();
        QVERIFY(janela.Executou());
        QVERIFY(!janela.EmExecucao());
        QCOMPARE(janela.Percentual(), 100);
        QCOMPARE(janela.TextoBarra(), QStringLiteral("Encerramento do Processo..."));
        QVERIFY(janela.Resultado() == ResultadoSomatoria::Concluida);
        // The session outlives this local window, so a progress pointer left in it would point to
        // a destroyed object.
        QVERIFY(s.BarraProgresso == nullptr);
    }

    void OutraEstacaoComAEmpresaAberta216EFechaSemMudarNada() {
        Sessao& s = demo_->S();
        DefineConta(s, "1", campos::Plano::SaldoInicial, 777.0);
        s.SomatoriaPendente = true;
        // Taken after the 777.0 is written: the refused run has to leave even this wrong amount as
        // it is.
        const Foto antes = Fotografa(s);
        auto outra = std::make_shared<db::Conexao>(s.Conexao->ArquivoSessao().parent_path());
        // A second connection over the same session folder plays the other station. It has to hold
        // the chart's file open before the window is asked for, and still hold it while the window
        // tries to run.
        auto banco = outra->AbreBanco(s.Fonte.BancoPlano->Caminho(), false);
        QVERIFY(!MostraFrmSomaSintetica(s, nullptr));
        QVERIFY(demo_->mensagens.Mostrou(216));
        QVERIFY(s.SomatoriaPendente);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(Fotografa(s) == antes);
        banco->Fecha();
    }

    void ResumoDosGruposMostraOkEFechaComAltF() {
        Sessao& s = demo_->S();
        // Equal amounts on both sides, 1000.0 and 1000.0, are what bring up "OK:" and "=" below,
        // whatever the demo had there.
        DefineConta(s, "1", campos::Plano::SaldoInicial, 1000.0);
        DefineConta(s, "2", campos::Plano::SaldoInicial, 1000.0);
        s.SomatoriaPendente = false;
        // Starts as true so that the last check shows the window cleared it, and not that it was
        // false all along.
        s.Confirmado = true;
        bool conferiu = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<frmResumoSaldos*>(w);
            QVERIFY(j);
            QCOMPARE(j->Atencao()->text(), QStringLiteral("OK:"));
            QCOMPARE(j->Sinal()->text(), QStringLiteral("="));
            QVERIFY(!j->Atencao()->isHidden() && !j->Sinal()->isHidden());
            QVERIFY(!j->Grade()->isEnabled());
            // Reached only when the checks above passed, since a failed one leaves just the
            // lambda. The test reads it after the window closes.
            conferiu = true;
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
        });
        MostraFrmResumoSaldos(s, nullptr);
        QVERIFY(conferiu);
        QVERIFY(!s.Confirmado);
    }
};

QTEST_MAIN(TesteFrmSomaSintetica)
#include "frm_soma_sintetica_test.moc"
