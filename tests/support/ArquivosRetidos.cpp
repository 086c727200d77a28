#include "support/ArquivosRetidos.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "platform/EsperaGravacao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::teste {

namespace {

using std::chrono::milliseconds;
namespace campos = db::campos;

// The rows the save writes, under keys no test uses.
constexpr long kEmpresaRetida = 998;
constexpr long kContaRetida = 99998;
constexpr long kHistoricoRetido = 9998;

// A station's session of its own on the company of `como`, every question answered Yes.
bool AbreEstacao(Sessao& s, ServicoMensagensRoteiro& m, const Sessao& como) {
    m.respostaPadrao = RespostaSim;
    s.PastaRaiz = como.PastaRaiz;
    s.PastaDados = como.PastaDados;
    s.PastaPrograma = como.PastaPrograma;
    s.Mensagens = &m;
    for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = m.TextoMensagem(900 + k);
    s.CodigoUsuario = "0002";
    s.FonteAtual = como.FonteAtual;
    s.AnoAtual = como.AnoAtual;
    s.MoedaAtual = como.MoedaAtual;
    s.MesAtual = como.MesAtual;
    if (!AbreGeral(s, false) || !AbreFonte(s, false)) return false;
    s.Conexao->LiberaLeituras();
    return true;
}

// The save's waiting window: never given up; its opening told to the parent ('W').
class JanelaAvisada : public JanelaEsperaGravacao {
public:
    explicit JanelaAvisada(ProcessoEstacao::Canal& c) : canal_(c) {}
    void Abre(std::string_view) override {
        if (!aberta_) canal_.Escreve('W');
        aberta_ = true;
    }
    bool Cancelada() override { return false; }
    void Fecha() override {}

private:
    ProcessoEstacao::Canal& canal_;
    bool aberta_ = false;
};

void Inclui(db::Tabela& t, std::initializer_list<std::pair<int, db::Valor>> campos) {
    t.AddNew();
    for (const auto& [posicao, valor] : campos) t.Define(posicao, valor);
    t.Update();
}

void Exclui(db::Tabela& t, const db::Valor& chave) {
    t.Index("PrimaryKey");
    t.Seek("=", {chave});
    if (!t.NoMatch()) t.Delete();
}

}  // namespace

ArquivosRetidos::ArquivosRetidos(const Sessao& como, unsigned arquivos) {
    // Told 'L', it reads the journal and keeps the read until told 'F'.
    leitora_ = std::make_unique<ProcessoEstacao>([&como](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        if (!AbreEstacao(s, m, como)) return;
        c.Escreve('P');
        if (c.Le() != 'L') return;
        s.Fonte.TabLancamentos->Vazia();  // the journal read, the read kept
        c.Escreve('L');
        c.Le();
        s.Conexao->LiberaLeituras();
        c.Escreve('F');
        c.Le();
    });
    // Told 'G', it saves; '1' once the save went in and its rows were taken out again.
    gravadora_ = std::make_unique<ProcessoEstacao>([&como, arquivos](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        JanelaAvisada janela(c);
        s.EsperaGravacao = &janela;
        if (!AbreEstacao(s, m, como)) return;
        c.Escreve('P');
        if (c.Le() != 'G') return;
        bool feito = false;
        try {
            {
                db::Transacao t(*s.Conexao, IniciaEscrita);
                if (arquivos & Geral)
                    Inclui(*s.TabEmpresas, {{campos::Empresas::Codigo, db::Valor(kEmpresaRetida)}});
                if (arquivos & Basico) Inclui(*s.TabFontes, {{campos::Fontes::Empresa, db::Valor(kEmpresaRetida)}});
                if (arquivos & Gerencial)
                    Inclui(*s.Fonte.TabHistoricos, {{campos::Historicos::Codigo, db::Valor(kHistoricoRetido)},
                                                    {campos::Historicos::Descricao, db::Valor("Retido")}});
                if (arquivos & Plano)
                    Inclui(*s.Fonte.TabPlano, {{campos::Plano::Codigo, db::Valor(kContaRetida)},
                                               {campos::Plano::Reduzido, db::Valor("99998")},
                                               {campos::Plano::Conta, db::Valor("9.99998")},
                                               {campos::Plano::Tipo, db::Valor("A")}});
                Inclui(*s.Fonte.TabLancamentos, {{campos::Lancamentos::Mes, db::Valor(12)}});
                t.Confirma();
            }
            s.Conexao->LiberaLeituras();
            db::Transacao t(*s.Conexao, IniciaEscrita);
            if (arquivos & Geral) Exclui(*s.TabEmpresas, db::Valor(kEmpresaRetida));
            if (arquivos & Basico) Exclui(*s.TabFontes, db::Valor(kEmpresaRetida));
            if (arquivos & Gerencial) Exclui(*s.Fonte.TabHistoricos, db::Valor(kHistoricoRetido));
            if (arquivos & Plano) Exclui(*s.Fonte.TabPlano, db::Valor(kContaRetida));
            db::Tabela& l = *s.Fonte.TabLancamentos;
            l.Index("PrimaryKey");
            l.MoveLast();  // the counter gave the line the highest number
            l.Delete();
            t.Confirma();
            feito = true;
        } catch (const std::exception&) {
        }
        s.Conexao->LiberaLeituras();
        c.Escreve(feito ? '1' : '0');
        c.Le();
    });
    prontas_ = leitora_->Resposta(milliseconds(30000)) == 'P' && gravadora_->Resposta(milliseconds(30000)) == 'P';
}

