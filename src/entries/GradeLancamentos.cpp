/*
 * Loads journal entries into rows in memory and answers what each cell of the three entry grids
 * shows, by page, row and column. A load fills linhas_ in index order and sets ordem_ to 0, 1, 2
 * and so on; sorting then moves only the indices in ordem_, never the rows. Cell texts are built
 * on request from a row and the shared account map contas_, while a row's style is stored with it
 * at load or redraw. A load must come before any row is read, and AtualizaDados takes whatever
 * entry the session's journal stands on, so the caller positions it first.
 */
#include "entries/GradeLancamentos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Centavos.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::grade {

using apoio::CursorProprio;

namespace {

namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

// Without a message service the message is dropped and the caller carries on, so its return value
// must tell the outcome too.
void Mostra(Sessao& s, int numero, const std::string& t1 = "") {
    if (s.Mensagens) s.Mensagens->MostraMensagem(numero, t1);
}

// The hourglass and the progress window for the time of a load.
class Carregamento {
public:
    // Each load declares this object before its own cursor. C++ destroys locals in reverse order,
    // so on every way out, early returns and exceptions included, the cursor is gone before the
    // destructor below runs.
    explicit Carregamento(Sessao& s) : s_(s) {
        if (s_.PonteiroAmpulheta) s_.PonteiroAmpulheta();
        AbreProgresso(s_, 10950, "");
    }
    // Exceptions are swallowed because one leaving a destructor would end the program. The steps
    // share one try block: if an earlier one throws, the later ones are skipped.
    ~Carregamento() {
        try {
            // the load ends holding no read of the books: the window goes on filling its grid
            CedeLeiturasSessao(s_);
            FechaProgresso(s_);
            if (s_.PonteiroPadrao) s_.PonteiroPadrao();
        } catch (...) {
        }
    }

private:
    Sessao& s_;
};

// The sign is written outside the padded width, so -5 with width 3 gives "-005"; plain zero
// padding would count the sign and give "-05".
std::string Zeros(long long n, int largura) {
    char buf[32];
    if (n < 0) std::snprintf(buf, sizeof buf, "-%0*lld", largura, -n);
    else std::snprintf(buf, sizeof buf, "%0*lld", largura, n);
    return buf;
}

std::string Minusculas(const std::string& t) { return ConverteCaixa(t, 2); }

// Null and empty text both come back empty. Where the difference matters, the caller needs the
// row's `nulos` bits.
std::string TextoOuVazio(const db::Valor& v) { return v.Nulo() ? std::string() : v.ComoTexto(); }

}  // namespace

LinhaLancamento LeLinhaLancamento(const db::Tabela& t) {
    LinhaLancamento l;
    // Every field passes through here so that its Null bit is set before the value is converted.
    // Positions must stay below 32, the width of `nulos`; a shift beyond that is undefined.
    auto campo = [&](int pos) {
        db::Valor v = t.Campo(pos);
        if (v.Nulo()) l.nulos |= (1u << pos);
        return v;
    };
    l.Registro = static_cast<long>(campo(lan::Registro).ComoLong());
    l.Mes = static_cast<int>(campo(lan::Mes).ComoLong());
    l.Dia = static_cast<int>(campo(lan::Dia).ComoLong());
    l.Lote = static_cast<int>(campo(lan::Lote).ComoLong());
    l.Documento = TextoOuVazio(campo(lan::Documento));
    l.DebCred = TextoOuVazio(campo(lan::DebCred));
    l.Debite = static_cast<long>(campo(lan::Debite).ComoLong());
    l.HstDebi1 = TextoOuVazio(campo(lan::HstDebi1));
    l.HstDebi2 = TextoOuVazio(campo(lan::HstDebi2));
    l.CentroDebi = TextoOuVazio(campo(lan::CentroDebi));
    l.Credite = static_cast<long>(campo(lan::Credite).ComoLong());
    l.HstCred1 = TextoOuVazio(campo(lan::HstCred1));
    l.HstCred2 = TextoOuVazio(campo(lan::HstCred2));
    l.CentroCred = TextoOuVazio(campo(lan::CentroCred));
    l.Valor = campo(lan::Valor).ComoDouble();
    l.Contabilizado = TextoOuVazio(campo(lan::Contabilizado));
    l.Deletado = TextoOuVazio(campo(lan::Deletado));
    l.Participante = static_cast<long>(campo(lan::Participante).ComoLong());
    return l;
}

