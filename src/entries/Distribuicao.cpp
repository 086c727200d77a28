/*
 * Splits the value of one side of an entry over cost centres and decides whether the split is
 * accepted. CalculaDistribuicao is plain arithmetic on a list of rows. DistribuicaoLado holds one
 * side's grid and centre box: Ativa fills the list, the edit methods change it, and Ok hands it to
 * the box as confirmed. VerificaCentrosFicha takes its rows from the confirmed grid, the stored
 * split or the box's codes, checks them against the tables, runs the arithmetic and writes the
 * result back to grid and box. One DistribuicaoLado per batch and side lives in the session, so
 * dialog and check see the same state. Nothing here writes the split to the database.
 */
#include "entries/Distribuicao.h"

#include "core/Centavos.h"
#include "core/DivisaoCentros.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ledra {

namespace {

namespace ccu = db::campos::Centros;
namespace sc = db::campos::SaldoCentros;
namespace clan = db::campos::CentrosLan;

// Rows 1 to 4 are fixed: the entry's total, the sums, the difference and the headings. The literal
// 4 used below is therefore the row count of an empty list.
constexpr int PrimeiraLinha = 5;   // first list row of the grid
constexpr int UltimaLinha = 999;   // the sums of row 2 and the clearing steps cover rows 5..999
// VB's "subscript out of range": a source that brings more centres than the box lists.
constexpr int ErroIndiceForaFaixa = 9;

// Amounts are held to the cent and percentages to ten decimals. Ten are needed for thirds:
// 33.3333333333% of 300000.00 rounds to 100000.00, while 33.33333% would give 99999.99.
double R2(double v) { return Arredondado(v, 2); }
double R10(double v) { return Arredondado(v, 10); }
// Two amounts already rounded to the cent are the same amount.
bool MesmoValor(double a, double b) { return std::fabs(a - b) < 0.005; }
// The tolerance lies below the smallest step of R10, so a rounded percentage that is not zero is
// never taken for zero.
bool Zero(double v) { return std::fabs(v) < 1e-12; }

// The register's description of a centre; false when the register lacks it.
bool DescricaoCentro(Sessao& sessao, const std::string& codigo, std::string& descricao) {
    // The look-up has to come first, because the description is read from the row it leaves
    // current in TabCentros. On false `descricao` is untouched and the caller supplies its own
    // text or refuses the split.
    if (!LocalizaCentro(sessao, codigo, true)) return false;
    descricao = TiraEspacos(sessao.Fonte.TabCentros->Campo(ccu::Descricao).ComoTexto());
    return true;
}

// A session without a message service is accepted: the caller still gets the number as its return
// value.
void Mostra(Sessao& sessao, int numero, bool semMensagem) {
    if (!semMensagem && sessao.Mensagens) sessao.Mensagens->MostraMensagem(numero, "", "", "");
}

}  // namespace

// ---------------------------------------------------------------- arithmetic

double ValorDoPercentual(double percentual, double total) { return R2(percentual * total / 100); }

// A zero total gives 0 instead of a division by zero, so an amount can be typed in the grid before
// the entry has a value.
double PercentualDoValor(double valor, double total) { return Zero(total) ? 0 : R10(valor * 100 / total); }

// The value is worked out from the rounded percentage, the same way CalculaDistribuicao does it
// from a grid row, so both agree: 100.00 over 3 gives 33.3333333333 and 33.33. The parts need not
// add up to the total; the caller deals with the missing or extra cents. With n below 1 the
// outputs are left as they were.
bool PartesIguais(int n, double total, double& percentual, double& valor) {
    if (n < 1) return false;
    percentual = R10(100.0 / n);
    valor = R2(percentual * total / 100);
    return true;
}

// The text is `nenhum` for no centre, the code itself for one, and a count for more, as in "3
// Centros". A "00.000" row in the list counts like the others.
std::string TextoCaixaCentro(const std::vector<std::string>& codigos, bool centrosMaiusculo, const std::string& nenhum) {
    if (codigos.empty()) return nenhum;
    if (codigos.size() == 1) return codigos.front();
    return std::to_string(codigos.size()) + (centrosMaiusculo ? " Centros" : " centros");
}

namespace {
// The stored catch-all row of a stored split is a centre of its own; elsewhere "00.000" takes the rest.
bool GeralProprio(OrigemDistribuicao origem, bool temGeral) { return origem == OrigemDistribuicao::Gravada && temGeral; }
}  // namespace

