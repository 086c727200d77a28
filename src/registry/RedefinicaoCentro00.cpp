/*
 * Walks a fixed list of entry numbers, stopping at those with a side split solely to "00.000", and
 * rewrites such a side's centre. Proximo finds the next entry and fills classificacao_ and atual_;
 * Grava acts on exactly that state, so it belongs after a Proximo that returned more than 0. The
 * table objects are shared through the session and their position moves with every lookup, which
 * is why the methods set the index and seek again instead of relying on an earlier position.
 */
#include "registry/RedefinicaoCentro00.h"

#include "core/Contabiliza.h"
#include "core/Direitos.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

#include <cctype>
#include <cstdio>

namespace ledra {

namespace {

namespace clan = db::campos::CentrosLan;
namespace lan = db::campos::Lancamentos;
namespace plano = db::campos::Plano;

constexpr const char* kCatchAll = "00.000";
constexpr int kComandoMes = 40;

// Reads leading digits and stops at the first other character; empty text gives 0. The check after
// each digit ends the loop once six digits are in, so a long text cannot overflow: "1234567" gives
// 123456.
long NumeroInicial(std::string_view t) {
    long n = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
        if (n > 99999) break;
    }
    return n;
}

}  // namespace

int ClassificaLadosCentro00(Sessao& s, long registro) {
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.Index("PrimaryKey");
    // The key starts with the entry number, so seeking with the number alone lands on the entry's
    // first split row, and the loop ends when the number changes.
    c.Seek(">=", {db::Valor(registro)});
    int linhas[2] = {0, 0};
    bool catchAll[2] = {false, false};
    for (; !c.NoMatch() && !c.Eof() && c.Campo(clan::Lancamento).ComoLong() == registro; c.MoveNext()) {
        const int lado = c.Campo(clan::Lado).ComoTexto() == "D" ? 0 : 1;
        ++linhas[lado];
        if (c.Campo(clan::Centro).ComoTexto() == kCatchAll) catchAll[lado] = true;
    }
    // Bit 1 is the debit side and bit 2 the credit side, the same bits Grava tests. One "00.000"
    // row on each side gives 3; a debit split between "00.000" and "01.001" has two rows and adds
    // nothing, even though the catch-all is among them.
    return (linhas[0] == 1 && catchAll[0] ? 1 : 0) + (linhas[1] == 1 && catchAll[1] ? 2 : 0);
}

std::string NormalizaCentro00(std::string_view digitado) {
    const std::string t = TiraPontuacao(digitado);
    // The first two characters are always the group, and a short number is filled with zeros on
    // the left: "0112" becomes group 1 and number 12, so "01.012".
    const long grupo = NumeroInicial(std::string_view(t).substr(0, std::min<size_t>(2, t.size())));
    const long numero = t.size() > 2 ? NumeroInicial(std::string_view(t).substr(2)) : 0;
    char b[32];
    std::snprintf(b, sizeof b, "%02ld.%03ld", grupo, numero);
    return b;
}

RedefinicaoCentro00::RedefinicaoCentro00(Sessao& sessao, std::vector<long> registros)
    : s_(sessao), registros_(std::move(registros)) {}

bool RedefinicaoCentro00::PodeAbrir() {
    // Only the value 1 counts as enough; any other access level stops here, before the months are
    // looked at.
    if (AcessoOpcao(s_, kComandoMes) != 1) return false;
    if (VerificaMesFechado(s_, true, s_.MesAtual, false)) return false;
    return !VerificaMesFechado(s_, false, s_.MesAtual, false);
}

int RedefinicaoCentro00::Proximo(const std::function<void(size_t, size_t)>& progresso) {
    // Cleared first so that a scan that finds nothing leaves no side active. atual_ and indice_
    // still describe the last entry shown.
    classificacao_ = 0;
    if (registros_.empty()) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(204, "Não existe lançamentos no mês.");
        return 0;
    }
    db::Tabela& l = *s_.Fonte.TabLancamentos;
    for (; proxima_ < registros_.size(); ++proxima_) {
        if (progresso) progresso(proxima_, registros_.size());
        const long registro = registros_[proxima_];
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(registro)});
        // The list was made earlier, so an entry that no longer exists is skipped.
        if (l.NoMatch()) continue;
        const int c = ClassificaLadosCentro00(s_, registro);
        if (c > 0) {
            // The return below bypasses the loop's own increment, so proxima_ is advanced here. A
            // hit at position 2 leaves indice_ at 2 and proxima_ at 3; the next call goes on from
            // there, whether or not this entry was saved.
            indice_ = proxima_++;
            classificacao_ = c;
            CarregaAtual(registro);
            return c;
        }
    }
    return 0;
}

