/*
 * Builds the import and export model windows on the shared report window. Each gets a tool layout
 * built once per kind, then its shell's hooks are filled with lambdas for starting and ending an
 * edit, double clicks, the delete key, its own tools and sheet changes. The hooks work on the
 * model's grid, whose sheet 1 holds the structure. A small shared flag carries a double click over
 * to the next edit start, and the export window also shares the lines of its last run between the
 * run, the text file and the tools that replace the model.
 */
#include "transfer/ui/JanelasTransferencia.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/JanelaRelatorio.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/CatalogoJanelas.h"
#include "transfer/EstruturaTransferencia.h"

namespace ledra::ui {

namespace {


LeiauteJanelaRelatorio Leiaute(const TipoJanelaRelatorio& tipo, const std::vector<DefFerramentaRelatorio>& proprias,
                               const std::vector<std::string>& ferramentasLinhas, bool exportacao) {
    LeiauteJanelaRelatorio l;
    l.ferramentas = FerramentasJanelaRelatorio(tipo, proprias);
    l.barraFerramentas = BarraFerramentasRelatorio();
    l.barraFormatacao = {"ID_02", "", "ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20", "", "ID_13", "ID_16", ""};
    l.barraFormatacao.insert(l.barraFormatacao.end(), ferramentasLinhas.begin(), ferramentasLinhas.end());
    l.barraFormatacao.insert(l.barraFormatacao.end(), {"", "ID_25"});
    if (exportacao) l.barraFormatacao.insert(l.barraFormatacao.end(), {"", "ID_27"});
    l.menuPopUp = MenuPopUpRelatorio();
    for (const char* menu : {"ID_mnuConstrução", "ID_mnuFormatação", "ID_mnuEdição", "ID_mnuLinhas"})
        l.submenus[menu] = SubmenuRelatorio(tipo, menu);
    return l;
}

// The window's own entry: the table's, with the tools of the model window.
TipoJanelaRelatorio MontaTipo(int id, LeiauteJanelaRelatorio& leiaute) {
    // Works on a copy, so the shared table keeps its own entry. The id must be in the table,
    // because the result is dereferenced at once.
    TipoJanelaRelatorio t = *TipoJanelaRelatorioDe(id);
    const bool exportacao = id == kJanelaExportacao;
    std::vector<DefFerramentaRelatorio> proprias{{"ID_25", "Remover relatório", "Excluir o relatório do modelo."}};
    if (exportacao) {
        proprias.push_back({"ID_27", "Tamanho do registro: Zero", "Tamanho total do registro"});
        proprias.push_back({"ID_28", "Páginas", "Seleciona páginas adicionais do modelo"});
        // The page number is a single digit at position 4 of the id, which is where the export
        // window's tool hook reads it back.
        for (int n = 1; n <= 9; ++n) proprias.push_back({"ID_P" + std::to_string(n), "Página " + std::to_string(n), ""});
        proprias.push_back({"ID_34", "Remover coluna", "Remover coluna"});
        proprias.push_back({"ID_35", "Inserir coluna", "Inserir colunas"});
    } else {
        proprias.push_back({"ID_34", "Remover Coluna", "Remover coluna"});
        proprias.push_back({"ID_35", "Inserir Coluna", "Inserir Coluna"});
    }
    const std::vector<std::string> linhas =
        exportacao ? std::vector<std::string>{"ID_28", "ID_34", "ID_35", "ID_30", "ID_31", "ID_32", "ID_33"}
                   : std::vector<std::string>{"ID_30", "ID_31", "ID_34", "ID_35", "ID_32", "ID_33"};
    leiaute = Leiaute(t, proprias, linhas, exportacao);
    // The type keeps a pointer to the caller's layout, which must stay at the same address for as
    // long as the type is used.
    t.leiaute = &leiaute;
    return t;
}

// Both types are built on the first call and last for the whole program, as do the layouts they
// point to; windows can therefore keep the address returned. Any id other than the export one
// gives the import type.
const TipoJanelaRelatorio& TipoTransferencia(int id) {
    static LeiauteJanelaRelatorio leiautes[2];
    static const TipoJanelaRelatorio importa = MontaTipo(kJanelaImportacao, leiautes[0]);
    static const TipoJanelaRelatorio exporta = MontaTipo(kJanelaExportacao, leiautes[1]);
    return id == kJanelaExportacao ? exporta : importa;
}

// The active cell of the structure sheet, or nothing while another sheet is shown.
bool CelulaEstrutura(JanelaModelo& modelo, int& linha, int& coluna) {
    if (modelo.PlanilhaAtual != 1) return false;
    modelo.Grade().GetActiveCell(linha, coluna);
    return linha >= 1 && coluna >= 1;
}

// The picker for whole columns: every code picked goes to its own column from the active one.
void InsereCodigos(Sessao& s, JanelaRelatorio& j, bool exportacao) {
    JanelaModelo& modelo = j.Modelo();
    int linha = 0, coluna = 0;
    // Import codes go only into the structure sheet; the export accepts the active cell of
    // whichever sheet is shown.
    if (!exportacao && !CelulaEstrutura(modelo, linha, coluna)) return;
    if (exportacao) modelo.Grade().GetActiveCell(linha, coluna);
    if (coluna < 1) return;
    s.CodigoParaImportacao = !exportacao;
    const std::string escolhido = j.SelecionaCodigo(j.Shell().Tipo().mascaraCodigos);
    // The flag lives in the session, so it is lowered as soon as the picker returns; a picker
    // opened later would otherwise still see it raised.
    s.CodigoParaImportacao = false;
    j.FocaGrade();
    if (escolhido.empty()) return;
    // The returned code only tells whether something was picked; the codes written come from the
    // session's selected items.
    AplicaCodigosModelo(modelo.Grade(), coluna, s.ItensSelecionados, exportacao);
    modelo.ModeloAlterado = true;
}

// What both windows share: the column tools, and a double click whose action is not an edit
// keeps the grid from opening its editor on the cell afterwards.
struct EstadoJanelaTransferencia {
    bool recusaEdicao = false;
};

void RecusaEdicaoSeguinte(JanelaRelatorio& j, const std::shared_ptr<EstadoJanelaTransferencia>& e) {
    e->recusaEdicao = true;
    // The zero timer lowers the flag once control is back in the event loop. Without it, a double
    // click after which the grid never asked to edit would refuse the next real edit. The window
    // is the timer's context, so closing it cancels the call.
    QTimer::singleShot(0, &j, [e] { e->recusaEdicao = false; });
}

// Reading the flag also lowers it, so one double click refuses at most one edit.
bool EdicaoRecusada(EstadoJanelaTransferencia& e) {
    const bool recusa = e.recusaEdicao;
    e.recusaEdicao = false;
    return recusa;
}

// "Inserir Coluna" leaves both sheets 60 columns wide, or wider when they held more: a model
// using its last columns loses none of them.
bool FerramentaColunas(Sessao& s, JanelaModelo& modelo, const std::string& id) {
    // False tells the caller that the tool belongs to someone else.
    if (id != "ID_34" && id != "ID_35") return false;
    const bool insere = id == "ID_35";
    planilha::Pasta& g = modelo.Grade();
    int colunas = 0;
    if (insere) {
        const planilha::Faixa f = g.GetSelection(0);
        // Selected columns 3 to 5 give a width of 3; bounds below 1 count as column 1, giving a
        // width of 1.
        const int largura = std::max(f.c2, 1) - std::max(f.c1, 1) + 1;
        // With 3 columns to insert, sheets 58 wide become 61, while sheets 50 wide reach 53 and
        // are raised to 60. The result is then capped at the grid's limit. A removal passes 0.
        colunas = std::max(kColunasEstruturaImportacao, std::max(g.MaxColS(1), g.MaxColS(2)) + largura);
        colunas = std::min(colunas, planilha::MaxColunas);
    }
    InsereRemoveColunas(s, g, insere, colunas);
    modelo.ModeloAlterado = true;
    return true;
}

// Returns null, creating nothing, when the user's access level for the window is 0; both callers
// pass that null on. The parent widget owns the window.
JanelaRelatorio* CriaJanela(Sessao& s, int id, QWidget* pai, std::shared_ptr<planilha::Pasta> interno,
                            JanelaRelatorio::Construtor construtor) {
    if (ShellRelatorio::NivelAcessoJanela(s, id) == 0) return nullptr;
    return new JanelaRelatorio(s, id, std::move(interno), std::move(construtor), pai, &TipoTransferencia(id));
}

}  // namespace

// The hooks hold the session and the model by reference: the model belongs to the window, but the
// session must outlive it.
QWidget* CriaModeloImporta(Sessao& s, int id, QWidget* pai) {
    JanelaRelatorio* j = CriaJanela(s, id, pai, ModeloInternoImportacao(), ExecutaImportacaoModelo);
    if (!j) return nullptr;
    ShellRelatorio& shell = j->Shell();
    JanelaModelo& modelo = j->Modelo();
    auto estado = std::make_shared<EstadoJanelaTransferencia>();
    shell.ModoExecucao = [&s, &modelo] { return ModoModeloTransferencia(s, modelo.Grade(), kJanelaImportacao); };
    shell.AoIniciarEdicao = [&modelo, estado](std::string& texto) {
        int r = 0, c = 0;
        // The flag is tested first, so it is used up even when the cell would be refused anyway.
        // Off the structure sheet no edit starts.
        return !EdicaoRecusada(*estado) && CelulaEstrutura(modelo, r, c) &&
               IniciaEdicaoImportacao(modelo.Grade(), r, c, texto);
    };
    shell.AoTerminarEdicao = [&s, &modelo](std::string& texto) {
        int r = 0, c = 0;
        // True lets the edit end: either another sheet is shown or the structure rules accepted
        // the text, which they may also rewrite.
        if (!CelulaEstrutura(modelo, r, c) || TerminaEdicaoImportacao(modelo.Grade(), r, c, texto)) return true;
        // a position that is no start from 1 to 999: said so; the cell keeps what it had and the
        // cursor stays on it
        if (r == 1 && s.Mensagens) s.Mensagens->MostraMensagem(85);
        return false;
    };
    shell.AoInserirCodigo = [&s, j] { InsereCodigos(s, *j, false); };
    shell.FerramentaPropria = [&s, &modelo](const std::string& id) { return FerramentaColunas(s, modelo, id); };
    shell.DuploClique = [&s, j, estado](long linha, long coluna) {
        JanelaModelo& m = j->Modelo();
        if (m.PlanilhaAtual != 1 || linha < 1 || coluna < 1) return;
        if (linha == 3 && m.NivelAcesso == 1) {
            InsereCodigos(s, *j, false);
            // Raised after the picker has closed: a zero timer started earlier could fire while
            // the picker is open and lower the flag too soon.
            RecusaEdicaoSeguinte(*j, estado);
        } else if (linha == 6) {
            // a toggle, not an edit: the model is not marked changed
            AlternaNaoArquivo(m.Grade(), static_cast<int>(coluna));
            RecusaEdicaoSeguinte(*j, estado);
        } else if (linha == 2 || linha == 4 || linha == 5) {
            j->AbreEdicao();
        }
    };
    shell.TeclaApagar = [&modelo] {
        if (modelo.PlanilhaAtual != 1) return;
        planilha::LimpaSelecaoPlanilha(modelo.Grade());
        modelo.ModeloAlterado = true;
    };
    shell.AposPressionarPlanilha = [&modelo](int n) {
        // Without access level 1 the column tools are left as they are; with it they are enabled
        // on the structure sheet alone.
        if (modelo.NivelAcesso != 1) return;
        modelo.HabilitaFerramenta("ID_34", n == 1);
        modelo.HabilitaFerramenta("ID_35", n == 1);
    };
    QObject::connect(j->Grade(), &GradePlanilha::SelChange, j, [&modelo] { AtualizaLegendaPaginas(modelo); });
    return j;
}

QWidget* CriaModeloExporta(Sessao& s, int id, QWidget* pai) {
    // the lines of the window's last run: the pages show ten pages of them, the text file all
    auto guardadas = std::make_shared<ArquivoExportacao>();
    JanelaRelatorio* j = CriaJanela(s, id, pai, ModeloInternoExportacao(),
                                    [guardadas](ShellRelatorio& sh, long& linhas) {
                                        ExecutaExportacaoModelo(sh, linhas, *guardadas);
                                    });
    if (!j) return nullptr;
    ShellRelatorio& shell = j->Shell();
    JanelaModelo& modelo = j->Modelo();
    auto estado = std::make_shared<EstadoJanelaTransferencia>();
    auto tamanho = [j] {
        // The caption of ID_27 serves as the display of the record size, so whatever may change
        // the structure calls this again.
        if (QAction* a = j->Ferramenta("ID_27"))
            a->setText(QString::fromStdString(TextoTamanhoRegistro(j->Modelo().Grade())));
    };
    // the pages shown: their tools, the caption and, on the structure, the record size
    auto mostra = [&modelo, tamanho] {
        AtualizaFerramentasPaginas(modelo);
        AtualizaLegendaPaginas(modelo);
        if (modelo.PlanilhaAtual == 1) tamanho();
    };
    shell.ModoExecucao = [&s, &modelo] { return ModoModeloTransferencia(s, modelo.Grade(), kJanelaExportacao); };
    // Unlike the import, an edit may start on any sheet; only a preceding double click refuses it.
    shell.AoIniciarEdicao = [estado](std::string&) { return !EdicaoRecusada(*estado); };
    shell.AoTerminarEdicao = [&modelo](std::string& texto) {
        int r = 0, c = 0;
        // The text may be adjusted on the structure sheet, but the edit is never refused.
        if (CelulaEstrutura(modelo, r, c)) TerminaEdicaoExportacao(r, texto);
        return true;
    };
    shell.AoInserirCodigo = [&s, j, tamanho] {
        InsereCodigos(s, *j, true);
        tamanho();
    };
    shell.FerramentaPropria = [&s, &modelo, guardadas, mostra](const std::string& id) {
        if (id == "ID_27") return true;  // its caption shows the record size
        if (id == "ID_28" || (id.size() == 5 && id.rfind("ID_P", 0) == 0)) {
            // ID_28 opens page 1; for the others the digit is taken from the id, so ID_P3 gives 3.
            MostraPaginaExportacao(modelo, id == "ID_28" ? 1 : id[4] - '0');
            return true;
        }
        // a new model, another model or the report removed: the kept lines are no longer shown
        bool feito = false;
        if (id == "ID_01") feito = NovoModelo(s, modelo, true);
        else if (id == "ID_15") feito = AbreSalvaModelo(s, modelo, true, true, false);
        else if (id == "ID_25") feito = RemoveRelatorio(s, modelo);
        else if (!FerramentaColunas(s, modelo, id)) return false;
        // The kept lines are dropped only when the command returned true; otherwise they still
        // belong to the model shown and stay available for the text file.
        if (feito) guardadas->Limpa();
        // Also reached after columns are inserted or removed, since that can change the record
        // size.
        mostra();
        return true;
    };
    shell.DuploClique = [&s, j, estado, tamanho](long linha, long coluna) {
        if (j->Modelo().NivelAcesso != 1 || linha < 1 || coluna < 1) return;
        InsereCodigos(s, *j, true);
        tamanho();
        // Follows the picker for the same reason as in the import window.
        RecusaEdicaoSeguinte(*j, estado);
    };
    shell.TeclaApagar = [&modelo, tamanho] {
        // Works on whichever sheet is shown, whereas the import window limits the key to the
        // structure.
        planilha::LimpaSelecaoPlanilha(modelo.Grade());
        modelo.ModeloAlterado = true;
        tamanho();
    };
    shell.AposPressionarPlanilha = [mostra](int) { mostra(); };
    // The same refresh runs on first activation, so tools, caption and record size are right
    // before any sheet is pressed.
    shell.DepoisPrimeiraAtivacao = mostra;
    shell.SalvaTextoDoRelatorio = true;
    // The text file is written from the lines kept by the last run, not from the pages on the
    // grid.
    modelo.GravaTexto = [&s, &modelo, guardadas](const std::string& caminho) {
        return GravaExportacaoModelo(s, modelo.Grade(), *guardadas, caminho);
    };

    // "Páginas": the button shows page 1, its arrow the menu of the pages
    auto* paginas = new QMenu(j);
    paginas->setObjectName("ID_mnuPaginas");
    for (int n = 1; n <= 9; ++n)
        if (QAction* a = j->Ferramenta("ID_P" + std::to_string(n))) paginas->addAction(a);
    if (QAction* a = j->Ferramenta("ID_28"))
        if (auto* b = qobject_cast<QToolButton*>(j->Barra(2)->widgetForAction(a))) {
            b->setMenu(paginas);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    GradePlanilha* grade = j->Grade();
    QObject::connect(grade, &GradePlanilha::SelChange, j, [&modelo, tamanho] {
        AtualizaLegendaPaginas(modelo);
        if (modelo.PlanilhaAtual == 1) tamanho();
    });
    // a width typed is counted once the grid has stored it
    QObject::connect(grade, &GradePlanilha::EndEditEvent, j, [j, tamanho](QString&, bool&) {
        QTimer::singleShot(0, j, tamanho);
    });
    return j;
}

void RegistraJanelasTransferencia(CatalogoJanelas& catalogo, Sessao& sessao) {
    // The factories copy this pointer and run whenever a window is opened, so the session must
    // outlive the catalogue's use of them.
    Sessao* s = &sessao;
    catalogo.RegistraJanela("ModeloImporta", [s](int id, QWidget* pai) { return CriaModeloImporta(*s, id, pai); });
    catalogo.RegistraJanela("ModeloExporta", [s](int id, QWidget* pai) { return CriaModeloExporta(*s, id, pai); });
}

}  // namespace ledra::ui
