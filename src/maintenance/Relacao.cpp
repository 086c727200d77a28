/*
 * Relates the chosen centres to the chosen accounts and commits them all together or not at all.
 * Executa has ValidaSelecao put the choice into the session's ParametrosRelatorio, then runs
 * RelacionaCentros with the company held alone; there the selection routines, given only the
 * session, produce the two lists. CentrosTemporarios carries the centre list from one run to a
 * later one that uses option 4. The counts and the session's pending flag lie outside the
 * transaction, so each failure path puts them back by hand.
 */
#include "maintenance/Relacao.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/CentrosConta.h"
#include "core/Direitos.h"
#include "core/MesFechado.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"

namespace ledra {

using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgNadaAlterado = 5256;

// A refusal inside the run: its message after the rollback.
struct Recusa {
    int mensagem;
};

// Cuts or pads to exactly six characters, so that codes compare as text at equal width: "12"
// becomes "12" and four blanks. An empty field becomes six blanks, which is why the checks trim
// before asking whether it is empty.
std::string Seis(const std::string& t) {
    std::string r = t.substr(0, 6);
    r.resize(6, ' ');
    return r;
}

// With the error code the check does not throw: a path that cannot be examined counts as missing,
// as does a folder.
bool Existe(const std::string& caminho) {
    std::error_code erro;
    return !caminho.empty() && std::filesystem::is_regular_file(caminho, erro);
}

}  // namespace

Relacao::Relacao(Sessao& sessao) : s_(sessao) {}

bool Relacao::PodeExecutar() const { return AcessoOpcao(s_, kComandoRelacao) == AcessoTotal; }

// One closed month in the year is enough to refuse, and it is reported ahead of missing rights.
int Relacao::Impedimento() const {
    for (int m = 1; m <= 12; ++m)
        if (s_.MesesFechados[static_cast<size_t>(m)]) return 1463;
    return PodeExecutar() ? 0 : 80;
}

int Relacao::MostraImpedimento() {
    const int impedimento = Impedimento();
    if (impedimento == 1463) MostraMensagemMesesFechadosAno(s_);
    else if (impedimento != 0) apoio::Mostra(s_, impedimento);
    return impedimento;
}

// Centres are judged first, and the account fields are written only when they pass. The session's
// parameters are filled as the checks go, so a refused choice has already replaced some of them.
bool Relacao::ValidaSelecao(const EscolhaRelacao& e) {
    ParametrosRelatorio& p = s_.ParametrosRelatorio;
    int mensagem = 0;
    std::string texto;
    p.CentroExtra.clear();
    p.CentroInicial = Seis(e.CentroDe);
    p.CentroFinal = Seis(e.CentroAte);
    p.ListaCentros = e.ListaCentros;
    p.SelecaoCentros = e.OpcaoCentros;
    if (e.OpcaoCentros == 2 && !Existe(p.ListaCentros)) {
        mensagem = 24;
        texto = p.ListaCentros;
    } else if (e.OpcaoCentros == 3 && (TiraEspacos(p.CentroInicial).empty() || TiraEspacos(p.CentroFinal).empty())) {
        mensagem = 1303;
    } else if (e.OpcaoCentros == 3 && p.CentroInicial > p.CentroFinal) {
        mensagem = 1231;
    } else if (e.OpcaoCentros == 4 && (CentrosTemporarios.empty() || TiraEspacos(CentrosTemporarios.front()).empty())) {
        // Option 4 reuses the list in CentrosTemporarios; a blank first item counts as no list.
        mensagem = 1129;
    }
    if (!mensagem) {
        p.ContaInicial = e.ContaDe;
        p.ContaFinal = e.ContaAte;
        p.ListaContas = TiraEspacos(e.ListaContas);
        p.SelecaoContas = e.OpcaoContas;
        // Resets the nine ranges to 1 to 9, so that bounds left in the session by another
        // selection do not narrow this one.
        for (int g = 1; g <= 9; ++g) {
            p.GrauInicial[static_cast<size_t>(g)] = 1;
            p.GrauFinal[static_cast<size_t>(g)] = 9;
        }
        if (e.OpcaoContas == 2 && !Existe(p.ListaContas)) {
            mensagem = 24;
            texto = p.ListaContas;
        } else if (e.OpcaoContas == 3 && (TiraEspacos(e.ContaDe).empty() || TiraEspacos(e.ContaAte).empty())) {
            mensagem = 1304;
        } else if (e.OpcaoContas == 3 && e.ContaDe > e.ContaAte) {
            mensagem = 1174;
        } else if (e.OpcaoContas == 5) {
            // All nine marks are rewritten, clearing old ones, and at least one must be set.
            bool algum = false;
            for (int g = 1; g <= 9; ++g) {
                p.GrupoMarcado[static_cast<size_t>(g)] = e.Grupos[static_cast<size_t>(g)] ? 1 : 0;
                algum = algum || e.Grupos[static_cast<size_t>(g)];
            }
            if (!algum) mensagem = 2069;
        }
    }
    if (mensagem) apoio::Mostra(s_, mensagem, texto);
    return mensagem == 0;
}

