// A box's text and the focus that comes back to it, in every window whose boxes select their text
// as the person enters them: text typed into the box, then the focus taken by one of the program's
// message boxes (answered as a person does) and given back, and by a pop-up menu: the box's text
// is not selected and the key typed next goes on after what the box holds. Tab into the box from
// the control before it selects its text (its code's first characters where the box selects
// those), as entering it always did.
//
// And every window that checks a box as the person leaves it: a text its check would change
// (complete, clear, give back the previous one or refuse) typed into the box, then the focus lent
// (a message box, a pop-up menu, F10's calculator, another program) and given back: the text is as
// typed and no box came; Tab out of the box runs the check as it always did.
#include "chart/ui/InserirConta.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "entries/Ficha.h"
#include "entries/ui/frmSituacaoLote.h"
#include "entries/ui/LanPadrao.h"
#include "maintenance/ui/frmCopiar.h"
#include "maintenance/ui/frmOrganizar.h"
#include "maintenance/ui/pcsAgrupar.h"
#include "maintenance/ui/pcsDeletar.h"
#include "maintenance/ui/pcsRelacionar.h"
#include "periodic/ui/frmReposicionar.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsLote995.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "periodic/ui/pcsResultados.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/DialogoConfiguraPagina.h"
#include "platform/workbook/ui/DialogoFonte.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "registry/ui/CadastroFma.h"
#include "registry/ui/CadastroSis.h"
#include "registry/ui/InserirCentro.h"
#include "registry/ui/frmCentro00.h"
#include "registry/ui/frmDiretivas.h"
#include "registry/ui/frmMascara.h"
#include "registry/ui/frmNaturezas.h"
#include "reports/Opcionais.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectLote.h"
#include "shell/ui/SelectPeriodo.h"
#include "shell/ui/SelectPrinter.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/frmProcurar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "shell/ui/MascaraBruvi.h"
#include "taxfiles/ui/FrmFCONT.h"
#include "taxfiles/ui/pcsMagnetico_ECF.h"
#include "taxfiles/ui/pcsMagnetico_RFB787.h"
#include "taxfiles/ui/pcsMagnetico_SRP58.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

// The line edit that holds a box's text.
QLineEdit* Linha(QWidget* caixa) {
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) return l;
    if (auto* c = qobject_cast<QComboBox*>(caixa)) return c->lineEdit();
    return caixa->findChild<QLineEdit*>();
}

// A window made, as the table holds it.
template <typename T>
QWidget* Janela(T* janela) {
    return janela;
}

// A window hidden and shown again by the window system, as it is minimised and restored (sent as
// the window system sends them: sendEvent would make them the program's).
void MinimizaERestaura(QWidget* janela) {
    QHideEvent minimizada;
    QSpontaneKeyEvent::setSpontaneous(&minimizada);
    qApp->notify(janela, &minimizada);
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    QShowEvent restaurada;
    QSpontaneKeyEvent::setSpontaneous(&restaurada);
    qApp->notify(janela, &restaurada);
    QApplication::setActiveWindow(janela);
    QApplication::processEvents();
}

// Another program takes the activation, and gives it back.
void OutroPrograma(QWidget* janela) {
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    QApplication::setActiveWindow(janela);
    QApplication::processEvents();
}

// A pop-up menu of `janela` opened over `caixa` and closed with Esc as a person does: Esc once the
// window system has shown the menu, and back once the menu is gone there too. An Esc sent before
// the window system's word of the show closes the menu first; that word, coming after, makes the
// closed menu the active window and takes the focus from the box for good.
QString MenuFechadoComEsc(QWidget* janela, QWidget* caixa) {
    QMenu menu(janela);
    menu.addAction(QStringLiteral("Copiar"));
    const auto mostrado = [&menu] { return menu.windowHandle() && menu.windowHandle()->isExposed(); };
    QTimer esc;
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, &menu, [&] {
        if (QApplication::activePopupWidget() != &menu || !mostrado()) return;
        esc.stop();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    esc.start();
    menu.exec(caixa->mapToGlobal(QPoint(4, 4)));
    if (!QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && !menu.isVisible() && !mostrado(); }))
        return QStringLiteral("o menu não se fechou");
    return {};
}

// The grid's cursor, as "row,column".
QString Cursor(const GradePlanilha* grade) {
    int linha = 0, coluna = 0;
    grade->GetActiveCell(linha, coluna);
    return QStringLiteral("%1,%2").arg(linha).arg(coluna);
}

// What the box reads after `tecla` is typed at the end of `antes`: what it holds cannot grow past
// its length.
QString Seguido(const QLineEdit* linha, const QString& antes, const QString& tecla) {
    return (antes + tecla).left(linha->maxLength());
}

}  // namespace

