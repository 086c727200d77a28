// The command table, the menus built from it, the period texts of the session key and the wait
// pop-up's texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/Aguarde.h"
#include "shell/BarraStatus.h"
#include "shell/Comandos.h"
#include "shell/PeriodoSessao.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {

// Every command the system has, by category.
const std::map<std::string, std::set<int>> kPorCategoria = {
    {"Seleção", {1, 2, 3, 28}},
    {"Edição", {31, 33, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 49}},
    {"Processo", {51, 52, 53, 54, 55, 56, 71, 91, 94, 95, 104, 105, 106, 107}},
    {"Impressão", {111, 112, 113, 114, 115, 116, 117, 118, 119, 121, 127, 128, 129, 130, 131, 132, 133, 134, 135,
                   136, 137, 138, 139, 140, 141, 142}},
    {"Modelos", {100, 120, 152, 156, 157, 159}},
    {"Configuração", {172, 173, 174, 175, 176, 178}},
    {"Ferramentas", {87, 92, 93, 177, 181, 182, 183, 184, 185, 186, 187, 188, 189}},
    {"Ajuda", {191, 193}},
    {"Janelas", {194, 195, 196, 197, 199}},
};

// Works in both directions: the loop fails for a listed number that the table lacks or files under
// another category, and the size comparison at the end fails when the table has a row that the
// list above lacks. A new command therefore needs an entry in both places.
TEST(Comandos, TableHoldsEveryCommandWithItsCategory) {
    std::set<int> todos;
    for (const auto& [categoria, numeros] : kPorCategoria)
        for (int n : numeros) {
            todos.insert(n);
            const Comando* c = ProcuraComando(n);
            ASSERT_NE(c, nullptr) << n;
            EXPECT_EQ(c->categoria, categoria) << n;
            EXPECT_EQ(c->id, IdFerramenta(n));
            // Compares addresses: the lookup by id must give the very row that the lookup by
            // number gave, not an equal copy.
            EXPECT_EQ(ProcuraComando(std::string_view(c->id)), c);
        }
    EXPECT_EQ(Comandos().size(), todos.size());
}

// Sample rows covering the four ways of opening used here. A Rotina command may have an empty
// window name, as 197 and 199 do, but it is never null, since EXPECT_STREQ tells the two apart.
TEST(Comandos, CaptionsAndWhatTheyOpen) {
    struct Caso {
        int n;
        const char* legenda;
        TipoAbertura abertura;
        const char* janela;
    } casos[] = {
        {1, "&Empresa fonte de trabalho", TipoAbertura::Rotina, "SelectEmpresa"},
        {31, "&Empresa", TipoAbertura::Modal, "CadastroEmp"},
        {33, "&Plano de contas", TipoAbertura::Filha, "EditarPlano"},
        {54, "Conversão monetária (por &fator)", TipoAbertura::Filha, "EditarPeriodicos"},
        {116, "Balancete periódic&o", TipoAbertura::Filha, "prnBalancete"},
        {142, "C&SLL", TipoAbertura::Modal, "CadastroLur"},
        {183, "&Calendário permanente", TipoAbertura::NaoBloqueante, "frmCalendario"},
        {191, "&Bruvi", TipoAbertura::NaoBloqueante, "frmAbout"},
        {197, "Íc&ones", TipoAbertura::Rotina, ""},
        {199, "Cor de Fundo Principal", TipoAbertura::Rotina, ""},
    };
    for (const Caso& c : casos) {
        const Comando* cmd = ProcuraComando(c.n);
        ASSERT_NE(cmd, nullptr);
        EXPECT_STREQ(cmd->legenda, c.legenda);
        EXPECT_EQ(cmd->abertura, c.abertura) << c.n;
        EXPECT_STREQ(cmd->janela, c.janela);
    }
    // The registries of the editing and printing menus, and the values others get.
    for (int n : {31, 41, 42, 43, 45, 46, 47, 49, 187}) EXPECT_TRUE(ProcuraComando(n)->paraEdicao) << n;
    for (int n : {133, 134, 135, 136, 137, 138, 139, 140, 142}) EXPECT_TRUE(ProcuraComando(n)->paraImpressao) << n;
    // 87 and 92 open the same window, frmCopiar, with a different index handed over, so swapping
    // these numbers would still open the right window but with the wrong value.
    EXPECT_EQ(ProcuraComando(87)->indiceSelecao, 3);
    EXPECT_EQ(ProcuraComando(92)->indiceSelecao, 1);
    EXPECT_EQ(ProcuraComando(93)->indiceSelecao, 2);
    EXPECT_EQ(ProcuraComando(71)->parametroForm, 1);
    EXPECT_EQ(ProcuraComando(173)->parametroForm, 1);
    EXPECT_EQ(ProcuraComando(175)->parametroForm, 2);
    EXPECT_STREQ(ProcuraComando(187)->retornoSelecao, "---------");
}

