// The reassignment dialog on the demo data root, driven as a person would: a posted entry whose
// debit side is on "00.000" alone is shown with only that side enabled; a centre typed without
// its dot is normalised, Ok moves the split and the entry stays posted; "Ok+Próximo" by its key
// with the next entry's centre typed at once stores each entry on the centre typed for it.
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

#include <algorithm>
#include <map>
#include <vector>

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
        const auto escolhidos = Escolhidos(1);
        if (escolhidos.empty()) return false;
        registro = escolhidos[0].registro;
        conta = escolhidos[0].conta;
        centro = escolhidos[0].centro;
        return true;
    }
    struct Escolhido {
        long registro = 0, conta = 0;
        std::string centro;
    };
    // Up to `n` such entries, in entry order.
    std::vector<Escolhido> Escolhidos(size_t n) {
        std::vector<Escolhido> r;
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        db::Tabela& l = *S().Fonte.TabLancamentos;
        db::Tabela& saldos = *S().Fonte.TabSaldosCentro;
        std::map<long, std::vector<std::string>> debitos;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
                debitos[c.Campo(campos::CentrosLan::Lancamento).ComoLong()].push_back(
                    c.Campo(campos::CentrosLan::Centro).ComoTexto());
        for (const auto& [registro, centros] : debitos) {
            if (r.size() >= n) break;
            if (centros.size() != 1 || centros[0] == "00.000") continue;
            l.Index("PrimaryKey");
            l.Seek("=", {db::Valor(registro)});
            if (l.NoMatch() || l.Campo("Contabilizado").ComoTexto() != "S") continue;
            const long a = l.Campo(campos::Lancamentos::Debite).ComoLong();
            saldos.Index("PrimaryKey");
            saldos.Seek("=", {db::Valor(a), db::Valor("00.000")});
            if (saldos.NoMatch()) continue;
            r.push_back({registro, a, centros[0]});
        }
        return r;
    }
    // The centres of the debit side's split of `registro`.
    std::vector<std::string> CentrosDebito(long registro) {
        std::vector<std::string> r;
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro &&
                c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
                r.push_back(c.Campo(campos::CentrosLan::Centro).ComoTexto());
        return r;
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

    // Alt+X and the next entry's centre typed at once, as a fast typist does: the button acts a
    // moment after its key, and the centre box of the entry being stored still has the keys
    // meanwhile (its length limit swallowing what does not fit). What is typed after the key
    // belongs to the next entry: each entry is stored on the centre typed for it.
    void OkProximoComOSeguinteDigitadoDeUmaVez() {
        const auto escolhidos = Escolhidos(2);
        QCOMPARE(escolhidos.size(), size_t(2));
        for (const auto& e : escolhidos) MudaCentro(e.registro, e.centro, "00.000");
        frmCentro00 janela(S(), {escolhidos[0].registro, escolhidos[1].registro}, [](size_t) {});
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTRY_COMPARE(janela.RegistroMostrado(), escolhidos[0].registro);
        QLineEdit* caixa = janela.CaixaCentro(0);
        QTRY_VERIFY(caixa->hasFocus());
        caixa->selectAll();
        auto semPonto = [](std::string c) {
            c.erase(std::remove(c.begin(), c.end(), '.'), c.end());
            return QString::fromStdString(c);
        };
        demo_->mensagens.respostaPadrao = RespostaSim;
        QTest::keyClicks(caixa, semPonto(escolhidos[0].centro));
        QTest::keyClick(caixa, Qt::Key_X, Qt::AltModifier);
        QTest::keyClicks(caixa, semPonto(escolhidos[1].centro));
        QTRY_COMPARE(janela.RegistroMostrado(), escolhidos[1].registro);
        QTRY_COMPARE(janela.CaixaCentro(0)->text(), semPonto(escolhidos[1].centro));
        QCOMPARE(CentrosDebito(escolhidos[0].registro), std::vector<std::string>{escolhidos[0].centro});
        // and stored so
        QTest::keyClick(janela.CaixaCentro(0), Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!janela.isVisible());
        QCOMPARE(CentrosDebito(escolhidos[1].registro), std::vector<std::string>{escolhidos[1].centro});
        QVERIFY(!demo_->mensagens.Mostrou(1338));
    }
};

QTEST_MAIN(TesteFrmCentro00)
#include "frm_centro00_test.moc"
