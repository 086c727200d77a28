/*
 * Builds and runs a tree of default model files as a flat vector of nodes, where each node names
 * its parent by index and everything added below it comes later. Constroi fills that vector and
 * the per-command folder and file tables from the session's ModeloPadraoUsuario, so it has to run
 * before clicks or keys have any effect. Clique, DuploClique and TeclaSolta then change icons, the
 * expanded state and the path text in place, without adding nodes. A new pick is written to the
 * session, to the per-command tables and to the node icons together, which keeps the three in
 * step.
 */
#include "shell/StatusModelos.h"

#include "data/Arquivos.h"
#include "platform/Caminhos.h"
#include "shell/TiposModelo.h"
#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace ledra {

namespace {

// ASCII case folding is enough for the extensions and keeps accented names apart only where
// MesmoNomeArquivo would not; file names go through MesmoNomeArquivo.
std::string MinusculasAscii(std::string_view s) {
    // This works byte by byte, so the bytes of accented UTF-8 letters fall outside A to Z and pass
    // through unchanged.
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The files of a folder, sorted by name without regard to case; empty when it cannot be read.
std::vector<std::string> ListaArquivos(const std::string& pasta) {
    std::vector<std::string> r;
    std::error_code ec;
    fs::path p = ResolveCaminho(pasta.empty() ? std::string("/") : pasta);
    if (!fs::is_directory(p, ec)) return r;
    fs::directory_iterator it(p, ec), fim;
    for (; !ec && it != fim; it.increment(ec)) {
        // A separate error code lets one unreadable entry be skipped, while an error in ec, which
        // the loop tests, would end the listing.
        std::error_code e2;
        if (it->is_regular_file(e2)) r.push_back(it->path().filename().string());
    }
    // A listing that breaks off halfway is dropped whole, so the tree shows just the default
    // instead of a partial set.
    if (ec) return {};
    std::stable_sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) {
        const std::string x = MinusculasAscii(a), y = MinusculasAscii(b);
        // Names that differ only in case fall back to a plain comparison, which keeps their order
        // the same on every run.
        return x != y ? x < y : a < b;
    });
    return r;
}

}  // namespace

// The 200 slots let a command from 1 to 199 serve directly as the index; slot 0 stays empty.
QuadroStatus::QuadroStatus(Sessao& sessao) : sessao_(sessao), pastas_(200), arquivos_(200) {}

void QuadroStatus::Constroi() {
    nos_.clear();
    caminho_.clear();
    std::fill(pastas_.begin(), pastas_.end(), std::string());
    std::fill(arquivos_.begin(), arquivos_.end(), std::string());
    std::vector<int> noPasta(200, -1);  // folder node of each command
    std::map<std::string, std::vector<std::string>> listagens;  // each folder listed once

    for (int n = 1; n < 200; ++n) {
        const std::string& entrada = sessao_.ModeloPadraoUsuario[n];
        // Entries of fewer than two characters count as no default. An entry such as "/x" passes
        // and gives an empty folder text, which ListaArquivos reads as the root.
        if (entrada.size() < 2) continue;
        const size_t barra = entrada.rfind('/');
        if (barra == std::string::npos) continue;  // not a path: nothing to show for it
        pastas_[n] = entrada.substr(0, barra);
        arquivos_[n] = entrada.substr(barra + 1);

        int pasta = -1;
        // Looks among the lower commands for one with exactly the same folder text (case counts),
        // so kinds that share a folder hang from one node.
        for (int m = 1; m < n; ++m)
            if (noPasta[m] >= 0 && pastas_[m] == pastas_[n]) {
                pasta = noPasta[m];
                break;
            }
        if (pasta < 0) {
            nos_.push_back({pastas_[n], IconePastaFechada, "", -1, true});
            pasta = static_cast<int>(nos_.size()) - 1;
        }
        noPasta[n] = pasta;

        PedidoArquivo dialogo;
        // Only the returned title is wanted here; the request it fills in is thrown away.
        const std::string etiqueta = DefineFiltroModelo(n, false, false, dialogo);
        const std::optional<TipoModelo> tipo = TipoModeloComando(n);
        const std::string titulo = !etiqueta.empty() ? etiqueta : "Modelo " + std::to_string(n);
        nos_.push_back({titulo, IconePastaFechada, std::to_string(n), pasta, false});
        const int tipoNo = static_cast<int>(nos_.size()) - 1;
        // The tag carries the command and the kind node's position counted from 1. With the folder
        // at index 0 and the kind of command 111 at index 1, it is "111/2", and 2 is also the
        // index of the default file pushed next. DuploClique relies on this, so the default must
        // directly follow its kind.
        const std::string tagModelo = std::to_string(n) + "/" + std::to_string(tipoNo + 1);
        nos_.push_back({arquivos_[n], IconeModeloPadrao, tagModelo, tipoNo, false});

        // A command without a known kind has no extension to match, so its default stays the sole
        // file shown.
        if (!tipo) continue;
        auto achado = listagens.find(pastas_[n]);
        if (achado == listagens.end()) achado = listagens.emplace(pastas_[n], ListaArquivos(pastas_[n])).first;
        const std::string sufixo = "." + MinusculasAscii(tipo->extensao);
        for (const std::string& arquivo : achado->second) {
            const std::string baixo = MinusculasAscii(arquivo);
            // The name must be longer than the suffix, so a file called just ".dia" is not listed
            // for that kind.
            if (baixo.size() <= sufixo.size() || baixo.compare(baixo.size() - sufixo.size(), sufixo.size(), sufixo) != 0)
                continue;
            if (MesmoNomeArquivo(arquivo, arquivos_[n])) continue;
            nos_.push_back({arquivo, IconeModelo, tagModelo, tipoNo, false});
        }
    }
    vazio_ = nos_.empty();
    if (!vazio_) nos_[0].icone = IconePastaAberta;
}

