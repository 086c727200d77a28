// A child window closed by its frame with a cell or an item still being typed in: the title bar's
// button and Ctrl+F4, as the only child window and with another one open. Every child window with
// a grid or an item view that a person types into: the batch covers, a batch's entries, the drafts,
// the chart, the periodic functions' covers, a report model. What was typed is ended as Enter ends
// it before the window's own close: stored (a model counts as changed, and its save question is
// asked); a value the window's rule refuses keeps the window, the cell in edit with the text typed,
// nothing asked, and the keys go on in it.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

#include "chart/EditorPlano.h"
#include "chart/ui/EditarPlano.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/ui/EditarLance.h"
#include "entries/ui/EditarLote.h"
#include "entries/ui/EditarRascunho.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "periodic/ui/EditarPeriodicos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/MDISistema.h"
#include "support/SessaoDemoTeste.h"

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

// How the frame is closed.
enum class Fecho { BarraDeTitulo, CtrlF4 };
Q_DECLARE_METATYPE(Fecho)

namespace {

// A child window of the table: how it opens, how its edit is typed, what it stores.
struct Filha {
    int comando = 0;          // its editor's or report's command
    bool relatorio = false;   // opened as a report (AbreRelatorio)
    std::function<void(teste::SessaoDemo&)> antes;     // rows it needs, before it opens
    std::function<bool(QWidget*)> prepara;             // ready to be typed in (edit mode): false when it cannot be
    // opens the edit with `texto` typed, no Enter; answers the editor (a cell's or an item's)
    std::function<QLineEdit*(QWidget*, const QString&)> digita;
    QString texto;
    std::function<std::string(teste::SessaoDemo&)> gravado;  // what it stored; for a model, empty
    std::string esperado;
    std::deque<int> respostas;  // to the window's question as it closes
    std::vector<int> perguntas; // the questions it asks then
    // a value its rule refuses (none where it takes any text)
    std::function<QLineEdit*(QWidget*, const QString&)> digitaRecusado;
    QString recusado;
    int mensagem = 0;
    std::string textoMensagem;
};

long lote = 0;      // the batch typed into
long registro = 0;  // the entry or draft typed into
long conta = 0;     // the account typed into

// The first key opens the cell's edit, the rest goes into its editor; no Enter.
QLineEdit* DigitaNaCelula(GradePlanilha* g, int linha, int coluna, const QString& texto) {
    g->SetFocus();
    g->SetActiveCell(linha, coluna);
    g->ShowActiveCell();
    QCoreApplication::processEvents();
    QTest::keyClicks(g->Visao(), texto.left(1));
    QLineEdit* editor = g->EditorAtivo();
    if (editor) QTest::keyClicks(editor, texto.mid(1));
    return editor;
}

// The row of batch `lote` in a covers grid (column 1 the batch's number).
int LinhaDoLote(GradePlanilha* g) {
    for (int r = 1; r <= g->SS().MaxRow(); ++r)
        if (static_cast<long>(g->SS().NumberRC(r, 1)) == lote && !g->SS().TextRC(r, 9).empty()) return r;
    return 0;
}

std::string CampoCapa(teste::SessaoDemo& d, int campo) {
    const std::optional<RegistroCapa> c = LeCapa(d.S(), d.S().MesAtual, static_cast<int>(lote));
    if (!c) return "<sem capa>";
    return campo == 2 ? c->Descricao : std::to_string(c->Dia);
}

db::Tabela& Posiciona(db::Tabela& t, long chave) {
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(chave)});
    return t;
}

