// The program on screen: the start-up from the hand-off file, the tools by rights, the changes of
// company and period through scripted pickers, the close question and the shutdown (a close the
// window manager asks while a save waits for another station asks nothing until the save is over). Message boxes
// are real and are answered by clicking their buttons.
#include "chart/ui/EditarPlano.h"
#include "core/Direitos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Preferencias.h"
#include "demo/GeradorDemo.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "shell/EmUso.h"
#include "shell/Ferramentas.h"
#include "shell/Inicializacao.h"
#include "shell/ui/DialogoArquivoQt.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectConta.h"
#include "shell/ui/frmAbout.h"
#include "support/DireitosTeste.h"
#include "support/JanelaTeste.h"
#include "support/EmpresaTeste.h"
#include "support/EscritaEmOutroProcesso.h"
#include "support/RaizTemporaria.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <memory>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::teste;
namespace fs = std::filesystem;

namespace {

// The event loop left to wait, as between two clicks of a person.
void Ocioso(int ms = 30) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// A child window that only shows its title.
QWidget* FilhaFalsa(const QString& titulo) {
    auto* w = new QWidget;
    w->setWindowTitle(titulo);
    w->resize(300, 200);
    return w;
}

}  // namespace

class TesteMDISistema : public QObject {
    Q_OBJECT

    std::unique_ptr<RaizTemporaria> raiz;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<MDISistema> janela;
    std::unique_ptr<Respondedor> caixas;
    TerminadorTeste fim;

    fs::path EmUso() const { return raiz->Programa() / "EmUso.Txt"; }
    fs::path Preferencias() const { return raiz->Raiz() / "Usuarios" / "LedraT.EST"; }
    std::string ChaveSalva() const {
        const auto pref = texto::LeArquivoTexto(Preferencias());
        if (!pref.ok() || pref.linhas.empty()) return "";
        std::string chave = pref.linhas[0];  // written between quotes
        if (chave.size() >= 2 && chave.front() == '"' && chave.back() == '"') chave = chave.substr(1, chave.size() - 2);
        return chave;
    }

    void GravaEmUso(const std::string& direitos) {
        DadosEmUso dados;
        dados.pastaRaiz = (raiz->Raiz() / "").string();
        dados.codigoUsuario = "TEST";
        dados.nomeUsuario = "Usuário Teste";
        dados.direitos = direitos;
        dados.bitUsuario = "1";
        GravaArquivoEmUso(EmUso(), dados);
    }

    // A data root with companies 7 and 9, the currency file, the preferences of user TEST on
    // 03/2024-007 and the hand-off file with full rights to both companies.
    void PreparaRaiz() {
        raiz = std::make_unique<RaizTemporaria>();
        {
            ServicosTeste preparo;
            Sessao s;
            PreparaSessao(s, *raiz, preparo);
            QVERIFY(AbreGeral(s, false));
            IncluiEmpresa(s, 7, "Empresa Sete Ltda");
            IncluiEmpresa(s, 9, "Empresa Nove Ltda");
            FechaGeral(s);
        }
        std::vector<std::string> moedas(60, " ");
        const char* real[] = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
        for (int i = 0; i < 6; ++i) moedas[static_cast<size_t>(i)] = real[i];
        QVERIFY(texto::GravaArquivoTexto(raiz->Raiz() / "Geral" / "Moedas.Txt", moedas));
        {
            Sessao s;
            raiz->Prepara(s);
            s.CodigoUsuario = "TEST";
            s.PreferenciasUsuario[1] = "03/2024-007";
            for (int i = 2; i <= 10; ++i) s.PreferenciasUsuario[static_cast<size_t>(i)] = (raiz->Dados() / "").string();
            GravaPreferencias(s);
        }
        GravaEmUso(TodosOsDireitos({7, 9}));
    }

