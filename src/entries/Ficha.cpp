/*
 * Holds one journal entry while it is typed, checked and saved; side 1 is the debit, side 2 the
 * credit, and each can be split over cost centres. CarregaLoteFicha or NovoLancamentoFicha fills
 * Dados, the field methods change it, and ConfirmaFicha checks it and writes entry, split and
 * optional posting in one transaction. The recordsets in S.Fonte are shared: a Localiza call moves
 * the row that the next Campo reads, so lookup and reading belong together. Arrays by side leave
 * index 0 unused.
 */
#include "entries/Ficha.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/UsuarioLancamento.h"
#include "core/Contabiliza.h"
#include "core/Contas.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/RetencaoNaGravacao.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

using db::Valor;

namespace {

namespace capa = db::campos::CapaLote;
namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;
namespace clan = db::campos::CentrosLan;
namespace hst = db::campos::Historicos;
namespace pad = db::campos::LancaPad;
namespace cpad = db::campos::CentrosPad;
namespace ccu = db::campos::Centros;

constexpr const char* TextoProximo = "Próximo";

// Without a message service the answer is RespostaOk, so reporting a problem never stops the
// caller. A caller that needs a real yes must compare with RespostaSim, as ConfirmaUmaVez does.
int Mostra(Sessao& s, int numero, const std::string& t1 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, "", "") : RespostaOk;
}

// A text cut to `n` characters (UTF-8 sequences kept whole).
std::string CortaCaracteres(const std::string& s, int n) {
    // A limit of 0 or less means no limit. TamanhoLancamento returns 0 for a field it cannot find,
    // and such a text is then kept whole.
    if (n <= 0) return s;
    int contados = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. "mês" cut to 2
        // counts "m" and the first byte of "ê", passes over its second byte and stops at "s",
        // which gives "mê".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (contados == n) return s.substr(0, i);
            ++contados;
        }
    }
    return s;
}

// The declared size of a journal field.
int TamanhoLancamento(int posicao) {
    const db::DefTabela* t = db::CatalogoTabelas(db::CAT_LANCAMENTOS);
    if (!t || posicao >= static_cast<int>(t->campos.size())) return 0;
    int n = t->campos[static_cast<size_t>(posicao)].tamanho;
    // A text field declared without a size counts as 255 characters; for other types the declared
    // size is returned even when it is 0.
    return t->campos[static_cast<size_t>(posicao)].tipo == db::TipoCampo::Text && n == 0 ? 255 : n;
}

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
long Inteiro(double x) { return static_cast<long>(std::floor(x + 0.5)); }

bool ContemBranco(const std::string& s) { return s.find('@') != std::string::npos || s.find('#') != std::string::npos; }

// What the check judges of the accounts of the two sides, as stored: for each side with an account,
// whether it exists, its type, its deletion mark and whether it takes cost centres.
std::vector<Valor> EstadoContas(Sessao& s, const std::array<long, 3>& codigos) {
    std::vector<Valor> v;
    for (size_t lado = 1; lado <= 2; ++lado) {
        if (codigos[lado] < 1) continue;
        // A missing account adds one empty value where a found one adds three, so an account that
        // disappears between two readings makes the lists differ. The two readings must be made
        // with the same codes to be comparable.
        if (!LocalizaConta(s, Valor(codigos[lado]), 3, true)) {
            v.emplace_back();
            continue;
        }
        v.push_back(s.Fonte.TabPlano->Campo(plano::Tipo));
        v.push_back(s.Fonte.TabPlano->Campo(plano::Deletado));
        v.push_back(s.Fonte.TabPlano->Campo(plano::FlagCentro));
    }
    return v;
}

