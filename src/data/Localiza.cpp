/*
 * Finds rows by key on the recordsets the session holds open. Small helpers carry the common path:
 * a kind number becomes an index name, the table is checked to be open, the index is set, the key
 * is built and sought, and the result is turned into an answer and, on a miss, a message. The
 * order matters, because the checks come before the index is set and a refused call then leaves
 * the recordset untouched. The recordsets are shared through the session, so a second lookup on
 * the same table displaces the row the first one found.
 */
#include "data/Localiza.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "data/Padroes.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "core/Textos.h"

namespace ledra {

namespace {

using db::Valor;
using Chave = std::vector<Valor>;

// The index of kind `tipo` from a table's list (kind 1 is the first name). A kind outside the
// list is refused here, before anything touches the recordset.
const char* IndiceDoTipo(const char* rotina, int tipo, std::initializer_list<const char*> nomes) {
    // With the four names of the journal, kinds 1 to 4 pass while 0 and 5 throw.
    if (tipo < 1 || tipo > static_cast<int>(nomes.size()))
        throw db::ErroBanco(db::ERRO_ARGUMENTO,
                            std::string(rotina) + ": tipo de busca inexistente (" + std::to_string(tipo) + ")");
    // The pointer stays good after the list itself is gone, because the names passed in are string
    // literals.
    return nomes.begin()[tipo - 1];
}

// `nome` goes into the error text alone. The split and balance lookups hand in their routine name
// instead of a table name, so the error then says which lookup failed.
db::Tabela& Recordset(const TabelaPtr& tabela, const char* nome) {
    if (!tabela || !tabela->Aberta())
        throw db::ErroBanco(db::ERRO_FECHADO, std::string("Tabela não aberta: ") + nome);
    return *tabela;
}

// Answers a reference, so the default has to be a static string; a local one would be gone before
// the seek reads it. An argument that is not empty comes back as the caller's own string.
const std::string& Comparacao(const std::string& comparacao) {
    static const std::string igual = "=";
    return comparacao.empty() ? igual : comparacao;
}

// Seeks and answers whether a row was found.
bool Busca(db::Tabela& t, const std::string& comparacao, const Chave& chave) {
    t.Seek(Comparacao(comparacao), chave);
    // NoMatch speaks of the seek just made, so it is read before anything else can seek on this
    // table.
    return !t.NoMatch();
}

// The message of a miss, unless the caller asked for quiet.
void Avisa(Sessao& sessao, bool semMensagem, int numero, const std::string& texto = "") {
    // A session without a message service misses silently, and the caller still gets its false.
    if (!semMensagem && sessao.Mensagens) sessao.Mensagens->MostraMensagem(numero, texto, "", "");
}

// `texto` is built by the caller before this runs, found or not. Where lookups come in long
// series, test the result first, as LocalizaConta does for kind 3.
bool Termina(Sessao& sessao, bool achou, bool semMensagem, int numero, const std::string& texto = "") {
    if (!achou) Avisa(sessao, semMensagem, numero, texto);
    return achou;
}

// The first n of three key parts in index order, n being the count of the parts given (the two
// numbers when above 0, the batch when 0 or more). The parts go by position, not by which of them
// were given: the caller names the leading parts of its index.
Chave PartesDadas(int mes, int dia, int lote, const Valor& p1, const Valor& p2, const Valor& p3) {
    // Month 3, day 0 and batch 5 count as 2 parts. In the order month, batch, day that gives {3,
    // 5}; in the order month, day, batch it would give {3, 0}, so a caller who wants one batch of
    // a month picks the index with the batch second.
    const int n = (mes > 0) + (dia > 0) + (lote >= 0);
    Chave chave{p1, p2, p3};
    // The count runs from 0 to 3, so this only shortens the key. At 0 the key is empty, which the
    // callers take as nothing to seek.
    chave.resize(static_cast<std::size_t>(n));
    return chave;
}

// An empty text passes; a sign, a decimal point or an inner space does not.
bool SoDigitosOuVazio(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string ReduzidoCincoDigitos(const Valor& chave) {
    // A number needs no digit test and is padded at once: 123 gives "00123".
    if (chave.Tipo() == db::TipoValor::Inteiro || chave.Tipo() == db::TipoValor::Real)
        return Format(chave.ComoDouble(), "00000");
    const std::string texto = TiraEspacos(chave.ComoTexto());
    if (!SoDigitosOuVazio(texto)) return texto::Maiusculas(chave.ComoTexto());
    // The digits are handled as text, so a long code cannot overflow a number. "0000123" loses its
    // zeros and is padded again to "00123"; "1234567" keeps its seven digits; an empty text and
    // "000" both end as "00000".
    std::size_t i = texto.find_first_not_of('0');
    std::string digitos = i == std::string::npos ? std::string() : texto.substr(i);
    if (digitos.size() < 5) digitos.insert(0, 5 - digitos.size(), '0');
    return digitos;
}

namespace {

// Names the account in the miss message of both charts when the internal code was sought: 12 reads
// "Código = 00012".
std::string CodigoCincoDigitos(const Valor& chave) {
    return "Código = " + Format(chave.ComoDouble(), "00000");
}

// The three split tables (journal, standard entries, drafts) share one rule.
bool LocalizaDivisao(Sessao& sessao, const char* rotina, const TabelaPtr& tabela, int tipo, long numero,
                     const std::string& lado, const std::string& centro, bool semMensagem) {
    const char* indice = IndiceDoTipo(rotina, tipo, {"PrimaryKey", "Centro"});
    db::Tabela& t = Recordset(tabela, rotina);
    t.Index(indice);
    Chave chave;
    if (tipo == 1) {
        chave.emplace_back(numero);
        // The centre is added only behind a side, because a key can be shortened from its end but
        // not have a gap in the middle. Number 10 with centre "5" and no side seeks {10} alone.
        if (!lado.empty()) {
            chave.emplace_back(lado);
            if (!centro.empty()) chave.emplace_back(centro);
        }
    } else {
        // The centre goes in even when empty, so this key always has a part and needs no test for
        // an empty key before the seek.
        chave.emplace_back(centro);
    }
    return Termina(sessao, Busca(t, "=", chave), semMensagem, 1129);
}

// The rule of the splits without the side: the centre follows the account directly. The caller
// passes the recordset, so the balances of the open company and of the destination share this
// code, and a change here reaches both.
bool LocalizaSaldo(Sessao& sessao, const char* rotina, const TabelaPtr& tabela, int tipo, long conta,
                   const std::string& centro, bool semMensagem) {
    const char* indice = IndiceDoTipo(rotina, tipo, {"PrimaryKey", "Centro"});
    db::Tabela& t = Recordset(tabela, rotina);
    t.Index(indice);
    Chave chave;
    if (tipo == 1) {
        chave.emplace_back(conta);
        if (!centro.empty()) chave.emplace_back(centro);
    } else {
        chave.emplace_back(centro);
    }
    return Termina(sessao, Busca(t, "=", chave), semMensagem, 1129);
}

// Has no kind to choose, so the only check before the index is set is that the table is open.
bool LocalizaCentroEm(Sessao& sessao, const char* rotina, const TabelaPtr& tabela, const std::string& centro,
                      bool semMensagem) {
    db::Tabela& t = Recordset(tabela, rotina);
    t.Index("PrimaryKey");
    return Termina(sessao, Busca(t, "=", {Valor(centro)}), semMensagem, 1129);
}

}  // namespace

// ---------------------------------------------------------------- journal

bool LocalizaLancamento(Sessao& sessao, int tipo, long registro, int mes, int dia, int lote, bool semMensagem,
                        const std::string& comparacao) {
    // The position of a name in this list is its kind number, so the list and the switch below
    // must change together.
    const char* indice =
        IndiceDoTipo("LocalizaLancamento", tipo, {"PrimaryKey", "MêsDiaLote", "MêsLoteDia", "LoteMêsDia"});
    db::Tabela& t = Recordset(sessao.Fonte.TabLancamentos, "Lançamentos");
    t.Index(indice);
    Chave chave;
    switch (tipo) {
        // The entry number is sought whatever its value, even 0; only the other kinds can end with
        // an empty key.
        case 1: chave = {Valor(registro)}; break;
        case 2: chave = PartesDadas(mes, dia, lote, mes, dia, lote); break;
        case 3: chave = PartesDadas(mes, dia, lote, mes, lote, dia); break;
        // Only kind 4 arrives here, since IndiceDoTipo has already refused anything outside 1 to
        // 4.
        default: chave = PartesDadas(mes, dia, lote, lote, mes, dia); break;
    }
    const bool achou = !chave.empty() && Busca(t, comparacao, chave);
    return Termina(sessao, achou, semMensagem, 1147);
}

bool LocalizaLancamentoConta(Sessao& sessao, int tipo, long conta, int mes, int dia, bool semMensagem,
                             const std::string& comparacao) {
    const char* indice = IndiceDoTipo("LocalizaLancamentoConta", tipo, {"DebiMêsDia", "CredMêsDia"});
    db::Tabela& t = Recordset(sessao.Fonte.TabLancamentos, "Lançamentos");
    t.Index(indice);
    Chave chave{Valor(conta)};
    // A day counts only behind a month. Account 100 with month 0 and day 15 seeks {100}; with
    // month 3 it seeks {100, 3, 15}. This differs from PartesDadas, which counts the given parts
    // without asking which they are.
    if (mes > 0) {
        chave.emplace_back(mes);
        if (dia > 0) chave.emplace_back(dia);
    }
    return Termina(sessao, Busca(t, comparacao, chave), semMensagem, 1147);
}

// ---------------------------------------------------------------- drafts

bool LocalizaRascunho(Sessao& sessao, int tipo, long registro, int mes, int lote, int dia, long debite,
                      long credite, bool semMensagem, const std::string& comparacao) {
    const char* indice =
        IndiceDoTipo("LocalizaRascunho", tipo, {"PrimaryKey", "MêsLoteDia", "Debite", "Credite"});
    db::Tabela& t = Recordset(sessao.Fonte.TabRascunho, "Rascunho");
    t.Index(indice);
    Chave chave;
    switch (tipo) {
        case 1: chave = {Valor(registro)}; break;
        // The first three arguments are the counted ones in the fixed order month, day, batch, and
        // the last three are the same values in index order. Swapping day and batch in the first
        // group would miscount, because batch 0 counts as given and day 0 does not. Month 4, batch
        // 2 and day 0 seek {4, 2}.
        case 2: chave = PartesDadas(mes, dia, lote, mes, lote, dia); break;
        case 3: chave = {Valor(debite)}; break;
        default: chave = {Valor(credite)}; break;
    }
    const bool achou = !chave.empty() && Busca(t, comparacao, chave);
    return Termina(sessao, achou, semMensagem, 105, "Lançamento Rascunho");
}

// ---------------------------------------------------------------- batch covers

bool LocalizaCapaLote(Sessao& sessao, int tipo, int mes, int lote, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaCapaLote", tipo, {"PrimaryKey"});
    db::Tabela& t = Recordset(sessao.Fonte.TabCapaLote, "CapaLote");
    t.Index(indice);
    // Batch 0 is a real batch and stays in the key; only a negative one is left out.
    const Chave chave = lote < 0 ? Chave{Valor(mes)} : Chave{Valor(mes), Valor(lote)};
    bool achou = Busca(t, "=", chave);
    // The bounds keep a cover from being created for a month outside 1 to 12. A search for the
    // month alone, or for a batch above 0, creates nothing.
    if (!achou && lote == 0 && mes >= 1 && mes <= 12) {
        // Batch 0 of a month exists as soon as anything of the month is shown: create the
        // month's default cover and look once more, without creating again. The creation looks
        // for it again once its transaction holds the company's files: another station showing
        // the same month at once may have made it meanwhile, and then that one is found.
        CriaCapaLoteAusente(sessao, mes);
        // Set again so that the second seek does not depend on the index the creation left on the
        // recordset.
        t.Index(indice);
        achou = Busca(t, "=", chave);
    }
    // The first miss was not passed to Termina, so the person sees a message only if the row is
    // still absent after the creation.
    return Termina(sessao, achou, semMensagem, 1118);
}

// ---------------------------------------------------------------- standard entries

bool LocalizaLancaPad(Sessao& sessao, int tipo, long chave, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaLancaPad", tipo, {"PrimaryKey", "Debite", "Credite"});
    db::Tabela& t = Recordset(sessao.Fonte.TabLancaPad, "LancaPad");
    t.Index(indice);
    // The one number is a code or an account depending on the index chosen above, and is sought as
    // given, 0 included.
    return Termina(sessao, Busca(t, "=", {Valor(chave)}), semMensagem, 1244);
}

// ---------------------------------------------------------------- chart

bool LocalizaConta(Sessao& sessao, const Valor& chave, int tipo, bool semMensagem, const std::string& comparacao) {
    const char* indice = IndiceDoTipo("LocalizaConta", tipo, {"Conta", "Reduzido", "PrimaryKey", "ContaDes"});
    db::Tabela& t = Recordset(sessao.Fonte.TabPlano, "Plano");
    t.Index(indice);
    if (tipo == 3) {
        // The message's text only for a miss: the postings look up every account this way.
        const bool achou = Busca(t, comparacao, {chave});
        return achou || Termina(sessao, false, semMensagem, 1704, CodigoCincoDigitos(chave));
    }
    // Code columns compare byte by byte; a reduced code is kept in capitals, so a typed "3a01a"
    // must find "3A01A".
    const std::string texto = tipo == 2 ? texto::Maiusculas(chave.ComoTexto()) : chave.ComoTexto();
    // The message number follows the kind: 1 gives 1704, 2 gives 1705 and 4 gives 1707. Kind 3
    // would fall on 1706 but has already returned above with 1704, so renumbering the kinds would
    // change the messages.
    return Termina(sessao, Busca(t, comparacao, {Valor(texto)}), semMensagem, 1703 + tipo, texto);
}

bool LocalizaContaDestino(Sessao& sessao, const Valor& chave, int tipo, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaContaDestino", tipo, {"Conta", "Reduzido", "PrimaryKey"});
    db::Tabela& t = Recordset(sessao.Destino.TabPlano, "Plano (destino)");
    t.Index(indice);
    if (tipo == 3) return Termina(sessao, Busca(t, "=", {chave}), semMensagem, 1704, CodigoCincoDigitos(chave));
    // This is where the two charts differ: a typed "123" is sought as "123" by LocalizaConta and
    // as "00123" here.
    const std::string texto = tipo == 2 ? ReduzidoCincoDigitos(chave) : chave.ComoTexto();
    return Termina(sessao, Busca(t, "=", {Valor(texto)}), semMensagem, 1703 + tipo, texto);
}

// ---------------------------------------------------------------- general and basic databases

bool LocalizaEmpresa(Sessao& sessao, int tipo, long codigo, const std::string& chaveTexto, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaEmpresa", tipo,
                                      {"PrimaryKey", "CódigoLivre", "Deletado", "Nome", "NomeReduzido"});
    db::Tabela& t = Recordset(sessao.TabEmpresas, "Empresas");
    t.Index(indice);
    // Kind 1 reads only the number and the other kinds only the text; the argument not used is
    // ignored. Company 7 is named "007" in the message.
    if (tipo == 1) return Termina(sessao, Busca(t, "=", {Valor(codigo)}), semMensagem, 114, Format(codigo, "000"));
    return Termina(sessao, Busca(t, "=", {Valor(chaveTexto)}), semMensagem, 113);
}

bool LocalizaEstado(Sessao& sessao, int tipo, long codigo, const std::string& uf, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaEstado", tipo, {"PrimaryKey", "UF"});
    db::Tabela& t = Recordset(sessao.TabEstados, "Estados");
    t.Index(indice);
    // The spaces go before the cut to two characters: " sp" becomes "SP", while cutting first
    // would leave a space and one letter.
    const Valor chave = tipo == 1 ? Valor(codigo) : Valor(texto::Maiusculas(texto::Esquerda(TiraEspacos(uf), 2)));
    return Termina(sessao, Busca(t, "=", {chave}), semMensagem, 112);
}

// Here the kind chooses the table rather than the index, which is why IndiceDoTipo is not used.
// Kinds 1 and 2 take tables held by the session itself, 3 and 4 those of its Fonte.
bool LocalizaTexto(Sessao& sessao, int tipo, long codigo, bool semMensagem) {
    TabelaPtr tabela;
    const char* nome = "";
    switch (tipo) {
        case 1: tabela = sessao.TabMensagens, nome = "Mensagens"; break;
        case 2: tabela = sessao.TabFormulas, nome = "Fórmulas"; break;
        case 3: tabela = sessao.Fonte.TabDescricoes, nome = "Descrições"; break;
        case 4: tabela = sessao.Fonte.TabHistoricos, nome = "Históricos"; break;
        // Returns before Recordset is reached, so an unknown kind does not raise the error that a
        // closed table of a known kind does.
        default: return Termina(sessao, false, semMensagem, 112);  // no table of that kind: a miss
    }
    db::Tabela& t = Recordset(tabela, nome);
    t.Index("PrimaryKey");
    return Termina(sessao, Busca(t, "=", {Valor(codigo)}), semMensagem, 112);
}

// ---------------------------------------------------------------- management database

bool LocalizaLalur(Sessao& sessao, int tipo, long registro, const std::string& livro, long data, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaLalur", tipo, {"PrimaryKey", "FlagData", "Data"});
    db::Tabela& t = Recordset(sessao.Fonte.TabLalur, "Lalur");
    t.Index(indice);
    Chave chave;
    if (tipo == 1) chave = {Valor(registro)};
    else if (tipo == 2) chave = data < 1 ? Chave{Valor(livro)} : Chave{Valor(livro), Valor(data)};
    else if (data >= 1) chave = {Valor(data)};
    // Kind 3 without a date names nothing to seek on the date index: a miss, the row stays.
    const bool achou = !chave.empty() && Busca(t, "=", chave);
    return Termina(sessao, achou, semMensagem, 112);
}

bool LocalizaPeriodo(Sessao& sessao, long registro, long data, bool semMensagem) {
    // The table keeps the index "PrimaryKey" (register code, date) set by its opening.
    db::Tabela& t = Recordset(sessao.Fonte.TabPeriodos, "Periodos");
    // The key relies on the index already being set, so code that puts another index on this
    // recordset must restore it before this lookup is used again.
    const Chave chave = data < 1 ? Chave{Valor(registro)} : Chave{Valor(registro), Valor(data)};
    return Termina(sessao, Busca(t, "=", chave), semMensagem, 112);
}

bool LocalizaParticipante(Sessao& sessao, int tipo, long codigo, const std::string& reduzido, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaParticipante", tipo, {"PrimaryKey", "Reduzido"});
    db::Tabela& t = Recordset(sessao.Fonte.TabParticipa, "Participa");
    t.Index(indice);
    if (tipo == 1)
        return Termina(sessao, Busca(t, "=", {Valor(codigo)}), semMensagem, 106,
                       "Participante " + std::to_string(codigo));
    // The short name is sought exactly as given, without the change to capitals that LocalizaConta
    // makes for its reduced code.
    return Termina(sessao, Busca(t, "=", {Valor(reduzido)}), semMensagem, 106, "Participante " + reduzido);
}

// ---------------------------------------------------------------- cost centres

bool LocalizaCentro(Sessao& sessao, const std::string& centro, bool semMensagem) {
    return LocalizaCentroEm(sessao, "Centros", sessao.Fonte.TabCentros, centro, semMensagem);
}

bool LocalizaCentroDestino(Sessao& sessao, const std::string& centro, bool semMensagem) {
    return LocalizaCentroEm(sessao, "Centros (destino)", sessao.Destino.TabCentros, centro, semMensagem);
}

bool LocalizaCentroConta(Sessao& sessao, int tipo, const std::string& centro, long conta, bool semMensagem) {
    const char* indice = IndiceDoTipo("LocalizaCentroConta", tipo, {"Centro", "Conta"});
    db::Tabela& t = Recordset(sessao.Fonte.TabCentrosCta, "CentrosCta");
    t.Index(indice);
    Chave chave;
    if (tipo == 1) {
        chave.emplace_back(centro);
        // With an empty centre the account is ignored and the empty text alone is sought; centre
        // "5" with account 20 seeks {"5", 20}.
        if (!centro.empty() && conta >= 1) chave.emplace_back(conta);
    } else {
        chave.emplace_back(conta);
    }
    return Termina(sessao, Busca(t, "=", chave), semMensagem, 1129);
}

bool LocalizaCentroLancamento(Sessao& sessao, int tipo, long lancamento, const std::string& lado,
                              const std::string& centro, bool semMensagem) {
    // The answer is kept before the event pump runs, so what the windows do there cannot change
    // it.
    const bool achou = LocalizaDivisao(sessao, "LocalizaCentroLancamento", sessao.Fonte.TabCentrosLancamento, tipo,
                                       lancamento, lado, centro, semMensagem);
    // Long processes look entry splits up row after row: let the windows breathe at each one.
    ProcessaEventos(sessao);
    return achou;
}

// Follows the key rule of the entry splits but runs no event pump, as does LocalizaCentroRascunho.
bool LocalizaCentroPadrao(Sessao& sessao, int tipo, long padrao, const std::string& lado, const std::string& centro,
                          bool semMensagem) {
    return LocalizaDivisao(sessao, "LocalizaCentroPadrao", sessao.Fonte.TabCentrosPad, tipo, padrao, lado, centro,
                           semMensagem);
}

bool LocalizaCentroRascunho(Sessao& sessao, int tipo, long rascunho, const std::string& lado,
                            const std::string& centro, bool semMensagem) {
    return LocalizaDivisao(sessao, "LocalizaCentroRascunho", sessao.Fonte.TabCentroRas, tipo, rascunho, lado, centro,
                           semMensagem);
}

bool LocalizaSaldoCentro(Sessao& sessao, int tipo, long conta, const std::string& centro, bool semMensagem) {
    return LocalizaSaldo(sessao, "LocalizaSaldoCentro", sessao.Fonte.TabSaldosCentro, tipo, conta, centro,
                         semMensagem);
}

// Differs from LocalizaSaldoCentro only in the recordset and in the routine name used for errors;
// the current row it moves is the one of Destino.TabSaldosCentro.
bool LocalizaSaldoCentroDestino(Sessao& sessao, int tipo, long conta, const std::string& centro, bool semMensagem) {
    return LocalizaSaldo(sessao, "LocalizaSaldoCentroDestino", sessao.Destino.TabSaldosCentro, tipo, conta, centro,
                         semMensagem);
}

}  // namespace ledra
