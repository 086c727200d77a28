/*
 * Holds the draft entries in a workbook grid, one row per draft, and carries edits back to the
 * draft table and its centre-split table. CarregaRascunho fills the grid, and RegistroDaLinha
 * turns a row back into a record, adding from orfaos_ what the grid cannot show. FimEdicao takes a
 * finished cell: most edits just set LinhaAlterada and are stored when SelecaoAlterada leaves the
 * row, while a new account or value is stored at once because the split changes with it. Tools
 * that rewrite drafts call GravaPendente first and work in one transaction, since a reload
 * overwrites whatever the grid had not stored. A draft that another station deleted is reported
 * after the transaction has ended.
 */
#include "entries/EditorRascunho.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Centavos.h"
#include "core/Contas.h"
#include "core/Datas.h"
#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/DivisaoCentros.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "entries/CentrosRascunho.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace ra = db::campos::Rascunho;
namespace cr = db::campos::CentroRas;
namespace pl = db::campos::Plano;
namespace lp = db::campos::LancaPad;
namespace cp = db::campos::CentrosPad;
namespace hi = db::campos::Historicos;
using namespace rascunho;

namespace {

constexpr int RespostaSim = 6;
constexpr int MsgContasForaDoPlano = 5140;
constexpr int MaxHistorico = 50;
constexpr int MaxDocumento = 7;

double R2(double v) { return Arredondado(v, 2); }

// A draft missed by a lookup made inside a write's transaction (another station deleted it).
struct RascunhoAusente {
    // Carries the id out of the transaction's block, so that the handler can tell the user after
    // the write has been undone.
    long id;
};

// A chart account in the form the grid shows: Nome is the reduced code, " - " and the trimmed
// description. TeclaIgual and PreparaCentros later cut the description out again at that
// separator.
struct ContaPlano {
    std::string Conta, Nome;
    bool ComCentros = false;
};

// Pads to two digits for dates: 3 gives "03", 11 gives "11". Meant for numbers from 0 up.
std::string Dois(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Drops the fraction towards zero, so 3.9 counts as 3 and 0.9 as 0.
long Inteiro(std::string_view texto) { return static_cast<long>(std::trunc(NumeroInicial(texto))); }

// Clamps while the number is still a long, so a huge typed number is cut to the limit before it is
// narrowed to int.
int Limita(long v, int minimo, int maximo) { return static_cast<int>(std::clamp<long>(v, minimo, maximo)); }

// Without a message service the answer counts as no, so an operation that needs confirmation does
// not run.
bool Pergunta(Sessao& s, int numero, const std::string& t1 = "") {
    return s.Mensagens && s.Mensagens->MostraMensagem(numero, t1) == RespostaSim;
}

// 8 and 9 are the debit history and its complement, 13 and 14 the same pair on the credit side,
// five columns further on.
bool ColunaHistorico(int c) { return c == 8 || c == 9 || c == 13 || c == 14; }
// Columns 11 to 15 belong to the credit side. Every other column answers 1, including the shared
// ones such as month or value, so the result means something just for a column that belongs to a
// side.
int LadoDaColuna(int c) { return c >= 11 && c <= 15 ? 2 : 1; }

}  // namespace

// Slot 0 of the table is filler so that the month is the index. A month outside 1 to 12 gives 31,
// which leaves a day unrestricted; February 2024 gives 29, February 2023 gives 28.
int rascunho::UltimoDia(int mes, int ano) {
    static const int dias[13] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12) return 31;
    return mes == 2 && AnoBissexto(ano) ? 29 : dias[mes];
}

// ---------------------------------------------------------------- construction and settings

EditorRascunho::EditorRascunho(Sessao& sessao) : s_(sessao), grade_(std::make_shared<planilha::Pasta>()) {
    // The tools below compare this level with 1 before they let the user write drafts.
    NivelAcesso = AcessoOpcao(s_, 39);
    PreparaGrade();
    // A user without a settings file gets the file with this window's own options: no column
    // hidden (the entry card's first file hides the document, the complements and the centres).
    const auto arquivo = ConfiguracaoUsuario::ArquivoUsuario(s_.PastaRaiz, s_.CodigoUsuario);
    // With an error_code the existence test reports a path it cannot read through the return value
    // instead of throwing out of the constructor.
    std::error_code erro;
    const bool aberto = s_.ConfiguracaoUsuarioAtual && s_.ConfiguracaoUsuarioAtual->Arquivo() == arquivo;
    // Settled before ConfiguracaoDoUsuario is called, so that nothing the call does to the file
    // can change the answer. Settings already open for this same file count as present.
    const bool faltava = !aberto && !arquivo.empty() && !std::filesystem::exists(arquivo, erro);
    ConfiguracaoUsuario& c = ConfiguracaoDoUsuario(s_);
    if (faltava) {
        c.Opcoes.DesativaDocumento = false;
        c.Opcoes.DesativaCentros = false;
        c.Opcoes.DesativaHistorico2 = false;
        c.Grava(ConfiguracaoUsuario::Parte::Opcoes);
    }
}

const OpcoesFicha& EditorRascunho::Opcoes() const { return ConfiguracaoDoUsuario(s_).Opcoes; }

void EditorRascunho::PreparaGrade() {
    auto& g = *grade_;
    g.SetMaxCol(Colunas);
    // The grid keeps at least one row even without drafts, so linhas_ and not MaxRow is the number
    // of drafts.
    g.SetMaxRow(1);
    static const char* const titulos[Colunas + 1] = {"",
                                                    "Mês",
                                                    "Dia",
                                                    "Lote",
                                                    "No.Doc",
                                                    "Valor",
                                                    "Debite",
                                                    "Reduzido - Descrição da conta",
                                                    "Histórico debite",
                                                    "Complemento debite",
                                                    "Cc",
                                                    "Credite",
                                                    "Reduzido - Descrição da conta",
                                                    "Histórico credite",
                                                    "Complemento credite",
                                                    "Cc",
                                                    "Código Ras",
                                                    "Código Deb",
                                                    "Código Crd"};
    // Titles are indexed by column number, with slot 0 empty. Columns 16 to 18 carry the draft id
    // and the two account codes; they get a title but no width here.
    for (int c = 1; c <= Colunas; ++c) g.SetColText(c, titulos[c]);
    for (int c = 1; c <= 15; ++c) g.SetColWidth(c, LargurasPadrao[c]);
    g.SetHdrHeight(500);
}

// Applied again after each load, because CarregaRascunho clears the old rows with their formats.
// Without rows there is nothing to format.
void EditorRascunho::FormataLinhas(long ate) {
    if (ate < 1) return;
    auto formata = [&](int c, const char* formato, planilha::AlinhamentoH h) {
        grade_->AplicaEstilo(grade_->Sheet(), planilha::Faixa{1, c, int(ate), c}, [&](planilha::Estilo& e) {
            e.formato = formato;
            e.horizontal = h;
        });
    };
    using planilha::AlinhamentoH;
    formata(ColMes, "00", AlinhamentoH::Centro);
    formata(ColDia, "00", AlinhamentoH::Centro);
    formata(ColLote, "000", AlinhamentoH::Centro);
    formata(ColValor, "#,##0.00", AlinhamentoH::Direita);
    // The third section of the format draws a zero as "°". An empty cell therefore means the
    // account takes no centres, "°" that it takes them but has no split yet, and a number how many
    // split rows there are.
    formata(ColCentros(1), "0;-0;\"°\"", AlinhamentoH::Centro);
    formata(ColCentros(2), "0;-0;\"°\"", AlinhamentoH::Centro);
}

