#include "data/Preferencias.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/Moedas.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {

constexpr int PrimeiroModelo = 42;
constexpr int UltimoModelo = 199;
constexpr int LimitePadrao = 8000;

// A quoted line: the text between its first and last double quote, so a text holding commas or
// quotes comes back whole. A line without a pair of quotes is taken without its outer blanks.
std::string TextoEntreAspas(const std::string& linha) {
    size_t a = linha.find('"');
    size_t b = linha.rfind('"');
    if (a == std::string::npos || a == b) return TiraEspacos(linha);
    return linha.substr(a + 1, b - a - 1);
}

// A whole number within [minimo, maximo]; false for anything else.
bool LeInteiro(const std::string& linha, int minimo, int maximo, int& valor) {
    std::string t = TiraEspacos(linha);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    long v = 0;
    auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || fim != t.data() + t.size() || v < minimo || v > maximo) return false;
    valor = static_cast<int>(v);
    return true;
}

bool Digitos(const std::string& s, size_t inicio, size_t n) {
    for (size_t i = inicio; i < inicio + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// MM/YYYY-NNN with month 1 to 12: anything else would name files such as "P_0_20.Mdb".
bool ChaveValida(const std::string& k) {
    if (k.size() != 11 || k[2] != '/' || k[7] != '-') return false;
    if (!Digitos(k, 0, 2) || !Digitos(k, 3, 4) || !Digitos(k, 8, 3)) return false;
    int mes = (k[0] - '0') * 10 + (k[1] - '0');
    return mes >= 1 && mes <= 12;
}

std::string ChavePadrao() {
    std::time_t agora = std::time(nullptr);
    std::tm t{};
    localtime_r(&agora, &t);
    return Format(t.tm_mon + 1, "00") + "/" + Format(t.tm_year + 1900, "0000") + "-001";
}

std::string Pasta(const fs::path& base, const char* nome) { return (ResolveCaminho(base, nome) / "").string(); }

void Padroes(Sessao& s) {
    s.PreferenciasUsuario[0].clear();
    s.PreferenciasUsuario[1] = ChavePadrao();
    s.PreferenciasUsuario[2] = Pasta(s.PastaDados, "Textos");
    for (int i = 3; i <= 9; ++i) s.PreferenciasUsuario[i] = Pasta(s.PastaDados, "Modelos");
    s.PreferenciasUsuario[10].clear();
    s.MoedaAtual = 0;
    s.Opcionais.fill(false);
    for (int i : {3, 4, 7, 8, 9, 11, 12}) s.Opcionais[i] = true;
    s.MaxLinhasRelatorio = LimitePadrao;
    for (auto& m : s.ModeloPadraoUsuario) m.clear();
}

void LeArquivo(Sessao& s, const fs::path& arquivo) {
    texto::LeituraTexto leitura = texto::LeArquivoTexto(arquivo);
    if (!leitura.ok()) return;
    const std::vector<std::string>& linhas = leitura.linhas;
    const size_t n = linhas.size();
    size_t l = 0;  // index of the line being read (line l + 1 of the file)

    for (int i = 1; i <= 10 && l < n; ++i, ++l) {
        std::string valor = TextoEntreAspas(linhas[l]);
        if (i == 1 && !ChaveValida(valor)) continue;
        s.PreferenciasUsuario[i] = valor;
    }
    if (l < n) {
        int moeda;
        if (LeInteiro(linhas[l], -32768, 32767, moeda)) s.MoedaAtual = moeda;
        ++l;
    }
    for (int i = 1; i <= 30 && l < n; ++i, ++l) s.Opcionais[i] = TiraEspacos(linhas[l]) == "Sim";
    if (l < n) {
        int limite;
        // A limit below 1 would leave no room for any report row.
        if (LeInteiro(linhas[l], 1, 32767, limite)) s.MaxLinhasRelatorio = limite;
        ++l;
    }
    for (int c = PrimeiroModelo; c <= UltimoModelo && l < n; ++c, ++l) {
        // "nnn:" then the path; the command number is not checked, the position decides.
        s.ModeloPadraoUsuario[c] = texto::Meio(TextoEntreAspas(linhas[l]), 5);
    }
}

std::string Numero(int v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -static_cast<long>(v) : v) + " "; }

}  // namespace