void RedefinicaoCentro00::CarregaAtual(long registro) {
    db::Tabela& l = *s_.Fonte.TabLancamentos;
    l.Index("PrimaryKey");
    l.Seek("=", {db::Valor(registro)});
    // Emptied before filling, so a side without an account, or whose account is not in the chart,
    // cannot show texts of the previous entry.
    atual_ = {};
    atual_.registro = registro;
    atual_.lote = static_cast<int>(l.Campo("Lote").ComoLong());
    atual_.dia = static_cast<int>(l.Campo("Dia").ComoLong());
    atual_.documento = l.Campo("Documento").ComoTexto();
    atual_.valor = l.Campo("Valor").ComoDouble();
    const long contas[2] = {l.Campo(lan::Debite).ComoLong(), l.Campo(lan::Credite).ComoLong()};
    const std::string hist[2][2] = {{l.Campo(lan::HstDebi1).ComoTexto(), l.Campo(lan::HstDebi2).ComoTexto()},
                                    {l.Campo(lan::HstCred1).ComoTexto(), l.Campo(lan::HstCred2).ComoTexto()}};
    // This variable hides the namespace alias of the same name, yet plano::Conta below still
    // compiles: a name before "::" is looked up only among namespaces and types.
    db::Tabela& plano = *s_.Fonte.TabPlano;
    plano.Index("PrimaryKey");
    for (int i = 0; i < 2; ++i) {
        LadoRedefinicao& lado = atual_.lados[static_cast<size_t>(i)];
        lado.conta = contas[i];
        // A side with no account keeps its histories blank as well; an account missing from the
        // chart, further down, loses only its number and descriptions.
        if (contas[i] <= 0) continue;
        lado.historico1 = hist[i][0];
        lado.historico2 = hist[i][1];
        plano.Seek("=", {db::Valor(contas[i])});
        if (plano.NoMatch()) continue;
        lado.reduzido = plano.Campo(plano::Reduzido).ComoTexto();
        lado.numero = plano.Campo(plano::Conta).ComoTexto();
        lado.descricao = TiraEspacos(plano.Campo(plano::Descricao).ComoTexto());
    }
}

