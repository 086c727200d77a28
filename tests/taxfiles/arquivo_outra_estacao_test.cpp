// Another station saves entries through the entry card (and stores padlocks and the company's
// register) while this station writes a tax file (ECD, ECF, FCONT, MANAD, IN 86): two processes on
// one company. The file is one state of the books, the books as they stood when the run took them;
// the other station's saves all go in meanwhile, the one started while the run takes its copy of
// the books included.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/text/Formato.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/EsperaGravacao.h"
#include "data/Empresa.h"
#include "entries/Ficha.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "posting/Processamento.h"
#include "registry/CadastroEmpresa.h"
#include "shell/SelecaoPeriodo.h"
#include "support/LimiteArquivo.h"
#include "taxfiles/ArquivosSped.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/Fcont.h"
#include "taxfiles/In86.h"
#include "taxfiles/Manad.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace cp = db::campos;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kLoteEstacao = 50, kMesEstacao = 6, kLoteAno = 60;
constexpr const char* kHistoricoEstacao = "FICHA DA OUTRA ESTACAO";

// The other station's one save through the insertion card of batch 50 of June (posting on
// saving): "1" when stored, "0" otherwise, then the messages shown, by number.
std::string SalvaPelaFicha(Sessao& s, ServicoMensagensRoteiro& m, int n) {
    Ficha f(s, kLoteEstacao, true);
    f.PrimeiraAtivacao();
    f.Dados.Dia = 1 + n % 28;
    f.Dados.Valor = 10 + n;
    f.Dados.Documento = "OE" + std::to_string(n);
    if (!f.ValidaContaFicha(1, 2, "00004") || !f.ValidaContaFicha(2, 2, "00009")) return "0 conta";
    f.Dados.Historico[1] = kHistoricoEstacao;
    f.Dados.Historico[3] = kHistoricoEstacao;
    f.Alterado = true;
    m.Limpa();
    CampoFicha foco = CampoFicha::Dia;
    const ResultadoConfirmacao r = f.ConfirmaFicha(foco);
    std::string t = r == ResultadoConfirmacao::Gravado ? "1" : "0";
    for (int numero : m.Numeros()) t += " " + std::to_string(numero);
    // idle between two saves, as the window layer goes idle
    s.Conexao->LiberaLeituras();
    return t;
}

// The other station: a child process with a session of its own on the company. Told 'S' it saves
// every 100 ms until told 'P'; told 'U' it copies the files `arquivos` into the folder `copia`,
// says "I" and saves once at once; told 'F' it ends. A save is an entry through the card, reported
// as a line "R <stored> <ms> <messages...>", then January's padlock of the next year ("C <stored>
// <ms> <failure>") and the company's register ("E ..."), each as its window stores it.
class EstacaoQueSalva {
public:
    struct Gravacao {
        bool gravada = false;
        long ms = 0;
        std::string linha;
    };

    EstacaoQueSalva(const RaizTemporaria& raiz, int ano, const std::vector<fs::path>& arquivos, const fs::path& copia) {
        int comandos[2], respostas[2];
        if (::pipe(comandos) != 0 || ::pipe(respostas) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(comandos[1]);
            ::close(respostas[0]);
            int saida = 3;
            try {
                saida = Corpo(raiz, ano, arquivos, copia, comandos[0], respostas[1]);
            } catch (...) {
            }
            ::_exit(saida);
        }
        ::close(comandos[0]);
        ::close(respostas[1]);
        comandos_ = comandos[1];
        respostas_ = respostas[0];
        const std::optional<std::string> l = Linha(milliseconds(30000));
        pronta_ = l && *l == "P";
    }
    ~EstacaoQueSalva() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
        if (comandos_ >= 0) ::close(comandos_);
        if (respostas_ >= 0) ::close(respostas_);
    }
    EstacaoQueSalva(const EstacaoQueSalva&) = delete;
    EstacaoQueSalva& operator=(const EstacaoQueSalva&) = delete;

    bool Pronta() const { return pronta_; }
    void Manda(char c) {
        if (::write(comandos_, &c, 1) != 1) ADD_FAILURE() << "the other station is gone";
    }
    // The next line the station wrote, within `espera` (none: nothing came, or it ended). Save
    // reports are kept in `gravacoes` as they come.
    std::optional<std::string> Linha(Relogio::duration espera) {
        const Relogio::time_point limite = Relogio::now() + espera;
        for (;;) {
            if (const size_t fim = buffer_.find('\n'); fim != std::string::npos) {
                std::string l = buffer_.substr(0, fim);
                buffer_.erase(0, fim + 1);
                if (l.size() > 4 && (l[0] == 'R' || l[0] == 'C' || l[0] == 'E') && l[1] == ' ') {
                    Gravacao g;
                    g.linha = l;
                    g.gravada = l[2] == '1';
                    g.ms = std::strtol(l.c_str() + 4, nullptr, 10);
                    (l[0] == 'R' ? gravacoes : l[0] == 'C' ? cadeados : cadastros).push_back(g);
                }
                return l;
            }
            const long long resta = std::chrono::duration_cast<milliseconds>(limite - Relogio::now()).count();
            if (resta <= 0) return std::nullopt;
            pollfd p{respostas_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(resta)) <= 0) continue;
            char b[256];
            const ssize_t n = ::read(respostas_, b, sizeof b);
            if (n <= 0) return std::nullopt;
            buffer_.append(b, static_cast<size_t>(n));
        }
    }
    // Tells it to end and reads what it still reports.
    void Termina() {
        if (pid_ <= 0) return;
        Manda('F');
        while (Linha(milliseconds(30000))) {
        }
        int st = 0;
        ::waitpid(pid_, &st, 0);
        saida_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = -1;
    }
    int Saida() const { return saida_; }

    std::vector<Gravacao> gravacoes;  // the entries saved through the card
    std::vector<Gravacao> cadeados;   // the padlocks stored
    std::vector<Gravacao> cadastros;  // the company's register saved

