#include "maintenance/Diagnostico.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/DivisaoCentros.h"
#include "core/Direitos.h"
#include "core/Numeros.h"
#include "core/RegistroAntigo.h"
#include "core/Retencao.h"
#include "core/TextoRetencao.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"

namespace ledra {

using namespace db;
namespace C = db::campos;

const std::array<const char*, kChecagens> kRotulosDiagnostico = {
    "&1. Plano de Contas:", "&2. Capas de Lote:",       "&3. Centros de Custo:", "&4. Do ano ativo:",
    "&5. Em rascunho:",     "&6. Padronizados:",        "&a. no Plano de Contas:", "&b. no Lançamento:",
    "&c. no Rascunho:",     "&d. no Padrão:",           "&e. na DIRF:"};

const std::array<const char*, kChecagens> kTitulosDiagnostico = {
    "PLANO DE CONTAS",
    "CAPAS DE LOTE",
    "CENTROS DE CUSTO",
    "LANÇAMENTOS DO ANO",
    "RASCUNHO",
    "LANÇAMENTOS PADRÃO",
    "CENTROS DE CUSTO DO PLANO DE CONTAS",
    "CENTROS DE CUSTO DOS LANÇAMENTOS DO PERÍODO",
    "CENTROS DE CUSTO DOS LANÇAMENTOS EM RASCUNHO",
    "CENTROS DE CUSTO DOS LANÇAMENTOS PADRÃO",
    "CENTROS DE CUSTO PARA DIRF"};

const std::array<int, kChecagens> kBancoDaChecagem = {1, 2, 3, 2, 2, 3, 1, 2, 2, 3, 3};

namespace {

constexpr const char* kCentroGeral = "00.000";
constexpr double kValorMaximo = 999999999999.0;
const std::string kSeparador(100, '-');
const std::string kCabecalho(77, '=');
constexpr const char* kAtencao = "ATENÇÃO: Contas Ativo/Passivo com centros de custo - conferir Saldos Iniciais";

// The ways a check ends other than normally.
struct FimVazia {};
struct FimInconsistente {};
// A Null in a key field: the check's transaction is rolled back and the run ends.
struct FimChaveNula {};

// New message numbers of the diagnosis.
constexpr int kMsgLadoInvalido = 5230;
constexpr int kMsgContabilizadoNaoAlterado = 5231;
constexpr int kMsgDistribuicaoRecusada = 5232;
constexpr int kMsgCapaExistente = 5233;
constexpr int kMsgCompactado = 5234;
constexpr int kMsgNaoCompactado = 5235;
constexpr int kMsgCapaIndicador = 5236;
constexpr int kMsgFlagCentro = 5237;
constexpr int kMsgFlagCentroRestaurado = 5432;
constexpr int kMsgMovidoParaGeral = 5340;
constexpr int kMsgLadosComGeral = 5341;
constexpr int kMsgLinhasAlteradas = 5343;
constexpr int kMsgDataContabilizado = 5344;
constexpr int kMsgSomatoriaAntes = 5345;
constexpr int kMsgSinteticaComCentros = 5390;
constexpr int kMsgDistribuicaoNaoConciliada = 5391;
constexpr int kMsgGemeosComGeral = 5392;
constexpr int kMsgCentrosNaoSomam = 5493;
constexpr int kMsgMovimentoCentrosNaoSoma = 5529;
constexpr int kMsgCorrecoesDesfeitas = 5494;
constexpr int kMsgRetencaoNoDiagnostico = 6001;

std::string Aspas(std::string_view nome) {
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

std::string Texto(const Tabela& t, int pos) { return t.Campo(pos).ComoTexto(); }
long Numero(const Tabela& t, int pos) { return static_cast<long>(t.Campo(pos).ComoLong()); }

// "dd/mm/yyyy" of a day and month of the active year.
std::string DataDoAno(long dia, long mes, int ano) {
    return Format(static_cast<double>(dia), "00/") + Format(static_cast<double>(mes), "00/") + std::to_string(ano);
}

// The last day of a month of the active year; 0 outside 1 to 12.
int UltimoDia(long mes, int ano) {
    if (mes < 1 || mes > 12) return 0;
    return UltimoDiaMes(DataDoAno(1, mes, ano));
}

// A one-letter code is valid when its text occurs in the list ("" passes, case counts).
bool Contido(const std::string& valor, const char* lista) { return std::string(lista).find(valor) != std::string::npos; }

std::string DescricaoLancamento(const Tabela& l, int ano) {
    return "Registro " + Format(l.Campo(C::Lancamentos::Registro).ComoDouble(), "000000 - em ") +
           DataExtenso(DataDoAno(Numero(l, C::Lancamentos::Dia), Numero(l, C::Lancamentos::Mes), ano)) + " - Lote " +
           Format(l.Campo(C::Lancamentos::Lote).ComoDouble(), "000 - Valor ") +
           Format(l.Campo(C::Lancamentos::Valor).ComoDouble(), "#,##0.00");
}

std::string DescricaoPadrao(const Tabela& p) {
    return "Registro " + Format(p.Campo(C::LancaPad::Registro).ComoDouble(), "000000 - Valor ") +
           Format(p.Campo(C::LancaPad::Valor).ComoDouble(), "#,##0.00");
}

std::string DescricaoRascunho(const Tabela& r, int ano) {
    return "Em " + DataExtenso(DataDoAno(Numero(r, C::Rascunho::Dia), Numero(r, C::Rascunho::Mes), ano)) + " - Lote " +
           Format(r.Campo(C::Rascunho::Lote).ComoDouble(), "000 - Valor ") +
           Format(r.Campo(C::Rascunho::Valor).ComoDouble(), "#,##0.00");
}

std::string DescricaoConta(const Tabela& p) {
    return "Reduzido " + Texto(p, C::Plano::Reduzido) + " - Conta " + Texto(p, C::Plano::Conta) + " - " +
           Texto(p, C::Plano::Descricao);
}

std::string DescricaoCapa(const Tabela& c) {
    return "Capa de lote: Mês " + Format(c.Campo(C::CapaLote::Mes).ComoDouble(), "00 - Dia ") +
           Format(c.Campo(C::CapaLote::Dia).ComoDouble(), "00 - Descrição: ") + Texto(c, C::CapaLote::Descricao);
}

std::string Detalhe(const std::string& descricao) { return std::string(5, ' ') + descricao; }

}  // namespace

std::string TextoInconsistencias(long quantidade) {
    return Format(static_cast<double>(quantidade), "#,###") +
           (quantidade == 1 ? " inconsistência encontrada." : " inconsistências encontradas.");
}

// ---- compaction ---------------------------------------------------------------------------------

namespace {

std::string MotivoFalha(const std::exception& e) {
    if (auto* b = dynamic_cast<const ErroBanco*>(&e)) {
        if (b->numero == ERRO_CORROMPIDO) return "arquivo danificado";
        if (b->numero == ERRO_EM_USO) return "em uso por outra estação";
        if (b->numero == ERRO_DISCO_CHEIO)
            return "disco cheio (a compactação precisa de espaço livre de cerca do dobro do arquivo)";
    }
    return e.what();
}

ResultadoCompactacao CompactaUm(Banco& banco) {
    ResultadoCompactacao r;
    r.caminho = banco.Caminho();
    try {
        const std::string dano = banco.VerificaIntegridade();
        if (!dano.empty()) {
            r.motivo = "arquivo danificado: " + dano;
            return r;
        }
        banco.Compacta();
        r.compactado = true;
    } catch (const std::exception& e) {
        r.motivo = MotivoFalha(e);
    }
    return r;
}

}  // namespace

std::vector<ResultadoCompactacao> CompactaBancos(Sessao& s, int n) {
    std::vector<ResultadoCompactacao> resultado;
    if (s.PonteiroAmpulheta) s.PonteiroAmpulheta();
    AbreProgresso(s, 0, kTextoCompactando);
    for (int i = 1; i <= 4; ++i) {
        if (n >= 1 && i != n) continue;
        BancoPtr banco = i == 1 ? s.Fonte.BancoPlano
                         : i == 2 ? s.Fonte.BancoLancamentos
                         : i == 3 ? s.Fonte.BancoFonte
                                  : s.BancoBasico;
        if (!banco || !banco->Aberto()) continue;
        AtualizaProgresso(s, 33.0 * i, banco->Caminho().string());
        ProcessaEventos(s);
        if (i < 4) {
            resultado.push_back(CompactaUm(*banco));
        } else {
            // Other stations keep the basic database open: it is compacted only when this
            // session can hold it alone, and the general set goes back to shared use after.
            const std::filesystem::path caminho = banco->Caminho();
            try {
                s.Conexao->AbreBanco(caminho, true);
                resultado.push_back(CompactaUm(*banco));
            } catch (const std::exception& e) {
                resultado.push_back({caminho, false, MotivoFalha(e)});
            }
            banco.reset();
            FechaGeral(s);
            AbreGeral(s, false);
        }
        ProcessaEventos(s);
    }
    FechaProgresso(s);
    if (s.PonteiroPadrao) s.PonteiroPadrao();
    return resultado;
}

// ---- the frame of a check -----------------------------------------------------------------------

Diagnostico::Diagnostico(Sessao& sessao) : s_(sessao) {}

bool Diagnostico::PodeExecutar() const { return AcessoOpcao(s_, kComandoDiagnostico) == AcessoTotal; }

void Diagnostico::Barra(int percentual, const std::string& texto) {
    if (DesenhaProgresso) DesenhaProgresso(indiceAtual_, percentual, texto);
}

void Diagnostico::Bombeia() { ProcessaEventos(s_); }

void Diagnostico::Avanca() {
    ++RegistrosLidos;
    if (RegistrosContados > 0)
        Barra(static_cast<int>(std::floor(100.0 * static_cast<double>(RegistrosLidos) / RegistrosContados)));
}

long Diagnostico::Hoje() const {
    if (s_.RelogioSistema) return static_cast<long>(std::floor(s_.RelogioSistema()));
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void Diagnostico::RegistraInconsistencia(int codigo) {
    const int ano = s_.AnoAtual;
    auto linha = [&](int msg, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
        GravaMensagemErros(s_, msg, t1, t2, t3);
    };
    auto detalhe = [&](const std::string& d) { linha(10901, Detalhe(d)); };
    const int grupo = codigo / 100, caso = codigo % 100;
    ++Inconsistencias;
    if (grupo == 14) {
        const Tabela& p = *s_.Fonte.TabPlano;
        const std::string conta = Texto(p, C::Plano::Conta);
        switch (caso) {
            case 3: case 6:
                linha(caso == 3 ? 11022 : 11023, conta, "", DescricaoLancamento(*s_.Fonte.TabLancamentos, ano));
                return;
            case 4: case 7:
                linha(caso == 4 ? 11022 : 11023, conta, "padrão", DescricaoPadrao(*s_.Fonte.TabLancaPad));
                return;
            case 5: case 8:
                linha(caso == 5 ? 11022 : 11023, conta, "rascunho", DescricaoRascunho(*s_.Fonte.TabRascunho, ano));
                return;
            case 11: linha(11026, conta); return;
            case 9: case 10: case 12: case 13: case 14:
                linha(11015 + caso, DescricaoConta(p));
                return;
            default: return;
        }
    }
    switch (codigo) {
        case 1501: linha(11061); return;
        case achado::FlagCentroSemIndicador: linha(kMsgFlagCentro, DescricaoConta(*s_.Fonte.TabPlano)); return;
        case achado::FlagCentroRestaurado:
            linha(kMsgFlagCentroRestaurado, DescricaoConta(*s_.Fonte.TabPlano));
            return;
        case achado::CentrosContaSintetica: linha(kMsgSinteticaComCentros, DescricaoConta(*s_.Fonte.TabPlano)); return;
        case 1601: linha(11040); return;
        case 1614: linha(11053); return;
        case achado::LadoInvalido:
            linha(kMsgLadoInvalido);
            detalhe(DescricaoLancamento(*s_.Fonte.TabLancamentos, ano));
            return;
        case achado::CapaIndicadorInvalido:
            linha(kMsgCapaIndicador);
            detalhe(DescricaoCapa(*s_.Fonte.TabCapaLote));
            return;
        case achado::LalurInconsistente:
        case achado::FontesInconsistente:
        case achado::TabelaInconsistente: {
            linha(11021);
            std::string arquivo;
            if (codigo == achado::LalurInconsistente) arquivo = s_.Fonte.BancoFonte->Caminho().string();
            else if (codigo == achado::FontesInconsistente) arquivo = s_.BancoBasico->Caminho().string();
            else {
                const BancoPtr& b = TabelaAtual == 14 || TabelaAtual == 15 ? s_.Fonte.BancoPlano
                                    : TabelaAtual == 9 || TabelaAtual == 12 || TabelaAtual == 13 || TabelaAtual == 20
                                        ? s_.Fonte.BancoFonte
                                        : s_.Fonte.BancoLancamentos;
                arquivo = b->Caminho().string();
            }
            linha(10902, Detalhe(arquivo), "");
            if (codigo == achado::TabelaInconsistente) CompactacaoPendente = true;
            return;
        }
        case 9995: linha(11007); return;
        case achado::TabelaVazia: linha(11020); return;
        case achado::ChaveNula: linha(11008); return;
        case 9999: linha(11009); return;
        default: break;
    }
    if (grupo == 16 && caso >= 2 && caso <= 13) {
        linha(11039 + caso);
        detalhe(DescricaoLancamento(*s_.Fonte.TabLancamentos, ano));
    } else if (grupo == 17 && caso >= 1 && caso <= 5) {
        linha(11047 + caso);
        detalhe(DescricaoPadrao(*s_.Fonte.TabLancaPad));
    } else if (grupo == 18 && caso >= 1 && caso <= 4) {
        linha(11041 + caso);
        detalhe(DescricaoCapa(*s_.Fonte.TabCapaLote));
    } else if (grupo == 19 && caso >= 1 && caso <= 11) {
        linha(caso == 5 ? 11060 : 11041 + caso);
        detalhe(DescricaoRascunho(*s_.Fonte.TabRascunho, ano));
    }
}

void Diagnostico::CorrigeCampo(int catalogo, int posicao, const Valor& valor) {
    TabelaPtr t;
    switch (catalogo) {
        case CAT_CENTROS: t = s_.Fonte.TabCentros; break;
        case CAT_LANCAPAD: t = s_.Fonte.TabLancaPad; break;
        case CAT_CENTROSPAD: t = s_.Fonte.TabCentrosPad; break;
        case CAT_PLANO: t = s_.Fonte.TabPlano; break;
        case CAT_SALDOCENTROS: t = s_.Fonte.TabSaldosCentro; break;
        case CAT_LANCAMENTOS: t = s_.Fonte.TabLancamentos; break;
        case CAT_CENTROSLAN: t = s_.Fonte.TabCentrosLancamento; break;
        case CAT_CAPALOTE: t = s_.Fonte.TabCapaLote; break;
        case CAT_RASCUNHO: t = s_.Fonte.TabRascunho; break;
        case CAT_CENTRORAS: t = s_.Fonte.TabCentroRas; break;
        default: break;
    }
    if (t) {
        t->Edit();
        t->Define(posicao, valor);
        t->Update();
    }
    Bombeia();
}

// The table and database of a catalogue number of the company set.
namespace {
struct TabelaBanco {
    TabelaPtr tabela;
    BancoPtr banco;
};
TabelaBanco DaFonte(Sessao& s, int catalogo) {
    ConjuntoFonte& f = s.Fonte;
    switch (catalogo) {
        case CAT_CENTROS: return {f.TabCentros, f.BancoFonte};
        case CAT_LANCAPAD: return {f.TabLancaPad, f.BancoFonte};
        case CAT_CENTROSPAD: return {f.TabCentrosPad, f.BancoFonte};
        case CAT_CENTROSCTA: return {f.TabCentrosCta, f.BancoFonte};
        case CAT_LALUR: return {f.TabLalur, f.BancoFonte};
        case CAT_PLANO: return {f.TabPlano, f.BancoPlano};
        case CAT_SALDOCENTROS: return {f.TabSaldosCentro, f.BancoPlano};
        case CAT_LANCAMENTOS: return {f.TabLancamentos, f.BancoLancamentos};
        case CAT_CENTROSLAN: return {f.TabCentrosLancamento, f.BancoLancamentos};
        case CAT_CAPALOTE: return {f.TabCapaLote, f.BancoLancamentos};
        case CAT_RASCUNHO: return {f.TabRascunho, f.BancoLancamentos};
        case CAT_CENTRORAS: return {f.TabCentroRas, f.BancoLancamentos};
        case CAT_FONTES: return {s.TabFontes, s.BancoBasico};
        default: throw ErroBanco(ERRO_ARGUMENTO, "Catálogo sem tabela na diagnose");
    }
}
std::string NomeSql(const TabelaBanco& tb) { return tb.banco->NomeQualificado(tb.tabela->Nome()); }
std::string CampoSql(const TabelaBanco& tb, int posicao) { return Aspas(tb.tabela->NomeCampo(posicao)); }
}  // namespace

// Every Null of the table in one statement per field. A Null in a key field is looked for first:
// it records 99.98 and ends the check (and the run). Null repairs write no line.
void Diagnostico::ReparaNulos(int catalogo, const std::vector<int>& chaves,
                              const std::vector<std::pair<int, Valor>>& padroes) {
    const TabelaBanco tb = DaFonte(s_, catalogo);
    Aberta(tb.tabela);
    const std::string tabela = NomeSql(tb);
    if (!chaves.empty()) {
        std::string onde;
        for (int k : chaves) onde += (onde.empty() ? "" : " OR ") + CampoSql(tb, k) + " IS NULL";
        if (!s_.Conexao->Executa("SELECT 1 FROM " + tabela + " WHERE " + onde + " LIMIT 1").empty()) {
            RegistraInconsistencia(achado::ChaveNula);
            throw FimChaveNula{};
        }
    }
    for (const auto& [posicao, valor] : padroes) {
        if (posicao >= tb.tabela->Campos()) continue;
        const std::string campo = CampoSql(tb, posicao);
        s_.Conexao->Executa("UPDATE " + tabela + " SET " + campo + " = ?1 WHERE " + campo + " IS NULL", {valor});
    }
}

void Diagnostico::TestaVazia(Tabela& t) {
    if (t.Vazia()) {
        RegistraInconsistencia(achado::TabelaVazia);
        throw FimVazia{};
    }
    RegistrosContados = static_cast<long>(t.RecordCount());
    if (RegistrosContados < 1) {
        RegistraInconsistencia(achado::TabelaInconsistente);
        throw FimInconsistente{};
    }
}

// The rows of the table in the order of `indice`, as bookmarks taken before the walk: repairs
// that move a row within the order neither skip it nor visit it twice.
std::vector<long long> Diagnostico::Marcas(Tabela& t, const std::string& indice, bool paraTras) {
    std::vector<long long> marcas;
    marcas.reserve(static_cast<size_t>(RegistrosContados));
    t.Index(indice);
    if (paraTras)
        for (t.MoveLast(); !t.Bof(); t.MovePrevious()) marcas.push_back(t.Bookmark());
    else
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) marcas.push_back(t.Bookmark());
    return marcas;
}

void Diagnostico::ExecutaChecagem(int indice) {
    indiceAtual_ = indice;
    Inconsistencias = 0;
    RegistrosLidos = 0;
    RegistrosContados = 0;
    somatoria_ = false;
    fechamento_ = false;
    Barra(0);
    GravaLinhaErros(s_, std::string(15, ' ') + kTitulosDiagnostico[static_cast<size_t>(indice)]);
    GravaLinhaErros(s_, kSeparador);
    try {
        Transacao transacao(*s_.Conexao);
        switch (indice) {
            case 0: VerificaPlano(); break;
            case 1: VerificaCapasLote(); break;
            case 2: VerificaCadastroCentros(); break;
            case 3: VerificaLancamentos(); break;
            case 4: VerificaRascunho(); break;
            case 5: VerificaPadronizados(); break;
            default: VerificaCentrosCusto(indice); break;
        }
        // A repair that leaves the sums stale commits the flag with it, or is not committed: a
        // run that ends between the commit and the summing still finds the sums pending.
        if (somatoria_) GravaSomatoriaPendenteNaTransacao(s_);
        if (Inconsistencias == 0) GravaMensagemErros(s_, 11010);
        else Barra(100, TextoInconsistencias(Inconsistencias));
        transacao.Confirma();
    } catch (const FimVazia&) {
        Barra(100, kTextoArquivoVazio);
        somatoria_ = fechamento_ = false;
    } catch (const FimInconsistente&) {
        Barra(0, kTextoBancoInconsistente);
        somatoria_ = fechamento_ = false;
    } catch (const FimChaveNula&) {
        throw;
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e));
        somatoria_ = fechamento_ = false;
        // The lines above may say that something was repaired: the rollback undid it.
        if (Inconsistencias > 0) GravaMensagemErros(s_, kMsgCorrecoesDesfeitas);
    }
    // What the session keeps of a check follows its commit only.
    if (somatoria_) s_.SomatoriaPendente = true;
    if (fechamento_) LeFechamento(s_, s_.FonteAtual, s_.AnoAtual);
    GravaLinhaErros(s_, kSeparador);
}

