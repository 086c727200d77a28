#include "periodic/Reposicionamento.h"

#include <cmath>
#include <set>

#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {
namespace L = db::campos::Lancamentos;
namespace CP = db::campos::CapaLote;
using db::Valor;
constexpr int kUltimoLoteExaminado = 900;
constexpr int kPrimeiroLoteLivre = 899;
}  // namespace

long LimiteReposicao(std::string_view texto) {
    const std::string digitos = TiraPontuacao(texto);
    const double v = NumeroInicial(TiraEspacos(digitos));
    return v > 1e9 ? 0 : static_cast<long>(v);
}

std::string FormataLimiteReposicao(std::string_view texto, const std::string& anterior) {
    const long n = LimiteReposicao(texto);
    if (n < kLimiteMinimoReposicao || n > kLimiteMaximoReposicao) return anterior;
    return Format(static_cast<double>(n), "#,##0");
}

std::optional<PropostaReposicao> ProcuraLoteExcedente(Sessao& s, long limite,
                                                      const std::function<void(int, int)>& examinando) {
    if (s.BancoConvertido) {
        apoio::Mostra(s, 204, "É necessário diagnosticar o Banco de Dados primeiro.");
        return std::nullopt;
    }
    // One walk of the journal in month, batch, day order counts every (month, batch) pair.
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("MêsLoteDia");
    int mes = 0, lote = -1;
    long conta = 0;
    std::optional<std::pair<int, int>> achado;
    long total = 0;
    long passos = 0;
    auto fecha = [&] {
        if (!achado && lote >= 0 && lote <= kUltimoLoteExaminado && mes >= 1 && mes <= 12 && conta > limite) {
            achado = std::pair{mes, lote};
            total = conta;
        }
    };
    if (!t.Vazia()) {
        for (t.MoveFirst(); !t.Eof() && !achado; t.MoveNext()) {
            const int m = static_cast<int>(t.Campo(L::Mes).ComoLong());
            const int b = static_cast<int>(t.Campo(L::Lote).ComoLong());
            if (m != mes || b != lote) {
                fecha();
                if (achado) break;
                mes = m, lote = b, conta = 0;
                if (examinando && m >= 1 && m <= 12 && b >= 0 && b <= kUltimoLoteExaminado) examinando(m, b);
            }
            ++conta;
            if (++passos % 2000 == 0) ProcessaEventos(s);
        }
        fecha();
    }
    if (!achado) {
        if (examinando) examinando(12, kUltimoLoteExaminado);
        return std::nullopt;
    }
    PropostaReposicao p;
    p.Mes = achado->first;
    p.Lote = achado->second;
    p.Total = total;
    if (examinando) examinando(p.Mes, p.Lote);
    p.Descricao = LocalizaCapaLote(s, 1, p.Mes, p.Lote, true)
                      ? s.Fonte.TabCapaLote->Campo(CP::Descricao).ComoTexto()
                      : "Reposicionamento em " + s.PeriodoAtual;
    const long grupos = total / limite, resto = total % limite;
    const long linhas = grupos + (resto > 0 ? 1 : 0);
    for (long i = 1; i <= linhas; ++i) {
        LinhaReposicao l;
        std::string prefixo;
        texto::AcrescentaUtf8(prefixo, static_cast<char32_t>(64 + i));
        l.Descricao = texto::Esquerda(prefixo + ") " + p.Descricao, kTamanhoDescricaoCapa);
        l.Registros = limite;
        p.Linhas.push_back(std::move(l));
    }
    if (resto > 0) {
        p.Linhas.back().Registros = resto;
        p.Linhas.front().Lote = p.Lote;
    }
    long k = linhas;
    for (int c = kPrimeiroLoteLivre; c >= 1 && k > 0; --c)
        if (!LeCapa(s, p.Mes, c)) p.Linhas[static_cast<size_t>(--k)].Lote = c;
    return p;
}

