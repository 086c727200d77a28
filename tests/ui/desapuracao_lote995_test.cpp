// The undo of December's closing from the closing window while December holds an entry made after
// the closing (batch 995): the box says how to take it out and under which heading of the list
// file it is listed, and once the box is closed the viewer shows that file, as the posting window
// shows its report, with the block the box named (the last) at the top and the earlier lists kept
// above it. Nothing is undone.
#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/pcsApuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "shell/ui/verErros.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

using namespace ledra;
using namespace ledra::ui;
namespace L = ledra::db::campos::Lancamentos;
namespace P = ledra::db::campos::Plano;

class TesteDesapuracaoLote995 : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    long Codigo(const std::string& conta) {
        if (!LocalizaConta(S(), db::Valor(conta), 1, true)) return 0;
        return static_cast<long>(S().Fonte.TabPlano->Campo(P::Codigo).ComoLong());
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(12, 120);
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void ListaDoLote995DepoisDaCaixa() {
        QVERIFY(demo_->ApuraExercicio());
        const std::string resultado = demo_->ContaDoPlano("Resultado do exercício");
        const std::string ultima = demo_->ContaDoPlano("");
        const long debito = Codigo(resultado);
        QVERIFY(debito > 0);
        // Dividends out of the year's result, typed after the closing and not posted yet.
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.AddNew();
        t.Define(L::Mes, db::Valor(12));
        t.Define(L::Dia, db::Valor(31));
        t.Define(L::Lote, db::Valor(kLoteAposApuracao));
        t.Define(L::Documento, db::Valor(""));
        t.Define(L::DebCred, db::Valor("D"));
        t.Define(L::Debite, db::Valor(debito));
        t.Define(L::HstDebi1, db::Valor("Dividendos propostos"));
        t.Define(L::HstDebi2, db::Valor(""));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::Credite, db::Valor(0));
        t.Define(L::HstCred1, db::Valor(""));
        t.Define(L::HstCred2, db::Valor(""));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Valor, db::Valor(2500.0));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Define(L::Deletado, db::Valor("N"));
        t.Define(L::Participante, db::Valor(0));
        t.Update();
        const long registro = static_cast<long>(t.UltimoContador());

        // A long list an earlier box left in the file.
        const std::filesystem::path arquivo = CaminhoListaAposApuracao(S(), S().FonteAtual);
        std::vector<std::string> anterior{"04/03/2025 09:00:00, mensagem 1461: apuração de 31/12/2023.", "Lançamentos..."};
        for (int n = 1; n <= 60; ++n) anterior.push_back("31/12/2023, lançamento " + Format(n, "000000") + ": valor 1,00.");
        AcrescentaBloco(arquivo, anterior);
        S().RelogioSistema = [] {
            return static_cast<double>(SerialDeDia(2025, 3, 5)) + (14 * 3600 + 22 * 60 + 7) / 86400.0;
        };

        VisorErrosQt visor(nullptr);
        S().VisorErros = &visor;
        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Abas()->setCurrentIndex(1);
        QCOMPARE(j.Modo(), 2);
        teste::DigitaCampo(j.Texto(4), "3");
        teste::DigitaCampo(j.Texto(5), ultima);
        demo_->mensagens.Limpa();

        // The viewer is modal: read it and close it when it shows.
        QString lista, titulo;
        int linhaDoCursor = -1, primeiraVisivel = -1;
        bool cabecalhoVisivel = false, fimVisivel = false;
        size_t caixasAntes = 0;
        bool visto = false;
        QTimer espia;
        espia.setInterval(20);
        connect(&espia, &QTimer::timeout, this, [&] {
            auto* v = qobject_cast<verErros*>(QApplication::activeModalWidget());
            if (!v || visto || v->TX()->toPlainText().isEmpty()) return;
            visto = true;
            lista = v->TX()->toPlainText();
            titulo = v->windowTitle();
            linhaDoCursor = v->TX()->textCursor().blockNumber();
            primeiraVisivel = v->TX()->cursorForPosition(QPoint(2, 2)).blockNumber();
            const QRect janela = v->TX()->viewport()->rect();
            cabecalhoVisivel = janela.contains(v->TX()->cursorRect());
            QTextCursor fim(v->TX()->document());
            fim.movePosition(QTextCursor::End);
            fimVisivel = janela.contains(v->TX()->cursorRect(fim));
            caixasAntes = demo_->mensagens.chamadas.size();
            v->close();
        });
        espia.start();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QTRY_VERIFY(visto);
        espia.stop();
        S().VisorErros = nullptr;
        S().RelogioSistema = nullptr;

        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{204});
        QCOMPARE(caixasAntes, size_t{1});
        const std::string ano = std::to_string(S().AnoAtual);
        QCOMPARE(demo_->mensagens.chamadas.front().texto,
                 "Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: tire antes o lançamento do lote 995 "
                 "(após apuração) de 12/" + ano + ", listado em " + CaminhoListaAposApuracao(S(), S().FonteAtual).string() + ", sob 05/03/2025 "
                 "14:22:07: escolha 12/" + ano +
                     " em Seleção > Período de lançamento, abra o lote 995 (Processo > Lançamentos após apuração, "
                     "linha do lote 995, Abrir lote), pressione Editar, descontabilize-o e marque-o para exclusão "
                     "(ferramentas Contabilizar e Deleção) e elimine-o em Ferramentas > Manutenção de arquivos > "
                     "Eliminar registros (aba Lançamentos, Mês ativo); depois desfaça a apuração de 31/12/" + ano +
                     " (Processo > Apuração de resultado, aba Desapuração); quando a fizer de novo, digite de novo "
                     "no lote 995 o lançamento listado de 12/" + ano + ".");
        QCOMPARE(titulo, QString::fromStdString(arquivo.string()));
        // The earlier list kept, then the block the box named, beginning with the box's text.
        const QStringList linhas = lista.split(QLatin1Char('\n'));
        QCOMPARE(linhas.size(), 62 + 1 + 6);
        QCOMPARE(linhas.mid(0, 62), QStringList([&] {
                     QStringList r;
                     for (const std::string& l : anterior) r << QString::fromStdString(l);
                     return r;
                 }()));
        const QStringList esperadas{
            QString(),
            QString::fromStdString("05/03/2025 14:22:07, mensagem 204: apuração de 31/12/" + ano + "."),
            QString::fromStdString(demo_->mensagens.chamadas.front().texto),
            QStringLiteral("Lançamentos do lote 995 (após apuração) a tirar antes de desfazer as apurações do "
                           "resultado; digite cada um de novo onde a sua linha diz: no lote 995 logo depois de feita "
                           "de novo a apuração do seu mês, antes da seguinte, ou num lote comum do mês antes dela:"),
            QString::fromStdString("31/12/" + ano + ", lançamento " + Format(registro, "000000") +
                                   ": valor 2.500,00; débito " + resultado + " Resultado do exercício."),
            QStringLiteral("    Não estava contabilizado quando listado."),
            QStringLiteral("    Histórico do débito, linha 1: Dividendos propostos"),
        };
        QCOMPARE(linhas.mid(62), esperadas);
        // The block the box named at the top, the cursor on its heading, its end in sight; the
        // earlier list above it.
        QCOMPARE(linhaDoCursor, 63);
        QCOMPARE(primeiraVisivel, 63);
        QVERIFY(cabecalhoVisivel);
        QVERIFY(fimVisivel);
        // Nothing was undone.
        QVERIFY(LeCapa(S(), 12, kLoteApuracao));
        j.close();
    }
};

QTEST_MAIN(TesteDesapuracaoLote995)
#include "desapuracao_lote995_test.moc"
