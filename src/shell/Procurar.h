#pragma once
// The entry search `frmProcurar` ("Procurar"): the rules of the window, kept apart from it so that
// they run headless.
//
// It finds, in the caller's grid, the next row that meets up to five criteria: 1 day, 2 debit
// account ("No. da Con&ta" in the chart editor), 3 credit account, 4 value, 5 document. The caller
// hands over a mask of five characters ("N" disables a criterion), its window id and its grid's
// workbook; each "&Próximo" moves the caller's cursor to the next matching row, going round to the
// top and testing the row it started on last. The criteria live in the session
// (`CriteriosProcura`) and come back at the next opening.
#include <array>
#include <functional>
#include <string>

#include "platform/Sessao.h"

namespace ledra {

namespace planilha {
class Pasta;
}

// The callers the search knows, by window id: 33 to 35 the chart editor, 37 the batch entries
// window, 39 the draft editor, 40 the month's entries; any other id none.
enum class ChamadorProcura { Nenhum, Plano, Lance, Rascunho, Mes };
ChamadorProcura ChamadorProcuraDeId(long idJanela);

// The columns of the caller's grid that the criteria read (0: the caller has none) and the column
// the cursor takes on a hit. In the batch and month windows one cell holds both accounts, the
// debit before `separador` and the credit after it.
struct ColunasProcura {
    int dia = 0, debito = 0, credito = 0, valor = 0, documento = 0, cursor = 4;
    std::string separador;       // empty: separate debit and credit columns, compared whole
    bool prefixoConta = false;   // chart editor: the account number begins with the text
};
ColunasProcura ColunasProcuraDe(ChamadorProcura chamador);

// The date picker as the search asks for it: one date, shown modally, opening on the day serial
// in `IndiceSelecao`, limited to [primeiroDia, ultimoDia] (day serials); it leaves "dd/mm/yyyy"
// in `RetornoSelecao`, or the empty text when nothing was picked.
using SeletorDataProcura = std::function<void(Sessao& sessao, long primeiroDia, long ultimoDia)>;

class Procurar {
public:
    static constexpr int Criterios = 5;
    enum Criterio { Dia = 1, Debite = 2, Credite = 3, Valor = 4, Documento = 5 };

    // Where a criterion sits in the compact layout: its tick box on slot `marca`, its field frame
    // on slot `campo` (0: hidden and disabled). Slots are numbered from 1, ten in all.
    struct Posicao {
        int marca = 0, campo = 0;
    };

    // Opening: the mask (RetornoSelecao), the caller's id (IndiceSelecao) and its grid's workbook
    // (null when the caller has none: "&Próximo" then does nothing). The criteria are copied from
    // the session.
    Procurar(Sessao& sessao, const std::string& mascara, long idJanela, planilha::Pasta* grade);

    ChamadorProcura Chamador() const { return chamador_; }
    // First activation: the stored day brought into the active month, the fields filled, the
    // criteria the mask disables unticked.
    void PrimeiraAtivacao();
    bool Ativando() const { return ativando_; }

    bool Permitido(int n) const;           // the mask allows criterion n
    bool Marcado(int n) const { return criterios_.Marcado.at(size_t(n)); }
    std::string LegendaMarca(int n) const;  // the tick box caption
    std::array<Posicao, Criterios + 1> Disposicao() const;

    const std::string& Campo(int n) const { return campos_.at(size_t(n)); }
    // The person typed in a field.
    void DefineCampo(int n, const std::string& texto) { campos_.at(size_t(n)) = texto; }

    // Ticking or unticking a criterion (ignored while activating, and for a disabled one).
    void Marca(int n, bool marcado);
    // Leaving a field: the typed value checked and shown the way the criterion keeps it. An
    // account's lookup another station's save keeps out (db::LeituraRecusada) reaches the caller,
    // the field as typed.
    void SaiCampo(int n);
    // The picker buttons: the date picker for the day, the account picker for the accounts.
    void EscolheDia(const SeletorDataProcura& seletor);
    void EscolheConta(int n);

    // "&Próximo": true when the caller's cursor moved to a matching row.
    bool Proximo();
    // Whether row `linha` of the caller's grid meets every active criterion.
    bool LinhaAtende(int linha) const;

    // Closing: the criteria go back to the session.
    void Fecha();
    const RegistroCriteriosProcura& CriteriosAtuais() const { return criterios_; }

private:
    bool Ativo(int n) const;
    void MostraDia();

    Sessao& sessao_;
    std::string mascara_;
    ChamadorProcura chamador_ = ChamadorProcura::Nenhum;
    ColunasProcura colunas_;
    planilha::Pasta* grade_ = nullptr;
    RegistroCriteriosProcura criterios_;
    std::array<std::string, Criterios + 1> campos_{};
    bool ativando_ = true;
};

}  // namespace ledra
