#pragma once
// The engine of the entry card: one journal entry of a batch on a card, loaded from the journal,
// typed field by field, completed from a standard entry, checked rule by rule and saved with its
// cost-centre split and its posting in one transaction.
//
// The card window (entries/ui/LanFicha) only shows this object and turns its events into calls;
// every rule of the card that can be told without a window lives here. The split of each side
// (the dialog's grid and the card's centre box) is the session's DistribuicaoLado of the card's
// batch and side (entries/Distribuicao.h); the options and kept fields are the user's one
// settings object (entries/ConfiguracaoUsuario.h).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entries/ConfiguracaoUsuario.h"
#include "entries/DadosFicha.h"
#include "entries/Distribuicao.h"
#include "platform/db/Valor.h"

namespace ledra {

class Sessao;

// A batch grid holds at most this many lines; the insertion card stops there (message 92).
inline constexpr long LimiteLinhasLote = 16300;
inline constexpr const char* TextoLimiteLinhasLote = "16.300";

// Messages of the card that have no number of their own elsewhere.
// The stored entry was changed by another window after the card loaded it: overwrite it?
inline constexpr int MsgFichaAlteradaFora = 5050;
// The stored entry was posted or marked after the card loaded it: nothing saved, card reloaded.
inline constexpr int MsgFichaBloqueadaFora = 5051;
// The card holds changes not saved and is about to show another entry: save them first?
inline constexpr int MsgFichaDescartar = 5052;
// The posting of the entry failed: nothing was saved.
inline constexpr int MsgFichaPostagemFalhou = 5053;
// The card holds changes not saved and is about to close: save them first, drop them, or stay?
inline constexpr int MsgFichaFechar = 5590;
// Saving the entry failed (database error): nothing was saved.
inline constexpr int MsgFichaGravacaoFalhou = 5054;
// Another station is writing to the company: the entry was not saved, the card keeps it; confirm
// again.
inline constexpr int MsgFichaOutraEstacaoGravando = 5680;
// The batch's cover was marked for deletion after the card read it: the new entry was not saved,
// the card keeps it.
inline constexpr int MsgFichaCapaMarcada = 5777;

// The card's input fields, numbered as PrimeiroCampoFicha numbers them (1 to 11); the others
// follow. The check tells by one of them where the focus goes.
enum class CampoFicha {
    Nenhum = 0,
    Dia = 1,
    Documento = 2,
    Valor = 3,
    Reduzido1 = 4,
    Conta1 = 5,
    Historico1 = 6,
    Historico2 = 7,
    Reduzido2 = 8,
    Conta2 = 9,
    Historico3 = 10,
    Historico4 = 11,
    Centro1 = 12,
    Centro2 = 13,
    Padrao = 14,
};
inline CampoFicha CampoReduzido(int lado) { return lado == 1 ? CampoFicha::Reduzido1 : CampoFicha::Reduzido2; }
inline CampoFicha CampoConta(int lado) { return lado == 1 ? CampoFicha::Conta1 : CampoFicha::Conta2; }
inline CampoFicha CampoHistorico(int linha) { return static_cast<CampoFicha>(linha <= 2 ? 5 + linha : 7 + linha); }

// How many characters, from its start, a field selects as the person enters it: 2 of the day, 7
// of the document, 20 of the value, 5 of a reduced code, 20 of an account, 50 of a history line
// (its whole length: what is typed then replaces the whole line); 0 for the other fields.
int SelecionadosAoEntrar(CampoFicha campo);

// A card field as the person sees it: its text, the caret and the selection (in characters; no
// selection: `Selecionados` 0), and the text it had when the person entered it, which its leave
// compares with.
struct CampoNaTela {
    std::string Texto;
    int Cursor = 0;
    int InicioSelecao = 0;
    int Selecionados = 0;
    std::string Lembrado;
    bool operator==(const CampoNaTela&) const = default;
};

// How the field a box or a picker was opened from is given back as it closes. The person did not
// leave the field to enter it again: only a pick, or a picker that sends them to another field,
// enters it.
enum class VoltaDaCaixa {
    // Answered without a pick, the field's leave not run (F3 in it; a "..." button, which takes no
    // focus): as it was, its remembered text the one taken as the person entered it, so that its
    // leave afterwards checks and stores what was typed.
    ComoEstava,
    // The field was left for the box (its leave ran first): its text as the leave left it, the
    // caret at its end (where it was, when the leave left the text as typed), nothing selected,
    // remembered as stored.
    Deixado,
    // A pick put its text there, or the picker sends the person to this field: entered, with the
    // selection of the entry table.
    Entrado,
    // The leave refused the text: all of it selected for retyping, remembered as when entered.
    Recusado,
};

// The field `campo` given back the way `volta` says: `antes` as it was when the box was asked for
// (before any leave ran), `texto` what it holds now.
CampoNaTela CampoDeVolta(CampoFicha campo, VoltaDaCaixa volta, const CampoNaTela& antes, const std::string& texto);

// The description label of a side: a stored entry shows a marked account as "*** CONTA MARCADA ***",
// a typed or picked one as "*** CONTA RESERVADA ***", a standard entry the plain description.
enum class RotuloConta { Gravado, Digitado, Padrao };
std::string RotuloDescricao(const DadosFicha& d, int lado, RotuloConta origem);

// "Ficha de Lançamento: 000042 - [Lote 007]" (insertion: "NOVA" in place of the number).
std::string TituloFicha(long registro, int lote, bool insercao);
// An amount as the card shows it: "#,##0.00".
std::string FormataValorFicha(double valor);
// A day as the card shows it: two digits.
std::string FormataDiaFicha(int dia);

// What the save did.
enum class ResultadoConfirmacao {
    Gravado,      // entry, split and posting stored
    Recusado,     // a rule of the check failed (its message shown, focus in `foco`)
    Recarregado,  // the stored entry was posted or marked meanwhile: card reloaded, nothing written
    Cancelado,    // the person chose not to overwrite the stored entry changed meanwhile
    Falhou,       // the write or the posting failed: nothing stays (message shown)
};

// Enter in a side's centre box.
enum class AcaoCentro {
    Avanca,    // the focus moves on (locked box, empty text, the box's own texts)
    Proximo,   // a code was taken (or was already listed): the box reads "Próximo", selected
    Recusado,  // the code is not registered or the account has no balance row for it (1129)
};

// The state of one marker beside a card field (1 to 11). Whether the field is kept is the user's
// settings (ConfiguracaoUsuario::Fixo); here its shown and live states.
struct EstadoMarca {
    bool Visivel = true;
    bool Ativo = true;
};

class Ficha {
public:
    // The card of batch `lote`; `insercao`: the modal insertion card, else the companion card.
    Ficha(Sessao& sessao, int lote, bool insercao);