// The stored fields of the journal's current row that the card compares (all but the number).
std::vector<Valor> CamposLancamento(const db::Tabela& t) {
    std::vector<Valor> v;
    // The value of field i lands at index i - lan::Mes, and GravadoMudou counts on that offset.
    // Both loops must keep the same first and last field.
    for (int i = lan::Mes; i <= lan::Texto19; ++i) v.push_back(t.Campo(i));
    return v;
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string RotuloDescricao(const DadosFicha& d, int lado, RotuloConta origem) {
    const auto i = static_cast<size_t>(lado);
    // The label of a standard entry is the plain description, even for a synthetic or marked
    // account. For the other origins synthetic is tested before marked, so an account that is both
    // shows as synthetic.
    if (origem == RotuloConta::Padrao) return d.Descricao[i];
    if (d.ContaSintetica[i]) return "*** SINTÉTICA ***";
    if (d.ContaMarcada[i]) return origem == RotuloConta::Gravado ? "*** CONTA MARCADA ***" : "*** CONTA RESERVADA ***";
    return d.Descricao[i];
}

// Upper limits on the selection made when a field is entered; CampoDeVolta cuts them to the length
// of the text. Fields not listed give 0, which places the cursor at the end with nothing selected.
int SelecionadosAoEntrar(CampoFicha campo) {
    switch (campo) {
        case CampoFicha::Dia: return 2;
        case CampoFicha::Documento: return 7;
        case CampoFicha::Valor: return 20;
        case CampoFicha::Reduzido1:
        case CampoFicha::Reduzido2: return 5;
        case CampoFicha::Conta1:
        case CampoFicha::Conta2: return 20;
        case CampoFicha::Historico1:
        case CampoFicha::Historico2:
        case CampoFicha::Historico3:
        case CampoFicha::Historico4: return 50;
        default: return 0;
    }
}

// Works out text, selection, cursor and remembered text for a field after its box has been dealt
// with. Entering Documento with "123" selects min(7, 3) = 3 characters and puts the cursor at 3.
// The remembered text matters most: the methods run on leaving a field compare with it to decide
// whether anything changed.
CampoNaTela CampoDeVolta(CampoFicha campo, VoltaDaCaixa volta, const CampoNaTela& antes, const std::string& agora) {
    const int tamanho = static_cast<int>(texto::Comprimento(agora));
    CampoNaTela r;
    r.Texto = agora;
    switch (volta) {
        case VoltaDaCaixa::ComoEstava:
            return antes;
        case VoltaDaCaixa::Deixado:
            // An unchanged text keeps the cursor where it was, held within the length; a changed
            // one gets it at the end.
            r.Cursor = agora == antes.Texto ? std::min(antes.Cursor, tamanho) : tamanho;
            r.Lembrado = agora;
            return r;
        case VoltaDaCaixa::Entrado:
            r.Selecionados = std::min(SelecionadosAoEntrar(campo), tamanho);
            r.Cursor = r.Selecionados > 0 ? r.Selecionados : tamanho;
            r.Lembrado = agora;
            return r;
        case VoltaDaCaixa::Recusado:
            r.Selecionados = tamanho;
            r.Cursor = tamanho;
            // The earlier remembered text is kept, so the refused text still counts as a change
            // and is judged again when the field is next left.
            r.Lembrado = antes.Lembrado;
            return r;
    }
    return antes;
}

std::string TituloFicha(long registro, int lote, bool insercao) {
    return "Ficha de Lançamento: " + (insercao ? std::string("NOVA") : ComZeros(registro, 6)) + " - [Lote " +
           ComZeros(lote, 3) + "]";
}

std::string FormataValorFicha(double valor) {
    char b[64];
    // The value is rounded first and printed with two decimals, then the point becomes a comma
    // before FormataValor gets it: 1234.5 goes through "1234.50" to "1234,50".
    std::snprintf(b, sizeof b, "%.2f", Arredondado(valor, 2));
    std::string t = b;
    for (char& c : t)
        if (c == '.') c = ',';
    return FormataValor(t, 2);
}

std::string FormataDiaFicha(int dia) { return ComZeros(dia, 2); }

// Gives the number of the first field that still has to be typed, or 0 when none is left. The
// numbers returned are fields while those given to Fixo are markers, and the two part ways at the
// accounts: fields 4 and 5 both depend on marker 4, fields 8 and 9 on marker 8. With 1 to 3 kept,
// 4 not kept and the reduced code disabled, the result is 5.
int PrimeiroCampoFicha(const ConfiguracaoUsuario& c) {
    const OpcoesFicha& o = c.Opcoes;
    if (!c.Fixo(1)) return 1;
    if (!c.Fixo(2) && !o.DesativaDocumento) return 2;
    if (!c.Fixo(3)) return 3;
    if (!c.Fixo(4) && !o.DesativaReduzido) return 4;
    if (!c.Fixo(4) && !o.DesativaConta) return 5;
    if (!c.Fixo(6)) return 6;
    if (!c.Fixo(7) && !o.DesativaHistorico2) return 7;
    if (!c.Fixo(8) && !o.DesativaReduzido) return 8;
    if (!c.Fixo(8) && !o.DesativaConta) return 9;
    if (!c.Fixo(10)) return 10;
    if (!c.Fixo(11) && !o.DesativaHistorico2) return 11;
    return 0;
}

// The first two digits are the group and the rest the number within it: "1234" gives "12.034" and
// "5" gives "05.000". A text without digits gives an empty code.
std::string CodigoCentroDigitado(const std::string& texto) {
    const std::string d = SoDigitos(texto);
    if (d.empty()) return "";
    const std::string grupo = d.substr(0, std::min<size_t>(2, d.size()));
    const std::string resto = d.size() > 2 ? d.substr(2) : "";
    long g = std::stol(grupo);
    // At most eight digits are converted, which keeps std::stol from throwing on a long run of
    // digits.
    const long r = resto.empty() ? 0 : std::stol(resto.substr(0, 8));
    return ComZeros(g, 2) + "." + ComZeros(r, 3);
}

// Recognises what the box itself displays, so that EnterCentro does not read it as a typed code.
// Without this test "3 Centros" would be reduced to the digit 3 and sought as centre "03.000".
bool TextoProprioCaixa(const std::string& texto, const CaixaCentro& caixa) {
    const std::string t = TiraEspacos(texto);
    if (t.empty() || t == "Nenhum" || t == "nenhum") return true;
    for (const char* sufixo : {" Centros", " centros"}) {
        const std::string s = sufixo;
        if (t.size() > s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0) {
            const std::string n = t.substr(0, t.size() - s.size());
            if (!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return true;
        }
    }
    return std::find(caixa.Itens.begin(), caixa.Itens.end(), t) != caixa.Itens.end();
}

// ---------------------------------------------------------------- the card

Ficha::Ficha(Sessao& sessao, int lote, bool insercao) : S(sessao), Lote(lote), ModoInsercao(insercao) {
    Dados.Lote = lote;
    Dados.Mes = sessao.MesAtual;
    Dados.Partida = "S";
    Dados.Dia = 1;
    for (int lado = 1; lado <= 2; ++lado) {
        CaixaCentro& c = Caixa(lado);
        c.Reinicia();
        c.Locked = !insercao;
    }
    Titulo = TituloFicha(0, lote, insercao);
}

// The split belongs to the session, under batch and side, and not to the card. What is returned is
// a reference, so changes made through it are what the next call for the same batch and side works
// on.
DistribuicaoLado& Ficha::Distribuicao(int lado) { return CentrosFichaDaSessao(S).Obtem(Lote, lado); }

ConfiguracaoUsuario& Ficha::Configuracao() { return ConfiguracaoDoUsuario(S); }

const OpcoesFicha& Ficha::Opcoes() { return Configuracao().Opcoes; }

// A copy of the card's present values for the check of the splits. It does not follow later
// changes, so it is built at each call, after Dados has been brought up to date.
EntradaDistribuicao Ficha::Entrada() const {
    EntradaDistribuicao e;
    e.Registro = Dados.Registro;
    e.Valor = Dados.Valor;
    for (size_t l = 1; l <= 2; ++l) {
        e.Codigo[l] = Dados.Codigo[l];
        e.CodigoGravado[l] = CodigoGravado[l];
        e.Conta[l] = Dados.Conta[l];
        e.Descricao[l] = Dados.Descricao[l];
    }
    return e;
}

void Ficha::PrimeiraAtivacao() {
    Dados.Partida = "S";
    // Both flags serve the saving of a new entry. capaLida_ says that a cover was found, so that
    // its later absence can be noticed; capaMarcada_ says that it was already marked for deletion,
    // so that just a mark made since then refuses the save.
    capaLida_ = capaMarcada_ = false;
    try {
        if (LocalizaCapaLote(S, 1, S.MesAtual, Lote, true)) {
            db::Tabela& t = *S.Fonte.TabCapaLote;
            const std::string partida = TiraEspacos(t.Campo(capa::Partida).ComoTexto());
            Dados.Partida = partida.empty() ? "S" : partida;
            DiaPadrao = FormataDiaFicha(static_cast<int>(t.Campo(capa::Dia).ComoLong()));
            capaLida_ = true;
            capaMarcada_ = t.Campo(capa::Deletado).ComoTexto() == "S";
        }
    } catch (const db::LeituraRecusada&) {
        // Kept out by another station's save, the cover is not known: the card is not to take
        // the batch for a simple one.
        throw;
    } catch (const db::ErroBanco&) {
        // A cover that cannot be read counts as a simple batch, as a cover without a kind does.
    }
    Dados.Lote = Lote;
    Dados.Mes = S.MesAtual;
    LadoMarcado = {false, true, true};
}

// Clears the account data of a side. History lines, label and split are left alone, so callers
// deal with those themselves.
void Ficha::LimpaLado(int lado) {
    const auto i = static_cast<size_t>(lado);
    Dados.Codigo[i] = 0;
    Dados.Conta[i].clear();
    Dados.Reduzido[i].clear();
    Dados.Descricao[i].clear();
    Dados.FlagCentro[i] = false;
    Dados.ContaMarcada[i] = false;
    Dados.ContaSintetica[i] = false;
}

// Copies the current row of the chart of accounts, whichever it is. A successful LocalizaConta has
// to come right before, with no other account lookup between them.
void Ficha::PreencheLado(int lado) {
    const auto i = static_cast<size_t>(lado);
    db::Tabela& p = *S.Fonte.TabPlano;
    Dados.Codigo[i] = static_cast<long>(p.Campo(plano::Codigo).ComoLong());
    Dados.Reduzido[i] = p.Campo(plano::Reduzido).ComoTexto();
    Dados.Conta[i] = p.Campo(plano::Conta).ComoTexto();
    Dados.Descricao[i] = TiraEspacos(p.Campo(plano::Descricao).ComoTexto());
    Dados.ContaSintetica[i] = p.Campo(plano::Tipo).ComoTexto() == "S";
    Dados.FlagCentro[i] = p.Campo(plano::FlagCentro).ComoTexto() == "S";
    Dados.ContaMarcada[i] = p.Campo(plano::Deletado).ComoTexto() == "S";
}

void Ficha::ResetCaixa(int lado) {
    CaixaCentro& c = Caixa(lado);
    c.Reinicia();
    // Other methods give the box the same colour when it lists no centre and 0 when it lists at
    // least one.
    c.Cor = 255;
}

void Ficha::LembraGravado() { gravado_ = CamposLancamento(*S.Fonte.TabLancamentos); }

bool Ficha::GravadoMudou() {
    // Nothing remembered means that no stored entry was loaded, as for a new one, and that is no
    // change. Otherwise the journal must already stand on the card's entry, because the current
    // row is what gets compared.
    if (gravado_.empty()) return false;
    db::Tabela& t = *S.Fonte.TabLancamentos;
    for (int i = lan::Mes; i <= lan::Texto19; ++i)
        if (!(t.Campo(i) == gravado_[static_cast<size_t>(i - lan::Mes)])) return true;
    return false;
}

// The card is emptied before the lookup, so a number of 0 or less, or an entry that is not found,
// leaves it blank with Registro 0 and no remembered row.
void Ficha::CarregaLoteFicha(long registro) {
    Dados.Registro = 0;
    Dados.Dia = 1;
    Dados.Documento.clear();
    Dados.DebCred.clear();
    Dados.Valor = 0;
    Dados.Contabilizado = false;
    Dados.Deletado = false;
    for (int lado = 1; lado <= 2; ++lado) {
        LimpaLado(lado);
        // Over the two passes, lado and lado + 2 reach all four history lines: 1 and 3, then 2 and
        // 4.
        Dados.Historico[static_cast<size_t>(lado)].clear();
        Dados.Historico[static_cast<size_t>(lado + 2)].clear();
    }
    CodigoGravado = {};
    gravado_.clear();
    if (registro <= 0 || !LocalizaLancamento(S, 1, registro, 0, 0, -1, true)) return;
    db::Tabela& t = *S.Fonte.TabLancamentos;
    LembraGravado();
    Dados.Registro = registro;
    Dados.Dia = static_cast<int>(t.Campo(lan::Dia).ComoLong());
    Dados.Documento = t.Campo(lan::Documento).ComoTexto();
    Dados.DebCred = t.Campo(lan::DebCred).ComoTexto();
    Dados.Valor = t.Campo(lan::Valor).ComoDouble();
    Dados.Contabilizado = t.Campo(lan::Contabilizado).ComoTexto() == "S";
    Dados.Deletado = t.Campo(lan::Deletado).ComoTexto() == "S";
    const long contas[3] = {0, static_cast<long>(t.Campo(lan::Debite).ComoLong()), static_cast<long>(t.Campo(lan::Credite).ComoLong())};
    const std::string hist[5] = {"", t.Campo(lan::HstDebi1).ComoTexto(), t.Campo(lan::HstDebi2).ComoTexto(), t.Campo(lan::HstCred1).ComoTexto(),
                                 t.Campo(lan::HstCred2).ComoTexto()};
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        // Kept even when the account itself is not found below, so the code that was stored stays
        // known although the side is shown empty.
        CodigoGravado[i] = contas[lado];
        if (contas[lado] > 0 && LocalizaConta(S, Valor(contas[lado]), 3, false)) {
            PreencheLado(lado);
            // The first history line of a side is 1 (debit) or 3 (credit).
            Dados.Historico[static_cast<size_t>(2 * lado - 1)] = hist[2 * lado - 1];
            Dados.Historico[static_cast<size_t>(2 * lado)] = hist[2 * lado];
        }
    }
}

// Brings labels, centre boxes, ticks and title into line with Dados. It reads Dados.Registro and
// the account flags, so CarregaLoteFicha has to run first.
void Ficha::MostraLancamentoFicha() {
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        Rotulo[i] = RotuloDescricao(Dados, lado, RotuloConta::Gravado);
        CaixaCentro& c = Caixa(lado);
        c.Itens.clear();
        c.Texto = "Nenhum";
        if (Dados.FlagCentro[i] && Dados.Registro > 0 &&
            LocalizaCentroLancamento(S, 1, Dados.Registro, LetraLado(lado), "", true)) {
            db::Tabela& t = *S.Fonte.TabCentrosLancamento;
            for (; !t.Eof(); t.MoveNext()) {
                // The lookup places the table on the first row of this entry and side; the first
                // row of another entry or side ends the reading.
                if (t.Campo(clan::Lancamento).ComoLong() != Dados.Registro || t.Campo(clan::Lado).ComoTexto() != LetraLado(lado)) break;
                c.Itens.push_back(t.Campo(clan::Centro).ComoTexto());
            }
            if (c.Itens.size() == 1) c.Texto = c.Itens[0];
            else if (!c.Itens.empty()) c.Texto = std::to_string(c.Itens.size()) + " Centros";
        }
        c.Cor = c.Itens.empty() ? 255 : 0;
        c.DistribuicaoConfirmada = false;
        c.Tag = "Não";
        const std::string letras = lado == 1 ? "DA" : "CA";
        // "D" ticks the debit side, "C" the credit side and "A" both. An empty DebCred also ticks
        // both, since an empty text is found in any string; that is the state after a card was
        // loaded with nothing.
        LadoMarcado[i] = letras.find(Dados.DebCred) != std::string::npos;
    }
    Titulo = TituloFicha(Dados.Registro, Lote, ModoInsercao);
}

