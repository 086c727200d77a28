#pragma once
// The account-number masks of the nine groups (Fontes fields 1 to 9): the rule that turns any
// typed text into a mask, the check that a new mask still fits every account of its group, and
// the storing of the nine masks.
//
// A changed mask is refused while an existing account of the group would not fit it: every
// level of the account's number must have the length of the mask's level at the same place, and
// the account must keep its type by the length rule (analytic exactly when its number is as long
// as the mask). Accounts are never renumbered here, so a mask that the chart contradicts would
// make the insertion propose numbers of another shape and the summing find no parents.
//
// For that reason a mask cannot gain levels once analytic accounts are keyed with it: a mask of
// fewer levels than the digital bookkeeping file needs is asked about before it is taken.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// The mask a typed text becomes (never fails): trimmed, "#." in place of its first two
// characters, at most 18 characters, every other character "#" unless it is ".", no empty level,
// no "." at the end; shorter than 3 characters gives the default "#.#.#.##.####".
std::string RegraMascara(std::string_view digitado);

// The default mask of a group.
inline constexpr std::string_view kMascaraPadrao = "#.#.#.##.####";

// Why the account `conta` of type `tipo` ("A" or "S") does not fit `mascara`, in words for the
// person (more levels than the mask, the digits of a level that differ from the mask's, or the
// type that the length would change); empty when it fits.
std::string MotivoContaForaDaMascara(std::string_view conta, std::string_view tipo, std::string_view mascara);
// Whether the account fits `mascara` as said above.
bool ContaCabeNaMascara(std::string_view conta, std::string_view tipo, std::string_view mascara);

// The first account (chart order) of group `grupo` (1 to 9) of the session's chart that does not
// fit `mascara`, with the reason; nothing when all fit (or the chart is not open).
struct ContaForaDaMascara {
    std::string conta, motivo;
};
std::optional<ContaForaDaMascara> PrimeiraContaForaDaMascara(Sessao& sessao, int grupo, std::string_view mascara);

// Message shown when a mask is refused, with the mask, the first account that does not fit and
// the reason.
inline constexpr int kMensagemMascaraRecusada = 5090;

// The number of levels of a mask (or an account number): its "." plus one.
int NiveisMascara(std::string_view mascara);

// Whether the digital bookkeeping file's level rule (core/NiveisEcd.h) reaches the accounts of
// group `grupo` (1 to 9): the group holds an account of the asset, liability or equity natures;
// when no account of the group has a SPED nature yet (a new chart), the group is the company's
// asset or liability group (Fontes.Grupos), where the equity accounts go as well.
bool GrupoComNiveisMinimosEcd(Sessao& sessao, int grupo);

// The question before a mask of fewer levels than the file needs is given to such a group:
// the mask, its levels and the group.
inline constexpr int kMensagemMascaraCurtaEcd = 5450;

// The window's state over the active company's masks.
class MascarasGrupos {
public:
    explicit MascarasGrupos(Sessao& sessao);

    // Positions Fontes on the active company (created with its defaults when missing) and reads
    // the nine masks; clears the changed flag. A look another station's save keeps out
    // (db::LeituraRecusada) reaches the caller, the masks held before kept.
    void Carrega();
    const std::array<std::string, 9>& Mascaras() const { return mascaras_; }

    // The end of a cell edit on the row of group `grupo` (1 to 9): `texto` comes back as the mask
    // the cell keeps. Answers false when the mask is refused (message 5090 shown, `texto` is the
    // group's mask as it was), or when a changed mask of fewer than 4 levels for a group the
    // file's level rule reaches is answered No to question 5450 (the mask as it was); true sets
    // the changed flag (also when nothing changed).
    bool TerminaEdicao(int grupo, std::string& texto);

    bool Alterado() const { return alterado_; }

    // Writes the nine masks when changed. A failure (no company row, a database error) is
    // reported and answers false, keeping the changed flag; true otherwise.
    bool Grava();

private:
    Sessao& s_;
    std::array<std::string, 9> mascaras_;
    bool alterado_ = false;
};

}  // namespace ledra
