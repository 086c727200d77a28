/*
 * Writes a demo company to disk once, opens sessions on it as often as a test asks, and posts,
 * closes and adds up its journal. Each session borrows the fixture's messages, errors and
 * terminator, so what they recorded outlives the session. The two movement functions count only
 * entries marked as posted and leave batch 992 out, which gives figures that don't depend on the
 * closings. Searches and sums walk the session's own tables and move their current record.
 */
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/Datas.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Moedas.h"
#include "demo/GeradorDemo.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoRetido.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "taxfiles/ConfiguracoesDemo.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {

SessaoDemo::SessaoDemo(int mes, long lancamentos, int centros) {
    OpcoesDemo opcoes;
    opcoes.lancamentos = lancamentos;
    opcoes.centros = centros;
    // the demo company as ledra-demo writes it, its electronic files' settings included
    opcoes.complemento = [](Sessao& s) { GravaConfiguracoesFiscaisDemo(s); };
    // The year is the options' default, kept so that later sessions open the same year the root
    // was written for.
    ano_ = opcoes.ano;
    raiz = base_.Base() / "Demo";
    CriaRaizDemo(raiz, opcoes);
    AbreSessao(mes);
}

// Replaces the session object without closing the sets of an earlier one, so those have to be
// closed before the call.
void SessaoDemo::AbreSessao(int mes) {
    sessao = std::make_unique<Sessao>();
    Sessao& s = *sessao;
    s.PastaRaiz = raiz / "";
    s.PastaDados = raiz / "Ledra" / "";
    s.PastaPrograma = base_.Programa() / "";
    s.Mensagens = &mensagens;
    s.Erros = &erros;
    s.Fim = &fim;
    // as the program's start-up: a refusal into closed months offers the way back
    InstalaOfertaCaminho(s);
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    s.CodigoUsuario = kUsuarioDemo;
    s.NomeUsuario = kNomeUsuarioDemo;
    s.BitUsuario = kBitUsuarioDemo;
    // Positions 0 to 199 keep 'L' for the commands. From 200 on there is one byte per company,
    // zeroed first so that only the company set below is released.
    s.DireitosUsuario = std::string(1199, 'L');
    for (size_t i = 200; i < s.DireitosUsuario.size(); ++i) s.DireitosUsuario[i] = '\0';
    s.DireitosUsuario[200] = static_cast<char>(0x80);  // company 1, slot 1
    s.FonteAtual = kEmpresaDemo;
    s.AnoAtual = ano_;
    s.MesAtual = mes;
    s.MoedaAtual = 0;
    s.PeriodoAtual = Format(mes, "00") + "/" + std::to_string(ano_);
    s.PreferenciasUsuario[1] = s.PeriodoAtual + "-001";
    s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);
    // Thrown rather than asserted: the constructor comes through here, and gtest's fatal
    // assertions can't be used in one.
    if (!AbreGeral(s, false)) throw std::runtime_error("AbreGeral falhou na raiz de demonstração");
    if (!AbreFonte(s, false)) throw std::runtime_error("AbreFonte falhou na raiz de demonstração");
    LeEmpresa(s);
    LeMoedas(s);
    // Last, so that messages raised by the opening aren't counted as the test's.
    mensagens.Limpa();
}

// Members are destroyed in reverse order of declaration, so base_ would go before sessao. Closing
// here ends the session while its folder's owner still exists.
SessaoDemo::~SessaoDemo() { FechaSessao(); }

void SessaoDemo::FechaSessao() {
    if (!sessao) return;
    // The company's set closes before the general one, the reverse of the opening, and the
    // connection goes last. With no session the method returns above, so calling it twice does no
    // harm.
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    sessao.reset();
}

// The tables and the connection are closed but the Sessao object is kept, because the other
// station is built from it. AbreSessao then replaces that object, so a reference taken from S()
// before this call dangles.
std::unique_ptr<EscritaEmOutroProcesso> SessaoDemo::OutraEstacao(int mes) {
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    auto outra = std::make_unique<EscritaEmOutroProcesso>(*sessao);
    AbreSessao(mes);
    return outra;
}