bool Ficha::Editavel(bool modoEdicao) const { return modoEdicao && !Dados.Contabilizado && !Dados.Deletado; }

bool Ficha::VerificaCentro(int lado, bool painelHabilitado) {
    const bool f = Dados.FlagCentro[static_cast<size_t>(lado)];
    // The centre markers are 5 for the debit side and 9 for the credit side.
    const int marca = 4 * lado + 1;
    // While inserting, the panel's state plays no part and the user's settings are changed too: a
    // side that cannot take centres has its kept marker released. Outside insertion the method
    // changes nothing and just answers.
    if (ModoInsercao) {
        ConfiguracaoUsuario& c = Configuracao();
        if (c.Opcoes.DesativaCentros) {
            Marcas[static_cast<size_t>(marca)].Ativo = false;
            c.SetFixo(marca, false);
            return false;
        }
        if (!f) c.SetFixo(marca, false);
        Marcas[static_cast<size_t>(marca)].Ativo = f;
        return f;
    }
    return f && painelHabilitado;
}

// ---------------------------------------------------------------- fields

std::string Ficha::SaiDia(const std::string& texto, const std::string& lembrado) {
    const std::string t = TiraEspacos(texto);
    int d = 0;
    // Nine digits at most go to std::stoi, as 999999999 still fits an int. A day outside the month
    // is accepted here and refused later by ValidaLancamentoFicha.
    if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos) d = std::stoi(t.substr(0, 9));
    else d = static_cast<int>(NumeroInicial(t));
    const std::string f = FormataDiaFicha(d);
    // The comparison uses the formatted day, so typing "5" over a remembered "05" does not count
    // as a change.
    if (f == lembrado) return lembrado;
    Dados.Dia = d;
    Alterado = true;
    return f;
}

std::string Ficha::SaiDocumento(const std::string& texto, const std::string& lembrado) {
    // Leaving the field ends the run of case changes, and AlternaCaixa starts from its first form
    // in the next one.
    cicloCaixa_ = 0;
    std::string s = TiraEspacos(texto);
    if (s == lembrado) return texto;
    if (Opcoes().FormatoTexto > 0) s = ConverteCaixa(s, Opcoes().FormatoTexto);
    // Cut after the case conversion, so what the card keeps is already what the save can store.
    Dados.Documento = CortaCaracteres(s, TamanhoLancamento(lan::Documento));
    Alterado = true;
    return Dados.Documento;
}

std::string Ficha::SaiValor(const std::string& texto, const std::string& lembrado) {
    const std::string s = TiraEspacos(texto);
    if (s == lembrado) return texto;
    Alterado = true;
    if (!ValorDigitadoAceito(s)) {
        // Dados.Valor keeps the last accepted amount while the refused text stays on screen. The
        // flag is what stops the save, which would otherwise store an amount the person no longer
        // sees.
        Dados.ValorInvalido = true;
        Mostra(S, 85);
        return texto;
    }
    Dados.ValorInvalido = false;
    Dados.Valor = ValorDigitado(s, 2);
    return FormataValor(s, 2);
}

// Puts the account typed for a side into Dados. With tipo 2 the text is the key as it stands;
// otherwise punctuation is removed and the group mask applied. An empty key clears the side and
// counts as accepted.
bool Ficha::ValidaContaFicha(int lado, int tipo, const std::string& texto) {
    std::string chave;
    if (tipo == 2) {
        chave = texto;
    } else {
        const std::string limpo = TiraPontuacao(texto);
        chave = limpo.empty() ? "" : MascaraConta(S, limpo);
        // A number the group masks cannot lay out is sought as typed, so that it is reported
        // as not found instead of emptying the side.
        if (chave.empty() && !limpo.empty()) chave = limpo;
    }
    if (chave.empty()) {
        LimpaLado(lado);
    } else {
        // A failed lookup returns before anything is changed, so the side keeps its previous
        // account, label and split.
        if (!LocalizaConta(S, Valor(chave), tipo, false)) return false;
        PreencheLado(lado);
    }
    Rotulo[static_cast<size_t>(lado)] = RotuloDescricao(Dados, lado, RotuloConta::Digitado);
    // The centres listed so far were chosen for the earlier account, so box and split are both
    // emptied, even when the same account is typed again.
    ResetCaixa(lado);
    Distribuicao(lado).LimpaLista();
    return true;
}

