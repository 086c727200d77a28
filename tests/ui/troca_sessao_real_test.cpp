// Changing company, period and currency from the main window through the pickers the program
// really uses (nothing replaced in the catalogue): the tool is clicked, the modal picker is driven
// by keys and clicks while it is open, and afterwards the session, the company databases open,
// the status bar and the saved preference file must all name the new choice. Closing a picker
// without choosing leaves everything as it was.
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/EmUso.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectMoeda.h"
#include "shell/ui/SelectPeriodo.h"
#include "support/DireitosTeste.h"
#include "support/JanelaTeste.h"
#include "support/EmpresaTeste.h"
#include "support/RaizTemporaria.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::teste;
namespace fs = std::filesystem;

namespace {

// Runs `passo` on the modal picker of type T as soon as it is the active modal window. Whatever
// the step does, the picker is closed afterwards if it is still up, so a failed step cannot hold
// the modal loop forever. `abriu` tells whether the picker came up at all.
template <typename T>
void QuandoAbrir(bool& abriu, std::function<void(T*)> passo) {
    abriu = false;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &abriu, passo] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        abriu = true;
        QPointer<T> janela(w);
        (void)QTest::qWaitForWindowActive(w);
        passo(w);
        if (janela && janela->isVisible()) janela->reject();
    });
    timer->start();
}

// A company row as the registration leaves it: not deleted and open to every user slot (a row
// without the deletion mark is never offered by the company picker).
void IncluiEmpresaAtiva(Sessao& s, int codigo, const std::string& nome) {
    db::Tabela& t = *s.TabEmpresas;
    t.AddNew();
    t.Define(campos::Empresas::Codigo, db::Valor(codigo));
    t.Define("Nome", db::Valor(nome));
    t.Define("Deletado", db::Valor("N"));
    t.Define("Sistemas", db::Valor("11111111"));
    t.Update();
}

// The folder and file name of an open database: "Fonte009/P_0_2024.Mdb".
QString Arquivo(const BancoPtr& banco) {
    if (!banco) return {};
    const fs::path& p = banco->Caminho();
    return QString::fromStdString((p.parent_path().filename() / p.filename()).generic_string());
}

}  // namespace

class TesteTrocaSessaoReal : public QObject {
    Q_OBJECT

    std::unique_ptr<RaizTemporaria> raiz;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<MDISistema> janela;
    std::unique_ptr<Respondedor> caixas;
    TerminadorTeste fim;

    fs::path Preferencias() const { return raiz->Raiz() / "Usuarios" / "LedraT.EST"; }
    // Line `n` (1-based) of the saved preference file, without its quotes.
    std::string LinhaPreferencias(size_t n) const {
        const auto pref = texto::LeArquivoTexto(Preferencias());
        if (!pref.ok() || pref.linhas.size() < n) return "";
        std::string linha = pref.linhas[n - 1];
        if (linha.size() >= 2 && linha.front() == '"' && linha.back() == '"') linha = linha.substr(1, linha.size() - 2);
        return linha;
    }
    std::string ChaveSalva() const { return LinhaPreferencias(1); }
    std::string MoedaSalva() const { return LinhaPreferencias(11); }

    // Companies 7 and 9 released to user TEST with every right, the Real in slot 0 and the dollar
    // in slot 4, and the preferences on 03/2024 of company 7, slot 0.
    void PreparaRaiz() {
        raiz = std::make_unique<RaizTemporaria>();
        {
            ServicosTeste preparo;
            Sessao s;
            PreparaSessao(s, *raiz, preparo);
            QVERIFY(AbreGeral(s, false));
            IncluiEmpresaAtiva(s, 7, "Empresa Sete Ltda");
            IncluiEmpresaAtiva(s, 9, "Empresa Nove Ltda");
            FechaGeral(s);
        }
        std::vector<std::string> moedas(60, " ");
        const char* real[] = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
        const char* dolar[] = {"US$", "Dólar", "Dólares", "Cent", "Cents", "Dólar americano"};
        for (size_t i = 0; i < 6; ++i) {
            moedas[i] = real[i];
            moedas[24 + i] = dolar[i];
        }
        QVERIFY(texto::GravaArquivoTexto(raiz->Raiz() / "Geral" / "Moedas.Txt", moedas));
        {
            Sessao s;
            raiz->Prepara(s);
            s.CodigoUsuario = "TEST";
            s.PreferenciasUsuario[1] = "03/2024-007";
            for (int i = 2; i <= 10; ++i) s.PreferenciasUsuario[static_cast<size_t>(i)] = (raiz->Dados() / "").string();
            GravaPreferencias(s);
        }
        DadosEmUso dados;
        dados.pastaRaiz = (raiz->Raiz() / "").string();
        dados.codigoUsuario = "TEST";
        dados.nomeUsuario = "Usuário Teste";
        dados.direitos = TodosOsDireitos({7, 9});
        dados.bitUsuario = "1";
        GravaArquivoEmUso(raiz->Programa() / "EmUso.Txt", dados);
    }

