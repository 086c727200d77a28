#include "maintenance/CopiaPlano.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/OrigemNoCaminho.h"
#include "core/Direitos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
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

constexpr int kMsgLancamentosContabilizados = 5251;
constexpr int kMsgNadaAlterado = 5256;
constexpr int kMsgSomatoriaPendente = 5536;
constexpr int kMsgMesFechado = 5534;

// A month of the destination found closed inside the copy's transaction (the months, as named).
struct MesFechadoNaCopia {
    std::vector<int> fechados;
    std::string meses;
};

void AvisaMesFechado(Sessao& s, const DestinoCopia& d, const std::vector<int>& fechados, const std::string& meses) {
    // The closings a way back keeps undone there are named to make again, with the way.
    const std::string empresa = Format(d.Empresa, "000"), ano = std::to_string(d.Ano);
    const CaminhoDeVolta caminho =
        CaminhoDeVoltaDestino(s, d.Empresa, d.Ano, d.Moeda, fechados, ", feita a cópia,");
    MostraRecusaComCaminho(s, kMsgMesFechado, empresa, ano, meses,
                           "com a empresa " + empresa + " e o ano " + ano + " selecionados, ", caminho);
}

// Amounts travel: the synthetic accounts' ones are this year's sums.
bool LevaValores(const OpcoesCopiaPlano& o) { return !o.ZerarMovimentos || !o.ZerarPrevistos || !o.ZerarSaldos; }

// Posted entries in the journal file `caminho` (0 when it does not exist). A file this session
// already has open is counted where it is; another is opened for the count and closed again.
long Contabilizados(Sessao& s, const std::filesystem::path& caminho) {
    std::error_code erro;
    if (!std::filesystem::exists(caminho, erro)) return 0;
    BancoPtr aberto;
    for (const BancoPtr& b : s.Conexao->Bancos())
        if (std::filesystem::equivalent(b->Caminho(), caminho, erro)) aberto = b;
    BancoPtr banco = aberto ? aberto : s.Conexao->AbreBanco(caminho, false);
    long n = 0;
    if (banco->ExisteTabela("Lançamentos"))
        n = static_cast<long>(s.Conexao
                                  ->Executa("SELECT count(*) FROM " + banco->NomeQualificado("Lançamentos") +
                                            " WHERE Contabilizado = 'S'")[0][0]
                                  .ComoLong());
    if (!aberto) {
        s.Conexao->LiberaLeituras();
        banco->Fecha();
    }
    return n;
}

}  // namespace

CopiaPlano::CopiaPlano(Sessao& sessao) : s_(sessao) {}

bool CopiaPlano::PodeExecutar() const { return AcessoOpcao(s_, kComandoCopiaPlano) == AcessoTotal; }

ResultadoManutencao CopiaPlano::Executa(const DestinoCopia& destino, const OpcoesCopiaPlano& opcoes,
                                        bool soReferenciais) {
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (!soReferenciais && (MesFechadoRecusado(destino) || SomatoriaRecusada(opcoes)))
        return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 1210) != RespostaSim) return ResultadoManutencao::Recusado;
    const ResultadoManutencao r = ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas, [&] {
        return soReferenciais ? CopiaContasReferenciais(destino) : CopiaPlanoContas(destino, opcoes);
    });
    if (r == ResultadoManutencao::Concluido) {
        // The amounts of a year mid-way on a way back travel as they stand: the end says so, and to
        // copy again once the way ends.
        const std::vector<OrigemDaExecucao> ano{{s_.FonteAtual, s_.AnoAtual, s_.MoedaAtual, ""}};
        if (soReferenciais || !LevaValores(opcoes) ||
            !MostraFimComOrigemNoCaminho(s_, TextoDaMensagem(s_, 1190), kMsgCopiaPlanoNoCaminho, ano))
            apoio::Mostra(s_, 1190);
    }
    return r;
}

