// Every modal window that saves, run over the main window as the program runs it, saved while
// another station holds the write (a process of its own holding the company's; a session of its
// own holding the general set's, for the windows that write the system's files): the save waits,
// its waiting window is the modal window's own and in front of it. A click on its "Cancelar" (as
// the window system hands a click) gives the save up: nothing stored, no box, the keys typed
// meanwhile dropped, the text typed still where it was typed, and the window still saves once the
// other station is done. Let go instead, the save goes in, once. For some, the window's close asked
// by the window manager during the wait asks nothing there and is carried out after the save.
#include "chart/PlanoReferencial.h"
#include "chart/ui/InserirConta.h"
#include "chart/ui/frmPLC787.h"
#include "core/Contabiliza.h"
#include "data/Abertura.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/Ficha.h"
#include "entries/ui/InserirLote.h"
#include "entries/ui/LanFicha.h"
#include "entries/ui/LanFichaJanela.h"
#include "entries/ui/LanPadrao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/ErroBanco.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "periodic/ui/pcsLote995.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/CentrosCusto.h"
#include "registry/RedefinicaoCentro00.h"
#include "registry/Mascaras.h"
#include "registry/ui/CadastroCcu.h"
#include "registry/ui/CadastroEmp.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroLur.h"
#include "registry/ui/CadastroPar.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/InserirCentro.h"
#include "registry/ui/frmDiretivas.h"
#include "registry/ui/frmCentro00.h"
#include "registry/ui/frmDirf.h"
#include "registry/ui/frmMascara.h"
#include "registry/ui/frmOpcionais.h"
#include "registry/ui/frmNaturezas.h"
#include "shell/SelecaoConta.h"
#include "support/EscritaEmOutroProcesso.h"
#include "support/EscritaOutraEstacao.h"
#include "support/JanelaTeste.h"
#include "support/LoteFichaFalso.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/frmDRE.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

// One modal window that saves, driven as a person drives it.
struct Caso {
    const char* nome;
    // the data the window works on, once the session is open (the other station forked)
    std::function<void(teste::SessaoDemo&)> prepara;
    // runs the window modally over the main window, as its command does
    std::function<void(Sessao&, QWidget* principal)> abre;
    // what is done in the window before the other station holds (a row to type in, say)
    std::function<void(QWidget*, teste::SessaoDemo&)> antes;
    // types the text (the other station already holding)
    std::function<void(QWidget*)> digita;
    // the key or click that saves
    std::function<void(QWidget*)> grava;
    // the text typed, where it was typed, as the window shows it now
    std::function<QString(QWidget*)> texto;
    QString digitado;
    // what the save stores, as read from the company; before the save, and once it went in
    std::function<std::string(teste::SessaoDemo&)> gravado;
    std::string semNada, esperado;
    // the questions the save asks before it writes (answered yes)
    std::vector<int> perguntas = {};
    // also tried with its close asked by the window manager while the save waits
    bool fechaNaEspera = false;
    // it writes the general set (the system's files), whose write the other station holds then
    bool geral = false;
    // an insertion box: the box the text was typed in, which a give-up gives back as it was left
    std::function<QLineEdit*(QWidget*)> campo = {};
};

// The other station: a process of its own holding the company's write, or, for a window that
// writes the general set, a session of its own holding that set's write.
class OutraEstacao {
public:
    // The company's station forked, this session opened again on month `mes`.
    OutraEstacao(teste::SessaoDemo& d, bool geral, int mes) : demo_(d), geral_(geral) {
        if (!geral_) processo_ = d.OutraEstacao(mes);
    }
    bool Pronta() const { return geral_ || processo_->Pronta(); }
    bool Segura() {
        if (!geral_) return processo_->Segura();
        estacao_ = std::make_unique<teste::EscritaOutraEstacao>(demo_.S(), true);
        return estacao_->Segura();
    }
    bool Solta() {
        if (!geral_) return processo_->Solta();
        estacao_.reset();
        return true;
    }

private:
    teste::SessaoDemo& demo_;
    bool geral_;
    std::unique_ptr<teste::EscritaEmOutroProcesso> processo_;
    std::unique_ptr<teste::EscritaOutraEstacao> estacao_;
};

Caso NoGeral(Caso c) {
    c.geral = true;
    return c;
}

// What is done while the save waits: "Cancelar" clicked; the other station lets go; the window's
// close asked by the window manager, then the other station lets go.
enum Modo { Desiste, Solta, Fecha };

// A grid's cell typed into: the first key on the grid opens its editor, which takes the rest.
void DigitaCelula(GradePlanilha* g, int linha, int coluna, const QString& texto) {
    // the window's activation handled first: a window that shows its data again when activated
    // (the masks) puts its cursor back where it starts
    QCoreApplication::processEvents();
    g->SetActiveCell(linha, coluna);
    g->ShowActiveCell();
    g->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(g->Visao(), texto.left(1));
    QWidget* editor = g->EditorAtivo();
    QVERIFY(editor);
    QTest::keyClicks(editor, texto.mid(1));
}
// Enter in the cell being typed (the grid when none is).
void EnterNaCelula(GradePlanilha* g) {
    QWidget* e = g->EditorAtivo();
    QTest::keyClick(e ? e : g->Visao(), Qt::Key_Return);
}
// The cell's text: its editor's while it is typed in.
QString TextoCelula(GradePlanilha* g, int linha, int coluna) {
    if (auto* e = qobject_cast<QLineEdit*>(g->EditorAtivo())) return e->text();
    return QString::fromStdString(g->SS().TextRC(linha, coluna));
}

template <typename T, typename... A>
std::function<void(Sessao&, QWidget*)> Modal(A... argumentos) {
    return [=](Sessao& s, QWidget* p) {
        T janela(s, argumentos..., p);
        janela.exec();
    };
}

std::string TextoCadastroSis(Sessao& s, long modo, long codigo) {
    db::Tabela& t = modo == 41 ? *s.TabMensagens : modo == 42 ? *s.Fonte.TabHistoricos : *s.Fonte.TabDescricoes;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(codigo)});
    return t.NoMatch() ? "(nenhum)" : t.Campo(campos::Historicos::Descricao).ComoTexto();
}