    Sessao& S;
    const int Lote;
    const bool ModoInsercao;

    DadosFicha Dados;
    bool Alterado = false;
    // The side check boxes "&1. Debitar:" and "&2. Creditar:" (1 and 2).
    std::array<bool, 3> LadoMarcado{false, true, true};
    // The description label of each side, as last written.
    std::array<std::string, 3> Rotulo{};
    std::string Titulo;
    // The batch cover's day, for the new entries of an insertion card.
    std::string DiaPadrao = "01";
    // Insertion card: the batch grid's line count, for the limit.
    long LinhasLote = 0;
    // The accounts of the stored entry as loaded (0 for a new entry): the stored split is a source
    // of a side only while its account is the stored one.
    std::array<long, 3> CodigoGravado{};
    // Markers 1 to 11.
    std::array<EstadoMarca, 12> Marcas{};
    // The last eight standard-entry codes used, the latest first ("000" texts).
    std::vector<std::string> PadroesRecentes;

    DistribuicaoLado& Distribuicao(int lado);
    CaixaCentro& Caixa(int lado) { return Distribuicao(lado).Caixa; }
    ConfiguracaoUsuario& Configuracao();
    const OpcoesFicha& Opcoes();
    // What the split check and the split dialog read of this card.
    EntradaDistribuicao Entrada() const;

