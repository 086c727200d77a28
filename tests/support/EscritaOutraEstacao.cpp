#include "support/EscritaOutraEstacao.h"

#include "data/Abertura.h"
#include "platform/db/Db.h"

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

}  // namespace ledra::teste
