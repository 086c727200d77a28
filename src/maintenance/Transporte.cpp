#include "maintenance/Transporte.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/Direitos.h"
#include "core/Numeros.h"
#include "core/OrigemNoCaminho.h"
#include "core/Saldos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/BancoSeguro.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgNadaAlterado = 5256;
constexpr int kMsgSomatoriaPendente = 5490;
constexpr int kMsgNaturezaInvertida = 5491;
constexpr int kMsgCodigoNovo = 5492;
constexpr int kMsgCentroIncluido = 5342;
constexpr int kMsgCentroMantido = 5430;
constexpr int kMsgPrevisaoMantida = 5431;
constexpr int kMsgMesFechado = 5530;
constexpr int kMsgSoDestino = 5531;
constexpr int kMsgPrevisaoSoDestino = 5532;
constexpr int kMsgSoPrevisaoSoDestino = 5580;
constexpr const char* kCentroGeral = "00.000";

// A refusal inside the transaction: its message (nothing when 0), after the rollback.
struct Recusa {
    int mensagem;
    std::string texto;
};

std::string Texto(const Tabela& t, int pos) { return t.Campo(pos).ComoTexto(); }

std::string TextoMsg(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                     const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

// No chart yet, or the empty file a first transport killed before its commit left.
bool PlanoAusente(const std::filesystem::path& caminho) {
    std::error_code ec;
    if (!std::filesystem::exists(caminho, ec)) return !ec;
    const auto tamanho = std::filesystem::file_size(caminho, ec);
    return !ec && tamanho == 0;
}

}  // namespace

Transporte::Transporte(Sessao& sessao) : s_(sessao) {}

bool Transporte::PodeExecutar() const { return AcessoOpcao(s_, kComandoTransporte) == AcessoTotal; }

ResultadoManutencao Transporte::Executa(const DestinoCopia& destino, bool incluirPrevisao) {
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (MesFechadoRecusado(destino)) return ResultadoManutencao::Recusado;
    if (SomatoriaRecusada()) return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 1211) != RespostaSim) return ResultadoManutencao::Recusado;
    const ResultadoManutencao r = ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas,
                                                             [&] { return TransportaSaldos(destino, incluirPrevisao); });
    if (r == ResultadoManutencao::Concluido) {
        // A year mid-way on a way back carries its balances as they stand (a closing undone leaves
        // the result in the revenue and expense accounts): the end says so, and to carry again
        // once the way ends.
        const std::vector<OrigemDaExecucao> ano{{s_.FonteAtual, s_.AnoAtual, s_.MoedaAtual, ""}};
        if (!MostraFimComOrigemNoCaminho(s_, TextoMsg(s_, 1190), kMsgTransporteNoCaminho, ano))
            apoio::Mostra(s_, 1190);
    }
    return r;
}

std::filesystem::path TemporarioDestino(const std::filesystem::path& caminho) {
    return std::filesystem::path(caminho.string() + ".novo");
}

bool Transporte::SomatoriaRecusada() {
    // The closings of the synthetic accounts are this year's sums: stale, they would be carried
    // as the next year's openings. The stored mark, not the session's copy: another station may
    // have made them stale since this one opened the year.
    if (!SomatoriaPendenteGravada(s_)) return false;
    apoio::Mostra(s_, kMsgSomatoriaPendente);
    return true;
}

bool Transporte::MesFechadoRecusado(const DestinoCopia& d) {
    // The openings carry into every balance of the destination year: a closed month there would
    // change under its padlock.
    return MesFechadoNoDestino(s_, d, [&](const std::vector<int>& fechados, const std::string& meses) {
        // The closings a way back keeps undone there are named to make again, with the way.
        const CaminhoDeVolta caminho =
            CaminhoDeVoltaDestino(s_, d.Empresa, d.Ano, d.Moeda, fechados, ", feito o transporte,");
        MostraRecusaComCaminho(s_, kMsgMesFechado, std::to_string(d.Ano), meses, "",
                               "com o ano " + std::to_string(d.Ano) + " marcado (Seleção > Período de lançamento), ",
                               caminho);
    });
}

