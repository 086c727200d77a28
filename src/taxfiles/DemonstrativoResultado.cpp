/*
 * Turns the coded accounts of the chart into an income statement. CarregaContasDRE reads the chart
 * into rows with a quarter and a year amount; codes typed over those rows pass through
 * NormalizaCodigoDRE and AplicaCodigoDRE, and GravaCodigosDRE stores them back. CalculaDRE sums
 * the rows by group and subtotal digit, derives the result lines and orders everything by a short
 * text key. GravaArquivoDRE relies on that order, because each subtotal names the last total line
 * written before it. The December question's answer travels by reference through LeCodigoDRE, so
 * that a whole run uses one choice.
 */
#include "taxfiles/DemonstrativoResultado.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "core/CamposFixos.h"
#include "core/MovimentoSemApuracao.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace cp = db::campos;

// The order is part of the calculation: position plus one is the group number that indexes the
// totals in CalculaDRE, gives the sort letter and picks the colour in the tree. Moving an entry
// changes the result formula. `natureza` is the side on which an amount adds to its group. The
// code without its leading T is the key that account codes carry, so "TROB" gathers ROB1 to ROB9.
const std::array<GrupoDRE, 11> kGruposDRE = {{
    {"TROB", "Receita Operacional Bruta", 'C'},
    {"TDRB", "Deduções da Receita Bruta", 'D'},
    {"TCPS", "Custos (Produtos, Serviços, Produção)", 'D'},
    {"TDOP", "Despesas Operacionais", 'D'},
    {"TDNO", "Despesas Não Operacionais", 'D'},
    {"TRDV", "Outras Receitas", 'C'},
    {"TDDV", "Outras Despesas", 'D'},
    {"TPCS", "Provisão para Contribuição Social", 'D'},
    {"TPIR", "Provisão para o Imposto de Renda", 'D'},
    {"TPCB", "Participações e Contribuições", 'D'},
    {"TAPR", "Apuração do Resultado", 'C'},
}};