// Widths for columns 1 to 15; element 0 stays unused. When the stored widths add up to 1 or less,
// nothing useful was stored and all the defaults apply. Otherwise a single width of 0 falls back
// to its own default and the others keep their stored value.
std::array<int, 16> EditorRascunho::LargurasColunas() const {
    std::array<int, 16> l{};
    const ConfiguracaoUsuario& c = ConfiguracaoDoUsuario(s_);
    long soma = 0;
    for (int i = 1; i <= 15; ++i) soma += std::lround(double(c.LarguraRascunho(i)));
    for (int i = 1; i <= 15; ++i) {
        const int w = soma > 1 ? c.LarguraRascunho(i) : 0;
        l[size_t(i)] = w > 0 ? w : LargurasPadrao[i];
    }
    return l;
}

void EditorRascunho::GravaConfiguracao(const std::array<int, 16>& larguras) {
    ConfiguracaoUsuario& c = ConfiguracaoDoUsuario(s_);
    for (int i = 1; i <= 15; ++i) c.SetLarguraRascunho(i, larguras[size_t(i)]);
    c.Grava(ConfiguracaoUsuario::Parte::LargurasRascunho);
    c.Grava(ConfiguracaoUsuario::Parte::Opcoes);
}

// One option governs the same column on both sides, so a debit column and its credit counterpart
// are hidden together.
bool EditorRascunho::ColunaOculta(int coluna) const {
    const OpcoesFicha& o = Opcoes();
    switch (coluna) {
    case 4: return o.DesativaDocumento;
    case 7:
    case 12: return o.DesativaPadrao;
    case 9:
    case 14: return o.DesativaHistorico2;
    case 10:
    case 15: return o.DesativaCentros;
    default: return false;
    }
}

// ---------------------------------------------------------------- loading

long EditorRascunho::ProximoId() {
    // The last record in primary-key order has the highest id, and the split table is looked at as
    // well. With drafts up to 40 and a leftover split under 43 the answer is 44; with both tables
    // empty it is 1. Callers ask inside their write transaction and count further ids up
    // themselves, since an id is not reserved by asking for it.
    long maior = 0;
    db::Tabela& r = *s_.Fonte.TabRascunho;
    r.Index("PrimaryKey");
    if (!r.Vazia()) {
        r.MoveLast();
        maior = static_cast<long>(r.Campo(ra::Registro).ComoLong());
    }
    // A split row left behind under an id must never become a new draft's split.
    db::Tabela& c = *s_.Fonte.TabCentroRas;
    c.Index("PrimaryKey");
    if (!c.Vazia()) {
        c.MoveLast();
        maior = std::max(maior, static_cast<long>(c.Campo(cr::Rascunho).ComoLong()));
    }
    return maior + 1;
}

// Writes one record in the caller's transaction. With `novo` a record is added under r.Registro;
// otherwise the current record of TabRascunho is edited, so the caller must have just positioned
// the table with LocalizaRascunho or another draft would be overwritten. An edit leaves the id
// alone, and an empty centre flag is stored as "N".
void EditorRascunho::GravaRegistro(const RegistroRascunho& r, bool novo) {
    db::Tabela& t = *s_.Fonte.TabRascunho;
    if (novo) {
        t.AddNew();
        t.Define(ra::Registro, db::Valor(r.Registro));
    } else {
        t.Edit();
    }
    t.Define(ra::Mes, db::Valor(r.Mes));
    t.Define(ra::Dia, db::Valor(r.Dia));
    t.Define(ra::Lote, db::Valor(r.Lote));
    t.Define(ra::Documento, db::Valor(r.Documento));
    t.Define(ra::Debite, db::Valor(r.Conta[1]));
    t.Define(ra::HstDebi1, db::Valor(r.Historico[1]));
    t.Define(ra::HstDebi2, db::Valor(r.Complemento[1]));
    t.Define(ra::Credite, db::Valor(r.Conta[2]));
    t.Define(ra::HstCred1, db::Valor(r.Historico[2]));
    t.Define(ra::HstCred2, db::Valor(r.Complemento[2]));
    t.Define(ra::Valor, db::Valor(R2(r.Valor)));
    t.Define(ra::CentroDebi, db::Valor(r.Flag[1].empty() ? std::string("N") : r.Flag[1]));
    t.Define(ra::CentroCred, db::Valor(r.Flag[2].empty() ? std::string("N") : r.Flag[2]));
    t.Update();
}

// Adds ten blank drafts on day 1 of the active month. The first id comes from ProximoId and the
// rest follow it; they share one transaction, so a failure leaves none of them behind.
int EditorRascunho::InsereRascunhosVazios() {
    db::Transacao tr(*s_.Conexao, IniciaEscrita);
    long id = ProximoId();
    for (int i = 0; i < 10; ++i) {
        RegistroRascunho r;
        r.Registro = id++;
        r.Mes = s_.MesAtual;
        r.Dia = 1;
        r.Flag = {"", "N", "N"};
        GravaRegistro(r, true);
    }
    tr.Confirma();
    return 10;
}

// The result is false in every case, so a handler can report and leave with a single `return
// Falha(e)`.
bool EditorRascunho::Falha(const std::exception& e) {
    // A write another station kept out is told as such, the grid keeping what was typed; any other
    // failure goes to the error reporter.
    RelataFalhaEscrita(s_, e);
    return false;
}

// Repeats the lookup with its last argument false, the form that is not quiet, so the lookup
// itself tells the user that the draft is gone. Call it after the transaction has ended, so that
// no write is held open behind a message.
void EditorRascunho::AvisaRascunhoAusente(long id) {
    try {
        LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, false);
    } catch (const std::exception& e) {
        Falha(e);
    }
}

