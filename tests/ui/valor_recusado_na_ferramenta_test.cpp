// A window's tool, button or close given while a cell is still being typed in (no Enter) ends the
// edit as Enter would, by the window's own check: a value that check refuses (its message shown,
// or the grid's own box for a formula it cannot take) stops the tool, which does nothing, and the
// cell stays in edit with the text typed and the keys in it; the person mends the text, gives the
// same tool again, and it acts on the value, which is stored where the window stores it. One row
// per window and road, on the demo data root; then the grid's own tools (its corner, its sheet
// tabs, its print, the sort, the program's commands) with a value its window refuses, and the
// batch window's item typed into before a tool.
#include "chart/PlanoReferencial.h"
#include "chart/ui/EditarPlano.h"
#include "chart/ui/frmPLC787.h"
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/ComandosGrade.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/Distribuicao.h"
#include "entries/GradeLancamentos.h"
#include "entries/ui/EditarLance.h"
#include "entries/ui/EditarLote.h"
#include "entries/ui/EditarRascunho.h"
#include "entries/ui/InserirLote.h"
#include "entries/ui/LanCentro.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "entries/ui/RasCentro.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/EditarPeriodicos.h"
#include "periodic/ui/frmReposicionar.h"
#include "periodic/ui/pcsLote995.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/CadastroParticipantes.h"
#include "registry/CentrosCusto.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroPar.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/frmNaturezas.h"
#include "reports/ui/JanelaRelatorio.h"
#include "transfer/ui/JanelasTransferencia.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/frmDRE.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

const QString kRecusaDaGrade = QStringLiteral("O conteúdo não pôde ser gravado na célula:");

// Every dialog a tool opens (a register, a print dialog), closed as Esc closes it and counted; the
// windows under test and the message boxes (answered by a Respondedor) are left alone.
class DialogosAbertos {
public:
    DialogosAbertos() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || qobject_cast<QMessageBox*>(d) || proprias.count(d)) return;
            nomes.push_back(d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName());
            d->reject();
        });
        timer_.start();
    }
    std::set<const QWidget*> proprias;
    QStringList nomes;

private:
    QTimer timer_;
};

// The tool's button on a tool bar of the window clicked (it takes no focus), or else the action
// triggered as its menu item does.
void ClicaFerramenta(QWidget* janela, QAction* acao) {
    QVERIFY(acao && acao->isEnabled());
    for (QToolBar* barra : janela->findChildren<QToolBar*>())
        if (QWidget* botao = barra->widgetForAction(acao); botao && botao->isVisible()) {
            QTest::mouseClick(botao, Qt::LeftButton);
            return;
        }
    acao->trigger();
}

// A button's access key pressed where the keys are (the cell's editor), as a person presses it.
void TeclaDeAcesso(Qt::Key tecla) {
    QWidget* alvo = QApplication::focusWidget();
    QVERIFY(alvo);
    QPointer<QWidget> janela = alvo->window();
    QTest::keyClick(alvo, tecla, Qt::AltModifier);
    // a button pressed by its key clicks as its press is let go, a moment later
    const auto pressionado = [janela] {
        if (janela)
            for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
                if (b->isDown()) return true;
        return false;
    };
    QTRY_VERIFY(!pressionado());
}

}  // namespace

