// What was typed reaches the command: a register's own "Fechar" (its button, Alt+F) and its title
// bar's close end the cell being typed in as Enter ends it, on the demo data root. Every register
// with a grid typed into, by each of the three roads: a cell in edit with a new text, the road
// taken, the register's row holds the text (or, where the values typed wait for "Gravar", the close
// asks about them). A value the row refuses stops the close: the window stays with the cell in
// edit and the text as typed; Esc then drops it and "Fechar" closes, nothing written.
//
// Then the other windows whose close ends an edit (the referential chart's relations, the income
// statement's codes, the periodic batches' covers), the registers' tools that move the cursor or
// the rows (a find, a sort, the LALUR's buttons), and an item's in-place editor ended by a command
// given by its key (the directives' Ok by Alt+K after a folder renamed with F2).
#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "chart/PlanoReferencial.h"
#include "chart/ui/frmPLC787.h"
#include "entries/CapasLote.h"
#include "periodic/ui/EditarPeriodicos.h"
#include "registry/CadastroLalur.h"
#include "registry/CadastroParticipantes.h"
#include "registry/CentrosCusto.h"
#include "registry/Mascaras.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/CadastroEmp.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroLur.h"
#include "registry/ui/CadastroPar.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/frmDiretivas.h"
#include "registry/ui/frmMascara.h"
#include "registry/ui/frmNaturezas.h"
#include "shell/ui/MDISistema.h"
#include "taxfiles/DemonstrativoResultado.h"
#include "taxfiles/ui/frmDRE.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

// How the window is closed.
enum class Caminho { Clique, AltF, BarraDeTitulo };
Q_DECLARE_METATYPE(Caminho)

namespace {

// A register: how it is opened, the cell typed into, what the row holds afterwards, a value the
// row refuses.
struct Registro {
    // prepares the session and the rows the cell needs, then makes the window
    std::function<QDialog*(teste::SessaoDemo&)> cria;
    std::function<GradePlanilha*(QDialog*)> grade;
    std::function<QPushButton*(QDialog*)> fechar;
    int linha = 0, coluna = 0;
    QString texto;
    // what the register holds for the cell
    std::function<std::string(teste::SessaoDemo&)> gravado;
    std::string esperado;
    QString recusado;  // a value the row refuses (empty: its rule takes any text)
    // the values typed wait for "Gravar": the close asks 98 about them (the typed one among them)
    bool perguntaAoFechar = false;
};

db::Tabela& Posiciona(db::Tabela& t, const db::Valor& chave) {
    t.Index("PrimaryKey");
    t.Seek("=", {chave});
    return t;
}

void Esvazia(db::Tabela& t) {
    t.Index("");
    while (!t.Vazia()) {
        t.MoveFirst();
        t.Delete();
    }
    t.Index("PrimaryKey");
}

std::string Mascara(Sessao& s, int grupo) {
    return Posiciona(*s.TabFontes, db::Valor(static_cast<long>(s.FonteAtual))).Campo(grupo).ComoTexto();
}

long participante = 0;  // the one the participants' row is typed for
long contaLalur = 0;    // the LALUR account typed into

Registro Empresa() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* { return new CadastroEmp(d.S()); };
    r.grade = [](QDialog* j) { return static_cast<CadastroEmp*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<CadastroEmp*>(j)->BotaoFechar(); };
    r.linha = 10;  // Cidade
    r.coluna = 2;
    r.texto = QStringLiteral("BELO HORIZONTE");
    r.gravado = [](teste::SessaoDemo& d) {
        return Posiciona(*d.S().TabEmpresas, db::Valor(static_cast<long>(d.S().FonteAtual))).Campo("Cidade").ComoTexto();
    };
    r.esperado = "BELO HORIZONTE";
    return r;
}

