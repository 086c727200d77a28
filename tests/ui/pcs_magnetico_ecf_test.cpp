// The ECF window on the demo company: every setting chosen on screen is saved in
// "MagneticoECF.Txt" and read back by a new window; the boxes' checks when they are left; a run
// writes the file.
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/Ecf.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/TabelasAuxiliares.h"
#include "shell/ui/SelectVts.h"
#include "taxfiles/ui/pcsMagnetico_ECF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

using namespace ledra;
using namespace ledra::ui;

// The text of the keys a widget receives (delivered keys included).
class TeclasRecebidas : public QObject {
public:
    explicit TeclasRecebidas(QWidget* w) { w->installEventFilter(this); }
    QString texto;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) texto += static_cast<QKeyEvent*>(e)->text();
        return false;
    }
};

class TesteEcf : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;

    static void Digita(QLineEdit* e, const QString& t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }

    // The file run by the window's "Executar" over no earlier file: the run ends with 5566 (the
    // file written, the demo's accounts not related to the referential chart), and `r0030` gets
    // the file's 0030 line.
    void Executa0030(pcsMagnetico_ECF& j, std::string& r0030) {
        const auto arquivo = CaminhoArquivoEcf(demo_->S());
        std::filesystem::remove(arquivo);
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        std::string numeros;
        for (int n : demo_->mensagens.Numeros()) numeros += std::to_string(n) + " ";
        QVERIFY2(demo_->mensagens.Mostrou(kMensagemEcfSemReferencial), numeros.c_str());
        std::ifstream f(arquivo, std::ios::binary);
        std::string linha;
        while (std::getline(f, linha))
            if (linha.rfind("|0030|", 0) == 0) r0030 = linha;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(12, 60);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    // J0930's CPF refused as it is left by Tab (94), under real message boxes: the focus is back
    // in the CPF box once the box is answered, its text selected; the CPF typed again lands there
    // and "Qualificação" keeps its text.
    void CpfRecusadoTomaOFocoDeVolta() {
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        teste::CaixasRespondidas caixas(demo_->S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        for (int k = 0; k < j.Abas()->count(); ++k)
            if (j.Abas()->widget(k)->isAncestorOf(j.J930(1))) j.Abas()->setCurrentIndex(k);
        teste::CpfRecusadoTomaOFocoDeVolta(j.J930(1), j.J930(2), caixas);
    }

    // The two CPF boxes (the signatory's, tab "J0930-S", and the accountant's, tab "J0930-C") look
    // the same: each refusal names its box and tab, and the keys go back into that box, also when
    // the person left it by the other tab's access key (the refused box's tab is shown again).
    // Under real message boxes; the whole text of each refusal.
    void CpfRecusadoNomeiaACaixaEVoltaAEla_data() {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("saida");  // Tab, or the other tab's access key
        QTest::addColumn<QString>("texto");
        const QString invalido = QStringLiteral(" inválido: informe somente os dígitos, com o tamanho correto.");
        QTest::newRow("signatory, Tab") << 1 << QStringLiteral("111.444.777-36") << QStringLiteral("Tab")
                                        << QStringLiteral("CPF do Signatário (aba J0930-S) com dígito verificador "
                                                          "incorreto: 111.444.777-36\nO número correto seria 111.444.777-35.");
        QTest::newRow("signatory, Alt+C") << 1 << QStringLiteral("1234") << QStringLiteral("C")
                                          << QStringLiteral("CPF do Signatário (aba J0930-S)") + invalido;
        QTest::newRow("accountant, Tab") << 6 << QStringLiteral("1234") << QStringLiteral("Tab")
                                         << QStringLiteral("CPF do Contador (aba J0930-C)") + invalido;
        QTest::newRow("accountant, Alt+S") << 6 << QStringLiteral("111.444.777-36") << QStringLiteral("S")
                                           << QStringLiteral("CPF do Contador (aba J0930-C) com dígito verificador "
                                                             "incorreto: 111.444.777-36\nO número correto seria 111.444.777-35.");
        QTest::newRow("signatory's CNPJ, Alt+C") << 1 << QStringLiteral("12.345.678/0001") << QStringLiteral("C")
                                                 << QStringLiteral("CNPJ do Signatário (aba J0930-S)") + invalido;
    }
    void CpfRecusadoNomeiaACaixaEVoltaAEla() {
        QFETCH(int, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, saida);
        QFETCH(QString, texto);
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        teste::CaixasRespondidas caixas(demo_->S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QLineEdit* cpf = j.J930(caixa);
        int aba = -1;
        for (int k = 0; k < j.Abas()->count(); ++k)
            if (j.Abas()->widget(k)->isAncestorOf(cpf)) aba = k;
        QVERIFY(aba >= 0);
        j.Abas()->setCurrentIndex(aba);
        cpf->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cpf->hasFocus());
        cpf->selectAll();
        QTest::keyClicks(cpf, digitado);
        if (saida == QStringLiteral("Tab")) QTest::keyClick(cpf, Qt::Key_Tab);
        else QTest::keyClick(j.windowHandle(), saida.at(0).toLatin1(), Qt::AltModifier);  // the other tab
        QTRY_VERIFY(!caixas.textos.isEmpty());
        QTest::qWait(200);  // one refusal, not one more as the focus comes back
        QCOMPARE(caixas.textos, QStringList{texto});
        QTRY_VERIFY(cpf->hasFocus());
        QCOMPARE(j.Abas()->currentIndex(), aba);
        QCOMPARE(cpf->selectedText(), cpf->text());
        // the number typed again lands in the refused box
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("111.444.777-35"));
        QCOMPARE(cpf->text(), QStringLiteral("111.444.777-35"));
    }

    void PercentualRecusadoVoltaAoAnterior() {
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        for (int k = 0; k < j.Abas()->count(); ++k)
            if (j.Abas()->widget(k)->isAncestorOf(j.Texto(1))) j.Abas()->setCurrentIndex(k);
        Digita(j.Texto(1), QStringLiteral("12,5"));
        j.Texto(3)->setFocus();
        QCOMPARE(j.Texto(1)->text(), QStringLiteral("12,5"));
        demo_->mensagens.Limpa();
        Digita(j.Texto(1), QStringLiteral("100,5"));
        j.Texto(3)->setFocus();
        QVERIFY(demo_->mensagens.Mostrou(85));
        QCOMPARE(j.Texto(1)->text(), QStringLiteral("12,5"));
    }

    // The signatory boxes take the sizes of record 0930: typing stops there (the CPF or CNPJ at a
    // CNPJ's 14 digits), and a number that fails its check is told when the box is left.
    void TamanhosDo0930NasCaixas() {
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Abas()->setCurrentIndex(2);
        Digita(j.J930(0), QString(400, QLatin1Char('N')));
        QCOMPARE(j.J930(0)->text().size(), 100);
        Digita(j.J930(10), QString(206, QLatin1Char('e')));
        QCOMPARE(j.J930(10)->text().size(), 60);
        Digita(j.J930(11), QStringLiteral("11987654321000000"));
        QCOMPARE(j.J930(11)->text().size(), 15);
        demo_->mensagens.Limpa();
        Digita(j.J930(1), QString(24, QLatin1Char('1')));
        QCOMPARE(j.J930(1)->text(), QString(14, QLatin1Char('1')));
        j.J930(0)->setFocus();
        QVERIFY(demo_->mensagens.Mostrou(94));
        QCOMPARE(j.J930(1)->text(), QString(14, QLatin1Char('1')));
        Digita(j.J930(1), QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(j.J930(1)->text(), QStringLiteral("12.345.678/0001-95"));
        Digita(j.J930(1), QStringLiteral("123.456.789-09"));
        j.J930(0)->setFocus();
        QCOMPARE(j.J930(1)->text(), QStringLiteral("12345678909"));
    }

    // A CPF typed with a digit too many is told when the box is left and stays as typed; the run
    // then refuses it, naming the box, before it asks anything, and writes no file.
    void CpfRecusadoNaoGeraArquivo() {
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Abas()->setCurrentIndex(2);
        demo_->mensagens.Limpa();
        Digita(j.J930(1), QStringLiteral("529.982.247-251"));
        j.J930(0)->setFocus();
        QVERIFY(demo_->mensagens.Mostrou(86));
        QCOMPARE(j.J930(1)->text(), QStringLiteral("529982247251"));
        const auto arquivo = CaminhoArquivoEcf(demo_->S());
        std::filesystem::remove(arquivo);
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5416});
        QCOMPARE(demo_->mensagens.chamadas[0].textos.at(0),
                 MontaTextoMensagem(5314, "J0930-S", "CPF:") + " (529982247251)");
        QVERIFY(!std::filesystem::exists(arquivo));
        QVERIFY(j.Executar()->isEnabled());
    }

    // The municipality and the legal nature typed beside their pickers, as a new user types them
    // (the code without its marks, or with them): on Tab the box takes the table's form of the
    // same code and its description, with no message; a code the table lacks is told (5560) and
    // the box gets back the code it had, with its description; a box emptied stays empty. The
    // run writes 0030 with the codes as digits.
    void MunicipioENaturezaDigitadosSemMarcas() {
        QVERIFY(demo_->ContabilizaMesAtual());
        QVERIFY(demo_->ApuraExercicio());
        InstalaTabelasReferencia(demo_->S());  // the pickers' tables, as the start-up installs them
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Lista(1)->setCurrentIndex(1);  // "A = Anual": the year closed once
        j.Abas()->setCurrentIndex(4);
        auto digitaETab = [&](int quadro, const QString& texto) {
            demo_->mensagens.Limpa();
            Digita(j.Codigo(quadro), texto);
            if (texto.isEmpty()) QTest::keyClick(j.Codigo(quadro), Qt::Key_Delete);
            QCOMPARE(j.Codigo(quadro)->text(), texto);  // the box takes what is typed
            QTest::keyClick(j.Codigo(quadro), Qt::Key_Tab);
        };
        struct Caso {
            int quadro;
            const char *digitado, *codigo, *descricao;
        };
        for (const Caso& k : {Caso{0, "3509502", "35-09502", "Campinas"}, Caso{1, "2054", "205-4", "Sociedade Anônima Fechada"},
                              Caso{1, "206-2", "206-2", "Sociedade Empresária Limitada"}}) {
            digitaETab(k.quadro, QString::fromUtf8(k.digitado));
            QVERIFY(demo_->mensagens.chamadas.empty());
            QCOMPARE(j.Codigo(k.quadro)->text(), QString::fromUtf8(k.codigo));
            QCOMPARE(j.DescricaoCodigo(k.quadro)->text(), QString::fromUtf8(k.descricao));
        }
        for (const char* fora : {"9999999", "35095", "Campinas"}) {
            digitaETab(0, QString::fromUtf8(fora));
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5560});
            QCOMPARE(demo_->mensagens.chamadas[0].textos.at(0), std::string(fora));
            QCOMPARE(demo_->mensagens.chamadas[0].textos.at(1), std::string("municípios"));
            QCOMPARE(j.Codigo(0)->text(), QStringLiteral("35-09502"));
            QCOMPARE(j.DescricaoCodigo(0)->text(), QStringLiteral("Campinas"));
        }
        digitaETab(1, QString());
        QVERIFY(demo_->mensagens.chamadas.empty());
        QVERIFY(j.Codigo(1)->text().isEmpty());
        QVERIFY(j.DescricaoCodigo(1)->text().isEmpty());
        digitaETab(1, QStringLiteral("2062"));

        std::string r0030;
        Executa0030(j, r0030);
        QVERIFY2(r0030.rfind("|0030|2062|", 0) == 0, r0030.c_str());
        QVERIFY2(r0030.find("|SP|3509502|") != std::string::npos, r0030.c_str());
        const ConfiguracaoEcf c = LeConfiguracaoEcf(demo_->S());
        QCOMPARE(c.CodigoMunicipio[0], std::string("35-09502"));
        QCOMPARE(c.DescricaoMunicipio[1], std::string("Sociedade Empresária Limitada"));
    }

    // The activity code is typed beside the picker, whose table is a short selection: a code the
    // table lacks, typed with its marks, is kept in the picker's form and written in 0030 as seven
    // digits; a code of another form is told when the box is left and the box gets back its code.
    void CnaeDigitadoForaDaTabela() {
        QVERIFY(demo_->ContabilizaMesAtual());
        QVERIFY(demo_->ApuraExercicio());
        InstalaTabelasReferencia(demo_->S());  // the picker's tables, as the start-up installs them
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Lista(1)->setCurrentIndex(1);  // "A = Anual": the year closed once
        j.Abas()->setCurrentIndex(4);
        QCOMPARE(j.Codigo(2)->text(), QStringLiteral("4649499"));
        QVERIFY(!j.DescricaoCodigo(2)->text().isEmpty());
        // entering and leaving the box changes nothing but the code's form
        j.Codigo(2)->setFocus();
        j.Scp()->setFocus();
        QCOMPARE(j.Codigo(2)->text(), QStringLiteral("4649-4/99"));
        QVERIFY(!j.DescricaoCodigo(2)->text().isEmpty());
        demo_->mensagens.Limpa();
        Digita(j.Codigo(2), QStringLiteral("4721-1/02"));
        j.Scp()->setFocus();
        QVERIFY(demo_->mensagens.chamadas.empty());
        QCOMPARE(j.Codigo(2)->text(), QStringLiteral("4721-1/02"));
        QVERIFY(j.DescricaoCodigo(2)->text().isEmpty());
        for (const char* errado : {"4721-1/0", "47211020", "4721-1/0A"}) {
            demo_->mensagens.Limpa();
            Digita(j.Codigo(2), QString::fromLatin1(errado));
            j.Scp()->setFocus();
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5362});
            QCOMPARE(j.Codigo(2)->text(), QStringLiteral("4721-1/02"));
        }
        // a code picked from the table (F3) keeps its description when the box is left
        teste::QuandoModal([](QWidget* w) {
            auto* vts = qobject_cast<SelectVts*>(w);
            QVERIFY(vts);
            QTest::keyClick(vts->Grade()->Visao(), Qt::Key_Up);
            QTest::keyClick(vts->Grade()->Visao(), Qt::Key_Return);
        });
        demo_->mensagens.Limpa();
        Digita(j.Codigo(2), QStringLiteral("0111302"));
        j.Scp()->setFocus();
        QCOMPARE(j.Codigo(2)->text(), QStringLiteral("0111-3/02"));
        j.Codigo(2)->setFocus();
        QTest::keyClick(j.Codigo(2), Qt::Key_F3);
        j.activateWindow();  // back from the picker, as the window manager gives it
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QVERIFY(j.Codigo(2)->hasFocus());
        QCOMPARE(j.Codigo(2)->text(), QStringLiteral("0111-3/01"));
        QCOMPARE(j.DescricaoCodigo(2)->text(), QStringLiteral("Cultivo de arroz"));
        QVERIFY(demo_->mensagens.chamadas.empty());
        j.Scp()->setFocus();
        QCOMPARE(j.DescricaoCodigo(2)->text(), QStringLiteral("Cultivo de arroz"));
        Digita(j.Codigo(2), QStringLiteral("4721-1/02"));
        j.Scp()->setFocus();
        QVERIFY(j.DescricaoCodigo(2)->text().isEmpty());

        std::string r0030;
        Executa0030(j, r0030);
        QVERIFY2(r0030.rfind("|0030|2062|4721102|", 0) == 0, r0030.c_str());
        QCOMPARE(LeConfiguracaoEcf(demo_->S()).CodigoMunicipio[2], std::string("4721-1/02"));
    }

    // Started with Alt+E while the box of the SCP count holds the focus (the access key takes no
    // focus from it): the box's own check runs first, as leaving it would have run it, and 0020
    // carries the count as three digits.
    void ExecutarComOFocoNaQuantidadeDeScp() {
        QVERIFY(demo_->ContabilizaMesAtual());
        QVERIFY(demo_->ApuraExercicio());
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Lista(1)->setCurrentIndex(1);  // "A = Anual": the year closed once
        j.Situacao(2)->setCurrentIndex(1);  // "1 = ECF de Participante de SCP"
        j.Abas()->setCurrentIndex(4);
        Digita(j.Scp(), QStringLiteral("11222333000181"));
        j.Abas()->setCurrentIndex(1);
        Digita(j.Texto(3), QStringLiteral("2"));
        QVERIFY(j.Texto(3)->hasFocus());
        const auto arquivo = CaminhoArquivoEcf(demo_->S());
        std::filesystem::remove(arquivo);
        demo_->mensagens.Limpa();
        // the access key presses the button as a click a moment later
        QTest::keyClick(j.Texto(3), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!demo_->mensagens.chamadas.empty(), 20000);
        std::string numeros;
        for (int n : demo_->mensagens.Numeros()) numeros += std::to_string(n) + " ";
        // the demo relates none of its accounts to the referential chart: the file is written, and says so
        QVERIFY2(demo_->mensagens.Mostrou(kMensagemEcfSemReferencial), numeros.c_str());
        QCOMPARE(j.Texto(3)->text(), QStringLiteral("002"));
        std::ifstream f(arquivo, std::ios::binary);
        std::string linha, scp;
        while (std::getline(f, linha))
            if (linha.rfind("|0020|", 0) == 0) scp = linha;
        QVERIFY2(scp.rfind("|0020|1|002|", 0) == 0, scp.c_str());
    }

    void ConfiguracoesIdaEVoltaEExecucao() {
        std::filesystem::remove(CaminhoConfiguracaoEcf(demo_->S()));
        {
            pcsMagnetico_ECF j(demo_->S());
            teste::FechaAoSair guarda{&j};
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QCOMPARE(j.windowTitle(), QStringLiteral("Escrituração Contábil Fiscal - ECF"));
            QVERIFY(j.Arquivo()->text().endsWith(QStringLiteral("MagECF-") + QString::number(demo_->Ano()) + ".Txt"));
            QVERIFY(j.Aliquota(1)->isChecked());
            QCOMPARE(j.Texto(3)->text(), QStringLiteral("000"));
            for (int i = 0; i < 20; ++i) j.Lista(i)->setCurrentIndex(j.Lista(i)->count() - 1 - (i % 2));
            for (int i = 0; i < 3; ++i) j.Situacao(i)->setCurrentIndex(j.Situacao(i)->count() - 1);
            for (int i = 0; i < 4; ++i) j.Opcao1(i)->setChecked(i != 1);
            for (int i = 1; i <= 30; ++i) j.Opcao2(i)->setChecked(i % 3 == 0);
            j.Abas()->setCurrentIndex(1);
            QTest::mouseClick(j.Aliquota(3), Qt::LeftButton);
            Digita(j.Texto(3), QStringLiteral("5"));
            j.Abas()->setCurrentIndex(2);
            for (int i = 0; i < 20; ++i)
                if (i != 1 && i != 6 && i != 14 && i != 19) Digita(j.J930(i), QStringLiteral("t%1-x").arg(i));
            Digita(j.J930(14), QStringLiteral("31/12/2026"));
            Digita(j.J930(1), QStringLiteral("123.456.789-09"));  // the run refuses an empty CPF
            Digita(j.J930(6), QStringLiteral("98765432100"));
            j.J930(0)->setFocus();
            QCOMPARE(j.Texto(3)->text(), QStringLiteral("005"));
            QCOMPARE(j.J930(11)->text(), QStringLiteral("T11X"));
            QCOMPARE(j.J930(14)->text(), QStringLiteral("31122026"));
            j.Abas()->setCurrentIndex(4);
            const char* const codigos[] = {"3550308", "20625", "4712100"};
            for (int i = 0; i < 3; ++i) {
                j.Codigo(i)->setText(codigos[i]);
                j.DescricaoCodigo(i)->setText(QStringLiteral("DESCRIÇÃO %1").arg(i));
            }
            Digita(j.Scp(), QStringLiteral("ab.c-1"));
            j.ListaCaixa()->setText(QStringLiteral("/tmp/contas caixa.Txt"));
            QTest::mouseClick(j.Salvar(), Qt::LeftButton);
            QCOMPARE(j.Scp()->text(), QStringLiteral("ABC1"));
        }
        ConfiguracaoEcf lida = LeConfiguracaoEcf(demo_->S());
        {
            pcsMagnetico_ECF j(demo_->S());
            teste::FechaAoSair guarda{&j};
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            for (int i = 0; i < 20; ++i) QCOMPARE(j.Lista(i)->currentIndex(), j.Lista(i)->count() - 1 - (i % 2));
            for (int i = 0; i < 3; ++i) QCOMPARE(j.Situacao(i)->currentIndex(), j.Situacao(i)->count() - 1);
            for (int i = 0; i < 4; ++i) QCOMPARE(j.Opcao1(i)->isChecked(), i != 1);
            for (int i = 1; i <= 30; ++i) QCOMPARE(j.Opcao2(i)->isChecked(), i % 3 == 0);
            QVERIFY(j.Aliquota(3)->isChecked());
            QCOMPARE(j.J930(0)->text(), QStringLiteral("t0-x"));
            QCOMPARE(j.J930(12)->text(), QStringLiteral("T12X"));
            QCOMPARE(j.J930(14)->text(), QStringLiteral("31122026"));
            QCOMPARE(j.Codigo(2)->text(), QStringLiteral("4712100"));
            QCOMPARE(j.DescricaoCodigo(1)->text(), QStringLiteral("DESCRIÇÃO 1"));
            QCOMPARE(j.ListaCaixa()->text(), QStringLiteral("/tmp/contas caixa.Txt"));
            QCOMPARE(j.Texto(3)->text(), QStringLiteral("005"));
            QCOMPARE(lida.Aliquota, 3);

            // a run with plain settings writes the file (the year question answered Yes) once
            // December is posted and the year's result closed, with the yearly period
            QVERIFY(demo_->ContabilizaMesAtual());
            QVERIFY(demo_->ApuraExercicio());
            // the qualification codes of three digits and the legal nature of four
            j.Abas()->setCurrentIndex(2);
            Digita(j.J930(3), QStringLiteral("205"));
            Digita(j.J930(8), QStringLiteral("900"));
            j.Codigo(1)->setText(QStringLiteral("2062"));
            for (int i = 0; i < 20; ++i) j.Lista(i)->setCurrentIndex(0);
            for (int i = 0; i < 3; ++i) j.Situacao(i)->setCurrentIndex(0);
            j.Lista(1)->setCurrentIndex(1);
            j.Lista(16)->setCurrentIndex(1);
            const auto arquivo = CaminhoArquivoEcf(demo_->S());
            std::filesystem::remove(arquivo);
            demo_->mensagens.Limpa();
            QTest::mouseClick(j.Executar(), Qt::LeftButton);
            QVERIFY(demo_->mensagens.Mostrou(kMensagemEcfSemReferencial));  // the demo's chart is not related
            QVERIFY(std::filesystem::exists(arquivo));
            QVERIFY(!j.Executando());
            QVERIFY(j.Executar()->isEnabled());
        }
    }

    // A box typed, Alt+L and at once the next keys, as a fast typist does: the button acts a
    // moment after its key, and the box still has the keys meanwhile. What is saved is what the
    // box showed at the key; the keys typed after it are not part of the save, and go on in the
    // box after it, its caret at the end of what was typed (the end of what its check left there:
    // the SCPs' quantity, full at "005", takes no more).
    void SalvarComOQueSegueDigitadoDeUmaVez_data() {
        QTest::addColumn<int>("aba");
        QTest::addColumn<int>("caixa");  // J930's box, or -3 for the SCPs' quantity
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("naCaixa");
        QTest::newRow("signatory's name") << 2 << 0 << QStringLiteral("Jose") << QStringLiteral("X") << QStringLiteral("Jose")
                                          << QStringLiteral("JoseX");
        QTest::newRow("SCPs' quantity") << 1 << -3 << QStringLiteral("5") << QStringLiteral("7") << QStringLiteral("005")
                                        << QStringLiteral("005");
    }
    void SalvarComOQueSegueDigitadoDeUmaVez() {
        QFETCH(int, aba);
        QFETCH(int, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, depois);
        QFETCH(QString, salvo);
        QFETCH(QString, naCaixa);
        const auto arquivo = CaminhoConfiguracaoEcf(demo_->S());
        std::filesystem::remove(arquivo);
        pcsMagnetico_ECF j(demo_->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Abas()->setCurrentIndex(aba);
        QLineEdit* e = caixa < 0 ? j.Texto(-caixa) : j.J930(caixa);
        e->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->hasFocus());
        e->selectAll();
        QTest::keyClicks(e, digitado);
        TeclasRecebidas recebidas(j.Salvar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), depois);
        QTRY_VERIFY(std::filesystem::exists(arquivo));
        const ConfiguracaoEcf lida = LeConfiguracaoEcf(demo_->S());
        QCOMPARE(QString::fromStdString(caixa < 0 ? lida.Text3 : lida.J930[static_cast<size_t>(caixa)]), salvo);
        // the keys typed on go, after the save, to the box, not to the button the save went through
        QTRY_VERIFY(e->hasFocus());
        QTRY_COMPARE(e->text(), naCaixa);
        QCOMPARE(recebidas.texto, QString());
        QVERIFY(j.isVisible());
    }
};

QTEST_MAIN(TesteEcf)
#include "pcs_magnetico_ecf_test.moc"