namespace {

// Colours are 0xBBGGRR, so 255 is red and 0xFF0000 is blue.
constexpr unsigned kVermelho = 255, kAzul = 0xFF0000, kVerde = 0x8000, kPreto = 0;

// Answers the group number from 1 to 11, and 0 for an unknown key. "TRI" is not in the table and
// gives 0, so LeCodigoDRE has to turn such a code into "APR" before it is looked up.
int Grupo(const std::string& chave) {
    for (size_t g = 0; g < kGruposDRE.size(); ++g)
        if (std::string(kGruposDRE[g].codigo).substr(1) == chave) return static_cast<int>(g) + 1;
    return 0;
}

// Group 1 gives "A" and group 11 gives "K" (64 + 11 = 75).
char Letra(int g) { return static_cast<char>(64 + g); }
std::string Oposto(const std::string& lado) { return lado == "C" ? "D" : "C"; }
// A character that is no digit gives 0, the same as "0"; callers treat 0 as no subtotal, since
// subtotals run from 1 to 9.
int Digito(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// December asks once whether the statement shows the year's own movement or the quarter's; in
// the other months the quarter's.
void PerguntaApuracaoAnual(Sessao& s, bool& perguntada, bool& anual) {
    // Outside December `anual` keeps the value the caller gave it. Without a message service the
    // answer counts as No, and the question is still marked as asked.
    if (s.MesAtual != 12 || perguntada) return;
    const int r = s.Mensagens ? s.Mensagens->MostraTextoFixo("Demonstrar relatório com a apuração ANUAL ?",
                                                             TipoMensagem::Pergunta, BotoesMensagem::SimNao, "APURAÇÃO")
                              : RespostaNao;
    anual = r == RespostaSim;
    perguntada = true;
}

// A row that may show in the statement: a closing code, or the code of a group with an amount of
// the year or of the quarter.
bool LinhaDeResultado(const ContaDRE& c) {
    // Closing codes count even with a zero amount, because they alone are reason enough to ask the
    // annual question. A five-character code is a title such as "SROB2", whose group key starts
    // after the S.
    const std::string codigo = texto::Maiusculas(c.codigo);
    const std::string inicio = codigo.substr(0, 3);
    if (inicio == "APR" || inicio == "TRI") return true;
    if (c.valor == 0 && c.valorAno == 0) return false;
    return codigo.size() == 5 && codigo[0] == 'S' ? Grupo(codigo.substr(1, 3)) != 0 : Grupo(inicio) != 0;
}

}  // namespace

std::vector<ContaDRE> CarregaContasDRE(Sessao& s, bool& nulo, bool& modificado) {
    nulo = modificado = false;
    std::vector<ContaDRE> r;
    if (!s.Fonte.TabPlano || !s.TabFontes) return r;  // no company open: an empty chart
    PosicionaFonte(s);
    const std::string grupos = s.TabFontes->Campo(cp::Fontes::Grupos).ComoTexto();
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("Conta");
    if (p.Vazia()) return r;
    // The statement's period is the quarter of the session's month, up to that month, or with the
    // annual closing chosen in December the year up to it: the result accounts' own movement over
    // it, the closings' entries left out, whether the year was closed by quarters, by months, only
    // in December, part of the way or not yet at all.
    const int mes = std::clamp(s.MesAtual, 1, 12);
    // The first month of the quarter comes from integer division: for August, (8 - 1) / 3 * 3 + 1
    // = 7, so the movement runs from July to August. Both maps are keyed by the internal account
    // code and are built once, before the loop over the chart.
    const std::unordered_map<long, double> trimestre = MovimentosSemApuracao(s, (mes - 1) / 3 * 3 + 1, mes);
    const std::unordered_map<long, double> ano = MovimentosSemApuracao(s, 1, mes);
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        ContaDRE c;
        c.natureza = p.Campo(cp::Plano::Natureza).ComoTexto();
        c.conta = p.Campo(cp::Plano::Conta).ComoTexto();
        c.descricao = p.Campo(cp::Plano::Descricao).ComoTexto();
        c.tipo = p.Campo(cp::Plano::Tipo).ComoTexto();
        c.codigoInterno = static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong());
        c.reduzido = p.Campo(cp::Plano::Reduzido).ComoTexto();
        // The call receives no account, and the balance taken from the session below belongs to
        // this row, so it must run inside the loop, after the table has moved to the account.
        CarregaMesesConta(s, s.MesAtual);
        const char g = c.conta.empty() ? ' ' : c.conta[0];
        // A result account shows its movement, any other its balance. What the company declared
        // decides (04 a result; 01 to 03, as equity kept as a group of its own, and 05 and 09 not);
        // the company's asset and liability groups only where nothing is declared.
        const db::Valor sped = p.Campo(cp::Plano::NaturezaSped);
        // A Null declaration becomes 0, which is none of the declared values, so the account's
        // group decides.
        const double natureza = sped.Nulo() ? 0 : sped.ComoDouble();
        const bool declarada = natureza == 1 || natureza == 2 || natureza == 3 || natureza == 4 || natureza == 5 || natureza == 9;
        // The first two characters of `grupos` are the asset and liability groups. If it starts
        // with "12", an undeclared account "1101" shows its balance and "3101" its movement. With
        // fewer than two characters every undeclared account shows movement.
        const bool saldo = declarada ? natureza != 4 : grupos.size() >= 2 && (g == grupos[0] || g == grupos[1]);
        if (saldo) {
            // A balance is the same under either choice, so the annual answer does not change
            // these rows.
            c.valor = c.valorAno = s.SaldoAcumuladoMes[static_cast<size_t>(s.MesAtual)];
        } else {
            const auto f = trimestre.find(c.codigoInterno);
            c.valor = f == trimestre.end() ? 0 : f->second;
            // Not the closing columns: a year closed only part of the way, or not at all, has a
            // result beyond what its closings took out.
            const auto a = ano.find(c.codigoInterno);
            c.valorAno = a == ano.end() ? 0 : a->second;
        }
        const db::Valor a = p.Campo(cp::Plano::Aglutinacao);
        // In the Null case and the overlong case the row's code stays empty; the flags let the
        // caller know that the rows differ from what is stored.
        if (a.Nulo()) nulo = true;
        else if (texto::Comprimento(a.ComoTexto()) > 5) modificado = true;
        else c.codigo = a.ComoTexto();
        r.push_back(std::move(c));
    }
    return r;
}