bool Ficha::ContaEscolhida(int lado, long codigo) {
    // Choosing the account the side already has changes nothing and answers false, so its centres
    // are not lost.
    if (codigo <= 0 || codigo == Dados.Codigo[static_cast<size_t>(lado)]) return false;
    if (!LocalizaConta(S, Valor(codigo), 3, true)) return false;
    PreencheLado(lado);
    Rotulo[static_cast<size_t>(lado)] = RotuloDescricao(Dados, lado, RotuloConta::Digitado);
    CaixaCentro& c = Caixa(lado);
    // Reinicia is called for the rest of the box; the colour is saved around it and put back.
    const int cor = c.Cor;
    c.Reinicia();
    c.Cor = cor;
    Alterado = true;
    return true;
}

// Resolves what was typed in a history line: "=" takes the label of the line's side, a number from
// 1 to 999 is looked up in the history register, and anything else stays as typed. False is
// returned just for a number that the register lacks, with the trimmed text handed back.
bool Ficha::ValidaHistoricoFicha(int linha, std::string& texto,
                                 const std::function<std::string(const std::string&)>& expande) {
    std::string t = TiraEspacos(texto);
    if (t == "=") {
        texto = Rotulo[static_cast<size_t>(LadoDoHistorico(linha))];
        t = texto;
    }
    // The size is counted in bytes after trimming, and more than three means free text. "12" is
    // therefore sought as history 12, while a longer text that starts with digits is left as it
    // is.
    if (t.size() > 3) return true;
    const std::string tres = texto.substr(0, std::min<size_t>(3, texto.size()));
    const long n = Inteiro(NumeroInicial(PontoDecimal(tres)));
    if (n < 1 || n > 999) return true;
    if (!LocalizaTexto(S, 4, n, true)) {
        texto = t;
        return false;
    }
    t = TiraEspacos(S.Fonte.TabHistoricos->Campo(hst::Descricao).ComoTexto());
    if (ContemBranco(t)) {
        const std::string r = expande ? expande(t) : std::string();
        // Without a callback, or when it answers with an empty text, the typed number stays in the
        // line and the text with its blanks unfilled is not used.
        t = r.empty() ? texto : r;
    }
    texto = t;
    return true;
}

void Ficha::SaiHistorico(int linha, const std::string& texto, const std::string& lembrado,
                         const std::function<std::string(const std::string&)>& expande) {
    cicloCaixa_ = 0;
    const auto n = static_cast<size_t>(linha);
    const int formato = Opcoes().FormatoTexto;
    std::string s = TiraEspacos(texto);
    std::string textoLinha = texto;
    if (s != lembrado) {
        std::string t = texto;
        if (ValidaHistoricoFicha(linha, t, expande)) {
            s = t;
            if (formato > 0) s = ConverteCaixa(s, formato);
            Alterado = true;
        } else {
            s = t;
        }
        // The declared size of the first debit line is applied to all four lines here; the save
        // cuts each again to the size of its own field.
        Dados.Historico[n] = CortaCaracteres(s, TamanhoLancamento(lan::HstDebi1));
        textoLinha = Dados.Historico[n];
    } else if (!(Opcoes().CopiaHistorico && Opcoes().CopiaSoVazio)) {
        // An unchanged line goes on just to fill an empty opposite line. With copying that
        // overwrites, it stops here, so passing through the line does not undo what was typed on
        // the other side.
        return;
    }
    if (formato > 0) s = ConverteCaixa(textoLinha, formato);
    if (!TiraEspacos(s).empty() && Opcoes().CopiaHistorico) {
        // The opposite line belongs to the other side at the same position: 1 and 3 copy to each
        // other, and so do 2 and 4.
        const size_t m = linha <= 2 ? n + 2 : n - 2;
        if (Dados.Historico[m].empty() || !Opcoes().CopiaSoVazio) Dados.Historico[m] = Dados.Historico[n];
    }
}

void Ficha::MarcaLado(int lado, bool marcado) {
    LadoMarcado[static_cast<size_t>(lado)] = marcado;
    // At least one side stays ticked. Since 3 - lado is the other side, unticking the debit while
    // the credit is off ticks the credit.
    if (!LadoMarcado[1] && !LadoMarcado[2]) LadoMarcado[static_cast<size_t>(3 - lado)] = true;
    Alterado = true;
}

AcaoCentro Ficha::EnterCentro(int lado, const std::string& texto) {
    CaixaCentro& c = Caixa(lado);
    if (c.Locked) return AcaoCentro::Avanca;
    const std::string s = TiraPontuacao(texto);
    // Any piece of these words counts as the box's own wording and moves on to the next field, so
    // it is never taken for a code.
    if (s.empty() || std::string("Próximo Nenhum Centro").find(s) != std::string::npos) return AcaoCentro::Avanca;
    if (TextoProprioCaixa(texto, c)) return AcaoCentro::Avanca;
    const std::string codigo = CodigoCentroDigitado(texto);
    // A code already in the list is not added twice, and the box still asks for the next one. A
    // text without digits goes the same way and adds nothing.
    if (!codigo.empty() && std::find(c.Itens.begin(), c.Itens.end(), codigo) == c.Itens.end()) {
        // A centre that the register lacks, or for which the account has no balance row, could not
        // take its share when the entry is posted.
        if (!LocalizaCentro(S, codigo, true) ||
            !LocalizaSaldoCentro(S, 1, Dados.Codigo[static_cast<size_t>(lado)], codigo, true)) {
            Mostra(S, 1129);
            return AcaoCentro::Recusado;
        }
        c.Itens.push_back(codigo);
        c.Tag = "Sim";
        // The listed codes are now the split to use: the dialog shares the value over them again.
        c.DistribuicaoConfirmada = false;
        Alterado = true;
    }
    c.Texto = TextoProximo;
    c.Cor = c.Itens.empty() ? 255 : 0;
    return AcaoCentro::Proximo;
}

// False has two meanings that semCodigo separates: true when the text holds no code from 1 to 999,
// false when the code was fine but no such standard entry was applied.
bool Ficha::EnterPadrao(const std::string& texto, bool& semCodigo) {
    semCodigo = false;
    const std::string d = SoDigitos(texto);
    // More than six digits count as no code, which keeps std::stol within its range.
    const long codigo = d.empty() || d.size() > 6 ? 0 : std::stol(d);
    if (codigo < 1 || codigo > 999) {
        semCodigo = true;
        return false;
    }
    if (!AplicaLancamentoPadrao(codigo, true)) return false;
    const std::string t = ComZeros(codigo, 3);
    if (std::find(PadroesRecentes.begin(), PadroesRecentes.end(), t) == PadroesRecentes.end()) {
        // The newest code goes to the front and the ninth drops off the end. A code already listed
        // keeps its place.
        PadroesRecentes.insert(PadroesRecentes.begin(), t);
        if (PadroesRecentes.size() > 8) PadroesRecentes.pop_back();
    }
    Alterado = true;
    return true;
}

bool Ficha::ClicaMarca(int n) {
    if (n < 1 || n > 11) return false;
    const EstadoMarca& m = Marcas[static_cast<size_t>(n)];
    if (!m.Visivel || !m.Ativo) return false;
    ConfiguracaoUsuario& c = Configuracao();
    // The centres of a side can be kept just while its account is kept, so markers 5 and 9 refuse
    // the click when 4 or 8 is off.
    if ((n == 5 || n == 9) && !c.Fixo(n - 1)) return false;
    // The same rule seen from the account: with 4 and 5 both kept, a click on 4 releases 5 first
    // and then 4.
    if ((n == 4 || n == 8) && c.Fixo(n) && c.Fixo(n + 1)) c.SetFixo(n + 1, false);
    c.SetFixo(n, !c.Fixo(n));
    return true;
}

// ---------------------------------------------------------------- standard entry

