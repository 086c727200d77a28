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
        r.trava_ = std::shared_ptr<db::TravaEscritor>(std::move(t));
        Registra(s, r.trava_);
    } catch (const std::exception& e) {
        r.trava_.reset();
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    return r;
}

}  // namespace ledra
