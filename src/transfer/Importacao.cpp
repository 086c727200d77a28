// The import run: the checking pass over the file (nothing is written while it lasts), the
// listing of the rejected lines, the summary and the copy of the accepted records in one
// transaction.
#include "transfer/Importacao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "chart/SomatoriaPendente.h"
#include "core/Centavos.h"
#include "core/Contas.h"
#include "core/Datas.h"
#include "core/DivisaoCentros.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "models/ExecucaoRelatorio.h"
#include "periodic/Periodicos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"
#include "posting/VerificaLancamento.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;
namespace CC = db::campos::Centros;

// The catch-all centre. It takes what the centre lines leave of an account's opening balance or of
// an entry split by percentages, and the whole value of a side whose account has centres but which
// came without centre lines.
constexpr const char* kCentroGeral = "00.000";
constexpr int kMensagemRecusado = 5180;
constexpr int kMensagemNaoNumero = 5181;
constexpr int kMensagemCodigoCentro = 5183;
constexpr int kMensagemSomaCentros = 5184;
constexpr int kMensagemPercentuais = 5185;
constexpr int kMensagemContaSuperior = 5186;
constexpr int kMensagemNadaImportado = 5187;
constexpr int kMensagemArquivoAlterado = 5320;

// Compares with ASCII digits directly, so neither the locale nor a negative `char` from an
// accented Windows-1252 byte matters.
bool Digito(char c) { return c >= '0' && c <= '9'; }

