#pragma once
// The opening balances of the nine account groups of the active company ("Saldos Iniciais dos
// Grupos Principais") and whether the asset and liability groups agree. Read only: nothing is
// written.
//
// Each group g (1 to 9) shows its top account, the account whose number is the digit alone: its
// description and opening balance, or "(inexistente)" and 0 when the chart has none. The asset
// and liability groups are the first two characters of `Fontes.Grupos`; their rows are
// highlighted and their balances, rounded to 2 decimals, compared (a character that is no digit
// counts as group 0: no row, balance 0). A group whose top account is declared asset, liability
// or equity (SPED 01, 02 or 03: equity kept as a group of its own) is highlighted too and its
// balance added to the asset group's (01) or the liability group's (02, 03).
#include <array>
#include <string>

namespace ledra {

class Sessao;

inline constexpr const char* kGrupoInexistente = "(inexistente)";

enum class AvisoGrupos {
    Nenhum,             // the two balances add up to 0 (both 0 included): no line
    ExecutarSomatoria,  // the sums are pending: "ATENÇÃO:" "Executar somatória"
    Iguais,             // blue "OK:" with "="
    Diferentes,         // red "ATENÇÃO:" with the not-equal sign
};

struct LinhaGrupo {
    int grupo = 0;
    std::string descricao;  // as stored (its leading blanks included)
    double saldo = 0;
    bool destacada = false;  // the asset or the liability group, or one set beside them
};

struct ResumoGrupos {
    std::array<LinhaGrupo, 9> linhas{};  // groups 1 to 9
    int grupoAtivo = 0, grupoPassivo = 0;
    // the asset and the liability group's in the order of the two groups, rounded to 2 decimals
    double comparado1 = 0, comparado2 = 0;
    AvisoGrupos aviso = AvisoGrupos::Nenhum;
};

// The line under the grid for two compared balances (already rounded) and the pending flag.
AvisoGrupos AvisoDosGrupos(double comparado1, double comparado2, bool somatoriaPendente);

// Reads the groups of the active company from its Fontes row and its chart. A failing step is
// passed over (its values stay as they were), as the window's loading does; a read another
// station's save keeps out (db::LeituraRecusada) reaches the caller instead, which tells it and
// shows no summary.
ResumoGrupos LeResumoGrupos(Sessao& sessao);

}  // namespace ledra