// ---- the run ------------------------------------------------------------------------------------

ResultadoDiagnostico Diagnostico::ExecutaDiagnostico(int indice) {
    if (executando_ || !PodeExecutar()) return ResultadoDiagnostico::Recusado;
    if (indice != kIndiceTodas && (indice < 0 || indice >= kChecagens)) return ResultadoDiagnostico::Recusado;
    HaInconsistencias = false;
    // The stored mark, not the session's copy: another station may have made the sums stale
    // since this one opened the year. Read again once the company is held.
    if (SomatoriaPendenteGravada(s_)) {
        apoio::Mostra(s_, kMsgSomatoriaAntes);
        return ResultadoDiagnostico::Recusado;
    }
    struct Guarda {
        bool& b;
        explicit Guarda(bool& x) : b(x) { b = true; }
        ~Guarda() { b = false; }
    } guarda(executando_);

    if (FechaJanelas && !FechaJanelas()) return ResultadoDiagnostico::Interrompido;
    Bombeia();
    // An old record of the ways back is taken over before the run holds the company itself.
    AssumeRegistroAntigo(s_, s_.FonteAtual, s_.AnoAtual, s_.MoedaAtual);
    auto reabre = [&] { return ReabreExclusiva ? ReabreExclusiva() : AbreFonteExclusiva(s_); };
    // The company's writer lock for the whole run (refused at once: the window has no stop for a
    // wait), then the company held alone.
    const TravaEscrita trava = TomaTravaEscrita(s_, nullptr, false);
    if (!trava) return ResultadoDiagnostico::Interrompido;
    if (!reabre()) return ResultadoDiagnostico::Interrompido;
    if (SomatoriaPendenteGravada(s_)) {
        try {
            ReabreFonte(s_);
        } catch (...) {
        }
        apoio::Mostra(s_, kMsgSomatoriaAntes);
        return ResultadoDiagnostico::Recusado;
    }

    ResultadoDiagnostico resultado = ResultadoDiagnostico::Interrompido;
    try {
        AbreRelatorioErros(s_);
        GravaLinhaErros(s_, kCabecalho);
        GravaLinhaErros(s_, kAtencao);
        GravaLinhaErros(s_, kCabecalho);
        // The checks read the books as they stand: closings undone by a way back and the entries of
        // batch 995 held with them are named first, with the way that brings them back.
        if (const Retencao retencao = LeRetencao(s_); !retencao.Vazia())
            GravaLinhaErros(s_, TextoDaRetencao(s_, kMsgRetencaoNoDiagnostico, retencao, s_.FonteAtual, s_.AnoAtual,
                                                s_.MoedaAtual));
        bool podeChecar = true;
        if (CompactacaoPendente || Compactar) {
            const int banco = indice == kIndiceTodas ? 0 : kBancoDaChecagem[static_cast<size_t>(indice)];
            for (const ResultadoCompactacao& r : CompactaBancos(s_, banco)) {
                if (r.compactado) GravaMensagemErros(s_, kMsgCompactado, r.caminho.string());
                else GravaMensagemErros(s_, kMsgNaoCompactado, r.caminho.string(), r.motivo);
            }
            CompactacaoPendente = false;
            // The compaction renumbered rows: every recordset is opened afresh, and no repair
            // runs on databases this session does not hold alone.
            podeChecar = reabre();
        }
        if (podeChecar) {
            if (s_.PonteiroAmpulheta) s_.PonteiroAmpulheta();
            const int de = indice == kIndiceTodas ? 0 : indice;
            const int ate = indice == kIndiceTodas ? kChecagens - 1 : indice;
            long total = 0;
            for (int i = de; i <= ate; ++i) {
                ExecutaChecagem(i);
                total += Inconsistencias;
            }
            HaInconsistencias = total > 0;
            if (s_.SomatoriaPendente) {
                PosicionaFonte(s_);
                if (SomaSintetica) SomaSintetica();
                else SomaSinteticas(s_);
                GravaSomatoriaPendente(s_);
            }
            resultado = ResultadoDiagnostico::Concluido;
        }
    } catch (const FimChaveNula&) {
        apoio::Registra(s_, 997);
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e));
    }
    try {
        FechaRelatorioErros(s_);
    } catch (...) {
    }
    try {
        ReabreFonte(s_);
    } catch (...) {
    }
    if (s_.PonteiroPadrao) s_.PonteiroPadrao();
    s_.BancoConvertido = false;
    return resultado;
}

