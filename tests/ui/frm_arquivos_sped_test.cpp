// The merge and FCONT windows: a destination that is an origin under another spelling of its path
// is refused and nothing is written; a merge run fills the progress frame and OK brings the input
// back; the FCONT period options enable their boxes and the value boxes show what was typed.
#include "platform/Sessao.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/FrmAgrupaSped.h"
#include "taxfiles/ui/FrmFCONT.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ledra;
using namespace ledra::ui;
namespace fs = std::filesystem;

// Drives both windows with simulated keys and clicks, on small files that each test writes under
// the demo session's root. A test types the paths into the numbered name boxes, clicks the process
// button and reads the outcome from the recorded messages, the disk, and the two frames, Quadro0
// with the input and Quadro1 with the progress. Each test gets a new session, so its message
// record starts afresh. The record is emptied before a click that should be refused, so that only
// this click's messages are counted.
class TesteArquivosSped : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

    // Selecting everything first makes the keys replace the old text: this is how box 5 goes from
    // the refused path to a new one within one test.
    static void Digita(QLineEdit* e, const QString& t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    // Binary mode keeps the \r\n of the records as given, where text mode on Windows would write
    // an extra \r. The stream closes on return, so the window finds the whole file.
    static void Grava(const fs::path& p, const std::string& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    fs::path Pasta() { return demo_->raiz; }
    // A whole ECD of the period, its blocks empty.
    static std::string Ecd(const std::string& inicio, const std::string& fim) {
        // The closing counts agree with the lines: blocks 0, I, J and 9 have 3, 2, 2 and 3 lines,
        // 10 in all, as 9999 says. A line added here needs its block's count and the total raised
        // too.
        return "|0000|LECD|" + inicio + "|" + fim +
               "|X|12345678000195|\r\n|0001|0|\r\n|0990|3|\r\n|I001|1|\r\n|I990|2|\r\n|J001|1|\r\n|J990|2|\r\n"
               "|9001|0|\r\n|9990|3|\r\n|9999|10|\r\n";
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(12, 20); }
    void cleanup() { demo_.reset(); }

    void AgrupaRecusaDestinoIgualEAgrupa() {
        const fs::path a = Pasta() / "Um.Txt", b = Pasta() / "Dois.Txt";
        Grava(a, Ecd("01012025", "30062025"));
        Grava(b, Ecd("01072025", "31122025"));
        FrmAgrupaSped j(demo_->S());
        // Declared after the window, so it is destroyed first, while the window it points to still
        // exists.
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Agrupador de Arquivos TXT do SPED"));
        Digita(j.Nome(1), QString::fromStdString(a.string()));
        Digita(j.Nome(2), QString::fromStdString(b.string()));
        // origin 2 through a detour in its path
        const fs::path outra = Pasta() / "." / "x" / ".." / "Dois.Txt";
        // As strings the two paths differ; they meet only once "." and "x/.." are folded. The test
        // itself creates no folder x.
        Digita(j.Nome(5), QString::fromStdString(outra.string()));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Processar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.chamadas.size() == 1);
        QCOMPARE(demo_->mensagens.chamadas[0].texto, std::string("Arquivo Destino => MESMO NOME do Arquivo Origem 2"));
        QVERIFY(!j.Quadro1()->isVisible());
        std::ifstream in(b, std::ios::binary);
        // rfind from position 0 can match only at the very start, so this holds while origin 2
        // still opens with its own header and period.
        QVERIFY(std::string(std::istreambuf_iterator<char>(in), {}).rfind("|0000|LECD|01072025", 0) == 0);

        const fs::path destino = Pasta() / "Agrupado.Txt";
        Digita(j.Nome(5), QString::fromStdString(destino.string()));
        QTest::mouseClick(j.Processar(), Qt::LeftButton);
        QVERIFY(fs::exists(destino));
        QVERIFY(j.Quadro1()->isVisible());
        QCOMPARE(j.Titulo()->text(), QStringLiteral("Arquivos Agrupados"));
        // Ten is the number of lines Ecd gives each of the two origins.
        QCOMPARE(j.Contador(1)->text(), QStringLiteral("10"));
        QVERIFY(j.Ok()->isVisible());
        QVERIFY(!j.Quadro0()->isEnabled());
        QTest::mouseClick(j.Ok(), Qt::LeftButton);
        QVERIFY(!j.Quadro1()->isVisible());
        QVERIFY(j.Quadro0()->isEnabled());
    }

    void AgrupaRecusaOrigemCortada() {
        const fs::path a = Pasta() / "Um.Txt", b = Pasta() / "Dois.Txt", destino = Pasta() / "Agrupado.Txt";
        Grava(a, Ecd("01012025", "30062025"));
        const std::string inteiro = Ecd("01072025", "31122025");
        // The cut keeps "|J0" as the last bytes, so the file has neither a final line break nor
        // its 9999 record.
        Grava(b, inteiro.substr(0, inteiro.find("|J001|") + 3));  // cut in the middle of a line
        FrmAgrupaSped j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        Digita(j.Nome(1), QString::fromStdString(a.string()));
        Digita(j.Nome(2), QString::fromStdString(b.string()));
        Digita(j.Nome(5), QString::fromStdString(destino.string()));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Processar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5316});
        // The message carries the path of the broken origin, box 2, and not that of the whole one
        // in box 1.
        QCOMPARE(demo_->mensagens.chamadas[0].textos.at(0), b.string());
        QVERIFY(!fs::exists(destino));
        QVERIFY(!j.Quadro1()->isVisible());
        QVERIFY(j.Quadro0()->isEnabled());
    }

    void FcontRecusaDestinoIgualEOpcoes() {
        const fs::path a = Pasta() / "Ecd.Txt";
        Grava(a, "|0000|LECD|01012025|31122025|X|12345678000195|\r\n");
        FrmFCONT j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        Digita(j.Nome(1), QString::fromStdString(a.string()));
        Digita(j.Nome(2), QString::fromStdString((Pasta() / "x" / ".." / "Ecd.Txt").string()));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Processar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.chamadas.size() == 1);
        QCOMPARE(demo_->mensagens.chamadas[0].texto, std::string("Arquivo Destino => MESMO NOME do Arquivo Origem 1"));
        QVERIFY(!j.Quadro1()->isVisible());

        // quarterly: T01 and the value and C/D boxes of the other quarters, not their codes
        QVERIFY(!j.M30(5)->isEnabled());
        QTest::mouseClick(j.Apuracao(2), Qt::LeftButton);
        QCOMPARE(j.M30(1)->text(), QStringLiteral("T01"));
        // The boxes go in threes: 1 to 3 are a quarter's code, value and C/D, and 4 to 6 the next
        // quarter's. So 5 and 6 open while code box 4 stays shut.
        QVERIFY(j.M30(5)->isEnabled() && j.M30(6)->isEnabled() && !j.M30(4)->isEnabled());
        QVERIFY(j.Trimestre(1)->isEnabled());
        Digita(j.M30(2), QStringLiteral("-1500,5"));
        Digita(j.M30(3), QStringLiteral("x"));
        // Moving the focus on makes box 3 a box that was left, as box 2 was when box 3 was typed
        // in. "-1500,5" then shows without its sign, grouped and with two decimals, and "x" has
        // become C.
        j.M30(5)->setFocus();
        QCOMPARE(j.M30(2)->text(), QStringLiteral("1.500,50"));
        QCOMPARE(j.M30(3)->text(), QStringLiteral("C"));
        QTest::mouseClick(j.Apuracao(1), Qt::LeftButton);
        QCOMPARE(j.M30(1)->text(), QStringLiteral("A00"));
        QVERIFY(!j.M30(5)->isEnabled());
    }
};

QTEST_MAIN(TesteArquivosSped)
#include "frm_arquivos_sped_test.moc"
