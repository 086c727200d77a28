// The tax-provision window on the demo data root in March: a model built by a person (period,
// a group of A with its rate and account, the rate of B, the counter-accounts of B and F), the tax
// due calculated, the provision account chosen on node G and the provision posted into batch 993.
// A consultation user can neither save, execute nor remove.
#include "core/Saldos.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/JanelaTeste.h"
#include "support/SeletorContaFixo.h"
#include "support/SessaoDemoTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
namespace P = ledra::db::campos::Plano;
namespace L = ledra::db::campos::Lancamentos;

class TestePcsProvisao : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    struct Conta {
        std::string numero, reduzido;
        long codigo = 0;
    };
    // Analytic accounts without cost centres: the credit-nature one with the largest credits of
    // the year (the base), and two debit-nature ones (the counter-account and the provision).
    std::tuple<Conta, Conta, Conta> Contas() {
        Conta base, contra, provisao;
        double maior = 0;
        db::Tabela& t = *S().Fonte.TabPlano;
        t.Index("Conta");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(P::Tipo).ComoTexto() != "A" || t.Campo(P::FlagCentro).ComoTexto() == "S" ||
                t.Campo(P::Deletado).ComoTexto() == "S")
                continue;
            const Conta c{t.Campo(P::Conta).ComoTexto(), t.Campo(P::Reduzido).ComoTexto(),
                          static_cast<long>(t.Campo(P::Codigo).ComoLong())};
            if (t.Campo(P::Natureza).ComoTexto() == "C") {
                double creditos = 0;
                for (int m = 1; m <= 12; ++m) creditos += t.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
                if (creditos > maior) maior = creditos, base = c;
            } else if (contra.numero.empty()) {
                contra = c;
            } else if (provisao.numero.empty()) {
                provisao = c;
            }
        }
        return {base, contra, provisao};
    }
    static void Escolhe(pcsProvisaoI& j, const std::string& chave) {
        QTreeWidgetItemIterator it(j.Arvore());
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().toStdString() == chave) {
                if ((*it)->parent()) (*it)->parent()->setExpanded(true);
                j.Arvore()->setFocus();
                j.Arvore()->setCurrentItem(*it);
                // as a person's pick in the tree comes after what the window had still to do (a
                // button's action ending), not in the middle of it
                QCoreApplication::processEvents();
                return;
            }
        QFAIL(chave.c_str());
    }
    // The account picker's stand-in: a box with a field, which answers with the account once the
    // field holds its number, typed at once after the button that opens it.
    struct SeletorComCaixa : teste::SeletorContaFixo {
        QString naCaixa;
        void MostraSelectConta(Sessao& s) override {
            naCaixa = teste::DigitadoNaCaixa(QApplication::activeWindow(), QString::fromStdString(conta));
            if (naCaixa == QString::fromStdString(conta)) SeletorContaFixo::MostraSelectConta(s);
        }
    };
    static void Clica(pcsProvisaoI& j, const char* botao) {
        QPushButton* b = j.Botao(botao);
        QVERIFY2(b && b->isEnabled(), botao);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 120);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void MontaCalculaELanca() {
        const auto [base, contra, provisao] = Contas();
        QVERIFY(!base.numero.empty() && !provisao.numero.empty());
        teste::SeletorContaFixo seletor;
        seletor.conta = base.numero;
        seletor.reduzido = base.reduzido;
        seletor.codigo = base.codigo;
        S().Seletor = &seletor;

        pcsProvisaoI j(S());
        QVERIFY(!j.Recusada());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Provisão de Impostos - [vazio]"));
        QCOMPARE(j.Arvore()->topLevelItemCount(), 6);
        QCOMPARE(j.Pagina(), 1);

        // Section A: the year, a group at 100 % with the revenue account.
        QTest::mouseClick(j.OpcaoPeriodo(6), Qt::LeftButton, {}, QPoint(6, j.OpcaoPeriodo(6)->height() / 2));
        Clica(j, "cmdA_Periodo");
        QCOMPARE(j.Modelo().No("A")->texto, std::string("A. Base de Cálculo Anual"));
        Clica(j, "cmdA_Grupo");
        QCOMPARE(j.ChaveSelecionada(), std::string("AA=000007"));
        QCOMPARE(j.Pagina(), 7);
        teste::DigitaCampo(j.Porcento(3), "100");
        QCOMPARE(j.Porcento(3)->text(), QStringLiteral("100,00000"));
        Clica(j, "cmdAA_Porcento");
        Clica(j, "cmdAA_Inserir");
        QCOMPARE(j.Modelo().Filhos("AA=000007").size(), size_t(1));

        // Section B: the rate and the counter-account typed.
        Escolhe(j, "B");
        QCOMPARE(j.Pagina(), 2);
        QVERIFY(j.PainelContas()->isEnabled());
        teste::DigitaCampo(j.Porcento(1), "15");
        Clica(j, "cmdB_Definir");
        teste::DigitaCampo(j.Conta(1), contra.numero);
        QCOMPARE(j.Conta(1)->text().toStdString(), contra.numero);

        // Section F: the counter-account, then the tax due.
        Escolhe(j, "F");
        QCOMPARE(j.Pagina(), 6);
        teste::DigitaCampo(j.Conta(1), contra.numero);
        Clica(j, "cmdF_Calcular");
        QVERIFY(j.Modelo().DevidoCalculado);
        QCOMPARE(j.ChaveSelecionada(), std::string("G"));
        QCOMPARE(j.Pagina(), 5);
        QVERIFY(!j.OpcaoLado(1)->isEnabled());

        // Node G: the provision account, then the posting.
        teste::DigitaCampo(j.Conta(1), provisao.numero);
        QCOMPARE(j.Conta(1)->text().toStdString(), provisao.numero);
        demo_->mensagens.Limpa();
        Clica(j, "cmdG_Executar");
        QVERIFY2(demo_->mensagens.Mostrou(1456),
                 demo_->mensagens.chamadas.empty() ? "" : demo_->mensagens.chamadas.back().texto.c_str());
        QVERIFY(!j.Erros()->isVisible());
        QCOMPARE(teste::TextoMostrado(j.Erros()), QStringLiteral("Ver a lista de erros"));
        // The same calculation cannot be posted again.
        QVERIFY(!j.Botao("cmdG_Executar")->isEnabled());

        // Batch 993 of March holds the entry, posted, with its cover.
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("LoteMêsDia");
        t.Seek("=", {db::Valor(kLoteProvisao), db::Valor(3)});
        QVERIFY(!t.NoMatch());
        QCOMPARE(t.Campo(L::Contabilizado).ComoTexto(), std::string("S"));
        QCOMPARE(t.Campo(L::Debite).ComoLong(), static_cast<long long>(contra.codigo));
        QCOMPARE(t.Campo(L::Credite).ComoLong(), static_cast<long long>(provisao.codigo));
        QVERIFY(LeCapa(S(), 3, kLoteProvisao));

        // "&Remoção" takes it out again.
        demo_->mensagens.Limpa();
        Clica(j, "ssRemocao");
        QVERIFY(demo_->mensagens.Mostrou(1456));
        QVERIFY(!LocalizaLancamento(S(), 4, 0, 3, 0, kLoteProvisao, true));
        QVERIFY(!LeCapa(S(), 3, kLoteProvisao));
        S().Seletor = nullptr;
        QTest::mouseClick(j.Botao("ssFechar"), Qt::LeftButton);
        QVERIFY(S().Confirmado);
    }

    // "Inserir contas no grupo" by its access key and at once the account's number, as a fast
    // typist does: the button acts a moment after its key, and the tree has the keys meanwhile.
    // The number is the picker's once it has the keys, and the group takes the account picked. In
    // section A's groups and in section D's.
    void InserirContasComONumeroDigitadoDeUmaVez_data() {
        QTest::addColumn<QString>("secao");
        QTest::newRow("A") << QStringLiteral("A");
        QTest::newRow("D") << QStringLiteral("D");
    }
    void InserirContasComONumeroDigitadoDeUmaVez() {
        QFETCH(QString, secao);
        const auto [base, contra, provisao] = Contas();
        QVERIFY(!base.numero.empty());
        SeletorComCaixa seletor;
        seletor.conta = base.numero;
        seletor.reduzido = base.reduzido;
        seletor.codigo = base.codigo;
        S().Seletor = &seletor;
        const std::shared_ptr<void> solta(nullptr, [this](void*) { S().Seletor = nullptr; });
        pcsProvisaoI j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        const std::string s = secao.toStdString();
        Escolhe(j, s);
        Clica(j, s == "A" ? "cmdA_Grupo" : "cmdDE_Inserir");
        QVERIFY(!j.Modelo().Filhos(s).empty());
        const std::string grupo = j.Modelo().Filhos(s).back()->chave;
        Escolhe(j, grupo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(base.numero));
        QTRY_COMPARE(j.Modelo().Filhos(grupo).size(), size_t(1));
        QCOMPARE(seletor.naCaixa, QString::fromStdString(base.numero));
        QCOMPARE(j.ChaveSelecionada(), grupo);
        QTest::mouseClick(j.Botao("ssFechar"), Qt::LeftButton);
    }

    void ConsultaNaoSalvaNemExecutaNemRemove() {
        S().DireitosUsuario[51] = 'C';  // window 52
        pcsProvisaoI j(S());
        QVERIFY(!j.Recusada());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(!j.Botao("cmdG_Salvar")->isEnabled());
        QVERIFY(!j.Botao("ssRemocao")->isEnabled());
        // Even after both calculations, on node G.
        j.Modelo().DefinePeriodo("A");
        const std::string g = j.Modelo().InsereGrupoA("A");
        j.Modelo().DefineTaxa("B", "15,00000");
        (void)g;
        Escolhe(j, "F");
        Clica(j, "cmdF_Calcular");
        QVERIFY(j.Modelo().DevidoCalculado);
        QCOMPARE(j.ChaveSelecionada(), std::string("G"));
        QVERIFY(!j.Botao("cmdG_Executar")->isEnabled());
        QVERIFY(!j.Botao("cmdG_Salvar")->isEnabled());
        QTest::mouseClick(j.Botao("ssFechar"), Qt::LeftButton);
        // Without access the window does not open.
        S().DireitosUsuario[51] = 'N';
        demo_->mensagens.Limpa();
        pcsProvisaoI k(S());
        QVERIFY(k.Recusada());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMensagemSemAcesso});
    }
};

QTEST_MAIN(TestePcsProvisao)
#include "pcs_provisao_test.moc"
