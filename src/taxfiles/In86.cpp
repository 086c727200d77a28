/*
 * Builds four fixed-width text files from one company's books for one year, each as a single pass
 * over the session's tables. GeraArquivosIn86 drives the run: it probes the target files, asks the
 * question, takes the lock and a copy of the books, refuses missing descriptions, then calls the
 * passes on one ExecucaoIn86. Balances come from the chart walk, one account at a time. The
 * entries pass also gathers the cost centres it meets, and the centre file is written from that
 * memory, so it has to follow the entries. A pass streams its records through ArquivoIn86, whose
 * errors come back to the driver as an exception and end as message 204.
 */
#include "taxfiles/In86.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/RecusaNoCaminho.h"
#include "core/TextoRetencao.h"
#include "core/CamposFixos.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/VerificaLancamento.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace fs = std::filesystem;
namespace cp = db::campos;

namespace {

// Indexed by the file kind, so the order must follow TipoArquivoIn86: kind 2 is the centres
// ("Custo_") and kind 3 the balances ("Saldo_"). Index 0 is a filler.
constexpr const char* kPalavras[5] = {"", "Plano_", "Custo_", "Saldo_", "Lance_"};
constexpr const char* kCentroSemDescricao = "Centro de Custo sem descrição";

// A text field: control characters blanked, trimmed, padded or cut to its width.
std::string A(std::string_view t, int largura) { return CampoEsquerda(sped::LimpaCampo(t, false), largura); }
// The same in name case, after the cut.
std::string ANome(std::string_view t, int largura) { return NomeProprio(A(t, largura)); }
// Used for amounts, while N below serves whole numbers such as the entry number; the two differ
// only in the last flag given to CampoNumerico.
std::string N2(double v, int largura) { return CampoNumerico(v, largura, false, true); }
std::string N(double v, int largura) { return CampoNumerico(v, largura, false, false); }

// "D" or "C" for a balance signed by the account's nature: zero takes the nature's side.
char Lado(std::string_view natureza, double saldo) {
    // The side flips when the sign goes against the nature. With nature "D", 0 gives D and -5
    // gives C; with any other nature, 10 gives C and -5 gives D.
    const bool devedora = natureza == "D";
    return (saldo >= 0) == devedora ? 'D' : 'C';
}

std::string TextoNaoAbre(const fs::path& p) { return p.string() + "\r\n\r\nNão foi possível abrí-lo..."; }

// Writes without truncating anything: the folder must take a new file, and an existing file
// must open for writing.
bool Gravavel(const fs::path& p) {
    // Opening the writer and discarding it tries out the folder without leaving anything under the
    // final name.
    texto::GravadorAtomico teste;
    if (!teste.Abre(p)) return false;
    teste.Descarta();
    std::error_code ec;
    // A file that does not exist yet is fine, but an error while asking whether it exists counts
    // as not writable.
    if (!fs::exists(p, ec)) return !ec;
    // Without O_CREAT or O_TRUNC the open neither creates nor empties the file, so last run's
    // output survives a refused or cancelled run.
    const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A file of the run: records streamed into a temporary file, put in place by Conclui.
class ArquivoIn86 {
public:
    // Throws when the temporary file cannot be opened; GeraArquivosIn86 catches ErroArquivo and
    // shows 204 with the path.
    ArquivoIn86(Sessao& s, int tipo) : caminho_(CaminhoArquivoIn86(s, tipo)) {
        if (!g_.Abre(caminho_)) throw ErroArquivo{caminho_};
    }
    // One record, already in Windows-1252.
    void Grava(std::string_view bytes) {
        g_.Escreve(bytes);
        g_.Escreve("\r\n");
    }
    void Conclui() {
        // Grava does not check its writes, so a failure in the middle of a pass is noticed only
        // here. A pass that skips Conclui puts no file in place.
        if (g_.Falhou() || !g_.Conclui()) throw ErroArquivo{caminho_};
    }
    struct ErroArquivo {
        fs::path caminho;
    };

private:
    fs::path caminho_;
    texto::GravadorAtomico g_;
};

// Accumulated balance, debits and credits of one account. Index 0 of s is the balance before
// January and 1 to 12 are the months, so month m opens with s[m - 1] and closes with s[m].
struct ValoresConta {
    double s[13]{}, d[13]{}, c[13]{};
};

// Works on the account at the chart table's current record. The session's month arrays are
// refilled for each account, hence the copy. Rounding to cents keeps residues out of the tests
// against zero: 0.004 becomes 0 and does not count as movement.
ValoresConta Valores(Sessao& s) {
    ValoresConta v;
    CarregaMesesConta(s, 12);
    for (size_t m = 0; m <= 12; ++m) {
        v.s[m] = Arredondado(s.SaldoAcumuladoMes[m], 2);
        v.d[m] = Arredondado(s.DebitoMes[m], 2);
        v.c[m] = Arredondado(s.CreditoMes[m], 2);
    }
    return v;
}

// The state of one run. It keeps references to the session and the result, so both must outlive
// it, and it fixes the year when built. The centre maps are filled by Lancamentos and read by
// Centros and SemDescricao.
class ExecucaoIn86 {
public:
    ExecucaoIn86(Sessao& s, ResultadoIn86& r) : s_(s), r_(r), ano_(s.AnoAtual) {}

    // The chart file carries an account that moved in the year or has a Valor60.
    bool NoPlano(db::Tabela& p) {
        const ValoresConta v = Valores(s_);
        // Absolute values are summed so that opposite movements cannot cancel: an account opening
        // at 0 with 100 of debits and 100 of credits scores 200 and is listed, though it closes at
        // 0.
        double atividade = std::fabs(v.s[0]);
        for (int m = 1; m <= 12; ++m) atividade += std::fabs(v.d[m]) + std::fabs(v.c[m]);
        return atividade > 0 || p.Campo(cp::Plano::Valor60).ComoDouble() > 0;
    }

    // Takes accounts of every type, synthetic ones included, unlike Saldos, which keeps type "A"
    // only.
    void Plano() {
        ArquivoIn86 f(s_, kIn86Plano);
        PercorrePlano("Plano de Contas: ", [&](db::Tabela& p) {
            if (NoPlano(p)) {
                f.Grava(RegistroPlanoIn86(ano_, p.Campo(cp::Plano::Conta).ComoTexto(), p.Campo(cp::Plano::Tipo).ComoTexto(),
                                          p.Campo(cp::Plano::Descricao).ComoTexto()));
                ++r_.Registros[kIn86Plano];
            }
        });
        f.Conclui();
        ProcessaEventos(s_);
    }

    void Saldos() {
        ArquivoIn86 f(s_, kIn86Saldos);
        PercorrePlano("Saldos do mês: conta ", [&](db::Tabela& p) {
            if (p.Campo(cp::Plano::Tipo).ComoTexto() != "A") return;
            const ValoresConta v = Valores(s_);
            const std::string conta = p.Campo(cp::Plano::Conta).ComoTexto();
            const std::string natureza = p.Campo(cp::Plano::Natureza).ComoTexto();
            for (int m = 1; m <= 12; ++m) {
                // A month is left out only when its opening balance and both movements are zero.
                // An account opening March at 500 with no movement still gets a March record, with
                // 500 as opening and closing balance.
                if (std::fabs(v.s[m - 1]) + std::fabs(v.d[m]) + std::fabs(v.c[m]) <= 0) continue;
                f.Grava(RegistroSaldoIn86(ano_, m, conta, natureza, v.s[m - 1], v.d[m], v.c[m], v.s[m]));
                ++r_.Registros[kIn86Saldos];
            }
        });
        f.Conclui();
        ProcessaEventos(s_);
    }

    // `grava` false walks the entries as the entry file would without writing anything, to learn
    // the centres the cost-centre file would carry.
    void Lancamentos(bool grava = true);
    void Centros();

    // What the ticked files would carry without a name: "Conta ..." for an account of the chart
    // file, "Centro de custo ..." for a registered centre of the cost-centre file, each once.
    std::vector<std::string> SemDescricao(const OpcoesIn86& o) {
        std::vector<std::string> r;
        // a description of bars alone is no name either, though this file would keep the bars
        auto vazio = [](const std::string& d) { return sped::VazioNoArquivo(d); };
        // The description is tested before NoPlano because NoPlano loads the account's months,
        // which is needed only for the few accounts without a name.
        if (o.Marcado[kIn86Plano]) {
            db::Tabela& p = *s_.Fonte.TabPlano;
            p.Index("Conta");
            if (!p.Vazia())
                for (p.MoveFirst(); !p.Eof(); p.MoveNext())
                    if (vazio(p.Campo(cp::Plano::Descricao).ComoTexto()) && NoPlano(p))
                        r.push_back("Conta " + TiraEspacos(p.Campo(cp::Plano::Conta).ComoTexto()));
        }
        // The centre file is written only when the entries are ticked too, so its descriptions
        // matter only then.
        if (o.Marcado[kIn86Lancamentos] && o.Marcado[kIn86Centros]) {
            // The dry walk leaves the record counts and ForaDoPlano untouched, and the real pass
            // clears what it gathered, so nothing is counted twice.
            Lancamentos(false);
            for (const auto& codigo : centrosSemDescricao_) r.push_back("Centro de custo " + codigo);
        }
        return r;
    }

private:
    // Walks the whole chart in account order, showing progress, and hands each record to `f`. The
    // callback gets the table itself and must not move it or change its index, since the loop
    // continues from the current record.
    template <class F>
    void PercorrePlano(const std::string& rotulo, F&& f) {
        db::Tabela& p = *s_.Fonte.TabPlano;
        p.Index("Conta");
        if (p.Vazia()) return;
        const double total = static_cast<double>(p.RecordCount());
        long n = 0;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            ++n;
            AtualizaProgresso(s_, std::floor(n / total * 100), rotulo + p.Campo(cp::Plano::Conta).ComoTexto());
            // True once every 1024 accounts, which keeps the window responsive without handling
            // events at each record.
            if ((n & 1023) == 0) ProcessaEventos(s_);
            f(p);
        }
    }

    // One side of the entry being written.
    struct LadoLancamento {
        // Zero means the entry has no account on this side; noPlano stays false both then and when
        // the code is not found in the chart.
        long codigo = 0;
        bool noPlano = false;
        // The texts start as blanks of full width, so a side left unfilled still occupies its
        // columns and the record keeps its length.
        std::string conta = std::string(28, ' ');
        std::string historico = std::string(150, ' ');
        std::string centro = std::string(28, ' ');  // the single row's centre
        // Centre code and amount of each split row, in the order read.
        std::vector<std::pair<std::string, double>> rateio;
    };

    void LeLado(db::Tabela& lan, long registro, const char* lado, const db::CampoTabela& campoConta,
                const db::CampoTabela& hst1, const db::CampoTabela& hst2, LadoLancamento& x);
    void GravaLado(ArquivoIn86& f, const std::string& inicio, const LadoLancamento& x, const LadoLancamento& outro,
                   const std::string& valor, char lado, const std::string& fim);

    Sessao& s_;
    ResultadoIn86& r_;
    const int ano_;
    // Centres met in the entries taken (on sides whose account is in the chart), with their
    // descriptions; ascending code order is the cost-centre file's order.
    std::map<std::string, std::string> centros_;
    std::set<std::string> centrosSemDescricao_;  // of those, registered without a description
    // Descriptions as registered, by trimmed centre code; a code absent here is not in the
    // register at all.
    std::unordered_map<std::string, std::string> registroCentros_;
    std::vector<long> comRateio_;  // entries that have split rows, ascending
    std::unique_ptr<ContasEmMemoria> contas_;
};

// Fills `x` for one side of the current entry. With no account, or one the chart lacks, it returns
// early: texts stay blank, split rows are not read and their centres do not reach centros_.
// Lancamentos must first have loaded contas_, registroCentros_ and comRateio_ and chosen the index
// of the split table.
void ExecucaoIn86::LeLado(db::Tabela& lan, long registro, const char* lado, const db::CampoTabela& campoConta,
                          const db::CampoTabela& hst1, const db::CampoTabela& hst2, LadoLancamento& x) {
    x.codigo = static_cast<long>(lan.Campo(campoConta).ComoLong());
    if (x.codigo == 0) return;
    const ContaVerificada* c = contas_->Procura(x.codigo);
    if (!c) return;
    x.noPlano = true;
    x.conta = ANome(c->Conta, 28);
    const std::string h1 = TiraEspacos(NomeProprio(sped::LimpaCampo(lan.Campo(hst1).ComoTexto(), false)));
    const std::string h2 = TiraEspacos(NomeProprio(sped::LimpaCampo(lan.Campo(hst2).ComoTexto(), false)));
    // The two lines are joined by one blank before the cut to 150: with 100 characters each the
    // joined text has 201, and the last 51 of the second line are lost.
    x.historico = A(h1 + " " + h2, 150);
    // Spares a seek for entries without split rows, and relies on comRateio_ being sorted.
    if (!std::binary_search(comRateio_.begin(), comRateio_.end(), registro)) return;
    db::Tabela& cen = *s_.Fonte.TabCentrosLancamento;
    cen.Seek("=", {db::Valor(registro), db::Valor(lado)});
    if (cen.NoMatch()) return;
    for (; !cen.Eof(); cen.MoveNext()) {
        // The seek lands on the first row of this entry and side; rows follow in key order, so the
        // first one with another entry or side ends the group.
        if (cen.Campo(cp::CentrosLan::Lancamento).ComoLong() != registro || cen.Campo(cp::CentrosLan::Lado).ComoTexto() != lado)
            break;
        const std::string codigo = TiraEspacos(cen.Campo(cp::CentrosLan::Centro).ComoTexto());
        x.rateio.emplace_back(codigo, cen.Campo(cp::CentrosLan::Valor).ComoDouble());
        if (!centros_.count(codigo)) {
            // A centre missing from the register, or registered without a description, is
            // written with the standard text, so the centre file names every code of the entries.
            // (A registered centre without one refuses the run before anything is written.)
            const auto it = registroCentros_.find(codigo);
            std::string d = it == registroCentros_.end() ? "" : TiraEspacos(it->second);
            if (sped::VazioNoArquivo(d)) {
                if (it != registroCentros_.end()) centrosSemDescricao_.insert(codigo);
                d = kCentroSemDescricao;
            }
            centros_.emplace(codigo, d);
        }
    }
    // A lone split row only lends its centre to the side's single record, which carries the
    // entry's amount and not the row's. Two or more rows are left to GravaLado.
    if (x.rateio.size() == 1) x.centro = A(x.rateio.front().first, 28);
}

// Writes one side of an entry. The record is date 8, account 28, centre 28, counterpart account
// 28, amount 17, side 1 and the 174 of `fim`, 284 in all. Fields are padded first and the whole
// line is converted to Windows-1252 afterwards.
void ExecucaoIn86::GravaLado(ArquivoIn86& f, const std::string& data, const LadoLancamento& x,
                             const LadoLancamento& outro, const std::string& valor, char lado, const std::string& fim) {
    if (x.rateio.size() < 2) {
        // A side without an account gives no record. One whose account is not in the chart still
        // does, with blank account, centre and history.
        if (x.codigo <= 0) return;
        f.Grava(texto::ParaWindows1252(data + x.conta + x.centro + outro.conta + valor + lado + fim));
        ++r_.Registros[kIn86Lancamentos];
        return;
    }
    // One record per split row with that row's amount: a debit of 300.00 split 200.00 and 100.00
    // gives two records, while an unsplit credit side stays one record of 300.00.
    for (const auto& [centro, v] : x.rateio) {
        f.Grava(texto::ParaWindows1252(data + x.conta + A(centro, 28) + outro.conta + N2(v, 17) + lado + fim));
        ++r_.Registros[kIn86Lancamentos];
    }
}

// Rebuilds its lookups from the tables on each call, so it can run dry for SemDescricao and then
// again for the file. For each entry both sides are read before either is written, because each
// record names the other side's account.
void ExecucaoIn86::Lancamentos(bool grava) {
    std::optional<ArquivoIn86> f;
    if (grava) f.emplace(s_, kIn86Lancamentos);
    centros_.clear();
    centrosSemDescricao_.clear();
    contas_ = std::make_unique<ContasEmMemoria>(s_);
    registroCentros_.clear();
    // The centre register may be absent or empty; every centre met is then written with the
    // standard text. When two codes are equal once trimmed, emplace keeps the first.
    if (db::Tabela* t = s_.Fonte.TabCentros.get(); t && !t->Vazia())
        for (t->MoveFirst(); !t->Eof(); t->MoveNext())
            registroCentros_.emplace(TiraEspacos(t->Campo(cp::Centros::Centro).ComoTexto()),
                                     t->Campo(cp::Centros::Descricao).ComoTexto());
    comRateio_.clear();
    db::Tabela& cen = *s_.Fonte.TabCentrosLancamento;
    cen.Index("PrimaryKey");
    if (!cen.Vazia())
        for (cen.MoveFirst(); !cen.Eof(); cen.MoveNext()) {
            const long r = static_cast<long>(cen.Campo(cp::CentrosLan::Lancamento).ComoLong());
            // Neighbouring rows of the same entry collapse to one number: four rows of entry 7 add
            // a single 7.
            if (comRateio_.empty() || comRateio_.back() != r) comRateio_.push_back(r);
        }
    // binary_search in LeLado needs ascending order.
    std::sort(comRateio_.begin(), comRateio_.end());

    db::Tabela& lan = *s_.Fonte.TabLancamentos;
    long partida = 1000;
    long n = 0;
    // Starts at the first entry of January or, when there is none, of a later month.
    if (!lan.Vazia() && LocalizaLancamento(s_, 2, 0, 1, 0, -1, true, ">=")) {
        for (; !lan.Eof(); lan.MoveNext()) {
            if ((++n & 1023) == 0) ProcessaEventos(s_);
            const int mes = static_cast<int>(lan.Campo(cp::Lancamentos::Mes).ComoLong());
            // Entries come in month order, so a month outside 1 to 12 ends the walk instead of
            // being skipped.
            if (mes < 1 || mes > 12) break;
            if (lan.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" ||
                lan.Campo(cp::Lancamentos::Deletado).ComoTexto() == "S")
                continue;
            const long lote = static_cast<long>(lan.Campo(cp::Lancamentos::Lote).ComoLong());
            AtualizaProgresso(s_, std::floor(mes * 100.0 / 12),
                              "mês " + std::to_string(mes) + " Lote nº " + std::to_string(lote));
            const long registro = static_cast<long>(lan.Campo(cp::Lancamentos::Registro).ComoLong());
            const long debite = static_cast<long>(lan.Campo(cp::Lancamentos::Debite).ComoLong());
            const long credite = static_cast<long>(lan.Campo(cp::Lancamentos::Credite).ComoLong());
            // An entry with both accounts gets a number of its own, 1001 for the first, then 1002.
            // A one-sided entry keeps its batch number, so the debits and credits that balance
            // each other within a batch share it.
            const long numeroLote = (debite == 0 || credite == 0) ? lote : ++partida;
            const std::string data =
                sped::Data(static_cast<int>(lan.Campo(cp::Lancamentos::Dia).ComoLong()), mes, ano_);
            // Entry number in 12 columns, month and year in 6, group number in 6. The date is
            // built with day 0 and substr(2) drops those two digits; the side's 150 of history
            // follow, which makes 174.
            const std::string fim = N(registro, 12) + sped::Data(0, mes, ano_).substr(2) + N(numeroLote, 6);
            const std::string valor = N2(lan.Campo(cp::Lancamentos::Valor).ComoDouble(), 17);

            LadoLancamento d, c;
            LeLado(lan, registro, "D", cp::Lancamentos::Debite, cp::Lancamentos::HstDebi1, cp::Lancamentos::HstDebi2, d);
            LeLado(lan, registro, "C", cp::Lancamentos::Credite, cp::Lancamentos::HstCred1, cp::Lancamentos::HstCred2, c);
            // Counts the entry once even when both its accounts are missing from the chart, and
            // only in the writing pass.
            if (f && ((d.codigo != 0 && !d.noPlano) || (c.codigo != 0 && !c.noPlano))) ++r_.ForaDoPlano;
            // In the dry walk LeLado has already collected the centres, which is all that is
            // wanted.
            if (!f) continue;
            GravaLado(*f, data, d, c, valor, 'D', fim + d.historico);
            GravaLado(*f, data, c, d, valor, 'C', fim + c.historico);
        }
    }
    if (f) f->Conclui();
    ProcessaEventos(s_);
}

// Writes what the last Lancamentos call left in centros_, in ascending code order and each code
// once; called before it, the file would have no records.
void ExecucaoIn86::Centros() {
    ArquivoIn86 f(s_, kIn86Centros);
    for (const auto& [codigo, descricao] : centros_) {
        f.Grava(RegistroCentroIn86(ano_, codigo, descricao));
        ++r_.Registros[kIn86Centros];
    }
    f.Conclui();
}

}  // namespace

