/*
 * Holds the main window's commands, menu layout and button bar as constant tables and answers
 * lookups on them. Four small helpers, one per way of opening, build the command rows, and a
 * compile-time check keeps these in number order for the binary search. The menu layout names
 * commands by id only; their captions are copied from the command table on the first request.
 * Lookup by tool id checks the form of the id, turns it into a number and continues as lookup by
 * number. Child window list entries come from the same table, apart from two number ranges handled
 * first.
 */
#include "shell/Comandos.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace ledra {
namespace {

using A = AcaoComando;
using T = TipoAbertura;

// Category names carry no "&", unlike the menu captions. The command rows use them, and so do the
// sub-menu entries of kFerramentasMenu.
constexpr const char* kSel = "Seleção";
constexpr const char* kEdi = "Edição";
constexpr const char* kPro = "Processo";
constexpr const char* kImp = "Impressão";
constexpr const char* kMod = "Modelos";
constexpr const char* kCfg = "Configuração";
constexpr const char* kFer = "Ferramentas";
constexpr const char* kAju = "Ajuda";
constexpr const char* kJan = "Janelas";

// A modal window, with the hand-over values it is shown with.
constexpr Comando M(int n, const char* id, const char* legenda, const char* categoria, const char* janela,
                    bool edicao = false, bool impressao = false, int indice = -1, int parametro = -1,
                    const char* retorno = nullptr) {
    // The values are matched to the fields of Comando by position, here and in the three helpers
    // below. Swapping two neighbouring fields of the same type in the struct would still compile
    // and fill them wrongly, so change all four helpers along with it.
    return {n, id, legenda, categoria, T::Modal, A::Janela, janela, Abridor::Nenhum, "", 0,
            edicao, impressao, indice, parametro, retorno, -1};
}
// A child window and its "Janelas" list entry.
constexpr Comando F(int n, const char* id, const char* legenda, const char* categoria, const char* janela,
                    Abridor abridor, const char* texto, int idLista) {
    // Child windows get no hand-over values: both flags stay false and the selection index and
    // form parameter stay at -1, which means not set.
    return {n, id, legenda, categoria, T::Filha, A::Janela, janela, abridor, texto, idLista,
            false, false, -1, -1, nullptr, -1};
}
// A window shown without blocking, owned by the main window.
constexpr Comando N(int n, const char* id, const char* legenda, const char* categoria, const char* janela,
                    A acao = A::Janela) {
    // The action is a parameter because the about box, 191, needs Sobre in place of the plain
    // Janela; the calendar and the calculator use the default.
    return {n, id, legenda, categoria, T::NaoBloqueante, acao, janela, Abridor::Nenhum, "", 0,
            false, false, -1, -1, nullptr, -1};
}
// A routine of the main window.
constexpr Comando R(int n, const char* id, const char* legenda, const char* categoria, A acao,
                    const char* janela = "", int arranjo = -1) {
    // A routine may still name a window: rows 1 to 3 carry the selection window their action works
    // with. The arrangement is given only by rows 194 to 197 and is -1 elsewhere.
    return {n, id, legenda, categoria, T::Rotina, acao, janela, Abridor::Nenhum, "", 0,
            false, false, -1, -1, nullptr, arranjo};
}

constexpr auto E = Abridor::Editor;
constexpr auto Rl = Abridor::Relatorio;

// Rows must stay in ascending number order, or the build stops at the check below the table.
// Several rows may share one window: CadastroSis serves 41 to 43 with the edit flag and 134 to 136
// with the print flag, so the window name alone does not identify a command. Numbers 48 and 179
// have no row because their ids belong to sub-menus. A new command also needs a line in kMenus to
// appear in a menu, and its number in kBarra to appear on the button bar.
constexpr Comando kComandos[] = {
    R(1, "ID_001", "&Empresa fonte de trabalho", kSel, A::TrocaEmpresa, "SelectEmpresa"),
    R(2, "ID_002", "&Período de lançamento", kSel, A::TrocaPeriodo, "SelectPeriodo"),
    R(3, "ID_003", "&Moeda de trabalho", kSel, A::TrocaMoeda, "SelectMoeda"),
    R(28, "ID_028", "&Fim de execução do sistema", kSel, A::FimExecucao),
    M(31, "ID_031", "&Empresa", kEdi, "CadastroEmp", true),
    F(33, "ID_033", "&Plano de contas", kEdi, "EditarPlano", E, "Plano de Contas", 533),
    F(37, "ID_037", "Partida &simples", kEdi, "EditarLance", E, "Lançamentos: Lote 000", 537),
    F(38, "ID_038", "&Capa de Lotes", kEdi, "EditarLote", E, "Capa de Lotes", 538),
    F(39, "ID_039", "&Rascunho", kEdi, "EditarRascunho", E, "Lançamentos Rascunho", 539),
    F(40, "ID_040", "&Mês ativo", kEdi, "EditarMes", E, "Lançamentos no Mês", 540),
    M(41, "ID_041", "&Mensagens", kEdi, "CadastroSis", true),
    M(42, "ID_042", "&Históricos", kEdi, "CadastroSis", true),
    M(43, "ID_043", "&Descrições", kEdi, "CadastroSis", true),
    M(45, "ID_045", "&CSLL", kEdi, "CadastroLur", true),
    M(46, "ID_046", "Lalur - Parte &B", kEdi, "CadastroLur", true),
    M(47, "ID_047", "Ce&ntros de custo", kEdi, "CadastroCcu", true),
    M(49, "ID_049", "&Fórmulas", kEdi, "CadastroFma", true),
    F(51, "ID_051", "&Apuração de resultado", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    F(52, "ID_052", "&Provisão de impostos", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    F(53, "ID_053", "&Correção do patrimônio", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    F(54, "ID_054", "Conversão monetária (por &fator)", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    F(55, "ID_055", "Conversão de moeda (por &tabela)", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    F(56, "ID_056", "&Lançamentos após apuração", kPro, "EditarPeriodicos", E, "Funções periódicas", 550),
    M(71, "ID_071", "Pr&ocessar lançamentos", kPro, "pcsProcessar", false, false, -1, 1),
    M(87, "ID_087", "Copiar &plano de contas", kFer, "frmCopiar", false, false, 3),
    M(91, "ID_091", "&Indicador: Débito = Crédito", kPro, "pcsIndicadorDC"),
    M(92, "ID_092", "&Transportar saldos", kFer, "frmCopiar", false, false, 1),
    M(93, "ID_093", "Copiar dados &básico", kFer, "frmCopiar", false, false, 2),
    M(94, "ID_094", "A&grupamento de empresa", kPro, "pcsAgrupar"),
    M(95, "ID_095", "&Relacionar centros de custo", kPro, "pcsRelacionar"),
    F(100, "ID_100", "&Importação de dados", kMod, "ModeloImporta", Rl, "Modelo importação", 600),
    M(104, "ID_104", "IN 86/2001 - Receita Fe&deral", kPro, "pcsMagnetico_SRF86"),
    M(105, "ID_105", "IN SRP 12/2006 - Pre&vidência", kPro, "pcsMagnetico_SRP58"),
    M(106, "ID_106", "IN 787/2007 - &Escrituração Digital", kPro, "pcsMagnetico_RFB787"),
    M(107, "ID_107", "Escrituração Contábil Fi&scal - ECF", kPro, "pcsMagnetico_ECF"),
    F(111, "ID_111", "&Diário", kImp, "prnDiario", Rl, "Diário", 611),
    F(112, "ID_112", "&Razão", kImp, "prnRazao", Rl, "Razão", 612),
    F(113, "ID_113", "&Livro caixa", kImp, "prnLivroCaixa", Rl, "Livro caixa", 613),
    F(114, "ID_114", "E&xtrato de contas", kImp, "prnExtrato", Rl, "Extrato de contas", 614),
    F(115, "ID_115", "L&ivro de apuração - LALUR", kImp, "prnLalur", Rl, "Lalur", 615),
    F(116, "ID_116", "Balancete periódic&o", kImp, "prnBalancete", Rl, "Balancete periódico", 616),
    F(117, "ID_117", "Balanço &patrimonial", kImp, "prnBalanco", Rl, "Balanço patrimonial", 617),
    F(118, "ID_118", "Lucros ou pre&juízos", kImp, "prnLucroPrejuizo", Rl, "Lucros x Prejuízos", 618),
    F(119, "ID_119", "R&esultados", kImp, "prnCcuResultado", Rl, "Resultado em centros", 619),
    F(120, "ID_120", "&Demonstrativo", kMod, "ModeloDemonstra", Rl, "Modelo demonstrativo", 620),
    F(121, "ID_121", "&Analítico de lançamento", kImp, "prnAnalitico", Rl, "Modelo analítico", 621),
    F(127, "ID_127", "In&forme de recolhimento", kImp, "prnCcuDirf", Rl, "Informe de recolhimento", 627),
    F(128, "ID_128", "Ra&zão", kImp, "prnCcuRazao", Rl, "Razão em centros", 628),
    F(129, "ID_129", "Demo&nstrativo", kImp, "prnCcuDemonstra", Rl, "Demonstrativo em centros", 629),
    F(130, "ID_130", "&Balancete", kImp, "prnCcuBalancete", Rl, "Balancete em centros", 630),
    F(131, "ID_131", "&Gerencial", kImp, "prnCcuGerencial", Rl, "Relatório gerencial", 631),
    F(132, "ID_132", "Lançamen&tos", kImp, "prnCcuLancamento", Rl, "Lançamentos em centros", 632),
    M(133, "ID_133", "&Capa de lote", kImp, "SelectLote", false, true),
    M(134, "ID_134", "&Mensagens", kImp, "CadastroSis", false, true),
    M(135, "ID_135", "&Históricos", kImp, "CadastroSis", false, true),
    M(136, "ID_136", "De&scrições", kImp, "CadastroSis", false, true),
    M(137, "ID_137", "Centros de c&usto", kImp, "CadastroCcu", false, true),
    M(138, "ID_138", "&Fórmulas", kImp, "CadastroFma", false, true),
    M(139, "ID_139", "&Lançamentos padrão", kImp, "LanPadrao", false, true),
    M(140, "ID_140", "Lalur - Parte &B", kImp, "CadastroLur", false, true),
    F(141, "ID_141", "Pre&visto x Realizado", kImp, "prnCcuPrevisao", Rl, "Previsão em centros", 641),
    M(142, "ID_142", "C&SLL", kImp, "CadastroLur", false, true),
    F(152, "ID_152", "&Coluna", kMod, "ModeloColuna", Rl, "Modelo coluna", 652),
    F(156, "ID_156", "&Listas de impressão", kMod, "ModeloLista", Rl, "Modelo lista", 656),
    F(157, "ID_157", "&Gráficos do plano", kMod, "ModeloGrafico", Rl, "Modelo gráfico", 657),
    F(159, "ID_159", "&Exportação de dados", kMod, "ModeloExporta", Rl, "Modelo exportação", 659),
    M(172, "ID_172", "&Opcionais do sistema", kCfg, "frmOpcionais"),
    M(173, "ID_173", "Natureza &MPS/SRP 58/2005", kCfg, "frmNaturezas", false, false, -1, 1),
    M(174, "ID_174", "&Diretivas e restrições", kCfg, "frmDiretivas"),
    M(175, "ID_175", "&Naturezas", kCfg, "frmNaturezas", false, false, -1, 2),
    M(176, "ID_176", "Demonstrativo do &resultado", kCfg, "frmDRE"),
    M(177, "ID_177", "Plano re&ferencial", kFer, "frmPLC787"),
    M(178, "ID_178", "&Participantes", kCfg, "CadastroPar"),
    F(181, "ID_181", "&Visualizador de texto", kFer, "verTextos", Abridor::VisualizadorTexto,
      "&Visualizar Arquivo Texto", 681),
    M(182, "ID_182", "&Diagnosticar", kFer, "frmDiagnostico"),
    N(183, "ID_183", "&Calendário permanente", kFer, "frmCalendario"),
    N(184, "ID_184", "Calculadora &RPN", kFer, "HP"),
    M(185, "ID_185", "&Quadro de status", kFer, "frmStatus"),
    M(186, "ID_186", "&Reposicionar Lançamentos", kFer, "frmReposicionar"),
    M(187, "ID_187", "&Seleção de códigos", kFer, "SelectCodigo", true, false, -1, -1, "---------"),
    M(188, "ID_188", "&Organizar", kFer, "frmOrganizar"),
    M(189, "ID_189", "&Eliminar registros", kFer, "pcsDeletar"),
    N(191, "ID_191", "&Bruvi", kAju, "frmAbout", A::Sobre),
    R(193, "ID_193", "&Ajuda - Índice", kAju, A::Ajuda),
    R(194, "ID_194", "&Vertical", kJan, A::Organiza, "", ArranjoVertical),
    R(195, "ID_195", "&Horizontal", kJan, A::Organiza, "", ArranjoHorizontal),
    R(196, "ID_196", "&Cascata", kJan, A::Organiza, "", ArranjoCascata),
    R(197, "ID_197", "Íc&ones", kJan, A::Organiza, "", ArranjoIcones),
    R(199, "ID_199", "Cor de Fundo Principal", kJan, A::CorFundo),
};

// Compares each row with the one before it, and ">=" refuses equal numbers as well as falling
// ones. The binary search in ProcuraComando(int) relies on this order: with a misplaced row it
// could miss a command that is in the table.
constexpr bool OrdenadosSemRepeticao() {
    for (std::size_t i = 1; i < std::size(kComandos); ++i)
        if (kComandos[i - 1].numero >= kComandos[i].numero) return false;
    return true;
}
static_assert(OrdenadosSemRepeticao(), "the command table must be sorted by number, without repeats");

// The nine menu headers have an empty category, while a sub-menu carries the category of the menu
// that holds it. The captions are written again in kMenus, so a changed one must be changed in
// both tables.
constexpr FerramentaMenu kFerramentasMenu[] = {
    {"ID_201", "&Seleção", ""},
    {"ID_202", "&Edição", ""},
    {"ID_203", "&Processo", ""},
    {"ID_204", "&Impressão", ""},
    {"ID_205", "&Modelos", ""},
    {"ID_206", "&Configuração", ""},
    {"ID_207", "&Ferramentas", ""},
    {"ID_208", "&Ajuda", ""},
    {"ID_mnuJanelas", "&Janelas", ""},
    {"ID_mnuLAN", "&Lançamentos", kEdi},
    {"ID_048", "&Dados básico do sistema", kEdi},
    {"ID_179", "&Manutenção de arquivos", kFer},
};

using TI = TipoItemMenu;
// Cab and Sub fix the level, 0 for a header and 1 for a sub-menu, so only separators and commands
// can be given another one.
constexpr ItemMenu Cab(const char* id, const char* legenda) { return {TI::Menu, 0, id, legenda}; }
constexpr ItemMenu Sub(const char* id, const char* legenda) { return {TI::SubMenu, 1, id, legenda}; }
constexpr ItemMenu Sep(int nivel = 1) { return {TI::Separador, nivel, "", ""}; }
// The command's own caption is filled from the table (ItensMenu keeps one copy of each text).
constexpr ItemMenu Cmd(const char* id, int nivel = 1) { return {TI::Comando, nivel, id, ""}; }

// Order and level alone express the nesting. A sub-menu runs until the level drops: after ID_049
// at level 2, the separator at level 1 ends "Dados básico do sistema", and ID_045 is back in the
// Edição menu. Forgetting the 2 on a sub-menu's command would therefore move it, and split the
// sub-menu. Display order is free of number order, as with 121 placed before 119.
constexpr ItemMenu kMenus[] = {
    Cab("ID_201", "&Seleção"),
    Cmd("ID_001"), Cmd("ID_002"), Cmd("ID_003"), Sep(), Cmd("ID_028"),

    Cab("ID_202", "&Edição"),
    Cmd("ID_031"), Cmd("ID_033"), Sep(),
    Sub("ID_mnuLAN", "&Lançamentos"),
    Cmd("ID_037", 2), Cmd("ID_038", 2), Cmd("ID_039", 2), Cmd("ID_040", 2),
    Sub("ID_048", "&Dados básico do sistema"),
    Cmd("ID_041", 2), Cmd("ID_042", 2), Cmd("ID_043", 2), Cmd("ID_049", 2),
    Sep(), Cmd("ID_045"), Cmd("ID_046"), Cmd("ID_047"),

    Cab("ID_203", "&Processo"),
    Cmd("ID_051"), Cmd("ID_052"), Cmd("ID_053"), Cmd("ID_054"), Cmd("ID_055"), Cmd("ID_056"), Sep(),
    Cmd("ID_071"), Cmd("ID_091"), Sep(),
    Cmd("ID_094"), Cmd("ID_095"), Sep(),
    Cmd("ID_104"), Cmd("ID_105"), Cmd("ID_106"), Cmd("ID_107"),

    Cab("ID_204", "&Impressão"),
    Cmd("ID_111"), Cmd("ID_112"), Cmd("ID_113"), Cmd("ID_114"), Cmd("ID_115"), Cmd("ID_116"),
    Cmd("ID_117"), Cmd("ID_118"), Cmd("ID_121"), Sep(),
    Cmd("ID_119"), Cmd("ID_127"), Cmd("ID_128"), Cmd("ID_129"), Cmd("ID_130"), Cmd("ID_131"),
    Cmd("ID_132"), Cmd("ID_141"), Sep(),
    Cmd("ID_133"), Cmd("ID_134"), Cmd("ID_135"), Cmd("ID_136"), Cmd("ID_137"), Cmd("ID_138"),
    Cmd("ID_139"), Cmd("ID_140"), Cmd("ID_142"),

    Cab("ID_205", "&Modelos"),
    Cmd("ID_120"), Cmd("ID_152"), Cmd("ID_156"), Cmd("ID_157"), Sep(), Cmd("ID_100"), Cmd("ID_159"),

    Cab("ID_206", "&Configuração"),
    Cmd("ID_172"), Cmd("ID_174"), Sep(), Cmd("ID_173"), Cmd("ID_175"), Cmd("ID_176"), Sep(), Cmd("ID_178"),

    Cab("ID_207", "&Ferramentas"),
    Cmd("ID_181"), Cmd("ID_183"), Cmd("ID_184"), Cmd("ID_185"), Cmd("ID_187"), Sep(),
    Cmd("ID_087"), Cmd("ID_092"), Cmd("ID_093"), Cmd("ID_177"), Sep(),
    Sub("ID_179", "&Manutenção de arquivos"),
    Cmd("ID_182", 2), Cmd("ID_186", 2), Cmd("ID_188", 2), Cmd("ID_189", 2),

    Cab("ID_208", "&Ajuda"),
    Cmd("ID_193"), Sep(), Cmd("ID_191"),

    Cab("ID_mnuJanelas", "&Janelas"),
    Cmd("ID_194"), Cmd("ID_195"), Cmd("ID_196"), Cmd("ID_197"), Sep(), Cmd("ID_199"),
};

// Works on a copy because kMenus is constant. Only pointers are copied; the captions are string
// literals that live as long as the program.
std::array<ItemMenu, std::size(kMenus)> MontaMenus() {
    std::array<ItemMenu, std::size(kMenus)> r{};
    for (std::size_t i = 0; i < std::size(kMenus); ++i) {
        r[i] = kMenus[i];
        // Headers and sub-menus keep the caption from the layout. A command id that the table does
        // not know would leave the caption empty, with no error.
        if (r[i].tipo == TI::Comando)
            if (const Comando* c = ProcuraComando(std::string_view(r[i].id))) r[i].legenda = c->legenda;
    }
    return r;
}

// These numbers are not checked against kComandos at compile time; one without a row there makes
// ProcuraComando return nullptr.
constexpr int kBarra[] = {1, 2, 28, 0, 31, 33, 37, 38, 39, 40, 0, 71, 157, 172, 0,
                          181, 183, 184, 185, 0, 191, 193, 199};

// Three digits is a minimum width, not a limit: 5 gives "005" and 1012 stays "1012". The buffer
// has room for any 32-bit int with its sign.
std::string Tres(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

}  // namespace

std::span<const Comando> Comandos() { return kComandos; }

const Comando* ProcuraComando(int numero) {
    // Finds the first row whose number is not below the one asked for. That may be a different
    // command: 44 stops at row 45, so equality is tested too. For 200 the search runs past the
    // last row, and the end must be tested before the row is read.
    auto it = std::lower_bound(std::begin(kComandos), std::end(kComandos), numero,
                               [](const Comando& c, int n) { return c.numero < n; });
    if (it == std::end(kComandos) || it->numero != numero) return nullptr;
    return &*it;
}

const Comando* ProcuraComando(std::string_view id) {
    // Only the command ids themselves: "ID_" and exactly three digits.
    if (id.size() != 6 || id.substr(0, 3) != "ID_") return nullptr;
    // NumeroComando stops quietly at the first character that is not a digit, so without this
    // check "ID_01a" would be read as 1 and find the company command. "ID_048" passes here and
    // still gives nullptr, since the table has no 48.
    for (char c : id.substr(3))
        if (c < '0' || c > '9') return nullptr;
    return ProcuraComando(static_cast<int>(NumeroComando(id)));
}

// Gives an id for numbers outside the command table too, such as batch windows. ProcuraComando
// refuses a four-digit one like "ID_1012" by its length, but NumeroComando reads it back as 1012.
std::string IdFerramenta(int numero) { return "ID_" + Tres(numero); }

long NumeroComando(std::string_view id) {
    // The first three characters are skipped without being compared with "ID_", so a caller that
    // needs a real command id must use ProcuraComando. A result of 0 means that no digits
    // followed.
    if (id.size() <= 3) return 0;
    long n = 0;
    for (char c : id.substr(3)) {
        if (c < '0' || c > '9') break;
        // At most 1000000 is in n before this step, so the result is at most 10000009 and fits a
        // 32-bit long as well as the int that ProcuraComando casts it to.
        n = n * 10 + (c - '0');
        if (n > 1000000) break;  // no id is that long; keeps the value in range
    }
    return n;
}

std::span<const ItemMenu> ItensMenu() {
    // Built once, on the first call, and kept until the program ends. The returned span points
    // into this array, so it must stay static: a plain local would leave the caller with a
    // dangling view.
    static const auto menus = MontaMenus();
    return menus;
}

std::span<const FerramentaMenu> FerramentasMenu() { return kFerramentasMenu; }

std::span<const int> BarraFerramentas() { return kBarra; }

EntradaLista EntradaListaJanela(int n) {
    // Batch windows have no row in the table, so they are answered before the lookup. The batch is
    // the number less 900: 905 gives "Lançamentos: Lote 005" with id 905, and 1899 gives batch
    // 999. 900 itself falls through and gets an empty entry.
    if (n > 900 && n <= 1899) return {"Lançamentos: Lote " + Tres(n - 900), n};
    // The periodic functions share one list entry. The range is needed for 50, which has no row;
    // 51 to 56 would get the same text and id from the table.
    if (n >= 50 && n <= 56) return {"Funções periódicas", 550};
    const Comando* c = ProcuraComando(n);
    // Modal windows, non-blocking windows and routines have no list entry, so 31 gives an empty
    // text and id 0, just like an unknown number.
    if (!c || c->abertura != TipoAbertura::Filha) return {};
    return {c->textoLista, c->idLista};
}

}  // namespace ledra
