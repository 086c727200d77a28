#include "periodic/correction/ConversaoMoeda.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/OrigemNoCaminho.h"
#include "core/RecusaNoCaminho.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/Moedas.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "entries/TotaisLote.h"
#include "periodic/Periodicos.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;
namespace M = db::campos::Moedas;
using db::Valor;

constexpr const char* kCentroGeral = "00.000";

double R2(double v) { return Arredondado(v, 2); }
// A stored rate is a rate only above 0 at the 5 decimals a day's rate keeps: below that it would
// convert a line into nothing, or divide by 0. Every reader of the rates holds to it.
bool CotacaoValida(double cotacao) { return Arredondado(cotacao, 5) > 0; }

using Divisao = std::vector<std::pair<std::string, double>>;

// Puts a rounding difference on one side's split: on its "00.000" row (added when the side has
// none, the difference is positive and `criaGeral` allows); otherwise on the largest rows. A split
// row never ends negative, and a row the difference brings to zero goes: the entries check, and
// with it the system's own import, refuses a split amount below a cent.
void AjustaDivisao(Divisao& divisao, double d, bool criaGeral = true) {
    d = R2(d);
    if (d == 0) return;
    const auto geral = std::find_if(divisao.begin(), divisao.end(), [](const auto& l) { return l.first == kCentroGeral; });
    std::vector<size_t> mexidas;
    if (geral != divisao.end() && R2(geral->second + d) >= 0) {
        geral->second = R2(geral->second + d);
        mexidas.push_back(static_cast<size_t>(geral - divisao.begin()));
    } else if (d > 0 && criaGeral) {
        divisao.emplace_back(kCentroGeral, d);
    } else if (!divisao.empty()) {
        std::vector<size_t> ordem(divisao.size());
        for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](size_t a, size_t b) { return divisao[a].second > divisao[b].second; });
        if (d > 0) {
            divisao[ordem[0]].second = R2(divisao[ordem[0]].second + d);
        } else {
            double falta = -d;
            for (size_t i : ordem) {
                if (!(falta > 0)) break;
                const double tira = std::min(std::max(divisao[i].second, 0.0), falta);
                divisao[i].second = R2(divisao[i].second - tira);
                falta = R2(falta - tira);
                mexidas.push_back(i);
            }
        }
    }
    std::sort(mexidas.rbegin(), mexidas.rend());
    for (size_t i : mexidas)
        if (divisao[i].second == 0) divisao.erase(divisao.begin() + static_cast<std::ptrdiff_t>(i));
}

// A stop of the run after which nothing of it stays (its message, when any, already shown).
struct Interrompe {};

std::string Texto(Sessao& s, int n, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(n, t1, t2, t3) : MontaTextoMensagem(n, t1, t2, t3);
}

const std::string kTracos(80, '-');
constexpr int kMsgNaturezaInvertida = 5495;

// A currency slot as the person knows it: its number and, when the currency file gives one, its
// symbol ("1 (US$)").
std::string NomeMoeda(const Sessao& s, int moeda) {
    const texto::LeituraTexto l = texto::LeArquivoTexto(ArquivoMoedas(s));
    const size_t k = static_cast<size_t>(moeda) * 6;
    std::string simbolo = l.ok() && k < l.linhas.size() ? l.linhas[k] : std::string();
    simbolo.erase(0, simbolo.find_first_not_of(' '));
    simbolo.erase(simbolo.find_last_not_of(' ') + 1);
    return simbolo.empty() ? std::to_string(moeda) : std::to_string(moeda) + " (" + simbolo + ")";
}

struct Execucao {
    Execucao(Sessao& sessao, const ParametrosConversaoMoeda& parametros) : s(sessao), p(parametros) {}
    Sessao& s;
    const ParametrosConversaoMoeda& p;
    CotacoesMes cot;
    long inconsistencias = 0;
    long convertidos = 0;
    // The heading of what the run left out (11068) goes into the report with its first line: a
    // run that leaves nothing out has no heading with nothing under it.
    bool cabecalhoNaoConvertidos = false;
    void NaoConvertidos() {
        if (cabecalhoNaoConvertidos) return;
        cabecalhoNaoConvertidos = true;
        GravaLinhaErros(s, Texto(s, 10999));
        GravaLinhaErros(s, Texto(s, 11068));
        GravaLinhaErros(s, Texto(s, 10999));
    }
    // What the error report tells besides the run's problems, each under a heading of its own once
    // the run is committed (it says what the slot now holds): the rows converted with an
    // adjustment in the destination (a centre row added, centres started or stopped there, an
    // account of the other nature), each line followed by its dashes; and each account whose
    // description in the destination differs from the source's, which the destination keeps.
    std::vector<std::string> ajustes;
    std::vector<std::string> descricoes;
    int m = 0;
    // Batch -> the converted debit total of its entries, by the batch rule ("D" and "A" lines).
    std::map<int, double> debitoLotes;
    struct CapaOrigem {
        double controle = 0;
        double taxa = 0;
        int dia = 0;
    };
    std::map<int, CapaOrigem> capasOrigem;  // batch -> its source control and its cover's rate

    db::Tabela& DPlano() { return *s.Destino.TabPlano; }
    db::Tabela& DSaldos() { return *s.Destino.TabSaldosCentro; }
    db::Tabela& DLan() { return *s.Destino.TabLancamentos; }
    db::Tabela& DCentros() { return *s.Destino.TabCentrosLancamento; }
    db::Tabela& DCapas() { return *s.Destino.TabCapaLote; }

    // ---- the chart

    // What a destination row held, before the run set it to 0, in the columns the run writes.
    struct FiguraAnterior {
        double abertura = 0, previsto = 0;
    };
    using ChaveCentro = std::pair<long, std::string>;  // destination account and centre
    std::map<long, FiguraAnterior> contasAnteriores;  // only the rows that held a figure
    std::map<ChaveCentro, FiguraAnterior> centrosAnteriores;
    // The rows this run wrote from the source (a centre's "00.000" also when it took a rounding).
    std::set<long> contasEscritas;
    std::set<ChaveCentro> centrosEscritos;
    // The destination accounts found by their reduced code only, which the run leaves out and the
    // report calls "não alterado": they keep what they held.
    std::set<long> contasMantidas;

