// Table recordsets: seeks, walks, writes and the old engine's rules about the current row.
#include <gtest/gtest.h>

#include <functional>

#include "db_Apoio.h"
#include "platform/text/Arredondamento.h"

namespace ledra::db::teste {
namespace {

void Inclui(Tabela& t, Valor mes, Valor dia, Valor lote, const std::string& doc, const std::string& descricao = "",
            double valor = 0) {
    t.AddNew();
    t.Define("Mês", mes);
    t.Define("Dia", dia);
    t.Define("Lote", lote);
    t.Define("Documento", doc);
    if (!descricao.empty()) t.Define("Descrição", descricao);
    t.Define("Valor", valor);
    t.Update();
}

std::string Doc(const Tabela& t) { return t.Campo("Documento").ComoTexto(); }

// Walks the whole table in the current index order and returns the documents.
std::vector<std::string> Ordem(Tabela& t) {
    std::vector<std::string> r;
    if (t.Vazia()) return r;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r.push_back(Doc(t));
    return r;
}

std::vector<std::string> OrdemInversa(Tabela& t) {
    std::vector<std::string> r;
    if (t.Vazia()) return r;
    for (t.MoveLast(); !t.Bof(); t.MovePrevious()) r.push_back(Doc(t));
    return r;
}

class DbTabela : public BancoTeste {
protected:
    std::shared_ptr<Banco> banco = Abre("L_0_2012.Mdb");
    std::shared_ptr<Tabela> t = banco->AbreTabela(Diario());

    // D1..D6 stored in this order.
    void SeisLinhas() {
        con->BeginTrans();
        Inclui(*t, 1, 5, 0, "D1");
        Inclui(*t, 1, 5, 0, "D2");
        Inclui(*t, 1, 10, 2, "D3");
        Inclui(*t, 2, 1, 0, "D4");
        Inclui(*t, 2, 1, 7, "D5");
        Inclui(*t, 3, 15, 1, "D6");
        con->CommitTrans();
        t->Index("MêsDiaLote");
    }
};

// The rules of writing while walking hold alike outside a transaction (each write commits by
// itself) and inside one (the walks go on across the writes).
class DbTabelaEscrita : public DbTabela, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) con->BeginTrans();
    }
    void TearDown() override {
        if (GetParam()) con->CommitTrans();
    }
};
INSTANTIATE_TEST_SUITE_P(, DbTabelaEscrita, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "EmTransacao" : "ForaDeTransacao";
                         });

TEST_F(DbTabela, SeeksWithEveryComparisonAndPartialKeys) {
    SeisLinhas();
    struct Caso {
        const char* comparacao;
        std::vector<Valor> chave;
        const char* esperado;  // nullptr: no match
    } casos[] = {
        {"=", {1, 5}, "D1"},         {"=", {1}, "D1"},           {"=", {2, 1, 7}, "D5"},
        {"=", {2, 2}, nullptr},      {"=", {4}, nullptr},        {">=", {1, 6}, "D3"},
        {">=", {2}, "D4"},           {">=", {1, 5, 0}, "D1"},    {">=", {3, 16}, nullptr},
        {">", {1, 5}, "D3"},         {">", {2, 1, 0}, "D5"},     {">", {3}, nullptr},
        {">", {0}, "D1"},            {"<", {2}, "D3"},           {"<", {2, 1, 7}, "D4"},
        {"<", {1}, nullptr},         {"<", {1, 5, 0}, nullptr},  {"<=", {1, 5}, "D2"},
        {"<=", {2, 1}, "D5"},        {"<=", {9}, "D6"},          {"<=", {1, 4}, nullptr},
        {"=", {"2", "1"}, "D4"},  // texts are turned into numbers for numeric fields
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.comparacao) + " with " + std::to_string(c.chave.size()) + " parts, first " +
                     c.chave[0].ComoTexto());
        t->Seek(c.comparacao, c.chave);
        if (!c.esperado) {
            EXPECT_TRUE(t->NoMatch());
            EXPECT_EQ(NumeroErro([&] { t->Campo(diario::kRegistro); }), ERRO_SEM_REGISTRO);
            continue;
        }
        ASSERT_FALSE(t->NoMatch());
        EXPECT_EQ(Doc(*t), c.esperado);
    }
}

