// The entry options dialog driven by clicks: the rules between the boxes, OK storing every box
// (disabled ones too), Cancel and the close box storing nothing, and the two callers' contexts.
#include "entries/ConfiguracaoUsuario.h"
#include "entries/ui/LanOpcionais.h"
#include "platform/Sessao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ledra;
using namespace ledra::ui;

class TesteLanOpcionais : public QObject {
    Q_OBJECT

    Sessao s_;

    static void Clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

private slots:
    void RegrasEOkGuardamTudo() {
        OpcoesFicha o;  // a new user's values: difference and "00.000" alone both allowed
        o.CopiaHistorico = false;
        o.DesativaReduzido = true;
        s_.Confirmado = true;
        LanOpcionais j(s_, o, {true, true, false});
        QVERIFY(!s_.Confirmado);  // load leaves nothing confirmed
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.Formato(5)->isChecked());
        QVERIFY(j.Caixa(10)->isChecked() && j.Caixa(10)->isEnabled());
        QVERIFY(!j.Vazio(0)->isEnabled());  // the copy choices follow box 3

        Clica(j.Caixa(2));  // difference off: "00.000" alone off and disabled
        QVERIFY(!j.Caixa(2)->isChecked());
        QVERIFY(!j.Caixa(10)->isChecked());
        QVERIFY(!j.Caixa(10)->isEnabled());
        Clica(j.Caixa(2));  // on again: enabled, still off
        QVERIFY(j.Caixa(10)->isEnabled());
        QVERIFY(!j.Caixa(10)->isChecked());
        Clica(j.Caixa(10));  // the next real click is not swallowed
        QVERIFY(j.Caixa(10)->isChecked());

        Clica(j.Caixa(9));  // account number off unticks the reduced code
        QVERIFY(j.Caixa(9)->isChecked());
        QVERIFY(!j.Caixa(8)->isChecked());
        Clica(j.Caixa(8));
        QVERIFY(j.Caixa(8)->isChecked());
        QVERIFY(!j.Caixa(9)->isChecked());

        Clica(j.Caixa(3));
        QVERIFY(j.Vazio(1)->isEnabled());
        Clica(j.Vazio(1));
        Clica(j.Formato(1));
        Clica(j.Caixa(0));  // posting on insert off
        Clica(j.BotaoOk());
        QVERIFY(s_.Confirmado);
        QVERIFY(!j.isVisible());
        QCOMPARE(o.FormatoTexto, 1);
        QVERIFY(!o.ContabilizaInsercao);
        QVERIFY(o.PermiteDiferenca);
        QVERIFY(o.SoCentroZero);
        QVERIFY(o.CopiaHistorico);
        QVERIFY(!o.CopiaSoVazio);
        QVERIFY(o.DesativaReduzido);
        QVERIFY(!o.DesativaConta);
    }

    void CancelarEFecharNaoGuardam() {
        for (int modo = 0; modo < 2; ++modo) {
            OpcoesFicha o;
            const OpcoesFicha antes = o;
            s_.Confirmado = true;
            LanOpcionais j(s_, o, {true, true, false});
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            Clica(j.Caixa(4));
            Clica(j.Caixa(2));
            Clica(j.Formato(0));
            if (modo == 0)
                Clica(j.BotaoCancelar());
            else
                j.close();
            QVERIFY(!s_.Confirmado);
            QVERIFY(o == antes);
        }
    }

    void ContextosDesativamCaixas() {
        OpcoesFicha o;
        LanOpcionais rascunho(s_, o, {false, true, false});
        for (int i : {0, 1, 8, 9}) QVERIFY(!rascunho.Caixa(i)->isEnabled());
        QCOMPARE(rascunho.Caixa(7)->text(), QStringLiteral("Reduzido - cont&a"));
        QVERIFY(rascunho.Caixa(4)->isEnabled());

        LanOpcionais editando(s_, o, {true, false, false});
        QVERIFY(!editando.FrameDesativar()->isEnabled());
        for (int i = 4; i <= 9; ++i) QVERIFY(!editando.Caixa(i)->isEnabled());
        QVERIFY(editando.Caixa(0)->isEnabled());

        LanOpcionais ambos(s_, o, {true, true, true});
        QVERIFY(!ambos.Caixa(1)->isEnabled());
        QVERIFY(ambos.Caixa(4)->isEnabled());

        // Stored inconsistent values: box 2 off keeps box 10 disabled; both account boxes on
        // leave only the account number switched off.
        o.PermiteDiferenca = false;
        o.SoCentroZero = true;
        o.DesativaReduzido = o.DesativaConta = true;
        LanOpcionais lido(s_, o, {true, true, false});
        QVERIFY(!lido.Caixa(10)->isEnabled());
        QVERIFY(lido.Caixa(9)->isChecked());
        QVERIFY(!lido.Caixa(8)->isChecked());
    }
};

QTEST_MAIN(TesteLanOpcionais)
#include "lan_opcionais_test.moc"
