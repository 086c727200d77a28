#include "core/Formulas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Codigos.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {
namespace {

constexpr std::string_view kOperadores = "*/+-)";  // what ends an operand
constexpr std::string_view kComparacoes = "<>#=";

bool EhOperador(char c) { return kOperadores.find(c) != std::string_view::npos; }
bool EhComparacao(char c) { return kComparacoes.find(c) != std::string_view::npos; }

[[noreturn]] void Estouro() { throw ErroFormula(ErroFormula::Tipo::Estouro); }

void VerificaTamanho(const std::string& texto) {
    if (static_cast<long>(texto::Comprimento(texto)) > kTamanhoMaximoFormula) Estouro();
}

// The number spelled by the (at most three) characters after a reference letter, and the end of
// the reference: the next operator character, or the end of the text.
struct Referencia {
    double numero = 0;
    size_t fim = 0;
};
Referencia LeReferencia(const std::string& texto, size_t letra) {
    Referencia r;
    r.numero = NumeroInicial(std::string_view(texto).substr(letra + 1, 3));
    size_t fim = letra + 1;
    while (fim < texto.size() && !EhOperador(texto[fim])) ++fim;
    r.fim = fim;
    return r;
}

// A number typed into an expression, rounded to six decimals as an operand is.
double Operando(std::string_view texto) { return ValorDigitado(texto, 6); }

// One pass of the reduction: every operation of `operadores`, from left to right.
void Passo(std::string& t, std::string_view operadores) {
    for (;;) {
        // The first operator of the pass from the second character: a sign in the first position
        // belongs to the first number.
        size_t op = std::string::npos;
        for (size_t i = 1; i < t.size(); ++i)
            if (operadores.find(t[i]) != std::string_view::npos) {
                op = i;
                break;
            }
        if (op == std::string::npos) return;

        // Left operand: back to the previous operator character; one in the first position is a
        // sign and belongs to the operand.
        size_t inicio = op;
        while (inicio > 0 && !EhOperador(t[inicio - 1])) --inicio;
        if (inicio == 1) inicio = 0;
        // Right operand: up to the next operator character; a sign right after the operator
        // belongs to it.
        size_t fim = op + 1;
        if (fim < t.size() && (t[fim] == '-' || t[fim] == '+')) ++fim;
        while (fim < t.size() && !EhOperador(t[fim])) ++fim;

        const double a = Operando(std::string_view(t).substr(inicio, op - inicio));
        const double b = Operando(std::string_view(t).substr(op + 1, fim - op - 1));
        double r = 0;
        switch (t[op]) {
            case '*': r = a * b; break;
            case '/':
                if (b == 0) {
                    if (a == 0) Estouro();
                    throw ErroFormula(ErroFormula::Tipo::DivisaoPorZero);
                }
                r = a / b;
                break;
            case '+': r = a + b; break;
            default: r = a - b; break;
        }
        t.replace(inicio, fim - inicio, TextoValorFormula(r));
    }
}

// Reduces a text without parentheses: multiplications and divisions, then additions and
// subtractions.
std::string Reduz(std::string t) {
    Passo(t, "*/");
    Passo(t, "+-");
    return t;
}

}  // namespace

std::string TextoValorFormula(double valor) {
    if (!std::isfinite(valor)) Estouro();
    if (valor == 0) return "0";
    // 15 significant digits, as the old runtime wrote numbers into text, but never with an
    // exponent: the digits are placed around the point by hand.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    std::string digitos;
    digitos += buf[0];
    digitos.append(buf + 2, 14);
    const int expoente = std::atoi(std::strchr(buf, 'e') + 1);
    while (digitos.size() > 1 && digitos.back() == '0') digitos.pop_back();
    std::string r;
    if (expoente >= 0) {
        const size_t inteiros = static_cast<size_t>(expoente) + 1;
        if (digitos.size() <= inteiros) r = digitos + std::string(inteiros - digitos.size(), '0');
        else r = digitos.substr(0, inteiros) + "." + digitos.substr(inteiros);
    } else {
        r = "0." + std::string(static_cast<size_t>(-expoente - 1), '0') + digitos;
    }
    if (valor < 0) r.insert(0, "-");
    return r;
}

std::optional<std::string> TextoFormula(Sessao& sessao, long numero) {
    FormulasExecucao* execucao = sessao.FormulasDaExecucao.get();
    if (execucao) {
        auto it = execucao->textos.find(numero);
        if (it != execucao->textos.end()) return it->second;
    }
    std::optional<std::string> texto;
    if (LocalizaTexto(sessao, 2, numero, true)) texto = sessao.TabFormulas->Campo("Descrição").ComoTexto();
    if (execucao) execucao->textos.emplace(numero, texto);
    return texto;
}

ExecucaoFormulas::ExecucaoFormulas(Sessao& sessao) : sessao_(sessao) {
    if (!sessao_.FormulasDaExecucao) {
        sessao_.FormulasDaExecucao = std::make_shared<FormulasExecucao>();
        dona_ = true;
    }
}