MapaContas CarregaContas(Sessao& sessao) {
    MapaContas contas;
    CursorProprio t(sessao.Fonte.BancoPlano, db::CAT_PLANO, "Plano");
    // The positions of these two fields are looked up by name once, before the walk, rather than
    // again for each account.
    const int pConta = t->PosicaoCampo("Conta");
    const int pTipo = t->PosicaoCampo("Tipo");
    // With an empty map, each side that has a positive code is shown as "*** Deletada".
    if (t->Vazia()) return contas;
    t->MoveFirst();
    while (!t->Eof()) {
        ContaGrade c;
        c.Conta = TextoOuVazio(t->Campo(pConta));
        c.Sintetica = TextoOuVazio(t->Campo(pTipo)) == "S";
        // Assignment through [] means that if a code came twice, the later record would replace
        // the earlier one.
        contas[static_cast<long>(t->Campo(plano::Codigo).ComoLong())] = std::move(c);
        t->MoveNext();
    }
    return contas;
}

TextosLados MontaTextosLados(const LinhaLancamento& l, const MapaContas& contas, const std::string& quebra) {
    // These are the texts of an absent side: a lone no-break space for account and history, but
    // nothing at all for the complement.
    std::string conta[2] = {NBSP, NBSP}, hist[2] = {NBSP, NBSP}, comp[2];
    const bool debito = l.DebCred == "D" || l.DebCred == "A";
    const bool credito = l.DebCred == "C" || l.DebCred == "A";
    const bool presente[2] = {debito, credito};
    const long codigo[2] = {l.Debite, l.Credite};
    const std::string* h1[2] = {&l.HstDebi1, &l.HstCred1};
    const std::string* h2[2] = {&l.HstDebi2, &l.HstCred2};
    for (int i = 0; i < 2; ++i) {
        // A side is present only if DebCred names it ("A" names both) and its code is above zero.
        // With "A", debit 10 known as "1.1" and credit 20 not in the map, Contas becomes "1.1", a
        // no-break space, the break, then "*** Deletada".
        if (!presente[i] || codigo[i] <= 0) continue;
        auto it = contas.find(codigo[i]);
        if (it == contas.end()) conta[i] = "*** Deletada";
        else if (it->second.Sintetica) conta[i] = "*** Sintética";
        else conta[i] = it->second.Conta + NBSP;
        // History and complement are written even when the account is deleted or synthetic; only
        // the account text is replaced.
        hist[i] = Minusculas(*h1[i]) + NBSP;
        comp[i] = Minusculas(*h2[i]) + NBSP;
    }
    return {conta[0] + quebra + conta[1], hist[0] + quebra + hist[1], comp[0] + quebra + comp[1]};
}

EstiloLinha EstiloDesenho(const LinhaLancamento& l) {
    EstiloLinha e;
    long cor = COR_AZUL;
    // Posted is tested before marked, so an entry with both flags is drawn as posted, with no
    // strike-through.
    if (l.Contabilizada()) {
        cor = COR_PRETA;
        e.NegritoValor = true;
    } else if (l.Marcada()) {
        cor = COR_VERMELHA;
        for (int c = 1; c <= 9; ++c) e.Tachado[c] = true;
    }
    // Column numbers index the arrays directly, so slot 0 is unused. Column 11 keeps the initial
    // zero, which is also COR_PRETA.
    for (int c = 1; c <= 10; ++c) e.Cor[c] = cor;
    return e;
}