bool Ficha::AplicaLancamentoPadrao(long codigo, bool semMensagem) {
    // An unknown code returns before Dados is touched. The fields are copied into locals next, so
    // the lookups that follow do not depend on the standard entry staying the current row.
    if (!LocalizaLancaPad(S, 1, codigo, false)) return false;
    db::Tabela& p = *S.Fonte.TabLancaPad;
    const std::string documento = p.Campo(pad::Documento).ComoTexto();
    const std::string debCred = p.Campo(pad::DebCred).ComoTexto();
    const long contas[3] = {0, static_cast<long>(p.Campo(pad::Debite).ComoLong()), static_cast<long>(p.Campo(pad::Credite).ComoLong())};
    const std::string hist[5] = {"", p.Campo(pad::HstDebi1).ComoTexto(), p.Campo(pad::HstDebi2).ComoTexto(), p.Campo(pad::HstCred1).ComoTexto(),
                                 p.Campo(pad::HstCred2).ComoTexto()};
    const double valor = p.Campo(pad::Valor).ComoDouble();

    for (auto& h : Dados.Historico) h.clear();
    Dados.Documento = documento;
    Dados.DebCred = debCred;
    Dados.Valor = valor;
    std::array<bool, 3> falta{};
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        if (contas[lado] > 0 && LocalizaConta(S, Valor(contas[lado]), 3, semMensagem)) {
            const std::string reduzido = S.Fonte.TabPlano->Campo(plano::Reduzido).ComoTexto();
            // The account is filled in through its reduced code, by the same path as a typed one,
            // so box and split are emptied as well. An account without a reduced code clears the
            // side instead, and its histories are then not taken over.
            ValidaContaFicha(lado, 2, reduzido);
            if (!reduzido.empty()) {
                Dados.Historico[static_cast<size_t>(2 * lado - 1)] = hist[2 * lado - 1];
                Dados.Historico[static_cast<size_t>(2 * lado)] = hist[2 * lado];
            }
            if (Dados.FlagCentro[i]) {
                DistribuicaoLado& dist = Distribuicao(lado);
                CaixaCentro& c = dist.Caixa;
                dist.LimpaLista();
                std::vector<LinhaDistribuicao> linhas;
                if (LocalizaCentroPadrao(S, 1, codigo, LetraLado(lado), "", true)) {
                    db::Tabela& t = *S.Fonte.TabCentrosPad;
                    std::vector<std::pair<std::string, double>> lidos;
                    for (; !t.Eof(); t.MoveNext()) {
                        if (t.Campo(cpad::Padrao).ComoLong() != codigo || t.Campo(cpad::Lado).ComoTexto() != LetraLado(lado)) break;
                        lidos.emplace_back(t.Campo(cpad::Centro).ComoTexto(), t.Campo(cpad::Valor).ComoDouble());
                    }
                    for (const auto& [centro, pct] : lidos) {
                        std::string desc = "*** Inexistente ***";
                        if (LocalizaCentro(S, centro, true)) desc = S.Fonte.TabCentros->Campo(ccu::Descricao).ComoTexto();
                        // The stored figure is a percentage: 25 on a value of 200 gives 50.00.
                        // Each share is rounded by itself.
                        linhas.push_back({centro, desc, pct, Arredondado(Dados.Valor * pct / 100.0, 2)});
                    }
                }
                c.Itens.clear();
                if (!linhas.empty()) {
                    dist.DefineLinhas(linhas);
                    for (const auto& l : linhas) c.Itens.push_back(l.Centro);
                    c.Texto = linhas.size() == 1 ? linhas[0].Centro : std::to_string(linhas.size()) + " Centros";
                    c.Cor = 0;
                    c.DistribuicaoConfirmada = true;
                    c.Tag = "Sim";
                    // A split that came with the standard entry is not open to typed codes;
                    // EnterCentro passes over a locked box. NovoLancamentoFicha unlocks it for the
                    // next entry.
                    c.Locked = true;
                } else {
                    dist.LimpaLista();
                    c.DistribuicaoConfirmada = false;
                    c.Tag = "Não";
                    c.Locked = false;
                }
                // The answer is not used here, so a split that is refused does not stop the
                // standard entry from being applied. ValidaLancamentoFicha judges it again before
                // the save.
                if (Dados.Valor > 0) VerificaCentrosFicha(S, Entrada(), Lote, lado, true);
            }
        } else {
            LimpaLado(lado);
            // A missing account leaves the side empty but the method still returns true, since the
            // rest of the standard entry has been applied.
            falta[i] = true;
        }
        Rotulo[i] = RotuloDescricao(Dados, lado, RotuloConta::Padrao);
    }
    // For this kind of batch the ticks follow the accounts found: both present ticks both, one
    // missing unticks that side, and MarcaLado keeps the other ticked. With both missing the ticks
    // stay as they were.
    if (Dados.Partida == "M") {
        if (!falta[1] && !falta[2]) {
            LadoMarcado[1] = LadoMarcado[2] = true;
        } else if (falta[1] != falta[2]) {
            const int lado = falta[1] ? 1 : 2;
            if (LadoMarcado[static_cast<size_t>(lado)]) MarcaLado(lado, false);
        }
    }
    return true;
}

// ---------------------------------------------------------------- check and save

int Ficha::ValidaLancamentoFicha(CampoFicha& foco) {
    // Returns 0 when the entry can be saved, else the number of the message, with foco set to the
    // field to go back to. The tests stop at the first failure, so their order decides which
    // problem is told.
    foco = CampoFicha::Nenhum;
    auto falha = [&](int numero, CampoFicha campo) {
        Mostra(S, numero);
        foco = campo;
        return numero;
    };
    try {
        // The accounts as stored now: another station may have made one synthetic, marked it or
        // given it cost centres since it was typed.
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            if (Dados.Codigo[i] < 1 || !LocalizaConta(S, Valor(Dados.Codigo[i]), 3, true)) continue;
            const db::Tabela& p = *S.Fonte.TabPlano;
            Dados.ContaSintetica[i] = p.Campo(plano::Tipo).ComoTexto() == "S";
            Dados.ContaMarcada[i] = p.Campo(plano::Deletado).ComoTexto() == "S";
            Dados.FlagCentro[i] = p.Campo(plano::FlagCentro).ComoTexto() == "S";
        }
        const DadosFicha& d = Dados;
        if (d.Dia < 1 || d.Dia > S.DiasMesAtual) return falha(84, CampoFicha::Dia);
        if (d.ValorInvalido) return falha(85, CampoFicha::Valor);
        if (d.Codigo[1] < 1 && d.Codigo[2] < 1) return falha(1140, CampoFicha::Dia);
        // In a batch of kind "S" both sides need an account, whatever their ticks say; in other
        // batches one is enough, provided that the ticked sides have theirs.
        if (d.Partida == "S" && !(d.Codigo[1] >= 1 && d.Codigo[2] >= 1)) return falha(1157, CampoFicha::Dia);
        // Written as a negation so that a value that is not a number is refused along with zero
        // and negative ones.
        if (!(d.Valor > 0)) return falha(1139, CampoFicha::Valor);
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            if (LadoMarcado[i] && d.Codigo[i] < 1)
                return falha(lado == 1 ? 1131 : 1133, Opcoes().DesativaReduzido ? CampoConta(lado) : CampoReduzido(lado));
            // This test and the next do not look at the tick: a synthetic or marked account
            // refuses the entry even on a side that would not be stored.
            if (d.ContaSintetica[i]) return falha(1125, CampoFicha::Dia);
            if (d.ContaMarcada[i]) return falha(1407, CampoFicha::Dia);
            if (LadoMarcado[i] && TiraEspacos(d.Historico[static_cast<size_t>(2 * lado - 1)]).empty())
                return falha(lado == 1 ? 1132 : 1134, CampoHistorico(2 * lado - 1));
            if (LadoMarcado[i] && !LocalizaConta(S, Valor(d.Codigo[i]), 3, true))
                return falha(lado == 1 ? 1153 : 1154, CampoFicha::Dia);
        }
        // Derived from the ticks after the tests have passed, so the letter that gets stored
        // cannot disagree with the sides: both give "A", debit alone "D", credit alone "C".
        Dados.DebCred = LadoMarcado[1] && LadoMarcado[2] ? "A" : LadoMarcado[1] ? "D" : LadoMarcado[2] ? "C" : "";
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            // A side that is not stored (box unticked) keeps no split: nothing to check.
            if (!Dados.FlagCentro[i] || !LadoMarcado[i] || Dados.Codigo[i] < 1) continue;
            const int r = VerificaCentrosFicha(S, Entrada(), Lote, lado, false);
            if (r != 0) {
                foco = lado == 1 ? CampoFicha::Centro1 : CampoFicha::Centro2;
                return r;
            }
        }
        return 0;
    } catch (const db::ErroBanco& e) {
        if (S.Erros) S.Erros->RegistraErro(e.numero, e.what());
        // An error without a number becomes ERRO_GERAL, because 0 would tell the caller that the
        // entry is valid.
        return e.numero ? e.numero : db::ERRO_GERAL;
    }
}

