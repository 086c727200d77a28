/*
 * Checks the bytes of a generated SPED file (ECD or FCONT, ECF, MANAD) and answers its problems as
 * "linha N: text", with an empty list when none was found. The three Valida functions share one
 * path: the bytes are cut at CR LF, each line is split into fields, and count and kinds are
 * compared with a table of layouts. A form error ends the run there, because the later steps index
 * fields and cut dates without testing them again. Next come block order, closing counts and block
 * 9, and then the accounting itself, held in signed cents: balances against entries in the ECD and
 * the MANAD, the K155 sums in the ECF.
 */
#include "taxfiles/ValidadorSped.h"

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace ledra::teste {

namespace {

// Field kinds: T text, D date (may be empty), d date (required), V amount, N digits (may be
// empty), I "D"/"C" indicator, X anything.
struct Leiaute {
    // Counts are one more than the kinds when `tipos` is complete: I155 has 9 fields and the 8
    // kinds "TTVIVVVI".
    int campos;        // fields, the record's own code included
    // Kind k-1 belongs to f[k], which messages call field k+1. In I155, tipos[2] is the V of f[3],
    // reported as "campo 4".
    std::string tipos;  // kinds of fields 2.. (shorter: the rest are T)
};

// Starts from the records whose shape is the same in every layout and then adds the ones that vary
// with `ramo`. A record left out of the map is reported as unknown, so a new record has to be
// entered here before a file may carry it.
std::map<std::string, Leiaute> Tabela(RamoEcd ramo) {
    // The three flags nest: the derived FCONT is also an FCONT, and both count as up to 2012, so
    // they take the short forms of I030, J100, J930 and J932.
    const bool derivado = ramo == RamoEcd::FcontDerivado;
    const bool fcont = ramo == RamoEcd::FCONT || derivado;
    const bool ate2012 = ramo == RamoEcd::Ate2012 || fcont;
    std::map<std::string, Leiaute> t{
        {"0001", {2, "N"}},     {"0007", {3, "TT"}},       {"0035", {3, "TT"}},
        {"0150", {13, "NTTNNNTTTNTN"}},                     {"0180", {4, "NDD"}},
        {"0990", {2, "N"}},     {"I001", {2, "N"}},        {"I010", {3, "TT"}},
        {"I012", {5, "TTTT"}},  {"I015", {2, "T"}},        {"I050", {8, "dNTNTTT"}},
        {"I051", {4, "NTT"}},   {"I052", {3, "TT"}},       {"I100", {4, "dTT"}},
        {"I150", {3, "dd"}},    {"I155", {9, "TTVIVVVI"}}, {"I200", {6, "TdVTD"}},
        {"I250", {9, "TTVITTTN"}},                          {"I300", {2, "d"}},
        {"I310", {5, "TTVV"}},  {"I350", {2, "d"}},        {"I355", {5, "TTVI"}},
        {"I990", {2, "N"}},     {"J001", {2, "N"}},        {"J005", {5, "ddNT"}},
        {"J150", {10, "TTNTTVIXT"}},                        {"J900", {8, "TTTTNdd"}},
        {"J935", {4, "TTT"}},   {"J990", {2, "N"}},        {"9001", {2, "N"}},
        {"9900", {3, "TN"}},    {"9990", {2, "N"}},        {"9999", {2, "N"}},
    };
    switch (ramo) {
        case RamoEcd::Ate2012: case RamoEcd::FCONT: t["0000"] = {11, "TddTNTTNTN"}; break;
        case RamoEcd::FcontDerivado:
            t["0000"] = {12, "TddTNTTNTNN"};
            t["M001"] = {2, "N"};
            t["M020"] = {11, "NNTTTTTNTN"};
            t["M025"] = {8, "TTTVIVI"};
            t["M030"] = {4, "TVI"};
            t["M990"] = {2, "N"};
            // The derived FCONT ends in block M and has no block 9; with these kinds erased, a
            // 9xxx line in it is an unknown record.
            for (const char* r : {"9001", "9900", "9990", "9999"}) t.erase(r);
            break;
        case RamoEcd::Ano2013: t["0000"] = {16, "TddTNTTNTNNNNTN"}; break;
        case RamoEcd::Ano2014: t["0000"] = {18, "TddTNTTNTNNNNTNNT"}; break;
        case RamoEcd::Desde2015: t["0000"] = {20, "TddTNTTNTNNNNTNNTTT"}; break;
    }
    // Field 5 (f[4]) is X because it is compared with the file's line total later. Field 12
    // (f[11]), a date that may be empty, exists from the 2013 layout on and is read as the closing
    // date of the year.
    if (ate2012) t["I030"] = {11, "TTTXTTNDDT"};
    else if (ramo == RamoEcd::Ano2013) t["I030"] = {14, "TTTXTTNDDTDTT"};
    else t["I030"] = {12, "TTTXTTNDDTD"};
    t["J100"] = ate2012 ? Leiaute{7, "TTNTTT"} : Leiaute{12, "TTNTTTVIVIT"};
    t["J930"] = ate2012 ? Leiaute{7, "TTTTTT"} : Leiaute{12, "TTTTTTTTTTT"};
    t["J932"] = ate2012 ? Leiaute{6, "TTTTT"} : Leiaute{11, "TTTTTTTTTT"};
    return t;
}

// Empty answers false, so kinds that allow an empty field must test for it themselves, and an
// amount such as ",50" fails for want of an integer part.
bool Digitos(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads DDMMYYYY. Size and digits are tested first, so the cuts below stay inside the text.
bool DataValida(const std::string& s) {
    if (s.size() != 8 || !Digitos(s)) return false;
    const int d = std::atoi(s.substr(0, 2).c_str()), m = std::atoi(s.substr(2, 2).c_str()),
              a = std::atoi(s.substr(4).c_str());
    if (m < 1 || m > 12 || d < 1 || a < 1900) return false;
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = dias[m - 1];
    // The Gregorian leap rule: 29022024 passes, 29022023 fails because the maximum stays 28, and
    // 29021900 fails as a century not divisible by 400.
    if (m == 2 && ((a % 4 == 0 && a % 100 != 0) || a % 400 == 0)) max = 29;
    return d <= max;
}

// An amount in cents; false when it is not digits with at most one comma.
bool Centavos(const std::string& s, long long& c) {
    if (s.empty()) return false;
    const auto v = s.find(',');
    if (v != std::string::npos && s.find(',', v + 1) != std::string::npos) return false;
    std::string inteiro = v == std::string::npos ? s : s.substr(0, v);
    std::string frac = v == std::string::npos ? "" : s.substr(v + 1);
    // Refuses more than two decimals, so nothing is rounded. An empty fraction passes: "10," is
    // 1000 cents.
    if (!Digitos(inteiro) || (!frac.empty() && !Digitos(frac)) || frac.size() > 2) return false;
    while (frac.size() < 2) frac.push_back('0');
    // The fraction has been padded to two digits by now: "1234,5" gives 1234 * 100 + 50 = 123450.
    // `c` is written only on success, so a caller's zero survives a refusal.
    c = std::atoll(inteiro.c_str()) * 100 + std::atoll(frac.c_str());
    return true;
}

// Debits count as positive and credits as negative, so a balance moves by plus debits minus
// credits and a complete set of balances adds up to zero.
long long Sinal(long long v, const std::string& ind) { return ind == "C" ? -v : v; }

// Keeps the position in the file next to the fields, since later checks walk the lines again and
// still have to name the right one.
struct Linha {
    int numero;
    std::vector<std::string> f;  // f[0] the record code
};

// The lines of a file, each ended by CR LF (without it); a last line without CR LF is an error.
template <class Erro>
std::vector<std::string> LinhasCrLf(const std::string& bytes, Erro&& erro) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t fim = bytes.find("\r\n", i);
        // The unfinished tail is reported under the next line number and left out of the result.
        // Empty input gives no line and no error here; the callers notice it by the missing 0000.
        if (fim == std::string::npos) {
            erro(static_cast<int>(r.size()) + 1, "sem CR LF no fim");
            break;
        }
        r.push_back(bytes.substr(i, fim - i));
        i = fim + 2;
    }
    return r;
}

// The fields of the line between the positions de and ate (exclusive), split at each "|".
Linha Divide(int numero, const std::string& l, size_t de, size_t ate) {
    // The caller chooses the range: ECD and ECF lines leave out the bars at both ends, MANAD lines
    // are taken whole. `ate` must not pass the end of the line.
    Linha x;
    x.numero = numero;
    std::string atual;
    for (size_t k = de; k < ate; ++k) {
        if (l[k] == '|') {
            x.f.push_back(atual);
            atual.clear();
        } else {
            atual.push_back(l[k]);
        }
    }
    // The last field has no bar after it inside the range, so it is added here. This also means
    // f[0] exists even for an empty range, where it is an empty text.
    x.f.push_back(atual);
    return x;
}

// An amount that may carry a "-".
bool CentavosComSinal(const std::string& v, long long& c) {
    // Only one leading "-" is taken off; "--5" fails because the rest, "-5", is not digits.
    // "-0,01" gives -1.
    if (!v.empty() && v[0] == '-') {
        if (!Centavos(v.substr(1), c)) return false;
        c = -c;
        return true;
    }
    return Centavos(v, c);
}

// A field of the kind: d date, D date or empty, V amount, S amount with a sign, N digits or
// empty, I "D"/"C", M month MMYYYY, E entry kind "E"/"N"; any other kind takes anything.
bool CampoValido(char tipo, const std::string& v) {
    long long c = 0;
    switch (tipo) {
        case 'd': return DataValida(v);
        case 'D': return v.empty() || DataValida(v);
        case 'V': return Centavos(v, c);
        case 'S': return CentavosComSinal(v, c) && v.find(',') == v.size() - 3;
        case 'N': return v.empty() || Digitos(v);
        case 'I': return v == "D" || v == "C";
        // A month is tested as its first day: "022024" becomes "01022024". The size test keeps
        // longer or shorter texts from forming a date by accident.
        case 'M': return v.size() == 6 && DataValida("01" + v);
        case 'E': return v == "E" || v == "N";
        default: return true;
    }
}

// Block 9 against the lines: one 9900 line per kind present, with the kind's count in `contagem`,
// and none for a kind absent; 9990 = the lines of block 9; 9999 = `total`.
template <class Erro>
void ConfereBloco9(const std::vector<Linha>& linhas, const std::map<std::string, long long>& contagem, long long total,
                   Erro&& erro) {
    // Counts the whole block, the 9001, 9900, 9990 and 9999 lines included, as 9990 must declare
    // it.
    long long bloco9 = 0;
    for (const auto& l : linhas)
        if (l.f[0][0] == '9') ++bloco9;
    std::map<std::string, long long> declarados;
    for (const auto& l : linhas) {
        if (l.f[0] == "9900") {
            // A repeated kind is reported once per repetition, and the later quantity replaces the
            // earlier one for the comparison below.
            if (declarados.count(l.f[1])) erro(l.numero, "9900 repetido para " + l.f[1]);
            declarados[l.f[1]] = std::atoll(l.f[2].c_str());
        }
        if (l.f[0] == "9990" && std::atoll(l.f[1].c_str()) != bloco9) erro(l.numero, "9990 com total errado");
        if (l.f[0] == "9999" && std::atoll(l.f[1].c_str()) != total) erro(l.numero, "9999 com total errado");
    }
    // The block's own kinds are in `contagem` too, so 9900 needs a 9900 line for itself. Errors
    // found in these two loops belong to no single line and carry the number 0.
    for (const auto& [r, q] : contagem) {
        auto it = declarados.find(r);
        if (it == declarados.end()) erro(0, "sem 9900 para " + r);
        else if (it->second != q) erro(0, "9900 de " + r + " com " + std::to_string(it->second) + ", há " + std::to_string(q));
    }
    for (const auto& [r, q] : declarados)
        if (!contagem.count(r)) erro(0, "9900 de registro ausente " + r);
}

}  // namespace