Filha Capas() {
    Filha f;
    f.comando = 38;
    f.antes = [](teste::SessaoDemo& d) {
        db::Tabela& t = *d.S().Fonte.TabCapaLote;
        t.Index("PrimaryKey");
        lote = 0;
        for (t.MoveFirst(); !t.Eof() && !lote; t.MoveNext())
            if (t.Campo(campos::CapaLote::Mes).ComoLong() == d.S().MesAtual && t.Campo(campos::CapaLote::Lote).ComoLong() > 0 &&
                t.Campo(campos::CapaLote::Lote).ComoLong() <= 990)
                lote = static_cast<long>(t.Campo(campos::CapaLote::Lote).ComoLong());
    };
    f.prepara = [](QWidget*) { return lote > 0; };
    f.digita = [](QWidget* w, const QString& t) {
        GradePlanilha* g = static_cast<EditarLote*>(w)->Grade();
        return DigitaNaCelula(g, LinhaDoLote(g), 2, t);
    };
    f.texto = QStringLiteral("CAPA DIGITADA");
    f.gravado = [](teste::SessaoDemo& d) { return CampoCapa(d, 2); };
    f.esperado = "CAPA DIGITADA";
    f.digitaRecusado = [](QWidget* w, const QString& t) {
        GradePlanilha* g = static_cast<EditarLote*>(w)->Grade();
        return DigitaNaCelula(g, LinhaDoLote(g), 3, t);
    };
    f.recusado = QStringLiteral("45");  // March has 31 days
    f.mensagem = 84;
    f.textoMensagem = "Dia inválido para o mês.";
    return f;
}

Filha Periodicas() {
    Filha f = Capas();
    f.comando = 51;
    f.antes = [](teste::SessaoDemo& d) {
        lote = 993;
        db::Tabela& capas = *d.S().Fonte.TabCapaLote;
        capas.AddNew();
        capas.Define(campos::CapaLote::Mes, db::Valor(static_cast<long>(d.S().MesAtual)));
        capas.Define(campos::CapaLote::Lote, db::Valor(993L));
        capas.Define(campos::CapaLote::Descricao, db::Valor("Provisão"));
        capas.Define(campos::CapaLote::Dia, db::Valor(1L));
        capas.Define(campos::CapaLote::Situacao, db::Valor("A"));
        capas.Define(campos::CapaLote::Deletado, db::Valor("N"));
        capas.Define(campos::CapaLote::Partida, db::Valor("M"));
        capas.Update();
        d.S().ModoFormulario = 50;  // no tool pressed as it opens
    };
    f.prepara = [](QWidget* w) { return QTest::qWaitFor([w] { return !static_cast<EditarPeriodicos*>(w)->PrimeiraAtivacao(); }); };
    const auto linha = [](GradePlanilha* g) {
        for (int r = 1; r <= g->SS().MaxRow(); ++r)
            if (g->SS().TextRC(r, 1) == "993") return r;
        return 0;
    };
    f.digita = [linha](QWidget* w, const QString& t) {
        GradePlanilha* g = static_cast<EditarPeriodicos*>(w)->Grade();
        return DigitaNaCelula(g, linha(g), 2, t);
    };
    f.texto = QStringLiteral("Provisao de ferias");
    f.esperado = "Provisao de ferias";
    f.digitaRecusado = [linha](QWidget* w, const QString& t) {
        GradePlanilha* g = static_cast<EditarPeriodicos*>(w)->Grade();
        return DigitaNaCelula(g, linha(g), 3, t);
    };
    return f;
}

