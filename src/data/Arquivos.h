#pragma once
// Three small routines that many windows share: the account picker call, the file dialog for
// model and text files, and the missing-file test. The picker and the dialog are windows; the
// engine reaches them through the interfaces below, which the window layer implements and the
// tests replace with scripted fakes.
#include <filesystem>
#include <optional>
#include <string>

namespace ledra {

class Sessao;

// ---- missing-file test

// True when `caminho` is empty or names no ordinary, visible file. Names are matched without
// regard to case; a name starting with "." is hidden and counts as missing, and so does a folder.
// Unless `semMensagem`, a missing file shows message 24 with the path (the empty path shows
// nothing). A failure of the test itself (permission denied, an I/O error, a loop of links, a name
// too long) shows message 151, quiet or not, and counts as missing.
bool ArquivoFalta(Sessao& sessao, const std::string& caminho, bool semMensagem = false);

// ---- account picker

// The chart-of-accounts picker `SelectConta`, shown modally. It reads its six option characters
// from `Sessao::RetornoSelecao` and leaves there the account number of the first pick (empty when
// nothing was picked, and in marking mode), with `IndiceSelecao` and `ItensSelecionados`.
class SeletorConta {
public:
    virtual ~SeletorConta() = default;
    virtual void MostraSelectConta(Sessao& sessao) = 0;
};

// Opens the picker with six options, in order: pick (no: mark), accept synthetic accounts, only
// accounts with cost centres and a single row, list accounts marked for deletion, LALUR marking,
// accept accounts with cost centres. Returns whether an account was picked. Without a picker
// (`Sessao::Seletor` not set) nothing is picked.
bool EscolheConta(Sessao& sessao, bool escolhe, bool sinteticas, bool soComCentros, bool deletadas,
                  bool marcaLalur, bool comCentros);

// ---- file dialog

// What the dialog is asked to show.
struct PedidoArquivo {
    bool abrir = true;             // open dialog (yes) or save dialog (no)
    std::string nomeArquivo;       // the name proposed in the dialog
    std::string extensaoPadrao;    // added by the dialog to a name typed without one
    std::string filtro;            // "description|*.ext"
    std::string pastaInicial;      // where the dialog starts (empty: wherever it likes)
    std::string titulo;
    bool ocultaSomenteLeitura = true;   // hide the read-only box
    bool confirmaSobrescrita = true;    // ask before overwriting
    bool caminhoDeveExistir = true;     // the folder must exist
    bool arquivoDeveExistir = false;    // the file must exist (open dialogs)
};

class DialogoArquivo {
public:
    virtual ~DialogoArquivo() = default;
    // Shows the dialog and returns the chosen path. On cancel it returns `pedido.nomeArquivo`
    // unchanged, as the dialog leaves its file name when the person closes it.
    virtual std::string Mostra(const PedidoArquivo& pedido) = 0;
};

// A name typed in a save dialog that no file name can be: the name as typed (what lies below the
// deepest folder of `caminho` that exists: a "/" typed in a name comes back from the dialog as
// folders that do not exist) and its first character a file name cannot hold.
struct NomeArquivoRecusado {
    std::string nome;
    char caractere = 0;
};
std::optional<NomeArquivoRecusado> NomeArquivoInvalido(const std::string& caminho);

// Before a save to `caminho` chosen in a dialog: a name a file cannot have is refused with message
// 5925, naming the character, and nothing is saved. Answers whether it refused.
bool RecusaNomeArquivo(Sessao& sessao, const std::string& caminho);

// Asks for a file of the given kind ("EXP", "LST", "TXT", "PRV", "FOL" or any other; empty: the
// kind is taken from the extension of `caminhoAtual`). `abrir` asks for an existing file, otherwise
// a name to save under; `caminhoAtual` is the file now in use (may be empty). Returns the chosen
// path with the extension of the kind, or the empty text when the person cancelled, chose the
// current file again, or something failed. Only the file name's extension is ever changed, never
// a "." in a folder name.
std::string EscolheArquivoModelo(Sessao& sessao, bool abrir, const std::string& caminhoAtual,
                                 const std::string& tipo);

}  // namespace ledra