    // The program as main() builds it, with a terminator that comes back.
    bool Inicia() {
        sessao = std::make_unique<Sessao>();
        sessao->Fim = &fim;
        janela = std::make_unique<MDISistema>(*sessao);
        return janela->Inicia(raiz->Programa());
    }

    void Termina() {
        if (janela && sessao && !janela->Encerrado()) {
            janela->UnloadTudo();
            FechaFonte(*sessao);
            FechaGeral(*sessao);
        }
        janela.reset();
        sessao.reset();
    }

private slots:
    void init() {
        caixas = std::make_unique<Respondedor>();
        PreparaRaiz();
    }
    void cleanup() {
        Termina();
        caixas.reset();
        raiz.reset();
    }

    void IniciaMostrandoEmpresaNaBarraEOSplash() {
        QVERIFY(Inicia());
        QVERIFY(janela->isVisible());
        QCOMPARE(janela->windowTitle(), QStringLiteral("LEDRA - Contabilidade Gerencial"));
        // the whole window, its status bar included, within the screen's available area
        QVERIFY(janela->screen()->availableGeometry().contains(janela->frameGeometry()));
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte007"));
        QCOMPARE(janela->Painel(2), QStringLiteral("Empresa Sete Ltda"));
        QCOMPARE(janela->Painel(3), QStringLiteral("Usuário Teste"));
        QCOMPARE(janela->Painel(4), QStringLiteral("Moeda 0 : R$"));
        QCOMPARE(janela->Painel(5), QStringLiteral("03/2024"));
        QVERIFY(caixas->textos.empty());
        // without "CorFundo.Txt" the background is black
        QCOMPARE(janela->Area()->background().color(), QColor(Qt::black));
        QCOMPARE(janela->LimiteJanelasLote(), 0);
        // the about box stays as the splash, with the focus on its OK button
        QVERIFY(sessao->SobreAberto);
        QVERIFY(janela->Sobre());
        QCOMPARE(janela->Sobre()->focusWidget(), static_cast<QWidget*>(janela->Sobre()->CmdOk()));
        // the metrics of the child windows, in twips
        QVERIFY(sessao->AlturaTitulo > 0 && sessao->AlturaTitulo % 15 == 0);
        QVERIFY(sessao->LarguraRolagem > 0);
    }

    void IniciaNaRaizDeDemonstracaoSemMensagem() {
        OpcoesDemo opcoes;
        opcoes.lancamentos = 120;
        const fs::path demo = raiz->Base() / "Demo";
        QVERIFY(CriaRaizDemo(demo, opcoes) == ResultadoDemo::Criada);
        DadosEmUso dados;
        dados.pastaRaiz = (demo / "").string();
        dados.codigoUsuario = kUsuarioDemo;
        dados.nomeUsuario = kNomeUsuarioDemo;
        dados.direitos = TodosOsDireitos({kEmpresaDemo});
        dados.bitUsuario = kBitUsuarioDemo;
        GravaArquivoEmUso(EmUso(), dados);
        QVERIFY(Inicia());
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte001"));
        QCOMPARE(janela->Painel(2), QStringLiteral("EMPRESA EXEMPLO LTDA"));
        QCOMPARE(janela->Painel(5), QStringLiteral("12/2025"));
        QVERIFY(caixas->textos.empty());
        QVERIFY(janela->Ferramenta("ID_031")->isEnabled());
    }

