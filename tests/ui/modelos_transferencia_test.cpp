// The import and export model windows driven as a person would: the structure typed into the
// grid (positions, lengths, widths), the parameters dialog answered, the run, the result sheet,
// the centres stored, and the export's text file saved through "Salvar Como"; the import waiting
// for another station's writer lock; the record size, the pages, the column tools, the double
// clicks and the Delete key.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "shell/ui/SelectCodigo.h"
#include "support/JanelaTeste.h"
#include "reports/Opcionais.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"
#include "transfer/EstruturaTransferencia.h"
#include "transfer/ui/JanelasTransferencia.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

class DialogoRoteiro : public DialogoArquivo {
public:
    std::vector<std::string> respostas;
    std::string Mostra(const PedidoArquivo& p) override {
        if (respostas.empty()) return p.nomeArquivo;
        std::string r = respostas.front();
        respostas.erase(respostas.begin());
        return r;
    }
};

// Answers the parameters dialog when it opens: the file of an import, then "Executar".
void RespondeParametros(const QString& arquivo) {
    QTimer::singleShot(0, [arquivo] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            RespondeParametros(arquivo);
            return;
        }
        if (!arquivo.isEmpty()) {
            d->Campo(CampoArquivo)->setFocus();
            d->Campo(CampoArquivo)->setText(arquivo);
        }
        d->Executar()->setFocus();
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

// Types `texto` into cell (linha, coluna) of the sheet shown, as the in-cell editor does.
void Digita(JanelaRelatorio& j, int linha, int coluna, const QString& texto) {
    GradePlanilha* g = j.Grade();
    g->SetActiveCell(linha, coluna);
    if (!g->StartEdit(true, false, false)) return;
    g->EditorAtivo()->setText(texto);
    g->EndEdit();
}

// Clicks cell (linha, coluna) of the sheet shown (twice for a double click).
void Clica(JanelaRelatorio& j, int linha, int coluna, Qt::KeyboardModifiers m = Qt::NoModifier, bool duplo = false) {
    GradePlanilha* g = j.Grade();
    QApplication::processEvents();
    const QRect r = g->RetanguloCelula(linha, coluna);
    QVERIFY2(r.isValid(), "cell not laid out");
    QTest::mouseClick(g->Visao()->viewport(), Qt::LeftButton, m, r.center());
    if (duplo) QTest::mouseDClick(g->Visao()->viewport(), Qt::LeftButton, m, r.center());
    QApplication::processEvents();
}

// True when the text of every cell of columns 1..ultima in rows 1..linhas of the sheet shown is
// drawn whole in its column.
bool TextosInteiros(GradePlanilha& g, int linhas, int ultima) {
    const planilha::Pasta& p = g.SS();
    for (int r = 1; r <= linhas; ++r)
        for (int c = 1; c <= ultima; ++c) {
            const QString t = QString::fromStdString(p.TextoVisivel(p.Sheet(), r, c));
            if (t.isEmpty()) continue;
            const QFontMetrics fm(planilha::ui::FonteQt(p.EstiloSRC(p.Sheet(), r, c), p.ViewScale() / 100.0),
                                  g.Visao()->viewport());
            if (fm.horizontalAdvance(t) > g.Visao()->columnWidth(c - 1)) {
                qWarning("clipped: %s", qPrintable(t));
                return false;
            }
        }
    return true;
}

// Picks three codes of the picker's sheet shown, from its second row down.
void EscolheTresCodigos() {
    teste::QuandoModal([](QWidget* w) {
        auto* p = qobject_cast<SelectCodigo*>(w);
        QVERIFY(p);
        QTableView* v = p->Grade()->Visao();
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(v, Qt::Key_Return);
    });
}

// The progress window on screen, with every text it showed.
class ProgressoGravado : public ProgressoQt {
public:
    std::vector<std::string> textos;
    void Atualiza(double percentual, std::string_view texto) override {
        textos.emplace_back(texto);
        ProgressoQt::Atualiza(percentual, texto);
    }
    bool Mostrou(const std::string& t) const { return std::find(textos.begin(), textos.end(), t) != textos.end(); }
};

}  // namespace