Caso RegistroSis(const char* nome, long modo) {
    return {nome,
            [modo](teste::SessaoDemo& d) {
                db::Tabela& t = modo == 41 ? *d.S().TabMensagens
                                : modo == 42 ? *d.S().Fonte.TabHistoricos
                                             : *d.S().Fonte.TabDescricoes;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(7L)});
                if (!t.NoMatch()) t.Delete();
                d.S().ModoFormulario = modo;
            },
            [](Sessao& s, QWidget* p) { MostraCadastroSis(s, p); },
            nullptr,
            [](QWidget* j) { DigitaCelula(static_cast<CadastroSis*>(j)->Grade(), 7, 2, QStringLiteral("Aluguel na espera")); },
            [](QWidget* j) { EnterNaCelula(static_cast<CadastroSis*>(j)->Grade()); },
            [](QWidget* j) { return TextoCelula(static_cast<CadastroSis*>(j)->Grade(), 7, 2); },
            QStringLiteral("Aluguel na espera"),
            [modo](teste::SessaoDemo& d) { return TextoCadastroSis(d.S(), modo, 7); },
            "(nenhum)",
            "Aluguel na espera"};
}

Caso ComFechamento(Caso c) {
    c.fechaNaEspera = true;
    return c;
}

double SaldoLalur(Sessao& s) {
    db::Tabela& t = *s.Fonte.TabLalur;
    t.Index("PrimaryKey");
    if (t.Vazia()) return -1;
    t.MoveFirst();
    return t.Campo("Saldo").ComoDouble();
}

Caso RegistroLur(const char* nome, long modo) {
    return {nome,
            [modo](teste::SessaoDemo& d) {
                for (db::Tabela* t : {d.S().Fonte.TabLalur.get(), d.S().Fonte.TabPeriodos.get()}) {
                    t->Index("");
                    while (!t->Vazia()) {
                        t->MoveFirst();
                        t->Delete();
                    }
                    t->Index("PrimaryKey");
                }
                d.S().ModoFormulario = modo;
            },
            [](Sessao& s, QWidget* p) { MostraCadastroLur(s, p); },
            // the book's account, added before the other station holds
            [](QWidget* j, teste::SessaoDemo& d) {
                d.mensagens.respostas = {RespostaSim};
                QTest::mouseClick(static_cast<CadastroLur*>(j)->BotaoInsData(), Qt::LeftButton);
                QCOMPARE(d.S().Fonte.TabLalur->RecordCount(), 1LL);
            },
            [](QWidget* j) { DigitaCelula(static_cast<CadastroLur*>(j)->Lista(), 1, 2, QStringLiteral("1000")); },
            [](QWidget* j) { EnterNaCelula(static_cast<CadastroLur*>(j)->Lista()); },
            [](QWidget* j) { return TextoCelula(static_cast<CadastroLur*>(j)->Lista(), 1, 2); },
            QStringLiteral("1000"),
            [](teste::SessaoDemo& d) { return std::to_string(SaldoLalur(d.S())); },
            std::to_string(0.0),
            std::to_string(1000.0)};
}

int LinhaDoCentro(CadastroCcu* j, const std::string& centro) {
    planilha::Pasta& g = j->Grade()->SS();
    for (int r = 1; r <= g.MaxRow(); ++r)
        if (g.TextRC(r, 1) == centro) return r;
    return 0;
}

std::string NomeDoCentro(Sessao& s, const std::string& centro) {
    if (!LocalizaCentro(s, centro, true)) return "(nenhum)";
    return s.Fonte.TabCentros->Campo(campos::Centros::Descricao).ComoTexto();
}

long ContasComDescricao(Sessao& s, const std::string& descricao) {
    db::Tabela& t = *s.Fonte.TabPlano;
    long n = 0;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        if (QString::fromStdString(t.Campo(campos::Plano::Descricao).ComoTexto()).trimmed().toStdString() == descricao) ++n;  // indented by its level
    return n;
}

long CapasComDescricao(Sessao& s, const std::string& descricao) {
    long n = 0;
    for (int lote = 1; lote <= 990; ++lote)
        if (auto c = LeCapa(s, 3, lote); c && c->Descricao == descricao) ++n;
    return n;
}

long AnaliticaSemCentro(Sessao& s, int qual) {
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    int achadas = 0;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext())
        if (p.Campo(campos::Plano::Tipo).ComoTexto() == "A" && !p.Campo(campos::Plano::Reduzido).ComoTexto().empty() &&
            p.Campo(campos::Plano::Deletado).ComoTexto() != "S" && p.Campo(campos::Plano::FlagCentro).ComoTexto() != "S" &&
            achadas++ == qual)
            return static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
    return 0;
}

std::string ReduzidoDe(Sessao& s, long codigo) {
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    p.Seek("=", {db::Valor(codigo)});
    return p.NoMatch() ? std::string() : p.Campo(campos::Plano::Reduzido).ComoTexto();
}

std::string PadraoGravado(Sessao& s, long codigo) {
    db::Tabela& t = *s.Fonte.TabLancaPad;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(codigo)});
    return t.NoMatch() ? "(nenhum)" : t.Campo(campos::LancaPad::Documento).ComoTexto();
}

long LancamentosComHistorico(Sessao& s, const std::string& historico) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    long n = 0;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        if (t.Campo(campos::Lancamentos::HstDebi1).ComoTexto() == historico) ++n;
    return n;
}

// The entry card of a batch that is not the program's (its rows kept here), and the card's
// standard entries the window saves from.
teste::LoteFichaFalso* loteFalso = nullptr;
std::unique_ptr<Ficha> fichaPadrao;
std::vector<int> lotesDoMes;
int linhaDaConta = 0;
// The account whose row the window's row types into.
long contaDaLinha = 0;

std::string CampoDaConta(Sessao& s, long codigo, const db::CampoTabela& campo) {
    if (!LocalizaConta(s, db::Valor(codigo), 3, true)) return "(nenhuma)";
    return s.Fonte.TabPlano->Campo(campo).ComoTexto();
}

// The DIRF list's centre, and the account picker answering with the account picked, as the
// picker hands it back.
const std::string centroDirf = "01.001";
class SeletorDaConta : public SeletorConta {
public:
    std::vector<std::string> itens;
    void MostraSelectConta(Sessao& s) override {
        s.ItensSelecionados = itens;
        s.RetornoSelecao = itens.empty() ? std::string() : ContaDoTexto(itens.front());
    }
};
SeletorDaConta seletorDirf;