TEST_F(DbTabela, WalkingOnFromASeekFollowsTheIndex) {
    SeisLinhas();
    t->Seek("=", {1, 5});
    std::vector<std::string> r;
    for (; !t->Eof(); t->MoveNext()) r.push_back(Doc(*t));
    EXPECT_EQ(r, (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5", "D6"}));

    t->Seek("<", {2});
    r.clear();
    for (; !t->Bof(); t->MovePrevious()) r.push_back(Doc(*t));
    EXPECT_EQ(r, (std::vector<std::string>{"D3", "D2", "D1"}));

    // From a seek down, walk up again.
    t->Seek("<=", {2, 1});
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "D6");
}

TEST_F(DbTabela, BeginAndEndOfTheTable) {
    EXPECT_TRUE(t->Bof());
    EXPECT_TRUE(t->Eof());
    EXPECT_TRUE(t->Vazia());
    EXPECT_EQ(NumeroErro([&] { t->MoveFirst(); }), ERRO_SEM_REGISTRO);
    EXPECT_EQ(NumeroErro([&] { t->MoveNext(); }), ERRO_SEM_REGISTRO);
    EXPECT_EQ(NumeroErro([&] { t->Campo("Mês"); }), ERRO_SEM_REGISTRO);

    SeisLinhas();
    EXPECT_FALSE(t->Vazia());
    EXPECT_EQ(t->RecordCount(), 6);
    EXPECT_EQ(Ordem(*t), (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5", "D6"}));
    EXPECT_TRUE(t->Eof());
    EXPECT_FALSE(t->Bof());
    EXPECT_EQ(NumeroErro([&] { t->MoveNext(); }), ERRO_SEM_REGISTRO);
    t->MovePrevious();  // from EOF to the last row
    EXPECT_EQ(Doc(*t), "D6");
    EXPECT_EQ(OrdemInversa(*t), (std::vector<std::string>{"D6", "D5", "D4", "D3", "D2", "D1"}));
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(NumeroErro([&] { t->MovePrevious(); }), ERRO_SEM_REGISTRO);
    t->MoveNext();  // from BOF to the first row
    EXPECT_EQ(Doc(*t), "D1");

    // A recordset opened on a table with rows starts on its first row.
    auto outro = banco->AbreTabela(Diario());
    EXPECT_FALSE(outro->Bof());
    EXPECT_FALSE(outro->Eof());
    EXPECT_EQ(Doc(*outro), "D1");
}

TEST_P(DbTabelaEscrita, DeleteWhileWalking) {
    SeisLinhas();
    // Going up, deleting the rows of batch 0.
    std::vector<std::string> vistos;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
        vistos.push_back(Doc(*t));
        if (t->Campo("Lote").ComoLong() == 0) {
            t->Delete();
            EXPECT_EQ(NumeroErro([&] { t->Campo(diario::kRegistro); }), ERRO_SEM_REGISTRO);
            EXPECT_EQ(NumeroErro([&] { t->Edit(); }), ERRO_SEM_REGISTRO);
            EXPECT_EQ(NumeroErro([&] { t->Delete(); }), ERRO_SEM_REGISTRO);
        }
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5", "D6"}));
    EXPECT_EQ(Ordem(*t), (std::vector<std::string>{"D3", "D5", "D6"}));

    // Going down, deleting every row.
    vistos.clear();
    for (t->MoveLast(); !t->Bof(); t->MovePrevious()) {
        vistos.push_back(Doc(*t));
        t->Delete();
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"D6", "D5", "D3"}));
    EXPECT_TRUE(t->Vazia());
}

TEST_P(DbTabelaEscrita, AnotherRecordsetWritingAheadOfAWalk) {
    SeisLinhas();
    auto outro = banco->AbreTabela(Diario());
    outro->Index("Documento");
    std::vector<std::string> vistos;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
        vistos.push_back(Doc(*t));
        if (Doc(*t) == "D2") {  // the other user deletes D3 and moves D5 before D4
            outro->Seek("=", {"D3"});
            outro->Delete();
            outro->Seek("=", {"D5"});
            outro->Edit();
            outro->Define("Lote", -1);
            outro->Update();
        }
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"D1", "D2", "D5", "D4", "D6"}));
}

