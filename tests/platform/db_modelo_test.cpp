// The recordset against a plain model: random seeks, walks, deletes, edits and additions on an
// index of three fields with Nulls, repeated keys and texts equal without regard to case and
// accents. Every position the recordset reaches must be the model's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db_Apoio.h"

namespace ledra::db::teste {
namespace {

struct Linha {
    long long rowid;
    int id;
    Valor a, b, c;
};

// The texts used and their form without case and accents.
std::string Base(const std::string& t) {
    if (t == "x" || t == "X") return "x";
    if (t == "é" || t == "E" || t == "e") return "e";
    return t;
}

int CmpCampo(const Valor& x, const Valor& y) {
    if (x.Nulo() || y.Nulo()) return (x.Nulo() ? 0 : 1) - (y.Nulo() ? 0 : 1);
    if (x.Tipo() == TipoValor::Texto) {
        const std::string p = Base(x.Texto()), q = Base(y.Texto());
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    return x.Inteiro() < y.Inteiro() ? -1 : (x.Inteiro() > y.Inteiro() ? 1 : 0);
}

int CmpChave(const Linha& l, const std::vector<Valor>& k) {
    const Valor* campos[] = {&l.a, &l.b, &l.c};
    for (size_t i = 0; i < k.size() && i < 3; ++i)
        if (int r = CmpCampo(*campos[i], k[i])) return r;
    if (k.size() == 4) return l.rowid < k[3].Inteiro() ? -1 : (l.rowid > k[3].Inteiro() ? 1 : 0);
    return 0;
}

std::vector<Valor> ChaveCompleta(const Linha& l) { return {l.a, l.b, l.c, Valor(l.rowid)}; }

DefTabela Estrutura() {
    DefTabela t;
    t.nome = "Modelo";
    t.campos = {Campo("Id", TipoCampo::Long), Campo("A", TipoCampo::Integer), Nome("B", 10),
                Campo("C", TipoCampo::Integer)};
    t.indices = {Primario({"Id"}), Indice("ABC", {"A", "B", "C"})};
    return t;
}

class DbModelo : public BancoTeste {
protected:
    std::mt19937 rng{20120101};
    std::vector<Linha> modelo;  // kept sorted by A, B, C, rowid
    std::shared_ptr<Banco> banco = Abre("modelo.db");
    std::shared_ptr<Tabela> t = banco->AbreTabela(Estrutura());
    int proximoId = 1;

    int Sorteia(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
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
    void Ordena() {
        std::stable_sort(modelo.begin(), modelo.end(),
                         [](const Linha& p, const Linha& q) { return CmpChave(p, ChaveCompleta(q)) < 0; });
    }
    void Inclui() {
        Linha l{0, proximoId++, SorteiaA(), SorteiaB(), SorteiaC()};
        t->AddNew();
        t->Define("Id", l.id);
        t->Define("A", l.a);
        t->Define("B", l.b);
        t->Define("C", l.c);
        t->Update();
        l.rowid = t->UltimoIncluido();
        modelo.push_back(l);
        Ordena();
    }
    int IndiceDoRowid(long long rowid) const {
        for (size_t i = 0; i < modelo.size(); ++i)
            if (modelo[i].rowid == rowid) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(DbModelo, RandomSeeksAndWalksAgreeWithTheModel) {
    con->BeginTrans();
    for (int i = 0; i < 40; ++i) Inclui();
    t->Index("ABC");
    const char* comparacoes[] = {"=", ">=", ">", "<=", "<"};
    for (int rodada = 0; rodada < 1500; ++rodada) {
        // A seek with 1 to 3 parts.
        const std::string cmp = comparacoes[Sorteia(5)];
        std::vector<Valor> chave = {SorteiaA(), SorteiaB(), SorteiaC()};
        chave.resize(static_cast<size_t>(1 + Sorteia(3)));
        int esperado = -1;
        const int n = static_cast<int>(modelo.size());
        if (cmp == "=" || cmp == ">=" || cmp == ">") {
            for (int i = 0; i < n && esperado < 0; ++i) {
                const int r = CmpChave(modelo[static_cast<size_t>(i)], chave);
                if ((cmp == "=" && r == 0) || (cmp == ">=" && r >= 0) || (cmp == ">" && r > 0)) esperado = i;
                if (cmp == "=" && r > 0) break;
            }
        } else {
            for (int i = n - 1; i >= 0 && esperado < 0; --i) {
                const int r = CmpChave(modelo[static_cast<size_t>(i)], chave);
                if ((cmp == "<=" && r <= 0) || (cmp == "<" && r < 0)) esperado = i;
            }
        }
        t->Seek(cmp, chave);
        ASSERT_EQ(t->NoMatch(), esperado < 0) << "round " << rodada << " " << cmp;
        if (esperado < 0) continue;
        ASSERT_EQ(t->Campo("Id").ComoLong(), modelo[static_cast<size_t>(esperado)].id) << "round " << rodada << " " << cmp;

        // A few moves, with writes between them.
        int pos = esperado;                // position in the model while on a row
        std::vector<Valor> apagada;        // the deleted row's key while positioned on it
        for (int passo = 0; passo < 6; ++passo) {
            const int acao = Sorteia(10);
            if (acao < 2 && apagada.empty()) {  // delete the current row
                apagada = ChaveCompleta(modelo[static_cast<size_t>(pos)]);
                t->Delete();
                modelo.erase(modelo.begin() + pos);
                continue;
            }
            if (acao == 2 && apagada.empty()) {  // change its key
                Linha& l = modelo[static_cast<size_t>(pos)];
                l.b = SorteiaB();
                l.a = SorteiaA();
                const long long rowid = l.rowid;
                t->Edit();
                t->Define("A", l.a);
                t->Define("B", l.b);
                t->Update();
                Ordena();
                pos = IndiceDoRowid(rowid);
                ASSERT_EQ(t->Campo("Id").ComoLong(), modelo[static_cast<size_t>(pos)].id);
                continue;
            }
            if (acao == 3 && apagada.empty()) {  // add a row: the current row stays
                const long long rowid = modelo[static_cast<size_t>(pos)].rowid;
                Inclui();
                pos = IndiceDoRowid(rowid);
                ASSERT_EQ(t->Campo("Id").ComoLong(), modelo[static_cast<size_t>(pos)].id);
                continue;
            }
            const bool frente = Sorteia(2) == 0;
            int alvo;
            if (!apagada.empty()) {
                alvo = -1;
                if (frente) {
                    for (size_t i = 0; i < modelo.size() && alvo < 0; ++i)
                        if (CmpChave(modelo[i], apagada) > 0) alvo = static_cast<int>(i);
                    if (alvo < 0) alvo = static_cast<int>(modelo.size());
                } else {
                    for (int i = static_cast<int>(modelo.size()) - 1; i >= 0 && alvo < 0; --i)
                        if (CmpChave(modelo[static_cast<size_t>(i)], apagada) < 0) alvo = i;
                }
                apagada.clear();
            } else {
                alvo = frente ? pos + 1 : pos - 1;
            }
            if (frente) t->MoveNext();
            else t->MovePrevious();
            if (alvo < 0) {
                ASSERT_TRUE(t->Bof()) << "round " << rodada;
                break;
            }
            if (alvo >= static_cast<int>(modelo.size())) {
                ASSERT_TRUE(t->Eof()) << "round " << rodada;
                break;
            }
            pos = alvo;
            ASSERT_EQ(t->Campo("Id").ComoLong(), modelo[static_cast<size_t>(pos)].id)
                << "round " << rodada << " step " << passo << (frente ? " next" : " previous");
        }
        while (modelo.size() < 30) Inclui();
    }
    con->CommitTrans();

    // The whole order, both ways.
    std::vector<int> ida, volta, esperada;
    for (auto& l : modelo) esperada.push_back(l.id);
    for (t->MoveFirst(); !t->Eof(); t->MoveNext()) ida.push_back(static_cast<int>(t->Campo("Id").ComoLong()));
    for (t->MoveLast(); !t->Bof(); t->MovePrevious()) volta.push_back(static_cast<int>(t->Campo("Id").ComoLong()));
    std::reverse(volta.begin(), volta.end());
    EXPECT_EQ(ida, esperada);
    EXPECT_EQ(volta, esperada);
}

}  // namespace
}  // namespace ledra::db::teste