// ---- check 0: the chart of accounts -------------------------------------------------------------

// The uses of an account in entries, standard entries and drafts, one finding per kind of use
// and side, each describing the row its lookup found.
void Diagnostico::Usos(long codigo, int codigoLanc, int codigoPad, int codigoRas) {
    for (int tipo : {1, 2})
        if (LocalizaLancamentoConta(s_, tipo, codigo, 0, 0, true)) RegistraInconsistencia(codigoLanc);
    for (int tipo : {2, 3})
        if (LocalizaLancaPad(s_, tipo, codigo, true)) RegistraInconsistencia(codigoPad);
    if (LocalizaRascunho(s_, 3, 0, 0, 0, 0, codigo, 0, true)) RegistraInconsistencia(codigoRas);
    if (LocalizaRascunho(s_, 4, 0, 0, 0, 0, 0, codigo, true)) RegistraInconsistencia(codigoRas);
}

void Diagnostico::VerificaPlano() {
    TabelaAtual = CAT_PLANO;
    Tabela& p = Aberta(s_.Fonte.TabPlano);
    p.Index("PrimaryKey");
    TestaVazia(p);
    std::vector<std::pair<int, Valor>> padroes{
        {C::Plano::Descricao, Valor("")}, {C::Plano::Tipo, Valor("A")},        {C::Plano::Natureza, Valor("D")},
        {C::Plano::FlagCentro, Valor("N")}, {C::Plano::ContaPai, Valor("")}, {C::Plano::Selecionado, Valor("")},
        {C::Plano::Deletado, Valor("N")}};
    for (int i = C::Plano::SaldoInicial; i <= C::Plano::NaturezaSped; ++i) padroes.emplace_back(i, Valor(0.0));
    padroes.emplace_back(C::Plano::Aglutinacao, Valor(""));
    padroes.emplace_back(C::Plano::ReferenciaPLC, Valor(""));
    ReparaNulos(CAT_PLANO, {C::Plano::Reduzido, C::Plano::Conta}, padroes);

    const std::vector<long long> marcas = Marcas(p, "Conta", true);
    Bombeia();
    for (long long marca : marcas) {
        Avanca();
        p.IrPara(marca);
        const long codigo = Numero(p, C::Plano::Codigo);
        const std::string conta = Texto(p, C::Plano::Conta);
        const std::string reduzido = Texto(p, C::Plano::Reduzido);
        std::string tipo = Texto(p, C::Plano::Tipo);
        const std::string deletado = Texto(p, C::Plano::Deletado);
        if (deletado == "S") Usos(codigo, 1403, 1404, 1405);
        else if (deletado != "N") CorrigeCampo(CAT_PLANO, C::Plano::Deletado, Valor("N"));
        if (tipo == "S") {
            Usos(codigo, 1406, 1407, 1408);
        } else if (tipo != "A") {
            CorrigeCampo(CAT_PLANO, C::Plano::Tipo, Valor("A"));
            tipo = "A";
            somatoria_ = true;
        }
        if (!Contido(Texto(p, C::Plano::Natureza), "DC")) {
            RegistraInconsistencia(1409);
            CorrigeCampo(CAT_PLANO, C::Plano::Natureza, Valor("D"));
            somatoria_ = true;
        }
        const std::string flag = Texto(p, C::Plano::FlagCentro);
        if (flag == "S") {
            if (!LocalizaSaldoCentro(s_, 1, codigo, "", true)) {
                RegistraInconsistencia(1410);
                CorrigeCampo(CAT_PLANO, C::Plano::FlagCentro, Valor("N"));
                somatoria_ = true;
            } else if (!LocalizaSaldoCentro(s_, 1, codigo, kCentroGeral, true)) {
                RegistraInconsistencia(1411);
                CriaSaldoCentro(s_, codigo);
                somatoria_ = true;
            }
        } else if (flag != "N") {
            CorrigeCampo(CAT_PLANO, C::Plano::FlagCentro, Valor("N"));
            somatoria_ = true;
        }
        if (reduzido.substr(0, 1) != conta.substr(0, 1)) RegistraInconsistencia(1412);
        if (tipo == "A") {
            std::string atual = conta;
            bool faltou = false;
            for (;;) {
                const size_t ponto = atual.rfind('.');
                if (ponto == std::string::npos) break;
                atual.resize(ponto);
                if (!LocalizaConta(s_, Valor(atual), 1, true)) {
                    faltou = true;
                    break;
                }
                if (Texto(p, C::Plano::Tipo) != "S") {
                    RegistraInconsistencia(1414);
                    break;
                }
            }
            p.IrPara(marca);
            if (faltou) RegistraInconsistencia(1413);
        }
    }

    // The company parameters: every company's row, Nulls by the defaults of a new row.
    Tabela& fontes = Aberta(s_.TabFontes);
    if (fontes.Vazia()) PosicionaFonte(s_);
    std::vector<std::pair<int, Valor>> padroesFontes;
    for (int i = C::Fontes::Mascara1; i <= C::Fontes::EscrituracaoAuxiliar; ++i)
        padroesFontes.emplace_back(i, ValorFontes(i, s_.FonteAtual, true));
    ReparaNulos(CAT_FONTES, {}, padroesFontes);

    // The LALUR part B accounts (an empty table is normal).
    Tabela& lalur = Aberta(s_.Fonte.TabLalur);
    if (!lalur.Vazia())
        ReparaNulos(CAT_LALUR, {},
                    {{C::Lalur::Registro, Valor(0)},
                     {C::Lalur::Data, Valor(Hoje())},
                     {C::Lalur::Descricao, Valor("")},
                     {C::Lalur::Valor3, Valor(0.0)},
                     {C::Lalur::Valor4, Valor(0.0)},
                     {C::Lalur::Saldo, Valor(0.0)},
                     {C::Lalur::DC, Valor("")},
                     {C::Lalur::Flag, Valor("L")}});
}

// ---- check 1: the batch covers ------------------------------------------------------------------

bool Diagnostico::ExisteCapa(int mes, int lote) {
    const TabelaBanco tb = DaFonte(s_, CAT_CAPALOTE);
    return !s_.Conexao
                ->Executa("SELECT 1 FROM " + NomeSql(tb) + " WHERE " + CampoSql(tb, C::CapaLote::Mes) + " = ?1 AND " +
                              CampoSql(tb, C::CapaLote::Lote) + " = ?2 LIMIT 1",
                          {Valor(mes), Valor(lote)})
                .empty();
}