// An empty string clears the code, while nullopt refuses the text. Only the first three letters
// and the last character kept count: "rob12" becomes "ROB2", and "srob12", cut to five characters
// first, becomes "SROB1".
std::optional<std::string> NormalizaCodigoDRE(const std::string& digitado, bool& plano) {
    // Blanks typed between the parts do not count ("s rob 2" is SROB2).
    std::string t = texto::Esquerda(texto::Maiusculas(TrocaTexto(digitado, " ", "")), 5);
    plano = false;
    if (t.empty()) return std::string();
    // No key begins with S, so a leading S can only mark a title code.
    const bool titulo = t[0] == 'S';
    if (titulo) t.erase(0, 1);
    static const char* const kChaves[] = {"ROB", "DRB", "CPS", "DOP", "DNO", "RDV", "DDV", "PCS", "PIR", "PCB", "APR", "TRI"};
    const std::string chave = t.substr(0, 3);
    if (std::none_of(std::begin(kChaves), std::end(kChaves), [&](const char* k) { return chave == k; })) return std::nullopt;
    if (t.size() < 4) return std::nullopt;
    const int d = Digito(t.back());
    if (d < 1) return std::nullopt;
    plano = !titulo;
    return (titulo ? "S" : "") + chave + std::to_string(d);
}

// A range may come with its ends reversed and may reach beyond the sheet; it is ordered and
// clipped to rows 1 to n. Overlapping ranges do no harm, as a row just receives the same code
// again.
std::string AplicaCodigoDRE(std::vector<ContaDRE>& contas, const std::vector<FaixaLinhas>& faixas,
                            const std::string& codigo, bool plano, int linhaEditada) {
    const int n = static_cast<int>(contas.size());
    auto analitica = [&](int linha) { return contas[static_cast<size_t>(linha - 1)].tipo == "A"; };
    for (const FaixaLinhas& f : faixas)
        for (int r = std::max(1, std::min(f.primeira, f.ultima)); r <= std::min(n, std::max(f.primeira, f.ultima)); ++r)
            if (!plano || analitica(r)) contas[static_cast<size_t>(r - 1)].codigo = codigo;
    if (linhaEditada >= 1 && linhaEditada <= n && plano && !analitica(linhaEditada)) return {};
    return codigo;
}

// Parents are added before their children, so a tree can be filled in one pass. Groups 0 and 5,
// the revenues, are blue, the other groups before the closing one red, and the closing group is
// bold in the default colour.
std::vector<NoArvoreDRE> NosArvoreDRE() {
    std::vector<NoArvoreDRE> r;
    for (size_t g = 0; g < kGruposDRE.size(); ++g) {
        NoArvoreDRE n{kGruposDRE[g].codigo, kGruposDRE[g].titulo, "", 0, false};
        if (g == 0 || g == 5) n.cor = kAzul;
        else if (g < 10) n.cor = kVermelho;
        else n.negrito = true;
        r.push_back(std::move(n));
    }
    for (size_t g = 0; g < kGruposDRE.size(); ++g) {
        const std::string chave = std::string(kGruposDRE[g].codigo).substr(1);
        for (int d = 1; d <= 9; ++d) {
            const std::string sufixo = chave + std::to_string(d);
            r.push_back({"S" + sufixo, "S" + sufixo + " - Descrição para as contas " + sufixo, kGruposDRE[g].codigo});
            // The closing group's quarters answer to APRn and TRIn alike.
            const std::string analitico = g == 10 && d <= 4 ? sufixo + ", TRI" + std::to_string(d) : sufixo;
            r.push_back({analitico, analitico + " - Relação de contas analíticas", "S" + sufixo});
        }
    }
    return r;
}

// A "TRI" code counts only in its own quarter, where it reads as the closing code: in August
// "TRI3" becomes "APR3" and "TRI2" becomes empty, which drops the row. "APR" codes pass unchanged.
std::string LeCodigoDRE(Sessao& s, const std::string& texto, bool& perguntada, bool& anual) {
    std::string codigo = texto::Maiusculas(texto);
    const std::string inicio = codigo.substr(0, 3);
    if (inicio != "APR" && inicio != "TRI") return codigo;
    const int q = codigo.size() >= 4 ? Digito(codigo[3]) : 0;
    PerguntaApuracaoAnual(s, perguntada, anual);
    if (inicio != "TRI") return codigo;
    const int trimestre = (s.MesAtual - 1) / 3 + 1;
    // With the annual closing, even the fourth quarter's "TRI4" is dropped, leaving the "APR" rows
    // to represent the closing.
    if (trimestre == 4 && anual) return "";
    return q == trimestre ? "APR" + std::to_string(q) : "";
}

