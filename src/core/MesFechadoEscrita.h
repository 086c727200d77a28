#pragma once
// The closed-month judgement of a write a person makes while the company is shared: made inside
// the write's own transaction, once that transaction holds the company's files for writing.
//
// A check before a question or a dialog spares the person a useless question, but it cannot hold:
// another station may close the month while the question or the dialog is open, or while the
// write's transaction waits (up to its limit) for another station's write to end. So the write
// judges again at its start, inside the transaction:
//
//     db::Transacao t(*sessao.Conexao, IniciaEscrita);   // data/InicioEscrita.h
//     const int recusa = MesFechadoNaEscrita(sessao, soEsteMes, mes);
//     if (recusa == 0) { ... the write ...; t.Confirma(); }
//     // the transaction is over (rolled back when refused): only now is the refusal shown
//     if (recusa != 0) MostraMensagemMesFechado(sessao, recusa, mes);
//
// The padlocks read there stay as read until the transaction ends: a station that stores padlocks
// meanwhile waits for its commit. The refusal is shown after the rollback, so that no box stays
// open while the company's files are held.
namespace ledra {

class Sessao;

// The padlocks as stored for the active company, year and slot join MesesFechados, and the guard's
// message comes back without being shown (MensagemMesFechado with the same arguments: 0 when the
// write may go on, 1461 when `mes` itself is closed, 1460 when a later month is). `mes` below 1
// stands for MesAtual. Throws on a failure to read the padlocks.
int MesFechadoNaEscrita(Sessao& sessao, bool soEsteMes, int mes);

}  // namespace ledra