// Works on whole cents so that the integer part and the decimals come from the same rounded
// number. For 1234.5 there are 123450 cents, giving "1234" and "50", and the result is "1.234,50".
std::string FormataValorGrade(double valor) {
    const double v = Arredondado(valor, 2);
    const bool negativo = v < 0;
    const long long centavos = Centavos(std::fabs(v));
    std::string inteiro = std::to_string(centavos / 100);
    std::string com;
    const int n = static_cast<int>(inteiro.size());
    for (int i = 0; i < n; ++i) {
        com += inteiro[i];
        // Digits still to come after this one: a point goes in when they form whole groups of
        // three. In "1234" that happens only after the 1, with three left.
        const int resta = n - 1 - i;
        if (resta > 0 && resta % 3 == 0) com += '.';
    }
    char dec[4];
    std::snprintf(dec, sizeof dec, "%02lld", centavos % 100);
    // The sign is dropped when nothing is left after rounding, so -0.001 shows as "0,00" and not
    // "-0,00".
    return (negativo && centavos != 0 ? "-" : "") + com + "," + dec;
}

int PercentualCargaLote(long n) {
    if (n < 1) return 0;
    // Position within the current block of 500, from 1 to 500. Entry 750 is position 250, so the
    // bar stands at 50.
    const long p = (n - 1) % 500 + 1;
    return static_cast<int>(p * 100 / 500);
}

// ---- the model

int GradeLancamentos::Paginas() const {
    // An empty grid still has one page, with no rows. Otherwise the division rounds up: 16,301
    // rows make 2 pages.
    if (linhas_.empty()) return 1;
    return static_cast<int>((linhas_.size() + LINHAS_PAGINA - 1) / LINHAS_PAGINA);
}

long GradeLancamentos::LinhasPagina(int pagina) const {
    const long total = TotalLinhas();
    const long inicio = (pagina - 1) * LINHAS_PAGINA;
    // Pages outside the grid count zero rows, which makes Indice refuse any row on them. With
    // 16,301 rows, page 2 has 1 row and page 3 has none.
    if (pagina < 1 || inicio >= total) return 0;
    return std::min(LINHAS_PAGINA, total - inicio);
}

// Turns a page and row, both counted from 1, into a load position, and throws if the row does not
// exist. Row 1 of page 2 reads ordem_[16300].
long GradeLancamentos::Indice(int pagina, long linha) const {
    if (linha < 1 || linha > LinhasPagina(pagina)) throw std::out_of_range("linha fora da grade");
    return ordem_[static_cast<size_t>((pagina - 1) * LINHAS_PAGINA + linha - 1)];
}

const LinhaLancamento& GradeLancamentos::Linha(int pagina, long linha) const {
    return linhas_[static_cast<size_t>(Indice(pagina, linha))];
}
// The reference points into linhas_. A new load, or a RedesenhaLinha that appends a row, can leave
// it dangling, so do not keep it across those calls.
LinhaLancamento& GradeLancamentos::Linha(int pagina, long linha) {
    return linhas_[static_cast<size_t>(Indice(pagina, linha))];
}

long GradeLancamentos::LinhaDoRegistro(int pagina, long registro) const {
    const long n = LinhasPagina(pagina);
    for (long r = 1; r <= n; ++r)
        if (Linha(pagina, r).Registro == registro) return r;
    return 0;
}

std::vector<long> GradeLancamentos::RegistrosEmOrdem() const {
    std::vector<long> r;
    r.reserve(linhas_.size());
    for (std::uint32_t i : ordem_) r.push_back(linhas_[i].Registro);
    return r;
}

bool GradeLancamentos::ColunaNumerica(TipoGrade tipo, int coluna) {
    if (coluna == 3 || coluna == 4 || coluna == 9) return true;
    // Column 2 is a number only in the month window, where it holds the batch. The participant
    // window's month counts as text, so Ordena puts "10" before "9".
    return coluna == 2 && tipo == TipoGrade::Mes;
}