TEST(Comandos, MenusListEachCommandOnceUnderNineHeaders) {
    std::map<std::string, int> vezes;
    int cabecalhos = 0;
    std::string menuAtual;
    for (const ItemMenu& i : ItensMenu()) {
        if (i.tipo == TipoItemMenu::Menu) {
            ++cabecalhos;
            menuAtual = i.id;
        }
        if (i.tipo == TipoItemMenu::Comando) {
            // Counting by id lets two checks below share the work: the number of distinct ids must
            // equal the table's size, so no command is left out, and each count must be 1, so none
            // is listed twice.
            ++vezes[i.id];
            const Comando* c = ProcuraComando(std::string_view(i.id));
            ASSERT_NE(c, nullptr) << i.id;
            EXPECT_STREQ(i.legenda, c->legenda);
        }
    }
    EXPECT_EQ(cabecalhos, 9);
    EXPECT_EQ(vezes.size(), Comandos().size());
    for (const auto& [id, n] : vezes) EXPECT_EQ(n, 1) << id;
    // The "Janelas" menu ends with its six fixed tools.
    auto itens = ItensMenu();
    std::vector<std::string> fim;
    // Takes the tail of the list. The expected vector has six entries, so the constant must be 6;
    // the fifth is an item with an empty id between 197 and 199. The subtraction is unsigned and
    // needs a list at least that long.
    for (size_t k = itens.size() - kFerramentasFixasJanelas; k < itens.size(); ++k) fim.push_back(itens[k].id);
    EXPECT_EQ(fim, (std::vector<std::string>{"ID_194", "ID_195", "ID_196", "ID_197", "", "ID_199"}));
    // The button bar.
    std::set<int> barra;
    for (int n : BarraFerramentas())
        if (n) barra.insert(n);
    EXPECT_EQ(barra, (std::set<int>{1, 2, 28, 31, 33, 37, 38, 39, 40, 71, 157, 172, 181, 183, 184, 185, 191, 193,
                                    199}));
}

// Reading the number stops at the first character that is not a digit, so "ID_05x" gives 5, and an
// id with no digits after the prefix gives 0 instead of an error. Callers must therefore take 0 as
// "no number".
TEST(Comandos, NumbersOfToolIds) {
    struct Caso {
        const char* id;
        long n;
    } casos[] = {{"ID_033", 33}, {"ID_201", 201}, {"ID_905", 905}, {"ID_1012", 1012},
                 {"ID_mnuLAN", 0}, {"ID_mnuJanelas", 0}, {"ID_", 0}, {"", 0}, {"ID_05x", 5}};
    for (const Caso& c : casos) EXPECT_EQ(NumeroComando(c.id), c.n) << c.id;
    // The number is padded to three digits, so 5 becomes "ID_005" and 905 stays as it is.
    EXPECT_EQ(IdFerramenta(5), "ID_005");
    EXPECT_EQ(IdFerramenta(905), "ID_905");
}

// A listed window's id is mostly its command number plus 500: 33 gives 533 and 181 gives 681.
// Numbers 50 and 52 share one entry, 550. Batch windows keep their own number and show it less
// 900, so 912 reads "Lote 012". 31 and 900 have no entry, which is told by an empty text and id 0.
TEST(Comandos, WindowListEntries) {
    struct Caso {
        int n;
        const char* texto;
        int id;
    } casos[] = {{33, "Plano de Contas", 533},       {37, "Lançamentos: Lote 000", 537},
                 {52, "Funções periódicas", 550},    {50, "Funções periódicas", 550},
                 {905, "Lançamentos: Lote 005", 905}, {912, "Lançamentos: Lote 012", 912},
                 {118, "Lucros x Prejuízos", 618},   {100, "Modelo importação", 600},
                 {181, "&Visualizar Arquivo Texto", 681}, {31, "", 0}, {900, "", 0}};
    for (const Caso& c : casos) {
        const EntradaLista e = EntradaListaJanela(c.n);
        EXPECT_EQ(e.texto, c.texto) << c.n;
        EXPECT_EQ(e.id, c.id) << c.n;
    }
}

