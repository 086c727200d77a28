// The cost-centre registry on the demo data root: a name edited with the keyboard is in the
// register when the edit ends; with consultation rights nothing can be written; the keypad "+"
// with Ctrl cycles the letter case; the picker returns the selected analytic centres; a
// refused deletion (a centre used by an entry split) deletes nothing; a name typed while another
// station holds the company's write is told as that, nothing stored, the cell keeping it; a key
// typed at once after Inserir's Alt+I never reaches the name being stored, and reaches the box.
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/CentrosCusto.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/InserirCentro.h"
#include "shell/ui/SelectUF.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteCadastroCcu : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroCcu> janela_;
    std::string direitos_;

    Sessao& S() { return demo_->S(); }
    void Abre(bool edicao) {
        S().AbertoParaEdicao = edicao;
        S().AbertoParaImpressao = false;
        janela_ = std::make_unique<CadastroCcu>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    int LinhaDe(const std::string& centro) {
        planilha::Pasta& g = janela_->Grade()->SS();
        for (int r = 1; r <= g.MaxRow(); ++r)
            if (g.TextRC(r, 1) == centro) return r;
        return 0;
    }
    void VaiPara(const std::string& centro) {
        const int r = LinhaDe(centro);
        QVERIFY(r > 0);
        janela_->Grade()->SetActiveCell(r, 2);
        janela_->Grade()->SetFocus();
        QCoreApplication::processEvents();
    }
    std::string Nome(const std::string& centro) {
        if (!LocalizaCentro(S(), centro, true)) return "<ausente>";
        return S().Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto();
    }
    void Digita(const QString& texto) {
        // The first key opens the cell editor, which takes the rest.
        QTest::keyClick(janela_->Grade()->Visao(), texto.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        direitos_ = S().DireitosUsuario;
        if (!LocalizaCentro(S(), "88", true)) QVERIFY(InsereCentro(S(), "88", "Grupo teste"));
        QVERIFY(InsereCentro(S(), "88.001", "Centro teste"));
    }
    void cleanupTestCase() { demo_.reset(); }
    void cleanup() {
        janela_.reset();
        S().DireitosUsuario = direitos_;
    }

    void NomeEditadoPeloTecladoVaiAoCadastro() {
        Abre(true);
        QCOMPARE(janela_->NivelAcesso(), 1);
        VaiPara("88.001");
        Digita(QStringLiteral("Filial Norte"));
        QCOMPARE(QString::fromStdString(Nome("88.001")), QStringLiteral("Filial Norte"));
        QVERIFY(janela_->Deletar()->isEnabled());
        QVERIFY(!janela_->Imprimir()->isEnabled());
        QVERIFY(!janela_->Selecionar()->isVisible());
    }

    void CaixaComCtrlMaisDoTecladoNumerico() {
        Abre(true);
        VaiPara("88.001");
        const auto mais = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, mais);
        QCOMPARE(QString::fromStdString(Nome("88.001")), QStringLiteral("FILIAL NORTE"));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, mais);
        QCOMPARE(QString::fromStdString(Nome("88.001")), QStringLiteral("filial norte"));
        // The main-row "+" is not the case key.
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Nome("88.001")), QStringLiteral("filial norte"));
        QVERIFY(!janela_->Grade()->EmEdicao());
    }

    // The description column takes the width the code column leaves.
    void DescricaoOcupaALarguraLivre() {
        Abre(false);
        planilha::Pasta& p = janela_->Grade()->SS();
        const int antes = p.ColWidth(2);
        janela_->resize(janela_->width() + 400, janela_->height());
        QCoreApplication::processEvents();
        QVERIFY(p.ColWidth(2) > antes);
        const long grade = janela_->Grade()->TwipsDePixels(janela_->Grade()->width());
        QVERIFY(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() < grade);
        QVERIFY(p.ColWidth(1) + p.ColWidth(2) + p.HdrWidth() > grade - 900);
    }

    void ConsultaNaoGrava() {
        std::string d = direitos_;
        d[CadastroCcu::kId - 1] = 'C';
        S().DireitosUsuario = d;
        const std::string antes = Nome("88.001");
        Abre(true);
        QCOMPARE(janela_->NivelAcesso(), 2);
        QVERIFY(!janela_->Inserir()->isEnabled());
        QVERIFY(!janela_->Deletar()->isEnabled());
        VaiPara("88.001");
        Digita(QStringLiteral("Outro nome"));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(QString::fromStdString(Nome("88.001")), QString::fromStdString(antes));
    }

    void SeletorDevolveOsAnaliticosSelecionados() {
        Abre(false);
        QVERIFY(janela_->Selecionar()->isVisible());
        QVERIFY(!janela_->Inserir()->isVisible());
        const int r = LinhaDe("88");
        QVERIFY(r > 0);
        QCOMPARE(LinhaDe("88.001"), r + 1);
        janela_->Grade()->SetSelection(r, 1, r + 1, 2);
        QTest::mouseClick(janela_->Selecionar(), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("88.001"));
        QCOMPARE(S().ItensSelecionados.size(), size_t(1));
        QCOMPARE(S().ItensSelecionados[0].substr(0, 6), std::string("88.001"));
    }

    void EnterNoSeletorEscolhe() {
        Abre(false);
        QVERIFY(janela_->Selecionar()->isDefault());
        const int r = LinhaDe("88.001");
        QVERIFY(r > 0);
        janela_->Grade()->SetActiveCell(r, 2);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Return);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("88.001"));
    }

    // F3 on the registration sheet's state: with no edit open it opens the state picker, and the
    // state picked is stored at once, no edit left open; while the state is being typed the key is
    // the cell's, which has no use for it: no picker opens under the editor (whose Enter would
    // write the text typed over a pick), the keys typed next go on after the text and Enter
    // stores it.
    // "DIRF" on the registration sheet opens the DIRF accounts of the centre shown, by its code
    // (the sheet shows it behind the mark that keeps it text: the list, and the accounts it
    // stores, were the mark's and the code's).
    void DirfDoCentroMostrado() {
        Abre(true);
        VaiPara("88.001");
        janela_->Abas()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(janela_->Grade()->SS().Sheet(), 2);
        QString titulo;
        teste::QuandoModal([&](QWidget* w) {
            titulo = w->windowTitle();
            static_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(janela_.get(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(titulo, QStringLiteral("DIRF: Relação de Contas - [Centro 88.001]"));
    }

    void EstadoEF3() {
        const struct {
            const char* qual;
            const char* digitado;  // before F3; none: no edit open
            const char* depois;    // after F3, then Enter
        } casos[] = {
            {"sem edição", "", ""},
            {"em digitação", "R", "J"},
        };
        for (const auto& c : casos) {
            Abre(true);
            VaiPara("88.001");
            janela_->Abas()->setCurrentIndex(1);
            QCoreApplication::processEvents();
            GradePlanilha* g = janela_->Grade();
            QCOMPARE(g->SS().Sheet(), 2);
            g->SetActiveCell(9, 2);
            g->SetFocus();
            QCoreApplication::processEvents();
            if (*c.digitado) QTest::keyClicks(g->Visao(), c.digitado);
            QCOMPARE(g->EmEdicao(), *c.digitado != 0);
            std::string escolhido;
            bool abriu = false;
            // armed only where the picker opens: a watch never met would outlive the test
            if (!*c.digitado) teste::QuandoAbrir<SelectUF>([&](SelectUF* seletor) {
                abriu = true;
                teste::FechaAoSair fecha{seletor};
                // the picker's list has the keys once its window is active (late on a loaded machine)
                QTRY_VERIFY_WITH_TIMEOUT(seletor->Grade()->Visao()->hasFocus(), 20000);
                QTest::keyClick(seletor->Grade()->Visao(), Qt::Key_Down);
                QTest::keyClick(seletor->Grade()->Visao(), Qt::Key_Return);
                escolhido = S().RetornoSelecao;
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            QTRY_VERIFY2(!qobject_cast<SelectUF*>(QApplication::activeModalWidget()), c.qual);
            QCOMPARE(abriu, *c.digitado == 0);
            QVERIFY(LocalizaCentro(S(), "88.001", true));
            if (abriu) {
                QVERIFY2(!escolhido.empty() && !g->EmEdicao(), c.qual);
                QCOMPARE(QString::fromStdString(FichaCentro(S())[8]).left(2), QString::fromStdString(escolhido).left(2));
            } else {
                QVERIFY2(g->EmEdicao(), c.qual);
                QTest::keyClicks(QApplication::focusWidget(), c.depois);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY2(!g->EmEdicao(), c.qual);
                QVERIFY(LocalizaCentro(S(), "88.001", true));
                QCOMPARE(QString::fromStdString(FichaCentro(S())[8]).left(2), QStringLiteral("RJ"));
            }
            janela_.reset();
        }
    }

    // A name in edit, Alt+I and at once a key more, as a fast typist does: the button acts a
    // moment after its key, and the cell being typed in has the keys meanwhile. The name stored is
    // the one typed before the key; the key is the insertion box's, which gets it once it has the
    // keys.
    void InserirComOSeguinteDigitadoDeUmaVez() {
        Abre(true);
        VaiPara("88.001");
        QTest::keyClick(janela_->Grade()->Visao(), 'F');
        QVERIFY(janela_->Grade()->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ilial Sul"));
        bool abriu = false;
        QString naCaixa;
        teste::QuandoAbrir<InserirCentro>([&](InserirCentro* caixa) {
            abriu = true;
            teste::FechaAoSair fecha{caixa};
            QTRY_VERIFY_WITH_TIMEOUT(caixa->isActiveWindow(), 20000);
            QTRY_COMPARE(caixa->Descricao()->text(), QStringLiteral("X"));
            naCaixa = caixa->Descricao()->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!caixa->isVisible());
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        QTRY_VERIFY(abriu);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(naCaixa, QStringLiteral("X"));
        QCOMPARE(QString::fromStdString(Nome("88.001")), QStringLiteral("Filial Sul"));
        QCOMPARE(QString::fromStdString(janela_->Grade()->SS().TextRC(LinhaDe("88.001"), 2)),
                 QStringLiteral("Filial Sul"));
        QVERIFY(!janela_->Grade()->EmEdicao());
    }

    // In the insertion box opened by the register's Inserir, a description typed, Alt+1 ("Inserir
    // + 1") and at once the next one: the box's button holds its own keys while the register's
    // Inserir still runs under it. The centre stored has the description typed before Alt+1; the
    // next one is in the box, proposed for the next centre.
    void InserirMaisUmNaCaixaDoCadastroComOSeguinteDigitadoDeUmaVez() {
        Abre(true);
        VaiPara("88.001");
        bool feito = false;
        std::string codigo, nome;
        teste::QuandoAbrir<InserirCentro>([&](InserirCentro* caixa) {
            teste::FechaAoSair fecha{caixa};
            QTRY_VERIFY_WITH_TIMEOUT(caixa->isActiveWindow(), 20000);
            QTRY_VERIFY(caixa->Descricao()->hasFocus());
            codigo = caixa->Codigo()->text().toStdString();
            QTest::keyClicks(caixa->Descricao(), QStringLiteral("TESTE A"));
            QTest::keyClick(caixa->Descricao(), Qt::Key_1, Qt::AltModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BCD"));
            QTRY_COMPARE(caixa->Descricao()->text(), QStringLiteral("BCD"));
            nome = Nome(codigo);
            QVERIFY(caixa->Codigo()->text().toStdString() != codigo);
            feito = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!caixa->isVisible());
        });
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(feito);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(QString::fromStdString(nome), QStringLiteral("TESTE A"));
    }

    void DelecaoRecusadaNaoApagaNada() {
        db::Tabela& t = *S().Fonte.TabCentrosLancamento;
        t.AddNew();
        t.Define(campos::CentrosLan::Lancamento, db::Valor(999999));
        t.Define(campos::CentrosLan::Lado, db::Valor("D"));
        t.Define(campos::CentrosLan::Centro, db::Valor("88.001"));
        t.Define(campos::CentrosLan::Valor, db::Valor(1.0));
        t.Update();
        Abre(true);
        VaiPara("88.001");
        janela_->Grade()->SetSelection(LinhaDe("88.001"), 1, LinhaDe("88.001"), 2);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {6};
        QTest::mouseClick(janela_->Deletar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(1322));
        QVERIFY(LocalizaCentro(S(), "88.001", true));
        QVERIFY(LinhaDe("88.001") > 0);
    }

    // Another station (a process of its own) holds the company's write past the engine's wait
    // while a name is typed: the register tells the person that another station is writing
    // (5295), nothing goes to the error log, the name is not stored and the cell keeps it.
    void NomeComOutraEstacaoGravandoDizQueEOutraEstacao() {
        const auto outra = demo_->OutraEstacao(3);
        QVERIFY(outra->Pronta());
        Abre(true);
        VaiPara("88.001");
        const std::string antes = Nome("88.001");
        S().Conexao->LiberaLeituras();
        demo_->mensagens.Limpa();
        demo_->erros.registros.clear();
        QVERIFY(outra->Segura());
        Digita(QStringLiteral("Nome na espera"));
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{MsgEmpresaOcupada});
        QCOMPARE(demo_->mensagens.chamadas[0].texto,
                 std::string("A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; "
                             "tente novamente em instantes."));
        QVERIFY(demo_->erros.registros.empty());
        QVERIFY(outra->Solta());
        QCOMPARE(QString::fromStdString(Nome("88.001")), QString::fromStdString(antes));
        QCOMPARE(QString::fromStdString(janela_->Grade()->SS().TextRC(LinhaDe("88.001"), 2)),
                 QStringLiteral("Nome na espera"));
    }

    // The list of a register of three thousand centres more: the books are held only while the
    // centres are read, never while the list fills: a small share of the window's making (the
    // smallest of up to three: a making whose machine was busy for a moment is taken again).
    void OsCentrosSaoLidosEDepoisAListaSePreenche() {
        {
            db::Transacao t(*S().Conexao);
            db::Tabela& c = *S().Fonte.TabCentros;
            for (int i = 0; i < 3 * 999; ++i) {
                char codigo[16];
                std::snprintf(codigo, sizeof codigo, "%02d.%03d", 70 + i / 999, 1 + i % 999);
                c.AddNew();
                c.Define(campos::Centros::Centro, db::Valor(codigo));
                c.Define(campos::Centros::Descricao, db::Valor(std::string("Centro ") + codigo));
                c.Update();
            }
            t.Confirma();
        }
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        double menor = 1;
        for (int vez = 0; vez < 3 && menor >= 0.2; ++vez) {
            janela_.reset();
            S().Conexao->LiberaLeituras();
            S().Conexao->ZeraLeituraRetida();
            const auto t0 = std::chrono::steady_clock::now();
            janela_ = std::make_unique<CadastroCcu>(S());
            const auto carga = std::chrono::steady_clock::now() - t0;
            QVERIFY(LinhaDe("72.999") > 0);
            menor = std::min(menor, std::chrono::duration<double>(S().Conexao->MaiorTempoRetido()).count() /
                                        std::chrono::duration<double>(carga).count());
        }
        // read whole while the list filled, it held about two fifths of the window's making
        QVERIFY2(menor < 0.2, std::to_string(menor).c_str());
    }
};

QTEST_MAIN(TesteCadastroCcu)
#include "cadastro_ccu_test.moc"
