// A run, a save or an Ok started by a key (Enter where it presses a button, the command's access
// key, the access key once F10's calculator is closed) judges the box being typed in first, as a
// click on the command does: a value the box's check refuses gives its refusal, and the command
// does not start (no question, no run), the box back in focus with its text selected; a value the
// box's computation changes reaches the command changed.
#include "data/CamposTabelas.h"
#include "periodic/correction/Correcao.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries/ui/LanPadrao.h"
#include "maintenance/ui/frmOrganizar.h"
#include "maintenance/ui/pcsDeletar.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "registry/ui/InserirCentro.h"
#include "shell/ConfiguraPagina.h"
#include "shell/ui/SelectPrinter.h"
#include "taxfiles/ui/FrmFCONT.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/frmDiretivas.h"
#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectPeriodo.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/pcsMagnetico_ECF.h"
#include "taxfiles/ui/pcsMagnetico_RFB787.h"

#include <QApplication>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

using namespace ledra;
using namespace ledra::ui;
namespace P = ledra::db::campos::Plano;

namespace {

// ViaEnter presses Return in the box; ViaAcesso sends Alt with the case's key to the box;
// ViaCalculadora opens and closes the calculator with F10 first and then does the same as
// ViaAcesso.
enum Via { ViaEnter, ViaAcesso, ViaCalculadora };

// One window and one value typed in it. ComandoPorTecla calls the members in this order: abre,
// prepara, caixa, digitado, then the key, then confere. Only prepara is tested before the call, so
// only it may be nullptr. confere is called repeatedly until it returns an empty text and once
// more after a pause, so it must only look and change nothing.
struct Caso {
    const char* nome;
    std::function<QWidget*(Sessao&)> abre;
    // what the person did before typing into the box (the other boxes, an option); may be empty
    std::function<void(QWidget*, teste::SessaoDemo&)> prepara;
    // Asked for after prepara has run, so the box may be one that the preparation brings into
    // view; it must be visible and enabled by then or the row fails.
    std::function<QLineEdit*(QWidget*)> caixa;
    std::function<QString(teste::SessaoDemo&)> digitado;
    // Qt::Key_unknown makes the test click FrmFCONT's Processar instead of sending a key. That
    // branch casts the window to FrmFCONT, so no other window may use this value.
    Qt::Key acesso;     // with Alt
    bool enter;         // Enter presses the command's button
    bool calculadora;   // F10 shows the program's calculator
    // With 0 the messages are not looked at, and confere alone must prove the outcome. A positive
    // number must be the one and only message shown, still so after the final pause.
    int recusa;         // the check's message; 0: the value is taken (changed); -1: refused without a box
    // empty when the command ran (or stayed put) as it should
    std::function<QString(QWidget*, teste::SessaoDemo&)> confere;
};

// The analytic accounts without centres of group `grupo`, in account order.
std::vector<std::string> Analiticas(Sessao& s, char grupo) {
    // The order comes from the index chosen before the first move, so front() and back() are the
    // lowest and highest accounts of the group. The walk uses the session's own table object and
    // leaves it on the "Conta" index, past the last record. The result may be empty; callers that
    // use front() need at least one match.
    std::vector<std::string> r;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        const std::string c = t.Campo(P::Conta).ComoTexto();
        if (!c.empty() && c[0] == grupo && t.Campo(P::Tipo).ComoTexto() == "A" &&
            t.Campo(P::FlagCentro).ComoTexto() != "S" && t.Campo(P::Deletado).ComoTexto() == "N")
            r.push_back(c);
    }
    return r;
}

// The tab of `w` shown, where its window has tabs.
void MostraAbaDe(QWidget* w) {
    // Each tab widget of the window is searched, so with tabs inside tabs both the outer and the
    // inner page that hold `w` are selected. Without tabs the loop does nothing. ComandoPorTecla
    // needs this because it demands a visible box.
    for (QTabWidget* abas : w->window()->findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->isAncestorOf(w)) abas->setCurrentIndex(i);
}

// Ano(d, 1) is the year before the demo session's: with d.Ano() at 2020, "15/03/" + Ano(d, 1)
// gives 15/03/2019, a real date that fails only for its year.
QString Ano(teste::SessaoDemo& d, int menos = 0) { return QString::number(d.Ano() - menos); }

// Both follow the convention of confere: an empty text means the window is as expected, otherwise
// the text is the failure shown. Aberta suits a refused command, Fechada one that ran and closed
// its window.
QString Aberta(QWidget* j) { return j->isVisible() ? QString() : QStringLiteral("a janela fechou"); }
QString Fechada(QWidget* j) { return j->isVisible() ? QStringLiteral("a janela ficou aberta") : QString(); }

