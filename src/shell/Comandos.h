#pragma once
// The command table of the main window: every tool of its menus and button bar, as data.
//
// A command is a tool whose id is "ID_" followed by its number in three digits ("ID_001" to
// "ID_199"). The number is at the same time the position of the command's character in the
// user's rights text, the numeric id of the window it opens, the index of `LinhaPorFormulario`
// and of `ModeloPadraoUsuario`. Besides the commands the menus hold tools that are no commands:
// the nine menu headers ("ID_201" to "ID_208" and "ID_mnuJanelas") and the three sub-menus
// ("ID_048", "ID_179", "ID_mnuLAN"); a click on them dispatches nothing.
//
// The window layer builds its menus and its button bar from `ItensMenu()` and `BarraFerramentas()`
// and keys one action per `Comandos()` entry by `id`; the dispatcher (shell/Despachante.h) reads
// the same table to know what a number opens.
#include <span>
#include <string>
#include <string_view>

namespace ledra {

// How a command opens its window.
enum class TipoAbertura {
    Modal,         // shown modally with no owner; the dispatcher waits until it closes
    Filha,         // a child window of the main window (AbreEditor / AbreRelatorio / AbreVisualizadorTexto)
    NaoBloqueante, // shown without blocking, owned by the main window (calendar, calculator, about box)
    Rotina,        // no window of its own: a routine of the main window (see AcaoComando)
};

// What a command of kind Rotina, or a command with a special rule, does.
enum class AcaoComando {
    Janela,           // open the window of `janela` as `abertura` says
    TrocaEmpresa,     // SelecionaEmpresa (shell/TrocaSessao.h)
    TrocaPeriodo,     // SelecionaPeriodo
    TrocaMoeda,       // SelecionaMoeda
    FimExecucao,      // close the main window (question 1002, then the shutdown)
    Sobre,            // the about box; only the focus to its OK button when already open
    Ajuda,            // open the help file when it exists; otherwise say there is none (5350)
    Organiza,         // arrange the child windows (`arranjo`)
    CorFundo,         // the background colour dialog and "CorFundo.Txt"
};

// Arrangements of the child windows.
enum ArranjoJanelas : int { ArranjoCascata = 0, ArranjoHorizontal = 1, ArranjoVertical = 2, ArranjoIcones = 3 };

// Which child-window opener a command of kind Filha goes to.
enum class Abridor { Nenhum, Editor, Relatorio, VisualizadorTexto };

struct Comando {
    int numero;             // 1..199
    const char* id;         // "ID_001"
    const char* legenda;    // the menu caption, "&" before the accelerator
    const char* categoria;  // "Seleção", "Edição", ... (the tool's category)
    TipoAbertura abertura;
    AcaoComando acao;
    const char* janela;     // the window the command opens ("CadastroEmp", "prnDiario", ...), "" for none
    Abridor abridor;        // for child windows: which opener takes the number
    const char* textoLista; // the "Janelas" list text of the child window ("" when not listed)
    int idLista;            // the list id of the child window (500 + window id; 550 for 51..56; 0 none)
    // Hand-over values the dispatcher sets just before the window is shown.
    bool paraEdicao;        // AbertoParaEdicao = true
    bool paraImpressao;     // AbertoParaImpressao = true
    int indiceSelecao;      // IndiceSelecao (-1: not set)
    int parametroForm;      // ParametroForm (-1: not set)
    const char* retornoSelecao;  // RetornoSelecao (nullptr: not set)
    int arranjo;            // for AcaoComando::Organiza (-1 otherwise)
};

// Every command of the table, in number order.
std::span<const Comando> Comandos();
// The command of a number; nullptr for a number the table does not name.
const Comando* ProcuraComando(int numero);
// The command of a tool id ("ID_033"); nullptr for any other id.
const Comando* ProcuraComando(std::string_view id);

// The tool id of a number: "ID_" and the number in at least three digits (33 -> "ID_033",
// 905 -> "ID_905", 1012 -> "ID_1012").
std::string IdFerramenta(int numero);

// The number a tool id stands for: the value of the id from its fourth character on, leading
// digits only, as the dispatcher reads it ("ID_033" -> 33, "ID_905" -> 905, "ID_mnuLAN" -> 0,
// "" -> 0).
long NumeroComando(std::string_view id);

// ---- menus
// One line of the menu layout. The layout is a flat list in display order: a menu header starts
// a menu (nivel 0), its tools follow at nivel 1, a sub-menu header (nivel 1) is followed by its
// tools at nivel 2. A separator line has an empty id.
enum class TipoItemMenu { Menu, SubMenu, Comando, Separador };
struct ItemMenu {
    TipoItemMenu tipo;
    int nivel;           // 0 menu header, 1 inside a menu, 2 inside a sub-menu
    const char* id;      // "ID_201", "ID_048", "ID_033" ...; "" for a separator
    const char* legenda; // the caption ("" for a separator; a command's caption as in Comandos())
};
std::span<const ItemMenu> ItensMenu();

// The tools that are no commands: menu headers and sub-menus, with their captions.
struct FerramentaMenu {
    const char* id;
    const char* legenda;
    const char* categoria;
};
std::span<const FerramentaMenu> FerramentasMenu();

// The commands of the button bar "Ferramentas", in order (0 stands for a separator).
std::span<const int> BarraFerramentas();

// The fixed tools of the "Janelas" menu before the window list: 194, 195, 196, 197, a separator
// and 199; the list tools the window list adds come after them.
inline constexpr int kFerramentasFixasJanelas = 6;

// The list text and list id of a child window opened through AbreEditor(n) / AbreRelatorio(n):
// for n 33, 37..40, 50..56, 100..159 as listed, batch windows n > 900 ("Lançamentos: Lote 012",
// id n itself), 181 the text viewer ("&Visualizar Arquivo Texto", 681). Empty text and id 0 for
// an n that opens no listed window.
struct EntradaLista {
    std::string texto;
    int id = 0;
};
EntradaLista EntradaListaJanela(int n);

}  // namespace ledra