fs::path ArquivoPreferencias(const Sessao& s) {
    const std::string& u = s.CodigoUsuario;
    return ResolveCaminho(s.PastaRaiz, "Usuarios\\" + s.CodigoProduto + texto::Esquerda(u, 1) + "." + texto::Direita(u, 3));
}

void LePreferencias(Sessao& s) {
    Padroes(s);
    try {
        fs::path arquivo = ArquivoPreferencias(s);
        std::error_code ec;
        if (fs::is_regular_file(arquivo, ec)) LeArquivo(s, arquivo);
    } catch (...) {
        // An unreadable file leaves the defaults of the values not read.
    }

    // The key is well formed here: the file's own key was checked, the default is built so.
    const std::string& chave = s.PreferenciasUsuario[1];
    int empresa = (chave[8] - '0') * 100 + (chave[9] - '0') * 10 + (chave[10] - '0');
    if (!EmpresaLiberada(s, empresa)) {
        if (s.Mensagens)
            s.Mensagens->MostraTextoFixo("Não há empresas disponíveis liberadas para este usuário!!!", TipoMensagem::Erro);
        EncerraSistema(s);
    }

    try {
        LeMoedas(s);
    } catch (...) {
        // At start-up the currency texts simply stay as they were.
    }
}

void GravaPreferencias(Sessao& s) {
    fs::path arquivo = ArquivoPreferencias(s);
    // A file made read-only keeps its contents: replacing it by a rename would ignore that.
    std::error_code ec;
    fs::file_status st = fs::status(arquivo, ec);
    if (!ec && fs::is_regular_file(st) &&
        (st.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none)
        throw texto::ErroSistema("Não foi possível gravar o arquivo", arquivo.string(), EACCES);

    // The file is Windows-1252: a text holding a character it lacks would come back as "?". The
    // boxes and pickers that give these texts refuse such a one; one that got here all the same
    // leaves the whole file as it was.
    auto confere = [&](const std::string& valor) {
        if (const std::string fora = texto::ForaDoWindows1252(valor); !fora.empty())
            throw texto::ErroSistema(std::make_error_code(std::errc::illegal_byte_sequence),
                                     "Não foi possível gravar o arquivo " + arquivo.string() + ": \"" + valor +
                                         "\" tem \"" + fora + "\", que o arquivo não pode guardar");
    };
    for (int i = 1; i <= 10; ++i) confere(s.PreferenciasUsuario[i]);
    for (int c = PrimeiroModelo; c <= UltimoModelo; ++c) confere(s.ModeloPadraoUsuario[c]);

    std::vector<std::string> linhas;
    linhas.reserve(200);
    // One line of the file holds one value: a line break inside a text would shift every later line.
    for (int i = 1; i <= 10; ++i) linhas.push_back("\"" + texto::UmaLinha(s.PreferenciasUsuario[i]) + "\"");
    linhas.push_back(Numero(s.MoedaAtual));
    for (int i = 1; i <= 30; ++i) linhas.push_back(s.Opcionais[i] ? "Sim" : "Não");
    linhas.push_back(Numero(s.MaxLinhasRelatorio));
    for (int c = PrimeiroModelo; c <= UltimoModelo; ++c)
        linhas.push_back("\"" + Format(c, "000") + ":" + texto::UmaLinha(s.ModeloPadraoUsuario[c]) + "\"");
    std::error_code erro;
    if (!texto::GravaArquivoTexto(arquivo, linhas, &erro))
        throw texto::ErroSistema("Não foi possível gravar o arquivo", arquivo.string(), erro);
}

}  // namespace ledra
