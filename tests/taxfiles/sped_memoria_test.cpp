// What the merge of SPED files and the FCONT derivation hold while they work: the lines carried
// from every entry of the journal (I200 with its I250 lines) stay in their files and are copied
// from there while writing, so the heap held during a run of files of some 15 MB stays far below
// their size. What the MANAD and the ECD hold of the journal's split rows: each entry's rows are
// read as the entry is written, so a year of split entries adds nothing that grows with it. The
// heap is read at the runs' own progress reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <filesystem>
#include <string>

#include "data/CamposTabelas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Conexao.h"
#include "support/MemoriaEmUso.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/AgrupaSped.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Fcont.h"
#include "taxfiles/Manad.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// An ECD of the active company's 2014, months `de` to `ate`, of about `bytes` bytes: two accounts
// and entries of one debit and one credit line, then the closings and a block 9 that counts every
// line (as the merge checks of its origins).
std::string EcdSintetica(int de, int ate, std::size_t bytes) {
    static const int kDias[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char inicio[16], fim[16];
    std::snprintf(inicio, sizeof inicio, "01%02d2014", de);
    std::snprintf(fim, sizeof fim, "%02d%02d2014", kDias[ate], ate);
    std::string e;
    long long linhas = 0;
    auto linha = [&](const std::string& l) {
        e += l;
        e += "\r\n";
        ++linhas;
    };
    linha(std::string("|0000|LECD|") + inicio + "|" + fim + "|COMERCIO EXEMPLO LTDA|12345678000195|SP|||||");
    linha("|0001|0|");
    linha("|0990|3|");
    linha("|I001|0|");
    linha("|I010|G|9.00|");
    linha("|I050|01012014|01|A|1|1.1.01||CAIXA|");
    linha("|I050|01012014|03|A|1|3.1.01||RECEITA|");
    for (long n = 1; e.size() < bytes; ++n) {
        char data[16];
        std::snprintf(data, sizeof data, "%02ld%02ld2014", 1 + n % 28, de + n % (ate - de + 1));
        const std::string valor = std::to_string(100 + n % 9000) + ",00";
        linha("|I200|" + std::to_string(n) + "|" + data + "|" + valor + "|" + (n % 7 == 0 ? "E" : "N") + "|");
        linha("|I250|1.1.01||" + valor + "|D|" + std::to_string(n % 1000) + "||VENDA A VISTA CONFORME NOTA " +
              std::to_string(n) + "||");
        linha("|I250|3.1.01||" + valor + "|C|" + std::to_string(n % 1000) + "||VENDA A VISTA CONFORME NOTA " +
              std::to_string(n) + "||");
    }
    linha("|I990|0|");
    linha("|J001|0|");
    linha("|J990|2|");
    linha("|9001|0|");
    linha("|9990|3|");
    linha("|9999|" + std::to_string(linhas + 1) + "|");
    return e;
}

class SpedMemoria : public EcdTeste {
protected:
    void SetUp() override { Abre(2014); }
    fs::path Grava(const std::string& nome, const std::string& bytes) {
        const fs::path p = sessao->PastaDados / nome;
        RaizTemporaria::GravaBytes(p, bytes);
        return p;
    }
    // A run's progress reports, each one reading the heap.
    sped::AcompanhamentoSped Acompanha(PicoMemoriaEmUso& pico) {
        sped::AcompanhamentoSped a;
        a.Contador = [&pico](int, long long) { pico.Amostra(); };
        return a;
    }
    static constexpr std::size_t kMetade = 8u << 20;
};

TEST_F(SpedMemoria, AgrupamentoNaoGuardaAsLinhasDosLancamentos) {
    const fs::path um = Grava("Metade1.Txt", EcdSintetica(1, 6, kMetade));
    const fs::path dois = Grava("Metade2.Txt", EcdSintetica(7, 12, kMetade));
    const fs::path destino = sessao->PastaDados / "Agrupado.Txt";
    const long long origens = static_cast<long long>(fs::file_size(um) + fs::file_size(dois));
    PicoMemoriaEmUso pico;
    const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), um, dois, fs::path(), fs::path()}, destino, Acompanha(pico));
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    // every entry line of both halves is in the file
    EXPECT_GT(static_cast<long long>(fs::file_size(destino)), origens - 4096);
    EXPECT_LT(pico.Pico(), origens / 2) << "bytes held at once, of " << origens << " bytes of origins";
}