bool CopiaPlano::SomatoriaRecusada(const OpcoesCopiaPlano& o) {
    // The stored mark, not the session's copy: another station may have made the sums stale
    // since this one opened the year.
    if (!LevaValores(o) || !SomatoriaPendenteGravada(s_)) return false;
    apoio::Mostra(s_, kMsgSomatoriaPendente, Format(s_.FonteAtual, "000"), std::to_string(s_.AnoAtual));
    return true;
}

bool CopiaPlano::MesFechadoRecusado(const DestinoCopia& d) {
    // The whole chart of the destination is replaced, its figures with it (zeroed or this
    // year's): a closed month there would change under its padlock.
    return MesFechadoNoDestino(s_, d, [&](const std::vector<int>& fechados, const std::string& meses) {
        AvisaMesFechado(s_, d, fechados, meses);
    });
}

// The transaction has been rolled back: the destination is as it was.
bool CopiaPlano::Falha(const std::exception& e, const std::string& caminho) {
    const int numero = apoio::NumeroErro(e);
    if (numero == db::ERRO_EM_USO || numero == db::ERRO_BLOQUEADO) {
        apoio::Mostra(s_, 216, caminho);
    } else {
        apoio::Registra(s_, numero);
        apoio::Mostra(s_, kMsgNadaAlterado);
    }
    return false;
}

bool CopiaPlano::CopiaPlanoContas(const DestinoCopia& d, const OpcoesCopiaPlano& o) {
    Tabela& p = *s_.Fonte.TabPlano;
    p.Index("PrimaryKey");
    if (p.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    if (MesFechadoRecusado(d) || SomatoriaRecusada(o)) return false;
    const std::filesystem::path caminho = ArquivoDestino(s_, d, "P_");
    if (!ArquivoFalta(s_, caminho.string(), true) && apoio::Mostra(s_, 1205, caminho.string()) != RespostaSim)
        return false;
    PlanoDestino destino(s_);
    try {
        const long contabilizados = Contabilizados(s_, ArquivoDestino(s_, d, "L_"));
        if (contabilizados > 0 &&
            apoio::Mostra(s_, kMsgLancamentosContabilizados, std::to_string(contabilizados)) != RespostaSim)
            return false;
        DesenhaBarra(DesenhaProgresso, 0, 1, "Analisando Informações...");
        // A destination without a chart gets one whole before the copy writes it: a run cut short
        // inside that first write leaves no chart the opening would refuse.
        std::error_code ec;
        std::filesystem::create_directories(caminho.parent_path(), ec);
        CriaBancoSeAusente(s_, caminho, {{C::Plano::kCatalogo, "Plano"}, {C::SaldoCentros::kCatalogo, "Centros"}});
        destino.Abre(caminho, true);
        db::Transacao t(*s_.Conexao);
        db::Banco& banco = *s_.Destino.BancoPlano;
        // The destination's tables start again from the catalogue.
        banco.ApagaTabela("Plano");
        banco.ApagaTabela("Centros");
        s_.Destino.TabPlano = banco.AbreTabela(C::Plano::kCatalogo, "Plano");
        s_.Destino.TabSaldosCentro = banco.AbreTabela(C::SaldoCentros::kCatalogo, "Centros");
        Tabela& dp = *s_.Destino.TabPlano;
        Tabela& dc = *s_.Destino.TabSaldosCentro;
        const long total = static_cast<long>(p.RecordCount());
        long lidas = 0;
        Cadencia cadencia;
        auto copia = [](Tabela& de, Tabela& para, int i) { para.Define(i, de.Campo(i)); };
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            ++lidas;
            if (cadencia.Vez())
                DesenhaBarra(DesenhaProgresso, lidas, total, "Conta Número: " + p.Campo(C::Plano::Conta).ComoTexto());
            dp.AddNew();
            for (int i = C::Plano::Codigo; i <= C::Plano::Deletado; ++i) copia(p, dp, i);
            for (int i = C::Plano::SaldoInicial; i <= C::Plano::NaturezaSped; ++i) dp.Define(i, Valor(0.0));
            for (int m = 1; m <= 12; ++m) {
                if (!o.ZerarMovimentos)
                    for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                        copia(p, dp, db::PosicaoMesPlano(m, c));
                if (!o.ZerarPrevistos) copia(p, dp, db::PosicaoMesPlano(m, db::ColunaMes::Previsto));
            }
            if (!o.ZerarSaldos) copia(p, dp, C::Plano::SaldoInicial);
            copia(p, dp, C::Plano::NaturezaSRP);
            copia(p, dp, C::Plano::NaturezaSped);
            copia(p, dp, C::Plano::Aglutinacao);
            copia(p, dp, C::Plano::ReferenciaPLC);
            if (!o.CopiarCentros) dp.Define(C::Plano::FlagCentro, Valor("N"));
            dp.Update();
            if (AposConta) AposConta(lidas);
        }
        if (o.CopiarCentros) {
            Tabela& sc = *s_.Fonte.TabSaldosCentro;
            sc.Index("PrimaryKey");
            if (!sc.Vazia())
                for (sc.MoveFirst(); !sc.Eof(); sc.MoveNext()) {
                    dc.AddNew();
                    copia(sc, dc, C::SaldoCentros::Codigo);
                    copia(sc, dc, C::SaldoCentros::Centro);
                    for (int i = C::SaldoCentros::SaldoInicial; i < dc.Campos(); ++i) dc.Define(i, Valor(0.0));
                    for (int m = 1; m <= 12; ++m) {
                        if (!o.ZerarMovimentos)
                            for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                                copia(sc, dc, db::PosicaoMesSaldoCentros(m, c));
                        if (!o.ZerarPrevistos) copia(sc, dc, db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto));
                    }
                    if (!o.ZerarSaldos) copia(sc, dc, C::SaldoCentros::SaldoInicial);
                    dc.Update();
                }
        }
        // The destination's closed months once more, inside the write's transaction: they were
        // read before the questions and the hold, and another station with the destination
        // company open may have closed a month meanwhile. Read here, they cannot change until the
        // commit.
        if (const std::vector<int> fechados = MesesFechadosAno(s_, d.Empresa, d.Ano, d.Moeda); !fechados.empty())
            throw MesFechadoNaCopia{fechados, TextoMesesFechados(fechados)};
        t.Confirma();
    } catch (const MesFechadoNaCopia& m) {
        AvisaMesFechado(s_, d, m.fechados, m.meses);
        return false;
    } catch (const std::exception& e) {
        return Falha(e, caminho.string());
    }
    return true;
}