    // Every destination account and centre row starts from 0 in what the run is about to write:
    // the month's debits, credits and closing (rebuilt from the converted entries), the month's
    // budget and, when this run converts them, the openings. A row the source no longer holds (an
    // account deleted there, a centre taken off an account) would otherwise keep what an earlier
    // run wrote into it, and a "00.000" row would add each run's rounding to the last one's. What
    // such a row held is kept, to be listed once the chart is converted.
    void ZeraMesDestino() {
        const int previsto = db::PosicaoMesPlano(m, db::ColunaMes::Previsto);
        const int previstoCentro = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto);
        const int colunas[] = {db::PosicaoMesPlano(m, db::ColunaMes::Debito), db::PosicaoMesPlano(m, db::ColunaMes::Credito),
                               db::PosicaoMesPlano(m, db::ColunaMes::Apuracao), previsto};
        const int colunasCentro[] = {db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito),
                                     db::PosicaoMesSaldoCentros(m, db::ColunaMes::Credito),
                                     db::PosicaoMesSaldoCentros(m, db::ColunaMes::Apuracao), previstoCentro};
        auto figura = [](const Valor& v) { return v.Nulo() ? 0.0 : R2(v.ComoDouble()); };
        for (const bool centros : {false, true}) {
            db::Tabela& t = centros ? DSaldos() : DPlano();
            const int* cols = centros ? colunasCentro : colunas;
            const int abertura = centros ? static_cast<int>(SC::SaldoInicial) : static_cast<int>(P::SaldoInicial);
            t.Index("PrimaryKey");
            if (t.Vazia()) continue;
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                FiguraAnterior f;
                if (p.SaldosIniciais) f.abertura = figura(t.Campo(abertura));
                f.previsto = figura(t.Campo(cols[3]));
                if (f.abertura != 0 || f.previsto != 0) {
                    const long codigo = static_cast<long>(t.Campo(centros ? SC::Codigo : P::Codigo).ComoLong());
                    if (centros) centrosAnteriores[{codigo, t.Campo(SC::Centro).ComoTexto()}] = f;
                    else contasAnteriores[codigo] = f;
                }
                t.Edit();
                for (int i = 0; i < 4; ++i) t.Define(cols[i], Valor(0.0));
                if (p.SaldosIniciais) t.Define(abertura, Valor(0.0));
                t.Update();
            }
        }
    }

    // The analytic rows of the destination that held a figure the run set to 0 and that the
    // source no longer holds (this run wrote nothing into them): each listed, with what it held,
    // as a problem of the run. Synthetic rows are the sums of the rows below them.
    void ReportaSemOrigem() {
        struct Linha {
            std::string conta, centro, texto;
        };
        std::vector<Linha> linhas;
        auto descricao = [&](const FiguraAnterior& f) {
            std::string r;
            if (f.abertura != 0) r = "saldo inicial " + Format(f.abertura, "#,##0.00");
            if (f.previsto != 0)
                r += (r.empty() ? "" : " e ") + std::string("previsão de ") + Format(m, "00") + "/" +
                     std::to_string(s.AnoAtual) + " " + Format(f.previsto, "#,##0.00");
            return r;
        };
        db::Tabela& d = DPlano();
        d.Index("PrimaryKey");
        // The destination account's number, when it is analytic.
        auto analitica = [&](long codigo, std::string& conta, std::string& reduzido) {
            d.Seek("=", {Valor(codigo)});
            if (d.NoMatch() || d.Campo(P::Tipo).ComoTexto() == "S") return false;
            conta = d.Campo(P::Conta).ComoTexto();
            reduzido = d.Campo(P::Reduzido).ComoTexto();
            return true;
        };
        std::string conta, reduzido;
        for (const auto& [codigo, f] : contasAnteriores)
            if (!contasEscritas.count(codigo) && analitica(codigo, conta, reduzido))
                linhas.push_back({conta, "", Texto(s, kMensagemContaSemOrigem, conta, reduzido, descricao(f))});
        for (const auto& [chave, f] : centrosAnteriores)
            if (!centrosEscritos.count(chave) && analitica(chave.first, conta, reduzido))
                linhas.push_back({conta, chave.second, Texto(s, kMensagemCentroSemOrigem, conta, chave.second, descricao(f))});
        std::sort(linhas.begin(), linhas.end(),
                  [](const Linha& a, const Linha& b) { return std::tie(a.conta, a.centro) < std::tie(b.conta, b.centro); });
        for (const Linha& l : linhas) {
            NaoConvertidos();
            GravaLinhaErros(s, "Moeda " + std::to_string(p.MoedaDestino) + " " + l.texto);
            GravaLinhaErros(s, kTracos);
            ++inconsistencias;
        }
    }

    long IncluiContaDestino() {
        db::Tabela& o = *s.Fonte.TabPlano;
        db::Tabela& d = DPlano();
        d.Index("PrimaryKey");
        long codigo = 1;
        if (!d.Vazia()) {
            d.MoveLast();
            codigo = static_cast<long>(d.Campo(P::Codigo).ComoLong()) + 1;
        }
        d.AddNew();
        d.Define(P::Codigo, Valor(codigo));
        for (const db::CampoTabela& c : {P::Reduzido, P::Conta, P::Descricao, P::Tipo, P::Natureza, P::FlagCentro,
                                         P::ContaPai, P::Selecionado, P::Deletado})
            d.Define(c, o.Campo(c));
        for (int i = P::SaldoInicial; i <= db::PosicaoMesPlano(12, db::ColunaMes::Previsto); ++i) d.Define(i, Valor(0.0));
        // The fields after the month columns as the source has them: a Null there makes other
        // windows take the chart for an old one.
        for (const db::CampoTabela& c : {P::NaturezaSRP, P::Valor60, P::NaturezaSped, P::Aglutinacao, P::ReferenciaPLC})
            d.Define(c, o.Campo(c));
        d.Update();
        const long origem = static_cast<long>(o.Campo(P::Codigo).ComoLong());
        if (o.Campo(P::FlagCentro).ComoTexto() == "S") {
            db::Tabela& so = *s.Fonte.TabSaldosCentro;
            so.Index("PrimaryKey");
            so.Seek("=", {Valor(origem)});
            std::vector<std::string> centros;
            for (; !so.NoMatch() && !so.Eof() && so.Campo(SC::Codigo).ComoLong() == origem; so.MoveNext())
                centros.push_back(so.Campo(SC::Centro).ComoTexto());
            for (const std::string& c : centros) {
                DSaldos().AddNew();
                DSaldos().Define(SC::Codigo, Valor(codigo));
                DSaldos().Define(SC::Centro, Valor(c));
                for (int i = SC::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
                    DSaldos().Define(i, Valor(0.0));
                DSaldos().Update();
            }
        }
        return codigo;
    }

    void ReportaConta(const std::string& conta, const std::string& reduzido, double saldo, const char* a, const char* b,
                      const char* c) {
        NaoConvertidos();
        GravaLinhaErros(s, "Moeda " + std::to_string(s.MoedaAtual) + " " +
                               Texto(s, 11065, conta, reduzido, Format(saldo, "#,##0.00")));
        GravaLinhaErros(s, "Moeda " + std::to_string(p.MoedaDestino) + " " + Texto(s, 11065, a, b, c));
        GravaLinhaErros(s, kTracos);
    }

    void ConvertePlano() {
        db::Tabela& o = *s.Fonte.TabPlano;
        const double mensal = cot.Mensal(p.Metodo);
        std::vector<long long> marcadores;
        o.Index("Conta");
        if (o.Vazia()) return;
        for (o.MoveFirst(); !o.Eof(); o.MoveNext()) marcadores.push_back(o.Bookmark());
        long n = 0;
        for (long long marcador : marcadores) {
            o.IrPara(marcador);
            const std::string conta = o.Campo(P::Conta).ComoTexto(), reduzido = o.Campo(P::Reduzido).ComoTexto();
            AtualizaProgresso(s, static_cast<double>(++n) * 100.0 / static_cast<double>(marcadores.size()),
                              conta + " --> Convertendo as contas...");
            const bool porReduzido = !reduzido.empty() && LocalizaContaDestino(s, Valor(reduzido), 2, true);
            const long codigoReduzido = porReduzido ? static_cast<long>(DPlano().Campo(P::Codigo).ComoLong()) : 0;
            const bool porNumero = LocalizaContaDestino(s, Valor(conta), 1, true);
            long destino = porNumero ? static_cast<long>(DPlano().Campo(P::Codigo).ComoLong()) : 0;
            if (!porReduzido && !porNumero) {
                o.IrPara(marcador);
                destino = IncluiContaDestino();
            } else if (!porReduzido || !porNumero || codigoReduzido != destino) {
                // Found by one key only, or by each key in another account.
                if (inconsistencias == 0 && apoio::Mostra(s, 1212, conta) != 6) throw Interrompe{};
                ++inconsistencias;
                o.IrPara(marcador);
                const double saldo = o.Campo(P::SaldoInicial).ComoDouble();
                if (porNumero) {
                    ReportaConta(conta, reduzido, saldo, "igual", "diferente", "convertido");
                } else {
                    ReportaConta(conta, reduzido, saldo, "não existe", "igual", "não alterado");
                    contasMantidas.insert(codigoReduzido);
                    continue;
                }
            }
            if (cot.mediaMes == 0 && cot.mediaCotados == 0) {
                // where the run looked: the currency, the month and the table that holds the rates
                apoio::Mostra(s, 1011, NomeMoeda(s, p.MoedaDestino), Format(m, "00") + "/" + std::to_string(s.AnoAtual),
                              ResolveCaminho(s.PastaRaiz, "Geral\\GeralDbe.Mdb").string());
                throw Interrompe{};
            }
            o.IrPara(marcador);
            const long origem = static_cast<long>(o.Campo(P::Codigo).ComoLong());
            const int prev = db::PosicaoMesPlano(m, db::ColunaMes::Previsto);
            db::Tabela& d = DPlano();
            d.Index("PrimaryKey");
            d.Seek("=", {Valor(destino)});
            if (d.NoMatch()) continue;
            // A balance is kept on the side of its account's nature: a destination account of the
            // other nature gets the same balances on its side (negated), and is listed.
            const std::string natureza = o.Campo(P::Natureza).ComoTexto(), naturezaDestino = d.Campo(P::Natureza).ComoTexto();
            const bool inverte = natureza != naturezaDestino && (natureza == "D" || natureza == "C") &&
                                 (naturezaDestino == "D" || naturezaDestino == "C");
            const double sinal = inverte ? -1.0 : 1.0;
            if (inverte) Ajuste(Texto(s, kMsgNaturezaInvertida, conta, natureza, naturezaDestino));
            const double abertura = o.Campo(P::SaldoInicial).ComoDouble();
            const double aberturaConvertida = R2(abertura / cot.inicial) * sinal + 0.0;
            const double previsto = o.Campo(prev).ComoDouble();
            const double previstoConvertido = mensal > 0 ? R2(previsto / mensal) * sinal + 0.0 : 0.0;
            // An account that keeps centres in the source and none here starts keeping them here
            // too, before its figures are written: its entries' splits must find their rows. And
            // the other way round: one that no longer keeps them there stops keeping them here,
            // so that its entries come without a split and its figures reach its parents' "00.000".
            const bool centrosOrigem = o.Campo(P::FlagCentro).ComoTexto() == "S";
            const bool centrosDestino = d.Campo(P::FlagCentro).ComoTexto() == "S";
            if (centrosOrigem != centrosDestino) {
                if (centrosOrigem) IniciaCentrosDestino(destino, conta, o.Campo(P::Tipo).ComoTexto() != "S");
                else EncerraCentrosDestino(destino, conta, o.Campo(P::Tipo).ComoTexto() != "S");
                d.Seek("=", {Valor(destino)});
            }
            // The description is the destination's own: a chart kept there under other names
            // keeps them. One that differs from the source's (typed there, or left by a rename at
            // the source) is listed with both texts, for the person to decide.
            const std::string descricaoOrigem = TiraEspacos(o.Campo(P::Descricao).ComoTexto());
            const std::string descricaoDestino = TiraEspacos(d.Campo(P::Descricao).ComoTexto());
            if (descricaoOrigem != descricaoDestino)
                descricoes.push_back("Moeda " + std::to_string(p.MoedaDestino) + " " +
                                     Texto(s, kMensagemDescricaoDiferente, conta, descricaoOrigem, descricaoDestino));
            d.Edit();
            if (p.SaldosIniciais) d.Define(P::SaldoInicial, Valor(aberturaConvertida));
            d.Define(prev, Valor(previstoConvertido));
            d.Update();
            contasEscritas.insert(destino);
            d.Seek("=", {Valor(destino)});
            const std::string tipo = o.Campo(P::Tipo).ComoTexto();
            bool centrosConferem = false;
            if (o.Campo(P::FlagCentro).ComoTexto() == "S" && d.Campo(P::FlagCentro).ComoTexto() == "S")
                centrosConferem = ConverteCentros(origem, destino, conta, tipo != "S", abertura, aberturaConvertida,
                                                  previsto, previstoConvertido, sinal);
            if (p.SaldosIniciais && tipo != "S")
                RegistraAbertura(destino, natureza, abertura, aberturaConvertida, sinal, centrosConferem);
        }
        RestauraMantidas();
        if (p.SaldosIniciais) {
            AjustaAberturas();
            SomaSinteticas(P::SaldoInicial, SC::SaldoInicial, true);
        }
        SomaSinteticas(db::PosicaoMesPlano(m, db::ColunaMes::Previsto), db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto),
                       false);
        ReportaSemOrigem();
    }

    // The centre rows of a converted account: their openings (with the option) and the month's
    // budget. Answers whether its centre openings agreed with the account's in the source (and so
    // were brought to its converted opening). Its centre budgets that agreed with its budget are
    // brought to its converted budget in the same way.
    bool ConverteCentros(long origem, long destino, const std::string& conta, bool analitica, double abertura,
                         double aberturaConvertida, double previsto, double previstoConvertido, double sinal) {
        const double mensal = cot.Mensal(p.Metodo);
        db::Tabela& so = *s.Fonte.TabSaldosCentro;
        const int prevC = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto);
        // The centre openings as the source has them and as converted, to bring them back to
        // the account's converted opening.
        long long centavosOrigem = 0, previstoOrigem = 0;
        double somaConvertida = 0, somaPrevista = 0;
        bool todas = true, algumaLinha = false;
        so.Index("PrimaryKey");
        so.Seek("=", {Valor(origem)});
        for (; !so.NoMatch() && !so.Eof() && so.Campo(SC::Codigo).ComoLong() == origem; so.MoveNext()) {
            algumaLinha = true;
            const double aberturaCentro = so.Campo(SC::SaldoInicial).ComoDouble();
            centavosOrigem += Centavos(aberturaCentro);
            const std::string centro = so.Campo(SC::Centro).ComoTexto();
            // A centre given to the account after an earlier run is given to it here as well,
            // from 0, and converted as the others: left out, the slot would lack its opening and
            // budget, and the entries split to it could not be copied.
            if (!LocalizaSaldoCentroDestino(s, 1, destino, centro, true) && !IncluiCentroDestino(destino, conta, centro, analitica)) {
                todas = false;
                continue;
            }
            const double convertida = R2(aberturaCentro / cot.inicial) * sinal + 0.0;
            somaConvertida += convertida;
            const double previstoCentro = so.Campo(prevC).ComoDouble();
            previstoOrigem += Centavos(previstoCentro);
            const double previstoCentroConvertido = mensal > 0 ? R2(previstoCentro / mensal) * sinal + 0.0 : 0.0;
            somaPrevista += previstoCentroConvertido;
            db::Tabela& ds = DSaldos();
            ds.Edit();
            if (p.SaldosIniciais) ds.Define(SC::SaldoInicial, Valor(convertida));
            ds.Define(prevC, Valor(previstoCentroConvertido));
            ds.Update();
            centrosEscritos.insert({destino, centro});
        }
        // Each budget rounded by itself likewise; the budget by centre would no longer add up to
        // the account's, which the summing would then replace by the rows' total.
        if (algumaLinha && todas && previstoOrigem == Centavos(previsto))
            AjustaGeral(destino, prevC, R2(previstoConvertido - R2(somaPrevista)));
        // Each opening rounded by itself leaves the centres a cent or so away from the
        // account; where they agreed in the source, the difference goes to "00.000", as the
        // entries' splits do, so that the reports by centre and the closing find them equal.
        if (!(p.SaldosIniciais && algumaLinha && todas && centavosOrigem == Centavos(abertura))) return false;
        AjustaGeral(destino, SC::SaldoInicial, R2(aberturaConvertida - R2(somaConvertida)));
        return true;
    }

    // Adds the destination account's row for `centro`, every column 0, and lists it when `lista`
    // (an analytic account's row other than the "00.000" of an account the run gives its first
    // centres: a synthetic row is the sum of the rows below it); answers whether the row is then
    // found (the destination's centre rows on it).
    bool IncluiCentroDestino(long destino, const std::string& conta, const std::string& centro, bool lista) {
        db::Tabela& ds = DSaldos();
        ds.AddNew();
        ds.Define(SC::Codigo, Valor(destino));
        ds.Define(SC::Centro, Valor(centro));
        for (int i = SC::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
            ds.Define(i, Valor(0.0));
        ds.Update();
        if (lista) Ajuste(Texto(s, kMensagemCentroIncluidoNoDestino, conta, centro));
        return LocalizaSaldoCentroDestino(s, 1, destino, centro, true);
    }

    // A line of the rows converted with an adjustment in the destination.
    void Ajuste(const std::string& texto) {
        ajustes.push_back("Moeda " + std::to_string(p.MoedaDestino) + " " + texto);
        ajustes.push_back(kTracos);
    }

    // A destination account without centres whose source account keeps them: it is marked as
    // keeping them and, as an account given its first centres, its "00.000" row takes the
    // opening and budgets it holds (those this run writes were set to 0 and are written next), so
    // that its centres add up to it in every month. Its other rows come with the conversion of
    // the source's rows. Listed when analytic.
    void IniciaCentrosDestino(long destino, const std::string& conta, bool lista) {
        db::Tabela& d = DPlano();
        d.Index("PrimaryKey");
        d.Seek("=", {Valor(destino)});
        if (d.NoMatch()) return;
        std::vector<std::pair<int, double>> valores{{SC::SaldoInicial, d.Campo(P::SaldoInicial).ComoDouble()}};
        for (int mes = 1; mes <= 12; ++mes)
            valores.emplace_back(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Previsto),
                                 d.Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Previsto)).ComoDouble());
        d.Edit();
        d.Define(P::FlagCentro, Valor("S"));
        d.Update();
        if (lista) Ajuste(Texto(s, kMensagemContaPassouATerCentros, conta));
        if (!LocalizaSaldoCentroDestino(s, 1, destino, kCentroGeral, true) &&
            !IncluiCentroDestino(destino, conta, kCentroGeral, false))
            return;
        db::Tabela& ds = DSaldos();
        ds.Edit();
        for (const auto& [campo, v] : valores) ds.Define(campo, Valor(v));
        ds.Update();
    }

    // A destination account keeping centres whose source account keeps none (its centres taken off
    // there): it stops keeping them here too, and its centre rows go, as the source's went and as
    // a first conversion into a fresh slot has none; the account keeps its own figures, which its
    // rows only split. Kept, its rows would be set to 0 at each run while the account keeps its
    // figures, its parents' "00.000" rows would miss them, and its entries would come split to a
    // "00.000" it may lack. Listed once, when analytic, instead of its rows (5641).
    void EncerraCentrosDestino(long destino, const std::string& conta, bool lista) {
        db::Tabela& d = DPlano();
        d.Index("PrimaryKey");
        d.Seek("=", {Valor(destino)});
        if (d.NoMatch()) return;
        d.Edit();
        d.Define(P::FlagCentro, Valor("N"));
        d.Update();
        db::Tabela& ds = DSaldos();
        ds.Index("PrimaryKey");
        for (;;) {
            ds.Seek("=", {Valor(destino)});
            if (ds.NoMatch()) break;
            centrosAnteriores.erase({destino, ds.Campo(SC::Centro).ComoTexto()});
            ds.Delete();
        }
        if (lista) Ajuste(Texto(s, kMensagemContaDeixouDeTerCentros, conta));
    }

    // Writes, after the run's problems, what it adjusted and the descriptions that differ, each
    // under its heading.
    void ReportaAjustesEDescricoes() {
        auto titulo = [&](int mensagem) {
            GravaLinhaErros(s, Texto(s, 10999));
            GravaLinhaErros(s, Texto(s, mensagem));
            GravaLinhaErros(s, Texto(s, 10999));
        };
        if (!ajustes.empty()) {
            titulo(kMensagemTituloAjustes);
            for (const std::string& l : ajustes) GravaLinhaErros(s, l);
        }
        if (!descricoes.empty()) {
            titulo(kMensagemTituloDescricoes);
            for (const std::string& l : descricoes) GravaLinhaErros(s, l);
            GravaLinhaErros(s, kTracos);
        }
    }

    // The accounts left out as "não alterado" get back what the run set to 0 in them and in their
    // centre rows, unless another source account was converted into them: the report says they
    // were not altered, and they are not listed as rows the source no longer holds.
    void RestauraMantidas() {
        const int prev = db::PosicaoMesPlano(m, db::ColunaMes::Previsto);
        const int prevC = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto);
        for (long codigo : contasMantidas) {
            if (contasEscritas.count(codigo)) continue;
            contasEscritas.insert(codigo);
            if (const auto f = contasAnteriores.find(codigo); f != contasAnteriores.end()) {
                db::Tabela& d = DPlano();
                d.Index("PrimaryKey");
                d.Seek("=", {Valor(codigo)});
                if (!d.NoMatch()) {
                    d.Edit();
                    if (p.SaldosIniciais) d.Define(P::SaldoInicial, Valor(f->second.abertura));
                    d.Define(prev, Valor(f->second.previsto));
                    d.Update();
                }
            }
            for (auto c = centrosAnteriores.lower_bound({codigo, std::string()});
                 c != centrosAnteriores.end() && c->first.first == codigo; ++c) {
                if (centrosEscritos.count(c->first)) continue;
                centrosEscritos.insert(c->first);
                if (!LocalizaSaldoCentroDestino(s, 1, codigo, c->first.second, true)) continue;
                db::Tabela& ds = DSaldos();
                ds.Edit();
                if (p.SaldosIniciais) ds.Define(SC::SaldoInicial, Valor(c->second.abertura));
                ds.Define(prevC, Valor(c->second.previsto));
                ds.Update();
            }
        }
    }

    // The analytic openings converted, by side of the trial balance (0 debit, 1 credit: an
    // opening on its nature's side or against it): the source and converted totals in cents and
    // the largest converted opening, which takes the side's rounding.
    struct AberturaMaior {
        long destino = 0;
        long long centavos = -1;
        int sinal = 1;  // +1 when the stored opening grows with the side, -1 when it is stored negative
        bool centrosConferem = false;
    };
    struct LadoAberturas {
        long long origem = 0, convertido = 0;
        AberturaMaior maior;
    };
    LadoAberturas aberturas[2];

    // The side is the source's: an account of the other nature in the destination holds the same
    // balance stored negated (sinal -1), on the same side of the trial balance.
    void RegistraAbertura(long destino, const std::string& natureza, double abertura, double convertida, double sinal,
                          bool centrosConferem) {
        const int lado = (abertura >= 0) == (natureza == "D") ? 0 : 1;
        LadoAberturas& l = aberturas[lado];
        const long long c = std::llabs(Centavos(convertida));
        l.origem += std::llabs(Centavos(abertura));
        l.convertido += c;
        if (c > l.maior.centavos) l.maior = {destino, c, (abertura >= 0) == (sinal > 0) ? 1 : -1, centrosConferem};
    }

    // Analytic openings that balanced in the source balance in the destination: each side is
    // brought to its source total converted as a whole, the difference on the side's largest
    // opening (and on that account's "00.000" row when its centres agreed with it). Openings
    // rounded one by one would leave the slot's opening trial balance a few cents off.
    void AjustaAberturas() {
        if (aberturas[0].origem != aberturas[1].origem) return;
        for (const LadoAberturas& l : aberturas) {
            const double d = R2(R2(static_cast<double>(l.origem) / 100.0 / cot.inicial) - static_cast<double>(l.convertido) / 100.0);
            if (d == 0 || l.maior.destino == 0 || R2(static_cast<double>(l.maior.centavos) / 100.0 + d) < 0) continue;
            const double ajuste = l.maior.sinal * d;
            db::Tabela& t = DPlano();
            t.Index("PrimaryKey");
            t.Seek("=", {Valor(l.maior.destino)});
            if (t.NoMatch()) continue;
            t.Edit();
            t.Define(P::SaldoInicial, Valor(R2(t.Campo(P::SaldoInicial).ComoDouble() + ajuste)));
            t.Update();
            if (l.maior.centrosConferem) AjustaGeral(l.maior.destino, SC::SaldoInicial, ajuste);
        }
    }

    // Every synthetic opening (or the month's budget: the column `campoPlano` of the chart and
    // `campoCentro` of the centre rows) of the destination chart becomes the sum of the accounts
    // below it, as the summing makes it (openings `porNatureza`: added when the natures agree,
    // subtracted otherwise; budgets added whatever the nature), and so does each of its centre
    // rows: the same centre's rows of the accounts below that keep centres, its "00.000" row also
    // taking the accounts below without centres. Each account converted by itself would leave a
    // parent a few cents away from its children.
    void SomaSinteticas(int campoPlano, int campoCentro, bool porNatureza) {
        struct ContaSoma {
            std::string numero, tipo, natureza;
            bool centros = false;
            long codigo = 0;
            long long centavos = 0;
            std::vector<size_t> pais;  // its synthetic parents, nearest first
        };
        std::vector<ContaSoma> contas;
        std::unordered_map<std::string, size_t> porNumero;
        std::unordered_map<long, size_t> porCodigo;
        auto centavos = [](const db::Valor& v) { return v.Nulo() ? 0LL : Centavos(v.ComoDouble()); };
        db::Tabela& t = DPlano();
        t.Index("Conta");
        if (t.Vazia()) return;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            ContaSoma c;
            c.numero = t.Campo(P::Conta).ComoTexto();
            c.tipo = t.Campo(P::Tipo).ComoTexto();
            c.natureza = t.Campo(P::Natureza).ComoTexto();
            c.centros = t.Campo(P::FlagCentro).ComoTexto() == "S";
            c.codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
            c.centavos = centavos(t.Campo(campoPlano));
            porNumero.emplace(c.numero, contas.size());
            porCodigo.emplace(c.codigo, contas.size());
            contas.push_back(std::move(c));
        }
        for (ContaSoma& c : contas) {
            std::string numero = c.numero;
            for (size_t ponto; (ponto = numero.rfind('.')) != std::string::npos;) {
                numero.resize(ponto);
                const auto pai = porNumero.find(numero);
                if (pai != porNumero.end() && contas[pai->second].tipo == "S") c.pais.push_back(pai->second);
            }
        }
        auto parcela = [&](size_t pai, const ContaSoma& c, long long v) {
            return !porNatureza || contas[pai].natureza == c.natureza ? v : -v;
        };
        // The accounts.
        std::vector<long long> somas(contas.size(), 0);
        for (const ContaSoma& c : contas)
            if (c.tipo != "S")
                for (size_t pai : c.pais) somas[pai] += parcela(pai, c, c.centavos);
        t.Index("PrimaryKey");
        for (size_t i = 0; i < contas.size(); ++i) {
            if (contas[i].tipo != "S" || somas[i] == contas[i].centavos) continue;
            t.Seek("=", {Valor(contas[i].codigo)});
            if (t.NoMatch()) continue;
            t.Edit();
            t.Define(campoPlano, Valor(static_cast<double>(somas[i]) / 100.0));
            t.Update();
        }
        // Their centre rows.
        using Chave = std::pair<size_t, std::string>;
        std::map<Chave, long long> somasCentro;  // a synthetic account's rows, from zero
        std::vector<std::tuple<size_t, std::string, long long>> linhasAnaliticas;
        db::Tabela& ds = DSaldos();
        ds.Index("PrimaryKey");
        if (ds.Vazia()) return;
        for (ds.MoveFirst(); !ds.Eof(); ds.MoveNext()) {
            const auto conta = porCodigo.find(static_cast<long>(ds.Campo(SC::Codigo).ComoLong()));
            if (conta == porCodigo.end()) continue;
            const ContaSoma& c = contas[conta->second];
            if (c.tipo == "S")
                somasCentro.emplace(Chave{conta->second, ds.Campo(SC::Centro).ComoTexto()}, 0);
            else if (c.centros)
                linhasAnaliticas.emplace_back(conta->second, ds.Campo(SC::Centro).ComoTexto(), centavos(ds.Campo(campoCentro)));
        }
        for (const auto& [i, centro, v] : linhasAnaliticas)
            for (size_t pai : contas[i].pais)
                if (auto l = somasCentro.find(Chave{pai, centro}); l != somasCentro.end()) l->second += parcela(pai, contas[i], v);
        for (const ContaSoma& c : contas)
            if (c.tipo != "S" && !c.centros)
                for (size_t pai : c.pais)
                    if (auto l = somasCentro.find(Chave{pai, kCentroGeral}); l != somasCentro.end())
                        l->second += parcela(pai, c, c.centavos);
        for (const auto& [chave, soma] : somasCentro) {
            ds.Index("PrimaryKey");
            ds.Seek("=", {Valor(contas[chave.first].codigo), Valor(chave.second)});
            if (ds.NoMatch() || centavos(ds.Campo(campoCentro)) == soma) continue;
            ds.Edit();
            ds.Define(campoCentro, Valor(static_cast<double>(soma) / 100.0));
            ds.Update();
        }
    }

    // Adds `d` to the column `campo` (the opening or a budget) of the destination account's
    // "00.000" row, creating the row when the account has none. The run set that column to 0
    // before it converted, so the row holds this run's rounding only (over its own converted
    // figure, where the source has the row).
    void AjustaGeral(long destino, int campo, double d) {
        if (d == 0) return;
        centrosEscritos.insert({destino, kCentroGeral});
        db::Tabela& ds = DSaldos();
        if (LocalizaSaldoCentroDestino(s, 1, destino, kCentroGeral, true)) {
            ds.Edit();
            ds.Define(campo, Valor(R2(ds.Campo(campo).ComoDouble() + d)));
            ds.Update();
            return;
        }
        ds.AddNew();
        ds.Define(SC::Codigo, Valor(destino));
        ds.Define(SC::Centro, Valor(kCentroGeral));
        for (int i = SC::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
            ds.Define(i, Valor(0.0));
        ds.Define(campo, Valor(d));
        ds.Update();
    }

    // ---- the month's covers and entries

    void EsvaziaMesDestino() {
        db::Tabela& l = DLan();
        db::Tabela& c = DCentros();
        std::vector<std::pair<long long, long>> entradas;
        l.Index("MêsLoteDia");
        l.Seek(">=", {Valor(m)});
        for (; !l.NoMatch() && !l.Eof() && l.Campo(L::Mes).ComoLong() == m; l.MoveNext())
            entradas.emplace_back(l.Bookmark(), static_cast<long>(l.Campo(L::Registro).ComoLong()));
        c.Index("PrimaryKey");
        for (const auto& [marcador, registro] : entradas) {
            for (;;) {
                c.Seek("=", {Valor(registro)});
                if (c.NoMatch()) break;
                c.Delete();
            }
            l.IrPara(marcador);
            l.Delete();
        }
        db::Tabela& k = DCapas();
        k.Index("PrimaryKey");
        for (;;) {
            k.Seek(">=", {Valor(m)});
            if (k.NoMatch() || k.Eof() || k.Campo(CP::Mes).ComoLong() != m) break;
            k.Delete();
        }
    }

    void CopiaCapas() {
        if (!LocalizaCapaLote(s, 1, m, 0, true)) return;
        db::Tabela& o = *s.Fonte.TabCapaLote;
        db::Tabela& d = DCapas();
        for (; !o.Eof() && o.Campo(CP::Mes).ComoLong() == m && o.Campo(CP::Lote).ComoLong() <= kUltimoLoteComum;
             o.MoveNext()) {
            if (o.Campo(CP::Deletado).ComoTexto() != "N") continue;
            const double t = cot.Taxa(p.Metodo, static_cast<int>(o.Campo(CP::Dia).ComoLong()));
            capasOrigem[static_cast<int>(o.Campo(CP::Lote).ComoLong())] = {o.Campo(CP::Valor).ComoDouble(), t,
                                                                            static_cast<int>(o.Campo(CP::Dia).ComoLong())};
            d.AddNew();
            for (const db::CampoTabela& c : {CP::Mes, CP::Lote, CP::Descricao, CP::Dia, CP::Partida}) d.Define(c, o.Campo(c));
            d.Define(CP::Valor, Valor(t > 0 ? R2(o.Campo(CP::Valor).ComoDouble() / t) : 0.0));
            d.Define(CP::TotalDebito, Valor(0.0));
            d.Define(CP::TotalCredito, Valor(0.0));
            d.Define(CP::Situacao, Valor("A"));
            d.Define(CP::Deletado, Valor("N"));
            d.Update();
        }
    }

    void ReportaLancamento(const std::string& linha1, long registro, long dia, double valor) {
        NaoConvertidos();
        GravaLinhaErros(s, linha1);
        GravaLinhaErros(s, std::string(10, ' ') +
                               Texto(s, 10918, Format(registro, "000000"), Format(dia, "00"), Format(valor, "#,##0.00")));
        GravaLinhaErros(s, kTracos);
        ++inconsistencias;
    }

    struct Lado {
        long codigo = 0;       // destination account, 0 for none
        bool centros = false;  // it has cost centres there
    };

    // The destination account of a source account code; nothing (and `conta` naming it) when
    // the destination could not post it.
    std::optional<long> ContaDestino(long codigoOrigem, std::string& conta, bool& centros) {
        conta = "Código = " + Format(codigoOrigem, "00000");
        if (!LocalizaConta(s, Valor(codigoOrigem), 3, true)) return std::nullopt;
        conta = s.Fonte.TabPlano->Campo(P::Conta).ComoTexto();
        if (!LocalizaContaDestino(s, Valor(conta), 1, true)) return std::nullopt;
        db::Tabela& d = DPlano();
        if (d.Campo(P::Tipo).ComoTexto() != "A" || d.Campo(P::Deletado).ComoTexto() != "N") return std::nullopt;
        centros = d.Campo(P::FlagCentro).ComoTexto() == "S";
        return static_cast<long>(d.Campo(P::Codigo).ComoLong());
    }

    // A line of a batch as written in the destination, kept while it is the largest of its kind.
    struct Maior {
        long registro = 0;  // the destination entry; 0 for none yet
        double v = 0;
        bool debito = false, credito = false;  // the sides it counts on
        Lado lados[2];
    };

    // The batch whose entries are being written: what its written lines add up to, in the
    // source and converted, and its largest lines. The entries go to the destination as they are
    // converted; once the batch is written its sides are brought together on these few lines,
    // so a batch of any size takes no more memory than this.
    struct LoteEmCurso {
        long numero = -1;
        long long origem[2] = {0, 0};            // source cents of the written lines: debit, credit
        std::map<double, long long> porTaxa[2];  // the same by the rate they were converted at
        long long convertido[2] = {0, 0};        // converted cents of the written lines
        Maior proprio[2];                        // the largest "D" line and the largest "C" line
        Maior ambos;                             // the largest "A" line
        long long anulados = 0;                  // source debit cents of its lines converted to nothing
        long escritos = 0;                       // its lines written in the destination
        // The line that takes a side's difference: the largest of the side's own code; an "A"
        // line only when the side has none, for it moves both sides.
        Maior* Linha(int lado) {
            if (proprio[lado].registro) return &proprio[lado];
            return ambos.registro ? &ambos : nullptr;
        }
    };
    // Batch -> the source debit cents (by the batch rule) of its lines left out for want of a
    // rate or refused by the destination, and of those converting to nothing in a batch whose
    // sides were not brought together: the destination batch waits for them.
    std::map<int, long long> perdidosLotes;

    // Writes the current source entry (the journal's current row) converted to `v`, with the
    // sides and splits given; answers the new entry's number.
    long GravaLancamento(const Lado (&lados)[2], const Divisao (&divisoes)[2], double v) {
        db::Tabela& o = *s.Fonte.TabLancamentos;
        db::Tabela& d = DLan();
        d.AddNew();
        for (const db::CampoTabela& f : {L::Mes, L::Dia, L::Lote, L::Documento, L::DebCred, L::HstDebi1, L::HstDebi2,
                                         L::HstCred1, L::HstCred2, L::Usuario, L::Deletado})
            d.Define(f, o.Campo(f));
        d.Define(L::Debite, Valor(lados[0].codigo));
        d.Define(L::Credite, Valor(lados[1].codigo));
        d.Define(L::CentroDebi, Valor(lados[0].centros && lados[0].codigo ? "S" : "N"));
        d.Define(L::CentroCred, Valor(lados[1].centros && lados[1].codigo ? "S" : "N"));
        d.Define(L::Valor, Valor(v));
        d.Define(L::Contabilizado, Valor("N"));
        d.Define(L::Participante, Valor(o.Campo(L::Participante).Nulo() ? 0L : static_cast<long>(o.Campo(L::Participante).ComoLong())));
        d.Define(L::Texto19, Valor(o.Campo(L::Texto19).Nulo() ? std::string() : o.Campo(L::Texto19).ComoTexto()));
        d.Update();
        const long novo = static_cast<long>(d.UltimoContador());
        for (int i = 0; i < 2; ++i) {
            if (!lados[i].centros || lados[i].codigo == 0) continue;
            GravaDivisao(novo, i, divisoes[i]);
        }
        ++convertidos;
        return novo;
    }

    void GravaDivisao(long registro, int lado, const Divisao& divisao) {
        for (const auto& [centro, w] : divisao) {
            DCentros().AddNew();
            DCentros().Define(CL::Lancamento, Valor(registro));
            DCentros().Define(CL::Lado, Valor(lado == 0 ? "D" : "C"));
            DCentros().Define(CL::Centro, Valor(centro));
            DCentros().Define(CL::Valor, Valor(w));
            DCentros().Update();
        }
    }

    // Adds `d` to a written line and to its split, by the split adjustment's rule. A line the
    // difference brings to 0,00 is not written: it goes with its split (the entries check refuses
    // a line of 0,00).
    void AjustaLinha(LoteEmCurso& lote, Maior& linha, double d) {
        db::Tabela& t = DLan();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(linha.registro)});
        if (t.NoMatch()) return;
        linha.v = R2(linha.v + d);
        if (linha.debito) {
            lote.convertido[0] += Centavos(d);
            debitoLotes[static_cast<int>(lote.numero)] += d;
        }
        if (linha.credito) lote.convertido[1] += Centavos(d);
        db::Tabela& c = DCentros();
        if (linha.v == 0) {
            t.Delete();
            c.Index("PrimaryKey");
            for (;;) {
                c.Seek("=", {Valor(linha.registro)});
                if (c.NoMatch()) break;
                c.Delete();
            }
            linha = Maior{};
            --lote.escritos;
            --convertidos;
            return;
        }
        t.Edit();
        t.Define(L::Valor, Valor(linha.v));
        t.Update();
        for (int i = 0; i < 2; ++i) {
            if (!linha.lados[i].centros || linha.lados[i].codigo == 0) continue;
            const std::string lado = i == 0 ? "D" : "C";
            Divisao divisao;
            c.Index("PrimaryKey");
            c.Seek("=", {Valor(linha.registro), Valor(lado)});
            for (; !c.NoMatch() && !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == linha.registro &&
                   c.Campo(CL::Lado).ComoTexto() == lado;
                 c.MoveNext())
                divisao.emplace_back(c.Campo(CL::Centro).ComoTexto(), c.Campo(CL::Valor).ComoDouble());
            AjustaDivisao(divisao, d, LocalizaSaldoCentroDestino(s, 1, linha.lados[i].codigo, kCentroGeral, true));
            for (;;) {
                c.Index("PrimaryKey");
                c.Seek("=", {Valor(linha.registro), Valor(lado)});
                if (c.NoMatch()) break;
                c.Delete();
            }
            GravaDivisao(linha.registro, i, divisao);
        }
    }

    // A batch whose written lines agree in the source gets converted sides that agree (a line that
    // converted to nothing counts among them, written at 0,00). Each side
    // is first brought to its source total converted as a whole (each rate's part by itself),
    // the rounding on that side's largest line and its split: lines rounded one by one would leave
    // the batch a cent or so open. Sides still apart (lines on days of different rates under the
    // day's rate, or a side whose lines converted to nothing or to too little to take its
    // rounding) are brought together on a line of one side's own code, an "A" line moving both:
    // the credit side is brought to the converted debit total, which the cover's control follows,
    // on its largest line; where that cannot be, onto the debit side's largest line, which takes a
    // difference larger than the credit side's line. A side left with no line of its own (its
    // lines converted to nothing) cannot take its difference: it comes off the other side's
    // largest line, which it brings to 0,00, so that line is not written. No line goes below 0,00.
    // Such a batch is listed in the error report with both sides and what was done, and so is one
    // that no line could bring together, left open. A batch with lines in the source and none
    // left here is named; its cover stays, as the cover of any batch without entries.
    void FechaLote(LoteEmCurso& lote) {
        if (lote.numero < 0) return;
        if (lote.origem[0] != lote.origem[1]) {
            if (lote.anulados != 0) perdidosLotes[static_cast<int>(lote.numero)] += lote.anulados;
            return;
        }
        double alvo[2];
        for (int i = 0; i < 2; ++i) {
            double exato = 0;
            for (const auto& [taxa, centavos] : lote.porTaxa[i]) exato += static_cast<double>(centavos) / 100.0 / taxa;
            alvo[i] = R2(exato);
            const double d = R2(alvo[i] - static_cast<double>(lote.convertido[i]) / 100.0);
            Maior* linha = lote.Linha(i);
            if (d != 0 && linha && R2(linha->v + d) > 0) AjustaLinha(lote, *linha, d);
        }
        const double debito = static_cast<double>(lote.convertido[0]) / 100.0;
        const double credito = static_cast<double>(lote.convertido[1]) / 100.0;
        const double diferenca = R2(debito - credito);
        const std::string lote3 = Format(lote.numero, "000");
        int mensagem = 0;
        double mostrada = diferenca;
        if (diferenca != 0) {
            Maior* linhaD = lote.proprio[0].registro ? &lote.proprio[0] : nullptr;
            Maior* linhaC = lote.proprio[1].registro ? &lote.proprio[1] : nullptr;
            if (linhaC && R2(linhaC->v + diferenca) > 0) {
                mensagem = kMensagemDiferencaNoCredito;
                AjustaLinha(lote, *linhaC, diferenca);
            } else if (linhaD && diferenca < 0) {
                mensagem = kMensagemDiferencaNoDebito;
                mostrada = -diferenca;
                AjustaLinha(lote, *linhaD, -diferenca);
            } else if (linhaD && R2(linhaD->v - diferenca) == 0) {
                mensagem = kMensagemDebitoZerado;
                AjustaLinha(lote, *linhaD, -diferenca);
            } else if (linhaC && R2(linhaC->v + diferenca) == 0) {
                mensagem = kMensagemCreditoZerado;
                mostrada = -diferenca;
                AjustaLinha(lote, *linhaC, diferenca);
            } else {
                mensagem = kMensagemLadosDoLoteAberto;
            }
        }
        const bool vazio = lote.escritos == 0 && lote.origem[0] + lote.origem[1] > 0;
        if (mensagem == 0 && !vazio) return;
        const std::string recuo(10, ' ');
        NaoConvertidos();
        if (mensagem != 0) {
            const int cabecalho = mensagem == kMensagemLadosDoLoteAberto ? kMensagemLoteAberto
                                  : alvo[0] != alvo[1]                   ? kMensagemLoteCotacoesDiferentes
                                                                         : kMensagemLoteLadoConvertidoEmNada;
            GravaLinhaErros(s, Texto(s, cabecalho, lote3));
            GravaLinhaErros(s, recuo + Texto(s, mensagem, Format(debito, "#,##0.00"), Format(credito, "#,##0.00"),
                                             Format(mostrada, "#,##0.00")));
        }
        if (vazio) GravaLinhaErros(s, (mensagem != 0 ? recuo : std::string()) + Texto(s, kMensagemLoteSemLancamentos, lote3));
        GravaLinhaErros(s, kTracos);
        ++inconsistencias;
    }

    void CopiaLancamentos() {
        db::Tabela& o = *s.Fonte.TabLancamentos;
        db::Tabela& oc = *s.Fonte.TabCentrosLancamento;
        std::vector<long long> marcadores;
        o.Index("MêsLoteDia");
        o.Seek(">=", {Valor(m)});
        for (; !o.NoMatch() && !o.Eof() && o.Campo(L::Mes).ComoLong() == m &&
               o.Campo(L::Lote).ComoLong() <= kUltimoLoteComum;
             o.MoveNext())
            marcadores.push_back(o.Bookmark());
        // The walk goes batch by batch: each entry is written as soon as it is converted, and a
        // batch's sides are brought together once all of it is written.
        LoteEmCurso lote;
        long c = 0;
        for (long long marcador : marcadores) {
            o.IrPara(marcador);
            AtualizaProgresso(s, static_cast<double>(++c) * 100.0 / static_cast<double>(marcadores.size()),
                              "Convertendo lançamentos...");
            if (o.Campo(L::Lote).ComoLong() != lote.numero) {
                FechaLote(lote);
                lote = LoteEmCurso{};
                o.IrPara(marcador);
                lote.numero = static_cast<long>(o.Campo(L::Lote).ComoLong());
            }
            const long registro = static_cast<long>(o.Campo(L::Registro).ComoLong());
            const long dia = static_cast<long>(o.Campo(L::Dia).ComoLong());
            const double valor = o.Campo(L::Valor).ComoDouble();
            const std::string codigo = o.Campo(L::DebCred).ComoTexto();
            const bool debito = codigo == "D" || codigo == "A", credito = codigo == "C" || codigo == "A";
            const long long centavos = Centavos(valor);
            // A line left out whose batch the destination must show waiting for it.
            auto deixaDeFora = [&](const std::string& texto) {
                ReportaLancamento(texto, registro, dia, valor);
                if (debito) perdidosLotes[static_cast<int>(lote.numero)] += centavos;
            };
            if (o.Campo(L::Deletado).ComoTexto() != "N") {
                // Not in the source batch's totals either.
                ReportaLancamento(Texto(s, 11070), registro, dia, valor);
                continue;
            }
            const double t = cot.Taxa(p.Metodo, static_cast<int>(dia));
            if (!(t > 0)) {
                deixaDeFora(Texto(s, 11071));
                continue;
            }
            const double v = R2(valor / t);
            if (!(v > 0)) {
                // It counts on its side as written at 0,00: its batch's sides are brought together
                // with it, so that D 100,01 against C 100,00 + C 0,01 does not come out a cent open.
                // Only a batch that is not brought together waits for it.
                ReportaLancamento(Texto(s, 11072), registro, dia, valor);
                for (int i = 0; i < 2; ++i) {
                    if (!(i == 0 ? debito : credito)) continue;
                    lote.origem[i] += centavos;
                    lote.porTaxa[i][t] += centavos;
                }
                if (debito) lote.anulados += centavos;
                continue;
            }
            // Both sides as the destination would post them.
            Lado lados[2];
            Divisao divisoes[2];
            const long codigos[2] = {static_cast<long>(o.Campo(L::Debite).ComoLong()),
                                     static_cast<long>(o.Campo(L::Credite).ComoLong())};
            std::string recusada;
            for (int i = 0; i < 2 && recusada.empty(); ++i) {
                if (codigos[i] == 0) continue;
                std::string conta;
                bool centros = false;
                const auto destino = ContaDestino(codigos[i], conta, centros);
                if (!destino) {
                    recusada = conta;
                    break;
                }
                lados[i].codigo = *destino;
                lados[i].centros = centros;
            }
            if (recusada.empty()) {
                // The source split rows of each side, converted; a row that converts to nothing is
                // dropped (the entries check and the import refuse a split amount below a cent),
                // its share going with the rounding.
                oc.Index("PrimaryKey");
                oc.Seek("=", {Valor(registro)});
                for (; !oc.NoMatch() && !oc.Eof() && oc.Campo(CL::Lancamento).ComoLong() == registro; oc.MoveNext()) {
                    const int i = oc.Campo(CL::Lado).ComoTexto() == "D" ? 0 : 1;
                    if (!lados[i].centros) continue;
                    const double w = R2(oc.Campo(CL::Valor).ComoDouble() / t);
                    if (w == 0) continue;
                    divisoes[i].emplace_back(oc.Campo(CL::Centro).ComoTexto(), w);
                }
                for (int i = 0; i < 2 && recusada.empty(); ++i) {
                    if (!lados[i].centros || lados[i].codigo == 0) continue;
                    double soma = 0;
                    for (const auto& [centro, w] : divisoes[i]) soma += w;
                    AjustaDivisao(divisoes[i], R2(v - R2(soma)));
                    for (const auto& [centro, w] : divisoes[i])
                        if (!LocalizaSaldoCentroDestino(s, 1, lados[i].codigo, centro, true)) {
                            DPlano().Index("PrimaryKey");
                            DPlano().Seek("=", {Valor(lados[i].codigo)});
                            recusada = (DPlano().NoMatch() ? std::string() : DPlano().Campo(P::Conta).ComoTexto()) +
                                       " " + centro;
                            break;
                        }
                }
            }
            if (!recusada.empty()) {
                deixaDeFora(Texto(s, kMensagemLancamentoNaoConvertido, recusada));
                continue;
            }
            const long novo = GravaLancamento(lados, divisoes, v);
            ++lote.escritos;
            if (debito) debitoLotes[static_cast<int>(lote.numero)] += v;
            for (int i = 0; i < 2; ++i) {
                if (!(i == 0 ? debito : credito)) continue;
                lote.origem[i] += centavos;
                lote.porTaxa[i][t] += centavos;
                lote.convertido[i] += Centavos(v);
            }
            Maior* maior = codigo == "D" ? &lote.proprio[0] : codigo == "C" ? &lote.proprio[1] : codigo == "A" ? &lote.ambos : nullptr;
            if (maior && (!maior->registro || v > maior->v)) {
                maior->registro = novo;
                maior->v = v;
                maior->debito = debito;
                maior->credito = credito;
                maior->lados[0] = lados[0];
                maior->lados[1] = lados[1];
            }
        }
        FechaLote(lote);
    }

    // The rate of the nearest day before day `dia` of the month that has one (a rate above 0), in
    // this month or an earlier one; 0 when there is none. A day outside the month counts as its
    // first day (0) or as the day after its last.
    double TaxaDiaAnterior(int dia) {
        db::Tabela& t = *s.TabMoedas;
        const std::string chave = std::to_string(p.MoedaDestino);
        const long inicio = SerialDeDia(s.AnoAtual, m, 1);
        const long fim = m == 12 ? SerialDeDia(s.AnoAtual + 1, 1, 1) : SerialDeDia(s.AnoAtual, m + 1, 1);
        t.Index("MoeData");
        t.Seek("<", {Valor(chave), Valor(std::clamp(inicio + dia - 1, inicio, fim))});
        for (; !t.NoMatch() && !t.Bof(); t.MovePrevious()) {
            if (t.Campo(M::Moeda).ComoTexto() != chave) break;
            const double cotacao = t.Campo(M::Cotacao).ComoDouble();
            if (CotacaoValida(cotacao)) return Arredondado(cotacao, 5);
        }
        return 0;
    }

    // A cover's control is its converted entries' debit total, summed by the batch rule, plus
    // what the destination batch still waits for, converted at the cover's rate: what the source
    // waited for (its control less its debit total) and the lines the run left out for want of a
    // rate, converting to nothing (where its sides were not brought together) or refused by the
    // destination (a batch missing entries never reads complete). Lines marked for deletion count in neither. The control converted as one
    // amount would no longer agree with the converted entries by a few cents, and a batch balanced
    // in the source must stay balanced here. A control of 0 (no control given) stays 0.
    // A cover dated on a day without a rate has its gap converted at the rate of the nearest
    // earlier day that has one: the gap left out would make a waiting batch read complete. With
    // no earlier rate the batch is left without a control (0), and the error report says so.
    void AjustaControleCapas() {
        const std::map<int, TotaisLote> origem = SomaLotesMes(s, m);
        db::Tabela& k = DCapas();
        k.Index("PrimaryKey");
        k.Seek(">=", {Valor(m)});
        for (; !k.NoMatch() && !k.Eof() && k.Campo(CP::Mes).ComoLong() == m; k.MoveNext()) {
            const int lote = static_cast<int>(k.Campo(CP::Lote).ComoLong());
            const auto capa = capasOrigem.find(lote);
            if (capa == capasOrigem.end()) continue;
            double controle = 0;
            if (R2(capa->second.controle) != 0) {
                const auto debito = debitoLotes.find(lote);
                const auto totais = origem.find(lote);
                const auto perdidos = perdidosLotes.find(lote);
                const double falta =
                    R2(capa->second.controle - (totais == origem.end() ? 0.0 : totais->second.Debito) +
                       (perdidos == perdidosLotes.end() ? 0.0 : static_cast<double>(perdidos->second) / 100.0));
                double t = capa->second.taxa;
                if (!(t > 0) && falta != 0) t = TaxaDiaAnterior(capa->second.dia);
                if (t > 0 || falta == 0) {
                    controle = R2((debito == debitoLotes.end() ? 0.0 : R2(debito->second)) + (t > 0 ? R2(falta / t) : 0.0));
                } else {
                    NaoConvertidos();
                    GravaLinhaErros(s, Texto(s, kMensagemCapaSemCotacao, Format(lote, "000"),
                                             Format(capa->second.dia, "00"), Format(falta, "#,##0.00")));
                    GravaLinhaErros(s, kTracos);
                    ++inconsistencias;
                }
            }
            k.Edit();
            k.Define(CP::Valor, Valor(controle));
            k.Update();
        }
    }

    // The destination month holds entries or covers of the reserved batches, which the run deletes.
    bool TemLotesReservados() {
        db::Tabela& l = DLan();
        l.Index("MêsLoteDia");
        l.Seek(">=", {Valor(m), Valor(kUltimoLoteComum + 1)});
        if (!l.NoMatch() && !l.Eof() && l.Campo(L::Mes).ComoLong() == m) return true;
        db::Tabela& k = DCapas();
        k.Index("PrimaryKey");
        k.Seek(">=", {Valor(m), Valor(kUltimoLoteComum + 1)});
        return !k.NoMatch() && !k.Eof() && k.Campo(CP::Mes).ComoLong() == m;
    }
};