void SessaoDemo::IncluiEmpresa(int codigo, const std::string& nome, const std::string& reduzido) {
    db::Tabela& t = *sessao->TabEmpresas;
    t.AddNew();
    t.Define(campos::Empresas::Codigo, db::Valor(codigo));
    t.Define("Nome", db::Valor(nome));
    t.Define("NomeReduzido", db::Valor(reduzido));
    t.Define("Deletado", db::Valor("N"));
    t.Define("Sistemas", db::Valor("11111111"));
    t.Update();
    // Company 2 has byte 201. The bit is or-ed in, so the company's other slots keep their state;
    // with 1199 positions, `codigo` must be 1 to 999.
    sessao->DireitosUsuario[static_cast<size_t>(200 + codigo - 1)] |= static_cast<char>(0x80);
}

std::string SessaoDemo::ContaDoPlano(const std::string& descricao) {
    db::Tabela& t = *sessao->Fonte.TabPlano;
    t.Index("Conta");
    std::string achada;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        std::string d = t.Campo(campos::Plano::Descricao).ComoTexto();
        // For a description of blanks alone the search gives npos, and erase then empties the
        // whole text.
        d.erase(0, d.find_first_not_of(' '));
        // With no description asked for, each row overwrites the last, so the walk ends on the
        // highest account of the index.
        if (descricao.empty()) achada = t.Campo(campos::Plano::Conta).ComoTexto();
        else if (d == descricao) return t.Campo(campos::Plano::Conta).ComoTexto();
    }
    return achada;
}

bool SessaoDemo::ContabilizaMesAtual() {
    EscolhaProcesso mes;
    mes.OpcaoPeriodo = 0;
    ParametrosProcesso p;
    if (ValidaParametros(*sessao, mes, p) != 0) return false;
    return ContabilizaLancamentos(*sessao, p, true).Erros == 0;
}

void SessaoDemo::ContabilizaAno() {
    ParametrosProcesso pp;
    EscolhaProcesso ano;
    ano.OpcaoPeriodo = 1;
    // A failed ASSERT leaves this method only; the calling test carries on unless it checks for
    // the failure.
    ASSERT_EQ(ValidaParametros(*sessao, ano, pp), 0);
    ContabilizaLancamentos(*sessao, pp, true);
}

ParametrosApuracao SessaoDemo::ParametrosApuracaoMes(int mes, const std::string& resultado, const std::string& de,
                                                     const std::string& ate) {
    ParametrosApuracao p;
    p.Modo = ModoApurar;
    p.Mes = mes;
    // The day travels as two-digit text: February of a common year gives "28".
    p.Dia = Format(UltimoDiaMes(MesAnoApuracao(*sessao, mes)), "00");
    p.Historico = "Apuração do Resultado";
    p.ContaResultado = resultado;
    p.ContaInicial = de;
    p.ContaFinal = ate;
    // Read when the parameters are built, so parameters made before another closing don't know of
    // it.
    p.PeriodosApurados = PeriodosApurados(*sessao);
    return p;
}

bool SessaoDemo::ApuraMes(int mes) {
    Sessao& s = *sessao;
    ParametrosApuracao p = ParametrosApuracaoMes(mes, ContaDoPlano("Resultado do exercício"), "3", ContaDoPlano(""));
    p.Historico = mes == 12 ? "Apuração do Resultado do Exercício" : "Apuração do Resultado do Trimestre";

    // The run talks to a local script that says yes to everything. Its messages are replayed
    // afterwards to the service put aside here, so the test sees just the unexpected ones.
    ServicoMensagens* pessoa = s.Mensagens;
    ServicoMensagensRoteiro roteiro;
    roteiro.respostaPadrao = RespostaSim;
    s.Mensagens = &roteiro;
    bool feita = false;
    try {
        // A refused validation stops the chain before anything is closed; option 12 chooses the
        // closing by centre.
        feita = ValidaApuracao(s, p) && (s.Opcionais[12] ? ApuraResultadoCentros(s, p) : ApuraResultado(s, p));
    } catch (...) {
        // The script is local to this method, so the session must not keep pointing at it when an
        // exception leaves.
        s.Mensagens = pessoa;
        throw;
    }
    s.Mensagens = pessoa;
    // the question before the run and the closing's own message are the run answering itself
    for (const auto& c : roteiro.chamadas) {
        // The question's number depends on the mode, 1176 plus `p.Modo`. Any message other than it
        // and 1216 makes the answer false, even if the run itself reported success.
        if (c.numero == 1176 + p.Modo || c.numero == 1216) continue;
        if (pessoa)
            pessoa->MostraMensagem(c.numero, c.textos.size() > 0 ? c.textos[0] : "",
                                   c.textos.size() > 1 ? c.textos[1] : "", c.textos.size() > 2 ? c.textos[2] : "");
        feita = false;
    }
    return feita;
}