ResultadoConfirmacao Ficha::ConfirmaFicha(CampoFicha& foco) {
    // A change another station stored while this save waited for the company is never judged
    // inside the write: the write is undone and the confirmation starts again from its first check,
    // which refuses, reloads or asks as it does for any change made since the card read the entry.
    for (;;) {
        // An empty result asks for another round; every other outcome goes straight to the caller.
        if (const std::optional<ResultadoConfirmacao> r = ConfirmaUmaVez(foco)) return *r;
    }
}

// One attempt at saving: the stored entry is compared, the card checked, the month judged, then
// all is judged once more inside the transaction and written. An empty result means that entry or
// accounts changed between the two readings; by then the transaction is undone and nothing has
// been written.
std::optional<ResultadoConfirmacao> Ficha::ConfirmaUmaVez(CampoFicha& foco) {
    foco = CampoFicha::Nenhum;
    db::Tabela& t = *S.Fonte.TabLancamentos;
    const bool novo = Dados.Registro <= 0;
    // The stored entry as this check read it (and, when it asked 5050, as the person agreed to
    // write over): the write goes on only over this very entry.
    std::vector<Valor> visto;
    try {
        if (!novo) {
            // The card's changes can outlive a switch to another window: the stored entry is read
            // again, and one posted or marked meanwhile is never overwritten from the card.
            if (!LocalizaLancamento(S, 1, Dados.Registro, 0, 0, -1, false)) return ResultadoConfirmacao::Falhou;
            if (t.Campo(lan::Contabilizado).ComoTexto() == "S" || t.Campo(lan::Deletado).ComoTexto() == "S") {
                Mostra(S, MsgFichaBloqueadaFora, ComZeros(Dados.Registro, 6));
                const long r = Dados.Registro;
                CarregaLoteFicha(r);
                MostraLancamentoFicha();
                Alterado = false;
                return ResultadoConfirmacao::Recarregado;
            }
            // Taken before the question is asked, so a change made while the person is still
            // reading it is found by the comparison inside the transaction.
            visto = CamposLancamento(t);
            if (GravadoMudou() && Mostra(S, MsgFichaAlteradaFora, ComZeros(Dados.Registro, 6)) != RespostaSim)
                return ResultadoConfirmacao::Cancelado;
        }
    } catch (const db::ErroBanco& e) {
        if (S.Erros) S.Erros->RegistraErro(e.numero, e.what());
        return ResultadoConfirmacao::Falhou;
    }

    if (ValidaLancamentoFicha(foco) != 0) return ResultadoConfirmacao::Recusado;
    // The card may have stayed open while another station closed the month: the padlocks as
    // stored are judged before anything is written (batch 995 is the one a closed month takes).
    if (Lote != 995 && VerificaMesFechado(S, false, 0, false)) return ResultadoConfirmacao::Recusado;
    const bool contabilizar = Opcoes().ContabilizaInsercao;
    std::array<bool, 3> emUso{}, divide{};
    for (size_t l = 1; l <= 2; ++l) {
        // A side is stored when it is ticked and has an account, and split when its box also lists
        // centres. An unticked side is written with account 0, empty histories and "N" although
        // the card still shows its data.
        emUso[l] = LadoMarcado[l] && Dados.Codigo[l] > 0;
        divide[l] = emUso[l] && !Caixa(static_cast<int>(l)).Itens.empty();
    }
    // What the check read of the accounts and of the split's centres (each registered, and with
    // its balance row of the side's account), as stored.
    const auto estadoContas = [&] {
        std::vector<Valor> v = EstadoContas(S, Dados.Codigo);
        for (int lado = 1; lado <= 2; ++lado) {
            if (!divide[static_cast<size_t>(lado)]) continue;
            for (const auto& l : Distribuicao(lado).Linhas()) {
                if (l.Centro.empty()) continue;
                v.emplace_back(LocalizaCentro(S, l.Centro, true) ? 1L : 0L);
                v.emplace_back(LocalizaSaldoCentro(S, 1, Dados.Codigo[static_cast<size_t>(lado)], l.Centro, true) ? 1L : 0L);
            }
        }
        return v;
    };
    std::vector<Valor> contasVistas;
    try {
        contasVistas = estadoContas();
    } catch (const db::ErroBanco& e) {
        if (S.Erros) S.Erros->RegistraErro(e.numero, e.what());
        return ResultadoConfirmacao::Falhou;
    }
    const double usuario = static_cast<double>(NumeroUsuario(S.CodigoUsuario));
    db::Conexao& con = *S.Conexao;
    db::Tabela& c = *S.Fonte.TabCentrosLancamento;
    long registro = Dados.Registro;
    // The depth found on entry. desfaz rolls back down to it and no further, so a transaction that
    // the caller had already open is not ended here.
    const int nivel = con.NivelTransacao();
    // Undoes this save's transaction (and whatever was begun inside it), the recordsets' pending
    // edits dropped first.
    const auto desfaz = [&] {
        if (t.EditMode()) t.CancelUpdate();
        if (c.EditMode()) c.CancelUpdate();
        while (con.NivelTransacao() > nivel) con.Rollback();
    };
    RetencaoNaGravacao retencao;
    // Another station holding the company's write past the wait refuses the start: a failed save
    // like any other, the card kept as typed, and the person told to confirm again.
    if (ComecaEscrita(S, con, MsgFichaOutraEstacaoGravando, MsgFichaGravacaoFalhou) != 0) return ResultadoConfirmacao::Falhou;
    try {
        // Judged again once the transaction holds the company: another station may have closed
        // the month since the check above, or while the transaction waited for its write.
        if (const int recusa = Lote != 995 ? MesFechadoNaEscrita(S, false, 0) : 0) {
            // Undone before the message: a box waiting for an answer would otherwise keep the
            // company's write held from the other stations.
            desfaz();
            MostraMensagemMesFechado(S, recusa, 0);
            return ResultadoConfirmacao::Recusado;
        }
        // So is the batch's cover, for a new entry: another station may have removed it, or
        // marked it for deletion (its entries go with it), since the card read it.
        if (novo && capaLida_) {
            const bool achou = LocalizaCapaLote(S, 1, S.MesAtual, Lote, true);
            // A missing cover always refuses, while a mark refuses just when it was not there at
            // the first activation: someone who opened the card on a marked batch can still save
            // into it.
            if (!achou || (!capaMarcada_ && S.Fonte.TabCapaLote->Campo(capa::Deletado).ComoTexto() == "S")) {
                desfaz();
                Mostra(S, achou ? MsgFichaCapaMarcada : 1118, ComZeros(Lote, 3));
                return ResultadoConfirmacao::Recusado;
            }
        }
        // The entry and its accounts found again now that nobody else can change them: an entry
        // another station posted, marked, deleted or changed while this save waited is not written
        // over, nor is an entry written on an account made synthetic or marked meanwhile, nor split
        // to a centre whose balance row is gone.
        if ((!novo && (!LocalizaLancamento(S, 1, registro, 0, 0, -1, true) || CamposLancamento(t) != visto)) ||
            estadoContas() != contasVistas) {
            desfaz();
            return std::nullopt;
        }
        if (novo) {
            t.AddNew();
            // These two fields are set for a new entry alone, so editing an existing one leaves
            // their stored values as they are.
            t.Define(lan::Participante, Valor(0));
            t.Define(lan::Texto19, Valor(""));
        } else {
            // Edit works on the current row, so the journal is placed on the entry again right
            // before it.
            LocalizaLancamento(S, 1, registro, 0, 0, -1, true);
            t.Edit();
        }
        t.Define(lan::Mes, Valor(Dados.Mes));
        t.Define(lan::Dia, Valor(Dados.Dia));
        t.Define(lan::Lote, Valor(Dados.Lote));
        t.Define(lan::Documento, Valor(CortaCaracteres(Dados.Documento, TamanhoLancamento(lan::Documento))));
        t.Define(lan::DebCred, Valor(Dados.DebCred));
        t.Define(lan::Debite, Valor(emUso[1] ? Dados.Codigo[1] : 0L));
        t.Define(lan::HstDebi1, Valor(emUso[1] ? CortaCaracteres(Dados.Historico[1], TamanhoLancamento(lan::HstDebi1)) : std::string()));
        t.Define(lan::HstDebi2, Valor(emUso[1] ? CortaCaracteres(Dados.Historico[2], TamanhoLancamento(lan::HstDebi2)) : std::string()));
        t.Define(lan::CentroDebi, Valor(divide[1] ? "S" : "N"));
        t.Define(lan::Credite, Valor(emUso[2] ? Dados.Codigo[2] : 0L));
        t.Define(lan::HstCred1, Valor(emUso[2] ? CortaCaracteres(Dados.Historico[3], TamanhoLancamento(lan::HstCred1)) : std::string()));
        t.Define(lan::HstCred2, Valor(emUso[2] ? CortaCaracteres(Dados.Historico[4], TamanhoLancamento(lan::HstCred2)) : std::string()));
        t.Define(lan::CentroCred, Valor(divide[2] ? "S" : "N"));
        t.Define(lan::Valor, Valor(Dados.Valor));
        t.Define(lan::Usuario, Valor(usuario));
        // The entry is written as not posted in both cases; posting is a separate step further
        // down, in the same transaction.
        t.Define(lan::Contabilizado, Valor("N"));
        t.Define(lan::Deletado, Valor("N"));
        t.Update();
        // The number of a new entry is known once the row has been written, and the rows of the
        // split below need it.
        if (novo) registro = static_cast<long>(t.UltimoContador());
        if (AposGravarLancamento) AposGravarLancamento();

        // The old split is removed whole and written again from the card, so centres taken off the
        // list leave no row behind. The empty side letter makes the lookup cover both sides.
        if (!novo && LocalizaCentroLancamento(S, 1, registro, "", "", true)) {
            while (!c.Eof() && c.Campo(clan::Lancamento).ComoLong() == registro) {
                c.Delete();
                c.MoveNext();
            }
        }
        for (int lado = 1; lado <= 2; ++lado) {
            if (!divide[static_cast<size_t>(lado)]) continue;
            for (const auto& l : Distribuicao(lado).Linhas()) {
                // Rows without amount are not part of the split.
                if (Arredondado(l.Valor, 2) == 0 || l.Centro.empty()) continue;
                c.AddNew();
                c.Define(clan::Lancamento, Valor(registro));
                c.Define(clan::Lado, Valor(LetraLado(lado)));
                c.Define(clan::Centro, Valor(l.Centro));
                c.Define(clan::Valor, Valor(l.Valor));
                c.Update();
            }
        }
        // JulgaRetencao and ContabilizaLancamento are given no entry number, so the journal has to
        // stand on the saved entry when they run.
        if (!LocalizaLancamento(S, 1, registro, 0, 0, -1, true)) throw db::ErroBanco(db::ERRO_GERAL, "");
        // An entry of batch 995 of a month whose closing a way back holds undone is held (or stays
        // held) unposted, in this transaction: the closing made again brings it back.
        retencao = JulgaRetencao(S, contabilizar);
        // The posting's failure is told once the transaction is undone (no box while it is open).
        FalhaSaldos falha;
        if (contabilizar && !retencao.Retido && !ContabilizaLancamento(S, true, ModoSaldos::Silencioso, &falha)) {
            desfaz();
            // The rollback has taken a new entry away, hence the number 0 for it; an edited one is
            // found again in its stored form.
            LocalizaLancamento(S, 1, novo ? 0 : registro, 0, 0, -1, true);
            if (falha.mensagem) {
                if (S.Mensagens) S.Mensagens->MostraMensagem(falha.mensagem, falha.texto1, falha.texto2, "");
            } else if (falha.numero && S.Erros) {
                S.Erros->RegistraErro(falha.numero, falha.texto);
            }
            Mostra(S, MsgFichaPostagemFalhou);
            return ResultadoConfirmacao::Falhou;
        }
        con.CommitTrans();
    } catch (const db::ErroBanco& e) {
        try {
            desfaz();
        } catch (const db::ErroBanco&) {
        }
        // A commit whose wait the person gave up in its waiting window: said there, nothing more.
        if (e.numero == db::ERRO_CANCELADO) return ResultadoConfirmacao::Falhou;
        if (S.Erros) S.Erros->RegistraErro(e.numero, e.what());
        Mostra(S, MsgFichaGravacaoFalhou);
        return ResultadoConfirmacao::Falhou;
    } catch (...) {
        // Any other failure leaves no transaction open behind it: every later save of this
        // station would go into it and never be committed, and every other station's write
        // would wait for it. The failure goes on to whoever reports it.
        try {
            desfaz();
        } catch (...) {
        }
        throw;
    }
    // The card takes over the result after the commit and not before. A failed save therefore
    // leaves Registro as it was, and a new entry is still new when the person confirms again.
    Dados.Registro = registro;
    Dados.Contabilizado = contabilizar && !retencao.Retido;
    for (size_t l = 1; l <= 2; ++l) {
        // From here on the flag says whether the box of the side lists centres, and no longer what
        // the account allows.
        Dados.FlagCentro[l] = !Caixa(static_cast<int>(l)).Itens.empty();
        CodigoGravado[l] = emUso[l] ? Dados.Codigo[l] : 0;
    }
    if (retencao.Mensagem && S.Mensagens)
        S.Mensagens->MostraMensagem(retencao.Mensagem, retencao.Texto1, retencao.Texto2, retencao.Texto3);
    LocalizaLancamento(S, 1, registro, 0, 0, -1, true);
    // The row as just written becomes the one to compare with, so the card's own save is not
    // reported as another station's change the next time.
    LembraGravado();
    Alterado = false;
    return ResultadoConfirmacao::Gravado;
}