// The destination slot's month or a later month of the year is closed.
// The closed months of the destination slot that the run would change, read as the padlocks read
// them: the active month and those after it, whose balances carry its movement; with the openings
// converted, every month of the year, since each month's balance starts from them.
std::vector<int> MesesDestinoFechados(Sessao& s, int moeda, bool saldosIniciais) {
    std::vector<int> alterados;
    for (int m : MesesFechadosAno(s, s.FonteAtual, s.AnoAtual, moeda))
        if (saldosIniciais || m >= s.MesAtual) alterados.push_back(m);
    return alterados;
}

// The destination slot's months the run would change while closed: named in the refusal.
bool DestinoFechado(Sessao& s, const ParametrosConversaoMoeda& p) {
    const auto fechados = MesesDestinoFechados(s, p.MoedaDestino, p.SaldosIniciais);
    if (fechados.empty()) return false;
    // The closings a way back keeps undone there are named to make again, with the way.
    const std::string moeda = std::to_string(p.MoedaDestino);
    const CaminhoDeVolta caminho =
        CaminhoDeVoltaDestino(s, s.FonteAtual, s.AnoAtual, p.MoedaDestino, fechados, ", feita a conversão,");
    MostraRecusaComCaminho(s, kMensagemDestinoFechado, moeda, TextoMesesFechados(fechados), "",
                           "com a moeda " + moeda + " escolhida (Seleção > Moeda de trabalho), ", caminho);
    return true;
}