namespace {
// The posted entries of months `de` to `ate`, the closings' (batch 992) left out: debits less
// credits, by the account's internal code.
std::map<long, double> LiquidoSemApuracao(Sessao& sessao, int de, int ate) {
    namespace lan = campos::Lancamentos;
    std::map<long, double> liquido;  // debits less credits, by internal code
    db::Tabela& t = *sessao.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        if (t.Campo(lan::Contabilizado).ComoTexto() != "S" || t.Campo(lan::Lote).ComoLong() == 992) continue;
        const long long mes = t.Campo(lan::Mes).ComoLong();
        if (mes < de || mes > ate) continue;
        const double v = Arredondado(t.Campo(lan::Valor).ComoDouble(), 2);
        // An entry of 100.00 debiting account 5 and crediting account 8 leaves +100 on 5 and -100
        // on 8. The empty side of a one-sided entry gathers under code 0.
        liquido[static_cast<long>(t.Campo(lan::Debite).ComoLong())] += v;
        liquido[static_cast<long>(t.Campo(lan::Credite).ComoLong())] -= v;
    }
    return liquido;
}
}  // namespace

std::map<std::string, double> SessaoDemo::MovimentoSemApuracao(int de, int ate) {
    namespace pl = campos::Plano;
    std::map<long, double> liquido = LiquidoSemApuracao(*sessao, de, ate);
    std::map<std::string, double> r;
    db::Tabela& p = *sessao->Fonte.TabPlano;
    p.Index("Conta");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        if (p.Campo(pl::Tipo).ComoTexto() != "A") continue;
        const long codigo = static_cast<long>(p.Campo(pl::Codigo).ComoLong());
        // Turned to the side of the account's nature: a credit account with a net of -500 comes
        // out as 500. An account without entries reads as 0.
        double v = p.Campo(pl::Natureza).ComoTexto() == "D" ? liquido[codigo] : -liquido[codigo];
        if (de == 1) v += p.Campo(pl::SaldoInicial).ComoDouble();
        r[p.Campo(pl::Conta).ComoTexto()] = Arredondado(v, 2);
    }
    return r;
}

std::map<std::string, double> SessaoDemo::MovimentoDoTrecho(int de, int ate) {
    namespace pl = campos::Plano;
    std::map<long, double> liquido = LiquidoSemApuracao(*sessao, de, ate);
    struct Conta {
        std::string conta, tipo, natureza;
        double valor;
    };
    // The chart is copied to memory because each synthetic account needs a second walk over all
    // the rows while the first is still going on.
    std::vector<Conta> plano;
    db::Tabela& p = *sessao->Fonte.TabPlano;
    p.Index("Conta");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        Conta c{p.Campo(pl::Conta).ComoTexto(), p.Campo(pl::Tipo).ComoTexto(), p.Campo(pl::Natureza).ComoTexto(), 0};
        const double l = liquido[static_cast<long>(p.Campo(pl::Codigo).ComoLong())];
        c.valor = c.natureza == "D" ? l : -l;
        plano.push_back(c);
    }
    std::map<std::string, double> r;
    for (const Conta& c : plano) {
        double v = c.valor;
        // The dot in the prefix keeps "1.1" from taking in "1.10". Synthetic rows below are passed
        // over, or their accounts would count twice. A credit group over a credit account of 500
        // and a debit one of 200 gives 300.
        if (c.tipo == "S") {
            v = 0;
            for (const Conta& d : plano)
                if (d.tipo != "S" && d.conta.rfind(c.conta + ".", 0) == 0) v += d.natureza == c.natureza ? d.valor : -d.valor;
        }
        r[c.conta] = Arredondado(v, 2);
    }
    return r;
}

}  // namespace ledra::teste