// `fcont` wins over the year. FcontDerivado is not among the answers, so a caller that wants that
// layout must name it.
RamoEcd RamoDoAno(int ano, bool fcont) {
    if (fcont || ano <= 2012) return fcont ? RamoEcd::FCONT : RamoEcd::Ate2012;
    if (ano == 2013) return RamoEcd::Ano2013;
    if (ano == 2014) return RamoEcd::Ano2014;
    return RamoEcd::Desde2015;
}

// Runs in stages: form, structure, references with arithmetic, then the rules of the result
// closing and the identification. Only the form stage stops the run; the others add to the same
// list.
std::vector<std::string> ValidaEcd(const std::string& bytes, RamoEcd ramo) {
    std::vector<std::string> erros;
    auto erro = [&](int n, const std::string& t) {
        // The list stops growing at 200, so one mistake repeated on thousands of lines keeps the
        // answer readable; the checks still run to the end.
        if (erros.size() < 200) erros.push_back("linha " + std::to_string(n) + ": " + t);
    };
    const auto tabela = Tabela(ramo);
    const bool derivado = ramo == RamoEcd::FcontDerivado;

    // ---- form
    std::vector<Linha> linhas;
    int n = 0;
    for (const std::string& l : LinhasCrLf(bytes, erro)) {
        ++n;
        // The byte must be unsigned: where char is signed, an accented letter such as 0xE9 would
        // be negative and be taken for a control character by the test below 32.
        for (unsigned char c : l) {
            // ISO-8859-1 has only control codes in this range, while Windows-1252 puts curly
            // quotes and the euro sign there, so this catches text written in the wrong code page.
            if (c >= 0x80 && c <= 0x9F) erro(n, "byte fora do ISO-8859-1 imprimível");
            if (c < 32 || c == 127) erro(n, "caractere de controle");
        }
        // The size test matters for a line made of a single "|": it would pass as both first and
        // last character and give Divide a range that ends before it starts.
        if (l.size() < 2 || l.front() != '|' || l.back() != '|') {
            erro(n, "linha sem barras nas pontas");
            continue;
        }
        linhas.push_back(Divide(n, l, 1, l.size() - 1));
    }
    for (const auto& l : linhas) {
        auto it = tabela.find(l.f[0]);
        if (it == tabela.end()) {
            erro(l.numero, "registro desconhecido " + l.f[0]);
            continue;
        }
        // An exact count is required. A bar inside a text shows up here as one field too many.
        if (static_cast<int>(l.f.size()) != it->second.campos) {
            erro(l.numero, l.f[0] + " com " + std::to_string(l.f.size()) + " campos, esperados " +
                               std::to_string(it->second.campos));
            continue;
        }
        for (size_t k = 1; k < l.f.size(); ++k) {
            const char tipo = k - 1 < it->second.tipos.size() ? it->second.tipos[k - 1] : 'T';
            const std::string& v = l.f[k];
            if (!CampoValido(tipo, v)) erro(l.numero, l.f[0] + " campo " + std::to_string(k + 1) + " inválido: " + v);
            // The limit applies to kind T alone, so an X field may be longer, and f[7] of I250 is
            // exempt. The size is in bytes, which in ISO-8859-1 equals characters.
            if (tipo == 'T' && v.size() > 255 && !(l.f[0] == "I250" && k == 7))
                erro(l.numero, l.f[0] + " campo " + std::to_string(k + 1) + " com mais de 255 caracteres");
        }
    }
    // Everything below relies on this return: field counts match the table and required dates are
    // real, so indexing f[] and substr on the dates are in range.
    if (!erros.empty()) return erros;

    // ---- structure
    std::map<std::string, long long> contagem;
    std::map<char, long long> porBloco;
    // The position of a letter is the rank of its block. Ranks may be skipped but not go back, and
    // `bloco` stays at the highest reached, so each line of a misplaced block is reported.
    const std::string ordem = derivado ? "0IJM" : "0IJ9";
    size_t bloco = 0;
    std::string anterior;
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        contagem[r]++;
        porBloco[r[0]]++;
        const auto b = ordem.find(r[0]);
        if (b == std::string::npos || b < bloco) erro(l.numero, "bloco fora de ordem: " + r);
        else if (b > bloco) {
            if (anterior.substr(1) != "990" && anterior != "") erro(l.numero, "bloco anterior sem fechamento");
            bloco = b;
            const std::string abre = r[0] == '0' ? "0000" : std::string(1, r[0]) + "001";
            if (r != abre) erro(l.numero, "bloco aberto por " + r);
        }
        // A child line must directly follow its parent or a sibling, which is why each list also
        // holds the child itself. The first name in the list is the one shown in the message.
        auto pede = [&](const std::string& filho, std::initializer_list<const char*> pais) {
            if (r != filho) return;
            for (const char* p : pais)
                if (anterior == p) return;
            erro(l.numero, filho + " fora de " + *pais.begin());
        };
        pede("I155", {"I150", "I155"});
        pede("I250", {"I200", "I250"});
        pede("I310", {"I300", "I310"});
        pede("I355", {"I350", "I355"});
        // The running count is already complete on the closing line, which counts itself: a block
        // of just I001 and I990 must declare 2. Block 9 is left to ConfereBloco9.
        if (r.substr(1) == "990" && r[0] != '9') {
            if (std::atoll(l.f[1].c_str()) != porBloco[r[0]]) erro(l.numero, r + " com total errado");
        }
        // Must stay after the checks above, which need the code of the line before.
        anterior = r;
    }
    if (linhas.empty() || linhas.front().f[0] != "0000") erro(1, "arquivo sem 0000");
    long long total = static_cast<long long>(linhas.size());
    if (derivado) {
        // I030 and J900 count the lines before block M; the file ends with M990.
        total = 0;
        for (const auto& l : linhas)
            if (l.f[0][0] != 'M') ++total;
        if (linhas.empty() || linhas.back().f[0] != "M990") erro(0, "FCONT sem M990 no fim");
        if (!linhas.empty() && linhas.front().f[1] != "LALU") erro(1, "0000 sem LALU");
    }
    for (const auto& l : linhas) {
        // The total is known only after the whole file has been walked, so these two records are
        // checked in a pass of their own.
        if (l.f[0] == "I030" && std::atoll(l.f[4].c_str()) != total) erro(l.numero, "I030 com total errado");
        if (l.f[0] == "J900" && std::atoll(l.f[5].c_str()) != total) erro(l.numero, "J900 com total errado");
    }
    if (!derivado) ConfereBloco9(linhas, contagem, total, erro);

    // ---- references and arithmetic
    struct ContaI050 {
        std::string tipo, natureza, pai;
        int nivel = 0;
    };
    std::map<std::string, ContaI050> plano;
    std::set<std::string> centros;
    std::string livro;
    int mesIni = 0, mesFim = 0;
    // A complete pass collects the chart, the centres, the book type and the months before
    // anything is looked up, so the result does not depend on which line comes first.
    for (const auto& l : linhas) {
        if (l.f[0] == "0000") {
            mesIni = std::atoi(l.f[2].substr(2, 2).c_str());
            mesFim = std::atoi(l.f[3].substr(2, 2).c_str());
        }
        if (l.f[0] == "I010") livro = l.f[1];
        // The initializer follows the order of the struct, not of the record: f[3] is the type and
        // f[2] the nature. Swapping them would still compile, as both are texts.
        if (l.f[0] == "I050") plano[l.f[5]] = {l.f[3], l.f[2], l.f[6], std::atoi(l.f[4].c_str())};
        if (l.f[0] == "I100") centros.insert(l.f[2]);
    }
    for (const auto& [conta, c] : plano) {
        if (c.pai.empty()) continue;
        auto p = plano.find(c.pai);
        // A superior must exist and be of type "S". The nature has to match from level 3 down
        // only; a level 2 account may differ from its level 1.
        if (p == plano.end() || p->second.tipo != "S") erro(0, "I050 " + conta + " sem conta superior sintética");
        else if (c.nivel >= 3 && p->second.natureza != c.natureza) erro(0, "I050 " + conta + " de natureza diferente da superior");
    }
    // Balances and entries may name only accounts of type "A". An empty centre is accepted; a
    // filled one must be in I100.
    auto analitica = [&](int num, const std::string& conta, const std::string& centro) {
        auto p = plano.find(conta);
        if (p == plano.end() || p->second.tipo != "A") erro(num, "conta " + conta + " fora do I050 como analítica");
        if (!centro.empty() && !centros.count(centro)) erro(num, "centro " + centro + " fora do I100");
    };
    // (account, centre, month) -> I155 debits/credits and item sums
    std::map<std::tuple<std::string, std::string, int>, std::pair<long long, long long>> saldo, itens;
    std::map<int, int> i150, i155DoMes;
    std::map<int, std::pair<long long, long long>> somaMes;  // openings, closings
    // Running state: I150, I200 and I300 set it, and the lines under them (I155, I250, I310) use
    // it as part of their key.
    int mes = 0;
    std::map<int, int> periodos;  // FCONT: first month -> last month of each period
    long long valorI200 = 0, debI200 = 0, credI200 = 0;
    int linhaI200 = 0;
    // The parts of an entry are known only once its I250 lines have ended, so the check waits for
    // the next other record. An I200 of 150000 passes with debits of 150000 and credits of 100000
    // + 50000. `linhaI200` at 0 means no entry is open.
    auto fechaI200 = [&]() {
        if (!linhaI200) return;
        if (valorI200 != debI200 || valorI200 != credI200)
            erro(linhaI200, "I200 diferente das partidas: " + std::to_string(valorI200) + " D " + std::to_string(debI200) +
                                " C " + std::to_string(credI200));
        linhaI200 = 0;
    };
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        if (r != "I250") fechaI200();
        long long a = 0, b = 0, c = 0, d = 0;
        if (r == "I150") {
            mes = std::atoi(l.f[1].substr(2, 2).c_str());
            // The post-increment answers the count before this line, so the first I150 of a month
            // sees 0 and a second one is reported.
            if (i150[mes]++) erro(l.numero, "I150 repetido");
            if (derivado) periodos[mes] = std::atoi(l.f[2].substr(2, 2).c_str());
        } else if (r == "I155") {
            analitica(l.numero, l.f[1], l.f[2]);
            // The answers of Centavos are ignored because the form stage has already accepted
            // these fields as amounts.
            Centavos(l.f[3], a);
            Centavos(l.f[5], b);
            Centavos(l.f[6], c);
            Centavos(l.f[7], d);
            const long long abertura = Sinal(a, l.f[4]), fechamento = Sinal(d, l.f[8]);
            // For example, an opening of 1.000,00 C with debits of 200,00 and credits of 500,00
            // must close at 1.300,00 C: -100000 + 20000 - 50000 = -130000.
            if (abertura + b - c != fechamento) erro(l.numero, "I155 não fecha");
            saldo[{l.f[1], l.f[2], mes}] = {b, c};
            i155DoMes[mes]++;
            somaMes[mes].first += abertura;
            somaMes[mes].second += fechamento;
        } else if (r == "I200") {
            Centavos(l.f[3], valorI200);
            debI200 = credI200 = 0;
            linhaI200 = l.numero;
            mes = std::atoi(l.f[2].substr(2, 2).c_str());
            // In the derived FCONT an I150 may span several months, and its I155 are keyed by the
            // first. With a period from 1 to 3, an entry of February is moved to month 1 so that
            // both sides meet. For the other layouts `periodos` is empty and the month stays.
            for (const auto& [inicio, fim] : periodos)
                if (mes >= inicio && mes <= fim) mes = inicio;
        } else if (r == "I250") {
            analitica(l.numero, l.f[1], l.f[2]);
            Centavos(l.f[3], a);
            auto& s = itens[{l.f[1], l.f[2], mes}];
            if (l.f[4] == "D") {
                debI200 += a;
                s.first += a;
            } else {
                credI200 += a;
                s.second += a;
            }
        } else if (r == "I300") {
            mes = std::atoi(l.f[1].substr(2, 2).c_str());
        } else if (r == "I310") {
            analitica(l.numero, l.f[1], l.f[2]);
            Centavos(l.f[3], a);
            Centavos(l.f[4], b);
            // An I310 carries both columns of the day, so it adds to both sides, and the days of a
            // month accumulate under one key.
            auto& s = itens[{l.f[1], l.f[2], mes}];
            s.first += a;
            s.second += b;
        } else if (r == "I355") {
            analitica(l.numero, l.f[1], l.f[2]);
            auto p = plano.find(l.f[1]);
            // An account missing from the chart is left out here because `analitica` has just
            // reported it.
            if (p != plano.end() && p->second.natureza != "04") erro(l.numero, "I355 de conta sem natureza 04");
        }
    }
    // Closes an entry whose I250 is the last line of the file, where no other record came to
    // trigger the check.
    fechaI200();
    // Without entries in the file there is nothing to compare; running this anyway would report
    // each balance that has movement.
    if (contagem.count("I200") || contagem.count("I300")) {
        for (const auto& [k, v] : saldo) {
            auto it = itens.find(k);
            // A balance without entries is compared with 0/0, so an account that only carries its
            // opening forward passes.
            const std::pair<long long, long long> soma = it == itens.end() ? std::pair<long long, long long>{0, 0} : it->second;
            if (soma != v)
                erro(0, "I155 de " + std::get<0>(k) + " " + std::get<1>(k) + " mês " + std::to_string(std::get<2>(k)) +
                            " difere das partidas (" + std::to_string(v.first) + "/" + std::to_string(v.second) + " contra " +
                            std::to_string(soma.first) + "/" + std::to_string(soma.second) + ")");
        }
        // The opposite direction: movement that no balance shows. Entries adding up to zero on
        // both sides need no I155. In the derived FCONT accounts of nature 04 are excused; testing
        // count first keeps plano[] from inserting an unknown account.
        for (const auto& [k, v] : itens)
            if (derivado && plano.count(std::get<0>(k)) && plano[std::get<0>(k)].natureza == "04") continue;
            else if (!saldo.count(k) && (v.first || v.second))
                erro(0, "partidas sem I155: " + std::get<0>(k) + " " + std::get<1>(k) + " mês " + std::to_string(std::get<2>(k)));
    }
    // Wants an I150 and at least one I155 for each month between the two dates of 0000. The
    // derived FCONT is left out because one I150 may cover several months there.
    for (int m = mesIni; m <= mesFim && mesIni > 0 && !derivado; ++m) {
        if (i150[m] == 0) erro(0, "mês " + std::to_string(m) + " sem I150");  // a repeated one is reported above
        else if (!i155DoMes[m]) erro(0, "mês " + std::to_string(m) + " sem I155");
        // With debits positive and credits negative, the openings of a month must cancel out, and
        // so must its closings. Only books "G" and "R" are held to this.
        if ((livro == "G" || livro == "R") && (somaMes[m].first != 0 || somaMes[m].second != 0))
            erro(0, "saldos do mês " + std::to_string(m) + " não somam zero");
    }

    // ---- the result closing, the forms and the sizes of the identification fields
    auto digitos = [](const std::string& v, size_t n) {
        return v.size() == n && v.find_first_not_of("0123456789") == std::string::npos;
    };
    // Turns DDMMYYYY into YYYYMMDD so that comparing texts compares dates: "31012024" sorts after
    // "01122024" as written, but "20240131" comes before "20241201". A text of another size comes
    // back unchanged.
    auto ordinal = [](const std::string& d) { return d.size() == 8 ? d.substr(4) + d.substr(2, 2) + d.substr(0, 2) : d; };
    std::set<std::string> datasI350, datasE;
    std::string inicio, fim, encerramento;
    // Stays at -1 when the layout has no such field, which switches off the type checks at the
    // end; an empty field reads as 0 and does not.
    int tipoEcd = -1;
    std::string codScp, identMF;
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        if (r == "0000") {
            inicio = l.f[2];
            fim = l.f[3];
            if (!l.f[8].empty() && !digitos(l.f[8], 7)) erro(l.numero, "0000 com COD_MUN fora de 7 dígitos");
            // The sizes stand for the layouts: 18 fields from 2014 on, 20 from 2015 on. Shorter
            // 0000 records lack these positions and must not be indexed there.
            if (l.f.size() >= 18) {
                tipoEcd = std::atoi(l.f[16].c_str());
                codScp = l.f[17];
            }
            if (l.f.size() >= 20) {
                identMF = l.f[18];
                if (identMF != "S" && identMF != "N") erro(l.numero, "0000 com IDENT_MF diferente de S e N");
            }
        }
        if (r == "I030") {
            if (!l.f[6].empty() && !digitos(l.f[6], 11)) erro(l.numero, "I030 com NIRE fora de 11 dígitos");
            if (l.f.size() >= 12 && ramo != RamoEcd::FCONT && !derivado) encerramento = l.f[11];
        }
        if (r == "I350") datasI350.insert(l.f[1]);
        if (r == "I200" && l.f.size() > 4 && l.f[4] == "E") datasE.insert(l.f[2]);
        // The J930 of the layouts up to 2012 has 7 fields, so it has no f[7] and is passed over.
        if (r == "J930" && l.f.size() >= 8) {
            if (l.f[6].size() > 60) erro(l.numero, "J930 com EMAIL de mais de 60 caracteres");
            if (l.f[7].size() > 14) erro(l.numero, "J930 com FONE de mais de 14 caracteres");
        }
        if (r == "I012" && (l.f[1].empty() || l.f[2].empty() || l.f[3].empty()))
            erro(l.numero, "I012 sem número, natureza ou tipo do livro associado");
    }
    // An auxiliary book must not carry the result closing. In the others, each date with an I200
    // marked "E" needs an I350 of that same date.
    if (livro == "A") {
        if (contagem.count("I350") || contagem.count("I355")) erro(0, "I350 no livro auxiliar");
    } else {
        for (const auto& d : datasE)
            if (!datasI350.count(d)) erro(0, "lançamento de encerramento em " + d + " sem I350 da data");
        // A closing date outside the period of the file asks for nothing here. The bounds need
        // `ordinal`, while the lookup compares equality and can use the date as written.
        if (!encerramento.empty() && ordinal(encerramento) >= ordinal(inicio) && ordinal(encerramento) <= ordinal(fim) &&
            !datasI350.count(encerramento))
            erro(0, "DT_EX_SOCIAL " + encerramento + " no período sem I350 da data");
    }
    if ((livro == "R" || livro == "A") && (!contagem.count("I012") || !contagem.count("I015")))
        erro(0, "livro " + livro + " sem I012 ou sem I015");
    // A book kept in a functional currency carries I020 and that currency's balances.
    if (identMF == "S" && !contagem.count("I020")) erro(1, "IDENT_MF S sem I020 e sem os saldos em moeda funcional");
    if (tipoEcd >= 0) {
        // An exclusive test: type 2 must have COD_SCP filled and the other types must have it
        // empty, so either mismatch gives the same error.
        if ((tipoEcd == 2) != !codScp.empty()) erro(1, "TIP_ECD e COD_SCP não combinam");
        if (tipoEcd == 1 && !contagem.count("0035")) erro(0, "TIP_ECD 1 sem 0035");
    }
    return erros;
}

