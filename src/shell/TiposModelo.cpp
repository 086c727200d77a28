/*
 * Maps command numbers to model kinds and answers questions about them from one constant table:
 * the title, the file extension, the window caption and the name of the built-in workbook. The
 * lookups go through Procura and give an empty or missing result for a command outside the table.
 * DefineFiltroModelo also fills in a file dialog request from the same row. ElementoPastaModelos
 * stands apart, with its own switch over the commands.
 */
#include "shell/TiposModelo.h"

#include "data/Arquivos.h"

namespace ledra {

namespace {

// The texts are string literals, so rows can be handed around by pointer without ownership.
struct DefTipo {
    int comando;
    const char* titulo;
    const char* extensao;
    const char* janela;   // caption stem of the window, "" when the command has no window here
    const char* interno;  // title of the built-in workbook
};

// Command numbers must stay unique, since Procura returns the first match. Titles and extensions
// need not be: 103 and 159 share both, so an extension alone does not identify a command. Each
// non-empty caption stem ends with an open bracket.
constexpr DefTipo kTipos[] = {
    {100, "Modelo Importação", "Ipt", "Modelo Importação - [", "Importar.Ipt"},
    {103, "Modelo Exportação", "Exp", "", ""},
    {111, "Modelo Diário", "Dia", "Diário - [", "Diario.Dia"},
    {112, "Modelo Razão", "Raz", "Razão - [", "Razao.Raz"},
    {113, "Modelo Livro Caixa", "Lcx", "Livro Caixa - [", "Livro.Lcx"},
    {114, "Modelo Extrato de Contas", "Ext", "Extrato de Contas - [", "Extrato.Ext"},
    {115, "Modelo Apuração do Lucro", "Lur", "Apuração do lucro ( Parte A) - [", "Lalur.Lur"},
    {116, "Modelo Balancete Periódico", "Blt", "Balancete Periódico - [", "Balancete.Bct"},
    {117, "Modelo Balanço Patrimonial", "Bal", "Balanço Patrimonial - [", "Balanco.Bal"},
    {118, "Modelo Lucros ou Prejuizos", "Lpr", "Lucros ou Prejuízos - [", "LucroPrejuizo.Lpr"},
    {119, "Modelo Resultado em Centros", "Rcc", "Resultado em Centro de Custo - [", "Resultado.Rcc"},
    {120, "Modelo Demonstrativo", "Dtt", "Modelo Demonstrativo - [", "Demonstra.Dtt"},
    {121, "Modelo Analítico", "Ana", "Analítico de lançamento - [", "Analitico.Ana"},
    {127, "Modelo Informe de Recolhimento", "Drf", "Informe de Recolhimento - [", "Dirf.Drf"},
    {128, "Modelo Razão em Centros", "Rzc", "Razão em centros - [", "RazaoCentro.Rzc"},
    {129, "Modelo Demonstrativo em Centros", "Dcc", "Demonstrativo em centros - [", "DemonstraCentro.Dcc"},
    {130, "Modelo Balancete em Centros", "Bcc", "Balancete em Centros de Custo - [", "BalanceteCentro.Bcc"},
    {131, "Modelo Gerencial", "Ger", "Relatório gerencial - [", "Gerencial.Ger"},
    {132, "Modelo Lançamentos em Centro", "Lct", "Lançamentos em Centro - [", "Lancamento.Lct"},
    {141, "Modelo Previsão em Centro", "Prv", "Previsto x Realizado em centros - [", "PrevistoCentro.Prv"},
    {152, "Modelo Coluna", "Col", "Modelo Coluna - [", "Coluna.Col"},
    {156, "Modelo Lista", "Lst", "Modelo Lista - [", "Lista.Lst"},
    {157, "Modelo Gráfico", "Cht", "", ""},
    {159, "Modelo Exportação", "Exp", "Modelo Exportação - [", "Exportar.Exp"},
};

// Returns nullptr for a command without a row, which each caller has to test.
const DefTipo* Procura(int comando) {
    for (const auto& t : kTipos)
        if (t.comando == comando) return &t;
    return nullptr;
}

}  // namespace

// No value means the command has no model kind; QuadroStatus::Constroi then lists no sibling files
// for it.
std::optional<TipoModelo> TipoModeloComando(int comando) {
    if (const DefTipo* t = Procura(comando)) return TipoModelo{t->titulo, t->extensao};
    return std::nullopt;
}

// Appends the kind's title to the caption already in the request, but replaces its filter and
// default extension. With "Salvar " as caption, command 111 and planilha set, the caption becomes
// "Salvar Modelo Diário" and the filter "Modelo Diário (*.Dia)|*.Dia|Planilha Excel
// (*.xlsx)|*.xlsx|". An unknown command leaves caption and extension as they were and returns an
// empty text.
std::string DefineFiltroModelo(int comando, bool planilha, bool texto, PedidoArquivo& pedido) {
    std::string titulo;
    if (const DefTipo* t = Procura(comando)) {
        titulo = t->titulo;
        pedido.titulo += titulo;
        pedido.filtro = titulo + " (*." + t->extensao + ")|*." + t->extensao + "|";
        pedido.extensaoPadrao = t->extensao;
    }
    // No title in the table contains "Salvar", so the caller's own caption decides whether the
    // extra formats are offered. The match is case-sensitive, and the caption must be set before
    // the call.
    if (pedido.titulo.find("Salvar") != std::string::npos) {
        if (planilha) pedido.filtro += "Planilha Excel (*.xlsx)|*.xlsx|";
        if (texto) pedido.filtro += "Arquivo Texto (*.Txt)|*.Txt|";
    }
    return titulo;
}

// Commands without a case of their own, including those missing from kTipos, get 9, so a new kind
// falls there unless it is added here.
int ElementoPastaModelos(int comando) {
    switch (comando) {
        case 152: return 3;
        case 129: return 4;
        case 116: case 117: return 5;
        case 112: case 114: return 6;
        case 118: case 131: return 7;
        case 100: case 159: return 8;
        default: return 9;
    }
}

// An empty text has two meanings: the command is unknown, or it has a row but no window, as with
// 103 and 157.
std::string TituloJanelaModelo(int comando) {
    const DefTipo* t = Procura(comando);
    return t ? t->janela : "";
}

// Commands 103 and 157 have no built-in workbook name and answer with an empty text, just like an
// unknown command.
std::string TituloModeloInterno(int comando) {
    const DefTipo* t = Procura(comando);
    return t ? t->interno : "";
}

}  // namespace ledra
