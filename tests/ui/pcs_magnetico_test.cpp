// The digital bookkeeping window on the demo company: its settings typed, saved and read back by a
// new window (the municipality code gains its "-"), the year's states, the row lists of 0007, and
// a run that writes the file.
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/JanelaTeste.h"
#include "support/MoedaFuncionalTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/ui/pcsMagnetico_RFB787.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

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

class TestePcsMagnetico : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<teste::MoedaFuncionalTeste> moeda;  // the book is kept in reais

    static void Digita(QLineEdit* e, const QString& t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }

    // A result closing (batch 992, its cover and one entry) in December of the demo company, which
    // closes none of its own.
    void ApuracaoEmDezembro() {
        namespace cp = db::campos;
        Sessao& s = demo->S();
        db::Tabela& capa = *s.Fonte.TabCapaLote;
        capa.AddNew();
        capa.Define(cp::CapaLote::Mes, db::Valor(12));
        capa.Define(cp::CapaLote::Lote, db::Valor(kLoteApuracaoEcd));
        capa.Define(cp::CapaLote::Descricao, db::Valor("Apuração"));
        capa.Define(cp::CapaLote::Dia, db::Valor(31));
        capa.Define(cp::CapaLote::Situacao, db::Valor("A"));
        capa.Define(cp::CapaLote::Deletado, db::Valor("N"));
        capa.Update();
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.AddNew();
        t.Define(cp::Lancamentos::Mes, db::Valor(12));
        t.Define(cp::Lancamentos::Dia, db::Valor(31));
        t.Define(cp::Lancamentos::Lote, db::Valor(kLoteApuracaoEcd));
        t.Define(cp::Lancamentos::Documento, db::Valor(""));
        t.Define(cp::Lancamentos::DebCred, db::Valor("A"));
        t.Define(cp::Lancamentos::Debite, db::Valor(1));
        t.Define(cp::Lancamentos::Credite, db::Valor(2));
        for (auto campo : {cp::Lancamentos::HstDebi1, cp::Lancamentos::HstDebi2, cp::Lancamentos::HstCred1,
                           cp::Lancamentos::HstCred2})
            t.Define(campo, db::Valor("APURACAO"));
        t.Define(cp::Lancamentos::CentroDebi, db::Valor("N"));
        t.Define(cp::Lancamentos::CentroCred, db::Valor("N"));
        t.Define(cp::Lancamentos::Valor, db::Valor(1.0));
        t.Define(cp::Lancamentos::Usuario, db::Valor("0001"));
        t.Define(cp::Lancamentos::Contabilizado, db::Valor("N"));
        t.Define(cp::Lancamentos::Deletado, db::Valor("N"));
        t.Define(cp::Lancamentos::Participante, db::Valor(0));
        t.Update();
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(12, 120);
        demo->mensagens.respostaPadrao = RespostaSim;
        moeda = std::make_unique<teste::MoedaFuncionalTeste>(demo->mensagens, demo->S());
    }
    void cleanup() {
        moeda.reset();
        demo.reset();
    }

    void ConfiguracoesIdaEVolta() {
        {
            pcsMagnetico_RFB787 j(demo->S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QCOMPARE(j.windowTitle(), QStringLiteral("Escrituração Contábil Digital - IN 787/2007"));
            // 2025: the FCONT box is off, the SCP list and book form on.
            QVERIFY(!j.FCONT()->isEnabled());
            QVERIFY(j.Situacao(5)->isEnabled());
            QVERIFY(j.Escritura(4)->isEnabled());
            QVERIFY(j.Escritura(0)->isChecked());
            QVERIFY(j.Arquivo()->text().endsWith(QStringLiteral("DiarioCompleto_Dez2025.Txt")));
            j.Abas()->setCurrentIndex(3);
            Digita(j.I030(0), QStringLiteral("1.2-3"));
            Digita(j.I030(1), QStringLiteral("DIARIO GERAL"));
            Digita(j.I030(8), QStringLiteral("auditor s.a."));
            j.Abas()->setCurrentIndex(4);
            Digita(j.J930(0), QStringLiteral("JOSE"));
            QVERIFY(j.I030(0)->text() == QStringLiteral("123"));
            QCOMPARE(j.I030(8)->text(), QStringLiteral("AUDITOR SA"));
            j.Abas()->setCurrentIndex(6);
            j.SituacaoEspecial()->setChecked(true);
            // "0 = Abertura (<=2012)" is refused from 2013 on.
            j.Situacao(0)->setCurrentIndex(2);
            QMetaObject::invokeMethod(j.Situacao(0), "activated", Q_ARG(int, 2));
            j.Situacao(0)->setCurrentIndex(0);
            QMetaObject::invokeMethod(j.Situacao(0), "activated", Q_ARG(int, 0));
            QCOMPARE(j.Situacao(0)->currentIndex(), 2);
            Digita(j.Municipio(), QStringLiteral("1200013"));
            // Three registrations of 0007: the window keeps the rows and the file takes them.
            j.Abas()->setCurrentIndex(1);
            Digita(j.I030(5), QStringLiteral("jucesp"));
            Digita(j.I030(6), QStringLiteral("111"));
            j.Mais(1)->click();
            QCOMPARE(j.LinhaAtual(1)->text(), QStringLiteral("02"));
            QVERIFY(j.I030(5)->text().isEmpty());
            Digita(j.I030(5), QStringLiteral("B"));
            Digita(j.I030(6), QStringLiteral("222"));
            j.Setas(0)->setFocus();
            j.Setas(0)->click();
            QCOMPARE(j.I030(5)->text(), QStringLiteral("JUCESP"));
            j.Salvar()->click();
        }
        QVERIFY(std::filesystem::exists(CaminhoRegistro0007(demo->S())));
        pcsMagnetico_RFB787 k(demo->S());
        QCOMPARE(k.I030(0)->text(), QStringLiteral("123"));
        QCOMPARE(k.I030(1)->text(), QStringLiteral("DIARIO GERAL"));
        QCOMPARE(k.J930(0)->text(), QStringLiteral("JOSE"));
        QCOMPARE(k.Municipio()->text(), QStringLiteral("12-00013"));
        QVERIFY(k.SituacaoEspecial()->isChecked());
        QCOMPARE(k.Situacao(0)->currentIndex(), 2);
        QCOMPARE(k.I030(5)->text(), QStringLiteral("JUCESP"));
        QCOMPARE(k.Configuracao().Registros0007.size(), size_t{2});
        // One row left: the list file is deleted on save.
        k.Setas(3)->click();
        k.Menos(1)->click();
        QCOMPARE(k.LinhaAtual(1)->text(), QStringLiteral("01"));
        QVERIFY(!k.Menos(1)->isEnabled());
        k.Salvar()->click();
        QVERIFY(!std::filesystem::exists(CaminhoRegistro0007(demo->S())));
    }

    // An e-mail address keeps its case when its box is left and when it is saved and read back:
    // the signatory's, the accountant's and the substitute signatory's. The state beside it
    // still goes to capitals.
    void EmailGuardaSuaCaixa() {
        const QString email = QStringLiteral("Maria.Souza@Example.com.br");
        const std::pair<int, int> caixas[] = {{4, 10}, {5, 15}, {7, 20}};
        {
            pcsMagnetico_RFB787 j(demo->S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            for (const auto& [aba, i] : caixas) {
                j.Abas()->setCurrentIndex(aba);
                Digita(j.J930(i), email);
                QTest::keyClick(j.J930(i), Qt::Key_Tab);
                QCOMPARE(j.J930(i)->text(), email);
                Digita(j.J930(i + 2), QStringLiteral("sp"));
                QTest::keyClick(j.J930(i + 2), Qt::Key_Tab);
                QCOMPARE(j.J930(i + 2)->text(), QStringLiteral("SP"));
            }
            j.Salvar()->click();
        }
        pcsMagnetico_RFB787 k(demo->S());
        for (const auto& [aba, i] : caixas) QCOMPARE(k.J930(i)->text(), email);
    }

    // A line break pasted into a box (the signatory's e-mail) and saved while the box still holds
    // it is saved as a blank: every box after it reads back as it was saved. A box left shows
    // the blank at once.
    void QuebraDeLinhaColadaNumaCaixa() {
        std::vector<QString> salvos;
        {
            pcsMagnetico_RFB787 j(demo->S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            j.Abas()->setCurrentIndex(4);
            const std::pair<int, QString> caixas[] = {{0, QStringLiteral("JOSE DA SILVA")}, {11, QStringLiteral("1155551234")},
                                                      {12, QStringLiteral("SP")}, {14, QStringLiteral("31122025")}};
            for (const auto& [i, t] : caixas) {
                Digita(j.J930(i), t);
                QTest::keyClick(j.J930(i), Qt::Key_Tab);
            }
            QApplication::clipboard()->setText(QStringLiteral("jose\nsilva@x.com"));
            j.J930(10)->setFocus();
            j.J930(10)->selectAll();
            QTest::keySequence(j.J930(10), QKeySequence::Paste);
            QCOMPARE(j.J930(10)->text(), QStringLiteral("jose\nsilva@x.com"));
            j.Salvar()->click();
            for (int i = 0; i < 33; ++i) salvos.push_back(j.J930(i)->text());
        }
        pcsMagnetico_RFB787 k(demo->S());
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QCOMPARE(k.J930(10)->text(), QStringLiteral("jose silva@x.com"));
        for (int i = 0; i < 33; ++i)
            if (i != 10) QCOMPARE(k.J930(i)->text(), salvos[static_cast<size_t>(i)]);
        QCOMPARE(k.J930(11)->text(), QStringLiteral("1155551234"));
        k.Abas()->setCurrentIndex(4);
        QApplication::clipboard()->setText(QStringLiteral("maria\r\nsouza@x.com"));
        k.J930(10)->setFocus();
        k.J930(10)->selectAll();
        QTest::keySequence(k.J930(10), QKeySequence::Paste);
        QTest::keyClick(k.J930(10), Qt::Key_Tab);
        QCOMPARE(k.J930(10)->text(), QStringLiteral("maria  souza@x.com"));
    }

    // The fields the layout requires typed over the demo company's settings, the accountant's tab
    // emptied: the file has the signatory's J930 alone.
    void ExecutaGeraOArquivo() {
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Mes(1)->setCurrentIndex(0);
        // The demo company closes no result: a range up to November leaves the fiscal year's end
        // (31/12, which would need its closing) outside the file.
        j.Mes(2)->setCurrentIndex(10);
        j.Abas()->setCurrentIndex(1);
        Digita(j.I030(5), QStringLiteral("JUCESP"));
        j.Abas()->setCurrentIndex(3);
        Digita(j.I030(0), QStringLiteral("7"));
        Digita(j.I030(1), QStringLiteral("DIARIO GERAL"));
        Digita(j.I030(7), QStringLiteral("31122025"));
        j.Abas()->setCurrentIndex(4);
        Digita(j.J930(0), QStringLiteral("JOSE DA SILVA"));
        Digita(j.J930(1), QStringLiteral("12345678909"));
        Digita(j.J930(2), QStringLiteral("DIRETOR"));
        Digita(j.J930(3), QStringLiteral("205"));
        j.Abas()->setCurrentIndex(5);
        for (int i : {5, 6, 7, 8, 9, 15, 16, 17, 18, 19}) {
            Digita(j.J930(i), QString());
            QTest::keyClick(j.J930(i), Qt::Key_Delete);
            QTest::keyClick(j.J930(i), Qt::Key_Tab);
            QVERIFY(j.J930(i)->text().isEmpty());
        }
        j.Abas()->setCurrentIndex(6);
        Digita(j.Municipio(), QStringLiteral("35-50308"));
        j.Executar()->setFocus();
        j.Executar()->click();
        QVERIFY(!j.Executando());
        QVERIFY(demo->mensagens.Mostrou(1219));
        QVERIFY(demo->mensagens.Mostrou(1220));
        const auto caminho = CaminhoArquivoEcd(demo->S(), 'G', 11);
        QVERIFY(std::filesystem::exists(caminho));
        QVERIFY(!j.VerErros()->isVisible());
        std::ifstream f(caminho, std::ios::binary);
        std::string linha;
        std::vector<std::string> j930;
        while (std::getline(f, linha))
            if (linha.rfind("|J930|", 0) == 0) j930.push_back(linha);
        QCOMPARE(j930.size(), size_t{1});
        QVERIFY(j930[0].rfind("|J930|JOSE DA SILVA|", 0) == 0);
    }

    // A CPF typed with a digit too many: leaving the box warns (86) and keeps the digits; the run
    // then refuses the file naming the box (5411), before its confirmation.
    void DocumentoInvalidoDigitadoNaoGeraArquivo() {
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // a range the demo's settings would write whole (its fiscal year's end outside it)
        j.Mes(1)->setCurrentIndex(0);
        j.Mes(2)->setCurrentIndex(10);
        j.Abas()->setCurrentIndex(4);
        Digita(j.J930(1), QStringLiteral("529.982.247-251"));
        QTest::keyClick(j.J930(1), Qt::Key_Tab);
        QVERIFY(demo->mensagens.Mostrou(86));
        QCOMPARE(j.J930(1)->text(), QStringLiteral("529982247251"));
        j.Executar()->setFocus();
        j.Executar()->click();
        QVERIFY(demo->mensagens.Mostrou(5411));
        QVERIFY(!demo->mensagens.Mostrou(1219));
        QCOMPARE(demo->mensagens.chamadas.back().textos[0],
                 MontaTextoMensagem(5314, "J930-S", "CPF ou CNPJ:") + " (529982247251)");
        QVERIFY(!std::filesystem::exists(CaminhoArquivoEcd(demo->S(), 'G', 11)));
    }

    // Started with Alt+E while a box holds the focus (the access key takes no focus from it): that
    // box's own check runs first, as leaving it would have run it. A CPF or CNPJ typed with its
    // punctuation is written as its digits in J930, J932 and J935, the filing date of I030 as
    // ddmmyyyy; a NIRE of ten digits is refused by its box (5362) and the run does not start.
    void ExecutarComOFocoNumaCaixa() {
        struct Caso {
            const char* nome;
            int aba;
            std::vector<std::pair<int, QString>> antes;  // J930 boxes typed and left first
            bool i030;                                   // the box is of I030, else of J930
            int caixa;
            QString digitado;
            std::string registro;
            size_t campo;
            std::string gravado;  // "" when the run is refused
        };
        const std::vector<Caso> casos{
            {"CPF do signatário", 4, {}, false, 1, QStringLiteral("529.982.247-25"), "J930", 2, "52998224725"},
            {"CPF do substituto", 7,
             {{25, QStringLiteral("ANA SUBSTITUTA")}, {27, QStringLiteral("PROCURADORA")}, {28, QStringLiteral("309")}},
             false, 26, QStringLiteral("111.444.777-35"), "J932", 2, "11144477735"},
            {"CNPJ do auditor", 8, {{30, QStringLiteral("AUDITORES SA")}}, false, 31, QStringLiteral("11.222.333/0001-81"),
             "J935", 1, "11222333000181"},
            {"data de arquivamento", 3, {}, true, 3, QStringLiteral("15/03/2010"), "I030", 8, "15032010"},
            {"NIRE de dez algarismos", 3, {}, true, 2, QStringLiteral("3521234567."), "I030", 6, ""},
        };
        const auto caminho = CaminhoArquivoEcd(demo->S(), 'G', 11);
        for (const Caso& k : casos) {
            std::filesystem::remove(caminho);
            demo->mensagens.Limpa();
            pcsMagnetico_RFB787 j(demo->S());
            j.show();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            // a range the demo's settings would write whole (its fiscal year's end outside it)
            j.Mes(1)->setCurrentIndex(0);
            j.Mes(2)->setCurrentIndex(10);
            j.Abas()->setCurrentIndex(k.aba);
            for (const auto& [i, t] : k.antes) {
                Digita(j.J930(i), t);
                QTest::keyClick(j.J930(i), Qt::Key_Tab);
            }
            QLineEdit* caixa = k.i030 ? j.I030(k.caixa) : j.J930(k.caixa);
            Digita(caixa, k.digitado);
            QVERIFY2(caixa->hasFocus(), k.nome);
            // the access key presses the button as a click a moment later
            QTest::keyClick(caixa, Qt::Key_E, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!demo->mensagens.chamadas.empty(), 20000);
            QVERIFY2(!j.Executando(), k.nome);
            if (k.gravado.empty()) {
                QTest::qWait(150);
                QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{5362});
                QVERIFY2(caixa->text().isEmpty(), k.nome);
                QVERIFY2(!std::filesystem::exists(caminho), k.nome);
                continue;
            }
            QVERIFY2(demo->mensagens.Mostrou(1220), k.nome);
            std::ifstream f(caminho, std::ios::binary);
            std::string linha, achada;
            while (std::getline(f, linha))
                if (achada.empty() && linha.rfind("|" + k.registro + "|", 0) == 0) achada = linha;
            QVERIFY2(!achada.empty(), k.nome);
            std::vector<std::string> campos;
            std::string atual;
            for (size_t i = 1; i < achada.size(); ++i) {
                if (achada[i] == '|') {
                    campos.push_back(atual);
                    atual.clear();
                } else if (achada[i] != '\r') {
                    atual.push_back(achada[i]);
                }
            }
            QVERIFY2(campos.size() > k.campo, achada.c_str());
            QCOMPARE(campos[k.campo], k.gravado);
        }
    }

    // A CPF with a wrong check digit in the box that holds the focus when Alt+E is pressed: the
    // box's check tells it (94) and keeps its digits, and the run does not start, the box back in
    // focus; Alt+E again leaves the box again and is refused again, as a click on "Executar" is.
    void ExecutarComOFocoNumCpfRecusado() {
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Mes(1)->setCurrentIndex(0);
        j.Mes(2)->setCurrentIndex(10);
        j.Abas()->setCurrentIndex(4);
        Digita(j.J930(1), QStringLiteral("529.982.247-24"));
        demo->mensagens.Limpa();
        QTest::keyClick(j.J930(1), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!demo->mensagens.chamadas.empty(), 20000);
        QTest::qWait(150);
        QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{94}));
        QTRY_VERIFY(j.J930(1)->hasFocus());
        QVERIFY(!std::filesystem::exists(CaminhoArquivoEcd(demo->S(), 'G', 11)));
        demo->mensagens.Limpa();
        QTest::keyClick(j.J930(1), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!demo->mensagens.chamadas.empty(), 20000);
        QTest::qWait(150);
        QCOMPARE(demo->mensagens.Numeros(), (std::vector<int>{94}));
        QCOMPARE(j.J930(1)->text(), QStringLiteral("52998224724"));
        QVERIFY(!std::filesystem::exists(CaminhoArquivoEcd(demo->S(), 'G', 11)));
    }

    // A CPF refused as its box is left by Tab (94), under real message boxes: once the box is
    // answered the focus is back in the CPF box, its text selected, so the CPF typed again replaces
    // it; "Qualificação", where the Tab had gone, keeps its text.
    void CpfRecusadoTomaOFocoDeVolta() {
        pcsMagnetico_RFB787 j(demo->S());
        teste::CaixasRespondidas caixas(demo->S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Abas()->setCurrentIndex(4);
        teste::CpfRecusadoTomaOFocoDeVolta(j.J930(1), j.J930(2), caixas);
        if (QTest::currentTestFailed()) return;
        // The box names the CPF the digits would make.
        QVERIFY(caixas.textos[0].contains(QStringLiteral("111.444.777-35")));
    }

    // A run refused by the pre-check shows the link to the error list, its words without an "&".
    void LinkDaListaDeErrosSemEComercial() {
        namespace cp = db::campos;
        db::Tabela& p = *demo->S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        p.MoveFirst();
        p.Edit();
        p.Define(cp::Plano::NaturezaSped, db::Valor(7.0));  // no nature of the layout
        p.Update();
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Mes(1)->setCurrentIndex(0);
        j.Mes(2)->setCurrentIndex(10);
        j.Executar()->click();
        QVERIFY(demo->mensagens.Mostrou(5191));
        QVERIFY(j.VerErros()->isVisible());
        QTextDocument mostrado;
        mostrado.setHtml(j.VerErros()->text());
        QCOMPARE(mostrado.toPlainText(), QStringLiteral("Ver a lista de erros"));
    }

    // The closing box the window disables is unticked as well: by a last month without the
    // closing, and by form A. Ticked again only by the user.
    void CaixaDaApuracaoDesabilitadaFicaDesmarcada() {
        ApuracaoEmDezembro();
        {
            pcsMagnetico_RFB787 j(demo->S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QCOMPARE(j.Mes(2)->currentIndex(), 11);
            QVERIFY(j.Apuracao()->isEnabled());
            QTest::mouseClick(j.Apuracao(), Qt::LeftButton);
            QVERIFY(j.Apuracao()->isChecked());
            j.Mes(2)->setCurrentIndex(5);
            QVERIFY(!j.Apuracao()->isEnabled());
            QVERIFY(!j.Apuracao()->isChecked());
            QVERIFY(!j.DRE()->isChecked());
            j.Salvar()->click();
            QVERIFY(!j.Configuracao().Apuracao);
            j.Mes(2)->setCurrentIndex(11);
            QVERIFY(j.Apuracao()->isEnabled());
            QVERIFY(!j.Apuracao()->isChecked());
        }
        // A company of auxiliary books: form S allows the box, form A disables and unticks it.
        Sessao& s = demo->S();
        PosicionaFonte(s);
        s.TabFontes->Edit();
        s.TabFontes->Define(db::campos::Fontes::EscrituracaoAuxiliar, db::Valor("S"));
        s.TabFontes->Update();
        pcsMagnetico_RFB787 j(s);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.Escritura(3)->isChecked());
        QVERIFY(!j.Apuracao()->isEnabled());
        j.Escritura(4)->click();
        QVERIFY(j.Apuracao()->isEnabled());
        QTest::mouseClick(j.Apuracao(), Qt::LeftButton);
        QVERIFY(j.Apuracao()->isChecked());
        j.Escritura(3)->click();
        QVERIFY(!j.Apuracao()->isEnabled());
        QVERIFY(!j.Apuracao()->isChecked());
    }

    // The layout's sizes in the boxes: the NIRE takes 11 characters and must hold 11 digits, the
    // municipality 7 digits (shown "NN-NNNNN"), the e-mails 60 and the telephones 14; the
    // municipality's label shows its access key, not an "&".
    void TamanhosDoLeiauteNasCaixas() {
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Abas()->setCurrentIndex(3);
        Digita(j.I030(2), QStringLiteral("352123456789"));
        QCOMPARE(j.I030(2)->text(), QStringLiteral("35212345678"));
        QTest::keyClick(j.I030(2), Qt::Key_Tab);
        QCOMPARE(j.I030(2)->text(), QStringLiteral("35212345678"));
        QVERIFY(!demo->mensagens.Mostrou(5362));
        Digita(j.I030(2), QStringLiteral("3521234567"));
        QTest::keyClick(j.I030(2), Qt::Key_Tab);
        QVERIFY(j.I030(2)->text().isEmpty());
        QVERIFY(demo->mensagens.Mostrou(5362));
        j.Abas()->setCurrentIndex(6);
        demo->mensagens.Limpa();
        Digita(j.Municipio(), QStringLiteral("35503081"));
        QTest::keyClick(j.Municipio(), Qt::Key_Tab);
        QVERIFY(j.Municipio()->text().isEmpty());
        QVERIFY(demo->mensagens.Mostrou(5362));
        Digita(j.Municipio(), QStringLiteral("3550308"));
        QTest::keyClick(j.Municipio(), Qt::Key_Tab);
        QCOMPARE(j.Municipio()->text(), QStringLiteral("35-50308"));
        for (int i : {10, 15, 20}) QCOMPARE(j.J930(i)->maxLength(), 60);
        for (int i : {11, 16, 21}) QCOMPARE(j.J930(i)->maxLength(), 14);
        // the qualification codes (COD_ASSIN) take 3 characters
        for (int i : {3, 8, 28}) QCOMPARE(j.J930(i)->maxLength(), 3);
        j.Abas()->setCurrentIndex(4);
        Digita(j.J930(3), QStringLiteral("2050"));
        QCOMPARE(j.J930(3)->text(), QStringLiteral("205"));
        QLabel* rotulo = nullptr;
        for (QLabel* l : j.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Código do &município")) rotulo = l;
        QVERIFY(rotulo);
        QCOMPARE(rotulo->buddy(), static_cast<QWidget*>(j.Municipio()));
    }

    // A damaged settings file: what the boxes would refuse shows empty, and the run names the
    // required box left empty without writing a file.
    void ConfiguracoesDanificadasAparecemVazias() {
        {
            std::ofstream f(CaminhoConfiguracaoEcd(demo->S()), std::ios::binary);
            f << std::string(12 * 1024 * 1024, '7') << "\r\nDIARIO GERAL\r\n\r\n\r\n\r\n\r\n\r\nJOSE\r\n -5 \r\n";
        }
        pcsMagnetico_RFB787 j(demo->S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.I030(0)->text().isEmpty());
        QCOMPARE(j.I030(1)->text(), QStringLiteral("DIARIO GERAL"));
        QCOMPARE(j.J930(0)->text(), QStringLiteral("JOSE"));
        QVERIFY(j.J930(1)->text().isEmpty());
        j.Executar()->click();
        QVERIFY(demo->mensagens.Mostrou(5311));
        QVERIFY(!demo->mensagens.Mostrou(1219));
        QVERIFY(!std::filesystem::exists(CaminhoArquivoEcd(demo->S(), 'G', 12)));
    }

    // A box typed, Alt+L and at once the next keys, as a fast typist does: the button acts a
    // moment after its key, and the box still has the keys meanwhile. What is saved is what the
    // box showed at the key (as its check leaves it); the keys typed after it are not part of it,
    // and go on in the box after it, its caret at the end of what its check left there.
    void SalvarComOQueSegueDigitadoDeUmaVez_data() {
        QTest::addColumn<int>("aba");
        QTest::addColumn<bool>("i030");  // the box is of I030, else of J930
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("naCaixa");
        QTest::newRow("signatory's name") << 4 << false << 0 << QStringLiteral("JOSE") << QStringLiteral("X")
                                          << QStringLiteral("JOSE") << QStringLiteral("JOSEX");
        QTest::newRow("auditor") << 3 << true << 8 << QStringLiteral("auditor s.a.") << QStringLiteral("x")
                                 << QStringLiteral("AUDITOR SA") << QStringLiteral("AUDITOR SAx");
    }
    void SalvarComOQueSegueDigitadoDeUmaVez() {
        QFETCH(int, aba);
        QFETCH(bool, i030);
        QFETCH(int, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, depois);
        QFETCH(QString, salvo);
        QFETCH(QString, naCaixa);
        const auto arquivo = CaminhoConfiguracaoEcd(demo->S());
        std::filesystem::remove(arquivo);
        pcsMagnetico_RFB787 j(demo->S());
        teste::FechaAoSair guarda{&j};
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Abas()->setCurrentIndex(aba);
        QLineEdit* e = i030 ? j.I030(caixa) : j.J930(caixa);
        e->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->hasFocus());
        e->selectAll();
        QTest::keyClicks(e, digitado);
        TeclasRecebidas recebidas(j.Salvar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), depois);
        QTRY_VERIFY(std::filesystem::exists(arquivo));
        ConfiguracaoEcd lida;
        LeConfiguracoes(demo->S(), lida);
        const size_t i = static_cast<size_t>(caixa);
        QCOMPARE(QString::fromStdString(i030 ? lida.I030[i] : lida.J930[i]), salvo);
        // the keys typed on go, after the save, to the box, not to the button the save went through
        QTRY_VERIFY(e->hasFocus());
        QTRY_COMPARE(e->text(), naCaixa);
        QCOMPARE(recebidas.texto, QString());
        QVERIFY(j.isVisible());
    }
};

QTEST_MAIN(TestePcsMagnetico)
#include "pcs_magnetico_test.moc"