fs::path CaminhoArquivoIn86(const Sessao& s, int tipo) {
    return PastaEmpresa(s, s.FonteAtual) / ("SRF86_" + std::string(kPalavras[tipo]) + std::to_string(s.AnoAtual) + ".Txt");
}

std::string NomeArquivoIn86(const Sessao& s, int tipo) {
    // Always a backslash, since this text is for display; files are opened through
    // CaminhoArquivoIn86. Company 7 and the chart of 2020 give "Fonte007\SRF86_Plano_2020.Txt".
    return "Fonte" + Format(s.FonteAtual, "000") + "\\SRF86_" + kPalavras[tipo] + std::to_string(s.AnoAtual) + ".Txt";
}

std::string RegistroPlanoIn86(int ano, std::string_view conta, std::string_view tipo, std::string_view descricao) {
    const std::string c = TiraEspacos(sped::LimpaCampo(conta, false));
    const size_t ponto = c.rfind('.');
    // The parent account is the code up to its last point: "1.1.02" gives "1.1", and a top-level
    // "1" gives 28 blanks. It is cut from the text and not looked up in the chart.
    const std::string pai = ponto == std::string::npos ? "" : c.substr(0, ponto);
    const std::string t = A(tipo, 1);
    return texto::ParaWindows1252(sped::Data(31, 12, ano) + A(c, 28) + t + A(pai, 28) +
                                  A(NomeProprio(TiraEspacos(sped::LimpaCampo(descricao, false))), 45));
}

