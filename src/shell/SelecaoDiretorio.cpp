/*
 * Works out where the folder picker starts and carries the choice back through the session.
 * AbreSelecaoDiretorio uses up the stored position and start path, tests the folder by writing to
 * it and puts the outcome in an InicioDiretorio. AtivaSelecaoDiretorio then takes that struct to
 * decide whether the picker goes on. EscolhePasta has to come after the opening, because the
 * opening empties the same RetornoSelecao that carries the result.
 */
#include "shell/SelecaoDiretorio.h"

#include "platform/Caminhos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/text/FalhaSistema.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ledra {

// The group decides what follows a failed write test: the first two lead to the model folder,
// while the default (a full disk, ENOSPC, for example) closes the picker with an error.
int ErroDoSistema(int codigo) {
    switch (codigo) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ErroCaminhoInexistente;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ErroAcessoCaminho;
    default:
        return ErroEntradaSaida;
    }
}

std::string PastaModelos(const Sessao& sessao) {
    std::string p = ResolveCaminho(sessao.PastaDados, "Modelos").string();
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

namespace {

// The write test in `pasta` (ending in "/"): 0, or the system error code.
int TesteGravacao(const std::string& pasta) {
    const std::string arquivo = pasta + "Bruvi.err";
    // O_EXCL makes the call fail with EEXIST when the name is taken, so the unlink below can only
    // remove a file created here.
    const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        int erro = 0;
        if (::close(fd) != 0) erro = errno;
        // deleted in every case: the test file never stays behind
        if (::unlink(arquivo.c_str()) != 0 && erro == 0) erro = errno;
        return erro;
    }
    const int erro = errno;
    if (erro != EEXIST) return erro;
    // someone's own "Bruvi.err": left alone; the folder is asked instead
    struct stat st {};
    if (::stat(pasta.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // Creating an entry in a folder needs both write and search permission on it, hence the two
    // flags.
    return ::access(pasta.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

InicioDiretorio AbreSelecaoDiretorio(Sessao& sessao) {
    InicioDiretorio r;
    // Both coordinates must be above 0; otherwise the picker stays centred.
    if (sessao.TopoDiretorio > 0 && sessao.EsquerdaDiretorio > 0) {
        r.centrado = false;
        r.topo = sessao.TopoDiretorio;
        r.esquerda = sessao.EsquerdaDiretorio;
    }
    std::string inicio = sessao.RetornoSelecao;
    if (inicio.empty()) {
        // The model folder is taken without a write test, here and as the fallback below.
        inicio = PastaModelos(sessao);
    } else {
        std::error_code ec;
        const fs::path resolvido = ResolveCaminho(inicio);
        // an existing file stands for its folder; anything else is taken as a folder
        if (fs::exists(resolvido, ec) && !fs::is_directory(resolvido, ec)) {
            inicio = resolvido.string();
            const size_t barra = inicio.rfind('/');
            // Cutting after the last slash keeps it: "/dados/a.txt" becomes "/dados/".
            inicio = barra == std::string::npos ? std::string() : inicio.substr(0, barra + 1);
        } else if (fs::is_directory(resolvido, ec)) {
            inicio = resolvido.string();
        }
        if (inicio.empty() || inicio.back() != '/') inicio += '/';
        const int sistema = TesteGravacao(inicio);
        if (sistema != 0) {
            const int erro = ErroDoSistema(sistema);
            if (erro == ErroAcessoCaminho || erro == ErroCaminhoInexistente) {
                inicio = PastaModelos(sessao);
            } else {
                // The folder stays as the start; the error waits in `r` until
                // AtivaSelecaoDiretorio reports it.
                r.erro = erro;
                r.descricao = texto::FalhaSistema("Não foi possível gravar na pasta", inicio, sistema);
            }
        }
    }
    const size_t barra = inicio.rfind('/');
    r.pastaInicial = barra == std::string::npos ? std::string("/") : inicio.substr(0, barra + 1);
    sessao.RetornoSelecao.clear();
    sessao.TopoDiretorio = 0;
    sessao.EsquerdaDiretorio = 0;
    return r;
}

bool AtivaSelecaoDiretorio(Sessao& sessao, const InicioDiretorio& inicio) {
    if (inicio.erro == 0) return true;
    if (sessao.Erros) sessao.Erros->RegistraErro(inicio.erro, inicio.descricao);
    sessao.RetornoSelecao.clear();
    return false;
}

std::string RaizDaPasta(std::string_view pasta, std::string_view pastaPessoal) {
    std::string casa(pastaPessoal);
    while (casa.size() > 1 && casa.back() == '/') casa.pop_back();
    // The character after the home path must be a slash or the end: with home "/home/u",
    // "/home/u/x" gives "/home/u" but "/home/u2" gives "/".
    if (casa.size() > 1 && pasta.size() >= casa.size() && pasta.substr(0, casa.size()) == casa &&
        (pasta.size() == casa.size() || pasta[casa.size()] == '/'))
        return casa;
    return "/";
}

void EscolhePasta(Sessao& sessao, std::string_view pasta) {
    std::string r(pasta);
    // An empty folder becomes "/", so the result is never empty here and cannot be mistaken for a
    // cancel.
    if (r.empty() || r.back() != '/') r += '/';
    sessao.RetornoSelecao = r;
}

}  // namespace ledra