// The destination slot's hold of a way back keeps its entries of batch 995 by number: the run
// empties the month there and copies batches with new numbers, so that the hold would point at
// other entries. Refused (5889) while it holds closings or entries. `assumeAntigo` as
// RecusaNoCaminho's.
bool DestinoNoCaminho(Sessao& s, const ParametrosConversaoMoeda& p, bool assumeAntigo) {
    return RecusaNoCaminho(s, kMsgConversaoNoCaminho, s.FonteAtual, s.AnoAtual, p.MoedaDestino,
                           "com a moeda " + std::to_string(p.MoedaDestino) + " escolhida (Seleção > Moeda de trabalho): ",
                           assumeAntigo);
}

}  // namespace

double CotacoesMes::Taxa(int metodo, int d) const {
    if (metodo == 2) return mediaCotados;
    if (metodo == 3) return mediaMes;
    return d >= 0 && d < 32 ? dia[static_cast<size_t>(d)] : 0;
}

double CotacoesMes::Mensal(int metodo) const { return metodo == 3 ? mediaMes : mediaCotados; }

CotacoesMes LeCotacoesMes(Sessao& s, int moeda, bool saldosIniciais) {
    CotacoesMes c;
    db::Tabela& t = *s.TabMoedas;
    const std::string chave = std::to_string(moeda);
    const long inicio = SerialDeDia(s.AnoAtual, s.MesAtual, 1);
    t.Index("MoeData");
    t.Seek(">=", {Valor(chave), Valor(inicio)});
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(M::Moeda).ComoTexto() != chave) break;
        const long serial = static_cast<long>(t.Campo(M::Data).ComoLong());
        const std::string data = FormatData(serial, "dd/mm/yyyy");
        const int dia = std::stoi(data.substr(0, 2)), mes = std::stoi(data.substr(3, 2)), ano = std::stoi(data.substr(6));
        if (mes != s.MesAtual || ano != s.AnoAtual) break;
        const double cotacao = t.Campo(M::Cotacao).ComoDouble();
        // A day whose rate is 0 has no rate for its lines, and so none for the averages either:
        // counted there, it would pull the month's rate down and every amount converted by an
        // average up.
        if (!CotacaoValida(cotacao)) continue;
        ++c.quantidade;
        c.soma += cotacao;
        c.dia[static_cast<size_t>(dia)] = Arredondado(cotacao, 5);
    }
    if (c.quantidade > 0) {
        c.mediaCotados = Arredondado(c.soma / static_cast<double>(c.quantidade), 5);
        c.mediaMes = Arredondado(c.soma / static_cast<double>(s.DiasMesAtual), 5);
    }
    if (saldosIniciais) {
        // 1 January is often a holiday without a rate: the openings then take the last rate
        // before it, as the balances of 31 December stood at it. A rate of 0 is no rate.
        t.Seek("<=", {Valor(chave), Valor(SerialDeDia(s.AnoAtual, 1, 1))});
        for (; !t.NoMatch() && !t.Bof() && t.Campo(M::Moeda).ComoTexto() == chave; t.MovePrevious()) {
            const double cotacao = t.Campo(M::Cotacao).ComoDouble();
            if (CotacaoValida(cotacao)) {
                c.inicial = cotacao;
                c.dataInicial = static_cast<long>(t.Campo(M::Data).ComoLong());
                break;
            }
        }
    }
    return c;
}