void Diagnostico::VerificaCapasLote() {
    TabelaAtual = CAT_CAPALOTE;
    Tabela& c = Aberta(s_.Fonte.TabCapaLote);
    TestaVazia(c);
    ReparaNulos(CAT_CAPALOTE, {},
                {{C::CapaLote::Mes, Valor(1)},
                 {C::CapaLote::Lote, Valor(0)},
                 {C::CapaLote::Descricao, Valor("")},
                 {C::CapaLote::Dia, Valor(1)},
                 {C::CapaLote::Valor, Valor(0.0)},
                 {C::CapaLote::TotalDebito, Valor(0.0)},
                 {C::CapaLote::TotalCredito, Valor(0.0)},
                 {C::CapaLote::Situacao, Valor("A")},
                 {C::CapaLote::Deletado, Valor("N")}});
    {
        const TabelaBanco tb = DaFonte(s_, CAT_CAPALOTE);
        const std::string partida = CampoSql(tb, C::CapaLote::Partida);
        s_.Conexao->Executa("UPDATE " + NomeSql(tb) + " SET " + partida + " = CASE WHEN " +
                            CampoSql(tb, C::CapaLote::Lote) + " = 0 THEN 'S' ELSE 'M' END WHERE " + partida +
                            " IS NULL");
    }
    const std::vector<long long> marcas = Marcas(c, "PrimaryKey", false);
    Bombeia();
    for (long long marca : marcas) {
        Avanca();
        c.IrPara(marca);
        const long lote = Numero(c, C::CapaLote::Lote);
        // A month repair that would repeat another cover's key is not made.
        auto mudaMes = [&](int codigo, long novo) {
            RegistraInconsistencia(codigo);
            if (ExisteCapa(static_cast<int>(novo), static_cast<int>(lote))) {
                GravaMensagemErros(s_, kMsgCapaExistente);
                c.IrPara(marca);
            } else {
                CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Mes, Valor(novo));
            }
        };
        if (Numero(c, C::CapaLote::Mes) < 1) mudaMes(1801, 1);
        if (Numero(c, C::CapaLote::Mes) > 12) mudaMes(1802, 12);
        if (Numero(c, C::CapaLote::Dia) < 1) {
            RegistraInconsistencia(1803);
            CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Dia, Valor(1));
        }
        const int ultimo = UltimoDia(Numero(c, C::CapaLote::Mes), s_.AnoAtual);
        if (ultimo > 0 && Numero(c, C::CapaLote::Dia) > ultimo) {
            RegistraInconsistencia(1804);
            CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Dia, Valor(ultimo));
        }
        if (!Contido(Texto(c, C::CapaLote::Situacao), "FA")) {
            RegistraInconsistencia(achado::CapaIndicadorInvalido);
            CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Situacao, Valor("A"));
        }
        if (!Contido(Texto(c, C::CapaLote::Deletado), "SN")) {
            RegistraInconsistencia(achado::CapaIndicadorInvalido);
            CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Deletado, Valor("N"));
        }
        if (!Contido(Texto(c, C::CapaLote::Partida), "SM")) {
            RegistraInconsistencia(achado::CapaIndicadorInvalido);
            CorrigeCampo(CAT_CAPALOTE, C::CapaLote::Partida, Valor(lote == 0 ? "S" : "M"));
        }
    }
}

// ---- check 2: the cost-centre register ----------------------------------------------------------

void Diagnostico::VerificaCadastroCentros() {
    TabelaAtual = CAT_CENTROS;
    Tabela& c = Aberta(s_.Fonte.TabCentros);
    TestaVazia(c);
    std::vector<std::pair<int, Valor>> padroes{{C::Centros::Centro, Valor("")}};
    for (int i = C::Centros::Logradouro; i <= C::Centros::CodigoRecolhimento; ++i) padroes.emplace_back(i, Valor(""));
    ReparaNulos(CAT_CENTROS, {C::Centros::Descricao}, padroes);
    RegistrosLidos = RegistrosContados - 1;
    Avanca();
}

// ---- checks 6 to 10: rows that hang on an owner -------------------------------------------------

void Diagnostico::VerificaCentrosCusto(int indice) {
    struct Relacao {
        int catalogo, dono;
        std::vector<int> chaves;
        std::vector<std::pair<int, Valor>> padroes;
        int campoDono, chaveDono;
    };
    Relacao r;
    switch (indice) {
        case 6: {
            r = {CAT_SALDOCENTROS, CAT_PLANO, {C::SaldoCentros::Centro}, {{C::SaldoCentros::Codigo, Valor(0)}},
                 C::SaldoCentros::Codigo, C::Plano::Codigo};
            for (int i = C::SaldoCentros::SaldoInicial; i <= PosicaoMesSaldoCentros(12, ColunaMes::Previsto); ++i)
                r.padroes.emplace_back(i, Valor(0.0));
            break;
        }
        case 7:
            r = {CAT_CENTROSLAN, CAT_LANCAMENTOS, {0, 1, 2}, {{C::CentrosLan::Valor, Valor(0.0)}},
                 C::CentrosLan::Lancamento, C::Lancamentos::Registro};
            break;
        case 8:
            r = {CAT_CENTRORAS, CAT_RASCUNHO, {0, 1, 2}, {{C::CentroRas::Valor, Valor(0.0)}}, C::CentroRas::Rascunho,
                 C::Rascunho::Registro};
            break;
        case 9:
            r = {CAT_CENTROSPAD, CAT_LANCAPAD, {0, 1, 2}, {{C::CentrosPad::Valor, Valor(0.0)}}, C::CentrosPad::Padrao,
                 C::LancaPad::Registro};
            break;
        default:
            r = {CAT_CENTROSCTA, CAT_PLANO, {C::CentrosCta::Centro, C::CentrosCta::Codigo}, {}, C::CentrosCta::Codigo,
                 C::Plano::Codigo};
            break;
    }
    TabelaAtual = r.catalogo;
    const TabelaBanco tb = DaFonte(s_, r.catalogo);
    const TabelaBanco dono = DaFonte(s_, r.dono);
    Tabela& t = Aberta(tb.tabela);
    TestaVazia(t);
    Bombeia();
    ReparaNulos(r.catalogo, r.chaves, r.padroes);

    // Rows whose owner is missing: one line each, then all deleted.
    const std::string tabela = NomeSql(tb);
    const std::string orfas = " FROM " + tabela + " WHERE NOT EXISTS (SELECT 1 FROM " + NomeSql(dono) + " o WHERE o." +
                              CampoSql(dono, r.chaveDono) + " = " + tabela + "." + CampoSql(tb, r.campoDono) + ")";
    const long quantas = static_cast<long>(s_.Conexao->Executa("SELECT COUNT(*)" + orfas)[0][0].ComoLong());
    for (long i = 0; i < quantas; ++i) RegistraInconsistencia(1501);
    if (quantas > 0) s_.Conexao->Executa("DELETE" + orfas);

    // An account with centre rows keeps cost-centre balances.
    if (indice == 6) {
        const std::string flag = Aspas(C::Plano::FlagCentro.nome);
        const auto contas = s_.Conexao->Executa(
            "SELECT DISTINCT p." + CampoSql(dono, C::Plano::Codigo) + ", p." + CampoSql(dono, C::Plano::Tipo) +
            " FROM " + NomeSql(dono) + " p JOIN " + tabela + " c ON c." + CampoSql(tb, C::SaldoCentros::Codigo) +
            " = p." + CampoSql(dono, C::Plano::Codigo) + " WHERE p." + flag + " IS NOT 'S'");
        for (const auto& linha : contas) {
            const long codigo = static_cast<long>(linha[0].ComoLong());
            if (linha[1].ComoTexto() == "S") RemoveCentrosSintetica(codigo);
            else MarcaCentrosConta(codigo);
        }
        ComparaCentrosContas();
    }
    RegistrosLidos = RegistrosContados - 1;
    Avanca();
}