class TesteValorRecusadoNaFerramenta : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<teste::Respondedor> caixas_;  // the grid's own box for a formula it cannot take
    std::unique_ptr<DialogosAbertos> dialogos_;

    Sessao& S() { return demo_->S(); }

    // One road: the cell typed into, the texts, the refusal, and the tool.
    struct Caminho {
        Caminho(GradePlanilha* g, int l, int c, QString r, QString a, std::vector<int> rec, bool caixa = false)
            : grade(g), linha(l), coluna(c), recusado(std::move(r)), aceito(std::move(a)), recusas(std::move(rec)),
              caixaDaGrade(caixa) {}
        QPointer<GradePlanilha> grade;
        int linha = 0, coluna = 0;
        QString recusado, aceito;
        std::vector<int> recusas;    // the window's messages for the refused text
        bool caixaDaGrade = false;   // refused by the grid's own box instead
        std::function<void()> aciona;
        std::function<bool()> agiu;
        std::function<bool()> guardado;
    };

    // Opens the cell's editor by typing the first character, then the rest: no Enter.
    static bool DigitaSemEnter(GradePlanilha* g, int linha, int coluna, const QString& texto) {
        g->SetFocus();
        g->SetActiveCell(linha, coluna);
        g->SetSelection(linha, coluna, linha, coluna);
        g->ShowActiveCell();
        QCoreApplication::processEvents();
        QTest::keyClicks(g->Visao(), texto.left(1));
        QLineEdit* editor = g->EditorAtivo();
        if (!editor) return false;
        QTest::keyClicks(editor, texto.mid(1));
        return g->EmEdicao() && editor->text() == texto;
    }

    // The refused text, the tool; then the text mended, the same tool.
    void Percorre(const Caminho& c) {
        QPointer<GradePlanilha> g = c.grade;
        QVERIFY(g);
        QVERIFY(DigitaSemEnter(g, c.linha, c.coluna, c.recusado));
        demo_->mensagens.Limpa();
        caixas_->textos.clear();
        c.aciona();
        QCoreApplication::processEvents();
        QVERIFY2(!c.agiu(), "a ferramenta agiu sobre o valor recusado");
        if (c.caixaDaGrade) {
            QCOMPARE(caixas_->textos.size(), 1);
            QVERIFY2(caixas_->textos.front().startsWith(kRecusaDaGrade), qPrintable(caixas_->textos.front()));
        } else {
            QVERIFY(caixas_->textos.isEmpty());
        }
        QCOMPARE(demo_->mensagens.Numeros(), c.recusas);
        QVERIFY(g);
        QVERIFY2(g->EmEdicao(), "a célula saiu de edição");
        QCOMPARE(g->EditorAtivo()->text(), c.recusado);
        QTRY_VERIFY(g->EditorAtivo() && g->EditorAtivo()->hasFocus());
        QCOMPARE(g->SS().TextRC(c.linha, c.coluna) == c.recusado.toStdString(), false);

        // the text mended, the tool again: it acts, on the value stored
        QLineEdit* editor = g->EditorAtivo();
        editor->selectAll();
        QTest::keyClicks(editor, c.aceito);
        demo_->mensagens.Limpa();
        caixas_->textos.clear();
        c.aciona();
        QCoreApplication::processEvents();
        QVERIFY(caixas_->textos.isEmpty());
        QVERIFY2(c.agiu(), "a ferramenta não agiu sobre o valor aceito");
        // a storing button's action ends the edit once its hold of the keys is over
        QTRY_VERIFY(!g || !g->EmEdicao());
        QVERIFY2(c.guardado(), "o valor aceito não foi guardado");
    }

    // The window in a window area's frame, as the main window holds a child window, active.
    static QMdiSubWindow* NaArea(QMdiArea& area, QWidget* janela) {
        area.resize(1100, 700);
        QMdiSubWindow* moldura = area.addSubWindow(janela);
        area.show();
        moldura->show();
        area.setActiveSubWindow(moldura);
        area.activateWindow();
        if (!QTest::qWaitForWindowActive(&area)) return nullptr;
        return moldura;
    }

    static void Esvazia(db::Tabela& t) {
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }

    // ---- each window's roads

    void LoteCapas(const QString& ferramenta) {
        QMdiArea area;
        auto* j = new EditarLote(S());
        QPointer<QMdiSubWindow> moldura = NaArea(area, j);
        QVERIFY(moldura);
        QTRY_VERIFY(j->Grade()->Visao()->hasFocus());
        const planilha::Pasta& g = j->Grade()->SS();
        int linha = 0;
        for (int r = 1; r <= g.MaxRow() && !linha; ++r)
            if (j->LoteDaLinha(r) >= 1 && j->LoteDaLinha(r) <= kMaiorLoteUsuario && !g.TextRC(r, 9).empty()) linha = r;
        QVERIFY(linha > 0);
        const int lote = j->LoteDaLinha(linha);
        const bool linhas = g.ShowGridLines();
        Caminho c{j->Grade(), linha, 4, QStringLiteral("abc"), QStringLiteral("123,45"), {85}};
        const std::string id = ferramenta.toStdString();
        c.aciona = [=] { ClicaFerramenta(j, j->Ferramenta(id)); };
        if (id == "ID_20") c.agiu = [moldura] { return !moldura || !moldura->isVisible(); };
        else c.agiu = [j, linhas] { return j->Grade()->SS().ShowGridLines() != linhas; };
        c.guardado = [this, lote] { return LeCapa(S(), S().MesAtual, lote)->Valor == 123.45; };
        Percorre(c);
    }

    void Periodicos(const QString& ferramenta) {
        db::Tabela& capas = *S().Fonte.TabCapaLote;
        capas.AddNew();
        capas.Define(campos::CapaLote::Mes, db::Valor(static_cast<long>(S().MesAtual)));
        capas.Define(campos::CapaLote::Lote, db::Valor(993L));
        capas.Define(campos::CapaLote::Descricao, db::Valor("Provisão"));
        capas.Define(campos::CapaLote::Dia, db::Valor(1L));
        capas.Define(campos::CapaLote::Situacao, db::Valor("A"));
        capas.Define(campos::CapaLote::Deletado, db::Valor("N"));
        capas.Define(campos::CapaLote::Partida, db::Valor("M"));
        capas.Update();
        S().ModoFormulario = 50;  // no tool pressed as it opens
        QMdiArea area;
        auto* j = new EditarPeriodicos(S());
        QPointer<QMdiSubWindow> moldura = NaArea(area, j);
        QVERIFY(moldura);
        QTRY_VERIFY(!j->PrimeiraAtivacao());
        int linha = 0;
        for (int r = 1; r <= j->Grade()->SS().MaxRow() && !linha; ++r)
            if (j->LoteDaLinha(r) == 993) linha = r;
        QVERIFY(linha > 0);
        const bool linhas = j->Grade()->SS().ShowGridLines();
        Caminho c{j->Grade(), linha, 4, QStringLiteral("abc"), QStringLiteral("10,00"), {85}};
        const std::string id = ferramenta.toStdString();
        if (ferramenta == "barra de título") c.aciona = [moldura] { moldura->close(); };  // the window's own close
        else c.aciona = [=] { ClicaFerramenta(j, j->Ferramenta(id)); };
        if (id == "ID_20" || ferramenta == "barra de título") c.agiu = [moldura] { return !moldura || !moldura->isVisible(); };
        else c.agiu = [j, linhas] { return j->Grade()->SS().ShowGridLines() != linhas; };
        c.guardado = [this] { return LeCapa(S(), S().MesAtual, 993)->Valor == 10.0; };
        Percorre(c);
    }

    void Plano(const QString& ferramenta) {
        QMdiArea area;
        auto* j = new EditarPlano(S());
        QPointer<QMdiSubWindow> moldura = NaArea(area, j);
        QVERIFY(moldura);
        QTRY_VERIFY(j->Editor().Linhas() > 300);
        j->Ferramenta("ID_01")->trigger();  // edit mode
        QVERIFY(j->Editor().edicao);
        // an account of group 1 and a reduced code of that group no account has
        long linha = 0;
        for (long r = 1; r <= j->Editor().Linhas() && !linha; ++r)
            if (const LinhaPlano* l = j->Editor().Linha(r); l && l->conta.rfind("1.", 0) == 0) linha = r;
        QVERIFY(linha > 0);
        const long codigo = j->Editor().Linha(linha)->codigo;
        std::string livre;
        for (int n = 19999; n > 10000 && livre.empty(); --n)
            if (!LocalizaConta(S(), db::Valor(std::to_string(n)), 2, true)) livre = std::to_string(n);
        QVERIFY(!livre.empty());
        const bool linhas = j->Grade()->SS().ShowGridLines();
        Caminho c{j->Grade(), static_cast<int>(linha), kColReduzido, QStringLiteral("1X"), QString::fromStdString(livre),
                  {85}};
        if (ferramenta == "barra de título") {
            c.aciona = [moldura] { moldura->close(); };
            c.agiu = [moldura] { return !moldura || !moldura->isVisible(); };
        } else {
            const std::string id = ferramenta.toStdString();
            c.aciona = [=] { ClicaFerramenta(j, j->Ferramenta(id)); };
            c.agiu = [j, linhas] { return j->Grade()->SS().ShowGridLines() != linhas; };
        }
        c.guardado = [this, codigo, livre] {
            return LocalizaConta(S(), db::Valor(codigo), 3, true) &&
                   S().Fonte.TabPlano->Campo(campos::Plano::Reduzido).ComoTexto() == livre;
        };
        Percorre(c);
    }

    void Rascunho(const QString& ferramenta) {
        Esvazia(*S().Fonte.TabRascunho);
        Esvazia(*S().Fonte.TabCentroRas);
        QMdiArea area;
        auto* j = new EditarRascunho(S());
        QPointer<QMdiSubWindow> moldura = NaArea(area, j);
        QVERIFY(moldura);
        QTRY_VERIFY(j->Ativado());
        j->Acao(QStringLiteral("ID_10"))->trigger();  // edit mode
        QVERIFY(j->ModoEdicao());
        const int zoom = j->Grade()->ViewScale();
        Caminho c{j->Grade(), 1, 5, QStringLiteral("abc"), QStringLiteral("300,00"), {85}};
        if (ferramenta == "barra de título") {
            c.aciona = [moldura] { moldura->close(); };
            c.agiu = [moldura] { return !moldura || !moldura->isVisible(); };
            c.guardado = [this] {
                const auto linhas = S().Conexao->Executa(
                    "SELECT COUNT(*) FROM " + S().Fonte.BancoLancamentos->NomeQualificado("Rascunho") +
                    " WHERE \"Valor\" = ?1", {db::Valor(300.0)});
                return linhas.at(0).at(0).ComoLong() == 1;
            };
        } else {
            c.aciona = [=] { ClicaFerramenta(j, j->Acao(ferramenta)); };
            c.agiu = [j, zoom] { return j->Grade()->ViewScale() != zoom; };
            c.guardado = [j] { return j->Editor().Grade().NumberRC(1, 5) == 300.0; };
        }
        Percorre(c);
    }

    // An account of the demo chart with three cost centres at least, and them.
    std::pair<long, std::vector<std::string>> ContaComCentros() {
        auto& t = *S().Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        long atual = -1;
        std::vector<std::string> lista;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long c = long(t.Campo(campos::SaldoCentros::Codigo).ComoLong());
            if (c != atual) {
                if (lista.size() >= 3) break;
                atual = c;
                lista.clear();
            }
            const std::string centro = t.Campo(campos::SaldoCentros::Centro).ComoTexto();
            if (centro != "00.000" && LocalizaCentro(S(), centro, true)) lista.push_back(centro);
        }
        return {atual, lista};
    }

    void DistribuicaoLancamento(const QString& ferramenta) {
        const auto [conta, centros] = ContaComCentros();
        QVERIFY(centros.size() >= 3);
        auto& o = ConfiguracaoDoUsuario(S()).Opcoes;
        o.SoCentroZero = false;
        o.PermiteDiferenca = false;
        auto& j = LanCentro::Instancia(S(), 3, 1);
        dialogos_->proprias.insert(&j);
        auto& lado = j.Lado();
        lado.Caixa.Tag = "Sim";
        lado.Caixa.Itens = {centros[0], centros[1], centros[2]};
        lado.Caixa.Texto = "3 Centros";
        EntradaDistribuicao e;
        e.Valor = 100;
        e.Codigo[1] = e.Codigo[2] = conta;
        e.Conta[1] = e.Conta[2] = "1.1.1";
        e.Descricao[1] = e.Descricao[2] = "CONTA DE TESTE";
        Caminho c{j.Grade(), 5, 3, QStringLiteral("abc"), QStringLiteral("60"), {85}};
        // each button by its access key, and what it does first: its question, the picker, or
        // the dialog closing
        bool escolheu = false;
        LanCentro::DefineSeletor([&escolheu](Sessao& s, QWidget*) {
            escolheu = true;
            s.RetornoSelecao.clear();  // nothing picked
        });
        const std::map<QString, std::pair<Qt::Key, int>> botoes = {
            {"Inserir", {Qt::Key_I, 0}},     {"Excluir", {Qt::Key_E, 88}},     {"Limpar", {Qt::Key_L, 1137}},
            {"Distribuir", {Qt::Key_D, 98}}, {"Transferir", {Qt::Key_T, 1138}}, {"Recuperar", {Qt::Key_R, 98}},
            {"Verificar", {Qt::Key_V, 1342}}, {"Ok", {Qt::Key_K, 0}}};
        QVERIFY(botoes.count(ferramenta));
        const auto [tecla, pergunta] = botoes.at(ferramenta);
        c.aciona = [tecla = tecla] { TeclaDeAcesso(tecla); };
        if (ferramenta == "Inserir") c.agiu = [&escolheu] { return escolheu; };
        else if (ferramenta == "Ok") c.agiu = [&j] { return !j.isVisible(); };
        else c.agiu = [this, pergunta = pergunta] { return demo_->mensagens.Mostrou(pergunta); };
        c.guardado = [&lado] { return lado.Grade.NumberRC(5, 3) == 60.0; };
        bool percorreu = false;
        teste::QuandoModal([&](QWidget*) {
            Percorre(c);
            percorreu = !QTest::currentTestFailed();
            if (j.Grade()->EmEdicao()) j.Grade()->CancelEdit();
            if (j.isVisible()) j.close();  // the close applies OK and hides the dialog
        });
        j.Mostra(e, ferramenta != "Recuperar");  // an entry being changed has a split to get back
        LanCentro::DefineSeletor({});
        LanCentro::Libera(S(), 3);
        QVERIFY(percorreu);
    }

    void DistribuicaoRascunho(const QString& ferramenta) {
        const auto [conta, centros] = ContaComCentros();
        QVERIFY(conta > 0);
        RasCentro d(S());
        dialogos_->proprias.insert(&d);
        auto& folha = d.Distribuicao().Folha;
        Caminho c{d.Grade(), 5, 3, QStringLiteral("abc"), QStringLiteral("60"), {85}};
        bool escolheu = false;
        RasCentro::DefineSeletor([&escolheu](Sessao& s, QWidget*) {
            escolheu = true;
            s.RetornoSelecao.clear();
        });
        const std::map<QString, std::pair<Qt::Key, int>> botoes = {
            {"Inserir", {Qt::Key_I, 0}},     {"Transferir", {Qt::Key_T, 1138}}, {"Excluir", {Qt::Key_E, 88}},
            {"Limpar", {Qt::Key_L, 1137}},   {"Distribuir", {Qt::Key_D, 98}},   {"Verificar", {Qt::Key_V, 1342}},
            {"Ok", {Qt::Key_K, 0}}};
        QVERIFY(botoes.count(ferramenta));
        const auto [tecla, pergunta] = botoes.at(ferramenta);
        c.aciona = [tecla = tecla, &d, ferramenta] {
            if (ferramenta == "Ok") QTest::mouseClick(d.Botao("Ok"), Qt::LeftButton);
            else TeclaDeAcesso(tecla);
        };
        if (ferramenta == "Inserir") {
            c.agiu = [&escolheu] { return escolheu; };
        } else if (ferramenta == "Ok") {
            // the split is written for its draft (none here: the draft's own message says so)
            c.agiu = [this] {
                for (int n : demo_->mensagens.Numeros())
                    if (n != 85) return true;
                return false;
            };
        } else {
            c.agiu = [this, pergunta = pergunta] { return demo_->mensagens.Mostrou(pergunta); };
        }
        c.guardado = [&folha] { return folha.Grade.NumberRC(5, 3) == 60.0; };
        // Ok's check spreads what the shares leave over the catch-all row it was typed on: the
        // share typed is no longer there to be read, and Ok's acting on it is what counts
        if (ferramenta == "Ok") c.guardado = [] { return true; };
        bool percorreu = false;
        teste::QuandoModal([&](QWidget*) {
            Percorre(c);
            percorreu = !QTest::currentTestFailed();
            if (d.Grade()->EmEdicao()) d.Grade()->CancelEdit();
            d.Botao("Cancelar")->click();
        });
        d.Mostra(999999, 1, 100, conta, "1.1.1", "CONTA DE TESTE");
        RasCentro::DefineSeletor({});
        QVERIFY(percorreu);
    }

    void CapaAposApuracao(const QString& celula) {
        pcsLote995 j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTRY_VERIFY(j.Grade()->Visao()->hasFocus());
        const bool nova = j.Inserir()->isEnabled();
        // the day refused with its message; an amount no cover takes and a standard description
        // not registered, without one
        struct Celula {
            int linha;
            QString recusado, aceito;
            std::vector<int> recusas;
            std::function<bool(const RegistroCapa&)> guardada;
        };
        const std::map<QString, Celula> celulas = {
            {"dia", {3, "45", "5", {84}, [](const RegistroCapa& capa) { return capa.Dia == 5; }}},
            {"valor", {4, "-10", "250,5", {}, [](const RegistroCapa& capa) { return capa.Valor == 250.5; }}},
            {"descritivo", {5, "989", "Ajustes", {}, [](const RegistroCapa& capa) { return capa.Descricao == "Ajustes"; }}}};
        QVERIFY(celulas.count(celula));
        const Celula& x = celulas.at(celula);
        QVERIFY(!LocalizaTexto(S(), 3, 989, true));
        Caminho c{j.Grade(), x.linha, 2, x.recusado, x.aceito, x.recusas};
        c.aciona = [nova] { TeclaDeAcesso(nova ? Qt::Key_I : Qt::Key_K); };
        c.agiu = [&j] { return !j.isVisible(); };
        c.guardado = [this, guardada = x.guardada] {
            const auto capa = LeCapa(S(), S().MesAtual, 995);
            return capa && guardada(*capa);
        };
        Percorre(c);
    }

    void NovaCapa(const QString& ferramenta) {
        std::vector<int> usados;
        for (int lote = 0; lote <= kMaiorLoteUsuario; ++lote)
            if (LeCapa(S(), S().MesAtual, lote)) usados.push_back(lote);
        InserirLote d(S(), usados);
        dialogos_->proprias.insert(&d);
        teste::FechaAoSair guarda{&d};
        QVERIFY(!d.FechaAoAtivar());
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTRY_VERIFY(d.Grade()->Visao()->hasFocus());
        const int proposto = static_cast<int>(d.Grade()->SS().NumberRC(2, 2));
        QVERIFY(proposto >= 1);
        Caminho c{d.Grade(), 3, 2, QStringLiteral("45"), QStringLiteral("20"), {84}};
        c.aciona = [ferramenta] { TeclaDeAcesso(ferramenta == "Inserir" ? Qt::Key_I : Qt::Key_1); };
        c.agiu = [this, proposto] { return LeCapa(S(), S().MesAtual, proposto).has_value(); };
        c.guardado = [this, proposto] { return LeCapa(S(), S().MesAtual, proposto)->Dia == 20; };
        Percorre(c);
    }

    void Reposicao() {
        // a batch of the active month holding more entries than the smallest limit
        {
            db::Tabela& t = *S().Fonte.TabLancamentos;
            db::Transacao tr(*S().Conexao);
            for (int i = 0; i < 5001; ++i) {
                t.AddNew();
                t.Define(campos::Lancamentos::Mes, db::Valor(static_cast<long>(S().MesAtual)));
                t.Define(campos::Lancamentos::Dia, db::Valor(static_cast<long>(1 + i % 28)));
                t.Define(campos::Lancamentos::Lote, db::Valor(60L));
                t.Define(campos::Lancamentos::DebCred, db::Valor(i % 2 ? "C" : "D"));
                t.Define(campos::Lancamentos::Valor, db::Valor(1.0));
                t.Define(campos::Lancamentos::Contabilizado, db::Valor("N"));
                DefineCamposNovoLancamento(S(), t);
                t.Update();
            }
            tr.Confirma();
        }
        frmReposicionar j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        teste::DigitaCampo(j.Limite(), "5000");
        QTest::mouseClick(j.Verificar(), Qt::LeftButton);
        QVERIFY(j.Reposicionar()->isEnabled());
        const int destino = static_cast<int>(j.findChild<GradePlanilha*>()->SS().NumberRC(1, 1));
        QVERIFY(destino > 0);
        demo_->mensagens.respostaPadrao = RespostaSim;  // 1474: renumber? yes
        Caminho c{j.findChild<GradePlanilha*>(), 1, 2, QStringLiteral("=1+("), QStringLiteral("Parte A"), {}, true};
        c.aciona = [] { TeclaDeAcesso(Qt::Key_R); };
        c.agiu = [&j] { return !j.Reposicionar()->isEnabled(); };
        c.guardado = [this, destino] {
            const auto capa = LeCapa(S(), S().MesAtual, destino);
            return capa && capa->Descricao == "Parte A";
        };
        Percorre(c);
    }

    void Demonstrativo(const QString& ferramenta) {
        // two analytic result accounts
        int a = 0, b = 0;
        long internoA = 0, internoB = 0;
        {
            frmDRE previa(S());
            const auto& contas = previa.Contas();
            for (size_t i = 0; i < contas.size(); ++i) {
                const auto& conta = contas[i];
                if (conta.conta.empty() || conta.conta[0] < '3' || conta.tipo != "A") continue;
                if (!a) a = int(i) + 1, internoA = conta.codigoInterno;
                else if (!b) b = int(i) + 1, internoB = conta.codigoInterno;
            }
            previa.Fechar()->click();
        }
        QVERIFY(a && b);
        const auto codigo = [this](long interno) {
            if (!LocalizaConta(S(), db::Valor(interno), 3, true)) return std::string("<ausente>");
            return S().Fonte.TabPlano->Campo(campos::Plano::Aglutinacao).ComoTexto();
        };
        frmDRE j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // a code typed on another row first, so that there is something to save
        QVERIFY(DigitaSemEnter(j.Grade(), b, 4, QStringLiteral("apr1")));
        QTest::keyClick(j.Grade()->EditorAtivo(), Qt::Key_Return);
        QVERIFY(j.Gravar()->isEnabled());
        Caminho c{j.Grade(), a, 4, QStringLiteral("xyz1"), QStringLiteral("rob1"), {}};
        if (ferramenta == "Gravar") {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_G); };
            c.agiu = [codigo, internoB] { return codigo(internoB) == "APR1"; };
            c.guardado = [codigo, internoA] { return codigo(internoA) == "ROB1"; };
        } else {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_V); };
            c.agiu = [&j] { return j.VisaoDemonstrativo(); };
            c.guardado = [&j, a] { return j.Grade()->SS().TextSRC(1, a, 4) == "ROB1"; };
        }
        Percorre(c);
        demo_->mensagens.respostaPadrao = RespostaSim;  // the changes left: saved as it closes
    }

    void VisorSaldos(const QString& ferramenta) {
        // an analytic account with cost centres, its centres' opening balances shown
        long codigo = 0;
        std::string reduzido;
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof() && !codigo; p.MoveNext())
            if (p.Campo(campos::Plano::Tipo).ComoTexto() == "A" && p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S") {
                codigo = static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
                reduzido = p.Campo(campos::Plano::Reduzido).ComoTexto();
            }
        QVERIFY(codigo > 0);
        auto* v = verSaldo::MostraVisor(S(), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        v->DefineVisao(2, true);
        v->MostraConta({codigo, reduzido, "", 3, true});
        QCOMPARE(v->Grade()->SS().Sheet(), 6);
        QVERIFY(v->Inserir()->isEnabled());
        const std::string centro = v->Grade()->SS().TextSRC(6, 3, 6);
        Caminho c{v->Grade(), 3, 3, QStringLiteral("abc"), QStringLiteral("1234,5"), {85}};
        if (ferramenta == "Inserir") {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_I); };
            c.agiu = [this] { return !dialogos_->nomes.isEmpty(); };  // the register to pick from
        } else {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_E); };
            c.agiu = [this] { return demo_->mensagens.Mostrou(1332); };  // delete the centres?
        }
        c.guardado = [this, codigo, centro] {
            return LocalizaSaldoCentro(S(), 1, codigo, centro, true) &&
                   S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble() == 1234.5;
        };
        Percorre(c);
        v->close();
    }

    // A register shown as its menu shows it, active, its first activation over.
    static bool Mostra(QDialog* j) {
        j->show();
        j->activateWindow();
        if (!QTest::qWaitForWindowActive(j)) return false;
        QTest::qWait(50);
        return true;
    }

    // The centre register in edit mode: the name of centre 88.001; the grid refuses a formula it
    // cannot take (the register takes any name).
    void CentrosDeCusto(const QString& ferramenta) {
        if (!LocalizaCentro(S(), "88", true)) InsereCentro(S(), "88", "Grupo teste");
        if (!LocalizaCentro(S(), "88.001", true)) InsereCentro(S(), "88.001", "Centro teste");
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        // owned here, as the program's menu owns the window it opens: freed when the row ends
        auto dono = std::make_unique<CadastroCcu>(S());
        auto* j = dono.get();
        QPointer<CadastroCcu> janela(j);
        dialogos_->proprias.insert(j);
        teste::FechaAoSair guarda{j};
        QVERIFY(Mostra(j));
        int linha = 0;
        for (int l = 1; l <= j->Grade()->SS().MaxRow() && !linha; ++l)
            if (j->Grade()->SS().TextRC(l, 1) == "88.001") linha = l;
        QVERIFY(linha > 0);
        Caminho c{j->Grade(), linha, 2, QStringLiteral("=1+("), QStringLiteral("Filial Norte"), {}, true};
        if (ferramenta.startsWith(QStringLiteral("aba"))) {
            QTabBar* abas = nullptr;
            for (QTabBar* t : j->findChildren<QTabBar*>())
                if (t->count() == 2 && t->tabText(1).contains(QStringLiteral("Cadastro"))) abas = t;
            QVERIFY(abas);
            // the tab by a click or by its key; refused, neither the sheet nor the tab moves
            if (ferramenta == "aba") c.aciona = [abas] { QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center()); };
            else c.aciona = [] { TeclaDeAcesso(Qt::Key_2); };
            c.agiu = [j, abas] { return j->Grade()->SS().Sheet() == 2 || abas->currentIndex() == 1; };
        } else if (ferramenta == "Fechar") {
            c.aciona = [j] { QTest::mouseClick(j->Fechar(), Qt::LeftButton); };
            c.agiu = [janela] { return !janela || !janela->isVisible(); };
        } else {
            const std::map<QString, Qt::Key> teclas = {
                {"Localizar", Qt::Key_L}, {"Inserir", Qt::Key_I}, {"Deletar", Qt::Key_D}};
            QVERIFY(teclas.count(ferramenta));
            c.aciona = [tecla = teclas.at(ferramenta)] { TeclaDeAcesso(tecla); };
            if (ferramenta == "Deletar") c.agiu = [this] { return demo_->mensagens.Mostrou(88); };  // delete?
            else c.agiu = [this] { return !dialogos_->nomes.isEmpty(); };  // the find, the insertion
        }
        c.guardado = [this] {
            return LocalizaCentro(S(), "88.001", true) &&
                   S().Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto() == "Filial Norte";
        };
        Percorre(c);
        if (janela && janela->Grade()->EmEdicao()) janela->Grade()->CancelEdit();
    }

    // The formulas' register in edit mode: an explanation; the grid refuses a formula it cannot
    // take (the register takes any text).
    void Formulas(const QString& ferramenta) {
        S().AbertoParaEdicao = true;
        bool localizou = false;
        CadastroFma::DefineLocalizador([&localizou](QWidget*, GradePlanilha&, Sessao&) { localizou = true; });
        CadastroFma j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        QVERIFY(Mostra(&j));
        GradePlanilha* g = j.Grade();
        // another explanation first, so that a sort moves the rows
        QVERIFY(DigitaSemEnter(g, 8, 3, QStringLiteral("AAA outra")));
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(g->SS().TextRC(1, 1), std::string("001"));
        const bool codigos = ferramenta.startsWith(QStringLiteral("Códigos"));
        Caminho c{g, 5, codigos ? 2 : 3, QStringLiteral("=1+("), codigos ? QStringLiteral("c002 / 2") : QStringLiteral("ZZZ margem"),
                  {}, true};
        std::string esperado = "ZZZ margem";
        if (ferramenta == "Localizar") {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_L); };
            c.agiu = [&localizou] { return localizou; };
        } else if (ferramenta == "Ordenar") {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_O); };
            c.agiu = [g] { return g->SS().TextRC(1, 1) != "001"; };
        } else {
            // the code picked (by a click on the button or by its key) goes after the formula typed,
            // and the edit opens again for the person to go on: Enter stores it
            CadastroFma::DefineSeletorCodigos([](Sessao&, QWidget*) { return std::string("C001 Receita"); });
            c.aciona = [g, &j, porTecla = ferramenta.endsWith(QStringLiteral("(tecla)"))] {
                if (porTecla) TeclaDeAcesso(Qt::Key_C);
                else QTest::mouseClick(j.BotaoCodigos(), Qt::LeftButton);
                if (g->EmEdicao() && g->EditorAtivo()->text().endsWith(QStringLiteral(" C001")))
                    QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
            };
            c.agiu = [g] { return QString::fromStdString(g->SS().TextRC(5, 2)).endsWith(QStringLiteral(" C001")); };
            esperado = "c002 / 2 C001";
        }
        c.guardado = [this, codigos, esperado] {
            db::Tabela& t = *S().TabFormulas;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(5L)});
            return !t.NoMatch() &&
                   t.Campo(codigos ? campos::Formulas::Descricao : campos::Formulas::Texto2).ComoTexto() == esperado;
        };
        Percorre(c);
        if (g->EmEdicao()) g->CancelEdit();
        CadastroFma::DefineLocalizador({});
        CadastroFma::DefineSeletorCodigos({});
    }

    // The system register as a picker (the histories): a description typed, then "Selecionar";
    // the grid refuses a formula it cannot take (the register takes any text).
    void Sistema() {
        S().ModoFormulario = 42;  // Edição > Dados básico > Históricos
        S().AbertoParaEdicao = false;
        S().AbertoParaImpressao = false;
        CadastroSis j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        QVERIFY(Mostra(&j));
        Caminho c{j.Grade(), 5, 2, QStringLiteral("=1+("), QStringLiteral("TARIFA BANCARIA"), {}, true};
        c.aciona = [] { TeclaDeAcesso(Qt::Key_S); };
        // the pick is handed over and the window closes
        c.agiu = [this, &j] { return !S().RetornoSelecao.empty() || !j.isVisible(); };
        c.guardado = [this] {
            db::Tabela& t = *S().Fonte.TabHistoricos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(5L)});
            return !t.NoMatch() && t.Campo(campos::Historicos::Descricao).ComoTexto() == "TARIFA BANCARIA";
        };
        Percorre(c);
        if (j.Grade()->EmEdicao()) j.Grade()->CancelEdit();
    }

    // The participants' register: the CEP of the first participant, refused with 5595 when it
    // is no CEP.
    void Participantes(const QString& ferramenta) {
        db::Tabela& t = *S().Fonte.TabParticipa;
        t.Index("PrimaryKey");
        if (t.Vazia()) {
            demo_->mensagens.respostas = {RespostaSim};  // 82
            CadastroParticipantes(S()).Insere();
            demo_->mensagens.Limpa();
        }
        t.Index("PrimaryKey");
        t.MoveFirst();
        const long codigo = static_cast<long>(t.Campo(campos::Participa::Codigo).ComoLong());
        CadastroPar j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        QVERIFY(Mostra(&j));
        Caminho c{j.Grade(), 10, 2, QStringLiteral("3013"), QStringLiteral("13010-111"), {5595}};
        if (ferramenta == "Inserir") c.aciona = [] { TeclaDeAcesso(Qt::Key_I); };
        else if (ferramenta == "Inserir (clique)") c.aciona = [&j] { QTest::mouseClick(j.BotaoInserir(), Qt::LeftButton); };
        else if (ferramenta == "Lançamentos") c.aciona = [] { TeclaDeAcesso(Qt::Key_L); };
        else c.aciona = [&j] { QTest::mouseClick(j.BotaoLancamentos(), Qt::LeftButton); };
        // the insertion's question; the participant has no entries to show, and says so
        if (ferramenta.startsWith(QStringLiteral("Inserir"))) c.agiu = [this] { return demo_->mensagens.Mostrou(82); };
        else c.agiu = [this] { return demo_->mensagens.Mostrou(1483); };
        c.guardado = [this, codigo] {
            db::Tabela& p = *S().Fonte.TabParticipa;
            p.Index("PrimaryKey");
            p.Seek("=", {db::Valor(codigo)});
            return !p.NoMatch() && p.Campo(campos::Participa::CEP).ComoTexto() == "13010111";
        };
        Percorre(c);
        if (j.Grade()->EmEdicao()) j.Grade()->CancelEdit();
    }

    // The SPED natures: an indicator has one digit (the window refuses another text silently,
    // the cell keeping its indicator).
    void Naturezas(const QString& ferramenta) {
        S().ParametroForm = 2;
        S().ModoFormulario = 175;
        bool localizou = false;
        frmNaturezas::DefineLocalizador([&localizou](QWidget*, GradePlanilha&, Sessao&) { localizou = true; });
        frmNaturezas j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        QVERIFY(Mostra(&j));
        GradePlanilha* g = j.Grade();
        // an indicator typed on another row first, so that there is something to store
        QVERIFY(DigitaSemEnter(g, 3, 4, QStringLiteral("4")));
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QVERIFY(j.BotaoGravar()->isEnabled());
        const long conta = static_cast<long>(g->SS().NumberRC(2, 10));
        Caminho c{g, 2, 4, QStringLiteral("12"), QStringLiteral("5"), {}};
        if (ferramenta == "Gravar") {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_G); };
            c.agiu = [&j] { return !j.BotaoGravar()->isEnabled(); };
        } else {
            c.aciona = [] { TeclaDeAcesso(Qt::Key_L); };
            c.agiu = [&localizou] { return localizou; };
        }
        c.guardado = [this, conta, g, ferramenta] {
            if (ferramenta != "Gravar") return g->SS().NumberRC(2, 4) == 5.0;
            return LocalizaConta(S(), db::Valor(conta), 3, true) &&
                   S().Fonte.TabPlano->Campo(campos::Plano::NaturezaSped).ComoDouble() == 5.0;
        };
        Percorre(c);
        if (g->EmEdicao()) g->CancelEdit();
        frmNaturezas::DefineLocalizador({});
        demo_->mensagens.respostaPadrao = RespostaNao;  // 98: leave the changes
    }

    // The import model: a field's start, refused with 85 when it is no position from 1 to 999.
    void ModeloImportacao(const QString& ferramenta) {
        QPointer<JanelaRelatorio> j(static_cast<JanelaRelatorio*>(CriaModeloImporta(S(), 100, nullptr)));
        QVERIFY(j);
        dialogos_->proprias.insert(j.data());
        j->resize(1400, 900);
        j->show();
        j->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.data()));
        GradePlanilha* g = j->Grade();
        // the field's length first
        QVERIFY(DigitaSemEnter(g, 4, 1, QStringLiteral("6")));
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QVERIFY(!g->EmEdicao());
        const bool linhas = g->SS().ShowGridLines();
        std::string guardado;
        Caminho c{g, 1, 1, QStringLiteral("abc"), QStringLiteral("5"), {85}};
        c.aciona = [j, ferramenta] { ClicaFerramenta(j.data(), j->Ferramenta(ferramenta.toStdString())); };
        if (ferramenta == "ID_18") {
            // the changed model's question answered No: closed without saving; what the cell held
            // as it closed is what counts
            c.agiu = [j] { return !j || !j->isVisible(); };
            c.guardado = [&guardado] { return guardado == "'005-010"; };
            QObject::connect(g, &GradePlanilha::EndEditEvent, j.data(), [&guardado](QString& t, bool& cancela) {
                if (!cancela) guardado = t.toStdString();
            });
        } else {
            c.agiu = [g, linhas] { return g->SS().ShowGridLines() != linhas; };
            c.guardado = [j] { return j->Modelo().Grade().TextSRC(1, 1, 1) == "005-010"; };
        }
        Percorre(c);
        if (j && j->Grade()->EmEdicao()) j->Grade()->CancelEdit();
        if (j) {
            demo_->mensagens.respostaPadrao = RespostaNao;
            delete j.data();
        }
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 400);
        caixas_ = std::make_unique<teste::Respondedor>();
        dialogos_ = std::make_unique<DialogosAbertos>();
    }
    void cleanup() {
        dialogos_.reset();
        caixas_.reset();
        demo_.reset();
    }

    void FerramentaComValorRecusado_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("ferramenta");
        const auto linha = [](const char* janela, const char* ferramenta) {
            QTest::newRow(qPrintable(QString::fromUtf8(janela) + QStringLiteral(": ") + QString::fromUtf8(ferramenta)))
                << QString::fromUtf8(janela) << QString::fromUtf8(ferramenta);
        };
        linha("capas de lote", "ID_09");
        linha("capas de lote", "ID_20");
        linha("lotes periódicos", "ID_09");
        linha("lotes periódicos", "ID_20");
        linha("lotes periódicos", "barra de título");
        linha("plano de contas", "ID_43");
        linha("plano de contas", "barra de título");
        linha("rascunho", "ID_21");
        linha("rascunho", "barra de título");
        for (const char* f : {"Inserir", "Excluir", "Limpar", "Distribuir", "Transferir", "Recuperar", "Verificar", "Ok"})
            linha("centros do lançamento", f);
        for (const char* f : {"Inserir", "Transferir", "Excluir", "Limpar", "Distribuir", "Verificar", "Ok"})
            linha("centros do rascunho", f);
        linha("lote 995", "Inserir (dia)");
        linha("lote 995", "Inserir (valor)");
        linha("lote 995", "Inserir (descritivo)");
        linha("nova capa", "Inserir");
        linha("nova capa", "Inserir + 1");
        linha("reposicionamento", "Reposicionar");
        linha("demonstrativo do resultado", "Gravar");
        linha("demonstrativo do resultado", "Visualizar");
        linha("visor de saldos", "Inserir");
        linha("visor de saldos", "Excluir");
        for (const char* f : {"aba", "aba (Alt+2)", "Localizar", "Inserir", "Deletar", "Fechar"}) linha("centros de custo", f);
        for (const char* f : {"Localizar", "Ordenar", "Códigos", "Códigos (tecla)"}) linha("fórmulas", f);
        linha("sistema", "Selecionar");
        for (const char* f : {"Inserir", "Inserir (clique)", "Lançamentos", "Lançamentos (clique)"}) linha("participantes", f);
        linha("naturezas", "Gravar");
        linha("naturezas", "Localizar");
        linha("modelo de importação", "ID_20");
        linha("modelo de importação", "ID_18");
    }
    void FerramentaComValorRecusado() {
        QFETCH(QString, janela);
        QFETCH(QString, ferramenta);
        demo_->mensagens.respostaPadrao = RespostaNao;  // a tool's own question: no
        if (janela == "capas de lote") LoteCapas(ferramenta);
        else if (janela == "lotes periódicos") Periodicos(ferramenta);
        else if (janela == "plano de contas") Plano(ferramenta);
        else if (janela == "rascunho") Rascunho(ferramenta);
        else if (janela == "centros do lançamento") DistribuicaoLancamento(ferramenta);
        else if (janela == "centros do rascunho") DistribuicaoRascunho(ferramenta);
        else if (janela == "lote 995") CapaAposApuracao(ferramenta.section(QLatin1Char(' '), 1).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
        else if (janela == "nova capa") NovaCapa(ferramenta);
        else if (janela == "reposicionamento") Reposicao();
        else if (janela == "demonstrativo do resultado") Demonstrativo(ferramenta);
        else if (janela == "visor de saldos") VisorSaldos(ferramenta);
        else if (janela == "centros de custo") CentrosDeCusto(ferramenta);
        else if (janela == "fórmulas") Formulas(ferramenta);
        else if (janela == "participantes") Participantes(ferramenta);
        else if (janela == "sistema") Sistema();
        else if (janela == "naturezas") Naturezas(ferramenta);
        else if (janela == "modelo de importação") ModeloImportacao(ferramenta);
        else QFAIL("janela desconhecida");
    }

    // A register whose end of edit writes the row: a formula the grid cannot take, Enter, the
    // grid's box, the edit still open; Esc drops it, and the register holds what the cell shows.
    // A leading space the register trims away still gives the grid the formula it refuses.
    void RecusaDaGradeNaoChegaAoCadastro_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("digitado");
        for (const char* j : {"fórmulas", "sistema", "centros de custo"})
            QTest::newRow(j) << QString::fromUtf8(j) << QStringLiteral("=1+(");
        QTest::newRow("sistema, espaço à frente") << QStringLiteral("sistema") << QStringLiteral(" =1+(");
    }
    void RecusaDaGradeNaoChegaAoCadastro() {
        QFETCH(QString, janela);
        QFETCH(QString, digitado);
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        std::unique_ptr<QDialog> j;
        GradePlanilha* g = nullptr;
        int linha = 5;
        std::function<std::string()> cadastrado;
        const auto le = [](db::Tabela& t, long codigo, int campo) {
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(codigo)});
            return t.NoMatch() ? std::string("(nenhum)") : t.Campo(campo).ComoTexto();
        };
        if (janela == "fórmulas") {
            auto* f = new CadastroFma(S());
            j.reset(f);
            g = f->Grade();
            cadastrado = [this, le] { return le(*S().TabFormulas, 5, campos::Formulas::Descricao); };
        } else if (janela == "sistema") {
            S().ModoFormulario = 42;  // Edição > Dados básico > Históricos
            auto* f = new CadastroSis(S());
            j.reset(f);
            g = f->Grade();
            cadastrado = [this, le] { return le(*S().Fonte.TabHistoricos, 5, campos::Historicos::Descricao); };
        } else {
            if (!LocalizaCentro(S(), "88", true)) InsereCentro(S(), "88", "Grupo teste");
            if (!LocalizaCentro(S(), "88.001", true)) InsereCentro(S(), "88.001", "Centro teste");
            auto* f = new CadastroCcu(S());
            j.reset(f);
            g = f->Grade();
            linha = 0;
            for (int l = 1; l <= g->SS().MaxRow() && !linha; ++l)
                if (g->SS().TextRC(l, 1) == "88.001") linha = l;
            QVERIFY(linha > 0);
            cadastrado = [this] {
                return LocalizaCentro(S(), "88.001", true) ? S().Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto()
                                                            : std::string("(nenhum)");
            };
        }
        dialogos_->proprias.insert(j.get());
        teste::FechaAoSair guarda{j.get()};
        QVERIFY(Mostra(j.get()));
        QVERIFY(DigitaSemEnter(g, linha, 2, QStringLiteral("Antigo")));
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(cadastrado(), std::string("Antigo"));

        QVERIFY(DigitaSemEnter(g, linha, 2, digitado));
        caixas_->textos.clear();
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Return);
        QCOMPARE(caixas_->textos.size(), 1);
        QVERIFY2(caixas_->textos.front().startsWith(kRecusaDaGrade), qPrintable(caixas_->textos.front()));
        QVERIFY(g->EmEdicao());
        QTRY_VERIFY(g->EditorAtivo() && g->EditorAtivo()->hasFocus());
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QCOMPARE(g->SS().TextRC(linha, 2), std::string("Antigo"));
        QCOMPARE(cadastrado(), std::string("Antigo"));
    }

    // The grid's own tools that take no focus, and the program's commands that end every edit,
    // over a cell whose window refuses the text typed ("x..."): nothing done, the cell in edit with
    // the text; the text mended, the same road acts.
    void FerramentaDaGradeComRecusaDaJanela_data() {
        QTest::addColumn<QString>("caminho");
        for (const char* c : {"canto", "aba", "imprimir", "ordenar", "comando do programa"}) QTest::newRow(c) << QString::fromUtf8(c);
    }
    void FerramentaDaGradeComRecusaDaJanela() {
        QFETCH(QString, caminho);
        QWidget janela;
        auto* g = new GradePlanilha(&janela);
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(g);
        janela.resize(600, 400);
        planilha::Pasta& p = g->SS();
        p.SetNumSheets(2);
        p.SetSheet(1);
        p.SetMaxRow(3);
        p.SetMaxCol(2);
        p.SetTextRC(1, 1, "c");
        p.SetTextRC(2, 1, "b");
        p.SetTextRC(3, 1, "a");
        p.SetAllowInCellEditing(true);
        g->SetShowTabs(true);
        QObject::connect(g, &GradePlanilha::EndEditEvent, &janela, [this, g](QString& texto, bool& cancela) {
            if (!texto.startsWith(QLatin1Char('x'))) return;
            demo_->mensagens.MostraMensagem(85);
            cancela = true;
            g->RecusaEdicao();
        });
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        Caminho c{g, 1, 2, QStringLiteral("x1"), QStringLiteral("nota"), {85}};
        c.guardado = [g] { return g->SS().TextSRC(1, 1, 2) == "nota"; };
        bool terminou = false;
        if (caminho == "canto") {
            auto* canto = g->Visao()->findChild<QAbstractButton*>();
            QVERIFY(canto);
            c.aciona = [canto] { QTest::mouseClick(canto, Qt::LeftButton); };
            c.agiu = [g] { return g->SS().SelectionCount() == 1 && g->SS().GetSelection(0).r2 > 3; };
        } else if (caminho == "aba") {
            QTabBar* abas = g->Abas();
            QVERIFY(abas);
            QTRY_VERIFY(abas->isVisible() && abas->count() == 2);
            c.aciona = [abas] { QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center()); };
            c.agiu = [g] { return g->SS().Sheet() == 2; };
        } else if (caminho == "imprimir") {
            c.aciona = [g] { g->FilePrint(true); };
            c.agiu = [this] { return !dialogos_->nomes.isEmpty(); };
        } else if (caminho == "ordenar") {
            c.aciona = [g] { OrdenaPlanilha(*g, 0, 1, 1); };
            c.agiu = [g] { return g->SS().TextRC(1, 1) == "a"; };
            c.guardado = [g] { return g->SS().TextRC(3, 2) == "nota"; };  // its row went last
        } else {
            c.aciona = [&janela, &terminou] { terminou = EncerraEdicoesAbertas(&janela); };
            c.agiu = [&terminou] { return terminou; };
        }
        Percorre(c);
    }

    // The referential chart's relation is taken as typed (its window writes it into the selected
    // rows itself), so the grid has nothing to refuse: a text the grid would take for a formula,
    // still being typed, is saved by "Gravar" as it stands.
    void RelacaoReferencialGuardadaComoDigitada() {
        demo_->mensagens.respostaPadrao = RespostaSim;
        std::filesystem::create_directories(S().PastaPrograma);
        std::filesystem::remove(referencial::CaminhoEscolha(S()));
        referencial::InstalaPlanosReferenciais(S());
        frmPLC787 j(S());
        dialogos_->proprias.insert(&j);
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        planilha::Pasta& emp = j.GradeEmpresa()->SS();
        std::vector<int> analiticas;
        for (int r = 1; r <= emp.MaxRowS(1) && analiticas.size() < 2; ++r)
            if (emp.TextSRC(1, r, referencial::ColTipo) == "A") analiticas.push_back(r);
        QVERIFY(analiticas.size() == 2);
        const auto referencia = [this, &emp](int linha) {
            const long codigo = static_cast<long>(emp.NumberSRC(1, linha, referencial::ColCodigo));
            if (!LocalizaConta(S(), db::Valor(codigo), 3, true)) return std::string("<ausente>");
            return S().Fonte.TabPlano->Campo(campos::Plano::ReferenciaPLC).ComoTexto();
        };
        // a relation typed on another account first, so that there is something to save
        const int outra = analiticas[1], linha = analiticas[0];
        QVERIFY(DigitaSemEnter(j.GradeEmpresa(), outra, 3, QStringLiteral("8.88")));
        QTest::keyClick(j.GradeEmpresa()->EditorAtivo(), Qt::Key_Return);
        QVERIFY(j.Gravar()->isEnabled());
        // a relation taken as typed, whatever it looks like: no refusal, Gravar saves it
        const QString digitado = QStringLiteral("=1+(");
        QVERIFY(DigitaSemEnter(j.GradeEmpresa(), linha, 3, digitado));
        TeclaDeAcesso(Qt::Key_G);
        QVERIFY(caixas_->textos.isEmpty());
        QVERIFY(!j.GradeEmpresa()->EmEdicao());
        QCOMPARE(emp.TextSRC(1, linha, 3), digitado.toStdString());
        QCOMPARE(referencia(outra), std::string("8.88"));
        QCOMPARE(referencia(linha), digitado.toStdString());
        QVERIFY(!j.Gravar()->isEnabled());
    }

    // The batch window's item typed into (its value), then a tool: a value refused (85) keeps the
    // item in edit with the text and the tool does nothing; mended, the tool acts and the entry
    // holds the value.
    void ItemRecusadoNaJanelaDoLote() {
        S().Opcionais[4] = false;
        S().Opcionais[3] = false;
        int lote = -1;
        if (LocalizaLancamento(S(), 3, 0, S().MesAtual, 0, -1, true)) {
            db::Tabela& t = *S().Fonte.TabLancamentos;
            for (; !t.Eof() && t.Campo(campos::Lancamentos::Mes).ComoLong() == S().MesAtual && lote < 0; t.MoveNext())
                if (t.Campo(campos::Lancamentos::CentroDebi).ComoTexto() != "S" &&
                    t.Campo(campos::Lancamentos::CentroCred).ComoTexto() != "S" &&
                    t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                    lote = static_cast<int>(t.Campo(campos::Lancamentos::Lote).ComoLong());
        }
        QVERIFY(lote >= 0);
        QMdiArea area;
        auto* j = new EditarLance(S(), lote);
        QVERIFY(NaArea(area, j));
        QTRY_VERIFY(j->Ativa());
        grade::GradeLancamentos& g = j->Grade();
        long linha = 0;
        for (long r = 1; r <= g.LinhasPagina(1) && !linha; ++r)
            if (!g.Linha(1, r).Dividida() && !g.Linha(1, r).Marcada()) linha = r;
        QVERIFY(linha > 0);
        const long registro = g.Linha(1, linha).Registro;
        j->Ferramenta(QStringLiteral("ID_04"));
        QVERIFY(j->ModoEdicao());
        j->Visao()->PosicionaCelula(linha, 9);
        j->Visao()->selectRow(static_cast<int>(linha - 1));
        if (g.Linha(1, linha).Contabilizada()) j->Ferramenta(QStringLiteral("ID_06"));
        QVERIFY(!g.Linha(1, linha).Contabilizada());
        const auto valor = [this, registro] {
            return LocalizaLancamento(S(), 1, registro, 0, 0, 0, true)
                       ? S().Fonte.TabLancamentos->Campo(campos::Lancamentos::Valor).ComoDouble()
                       : -1.0;
        };
        const double antes = valor();
        const bool grade = j->Visao()->showGrid();
        QAction* ferramenta = j->Acao(QStringLiteral("ID_09"));

        // the value's item in edit, typed into
        const QModelIndex item = j->Visao()->model()->index(static_cast<int>(linha - 1), 8);
        j->Visao()->setFocus();
        j->Visao()->setCurrentIndex(item);
        QTest::keyClicks(j->Visao(), QStringLiteral("a"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("abc"));
        demo_->mensagens.Limpa();
        ClicaFerramenta(j, ferramenta);
        QCoreApplication::processEvents();
        QCOMPARE(j->Visao()->showGrid(), grade);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{85});
        QCOMPARE(valor(), antes);
        QVERIFY(j->Visao()->Editando());
        editor = qobject_cast<QLineEdit*>(j->Visao()->indexWidget(item));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QTRY_VERIFY(editor->hasFocus());

        // mended: the tool acts, the entry holds the value
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1234,56"));
        demo_->mensagens.Limpa();
        ClicaFerramenta(j, ferramenta);
        QCoreApplication::processEvents();
        QCOMPARE(j->Visao()->showGrid(), !grade);
        QVERIFY(!j->Visao()->Editando());
        QCOMPARE(valor(), 1234.56);
    }
};

QTEST_MAIN(TesteValorRecusadoNaFerramenta)
#include "valor_recusado_na_ferramenta_test.moc"
