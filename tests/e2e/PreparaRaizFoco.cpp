// prepara_raiz_foco: completes a data root made by `ledra-empresa` for the end-to-end test of the
// focus after a message box: opens the company through the system's own routines (which make its
// databases and default records), writes a small chart of accounts (the four groups, with 4.1.4
// among the expenses), a January batch 001 with its cover and two entries, and the user's
// preferences on January of the year, so that the program opens that month.
//
//   prepara_raiz_foco RAIZ EMPRESA ANO USUARIO
//
// On a root it has prepared, "apurado" after the user posts January's batch and closes January's
// result over the accounts 3 to 4.1.4 into 2.1.1, as the closing window does:
//
//   prepara_raiz_foco RAIZ EMPRESA ANO USUARIO apurado
//
// "contabilizado" after the user only posts January's batch (the month stays open), and "retido"
// after January is closed, undone and held as a way back holds it: on the 30th, over 3 to 4.1.4
// into 2.1.1, with the history "RESULTADO RETIDO".
//
// Exit status 0 when the root is ready; 1 with the reason on standard error otherwise.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Contas.h"
#include "core/Datas.h"
#include "core/Retencao.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "entries/TotaisLote.h"
#include "periodic/Apuracao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "shell/SelecaoPeriodo.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"

namespace {

using namespace ledra;
namespace fs = std::filesystem;
namespace pl = db::campos::Plano;
namespace lan = db::campos::Lancamentos;
namespace capa = db::campos::CapaLote;

struct ContaNova {
    long codigo;
    const char* reduzido;
    const char* conta;
    const char* descricao;
    const char* tipo;
    const char* natureza;
};

// Account 1 (the asset group's root) is written by the company's first opening.
const ContaNova kContas[] = {
    {2, "10010", "1.1", "ATIVO CIRCULANTE", "S", "D"},
    {3, "10020", "1.1.1", "CAIXA GERAL", "A", "D"},
    {4, "20000", "2", "PASSIVO", "S", "C"},
    {5, "20010", "2.1", "PASSIVO CIRCULANTE", "S", "C"},
    {6, "20020", "2.1.1", "FORNECEDORES", "A", "C"},
    {7, "30000", "3", "RECEITAS", "S", "C"},
    {8, "30010", "3.1", "RECEITAS OPERACIONAIS", "S", "C"},
    {9, "30020", "3.1.1", "VENDAS DE MERCADORIAS", "A", "C"},
    {10, "40000", "4", "DESPESAS", "S", "D"},
    {11, "40010", "4.1", "DESPESAS OPERACIONAIS", "S", "D"},
    {12, "40020", "4.1.1", "SALARIOS", "A", "D"},
    {13, "40030", "4.1.2", "ALUGUEL", "A", "D"},
    {14, "40040", "4.1.3", "ENERGIA ELETRICA", "A", "D"},
    {15, "40050", "4.1.4", "TELEFONE", "A", "D"},
};

[[noreturn]] void Falha(const std::string& texto) { throw std::runtime_error(texto); }

void Verifica(const ServicoMensagensRoteiro& mensagens, const RegistroErrosMemoria& erros, const char* passo) {
    if (!mensagens.chamadas.empty() || !erros.registros.empty()) {
        std::string texto = std::string("falha em ") + passo + ":";
        for (const auto& c : mensagens.chamadas) texto += " mensagem " + std::to_string(c.numero) + " (" + c.texto + ")";
        for (const auto& e : erros.registros) texto += " erro " + std::to_string(e.numero) + " (" + e.descricao + ")";
        Falha(texto);
    }
}

void IncluiConta(db::Tabela& plano, const ContaNova& c) {
    plano.AddNew();
    plano.Define(pl::Codigo, db::Valor(c.codigo));
    plano.Define(pl::Reduzido, db::Valor(c.reduzido));
    plano.Define(pl::Conta, db::Valor(c.conta));
    plano.Define(pl::Descricao,
                 db::Valor(std::string(static_cast<size_t>(ContaCaracter(c.conta, ".")), ' ') + c.descricao));
    plano.Define(pl::Tipo, db::Valor(c.tipo));
    plano.Define(pl::Natureza, db::Valor(c.natureza));
    plano.Define(pl::FlagCentro, db::Valor("N"));
    plano.Define(pl::ContaPai, db::Valor(ChaveOrdemConta(c.conta, c.tipo)));
    plano.Define(pl::Selecionado, db::Valor("N"));
    plano.Define(pl::Deletado, db::Valor("N"));
    for (int i = pl::SaldoInicial; i <= db::PosicaoMesPlano(12, db::ColunaMes::Previsto); ++i)
        plano.Define(i, db::Valor(0.0));
    plano.Update();
}

void IncluiLancamento(db::Tabela& t, int dia, long debite, long credite, const std::string& historico, double valor) {
    t.AddNew();
    t.Define(lan::Mes, db::Valor(1));
    t.Define(lan::Dia, db::Valor(dia));
    t.Define(lan::Lote, db::Valor(1));
    t.Define(lan::Documento, db::Valor(""));
    t.Define(lan::DebCred, db::Valor("A"));
    t.Define(lan::Debite, db::Valor(debite));
    t.Define(lan::HstDebi1, db::Valor(historico));
    t.Define(lan::HstDebi2, db::Valor(""));
    t.Define(lan::CentroDebi, db::Valor("N"));
    t.Define(lan::Credite, db::Valor(credite));
    t.Define(lan::HstCred1, db::Valor(historico));
    t.Define(lan::HstCred2, db::Valor(""));
    t.Define(lan::CentroCred, db::Valor("N"));
    t.Define(lan::Valor, db::Valor(valor));
    t.Define(lan::Usuario, db::Valor(1.0));
    t.Define(lan::Contabilizado, db::Valor("N"));
    t.Define(lan::Deletado, db::Valor("N"));
    t.Define(lan::Participante, db::Valor(0));
    t.Define(lan::Texto19, db::Valor(""));
    t.Update();
}

// What is done on a root already prepared: nothing (the root is made), January posted, or posted and
// closed.
enum class Passo { Prepara, Contabiliza, Apura, Retem };

void Prepara(const fs::path& raiz, int empresa, int ano, const std::string& usuario, Passo passo) {
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    Sessao s;
    s.PastaRaiz = raiz / "";
    s.PastaDados = raiz / "Ledra" / "";
    s.PastaPrograma = raiz / "";
    s.Mensagens = &mensagens;
    s.Erros = &erros;
    s.Fim = &fim;
    for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = MontaTextoMensagem(900 + m);
    s.CodigoUsuario = usuario;
    s.BitUsuario = "1";
    s.DireitosUsuario.assign(1199, '\0');
    std::fill(s.DireitosUsuario.begin(), s.DireitosUsuario.begin() + 199, 'L');
    s.DireitosUsuario[static_cast<size_t>(199 + empresa)] = static_cast<char>(0xFF);
    s.FonteAtual = empresa;
    s.AnoAtual = ano;
    s.MesAtual = 1;
    s.MoedaAtual = 0;
    s.PeriodoAtual = "01/" + Format(ano, "0000");
    s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);