ArquivosRetidos::~ArquivosRetidos() {
    if (retidos_) Solta();
}

bool ArquivosRetidos::Retem() {
    if (!prontas_ || !leitora_->Manda('L') || leitora_->Resposta(milliseconds(30000)) != 'L') return false;
    if (!gravadora_->Manda('G') || gravadora_->Resposta(milliseconds(30000)) != 'W') return false;
    retidos_ = true;
    std::this_thread::sleep_for(milliseconds(300));  // the commit waiting, its files held
    return true;
}

bool ArquivosRetidos::Solta() {
    if (!retidos_) return false;
    retidos_ = false;
    if (!leitora_->Manda('F') || leitora_->Resposta(milliseconds(30000)) != 'F') return false;
    return gravadora_->Resposta(milliseconds(30000)) == '1';
}

EstacaoDoProcesso::EstacaoDoProcesso(const Sessao& como, const std::filesystem::path& log) {
    mensagens.respostaPadrao = RespostaSim;
    s.PastaRaiz = como.PastaRaiz;
    s.PastaDados = como.PastaDados;
    s.PastaPrograma = como.PastaPrograma;
    s.Mensagens = &mensagens;
    relator_ = std::make_unique<RegistroErrosArquivo>(log, &mensagens);
    s.Erros = relator_.get();
    s.Fim = &fim_;
    for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = mensagens.TextoMensagem(900 + k);
    s.CodigoUsuario = como.CodigoUsuario.empty() ? "0001" : como.CodigoUsuario;
    s.DireitosUsuario = como.DireitosUsuario;
    s.BitUsuario = como.BitUsuario;
    s.PreferenciasUsuario = como.PreferenciasUsuario;
    s.FonteAtual = como.FonteAtual;
    s.AnoAtual = como.AnoAtual;
    s.MoedaAtual = como.MoedaAtual;
    s.MesAtual = como.MesAtual;
    s.DiasMesAtual = como.DiasMesAtual;
    s.PrimeiroDiaPeriodo = como.PrimeiroDiaPeriodo;
    s.UltimoDiaPeriodo = como.UltimoDiaPeriodo;
}

EstacaoDoProcesso::~EstacaoDoProcesso() {
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

bool EstacaoDoProcesso::Abre() {
    mensagens.Limpa();
    if (!AbreGeral(s, false) || !AbreFonte(s, false)) return false;
    LeEmpresa(s);
    s.Conexao->LiberaLeituras();
    return true;
}

std::vector<std::string> EstacaoDoProcesso::Textos() const {
    std::vector<std::string> r;
    for (const auto& c : mensagens.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
    return r;
}

}  // namespace ledra::teste
