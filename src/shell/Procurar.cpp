// The entry search's rules.
#include "shell/Procurar.h"

#include <cmath>
#include <cstdlib>

#include "core/Datas.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Arquivos.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

// Both separators are two bytes long in UTF-8, so LinhaAtende steps over them by their size in
// bytes, not by one character.
constexpr const char* kQuebraLinha = "\r\n";
constexpr const char* kEspacoRigido = "\xC2\xA0";  // the no-break space (character 160)

// The whole number a typed day starts with; 0 when it starts with none.
int NumeroDia(const std::string& texto) {
    double v = NumeroInicial(TiraEspacos(texto));
    // Written as a negation so that a NaN, which fails both comparisons, also gives 0. The bounds
    // keep the conversion to int defined, and that conversion drops the fraction: 7.9 gives 7.
    if (!(v > -100000 && v < 100000)) return 0;
    return int(v);
}

bool MesmoValor(double a, double b) { return Arredondado(a, 2) == Arredondado(b, 2); }

}  // namespace

ChamadorProcura ChamadorProcuraDeId(long id) {
    if (id >= 33 && id <= 35) return ChamadorProcura::Plano;
    if (id == 37) return ChamadorProcura::Lance;
    if (id == 39) return ChamadorProcura::Rascunho;
    if (id == 40) return ChamadorProcura::Mes;
    return ChamadorProcura::Nenhum;
}

// A column left at 0 makes LinhaAtende pass over that criterion. For Plano, dia, credito and
// documento stay 0, so only the account and the value can reject a row there.
ColunasProcura ColunasProcuraDe(ChamadorProcura chamador) {
    ColunasProcura c;
    switch (chamador) {
        case ChamadorProcura::Plano:
            c.debito = 4, c.valor = 6, c.cursor = 4, c.prefixoConta = true;
            break;
        case ChamadorProcura::Lance:
            c.dia = 3, c.debito = c.credito = 6, c.valor = 9, c.documento = 5, c.cursor = 4;
            c.separador = kQuebraLinha;
            break;
        case ChamadorProcura::Mes:
            c.dia = 3, c.debito = c.credito = 6, c.valor = 9, c.documento = 5, c.cursor = 4;
            c.separador = kEspacoRigido;
            break;
        case ChamadorProcura::Rascunho:
            c.dia = 2, c.debito = 6, c.credito = 11, c.valor = 5, c.documento = 4, c.cursor = 2;
            break;
        case ChamadorProcura::Nenhum:
            break;
    }
    return c;
}

Procurar::Procurar(Sessao& sessao, const std::string& mascara, long idJanela, planilha::Pasta* grade)
    : sessao_(sessao), mascara_(mascara), chamador_(ChamadorProcuraDeId(idJanela)),
      colunas_(ColunasProcuraDe(chamador_)), criterios_(sessao.CriteriosProcura) {
    // Brings the mask to exactly five characters, so that Permitido can index it: "SS" becomes
    // "SSNNN", and anything past the fifth is cut.
    mascara_.resize(Criterios, 'N');
    // An unknown window id leaves grade_ null even when a workbook was passed, because colunas_
    // then names no column to read.
    if (chamador_ != ChamadorProcura::Nenhum) grade_ = grade;
}

// The range test stands first, so the short circuit protects the index. Criterion n is character n
// - 1 of the mask.
bool Procurar::Permitido(int n) const { return n >= 1 && n <= Criterios && mascara_[size_t(n - 1)] != 'N'; }

std::string Procurar::LegendaMarca(int n) const {
    switch (n) {
        case Dia: return "D&ia";
        case Debite: return chamador_ == ChamadorProcura::Plano ? "No. da Con&ta" : "Debi&te";
        case Credite: return "C&redite";
        case Valor: return "V&alor";
        case Documento: return "&Documento";
        default: return {};
    }
}

void Procurar::MostraDia() { campos_[Dia] = Format(criterios_.Dia, "00"); }

void Procurar::PrimeiraAtivacao() {
    // A day kept from a longer month may not exist in this one: 31 in a month of 30 days goes back
    // to 1, not to 30.
    if (criterios_.Dia < 1 || criterios_.Dia > sessao_.DiasMesAtual) criterios_.Dia = 1;
    MostraDia();
    campos_[Debite] = criterios_.Debite;
    campos_[Credite] = criterios_.Credite;
    campos_[Valor] = Format(criterios_.Valor, "#,##0.00");
    campos_[Documento] = criterios_.Documento;
    // The ticks are cleared directly, since Marca does nothing while ativando_ is true.
    for (int n = 1; n <= Criterios; ++n)
        if (!Permitido(n)) criterios_.Marcado[size_t(n)] = false;
    ativando_ = false;
}