private:
    static void Escreve(int fd, const std::string& l) {
        const std::string t = l + "\n";
        if (::write(fd, t.data(), t.size()) != static_cast<ssize_t>(t.size())) ::_exit(4);
    }
    static int Corpo(const RaizTemporaria& raiz, int ano, const std::vector<fs::path>& arquivos, const fs::path& copia,
                     int comandos, int respostas) {
        Sessao s;
        ServicoMensagensRoteiro m;
        m.respostaPadrao = RespostaSim;
        RegistroErrosMemoria erros;
        TerminadorTeste fim;
        raiz.Prepara(s);
        s.Mensagens = &m;
        s.Erros = &erros;
        s.Fim = &fim;
        for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = m.TextoMensagem(900 + k);
        s.FonteAtual = 7;
        s.AnoAtual = ano;
        s.MesAtual = kMesEstacao;
        s.DiasMesAtual = 30;
        s.MoedaAtual = 0;
        s.CodigoUsuario = "0002";
        s.NomeUsuario = "Beatriz";
        if (!AbreGeral(s, false) || !AbreFonte(s, false)) return 1;
        LeEmpresa(s);
        PosicionaFonte(s);
        s.Conexao->LiberaLeituras();
        Escreve(respostas, "P");
        bool salvando = false;
        int n = 0;
        Relogio::time_point proxima = Relogio::now();
        auto salva = [&] {
            Relogio::time_point t0 = Relogio::now();
            const std::string r = SalvaPelaFicha(s, m, ++n);
            long ms = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
            Escreve(respostas, "R " + r.substr(0, 1) + " " + std::to_string(ms) + r.substr(1));
            // January's padlock of the next year, closed and opened again in turns, stored as the
            // period picker stores it (the basic database).
            t0 = Relogio::now();
            std::string falha;
            try {
                s.MesesFechados[1] = n % 2 == 1;
                GravaFechamento(s, ano + 1);
            } catch (const std::exception& e) {
                falha = std::string(" ") + e.what();
            }
            s.Conexao->LiberaLeituras();
            ms = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
            Escreve(respostas, std::string("C ") + (falha.empty() ? "1" : "0") + " " + std::to_string(ms) + falha);
            // The company's register with another e-mail, saved as its window saves it (the general
            // and the basic databases).
            t0 = Relogio::now();
            falha.clear();
            cadastro::ValoresEmpresa valores;
            if (!cadastro::CarregaEmpresa(s, valores)) {
                falha = " não carregou";
            } else {
                valores[cadastro::LINHA_EMAIL] = "estacao" + std::to_string(n) + "@exemplo.com.br";
                std::string erro;
                if (cadastro::GravaEmpresa(s, valores, erro) != cadastro::ResultadoGravacao::Gravado)
                    falha = " " + erro;
            }
            s.Conexao->LiberaLeituras();
            ms = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
            Escreve(respostas, std::string("E ") + (falha.empty() ? "1" : "0") + " " + std::to_string(ms) + falha);
        };
        for (;;) {
            int espera = -1;
            if (salvando)
                espera = static_cast<int>(
                    std::max<long long>(0, std::chrono::duration_cast<milliseconds>(proxima - Relogio::now()).count()));
            pollfd p{comandos, POLLIN, 0};
            if (::poll(&p, 1, espera) > 0) {
                char c = 0;
                if (::read(comandos, &c, 1) != 1 || c == 'F') break;
                if (c == 'S') {
                    salvando = true;
                    proxima = Relogio::now();
                } else if (c == 'P') {
                    salvando = false;
                } else if (c == 'U') {
                    // The books as they are now, copied byte for byte: this process holds no lock
                    // of them (closing a descriptor of a file lets go of every lock the process
                    // holds on it, which the other station's process must not do meanwhile).
                    for (const fs::path& a : arquivos)
                        fs::copy_file(a, copia / a.filename(), fs::copy_options::overwrite_existing);
                    Escreve(respostas, "I");
                    salva();
                }
                continue;
            }
            if (!salvando) continue;
            salva();
            proxima += milliseconds(100);
        }
        FechaFonte(s);
        FechaGeral(s);
        s.Conexao.reset();
        return 0;
    }

    pid_t pid_ = -1;
    int comandos_ = -1, respostas_ = -1;
    bool pronta_ = false;
    int saida_ = -1;
    std::string buffer_;
};

// Where two files differ: their first different lines ("" when they are equal).
std::string Diferenca(const std::string& a, const std::string& b) {
    if (a == b) return "";
    const std::vector<std::string> la = Linhas(a), lb = Linhas(b);
    for (size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const std::string x = i < la.size() ? la[i] : "(fim)", y = i < lb.size() ? lb[i] : "(fim)";
        if (x != y) return "linha " + std::to_string(i + 1) + ": " + x + " / " + y;
    }
    return "fins de linha";
}