// Two standard entries, 5 and 12, on an analytic account; the window opened to pick one.
void LancamentosPadrao(Sessao& s) {
    namespace LP = ledra::db::campos::LancaPad;
    // Set before the case builds the window, since the session is what the window gets to know how
    // it is opened.
    s.AbertoParaImpressao = false;
    long conta = 0;
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    // Ends at the first analytic account with a code other than 0; conta stays 0 if the plan has
    // none.
    for (p.MoveFirst(); !p.Eof() && !conta; p.MoveNext())
        if (p.Campo(P::Tipo).ComoTexto() == "A") conta = static_cast<long>(p.Campo(P::Codigo).ComoLong());
    db::Tabela& t = *s.Fonte.TabLancaPad;
    // Goes back to the first record before each Delete, so the table is emptied whatever record
    // was current, and the two entries added below are the only ones left.
    while (!t.Vazia()) {
        t.MoveFirst();
        t.Delete();
    }
    for (long codigo : {5L, 12L}) {
        t.AddNew();
        t.Define(LP::Registro, db::Valor(codigo));
        t.Define(LP::Documento, db::Valor("DOC"));
        t.Define(LP::DebCred, db::Valor("D"));
        t.Define(LP::Debite, db::Valor(conta));
        t.Define(LP::HstDebi1, db::Valor("PADRAO " + std::to_string(codigo)));
        t.Define(LP::HstDebi2, db::Valor(""));
        t.Define(LP::CentroDebi, db::Valor("N"));
        // No credit account and empty credit texts: the entries have only a debit side.
        t.Define(LP::Credite, db::Valor(0L));
        t.Define(LP::HstCred1, db::Valor(""));
        t.Define(LP::HstCred2, db::Valor(""));
        t.Define(LP::CentroCred, db::Valor("N"));
        t.Define(LP::Valor, db::Valor(150.0));
        t.Update();
    }
    // The window's stored row is entry 5, while the case types 12. A command that ignored the
    // typed code and took the starting entry would therefore show up as a 5.
    s.LinhaPorFormulario[LanPadrao::kId] = 5;
}

// The entry card the standard entries' window is opened from, kept as long as the window.
struct DonoFicha : QObject {
    // Freed with its owner: the window becomes the parent of this object, and Qt deletes children
    // in the base class's destructor, after LanPadrao's own destructor has run. The card is thus
    // still alive while the window is being taken down.
    std::unique_ptr<Ficha> ficha;
};