// Checks form, block order, the counts and the K155 sums. Unlike ValidaEcd it does not ask for
// opening and closing records at each change of block, nor compare balances with entries.
std::vector<std::string> ValidaEcf(const std::string& bytes) {
    std::vector<std::string> erros;
    auto erro = [&](int n, const std::string& t) {
        if (erros.size() < 200) erros.push_back("linha " + std::to_string(n) + ": " + t);
    };
    // Where `tipos` is shorter than the record, the remaining fields are T and pass with any
    // content: for Y672, with no kinds at all, just the number of fields is checked.
    const std::map<std::string, Leiaute> tabela{
        {"0000", {15, "TTTTNNTDddTTNN"}}, {"0001", {2, "N"}}, {"0010", {14, "TTTNTNTTTTTTT"}},
        {"0020", {33, "NN"}}, {"0030", {12, "TT"}}, {"0035", {3, "TT"}}, {"0930", {7, "TTTTTT"}},
        {"0990", {2, "N"}}, {"J001", {2, "N"}}, {"J050", {8, "dNTNTTT"}}, {"J051", {3, "TT"}},
        {"J100", {4, "dTT"}}, {"J990", {2, "N"}}, {"K001", {2, "N"}}, {"K030", {4, "ddT"}},
        {"K155", {9, "TTVIVVVI"}}, {"K355", {5, "TTVI"}}, {"K990", {2, "N"}}, {"Q001", {2, "N"}},
        {"Q100", {7, "dTTVVX"}}, {"Q990", {2, "N"}}, {"Y001", {2, "N"}}, {"Y672", {18, ""}},
        {"Y990", {2, "N"}}, {"9001", {2, "N"}}, {"9900", {5, "TNTT"}}, {"9990", {2, "N"}},
        {"9999", {2, "N"}},
    };
    std::vector<Linha> linhas;
    int n = 0;
    for (const std::string& l : LinhasCrLf(bytes, erro)) {
        ++n;
        for (unsigned char c : l)
            if ((c >= 0x80 && c <= 0x9F) || c < 32 || c == 127) erro(n, "byte de controle");
        if (l.size() < 2 || l.front() != '|' || l.back() != '|') {
            erro(n, "linha sem barras nas pontas");
            continue;
        }
        Linha x = Divide(n, l, 1, l.size() - 1);
        auto it = tabela.find(x.f[0]);
        if (it == tabela.end()) {
            erro(n, "registro desconhecido " + x.f[0]);
            continue;
        }
        if (static_cast<int>(x.f.size()) != it->second.campos) {
            erro(n, x.f[0] + " com " + std::to_string(x.f.size()) + " campos");
            continue;
        }
        for (size_t k = 1; k < x.f.size(); ++k) {
            const char tipo = k - 1 < it->second.tipos.size() ? it->second.tipos[k - 1] : 'T';
            if (!CampoValido(tipo, x.f[k])) erro(n, x.f[0] + " campo " + std::to_string(k + 1) + " inválido: " + x.f[k]);
        }
        // Only lines that passed the count reach the list; any error above makes the function
        // return before the list is used.
        linhas.push_back(std::move(x));
    }
    if (!erros.empty()) return erros;
    const std::string ordem = "0JKQY9";
    std::map<std::string, long long> contagem;
    std::map<char, long long> porBloco;
    size_t bloco = 0;
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        contagem[r]++;
        porBloco[r[0]]++;
        // The letter is always found, since the table holds only records of these six blocks.
        const size_t b = ordem.find(r[0]);
        if (b < bloco) erro(l.numero, "bloco fora de ordem: " + r);
        // Follows the current line even when it goes back, so a misplaced block is reported on the
        // line where the order drops and not on the ones that follow it.
        bloco = b;
        if (r.substr(1) == "990" && r[0] != '9' && std::atoll(l.f[1].c_str()) != porBloco[r[0]])
            erro(l.numero, r + " com total errado");
        if (r == "K155") {
            long long a = 0, d = 0, c = 0, f = 0;
            Centavos(l.f[3], a);
            Centavos(l.f[5], d);
            Centavos(l.f[6], c);
            Centavos(l.f[7], f);
            // The same signed sum as I155: opening plus debits minus credits must give the
            // closing.
            if (Sinal(a, l.f[4]) + d - c != Sinal(f, l.f[8])) erro(l.numero, "K155 não fecha");
        }
    }
    if (linhas.empty() || linhas.front().f[0] != "0000") erro(1, "arquivo sem 0000");
    for (const auto& l : linhas)
        if (l.f[0] == "9900" && (!l.f[3].empty() || !l.f[4].empty())) erro(l.numero, "9900 com campos 4 e 5 preenchidos");
    ConfereBloco9(linhas, contagem, static_cast<long long>(linhas.size()), erro);
    return erros;
}

