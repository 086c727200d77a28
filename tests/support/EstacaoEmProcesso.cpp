/*
 * Runs a scripted station in a child process and drives it with single letters. The child builds
 * its session, tells "P", then loops: it reads a letter, runs the action mapped to it, releases
 * what the action left held and answers with one line. The parent sends with Manda and collects
 * with Linha, so a letter is normally matched by one answer, with a "W" line ahead of it when a
 * save had to open its waiting window. The two functions at the end make ready actions for that
 * map.
 */
#include "support/EstacaoEmProcesso.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {

namespace {

using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The waiting window of the station's saves: its opening told as the line "W"; Cancelar never
// pressed within a minute.
class JanelaQueAvisa : public JanelaEsperaGravacao {
public:
    explicit JanelaQueAvisa(ProcessoEstacao::Canal& c) : canal_(c) {}
    void Abre(std::string_view) override {
        aberta_ = Relogio::now();
        canal_.EscreveLinha("W");
    }
    // Counts from the last Abre, so 59 seconds after opening the answer is still false and the
    // save keeps waiting.
    bool Cancelada() override { return Relogio::now() - aberta_ > std::chrono::seconds(60); }
    void Fecha() override {}

private:
    ProcessoEstacao::Canal& canal_;
    Relogio::time_point aberta_{};
};

void Corpo(const Sessao& como, bool abreEmpresa, const std::map<char, EstacaoEmProcesso::Acao>& acoes,
           ProcessoEstacao::Canal& canal) {
    Sessao s;
    ServicoMensagensRoteiro m;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    JanelaQueAvisa janela(canal);
    m.respostaPadrao = RespostaSim;
    s.PastaRaiz = como.PastaRaiz;
    s.PastaDados = como.PastaDados;
    s.PastaPrograma = como.PastaPrograma;
    s.Mensagens = &m;
    s.Erros = &erros;
    s.Fim = &fim;
    s.EsperaGravacao = &janela;
    for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = m.TextoMensagem(900 + k);
    s.CodigoUsuario = "0002";
    s.NomeUsuario = "Outra estação";
    s.DireitosUsuario = como.DireitosUsuario;
    s.BitUsuario = como.BitUsuario;
    s.FonteAtual = como.FonteAtual;
    s.AnoAtual = como.AnoAtual;
    s.MesAtual = como.MesAtual;
    s.DiasMesAtual = como.DiasMesAtual;
    s.PeriodoAtual = como.PeriodoAtual;
    s.MoedaAtual = como.MoedaAtual;
    // Leaving without "P" is how a failed opening is told: the parent's constructor then does not
    // read that line and pronta_ stays false.
    if (!AbreGeral(s, false)) return;
    if (abreEmpresa) {
        if (!AbreFonte(s, false)) return;
        LeEmpresa(s);
    }
    s.Conexao->LiberaLeituras();
    canal.EscreveLinha("P");
    for (;;) {
        const char c = canal.Le();
        // A zero means the channel has ended; 'F' is taken here first, so an action mapped to 'F'
        // would never run.
        if (c == 0 || c == 'F') break;
        auto a = acoes.find(c);
        std::string linha = "?";
        if (a != acoes.end()) {
            try {
                linha = a->second(s, m);
            } catch (const std::exception& e) {
                // The exception becomes an answer line, so the station lives on for the next
                // letter and the parent can read the reason after the "0".
                linha = std::string("0 ") + e.what();
            }
        }
        // idle between two actions, as the window layer leaves a station
        try {
            // Done before the answer goes out, so that the parent, once it has the line, does not
            // meet a transaction or reads the action left open.
            s.Conexao->DesfazAte(0);
            s.Conexao->LiberaLeituras();
        } catch (...) {
        }
        canal.EscreveLinha(linha);
    }
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

}  // namespace

EstacaoEmProcesso::EstacaoEmProcesso(const Sessao& como, bool abreEmpresa, std::map<char, Acao> acoes) {
    // Capturing by reference suffices because the process is forked in this call and the child
    // works on its own copy of the memory.
    processo_ = std::make_unique<ProcessoEstacao>(
        [&como, abreEmpresa, &acoes](ProcessoEstacao::Canal& c) { Corpo(como, abreEmpresa, acoes, c); });
    const std::optional<std::string> l = Linha(milliseconds(60000));
    pronta_ = l && *l == "P";
}

EstacaoEmProcesso::~EstacaoEmProcesso() {
    // a station still waiting for this process's reads is not waited for
    processo_->Encerra('F', std::chrono::seconds(10));
}

void EstacaoEmProcesso::Manda(char acao) {
    if (!processo_->Manda(acao)) throw std::runtime_error("the other station is gone");
}

std::optional<std::string> EstacaoEmProcesso::Linha(milliseconds espera) { return processo_->Linha(espera); }

EstacaoEmProcesso::Acao SalvaNoDiarioENoPlano(const std::string& conta) {
    return [conta](Sessao& s, ServicoMensagensRoteiro&) -> std::string {
        namespace lan = db::campos::Lancamentos;
        namespace pl = db::campos::Plano;
        constexpr double kValor = 12.34;
        db::Transacao t(*s.Conexao, IniciaEscrita);
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("Conta");
        p.Seek("=", {db::Valor(conta)});
        if (p.NoMatch()) return "0 sem a conta " + conta;
        const long codigo = static_cast<long>(p.Campo(pl::Codigo).ComoLong());
        p.Edit();
        // The same amount goes to both columns, so the difference between the month's debit and
        // credit stays put: 100.00 and 40.00 become 112.34 and 52.34, still 60.00 apart.
        for (db::ColunaMes coluna : {db::ColunaMes::Debito, db::ColunaMes::Credito}) {
            const int campo = db::PosicaoMesPlano(s.MesAtual, coluna);
            p.Define(campo, db::Valor(p.Campo(campo).ComoDouble() + kValor));
        }
        p.Update();
        db::Tabela& l = *s.Fonte.TabLancamentos;
        l.AddNew();
        l.Define(lan::Mes, db::Valor(s.MesAtual));
        l.Define(lan::Dia, db::Valor(1));
        l.Define(lan::Lote, db::Valor(1));
        l.Define(lan::DebCred, db::Valor("A"));
        l.Define(lan::Debite, db::Valor(codigo));
        l.Define(lan::Credite, db::Valor(codigo));
        l.Define(lan::CentroDebi, db::Valor("N"));
        l.Define(lan::CentroCred, db::Valor("N"));
        l.Define(lan::Valor, db::Valor(kValor));
        l.Define(lan::HstDebi1, db::Valor("GRAVADO PELA OUTRA ESTACAO"));
        l.Define(lan::Contabilizado, db::Valor("S"));
        l.Define(lan::Deletado, db::Valor("N"));
        l.Update();
        t.Confirma();
        return "1";
    };
}

EstacaoEmProcesso::Acao AbreEmpresaELeConta(const std::string& conta) {
    return [conta](Sessao& s, ServicoMensagensRoteiro& m) -> std::string {
        // Cleared first, so a failure line lists only what this attempt showed and reported.
        m.Limpa();
        auto* erros = dynamic_cast<RegistroErrosMemoria*>(s.Erros);
        if (erros) erros->registros.clear();
        // Stopping at the account with message 12 shown gives "0 na conta mensagem 12".
        const auto falha = [&](const std::string& onde) {
            std::string t = "0 " + onde;
            for (int n : m.Numeros()) t += " mensagem " + std::to_string(n);
            if (erros)
                for (const auto& e : erros->registros) t += " erro " + std::to_string(e.numero) + " " + e.descricao;
            return t;
        };
        if (!AbreFonte(s, false)) return falha("na abertura");
        LeEmpresa(s);
        if (!LocalizaConta(s, db::Valor(conta), 1, false)) return falha("na conta");
        return "1";
    };
}

}  // namespace ledra::teste