// Reads the leading digits of a tag, so "111" and "111/2" both give the default of command 111.
// The empty tag of a folder gives an empty text, and stopping at 200 keeps the index inside the
// table and the sum from overflowing.
std::string QuadroStatus::EntradaDaTag(const std::string& tag) const {
    if (tag.empty()) return "";
    int n = 0;
    for (char c : tag) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n >= 200) return "";
    }
    return n >= 1 ? sessao_.ModeloPadraoUsuario[n] : "";
}

// Climbs to the node without a parent, which is a folder whose text is the full folder path.
int QuadroStatus::RaizDe(int no) const {
    while (nos_[no].pai >= 0) no = nos_[no].pai;
    return no;
}

void QuadroStatus::DefineExpandido(int no, bool expandido) {
    if (no >= 0 && no < static_cast<int>(nos_.size())) nos_[no].expandido = expandido;
}

void QuadroStatus::Clique(int no) {
    if (!Valido(no)) return;
    NoStatus& x = nos_[no];
    // A folder's tag is empty, so clicking a folder clears the path text.
    if (x.icone < IconeModeloPadrao) caminho_ = EntradaDaTag(x.tag);
    // The toggle comes before DuploClique because that method picks the open or closed icon from
    // the new state.
    x.expandido = !x.expandido;
    DuploClique(no);
}

void QuadroStatus::DuploClique(int no) {
    if (!Valido(no)) return;
    NoStatus& x = nos_[no];
    if (x.icone < IconeModeloPadrao) {
        x.icone = x.expandido ? IconePastaAberta : IconePastaFechada;
        return;
    }
    if (x.icone != IconeModelo) return;
    const size_t barra = x.tag.find('/');
    if (barra == std::string::npos) return;
    const int n = std::stoi(x.tag.substr(0, barra));
    const int k = std::stoi(x.tag.substr(barra + 1));  // position of the kind node, from 1
    const std::string& pastaModelo = nos_[RaizDe(no)].texto;
    // A path the preference file would hold with a "?" is not taken: the default stays.
    if (RecusaModeloForaDaConfiguracao(sessao_, pastaModelo + "/" + x.texto)) return;
    // Starts at the first child of the kind, since k counts from 1. Each kind has one default
    // among its consecutive children, so the first one met belongs to this kind. It must be
    // demoted before x is promoted, or the search could stop at x.
    for (int i = k; i < static_cast<int>(nos_.size()); ++i)
        if (nos_[i].icone == IconeModeloPadrao) {
            nos_[i].icone = IconeModelo;
            break;
        }
    x.icone = IconeModeloPadrao;
    const std::string& pasta = pastaModelo;
    sessao_.ModeloPadraoUsuario[n] = pasta + "/" + x.texto;
    pastas_[n] = pasta;
    arquivos_[n] = x.texto;
    caminho_ = sessao_.ModeloPadraoUsuario[n];
}

void QuadroStatus::TeclaSolta(int no, Tecla tecla) {
    if (!Valido(no)) return;
    NoStatus& x = nos_[no];
    switch (tecla) {
    case Tecla::Esquerda:
        // The arrow keys set the icon directly and leave expandido alone; the window reports that
        // through DefineExpandido.
        if (x.icone < IconeModeloPadrao) x.icone = IconePastaFechada;
        return;
    case Tecla::Direita:
        if (x.icone < IconeModeloPadrao) x.icone = IconePastaAberta;
        return;
    case Tecla::Enter:
    case Tecla::Outra:
        caminho_ = EntradaDaTag(x.tag);
        // Enter on another model file goes on to make it the default, and DuploClique then
        // replaces the path set just above.
        if (tecla == Tecla::Enter) DuploClique(no);
        return;
    }
}

}  // namespace ledra