std::string GradeLancamentos::Titulo(TipoGrade tipo, int coluna) {
    // The empty first entry lets the column number, counted from 1, index each table directly.
    static const char* lote[] = {"", "D", "S", "Dia", "Regto", "No.Doc", "D / C", "Histórico", "Complemento", "Valor", "C"};
    static const char* mes[] = {"", "S", "Lote", "Dia", "Regto", "No.Doc", "D / C", "Histórico", "Complemento", "Valor", "C"};
    static const char* par[] = {"", "S", "Mês", "Dia", "Regto", "No.Doc", "Conta  D / C", "Histórico", "Complemento", "Valor", "C"};
    if (coluna < 1 || coluna > 10) return "";
    switch (tipo) {
        case TipoGrade::Lote: return lote[coluna];
        case TipoGrade::Mes: return mes[coluna];
        default: return par[coluna];
    }
}

// Builds a cell from the row's own values without looking at the Null bits; Texto deals with Null
// cells first. Columns 6 to 8 each rebuild all three side texts and keep one.
std::string GradeLancamentos::TextoBruto(const LinhaLancamento& l, int coluna) const {
    const std::string quebra = tipo_ == TipoGrade::Mes ? "\n" : "\r\n";
    switch (coluna) {
        case 1:
            if (tipo_ == TipoGrade::Lote) return l.Marcada() ? MARCA_DELECAO : "";
            return l.Contabilizada() ? "S" : "";
        case 2:
            if (tipo_ == TipoGrade::Lote) return l.Contabilizada() ? "S" : "";
            if (tipo_ == TipoGrade::Mes) return Zeros(l.Lote, 3);
            return std::to_string(l.Mes);
        case 3: return Zeros(l.Dia, 2);
        case 4: return Zeros(l.Registro, 6);
        case 5: return l.Documento;
        case 6: return MontaTextosLados(l, contas_, quebra).Contas;
        case 7: return MontaTextosLados(l, contas_, quebra).Historicos;
        case 8: return MontaTextosLados(l, contas_, quebra).Complementos;
        case 9: return FormataValorGrade(l.Valor);
        case 10: return l.Dividida() ? MARCA_CENTRO : "";
        case 11: return tipo_ == TipoGrade::Mes ? l.Deletado : "";
        default: return "";
    }
}

namespace {
// The field a column writes, for the cells that keep the template's value when it is Null.
int CampoDaColuna(TipoGrade tipo, int coluna) {
    // -1 marks columns with no template fallback: flags, marks and side texts, which TextoBruto
    // draws from the row whatever is Null. Column 2 of the batch window is such a flag.
    switch (coluna) {
        case 2:
            if (tipo == TipoGrade::Mes) return lan::Lote;
            if (tipo == TipoGrade::Participante) return lan::Mes;
            return -1;
        case 3: return lan::Dia;
        case 4: return lan::Registro;
        case 5: return lan::Documento;
        case 9: return lan::Valor;
        default: return -1;
    }
}
}  // namespace

std::string GradeLancamentos::Texto(int pagina, long linha, int coluna) const {
    const LinhaLancamento& l = Linha(pagina, linha);
    const int campo = CampoDaColuna(tipo_, coluna);
    // A Null cell in row 7 shows row 1's text, one in row 8 shows row 2's. The recursion goes one
    // step at most, since rows 1 and 2 answer with an empty text. Both are taken in display order,
    // so sorting can change what a Null cell shows.
    if (campo >= 0 && l.Nulo(campo)) return linha > 2 ? Texto(pagina, linha % 2 ? 1 : 2, coluna) : std::string();
    return TextoBruto(l, coluna);
}