    if (!AbreGeral(s, false)) Falha("o banco geral não abriu");
    LeEmpresa(s);
    Verifica(mensagens, erros, "leitura da empresa");
    LePreferencias(s);
    s.PreferenciasUsuario[1] = "01/" + Format(ano, "0000") + "-" + Format(empresa, "000");
    s.MoedaAtual = 0;
    if (!AbreFonte(s, false)) Falha("os bancos da empresa não abriram");
    Verifica(mensagens, erros, "abertura da empresa");

    if (passo != Passo::Prepara) {
        EscolhaProcesso janeiro;
        janeiro.OpcaoPeriodo = 0;
        ParametrosProcesso pp;
        if (ValidaParametros(s, janeiro, pp) != 0 || ContabilizaLancamentos(s, pp, true).Erros != 0)
            Falha("o lote de janeiro não foi contabilizado");
        mensagens.Limpa();
        if (passo == Passo::Contabiliza) {
            Verifica(mensagens, erros, "contabilização de janeiro");
            FechaFonte(s);
            FechaGeral(s);
            s.Conexao.reset();
            return;
        }
        ParametrosApuracao p;
        p.Modo = ModoApurar;
        p.Mes = 1;
        p.Dia = "31";
        p.Historico = "APURACAO DO RESULTADO";
        p.ContaResultado = "2.1.1";
        p.ContaInicial = "3";
        p.ContaFinal = "4.1.4";
        p.PeriodosApurados = PeriodosApurados(s);
        mensagens.respostaPadrao = RespostaSim;
        if (!ValidaApuracao(s, p) || !ApuraResultado(s, p)) Falha("janeiro não foi apurado");
        mensagens.Limpa();  // the question and the closing's message
        Verifica(mensagens, erros, "apuração de janeiro");
        if (passo == Passo::Retem) {
            p.Modo = ModoDesapurar;
            p.PeriodosApurados = PeriodosApurados(s);
            if (!ValidaApuracao(s, p) || !DesfazApuracao(s, p)) {
                std::string numeros;
                for (int n : mensagens.Numeros()) numeros += " " + std::to_string(n);
                Falha("a apuração de janeiro não foi desfeita:" + numeros);
            }
            mensagens.Limpa();
            ApuracaoRetida retida;
            retida.Mes = 1;
            retida.Dia = 30;
            retida.ContaResultado = "2.1.1";
            retida.Historico = "RESULTADO RETIDO";
            retida.ContaInicial = "3";
            retida.ContaFinal = "4.1.4";
            // The way opens the month it undid the closing of.
            db::Transacao t(*s.Conexao);
            GravaApuracaoRetida(s, retida);
            s.MesesFechados[1] = false;
            GravaFechamento(s, ano);
            t.Confirma();
            Verifica(mensagens, erros, "retenção da apuração de janeiro");
        }
        FechaFonte(s);
        FechaGeral(s);
        s.Conexao.reset();
        return;
    }