// A walk that edits each row as it goes meets every row once, in order, and reads the new values;
// a row whose key changes takes the walk to its new place, as the old engine did.
TEST_P(DbTabelaEscrita, AWalkThatEditsEveryRowGoesOnFromEachRow) {
    struct Caso {
        const char* nome;
        std::function<void(Tabela&)> edita;
        std::vector<std::string> vistos, depois;
    } casos[] = {
        {"a field outside the index",
         [](Tabela& x) {
             x.Define("Valor", x.Campo("Valor").ComoDouble() + 1);
             EXPECT_EQ(x.Campo("Valor").ComoDouble(), 1);  // the edit buffer
         },
         {"D1", "D2", "D3", "D4", "D5", "D6"}, {"D1", "D2", "D3", "D4", "D5", "D6"}},
        {"D2 moved back", [](Tabela& x) { if (Doc(x) == "D2") x.Define("Mês", 0); },
         {"D1", "D2", "D1", "D3", "D4", "D5", "D6"}, {"D2", "D1", "D3", "D4", "D5", "D6"}},
        {"D3 moved ahead", [](Tabela& x) { if (Doc(x) == "D3") x.Define("Mês", 3), x.Define("Dia", 20); },
         {"D1", "D2", "D3"}, {"D1", "D2", "D4", "D5", "D6", "D3"}},
    };
    for (const Caso& c : casos) {
        t->Index("PrimaryKey");
        while (!t->Vazia()) {
            t->MoveFirst();
            t->Delete();
        }
        SeisLinhas();
        std::vector<std::string> vistos;
        for (t->MoveFirst(); !t->Eof() && vistos.size() < 10; t->MoveNext()) {
            vistos.push_back(Doc(*t));
            t->Edit();
            t->Define("Documento", Doc(*t));  // unchanged: not written
            c.edita(*t);
            const double valor = t->Campo("Valor").ComoDouble();
            t->Update();
            EXPECT_EQ(t->Campo("Valor").ComoDouble(), valor) << c.nome;  // the row shows what was written
        }
        EXPECT_EQ(vistos, c.vistos) << c.nome;
        EXPECT_EQ(Ordem(*t), c.depois) << c.nome;
        EXPECT_EQ(OrdemInversa(*t), std::vector<std::string>(c.depois.rbegin(), c.depois.rend())) << c.nome;
    }
}

// Another recordset writing the row a walk stands on: the walk keeps the row as it read it and
// goes on from its place; a write that fails changes neither row nor walk.
TEST_P(DbTabelaEscrita, AnotherRecordsetWritingTheWalksRow) {
    SeisLinhas();
    auto outro = banco->AbreTabela(Diario());
    outro->Index("Documento");
    t->Seek("=", {1, 5});
    ASSERT_EQ(Doc(*t), "D1");
    outro->Seek("=", {"D1"});
    outro->Edit();
    outro->Define("Documento", "Z1");
    outro->Define("Dia", 20);
    outro->Update();
    EXPECT_EQ(Doc(*t), "D1");
    EXPECT_EQ(t->Campo("Dia").ComoLong(), 5);
    EXPECT_EQ(outro->Campo("Dia").ComoLong(), 20);
    std::vector<std::string> vistos;
    for (int i = 0; i < 3; ++i) {
        t->MoveNext();
        vistos.push_back(Doc(*t));
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"D2", "D3", "Z1"}));  // Z1 met at its new place
    outro->Seek("=", {"D4"});
    outro->Edit();
    outro->Define("Documento", "D3");
    EXPECT_EQ(NumeroErro([&] { outro->Update(); }), ERRO_DUPLICADO);
    outro->CancelUpdate();
    EXPECT_EQ(Doc(*outro), "D4");
    EXPECT_EQ(Doc(*t), "Z1");
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "D4");
    outro->MoveNext();
    EXPECT_EQ(Doc(*outro), "D5");
}

