// The reassignment dialog on the demo data root, driven as a person would: a posted entry whose
// debit side is on "00.000" alone is shown with only that side enabled; a centre typed without
// its dot is normalised, Ok moves the split and the entry stays posted.
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/RedefinicaoCentro00.h"
#include "registry/ui/frmCentro00.h"
#include "support/SessaoDemoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteFrmCentro00 : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // A posted entry whose debit side has one split row on a real centre, and that centre; the
    // account also has its "00.000" row.
    bool Escolhe(long& registro, long& conta, std::string& centro) {
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        db::Tabela& l = *S().Fonte.TabLancamentos;
        db::Tabela& saldos = *S().Fonte.TabSaldosCentro;
        std::map<long, std::vector<std::string>> debitos;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
                debitos[c.Campo(campos::CentrosLan::Lancamento).ComoLong()].push_back(
                    c.Campo(campos::CentrosLan::Centro).ComoTexto());
        for (const auto& [r, centros] : debitos) {
            if (centros.size() != 1 || centros[0] == "00.000") continue;
            l.Index("PrimaryKey");
            l.Seek("=", {db::Valor(r)});
            if (l.NoMatch() || l.Campo("Contabilizado").ComoTexto() != "S") continue;
            const long a = l.Campo(campos::Lancamentos::Debite).ComoLong();
            saldos.Index("PrimaryKey");
            saldos.Seek("=", {db::Valor(a), db::Valor("00.000")});
            if (saldos.NoMatch()) continue;
            registro = r;
            conta = a;
            centro = centros[0];
            return true;
        }
        return false;
    }
    void MudaCentro(long registro, const std::string& de, const std::string& para) {
        db::Tabela& l = *S().Fonte.TabLancamentos;
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(registro)});
        QVERIFY(ContabilizaLancamento(S(), false));
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(registro), db::Valor("D"), db::Valor(de)});
        QVERIFY(!c.NoMatch());
        c.Edit();
        c.Define(campos::CentrosLan::Centro, db::Valor(para));
        c.Update();
        l.Seek("=", {db::Valor(registro)});
        QVERIFY(ContabilizaLancamento(S(), true));
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() { demo_.reset(); }

    void OkLevaOLadoAoCentroDigitado() {
        long registro = 0, conta = 0;
        std::string centro;
        QVERIFY(Escolhe(registro, conta, centro));
        MudaCentro(registro, centro, "00.000");
        QCOMPARE(ClassificaLadosCentro00(S(), registro) & 1, 1);
        size_t posicionado = 99;
        frmCentro00 janela(S(), {registro}, [&](size_t i) { posicionado = i; });
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QTRY_COMPARE(janela.RegistroMostrado(), registro);
        QCOMPARE(posicionado, size_t(0));
        QVERIFY(janela.CaixaCentro(0)->isEnabled());
        QCOMPARE(janela.CaixaCentro(0)->text(), QStringLiteral("00.000"));
        // Typed without its dot, as people do.
        QString digitado = QString::fromStdString(centro);
        digitado.remove('.');
        janela.CaixaCentro(0)->setFocus();
        janela.CaixaCentro(0)->selectAll();
        QTest::keyClicks(janela.CaixaCentro(0), digitado);
        QTest::keyClick(janela.CaixaCentro(0), Qt::Key_Return);
        QCOMPARE(janela.CaixaCentro(0)->text(), QString::fromStdString(centro));
        if (janela.CaixaCentro(1)->isEnabled()) janela.CaixaCentro(1)->setText(QString::fromStdString(centro));
        demo_->mensagens.respostaPadrao = RespostaSim;
        QTest::mouseClick(janela.BotaoOk(), Qt::LeftButton);
        QTRY_VERIFY(!janela.isVisible());
        QCOMPARE(ClassificaLadosCentro00(S(), registro) & 1, 0);
        db::Tabela& l = *S().Fonte.TabLancamentos;
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(registro)});
        QCOMPARE(l.Campo("Contabilizado").ComoTexto(), std::string("S"));
    }
};

QTEST_MAIN(TesteFrmCentro00)
#include "frm_centro00_test.moc"