// An empty line counts as blank too, because `all_of` is true over an empty range.
bool EmBranco(std::string_view linha) {
    return std::all_of(linha.begin(), linha.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A month, day or batch as given in a line.
enum class Inteiro { Vazio, Numero, Invalido };
// Reads an optional "-" followed by digits only: "-3" gives -3, while "3a", "+3" and a lone "-"
// are Invalido. `valor` is 0 for both Vazio and Invalido, so a caller must look at the result to
// tell these from a real 0. Ranges are left to the callers.
Inteiro LeInteiro(std::string_view bruto, int& valor) {
    const std::string t = TiraEspacos(bruto);
    valor = 0;
    if (t.empty()) return Inteiro::Vazio;
    size_t i = 0;
    bool negativo = false;
    if (t[0] == '-') {
        negativo = true;
        i = 1;
    }
    if (i >= t.size()) return Inteiro::Invalido;
    long long n = 0;
    for (; i < t.size(); ++i) {
        if (!Digito(t[i])) return Inteiro::Invalido;
        if (n < 1000000000LL) n = n * 10 + (t[i] - '0');
    }
    valor = static_cast<int>(negativo ? -n : n);
    return Inteiro::Numero;
}

// "Zero", or the count in the pattern "#,###".
std::string Contagem(long n) { return n < 1 ? "Zero" : Format(static_cast<double>(n), "#,###"); }

std::string Corta(std::string_view t, int largura) { return texto::Esquerda(t, largura); }

// The width the catalogue gives the column at `posicao`. An unknown table, a position outside it
// or a column without a size gives 255, so a text is still cut to some limit before it is stored.
int Largura(int catalogo, int posicao) {
    const db::DefTabela* d = db::CatalogoTabelas(catalogo);
    if (!d || posicao < 0 || posicao >= static_cast<int>(d->campos.size())) return 255;
    const int t = d->campos[static_cast<size_t>(posicao)].tamanho;
    return t > 0 ? t : 255;
}

CelulaResultado Texto(std::string t) {
    CelulaResultado c;
    c.Texto = std::move(t);
    return c;
}
CelulaResultado Numero(double v) {
    CelulaResultado c;
    c.Numero = true;
    c.Valor = v;
    return c;
}

// Thrown from any depth to end the run with the outcome in `fim`; Executa catches it and puts that
// outcome in the result.
struct FimRun {
    FimImportacao fim;
};

// What the checking pass knows of an account of the company's chart.
struct ContaConhecida {
    // The internal code entries and balances refer to. Sides of an entry use 0 for "no account",
    // which is why the checks test for codes below 1.
    long Codigo = 0;
    std::string Conta;
    std::string Tipo;
    std::string FlagCentro;
};

// ---------------------------------------------------------------- staged records

struct CentroPreparado {
    // Model field n sits at index n - 1, so the centre's code is `Campos[0]`. The texts stay
    // untrimmed here, for the listing, and are trimmed when written.
    std::array<std::string, 13> Campos;
};

struct CapaPreparada {
    // `Mes` stays 0 when the month cannot be read; such a cover is rejected before it can be
    // written.
    int Mes = 0, Lote = 0, Dia = 1;
    std::string Descricao, Partida;
};

struct SaldoPreparado {
    std::string Centro;
    double Saldo = 0;
};

struct ContaPreparada {
    std::string Reduzido, Conta, Descricao, Tipo, Natureza;
    double Saldo = 0;
    // Goes to false when the account's own line or one of its centre lines is rejected. FechaConta
    // then neither counts nor writes the account.
    bool Aceita = true;
    std::vector<SaldoPreparado> Centros;
    // The account's cells are kept because a later centre line may reject the account, which must
    // then be listed again.
    std::vector<CelulaResultado> Listagem;
};

struct DivisaoPreparada {
    std::string Lado, Centro;
    // Under options 46 and 47 this holds a percentage until FechaDivisao replaces it with an
    // amount to the cent.
    double Valor = 0;  // amount, or percentage until the entry is closed
};

struct LancamentoPreparado {
    int Mes = 0, Dia = 0, Lote = 0;
    std::string Documento, DebCred;
    long Debite = 0, Credite = 0;
    std::string HstDebi1, HstDebi2, CentroDebi, HstCred1, HstCred2, CentroCred;
    double Valor = 0;
    // Can still go from true to false after the entry's own line was accepted, through a bad
    // centre line or a split that does not close; RejeitaLancamento keeps `aceitos_` in step.
    bool Aceito = true;
    std::vector<DivisaoPreparada> Divisao;
    // The file line of the entry itself. A split is checked only once a later line or the end of
    // the file has been reached, so `linha_` no longer points at the entry by then.
    long Linha = 0;
};

// ---------------------------------------------------------------- the run

class Importador {
public:
    // Keeps references to the session, model and parameters, so they must outlive the run. `c` may
    // be null, and each use tests it first.
    Importador(Sessao& s, const ModeloImportacao& m, const ParametrosRelatorio& p, ControleImportacao* c)
        : s_(s), m_(m), p_(p), c_(c) {}

    // Runs the stages in order: preconditions, the checking pass, the question to the person and
    // the copying pass. Both passes go through Percorre and ProcessaLinha with the same checks;
    // `copiando_` alone decides whether a rejection is listed or an accepted record is written.
    ResultadoImportacao Executa();

private:
    // Options count from 1 and index the array directly. A number outside 1 to 50 reads as
    // switched off instead of reaching past the range.
    bool Opcao(int n) const { return n >= 1 && n <= 50 && p_.OpcoesRelatorio[static_cast<size_t>(n)] == 1; }
    std::string Campo(const std::string& linha, int n) const;
    std::string CampoAparado(const std::string& linha, int n) const;
    std::string Acentos(std::string t) const { return Opcao(34) ? SemAcentos(TiraAcentos(t)) : t; }

    // Only notes the rejection, and the checks that follow still run. A later call replaces an
    // earlier one, so the order of checks decides which message a line shows: an account with both
    // a bad type and a bad nature is listed with 1425, not 1424. A line is accepted when
    // `mensagem_` is still 0 at its end. `coluna` is the column of the listing, not the field
    // number of the model.
    void Rejeita(int mensagem, int coluna, const std::string& textoErro = "", const std::string& textoErro2 = "",
                 const std::string& textoErro3 = "") {
        mensagem_ = mensagem;
        coluna_ = coluna;
        textoErro_ = textoErro;
        textoErro2_ = textoErro2;
        textoErro3_ = textoErro3;
    }
    void Lista(std::vector<CelulaResultado> valores, int mensagem, int coluna, const std::string& textoErro,
               long linha = 0, const std::string& textoErro2 = "", const std::string& textoErro3 = "");
    // Lists with whatever the last Rejeita left, so it makes sense only while `mensagem_` is above
    // 0.
    void ListaAtual(std::vector<CelulaResultado> valores) {
        Lista(std::move(valores), mensagem_, coluna_, textoErro_, 0, textoErro2_, textoErro3_);
    }
    // The account number of an internal code of the chart (1338 names it).
    std::string NumeroConta(long codigo) const {
        // Gives an empty text for a code the loaded chart lacks, including the 0 of an absent
        // side.
        auto it = porCodigo_.find(codigo);
        return it == porCodigo_.end() ? std::string() : it->second->Conta;
    }

    // company data the checks read (loaded once)
    void CarregaPlano();
    void CarregaCentros();
    const std::unordered_set<std::string>& CentrosDaConta(long codigo);
    std::optional<std::string> PartidaCapa(int mes, int lote);
    // The guard's message for a line of month `mes` (0: the month may take it), with its texts (the
    // closed months and the way into them).
    struct Bloqueio {
        int mensagem = 0;
        std::array<std::string, 3> textos;
    };
    // Asks the guard once for each month and keeps the answer for both passes. The reference stays
    // valid because inserting into a `std::map` does not move its elements.
    const Bloqueio& MesBloqueado(int mes);

    // kinds
    void LinhaCentro(const std::string& linha);
    void LinhaCapa(const std::string& linha);
    void LinhaConta(const std::string& linha);
    void LinhaCentroConta(const std::string& linha);
    void LinhaLancamento(const std::string& linha);
    void LinhaCentroLancamento(const std::string& linha);
    void FechaLancamento();
    void FechaDivisao(LancamentoPreparado& l);
    // Lists the staged entry again with a rejection found after its line (`linha`: the line
    // listed, the current one when 0) and marks it rejected.
    void RejeitaLancamento(LancamentoPreparado& l, int mensagem, int coluna, const std::string& textoErro, long linha = 0,
                           const std::string& textoErro2 = "");

    void FechaConta();

    // One pass over the file: the check (`copia` no: lists, counts, keeps keys) or the copy
    // (the same checks again, each accepted record written as soon as it is whole).
    void Percorre(const std::string& caminho, bool copia);
    void ProcessaLinha(const std::string& linha);
    std::string Resumo() const;
    long AceitosDoTipo() const;
    void Copia(const std::string& caminho, const MarcaArquivoImportacao& marca);
    void GravaCentro(const CentroPreparado& c);
    void GravaCapa(const CapaPreparada& c);
    void IniciaCopiaPlano();
    void GravaConta(const ContaPreparada& c);
    void GravaLancamento(const LancamentoPreparado& l);
    // The caller's own way of taking the file's mark goes first when there is one. The marks
    // before the check, after it and after the copy all come from here, so they can be compared
    // with each other.
    bool Marca(const std::string& caminho, MarcaArquivoImportacao& marca) const {
        return c_ && c_->Marca ? c_->Marca(caminho, marca) : MarcaDoArquivo(caminho, marca);
    }
    void Gravou() {
        // Counts records, not table rows: an account with its centre balances, or an entry with
        // its split, counts once. Only the copy gets here.
        ++r_.Gravados;
        if (c_ && c_->AposGravacao) c_->AposGravacao(r_.Gravados);
    }

    Sessao& s_;
    const ModeloImportacao& m_;
    const ParametrosRelatorio& p_;
    ControleImportacao* c_;
    ResultadoImportacao r_;

    // Number of the line being processed, counting from 1. Blank lines count too, so the number in
    // the listing is the line's place in the file.
    long linha_ = 0;
    // State of the current line, cleared by ProcessaLinha before each one. 0 in `mensagem_` means
    // that nothing has been rejected so far.
    int mensagem_ = 0, coluna_ = 0;
    std::string textoErro_, textoErro2_, textoErro3_;
    long lidosTipo_ = 0, centrosLidos_ = 0;

    // company data
    bool planoCarregado_ = false;
    // Company accounts by number and by upper-cased reduced code, loaded once and not touched by
    // the copy. The second pass therefore checks against the chart the first one saw, and does not
    // take the accounts it has just written for duplicates.
    std::unordered_map<std::string, ContaConhecida> porConta_, porReduzido_;
    // Points into `porConta_`, so no element may be erased from that map while this one is in use.
    std::unordered_map<long, const ContaConhecida*> porCodigo_;
    std::unique_ptr<ContasEmMemoria> contasVerificacao_;
    bool centrosCarregados_ = false;
    // Centre code to description as the company had them before the run. Centres written by the
    // copy are not added, otherwise each would be found as already existing.
    std::unordered_map<std::string, std::string> registroCentros_;
    std::unordered_map<long, std::unordered_set<std::string>> centrosConta_;
    // An entry holding nullopt means the cover was looked for and is not there, so the search is
    // not repeated. Since the answers last through the copy, a cover the copy has just made still
    // counts as new to the checks.
    std::map<std::pair<int, int>, std::optional<std::string>> capas_;
    std::map<int, Bloqueio> mesesBloqueados_;

    // what a pass keeps of the file: keys and counts, and the one record whose lines are not
    // all read yet (an account and its centres, an entry and its split)
    bool copiando_ = false;
    long centrosAceitos_ = 0, capasAceitas_ = 0, contasAceitas_ = 0;
    // Keys met in this file, including those of rejected lines when the key itself was usable, so
    // a second line with the same key is refused as well.
    std::unordered_set<std::string> chavesCentros_;
    std::set<std::pair<int, int>> chavesCapas_;
    // The account whose centre lines may still follow. It stays here until the next account line
    // or the end of the file, and is written only then.
    std::optional<ContaPreparada> contaAberta_;
    std::unordered_set<std::string> contasArquivo_, reduzidosArquivo_;
    // Only accepted accounts stand here: a child whose parent in the file was rejected finds no
    // parent and is rejected too. The parent must also come earlier in the file.
    std::unordered_map<std::string, std::string> tiposAceitos_;  // accepted file accounts: number -> type
    std::optional<LancamentoPreparado> lancamentoAberto_;
    std::vector<CelulaResultado> listagemAberto_;  // the listing of the entry the centre lines belong to
    long documento_ = 0;
    // Raised as soon as an entry's own line passes and lowered again by RejeitaLancamento, whereas
    // `contasAceitas_` is raised only when the account is closed.
    long aceitos_ = 0;
    // the copy
    long ultimoCodigo_ = 0;                         // the chart's last internal code
    std::set<std::pair<int, int>> capasExistentes_;  // covers the entries' copy has met
};

// The file gave the copy something else than the check: nothing of the copy may stay.
struct ArquivoAlterado {};

// A start of 0 or less means the model gives a constant for the field. Otherwise `Inicio` counts
// from 1 in bytes of the raw line, and the text is decoded only after the cut, since decoding
// first could shift the columns behind an accented letter. A line too short gives what it has:
// start 11 and size 5 on a 13-byte line give bytes 11 to 13, and start 14 gives an empty text.
std::string Importador::Campo(const std::string& linha, int n) const {
    const CampoImportacao& c = m_.Campos[static_cast<size_t>(n)];
    if (c.Inicio <= 0) return c.Constante;
    const size_t inicio = static_cast<size_t>(c.Inicio - 1);
    if (inicio >= linha.size() || c.Tamanho < 1) return "";
    return texto::DeWindows1252(std::string_view(linha).substr(inicio, static_cast<size_t>(c.Tamanho)));
}

// Only text taken from the line is trimmed; a constant of the model is passed on exactly as it
// stands there.
std::string Importador::CampoAparado(const std::string& linha, int n) const {
    const CampoImportacao& c = m_.Campos[static_cast<size_t>(n)];
    return c.Inicio > 0 ? TiraEspacos(Campo(linha, n)) : c.Constante;
}

void Importador::Lista(std::vector<CelulaResultado> valores, int mensagem, int coluna, const std::string& textoErro,
                       long linha, const std::string& textoErro2, const std::string& textoErro3) {
    if (copiando_) return;  // the check has listed it already
    // the rejected rows are listed one a row of the result sheet: no more than the report holds
    if (static_cast<long>(r_.Linhas.size()) + 1 > LimiteLinhasRelatorio(s_)) {
        apoio::Mostra(s_, 75, "Excesso de registros inconsistentes.\nImportação cancelada.");
        throw FimRun{FimImportacao::Excesso};
    }
    LinhaResultado l;
    l.Valores = std::move(valores);
    l.Mensagem = mensagem;
    l.Coluna = coluna;
    const std::string texto = s_.Mensagens ? s_.Mensagens->TextoMensagem(mensagem, textoErro, textoErro2, textoErro3)
                                           : MontaTextoMensagem(mensagem, textoErro, textoErro2, textoErro3);
    l.Erro = "<-- " + texto;
    // A `linha` above 0 names an earlier line, as for a split found wrong after its last centre
    // line; 0 stands for the current line.
    l.Linha = "Linha " + std::to_string(linha > 0 ? linha : linha_) + " do arquivo .TXT";
    r_.Linhas.push_back(std::move(l));
}

// ---------------------------------------------------------------- company data

void Importador::CarregaPlano() {
    // Both kinds that use accounts call this for each line; only the first call reads the table.
    if (planoCarregado_) return;
    planoCarregado_ = true;
    apoio::CursorProprio t(s_.Fonte.BancoPlano, P::kCatalogo, "Plano");
    if (!t->Vazia()) {
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            ContaConhecida c;
            c.Codigo = static_cast<long>(t->Campo(P::Codigo).ComoLong());
            c.Conta = t->Campo(P::Conta).ComoTexto();
            c.Tipo = t->Campo(P::Tipo).ComoTexto();
            c.FlagCentro = t->Campo(P::FlagCentro).ComoTexto();
            // Upper-cased as the key because the file's reduced codes are upper-cased before the
            // lookup.
            const std::string reduzido = texto::Maiusculas(t->Campo(P::Reduzido).ComoTexto());
            // `emplace` keeps the first row when two share a key, here and in the map by number.
            porReduzido_.emplace(reduzido, c);
            porConta_.emplace(c.Conta, c);
        }
    }
    // Done only after `porConta_` is complete, as it stores the addresses of that map's own
    // elements.
    for (const auto& [k, c] : porConta_) porCodigo_[c.Codigo] = &c;
}

void Importador::CarregaCentros() {
    if (centrosCarregados_) return;
    centrosCarregados_ = true;
    apoio::CursorProprio t(s_.Fonte.BancoFonte, CC::kCatalogo, "Centros");
    if (t->Vazia()) return;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext())
        registroCentros_.emplace(t->Campo(CC::Centro).ComoTexto(), t->Campo(CC::Descricao).ComoTexto());
}