// Works in passes: the accounts fill the subtotals, the subtotals give the group totals, and the
// totals give the result lines. Lines are appended in any convenient order and only the sort key
// decides where they appear, so each new kind of line needs a key that fits the scheme.
ResultadoDRE CalculaDRE(Sessao& s, const std::vector<ContaDRE>& contas) {
    ResultadoDRE r;
    bool perguntada = false;
    std::array<std::array<std::string, 10>, 12> titulos{};
    std::array<std::array<double, 10>, 12> subtotais{};
    std::array<double, 12> totais{};
    std::vector<LinhaDRE>& l = r.linhas;
    int contasLancadas = 0;
    // The annual question decides the amounts of every row (the year's own movement or the
    // quarter's), so it is asked before the first row is read, and whenever the statement has rows
    // to show: a company closed only on 31/12 whose statement holds no row of the closing group
    // reads its year, too, as it chooses.
    if (std::any_of(contas.begin(), contas.end(), LinhaDeResultado)) PerguntaApuracaoAnual(s, perguntada, r.anual);
    for (const ContaDRE& c : contas) {
        const std::string codigo = LeCodigoDRE(s, c.codigo, perguntada, r.anual);
        const double valor = r.anual ? c.valorAno : c.valor;
        // A title account without an amount is skipped as well; its subtotal then gets the generic
        // "SUB-TOTAL" text further down.
        if (codigo.empty() || valor == 0) continue;
        double v = valor;
        if (codigo.size() == 5) {
            const int g = Grupo(codigo.substr(1, 3));
            if (!g) continue;
            const int d = Digito(codigo.back());
            // The first account with a given title code names the subtotal; later ones with the
            // same code are ignored.
            if (!titulos[static_cast<size_t>(g)][static_cast<size_t>(d)].empty()) continue;
            // A blank stands in for a missing description, because an empty entry means that the
            // subtotal has no title row yet.
            titulos[static_cast<size_t>(g)][static_cast<size_t>(d)] = c.descricao.empty() ? " " : c.descricao;
            LinhaDRE x;
            x.codigo = codigo;
            x.descricao = TiraEspacos(c.descricao);
            x.chave = std::string(1, Letra(g)) + std::to_string(d);
            x.natureza = c.natureza;
            l.push_back(x);
            ++contasLancadas;
            continue;
        }
        const int g = Grupo(codigo.substr(0, 3));
        if (!g) continue;
        const int d = codigo.empty() ? 0 : Digito(codigo.back());
        LinhaDRE x;
        x.sinal = v;
        std::string lado = c.natureza;
        // A negative amount moves to the other side as a positive one: -50 on a debit account
        // becomes 50 C, which adds 50 to a credit group and takes 50 from a debit group.
        if (v < 0) {
            lado = Oposto(c.natureza);
            v = -v;
        }
        x.lado = lado;
        double& sub = subtotais[static_cast<size_t>(g)][static_cast<size_t>(d)];
        sub += lado[0] == kGruposDRE[static_cast<size_t>(g - 1)].natureza ? v : -v;
        // Rounding at each addition keeps binary remainders from building up, so that the test for
        // a zero subtotal below works on cents.
        Arredonda(sub, 2);
        x.codigo = codigo;
        x.conta = c.conta;
        x.descricao = TiraEspacos(c.descricao);
        x.valor = v;
        x.temValor = true;
        // The digit is doubled so that accounts fall under their subtotal: "A" (group total), "A2"
        // (subtotal), "A22" (its accounts), then "A3".
        x.chave = std::string(1, Letra(g)) + std::to_string(d) + std::to_string(d);
        l.push_back(x);
        ++contasLancadas;
    }
    if (contasLancadas == 0) {
        r.vazio = true;
        if (s.Mensagens) s.Mensagens->MostraMensagem(1140);
        return r;
    }
    auto pinta = [](LinhaDRE& x) {
        x.negrito = true;
        x.cor = x.lado == "D" ? kVermelho : kAzul;
    };
    for (int g = 1; g <= 11; ++g) {
        const GrupoDRE& grupo = kGruposDRE[static_cast<size_t>(g - 1)];
        const std::string chave = std::string(grupo.codigo).substr(1);
        const std::string nat(1, grupo.natureza);
        bool temLinha = false;
        for (int d = 1; d <= 9; ++d) {
            const std::string sCod = "S" + chave + std::to_string(d);
            const double a = subtotais[static_cast<size_t>(g)][static_cast<size_t>(d)];
            if (a != 0) {
                LinhaDRE* x = nullptr;
                if (!titulos[static_cast<size_t>(g)][static_cast<size_t>(d)].empty())
                    for (auto& y : l)
                        if (y.codigo == sCod) {
                            x = &y;
                            break;
                        }
                if (!x) {
                    LinhaDRE n;
                    n.codigo = sCod;
                    n.descricao = "SUB-TOTAL " + std::to_string(d) + " " + texto::Maiusculas(grupo.titulo);
                    n.chave = std::string(1, Letra(g)) + std::to_string(d);
                    l.push_back(n);
                    // The pointer is taken after the push, which may move the whole vector; it
                    // must not be kept across another push_back.
                    x = &l.back();
                }
                x->lado = a >= 0 ? nat : Oposto(nat);
                x->calculado = std::fabs(a);
                x->temCalculado = true;
                pinta(*x);
                temLinha = true;
            } else {
                // A subtotal of zero loses its title row. The row is blanked and given a key
                // beyond all the others, then removed after the sort, which avoids erasing during
                // the loop.
                for (auto& y : l)
                    if (y.codigo == sCod) {
                        y = LinhaDRE{};
                        y.chave = "Z999";
                    }
            }
        }
        // A group without a nonzero subtotal gets no line and its total stays 0. One whose
        // subtotals cancel each other still shows a total of zero.
        if (!temLinha) continue;
        double t = 0;
        for (int d = 1; d <= 9; ++d) t += subtotais[static_cast<size_t>(g)][static_cast<size_t>(d)];
        Arredonda(t, 2);
        totais[static_cast<size_t>(g)] = t;
        LinhaDRE n;
        n.codigo = grupo.codigo;
        n.descricao = texto::Maiusculas(grupo.titulo);
        n.chave = std::string(1, Letra(g));
        n.natureza = nat;
        n.lado = t >= 0 ? nat : Oposto(nat);
        n.calculado = std::fabs(t);
        n.temCalculado = true;
        pinta(n);
        l.push_back(n);
    }
    const auto& T = totais;
    double R = 0;
    // Reads R by reference, so R must hold the new figure before each call. The line and its two
    // blanks share one key; they stay in this order only because the sort is stable. The 999
    // places them after every row of the group with that letter.
    auto resultado = [&](const char* codigo, const std::string& texto, const char* chave, unsigned cor) {
        LinhaDRE branco;
        branco.chave = chave;
        l.push_back(branco);
        LinhaDRE n;
        n.codigo = codigo;
        n.descricao = texto;
        n.natureza = "C";
        n.lado = R >= 0 ? "C" : "D";
        n.calculado = std::fabs(R);
        n.temCalculado = true;
        n.chave = chave;
        n.negrito = true;
        n.cor = cor;
        l.push_back(n);
        l.push_back(branco);
    };
    // Each total is positive on its own group's side, so debit groups are subtracted. With T[1]
    // 1000, T[2] 100, T[3] 400, T[4] 200, T[6] 50, T[8] 30, T[9] 40, T[10] 20 and the others 0, R
    // goes 900, 500, 350, 280 and ends at 260.
    R = Arredondado(T[1] - T[2], 2);
    resultado("TLIQ", "RECEITA OPERACIONAL LÍQUIDA", "B999", kVerde);
    if (T[3] != 0) {
        R = Arredondado(R - T[3], 2);
        resultado("TOPB", "RESULTADO OPERACIONAL BRUTO", "C999", kVerde);
    }
    R = Arredondado(R - T[4] - T[5] + T[6] - T[7], 2);
    // The figure checked against the closing group is the result before participations: 350 in the
    // example above, replaced by 280 once there are provisions. Subtracting T[10] later does not
    // touch it.
    r.referencia = R;
    resultado("TAPT", "RESULTADO ANTES DAS PROVISÕES TRIBUTÁRIAS", "G999", kPreto);
    // Absolute values are added so that two provisions of opposite sign do not cancel out and hide
    // the line.
    if (std::fabs(T[8]) + std::fabs(T[9]) != 0) {
        R = Arredondado(R - T[8] - T[9], 2);
        r.referencia = R;
        resultado("TPAR", "RESULTADO ANTES DAS PARTICIPAÇÕES", "I999", kVerde);
    }
    R = Arredondado(R - T[10], 2);
    resultado("TRLE", "RESULTADO LÍQUIDO DO EXERCÍCIO " + std::to_string(s.AnoAtual), "J999", kVerde);
    r.apuracao = Arredondado(T[11], 2);
    r.referencia = Arredondado(r.referencia, 2);
    // Exact comparison of doubles works here because both sides have just been rounded to two
    // decimals in the same way.
    r.confere = r.apuracao == r.referencia;
    // The L keys put this notice after the closing group, K. `arquivo` stays empty in this case,
    // so no file is proposed.
    if (!r.confere) {
        LinhaDRE b;
        b.chave = "L990";
        l.push_back(b);
        LinhaDRE x;
        x.descricao = "RESULTADO LÍQUIDO DO EXERCÍCIO " + std::to_string(s.AnoAtual) + " É";
        x.calculado = r.referencia;
        x.temCalculado = true;
        x.chave = "L991";
        x.negrito = true;
        x.cor = kVermelho;
        l.push_back(x);
        x.descricao = "DIFERENTE DA APURAÇÃO DO RESULTADO INFORMADO.";
        x.calculado = r.apuracao;
        x.chave = "L992";
        l.push_back(x);
    } else {
        r.arquivo = CaminhoArquivoDRE(s, s.AnoAtual, s.MesAtual);
    }
    std::stable_sort(l.begin(), l.end(), [](const LinhaDRE& a, const LinhaDRE& b) { return a.chave < b.chave; });
    l.erase(std::remove_if(l.begin(), l.end(), [](const LinhaDRE& x) { return x.chave == "Z999"; }), l.end());
    return r;
}

