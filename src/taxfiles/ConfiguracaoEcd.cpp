/*
 * Turns a ConfiguracaoEcd into three text files of the company and back, by line position.
 * LeConfiguracoes and MontaLinhas are two halves of one layout and must change together, line for
 * line. Reading takes the settings file first and then the two lists, whose files win over the
 * settings lines for row 1. Saving builds all the lines in memory, refuses the whole save when one
 * holds a character Windows-1252 lacks, and only then writes. The refusal helpers work on plain
 * lines and serve the ECF settings too.
 */
#include "taxfiles/ConfiguracaoEcd.h"

#include <algorithm>
#include <cmath>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "taxfiles/RegrasJanelaEcd.h"

namespace ledra {

namespace {

// A number line: the number with a blank before it when not negative; readers ignore blanks.
std::string LinhaNumero(int n) { return n >= 0 ? " " + std::to_string(n) : std::to_string(n); }

// The position a number line gives, or -1 when it holds no number in [0, limite).
int LeNumero(const std::string& linha, int limite) {
    // The result -1 covers blank and out of range alike, and each caller picks its own fallback:
    // SE[0] keeps its value, SE[1] to SE[4] and PlanoReferencial go to 0. With a limit of 4, " 3"
    // gives 3 and " 4" gives -1.
    const std::string t = TiraEspacos(linha);
    if (t.empty()) return -1;
    const double v = NumeroInicial(t);
    const int n = static_cast<int>(std::lround(v));
    return (n >= 0 && n < limite) ? n : -1;
}

// A line with n bars gives n + 1 parts, so the result is never empty and pop_back on it is valid
// even for an empty line. "a|b|" gives "a", "b" and "", which is why callers whose lines end in a
// bar drop the last part.
std::vector<std::string> Divide(const std::string& linha) {
    std::vector<std::string> partes;
    std::string atual;
    for (char ch : linha) {
        if (ch == '|') {
            partes.push_back(atual);
            atual.clear();
        } else {
            atual.push_back(ch);
        }
    }
    partes.push_back(atual);  // the text after the last bar
    return partes;
}

// A box's text as a field of a line of fields joined by "|" (the lists, the municipality): one
// line, and no bar, which would move every field after it (the file writes a bar as a blank too).
std::string CampoDeLista(const std::string& t) {
    std::string r = texto::UmaLinha(t);
    std::replace(r.begin(), r.end(), '|', ' ');
    return r;
}

// Without a message service nothing is shown, and the false that GravaConfiguracoes returns is the
// only sign of the failure.
void Falhou(Sessao& sessao, const std::filesystem::path& caminho) {
    if (sessao.Mensagens)
        sessao.Mensagens->MostraMensagem(204, "Arquivo: " + caminho.string() + "\r\nNão foi possível abrí-lo...");
}

}  // namespace

// The folder is worked out again at each call from FonteAtual, so reading and saving must happen
// under the same value of it to meet the same files.
std::filesystem::path PastaEcd(const Sessao& sessao) { return PastaEmpresa(sessao, sessao.FonteAtual); }
std::filesystem::path CaminhoConfiguracaoEcd(const Sessao& sessao) { return PastaEcd(sessao) / "Magnetico787.Txt"; }
std::filesystem::path CaminhoRegistro0007(const Sessao& sessao) { return PastaEcd(sessao) / "Registro0007.Txt"; }
std::filesystem::path CaminhoRegistroI012(const Sessao& sessao) { return PastaEcd(sessao) / "RegistroI012.Txt"; }

std::string FormaCodigoMunicipio(const std::string& codigo) {
    // A code that already has its mark is 8 characters long and comes back unchanged, so the form
    // can be applied again at each reading.
    if (texto::Comprimento(codigo) == 7) return texto::Esquerda(codigo, 2) + "-" + texto::Meio(codigo, 3);
    return codigo;
}

// When the settings file cannot be read, `c` keeps what it held and the two lists are still read,
// starting from its present boxes. The steps must keep this order, because row 1 of each list is
// first taken from boxes that the settings lines may just have filled.
void LeConfiguracoes(Sessao& sessao, ConfiguracaoEcd& c) {
    const auto leitura = texto::LeArquivoTexto(CaminhoConfiguracaoEcd(sessao));
    if (leitura.ok()) {
        const auto& l = leitura.linhas;
        // Lines are counted from 1, as in the file's layout, and one past the end reads as empty.
        auto linha = [&](size_t n) -> std::string { return n >= 1 && n <= l.size() ? l[n - 1] : std::string(); };
        // Each value goes through its box's cap and check, as if typed: what the box would refuse
        // is read as empty.
        auto i030 = [&](int i, size_t n) { c.I030[static_cast<size_t>(i)] = LeCaixaEcd(sessao, CaixaEcd::I030, i, linha(n)); };
        auto j930 = [&](int i, size_t n) {
            const auto k = static_cast<size_t>(i);
            c.J930[k] = LeCaixaEcd(sessao, CaixaEcd::J930, i, linha(n));
            // The mark is set when the line held text but the check left nothing, which tells a
            // refused value from a box saved blank.
            c.J930RecusadoNaLeitura[k] = c.J930[k].empty() && !TiraEspacos(linha(n)).empty();
        };
        for (int i = 0; i <= 6; ++i) i030(i, 1 + static_cast<size_t>(i));
        for (int i = 0; i <= 9; ++i) j930(i, 8 + static_cast<size_t>(i));
        const std::string situacao = linha(18);
        c.Situacao = !TiraEspacos(situacao).empty();
        if (c.Situacao) {
            const int n = LeNumero(situacao, 5);
            if (n >= 0) c.SE[0] = n;
        }
        const std::string muni = linha(19);
        // The first bar parts the code from the name. A line without one cannot be told apart, so
        // both are cleared rather than keeping a code with the wrong name.
        const auto barra = muni.find('|');
        if (barra != std::string::npos) {
            c.CodigoMunicipio = LeCaixaEcd(sessao, CaixaEcd::Municipio, 0, FormaCodigoMunicipio(muni.substr(0, barra)));
            c.NomeMunicipio = muni.substr(barra + 1);
        } else {
            c.CodigoMunicipio.clear();
            c.NomeMunicipio.clear();
        }
        for (int i = 0; i <= 3; ++i)
            c.I012[static_cast<size_t>(i)] = LeCaixaEcd(sessao, CaixaEcd::I012, i, linha(20 + static_cast<size_t>(i)));
        c.Contas.clear();
        const std::string contas = linha(24);
        // An empty list is saved as one blank, which this test takes as no items. A list of one
        // empty item is saved as "|" and comes back as that one item.
        if (!TiraEspacos(contas).empty()) {
            auto partes = Divide(contas);
            partes.pop_back();  // the text after the last bar is not an item
            c.Contas = partes;
        }
        for (int i = 7; i <= 9; ++i) i030(i, 18 + static_cast<size_t>(i));
        static constexpr int kTamanhos[] = {4, 2, 2, 2};
        for (int i = 1; i <= 4; ++i) {
            const int n = LeNumero(linha(27 + static_cast<size_t>(i)), kTamanhos[i - 1]);
            c.SE[static_cast<size_t>(i)] = n >= 0 ? n : 0;
        }
        c.Hash = LeCaixaEcd(sessao, CaixaEcd::Hash, 0, linha(32));
        c.Consolidadas = LeNumero(linha(33), 2) == 1;
        for (int i = 10; i <= 19; ++i) j930(i, 24 + static_cast<size_t>(i));
        c.Responsavel1 = LeNumero(linha(44), 2) == 1;
        c.Responsavel2 = LeNumero(linha(45), 2) == 1;
        const int pcr = LeNumero(linha(46), 10);
        c.PlanoReferencial = pcr >= 0 ? pcr : 0;
        for (int i = 20; i <= 32; ++i) j930(i, 27 + static_cast<size_t>(i));
    }

    // The 0007 list: row 1 from the boxes, then the file's rows (lines without "|" passed over).
    c.Registros0007.assign(1, {c.I030[5], c.I030[6]});
    const auto r0007 = texto::LeArquivoTexto(CaminhoRegistro0007(sessao));
    if (r0007.ok()) {
        std::vector<std::array<std::string, 2>> linhas;
        for (const auto& l : r0007.linhas) {
            if (static_cast<int>(linhas.size()) >= kMaxLinhasListaEcd) break;
            const auto barra = l.find('|');
            if (barra == std::string::npos) continue;
            linhas.push_back({LeCaixaEcd(sessao, CaixaEcd::I030, 5, l.substr(0, barra)),
                              LeCaixaEcd(sessao, CaixaEcd::I030, 6, l.substr(barra + 1))});
        }
        // A file with no usable row leaves the row made from the boxes, so the list has at least
        // one row and index 0 below is valid.
        if (!linhas.empty()) c.Registros0007 = linhas;
    }
    // Row 1 goes back to the boxes because the list file may have replaced it; otherwise the boxes
    // and the list would disagree.
    c.I030[5] = c.Registros0007[0][0];
    c.I030[6] = c.Registros0007[0][1];

    // The I012 list: a line without "|" still takes a row.
    c.LivrosI012.assign(1, c.I012);
    const auto ri012 = texto::LeArquivoTexto(CaminhoRegistroI012(sessao));
    if (ri012.ok()) {
        std::vector<std::array<std::string, 4>> linhas;
        for (const auto& l : ri012.linhas) {
            if (static_cast<int>(linhas.size()) >= kMaxLinhasListaEcd) break;
            std::array<std::string, 4> row{};
            auto partes = Divide(l);
            // Each field ends in a bar, so the last part is no field. A line without a bar loses
            // its only part here and becomes a row of four empty fields; parts past the fourth are
            // ignored.
            partes.pop_back();
            for (size_t i = 0; i < partes.size() && i < 4; ++i)
                row[i] = LeCaixaEcd(sessao, CaixaEcd::I012, static_cast<int>(i), partes[i]);
            linhas.push_back(row);
        }
        if (!linhas.empty()) c.LivrosI012 = linhas;
    }
    c.I012 = c.LivrosI012[0];
}

namespace {

// The lines of the three files: the settings, the 0007 list and the I012 list (the lists hold
// their rows only when they have more than one).
struct ArquivosEcd {
    std::vector<std::string> configuracoes, registros0007, livrosI012;
};

ArquivosEcd MontaLinhas(const ConfiguracaoEcd& c) {
    ArquivosEcd r;
    std::vector<std::string>& l = r.configuracoes;
    l.reserve(59);
    // Row 1 of each list is what its boxes hold.
    std::array<std::string, 10> i030 = c.I030;
    // The list wins over the boxes for these two lines, on a copy, so that the settings file and
    // row 1 of the list file cannot differ after a save.
    if (!c.Registros0007.empty()) {
        i030[5] = c.Registros0007[0][0];
        i030[6] = c.Registros0007[0][1];
    }
    const std::array<std::string, 4> i012 = c.LivrosI012.empty() ? c.I012 : c.LivrosI012[0];
    for (int i = 0; i <= 6; ++i) l.push_back(i030[static_cast<size_t>(i)]);
    for (int i = 0; i <= 9; ++i) l.push_back(c.J930[static_cast<size_t>(i)]);
    l.push_back(c.Situacao ? std::to_string(c.SE[0]) : std::string());
    l.push_back(CampoDeLista(c.CodigoMunicipio) + "|" + CampoDeLista(c.NomeMunicipio));
    for (const auto& t : i012) l.push_back(t);
    std::string contas;
    for (const auto& t : c.Contas) contas += CampoDeLista(t) + "|";
    l.push_back(contas.empty() ? " " : contas);
    for (int i = 7; i <= 9; ++i) l.push_back(i030[static_cast<size_t>(i)]);
    for (int i = 1; i <= 4; ++i) l.push_back(LinhaNumero(c.SE[static_cast<size_t>(i)]));
    l.push_back(c.Hash);
    l.push_back(c.Consolidadas ? "1" : "0");
    for (int i = 10; i <= 19; ++i) l.push_back(c.J930[static_cast<size_t>(i)]);
    l.push_back(c.Responsavel1 ? "1" : "0");
    l.push_back(c.Responsavel2 ? "1" : "0");
    l.push_back(LinhaNumero(c.PlanoReferencial));
    for (int i = 20; i <= 32; ++i) l.push_back(c.J930[static_cast<size_t>(i)]);
    // one value a line, whatever was typed or pasted into a box
    for (auto& linha : l) linha = texto::UmaLinha(linha);
    // All rows are written, row 1 included, since on reading the list file replaces the whole list
    // and not just the rows after the first.
    if (c.Registros0007.size() >= 2)
        for (const auto& x : c.Registros0007) r.registros0007.push_back(CampoDeLista(x[0]) + "|" + CampoDeLista(x[1]));
    if (c.LivrosI012.size() >= 2)
        for (const auto& x : c.LivrosI012) {
            std::string linha;
            for (const auto& campo : x) linha += CampoDeLista(campo) + "|";
            r.livrosI012.push_back(linha);
        }
    return r;
}

}  // namespace

std::vector<std::string> TextosForaDaConfiguracao(const std::vector<std::string>& linhas) {
    std::vector<std::string> fora;
    for (const std::string& linha : linhas)
        for (const std::string& campo : Divide(linha)) {
            // The test runs on the field as it stands, while the duplicates are compared after
            // trimming: " x" and "x" holding the same bad character are named once. The order is
            // that of first appearance.
            const bool cabe = texto::ForaDoWindows1252(campo).empty();
            const std::string t = TiraEspacos(campo);
            if (!cabe && std::find(fora.begin(), fora.end(), t) == fora.end()) fora.push_back(t);
        }
    return fora;
}

bool RecusaTextosForaDaConfiguracao(Sessao& sessao, const std::vector<std::string>& fora) {
    if (fora.empty()) return false;
    if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(kMensagemForaDaConfiguracao, JuntaLinhas(fora));
    return true;
}

namespace {

std::vector<std::string> TextosForaDosArquivos(const ArquivosEcd& l) {
    std::vector<std::string> todas = l.configuracoes;
    todas.insert(todas.end(), l.registros0007.begin(), l.registros0007.end());
    todas.insert(todas.end(), l.livrosI012.begin(), l.livrosI012.end());
    return TextosForaDaConfiguracao(todas);
}

}  // namespace

std::vector<std::string> TextosForaDaConfiguracaoEcd(const ConfiguracaoEcd& c) {
    return TextosForaDosArquivos(MontaLinhas(c));
}

// The settings file goes first, and its failure returns before either list file is touched, so the
// old lists stay beside the old settings.
bool GravaConfiguracoes(Sessao& sessao, const ConfiguracaoEcd& c) {
    const ArquivosEcd l = MontaLinhas(c);
    // Nothing is written that the files would hold as "?": the person types it again.
    if (RecusaTextosForaDaConfiguracao(sessao, TextosForaDosArquivos(l))) return false;
    bool ok = true;
    const auto caminho = CaminhoConfiguracaoEcd(sessao);
    std::error_code e;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // tells it.
    std::filesystem::create_directories(caminho.parent_path(), e);
    if (!texto::GravaArquivoTexto(caminho, l.configuracoes)) {
        Falhou(sessao, caminho);
        return false;
    }
    const auto c0007 = CaminhoRegistro0007(sessao);
    // A list cut to one row must lose its file. Left in place, say with 3 old rows, it would win
    // over the settings lines at the next reading and bring those rows back.
    if (l.registros0007.empty()) {
        std::filesystem::remove(c0007, e);
    } else if (!texto::GravaArquivoTexto(c0007, l.registros0007)) {
        Falhou(sessao, c0007);
        ok = false;
    }
    const auto ci012 = CaminhoRegistroI012(sessao);
    if (l.livrosI012.empty()) {
        std::filesystem::remove(ci012, e);
    } else if (!texto::GravaArquivoTexto(ci012, l.livrosI012)) {
        Falhou(sessao, ci012);
        ok = false;
    }
    return ok;
}

}  // namespace ledra