ResultadoManutencao Relacao::Executa(const EscolhaRelacao& e) {
    // Refuses without a message; MostraImpedimento is what tells the person the reason.
    if (emExecucao_ || Impedimento() != 0) return ResultadoManutencao::Recusado;
    if (!ValidaSelecao(e)) return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 2318) != RespostaSim) return ResultadoManutencao::Recusado;
    // If the recheck finds a closed month, MostraImpedimento returns 1463, the body answers false
    // and the run ends as Falhou, not Recusado.
    return ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas, [&] {
        // A month closed by another station while the question was open (the hold added the
        // stored padlocks to the session's).
        if (Impedimento() == 1463) return MostraImpedimento() == 0;
        return RelacionaCentros(e.OpcaoCentros);
    });
}

bool Relacao::RelacionaCentros(int opcaoCentros) {
    ContasProcessadas = CentrosRelacionados = 0;
    // The balance viewer's insertion marks the sums pending as it goes: a run that writes nothing
    // leaves the flag as it found it.
    const bool pendente = s_.SomatoriaPendente;
    try {
        std::vector<std::string> centros;
        if (opcaoCentros == 4) {
            centros = CentrosTemporarios;
        } else {
            if (SelecionaCentrosRelatorio(s_, centros) < 1) throw Recusa{1711};
            // Kept before the codes are cut below, so a later option 4 starts from the full texts.
            CentrosTemporarios = centros;
        }
        for (std::string& c : centros) c = c.substr(0, 6);
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s_, contas) < 1) throw Recusa{2069};
        // Opened after both selections, so an empty one is refused before any transaction exists.
        // Leaving the block without Confirma undoes every insertion.
        db::Transacao t(*s_.Conexao);
        db::Tabela& p = *s_.Fonte.TabPlano;
        for (long codigo : contas.Codigos) {
            // The lookup also places TabPlano on the account whose fields are tested next; an
            // account no longer found is skipped.
            if (!LocalizaConta(s_, Valor(codigo), 3, true)) continue;
            if (p.Campo(C::Plano::Tipo).ComoTexto() != "A" || p.Campo(C::Plano::Deletado).ComoTexto() != "N") continue;
            // An account without centres gets them only while no entry of the year uses it.
            if (p.Campo(C::Plano::FlagCentro).ComoTexto() == "N" &&
                (LocalizaLancamentoConta(s_, 1, codigo, 0, 0, true) || LocalizaLancamentoConta(s_, 2, codigo, 0, 0, true)))
                continue;
            if (MostraExecucao) MostraExecucao(p.Campo(C::Plano::Conta).ComoTexto(), "");
            const visor::ResultadoCentros r = visor::InsereCentrosConta(s_, codigo, centros);
            if (r.Falhou) throw Recusa{kMsgNadaAlterado};  // the error has been reported
            // Only accounts that gained a centre are counted: three accounts gaining 2, 0 and 4
            // give 2 accounts and 6 relations.
            if (r.Incluidas > 0) {
                ++ContasProcessadas;
                CentrosRelacionados += r.Incluidas;
            }
        }
        if (CentrosRelacionados == 0) throw Recusa{1712};
        t.Confirma();
    } catch (const Recusa& r) {
        // The transaction has already been undone when this runs, as `t` went out of scope with
        // the try block.
        ContasProcessadas = CentrosRelacionados = 0;
        s_.SomatoriaPendente = pendente;
        apoio::Mostra(s_, r.mensagem);
        return false;
    } catch (const std::exception& e) {
        ContasProcessadas = CentrosRelacionados = 0;
        s_.SomatoriaPendente = pendente;
        apoio::Registra(s_, apoio::NumeroErro(e));
        apoio::Mostra(s_, kMsgNadaAlterado);
        return false;
    }
    // Set only after the commit, since the new relations leave the sums to be redone.
    s_.SomatoriaPendente = true;
    if (MostraTotais) MostraTotais(ContasProcessadas, CentrosRelacionados);
    // both counts stand in the message itself: the window closes as soon as it is answered
    apoio::Mostra(s_, 1710, Format(static_cast<double>(ContasProcessadas), "#,##0"),
                  Format(static_cast<double>(CentrosRelacionados), "#,##0"));
    return true;
}

}  // namespace ledra
