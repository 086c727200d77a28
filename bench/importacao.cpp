// The import of a file of 1,000,000 entry lines (200 accounts, 20 batches a month, every tenth
// entry split in two cost centres) into a company whose journal is empty: the checking pass, the
// summary answered Yes and the copy in one transaction. Reports lines per second and the
// process's peak memory (the file is read as a stream twice: it stays far below the file's size,
// under 200 MB for this run).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"
#include "transfer/Importacao.h"

namespace fs = std::filesystem;
using namespace ledra;
namespace campos = ledra::db::campos;

namespace {

// Builds a temporary company with a small chart and two cost centres, writes a fixed-width text
// file of entries, and times one import of it. The set-up order matters: the session needs its
// folders, company and year before the books open, and the file's accounts and centres are in the
// company before the import runs. The accounts are cycled through, and the layout declared as
// columns has to match the widths written.
constexpr int kContas = 200;
constexpr int kLinhas = 1000000;

// Answers every question with Yes, so the import goes past its summary with nobody at the screen.
class SempreSim : public ServicoMensagens {
public:
    int MostraMensagem(int, const std::string&, const std::string&, const std::string&) override { return RespostaSim; }
    std::string PedeTexto(int, const std::string&, const std::string&, const std::string&, const std::string&, int) override {
        return "";
    }
    int MostraTextoFixo(const std::string&, TipoMensagem, BotoesMensagem, const std::string&, int) override { return RespostaSim; }
};

// Brings a text to exactly `largura` characters, padding with spaces or cutting the end; one field
// of another width would shift every later column of the line.
std::string Campo(const std::string& t, size_t largura) {
    std::string c = t;
    c.resize(largura, ' ');
    return c;
}

void BM_ImportaLancamentos(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the X's in place.
    char modelo[] = "/tmp/ledra-bench-importa-XXXXXX";
    const fs::path base = mkdtemp(modelo);
    fs::create_directories(base / "Raiz" / "Geral");
    fs::create_directories(base / "Raiz" / "Ledra" / "Basico");
    fs::create_directories(base / "Programa");
    SempreSim mensagens;
    Sessao s;
    s.PastaRaiz = base / "Raiz" / "";
    s.PastaDados = base / "Raiz" / "Ledra" / "";
    s.PastaPrograma = base / "Programa" / "";
    s.Mensagens = &mensagens;
    s.FonteAtual = 1;
    s.AnoAtual = 2024;
    s.MesAtual = 1;
    s.CodigoUsuario = "0001";
    AbreGeral(s, false);
    AbreFonte(s, false);
    LeEmpresa(s);
    db::Tabela& plano = *s.Fonte.TabPlano;
    s.Conexao->BeginTrans();
    for (int c = 1; c <= kContas; ++c) {
        plano.AddNew();
        // The code is one above the account's number: account 0001 has code 2, the code the centre
        // balance rows below use. It is also the only account flagged for centres.
        plano.Define(campos::Plano::Codigo, 1 + c);
        plano.Define(campos::Plano::Reduzido, "1" + Format(c, "0000"));
        plano.Define(campos::Plano::Conta, "1.1.1.01." + Format(c, "0000"));
        plano.Define(campos::Plano::Descricao, "Conta");
        plano.Define(campos::Plano::Tipo, "A");
        plano.Define(campos::Plano::Natureza, "D");
        plano.Define(campos::Plano::FlagCentro, c == 1 ? "S" : "N");
        plano.Define(campos::Plano::Deletado, "N");
        plano.Update();
    }
    // 00.000 gets a balance row but no row in the centres' register.
    for (const char* centro : {"00.000", "01.001", "01.002"}) {
        if (std::string(centro) != "00.000") {
            s.Fonte.TabCentros->AddNew();
            s.Fonte.TabCentros->Define(campos::Centros::Centro, centro);
            s.Fonte.TabCentros->Update();
        }
        s.Fonte.TabSaldosCentro->AddNew();
        s.Fonte.TabSaldosCentro->Define(campos::SaldoCentros::Codigo, 2);
        s.Fonte.TabSaldosCentro->Define(campos::SaldoCentros::Centro, centro);
        s.Fonte.TabSaldosCentro->Update();
    }
    s.Conexao->CommitTrans();

    const fs::path arquivo = base / "lancamentos.txt";
    {
        // Binary mode keeps each line ending as the two bytes written. The enclosing block closes
        // the stream, and so flushes it, before the import reads the file.
        std::ofstream f(arquivo, std::ios::binary);
        for (int i = 0; i < kLinhas; ++i) {
            // Days stop at 28, so every month, February included, has the date.
            const int mes = 1 + i % 12;
            const int debito = 1 + i % kContas;
            const int credito = 1 + (i / kContas + 1) % kContas;
            // Account 1 comes up once in 200 entries, so 5,000 entries carry the two split lines,
            // in the proportion 6 to 4.
            const bool divide = debito == 1;
            // The document is cut to 7 characters: from entry 100,000 on the last digit is lost,
            // and NF123456 becomes NF12345.
            f << Format(mes, "00") << Format(1 + i % 28, "00") << Format(1 + i % 20, "000") << Campo("NF" + std::to_string(i), 7)
              << Campo("1.1.1.01." + Format(debito, "0000"), 20) << Campo("Historico do debito", 20)
              << Campo("1.1.1.01." + Format(credito == debito ? credito % kContas + 1 : credito, "0000"), 20)
              << Campo("Historico do credito", 20) << Format(10000 + i % 9000, "00000000000000") << "\r\n";
            if (divide) f << "DCENTRO01.0016000000\r\nDCENTRO01.0024000000\r\n";
        }
    }
    std::vector<ColunaModeloImportacao> colunas;
    // `inicio` counts from 1, and each column starts where the one before ends: 15 + 20 = 35. The
    // line is 108 characters long.
    auto coluna = [&](const char* codigo, int inicio, int tamanho) {
        ColunaModeloImportacao c;
        c.Posicao = "'" + Format(inicio, "000");
        c.Codigos = codigo;
        c.Tamanho = tamanho;
        colunas.push_back(c);
    };
    coluna("{L003}", 1, 2);
    coluna("{L002}", 3, 2);
    coluna("{L013}", 5, 3);
    coluna("{L014}", 8, 7);
    coluna("{L016}", 15, 20);
    coluna("{L019}", 35, 20);
    coluna("{L022}", 55, 20);
    coluna("{L025}", 75, 20);
    coluna("{L028}", 95, 14);
    const ModeloImportacao m = MontaModeloImportacao(kImportaLancamentos, colunas);
    ParametrosRelatorio p;
    p.Textos[1] = arquivo.string();
    p.DataInicial = "01/01/2024";
    p.DataFinal = "31/12/2024";
    p.OpcoesRelatorio[47] = 1;
    long gravados = 0;
    // Only the import is timed. A second iteration would meet a journal already filled by the
    // first, hence the single one registered below.
    for (auto _ : state) {
        ResultadoImportacao r = ImportaArquivo(s, m, p);
        gravados = r.Gravados;
        benchmark::DoNotOptimize(r.Gravados);
    }
    state.counters["lancamentos"] = static_cast<double>(gravados);
    if (gravados == 0) state.SkipWithError("nothing was imported");
    // Counts the entry lines, not the split lines, and the library divides by CPU time here, so
    // waits on the disk do not lower the rate.
    state.counters["linhas/s"] = benchmark::Counter(static_cast<double>(kLinhas), benchmark::Counter::kIsRate);
    rusage uso{};
    // The peak is that of the whole process since it started, set-up included.
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;  // Linux gives kilobytes
    FechaFonte(s);
    FechaGeral(s);
    // The connection goes before its folder is removed; the error code keeps a failed removal from
    // throwing.
    s.Conexao.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace

BENCHMARK(BM_ImportaLancamentos)->Iterations(1)->Unit(benchmark::kSecond);