std::string RegistroSaldoIn86(int ano, int mes, std::string_view conta, std::string_view natureza, double saldoAnterior,
                              double debitos, double creditos, double saldo) {
    // Balances go out as absolute values and the letter after each carries the sign: nature "D"
    // with an opening of -50 is written as 50.00 and C. Widths are 8 + 28 + 17 + 1 + 17 + 17 + 17
    // + 1 = 106.
    return texto::ParaWindows1252(sped::Data(1, mes, ano) + A(conta, 28) + N2(std::fabs(saldoAnterior), 17) +
                                  Lado(natureza, saldoAnterior) + N2(debitos, 17) + N2(creditos, 17) +
                                  N2(std::fabs(saldo), 17) + Lado(natureza, saldo));
}

std::string RegistroCentroIn86(int ano, std::string_view centro, std::string_view descricao) {
    return texto::ParaWindows1252(sped::Data(31, 12, ano) + A(centro, 28) + ANome(descricao, 45));
}

int VerificaArquivosIn86(Sessao& s, const OpcoesIn86& o) {
    // Starts at index 1 because index 0 belongs to no kind and must not count as a tick.
    if (std::none_of(o.Marcado.begin() + 1, o.Marcado.end(), [](bool b) { return b; })) {
        apoio::Mostra(s, 220);
        return 220;
    }
    // All four files are probed, ticked or not, so one that cannot be written stops the whole run.
    for (int k = 1; k <= 4; ++k) {
        const fs::path p = CaminhoArquivoIn86(s, k);
        if (!Gravavel(p)) {
            apoio::Mostra(s, 204, TextoNaoAbre(p));
            return 204;
        }
    }
    return 0;
}