bool GradeLancamentos::Numero(int pagina, long linha, int coluna, double& numero) const {
    // `numero` is left untouched whenever the answer is false.
    if (!ColunaNumerica(tipo_, coluna)) return false;
    const LinhaLancamento& l = Linha(pagina, linha);
    const int campo = CampoDaColuna(tipo_, coluna);
    // Follows the same fallback as Texto, so the number used for sorting matches the one on
    // screen.
    if (campo >= 0 && l.Nulo(campo)) {
        if (linha <= 2) return false;
        return Numero(pagina, linha % 2 ? 1 : 2, coluna, numero);
    }
    switch (coluna) {
        case 2: numero = l.Lote; break;
        case 3: numero = l.Dia; break;
        case 4: numero = static_cast<double>(l.Registro); break;
        // Only column 9 gets here. Rounding makes values that show the same two decimals compare
        // as equal.
        default: numero = Arredondado(l.Valor, 2); break;
    }
    return true;
}

// Sorts one page's block of ordem_ and leaves the other pages alone. The current row is followed
// by its entry number, because its position changes.
long GradeLancamentos::Ordena(int pagina, int coluna, long linhaAtual) {
    const long n = LinhasPagina(pagina);
    if (n < 2) return linhaAtual;
    const long registroAtual = linhaAtual >= 1 && linhaAtual <= n ? Linha(pagina, linhaAtual).Registro : 0;
    // keys worked out once per row, not once per comparison
    struct Chave {
        bool numero;
        double n;
        std::string t;
        std::uint32_t indice;
    };
    // All keys must be taken before ordem_ is rewritten: Null cells borrow from rows 1 and 2 of
    // the order still on screen.
    std::vector<Chave> chaves;
    chaves.reserve(static_cast<size_t>(n));
    for (long r = 1; r <= n; ++r) {
        Chave c{false, 0, {}, ordem_[static_cast<size_t>((pagina - 1) * LINHAS_PAGINA + r - 1)]};
        c.numero = Numero(pagina, r, coluna, c.n);
        if (!c.numero) c.t = Texto(pagina, r, coluna);
        chaves.push_back(std::move(c));
    }
    // numbers before texts, as the grid sorts
    std::stable_sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) {
        // In a numeric column, cells without a number have an empty text as key and so go last.
        // This also keeps numbers and texts from being compared with each other.
        if (a.numero != b.numero) return a.numero;
        if (a.numero) return a.n < b.n;
        // Texts compare byte by byte, not by the alphabetical rules of a language.
        return a.t < b.t;
    });
    for (long r = 0; r < n; ++r)
        ordem_[static_cast<size_t>((pagina - 1) * LINHAS_PAGINA + r)] = chaves[static_cast<size_t>(r)].indice;
    if (registroAtual == 0) return linhaAtual;
    const long nova = LinhaDoRegistro(pagina, registroAtual);
    return nova ? nova : linhaAtual;
}

void GradeLancamentos::AtualizaDados(Sessao& sessao, int pagina, long linha) {
    LinhaLancamento& l = Linha(pagina, linha);
    // The assignment below replaces the whole row, style included, so the style is set aside and
    // put back. The account map is not refreshed here; RedesenhaLinha does that.
    EstiloLinha estilo = l.Estilo;
    l = LeLinhaLancamento(*sessao.Fonte.TabLancamentos);
    l.Estilo = estilo;
}

