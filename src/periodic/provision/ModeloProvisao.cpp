/*
 * Keeps the user's provision model as a flat list of nodes (sections, groups, accounts) linked by
 * key and parent key, and moves it to and from a sheet of the provision workbook. A node's `tag`
 * holds its data as text: the period for A, a percentage for a group of A, and elsewhere a
 * fixed-column entry line that the posting later cuts apart. Edits that can change the amounts
 * clear the calculated flags, so that the base and the tax due must be calculated again before a
 * posting. The functions at the end check what is typed in the window's fields before it reaches
 * the model.
 */
#include "periodic/provision/ModeloProvisao.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <tuple>

#include "core/Contas.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace D = db::campos::Descricoes;
using db::Valor;

// Widths of the entry line: side 1, reduced code 5, account 18. That makes 24 columns, so the
// history starts at column 25; the constants must change together, and lines in saved models
// follow the same layout.
constexpr int kTamanhoConta = 18;
constexpr int kTamanhoReduzido = 5;
constexpr int kInicioHistorico = 25;

// Cuts as well as pads, so a field that is too long cannot push the following ones out of their
// columns.
std::string Preenche(std::string_view t, long tamanho) {
    std::string r = texto::Esquerda(t, tamanho);
    const long falta = tamanho - static_cast<long>(texto::Comprimento(r));
    if (falta > 0) r.append(static_cast<size_t>(falta), ' ');
    return r;
}

bool Comeca(std::string_view t, std::string_view prefixo) { return t.substr(0, prefixo.size()) == prefixo; }

// Expects an item in fixed columns: the account in 16 to 33, the description from 34. The account
// keeps its full width, since InsereContas compares the first 18 columns of this text.
std::string TextoConta(const std::string& item) {
    return texto::Meio(item, 16, kTamanhoConta) + " - " + TiraEspacos(texto::Meio(item, 34));
}

// A row of the model sheet that cannot be read.
struct LinhaInvalida : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// Index 0 is blank so that A to G are 1 to 7. DefinePeriodo and DefineTaxa rebuild a section's
// text from its title here, so an old period or rate does not pile up.
const char* const ModeloProvisao::TitulosSecoes[8] = {"",
                                                      "A. Base de Cálculo",
                                                      "B. Cálculo do Imposto",
                                                      "C. Adicional sobre a Base de Cálculo",
                                                      "D. Adições no Imposto Calculado",
                                                      "E. Deduções no Imposto Calculado",
                                                      "F. Imposto Devido",
                                                      "G. Provisionar Impostos"};

int NoProvisao::Imagem(bool aberto) const {
    // These numbers are also data: GravaNaPasta stores a group's picture in column 5, and
    // LeDaPasta takes 5 as plus and other values as minus. Changing them would turn the signs of
    // saved models.
    if (Grupo()) return sinal > 0 ? 5 : 6;
    if (Conta()) return 7;
    if (chave == "B" || chave == "C" || chave == "F") return 8;
    return aberto ? 3 : 4;
}

int NoProvisao::Cor() const {
    if (Secao()) return static_cast<int>(chave == "G" ? kCorVermelha : kCorMarinho);
    // Groups read from a sheet have `colorido` off and so appear in the default colour, whatever
    // their sign.
    if (Grupo() && colorido) return static_cast<int>(sinal > 0 ? kCorAzul : kCorVermelha);
    return kCorPadrao;
}

// The reverse of MontaLinhaLancamento, with the padding trimmed off. At most 50 characters of the
// history are returned, although the stored line may hold more.
LinhaLancamento LeLinhaLancamento(std::string_view tag) {
    return {TiraEspacos(texto::Esquerda(tag, 1)), TiraEspacos(texto::Meio(tag, 2, kTamanhoReduzido)),
            TiraEspacos(texto::Meio(tag, 7, kTamanhoConta)), TiraEspacos(texto::Meio(tag, kInicioHistorico, 50))};
}

// The history is neither cut nor padded, being the last field. For example "D", "12" and "1.01"
// give D, 12 with three spaces, 1.01 with fourteen spaces, then the history.
std::string MontaLinhaLancamento(std::string_view lado, std::string_view reduzido, std::string_view conta,
                                 std::string_view historico) {
    return Preenche(lado, 1) + Preenche(reduzido, kTamanhoReduzido) + Preenche(conta, kTamanhoConta) +
           std::string(historico);
}