    // ---- loading and showing a stored entry
    // First activation: the cover's kind (empty or missing cover: "S") and day, month and batch
    // into the record, both side boxes ticked. The save of a new entry finds that cover again
    // inside its transaction: one removed since (1118) or marked for deletion since (5777)
    // refuses the save, the card kept. A look at the cover another station's save keeps out
    // (db::LeituraRecusada) reaches the caller: the batch's kind is then not known.
    void PrimeiraAtivacao();
    // CarregaLoteFicha: the entry `registro` (0 or missing: an empty entry, day 1).
    void CarregaLoteFicha(long registro);
    // MostraLancamentoFicha: labels, centre boxes from the stored split, side boxes from the
    // side code, caption.
    void MostraLancamentoFicha();
    // The field lock: fields can be changed only in edit mode, on an entry neither posted nor
    // marked.
    bool Editavel(bool modoEdicao) const;
    // VerificaCentro: whether a side's centre box, label and split button are enabled. An insertion
    // card also sets the side's centre marker; a companion card needs its side panel enabled.
    bool VerificaCentro(int lado, bool painelHabilitado = true);

    // ---- fields (leaving a field whose text changed)
    // The day: the field's new text ("5" -> "05"); `Alterado` when it differs from `lembrado`.
    std::string SaiDia(const std::string& texto, const std::string& lembrado);
    std::string SaiDocumento(const std::string& texto, const std::string& lembrado);
    std::string SaiValor(const std::string& texto, const std::string& lembrado);
    // ValidaContaFicha: kind 1 the account number, 2 the reduced code. False (1704/1705 shown):
    // nothing changed, the field takes back its former text.
    bool ValidaContaFicha(int lado, int tipo, const std::string& texto);
    // The account picker chose `codigo` (internal code): the side takes it unless it already holds it.
    bool ContaEscolhida(int lado, long codigo);
    // ValidaHistoricoFicha: "=" copies the side's label; a standard-history code (1 to 999, at
    // most three characters) becomes its text, through `expande` when it has blanks ("@", "#");
    // `expande` gets the history text and answers the filled text ("" for Esc). False only for a
    // code that has no history. `texto` is the line's text on return.
    bool ValidaHistoricoFicha(int linha, std::string& texto,
                              const std::function<std::string(const std::string&)>& expande);
    // Leaving history line n with the text `texto` (remembered text `lembrado`): the check, the
    // text case, the record, and the copy to the other side. Answers the texts of the four lines.
    void SaiHistorico(int linha, const std::string& texto, const std::string& lembrado,
                      const std::function<std::string(const std::string&)>& expande);
    // A side check box changed: a line always keeps one side.
    void MarcaLado(int lado, bool marcado);
    // Enter in a side's centre box holding `texto`.
    AcaoCentro EnterCentro(int lado, const std::string& texto);
    // Enter in the "&Buscar:" box: the code (1 to 999) applied. False: no code (the focus moves on
    // as with Tab) or no such standard entry (the box reads "000" again).
    bool EnterPadrao(const std::string& texto, bool& semCodigo);
    // A marker click: true when the marker's kept state changed (its field takes the focus anyway).
    bool ClicaMarca(int n);

    // ---- leaving the entry shown, the text case
    // The batch cursor moved to another entry: a companion card holding changes not saved asks 5052
    // (save them first?). Yes: save before the other entry is shown; No: the changes are dropped.
    // An insertion card, or a card without changes, asks nothing (no).
    bool SalvarAntesDeTrocar();
    // The card is about to close, by anything but its own "Cancelar" (and Esc): a companion card
    // holding changes not saved, or an insertion card whose new entry differs from what the card
    // showed when it was put on it (DifereDoNovo), asks 5590 and answers RespostaSim (save first),
    // RespostaNao (drop them) or RespostaCancelar (the card stays); nothing to ask answers
    // RespostaNao.
    int PerguntaAoFechar();
    // Insertion card: a field of the new entry differs from what the card showed when the entry
    // was put on it by NovoLancamentoFicha. The amount it proposed, the kept fields it carried and
    // the cover's day are what it showed, so they alone are no change.
    bool DifereDoNovo();
    // Ctrl + keypad plus in the document box or a history line: the next case of the cycle (1 to 5,
    // then 1 again, the kinds of ConverteCaixa) applied to `texto`, stored as the field's text, the
    // card changed. Leaving the document or a history line starts the cycle again. Nullopt, and
    // nothing changed, for any other field.
    std::optional<std::string> AlternaCaixa(CampoFicha campo, const std::string& texto);

