/*
 * Proposes, checks and writes a new account of the chart. FormaNovaConta builds a proposal from
 * the last record, SaiReduzido and SaiConta treat the two boxes when they are left, and
 * InsereConta puts the number through SaiConta once more before judging and writing it, so the
 * type and the group of the reduced code follow the number. The group's mask, read from TabFontes,
 * decides how long a full number is. The lookups work on the session's own open tables and move
 * their index and current record, so a caller must not count on its position there afterwards.
 */
#include "chart/InsercaoConta.h"

#include "chart/EditorPlano.h"

#include <exception>

#include "core/Contas.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace plano = db::campos::Plano;

using db::Valor;

// Throws for a closed chart instead of answering null: FormaNovaConta turns that into an empty
// proposal, InsereConta into a reported failure.
db::Tabela& Plano(Sessao& s) {
    if (!s.Fonte.TabPlano || !s.Fonte.TabPlano->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, "Plano");
    return *s.Fonte.TabPlano;
}

bool DigitoGrupo(std::string_view t) { return !t.empty() && t[0] >= '1' && t[0] <= '9'; }

// Pads on the left and never cuts: 10 in 4 digits gives 0010, and a number already longer than
// `digitos` comes back whole.
std::string Zeros(long long valor, size_t digitos) {
    std::string r = std::to_string(valor);
    if (r.size() < digitos) r.insert(0, digitos - r.size(), '0');
    return r;
}

// Used while another failure is being handled, so an error of the cancelling itself is swallowed
// and the first one still reaches the reporter.
void Cancela(db::Tabela& t) {
    try {
        if (t.EditMode() != 0) t.CancelUpdate();
    } catch (const std::exception&) {
    }
}

}  // namespace

std::string MascaraDoGrupo(Sessao& sessao, char grupo) {
    if (grupo < '1' || grupo > '9' || !sessao.TabFontes || !sessao.TabFontes->Aberta()) return {};
    db::Tabela& t = *sessao.TabFontes;
    // Leaves TabFontes on this index and on the record sought.
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(sessao.FonteAtual)});
    if (t.NoMatch()) return {};
    // The nine mask fields must stay consecutive and in group order, since the field is found by
    // offset: group "3" reads Mascara1 + 2.
    return TiraEspacos(t.Campo(db::campos::Fontes::Mascara1 + (grupo - '1')).ComoTexto());
}

bool AnaliticaPeloComprimento(Sessao& sessao, std::string_view conta) {
    if (conta.empty()) return false;
    const std::string m = MascaraDoGrupo(sessao, conta[0]);
    // The separators count on both sides: 1.1.01.0001 has 11 characters, as has "#.#.##.####". A
    // group without a mask answers no, so its accounts are never taken as analytic here.
    return !m.empty() && texto::Comprimento(conta) == texto::Comprimento(m);
}