// The key is month, year and source in fixed places: "02/2024-007" gives month 2, year 2024 and
// source 7. The two February rows hold the leap-year rule, 29 days in 2024 and 28 in 2023, and the
// last day's text must follow the same count.
TEST(PeriodoSessao, KeyGivesThePeriodTexts) {
    struct Caso {
        const char* chave;
        int ano, mes, dias;
        const char *mmaaaa, *aaaamm, *primeiro, *ultimo;
        int fonte;
    } casos[] = {
        {"03/2024-007", 2024, 3, 31, "032024", "202403", "01/03/2024", "31/03/2024", 7},
        {"02/2024-007", 2024, 2, 29, "022024", "202402", "01/02/2024", "29/02/2024", 7},
        {"02/2023-120", 2023, 2, 28, "022023", "202302", "01/02/2023", "28/02/2023", 120},
        {"12/2012-999", 2012, 12, 31, "122012", "201212", "01/12/2012", "31/12/2012", 999},
    };
    for (const Caso& c : casos) {
        Sessao s;
        DerivaPeriodo(s, c.chave);
        // The first seven characters of the key are the period: "03/2024-007" gives "03/2024".
        EXPECT_EQ(s.PeriodoAtual, std::string(c.chave).substr(0, 7));
        EXPECT_EQ(s.AnoAtual, c.ano);
        EXPECT_EQ(s.MesAtual, c.mes);
        EXPECT_EQ(s.DiasMesAtual, c.dias);
        EXPECT_EQ(s.PeriodoMMAAAA, c.mmaaaa);
        EXPECT_EQ(s.PeriodoAAAAMM, c.aaaamm);
        EXPECT_EQ(s.PrimeiroDiaPeriodo, c.primeiro);
        EXPECT_EQ(s.UltimoDiaPeriodo, c.ultimo);
        EXPECT_EQ(FonteDaChave(c.chave), c.fonte);
    }
    // One key for each reason to refuse: month above 12, month 0, a month of one digit, source 0,
    // separators swapped, and nothing at all.
    for (const char* ruim : {"13/2024-007", "00/2024-007", "3/2024-007", "03/2024-000", "03-2024/007", ""}) {
        Sessao s;
        EXPECT_FALSE(ChaveSessaoValida(ruim)) << ruim;
        EXPECT_THROW(DerivaPeriodo(s, ruim), std::invalid_argument) << ruim;
        // The refusal must come before the year is stored, so the session still has its initial 0.
        EXPECT_EQ(s.AnoAtual, 0);
    }
}

TEST(BarraStatus, FivePanels) {
    Sessao s;
    s.FonteAtual = 7;
    s.NomeEmpresa = "Sete";
    s.NomeUsuario = "Ana";
    s.MoedaAtual = 0;
    s.TextosMoeda[0] = "R$";
    s.PeriodoAtual = "03/2024";
    // The source is padded to three digits, so 7 reads "Fonte007", and the currency panel joins
    // the slot number with the text of that same slot.
    EXPECT_EQ(PaineisBarraStatus(s), (std::array<std::string, 5>{"Fonte007", "Sete", "Ana", "Moeda 0 : R$", "03/2024"}));
}

TEST(BarraStatus, APreferenceFileThatCannotBeSavedIsReportedAndTheRunGoesOn) {
    teste::RaizTemporaria raiz;
    // Without this folder the preference file cannot be created, which makes the first save below
    // fail.
    std::filesystem::remove_all(raiz.Raiz() / "Usuarios");
    Sessao s;
    raiz.Prepara(s);
    RegistroErrosMemoria erros;
    s.Erros = &erros;
    s.CodigoUsuario = "TEST";
    s.PreferenciasUsuario[1] = "03/2024-007";
    EXPECT_NO_THROW(AtualizaBarraStatus(s));
    EXPECT_EQ(erros.registros.size(), 1u);
    std::filesystem::create_directory(raiz.Raiz() / "Usuarios");
    AtualizaBarraStatus(s);
    // Still 1: the second save works because the folder is back, and a save that works adds no
    // record.
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(raiz.Raiz() / "Usuarios" / "LedraT.EST"));
}

