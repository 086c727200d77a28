/*
 * Plays a second station inside the test's own process, with a session that copies paths, company,
 * year and slot from the given one. The class keeps a transaction open from constructor to
 * destructor, while the two functions do one whole write and count the tries its commit needed. A
 * failed opening or write does not escape as an exception: it comes back as a false flag or -1.
 */
#include "support/EscritaOutraEstacao.h"

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"

namespace ledra::teste {

EscritaOutraEstacao::EscritaOutraEstacao(const Sessao& como, bool geral) {
    s.PastaRaiz = como.PastaRaiz;
    s.PastaDados = como.PastaDados;
    s.PastaPrograma = como.PastaPrograma;
    mensagens.respostaPadrao = RespostaSim;
    s.Mensagens = &mensagens;
    s.FonteAtual = como.FonteAtual;
    s.AnoAtual = como.AnoAtual;
    s.MoedaAtual = como.MoedaAtual;
    try {
        // With geral the test stops before AbreFonte, so only the general set is open when the
        // transaction begins.
        if (AbreGeral(s, false) && (geral || AbreFonte(s, false))) {
            s.Conexao->BeginTrans();
            segura_ = true;
        }
    } catch (...) {
        segura_ = false;
    }
}

EscritaOutraEstacao::~EscritaOutraEstacao() {
    try {
        if (segura_) s.Conexao->Rollback();
    } catch (...) {
    }
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
}

int OutraEstacaoEscreveODiario(const Sessao& como) {
    return OutraEstacaoMudaODiario(como, [](db::Tabela& l) {
        l.AddNew();
        l.Define(db::campos::Lancamentos::Mes, db::Valor(1));
        l.Define(db::campos::Lancamentos::Dia, db::Valor(1));
        l.Define(db::campos::Lancamentos::Lote, db::Valor(0));
        l.Update();
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(static_cast<long>(l.UltimoContador()))});
        if (!l.NoMatch()) l.Delete();
    });
}

int OutraEstacaoMudaODiario(const Sessao& como, const std::function<void(db::Tabela&)>& muda) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.PastaRaiz = como.PastaRaiz;
    s.PastaDados = como.PastaDados;
    s.PastaPrograma = como.PastaPrograma;
    mensagens.respostaPadrao = RespostaSim;
    s.Mensagens = &mensagens;
    s.FonteAtual = como.FonteAtual;
    s.AnoAtual = como.AnoAtual;
    s.MoedaAtual = como.MoedaAtual;
    int esperas = -1;
    try {
        if (AbreGeral(s, false) && AbreFonte(s, false)) {
            int vezes = 0;
            // Attempts 1, 2 and 3 leave vezes at 3; attempt 20 answers false, which ends the
            // waiting.
            s.Conexao->DefineEsperaLeitores([&vezes](int tentativa) {
                if (tentativa > 0) vezes = tentativa;
                return tentativa < 20;
            });
            db::Transacao t(*s.Conexao);
            muda(*s.Fonte.TabLancamentos);
            t.Confirma();
            esperas = vezes;
        }
    } catch (...) {
        esperas = -1;
    }
    // The callback refers to vezes, which ended with the block above, so it is removed before the
    // closing calls use the connection.
    if (s.Conexao) s.Conexao->DefineEsperaLeitores({});
    FechaFonte(s);
    FechaGeral(s);
    s.Conexao.reset();
    return esperas;
}

}  // namespace ledra::teste