void Transporte::AcertaGeral(const std::string& conta, long codigoDestino, double saldo, bool incluirPrevisao,
                              double previsto, const std::set<std::string>& centrosFonte, const std::string& anoDestino) {
    Tabela& dc = *s_.Destino.TabSaldosCentro;
    const bool sintetica = Texto(*s_.Destino.TabPlano, C::Plano::Tipo) == "S";
    const int janeiro = db::PosicaoMesSaldoCentros(1, db::ColunaMes::Previsto);
    auto centavos = [&](int campo) { return Centavos(dc.Campo(campo).ComoDouble()); };
    // In cents, so that the rows add up to the account exactly.
    long long outrosSaldos = 0, outrasPrevisoes = 0;
    if (LocalizaSaldoCentroDestino(s_, 1, codigoDestino, "", true))
        for (; !dc.Eof() && dc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigoDestino; dc.MoveNext()) {
            const std::string centro = Texto(dc, C::SaldoCentros::Centro);
            if (centro == kCentroGeral) continue;
            const long long saldoCentro = centavos(C::SaldoCentros::SaldoInicial);
            const long long previstoCentro = centavos(janeiro);
            outrosSaldos += saldoCentro;
            outrasPrevisoes += previstoCentro;
            if (centrosFonte.count(centro)) continue;
            // A row this year lacks: a centre removed this year after an earlier transport (its
            // amounts went to this year's "00.000"), or one given to the account in the next
            // year's chart, perhaps with a distribution typed there. It keeps what it holds, and
            // the person is told what "00.000" did not get because of it; a row that holds
            // nothing of what is carried takes nothing from "00.000" and is not listed.
            const bool previsaoMantida = incluirPrevisao && previstoCentro != 0;
            if (saldoCentro == 0 && !previsaoMantida) continue;
            // A synthetic account's rows are the next summing's to build from the accounts below
            // it: a row typed there is listed once, with the account it was typed on.
            if (sintetica) continue;
            ++CentrosMantidos;
            GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgCentroMantido, conta, centro,
                                                      Format(static_cast<double>(saldoCentro) / 100.0, "#,##0.00")));
            if (previsaoMantida)
                GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgPrevisaoMantida, centro,
                                                          Format(static_cast<double>(previstoCentro) / 100.0,
                                                                 "#,##0.00")));
        }
    const long long geral = Centavos(saldo) - outrosSaldos;
    const long long geralPrevisto = Centavos(previsto) - outrasPrevisoes;
    const bool incluido = !LocalizaSaldoCentroDestino(s_, 1, codigoDestino, kCentroGeral, true);
    if (incluido) {
        // The source's rows, without a "00.000" of their own, already add up to the account.
        const bool semResto = geral == 0 && (!incluirPrevisao || geralPrevisto == 0);
        if (!centrosFonte.empty() && !centrosFonte.count(kCentroGeral) && semResto) return;
        dc.AddNew();
        dc.Define(C::SaldoCentros::Codigo, Valor(codigoDestino));
        dc.Define(C::SaldoCentros::Centro, Valor(kCentroGeral));
        for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
        dc.Update();
        dc.IrPara(dc.UltimoIncluido());
    }
    dc.Edit();
    dc.Define(C::SaldoCentros::SaldoInicial, Valor(static_cast<double>(geral) / 100.0));
    if (incluirPrevisao) dc.Define(janeiro, Valor(static_cast<double>(geralPrevisto) / 100.0));
    dc.Update();
    // A synthetic account's row is listed with the account below it that brought it.
    if (incluido && !sintetica) {
        ++CentrosIncluidos;
        GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgCentroIncluido, conta, kCentroGeral,
                                                  Format(static_cast<double>(geral) / 100.0, "#,##0.00")));
    }
}

