// Our workbook file format: JSON, versioned. Every sheet with its extents, cells, formats,
// sizes, view options and print settings; the title and tag of the workbook. Reading checks
// every value against the sheet's limits and refuses what it cannot trust, so that a damaged or
// hostile file gives a clear error and never a crash or a half-read workbook.

#include "platform/workbook/Pasta.h"

#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <unordered_map>

namespace ledra::planilha {

using nlohmann::json;

namespace {

// Turns a workbook into JSON text and back, and reads and writes it on disk. ParaJson walks the
// sheets and leaves helpers such as EstiloJson and ImpressaoJson to build the nested parts. DeJson
// works the other way, passing the values it takes through small checkers (Inteiro, Real, Logico,
// Texto, Lista) that end in Danificado when a value does not fit. Read fetches the bytes, has
// DeJson build a separate workbook and only then takes it over; Write sends ParaJson's text to
// disk or hands the active sheet to the xlsx export. Field names and limits must agree between the
// two directions, since nothing else ties them together.
constexpr const char* NomeFormato = "ledra-pasta";
// DeJson accepts this number and lower ones, down to 1, and reports a higher one as a newer
// format. Raise it when older readers could no longer understand what ParaJson writes.
constexpr int VersaoFormato = 1;
// 134,217,728 bytes. Read compares the file's size with it before allocating the buffer, so an
// oversized file costs no memory.
constexpr std::uintmax_t TamanhoMaximoArquivo = 128u << 20;
// Counted in bytes, as std::string::size does, so an accented letter in UTF-8 uses up more than
// one.
constexpr size_t TamanhoMaximoTexto = 65536;
constexpr size_t MaximoEstilos = 1u << 20;
// The format itself needs five levels: root object, sheet list, sheet, cell list, cell. The limit
// leaves three to spare; a new field nested deeper than eight would make DeJson refuse the files
// that hold it.
constexpr int ProfundidadeMaximaJson = 8;

// Being noreturn, it lets the checkers call it and then go on as if the value were good: Campo
// dereferences its iterator straight after the test, with no else branch.
[[noreturn]] void Danificado(const std::string& detalhe) {
    throw ErroArquivoPasta(ErroArquivoPasta::Motivo::Danificado, "Arquivo de planilha danificado: " + detalhe);
}

// ---------------------------------------------------------------- writing

json EstiloJson(const Estilo& e) {
    // Only what differs from a default-constructed Estilo is written, and EstiloDeJson starts from
    // the same default, so a missing field comes back as the default. Changing a default in Estilo
    // therefore changes how files already stored are read.
    static const Estilo padrao;
    json j = json::object();
    if (e.formato != padrao.formato) j["formato"] = e.formato;
    if (e.fonte != padrao.fonte) j["fonte"] = e.fonte;
    if (e.tamanho != padrao.tamanho) j["tamanho"] = e.tamanho;
    // The on/off fields are written only when true. That holds as long as their default is false;
    // with a default of true, a stored false would be lost.
    if (e.negrito) j["negrito"] = true;
    if (e.italico) j["italico"] = true;
    if (e.sublinhado) j["sublinhado"] = true;
    if (e.riscado) j["riscado"] = true;
    if (e.corFonte != padrao.corFonte) j["corFonte"] = e.corFonte;
    if (e.padrao != padrao.padrao) j["padrao"] = e.padrao;
    if (e.corFrente != padrao.corFrente) j["corFrente"] = e.corFrente;
    if (e.corFundo != padrao.corFundo) j["corFundo"] = e.corFundo;
    auto borda = [&](const char* nome, const Borda& b) {
        // A border goes out as the pair [type, colour], the order in which EstiloDeJson reads v[0]
        // and v[1].
        if (b != Borda{}) j[nome] = json::array({b.tipo, b.cor});
    };
    borda("esquerda", e.esquerda);
    borda("direita", e.direita);
    borda("superior", e.superior);
    borda("inferior", e.inferior);
    if (e.horizontal != padrao.horizontal) j["horizontal"] = int(e.horizontal);
    if (e.vertical != padrao.vertical) j["vertical"] = int(e.vertical);
    if (e.quebraTexto) j["quebraTexto"] = true;
    if (e.rotacao != padrao.rotacao) j["rotacao"] = e.rotacao;
    return j;
}

json ImpressaoJson(const ConfiguracaoImpressao& i) {
    // Unlike a style, the print settings are written in full, defaults included, so a later change
    // of a default does not alter sheets already saved.
    return json{{"cabecalho", i.cabecalho},
                {"rodape", i.rodape},
                {"margemEsquerda", i.margemEsquerda},
                {"margemDireita", i.margemDireita},
                {"margemSuperior", i.margemSuperior},
                {"margemInferior", i.margemInferior},
                {"margemCabecalho", i.margemCabecalho},
                {"margemRodape", i.margemRodape},
                {"centraHorizontal", i.centraHorizontal},
                {"centraVertical", i.centraVertical},
                {"imprimeGrade", i.imprimeGrade},
                {"imprimeCabecalhoLinhas", i.imprimeCabecalhoLinhas},
                {"imprimeCabecalhoColunas", i.imprimeCabecalhoColunas},
                {"paisagem", i.paisagem},
                {"papel", i.papel},
                {"escala", i.escala},
                {"ajustaPaginas", i.ajustaPaginas},
                {"paginasAltura", i.paginasAltura},
                {"paginasLargura", i.paginasLargura},
                {"area", json::array({i.area.r1, i.area.c1, i.area.r2, i.area.c2})},
                {"titulosLinha", json::array({i.tituloLinha1, i.tituloLinha2})},
                {"titulosColuna", json::array({i.tituloColuna1, i.tituloColuna2})}};
}

// ---------------------------------------------------------------- reading helpers

const json& Campo(const json& o, const char* nome) {
    // For fields the format cannot do without; Opcional serves the others. The result refers into
    // `o`, so the parsed document must outlive it.
    auto it = o.find(nome);
    if (it == o.end()) Danificado(std::string("falta o campo \"") + nome + "\"");
    return *it;
}

// Returns the number only when it lies within min and max, both included. A number written with a
// fraction, even 5.0, is parsed as floating point and refused.
long long Inteiro(const json& j, long long min, long long max, const char* oque) {
    if (!j.is_number_integer()) Danificado(std::string(oque) + " não é um número inteiro");
    // Values too large for the limit are caught while still unsigned, because a plain cast could
    // turn them into an allowed negative. For a colour (-1 to 16,777,215), 18446744073709551615
    // would become -1 and pass; here it becomes 16,777,216 and fails the range test below. `max`
    // must not be negative, nor so large that max + 1 overflows.
    long long v = j.is_number_unsigned() ? (j.get<unsigned long long>() > (unsigned long long)max ? max + 1 : (long long)j.get<unsigned long long>())
                                         : j.get<long long>();
    if (v < min || v > max) Danificado(std::string(oque) + " fora dos limites");
    return v;
}

double Real(const json& j, double min, double max, const char* oque) {
    // Whole numbers are accepted too, so a font size of 10 need not be written as 10.0.
    if (!j.is_number()) Danificado(std::string(oque) + " não é um número");
    double v = j.get<double>();
    // The isfinite test has to be there for NaN, which compares false with both limits and would
    // otherwise get through.
    if (!std::isfinite(v) || v < min || v > max) Danificado(std::string(oque) + " fora dos limites");
    return v;
}

bool Logico(const json& j, const char* oque) {
    if (!j.is_boolean()) Danificado(std::string(oque) + " não é verdadeiro/falso");
    return j.get<bool>();
}

std::string Texto(const json& j, size_t max, const char* oque) {
    if (!j.is_string()) Danificado(std::string(oque) + " não é um texto");
    const auto& s = j.get_ref<const std::string&>();
    // The length is tested on the parsed string in place, before the copy that is returned is
    // made.
    if (s.size() > max) Danificado(std::string(oque) + " longo demais");
    return s;
}

const json& Lista(const json& j, const char* oque) {
    // Hands back the same reference, so it can be wrapped around Campo without copying a list that
    // may hold a great many cells.
    if (!j.is_array()) Danificado(std::string(oque) + " não é uma lista");
    return j;
}

// Calls `f` with the value when the field is there and otherwise leaves the target at its default.
// The call happens at once, so the lambdas may capture locals by reference. A field present as
// null is still passed on, and the checkers refuse it.
template <class F>
void Opcional(const json& o, const char* nome, F&& f) {
    auto it = o.find(nome);
    if (it != o.end()) f(*it);
}

// The range fits int32_t, so the cast loses nothing; -1 is the one negative value let through.
int32_t Cor(const json& j, const char* oque) { return int32_t(Inteiro(j, -1, 0xFFFFFF, oque)); }

Estilo EstiloDeJson(const json& j) {
    if (!j.is_object()) Danificado("estilo inválido");
    // Starts from the defaults that EstiloJson left out, then overwrites the fields present.
    Estilo e;
    Opcional(j, "formato", [&](const json& v) { e.formato = Texto(v, 255, "formato numérico"); });
    Opcional(j, "fonte", [&](const json& v) { e.fonte = Texto(v, 64, "nome da fonte"); });
    Opcional(j, "tamanho", [&](const json& v) { e.tamanho = Real(v, 1, 409, "tamanho da fonte"); });
    Opcional(j, "negrito", [&](const json& v) { e.negrito = Logico(v, "negrito"); });
    Opcional(j, "italico", [&](const json& v) { e.italico = Logico(v, "itálico"); });
    Opcional(j, "sublinhado", [&](const json& v) { e.sublinhado = Logico(v, "sublinhado"); });
    Opcional(j, "riscado", [&](const json& v) { e.riscado = Logico(v, "riscado"); });
    Opcional(j, "corFonte", [&](const json& v) { e.corFonte = Cor(v, "cor da fonte"); });
    // The limits of the narrow fields are also what keeps the casts exact: 0 to 18 fits int8_t,
    // whereas an unchecked 300 would wrap to 44.
    Opcional(j, "padrao", [&](const json& v) { e.padrao = int8_t(Inteiro(v, 0, 18, "padrão")); });
    Opcional(j, "corFrente", [&](const json& v) { e.corFrente = Cor(v, "cor"); });
    Opcional(j, "corFundo", [&](const json& v) { e.corFundo = Cor(v, "cor"); });
    auto borda = [&](const char* nome, Borda& b) {
        Opcional(j, nome, [&](const json& v) {
            // The size is tested before v[0] and v[1] are touched, as indexing a constant json
            // array past its end is undefined.
            if (!v.is_array() || v.size() != 2) Danificado("borda inválida");
            b.tipo = int8_t(Inteiro(v[0], 0, 13, "borda"));
            b.cor = Cor(v[1], "cor da borda");
        });
    };
    borda("esquerda", e.esquerda);
    borda("direita", e.direita);
    borda("superior", e.superior);
    borda("inferior", e.inferior);
    // The range test comes before the cast to the enumeration, so no number outside 1 to 7 becomes
    // an AlinhamentoH. A new enumerator beyond 7 needs this limit raised, or files using it will
    // be refused.
    Opcional(j, "horizontal", [&](const json& v) { e.horizontal = AlinhamentoH(Inteiro(v, 1, 7, "alinhamento")); });
    Opcional(j, "vertical", [&](const json& v) { e.vertical = AlinhamentoV(Inteiro(v, 1, 3, "alinhamento")); });
    Opcional(j, "quebraTexto", [&](const json& v) { e.quebraTexto = Logico(v, "quebra de texto"); });
    Opcional(j, "rotacao", [&](const json& v) { e.rotacao = int16_t(Inteiro(v, -90, 255, "rotação")); });
    return e;
}

ConfiguracaoImpressao ImpressaoDeJson(const json& j) {
    if (!j.is_object()) Danificado("configuração de impressão inválida");
    // Fields missing from the file keep the values of a default-constructed configuration, which
    // lets files without a newer setting still load.
    ConfiguracaoImpressao i;
    Opcional(j, "cabecalho", [&](const json& v) { i.cabecalho = Texto(v, 4096, "cabeçalho"); });
    Opcional(j, "rodape", [&](const json& v) { i.rodape = Texto(v, 4096, "rodapé"); });
    auto margem = [&](const char* nome, double& m) { Opcional(j, nome, [&](const json& v) { m = Real(v, 0, 50, "margem"); }); };
    margem("margemEsquerda", i.margemEsquerda);
    margem("margemDireita", i.margemDireita);
    margem("margemSuperior", i.margemSuperior);
    margem("margemInferior", i.margemInferior);
    margem("margemCabecalho", i.margemCabecalho);
    margem("margemRodape", i.margemRodape);
    // The field's own name serves as the description in the error message.
    auto flag = [&](const char* nome, bool& b) { Opcional(j, nome, [&](const json& v) { b = Logico(v, nome); }); };
    flag("centraHorizontal", i.centraHorizontal);
    flag("centraVertical", i.centraVertical);
    flag("imprimeGrade", i.imprimeGrade);
    flag("imprimeCabecalhoLinhas", i.imprimeCabecalhoLinhas);
    flag("imprimeCabecalhoColunas", i.imprimeCabecalhoColunas);
    flag("paisagem", i.paisagem);
    flag("ajustaPaginas", i.ajustaPaginas);
    Opcional(j, "papel", [&](const json& v) { i.papel = int(Inteiro(v, 0, 255, "papel")); });
    Opcional(j, "escala", [&](const json& v) { i.escala = int(Inteiro(v, 10, 400, "escala")); });
    Opcional(j, "paginasAltura", [&](const json& v) { i.paginasAltura = int(Inteiro(v, 0, 32767, "páginas")); });
    Opcional(j, "paginasLargura", [&](const json& v) { i.paginasLargura = int(Inteiro(v, 0, 32767, "páginas")); });
    Opcional(j, "area", [&](const json& v) {
        if (!v.is_array() || v.size() != 4) Danificado("área de impressão inválida");
        // Zero is allowed here, although rows and columns count from 1, and is stored as it
        // stands. The order matches ImpressaoJson: first row, first column, last row, last column.
        i.area.r1 = int(Inteiro(v[0], 0, MaxLinhas, "área"));
        i.area.c1 = int(Inteiro(v[1], 0, MaxColunas, "área"));
        i.area.r2 = int(Inteiro(v[2], 0, MaxLinhas, "área"));
        i.area.c2 = int(Inteiro(v[3], 0, MaxColunas, "área"));
    });
    Opcional(j, "titulosLinha", [&](const json& v) {
        if (!v.is_array() || v.size() != 2) Danificado("títulos inválidos");
        i.tituloLinha1 = int(Inteiro(v[0], 0, MaxLinhas, "títulos"));
        i.tituloLinha2 = int(Inteiro(v[1], 0, MaxLinhas, "títulos"));
    });
    Opcional(j, "titulosColuna", [&](const json& v) {
        if (!v.is_array() || v.size() != 2) Danificado("títulos inválidos");
        i.tituloColuna1 = int(Inteiro(v[0], 0, MaxColunas, "títulos"));
        i.tituloColuna2 = int(Inteiro(v[1], 0, MaxColunas, "títulos"));
    });
    return i;
}

} // namespace

// ---------------------------------------------------------------- Pasta <-> JSON

std::string Pasta::ParaJson() const {
    // only the styles in use, renumbered
    std::unordered_map<uint32_t, uint32_t> usados;
    // Filled as a side effect of idDe while the cells are written, so it is complete only after
    // the loop over the sheets; it must not be moved into the root before that.
    json estilos = json::array();
    // Maps a style number of this workbook to its place in the file. 0 stays 0 and is not listed;
    // the others count from 1 in the order first met. Cells with styles 7, 0, 7, 3 are written as
    // 1, 0, 1, 2, and the list holds styles 7 and 3.
    auto idDe = [&](uint32_t id) -> uint32_t {
        if (id == 0) return 0;
        auto it = usados.find(id);
        if (it != usados.end()) return it->second;
        estilos.push_back(EstiloJson(estilos_[id]));
        // Taken after the push, so the first style gets 1 and does not collide with the reserved
        // 0.
        uint32_t novo = uint32_t(estilos.size());
        usados.emplace(id, novo);
        return novo;
    };
    json folhas = json::array();
    for (const auto& pf : folhas_) {
        const Folha& f = *pf;
        json j;
        j["nome"] = f.nome;
        j["maxLinha"] = f.maxLinha;
        j["maxColuna"] = f.maxColuna;
        j["alturaPadrao"] = f.alturaPadrao;
        j["larguraPadrao"] = f.larguraPadrao;
        json alturas = json::array(), ocultasL = json::array(), larguras = json::array(), ocultasC = json::array();
        for (int r = 1; r <= MaxLinhas; ++r) {
            // A negative height means the row has none of its own, so it is left out and follows
            // alturaPadrao on reading. A height of 0 is a real value and is written. The widths
            // below work alike.
            if (f.alturas[r] >= 0) alturas.push_back({r, f.alturas[r]});
            if (f.linhasOcultas[r]) ocultasL.push_back(r);
        }
        for (int c = 1; c <= MaxColunas; ++c) {
            if (f.larguras[c] >= 0) larguras.push_back({c, f.larguras[c]});
            if (f.colunasOcultas[c]) ocultasC.push_back(c);
        }
        j["alturas"] = std::move(alturas);
        j["linhasOcultas"] = std::move(ocultasL);
        j["larguras"] = std::move(larguras);
        j["colunasOcultas"] = std::move(ocultasC);
        json tl = json::array(), tc = json::array();
        for (auto& [r, t] : f.textosLinha) tl.push_back({r, t});
        for (auto& [c, t] : f.textosColuna) tc.push_back({c, t});
        j["textosLinha"] = std::move(tl);
        j["textosColuna"] = std::move(tc);
        j["larguraCabecalho"] = f.larguraCabecalho;
        j["alturaCabecalho"] = f.alturaCabecalho;
        j["mostraCabecalhoLinhas"] = f.mostraCabecalhoLinhas;
        j["mostraCabecalhoColunas"] = f.mostraCabecalhoColunas;
        j["linhasFixas"] = f.linhasFixas;
        j["colunasFixas"] = f.colunasFixas;
        j["mostraGrade"] = f.mostraGrade;
        j["mostraZeros"] = f.mostraZeros;
        j["corFundo"] = f.corFundo;
        j["zoom"] = f.zoom;
        j["modoLinha"] = f.modoLinha;
        j["barraHorizontal"] = f.barraHorizontal;
        json props = json::array();
        for (auto& [n, v] : f.props) props.push_back({n, v});
        j["props"] = std::move(props);
        j["linhaAtiva"] = f.linhaAtiva;
        j["colunaAtiva"] = f.colunaAtiva;
        json sel = json::array();
        for (auto& s : f.selecao) sel.push_back({s.r1, s.c1, s.r2, s.c2});
        j["selecao"] = std::move(sel);
        j["impressao"] = ImpressaoJson(f.impressao);
        j["quebrasLinha"] = f.quebrasLinha;
        j["quebrasColuna"] = f.quebrasColuna;
        json celulas = json::array();
        for (auto& [r, v] : f.linhas)
            for (auto& c : v) {
                // Row, column and style come first in each cell. An empty cell ends there, with
                // three elements, and so keeps its format; one with content gets a type letter and
                // a value, five in all.
                json cel = json::array({r, int(c.coluna), idDe(c.estilo)});
                switch (c.tipo) {
                case TipoCelula::Vazia: break;
                case TipoCelula::Numero: cel.push_back("n"), cel.push_back(c.numero); break;
                case TipoCelula::Texto: cel.push_back("t"), cel.push_back(c.texto); break;
                // Formulas are stored as text made for this row and column, and DeJson parses that
                // text again with the same position. The two calls must go on receiving the same
                // coordinates.
                case TipoCelula::Formula: cel.push_back("f"), cel.push_back(c.formula->TextoLocal(r, c.coluna)); break;
                }
                celulas.push_back(std::move(cel));
            }
        j["celulas"] = std::move(celulas);
        folhas.push_back(std::move(j));
    }
    json raiz;
    raiz["formato"] = NomeFormato;
    raiz["versao"] = VersaoFormato;
    raiz["titulo"] = titulo_;
    raiz["tag"] = tag_;
    raiz["barraEdicao"] = barraEdicao_;
    raiz["edicaoNaCelula"] = edicaoNaCelula_;
    raiz["folhaAtiva"] = ativa_;
    raiz["estilos"] = std::move(estilos);
    raiz["folhas"] = std::move(folhas);
    // Written without indentation, which keeps a sheet with many cells small.
    return raiz.dump();
}

Pasta Pasta::DeJson(std::string_view texto) {
    json raiz;
    try {
        // the nesting of our format is shallow: anything deeper is refused before parsing
        int profundidade = 0;
        // Brackets inside strings must not count, or a cell whose text is a row of nine \"[\"
        // would be taken for deep nesting.
        bool emTexto = false;
        for (size_t i = 0; i < texto.size(); ++i) {
            char c = texto[i];
            if (emTexto) {
                // Skips the character after a backslash, so an escaped quote does not end the
                // string.
                if (c == '\\') ++i;
                else if (c == '"') emTexto = false;
            } else if (c == '"') {
                emTexto = true;
            } else if (c == '[' || c == '{') {
                // Tested at each opening bracket, so the scan stops at the ninth level without
                // having parsed anything. Unbalanced brackets need no care here, as the parser
                // refuses them.
                if (++profundidade > ProfundidadeMaximaJson) Danificado("estrutura aninhada demais");
            } else if (c == ']' || c == '}') {
                --profundidade;
            }
        }
        raiz = json::parse(texto);
    } catch (const ErroArquivoPasta&) {
        // The nesting error passes through as it is, so its message is not wrapped in the one for
        // invalid JSON.
        throw;
    } catch (const std::exception& e) {
        Danificado(std::string("JSON inválido (") + e.what() + ")");
    }
    if (!raiz.is_object()) Danificado("não é uma pasta de planilhas");
    auto fmt = raiz.find("formato");
    // The marker is checked before the version, so JSON from elsewhere is reported as not being a
    // workbook rather than as lacking a field.
    if (fmt == raiz.end() || !fmt->is_string() || fmt->get<std::string>() != NomeFormato)
        Danificado("não é uma pasta de planilhas");
    // Comes before the other fields are looked at, so a newer file is reported as newer and not as
    // damaged because its contents changed. Version 2 gives VersaoNova; 0 or a text gives
    // Danificado.
    long long versao = Inteiro(Campo(raiz, "versao"), 1, std::numeric_limits<int>::max(), "versão");
    if (versao > VersaoFormato)
        throw ErroArquivoPasta(ErroArquivoPasta::Motivo::VersaoNova,
                               "A pasta de planilhas foi gravada por uma versão mais nova do sistema (formato " +
                                   std::to_string(versao) + ")");
    try {
        // Everything goes into this local workbook. When any check throws, it is discarded and the
        // caller gets no half-filled result.
        Pasta p;
        Opcional(raiz, "titulo", [&](const json& v) { p.titulo_ = Texto(v, 4096, "título"); });
        Opcional(raiz, "tag", [&](const json& v) { p.tag_ = Texto(v, 4096, "tag"); });
        Opcional(raiz, "barraEdicao", [&](const json& v) { p.barraEdicao_ = Logico(v, "barra de edição"); });
        Opcional(raiz, "edicaoNaCelula", [&](const json& v) { p.edicaoNaCelula_ = Logico(v, "edição na célula"); });

        // Translates the file's style numbers into those of the new workbook. Entry 0 is preset,
        // so the file's first style lands at index 1, matching the numbering of ParaJson. The
        // styles must be read before the sheets, whose cells look them up here.
        std::vector<uint32_t> ids{0};
        const json& estilos = Lista(Campo(raiz, "estilos"), "estilos");
        if (estilos.size() > MaximoEstilos) Danificado("estilos demais");
        for (const json& e : estilos) ids.push_back(p.estilos_.Interna(EstiloDeJson(e)));

        const json& folhas = Lista(Campo(raiz, "folhas"), "planilhas");
        if (folhas.empty() || folhas.size() > 255) Danificado("número de planilhas inválido");
        // Drops whatever sheets a new Pasta starts with, so that only those from the file remain
        // and folhaAtiva counts them correctly.
        p.folhas_.clear();
        for (const json& j : folhas) {
            if (!j.is_object()) Danificado("planilha inválida");
            auto f = std::make_unique<Folha>();
            f->nome = Texto(Campo(j, "nome"), 255, "nome da planilha");
            f->maxLinha = int(Inteiro(Campo(j, "maxLinha"), 1, MaxLinhas, "linhas"));
            f->maxColuna = int(Inteiro(Campo(j, "maxColuna"), 1, MaxColunas, "colunas"));
            Opcional(j, "alturaPadrao", [&](const json& v) { f->alturaPadrao = int(Inteiro(v, 0, 32767, "altura")); });
            Opcional(j, "larguraPadrao", [&](const json& v) { f->larguraPadrao = int(Inteiro(v, 0, 65535, "largura")); });
            // Reads a list of [index, value] pairs. The index is checked here, which makes it fit
            // for subscripting the arrays; the value goes to `guarda` unchecked, because heights,
            // widths and titles each have their own type and limits.
            auto pares = [&](const char* nome, int maxIndice, int maxValor, auto&& guarda) {
                Opcional(j, nome, [&](const json& v) {
                    for (const json& par : Lista(v, nome)) {
                        if (!par.is_array() || par.size() != 2) Danificado(std::string(nome) + " inválido");
                        guarda(int(Inteiro(par[0], 1, maxIndice, nome)), par[1]);
                    }
                });
            };
            // The same for plain lists of indices, used for hidden rows and columns and for page
            // breaks.
            auto indices = [&](const char* nome, int maxIndice, auto&& guarda) {
                Opcional(j, nome, [&](const json& v) {
                    for (const json& x : Lista(v, nome)) guarda(int(Inteiro(x, 1, maxIndice, nome)));
                });
            };
            pares("alturas", MaxLinhas, 0, [&](int r, const json& v) { f->alturas[r] = int32_t(Inteiro(v, 0, 32767, "altura")); });
            pares("larguras", MaxColunas, 0, [&](int c, const json& v) { f->larguras[c] = int32_t(Inteiro(v, 0, 65535, "largura")); });
            indices("linhasOcultas", MaxLinhas, [&](int r) { f->linhasOcultas[r] = 1; });
            indices("colunasOcultas", MaxColunas, [&](int c) { f->colunasOcultas[c] = 1; });
            pares("textosLinha", MaxLinhas, 0, [&](int r, const json& v) { f->textosLinha[r] = Texto(v, TamanhoMaximoTexto, "título de linha"); });
            pares("textosColuna", MaxColunas, 0, [&](int c, const json& v) { f->textosColuna[c] = Texto(v, TamanhoMaximoTexto, "título de coluna"); });
            Opcional(j, "larguraCabecalho", [&](const json& v) { f->larguraCabecalho = int(Inteiro(v, 0, 65535, "cabeçalho")); });
            Opcional(j, "alturaCabecalho", [&](const json& v) { f->alturaCabecalho = int(Inteiro(v, 0, 32767, "cabeçalho")); });
            Opcional(j, "mostraCabecalhoLinhas", [&](const json& v) { f->mostraCabecalhoLinhas = Logico(v, "cabeçalho"); });
            Opcional(j, "mostraCabecalhoColunas", [&](const json& v) { f->mostraCabecalhoColunas = Logico(v, "cabeçalho"); });
            Opcional(j, "linhasFixas", [&](const json& v) { f->linhasFixas = int(Inteiro(v, 0, MaxLinhas, "linhas fixas")); });
            Opcional(j, "colunasFixas", [&](const json& v) { f->colunasFixas = int(Inteiro(v, 0, MaxColunas, "colunas fixas")); });
            Opcional(j, "mostraGrade", [&](const json& v) { f->mostraGrade = Logico(v, "grade"); });
            Opcional(j, "mostraZeros", [&](const json& v) { f->mostraZeros = Logico(v, "zeros"); });
            Opcional(j, "corFundo", [&](const json& v) { f->corFundo = Cor(v, "cor de fundo"); });
            Opcional(j, "zoom", [&](const json& v) { f->zoom = int(Inteiro(v, 10, 400, "zoom")); });
            Opcional(j, "modoLinha", [&](const json& v) { f->modoLinha = Logico(v, "modo linha"); });
            Opcional(j, "barraHorizontal", [&](const json& v) { f->barraHorizontal = int(Inteiro(v, 0, 3, "barra")); });
            Opcional(j, "props", [&](const json& v) {
                for (const json& par : Lista(v, "props")) {
                    if (!par.is_array() || par.size() != 2) Danificado("props inválido");
                    // The value is held to the 32-bit range, which long can hold on every
                    // platform.
                    f->props[int(Inteiro(par[0], 1, 100000, "prop"))] = long(Inteiro(par[1], -2147483648LL, 2147483647LL, "prop"));
                }
                if (f->props.size() > 1000) Danificado("props demais");
            });
            Opcional(j, "linhaAtiva", [&](const json& v) { f->linhaAtiva = int(Inteiro(v, 1, MaxLinhas, "linha ativa")); });
            Opcional(j, "colunaAtiva", [&](const json& v) { f->colunaAtiva = int(Inteiro(v, 1, MaxColunas, "coluna ativa")); });
            // Has to follow linhaAtiva and colunaAtiva, because an empty list falls back on the
            // active cell.
            Opcional(j, "selecao", [&](const json& v) {
                f->selecao.clear();
                for (const json& s : Lista(v, "seleção")) {
                    if (!s.is_array() || s.size() != 4) Danificado("seleção inválida");
                    // Unlike cell positions, the selection's coordinates may be 0 or -1, and they
                    // are stored unchanged.
                    f->selecao.push_back({int(Inteiro(s[0], -1, MaxLinhas, "seleção")), int(Inteiro(s[1], -1, MaxColunas, "seleção")),
                                          int(Inteiro(s[2], -1, MaxLinhas, "seleção")), int(Inteiro(s[3], -1, MaxColunas, "seleção"))});
                    // Tested as the list grows, so an endless selection stops at the 10,001st
                    // range.
                    if (f->selecao.size() > 10000) Danificado("seleção grande demais");
                }
                // Keeps the selection from being empty: with the active cell at row 4, column 2 it
                // becomes the single range 4, 2, 4, 2.
                if (f->selecao.empty()) f->selecao.push_back({f->linhaAtiva, f->colunaAtiva, f->linhaAtiva, f->colunaAtiva});
            });
            Opcional(j, "impressao", [&](const json& v) { f->impressao = ImpressaoDeJson(v); });
            indices("quebrasLinha", MaxLinhas, [&](int r) { f->quebrasLinha.insert(r); });
            indices("quebrasColuna", MaxColunas, [&](int c) { f->quebrasColuna.insert(c); });

            const json& celulas = Lista(Campo(j, "celulas"), "células");
            // A sheet cannot hold more cells than it has positions, so a longer list must repeat
            // some and is refused before any cell is created.
            if (celulas.size() > size_t(MaxLinhas) * MaxColunas) Danificado("células demais");
            for (const json& cj : celulas) {
                // Three elements are a cell with a format only, five one with content. Checking
                // this first makes the subscripts up to cj[4] below valid.
                if (!cj.is_array() || (cj.size() != 3 && cj.size() != 5)) Danificado("célula inválida");
                int r = int(Inteiro(cj[0], 1, MaxLinhas, "linha da célula"));
                int c = int(Inteiro(cj[1], 1, MaxColunas, "coluna da célula"));
                // The upper limit is the number of styles in the file: with two styles `ids` has
                // three entries and 0 to 2 are accepted.
                long long est = Inteiro(cj[2], 0, (long long)ids.size() - 1, "estilo da célula");
                Celula& cel = p.Obtem(*f, r, c);
                // Whatever the cell held is cleared first, so nothing from an earlier entry for
                // the same position mixes with this one. The reset also clears the column, which
                // is why it is set again.
                cel = Celula{};
                cel.coluna = uint16_t(c);
                cel.estilo = ids[size_t(est)];
                if (cj.size() == 5) {
                    // An empty text passes this length check and ends in the branch for an unknown
                    // type.
                    std::string tipo = Texto(cj[3], 1, "tipo da célula");
                    if (tipo == "n") {
                        cel.tipo = TipoCelula::Numero;
                        // The limits are those of double itself, so in effect any finite number is
                        // accepted.
                        cel.numero = Real(cj[4], -1.7976931348623157e308, 1.7976931348623157e308, "valor da célula");
                    } else if (tipo == "t") {
                        cel.tipo = TipoCelula::Texto;
                        cel.texto = Texto(cj[4], TamanhoMaximoTexto, "texto da célula");
                    } else if (tipo == "f") {
                        cel.tipo = TipoCelula::Formula;
                        // A formula that does not parse makes the whole file fail, and the message
                        // names the cell so that the user can find it.
                        try {
                            cel.formula = Formula::Analisa(Texto(cj[4], 8192, "fórmula"), r, c);
                        } catch (const ErroFormula& e) {
                            Danificado(std::string("fórmula recusada em ") + LetrasColuna(c) + std::to_string(r) + ": " + e.what());
                        }
                    } else {
                        Danificado("tipo de célula desconhecido");
                    }
                }
            }
            p.folhas_.push_back(std::move(f));
        }
        // Read last because its upper limit is the number of sheets just loaded. Sheets count from
        // 1.
        p.ativa_ = int(Inteiro(Campo(raiz, "folhaAtiva"), 1, (long long)p.folhas_.size(), "planilha ativa"));
        return p;
    } catch (const ErroArquivoPasta&) {
        throw;
    } catch (const std::bad_alloc&) {
        // A file can pass the size check and still need more memory than there is; that too is
        // reported as a file error instead of ending the program.
        Danificado("grande demais");
    } catch (const std::exception& e) {
        Danificado(e.what());
    }
}

// ---------------------------------------------------------------- files

void Pasta::Read(const std::filesystem::path& caminho, int& tipo) {
    std::error_code ec;
    auto estado = std::filesystem::status(caminho, ec);
    // Either a failed status query or a path with nothing behind it is reported as Inexistente,
    // which callers can tell apart from a damaged file.
    if (ec || !std::filesystem::exists(estado))
        throw ErroArquivoPasta(ErroArquivoPasta::Motivo::Inexistente, "Arquivo não encontrado: " + caminho.string());
    // Turns away directories and devices, for which a file size has no useful meaning.
    if (!std::filesystem::is_regular_file(estado)) Danificado(caminho.string() + " não é um arquivo");
    auto tamanho = std::filesystem::file_size(caminho, ec);
    if (ec) Danificado("não foi possível ler " + caminho.string());
    if (tamanho > TamanhoMaximoArquivo) Danificado("arquivo grande demais");
    std::ifstream in(caminho, std::ios::binary);
    if (!in) Danificado("não foi possível abrir " + caminho.string());
    // Sized from the earlier query, so bytes appended to the file since then are not read; if it
    // has shrunk, the count check below reports it. An empty file gives an empty text, which
    // DeJson refuses.
    std::string dados(size_t(tamanho), '\0');
    in.read(dados.data(), std::streamsize(dados.size()));
    if (in.gcount() != std::streamsize(dados.size())) Danificado("leitura incompleta de " + caminho.string());
    // May throw; up to here neither this workbook nor `tipo` has been touched, so a failed Read
    // leaves the caller's state as it was.
    Pasta nova = DeJson(dados);
    // only now, with the whole file read, does this workbook change
    Assume(std::move(nova));
    tipo = TipoArquivoPasta;
    // Comes after the takeover, so whoever is notified already finds the new contents.
    NotificaEstrutura();
}

void Pasta::Write(const std::filesystem::path& caminho, int tipo) const {
    // This export receives the active sheet only, while the workbook's own format stores all of
    // them.
    if (tipo == TipoArquivoXlsx) {
        ExportaXlsx(*this, ativa_, caminho);
        return;
    }
    if (tipo != TipoArquivoPasta)
        throw ErroArquivoPasta(ErroArquivoPasta::Motivo::Gravacao, "Tipo de arquivo desconhecido: " + std::to_string(tipo));
    // The text is built completely before the file is touched, so a failure while serialising
    // leaves an existing file as it was.
    std::string dados = ParaJson();
    std::error_code ec;
    // The system's error code is carried into the message, so the user sees the reason for the
    // failure along with the path.
    if (!ledra::texto::GravaArquivoBytes(caminho, dados, &ec))
        throw ErroArquivoPasta(ErroArquivoPasta::Motivo::Gravacao,
                               texto::FalhaSistema("Não foi possível gravar o arquivo", caminho.string(), ec));
}

} // namespace ledra::planilha