// ---------------------------------------------------------------- options and the next entry

void Ficha::AplicaOpcoesFicha() {
    // A field that is switched off is emptied and its marker released together. If the marker
    // stayed, GravaCamposFixos would go on storing a value for a field the person cannot reach.
    ConfiguracaoUsuario& c = Configuracao();
    const OpcoesFicha& o = c.Opcoes;
    if (Dados.Partida == "M" && o.DesativaFlagDC) LadoMarcado[1] = LadoMarcado[2] = true;
    Marcas[2].Ativo = !o.DesativaDocumento;
    if (o.DesativaDocumento) {
        c.SetFixo(2, false);
        Dados.Documento.clear();
    }
    for (int lado = 1; lado <= 2; ++lado) {
        const int marca = 4 * lado + 3;
        Marcas[static_cast<size_t>(marca)].Ativo = !o.DesativaHistorico2;
        if (o.DesativaHistorico2) {
            Dados.Historico[static_cast<size_t>(2 * lado)].clear();
            c.SetFixo(marca, false);
        }
    }
}

// Starts an empty entry and fills it with the values the user keeps. The order matters: the
// markers are reset, AplicaOpcoesFicha switches off those the options forbid, the centre boxes
// read the result, and the picture for DifereDoNovo is taken last, when all starting values are in
// place.
void Ficha::NovoLancamentoFicha() {
    ConfiguracaoUsuario& cfg = Configuracao();
    const int formato = cfg.Opcoes.FormatoTexto;
    // CarregaCamposFixos: every marker shown and live; the kept flags are the user's settings.
    for (auto& m : Marcas) m = EstadoMarca{};

    DadosFicha novo;
    // Month, batch and kind belong to the window and pass on to the next entry, as does
    // FlagCentro, which is cleared further down for a side whose account is not kept.
    novo.Mes = Dados.Mes;
    novo.Lote = Dados.Lote;
    novo.Partida = Dados.Partida;
    novo.FlagCentro = Dados.FlagCentro;
    Dados = novo;
    // A kept day wins; otherwise the day of the batch's cover is used, as PrimeiraAtivacao read
    // it.
    Dados.Dia = cfg.Fixo(1) ? static_cast<int>(Inteiro(cfg.ValorFixoNumero(1)))
                            : static_cast<int>(NumeroInicial(DiaPadrao));
    if (cfg.Fixo(2)) Dados.Documento = ConverteCaixa(cfg.ValorFixoTexto(2), formato);
    if (cfg.Fixo(3)) Dados.Valor = cfg.ValorFixoNumero(3);
    std::string lados;
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        const int n = 4 * lado;
        if (cfg.Fixo(n)) {
            Dados.Codigo[i] = Inteiro(cfg.ValorFixoNumero(n));
            if (LocalizaConta(S, Valor(Dados.Codigo[i]), 3, true)) PreencheLado(lado);
        } else {
            Dados.FlagCentro[i] = false;
        }
        if (cfg.Fixo(n + 2)) Dados.Historico[static_cast<size_t>(2 * lado - 1)] = ConverteCaixa(cfg.ValorFixoTexto(n + 2), formato);
        if (cfg.Fixo(n + 3)) Dados.Historico[static_cast<size_t>(2 * lado)] = ConverteCaixa(cfg.ValorFixoTexto(n + 3), formato);
        if (LadoMarcado[i]) lados += LetraLado(lado);
    }
    // Two ticked sides collect two letters and become "A"; a single one keeps its own letter.
    Dados.DebCred = lados.size() == 2 ? "A" : lados;
    AplicaOpcoesFicha();
    for (int lado = 1; lado <= 2; ++lado) {
        const int n = 4 * lado;
        DistribuicaoLado& dist = Distribuicao(lado);
        CaixaCentro& c = dist.Caixa;
        c.Tag.clear();
        c.DistribuicaoConfirmada = false;
        c.Itens.clear();
        // A fresh entry takes typed codes again, also after a standard entry locked the box.
        c.Locked = !ModoInsercao;
        dist.LimpaLista();
        EstadoMarca& centro = Marcas[static_cast<size_t>(n + 1)];
        // Kept centres make sense just with a kept account, so without it the centre marker is
        // switched off and released before the kept split is read.
        if (!(cfg.Fixo(n) && Marcas[static_cast<size_t>(n)].Ativo)) {
            centro.Ativo = false;
            cfg.SetFixo(n + 1, false);
        }
        std::vector<LinhaDistribuicao> linhas;
        if (cfg.Fixo(n + 1) && centro.Ativo && centro.Visivel) {
            for (const auto& l : cfg.CentrosFixos(lado)) {
                // The first row without a centre ends the kept list, and rows after it are not
                // used.
                if (l.Centro.empty()) break;
                linhas.push_back(l);
            }
        }
        if (!linhas.empty()) dist.DefineLinhas(linhas);
        for (const auto& l : linhas) c.Itens.push_back(l.Centro);
        c.Texto = linhas.size() > 1 ? std::to_string(linhas.size()) + " Centros"
                  : linhas.size() == 1 ? linhas[0].Centro
                                       : "Nenhum";
        c.DistribuicaoConfirmada = !linhas.empty();
        c.Cor = linhas.empty() ? 255 : 0;
        Rotulo[static_cast<size_t>(lado)] = RotuloDescricao(Dados, lado, RotuloConta::Gravado);
    }
    CodigoGravado = {};
    gravado_.clear();
    Titulo = TituloFicha(0, Lote, true);
    novo_ = Retrato();
}

