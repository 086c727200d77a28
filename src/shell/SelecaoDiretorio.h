#pragma once
// The folder picker `SelectDiretorio` ("Selecionar pasta de trabalho"): the person chooses a
// working folder in a folder tree. In place of drives the tree offers two roots, "/" and the home
// folder. RetornoSelecao brings the start path (a folder, or a file whose folder is meant; empty:
// the product's model folder) and takes back the chosen folder, always ending in "/", or empty.
//
// The start folder gets a write test: the empty file "Bruvi.err" is created in it and deleted at
// once. A start that does not exist or is not a folder (error 76, path not found) or that cannot
// be written (error 75, path or file access error: no permission, read-only file system) starts
// in the model folder instead; any other error is reported and the picker closes with nothing
// chosen.
#include <filesystem>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

inline constexpr int ErroAcessoCaminho = 75;   // path or file access error
inline constexpr int ErroCaminhoInexistente = 76;  // path not found
inline constexpr int ErroEntradaSaida = 57;   // any other failure of the write test

// The number of the picker's errors for a system error code (errno).
int ErroDoSistema(int codigo);

// The model folder of the product: PastaDados + "Modelos/".
std::string PastaModelos(const Sessao& sessao);

// What the opening worked out.
struct InicioDiretorio {
    std::string pastaInicial;  // ends with "/"
    int erro = 0;              // an error that closes the picker at activation (0: none)
    std::string descricao;
    bool centrado = true;      // false: open at (esquerda, topo), twips
    long topo = 0, esquerda = 0;
};

// The opening: position (TopoDiretorio and EsquerdaDiretorio, both reset to 0), the start folder
// from RetornoSelecao with its write test, RetornoSelecao emptied. A path is cut to its folder
// only when it names an existing file (a folder whose name holds a "." stays whole). A
// "Bruvi.err" that was there before is never touched: the test then asks the file system whether
// the folder can be written.
InicioDiretorio AbreSelecaoDiretorio(Sessao& sessao);

// The activation: reports a recorded error (its number) and answers false, the picker then
// closing with RetornoSelecao empty; true when the picker goes on.
bool AtivaSelecaoDiretorio(Sessao& sessao, const InicioDiretorio& inicio);

// The root offered for a folder (in place of its drive): the home folder when the folder lies
// inside it, else "/".
std::string RaizDaPasta(std::string_view pasta, std::string_view pastaPessoal);

// "&Selecionar": RetornoSelecao = the folder followed by "/" (the root "/" stays "/").
void EscolhePasta(Sessao& sessao, std::string_view pasta);

}  // namespace ledra