bool GradeLancamentos::RedesenhaLinha(Sessao& sessao, int pagina, long linha, long registro) {
    // Nothing has been changed yet at this point, so a missing entry leaves the row and the
    // account map intact.
    if (!LocalizaLancamento(sessao, 1, registro, 0, 0, 0, true)) return false;
    LinhaLancamento nova = LeLinhaLancamento(*sessao.Fonte.TabLancamentos);
    // the accounts of the row are sought again: the card may have used one the load did not know
    for (long codigo : {nova.Debite, nova.Credite}) {
        if (codigo <= 0) continue;
        if (LocalizaConta(sessao, db::Valor(codigo), 3, true)) {
            db::Tabela& p = *sessao.Fonte.TabPlano;
            // The map serves the whole grid, so every row using this code shows the new number or
            // type when next painted.
            contas_[codigo] = ContaGrade{TextoOuVazio(p.Campo("Conta")), TextoOuVazio(p.Campo("Tipo")) == "S"};
        } else {
            // Dropping the code is what makes MontaTextosLados show "*** Deletada" for it.
            contas_.erase(codigo);
        }
    }
    // The entry is sought again after the account lookups. The row does not depend on the result,
    // as `nova` already holds its own copy of the fields.
    LocalizaLancamento(sessao, 1, registro, 0, 0, 0, true);
    nova.Estilo = EstiloDesenho(nova);
    const long n = LinhasPagina(pagina);
    // Only the row just after the last one of the last page is appended; in an empty grid that is
    // row 1 of page 1. Any other row that does not exist makes Linha throw.
    if (linha == n + 1 && pagina == Paginas()) {
        linhas_.push_back(std::move(nova));
        // linhas_ and ordem_ must grow together; the new row is shown last, whatever sort the page
        // has.
        ordem_.push_back(static_cast<std::uint32_t>(linhas_.size() - 1));
        return true;
    }
    Linha(pagina, linha) = std::move(nova);
    return true;
}

// ---- loads

bool GradeLancamentos::CarregaLote(Sessao& sessao, int lote) {
    Carregamento carga(sessao);
    // Rows are cleared before the search, so a load that finds nothing leaves an empty grid and
    // not the previous batch.
    linhas_.clear();
    ordem_.clear();
    contas_ = CarregaContas(sessao);
    CursorProprio t(sessao.Fonte.BancoLancamentos, db::CAT_LANCAMENTOS, "Lançamentos");
    t->Index("LoteMêsDia");
    t->Seek("=", {db::Valor(lote), db::Valor(sessao.MesAtual)});
    if (t->NoMatch()) return false;
    LeituraEmPartes partes(sessao);
    while (!t->Eof()) {
        // The index keeps the entries of one batch and month together, so the first one that
        // differs ends the walk.
        if (t->Campo(lan::Lote).ComoLong() != lote || t->Campo(lan::Mes).ComoLong() != sessao.MesAtual) break;
        // Tested before another entry is added, so exactly 16,300 entries load without a message;
        // it takes one more to bring it up.
        if (TotalLinhas() == LINHAS_PAGINA) {
            Mostra(sessao, 203);
            break;
        }
        LinhaLancamento l = LeLinhaLancamento(*t);
        l.Estilo = EstiloDesenho(l);
        // The row is not in linhas_ yet, hence the + 1.
        AtualizaProgresso(sessao, PercentualCargaLote(TotalLinhas() + 1), "Lançamentos: " + std::to_string(l.Registro));
        linhas_.push_back(std::move(l));
        partes.Linha();
        t->MoveNext();
    }
    // When the read was yielded along the way, rows with an entry number already loaded are
    // removed. This must come before ordem_ is sized, because its indices have to match the final
    // rows.
    if (partes.Cedeu()) TiraRepetidos(linhas_, [](const LinhaLancamento& l) { return l.Registro; });
    ordem_.resize(linhas_.size());
    for (size_t i = 0; i < ordem_.size(); ++i) ordem_[i] = static_cast<std::uint32_t>(i);
    return !linhas_.empty();
}