bool GravaArquivoDRE(Sessao& s, const std::filesystem::path& caminho, const std::vector<LinhaDRE>& linhas) {
    std::string bytes;
    std::string superior;
    for (const LinhaDRE& x : linhas) {
        // Leaves out the closing group (K) and the mismatch notice (L), which belong to the screen
        // only.
        if (x.chave.empty() || x.chave[0] < 'A' || x.chave[0] > 'J') continue;
        // Account rows and blank lines stop here: only S codes (subtotals) and T codes (totals and
        // results) become J150 lines.
        if (x.codigo.empty() || (x.codigo[0] != 'S' && x.codigo[0] != 'T')) continue;
        const bool total = x.codigo[0] == 'T';
        const std::string codigo = x.codigo[0] == 'S' ? x.codigo.substr(1) : x.codigo;
        std::string linha = "|J150";
        auto campo = [&](const std::string& t) {
            linha.push_back('|');
            sped::AcrescentaCampo(linha, t);
        };
        campo(codigo);
        campo(total ? "T" : "D");
        campo(total ? "1" : "2");
        // A subtotal names the group total above it, so the lines must arrive as CalculaDRE sorted
        // them. "TROB" followed by "SROB1" gives a level 1 line TROB without a parent, then a
        // level 2 line ROB1 whose parent is TROB.
        campo(total ? "" : superior);
        campo(TiraAspas(x.descricao));
        campo(sped::Valor(x.calculado));
        campo(x.lado);
        campo(x.lado == "D" ? "D" : "R");
        campo("");
        linha += "|\r\n";
        bytes += linha;
        if (total) superior = codigo;
    }
    if (texto::GravaArquivoBytes(caminho, bytes)) return true;
    if (s.Mensagens) s.Mensagens->MostraMensagem(204, "Arquivo: " + caminho.string() + "\r\nNão foi possível abrí-lo...");
    return false;
}