// Works in three stages: gather the shares by origin, remove an excess caused only by rounding,
// then put what is left on "00.000" and choose the code. `total` must be above zero, since shares
// are divided by it; VerificaCentrosFicha refuses other values first. When Reescrita comes back
// false the caller must leave its list alone.
ResultadoDistribuicao CalculaDistribuicao(OrigemDistribuicao origem, const std::vector<LinhaDistribuicao>& fonte,
                                          double total, const OpcoesFicha& opcoes) {
    ResultadoDistribuicao res;
    const double T = R2(total);
    // Slot 0, the catch-all's, apart; the centres in source order. Sized by the source.
    LinhaDistribuicao geral{CentroGeral, "", 0, 0};
    bool temGeral = false;
    std::vector<LinhaDistribuicao> centros;
    double somaV = 0, somaP = 0;
    bool houveCentros = false;

    switch (origem) {
    case OrigemDistribuicao::Grade:
        for (const auto& l : fonte) {
            if (l.Centro == CentroGeral) {
                // A value typed on the catch-all row is discarded: it takes the remainder.
                temGeral = true;
                geral.Descricao = l.Descricao;
                continue;
            }
            double p = R10(l.Percentual), v = R2(l.Valor);
            // A centre listed but left without a share gets no row in the result.
            if (Zero(p) && Zero(v)) continue;
            if (p < 0 || v < 0) {
                // A centre's share is never below zero: refused before anything is rewritten.
                res.Codigo = 1126;
                res.Reescrita = false;
                return res;
            }
            // Because the percentage wins, a confirmed split follows a later change of the entry's
            // value: 40% confirmed on 250.00 as 100.00 becomes 120.00 when the entry goes to
            // 300.00. Only a row without a percentage keeps its amount.
            if (!Zero(p))
                v = R2(p * T / 100);  // the percentage wins
            else
                p = R10(v / T * 100);
            centros.push_back({l.Centro, l.Descricao, p, v});
            somaV += v;
            somaP += p;
            houveCentros = true;
        }
        break;

    case OrigemDistribuicao::Gravada: {
        std::vector<LinhaDistribuicao> linhas;
        double soma = 0;
        for (const auto& l : fonte) {
            const double v = R2(l.Valor);
            if (Zero(v)) continue;
            linhas.push_back({l.Centro, l.Descricao, 0, v});
            soma += v;
        }
        // The sum is rounded before the comparison so that binary residue from the additions does
        // not count as a difference.
        soma = R2(soma);
        if (!linhas.empty() && MesmoValor(soma, T)) {
            // The stored split still adds up to the value: kept as it is, catch-all included,
            // and accepted as it was accepted when stored. Percentages follow the values so
            // that whoever reads the list (kept splits, standard entries) gets them.
            std::stable_partition(linhas.begin(), linhas.end(),
                                  [](const LinhaDistribuicao& l) { return l.Centro == CentroGeral; });
            // This path returns before the tests on options at the end, so a stored split that
            // still matches is not judged again by the current options.
            for (auto& l : linhas) l.Percentual = R10(l.Valor / T * 100);
            res.Linhas = std::move(linhas);
            return res;
        }
        // With no usable stored row nothing is gathered, and the whole value falls to "00.000"
        // further down. The test on `soma` also protects the division. Example: stored 60.00 and
        // 40.00 with a new value of 250.00 give 60% and 40%, hence 150.00 and 100.00.
        if (!linhas.empty() && soma > 0) {
            // Every stored row, catch-all included, is rescaled to the new value; only the
            // rounding remainder is added to "00.000" below.
            for (const auto& l : linhas) {
                const double p = R10(l.Valor / soma * 100);
                const double v = R2(p * T / 100);
                if (l.Centro == CentroGeral) {
                    temGeral = true;
                    geral = {CentroGeral, l.Descricao, p, v};
                } else {
                    centros.push_back({l.Centro, l.Descricao, p, v});
                    houveCentros = true;
                }
                somaV += v;
                somaP += p;
            }
            if (temGeral) houveCentros = true;  // the stored catch-all row is a centre of its own here
        }
        break;
    }

    case OrigemDistribuicao::PartesIguais:
        if (!fonte.empty()) {
            double p = 0, v = 0;
            PartesIguais(int(fonte.size()), T, p, v);
            for (const auto& l : fonte) centros.push_back({l.Centro, l.Descricao, p, v});
            somaV = double(fonte.size()) * v;
            somaP = double(fonte.size()) * p;
            houveCentros = true;
        } else {
            temGeral = true;
            geral = {CentroGeral, "", 100, T};
            somaV = T;
            somaP = 100;
        }
        break;
    }

    somaV = R2(somaV);
    somaP = R10(somaP);
    // Percentages above 100 are a real excess and not rounding, so they skip this block: 60% and
    // 50% of 100.00 leave a difference of -10.00 and end as 1335.
    if (R2(T - somaV) < 0 && somaP <= 100) {
        // Shares worked out from percentages, each rounded, add up to more than the value (equal
        // parts of 2,00 over three centres are 0,67 each): the excess comes off "00.000" while it
        // stays above zero, otherwise a cent at a time off the largest shares, and a share brought
        // to 0,00 goes, so that no row is 0,00 or below.
        std::vector<long long> c;
        // The work is done in whole cents so that the shares can meet the total exactly. Slot 0 is
        // the catch-all only when it came from a stored split; `primeiro` is then 1 and also
        // shifts the index of the centres. Otherwise -1 says that no slot takes the excess first.
        if (GeralProprio(origem, temGeral)) c.push_back(Centavos(geral.Valor));
        for (const auto& l : centros) c.push_back(Centavos(l.Valor));
        const size_t primeiro = c.size() - centros.size();
        FechaLadoDivisao(c, primeiro == 1 ? 0 : -1, Centavos(T));
        // Only a share that changed gets a new percentage: 0.67 of 2.00 lowered to 0.66 becomes
        // 33%, while the untouched ones keep 33.3333333333. The percentage has to follow, since a
        // later check recalculates the amount from it.
        auto acerta = [&](LinhaDistribuicao& l, long long novo) {
            if (Centavos(l.Valor) == novo) return;
            l.Valor = static_cast<double>(novo) / 100.0;
            l.Percentual = PercentualDoValor(l.Valor, T);
        };
        if (primeiro == 1) acerta(geral, c[0]);
        for (size_t i = 0; i < centros.size(); ++i) acerta(centros[i], c[primeiro + i]);
        std::erase_if(centros, [](const LinhaDistribuicao& l) { return Zero(l.Valor); });
        somaV = T;
        somaP = 0;
        for (const auto& l : centros) somaP += l.Percentual;
        if (primeiro == 1) somaP += geral.Percentual;
        somaP = R10(somaP);
        // A catch-all brought down to 0.00 is dropped as well. This must happen before
        // geralGravado is worked out below.
        if (primeiro == 1 && Zero(geral.Valor)) temGeral = false;
    }
    // What the centres leave open: positive when they fall short, negative when they exceed the
    // value, and zero after the correction above.
    const double d = R2(T - somaV);
    res.Diferenca = d;
    const bool geralGravado = origem == OrigemDistribuicao::Gravada && temGeral;
    if (!Zero(d)) {
        // A stored catch-all keeps its own share and takes only the remainder. Three stored rows
        // of 1.00, one of them "00.000", rescaled to 100.00 give 33.33 each, and the missing cent
        // makes the catch-all 33.34 with 33.3333333334%.
        if (geralGravado) {
            geral.Valor = R2(geral.Valor + d);
            geral.Percentual = R10(geral.Percentual + 100 - somaP);
        } else {
            // Here "00.000" is nothing but the remainder: 30% and 50% of 200.00 take 160.00, so it
            // receives 40.00 and 20%. Whether that is accepted depends on PermiteDiferenca at the
            // end.
            temGeral = true;
            geral.Valor = d;
            geral.Percentual = R10(100 - somaP);
        }
    } else if (houveCentros) {
        // The centres cover the whole value, so a catch-all row that came from the grid has
        // nothing to hold and goes.
        if (!geralGravado) temGeral = false;
    } else if (!opcoes.SoCentroZero) {
        // The whole value already lies on "00.000": refused before anything is rewritten.
        res.Codigo = 1336;
        res.Reescrita = false;
        return res;
    }

    // The catch-all comes first and the centres follow in source order, the same order the
    // unchanged stored split gets above.
    if (temGeral) res.Linhas.push_back(geral);
    for (auto& c : centros) res.Linhas.push_back(std::move(c));

    // A difference equal to the value means that no centre received anything. This is tested
    // before 1335, which would otherwise hide it. In both cases the rows are returned with the
    // code, so the caller can show the split it refuses.
    if (MesmoValor(d, T) && !opcoes.SoCentroZero)
        res.Codigo = 1336;
    else if (d < 0 || (!Zero(d) && !opcoes.PermiteDiferenca))
        res.Codigo = 1335;  // centres over the value are never accepted: "00.000" would go below zero
    return res;
}