bool GradeLancamentos::CarregaMes(Sessao& sessao) {
    Carregamento carga(sessao);
    linhas_.clear();
    ordem_.clear();
    CursorProprio t(sessao.Fonte.BancoLancamentos, db::CAT_LANCAMENTOS, "Lançamentos");
    t->Index("MêsLoteDia");
    t->Seek("=", {db::Valor(sessao.MesAtual)});
    // This return comes before the accounts are read, so contas_ still holds the map of the
    // previous load.
    if (t->NoMatch()) {
        Mostra(sessao, 1193);
        return false;
    }
    contas_ = CarregaContas(sessao);
    // The total for the month is unknown beforehand, so the bar assumes a twelfth of the journal,
    // or 30 when the journal has fewer than 12 records.
    long long estimativa = t->RecordCount() / 12;
    if (estimativa < 1) estimativa = 30;
    long lidos = 0;
    const long limite = LINHAS_PAGINA * PAGINAS_MES;
    LeituraEmPartes partes(sessao);
    while (!t->Eof()) {
        if (t->Campo(lan::Mes).ComoLong() != sessao.MesAtual) break;
        // Unlike the other two loads, going over the limit of 16,300 x 15 = 244,500 rows discards
        // everything instead of keeping the first rows. ordem_ is already empty, so the two
        // vectors still agree.
        if (TotalLinhas() == limite) {
            linhas_.clear();
            linhas_.shrink_to_fit();
            Mostra(sessao, 31, "244.500");
            return false;
        }
        LinhaLancamento l = LeLinhaLancamento(*t);
        l.Estilo = EstiloDesenho(l);
        ++lidos;
        // Updates the bar at entries 1, 101, 201 and so on. With an estimate of 200, entry 101
        // gives 50 and entry 201 gives 100; entry 301 would give 150, so it shows 100 and the
        // count restarts, taking the bar back to 0 at the next entry.
        if (lidos % 100 == 1) {
            long long pct = lidos * 100 / estimativa;
            if (pct > 100) {
                lidos = 0;
                pct = 100;
            }
            AtualizaProgresso(sessao, static_cast<double>(pct), "Lançamento: " + std::to_string(l.Registro));
        }
        linhas_.push_back(std::move(l));
        partes.Linha();
        t->MoveNext();
    }
    if (partes.Cedeu()) TiraRepetidos(linhas_, [](const LinhaLancamento& l) { return l.Registro; });
    ordem_.resize(linhas_.size());
    for (size_t i = 0; i < ordem_.size(); ++i) ordem_[i] = static_cast<std::uint32_t>(i);
    // Covers a walk that stopped at its first record, which the NoMatch test above does not catch.
    if (linhas_.empty()) {
        Mostra(sessao, 1193);
        return false;
    }
    return true;
}

bool GradeLancamentos::CarregaParticipante(Sessao& sessao, long participante) {
    Carregamento carga(sessao);
    linhas_.clear();
    ordem_.clear();
    contas_ = CarregaContas(sessao);
    CursorProprio t(sessao.Fonte.BancoLancamentos, db::CAT_LANCAMENTOS, "Lançamentos");
    t->Index("Participa");
    t->Seek("=", {db::Valor(participante)});
    if (t->NoMatch()) return false;
    LeituraEmPartes partes(sessao);
    while (!t->Eof()) {
        // Null is tested separately, so a record without a participant ends the walk even if its
        // converted value equals the number sought.
        if (t->Campo(lan::Participante).ComoLong() != participante || t->Campo(lan::Participante).Nulo()) break;
        if (TotalLinhas() == LINHAS_PAGINA) {
            Mostra(sessao, 203);
            break;
        }
        LinhaLancamento l = LeLinhaLancamento(*t);
        l.Estilo = EstiloDesenho(l);
        linhas_.push_back(std::move(l));
        partes.Linha();
        t->MoveNext();
    }
    // As in the other loads, repeats go before ordem_ is built, so that each index points to a row
    // that stays.
    if (partes.Cedeu()) TiraRepetidos(linhas_, [](const LinhaLancamento& l) { return l.Registro; });
    ordem_.resize(linhas_.size());
    for (size_t i = 0; i < ordem_.size(); ++i) ordem_[i] = static_cast<std::uint32_t>(i);
    return !linhas_.empty();
}

}  // namespace ledra::grade
