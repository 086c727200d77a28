/*
 * Keeps one database file of a company busy on purpose and checks that reads of it are refused
 * meanwhile. Two child processes answer the test in single letters: one holds a read of the file,
 * which leaves the other's commit waiting with the file locked. The order is fixed: fork while no
 * database is open here, open the reading stations, set up the hold with Retem, run the reads in
 * threads, join them, then end the hold with Solta. Each thread uses a session of its own, and the
 * messages are compared after the hold has ended.
 */
#include "support/ArquivosRetidos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::teste {

namespace {

using std::chrono::milliseconds;
namespace campos = db::campos;

// The rows the save writes, under keys no test uses.
constexpr long kEmpresaRetida = 998;
// Inclui repeats this number as text in Reduzido and Conta, so a change here needs the same change
// there to keep the row's fields in step.
constexpr long kContaRetida = 99998;
constexpr long kHistoricoRetido = 9998;

// Where a station works: the data root, company, year, slot and month of the session it was made
// from (copied before the fork: that session may be gone by the time the station opens).
struct Onde {
    std::filesystem::path raiz, dados, programa;
    int empresa = 0, ano = 0, moeda = 0, mes = 0;
    explicit Onde(const Sessao& como)
        : raiz(como.PastaRaiz),
          dados(como.PastaDados),
          programa(como.PastaPrograma),
          empresa(como.FonteAtual),
          ano(como.AnoAtual),
          moeda(como.MoedaAtual),
          mes(como.MesAtual) {}
};

// A station's session of its own there, every question answered Yes.
bool AbreEstacao(Sessao& s, ServicoMensagensRoteiro& m, const Onde& onde) {
    m.respostaPadrao = RespostaSim;
    s.PastaRaiz = onde.raiz;
    s.PastaDados = onde.dados;
    s.PastaPrograma = onde.programa;
    s.Mensagens = &m;
    // Slot k takes message 900 + k: slot 1 reads 901, slot 12 reads 912, and slot 0 is left as it
    // was.
    for (int k = 1; k <= 12; ++k) s.NomesMeses[static_cast<size_t>(k)] = m.TextoMensagem(900 + k);
    s.CodigoUsuario = "0002";
    s.FonteAtual = onde.empresa;
    s.AnoAtual = onde.ano;
    s.MoedaAtual = onde.moeda;
    s.MesAtual = onde.mes;
    if (!AbreGeral(s, false) || !AbreFonte(s, false)) return false;
    s.Conexao->LiberaLeituras();
    return true;
}

// The save's waiting window: never given up; its opening told to the parent ('W').
class JanelaAvisada : public JanelaEsperaGravacao {
public:
    explicit JanelaAvisada(ProcessoEstacao::Canal& c) : canal_(c) {}
    void Abre(std::string_view) override {
        // Sent once in the life of the window, since Fecha leaves aberta_ set. Retem takes one 'W'
        // and the next letter Solta expects is '1'; a second 'W', say from the write that deletes
        // the row, would be read in its place.
        if (!aberta_) canal_.Escreve('W');
        aberta_ = true;
    }
    bool Cancelada() override { return false; }
    void Fecha() override {}

private:
    ProcessoEstacao::Canal& canal_;
    bool aberta_ = false;
};

// The table of the file held.
db::Tabela& Tabela(Sessao& s, ArquivosRetidos::Arquivo arquivo) {
    switch (arquivo) {
        case ArquivosRetidos::Arquivo::Geral: return *s.TabEmpresas;
        case ArquivosRetidos::Arquivo::Basico: return *s.TabFontes;
        case ArquivosRetidos::Arquivo::Gerencial: return *s.Fonte.TabHistoricos;
        case ArquivosRetidos::Arquivo::Plano: return *s.Fonte.TabPlano;
        case ArquivosRetidos::Arquivo::Diario: break;
    }
    return *s.Fonte.TabLancamentos;
}

// The row the save writes into it, under a key no test uses.
void Inclui(db::Tabela& t, ArquivosRetidos::Arquivo arquivo) {
    t.AddNew();
    switch (arquivo) {
        case ArquivosRetidos::Arquivo::Geral: t.Define(campos::Empresas::Codigo, db::Valor(kEmpresaRetida)); break;
        case ArquivosRetidos::Arquivo::Basico: t.Define(campos::Fontes::Empresa, db::Valor(kEmpresaRetida)); break;
        case ArquivosRetidos::Arquivo::Gerencial:
            t.Define(campos::Historicos::Codigo, db::Valor(kHistoricoRetido));
            t.Define(campos::Historicos::Descricao, db::Valor("Retido"));
            break;
        case ArquivosRetidos::Arquivo::Plano:
            t.Define(campos::Plano::Codigo, db::Valor(kContaRetida));
            t.Define(campos::Plano::Reduzido, db::Valor("99998"));
            t.Define(campos::Plano::Conta, db::Valor("9.99998"));
            t.Define(campos::Plano::Tipo, db::Valor("A"));
            break;
        // No key is set here: the counter numbers the line, so Exclui finds it by position and not
        // by a constant.
        case ArquivosRetidos::Arquivo::Diario: t.Define(campos::Lancamentos::Mes, db::Valor(12)); break;
    }
    t.Update();
}

// Finds the row Inclui wrote and deletes it inside the caller's transaction. The primary key index
// serves both ways of finding it: Seek looks the constant up in it, and for the journal it makes
// the last row the one with the highest number. That holds as long as no other line is added
// between the two writes.
void Exclui(db::Tabela& t, ArquivosRetidos::Arquivo arquivo) {
    t.Index("PrimaryKey");
    switch (arquivo) {
        case ArquivosRetidos::Arquivo::Geral:
        case ArquivosRetidos::Arquivo::Basico: t.Seek("=", {db::Valor(kEmpresaRetida)}); break;
        case ArquivosRetidos::Arquivo::Gerencial: t.Seek("=", {db::Valor(kHistoricoRetido)}); break;
        case ArquivosRetidos::Arquivo::Plano: t.Seek("=", {db::Valor(kContaRetida)}); break;
        case ArquivosRetidos::Arquivo::Diario:
            t.MoveLast();  // the counter gave the line the highest number
            break;
    }
    if (!t.NoMatch() && !t.Eof()) t.Delete();
}

}  // namespace