// A ticked criterion takes two slots and an unticked one takes one, so a tick moves all that
// follows. With only Debite ticked, Dia has mark 1, Debite mark 2 and field 3, Credite 4, Valor 5
// and Documento 6.
std::array<Procurar::Posicao, Procurar::Criterios + 1> Procurar::Disposicao() const {
    std::array<Posicao, Criterios + 1> d{};
    int slot = 1;
    for (int n = 1; n <= Criterios; ++n) {
        d[size_t(n)].marca = slot++;
        if (criterios_.Marcado[size_t(n)]) d[size_t(n)].campo = slot++;
    }
    return d;
}

void Procurar::Marca(int n, bool marcado) {
    if (ativando_ || n < 1 || n > Criterios) return;
    // Only ticking is refused for a disabled criterion; unticking it still goes through.
    if (marcado && !Permitido(n)) return;
    criterios_.Marcado[size_t(n)] = marcado;
}

void Procurar::SaiCampo(int n) {
    if (n < 1 || n > Criterios) return;
    std::string& campo = campos_[size_t(n)];
    // A blank field changes nothing here: the stored criterion keeps its last value, and Proximo
    // removes the tick when the search runs.
    if (TiraEspacos(campo).empty()) return;
    switch (n) {
        case Dia: {
            int d = NumeroDia(campo);
            // A day outside the month is not stored, and MostraDia then puts the stored one back:
            // "31" typed in a month of 30 days disappears.
            if (d >= 1 && d <= sessao_.DiasMesAtual) criterios_.Dia = d;
            MostraDia();
            break;
        }
        case Debite:
        case Credite: {
            std::string& guardado = n == Debite ? criterios_.Debite : criterios_.Credite;
            const std::string texto = TiraEspacos(campo);
            // An account number has its first "." as second character ("3.5"); anything else is a
            // reduced code ("35", "10.1").
            const int tipo = texto.find('.') == 1 ? 1 : 2;
            bool achou = false;
            try {
                // Without a chart table the account simply counts as not found.
                achou = sessao_.Fonte.TabPlano && LocalizaConta(sessao_, db::Valor(texto), tipo, false);
            } catch (const db::LeituraRecusada&) {
                throw;  // the account typed is not put back for a read that failed: the caller tells it
            } catch (const std::exception&) {
                achou = false;
            }
            // The account comes from the record found, not from the typed text, so a reduced code
            // is replaced by its account number. On a miss, the line below puts the earlier
            // account back in the field.
            if (achou) guardado = TiraEspacos(sessao_.Fonte.TabPlano->Campo("Conta").ComoTexto());
            campo = guardado;
            break;
        }
        case Valor: {
            double v = ValorDigitado(campo, 0);
            if (v >= 0) criterios_.Valor = v;
            campo = Format(criterios_.Valor, "#,##0.00");
            // Read back from the text just shown, so that the stored value has no decimals beyond
            // the two the person sees.
            criterios_.Valor = ValorDigitado(campo, 2);
            break;
        }
        case Documento:
            criterios_.Documento = campo;
            break;
    }
}

void Procurar::EscolheDia(const SeletorDataProcura& seletor) {
    if (!seletor) return;
    int d = NumeroDia(campos_[Dia]);
    // This fallback only chooses where the picker opens; the field and the criterion stay as they
    // are until a day is picked.
    if (d < 1 || d > sessao_.DiasMesAtual) d = 1;
    const std::string mesAno = "/" + Format(sessao_.MesAtual, "00") + "/" + Format(sessao_.AnoAtual, "0000");
    sessao_.IndiceSelecao = DataSerial(Format(d, "00") + mesAno);
    // Emptied first, so that a picker closed without a choice leaves no older text to be read as a
    // day.
    sessao_.RetornoSelecao.clear();
    seletor(sessao_, DataSerial("01" + mesAno), DataSerial(Format(sessao_.DiasMesAtual, "00") + mesAno));
    // The day is the first two characters: "15/03/2024" gives 15. An empty text gives 0, and
    // nothing changes.
    const int escolhido = NumeroDia(sessao_.RetornoSelecao.substr(0, 2));
    if (escolhido > 0) {
        campos_[Dia] = Format(escolhido, "00");
        if (escolhido <= sessao_.DiasMesAtual) criterios_.Dia = escolhido;
    }
}

