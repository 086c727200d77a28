#pragma once
// A data root of its own for one test: a fresh folder under the system's temporary folder holding
// "Raiz" (with "Geral", "Ledra/Basico" and "Usuarios") and "Programa", removed with everything in
// it when the object goes. `Prepara` points a session's folders at it.
#include <filesystem>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

namespace teste {

class RaizTemporaria {
public:
    RaizTemporaria();
    ~RaizTemporaria();
    RaizTemporaria(const RaizTemporaria&) = delete;
    RaizTemporaria& operator=(const RaizTemporaria&) = delete;

    const std::filesystem::path& Base() const { return base_; }
    std::filesystem::path Raiz() const { return base_ / "Raiz"; }          // PastaRaiz
    std::filesystem::path Dados() const { return Raiz() / "Ledra"; }       // PastaDados
    std::filesystem::path Programa() const { return base_ / "Programa"; }  // PastaPrograma

    // Sets PastaRaiz, PastaDados and PastaPrograma (each ending with the separator).
    void Prepara(Sessao& sessao) const;

    // Whole-file helpers, bytes as they stand.
    static void GravaBytes(const std::filesystem::path& arquivo, std::string_view bytes);
    static std::string LeBytes(const std::filesystem::path& arquivo);

private:
    std::filesystem::path base_;
};

}  // namespace teste
}  // namespace ledra
