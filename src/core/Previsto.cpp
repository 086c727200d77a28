#include "core/Previsto.h"

#include <cmath>
#include <exception>
#include <new>
#include <stdexcept>

#include "core/Datas.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

using db::Valor;

namespace {

namespace plano = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

// The copy's write did not start (ComecaEscrita told the person why): nothing written.
struct CopiaNaoIniciada {};

int NumeroDe(const std::exception& e) {
    if (const auto* b = dynamic_cast<const db::ErroBanco*>(&e)) return b->numero;
    if (dynamic_cast<const std::overflow_error*>(&e)) return db::ERRO_ESTOURO;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return db::ERRO_MEMORIA;
    return db::ERRO_GERAL;
}

// The month in the first two characters of the picker's answer; 0 when they are not one.
int MesDaSelecao(const std::string& texto) {
    if (texto.size() < 2) return 0;
    int mes = 0;
    for (int i = 0; i < 2; ++i) {
        const char c = texto[static_cast<size_t>(i)];
        if (c < '0' || c > '9') return 0;
        mes = mes * 10 + (c - '0');
    }
    return mes <= 12 ? mes : 0;
}

std::string TextoPeriodo(const Sessao& s, int mes) {
    return NomeMes(mes, 3, &s.NomesMeses) + "/" + std::to_string(s.AnoAtual);
}

// The figure of the row just loaded into the month arrays, written with 2 decimals as every
// amount of these tables.
double Figura(const Sessao& s, int tipo, int origem) {
    const double v = tipo == kPrevistoSaldos ? s.SaldoAcumuladoMes[static_cast<size_t>(origem)]
                                             : s.PrevistoMes[static_cast<size_t>(origem)];
    return Arredondado(v, 2);
}

}  // namespace

bool CopiaMesParaPrevisto(Sessao& s, int tipo, SeletorPeriodo& seletor) {
    if (tipo != kPrevistoSaldos && tipo != kPrevistoPrevisto) return false;
    if (!s.Fonte.TabPlano || !s.Fonte.TabSaldosCentro || !s.Conexao) return false;
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& centros = *s.Fonte.TabSaldosCentro;
    const int destino = s.MesAtual;
    if (destino < 1 || destino > 12) return false;

    long long linhas = 0;
    try {
        linhas = plano.RecordCount();
    } catch (const std::exception& e) {
        if (s.Erros) s.Erros->RegistraErro(NumeroDe(e), e.what());
        return false;
    }
    if (linhas < 2) return false;

    s.RetornoSelecao = "só mes";
    s.RetornoSelecao = seletor.EscolhePeriodo(s, true);
    if (s.RetornoSelecao.empty()) return false;
    const int origem = MesDaSelecao(s.RetornoSelecao);
    if (origem < 1) return false;

    if (tipo == kPrevistoPrevisto && origem == destino) {
        if (s.Mensagens) s.Mensagens->MostraMensagem(1109);
        return false;
    }
    const std::string textoTipo = tipo == kPrevistoSaldos ? "Saldos" : "Previsto";
    const std::string textoOrigem = TextoPeriodo(s, origem);
    const std::string textoDestino = TextoPeriodo(s, destino);
    if (s.Mensagens && s.Mensagens->MostraMensagem(1351, textoTipo, textoOrigem, textoDestino) == RespostaNao)
        return false;

    if (s.PonteiroAmpulheta) s.PonteiroAmpulheta();
    const std::string texto = s.Mensagens ? s.Mensagens->TextoMensagem(10941, textoTipo, textoDestino, textoOrigem)
                                          : MontaTextoMensagem(10941, textoTipo, textoDestino, textoOrigem);
    bool copiado = false;
    bool emTransacao = false;
    try {
        AbreProgresso(s, 0, texto);
        // Another station holding the company's write past the wait: told so, nothing written.
        if (ComecaEscrita(s, *s.Conexao) != 0) throw CopiaNaoIniciada{};
        emTransacao = true;
        const int colPlano = db::PosicaoMesPlano(destino, db::ColunaMes::Previsto);
        const int colCentro = db::PosicaoMesSaldoCentros(destino, db::ColunaMes::Previsto);
        plano.Index("Conta");
        long long i = 0;
        if (!plano.Vazia()) {
            for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
                ++i;
                AtualizaProgresso(s, std::floor(static_cast<double>(i) / static_cast<double>(linhas) * 100.0), texto);
                CarregaMesesConta(s, 0);
                const double figura = Figura(s, tipo, origem);
                const long codigo = static_cast<long>(plano.Campo(plano::Codigo).ComoLong());
                plano.Edit();
                plano.Define(colPlano, Valor(figura));
                plano.Update();
                // The centre rows by the primary key, whatever index an earlier lookup left set.
                if (LocalizaSaldoCentro(s, 1, codigo, "", true)) {
                    while (!centros.Eof() && centros.Campo(sc::Codigo).ComoLong() == codigo) {
                        ValoresCentro(s, 0);
                        const double fc = Figura(s, tipo, origem);
                        centros.Edit();
                        centros.Define(colCentro, Valor(fc));
                        centros.Update();
                        centros.MoveNext();
                    }
                }
            }
        }
        // Every budget of the month is rewritten, the synthetic accounts' too, from their own
        // figures: the year's sums are marked pending with the copy, or neither is written.
        GravaMarcaSomatoria(s, true);
        s.Conexao->CommitTrans();
        emTransacao = false;
        copiado = true;
        ProcessaEventos(s);
    } catch (const CopiaNaoIniciada&) {
        // told by the write's start
    } catch (const std::exception& e) {
        if (emTransacao) {
            try {
                s.Conexao->Rollback();
            } catch (const std::exception&) {
                // The engine already undid the transaction (a failed commit).
            }
        }
        if (s.Erros) s.Erros->RegistraErro(NumeroDe(e), e.what());
    }
    try {
        FechaProgresso(s);
    } catch (const std::exception&) {
    }
    if (s.PonteiroPadrao) s.PonteiroPadrao();
    return copiado;
}

}  // namespace ledra