// The run's progress window: `aoAtualizar` sees each text it is given.
class ProgressoComTexto : public ProgressoRoteiro {
public:
    std::function<void(std::string_view)> aoAtualizar;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (aoAtualizar) aoAtualizar(texto);
    }
};

class TaxFileWhileAnotherStationSaves : public EcdTeste {
public:
    static constexpr int kAnoArquivos = 2018;

    void SetUp() override {
        MontaEmpresa(kAnoArquivos);
        Sessao& s = *sessao;
        // A few thousand entries more (batch 60, January to November), posted.
        {
            db::Transacao t(*s.Conexao);
            for (int i = 0; i < 3000; ++i)
                Lancamento(1 + i % 11, 1 + (i / 11) % 28, kLoteAno, "A", i % 2 ? kCaixa : kBanco, kFornecedor,
                           1 + i % 97);
            t.Confirma();
        }
        ParametrosProcesso p;
        p.OpcaoPeriodo = 2;
        p.DataInicial = SerialDeDia(ano, 1, 1);
        p.DataFinal = SerialDeDia(ano, 12, 31);
        p.LoteInicial = p.LoteFinal = kLoteAno;
        ASSERT_EQ(ContabilizaLancamentos(s, p, true).Erros, 0) << Relatorio();
        // The MANAD's nature of each account, by its group.
        db::Tabela& plano = *s.Fonte.TabPlano;
        for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
            const std::string c = plano.Campo(cp::Plano::Conta).ComoTexto();
            const double n =
                c[0] == '1' ? 1 : c[0] == '2' ? (c.rfind("2.3", 0) == 0 ? 3 : 2) : (c.rfind("3.1", 0) == 0 ? 5 : 4);
            plano.Edit();
            plano.Define(cp::Plano::NaturezaSRP, db::Valor(n));
            plano.Update();
        }
        // The other station's batch.
        db::Tabela& capa = *s.Fonte.TabCapaLote;
        capa.AddNew();
        capa.Define(cp::CapaLote::Mes, db::Valor(kMesEstacao));
        capa.Define(cp::CapaLote::Lote, db::Valor(kLoteEstacao));
        capa.Define(cp::CapaLote::Descricao, db::Valor("Lote da outra estação"));
        capa.Define(cp::CapaLote::Dia, db::Valor(1));
        capa.Define(cp::CapaLote::Situacao, db::Valor("A"));
        capa.Define(cp::CapaLote::Deletado, db::Valor("N"));
        capa.Define(cp::CapaLote::Partida, db::Valor("M"));
        capa.Update();
        // The FCONT's origin: the year's ECD of the FCONT mode.
        ConfiguracaoEcd c = Configuracao('G');
        c.ModoFCONT = true;
        ResultadoEcd r;
        Gera(c, &r);
        ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        origemFcont = s.PastaDados / "OrigemFcont.Txt";
        fs::rename(r.Arquivo, origemFcont);
        s.Conexao->LiberaLeituras();
        mensagens.Limpa();
    }
    void TearDown() override {
        DefineDuranteCopiaEmpresa({});
        if (sessao) sessao->BarraProgresso = nullptr;
        EcdTeste::TearDown();
    }

    // This station's session, closed (nothing of this process open across a fork) and opened again
    // on the same data root.
    void FechaSessao() { EcdTeste::TearDown(); }
    void AbreSessao() {
        sessao = std::make_unique<Sessao>();
        Sessao& s = *sessao;
        raiz->Prepara(s);
        s.Mensagens = &moeda;
        s.Erros = &erros;
        s.Fim = &fim;
        for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
        s.FonteAtual = 7;
        s.AnoAtual = ano;
        s.MesAtual = 12;
        s.MoedaAtual = 0;
        ASSERT_TRUE(AbreGeral(s, false));
        ASSERT_TRUE(AbreFonte(s, false));
        LeEmpresa(s);
        PosicionaFonte(s);
        s.Conexao->LiberaLeituras();
    }
    // The files the runs read: the company's, and the general and basic databases.
    std::vector<fs::path> ArquivosLidos() const {
        return {sessao->Fonte.BancoFonte->Caminho(), sessao->Fonte.BancoPlano->Caminho(),
                sessao->Fonte.BancoLancamentos->Caminho(), sessao->BancoBasico->Caminho(),
                sessao->BancoGeral->Caminho()};
    }
    long LancamentosDaEstacao() {
        sessao->Conexao->LiberaLeituras();
        const auto l = sessao->Conexao->Executa(
            "SELECT COUNT(*) FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                " WHERE \"HstDebi1\" = ?1 AND \"Contabilizado\" = 'S'",
            {db::Valor(kHistoricoEstacao)});
        return static_cast<long>(l.at(0).at(0).ComoLong());
    }
    // The copies' folders of this process left in the temporary folder.
    static int CopiasDesteProcesso() {
        const std::string prefixo = std::string(kPrefixoCopiaEmpresa) + std::to_string(::getpid()) + "-";
        int n = 0;
        for (const auto& e : fs::directory_iterator(PastaCopiasEmpresa()))
            if (e.path().filename().string().rfind(prefixo, 0) == 0) ++n;
        return n;
    }

    // The five files, each run as its window runs it; the bytes written ("" when none was).
    std::string Ecd(const sped::AcompanhamentoSped&) {
        ResultadoEcd r;
        const std::string a = Gera(Configuracao('G'), &r);
        if (!r.Gerado) ADD_FAILURE() << "ECD: " << r.Mensagem << Relatorio();
        return a;
    }
    static ConfiguracaoEcf ConfiguracaoDaEcf() {
        ConfiguracaoEcf c;
        c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
                  "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
        c.CodigoMunicipio = {"3550308", "2062", "4712100"};
        c.Cmb10[0] = 0;  // form 1: block K, the period balances
        c.Cmb10[1] = 1;  // one yearly period: the company closes its result in December only
        return c;
    }
    std::string Ecf(const sped::AcompanhamentoSped&) {
        const ResultadoEcf r = GeraEcf(*sessao, ConfiguracaoDaEcf());
        if (!r.Gerado) ADD_FAILURE() << "ECF: " << r.Mensagem;
        return r.Gerado ? LeArquivo(r.Arquivo) : std::string();
    }
    std::string Fcont(const sped::AcompanhamentoSped& acompanha) {
        const fs::path destino = sessao->PastaDados / "FCONT.Txt";
        const ResultadoSped r = GeraFcont(*sessao, origemFcont, destino, OpcoesFcont(), acompanha);
        if (!r.Gerado) ADD_FAILURE() << "FCONT: " << r.Mensagem;
        return r.Gerado ? LeArquivo(destino) : std::string();
    }
    std::string Manad(const sped::AcompanhamentoSped&) {
        PedidoManad p;
        p.MesInicial = 1;
        p.MesFinal = 12;
        const ResultadoManad r = GeraManad(*sessao, p);
        if (!r.Gerado) ADD_FAILURE() << "MANAD: " << r.Mensagem << Relatorio();
        return r.Gerado ? LeArquivo(r.Arquivo) : std::string();
    }
    std::string In86(const sped::AcompanhamentoSped&) {
        const ResultadoIn86 r = GeraArquivosIn86(*sessao, OpcoesIn86());
        if (r.Mensagem != 1309) ADD_FAILURE() << "IN 86: " << r.Mensagem;
        std::string a;
        for (int k = 1; k <= 4; ++k) a += LeArquivo(CaminhoArquivoIn86(*sessao, k)) + "\n--\n";
        return a;
    }

    fs::path origemFcont;
};