    void FundoBrancoDoArquivoEComandoDaCor() {
        QVERIFY(texto::GravaArquivoTexto(raiz->Programa() / "CorFundo.Txt", {"16777215"}));
        QVERIFY(Inicia());
        QCOMPARE(janela->Area()->background().color(), QColor(Qt::white));

        // the colour dialog cancelled: nothing changes, nothing is written
        QTimer::singleShot(50, [] {
            if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        janela->Ferramenta("ID_199")->trigger();
        QCOMPARE(janela->CorFundo(), 16777215L);
        QCOMPARE(RaizTemporaria::LeBytes(raiz->Programa() / "CorFundo.Txt"), std::string("16777215\r\n"));

        // a colour chosen: the background takes it and the file keeps it
        QTimer::singleShot(50, [] {
            if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                d->setCurrentColor(QColor(0, 0, 128));
                d->accept();
            }
        });
        janela->Ferramenta("ID_199")->trigger();
        QCOMPARE(janela->CorFundo(), CorRGB(0, 0, 128));
        QCOMPARE(janela->Area()->background().color(), QColor(0, 0, 128));
        QCOMPARE(RaizTemporaria::LeBytes(raiz->Programa() / "CorFundo.Txt"), std::string("8388608\r\n"));
    }

    void FerramentasPelosDireitos() {
        std::string d = TodosOsDireitos({7, 9});
        d[33 - 1] = 'C';   // consultation: still enabled
        d[31 - 1] = ' ';   // no right
        d[38 - 1] = ' ';   // and 37 follows 38
        d[28 - 1] = ' ';   // 28 and 172 stay enabled
        d[172 - 1] = 'x';  // any other character is no right
        d[111 - 1] = 'l';  // lower case too
        GravaEmUso(d);
        QVERIFY(Inicia());
        struct Caso {
            const char* id;
            bool habilitada;
        } casos[] = {
            {"ID_033", true},  {"ID_031", false}, {"ID_038", false}, {"ID_037", false}, {"ID_028", true},
            {"ID_172", true},  {"ID_111", false}, {"ID_001", true},  {"ID_191", true},
            // option 15 off: the cost-centre entries report off, the statement and results on
            {"ID_132", false}, {"ID_129", true},  {"ID_119", true},
            // no closing batch 992 in the month
            {"ID_056", false},
        };
        for (const Caso& c : casos) {
            QAction* a = janela->Ferramenta(c.id);
            QVERIFY2(a, c.id);
            QVERIFY2(a->isEnabled() == c.habilitada, c.id);
            QVERIFY2(sessao->FerramentasPrincipal->Habilitada(c.id) == c.habilitada, c.id);
        }
        // the participants tool follows the company's flag
        QVERIFY(!janela->Ferramenta("ID_178")->isVisible());

        // a disabled tool does nothing when clicked; the consultation right opens the chart
        int aberturas = 0;
        int nivel = -1;
        janela->Catalogo().RegistraModal("CadastroEmp", [&](QWidget*) { ++aberturas; });
        janela->Catalogo().RegistraJanela("EditarPlano", [&](int, QWidget*) {
            nivel = AcessoOpcao(*sessao, 33);
            return FilhaFalsa("Plano de Contas");
        });
        janela->Ferramenta("ID_031")->trigger();
        QCOMPARE(aberturas, 0);
        janela->Ferramenta("ID_033")->trigger();
        QCOMPARE(nivel, 2);
        QVERIFY(janela->Ferramenta("ID_533"));
    }

    void OpcaoQuinzeDaEmpresaSegueDesdeOInicio() {
        {
            ServicosTeste preparo;
            Sessao s;
            PreparaSessao(s, *raiz, preparo);
            s.FonteAtual = 7;
            QVERIFY(AbreGeral(s, false));
            PosicionaFonte(s);
            s.TabFontes->Edit();
            s.TabFontes->Define(campos::Fontes::Opcao15, db::Valor("S"));  // option 15 of the company
            s.TabFontes->Update();
            FechaGeral(s);
        }
        QVERIFY(Inicia());
        QVERIFY(sessao->Opcionais[15]);
        QVERIFY(janela->Ferramenta("ID_132")->isEnabled());
        QVERIFY(!janela->Ferramenta("ID_129")->isEnabled());
        QVERIFY(!janela->Ferramenta("ID_119")->isEnabled());
    }

    void TrocaEmpresaEPeriodoPeloSeletor() {
        QVERIFY(Inicia());
        std::string retorno;
        janela->Catalogo().RegistraModal("SelectEmpresa", [&](QWidget*) { sessao->RetornoSelecao = retorno; });
        janela->Catalogo().RegistraModal("SelectPeriodo", [&](QWidget*) { sessao->RetornoSelecao = retorno; });
        janela->Catalogo().RegistraJanela("EditarPlano", [](int, QWidget*) { return FilhaFalsa("Plano"); });

        // the same company: nothing closes
        janela->Ferramenta("ID_033")->trigger();
        QVERIFY(janela->JanelaFilha(33));
        retorno = "007Empresa Sete Ltda";
        janela->Ferramenta("ID_001")->trigger();
        QVERIFY(janela->JanelaFilha(33));

        // company 9: windows unloaded, its files opened, the status bar and the saved key follow
        retorno = "009Empresa Nove Ltda";
        janela->Ferramenta("ID_001")->trigger();
        QVERIFY(!janela->JanelaFilha(33));
        QVERIFY(!janela->Ferramenta("ID_533"));
        QCOMPARE(janela->MenuJanelas()->actions().size(), 6);
        QCOMPARE(sessao->FonteAtual, 9);
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte009"));
        QCOMPARE(janela->Painel(2), QStringLiteral("Empresa Nove Ltda"));
        QCOMPARE(ChaveSalva(), std::string("03/2024-009"));
        QVERIFY(fs::exists(raiz->Dados() / "Fonte009" / "L_0_2024.Mdb"));
        QVERIFY(caixas->textos.empty());

        // another month of the same year: the yearly databases stay open
        auto lancamentos = sessao->Fonte.BancoLancamentos;
        janela->Ferramenta("ID_033")->trigger();
        retorno = "05/2024-009";
        janela->Ferramenta("ID_002")->trigger();
        QVERIFY(!janela->JanelaFilha(33));
        QCOMPARE(sessao->Fonte.BancoLancamentos, lancamentos);
        QCOMPARE(janela->Painel(5), QStringLiteral("05/2024"));
        QCOMPARE(ChaveSalva(), std::string("05/2024-009"));

        // another year: that year's databases
        retorno = "02/2025-009";
        janela->Ferramenta("ID_002")->trigger();
        QVERIFY(sessao->Fonte.BancoLancamentos != lancamentos);
        QCOMPARE(sessao->AnoAtual, 2025);
        QVERIFY(fs::exists(raiz->Dados() / "Fonte009" / "L_0_2025.Mdb"));
        QCOMPARE(janela->Painel(5), QStringLiteral("02/2025"));
        QCOMPARE(ChaveSalva(), std::string("02/2025-009"));
        QVERIFY(caixas->textos.empty());
    }

    void SemSeletorNadaMuda() {
        QVERIFY(Inicia());
        janela->Catalogo().Remove("SelectEmpresa");
        sessao->RetornoSelecao = "009";
        janela->Ferramenta("ID_001")->trigger();
        QVERIFY(caixas->Mostrou(5000));
        QCOMPARE(sessao->FonteAtual, 7);
        QCOMPARE(janela->Painel(1), QStringLiteral("Fonte007"));
    }

    void JanelaQueNaoExisteAindaDizQueNaoEstaDisponivel() {
        QVERIFY(Inicia());
        janela->Catalogo().Remove("CadastroEmp");
        janela->Catalogo().Remove("prnDiario");
        janela->Ferramenta("ID_031")->trigger();
        janela->Ferramenta("ID_111")->trigger();
        QCOMPARE(caixas->textos.size(), size_t(2));
        QVERIFY(caixas->Mostrou(5000));
        QCOMPARE(janela->MenuJanelas()->actions().size(), 6);
        QVERIFY(!sessao->AbertoParaEdicao);
    }

    // There is no help file: "Ajuda - Índice" says so instead of doing nothing.
    void AjudaSemArquivoDizQueNaoHa() {
        QVERIFY(Inicia());
        QVERIFY(!fs::exists(raiz->Programa() / "Ledra.Chm"));
        janela->Ferramenta("ID_193")->trigger();
        QTRY_COMPARE(caixas->textos.size(), size_t(1));
        QVERIFY(caixas->Mostrou(5350));
    }

    // "Soma sintética" in the chart editor of the demo company ends with a word that it is done.
    void SomaSinteticaDizQueTerminou() {
        OpcoesDemo opcoes;
        opcoes.lancamentos = 120;
        const fs::path demo = raiz->Base() / "Demo";
        QVERIFY(CriaRaizDemo(demo, opcoes) == ResultadoDemo::Criada);
        DadosEmUso dados;
        dados.pastaRaiz = (demo / "").string();
        dados.codigoUsuario = kUsuarioDemo;
        dados.nomeUsuario = kNomeUsuarioDemo;
        dados.direitos = TodosOsDireitos({kEmpresaDemo});
        dados.bitUsuario = kBitUsuarioDemo;
        GravaArquivoEmUso(EmUso(), dados);
        QVERIFY(Inicia());
        janela->Ferramenta("ID_033")->trigger();
        EditarPlano* editor = nullptr;
        for (QMdiSubWindow* m : janela->Area()->subWindowList())
            if (auto* e = qobject_cast<EditarPlano*>(m->widget())) editor = e;
        QVERIFY(editor);
        QTRY_VERIFY(editor->Editor().Linhas() > 100);
        caixas->textos.clear();
        editor->Ferramenta("ID_01")->trigger();  // edit mode
        QVERIFY(editor->Ferramenta("ID_22")->isEnabled());
        editor->Ferramenta("ID_22")->trigger();
        QTRY_COMPARE(caixas->textos.size(), size_t(1));
        QVERIFY(caixas->Mostrou(5351));
        QVERIFY(!sessao->SomatoriaPendente);
    }

    void NaoAoFecharDeixaTudoComoEstava() {
        QVERIFY(Inicia());
        janela->Catalogo().RegistraJanela("EditarPlano", [](int, QWidget*) { return FilhaFalsa("Plano"); });
        janela->Ferramenta("ID_033")->trigger();
        caixas->respostas = {QStringLiteral("&Não")};
        QVERIFY(!janela->close());
        QVERIFY(caixas->Mostrou(1002));
        QVERIFY(janela->isVisible());
        QVERIFY(!janela->Encerrado());
        QVERIFY(janela->JanelaFilha(33));
        QVERIFY(sessao->BancoGeral && sessao->Fonte.BancoLancamentos);
        QVERIFY(fs::exists(EmUso()));
    }

    // The main window's close asked by the window manager (its title bar's button, Alt+F4) while a
    // save waits for another station's write: no question in the wait, where the person could not
    // answer it (its window would block the waiting window and the wait would never end). The
    // other station lets go: the save goes in and the close asks 1002 as it would have ("Não"
    // keeps the program). The save given up by "Cancelar": the close goes with it, nothing asked.
    void FechamentoNaEsperaDeUmaGravacaoEsperaPorEla_data() {
        QTest::addColumn<bool>("gravada");
        QTest::newRow("a outra estação solta") << true;
        QTest::newRow("Cancelar na espera") << false;
    }
    void FechamentoNaEsperaDeUmaGravacaoEsperaPorEla() {
        QFETCH(bool, gravada);
        QVERIFY(Inicia());
        Sessao como;
        como.PastaRaiz = sessao->PastaRaiz;
        como.PastaDados = sessao->PastaDados;
        como.PastaPrograma = sessao->PastaPrograma;
        como.FonteAtual = sessao->FonteAtual;
        como.AnoAtual = sessao->AnoAtual;
        como.MoedaAtual = sessao->MoedaAtual;
        Termina();
        EscritaEmOutroProcesso outra(como);  // forked with nothing of this process open
        QVERIFY(outra.Pronta());
        QVERIFY(Inicia());
        QTest::mouseClick(janela->Sobre()->CmdOk(), Qt::LeftButton);
        QTRY_VERIFY(!janela->Sobre());
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        sessao->Conexao->LiberaLeituras();
        QVERIFY(outra.Segura());
        caixas->textos.clear();
        caixas->respostas = {QStringLiteral("&Não")};

        // While the save waits: the close as the window manager asks it, then, a moment later,
        // what the person sees; then the other station lets go, or "Cancelar" is clicked.
        QStringList naEspera;
        bool principalNaEspera = false, solta = false;
        int passo = 0;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, this, [&] {
            QDialog* espera = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("EsperaGravacao") && w->isVisible()) espera = qobject_cast<QDialog*>(w);
            if (passo == 0) {
                if (!espera) return;
                janela->windowHandle()->close();
                passo = 1;
            } else if (++passo == 15) {
                naEspera = caixas->textos;
                principalNaEspera = janela->isVisible();
                if (gravada || !espera) {
                    solta = outra.Solta();
                } else {
                    auto* cancelar = espera->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
                    QTest::mouseClick(espera->windowHandle(), Qt::LeftButton, {},
                                      cancelar->mapTo(espera, cancelar->rect().center()));
                }
                relogio.stop();
            }
        });
        relogio.start(20);
        bool feita = false;
        try {
            db::Transacao t(*sessao->Conexao, IniciaEscrita);
            db::Tabela& h = *sessao->Fonte.TabHistoricos;
            h.AddNew();
            h.Define(campos::Historicos::Codigo, db::Valor(77L));
            h.Define(campos::Historicos::Descricao, db::Valor(std::string("GRAVADO NA ESPERA")));
            h.Update();
            t.Confirma();
            feita = true;
        } catch (const std::exception&) {
        }
        relogio.stop();
        if (!solta) solta = outra.Solta();
        QVERIFY(solta);
        QCOMPARE(naEspera, QStringList());
        QVERIFY(principalNaEspera);
        QCOMPARE(feita, gravada);
        if (gravada) {
            QTRY_VERIFY(caixas->Mostrou(1002));
        } else {
            QTest::qWait(500);
            QCOMPARE(caixas->textos, QStringList());
        }
        QCOMPARE(caixas->textos.size(), qsizetype(gravada ? 1 : 0));
        QVERIFY(janela->isVisible());
        QVERIFY(!janela->Encerrado());
        db::Tabela& h = *sessao->Fonte.TabHistoricos;
        h.Index("PrimaryKey");
        h.Seek("=", {db::Valor(77L)});
        QCOMPARE(!h.NoMatch(), gravada);
    }

    void FimDeExecucaoComSimEncerraEApagaOArquivoDeUso() {
        QVERIFY(Inicia());
        janela->Catalogo().RegistraJanela("EditarPlano", [](int, QWidget*) { return FilhaFalsa("Plano"); });
        janela->Ferramenta("ID_033")->trigger();
        QPointer<QMdiSubWindow> plano = janela->JanelaFilha(33);
        // a key saved only by the shutdown shows that the preferences were written at the end
        sessao->PreferenciasUsuario[1] = "03/2024-009";
        caixas->respostas = {QStringLiteral("&Sim")};
        janela->Ferramenta("ID_028")->trigger();
        QVERIFY(caixas->Mostrou(1002));
        QVERIFY(janela->Encerrado());
        QVERIFY(!janela->isVisible());
        QVERIFY(!fs::exists(EmUso()));
        QVERIFY(!plano);
        QVERIFY(!sessao->BancoGeral);
        QVERIFY(!sessao->Fonte.BancoLancamentos);
        QCOMPARE(ChaveSalva(), std::string("03/2024-009"));
    }

    void ArquivoDeUsoAusenteOuAlheioTermina26() {
        fs::remove(EmUso());
        QVERIFY(!Inicia());
        QVERIFY(caixas->Mostrou(26));
        QVERIFY(!janela->isVisible());
        Termina();

        // writable by others: refused and left where it is
        caixas->textos.clear();
        GravaEmUso(TodosOsDireitos({7, 9}));
        QCOMPARE(::chmod(EmUso().c_str(), 0666), 0);
        QVERIFY(!Inicia());
        QVERIFY(caixas->Mostrou(26));
        QVERIFY(fs::exists(EmUso()));
        Termina();

        // the user's own, but short: refused and deleted
        caixas->textos.clear();
        fs::remove(EmUso());
        RaizTemporaria::GravaBytes(EmUso(), "1\r\n2\r\n3\r\n");
        ::chmod(EmUso().c_str(), 0600);
        QVERIFY(!Inicia());
        QVERIFY(caixas->Mostrou(26));
        QVERIFY(!fs::exists(EmUso()));
    }

    void SobreAbreUmaVezSoEDeNovoDepoisDeFechado() {
        QVERIFY(Inicia());
        QPointer<frmAbout> primeira = janela->Sobre();
        QVERIFY(primeira);
        janela->Ferramenta("ID_191")->trigger();
        QCOMPARE(janela->Sobre(), primeira.data());
        QCOMPARE(janela->findChildren<frmAbout*>().size(), 1);
        QTest::mouseClick(primeira->CmdOk(), Qt::LeftButton);
        QTRY_VERIFY(!primeira);
        QVERIFY(!sessao->SobreAberto);
        janela->Ferramenta("ID_191")->trigger();
        QVERIFY(janela->Sobre());
        QVERIFY(sessao->SobreAberto);
    }

    void ServicosDaSessaoNaTela() {
        QVERIFY(Inicia());
        QVERIFY(dynamic_cast<ServicoMensagensQt*>(sessao->Mensagens));
        QVERIFY(dynamic_cast<DialogoArquivoQt*>(sessao->Dialogo));
        QVERIFY(dynamic_cast<SeletorContaQt*>(sessao->Seletor));
        QCOMPARE(sessao->Principal, static_cast<JanelaPrincipal*>(janela.get()));

        // the progress window of the processes, owned by the main window
        QVERIFY(dynamic_cast<ProgressoQt*>(sessao->BarraProgresso));
        AbreProgresso(*sessao, 0, "Lendo os lançamentos");
        auto* barra = janela->findChild<JanelaProgresso*>();
        QVERIFY(barra && barra->isVisible());
        ProcessaEventos(*sessao);
        FechaProgresso(*sessao);
        QVERIFY(!janela->findChild<JanelaProgresso*>());

        // an unexpected error: a line in the data root's log and a message on screen
        sessao->Erros->RegistraErro(75, "Teste do registro");
        QCOMPARE(caixas->textos.size(), size_t(1));
        QVERIFY(caixas->textos[0].contains(QStringLiteral("Teste do registro")));
        const std::string log = RaizTemporaria::LeBytes(raiz->Raiz() / "Ledra.Log");
        QVERIFY(log.find("75  Teste do registro\r\n") != std::string::npos);

        // the hourglass and back
        sessao->PonteiroAmpulheta();
        sessao->PonteiroAmpulheta();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        sessao->PonteiroPadrao();
        QVERIFY(!QApplication::overrideCursor());
    }

    void OciosoLiberaAsLeiturasParaOutraEstacao() {
        QVERIFY(Inicia());
        // a read that keeps its lock, then the program waits for the person
        sessao->TabEmpresas->MoveFirst();
        Ocioso();
        db::Conexao outra(raiz->Base());
        auto geral = outra.AbreBanco(raiz->Raiz() / "Geral" / "GeralDbe.Mdb", false);
        bool gravou = true;
        try {
            outra.Executa("CREATE TABLE " + geral->NomeQualificado("OutraEstacao") + " (a INTEGER)");
        } catch (const db::ErroBanco&) {
            gravou = false;
        }
        QVERIFY(gravou);
    }
};

QTEST_MAIN(TesteMDISistema)
#include "mdisistema_test.moc"