// Rebuilds the grid from the tables: the chart and split counts go into maps, the drafts into a
// list, and then the rows are written. Unsaved typing is lost, so callers store it or drop it on
// purpose beforehand. `paraOFim` places the cursor near the end; otherwise `linha` is used, with 0
// meaning the first row. False means the load failed part way.
bool EditorRascunho::CarregaRascunho(bool paraOFim, long linha) {
    Carregando = true;
    auto& g = *grade_;
    const bool repaint = g.Repaint();
    g.SetRepaint(false);
    // Clears as many rows as the previous load wrote, so it has to run before linhas_ is set to 0.
    // The orphan notes go too, as they are rebuilt from the same records.
    g.ClearRange(1, 1, int(std::max<long>(linhas_, 1)), Colunas, planilha::LimpaTudo);
    linhas_ = 0;
    orfaos_.clear();
    bool ok = true;
    try {
        // The option decides between the whole year and just the active month.
        const int primeiro = s_.Opcionais[11] ? 1 : s_.MesAtual;
        const int ultimo = s_.Opcionais[11] ? 12 : s_.MesAtual;
        // Only a user who may write drafts gets the active month's empty drafts.
        if (NivelAcesso == 1 && !LocalizaRascunho(s_, 2, 0, s_.MesAtual, -1, 0, 0, 0, true)) InsereRascunhosVazios();

        std::unordered_map<long, ContaPlano> plano;
        {
            // Each table is read through a cursor in its own block, so the cursor is gone before
            // the next read starts.
            apoio::CursorProprio t(s_.Fonte.BancoPlano, db::campos::Plano::kCatalogo, "Plano");
            if (!t->Vazia())
                for (t->MoveFirst(); !t->Eof(); t->MoveNext())
                    plano[static_cast<long>(t->Campo(pl::Codigo).ComoLong())] = {
                        TiraEspacos(t->Campo(pl::Conta).ComoTexto()),
                        t->Campo(pl::Reduzido).ComoTexto() + " - " + TiraEspacos(t->Campo(pl::Descricao).ComoTexto()),
                        t->Campo(pl::FlagCentro).ComoTexto() == "S"};
        }
        // Split rows per draft, index 1 for debit and 2 for credit. A draft met for the first time
        // gets an array of zeros from operator[], so counting needs no setup.
        std::unordered_map<long, std::array<int, 3>> contagem;
        {
            apoio::CursorProprio t(s_.Fonte.BancoLancamentos, db::campos::CentroRas::kCatalogo, "CentroRas");
            if (!t->Vazia())
                for (t->MoveFirst(); !t->Eof(); t->MoveNext())
                    ++contagem[static_cast<long>(t->Campo(cr::Rascunho).ComoLong())]
                              [t->Campo(cr::Lado).ComoTexto() == "D" ? 1 : 2];
        }
        // The drafts are read with the chart and the split counts above, then the reads are let
        // go: the grid is written, and its boxes shown, holding no read of the books.
        struct LadoLido {
            long conta = 0;
            std::string h1, h2, flag;
        };
        struct RascunhoLido {
            int mes = 0;
            double dia = 0, lote = 0, valor = 0;
            std::string documento;
            long id = 0;
            LadoLido lados[2];
        };
        std::vector<RascunhoLido> lidos;
        {
            apoio::CursorProprio t(s_.Fonte.BancoLancamentos, db::campos::Rascunho::kCatalogo, "Rascunho");
            // The index starts with the month, so the search lands on the first draft of the range
            // and the loop can stop at the first month beyond it. The grid takes over this order:
            // month, batch, day.
            t->Index("MêsLoteDia");
            t->Seek(">=", {db::Valor(primeiro)});
            if (!t->NoMatch()) {
                for (; !t->Eof() && static_cast<long>(lidos.size()) < MaxLinhas; t->MoveNext()) {
                    const int mes = static_cast<int>(t->Campo(ra::Mes).ComoLong());
                    if (mes > ultimo) break;
                    RascunhoLido& r = lidos.emplace_back();
                    r.mes = mes;
                    r.dia = double(t->Campo(ra::Dia).ComoLong());
                    r.lote = double(t->Campo(ra::Lote).ComoLong());
                    r.documento = t->Campo(ra::Documento).ComoTexto();
                    r.valor = t->Campo(ra::Valor).ComoDouble();
                    r.id = static_cast<long>(t->Campo(ra::Registro).ComoLong());
                    for (int lado = 1; lado <= 2; ++lado) {
                        LadoLido& l = r.lados[lado - 1];
                        l.conta = static_cast<long>(t->Campo(lado == 1 ? ra::Debite : ra::Credite).ComoLong());
                        l.h1 = t->Campo(lado == 1 ? ra::HstDebi1 : ra::HstCred1).ComoTexto();
                        l.h2 = t->Campo(lado == 1 ? ra::HstDebi2 : ra::HstCred2).ComoTexto();
                        l.flag = t->Campo(lado == 1 ? ra::CentroDebi : ra::CentroCred).ComoTexto();
                    }
                }
            }
        }
        CedeLeiturasSessao(s_);
        long foraDoPlano = 0;
        for (const RascunhoLido& r : lidos) {
            const long n = ++linhas_;
            const long id = r.id;
            EscreveNumero(n, ColMes, r.mes);
            EscreveNumero(n, ColDia, r.dia);
            EscreveNumero(n, ColLote, r.lote);
            EscreveTexto(n, ColDocumento, r.documento);
            EscreveNumero(n, ColValor, r.valor);
            EscreveNumero(n, ColRegistro, double(id));
            bool orfa = false;
            for (int lado = 1; lado <= 2; ++lado) {
                const LadoLido& l = r.lados[lado - 1];
                const long conta = l.conta;
                const auto it = plano.find(conta);
                // The account is no longer in the chart, or none was given. The row shows code 0
                // and blank cells for this side, and what the table holds goes to orfaos_.
                // RegistroDaLinha puts it back when the row is stored; without that, changing only
                // the day would erase the account and its history texts.
                if (it == plano.end()) {
                    EscreveNumero(n, ColCodigo(lado), 0);
                    if (conta != 0 || !l.h1.empty() || !l.h2.empty() || l.flag == "S") {
                        auto& o = orfaos_[id][size_t(lado)];
                        o = {true, conta, l.h1, l.h2, l.flag};
                        // Texts or a centre flag without an account are kept as well, but only a
                        // code that the chart lacks counts for the message.
                        if (conta != 0) orfa = true;
                    }
                    continue;
                }
                EscreveNumero(n, ColCodigo(lado), double(conta));
                EscreveTexto(n, ColConta(lado), it->second.Conta);
                EscreveTexto(n, ColNome(lado), it->second.Nome);
                EscreveTexto(n, ColHistorico(lado), l.h1);
                EscreveTexto(n, ColComplemento(lado), l.h2);
                if (l.flag == "S") {
                    const auto c = contagem.find(id);
                    EscreveNumero(n, ColCentros(lado), c == contagem.end() ? 0 : c->second[size_t(lado)]);
                }
            }
            // Counted once per draft, even when both of its accounts are missing from the chart.
            if (orfa) ++foraDoPlano;
            if (linhas_ == MaxLinhas) {
                if (s_.Mensagens) s_.Mensagens->MostraMensagem(203, "16.300");
                break;
            }
        }
        if (foraDoPlano > 0 && s_.Mensagens)
            s_.Mensagens->MostraMensagem(MsgContasForaDoPlano, std::to_string(foraDoPlano));
    } catch (const std::exception& e) {
        // The steps below still run after a failure, so the grid gets a valid size, cursor and
        // repaint state for the rows written so far.
        ok = Falha(e);
    }
    FormataLinhas(linhas_);
    g.SetMaxRow(int(std::max<long>(linhas_, 1)));
    ColunaAtual = 1;
    // Going to the end leaves the last ten rows below the cursor: with 120 drafts it lands on row
    // 110, and with 8 the result of -2 becomes row 1.
    if (paraOFim)
        LinhaAtual = std::max<long>(linhas_ - 10, 1);
    else
        LinhaAtual = linha > 0 ? linha : 1;
    // Keeps the cursor inside the list when it has become shorter, for example after a deletion.
    // An empty list gives row 1.
    LinhaAtual = std::max<long>(1, std::min(LinhaAtual, std::max<long>(linhas_, 1)));
    g.SetRepaint(repaint);
    g.SetSelection(int(LinhaAtual), 1, int(LinhaAtual), 1);
    g.SetActiveCell(int(LinhaAtual), 1);
    g.ShowActiveCell();
    Carregando = false;
    return ok;
}

