// The model's field table, the amount readers and the reading of an import file.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/Textos.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/Pasta.h"
#include "transfer/Importacao.h"

namespace ledra {

namespace {

struct CodigoCampo {
    const char* codigo;
    int campo;
    int campo2;  // a second field filled by the same code (G080, G081), 0 none
};

// Per kind, the codes in the order they are tried (G080 and G081 last).
const std::vector<CodigoCampo>& CodigosDoTipo(int tipo) {
    static const std::vector<CodigoCampo> kPlano = {{"P002", 1, 0}, {"P003", 2, 0}, {"P004", 3, 0},
                                                     {"P005", 4, 0}, {"P006", 5, 0}, {"P007", 6, 0},
                                                     {"P008", 7, 0}, {"P009", 8, 0}, {"P011", 9, 0}};
    static const std::vector<CodigoCampo> kLancamentos = {
        {"L002", 2, 0},  {"L003", 1, 0},  {"L013", 3, 0},  {"L014", 4, 0}, {"L016", 5, 0},
        {"L017", 5, 0},  {"L019", 6, 0},  {"L020", 7, 0},  {"L022", 8, 0}, {"L023", 8, 0},
        {"L025", 9, 0},  {"L026", 10, 0}, {"L028", 11, 0}, {"G080", 6, 9}, {"G081", 7, 10}};
    static const std::vector<CodigoCampo> kCapas = {{"T001", 1, 0}, {"T002", 2, 0}, {"T003", 4, 0},
                                                     {"T004", 3, 0}, {"T019", 5, 0}};
    static const std::vector<CodigoCampo> kCentros = [] {
        std::vector<CodigoCampo> v;
        static const char* kCodigos[] = {"C001", "C002", "C003", "C004", "C005", "C006", "C007",
                                         "C008", "C009", "C010", "C011", "C012", "C013"};
        for (int i = 0; i < 13; ++i) v.push_back({kCodigos[i], i + 1, 0});
        return v;
    }();
    static const std::vector<CodigoCampo> kNenhum;
    switch (tipo) {
        case kImportaPlano: return kPlano;
        case kImportaLancamentos: return kLancamentos;
        case kImportaCapas: return kCapas;
        case kImportaCentros: return kCentros;
        default: return kNenhum;
    }
}

struct Requisito {
    std::vector<const char*> codigos;
    const char* texto;
};

const std::vector<Requisito>& RequisitosDoTipo(int tipo) {
    static const std::vector<Requisito> kPlano = {{{"P002"}, "P002 = Reduzido da Conta"},
                                                  {{"P003"}, "P003 = Número da Conta"},
                                                  {{"P005"}, "P005 = Tipo da Conta (A/S)"},
                                                  {{"P006"}, "P006 = Natureza da Conta (D/C)"}};
    static const std::vector<Requisito> kLancamentos = {
        {{"L016", "L017"}, "L016 ou L017 = Identificador da conta Débito"},
        {{"L019", "G080"}, "L019 = Histórico a Débito"},
        {{"L022", "L023"}, "L022 ou L023 = Identificador da conta Crédito"},
        {{"L025", "G080"}, "L025 = Histórico a Crédito"},
        {{"L028"}, "L028 = Valor do lançamento"}};
    static const std::vector<Requisito> kCapas = {{{"T001"}, "T001 = Número do Lote"},
                                                  {{"T004"}, "T004 = Mês de incidência"}};
    static const std::vector<Requisito> kCentros = {{{"C001"}, "C001 = Código do Centro de Custo"}};
    static const std::vector<Requisito> kNenhum;
    switch (tipo) {
        case kImportaPlano: return kPlano;
        case kImportaLancamentos: return kLancamentos;
        case kImportaCapas: return kCapas;
        case kImportaCentros: return kCentros;
        default: return kNenhum;
    }
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The leading whole number of a text, as the old numeric conversion reads it ("005-014" -> 5).
int InteiroInicial(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    long n = 0;
    while (i < t.size() && Digito(t[i]) && n < 100000) n = n * 10 + (t[i++] - '0');
    return static_cast<int>(n);
}

}  // namespace

std::vector<ColunaModeloImportacao> ColunasModeloImportacao(const planilha::Pasta& pasta) {
    std::vector<ColunaModeloImportacao> colunas;
    for (int c = 1; c <= kColunasModeloImportacao; ++c) {
        ColunaModeloImportacao col;
        col.Posicao = pasta.TextSRC(1, 1, c);
        col.Codigos = pasta.TextSRC(1, 3, c);
        const std::string tamanho = pasta.TextSRC(1, 4, c);
        col.Tamanho = std::clamp(InteiroInicial(tamanho), 0, 999);
        col.Constante = pasta.TextSRC(1, 5, c);
        col.Fixo = pasta.TextSRC(1, 6, c);
        colunas.push_back(std::move(col));
    }
    return colunas;
}

ModeloImportacao MontaModeloImportacao(int tipo, const std::vector<ColunaModeloImportacao>& colunas) {
    ModeloImportacao m;
    m.Tipo = tipo;
    const auto& codigos = CodigosDoTipo(tipo);
    std::vector<std::string> achados;
    const size_t n = std::min<size_t>(colunas.size(), kColunasModeloImportacao);
    for (size_t i = 0; i < n; ++i) {
        const ColunaModeloImportacao& col = colunas[i];
        const CodigoCampo* achado = nullptr;
        for (const CodigoCampo& cc : codigos) {
            if (col.Codigos.find(cc.codigo) != std::string::npos) {
                achado = &cc;
                break;
            }
        }
        if (!achado) continue;
        achados.emplace_back(achado->codigo);
        const std::string codigo = achado->codigo;
        if (codigo == "L016") m.IdentificadorDebito = 1;
        if (codigo == "L017") m.IdentificadorDebito = 2;
        if (codigo == "L022") m.IdentificadorCredito = 1;
        if (codigo == "L023") m.IdentificadorCredito = 2;
        for (int k : {achado->campo, achado->campo2}) {
            if (k < 1 || k > kCamposImportacao) continue;
            CampoImportacao& campo = m.Campos[static_cast<size_t>(k)];
            if (campo.Tamanho >= 1) continue;  // the first column with a usable length wins
            campo.Tamanho = col.Tamanho;
            if (col.Fixo == "Não" || !col.Constante.empty()) {
                const int l = std::max(0, col.Tamanho);
                campo.Constante = texto::Esquerda(TiraEspacos(col.Constante) + std::string(static_cast<size_t>(l), ' '), l);
                campo.Inicio = 0;
            } else {
                campo.Constante.clear();
                std::string p = col.Posicao;
                if (!p.empty() && p[0] == '\'') p.erase(0, 1);
                campo.Inicio = InteiroInicial(p.substr(0, std::min<size_t>(3, p.size())));
            }
        }
    }
    std::vector<bool> falta;
    for (const Requisito& r : RequisitosDoTipo(tipo)) {
        bool ok = false;
        for (const char* c : r.codigos)
            ok = ok || std::find(achados.begin(), achados.end(), std::string(c)) != achados.end();
        falta.push_back(!ok);
    }
    if (tipo == kImportaLancamentos && falta.size() == 5) {
        // An account given as a constant needs its history given as a constant too.
        auto vazio = [&](int k) { return TiraEspacos(m.Campos[static_cast<size_t>(k)].Constante).empty(); };
        if (vazio(6) && !vazio(5)) falta[1] = true;
        else if (vazio(9) && !vazio(8)) falta[3] = true;
    }
    const auto& req = RequisitosDoTipo(tipo);
    for (size_t i = 0; i < req.size(); ++i)
        if (falta[i]) m.Faltantes.emplace_back(req[i].texto);
    return m;
}

std::string TextoCamposFaltantes(const ModeloImportacao& modelo) {
    std::string t = "Campos obrigatórios para Importação:\n\n";
    for (const std::string& f : modelo.Faltantes) t += f + "\n";
    t += "\nImportação cancelada.";
    return t;
}

// ---------------------------------------------------------------- amounts

bool LeValor2Decimais(std::string_view bruto, bool comSinal, double& valor) {
    valor = 0;
    const std::string t = TiraEspacos(bruto);
    std::string digitos;
    bool negativo = false;
    size_t ultimoSeparador = std::string::npos;
    bool naoZero = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (Digito(c)) {
            digitos += c;
            if (c != '0') naoZero = true;
        } else if (c == '.' || c == ',') {
            ultimoSeparador = i;
        } else if (c == '-' && comSinal && !negativo && !naoZero && ultimoSeparador == std::string::npos) {
            negativo = true;
        } else {
            return false;
        }
    }
    if (negativo && (digitos.empty() || !Digito(t.back()))) return false;
    if (ultimoSeparador != std::string::npos) {
        const std::string_view resto = std::string_view(t).substr(ultimoSeparador + 1);
        if (resto.size() != 2 || !Digito(resto[0]) || !Digito(resto[1])) return false;
    }
    if (digitos.empty()) return !negativo;
    if (digitos.size() > 17) return false;
    while (digitos.size() < 3) digitos.insert(digitos.begin(), '0');
    const double v = std::stod(digitos.substr(0, digitos.size() - 2) + "." + digitos.substr(digitos.size() - 2));
    valor = Arredondado(negativo ? -v : v, 2);
    return true;
}

double ValorTexto5Decimais(std::string_view texto) {
    std::string digitos;
    for (char c : texto)
        if (Digito(c)) digitos += c;
    if (digitos.empty()) return 0;
    if (digitos.size() > 20) digitos = digitos.substr(digitos.size() - 20);
    while (digitos.size() < 6) digitos.insert(digitos.begin(), '0');
    const double v = std::stod(digitos.substr(0, digitos.size() - 5) + "." + digitos.substr(digitos.size() - 5));
    return Arredondado(v, 5);
}

bool LeValorCentroLancamento(std::string_view bruto, bool percentualComPonto, double& valor) {
    valor = 0;
    std::string t;
    for (char c : bruto) {
        if (c == ' ') continue;
        if (!Digito(c) && c != '.' && c != ',') return false;
        t += c;
    }
    if (percentualComPonto) {
        if (t.find(',') != std::string::npos) return false;
        if (t.find('.') == std::string::npos) t += ".00";
    }
    size_t p = t.find('.');
    if (p == std::string::npos) p = t.find(',');
    if (p != std::string::npos) {
        std::string depois = t.substr(p + 1);
        depois.resize(5, '0');
        t = t.substr(0, p + 1) + depois;
    }
    valor = ValorTexto5Decimais(t);
    return true;
}

// ---------------------------------------------------------------- the file

ArquivoImportacao LeArquivoImportacao(const std::filesystem::path& caminho) {
    ArquivoImportacao a;
    std::error_code ec;
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec)) return a;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return a;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return a;
    a.Situacao = SituacaoArquivoImportacao::Recusado;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        return a;
    if (bytes.find('\0') != std::string::npos) return a;
    const bool alto = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (alto && texto::Utf8Valido(bytes)) return a;
    // A final Ctrl-Z (the old end-of-file mark), also after the last line end.
    size_t fim = bytes.size();
    while (fim > 0 && (bytes[fim - 1] == '\r' || bytes[fim - 1] == '\n')) --fim;
    if (fim > 0 && bytes[fim - 1] == '\x1A') bytes.erase(fim - 1, 1);
    a.Linhas = texto::DivideLinhas(bytes);
    a.Situacao = SituacaoArquivoImportacao::Lido;
    return a;
}

}  // namespace ledra
