#include "taxfiles/RegrasJanelaEcd.h"

#include <algorithm>

#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "platform/text/Codificacao.h"
#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/MensagensContadas.h"
#include "taxfiles/Ecd.h"

namespace ledra {

EstadosAnoEcd EstadosDoAnoEcd(int ano) {
    EstadosAnoEcd e;
    e.Indicadores = ano >= 2013;
    e.TipoEcd = ano > 2013;
    e.FCONT = ano <= 2014;
    return e;
}

bool AceitaSituacaoEspecial(int ano, int posicao) { return ano < 2013 || posicao != 0; }

namespace {

std::string Maiusculas(const std::string& t) { return ConverteCaixa(t, 1); }

// The date rule: an accepted date as "ddmmyyyy", anything else empties the box.
std::string RegraData(Sessao& s, const std::string& t) {
    std::string d = t;
    ValidaData(d, false, s);
    d = TiraEspacos(d);
    return d.empty() ? std::string() : TiraPontuacao(d);
}

std::string Documento(ServicoMensagens* mensagens, const std::string& t) {
    std::string d = TiraPontuacao(t);
    if (!d.empty() && mensagens) {
        if (d.size() > 11) ValidaCNPJ(*mensagens, d);
        else ValidaCPF(*mensagens, d);
    }
    return TiraPontuacao(d);
}

// A date typed into a box: the rule of every date typed to be stored (ValidaDataDigitada), which
// refuses with 215 and empties the box where no date was typed.
std::string DataDigitada(Sessao& s, const std::string& t) {
    std::string d = t;
    ValidaDataDigitada(d, s);
    d = TiraEspacos(d);
    return d.empty() ? std::string() : TiraPontuacao(d);
}

bool CaixaDocumento(CaixaEcd caixa, int i) {
    return caixa == CaixaEcd::J930 && (i == 1 || i == 6 || i == 26 || i == 31);
}

bool CaixaData(CaixaEcd caixa, int i) {
    return (caixa == CaixaEcd::I030 && (i == 3 || i == 4 || i == 7)) ||
           (caixa == CaixaEcd::J930 && (i == 14 || i == 19 || i == 24));
}

}  // namespace

RegraCaixaEcd RegraDaCaixaEcd(CaixaEcd caixa, int i) {
    switch (caixa) {
        // the NIRE is the board of trade's code of 11 digits
        case CaixaEcd::I030: return i == 1 ? RegraCaixaEcd{80} : i == 8 ? RegraCaixaEcd{50} : i == 2 ? RegraCaixaEcd{11, 11} : RegraCaixaEcd{};
        case CaixaEcd::I012: return i == 1 ? RegraCaixaEcd{80} : i == 2 ? RegraCaixaEcd{1} : RegraCaixaEcd{};
        case CaixaEcd::J930:
            switch (i) {
                case 12: case 17: case 22: return {2};   // the UF of the CRC: the state's two letters
                case 10: case 15: case 20: return {60};  // e-mail
                case 11: case 16: case 21: return {14};  // telephone
                case 3: case 8: case 28: return {3};     // COD_ASSIN, the qualification's code
                default: return {};
            }
        case CaixaEcd::Hash: return {40};
        case CaixaEcd::CSCP: return {14};
        // the IBGE code of 7 digits, shown as "NN-NNNNN"
        case CaixaEcd::Municipio: return {8, 7};
    }
    return {};
}

int TamanhoCaixaEcd(CaixaEcd caixa, int i) { return RegraDaCaixaEcd(caixa, i).Tamanho; }

namespace {

// A box of a code of fixed digits: empty, or exactly that many digits once punctuation is gone.
bool DigitosConferem(CaixaEcd caixa, int i, const std::string& t) {
    const int n = RegraDaCaixaEcd(caixa, i).Digitos;
    if (n == 0) return true;
    const std::string d = TiraPontuacao(t);
    return d.empty() || (static_cast<int>(d.size()) == n && d.find_first_not_of("0123456789") == std::string::npos);
}

}  // namespace

std::string LeCaixaEcd(Sessao& s, CaixaEcd caixa, int i, const std::string& t) {
    if (texto::Comprimento(t) > static_cast<size_t>(TamanhoCaixaEcd(caixa, i))) return {};
    if (!DigitosConferem(caixa, i, t)) return {};
    if (caixa == CaixaEcd::Municipio) return FormaCodigoMunicipio(TiraPontuacao(t));
    if (CaixaDocumento(caixa, i)) {
        MensagensContadas contadas;
        const std::string d = Documento(&contadas, t);
        return contadas.n ? std::string() : d;
    }
    // A date box empties itself on a refused date; a stored date is already in the box's form.
    if (CaixaData(caixa, i)) return RegraData(s, t);
    return ConfereCaixaEcd(s, caixa, i, t);  // the other boxes' checks only reshape the text
}

std::string ConfereCaixaEcd(Sessao& s, CaixaEcd caixa, int i, const std::string& digitado) {
    // a line break or a tab pasted into the box is kept as the file writes it, a blank
    const std::string t = texto::UmaLinha(digitado);
    if (!DigitosConferem(caixa, i, t)) {
        if (s.Mensagens)
            s.Mensagens->MostraMensagem(5362, caixa == CaixaEcd::Municipio ? "Código do município" : "NIRE - Identificação da Empresa",
                                        std::to_string(RegraDaCaixaEcd(caixa, i).Digitos));
        return {};
    }
    switch (caixa) {
        case CaixaEcd::I030:
            switch (i) {
                case 0: case 2: return TiraPontuacao(t);
                case 3: case 4: case 7: return DataDigitada(s, t);
                case 8: case 9: return Maiusculas(TiraPontuacao(t));
                case 5: return Maiusculas(t);
                default: return t;
            }
        case CaixaEcd::I012: return i == 0 ? TiraPontuacao(t) : t;
        case CaixaEcd::Hash:
        case CaixaEcd::CSCP: return Maiusculas(TiraPontuacao(t));
        case CaixaEcd::Municipio: return FormaCodigoMunicipio(TiraPontuacao(t));
        case CaixaEcd::J930:
            switch (i) {
                case 1: case 6: case 26: case 31: return Documento(s.Mensagens, t);
                case 3: case 8: case 28: return TiraPontuacao(t);
                case 13: case 18: case 23: return Maiusculas(t);
                case 10: case 15: case 20: return t;  // an e-mail address keeps its case
                case 11: case 12: case 16: case 17: case 21: case 22: return Maiusculas(TiraPontuacao(t));
                case 14: case 19: case 24: return DataDigitada(s, t);
                default: return t;
            }
    }
    return t;
}

int LinhasEcd(const ConfiguracaoEcd& c, int lista) {
    return static_cast<int>(lista == 1 ? c.Registros0007.size() : c.LivrosI012.size());
}

int IncluiLinhaEcd(Sessao& s, ConfiguracaoEcd& c, int lista) {
    const int n = LinhasEcd(c, lista) + 1;
    if (n > kMaxLinhasListaEcd) {
        if (s.Mensagens) s.Mensagens->MostraMensagem(92, "16.300");
        return 0;
    }
    if (lista == 1) c.Registros0007.push_back({});
    else c.LivrosI012.push_back({});
    return n;
}

int ExcluiLinhaEcd(ConfiguracaoEcd& c, int lista, int linha) {
    const int n = LinhasEcd(c, lista);
    if (n < 2) return n;  // the last row stays
    if (linha < 1 || linha > n) return std::clamp(linha, 1, n);
    if (lista == 1) c.Registros0007.erase(c.Registros0007.begin() + (linha - 1));
    else c.LivrosI012.erase(c.LivrosI012.begin() + (linha - 1));
    return std::min(linha, n - 1);
}

bool PermiteDREUsuario(Sessao& s, bool apuracao, bool existeApuracao, int mesFinal) {
    return apuracao && existeApuracao && !ArquivoFalta(s, CaminhoArquivoDRE(s, s.AnoAtual, mesFinal).string(), true);
}

}  // namespace ledra