// Gathers what the person can change on the card, the splits included, so that two pictures can be
// compared. Values such as Registro or the posting mark are left out, as they are not typed.
Ficha::RetratoFicha Ficha::Retrato() {
    RetratoFicha r;
    r.Dia = Dados.Dia;
    r.Documento = Dados.Documento;
    r.DebCred = Dados.DebCred;
    r.Valor = Dados.Valor;
    r.ValorInvalido = Dados.ValorInvalido;
    r.Codigo = Dados.Codigo;
    r.Historico = Dados.Historico;
    r.LadoMarcado = LadoMarcado;
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        DistribuicaoLado& dist = Distribuicao(lado);
        r.TextoCentro[i] = dist.Caixa.Texto;
        r.CentrosConfirmados[i] = dist.Caixa.DistribuicaoConfirmada;
        r.Centros[i] = dist.Linhas();
    }
    return r;
}

// False while no new entry has been prepared, because there is no picture to compare with. A value
// changed and then put back is no difference, unlike Alterado, which stays set.
bool Ficha::DifereDoNovo() { return ModoInsercao && novo_ && Retrato() != *novo_; }

// Stores the present values of the fields whose markers are kept, for NovoLancamentoFicha to start
// the next entry from. Markers 5 and 9 stand for whole splits and are saved as lists; accounts are
// saved by their code.
bool Ficha::GravaCamposFixos() {
    ConfiguracaoUsuario& cfg = Configuracao();
    if (cfg.Fixo(1)) cfg.SetValorFixo(1, static_cast<double>(Dados.Dia));
    if (cfg.Fixo(2)) cfg.SetValorFixo(2, Dados.Documento);
    if (cfg.Fixo(3)) cfg.SetValorFixo(3, Dados.Valor);
    if (cfg.Fixo(4)) cfg.SetValorFixo(4, static_cast<double>(Dados.Codigo[1]));
    if (cfg.Fixo(6)) cfg.SetValorFixo(6, Dados.Historico[1]);
    if (cfg.Fixo(7)) cfg.SetValorFixo(7, Dados.Historico[2]);
    if (cfg.Fixo(8)) cfg.SetValorFixo(8, static_cast<double>(Dados.Codigo[2]));
    if (cfg.Fixo(10)) cfg.SetValorFixo(10, Dados.Historico[3]);
    if (cfg.Fixo(11)) cfg.SetValorFixo(11, Dados.Historico[4]);
    for (int lado = 1; lado <= 2; ++lado)
        if (cfg.Fixo(4 * lado + 1)) cfg.SetCentrosFixos(lado, Distribuicao(lado).Linhas());
    return cfg.Grava(ConfiguracaoUsuario::Parte::CamposFixos);
}

// Asks just for an existing entry with changes, and is true when the person answers yes to
// MsgFichaDescartar. With nobody to ask it is false.
bool Ficha::SalvarAntesDeTrocar() {
    if (ModoInsercao || !Alterado) return false;
    return S.Mensagens && S.Mensagens->MostraMensagem(MsgFichaDescartar) == RespostaSim;
}

int Ficha::PerguntaAoFechar() {
    // A new entry is compared with its starting picture, an existing one goes by Alterado.
    // RespostaNao without a question lets an unchanged card close with nothing to save.
    if (ModoInsercao ? !DifereDoNovo() : !Alterado) return RespostaNao;
    // Without anyone to ask, nothing typed is dropped.
    if (!S.Mensagens) return RespostaCancelar;
    const int resposta = S.Mensagens->MostraMensagem(MsgFichaFechar);
    // Any answer other than yes or no counts as cancel, so what was typed stays on the card.
    return resposta == RespostaSim || resposta == RespostaNao ? resposta : RespostaCancelar;
}

std::optional<std::string> Ficha::AlternaCaixa(CampoFicha campo, const std::string& texto) {
    std::string* destino = campo == CampoFicha::Documento ? &Dados.Documento : nullptr;
    for (int n = 1; n <= 4; ++n)
        if (campo == CampoHistorico(n)) destino = &Dados.Historico[static_cast<size_t>(n)];
    if (!destino) return std::nullopt;
    // Steps through forms 1 to 5 and returns to 1 after 5. The count starts from 0 after a
    // document or history field is left, so the first use gives form 1.
    cicloCaixa_ = cicloCaixa_ >= 5 ? 1 : cicloCaixa_ + 1;
    *destino = ConverteCaixa(texto, cicloCaixa_);
    Alterado = true;
    return *destino;
}

}  // namespace ledra
