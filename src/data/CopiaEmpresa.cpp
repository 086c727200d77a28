#include "data/CopiaEmpresa.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "data/ApoioRotinas.h"
#include "data/TravaEscrita.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/CopiaLeitura.h"
#include "platform/db/ErroBanco.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

std::function<void()>& DuranteCopia() {
    static std::function<void()> gancho;
    return gancho;
}

int& FalhaPastaSimulada() {
    static int erro = 0;
    return erro;
}

bool ProcessoVivo(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The folders of copies whose program is gone (it died in the middle of a run).
void RemoveCopiasAbandonadas(const fs::path& pasta) {
    const std::string prefixo = kPrefixoCopiaEmpresa;
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.rfind(prefixo, 0) != 0) continue;
        char* resto = nullptr;
        const long pid = std::strtol(nome.c_str() + prefixo.size(), &resto, 10);
        if (pid <= 0 || !resto || *resto != '-' || pid == static_cast<long>(::getpid()) || ProcessoVivo(pid)) continue;
        std::error_code e;
        if (it->is_directory(e)) fs::remove_all(it->path(), e);
    }
}

// A new folder of this process's own, readable by this user only: the copies are the books.
fs::path NovaPasta(const fs::path& base) {
    std::string modelo = (base / (std::string(kPrefixoCopiaEmpresa) + std::to_string(::getpid()) + "-XXXXXX")).string();
    const int simulada = FalhaPastaSimulada();
    if (!simulada && ::mkdtemp(modelo.data())) return modelo;
    const int erro = simulada ? simulada : errno;
    // A folder that cannot be made for want of room is the copy's not fitting, told as such.
    throw db::ErroBanco(erro == ENOSPC || erro == EDQUOT ? db::ERRO_DISCO_CHEIO : db::ERRO_CAMINHO,
                        texto::FalhaSistema("Não foi possível criar a pasta da cópia da empresa em", base.string(), erro));
}

// The files a run reads, in the order the connection attached them (db::CopiaBancos).
std::vector<BancoPtr> BancosCopiados(Sessao& s) {
    std::vector<BancoPtr> r;
    for (const BancoPtr& b : s.Conexao->Bancos())
        for (const BancoPtr& lido :
             {s.Fonte.BancoFonte, s.Fonte.BancoPlano, s.Fonte.BancoLancamentos, s.BancoBasico, s.BancoGeral})
            if (lido == b && b->Aberto()) r.push_back(b);
    return r;
}

}  // namespace

fs::path PastaCopiasEmpresa() {
    std::error_code ec;
    fs::path p = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : p;
}

void DefineDuranteCopiaEmpresa(std::function<void()> gancho) { DuranteCopia() = std::move(gancho); }

void SimulaFalhaPastaCopia(int erro) { FalhaPastaSimulada() = erro; }

CopiaEmpresa::CopiaEmpresa(Sessao& s, TravaEscrita& trava) : s_(s) {
    if (!s.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "A empresa não está aberta");
    const fs::path base = PastaCopiasEmpresa();
    RemoveCopiasAbandonadas(base);
    pasta_ = NovaPasta(base);
    try {
        std::vector<db::CopiaDeBanco> copias;
        for (const BancoPtr& b : BancosCopiados(s))
            copias.emplace_back(b, pasta_ / (b->Caminho().filename().string() + ".copia"));
        // One read of the files: the copies are of one moment of the books.
        db::CopiaBancos(copias, DuranteCopia());
        for (const auto& [banco, copia] : copias)
            leituras_.push_back(std::make_unique<db::LeituraDaCopia>(banco, copia));
    } catch (...) {
        Desfaz();
        throw;
    }
    trava.Libera();
}

CopiaEmpresa::~CopiaEmpresa() { Desfaz(); }

std::unique_ptr<CopiaEmpresa> TomaCopiaEmpresa(Sessao& s, TravaEscrita& trava) {
    try {
        return std::make_unique<CopiaEmpresa>(s, trava);
    } catch (const std::exception& e) {
        const auto* banco = dynamic_cast<const db::ErroBanco*>(&e);
        if (!banco || banco->numero != db::ERRO_DISCO_CHEIO || !s.Conexao) {
            apoio::Registra(s, apoio::NumeroErro(e), e.what());
            return nullptr;
        }
        // The copy writes nothing but its own files: a full disk is the temporary folder's.
        std::uintmax_t bytes = 0;
        for (const BancoPtr& b : BancosCopiados(s)) {
            std::error_code ec;
            const std::uintmax_t n = fs::file_size(b->Caminho(), ec);
            if (!ec) bytes += n;
        }
        const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
        apoio::Mostra(s, MsgCopiaSemEspaco, Format(mb, mb < 10 ? "#,##0.0" : "#,##0") + " MB",
                      PastaCopiasEmpresa().string());
        return nullptr;
    }
}

void CopiaEmpresa::Desfaz() noexcept {
    // Each back at its own file in the order they were pointed at the copies, which is the order
    // the connection attached them and keeps them in, before the copies go.
    std::reverse(leituras_.begin(), leituras_.end());
    while (!leituras_.empty()) {
        int numero = 0;
        std::string falha;
        try {
            leituras_.back()->Volta();
        } catch (const std::exception& e) {
            numero = apoio::NumeroErro(e);
            falha = e.what();
        } catch (...) {
        }
        leituras_.pop_back();
        if (numero == 0) continue;
        try {
            apoio::Registra(s_, numero, falha);
        } catch (...) {
        }
    }
    if (pasta_.empty()) return;
    std::error_code ec;
    fs::remove_all(pasta_, ec);
    pasta_.clear();
}

}  // namespace ledra