// ---------------------------------------------------------------- box

void CaixaCentro::Reinicia() {
    // Clears the confirmation along with the codes; otherwise the next check would go on reading
    // the grid instead of the box.
    Itens.clear();
    Texto = "Nenhum";
    Tag = "Não";
    DistribuicaoConfirmada = false;
    Cor = 255;
}

// ---------------------------------------------------------------- one side

DistribuicaoLado::DistribuicaoLado(int lote, int lado) : lote_(lote), lado_(lado) { PreparaGrade(); }

// Columns are centre, description, percentage and value. C1 is fixed at 100 and D1 receives the
// entry's value, so the formulas of row 3 show what is still open in both units.
void DistribuicaoLado::PreparaGrade() {
    Grade.SetMaxCol(4);
    Grade.SetMaxRow(PrimeiraLinha);
    Grade.SetTextRC(1, 2, "Lançamento : ");
    Grade.SetNumberRC(1, 3, 100);
    Grade.SetNumberRC(1, 4, 0);
    Grade.SetTextRC(2, 2, "Somatória dos centros : ");
    Grade.SetTextRC(3, 2, "D I F E R E N Ç A  : ");
    Grade.SetTextRC(4, 1, "Centro");
    Grade.SetTextRC(4, 2, "Descrição");
    Grade.SetTextRC(4, 3, "(%)");
    Grade.SetTextRC(4, 4, "Valor");
    // A form, not a sheet: no column letters, row numbers or edit bar, and columns that hold
    // their texts (a code, a centre's name, a percentage of five decimals, an amount).
    Grade.SetShowColHeading(false);
    Grade.SetShowRowHeading(false);
    Grade.SetShowEditBar(false);
    Grade.SetColWidth(1, 1000);
    Grade.SetColWidth(2, 4600);
    Grade.SetColWidth(3, 1500);
    Grade.SetColWidth(4, 1900);
    Grade.SetSelection(1, 3, UltimaLinha, 3);
    Grade.SetNumberFormat("#,##0.00000");
    Grade.SetSelection(1, 4, UltimaLinha, 4);
    Grade.SetNumberFormat("#,##0.00");
    Grade.SetSelection(PrimeiraLinha, 3, PrimeiraLinha, 3);
    Grade.SetActiveCell(PrimeiraLinha, 3);
    Formulas();
}