RedefinicaoCentro00::Resultado RedefinicaoCentro00::Grava(const std::array<std::string, 2>& centros) {
    const bool ativo[2] = {(classificacao_ & 1) != 0, (classificacao_ & 2) != 0};
    static const char* kLados[2] = {"DEBITE", "CREDITE"};
    // The debit side is asked about first, and the first answer other than Yes ends the save.
    // Without a message service nothing is asked and the save goes on.
    for (int i = 0; i < 2; ++i)
        if (ativo[i] && centros[static_cast<size_t>(i)] == kCatchAll && s_.Mensagens &&
            s_.Mensagens->MostraMensagem(1363, kLados[i]) != RespostaSim)
            return i == 0 ? Resultado::Recusado1 : Resultado::Recusado2;
    db::Tabela& saldos = *s_.Fonte.TabSaldosCentro;
    // The first active side whose account has no balance row for its centre (-1: none).
    auto semSaldo = [&] {
        for (int i = 0; i < 2; ++i) {
            if (!ativo[i]) continue;
            const LadoRedefinicao& lado = atual_.lados[static_cast<size_t>(i)];
            saldos.Index("PrimaryKey");
            // A side deliberately left on "00.000" is checked too: its account needs a balance row
            // for that centre like any other.
            saldos.Seek("=", {db::Valor(lado.conta), db::Valor(centros[static_cast<size_t>(i)])});
            if (saldos.NoMatch()) return i;
        }
        return -1;
    };
    auto recusaSemSaldo = [&](int i) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1338, kLados[i], atual_.lados[static_cast<size_t>(i)].numero);
        return i == 0 ? Resultado::Recusado1 : Resultado::Recusado2;
    };
    // Checked before the transaction so that the ordinary refusal never has to take the write.
    if (const int i = semSaldo(); i >= 0) return recusaSemSaldo(i);
    db::Conexao& con = *s_.Conexao;
    db::Tabela& l = *s_.Fonte.TabLancamentos;
    db::Tabela& c = *s_.Fonte.TabCentrosLancamento;
    try {
        // Another station holding the company's write past the wait: told so, nothing written,
        // the dialog as it was.
        if (ComecaEscrita(s_, con) != 0) return Resultado::Falhou;
        // This inner block begins only after the write was obtained, so its handler can always
        // roll back. The outer handlers then report the failure with the transaction already
        // undone.
        try {
            // The dialog judged the month when it opened; another station may have closed it (or
            // a later one) while it was open, or while this transaction waited for its write.
            if (const int recusa = MesFechadoNaEscrita(s_, false, s_.MesAtual)) {
                con.Rollback();
                MostraMensagemMesFechado(s_, recusa, s_.MesAtual);
                return Resultado::MesFechado;
            }
            // So are the centres' balance rows: another station may have deleted one since the
            // check above, or while this transaction waited.
            if (const int i = semSaldo(); i >= 0) {
                con.Rollback();
                return recusaSemSaldo(i);
            }
            // Looked up again by its number: nothing else decides which entry is written.
            l.Index("PrimaryKey");
            l.Seek("=", {db::Valor(atual_.registro)});
            if (l.NoMatch()) throw db::ErroBanco(db::ERRO_SEM_REGISTRO, "Lançamento não encontrado.");
            // Kept in a variable because the unposting comes next: the decision to post again must
            // rest on how the entry stood before it.
            const bool contabilizado = l.Campo("Contabilizado").ComoTexto() == "S";
            // The posting unit tells nothing while the transaction is open: its failure is shown
            // once the transaction is undone (a box up meanwhile would keep every other
            // station's write waiting).
            FalhaSaldos falha;
            // Must come before the split rows change: the amount has to leave the balance of the
            // centre it was posted to. With the order reversed, an entry of 100.00 going to
            // "01.001" would be taken from "01.001" and stay in "00.000".
            if (contabilizado && !ContabilizaLancamento(s_, false, ModoSaldos::Silencioso, &falha)) throw falha;
            for (int i = 0; i < 2; ++i) {
                if (!ativo[i]) continue;
                c.Index("PrimaryKey");
                c.Seek("=", {db::Valor(atual_.registro), db::Valor(i == 0 ? "D" : "C"), db::Valor(kCatchAll)});
                // A side whose "00.000" row is gone by now, or that the person chose to leave
                // there, is passed over; the other side is still handled.
                if (c.NoMatch() || centros[static_cast<size_t>(i)] == kCatchAll) continue;
                c.Edit();
                c.Define(clan::Centro, db::Valor(centros[static_cast<size_t>(i)]));
                c.Update();
            }
            if (contabilizado) {
                l.Index("PrimaryKey");
                // The posting call is given no entry number, so the journal is put back on this
                // entry before it runs again.
                l.Seek("=", {db::Valor(atual_.registro)});
                if (!ContabilizaLancamento(s_, true, ModoSaldos::Silencioso, &falha)) throw falha;
            }
            con.CommitTrans();
        } catch (...) {
            try {
                // A pending edit is dropped before the rollback. A failure in doing so is
                // swallowed, so that the rollback still happens and the first error is the one
                // passed on.
                if (c.EditMode() != 0) c.CancelUpdate();
            } catch (...) {
            }
            con.Rollback();
            throw;
        }
    } catch (const FalhaSaldos& f) {
        // As the posting unit shows it when it may: its message (1390, 1391), or the error report.
        if (f.mensagem) {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(f.mensagem, f.texto1, f.texto2);
        } else if (s_.Erros) {
            // A failure that carries no number of its own is reported under the general one.
            s_.Erros->RegistraErro(f.numero ? f.numero : db::ERRO_GERAL, f.texto);
        }
        return Resultado::Falhou;
    } catch (const db::ErroBanco& e) {
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        return Resultado::Falhou;
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
        return Resultado::Falhou;
    }
    return Resultado::Gravado;
}

}  // namespace ledra
