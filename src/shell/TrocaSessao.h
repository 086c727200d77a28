#pragma once
// The change of company, period and currency slot (commands 1, 2 and 3), each through its
// picker (JanelaPrincipal::MostraSeletor). `comando` is the command number, for the rights test.
//
// Shared rules: a pick the user has no full right to (AcessoOpcao not 1) shows message 153 and
// changes nothing; the same pick as now closes nothing; an accepted change unloads every window
// but the main one, reopens what depends on it and saves the preference file only after the
// reopening worked. A change whose files do not open (another station's save keeps them out, 5820;
// a process of another station holds them alone, MsgEmpresaEmUsoExclusivo; they are damaged or
// cannot be made, 21/22) stays on the company, year and slot it had, their files open, the
// preference file as it was. Only the company's own files that cannot be opened again after a
// change of company was refused end the program (ReabreFonte).
// The windows go first, all or none: when one stays open (its question answered "Cancelar", a
// save not done) nothing changes and every window stays as it was.
namespace ledra {

class Sessao;

// Picker result: RetornoSelecao beginning with the company number in three digits.
// Not released to the user (plain bit test, the session key untouched): the fixed text
// "Esta empresa não está liberada para você!!!" + two line breaks + "Para liberá-la, solicite
// acesso ao Usuário Mestre.". Accepted: windows unloaded, company set closed, key and FonteAtual
// set, LeEmpresa, AbreFonte; then the participants tool, the status bar (saving the key), the
// tools by rights, the after-closing tool, and message 157 when the sums are pending.
void SelecionaEmpresa(Sessao& sessao, int comando);

// Picker result: a new session key (only its month and year are taken; the company stays).
// Cancel or the same key: windows unloaded only when the closed flag of the active month, read
// from the stored Fechamento row of the session's year, changed in the picker. New key: period
// recomputed, windows unloaded, the yearly databases reopened when the year changed, status bar
// (saving the key). Every path ends by recomputing the period from the key, reloading the
// month-closed flags of the session's year and setting the after-closing tool.
void SelecionaPeriodo(Sessao& sessao, int comando);

// Picker result: RetornoSelecao not empty and IndiceSelecao the slot 0..9. Same slot: nothing.
// Otherwise windows unloaded (the picked values kept across the unload), MoedaAtual, the
// currency texts, the company set reopened for the slot, month-closed flags, status bar (saving
// the slot) and the after-closing tool. A currency file that cannot be read keeps the old slot
// (the error goes to the reporter).
void SelecionaMoeda(Sessao& sessao, int comando);

}  // namespace ledra