PropostaConta FormaNovaConta(Sessao& sessao) {
    PropostaConta p;
    try {
        db::Tabela& t = Plano(sessao);
        t.Index("PrimaryKey");
        if (t.Vazia()) return {};
        t.MoveLast();
        std::string c = TiraEspacos(t.Campo(plano::Conta).ComoTexto());
        const std::string natureza = t.Campo(plano::Natureza).ComoTexto();
        const std::string reduzido = t.Campo(plano::Reduzido).ComoTexto();
        if (c.empty()) return {};
        // Cuts a main group stored with its separator, "1.", to "1". Uncut, the child under
        // "#.#.##.####" would come out as 1..1 instead of 1.1.
        if (c.size() == 2) c.resize(1);
        const std::string m = MascaraDoGrupo(sessao, c[0]);
        std::string proposta;
        if (c.size() < m.size()) {
            // The first child: the next segment of the mask after the number and one separator.
            const std::string parte = m.substr(c.size() + 1);
            const auto ponto = parte.find('.');
            // The width of the new segment is what the mask holds up to its next point: for 1.1
            // under "#.#.##.####" the rest is "##.####", so n is 2 and the proposal 1.1.01.
            const size_t n = ponto == std::string::npos ? TiraEspacos(parte).size() : ponto;
            proposta = c + "." + Zeros(1, n);
        } else {
            // The next sibling.
            const auto ponto = c.rfind('.');
            const std::string prefixo = ponto == std::string::npos ? std::string() : c.substr(0, ponto + 1);
            const std::string seg = ponto == std::string::npos ? c : c.substr(ponto + 1);
            // A segment of nines would grow by a digit and no longer fit its mask, and one with
            // other characters cannot be counted up. The number is then proposed unchanged for the
            // person to correct; left as it is, InsereConta meets it as already used.
            if (seg.empty() || seg.find_first_not_of('9') == std::string::npos ||
                seg.find_first_not_of("0123456789") != std::string::npos) {
                proposta = c;
            } else {
                // Padding to the old width keeps the length, and with it the type: 1.1.01.0009
                // gives 1.1.01.0010.
                proposta = prefixo + Zeros(std::stoll(seg) + 1, seg.size());
            }
        }
        p.reduzido = ProximoReduzido(sessao, reduzido, 0, false);
        p.conta = proposta;
        p.analitica = proposta.size() == m.size();
        p.debito = natureza == "D";
        return p;
    } catch (const db::LeituraRecusada&) {
        throw;  // kept out by another station's save: told by the caller, no empty proposal shown
    } catch (const std::exception&) {
        return {};
    }
}

std::string SaiReduzido(std::string_view texto, std::string_view guardado) {
    const std::string t = texto::Maiusculas(texto);
    if (!DigitoGrupo(t)) return std::string(guardado);
    // The comparison with `guardado` lets a short code that was already stored pass through the
    // box untouched; only a newly typed one is filled up.
    if (t != guardado && texto::Comprimento(t) < 5) return texto::Esquerda(t + "0000", 5);
    return t;
}

SaidaConta SaiConta(Sessao& sessao, std::string_view texto, std::string_view reduzido, std::string_view guardado) {
    SaidaConta r;
    r.reduzido = std::string(reduzido);
    if (!DigitoGrupo(texto)) {
        r.conta = std::string(guardado);
        return r;
    }
    r.aceita = true;
    r.conta = MascaraConta(sessao, texto);
    const char grupo = texto[0];
    // A code already of the number's group is kept as given. Otherwise, for a number of group 2,
    // the group's root code 20000 is tried first, and ProximoReduzido is asked only when an
    // account already holds it.
    if (reduzido.empty() || reduzido[0] != grupo) {
        std::string novo = std::string(1, grupo) + "0000";
        if (LocalizaConta(sessao, Valor(novo), 2, true)) novo = ProximoReduzido(sessao, novo, 0, false);
        r.reduzido = novo;
    }
    // Judged on the number as laid out, not as typed: a text without its separators would be
    // shorter than the mask and pass for synthetic.
    r.analitica = AnaliticaPeloComprimento(sessao, r.conta);
    return r;
}

