/*
 * Builds the three model windows (list, column and statement) on one common report window, giving
 * each its layout of tools, its type record and its own behaviour. Each Cria function first checks
 * the access level, then creates the window with its workbook and type, and last hangs lambdas on
 * the window's shell for tools, editing, double clicks and sheet changes. Those lambdas run long
 * after the function has returned, so they work on the session, the window's shell and model, and
 * state kept in shared pointers. The column window hands the report builder to the constructor;
 * the other two pass none and generate from their own "ID_03" tool.
 */
#include "models/ui/JanelasModelo.h"

#include <memory>

#include "data/Arquivos.h"
#include "models/ApoioModelos.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/ModeloDemonstra.h"
#include "models/ModeloLista.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"
#include "registry/ui/CadastroCcu.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/SelectLote.h"

namespace ledra::ui {

namespace {

// The report windows' tools with a window's own texts put over them and its extra tools added.
std::vector<DefFerramentaRelatorio> Ferramentas(const std::vector<DefFerramentaRelatorio>& proprias) {
    return FerramentasJanelaRelatorio(TipoJanelaRelatorio{}, proprias);
}

// One list for the formatting submenu of all three layouts, so a tool added here shows up in each
// of them. The formatting bars are listed separately in each layout and do not follow it.
const std::vector<std::string> kFormatacao{"ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20",
                                           "",      "ID_23", "ID_24", "",      "ID_13", "ID_16"};

// Built on the first call and kept for the life of the program. It has to stay at one address,
// because the window type stores a pointer to it rather than a copy.
const LeiauteJanelaRelatorio& LeiauteColuna() {
    static const LeiauteJanelaRelatorio l = [] {
        LeiauteJanelaRelatorio l;
        l.ferramentas = Ferramentas({{"ID_08", "Célula", "Formato da célula"},
                                     {"ID_14", "Imprimir", "Imprimir Relatório"},
                                     {"ID_19", "Ordenar", "Ordenar o relatório de acordo com a coluna selecionada."},
                                     {"ID_23", "Localizar", "Localizar Texto"},
                                     {"ID_25", "Remover relatório", "Remove o relatório do modelo"},
                                     {"ID_31", "Inserir linha", "Inserir linha"},
                                     {"ID_34", "Remover coluna", "Remover Coluna"},
                                     {"ID_35", "Inserir coluna", "Inserir coluna"},
                                     {"ID_36", "Ocultar coluna", "Ocultar Coluna"},
                                     {"ID_37", "Exibir coluna", "Exibir Coluna"},
                                     {"ID_mnuColunas", "Colunas", ""}});
        l.barraFerramentas = {"ID_01", "ID_02", "ID_03", "", "ID_23", "ID_24", "", "ID_21", "ID_22", "", "ID_10",
                              "ID_11", "ID_12", "ID_14", "", "ID_Seleção", "ID_15", "ID_17", "ID_18"};
        l.barraFormatacao = {"ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20", "",      "ID_13",
                             "ID_16", "",      "ID_30", "ID_31", "ID_32", "ID_33", "",      "ID_34", "ID_35",
                             "ID_36", "ID_37", "",      "ID_25"};
        l.menuPopUp = {"ID_BarradeFerramenta", "ID_BarradeFormatação", "", "ID_mnuConstrução", "ID_mnuFormatação",
                       "ID_mnuEdição", "", "ID_mnuLinhas", "ID_mnuColunas", "", "ID_18"};
        // A default window type, needed only to ask SubmenuRelatorio for the standard editing and
        // row submenus, so these follow the report windows instead of being listed again here.
        TipoJanelaRelatorio base;
        l.submenus = {{"ID_mnuConstrução", {"ID_01", "ID_02", "ID_03", "ID_19"}},
                      {"ID_mnuFormatação", kFormatacao},
                      {"ID_mnuEdição", SubmenuRelatorio(base, "ID_mnuEdição")},
                      {"ID_mnuLinhas", SubmenuRelatorio(base, "ID_mnuLinhas")},
                      {"ID_mnuColunas", {"ID_34", "ID_35", "", "ID_36", "ID_37"}}};
        return l;
    }();
    return l;
}

const LeiauteJanelaRelatorio& LeiauteLista() {
    static const LeiauteJanelaRelatorio l = [] {
        LeiauteJanelaRelatorio l;
        l.ferramentas = Ferramentas({{"ID_02", "Códigos", "Selecionar código"},
                                     {"ID_04", "Banco de dados", "Selecionar banco de dados a ser listado"}});
        // The list window takes the report windows' standard toolbar unchanged; its own "ID_02"
        // and "ID_04" go at the head of the formatting bar below.
        l.barraFerramentas = BarraFerramentasRelatorio();
        l.barraFormatacao = {"ID_02", "ID_04", "",      "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_20", "",
                             "ID_13", "ID_16", "",      "ID_30", "ID_31", "ID_32", "ID_33", "",      "ID_25"};
        l.menuPopUp = {"ID_BarradeFerramenta", "ID_BarradeFormatação", "", "ID_mnuConstrução", "ID_mnuFormatação",
                       "ID_mnuEdição", "", "ID_18"};
        TipoJanelaRelatorio base;
        l.submenus = {{"ID_mnuConstrução", {"ID_01", "ID_03", "", "ID_02", "ID_04", "", "ID_25"}},
                      {"ID_mnuFormatação", kFormatacao},
                      {"ID_mnuEdição", SubmenuRelatorio(base, "ID_mnuEdição")}};
        return l;
    }();
    return l;
}

// Same construction as the other two layouts: a function static whose address the type record
// keeps. The column submenu here offers only hiding and showing.
const LeiauteJanelaRelatorio& LeiauteDemonstra() {
    static const LeiauteJanelaRelatorio l = [] {
        LeiauteJanelaRelatorio l;
        l.ferramentas = Ferramentas({{"ID_19", "Ordenar", ""},
                                     {"ID_25", "&Remover relatório", "Remover o relatório do modelo"},
                                     {"ID_26", "&Contas", "Inserir contas do plano."},
                                     {"ID_34", "Remover", "Remover Coluna"},
                                     {"ID_35", "Inserir", "Inserir Coluna"},
                                     {"ID_36", "Ocultar coluna", "Ocultar Coluna"},
                                     {"ID_37", "Exibir coluna", "Exibir Coluna"},
                                     {"ID_mnuColunas", "Colunas", ""}});
        l.barraFerramentas = {"ID_01", "ID_03", "ID_26", "", "ID_23", "ID_24", "", "ID_21", "ID_22", "", "ID_10",
                              "ID_11", "ID_12", "ID_14", "", "ID_Seleção", "ID_15", "ID_17", "ID_18"};
        l.barraFormatacao = {"ID_02", "",      "ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09",
                             "ID_20", "",      "ID_13", "ID_16", "",      "ID_30", "ID_31", "ID_32",
                             "ID_33", "",      "ID_36", "ID_37", "",      "ID_25"};
        l.menuPopUp = {"ID_BarradeFerramenta", "ID_BarradeFormatação", "", "ID_mnuConstrução", "ID_mnuFormatação",
                       "ID_mnuEdição", "", "ID_mnuLinhas", "ID_mnuColunas", "", "ID_18"};
        TipoJanelaRelatorio base;
        l.submenus = {{"ID_mnuConstrução", {"ID_01", "ID_02", "ID_03"}},
                      {"ID_mnuFormatação", kFormatacao},
                      {"ID_mnuEdição", SubmenuRelatorio(base, "ID_mnuEdição")},
                      {"ID_mnuLinhas", SubmenuRelatorio(base, "ID_mnuLinhas")},
                      {"ID_mnuColunas", {"ID_36", "ID_37"}}};
        return l;
    }();
    return l;
}

// Fills a type record. Only the address of the layout is stored, so `l` must outlive the record;
// the callers pass the function statics above, never a temporary.
TipoJanelaRelatorio Tipo(int id, const char* nome, int modo, const char* mascara, const LeiauteJanelaRelatorio& l) {
    TipoJanelaRelatorio t;
    t.id = id;
    t.nome = nome;
    t.modo = modo;
    t.mascaraCodigos = mascara;
    t.leiaute = &l;
    return t;
}

// The window receives a pointer to this record, so it is a static like the layout it points to.
// Building it calls LeiauteLista, which makes the order of first use irrelevant.
const TipoJanelaRelatorio& TipoLista() {
    static const TipoJanelaRelatorio t = Tipo(kComandoLista, "ModeloLista", 2, "", LeiauteLista());
    return t;
}
const TipoJanelaRelatorio& TipoColuna() {
    static const TipoJanelaRelatorio t = Tipo(kComandoColuna, "ModeloColuna", 0, "X--X-----", LeiauteColuna());
    return t;
}
const TipoJanelaRelatorio& TipoDemonstra() {
    static const TipoJanelaRelatorio t = Tipo(kComandoDemonstra, "ModeloDemonstra", 2, "--XX---XX", LeiauteDemonstra());
    return t;
}

// Starts from the empty "Lista.Lst" workbook and sets its size to the list's fixed rows and
// columns before any window sees it.
std::shared_ptr<planilha::Pasta> ModeloInternoLista() {
    auto p = PastaModeloVazia("Lista.Lst");
    p->SetMaxRow(kLinhasLista);
    p->SetMaxCol(kColunasLista);
    return p;
}

// The column tools shared by the column and statement models.
bool FerramentaColunas(Sessao& s, JanelaModelo& janela, const std::string& id, int colunasFixas) {
    if (id == "ID_34" || id == "ID_35") {
        // "ID_35" inserts and "ID_34" removes. The window's count of fixed columns is passed only
        // for an insertion; a removal passes 0.
        InsereRemoveColunas(s, janela.Grade(), id == "ID_35", id == "ID_35" ? colunasFixas : 0);
        return true;
    }
    if (id == "ID_36" || id == "ID_37") {
        OcultaExibeColunas(janela.Grade(), id == "ID_36");
        return true;
    }
    return id == "ID_19";  // "Ordenar" has no action
}

}  // namespace

QWidget* CriaModeloLista(Sessao& sessao, QWidget* pai) {
    // Without access no window is created and the result is null, so the caller must test it
    // before use.
    if (ShellRelatorio::NivelAcessoJanela(sessao, kComandoLista) == 0) return nullptr;
    auto* w = new JanelaRelatorio(sessao, kComandoLista, ModeloInternoLista(), nullptr, pai, &TipoLista());
    ShellRelatorio& sh = w->Shell();
    JanelaModelo& j = w->Modelo();
    // A pointer the hooks can capture by value. Capturing this local by reference would leave them
    // with a dangling reference once the function returns.
    Sessao* s = &sessao;
    // The kind of item listed, shared by the hooks below so that a change made through "ID_04" is
    // seen by "ID_02" and "ID_03". It starts at 1 and is read from the grid at the first
    // activation.
    auto tipo = std::make_shared<int>(1);
    j.CabecalhoLista = CabecalhoLista(1);
    sh.DepoisPrimeiraAtivacao = [&j, tipo] {
        *tipo = LeTipoLista(j.Grade());
        AtualizaTituloLista(j, *tipo);
    };
    sh.FerramentaPropria = [s, &j, tipo, w](const std::string& id) {
        if (id == "ID_02") {
            std::vector<std::string> escolhidos;
            // Both results are emptied first, so that a selection left by an earlier dialog cannot
            // be taken for this one's.
            s->RetornoSelecao.clear();
            s->ItensSelecionados.clear();
            if (*tipo == 1) {
                if (EscolheConta(*s, true, true, false, true, false, true)) escolhidos = s->ItensSelecionados;
            } else if (*tipo == 2) {
                if (!MostraSelectLote(*s, w).empty()) escolhidos = s->ItensSelecionados;
            } else {
                // This call's result is not used; a choice is recognised by RetornoSelecao no
                // longer being empty, which works only because it was cleared above.
                MostraCadastroCcu(*s, w);
                if (!s->RetornoSelecao.empty()) escolhidos = s->ItensSelecionados;
            }
            InsereItensLista(*s, j, *tipo, escolhidos);
            return true;
        }
        if (id == "ID_03") {
            GeraLista(*s, j, *tipo);
            return true;
        }
        if (id == "ID_04") {
            // Without a message service the answer is an empty text, which still goes through
            // EscolheTipoLista; the title is rewritten only when that function accepts the answer.
            const std::string resposta = s->Mensagens ? s->Mensagens->PedeTexto(1399, std::to_string(*tipo)) : "";
            if (EscolheTipoLista(resposta, *tipo)) AtualizaTituloLista(j, *tipo);
            return true;
        }
        if (id == "ID_17") {
            AbreSalvaModelo(*s, j, false, true, j.Grade().Sheet() == kFolhaRelatorio);
            return true;
        }
        return false;
    };
    sh.AoIniciarEdicao = [&j](std::string& texto) {
        // From the report sheet onwards the hook returns false and leaves the text alone; only the
        // sheets before it have their text prepared for editing.
        if (j.Grade().Sheet() >= kFolhaRelatorio) return false;
        texto = TextoInicioEdicaoLista(texto);
        return true;
    };
    sh.AoTerminarEdicao = [](std::string& texto) {
        texto = TextoFimEdicaoLista(texto);
        return true;
    };
    sh.DuploClique = [&sh](long linha, long coluna) {
        // Row 0 and column 0 are left out: a double click at (0, 3) does nothing, one at (1, 1)
        // opens the editor.
        if (linha >= 1 && coluna >= 1) sh.Acoes().AbreEdicao();
    };
    return w;
}

QWidget* CriaModeloColuna(Sessao& sessao, QWidget* pai) {
    if (ShellRelatorio::NivelAcessoJanela(sessao, kComandoColuna) == 0) return nullptr;
    // The builder gets the shell's ContinuaExecucao as a callback, so a long run can ask whether
    // to go on, and hands the row count back through `linhas`.
    auto construtor = [](ShellRelatorio& sh, long& linhas) {
        MontaRelatorioColuna(sh.S(), sh.Janela(), [&sh] { return sh.ContinuaExecucao(); }, linhas);
    };
    auto* w = new JanelaRelatorio(sessao, kComandoColuna, ModeloInternoColuna(), construtor, pai, &TipoColuna());
    ShellRelatorio& sh = w->Shell();
    JanelaModelo& j = w->Modelo();
    Sessao* s = &sessao;
    sh.ModoExecucao = [s, &j] { return ModoRelatorioColuna(*s, j); };
    // Shared by the "ID_02" tool and the double click on row 2. It acts only on the structure
    // sheet, and inserts only when the selector returned something, so a cancelled choice changes
    // no column.
    auto codigos = [s, &j, &sh] {
        if (j.Grade().Sheet() != kFolhaEstrutura) return;
        s->ItensSelecionados.clear();
        if (!sh.Acoes().SelecionaCodigo(TipoColuna().mascaraCodigos).empty())
            InsereCodigosColunas(*s, j, s->ItensSelecionados);
    };
    sh.FerramentaPropria = [s, &j, codigos](const std::string& id) {
        if (id == "ID_02") {
            codigos();
            return true;
        }
        if (id == "ID_17") {
            AbreSalvaModelo(*s, j, false, true, j.PlanilhaAtual > 1);
            return true;
        }
        return FerramentaColunas(*s, j, id, kColunasColuna);
    };
    sh.TrocaPlanilhaPropria = [s, &j, &sh](int n) {
        if (n == j.PlanilhaAtual) return;
        // The layout is taken from the sheet the grid has in front, not from PlanilhaAtual, so
        // this comes before anything else in the change.
        CopiaLeiautePlanilha(j.Grade(), j.Grade().Sheet(), n, true);
        // Set before ProcessaEventos, so that a hook run from there already reads the new number,
        // and a repeated request for the same sheet stops at the test above.
        j.PlanilhaAtual = n;
        sh.Acoes().FocaGrade();
        ProcessaEventos(*s);
        AtualizaFerramentasModelo(*s, j, n);
        sh.Acoes().LimpaAreaTransferencia();
    };
    sh.AoTerminarEdicao = [&j](std::string& texto) {
        int linha = 0, coluna = 0;
        j.Grade().GetActiveCell(linha, coluna);
        // Only row 3, the totals row, has its text converted; in other rows the text stays as
        // typed. The row comes from the active cell, since the hook receives only the text.
        if (linha == 3) texto = TextoTotalColuna(texto);
        return true;
    };
    sh.DuploClique = [&j, &sh, codigos](long linha, long coluna) {
        if (j.NivelAcesso > 1 || linha < 0 || coluna < 0) return;
        // Away from the structure sheet a double click in any row opens the editor. On it the row
        // decides: 1 opens the editor, 2 the code selector, 3 switches the column's total, and row
        // 0 or 4 does nothing.
        if (j.PlanilhaAtual != kFolhaEstrutura || linha == 1) sh.Acoes().AbreEdicao();
        else if (linha == 2) codigos();
        else if (linha == 3) AlternaTotalColuna(j, static_cast<int>(coluna));
    };
    return w;
}

QWidget* CriaModeloDemonstra(Sessao& sessao, QWidget* pai) {
    if (ShellRelatorio::NivelAcessoJanela(sessao, kComandoDemonstra) == 0) return nullptr;
    auto* w = new JanelaRelatorio(sessao, kComandoDemonstra, ModeloInternoDemonstra(), nullptr, pai, &TipoDemonstra());
    ShellRelatorio& sh = w->Shell();
    JanelaModelo& j = w->Modelo();
    Sessao* s = &sessao;
    // Kept by the tool hook that captures it, so the same state object serves every report
    // generated in this window.
    auto estado = std::make_shared<EstadoDemonstra>();
    // Hiding and showing columns stays enabled only at access level 1.
    if (j.NivelAcesso != 1)
        for (const char* id : {"ID_36", "ID_37"}) j.HabilitaFerramenta(id, false);
    sh.DepoisPrimeiraAtivacao = [&j] {
        // The structure's rows are restored only when the grid's stamp says it holds no report.
        // The tools are refreshed last, after the rows are in place.
        if (!LeCarimbo(j.Grade()).ComRelatorio()) RestauraLinhasEstrutura(j);
        if (j.Grade().MaxRow() == 3) j.HabilitaFerramenta("ID_02", false);
        AtualizaFerramentasEstrutura(j);
    };
    sh.FerramentaPropria = [s, &j, &sh, estado](const std::string& id) {
        if (id == "ID_01") {
            NovoModeloDemonstra(*s, j);
            return true;
        }
        if (id == "ID_03") {
            GeraRelatorioDemonstra(*s, j, *estado, [&sh] { sh.Acoes().MostraParametros(); },
                                   [&sh] { return sh.ContinuaExecucao(); });
            return true;
        }
        if (id == "ID_15") {
            // The result is not looked at, so the tools and the structure's rows are refreshed
            // after each call, whether or not a model was opened.
            AbreSalvaModelo(*s, j, true, true, false);
            AtualizaFerramentasEstrutura(j);
            RestauraLinhasEstrutura(j);
            return true;
        }
        if (id == "ID_26") {
            s->ItensSelecionados.clear();
            // The accounts are inserted only when the dialog reports a choice; the list was
            // emptied just before, so it holds nothing from an earlier selection.
            if (EscolheConta(*s, true, true, false, true, false, true)) InsereContasPlano(j, s->ItensSelecionados);
            return true;
        }
        return FerramentaColunas(*s, j, id, kColunasDemonstra);
    };
    sh.TrocaPlanilhaPropria = [s, &j](int n) { TrocaPlanilhaDemonstra(*s, j, n); };
    sh.DuploClique = [&j, &sh](long linha, long coluna) {
        // DuploCliqueEditaDemonstra decides by cell, and the editor opens only when it returns
        // true.
        if (DuploCliqueEditaDemonstra(j, linha, coluna)) sh.Acoes().AbreEdicao();
    };
    return w;
}

}  // namespace ledra::ui