// The node of the provision's tree with key `chave` chosen, as a click on it does.
void EscolheNo(pcsProvisaoI* j, const std::string& chave) {
    // Takes the first node whose column 0 holds the key under Qt::UserRole. A key that is not in
    // the tree changes nothing and reports nothing, so the case then fails later, at its box.
    for (QTreeWidgetItemIterator it(j->Arvore()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == chave) {
            // Opens just the direct parent, which is enough for nodes at the first two levels.
            if ((*it)->parent()) (*it)->parent()->setExpanded(true);
            // The focus comes before the change of item, the order a mouse click gives.
            j->Arvore()->setFocus();
            j->Arvore()->setCurrentItem(*it);
            return;
        }
}

// The first `n` reduced codes of group `grupo`, in account order.
std::vector<std::string> Reduzidos(Sessao& s, char grupo, size_t n) {
    // Unlike Analiticas, this takes accounts of any type, since the account's type is not tested.
    // With fewer than `n` accounts in the group the result is shorter, which makes the comparison
    // in the case fail instead of reading past the end.
    std::vector<std::string> r;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    for (t.MoveFirst(); !t.Eof() && r.size() < n; t.MoveNext()) {
        const std::string c = t.Campo(P::Conta).ComoTexto();
        if (!c.empty() && c[0] == grupo) r.push_back(t.Campo(P::Reduzido).ComoTexto());
    }
    return r;
}

// Built anew on each call. The data function stores only a position in this list and the test
// calls Casos() again to look it up, so the list must come out the same both times; nothing in it
// may depend on the session. Windows are created only when abre is called.
std::vector<Caso> Casos() {
    // For refusals where the message number and the focus back in the box are proof enough.
    const auto nada = [](QWidget*, teste::SessaoDemo&) { return QString(); };
    return {
        {"correção do patrimônio: a taxa final muda o fator",
         [](Sessao& s) -> QWidget* { return new pcsPatrimonio(s); },
         [](QWidget* j, teste::SessaoDemo& d) {
             // The casts in these cases are unchecked: each lambda must name the same window type
             // that the abre of its own entry creates.
             auto* p = static_cast<pcsPatrimonio*>(j);
             // Yes to whatever the correction asks, so that it can go through to its end.
             d.mensagens.respostaPadrao = RespostaSim;
             // Accounts 1 and 2 come from the two ends of group 1 so that they differ, which needs
             // at least two analytic accounts there; account 3 comes from group 2.
             const std::vector<std::string> ativo = Analiticas(d.S(), '1'), passivo = Analiticas(d.S(), '2');
             teste::DigitaCampo(p->Conta(1), ativo.front());
             teste::DigitaCampo(p->Conta(2), ativo.back());
             teste::DigitaCampo(p->Conta(3), passivo.front());
             teste::DigitaCampo(p->Taxa(1), "1");
             // This 2 is what the test then replaces with 1,1. From 1 to 1,1 the rise is 10
             // percent, the 10,0000 expected below; from 1 to 2 it would be 100, so a factor left
             // over from the first value is noticed.
             teste::DigitaCampo(p->Taxa(2), "2");
         },
         [](QWidget* j) { return static_cast<pcsPatrimonio*>(j)->Taxa(2); },
         [](teste::SessaoDemo&) { return QStringLiteral("1,1"); }, Qt::Key_E, false, true, 0,
         [](QWidget*, teste::SessaoDemo& d) {
             // Message 1216 is taken as the sign that the correction ended. Until it appears this
             // returns a text, and the caller tries again.
             if (!d.mensagens.Mostrou(1216)) return QStringLiteral("a correção não rodou");
             // Read from the stored configuration and not from the window, so it is the factor the
             // command worked with.
             const std::string fator = LeConfiguracaoCorrecao(d.S()).Fator;
             return fator == "10,0000" ? QString() : QStringLiteral("fator da correção: ") + QString::fromStdString(fator);
         }},
        {"correção do patrimônio: dia", [](Sessao& s) -> QWidget* { return new pcsPatrimonio(s); }, nullptr,
         [](QWidget* j) { return static_cast<pcsPatrimonio*>(j)->Taxa(4); },
         [](teste::SessaoDemo&) { return QStringLiteral("45"); }, Qt::Key_E, false, true, 84, nada},
        {"diretivas: linhas dos relatórios", [](Sessao& s) -> QWidget* { return new frmDiretivas(s); },
         [](QWidget* j, teste::SessaoDemo&) { MostraAbaDe(static_cast<frmDiretivas*>(j)->CaixaLinhas()); },
         [](QWidget* j) { return static_cast<frmDiretivas*>(j)->CaixaLinhas(); },
         [](teste::SessaoDemo&) { return QStringLiteral("12000"); }, Qt::Key_K, false, true, 0,
         [](QWidget* j, teste::SessaoDemo& d) {
             // The value in the session is checked before the window: a window that closed without
             // storing 12000 must fail with the number it did store.
             if (d.S().MaxLinhasRelatorio != 12000)
                 return QStringLiteral("linhas gravadas: %1").arg(d.S().MaxLinhasRelatorio);
             return j->isVisible() ? QStringLiteral("a janela ficou aberta") : QString();
         }},
        {"processar lançamentos: data de outro ano", [](Sessao& s) -> QWidget* { return new pcsProcessar(s); },
         [](QWidget* j, teste::SessaoDemo&) {
             QTest::mouseClick(static_cast<pcsProcessar*>(j)->OpcaoPeriodo(2), Qt::LeftButton);
         },
         [](QWidget* j) { return static_cast<pcsProcessar*>(j)->TextoPeriodo(0); },
         [](teste::SessaoDemo& d) { return QStringLiteral("15/03/") + Ano(d, 1); }, Qt::Key_E, true, false, 221,
         [](QWidget* j, teste::SessaoDemo&) { return Aberta(j); }},
        {"indicador débito = crédito: data de outro ano", [](Sessao& s) -> QWidget* { return new pcsIndicadorDC(s); },
         [](QWidget* j, teste::SessaoDemo&) {
             QTest::mouseClick(static_cast<pcsIndicadorDC*>(j)->OpcaoPeriodo(2), Qt::LeftButton);
         },
         [](QWidget* j) { return static_cast<pcsIndicadorDC*>(j)->TextoPeriodo(0); },
         [](teste::SessaoDemo& d) { return QStringLiteral("15/03/") + Ano(d, 1); }, Qt::Key_E, true, false, 221,
         [](QWidget* j, teste::SessaoDemo&) {
             auto* i = static_cast<pcsIndicadorDC*>(j);
             // Either label showing means the indicator produced a result, which a refused date
             // must prevent. The window staying open would not prove that.
             return i->LabelOk()->isVisible() || i->LabelErro()->isVisible() ? QStringLiteral("o indicador rodou")
                                                                              : QString();
         }},
        {"eliminar registros: data de outro ano", [](Sessao& s) -> QWidget* { return new pcsDeletar(s); },
         [](QWidget* j, teste::SessaoDemo&) {
             QRadioButton* o = static_cast<pcsDeletar*>(j)->optOpcoes(5);
             // A radio button answers only to clicks on its mark and caption, not on the empty
             // rest of a wide widget. The click goes 8 pixels from the left edge, at half height,
             // to land there.
             QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
         },
         [](QWidget* j) { return static_cast<pcsDeletar*>(j)->txtPeriodo(1); },
         [](teste::SessaoDemo& d) { return QStringLiteral("15/03/") + Ano(d, 1); }, Qt::Key_E, false, true, 221,
         [](QWidget* j, teste::SessaoDemo&) { return Aberta(j); }},
        {"seleção de período: mês 13", [](Sessao& s) -> QWidget* { return new SelectPeriodo(s); }, nullptr,
         [](QWidget* j) { return static_cast<SelectPeriodo*>(j)->CaixaPeriodo(); },
         [](teste::SessaoDemo& d) { return QStringLiteral("13/") + Ano(d); }, Qt::Key_S, true, false, 215,
         [](QWidget* j, teste::SessaoDemo&) { return Aberta(j); }},
        {"apuração: histórico vazio", [](Sessao& s) -> QWidget* { return new pcsApuracao(s); }, nullptr,
         [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(3); },
         [](teste::SessaoDemo&) { return QStringLiteral("   "); }, Qt::Key_E, false, true, 1241, nada},
        {"conversão por divisor: divisor 0", [](Sessao& s) -> QWidget* { return new pcsMoedaFator(s); }, nullptr,
         [](QWidget* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(4); },
         [](teste::SessaoDemo&) { return QStringLiteral("0"); }, Qt::Key_E, false, true, 1195, nada},
        {"seleção de empresa: código que não há", [](Sessao& s) -> QWidget* { return new SelectEmpresa(s); }, nullptr,
         [](QWidget* j) { return static_cast<SelectEmpresa*>(j)->CaixaCodigo(); },
         [](teste::SessaoDemo&) { return QStringLiteral("987"); }, Qt::Key_S, false, false, 113,
         [](QWidget* j, teste::SessaoDemo&) { return Aberta(j); }},
        {"ECD: data de encerramento impossível", [](Sessao& s) -> QWidget* { return new pcsMagnetico_RFB787(s); },
         [](QWidget* j, teste::SessaoDemo&) { MostraAbaDe(static_cast<pcsMagnetico_RFB787*>(j)->I030(7)); },
         [](QWidget* j) { return static_cast<pcsMagnetico_RFB787*>(j)->I030(7); },
         [](teste::SessaoDemo& d) { return QStringLiteral("31/13/") + Ano(d); }, Qt::Key_L, false, true, 215, nada},
        {"FCONT: sinal do resultado", [](Sessao& s) -> QWidget* { return new FrmFCONT(s); }, nullptr,
         [](QWidget* j) { return static_cast<FrmFCONT*>(j)->M30(3); },
         [](teste::SessaoDemo&) { return QStringLiteral("X"); }, Qt::Key_unknown, false, false, -1,
         [](QWidget* j, teste::SessaoDemo&) {
             auto* f = static_cast<FrmFCONT*>(j);
             // Quadro1 showing is taken as the sign that the run started. This comes first because
             // after a run the text of the sign box would say nothing about the refusal.
             if (f->Quadro1()->isVisible()) return QStringLiteral("o FCONT rodou");
             return f->M30(3)->text() == QStringLiteral("X") ? QStringLiteral("o sinal ficou X") : QString();
         }},
        {"indicador débito = crédito: salvar com data de outro ano",
         [](Sessao& s) -> QWidget* { return new pcsIndicadorDC(s); },
         [](QWidget* j, teste::SessaoDemo&) {
             auto* i = static_cast<pcsIndicadorDC*>(j);
             QTest::mouseClick(i->OpcaoPeriodo(2), Qt::LeftButton);
             // Qt does not deliver an access key to a hidden button, so without this Alt+S would
             // start nothing and the case would pass for the wrong reason.
             i->Salvar()->show();  // as a run that found differences leaves it
         },
         [](QWidget* j) { return static_cast<pcsIndicadorDC*>(j)->TextoPeriodo(0); },
         [](teste::SessaoDemo& d) { return QStringLiteral("15/03/") + Ano(d, 1); }, Qt::Key_S, false, false, 221,
         [](QWidget* j, teste::SessaoDemo&) { return Aberta(j); }},
        {"inserir centro: o código formatado ao deixar a caixa",
         [](Sessao& s) -> QWidget* { return new InserirCentro(s); },
         [](QWidget* j, teste::SessaoDemo&) { teste::DigitaCampo(static_cast<InserirCentro*>(j)->Descricao(), "Filial Sul"); },
         [](QWidget* j) { return static_cast<InserirCentro*>(j)->Codigo(); },
         [](teste::SessaoDemo&) { return QStringLiteral("01099"); }, Qt::Key_I, false, true, 0,
         [](QWidget* j, teste::SessaoDemo& d) {
             // 01099 is typed and 01.099 is looked up: the centre is found only if the box's
             // formatting ran before the command read the code.
             if (!LocalizaCentro(d.S(), "01.099", true)) return QStringLiteral("o centro 01.099 não foi inserido");
             return Fechada(j);
         }},
        {"lançamentos padrão: o código digitado é o copiado",
         [](Sessao& s) -> QWidget* {
             // The records and the stored row must be in place before LanPadrao is built.
             LancamentosPadrao(s);
             // opened from an entry card, which the window outlives not
             auto* dono = new DonoFicha;
             // The card has to exist first, as the window's constructor takes a pointer to it;
             // only afterwards can the window become the parent of its holder. Without setParent
             // the holder and the card would never be freed.
             dono->ficha = std::make_unique<Ficha>(s, 1, true);
             auto* j = new LanPadrao(s, dono->ficha.get());
             dono->setParent(j);
             return j;
         },
         nullptr, [](QWidget* j) { return static_cast<LanPadrao*>(j)->Registro(); },
         [](teste::SessaoDemo&) { return QStringLiteral("12"); }, Qt::Key_O, false, true, 0,
         [](QWidget* j, teste::SessaoDemo&) {
             // 12 is the typed code and 5 the starting one, so the number in the failure text
             // tells which of the two the command used.
             const long escolhido = static_cast<LanPadrao*>(j)->Escolhido();
             if (escolhido != 12) return QStringLiteral("copiado o padrão %1").arg(escolhido);
             return Fechada(j);
         }},
        {"provisão: a isenção digitada vai ao modelo", [](Sessao& s) -> QWidget* { return new pcsProvisaoI(s); },
         [](QWidget* j, teste::SessaoDemo&) { EscolheNo(static_cast<pcsProvisaoI*>(j), "C"); },
         [](QWidget* j) { return static_cast<pcsProvisaoI*>(j)->Porcento(0); },
         [](teste::SessaoDemo&) { return QStringLiteral("1234,56"); }, Qt::Key_D, false, true, 0,
         [](QWidget* j, teste::SessaoDemo&) {
             // 1234,56 is typed and 1.234,56 expected: the thousands point shows that the model
             // got the text after the box's formatting, not the raw keys.
             const std::string isencao = static_cast<pcsProvisaoI*>(j)->Modelo().Isencao;
             return isencao == "1.234,56" ? QString() : QStringLiteral("isenção do modelo: ") + QString::fromStdString(isencao);
         }},
        {"configuração da página: a margem que a caixa devolve", [](Sessao& s) -> QWidget* {
             // Gives the session's page setup its starting values before the window is built on
             // it.
             PadraoNovoGrafico(s.ConfiguracaoPagina);
             return new SelectPrinter(s, nullptr, MedidaMetrica);
         },
         // 5 typed and left; back in the box, a margin past the limit brings the 5 back
         [](QWidget* j, teste::SessaoDemo&) { teste::DigitaCampo(static_cast<SelectPrinter*>(j)->Margem(1), "5"); },
         [](QWidget* j) { return static_cast<SelectPrinter*>(j)->Margem(1); },
         [](teste::SessaoDemo&) { return QStringLiteral("15,01"); }, Qt::Key_K, false, false, 0,
         [](QWidget* j, teste::SessaoDemo& d) {
             // A ParametroForm of 1 is how this case knows that the Ok was carried out. Without
             // this check a margin left untouched would be reported as a wrong value.
             if (d.S().ParametroForm != 1) return QStringLiteral("o Ok não gravou");
             const double margem = d.S().ConfiguracaoPagina.MargemInferior;
             // The exact comparison is sound because 5 has an exact binary form. 15,01 must not
             // arrive here: the box swaps it for the 5 accepted before, and only then may the
             // command read it.
             return margem == 5.0 ? Fechada(j) : QStringLiteral("margem inferior: %1").arg(margem);
         }},
        {"organizar o plano: o passo que a caixa devolve", [](Sessao& s) -> QWidget* { return new frmOrganizar(s); },
         [](QWidget* j, teste::SessaoDemo& d) {
             auto* o = static_cast<frmOrganizar*>(j);
             // The click goes to the tab bar itself, at the centre of its second tab, because the
             // step box must be visible before it is typed in.
             QTest::mouseClick(o->ssTabs(), Qt::LeftButton, {}, o->ssTabs()->tabRect(1).center());
             // The accepted value that the box falls back on when 51 is typed over it.
             teste::DigitaCampo(o->txtPasso(), "7");
             d.mensagens.respostaPadrao = RespostaSim;
         },
         [](QWidget* j) { return static_cast<frmOrganizar*>(j)->txtPasso(); },
         [](teste::SessaoDemo&) { return QStringLiteral("51"); }, Qt::Key_E, false, true, 0,
         [](QWidget*, teste::SessaoDemo& d) {
             // the plan's reduced codes renumbered with the step 7 the box gave back
             const std::vector<std::string> r = Reduzidos(d.S(), '1', 3);
             // Three codes in account order with step 7: 10000, 10000 + 7, 10000 + 14. Had the
             // typed 51 reached the command, the second would be 10051. The failure text shows
             // only the last code read.
             return r == std::vector<std::string>{"10000", "10007", "10014"}
                        ? QString()
                        : QStringLiteral("reduzidos: ") + QString::fromStdString(r.empty() ? "" : r.back());
         }},
        {"ECF: percentual do patrimônio", [](Sessao& s) -> QWidget* { return new pcsMagnetico_ECF(s); },
         [](QWidget* j, teste::SessaoDemo&) { MostraAbaDe(static_cast<pcsMagnetico_ECF*>(j)->Texto(1)); },
         [](QWidget* j) { return static_cast<pcsMagnetico_ECF*>(j)->Texto(1); },
         [](teste::SessaoDemo&) { return QStringLiteral("abc"); }, Qt::Key_L, false, true, 85, nada},
    };
}

}  // namespace