// Each file, written while the other station saves every 100 ms (an entry through the card, a
// padlock, the company's register; the run stopped a while in the middle of its reading, a walk of
// the journal under way where it has one) and once more as the run copies the books: every save
// goes in, none is told anything; the file equals the file written afterwards from the books as
// the copy took them (while the books themselves, the saves in, give another file); no copy is
// left behind.
TEST_F(TaxFileWhileAnotherStationSaves, EverySaveGoesInAndTheFileIsTheBooksAsTheRunTookThem) {
    // A station gone reads no command from its pipe: the test says so instead of ending.
    const auto sigpipe = ::signal(SIGPIPE, SIG_IGN);
    using Gera = std::string (TaxFileWhileAnotherStationSaves::*)(const sped::AcompanhamentoSped&);
    struct Caso {
        const char* nome;
        Gera gera;
        const char* parada;  // the progress text (its start) where the run stops; null: the FCONT's count
        bool mudaComAsGravacoes;  // the other station's entries change the file
    };
    const Caso casos[] = {
        {"ECD", &TaxFileWhileAnotherStationSaves::Ecd, "Lote ", true},
        {"ECF", &TaxFileWhileAnotherStationSaves::Ecf, "BLOCO K", true},
        {"FCONT", &TaxFileWhileAnotherStationSaves::Fcont, nullptr, false},
        {"MANAD", &TaxFileWhileAnotherStationSaves::Manad, "I200|", true},
        {"IN 86", &TaxFileWhileAnotherStationSaves::In86, "mês ", true},
    };
    const fs::path referencia = raiz->Dados() / "Referencia";
    fs::create_directories(referencia);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long antes = LancamentosDaEstacao();
        const std::vector<fs::path> arquivos = ArquivosLidos();
        FechaSessao();
        EstacaoQueSalva estacao(*raiz, ano, arquivos, referencia);
        ASSERT_TRUE(estacao.Pronta());
        AbreSessao();

        // The books as the run's copy takes them (copied by the other station's process while this
        // one holds them read); a save started then.
        int copias = 0;
        DefineDuranteCopiaEmpresa([&] {
            ++copias;
            estacao.Manda('U');
            while (const auto l = estacao.Linha(std::chrono::seconds(30)))
                if (*l == "I") break;
            std::this_thread::sleep_for(milliseconds(300));  // its commit waits for the copy now
        });
        // The run stops in its reading until the other station has saved ten times (or for 6 s,
        // longer than a save waits for a station that holds the books read).
        bool parou = false;
        size_t salvasNaParada = 0;
        auto para = [&] {
            if (parou) return;
            parou = true;
            const size_t inicio = estacao.gravacoes.size();
            estacao.Manda('S');
            const Relogio::time_point limite = Relogio::now() + std::chrono::seconds(6);
            while (estacao.gravacoes.size() < inicio + 10 && Relogio::now() < limite)
                estacao.Linha(limite - Relogio::now());
            estacao.Manda('P');
            salvasNaParada = estacao.gravacoes.size() - inicio;
        };
        ProgressoComTexto barra;
        sped::AcompanhamentoSped acompanha;
        if (c.parada) {
            barra.aoAtualizar = [&](std::string_view texto) {
                if (texto.rfind(c.parada, 0) == 0) para();
            };
        } else {
            acompanha.Contador = [&](int, long long) { para(); };
        }
        sessao->BarraProgresso = &barra;
        const std::string arquivo = (this->*c.gera)(acompanha);
        sessao->BarraProgresso = nullptr;
        DefineDuranteCopiaEmpresa({});
        estacao.Termina();
        EXPECT_EQ(estacao.Saida(), 0);

        EXPECT_TRUE(parou);
        EXPECT_GE(salvasNaParada, 5u);
        ASSERT_FALSE(estacao.gravacoes.empty());
        long gravadas = 0;
        for (const auto& g : estacao.gravacoes) {
            EXPECT_TRUE(g.gravada) << g.linha;
            EXPECT_EQ(g.linha, "R 1 " + std::to_string(g.ms)) << "a message was shown";
            if (g.gravada) ++gravadas;
        }
        EXPECT_EQ(LancamentosDaEstacao(), antes + gravadas);
        for (const auto* v : {&estacao.cadeados, &estacao.cadastros}) {
            EXPECT_EQ(v->size(), estacao.gravacoes.size());
            for (const auto& g : *v) EXPECT_TRUE(g.gravada) << g.linha;
        }
        EXPECT_EQ(CopiasDesteProcesso(), 0);
        ASSERT_FALSE(arquivo.empty());
        if (c.mudaComAsGravacoes) {
            EXPECT_NE(Diferenca((this->*c.gera)({}), arquivo), "") << "the saves would not show in the file";
        }

        // The file written from the books as the copy took them.
        EXPECT_EQ(copias, 1);
        if (copias != 1) continue;
        FechaSessao();
        for (const fs::path& a : arquivos)
            fs::copy_file(referencia / a.filename(), a, fs::copy_options::overwrite_existing);
        AbreSessao();
        EXPECT_EQ(LancamentosDaEstacao(), antes);
        EXPECT_EQ(Diferenca((this->*c.gera)({}), arquivo), "");
    }
    ::signal(SIGPIPE, sigpipe);
}