class TesteCaixaDeVolta : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<GradePlanilha> grade_;  // the grid the find windows search
    std::unique_ptr<Ficha> ficha_;          // the card the standard entries are opened from

    long semCentro_ = 0;  // a posted entry whose debit side is on "00.000" alone
    int calculadoras_ = 0;  // the times F10 showed the program's calculator
    planilha::ConfiguracaoImpressao impressao_;  // what the grid's page setup edits
    EscolhaFonte fonte_;                          // what the grid's font dialog edits

    Sessao& S() { return demo_->S(); }

    // A posted entry whose debit side has one split row on a real centre, that row moved to
    // "00.000" (the entry unposted and posted again around the change).
    long LancamentoSemCentro() {
        db::Tabela& c = *S().Fonte.TabCentrosLancamento;
        db::Tabela& l = *S().Fonte.TabLancamentos;
        std::map<long, std::vector<std::string>> debitos;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(campos::CentrosLan::Lado).ComoTexto() == "D")
                debitos[c.Campo(campos::CentrosLan::Lancamento).ComoLong()].push_back(
                    c.Campo(campos::CentrosLan::Centro).ComoTexto());
        for (const auto& [r, centros] : debitos) {
            if (centros.size() != 1 || centros[0] == "00.000") continue;
            l.Index("PrimaryKey");
            l.Seek("=", {db::Valor(r)});
            if (l.NoMatch() || l.Campo("Contabilizado").ComoTexto() != "S") continue;
            if (!ContabilizaLancamento(S(), false)) return 0;
            c.Index("PrimaryKey");
            c.Seek("=", {db::Valor(r), db::Valor("D"), db::Valor(centros[0])});
            if (c.NoMatch()) return 0;
            c.Edit();
            c.Define(campos::CentrosLan::Centro, db::Valor("00.000"));
            c.Update();
            l.Seek("=", {db::Valor(r)});
            return ContabilizaLancamento(S(), true) ? r : 0;
        }
        return 0;
    }

    // The keys typed after the focus came back: nothing was selected, and they go on after what
    // the box holds (a check of the box that ran meanwhile may have rewritten it).
    static QString ContinuaDepois(QWidget* caixa, const QString& tecla) {
        QLineEdit* linha = Linha(caixa);
        QApplication::processEvents();  // what the focus's arrival left for later
        if (linha->hasSelectedText()) return QStringLiteral("o texto \"%1\" ficou selecionado").arg(linha->selectedText());
        const QString antes = linha->text();
        if (linha->cursorPosition() != antes.size())
            return QStringLiteral("o cursor foi para %1 em \"%2\"").arg(linha->cursorPosition()).arg(antes);
        QTest::keyClicks(caixa, tecla);
        if (linha->text() != Seguido(linha, antes, tecla))
            return QStringLiteral("\"%1\" + \"%2\" virou \"%3\"").arg(antes, tecla, linha->text());
        return {};
    }

    struct Caso {
        const char* nome;
        std::function<QWidget*(Sessao&, GradePlanilha*)> abre;
        // the box, made ready to be typed into (an option chosen, a criterion ticked)
        std::function<QWidget*(QWidget*)> caixa;
        QString digitado;  // typed into the box first, over what it held
        QString tecla;     // typed after each road (none where the box's check would refuse any)
        int selecao = 0;   // the characters that entering the box selects; 0: all
    };

    // Every window whose boxes select their text as the person enters them: a box of each.
    std::vector<Caso> Casos() {
        const QString conta = QString::fromStdString(demo_->ContaDoPlano(""));
        return {
            {"apuração: histórico", [](Sessao& s, GradePlanilha*) { return Janela(new pcsApuracao(s)); },
             [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(3); }, "Venda", " 2"},
            {"provisão: histórico", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProvisaoI(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProvisaoI*>(j);
                 p->SelecionaNo("B");
                 return p->Conta(2);
             },
             "Provisao", " 2"},
            {"resultados: conta", [](Sessao& s, GradePlanilha*) { return Janela(new pcsResultados(s)); },
             // every text other than an account of the chart is cleared as the focus leaves
             [](QWidget* j) { return static_cast<pcsResultados*>(j)->Conta(); }, conta, ""},
            {"correção do patrimônio: histórico", [](Sessao& s, GradePlanilha*) { return Janela(new pcsPatrimonio(s)); },
             [](QWidget* j) { return static_cast<pcsPatrimonio*>(j)->Conta(4); }, "Correcao", " 2"},
            {"reposicionar: limite", [](Sessao& s, GradePlanilha*) { return Janela(new frmReposicionar(s)); },
             [](QWidget* j) { return static_cast<frmReposicionar*>(j)->Limite(); }, "12000", "0"},
            {"conversão por divisor: histórico", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMoedaFator(s)); },
             [](QWidget* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(3); }, "Conversao", " 2"},
            {"indicador D/C: período", [](Sessao& s, GradePlanilha*) { return Janela(new pcsIndicadorDC(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsIndicadorDC*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
                 return p->TextoPeriodo(0);
             },
             "05/04", "/"},
            {"contabilização: período", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProcessar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProcessar*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
                 return p->TextoPeriodo(0);
             },
             "05/04", "/"},
            {"contabilização: lote", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProcessar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProcessar*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(4), Qt::LeftButton);
                 return p->TextoLote(1);
             },
             "00", "1", 3},
            {"configurar página: margem", [](Sessao& s, GradePlanilha*) { return Janela(new SelectPrinter(s)); },
             [](QWidget* j) { return static_cast<SelectPrinter*>(j)->Margem(0); }, "2", "5"},
            {"localizar: palavra", [](Sessao& s, GradePlanilha* g) { return Janela(new frmLocalizar(s, g, 38)); },
             [](QWidget* j) { return static_cast<frmLocalizar*>(j)->CampoPalavra(); }, "Caixa", " g"},
            {"procurar: documento", [](Sessao& s, GradePlanilha* g) { return Janela(new frmProcurar(s, "SSSSS", 40, g)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmProcurar*>(j);
                 QCheckBox* m = p->Marca(Procurar::Documento);
                 m->setFocus();
                 QTest::keyClick(m, Qt::Key_Space);
                 return p->Campo(Procurar::Documento);
             },
             "D", "2"},
            {"seleção de período: período", [](Sessao& s, GradePlanilha*) { return Janela(new SelectPeriodo(s)); },
             [](QWidget* j) { return static_cast<SelectPeriodo*>(j)->CaixaPeriodo(); }, "04/", "2"},
            {"seleção de empresa: registro", [](Sessao& s, GradePlanilha*) { return Janela(new SelectEmpresa(s)); },
             [](QWidget* j) { return static_cast<SelectEmpresa*>(j)->CaixaCodigo(); }, "00", "1", 3},
            {"seleção de lote: registro", [](Sessao& s, GradePlanilha*) { return Janela(new SelectLote(s)); },
             [](QWidget* j) { return static_cast<SelectLote*>(j)->CaixaRegistro(); }, "00", "1", 3},
            {"ECF: nome do signatário", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMagnetico_ECF(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsMagnetico_ECF*>(j);
                 for (int k = 0; k < p->Abas()->count(); ++k)
                     if (p->Abas()->widget(k)->isAncestorOf(p->J930(0))) p->Abas()->setCurrentIndex(k);
                 return p->J930(0);
             },
             "MARIA", " SILVA"},
            {"FCONT: valor", [](Sessao& s, GradePlanilha*) { return Janela(new FrmFCONT(s)); },
             [](QWidget* j) { return static_cast<FrmFCONT*>(j)->M30(2); }, "1234,5", "0"},
            {"FCONT: arquivo", [](Sessao& s, GradePlanilha*) { return Janela(new FrmFCONT(s)); },
             [](QWidget* j) { return static_cast<FrmFCONT*>(j)->Nome(1); }, "fcont", "x"},
            {"centro 00.000: centro", [this](Sessao& s, GradePlanilha*) {
                 return Janela(new frmCentro00(s, {semCentro_}, [](size_t) {}));
             },
             [](QWidget* j) {
                 auto* p = static_cast<frmCentro00*>(j);
                 (void)QTest::qWaitFor([p] { return p->CaixaCentro(0)->isEnabled(); });
                 return p->CaixaCentro(0);
             },
             "10", "0"},
            // boxes that take their code (and select it) as the focus leaves them
            {"históricos: registro", [](Sessao& s, GradePlanilha*) {
                 s.ModoFormulario = 42;
                 s.AbertoParaEdicao = false;
                 s.AbertoParaImpressao = false;
                 return Janela(new CadastroSis(s));
             },
             [](QWidget* j) { return static_cast<CadastroSis*>(j)->CaixaRegistro(); }, "00", "1"},
            {"lançamentos padrão: registro", [this](Sessao& s, GradePlanilha*) {
                 // opened from a card, where the code is typed
                 s.AbertoParaImpressao = false;
                 s.RetornoSelecao.clear();
                 ficha_ = std::make_unique<Ficha>(s, 1, true);
                 return Janela(new LanPadrao(s, ficha_.get()));
             },
             [](QWidget* j) { return static_cast<LanPadrao*>(j)->Registro(); }, "00", "1"},
            {"inserir centro: código", [](Sessao& s, GradePlanilha*) { return Janela(new InserirCentro(s)); },
             [](QWidget* j) { return static_cast<InserirCentro*>(j)->Codigo(); }, "09", "."},
            {"inserir centro: descrição", [](Sessao& s, GradePlanilha*) { return Janela(new InserirCentro(s)); },
             [](QWidget* j) { return static_cast<InserirCentro*>(j)->Descricao(); }, "Vendas", " 2"},
            {"fórmulas: registro", [](Sessao& s, GradePlanilha*) { return Janela(new CadastroFma(s)); },
             [](QWidget* j) { return static_cast<CadastroFma*>(j)->CaixaRegistro(); }, "0", "0"},
            {"diretivas: linhas", [](Sessao& s, GradePlanilha*) { return Janela(new frmDiretivas(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmDiretivas*>(j);
                 QTest::keyClick(p, Qt::Key_R, Qt::AltModifier);  // "&Restrições"
                 return p->CaixaLinhas();
             },
             "1200", "0"},
            {"organizar: passo", [](Sessao& s, GradePlanilha*) { return Janela(new frmOrganizar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmOrganizar*>(j);
                 QTest::mouseClick(p->ssTabs(), Qt::LeftButton, {}, p->ssTabs()->tabRect(1).center());
                 return p->txtPasso();
             },
             "1", "0", 2},
            {"copiar: exercício", [](Sessao& s, GradePlanilha*) {
                 s.IndiceSelecao = 3;
                 return Janela(new frmCopiar(s));
             },
             [](QWidget* j) { return static_cast<frmCopiar*>(j)->txtPara(1); }, "20", "0"},
            {"eliminar: período", [](Sessao& s, GradePlanilha*) { return Janela(new pcsDeletar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsDeletar*>(j);
                 QTest::mouseClick(p->optOpcoes(5), Qt::LeftButton, {}, QPoint(8, p->optOpcoes(5)->height() / 2));
                 return p->txtPeriodo(1);
             },
             "05/04", "/"},
            {"relacionar centros: arquivo", [](Sessao& s, GradePlanilha*) { return Janela(new pcsRelacionar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsRelacionar*>(j);
                 QTest::mouseClick(p->optSelecao(2), Qt::LeftButton, {}, QPoint(8, p->optSelecao(2)->height() / 2));
                 return p->txtDados(13);
             },
             "centros", "x"},
            {"agrupar: empresa", [](Sessao& s, GradePlanilha*) { return Janela(new pcsAgrupar(s)); },
             [](QWidget* j) { return static_cast<pcsAgrupar*>(j)->txtAgrupar(); }, "2", "1"},
            {"opções do relatório: data inicial", [](Sessao& s, GradePlanilha*) {
                 s.ParametrosRelatorio.Relatorio = 112;
                 s.ParametrosRelatorio.Modo = 2;
                 return Janela(new prnOpcionais(s));
             },
             [](QWidget* j) { return static_cast<prnOpcionais*>(j)->Campo(CampoDataInicial); }, "05", "0"},
            {"inserir conta: descrição", [](Sessao& s, GradePlanilha*) {
                 return Janela(new InserirConta(s, [] { return 0L; }, [](long) {}));
             },
             [](QWidget* j) { return static_cast<InserirConta*>(j)->Descricao(); }, "Caixa", " 2"},
        };
    }

    // The text a box held before it was typed into: what its check gives back for a text it refuses.
    static inline const QString kComoEstava = QStringLiteral("<o texto que a caixa tinha>");

    // A box its window checks as the person leaves it.
    struct Saida {
        const char* nome;
        std::function<QWidget*(Sessao&, GradePlanilha*)> abre;
        // the box, made ready to be typed into
        std::function<QWidget*(QWidget*)> caixa;
        // typed into the box over what it held (empty: what it held deleted); a list box's item
        // chosen by the keys
        QString digitado;
        // what the box holds once its check ran, the box left by Tab (`kComoEstava`: the text it
        // held before it was typed into, given back)
        QString conferido;
        QStringList caixas = {};  // the boxes the check shows then, answered with Enter
        // what else the check changes (a label, the window's caption), and what it reads after
        std::function<QString(QWidget*)> estado = {};
        QString estadoConferido = {};
        QString mostrado = {};  // what the box shows once typed into, where not `digitado` (a spin box's unit)
    };

    std::vector<Saida> Saidas() {
        return {
            {"resultados: conta", [](Sessao& s, GradePlanilha*) { return Janela(new pcsResultados(s)); },
             [](QWidget* j) { return static_cast<pcsResultados*>(j)->Conta(); }, "9.9.9", "", {},
             [](QWidget* j) { return static_cast<pcsResultados*>(j)->Descricao()->text(); },
             "Conta Inexistente..."},
            {"apuração: conta", [](Sessao& s, GradePlanilha*) { return Janela(new pcsApuracao(s)); },
             [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(1); }, "9.9.9", "",
             {QStringLiteral("Conta não encontrada: 9.9.9")}},
            {"apuração: histórico", [](Sessao& s, GradePlanilha*) { return Janela(new pcsApuracao(s)); },
             [](QWidget* j) { return static_cast<pcsApuracao*>(j)->Texto(3); }, "", "Apuração do Resultado",
             {QStringLiteral("O histórico não pode ficar em branco.")}},
            {"provisão: conta", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProvisaoI(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProvisaoI*>(j);
                 p->SelecionaNo("B");
                 return p->Conta(1);
             },
             "9.9.9", "", {QStringLiteral("Conta não encontrada: 9.9.9")}},
            {"correção do patrimônio: conta", [](Sessao& s, GradePlanilha*) { return Janela(new pcsPatrimonio(s)); },
             [](QWidget* j) { return static_cast<pcsPatrimonio*>(j)->Conta(1); }, "9.9.9", "",
             {QStringLiteral("Conta não encontrada: 9.9.9")}},
            {"conversão por divisor: divisor", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMoedaFator(s)); },
             [](QWidget* j) { return static_cast<pcsMoedaFator*>(j)->Caixa(4); }, "2,5", "2,500000"},
            {"reposicionar: limite", [](Sessao& s, GradePlanilha*) { return Janela(new frmReposicionar(s)); },
             [](QWidget* j) { return static_cast<frmReposicionar*>(j)->Limite(); }, "12000", "12.000"},
            // a text refused gives back the one the box held as the person entered it, not one
            // noted again as the focus came back
            {"reposicionar: limite recusado", [](Sessao& s, GradePlanilha*) { return Janela(new frmReposicionar(s)); },
             [](QWidget* j) { return static_cast<frmReposicionar*>(j)->Limite(); }, "0", kComoEstava},
            {"indicador D/C: período", [](Sessao& s, GradePlanilha*) { return Janela(new pcsIndicadorDC(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsIndicadorDC*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
                 return p->TextoPeriodo(0);
             },
             "05/04", "05/04/2025"},
            {"indicador D/C: período de outro ano", [](Sessao& s, GradePlanilha*) { return Janela(new pcsIndicadorDC(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsIndicadorDC*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
                 return p->TextoPeriodo(0);
             },
             "05/04/24", kComoEstava, {QStringLiteral("A data deve estar dentro do ano ativo.")}},
            {"contabilização: período de outro ano", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProcessar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProcessar*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
                 return p->TextoPeriodo(0);
             },
             "05/04/24", kComoEstava, {QStringLiteral("A data deve estar dentro do ano ativo.")}},
            {"contabilização: lote recusado", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProcessar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProcessar*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(4), Qt::LeftButton);
                 return p->TextoLote(1);
             },
             "-5", kComoEstava},
            {"contabilização: lote", [](Sessao& s, GradePlanilha*) { return Janela(new pcsProcessar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsProcessar*>(j);
                 QTest::mouseClick(p->findChildren<QRadioButton*>().at(4), Qt::LeftButton);
                 return p->TextoLote(1);
             },
             "1", "001"},
            {"configurar página: margem", [](Sessao& s, GradePlanilha*) { return Janela(new SelectPrinter(s)); },
             [](QWidget* j) { return static_cast<SelectPrinter*>(j)->Margem(0); }, "2", "2,00"},
            {"configurar página: margem recusada", [](Sessao& s, GradePlanilha*) { return Janela(new SelectPrinter(s)); },
             [](QWidget* j) { return static_cast<SelectPrinter*>(j)->Margem(0); }, "x", kComoEstava},
            {"localizar: palavra", [](Sessao& s, GradePlanilha* g) { return Janela(new frmLocalizar(s, g, 38)); },
             [](QWidget* j) { return static_cast<frmLocalizar*>(j)->CampoPalavra(); }, "geral", "geral", {},
             [](QWidget* j) { return j->windowTitle(); }, "Localizar: geral = 1"},
            {"procurar: dia", [](Sessao& s, GradePlanilha* g) { return Janela(new frmProcurar(s, "SSSSS", 40, g)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmProcurar*>(j);
                 QCheckBox* m = p->Marca(Procurar::Dia);
                 m->setFocus();
                 QTest::keyClick(m, Qt::Key_Space);
                 return p->Campo(Procurar::Dia);
             },
             "5", "05"},
            {"seleção de período: período", [](Sessao& s, GradePlanilha*) { return Janela(new SelectPeriodo(s)); },
             [](QWidget* j) { return static_cast<SelectPeriodo*>(j)->CaixaPeriodo(); }, "04/", "04/2025"},
            {"seleção de empresa: registro", [](Sessao& s, GradePlanilha*) { return Janela(new SelectEmpresa(s)); },
             [](QWidget* j) { return static_cast<SelectEmpresa*>(j)->CaixaCodigo(); }, "9", "001",
             {QStringLiteral("Empresa não encontrada.")}},
            {"seleção de lote: registro", [](Sessao& s, GradePlanilha*) { return Janela(new SelectLote(s)); },
             [](QWidget* j) { return static_cast<SelectLote*>(j)->CaixaRegistro(); }, "1", "000"},
            {"históricos: registro", [](Sessao& s, GradePlanilha*) {
                 s.ModoFormulario = 42;
                 s.AbertoParaEdicao = false;
                 s.AbertoParaImpressao = false;
                 return Janela(new CadastroSis(s));
             },
             [](QWidget* j) { return static_cast<CadastroSis*>(j)->CaixaRegistro(); }, "5", "005"},
            {"fórmulas: registro", [](Sessao& s, GradePlanilha*) { return Janela(new CadastroFma(s)); },
             [](QWidget* j) { return static_cast<CadastroFma*>(j)->CaixaRegistro(); }, "5", "005"},
            {"centro 00.000: centro", [this](Sessao& s, GradePlanilha*) {
                 return Janela(new frmCentro00(s, {semCentro_}, [](size_t) {}));
             },
             [](QWidget* j) {
                 auto* p = static_cast<frmCentro00*>(j);
                 (void)QTest::qWaitFor([p] { return p->CaixaCentro(0)->isEnabled(); });
                 return p->CaixaCentro(0);
             },
             "10", "10.000"},
            {"lançamentos padrão: registro", [this](Sessao& s, GradePlanilha*) {
                 s.AbertoParaImpressao = false;
                 s.RetornoSelecao.clear();
                 ficha_ = std::make_unique<Ficha>(s, 1, true);
                 return Janela(new LanPadrao(s, ficha_.get()));
             },
             [](QWidget* j) { return static_cast<LanPadrao*>(j)->Registro(); }, "2", "002"},
            {"inserir centro: código", [](Sessao& s, GradePlanilha*) { return Janela(new InserirCentro(s)); },
             [](QWidget* j) { return static_cast<InserirCentro*>(j)->Codigo(); }, "9", "09", {},
             [](QWidget* j) { return static_cast<InserirCentro*>(j)->Tipo()->text(); }, "Título"},
            {"diretivas: linhas", [](Sessao& s, GradePlanilha*) { return Janela(new frmDiretivas(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmDiretivas*>(j);
                 QTest::keyClick(p, Qt::Key_R, Qt::AltModifier);  // "&Restrições"
                 return p->CaixaLinhas();
             },
             "12", "8.000"},
            {"diretivas: grupo", [](Sessao& s, GradePlanilha*) { return Janela(new frmDiretivas(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmDiretivas*>(j);
                 QTest::keyClick(p, Qt::Key_R, Qt::AltModifier);  // "&Restrições"
                 return p->CaixaGrupo(1);
             },
             "x", "1"},
            {"organizar: passo", [](Sessao& s, GradePlanilha*) { return Janela(new frmOrganizar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmOrganizar*>(j);
                 QTest::mouseClick(p->ssTabs(), Qt::LeftButton, {}, p->ssTabs()->tabRect(1).center());
                 return p->txtPasso();
             },
             "1", "01"},
            {"organizar: passo recusado", [](Sessao& s, GradePlanilha*) { return Janela(new frmOrganizar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<frmOrganizar*>(j);
                 QTest::mouseClick(p->ssTabs(), Qt::LeftButton, {}, p->ssTabs()->tabRect(1).center());
                 return p->txtPasso();
             },
             "99", kComoEstava},
            {"copiar: exercício", [](Sessao& s, GradePlanilha*) {
                 s.IndiceSelecao = 3;
                 return Janela(new frmCopiar(s));
             },
             [](QWidget* j) { return static_cast<frmCopiar*>(j)->txtPara(1); }, "20", "1920"},
            {"copiar: exercício recusado", [](Sessao& s, GradePlanilha*) {
                 s.IndiceSelecao = 3;
                 return Janela(new frmCopiar(s));
             },
             [](QWidget* j) { return static_cast<frmCopiar*>(j)->txtPara(1); }, "9999", kComoEstava},
            {"eliminar: período", [](Sessao& s, GradePlanilha*) { return Janela(new pcsDeletar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsDeletar*>(j);
                 QTest::mouseClick(p->optOpcoes(5), Qt::LeftButton, {}, QPoint(8, p->optOpcoes(5)->height() / 2));
                 return p->txtPeriodo(1);
             },
             "05/04", "05/04/2025"},
            {"eliminar: período de outro ano", [](Sessao& s, GradePlanilha*) { return Janela(new pcsDeletar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsDeletar*>(j);
                 QTest::mouseClick(p->optOpcoes(5), Qt::LeftButton, {}, QPoint(8, p->optOpcoes(5)->height() / 2));
                 return p->txtPeriodo(1);
             },
             "05/04/24", kComoEstava, {QStringLiteral("A data deve estar dentro do ano ativo.")}},
            {"relacionar centros: centro", [](Sessao& s, GradePlanilha*) { return Janela(new pcsRelacionar(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsRelacionar*>(j);
                 QTest::mouseClick(p->optSelecao(3), Qt::LeftButton, {}, QPoint(8, p->optSelecao(3)->height() / 2));
                 return p->txtDados(14);
             },
             "1", "01.000"},
            {"agrupar: empresa", [](Sessao& s, GradePlanilha*) { return Janela(new pcsAgrupar(s)); },
             [](QWidget* j) { return static_cast<pcsAgrupar*>(j)->txtAgrupar(); }, "0", ""},
            {"opções do relatório: data inicial", [](Sessao& s, GradePlanilha*) {
                 s.ParametrosRelatorio.Relatorio = 112;
                 s.ParametrosRelatorio.Modo = 2;
                 return Janela(new prnOpcionais(s));
             },
             [](QWidget* j) { return static_cast<prnOpcionais*>(j)->Campo(CampoDataInicial); }, "05", "05/04/2025"},
            {"inserir conta: conta", [](Sessao& s, GradePlanilha*) {
                 return Janela(new InserirConta(s, [] { return 0L; }, [](long) {}));
             },
             [](QWidget* j) { return static_cast<InserirConta*>(j)->Conta(); }, "9", "9", {},
             [](QWidget* j) { return static_cast<InserirConta*>(j)->Reduzido()->text(); }, "90000"},
            {"inserir conta: conta sem grupo", [](Sessao& s, GradePlanilha*) {
                 return Janela(new InserirConta(s, [] { return 0L; }, [](long) {}));
             },
             [](QWidget* j) { return static_cast<InserirConta*>(j)->Conta(); }, "x", kComoEstava},
            // the reduced code refused gives back the one noted as the person entered the box
            {"inserir conta: reduzido recusado", [](Sessao& s, GradePlanilha*) {
                 return Janela(new InserirConta(s, [] { return 0L; }, [](long) {}));
             },
             [](QWidget* j) { return static_cast<InserirConta*>(j)->Reduzido(); }, "x", kComoEstava},
            {"FCONT: valor", [](Sessao& s, GradePlanilha*) { return Janela(new FrmFCONT(s)); },
             [](QWidget* j) { return static_cast<FrmFCONT*>(j)->M30(2); }, "1234,5", "1.234,50"},
            {"FCONT: sinal", [](Sessao& s, GradePlanilha*) { return Janela(new FrmFCONT(s)); },
             [](QWidget* j) { return static_cast<FrmFCONT*>(j)->M30(3); }, "x", "C"},
            {"ECF: percentual", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMagnetico_ECF(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsMagnetico_ECF*>(j);
                 for (int k = 0; k < p->Abas()->count(); ++k)
                     if (p->Abas()->widget(k)->isAncestorOf(p->Texto(1))) p->Abas()->setCurrentIndex(k);
                 return p->Texto(1);
             },
             "abc", "00,00", {QStringLiteral("Valor inválido.")}},
            {"ECD: SCP", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMagnetico_RFB787(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsMagnetico_RFB787*>(j);
                 for (int k = 0; k < p->Abas()->count(); ++k)
                     if (p->Abas()->widget(k)->isAncestorOf(p->CSCP())) p->Abas()->setCurrentIndex(k);
                 return p->CSCP();
             },
             "abc", "ABC"},
            // the month list, left, names the files after the months chosen
            {"MANAD: mês inicial", [](Sessao& s, GradePlanilha*) { return Janela(new pcsMagnetico_SRP58(s)); },
             [](QWidget* j) {
                 auto* p = static_cast<pcsMagnetico_SRP58*>(j);
                 p->Nome(2)->setText(QStringLiteral("meu.txt"));
                 return p->Mes(1);
             },
             "Fevereiro", "Fevereiro", {},
             [](QWidget* j) { return QFileInfo(static_cast<pcsMagnetico_SRP58*>(j)->Nome(2)->text()).fileName(); },
             "Manad_LedraFolha_FevAbr2025.TXT"},
            // spin boxes: a value half typed becomes the one they held, or its full form, as they
            // are left
            {"configurar página da grade: margem", [this](Sessao&, GradePlanilha*) {
                 impressao_ = {};
                 return Janela(new DialogoConfiguraPagina(impressao_));
             },
             [](QWidget* j) { return static_cast<DialogoConfiguraPagina*>(j)->Margem(0); }, "2",
             QLocale().toString(2.0, 'f', 2) + QStringLiteral(" cm"), {}, {}, {}, QStringLiteral("2 cm")},
            {"fonte da grade: tamanho", [this](Sessao&, GradePlanilha*) {
                 fonte_ = {};
                 return Janela(new DialogoFonte(fonte_));
             },
             [](QWidget* j) { return static_cast<DialogoFonte*>(j)->Tamanho(); }, "12", QLocale().toString(12.0, 'f', 1)},
        };
    }

private slots:
    void initTestCase() {
        InstalaRegraDasTeclas();  // the program's rule of the keys: F10 among them
        demo_ = std::make_unique<teste::SessaoDemo>(4);
        grade_ = std::make_unique<GradePlanilha>();
        grade_->SS().SetMaxRow(10);
        grade_->SS().SetMaxCol(10);
        grade_->SS().SetTextRC(3, 2, "Caixa geral");
        semCentro_ = LancamentoSemCentro();
        QVERIFY(semCentro_ > 0);
        // The program's calculator: a window of the program over the box, shown modally and closed
        // with Esc as soon as it is up.
        ui::DefineCalculadora([this](QWidget* dono) {
            ++calculadoras_;
            QDialog calculadora(dono);
            calculadora.setWindowTitle(QStringLiteral("Calculadora"));
            QTimer::singleShot(20, &calculadora, [&calculadora] { QTest::keyClick(&calculadora, Qt::Key_Escape); });
            calculadora.exec();
        });
    }
    void cleanupTestCase() {
        ficha_.reset();
        grade_.reset();
        demo_.reset();
    }

    void FocoDeVoltaNaoSelecionaOQueFoiDigitado_data() {
        QTest::addColumn<int>("caso");
        const std::vector<Caso> casos = Casos();
        for (size_t i = 0; i < casos.size(); ++i) QTest::newRow(casos[i].nome) << static_cast<int>(i);
    }

    void FocoDeVoltaNaoSelecionaOQueFoiDigitado() {
        QFETCH(int, caso);
        const std::vector<Caso> casos = Casos();
        const Caso& c = casos[static_cast<size_t>(caso)];
        std::unique_ptr<QWidget> j(c.abre(S(), grade_.get()));
        teste::CaixasRespondidas caixas(S(), j.get());
        j->show();
        j->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(j.get()), c.nome);
        QWidget* caixa = c.caixa(j.get());
        QVERIFY2(caixa && caixa->isVisible() && caixa->isEnabled(), c.nome);
        QLineEdit* linha = Linha(caixa);

        // Typed into: a click, what the box held selected, and the text over it.
        QTest::mouseClick(linha, Qt::LeftButton);
        QTRY_VERIFY2(caixa->hasFocus(), c.nome);
        QApplication::processEvents();
        linha->selectAll();
        QTest::keyClicks(caixa, c.digitado);
        QVERIFY2(linha->text() == c.digitado, qPrintable(QStringLiteral("%1: digitado \"%2\"").arg(c.nome, linha->text())));

        // One of the program's boxes takes the focus and gives it back.
        S().Mensagens->MostraTextoFixo("Aviso");
        QVERIFY2(caixas.textos == QStringList{QStringLiteral("Aviso")},
                 qPrintable(QStringLiteral("%1: %2").arg(c.nome, caixas.textos.join(" | "))));
        QTRY_VERIFY2(caixa->hasFocus(), c.nome);
        QString falha = ContinuaDepois(caixa, c.tecla);
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, depois da caixa: %2").arg(c.nome, falha)));

        // A pop-up menu takes it and gives it back.
        falha = MenuFechadoComEsc(j.get(), caixa);
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.nome, falha)));
        QTRY_VERIFY2(caixa->hasFocus(), c.nome);
        falha = ContinuaDepois(caixa, c.tecla);
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, depois do menu: %2").arg(c.nome, falha)));
        // nothing the box held was refused on the way
        QVERIFY2(caixas.textos.size() == 1, qPrintable(QStringLiteral("%1: %2").arg(c.nome, caixas.textos.join(" | "))));

        // Into the box by Tab from the control before it (or Backtab from the one after it,
        // where the one before is a grid, whose Tab moves its cursor): the person enters the
        // box, its text selected.
        const auto vizinho = [caixa](bool anterior) {
            QWidget* w = caixa;
            do w = anterior ? w->previousInFocusChain() : w->nextInFocusChain();
            while (w != caixa && !((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()));
            return w;
        };
        for (bool anterior : {true, false}) {
            QWidget* de = vizinho(anterior);
            QVERIFY2(de != caixa, c.nome);
            de->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            de->setFocus(Qt::OtherFocusReason);  // wherever leaving the box sent the focus on
            QTRY_VERIFY2(de->hasFocus(), c.nome);
            QTest::keyClick(de, anterior ? Qt::Key_Tab : Qt::Key_Backtab);
            if (QTest::qWaitFor([caixa] { return caixa->hasFocus(); }, 200)) break;
        }
        QTRY_VERIFY2(caixa->hasFocus(), c.nome);
        QApplication::processEvents();
        const QString selecionado = c.selecao ? linha->text().left(c.selecao) : linha->text();
        QVERIFY2(!selecionado.isEmpty(), c.nome);
        QVERIFY2(linha->selectedText() == selecionado,
                 qPrintable(QStringLiteral("%1, Tab: selecionado \"%2\" de \"%3\"")
                                .arg(c.nome, linha->selectedText(), linha->text())));
        j->close();
    }

    // The cursor stays where the person left it, not only at the end: the closing window's
    // history typed, the cursor taken to its start, a box of the program answered, and the key
    // typed next goes in front (the box's check rewrote the same text meanwhile).
    void CursorFicaOndeEstava() {
        pcsApuracao j(S());
        teste::CaixasRespondidas caixas(S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QLineEdit* historico = j.Texto(3);
        QTest::keyClick(&j, Qt::Key_H, Qt::AltModifier);  // "&Histórico :"
        QTRY_VERIFY(historico->hasFocus());
        QApplication::processEvents();  // entering it selected its text
        QTest::keyClicks(historico, QStringLiteral("Venda"));
        QTest::keyClick(historico, Qt::Key_Home);
        S().Mensagens->MostraTextoFixo("Aviso");
        QTRY_VERIFY(historico->hasFocus());
        QApplication::processEvents();
        QTest::keyClicks(historico, QStringLiteral("A "));
        QCOMPARE(historico->text(), QStringLiteral("A Venda"));
    }

    // The FCONT window shows a value formatted and edits it plain: the focus only lent (a box of
    // the program) keeps it as typed, and the key typed next goes on after it; leaving the box
    // shows it formatted.
    void FcontGuardaOValorComOFocoEmprestado() {
        FrmFCONT j(S());
        teste::CaixasRespondidas caixas(S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QLineEdit* valor = j.M30(2);
        QTest::mouseClick(valor, Qt::LeftButton);
        QTRY_VERIFY(valor->hasFocus());
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("1234,5"));
        S().Mensagens->MostraTextoFixo("Aviso");
        QTRY_VERIFY(valor->hasFocus());
        QApplication::processEvents();
        QCOMPARE(valor->text(), QStringLiteral("1234,5"));
        QTest::keyClicks(valor, QStringLiteral("1"));
        QCOMPARE(valor->text(), QStringLiteral("1234,51"));
        QTest::keyClick(valor, Qt::Key_Tab);
        QCOMPARE(valor->text(), QStringLiteral("1.234,51"));
    }

    // The centre insertion puts the name first as it opens; shown again by the window system (a
    // restore after a minimise), it leaves the focus in the code being typed.
    void InserirCentroRestauradoGuardaOFoco() {
        InserirCentro j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTRY_VERIFY(j.Descricao()->hasFocus());
        QTest::mouseClick(j.Codigo(), Qt::LeftButton);
        QTRY_VERIFY(j.Codigo()->hasFocus());
        QApplication::processEvents();
        QTest::keyClicks(j.Codigo(), QStringLiteral("09"));
        QShowEvent restaurada;
        QSpontaneKeyEvent::setSpontaneous(&restaurada);
        qApp->notify(&j, &restaurada);  // as the window system sends it (sendEvent would make it the program's)
        QApplication::processEvents();
        QVERIFY(j.Codigo()->hasFocus());
        QTest::keyClicks(j.Codigo(), QStringLiteral(".1"));
        QCOMPARE(j.Codigo()->text(), QStringLiteral("09.1"));
    }

    // The find window's word is an editable combo box, which has the focus for its line edit:
    // leaving it by Tab searches the word typed (the window's caption counts the cells found),
    // and the box's text is selected as the person enters it again.
    void LocalizarProcuraAoSairDaPalavra() {
        frmLocalizar j(S(), grade_.get(), 38);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QComboBox* palavra = j.CampoPalavra();
        QTRY_VERIFY(palavra->hasFocus());
        QTest::keyClicks(palavra, QStringLiteral("geral"));
        QTest::keyClick(palavra, Qt::Key_Tab);
        QVERIFY(!palavra->hasFocus());
        QCOMPARE(j.windowTitle(), QStringLiteral("Localizar: geral = 1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(palavra->hasFocus());
        QApplication::processEvents();
        QCOMPARE(palavra->lineEdit()->selectedText(), QStringLiteral("geral"));
    }

    // The natures window puts its grid's cursor on the indicator column of its row at each
    // activation from one of the program's windows (a box answered); back from another program or
    // a restore, the cursor stays where the person left it.
    void NaturezasVoltamComoForamDeixadas() {
        S().ParametroForm = 2;
        S().ModoFormulario = 175;
        frmNaturezas j(S());
        teste::CaixasRespondidas caixas(S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        GradePlanilha* grade = j.Grade();
        QTRY_VERIFY(grade->Visao()->hasFocus());
        QTRY_COMPARE(Cursor(grade).section(',', 1), QStringLiteral("4"));
        grade->SetActiveCell(3, 2);  // the person moves to the account column
        OutroPrograma(&j);
        QApplication::processEvents();
        QCOMPARE(Cursor(grade), QStringLiteral("3,2"));
        MinimizaERestaura(&j);
        QApplication::processEvents();
        QCOMPARE(Cursor(grade), QStringLiteral("3,2"));
        S().Mensagens->MostraTextoFixo("Aviso");
        QCOMPARE(caixas.textos, QStringList{QStringLiteral("Aviso")});
        QTRY_COMPARE(Cursor(grade), QStringLiteral("3,4"));
    }

    // The masks window shows the stored masks again, its cursor on the first, at each activation
    // from one of the program's windows; back from another program or a restore, the cursor stays
    // where the person left it.
    void MascarasVoltamComoForamDeixadas() {
        frmMascara j(S());
        teste::CaixasRespondidas caixas(S(), &j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        GradePlanilha* grade = j.Grade();
        QTRY_COMPARE(Cursor(grade), QStringLiteral("1,2"));
        grade->SetActiveCell(5, 2);
        OutroPrograma(&j);
        QCOMPARE(Cursor(grade), QStringLiteral("5,2"));
        MinimizaERestaura(&j);
        QCOMPARE(Cursor(grade), QStringLiteral("5,2"));
        S().Mensagens->MostraTextoFixo("Aviso");
        QCOMPARE(caixas.textos, QStringList{QStringLiteral("Aviso")});
        QTRY_COMPARE(Cursor(grade), QStringLiteral("1,2"));
    }

    // The batch status window gives its close button the focus as it opens; restored, the focus
    // stays in the grid the person went to.
    void SituacaoDoLoteRestauradaGuardaOFoco() {
        frmSituacaoLote j(1, SituacaoLoteCalculada{});
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTRY_VERIFY(j.Fechar()->hasFocus());
        QTest::keyClick(j.Fechar(), Qt::Key_Tab);
        QTRY_VERIFY(j.Grade()->isAncestorOf(QApplication::focusWidget()));
        MinimizaERestaura(&j);
        QVERIFY(j.Grade()->isAncestorOf(QApplication::focusWidget()));
    }

    // The masked input box puts its cursor on the mask's first place as it opens; restored, the
    // cursor stays after what was typed.
    void MascaraDeEntradaRestauradaGuardaOCursor() {
        S().RetornoSelecao = "#.#.##.####";
        MascaraBruvi j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTRY_VERIFY(j.Caixa()->hasFocus());
        QTest::keyClicks(j.Caixa(), QStringLiteral("12"));
        const int cursor = j.Caixa()->cursorPosition();
        QVERIFY(cursor > 0);
        MinimizaERestaura(&j);
        QCOMPARE(j.Caixa()->cursorPosition(), cursor);
        QTest::keyClicks(j.Caixa(), QStringLiteral("34"));
        QCOMPARE(j.Caixa()->text(), QStringLiteral("1.2.34."));
    }

    // The batch 995 cover puts its grid's cursor on the day as it opens; restored, the cursor stays
    // on the row the person went to, and an edit open there keeps its text and takes the next keys.
    void CapaDoLote995RestauradaGuardaOCursor() {
        pcsLote995 j(S());
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        GradePlanilha* grade = j.Grade();
        QTRY_VERIFY(grade->Visao()->hasFocus());
        QCOMPARE(Cursor(grade), QStringLiteral("3,2"));
        QTest::keyClick(grade->Visao(), Qt::Key_Down);  // to the control value
        QCOMPARE(Cursor(grade), QStringLiteral("4,2"));
        MinimizaERestaura(&j);
        QCOMPARE(Cursor(grade), QStringLiteral("4,2"));
        QVERIFY(grade->Visao()->hasFocus());
        QTest::keyClick(grade->Visao(), Qt::Key_1);  // opens the cell's edit
        QTRY_VERIFY(grade->EditorAtivo());
        QTest::keyClick(grade->EditorAtivo(), Qt::Key_2);
        MinimizaERestaura(&j);
        QCOMPARE(Cursor(grade), QStringLiteral("4,2"));
        QVERIFY(grade->EditorAtivo());
        QCOMPARE(grade->EditorAtivo()->text(), QStringLiteral("12"));
    }

    void ConferenciaEsperaASaida_data() {
        QTest::addColumn<int>("caso");
        const std::vector<Saida> casos = Saidas();
        for (size_t i = 0; i < casos.size(); ++i) QTest::newRow(casos[i].nome) << static_cast<int>(i);
    }

    // Each road lends the focus and gives it back: the box holds what was typed, no box came, and
    // what else the check changes is as it was; then Tab leaves the box and its check runs.
    void ConferenciaEsperaASaida() {
        QFETCH(int, caso);
        const std::vector<Saida> casos = Saidas();
        const Saida& c = casos[static_cast<size_t>(caso)];
        std::unique_ptr<QWidget> j(c.abre(S(), grade_.get()));
        teste::CaixasRespondidas caixas(S(), j.get());
        j->show();
        j->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(j.get()), c.nome);
        QWidget* caixa = c.caixa(j.get());
        QVERIFY2(caixa && caixa->isVisible() && caixa->isEnabled(), c.nome);
        QLineEdit* linha = Linha(caixa);
        auto* lista = qobject_cast<QComboBox*>(caixa);
        const auto texto = [&] { return linha ? linha->text() : lista->currentText(); };
        const QString conferido = c.conferido == kComoEstava ? texto() : c.conferido;

        if (linha) {
            QTest::mouseClick(linha, Qt::LeftButton);
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            QApplication::processEvents();
            linha->selectAll();
            if (c.digitado.isEmpty()) QTest::keyClick(caixa, Qt::Key_Delete);
            else QTest::keyClicks(caixa, c.digitado.left(1));
        } else {
            caixa->setFocus(Qt::ShortcutFocusReason);  // by its label's access key
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
        }
        QTest::keyClicks(caixa, linha ? c.digitado.mid(1) : c.digitado.left(1));
        const QString mostrado = c.mostrado.isNull() ? c.digitado : c.mostrado;
        QVERIFY2(texto() == mostrado, qPrintable(QStringLiteral("%1: digitado \"%2\"").arg(c.nome, texto())));
        const QString estado = c.estado ? c.estado(j.get()) : QString();
        QStringList vistas;
        const auto confere = [&](const QString& caminho) -> QString {
            if (!QTest::qWaitFor([caixa] { return caixa->hasFocus(); }))
                return QStringLiteral("%1: a caixa não recebeu o foco de volta").arg(caminho);
            QApplication::processEvents();
            if (texto() != mostrado) return QStringLiteral("%1: \"%2\" virou \"%3\"").arg(caminho, mostrado, texto());
            if (caixas.textos != vistas)
                return QStringLiteral("%1: caixas %2").arg(caminho, caixas.textos.join(" | "));
            if (c.estado && c.estado(j.get()) != estado)
                return QStringLiteral("%1: \"%2\" virou \"%3\"").arg(caminho, estado, c.estado(j.get()));
            return {};
        };

        // One of the program's boxes.
        S().Mensagens->MostraTextoFixo("Aviso");
        vistas << QStringLiteral("Aviso");
        QString falha = confere(QStringLiteral("caixa"));
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(c.nome, falha)));

        // A pop-up menu, closed with Esc.
        falha = MenuFechadoComEsc(j.get(), caixa);
        if (falha.isEmpty()) falha = confere(QStringLiteral("menu"));
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(c.nome, falha)));

        // F10: the program's calculator, where the window has it, closed with Esc.
        const int calculadoras = calculadoras_;
        QTest::keyClick(caixa, Qt::Key_F10);
        if (calculadoras_ > calculadoras) {
            j->activateWindow();  // as the window system does once the calculator is gone
            QVERIFY2(QTest::qWaitForWindowActive(j.get()), c.nome);
            falha = confere(QStringLiteral("F10"));
            QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(c.nome, falha)));
        }

        // Another program, and back.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY2(!caixa->hasFocus(), c.nome);
        QApplication::processEvents();
        QApplication::setActiveWindow(j.get());
        falha = confere(QStringLiteral("outro programa"));
        QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(c.nome, falha)));

        // Tab: the person leaves the box, and its check runs as it always did (on the text the
        // person typed, the box's text as the person entered it the one given back).
        QTest::keyClick(caixa, Qt::Key_Tab);
        vistas << c.caixas;
        QTRY_VERIFY2(caixas.textos.size() >= vistas.size(), qPrintable(QStringLiteral("%1: caixas %2").arg(c.nome, caixas.textos.join(" | "))));
        QApplication::processEvents();
        QVERIFY2(caixas.textos == vistas, qPrintable(QStringLiteral("%1, Tab: caixas %2").arg(c.nome, caixas.textos.join(" | "))));
        QVERIFY2(texto() == conferido,
                 qPrintable(QStringLiteral("%1, Tab: \"%2\" virou \"%3\"").arg(c.nome, c.digitado, texto())));
        if (c.estado)
            QVERIFY2(c.estado(j.get()) == c.estadoConferido,
                     qPrintable(QStringLiteral("%1, Tab: \"%2\"").arg(c.nome, c.estado(j.get()))));
        j->close();
    }
};

QTEST_MAIN(TesteCaixaDeVolta)
#include "caixa_de_volta_test.moc"