TEST_P(DbTabelaEscrita, AddNewKeepsTheCurrentRowAndCountersAreNeverReused) {
    SeisLinhas();
    t->Seek("=", {1, 10});
    ASSERT_EQ(Doc(*t), "D3");
    t->AddNew();
    t->Define("Mês", 1);
    t->Define("Dia", 6);
    t->Define("Lote", 0);
    t->Define("Documento", "D7");
    EXPECT_EQ(t->Campo("Documento").ComoTexto(), "D7");  // the edit buffer while AddNew is pending
    EXPECT_TRUE(t->Campo("Registro").Nulo());
    t->Update();
    EXPECT_EQ(Doc(*t), "D3");
    EXPECT_EQ(t->UltimoContador(), 7);
    t->MoveNext();  // the new row (1, 6, 0) sorts before D3: the walk goes on from D3
    EXPECT_EQ(Doc(*t), "D4");
    t->IrPara(t->UltimoIncluido());
    EXPECT_EQ(Doc(*t), "D7");
    EXPECT_EQ(t->Campo("Registro").ComoLong(), 7);

    // The highest counter ever given goes on even after the last rows are deleted.
    t->Delete();
    Inclui(*t, 5, 1, 0, "D8");
    EXPECT_EQ(t->UltimoContador(), 8);
    t->Index("PrimaryKey");
    while (!t->Vazia()) {
        t->MoveFirst();
        t->Delete();
    }
    Inclui(*t, 5, 1, 0, "D9");
    EXPECT_EQ(t->UltimoContador(), 9);

    // An explicit counter is written as given, and numbering goes on above it.
    t->AddNew();
    t->Define("Registro", 100);
    t->Define("Mês", 5);
    t->Define("Documento", "DA");
    t->Update();
    EXPECT_EQ(t->UltimoContador(), 100);
    Inclui(*t, 5, 1, 0, "DB");
    EXPECT_EQ(t->UltimoContador(), 101);
    // A counter that exists already is a duplicate key.
    t->AddNew();
    t->Define("Registro", 100);
    t->Define("Mês", 5);
    t->Define("Documento", "DC");
    EXPECT_EQ(NumeroErro([&] { t->Update(); }), ERRO_DUPLICADO);
}

TEST_F(DbTabela, CountersSurviveReopening) {
    Inclui(*t, 1, 1, 0, "A");
    Inclui(*t, 1, 1, 0, "B");
    t->Index("PrimaryKey");
    t->MoveLast();
    t->Delete();
    banco->Fecha();
    banco = Abre("L_0_2012.Mdb");
    t = banco->AbreTabela(Diario());
    Inclui(*t, 1, 1, 0, "C");
    EXPECT_EQ(t->UltimoContador(), 3);
}

TEST_P(DbTabelaEscrita, EditKeepsTheRowCurrentAtItsNewPlace) {
    SeisLinhas();
    t->Seek("=", {1, 5});
    ASSERT_EQ(Doc(*t), "D1");
    t->Edit();
    t->Define("Mês", 3);
    t->Define("Dia", 1);
    EXPECT_EQ(t->Campo("Mês").ComoLong(), 3);
    t->Update();
    EXPECT_EQ(Doc(*t), "D1");
    EXPECT_EQ(t->Campo("Mês").ComoLong(), 3);
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "D6");
    t->MovePrevious();
    t->MovePrevious();
    EXPECT_EQ(Doc(*t), "D5");
    EXPECT_EQ(Ordem(*t), (std::vector<std::string>{"D2", "D3", "D4", "D5", "D1", "D6"}));

    // Moving drops a pending edit; CancelUpdate too.
    t->MoveFirst();
    t->Edit();
    t->Define("Documento", "X");
    t->MoveNext();
    t->MovePrevious();
    EXPECT_EQ(Doc(*t), "D2");
    t->Edit();
    t->Define("Documento", "X");
    t->CancelUpdate();
    EXPECT_EQ(Doc(*t), "D2");
    EXPECT_EQ(NumeroErro([&] { t->Update(); }), ERRO_SEM_EDICAO);
}

TEST_F(DbTabela, ChangingTheIndexKeepsTheCurrentRow) {
    SeisLinhas();
    t->Seek("=", {2, 1, 0});
    ASSERT_EQ(Doc(*t), "D4");
    t->Index("PrimaryKey");
    EXPECT_EQ(Doc(*t), "D4");
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "D5");
    t->Index("");  // stored order
    t->MovePrevious();
    EXPECT_EQ(Doc(*t), "D4");
    EXPECT_EQ(t->Index(), "");
    t->Index("mêsdialote");
    EXPECT_EQ(t->Index(), "MêsDiaLote");
}

TEST_F(DbTabela, Bookmarks) {
    SeisLinhas();
    t->Seek("=", {1, 10});
    const long long marca = t->Bookmark();
    t->MoveLast();
    t->IrPara(marca);
    EXPECT_EQ(Doc(*t), "D3");
    t->MoveNext();  // walks on in the current index
    EXPECT_EQ(Doc(*t), "D4");
    EXPECT_EQ(NumeroErro([&] { t->IrPara(9999); }), ERRO_MARCADOR);
    EXPECT_EQ(Doc(*t), "D4");
}