long ContasDirfDoCentro(Sessao& s) {
    db::Tabela& t = *s.Fonte.TabCentrosCta;
    t.Index("Centro");
    long n = 0;
    t.Seek("=", {db::Valor(centroDirf)});
    for (; !t.NoMatch() && !t.Eof() && t.Campo("Centro").ComoTexto() == centroDirf; t.MoveNext()) ++n;
    return n;
}

// The entry whose debit side the centre reassignment puts back on its centre, and that centre.
long registroCentro00 = 0;
std::string centroDoDebito;

// A posted entry whose debit side has one split row, on a real centre whose account also has a
// "00.000" balance row: that row moved to "00.000", the entry posted again.
void PreparaCentro00(teste::SessaoDemo& d) {
    Sessao& s = d.S();
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    db::Tabela& l = *s.Fonte.TabLancamentos;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    std::map<long, std::vector<std::string>> debitos;
    c.Index("PrimaryKey");
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        if (c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
            debitos[c.Campo(campos::CentrosLan::Lancamento).ComoLong()].push_back(c.Campo(campos::CentrosLan::Centro).ComoTexto());
    registroCentro00 = 0;
    for (const auto& [r, centros] : debitos) {
        if (centros.size() != 1 || centros[0] == "00.000") continue;
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(r)});
        if (l.NoMatch() || l.Campo("Contabilizado").ComoTexto() != "S") continue;
        saldos.Index("PrimaryKey");
        saldos.Seek("=", {db::Valor(l.Campo(campos::Lancamentos::Debite).ComoLong()), db::Valor("00.000")});
        if (saldos.NoMatch()) continue;
        registroCentro00 = r;
        centroDoDebito = centros[0];
        break;
    }
    QVERIFY(registroCentro00);
    l.Index("PrimaryKey");
    l.Seek("=", {db::Valor(registroCentro00)});
    QVERIFY(ContabilizaLancamento(s, false));
    c.Index("PrimaryKey");
    c.Seek("=", {db::Valor(registroCentro00), db::Valor("D"), db::Valor(centroDoDebito)});
    QVERIFY(!c.NoMatch());
    c.Edit();
    c.Define(campos::CentrosLan::Centro, db::Valor("00.000"));
    c.Update();
    l.Index("PrimaryKey");
    l.Seek("=", {db::Valor(registroCentro00)});
    QVERIFY(ContabilizaLancamento(s, true));
    QCOMPARE(ClassificaLadosCentro00(s, registroCentro00) & 1, 1);
}