// A batch's entries: an entry neither marked nor split, unposted, its "Valor" typed into.
Filha Lancamentos() {
    Filha f;
    f.antes = [](teste::SessaoDemo& d) {
        db::Tabela& t = *d.S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        lote = 0;
        for (t.MoveFirst(); !t.Eof() && !lote; t.MoveNext())
            if (t.Campo(campos::Lancamentos::Mes).ComoLong() == d.S().MesAtual &&
                t.Campo(campos::Lancamentos::Lote).ComoLong() > 0 && t.Campo(campos::Lancamentos::Lote).ComoLong() <= 990 &&
                t.Campo(campos::Lancamentos::CentroDebi).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::CentroCred).ComoTexto() != "S" &&
                t.Campo(campos::Lancamentos::Deletado).ComoTexto() != "S")
                lote = static_cast<long>(t.Campo(campos::Lancamentos::Lote).ComoLong());
    };
    f.prepara = [](QWidget* w) {
        auto* j = static_cast<EditarLance*>(w);
        if (!QTest::qWaitFor([j] { return j->Ativa(); })) return false;
        j->Ferramenta(QStringLiteral("ID_04"));
        if (!j->ModoEdicao()) return false;
        long linha = 0;
        for (long r = 1; r <= j->Grade().LinhasPagina(1) && !linha; ++r)
            if (!j->Grade().Linha(1, r).Marcada() && !j->Grade().Linha(1, r).Dividida()) linha = r;
        if (!linha) return false;
        j->Visao()->PosicionaCelula(linha, 9);
        j->Visao()->selectRow(static_cast<int>(linha - 1));
        if (j->Grade().Linha(1, linha).Contabilizada()) j->Ferramenta(QStringLiteral("ID_06"));
        registro = j->Grade().Linha(1, linha).Registro;
        j->Visao()->PosicionaCelula(linha, 9);
        return !j->Grade().Linha(1, linha).Contabilizada();
    };
    f.digita = [](QWidget* w, const QString& t) -> QLineEdit* {
        VisaoLancamentos* v = static_cast<EditarLance*>(w)->Visao();
        v->setFocus();
        QTest::keyClicks(v, t.left(1));  // a key typed on the cell opens its editor with it
        auto* editor = qobject_cast<QLineEdit*>(v->indexWidget(v->currentIndex()));
        if (editor) QTest::keyClicks(editor, t.mid(1));
        return editor;
    };
    f.texto = QStringLiteral("360");
    f.gravado = [](teste::SessaoDemo& d) {
        return std::to_string(Posiciona(*d.S().Fonte.TabLancamentos, registro).Campo(campos::Lancamentos::Valor).ComoDouble());
    };
    f.esperado = std::to_string(360.0);
    f.digitaRecusado = f.digita;
    f.recusado = QStringLiteral("36x");
    f.mensagem = 85;
    f.textoMensagem = "Valor inválido.";
    return f;
}

// The drafts: the first draft's "Valor".
Filha Rascunhos() {
    Filha f;
    f.comando = 39;
    f.prepara = [](QWidget* w) {
        auto* j = static_cast<EditarRascunho*>(w);
        if (!QTest::qWaitFor([j] { return j->Ativado(); })) return false;
        j->Acao(QStringLiteral("ID_10"))->trigger();
        return j->ModoEdicao();
    };
    f.digita = [](QWidget* w, const QString& t) { return DigitaNaCelula(static_cast<EditarRascunho*>(w)->Grade(), 1, 5, t); };
    f.texto = QStringLiteral("77,00");
    f.gravado = [](teste::SessaoDemo& d) {
        Sessao& s = d.S();
        const auto r = s.Conexao->Executa("SELECT Valor FROM " + s.Fonte.BancoLancamentos->NomeQualificado("Rascunho") +
                                              " WHERE \"Mês\" = ?1 ORDER BY Registro LIMIT 1",
                                          {db::Valor(static_cast<long>(s.MesAtual))});
        return r.empty() ? std::string("<nenhum>") : std::to_string(r[0][0].ComoDouble());
    };
    f.esperado = std::to_string(77.0);
    f.digitaRecusado = f.digita;
    f.recusado = QStringLiteral("xx");
    f.mensagem = 85;
    f.textoMensagem = "Valor inválido.";
    return f;
}