bool ReposicionaLancamentos(Sessao& s, int mes, int lote, const std::vector<LinhaDigitada>& linhas) {
    std::vector<int> lotes;
    // Every target: a free batch number, given once, without entries in the month.
    auto confereAlvos = [&] {
        lotes.clear();
        std::set<int> alvos;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const std::string texto = TiraEspacos(linhas[i].Lote);
            const double v = NumeroInicial(texto);
            if (texto.empty() || v < 0 || v > kMaiorLoteUsuario || v != std::floor(v)) {
                apoio::Mostra(s, 1375, texto);
                return false;
            }
            const int t = static_cast<int>(v);
            if (LeCapa(s, mes, t) || t == 0) {
                apoio::Mostra(s, 1376, Format(t, "000"));
                return false;
            }
            if (!alvos.insert(t).second) {
                apoio::Mostra(s, kMensagemLoteRepetido, Format(t, "000"));
                return false;
            }
            if (LocalizaLancamento(s, 3, 0, mes, 0, t, true)) {
                apoio::Mostra(s, kMensagemLoteComLancamentos, std::to_string(i + 1), Format(t, "000"));
                return false;
            }
            lotes.push_back(t);
        }
        return true;
    };
    try {
        // Every target is checked before anything is asked or written.
        if (!confereAlvos()) return false;
        if (VerificaMesFechado(s, true, mes, false)) return false;
        if (apoio::Mostra(s, 1474) != 6) return false;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
    // The company's writer lock for the whole run (refused at once: the window has no stop for a
    // wait), then the company held alone.
    const TravaEscrita trava = TomaTravaEscrita(s, nullptr, false);
    if (!trava) return false;
    if (!AbreFonteExclusiva(s)) return false;
    // Another station may have typed into a target batch since the first check.
    bool alvosLivres = false;
    try {
        alvosLivres = confereAlvos();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
    }
    if (!alvosLivres) {
        ReabreFonte(s);
        ProcessaEventos(s);
        return false;
    }
    bool ok = false;
    try {
        if (s.PonteiroAmpulheta) s.PonteiroAmpulheta();
        ProcessaEventos(s);
        db::Transacao tr(*s.Conexao);
        // The entries of the batch in their order before the move.
        std::vector<long long> marcadores;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsLoteDia");
        t.Seek("=", {Valor(mes), Valor(lote)});
        if (!t.NoMatch())
            for (; !t.Eof() && t.Campo(L::Mes).ComoLong() == mes && t.Campo(L::Lote).ComoLong() == lote; t.MoveNext())
                marcadores.push_back(t.Bookmark());
        if (marcadores.empty()) {
            apoio::Mostra(s, 16);
        } else {
            size_t proximo = 0;
            db::Tabela& capa = *s.Fonte.TabCapaLote;
            for (size_t i = 0; i < linhas.size(); ++i) {
                const int alvo = lotes[i];
                for (long movidos = 0; movidos < linhas[i].Registros && proximo < marcadores.size(); ++movidos) {
                    t.IrPara(marcadores[proximo++]);
                    t.Edit();
                    t.Define(L::Lote, Valor(alvo));
                    t.Update();
                }
                capa.AddNew();
                capa.Define(CP::Mes, Valor(mes));
                capa.Define(CP::Lote, Valor(alvo));
                capa.Define(CP::Descricao, Valor(texto::Esquerda(linhas[i].Descricao, kTamanhoDescricaoCapa)));
                capa.Define(CP::Dia, Valor(1));
                capa.Define(CP::Valor, Valor(0.0));
                capa.Define(CP::TotalDebito, Valor(0.0));
                capa.Define(CP::TotalCredito, Valor(0.0));
                capa.Define(CP::Situacao, Valor("A"));
                capa.Define(CP::Deletado, Valor("N"));
                capa.Define(CP::Partida, Valor("M"));
                capa.Update();
                ProcessaEventos(s);
            }
            tr.Confirma();
            ok = true;
        }
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
    }
    ReabreFonte(s);
    if (s.PonteiroPadrao) s.PonteiroPadrao();
    ProcessaEventos(s);
    return ok;
}

}  // namespace ledra
