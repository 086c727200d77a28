#include "chart/SomatoriaPendente.h"

#include <exception>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Empresa.h"
#include "data/SomatoriasAno.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

bool Aberta(const TabelaPtr& t) { return t && t->Aberta(); }

// Stores `pendente` as the open year's mark, with the company's Fontes flag, in a transaction of
// its own. No when the row cannot be written (the failure goes to the error reporter).
bool Grava(Sessao& sessao, bool pendente) {
    // Without the basic database (a chart opened on its own) there is no row to keep it in.
    if (!Aberta(sessao.TabFontes)) return false;
    try {
        // PosicionaFonte reloads the flag from the stored mark: keep the value being stored.
        PosicionaFonte(sessao);
        sessao.SomatoriaPendente = pendente;
        db::Tabela& t = *sessao.TabFontes;
        if (t.NoMatch() || t.Eof() || t.Bof()) return false;
        // The year's mark and the company's summary flag together.
        if (sessao.Conexao) {
            db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
            GravaMarcaSomatoria(sessao, pendente);
            transacao.Confirma();
        } else {
            GravaMarcaSomatoria(sessao, pendente);
        }
        return true;
    } catch (const std::exception& e) {
        if (sessao.TabFontes && sessao.TabFontes->EditMode() != 0) sessao.TabFontes->CancelUpdate();
        sessao.SomatoriaPendente = pendente;
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

}  // namespace

void MarcaSomatoriaPendente(Sessao& sessao) {
    sessao.SomatoriaPendente = true;
    Grava(sessao, true);
}


void ConcluiSomatoria(Sessao& sessao) {
    sessao.SomatoriaPendente = false;
    Grava(sessao, false);
}

bool GravaSomatoriaPendente(Sessao& sessao) {
    if (sessao.SomatoriaPendente) return Grava(sessao, true);
    // A clear flag may be a copy loaded before another station's change: it never clears the mark.
    if (!Aberta(sessao.TabFontes)) return false;
    try {
        sessao.SomatoriaPendente = SomatoriaPendenteAno(sessao, sessao.FonteAtual, sessao.AnoAtual, sessao.MoedaAtual);
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

bool SomatoriaPendenteGravada(Sessao& sessao) {
    if (!Aberta(sessao.TabSomatorias) && !Aberta(sessao.TabFontes)) return sessao.SomatoriaPendente;
    try {
        sessao.SomatoriaPendente = SomatoriaPendenteAno(sessao, sessao.FonteAtual, sessao.AnoAtual, sessao.MoedaAtual);
    } catch (const std::exception&) {
        // The mark as this session last knew it decides.
    }
    return sessao.SomatoriaPendente;
}

namespace {

// Writes `pendente` as the open year's mark in the caller's transaction (see the header).
void GravaNaTransacao(Sessao& sessao, bool pendente) {
    if (!sessao.TabFontes || !sessao.TabFontes->Aberta()) return;
    // PosicionaFonte reloads the flag from the stored mark and reports its own failures: keep the
    // session's value, and look at the row itself.
    const bool atual = sessao.SomatoriaPendente;
    PosicionaFonte(sessao);
    sessao.SomatoriaPendente = atual;
    db::Tabela& t = *sessao.TabFontes;
    if (t.NoMatch() || t.Eof() || t.Bof())
        throw db::ErroBanco(db::ERRO_GERAL, "Registro da empresa não encontrado para gravar a somatória pendente");
    GravaMarcaSomatoria(sessao, pendente);
}

}  // namespace

void GravaSomatoriaPendenteNaTransacao(Sessao& sessao) { GravaNaTransacao(sessao, true); }

void GravaSomatoriaConcluidaNaTransacao(Sessao& sessao) { GravaNaTransacao(sessao, false); }

void PerguntaSomatoriaAoFechar(Sessao& sessao, const std::function<void()>& executaSoma) {
    if (!sessao.SomatoriaPendente) return;
    if (apoio::Mostra(sessao, 1116) == RespostaSim && executaSoma) executaSoma();
    GravaSomatoriaPendente(sessao);
}

void AvisaFimSomatoria(Sessao& sessao) {
    if (sessao.Confirmado) apoio::Mostra(sessao, kMensagemSomatoriaConcluida);
}

}  // namespace ledra
