#pragma once
// The report parameters dialog `prnOpcionais` headless: which frames, pages and options a report
// offers, the fields filled from Sessao::ParametrosRelatorio, the rules when a field is left, the
// answers of the pickers, the option tree, and GravaParametros, which validates the entries and
// writes the record. The Qt dialog (reports/ui/prnOpcionais.h) shows this state and forwards the
// person's input.
//
// GravaParametros works on a copy and writes the record only when every check passed, so that a
// refused execution leaves the record (which the code expander reads for any header printed
// later) as it was. The dates are stored completed ("0503" -> "05/03/2024").
#include <array>
#include <string>
#include <vector>

#include "platform/ParametrosRelatorio.h"

namespace ledra {

class Sessao;

// Field indexes of the dialog (txtDados).
enum CampoOpcionais : int {
    CampoLista = 1, CampoContaInicial = 2, CampoContaFinal = 3, CampoDataInicial = 4, CampoDataFinal = 5,
    CampoPagina = 6, CampoResultado = 8, CampoAcumulado = 9, CampoArquivo = 12, CampoListaSelecao = 13,
    CampoSelecaoInicial = 14, CampoSelecaoFinal = 15
};

// One node of the option tree.
struct NoOpcao {
    int opcao = 0;            // 1..50
    std::string chave;        // "Opcao" + two digits
    std::string texto;        // running number "00", ". ", the option's caption (message 12000 + n)
    bool ligada = false;
    bool vermelha = false;    // shown in red (an exclusive option switched off)
};

// The options a report (and, for 100, 152 and 159, its mode) offers.
std::vector<int> OpcoesOferecidas(int relatorio, int modo, double valorRetorno);

class DialogoOpcionais {
public:
    explicit DialogoOpcionais(Sessao& sessao);

    // The set-up of the first activation: resets the state, applies the report's row, builds the
    // option tree and finishes the month mode. A read of the chart or of the company another
    // station's save keeps out (db::LeituraRecusada) reaches the caller, which tells it and does
    // not show the dialog: no group is shown missing or unticked for a read that failed.
    void Configura();

    // ---- what the dialog shows
    std::string Titulo;  // "Parâmetros para impressão" (exportação 159, importação 100)
    bool Periodo = false, Pagina = false, Contas = false, Grupos = false, Graus = false, SaldoAntes = false,
         Selecao = false, Arquivo = false, Formato = false, Resultado = false, Acumulado = false;
    bool SoContasMarcadas = false;  // 115: only "Contas marcadas" in the accounts frame
    bool GruposSoExibe = false;     // 117: the groups ticked by the company, display only
    bool AbaBase = true, AbaOpcoes = true, AbaInformacoes = true;  // visible tabs
    int AbaSelecionada = 1;
    std::string TituloSelecao;      // "Seleção de Lotes" or "Seleção de Centros"
    bool PeriodoEmMeses = false;
    std::array<std::string, 3> DatasPeriodo{};  // 1, 2 in month mode
    bool SelecaoDeLotes = false, SelecaoDeCentros = false;
    std::array<std::string, 21> Campos{};       // txtDados by index
    std::array<std::string, 20> CamposGrau{};   // txtGrau 1..9 first, 11..19 last level
    std::array<bool, 10> GrupoMarcado{}, GrupoHabilitado{}, SaldoAntesMarcado{}, SaldoAntesHabilitado{};
    int ModoContas = 1;   // the pressed account-selection button (frmContas.Tag)
    int ModoSelecao = 1;  // the pressed batch/centre button (frmSelecao.Tag)
    int Formatacao = 0, Separador = 0;
    std::vector<NoOpcao> Opcoes;

    // ---- the person's input
    // Leaving field `indice` whose text was `anterior` when it got the focus: the text it shows.
    // A month, date or first page typed wrong is answered with its message (215 for a month or
    // a date, 85 for a page), the field shows its previous text and CampoRecusado names it.
    std::string SaiCampo(int indice, const std::string& texto, const std::string& anterior);
    // The field the last refusal named (SaiCampo or GravaParametros), 0 when none: the window
    // leaves the focus there.
    int CampoRecusado = 0;
    // Leaving level field `indice` (1..9, 11..19): the value or the previous text.
    std::string SaiGrau(int indice, const std::string& texto, const std::string& anterior);
    void EscolheModoContas(int modo);
    void EscolheModoSelecao(int modo);
    void MarcaGrupo(int grupo, bool marcado);
    // Toggles the option at position `no` of the tree (29/46/47 exclusive for 100 in mode 3).
    void AlternaOpcao(size_t no);
    // The date picker's answer for field 4, 5 or 9 (10 or 20 characters, empty when cancelled).
    void RespostaData(int indice, const std::string& resposta);
    // The starting serial for the date picker from the text a date field shows (the first of the
    // active month when it reads as no date).
    long SerialInicialData(const std::string& texto) const;
    // The account picker's answer for field 2, 3 or 8: the number of the first pick and the
    // picked rows (fixed-position texts); the field filled last.
    int RespostaContas(int indice, const std::string& retorno, const std::vector<std::string>& itens);
    // The batch or centre picker's answer for field 14 or 15.
    int RespostaSelecao(int indice, const std::vector<std::string>& itens);

    // ---- execution
    // Validates and writes the record; false leaves the record as it was (a message was shown,
    // or none for an empty or invalid date). A refusal that concerns one field (a date outside the
    // year, an end before its start, a list file missing, a range reversed or with a blank end)
    // names it in CampoRecusado.
    bool GravaParametros();

private:
    // A refusal of field `campo`: CampoRecusado names it, the message (0: none) says why. False.
    bool Recusa(int campo, int mensagem = 0, const std::string& texto = "");

    Sessao& s_;
    ParametrosRelatorio& p_;
    void HabilitaPeriodo(bool b);
    void HabilitaPagina(bool b);
    void HabilitaContas(bool b);
    void HabilitaGrupos(bool b);
    void HabilitaGraus(bool b);
    void HabilitaSaldoAntes(bool b);
    void HabilitaLotes(bool b);
    void HabilitaCentros(bool b);
    void HabilitaFormato(bool b);
    void HabilitaResultado(bool b);
    void HabilitaAcumulado(bool b);
    void MontaOpcoes();
    std::string NomeMesDe(const std::string& data) const;
    std::string Mes(const std::string& texto) const;  // month mode: "01/MM/YYYY" or ""
    bool carregando_ = false;
};

// Field rules usable on their own.
// A typed cost-centre code: "01005" and "01.005" -> "01.005", "1005" -> "10.005", "7" -> "07.000".
std::string NormalizaCentroDigitado(const std::string& texto);
// A typed account: with "." the number in its group's mask, sought by number; without, the
// number as a five-digit reduced code ("11" -> "00011"). The account number found, "" when none.
// A read another station's save keeps out (db::LeituraRecusada) reaches the caller.
std::string ContaDigitada(Sessao& sessao, const std::string& texto);

}  // namespace ledra