void Procurar::EscolheConta(int n) {
    if (n != Debite && n != Credite) return;
    // When the account picker returns false, the fields, criteria and ticks stay as they were.
    if (!ledra::EscolheConta(sessao_, true, true, false, true, false, true)) return;
    const auto& itens = sessao_.ItensSelecionados;
    auto contaDoItem = [](const std::string& item) {
        // The account is the 18 characters after the first 15, the layout TextoEscolhaConta
        // writes, so the two must change together. A shorter item gives an empty account.
        return TiraEspacos(item.size() > 15 ? item.substr(15, 18) : std::string());
    };
    if (itens.size() < 2) {
        // A single pick goes to the criterion whose button was used, and its tick is not touched.
        campos_[size_t(n)] = TiraEspacos(sessao_.RetornoSelecao);
        (n == Debite ? criterios_.Debite : criterios_.Credite) = campos_[size_t(n)];
        return;
    }
    // Several accounts: the first is the debit, the last the credit, both ticked (where the
    // caller's mask allows them).
    if (Permitido(Debite)) {
        criterios_.Marcado[Debite] = true;
        criterios_.Debite = campos_[Debite] = contaDoItem(itens.front());
    }
    if (Permitido(Credite)) {
        criterios_.Marcado[Credite] = true;
        criterios_.Credite = campos_[Credite] = contaDoItem(itens.back());
    }
}

bool Procurar::Ativo(int n) const {
    return criterios_.Marcado[size_t(n)] && !TiraEspacos(campos_[size_t(n)]).empty();
}

bool Procurar::LinhaAtende(int r) const {
    // The grid must not be null here; Proximo checks that before calling. Each test below can only
    // reject, so a row meets the search when no criterion is active.
    const planilha::Pasta& g = *grade_;
    const ColunasProcura& c = colunas_;
    if (Ativo(Dia) && c.dia > 0) {
        if (std::lround(g.NumberRC(r, c.dia)) != NumeroDia(campos_[Dia])) return false;
    }
    for (int n : {int(Debite), int(Credite)}) {
        const int coluna = n == Debite ? c.debito : c.credito;
        if (!Ativo(n) || coluna <= 0) continue;
        const std::string procurado = TiraEspacos(campos_[size_t(n)]);
        const std::string celula = TiraEspacos(g.TextRC(r, coluna));
        if (c.prefixoConta) {
            // Only as many characters as were typed are compared: "3.1" accepts "3.1.02", and
            // "3.10" as well.
            if (celula.compare(0, procurado.size(), procurado) != 0) return false;
        } else if (!c.separador.empty()) {
            // The debit text is looked for before the separator, the credit text after it.
            const size_t sep = celula.find(c.separador);
            // In a cell without the separator the whole text is the debit side and the credit side
            // is empty, so an active credit criterion rejects the row.
            const std::string parte = n == Debite ? celula.substr(0, sep)
                                      : sep == std::string::npos ? std::string()
                                                                 : celula.substr(sep + c.separador.size());
            if (parte.find(procurado) == std::string::npos) return false;
        } else if (celula != procurado) {
            return false;
        }
    }
    if (Ativo(Valor) && c.valor > 0) {
        if (!MesmoValor(g.NumberRC(r, c.valor), ValorDigitado(campos_[Valor], 0))) return false;
    }
    if (Ativo(Documento) && c.documento > 0) {
        if (TiraEspacos(g.TextRC(r, c.documento)) != TiraEspacos(campos_[Documento])) return false;
    }
    return true;
}

bool Procurar::Proximo() {
    std::string juntos;
    for (int n = 1; n <= Criterios; ++n)
        if (mascara_[size_t(n - 1)] == 'S') juntos += TiraEspacos(campos_[size_t(n)]);
    if (juntos.empty() || !grade_) return false;

    // A ticked criterion with an empty field is unticked now.
    for (int n = 1; n <= Criterios; ++n)
        if (criterios_.Marcado[size_t(n)] && TiraEspacos(campos_[size_t(n)]).empty())
            criterios_.Marcado[size_t(n)] = false;

    planilha::Pasta& g = *grade_;
    const int maxRow = g.MaxRow();
    if (maxRow < 1) return false;
    int r0 = 0, c0 = 0;
    g.GetActiveCell(r0, c0);
    // Starts below the cursor, or at the top when the cursor is on the last row or off the grid.
    // With 5 rows and the cursor on 4, the order is 5, 1, 2, 3, 4.
    int r = (r0 >= maxRow || r0 < 1) ? 1 : r0 + 1;
    // Every row once, the start row last, so that a grid of one row can be found too.
    for (int testadas = 0; testadas < maxRow; ++testadas, ++r) {
        if (r > maxRow) r = 1;
        if (LinhaAtende(r)) {
            g.SetActiveCell(r, colunas_.cursor);
            g.ShowActiveCell();
            return true;
        }
    }
    return false;
}

// The window works on its own copy of the criteria, so changes reach the session only through this
// call.
void Procurar::Fecha() { sessao_.CriteriosProcura = criterios_; }

}  // namespace ledra