// However a run ends, stopped by the person or broken off by a failure in the middle of its reading,
// the session is back on the books: the copy's folder is gone, and an entry this station writes
// goes into the journal, where another station reads it.
TEST_F(TaxFileWhileAnotherStationSaves, AStoppedOrBrokenRunLeavesTheSessionOnTheBooks) {
    struct Caso {
        const char* nome;
        const char* parada;
        bool quebra;  // a failure; otherwise the stop
        int mensagem;  // what the run ends with
        std::function<int(Sessao&, ControleExecucao&)> gera;
    };
    const Caso casos[] = {
        {"ECD parada", "Lote ", false, 2319,
         [this](Sessao& s, ControleExecucao& c) { return GeraEcd(s, Configuracao('G'), &c).Mensagem; }},
        {"ECF parada", "BLOCO K", false, 2319,
         [](Sessao& s, ControleExecucao& c) { return GeraEcf(s, ConfiguracaoDaEcf(), &c).Mensagem; }},
        {"ECF com falha", "BLOCO K", true, 0,
         [](Sessao& s, ControleExecucao& c) { return GeraEcf(s, ConfiguracaoDaEcf(), &c).Mensagem; }},
        {"MANAD com falha", "I200|", true, -1,
         [](Sessao& s, ControleExecucao&) {
             PedidoManad p;
             p.MesInicial = 1;
             p.MesFinal = 12;
             return GeraManad(s, p).Mensagem;
         }},
        {"IN 86 com falha", "mês ", true, -1,
         [](Sessao& s, ControleExecucao&) { return GeraArquivosIn86(s, OpcoesIn86()).Mensagem; }},
    };
    std::unique_ptr<Sessao> outra = OutraEstacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ControleExecucao controle;
        ProgressoComTexto barra;
        bool chegou = false;
        barra.aoAtualizar = [&](std::string_view texto) {
            if (chegou || texto.rfind(c.parada, 0) != 0) return;
            chegou = true;
            if (c.quebra) throw db::ErroBanco(db::ERRO_DISCO, "falha de leitura");
            controle.Parar = true;
        };
        sessao->BarraProgresso = &barra;
        erros.registros.clear();
        const int mensagem = c.gera(*sessao, controle);
        sessao->BarraProgresso = nullptr;
        EXPECT_TRUE(chegou);
        EXPECT_EQ(mensagem, c.mensagem);
        if (c.quebra) {
            ASSERT_EQ(erros.registros.size(), 1u);
            EXPECT_EQ(erros.registros[0].descricao, "falha de leitura");
        }
        EXPECT_EQ(CopiasDesteProcesso(), 0);
        const long antes = LancamentosDaEstacao();
        {
            db::Transacao t(*sessao->Conexao);
            const long r = Lancamento(kMesEstacao, 3, kLoteEstacao, "A", kCaixa, kFornecedor, 5);
            DefineLancamento(r, cp::Lancamentos::HstDebi1, db::Valor(kHistoricoEstacao));
            DefineLancamento(r, cp::Lancamentos::Contabilizado, db::Valor("S"));
            t.Confirma();
        }
        EXPECT_EQ(LancamentosDaEstacao(), antes + 1);
        const auto l = outra->Conexao->Executa("SELECT COUNT(*) FROM " +
                                                   outra->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                                   " WHERE \"HstDebi1\" = ?1",
                                               {db::Valor(kHistoricoEstacao)});
        EXPECT_EQ(l.at(0).at(0).ComoLong(), antes + 1);
    }
}