TEST_F(SpedMemoria, FcontNaoGuardaAsLinhasDosLancamentos) {
    const fs::path ecd = Grava("Ecd.Txt", EcdSintetica(1, 12, 2 * kMetade));
    const fs::path destino = sessao->PastaDados / "FCONT.Txt";
    const long long origem = static_cast<long long>(fs::file_size(ecd));
    OpcoesFcont o;
    o.I200 = true;
    PicoMemoriaEmUso pico;
    const ResultadoSped r = GeraFcont(*sessao, ecd, destino, o, Acompanha(pico));
    ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
    EXPECT_GT(static_cast<long long>(fs::file_size(destino)), origem - 4096);
    EXPECT_LT(pico.Pico(), origem / 2) << "bytes held at once, of " << origem << " bytes of the ECD";
}

// The heap's largest growth while `corre` runs, read every millisecond by a thread of its own: the
// copy of the books a run takes is one call, with no report of the run in between.
long long PicoDurante(const std::function<void()>& corre) {
    const long long inicio = MemoriaEmUso();
    std::atomic<bool> fim{false};
    std::atomic<long long> pico{0};
    std::thread leitor([&] {
        while (!fim) {
            const long long agora = MemoriaEmUso() - inicio;
            if (agora > pico) pico = agora;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    corre();
    fim = true;
    leitor.join();
    return std::max<long long>(pico, MemoriaEmUso() - inicio);
}

// What the FCONT holds at its peak does not grow with the books: the run copies the company's
// files before it reads them (the journal too, which it does not read), page by page through a
// small cache; with a journal some 40 MB larger the run's peak stays within a few MB.
TEST_F(SpedMemoria, FcontNaoCresceComOsLivros) {
    const fs::path ecd = Grava("Ecd.Txt", EcdSintetica(1, 12, 1u << 20));
    const fs::path destino = sessao->PastaDados / "FCONT.Txt";
    auto pico = [&] {
        sessao->Conexao->LiberaLeituras();
        return PicoDurante([&] {
            const ResultadoSped r = GeraFcont(*sessao, ecd, destino, OpcoesFcont());
            EXPECT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        });
    };
    pico();  // the first run's own allocations, which stay
    const long long pequeno = pico();

    // the journal grown by another connection (this session caches nothing of what was written)
    const fs::path diario = sessao->Fonte.BancoLancamentos->Caminho();
    const auto antes = fs::file_size(diario);
    {
        db::Conexao outra(raiz->Raiz());
        const auto b = outra.AbreBanco(diario, false);
        outra.Executa("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80000) INSERT INTO " +
                      b->NomeQualificado("Lançamentos") +
                      " (\"Mês\", \"Dia\", \"Lote\", \"Documento\", \"DebCred\", \"Debite\", \"HstDebi1\", "
                      "\"Credite\", \"HstCred1\", \"Valor\", \"Contabilizado\", \"Deletado\", \"Participante\") "
                      "SELECT 1 + i % 12, 1 + i % 28, 900, '', 'D', 1, hex(randomblob(120)), 2, hex(randomblob(120)), "
                      "i, 'N', 'N', 0 FROM n");
    }
    ASSERT_GT(fs::file_size(diario), antes + (40u << 20));
    const long long grande = pico();
    std::printf("FCONT's peak: %.1f MB, %.1f MB with the journal grown by %.1f MB\n",
                static_cast<double>(pequeno) / (1 << 20), static_cast<double>(grande) / (1 << 20),
                static_cast<double>(fs::file_size(diario) - antes) / (1 << 20));
    EXPECT_LT(grande - pequeno, 6ll << 20);
}

// The progress bar of a run, reading the heap at each report and each pass of the pump.
class ProgressoQueMede : public Progresso {
public:
    explicit ProgressoQueMede(PicoMemoriaEmUso& pico) : pico_(pico) {}
    void Abre(std::string_view) override {}
    void Atualiza(double, std::string_view) override { pico_.Amostra(); }
    void Fecha() override {}
    bool Aberto() const override { return true; }
    void ProcessaEventos() override { pico_.Amostra(); }

private:
    PicoMemoriaEmUso& pico_;
};

class RateiosMemoria : public EcdTeste {
protected:
    static constexpr int kLancamentos = 40000, kLinhas = 3;
    // The company of the ECD's tests with every MANAD nature set, and a year of posted entries
    // spread over the twelve months (40,000), each split over three rows (the cash's debit on one centre,
    // the sales' credit on two).
    void SetUp() override {
        MontaEmpresa(2025);
        namespace cp = db::campos;
        db::Tabela& t = *sessao->Fonte.TabPlano;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const char g = t.Campo(cp::Plano::Conta).ComoTexto()[0];
            t.Edit();
            t.Define(cp::Plano::NaturezaSRP, db::Valor(g == '1' ? 1.0 : g == '2' ? 2.0 : 4.0));
            t.Update();
        }
        sessao->Conexao->BeginTrans();
        for (int k = 0; k < kLancamentos; ++k) {
            const long r = Lancamento(1 + k % 12, 1 + (k / 12) % 28, 1, "A", kCaixa, kVendas, 30, {{"01.001", 30}},
                                      {{"01.001", 10}, {"01.002", 20}});
            DefineLancamento(r, cp::Lancamentos::Contabilizado, db::Valor("S"));
        }
        sessao->Conexao->CommitTrans();
        mensagens.Limpa();
    }
};

// The MANAD of the year and of January alone, the ECD as a complete diary and as daily balances,
// each over that year: besides the file writer's block of lines (2 MiB once a file passes its
// first MiB), the heap held at once stays below a quarter of what the year's split rows take
// (120,000 rows of a side, a centre and an amount, 48 bytes each at the least). The pages the
// database engine caches of the files read are its own (bounded per file) and not counted: each
// run reads a copy of the books, whose cache starts empty.
TEST_F(RateiosMemoria, ManadEEcdNaoGuardamOsRateiosDoAno) {
    const long long rateios = static_cast<long long>(kLancamentos) * kLinhas * 48;
    const long long escritor = 2 << 20;
    struct Caso {
        const char* nome;
        std::function<bool(Sessao&)> gera;
    };
    const Caso casos[] = {
        {"MANAD do ano",
         [](Sessao& s) {
             PedidoManad ano;
             ano.MesFinal = 12;
             return GeraManad(s, ano).Gerado;
         }},
        {"MANAD de janeiro", [](Sessao& s) { return GeraManad(s, PedidoManad{}).Gerado; }},  // January alone by default
        {"ECD G", [this](Sessao& s) { return GeraEcd(s, Configuracao('G')).Gerado; }},
        {"ECD B", [this](Sessao& s) { return GeraEcd(s, Configuracao('B')).Gerado; }},
    };
    for (const Caso& c : casos) {
        PicoMemoriaEmUso pico(16, [this] { return sessao->Conexao->BytesEmCache(); });
        ProgressoQueMede progresso(pico);
        sessao->BarraProgresso = &progresso;
        const bool gerado = c.gera(*sessao);
        sessao->BarraProgresso = nullptr;
        ASSERT_TRUE(gerado) << c.nome << ::testing::PrintToString(mensagens.Numeros()) << Relatorio();
        EXPECT_LT(pico.Pico(), escritor + rateios / 4)
            << c.nome << ": bytes held at once, of " << rateios << " bytes of split rows";
    }
}

}  // namespace
}  // namespace ledra::teste
