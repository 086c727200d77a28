#pragma once
// The session: the program-wide state of one running program (folders, user, active company and
// period, options, the open databases and their table recordsets, the hand-over variables
// between windows) and the services the engine talks back through. Engine code takes the session
// (or the part it needs) by reference; a test builds its own session on a temporary data root.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ParametrosRelatorio.h"

namespace ledra {

class ServicoMensagens;
class RegistroErros;
class Terminador;
class SeletorConta;
class DialogoArquivo;
class VisorRelatorioErros;
class RelatorioErros;
class Progresso;
struct FormulasExecucao;
class JanelaPrincipal;
class Ferramentas;
class JanelaAguarde;
class JanelaEsperaGravacao;
class ConfiguracaoUsuario;
class CentrosFicha;
class CacheSaldos;

namespace db {
class Conexao;
class Banco;
class Tabela;
}  // namespace db

using TabelaPtr = std::shared_ptr<db::Tabela>;
using BancoPtr = std::shared_ptr<db::Banco>;

// The company set of one company, year and currency slot, and the destination set, which the
// copying, conversion, grouping, import and digital bookkeeping processes open on another company,
// year or slot. The same structure serves both.
struct ConjuntoFonte {
    BancoPtr BancoFonte, BancoPlano, BancoLancamentos;
    TabelaPtr TabCentros, TabDescricoes, TabHistoricos, TabLancaPad, TabCentrosPad, TabCentrosCta,
        TabLalur, TabPeriodos, TabParticipa;
    TabelaPtr TabPlano, TabSaldosCentro;
    TabelaPtr TabLancamentos, TabCentrosLancamento, TabCapaLote, TabRascunho, TabCentroRas;
};

// The entry search's criteria (shell/Procurar.h): `Marcado`(n) for criterion n = 1 day, 2 debit,
// 3 credit, 4 value, 5 document (index 0 carries none).
struct RegistroCriteriosProcura {
    std::array<bool, 6> Marcado{};
    int Dia = 0;
    std::string Debite;
    std::string Credite;
    double Valor = 0;
    std::string Documento;
};

// The page and chart settings of the chart model being edited (shell/ConfiguraPagina.h): zero at
// start, set to the new-chart defaults by the chart model window and kept with each chart model.
struct TipoConfiguracaoPagina {
    int16_t Escala = 0;          // 0 "Atual", 1 "Proporcional", 2 "Ajuste automático"
    int16_t Orientacao = 0;      // 0 "Retrato", 1 "Paisagem"
    int16_t TipoGrafico = 0;
    int16_t ValoresGrafico = 0;  // 0 balance, 1 debit, 2 credit, 3 budget
    int16_t ProjecaoGrafico = 0;
    int16_t RotacaoGrafico = 0;
    int16_t ElevacaoGrafico = 0;
    bool LeiauteImpressao = false;  // true: "de Impressão"; false: "de Vídeo"
    bool CentrarHorizontal = false;
    bool CentrarVertical = false;
    double MargemSuperior = 0, MargemInferior = 0, MargemEsquerda = 0, MargemDireita = 0;
    int16_t QuantidadeContas = 0;
    std::array<std::array<std::string, 3>, 11> ContasGrafico{};  // 1..10: number, description
};

class Sessao {
public:
    // ---- services (not owned)
    ServicoMensagens* Mensagens = nullptr;
    RegistroErros* Erros = nullptr;
    Terminador* Fim = nullptr;
    SeletorConta* Seletor = nullptr;          // the account picker (data/Arquivos.h)
    DialogoArquivo* Dialogo = nullptr;        // the open/save file dialog (data/Arquivos.h)
    VisorRelatorioErros* VisorErros = nullptr;  // the error-report viewer (data/RelatorioErros.h)
    Progresso* BarraProgresso = nullptr;      // the progress window and event pump (platform/Progresso.h)
    // the window of a save's wait for other stations (platform/JanelaEsperaGravacao.h)
    JanelaEsperaGravacao* EsperaGravacao = nullptr;
    // Window hooks the engine calls; empty in tests and headless runs.
    std::function<void()> MostraNotasConversao;  // the conversion notes window, shown modally
    std::function<void()> PonteiroPadrao;        // puts the mouse pointer back to the default
    std::function<void()> PonteiroAmpulheta;     // shows the hourglass mouse pointer
    // The offer to do a way back into closed months now (core/OfertaCaminho.h), which the refusals
    // of core and the shell make and the closing's layer runs: that layer sets it at start-up
    // (InstalaOfertaCaminho). Empty: nothing is offered.
    std::function<bool(Sessao&, const std::vector<int>& abrir, int mesAlterar, bool* perguntou)> OfertaCaminho;