class TesteModelosTransferencia : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<teste::SessaoDemo> demo;
    DialogoRoteiro dialogo;
    QTemporaryDir pasta;

    std::unique_ptr<JanelaRelatorio> Abre(int id) {
        Sessao& s = demo->S();
        QWidget* w = id == 100 ? CriaModeloImporta(s, id, nullptr) : CriaModeloExporta(s, id, nullptr);
        std::unique_ptr<JanelaRelatorio> j(static_cast<JanelaRelatorio*>(w));
        j->resize(1400, 900);
        j->show();
        QApplication::processEvents();
        return j;
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        demo->S().Dialogo = &dialogo;
        demo->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo.reset(); }

    void ImportaCentrosDigitandoOModelo() {
        Sessao& s = demo->S();
        auto j = Abre(100);
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.Title(), std::string("Importar.Ipt"));
        // a position cannot be typed before the length
        Digita(*j, 1, 1, "1");
        QCOMPARE(g.TextSRC(1, 1, 1), std::string());
        Digita(*j, 3, 1, "{C001}");
        Digita(*j, 4, 1, "6");
        Digita(*j, 1, 1, "1");
        QCOMPARE(g.TextSRC(1, 1, 1), std::string("001-006"));
        Digita(*j, 3, 2, "{C002}");
        Digita(*j, 4, 2, "1500");
        QCOMPARE(g.TextSRC(1, 4, 2), std::string("999"));
        Digita(*j, 4, 2, "20");
        Digita(*j, 1, 2, "7");
        QCOMPARE(g.TextSRC(1, 1, 2), std::string("007-026"));
        QVERIFY(j->Modelo().ModeloAlterado);

        const std::filesystem::path arquivo = std::filesystem::path(pasta.path().toStdString()) / "centros.txt";
        teste::RaizTemporaria::GravaBytes(arquivo, "77.001Centro importado   \r\n77.002Outro centro      \r\n");
        RespondeParametros(QString::fromStdString(arquivo.string()));
        j->Ferramenta("ID_03")->trigger();
        QVERIFY(demo->mensagens.Mostrou(1247));
        QVERIFY(LocalizaCentro(s, "77.002", true));
        QCOMPARE(s.Fonte.TabCentros->Campo(db::campos::Centros::Descricao).ComoTexto(), std::string("Outro centro"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QCOMPARE(g.TextSRC(2, 1, 1), std::string("Arquivo TXT está 100% correto"));
        QCOMPARE(LeCarimbo(g).Gerado, std::string("Sim"));

        // the same file again: every line is listed with its reason, nothing is written
        demo->mensagens.Limpa();
        RespondeParametros(QString::fromStdString(arquivo.string()));
        j->Ferramenta("ID_03")->trigger();
        QVERIFY(demo->mensagens.Mostrou(202));
        QCOMPARE(g.TextSRC(2, 2, 15), std::string("Linha 2 do arquivo .TXT"));
        QCOMPARE(g.ColText(14), std::string("ERRO"));
        // the listed lines read whole, their reasons included
        QApplication::processEvents();
        QVERIFY(TextosInteiros(*j->Grade(), 2, 15));
    }

    // The structure's row headings read whole; a position that is no start from 1 to 999 is
    // answered, the cell keeps its position and the cursor stays on it.
    void ImportacaoCabecalhosEPosicaoErrada() {
        auto j = Abre(100);
        planilha::Pasta& g = j->Modelo().Grade();
        QHeaderView* linhas = j->Grade()->Visao()->verticalHeader();
        QVERIFY(linhas->isVisible());
        for (int r = 1; r <= 7; ++r) {
            const QString t = QString::fromStdString(g.RowText(r));
            QVERIFY(!t.isEmpty());
            QVERIFY2(linhas->fontMetrics().horizontalAdvance(t) + 8 <= linhas->width(), qPrintable(t));
        }
        Digita(*j, 4, 1, "6");
        Digita(*j, 1, 1, "5");
        QCOMPARE(g.TextSRC(1, 1, 1), std::string("005-010"));
        for (const char* errada : {"abc", "1000"}) {
            demo->mensagens.Limpa();
            Digita(*j, 1, 1, errada);
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{85});
            QCOMPARE(g.TextSRC(1, 1, 1), std::string("005-010"));
            int r = 0, c = 0;
            j->Grade()->GetActiveCell(r, c);
            QCOMPARE(r, 1);
            QCOMPARE(c, 1);
        }
    }

    void ExportaCentrosESalvaOTexto() {
        auto j = Abre(159);
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.Title(), std::string("Exportar.Exp"));
        Digita(*j, 2, 1, "{C001}");
        Digita(*j, 3, 1, "150");
        QCOMPARE(g.TextSRC(1, 3, 1), std::string("99"));
        Digita(*j, 3, 1, "6");
        Digita(*j, 2, 2, "-{C002}");
        Digita(*j, 3, 2, "10");
        QCOMPARE(TextoTamanhoRegistro(g), std::string("Tamanho do registro: 16"));

        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(LeCarimbo(g).Gerado, std::string("Sim"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        const std::string primeira = g.TextSRC(2, 1, 1) + g.TextSRC(2, 1, 2);
        QCOMPARE(primeira.size(), std::string("00    -").size() + 10);

        const QString txt = pasta.filePath("centros.txt");
        dialogo.respostas = {txt.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        const std::string bytes = teste::RaizTemporaria::LeBytes(txt.toStdString());
        QVERIFY(bytes.size() > 4);
        QCOMPARE(bytes.substr(0, 7), primeira.substr(0, 7));
        QVERIFY(bytes.find("\r\n") != std::string::npos);
    }

    // Another station runs a long process: the import waits with the progress window saying who
    // holds the company; Esc gives up (nothing written), and a wait that ends lets the run go on.
    void ImportacaoAguardaATravaDeOutraEstacao() {
        Sessao& s = demo->S();
        ProgressoGravado progresso;
        s.BarraProgresso = &progresso;
        struct Solta {
            Sessao& s;
            ~Solta() { s.BarraProgresso = nullptr; }
        } solta{s};
        Sessao outra;
        ServicoMensagensRoteiro mensagensOutra;
        outra.PastaRaiz = s.PastaRaiz;
        outra.PastaDados = s.PastaDados;
        outra.FonteAtual = s.FonteAtual;
        outra.CodigoUsuario = "0009";
        outra.NomeUsuario = "Beatriz";
        outra.Mensagens = &mensagensOutra;
        TravaEscrita trava = TomaTravaEscrita(outra, nullptr, false);
        QVERIFY(trava);
        const std::string aguardando = demo->mensagens.TextoMensagem(5290, TitularTravaEscrita(s));

        auto j = Abre(100);
        Digita(*j, 3, 1, "{C001}");
        Digita(*j, 4, 1, "6");
        Digita(*j, 1, 1, "1");
        const std::filesystem::path arquivo = std::filesystem::path(pasta.path().toStdString()) / "espera.txt";
        teste::RaizTemporaria::GravaBytes(arquivo, "78.001Centro da espera\r\n");

        // while it waits, the person presses Esc and confirms the stop
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (!progresso.Mostrou(aguardando)) return;
            vigia.stop();
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Escape);
        });
        vigia.start();
        RespondeParametros(QString::fromStdString(arquivo.string()));
        j->Ferramenta("ID_03")->trigger();
        QVERIFY(progresso.Mostrou(aguardando));
        QVERIFY(demo->mensagens.Mostrou(2059));
        QVERIFY(demo->mensagens.Mostrou(5294));
        QVERIFY(!demo->mensagens.Mostrou(5293));
        QVERIFY(!demo->mensagens.Mostrou(1247));
        QVERIFY(!demo->mensagens.Mostrou(1423));
        QVERIFY(!LocalizaCentro(s, "78.001", true));
        QVERIFY(!j->Shell().Executando());

        // again: this time the other station ends its process while the run waits
        demo->mensagens.Limpa();
        progresso.textos.clear();
        QObject::disconnect(&vigia, nullptr, nullptr, nullptr);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (!progresso.Mostrou(aguardando)) return;
            vigia.stop();
            trava.Libera();
        });
        vigia.start();
        RespondeParametros(QString::fromStdString(arquivo.string()));
        j->Ferramenta("ID_03")->trigger();
        QVERIFY(progresso.Mostrou(aguardando));
        QVERIFY(!demo->mensagens.Mostrou(5294));
        QVERIFY(demo->mensagens.Mostrou(1247));
        QVERIFY(LocalizaCentro(s, "78.001", true));
    }

    // Double clicks on the structure: row 3 the code picker (whole columns), row 6 the "Não"
    // toggle (the model is not marked changed), row 4 the editor; then Delete over two selected
    // ranges, and the column tools on the structure only.
    void ImportacaoDuploCliqueDeleteEColunas() {
        auto j = Abre(100);
        JanelaModelo& m = j->Modelo();
        planilha::Pasta& g = m.Grade();
        Digita(*j, 6, 5, "x");
        QCOMPARE(g.TextSRC(1, 6, 5), std::string("Não"));
        demo->S().ItensSelecionados.clear();
        EscolheTresCodigos();
        Clica(*j, 3, 4, Qt::NoModifier, true);
        const std::vector<std::string> itens = demo->S().ItensSelecionados;
        QCOMPARE(itens.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g.TextSRC(1, 3, 4 + i), "{" + itens[size_t(i)].substr(0, 4) + "}");
            QCOMPARE(g.TextSRC(1, 4, 4 + i), std::to_string(std::stoi(itens[size_t(i)].substr(4, 3))));
        }
        QCOMPARE(g.TextSRC(1, 6, 5), std::string("Não"));  // rows 1 and 6 untouched
        QVERIFY(!j->Grade()->EditorAtivo());

        m.ModeloAlterado = false;
        Clica(*j, 6, 2, Qt::NoModifier, true);
        QCOMPARE(g.TextSRC(1, 6, 2), std::string("Não"));
        QVERIFY(!j->Grade()->EditorAtivo());
        Clica(*j, 6, 2, Qt::NoModifier, true);
        QCOMPARE(g.TextSRC(1, 6, 2), std::string());
        QVERIFY(!m.ModeloAlterado);
        Clica(*j, 4, 8, Qt::NoModifier, true);
        QVERIFY(j->Grade()->EditorAtivo());
        j->Grade()->CancelEdit();

        // Delete clears both ranges selected with the mouse, nothing else
        Digita(*j, 2, 1, "um");
        Digita(*j, 2, 2, "dois");
        Digita(*j, 5, 3, "tres");
        Clica(*j, 2, 1);
        QTest::mouseClick(j->Grade()->Visao()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          j->Grade()->RetanguloCelula(2, 2).center());
        Clica(*j, 5, 3, Qt::ControlModifier);
        QCOMPARE(g.SelectionCount(), 2);
        m.ModeloAlterado = false;
        QTest::keyClick(j->Grade()->Visao(), Qt::Key_Delete);
        QCOMPARE(g.TextSRC(1, 2, 1), std::string());
        QCOMPARE(g.TextSRC(1, 2, 2), std::string());
        QCOMPARE(g.TextSRC(1, 5, 3), std::string());
        QCOMPARE(g.TextSRC(1, 6, 5), std::string("Não"));
        QVERIFY(m.ModeloAlterado);

        // a column inserted before column 4 moves the codes right; the sheet gets 60 columns
        Clica(*j, 1, 4);
        j->Ferramenta("ID_35")->trigger();
        QCOMPARE(g.TextSRC(1, 3, 4), std::string());
        QCOMPARE(g.TextSRC(1, 3, 5), "{" + itens[0].substr(0, 4) + "}");
        QCOMPARE(g.MaxColS(1), 61);  // sixty columns and the one inserted
        j->Ferramenta("ID_34")->trigger();
        QCOMPARE(g.TextSRC(1, 3, 4), "{" + itens[0].substr(0, 4) + "}");
        m.PressionaPlanilha(2);
        QVERIFY(!j->Ferramenta("ID_34")->isEnabled());
        QVERIFY(!j->Ferramenta("ID_35")->isEnabled());
        m.PressionaPlanilha(1);
        QVERIFY(j->Ferramenta("ID_35")->isEnabled());
    }

    // The record size on its tool, the picker by double click, a column removed, the report
    // pages and their tools, and the text file of the window's own last run.
    void ExportacaoTamanhoPaginasEArquivo() {
        Sessao& s = demo->S();
        auto j = Abre(159);
        JanelaModelo& m = j->Modelo();
        planilha::Pasta& g = m.Grade();
        QAction* tamanho = j->Ferramenta("ID_27");
        QCOMPARE(tamanho->text(), QString("Tamanho do registro: Zero"));
        Digita(*j, 2, 1, "{C001}");
        Digita(*j, 3, 1, "10");
        Digita(*j, 2, 2, "{C002}");
        Digita(*j, 3, 2, "14");
        Digita(*j, 3, 3, "8");
        Clica(*j, 1, 1);
        QCOMPARE(tamanho->text(), QString("Tamanho do registro: 32"));
        j->Ferramenta("ID_34")->trigger();  // column 1 goes
        QCOMPARE(g.TextSRC(1, 2, 1), std::string("{C002}"));
        QCOMPARE(tamanho->text(), QString("Tamanho do registro: 22"));
        Clica(*j, 3, 2);
        QTest::keyClick(j->Grade()->Visao(), Qt::Key_Delete);
        QCOMPARE(tamanho->text(), QString("Tamanho do registro: 14"));
        s.ItensSelecionados.clear();
        EscolheTresCodigos();
        Clica(*j, 2, 3, Qt::NoModifier, true);
        QCOMPARE(s.ItensSelecionados.size(), size_t(3));
        QCOMPARE(g.TextSRC(1, 2, 3), "{" + s.ItensSelecionados[0].substr(0, 4) + "}");
        QVERIFY(!j->Grade()->EditorAtivo());
        long soma = 14;
        for (const auto& item : s.ItensSelecionados) soma += std::stol(item.substr(4, 3));
        QCOMPARE(tamanho->text(), QString("Tamanho do registro: %1").arg(soma));
        for (int c = 3; c <= 5; ++c) g.ClearRangeS(1, 1, c, 3, c, planilha::LimpaValores);
        Digita(*j, 2, 1, "{C001}");
        Digita(*j, 3, 1, "6");

        // one line per page: the pages and their tools, the caption naming the page shown
        s.MaxLinhasRelatorio = 1;
        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        const int folhas = g.NumSheets();
        QVERIFY(folhas >= 5);
        for (int n = 2; n <= 9; ++n) QCOMPARE(j->Ferramenta("ID_P" + std::to_string(n))->isVisible(), n <= folhas - 2);
        j->Ferramenta("ID_P3")->trigger();
        QCOMPARE(g.Sheet(), 5);
        QVERIFY(j->windowTitle().endsWith(" - Página 3"));
        j->Ferramenta("ID_28")->trigger();
        QCOMPARE(g.Sheet(), 2);
        QVERIFY(j->windowTitle().endsWith(" - Página 1"));

        // the text file holds every line of the run, beyond the ten pages shown
        const QString todas = pasta.filePath("todas.txt");
        dialogo.respostas = {todas.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        const std::string bytes = teste::RaizTemporaria::LeBytes(todas.toStdString());
        size_t linhas = 0;
        for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) ++linhas;
        QVERIFY(linhas >= size_t(folhas - 2));
        QCOMPARE(bytes.substr(0, 6), g.TextSRC(2, 1, 1).substr(0, 6));

        // the model saved with its report, another run, then the saved model opened: its report
        // is what "Salvar Como" writes, not the lines of the run before
        const QString modelo = pasta.filePath("centros.Exp");
        dialogo.respostas = {modelo.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        QVERIFY(std::filesystem::exists(modelo.toStdString()));
        m.PressionaPlanilha(1);
        Digita(*j, 3, 1, "2");
        s.MaxLinhasRelatorio = 8000;
        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(g.NumSheets(), 3);
        QVERIFY(!j->Ferramenta("ID_P2")->isVisible());
        m.ModeloAlterado = false;
        dialogo.respostas = {modelo.toStdString()};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(g.NumSheets(), folhas);
        m.PressionaPlanilha(2);
        const QString paginas = pasta.filePath("paginas.txt");
        dialogo.respostas = {paginas.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        const std::string lidas = teste::RaizTemporaria::LeBytes(paginas.toStdString());
        QCOMPARE(lidas.substr(0, 6), bytes.substr(0, 6));
    }

    // Query-only access: the tools that change the model are disabled, and yet a double click on
    // row 6 toggles it; row 3 opens no picker.
    void ImportacaoSomenteConsultaAlternaALinha6() {
        demo->S().DireitosUsuario[99] = 'C';
        auto j = Abre(100);
        planilha::Pasta& g = j->Modelo().Grade();
        for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 16, 17, 25, 30, 31, 32, 33, 34, 35}) {
            const std::string id = IdFerramentaModelo(n);
            QVERIFY2(!j->Ferramenta(id)->isEnabled(), id.c_str());
        }
        Clica(*j, 6, 3, Qt::NoModifier, true);
        QCOMPARE(g.TextSRC(1, 6, 3), std::string("Não"));
        bool abriu = false;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                abriu = true;
                d->reject();
            }
        });
        vigia.start();
        Clica(*j, 3, 3, Qt::NoModifier, true);
        QVERIFY(!abriu);
        QVERIFY(!j->Grade()->EditorAtivo());
        QCOMPARE(g.TextSRC(1, 3, 3), std::string());
    }
};

QTEST_MAIN(TesteModelosTransferencia)
#include "modelos_transferencia_test.moc"
