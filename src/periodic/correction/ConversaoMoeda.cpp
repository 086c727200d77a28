#include "periodic/correction/ConversaoMoeda.h"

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

// A stop of the run after which nothing of it stays (its message, when any, already shown).
struct Interrompe {};

std::string Texto(Sessao& s, int n, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(n, t1, t2, t3) : MontaTextoMensagem(n, t1, t2, t3);
}

const std::string kTracos(80, '-');

struct Execucao {
    Sessao& s;
    const ParametrosConversaoMoeda& p;
    CotacoesMes cot;
    long inconsistencias = 0;
    long convertidos = 0;
    int m = 0;
    // Batch -> the converted debit total of its entries, by the batch rule ("D" and "A" lines).
    std::map<int, double> debitoLotes;
    struct CapaOrigem {
        double controle = 0;
        double taxa = 0;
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
            d.Edit();
            if (p.SaldosIniciais) d.Define(P::SaldoInicial, Valor(R2(o.Campo(P::SaldoInicial).ComoDouble() / cot.inicial)));
            d.Define(prev, Valor(mensal > 0 ? R2(o.Campo(prev).ComoDouble() / mensal) : 0.0));
            d.Update();
            d.Seek("=", {Valor(destino)});
            if (o.Campo(P::FlagCentro).ComoTexto() != "S" || d.Campo(P::FlagCentro).ComoTexto() != "S") continue;
            db::Tabela& so = *s.Fonte.TabSaldosCentro;
            const int prevC = db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto);
            so.Index("PrimaryKey");
            so.Seek("=", {Valor(origem)});
            for (; !so.NoMatch() && !so.Eof() && so.Campo(SC::Codigo).ComoLong() == origem; so.MoveNext()) {
                if (!LocalizaSaldoCentroDestino(s, 1, destino, so.Campo(SC::Centro).ComoTexto(), true)) continue;
                db::Tabela& ds = DSaldos();
                ds.Edit();
                if (p.SaldosIniciais) ds.Define(SC::SaldoInicial, Valor(R2(so.Campo(SC::SaldoInicial).ComoDouble() / cot.inicial)));
                ds.Define(prevC, Valor(mensal > 0 ? R2(so.Campo(prevC).ComoDouble() / mensal) : 0.0));
                ds.Update();
            }
        }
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
            capasOrigem[static_cast<int>(o.Campo(CP::Lote).ComoLong())] = {o.Campo(CP::Valor).ComoDouble(), t};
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
        long c = 0;
        for (long long marcador : marcadores) {
            o.IrPara(marcador);
            AtualizaProgresso(s, static_cast<double>(++c) * 100.0 / static_cast<double>(marcadores.size()),
                              "Convertendo lançamentos...");
            const long registro = static_cast<long>(o.Campo(L::Registro).ComoLong());
            const long dia = static_cast<long>(o.Campo(L::Dia).ComoLong());
            const double valor = o.Campo(L::Valor).ComoDouble();
            if (o.Campo(L::Deletado).ComoTexto() != "N") {
                ReportaLancamento(Texto(s, 11070), registro, dia, valor);
                continue;
            }
            const double t = cot.Taxa(p.Metodo, static_cast<int>(dia));
            if (!(t > 0)) {
                ReportaLancamento(Texto(s, 11071), registro, dia, valor);
                continue;
            }
            const double v = R2(valor / t);
            if (!(v > 0)) {
                ReportaLancamento(Texto(s, 11072), registro, dia, valor);
                continue;
            }
            // Both sides as the destination would post them.
            Lado lados[2];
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
                    const double resto = R2(v - R2(soma));
                    if (resto != 0 || lado.divisao.empty()) {
                        bool achou = false;
                        for (auto& [centro, w] : lado.divisao)
                            if (centro == kCentroGeral) w = R2(w + resto), achou = true;
                        if (!achou) lado.divisao.emplace_back(kCentroGeral, resto);
                    }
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
                continue;
            }
            o.IrPara(marcador);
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
                for (const auto& [centro, w] : lados[i].divisao) {
                    DCentros().AddNew();
                    DCentros().Define(CL::Lancamento, Valor(novo));
                    DCentros().Define(CL::Lado, Valor(i == 0 ? "D" : "C"));
                    DCentros().Define(CL::Centro, Valor(centro));
                    DCentros().Define(CL::Valor, Valor(w));
                    DCentros().Update();
                }
            }
            ++convertidos;
            const std::string lado = o.Campo(L::DebCred).ComoTexto();
            if (lado == "D" || lado == "A") debitoLotes[static_cast<int>(o.Campo(L::Lote).ComoLong())] += v;
        }
    }

    // A cover's control is its converted entries' debit total, summed by the batch rule, plus
    // what the source still waited for (its control less its debit total) converted at the
    // cover's rate: the control converted as one amount would no longer agree with the converted
    // entries by a few cents, and a batch balanced in the source must stay balanced here, while
    // a batch waiting for an entry keeps its gap. A control of 0 (no control given) stays 0.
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
                const double t = capa->second.taxa;
                controle = R2((debito == debitoLotes.end() ? 0.0 : R2(debito->second)) + (t > 0 ? R2(falta / t) : 0.0));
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