// `partidas` chooses whether the monthly movement of I150 is also compared with the I200 entries;
// the remaining checks run either way.
std::vector<std::string> ValidaManad(const std::string& bytes, bool partidas) {
    std::vector<std::string> erros;
    auto erro = [&](int n, const std::string& t) {
        if (erros.size() < 200) erros.push_back("linha " + std::to_string(n) + ": " + t);
    };
    const std::map<std::string, Leiaute> tabela{
        {"0000", {17, "TNNTTTTTTTNddNNN"}}, {"0001", {2, "N"}}, {"0990", {2, "N"}},
        {"I001", {2, "N"}}, {"I005", {3, "TT"}}, {"I050", {8, "dNTNTTT"}}, {"I100", {4, "dTT"}},
        {"I150", {9, "TMVISSVI"}}, {"I200", {11, "dTTTSINNET"}}, {"I250", {5, "dTVI"}},
        {"I990", {2, "N"}}, {"9001", {2, "N"}}, {"9900", {3, "TN"}}, {"9990", {2, "N"}}, {"9999", {2, "N"}},
    };
    std::vector<Linha> linhas;
    int n = 0;
    for (const std::string& l : LinhasCrLf(bytes, erro)) {
        ++n;
        for (unsigned char c : l)
            if (c < 32 || c == 127) erro(n, "caractere de controle");
        // Here a line starts with the record code itself, so a bar in front is an error, unlike in
        // the ECD and the ECF.
        if (l.empty() || l.front() == '|') {
            erro(n, "linha vazia ou com barra antes do registro");
            continue;
        }
        // A bar at the end means an empty last field, which is refused except in "I005|G|".
        if (l.back() == '|' && l != "I005|G|") erro(n, "barra depois do último campo");
        const Linha x = Divide(n, l, 0, l.size());
        // Added before the table is consulted, so the K records skipped below still count in the
        // block order, the 9900 quantities and the total of 9999.
        linhas.push_back(x);
        if (x.f[0].size() == 4 && x.f[0][0] == 'K') continue;  // the payroll program's own records
        auto it = tabela.find(x.f[0]);
        if (it == tabela.end()) {
            erro(n, "registro desconhecido " + x.f[0]);
            continue;
        }
        if (static_cast<int>(x.f.size()) != it->second.campos) {
            erro(n, x.f[0] + " com " + std::to_string(x.f.size()) + " campos, esperados " + std::to_string(it->second.campos));
            continue;
        }
        for (size_t k = 1; k < x.f.size(); ++k) {
            const char tipo = k - 1 < it->second.tipos.size() ? it->second.tipos[k - 1] : 'T';
            // MANAD amounts always carry two decimals
            const bool decimais = (tipo != 'V' && tipo != 'S') || x.f[k].find(',') == x.f[k].size() - 3;
            if (!CampoValido(tipo, x.f[k]) || !decimais)
                erro(n, x.f[0] + " campo " + std::to_string(k + 1) + " inválido: " + x.f[k]);
        }
    }
    if (!erros.empty()) return erros;

    // ---- structure and counts
    const std::string ordem = "0IK9";
    std::map<std::string, long long> contagem;
    std::map<char, long long> porBloco;
    size_t bloco = 0;
    std::string anterior;
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        contagem[r]++;
        porBloco[r[0]]++;
        const size_t b = ordem.find(r[0]);
        if (b == std::string::npos || b < bloco) erro(l.numero, "bloco fora de ordem: " + r);
        else if (b > bloco) {
            // Going from block K (rank 2) to block 9 asks for no 990 record, and K may open with
            // any record of its own. Entering K still requires the block before it to be closed.
            // The size test runs first so that substr is not called on the empty text before the
            // first line.
            if (r[0] != '9' || bloco != 2)
                if (anterior.size() != 4 || anterior.substr(1) != "990") erro(l.numero, "bloco anterior sem fechamento");
            bloco = b;
            const std::string abre = r[0] == '0' ? "0000" : std::string(1, r[0]) + "001";
            if (r[0] != 'K' && r != abre) erro(l.numero, "bloco aberto por " + r);
        }
        // Block K is not counted here; its lines are checked only through block 9.
        if ((r == "0990" || r == "I990") && std::atoll(l.f[1].c_str()) != porBloco[r[0]]) erro(l.numero, r + " com total errado");
        anterior = r;
    }
    if (linhas.empty() || linhas.front().f[0] != "0000") erro(1, "arquivo sem 0000");
    if (linhas.empty() || linhas.back().f[0] != "9999") erro(0, "arquivo sem 9999 no fim");
    ConfereBloco9(linhas, contagem, static_cast<long long>(linhas.size()), erro);

    // ---- references and arithmetic
    std::map<std::string, std::string> tipos;  // I050 account -> type
    std::set<std::string> centros;
    for (const auto& l : linhas) {
        if (l.f[0] == "I050") tipos[l.f[5]] = l.f[3];
        if (l.f[0] == "I100") centros.insert(l.f[2]);
    }
    auto analitica = [&](int num, const std::string& conta) {
        auto it = tipos.find(conta);
        if (it == tipos.end() || it->second != "A") erro(num, "conta " + conta + " fora do I050 como analítica");
    };
    std::map<std::string, std::pair<int, long long>> ultimo;  // account -> (month, closing)
    std::map<std::pair<std::string, int>, std::pair<long long, long long>> i150, i200;
    std::set<std::string> encerramentos;  // dates of the closing entries ("E") of I200
    // The closing dates are gathered in a pass of their own, so an I250 finds its entry wherever
    // that I200 stands in the file.
    for (const auto& l : linhas)
        if (l.f[0] == "I200" && l.f[9] == "E") encerramentos.insert(l.f[1]);
    for (const auto& l : linhas) {
        const std::string& r = l.f[0];
        if (r == "I150") {
            analitica(l.numero, l.f[1]);
            long long a = 0, d = 0, c = 0, f = 0;
            Centavos(l.f[3], a);
            // The monthly debits and credits may be negative, while the balances are unsigned
            // amounts with a D/C indicator, hence the two parsers.
            CentavosComSinal(l.f[5], d);
            CentavosComSinal(l.f[6], c);
            Centavos(l.f[7], f);
            const long long abertura = Sinal(a, l.f[4]), fechamento = Sinal(f, l.f[8]);
            if (abertura + d - c != fechamento) erro(l.numero, "I150 não fecha");
            const int mes = std::atoi(l.f[2].substr(0, 2).c_str());
            auto u = ultimo.find(l.f[1]);
            // From its second line on, an account must follow month by month and open with the
            // signed closing of the line before. After month 3 closed at 500,00 C, the next must
            // be month 4 opening at -50000. Its first line may start in any month.
            if (u != ultimo.end() && (u->second.first + 1 != mes || u->second.second != abertura))
                erro(l.numero, "I150 não segue o mês anterior da conta");
            ultimo[l.f[1]] = {mes, fechamento};
            i150[{l.f[1], mes}] = {d, c};
        } else if (r == "I200") {
            analitica(l.numero, l.f[2]);
            // The account in f[4] is optional and only checked for existence and type; the amount
            // below goes to f[2] alone.
            if (!l.f[4].empty()) analitica(l.numero, l.f[4]);
            // Centres are tested only when the file has I100 records at all.
            if (!l.f[3].empty() && !centros.empty() && !centros.count(l.f[3])) erro(l.numero, "centro " + l.f[3] + " fora do I100");
            long long v = 0;
            CentavosComSinal(l.f[5], v);
            // Summed by account and month without the centre, matching the key of i150. The amount
            // keeps its sign, so a negative debit lowers the debits instead of raising the
            // credits.
            auto& s = i200[{l.f[2], std::atoi(l.f[1].substr(2, 2).c_str())}];
            (l.f[6] == "D" ? s.first : s.second) += v;
        } else if (r == "I250") {
            analitica(l.numero, l.f[2]);
            if (!encerramentos.count(l.f[1]))
                erro(l.numero, "I250 de " + l.f[1] + " sem lançamento de encerramento nessa data");
        }
    }
    if (partidas)
        for (const auto& [k, v] : i150) {
            auto it = i200.find(k);
            // An account with no I200 in the month must show 0/0 in its I150.
            const std::pair<long long, long long> soma = it == i200.end() ? std::pair<long long, long long>{0, 0} : it->second;
            if (soma != v)
                erro(0, "I150 de " + k.first + " mês " + std::to_string(k.second) + " difere das partidas do I200 (" +
                            std::to_string(v.first) + "/" + std::to_string(v.second) + " contra " + std::to_string(soma.first) +
                            "/" + std::to_string(soma.second) + ")");
        }
    return erros;
}

}  // namespace ledra::teste