    // ---- standard entry
    // AplicaLancamentoPadrao: false (1244 shown) when there is no standard entry `codigo`.
    bool AplicaLancamentoPadrao(long codigo, bool semMensagem = true);

    // ---- check and save
    // ValidaLancamentoFicha: 0 when the entry may be saved; otherwise the number of the message
    // shown (the split check's own included) and the field that takes the focus.
    int ValidaLancamentoFicha(CampoFicha& foco);
    // ConfirmaFicha: the check, then the entry, its split rows and its posting in one transaction.
    // Inside the transaction the stored entry is found again: when another station posted,
    // marked, deleted or changed it since the check read it (the save waited for that station's
    // write), the write is undone and the confirmation starts again from its first check, with no
    // transaction open (5051 and the entry reloaded, 1147, or 5050 asked). Any failure inside
    // undoes the transaction; a failure other than a database error then goes on to the caller.
    ResultadoConfirmacao ConfirmaFicha(CampoFicha& foco);
    // For the tests: called inside the save's transaction right after the entry's row is written.
    std::function<void()> AposGravarLancamento;

    // ---- options, kept fields, the next new entry
    void AplicaOpcoesFicha();
    void NovoLancamentoFicha();
    // Stores the kept fields and splits and saves the user's file (false when it cannot be written).
    bool GravaCamposFixos();

private:
    // What an insertion card shows of its entry, as compared for the close question.
    struct RetratoFicha {
        int Dia = 0;
        std::string Documento, DebCred;
        double Valor = 0;
        bool ValorInvalido = false;
        std::array<long, 3> Codigo{};
        std::array<std::string, 5> Historico{};
        std::array<bool, 3> LadoMarcado{};
        std::array<std::string, 3> TextoCentro{};
        std::array<bool, 3> CentrosConfirmados{};
        std::array<std::vector<LinhaDistribuicao>, 3> Centros{};
        bool operator==(const RetratoFicha&) const = default;
    };
    RetratoFicha Retrato();
    std::optional<RetratoFicha> novo_;  // the new entry as NovoLancamentoFicha put it on the card
    void LimpaLado(int lado);
    void PreencheLado(int lado);  // from the current row of TabPlano
    void ResetCaixa(int lado);
    int cicloCaixa_ = 0;  // the last case of the Ctrl + keypad plus cycle, 0 when none
    bool ContaDaGrade(int lado, long& codigo);
    // One pass of ConfirmaFicha: nullopt when the stored entry changed while the save waited for
    // the company (the write undone: the confirmation starts again).
    std::optional<ResultadoConfirmacao> ConfirmaUmaVez(CampoFicha& foco);
    std::vector<db::Valor> gravado_;  // the stored entry's fields as loaded (for the save)
    bool capaLida_ = false;     // PrimeiraAtivacao found the batch's cover
    bool capaMarcada_ = false;  // and it was marked for deletion then
    void LembraGravado();
    bool GravadoMudou();
};

// PrimeiroCampoFicha: the first field of the next entry to type, 1 to 11, or 0.
int PrimeiroCampoFicha(const ConfiguracaoUsuario& configuracao);

// The code typed into a centre box ("01001" -> "01.001", "1" -> "01.000", "2001" -> "20.001");
// empty without digits.
std::string CodigoCentroDigitado(const std::string& texto);
// The box's own texts, with which Enter moves on: empty, within "Próximo Nenhum Centro", a count
// followed by " Centros" or " centros", or a code already listed.
bool TextoProprioCaixa(const std::string& texto, const CaixaCentro& caixa);

}  // namespace ledra