ExecucaoFormulas::~ExecucaoFormulas() {
    if (dona_) sessao_.FormulasDaExecucao.reset();
}

double CalculaExpressao(Sessao& sessao, std::string_view entrada) {
    std::string t = texto::Maiusculas(TiraEspacos(entrada));
    if (t.empty()) return 0;
    // The limit holds for every expression, with or without nested formulas.
    VerificaTamanho(t);

    // Nested formulas, each put in between parentheses as it is stored (not in capitals). A
    // formula that refers to itself grows until the limit stops it; the count of steps is a
    // second bound for texts that would not grow.
    long passos = 0;
    for (size_t f; (f = t.find('F')) != std::string::npos;) {
        const Referencia ref = LeReferencia(t, f);
        std::string insercao = "(0)";
        const double n = std::nearbyint(ref.numero);
        if (n >= 1 && n <= 2147483647.0) {
            if (auto formula = TextoFormula(sessao, static_cast<long>(n))) insercao = "(" + *formula + ")";
        }
        t.replace(f, ref.fim - f, insercao);
        VerificaTamanho(t);
        if (++passos > 10 * kTamanhoMaximoFormula) Estouro();
    }

    // Values of the current account: numeric items 11 to 97 of the code expander.
    for (size_t p; (p = t.find('P')) != std::string::npos;) {
        const Referencia ref = LeReferencia(t, p);
        double valor = 0;
        if (ref.numero >= 11 && ref.numero <= 97) {
            ExpandeCodigo(sessao, "P" + Format(ref.numero, "000"), false);
            if (sessao.CodigoNumerico) valor = sessao.ValorRetorno;
        }
        t.replace(p, ref.fim - p, TextoValorFormula(valor));
    }

    t = TrocaTexto(t, " ", "");

    const long abertos = ContaCaracter(t, "("), fechados = ContaCaracter(t, ")");
    if ((abertos > 0 || fechados > 0) && abertos != fechados) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(18);
        return 0;
    }

    // Parentheses, innermost first; a closing one with no opening one before it gets one in front
    // of the whole text.
    for (size_t fecha; (fecha = t.find(')')) != std::string::npos;) {
        const size_t abre = fecha == 0 ? std::string::npos : t.rfind('(', fecha - 1);
        if (abre == std::string::npos) {
            t.insert(0, "(");
            continue;
        }
        t.replace(abre, fecha - abre + 1, Reduz(t.substr(abre + 1, fecha - abre - 1)));
    }
    return NumeroInicial(Reduz(std::move(t)));
}

double AvaliaFormula(Sessao& sessao, std::string_view texto) {
    if (texto.empty()) return 0;
    ExecucaoFormulas execucao(sessao);
    try {
        if (texto.size() < 2 || texto.substr(0, 2) != "SE") return CalculaExpressao(sessao, texto);

        // "SE" left comparison right "," then "," else
        size_t c = 2;
        while (c < texto.size() && !EhComparacao(texto[c])) ++c;
        if (c >= texto.size()) Estouro();
        const size_t tamanhoComparacao = c + 1 < texto.size() && EhComparacao(texto[c + 1]) ? 2 : 1;
        const std::string_view comparacao = texto.substr(c, tamanhoComparacao);
        const size_t depois = c + tamanhoComparacao;
        const size_t virgula = texto.find(',');
        if (virgula == std::string_view::npos || virgula < depois) Estouro();
        const std::string_view esquerda = texto.substr(2, c - 2);
        const std::string_view direita = texto.substr(depois, virgula - depois);
        const std::string_view resto = texto.substr(virgula + 1);
        const size_t segunda = resto.find(',');
        if (segunda == std::string_view::npos) Estouro();
        const std::string_view entao = resto.substr(0, segunda);
        const std::string_view senao = resto.substr(segunda + 1);

        const double a = CalculaExpressao(sessao, esquerda);
        const double b = CalculaExpressao(sessao, direita);
        bool verdade = false;
        if (comparacao == "=") verdade = a == b;
        else if (comparacao == ">") verdade = a > b;
        else if (comparacao == "<") verdade = a < b;
        else if (comparacao == ">=") verdade = a >= b;
        else if (comparacao == "<=") verdade = a <= b;
        else if (comparacao == "<>") verdade = a != b;
        return CalculaExpressao(sessao, verdade ? entao : senao);
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const ErroFormula*>(&e);
        const bool divisao = erro && erro->tipo == ErroFormula::Tipo::DivisaoPorZero;
        if (sessao.Mensagens)
            sessao.Mensagens->MostraMensagem(20, divisao ? TEXTO_DIVISAO_POR_ZERO : TEXTO_ESTOURO_FORMULA,
                                             "Fórmula : " + std::string(texto), "");
        sessao.Confirmado = true;
        return 0;
    }
}

}  // namespace ledra