std::string HistoricoPadraoProvisao(const Sessao& s) { return "Provisão de Impostos " + s.PeriodoAtual; }

// ---------------------------------------------------------------- the model

ModeloProvisao::ModeloProvisao(std::string historicoPadrao) : HistoricoPadrao(std::move(historicoPadrao)) { Novo(); }

// Makes A to F; G is added later by CriaSecaoG. The counter starts at 6, so the first group or
// account gets number 7.
void ModeloProvisao::Novo() {
    nos_.clear();
    contador_ = 6;
    for (int i = 1; i <= contador_; ++i) {
        NoProvisao n;
        n.chave = std::string(1, static_cast<char>('A' + i - 1));
        n.texto = TitulosSecoes[i];
        // A line with blank code and account still has a non-empty tag, and that is what lets
        // DefineLado, DefineConta and DefineHistorico work on these sections.
        if (n.chave == "B" || n.chave == "C" || n.chave == "F") n.tag = MontaLinhaLancamento("D", "", "", HistoricoPadrao);
        nos_.push_back(std::move(n));
    }
}

// The answer points into `nos_`: adding or removing a node may leave it dangling, so callers copy
// what they need first.
const NoProvisao* ModeloProvisao::No(std::string_view chave) const {
    for (const NoProvisao& n : nos_)
        if (n.chave == chave) return &n;
    return nullptr;
}

NoProvisao* ModeloProvisao::No(std::string_view chave) {
    // The cast is sound because this overload runs on a model that is not const.
    return const_cast<NoProvisao*>(static_cast<const ModeloProvisao*>(this)->No(chave));
}

// Direct children only, in order of insertion; the accounts of a section are reached through its
// groups. The pointers are subject to the same limit as those of No.
std::vector<const NoProvisao*> ModeloProvisao::Filhos(std::string_view chave) const {
    std::vector<const NoProvisao*> r;
    for (const NoProvisao& n : nos_)
        if (n.pai == chave) r.push_back(&n);
    return r;
}

// One counter serves all prefixes, so a number is not reused between groups and accounts: after
// "AA=000007" comes "AAA=000008". The zeros make the text order of the keys follow their age when
// GravaNaPasta sorts them.
std::string ModeloProvisao::NovaChave(std::string_view prefixo) {
    ++contador_;
    return std::string(prefixo) + Format(contador_, "000000");
}

// LancaProvisao demands both flags, so clearing them blocks the posting until both calculations
// have run again.
void ModeloProvisao::InvalidaCalculo() {
    BaseCalculada = false;
    DevidoCalculado = false;
}

int ModeloProvisao::Periodo() const {
    const NoProvisao* a = No("A");
    return a ? static_cast<int>(NumeroInicial(a->tag)) : 0;
}

// Appends the node as given: the key is not checked for repetition and the calculated flags are
// not touched, so both are up to the caller.
void ModeloProvisao::AdicionaNo(NoProvisao no) { nos_.push_back(std::move(no)); }

bool ModeloProvisao::DefinePeriodo(std::string_view selecionado) {
    NoProvisao* a = No("A");
    if (selecionado != "A" || !a) return false;
    // The choice is tested before the node changes, so a value outside 1 to 7 leaves text, tag and
    // flags as they were. Choice 2 gives the text "A. Base de Cálculo no 2º Trimestre" and the tag
    // "2".
    const int p = PeriodoEscolhido;
    std::string periodo;
    if (p >= 1 && p <= 4) periodo = "no " + std::to_string(p) + "º Trimestre";
    else if (p == 5) periodo = "Mensal";
    else if (p == 6) periodo = "Anual";
    else if (p == 7) periodo = "Acumulado";
    else return false;
    a->texto = std::string(TitulosSecoes[1]) + " " + periodo;
    a->tag = std::to_string(p);
    InvalidaCalculo();
    return true;
}

std::string ModeloProvisao::InsereGrupoA(std::string_view selecionado) {
    if (selecionado != "A" || !No("A")) return "";
    NoProvisao g;
    g.chave = NovaChave("AA=");
    g.pai = "A";
    g.texto = "Grupo de contas";
    g.sinal = SinalNovoGrupo == 2 ? -1 : 1;
    nos_.push_back(g);
    InvalidaCalculo();
    return g.chave;
}