// What lies in a folder and below it: each file's path and size.
std::map<std::string, std::uintmax_t> Conteudo(const fs::path& pasta) {
    std::map<std::string, std::uintmax_t> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file()) r[e.path().string()] = e.file_size();
    return r;
}

// Each file run when the system's temporary folder has no room for the copy of the books (its
// files limited to 20 kB as the copy is written): the person is told so (5771) and nothing else,
// no file is generated and nothing in the data folder changes.
TEST_F(TaxFileWhileAnotherStationSaves, EachFileWithoutRoomForTheCopySaysSoAndWritesNothing) {
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        std::function<bool()> gera;  // generated
    };
    const Caso casos[] = {
        {"ECD", [&] { return GeraEcd(s, Configuracao('G')).Gerado; }},
        {"ECF", [&] { return GeraEcf(s, ConfiguracaoDaEcf()).Gerado; }},
        {"FCONT", [&] { return GeraFcont(s, origemFcont, s.PastaDados / "FCONT.Txt", OpcoesFcont()).Gerado; }},
        {"MANAD", [&] { return GeraManad(s, PedidoManad{1, 12}).Gerado; }},
        {"IN 86", [&] { return GeraArquivosIn86(s, OpcoesIn86()).Mensagem == 1309; }},
    };
    std::optional<LimiteArquivo> limite;
    DefineDuranteCopiaEmpresa([&] { limite.emplace(20001); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // the ECF's settings, which its run stores as it starts, are not the file
        const fs::path configuracao = CaminhoConfiguracaoEcf(s);
        auto conteudo = [&] {
            auto r = Conteudo(raiz->Raiz());
            r.erase(configuracao.string());
            return r;
        };
        const auto antes = conteudo();
        mensagens.Limpa();
        erros.registros.clear();
        const bool gerado = c.gera();
        limite.reset();
        EXPECT_FALSE(gerado);
        // after the question whether to generate it (answered yes)
        std::vector<int> numeros = mensagens.Numeros();
        numeros.erase(std::remove(numeros.begin(), numeros.end(), 1219), numeros.end());
        EXPECT_EQ(numeros, std::vector<int>{MsgCopiaSemEspaco});
        EXPECT_TRUE(erros.registros.empty());
        EXPECT_EQ(conteudo(), antes);
        EXPECT_EQ(CopiasDesteProcesso(), 0);
    }
    DefineDuranteCopiaEmpresa({});
}

// A save through the insertion card of batch 50 of June, kept in `ficha` for a look at what it
// holds afterwards: the card's answer, or none when an account was refused.
std::optional<ResultadoConfirmacao> SalvaFichaEsperando(Sessao& s, std::optional<Ficha>& ficha, double valor,
                                                        const std::string& documento) {
    ficha.emplace(s, kLoteEstacao, true);
    Ficha& f = *ficha;
    f.PrimeiraAtivacao();
    f.Dados.Dia = 12;
    f.Dados.Valor = valor;
    f.Dados.Documento = documento;
    if (!f.ValidaContaFicha(1, 2, "00004") || !f.ValidaContaFicha(2, 2, "00009")) return std::nullopt;
    f.Dados.Historico[1] = f.Dados.Historico[3] = kHistoricoEstacao;
    f.Alterado = true;
    CampoFicha foco = CampoFicha::Dia;
    const ResultadoConfirmacao r = f.ConfirmaFicha(foco);
    s.Conexao->LiberaLeituras();
    return r;
}

// The window of a save that waits for other stations' reads: what it was opened with, and its
// Cancelar pressed once `cancela` says so.
class EsperaRoteiro : public JanelaEsperaGravacao {
public:
    std::vector<std::string> textos;
    Relogio::time_point abertaEm{};
    int fechada = 0;
    std::function<bool()> cancela;
    void Abre(std::string_view texto) override {
        textos.emplace_back(texto);
        abertaEm = Relogio::now();
    }
    bool Cancelada() override { return cancela && cancela(); }
    void Fecha() override { ++fechada; }
};

