// The question's rule (RegraDaPergunta) by the window system's times of its keys, set here: the
// reading pause counts from the moment the question was shown and activated as well as from the
// key before. On a window system the box's moment is its own (asked of the server as it is
// activated), and a box a window manager brings up late comes long after the last key; offscreen
// the two moments coincide, so the window tests cannot tell the halves apart: here the box is
// shown later than the key before.
#include "platform/ui/RegraDaPergunta.h"

#include <QTest>

using namespace ledra::ui;

namespace {

using Destino = RegraDaPergunta::Destino;

TeclaNaPergunta Letra(char c) {
    TeclaNaPergunta d;
    d.classe = TeclaNaPergunta::Texto;
    d.letra = static_cast<char32_t>(c);
    d.id = static_cast<quint32>(c);
    return d;
}

}  // namespace

Q_DECLARE_METATYPE(RegraDaPergunta::Destino)

class TesteRegraDaPergunta : public QObject {
    Q_OBJECT

private slots:
    // A button's letter ("N") typed `depoisDaCaixa` ms after the box was shown, which came
    // `caixaDepois` ms after the key before; nothing typed on.
    void PausaDesdeACaixaEDesdeATeclaAnterior_data() {
        QTest::addColumn<unsigned>("caixaDepois");
        QTest::addColumn<unsigned>("depoisDaCaixa");
        QTest::addColumn<RegraDaPergunta::Destino>("destino");
        // the box a second after the last key, the letter 200 ms after the box: not read yet, though
        // 1.2 s after the key before
        QTest::newRow("caixa tardia, letra 200 ms depois dela") << 1000u << 200u << Destino::Guardada;
        QTest::newRow("caixa tardia, letra 800 ms depois dela") << 1000u << 800u << Destino::Caixa;
        // the box at once, the letter 500 ms after it: within the pause after the key before
        QTest::newRow("caixa logo, letra 500 ms depois") << 0u << 500u << Destino::Guardada;
        QTest::newRow("caixa logo, letra 800 ms depois") << 0u << 800u << Destino::Caixa;
    }
    void PausaDesdeACaixaEDesdeATeclaAnterior() {
        QFETCH(unsigned, caixaDepois);
        QFETCH(unsigned, depoisDaCaixa);
        QFETCH(RegraDaPergunta::Destino, destino);
        const unsigned tecla = 50000;
        RegraDaPergunta r;
        r.MarcaTecla(tecla);
        r.Comeca(tecla + caixaDepois, false);
        const auto d = r.Decide(Letra('N'), RegraDaPergunta::Vez::Pressao, tecla + caixaDepois + depoisDaCaixa, true, true);
        QCOMPARE(d.destino, destino);
    }

    // The moment learnt later (the server's answer): until it comes every key is taken as typed
    // before the question; once known it counts as above.
    void MomentoAprendidoDepois() {
        RegraDaPergunta r;
        r.MarcaTecla(50000);
        r.Comeca(0, true);
        QCOMPARE(r.Decide(Letra('X'), RegraDaPergunta::Vez::Pressao, 50900, false, true).destino, Destino::Retida);
        r.Desde(51000);
        // 1.2 s after the key before, 200 ms after the box: typed on (keys typed on held already)
        QCOMPARE(r.Decide(Letra('N'), RegraDaPergunta::Vez::Pressao, 51200, true, true).destino, Destino::Retida);
        // a reading time after both: kept aside, waiting for the silence after it
        QCOMPARE(r.Decide(Letra('N'), RegraDaPergunta::Vez::Pressao, 52000, true, true).destino, Destino::Guardada);
        QVERIFY(r.AguardaSilencio());
        QVERIFY(!r.Silencio(53400));
        QVERIFY(r.Silencio(53500));
    }
};

QTEST_GUILESS_MAIN(TesteRegraDaPergunta)
#include "regra_da_pergunta_test.moc"