// For a group of A the tag is the percentage itself, not an entry line. A minus group given "32"
// shows "( -32% )" but keeps "32"; the sign stays in `sinal`.
bool ModeloProvisao::DefinePorcentagemGrupo(std::string_view grupo, std::string_view texto) {
    NoProvisao* g = No(grupo);
    if (!g || !Comeca(g->chave, "AA=")) return false;
    g->texto = "Grupo de contas ( " + std::string(g->sinal > 0 ? "+" : "-") + std::string(texto) + "% )";
    g->tag = std::string(texto);
    InvalidaCalculo();
    return true;
}

int ModeloProvisao::InsereContas(std::string_view grupo, const std::vector<std::string>& itens) {
    const NoProvisao* g = No(grupo);
    if (!g || !g->Grupo()) return 0;
    // Repeats the group's letter once more: "DD=000009" gives "DDD=". The key's prefix thus tells
    // the section of an account without a walk up the parents.
    const std::string prefixo = g->chave.substr(0, 1) + g->chave.substr(0, 2) + "=";
    // Copied because the push_back below may move the nodes and leave `g` dangling.
    const std::string chaveGrupo = g->chave;
    const bool comLinha = prefixo != "AAA=";
    // Accounts of D start on the debit and those of E on the credit; accounts of A get no line, as
    // they enter the base and are not posted.
    const std::string lado = prefixo == "DDD=" ? "D" : "C";
    int incluidas = 0;
    for (const std::string& item : itens) {
        const std::string conta = TiraEspacos(texto::Meio(item, 16, kTamanhoConta));
        if (conta.empty()) continue;
        // The same account twice in one group would count its balance twice.
        bool repetida = false;
        // The children are read anew for each item, so a repetition within `itens` is caught too.
        // The same account in another group is accepted.
        for (const NoProvisao* f : Filhos(chaveGrupo))
            if (TiraEspacos(texto::Esquerda(f->texto, kTamanhoConta)) == conta) repetida = true;
        if (repetida) continue;
        NoProvisao n;
        n.chave = NovaChave(prefixo);
        n.pai = chaveGrupo;
        n.texto = TextoConta(item);
        if (comLinha)
            n.tag = lado + texto::Meio(item, 11, kTamanhoReduzido) + texto::Meio(item, 16, kTamanhoConta) + HistoricoPadrao;
        nos_.push_back(std::move(n));
        ++incluidas;
    }
    InvalidaCalculo();
    return incluidas;
}

std::string ModeloProvisao::InsereGrupoDE(std::string_view secao) {
    if ((secao != "D" && secao != "E") || !No(secao)) return "";
    NoProvisao g;
    g.chave = NovaChave(std::string(secao) + std::string(secao) + "=");
    g.pai = std::string(secao);
    g.texto = "Grupo de contas";
    // The section fixes the sign, plus for D and minus for E, whereas a group of A takes it from
    // `SinalNovoGrupo`.
    g.sinal = secao == "D" ? 1 : -1;
    nos_.push_back(g);
    InvalidaCalculo();
    return g.chave;
}

std::string ModeloProvisao::Remove(std::string_view chave) {
    const NoProvisao* n = No(chave);
    if (!n || n->Secao()) return "";
    // Both keys are copied because erase_if shifts the nodes while it compares, and `n` would then
    // show another node.
    const std::string alvo = n->chave, pai = n->pai;
    // One level of children is enough: sections are refused above, and accounts have no children.
    std::erase_if(nos_, [&](const NoProvisao& x) { return x.chave == alvo || x.pai == alvo; });
    InvalidaCalculo();
    return pai;
}

// The text is stored as it comes; the range is the business of TaxaProvisaoDigitada, which should
// have been applied before.
bool ModeloProvisao::DefineTaxa(std::string_view secao, std::string_view texto) {
    NoProvisao* n = No(secao);
    if (!n || (secao != "B" && secao != "C")) return false;
    n->texto = std::string(TitulosSecoes[secao == "B" ? 2 : 3]) + " ( " + std::string(texto) + "% )";
    (secao == "B" ? TaxaImposto : TaxaAdicional) = std::string(texto);
    // The rates are what the calculation read: a new rate asks for a new calculation.
    InvalidaCalculo();
    return true;
}

void ModeloProvisao::DefineIsencao(std::string_view texto) {
    // An unchanged value returns early, so that merely confirming the field does not throw a
    // finished calculation away. DefineSaldoInicial does the same.
    if (Isencao == texto) return;
    Isencao = std::string(texto);
    InvalidaCalculo();
}