long InsereConta(Sessao& sessao, PropostaConta& p, long linhasGrade) {
    if (linhasGrade >= 16300) {
        apoio::Mostra(sessao, 203, "16.300");
        return 0;
    }
    try {
        db::Tabela& t = Plano(sessao);
        // The number box is treated once more, as when the person leaves it.
        const std::string guardado = p.conta;
        const SaidaConta saida = SaiConta(sessao, p.conta, p.reduzido, guardado);
        if (!saida.aceita || saida.conta.empty()) {
            apoio::Mostra(sessao, kMsgContaSemGrupo, p.conta);
            return 0;
        }
        // From here on `p` holds the treated values even if a later check refuses the account;
        // only the description waits for the write to succeed.
        p.conta = saida.conta;
        p.reduzido = texto::Maiusculas(saida.reduzido);
        p.analitica = saida.analitica;
        // The reduced code's own rules, as when it is typed in the editor.
        if (texto::Esquerda(p.reduzido, 1) != texto::Esquerda(p.conta, 1)) {
            apoio::Mostra(sessao, 1702);
            return 0;
        }
        if (texto::Comprimento(p.reduzido) != 5) {
            apoio::Mostra(sessao, 85);
            return 0;
        }
        // The second argument's meaning follows the third: 2 looks for a reduced code, 1 for an
        // account number and 3 for an internal code.
        if (LocalizaConta(sessao, Valor(p.reduzido), 2, true)) {
            apoio::Mostra(sessao, 1081);
            return 0;
        }
        if (LocalizaConta(sessao, Valor(p.conta), 1, true)) {
            apoio::Mostra(sessao, 1082);
            return 0;
        }

        // The codes judged again, and the next internal code taken, inside the write's
        // transaction: another station may have inserted an account with the same reduced code or
        // number (the indexes let two accounts share them) while this write waited for the company.
        // A refusal is shown once the transaction is undone.
        if (!sessao.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Plano");
        // Carries the refusal out of the transaction's block, which is left without Confirma in
        // that case.
        int recusa = 0;
        long codigo = 1;
        std::string descricao;
        {
            db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
            if (LocalizaConta(sessao, Valor(p.reduzido), 2, true)) recusa = 1081;
            else if (LocalizaConta(sessao, Valor(p.conta), 1, true)) recusa = 1082;
            if (!recusa) {
                t.Index("PrimaryKey");
                // An empty chart keeps the initial `codigo` of 1.
                if (!t.Vazia()) {
                    t.MoveLast();
                    codigo = static_cast<long>(t.Campo(plano::Codigo).ComoLong()) + 1;
                }
                int tamanho = db::CatalogoTabelas(db::CAT_PLANO)->campos[plano::Descricao].tamanho;
                if (tamanho <= 0) tamanho = 255;
                const std::string aparado = TiraEspacos(p.descricao);
                // The stored description is indented by one blank per point of the number, so
                // 1.1.01 gets two. The blanks count towards the field's size and a long text loses
                // its end; an empty description gets no blanks.
                descricao = aparado.empty()
                                ? std::string()
                                : texto::Esquerda(
                                      std::string(static_cast<size_t>(ContaCaracter(p.conta, ".")), ' ') + aparado,
                                      tamanho);
                const std::string tipo = p.analitica ? "A" : "S";

                t.AddNew();
                // Fields without a case of their own are filled by position: zero up to
                // NaturezaSped, empty text after it. A field added to the table must respect that
                // border or get its own case.
                for (int i = plano::Codigo; i < t.Campos(); ++i) {
                    switch (i) {
                        case plano::Codigo: t.Define(i, Valor(codigo)); break;
                        case plano::Reduzido: t.Define(i, Valor(p.reduzido)); break;
                        case plano::Conta: t.Define(i, Valor(p.conta)); break;
                        case plano::Descricao: t.Define(i, Valor(descricao)); break;
                        case plano::Tipo: t.Define(i, Valor(tipo)); break;
                        case plano::Natureza: t.Define(i, Valor(p.debito ? "D" : "C")); break;
                        case plano::FlagCentro: t.Define(i, Valor("N")); break;
                        // Depends on both the number and the type, so it is formed only now that
                        // neither changes any more.
                        case plano::ContaPai: t.Define(i, Valor(ChaveOrdemConta(p.conta, tipo))); break;
                        case plano::Selecionado: t.Define(i, Valor("N")); break;
                        case plano::Deletado: t.Define(i, Valor("N")); break;
                        default:
                            if (i <= plano::NaturezaSped) t.Define(i, Valor(0.0));
                            else t.Define(i, Valor(""));
                    }
                }
                t.Update();
                transacao.Confirma();
            }
        }
        if (recusa) {
            apoio::Mostra(sessao, recusa);
            return 0;
        }
        p.descricao = descricao;
        sessao.RetornoSelecao = p.conta;
        // The new record by its own code, not the last one of the table: another station may
        // have inserted meanwhile.
        LocalizaConta(sessao, Valor(codigo), 3, true);
        return codigo;
    } catch (const std::exception& e) {
        // The transaction's block has already been left here. Without the cancelling, a failure
        // between AddNew and Update would leave the shared table with an unfinished record.
        if (sessao.Fonte.TabPlano) Cancela(*sessao.Fonte.TabPlano);
        RelataFalhaEscrita(sessao, e);
        return 0;
    }
}

}  // namespace ledra
