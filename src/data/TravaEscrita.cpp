#include "data/TravaEscrita.h"

#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Confirmacoes.h"
#include "platform/db/Conexao.h"
#include "platform/db/TravaEscritor.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr auto kIntervaloEspera = std::chrono::milliseconds(100);

fs::path ArquivoTrava(const Sessao& s) { return PastaEmpresa(s, s.FonteAtual) / "Gravacao.lock"; }

std::string Texto(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                  const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

std::string DescreveTitular(Sessao& s, const db::TitularTrava& t) {
    if (!t.Conhecido()) return Texto(s, 5292);
    return Texto(s, 5291, t.nomeUsuario.empty() ? t.codigoUsuario : t.nomeUsuario, t.codigoUsuario, t.estacao);
}

db::TitularTrava Eu(const Sessao& s) {
    db::TitularTrava eu;
    eu.codigoUsuario = s.CodigoUsuario;
    eu.nomeUsuario = s.NomeUsuario;
    eu.estacao = db::TravaEscritor::NomeEstacao();
    eu.processo = static_cast<long>(::getpid());
    return eu;
}

// The locks the sessions of this program hold, so that a process run inside another one of the
// same session shares the lock instead of waiting for itself. Like the locks themselves (which
// the system keeps per open file), this is the state of the program, not of one session; entries
// of locks that went are dropped as they are met.
struct TravaDaSessao {
    const Sessao* sessao;
    std::weak_ptr<db::TravaEscritor> trava;
};
std::vector<TravaDaSessao>& Mantidas() {
    static std::vector<TravaDaSessao> mantidas;
    return mantidas;
}

std::shared_ptr<db::TravaEscritor> Propria(const Sessao& s, const fs::path& arquivo) {
    auto& v = Mantidas();
    std::shared_ptr<db::TravaEscritor> achada;
    for (auto it = v.begin(); it != v.end();) {
        auto t = it->trava.lock();
        if (!t) {
            it = v.erase(it);
            continue;
        }
        if (it->sessao == &s && t->Arquivo() == arquivo) achada = t;
        ++it;
    }
    return achada;
}

void Registra(const Sessao& s, const std::shared_ptr<db::TravaEscritor>& t) { Mantidas().push_back({&s, t}); }

// The lock, with the wait of the run's commits for other stations' reads set on the session's
// connection while the lock is held: the progress window says that another station is reading the
// company, and the run's stop flag, set during the wait, gives up: message 5294 when nothing of
// the run was committed yet, 5395 when earlier chunks of it were (they stay). Esc gives up only
// through the run's stop flag: a run without one, and a run the person already stopped (the flag
// stays set, and the wait is saving what was done until the stop), are told of the wait without
// the Esc sentence (5396). A session without a progress window keeps the connection's own wait
// (the commit fails after it).
std::shared_ptr<db::TravaEscritor> ComEsperaLeitores(Sessao& s, std::unique_ptr<db::TravaEscritor> t,
                                                     const bool* parar) {
    const std::shared_ptr<db::Conexao> con = s.Conexao;
    if (!con || !s.BarraProgresso || con->TemEsperaLeitores()) return std::shared_ptr<db::TravaEscritor>(std::move(t));
    struct Estado {
        bool abriu = false;
        bool paradoAntes = false;  // a stop of the run before the wait is the run's, not the wait's
    };
    auto estado = std::make_shared<Estado>();
    // The connection keeps the wait: it outlives neither.
    db::Conexao* const conexao = con.get();
    const unsigned long long confirmadasAntes = db::Confirmacoes(*con);
    con->DefineEsperaLeitores([&s, parar, estado, conexao, confirmadasAntes](int tentativa) {
        if (tentativa == 0) {
            if (estado->abriu) FechaProgresso(s);
            estado->abriu = false;
            return true;
        }
        if (tentativa == 1) {
            estado->paradoAntes = parar && *parar;
            estado->abriu = !ProgressoAberto(s);
            if (estado->abriu) AbreProgresso(s, 0, " ");
            AtualizaProgresso(s, 100, Texto(s, parar && !estado->paradoAntes ? 5300 : 5396));
        }
        ProcessaEventos(s);
        if (parar && *parar && !estado->paradoAntes) {
            apoio::Mostra(s, db::Confirmacoes(*conexao) > confirmadasAntes ? 5395 : 5294);
            return false;
        }
        return true;
    });
    const std::weak_ptr<db::Conexao> fraca = con;
    return std::shared_ptr<db::TravaEscritor>(t.release(), [fraca](db::TravaEscritor* p) {
        if (const auto c = fraca.lock()) c->DefineEsperaLeitores({});
        delete p;
    });
}

}  // namespace

std::string TitularTravaEscrita(Sessao& s) {
    db::TitularTrava titular;
    auto t = db::TravaEscritor::Tenta(ArquivoTrava(s), Eu(s), &titular);
    if (t) return {};
    return DescreveTitular(s, titular);
}

TravaEscrita TomaTravaEscrita(Sessao& s, const bool* parar, bool espera) {
    TravaEscrita r;
    try {
        const fs::path arquivo = ArquivoTrava(s);
        if (auto propria = Propria(s, arquivo)) {
            r.trava_ = propria;
            return r;
        }
        db::TitularTrava titular;
        std::unique_ptr<db::TravaEscritor> t = db::TravaEscritor::Tenta(arquivo, Eu(s), &titular);
        if (!t && (!espera || !s.BarraProgresso)) {
            r.mensagem_ = 5293;
            apoio::Mostra(s, 5293, DescreveTitular(s, titular));
            return r;
        }
        if (!t) {
            const bool abriu = !ProgressoAberto(s);
            if (abriu) AbreProgresso(s, 0, " ");
            std::string mostrado;
            while (!t) {
                const std::string texto = Texto(s, 5290, DescreveTitular(s, titular));
                if (texto != mostrado) {
                    AtualizaProgresso(s, 0, texto);
                    mostrado = texto;
                }
                ProcessaEventos(s);
                if (parar && *parar) {
                    if (abriu) FechaProgresso(s);
                    r.mensagem_ = 5294;
                    apoio::Mostra(s, 5294);
                    return r;
                }
                std::this_thread::sleep_for(kIntervaloEspera);
                t = db::TravaEscritor::Tenta(arquivo, Eu(s), &titular);
            }
            if (abriu) FechaProgresso(s);
            else AtualizaProgresso(s, 0, " ");
        }
        r.trava_ = ComEsperaLeitores(s, std::move(t), parar);
        Registra(s, r.trava_);
    } catch (const std::exception& e) {
        r.trava_.reset();
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    return r;
}

}  // namespace ledra