void ModeloProvisao::DefineSaldoInicial(bool marcado) {
    if (SaldoInicial == marcado) return;
    SaldoInicial = marcado;
    InvalidaCalculo();
}

// An empty tag means a node without an entry line and is refused. A period or a percentage in the
// tag is not recognised, so the caller must pass a node that is posted. The calculated flags stay,
// as in the two setters below; the posting reads the line when it runs.
bool ModeloProvisao::DefineLado(std::string_view chave, std::string_view lado) {
    NoProvisao* n = No(chave);
    if (!n || n->tag.empty()) return false;
    n->tag = std::string(lado) + texto::Meio(n->tag, 2);
    return true;
}

bool ModeloProvisao::DefineConta(std::string_view chave, std::string_view reduzido, std::string_view conta) {
    NoProvisao* n = No(chave);
    if (!n || n->tag.empty()) return false;
    // Side and history are taken from the old line and put back around the new code and account.
    n->tag = Preenche(texto::Esquerda(n->tag, 1), 1) + Preenche(reduzido, kTamanhoReduzido) +
             Preenche(conta, kTamanhoConta) + texto::Meio(n->tag, kInicioHistorico);
    return true;
}

bool ModeloProvisao::DefineHistorico(std::string_view chave, std::string_view historico) {
    NoProvisao* n = No(chave);
    if (!n || n->tag.empty()) return false;
    // Cutting or padding to 24 columns first drops the old history and puts the new one at column
    // 25.
    n->tag = Preenche(n->tag, kInicioHistorico - 1) + std::string(historico);
    return true;
}

// Replaces an earlier amount instead of adding a second one. With "Total" the colon found is the
// one just appended; with "Total: 10" it is the old one, and everything after it is cut. A title
// with a colon of its own would be cut there as well.
std::string ModeloProvisao::TextoComValor(std::string_view t, double valor) {
    const std::string s = std::string(t) + ": ";
    const size_t p = s.find(':');
    return s.substr(0, p + 2) + Format(valor, "#,##0.00");
}

// Does nothing when G exists, so its account and history survive repeated calls.
void ModeloProvisao::CriaSecaoG() {
    if (No("G")) return;
    NoProvisao g;
    g.chave = "G";
    g.texto = TitulosSecoes[7];
    g.tag = MontaLinhaLancamento("X", "", "", HistoricoPadrao);
    nos_.push_back(std::move(g));
}

// ---------------------------------------------------------------- the model sheet

namespace {

// One row of the sheet before sorting. `v` is indexed by column minus 5, and a value left `vazio`
// writes no cell.
struct LinhaModelo {
    std::string c1, c2, c3, texto;
    // columns 5 to 7: a number or a text each
    struct Valor {
        bool numero = false;
        double n = 0;
        std::string t;
        bool vazio = true;
    } v[3];
    void Numero(int col, double n) { v[col - 5] = {true, n, "", false}; }
    void Texto(int col, std::string t) { v[col - 5] = {false, 0, std::move(t), false}; }
};

}  // namespace