// The pending row is stored first because the reload overwrites the grid; if that fails nothing is
// inserted. The reload follows even a failed insertion and ends near the last rows.
void EditorRascunho::InsereRegistros() {
    if (!GravaPendente()) return;
    try {
        InsereRascunhosVazios();
    } catch (const std::exception& e) {
        Falha(e);
    }
    CarregaRascunho(true, 0);
}

// Drops what was typed and not stored. Both flags are cleared before the reload, otherwise the
// next move of the selection would write or fill in something for a row that has been replaced.
void EditorRascunho::Atualiza() {
    LinhaAlterada = false;
    HistoricoPendente = false;
    CarregaRascunho(false, 0);
}

// ---------------------------------------------------------------- rows

bool EditorRascunho::Vazia(long linha, int coluna) const {
    // Looks at the cell's type and not its number, because 0 in a centre column is a real state:
    // centres accepted, none split yet.
    return grade_->TipoSRC(grade_->Sheet(), int(linha), coluna) == planilha::TipoCelula::Vazia;
}

// 0 stands for a row outside the list; callers take an id below 1 as no draft and skip the table.
long EditorRascunho::Id(long linha) const {
    if (linha < 1 || linha > linhas_) return 0;
    return std::lround(grade_->NumberRC(int(linha), ColRegistro));
}

// The way back from grid to record, used by each write of an existing row. The centre flag is "S"
// whenever the centre cell holds anything, 0 included. For a side kept in orfaos_ the stored
// account and flag win over the blank cells.
RegistroRascunho EditorRascunho::RegistroDaLinha(long linha) const {
    const auto& g = *grade_;
    const int r = int(linha);
    RegistroRascunho x;
    x.Registro = Id(linha);
    x.Mes = int(std::lround(g.NumberRC(r, ColMes)));
    x.Dia = int(std::lround(g.NumberRC(r, ColDia)));
    x.Lote = int(std::lround(g.NumberRC(r, ColLote)));
    x.Documento = g.TextRC(r, ColDocumento);
    x.Valor = R2(g.NumberRC(r, ColValor));
    const auto o = orfaos_.find(x.Registro);
    for (int lado = 1; lado <= 2; ++lado) {
        const size_t i = size_t(lado);
        x.Conta[i] = std::lround(g.NumberRC(r, ColCodigo(lado)));
        x.Historico[i] = g.TextRC(r, ColHistorico(lado));
        x.Complemento[i] = g.TextRC(r, ColComplemento(lado));
        x.Flag[i] = Vazia(linha, ColCentros(lado)) ? "N" : "S";
        if (o == orfaos_.end() || !o->second[i].orfao) continue;
        const LadoOrfao& l = o->second[i];
        x.Conta[i] = l.codigo;
        // A stored text returns only while its cell was not touched. Once the user has typed there
        // the cell wins, even when it was emptied.
        if (!l.historicoDigitado) x.Historico[i] = l.historico;
        if (!l.complementoDigitado) x.Complemento[i] = l.complemento;
        x.Flag[i] = l.flag.empty() ? "N" : l.flag;
    }
    return x;
}

// Stores one row in its own transaction. True means the row is no longer pending, which includes a
// draft found deleted: there is nothing left to write to, and keeping it pending would repeat the
// attempt at each move. False means the write failed and LinhaAlterada stays set.
bool EditorRascunho::GravaLinhaRascunho(long linha) {
    const long id = Id(linha);
    bool ausente = false;
    try {
        // Found again inside the write's transaction: another station may have deleted the draft
        // since it was shown, or while this write waited for the company. Told once it is undone.
        if (id >= 1) {
            db::Transacao tr(*s_.Conexao, IniciaEscrita);
            if (LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) {
                GravaRegistro(RegistroDaLinha(linha), false);
                tr.Confirma();
            } else {
                ausente = true;
            }
        }
    } catch (const std::exception& e) {
        // A failure between Edit and Update leaves the shared table in edit mode, which has to be
        // cancelled before the table is used again.
        if (s_.Fonte.TabRascunho && s_.Fonte.TabRascunho->EditMode()) s_.Fonte.TabRascunho->CancelUpdate();
        return Falha(e);
    }
    if (ausente) AvisaRascunhoAusente(id);
    LinhaAlterada = false;
    ProcessaEventos(s_);
    return true;
}

// Called before anything that reloads or rewrites drafts. On false the caller must stop, because
// the typed row is still only in the grid.
bool EditorRascunho::GravaPendente() {
    if (!LinhaAlterada) return true;
    return GravaLinhaRascunho(LinhaAtual);
}

// ---------------------------------------------------------------- cell editing

bool EditorRascunho::ColunaEditavel(int coluna) {
    // Columns 7 and 12 are filled from the account typed beside them, and 10 and 15 show a count
    // of split rows, so none of the four takes typing.
    return coluna >= 1 && coluna <= 15 && coluna != 7 && coluna != 10 && coluna != 12 && coluna != 15;
}

// Lowers the day to the month's last one and never raises it: day 31 becomes 30 when the month
// changes to 4. It reads both cells from the grid, so the edited one must be written first.
void EditorRascunho::ClampaDia(long linha) {
    const int mes = Limita(std::lround(grade_->NumberRC(int(linha), ColMes)), 1, 12);
    const int dia = int(std::lround(grade_->NumberRC(int(linha), ColDia)));
    const int ultimo = UltimoDia(mes, s_.AnoAtual);
    if (dia > ultimo) EscreveNumero(linha, ColDia, ultimo);
}

// Matters just for rows with an entry in orfaos_. Code that writes a history cell of such a row
// has to call this, or RegistroDaLinha would put the old stored text back.
void EditorRascunho::MarcaDigitado(long linha, int coluna) {
    auto it = orfaos_.find(Id(linha));
    if (it == orfaos_.end()) return;
    LadoOrfao& o = it->second[size_t(LadoDaColuna(coluna))];
    if (coluna == 8 || coluna == 13) o.historicoDigitado = true;
    if (coluna == 9 || coluna == 14) o.complementoDigitado = true;
}

// Copies a history text to the same column of the other side, five columns away: 8 and 13 are
// twins, as are 9 and 14. With CopiaSoVazio a twin that already has text is left alone. The twin
// is marked as typed too, so that the copy survives on an orphan side.
void EditorRascunho::CopiaGemeo(long linha, int coluna, const std::string& texto) {
    const OpcoesFicha& o = Opcoes();
    if (!o.CopiaHistorico) return;
    const int gemeo = coluna <= 9 ? coluna + 5 : coluna - 5;
    if (o.CopiaSoVazio && !grade_->TextRC(int(linha), gemeo).empty()) return;
    EscreveTexto(linha, gemeo, texto);
    MarcaDigitado(linha, gemeo);
}