// The centres an account has balances for, read from the table at the first request for its code.
const std::unordered_set<std::string>& Importador::CentrosDaConta(long codigo) {
    auto it = centrosConta_.find(codigo);
    if (it != centrosConta_.end()) return it->second;
    // The empty set is stored before the search, so an account without centres is also remembered.
    // The reference survives later insertions, since an `unordered_map` does not move its
    // elements.
    std::unordered_set<std::string>& centros = centrosConta_[codigo];
    // An absent side or a missing entry arrives as 0 and gets an empty set, without reading the
    // table.
    if (codigo < 1) return centros;
    apoio::CursorProprio t(s_.Fonte.BancoPlano, SC::kCatalogo, "Centros");
    t->Index("PrimaryKey");
    // Only the code is given as key: the search stops at the first row not below it, and the loop
    // walks on while the code stays the same. When the account has no row, the first one found
    // belongs to another code and the loop ends at once.
    t->Seek(">=", {db::Valor(codigo)});
    if (t->NoMatch()) return centros;
    for (; !t->Eof() && t->Campo(SC::Codigo).ComoLong() == codigo; t->MoveNext())
        centros.insert(t->Campo(SC::Centro).ComoTexto());
    return centros;
}

// The stored Partida of a cover, or nullopt when there is no cover. A cover whose Partida is empty
// still counts as present, because callers test the optional and not the text.
std::optional<std::string> Importador::PartidaCapa(int mes, int lote) {
    const auto chave = std::make_pair(mes, lote);
    auto it = capas_.find(chave);
    if (it != capas_.end()) return it->second;
    std::optional<std::string> partida;
    if (auto capa = LeCapa(s_, mes, lote)) partida = capa->Partida;
    capas_.emplace(chave, partida);
    return partida;
}

const Importador::Bloqueio& Importador::MesBloqueado(int mes) {
    auto it = mesesBloqueados_.find(mes);
    if (it != mesesBloqueados_.end()) return it->second;
    Bloqueio b;
    // 0 when the month is open; the message texts are fetched only for a blocked one.
    b.mensagem = MensagemMesFechado(s_, false, mes);
    if (b.mensagem) b.textos = TextosMensagemMesFechado(s_, b.mensagem, mes);
    return mesesBloqueados_.emplace(mes, std::move(b)).first->second;
}

// ---------------------------------------------------------------- cost centres

void Importador::LinhaCentro(const std::string& linha) {
    ++lidosTipo_;
    CentroPreparado c;
    for (int n = 1; n <= 13; ++n) c.Campos[static_cast<size_t>(n - 1)] = Campo(linha, n);
    const std::string codigo = TiraEspacos(c.Campos[0]);
    // Two shapes pass: two digits, as "12", or two digits, a point and three digits, as "12.345".
    const bool forma = (codigo.size() == 2 && Digito(codigo[0]) && Digito(codigo[1])) ||
                       (codigo.size() == 6 && Digito(codigo[0]) && Digito(codigo[1]) && codigo[2] == '.' &&
                        Digito(codigo[3]) && Digito(codigo[4]) && Digito(codigo[5]));
    CarregaCentros();
    if (!forma) Rejeita(kMensagemCodigoCentro, 1);
    else if (registroCentros_.contains(codigo) || chavesCentros_.contains(codigo)) Rejeita(1115, 1);
    // Recorded even when the line is refused, so a centre given twice in the file is refused the
    // second time whatever happened to the first. A malformed code is left out because it is
    // refused on its shape anyway.
    if (forma) chavesCentros_.insert(codigo);
    if (mensagem_ > 0) {
        std::vector<CelulaResultado> v;
        for (const std::string& t : c.Campos) v.push_back(Texto(t));
        ListaAtual(std::move(v));
        return;
    }
    ++centrosAceitos_;
    // The check stops at the count; the record is written only when the second pass reaches the
    // same line.
    if (copiando_) GravaCentro(c);
}

void Importador::GravaCentro(const CentroPreparado& c) {
    db::Tabela& t = *s_.Fonte.TabCentros;
    t.AddNew();
    // The order of `kTodos` must match the order of the model's 13 fields, since the same index
    // serves both.
    for (int i = 0; i < 13; ++i)
        t.Define(CC::kTodos[i], db::Valor(Corta(TiraEspacos(c.Campos[static_cast<size_t>(i)]), Largura(CC::kCatalogo, CC::kTodos[i]))));
    t.Update();
    Gravou();
}

// ---------------------------------------------------------------- batch covers

void Importador::LinhaCapa(const std::string& linha) {
    ++lidosTipo_;
    CapaPreparada c;
    // batch
    const Inteiro lote = LeInteiro(CampoAparado(linha, 1), c.Lote);
    if (lote == Inteiro::Invalido) Rejeita(kMensagemNaoNumero, 1);
    else if (c.Lote < 0 || c.Lote > 990) Rejeita(1370, 1);
    // description
    c.Descricao = Acentos(CampoAparado(linha, 2));
    // month: a letter "A" to "L" or the number
    const std::string mesTexto = CampoAparado(linha, 3);
    // Remembers that the month is usable. The day's range and the cover's key both depend on it
    // and are not checked without it.
    bool mesValido = true;
    const char primeira = mesTexto.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(mesTexto[0])));
    // Lists a bad month on the spot, with day 0 and no Partida, because the day's checks below
    // call Rejeita again and would replace the month's message.
    auto listaMes = [&](int mensagem) {
        mesValido = false;
        Rejeita(mensagem, 3);
        ListaAtual({Numero(c.Lote), Texto(c.Descricao), Numero(c.Mes), Numero(0), Texto("")});
    };
    // "A" gives 1 and "L" gives 12, in either case. The other letters go to 1222 below instead of
    // being read as a number, and an empty month reads as 0 and gets 1222 as well.
    if (primeira >= 'A' && primeira <= 'L') {
        c.Mes = primeira - 'A' + 1;
    } else if (primeira >= 'A' && primeira <= 'Z') {
        listaMes(1222);
    } else if (LeInteiro(mesTexto, c.Mes) == Inteiro::Invalido) {
        c.Mes = 0;
        listaMes(kMensagemNaoNumero);
    } else if (c.Mes < 1 || c.Mes > 12) {
        listaMes(1222);
    }
    // day: empty is day 1
    const Inteiro dia = LeInteiro(CampoAparado(linha, 4), c.Dia);
    if (dia == Inteiro::Vazio) c.Dia = 1;
    // An unreadable day comes first, then an unusable month, and only then the day's range, which
    // needs a month from 1 to 12. With option 27 the date must also lie in the period, both ends
    // included.
    if (dia == Inteiro::Invalido) {
        Rejeita(kMensagemNaoNumero, 4);
    } else if (!mesValido) {
        Rejeita(83, 1);
    } else if (c.Dia < 1 || c.Dia > DiasNoMes(s_.AnoAtual, c.Mes)) {
        Rejeita(84, 4);
    } else {
        const long serial = SerialDeDia(s_.AnoAtual, c.Mes, c.Dia);
        if (serial <= 0) Rejeita(83, 1);
        else if (Opcao(27) && (serial < p_.SerialInicial || serial > p_.SerialFinal)) Rejeita(1122, 2);
    }
    // Partida
    const std::string partida = texto::Maiusculas(texto::Esquerda(CampoAparado(linha, 5), 1));
    // Only "S" and "M" are taken from the file. Anything else, an empty field included, becomes
    // "S" for batch 0 and "M" for the others.
    c.Partida = (partida == "S" || partida == "M") ? partida : (c.Lote == 0 ? "S" : "M");
    // the cover must be new, in the company and in the file
    if (mesValido && lote != Inteiro::Invalido && c.Lote >= 0 && c.Lote <= 990) {
        const auto chave = std::make_pair(c.Mes, c.Lote);
        if (chavesCapas_.contains(chave) || PartidaCapa(c.Mes, c.Lote)) Rejeita(1379, 1);
        // Kept even if the line is refused, so another line for the same month and batch gets
        // 1379.
        chavesCapas_.insert(chave);
    }
    if (mensagem_ > 0) {
        ListaAtual({Numero(c.Lote), Texto(c.Descricao), Numero(c.Mes), Numero(c.Dia), Texto(c.Partida)});
        return;
    }
    ++capasAceitas_;
    if (copiando_) GravaCapa(c);
}