// The account has centre rows but its flag says it has none: the flag becomes "S". The sums then
// feed the account's parents from its centre rows, so the catch-all row "00.000" takes every
// amount the account holds beyond its other centres (opening balance and each month's debit,
// credit, closing and budget), and every entry side on the account without a split of its own
// (journal, drafts and standard entries) gets the split "00.000" with its whole value, as the
// posting unit would have written it: the centre rows add up to the account, and an entry taken
// out later takes its amount from the row that holds it. An account whose flag alone was reset,
// its rows and splits kept, thus only gets its flag back: nothing is moved, and its heading line
// in the report says so rather than that amounts went to "00.000".
void Diagnostico::MarcaCentrosConta(long codigo) {
    Tabela& p = *s_.Fonte.TabPlano;
    if (!LocalizaConta(s_, Valor(codigo), 3, true)) return;
    std::vector<int> posicoesPlano{C::Plano::SaldoInicial}, posicoesCentro{C::SaldoCentros::SaldoInicial};
    for (int m = 1; m <= 12; ++m)
        for (ColunaMes coluna : {ColunaMes::Debito, ColunaMes::Credito, ColunaMes::Apuracao, ColunaMes::Previsto}) {
            posicoesPlano.push_back(PosicaoMesPlano(m, coluna));
            posicoesCentro.push_back(PosicaoMesSaldoCentros(m, coluna));
        }
    std::vector<double> resto;
    for (int pos : posicoesPlano) resto.push_back(p.Campo(pos).ComoDouble());
    CorrigeCampo(CAT_PLANO, C::Plano::FlagCentro, Valor("S"));
    Tabela& c = *s_.Fonte.TabSaldosCentro;
    std::vector<double> geralAntes(resto.size(), 0.0);
    if (LocalizaSaldoCentro(s_, 1, codigo, "", true))
        for (; !c.Eof() && Numero(c, C::SaldoCentros::Codigo) == codigo; c.MoveNext()) {
            const bool geral = Texto(c, C::SaldoCentros::Centro) == kCentroGeral;
            for (size_t i = 0; i < resto.size(); ++i) {
                const double valor = Arredondado(c.Campo(posicoesCentro[i]).ComoDouble(), 2);
                if (geral) geralAntes[i] = valor;
                else resto[i] -= valor;
            }
        }
    CriaSaldoCentro(s_, codigo);
    if (LocalizaSaldoCentro(s_, 1, codigo, kCentroGeral, true)) {
        c.Edit();
        for (size_t i = 0; i < resto.size(); ++i) c.Define(posicoesCentro[i], Valor(Arredondado(resto[i], 2)));
        c.Update();
    }
    // The line says what the catch-all row took, as year totals of each column; nothing taken, no
    // line.
    std::vector<double> movido(resto.size());
    bool moveu = false;
    for (size_t i = 0; i < resto.size(); ++i) {
        movido[i] = Arredondado(Arredondado(resto[i], 2) - geralAntes[i], 2);
        moveu = moveu || movido[i] != 0;
    }
    // The heading says which of the two happened: amounts moved, or the flag alone came back.
    if (!LocalizaConta(s_, Valor(codigo), 3, true)) throw ErroBanco(ERRO_GERAL, "Conta não encontrada");
    RegistraInconsistencia(moveu ? achado::FlagCentroSemIndicador : achado::FlagCentroRestaurado);
    if (moveu) {
        double debitos = 0, creditos = 0, apuracao = 0, previsto = 0;
        for (int m = 1; m <= 12; ++m) {
            const size_t i = static_cast<size_t>(4 * (m - 1) + 1);
            debitos += movido[i];
            creditos += movido[i + 1];
            apuracao += movido[i + 2];
            previsto += movido[i + 3];
        }
        auto quantia = [](double v) { return Format(Arredondado(v, 2), "#,##0.00"); };
        GravaMensagemErros(s_, kMsgMovidoParaGeral,
                           "saldo inicial " + quantia(movido[0]) + "; débitos " + quantia(debitos) + "; créditos " +
                               quantia(creditos) + "; apuração " + quantia(apuracao) + "; previsões " +
                               quantia(previsto));
    }

    // The entry sides on the account that have no split of their own.
    const TabelaBanco l = DaFonte(s_, CAT_LANCAMENTOS);
    const TabelaBanco d = DaFonte(s_, CAT_CENTROSLAN);
    struct LadoConta {
        const char* lado;
        int conta, flag;
        const char* usos;  // the side codes that use this side
    };
    const LadoConta lados[2] = {{"D", C::Lancamentos::Debite, C::Lancamentos::CentroDebi, "DA"},
                                {"C", C::Lancamentos::Credite, C::Lancamentos::CentroCred, "CA"}};
    long incluidos = 0;
    for (const LadoConta& x : lados) {
        const auto linhas = s_.Conexao->Executa(
            "SELECT " + CampoSql(l, C::Lancamentos::Registro) + ", " + CampoSql(l, C::Lancamentos::Valor) + ", " +
                CampoSql(l, C::Lancamentos::DebCred) + " FROM " + NomeSql(l) + " e WHERE e." + CampoSql(l, x.conta) +
                " = ?1 AND NOT EXISTS (SELECT 1 FROM " + NomeSql(d) + " d WHERE d." +
                CampoSql(d, C::CentrosLan::Lancamento) + " = e." + CampoSql(l, C::Lancamentos::Registro) +
                " AND d." + CampoSql(d, C::CentrosLan::Lado) + " = ?2)",
            {Valor(codigo), Valor(x.lado)});
        for (const auto& linha : linhas) {
            const std::string debCred = linha[2].ComoTexto();
            if (debCred.size() != 1 || std::string(x.usos).find(debCred) == std::string::npos) continue;
            const long registro = static_cast<long>(linha[0].ComoLong());
            if (!CriaCentroLancamento(s_, registro, x.lado, Arredondado(linha[1].ComoDouble(), 2)))
                throw ErroBanco(ERRO_GERAL, "Distribuição não incluída");
            s_.Conexao->Executa("UPDATE " + NomeSql(l) + " SET " + CampoSql(l, x.flag) + " = 'S' WHERE " +
                                    CampoSql(l, C::Lancamentos::Registro) + " = ?1",
                                {Valor(registro)});
            ++incluidos;
        }
    }
    if (incluidos > 0) GravaMensagemErros(s_, kMsgLadosComGeral, std::to_string(incluidos));
    const long gemeos = DistribuiGemeosAoGeral(codigo);
    if (gemeos > 0) GravaMensagemErros(s_, kMsgGemeosComGeral, std::to_string(gemeos));
    somatoria_ = true;
}

// An account with centres whose rows no longer add up to it (a figure typed on the account, or a
// row changed by hand): the next summing takes the account's opening balance and budgets from the
// rows, without a word, while a month's debits and credits it leaves as they are (the parents get
// the account's own, the parents' rows the rows'), which only recovering the balances and posting
// the year again mends. Which of the two is right only the person can tell, so each differing
// column is reported (the account's figure and the rows', with the way out that fits it) and
// nothing is repaired. The result-closing columns are not summed and not compared.
void Diagnostico::ComparaCentrosContas() {
    static const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",    "maio",     "junho",
                                         "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    std::vector<int> posicoesPlano{C::Plano::SaldoInicial}, posicoesCentro{C::SaldoCentros::SaldoInicial};
    std::vector<std::string> nomes{"saldo inicial"};
    for (int m = 1; m <= 12; ++m)
        for (ColunaMes coluna : {ColunaMes::Debito, ColunaMes::Credito, ColunaMes::Previsto}) {
            posicoesPlano.push_back(PosicaoMesPlano(m, coluna));
            posicoesCentro.push_back(PosicaoMesSaldoCentros(m, coluna));
            nomes.push_back(std::string(coluna == ColunaMes::Debito    ? "débitos de "
                                        : coluna == ColunaMes::Credito ? "créditos de "
                                                                       : "previsão de ") +
                            kMeses[m - 1]);
        }
    auto quantia = [](long long c) { return Format(static_cast<double>(c) / 100.0, "#,##0.00"); };
    Tabela& p = *s_.Fonte.TabPlano;
    Tabela& c = *s_.Fonte.TabSaldosCentro;
    const TabelaBanco plano = DaFonte(s_, CAT_PLANO);
    bool recuperar = false;  // a month's debits or credits reported (5529)
    std::vector<long> codigos;
    for (const auto& linha : s_.Conexao->Executa("SELECT " + CampoSql(plano, C::Plano::Codigo) + " FROM " +
                                                 NomeSql(plano) + " WHERE " + CampoSql(plano, C::Plano::FlagCentro) +
                                                 " = 'S' AND " + CampoSql(plano, C::Plano::Tipo) + " IS NOT 'S' ORDER BY " +
                                                 CampoSql(plano, C::Plano::Conta)))
        codigos.push_back(static_cast<long>(linha[0].ComoLong()));
    for (long codigo : codigos) {
        std::vector<long long> linhas(posicoesCentro.size(), 0);
        bool temLinhas = false;
        if (LocalizaSaldoCentro(s_, 1, codigo, "", true))
            for (; !c.Eof() && Numero(c, C::SaldoCentros::Codigo) == codigo; c.MoveNext()) {
                temLinhas = true;
                for (size_t i = 0; i < linhas.size(); ++i) linhas[i] += Centavos(c.Campo(posicoesCentro[i]).ComoDouble());
            }
        if (!temLinhas || !LocalizaConta(s_, Valor(codigo), 3, true)) continue;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const long long conta = Centavos(p.Campo(posicoesPlano[i]).ComoDouble());
            if (conta == linhas[i]) continue;
            ++Inconsistencias;
            // After the opening, each month's debits, credits and budget in turn.
            const bool movimento = i > 0 && (i - 1) % 3 != 2;
            GravaMensagemErros(s_, movimento ? kMsgMovimentoCentrosNaoSoma : kMsgCentrosNaoSomam,
                               Texto(p, C::Plano::Conta), nomes[i],
                               "conta " + quantia(conta) + "; centros " + quantia(linhas[i]));
            recuperar = recuperar || movimento;
        }
    }
    // The recovery 5529 tells wants the year's closed months open, its closings undone: the
    // closings a way back keeps undone are named here, to make again, with the way.
    if (!recuperar) return;
    std::vector<int> fechados;
    for (int m = 1; m <= 12; ++m)
        if (s_.MesesFechados[static_cast<size_t>(m)]) fechados.push_back(m);
    if (fechados.empty()) return;
    CaminhoDeVolta caminho =
        CaminhoDeVoltaSessao(s_, fechados, "os meses fechados", ", feitas a recuperação e a contabilização,");
    if (CaminhoAlemDaRecusa(caminho)) GravaLinhaErros(s_, TextoAposApuracaoBloqueia("", caminho));
}

// A synthetic account holds sums: its centre rows are the summing's to build from the accounts
// below it. A row left on one whose flag is not "S" is removed rather than made into the
// account's centres (the same run's summing would undo that, after it was reported as moved).
void Diagnostico::RemoveCentrosSintetica(long codigo) {
    if (!LocalizaConta(s_, Valor(codigo), 3, true)) return;
    RegistraInconsistencia(achado::CentrosContaSintetica);
    const TabelaBanco c = DaFonte(s_, CAT_SALDOCENTROS);
    s_.Conexao->Executa("DELETE FROM " + NomeSql(c) + " WHERE " + CampoSql(c, C::SaldoCentros::Codigo) + " = ?1",
                        {Valor(codigo)});
    Bombeia();
    somatoria_ = true;
}

std::unordered_set<long> Diagnostico::ContasComLinhasSemFlag() {
    const TabelaBanco p = DaFonte(s_, CAT_PLANO);
    const TabelaBanco c = DaFonte(s_, CAT_SALDOCENTROS);
    std::unordered_set<long> contas;
    for (const auto& linha : s_.Conexao->Executa(
             "SELECT DISTINCT p." + CampoSql(p, C::Plano::Codigo) + " FROM " + NomeSql(p) + " p JOIN " + NomeSql(c) +
             " c ON c." + CampoSql(c, C::SaldoCentros::Codigo) + " = p." + CampoSql(p, C::Plano::Codigo) + " WHERE p." +
             CampoSql(p, C::Plano::FlagCentro) + " IS NOT 'S' AND p." + CampoSql(p, C::Plano::Tipo) + " IS NOT 'S'"))
        contas.insert(static_cast<long>(linha[0].ComoLong()));
    return contas;
}

void Diagnostico::NomeiaLancamento(long long marca) {
    Tabela& l = *s_.Fonte.TabLancamentos;
    l.IrPara(marca);
    GravaMensagemErros(s_, kMsgDistribuicaoNaoConciliada);
    GravaMensagemErros(s_, 10901, Detalhe(DescricaoLancamento(l, s_.AnoAtual)));
}

// ---- check 3: the entries of the year -----------------------------------------------------------

