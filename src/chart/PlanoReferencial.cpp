/*
 * Relates the accounts of the active company's chart to the codes of a reference chart.
 * InstalaPlanosReferenciais turns the tab-separated charts that come with the program into
 * workbooks in the data folder, and EscolhePlano opens one of them beside the company's grid,
 * which Carrega fills. The two Relaciona methods change only the grid; Grava compares it with
 * `guardado_`, the relations as last read or saved, and writes the differences in one transaction.
 * Carrega has to run first, because it sets the access level, the row count and `guardado_` on
 * which the others rely.
 */
#include "chart/PlanoReferencial.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/AparenciaConta.h"
#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Caminhos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "shell/TabelasAuxiliares.h"

namespace fs = std::filesystem;

namespace ledra::referencial {

namespace {

namespace plano = db::campos::Plano;

std::string DoisDigitos(int n) { return Format(n, "00"); }

// Reads the bytes as they are, with no conversion of line ends. An empty file counts as read and
// gives an empty text.
bool LeArquivo(const fs::path& p, std::string& conteudo) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    conteudo = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// The workbook of a chart from its tab-separated text: sheet 1, one row per line.
planilha::Pasta MontaPlano(std::string_view tsv) {
    planilha::Pasta p;
    p.SetRepaint(false);
    int linha = 0;
    for (const std::string& l : texto::DivideLinhas(tsv)) {
        // Blank lines and lines starting with # take no row, so the rows of the sheet stay
        // contiguous.
        if (l.empty() || l[0] == '#') continue;
        ++linha;
        size_t ini = 0;
        // The column advances at each tab even when the field is empty, so a missing type does not
        // shift the level: in "1", tab, "Ativo", tab, tab, "2" the third cell stays unset and the
        // 2 lands in column 4.
        for (int c = 1;; ++c) {
            const size_t tab = l.find('\t', ini);
            const std::string campo = l.substr(ini, tab == std::string::npos ? std::string::npos : tab - ini);
            if (!campo.empty()) {
                db::Valor n;
                // the level is a number; codes stay texts ("1" of a main group too)
                if (c == 4 && db::InterpretaNumero(campo, n)) p.SetNumberSRC(1, linha, c, n.ComoDouble());
                else p.SetTextSRC(1, linha, c, campo);
            }
            if (tab == std::string::npos) break;
            ini = tab + 1;
        }
    }
    // Keeps one row even for a text without data lines.
    p.SetMaxRowS(1, std::max(1, linha));
    p.SetMaxColS(1, 5);
    p.SetColText(1, "Código");
    p.SetColText(2, "Descrição");
    p.SetColText(3, "Tipo");
    p.SetColText(4, "Nível");
    p.SetColWidth(1, 1400);
    p.SetColWidth(2, 5200);
    p.SetColWidth(3, 500);
    p.SetColWidth(4, 500);
    p.SetColHidden(5, true);
    p.SetShowRowHeading(false);
    p.SetActiveCell(1, 1);
    p.SetRepaint(true);
    return p;
}

int LinhasPasta(const planilha::Pasta& p) { return p.MaxRowS(1); }

}  // namespace

// The entry at index i belongs to chart i + 1, the number that CaminhoPlano turns into a file
// name, so the order cannot change without changing what a choice means.
const std::vector<std::string>& NomesPlanos() {
    static const std::vector<std::string> nomes = {
        "01 = Lucro Real",
        "02 = Lucro Presumido",
        "03 = Financeiras",
        "04 = Seguradoras ou Entidades Abertas PC",
        "05 = Imunes e Isentas em Geral",
        "06 = Associação de Poupança/Empréstimo",
        "07 = Entidades Abertas PC sem Fins Lucrativos",
        "08 = Entidades Fechadas de PC",
        "09 = Paridos Políticos",
        "10 = Financeiras - Lucro Presumido",
    };
    return nomes;
}

// Chart 3 is Basico/PR03.Vts under the data folder.
fs::path CaminhoPlano(const Sessao& sessao, int n) {
    return ResolveCaminho(sessao.PastaDados, "Basico/PR" + DoisDigitos(n) + ".Vts");
}

// Depends on the program folder alone, so the remembered chart is not tied to a company.
fs::path CaminhoEscolha(const Sessao& sessao) { return ResolveCaminho(sessao.PastaPrograma, "Plc787Cmb.Txt"); }

// Keeps two cases apart: 1, the first chart, when no choice was ever written, and 0 when the file
// is there but cannot be read or holds no valid number.
int EscolhaInicial(const Sessao& sessao) {
    const fs::path p = CaminhoEscolha(sessao);
    std::error_code ec;
    if (!fs::exists(p, ec)) return ec ? 0 : 1;
    std::string conteudo;
    if (!LeArquivo(p, conteudo)) return 0;
    // the first number of the file: blanks skipped, an optional sign, digits
    size_t i = 0;
    while (i < conteudo.size() && (conteudo[i] == ' ' || conteudo[i] == '\t')) ++i;
    bool negativo = false;
    if (i < conteudo.size() && (conteudo[i] == '-' || conteudo[i] == '+')) negativo = conteudo[i++] == '-';
    if (i >= conteudo.size() || conteudo[i] < '0' || conteudo[i] > '9') return 0;
    // The bound on `n` stops the reading after four digits, so a long run of digits cannot
    // overflow; the 9999 it may reach is then turned down by the range check.
    long n = 0;
    while (i < conteudo.size() && conteudo[i] >= '0' && conteudo[i] <= '9' && n < 1000) n = n * 10 + (conteudo[i++] - '0');
    if (negativo || n < 1 || n > kPlanos) return 0;
    return static_cast<int>(n);
}

// The leading blank is one that EscolhaInicial skips. The error code is not passed on: a choice
// that cannot be remembered still holds for the open window.
void GravaEscolha(const Sessao& sessao, int n) {
    std::error_code ec;
    texto::GravaArquivoBytes(CaminhoEscolha(sessao), " " + std::to_string(n) + " \r\n", &ec);
}

// Answers how many workbooks were written now. Each chart stands by itself: a failure is recorded
// and the loop goes on with the next.
int InstalaPlanosReferenciais(Sessao& sessao) {
    int gravados = 0;
    for (int n = 1; n <= kPlanos; ++n) {
        const fs::path origem = PastaRecursos(sessao) / "Basico" / ("PR" + DoisDigitos(n) + ".tsv");
        std::error_code ec;
        if (!fs::exists(origem, ec)) continue;  // not every chart comes with the program
        const fs::path destino = CaminhoPlano(sessao, n);
        // A workbook already in the data folder is never overwritten, which makes repeated calls
        // harmless but also means that a changed resource reaches only folders that lack the file.
        if (fs::exists(destino, ec)) continue;
        std::string conteudo;
        if (!LeArquivo(origem, conteudo)) {
            if (sessao.Erros) sessao.Erros->RegistraErro(53, "Arquivo não encontrado: " + origem.string());
            continue;
        }
        try {
            fs::create_directories(destino.parent_path(), ec);
            MontaPlano(conteudo).Write(destino, planilha::TipoArquivoPasta);
            ++gravados;
        } catch (const std::exception& e) {
            if (sessao.Erros) sessao.Erros->RegistraErro(75, e.what());
        }
    }
    return gravados;
}

// ---------------------------------------------------------------- the window's rules

RelacaoReferencial::RelacaoReferencial(Sessao& sessao)
    : s_(sessao), empresa_(std::make_shared<planilha::Pasta>()), referencial_(std::make_shared<planilha::Pasta>()) {
    empresa_->SetColText(1, "Conta");
    empresa_->SetColText(2, "Descrição");
    empresa_->SetColText(3, "Referência");
    empresa_->Impressao().cabecalho = "PLANO x PLANO DE CONTAS REFERENCIAL";
    empresa_->Impressao().rodape = "Página &P";
}

int RelacaoReferencial::Carrega() {
    alterado_ = vazio_ = nulo_ = false;
    nivel_ = AcessoOpcao(s_, kIdJanela);
    // Element 0 is a filler, so that `guardado_` is indexed by grid row, which starts at 1. Each
    // row read must push exactly one element to keep the two in step.
    guardado_.assign(1, std::nullopt);
    linhas_ = 0;
    empresa_->SetRepaint(false);
    empresa_->SetRowMode(true);
    // The chart is read whole, then the reads are let go before the grid is written: the grid's
    // filling (and the message below) holds no read of the books another station's save would
    // wait for.
    struct LinhaLida {
        std::string conta, tipo, descricao, reduzido;
        db::Valor referencia;
        long long codigo = 0;
    };
    std::vector<LinhaLida> lidas;
    try {
        db::Tabela& plano = *s_.Fonte.TabPlano;
        plano.Index("Conta");
        if (!plano.Vazia()) {
            for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext())
                lidas.push_back({plano.Campo(plano::Conta).ComoTexto(), plano.Campo(plano::Tipo).ComoTexto(),
                                 plano.Campo(plano::Descricao).ComoTexto(), plano.Campo(plano::Reduzido).ComoTexto(),
                                 plano.Campo(plano::ReferenciaPLC), plano.Campo(plano::Codigo).ComoLong()});
        }
    } catch (const std::exception& e) {
        // A reading that breaks off is recorded, and the rows read until then are still shown.
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    CedeLeiturasSessao(s_);
    for (const LinhaLida& l : lidas) {
        const int r = ++linhas_;
        empresa_->SetTextSRC(1, r, 1, l.conta);
        empresa_->SetTextSRC(1, r, 2, l.descricao);
        // A Null relation is kept apart from an empty one: it raises message 1004, once for the
        // whole chart, and its nullopt tells Grava that nothing was ever stored.
        if (l.referencia.Nulo()) {
            nulo_ = true;
            guardado_.push_back(std::nullopt);
        } else {
            empresa_->SetTextSRC(1, r, ColReferencia, l.referencia.ComoTexto());
            guardado_.push_back(l.referencia.ComoTexto());
        }
        empresa_->SetTextSRC(1, r, ColTipo, l.tipo);
        empresa_->SetNumberSRC(1, r, ColCodigo, static_cast<double>(l.codigo));
        empresa_->SetTextSRC(1, r, ColReduzido, l.reduzido);
        const bool grupo = EhRaizGrupo(l.tipo, l.conta);
        empresa_->AplicaEstilo(1, planilha::Faixa{r, 1, r, 2},
                               [&](planilha::Estilo& e) { AplicaAparenciaConta(e, l.tipo, grupo); });
        // The height is based on the row below, not on this one, so loading again does not build
        // on the height this row already received.
        if (grupo) empresa_->SetRowHeight(r, AlturaRaizGrupo(empresa_->RowHeight(r + 1)));
    }
    if (nulo_ && s_.Mensagens) s_.Mensagens->MostraMensagem(1004);
    vazio_ = linhas_ == 0;
    empresa_->SetMaxRowS(1, std::max(1, linhas_));
    empresa_->SetMaxColS(1, ColReduzido);
    // The hidden columns carry the type, the internal code and the reduced code, which the double
    // click, Grava and LinhaSaltoEmpresa read back from the grid.
    empresa_->SetColHidden(4, ColReduzido, true);
    empresa_->SetColWidth(1, 1800);
    empresa_->SetColWidth(2, 4200);
    empresa_->SetColWidth(3, 1600);
    long lembrada = s_.LinhaPorFormulario[kIdJanela];
    // The remembered row may come from a longer chart; outside the present rows it falls back to
    // the first.
    if (lembrada < 1 || lembrada > linhas_) lembrada = 1;
    empresa_->SetActiveCell(static_cast<int>(lembrada), ColReferencia);
    empresa_->SetRepaint(true);
    return linhas_;
}

bool RelacaoReferencial::EscolhePlano(int n) {
    if (n < 1 || n > kPlanos) return false;
    const fs::path caminho = CaminhoPlano(s_, n);
    if (ArquivoFalta(s_, caminho.string(), false)) return false;
    try {
        // Read into a local workbook first, so a failure halfway leaves the chart on show intact.
        // On success the contents are copied into the existing object rather than the pointer
        // replaced, so whoever shares `referencial_` sees the new chart.
        planilha::Pasta lida;
        int tipo = s_.TipoArquivoPlanilha;
        lida.Read(caminho, tipo);
        s_.TipoArquivoPlanilha = tipo;
        *referencial_ = lida;
    } catch (const std::exception&) {
        return false;  // an unreadable chart is passed over: the grid keeps what it showed
    }
    for (int r = 1; r <= LinhasPasta(*referencial_); ++r) {
        const std::string codigo = referencial_->TextSRC(1, r, 1);
        // A code of one character is a main group; copying it to ColGrupo is what lets
        // LinhaSaltoReferencial find the group.
        if (texto::Comprimento(codigo) == 1) referencial_->SetTextSRC(1, r, ColGrupo, codigo);
    }
    referencial_->SetActiveCell(1, 1);
    plano_ = n;
    // Recorded only after a successful reading, so a chart that would not open does not become the
    // next initial choice.
    GravaEscolha(s_, n);
    return true;
}

// Gives the code of the reference row to the selected accounts of the same type and passes over
// the others: with an "A" row clicked, the synthetic accounts inside the selection keep what they
// had. A reference row without a type counts as "A". Works only at access level 1, and the ranges
// are cut to the filled rows, so whole columns may be selected.
void RelacaoReferencial::RelacionaDuploClique(int linha, const std::vector<planilha::Faixa>& selecao) {
    if (nivel_ != 1 || linha < 1 || linha > LinhasPasta(*referencial_)) return;
    const std::string codigo = referencial_->TextSRC(1, linha, 1);
    std::string tipo = referencial_->TextSRC(1, linha, 3);
    if (tipo.empty()) tipo = "A";
    for (const auto& f : selecao)
        for (int r = std::max(1, f.r1); r <= std::min(f.r2, linhas_); ++r)
            if (empresa_->TextSRC(1, r, ColTipo) == tipo) empresa_->SetTextSRC(1, r, ColReferencia, codigo);
    alterado_ = true;
}

// Unlike the double click, this applies to every selected row whatever its type, and the text is
// not looked up in the reference chart. An empty text clears the relation.
void RelacaoReferencial::RelacionaDigitado(const std::string& texto, const std::vector<planilha::Faixa>& selecao) {
    for (const auto& f : selecao)
        for (int r = std::max(1, f.r1); r <= std::min(f.r2, linhas_); ++r)
            empresa_->SetTextSRC(1, r, ColReferencia, texto);
    alterado_ = true;
}

// Nothing is marked as saved before the commit: on failure `guardado_` and `alterado_` stay as
// they were, so the next call gathers the same changes again.
bool RelacaoReferencial::Grava() {
    gravadas_ = 0;
    struct Mudanca {
        int linha;
        long codigo;
        std::string texto;
    };
    std::vector<Mudanca> mudancas;
    for (int r = 1; r <= linhas_; ++r) {
        const std::string texto = empresa_->TextSRC(1, r, ColReferencia);
        const auto& antes = guardado_[static_cast<size_t>(r)];
        // a Null stored relation is written as soon as the row holds one
        const bool difere = antes ? *antes != texto : !texto.empty();
        // A row that was Null and is still empty is no change, so the field stays Null instead of
        // becoming an empty text.
        if (difere)
            mudancas.push_back({r, static_cast<long>(empresa_->NumberSRC(1, r, ColCodigo)), texto});
    }
    if (!mudancas.empty()) {
        int gravadas = 0;
        try {
            db::Transacao transacao(*s_.Conexao, IniciaEscrita);
            db::Tabela& plano = *s_.Fonte.TabPlano;
            for (const auto& m : mudancas) {
                // an account deleted meanwhile is passed over
                if (!LocalizaConta(s_, db::Valor(m.codigo), 3, true)) continue;
                // LocalizaConta has just placed this same table on the account. A relation that
                // already holds the text, for instance because another station stored it, is
                // neither rewritten nor counted.
                const db::Valor atual = plano.Campo(plano::ReferenciaPLC);
                if (!atual.Nulo() && atual.ComoTexto() == m.texto) continue;
                plano.Edit();
                plano.Define(plano::ReferenciaPLC, db::Valor(m.texto));
                plano.Update();
                ++gravadas;
            }
            transacao.Confirma();
        } catch (const std::exception& e) {
            // Nothing stored: the window keeps the relations typed, to be saved again.
            RelataFalhaEscrita(s_, e);
            return false;
        }
        // The count covers only the records really written, so it may be lower than the number of
        // changed rows.
        gravadas_ = gravadas;
        // Rows passed over are brought up to date too; otherwise they would come up as changes at
        // each later save.
        for (const auto& m : mudancas) guardado_[static_cast<size_t>(m.linha)] = m.texto;
    }
    alterado_ = false;
    return true;
}

// Digit 3 looks for the reduced code 30000, the code of the group's root; 0 when no row has it.
int RelacaoReferencial::LinhaSaltoEmpresa(char digito) const {
    const std::string alvo = std::string(1, digito) + "0000";
    for (int r = 1; r <= linhas_; ++r)
        if (empresa_->TextSRC(1, r, ColReduzido) == alvo) return r;
    return 0;
}

// Searches the column that EscolhePlano filled, so before a chart has been opened there is nothing
// to find and the answer is 0.
int RelacaoReferencial::LinhaSaltoReferencial(char digito) const {
    const std::string alvo(1, digito);
    for (int r = 1; r <= LinhasPasta(*referencial_); ++r)
        if (referencial_->TextSRC(1, r, ColGrupo) == alvo) return r;
    return 0;
}

}  // namespace ledra::referencial