TEST_F(DbTabela, ErrorsOfTheOldEngine) {
    SeisLinhas();
    t->MoveFirst();
    struct Caso {
        const char* nome;
        int numero;
        std::function<void()> f;
    } casos[] = {
        {"Define without AddNew", ERRO_SEM_EDICAO, [&] { t->Define("Mês", 1); }},
        {"Update without AddNew", ERRO_SEM_EDICAO, [&] { t->Update(); }},
        {"unknown field name", ERRO_CAMPO_INEXISTENTE, [&] { t->Campo("Nada"); }},
        {"field position past the end", ERRO_CAMPO_INEXISTENTE, [&] { t->Campo(diario::kCampos); }},
        {"unknown index", ERRO_INDICE_INEXISTENTE, [&] { t->Index("Nada"); }},
        {"bad comparison", ERRO_ARGUMENTO, [&] { t->Seek("==", {1}); }},
        {"more key parts than fields", ERRO_ARGUMENTO,
         [&] {
             t->Seek("=", {1, 1, 1, 1});
         }},
        {"no key parts", ERRO_ARGUMENTO, [&] { t->Seek("=", {}); }},
        {"text key for a number", ERRO_TIPO_CHAVE, [&] { t->Seek("=", {"um"}); }},
    };
    for (auto& c : casos) EXPECT_EQ(NumeroErro(c.f), c.numero) << c.nome;
    EXPECT_EQ(t->Index(), "MêsDiaLote");  // an unknown index changes nothing

    t->Index("");
    EXPECT_EQ(NumeroErro([&] { t->Seek("=", {1}); }), ERRO_SEM_INDICE);
}

TEST_F(DbTabela, FieldTypesAreEnforcedOnWriting) {
    struct Caso {
        const char* campo;
        Valor valor;
        int erro;           // 0: accepted
        Valor armazenado;   // what is read back when accepted
    } casos[] = {
        {"Lote", 32767, 0, 32767},
        {"Lote", 32768, ERRO_ESTOURO, {}},
        {"Lote", -32769, ERRO_ESTOURO, {}},
        {"Lote", 2.5, 0, 2},
        {"Lote", 3.5, 0, 4},
        {"Lote", -2.5, 0, -2},
        {"Lote", 32767.5, ERRO_ESTOURO, {}},
        {"Lote", "12", 0, 12},
        {"Lote", " 7,5 ", 0, 8},
        {"Lote", "doze", ERRO_CONVERSAO, {}},
        {"Registro", 2147483648LL, ERRO_ESTOURO, {}},
        {"Valor", 3, 0, 3.0},
        {"Valor", "1,25", 0, 1.25},
        {"Valor", "x", ERRO_CONVERSAO, {}},
        {"Documento", "1234567", 0, "1234567"},
        {"Documento", "12345678", ERRO_TEXTO_LONGO, {}},
        {"Documento", "ÁÉÍÓÚÇÃ", 0, "ÁÉÍÓÚÇÃ"},  // seven characters, fourteen bytes
        {"Documento", 12.5, 0, "12,5"},
        {"Documento", 42, 0, "42"},
        {"Documento", Valor(), 0, Valor()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " <- " + c.valor.ComoTexto());
        t->AddNew();
        t->Define("Mês", 1);
        const int erro = NumeroErro([&] { t->Define(c.campo, c.valor); });
        EXPECT_EQ(erro, c.erro);
        if (erro) {
            t->CancelUpdate();
            continue;
        }
        t->Update();
        t->IrPara(t->UltimoIncluido());
        EXPECT_EQ(t->Campo(c.campo), c.armazenado);
        t->Delete();
    }
    EXPECT_TRUE(t->Vazia());

    // Byte fields and required fields.
    auto plano = banco->AbreTabela(Plano());
    plano->AddNew();
    plano->Define("Código", 1);
    EXPECT_EQ(NumeroErro([&] { plano->Define("Nível", 256); }), ERRO_ESTOURO);
    EXPECT_EQ(NumeroErro([&] { plano->Define("Nível", -1); }), ERRO_ESTOURO);
    plano->Define("Nível", 255);
    plano->Define("Notas", std::string(1000, 'x'));  // a memo has no limit
    plano->Update();
    t->AddNew();
    t->Define("Documento", "sem mês");
    EXPECT_EQ(NumeroErro([&] { t->Update(); }), ERRO_CAMPO_OBRIGATORIO);
    t->CancelUpdate();
    EXPECT_TRUE(t->Vazia());
}

