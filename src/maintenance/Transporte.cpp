#include "maintenance/Transporte.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "core/Direitos.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"

namespace ledra {

using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgCodigoOcupado = 5250;
constexpr int kMsgNadaAlterado = 5256;
constexpr int kMsgCentroIncluido = 5342;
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

}  // namespace

Transporte::Transporte(Sessao& sessao) : s_(sessao) {}

bool Transporte::PodeExecutar() const { return AcessoOpcao(s_, kComandoTransporte) == AcessoTotal; }

ResultadoManutencao Transporte::Executa(const DestinoCopia& destino, bool incluirPrevisao) {
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 1211) != RespostaSim) return ResultadoManutencao::Recusado;
    const ResultadoManutencao r = ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas,
                                                             [&] { return TransportaSaldos(destino, incluirPrevisao); });
    if (r == ResultadoManutencao::Concluido) apoio::Mostra(s_, 1190);
    return r;
}

void Transporte::TransportaParaGeral(const std::string& conta, long codigoDestino, double saldo, bool incluirPrevisao,
                                     double previsto, const std::string& anoDestino) {
    Tabela& dc = *s_.Destino.TabSaldosCentro;
    const int janeiro = db::PosicaoMesSaldoCentros(1, db::ColunaMes::Previsto);
    // In cents, so that the rows add up to the account exactly.
    long long outrosSaldos = 0, outrasPrevisoes = 0;
    if (LocalizaSaldoCentroDestino(s_, 1, codigoDestino, "", true))
        for (; !dc.Eof() && dc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigoDestino; dc.MoveNext()) {
            if (Texto(dc, C::SaldoCentros::Centro) == kCentroGeral) continue;
            outrosSaldos += std::llround(Arredondado(dc.Campo(C::SaldoCentros::SaldoInicial).ComoDouble(), 2) * 100.0);
            outrasPrevisoes += std::llround(Arredondado(dc.Campo(janeiro).ComoDouble(), 2) * 100.0);
        }
    const bool incluido = !LocalizaSaldoCentroDestino(s_, 1, codigoDestino, kCentroGeral, true);
    if (incluido) {
        dc.AddNew();
        dc.Define(C::SaldoCentros::Codigo, Valor(codigoDestino));
        dc.Define(C::SaldoCentros::Centro, Valor(kCentroGeral));
        for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
        dc.Update();
        dc.IrPara(dc.UltimoIncluido());
    }
    const double geral = static_cast<double>(std::llround(saldo * 100.0) - outrosSaldos) / 100.0;
    dc.Edit();
    dc.Define(C::SaldoCentros::SaldoInicial, Valor(geral));
    if (incluirPrevisao)
        dc.Define(janeiro, Valor(static_cast<double>(std::llround(previsto * 100.0) - outrasPrevisoes) / 100.0));
    dc.Update();
    if (incluido) {
        ++CentrosIncluidos;
        GravaLinhaErros(s_, anoDestino +
                                TextoMsg(s_, kMsgCentroIncluido, conta, kCentroGeral, Format(geral, "#,##0.00")));
    }
}