ResultadoIn86 GeraArquivosIn86(Sessao& s, const OpcoesIn86& o) {
    ResultadoIn86 r;
    r.Mensagem = VerificaArquivosIn86(s, o);
    if (r.Mensagem) return r;
    // Any answer but Yes leaves Mensagem at 0, which tells the caller that nothing was started.
    if (apoio::Mostra(s, 1219) != RespostaSim) return r;

    // From here on each way out must close the progress window first.
    AbreProgresso(s, 0, " ");
    // One state of the books for the four files: the run reads a copy of the company's files taken
    // here (data/CopiaEmpresa.h), under the company's writer lock so that no other long run is
    // half-way through them; the lock goes once the copy is taken, and other stations save on
    // meanwhile.
    TravaEscrita trava = TomaTravaEscrita(s, nullptr, false);
    if (!trava) {
        FechaProgresso(s);
        r.Mensagem = trava.Mensagem();
        return r;
    }
    // Built before the copy is taken. This works because its methods fetch the tables from the
    // session when they run; a table pointer kept by the constructor would miss the copy.
    ExecucaoIn86 e(s, r);
    // Declared outside the try block so the copy lasts until the function returns and not only
    // through the passes.
    std::unique_ptr<CopiaEmpresa> copia;
    try {
        // The chart file lists the synthetic accounts that moved, by their stored figures. The
        // mark is read before the copy (its first reading may write the company's marks).
        if (o.Marcado[kIn86Plano] && SomatoriaPendenteAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual)) {
            FechaProgresso(s);
            r.Mensagem = kMensagemSomatoriaPendenteSped;
            apoio::Mostra(s, r.Mensagem, "o arquivo do plano de contas (as contas sintéticas com movimento no ano)");
            return r;
        }
        copia = TomaCopiaEmpresa(s, trava);
        if (!copia) {
            FechaProgresso(s);
            r.Mensagem = -1;
            return r;
        }
        // Must come after the copy, so that it judges the same data the passes write, and before
        // the first pass, so that a refusal leaves no file behind.
        if (const std::vector<std::string> faltas = e.SemDescricao(o); !faltas.empty()) {
            FechaProgresso(s);
            r.Mensagem = kMensagemDescricoesIn86;
            std::string lista;
            for (const auto& x : faltas) lista += (lista.empty() ? "" : "\n") + x;
            apoio::Mostra(s, r.Mensagem, lista);
            return r;
        }
        if (o.Marcado[kIn86Plano]) e.Plano();
        if (o.Marcado[kIn86Saldos]) e.Saldos();
        if (o.Marcado[kIn86Lancamentos]) {
            e.Lancamentos();
            // Nested on purpose: Centros depends on the centres gathered by the call just above.
            if (o.Marcado[kIn86Centros]) e.Centros();
        }
    } catch (const ArquivoIn86::ErroArquivo& f) {
        FechaProgresso(s);
        r.Mensagem = 204;
        apoio::Mostra(s, 204, TextoNaoAbre(f.caminho));
        return r;
    } catch (const std::exception& x) {
        FechaProgresso(s);
        r.Mensagem = -1;
        apoio::Registra(s, apoio::NumeroErro(x), x.what());
        return r;
    }
    AtualizaProgresso(s, 100, "Fim do processo...");

    long long soma = 0;
    for (int k = 1; k <= 4; ++k) soma += r.Registros[static_cast<size_t>(k)];
    if (soma < 1) {
        FechaProgresso(s);
        r.Mensagem = 202;
        apoio::Mostra(s, 202);
        return r;
    }
    // Without a message service the texts are empty, and the run still completes.
    auto texto = [&](int n, const std::string& t1 = "") { return s.Mensagens ? s.Mensagens->TextoMensagem(n, t1) : ""; };
    // Over a year that holds entries or closings of a way back the files are not called done.
    const Retencao retencao = RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    r.Resumo = (retencao.Vazia() ? texto(1220) : std::string("Arquivo(s) gerado(s).")) + "\r\n\r\n";
    // The order of the summary lines, which also picks their messages: 1411 chart, 1412 balances,
    // 1413 entries, 1414 centres. It differs from the kind numbers, where the centres are 2.
    constexpr int kOrdem[4] = {kIn86Plano, kIn86Saldos, kIn86Lancamentos, kIn86Centros};
    for (int i = 0; i < 4; ++i) {
        const long long n = r.Registros[static_cast<size_t>(kOrdem[i])];
        // Kinds with no records get no line in the summary.
        if (n > 0) r.Resumo += texto(1411 + i, Format(static_cast<double>(n), "#,##0")) + "\r\n";
        if (kOrdem[i] == kIn86Lancamentos && r.ForaDoPlano > 0)
            r.Resumo += texto(5221, Format(static_cast<double>(r.ForaDoPlano), "#,##0")) + "\r\n";
    }
    FechaProgresso(s);
    // A copy without the trailing line ends, for the message of a year on a way back; Resumo keeps
    // them for 1309.
    std::string final = r.Resumo;
    while (!final.empty() && (final.back() == '\n' || final.back() == '\r')) final.pop_back();
    if (MostraArquivoNoCaminho(s, final, retencao)) {
        r.Mensagem = kMsgArquivoGeradoNoCaminho;
        return r;
    }
    r.Mensagem = 1309;
    apoio::Mostra(s, 1309, r.Resumo);
    return r;
}

}  // namespace ledra