void Importador::GravaCapa(const CapaPreparada& c) {
    db::Tabela& t = *s_.Fonte.TabCapaLote;
    t.AddNew();
    t.Define(CP::Mes, db::Valor(c.Mes));
    t.Define(CP::Lote, db::Valor(c.Lote));
    t.Define(CP::Descricao, db::Valor(Corta(c.Descricao, Largura(CP::kCatalogo, CP::Descricao))));
    t.Define(CP::Dia, db::Valor(c.Dia));
    // The totals start at zero, and the cover is stored open to change ("A" in Situacao, "N" in
    // Deletado) with only what the line gave.
    t.Define(CP::Valor, db::Valor(0.0));
    t.Define(CP::TotalDebito, db::Valor(0.0));
    t.Define(CP::TotalCredito, db::Valor(0.0));
    t.Define(CP::Situacao, db::Valor("A"));
    t.Define(CP::Deletado, db::Valor("N"));
    t.Define(CP::Partida, db::Valor(c.Partida));
    t.Update();
    Gravou();
}

// ---------------------------------------------------------------- accounts

void Importador::LinhaConta(const std::string& linha) {
    // An account line ends the centre lines of the one before it. That account must be closed
    // first, as the end of this method overwrites `contaAberta_`.
    FechaConta();
    ++lidosTipo_;
    CarregaPlano();
    ContaPreparada c;
    c.Reduzido = texto::Maiusculas(CampoAparado(linha, 1));
    c.Conta = CampoAparado(linha, 2);
    // The root account may already be in the chart, so the duplicate checks let it pass.
    // GravaConta then leaves it out, and the file may list it without creating a second root.
    const bool raiz = c.Reduzido == "10000" && c.Conta == "1";
    // reduced code: the group digit first, five characters, new
    if (c.Reduzido.empty() || c.Conta.empty() || c.Reduzido[0] != c.Conta[0]) Rejeita(1702, 1);
    else if (texto::Comprimento(c.Reduzido) != 5) Rejeita(85, 1);
    else if (!raiz && (porReduzido_.contains(c.Reduzido) || reduzidosArquivo_.contains(c.Reduzido))) Rejeita(1081, 1);
    if (!c.Reduzido.empty()) reduzidosArquivo_.insert(c.Reduzido);
    // account number: laid out by its group's mask, under a synthetic parent, new
    if (c.Conta.empty() || MascaraConta(s_, c.Conta) != c.Conta) {
        Rejeita(5012, 2, c.Conta);
    } else {
        // The parent is everything before the last point: "1.1.02" needs "1.1". It is looked for
        // in the company first, then among the accounts accepted earlier in this file.
        const size_t ponto = c.Conta.rfind('.');
        if (c.Conta.size() > 1 && ponto != std::string::npos) {
            const std::string pai = c.Conta.substr(0, ponto);
            std::string tipoPai;
            bool existe = false;
            if (auto it = porConta_.find(pai); it != porConta_.end()) {
                existe = true;
                tipoPai = it->second.Tipo;
            } else if (auto ja = tiposAceitos_.find(pai); ja != tiposAceitos_.end()) {
                existe = true;
                tipoPai = ja->second;
            }
            // An account of type "A" cannot have others under it, so it is refused as a parent
            // just like one that does not exist.
            if (!existe || tipoPai == "A") Rejeita(kMensagemContaSuperior, 2, pai);
        }
        if (!raiz && (porConta_.contains(c.Conta) || contasArquivo_.contains(c.Conta))) Rejeita(1082, 2);
    }
    if (!c.Conta.empty()) contasArquivo_.insert(c.Conta);
    c.Descricao = Acentos(CampoAparado(linha, 3));
    c.Tipo = texto::Maiusculas(texto::Esquerda(CampoAparado(linha, 4), 1));
    if (c.Tipo != "A" && c.Tipo != "S") Rejeita(1424, 4);
    c.Natureza = texto::Maiusculas(texto::Esquerda(CampoAparado(linha, 5), 1));
    if (c.Natureza != "D" && c.Natureza != "C") Rejeita(1425, 5);
    // Field 9 of the model, but column 6 of the listing, where the balance is the sixth cell.
    if (const LeituraValor v = LeValor2Decimais(CampoAparado(linha, 9), true, kCentavosMaiorSaldo, c.Saldo); !v)
        Rejeita(v.Mensagem, 6, v.Texto, v.Texto2);
    c.Listagem = {Texto(c.Reduzido), Texto(c.Conta), Texto(c.Descricao), Texto(c.Tipo), Texto(c.Natureza), Numero(c.Saldo)};
    if (mensagem_ > 0) {
        c.Aceita = false;
        ListaAtual(c.Listagem);
    } else {
        // From here on, later accounts of the file may name this one as their parent. A bad centre
        // line takes it out again.
        tiposAceitos_[c.Conta] = c.Tipo;
    }
    // A rejected account is held as well: its centre lines must meet it and be refused, not be
    // added to the account before it.
    contaAberta_ = std::move(c);
}

// The account's centre lines have all been read.
void Importador::FechaConta() {
    if (!contaAberta_) return;
    const ContaPreparada c = std::move(*contaAberta_);
    contaAberta_.reset();
    // Counting waits until here because each centre line could still have rejected the account.
    if (!c.Aceita) return;
    ++contasAceitas_;
    if (copiando_) GravaConta(c);
}

void Importador::LinhaCentroConta(const std::string& linha) {
    // Without option 29 the line is passed over in silence, and is neither counted nor taken for
    // an account.
    if (!Opcao(29)) return;
    ++centrosLidos_;
    CarregaCentros();
    // After the eight characters of "[CENTRO]" the code takes bytes 9 to 14, and the balance runs
    // from byte 15 to the end. The code is not trimmed, so it must fill its six places to match a
    // six-character centre.
    const std::string codigo = texto::DeWindows1252(std::string_view(linha).substr(8, std::min<size_t>(6, linha.size() > 8 ? linha.size() - 8 : 0)));
    const std::string valor = linha.size() > 14 ? texto::DeWindows1252(std::string_view(linha).substr(14)) : "";
    ContaPreparada* conta = contaAberta_ ? &*contaAberta_ : nullptr;
    std::string nome = "Indefinido";
    if (conta && std::any_of(conta->Centros.begin(), conta->Centros.end(), [&](const SaldoPreparado& sp) { return sp.Centro == codigo; }))
        Rejeita(1343, 2, codigo);
    if (auto it = registroCentros_.find(codigo); it != registroCentros_.end()) nome = it->second;
    else Rejeita(1101, 2);
    double saldo = 0;
    if (const LeituraValor v = LeValor2Decimais(valor, true, kCentavosMaiorSaldo, saldo); !v)
        Rejeita(v.Mensagem, 6, v.Texto, v.Texto2);
    // Comes last so that it replaces the other messages when there is no usable account. It also
    // keeps a null `conta` from reaching the line that adds the centre.
    if (!conta || !conta->Aceita) Rejeita(1218, 2, "Conta inconsistente e/ou Centro de Custo já relacionado");
    if (mensagem_ > 0) {
        // The first bad centre line rejects the whole account: its row is listed again ahead of
        // the centre's row, and it leaves `tiposAceitos_` so that accounts below it are refused
        // too. Later centre lines find it rejected already and list only themselves.
        if (conta && conta->Aceita) {
            Lista(conta->Listagem, 1218, 2, "Conta com Centro de Custo inconsistente");
            conta->Aceita = false;
            tiposAceitos_.erase(conta->Conta);
        }
        ListaAtual({Texto(""), Texto(codigo), Texto(nome), Texto(""), Texto(""), Numero(saldo)});
        return;
    }
    conta->Centros.push_back({codigo, saldo});
}

void Importador::IniciaCopiaPlano() {
    db::Tabela& plano = *s_.Fonte.TabPlano;
    // An empty chart first gets the standard one, so that there is a last row to number from.
    // Failure throws, which Executa turns into a failed run with nothing kept.
    if (plano.Vazia() && !CriaPlanoPadrao(s_)) throw std::runtime_error("plano padrão não foi criado");
    // In primary key order the last row holds the highest internal code, and new accounts continue
    // from it.
    plano.Index("PrimaryKey");
    plano.MoveLast();
    ultimoCodigo_ = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
}