bool Transporte::TransportaSaldos(const DestinoCopia& d, bool incluirPrevisao) {
    ContasLidas = ContasParciais = CentrosIncluidos = 0;
    HouveRelatorio = false;
    Tabela& p = *s_.Fonte.TabPlano;
    p.Index("PrimaryKey");
    if (p.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    DesenhaBarra(DesenhaProgresso, 0, 1, "Analisando Informações...");
    const std::filesystem::path caminho = ArquivoDestino(s_, d, "P_");
    // The transaction ends before the destination file is closed.
    PlanoDestino destino(s_);
    try {
        destino.Abre(caminho, true);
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
    try {
        AbreRelatorioErros(s_);
        db::Transacao t(*s_.Conexao);
        const long total = static_cast<long>(p.RecordCount());
        Cadencia cadencia;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            const long codigo = static_cast<long>(p.Campo(C::Plano::Codigo).ComoLong());
            const std::string conta = Texto(p, C::Plano::Conta);
            ++ContasLidas;
            if (cadencia.Vez()) DesenhaBarra(DesenhaProgresso, ContasLidas, total, "Conta Número: " + conta);
            const bool porReduzido = LocalizaContaDestino(s_, p.Campo(C::Plano::Reduzido), 2, true);
            const bool porNumero = LocalizaContaDestino(s_, Valor(conta), 1, true);
            if (!porReduzido && !porNumero) {
                // Added with the source's internal code, which must be free in the destination.
                if (LocalizaContaDestino(s_, Valor(codigo), 3, true)) throw Recusa{kMsgCodigoOcupado, conta};
                dp.AddNew();
                for (int i = 0; i < dp.Campos() && i < p.Campos(); ++i) {
                    const bool valor = i >= C::Plano::SaldoInicial && i < C::Plano::NaturezaSRP;
                    dp.Define(i, valor ? Valor(0.0) : p.Campo(i));
                }
                dp.Update();
                dp.IrPara(dp.UltimoIncluido());
                if (Texto(p, C::Plano::FlagCentro) == "S" && LocalizaSaldoCentro(s_, 1, codigo, "", true))
                    for (; !sc.Eof() && sc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext()) {
                        dc.AddNew();
                        dc.Define(C::SaldoCentros::Codigo, Valor(codigo));
                        dc.Define(C::SaldoCentros::Centro, sc.Campo(C::SaldoCentros::Centro));
                        for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
                        dc.Update();
                    }
            } else if (porReduzido != porNumero) {
                if (ContasParciais == 0) {
                    if (apoio::Mostra(s_, 1212, conta) != RespostaSim) throw Recusa{0, ""};
                    GravaMensagemErros(s_, 10999);
                    GravaMensagemErros(s_, 11066);
                    GravaMensagemErros(s_, 10999);
                }
                ++ContasParciais;
                GravaLinhaErros(s_, anoFonte + TextoMsg(s_, 11065, conta, Texto(p, C::Plano::Reduzido),
                                                        Format(p.Campo(C::Plano::SaldoInicial).ComoDouble(), "#,##0.00")));
                GravaLinhaErros(s_, anoDestino + (porNumero ? TextoMsg(s_, 11065, "igual", "diferente", "transferido")
                                                            : TextoMsg(s_, 11065, "não existe", "igual", "não alterado")));
                GravaLinhaErros(s_, std::string(80, '-'));
                // Only the reduced code matched: that destination account is another one.
                if (!porNumero) continue;
            }
            // The destination stands on the account with this number (or the one just added).
            CarregaMesesConta(s_, 0);
            dp.Edit();
            dp.Define(C::Plano::SaldoInicial, Valor(Arredondado(s_.SaldoAcumuladoMes[12], 2)));
            if (incluirPrevisao)
                dp.Define(db::PosicaoMesPlano(1, db::ColunaMes::Previsto), Valor(Arredondado(s_.PrevistoMes[12], 2)));
            dp.Update();
            if (Texto(dp, C::Plano::FlagCentro) != "S") continue;
            const long codigoDestino = static_cast<long>(dp.Campo(C::Plano::Codigo).ComoLong());
            if (Texto(p, C::Plano::FlagCentro) != "S" || !LocalizaSaldoCentro(s_, 1, codigo, "", true)) {
                // Centres given to the account in the next year's chart only: the next summing
                // takes the account's opening balance (and budgets) from its centre rows, so the
                // catch-all row holds what the other rows do not.
                TransportaParaGeral(conta, codigoDestino, Arredondado(s_.SaldoAcumuladoMes[12], 2),
                                    incluirPrevisao, Arredondado(s_.PrevistoMes[12], 2), anoDestino);
                continue;
            }
            for (; !sc.Eof() && sc.Campo(C::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext()) {
                const std::string centro = Texto(sc, C::SaldoCentros::Centro);
                // A centre added to the account after the next year's chart was made: without its
                // row the next summing would take the account's opening balance from the rows it
                // has, and this centre's balance would be lost.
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
                const double saldo = Arredondado(s_.SaldoAcumuladoMes[12], 2);
                dc.Edit();
                dc.Define(C::SaldoCentros::SaldoInicial, Valor(saldo));
                if (incluirPrevisao)
                    dc.Define(db::PosicaoMesSaldoCentros(1, db::ColunaMes::Previsto),
                              Valor(Arredondado(s_.PrevistoMes[12], 2)));
                dc.Update();
                if (incluido) {
                    ++CentrosIncluidos;
                    GravaLinhaErros(s_, anoDestino + TextoMsg(s_, kMsgCentroIncluido, conta, centro,
                                                              Format(saldo, "#,##0.00")));
                }
            }
        }
        t.Confirma();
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
    if (CentrosIncluidos > 0) HouveRelatorio = true;
    if (ContasParciais > 0) {
        GravaMensagemErros(s_, 11067);
        GravaMensagemErros(s_, 10999);
        HouveRelatorio = true;
        apoio::Mostra(s_, 1406, Format(ContasLidas, "#,##0"), Format(ContasParciais, "#,##0"));
    }
    FechaRelatorioErros(s_);
    return true;
}

}  // namespace ledra
