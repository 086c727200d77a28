/*
 * Creates a uniquely named folder tree for one test, hands its paths to a session and removes it
 * on destruction. The constructor throws when the base folder can't be made, while the destructor
 * works through error codes and carries on with the removal.
 */
#include "support/RaizTemporaria.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Sessao.h"

namespace ledra::teste {
namespace fs = std::filesystem;

RaizTemporaria::RaizTemporaria() {
    std::string modelo = (fs::temp_directory_path() / "ledra-raiz-XXXXXX").string();
    // `mkdtemp` replaces the six X's in the string's own buffer, so `modelo` holds the real path
    // afterwards.
    if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou: " + modelo);
    base_ = modelo;
    fs::create_directories(Raiz() / "Geral");
    fs::create_directories(Dados() / "Basico");
    fs::create_directories(Raiz() / "Usuarios");
    fs::create_directories(Programa());
}

RaizTemporaria::~RaizTemporaria() {
    // A folder gets its owner rights back before the iterator steps into it, so nested locked
    // folders are reached too. An error ends the walk but not the removal.
    std::error_code ec;
    // Folders a test made read-only must not keep their contents from being removed.
    for (auto it = fs::recursive_directory_iterator(base_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base_, ec);
}

void RaizTemporaria::Prepara(Sessao& sessao) const {
    // Joining an empty name adds only the separator: "x/Raiz" becomes "x/Raiz/".
    sessao.PastaRaiz = Raiz() / "";
    sessao.PastaDados = Dados() / "";
    sessao.PastaPrograma = Programa() / "";
}

void RaizTemporaria::GravaBytes(const fs::path& arquivo, std::string_view bytes) {
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("não foi possível gravar " + arquivo.string());
}

std::string RaizTemporaria::LeBytes(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    // A file that can't be opened throws; an empty one gives an empty string.
    if (!f) throw std::runtime_error("não foi possível ler " + arquivo.string());
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace ledra::teste
