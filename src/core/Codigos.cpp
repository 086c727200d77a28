/*
 * Turns a code such as "P017" into a text and, for numeric items, a number, and replaces such
 * codes inside longer texts. ExpandeCodigo splits the code into letter and item and passes an
 * Expansao to that letter's routine, which fills its text or its value. The field readers throw
 * FalhaItem when a value cannot be had, and ExpandeCodigo turns that into an empty text. Results
 * also travel through the session (CodigoNumerico, ValorRetorno, ValorMemorizado), so the order of
 * expansions matters. ExpandeTexto repeats this for each pair of braces and reads those session
 * fields right after each call.
 */
#include "core/Codigos.h"

#include <array>
#include <cmath>
#include <ctime>

#include "core/Datas.h"
#include "core/Extenso.h"
#include "core/Formulas.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {
namespace {

namespace plano = db::campos::Plano;

using db::Valor;

// The marker of an absent value.
constexpr double kSemValor = -3.4e38;

// Reading the item's value failed: the item ends without text and without number.
struct FalhaItem {};

// ---- reading fields of current rows

db::Tabela& Tab(const TabelaPtr& t) {
    // A table that is missing or closed ends the item here, so the callers can use the reference
    // without a check of their own.
    if (!t || !t->Aberta()) throw FalhaItem{};
    return *t;
}

Valor Campo(const TabelaPtr& t, int posicao) {
    db::Tabela& tab = Tab(t);
    // The position is checked against the table's own field count, so a table with fewer fields
    // gives an empty item. Null ends the item too, which lets Texto and Numero work on a real
    // value.
    if (posicao < 0 || posicao >= tab.Campos()) throw FalhaItem{};
    Valor v = tab.Campo(posicao);  // no current row: ErroBanco
    if (v.Nulo()) throw FalhaItem{};
    return v;
}

std::string Texto(const TabelaPtr& t, int posicao) { return Campo(t, posicao).ComoTexto(); }

double Numero(const TabelaPtr& t, int posicao) {
    const Valor v = Campo(t, posicao);
    switch (v.Tipo()) {
        case db::TipoValor::Inteiro: return static_cast<double>(v.Inteiro());
        case db::TipoValor::Real: return v.Real();
        default: {
            Valor n;
            // A number stored in a text field still counts, provided the text can be read as one;
            // otherwise the item ends.
            if (!db::InterpretaNumero(v.Texto(), n)) throw FalhaItem{};
            return n.ComoDouble();
        }
    }
}

// Halves go away from zero here (2.5 gives 3), unlike the item number of a code, which goes to the
// even neighbour.
long Inteiro(const TabelaPtr& t, int posicao) { return static_cast<long>(std::llround(Numero(t, posicao))); }

// ---- months and dates

int MesValido(int mes) {
    // Month 0 is accepted because slot 0 of the month arrays is read as well: in January the
    // "previous month" items ask for it. Names of months need 1 to 12 and have their own check.
    if (mes < 0 || mes > 12) throw FalhaItem{};
    return mes;
}

// The month name as the catalogue gives it (messages 901 to 912: "Março").
std::string NomeDoMes(Sessao& s, int mes) {
    if (mes < 1 || mes > 12) throw FalhaItem{};
    std::string nome = s.NomesMeses[static_cast<size_t>(mes)];
    // The session's own name comes first and the catalogue only fills a gap. Without a message
    // service the name stays empty, which is not a failure.
    if (nome.empty() && s.Mensagens) nome = s.Mensagens->TextoMensagem(900 + mes);
    return nome;
}
std::string NomeMesMaiusculas(Sessao& s, int mes) { return texto::Maiusculas(NomeDoMes(s, mes)); }
// Cut first, then put in capitals: "Março" gives "Mar" and then "MAR".
std::string AbreviaturaMes(Sessao& s, int mes) { return texto::Maiusculas(texto::Esquerda(NomeDoMes(s, mes), 3)); }

// A date text read as a day serial; a text that is no date ends the item.
long SerialData(std::string_view texto) {
    const long serial = DataSerial(texto);
    if (serial < 1) throw FalhaItem{};
    return serial;
}

std::string Data(long serial, std::string_view padrao) { return FormatData(serial, padrao); }
std::string DataMaiusculas(long serial, std::string_view padrao) { return texto::Maiusculas(FormatData(serial, padrao)); }

// The system clock, as a local day serial with the time of day as fraction.
double Agora(Sessao& s) {
    // A clock set in the session replaces the machine's, for the time items and the date items
    // alike.
    if (s.RelogioSistema) return s.RelogioSistema();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, hence the two corrections. The fraction is the
    // share of the day gone by: 18:00:00 is 64800 / 86400 = 0.75.
    return static_cast<double>(SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) +
           (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

// The month figures by kind: 0 debits, 1 credits, 2 movement, 3 accumulated balance, 4 budget,
// 5 balance before the result closing.
double Figura(const Sessao& s, int tipo, int mes) {
    // The check comes before any indexing, so a month outside 0 to 12 ends the item instead of
    // reading past an array.
    mes = MesValido(mes);
    switch (tipo) {
        case 0: return s.DebitoMes[static_cast<size_t>(mes)];
        case 1: return s.CreditoMes[static_cast<size_t>(mes)];
        case 2: return s.MovimentoMes[static_cast<size_t>(mes)];
        case 3: return s.SaldoAcumuladoMes[static_cast<size_t>(mes)];
        case 4: return s.PrevistoMes[static_cast<size_t>(mes)];
        default: return s.SaldoMes[static_cast<size_t>(mes)];
    }
}

// ---- the chart's position, given back after the group items

class GuardaPlano {
public:
    // Remembers the chart's index and row while a lookup moves them, and puts them back on every
    // way out of the scope, exceptions included. The session and the table are held by reference
    // and must outlive the guard.
    explicit GuardaPlano(Sessao& s) : s_(s), plano_(Tab(s.Fonte.TabPlano)) {
        indice_ = plano_.Index();
        marcador_ = plano_.Bookmark();  // no current row: ErroBanco, nothing to give back
    }
    ~GuardaPlano() {
        // A destructor may run while another exception is unwinding, and one leaving it would end
        // the program; a failed restore is therefore swallowed.
        try {
            // The index is chosen first and the row last, so that the remembered row is the one
            // left current in that index.
            plano_.Index(indice_);
            plano_.IrPara(marcador_);
            // The lookup may have filled the month arrays with the root account's figures. They
            // are loaded again for the account now current; month 0 asks for the whole year.
            CarregaMesesConta(s_, 0);
        } catch (...) {
        }
    }
    // A copy would restore the position a second time, perhaps after the chart had been moved on
    // purpose.
    GuardaPlano(const GuardaPlano&) = delete;
    GuardaPlano& operator=(const GuardaPlano&) = delete;

private:
    Sessao& s_;
    db::Tabela& plano_;
    std::string indice_;
    long long marcador_ = 0;
};

bool TemLinhaAtual(db::Tabela& t) {
    if (t.Bof() || t.Eof()) return false;
    try {
        // Being neither before the first row nor after the last does not prove that there is a
        // current row. Asking for its bookmark does, since that throws without one.
        t.Bookmark();
        return true;
    } catch (const db::ErroBanco&) {
        return false;
    }
}

// The balance of the root account of group `posicao` (1: the asset group, the first character of
// Fontes.Grupos) at the end of the active month. It becomes the memorised value; a group without
// a root account gives 0.
double SaldoGrupo(Sessao& s, int posicao) {
    db::Tabela& plano = Tab(s.Fonte.TabPlano);
    if (!TemLinhaAtual(plano)) {
        // GuardaPlano needs a current row to remember. An empty chart therefore receives the
        // standard accounts before the move to its first row.
        if (plano.Vazia()) CriaPlanoPadrao(s);
        plano.MoveFirst();
    }
    PosicionaFonte(s);
    // Position 1 takes the first character of Grupos and position 2 the second. TabFontes has just
    // been positioned, so the characters come from the active company's row.
    const std::string digito = texto::Meio(Texto(s.TabFontes, db::campos::Fontes::Grupos), posicao, 1);
    const int mes = MesValido(s.MesAtual);
    double saldo = 0;
    {
        // The inner block makes the guard give the chart back before the events are processed. The
        // balance is kept in a local variable because the guard's end reloads the month arrays it
        // was read from.
        GuardaPlano guarda(s);
        // A missing or blank group character skips the lookup, so the balance stays 0 and that 0
        // is what gets memorised.
        if (!digito.empty() && digito != " " && LocalizaConta(s, Valor(digito), 1, true, "=")) {
            CarregaMesesConta(s, mes);
            saldo = s.SaldoAcumuladoMes[static_cast<size_t>(mes)];
        }
    }
    ProcessaEventos(s);
    s.ValorMemorizado = saldo;
    return saldo;
}

// ---- the letters

struct Expansao {
    Sessao& s;
    int item = 0;
    std::string texto;
    // The marker stands for "no number" because 0 is a real result: an item that sets 0 shows
    // "0,00", while one that leaves the marker falls back to its text.
    double valor = kSemValor;
};

void LetraE(Expansao& e) {
    Sessao& s = e.s;
    const int i = e.item;
    const TabelaPtr& emp = s.TabEmpresas;
    const TabelaPtr& fon = s.TabFontes;
    // The distance between item and field changes along the list, so a new field cannot simply be
    // slotted in. Items 2 to 27 read company field i - 1 (E004 reads field 3), item 28 reads field
    // 28 and item 30 field 29, while items 31 to 44 start again at field 1 of TabFontes. Item 29
    // has no branch and stays empty.
    if (i == 1) e.texto = Format(Inteiro(emp, 0), "000");
    else if (i >= 2 && i <= 27) e.texto = Texto(emp, i - 1);
    else if (i == 28) e.texto = SimNao(Texto(emp, 28));
    else if (i == 30) e.texto = Texto(emp, 29);
    else if (i >= 31 && i <= 44) e.texto = Texto(fon, i - 30);
    else if (i == 45) e.texto = DataDeSerial(Inteiro(fon, 15));
    else if (i == 46) e.texto = Texto(fon, 16);
    else if (i == 47) e.texto = Format(Inteiro(fon, 17), "00000");
    else if (i == 48) e.texto = Texto(fon, 18);
}

void LetraG(Expansao& e) {
    Sessao& s = e.s;
    const int i = e.item;
    const int m = s.MesAtual;
    const ParametrosRelatorio& par = s.ParametrosRelatorio;

    if (i == 3 || i == 4) {
        const std::string hora = FormatDataHora(Agora(s), "hh:nn:ss");
        // Both items come from one reading of the clock; the first five characters of "14:05:09"
        // are "14:05".
        e.texto = i == 3 ? hora.substr(0, 5) : hora;
    } else if (i == 5) {
        e.texto = std::to_string(par.PaginaInicial);
    } else if (i >= 11 && i <= 25) {
        // the active period: month M, year AnoAtual, the date PrimeiroDiaPeriodo
        auto periodo = [&] { return SerialData(s.PrimeiroDiaPeriodo); };
        // periodo is called only by the cases that format a date. A period text that is no date
        // thus empties those items, while the month number, its name and the year still come out.
        switch (i) {
            case 11: e.texto = Format(m, "00"); break;
            // The blank in the pattern sets the digits apart: month 3 gives "0 3".
            case 12: e.texto = Format(m, "0 0"); break;
            case 13: e.texto = AbreviaturaMes(s, m); break;
            case 14: e.texto = NomeMesMaiusculas(s, m); break;
            case 15: e.texto = Data(periodo(), "yy"); break;
            // Takes the year from the last two characters of the period's text without reading it
            // as a date: "01/03/2024" gives 24 and then "2 4".
            case 16: e.texto = Format(NumeroInicial(texto::Direita(s.PrimeiroDiaPeriodo, 2)), "0 0"); break;
            case 17: e.texto = std::to_string(s.AnoAtual); break;
            case 18: e.texto = Format(s.AnoAtual, "0 0 0 0"); break;
            case 19: e.texto = Data(periodo(), "mm/yy"); break;
            case 20: e.texto = Data(periodo(), "mm/yyyy"); break;
            case 21: e.texto = DataMaiusculas(periodo(), "mmm/yy"); break;
            case 22: e.texto = DataMaiusculas(periodo(), "mmm/yyyy"); break;
            case 23: e.texto = DataMaiusculas(periodo(), "mmmm/yy"); break;
            case 24: e.texto = DataMaiusculas(periodo(), "mmmm/yyyy"); break;
            case 25: e.texto = NomeMesMaiusculas(s, m) + " de " + std::to_string(s.AnoAtual); break;
        }
    } else if (i >= 27 && i <= 52) {
        // the system date
        const long hoje = static_cast<long>(std::floor(Agora(s)));
        int ano = 0, mes = 0, dia = 0;
        // The serial has lost its time of day, and is split once so that the items below share the
        // same day, month and year.
        DiaDeSerial(hoje, ano, mes, dia);
        switch (i) {
            case 27: e.texto = Data(hoje, "dd"); break;
            case 28: e.texto = Format(dia, "0 0"); break;
            case 29: e.texto = ConverteCaixa(Data(hoje, "ddd"), 3); break;
            case 30: e.texto = DiaSemana(DataDeSerial(hoje), false); break;
            case 31: e.texto = Format(mes, "00"); break;
            case 32: e.texto = Format(mes, "0 0"); break;
            case 33: e.texto = AbreviaturaMes(s, mes); break;
            case 34: e.texto = NomeMesMaiusculas(s, mes); break;
            case 35: e.texto = Data(hoje, "yy"); break;
            case 36: e.texto = Format(NumeroInicial(Data(hoje, "yy")), "0 0"); break;
            case 37: e.texto = std::to_string(ano); break;
            case 38: e.texto = Format(ano, "0 0 0 0"); break;
            case 39: e.texto = Data(hoje, "mm/yy"); break;
            case 40: e.texto = Data(hoje, "mm/yyyy"); break;
            case 41: e.texto = DataMaiusculas(hoje, "mmm/yy"); break;
            case 42: e.texto = DataMaiusculas(hoje, "mmm/yyyy"); break;
            case 43: e.texto = DataMaiusculas(hoje, "mmmm/yy"); break;
            case 44: e.texto = DataMaiusculas(hoje, "mmmm/yyyy"); break;
            case 45: e.texto = NomeMesMaiusculas(s, mes) + " de " + std::to_string(ano); break;
            case 46: e.texto = Data(hoje, "dd/mm/yy"); break;
            case 47: e.texto = Data(hoje, "dd/mm/yyyy"); break;
            case 48: e.texto = DataMaiusculas(hoje, "dd/mmm/yy"); break;
            case 49: e.texto = DataMaiusculas(hoje, "dd/mmm/yyyy"); break;
            case 50: e.texto = DataMaiusculas(hoje, "dd/mmmm/yy"); break;
            case 51: e.texto = DataMaiusculas(hoje, "dd/mmmm/yyyy"); break;
            case 52: e.texto = DataExtenso(DataDeSerial(hoje)); break;
        }
    } else if (i == 55) {
        // Spells whatever an earlier code memorised, so order counts within a text: {G061} shows
        // nothing but stores the entry's value, and a {G055} after it puts that value in words.
        e.texto = ValorExtenso(s, s.ValorMemorizado);
    } else if (i >= 61 && i <= 69) {
        // memorised values: no text, no number
        switch (i) {
            // If the value cannot be read, the exception comes before the assignment and the
            // previously memorised value remains.
            case 61: s.ValorMemorizado = Numero(s.Fonte.TabLancamentos, db::campos::Lancamentos::Valor); break;
            case 62: s.ValorMemorizado = s.SaldoAcumuladoMes[0]; break;
            case 63: s.ValorMemorizado = Figura(s, 0, m); break;
            case 64: s.ValorMemorizado = Figura(s, 1, m); break;
            case 65: s.ValorMemorizado = Figura(s, 2, m); break;
            case 66: s.ValorMemorizado = Figura(s, 3, m); break;
            case 67: s.ValorMemorizado = Figura(s, 4, m); break;
            case 68: s.ValorMemorizado = Figura(s, 5, m); break;
            // The returned balance is dropped because SaldoGrupo has already memorised it; unlike
            // P101, this item shows nothing.
            case 69: SaldoGrupo(s, 1); break;  // the balance of the assets, as P101
        }
    } else if (i >= 70 && i <= 77) {
        const long data = SerialData(i <= 73 ? par.DataInicial : par.DataFinal);
        static constexpr std::array<const char*, 4> padroes = {"mm/yy", "mm/yyyy", "dd/mm/yy", "dd/mm/yyyy"};
        // Both dates share the four patterns. Item 76 uses the final date, and (76 - 70) % 4 = 2
        // picks "dd/mm/yy".
        e.texto = Data(data, padroes[static_cast<size_t>((i - 70) % 4)]);
    } else if (i == 78) {
        e.texto = DataExtenso(par.DataFinal);
    } else if (i == 79) {
        e.texto = DataExtenso(par.DataInicial);
    }
}

// The date items shared by L, R and T; `k` is the item counted as L and R count them (2 to 12).
void ItemData(Expansao& e, int k, const TabelaPtr& tab, int campoDia, int campoMes, bool capa) {
    Sessao& s = e.s;
    // These are functions, not values, so a case reads only the fields it needs: the four-digit
    // year of case 6 comes out even without a current row.
    auto dia = [&] { return Inteiro(tab, campoDia); };
    auto mes = [&] { return Inteiro(tab, campoMes); };
    // The row holds only day and month, and the year is the session's active one. Day 5 and month
    // 3 in 2024 become "05/03/2024", which must then read as a date or the item ends.
    auto data = [&] { return SerialData(Format(dia(), "00/") + Format(mes(), "00/") + std::to_string(s.AnoAtual)); };
    const bool lancamento = tab == s.Fonte.TabLancamentos;
    switch (k) {
        // A batch cover shows its stored day and month directly, so these come out even where the
        // two do not form a date. The other tables go through the full date.
        case 2: e.texto = capa ? Format(dia(), "00") : Data(data(), "dd"); break;
        case 3: e.texto = capa ? Format(mes(), "00") : Data(data(), "mm"); break;
        case 4: e.texto = capa ? AbreviaturaMes(s, static_cast<int>(mes())) : DataMaiusculas(data(), "mmm"); break;
        case 5:
            // Covers and entries take the year from the session without building a date; a draft
            // needs a valid day and month for the same two digits.
            e.texto = capa || lancamento ? texto::Direita(std::to_string(s.AnoAtual), 2) : Data(data(), "yy");
            break;
        case 6: e.texto = std::to_string(s.AnoAtual); break;
        case 7: e.texto = Data(data(), "dd/mm"); break;
        case 8: e.texto = DataMaiusculas(data(), "dd/mmm"); break;
        case 9: e.texto = Data(data(), "dd/mm/yy"); break;
        case 10: e.texto = Data(data(), "dd/mm/yyyy"); break;
        case 11: e.texto = DataMaiusculas(data(), "dd/mmm/yy"); break;
        case 12: e.texto = DataMaiusculas(data(), "dd/mmm/yyyy"); break;
    }
}

void LetraL(Expansao& e) {
    Sessao& s = e.s;
    const TabelaPtr& t = s.Fonte.TabLancamentos;
    const int i = e.item;
    // Fields 6 and 10 hold internal account codes, each giving three items through TextoConta
    // (number, reduced code, description). That lookup moves TabPlano, so a P code expanded
    // afterwards reads the fields of the account found, while the month arrays still hold what was
    // loaded before.
    if (i == 1) e.texto = Texto(t, 0);
    else if (i >= 2 && i <= 12) ItemData(e, i, t, 2, 1, false);
    else if (i == 13) e.texto = Format(Inteiro(t, 3), "000");
    else if (i == 14) e.texto = Texto(t, 4);
    else if (i == 15) e.texto = Texto(t, 5);
    else if (i >= 16 && i <= 18) e.texto = TextoConta(s, Inteiro(t, 6), i - 15);
    else if (i == 19) e.texto = Texto(t, 7);
    else if (i == 20) e.texto = Texto(t, 8);
    else if (i == 21) e.texto = SimNao(Texto(t, 9));
    else if (i >= 22 && i <= 24) e.texto = TextoConta(s, Inteiro(t, 10), i - 21);
    else if (i == 25) e.texto = Texto(t, 11);
    else if (i == 26) e.texto = Texto(t, 12);
    else if (i == 27) e.texto = SimNao(Texto(t, 13));
    else if (i == 28) e.valor = Numero(t, 14);
    else if (i == 29) e.texto = Texto(t, 15);
    else if (i == 30) e.texto = SimNao(Texto(t, 16));
    else if (i == 31) e.texto = SimNao(Texto(t, 17));
}

void LetraR(Expansao& e) {
    Sessao& s = e.s;
    const TabelaPtr& t = s.Fonte.TabRascunho;
    const int i = e.item;
    // Follows the entry's list only up to item 14; from there items and fields shift. The accounts
    // are in fields 5 and 8 and the amount is item 25, not 28, so numbers cannot be carried over
    // from LetraL.
    if (i == 1) e.texto = Texto(t, 0);
    else if (i >= 2 && i <= 12) ItemData(e, i, t, 2, 1, false);
    else if (i == 13) e.texto = Format(Inteiro(t, 3), "000");
    else if (i == 14) e.texto = Texto(t, 4);
    else if (i >= 15 && i <= 17) e.texto = TextoConta(s, Inteiro(t, 5), i - 14);
    else if (i == 18) e.texto = Texto(t, 6);
    else if (i == 19) e.texto = Texto(t, 7);
    else if (i >= 20 && i <= 22) e.texto = TextoConta(s, Inteiro(t, 8), i - 19);
    else if (i == 23) e.texto = Texto(t, 9);
    else if (i == 24) e.texto = Texto(t, 10);
    else if (i == 25) e.valor = Numero(t, 11);
    else if (i == 26) e.texto = SimNao(Texto(t, 12));
    else if (i == 27) e.texto = SimNao(Texto(t, 13));
}

void LetraT(Expansao& e) {
    Sessao& s = e.s;
    const TabelaPtr& t = s.Fonte.TabCapaLote;
    const int i = e.item;
    // The date items run one higher than in L and R, hence i - 1: T003 is the day, ItemData's case
    // 2. In items 17 and 19 any letter other than "F" or "S" gives the second word, while a field
    // without value ends the item.
    if (i == 1) e.texto = Format(Inteiro(t, 1), "000");
    else if (i == 2) e.texto = Texto(t, 2);
    else if (i >= 3 && i <= 13) ItemData(e, i - 1, t, 3, 0, true);
    else if (i >= 14 && i <= 16) e.valor = Numero(t, i - 10);
    else if (i == 17) e.texto = Texto(t, 7) == "F" ? "Fechado" : "Aberto";
    else if (i == 18) e.texto = SimNao(Texto(t, 8));
    else if (i == 19) e.texto = Texto(t, 9) == "S" ? "Simples" : "Múltiplo";
}

void LetraP(Expansao& e) {
    Sessao& s = e.s;
    const TabelaPtr& t = s.Fonte.TabPlano;
    const int i = e.item;
    const int m = s.MesAtual;
    // Items 20 to 91 are twelve months of six figures each. P037 is 17 places in: 17 % 6 = 5 is
    // the kind and 17 / 6 + 1 = 3 the month, the balance before closing in March. Item 13 takes
    // month m - 1, so January reads slot 0. For items 101 and 102, i - 100 is the position in
    // Grupos.
    if (i == 1) e.texto = Texto(t, 0);
    else if (i >= 2 && i <= 6) e.texto = Texto(t, i - 1);
    else if (i == 7) e.texto = SimNao(Texto(t, 6));
    else if (i == 8) e.texto = SimNao(Texto(t, 8));
    else if (i == 9) e.texto = SimNao(Texto(t, 9));
    else if (i == 11) e.valor = s.SaldoAcumuladoMes[0];
    else if (i == 13) e.valor = Figura(s, 3, m - 1);
    else if (i >= 14 && i <= 19) e.valor = Figura(s, i - 14, m);
    else if (i >= 20 && i <= 91) e.valor = Figura(s, (i - 20) % 6, (i - 20) / 6 + 1);
    else if (i == 93 || i == 94) e.valor = PercentualGrupo(s, i);
    else if (i == 101 || i == 102) e.valor = SaldoGrupo(s, i - 100);
}

void LetraC(Expansao& e) {
    Sessao& s = e.s;
    const int i = e.item;
    const int m = s.MesAtual;
    // The figures follow the same scheme as the account's but start two items later: C047 is 25
    // places after 22, which gives kind 1 and month 5, the credits of May.
    if (i >= 1 && i <= 13) e.texto = Texto(s.Fonte.TabCentros, i - 1);
    else if (i == 14) e.valor = s.SaldoAcumuladoMes[0];
    else if (i == 15) e.valor = Figura(s, 3, m - 1);
    else if (i >= 16 && i <= 21) e.valor = Figura(s, i - 16, m);
    else if (i >= 22 && i <= 93) e.valor = Figura(s, (i - 22) % 6, (i - 22) / 6 + 1);
}

void LetraM(Expansao& e) {
    // A message that does not exist leaves the text empty; one that does leaves TabMensagens on
    // its row.
    if (LocalizaTexto(e.s, 1, e.item, true)) e.texto = Texto(e.s.TabMensagens, db::campos::Mensagens::Descricao);
}

void LetraF(Expansao& e) {
    e.valor = 0;  // a formula is always a number: a missing one counts 0
    // If the evaluation throws, the 0 set above stands, because ExpandeCodigo clears only the text
    // when it catches.
    if (auto formula = TextoFormula(e.s, e.item)) e.valor = AvaliaFormula(e.s, *formula);
}

// The item: the rest of the code read as a decimal number and rounded half to even; no number,
// or one outside a 16-bit integer, is item 0.
int ItemDoCodigo(std::string_view resto) {
    size_t i = 0;
    while (i < resto.size() && resto[i] == ' ') ++i;
    std::string_view n = resto.substr(i);
    size_t j = 0;
    // A sign is read as part of the number, but a negative item matches no branch of the letters
    // that go by item ranges.
    if (j < n.size() && (n[j] == '-' || n[j] == '+')) ++j;
    bool digito = false;
    while (j < n.size() && n[j] >= '0' && n[j] <= '9') ++j, digito = true;
    if (j < n.size() && n[j] == '.') {
        ++j;
        while (j < n.size() && n[j] >= '0' && n[j] <= '9') ++j, digito = true;
    }
    // Only the leading number counts, so "017A" is item 17. Without a digit the result is item 0,
    // which E, G, L, P, R, T and C do not have.
    if (!digito) return 0;
    const double v = std::nearbyint(NumeroInicial(n.substr(0, j)));
    // Checked while still a double, since converting one that does not fit an int is undefined.
    if (v < -32768 || v > 32767) return 0;
    return static_cast<int>(v);
}

}  // namespace

std::string SimNao(std::string_view texto) {
    return texto::Maiusculas(texto::Esquerda(texto, 1)) == "S" ? "Sim" : "Não";
}

std::string TextoConta(Sessao& sessao, long codigo, int tipo) {
    // The lookup comes before the kind is examined, so TabPlano moves even when the kind is
    // unknown and the result empty.
    if (!LocalizaConta(sessao, Valor(codigo), 3, true)) return {};
    db::Tabela& plano = *sessao.Fonte.TabPlano;
    switch (tipo) {
        case 1: return plano.Campo(plano::Conta).ComoTexto();
        case 2: return plano.Campo(plano::Reduzido).ComoTexto();
        case 3: return plano.Campo(plano::Descricao).ComoTexto();
        default: return {};
    }
}

double PercentualGrupo(Sessao& sessao, int item) {
    const int mes = MesValido(sessao.MesAtual);
    // Reads the arrays at the moment of the call. The same function therefore gives the account's
    // figure now and the root's once the arrays have been reloaded.
    const auto figura = [&] {
        return item == 93 ? sessao.DebitoMes[static_cast<size_t>(mes)] : sessao.CreditoMes[static_cast<size_t>(mes)];
    };
    // Must be taken before the lookup and the reload below, which replace the account's figures
    // with the root's.
    const double x = figura();
    // Set before the chart is moved, so each return below gives back the row and the account's own
    // figures.
    GuardaPlano guarda(sessao);
    const std::string digito = texto::Esquerda(sessao.Fonte.TabPlano->Campo(plano::Conta).ComoTexto(), 1);
    if (digito.empty() || !LocalizaConta(sessao, Valor(digito), 1, true, "=")) return 0;
    CarregaMesesConta(sessao, 0);
    const double y = figura();
    // A root without movement would make the division meaningless; the share is then 0.
    if (y == 0) return 0;
    // Scaled by 10000 to round a percentage at two decimals: 250 of 1200 gives 2083.33, plus 0.5
    // taken down 2083, and so 20.83.
    return std::floor(x / y * 10000 + 0.5) / 100;
}

std::string ExpandeCodigo(Sessao& sessao, std::string_view codigo, bool /*flag*/) {
    // Cleared before anything can fail, so that a number left by an earlier code is not taken for
    // this one's.
    sessao.CodigoNumerico = false;
    Expansao e{sessao, 0, {}, kSemValor};
    try {
        if (!codigo.empty()) {
            const char letra = codigo[0] >= 'a' && codigo[0] <= 'z' ? static_cast<char>(codigo[0] - 'a' + 'A') : codigo[0];
            e.item = ItemDoCodigo(codigo.substr(1));
            switch (letra) {
                case 'E': LetraE(e); break;
                case 'G': LetraG(e); break;
                case 'L': LetraL(e); break;
                case 'P': LetraP(e); break;
                case 'R': LetraR(e); break;
                case 'T': LetraT(e); break;
                case 'C': LetraC(e); break;
                case 'M': LetraM(e); break;
                case 'F': LetraF(e); break;
                default: break;
            }
        }
    } catch (const FalhaItem&) {
        e.texto.clear();
    } catch (const std::exception&) {
        e.texto.clear();
    }

    // An exact comparison is enough, because the marker is assigned and never calculated. A value
    // takes precedence over any text.
    if (e.valor != kSemValor) {
        try {
            double v = e.valor;
            Arredonda(v, 2);
            // A value that is not finite, or whose rounding throws, falls through to the end: no
            // number, ValorRetorno 0 and the text as it stands.
            if (std::isfinite(v)) {
                sessao.CodigoNumerico = true;
                sessao.ValorRetorno = v;
                return Format(v, "0.00");
            }
        } catch (const std::exception&) {
        }
    }
    sessao.ValorRetorno = 0;
    return TiraEspacos(e.texto);
}

std::string ExpandeTexto(Sessao& sessao, std::string_view entrada) {
    std::string t(entrada);
    // Nothing before `desde` holds a brace: it is the place of the last value put in, and the
    // text before it passed the checks. Searching from there finds what a search from the first
    // character would find.
    size_t desde = 0;
    for (int substituicoes = 0;; ++substituicoes) {
        const size_t abre = t.find('{', desde);
        // Only an opening brace starts work, so a "}" left over after the last code stays in the
        // text.
        if (abre == std::string::npos) return t;
        const size_t fecha = t.find('}', desde);
        // Both searches start at the same place, which is what shows a "}" standing before its
        // "{".
        if (fecha == std::string::npos || fecha < abre) throw ErroTextoCodigos(t);
        // Tested after the braces, so a malformed text throws even when the limit has been
        // reached.
        if (substituicoes == kMaximoSubstituicoesTexto) return t;
        // In "A {G020} B" the braces are at 2 and 7, so the code is the 4 characters from 3. The
        // view points into t and is used up before t changes.
        std::string valor = ExpandeCodigo(sessao, std::string_view(t).substr(abre + 1, fecha - abre - 1), false);
        // Inside a text the number is formatted again with thousands marks, from the value and not
        // from the returned text.
        if (sessao.CodigoNumerico) valor = Format(sessao.ValorRetorno, "#,##0.00");
        t.replace(abre, fecha - abre + 1, valor);
        // The search resumes at the start of the inserted value, not after it, so codes carried by
        // the value are expanded next.
        desde = abre;
    }
}

}  // namespace ledra