    // The session on company 7, 03/2024, slot 0, as the start-up leaves it.
    void ConfereInicio() {
        QCOMPARE(sessao->FonteAtual, 7);
        QCOMPARE(sessao->AnoAtual, 2024);
        QCOMPARE(sessao->MesAtual, 3);
        QCOMPARE(sessao->MoedaAtual, 0);
        QCOMPARE(Arquivo(sessao->Fonte.BancoPlano), QStringLiteral("Fonte007/P_0_2024.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoLancamentos), QStringLiteral("Fonte007/L_0_2024.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoFonte), QStringLiteral("Fonte007/LedraGer.Mdb"));
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte007"));
        QCOMPARE(janela->Painel(2), QStringLiteral("Empresa Sete Ltda"));
        QCOMPARE(janela->Painel(4), QStringLiteral("Moeda 0 : R$"));
        QCOMPARE(janela->Painel(5), QStringLiteral("03/2024"));
    }

private slots:
    void init() {
        caixas = std::make_unique<Respondedor>();
        PreparaRaiz();
        sessao = std::make_unique<Sessao>();
        sessao->Fim = &fim;
        janela = std::make_unique<MDISistema>(*sessao);
        QVERIFY(janela->Inicia(raiz->Programa()));
        ConfereInicio();
    }
    void cleanup() {
        if (janela && sessao && !janela->Encerrado()) {
            janela->UnloadTudo();
            FechaFonte(*sessao);
            FechaGeral(*sessao);
        }
        janela.reset();
        sessao.reset();
        caixas.reset();
        raiz.reset();
    }

    // Company 9 typed in the code box and picked with Selecionar: company 9's files open.
    void EmpresaPeloSeletorReal() {
        bool abriu = false;
        QuandoAbrir<SelectEmpresa>(abriu, [](SelectEmpresa* j) {
            QCOMPARE(j->CaixaCodigo()->text(), QStringLiteral("007"));
            QLineEdit* caixa = j->CaixaCodigo();
            caixa->setFocus();
            caixa->selectAll();
            QTest::keyClicks(caixa, "9");
            QTest::keyClick(caixa, Qt::Key_Return);
            QCOMPARE(caixa->text(), QStringLiteral("009"));
            QTest::mouseClick(j->BotaoSelecionar(), Qt::LeftButton);
        });
        janela->Ferramenta("ID_001")->trigger();
        QVERIFY(abriu);
        QCOMPARE(sessao->FonteAtual, 9);
        QCOMPARE(sessao->AnoAtual, 2024);
        QCOMPARE(sessao->MesAtual, 3);
        QCOMPARE(sessao->MoedaAtual, 0);
        QCOMPARE(Arquivo(sessao->Fonte.BancoFonte), QStringLiteral("Fonte009/LedraGer.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoPlano), QStringLiteral("Fonte009/P_0_2024.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoLancamentos), QStringLiteral("Fonte009/L_0_2024.Mdb"));
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte009"));
        QCOMPARE(janela->Painel(2), QStringLiteral("Empresa Nove Ltda"));
        QCOMPARE(ChaveSalva(), std::string("03/2024-009"));
        QCOMPARE(caixas->textos, QStringList());
    }