// Takes the text of a finished cell, corrects it to the column's range and writes it to the grid.
// False means the text was refused or the edit failed. A row outside the list or a column that
// takes no typing is ignored and returns true.
bool EditorRascunho::FimEdicao(long linha, int coluna, const std::string& texto) {
    if (linha < 1 || linha > linhas_ || !ColunaEditavel(coluna)) return true;
    try {
        const std::string t = TiraEspacos(texto);
        switch (coluna) {
        case ColMes:
            // Out-of-range input is pulled to the nearest month, so 15 becomes 12 and 0 becomes 1.
            // The day is then checked against the new month.
            EscreveNumero(linha, coluna, Limita(Inteiro(t), 1, 12));
            ClampaDia(linha);
            break;
        case ColDia:
            EscreveNumero(linha, coluna, Limita(Inteiro(t), 1, 31));
            // The first limit knows nothing of the month; ClampaDia applies it. Typing 31 in April
            // writes 31 and then 30.
            ClampaDia(linha);
            break;
        case ColLote: {
            const long n = Inteiro(t);
            // A negative batch becomes 1, 0 stays 0, and anything above LoteMaximo is cut to it.
            EscreveNumero(linha, coluna, n < 0 ? 1 : std::min<long>(n, LoteMaximo));
            break;
        }
        case ColDocumento:
            EscreveTexto(linha, coluna, ConverteCaixa(texto::Esquerda(t, MaxDocumento), Opcoes().FormatoTexto));
            break;
        case ColValor: {
            if (!ValorDigitadoAceito(t)) {
                if (s_.Mensagens) s_.Mensagens->MostraMensagem(85);
                return false;
            }
            const double v = std::max(0.0, ValorDigitado(t, 2));
            EscreveNumero(linha, coluna, v);
            // Set before the write: DistribuirCentros clears it after the commit, so a failed
            // write leaves the row pending. That method works on LinhaAtual, so the edited row has
            // to be the current one.
            LinhaAlterada = true;
            DistribuirCentros(v);
            return true;
        }
        case 6:
        case 11:
            VerificaConta(linha, LadoDaColuna(coluna), t);
            return true;
        default:
            if (ColunaHistorico(coluna)) VerificaHistorico(linha, coluna, t);
            break;
        }
        LinhaAlterada = true;
        return true;
    } catch (const std::exception& e) {
        Falha(e);
        return false;
    }
}

// Looks up the typed account, fills this side's cells and stores the row together with the removal
// of its old split. A text with a dot, or any text when the option is on, is masked and searched
// as an account number; otherwise it is searched as typed in the other order.
void EditorRascunho::VerificaConta(long linha, int lado, const std::string& texto) {
    bool porNumero = texto.find('.') != std::string::npos || s_.Opcionais[16];
    std::string chave = porNumero ? MascaraConta(s_, texto) : texto;
    // Set after the key was built, so a single digit is searched by number but without the mask:
    // "1" stays "1".
    if (!porNumero && texto.size() == 1) porNumero = true;  // one digit: a group's own account
    const bool achou = !chave.empty() && LocalizaConta(s_, db::Valor(chave), porNumero ? 1 : 2, true);
    const long id = Id(linha);
    if (achou) {
        // The lookup left TabPlano on the account found, so the cells are read from it before any
        // other search moves the table.
        const db::Tabela& p = *s_.Fonte.TabPlano;
        EscreveTexto(linha, ColConta(lado), TiraEspacos(p.Campo(pl::Conta).ComoTexto()));
        EscreveTexto(linha, ColNome(lado),
                     p.Campo(pl::Reduzido).ComoTexto() + " - " + TiraEspacos(p.Campo(pl::Descricao).ComoTexto()));
        EscreveNumero(linha, ColCodigo(lado), double(p.Campo(pl::Codigo).ComoLong()));
        // An account that takes centres starts with 0, shown as "°", since the previous split is
        // deleted below. For one that does not, the cell is emptied, which RegistroDaLinha reads
        // as flag "N".
        if (p.Campo(pl::FlagCentro).ComoTexto() == "S")
            EscreveNumero(linha, ColCentros(lado), 0);
        else
            grade_->ClearRange(int(linha), ColCentros(lado), int(linha), ColCentros(lado), planilha::LimpaValores);
    } else {
        grade_->ClearRange(int(linha), ColConta(lado), int(linha), ColNome(lado), planilha::LimpaValores);
        EscreveNumero(linha, ColCodigo(lado), 0);
    }
    // The account typed replaces what a side whose account left the chart kept.
    auto it = orfaos_.find(id);
    // Only this side is reset; what is kept for the other side stays until its own account is
    // typed. It must come before the write, or RegistroDaLinha would store the old account again.
    if (it != orfaos_.end()) it->second[size_t(lado)] = LadoOrfao{};
    LinhaAlterada = true;
    bool ausente = false;
    try {
        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        // The split belonged to the previous account. Deleting it in the same transaction as the
        // row's update means that neither change can be stored without the other.
        if (id > 0) ApagaCentrosRascunho(s_, id, LetraLadoRascunho(lado));
        if (id >= 1) {
            if (LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) GravaRegistro(RegistroDaLinha(linha), false);
            else ausente = true;
        }
        tr.Confirma();
        LinhaAlterada = false;
    } catch (const std::exception& e) {
        Falha(e);
    }
    if (ausente) AvisaRascunhoAusente(id);
}

// A text whose leading number is 1 or more is taken as a history code: it is shown as typed and
// only remembered, and SelecaoAlterada replaces it with the history's text. Anything else is cut
// to MaxHistorico characters, put in the chosen letter case and copied to the twin column if the
// options ask for it.
void EditorRascunho::VerificaHistorico(long linha, int coluna, const std::string& texto) {
    MarcaDigitado(linha, coluna);
    const long n = Inteiro(texto);
    if (n >= 1) {
        CodigoHistorico = n;
        HistoricoPendente = true;
        EscreveTexto(linha, coluna, texto);
        return;
    }
    const std::string t = texto.empty() ? texto : ConverteCaixa(texto::Esquerda(texto, MaxHistorico), Opcoes().FormatoTexto);
    CopiaGemeo(linha, coluna, t);
    EscreveTexto(linha, coluna, t);
}

// Finishes the cell being left before the position changes: a remembered history code is resolved
// into LinhaAtual and ColunaAtual, which still name the old cell, and then the old row is stored
// if the row changes. False means that write failed; the position stays on the old row.
bool EditorRascunho::SelecaoAlterada(long linha, int coluna,
                                     const std::function<std::string(const std::string&)>& mascara) {
    if (HistoricoPendente) {
        // Cleared before the lookup, so a code that is missing or fails is tried once and not
        // again at each move.
        HistoricoPendente = false;
        try {
            if (LocalizaTexto(s_, 4, CodigoHistorico, false)) {
                std::string t = s_.Fonte.TabHistoricos->Campo(hi::Descricao).ComoTexto();
                // "#" and "@" mark places to fill in, which `mascara` does. Without it, or when it
                // returns an empty text, nothing is written and the cell keeps the typed code.
                if (t.find('#') != std::string::npos || t.find('@') != std::string::npos)
                    t = mascara ? mascara(t) : std::string();
                if (!t.empty() && ColunaHistorico(ColunaAtual) && LinhaAtual <= linhas_) {
                    CopiaGemeo(LinhaAtual, ColunaAtual, t);
                    EscreveTexto(LinhaAtual, ColunaAtual, t);
                    LinhaAlterada = true;
                }
            }
        } catch (const std::exception& e) {
            Falha(e);
        }
    }
    // A move within the same row writes nothing, so the cells of a row reach the table together.
    if (LinhaAlterada && linha != LinhaAtual) {
        if (!GravaLinhaRascunho(LinhaAtual)) return false;
    }
    LinhaAtual = linha;
    ColunaAtual = coluna;
    return true;
}