void DistribuicaoLado::Formulas() {
    // Written again after rows move, so that they always cover rows 5 to 999.
    Grade.SetFormulaLocalRC(2, 3, "ARRED(SOMA(C5:C999);2)");
    Grade.SetFormulaLocalRC(2, 4, "ARRED(SOMA(D5:D999);2)");
    Grade.SetFormulaLocalRC(3, 3, "C1-C2");
    Grade.SetFormulaLocalRC(3, 4, "D1-D2");
}

void DistribuicaoLado::AvisaCaixa() {
    if (CaixaAlterada) CaixaAlterada();
}

// The grid never shrinks below row 5, so MaxRow alone cannot tell an empty list from a list of one
// row. GradeVisivel carries that difference, and code that fills or empties the list has to set
// both.
int DistribuicaoLado::NumLinhas() const { return GradeVisivel ? std::max(0, Grade.MaxRow() - 4) : 0; }

std::vector<LinhaDistribuicao> DistribuicaoLado::Linhas() const {
    std::vector<LinhaDistribuicao> v;
    const int n = NumLinhas();
    v.reserve(n);
    for (int r = PrimeiraLinha; r < PrimeiraLinha + n; ++r)
        v.push_back({Grade.TextRC(r, 1), Grade.TextRC(r, 2), Grade.NumberRC(r, 3), Grade.NumberRC(r, 4)});
    return v;
}

void DistribuicaoLado::LimpaLista() {
    Grade.ClearRange(PrimeiraLinha, 1, UltimaLinha + 1, 4, planilha::LimpaValores);
    Grade.SetMaxRow(PrimeiraLinha);
    GradeVisivel = false;
}

// Replaces the whole list. An empty vector leaves the grid at row 5 and hidden, which NumLinhas
// reports as 0.
void DistribuicaoLado::DefineLinhas(const std::vector<LinhaDistribuicao>& linhas) {
    Grade.ClearRange(PrimeiraLinha, 1, UltimaLinha + 1, 4, planilha::LimpaValores);
    int r = 4;
    for (const auto& l : linhas) {
        ++r;
        Grade.SetTextRC(r, 1, l.Centro);
        Grade.SetTextRC(r, 2, l.Descricao);
        Grade.SetNumberRC(r, 3, l.Percentual);
        Grade.SetNumberRC(r, 4, l.Valor);
    }
    Grade.SetMaxRow(std::max(r, PrimeiraLinha));
    GradeVisivel = r > 4;
}

// An empty code or description leaves the cell as it is. Limpar and Distribuir depend on this to
// change shares without losing the centre.
void DistribuicaoLado::EscreveLinha(int linha, double percentual, double valor, const std::string& codigo,
                                    const std::string& descricao) {
    if (!codigo.empty()) Grade.SetTextRC(linha, 1, codigo);
    if (!descricao.empty()) Grade.SetTextRC(linha, 2, descricao);
    Grade.SetNumberRC(linha, 3, percentual);
    Grade.SetNumberRC(linha, 4, valor);
}