std::string CentroDoDebito(Sessao& s) {
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.Index("PrimaryKey");
    std::string centro = "(nenhum)";
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        if (c.Campo(campos::CentrosLan::Lancamento).ComoLong() == registroCentro00 &&
            c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
            centro = c.Campo(campos::CentrosLan::Centro).ComoTexto();
    return centro;
}

const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        NoGeral(RegistroSis("mensagens", 41)),
        ComFechamento(RegistroSis("históricos", 42)),
        RegistroSis("descrições", 43),
        NoGeral({"fórmulas",
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabFormulas;
             t.Index("PrimaryKey");
             while (!t.Vazia()) {
                 t.MoveFirst();
                 t.Delete();
             }
             d.S().ModoFormulario = 49;
         },
         [](Sessao& s, QWidget* p) { MostraCadastroFma(s, p); }, nullptr,
         [](QWidget* j) { DigitaCelula(static_cast<CadastroFma*>(j)->Grade(), 5, 2, QStringLiteral("C001+C002")); },
         [](QWidget* j) { EnterNaCelula(static_cast<CadastroFma*>(j)->Grade()); },
         [](QWidget* j) { return TextoCelula(static_cast<CadastroFma*>(j)->Grade(), 5, 2); }, QStringLiteral("C001+C002"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabFormulas;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(5L)});
             return t.NoMatch() ? std::string("(nenhum)") : t.Campo(campos::Formulas::Descricao).ComoTexto();
         },
         "(nenhum)", "C001+C002"}),
        RegistroLur("LALUR", 46),
        RegistroLur("CSLL", 45),
        {"centros de custo",
         [](teste::SessaoDemo& d) {
             if (!LocalizaCentro(d.S(), "88", true)) QVERIFY(InsereCentro(d.S(), "88", "Grupo teste"));
             if (!LocalizaCentro(d.S(), "88.001", true)) QVERIFY(InsereCentro(d.S(), "88.001", "Centro teste"));
         },
         Modal<CadastroCcu>(), nullptr,
         [](QWidget* j) {
             auto* c = static_cast<CadastroCcu*>(j);
             DigitaCelula(c->Grade(), LinhaDoCentro(c, "88.001"), 2, QStringLiteral("Nome na espera"));
         },
         [](QWidget* j) { EnterNaCelula(static_cast<CadastroCcu*>(j)->Grade()); },
         [](QWidget* j) {
             auto* c = static_cast<CadastroCcu*>(j);
             return TextoCelula(c->Grade(), LinhaDoCentro(c, "88.001"), 2);
         },
         QStringLiteral("Nome na espera"), [](teste::SessaoDemo& d) { return NomeDoCentro(d.S(), "88.001"); },
         "Centro teste", "Nome na espera"},
        {"inserção de centro",
         [](teste::SessaoDemo&) {}, Modal<InserirCentro>(), nullptr,
         [](QWidget* j) {
             auto* c = static_cast<InserirCentro*>(j);
             teste::DigitaEmFoco(c->Codigo(), QStringLiteral("78.1"));
             QTest::keyClick(c->Codigo(), Qt::Key_Return);
             teste::DigitaEmFoco(c->Descricao(), QStringLiteral("Na espera"));
         },
         [](QWidget* j) { QTest::keyClick(j->focusWidget(), Qt::Key_I, Qt::AltModifier); },
         [](QWidget* j) { return static_cast<InserirCentro*>(j)->Codigo()->text() + " " + static_cast<InserirCentro*>(j)->Descricao()->text(); },
         QStringLiteral("78.001 Na espera"), [](teste::SessaoDemo& d) { return NomeDoCentro(d.S(), "78.001"); },
         "(nenhum)", "Na espera", {}, true, false, [](QWidget* j) { return static_cast<InserirCentro*>(j)->Descricao(); }},
        {"inserção de centro, Inserir + 1",
         [](teste::SessaoDemo&) {}, Modal<InserirCentro>(), nullptr,
         [](QWidget* j) {
             auto* c = static_cast<InserirCentro*>(j);
             teste::DigitaEmFoco(c->Codigo(), QStringLiteral("78.2"));
             QTest::keyClick(c->Codigo(), Qt::Key_Return);
             teste::DigitaEmFoco(c->Descricao(), QStringLiteral("Mais um na espera"));
         },
         [](QWidget* j) { QTest::keyClick(j->focusWidget(), Qt::Key_1, Qt::AltModifier); },
         [](QWidget* j) { return static_cast<InserirCentro*>(j)->Codigo()->text() + " " + static_cast<InserirCentro*>(j)->Descricao()->text(); },
         QStringLiteral("78.002 Mais um na espera"), [](teste::SessaoDemo& d) { return NomeDoCentro(d.S(), "78.002"); },
         "(nenhum)", "Mais um na espera", {}, false, false,
         [](QWidget* j) { return static_cast<InserirCentro*>(j)->Descricao(); }},
        {"inserção de conta", [](teste::SessaoDemo&) {},
         [](Sessao& s, QWidget* p) {
             InserirConta janela(s, [] { return 0L; }, [](long) {}, p);
             janela.exec();
         },
         nullptr, [](QWidget* j) { teste::DigitaEmFoco(static_cast<InserirConta*>(j)->Descricao(), QStringLiteral("Conta na espera")); },
         [](QWidget* j) { QTest::keyClick(j->focusWidget(), Qt::Key_I, Qt::AltModifier); },
         [](QWidget* j) { return static_cast<InserirConta*>(j)->Descricao()->text(); }, QStringLiteral("Conta na espera"),
         [](teste::SessaoDemo& d) { return std::to_string(ContasComDescricao(d.S(), "Conta na espera")); }, "0", "1",
         {}, false, false, [](QWidget* j) { return static_cast<InserirConta*>(j)->Descricao(); }},
        {"inserção de conta, Inserir + 1", [](teste::SessaoDemo&) {},
         [](Sessao& s, QWidget* p) {
             InserirConta janela(s, [] { return 0L; }, [](long) {}, p);
             janela.exec();
         },
         nullptr, [](QWidget* j) { teste::DigitaEmFoco(static_cast<InserirConta*>(j)->Descricao(), QStringLiteral("Mais uma na espera")); },
         [](QWidget* j) { QTest::keyClick(j->focusWidget(), Qt::Key_1, Qt::AltModifier); },
         [](QWidget* j) { return static_cast<InserirConta*>(j)->Descricao()->text(); }, QStringLiteral("Mais uma na espera"),
         [](teste::SessaoDemo& d) { return std::to_string(ContasComDescricao(d.S(), "Mais uma na espera")); }, "0", "1",
         {}, false, false, [](QWidget* j) { return static_cast<InserirConta*>(j)->Descricao(); }},
        {"inserção de capa de lote",
         [](teste::SessaoDemo& d) {
             lotesDoMes.clear();
             for (int lote = 1; lote <= 990; ++lote)
                 if (LeCapa(d.S(), 3, lote)) lotesDoMes.push_back(lote);
         },
         [](Sessao& s, QWidget* p) {
             // the batches of the month, as the batch editor hands them
             InserirLote janela(s, lotesDoMes, p);
             janela.exec();
         },
         nullptr, [](QWidget* j) { DigitaCelula(static_cast<InserirLote*>(j)->Grade(), 5, 2, QStringLiteral("Capa na espera")); },
         [](QWidget* j) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier); },
         [](QWidget* j) { return TextoCelula(static_cast<InserirLote*>(j)->Grade(), 5, 2); }, QStringLiteral("Capa na espera"),
         [](teste::SessaoDemo& d) { return std::to_string(CapasComDescricao(d.S(), "Capa na espera")); }, "0", "1"},
        {"lançamentos padrão",
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().Fonte.TabLancaPad;
             while (!t.Vazia()) {
                 t.MoveFirst();
                 t.Delete();
             }
             fichaPadrao = std::make_unique<Ficha>(d.S(), 1, true);
             fichaPadrao->Dados.Codigo[1] = AnaliticaSemCentro(d.S(), 0);
             fichaPadrao->LadoMarcado[1] = true;
             fichaPadrao->Dados.Documento = "DOC20";
             fichaPadrao->Dados.Valor = 150;
             d.S().LinhaPorFormulario[LanPadrao::kId] = 5;
             d.S().AbertoParaImpressao = false;
         },
         [](Sessao& s, QWidget* p) {
             LanPadrao janela(s, fichaPadrao.get(), p);
             janela.exec();
         },
         nullptr, [](QWidget* j) { teste::DigitaEmFoco(static_cast<LanPadrao*>(j)->Registro(), QStringLiteral("20")); },
         [](QWidget* j) { QTest::keyClick(j->focusWidget(), Qt::Key_S, Qt::AltModifier); },
         [](QWidget* j) { return static_cast<LanPadrao*>(j)->Registro()->text(); }, QStringLiteral("020"),
         [](teste::SessaoDemo& d) { return PadraoGravado(d.S(), 20); }, "(nenhum)", "DOC20", {1143}},
        {"ficha de inserção",
         [](teste::SessaoDemo& d) {
             ConfiguracaoUsuario& cfg = ConfiguracaoDoUsuario(d.S());
             cfg.Opcoes.ContabilizaInsercao = true;
             cfg.Opcoes.FormatoTexto = 0;
         },
         [](Sessao& s, QWidget* p) {
             teste::LoteFichaFalso lote;
             loteFalso = &lote;
             AbreFichaInsercao(s, 77, &lote, p);
             loteFalso = nullptr;
         },
         [](QWidget* j, teste::SessaoDemo& d) {
             auto* f = static_cast<LanFichaJanela*>(j);
             teste::DigitaEmFoco(f->Dia(), "10");
             teste::DigitaEmFoco(f->Valor(), "123,45");
             teste::DigitaEmFoco(f->Reduzido(1), QString::fromStdString(ReduzidoDe(d.S(), AnaliticaSemCentro(d.S(), 0))));
             teste::DigitaEmFoco(f->Reduzido(2), QString::fromStdString(ReduzidoDe(d.S(), AnaliticaSemCentro(d.S(), 1))));
             teste::DigitaEmFoco(f->Historico(3), "Aluguel");
         },
         [](QWidget* j) { teste::DigitaEmFoco(static_cast<LanFichaJanela*>(j)->Historico(1), "Ficha na espera"); },
         [](QWidget* j) { QTest::mouseClick(static_cast<LanFichaJanela*>(j)->Ok(), Qt::LeftButton); },
         [](QWidget* j) { return static_cast<LanFichaJanela*>(j)->Historico(1)->text(); }, QStringLiteral("Ficha na espera"),
         [](teste::SessaoDemo& d) { return std::to_string(LancamentosComHistorico(d.S(), "Ficha na espera")); }, "0", "1",
         {}, true},
        {"naturezas (SPED)",
         [](teste::SessaoDemo& d) {
             db::Tabela& p = *d.S().Fonte.TabPlano;
             p.Index("PrimaryKey");
             for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
                 p.Edit();
                 p.Define(campos::Plano::NaturezaSped, db::Valor(0.0));
                 p.Update();
             }
             d.S().ParametroForm = 2;
             d.S().ModoFormulario = 175;
         },
         Modal<frmNaturezas>(),
         [](QWidget* j, teste::SessaoDemo&) {
             contaDaLinha = static_cast<long>(static_cast<frmNaturezas*>(j)->Grade()->SS().NumberRC(2, 10));
         },
         [](QWidget* j) {
             GradePlanilha* g = static_cast<frmNaturezas*>(j)->Grade();
             DigitaCelula(g, 2, 4, QStringLiteral("9"));
             EnterNaCelula(g);
         },
         [](QWidget* j) { QTest::mouseClick(static_cast<frmNaturezas*>(j)->BotaoGravar(), Qt::LeftButton); },
         [](QWidget* j) { return TextoCelula(static_cast<frmNaturezas*>(j)->Grade(), 2, 4); }, QStringLiteral("9"),
         [](teste::SessaoDemo& d) { return CampoDaConta(d.S(), contaDaLinha, campos::Plano::NaturezaSped); }, "0", "9"},
        {"relação ao plano referencial",
         [](teste::SessaoDemo& d) {
             std::filesystem::create_directories(d.S().PastaPrograma);
             std::filesystem::remove(referencial::CaminhoEscolha(d.S()));
             referencial::InstalaPlanosReferenciais(d.S());
         },
         Modal<frmPLC787>(),
         [](QWidget* j, teste::SessaoDemo&) {
             planilha::Pasta& g = static_cast<frmPLC787*>(j)->GradeEmpresa()->SS();
             for (int r = 1; r <= g.MaxRowS(1) && !contaDaLinha; ++r)
                 if (g.TextSRC(1, r, referencial::ColTipo) == "A") {
                     contaDaLinha = static_cast<long>(g.NumberSRC(1, r, referencial::ColCodigo));
                     static_cast<frmPLC787*>(j)->GradeEmpresa()->SetSelection(r, 3, r, 3);
                     static_cast<frmPLC787*>(j)->GradeEmpresa()->SetActiveCell(r, 3);
                 }
         },
         [](QWidget* j) {
             GradePlanilha* g = static_cast<frmPLC787*>(j)->GradeEmpresa();
             int r = 0, c = 0;
             g->GetActiveCell(r, c);
             DigitaCelula(g, r, 3, QStringLiteral("9.99"));
             EnterNaCelula(g);
         },
         [](QWidget* j) { QTest::mouseClick(static_cast<frmPLC787*>(j)->Gravar(), Qt::LeftButton); },
         [](QWidget* j) {
             GradePlanilha* g = static_cast<frmPLC787*>(j)->GradeEmpresa();
             for (int r = 1; r <= g->SS().MaxRowS(1); ++r)
                 if (static_cast<long>(g->SS().NumberSRC(1, r, referencial::ColCodigo)) == contaDaLinha)
                     return QString::fromStdString(g->SS().TextSRC(1, r, 3));
             return QString();
         },
         QStringLiteral("9.99"),
         [](teste::SessaoDemo& d) { return CampoDaConta(d.S(), contaDaLinha, campos::Plano::ReferenciaPLC); }, "", "9.99"},
        {"capa do lote 995", [](teste::SessaoDemo&) {}, Modal<pcsLote995>(), nullptr,
         [](QWidget* j) { DigitaCelula(static_cast<pcsLote995*>(j)->Grade(), 5, 2, QStringLiteral("Capa na espera")); },
         [](QWidget* j) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier); },
         [](QWidget* j) { return TextoCelula(static_cast<pcsLote995*>(j)->Grade(), 5, 2); }, QStringLiteral("Capa na espera"),
         [](teste::SessaoDemo& d) {
             auto c = LeCapa(d.S(), 3, 995);
             return c ? c->Descricao : std::string("(nenhuma)");
         },
         "(nenhuma)", "Capa na espera"},
        {"participantes", [](teste::SessaoDemo&) {}, Modal<CadastroPar>(),
         // a participant inserted before the other station holds
         [](QWidget* j, teste::SessaoDemo& d) {
             d.mensagens.respostas = {RespostaSim};
             QTest::mouseClick(static_cast<CadastroPar*>(j)->BotaoInserir(), Qt::LeftButton);
             contaDaLinha = static_cast<CadastroPar*>(j)->CodigoAtual();
             QVERIFY(contaDaLinha > 0);
         },
         [](QWidget* j) { DigitaCelula(static_cast<CadastroPar*>(j)->Grade(), 3, 2, QStringLiteral("Fornecedor na espera")); },
         [](QWidget* j) { EnterNaCelula(static_cast<CadastroPar*>(j)->Grade()); },
         [](QWidget* j) { return TextoCelula(static_cast<CadastroPar*>(j)->Grade(), 3, 2); },
         QStringLiteral("Fornecedor na espera"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().Fonte.TabParticipa;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(contaDaLinha)});
             return t.NoMatch() ? std::string("(nenhum)") : t.Campo(campos::Participa::Reduzido).ComoTexto();
         },
         "< NOVO >", "Fornecedor na espera"},
        NoGeral({"diretivas e restrições", [](teste::SessaoDemo&) {}, Modal<frmDiretivas>(),
         [](QWidget* j, teste::SessaoDemo&) { static_cast<frmDiretivas*>(j)->Abas()->setCurrentIndex(1); },
         [](QWidget* j) {
             auto* d = static_cast<frmDiretivas*>(j);
             teste::DigitaEmFoco(d->CaixaGrupo(1), QStringLiteral("5"));
             QTest::keyClick(d->CaixaGrupo(1), Qt::Key_Tab);
             teste::DigitaEmFoco(d->CaixaLinhas(), QStringLiteral("9000"));
         },
         [](QWidget* j) { QTest::keyClick(static_cast<frmDiretivas*>(j)->CaixaLinhas(), Qt::Key_K, Qt::AltModifier); },
         [](QWidget* j) {
             auto* d = static_cast<frmDiretivas*>(j);
             return d->CaixaGrupo(1)->text() + " " + d->CaixaLinhas()->text();
         },
         QStringLiteral("5 9.000"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabFontes;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(d.S().FonteAtual)});
             return std::to_string(d.S().MaxLinhasRelatorio) + " " + t.Campo(campos::Fontes::Grupos).ComoTexto();
         },
         "8000 1234", "9000 5234"}),
        NoGeral({"opcionais do sistema",
         [](teste::SessaoDemo& d) {
             d.S().Opcionais[12] = false;
             db::Tabela& t = *d.S().TabFontes;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(d.S().FonteAtual)});
             t.Edit();
             t.Define("Opcao12", db::Valor("N"));
             t.Update();
         },
         Modal<frmOpcionais>(),
         [](QWidget* j, teste::SessaoDemo&) { static_cast<frmOpcionais*>(j)->Arvore()->expandAll(); },
         [](QWidget* j) {
             auto* o = static_cast<frmOpcionais*>(j);
             QTreeWidget* a = o->Arvore();
             a->scrollToItem(o->NoDaOpcao(12));
             QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::NoModifier, a->visualItemRect(o->NoDaOpcao(12)).center());
             QTest::keyClick(a, Qt::Key_Space);
         },
         [](QWidget* j) { QTest::mouseClick(static_cast<frmOpcionais*>(j)->BotaoOk(), Qt::LeftButton); },
         [](QWidget* j) { return QString(static_cast<frmOpcionais*>(j)->Edicao().Opcao(12) ? "S" : "N"); }, QStringLiteral("S"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabFontes;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(d.S().FonteAtual)});
             return t.Campo("Opcao12").ComoTexto() + (d.S().Opcionais[12] ? " S" : " N");
         },
         "N N", "S S"}),
        // the company register stores what was typed as it closes (Esc)
        {"cadastro da empresa", [](teste::SessaoDemo&) {}, Modal<CadastroEmp>(), nullptr,
         [](QWidget* j) {
             GradePlanilha* g = static_cast<CadastroEmp*>(j)->Grade();
             DigitaCelula(g, 4, 2, QStringLiteral("Razao na espera"));
             EnterNaCelula(g);
         },
         [](QWidget* j) { QTest::keyClick(static_cast<CadastroEmp*>(j)->Grade()->Visao(), Qt::Key_Escape); },
         [](QWidget* j) { return TextoCelula(static_cast<CadastroEmp*>(j)->Grade(), 4, 2); }, QStringLiteral("Razao na espera"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabEmpresas;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(d.S().FonteAtual)});
             return t.NoMatch() ? std::string("(nenhuma)") : t.Campo("Nome").ComoTexto();
         },
         "EMPRESA EXEMPLO LTDA", "Razao na espera"},
        // the masks of the groups, stored as the window closes (Esc); group 9, which the demo's
        // chart leaves empty, takes any mask
        ComFechamento(NoGeral({"máscaras dos grupos",
         [](teste::SessaoDemo& d) {
             PosicionaFonte(d.S());
             d.S().TabFontes->Edit();
             d.S().TabFontes->Define(campos::Fontes::Mascara9, db::Valor(std::string(kMascaraPadrao)));
             d.S().TabFontes->Update();
         },
         Modal<frmMascara>(), nullptr,
         [](QWidget* j) {
             GradePlanilha* g = static_cast<frmMascara*>(j)->Grade();
             DigitaCelula(g, 9, 2, QStringLiteral("9.99"));
             EnterNaCelula(g);
         },
         [](QWidget* j) { QTest::keyClick(static_cast<frmMascara*>(j)->Grade()->Visao(), Qt::Key_Escape); },
         [](QWidget* j) { return TextoCelula(static_cast<frmMascara*>(j)->Grade(), 9, 2); }, QStringLiteral("#.##"),
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().TabFontes;
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(d.S().FonteAtual)});
             return t.NoMatch() ? std::string("(nenhuma)") : t.Campo(campos::Fontes::Mascara9).ComoTexto();
         },
         std::string(kMascaraPadrao), "#.##"})),
        // the DIRF list of a centre: an account picked through "Inserir" (the picker's answer is
        // not kept when the save is given up: "Inserir" picks again)
        {"contas da DIRF",
         [](teste::SessaoDemo& d) {
             db::Tabela& t = *d.S().Fonte.TabCentrosCta;
             t.Index("Centro");
             while (!t.Vazia()) {
                 t.MoveFirst();
                 t.Delete();
             }
             db::Tabela& saldos = *d.S().Fonte.TabSaldosCentro;
             saldos.Index("Centro");
             saldos.Seek("=", {db::Valor(centroDirf)});
             QVERIFY(!saldos.NoMatch());
             ContaEscolhida conta;
             conta.codigo = saldos.Campo("Código").ComoLong();
             db::Tabela& plano = *d.S().Fonte.TabPlano;
             plano.Index("PrimaryKey");
             plano.Seek("=", {db::Valor(conta.codigo)});
             QVERIFY(!plano.NoMatch());
             conta.tipo = plano.Campo(campos::Plano::Tipo).ComoTexto();
             conta.reduzido = plano.Campo(campos::Plano::Reduzido).ComoTexto();
             conta.conta = plano.Campo(campos::Plano::Conta).ComoTexto();
             seletorDirf.itens = {TextoEscolhaConta(conta)};
             d.S().Seletor = &seletorDirf;
         },
         [](Sessao& s, QWidget* p) { MostraFrmDirf(s, centroDirf, p); },
         [](QWidget* j, teste::SessaoDemo&) {
             QTRY_VERIFY(static_cast<frmDirf*>(j)->RotuloVazio()->isVisible());
             // no control has the focus yet: the keys go to the window once the program has it active
             QTRY_VERIFY(j->isActiveWindow());
         },
         [](QWidget*) {},
         [](QWidget* j) {
             QWidget* f = QApplication::focusWidget();
             QTest::keyClick(f ? f : j, Qt::Key_I, Qt::AltModifier);
         },
         [](QWidget* j) {
             auto* d = static_cast<frmDirf*>(j);
             return d->RotuloVazio()->isVisible() ? d->RotuloVazio()->text()
                                                   : QString::number(d->Grade()->SS().MaxRow()) + " conta(s)";
         },
         QStringLiteral("Nenhuma Conta definida para este Centro de Custo."),
         [](teste::SessaoDemo& d) { return std::to_string(ContasDirfDoCentro(d.S())); }, "0", "1"},
        // the reassignment of a side left on "00.000": the centre typed, Alt+K
        {"redefinição de centro 00.000", PreparaCentro00,
         [](Sessao& s, QWidget* p) {
             frmCentro00 janela(s, {registroCentro00}, nullptr, p);
             // its search for the first entry lets events through: shown once until it has shown
             // the entry, so that the steps below do not run inside that search, then run modally
             // (the main window active between the two, as the window system leaves it)
             janela.show();
             QTRY_COMPARE(janela.RegistroMostrado(), registroCentro00);
             janela.hide();
             p->activateWindow();
             QTRY_COMPARE(QApplication::activeWindow(), p);
             janela.exec();
         },
         [](QWidget* j, teste::SessaoDemo&) {
             QTRY_VERIFY(j->isActiveWindow());
             QTRY_VERIFY(static_cast<frmCentro00*>(j)->CaixaCentro(0)->hasFocus());
         },
         [](QWidget* j) {
             // typed without its dot, as people do
             teste::DigitaEmFoco(static_cast<frmCentro00*>(j)->CaixaCentro(0), QString::fromStdString(centroDoDebito).remove('.'));
         },
         [](QWidget* j) { QTest::keyClick(static_cast<frmCentro00*>(j)->CaixaCentro(0), Qt::Key_K, Qt::AltModifier); },
         // the entry's own centre (the one taken away from it) said as such
         [](QWidget* j) {
             const QString t = static_cast<frmCentro00*>(j)->CaixaCentro(0)->text();
             return t == QString::fromStdString(centroDoDebito) ? QStringLiteral("o centro digitado") : t;
         },
         QStringLiteral("o centro digitado"),
         [](teste::SessaoDemo& d) {
             const std::string c = CentroDoDebito(d.S());
             return c == centroDoDebito ? std::string("o centro digitado") : c;
         },
         "00.000", "o centro digitado"},
        // the income statement's codes of the accounts, stored by Gravar
        {"demonstrativo do resultado", [](teste::SessaoDemo&) {}, Modal<frmDRE>(),
         [](QWidget* j, teste::SessaoDemo&) {
             const auto& contas = static_cast<frmDRE*>(j)->Contas();
             for (size_t i = 0; i < contas.size() && !contaDaLinha; ++i)
                 if (!contas[i].conta.empty() && contas[i].conta[0] >= '3' && contas[i].tipo == "A") {
                     contaDaLinha = contas[i].codigoInterno;
                     linhaDaConta = int(i) + 1;
                 }
             QVERIFY(contaDaLinha);
         },
         [](QWidget* j) {
             GradePlanilha* g = static_cast<frmDRE*>(j)->Grade();
             g->SetSelection(linhaDaConta, 4, linhaDaConta, 4);
             DigitaCelula(g, linhaDaConta, 4, QStringLiteral("rob1"));
             EnterNaCelula(g);
         },
         [](QWidget* j) { QTest::mouseClick(static_cast<frmDRE*>(j)->Gravar(), Qt::LeftButton); },
         [](QWidget* j) { return TextoCelula(static_cast<frmDRE*>(j)->Grade(), linhaDaConta, 4); }, QStringLiteral("ROB1"),
         [](teste::SessaoDemo& d) { return CampoDaConta(d.S(), contaDaLinha, campos::Plano::Aglutinacao); }, "", "ROB1"},
    };
    return casos;
}

}  // namespace

