#include "core/Direitos.h"

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Tabela.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace emp = db::campos::Empresas;

// Rights text layout: character n (1..199) is the access to command n, character 200 + n (n up
// to 999) the release byte of company n.
constexpr int InicioLiberacoes = 200;
constexpr int MaiorEmpresa = 999;

// The user's slot 1..8, or 0 when `BitUsuario` holds anything else.
int SlotUsuario(const Sessao& sessao) {
    const std::string& b = sessao.BitUsuario;
    size_t i = b.find_first_not_of(' ');
    size_t f = b.find_last_not_of(' ');
    if (i == std::string::npos || i != f) return 0;
    return (b[i] >= '1' && b[i] <= '8') ? b[i] - '0' : 0;
}

}  // namespace

int AcessoOpcao(const Sessao& sessao, int comando) {
    if (comando == 28 || comando == 191) return AcessoTotal;
    if (comando < 1 || static_cast<size_t>(comando) > sessao.DireitosUsuario.size()) return SemAcesso;
    char c = sessao.DireitosUsuario[static_cast<size_t>(comando) - 1];
    if (c == 'L') return AcessoTotal;
    if (c == 'C') return AcessoConsulta;
    return SemAcesso;
}

std::string BitEmpresaUsuario(const Sessao& sessao, int empresa) {
    if (empresa < 1 || empresa > MaiorEmpresa) return {};
    size_t pos = static_cast<size_t>(InicioLiberacoes + empresa) - 1;
    if (pos >= sessao.DireitosUsuario.size()) return {};
    int slot = SlotUsuario(sessao);
    if (slot == 0) return {};
    // The byte's own code, 0..255: the rights text is kept as bytes, never decoded.
    int codigo = static_cast<unsigned char>(sessao.DireitosUsuario[pos]);
    std::string binario = ByteBinario(codigo);
    if (binario.size() != 8) return {};
    return binario.substr(static_cast<size_t>(slot) - 1, 1);
}

bool EmpresaLiberada(Sessao& sessao, int empresa) {
    if (BitEmpresaUsuario(sessao, empresa) == "1") return true;
    for (int n = 1; n <= MaiorEmpresa; ++n) {
        if (BitEmpresaUsuario(sessao, n) != "1") continue;
        std::string& chave = sessao.PreferenciasUsuario[1];
        if (chave.size() < 11) chave.resize(11, ' ');
        chave.replace(8, 3, Format(n, "000"));
        return true;
    }
    return false;
}

bool LiberaEmpresasUsuario(Sessao& sessao) {
    db::Tabela* empresas = sessao.TabEmpresas.get();
    if (!empresas) return false;
    // A row without a deletion mark is taken as deleted.
    try {
        db::Valor deletado = empresas->Campo(emp::Deletado);
        if (deletado.Nulo() || deletado.ComoTexto() == "S") return false;
    } catch (const db::ErroBanco&) {
        // Passed over: the release of the company below still decides.
    }
    // The user's slot in the row's own list of users; a row without one is judged by the rights.
    try {
        int slot = SlotUsuario(sessao);
        db::Valor sistemas = empresas->Campo(emp::Sistemas);
        if (slot > 0 && !sistemas.Nulo() && texto::Meio(sistemas.ComoTexto(), slot, 1) == "0") return false;
    } catch (const db::ErroBanco&) {
    }
    // Without a company number to look up (no current row) nothing can be released.
    long long codigo = 0;
    try {
        db::Valor v = empresas->Campo(emp::Codigo);
        if (v.Nulo()) return false;
        codigo = v.ComoLong();
    } catch (const db::ErroBanco&) {
        return false;
    }
    if (codigo < 1 || codigo > MaiorEmpresa) return false;
    return BitEmpresaUsuario(sessao, static_cast<int>(codigo)) == "1";
}

}  // namespace ledra