TEST_F(DbTabela, DuplicateKeysWriteNothing) {
    SeisLinhas();
    t->AddNew();
    t->Define("Mês", 9);
    t->Define("Documento", "D3");
    EXPECT_EQ(NumeroErro([&] { t->Update(); }), ERRO_DUPLICADO);
    t->CancelUpdate();
    EXPECT_EQ(t->RecordCount(), 6);

    t->Seek("=", {2, 1, 7});
    t->Edit();
    t->Define("Documento", "D1");
    t->Define("Mês", 9);
    EXPECT_EQ(NumeroErro([&] { t->Update(); }), ERRO_DUPLICADO);
    t->CancelUpdate();
    EXPECT_EQ(Doc(*t), "D5");
    EXPECT_EQ(t->Campo("Mês").ComoLong(), 2);
    t->Index("Documento");
    t->Seek("=", {"D5"});
    EXPECT_EQ(t->Campo("Mês").ComoLong(), 2);
}

TEST_F(DbTabela, NamesAreMatchedWithoutRegardToCase) {
    SeisLinhas();
    t->Index("MÊSDIALOTE");
    t->Seek("=", {2});
    EXPECT_EQ(t->Campo("documento").ComoTexto(), "D4");
    EXPECT_EQ(t->Campo("DOCUMENTO"), t->Campo(diario::kDocumento));
    t->Edit();
    t->Define("descrição", "x");
    t->Define("DESCRIÇÃO", "y");
    t->Update();
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "y");
    EXPECT_EQ(t->PosicaoCampo("MÊS"), 1);
    EXPECT_EQ(t->NomeCampo(diario::kMes), "Mês");
    EXPECT_EQ(t->Campos(), 7);
}

TEST_F(DbTabela, NamesCompareWithoutCaseAndAccentsCodesByteByByte) {
    const std::vector<std::string> nomes = {"JOSÉ DA SILVA", "Fábio", "Élcio", "ana", "ÁRVORE", "Débora", "joão", "Joao"};
    con->BeginTrans();
    for (size_t i = 0; i < nomes.size(); ++i) Inclui(*t, 1, 1, 0, "N" + std::to_string(i), nomes[i]);
    Inclui(*t, 1, 1, 0, "a");
    Inclui(*t, 1, 1, 0, "B");
    con->CommitTrans();

    t->Index("Descrição");
    t->Seek("=", {"jose da silva"});
    ASSERT_FALSE(t->NoMatch());
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "JOSÉ DA SILVA");
    t->Seek("=", {"JOAO"});  // the first of the two, in the order they were stored
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "joão");
    t->MoveNext();
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "Joao");
    t->Seek(">", {"joão"});
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "JOSÉ DA SILVA");
    t->Seek(">=", {"e"});
    EXPECT_EQ(t->Campo("Descrição").ComoTexto(), "Élcio");

    std::vector<std::string> ordem;
    t->Seek(">", {""});
    for (; !t->Eof(); t->MoveNext()) ordem.push_back(t->Campo("Descrição").ComoTexto());
    EXPECT_EQ(ordem, (std::vector<std::string>{"ana", "ÁRVORE", "Débora", "Élcio", "Fábio", "joão", "Joao",
                                               "JOSÉ DA SILVA"}));

    t->Index("Documento");  // a code: byte by byte
    t->Seek("=", {"b"});
    EXPECT_TRUE(t->NoMatch());
    t->Seek(">=", {"B"});
    EXPECT_EQ(Doc(*t), "B");
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "N0");  // capitals before small letters
}

TEST_F(DbTabela, LessThanFindsTheHighestCodeOfAGroup) {
    auto plano = banco->AbreTabela(Plano());
    con->BeginTrans();
    int codigo = 0;
    for (const char* reduzido : {"10001", "20001", "2A001", "20010", "30001", "1Z999"}) {
        plano->AddNew();
        plano->Define("Código", ++codigo);
        plano->Define("Reduzido", reduzido);
        plano->Define("Conta", std::to_string(codigo));
        plano->Update();
    }
    con->CommitTrans();
    plano->Index("Reduzido");
    const std::string alto = "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF";  // four characters of code 255
    plano->Seek("<", {"2" + alto});
    ASSERT_FALSE(plano->NoMatch());
    EXPECT_EQ(plano->Campo("Reduzido").ComoTexto(), "2A001");
    plano->Seek("<", {"1" + alto});
    EXPECT_EQ(plano->Campo("Reduzido").ComoTexto(), "1Z999");
    plano->Seek("<", {"4" + alto});
    EXPECT_EQ(plano->Campo("Reduzido").ComoTexto(), "30001");
    plano->Seek("<", {"0" + alto});
    EXPECT_TRUE(plano->NoMatch());
}