Registro EmpresaCep() {
    Registro r = Empresa();
    r.linha = cadastro::LINHA_CEP;
    r.texto = QStringLiteral("36010-010");
    r.gravado = [](teste::SessaoDemo& d) {
        return Posiciona(*d.S().TabEmpresas, db::Valor(static_cast<long>(d.S().FonteAtual))).Campo("CEP").ComoTexto();
    };
    r.esperado = "36010010";
    r.recusado = QStringLiteral("3013");
    return r;
}

Registro Historicos() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* {
        d.S().ModoFormulario = 42;  // Edição > Dados básico > Históricos
        d.S().AbertoParaEdicao = true;
        return new CadastroSis(d.S());
    };
    r.grade = [](QDialog* j) { return static_cast<CadastroSis*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<CadastroSis*>(j)->BotaoFechar(); };
    r.linha = 5;
    r.coluna = 2;
    r.texto = QStringLiteral("PAGAMENTO DE ALUGUEL");
    r.gravado = [](teste::SessaoDemo& d) {
        db::Tabela& t = Posiciona(*d.S().Fonte.TabHistoricos, db::Valor(5L));
        return t.NoMatch() ? std::string() : t.Campo(campos::Historicos::Descricao).ComoTexto();
    };
    r.esperado = "PAGAMENTO DE ALUGUEL";
    return r;
}

Registro Formulas() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* {
        d.S().AbertoParaEdicao = true;
        return new CadastroFma(d.S());
    };
    r.grade = [](QDialog* j) { return static_cast<CadastroFma*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<CadastroFma*>(j)->BotaoFechar(); };
    r.linha = 3;
    r.coluna = 3;  // the explanation
    r.texto = QStringLiteral("Margem bruta");
    r.gravado = [](teste::SessaoDemo& d) {
        db::Tabela& t = Posiciona(*d.S().TabFormulas, db::Valor(3L));
        return t.NoMatch() ? std::string() : t.Campo(campos::Formulas::Texto2).ComoTexto();
    };
    r.esperado = "Margem bruta";
    return r;
}

// The LALUR's ledger (the account's description on its first row) and its list (the account's
// amount, its date refused).
Registro Lalur(bool lista) {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* {
        Esvazia(*d.S().Fonte.TabLalur);
        Esvazia(*d.S().Fonte.TabPeriodos);
        contaLalur = CadastroLalur(d.S(), 46).IncluiConta();
        d.S().ModoFormulario = 46;
        d.S().AbertoParaEdicao = true;
        d.S().AbertoParaImpressao = false;
        return new CadastroLur(d.S());
    };
    if (lista) {
        r.grade = [](QDialog* j) { return static_cast<CadastroLur*>(j)->Lista(); };
        r.coluna = 2;
        r.texto = QStringLiteral("1234,56");
        r.gravado = [](teste::SessaoDemo& d) {
            const double saldo =
                Posiciona(*d.S().Fonte.TabLalur, db::Valor(contaLalur)).Campo(campos::Lalur::Saldo).ComoDouble();
            return QString::number(saldo, 'f', 2).toStdString();
        };
        r.esperado = "1234.56";
    } else {
        r.grade = [](QDialog* j) { return static_cast<CadastroLur*>(j)->Grade(); };
        r.coluna = 2;
        r.texto = QStringLiteral("Prejuizo fiscal de 2024");
        r.gravado = [](teste::SessaoDemo& d) {
            return Posiciona(*d.S().Fonte.TabLalur, db::Valor(contaLalur)).Campo(campos::Lalur::Descricao).ComoTexto();
        };
        r.esperado = "Prejuizo fiscal de 2024";
    }
    r.fechar = [](QDialog* j) { return static_cast<CadastroLur*>(j)->BotaoFechar(); };
    r.linha = 1;
    r.recusado = QStringLiteral("-5");  // a negative amount; a description takes any text
    if (!lista) r.recusado.clear();
    return r;
}