// These four read the formula cells of rows 2 and 3, so they depend on Formulas having been
// written for the current rows.
double DistribuicaoLado::SomaPercentual() const { return Grade.NumberRC(2, 3); }
double DistribuicaoLado::SomaValor() const { return Grade.NumberRC(2, 4); }
double DistribuicaoLado::DiferencaPercentual() const { return Grade.NumberRC(3, 3); }
double DistribuicaoLado::DiferencaValor() const { return Grade.NumberRC(3, 4); }

// Prepares the side each time the dialog opens. A confirmed list is kept, a box tagged "Sim" is
// spread in equal parts, a stored split is read again if the account is still the stored one, and
// otherwise the list starts empty.
void DistribuicaoLado::Ativa(Sessao& sessao, const EntradaDistribuicao& entrada) {
    ValorLancamento = entrada.Valor;
    Grade.SetNumberRC(1, 4, entrada.Valor);
    if (Caixa.DistribuicaoConfirmada) {
        // The list stays as confirmed; rows 1 and 3 show the new total and the gap.
    } else if (Caixa.Tag == "Sim") {
        LimpaLista();
        double p = 0, v = 0;
        // The parts are counted over all codes of the box, not only those that get a row. With
        // four codes and 100.00 each part is 25.00; if one has no balance row, three rows show
        // 75.00 and row 3 shows 25.00.
        if (PartesIguais(int(Caixa.Itens.size()), ValorLancamento, p, v)) {
            const long conta = entrada.Codigo[lado_];
            int r = 4;
            for (const auto& codigo : Caixa.Itens) {
                // A code the account lacks leaves its share open on row 3.
                if (!LocalizaSaldoCentro(sessao, 1, conta, codigo, true)) continue;
                std::string descricao;
                if (!DescricaoCentro(sessao, codigo, descricao)) descricao = "Centro indefinido";
                EscreveLinha(++r, p, v, codigo, descricao);
            }
            if (r > 4) {
                Grade.SetMaxRow(r);
                GradeVisivel = true;
            }
        }
    } else if (Caixa.Texto != "Nenhum" && Caixa.Texto != "nenhum" && !Caixa.Texto.empty() &&
               entrada.Codigo[lado_] == entrada.CodigoGravado[lado_]) {
        // The stored split belongs to the stored account only.
        Recuperar(sessao, entrada);
    } else {
        LimpaLista();
    }
    // These come last because Recuperar sets Alterado. A list that was only loaded is not a
    // change, and Ok then leaves the box alone.
    Fechado = false;
    Alterado = false;
}

// False means the text was refused and the row is unchanged. Rows above the list are ignored and
// count as accepted. The value follows the percentage: 12.5 on an entry of 80.00 writes 10.00.
bool DistribuicaoLado::EditaPercentual(int linha, const std::string& texto) {
    if (linha < PrimeiraLinha) return true;
    if (!ValorDigitadoAceito(texto)) return false;
    const double p = R10(ValorDigitado(texto, 10));
    const double v = R2(p * ValorLancamento / 100);
    Grade.SetNumberRC(linha, 3, p);
    Grade.SetNumberRC(linha, 4, v);
    Alterado = true;
    return true;
}

bool DistribuicaoLado::EditaValor(int linha, const std::string& texto) {
    if (linha < PrimeiraLinha) return true;
    if (!ValorDigitadoAceito(texto)) return false;
    const double v = R2(ValorDigitado(texto, 0));
    const double p = PercentualDoValor(v, ValorLancamento);
    Grade.SetNumberRC(linha, 3, p);
    Grade.SetNumberRC(linha, 4, v);
    Alterado = true;
    return true;
}

// Each item is a six-character code followed directly by the description. Items that are too
// short, already listed, picked twice or without a balance row of the account are passed over. New
// rows start with no share, and the return value is the number added.
int DistribuicaoLado::Inserir(Sessao& sessao, long conta, const std::vector<std::string>& itens) {
    int r = GradeVisivel ? Grade.MaxRow() : 4;
    std::set<std::string> listados;  // one look-up per picked item, however long the list
    for (int i = PrimeiraLinha; i <= r; ++i) listados.insert(Grade.TextRC(i, 1));
    std::set<std::string> novos;
    for (const auto& item : itens) {
        if (item.size() < 6) continue;
        const std::string codigo = item.substr(0, 6);
        if (listados.count(codigo)) continue;
        if (!LocalizaSaldoCentro(sessao, 1, conta, codigo, true)) continue;
        ++r;
        Grade.ClearRange(r, 1, r, 4, planilha::LimpaValores);
        EscreveLinha(r, 0, 0, codigo, item.substr(6));
        listados.insert(codigo);
        novos.insert(codigo);
    }
    PrimeiraInserida = 0;
    if (!novos.empty()) {
        GradeVisivel = true;
        Grade.SetMaxRow(r);
        // The sort moves the new rows among the old ones, so the formulas are written again and
        // the first new row is searched for only afterwards. PrimeiraInserida stays 0 when nothing
        // was added.
        Grade.Sort(PrimeiraLinha, 1, r, 4, true, 1);
        Formulas();
        Alterado = true;
        for (int i = PrimeiraLinha; i <= r && !PrimeiraInserida; ++i)
            if (novos.count(Grade.TextRC(i, 1))) PrimeiraInserida = i;
    }
    return static_cast<int>(novos.size());
}