bool Transporte::TransportaSaldos(const DestinoCopia& d, bool incluirPrevisao) {
    ContasLidas = ContasParciais = CentrosIncluidos = CentrosMantidos = ContasNatureza = ContasRecodificadas =
        ContasSoDestino = 0;
    HouveRelatorio = false;
    if (SomatoriaRecusada()) return false;
    Tabela& p = *s_.Fonte.TabPlano;
    p.Index("PrimaryKey");
    if (p.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    if (MesFechadoRecusado(d)) return false;
    DesenhaBarra(DesenhaProgresso, 0, 1, "Analisando Informações...");
    const std::filesystem::path caminho = ResolveCaminho(ArquivoDestino(s_, d, "P_").string());
    // The transaction ends before the destination file is closed.
    PlanoDestino destino(s_);
    // A next year without a chart gets one built under another name and given its own at the
    // end: a run cut short leaves no chart the opening would refuse. The final name is held from
    // the start, so that no other station makes that chart meanwhile.
    std::unique_ptr<db::BancoSeguro> reserva;
    const std::filesystem::path temporario = TemporarioDestino(caminho);
    bool novo = false;
    struct Descarte {
        Sessao& s;
        const std::filesystem::path& arquivo;
        bool ativo = false;
        ~Descarte() {
            if (!ativo) return;
            FechaDestino(s);
            try {
                db::ApagaBanco(arquivo);
            } catch (...) {
            }
        }
    } descarte{s_, temporario};
    try {
        novo = PlanoAusente(caminho);
        if (novo) {
            std::error_code ec;
            std::filesystem::create_directories(caminho.parent_path(), ec);
            reserva = std::make_unique<db::BancoSeguro>(*s_.Conexao, caminho);
            // Another station may have made it before the hold.
            novo = PlanoAusente(caminho);
        }
        if (novo) {
            // An empty file (with the journal of its first write) is what a first transport
            // killed before its commit left under the final name; a temporary file is what one
            // killed later left. Neither holds anything: both go, the journal first of all, which
            // must never be played back into the new file.
            for (const char* sufixo : {"-journal", ""}) {
                std::error_code e;
                std::filesystem::remove(std::filesystem::path(caminho.string() + sufixo), e);
                if (e) throw db::ErroBanco(db::ERRO_CAMINHO, "Não foi possível apagar " + caminho.string() + sufixo);
            }
            db::ApagaBanco(temporario);
            descarte.ativo = true;
        }
        destino.Abre(novo ? temporario : caminho, true);
        if (!novo) {
            // A temporary chart beside the year's own is what a first run killed between its commit
            // and the rename left, before the year got a chart by being opened: nothing reads it.
            // Held by another station it is not a leftover, and stays.
            try {
                db::ApagaBanco(temporario);
            } catch (const db::ErroBanco&) {
            }
        }
        if (AposAbrirDestino) AposAbrirDestino();
    } catch (const db::ErroBanco& e) {
        if (e.numero == db::ERRO_EM_USO) apoio::Mostra(s_, 216, caminho.string());
        else {
            apoio::Registra(s_, e.numero);
            apoio::Mostra(s_, kMsgNadaAlterado);
        }
        return false;
    }
    Tabela& dp = *s_.Destino.TabPlano;
    Tabela& dc = *s_.Destino.TabSaldosCentro;
    Tabela& sc = *s_.Fonte.TabSaldosCentro;
    const std::string anoFonte = "Ano " + std::to_string(s_.AnoAtual) + " ";
    const std::string anoDestino = "Ano " + std::to_string(d.Ano) + " ";
    // The lines of the accounts found by one key only, written under their own heading at the end.
    std::vector<std::string> parciais;
    try {
        AbreRelatorioErros(s_);
        db::Transacao t(*s_.Conexao);
        const long total = static_cast<long>(p.RecordCount());
        Cadencia cadencia;
        // The destination accounts that received a closing of this year.
        std::unordered_set<long> carregadas;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            const long codigo = static_cast<long>(p.Campo(C::Plano::Codigo).ComoLong());
            const std::string conta = Texto(p, C::Plano::Conta);
            ++ContasLidas;
            if (cadencia.Vez()) DesenhaBarra(DesenhaProgresso, ContasLidas, total, "Conta Número: " + conta);
            const bool porReduzido = LocalizaContaDestino(s_, p.Campo(C::Plano::Reduzido), 2, true);
            const bool porNumero = LocalizaContaDestino(s_, Valor(conta), 1, true);
            if (!porReduzido && !porNumero) {
                // Added with the source's internal code while it is free in the destination. An
                // account added to each year after the first transport takes the same code on both
                // sides (the highest plus 1): this one then takes the destination's next free code.
                long codigoNovo = codigo;
                if (LocalizaContaDestino(s_, Valor(codigo), 3, true)) {
                    const std::string ocupante = Texto(dp, C::Plano::Conta);
                    dp.Index("PrimaryKey");
                    dp.MoveLast();
                    codigoNovo = static_cast<long>(dp.Campo(C::Plano::Codigo).ComoLong()) + 1;
                    ++ContasRecodificadas;
                    GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgCodigoNovo, conta, std::to_string(codigoNovo),
                                                              ocupante));
                }
                dp.AddNew();
                for (int i = 0; i < dp.Campos() && i < p.Campos(); ++i) {
                    const bool valor = i >= C::Plano::SaldoInicial && i < C::Plano::NaturezaSRP;
                    dp.Define(i, valor ? Valor(0.0) : p.Campo(i));
                }
                dp.Define(C::Plano::Codigo, Valor(codigoNovo));
                dp.Update();
                dp.IrPara(dp.UltimoIncluido());
                if (Texto(p, C::Plano::FlagCentro) == "S" && LocalizaSaldoCentro(s_, 1, codigo, "", true))
                    for (; !sc.Eof() && sc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext()) {
                        dc.AddNew();
                        dc.Define(C::SaldoCentros::Codigo, Valor(codigoNovo));
                        dc.Define(C::SaldoCentros::Centro, sc.Campo(C::SaldoCentros::Centro));
                        for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
                        dc.Update();
                    }
            } else if (porReduzido != porNumero) {
                if (ContasParciais == 0 && apoio::Mostra(s_, 1212, conta) != RespostaSim) throw Recusa{0, ""};
                ++ContasParciais;
                parciais.push_back(anoFonte + TextoMsg(s_, 11065, conta, Texto(p, C::Plano::Reduzido),
                                                       Format(p.Campo(C::Plano::SaldoInicial).ComoDouble(), "#,##0.00")));
                parciais.push_back(anoDestino + (porNumero ? TextoMsg(s_, 11065, "igual", "diferente", "transferido")
                                                           : TextoMsg(s_, 11065, "não existe", "igual", "não alterado")));
                parciais.push_back(std::string(80, '-'));
                // Only the reduced code matched: that destination account is another one.
                if (!porNumero) continue;
            }
            // The destination stands on the account with this number (or the one just added).
            carregadas.insert(static_cast<long>(dp.Campo(C::Plano::Codigo).ComoLong()));
            CarregaMesesConta(s_, 0);
            // A balance is kept on the side of its account's nature. An account whose nature the
            // next year's chart changed gets the same balance on its new side: the closing
            // negated, and so its centre rows and its budget.
            const std::string naturezaFonte = Texto(p, C::Plano::Natureza);
            const std::string naturezaDestino = Texto(dp, C::Plano::Natureza);
            const bool inverte = naturezaFonte != naturezaDestino && (naturezaFonte == "D" || naturezaFonte == "C") &&
                                 (naturezaDestino == "D" || naturezaDestino == "C");
            const double sinal = inverte ? -1.0 : 1.0;
            // Kept apart: the centre rows' values below are loaded into the same arrays.
            const double saldoConta = Arredondado(s_.SaldoAcumuladoMes[12], 2) * sinal + 0.0;
            const double previstoConta = Arredondado(s_.PrevistoMes[12], 2) * sinal + 0.0;
            if (inverte) {
                ++ContasNatureza;
                GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgNaturezaInvertida, conta, naturezaFonte,
                                                          naturezaDestino));
            }
            dp.Edit();
            dp.Define(C::Plano::SaldoInicial, Valor(saldoConta));
            if (incluirPrevisao) dp.Define(db::PosicaoMesPlano(1, db::ColunaMes::Previsto), Valor(previstoConta));
            dp.Update();
            if (Texto(dp, C::Plano::FlagCentro) != "S") continue;
            const long codigoDestino = static_cast<long>(dp.Campo(C::Plano::Codigo).ComoLong());
            // The source's rows are copied ("00.000" aside), then "00.000" takes what the others do
            // not hold: the next year's summing takes the account's opening (and budgets) from its
            // rows, so they must add up to what was carried. A source account without centres
            // (centres given to it in the next year's chart only) carries no row.
            std::set<std::string> centrosFonte;
            if (Texto(p, C::Plano::FlagCentro) == "S" && LocalizaSaldoCentro(s_, 1, codigo, "", true))
                for (; !sc.Eof() && sc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext()) {
                    const std::string centro = Texto(sc, C::SaldoCentros::Centro);
                    centrosFonte.insert(centro);
                    if (centro == kCentroGeral) continue;
                    // A centre added to the account after the next year's chart was made: without
                    // its row this centre's balance would be lost.
                    const bool incluido = !LocalizaSaldoCentroDestino(s_, 1, codigoDestino, centro, true);
                    if (incluido) {
                        dc.AddNew();
                        dc.Define(C::SaldoCentros::Codigo, Valor(codigoDestino));
                        dc.Define(C::SaldoCentros::Centro, Valor(centro));
                        for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
                        dc.Update();
                        dc.IrPara(dc.UltimoIncluido());
                    }
                    ValoresCentro(s_, 0);
                    const double saldo = Arredondado(s_.SaldoAcumuladoMes[12], 2) * sinal + 0.0;
                    dc.Edit();
                    dc.Define(C::SaldoCentros::SaldoInicial, Valor(saldo));
                    if (incluirPrevisao)
                        dc.Define(db::PosicaoMesSaldoCentros(1, db::ColunaMes::Previsto),
                                  Valor(Arredondado(s_.PrevistoMes[12], 2) * sinal + 0.0));
                    dc.Update();
                    // Listed once, on the analytic account that has the row; its synthetic parents
                    // get the same centre from this year's sums.
                    if (incluido && Texto(dp, C::Plano::Tipo) != "S") {
                        ++CentrosIncluidos;
                        GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgCentroIncluido, conta, centro,
                                                                  Format(saldo, "#,##0.00")));
                    }
                }
            AcertaGeral(conta, codigoDestino, saldoConta, incluirPrevisao, previstoConta, centrosFonte, anoDestino);
        }
        // Analytic accounts of the destination that this year lacks keep what they hold: it may
        // have been typed there on purpose, or be an earlier transport's closing of an account
        // deleted here since. Either way no closing of this year is in it, so it is listed.
        dp.Index("PrimaryKey");
        if (!dp.Vazia())
            for (dp.MoveFirst(); !dp.Eof(); dp.MoveNext()) {
                if (Texto(dp, C::Plano::Tipo) == "S") continue;
                if (carregadas.count(static_cast<long>(dp.Campo(C::Plano::Codigo).ComoLong()))) continue;
                const double saldo = Arredondado(dp.Campo(C::Plano::SaldoInicial).ComoDouble(), 2) + 0.0;
                const double previsto =
                    Arredondado(dp.Campo(db::PosicaoMesPlano(1, db::ColunaMes::Previsto)).ComoDouble(), 2) + 0.0;
                const bool previsaoMantida = incluirPrevisao && previsto != 0.0;
                if (saldo == 0.0 && !previsaoMantida) continue;
                ++ContasSoDestino;
                const std::string conta = Texto(dp, C::Plano::Conta);
                // An account that kept only its January budget is listed with the budget alone.
                if (saldo == 0.0) {
                    GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgSoPrevisaoSoDestino, conta,
                                                              Format(previsto, "#,##0.00")));
                    continue;
                }
                GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgSoDestino, conta, Format(saldo, "#,##0.00")));
                if (previsaoMantida)
                    GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgPrevisaoSoDestino, Format(previsto, "#,##0.00")));
            }
        // The next year's synthetic accounts now hold this year's sums, not those of their
        // children there, which may differ from this year's in ways a walk of this year's chart
        // does not see: that year's summing is pending, stored with the figures it answers for. A
        // chart built anew holds this year's chart alone, whose sums are current.
        if (!novo) GravaMarcaSomatoriaAno(s_, d.Empresa, d.Ano, d.Moeda, true);
        t.Confirma();
        if (novo) {
            // The new chart takes its name once it is whole; until then the year has none.
            FechaDestino(s_);
            std::error_code ec;
            std::filesystem::rename(temporario, caminho, ec);
            if (ec) throw db::ErroBanco(db::ERRO_CAMINHO, texto::FalhaSistema("Não foi possível renomear", temporario.string(), ec));
            descarte.ativo = false;
            std::filesystem::remove(std::filesystem::path(temporario.string() + ".lock"), ec);
        }
    } catch (const Recusa& r) {
        if (r.mensagem) apoio::Mostra(s_, r.mensagem, r.texto);
        FechaRelatorioErros(s_);
        return false;
    } catch (const std::exception& e) {
        const int numero = apoio::NumeroErro(e);
        if (numero == db::ERRO_EM_USO || numero == db::ERRO_BLOQUEADO) apoio::Mostra(s_, 216, caminho.string());
        else {
            apoio::Registra(s_, numero);
            apoio::Mostra(s_, kMsgNadaAlterado);
        }
        try {
            FechaRelatorioErros(s_);
        } catch (...) {
        }
        return false;
    }
    if (CentrosIncluidos > 0 || CentrosMantidos > 0 || ContasNatureza > 0 || ContasRecodificadas > 0 ||
        ContasSoDestino > 0)
        HouveRelatorio = true;
    if (ContasParciais > 0) {
        // The accounts found by one key only, together under their heading and its closing line,
        // after the other lines: the closing line's "contas acima" are these and no other.
        GravaMensagemErros(s_, 10999);
        GravaMensagemErros(s_, 11066);
        GravaMensagemErros(s_, 10999);
        for (const std::string& linha : parciais) GravaLinhaErros(s_, linha);
        GravaMensagemErros(s_, 11067);
        GravaMensagemErros(s_, 10999);
        HouveRelatorio = true;
        apoio::Mostra(s_, 1406, Format(ContasLidas, "#,##0"), Format(ContasParciais, "#,##0"));
    }
    FechaRelatorioErros(s_);
    return true;
}

}  // namespace ledra