// Enters a history chosen from a list through the same path as a typed code. The selection is
// passed unchanged, so the text is filled in but the row is not written yet; it stays pending.
void EditorRascunho::AplicaHistorico(long codigo, const std::function<std::string(const std::string&)>& mascara) {
    if (NivelAcesso != 1 || !ColunaHistorico(ColunaAtual)) return;
    CodigoHistorico = codigo;
    HistoricoPendente = true;
    MarcaDigitado(LinhaAtual, ColunaAtual);
    SelecaoAlterada(LinhaAtual, ColunaAtual, mascara);
    LinhaAlterada = true;
}

// Fills the history cell with the description of the same side's account. False tells the caller
// that the key was not used: no write access, another column or no valid row.
bool EditorRascunho::TeclaIgual() {
    if (NivelAcesso != 1 || !ColunaHistorico(ColunaAtual) || LinhaAtual < 1 || LinhaAtual > linhas_) return false;
    const int lado = LadoDaColuna(ColunaAtual);
    const std::string nome = grade_->TextRC(int(LinhaAtual), ColNome(lado));
    const auto p = nome.find(" - ");
    // Cuts after the first " - ", so "123 - Caixa - Filial" gives "Caixa - Filial".
    const std::string descricao = TiraEspacos(p == std::string::npos ? texto::Meio(nome, 8) : nome.substr(p + 3));
    const std::string t = texto::Esquerda(ConverteCaixa(descricao, Opcoes().FormatoTexto), MaxHistorico);
    MarcaDigitado(LinhaAtual, ColunaAtual);
    CopiaGemeo(LinhaAtual, ColunaAtual, t);
    EscreveTexto(LinhaAtual, ColunaAtual, t);
    LinhaAlterada = true;
    return true;
}

bool EditorRascunho::TeclaCaixa() {
    const int c = ColunaAtual;
    if (NivelAcesso != 1 || !(c == 4 || ColunaHistorico(c)) || LinhaAtual < 1 || LinhaAtual > linhas_) return false;
    const std::string atual = grade_->TextRC(int(LinhaAtual), c);
    if (atual.empty()) return false;
    // Steps through the letter-case formats 1 to 5 and back to 1. The step counts even when the
    // text does not change, so the next press tries the following format.
    FormatoAtual = FormatoAtual >= 5 ? 1 : FormatoAtual + 1;
    const std::string novo = ConverteCaixa(atual, FormatoAtual);
    if (novo == atual) return false;
    MarcaDigitado(LinhaAtual, c);
    EscreveTexto(LinhaAtual, c, novo);
    LinhaAlterada = true;
    return true;
}

// Rescales the current draft's split to the new value and stores the row in the same transaction,
// so that value and split cannot differ in the tables. The cell with the value must already be
// written, since RegistroDaLinha reads it from the grid.
bool EditorRascunho::DistribuirCentros(double valor) {
    const long linha = LinhaAtual;
    const long id = Id(linha);
    if (id < 1) return true;
    bool ausente = false;
    try {
        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        const auto linhas = ReescalaCentrosRascunho(s_, id, valor);
        if (LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) GravaRegistro(RegistroDaLinha(linha), false);
        else ausente = true;
        tr.Confirma();
        // A catch-all row added counts at once, or the next write would store a stale flag.
        for (int lado = 1; lado <= 2; ++lado)
            if (!Vazia(linha, ColCentros(lado)) && linhas[size_t(lado)] > 0)
                EscreveNumero(linha, ColCentros(lado), linhas[size_t(lado)]);
        LinhaAlterada = false;
    } catch (const std::exception& e) {
        return Falha(e);
    }
    if (ausente) AvisaRascunhoAusente(id);
    return true;
}

// ---------------------------------------------------------------- selections

std::vector<long> EditorRascunho::LinhasDasFaixas(const std::vector<planilha::Faixa>& faixas) const {
    // Turns selected ranges into row numbers. A start below 1 means whole columns and covers all
    // the drafts; an end past the list is cut, so 38 to 60 with 40 drafts gives 38, 39 and 40. A
    // row lying in two ranges appears twice.
    std::vector<long> v;
    for (const auto& f : faixas) {
        const long r1 = std::max(1, f.r1 < 1 ? 1 : f.r1);
        const long r2 = std::min<long>(f.r1 < 1 ? linhas_ : f.r2, linhas_);
        for (long r = r1; r <= r2; ++r) v.push_back(r);
    }
    return v;
}

long EditorRascunho::ContaSelecionadas(const std::vector<planilha::Faixa>& faixas) const {
    return static_cast<long>(LinhasDasFaixas(faixas).size());
}

std::vector<std::pair<int, long>> EditorRascunho::RascunhosSelecionados(const std::vector<planilha::Faixa>& faixas) const {
    std::vector<std::pair<int, long>> v;
    for (long r : LinhasDasFaixas(faixas))
        if (const long id = Id(r); id > 0) v.emplace_back(int(std::lround(grade_->NumberRC(int(r), ColMes))), id);
    return v;
}

// ---------------------------------------------------------------- tools

bool EditorRascunho::DeletaRegistros(const std::vector<planilha::Faixa>& faixas) {
    if (!Pergunta(s_, 88)) return false;
    if (!GravaPendente()) return false;
    bool apagou = false;
    try {
        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        for (long r : LinhasDasFaixas(faixas)) {
            const long id = Id(r);
            // A draft that is already gone, or whose row was selected twice, is passed over and
            // does not stop the others.
            if (id < 1 || !LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) continue;
            s_.Fonte.TabRascunho->Delete();
            // The split goes with its draft, in the same transaction. The empty side stands for
            // both sides.
            ApagaCentrosRascunho(s_, id, "");
            apagou = true;
        }
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(e);
        // The transaction was undone, so drafts deleted before the failure are still there.
        apagou = false;
    }
    LinhaAlterada = false;
    CarregaRascunho(false, 0);
    return apagou;
}

bool EditorRascunho::AplicaLote(const std::vector<planilha::Faixa>& faixas, long lote) {
    if (NivelAcesso != 1) return false;
    // A picked batch obeys the range of a typed one: the process batches above 990 are not
    // the drafts'.
    const int l = Limita(lote, 0, LoteMaximo);
    if (!GravaPendente()) return false;
    const auto linhas = LinhasDasFaixas(faixas);
    try {
        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        for (long r : linhas) {
            // The grid is written first because RegistroDaLinha takes the batch from it.
            EscreveNumero(r, ColLote, l);
            const long id = Id(r);
            if (id >= 1 && LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) GravaRegistro(RegistroDaLinha(r), false);
        }
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(e);
        // The rows already show the new batch although nothing was stored, so the grid is read
        // again from the table.
        CarregaRascunho(false, LinhaAtual);
        return false;
    }
    return true;
}