Registro LalurData() {
    Registro r = Lalur(true);
    r.coluna = 1;
    r.texto = QStringLiteral("15/05/2024");
    r.gravado = [](teste::SessaoDemo& d) {
        const long serial = static_cast<long>(
            Posiciona(*d.S().Fonte.TabLalur, db::Valor(contaLalur)).Campo(campos::Lalur::Data).ComoLong());
        return DataDeSerial(serial);
    };
    r.esperado = "15/05/2024";
    r.recusado = QStringLiteral("15/13/2025");  // a month no date has
    return r;
}

Registro Participantes() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* {
        db::Tabela& t = *d.S().Fonte.TabParticipa;
        t.Index("PrimaryKey");
        if (t.Vazia()) {
            d.mensagens.respostas = {RespostaSim};  // 82
            CadastroParticipantes(d.S()).Insere();
            d.mensagens.Limpa();
        }
        t.Index("PrimaryKey");
        t.MoveFirst();
        participante = static_cast<long>(t.Campo(campos::Participa::Codigo).ComoLong());
        return new CadastroPar(d.S());
    };
    r.grade = [](QDialog* j) { return static_cast<CadastroPar*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<CadastroPar*>(j)->BotaoFechar(); };
    r.linha = 10;  // CEP
    r.coluna = 2;
    r.texto = QStringLiteral("13010-111");
    r.gravado = [](teste::SessaoDemo& d) {
        return Posiciona(*d.S().Fonte.TabParticipa, db::Valor(participante)).Campo(campos::Participa::CEP).ComoTexto();
    };
    r.esperado = "13010111";
    r.recusado = QStringLiteral("3013");
    return r;
}

Registro Centros() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* {
        if (!LocalizaCentro(d.S(), "88", true)) InsereCentro(d.S(), "88", "Grupo teste");
        if (!LocalizaCentro(d.S(), "88.001", true)) InsereCentro(d.S(), "88.001", "Centro teste");
        d.S().AbertoParaEdicao = true;
        d.S().AbertoParaImpressao = false;
        auto* j = new CadastroCcu(d.S());
        planilha::Pasta& p = j->Grade()->SS();
        for (int l = 1; l <= p.MaxRow(); ++l)
            if (p.TextRC(l, 1) == "88.001") j->setProperty("linha", l);
        return j;
    };
    r.grade = [](QDialog* j) { return static_cast<CadastroCcu*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<CadastroCcu*>(j)->Fechar(); };
    r.linha = -1;  // the row of centre 88.001
    r.coluna = 2;
    r.texto = QStringLiteral("Filial Norte");
    r.gravado = [](teste::SessaoDemo& d) {
        if (!LocalizaCentro(d.S(), "88.001", true)) return std::string("<ausente>");
        return d.S().Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto();
    };
    r.esperado = "Filial Norte";
    return r;
}

Registro Mascaras() {
    Registro r;
    r.cria = [](teste::SessaoDemo& d) -> QDialog* { return new frmMascara(d.S()); };
    r.grade = [](QDialog* j) { return static_cast<frmMascara*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<frmMascara*>(j)->BotaoFechar(); };
    r.linha = 9;
    r.coluna = 2;
    r.texto = QStringLiteral("9.99");
    r.gravado = [](teste::SessaoDemo& d) { return Mascara(d.S(), 9); };
    r.esperado = "#.##";
    return r;
}

Registro MascaraRecusada() {
    Registro r = Mascaras();
    r.linha = 1;  // group 1 has accounts made with its mask
    r.texto = QStringLiteral("1.11.11");
    r.gravado = [](teste::SessaoDemo& d) { return Mascara(d.S(), 1); };
    r.esperado.clear();  // refused by every road
    r.recusado = QStringLiteral("1.11.11");
    return r;
}

