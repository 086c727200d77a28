// The recordset against a plain model: random seeks, walks, index changes, deletes, edits and
// additions on two indexes with Nulls, repeated keys and texts equal without regard to case and
// accents. Every position the recordset reaches, and every field it reads, must be the model's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db_Apoio.h"

namespace ledra::db::teste {
namespace {

// The model's copy of one stored row. The rowid is 0 until the recordset has written the row; from
// then on it ties the two together, since it stays the same when an edit changes the key.
struct Linha {
    long long rowid;
    int id;
    Valor a, b, c, d;
    // Takes the field numbers used in kCampos; d belongs to no index and has no number here.
    const Valor& Campo(int i) const { return i == 0 ? a : (i == 1 ? b : c); }
};

// The texts used and their form without case and accents.
std::string Base(const std::string& t) {
    // Covers just the texts SorteiaB draws; "y" needs no entry because it is its own base form. A
    // new text there with another case or accent needs one here, or the model's order parts from
    // the recordset's.
    if (t == "x" || t == "X") return "x";
    if (t == "é" || t == "E" || t == "e") return "e";
    return t;
}

// Null sorts before any value and equals another Null: Null against 2 gives 0 - 1 = -1.
int CmpCampo(const Valor& x, const Valor& y) {
    if (x.Nulo() || y.Nulo()) return (x.Nulo() ? 0 : 1) - (y.Nulo() ? 0 : 1);
    if (x.Tipo() == TipoValor::Texto) {
        const std::string p = Base(x.Texto()), q = Base(y.Texto());
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    return x.Inteiro() < y.Inteiro() ? -1 : (x.Inteiro() > y.Inteiro() ? 1 : 0);
}

// The two indexes: "ABC" (fields 0, 1, 2 of the model) and "CA" (2, 0).
const std::vector<int> kCampos[2] = {{0, 1, 2}, {2, 0}};
// Paired by position with kCampos, and by name and field order with the indexes in Estrutura; the
// three must change together.
const char* kNomes[2] = {"ABC", "CA"};

// Compares a row with a key of the index `ix` (its first k.size() fields; one more part is the
// rowid).
int CmpChave(int ix, const Linha& l, const std::vector<Valor>& k) {
    const auto& campos = kCampos[ix];
    // Fields the key leaves out are not compared, so a partial key equals its whole group: {2} on
    // "ABC" gives 0 for every row whose A is 2.
    for (size_t i = 0; i < k.size() && i < campos.size(); ++i)
        if (int r = CmpCampo(l.Campo(campos[i]), k[i])) return r;
    // Only keys from ChaveCompleta have this extra part; a seek draws at most as many parts as the
    // index has fields.
    if (k.size() > campos.size()) {
        const long long r = k.back().Inteiro();
        return l.rowid < r ? -1 : (l.rowid > r ? 1 : 0);
    }
    return 0;
}

// With the rowid at the end no two rows share a key, so a row's place is exact even among repeated
// keys. The key is a copy and outlives the row.
std::vector<Valor> ChaveCompleta(int ix, const Linha& l) {
    std::vector<Valor> k;
    for (int c : kCampos[ix]) k.push_back(l.Campo(c));
    k.push_back(Valor(l.rowid));
    return k;
}

DefTabela Estrutura() {
    DefTabela t;
    t.nome = "Modelo";
    t.campos = {Campo("Id", TipoCampo::Long), Campo("A", TipoCampo::Integer), Nome("B", 10),
                Campo("C", TipoCampo::Integer), Campo("D", TipoCampo::Text, 20)};
    t.indices = {Primario({"Id"}), Indice("ABC", {"A", "B", "C"}), Indice("CA", {"C", "A"})};
    return t;
}

class DbModelo : public BancoTeste {
protected:
    // The fixed seed makes a failing round repeatable. An added, removed or reordered draw changes
    // all that come after it.
    std::mt19937 rng{20120101};
    std::vector<Linha> linhas;
    int ix = 0;
    std::shared_ptr<Banco> banco = Abre("modelo.db");
    // Must stay declared after banco, which its initializer uses.
    std::shared_ptr<Tabela> t = banco->AbreTabela(Estrutura());
    int proximoId = 1;

    int Sorteia(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    // The small ranges force repeated keys: C has 3 values and A has 5, so "CA" has 15 distinct
    // keys for 30 rows or more.
    Valor SorteiaA() {
        const int r = Sorteia(5);
        return r == 0 ? Valor() : Valor(r);
    }
    Valor SorteiaB() {
        static const char* textos[] = {"x", "X", "y", "é", "E"};
        const int r = Sorteia(6);
        return r == 0 ? Valor() : Valor(textos[r - 1]);
    }
    Valor SorteiaC() {
        const int r = Sorteia(3);
        return r == 0 ? Valor() : Valor(r - 1);
    }
    Valor SorteiaCampo(int c) { return c == 0 ? SorteiaA() : (c == 1 ? SorteiaB() : SorteiaC()); }

    // The rows in the order of the current index.
    std::vector<Linha> Ordem() const {
        std::vector<Linha> o = linhas;
        std::stable_sort(o.begin(), o.end(),
                         [&](const Linha& p, const Linha& q) { return CmpChave(ix, p, ChaveCompleta(ix, q)) < 0; });
        return o;
    }
    int Posicao(long long rowid) const {
        auto o = Ordem();
        for (size_t i = 0; i < o.size(); ++i)
            if (o[i].rowid == rowid) return static_cast<int>(i);
        return -1;
    }
    // The pointer goes into linhas, so an Inclui or an erase may leave it dangling; the test keeps
    // rowids between steps instead.
    Linha* PorRowid(long long rowid) {
        for (auto& l : linhas)
            if (l.rowid == rowid) return &l;
        return nullptr;
    }
    void Inclui() {
        // Braces evaluate from left to right, which keeps the draws of A, B and C in a fixed
        // order.
        Linha l{0, proximoId, SorteiaA(), SorteiaB(), SorteiaC(), Valor("d" + std::to_string(proximoId))};
        ++proximoId;
        t->AddNew();
        t->Define("Id", l.id);
        t->Define("A", l.a);
        t->Define("B", l.b);
        t->Define("C", l.c);
        t->Define("D", l.d);
        t->Update();
        // The rowid is known only after Update, so the row joins the model last.
        l.rowid = t->UltimoIncluido();
        linhas.push_back(l);
    }
    // The recordset stands on the model's row `rowid`: every field agrees.
    void Confere(long long rowid, const std::string& onde) {
        const Linha* l = PorRowid(rowid);
        ASSERT_NE(l, nullptr) << onde;
        ASSERT_EQ(t->Campo("Id").ComoLong(), l->id) << onde;
        // Most checks read Id alone, so the recordset also moves on from rows whose other fields
        // were not asked for.
        if (Sorteia(3) == 0) {
            ASSERT_EQ(t->Campo("D"), l->d) << onde;
            ASSERT_EQ(t->Campo("B"), l->b) << onde;
        }
    }
};

TEST_F(DbModelo, RandomSeeksAndWalksAgreeWithTheModel) {
    con->BeginTrans();
    for (int i = 0; i < 40; ++i) Inclui();
    t->Index(kNomes[ix]);
    const char* comparacoes[] = {"=", ">=", ">", "<=", "<"};
    for (int rodada = 0; rodada < 2000; ++rodada) {
        const std::string onde = "round " + std::to_string(rodada);
        // A seek on the current index with some of its fields.
        const std::string cmp = comparacoes[Sorteia(5)];
        std::vector<Valor> chave;
        const int partes = 1 + Sorteia(static_cast<int>(kCampos[ix].size()));
        for (int k = 0; k < partes; ++k) chave.push_back(SorteiaCampo(kCampos[ix][static_cast<size_t>(k)]));
        auto ordem = Ordem();
        const int n = static_cast<int>(ordem.size());
        int esperado = -1;
        // The expected row comes from a plain scan. With A being Null, 1, 2, 2, 3 and the key {2},
        // "=" and ">=" give position 2, ">" gives 4, "<=" gives 3 and "<" gives 1.
        if (cmp == "=" || cmp == ">=" || cmp == ">") {
            for (int i = 0; i < n && esperado < 0; ++i) {
                const int r = CmpChave(ix, ordem[static_cast<size_t>(i)], chave);
                if ((cmp == "=" && r == 0) || (cmp == ">=" && r >= 0) || (cmp == ">" && r > 0)) esperado = i;
                // The order is ascending, so no later row can be equal.
                if (cmp == "=" && r > 0) break;
            }
        } else {
            for (int i = n - 1; i >= 0 && esperado < 0; --i) {
                const int r = CmpChave(ix, ordem[static_cast<size_t>(i)], chave);
                if ((cmp == "<=" && r <= 0) || (cmp == "<" && r < 0)) esperado = i;
            }
        }
        t->Seek(cmp, chave);
        ASSERT_EQ(t->NoMatch(), esperado < 0) << onde << " " << cmp;
        // A seek without a match leaves no current row to step from.
        if (esperado < 0) continue;
        long long atual = ordem[static_cast<size_t>(esperado)].rowid;
        Confere(atual, onde + " seek " + cmp);

        // A few moves, with writes and index changes between them.
        std::vector<Valor> apagada;  // the deleted row's key (current index) while standing on it
        for (int passo = 0; passo < 8; ++passo) {
            const std::string aqui = onde + " step " + std::to_string(passo);
            // Draws 6 to 13 are moves. After a delete every draw is a move, because the actions
            // need a current row.
            const int acao = Sorteia(14);
            if (apagada.empty()) {
                if (acao == 0) {  // delete the current row
                    // Taken before the erase, while the model still has the row; it marks the gap
                    // the next move starts from.
                    apagada = ChaveCompleta(ix, *PorRowid(atual));
                    t->Delete();
                    linhas.erase(std::find_if(linhas.begin(), linhas.end(), [&](const Linha& l) { return l.rowid == atual; }));
                    continue;
                }
                if (acao == 1 || acao == 2) {  // change a key field, or the other field
                    Linha& l = *PorRowid(atual);
                    t->Edit();
                    // A is in both indexes, so this can move the row in either one; its rowid
                    // stays.
                    if (acao == 1) {
                        l.a = SorteiaA();
                        l.b = SorteiaB();
                        t->Define("A", l.a);
                        t->Define("B", l.b);
                    } else {
                        l.d = Valor("e" + std::to_string(rodada));
                        t->Define("D", l.d);
                    }
                    t->Update();
                    Confere(atual, aqui + " edit");
                    continue;
                }
                if (acao == 3) {  // add a row: the current row stays
                    Inclui();
                    Confere(atual, aqui + " add");
                    continue;
                }
                if (acao == 4) {  // the other index: the current row stays
                    // Reached only with apagada empty, so a deleted row's key is never compared
                    // under the other index.
                    ix = 1 - ix;
                    t->Index(kNomes[ix]);
                    Confere(atual, aqui + " index");
                    continue;
                }
                if (acao == 5) {
                    con->LiberaLeituras();
                    Confere(atual, aqui + " let go");
                    continue;
                }
            }
            const bool frente = Sorteia(2) == 0;
            // Taken afresh, as edits, additions, deletions or an index change may have moved rows
            // since the seek.
            ordem = Ordem();
            int alvo = -1;
            if (!apagada.empty()) {
                if (frente) {
                    // No row after the deleted one means the end. Otherwise, deleting position 4
                    // makes the old position 5 the new 4, which is the target going forward, while
                    // going back leads to 3.
                    alvo = static_cast<int>(ordem.size());
                    for (size_t i = 0; i < ordem.size(); ++i)
                        if (CmpChave(ix, ordem[i], apagada) > 0) {
                            alvo = static_cast<int>(i);
                            break;
                        }
                } else {
                    for (int i = static_cast<int>(ordem.size()) - 1; i >= 0 && alvo < 0; --i)
                        if (CmpChave(ix, ordem[static_cast<size_t>(i)], apagada) < 0) alvo = i;
                }
                apagada.clear();
            } else {
                // After an edit of the key this is the row's new place, and the walk must go on
                // from there.
                const int pos = Posicao(atual);
                alvo = frente ? pos + 1 : pos - 1;
            }
            if (frente) t->MoveNext();
            else t->MovePrevious();
            // Past either end there is no current row to check or edit, so the round stops.
            if (alvo < 0) {
                ASSERT_TRUE(t->Bof()) << aqui;
                break;
            }
            if (alvo >= static_cast<int>(ordem.size())) {
                ASSERT_TRUE(t->Eof()) << aqui;
                break;
            }
            atual = ordem[static_cast<size_t>(alvo)].rowid;
            Confere(atual, aqui + (frente ? " next" : " previous"));
        }
        while (linhas.size() < 30) Inclui();
    }
    con->CommitTrans();

    // The whole order, both ways, in both indexes.
    for (int i = 0; i < 2; ++i) {
        // Ordem sorts by ix, so it must change together with the recordset's index.
        ix = i;
        t->Index(kNomes[ix]);
        std::vector<int> ida, volta, esperada;
        for (auto& l : Ordem()) esperada.push_back(l.id);
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) ida.push_back(static_cast<int>(t->Campo("Id").ComoLong()));
        for (t->MoveLast(); !t->Bof(); t->MovePrevious()) volta.push_back(static_cast<int>(t->Campo("Id").ComoLong()));
        // The downward walk is turned round so that both walks compare with the same ascending
        // list.
        std::reverse(volta.begin(), volta.end());
        EXPECT_EQ(ida, esperada) << kNomes[ix];
        EXPECT_EQ(volta, esperada) << kNomes[ix];
    }
}

}  // namespace
}  // namespace ledra::db::teste