    // ---- folders (each ends with the separator, as the system has always kept them)
    std::filesystem::path PastaPrograma;  // the executable's folder: "EmUso.Txt", "Modelos/"
    std::filesystem::path PastaRaiz;      // the data root: "Geral/", "Usuarios/"
    std::filesystem::path PastaDados;     // PastaRaiz / "Ledra": "Basico/", "Textos/", "FonteNNN/"
    // The start-up accepted "EmUso.Txt" as this user's own: EncerraSistema deletes it.
    bool ApagaEmUso = false;
    // The hand-off file this session read (device and inode; 0 when none): the end deletes
    // "EmUso.Txt" only while it is still that file, never one the launcher wrote since for
    // another session that may not have read it yet.
    unsigned long long EmUsoDispositivo = 0, EmUsoInode = 0;

    // ---- user (from the launcher's hand-off file)
    std::string CodigoProduto = "Ledra";
    std::string CodigoUsuario;   // four characters
    std::string NomeUsuario;
    std::string DireitosUsuario;  // 1,199 bytes, kept as bytes (release map of the companies)
    std::string BitUsuario;       // "1" to "8"

    // ---- active company and period
    int FonteAtual = 1;
    int AnoAtual = 0;
    int MesAtual = 1;
    int MoedaAtual = 0;
    std::string PeriodoAtual;        // "MM/YYYY"
    std::string PrimeiroDiaPeriodo;  // "01/MM/YYYY"
    std::array<std::string, 13> NomesMeses{};  // 1..12 from messages 901..912

    // ---- user preferences (element 0 unused)
    std::array<std::string, 11> PreferenciasUsuario{};  // 1: ChaveSessao "MM/YYYY-NNN"
    std::array<bool, 31> Opcionais{};
    int MaxLinhasRelatorio = 8000;
    std::array<std::string, 200> ModeloPadraoUsuario{};  // 42..199
    const std::string& ChaveSessao() const { return PreferenciasUsuario[1]; }

    // ---- company values
    std::string NomeEmpresa;
    std::string RazaoSocial80;
    int PassoReduzido = 10;
    // The sums-pending mark of the open year and currency slot (data/SomatoriasAno.h).
    bool SomatoriaPendente = false;
    bool PossuiParticipante = false;
    std::array<bool, 13> MesesFechados{};
    std::array<std::string, 6> TextosMoeda{};  // the six texts of the active currency slot (0..5)
    bool BancoConvertido = false;

    // ---- hand-over variables between windows
    std::string RetornoSelecao;
    long IndiceSelecao = 0;
    std::vector<std::string> ItensSelecionados;  // 0-based here; element i is row i+1 of the picker
    bool Confirmado = false;
    double ValorRetorno = 0;
    bool CodigoNumerico = false;  // the last code expanded had a number (ValorRetorno)
    std::string TextoAguarde;
    // The code expander's memorised value (core/Codigos.h): 0 at start, replaced only by the codes
    // that memorise, never reset.
    double ValorMemorizado = 0;
    // The formula texts already read in the run under way (core/Formulas.h); empty outside a run.
    std::shared_ptr<FormulasExecucao> FormulasDaExecucao;
    // The system clock as a local day serial with the time of day as fraction; empty reads the
    // computer's clock. Tests set a fixed moment.
    std::function<double()> RelogioSistema;
    // The parameters of the report being run (platform/ParametrosRelatorio.h).
    ledra::ParametrosRelatorio ParametrosRelatorio;
    // The template bookkeeping of the report being built (platform/ParametrosRelatorio.h).
    ModeloEmExecucao ModeloExecucao;
    std::shared_ptr<RelatorioErros> ArquivoErros;  // the error report a process has open

    // ---- month figures of the last balance row loaded (core/Saldos.h), indexes 0..12
    std::array<double, 13> SaldoAcumuladoMes{}, DebitoMes{}, CreditoMes{}, SaldoMes{}, PrevistoMes{},
        MovimentoMes{};
    // The posting error level: the answer to the last message 1391 of a posting run (core/Contabiliza.h).
    float NivelErroSaldos = 0;
    // What the grids' posting commands looked up of the chart and the centre rows, kept from one
    // command to the next (core/Contabiliza.h); it checks by itself whether they changed since.
    std::shared_ptr<CacheSaldos> ConsultasContabilizacao;
    // The entries a periodic process's posting run commits together (core/Contabiliza.h). Those
    // processes hold one transaction of their own around the run, so a chunk is only a savepoint;
    // tests set 1 to see that the whole run still rolls back as one.
    long BlocoContabilizacao = 10000;

