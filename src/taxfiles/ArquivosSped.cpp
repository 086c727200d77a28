/*
 * Supplies what two runs over SPED text share: reading lines by byte, cutting fields, keeping rows
 * in key order and settling file names before a run. LeLinhaSped gives the bytes a line took, from
 * which a caller can work out the positions AcrescentaTrechoSped needs to record a stretch and its
 * hash in place of the lines. Field reading rests on BarraSped, which finds the opening bar for
 * both CampoSped and TrocaCampoSped. For the windows, EscolheArquivoTexto yields one normalised
 * name, and VerificaNomesArquivos judges the whole set of boxes, using MesmoArquivoSped to keep
 * the destination apart from the origins.
 */
#include "taxfiles/ArquivosSped.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "core/Textos.h"
#include "data/Arquivos.h"
#include "platform/Caminhos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra::sped {

namespace fs = std::filesystem;

// ---- stretches of an input

bool LeLinhaSped(std::istream& in, std::string& linha, std::streamoff& bytes) {
    if (!std::getline(in, linha)) return false;
    // Counted before the CR is removed, so positions added up from it stay true to the file: "abc"
    // with CR LF gives 4 + 1 = 5. A last line without LF sets eof, and nothing is added for an end
    // that is not there.
    bytes = static_cast<std::streamoff>(linha.size()) + (in.eof() ? 0 : 1);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return true;
}

void MisturaLinhaSped(std::uint64_t& hash, std::string_view linha) {
    for (const unsigned char c : linha) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The line end is mixed in too, so "ab" followed by "c" hashes differently from "abc".
    hash ^= '\n';
    hash *= 1099511628211ull;
}

void AcrescentaTrechoSped(std::vector<TrechoSped>& trechos, std::streamoff de, std::streamoff ate, std::string_view linha) {
    // Lines at [0,10) and [10,25) become one stretch [0,25); a next line at [40,50) leaves a gap
    // and begins a second stretch with a fresh hash. Lines must come in file order, because the
    // hash depends on it.
    if (!trechos.empty() && trechos.back().ate == de) trechos.back().ate = ate;
    else trechos.push_back({de, ate});
    MisturaLinhaSped(trechos.back().hash, linha);
}

// ---- work table

std::string TabelaSped::Dobra(std::string_view chave) {
    std::string r(chave);
    for (char& c : r) {
        // The cast keeps bytes above 0x7F from comparing as negative where char is signed. 0xE3
        // (ã) becomes 0xC3 (Ã), while 0xFF stays as it is: 32 less would be 0xDF, a different
        // letter (ß).
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
        // ISO-8859-1: à..þ to À..Þ, except the division sign.
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) c = static_cast<char>(b - 32);
    }
    return r;
}

void TabelaSped::Acrescenta(std::string_view chave, std::string linha) {
    // multimap::emplace puts an equal key after the ones already there: equal keys keep their order.
    linhas_.emplace(Dobra(chave), std::move(linha));
}

bool TabelaSped::AcrescentaUnica(std::string_view chave, std::string linha) {
    // The first row stored under a key wins; a later one is dropped even when its text differs.
    std::string k = Dobra(chave);
    if (linhas_.find(k) != linhas_.end()) return false;
    linhas_.emplace(std::move(k), std::move(linha));
    return true;
}

// The pointer leads to the stored line itself, so a change through it changes the table. Later
// insertions do not disturb it; Limpa ends its life.
std::string* TabelaSped::Procura(std::string_view chave) {
    auto it = linhas_.find(Dobra(chave));
    return it == linhas_.end() ? nullptr : &it->second;
}

TabelaSped::Linhas::const_iterator TabelaSped::APartirDe(std::string_view chave) const {
    return linhas_.lower_bound(Dobra(chave));
}

// ---- fields

std::size_t BarraSped(std::string_view linha, int n) {
    std::size_t p = std::string_view::npos;
    for (int i = 0; i < n; ++i) {
        // The first search starts at 0, each later one just past the bar found before. With n of 0
        // or less the loop does not run and npos comes back, which CampoSped turns into an empty
        // field.
        p = linha.find('|', p == std::string_view::npos ? 0 : p + 1);
        if (p == std::string_view::npos) return p;
    }
    return p;
}

std::string_view CampoSped(std::string_view linha, int n) {
    const std::size_t a = BarraSped(linha, n);
    if (a == std::string_view::npos) return {};
    // A field needs its closing bar: in "|0000|LECD|" field 2 lies between positions 5 and 10 and
    // gives LECD; without the last bar it would be empty. The result is a view into `linha` and
    // must not outlive it.
    const std::size_t b = linha.find('|', a + 1);
    if (b == std::string_view::npos) return {};
    return linha.substr(a + 1, b - a - 1);
}

std::string TrocaCampoSped(std::string_view linha, int n, std::string_view texto) {
    const std::size_t a = BarraSped(linha, n);
    if (a == std::string_view::npos) return std::string(linha);
    const std::size_t b = linha.find('|', a + 1);
    if (b == std::string_view::npos) return std::string(linha);
    std::string r(linha.substr(0, a + 1));
    r += texto;
    r += linha.substr(b);
    return r;
}

std::string TipoLinhaSped(std::string_view linha) {
    if (!linha.empty() && linha[0] == '|') return std::string(CampoSped(linha, 1));
    return std::string(linha.size() > 1 ? linha.substr(1, 4) : std::string_view{});
}

double NumeroSped(std::string_view texto) {
    std::string t(texto);
    // Amounts must come without thousands dots: "1234,56" gives 1234.56, but "1.234,56" turns into
    // "1.234.56" and reads as 1.234. Empty text gives 0.
    const std::size_t v = t.find(',');
    if (v != std::string::npos) t[v] = '.';
    return std::strtod(t.c_str(), nullptr);
}

