#include "chart/SomatoriaPendente.h"

#include <exception>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {
namespace fnt = db::campos::Fontes;
}

void MarcaSomatoriaPendente(Sessao& sessao) {
    sessao.SomatoriaPendente = true;
    GravaSomatoriaPendente(sessao);
}

void ConcluiSomatoria(Sessao& sessao) {
    sessao.SomatoriaPendente = false;
    GravaSomatoriaPendente(sessao);
}

bool GravaSomatoriaPendente(Sessao& sessao) {
    // PosicionaFonte reloads the flag from the row: keep the session's own value.
    const bool pendente = sessao.SomatoriaPendente;
    // Without the basic database (a chart opened on its own) there is no row to keep it in.
    if (!sessao.TabFontes || !sessao.TabFontes->Aberta()) return false;
    try {
        PosicionaFonte(sessao);
        sessao.SomatoriaPendente = pendente;
        db::Tabela& t = *sessao.TabFontes;
        if (t.NoMatch() || t.Eof() || t.Bof()) return false;
        const std::string valor = pendente ? "S" : "N";
        if (t.Campo(fnt::SomaPendente).ComoTexto() == valor) return true;
        t.Edit();
        t.Define(fnt::SomaPendente, db::Valor(valor));
        t.Update();
        return true;
    } catch (const std::exception& e) {
        if (sessao.TabFontes && sessao.TabFontes->EditMode() != 0) sessao.TabFontes->CancelUpdate();
        sessao.SomatoriaPendente = pendente;
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

void GravaSomatoriaPendenteNaTransacao(Sessao& sessao) {
    if (!sessao.TabFontes || !sessao.TabFontes->Aberta()) return;
    // PosicionaFonte reloads the flag from the row and reports its own failures: keep the
    // session's value, and look at the row itself.
    const bool pendente = sessao.SomatoriaPendente;
    PosicionaFonte(sessao);
    sessao.SomatoriaPendente = pendente;
    db::Tabela& t = *sessao.TabFontes;
    if (t.NoMatch() || t.Eof() || t.Bof())
        throw db::ErroBanco(db::ERRO_GERAL, "Registro da empresa não encontrado para marcar a somatória pendente");
    if (t.Campo(fnt::SomaPendente).ComoTexto() == "S") return;
    try {
        t.Edit();
        t.Define(fnt::SomaPendente, db::Valor("S"));
        t.Update();
    } catch (...) {
        if (t.EditMode() != 0) t.CancelUpdate();
        throw;
    }
}

void PerguntaSomatoriaAoFechar(Sessao& sessao, const std::function<void()>& executaSoma) {
    if (!sessao.SomatoriaPendente) return;
    if (apoio::Mostra(sessao, 1116) == RespostaSim && executaSoma) executaSoma();
    GravaSomatoriaPendente(sessao);
}

void AvisaFimSomatoria(Sessao& sessao) {
    if (sessao.Confirmado) apoio::Mostra(sessao, kMensagemSomatoriaConcluida);
}

}  // namespace ledra