void ModeloProvisao::GravaNaPasta(planilha::Pasta& pasta) const {
    if (pasta.NumSheets() < kFolhaModelo) pasta.SetNumSheets(kFolhaModelo);
    std::vector<LinhaModelo> linhas;
    for (const NoProvisao& n : nos_) {
        LinhaModelo l;
        l.texto = n.texto;
        if (n.Secao()) {
            l.c1 = n.chave;
            if (n.chave == "A") {
                l.Numero(5, Periodo());
                l.Numero(6, SaldoInicial ? 1 : 0);
            } else if (n.chave == "B") {
                // Rates are kept as text in the model but stored as numbers, and LeDaPasta formats
                // them back.
                l.Numero(5, ValorDigitado(TaxaImposto, 5));
                l.Texto(6, n.tag);
            } else if (n.chave == "C") {
                l.Numero(5, ValorDigitado(TaxaAdicional, 5));
                l.Numero(6, ValorDigitado(Isencao, 2));
                l.Texto(7, n.tag);
            } else if (n.chave == "F") {
                l.Texto(5, n.tag);
            } else if (n.chave == "G") {
                l.Numero(5, NumeroInicial(ModoLancamento));
                l.Texto(6, n.tag);
            }
        } else if (n.Grupo()) {
            l.c1 = n.pai;
            l.c2 = n.chave;
            l.Numero(5, n.Imagem());
            if (Comeca(n.chave, "AA=")) l.Numero(6, ValorDigitado(n.tag, 5));
        } else if (n.Conta()) {
            const NoProvisao* g = No(n.pai);
            l.c1 = g ? g->pai : "";
            l.c2 = n.pai;
            l.c3 = n.chave;
            if (!Comeca(n.chave, "AAA=")) l.Texto(5, n.tag);
        } else {
            continue;
        }
        linhas.push_back(std::move(l));
    }
    // A blank key sorts before a filled one, so a section's row precedes its groups and a group's
    // row its accounts: D, then D with DD=000007, then the same with DDD=000008. LeDaPasta needs
    // this order, since it looks up the parent among the rows already read.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaModelo& a, const LinhaModelo& b) {
        return std::tie(a.c1, a.c2, a.c3) < std::tie(b.c1, b.c2, b.c3);
    });
    // Rows left from a longer model would otherwise be read back, because the reader goes on until
    // column 1 is blank.
    pasta.ClearRangeS(kFolhaModelo, 1, 1, 16380, 20, planilha::LimpaValores);
    int r = 0;
    for (const LinhaModelo& l : linhas) {
        ++r;
        pasta.SetTextSRC(kFolhaModelo, r, 1, l.c1);
        if (!l.c2.empty()) pasta.SetTextSRC(kFolhaModelo, r, 2, l.c2);
        if (!l.c3.empty()) pasta.SetTextSRC(kFolhaModelo, r, 3, l.c3);
        pasta.SetTextSRC(kFolhaModelo, r, 4, l.texto);
        for (int c = 5; c <= 7; ++c) {
            const auto& v = l.v[c - 5];
            if (v.vazio) continue;
            if (v.numero) pasta.SetNumberSRC(kFolhaModelo, r, c, v.n);
            else pasta.SetTextSRC(kFolhaModelo, r, c, v.t);
        }
    }
    pasta.SetMaxRowS(kFolhaModelo, std::max(r, 1));
}

// Replaces the nodes with those of the sheet. A bad row is registered and ends the reading, but
// the rows before it are kept as long as A is among them.
void ModeloProvisao::LeDaPasta(Sessao& s, const planilha::Pasta& pasta) {
    nos_.clear();
    contador_ = 0;
    bool reportado = false;
    try {
        if (pasta.NumSheets() < kFolhaModelo) throw LinhaInvalida("a pasta não tem a planilha do modelo");
        const int f = kFolhaModelo;
        for (int r = 1; r <= 16384; ++r) {
            const std::string c1 = pasta.TextSRC(f, r, 1), c2 = pasta.TextSRC(f, r, 2), c3 = pasta.TextSRC(f, r, 3);
            if (c1.empty()) break;
            NoProvisao n;
            n.texto = pasta.TextSRC(f, r, 4);
            auto numero = [&](int c) { return pasta.NumberSRC(f, r, c); };
            auto inteiro = [&](int c) { return static_cast<long>(std::lround(numero(c))); };
            if (c2.empty() && c3.empty()) {
                if (No(c1)) throw LinhaInvalida("chave repetida");
                n.chave = c1;
                const size_t i = nos_.size();
                nos_.push_back(n);
                // Taken after the push_back, which may move the nodes; no node is added while it
                // is in use.
                NoProvisao& no = nos_[i];
                if (c1 == "A") {
                    const long k = inteiro(5);
                    if (k < 0 || k > 7) throw LinhaInvalida("período inválido");
                    // A model saved before its period was defined: no period.
                    if (k > 0) PeriodoEscolhido = static_cast<int>(k);
                    no.tag = k > 0 ? std::to_string(k) : "";
                    SaldoInicial = inteiro(6) == 1;
                } else if (c1 == "B") {
                    TaxaImposto = Format(numero(5), "#0.00000");
                    no.tag = pasta.TextSRC(f, r, 6);
                } else if (c1 == "C") {
                    TaxaAdicional = Format(numero(5), "#0.00000");
                    Isencao = Format(numero(6), "#,##0.00");
                    no.tag = pasta.TextSRC(f, r, 7);
                } else if (c1 == "F") {
                    no.tag = pasta.TextSRC(f, r, 5);
                } else if (c1 == "G") {
                    // The mode decides how ItensVerificados builds its list, so a value other than
                    // 1 or 2 is refused instead of replaced by a default.
                    const long m = inteiro(5);
                    if (m != 1 && m != 2) throw LinhaInvalida("modo de lançamento inválido");
                    ModoLancamento = std::to_string(m);
                    no.tag = pasta.TextSRC(f, r, 6);
                }
                continue;
            }
            // A row without column 3 is a group, with its key in column 2 and its section in
            // column 1; with column 3 it is an account whose parent is the group in column 2.
            const std::string& chave = c3.empty() ? c2 : c3;
            const std::string& pai = c3.empty() ? c1 : c2;
            const NoProvisao* p = No(pai);
            if (!p || (c3.empty() ? !p->Secao() : !p->Grupo())) throw LinhaInvalida("nó pai inexistente");
            if (No(chave)) throw LinhaInvalida("chave repetida");
            n.chave = chave;
            n.pai = pai;
            if (c3.empty()) {
                n.sinal = inteiro(5) == 5 ? 1 : -1;
                n.colorido = false;
                if (Comeca(chave, "AA=")) n.tag = Format(numero(6), "#0.00000");
            } else if (!Comeca(chave, "AAA=")) {
                n.tag = pasta.TextSRC(f, r, 5);
            }
            nos_.push_back(std::move(n));
            const long numeroChave = static_cast<long>(NumeroInicial(texto::Direita(chave, 6)));
            // Keeps the counter at the highest number read, so NovaChave cannot repeat a key:
            // after "DDD=000012" the next number is 13.
            contador_ = std::max(contador_, numeroChave);
        }
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        reportado = true;
    }
    if (!No("A")) {
        // Nothing usable: the sections of a new model.
        const std::string historico = HistoricoPadrao;
        *this = ModeloProvisao(historico);
        // Reached without an exception when the sheet is blank from its first row; the error is
        // registered here so that the fallback does not pass unnoticed.
        if (!reportado) apoio::Registra(s, db::ERRO_GERAL, "");
    }
    InvalidaCalculo();
}