TEST_F(DbTabela, NullComesBeforeEveryValue) {
    con->BeginTrans();
    Inclui(*t, 1, 1, 0, "A");
    Inclui(*t, 1, Valor(), 0, "B");
    Inclui(*t, 1, Valor(), Valor(), "C");
    Inclui(*t, 1, 2, Valor(), "D");
    Inclui(*t, 1, 2, 3, "E");
    Inclui(*t, 2, Valor(), 1, "F");
    con->CommitTrans();
    t->Index("MêsDiaLote");
    const std::vector<std::string> esperada = {"C", "B", "A", "D", "E", "F"};
    EXPECT_EQ(Ordem(*t), esperada);
    EXPECT_EQ(OrdemInversa(*t), (std::vector<std::string>(esperada.rbegin(), esperada.rend())));

    struct Caso {
        const char* comparacao;
        std::vector<Valor> chave;
        const char* esperado;
    } casos[] = {
        {">=", {1, 0}, "A"},      {"<", {1, 1}, "B"},         {"<", {1, 2, 0}, "D"},  {"<=", {1, 2}, "E"},
        {"=", {1, Valor()}, "C"}, {">", {1, Valor()}, "A"},   {">", {1, Valor(), Valor()}, "B"},
        {"<", {2, 1}, "F"},       {"<", {2}, "E"},            {"=", {2, Valor(), 1}, "F"},
        {">=", {1, Valor(), 0}, "B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.comparacao) + " " + std::to_string(c.chave.size()));
        t->Seek(c.comparacao, c.chave);
        ASSERT_FALSE(t->NoMatch());
        EXPECT_EQ(Doc(*t), c.esperado);
    }
    // Walking up from and down to rows whose key has Nulls, after the table was written.
    t->Seek("=", {1, Valor(), 0});
    t->Edit();
    t->Define("Valor", 1.0);
    t->Update();
    t->MoveNext();
    EXPECT_EQ(Doc(*t), "A");
    t->MovePrevious();
    t->MovePrevious();
    EXPECT_EQ(Doc(*t), "C");
}

// A row written a different set of fields each time (balances of a few months): every write
// lands, also when the sets outnumber the statements a recordset keeps.
TEST_F(DbTabela, WritesOfManyDifferentSetsOfFields) {
    DefTabela def;
    def.nome = "Saldos";
    def.campos = {Contador("Registro")};
    for (int m = 1; m <= 12; ++m) def.campos.push_back(Campo("M" + std::to_string(m), TipoCampo::Double));
    def.indices = {Primario({"Registro"})};
    auto saldos = banco->AbreTabela(def);
    saldos->AddNew();
    for (int m = 1; m <= 12; ++m) saldos->Define(m, 0.0);
    saldos->Update();
    saldos->MoveFirst();
    std::vector<double> esperado(13, 0.0);
    con->BeginTrans();
    for (int conjunto = 1; conjunto <= 600; ++conjunto) {
        saldos->Edit();
        for (int m = 1; m <= 12; ++m)
            if (conjunto >> (m - 1) & 1) {
                esperado[static_cast<size_t>(m)] += m;
                saldos->Define(m, esperado[static_cast<size_t>(m)]);
            }
        saldos->Update();
    }
    con->CommitTrans();
    saldos->MoveFirst();
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(saldos->Campo(m).ComoDouble(), esperado[static_cast<size_t>(m)]) << m;
}

// Adding in place stores what reading the row, adding and writing back through Edit would store,
// whatever the stored value is (Null, whole, a text, figures that are not whole cents), without
// moving the current row; the row written, when current, reads its new figures.
TEST_F(DbTabela, AddingInPlaceStoresWhatReadAddAndWriteWould) {
    const std::vector<std::pair<Valor, double>> casos = {
        {Valor(), 1.23},          {Valor(10LL), 0.01},       {Valor("2,5"), 0.5},  {Valor(-1.375), 1.0},
        {Valor(0.375), -1.0},     {Valor(1.005), 0.01},      {Valor(2.675), 0.0},  {Valor(-0.125), 0.0},
        {Valor(123456789.125), 0.01}, {Valor(-7.5), 7.5}};
    auto saldos = banco->AbreTabela(Plano());
    auto outra = banco->AbreTabela(Plano());
    const int kSaldo = saldos->PosicaoCampo("Saldo");
    ASSERT_GE(kSaldo, 0);
    con->BeginTrans();
    for (size_t i = 0; i < casos.size() * 2; ++i) {
        saldos->AddNew();
        saldos->Define("Código", Valor(static_cast<long long>(i + 1)));
        saldos->Define("Conta", Valor("C" + std::to_string(i)));
        saldos->Update();
    }
    con->CommitTrans();
    // The stored values go in as they are (a text stays a text in a numeric column).
    for (size_t i = 0; i < casos.size(); ++i)
        for (long long codigo : {static_cast<long long>(2 * i + 1), static_cast<long long>(2 * i + 2)})
            con->Executa("UPDATE " + banco->NomeQualificado("Plano") + " SET \"Saldo\" = ?1 WHERE \"Código\" = ?2",
                         {casos[i].first, Valor(codigo)});
    saldos->Index("PrimaryKey");
    outra->Index("PrimaryKey");
    con->BeginTrans();
    for (size_t i = 0; i < casos.size(); ++i) {
        // The twin rows: one through Edit, the other added in place while the recordset stands on
        // the first row and another one walks.
        saldos->Seek("=", {Valor(static_cast<long long>(2 * i + 1))});
        ASSERT_FALSE(saldos->NoMatch());
        saldos->Edit();
        saldos->Define(kSaldo, Valor(Arredondado(saldos->Campo(kSaldo).ComoDouble() + casos[i].second, 2)));
        saldos->Update();
        outra->Seek("=", {Valor(static_cast<long long>(2 * i + 2))});
        const long long marcador = outra->Bookmark();
        const std::pair<int, double> parcela{kSaldo, casos[i].second};
        saldos->MoveFirst();
        saldos->SomaCampos(marcador, &parcela, 1, 2);
        EXPECT_EQ(saldos->Campo("Código").ComoLong(), 1) << i;  // still where it stood
    }
    con->CommitTrans();
    for (size_t i = 0; i < casos.size(); ++i) {
        saldos->Seek("=", {Valor(static_cast<long long>(2 * i + 1))});
        const Valor porEdicao = saldos->Campo(kSaldo);
        saldos->Seek("=", {Valor(static_cast<long long>(2 * i + 2))});
        const Valor emLugar = saldos->Campo(kSaldo);
        ASSERT_EQ(emLugar.Tipo(), TipoValor::Real) << i;
        EXPECT_EQ(emLugar.Real(), porEdicao.Real()) << i << " " << casos[i].first.ComoTexto();
    }
    // Negative halves go up, as the program rounds them (-0.625 -> -0.62).
    saldos->Seek("=", {Valor(10LL)});
    EXPECT_EQ(saldos->Campo(kSaldo).ComoDouble(), -0.62);
    // The current row, when it is the one written, reads the new figure; the walk goes on.
    saldos->Seek("=", {Valor(1LL)});
    EXPECT_DOUBLE_EQ(saldos->Campo(kSaldo).ComoDouble(), 1.23);
    const std::pair<int, double> um{kSaldo, 1.0};
    saldos->SomaCampos(saldos->Bookmark(), &um, 1, 2);
    EXPECT_DOUBLE_EQ(saldos->Campo(kSaldo).ComoDouble(), 2.23);
    saldos->MoveNext();
    EXPECT_EQ(saldos->Campo("Código").ComoLong(), 2);
    // A bookmark without a row; a sum beyond a double: refused, nothing written.
    EXPECT_EQ(NumeroErro([&] { saldos->SomaCampos(987654, &um, 1, 2); }), ERRO_MARCADOR);
    con->Executa("UPDATE " + banco->NomeQualificado("Plano") + " SET \"Saldo\" = 1e307 WHERE \"Código\" = 3");
    saldos->Seek("=", {Valor(3LL)});
    EXPECT_EQ(NumeroErro([&] { saldos->SomaCampos(saldos->Bookmark(), &um, 1, 2); }), ERRO_ESTOURO);
    EXPECT_EQ(saldos->Campo(kSaldo).ComoDouble(), 1e307);
}

TEST_F(DbTabela, ClosedRecordsetsRefuseWork) {
    SeisLinhas();
    t->Fecha();
    EXPECT_FALSE(t->Aberta());
    EXPECT_EQ(NumeroErro([&] { t->MoveFirst(); }), ERRO_FECHADO);
    EXPECT_EQ(NumeroErro([&] { t->Campo(diario::kRegistro); }), ERRO_FECHADO);
    t->Fecha();  // twice is no error
    EXPECT_TRUE(banco->Recordsets().empty());
}

}  // namespace
}  // namespace ledra::db::teste