// ---- names

std::string NormalizaNomeEscolhido(std::string r, const std::string& inicial) {
    if (r.empty() || MesmoNomeArquivo(r, inicial)) return {};
    const std::size_t p = r.find('.');
    if (p != std::string::npos) {
        if (p + 1 < r.size()) r[p + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(r[p + 1])));
        std::string fim = r.size() >= 3 ? r.substr(r.size() - 3) : r;
        for (char& c : fim) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // "dados.doc" arrives here as "dados.Doc", ends in DOC and becomes "dados.Txt".
        if (fim != "TXT") r = r.substr(0, p + 1) + "Txt";
    } else {
        r += ".Txt";
    }
    // Cut only after the extension test, which therefore looks at the end of the whole text:
    // "a.;b.txt" passes it, is cut to "a." and then loses the dot.
    if (const std::size_t q = r.find(';'); q != std::string::npos) r.resize(q);
    if (!r.empty() && r.back() == '.') r.pop_back();
    return r;
}

std::string PastaDoNome(const std::string& nome) {
    const std::size_t p = nome.find_last_of("/\\");
    if (nome.size() <= 3 || p == std::string::npos) return {};
    return nome.substr(0, p);
}

std::string EscolheArquivoTexto(Sessao& s, bool abrir, const std::string& inicial, std::string& pasta) {
    if (!s.Dialogo) return {};
    if (pasta.empty()) pasta = (s.PastaDados / ("Fonte" + Format(s.FonteAtual, "000"))).string();
    PedidoArquivo p;
    p.abrir = abrir;
    p.nomeArquivo = inicial;
    p.extensaoPadrao = "Txt";
    p.filtro = "Arquivo Texto|*.Txt";
    p.pastaInicial = pasta;
    p.titulo = "Textos do Usuário";
    p.arquivoDeveExistir = abrir;
    std::string r;
    try {
        r = NormalizaNomeEscolhido(s.Dialogo->Mostra(p), inicial);
    } catch (const std::exception&) {
        // A dialog that throws counts as cancelled.
        return {};
    }
    if (const std::string nova = PastaDoNome(r); !nova.empty()) pasta = nova;
    return r;
}

bool MesmoArquivoSped(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        // Compares the files themselves, so links and relative paths are seen through; on an error
        // the names decide below.
        const bool r = fs::equivalent(a, b, ec);
        if (!ec) return r;
    }
    // weakly_canonical accepts a path whose last part does not exist yet, as with a destination
    // still to be created.
    const fs::path ra = fs::weakly_canonical(fs::absolute(ResolveCaminho(a.string()), ec), ec);
    const fs::path rb = fs::weakly_canonical(fs::absolute(ResolveCaminho(b.string()), ec), ec);
    return MesmoNomeArquivo(ra.string(), rb.string());
}

namespace {

void Atencao(Sessao& s, const std::string& texto) {
    if (s.Mensagens) s.Mensagens->MostraTextoFixo(texto, TipoMensagem::Erro, BotoesMensagem::Ok, "ATENÇÃO");
}

}  // namespace

bool VerificaNomesArquivos(Sessao& s, JanelaSped janela, const std::vector<std::string>& caixas,
                           std::vector<std::string>& nomes) {
    const bool agrupa = janela == JanelaSped::Agrupa;
    // The last box is the destination: box 5 after four origins in the merge, box 2 after one
    // origin otherwise.
    const int n = agrupa ? 5 : 2;
    nomes.assign(static_cast<std::size_t>(n + 1), std::string());
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        const std::string t = i < static_cast<int>(caixas.size()) ? caixas[static_cast<std::size_t>(i)] : "";
        const std::string limpo = TiraEspacos(t);
        const bool falta = limpo.empty() || limpo[0] == '<';
        if (!falta) {
            // Kept as typed; the trimmed copy serves only to tell an empty box or a prompt
            // beginning with "<".
            nomes[static_cast<std::size_t>(i)] = t;
            continue;
        }
        std::string falta1;
        if (agrupa && i <= 2) falta1 = std::to_string(i) + "o. arquivo a agrupar";
        else if (i == n) falta1 = "Arquivo Destino";
        else if (!agrupa && i == 1) falta1 = "Arquivo Origem";
        if (falta1.empty()) continue;  // boxes 3 and 4 of the merge are optional
        Atencao(s, "Definir Nome do " + falta1);
        // The loop goes on, so one call tells of every missing box.
        ok = false;
    }
    const std::string& destino = nomes[static_cast<std::size_t>(n)];
    if (!destino.empty())
        for (int j = 1; j < n; ++j) {
            const std::string& origem = nomes[static_cast<std::size_t>(j)];
            if (origem.empty() || !MesmoArquivoSped(destino, origem)) continue;
            Atencao(s, "Arquivo Destino => MESMO NOME do Arquivo Origem " + std::to_string(j));
            ok = false;
            break;
        }
    return ok;
}

void MostraErroProcessoSped(Sessao& s, int numero, const std::string& descricao) {
    // A failure without a number of its own (0) is told by its words alone; one without words, by
    // what its number says.
    const std::string palavras = PalavrasDoErro(numero, descricao);
    if (s.Mensagens)
        s.Mensagens->MostraTextoFixo(numero == 0 ? palavras : "ERRO " + std::to_string(numero) + " = " + palavras,
                                     TipoMensagem::Erro, BotoesMensagem::Ok, "ERRO NO PROCESSO");
}

}  // namespace ledra::sped