// ---------------------------------------------------------------- the workbook

planilha::Pasta PastaProvisaoPadrao() {
    planilha::Pasta p;
    p.SetNumSheets(5);
    // The order has to agree with the sheet number constants, since the code addresses sheets by
    // number.
    const char* nomes[] = {"Estrutura", "Relatório", "Auxiliar", "Cálculo", "Planilhas5"};
    for (int i = 1; i <= 5; ++i) p.SetSheetName(i, nomes[i - 1]);
    p.SetSheet(kFolhaEstrutura);
    const std::string formato = "#,##0.00;[Red]\\-#,##0.00";
    // Font and number format act on the current selection, so each is preceded by SetSelection.
    auto fonte = [&](int r, int c1, int c2, double tamanho, bool negrito, int cor) {
        p.SetSelection(r, c1, r, c2);
        p.SetFont("Arial", tamanho, negrito, false, false, false, static_cast<int32_t>(cor));
    };
    p.SetTextRC(1, 1, "Descrição");
    p.SetTextRC(1, 2, "Valor");
    p.SetTextRC(1, 3, "Valor Aplicado");
    fonte(1, 1, 3, 10, true, planilha::CorAutomatica);
    p.SetTextRC(2, 1, "A. BASE DE CÁLCULO");
    fonte(2, 1, 1, 10, true, planilha::CorAutomatica);
    fonte(2, 2, 3, 9, true, planilha::CorAutomatica);
    p.SetTextRC(3, 1, "  Grupo de Contas");
    fonte(3, 1, 1, 9, true, kCorMarinho);
    fonte(3, 2, 3, 9, false, kCorMarinho);
    p.SetTextRC(4, 1, "    1.01.01.001 - Descrição da Conta");
    fonte(4, 1, 3, 9, false, planilha::CorAutomatica);
    fonte(5, 1, 3, 9, false, planilha::CorAutomatica);
    for (int r = 2; r <= 4; ++r) {
        p.SetNumberRC(r, 2, 1000);
        p.SetNumberRC(r, 3, 320);
        p.SetSelection(r, 2, r, 3);
        p.SetNumberFormat(formato);
    }
    p.SetColWidth(1, 7200);
    p.SetColWidth(2, 3, 1800);
    p.SetMaxRow(5);
    p.SetMaxCol(3);
    p.SetPrintHeader("&11&B{E004} - CNPJ {E017}\r\n&11&BPROVISÃO DE IMPOSTOS");
    p.SetPrintFooter("&RData : {G047}");
    p.SetSelection(1, 1, 1, 1);
    p.SetSheet(kFolhaCalculo);
    return p;
}