Registro Naturezas(int modo) {
    Registro r;
    r.cria = [modo](teste::SessaoDemo& d) -> QDialog* {
        d.S().ParametroForm = modo;
        d.S().ModoFormulario = modo == 2 ? 175 : 173;
        return new frmNaturezas(d.S());
    };
    r.grade = [](QDialog* j) { return static_cast<frmNaturezas*>(j)->Grade(); };
    r.fechar = [](QDialog* j) { return static_cast<frmNaturezas*>(j)->BotaoFechar(); };
    r.linha = 2;
    r.coluna = 4;
    r.texto = QStringLiteral("5");
    r.perguntaAoFechar = true;
    r.recusado = QStringLiteral("12");  // an indicator has one digit
    return r;
}

const std::map<QString, std::function<Registro()>>& Registros() {
    static const std::map<QString, std::function<Registro()>> r = {
        {QStringLiteral("CadastroEmp"), Empresa},
        {QStringLiteral("CadastroEmp CEP"), EmpresaCep},
        {QStringLiteral("CadastroSis"), Historicos},
        {QStringLiteral("CadastroFma"), Formulas},
        {QStringLiteral("CadastroLur razão"), [] { return Lalur(false); }},
        {QStringLiteral("CadastroLur lista"), [] { return Lalur(true); }},
        {QStringLiteral("CadastroLur data"), LalurData},
        {QStringLiteral("CadastroPar"), Participantes},
        {QStringLiteral("CadastroCcu"), Centros},
        {QStringLiteral("frmMascara"), Mascaras},
        {QStringLiteral("frmMascara recusada"), MascaraRecusada},
        {QStringLiteral("frmNaturezas MPS"), [] { return Naturezas(1); }},
        {QStringLiteral("frmNaturezas SPED"), [] { return Naturezas(2); }},
    };
    return r;
}

}  // namespace