// Fills `entrada` with what the split dialog needs for the side under the cursor; the other side's
// elements are not touched. False when the cursor is not on a centre cell, when that cell is empty
// (the account takes no centres) or when the row has no stored draft.
bool EditorRascunho::PreparaCentros(EntradaDistribuicao& entrada, int& lado) {
    if (ColunaAtual != ColCentros(1) && ColunaAtual != ColCentros(2)) return false;
    if (LinhaAtual < 1 || LinhaAtual > linhas_ || Vazia(LinhaAtual, ColunaAtual)) return false;
    lado = ColunaAtual == ColCentros(1) ? 1 : 2;
    const auto& g = *grade_;
    const int r = int(LinhaAtual);
    entrada.Registro = Id(LinhaAtual);
    entrada.Valor = g.NumberRC(r, ColValor);
    // A split needs a total above zero. With 100 in its place a centre's value equals its
    // percentage; the row is left pending so that the 100 gets stored too.
    if (!(entrada.Valor > 0)) {
        entrada.Valor = 100;
        EscreveNumero(LinhaAtual, ColValor, 100);
        LinhaAlterada = true;
    }
    entrada.Codigo[size_t(lado)] = std::lround(g.NumberRC(r, ColCodigo(lado)));
    entrada.Conta[size_t(lado)] = g.TextRC(r, ColConta(lado));
    const std::string nome = g.TextRC(r, ColNome(lado));
    const auto p = nome.find(" - ");
    entrada.Descricao[size_t(lado)] = p == std::string::npos ? texto::Meio(nome, 9) : nome.substr(p + 3);
    return entrada.Registro > 0;
}

// Takes the count from the stored split rows, so it belongs after the split has been saved.
void EditorRascunho::RecontaCentros(int lado) {
    const long id = Id(LinhaAtual);
    if (id < 1) return;
    try {
        const auto n = LeCentrosRascunho(s_, id, LetraLadoRascunho(lado)).size();
        if (n > 0) EscreveNumero(LinhaAtual, ColCentros(lado), double(n));
    } catch (const std::exception& e) {
        Falha(e);
    }
}

bool EditorRascunho::LePadraoRascunho(long codigo) {
    // Fills the current draft from a standard entry and replaces its split. The draft's pending
    // edits are stored first, because the grid is reloaded at the end.
    if (codigo < 1) return false;
    if (!GravaPendente()) return false;
    try {
        if (!LocalizaLancaPad(s_, 1, codigo, false)) return false;
        const long id = Id(LinhaAtual);
        if (id < 1 || !LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, false)) return false;
        const db::Tabela& p = *s_.Fonte.TabLancaPad;
        // Starting from the row keeps the draft's id, month, day and batch; the fields below
        // replace the rest.
        RegistroRascunho r = RegistroDaLinha(LinhaAtual);
        double v = R2(p.Campo(lp::Valor).ComoDouble());
        // A standard entry without a value keeps the value that the draft already has.
        if (v == 0) v = R2(grade_->NumberRC(int(LinhaAtual), ColValor));
        r.Documento = p.Campo(lp::Documento).ComoTexto();
        r.Conta[1] = static_cast<long>(p.Campo(lp::Debite).ComoLong());
        r.Historico[1] = p.Campo(lp::HstDebi1).ComoTexto();
        r.Complemento[1] = p.Campo(lp::HstDebi2).ComoTexto();
        r.Flag[1] = p.Campo(lp::CentroDebi).ComoTexto();
        r.Conta[2] = static_cast<long>(p.Campo(lp::Credite).ComoLong());
        r.Historico[2] = p.Campo(lp::HstCred1).ComoTexto();
        r.Complemento[2] = p.Campo(lp::HstCred2).ComoTexto();
        r.Flag[2] = p.Campo(lp::CentroCred).ComoTexto();
        r.Valor = v;

        // The standard split (percentages) scaled to the value, read before anything is written.
        struct Parte {
            std::string lado, centro;
            double valor;
        };
        std::vector<Parte> partes;
        db::Tabela& c = *s_.Fonte.TabCentrosPad;
        // The lookup stops on the first split row of this standard entry, and the loop runs while
        // the code stays the same. The stored number is a percentage: 12.5 on a value of 250.00
        // gives 31.25.
        if (LocalizaCentroPadrao(s_, 1, codigo, "", "", true))
            for (; !c.Eof() && c.Campo(cp::Padrao).ComoLong() == codigo; c.MoveNext())
                partes.push_back({c.Campo(cp::Lado).ComoTexto() == "D" ? "D" : "C", c.Campo(cp::Centro).ComoTexto(),
                                  R2(v * c.Campo(cp::Valor).ComoDouble() / 100)});

        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        // Found again, quietly: a draft another station deleted meanwhile is told once this
        // transaction is undone.
        if (!LocalizaRascunho(s_, 1, id, 0, -1, 0, 0, 0, true)) throw RascunhoAusente{id};
        GravaRegistro(r, false);
        // The old split of both sides is removed before the new rows go in, so none of its centres
        // remains beside them.
        ApagaCentrosRascunho(s_, id, "");
        for (const char* lado : {"D", "C"}) {
            // The shares brought to the value where they miss it: "00.000" takes the rest, an
            // excess comes off the largest shares, and a share of 0,00 is no row.
            std::vector<const Parte*> doLado;
            std::vector<long long> centavos;
            std::ptrdiff_t geral = -1;
            long long soma = 0;
            for (const auto& x : partes) {
                if (x.lado != lado) continue;
                if (x.centro == CentroGeral) geral = static_cast<std::ptrdiff_t>(doLado.size());
                doLado.push_back(&x);
                // Whole cents make the comparison with the value exact, which sums of doubles
                // would not be.
                centavos.push_back(Centavos(x.valor));
                soma += centavos.back();
            }
            const long long valor = Centavos(v);
            long long novoGeral = 0;
            // Shares that already add up are stored as they are. For a value of 100.00 with shares
            // of 60.00 and 30.00 the sums are 9000 and 10000 cents, and "00.000" takes the missing
            // 1000, stored as 10.00.
            if (valor != 0 && soma > 0 && soma != valor) {
                // The old catch-all share is set to zero so that the loop below skips it; its new
                // amount comes back in novoGeral and is inserted once, after the others.
                if (geral >= 0) centavos[static_cast<size_t>(geral)] = 0;
                novoGeral = FechaLadoDivisao(centavos, geral, valor);
            }
            for (size_t i = 0; i < doLado.size(); ++i)
                if (centavos[i] != 0)
                    IncluiCentroRascunho(s_, id, lado, doLado[i]->centro, static_cast<double>(centavos[i]) / 100.0);
            if (novoGeral > 0) IncluiCentroRascunho(s_, id, lado, CentroGeral, static_cast<double>(novoGeral) / 100.0);
        }
        tr.Confirma();
    } catch (const RascunhoAusente& a) {
        // Reached after the exception has left the transaction's block, so the message does not
        // hold the write open.
        AvisaRascunhoAusente(a.id);
        return false;
    } catch (const std::exception& e) {
        Falha(e);
        return false;
    }
    CarregaRascunho(false, LinhaAtual);
    return true;
}