// Another station's save through the entry card meets the copy of the books a tax file takes, held
// for 6 s (longer than the engine lets a commit wait): its commit waits for the copy instead of
// failing, the waiting window shown after a second, and the entry goes in; given up with the
// window's Cancelar, nothing is written and the card keeps what was typed. Either way the file is
// the books as they stood at the copy.
TEST_F(TaxFileWhileAnotherStationSaves, ACardSaveMeetingTheCopyWaitsForItOrIsGivenUp) {
    std::unique_ptr<Sessao> outra = OutraEstacao();
    Sessao& b = *outra;
    b.MesAtual = kMesEstacao;
    b.DiasMesAtual = 30;
    mensagensOutra.respostaPadrao = RespostaSim;
    EsperaRoteiro janela;
    b.EsperaGravacao = &janela;
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "Cancelar" : "the wait");
        const long antes = LancamentosDaEstacao();
        const std::string livrosAntes = Manad({});
        janela = EsperaRoteiro();
        janela.cancela = [&] { return cancela && Relogio::now() - janela.abertaEm >= milliseconds(1000); };
        mensagensOutra.Limpa();
        std::optional<Ficha> ficha;
        std::optional<ResultadoConfirmacao> r;
        long ms = 0;
        std::thread estacao;
        DefineDuranteCopiaEmpresa([&] {
            estacao = std::thread([&] {
                ficha.emplace(b, kLoteEstacao, true);
                Ficha& f = *ficha;
                f.PrimeiraAtivacao();
                f.Dados.Dia = 12;
                f.Dados.Valor = 345.67;
                f.Dados.Documento = "ESPERA";
                if (!f.ValidaContaFicha(1, 2, "00004") || !f.ValidaContaFicha(2, 2, "00009")) return;
                f.Dados.Historico[1] = f.Dados.Historico[3] = kHistoricoEstacao;
                f.Alterado = true;
                CampoFicha foco = CampoFicha::Dia;
                const Relogio::time_point t0 = Relogio::now();
                r = f.ConfirmaFicha(foco);
                ms = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
                b.Conexao->LiberaLeituras();
            });
            std::this_thread::sleep_for(std::chrono::seconds(6));
        });
        const std::string arquivo = Manad({});
        DefineDuranteCopiaEmpresa({});
        ASSERT_TRUE(estacao.joinable());
        estacao.join();
        ASSERT_TRUE(r.has_value());
        std::printf("save %s after %ld ms\n", cancela ? "given up" : "stored", ms);
        EXPECT_EQ(janela.textos, std::vector<std::string>{mensagensOutra.TextoMensagem(MsgAguardandoGravacao)});
        EXPECT_EQ(janela.fechada, 1);
        EXPECT_EQ(arquivo, livrosAntes) << Diferenca(arquivo, livrosAntes);
        if (!cancela) {
            EXPECT_EQ(*r, ResultadoConfirmacao::Gravado);
            EXPECT_TRUE(mensagensOutra.Numeros().empty());
            EXPECT_EQ(LancamentosDaEstacao(), antes + 1);
            EXPECT_NE(Diferenca(Manad({}), livrosAntes), "") << "the save would not show in the file";
        } else {
            EXPECT_EQ(*r, ResultadoConfirmacao::Falhou);
            // given up in its waiting window, which said so: no box after it
            EXPECT_TRUE(mensagensOutra.Numeros().empty()) << ::testing::PrintToString(mensagensOutra.Numeros());
            EXPECT_EQ(LancamentosDaEstacao(), antes);
            EXPECT_EQ(Manad({}), livrosAntes);
            EXPECT_EQ(b.Conexao->NivelTransacao(), 0);
            const Ficha& f = *ficha;
            EXPECT_TRUE(f.Alterado);
            EXPECT_EQ(f.Dados.Registro, 0);
            EXPECT_EQ(f.Dados.Dia, 12);
            EXPECT_EQ(f.Dados.Valor, 345.67);
            EXPECT_EQ(f.Dados.Documento, "ESPERA");
            EXPECT_EQ(f.Dados.Historico[1], kHistoricoEstacao);
        }
    }
}