class TesteComandoTerminaEdicao : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // Opens the cell's editor by typing its first character, then the rest: the edit stays open.
    static void DigitaSemEnter(GradePlanilha* g, int linha, int coluna, const QString& texto) {
        g->SetFocus();
        g->SetActiveCell(linha, coluna);
        g->ShowActiveCell();
        QCoreApplication::processEvents();
        QTest::keyClicks(g->Visao(), texto.left(1));
        QLineEdit* editor = g->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QVERIFY(g->EmEdicao());
    }
    static void Fecha(QDialog* j, QPushButton* fechar, GradePlanilha* g, Caminho caminho) {
        switch (caminho) {
            case Caminho::Clique: QTest::mouseClick(fechar, Qt::LeftButton); break;
            case Caminho::AltF:
                QTest::keyClick(g->EmEdicao() ? static_cast<QWidget*>(g->EditorAtivo()) : g->Visao(), Qt::Key_F,
                                Qt::AltModifier);
                break;
            case Caminho::BarraDeTitulo: {
                QCloseEvent e;  // what the window manager's close sends
                QApplication::sendEvent(j, &e);
                break;
            }
        }
        QCoreApplication::processEvents();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() { demo_.reset(); }

    void FecharTerminaAEdicao_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<Caminho>("caminho");
        for (const auto& [nome, _] : Registros())
            for (const auto& [caminho, texto] : {std::pair{Caminho::Clique, "clique"}, std::pair{Caminho::AltF, "Alt+F"},
                                                 std::pair{Caminho::BarraDeTitulo, "barra de título"}})
                QTest::newRow(qPrintable(nome + QStringLiteral(", ") + QString::fromUtf8(texto))) << nome << caminho;
    }
    void FecharTerminaAEdicao() {
        QFETCH(QString, janela);
        QFETCH(Caminho, caminho);
        const Registro r = Registros().at(janela)();
        std::unique_ptr<QDialog> j(r.cria(*demo_));
        teste::FechaAoSair guarda{j.get()};
        j->show();
        j->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        QTest::qWait(50);  // the window's first activation
        GradePlanilha* g = r.grade(j.get());
        const int linha = r.linha > 0 ? r.linha : j->property("linha").toInt();
        QVERIFY(linha > 0);

        // a value the row takes: stored by the road (or, waiting for "Gravar", asked about)
        if (!r.esperado.empty() || r.perguntaAoFechar) {
            DigitaSemEnter(g, linha, r.coluna, r.texto);
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaNao};  // 98: the person stays
            Fecha(j.get(), r.fechar(j.get()), g, caminho);
            if (r.perguntaAoFechar) {
                QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});
                QVERIFY(j->isVisible());
                QVERIFY(!g->EmEdicao());
                QCOMPARE(QString::fromStdString(g->SS().TextRC(linha, r.coluna)), r.texto);
                demo_->mensagens.respostas = {RespostaSim};
                j->close();
                QTRY_VERIFY(!j->isVisible());
            } else {
                QTRY_VERIFY(!j->isVisible());
                QCOMPARE(r.gravado(*demo_), r.esperado);
            }
        }
        if (r.recusado.isEmpty()) return;

        // a value the row refuses: the window stays on the cell with the text as typed
        if (!j->isVisible()) {
            j.reset(r.cria(*demo_));
            guarda.janela = j.get();
            j->show();
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j.get()));
            QTest::qWait(50);
            g = r.grade(j.get());
        }
        const std::string guardado = r.gravado ? r.gravado(*demo_) : std::string();
        DigitaSemEnter(g, linha, r.coluna, r.recusado);
        demo_->mensagens.Limpa();
        Fecha(j.get(), r.fechar(j.get()), g, caminho);
        QVERIFY(j->isVisible());
        QTRY_VERIFY(g->EmEdicao());
        QCOMPARE(g->EditorAtivo()->text(), r.recusado);
        QTRY_VERIFY(g->EditorAtivo()->hasFocus());
        const std::vector<int> mostradas = demo_->mensagens.Numeros();
        QVERIFY(std::find(mostradas.begin(), mostradas.end(), 98) == mostradas.end());
        // Esc drops it; "Fechar" then closes, nothing of it written
        QTest::keyClick(g->EditorAtivo(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QVERIFY(j->isVisible());
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(r.fechar(j.get()), Qt::LeftButton);
        QTRY_VERIFY(!j->isVisible());
        if (r.gravado) QCOMPARE(r.gravado(*demo_), guardado);
    }

    // The income statement's codes and the referential chart's relations wait for "Gravar": their
    // "Fechar" and the title bar's close take the code or relation being typed as Enter takes it,
    // so the question about what was typed and not stored comes (No: the window stays with it); a
    // code the statement refuses stops the close with the cell in edit.
    void DemonstrativoEPlanoReferencialPerguntamPeloDigitado() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        {
            frmDRE j(S());
            teste::FechaAoSair guarda{&j};
            j.show();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            int a = 0, b = 0;
            for (size_t i = 0; i < j.Contas().size() && !b; ++i) {
                const ContaDRE& c = j.Contas()[i];
                if (c.tipo != "A" || c.conta.empty() || c.conta[0] < '3') continue;
                (a ? b : a) = static_cast<int>(i) + 1;
            }
            QVERIFY(a && b);
            for (const auto& [linha, caminho] : {std::pair{a, Caminho::Clique}, std::pair{b, Caminho::BarraDeTitulo}}) {
                DigitaSemEnter(j.Grade(), linha, 4, QStringLiteral("rob1"));
                demo_->mensagens.Limpa();
                demo_->mensagens.respostas = {RespostaNao};
                Fecha(&j, j.Fechar(), j.Grade(), caminho);
                QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});
                QVERIFY(j.isVisible());
                QVERIFY(!j.Grade()->EmEdicao());
                QCOMPARE(j.Grade()->SS().TextRC(linha, 4), std::string("ROB1"));
            }
            DigitaSemEnter(j.Grade(), a, 4, QStringLiteral("xyz1"));
            demo_->mensagens.Limpa();
            QTest::mouseClick(j.Fechar(), Qt::LeftButton);
            QVERIFY(j.isVisible());
            QVERIFY(demo_->mensagens.chamadas.empty());
            QVERIFY(j.Grade()->EmEdicao());
            QCOMPARE(j.Grade()->EditorAtivo()->text(), QStringLiteral("xyz1"));
            QCOMPARE(j.Grade()->SS().TextRC(a, 4), std::string("ROB1"));
            QTest::keyClick(j.Grade()->EditorAtivo(), Qt::Key_Escape);
            demo_->mensagens.respostas = {RespostaSim};
            QTest::mouseClick(j.Fechar(), Qt::LeftButton);
            QTRY_VERIFY(!j.isVisible());
        }
        std::filesystem::create_directories(S().PastaPrograma);
        referencial::InstalaPlanosReferenciais(S());
        frmPLC787 j(S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        planilha::Pasta& emp = j.GradeEmpresa()->SS();
        int linha = 0;
        for (int r = 1; r <= emp.MaxRowS(1) && !linha; ++r)
            if (emp.TextSRC(1, r, referencial::ColTipo) == "A") linha = r;
        QVERIFY(linha > 0);
        for (Caminho caminho : {Caminho::Clique, Caminho::BarraDeTitulo}) {
            j.GradeEmpresa()->SetSelection(linha, 3, linha, 3);
            DigitaSemEnter(j.GradeEmpresa(), linha, 3, QStringLiteral("9.99"));
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaNao};
            Fecha(&j, j.Fechar(), j.GradeEmpresa(), caminho);
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});
            QVERIFY(j.isVisible());
            QCOMPARE(emp.TextSRC(1, linha, 3), std::string("9.99"));
        }
        demo_->mensagens.respostas = {RespostaSim};
        j.close();
    }

    // The periodic functions' cover being typed is written however the child window closes (its
    // frame's close, Ctrl+F4), as its tools and its leave write it.
    void CapaPeriodicaGravadaAoFecharAJanela() {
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
        MDISistema principal(S());
        principal.MostraJanela();
        S().ModoFormulario = 50;  // no tool pressed as it opens
        QVERIFY(principal.AbreEditor(51));
        QMdiSubWindow* sub = principal.JanelaFilha(50);
        QVERIFY(sub);
        auto* p = qobject_cast<EditarPeriodicos*>(sub->widget());
        QVERIFY(p);
        QTRY_VERIFY(!p->PrimeiraAtivacao());
        int linha = 0;
        for (int r = 1; r <= p->Grade()->SS().MaxRow() && !linha; ++r)
            if (p->LoteDaLinha(r) == 993) linha = r;
        QVERIFY(linha > 0);
        DigitaSemEnter(p->Grade(), linha, 2, QStringLiteral("Provisao de ferias"));
        sub->close();
        QTRY_VERIFY(!principal.JanelaFilha(50));
        const std::optional<RegistroCapa> capa = LeCapa(S(), S().MesAtual, 993);
        QVERIFY(capa);
        QCOMPARE(capa->Descricao, std::string("Provisao de ferias"));
    }

    // The registers' tools that move the cursor or the rows end the cell being typed in first: a
    // find that lands on another row, a sort, the LALUR's buttons; a value refused stops the tool.
    void FerramentasDosCadastrosTerminamAEdicao() {
        // the system register: a find lands on code 9 while code 5 is being typed
        const Registro h = Historicos();
        CadastroSis::DefineLocalizador([](QWidget*, GradePlanilha& g, Sessao&) { g.SetActiveCell(9, 2); });
        {
            std::unique_ptr<QDialog> j(h.cria(*demo_));
            auto* sis = static_cast<CadastroSis*>(j.get());
            j->show();
            QVERIFY(QTest::qWaitForWindowActive(j.get()));
            QTest::qWait(50);
            const auto codigo = [&](long c) {
                db::Tabela& t = Posiciona(*S().Fonte.TabHistoricos, db::Valor(c));
                return t.NoMatch() ? std::string() : t.Campo(campos::Historicos::Descricao).ComoTexto();
            };
            const std::string nove = codigo(9);
            DigitaSemEnter(sis->Grade(), 5, 2, QStringLiteral("TARIFA BANCARIA"));
            // (an access key clicks its button a moment later, as the button is drawn pressed)
            QTest::keyClick(sis->Grade()->EditorAtivo(), Qt::Key_L, Qt::AltModifier);  // "&Localizar"
            QTRY_COMPARE(codigo(5), std::string("TARIFA BANCARIA"));
            QCOMPARE(codigo(9), nove);
            // a sort by its key: the text goes to its own code before the rows move
            DigitaSemEnter(sis->Grade(), 5, 2, QStringLiteral("AAA PRIMEIRO"));
            QTest::keyClick(sis->Grade()->EditorAtivo(), Qt::Key_O, Qt::AltModifier);  // "&Ordenar"
            QTRY_COMPARE(codigo(5), std::string("AAA PRIMEIRO"));
            QTest::mouseClick(sis->BotaoFechar(), Qt::LeftButton);
            QTRY_VERIFY(!j->isVisible());
            QCOMPARE(codigo(9), nove);
        }
        CadastroSis::DefineLocalizador({});

        // the LALUR: "Atualizar" reloads the grids after the description typed is written; a date
        // refused stops "Inserir", its question never asked, the date in edit as typed
        const Registro l = Lalur(false);
        std::unique_ptr<QDialog> j(l.cria(*demo_));
        auto* lur = static_cast<CadastroLur*>(j.get());
        teste::FechaAoSair guarda{j.get()};
        j->show();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        QTest::qWait(50);
        DigitaSemEnter(lur->Grade(), 1, 2, QStringLiteral("Base negativa"));
        QTest::keyClick(lur->Grade()->EditorAtivo(), Qt::Key_A, Qt::AltModifier);  // "&Atualizar"
        QTRY_COMPARE(l.gravado(*demo_), std::string("Base negativa"));
        QCOMPARE(lur->Grade()->SS().TextRC(1, 2), std::string("Base negativa"));
        DigitaSemEnter(lur->Lista(), 1, 1, QStringLiteral("15/13/2025"));
        demo_->mensagens.Limpa();
        QTest::mouseClick(lur->BotaoInsData(), Qt::LeftButton);
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{215});
        QVERIFY(lur->Lista()->EmEdicao());
        QCOMPARE(lur->Lista()->EditorAtivo()->text(), QStringLiteral("15/13/2025"));
        QCOMPARE(S().Fonte.TabLalur->RecordCount(), 1LL);
        QTest::keyClick(lur->Lista()->EditorAtivo(), Qt::Key_Escape);
        QTest::mouseClick(lur->BotaoFechar(), Qt::LeftButton);
        QTRY_VERIFY(!j->isVisible());
    }

    // Directives and restrictions: a model folder renamed in place (F2) and Ok by its key store
    // the folder typed, as a click on Ok does.
    void PastaRenomeadaEOkPelaTecla() {
        frmDiretivas j(S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTest::qWait(50);
        QTreeWidget* arvore = j.Arvore();
        arvore->setFocus();
        arvore->setCurrentItem(j.NoPasta(3));
        QTest::keyClick(arvore, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = arvore->findChild<QLineEdit*>()) != nullptr && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, "/tmp/modelos coluna");
        QTest::keyClick(editor, Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!j.isVisible());
        const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
        QCOMPARE(S().PreferenciasUsuario[4], "/tmp/modelos coluna" + sep);
    }
};

QTEST_MAIN(TesteComandoTerminaEdicao)
#include "comando_termina_edicao_test.moc"
