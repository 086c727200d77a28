#pragma once
// The nature indicators of the accounts that the electronic tax files ask for: one digit per
// account, in Plano's NaturezaSRP (mode 1, MPS/SRP) or NaturezaSped (mode 2, SPED). Loading proposes
// an indicator for a stored 0 when it has one (IndicadorProposto); typed indicators are whole numbers 0 to 9;
// storing writes only the accounts whose stored value differs (a Null stored value counts as
// different), in one transaction.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CamposTabelas.h"

namespace ledra {

class Sessao;
namespace planilha {
struct SelecaoPlanilha;
}

struct LinhaNatureza {
    std::string natureza, conta, descricao, reduzido, tipo;
    long codigo = 0;
    std::optional<int> indicador;  // what column 4 shows; none: the stored value is Null
};

// The line above the natures' list: the register's revenue or expense group holds a root (%2 its
// number, %3 its title) that the chart titles or declares as equity. %1 names the box of
// Configuração > Diretivas e restrições to mend ("caixa \"RECEITAS: Grupo nº\""), or both result
// boxes when both must move ("caixas \"RECEITAS: Grupo nº\" e \"DESPESAS: Grupo nº\"").
inline constexpr int kMensagemGruposDivergem = 5780;

class IndicadoresNatureza {
public:
    // `modo` 1 or 2 (anything else is taken as 1).
    IndicadoresNatureza(Sessao& sessao, int modo);

    int Modo() const { return modo_; }
    int Campo() const { return modo_ == 2 ? db::campos::Plano::NaturezaSped : db::campos::Plano::NaturezaSRP; }
    // "Indicador de natureza - [ MPS/SRP 58-2005 ]" or "Indicador de natureza - [ IN 787/2007]".
    std::string Legenda() const;

    // Every account of the chart in account order, marked ones included. Sets the changed flag
    // when a stored 0 got a proposal, and the Null flag when an indicator is Null.
    std::vector<LinhaNatureza> Carrega();
    // The line above the list when a group the company's register calls revenue or expense has
    // a root the chart titles or declares as equity (message kMensagemGruposDivergem, one per such
    // group): nothing is proposed in that group. The line names both result boxes when the box's
    // way out is the other box's digit: the chart's first group outside the register's asset and
    // liability groups whose root is no equity and has the box's nature (revenue credit, expense
    // debit) is what the other box holds, and the digits' swap would move the equity's digit
    // there. Empty otherwise.
    const std::string& AvisoGrupos() const { return aviso_; }
    bool Alterado() const { return alterado_; }
    bool TemNulo() const { return nulo_; }
    // A typed indicator accepted: a change of the person's own.
    void MarcaAlterado() { alterado_ = digitado_ = true; }
    // Leaving asks message 98 only with full access and an indicator typed and not stored: the
    // proposals of the load alone are no typing to lose.
    bool PerguntaAoSair(int nivelAcesso) const { return digitado_ && nivelAcesso == 1; }

    // What a proposal reads of an account.
    struct ContaProposta {
        std::string_view conta;
        std::string_view natureza;          // "D" or "C"
        std::optional<double> naturezaSped;  // the stored SPED indicator; none when Null
        // is, or lies under, an account declared SPED 3 or, in the liability group below its root
        // or outside the four groups, titled as equity (DescrevePatrimonioLiquido)
        bool patrimonio = false;
        bool patrimonioNoPlano = false;  // the chart holds such an account somewhere
    };

    // The indicator proposed for an account whose stored indicator is 0, from what the chart says
    // of it and the company's group digits (Fontes.Grupos: asset, liability, revenue, expense);
    // 0 is no proposal (the stored 0 stays, for the person to type).
    // MPS/SRP mode (1) first takes the account's SPED indicator when that is 1, 2 or 3, in any
    // group: what the company declared there comes before any guess.
    // In both modes an account of the asset group gets 1 and one of the liability group 3 when it
    // is equity (`patrimonio`), else 2; but when the chart says nowhere where its equity is, only
    // the liability group's root gets 2 and the accounts below it nothing, so that no equity is
    // proposed as liability and the file's check names each account left.
    // The result groups: in the SPED mode 4; in the MPS/SRP mode 5 in the revenue group for an
    // account of credit nature and 4 in the expense group for one of debit nature, and nothing for
    // a result account of the other nature (a revenue deduction, an expense of a result group kept
    // as the revenue group): the file's check asks for it by name.
    // Outside the four groups: 3 for equity, else nothing.
    // An account whose number does not start with a digit gets 0 in both modes.
    static int IndicadorProposto(int modo, const ContaProposta& conta, std::string_view grupos);
    // The description begins, after any leading digits, dots, dashes and blanks, with "patrimônio
    // líquido" or "patrimônio social", accents, case and blanks aside; the words inside another
    // name ("Juros sobre o patrimônio líquido") do not read as equity.
    static bool DescrevePatrimonioLiquido(std::string_view descricao);

    // The legend of the codes of the mode, in the order shown (headings and codes, at their height
    // in the legend's pixels); the MPS/SRP one lists only the codes its file takes.
    struct LinhaLegenda {
        int y;
        const char* texto;
        bool titulo;
    };
    std::vector<LinhaLegenda> LinhasLegenda() const;

    // The indicator a typed text gives: the number at its start (blanks passed over, a sign and
    // a decimal point allowed; 0 without one) rounded to a whole number, halves to the even
    // neighbour; nothing when below 0 or above 9.
    static std::optional<int> IndicadorDigitado(std::string_view texto);

    // The other rows a typed indicator goes to, besides the edited cell: every row of every selected
    // range when the first range spans more than one row; none when it is a single row (even with
    // further ranges). Rows outside 1 to `linhas` are left out; a row in two ranges comes twice.
    static std::vector<int> LinhasDoIndicador(const planilha::SelecaoPlanilha& selecao, int linhas);

    // Stores the shown indicators (internal code, value; no value leaves the account alone).
    // A failure is reported, rolls back and keeps the changed flag (false).
    bool Grava(const std::vector<std::pair<long, std::optional<int>>>& linhas);

private:
    std::string TextoAvisoGrupos(const std::string& caixa, const std::string& conta, const std::string& titulo) const;

    Sessao& s_;
    std::string aviso_;
    int modo_;
    bool alterado_ = false;
    bool digitado_ = false;
    bool nulo_ = false;
};

}  // namespace ledra
