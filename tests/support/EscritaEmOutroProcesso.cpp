#include "support/EscritaEmOutroProcesso.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "data/Abertura.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {

namespace {

using std::chrono::milliseconds;

// What the child needs of the session it stands beside, copied before the fork.
struct Lugar {
    std::filesystem::path raiz, dados, programa;
    int empresa = 0, ano = 0, moeda = 0;
};

// The child: 'P' once its session holds the company open, 'E' once its write began, 'F' once it
// was undone; it ends when the parent is gone.
void Corpo(const Lugar& l, ProcessoEstacao::Canal& c) {
    Sessao s;
    ServicoMensagensRoteiro m;
    m.respostaPadrao = RespostaSim;
    s.Mensagens = &m;
    s.PastaRaiz = l.raiz;
    s.PastaDados = l.dados;
    s.PastaPrograma = l.programa;
    s.FonteAtual = l.empresa;
    s.AnoAtual = l.ano;
    s.MoedaAtual = l.moeda;
    if (!AbreGeral(s, false) || !AbreFonte(s, false)) {
        c.Escreve('X');
        return;
    }
    s.Conexao->LiberaLeituras();
    c.Escreve('P');
    for (char o = c.Le(); o != 0; o = c.Le()) {
        try {
            if (o == 'E') s.Conexao->BeginTrans();
            else if (o == 'F' && s.Conexao->NivelTransacao() > 0) s.Conexao->Rollback();
            c.Escreve(o);
        } catch (...) {
            c.Escreve('X');
        }
    }
}

}  // namespace

EscritaEmOutroProcesso::EscritaEmOutroProcesso(const Sessao& como) {
    const Lugar l{como.PastaRaiz, como.PastaDados, como.PastaPrograma, como.FonteAtual, como.AnoAtual, como.MoedaAtual};
    processo_ = std::make_unique<ProcessoEstacao>([l](ProcessoEstacao::Canal& c) { Corpo(l, c); });
    pronta_ = processo_->Resposta(milliseconds(60000)) == 'P';
}

EscritaEmOutroProcesso::~EscritaEmOutroProcesso() = default;

bool EscritaEmOutroProcesso::Segura() {
    return pronta_ && processo_->Manda('E') && processo_->Resposta(milliseconds(30000)) == 'E';
}

bool EscritaEmOutroProcesso::Solta() {
    return pronta_ && processo_->Manda('F') && processo_->Resposta(milliseconds(30000)) == 'F';
}

}  // namespace ledra::teste
