// The import and export model windows driven as a person would: the structure typed into the
// grid (positions, lengths, widths), the parameters dialog answered, the run, the result sheet,
// the centres stored, and the export's text file saved through "Salvar Como".
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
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
};

QTEST_MAIN(TesteModelosTransferencia)
#include "modelos_transferencia_test.moc"
