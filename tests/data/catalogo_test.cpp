/*
 * Pins the table catalogue against numbers, names, sizes and positions written out by hand, so
 * that a change to a structure fails a test before it misleads code that reads fields by position.
 * The tests share no state and only query the catalogue: CatalogoTabelas gives a structure by
 * number, PosicaoCampo and IndiceCatalogo search it by name, and PosicaoMesPlano and
 * PosicaoMesSaldoCentros compute the place of a month column. The expected values come first, then
 * rules that hold for whatever structures exist, then agreement with the named positions of
 * CamposTabelas.h. Adding or moving a field therefore means changing several lists here together.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"

using namespace ledra::db;

namespace {

// Folds names so that the consistency test sees two spellings differing only in case as the same
// name, as the catalogue's own lookups do. It works on UTF-8 bytes and keeps the length.
std::string Minusculas(const std::string& s) {
    // Enough for the names of the catalogue: ASCII plus the accented capitals of Latin-1.
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (c >= 'A' && c <= 'Z') r[i] = static_cast<char>(c + 32);
        // In UTF-8 these capitals are the byte C3 followed by 80 to 9E, and their small letters
        // lie 20 hex higher: "Ê" is C3 8A and becomes C3 AA, "ê". The size test keeps a C3 at the
        // very end of the string from reading past it.
        if (c == 0xC3 && i + 1 < r.size()) {
            unsigned char d = static_cast<unsigned char>(r[i + 1]);
            if (d >= 0x80 && d <= 0x9E) r[i + 1] = static_cast<char>(d + 0x20);
            // The second byte has been dealt with, so the loop steps over it.
            ++i;
        }
    }
    return r;
}

}  // namespace

// The number identifies a structure, not the name: 9, 15 and 17 are all "Centros", told apart here
// by their field counts of 13, 51 and 4. A new structure or field needs its row changed here.
TEST(Catalogo, AssignedNumbersNamesAndFieldCounts) {
    struct Caso {
        int numero;
        const char* nome;
        size_t campos;
    } casos[] = {
        {1, "Empresas", 30},   {4, "Estados", 4},      {5, "Moedas", 4},
        {6, "Mensagens", 2},   {7, "Fórmulas", 3},     {8, "Fontes", 27},
        {9, "Centros", 13},    {10, "Descrições", 2},  {11, "Históricos", 2},
        {12, "LancaPad", 12},  {13, "CentrosPad", 4},  {14, "Plano", 64},
        {15, "Centros", 51},   {16, "Lançamentos", 20}, {17, "Centros", 4},
        {18, "CapaLote", 10},  {19, "Rascunho", 14},   {20, "CentrosCta", 2},
        {21, "CentroRas", 4},  {22, "Lalur", 8},       {23, "Fechamento", 4},
        {24, "Magnetico", 6},  {25, "Periodos", 4},    {26, "Participa", 39},
        {27, "Somatorias", 4}, {28, "ApuracaoRetida", 7}, {29, "LancamentoRetido", 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const DefTabela* t = CatalogoTabelas(c.numero);
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->numero, c.numero);
        EXPECT_EQ(t->nome, c.nome);
        EXPECT_EQ(t->campos.size(), c.campos);
    }
    // Below the range, the gaps at 2 and 3, the number just after the last row above, and one far
    // beyond: each must answer null, not a neighbouring structure.
    for (int n : {-1, 0, 2, 3, 30, 100}) EXPECT_EQ(CatalogoTabelas(n), nullptr) << n;
}

TEST(Catalogo, EveryStructureIsConsistent) {
    for (int n = 1; n <= CAT_MAIOR; ++n) {
        const DefTabela* t = CatalogoTabelas(n);
        // Gaps in the numbering are passed over, so a structure that vanished would go unnoticed
        // here; the list of assigned numbers in the test above catches that.
        if (!t) continue;
        SCOPED_TRACE(t->nome + " (" + std::to_string(n) + ")");

        std::set<std::string> campos;
        for (const DefCampo& c : t->campos) {
            // insert answers false in second when the folded name is already there. Lookups ignore
            // case, so two such fields could not be told apart by name.
            EXPECT_TRUE(campos.insert(Minusculas(c.nome)).second) << "repeated field " << c.nome;
            if (c.tipo == TipoCampo::Text) {
                EXPECT_GE(c.tamanho, 1) << c.nome;
                EXPECT_LE(c.tamanho, 255) << c.nome;
            }
            if (c.contador) {
                EXPECT_EQ(c.tipo, TipoCampo::Long) << c.nome;
            }
        }

        std::set<std::string> indices;
        int primarios = 0;
        for (const DefIndice& i : t->indices) {
            EXPECT_TRUE(indices.insert(Minusculas(i.nome)).second) << "repeated index " << i.nome;
            EXPECT_FALSE(i.campos.empty()) << i.nome;
            for (const std::string& campo : i.campos)
                EXPECT_GE(PosicaoCampo(*t, campo), 0) << i.nome << " names " << campo;
            // A primary index must carry this exact name, be unique and use only mandatory fields.
            // Counting them, instead of stopping at the first, also catches a table with two.
            if (i.primario) {
                ++primarios;
                EXPECT_EQ(i.nome, "PrimaryKey");
                EXPECT_TRUE(i.unico);
                for (const std::string& campo : i.campos)
                    EXPECT_TRUE(t->campos[PosicaoCampo(*t, campo)].obrigatorio) << campo;
            }
        }
        // Every table but the account relation of the centres has its primary key.
        EXPECT_EQ(primarios, n == CAT_CENTROSCTA ? 0 : 1);
    }
}

// Checks chosen fields in both directions: the position leads to the name, type and size, and the
// name leads back to the position.
TEST(Catalogo, PositionsReadByPosition) {
    struct Caso {
        int numero;
        int posicao;
        const char* nome;
        TipoCampo tipo;
        int tamanho;
    } casos[] = {
        {CAT_EMPRESAS, 0, "Código", TipoCampo::Long, 0},
        {CAT_EMPRESAS, 3, "Nome", TipoCampo::Text, 40},
        {CAT_EMPRESAS, 27, "Sistemas", TipoCampo::Text, 255},
        {CAT_EMPRESAS, 28, "Deletado", TipoCampo::Text, 1},
        {CAT_EMPRESAS, 29, "Nome80", TipoCampo::Text, 80},
        {CAT_FONTES, 9, "Mascara9", TipoCampo::Text, 255},
        {CAT_FONTES, 18, "PassoReduzido", TipoCampo::Integer, 0},
        {CAT_FONTES, 19, "Grupos", TipoCampo::Text, 4},
        {CAT_FONTES, 26, "EscrituracaoAuxiliar", TipoCampo::Text, 1},
        {CAT_FECHAMENTO, 3, "Meses", TipoCampo::Text, 12},
        {CAT_DESCRICOES, 1, "Descrição", TipoCampo::Text, 50},
        {CAT_LALUR, 7, "Flag", TipoCampo::Text, 1},
        {CAT_PERIODOS, 0, "Registro", TipoCampo::Long, 0},
        {CAT_PARTICIPA, 2, "Reduzido", TipoCampo::Text, 20},
        {CAT_PARTICIPA, 20, "CNPJ", TipoCampo::Text, 20},
        {CAT_PARTICIPA, 36, "DataInicial", TipoCampo::Long, 0},
        {CAT_PARTICIPA, 38, "Relacionamento", TipoCampo::Text, 2},
        {CAT_PLANO, 1, "Reduzido", TipoCampo::Text, 5},
        {CAT_PLANO, 10, "SaldoInicial", TipoCampo::Double, 0},
        {CAT_PLANO, 11, "Debito01", TipoCampo::Double, 0},
        {CAT_PLANO, 58, "Previsto12", TipoCampo::Double, 0},
        {CAT_PLANO, 63, "ReferenciaPLC", TipoCampo::Text, 255},
        {CAT_SALDOCENTROS, 3, "Debito01", TipoCampo::Double, 0},
        {CAT_SALDOCENTROS, 50, "Previsto12", TipoCampo::Double, 0},
        {CAT_LANCAMENTOS, 4, "Documento", TipoCampo::Text, 7},
        {CAT_LANCAMENTOS, 15, "Usuario", TipoCampo::Double, 0},
        {CAT_LANCAMENTOS, 18, "Participante", TipoCampo::Long, 0},
        {CAT_CENTROSLAN, 3, "Valor", TipoCampo::Double, 0},
        {CAT_CAPALOTE, 2, "Descrição", TipoCampo::Text, 40},
        {CAT_RASCUNHO, 12, "CentroDebi", TipoCampo::Text, 1},
        {CAT_MAGNETICO, 3, "Mês", TipoCampo::Integer, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + ":" + c.nome);
        // at() throws when a structure has become shorter than the position, which fails the test
        // instead of reading outside the vector.
        const DefCampo& f = CatalogoTabelas(c.numero)->campos.at(c.posicao);
        EXPECT_EQ(f.nome, c.nome);
        EXPECT_EQ(f.tipo, c.tipo);
        // The size is compared for Text alone; the 0 in the other rows is only a filler.
        if (c.tipo == TipoCampo::Text) {
            EXPECT_EQ(f.tamanho, c.tamanho);
        }
        EXPECT_EQ(PosicaoCampo(c.numero, c.nome), c.posicao);
    }

    // The month columns: every month, every column, at the positions the readers compute.
    const char* colunas[] = {"Debito", "Credito", "Apuracao", "Previsto"};
    for (int m = 1; m <= 12; ++m) {
        // k picks both the name in colunas and the ColunaMes value, so the array must keep the
        // order of that enumeration.
        for (int k = 0; k < 4; ++k) {
            // Months below 10 get a leading zero: m = 3 with k = 1 gives "Credito03", m = 12 with
            // k = 3 gives "Previsto12".
            const std::string nome = colunas[k] + std::string(m < 10 ? "0" : "") + std::to_string(m);
            EXPECT_EQ(PosicaoCampo(CAT_PLANO, nome), PosicaoMesPlano(m, ColunaMes(k))) << nome;
            EXPECT_EQ(PosicaoCampo(CAT_SALDOCENTROS, nome), PosicaoMesSaldoCentros(m, ColunaMes(k)))
                << nome;
        }
    }
    // The loop only shows that names and formulas agree with each other; these figures fix where
    // the block lies. Twelve months of four columns are 48 fields: 11 to 58 in the chart, 3 to 50
    // in the centres' balances.
    EXPECT_EQ(PosicaoMesPlano(1, ColunaMes::Debito), 11);
    EXPECT_EQ(PosicaoMesPlano(12, ColunaMes::Previsto), 58);
    EXPECT_EQ(PosicaoMesSaldoCentros(1, ColunaMes::Debito), 3);
    EXPECT_EQ(PosicaoMesSaldoCentros(12, ColunaMes::Previsto), 50);
}

TEST(Catalogo, NamesMatchWithoutRegardToCase) {
    EXPECT_EQ(PosicaoCampo(CAT_PLANO, "código"), 0);
    EXPECT_EQ(PosicaoCampo(CAT_PLANO, "CÓDIGO"), 0);
    EXPECT_EQ(PosicaoCampo(CAT_LANCAMENTOS, "MÊS"), 1);
    EXPECT_EQ(PosicaoCampo(CAT_PLANO, "Codigo"), -1);  // accents count
    const int semEstrutura = 2;                        // a catalogue number no structure has
    // An unknown structure answers -1, the same as an unknown field.
    EXPECT_EQ(PosicaoCampo(semEstrutura, "Código"), -1);
    ASSERT_NE(IndiceCatalogo(CAT_PLANO, "Contades"), nullptr);
    // The index found carries the catalogue's spelling, not the one asked for.
    EXPECT_EQ(IndiceCatalogo(CAT_PLANO, "Contades")->nome, "ContaDes");
    EXPECT_EQ(IndiceCatalogo(CAT_LANCAMENTOS, "mêsdialote")->nome, "MêsDiaLote");
    EXPECT_EQ(IndiceCatalogo(CAT_PLANO, "Nenhum"), nullptr);
}

TEST(Catalogo, CountersUniquenessAndCollation) {
    // Counters assigned by the engine; the chart code and the draft number are computed.
    EXPECT_TRUE(CatalogoTabelas(CAT_LALUR)->campos[0].contador);
    EXPECT_TRUE(CatalogoTabelas(CAT_PARTICIPA)->campos[0].contador);
    EXPECT_TRUE(CatalogoTabelas(CAT_LANCAMENTOS)->campos[0].contador);
    EXPECT_FALSE(CatalogoTabelas(CAT_PLANO)->campos[0].contador);
    EXPECT_FALSE(CatalogoTabelas(CAT_RASCUNHO)->campos[0].contador);

    // The LALUR register relies on the duplicate-key error of "FlagData".
    const DefIndice* flagData = IndiceCatalogo(CAT_LALUR, "FlagData");
    ASSERT_NE(flagData, nullptr);
    EXPECT_TRUE(flagData->unico);
    // The vectors are compared in order, so Flag has to stay the leading field of the index.
    EXPECT_EQ(flagData->campos, (std::vector<std::string>{"Flag", "Data"}));
    // The import of accounts stages repeated numbers in a table of the chart's structure.
    EXPECT_FALSE(IndiceCatalogo(CAT_PLANO, "Conta")->unico);
    EXPECT_FALSE(IndiceCatalogo(CAT_PLANO, "Reduzido")->unico);

    const DefTabela* plano = CatalogoTabelas(CAT_PLANO);
    EXPECT_EQ(IndiceCatalogo(CAT_PLANO, "ContaDes")->campos,
              (std::vector<std::string>{"ContaPai", "Descrição"}));
    // The flag belongs to each field and does not follow from its name: Reduzido has it clear in
    // the chart, while the Reduzido of CAT_PARTICIPA, at position 2, has it set.
    EXPECT_TRUE(plano->campos[3].semCaixa);    // Descrição
    EXPECT_FALSE(plano->campos[7].semCaixa);   // ContaPai
    EXPECT_FALSE(plano->campos[2].semCaixa);   // Conta
    EXPECT_FALSE(plano->campos[1].semCaixa);   // Reduzido
    EXPECT_TRUE(CatalogoTabelas(CAT_EMPRESAS)->campos[3].semCaixa);
    EXPECT_TRUE(CatalogoTabelas(CAT_EMPRESAS)->campos[2].semCaixa);
    EXPECT_TRUE(CatalogoTabelas(CAT_PARTICIPA)->campos[2].semCaixa);
    EXPECT_FALSE(CatalogoTabelas(CAT_CENTROS)->campos[0].semCaixa);
}

// Every named position agrees with the catalogue, and every field but the computed month columns
// has a name: a field moved or renamed in the catalogue fails here, not silently in a reader.
TEST(Catalogo, NamedFieldPositionsAgreeWithTheCatalogue) {
    // The kTodos arrays differ in length, so each is held as a pointer to its first element and a
    // count; nothing is copied.
    struct Tabela {
        int catalogo;
        const CampoTabela* inicio;
        size_t total;
    };
// Takes the number, the start and the length from one namespace, so a row cannot mix two tables,
// and std::size follows the array as fields are added.
#define LEDRA_TABELA(ns) {campos::ns::kCatalogo, std::begin(campos::ns::kTodos), std::size(campos::ns::kTodos)}
    const Tabela tabelas[] = {
        LEDRA_TABELA(Empresas),   LEDRA_TABELA(Estados),     LEDRA_TABELA(Moedas),
        LEDRA_TABELA(Mensagens),  LEDRA_TABELA(Formulas),    LEDRA_TABELA(Fontes),
        LEDRA_TABELA(Centros),    LEDRA_TABELA(Descricoes),  LEDRA_TABELA(Historicos),
        LEDRA_TABELA(LancaPad),   LEDRA_TABELA(CentrosPad),  LEDRA_TABELA(Plano),
        LEDRA_TABELA(SaldoCentros), LEDRA_TABELA(Lancamentos), LEDRA_TABELA(CentrosLan),
        LEDRA_TABELA(CapaLote),   LEDRA_TABELA(Rascunho),    LEDRA_TABELA(CentrosCta),
        LEDRA_TABELA(CentroRas),  LEDRA_TABELA(Lalur),       LEDRA_TABELA(Fechamento),
        LEDRA_TABELA(Magnetico),  LEDRA_TABELA(Periodos),    LEDRA_TABELA(Participa),
        LEDRA_TABELA(Somatorias), LEDRA_TABELA(ApuracaoRetida), LEDRA_TABELA(LancamentoRetido),
    };
#undef LEDRA_TABELA
    // Catalogue numbers covered by the rows above, compared at the end with the structures that
    // exist.
    std::set<int> vistos;
    for (const Tabela& t : tabelas) {
        const DefTabela* def = CatalogoTabelas(t.catalogo);
        ASSERT_NE(def, nullptr) << t.catalogo;
        vistos.insert(t.catalogo);
        std::set<int> nomeados;
        for (size_t i = 0; i < t.total; ++i) {
            const CampoTabela& c = t.inicio[i];
            EXPECT_EQ(c.posicao, PosicaoCampo(t.catalogo, c.nome)) << def->nome << "." << c.nome;
            // A position named twice would make up for a forgotten field in the count below, so
            // repeats fail here.
            EXPECT_TRUE(nomeados.insert(c.posicao).second) << def->nome << "." << c.nome;
        }
        const bool meses = t.catalogo == CAT_PLANO || t.catalogo == CAT_SALDOCENTROS;
        // With positions distinct and matching the catalogue, equal counts mean that no field
        // lacks a name. The chart has 64 fields, so 16 must be named beside the 48 month columns;
        // the centres' balances have 51, so 3.
        EXPECT_EQ(nomeados.size() + (meses ? 48 : 0), def->campos.size()) << def->nome;
    }
    // A structure added to the catalogue without a LEDRA_TABELA row fails here.
    for (int n = 1; n <= CAT_MAIOR; ++n)
        if (CatalogoTabelas(n)) { EXPECT_TRUE(vistos.count(n)) << "catálogo " << n << " sem nomes"; }
    // The month block starts right after the opening balance: in the chart SaldoInicial is at 10
    // and Debito01 at 11. A field put between them would break this.
    EXPECT_EQ(PosicaoMesPlano(1, ColunaMes::Debito), campos::Plano::SaldoInicial + 1);
    EXPECT_EQ(PosicaoMesSaldoCentros(1, ColunaMes::Debito), campos::SaldoCentros::SaldoInicial + 1);
}