void DistribuicaoLado::Excluir(const std::vector<planilha::Faixa>& faixas) {
    bool vazia = !GradeVisivel;
    // Going from the last range to the first keeps the earlier row numbers valid while rows below
    // them move up, provided the ranges come in ascending order. Each range is clipped to the
    // list, so rows 1 to 4 are not deleted.
    for (auto it = faixas.rbegin(); it != faixas.rend() && !vazia; ++it) {
        const int r1 = std::max(it->r1, PrimeiraLinha);
        const int r2 = std::min(it->r2, Grade.MaxRow());
        if (r1 > r2) continue;
        const int n = r2 - r1 + 1;
        Grade.DeleteRange(r1, 1, r2, 4, planilha::DeslocaVertical);
        // With rows 5 to 8 listed, deleting 6 and 7 leaves MaxRow at 6. When no list row would
        // remain, the loop stops and the list is emptied through LimpaLista.
        if (Grade.MaxRow() - n <= 4)
            vazia = true;
        else
            Grade.SetMaxRow(Grade.MaxRow() - n);
    }
    if (vazia) LimpaLista();
    Formulas();
    Alterado = true;
}

// Zeroes the shares but keeps the centres listed. Rows still at zero when the dialog is confirmed
// are removed by Ok.
void DistribuicaoLado::Limpar(const std::vector<planilha::Faixa>& faixas) {
    if (!GradeVisivel) return;
    for (const auto& f : faixas)
        for (int r = std::max(f.r1, PrimeiraLinha); r <= std::min(f.r2, Grade.MaxRow()); ++r)
            EscreveLinha(r, 0, 0, "", "");
    Alterado = true;
}

// Gives each listed row an equal part and overwrites what was typed. 100.00 over three rows gives
// 33.33 each, and the remaining 0.01 shows on row 3. With no rows nothing changes.
void DistribuicaoLado::Distribuir() {
    const int n = NumLinhas();
    double p = 0, v = 0;
    if (!PartesIguais(n, ValorLancamento, p, v)) return;
    Grade.ClearRange(PrimeiraLinha, 3, UltimaLinha, 4, planilha::LimpaValores);
    for (int r = PrimeiraLinha; r < PrimeiraLinha + n; ++r) EscreveLinha(r, p, v, "", "");
    Alterado = true;
}

// Replaces the list with the centres that have a balance row of the account, all without a share.
// If the account has none it returns false before the list is touched.
bool DistribuicaoLado::Transferir(Sessao& sessao, long conta) {
    if (!LocalizaSaldoCentro(sessao, 1, conta, "", false)) return false;
    std::vector<std::string> codigos;
    auto& t = *sessao.Fonte.TabSaldosCentro;
    for (; !t.Eof(); t.MoveNext()) {
        // The reading goes on from the row the look-up found and ends at the first row of another
        // account, so it relies on the rows of one account being adjacent.
        if (t.Campo(sc::Codigo).ComoLong() != conta) break;
        codigos.push_back(t.Campo(sc::Centro).ComoTexto());
    }
    LimpaLista();
    int r = 4;
    for (const auto& codigo : codigos) {
        std::string descricao;
        if (!DescricaoCentro(sessao, codigo, descricao)) descricao = "*** Indefinido ***";
        EscreveLinha(++r, 0, 0, codigo, descricao);
    }
    if (r > 4) {
        Grade.SetMaxRow(r);
        GradeVisivel = true;
    }
    Alterado = true;
    return true;
}

// Loads the stored split with its amounts as they are, not rescaled. The percentages refer to the
// current value: 30.00 stored against 120.00 now shows 25%, and any gap appears on row 3. Centres
// without a balance row of the account are left out.
void DistribuicaoLado::Recuperar(Sessao& sessao, const EntradaDistribuicao& entrada) {
    LimpaLista();
    const long conta = entrada.Codigo[lado_];
    std::vector<std::pair<std::string, double>> gravadas;
    if (entrada.Registro > 0 && LocalizaCentroLancamento(sessao, 1, entrada.Registro, LetraLado(), "", true)) {
        auto& t = *sessao.Fonte.TabCentrosLancamento;
        for (; !t.Eof(); t.MoveNext()) {
            if (t.Campo(clan::Lancamento).ComoLong() != entrada.Registro || t.Campo(clan::Lado).ComoTexto() != LetraLado()) break;
            gravadas.emplace_back(t.Campo(clan::Centro).ComoTexto(), t.Campo(clan::Valor).ComoDouble());
        }
    }
    int r = 4;
    for (const auto& [codigo, valor] : gravadas) {
        if (!LocalizaSaldoCentro(sessao, 1, conta, codigo, true)) continue;
        std::string descricao;
        if (!DescricaoCentro(sessao, codigo, descricao)) descricao = "Centro indefinido";
        EscreveLinha(++r, ValorLancamento > 0 ? R10(valor / ValorLancamento * 100) : 0, valor, codigo, descricao);
    }
    if (r > 4) {
        Grade.SetMaxRow(r);
        GradeVisivel = true;
    }
    Alterado = true;
}