namespace {

// The copy of a row with its split, in the caller's transaction.
void CopiaComCentros(Sessao& s, const RegistroRascunho& base, long novoId,
                     const std::vector<std::tuple<std::string, std::string, double>>& centros,
                     const std::function<void(const RegistroRascunho&, bool)>& grava) {
    // Works on its own copy, so the base can serve for further copies. The draft is added before
    // its split rows, and `grava` stands for GravaRegistro, the editor's member, which this free
    // function does not call directly.
    RegistroRascunho r = base;
    r.Registro = novoId;
    grava(r, true);
    for (const auto& [lado, centro, valor] : centros) IncluiCentroRascunho(s, novoId, lado, centro, valor);
}

// Reads both sides' split as (side, centre, value). It is empty for a row without a stored draft,
// so such a copy gets no split.
std::vector<std::tuple<std::string, std::string, double>> CentrosDe(Sessao& s, long id) {
    std::vector<std::tuple<std::string, std::string, double>> v;
    if (id < 1) return v;
    for (const char* lado : {"C", "D"})  // key order of the table
        for (const auto& [centro, valor] : LeCentrosRascunho(s, id, lado)) v.emplace_back(lado, centro, valor);
    return v;
}

}  // namespace

// Copies each selected row up to 50 times, for at most 50 rows, which bounds the single
// transaction at 2500 drafts. It returns the number of copies stored: 0 when refused, when not
// confirmed or after a failure.
long EditorRascunho::CopiaRascunhoVezes(const std::vector<planilha::Faixa>& faixas) {
    const auto linhas = LinhasDasFaixas(faixas);
    if (linhas.size() > 50) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1252);
        return 0;
    }
    if (!s_.Mensagens) return 0;
    const std::string resposta = s_.Mensagens->PedeTexto(1218, "10", "Informe a quantidade de vezes a copiar (máx. 50)");
    // The answer is rounded to a whole number before the range test, so 0.4 is refused as 0.
    const double n = std::nearbyint(NumeroInicial(PontoDecimal(resposta)));
    if (n < 1 || n > 50) return 0;
    if (!Pergunta(s_, 1362, resposta)) return 0;
    if (!GravaPendente()) return 0;
    const long vezes = static_cast<long>(n);
    const double total = double(linhas.size()) * double(vezes);
    long feitas = 0;
    AbreProgresso(s_, 0, "");
    try {
        db::Transacao tr(*s_.Conexao, IniciaEscrita);
        // Asked once; each copy then takes the next number. The split is likewise read once per
        // source row and reused for all of its copies.
        long k = ProximoId();
        for (long r : linhas) {
            const RegistroRascunho base = RegistroDaLinha(r);
            const auto centros = CentrosDe(s_, base.Registro);
            for (long l = 1; l <= vezes; ++l) {
                CopiaComCentros(s_, base, k++, centros, [this](const RegistroRascunho& x, bool novo) { GravaRegistro(x, novo); });
                ++feitas;
                AtualizaProgresso(s_, std::floor(double(feitas) / total * 100),
                                  "Linha " + std::to_string(r) + " - Cópia : " + std::to_string(l));
            }
        }
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(e);
        // The failure undid the whole transaction, so copies already counted do not exist.
        feitas = 0;
    }
    FechaProgresso(s_);
    ProcessaEventos(s_);
    CarregaRascunho(false, LinhaAtual);
    return feitas;
}

// Gives the month dialog the number of selected rows. Only with exactly one does it also set a
// start date, the first day of the current row's month, such as "01/03/2024"; otherwise `data` is
// left as it came.
void EditorRascunho::PreparaEscolhaMeses(const std::vector<planilha::Faixa>& faixas, int& parametroForm,
                                         std::string& data) const {
    parametroForm = static_cast<int>(ContaSelecionadas(faixas));
    if (parametroForm == 1 && LinhaAtual >= 1 && LinhaAtual <= linhas_) {
        const int mes = Limita(std::lround(grade_->NumberRC(int(LinhaAtual), ColMes)), 1, 12);
        data = "01/" + Dois(mes) + "/" + std::to_string(s_.AnoAtual);
    }
}

long EditorRascunho::CopiaRascunhoMeses(const std::vector<planilha::Faixa>& faixas, const std::string& meses) {
    if (meses.empty()) return 0;
    std::array<int, 13> alvo{};
    std::string lista = " ";
    // `meses` holds two characters per slot: "010003" selects months 1 and 3 and leaves slot 2
    // empty. A last slot with just one character is ignored, and so are numbers outside 1 to 12.
    for (int m = 1; m <= 12 && size_t(2 * m) <= meses.size(); ++m) {
        const int v = std::atoi(meses.substr(size_t(2 * m - 2), 2).c_str());
        if (v >= 1 && v <= 12) {
            alvo[size_t(m)] = v;
            lista += texto::Esquerda(s_.NomesMeses[size_t(v)], 3) + " ";
        }
    }
    if (!Pergunta(s_, 1359, lista)) return 0;
    if (!GravaPendente()) return 0;
    // Up to a year of copies in one transaction: the company's writer lock for the run (refused
    // at once: the copy has no stop for a wait).
    const TravaEscrita trava = TomaTravaEscrita(s_, nullptr, false);
    if (!trava) return 0;
    const auto linhas = LinhasDasFaixas(faixas);
    long feitas = 0, iniciadas = 0;
    AbreProgresso(s_, 0, "");
    try {
        // Opened without IniciaEscrita, unlike the other writes here: the lock taken above already
        // covers the run.
        db::Transacao tr(*s_.Conexao);
        long k = ProximoId();
        for (long r : linhas) {
            ++iniciadas;
            const RegistroRascunho base = RegistroDaLinha(r);
            const auto centros = CentrosDe(s_, base.Registro);
            for (int m = 1; m <= 12; ++m) {
                if (!alvo[size_t(m)]) continue;
                RegistroRascunho x = base;
                x.Mes = alvo[size_t(m)];
                // Uses the new month, and starts from the base row each time: day 31 becomes 28 or
                // 29 for February but is 31 again for March.
                x.Dia = std::min(x.Dia, UltimoDia(x.Mes, s_.AnoAtual));
                CopiaComCentros(s_, x, k++, centros, [this](const RegistroRascunho& y, bool novo) { GravaRegistro(y, novo); });
                ++feitas;
                // Progress follows the source rows started, not the copies, since the number of
                // months is the same for each row.
                AtualizaProgresso(s_, std::floor(double(iniciadas) / double(linhas.size()) * 100),
                                  "Multiplicando linha " + std::to_string(r) + " ->  para " + s_.NomesMeses[size_t(x.Mes)]);
            }
        }
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(e);
        FechaProgresso(s_);
        return 0;
    }
    FechaProgresso(s_);
    CarregaRascunho(false, 0);
    return feitas;
}

}  // namespace ledra