    // May marked in the month grid (same year: the yearly databases stay open), then 02/2025
    // typed in the period box (another year: that year's databases).
    void PeriodoPeloSeletorReal() {
        const BancoPtr lancamentos = sessao->Fonte.BancoLancamentos;
        bool abriu = false;
        QuandoAbrir<SelectPeriodo>(abriu, [](SelectPeriodo* j) {
            QCOMPARE(j->CaixaPeriodo()->text(), QStringLiteral("03/2024"));
            QTableView* meses = j->GradeMeses()->Visao();
            QTest::keyClick(meses, Qt::Key_Down);
            QTest::keyClick(meses, Qt::Key_Down);
            QTest::keyClick(meses, Qt::Key_Space);
            QCOMPARE(j->CaixaPeriodo()->text(), QStringLiteral("05/2024"));
            QTest::keyClick(meses, Qt::Key_Return);
        });
        janela->Ferramenta("ID_002")->trigger();
        QVERIFY(abriu);
        QCOMPARE(sessao->FonteAtual, 7);
        QCOMPARE(sessao->AnoAtual, 2024);
        QCOMPARE(sessao->MesAtual, 5);
        QCOMPARE(sessao->Fonte.BancoLancamentos, lancamentos);
        QCOMPARE(janela->Painel(5), QStringLiteral("05/2024"));
        QCOMPARE(ChaveSalva(), std::string("05/2024-007"));

        QuandoAbrir<SelectPeriodo>(abriu, [](SelectPeriodo* j) {
            QLineEdit* caixa = j->CaixaPeriodo();
            caixa->setFocus();
            QTRY_VERIFY(caixa->hasFocus());
            caixa->selectAll();
            QTest::keyClicks(caixa, "02/2025");
            QTest::keyClick(caixa, Qt::Key_Return);  // applies the box and picks
        });
        janela->Ferramenta("ID_002")->trigger();
        QVERIFY(abriu);
        QCOMPARE(sessao->FonteAtual, 7);
        QCOMPARE(sessao->AnoAtual, 2025);
        QCOMPARE(sessao->MesAtual, 2);
        QCOMPARE(Arquivo(sessao->Fonte.BancoPlano), QStringLiteral("Fonte007/P_0_2025.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoLancamentos), QStringLiteral("Fonte007/L_0_2025.Mdb"));
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte007"));
        QCOMPARE(janela->Painel(5), QStringLiteral("02/2025"));
        QCOMPARE(ChaveSalva(), std::string("02/2025-007"));
        QCOMPARE(caixas->textos, QStringList());
    }

    // Key 4 puts the cursor on the dollar's slot and Selecionar picks it: the slot's databases.
    void MoedaPeloSeletorReal() {
        bool abriu = false;
        QuandoAbrir<SelectMoeda>(abriu, [](SelectMoeda* j) {
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_4);
            QTest::mouseClick(j->BotaoSelecionar(), Qt::LeftButton);
        });
        janela->Ferramenta("ID_003")->trigger();
        QVERIFY(abriu);
        QCOMPARE(sessao->MoedaAtual, 4);
        QCOMPARE(sessao->TextosMoeda[0], std::string("US$"));
        QCOMPARE(sessao->FonteAtual, 7);
        QCOMPARE(sessao->AnoAtual, 2024);
        QCOMPARE(sessao->MesAtual, 3);
        QCOMPARE(Arquivo(sessao->Fonte.BancoPlano), QStringLiteral("Fonte007/P_4_2024.Mdb"));
        QCOMPARE(Arquivo(sessao->Fonte.BancoLancamentos), QStringLiteral("Fonte007/L_4_2024.Mdb"));
        QCOMPARE(janela->Painel(4), QStringLiteral("Moeda 4 : US$"));
        QCOMPARE(MoedaSalva(), std::string(" 4 "));  // written as a number: a sign place and a space
        QCOMPARE(ChaveSalva(), std::string("03/2024-007"));
        QCOMPARE(caixas->textos, QStringList());
    }

    // The cursor moved to company 9, then the picker's close button: nothing changes.
    void FecharOSeletorNaoMudaNada() {
        const BancoPtr plano = sessao->Fonte.BancoPlano;
        const std::string preferencias = RaizTemporaria::LeBytes(Preferencias());
        bool abriu = false;
        QuandoAbrir<SelectEmpresa>(abriu, [](SelectEmpresa* j) {
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Down);
            QCOMPARE(j->CaixaCodigo()->text(), QStringLiteral("009"));
            QTest::mouseClick(j->BotaoFechar(), Qt::LeftButton);
        });
        janela->Ferramenta("ID_001")->trigger();
        QVERIFY(abriu);
        QCOMPARE(sessao->Fonte.BancoPlano, plano);
        ConfereInicio();
        QCOMPARE(RaizTemporaria::LeBytes(Preferencias()), preferencias);
        QCOMPARE(caixas->textos, QStringList());
    }
};

QTEST_MAIN(TesteTrocaSessaoReal)
#include "troca_sessao_real_test.moc"