// A card's save typed at a third station while the second one's waits at its commit behind the copy
// of the books (which keeps new reads of the company out until it commits): its start waits too,
// in the same steps and with the same window (saying another station is writing), and both entries
// go in once the copy ends; given up
// with that window's Cancelar, the third station writes nothing and its card keeps what was typed,
// the second's entry stored. A fourth station's row written by itself (outside a transaction) meanwhile
// waits the same way and goes in. Either way the file is the books as they stood at the copy.
TEST_F(TaxFileWhileAnotherStationSaves, ASaveStartedBehindAnotherWaitingForTheCopyWaitsToo) {
    std::unique_ptr<Sessao> outra = OutraEstacao();
    Sessao& b = *outra;
    ServicoMensagensRoteiro mensagensC, mensagensD;
    RegistroErrosMemoria errosC, errosD;
    Sessao terceira, quarta;
    Sessao& c = terceira;
    Sessao& d = quarta;
    for (auto [e, m, r] : {std::tuple{&c, &mensagensC, &errosC}, std::tuple{&d, &mensagensD, &errosD}}) {
        raiz->Prepara(*e);
        m->respostaPadrao = RespostaSim;
        e->Mensagens = m;
        e->Erros = r;
        e->Fim = &fim;
        e->FonteAtual = sessao->FonteAtual;
        e->AnoAtual = sessao->AnoAtual;
        e->MoedaAtual = sessao->MoedaAtual;
        e->CodigoUsuario = "0003";
        ASSERT_TRUE(AbreGeral(*e, false));
        ASSERT_TRUE(AbreFonte(*e, false));
        e->Conexao->LiberaLeituras();
    }
    for (Sessao* e : {&b, &c}) {
        e->MesAtual = kMesEstacao;
        e->DiasMesAtual = 30;
    }
    mensagensOutra.respostaPadrao = RespostaSim;
    EsperaRoteiro janelaB, janelaC, janelaD;
    b.EsperaGravacao = &janelaB;
    c.EsperaGravacao = &janelaC;
    d.EsperaGravacao = &janelaD;
    // the fourth station's rows, each written by itself (as a register's field is stored)
    constexpr const char* kHistoricoAvulso = "LINHA DA QUARTA ESTACAO";
    auto linhasAvulsas = [&] {
        sessao->Conexao->LiberaLeituras();
        const auto l = sessao->Conexao->Executa(
            "SELECT COUNT(*) FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                " WHERE \"HstDebi1\" = ?1",
            {db::Valor(kHistoricoAvulso)});
        return static_cast<long>(l.at(0).at(0).ComoLong());
    };
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "Cancelar" : "the wait");
        const long antes = LancamentosDaEstacao(), avulsasAntes = linhasAvulsas();
        const std::string livrosAntes = Manad({});
        janelaB = EsperaRoteiro();
        janelaC = EsperaRoteiro();
        janelaD = EsperaRoteiro();
        janelaC.cancela = [&] { return cancela && Relogio::now() - janelaC.abertaEm >= milliseconds(1000); };
        mensagensOutra.Limpa();
        mensagensC.Limpa();
        std::optional<Ficha> fichaB, fichaC;
        std::optional<ResultadoConfirmacao> rB, rC;
        long msC = 0;
        int falhaD = -1;
        std::thread estacaoB, estacaoC, estacaoD;
        DefineDuranteCopiaEmpresa([&] {
            const Relogio::time_point inicio = Relogio::now();
            estacaoB = std::thread([&] { rB = SalvaFichaEsperando(b, fichaB, 345.67, "ESPERA B"); });
            // the second station's save is at its commit by now
            std::this_thread::sleep_for(milliseconds(500));
            estacaoC = std::thread([&] {
                const Relogio::time_point t0 = Relogio::now();
                rC = SalvaFichaEsperando(c, fichaC, 456.78, "ESPERA C");
                msC = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
            });
            estacaoD = std::thread([&] {
                try {
                    db::Tabela& t = *d.Fonte.TabLancamentos;
                    t.AddNew();
                    t.Define(cp::Lancamentos::Mes, db::Valor(kMesEstacao));
                    t.Define(cp::Lancamentos::Dia, db::Valor(13));
                    t.Define(cp::Lancamentos::Lote, db::Valor(kLoteEstacao + 1));
                    t.Define(cp::Lancamentos::HstDebi1, db::Valor(kHistoricoAvulso));
                    t.Define(cp::Lancamentos::Valor, db::Valor(1.0));
                    t.Define(cp::Lancamentos::Contabilizado, db::Valor("N"));
                    t.Define(cp::Lancamentos::Deletado, db::Valor("N"));
                    t.Update();
                    falhaD = 0;
                } catch (const db::ErroBanco& e) {
                    falhaD = e.numero;
                }
                d.Conexao->LiberaLeituras();
            });
            std::this_thread::sleep_until(inicio + std::chrono::seconds(6));
        });
        const std::string arquivo = Manad({});
        DefineDuranteCopiaEmpresa({});
        ASSERT_TRUE(estacaoB.joinable() && estacaoC.joinable() && estacaoD.joinable());
        estacaoB.join();
        estacaoC.join();
        estacaoD.join();
        ASSERT_TRUE(rB.has_value() && rC.has_value());
        std::printf("third station's save %s after %ld ms\n", *rC == ResultadoConfirmacao::Gravado ? "stored" : "not stored",
                    msC);
        EXPECT_EQ(arquivo, livrosAntes) << Diferenca(arquivo, livrosAntes);
        EXPECT_EQ(*rB, ResultadoConfirmacao::Gravado);
        EXPECT_TRUE(mensagensOutra.Numeros().empty());
        // the third station's start waits for the second's save: another station writing
        EXPECT_EQ(janelaC.textos, std::vector<std::string>{mensagensC.TextoMensagem(MsgAguardandoOutraEscrita)});
        EXPECT_EQ(janelaC.fechada, 1);
        EXPECT_EQ(falhaD, 0);
        EXPECT_EQ(janelaD.textos, std::vector<std::string>{mensagensD.TextoMensagem(MsgAguardandoOutraEscrita)});
        EXPECT_EQ(janelaD.fechada, 1);
        EXPECT_EQ(linhasAvulsas(), avulsasAntes + 1);
        if (!cancela) {
            EXPECT_EQ(*rC, ResultadoConfirmacao::Gravado);
            EXPECT_TRUE(mensagensC.Numeros().empty());
            EXPECT_EQ(LancamentosDaEstacao(), antes + 2);
        } else {
            EXPECT_EQ(*rC, ResultadoConfirmacao::Falhou);
            // given up in its waiting window, which said so: no box after it
            EXPECT_TRUE(mensagensC.Numeros().empty()) << ::testing::PrintToString(mensagensC.Numeros());
            EXPECT_EQ(LancamentosDaEstacao(), antes + 1);
            EXPECT_EQ(c.Conexao->NivelTransacao(), 0);
            const Ficha& f = *fichaC;
            EXPECT_TRUE(f.Alterado);
            EXPECT_EQ(f.Dados.Registro, 0);
            EXPECT_EQ(f.Dados.Valor, 456.78);
            EXPECT_EQ(f.Dados.Documento, "ESPERA C");
            EXPECT_EQ(f.Dados.Historico[1], kHistoricoEstacao);
        }
    }
}

}  // namespace
}  // namespace ledra::teste