// The chart: an analytic account of group 1, its description; its reduced code refused.
Filha Plano() {
    Filha f;
    f.comando = 33;
    const auto linha = [](QWidget* w) {
        EditorPlano& e = static_cast<EditarPlano*>(w)->Editor();
        for (long n = 1; n <= e.Linhas(); ++n)
            if (const LinhaPlano* l = e.Linha(n); l && !l->Sintetica() && !l->deletado && l->conta.rfind("1.", 0) == 0) {
                conta = l->codigo;
                return static_cast<int>(n);
            }
        return 0;
    };
    f.prepara = [](QWidget* w) {
        auto* j = static_cast<EditarPlano*>(w);
        if (!QTest::qWaitFor([j] { return j->Editor().Linhas() > 300; })) return false;
        j->Ferramenta("ID_01")->trigger();
        return j->Ferramenta("ID_Edicao")->isChecked();
    };
    f.digita = [linha](QWidget* w, const QString& t) {
        return DigitaNaCelula(static_cast<EditarPlano*>(w)->Grade(), linha(w), kColDescricao, t);
    };
    f.texto = QStringLiteral("Caixa da moldura");
    f.gravado = [](teste::SessaoDemo& d) {
        if (!LocalizaConta(d.S(), db::Valor(conta), 3, true)) return std::string("<sem conta>");
        const std::string t = d.S().Fonte.TabPlano->Campo(campos::Plano::Descricao).ComoTexto();
        const size_t inicio = t.find_first_not_of(' ');
        return inicio == std::string::npos ? std::string() : t.substr(inicio);
    };
    f.esperado = "Caixa da moldura";
    f.digitaRecusado = [linha](QWidget* w, const QString& t) {
        return DigitaNaCelula(static_cast<EditarPlano*>(w)->Grade(), linha(w), kColReduzido, t);
    };
    f.recusado = QStringLiteral("123");  // a reduced code has five characters
    f.mensagem = 85;
    f.textoMensagem = "Valor inválido.";
    return f;
}

// A report model (Balancete periódico): a note typed into a cell of its structure counts, and the
// close asks whether to save the model changed ("Não" closes it unsaved).
Filha Modelo() {
    Filha f;
    f.comando = 116;
    f.relatorio = true;
    f.prepara = [](QWidget*) { return true; };
    f.digita = [](QWidget* w, const QString& t) { return DigitaNaCelula(static_cast<JanelaRelatorio*>(w)->Grade(), 4, 1, t); };
    f.texto = QStringLiteral("Nota do auditor");
    f.respostas = {RespostaNao};
    return f;
}

}  // namespace

Q_DECLARE_METATYPE(Filha)

