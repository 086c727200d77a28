/*
 * Works out which tools of a batch window can be used, from the batch's facts and the edit mode
 * kept in the state. FerramentasIniciais gives the starting state; AlternaEdicaoLote changes the
 * edit mode and hands over to HabilitaFerramentasLote, which sets the tools again. That method
 * updates the state it is given instead of building a new one, so whatever a branch does not set
 * keeps its earlier value.
 */
#include "entries/FerramentasLote.h"

#include "core/MesFechado.h"
#include "platform/Sessao.h"

namespace ledra::grade {

namespace {

using F = FerramentaLote;

constexpr DefFerramentaLote kTabela[] = {
    {F::Editar, "ID_04", "&Editar lançamento", "Editar dados do lançamento.", "Editar"},
    {F::Inserir, "ID_01", "&Inserir lançamento", "Inserir lançamento", "Inserir"},
    {F::Ficha, "ID_13", "Ficha de lançamentos", "Abrir ficha de edição de lançamentos", "Ficha"},
    {F::Marca, "ID_05", "&Marca/Desmarca para Deleção", "Marca/Desmarca para Deleção (em Bloco)", "Deleção"},
    {F::Participante, "ID_14", "&Participante", "Relacionar participante ao lançamento (IN-787)", "Participante"},
    {F::Contabiliza, "ID_06", "&Contabilizar/Descontabilizar", "Contabilizar/Descontabilizar  (em Bloco)", "Contabilizar"},
    {F::Localizar, "ID_02", "&Localizar", "Localizar", "Localizar"},
    {F::BuscaAvancada, "ID_03", "&Busca Avançada", "Busca Avançada", "Busca"},
    {F::Atualizar, "ID_11", "&Atualizar", "Atualizar (ler do disco)", "Atualizar"},
    {F::Somatoria, "ID_08", "&Somatória do lote", "Somatória do lote", "Somatória"},
    {F::Ordenar, "ID_07", "&Ordenar", "Ordenar lançamentos", "Ordenar"},
    {F::Complemento, "ID_12", "&Exibir/Suprimir complemento",
     "Exibir/Suprimir a coluna \"Complemento do Histórico\"", "Complemento"},
    {F::ZoomMenos, "ID_22", "Zoom -", "Zoom -", "Zoom -"},
    {F::ZoomMais, "ID_21", "Zoom +", "Zoom +", "Zoom +"},
    {F::Fechar, "ID_20", "Fechar", "Fechar", "Fechar"},
    {F::Grade, "ID_09", "E&xibir/Suprimir Grid", "Exibir/Suprimir Grid", "Grid", false},
};
// Only the number of rows is checked here. The state is indexed by the enum value, not by the
// position of a row in the table.
static_assert(std::size(kTabela) == kFerramentasLote);

// The batch's changes wait for the later months to be open again; batch 995 is never held.
bool MesesPosterioresFechados(Sessao& sessao, int lote) {
    // The test for 995 comes first, so for that batch the months are not looked at and no message
    // can come from the check.
    return lote != 995 && VerificaMesFechado(sessao, false, 0, false);
}

}  // namespace

std::span<const DefFerramentaLote> TabelaFerramentasLote() { return kTabela; }

EstadoFerramentasLote FerramentasIniciais(bool possuiParticipante) {
    EstadoFerramentasLote e;
    e.habilitada.fill(true);
    for (F f : {F::Inserir, F::Marca, F::Contabiliza, F::Participante}) e.Habilita(f, false);
    e.participanteVisivel = possuiParticipante;
    return e;
}

void HabilitaFerramentasLote(Sessao& sessao, EstadoFerramentasLote& estado, const LoteFerramentas& lote) {
    estado.participanteVisivel = lote.possuiParticipante;
    const bool total = lote.nivelAcesso == 1;
    if (lote.vazio) {
        // Everything goes off first, so the lines below name just the tools an empty batch keeps.
        estado.habilitada.fill(false);
        estado.Habilita(F::Fechar, true);
        estado.Habilita(F::Editar, true);
        if (!MesesPosterioresFechados(sessao, lote.lote)) {
            estado.emEdicao = total;
            estado.Habilita(F::Inserir, total);
        }
        return;
    }
    for (F f : {F::Ficha, F::Localizar, F::BuscaAvancada, F::Atualizar, F::Somatoria, F::Ordenar, F::Complemento,
                F::ZoomMenos, F::ZoomMais})
        estado.Habilita(f, true);
    if (total) {
        // These follow the edit mode as it stands, so emEdicao must be up to date before this
        // call.
        for (F f : {F::Marca, F::Contabiliza, F::Participante}) estado.Habilita(f, estado.emEdicao);
        estado.Habilita(F::Inserir, estado.emEdicao && !lote.fichaAberta);
    } else {
        estado.Habilita(F::Editar, false);
    }
}

bool AlternaEdicaoLote(Sessao& sessao, EstadoFerramentasLote& estado, const LoteFerramentas& lote, bool ligar) {
    // Switching off skips the check: a closed month never keeps the person in edit mode.
    if (ligar && MesesPosterioresFechados(sessao, lote.lote)) return false;
    // Stored before the tools are worked out, because they read it. A refusal has already
    // returned, with the state untouched.
    estado.emEdicao = ligar;
    HabilitaFerramentasLote(sessao, estado, lote);
    return true;
}

}  // namespace ledra::grade
