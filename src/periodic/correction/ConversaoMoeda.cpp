#include "periodic/correction/ConversaoMoeda.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/Moedas.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "entries/TotaisLote.h"
#include "periodic/Periodicos.h"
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
namespace F = db::campos::Fechamento;
using db::Valor;

constexpr const char* kCentroGeral = "00.000";

double R2(double v) { return Arredondado(v, 2); }
long long Centavos(double v) { return std::llround(v * 100.0); }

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

struct Execucao {
    Sessao& s;
    const ParametrosConversaoMoeda& p;
    CotacoesMes cot;
    long inconsistencias = 0;
    long naturezas = 0;  // accounts of the other nature in the destination (listed)
    long convertidos = 0;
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

    // The month's debit, credit and closing columns of every destination account and centre
    // row: the destination month is rebuilt from the converted entries.
    void ZeraMesDestino() {
        const int colunas[] = {db::PosicaoMesPlano(m, db::ColunaMes::Debito), db::PosicaoMesPlano(m, db::ColunaMes::Credito),
                               db::PosicaoMesPlano(m, db::ColunaMes::Apuracao)};
        const int colunasCentro[] = {db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito),
                                     db::PosicaoMesSaldoCentros(m, db::ColunaMes::Credito),
                                     db::PosicaoMesSaldoCentros(m, db::ColunaMes::Apuracao)};
        for (auto [t, cols] : {std::pair{&DPlano(), colunas}, std::pair{&DSaldos(), colunasCentro}}) {
            t->Index("PrimaryKey");
            if (t->Vazia()) continue;
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                t->Edit();
                for (int i = 0; i < 3; ++i) t->Define(cols[i], Valor(0.0));
                t->Update();
            }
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
                    continue;
                }
            }
            if (cot.mediaMes == 0 && cot.mediaCotados == 0) {
                apoio::Mostra(s, 1011);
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
            if (inverte) {
                ++naturezas;
                GravaLinhaErros(s, "Moeda " + std::to_string(p.MoedaDestino) + " " +
                                       Texto(s, kMsgNaturezaInvertida, conta, natureza, naturezaDestino));
            }
            const double abertura = o.Campo(P::SaldoInicial).ComoDouble();
            const double aberturaConvertida = R2(abertura / cot.inicial) * sinal + 0.0;
            d.Edit();
            if (p.SaldosIniciais) d.Define(P::SaldoInicial, Valor(aberturaConvertida));
            d.Define(prev, Valor(mensal > 0 ? R2(o.Campo(prev).ComoDouble() / mensal) * sinal + 0.0 : 0.0));
            d.Update();
            d.Seek("=", {Valor(destino)});
            if (o.Campo(P::FlagCentro).ComoTexto() != "S" || d.Campo(P::FlagCentro).ComoTexto() != "S") continue;
            db::Tabela& so = *s.Fonte.TabSaldosCentro;
            const int prevC = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto);
            // The centre openings as the source has them and as converted, to bring them back to
            // the account's converted opening.
            long long centavosOrigem = 0;
            double somaConvertida = 0;
            bool todas = true, algumaLinha = false;
            so.Index("PrimaryKey");
            so.Seek("=", {Valor(origem)});
            for (; !so.NoMatch() && !so.Eof() && so.Campo(SC::Codigo).ComoLong() == origem; so.MoveNext()) {
                algumaLinha = true;
                const double aberturaCentro = so.Campo(SC::SaldoInicial).ComoDouble();
                centavosOrigem += Centavos(aberturaCentro);
                if (!LocalizaSaldoCentroDestino(s, 1, destino, so.Campo(SC::Centro).ComoTexto(), true)) {
                    todas = false;
                    continue;
                }
                const double convertida = R2(aberturaCentro / cot.inicial) * sinal + 0.0;
                somaConvertida += convertida;
                db::Tabela& ds = DSaldos();
                ds.Edit();
                if (p.SaldosIniciais) ds.Define(SC::SaldoInicial, Valor(convertida));
                ds.Define(prevC, Valor(mensal > 0 ? R2(so.Campo(prevC).ComoDouble() / mensal) * sinal + 0.0 : 0.0));
                ds.Update();
            }
            // Each opening rounded by itself leaves the centres a cent or so away from the
            // account; where they agreed in the source, the difference goes to "00.000", as the
            // entries' splits do, so that the reports by centre and the closing find them equal.
            if (p.SaldosIniciais && algumaLinha && todas && centavosOrigem == Centavos(abertura))
                AjustaAberturaGeral(destino, R2(aberturaConvertida - R2(somaConvertida)));
        }
    }

    // Adds `d` to the opening of the destination account's "00.000" row, creating the row when
    // the account has none.
    void AjustaAberturaGeral(long destino, double d) {
        if (d == 0) return;
        db::Tabela& ds = DSaldos();
        if (LocalizaSaldoCentroDestino(s, 1, destino, kCentroGeral, true)) {
            ds.Edit();
            ds.Define(SC::SaldoInicial, Valor(R2(ds.Campo(SC::SaldoInicial).ComoDouble() + d)));
            ds.Update();
            return;
        }
        ds.AddNew();
        ds.Define(SC::Codigo, Valor(destino));
        ds.Define(SC::Centro, Valor(kCentroGeral));
        for (int i = SC::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
            ds.Define(i, Valor(0.0));
        ds.Define(SC::SaldoInicial, Valor(d));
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
        GravaLinhaErros(s, linha1);
        GravaLinhaErros(s, std::string(10, ' ') +
                               Texto(s, 10918, Format(registro, "000000"), Format(dia, "00"), Format(valor, "#,##0.00")));
        GravaLinhaErros(s, kTracos);
        ++inconsistencias;
    }

    struct Lado {
        long codigo = 0;          // destination account, 0 for none
        bool centros = false;     // it has cost centres there
        std::vector<std::pair<std::string, double>> divisao;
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

    // A source entry converted, waiting for the rest of its batch before it is written.
    struct Convertido {
        long long marcador = 0;
        std::string lado;  // its side code: "D", "C" or "A"
        double origem = 0;  // the source value
        double taxa = 0;
        double v = 0;  // the converted value
        Lado lados[2];
        bool Debito() const { return lado == "D" || lado == "A"; }
        bool Credito() const { return lado == "C" || lado == "A"; }
    };

    // A batch whose source sides agree gets converted sides that agree: each side's lines are
    // brought to its source total converted as a whole (each rate's part, with more than one),
    // the difference on that side's largest line of its own code ("D" or "C"; an "A" line only
    // when the side has none, for it moves both sides) and on that line's split. Lines rounded
    // one by one would leave the batch a cent or so open in the destination.
    void FechaLote(std::vector<Convertido>& lote) {
        long long debito = 0, credito = 0;
        std::map<double, long long> porTaxa[2];
        for (const Convertido& e : lote) {
            const long long c = Centavos(e.origem);
            if (e.Debito()) debito += c, porTaxa[0][e.taxa] += c;
            if (e.Credito()) credito += c, porTaxa[1][e.taxa] += c;
        }
        if (debito != credito) return;
        for (int i = 0; i < 2; ++i) {
            double exato = 0;
            for (const auto& [taxa, centavos] : porTaxa[i]) exato += static_cast<double>(centavos) / 100.0 / taxa;
            const double alvo = R2(exato);
            double soma = 0;
            for (const Convertido& e : lote)
                if (i == 0 ? e.Debito() : e.Credito()) soma += e.v;
            const double d = R2(alvo - R2(soma));
            if (d == 0) continue;
            const std::string proprio = i == 0 ? "D" : "C";
            Convertido* maior = nullptr;
            for (const std::string& codigo : {proprio, std::string("A")}) {
                for (Convertido& e : lote)
                    if (e.lado == codigo && (!maior || e.v > maior->v)) maior = &e;
                if (maior) break;
            }
            if (!maior || !(R2(maior->v + d) > 0)) continue;
            maior->v = R2(maior->v + d);
            for (Lado& l : maior->lados)
                if (l.centros && l.codigo != 0)
                    AjustaDivisao(l.divisao, d, LocalizaSaldoCentroDestino(s, 1, l.codigo, kCentroGeral, true));
        }
    }

    void GravaLancamento(const Convertido& e) {
        db::Tabela& o = *s.Fonte.TabLancamentos;
        o.IrPara(e.marcador);
        db::Tabela& d = DLan();
        d.AddNew();
        for (const db::CampoTabela& f : {L::Mes, L::Dia, L::Lote, L::Documento, L::DebCred, L::HstDebi1, L::HstDebi2,
                                         L::HstCred1, L::HstCred2, L::Usuario, L::Deletado})
            d.Define(f, o.Campo(f));
        d.Define(L::Debite, Valor(e.lados[0].codigo));
        d.Define(L::Credite, Valor(e.lados[1].codigo));
        d.Define(L::CentroDebi, Valor(e.lados[0].centros && e.lados[0].codigo ? "S" : "N"));
        d.Define(L::CentroCred, Valor(e.lados[1].centros && e.lados[1].codigo ? "S" : "N"));
        d.Define(L::Valor, Valor(e.v));
        d.Define(L::Contabilizado, Valor("N"));
        d.Define(L::Participante, Valor(o.Campo(L::Participante).Nulo() ? 0L : static_cast<long>(o.Campo(L::Participante).ComoLong())));
        d.Define(L::Texto19, Valor(o.Campo(L::Texto19).Nulo() ? std::string() : o.Campo(L::Texto19).ComoTexto()));
        d.Update();
        const long novo = static_cast<long>(d.UltimoContador());
        for (int i = 0; i < 2; ++i) {
            if (!e.lados[i].centros || e.lados[i].codigo == 0) continue;
            for (const auto& [centro, w] : e.lados[i].divisao) {
                DCentros().AddNew();
                DCentros().Define(CL::Lancamento, Valor(novo));
                DCentros().Define(CL::Lado, Valor(i == 0 ? "D" : "C"));
                DCentros().Define(CL::Centro, Valor(centro));
                DCentros().Define(CL::Valor, Valor(w));
                DCentros().Update();
            }
        }
        ++convertidos;
        if (e.Debito()) debitoLotes[static_cast<int>(o.Campo(L::Lote).ComoLong())] += e.v;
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
        // The walk goes batch by batch: a batch's entries are written once all of them are
        // converted, after its sides have been brought together when none was left out.
        std::vector<Convertido> lote;
        long numeroLote = -1;
        bool deixouDeFora = false;
        auto fechaLote = [&] {
            if (!deixouDeFora) FechaLote(lote);
            for (const Convertido& e : lote) GravaLancamento(e);
            lote.clear();
            deixouDeFora = false;
        };
        long c = 0;
        for (long long marcador : marcadores) {
            o.IrPara(marcador);
            AtualizaProgresso(s, static_cast<double>(++c) * 100.0 / static_cast<double>(marcadores.size()),
                              "Convertendo lançamentos...");
            if (o.Campo(L::Lote).ComoLong() != numeroLote) {
                fechaLote();
                o.IrPara(marcador);
                numeroLote = static_cast<long>(o.Campo(L::Lote).ComoLong());
            }
            const long registro = static_cast<long>(o.Campo(L::Registro).ComoLong());
            const long dia = static_cast<long>(o.Campo(L::Dia).ComoLong());
            const double valor = o.Campo(L::Valor).ComoDouble();
            if (o.Campo(L::Deletado).ComoTexto() != "N") {
                ReportaLancamento(Texto(s, 11070), registro, dia, valor);
                deixouDeFora = true;
                continue;
            }
            const double t = cot.Taxa(p.Metodo, static_cast<int>(dia));
            if (!(t > 0)) {
                ReportaLancamento(Texto(s, 11071), registro, dia, valor);
                deixouDeFora = true;
                continue;
            }
            const double v = R2(valor / t);
            if (!(v > 0)) {
                ReportaLancamento(Texto(s, 11072), registro, dia, valor);
                deixouDeFora = true;
                continue;
            }
            Convertido e;
            e.marcador = marcador;
            e.lado = o.Campo(L::DebCred).ComoTexto();
            e.origem = valor;
            e.taxa = t;
            e.v = v;
            // Both sides as the destination would post them.
            Lado* lados = e.lados;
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
                // The source split rows of each side, converted.
                oc.Index("PrimaryKey");
                oc.Seek("=", {Valor(registro)});
                for (; !oc.NoMatch() && !oc.Eof() && oc.Campo(CL::Lancamento).ComoLong() == registro; oc.MoveNext()) {
                    const int i = oc.Campo(CL::Lado).ComoTexto() == "D" ? 0 : 1;
                    if (!lados[i].centros) continue;
                    lados[i].divisao.emplace_back(oc.Campo(CL::Centro).ComoTexto(), R2(oc.Campo(CL::Valor).ComoDouble() / t));
                }
                for (int i = 0; i < 2 && recusada.empty(); ++i) {
                    Lado& lado = lados[i];
                    if (!lado.centros || lado.codigo == 0) continue;
                    double soma = 0;
                    for (const auto& [centro, w] : lado.divisao) soma += w;
                    AjustaDivisao(lado.divisao, R2(v - R2(soma)));
                    for (const auto& [centro, w] : lado.divisao)
                        if (!LocalizaSaldoCentroDestino(s, 1, lado.codigo, centro, true)) {
                            DPlano().Index("PrimaryKey");
                            DPlano().Seek("=", {Valor(lado.codigo)});
                            recusada = (DPlano().NoMatch() ? std::string() : DPlano().Campo(P::Conta).ComoTexto()) +
                                       " " + centro;
                            break;
                        }
                }
            }
            if (!recusada.empty()) {
                ReportaLancamento(Texto(s, kMensagemLancamentoNaoConvertido, recusada), registro, dia, valor);
                deixouDeFora = true;
                continue;
            }
            lote.push_back(std::move(e));
        }
        fechaLote();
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
            const double cotacao = Arredondado(t.Campo(M::Cotacao).ComoDouble(), 5);
            if (cotacao > 0) return cotacao;
        }
        return 0;
    }

    // A cover's control is its converted entries' debit total, summed by the batch rule, plus
    // what the source still waited for (its control less its debit total) converted at the
    // cover's rate: the control converted as one amount would no longer agree with the converted
    // entries by a few cents, and a batch balanced in the source must stay balanced here, while
    // a batch waiting for an entry keeps its gap. A control of 0 (no control given) stays 0.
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
                const double falta = R2(capa->second.controle - (totais == origem.end() ? 0.0 : totais->second.Debito));
                double t = capa->second.taxa;
                if (!(t > 0) && falta != 0) t = TaxaDiaAnterior(capa->second.dia);
                if (t > 0 || falta == 0) {
                    controle = R2((debito == debitoLotes.end() ? 0.0 : R2(debito->second)) + (t > 0 ? R2(falta / t) : 0.0));
                } else {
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
bool DestinoFechado(Sessao& s, int moeda) {
    if (!s.TabFechamento) return false;
    db::Tabela& t = *s.TabFechamento;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(s.FonteAtual), Valor(s.AnoAtual), Valor(moeda)});
    if (t.NoMatch()) return false;
    const std::string meses = t.Campo(F::Meses).ComoTexto();
    for (size_t i = static_cast<size_t>(s.MesAtual - 1); i < meses.size() && i < 12; ++i)
        if (meses[i] == 'S') return true;
    return false;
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
        ++c.quantidade;
        c.soma += cotacao;
        c.dia[static_cast<size_t>(dia)] = Arredondado(cotacao, 5);
    }
    if (c.quantidade > 0) {
        c.mediaCotados = Arredondado(c.soma / static_cast<double>(c.quantidade), 5);
        c.mediaMes = Arredondado(c.soma / static_cast<double>(s.DiasMesAtual), 5);
    }
    if (saldosIniciais) {
        t.Seek("=", {Valor(chave), Valor(SerialDeDia(s.AnoAtual, 1, 1))});
        if (!t.NoMatch()) c.inicial = t.Campo(M::Cotacao).ComoDouble();
        if (c.inicial == 0) c.inicial = 1;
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
        if (DestinoFechado(s, p.MoedaDestino)) {
            apoio::Mostra(s, kMensagemDestinoFechado, std::to_string(p.MoedaDestino));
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
        if (!AbreDestinoMoeda(s, p.MoedaDestino, true)) throw Interrompe{};
        if (x.TemLotesReservados() && apoio::Mostra(s, kMensagemDestinoComLotesReservados) != 6) throw Interrompe{};
        AbreProgresso(s, 0, "Analisando Informações...");
        AbreRelatorioErros(s, "");
        relatorio = true;
        GravaLinhaErros(s, Texto(s, 10999));
        GravaLinhaErros(s, Texto(s, 11068));
        GravaLinhaErros(s, Texto(s, 10999));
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
            r.mostraErros = true;
        }
        if (x.naturezas > 0) r.mostraErros = true;
    } catch (const Interrompe&) {
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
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
        if (r.inconsistencias == 0)
            apoio::Mostra(s, 1216, r.convertidos > 0 ? Format(r.convertidos, "#,##0") : std::string("Zero"));
        else
            apoio::Mostra(s, 1406, Format(r.convertidos, "#,##0"), Format(r.inconsistencias, "#,##0"));
    }
    return r;
}

}  // namespace ledra