    // ---- databases
    std::shared_ptr<db::Conexao> Conexao;
    BancoPtr BancoGeral, BancoBasico;
    TabelaPtr TabEmpresas, TabEstados, TabMoedas, TabMensagens, TabFormulas, TabFontes, TabFechamento,
        TabSomatorias;
    ConjuntoFonte Fonte;    // the session's own company set
    ConjuntoFonte Destino;  // the destination set
    TabelaPtr TabTabela24Destino;  // "Magnetico" of the "X_" work database
    BancoPtr BancoTrabalhoDestino;  // the "X_" work database

    // ---- product constants (set first thing at start-up)
    std::string VersaoSistema = "06.13";
    int TipoArquivoPlanilha = 5;  // file kind of the per-user layout workbooks

    // ---- period texts derived from the session key (shell/PeriodoSessao.h)
    int DiasMesAtual = 0;            // 28 to 31
    std::string PeriodoMMAAAA;       // "MMYYYY"
    std::string PeriodoAAAAMM;       // "YYYYMM"
    std::string UltimoDiaPeriodo;    // "DD/MM/YYYY"

    // ---- hand-over between the dispatcher and the windows it opens
    long ModoFormulario = 0;         // the command being dispatched; a multi-role window's id
    int ParametroForm = 0;           // a parameter for the next window
    bool AbertoParaEdicao = false;   // a registry opened from the editing menus
    bool AbertoParaImpressao = false;  // a registry opened from the printing menus
    std::array<long, 401> LinhaPorFormulario{};  // last grid row per window id

    // ---- child windows and the main window's pop-ups
    bool SuspendeMenu = false;       // the window list is being changed: tool clicks are dropped
    int LoteAtual = 0;               // batch of the entry window being opened or active
    bool SobreAberto = false;        // the about box is loaded
    bool AguardeAberto = false;      // the wait pop-up is loaded
    std::string TituloAguarde, SubtituloAguarde, RodapeAguarde;
    std::string ArquivoAjuda;        // PastaPrograma + "Ledra.Chm"
    long AlturaTitulo = 0, AlturaMoldura = 0, LarguraRolagem = 0, AlturaRolagem = 0;  // twips

    // ---- the main window as the engine sees it (shell/JanelaPrincipal.h, shell/Ferramentas.h,
    // shell/Aguarde.h); empty in headless runs, where the routines that use them skip the window.
    JanelaPrincipal* Principal = nullptr;
    std::shared_ptr<Ferramentas> FerramentasPrincipal;  // enabled/visible/checked state per tool id
    JanelaAguarde* Aguarde = nullptr;                   // the wait pop-up

    // ---- the find dialogs and the field-code picker, kept for the whole session
    // (shell/Localizar.h, shell/Procurar.h, shell/SelecaoCodigo.h)
    std::array<std::string, 9> PalavrasLocalizar{};  // the remembered search words, 0 to 7 in use
    int ModoLocalizar = 0;      // 0 contained in the text, 1 exactly equal
    int DifereMaiusculas = 0;   // 1: letter case counts
    int IndicePalavra = 0;      // list position of the word in use when the find dialog closed
    RegistroCriteriosProcura CriteriosProcura;  // the entry search's last criteria
    bool CodigoParaImportacao = false;  // set by the import-model window around its call of the picker
    int AbaCodigos = 0;                 // the field-code picker's last tab (1..9), 0 before its first opening
    std::array<long, 14> LinhaAbaCodigos{};  // its current row per sheet, 1..13
    long AlturaLinhaCodigos = 0;        // the row height of its sheets (twips)

    // ---- the auxiliary-table, folder, page-setup and masked-input pop-ups
    // (shell/TabelasAuxiliares.h, shell/SelecaoDiretorio.h, shell/ConfiguraPagina.h,
    // shell/MascaraEntrada.h)
    bool TabelaVtsEspecial = false;     // set by the callers of the auxiliary-table picker
    std::string UltimaPesquisaVts;      // that picker's last search text, for the whole run
    long TopoDiretorio = 0, EsquerdaDiretorio = 0;  // where the folder picker opens (twips; 0 centred)
    TipoConfiguracaoPagina ConfiguracaoPagina;
    std::array<long, 4> CelulaMascara{};  // top, left, height, width in twips (screen)

    // ---- entry input shared by the cards, the split dialogs and the draft editor
    // (entries/ConfiguracaoUsuario.h, entries/Distribuicao.h); created on first use
    std::shared_ptr<ConfiguracaoUsuario> ConfiguracaoUsuarioAtual;  // the user's one settings object
    std::shared_ptr<ledra::CentrosFicha> DistribuicoesFicha;         // split of each (batch, side)

    Sessao();
    ~Sessao();
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;
};

}  // namespace ledra