class TesteFecharFilha : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    static void Fecha(QMdiSubWindow* moldura, QLineEdit* editor, Fecho fecho) {
        if (fecho == Fecho::BarraDeTitulo) moldura->close();  // what the title bar's button does
        else QTest::keyClick(editor, Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    QMdiSubWindow* Abre(MDISistema& principal, const Filha& f) {
        QMdiSubWindow* m = nullptr;
        if (f.relatorio) {
            if (principal.AbreRelatorio(f.comando)) m = principal.JanelaFilha(f.comando);
        } else if (f.comando == 0) {  // a batch's entries
            if (principal.AbreEditor(900 + static_cast<int>(lote))) m = principal.JanelaLote(static_cast<int>(lote));
        } else if (principal.AbreEditor(f.comando)) {
            m = principal.JanelaFilha(f.comando >= 50 && f.comando <= 56 ? 50 : f.comando);
        }
        if (!m || !m->widget()) return nullptr;
        // the window the person works in (a window's own box or card as it opened may have taken
        // the activation, and given it back to none)
        principal.activateWindow();
        (void)QTest::qWaitForWindowActive(&principal);
        principal.Area()->setActiveSubWindow(m);
        (void)QTest::qWaitForWindowExposed(m);
        return f.prepara(m->widget()) ? m : nullptr;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        S().Opcionais[3] = false;  // no question before a deletion mark
        S().Opcionais[4] = false;
    }
    void cleanup() { demo_.reset(); }

    void FechadaPelaMolduraEncerraAEdicao_data() {
        QTest::addColumn<Filha>("filha");
        QTest::addColumn<Fecho>("fecho");
        QTest::addColumn<bool>("outraAberta");
        const std::pair<const char*, Filha> filhas[] = {{"capas", Capas()},         {"lançamentos", Lancamentos()},
                                                        {"rascunhos", Rascunhos()}, {"plano", Plano()},
                                                        {"periódicas", Periodicas()}, {"modelo", Modelo()}};
        for (const auto& [nome, f] : filhas)
            for (Fecho fecho : {Fecho::BarraDeTitulo, Fecho::CtrlF4})
                for (bool outra : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QString::fromUtf8(nome),
                                                      fecho == Fecho::BarraDeTitulo ? QStringLiteral("barra de título")
                                                                                    : QStringLiteral("Ctrl+F4"),
                                                      outra ? QStringLiteral("com outra aberta") : QStringLiteral("sozinha"))))
                        << f << fecho << outra;
    }
    void FechadaPelaMolduraEncerraAEdicao() {
        QFETCH(Filha, filha);
        QFETCH(Fecho, fecho);
        QFETCH(bool, outraAberta);
        if (filha.antes) filha.antes(*demo_);
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        if (outraAberta) QVERIFY(principal.AbreEditor(40));  // the month's entries

        // what was typed: stored as Enter stores it, and the window closes
        QPointer<QMdiSubWindow> moldura = Abre(principal, filha);
        QVERIFY(moldura);
        QLineEdit* editor = filha.digita(moldura->widget(), filha.texto);
        QVERIFY(editor);
        QCOMPARE(editor->text(), filha.texto);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = filha.respostas;
        Fecha(moldura, editor, fecho);
        QTRY_VERIFY(!moldura || !moldura->isVisible());
        if (filha.gravado) QCOMPARE(filha.gravado(*demo_), filha.esperado);
        else QCOMPARE(demo_->mensagens.Numeros().size(), size_t(1));  // the model's save question
        if (!filha.digitaRecusado) return;

        // a value refused: the window stays, the cell in edit with the text, nothing asked; the
        // keys go on in it, Esc drops it and the window then closes
        const std::string antes = filha.gravado(*demo_);
        moldura = Abre(principal, filha);
        QVERIFY(moldura);
        editor = filha.digitaRecusado(moldura->widget(), filha.recusado);
        QVERIFY(editor);
        demo_->mensagens.Limpa();
        Fecha(moldura, editor, fecho);
        QVERIFY(moldura && moldura->isVisible());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{filha.mensagem});
        QCOMPARE(demo_->mensagens.chamadas[0].texto, filha.textoMensagem);
        auto* aberto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QTRY_VERIFY(aberto = qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(aberto->text(), filha.recusado);
        QCOMPARE(filha.gravado(*demo_), antes);
        QTest::keyClick(aberto, Qt::Key_Escape);
        demo_->mensagens.Limpa();
        moldura->close();
        QTRY_VERIFY(!moldura || !moldura->isVisible());
        QCOMPARE(filha.gravado(*demo_), antes);
    }

    // "Cancelar" to the model's save question, asked by the frame's close once the note typed was
    // taken: the window stays with the cell in edit again, the note in it, the keys going on after
    // it; "Não" then closes it.
    void CancelarAPerguntaDevolveAEdicao() {
        MDISistema principal(S());
        principal.MostraJanela();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        const Filha f = Modelo();
        QPointer<QMdiSubWindow> moldura = Abre(principal, f);
        QVERIFY(moldura);
        GradePlanilha* g = static_cast<JanelaRelatorio*>(moldura->widget())->Grade();
        for (Fecho fecho : {Fecho::BarraDeTitulo, Fecho::CtrlF4}) {
            QLineEdit* editor = f.digita(moldura->widget(), f.texto);
            QVERIFY(editor);
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaCancelar};
            Fecha(moldura, editor, fecho);
            QVERIFY(moldura && moldura->isVisible());
            QCOMPARE(demo_->mensagens.Numeros().size(), size_t(1));
            QVERIFY(g->EmEdicao());
            QCOMPARE(g->EditorAtivo()->text(), f.texto);
            QTest::keyClicks(g->EditorAtivo(), QStringLiteral(" X"));
            QCOMPARE(g->EditorAtivo()->text(), f.texto + QStringLiteral(" X"));
            QTest::keyClick(g->EditorAtivo(), Qt::Key_Escape);
        }
        demo_->mensagens.respostas = {RespostaNao};
        moldura->close();
        QTRY_VERIFY(!moldura || !moldura->isVisible());
    }
};

QTEST_MAIN(TesteFecharFilha)
#include "fechar_filha_test.moc"