// Turns the edited list into the box's content. Without a change it returns false and touches
// nothing. Confirming makes the grid the source for the next Ativa and VerificaCentrosFicha;
// clearing the tag "Sim" ends the equal parts.
bool DistribuicaoLado::Ok() {
    if (!Alterado) return false;
    Caixa.Itens.clear();
    if (GradeVisivel) {
        int excluidas = 0;
        const int ultima = Grade.MaxRow();
        // Goes from the bottom up so that a deletion does not move a row past the loop. A row goes
        // only when both percentage and value are zero.
        for (int r = ultima; r >= PrimeiraLinha; --r) {
            if (Zero(Grade.NumberRC(r, 3)) && Zero(Grade.NumberRC(r, 4))) {
                Grade.DeleteRange(r, 1, r, 4, planilha::DeslocaVertical);
                ++excluidas;
            }
        }
        if (ultima - excluidas <= 4) {
            GradeVisivel = false;
        } else {
            Grade.SetMaxRow(ultima - excluidas);
            for (int r = PrimeiraLinha; r <= Grade.MaxRow(); ++r) Caixa.Itens.push_back(Grade.TextRC(r, 1));
        }
        Formulas();
    }
    Caixa.Texto = TextoCaixaCentro(Caixa.Itens, false);
    Caixa.DistribuicaoConfirmada = true;
    Caixa.Tag = "Não";
    Caixa.Cor = Caixa.Itens.empty() ? 255 : 0;
    AvisaCaixa();
    return true;
}

// ---------------------------------------------------------------- the sides of the session

DistribuicaoLado& CentrosFicha::Obtem(int lote, int lado) { return *Compartilhado(lote, lado); }

// Creates the side on first use. A holder of the shared pointer keeps it alive after Libera,
// whereas a reference from Obtem is valid only while some owner remains. After Libera the same
// batch and side start again with a new, empty object.
std::shared_ptr<DistribuicaoLado> CentrosFicha::Compartilhado(int lote, int lado) {
    auto& p = lados_[{lote, lado}];
    if (!p) p = std::make_shared<DistribuicaoLado>(lote, lado);
    return p;
}

bool CentrosFicha::Existe(int lote, int lado) const { return lados_.count({lote, lado}) > 0; }

void CentrosFicha::Libera(int lote) {
    lados_.erase({lote, 1});
    lados_.erase({lote, 2});
}

// The register is created on first use and belongs to the session, so every caller with the same
// session gets the same sides.
CentrosFicha& CentrosFichaDaSessao(Sessao& sessao) {
    if (!sessao.DistribuicoesFicha) sessao.DistribuicoesFicha = std::make_shared<CentrosFicha>();
    return *sessao.DistribuicoesFicha;
}

// ---------------------------------------------------------------- the check

int VerificaCentrosFicha(Sessao& sessao, const EntradaDistribuicao& entrada, int lote, int lado, bool semMensagem) {
    return VerificaCentrosFicha(sessao, entrada, CentrosFichaDaSessao(sessao).Obtem(lote, lado),
                                ConfiguracaoDoUsuario(sessao).Opcoes, semMensagem);
}