ArquivosRetidos::ArquivosRetidos(const Sessao& como, Arquivo arquivo) {
    const Onde onde(como);
    // Told 'L', it reads the file and keeps the read until told 'F'.
    leitora_ = std::make_unique<ProcessoEstacao>([onde, arquivo](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        // Leaving without sending 'P' is how a failed opening is reported: the constructor does
        // not get its letter and Prontas stays false.
        if (!AbreEstacao(s, m, onde)) return;
        c.Escreve('P');
        if (c.Le() != 'L') return;
        Tabela(s, arquivo).Vazia();  // the file read, the read kept
        c.Escreve('L');
        c.Le();
        s.Conexao->LiberaLeituras();
        c.Escreve('F');
        c.Le();
    });
    // Told 'G', it saves; '1' once the save went in and its row was taken out again.
    gravadora_ = std::make_unique<ProcessoEstacao>([onde, arquivo](ProcessoEstacao::Canal& c) {
        Sessao s;
        ServicoMensagensRoteiro m;
        JanelaAvisada janela(c);
        s.EsperaGravacao = &janela;
        if (!AbreEstacao(s, m, onde)) return;
        c.Escreve('P');
        if (c.Le() != 'G') return;
        bool feito = false;
        try {
            {
                // The inner block destroys this transaction before the second one is made on the
                // same connection. Confirma is where the save meets the reader's held read, opens
                // the window and so sends 'W'.
                db::Transacao t(*s.Conexao, IniciaEscrita);
                Inclui(Tabela(s, arquivo), arquivo);
                t.Confirma();
            }
            s.Conexao->LiberaLeituras();
            db::Transacao t(*s.Conexao, IniciaEscrita);
            Exclui(Tabela(s, arquivo), arquivo);
            t.Confirma();
            // Reached once both commits have returned. A std::exception from either write leaves
            // this false, and the parent is told '0' instead of waiting for its time to run out.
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
    // The reader must confirm its read before the save is started. Otherwise the commit could find
    // nothing to wait for, and '1' would arrive where 'W' is expected.
    if (!prontas_ || !leitora_->Manda('L') || leitora_->Resposta(milliseconds(30000)) != 'L') return false;
    if (!gravadora_->Manda('G') || gravadora_->Resposta(milliseconds(30000)) != 'W') return false;
    retidos_ = true;
    std::this_thread::sleep_for(milliseconds(300));  // the commit waiting, its files held
    return true;
}

bool ArquivosRetidos::Solta() {
    if (!retidos_) return false;
    // Cleared before the exchange, so that a release that fails here is not tried again by the
    // destructor.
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

// Closes in the body, while mensagens, relator_ and fim_ still exist: s points at all three and,
// being declared first, is destroyed after them.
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

void LeiturasRetidas(Sessao& como, const std::filesystem::path& pasta, ArquivosRetidos::Arquivo arquivo,
                     const std::vector<LeituraRetida>& casos) {
    // The folders, company, year and month in como are read again below, by ArquivosRetidos and by
    // each station, so closing must leave them in place.
    FechaFonte(como);
    FechaGeral(como);
    como.Conexao.reset();
    ArquivosRetidos retidos(como, arquivo);
    ASSERT_TRUE(retidos.Prontas());
    std::vector<std::unique_ptr<EstacaoDoProcesso>> estacoes;
    for (const LeituraRetida& c : casos) {
        estacoes.push_back(std::make_unique<EstacaoDoProcesso>(como, pasta / (std::string(c.nome) + ".Log")));
        EstacaoDoProcesso& e = *estacoes.back();
        // Opened before Retem, because opening reads the company's files and would itself be
        // refused during the hold.
        ASSERT_TRUE(e.Abre());
        c.prepara(e.s);
        // A read left over from prepara could keep the save waiting just as the reader's does,
        // even after Solta has let that one go.
        e.s.Conexao->LiberaLeituras();
        e.mensagens.Limpa();
    }
    ASSERT_TRUE(retidos.Retem());
    std::vector<std::thread> leituras;
    // k is copied because the loop changes it while threads run; the captures by reference hold
    // because the threads are joined before this scope ends.
    for (size_t k = 0; k < casos.size(); ++k)
        leituras.emplace_back([&, k] {
            Sessao& s = estacoes[k]->s;
            try {
                casos[k].le(s);
            } catch (const db::ErroBanco& e) {
                // Hands the refusal to the station's own reporter, whose message Textos later
                // returns. An exception leaving the thread's function would end the whole test
                // program.
                s.Erros->RegistraErro(e.numero, e.what());
            }
            s.Conexao->LiberaLeituras();
        });
    // Joined before Solta, so that no read starts late, finds the file free and succeeds.
    for (std::thread& t : leituras) t.join();
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";
    for (size_t k = 0; k < casos.size(); ++k) {
        // The whole list is compared, so a station that was told nothing, or told twice, fails as
        // well.
        EXPECT_EQ(estacoes[k]->Textos(), std::vector<std::string>{kTextoLeituraRecusada}) << casos[k].nome;
        casos[k].confere();
    }
}

}  // namespace ledra::teste