namespace {

// The fields of one side of an entry.
struct CamposLado {
    const char* lado;
    int conta, historico1, historico2, centro;
};
constexpr CamposLado kLadosLancamento[2] = {
    {"D", C::Lancamentos::Debite, C::Lancamentos::HstDebi1, C::Lancamentos::HstDebi2, C::Lancamentos::CentroDebi},
    {"C", C::Lancamentos::Credite, C::Lancamentos::HstCred1, C::Lancamentos::HstCred2, C::Lancamentos::CentroCred}};

// code -> centre flag of every account (a Null flag reads "N").
std::unordered_map<long, std::string> FlagsDoPlano(Sessao& s) {
    const TabelaBanco p = DaFonte(s, CAT_PLANO);
    std::unordered_map<long, std::string> flags;
    for (const auto& linha : s.Conexao->Executa("SELECT " + CampoSql(p, C::Plano::Codigo) + ", " +
                                                CampoSql(p, C::Plano::FlagCentro) + " FROM " + NomeSql(p)))
        flags[static_cast<long>(linha[0].ComoLong())] = linha[1].Nulo() ? "N" : linha[1].ComoTexto();
    return flags;
}

// In cents: the month column of account `conta` less the same column of its centre rows (0 when
// it has none).
long long DesvioCentros(Sessao& s, long conta, int mes, ColunaMes coluna) {
    if (mes < 1 || mes > 12) return 0;
    const TabelaBanco p = DaFonte(s, CAT_PLANO);
    const TabelaBanco c = DaFonte(s, CAT_SALDOCENTROS);
    const auto linhas = s.Conexao->Executa("SELECT COUNT(*), TOTAL(" + CampoSql(c, PosicaoMesSaldoCentros(mes, coluna)) +
                                               ") FROM " + NomeSql(c) + " WHERE " +
                                               CampoSql(c, C::SaldoCentros::Codigo) + " = ?1",
                                           {Valor(conta)});
    if (linhas.empty() || linhas[0][0].ComoLong() == 0) return 0;
    const auto valorConta = s.Conexao->Executa("SELECT " + CampoSql(p, PosicaoMesPlano(mes, coluna)) + " FROM " +
                                               NomeSql(p) + " WHERE " + CampoSql(p, C::Plano::Codigo) + " = ?1",
                                           {Valor(conta)});
    if (valorConta.empty()) return 0;
    return Centavos(valorConta[0][0].ComoDouble() - linhas[0][1].ComoDouble());
}

}  // namespace

void Diagnostico::VerificaLancamentos() {
    TabelaAtual = CAT_LANCAMENTOS;
    Tabela& l = Aberta(s_.Fonte.TabLancamentos);
    TestaVazia(l);
    {
        const TabelaBanco tb = DaFonte(s_, CAT_LANCAMENTOS);
        const std::string reg = CampoSql(tb, C::Lancamentos::Registro);
        const auto r = s_.Conexao->Executa("SELECT COUNT(*), COUNT(" + reg + "), MIN(" + reg + "), MAX(" + reg +
                                           ") FROM " + NomeSql(tb))[0];
        const long long n = r[0].ComoLong();
        if (r[1].ComoLong() != n || r[2].ComoLong() != 1 || r[3].ComoLong() != n)
            RegistraInconsistencia(achado::NumeracaoLancamentos);
    }
    std::vector<std::pair<int, Valor>> padroes{
        {C::Lancamentos::Mes, Valor(1)},           {C::Lancamentos::Dia, Valor(1)},
        {C::Lancamentos::Lote, Valor(0)},          {C::Lancamentos::Documento, Valor("")},
        {C::Lancamentos::DebCred, Valor("A")},     {C::Lancamentos::Debite, Valor(0)},
        {C::Lancamentos::HstDebi1, Valor("")},     {C::Lancamentos::HstDebi2, Valor("")},
        {C::Lancamentos::CentroDebi, Valor("N")},  {C::Lancamentos::Credite, Valor(0)},
        {C::Lancamentos::HstCred1, Valor("")},     {C::Lancamentos::HstCred2, Valor("")},
        {C::Lancamentos::CentroCred, Valor("N")},  {C::Lancamentos::Valor, Valor(0.0)},
        {C::Lancamentos::Usuario, Valor(0)},       {C::Lancamentos::Contabilizado, Valor("N")},
        {C::Lancamentos::Deletado, Valor("N")},    {C::Lancamentos::Participante, Valor(0)},
        {C::Lancamentos::Texto19, Valor("")}};
    ReparaNulos(CAT_LANCAMENTOS, {}, padroes);

    const auto flags = FlagsDoPlano(s_);
    comLinhas_ = ContasComLinhasSemFlag();
    const std::vector<long long> marcas = Marcas(l, "PrimaryKey", false);
    Bombeia();
    for (long long marca : marcas) {
        Avanca();
        TrataLancamento(marca, flags);
    }
    MesesFechadosPor992();
}