// An account that is gone from the chart is counted and skipped while the others are still stored;
// only an exception abandons the whole set.
int GravaCodigosDRE(Sessao& s, const std::vector<ContaDRE>& contas) {
    int faltam = 0;
    db::Tabela& p = *s.Fonte.TabPlano;
    try {
        db::Transacao t(*s.Conexao, IniciaEscrita);
        for (const ContaDRE& c : contas) {
            // The search also moves the chart table to the account, and the Edit and Update that
            // follow act on that row.
            if (!LocalizaConta(s, db::Valor(c.codigoInterno), 3, true)) {
                ++faltam;
                continue;
            }
            p.Edit();
            // Empty codes are written too; that is how a code cleared in the sheet leaves the
            // chart.
            p.Define(cp::Plano::Aglutinacao, db::Valor(c.codigo));
            p.Update();
        }
        // Confirmed only after the last row. If anything throws earlier, the transaction object is
        // already destroyed, unconfirmed, when the handler runs.
        t.Confirma();
    } catch (const std::exception& e) {
        // Nothing stored: the window keeps the codes typed, to be saved again.
        if (p.EditMode() != 0) p.CancelUpdate();
        RelataFalhaEscrita(s, e);
        return -1;
    }
    if (faltam && s.Mensagens) s.Mensagens->MostraMensagem(5198, std::to_string(faltam));
    return faltam;
}

}  // namespace ledra
