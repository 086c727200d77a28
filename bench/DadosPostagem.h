#pragma once
// The data of the posting benchmarks (bench/contabiliza.cpp, bench/processamento.cpp): a chart of
// five levels with 5,000 accounts (505 synthetic), 500 cost centres, a tenth of the analytic
// accounts with centres (eight centres each, the parents holding the rows of every centre below
// them and their catch-all rows, as the summing leaves them), and N entries over twelve months in
// month order, a fifth of them with the debit side split over three centres. N is 1,000,000 unless
// the environment variable LEDRA_BENCH_LANCAMENTOS (or the benchmark) says otherwise. Built through
// the recordset layer inside one transaction, in a temporary folder removed afterwards.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra::bench {

namespace fs = std::filesystem;
using ledra::db::Valor;

inline long Lancamentos(long padrao = 1000000) {
    const char* v = getenv("LEDRA_BENCH_LANCAMENTOS");
    const long n = v ? atol(v) : 0;
    return n > 0 ? n : padrao;
}

struct ContaGerada {
    long codigo;
    std::string numero;
    bool sintetica;
    std::vector<std::string> centros;  // accounts with centres: "00.000" and eight others
};

inline std::string Dois(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

struct Dados {
    fs::path pasta, plano, journal;
    long lancamentos = 0;
    int meses = 12;
    // The days of each month: cycling from entry to entry (every page of the journal holds every
    // day of its month), or following each other (the month typed day by day).
    bool diasEmOrdem = false;
    bool guarda = false;  // the folder is another's: left as it is
    double segundosMontagem = 0;
    double segundosCamada = 0;
    double totalCamada = 0;

    // A bank's or a cash account's year: with `umaACada` above 0, every entry whose number (from 0)
    // is a multiple of it and that has no centre split debits one account, `contaGrande` (the
    // first analytic account without centres); the other entries are drawn as without it.
    int umaACada = 0;
    long contaGrande = 0;

    // `prefixo` names the temporary folder of the run ("/tmp/ledra-bench-<prefixo>-XXXXXX"); the
    // `n` entries are spread over the first `quantosMeses` months.
    explicit Dados(const std::string& prefixo, long n = Lancamentos(), int quantosMeses = 12, bool emOrdem = false,
                   int umaACada_ = 0)
        : meses(quantosMeses), diasEmOrdem(emOrdem), umaACada(umaACada_) {
        std::string modelo = "/tmp/ledra-bench-" + prefixo + "-XXXXXX";
        pasta = mkdtemp(modelo.data());
        plano = pasta / "P_0_2024.Mdb";
        journal = pasta / "L_0_2024.Mdb";
        lancamentos = n;
        const auto t0 = std::chrono::steady_clock::now();
        Monta();
        segundosMontagem = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The data another process built and keeps in `e.pasta` (its own benchmark's data, for a
    // run in a fresh process): opened as they are, never removed.
    struct Existentes {
        fs::path pasta;
    };
    explicit Dados(const Existentes& e)
        : pasta(e.pasta), plano(e.pasta / "P_0_2024.Mdb"), journal(e.pasta / "L_0_2024.Mdb"), guarda(true) {}
    ~Dados() {
        if (guarda) return;
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }

    void Monta() {
        std::mt19937 rng(7);
        ledra::db::Conexao con(pasta);
        auto bp = con.AbreBanco(plano, false);
        auto tp = bp->AbreTabela(ledra::db::CAT_PLANO, "Plano");
        auto tc = bp->AbreTabela(ledra::db::CAT_SALDOCENTROS, "Centros");
        auto bl = con.AbreBanco(journal, false);
        auto tl = bl->AbreTabela(ledra::db::CAT_LANCAMENTOS, "Lançamentos");
        auto td = bl->AbreTabela(ledra::db::CAT_CENTROSLAN, "Centros");
        con.BeginTrans();

        // The chart: 5 groups x 4 x 4 x 5 synthetic levels (505 accounts), 4,495 analytic accounts.
        std::vector<ContaGerada> contas;
        std::vector<std::string> quartos;
        auto nova = [&](const std::string& numero, bool sintetica) {
            contas.push_back({static_cast<long>(contas.size()) + 1, numero, sintetica, {}});
        };
        for (int g = 1; g <= 5; ++g) {
            nova(std::to_string(g), true);
            for (int a = 1; a <= 4; ++a) {
                const std::string n2 = std::to_string(g) + "." + std::to_string(a);
                nova(n2, true);
                for (int b = 1; b <= 4; ++b) {
                    const std::string n3 = n2 + "." + std::to_string(b);
                    nova(n3, true);
                    for (int c = 1; c <= 5; ++c) {
                        quartos.push_back(n3 + "." + Dois(c));
                        nova(quartos.back(), true);
                    }
                }
            }
        }
        std::vector<std::string> centros;
        for (int a = 1; a <= 5; ++a)
            for (int b = 1; b <= 100; ++b) {
                char c[8];
                std::snprintf(c, sizeof c, "%02d.%03d", a, b);
                centros.push_back(c);
            }
        std::vector<int> proximo(quartos.size(), 1);
        std::vector<long> semCentros, comCentros;
        for (int i = 0; i < 4495; ++i) {
            const size_t q = static_cast<size_t>(i) % quartos.size();
            char n[8];
            std::snprintf(n, sizeof n, "%04d", proximo[q]++);
            nova(quartos[q] + "." + n, false);
            ContaGerada& c = contas.back();
            if (i % 10 == 0) {
                c.centros.push_back("00.000");
                std::set<size_t> escolha;
                while (escolha.size() < 8) escolha.insert(rng() % centros.size());
                for (size_t k : escolha) c.centros.push_back(centros[k]);
                comCentros.push_back(c.codigo);
            } else {
                semCentros.push_back(c.codigo);
            }
        }
        // The parents hold every centre of the accounts below them.
        std::map<std::string, size_t> porNumero;
        for (size_t i = 0; i < contas.size(); ++i) porNumero[contas[i].numero] = i;
        std::vector<std::set<std::string>> centrosPai(contas.size());
        for (const auto& c : contas) {
            if (c.centros.empty()) continue;
            std::string n = c.numero;
            for (size_t p; (p = n.rfind('.')) != std::string::npos;) {
                n.resize(p);
                centrosPai[porNumero[n]].insert(c.centros.begin(), c.centros.end());
            }
        }
        for (size_t i = 0; i < contas.size(); ++i) {
            const ContaGerada& c = contas[i];
            const bool flag = !c.centros.empty() || !centrosPai[i].empty();
            tp->AddNew();
            tp->Define(ledra::db::campos::Plano::Codigo, Valor(c.codigo));
            tp->Define(ledra::db::campos::Plano::Reduzido,
                       Valor(c.numero.substr(0, 1) + std::to_string(1000 + c.codigo)));
            tp->Define(ledra::db::campos::Plano::Conta, Valor(c.numero));
            tp->Define(ledra::db::campos::Plano::Descricao, Valor("Conta " + c.numero));
            tp->Define(ledra::db::campos::Plano::Tipo, Valor(c.sintetica ? "S" : "A"));
            tp->Define(ledra::db::campos::Plano::Natureza, Valor(c.numero[0] == '1' ? "D" : "C"));
            tp->Define(ledra::db::campos::Plano::FlagCentro, Valor(flag ? "S" : "N"));
            tp->Define(ledra::db::campos::Plano::ContaPai, Valor(c.numero));
            tp->Define(ledra::db::campos::Plano::Selecionado, Valor("N"));
            tp->Define(ledra::db::campos::Plano::Deletado, Valor("N"));
            for (int f = 10; f <= 61; ++f) tp->Define(f, Valor(0.0));
            tp->Update();
            std::set<std::string> linhas(c.centros.begin(), c.centros.end());
            linhas.insert(centrosPai[i].begin(), centrosPai[i].end());
            for (const auto& x : linhas) {
                tc->AddNew();
                tc->Define(ledra::db::campos::SaldoCentros::Codigo, Valor(c.codigo));
                tc->Define(ledra::db::campos::SaldoCentros::Centro, Valor(x));
                for (int f = 2; f <= 50; ++f) tc->Define(f, Valor(0.0));
                tc->Update();
            }
        }

        // The entries.
        for (long i = 0; i < lancamentos; ++i) {
            const bool divide = i % 5 == 0;
            long deb = divide ? comCentros[rng() % comCentros.size()] : semCentros[rng() % semCentros.size()];
            if (umaACada > 0 && !divide && i % umaACada == 0) deb = contaGrande = semCentros.front();
            const long cred = semCentros[rng() % semCentros.size()];
            const long centavos = 300 + static_cast<long>(rng() % 1000000);
            tl->AddNew();
            // A year typed day by day: the entries of each month follow each other.
            tl->Define(ledra::db::campos::Lancamentos::Mes, Valor(1 + static_cast<int>(i * meses / lancamentos)));
            long dia = i % 28;
            if (diasEmOrdem) {
                const long mes = i * meses / lancamentos;
                const long inicio = (mes * lancamentos + meses - 1) / meses;
                const long fim = ((mes + 1) * lancamentos + meses - 1) / meses;
                dia = (i - inicio) * 28 / (fim - inicio);
            }
            tl->Define(ledra::db::campos::Lancamentos::Dia, Valor(1 + static_cast<int>(dia)));
            tl->Define(ledra::db::campos::Lancamentos::Lote, Valor(0));
            tl->Define(ledra::db::campos::Lancamentos::Documento, Valor(std::to_string(i % 100000)));
            tl->Define(ledra::db::campos::Lancamentos::DebCred, Valor("A"));
            tl->Define(ledra::db::campos::Lancamentos::Debite, Valor(deb));
            tl->Define(ledra::db::campos::Lancamentos::HstDebi1, Valor("Histórico do débito"));
            tl->Define(ledra::db::campos::Lancamentos::CentroDebi, Valor(divide ? "S" : "N"));
            tl->Define(ledra::db::campos::Lancamentos::Credite, Valor(cred));
            tl->Define(ledra::db::campos::Lancamentos::HstCred1, Valor("Histórico do crédito"));
            tl->Define(ledra::db::campos::Lancamentos::CentroCred, Valor("N"));
            tl->Define(ledra::db::campos::Lancamentos::Valor, Valor(centavos / 100.0));
            tl->Define(ledra::db::campos::Lancamentos::Usuario, Valor(1.0));
            tl->Define(ledra::db::campos::Lancamentos::Contabilizado, Valor("N"));
            tl->Define(ledra::db::campos::Lancamentos::Deletado, Valor("N"));
            tl->Define(ledra::db::campos::Lancamentos::Participante, Valor(0));
            tl->Define(ledra::db::campos::Lancamentos::Texto19, Valor(""));
            tl->Update();
            if (!divide) continue;
            const long registro = static_cast<long>(tl->UltimoContador());
            const auto& cc = contas[static_cast<size_t>(deb - 1)].centros;
            std::set<size_t> tres;
            while (tres.size() < 3) tres.insert(1 + rng() % (cc.size() - 1));
            long resto = centavos;
            int k = 0;
            for (size_t x : tres) {
                const long parte = ++k == 3 ? resto : resto / 3;
                resto -= parte;
                td->AddNew();
                td->Define(ledra::db::campos::CentrosLan::Lancamento, Valor(registro));
                td->Define(ledra::db::campos::CentrosLan::Lado, Valor("D"));
                td->Define(ledra::db::campos::CentrosLan::Centro, Valor(cc[x]));
                td->Define(ledra::db::campos::CentrosLan::Valor, Valor(parte / 100.0));
                td->Update();
            }
        }
        con.CommitTrans();
    }
};

// A session on the data's company: year 2024, January active, the chart, the centre rows, the
// journal and its splits open as the posting runs use them.
struct SessaoPostagem {
    ledra::Sessao s;
    explicit SessaoPostagem(Dados& d) {
        s.AnoAtual = 2024;
        s.MesAtual = 1;
        s.FonteAtual = 1;
        s.PastaDados = d.pasta;
        fs::create_directories(d.pasta / "Fonte001");
        s.Conexao = std::make_shared<ledra::db::Conexao>(d.pasta);
        s.Fonte.BancoPlano = s.Conexao->AbreBanco(d.plano, false);
        s.Fonte.TabPlano = s.Fonte.BancoPlano->AbreTabela(ledra::db::CAT_PLANO, "Plano");
        s.Fonte.TabSaldosCentro = s.Fonte.BancoPlano->AbreTabela(ledra::db::CAT_SALDOCENTROS, "Centros");
        s.Fonte.BancoLancamentos = s.Conexao->AbreBanco(d.journal, false);
        s.Fonte.TabLancamentos = s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_LANCAMENTOS, "Lançamentos");
        s.Fonte.TabCentrosLancamento = s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_CENTROSLAN, "Centros");
    }
};

// Every entry of the session's journal posted, in the order of entry, in runs of 10,000.
inline void ContabilizaTodos(ledra::Sessao& s) {
    ledra::db::Tabela& lan = *s.Fonte.TabLancamentos;
    lan.Index("PrimaryKey");
    ledra::ExecucaoSaldos run(s, 10000);
    ledra::FalhaSaldos falha;
    for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) run.Contabiliza(true, ledra::ModoSaldos::Silencioso, &falha);
    run.Conclui();
}

// The register of the 500 centres the entries use ("01.001" to "05.100"), for the reports that
// print a centre's code and description.
inline void GravaCentros(ledra::db::Tabela& centros) {
    for (int a = 1; a <= 5; ++a)
        for (int c = 1; c <= 100; ++c) {
            char codigo[8];
            std::snprintf(codigo, sizeof codigo, "%02d.%03d", a, c);
            centros.AddNew();
            centros.Define(ledra::db::campos::Centros::Centro, ledra::db::Valor(codigo));
            centros.Define(ledra::db::campos::Centros::Descricao, ledra::db::Valor(std::string("Centro ") + codigo));
            centros.Update();
        }
}

}  // namespace ledra::bench