// Each row gets a demo session of its own from init and loses it in cleanup. The windows are local
// to the test functions, so they are destroyed before the session they refer to, also when a check
// fails and returns early.
class TesteCaixaAntesDoComando : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;
    // Never set back to 0 between rows, so a test must compare it with a value noted just before
    // its F10.
    int calculadoras_ = 0;

private slots:
    // Runs once, before the first row; the key rule and the calculator stay in force for the whole
    // program run.
    void initTestCase() {
        InstalaRegraDasTeclas();  // the program's rule of the keys: F10 among them
        // The program's calculator: a window over the box, closed with Esc as soon as it is up.
        ui::DefineCalculadora([this](QWidget* dono) {
            ++calculadoras_;
            QDialog calculadora(dono);
            calculadora.setWindowTitle(QStringLiteral("Calculadora"));
            // Scheduled before exec(), which does not return until the dialog closes. The dialog
            // is also the timer's context, so the timer dies with it. Escape rejects the dialog
            // and ends exec().
            QTimer::singleShot(20, &calculadora, [&calculadora] { QTest::keyClick(&calculadora, Qt::Key_Escape); });
            calculadora.exec();
        });
    }
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(3, 120); }
    void cleanup() { demo_.reset(); }

    void ComandoPorTecla_data() {
        QTest::addColumn<int>("caso");
        // The enum travels as an int; the type of a column and the one named in QFETCH must agree.
        QTest::addColumn<int>("via");
        const std::vector<Caso> casos = Casos();
        for (size_t i = 0; i < casos.size(); ++i) {
            const QString nome = QString::fromUtf8(casos[i].nome);
            const int c = static_cast<int>(i);
            if (casos[i].enter) QTest::newRow(qPrintable(nome + QStringLiteral(", Enter"))) << c << int(ViaEnter);
            // The access key row exists for each case; Enter and F10 rows depend on the flags. The
            // date case of pcsProcessar, with enter true and calculadora false, gives two rows.
            QTest::newRow(qPrintable(nome + QStringLiteral(", tecla de acesso"))) << c << int(ViaAcesso);
            if (casos[i].calculadora)
                QTest::newRow(qPrintable(nome + QStringLiteral(", F10 e a tecla de acesso"))) << c << int(ViaCalculadora);
        }
    }

    void ComandoPorTecla() {
        QFETCH(int, caso);
        QFETCH(int, via);
        // A copy, because the list returned by Casos() is gone at the end of this statement.
        const Caso c = Casos()[static_cast<size_t>(caso)];
        // the FCONT window's "Processar" has no caption: its command is started as a key would,
        // without the box losing the focus
        const auto comandoSemFoco = [](QWidget* j) { static_cast<FrmFCONT*>(j)->Processar()->click(); };
        std::unique_ptr<QWidget> j(c.abre(demo_->S()));
        j->show();
        j->activateWindow();
        // Focus and access keys work only in the active window, so the preparation and the typing
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        if (c.prepara) c.prepara(j.get(), *demo_);
        QLineEdit* caixa = c.caixa(j.get());
        QVERIFY(caixa && caixa->isVisible() && caixa->isEnabled());
        caixa->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(caixa->hasFocus());
        // With the old text selected, the first key replaces it; otherwise the typed value would
        // be added to what the box already held.
        caixa->selectAll();
        const QString digitado = c.digitado(*demo_);
        QTest::keyClicks(caixa, digitado);
        // Emptied after the preparation and the typing, so the messages counted below come from
        // the command's key or from F10.
        demo_->mensagens.Limpa();

        if (via == ViaEnter) {
            QTest::keyClick(caixa, Qt::Key_Return);
        } else {
            if (via == ViaCalculadora) {
                // The calculator only borrows the focus: the box is not left, nothing is judged.
                const int antes = calculadoras_;
                // Returns only after the calculator has closed again, since its exec() blocks; the
                // count can be compared at once.
                QTest::keyClick(caixa, Qt::Key_F10);
                QCOMPARE(calculadoras_, antes + 1);
                // The closed dialog had taken the activation; the box gets the focus back only
                // once its window is active again.
                j->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(j.get()));
                QTRY_VERIFY(caixa->hasFocus());
                // No message and the same text: the box's check and its computation did not run
                // when the calculator took the focus.
                QVERIFY(demo_->mensagens.chamadas.empty());
                QCOMPARE(caixa->text(), digitado);
            }
            // The key is sent to the box and not to the button, so the shortcut has to find its
            // command while the box has the focus.
            if (c.acesso == Qt::Key_unknown) comandoSemFoco(j.get());  // a command with no key of its own
            else QTest::keyClick(caixa, c.acesso, Qt::AltModifier);
        }

        if (c.recusa < 0) {
            // refused by the box's own check, which gives the text it had back and selects it
            QTRY_VERIFY(caixa->hasFocus());
            // Also holds for an empty box, where both texts are empty.
            QTRY_COMPARE(caixa->selectedText(), caixa->text());
            QVERIFY(demo_->mensagens.chamadas.empty());
        } else if (c.recusa) {
            QTRY_VERIFY(!demo_->mensagens.chamadas.empty());
            // Lets events already queued run, so that a second message or a question from the
            // command shows in the list compared next.
            QApplication::processEvents();
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{c.recusa});
            QTRY_VERIFY(caixa->hasFocus());
            // Text fully selected means the next key typed replaces the refused value.
            QCOMPARE(caixa->selectedText(), caixa->text());
        }
        QString falha;
        // The assignment inside the condition keeps the text of the latest attempt, which is what
        // a timeout reports. The ten seconds leave time for commands that run through the tables.
        QTRY_VERIFY2_WITH_TIMEOUT((falha = c.confere(j.get(), *demo_)).isEmpty(), qPrintable(falha), 10000);
        // a refusal stays a refusal: no command started a moment later
        QTest::qWait(150);
        if (c.recusa > 0) QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{c.recusa});
        if (c.recusa < 0) QVERIFY(demo_->mensagens.chamadas.empty());
        // Asked again after the pause: a window that closes or a run that starts late would have
        // passed the first time.
        falha = c.confere(j.get(), *demo_);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }

    // A tool button takes no focus: its command leaves the box where it stands, the box's check
    // runs, and the box keeps the focus; a refusal stops the command.
    void FerramentaSemFoco() {
        QDialog j;
        auto* caixa = new QLineEdit(&j);
        auto* ferramenta = new QToolButton(&j);
        // Without this a click could move the focus and the box would be left in the ordinary way;
        // here only RecusaAoDeixar can bring the check about.
        ferramenta->setFocusPolicy(Qt::NoFocus);
        auto* l = new QVBoxLayout(&j);
        l->addWidget(caixa);
        l->addWidget(ferramenta);
        SelecionaAoEntrar(caixa);
        // Stands for the two kinds of check: "x" is refused with message 215 and the box cleared,
        // other text is changed to capitals. The captures by reference hold because the dialog
        // ends with this function.
        AoDeixar(caixa, [&] {
            if (caixa->text() == QStringLiteral("x")) {
                demo_->S().Mensagens->MostraMensagem(215);
                caixa->clear();
            } else {
                caixa->setText(caixa->text().toUpper());
            }
        });
        QStringList lidos;
        QObject::connect(ferramenta, &QToolButton::clicked, &j, [&] {
            // The box is read only after RecusaAoDeixar returned false, so `lidos` shows both
            // whether the command went on and which text it saw.
            if (!RecusaAoDeixar(demo_->S(), ferramenta)) lidos << caixa->text();
        });
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        for (const char* digitado : {"abc", "x"}) {
            caixa->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(caixa->hasFocus());
            caixa->selectAll();
            QTest::keyClicks(caixa, QString::fromLatin1(digitado));
            // Cleared in each round, so the final check of the messages covers only the round with
            // "x".
            demo_->mensagens.Limpa();
            ferramenta->click();
            QVERIFY(caixa->hasFocus());
        }
        // "abc" was read as ABC, after the change to capitals; the round with "x" added nothing,
        // as its refusal stopped the command.
        QCOMPARE(lidos, QStringList{QStringLiteral("ABC")});
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{215});
    }

    // An item's in-place editor (a tree's item renamed, as with F2) and a command that takes no
    // focus: the edit is committed before the command reads the item; an editor whose own check
    // does not accept the text keeps it, and the command does not start.
    void EditorDeItemAntesDaFerramenta() {
        QDialog j;
        auto* arvore = new QTreeWidget(&j);
        arvore->setHeaderHidden(true);
        MantemEdicaoDeItens(arvore);
        auto* item = new QTreeWidgetItem(arvore, {QStringLiteral("10")});
        // Tree items are not editable by default, and editItem opens no editor without this flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        auto* ferramenta = new QToolButton(&j);
        ferramenta->setFocusPolicy(Qt::NoFocus);
        auto* l = new QVBoxLayout(&j);
        l->addWidget(arvore);
        l->addWidget(ferramenta);
        QStringList lidos;
        QObject::connect(ferramenta, &QToolButton::clicked, &j, [&] {
            if (!RecusaAoDeixar(demo_->S(), ferramenta)) lidos << item->text(0);
        });
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // Opens the editor on the item, types `texto` over its content and returns it still open,
        // with nothing committed. An empty `texto` leaves the old content selected, ready to be
        // replaced by the next key. The result is nullptr if no editor appeared.
        const auto edita = [&](const QString& texto) -> QLineEdit* {
            arvore->setFocus();
            arvore->setCurrentItem(item);
            arvore->editItem(item, 0);
            QLineEdit* editor = nullptr;
            // QTRY_VERIFY fails with a plain return, which does not compile in a lambda that
            // returns a pointer; the inner lambda returns void. A failure leaves only that inner
            // lambda, hence the test for null that follows.
            [&] { QTRY_VERIFY((editor = arvore->findChild<QLineEdit*>()) != nullptr && editor->hasFocus()); }();
            if (!editor) return nullptr;
            editor->selectAll();
            QTest::keyClicks(editor, texto);
            return editor;
        };
        QVERIFY(edita(QStringLiteral("42")));
        ferramenta->click();
        // 42 and not the original 10: the edit was committed to the item before the command read
        // it.
        QCOMPARE(lidos, QStringList{QStringLiteral("42")});
        QCOMPARE(item->text(0), QStringLiteral("42"));

        // a number of two digits from 10 to 99: "7" is not accepted yet
        QLineEdit* editor = edita(QString());
        QVERIFY(editor);
        // Set only once the editor is open, because the tree creates the editor itself. Owned by
        // the editor, it goes away with it.
        editor->setValidator(new QIntValidator(10, 99, editor));
        // Replaces the selected 42. The validator lets 7 be typed, as it may become 70 to 79, but
        // does not count it as acceptable input.
        QTest::keyClicks(editor, QStringLiteral("7"));
        ferramenta->click();
        // Still one reading: the command did not start. The checks after it show the editor open
        // with its 7 and the item unchanged at 42.
        QCOMPARE(lidos, QStringList{QStringLiteral("42")});
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("7"));
        QCOMPARE(item->text(0), QStringLiteral("42"));
        // Completes 77, which is within 10 to 99, so the same click now commits the edit and the
        // command reads it.
        QTest::keyClicks(editor, QStringLiteral("7"));
        ferramenta->click();
        QCOMPARE(lidos, (QStringList{QStringLiteral("42"), QStringLiteral("77")}));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class, or the program does not link.
QTEST_MAIN(TesteCaixaAntesDoComando)
#include "caixa_antes_do_comando_test.moc"