// Returns 0 when the split is accepted and otherwise the message or error number. `semMensagem`
// only suppresses the messages; grid and box are rewritten all the same.
int VerificaCentrosFicha(Sessao& sessao, const EntradaDistribuicao& entrada, DistribuicaoLado& dist,
                         const OpcoesFicha& opcoes, bool semMensagem) {
    const int lado = dist.Lado();
    const double T = Arredondado(entrada.Valor, 2);
    // This guards the divisions by the total in CalculaDistribuicao. The rounded value is tested,
    // so 0.004 is refused as well.
    if (!(T > 0)) {
        Mostra(sessao, 1346, semMensagem);
        return 1346;
    }
    try {
        CaixaCentro& caixa = dist.Caixa;
        const long conta = entrada.Codigo[lado];
        dist.ValorLancamento = entrada.Valor;
        dist.Grade.SetNumberRC(1, 4, entrada.Valor);

        OrigemDistribuicao origem;
        std::vector<LinhaDistribuicao> fonte;
        // The origin decides how shares are found: a confirmed box uses the grid's rows, a locked
        // one the stored split, and any other divides the value equally over its codes.
        if (caixa.DistribuicaoConfirmada) {
            origem = OrigemDistribuicao::Grade;
            fonte = dist.Linhas();
            int reais = 0;
            for (const auto& l : fonte)
                if (l.Centro != CentroGeral) ++reais;
            // "00.000" is left out of the count because the calculation can add or drop it without
            // the box being edited.
            if (reais > int(caixa.Itens.size())) {
                // The box and the dialog went out of step: never save what the person did not see.
                if (sessao.Erros) sessao.Erros->RegistraErro(ErroIndiceForaFaixa, "");
                return ErroIndiceForaFaixa;
            }
        } else if (caixa.Locked) {
            if (entrada.Registro > 0 && conta == entrada.CodigoGravado[lado]) {
                origem = OrigemDistribuicao::Gravada;
                const std::string letra = dist.LetraLado();
                if (LocalizaCentroLancamento(sessao, 1, entrada.Registro, letra, "", true)) {
                    auto& t = *sessao.Fonte.TabCentrosLancamento;
                    for (; !t.Eof(); t.MoveNext()) {
                        if (t.Campo(clan::Lancamento).ComoLong() != entrada.Registro || t.Campo(clan::Lado).ComoTexto() != letra) break;
                        fonte.push_back({t.Campo(clan::Centro).ComoTexto(), "", 0, t.Campo(clan::Valor).ComoDouble()});
                    }
                }
            } else {
                // The stored split belongs to another account: the side counts as an empty box.
                origem = OrigemDistribuicao::PartesIguais;
            }
        } else {
            origem = OrigemDistribuicao::PartesIguais;
            for (const auto& codigo : caixa.Itens) fonte.push_back({codigo, "", 0, 0});
        }

        // Every centre that is to receive a share must be registered and have a balance row of
        // the account, or the split would not add up to the value once saved.
        for (auto& l : fonte) {
            // "00.000" is checked later, and only if the result has a row for it. Rows without a
            // share are passed over because the calculation drops them, so an unregistered centre
            // at zero does not block the entry.
            if (l.Centro == CentroGeral) continue;
            if (origem == OrigemDistribuicao::Grade && Zero(l.Percentual) && Zero(l.Valor)) continue;
            if (origem == OrigemDistribuicao::Gravada && Zero(Arredondado(l.Valor, 2))) continue;
            if (!DescricaoCentro(sessao, l.Centro, l.Descricao) ||
                !LocalizaSaldoCentro(sessao, 1, conta, l.Centro, true)) {
                Mostra(sessao, 1129, semMensagem);
                return 1129;
            }
        }

        ResultadoDistribuicao res = CalculaDistribuicao(origem, fonte, T, opcoes);
        // Refused before any rewriting: the list and the box stay as the person left them, and
        // only the entry's value in row 1 has been updated.
        if (!res.Reescrita) {
            Mostra(sessao, res.Codigo, semMensagem);
            return res.Codigo;
        }
        for (auto& l : res.Linhas) {
            if (l.Centro != CentroGeral) continue;
            if (!DescricaoCentro(sessao, l.Centro, l.Descricao)) {
                Mostra(sessao, 1129, semMensagem);
                return 1129;
            }
        }

        // From here a split with code 1335 or 1336 is written too, so the person sees the rows it
        // refers to. The box is marked confirmed, and a repeated check then starts from these grid
        // rows.
        dist.DefineLinhas(res.Linhas);
        // Brings the sums and differences up to date before CaixaAlterada tells the card about the
        // change.
        dist.Grade.Recalc();
        caixa.Itens.clear();
        for (const auto& l : res.Linhas) caixa.Itens.push_back(l.Centro);
        caixa.Texto = TextoCaixaCentro(caixa.Itens, true, "Nenhum");
        caixa.DistribuicaoConfirmada = true;
        caixa.Cor = caixa.Itens.empty() ? 255 : 0;
        if (dist.CaixaAlterada) dist.CaixaAlterada();

        if (res.Codigo != 0) Mostra(sessao, res.Codigo, semMensagem);
        return res.Codigo;
    } catch (const db::ErroBanco& e) {
        if (sessao.Erros) sessao.Erros->RegistraErro(e.numero, e.what());
        // An error without a number is returned as ERRO_GERAL, because 0 would read as an accepted
        // split.
        return e.numero ? e.numero : db::ERRO_GERAL;
    } catch (const std::exception& e) {
        if (sessao.Erros) sessao.Erros->RegistraErro(db::ERRO_GERAL, e.what());
        return db::ERRO_GERAL;
    }
}

}  // namespace ledra