    db::Tabela& plano = *s.Fonte.TabPlano;
    if (plano.RecordCount() != 1) Falha("o plano de contas da empresa não é o de uma empresa nova");
    s.Conexao->BeginTrans();
    for (const ContaNova& c : kContas) IncluiConta(plano, c);

    // Batch 001 of January: sales into the cash, and the phone bill paid from it.
    db::Tabela& lancamentos = *s.Fonte.TabLancamentos;
    IncluiLancamento(lancamentos, 5, 3, 9, "VENDA A VISTA", 300.0);
    IncluiLancamento(lancamentos, 5, 15, 3, "CONTA DE TELEFONE", 120.0);
    db::Tabela& capas = *s.Fonte.TabCapaLote;
    capas.AddNew();
    capas.Define(capa::Mes, db::Valor(1));
    capas.Define(capa::Lote, db::Valor(1));
    capas.Define(capa::Descricao, db::Valor("MOVIMENTO DE JANEIRO"));
    capas.Define(capa::Dia, db::Valor(5));
    capas.Define(capa::Valor, db::Valor(420.0));
    capas.Define(capa::TotalDebito, db::Valor(420.0));
    capas.Define(capa::TotalCredito, db::Valor(420.0));
    TotaisLote somas;
    somas.Debito = 420.0;
    somas.Credito = 420.0;
    capas.Define(capa::Situacao, db::Valor(SituacaoLote(s, somas, 420.0)));
    capas.Define(capa::Deletado, db::Valor("N"));
    capas.Define(capa::Partida, db::Valor("M"));
    capas.Update();
    s.Conexao->CommitTrans();
    Verifica(mensagens, erros, "plano e lote de janeiro");

    GravaPreferencias(s);
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string modo = argc == 6 ? argv[5] : "";
    if ((argc != 5 && argc != 6) || (argc == 6 && modo != "apurado" && modo != "retido" && modo != "contabilizado")) {
        std::fprintf(stderr, "uso: prepara_raiz_foco RAIZ EMPRESA ANO USUARIO [apurado|retido|contabilizado]\n");
        return 1;
    }
    const Passo passo = modo == "apurado"         ? Passo::Apura
                        : modo == "retido"        ? Passo::Retem
                        : modo == "contabilizado" ? Passo::Contabiliza
                                                  : Passo::Prepara;
    try {
        Prepara(fs::absolute(argv[1]), std::stoi(argv[2]), std::stoi(argv[3]), argv[4], passo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prepara_raiz_foco: %s\n", e.what());
        return 1;
    } catch (const SistemaEncerrado& e) {
        std::fprintf(stderr, "prepara_raiz_foco: o sistema encerrou (%d)\n", e.codigo);
        return 1;
    }
    return 0;
}