bool CopiaPlano::CopiaContasReferenciais(const DestinoCopia& d) {
    Tabela& p = *s_.Fonte.TabPlano;
    p.Index("PrimaryKey");
    if (p.Vazia()) {
        apoio::Mostra(s_, 202);
        return false;
    }
    const std::filesystem::path caminho = ArquivoDestino(s_, d, "P_");
    if (ArquivoFalta(s_, caminho.string(), false)) return false;
    PlanoDestino destino(s_);
    try {
        DesenhaBarra(DesenhaProgresso, 0, 1, "Analisando Informações...");
        destino.Abre(caminho, false);
        db::Transacao t(*s_.Conexao);
        Tabela& dp = *s_.Destino.TabPlano;
        dp.Index("Conta");
        const long total = static_cast<long>(p.RecordCount());
        long lidas = 0;
        Cadencia cadencia;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            ++lidas;
            if (cadencia.Vez())
                DesenhaBarra(DesenhaProgresso, lidas, total, "Conta Número: " + p.Campo(C::Plano::Conta).ComoTexto());
            dp.Seek("=", {p.Campo(C::Plano::Conta)});
            if (dp.NoMatch()) continue;
            dp.Edit();
            dp.Define(C::Plano::ReferenciaPLC, p.Campo(C::Plano::ReferenciaPLC));
            dp.Update();
        }
        t.Confirma();
    } catch (const std::exception& e) {
        return Falha(e, caminho.string());
    }
    return true;
}

}  // namespace ledra
