// The user's model windows driven as a person would: the print list, the column model and the
// statement model are created, run, saved, emptied and reopened; the chart window draws, renders
// to PNG and PDF, takes a new chart type in its properties dialog, saves, and asks before closing
// with unsaved changes.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "models/ui/JanelasModelo.h"
#include "models/ui/ModeloGrafico.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/ui/DialogoArquivoQt.h"
#include "shell/ui/SelectPrinter.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/PaginaGrafico.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// Confirms the parameters dialog when it opens.
void ExecutaParametros() {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            ExecutaParametros();
            return;
        }
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

void Digita(JanelaRelatorio& j, int linha, int coluna, const QString& texto) {
    j.Grade()->SetActiveCell(linha, coluna);
    j.Grade()->ShowActiveCell();
    QTest::keyClicks(j.Grade()->Visao(), texto.left(1));
    QLineEdit* editor = j.Grade()->EditorAtivo();
    QVERIFY(editor);
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

std::unique_ptr<JanelaRelatorio> Mostra(QWidget* w) {
    std::unique_ptr<JanelaRelatorio> j(static_cast<JanelaRelatorio*>(w));
    j->show();
    QApplication::processEvents();
    return j;
}

}  // namespace

class TesteModelosUsuario : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<ProgressoQt> progresso;
    teste::DialogoRoteiro dialogo;
    QTemporaryDir pasta;

    Sessao& S() { return demo->S(); }
    std::string Arquivo(const char* nome) { return pasta.filePath(QString::fromUtf8(nome)).toStdString(); }
    // The first analytic account of the chart: reduced code and number.
    std::pair<std::string, std::string> PrimeiraAnalitica() {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (p.Campo(db::campos::Plano::Tipo).ComoTexto() == "A")
                return {p.Campo(db::campos::Plano::Reduzido).ComoTexto(), p.Campo(db::campos::Plano::Conta).ComoTexto()};
        return {};
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        progresso = std::make_unique<ProgressoQt>(nullptr);
        S().BarraProgresso = progresso.get();
        S().Dialogo = &dialogo;
        dialogo.respostas.clear();
    }
    void cleanup() {
        S().BarraProgresso = nullptr;
        progresso.reset();
        demo.reset();
    }

    void ListaCriaRodaSalvaEReabre() {
        auto j = Mostra(CriaModeloLista(S(), nullptr));
        QVERIFY(j->windowTitle().endsWith(QStringLiteral("(Plano de Contas)")));
        const auto [reduzido, conta] = PrimeiraAnalitica();
        QVERIFY(!reduzido.empty());
        Digita(*j, 1, 1, QString::fromStdString(reduzido));
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.TextSRC(1, 1, 1), reduzido);
        QVERIFY(j->Modelo().ModeloAlterado);

        j->Ferramenta("ID_03")->trigger();
        QVERIFY(j->Modelo().RelatorioGerado);
        QCOMPARE(g.TextSRC(2, 1, 1), reduzido);
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);

        dialogo.respostas = {Arquivo("lista.txt")};
        j->Ferramenta("ID_17")->trigger();
        const std::string texto = teste::RaizTemporaria::LeBytes(Arquivo("lista.txt"));
        QCOMPARE(texto, "[PLANO]\r\n" + reduzido + "\r\n");

        dialogo.respostas = {Arquivo("lista.Lst")};
        j->Ferramenta("ID_17")->trigger();
        QVERIFY(QFile::exists(QString::fromStdString(Arquivo("lista.Lst"))));
        demo->mensagens.respostas = {RespostaSim};
        j->Ferramenta("ID_01")->trigger();
        QCOMPARE(g.TextSRC(1, 1, 1), std::string());
        dialogo.respostas = {Arquivo("lista.Lst")};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 1, 1), reduzido);
        QVERIFY(j->windowTitle().contains(QStringLiteral("lista.Lst")));
    }

    void ColunaCriaRodaSalvaEReabre() {
        auto j = Mostra(CriaModeloColuna(S(), nullptr));
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.RowText(2), std::string("Código"));
        Digita(*j, 1, 1, QStringLiteral("Reduzido"));
        Digita(*j, 2, 1, QStringLiteral("{P002}"));
        Digita(*j, 2, 2, QStringLiteral("{P011}"));
        Digita(*j, 3, 2, QStringLiteral("sempre"));
        QCOMPARE(g.TextSRC(1, 3, 2), std::string("Sim"));

        ExecutaParametros();
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(LeCarimbo(g).Gerado, std::string("Sim"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QCOMPARE(g.TextSRC(2, 1, 1), std::string("Reduzido"));
        QVERIFY(!g.TextSRC(2, 2, 1).empty());
        const int ultima = g.MaxRowS(2);
        QVERIFY(g.FormulaLocalSRC(2, ultima, 2).rfind("SOMA(B2:B", 0) == 0);

        dialogo.respostas = {Arquivo("coluna.Col")};
        j->Ferramenta("ID_17")->trigger();
        demo->mensagens.respostas = {RespostaSim};
        j->Ferramenta("ID_01")->trigger();
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 1), std::string());
        dialogo.respostas = {Arquivo("coluna.Col")};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 1), std::string("{P002}"));
    }

    void DemonstrativoMontaGeraSalvaEReabre() {
        auto j = Mostra(CriaModeloDemonstra(S(), nullptr));
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.MaxRowS(1), 3);
        QVERIFY(!j->Ferramenta("ID_02")->isEnabled());
        QVERIFY(j->Ferramenta("ID_26")->isEnabled());
        j->BotaoPlanilha(2)->setEnabled(true);
        QTest::mouseClick(j->BotaoPlanilha(2), Qt::LeftButton);
        QCOMPARE(j->Modelo().PlanilhaAtual, 1);  // a pre-structure has no report to show

        ExecutaParametros();
        j->Ferramenta("ID_03")->trigger();
        const int linhas = g.MaxRowS(1);
        QVERIFY(linhas > 3);
        QVERIFY(j->Ferramenta("ID_02")->isEnabled());
        const std::string conta = g.TextSRC(1, 2, 5);
        QVERIFY(!conta.empty());
        Digita(*j, 2, 8, QStringLiteral("{P011}"));

        ExecutaParametros();
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(LeCarimbo(g).Gerado, std::string("Sim"));
        QCOMPARE(g.MaxRowS(2), linhas + 1);
        QCOMPARE(g.TipoSRC(2, 2, 8), planilha::TipoCelula::Numero);
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);

        dialogo.respostas = {Arquivo("demonstra.Dtt")};
        j->Ferramenta("ID_17")->trigger();
        demo->mensagens.respostas = {RespostaSim};
        j->Ferramenta("ID_01")->trigger();
        QCOMPARE(j->Modelo().Grade().MaxRowS(1), 3);
        dialogo.respostas = {Arquivo("demonstra.Dtt")};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 5), conta);
    }

    void GraficoDesenhaSalvaEPerguntaAoFechar() {
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        QCOMPARE(j->windowTitle(), QStringLiteral("Modelo Gráfico - [Padrão Bruvi]"));
        QCOMPARE(S().ConfiguracaoPagina.TipoGrafico, int16_t(3));
        QVERIFY(!j->Ferramenta("ID_Seleção")->isEnabled());

        const QString png = pasta.filePath("grafico.png");
        const QString pdf = pasta.filePath("grafico.pdf");
        QVERIFY(j->GravaImagem(png));
        QVERIFY(j->GravaPdf(pdf));
        QVERIFY(QFileInfo(png).size() > 0);
        QVERIFY(QFileInfo(pdf).size() > 0);

        // an analytic account of the demo chart, other than the model's first one
        std::string conta, descricao;
        {
            db::Tabela& plano = *S().Fonte.TabPlano;
            plano.Index("Conta");
            for (plano.MoveFirst(); !plano.Eof() && conta.empty(); plano.MoveNext())
                if (plano.Campo(db::campos::Plano::Tipo).ComoTexto() == "A") {
                    conta = plano.Campo(db::campos::Plano::Conta).ComoTexto();
                    descricao = plano.Campo(db::campos::Plano::Descricao).ComoTexto();
                }
            descricao = QString::fromStdString(descricao).trimmed().toStdString();
        }
        QVERIFY(!conta.empty() && !descricao.empty());

        // the properties dialog: an account typed over the first row shows its own description,
        // and the first account typed back its own; "3D Barra" enables the angles, OK stores and
        // marks the change
        bool viuAngulos = false;
        QStringList descricoes;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmGrafico*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* abas = d->findChild<QTabWidget*>("ssTab");
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());  // "Contas"
            QTableWidget* g = d->Grade();
            const QString primeira = g->item(0, 0)->text();
            for (const QString& digitada : {QString::fromStdString(conta), primeira}) {
                g->setFocus();
                g->setCurrentCell(0, 0);
                QTest::keyClick(g, Qt::Key_F2);  // a double click there runs "Inserir"
                auto* editor = g->viewport()->findChild<QLineEdit*>();
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, digitada);
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
                descricoes << g->item(0, 0)->text() + QStringLiteral(": ") + g->item(0, 1)->text();
            }
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(0).center());  // "Gráfico"
            auto* barra3d = d->findChild<QRadioButton*>("optGrafico_0");
            QTest::mouseClick(barra3d, Qt::LeftButton);
            viuAngulos = d->findChild<QWidget*>("frmAngulo")->isEnabled();
            QTest::mouseClick(d->findChild<QAbstractButton*>("ssOk"), Qt::LeftButton);
        });
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(descricoes, (QStringList{QString::fromStdString(conta + ": " + descricao),
                                          QString::fromStdString(S().ConfiguracaoPagina.ContasGrafico[1][1] + ": " +
                                                                 S().ConfiguracaoPagina.ContasGrafico[1][2])}));
        QVERIFY(viuAngulos);
        QCOMPARE(S().ConfiguracaoPagina.TipoGrafico, int16_t(0));
        QVERIFY(j->Motor().Alterou);
        QVERIFY(j->GravaImagem(png));

        // closing with unsaved changes asks 49; Cancel keeps the window
        demo->mensagens.Limpa();
        demo->mensagens.respostas = {RespostaCancelar};
        QVERIFY(!j->close());
        QVERIFY(j->isVisible());
        QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});

        dialogo.respostas = {Arquivo("grafico.Cht")};
        j->Ferramenta("ID_17")->trigger();
        QVERIFY(!j->Motor().Alterou);
        QVERIFY(j->windowTitle().endsWith(QStringLiteral("grafico.Cht]")));
        j->Ferramenta("ID_01")->trigger();
        QCOMPARE(S().ConfiguracaoPagina.TipoGrafico, int16_t(3));
        dialogo.respostas = {Arquivo("grafico.Cht")};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(S().ConfiguracaoPagina.TipoGrafico, int16_t(0));
        QVERIFY(j->close());
    }

    // An account still being typed in the properties' grid when "Aplicar" is pressed by its key
    // (Alt+A leaves the cell's edit open) is applied with the rest, as after Enter; also when a
    // fast typist types on at once (the button acts a moment after its key, the cell still having
    // the keys meanwhile): the account applied is the one shown at the key.
    void ContaEmEdicaoEntraAoAplicar_data() {
        QTest::addColumn<QString>("depois");  // typed at once after Alt+A
        QTest::newRow("Alt+A") << QString();
        QTest::newRow("Alt+A, then keys at once") << QStringLiteral("9");
    }
    void ContaEmEdicaoEntraAoAplicar() {
        QFETCH(QString, depois);
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        std::string conta;
        {
            db::Tabela& plano = *S().Fonte.TabPlano;
            plano.Index("Conta");
            // the first analytic account (it moves in the year), not the model's first one
            for (plano.MoveFirst(); !plano.Eof() && conta.empty(); plano.MoveNext())
                if (plano.Campo(db::campos::Plano::Tipo).ComoTexto() == "A")
                    conta = plano.Campo(db::campos::Plano::Conta).ComoTexto();
        }
        QVERIFY(!conta.empty());
        QVERIFY(S().ConfiguracaoPagina.ContasGrafico[1][1] != conta);
        QString editada;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmGrafico*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* abas = d->findChild<QTabWidget*>("ssTab");
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());  // "Contas"
            QTableWidget* g = d->Grade();
            g->setFocus();
            g->setCurrentCell(0, 0);
            QTest::keyClick(g, Qt::Key_F2);
            auto* editor = g->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromStdString(conta));
            teste::FechaAoSair guarda{d};
            editor->setFocus();
            QTRY_VERIFY(editor->hasFocus());
            // through the window, as the window system delivers it, so that the button's key is seen
            QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::AltModifier);  // "&Aplicar"
            for (QChar c : depois) QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QTRY_COMPARE(d->Propriedades().Trabalho.ContasGrafico[1][1], conta);
            if (!depois.isEmpty()) {  // the keys typed on open the cell under the cursor, in the grid shown again
                QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
                QTRY_COMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), depois);
            }
            editada = g->item(0, 0)->text();
            d->Fechar();
        });
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(editada, QString::fromStdString(conta));
        j->Motor().Acesso = 2;  // nothing to ask at the close
    }

    void GraficoImpressoComAConfiguracaoDaPagina() {
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        j->Motor().Acesso = 2;  // nothing to ask at the close

        // the page setup as "Configurar Página" leaves it
        TipoConfiguracaoPagina& c = S().ConfiguracaoPagina;
        c.Orientacao = 1;
        c.Escala = 2;
        c.MargemEsquerda = 3;
        c.MargemSuperior = 1;
        c.MargemDireita = 2;
        c.MargemInferior = 4;
        c.CentrarHorizontal = c.CentrarVertical = true;
        j->Motor().DepoisConfiguraPagina(true);

        const QString arquivo = pasta.filePath("pagina.pdf");
        QPdfWriter pdf(arquivo);
        j->PreparaPagina(pdf);
        QCOMPARE(pdf.pageLayout().orientation(), QPageLayout::Landscape);
        const double mm = MilimetrosPorUnidadeMargem(SelectPrinter::MedidaDoLocal());
        const QMarginsF m = pdf.pageLayout().margins(QPageLayout::Millimeter);
        QVERIFY(std::abs(m.left() - 3 * mm) < 0.5);
        QVERIFY(std::abs(m.top() - 1 * mm) < 0.5);
        QVERIFY(std::abs(m.right() - 2 * mm) < 0.5);
        QVERIFY(std::abs(m.bottom() - 4 * mm) < 0.5);
        // "Ajuste automático": the whole area within the margins
        QCOMPARE(j->AreaGrafico(pdf), QRectF(0, 0, pdf.width(), pdf.height()));

        // "Proporcional", centred: the chart's proportions, in the middle of the area
        c.Escala = 1;
        j->Motor().DepoisConfiguraPagina(true);
        QRectF a = j->AreaGrafico(pdf);
        const QWidget* tela = j->Grafico()->viewport();
        QVERIFY(std::abs(a.width() / a.height() - double(tela->width()) / tela->height()) < 0.01);
        QVERIFY(std::abs(a.left() - (pdf.width() - a.right())) < 1);
        QVERIFY(std::abs(a.top() - (pdf.height() - a.bottom())) < 1);
        QVERIFY(a.left() < 1 || a.top() < 1);

        // "Atual" without centring: the size shown, at the area's top left corner
        c.Escala = 0;
        c.CentrarHorizontal = c.CentrarVertical = false;
        j->Motor().DepoisConfiguraPagina(true);
        a = j->AreaGrafico(pdf);
        QCOMPARE(a.topLeft(), QPointF(0, 0));
        QVERIFY(std::abs(a.width() - tela->width() * double(pdf.logicalDpiX()) / tela->logicalDpiX()) < 1);
        QVERIFY(a.width() < pdf.width());

        QVERIFY(j->GravaPdf(arquivo));
        QVERIFY(QFileInfo(arquivo).size() > 0);
        QVERIFY(j->close());
    }

    // "Salvar Como" with the real file dialog, on a model opened from a folder other than its
    // kind's: the dialog opens in that folder proposing the whole file name, and confirming it
    // asks before replacing; the file opened takes the change.
    void SalvarComoPerguntaAntesDeSubstituirOArquivoAberto() {
        const QString outra = pasta.filePath(QStringLiteral("outra"));
        QVERIFY(QDir().mkpath(outra));
        const std::string arquivo = (outra + QStringLiteral("/Meu.Blt")).toStdString();
        planilha::Pasta gravada;
        gravada.SetNumSheets(3);
        gravada.SetTextSRC(1, 1, 1, "antes");
        gravada.Write(arquivo, planilha::TipoArquivoPasta);

        JanelaModelo janela(116, "Balancete Periódico - [");
        janela.Grade().SetTitle("Balancete.Bct");
        janela.NivelAcesso = 1;
        janela.PlanilhaAtual = 1;
        for (const auto& id : IdsFerramentasModelo()) janela.IncluiFerramenta(id);
        dialogo.respostas = {arquivo};
        QVERIFY(AbreSalvaModelo(S(), janela, true, true, false));
        janela.Grade().SetTextSRC(1, 1, 1, "depois");

        DialogoArquivoQt real;
        S().Dialogo = &real;
        QString pastaDoDialogo, proposto, pergunta;
        teste::QuandoAbrir<QFileDialog>([&](QFileDialog* d) {
            pastaDoDialogo = d->directory().absolutePath();
            QLineEdit* nome = d->findChild<QLineEdit*>();
            proposto = nome->text();
            teste::QuandoAbrir<QMessageBox>([&](QMessageBox* m) {
                pergunta = m->text();
                QTest::mouseClick(m->button(QMessageBox::Yes), Qt::LeftButton);
            });
            QTest::keyClick(nome, Qt::Key_Return);
        });
        const bool salvo = AbreSalvaModelo(S(), janela, false, true, false);
        S().Dialogo = &dialogo;
        QVERIFY(salvo);
        QCOMPARE(pastaDoDialogo, QDir(outra).absolutePath());
        QCOMPARE(proposto, QStringLiteral("Meu.Blt"));
        QVERIFY2(pergunta.contains(QStringLiteral("Meu.Blt")), qPrintable(pergunta));
        planilha::Pasta lida;
        int tipo = 0;
        lida.Read(arquivo, tipo);
        QCOMPARE(QString::fromStdString(lida.TextSRC(1, 1, 1)), QStringLiteral("depois"));
    }

    // What "Salvar PDF" writes, rendered: the ink of page 1 lies within the margins of the page
    // setup, filling the area between them with "Ajuste automático", and starting at the top left
    // margins with "Atual".
    void GraficoGravadoEmPdfDentroDasMargens() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm ausente (poppler-utils)");
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        j->Motor().Acesso = 2;
        const double mm = MilimetrosPorUnidadeMargem(SelectPrinter::MedidaDoLocal());
        const struct {
            int orientacao, escala, esquerda, superior, direita, inferior;
        } casos[] = {
            {1, 2, 5, 6, 2, 1},  // landscape, fitted to the area
            {0, 2, 2, 1, 4, 5},  // portrait, fitted
            {0, 0, 2, 3, 1, 1},  // portrait, the size shown (it fits), not centred
        };
        int n = 0;
        for (const auto& k : casos) {
            const QByteArray rotulo = QByteArray::number(++n);
            TipoConfiguracaoPagina& c = S().ConfiguracaoPagina;
            c.Orientacao = k.orientacao;
            c.Escala = k.escala;
            c.MargemEsquerda = k.esquerda;
            c.MargemSuperior = k.superior;
            c.MargemDireita = k.direita;
            c.MargemInferior = k.inferior;
            c.CentrarHorizontal = c.CentrarVertical = false;
            j->Motor().DepoisConfiguraPagina(true);
            const QString arquivo = pasta.filePath(QStringLiteral("margens%1.pdf").arg(n));
            QVERIFY2(j->GravaPdf(arquivo), rotulo);
            // page 1 at 50 dots per inch
            constexpr double kPontos = 50;
            const QImage pagina = teste::PrimeiraPagina(pdftoppm, arquivo, pasta.filePath(QStringLiteral("margens%1").arg(n)), kPontos);
            QVERIFY2(!pagina.isNull(), rotulo);
            QCOMPARE(pagina.width() > pagina.height(), k.orientacao == 1);
            const QRect tinta = teste::Tinta(pagina);
            QVERIFY2(!tinta.isEmpty(), rotulo);
            // where the chart goes: the area within the margins ("Ajuste automático"), or the size
            // shown on screen from the top left margins ("Atual")
            QWidget* tela = j->Grafico()->viewport();
            const QRectF area = teste::LugarDoGrafico(pagina, kPontos, mm, k.escala, k.esquerda, k.superior, k.direita, k.inferior, tela);
            // the chart's own ink on screen, in proportion to the area
            const QRect naTela = teste::Tinta(tela->grab().toImage());
            QVERIFY2(!naTela.isEmpty(), rotulo);
            const QByteArray fora = teste::TintaForaDoLugar(rotulo, tinta, teste::TintaEsperada(area, naTela, tela));
            QVERIFY2(fora.isEmpty(), fora);
        }
        QVERIFY(j->close());
    }
};

QTEST_MAIN(TesteModelosUsuario)
#include "modelos_usuario_test.moc"