void Diagnostico::TrataLancamento(long long marca, const std::unordered_map<long, std::string>& flags) {
    Tabela& l = *s_.Fonte.TabLancamentos;
    Tabela& split = *s_.Fonte.TabCentrosLancamento;
    l.IrPara(marca);
    const long registro = Numero(l, C::Lancamentos::Registro);
    const bool contabilizado = Texto(l, C::Lancamentos::Contabilizado) == "S";
    // A line that says the entry was not repaired follows the entry's own finding; without one,
    // it is named first.
    const long achadosAntes = Inconsistencias;
    auto nomeia = [&] {
        if (Inconsistencias == achadosAntes) NomeiaLancamento(marca);
    };
    auto mes = [&] { return Numero(l, C::Lancamentos::Mes); };
    auto dia = [&] { return Numero(l, C::Lancamentos::Dia); };
    auto corrige = [&](int pos, const Valor& v) {
        l.IrPara(marca);
        CorrigeCampo(CAT_LANCAMENTOS, pos, v);
    };
    // A posted entry's date is not changed behind its balances: the finding says so.
    auto dataNaoAlterada = [&] { GravaMensagemErros(s_, kMsgContabilizadoNaoAlterado); };

    // Deletion mark.
    const std::string deletado = Texto(l, C::Lancamentos::Deletado);
    if (deletado == "S") {
        if (contabilizado) RegistraInconsistencia(1602);
    } else if (deletado != "N") {
        corrige(C::Lancamentos::Deletado, Valor("N"));
    }
    // A posted entry's date finding says it was not corrected (the next line says why).
    auto achadoData = [&](int codigo) {
        if (!contabilizado) {
            RegistraInconsistencia(codigo);
            return;
        }
        const char* texto = codigo == 1603   ? "mês menor que 1"
                            : codigo == 1604 ? "mês maior que 12"
                            : codigo == 1605 ? "dia menor que 1"
                            : codigo == 1606 ? "dia maior que o último dia do mês"
                                             : "mês e dia não informados";
        ++Inconsistencias;
        l.IrPara(marca);
        GravaMensagemErros(s_, kMsgDataContabilizado, texto);
        GravaMensagemErros(s_, 10901, Detalhe(DescricaoLancamento(l, s_.AnoAtual)));
    };
    // An entry without month and day.
    if (mes() < 1 && dia() < 1) {
        achadoData(1614);
        if (contabilizado) {
            dataNaoAlterada();
        } else {
            corrige(C::Lancamentos::Mes, Valor(12));
            corrige(C::Lancamentos::Dia, Valor(31));
            corrige(C::Lancamentos::Lote, Valor(0));
            corrige(C::Lancamentos::Contabilizado, Valor("N"));
            corrige(C::Lancamentos::Deletado, Valor("S"));
            corrige(C::Lancamentos::DebCred, Valor("A"));
        }
    }
    auto dataErrada = [&](int codigo, int pos, long valor) {
        achadoData(codigo);
        if (contabilizado) dataNaoAlterada();
        else corrige(pos, Valor(valor));
    };
    if (mes() < 1) dataErrada(1603, C::Lancamentos::Mes, 1);
    else if (mes() > 12) dataErrada(1604, C::Lancamentos::Mes, 12);
    if (dia() < 1) dataErrada(1605, C::Lancamentos::Dia, 1);
    if (const int ultimo = UltimoDia(mes(), s_.AnoAtual); ultimo > 0 && dia() > ultimo)
        dataErrada(1606, C::Lancamentos::Dia, ultimo);
    // Only a posted entry keeps a month outside the year: nothing else of it can be checked.
    if (mes() < 1 || mes() > 12) return;

    // Side code: the side an entry does not use is cleared.
    const std::string debCred = Texto(l, C::Lancamentos::DebCred);
    if (debCred == "D" || debCred == "C") {
        const CamposLado& outro = kLadosLancamento[debCred == "D" ? 1 : 0];
        if (Numero(l, outro.conta) != 0 || !Texto(l, outro.historico1).empty() || !Texto(l, outro.historico2).empty() ||
            Texto(l, outro.centro) != "N") {
            l.IrPara(marca);
            l.Edit();
            l.Define(outro.conta, Valor(0));
            l.Define(outro.historico1, Valor(""));
            l.Define(outro.historico2, Valor(""));
            // The empty flag the clearing leaves becomes "N" with the split flags below.
            l.Define(outro.centro, Valor("N"));
            l.Update();
            Bombeia();
        }
    } else if (debCred != "A") {
        RegistraInconsistencia(achado::LadoInvalido);
    }

    // Batch cover.
    const long lote = Numero(l, C::Lancamentos::Lote);
    if (!LocalizaCapaLote(s_, 1, static_cast<int>(mes()), static_cast<int>(lote), true)) {
        Tabela& capa = *s_.Fonte.TabCapaLote;
        long serial = Hoje();
        capa.AddNew();
        capa.Define(C::CapaLote::Mes, Valor(mes()));
        capa.Define(C::CapaLote::Lote, Valor(lote));
        capa.Define(C::CapaLote::Descricao, Valor(std::string(kTextoCapaDiagnostico) + DataDeSerial(serial)));
        capa.Define(C::CapaLote::Dia, Valor(dia()));
        capa.Define(C::CapaLote::Valor, Valor(0.0));
        capa.Define(C::CapaLote::TotalDebito, Valor(0.0));
        capa.Define(C::CapaLote::TotalCredito, Valor(0.0));
        capa.Define(C::CapaLote::Situacao, Valor("A"));
        capa.Define(C::CapaLote::Deletado, Valor("N"));
        capa.Define(C::CapaLote::Partida, Valor("M"));
        capa.Update();
        Bombeia();
        RegistraInconsistencia(1607);
        if (!LocalizaCapaLote(s_, 1, static_cast<int>(mes()), static_cast<int>(lote), true)) return;
    }
    const Valor partida = s_.Fonte.TabCapaLote->Campo(C::CapaLote::Partida);
    const bool simples = partida.Nulo() ? lote == 0 : partida.ComoTexto() == "S";

    // History.
    l.IrPara(marca);
    const std::string dc = Texto(l, C::Lancamentos::DebCred);
    const size_t hd = dc == "D" || dc == "A" ? TiraEspacos(Texto(l, C::Lancamentos::HstDebi1)).size() : 0;
    const size_t hc = dc == "C" || dc == "A" ? TiraEspacos(Texto(l, C::Lancamentos::HstCred1)).size() : 0;
    if (simples ? (hd == 0 || hc == 0) : (hd == 0 && hc == 0)) {
        RegistraInconsistencia(1608);
        return;
    }
    // Value.
    const double valor = l.Campo(C::Lancamentos::Valor).ComoDouble();
    if (valor <= 0) {
        RegistraInconsistencia(1609);
        return;
    }
    if (valor > kValorMaximo) {
        RegistraInconsistencia(1610);
        return;
    }
    const double v = Arredondado(valor, 2);

    // The split repairs of a posted entry are made with the entry out of the balances: unposted,
    // changed and posted again inside a savepoint, so its balances follow the new split. When the
    // posting unit refuses, the savepoint goes back and the entry stays as it was.
    Conexao& con = *s_.Conexao;
    bool aberto = false, recusado = false, pular = false;
    FalhaSaldos falha;
    auto recusa = [&] {
        con.Rollback();
        aberto = false;
        // A failure of the disk is no fault of this entry: the run stops instead of going on.
        if (db::FalhaDoBanco(falha.numero)) throw ErroBanco(falha.numero, falha.texto);
        recusado = true;
        nomeia();
        GravaMensagemErros(s_, kMsgDistribuicaoRecusada, falha.texto);
    };
    // The unpost takes the split rows as they are stored. When one was changed behind the posting
    // unit, it takes another amount than the posting put, and the repost leaves the account's
    // centre rows off the account: the repair is then not made. For each side, the account's
    // month column less the same column of its centre rows, before the unpost and after the repost.
    std::vector<std::pair<std::string, long long>> desvios;
    auto mede = [&] {
        std::vector<std::pair<std::string, long long>> r;
        l.IrPara(marca);
        const int m = static_cast<int>(mes());
        const std::string debCred = Texto(l, C::Lancamentos::DebCred);
        for (const CamposLado& lado : kLadosLancamento) {
            if (debCred != "A" && debCred != lado.lado) continue;
            const long conta = Numero(l, lado.conta);
            const auto flag = flags.find(conta);
            if (flag == flags.end() || (flag->second != "S" && !comLinhas_.count(conta))) continue;
            const ColunaMes coluna = lado.lado == std::string("D") ? ColunaMes::Debito : ColunaMes::Credito;
            r.emplace_back(std::to_string(conta) + lado.lado, DesvioCentros(s_, conta, m, coluna));
        }
        return r;
    };
    auto prepara = [&] {
        if (!contabilizado || aberto) return !recusado;
        if (recusado) return false;
        con.BeginTrans();
        aberto = true;
        desvios = mede();
        l.IrPara(marca);
        if (!ContabilizaLancamento(s_, false, ModoSaldos::Silencioso, &falha)) {
            recusa();
            return false;
        }
        return true;
    };
    auto temLinhas = [&](const char* lado) { return LocalizaCentroLancamento(s_, 1, registro, lado, "", true); };
    auto excluiLinhas = [&](const char* lado) {
        while (LocalizaCentroLancamento(s_, 1, registro, lado, "", true)) {
            split.Delete();
            Bombeia();
        }
    };

    try {
        // Accounts of both sides.
        for (const CamposLado& lado : kLadosLancamento) {
            if (recusado) break;
            l.IrPara(marca);
            const long conta = Numero(l, lado.conta);
            const auto achou = flags.find(conta);
            if (achou == flags.end()) {
                if (simples || conta != 0) {
                    RegistraInconsistencia(1611);
                    pular = true;
                    break;
                }
                continue;
            }
            const std::string flagLado = Texto(l, lado.centro);
            if (achou->second == "S" && flagLado != "S") {
                RegistraInconsistencia(1612);
                if (!prepara()) break;
                corrige(lado.centro, Valor("S"));
                if (!temLinhas(lado.lado)) {
                    CriaCentroLancamento(s_, registro, lado.lado, v);
                    CriaSaldoCentro(s_, conta);
                    somatoria_ = true;
                }
            } else if (achou->second == "N" && flagLado == "S" && !comLinhas_.count(conta)) {
                RegistraInconsistencia(1613);
                if (!prepara()) break;
                corrige(lado.centro, Valor("N"));
                excluiLinhas(lado.lado);
            }
        }
        Bombeia();
        // Split flags and the reconciliation of each split side.
        for (const CamposLado& lado : kLadosLancamento) {
            if (recusado || pular) break;
            l.IrPara(marca);
            const std::string flag = Texto(l, lado.centro);
            if (flag == "S" && !temLinhas(lado.lado)) {
                RegistraInconsistencia(1612);
                if (!prepara()) break;
                if (CriaCentroLancamento(s_, registro, lado.lado, v)) somatoria_ = true;
            } else if (flag != "S" && flag != "N") {
                corrige(lado.centro, Valor("N"));
            }
            l.IrPara(marca);
            if (Texto(l, lado.centro) != "S") continue;
            if (!temLinhas(lado.lado)) {
                RegistraInconsistencia(1613);
                continue;
            }
            // The catch-all row takes the entry's value less the named centres. Where they add up
            // to the value or more there is no rest: the catch-all row goes, and an excess comes off
            // the largest named rows, so that the split equals its side and no row is left at 0,00
            // or below (a row brought to 0,00, or stored so, goes).
            std::vector<long long> marcas, lidos, centavos;
            std::ptrdiff_t geral = -1;
            long long soma = 0;
            for (; !split.Eof() && Numero(split, C::CentrosLan::Lancamento) == registro &&
                   Texto(split, C::CentrosLan::Lado) == lado.lado;
                 split.MoveNext()) {
                const long long lido = Centavos(split.Campo(C::CentrosLan::Valor).ComoDouble());
                marcas.push_back(split.Bookmark());
                lidos.push_back(lido);
                if (Texto(split, C::CentrosLan::Centro) == kCentroGeral) {
                    geral = static_cast<std::ptrdiff_t>(centavos.size());
                    centavos.push_back(0);
                } else {
                    centavos.push_back(lido);
                    soma += lido;
                }
            }
            if (soma < 0) continue;
            const long long novoGeral = FechaLadoDivisao(centavos, geral, Centavos(v));
            bool muda = novoGeral > 0;
            for (size_t i = 0; i < centavos.size(); ++i) muda = muda || centavos[i] != lidos[i] || centavos[i] == 0;
            if (!muda) continue;
            if (!prepara()) break;
            for (size_t i = 0; i < centavos.size(); ++i) {
                if (centavos[i] == lidos[i] && centavos[i] != 0) continue;
                split.IrPara(marcas[i]);
                if (centavos[i] == 0) {
                    split.Delete();
                } else {
                    split.Edit();
                    split.Define(C::CentrosLan::Valor, Valor(static_cast<double>(centavos[i]) / 100.0));
                    split.Update();
                }
            }
            if (novoGeral > 0 && CriaCentroLancamento(s_, registro, lado.lado, static_cast<double>(novoGeral) / 100.0))
                somatoria_ = true;
        }
        if (aberto) {
            l.IrPara(marca);
            if (!ContabilizaLancamento(s_, true, ModoSaldos::Silencioso, &falha)) {
                recusa();
            } else {
                const auto depois = mede();
                bool afasta = false;
                for (size_t i = 0; i < depois.size() && i < desvios.size(); ++i)
                    afasta = afasta || std::llabs(depois[i].second) > std::llabs(desvios[i].second);
                if (afasta) {
                    con.Rollback();
                    aberto = false;
                    recusado = true;
                    nomeia();
                    ++Inconsistencias;
                    GravaMensagemErros(s_, kMsgLinhasAlteradas);
                } else {
                    con.CommitTrans();
                    aberto = false;
                }
            }
        }
    } catch (...) {
        if (aberto) con.Rollback();
        throw;
    }
}

// Batch 992 (the closing of the result) closes its months and every month before them. The
// stored padlocks are the base, not the session's copy: another station may have closed or opened
// a month since this session loaded it, and writing the copy back would undo that.
void Diagnostico::MesesFechadosPor992() {
    const TabelaBanco tb = DaFonte(s_, CAT_LANCAMENTOS);
    Tabela& f = Aberta(s_.TabFechamento);
    f.Index("PrimaryKey");
    f.Seek("=", {Valor(s_.FonteAtual), Valor(s_.AnoAtual), Valor(s_.MoedaAtual)});
    if (f.NoMatch()) return;
    std::array<bool, 13> meses{};
    for (int m : MesesFechadosAno(s_, s_.FonteAtual, s_.AnoAtual, s_.MoedaAtual)) meses[static_cast<size_t>(m)] = true;
    for (const auto& linha : s_.Conexao->Executa("SELECT DISTINCT " + CampoSql(tb, C::Lancamentos::Mes) + " FROM " +
                                                 NomeSql(tb) + " WHERE " + CampoSql(tb, C::Lancamentos::Lote) +
                                                 " = 992")) {
        const long m = static_cast<long>(linha[0].ComoLong());
        if (m >= 1 && m <= 12) meses[static_cast<size_t>(m)] = true;
    }
    for (int m = 12; m >= 1; --m)
        if (meses[static_cast<size_t>(m)]) {
            for (int i = 1; i <= m; ++i) meses[static_cast<size_t>(i)] = true;
            break;
        }
    std::string texto;
    for (int m = 1; m <= 12; ++m) texto += meses[static_cast<size_t>(m)] ? "S" : "N";
    f.Seek("=", {Valor(s_.FonteAtual), Valor(s_.AnoAtual), Valor(s_.MoedaAtual)});
    if (f.NoMatch() || Texto(f, C::Fechamento::Meses) == texto) return;
    f.Edit();
    f.Define(C::Fechamento::Meses, Valor(texto));
    f.Update();
    fechamento_ = true;
}

// ---- checks 4 and 5: drafts and standard entries ------------------------------------------------

namespace {

struct Gemeo {
    int catalogo, catalogoSplit;
    int registro, valor, debite, credite, centroDebi, centroCred, historicoDebi, historicoCred;
};
constexpr Gemeo kRascunho{CAT_RASCUNHO,          CAT_CENTRORAS,        C::Rascunho::Registro,
                          C::Rascunho::Valor,    C::Rascunho::Debite,  C::Rascunho::Credite,
                          C::Rascunho::CentroDebi, C::Rascunho::CentroCred, C::Rascunho::HstDebi1,
                          C::Rascunho::HstCred1};
constexpr Gemeo kPadrao{CAT_LANCAPAD,          CAT_CENTROSPAD,       C::LancaPad::Registro,
                        C::LancaPad::Valor,    C::LancaPad::Debite,  C::LancaPad::Credite,
                        C::LancaPad::CentroDebi, C::LancaPad::CentroCred, C::LancaPad::HstDebi1,
                        C::LancaPad::HstCred1};

}  // namespace