// The box says in Portuguese why the preferences could not be saved and where; the system's own
// words come only after that, between parentheses.
TEST(BarraStatus, APreferenceFileThatCannotBeSavedIsToldInPortuguese) {
    struct Caso {
        const char* nome;
        bool pastaUsuarios;
        bool pastaNoLugar;
        std::string motivo;
    };
    // The words in parentheses are the C library's own for a missing path and for a directory, so
    // these rows hold on a platform that words them this way.
    const Caso casos[] = {
        {"a pasta dos usuários falta", false, false, "o arquivo ou a pasta não existe (No such file or directory)"},
        {"uma pasta no lugar do arquivo", true, true, "o caminho é o de uma pasta (Is a directory)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::RaizTemporaria raiz;
        const std::filesystem::path usuarios = raiz.Raiz() / "Usuarios";
        std::filesystem::remove_all(usuarios);
        if (c.pastaUsuarios) std::filesystem::create_directory(usuarios);
        // create_directory makes only the last level, so `pastaNoLugar` needs `pastaUsuarios` to
        // be true as well. A folder with the file's name makes opening it for writing fail.
        if (c.pastaNoLugar) std::filesystem::create_directory(usuarios / "LedraT.EST");
        Sessao s;
        raiz.Prepara(s);
        RegistroErrosMemoria erros;
        s.Erros = &erros;
        s.CodigoUsuario = "TEST";
        AtualizaBarraStatus(s);
        // ASSERT, not EXPECT: the next check reads element 0, which must exist.
        ASSERT_EQ(erros.registros.size(), 1u);
        EXPECT_EQ(erros.registros[0].descricao, "Preferências do usuário: Não foi possível gravar o arquivo " +
                                                    (usuarios / "LedraT.EST").string() + ": " + c.motivo);
    }
}

// The wait pop-up: texts by kind, one pop-up at a time, kind 0 closes it.
class AguardeFalso : public JanelaAguarde {
public:
    explicit AguardeFalso(Sessao& s) : s_(s) {}
    void Abre(const TextosAguarde& t) override {
        ++aberturas;
        // Counted before this check, so a refused second opening still raises `aberturas`. The
        // ASSERT leaves only Abre, and the test itself runs on.
        ASSERT_FALSE(aberto) << "two pop-ups at once";
        aberto = true;
        ultimo = t;
    }
    void Fecha() override {
        aberto = false;
        // The window clears the session's flag when it closes, while Abre does not set it: a true
        // AguardeAberto in a test was set by the code that called Abre.
        s_.AguardeAberto = false;
    }
    bool aberto = false;
    int aberturas = 0;
    TextosAguarde ultimo;

private:
    Sessao& s_;
};

// Kind 8 puts "=> " before the caller's text. Kind 9 takes that text as the title, or
// "Imprimindo..." when it is empty, and is the one kind here that can be cancelled. Kind 7 keeps
// the previous second line, but not the previous title, footer or cancel flag, as the "x", "y" and
// true passed in show.
TEST(Aguarde, TextsByKind) {
    const std::string fim = "( Aguarde o final do processo )";
    struct Caso {
        int tipo;
        const char* texto;
        const char *titulo, *linha;
        std::string rodape;
        bool cancelar;
    } casos[] = {
        {1, "", "Processando...", "=> Importando Dados", fim, false},
        {3, "", "Processando...", "=> Montando Relatório", fim, false},
        {5, "", "Processando...", "=> Gerando Arquivo Xls", fim, false},
        {6, "", "Processando...", "=> Gerando Arquivo Txt", fim, false},
        {8, "Lendo Arquivo Texto...", "Processando...", "=> Lendo Arquivo Texto...", fim, false},
        {9, "", "Imprimindo...", "=> Emitindo Páginas do Relatório", "( Aguarde o final do processo, ou cancele )", true},
        {9, "Diário", "Diário", "=> Emitindo Páginas do Relatório", "( Aguarde o final do processo, ou cancele )", true},
        {7, "", "Processando...", "linha anterior", fim, false},
    };
    for (const Caso& c : casos) {
        const TextosAguarde t = TextosDoAguarde(c.tipo, c.texto, {"x", "linha anterior", "y", true});
        EXPECT_EQ(t.titulo, c.titulo) << c.tipo;
        EXPECT_EQ(t.subtitulo, c.linha) << c.tipo;
        EXPECT_EQ(t.rodape, c.rodape) << c.tipo;
        EXPECT_EQ(t.cancelar, c.cancelar) << c.tipo;
    }
}

TEST(Aguarde, ReopensWithTheNewTextsAndClosesOnZero) {
    Sessao s;
    AguardeFalso janela(s);
    s.Aguarde = &janela;
    s.TextoAguarde = "Primeiro";
    MsgWaitMDI(s, 8);
    s.TextoAguarde = "Segundo";
    // No close is asked for between the two openings, so the code must close the first pop-up by
    // itself; otherwise the check in Abre fails. The count of 2 shows that the window is opened
    // anew, not just given new texts.
    MostraAguarde(s, 8);
    EXPECT_EQ(janela.aberturas, 2);
    EXPECT_EQ(janela.ultimo.subtitulo, "=> Segundo");
    EXPECT_TRUE(s.AguardeAberto);
    EXPECT_EQ(s.SubtituloAguarde, "=> Segundo");
    MsgWaitMDI(s, 0);
    EXPECT_FALSE(janela.aberto);
    EXPECT_FALSE(s.AguardeAberto);
    // Closing also empties the text, so it cannot turn up in a later pop-up.
    EXPECT_TRUE(s.TextoAguarde.empty());
}

}  // namespace
}  // namespace ledra
