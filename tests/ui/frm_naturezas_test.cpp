// The nature indicators on the demo data root, driven as a person would: accounts holding 0 show
// the indicator their group proposes and count as changes, a digit typed over a range fills it, an out-of-range
// number is refused, Gravar stores, and leaving with changes asks first.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/frmNaturezas.h"
#include "taxfiles/Manad.h"
#include "support/DispositivoGravado.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <fstream>
#include <functional>
#include <map>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

// A paint engine that keeps the texts drawn, in order.
class MotorDeTextos : public QPaintEngine {
public:
    QStringList textos;
    MotorDeTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& t) override { textos << t.text(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    Type type() const override { return QPaintEngine::User; }
};

}  // namespace

class TesteFrmNaturezas : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<frmNaturezas> janela_;

    Sessao& S() { return demo_->S(); }
    void Zera(int campo) {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            p.Edit();
            p.Define(campo, db::Valor(0.0));
            p.Update();
        }
    }
    void Abre(int modo) {
        S().ParametroForm = modo;
        S().ModoFormulario = modo == 2 ? 175 : 173;
        janela_ = std::make_unique<frmNaturezas>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    void Digita(const QString& texto) {
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    double Gravado(long codigo, int campo) {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(codigo)});
        return p.Campo(campo).ComoDouble();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    // An empty chart is told once (1127), in a real box answered as a person does: the
    // activation the window gets back as the box goes does not tell it again.
    void PlanoVazioDitoUmaVez() {
        db::Tabela& p = *S().Fonte.TabPlano;
        while (!p.Vazia()) {
            p.MoveFirst();
            p.Delete();
        }
        teste::CaixasRespondidas caixas(S(), nullptr);
        S().ParametroForm = 1;
        S().ModoFormulario = 173;
        janela_ = std::make_unique<frmNaturezas>(S());
        janela_->show();
        janela_->activateWindow();
        QTRY_COMPARE(caixas.textos.size(), 1);
        QTest::qWait(300);
        QCOMPARE(caixas.textos.size(), 1);
        QCOMPARE(caixas.textos[0], QString::fromStdString(MontaTextoMensagem(1127)));
        QVERIFY(!janela_->Grade()->isEnabled());
    }

    // Nothing typed (only the load's proposals): Esc, the window manager's close and the close
    // button each close the window without a question; Esc with something typed asks first.
    void FechaSemPerguntaQuandoNadaFoiDigitado() {
        struct Caso {
            const char* como;
            std::function<void(frmNaturezas&)> fecha;
        };
        const Caso casos[] = {
            {"Esc", [](frmNaturezas& j) { QTest::keyClick(j.Grade()->Visao(), Qt::Key_Escape); }},
            {"gerenciador", [](frmNaturezas& j) {
                 QCloseEvent e;
                 QApplication::sendEvent(&j, &e);
             }},
            {"botão", [](frmNaturezas& j) { QTest::mouseClick(j.BotaoFechar(), Qt::LeftButton); }},
        };
        for (int modo : {1, 2}) {
            Zera(modo == 2 ? campos::Plano::NaturezaSped : campos::Plano::NaturezaSRP);
            for (const Caso& c : casos) {
                Abre(modo);
                QVERIFY(janela_->BotaoGravar()->isEnabled());  // the proposals can be stored
                demo_->mensagens.Limpa();
                c.fecha(*janela_);
                QTRY_VERIFY2(!janela_->isVisible(), c.como);
                QVERIFY2(demo_->mensagens.Numeros().empty(), c.como);
            }
        }
        Abre(2);
        janela_->Grade()->SetActiveCell(2, 4);
        Digita("5");
        demo_->mensagens.respostas = {RespostaNao};
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});
        QVERIFY(janela_->isVisible());
    }

    // Both windows on the demo (groups "1234", equity as "2.3 PATRIMÔNIO LÍQUIDO" inside the
    // liability group) with every nature of the mode at 0: each row shows what the demo itself
    // declares, equity 3 among them, save in the MPS/SRP window a result account of the other
    // nature (a revenue deduction, of debit nature), which shows its 0 for the person to type.
    // Gravar stores what is shown; the deductions typed, the MANAD declares the equity 3.
    void CadaJanelaPropoeOQueODemoDeclara() {
        for (int modo : {2, 1}) {
            const int campo = modo == 2 ? campos::Plano::NaturezaSped : campos::Plano::NaturezaSRP;
            std::map<long, double> doDemo;
            {
                db::Tabela& t = *S().Fonte.TabPlano;
                for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                    doDemo[static_cast<long>(t.Campo(campos::Plano::Codigo).ComoLong())] = t.Campo(campo).ComoDouble();
            }
            janela_.reset();
            Zera(campo);
            Abre(modo);
            QVERIFY(janela_->BotaoGravar()->isEnabled());
            const planilha::Pasta& p = janela_->Grade()->SS();
            std::vector<int> semProposta;
            int patrimonio = 0;
            for (int r = 1; r <= p.MaxRow(); ++r) {
                const std::string conta = p.TextRC(r, 2);
                const double demo = doDemo.at(static_cast<long>(p.NumberRC(r, 10)));
                if (conta.rfind("2.3", 0) == 0) {
                    QCOMPARE(p.NumberRC(r, 4), 3.0);
                    ++patrimonio;
                }
                if (modo == 1 && p.NumberRC(r, 4) == 0) {
                    QCOMPARE(p.TextRC(r, 1), std::string(conta[0] == '3' ? "D" : "C"));
                    semProposta.push_back(r);
                    continue;
                }
                QVERIFY2(p.NumberRC(r, 4) == demo, conta.c_str());
            }
            QVERIFY(patrimonio > 5);
            QCOMPARE(semProposta.empty(), modo == 2);
            QTest::mouseClick(janela_->BotaoGravar(), Qt::LeftButton);
            QVERIFY(!janela_->BotaoGravar()->isEnabled());
            for (int r = 1; r <= p.MaxRow(); ++r)
                QCOMPARE(Gravado(static_cast<long>(p.NumberRC(r, 10)), campo), p.NumberRC(r, 4));
            if (modo == 2) continue;

            // the deductions typed as the demo declares them, stored, and the MANAD run
            for (int r : semProposta) {
                janela_->Grade()->SetActiveCell(r, 4);
                Digita(QString::number(doDemo.at(static_cast<long>(p.NumberRC(r, 10)))));
                QCOMPARE(p.NumberRC(r, 4), doDemo.at(static_cast<long>(p.NumberRC(r, 10))));
            }
            QTest::mouseClick(janela_->BotaoGravar(), Qt::LeftButton);
            QVERIFY(!janela_->BotaoGravar()->isEnabled());
            PedidoManad pedido;
            pedido.MesInicial = pedido.MesFinal = 3;
            demo_->mensagens.respostaPadrao = RespostaSim;
            const ResultadoManad r = GeraManad(S(), pedido);
            QVERIFY2(r.Gerado, std::to_string(r.Mensagem).c_str());
            std::ifstream f(r.Arquivo, std::ios::binary);
            int declarados = 0;
            for (std::string l; std::getline(f, l);) {
                if (l.rfind("I050|", 0) != 0) continue;
                QStringList campos = QString::fromStdString(l).trimmed().split('|');
                const QString conta = campos.at(5);
                const QString esperada = conta.startsWith("2.3") ? "3" : conta.startsWith('1') ? "1" : conta.startsWith('2') ? "2"
                                         : conta.startsWith('3') ? "5" : "4";
                QCOMPARE(campos.at(2), esperada);
                declarados += conta.startsWith("2.3");
            }
            QCOMPARE(declarados, patrimonio);
        }
    }

    // The demo's group 3, the company's revenue group, titled as equity at its root: each window
    // proposes nothing in it and says in one line above the list where the groups are set and
    // which root disagrees; the other groups get their proposals. The demo as it is shows no line.
    // With the chart's revenue in group 4 (its root a credit), the company's expense group, both
    // boxes have to move, and the line names both.
    void RaizDePatrimonioNoGrupoDeReceitas_data() {
        QTest::addColumn<bool>("receitasNoGrupo4");
        QTest::addColumn<QString>("caixas");
        QTest::newRow("só a caixa de receitas") << false << QStringLiteral("caixa \"RECEITAS: Grupo nº\"");
        QTest::newRow("as duas caixas")
            << true << QStringLiteral("caixas \"RECEITAS: Grupo nº\" e \"DESPESAS: Grupo nº\"");
    }
    void RaizDePatrimonioNoGrupoDeReceitas() {
        QFETCH(bool, receitasNoGrupo4);
        QFETCH(QString, caixas);
        Abre(2);
        QVERIFY(!janela_->AvisoGrupos()->isVisible());
        const int largura = janela_->width();
        janela_.reset();
        db::Tabela& t = *S().Fonte.TabPlano;
        t.Index("Conta");
        t.Seek("=", {db::Valor("3")});
        QVERIFY(!t.NoMatch());
        t.Edit();
        t.Define(campos::Plano::Descricao, db::Valor("PATRIMÔNIO LÍQUIDO"));
        t.Update();
        if (receitasNoGrupo4) {
            t.Seek("=", {db::Valor("4")});
            QVERIFY(!t.NoMatch());
            t.Edit();
            t.Define(campos::Plano::Natureza, db::Valor("C"));
            t.Update();
        }
        const QString aviso = QStringLiteral("Os grupos da empresa (Configuração > Diretivas e restrições, aba Restrições, ") +
                              caixas +
                              QStringLiteral(") não conferem com a raiz 3 \"PATRIMÔNIO LÍQUIDO\" do plano, que é de "
                                             "patrimônio líquido: nada foi proposto no grupo 3.");
        for (int modo : {1, 2}) {
            Zera(modo == 2 ? campos::Plano::NaturezaSped : campos::Plano::NaturezaSRP);
            Zera(campos::Plano::NaturezaSped);
            Abre(modo);
            QLabel* linha = janela_->AvisoGrupos();
            QVERIFY(linha->isVisible());
            QCOMPARE(linha->text(), aviso);
            QVERIFY(linha->mapTo(janela_.get(), QPoint(0, 0)).y() <
                    janela_->Grade()->mapTo(janela_.get(), QPoint(0, 0)).y());
            // the text read whole inside the window, which keeps its width
            QCOMPARE(janela_->width(), largura);
            QVERIFY(linha->geometry().right() < janela_->width());
            QVERIFY(linha->height() >= linha->heightForWidth(linha->width()));
            const planilha::Pasta& p = janela_->Grade()->SS();
            int doGrupo = 0;
            for (int r = 1; r <= p.MaxRow(); ++r) {
                const char g = p.TextRC(r, 2)[0];
                if (g == '3') {
                    QCOMPARE(p.NumberRC(r, 4), 0.0);
                    ++doGrupo;
                } else if (g == '1') {
                    QCOMPARE(p.NumberRC(r, 4), 1.0);
                }
            }
            QVERIFY(doGrupo > 5);
            janela_.reset();
        }
    }

    // The legend lists the codes of its file; the MPS/SRP one only those the MANAD takes.
    void LegendaListaOsCodigosDoArquivo() {
        const QStringList esperado[] = {
            {"Indicador da Natureza", "Contas Patrimoniais:", "1 - Ativo", "2 - Passivo", "3 - Patrimônio Líquido",
             "Contas de Resultado:", "4 - Despesa ou Custo", "5 - Receita"},
            {"Indicador da Natureza", "Tabela Sped", "1 - Contas de ativo", "2 - Contas de passivo",
             "3 - Patrimônio Líquido", "4 - Contas de resultado", "5 - Contas de compensação", "9 - Outros"},
        };
        for (int modo : {1, 2}) {
            Abre(modo);
            QWidget* legenda = janela_->Legenda();
            teste::DispositivoGravado<MotorDeTextos> d(legenda->size());
            QPainter pintor(&d);
            legenda->render(&pintor);
            pintor.end();
            QCOMPARE(d.motor.textos, esperado[modo - 1]);
            janela_.reset();
        }
    }

    void DigitadoNumaFaixaGravadoEPerguntaAoSair() {
        Zera(campos::Plano::NaturezaSped);
        Abre(2);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Indicador de natureza - [ IN 787/2007]"));
        QVERIFY(janela_->BotaoGravar()->isEnabled());  // proposals for the stored zeros
        planilha::Pasta& p = janela_->Grade()->SS();
        QCOMPARE(p.NumberRC(1, 4), double(p.TextRC(1, 2)[0] - '0'));
        // a revenue account of the demo (group 3, the company's revenue group) is proposed as a
        // result account, not as equity
        int receita = 0;
        for (int r = 1; r <= p.MaxRow() && !receita; ++r)
            if (p.TextRC(r, 2).rfind("3.", 0) == 0) receita = r;
        QVERIFY(receita > 0);
        QCOMPARE(p.NumberRC(receita, 4), 4.0);
        // 12 is refused: the cell keeps its value.
        janela_->Grade()->SetActiveCell(3, 4);
        const double antes = p.NumberRC(3, 4);
        Digita("12");
        QCOMPARE(p.NumberRC(3, 4), antes);
        // 7 typed with rows 2 to 4 selected fills the three.
        janela_->Grade()->SetActiveCell(2, 4);
        janela_->Grade()->SetSelection(2, 4, 4, 4);
        Digita("7");
        for (int r = 2; r <= 4; ++r) QCOMPARE(p.NumberRC(r, 4), 7.0);
        const long codigo3 = static_cast<long>(p.NumberRC(3, 10));
        QTest::mouseClick(janela_->BotaoGravar(), Qt::LeftButton);
        QVERIFY(!janela_->BotaoGravar()->isEnabled());
        QCOMPARE(Gravado(codigo3, campos::Plano::NaturezaSped), 7.0);
        // A change not stored: leaving asks 98, and No keeps the window.
        janela_->Grade()->SetActiveCell(5, 4);
        Digita("3");
        demo_->mensagens.respostas = {RespostaNao};
        janela_->close();
        QVERIFY(janela_->isVisible());
        QCOMPARE(demo_->mensagens.chamadas.back().numero, 98);
        demo_->mensagens.respostas = {RespostaSim};
        janela_->close();
        QVERIFY(!janela_->isVisible());
    }

    // An indicator in edit, Alt+G and at once the next key, as a fast typist does: the button acts
    // a moment after its key. The indicator typed before the key is the one stored; the key typed
    // after it is not part of the save (it made "73", refused, and nothing was stored).
    void GravarComOQueSegueDigitadoDeUmaVez() {
        Zera(campos::Plano::NaturezaSped);
        Abre(2);
        planilha::Pasta& p = janela_->Grade()->SS();
        janela_->Grade()->SetActiveCell(3, 4);
        const long codigo3 = static_cast<long>(p.NumberRC(3, 10));
        auto aoFoco = [](const QString& texto, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClicks(QApplication::focusWidget(), texto, m);
        };
        aoFoco(QStringLiteral("7"));
        QVERIFY(janela_->Grade()->EmEdicao());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        aoFoco(QStringLiteral("3"));
        QTRY_COMPARE(Gravado(codigo3, campos::Plano::NaturezaSped), 7.0);
    }
};

QTEST_MAIN(TesteFrmNaturezas)
#include "frm_naturezas_test.moc"