void Importador::GravaConta(const ContaPreparada& c) {
    db::Tabela& plano = *s_.Fonte.TabPlano;
    db::Tabela& saldos = *s_.Fonte.TabSaldosCentro;
    const int larguraDescricao = Largura(P::kCatalogo, P::Descricao);
    auto gravaSaldo = [&](long codigo, const std::string& centro, double valor) {
        saldos.AddNew();
        saldos.Define(SC::Codigo, db::Valor(codigo));
        saldos.Define(SC::Centro, db::Valor(centro));
        saldos.Define(SC::SaldoInicial, db::Valor(valor));
        // Fills the monthly columns by position, from January's debit to December's forecast. This
        // relies on those columns standing side by side in the table.
        for (int i = db::PosicaoMesSaldoCentros(1, db::ColunaMes::Debito);
             i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
            saldos.Define(i, db::Valor(0.0));
        saldos.Update();
    };
    // Leaves before Gravou, so the root counts among the accepted accounts but not among the
    // written ones.
    if (c.Reduzido == "10000" && c.Conta == "1") return;
    const long codigo = ++ultimoCodigo_;
    // One leading blank for each point in the number: "1.1.02" is indented by two. The blanks go
    // in before the cut, so they use up part of the column's width.
    const std::string descricao =
        Corta(std::string(static_cast<size_t>(ContaCaracter(c.Conta, ".")), ' ') + TiraEspacos(c.Descricao), larguraDescricao);
    plano.AddNew();
    plano.Define(P::Codigo, db::Valor(codigo));
    plano.Define(P::Reduzido, db::Valor(c.Reduzido));
    plano.Define(P::Conta, db::Valor(c.Conta));
    plano.Define(P::Descricao, db::Valor(descricao));
    plano.Define(P::Tipo, db::Valor(c.Tipo));
    plano.Define(P::Natureza, db::Valor(c.Natureza));
    plano.Define(P::FlagCentro, db::Valor(c.Centros.empty() ? "N" : "S"));
    plano.Define(P::ContaPai, db::Valor(ChaveOrdemConta(c.Conta, c.Tipo)));
    plano.Define(P::Selecionado, db::Valor("N"));
    plano.Define(P::Deletado, db::Valor("N"));
    plano.Define(P::SaldoInicial, db::Valor(c.Saldo));
    for (int i = db::PosicaoMesPlano(1, db::ColunaMes::Debito); i <= db::PosicaoMesPlano(12, db::ColunaMes::Previsto); ++i)
        plano.Define(i, db::Valor(0.0));
    plano.Define(P::NaturezaSRP, db::Valor(0));
    plano.Define(P::Valor60, db::Valor(0));
    plano.Define(P::NaturezaSped, db::Valor(0));
    plano.Define(P::Aglutinacao, db::Valor(""));
    plano.Define(P::ReferenciaPLC, db::Valor(""));
    plano.Update();
    Gravou();
    if (c.Centros.empty()) return;
    // The catch-all row takes what the centres leave of the opening balance.
    double soma = 0;
    for (const SaldoPreparado& sp : c.Centros) soma += sp.Saldo;
    // With a balance of 1000.00 and centres of 600.00 and 300.00, 100.00 is left for "00.000". If
    // the file gives 600.00 and a "00.000" of 50.00, the rest is 350.00 and that row is stored as
    // 400.00. The rest may be negative; either way the rows add up to the account's balance.
    const double resto = Arredondado(c.Saldo - soma, 2);
    bool temGeral = false;
    for (const SaldoPreparado& sp : c.Centros) {
        const bool geral = sp.Centro == kCentroGeral;
        temGeral = temGeral || geral;
        gravaSaldo(codigo, sp.Centro, geral ? Arredondado(sp.Saldo + resto, 2) : sp.Saldo);
    }
    // Written even when nothing is left, so an account with centres has its "00.000" row, which
    // splits of later entries need.
    if (!temGeral) gravaSaldo(codigo, kCentroGeral, resto);
}

// ---------------------------------------------------------------- entries

void Importador::RejeitaLancamento(LancamentoPreparado& l, int mensagem, int coluna, const std::string& textoErro,
                                   long linha, const std::string& textoErro2) {
    Lista(listagemAberto_, mensagem, coluna, textoErro, linha, textoErro2);
    // Lowers the count only on the first rejection, so an entry rejected twice is not taken off
    // twice. In the copy Lista returns at once but the count still changes, which keeps both
    // passes comparable.
    if (l.Aceito) --aceitos_;
    l.Aceito = false;
}

void Importador::LinhaLancamento(const std::string& linha) {
    // The entry before this one has no more centre lines, so its split is closed, and in the copy
    // written, before `lancamentoAberto_` and its listing are replaced.
    FechaLancamento();
    ++lidosTipo_;
    // Each entry line uses up a number, rejected ones included, so the documents numbered under
    // option 28 may have gaps.
    ++documento_;
    CarregaPlano();
    if (!contasVerificacao_) contasVerificacao_ = std::make_unique<ContasEmMemoria>(s_);
    LancamentoPreparado l;
    l.Linha = linha_;
    // Set for a date outside the period or an account of type "S". It holds back the check for a
    // missing side in batch 0, whose message would otherwise hide the real cause.
    bool bloqueado = false;
    // 1 month
    bool mesValido = true;
    // An empty month is the session's current one. The month reports to column 2 and the day to
    // column 1, since the listing shows the day first although the file's model has the month
    // first.
    switch (LeInteiro(CampoAparado(linha, 1), l.Mes)) {
        case Inteiro::Vazio: l.Mes = s_.MesAtual; break;
        case Inteiro::Invalido: mesValido = false; Rejeita(kMensagemNaoNumero, 2); break;
        case Inteiro::Numero:
            if (l.Mes < 1 || l.Mes > 12) {
                mesValido = false;
                Rejeita(1222, 2);
            }
            break;
    }
    if (mesValido)
        if (const Bloqueio& fechado = MesBloqueado(l.Mes); fechado.mensagem)
            Rejeita(fechado.mensagem, 2, fechado.textos[0], fechado.textos[1], fechado.textos[2]);
    // 2 day
    switch (LeInteiro(CampoAparado(linha, 2), l.Dia)) {
        // An empty day becomes 1 and still goes through the checks below, so day 1 may be refused
        // for lying outside the period.
        case Inteiro::Vazio: l.Dia = 1; [[fallthrough]];
        case Inteiro::Numero:
            // Without a valid month the number of days is unknown, and the month's own message
            // stands.
            if (!mesValido) break;
            if (l.Dia < 1 || l.Dia > DiasNoMes(s_.AnoAtual, l.Mes)) {
                Rejeita(84, 1);
            } else {
                const long serial = SerialDeDia(s_.AnoAtual, l.Mes, l.Dia);
                if (serial <= 0) {
                    Rejeita(83, 1);
                } else if (Opcao(27) && (serial < p_.SerialInicial || serial > p_.SerialFinal)) {
                    Rejeita(1122, 2);
                    bloqueado = true;
                }
            }
            break;
        case Inteiro::Invalido: Rejeita(kMensagemNaoNumero, 1); break;
    }
    // 3 batch and its Partida
    std::string partida = "S";
    switch (LeInteiro(CampoAparado(linha, 3), l.Lote)) {
        case Inteiro::Vazio: l.Lote = 0; break;
        case Inteiro::Invalido: Rejeita(kMensagemNaoNumero, 3); break;
        case Inteiro::Numero:
            if (l.Lote < 0 || l.Lote > 990) Rejeita(1375, 3);
            break;
    }
    partida = l.Lote == 0 ? "S" : "M";
    if (mesValido && l.Lote >= 0 && l.Lote <= 990)
        if (auto p = PartidaCapa(l.Mes, l.Lote)) partida = *p;
    // 4 document
    l.Documento = Opcao(28) ? Format(static_cast<double>(documento_), "0000000") : texto::Esquerda(CampoAparado(linha, 4), 7);
    // 5 to 10 the sides
    bool achouDebito = false, achouCredito = false;
    std::string textoDebito, textoCredito;
    auto lado = [&](int campo, int identificador, int coluna, int naoAchada, int sintetica, long& codigo,
                    std::string& flag, bool& achou, std::string& textoConta) {
        std::string t = CampoAparado(linha, campo);
        codigo = 0;
        flag = "N";
        // An empty account means that the entry lacks this side. That is no error here; whether it
        // is allowed is decided once both sides are known.
        if (t.empty()) {
            textoConta.clear();
            return;
        }
        // Option 33 lays out account numbers by their mask before the lookup; reduced codes,
        // identifier 2, are left as they are.
        if (Opcao(33) && identificador == 1) t = MascaraConta(s_, t);
        textoConta = t;
        const ContaConhecida* c = nullptr;
        if (identificador == 2) {
            auto it = porReduzido_.find(texto::Maiusculas(t));
            if (it != porReduzido_.end()) c = &it->second;
        } else {
            auto it = porConta_.find(t);
            if (it != porConta_.end()) c = &it->second;
        }
        if (!c) {
            Rejeita(naoAchada, coluna);
            return;
        }
        // Set before the type is tested: an account of type "S" was found, so its side is not
        // reported as missing on top of its own message.
        achou = true;
        if (c->Tipo == "S") {
            Rejeita(sintetica, coluna);
            bloqueado = true;
            return;
        }
        codigo = c->Codigo;
        flag = c->FlagCentro == "S" ? "S" : "N";
    };
    auto historico = [&](int campo, bool achou, int coluna, int mensagem) {
        std::string h = Corta(Acentos(CampoAparado(linha, campo)), 50);
        // The first history line is required once the side's account was found. The second ones
        // are read with `achou` false and column 0, which makes them optional.
        if (achou && coluna > 0 && h.empty()) {
            h = " ";
            Rejeita(mensagem, coluna);
        }
        return h;
    };
    lado(5, m_.IdentificadorDebito, 5, 1153, 1155, l.Debite, l.CentroDebi, achouDebito, textoDebito);
    l.HstDebi1 = historico(6, achouDebito, 6, 1132);
    l.HstDebi2 = historico(7, false, 0, 0);
    lado(8, m_.IdentificadorCredito, 8, 1154, 1156, l.Credite, l.CentroCred, achouCredito, textoCredito);
    l.HstCred1 = historico(9, achouCredito, 9, 1134);
    l.HstCred2 = historico(10, false, 0, 0);
    // 11 value
    if (const LeituraValor v = LeValor2Decimais(CampoAparado(linha, 11), false, kCentavosMaiorValorLancamento, l.Valor); !v)
        Rejeita(v.Mensagem, 11, v.Texto, v.Texto2);
    else if (l.Valor <= 0) Rejeita(85, 11);
    // sides: a side may be absent only when its account text is empty
    if (!achouDebito && !achouCredito) Rejeita(1127, 5);
    else if (!bloqueado && l.Lote == 0 && !(achouDebito && achouCredito)) Rejeita(10960, 3);
    // "A" carries both sides, "D" or "C" just one. With neither side found it gives "C", but that
    // entry is already rejected and the field is cleared below.
    l.DebCred = achouDebito && achouCredito ? "A" : (achouDebito ? "D" : "C");
    // the shared check of an entry (an account marked for deletion above all)
    if (mensagem_ == 0) {
        LancamentoVerificado v;
        v.DebCred = l.DebCred;
        v.Debite = l.Debite;
        v.Credite = l.Credite;
        v.Valor = l.Valor;
        const int problema = VerificaLancamento(v, true, *contasVerificacao_);
        if (problema != 0) {
            // Puts the message under the cell it is about: 1139 at the value, the credit side's
            // messages at column 8, the others at the debit account.
            const bool credito = problema == 1154 || problema == 1156 || problema == 10956;
            Rejeita(problema, problema == 1139 ? 11 : (credito ? 8 : 5));
        }
    }
    // Kept beside the open entry because centre lines or the closing of the split may reject it
    // later. The order of the cells is what the column numbers given to Rejeita refer to.
    listagemAberto_ = {Numero(l.Dia), Numero(l.Mes),        Numero(l.Lote),       Texto(l.Documento),
                       Texto(textoDebito), Texto(l.HstDebi1), Texto(l.HstDebi2), Texto(textoCredito),
                       Texto(l.HstCred1), Texto(l.HstCred2), Numero(l.Valor)};
    if (mensagem_ > 0) {
        l.Aceito = false;
        l.DebCred.clear();
        ListaAtual(listagemAberto_);
    } else {
        ++aceitos_;
    }
    // Held even when rejected, so that the centre lines that follow are refused with it and not
    // joined to an earlier entry.
    lancamentoAberto_ = std::move(l);
}

void Importador::LinhaCentroLancamento(const std::string& linha) {
    // Centre lines count only under option 29 (amounts) or 46 and 47 (percentages). Otherwise they
    // are skipped without being counted.
    if (!Opcao(29) && !Opcao(46) && !Opcao(47)) return;
    ++centrosLidos_;
    CarregaCentros();
    // The line's kind was recognised in upper case, but this is the raw line, so a small "d" must
    // be accepted too.
    const std::string lado = (linha[0] == 'D' || linha[0] == 'd') ? "D" : "C";
    const int coluna = lado == "D" ? 5 : 8;
    // "DCENTRO" or "CCENTRO" takes seven bytes, the centre's code bytes 8 to 13, and the amount
    // everything from byte 14.
    const std::string codigo =
        linha.size() > 7 ? texto::DeWindows1252(std::string_view(linha).substr(7, 6)) : std::string();
    const std::string valorTexto = linha.size() > 13 ? texto::DeWindows1252(std::string_view(linha).substr(13)) : "";
    LancamentoPreparado* l = lancamentoAberto_ ? &*lancamentoAberto_ : nullptr;
    // Gives 0 when no entry is open or the side is absent; the set of centres is then empty and
    // the line is refused with 1338.
    const long conta = l ? (lado == "D" ? l->Debite : l->Credite) : 0;
    if (!CentrosDaConta(conta).contains(codigo)) Rejeita(1338, coluna, codigo, NumeroConta(conta));
    std::string nome = "Indefinido";
    if (auto it = registroCentros_.find(codigo); it != registroCentros_.end()) nome = it->second;
    else Rejeita(1101, coluna);
    double valor = 0;
    // An amount is stored to the cent: one that rounds to nothing is not positive.
    const bool percentual = Opcao(46) || Opcao(47);
    if (const LeituraValor v = LeValorCentroLancamento(valorTexto, Opcao(46), valor); !v)
        Rejeita(v.Mensagem, 11, v.Texto, v.Texto2);
    else if ((percentual ? valor : Arredondado(valor, 2)) <= 0)
        Rejeita(1126, 11);
    // A centre may appear once on each side: the same code under both debit and credit is no
    // repetition.
    if (l && std::any_of(l->Divisao.begin(), l->Divisao.end(),
                         [&](const DivisaoPreparada& d) { return d.Lado == lado && d.Centro == codigo; }))
        Rejeita(1343, coluna, codigo);
    // Checked last so that it replaces the other messages, and so that a null `l` cannot reach the
    // line that adds the share.
    if (!l || !l->Aceito) Rejeita(1218, coluna, "Lançamento inconsistente");
    if (mensagem_ > 0) {
        // The first bad centre line lists the entry again and rejects it, ahead of the centre's
        // own row. Further centre lines then list only themselves.
        if (l && l->Aceito) {
            const int m = mensagem_, c = coluna_;
            const std::string t = textoErro_, t2 = textoErro2_, t3 = textoErro3_;
            RejeitaLancamento(*l, 1218, 11, "Lançamento com Centro de Custo inconsistente");
            Rejeita(m, c, t, t2, t3);
        }
        std::vector<CelulaResultado> v(11, Texto(""));
        v[0] = Texto("");
        // The code goes under the account of its side and the name in the next cell, under the
        // first history, so the row lines up with the entry's.
        v[static_cast<size_t>(coluna - 1)] = Texto(codigo);
        v[static_cast<size_t>(coluna)] = Texto(nome);
        v[10] = Numero(valor);
        ListaAtual(std::move(v));
        return;
    }
    l->Divisao.push_back({lado, codigo, valor});
}

// The entry's centre lines have all been read: amounts checked, percentages turned into amounts,
// the catch-all row of what is left, and the split of a side whose account has centres.
void Importador::FechaLancamento() {
    if (!lancamentoAberto_) return;
    // Moved out and cleared before the split is closed, so the entry cannot be closed or written
    // twice.
    LancamentoPreparado l = std::move(*lancamentoAberto_);
    lancamentoAberto_.reset();
    // The check closes the split too, so a split that does not add up is found before anything is
    // written.
    FechaDivisao(l);
    if (l.Aceito && copiando_) GravaLancamento(l);
}

void Importador::FechaDivisao(LancamentoPreparado& l) {
    if (!l.Aceito) return;
    const bool percentual = Opcao(46) || Opcao(47);
    for (const std::string lado : {"D", "C"}) {
        const long conta = lado == "D" ? l.Debite : l.Credite;
        if (conta < 1) continue;
        const int coluna = lado == "D" ? 5 : 8;
        // Pointers into `l.Divisao`, valid only until a row is added or erased. They are gathered
        // anew for each side and not used after the list changes.
        std::vector<DivisaoPreparada*> linhas;
        for (DivisaoPreparada& d : l.Divisao)
            if (d.Lado == lado) linhas.push_back(&d);
        const bool temCentros = !CentrosDaConta(conta).empty();
        if (linhas.empty()) {
            if (!temCentros) continue;
            // The side of an account with centres but without centre lines goes whole to "00.000",
            // which the account must have; otherwise the entry is rejected under its own line
            // number.
            if (!CentrosDaConta(conta).contains(kCentroGeral)) {
                RejeitaLancamento(l, 1338, coluna, kCentroGeral, l.Linha, NumeroConta(conta));
                return;
            }
            l.Divisao.push_back({lado, kCentroGeral, l.Valor});
        } else if (percentual) {
            double soma = 0;
            for (DivisaoPreparada* d : linhas) soma += d->Valor;
            // Rounded to five decimals first, so that binary residue in shares adding up to
            // exactly 100 does not refuse them. Less than 100 is accepted, and the rest goes to
            // "00.000".
            if (Arredondado(soma, 5) > 100) {
                RejeitaLancamento(l, kMensagemPercentuais, 11, "", l.Linha);
                return;
            }
            // The shares in whole cents, in the same order as `linhas`, so the results can be
            // carried back by index. `geral` is the place of "00.000" among them, or -1.
            std::vector<long long> centavos;
            std::ptrdiff_t geral = -1;
            for (DivisaoPreparada* d : linhas) {
                // A value of 100.00 in three shares of 33.33333 gives 33.33 each, 99.99 in all,
                // and the missing cent goes to "00.000".
                d->Valor = Arredondado(l.Valor * d->Valor / 100, 2);
                if (d->Valor <= 0) {  // a share that rounds to nothing would be stored as 0,00
                    RejeitaLancamento(l, 1126, 11, "", l.Linha);
                    return;
                }
                if (d->Centro == kCentroGeral) geral = static_cast<std::ptrdiff_t>(centavos.size());
                centavos.push_back(Centavos(d->Valor));
            }
            // The rounded shares brought to the entry's value: the rest on "00.000", an excess off
            // it only while it stays above zero, otherwise off the largest rows, a row brought to
            // 0,00 dropped, so that no row is 0,00 or below.
            const long long novoGeral = FechaLadoDivisao(centavos, geral, Centavos(l.Valor));
            // A new catch-all row is needed only when something is left and the file gave none;
            // the account must then have that centre.
            if (novoGeral > 0 && !CentrosDaConta(conta).contains(kCentroGeral)) {
                RejeitaLancamento(l, 1338, coluna, kCentroGeral, l.Linha, NumeroConta(conta));
                return;
            }
            for (size_t i = 0; i < linhas.size(); ++i) linhas[i]->Valor = static_cast<double>(centavos[i]) / 100.0;
            // Drops only this side's rows; the other side's amounts or percentages must stay as
            // they are.
            std::erase_if(l.Divisao, [&](const DivisaoPreparada& d) { return d.Lado == lado && d.Valor <= 0; });
            if (novoGeral > 0) l.Divisao.push_back({lado, kCentroGeral, static_cast<double>(novoGeral) / 100.0});
        } else {
            // Each amount is stored rounded: the rounded amounts are what must add up to the value.
            double soma = 0;
            for (DivisaoPreparada* d : linhas) {
                d->Valor = Arredondado(d->Valor, 2);
                soma += d->Valor;
            }
            // Unlike percentages, amounts must cover the value exactly: nothing left over goes to
            // "00.000". Both sides of the comparison are rounded to cents so that residue of the
            // sum does not count.
            if (Arredondado(soma, 2) != Arredondado(l.Valor, 2)) {
                RejeitaLancamento(l, kMensagemSomaCentros, 11, "", l.Linha);
                return;
            }
        }
        (lado == "D" ? l.CentroDebi : l.CentroCred) = "S";
    }
    // The rows are written by side and centre, credit before debit, whatever order the file gave
    // them in.
    std::sort(l.Divisao.begin(), l.Divisao.end(), [](const DivisaoPreparada& a, const DivisaoPreparada& b) {
        return std::tie(a.Lado, a.Centro) < std::tie(b.Lado, b.Centro);
    });
}

void Importador::GravaLancamento(const LancamentoPreparado& l) {
    db::Tabela& lan = *s_.Fonte.TabLancamentos;
    db::Tabela& div = *s_.Fonte.TabCentrosLancamento;
    db::Tabela& capas = *s_.Fonte.TabCapaLote;
    const auto chave = std::make_pair(l.Mes, l.Lote);
    // Each month and batch is looked up once in a copy; the following entries of the same batch go
    // straight to being written.
    if (!capasExistentes_.contains(chave)) {
        capas.Index("PrimaryKey");
        capas.Seek("=", {db::Valor(l.Mes), db::Valor(l.Lote)});
        if (capas.NoMatch()) {
            // Batch 0 gets its cover from the routine that makes a month's covers; another batch
            // gets one of its own, with Partida "M" and the import date as description. A failure
            // throws, so no entry stays without its cover.
            if (l.Lote == 0) {
                if (!CriaCapasLote(s_, l.Mes)) throw std::runtime_error("capa do lote 0 não foi criada");
            } else {
                capas.AddNew();
                capas.Define(CP::Mes, db::Valor(l.Mes));
                capas.Define(CP::Lote, db::Valor(l.Lote));
                capas.Define(CP::Descricao,
                             db::Valor("Importação de dados em " + FormatData(SerialHoje(s_), "dd/mm/yyyy")));
                capas.Define(CP::Dia, db::Valor(1));
                capas.Define(CP::Valor, db::Valor(0.0));
                capas.Define(CP::TotalDebito, db::Valor(0.0));
                capas.Define(CP::TotalCredito, db::Valor(0.0));
                capas.Define(CP::Situacao, db::Valor("A"));
                capas.Define(CP::Deletado, db::Valor("N"));
                capas.Define(CP::Partida, db::Valor("M"));
                capas.Update();
            }
        }
        capasExistentes_.insert(chave);
    }
    lan.AddNew();
    lan.Define(L::Mes, db::Valor(l.Mes));
    lan.Define(L::Dia, db::Valor(l.Dia));
    lan.Define(L::Lote, db::Valor(l.Lote));
    lan.Define(L::Documento, db::Valor(l.Documento));
    lan.Define(L::DebCred, db::Valor(l.DebCred));
    lan.Define(L::Debite, db::Valor(l.Debite));
    lan.Define(L::HstDebi1, db::Valor(l.HstDebi1));
    lan.Define(L::HstDebi2, db::Valor(l.HstDebi2));
    lan.Define(L::CentroDebi, db::Valor(l.CentroDebi));
    lan.Define(L::Credite, db::Valor(l.Credite));
    lan.Define(L::HstCred1, db::Valor(l.HstCred1));
    lan.Define(L::HstCred2, db::Valor(l.HstCred2));
    lan.Define(L::CentroCred, db::Valor(l.CentroCred));
    lan.Define(L::Valor, db::Valor(l.Valor));
    lan.Define(L::Contabilizado, db::Valor("N"));
    DefineCamposNovoLancamento(s_, lan);
    lan.Update();
    // Read right after Update, before another row is added: the rows of the split refer to the
    // entry by this number.
    const long numero = static_cast<long>(lan.UltimoContador());
    for (const DivisaoPreparada& d : l.Divisao) {
        div.AddNew();
        div.Define(CL::Lancamento, db::Valor(numero));
        div.Define(CL::Lado, db::Valor(d.Lado));
        div.Define(CL::Centro, db::Valor(d.Centro));
        div.Define(CL::Valor, db::Valor(d.Valor));
        div.Update();
    }
    Gravou();
}

// ---------------------------------------------------------------- frame

long Importador::AceitosDoTipo() const {
    switch (m_.Tipo) {
        case kImportaCentros: return centrosAceitos_;
        case kImportaCapas: return capasAceitas_;
        case kImportaPlano: return contasAceitas_;
        default: return aceitos_;
    }
}

// The inconsistent records are the rows listed, not the lines of the file: an entry rejected by
// one of its centre lines adds two.
std::string Importador::Resumo() const {
    const bool comCentros = m_.Tipo == kImportaPlano || m_.Tipo == kImportaLancamentos;
    const std::string inclusive = comCentros ? " ( inclusive Centros )" : "";
    std::string t = "TOTAL de Registros lidos: " + Contagem(r_.LinhasLidas) + inclusive + "\n" +
                    "Registros Inconsistentes: " + Contagem(static_cast<long>(r_.Linhas.size())) + inclusive + "\n\n";
    switch (m_.Tipo) {
        case kImportaCentros: t += "Total de centros lidos: \t: " + Contagem(lidosTipo_) + "\n"; break;
        case kImportaCapas: t += "Total de lotes lidos: " + Contagem(lidosTipo_) + "\n"; break;
        case kImportaPlano:
            t += "Total de contas lidas: \t: " + Contagem(lidosTipo_) + "\nTotal de centros lidos: \t: " +
                 Contagem(centrosLidos_) + "\n\n";
            break;
        default:
            t += "Lançamentos lidos \t: " + Contagem(lidosTipo_) + "\nCentros de Custo  \t: " + Contagem(centrosLidos_) + "\n\n";
            break;
    }
    return t;
}

void Importador::ProcessaLinha(const std::string& linha) {
    ++linha_;
    mensagem_ = coluna_ = 0;
    textoErro_.clear();
    textoErro2_.clear();
    textoErro3_.clear();
    // After the count and before everything else, so a blank line keeps its number but neither
    // closes the open record nor is rejected.
    if (EmBranco(linha)) return;
    // Eight bytes are enough for "[CENTRO]"; the seven letters of "DCENTRO" and "CCENTRO" are
    // compared as a prefix of them.
    const std::string cabeca = texto::Maiusculas(linha.substr(0, 8));
    switch (m_.Tipo) {
        case kImportaCentros: LinhaCentro(linha); break;
        case kImportaCapas: LinhaCapa(linha); break;
        case kImportaPlano:
            if (cabeca == "[CENTRO]") LinhaCentroConta(linha);
            else LinhaConta(linha);
            break;
        default:
            if (cabeca.rfind("DCENTRO", 0) == 0 || cabeca.rfind("CCENTRO", 0) == 0) LinhaCentroLancamento(linha);
            else LinhaLancamento(linha);
            break;
    }
}

void Importador::Percorre(const std::string& caminho, bool copia) {
    // Everything a pass learns of the file starts afresh; what it learnt of the company stays.
    copiando_ = copia;
    // Starting again from zero gives the copy the same line numbers, document numbers and
    // duplicate checks as the first pass.
    linha_ = lidosTipo_ = centrosLidos_ = 0;
    centrosAceitos_ = capasAceitas_ = contasAceitas_ = aceitos_ = 0;
    chavesCentros_.clear();
    chavesCapas_.clear();
    contasArquivo_.clear();
    reduzidosArquivo_.clear();
    tiposAceitos_.clear();
    contaAberta_.reset();
    lancamentoAberto_.reset();
    listagemAberto_.clear();
    // One below the model's starting number, because each entry raises it before using it.
    documento_ = static_cast<long>(NumeroInicial(m_.Campos[4].Constante)) - 1;
    LeitorImportacao leitor(caminho);
    if (!leitor.Aberto()) {
        // In the copy a file that has gone is treated as a changed one, which undoes the
        // transaction; in the check it is simply reported as absent.
        if (copia) throw ArquivoAlterado{};
        apoio::Mostra(s_, 21, caminho);
        throw FimRun{FimImportacao::Ausente};
    }
    // At least 1, so an empty file cannot cause a division by zero in the progress.
    const double tamanho = std::max(1.0, static_cast<double>(leitor.Tamanho()));
    std::string linha;
    while (leitor.Proxima(linha)) {
        // Only the check asks whether to go on and moves the progress bar; once the copy has
        // begun, it is not interrupted from here.
        if (!copia) {
            if (c_ && c_->Continua && !c_->Continua()) {
                apoio::Mostra(s_, 1213);
                throw FimRun{FimImportacao::Parado};
            }
            ++r_.LinhasLidas;
            // Refreshes the progress and the window once every 1024 lines, as doing so at each
            // line would slow down a long file.
            if (((linha_ + 1) & 1023) == 0) {
                AtualizaProgresso(s_, 100.0 * static_cast<double>(leitor.Posicao()) / tamanho, "");
                ProcessaEventos(s_);
            }
        }
        ProcessaLinha(linha);
    }
    // Thrown before the last record is closed, so a file cut short by a read error is not taken
    // for a complete one.
    if (leitor.Falhou()) throw std::runtime_error("o arquivo de importação não pôde ser lido até o fim");
    // The last record has no following line to close it. Each call does nothing when no record of
    // its kind is open.
    FechaConta();
    FechaLancamento();
}

// The second reading: the checks again, each accepted record written as soon as it is whole. It
// must find exactly what the first found, in a file that has not changed since.
void Importador::Copia(const std::string& caminho, const MarcaArquivoImportacao& marca) {
    if (m_.Tipo == kImportaPlano) IniciaCopiaPlano();
    capasExistentes_.clear();
    Percorre(caminho, true);
    MarcaArquivoImportacao depois;
    // Compared before the transaction is confirmed: another mark, or a count that differs from the
    // check's, throws and leaves Confirma uncalled.
    if (!Marca(caminho, depois) || !(depois == marca) || AceitosDoTipo() != r_.Aceitos)
        throw ArquivoAlterado{};
}

ResultadoImportacao Importador::Executa() {
    const std::string caminho = p_.Textos[1];
    bool somatoriaPendente = false;
    try {
        if (m_.Tipo != kImportaPlano && m_.Tipo != kImportaLancamentos && m_.Tipo != kImportaCapas &&
            m_.Tipo != kImportaCentros)
            throw FimRun{FimImportacao::CamposFaltando};
        if (!m_.Faltantes.empty()) {
            apoio::Mostra(s_, 75, TextoCamposFaltantes(m_));
            throw FimRun{FimImportacao::CamposFaltando};
        }
        // Kept within 0 to 12; a result of 0 means there is no month to test, and `mesFechado`
        // then answers no.
        const int mesInicial = static_cast<int>(std::clamp(NumeroInicial(texto::Meio(p_.DataInicial, 4, 2)), 0.0, 12.0));
        // A closed month from the period's first month on stops the run (1461 the first month
        // itself, 1460 a later one).
        auto mesFechado = [&] { return mesInicial >= 1 && VerificaMesFechado(s_, false, mesInicial, false); };
        if (mesFechado()) throw FimRun{FimImportacao::MesFechado};
        MarcaArquivoImportacao marca;
        // The mark is taken before the file is examined or read, so a change at any moment after
        // this shows up in the later comparisons.
        const SituacaoArquivoImportacao situacao = Marca(caminho, marca)
                                                       ? VerificaArquivoImportacao(caminho)
                                                       : SituacaoArquivoImportacao::Ausente;
        if (situacao == SituacaoArquivoImportacao::Ausente) {
            apoio::Mostra(s_, 21, caminho);
            throw FimRun{FimImportacao::Ausente};
        }
        if (situacao == SituacaoArquivoImportacao::Recusado) {
            apoio::Mostra(s_, kMensagemRecusado, caminho);
            throw FimRun{FimImportacao::Recusado};
        }
        AbreProgresso(s_, 0, "Importando dados");
        struct FechaBarra {
            Sessao& s;
            // Closes the progress bar on each way out of the block, exceptions included.
            ~FechaBarra() { FechaProgresso(s); }
        } fechaBarra{s_};
        // The whole run keeps the company's writer lock: no long process of another station
        // changes what the lines are checked against before they are copied.
        const bool espera = c_ && c_->Parar;
        const TravaEscrita trava = TomaTravaEscrita(s_, c_ ? c_->Parar : nullptr, espera);
        if (!trava) throw FimRun{FimImportacao::Ocupada};
        Percorre(caminho, false);
        // A file rewritten while it was read was checked as far as it was read, no further.
        MarcaArquivoImportacao depois;
        if (!Marca(caminho, depois) || !(depois == marca)) {
            apoio::Mostra(s_, kMensagemArquivoAlterado, caminho);
            throw FimRun{FimImportacao::Alterado};
        }
        if (AceitosDoTipo() < 1) {
            apoio::Mostra(s_, m_.Tipo == kImportaLancamentos ? 1189 : 202);
            throw FimRun{FimImportacao::SemAceitos};
        }
        // The figure Copia must arrive at again, so it has to be set before the copy begins.
        r_.Aceitos = AceitosDoTipo();
        r_.Resumo = Resumo();
        // Set before the question is shown, so it says that the run got as far as asking, not what
        // was answered.
        r_.Confirmado = true;
        FechaProgresso(s_);
        // The company is opened exclusively only after a yes, since the second test is skipped on
        // any other answer. A refusal and a failed opening end alike, with nothing imported.
        if (apoio::Mostra(s_, 1247, r_.Resumo) != RespostaSim || !AbreFonteExclusiva(s_)) {
            apoio::Mostra(s_, kMensagemNadaImportado);
            throw FimRun{FimImportacao::NadaImportado};
        }
        // From here the company is this session's alone; it is opened shared again however the
        // copy ends.
        struct Reabre {
            Sessao& s;
            // Declared after the lock, so destroyed before it: the company is shared again while
            // the writer lock is still held.
            ~Reabre() { ReabreFonte(s); }
        } reabre{s_};
        // A month another station closed while the question was open (the hold added the stored
        // padlocks to the session's) stops the run as such, before the copy finds its lines
        // refused.
        if (mesFechado()) throw FimRun{FimImportacao::MesFechado};
        try {
            // Lives inside the inner `try`, so an exception ends the transaction before the
            // handlers show a message and before the company is reopened.
            db::Transacao tr(*s_.Conexao);
            Copia(caminho, marca);
            // Accounts written make the sums stale: the mark goes with them, or neither does.
            if (m_.Tipo == kImportaPlano && r_.Gravados > 0) GravaSomatoriaPendenteNaTransacao(s_);
            tr.Confirma();
            // The session's flag follows only after the confirmation, so that it cannot claim a
            // stored mark that was undone.
            if (m_.Tipo == kImportaPlano && r_.Gravados > 0) s_.SomatoriaPendente = true;
            // Entries are posted against the sums: the warning reads the year's stored mark while
            // the company is held, not the copy this session loaded before another station's
            // change.
            if (m_.Tipo == kImportaLancamentos) somatoriaPendente = SomatoriaPendenteGravada(s_);
        } catch (const ArquivoAlterado&) {
            // The records were counted as they were written, but none of them was confirmed, so
            // the result must report zero.
            r_.Gravados = 0;
            apoio::Mostra(s_, kMensagemArquivoAlterado, caminho);
            throw FimRun{FimImportacao::Alterado};
        } catch (const std::exception& e) {
            r_.Gravados = 0;
            apoio::Registra(s_, apoio::NumeroErro(e), e.what());
            apoio::Mostra(s_, kMensagemNadaImportado);
            throw FimRun{FimImportacao::Falha};
        }
        r_.Fim = FimImportacao::Importado;
    } catch (const FimRun& f) {
        r_.Fim = f.fim;
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
        r_.Fim = FimImportacao::Falha;
    }
    // Shown after the block has ended, so neither the writer lock nor the exclusive hold waits for
    // the person to answer.
    if (r_.Fim == FimImportacao::Importado && m_.Tipo == kImportaLancamentos && somatoriaPendente)
        apoio::Mostra(s_, 1426);
    return r_;
}

}  // namespace

// A new Importador for each run: what it has loaded of the company serves both passes of one
// import and is not carried into the next.
ResultadoImportacao ImportaArquivo(Sessao& sessao, const ModeloImportacao& modelo, const ParametrosRelatorio& parametros,
                                   ControleImportacao* controle) {
    Importador i(sessao, modelo, parametros, controle);
    return i.Executa();
}

}  // namespace ledra
