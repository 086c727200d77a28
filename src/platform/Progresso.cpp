/*
 * Passes a long process's progress to the session's bar, if it has one, and runs the event pump
 * for it. While a pass lasts, a counter and a mark on the connection tell handlers and database
 * code that a run is under way.
 */
#include "platform/Progresso.h"

#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

#include <cmath>

namespace ledra {

int PercentualProgresso(double percentual) {
    if (!(percentual > 0)) return 0;  // below 0, zero and not a number
    if (percentual >= 100) return 100;
    // Cuts rather than rounds, so 99.9 shows as 99 and 100 appears only at the end.
    return int(percentual);
}

std::string TextoProgresso(double percentual, std::string_view texto) {
    if (!texto.empty()) return std::string(texto);
    return Format(PercentualProgresso(percentual), "###") + "%";
}

bool Cadencia::Vez(Relogio::time_point agora) {
    // The interval counts from the last yes: at 50 ms, a yes at 0 gives no at 30 and yes at 50. A
    // time earlier than the last yes is also accepted, so the bar cannot stall.
    if (primeira_ || agora - ultima_ >= intervalo_ || agora < ultima_) {
        primeira_ = false;
        ultima_ = agora;
        return true;
    }
    return false;
}

void AbreProgresso(Sessao& sessao, int mensagem, std::string_view texto) {
    if (!sessao.BarraProgresso) return;
    std::string t(texto);
    if (t.empty()) {
        // a message service that fails leaves the bar without its first text, never unopened
        try {
            if (sessao.Mensagens) t = sessao.Mensagens->TextoMensagem(mensagem);
            else t = MontaTextoMensagem(mensagem);
        } catch (...) {
        }
    }
    sessao.BarraProgresso->Abre(t);
}

void AtualizaProgresso(Sessao& sessao, double percentual, std::string_view texto) {
    if (sessao.BarraProgresso) sessao.BarraProgresso->Atualiza(percentual, texto);
}

void FechaProgresso(Sessao& sessao) {
    if (sessao.BarraProgresso) sessao.BarraProgresso->Fecha();
}

bool ProgressoAberto(const Sessao& sessao) { return sessao.BarraProgresso && sessao.BarraProgresso->Aberto(); }

namespace {
int& PassagensDaBomba() {
    // A count, not a flag, so the end of a nested pass does not hide the outer one.
    static int n = 0;
    return n;
}
}  // namespace

bool NaBombaDaExecucao() { return PassagensDaBomba() > 0; }

PassagemDaBomba::PassagemDaBomba() { ++PassagensDaBomba(); }
PassagemDaBomba::~PassagemDaBomba() { --PassagensDaBomba(); }

void ProcessaEventos(Sessao& sessao) {
    if (!sessao.BarraProgresso) return;
    const PassagemDaBomba passagem;
    // A pass of the pump inside the run's own transaction lets no other window's write into it.
    db::Conexao* const con = sessao.Conexao.get();
    // The destructor restores the earlier mark even when a handler throws. With no connection or
    // no open transaction, con is null and nothing is marked.
    struct Marca {
        db::Conexao* con;
        bool antes = false;
        ~Marca() {
            if (con) con->MarcaEventosDaExecucao(antes);
        }
    } marca{con && con->NivelTransacao() > 0 ? con : nullptr};
    // Keeping the previous value means a nested pass puts back true, leaving the outer pass still
    // marked.
    if (marca.con) marca.antes = marca.con->MarcaEventosDaExecucao(true);
    sessao.BarraProgresso->ProcessaEventos();
}

void ProgressoRoteiro::Abre(std::string_view texto) {
    aberto = true;
    passos.push_back({'A', 0, std::string(texto)});
}

void ProgressoRoteiro::Atualiza(double percentual, std::string_view texto) {
    passos.push_back({'U', percentual, std::string(texto)});
}

void ProgressoRoteiro::Fecha() {
    aberto = false;
    passos.push_back({'F', 0, {}});
}

}  // namespace ledra