class TesteEsperaNasModais : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        fichaPadrao.reset();
        contaDaLinha = 0;
        linhaDaConta = 0;
        demo_.reset();
    }

    void SalvaComOutraEstacaoGravando_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("modo");
        for (size_t i = 0; i < Casos().size(); ++i) {
            const std::string nome = Casos()[i].nome;
            QTest::newRow((nome + ": Cancelar").c_str()) << int(i) << int(Desiste);
            QTest::newRow((nome + ": a outra estação termina").c_str()) << int(i) << int(Solta);
            if (Casos()[i].fechaNaEspera)
                QTest::newRow((nome + ": fechada pelo gerenciador na espera").c_str()) << int(i) << int(Fecha);
        }
    }
    void SalvaComOutraEstacaoGravando() {
        QFETCH(int, caso);
        QFETCH(int, modo);
        const bool desiste = modo == Desiste;
        const Caso& c = Casos()[static_cast<size_t>(caso)];
        OutraEstacao outra(*demo_, c.geral, 3);
        QVERIFY(outra.Pronta());
        S().AbertoParaEdicao = true;
        S().AbertoParaImpressao = false;
        c.prepara(*demo_);
        if (QTest::currentTestFailed()) return;
        QWidget principal;
        principal.resize(800, 600);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        EsperaGravacaoQt espera(&principal);
        S().EsperaGravacao = &espera;
        demo_->mensagens.respostaPadrao = RespostaSim;

        bool aberta = false, abertaNaEspera = false, viuEspera = false, naFrente = false, solta = false, deNovo = false;
        bool devolvida = false;
        QString aposDevolvida, aposDevolvidaEsperado;
        QString naJanela = QStringLiteral("(fechada)");
        std::string duranteAEspera, depois, depoisDeNovo;
        std::vector<int> mensagens, perguntasNaEspera;
        teste::QuandoModal([&](QWidget* j) {
            auto* dialogo = qobject_cast<QDialog*>(j);
            QVERIFY(dialogo);
            teste::FechaAoSair fecha{dialogo};
            if (c.antes) c.antes(j, *demo_);
            if (QTest::currentTestFailed()) return;
            S().Conexao->LiberaLeituras();
            QVERIFY(outra.Segura());
            c.digita(j);
            demo_->mensagens.Limpa();
            demo_->erros.registros.clear();
            // While the save waits: its window's "Cancelar" clicked as the window system hands a
            // click, after two keys typed meanwhile (held, then dropped with the save); or the
            // other station lets go. A save that never waits, or a click that does not reach the
            // button, ends by the other station letting go after a few seconds.
            auto* relogio = new QTimer(j);
            int depoisDoClique = -1, semEspera = 0;
            QObject::connect(relogio, &QTimer::timeout, j, [&, j, relogio] {
                QDialog* d = espera.Janela();
                if (depoisDoClique < 0) {
                    if (!d || !d->isVisible()) {
                        if (++semEspera == 1500 && !solta) {
                            solta = outra.Solta();
                            relogio->stop();
                        }
                        return;
                    }
                    viuEspera = true;
                    naFrente = d->parentWidget() == j && d->windowHandle()->transientParent() == j->windowHandle();
                    duranteAEspera = c.gravado(*demo_);
                    if (desiste) {
                        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QStringLiteral("zz"));
                        auto* cancelar = d->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
                        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, cancelar->mapTo(d, cancelar->rect().center()));
                    } else if (modo == Solta) {
                        solta = outra.Solta();
                    } else {
                        // the window's close, asked as the window manager asks it (its title
                        // bar's X, Alt+F4): held, no box, the window open while the save waits
                        j->windowHandle()->close();
                    }
                    depoisDoClique = 0;
                } else if (modo == Fecha && depoisDoClique++ == 10) {
                    abertaNaEspera = j->isVisible();
                    perguntasNaEspera = demo_->mensagens.Numeros();
                    solta = outra.Solta();
                } else if (++depoisDoClique == 150 && !solta) {
                    solta = outra.Solta();
                    relogio->stop();
                }
            });
            relogio->start(20);
            c.grava(j);

            // An access key clicks its button a moment later (animated), the save then: over once
            // its wait was seen and its waiting window is gone, or, if it never waited, once the
            // other station let go; given up, the window shows what was typed again (a cell put
            // back in edit a moment after); stored, the company holds it. What did not come is told
            // by the checks below.
            static_cast<void>(QTest::qWaitFor(
                [&] {
                    const bool terminada = viuEspera ? depoisDoClique >= 0 && !espera.Janela() : solta;
                    if (!terminada) return false;
                    if (desiste) return j->isVisible() && c.texto(j) == c.digitado;
                    return modo == Fecha || c.gravado(*demo_) == c.esperado;
                },
                40000));
            relogio->stop();
            // the keys typed meanwhile, had they been held to be delivered, handed on one per pass
            for (int passo = 0; passo < 10; ++passo) QCoreApplication::processEvents();
            aberta = j->isVisible();
            if (aberta) naJanela = c.texto(j);
            // An insertion box given back as the person left it: the focus in the box typed in, its
            // text whole, the caret at its end, nothing selected; a key typed now goes on after it.
            if (desiste && aberta && c.campo) {
                QLineEdit* campo = c.campo(j);
                const QString antes = campo->text();
                devolvida = QApplication::focusWidget() == campo && !campo->hasSelectedText() &&
                            campo->cursorPosition() == antes.size();
                if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, Qt::Key_Z);
                aposDevolvida = campo->text();
                if (aposDevolvida == antes + QLatin1Char('z')) QTest::keyClick(campo, Qt::Key_Backspace);
                aposDevolvidaEsperado = antes + QLatin1Char('z');
            }
            depois = c.gravado(*demo_);
            mensagens = demo_->mensagens.Numeros();
            if (!solta) solta = outra.Solta();
            if (modo == Fecha) QTRY_VERIFY(!j->isVisible());
            aberta = j->isVisible();
            // the window still saves, the other station done
            if (desiste && aberta) {
                c.grava(j);
                static_cast<void>(QTest::qWaitFor([&] { return c.gravado(*demo_) == c.esperado; }, 5000));
                deNovo = true;
                depoisDeNovo = c.gravado(*demo_);
            }
        });
        c.abre(S(), &principal);
        S().EsperaGravacao = nullptr;
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(viuEspera, ("a gravação não esperou pela outra estação (gravado: " + depois + ")").c_str());
        QVERIFY2(naFrente, "a janela de espera não é da janela modal");
        QCOMPARE(QString::fromStdString(duranteAEspera), QString::fromStdString(c.semNada));
        QCOMPARE(mensagens, c.perguntas);
        // the give-up told to nobody: the error reporter passes it over
        for (const auto& r : demo_->erros.registros) QCOMPARE(r.numero, db::ERRO_CANCELADO);
        QVERIFY(solta);
        if (desiste) {
            QCOMPARE(QString::fromStdString(depois), QString::fromStdString(c.semNada));
            QVERIFY2(aberta, "a janela fechou com a desistência");
            QCOMPARE(naJanela, c.digitado);
            if (c.campo) {
                QVERIFY2(devolvida, "a caixa digitada não voltou com o foco, o cursor no fim e nada selecionado");
                QCOMPARE(aposDevolvida, aposDevolvidaEsperado);
            }
            QVERIFY(deNovo);
            QCOMPARE(QString::fromStdString(depoisDeNovo), QString::fromStdString(c.esperado));
        } else {
            QCOMPARE(QString::fromStdString(depois), QString::fromStdString(c.esperado));
        }
        if (modo == Fecha) {
            // the close carried out once the save was stored
            QVERIFY(abertaNaEspera);
            QCOMPARE(perguntasNaEspera, std::vector<int>{});
            QVERIFY2(!aberta, "o fechamento pedido na espera não foi feito depois dela");
        }
    }
};

QTEST_MAIN(TesteEsperaNasModais)
#include "espera_nas_modais_test.moc"
