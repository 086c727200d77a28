#include "periodic/Reposicionamento.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Centavos.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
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
namespace L = db::campos::Lancamentos;
namespace CP = db::campos::CapaLote;
using db::Valor;
constexpr int kUltimoLoteExaminado = 900;
constexpr int kPrimeiroLoteLivre = 899;

// What an entry adds to its batch's debits less its credits, in cents: side "D" its value, "C"
// minus its value, "A" nothing (both sides); an entry marked for deletion nothing, as the batch
// totals count it.
long long DiferencaLancamento(const db::Tabela& t) {
    const db::Valor deletado = t.Campo(L::Deletado);
    if (deletado.Nulo() || deletado.ComoTexto() != "N") return 0;
    const std::string lado = t.Campo(L::DebCred).ComoTexto();
    const long long v = Centavos(t.Campo(L::Valor).ComoDouble());
    return lado == "D" ? v : lado == "C" ? -v : 0;
}

// The sizes of the new batches of an over-full batch whose entries, in the order of the move,
// add `diferencas` to the debits less the credits. Each new batch ends at the last entry, at most
// `limite` entries after its start, where its own debits equal its credits, so that a balanced
// batch is cut into balanced batches; where no such point lies within the limit, it ends after
// `limite` entries, as a cut by count would, and that new batch is open.
std::vector<long> CortesReposicao(const std::vector<long long>& diferencas, long limite) {
    std::vector<long> tamanhos;
    const size_t n = diferencas.size();
    size_t inicio = 0;
    while (inicio < n) {
        const size_t maximo = static_cast<size_t>(limite);
        if (n - inicio <= maximo) {
            tamanhos.push_back(static_cast<long>(n - inicio));
            break;
        }
        size_t corte = 0;
        long long saldo = 0;
        for (size_t i = inicio; i < inicio + maximo; ++i) {
            saldo += diferencas[i];
            if (saldo == 0) corte = i + 1;
        }
        if (corte == 0) corte = inicio + maximo;  // no balanced point within the limit: by count
        tamanhos.push_back(static_cast<long>(corte - inicio));
        inicio = corte;
    }
    return tamanhos;
}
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
                      // the batch's own month, which the search may find past the session's
                      : "Reposicionamento em " + Format(p.Mes, "00") + "/" + std::to_string(s.AnoAtual);
    // The entries in the order the move takes them, and where each new batch ends.
    std::vector<long long> diferencas;
    t.Index("MêsLoteDia");
    t.Seek("=", {Valor(p.Mes), Valor(p.Lote)});
    if (!t.NoMatch())
        for (; !t.Eof() && t.Campo(L::Mes).ComoLong() == p.Mes && t.Campo(L::Lote).ComoLong() == p.Lote; t.MoveNext())
            diferencas.push_back(DiferencaLancamento(t));
    const std::vector<long> tamanhos = CortesReposicao(diferencas, limite);
    const long linhas = static_cast<long>(tamanhos.size());
    for (long i = 1; i <= linhas; ++i) {
        LinhaReposicao l;
        std::string prefixo;
        texto::AcrescentaUtf8(prefixo, static_cast<char32_t>(64 + i));
        l.Descricao = texto::Esquerda(prefixo + ") " + p.Descricao, kTamanhoDescricaoCapa);
        l.Registros = tamanhos[static_cast<size_t>(i - 1)];
        p.Linhas.push_back(std::move(l));
    }
    if (!p.Linhas.empty() && p.Linhas.back().Registros < limite) p.Linhas.front().Lote = p.Lote;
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
    // Another station may have typed into a target batch since the first check, or closed the
    // month (the hold added the stored padlocks to the session's).
    bool alvosLivres = false;
    try {
        alvosLivres = !VerificaMesFechado(s, true, mes, false) && confereAlvos();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
    }
    if (!alvosLivres) {
        ReabreFonte(s);
        ProcessaEventos(s);
        return false;
    }
    bool ok = false;
    std::vector<int> abertos;
    bool porContagem = false, origemAberta = false;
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
            // The batch's own cover is brought to the entries that stay in it (its totals, its
            // control value the debits, its status by the closed rule), or removed when none stays.
            const TotaisLote restantes = SomaLote(s, mes, lote);
            const bool ficou = LocalizaLancamento(s, 3, 0, mes, 0, lote, true);
            capa.Index("PrimaryKey");
            capa.Seek("=", {Valor(mes), Valor(lote)});
            if (!capa.NoMatch()) {
                if (!ficou) {
                    capa.Delete();
                } else {
                    capa.Edit();
                    capa.Define(CP::Valor, Valor(restantes.Debito));
                    capa.Define(CP::TotalDebito, Valor(restantes.Debito));
                    capa.Define(CP::TotalCredito, Valor(restantes.Credito));
                    capa.Define(CP::Situacao, Valor(SituacaoLote(s, restantes, restantes.Debito)));
                    capa.Update();
                }
            }
            // The new batches whose debits and credits differ. One before the last was cut by
            // count, the batch having no balanced point within the limit there; the last one
            // alone, after cuts that all balanced, holds what the batch itself was open by.
            long long moveu = 0;
            for (size_t i = 0; i < lotes.size(); ++i) {
                const TotaisLote totais = SomaLote(s, mes, lotes[i]);
                const long long diferenca = Centavos(totais.Debito) - Centavos(totais.Credito);
                moveu += diferenca;
                if (diferenca == 0) continue;
                abertos.push_back(lotes[i]);
                if (i + 1 < lotes.size()) porContagem = true;
            }
            origemAberta = moveu != 0;
            tr.Confirma();
            ok = true;
        }
    } catch (const std::exception& e) {
        abertos.clear();
        apoio::Registra(s, apoio::NumeroErro(e), "");
    }
    ReabreFonte(s);
    if (s.PonteiroPadrao) s.PonteiroPadrao();
    ProcessaEventos(s);
    if (ok && !abertos.empty()) {
        std::string lista;
        for (const int alvo : abertos) lista += (lista.empty() ? "" : ", ") + Format(alvo, "000");
        const int mensagem = !porContagem ? kMensagemUltimoLoteAbertoReposicao
                             : origemAberta ? kMensagemLotesAbertosLoteAbertoReposicao
                                            : kMensagemLotesAbertosReposicao;
        apoio::Mostra(s, mensagem, Format(lote, "000"), lista);
    }
    return ok;
}

}  // namespace ledra