std::vector<std::string> ListaMoedasConversao(const Sessao& s) {
    std::vector<std::string> r;
    const texto::LeituraTexto l = texto::LeArquivoTexto(ArquivoMoedas(s));
    for (int slot = 1; slot <= 9; ++slot) {
        auto linha = [&](int i) {
            const size_t k = static_cast<size_t>(slot * 6 + i);
            return l.ok() && k < l.linhas.size() ? l.linhas[k] : std::string();
        };
        r.push_back(std::to_string(slot) + " - " + linha(0) + ": " + linha(5));
    }
    return r;
}

ResultadoConversaoMoeda ConverteMoeda(Sessao& s, const ParametrosConversaoMoeda& p) {
    ResultadoConversaoMoeda r;
    try {
        if (VerificaMesFechado(s, false, 0, false)) return r;
        if (apoio::Mostra(s, 1199) != 6) return r;
        if (s.MoedaAtual > 0) {
            apoio::Mostra(s, 1217);
            return r;
        }
        if (!s.Fonte.TabPlano || s.Fonte.TabPlano->Vazia()) {
            apoio::Mostra(s, 202);
            return r;
        }
        if (DestinoFechado(s, p) || DestinoNoCaminho(s, p, true)) return r;
        // The openings of the whole chart at a rate of 1 would add one currency to another in the
        // slot's balance sheet: without a rate to convert them the run does not start.
        if (p.SaldosIniciais && LeCotacoesMes(s, p.MoedaDestino, true).dataInicial == 0) {
            apoio::Mostra(s, kMensagemSemCotacaoInicial, NomeMoeda(s, p.MoedaDestino),
                          FormatData(SerialDeDia(s.AnoAtual, 1, 1), "dd/mm/yyyy"));
            return r;
        }
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return r;
    }
    const TravaEscrita trava = TomaTravaEscrita(s);
    if (!trava) return r;
    if (!AbreFonteExclusiva(s)) return r;
    Execucao x{s, p};
    x.m = s.MesAtual;
    bool relatorio = false;
    try {
        // Held alone, the company's padlocks can no longer change: a month closed by another
        // station since the checks (the wait for the writer lock included) refuses the run here
        // (the hold added the stored padlocks to the session's).
        if (VerificaMesFechado(s, false, 0, false) || DestinoFechado(s, p) || DestinoNoCaminho(s, p, false))
            throw Interrompe{};
        if (!AbreDestinoMoeda(s, p.MoedaDestino, true)) throw Interrompe{};
        if (x.TemLotesReservados() && apoio::Mostra(s, kMensagemDestinoComLotesReservados) != 6) throw Interrompe{};
        AbreProgresso(s, 0, "Analisando Informações...");
        AbreRelatorioErros(s, "");
        relatorio = true;
        {
            db::Transacao tr(*s.Conexao);
            x.cot = LeCotacoesMes(s, p.MoedaDestino, p.SaldosIniciais);
            x.ZeraMesDestino();
            x.ConvertePlano();
            x.EsvaziaMesDestino();
            x.CopiaCapas();
            x.CopiaLancamentos();
            x.AjustaControleCapas();
            tr.Confirma();
        }
        r.concluida = true;
        r.inconsistencias = x.inconsistencias;
        r.convertidos = x.convertidos;
        if (x.inconsistencias > 0) {
            GravaLinhaErros(s, Texto(s, 11069));
            GravaLinhaErros(s, Texto(s, 10999));
        }
        x.ReportaAjustesEDescricoes();
        r.mostraErros = x.inconsistencias > 0 || !x.ajustes.empty() || !x.descricoes.empty();
    } catch (const Interrompe&) {
    } catch (const std::exception& e) {
        // A failure of the disk is told with its cause, what to do, and that nothing was stored.
        if (!apoio::MostraParadaPorFalha(s, e, false)) apoio::Registra(s, apoio::NumeroErro(e), "");
    }
    FechaDestino(s);
    if (relatorio) {
        try {
            FechaRelatorioErros(s);
        } catch (...) {
        }
    }
    FechaProgresso(s);
    ReabreFonte(s);
    if (r.concluida) {
        const int fim = r.inconsistencias == 0 ? 1216 : 1406;
        const std::string t1 = r.inconsistencias == 0 && r.convertidos == 0 ? std::string("Zero")
                                                                            : Format(r.convertidos, "#,##0");
        const std::string t2 = r.inconsistencias == 0 ? std::string() : Format(r.inconsistencias, "#,##0");
        // The source slot mid-way on a way back is converted as it stands: the end names what it
        // holds and the way, and says to convert again the months the way changes.
        const std::vector<OrigemDaExecucao> origem{{s.FonteAtual, s.AnoAtual, s.MoedaAtual, ""}};
        if (!MostraFimComOrigemNoCaminho(s, TextoDaMensagem(s, fim, t1, t2), kMsgConversaoOrigemNoCaminho, origem))
            apoio::Mostra(s, fim, t1, t2);
    }
    return r;
}

}  // namespace ledra