void Diagnostico::VerificaRascunho() {
    TabelaAtual = CAT_RASCUNHO;
    Tabela& r = Aberta(s_.Fonte.TabRascunho);
    TestaVazia(r);
    ReparaNulos(CAT_RASCUNHO, {},
                {{C::Rascunho::Mes, Valor(1)},
                 {C::Rascunho::Dia, Valor(1)},
                 {C::Rascunho::Lote, Valor(0)},
                 {C::Rascunho::Documento, Valor("")},
                 {C::Rascunho::Debite, Valor(0)},
                 {C::Rascunho::HstDebi1, Valor("")},
                 {C::Rascunho::HstDebi2, Valor("")},
                 {C::Rascunho::Credite, Valor(0)},
                 {C::Rascunho::HstCred1, Valor("")},
                 {C::Rascunho::HstCred2, Valor("")},
                 {C::Rascunho::Valor, Valor(0.0)},
                 {C::Rascunho::CentroDebi, Valor("N")},
                 {C::Rascunho::CentroCred, Valor("N")}});
    comLinhas_ = ContasComLinhasSemFlag();
    const std::vector<long long> marcas = Marcas(r, "PrimaryKey", false);
    Bombeia();
    for (long long marca : marcas) {
        Avanca();
        TrataGemeo(true, marca);
    }
}

void Diagnostico::VerificaPadronizados() {
    TabelaAtual = CAT_LANCAPAD;
    Tabela& p = Aberta(s_.Fonte.TabLancaPad);
    TestaVazia(p);
    ReparaNulos(CAT_LANCAPAD, {},
                {{C::LancaPad::Documento, Valor("")},
                 {C::LancaPad::DebCred, Valor("A")},
                 {C::LancaPad::Debite, Valor(0)},
                 {C::LancaPad::HstDebi1, Valor("")},
                 {C::LancaPad::HstDebi2, Valor("")},
                 {C::LancaPad::CentroDebi, Valor("N")},
                 {C::LancaPad::Credite, Valor(0)},
                 {C::LancaPad::HstCred1, Valor("")},
                 {C::LancaPad::HstCred2, Valor("")},
                 {C::LancaPad::CentroCred, Valor("N")},
                 {C::LancaPad::Valor, Valor(0.0)}});
    comLinhas_ = ContasComLinhasSemFlag();
    const std::vector<long long> marcas = Marcas(p, "PrimaryKey", false);
    Bombeia();
    for (long long marca : marcas) {
        Avanca();
        TrataGemeo(false, marca);
    }
}

void Diagnostico::TrataGemeo(bool rascunho, long long marca) {
    const Gemeo& g = rascunho ? kRascunho : kPadrao;
    const int codigo = rascunho ? 1900 : 1700;
    // The draft codes of the value, account and split findings; the standard ones are 8 less.
    auto achado = [&](int casoRascunho) { RegistraInconsistencia(codigo + (rascunho ? casoRascunho : casoRascunho - 6)); };
    const TabelaBanco tb = DaFonte(s_, g.catalogo);
    Tabela& t = *tb.tabela;
    Tabela& split = *DaFonte(s_, g.catalogoSplit).tabela;
    t.IrPara(marca);
    const long registro = Numero(t, g.registro);
    auto corrige = [&](int pos, const Valor& v) {
        t.IrPara(marca);
        CorrigeCampo(g.catalogo, pos, v);
    };

    if (rascunho) {
        // The draft editor keeps blank drafts ready for typing: one with no account, no value and
        // no history is no inconsistency.
        bool emBranco = Numero(t, C::Rascunho::Debite) == 0 && Numero(t, C::Rascunho::Credite) == 0 &&
                        t.Campo(C::Rascunho::Valor).ComoDouble() == 0;
        for (int h : {C::Rascunho::HstDebi1, C::Rascunho::HstDebi2, C::Rascunho::HstCred1, C::Rascunho::HstCred2})
            emBranco = emBranco && TiraEspacos(Texto(t, h)).empty();
        if (emBranco) return;
        if (Numero(t, C::Rascunho::Mes) < 1) {
            RegistraInconsistencia(1901);
            corrige(C::Rascunho::Mes, Valor(1));
        } else if (Numero(t, C::Rascunho::Mes) > 12) {
            RegistraInconsistencia(1902);
            corrige(C::Rascunho::Mes, Valor(12));
        }
        if (Numero(t, C::Rascunho::Dia) < 1) {
            RegistraInconsistencia(1903);
            corrige(C::Rascunho::Dia, Valor(1));
        }
        if (const int ultimo = UltimoDia(Numero(t, C::Rascunho::Mes), s_.AnoAtual);
            ultimo > 0 && Numero(t, C::Rascunho::Dia) > ultimo) {
            RegistraInconsistencia(1904);
            corrige(C::Rascunho::Dia, Valor(ultimo));
        }
        if (Numero(t, C::Rascunho::Lote) > 990) RegistraInconsistencia(1905);
        if (TiraEspacos(Texto(t, g.historicoDebi)).empty() || TiraEspacos(Texto(t, g.historicoCred)).empty()) {
            RegistraInconsistencia(1906);
            return;
        }
    }
    const double valor = t.Campo(g.valor).ComoDouble();
    if (rascunho ? valor <= 0 : valor < 0) {
        achado(7);
        return;
    }
    if (valor > kValorMaximo) {
        achado(8);
        return;
    }
    const double v = Arredondado(valor, 2);
    auto temLinhas = [&](const char* lado) {
        return rascunho ? LocalizaCentroRascunho(s_, 1, registro, lado, "", true)
                        : LocalizaCentroPadrao(s_, 1, registro, lado, "", true);
    };
    auto geral = [&](const char* lado) {
        split.AddNew();
        // The two split tables share their layout.
        split.Define(C::CentroRas::Rascunho, Valor(registro));
        split.Define(C::CentroRas::Lado, Valor(lado));
        split.Define(C::CentroRas::Centro, Valor(kCentroGeral));
        // A standard entry's split is in per cent of whatever value it is given: the whole is 100.
        split.Define(C::CentroRas::Valor, Valor(rascunho ? v : 100.0));
        split.Update();
        Bombeia();
    };
    struct LadoGemeo {
        const char* lado;
        int conta, centro;
    };
    const LadoGemeo lados[2] = {{"D", g.debite, g.centroDebi}, {"C", g.credite, g.centroCred}};
    for (const LadoGemeo& lado : lados) {
        t.IrPara(marca);
        const long conta = Numero(t, lado.conta);
        if (!rascunho && conta == 0) continue;
        if (!LocalizaConta(s_, Valor(conta), 3, true)) {
            achado(9);
            return;
        }
        const Valor flagConta = s_.Fonte.TabPlano->Campo(C::Plano::FlagCentro);
        const std::string flag = flagConta.Nulo() ? "N" : flagConta.ComoTexto();
        t.IrPara(marca);
        const std::string flagLado = Texto(t, lado.centro);
        if (flag == "S" && flagLado == "N") {
            achado(10);
            corrige(lado.centro, Valor("S"));
            if (!temLinhas(lado.lado)) geral(lado.lado);
        } else if (flag == "N" && flagLado == "S" && !comLinhas_.count(conta)) {
            achado(11);
            corrige(lado.centro, Valor("N"));
            while (temLinhas(lado.lado)) {
                split.Delete();
                Bombeia();
            }
        }
    }
    Bombeia();
    for (const LadoGemeo& lado : lados) {
        t.IrPara(marca);
        const std::string flagLado = Texto(t, lado.centro);
        if (flagLado == "S" && !temLinhas(lado.lado)) {
            achado(10);
            geral(lado.lado);
        } else if (flagLado != "S" && flagLado != "N") {
            corrige(lado.centro, Valor("N"));
        }
    }
}

// The draft and standard entry sides on an account that has no split of their own get the split
// "00.000" with their whole value, as the journal's do when the account gets its flag back (the
// next run's checks 4 and 5 would otherwise find each of them). Answers how many.
long Diagnostico::DistribuiGemeosAoGeral(long codigo) {
    long incluidos = 0;
    for (const Gemeo* g : {&kRascunho, &kPadrao}) {
        const TabelaBanco t = DaFonte(s_, g->catalogo);
        const TabelaBanco d = DaFonte(s_, g->catalogoSplit);
        if (!t.tabela || !t.tabela->Aberta()) continue;
        Tabela& split = Aberta(d.tabela);
        // The two split tables share their layout.
        const std::string dono = CampoSql(d, C::CentroRas::Rascunho);
        const std::string lado = CampoSql(d, C::CentroRas::Lado);
        struct LadoGemeo {
            const char* lado;
            int conta, flag;
        };
        const LadoGemeo lados[2] = {{"D", g->debite, g->centroDebi}, {"C", g->credite, g->centroCred}};
        for (const LadoGemeo& x : lados) {
            const auto linhas = s_.Conexao->Executa(
                "SELECT " + CampoSql(t, g->registro) + ", " + CampoSql(t, g->valor) + " FROM " + NomeSql(t) +
                    " e WHERE e." + CampoSql(t, x.conta) + " = ?1 AND NOT EXISTS (SELECT 1 FROM " + NomeSql(d) +
                    " d WHERE d." + dono + " = e." + CampoSql(t, g->registro) + " AND d." + lado + " = ?2)",
                {Valor(codigo), Valor(x.lado)});
            for (const auto& linha : linhas) {
                const long registro = static_cast<long>(linha[0].ComoLong());
                // A standard entry's split is in per cent (the whole is 100); a draft's is its
                // value, and a draft without one (a blank row of the editor) gets no row of 0,00.
                const double valor = g == &kPadrao ? 100.0 : Arredondado(linha[1].ComoDouble(), 2);
                if (!(valor > 0)) continue;
                split.AddNew();
                split.Define(C::CentroRas::Rascunho, Valor(registro));
                split.Define(C::CentroRas::Lado, Valor(x.lado));
                split.Define(C::CentroRas::Centro, Valor(kCentroGeral));
                split.Define(C::CentroRas::Valor, Valor(valor));
                split.Update();
                s_.Conexao->Executa("UPDATE " + NomeSql(t) + " SET " + CampoSql(t, x.flag) + " = 'S' WHERE " +
                                        CampoSql(t, g->registro) + " = ?1",
                                    {Valor(registro)});
                Bombeia();
                ++incluidos;
            }
        }
    }
    return incluidos;
}

}  // namespace ledra