// The model is put into the workbook before the file is written, so after a failed write the
// workbook in memory already holds the new model.
bool SalvaModeloProvisao(Sessao& s, const ModeloProvisao& modelo, planilha::Pasta& pasta,
                         const std::filesystem::path& caminho) {
    if (RecusaNomeArquivo(s, caminho.string())) return false;
    try {
        modelo.GravaNaPasta(pasta);
        pasta.Write(caminho, planilha::TipoArquivoPasta);
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

bool LeModeloProvisao(Sessao& s, ModeloProvisao& modelo, planilha::Pasta& pasta, const std::filesystem::path& caminho) {
    // Read into a separate workbook so that an unreadable file leaves the caller's workbook and
    // nodes as they were; just the calculated flags are cleared.
    planilha::Pasta lida;
    try {
        int tipo = planilha::TipoArquivoPasta;
        lida.Read(caminho, tipo);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        modelo.InvalidaCalculo();
        return false;
    }
    pasta = std::move(lida);
    // Still answers true when the sheet is bad, because LeDaPasta registers the error itself and
    // leaves a usable model.
    modelo.LeDaPasta(s, pasta);
    return true;
}

// ---------------------------------------------------------------- fields of the window

std::string TaxaProvisaoDigitada(std::string_view t, const std::string& anterior) {
    const double x = ValorDigitado(t, 5);
    if (x > 0 && x <= 100) return Format(x, "#.00000");
    return anterior;
}

// Zero is refused like a value above 999999999, and the previous text returns.
std::string IsencaoProvisaoDigitada(std::string_view t, const std::string& anterior) {
    const double x = ValorDigitado(t, 2);
    if (x > 0 && x <= 999999999) return Format(x, "#,##0.00");
    return anterior;
}

namespace {
// Reads the chart's current row, so a successful LocalizaConta must come right before it.
ContaProvisao ContaAtual(Sessao& s) {
    db::Tabela& t = *s.Fonte.TabPlano;
    return {t.Campo(P::Reduzido).ComoTexto(), t.Campo(P::Conta).ComoTexto()};
}
}  // namespace

std::optional<ContaProvisao> ContaProvisaoDigitada(Sessao& s, std::string_view texto) {
    std::string t = TiraEspacos(texto);
    if (t.empty()) return std::nullopt;
    try {
        int tipo = 2;
        // A single character or a text with a dot is taken as an account key and masked (search
        // type 1); the rest is searched as a reduced code (type 2). So "1.01" is an account and
        // "123" a code.
        if (texto::Comprimento(t) == 1 || t.find('.') != std::string::npos) {
            t = MascaraConta(s, t);
            tipo = 1;
        }
        if (!LocalizaConta(s, Valor(t), tipo, false)) return std::nullopt;
        // Refused already on entry, because ItensVerificados would report cost centres on G, B, C
        // or F and stop the posting.
        if (s.Fonte.TabPlano->Campo(P::FlagCentro).ComoTexto() == "S") {
            apoio::Mostra(s, 1181);
            return std::nullopt;
        }
        return ContaAtual(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return std::nullopt;
    }
}

std::optional<ContaProvisao> ContaProvisaoEscolhida(Sessao& s) {
    try {
        // An empty selection means that nothing was chosen, and is not an error.
        if (s.RetornoSelecao.empty() || !LocalizaConta(s, Valor(s.RetornoSelecao), 1, true)) return std::nullopt;
        return ContaAtual(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return std::nullopt;
    }
}

// Fewer than four characters may be the code of a standard description: "12" gives the text of
// description 12 when it exists. When there is no such code, or the search fails, the typed text
// itself is returned.
std::string HistoricoProvisaoDigitado(Sessao& s, std::string_view texto) {
    const std::string t = TiraEspacos(texto);
    if (texto::Comprimento(t) < 4) {
        const long c = static_cast<long>(NumeroInicial(texto::Esquerda(t, 3)));
        try {
            if (c >= 1 && c <= 999 && s.Fonte.TabDescricoes && LocalizaTexto(s, 3, c, true))
                return s.Fonte.TabDescricoes->Campo(D::Descricao).ComoTexto();
        } catch (const std::exception& e) {
            apoio::Registra(s, apoio::NumeroErro(e), "");
        }
    }
    return t;
}

}  // namespace ledra
